#pragma once
// CDrawBracket: a curly bracket (ObjectKind 21, "Shape_Bracket"): two cubic Bezier curves laid into
// the figure's bounds, the first from the top-left corner to a movable tip, the second from the tip to
// the bottom-left corner. A bounds-frame figure: the path is built from the normalised m_rcBound and
// the tip, which is kept in the frame of m_rcReference (so a resize carries it along).
//
// Creation (the rectangle tool): SetBoundRect with a 1 x 1 box, then handle 1 follows the pointer;
// while unplaced every such drag sets the far corner and lays the tip out 5 units right of the bounds
// at half their height.
//
// Handles: the ten box handles in every mode and the tip as handle 11; the tip moves only within the
// band right of the left edge (up to half a width beyond the right edge) and away from the top and
// bottom sixths of the height. Connection points: the eight box points and the tip (9).
//
// Record after the common object record: float32 tip x, float32 tip y (m_rcReference frame).
#include "editor/shapes/DrawShape.h"

class CDrawBracket : public CDrawShape {
public:
    static constexpr int kKind = 21;

    explicit CDrawBracket(CDrawObj* owner);
    ~CDrawBracket() override;

    const char* GetRuntimeClass() const override { return "CDrawBracket"; }
    void Serialize(CArchive& ar) override;
    // A copy with the tip and the outline flag; its path is built at once.
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // The box of the four corners of the bounds under the world matrix (the tip does not count).
    Gdiplus::RectF GetWorldBounds() const override;
    // The bounds of both curves (tip included) under m_matShadow and the world matrix, grown by half
    // the handle size.
    Gdiplus::RectF GetShadowBounds() const override;
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    int GetVertexCount(int mode) const override;
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    // 1 to 10 CDrawObj's; 11 to 13 slot 12; others the cross.
    CursorSlot GetHandleCursor(int n, int mode) const override;
    void DrawTracker(CDC* dc, int mode) override;
    // The guides of the selection marks.
    Gdiplus::RectF GetGuideBounds() const override { return TrackerGuideBounds(*this); }
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // The two curves on the normalised bounds. Answers 1.
    int RecalcPath() override;
    // The box figures' nearest point on the four sides of the bounds (see NearestBoxPoint).
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawShape::Draw;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    // The raw path whatever the outline flag; no handle marks.
    void Draw(Gdiplus::Graphics* g) override;
    // A fresh path of the curves (merged into its outline with the outline flag).
    void DrawShadow(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;

    // The tip in the bounds (object frame).
    Gdiplus::PointF TipInBounds() const;

    // Guide lines of a square drawn over any figure's tracker: the rising diagonal of the bounds when
    // they are square in whole units, and in modes other than 1 and 3 a 45-degree line from the
    // top-left corner.
    static void DrawTrackerGuides(CDrawObj* obj, CDC* dc, int mode);
    // What the tracker guides of 'obj' cover.
    static Gdiplus::RectF TrackerGuideBounds(const CDrawObj& obj);
    // The nearest point (world frame) on the four sides of obj's bounds: the crossing of a side with
    // the line from pt towards the rotation centre, or a corner (corner distances truncated to whole
    // units), whichever is nearer within 1000 units. 1 and pt moved; 0 and pt unchanged when nothing
    // lies that near.
    static int NearestBoxPoint(const CDrawObj& obj, Gdiplus::PointF& pt);

    Gdiplus::PointF m_ptTip;  // m_rcReference frame

private:
    // The two curves on the normalised rectangle 'r' of the (not normalised) bounds.
    std::unique_ptr<Gdiplus::GraphicsPath> CurvePath(const Gdiplus::RectF& bounds) const;
};
