#pragma once
// CDrawDRoundRect: the double rounded rectangle (ObjectKind 6, "DRoundRect"), a ring figure
// (RingShape.h) of two rounded rectangles, rounded alike by one corner ellipse m_fCornerWidth x
// m_fCornerHeight that each clamps against its own rectangle (as the rounded rectangle does).
//
// Departures from the ring frame:
// - SetBoundRect also sets both corner values back to 16; the creation drag sets them to a fifth of
//   the inner box's normalised size (a 30 x 30 box: inner 10 x 10, corners 2 x 2).
// - Node editing shows 19 handles: the corner handle 11 (the rounded rectangle's handle 11, on the
//   outer box; its drag clamps as there) and the inner box handles 12 to 19. Handle 11 takes slot 12
//   of the cursor table; in mode 3 every handle moves as CDrawObj's.
// - The cached path takes the winding outline while m_bOutline is set.
// - Mode 0 hits test the two rectangles (not the rounded figures).
// - The nearest outline point slides onto a straight side (outer sides first) along the line to the
//   rotation centre, else snaps to a corner point of the outer, then the inner figure.
//
// Record after the common object record: int32 m_bOutline, float32 m_fCornerWidth, float32
// m_fCornerHeight, float32 x, y, width, height of m_rcInner.
#include "editor/shapes/closed/RingShape.h"

class CDrawDRoundRect : public CDrawRingShape {
public:
    static constexpr int kKind = 6;
    static constexpr int kCornerHandle = 11;

    explicit CDrawDRoundRect(CDrawObj* owner);
    ~CDrawDRoundRect() override;

    const char* GetRuntimeClass() const override { return "CDrawDRoundRect"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    void SetBoundRect(const Gdiplus::RectF& rc) override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // Outer then inner rounded rectangle; the winding outline while m_bOutline is set. Answers 1.
    int RecalcPath() override;
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;

    int InnerHandleBase() const override { return 12; }

    float m_fCornerWidth = 16.0f;
    float m_fCornerHeight = 16.0f;

protected:
    void AddFigure(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r) const override;
    void AddWholeFigure(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r) const override;
    bool InsideFigure(const Gdiplus::PointF& p, Gdiplus::RectF r) const override;
    void OnCreationLayout() override;
    Gdiplus::Color GuideColor() const override;
    Gdiplus::RectF GuideOuterBox() const override { return m_rcBound; }
};
