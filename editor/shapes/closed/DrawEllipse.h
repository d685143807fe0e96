#pragma once
// CDrawEllipse: the ellipse (ObjectKind 7, "Shape_Ellipse"), the model of the bounds-frame figures:
// its geometry is m_rcBound alone and every pass draws the ellipse inscribed in the normalised
// bounds. RecalcPath caches that ellipse in m_pPath; Draw fills, strokes and writes the text of the
// cached path, while the shadow and the outline-only feedback build the ellipse from the current
// bounds, so that they follow a drag before the next rebuild.
//
// Creation: the rectangle tool calls SetBoundRect with a 1 x 1 rectangle at the press point and then
// drags box handle 1 (CDrawObj's handles). A new ellipse carries the text "测试绘制文本".
//
// Connection points: 4, the middles of the sides of the bounds: 1 top, 2 right, 3 bottom, 4 left
// (any other number the top). Handle marks and vertex snapping use the same four places.
//
// Drag guides (outline-only pass): the 45-degree dashed line from the top-left corner 20 units past
// the square of side width, and, while the truncated width equals the truncated height, the rising
// diagonal in a red-tinted pen.
//
// Record: the common object record only. No named properties of its own; tension and outline flag
// are not copied by Clone.
#include "editor/shapes/DrawShape.h"

class CDrawEllipse : public CDrawShape {
public:
    static constexpr int kKind = 7;
    static constexpr const char* kDefaultText = "测试绘制文本";

    explicit CDrawEllipse(CDrawObj* owner);
    ~CDrawEllipse() override;

    const char* GetRuntimeClass() const override { return "CDrawEllipse"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // Mode 0: inside the ellipse of the bounds grown by the handle size; else the handle hit.
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    int HitTestOutline(const Gdiplus::PointF& pt, int mode) const override;
    // The box of the ellipse under the world matrix.
    Gdiplus::RectF GetWorldBounds() const override;
    int GetVertexCount(int mode) const override;
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    // The ellipse of the normalised bounds; answers 1.
    int RecalcPath() override;
    std::vector<Gdiplus::PointF> GetOutlinePoints() const override;
    int HitTestVertex(Gdiplus::PointF& pt) const override;
    // The first flattened outline point within the truncated reach (t) of the point, on the square
    // from q - t to q + t + 2, takes it.
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawObj::DrawHandleMarks;
    void DrawHandleMarks(Gdiplus::Graphics* g) override;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    // The square guide of the outline feedback.
    Gdiplus::RectF GetGuideBounds() const override;
};
