/*
 * Converts between colour references, record colours, text and slider positions; the functions
 * keep no state, and out-of-range slider, alpha and percentage values are clamped rather than
 * rejected.
 */
#include "attributes/dialogs/ColorRules.h"

#include <algorithm>
#include <cstdio>

namespace {
// Lets the table be written as 0xRRGGBB: 0xA52A00 becomes the reference 0x00002AA5.
constexpr COLORREF Rgb(uint32_t hex) { return MakeColorRef(uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)); }
}  // namespace

// The order is the order on screen. The grid is eight across while these lines hold seven entries,
// so source lines are not grid rows.
const COLORREF kColorBarPalette[kPaletteSize] = {
    Rgb(0x000000), Rgb(0xA52A00), Rgb(0x004040), Rgb(0x005500), Rgb(0x00005E), Rgb(0x00008B), Rgb(0x4B0082),
    Rgb(0x282828), Rgb(0x8B0000), Rgb(0xFF6820), Rgb(0x8B8B00), Rgb(0x009300), Rgb(0x388E8E), Rgb(0x0000FF),
    Rgb(0x7B7BC0), Rgb(0x666666), Rgb(0xFF0000), Rgb(0xFFAD5B), Rgb(0x32CD32), Rgb(0x3CB371), Rgb(0x33CCCC),
    Rgb(0x7D9EC0), Rgb(0x800080), Rgb(0x7F7F7F), Rgb(0xFFC0CB), Rgb(0xFFD700), Rgb(0xFFFF00), Rgb(0x00FF00),
    Rgb(0x00FFFF), Rgb(0x00CCFF), Rgb(0xEA8066), Rgb(0xC0C0C0), Rgb(0xFFE4E1), Rgb(0xFFFE99), Rgb(0xFFFFE0),
    Rgb(0xCCFFCC), Rgb(0xCCFFFF), Rgb(0x99CCFF), Rgb(0xCC99FF), Rgb(0xFFFFFF),
};

COLORREF ColorRefOf(Gdiplus::Color c) { return MakeColorRef(c.GetR(), c.GetG(), c.GetB()); }

Gdiplus::Color ColorFromRef(COLORREF ref, uint8_t alpha) {
    return Gdiplus::Color(alpha, uint8_t(ref & 0xFF), uint8_t((ref >> 8) & 0xFF), uint8_t((ref >> 16) & 0xFF));
}

std::string ColorText(COLORREF ref) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d,%d,%d", int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
    return buf;
}

// The scale is reversed, so an opaque colour stands at 0: alpha 55 gives position 200, and
// AlphaOfSlider(200) gives 55 again.
int SliderOfAlpha(int alpha) { return 255 - std::clamp(alpha, 0, 255); }
uint8_t AlphaOfSlider(int position) { return uint8_t(255 - std::clamp(position, 0, 255)); }
// Position 200 shows 78, and 254 still shows 99; only 255 reaches 100.
int PercentOfSlider(int position) { return std::clamp(position, 0, 255) * 100 / 255; }
int ClampPercent(int percent) { return std::clamp(percent, 0, 100); }
