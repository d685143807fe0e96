/*
 * Turns page lengths and angles into label texts and gives the measuring figures their common
 * handle behaviour. A small unit table supplies the scale and the word; the number shown is the
 * page length divided by the scale. CMeasureShape keeps the unit code and its scale side by side
 * and stores both, so a loaded scale may differ from the table's. Hit test, cursor and tracker all
 * work by handle number, while the subclass supplies the body test and says which handles are end
 * handles.
 */
#include "editor/shapes/text/MeasureShape.h"

#include <cmath>
#include <cstdio>

#include "editor/shapes/ShapePasses.h"
#include "platform/Archive.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapePasses;

namespace {

struct UnitRow {
    MeasureUnit unit;
    float scale;
    const char* word;
};
// The pixel row must stay first, because RowOf falls back to it for an unknown code.
constexpr UnitRow kUnits[] = {
    {MeasureUnit::Pixel, 1.0f, "像素"},
    {MeasureUnit::Inch, 96.0f, "英寸"},
    {MeasureUnit::Centimetre, 37.795277f, "厘米"},
};

const UnitRow& RowOf(int unit) {
    for (const UnitRow& r : kUnits)
        if (static_cast<int>(r.unit) == unit) return r;
    return kUnits[0];
}

constexpr Gdiplus::ARGB kEndHandleYellow = 0xFFFFFF80;
constexpr int kCursorTableEnd = 11;  // the end handles in handle mode 3

std::string Format(const char* format, double value) {
    // Output beyond 63 bytes is cut but still terminated. Each format passed in must consume
    // exactly one double.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

float MeasureUnitScale(int unit) { return RowOf(unit).scale; }
const char* MeasureUnitWord(int unit) { return RowOf(unit).word; }
// Adding 3 and reducing again keeps negative codes in range: 2 gives 0, and -5 gives -4 % 3 = -1,
// then 2.
int NextMeasureUnit(int unit) { return ((unit + 1) % 3 + 3) % 3; }

std::string DimensionLabel(double length, int unit, float scale, bool twoDecimals) {
    // The unit picks only the decimals and the word; the number depends on 'scale', which must not
    // be zero. A length of 192 with unit 1 and scale 96 reads "2.00英寸".
    const bool whole = unit == static_cast<int>(MeasureUnit::Pixel) && !twoDecimals;
    return Format(whole ? "%.f" : "%.2f", length / scale) + MeasureUnitWord(unit);
}

std::string DistAxisLabel(double angleDegrees, double width, int unit, float scale) {
    const bool whole = unit == static_cast<int>(MeasureUnit::Pixel);
    return Format("旋转%3.1f°\n", angleDegrees) + Format(whole ? "距离 %.f " : "距离 %.2f ", std::fabs(width) / scale) +
           MeasureUnitWord(unit);
}

CursorSlot MeasureHandleCursor(int n, int mode, double angleDegrees) {
    using S = CursorSlot::System;
    static constexpr S order[4] = {S::SizeWE, S::SizeNWSE, S::SizeNS, S::SizeNESW};
    // The angle comes from single-precision matrices: round away the last digits so that a rotation
    // set to a sector border lands on it.
    const double a = std::round(angleDegrees * 1e4) / 1e4;
    // Eight sectors of 45 degrees are centred on the multiples of 45; sector 0 wraps through zero,
    // hence the range test. At 50 degrees (50 - 22.5) / 45 truncates to 0, giving sector 1; 100
    // degrees gives sector 2.
    int sector = 0;
    if (a >= 22.5 && a < 337.5) sector = static_cast<int>((a - 22.5) / 45.0) + 1;
    int base;
    switch (n) {
    case 2: base = 0; break;
    case 3:
        if (mode == 3) return CursorSlot::Table(kCursorTableEnd);
        base = 1;
        break;
    case 4: base = 3; break;
    default:
        if (mode == 3) return CursorSlot::Table(kCursorTableEnd);
        return CursorSlot::Sys(S::SizeWE);
    }
    // A double-headed arrow looks the same after half a turn, so four cursors serve eight sectors.
    // Handle 4 at 50 degrees takes (3 + 1) % 4 = 0, the west-east arrow.
    return CursorSlot::Sys(order[(base + sector % 4) % 4]);
}

CMeasureShape::CMeasureShape(CDrawObj* owner) : CDrawShape(owner) {
    // During construction this virtual call runs the version of this class, not a subclass's
    // override, so a subclass has to prepare its own label.
    SetUnit(static_cast<int>(MeasureUnit::Centimetre));
    // Translucent black lines; the record's brush carries the colour the outline is painted with.
    m_line.Edit().SetLineColor(Gdiplus::Color(kMeasureInk));
    SetLineColor(0);
}

void CMeasureShape::SetUnit(int unit) {
    m_nUnit = unit;
    m_fScale = MeasureUnitScale(unit);
}

void CMeasureShape::SerializeUnit(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nUnit) << m_fScale;
        return;
    }
    int32_t unit = 0;
    float scale = 0;
    ar >> unit >> scale;
    m_nUnit = unit;
    // Labels divide by the scale, so zero, negative, infinite and NaN values are all replaced.
    m_fScale = std::isfinite(scale) && scale > 0 ? scale : MeasureUnitScale(unit);
}

int CMeasureShape::HitTest(const PointF& pt, int mode) const {
    if (mode == 0) return BodyHitTest(pt);
    const int count = GetHandleCount(mode);
    // Handles count from 1, which leaves 0 free for a miss; where squares overlap, the lowest
    // number wins. A square from 10 to 18 takes 10 but not 18.
    for (int i = 1; i <= count; ++i) {
        const RectF r = GetHandleRect(i, mode);
        if (r.X <= pt.X && pt.X < r.X + r.Width && r.Y <= pt.Y && pt.Y < r.Y + r.Height) return i;
    }
    return 0;
}

CursorSlot CMeasureShape::GetHandleCursor(int n, int mode) const {
    return MeasureHandleCursor(n, mode, GetPointAngle());
}

void CMeasureShape::DrawTracker(CDC* dc, int mode) {
    if (!dc || !dc->GetSafeHdc() || mode < 0 || mode > 3) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    DrawHandleBoxes(g, *this, mode, [this](int n) { return HandleLook{IsEndHandle(n) ? kEndHandleYellow : kFrameGreen, false}; });
    g.EndContainer(state);
}

PlainText::FontSpec CMeasureShape::LabelFont() const {
    PlainText::FontSpec font;
    font.face = m_text->GetFontName();
    font.points = static_cast<float>(m_text->GetTextFontSize());
    int style = 0;
    if (m_text->GetTextBold()) style |= 1;
    if (m_text->GetTextItalic()) style |= 2;
    if (m_text->GetTextBoldItalic()) style |= 3;
    if (m_text->GetTextUnderLine()) style |= 4;
    if (m_text->GetTextStrikeout()) style |= 8;
    font.style = style;
    return font;
}

Gdiplus::SizeF CMeasureShape::MeasureLabel(const std::string& text) const {
    return PlainText::MeasureString(text, LabelFont());
}
