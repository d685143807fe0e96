#pragma once
// CDrawDistAxis: the distance-and-angle measure (ObjectKind 42, "Dist Axis"): a horizontal axis with
// arrowheads across its bounds, two side edges and three ticks, labelled with its rotation angle and
// its width in the measuring unit. Its geometry is its bounds under the world matrix.
//
// Handles: 1 and 2 the middles of the left and right edges, 3 and 4 the bottom-right and bottom-left
// corners (the axis ends). Dragging an end handle turns the measure about the other end towards the
// pointer and stretches it to reach the pointer. The first event of every end drag only records the
// pointer (the anchor); a committed drag (RecalcPath) or a clone starts the next drag afresh.
//
// The label is kept in the text record: it is refreshed whenever the geometry or the unit changes,
// never by painting.
//
// Record after the common object record (24 bytes): int32 unit, float32 scale, float32 pairs of the
// axis start and the axis end (reference frame).
#include "editor/shapes/text/MeasureShape.h"

class CDrawDistAxis : public CMeasureShape {
public:
    static constexpr int kKind = 42;

    explicit CDrawDistAxis(CDrawObj* owner);

    const char* GetRuntimeClass() const override { return "CDrawDistAxis"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int GetHandleCount(int mode) const override { return 4; }
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // Ends a handle drag: the next end drag starts from a fresh anchor.
    int RecalcPath() override;
    int MoveTo(const Gdiplus::RectF& rc) override;
    void Rotate(double radians) override;
    void SetUnit(int unit) override;
    using CDrawShape::Draw;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override {}

    // The label of the current angle, width and unit.
    std::string Label() const;
    // Writes the label into the text record.
    void UpdateLabel();

    int m_bRotateStarted = 0;        // working state: the current end drag has its anchor
    Gdiplus::PointF m_ptLastDrag;    // working state: the pointer at the last end drag event (world)
    Gdiplus::PointF m_ptAxisStart;   // bottom-left corner at creation (reference frame)
    Gdiplus::PointF m_ptAxisEnd;     // bottom-right corner at creation (reference frame)

protected:
    int BodyHitTest(const Gdiplus::PointF& pt) const override;
    bool IsEndHandle(int n) const override { return n == 3 || n == 4; }

private:
    void DrawFigure(Gdiplus::Graphics* g, bool feedback);
};
