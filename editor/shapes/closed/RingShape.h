#pragma once
// CDrawRingShape: what the double rounded rectangle and the double ellipse share: an outer figure on
// m_rcBound and an inner figure on m_rcInner in one path filled by the alternate rule, so that the
// inner figure is a hole.
//
// The inner rectangle is absolute (same untransformed frame as m_rcBound), not a set of insets;
// nothing keeps it inside the bounds, non-empty or normalised, and every use normalises a copy.
// SetBoundRect makes it equal to the bounds (the two figures coincide and the alternate rule fills
// nothing); the creation drag of handle 1 (while not placed) sets the bounds from the press point to
// the pointer and the inner rectangle 10 units inside on every side (a box of 30 x 30 gets an inner
// box of 10 x 10); MoveTo and MoveBy carry it along so the margins stay; the inner box handles edit
// it alone.
//
// Handles: modes 1 and 3 CDrawObj's ten; other modes (node editing) the ten and the eight inner box
// handles from InnerHandleBase() on, at the places of handles 1 to 8 on the inner rectangle (the
// double rounded rectangle also has its corner handle 11). Handles 9 and 10 are the rotation centre
// and handle; 9 moves the centre and rebuilds the path.
//
// Connection points: 8, the side middles (top, right, bottom, left) of the outer box, then of the
// inner box; handle marks and vertex snapping use them. Outline hits and the nearest outline point
// search both figures.
//
// Drawing: every pass builds its own path (outer, then inner figure), so the figure draws even
// before its first RecalcPath; with m_bOutline set the fill and shadow passes draw the winding
// outline of the two (an inner figure inside the outer one no longer shows), the outline-only
// feedback always both figures, followed by the ring guide: the diagonal of the outer box while it
// is square (truncated sizes), else the rising diagonal of the inner box while that is square, else
// the 45-degree line 20 units past the outer box.
//
// Bounds: the world bounds cover both rectangles; the shadow bounds the two rectangles and, while the
// shadow style is above 0, the shadow rectangle, all taken in the figure's frame and carried through
// the shadow and world matrices once.
#include "editor/shapes/DrawShape.h"

class CDrawRingShape : public CDrawShape {
public:
    static constexpr float kCreationMargin = 10.0f;

    explicit CDrawRingShape(CDrawObj* owner);
    ~CDrawRingShape() override;

    // CDrawObj's; the inner rectangle becomes the same rectangle.
    void SetBoundRect(const Gdiplus::RectF& rc) override;
    // Mode 0: inside the outer figure's area or the inner one's, each grown by the handle size (the
    // hole counts as inside); other modes the handle hit.
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    int HitTestOutline(const Gdiplus::PointF& pt, int mode) const override;
    Gdiplus::RectF GetWorldBounds() const override;
    Gdiplus::RectF GetShadowBounds() const override;
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    int GetVertexCount(int mode) const override;
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // Outer and inner rectangle move by the change of each value; answers 0 when nothing changes.
    int MoveTo(const Gdiplus::RectF& rc) override;
    void MoveBy(double dx, double dy) override;
    int HitTestVertex(Gdiplus::PointF& pt) const override;
    using CDrawObj::DrawHandleMarks;
    void DrawHandleMarks(Gdiplus::Graphics* g) override;
    using CDrawShape::Draw;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    // The ring guide of the outline feedback (on the page).
    Gdiplus::RectF GetGuideBounds() const override;

    // --- operations after CDrawObj's -----------------------------------------------------------------
    // Stores the four floats (x, y, width, height) as the inner rectangle.
    virtual void SetInnerInsets(const float* inner);
    // Stores them when any differs from the inner rectangle (1); 0 and nothing changed otherwise.
    virtual int InnerInsetsChanged(const float* inner);

    // --- plain operations ----------------------------------------------------------------------------
    // The number of the first inner box handle (the inner top-left corner).
    virtual int InnerHandleBase() const = 0;
    // The two figures as one new path (alternate fill), outer first; 'merged' takes the winding
    // outline while m_bOutline is set.
    std::unique_ptr<Gdiplus::GraphicsPath> BuildRingPath(bool merged) const;

    Gdiplus::RectF m_rcInner;  // the inner rectangle, absolute, in the frame of m_rcBound

protected:
    // Adds one figure on the rectangle (taken as stored) to the path.
    virtual void AddFigure(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r) const = 0;
    // Adds one figure in whole units, for the outline hit.
    virtual void AddWholeFigure(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r) const = 0;
    // Whether the object-frame point lies in the figure on r grown by the handle size.
    virtual bool InsideFigure(const Gdiplus::PointF& p, Gdiplus::RectF r) const = 0;
    // What the creation drag adds once the rectangles are laid out.
    virtual void OnCreationLayout() {}
    // The pen colour of the ring guide and its outer box.
    virtual Gdiplus::Color GuideColor() const = 0;
    virtual Gdiplus::RectF GuideOuterBox() const = 0;

    // The frame of Clone: the common part, the inner rectangle and the outline flag.
    void CopyRingTo(CDrawRingShape& copy, int copyGuid) const;
    // The outline flag and the inner rectangle of the record (storing or loading).
    void SerializeOutline(CArchive& ar);
    void SerializeInner(CArchive& ar);
};
