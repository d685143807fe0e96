#pragma once
// CDrawRoundRect: the rounded rectangle (ObjectKind 5, "Shape_RoundRectangle"), a bounds-frame
// figure whose four corners are quarter ellipses of one size m_fCornerWidth x m_fCornerHeight. It
// keeps no cached path (m_pPath stays null): every pass builds the outline from the normalised
// bounds, so the figure draws from the first layout on. The stored corner values are never limited;
// each use clamps them to the bounds: 0 gives square corners, a value at or above a side gives half
// ellipses across that side, and at or above both the inscribed ellipse.
//
// Creation: the rectangle tool calls SetBoundRect with a 1 x 1 rectangle (which also sets the corners
// back to 16 x 16) and drags box handle 1.
//
// Handles: CDrawObj's ten box handles and, in every mode, handle 11 at (right - cw/2, bottom - ch/2)
// of the normalised bounds (light yellow): dragging it sets the corner size, the point held between
// the middle and one unit inside the bottom-right corner, so the corner ellipse runs from 2 units to
// the whole side. Cursor of handle 11: slot 7 of the cursor table.
//
// Outline operations (outline points, outline hit, nearest outline point) work on the outline in
// whole units; the nearest point slides along the line to the rotation centre onto a straight side,
// or snaps to a flattened corner point just above and left of it. No connection points of its own;
// handle marks and vertex snapping use the side middles (handles 2, 4, 6, 8).
//
// Drag guides (outline-only pass, page frame): as the ellipse's, with flat caps.
//
// Record after the common object record: float32 m_fCornerWidth, float32 m_fCornerHeight (loading
// refuses a value that is not a finite number). No named properties of its own.
#include "editor/shapes/DrawShape.h"

class CDrawRoundRect : public CDrawShape {
public:
    static constexpr int kKind = 5;
    static constexpr int kCornerHandle = 11;

    explicit CDrawRoundRect(CDrawObj* owner);
    ~CDrawRoundRect() override;

    const char* GetRuntimeClass() const override { return "CDrawRoundRect"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // CDrawObj's, then both corner values 16.
    void SetBoundRect(const Gdiplus::RectF& rc) override;
    int HitTestOutline(const Gdiplus::PointF& pt, int mode) const override;
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    void DrawTracker(CDC* dc, int mode) override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    std::vector<Gdiplus::PointF> GetOutlinePoints() const override;
    int HitTestVertex(Gdiplus::PointF& pt) const override;
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawObj::DrawHandleMarks;
    void DrawHandleMarks(Gdiplus::Graphics* g) override;
    using CDrawShape::Draw;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    // The square guide of the outline feedback (on the page).
    Gdiplus::RectF GetGuideBounds() const override;

    // The outline in floating point (the passes) and in whole units (outline operations).
    std::unique_ptr<Gdiplus::GraphicsPath> BuildOutline() const;
    std::unique_ptr<Gdiplus::GraphicsPath> BuildWholeOutline() const;

    float m_fCornerWidth = 16.0f;   // width of the corner ellipse (twice the horizontal radius)
    float m_fCornerHeight = 16.0f;  // its height
};
