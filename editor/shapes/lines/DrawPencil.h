#pragma once
// CDrawPencil: the point-list shape (ObjectKind 9, "线条"): an open or closed chain of segments (and,
// after node editing, arcs) through the points the user clicks. A contour figure (ContourShape.h) and
// the base of the curve, Bezier, band and star figures built point by point.
//
// Creation. The line tool calls CreateLine at button down and on every move. The polygon tool drives
// the point-list operations (all in contour coordinates, which during creation are the document's):
//   first click        AddPoint(p); AddPoint(p); MoveLastPoint(p + (0.5, 0.5))
//   mouse move         MoveLastPoint(pointer): m_bClosed tells whether the moving point lies on the
//                      first one; GetCreateCursor gives the cursor to show (slot 30 then, else the
//                      cross)
//   further click      AddPoint(p); MoveLastPoint(p + (0.5, 0.5))
//   click to close     (m_bClosed set, more than 2 points) DeleteLastPoint(); CloseFigure()
//   finish open        DeleteLastPoint(); RecalcPath()
//   close command      (at least 2 points) CloseFigure()
// GetReservedIndex answers -1; GetPointCount the number of points. The tool then commits the figure.
//
// Handles: the ten box handles in modes 0 and 1, the node handles otherwise (vertices at odd, edge
// handles at even numbers; an open chain of n points has 2n - 1). The connection points
// (GetVertexCount, GetVertex) are the node handles in every mode.
//
// Record after the common object record: the contour (geometry library form), int32 m_bOutline,
// int32 closing state. The closing state slot holds whether the figure is closed (m_bClosed or
// m_bFileClosed); loading sets both flags from it, so a closed polygon reopens closed.
#include "editor/shapes/ContourShape.h"

class CDrawPencil : public CDrawContourShape {
public:
    static constexpr int kKind = 9;

    explicit CDrawPencil(CDrawObj* owner);
    ~CDrawPencil() override;

    const char* GetRuntimeClass() const override { return "CDrawPencil"; }
    void Serialize(CArchive& ar) override;
    // A copy on 'owner'; also copies the tension, the outline flag and both closing flags.
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // 0 without a fill (negative fill type); else 1 when the outline flag or m_bClosed is set, else 0.
    int HasFill() const override;
    int GetVertexCount(int mode) const override;
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    // Modes 0 and 1: CDrawObj's box cursors; mode 2: the cross; other modes: the arrow.
    CursorSlot GetHandleCursor(int n, int mode) const override;
    // The contour path; its figure is closed while m_bClosed or m_bFileClosed is set.
    int RecalcPath() override;
    // Also sets m_bClosed.
    int CloseFigure() override;

    // Makes the point list the straight line from p1 to p2 (a new layout), rebuilds and centres the
    // rotation centre. Answers 0.
    int CreateLine(const Gdiplus::PointF& p1, const Gdiplus::PointF& p2);
    int CreateLine(const Gdiplus::PointF* p1, const Gdiplus::PointF* p2) {
        return p1 && p2 ? CreateLine(*p1, *p2) : 0;
    }

    int m_bFileClosed = 0;  // the closing state read from the record (or copied by Clone)
};
