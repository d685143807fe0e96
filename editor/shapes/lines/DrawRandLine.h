#pragma once
// CDrawRandLine: the freehand line (ObjectKind 27, "随意线条"): the stroke drawn with the button held,
// captured point by point and, when the button is released, thinned by Douglas-Peucker simplification
// into a polyline of few points. Drawn as that polyline, or as a cardinal spline through its points
// while "曲线" is set; filled (as its merged outline) only while the outline flag is set, and then,
// when closed, shadowed. A contour figure (ContourShape.h).
//
// Creation (the free-curve tool): SetBoundRect with a 4 x 4 box at the press, AddPoint for the press;
// per mouse move AddPoint and MoveLastPoint with the pointer (m_bClosed tells whether the stroke came
// back onto its first point); at the release CloseFigure when it did, then Simplify.
//
// "简化参数" is the simplification tolerance in document units (default 5): a stretch of the stroke is
// replaced by its chord when none of its points lies farther than that from it. Setting it simplifies
// the last simplified points again with the new tolerance (node edits made since are replaced).
//
// Handles: the ten box handles in modes 1 and 3; the node handles in modes 0 and 2. No connection
// points. A straight horizontal or vertical stroke keeps a frame 0.1 thick, so it stays visible.
//
// Record after the common object record: the contour, the captured contour (both in the geometry
// library's form), int32 outline flag, int32 curve flag, float32 simplification tolerance.
#include "editor/shapes/ContourShape.h"

class CDrawRandLine : public CDrawContourShape {
public:
    static constexpr int kKind = 27;

    explicit CDrawRandLine(CDrawObj* owner);
    ~CDrawRandLine() override;

    const char* GetRuntimeClass() const override { return "CDrawRandLine"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int HasFill() const override { return 0; }
    // Mode 0: on the stroke, as wide as the line plus the pick distance; other modes: the handle hit.
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    // No connection points.
    int GetVertexCount(int mode) const override { return CDrawObj::GetVertexCount(mode); }
    Gdiplus::PointF GetVertex(int n, int mode) const override { return CDrawObj::GetVertex(n, mode); }
    // Modes 1 and 3: CDrawObj's; mode 2: the cross; other modes the sizing cursors by the angle.
    CursorSlot GetHandleCursor(int n, int mode) const override;
    // Modes 1 and 3: the box drag; other modes: the node drag of the simplified points.
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    int MoveTo(const Gdiplus::RectF& rc) override;
    // The polyline (or the spline) through the points, its figure closed when the contour is.
    int RecalcPath() override;
    // "简化参数" (float) and "曲线" (int) before CDrawObj's names.
    int GetPropertyValue(const std::string& name, PropertyValue& value) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;
    using CDrawShape::Draw;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;

    // Point list: AddPoint appends to both contours; DeleteLastPoint removes from both; CloseFigure
    // closes both (m_bClosed is left as it is).
    int AddPoint(Gdiplus::PointF pt) override;
    int DeleteLastPoint() override;
    int CloseFigure() override;

    // Replaces the points by the Douglas-Peucker simplification of the captured stroke with the
    // tolerance m_fSimplify; the captured stroke becomes the simplified one. Nothing for a stroke of
    // at most one edge.
    void Simplify();

    RazevoVari::Bound m_rawContour;  // the stroke as captured (after a simplification, the simplified one)
    int m_bCurve = 0;                // "曲线"
    float m_fSimplify = 5.0f;        // "简化参数"
};
