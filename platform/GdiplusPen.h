#pragma once
// Pen: a colour or a brush, a width in world units (drawn at least one pixel wide), dash pattern in
// multiples of the width, caps and joins, and optional custom start/end caps.
// CustomLineCap: a cap shape in a frame whose unit is the pen width (times the width scale), with the
// line arriving along +y and ending at the origin; negative y lies back along the line. The cap is
// filled (fill path) or stroked with the pen (stroke path); the base inset shortens the line.
#include <memory>
#include <vector>

#include "platform/GdiplusPath.h"

namespace Gdiplus {

class Brush;

class CustomLineCap {
public:
    CustomLineCap(const GraphicsPath* fillPath, const GraphicsPath* strokePath, LineCap baseCap = LineCapFlat,
                  REAL baseInset = 0);
    virtual ~CustomLineCap() = default;
    virtual CustomLineCap* Clone() const { return new CustomLineCap(*this); }

    Status SetStrokeCaps(LineCap startCap, LineCap endCap);
    Status GetStrokeCaps(LineCap* startCap, LineCap* endCap) const;
    Status SetStrokeJoin(LineJoin lineJoin) { m_strokeJoin = lineJoin; return Ok; }
    LineJoin GetStrokeJoin() const { return m_strokeJoin; }
    Status SetBaseCap(LineCap baseCap) { m_baseCap = baseCap; return Ok; }
    LineCap GetBaseCap() const { return m_baseCap; }
    Status SetBaseInset(REAL inset) { m_baseInset = inset; return Ok; }
    REAL GetBaseInset() const { return m_baseInset; }
    Status SetWidthScale(REAL widthScale) { m_widthScale = widthScale; return Ok; }
    REAL GetWidthScale() const { return m_widthScale; }
    CustomLineCapType GetCapType() const { return m_type; }
    Status GetLastStatus() const { return Ok; }

    // The cap's shape in cap units (see above).
    const GraphicsPath& FillPath() const { return m_fill; }
    const GraphicsPath& StrokePath() const { return m_stroke; }
    bool HasFill() const { return m_fill.GetPointCount() > 0; }

protected:
    CustomLineCap() = default;
    GraphicsPath m_fill;
    GraphicsPath m_stroke;
    LineCap m_baseCap = LineCapFlat;
    LineCap m_strokeStartCap = LineCapFlat;
    LineCap m_strokeEndCap = LineCapFlat;
    LineJoin m_strokeJoin = LineJoinMiter;
    REAL m_baseInset = 0;
    REAL m_widthScale = 1;
    CustomLineCapType m_type = CustomLineCapTypeDefault;
};

// A triangular arrow head with its tip at the line's end: height back along the line, width across it
// (both in pen widths), filled or outlined, with an optional notch (middle inset) in its base.
class AdjustableArrowCap : public CustomLineCap {
public:
    AdjustableArrowCap(REAL height, REAL width, bool isFilled = true);
    CustomLineCap* Clone() const override { return new AdjustableArrowCap(*this); }

    Status SetHeight(REAL height) { m_height = height; Rebuild(); return Ok; }
    REAL GetHeight() const { return m_height; }
    Status SetWidth(REAL width) { m_width = width; Rebuild(); return Ok; }
    REAL GetWidth() const { return m_width; }
    Status SetMiddleInset(REAL middleInset) { m_middleInset = middleInset; Rebuild(); return Ok; }
    REAL GetMiddleInset() const { return m_middleInset; }
    Status SetFillState(bool isFilled) { m_filled = isFilled; Rebuild(); return Ok; }
    bool IsFilled() const { return m_filled; }

private:
    void Rebuild();
    REAL m_height, m_width, m_middleInset = 0;
    bool m_filled;
};

class Pen {
public:
    Pen(const Color& color, REAL width = 1.0f);
    Pen(const Brush* brush, REAL width = 1.0f);
    Pen(const Pen& other);
    Pen& operator=(const Pen& other);
    ~Pen();
    Pen* Clone() const { return new Pen(*this); }

    // Paint.
    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Status SetBrush(const Brush* brush);   // the pen keeps a copy
    Brush* GetBrush() const;               // a new copy the caller deletes, or null for a colour pen
    const Brush* BrushPtr() const { return m_brush.get(); }
    PenType GetPenType() const;

    // Width.
    Status SetWidth(REAL width) { m_width = width; return Ok; }
    REAL GetWidth() const { return m_width; }
    Status SetUnit(Unit unit) { m_unit = unit; return Ok; }
    Unit GetUnit() const { return m_unit; }
    // Only centred pens are built: another alignment answers NotImplemented and changes nothing.
    Status SetAlignment(PenAlignment alignment) {
        return alignment == PenAlignmentCenter ? Ok : (m_lastStatus = NotImplemented);
    }
    PenAlignment GetAlignment() const { return PenAlignmentCenter; }

    // Caps and joins.
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
    Status SetStartCap(LineCap startCap);
    Status SetEndCap(LineCap endCap);
    Status SetDashCap(DashCap dashCap) { m_dashCap = dashCap; return Ok; }
    LineCap GetStartCap() const { return m_startCap; }
    LineCap GetEndCap() const { return m_endCap; }
    DashCap GetDashCap() const { return m_dashCap; }
    Status SetLineJoin(LineJoin lineJoin) { m_lineJoin = lineJoin; return Ok; }
    LineJoin GetLineJoin() const { return m_lineJoin; }
    Status SetMiterLimit(REAL miterLimit) { m_miterLimit = miterLimit; return Ok; }
    REAL GetMiterLimit() const { return m_miterLimit; }
    // The pen keeps a copy of the cap; null removes it. Setting a plain cap removes the custom one.
    Status SetCustomStartCap(const CustomLineCap* customCap);
    Status SetCustomEndCap(const CustomLineCap* customCap);
    Status GetCustomStartCap(CustomLineCap* customCap) const;  // copies the cap's settings
    Status GetCustomEndCap(CustomLineCap* customCap) const;
    const CustomLineCap* CustomStartCap() const { return m_customStart.get(); }
    const CustomLineCap* CustomEndCap() const { return m_customEnd.get(); }

    // Dashes: lengths in multiples of the pen width, dash first.
    Status SetDashStyle(DashStyle dashStyle);
    DashStyle GetDashStyle() const { return m_dashStyle; }
    Status SetDashPattern(const REAL* dashArray, INT count);   // also sets DashStyleCustom
    INT GetDashPatternCount() const { return static_cast<INT>(m_dashes.size()); }
    Status GetDashPattern(REAL* dashArray, INT count) const;
    Status SetDashOffset(REAL dashOffset) { m_dashOffset = dashOffset; return Ok; }
    REAL GetDashOffset() const { return m_dashOffset; }

    Status GetLastStatus() const { return m_lastStatus; }

private:
    Color m_color;
    std::unique_ptr<Brush> m_brush;
    REAL m_width;
    Unit m_unit = UnitWorld;
    LineCap m_startCap = LineCapFlat, m_endCap = LineCapFlat;
    DashCap m_dashCap = DashCapFlat;
    LineJoin m_lineJoin = LineJoinMiter;
    REAL m_miterLimit = 10;
    DashStyle m_dashStyle = DashStyleSolid;
    std::vector<REAL> m_dashes;
    REAL m_dashOffset = 0;
    std::unique_ptr<CustomLineCap> m_customStart, m_customEnd;
    mutable Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
