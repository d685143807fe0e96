#pragma once
// The callouts: a rectangular body holding the object's text, with a triangular pointer whose base sits
// on one side of the body and whose tip points at what the annotation explains. CDrawMark (ObjectKind
// 18, "Shape_Mark") has a sharp body; CDrawRoundMark (ObjectKind 19, "Shape_RoundMark") rounds its
// corners with quarter ellipses whose size the fourteenth handle sets.
//
// Frames: the body is m_rcBound; the tip and the two base points are kept in the frame of
// m_rcReference (set by the first layout) and carried onto the body by MapPointBetweenRects, so a
// resize stretches the pointer with the body. The corner size lives in the body frame.
//
// Pointer side: 1 left, 2 top, 3 right, 4 bottom, 5 none (the tip lies in the body). The base spans
// the middle third of its side; on the left the second base point is the upper one, on the top the
// first is the left one, on the right the first is the upper one, at the bottom the first is the right
// one. Dragging the tip moves the pointer to the neighbouring side once the segment from the previous
// tip to the first base point crosses a diagonal of the reference rectangle (one side per step).
//
// Handles: 1 to 10 the box handles, 11 the tip, 12 and 13 the base points, 14 the rounded callout's
// corner (the centre of the bottom-right corner ellipse). While the callout is unplaced every drag is
// its first layout: the body spans the press and the pointer, the tip lies 30 units left of the body's
// middle. Ctrl makes a symmetric resize of the box handles 1 to 8 only.
//
// Records after the common object record: float32 tip x, y, base 1 x, y, base 2 x, y, int32 side
// (28 bytes); the rounded callout adds float32 corner width and height (36 bytes).
#include "editor/shapes/DrawShape.h"
#include "editor/shapes/ShapePasses.h"

class CCalloutShape : public CDrawShape {
public:
    enum Side { kLeft = 1, kTop = 2, kRight = 3, kBottom = 4, kNone = 5 };

    void Serialize(CArchive& ar) override;
    // The box of the four body corners under the world matrix (the pointer does not count).
    Gdiplus::RectF GetWorldBounds() const override;
    // The bounds of the callout's straight outline under m_matShadow and the world matrix.
    Gdiplus::RectF GetShadowBounds() const override;
    int GetHandleCount(int mode) const override { return 13; }
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    void DrawTracker(CDC* dc, int mode) override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    int MoveHandleToWithKeys(int n, const Gdiplus::PointF& pt, int mode, unsigned keys) override;
    int RecalcPath() override { return 0; }
    // The nearest point on the body's sides (the pointer is not part of it); 0 when none lies within
    // 1000 units.
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawShape::Draw;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;

    // The outline as the passes draw it (body frame).
    virtual std::unique_ptr<Gdiplus::GraphicsPath> Outline() const = 0;
    // The straight callout outline: the body with the pointer on its side.
    std::unique_ptr<Gdiplus::GraphicsPath> StraightOutline() const;
    // A pointer point carried onto the body.
    Gdiplus::PointF InBody(Gdiplus::PointF ref) const;
    // Places the base points on a side (the reference frame) and makes it the pointer side.
    void PlaceBase(int side);

    Gdiplus::PointF m_ptTip;    // tip of the pointer (handle 11)
    Gdiplus::PointF m_ptBase1;  // first base point (handle 12)
    Gdiplus::PointF m_ptBase2;  // second base point (handle 13)
    int m_nPointerSide = kLeft;

protected:
    CCalloutShape(CDrawObj* owner, int kind, const char* typeName, const char* text);
    void CopyCalloutTo(CCalloutShape& copy, int copyGuid) const;
    // Whether the first layout also sets the layout rectangle.
    virtual bool LayoutFollowsFirstDrag() const { return true; }
    // How DrawTracker draws handle n: the box handles, the pointer's handles yellow.
    virtual ShapePasses::HandleLook Look(int n) const;

private:
    void FirstLayout(const Gdiplus::PointF& p);
    void DragTip(Gdiplus::PointF q);
    void DragBase(int n, Gdiplus::PointF q);
};

class CDrawMark : public CCalloutShape {
public:
    static constexpr int kKind = 18;

    explicit CDrawMark(CDrawObj* owner);
    const char* GetRuntimeClass() const override { return "CDrawMark"; }
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // Connection points: the eight box points, the tip and the two base points.
    int GetVertexCount(int mode) const override { return 11; }
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    std::unique_ptr<Gdiplus::GraphicsPath> Outline() const override { return StraightOutline(); }
};

class CDrawRoundMark : public CCalloutShape {
public:
    static constexpr int kKind = 19;
    static constexpr int kCornerHandle = 14;

    explicit CDrawRoundMark(CDrawObj* owner);
    const char* GetRuntimeClass() const override { return "CDrawRoundMark"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int GetHandleCount(int mode) const override { return 14; }
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    void DrawTracker(CDC* dc, int mode) override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // Sets the placed flag.
    int RecalcPath() override;
    // The rounded outline; the corner ellipse is clamped to the body, so a body narrower than the
    // corner size still gives a simple outline.
    std::unique_ptr<Gdiplus::GraphicsPath> Outline() const override;

    float m_fCornerWidth = 16.0f;   // width of the corner ellipse
    float m_fCornerHeight = 16.0f;  // height of the corner ellipse

protected:
    bool LayoutFollowsFirstDrag() const override { return false; }
    // The corner handle: a magenta circle.
    ShapePasses::HandleLook Look(int n) const override;
};
