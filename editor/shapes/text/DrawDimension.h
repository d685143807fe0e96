#pragma once
// CDrawDimension: a dimension line in the manner of a technical drawing (ObjectKind 43, "Dist
// Dimension"): two extension lines rise from the measured points, the dimension line runs parallel to
// the measured segment between them with arrowheads, and a label shows its length in the measuring
// unit, rotated with the line.
//
// Frames: every point is stored in the frame of m_rcReference and mapped onto m_rcBound, then through
// m_matShadow (drawing passes only) and the world matrix.
//
// Creation (the dimension tool): SetPoints at the press, SetEndPoint while the second point is
// dragged, CalcLayout while the dimension line is placed with the button up. Each rebuilds the bounds:
// the three segments grown by the label height, or by the label width + 10 when the label does not fit
// between the arrows.
//
// Handles: 1 start of the dimension line, 2 its middle, 3 its end, 4 and 5 the measured points.
// Coincident points give no direction; the figure then takes the x axis, so nothing becomes NaN.
//
// Record after the common object record (60 bytes): int32 unit, float32 scale, the six points
// (line start, line end, base 1, base 2, tip 1, tip 2) as float32 pairs, float32 overshoot.
#include <vector>

#include "editor/shapes/text/MeasureShape.h"

class CDrawDimension : public CMeasureShape {
public:
    static constexpr int kKind = 43;

    explicit CDrawDimension(CDrawObj* owner);
    ~CDrawDimension() override;

    const char* GetRuntimeClass() const override { return "CDrawDimension"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int GetHandleCount(int mode) const override { return 5; }
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    // Always 1.
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // The world vector moves the bounds only (the points stay in the reference frame).
    void MoveBy(double dx, double dy) override;
    using CDrawShape::Draw;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    // No shadow.
    void DrawShadow(Gdiplus::Graphics* g) override {}

    // The creation protocol (page coordinates).
    void SetPoints(float x1, float y1, float x2, float y2);
    void SetEndPoint(float x, float y);
    void CalcLayout(float x, float y);

    // The label as drawn.
    std::string Label() const;
    // Length of the dimension line (single precision).
    float LineLength() const;
    // The label-aware bounds of the current points (reference frame, not normalised).
    Gdiplus::RectF LabelBounds() const;

    Gdiplus::PointF m_ptLineStart;  // handle 1
    Gdiplus::PointF m_ptLineEnd;    // handle 3
    Gdiplus::PointF m_ptExtBase1;   // handle 4: the first measured point
    Gdiplus::PointF m_ptExtBase2;   // handle 5: the second measured point
    Gdiplus::PointF m_ptExtTip1;    // far end of the first extension line
    Gdiplus::PointF m_ptExtTip2;    // far end of the second extension line
    float m_fExtOvershoot = 12.0f;  // how far the extension lines pass the dimension line
    // Working state of the creation and the handle drags; neither stored nor cloned.
    Gdiplus::PointF m_ptMeasure1;
    Gdiplus::PointF m_ptMeasure2;
    std::vector<float> m_arrExtLengths;

protected:
    int BodyHitTest(const Gdiplus::PointF& pt) const override;
    bool IsEndHandle(int n) const override { return n == 1 || n == 3; }

private:
    void DrawFigure(Gdiplus::Graphics* g);
};
