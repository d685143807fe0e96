#pragma once
// CDrawDEllipse: the double ellipse (ObjectKind 8, "Shape_Ellipses"), a ring figure (RingShape.h) of
// the ellipse inscribed in the bounds and the one inscribed in the inner rectangle.
//
// Departures from the ring frame:
// - Node editing shows 18 handles: the inner box handles are 11 to 18.
// - The cached path never takes the winding outline (the fill and shadow passes merge their own
//   copies while m_bOutline is set); RecalcPath also lets m_rcLayout follow the bounds.
// - Mode 0 hits test the two ellipses grown by the handle size (the hole counts as inside).
// - The nearest outline point is the first flattened point of either ellipse (outer first) that lies
//   at most the truncated reach above and left of the point.
// - The ring guide measures the outer box in world bounds and is drawn in a red-tinted pen.
//
// Record after the common object record: int32 m_bOutline, float32 x, y, width, height of m_rcInner.
#include "editor/shapes/closed/RingShape.h"

class CDrawDEllipse : public CDrawRingShape {
public:
    static constexpr int kKind = 8;

    explicit CDrawDEllipse(CDrawObj* owner);
    ~CDrawDEllipse() override;

    const char* GetRuntimeClass() const override { return "CDrawDEllipse"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // The two ellipses (never merged); answers 1.
    int RecalcPath() override;
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;

    int InnerHandleBase() const override { return 11; }

protected:
    void AddFigure(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r) const override;
    void AddWholeFigure(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r) const override;
    bool InsideFigure(const Gdiplus::PointF& p, Gdiplus::RectF r) const override;
    Gdiplus::Color GuideColor() const override;
    Gdiplus::RectF GuideOuterBox() const override { return GetWorldBounds(); }
};
