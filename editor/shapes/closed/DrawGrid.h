#pragma once
// CDrawGrid: a box figure with no geometry beyond its bounds (ObjectKind 29, "Grid"). No command or
// tool creates it: drawings that hold one load it, and copies are made by Clone. Its normal pass shows
// nothing but the handle marks, whatever its records say; its shadow pass shows nothing; the drag
// feedback is the bounds rectangle in the line colour made opaque; the tracker adds two dashed guides:
// the rising diagonal while the bounds are square (whole units), and, outside modes 1 and 3, the
// 45-degree line from the top-left corner reaching 20 units past the square of side width.
//
// Record: the common object record only.
#include "editor/shapes/DrawShape.h"

class CDrawGrid : public CDrawShape {
public:
    static constexpr int kKind = 29;

    explicit CDrawGrid(CDrawObj* owner);
    ~CDrawGrid() override;

    const char* GetRuntimeClass() const override { return "CDrawGrid"; }
    void Serialize(CArchive& ar) override;
    // A copy on 'owner', with the outline flag (not the tension).
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    void DrawTracker(CDC* dc, int mode) override;
    // The guides of the selection marks.
    Gdiplus::RectF GetGuideBounds() const override;
    // The box figures' nearest point on the four sides of the bounds; always 1.
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawObj::Draw;
    using CDrawObj::DrawOutlineOnly;
    using CDrawObj::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
};
