#pragma once
// CDrawArcArrow: the curved block arrow (ObjectKind 34, "Shape_ArcArrow"): a filled U-turn arrow laid
// into its bounds. A band starts at the top-left corner, runs down to the bottom edge, turns and rises
// on the right into a head whose tip touches the top edge. A bounds-frame figure built from m_rcBound
// as stored (not normalised: a box dragged up or left gives the mirrored arrow); it keeps three paths:
// m_pPath the open outline of the tail (stroked), m_pPathHead the closed outline of the turn, the
// rising arm and the head (filled and stroked), m_pPathTailFill the closed tail (filled only).
//
// The ten box handles; while unplaced any handle drag sets the far corner and rebuilds. The record is
// the common object record alone.
#include "editor/shapes/DrawShape.h"

class CDrawArcArrow : public CDrawShape {
public:
    static constexpr int kKind = 34;

    explicit CDrawArcArrow(CDrawObj* owner);
    ~CDrawArcArrow() override;

    const char* GetRuntimeClass() const override { return "CDrawArcArrow"; }
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // The bracket's square guides, then CDrawObj's tracker.
    void DrawTracker(CDC* dc, int mode) override;
    // The guides of the selection marks.
    Gdiplus::RectF GetGuideBounds() const override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // The three paths from the stored bounds. Answers 1.
    int RecalcPath() override;
    // CDrawObj's, then the outline is rebuilt; MoveTo answers 1.
    int MoveTo(const Gdiplus::RectF& rc) override;
    void MoveBy(double dx, double dy) override;
    // The nearest point on the four sides of the bounds (the box figures' rule).
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawShape::Draw;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    // The tail outline and the head outline (not connected) in world coordinates; null before the
    // first rebuild.
    std::unique_ptr<Gdiplus::GraphicsPath> GetTransformedPath() const override;

    const Gdiplus::GraphicsPath* GetHeadPath() const { return m_pPathHead.get(); }
    const Gdiplus::GraphicsPath* GetTailFillPath() const { return m_pPathTailFill.get(); }

private:
    void BuildPaths();
    bool HasPaths() const { return m_pPath && m_pPathHead && m_pPathTailFill; }
    // m_pPath with m_pPathHead appended (not connected).
    std::unique_ptr<Gdiplus::GraphicsPath> TailAndHead() const;

    std::unique_ptr<Gdiplus::GraphicsPath> m_pPathHead;
    std::unique_ptr<Gdiplus::GraphicsPath> m_pPathTailFill;
};
