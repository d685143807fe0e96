#pragma once
// CDrawLineArc: a band of constant width along one centre edge, straight or bent into a circular arc
// (ObjectKind 25, "Shape_LineArc"). A point-list shape (its node handles: 1 the start, 2 the edge
// handle, which bends the edge through the pointer, 3 the end) whose first edge alone is the centre.
// The rectangle-type tool lays it out with CreateLine from the press point to that point + (1, 1)
// and resizes it through box handle 1 while the mouse moves.
//
// RecalcPath flattens the centre edge (flatness 0.01) and offsets it to rails at m_fRadius ("半径")
// on both sides (left above a rightward edge); the bounds enclose the rails; the figure counts as
// placed. The body and the rails are drawn as the tube's (DrawTubal.h); the shadow is the band.
// Mode 0 hits inside the band. With the control key a box resize works on the bounds grown by 10
// units on every side and shrinks the result back, so the dragged edge ends 10 units inside the
// pointer and the opposite edge moves as far the other way.
//
// Record after the common object record: the contour (a bent centre is an arc edge), float32
// m_fRadius. The record has no room for the outline flag: a reopened band takes its owner's.
#include <optional>

#include "editor/shapes/lines/DrawPencil.h"
#include "editor/shapes/lines/LineFrames.h"

class CDrawLineArc : public CDrawPencil {
public:
    static constexpr int kKind = 25;

    explicit CDrawLineArc(CDrawObj* owner);
    ~CDrawLineArc() override;

    const char* GetRuntimeClass() const override { return "CDrawLineArc"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    int MoveHandleToWithKeys(int n, const Gdiplus::PointF& pt, int mode, unsigned keys) override;
    int RecalcPath() override;
    // During a control-key resize: the result on the working copy, shrunk back.
    int MoveTo(const Gdiplus::RectF& rc) override;
    void MoveBy(double dx, double dy) override;
    std::vector<Gdiplus::PointF> GetOutlinePoints() const override;
    int GetPropertyValue(const std::string& name, PropertyValue& value) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;
    // The first flattened centre point (world frame) at most the line width plus half the pick
    // distance above and left of the point; 0 and the point unchanged when there is none.
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawShape::Draw;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    // Closes the contour and rebuilds; m_bClosed stays as it was.
    int CloseFigure() override;

    float m_fRadius = 6.0f;
    LineFrames::Rails m_rails;  // contour coordinates

private:
    // The bounds a control-key resize started from and how far its working copy grew them.
    struct WorkingCopy {
        Gdiplus::RectF bound;
        int placed;
        float gx, gy;
    };
    std::optional<WorkingCopy> m_working;
};
