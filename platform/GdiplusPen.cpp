/*
 * Holds the settings that describe a stroke and the shapes at its ends, keeping private copies of
 * the brushes and caps it is given. A pen's paint is m_brush when that is set and m_color
 * otherwise; a solid brush is reduced to its colour on the way in. Arrow caps derive their path
 * and base inset from their measures, so a changed measure takes effect through Rebuild. Failures
 * stored in m_lastStatus stay there until another one replaces them, since successful calls do not
 * clear it.
 */
#include "platform/GdiplusPen.h"

#include "platform/GdiplusBrush.h"

namespace Gdiplus {

CustomLineCap::CustomLineCap(const GraphicsPath* fillPath, const GraphicsPath* strokePath, LineCap baseCap,
                             REAL baseInset)
    : m_baseCap(baseCap), m_baseInset(baseInset) {
    // A cap is either filled or stroked: the fill path wins when both are given.
    if (fillPath)
        m_fill = *fillPath;
    else if (strokePath)
        m_stroke = *strokePath;
}

// These two caps belong to the ends of the cap's own stroke path, not to the pen's line.
Status CustomLineCap::SetStrokeCaps(LineCap startCap, LineCap endCap) {
    m_strokeStartCap = startCap;
    m_strokeEndCap = endCap;
    return Ok;
}

Status CustomLineCap::GetStrokeCaps(LineCap* startCap, LineCap* endCap) const {
    // Either pointer may be null when the caller wants just one of the caps.
    if (startCap) *startCap = m_strokeStartCap;
    if (endCap) *endCap = m_strokeEndCap;
    return Ok;
}

AdjustableArrowCap::AdjustableArrowCap(REAL height, REAL width, bool isFilled)
    : m_height(height), m_width(width), m_filled(isFilled) {
    m_type = CustomLineCapTypeAdjustableArrow;
    // Rebuild reads the measures and the fill flag, so it has to come after their initialisation.
    Rebuild();
}

// Overwrites the base inset and stroke join as well as the paths, so values given to SetBaseInset
// or SetStrokeJoin last only until the next change of size, inset or fill state. With height 4,
// width 2 and middle inset 1 the points are (-1,-4), (0,0), (1,-4) and (0,-3), and a filled head
// gets a base inset of 4 - 1 = 3.
void AdjustableArrowCap::Rebuild() {
    // Tip at the line's end, base 'height' back along the line, notched by the middle inset.
    const PointF pts[4] = {PointF(-m_width / 2, -m_height), PointF(0, 0), PointF(m_width / 2, -m_height),
                           PointF(0, -m_height + m_middleInset)};
    // Both paths are emptied first, so switching between filled and outlined leaves one shape and
    // HasFill answers for the current state.
    m_fill.Reset();
    m_stroke.Reset();
    if (m_filled) {
        m_fill.AddPolygon(pts, 4);
        // The line stops inside the head so that a wide line does not show past the tip.
        m_baseInset = m_height - m_middleInset;
    } else {
        m_stroke.AddPolygon(pts, 4);
        m_baseInset = 0;
    }
    m_strokeJoin = LineJoinMiter;
}

Pen::Pen(const Color& color, REAL width) : m_color(color), m_width(width) {}

// With a null brush SetBrush fails, leaving a pen in Color's default opaque black and
// InvalidParameter in m_lastStatus.
Pen::Pen(const Brush* brush, REAL width) : m_width(width) { SetBrush(brush); }

// Brush and caps are duplicated through their Clone methods, so an arrow cap stays an arrow cap
// and the two pens share no objects. A new setting has to be added both here and in operator=.
Pen::Pen(const Pen& o)
    : m_color(o.m_color), m_brush(o.m_brush ? o.m_brush->Clone() : nullptr), m_width(o.m_width), m_unit(o.m_unit),
      m_startCap(o.m_startCap), m_endCap(o.m_endCap), m_dashCap(o.m_dashCap),
      m_lineJoin(o.m_lineJoin), m_miterLimit(o.m_miterLimit), m_dashStyle(o.m_dashStyle), m_dashes(o.m_dashes),
      m_dashOffset(o.m_dashOffset), m_customStart(o.m_customStart ? o.m_customStart->Clone() : nullptr),
      m_customEnd(o.m_customEnd ? o.m_customEnd->Clone() : nullptr) {}

Pen& Pen::operator=(const Pen& o) {
    if (this != &o) {
        // The clones are made before this pen is touched; their ownership is then moved over,
        // which releases the old brush and caps.
        Pen copy(o);
        m_color = copy.m_color;
        m_brush = std::move(copy.m_brush);
        m_width = copy.m_width;
        m_unit = copy.m_unit;
        m_startCap = copy.m_startCap;
        m_endCap = copy.m_endCap;
        m_dashCap = copy.m_dashCap;
        m_lineJoin = copy.m_lineJoin;
        m_miterLimit = copy.m_miterLimit;
        m_dashStyle = copy.m_dashStyle;
        m_dashes = copy.m_dashes;
        m_dashOffset = copy.m_dashOffset;
        m_customStart = std::move(copy.m_customStart);
        m_customEnd = std::move(copy.m_customEnd);
    }
    return *this;
}

Pen::~Pen() = default;

Status Pen::SetColor(const Color& color) {
    m_color = color;
    // GetColor and GetPenType look at the brush first, so a brush left here would hide the new
    // colour.
    m_brush.reset();
    return Ok;
}

Status Pen::GetColor(Color* color) const {
    if (!color) return InvalidParameter;
    if (m_brush) {
        // A gradient, texture or hatch has no single colour to report.
        if (m_brush->GetType() != BrushTypeSolidColor) return m_lastStatus = InvalidParameter;
        return static_cast<const SolidBrush*>(m_brush.get())->GetColor(color);
    }
    *color = m_color;
    return Ok;
}

Status Pen::SetBrush(const Brush* brush) {
    if (!brush) return m_lastStatus = InvalidParameter;
    if (brush->GetType() == BrushTypeSolidColor) {
        Color c;
        // The colour is read into a local before SetColor drops the current brush.
        static_cast<const SolidBrush*>(brush)->GetColor(&c);
        return SetColor(c);
    }
    // The clone is made before reset deletes the old brush, so passing the pen's own BrushPtr()
    // works.
    m_brush.reset(brush->Clone());
    return Ok;
}

Brush* Pen::GetBrush() const {
    if (m_brush) return m_brush->Clone();
    // A colour pen also yields a new object, which the caller must delete.
    return new SolidBrush(m_color);
}

PenType Pen::GetPenType() const {
    if (!m_brush) return PenTypeSolidColor;
    // The cast relies on PenType and BrushType giving the same kind of paint the same number.
    return static_cast<PenType>(m_brush->GetType());
}

Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap) {
    // Going through the single setters also removes custom caps at both ends.
    SetStartCap(startCap);
    SetEndCap(endCap);
    return SetDashCap(dashCap);
}

Status Pen::SetStartCap(LineCap startCap) {
    m_startCap = startCap;
    m_customStart.reset();
    return Ok;
}

Status Pen::SetEndCap(LineCap endCap) {
    m_endCap = endCap;
    m_customEnd.reset();
    return Ok;
}

Status Pen::SetCustomStartCap(const CustomLineCap* customCap) {
    // As in SetBrush, cloning comes before deletion, so the pen's own cap may be passed in.
    m_customStart.reset(customCap ? customCap->Clone() : nullptr);
    if (customCap) m_startCap = LineCapCustom;
    return Ok;
}

Status Pen::SetCustomEndCap(const CustomLineCap* customCap) {
    m_customEnd.reset(customCap ? customCap->Clone() : nullptr);
    if (customCap) m_endCap = LineCapCustom;
    return Ok;
}

Status Pen::GetCustomStartCap(CustomLineCap* customCap) const {
    if (!customCap || !m_customStart) return m_lastStatus = InvalidParameter;
    *customCap = *m_customStart;
    return Ok;
}

Status Pen::GetCustomEndCap(CustomLineCap* customCap) const {
    if (!customCap || !m_customEnd) return m_lastStatus = InvalidParameter;
    *customCap = *m_customEnd;
    return Ok;
}

Status Pen::SetDashStyle(DashStyle dashStyle) {
    // The stored dash lengths are kept, so a later return to DashStyleCustom finds the earlier
    // pattern again.
    m_dashStyle = dashStyle;
    return Ok;
}

Status Pen::SetDashPattern(const REAL* dashArray, INT count) {
    if (!dashArray || count <= 0) return m_lastStatus = InvalidParameter;
    // Every length is checked before anything is stored: {3, 0} is refused at its second entry,
    // and the previous pattern and style stand.
    for (INT i = 0; i < count; ++i)
        if (dashArray[i] <= 0) return m_lastStatus = InvalidParameter;
    m_dashes.assign(dashArray, dashArray + count);
    m_dashStyle = DashStyleCustom;
    return Ok;
}

Status Pen::GetDashPattern(REAL* dashArray, INT count) const {
    // A larger buffer is accepted, but only GetDashPatternCount() entries are written; with no
    // pattern set the call succeeds and writes nothing.
    if (!dashArray || count < GetDashPatternCount()) return m_lastStatus = InvalidParameter;
    std::copy(m_dashes.begin(), m_dashes.end(), dashArray);
    return Ok;
}

}  // namespace Gdiplus
