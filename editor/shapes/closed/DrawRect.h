#pragma once
// CDrawRect: the rectangle (ObjectKind 4, "Shape_Rectangle"), a contour figure (ContourShape.h): a
// closed contour of four corners and four sides, whose sides can be bent into circular arcs and
// whose corners can be moved in node editing, so that it can become any closed contour of segments
// and arcs. It has no named properties and no connection points of its own; connectors attach to it
// through GetNearestOutlinePoint.
//
// Creation: the rectangle tool makes it on its working group and calls CreateRect with a 1 x 1
// rectangle at the button-down point, then again on every mouse move with the rectangle spanned by
// the button-down point and the pointer (width and height may be negative).
//
// Handles: the ten box handles in modes 0 and 1, the node handles in node editing (mode 2): corners
// at odd, sides at even numbers. Cursors: handles 1 to 10 the box cursors of CDrawObj (also in node
// editing), handles above 10 the cross.
//
// Record after the common object record: the contour (geometry library form), then int32 m_bOutline.
// m_bClosed is not stored.
#include "editor/shapes/ContourShape.h"

class CDrawRect : public CDrawContourShape {
public:
    static constexpr int kKind = 4;

    explicit CDrawRect(CDrawObj* owner);
    ~CDrawRect() override;

    const char* GetRuntimeClass() const override { return "CDrawRect"; }
    void Serialize(CArchive& ar) override;
    // A copy on 'owner'; also copies the tension, the outline flag and m_bClosed.
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // Mode 0 tests the bounds grown by the handle size truncated to whole units.
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    // The contour path; its figure is closed when m_bClosed is set or the contour itself is closed.
    int RecalcPath() override;
    int HitTestVertex(Gdiplus::PointF& pt) const override;

    // Lays the rectangle out from 'rc' (x, y, width, height; negative sizes allowed): the bounds take
    // the rectangle, the contour becomes (left, top), (right, top), (right, bottom), (left, bottom)
    // with each value truncated toward zero to whole units, the path is rebuilt and the rotation
    // centre goes to the middle. Answers 0.
    int CreateRect(const Gdiplus::RectF& rc);
    int CreateRect(const Gdiplus::RectF* rc) { return rc ? CreateRect(*rc) : 0; }
};
