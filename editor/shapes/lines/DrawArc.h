#pragma once
// CDrawArc: an elliptical arc or pie slice inscribed in the figure's bounds (ObjectKind 20,
// "Shape_Arc"). A bounds-frame figure: its path is laid out straight from the normalised m_rcBound.
// The start angle ("起始角") and the sweep angle ("夹角") are in degrees, clockwise on the page from
// the positive x axis, as rays from the centre of the bounds. The outline flag decides the form: set
// (the default of a new arc) a pie slice, clear an open arc.
//
// Creation (the arc tool): SetBoundRect with a 1 x 1 rectangle (both angles 0), the box drag lays the
// bounds out; then SetAngleFromPoint(1, click) aims the start (a sweep of at most 1 becomes 5) and
// SetAngleFromPoint(2, pointer) sweeps clockwise to the pointer while the button is down.
//
// Handles: modes 1 and 3 the ten box handles; other modes two angle handles, 1 the start and 2 the
// end (start + sweep), each where its ray from the centre meets the border of the bounds. Dragging
// one (once the figure is placed) aims that angle at the pointer: a start in [0, 360), a sweep in
// (0, 360] (onto the start direction gives a full 360).
//
// Record after the common object record: float32 start, float32 sweep. The record has no room for the
// outline flag: a stored open arc reopens as a pie slice.
#include "editor/shapes/DrawShape.h"

class CDrawArc : public CDrawShape {
public:
    static constexpr int kKind = 20;

    explicit CDrawArc(CDrawObj* owner);
    ~CDrawArc() override;

    const char* GetRuntimeClass() const override { return "CDrawArc"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // 0 without a fill; else 1 for a pie slice, 0 for an open arc.
    int HasFill() const override;
    // CDrawObj's, then both angles 0.
    void SetBoundRect(const Gdiplus::RectF& rc) override;
    // Mode 0: inside the pie (or the arc closed by its chord) on the bounds grown by the handle size;
    // other modes: the number of the handle hit.
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    int GetVertexCount(int mode) const override;
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    void DrawTracker(CDC* dc, int mode) override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // The pie or the arc on the normalised bounds. Answers 1.
    int RecalcPath() override;
    std::vector<Gdiplus::PointF> GetOutlinePoints() const override;
    // "起始角" and "夹角" (floats); set reduces into 0 to 360 (absolute value, whole turns off, so 360
    // stays 360, 725 becomes 5, -30 becomes 30). A value that cannot be read as a number is refused
    // and the angle keeps its value.
    int GetPropertyValue(const std::string& name, PropertyValue& value) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;
    // The nearest point of the flattened outline (world frame); 0 and the point unchanged when none
    // lies within 10000 units.
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawShape::Draw;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;

    // The angle drag of handle n (1 start, 2 end) towards pt (world frame), without the mode and
    // placement tests; the caller rebuilds. A point on the centre changes nothing. Answers 0.
    virtual int SetAngleFromPoint(int n, const Gdiplus::PointF& pt);

    // The angle handle n (world frame); (0, 0) for other numbers.
    Gdiplus::PointF GetAngleHandle(int n) const;
    // Whole turns off the absolute value: the reduction of the angle properties.
    static float ReduceAngle(float v);

    float m_fStartAngle = 0;  // degrees
    float m_fSweepAngle = 0;  // degrees, clockwise

private:
    // The pie or arc on 'rc' with the figure's angles, by the outline flag.
    std::unique_ptr<Gdiplus::GraphicsPath> ArcPath(const Gdiplus::RectF& rc) const;
};
