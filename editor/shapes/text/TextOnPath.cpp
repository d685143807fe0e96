/*
 * Turns a text record and a few glyph settings into outlines laid along a guide path, and handles
 * the storing, copying and named properties of those settings. The logical font is filled by
 * InitFont or RefreshFont and then handed to Layout, which builds a fresh path and keeps nothing
 * between calls. Glyph settings arrive as references, so SetProperty writes straight into the
 * shape and reports through 'rebuild' whether the path is out of date. Loaded values are
 * range-checked or clamped here, except the plain integers.
 */
#include "editor/shapes/text/TextOnPath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "editor/model/GeometryLimits.h"
#include "editor/model/PathTextLayout.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;

namespace TextOnPath {

namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr int kRegularWeight = 400;
constexpr uint8_t kAntialiasedQuality = 2;
constexpr uint8_t kRomanFamily = 0x10;
constexpr float kFullTurn = 360.0f;

constexpr const char* kStyleNames[] = {"阴影", "印模", "浮雕", "雕刻"};

}  // namespace

// Doubling before the division turns truncation into rounding: 11 points give n = 1056, then (2112
// + 72) / 144 = 15, returned as -15. In a logical font a negative height means the character
// height, not the cell height.
int FontHeight(int points) {
    // MulDiv(points, 96, 72): the quotient rounded half away from zero.
    const long long n = static_cast<long long>(points) * kScreenDpi;
    // A size near the int's end (a drawing file may hold one) gives the nearest int height.
    const long long q = std::min<long long>((std::llabs(n) * 2 + kPointsPerInch) / (2 * kPointsPerInch), INT_MAX);
    return static_cast<int>(n < 0 ? q : -q);
}

void SetFaceName(LOGFONTA& font, const std::string& face) {
    // Eleven three-byte characters make 33 bytes: n starts at 31, byte 31 is a continuation byte,
    // so n drops to 30 and ten whole characters are kept.
    size_t n = std::min(face.size(), sizeof font.lfFaceName - 1);
    // Never cut a UTF-8 character in two: back off over continuation bytes.
    while (n > 0 && n < face.size() && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80) --n;
    // Clearing the whole field ends the name and leaves no remains of a longer one, which the
    // bytewise comparison in RefreshFont would take for a change.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, face.data(), n);
}

void InitFont(LOGFONTA& font, const TextStruct& text) {
    font = LOGFONTA{};
    font.lfHeight = FontHeight(text.GetTextFontSize());
    font.lfWeight = kRegularWeight;
    font.lfOutPrecision = 0;
    font.lfClipPrecision = 0;
    font.lfQuality = kAntialiasedQuality;
    font.lfPitchAndFamily = kRomanFamily;
    SetFaceName(font, text.GetFontName());
}

void RefreshFont(LOGFONTA& font, const TextStruct& text) {
    font.lfHeight = FontHeight(text.GetTextFontSize());
    SetFaceName(font, text.GetFontName());
}

void RefreshFont(SharedRecord<LOGFONTA>& font, const TextStruct& text) {
    LOGFONTA refreshed = *font;
    RefreshFont(refreshed, text);
    // Both records differ at most in height and face name, since 'refreshed' began as a copy.
    // Calling Edit only on a difference keeps an unchanged font shared.
    if (std::memcmp(&refreshed, font.operator->(), sizeof refreshed) != 0) font.Edit() = refreshed;
}

std::unique_ptr<GraphicsPath> Layout(const GraphicsPath& guide, const LOGFONTA& font, const Glyphs& glyphs,
                                     const std::string& text) {
    auto out = std::make_unique<GraphicsPath>(Gdiplus::FillModeWinding);
    CPathTextLayout layout(&guide, kLayoutFlatness);
    layout.SetFont(font, glyphs.upright);
    // The layout takes the turn as a fraction: 360 degrees become 1, 90 become 0.25.
    layout.m_fRotateFactor = glyphs.rotation / kFullTurn;
    layout.LayoutText(out.get(), text, 0.0f, glyphs.spacing);
    return out;
}

void ExchangeInt(CArchive& ar, int& v) {
    if (ar.IsStoring()) {
        // The cast fixes the stored width at 32 bits, whatever the size of int.
        ar << int32_t(v);
        return;
    }
    int32_t i = 0;
    ar >> i;
    v = i;
}

namespace {

template <class T> void ExchangeNumber(CArchive& ar, T& v) {
    if (ar.IsStoring()) {
        ar << v;
        return;
    }
    // Read into a local first, so that a refused number leaves the shape's field as it was.
    T f{};
    ar >> f;
    GeometryLimits::Require(GeometryLimits::InRange(f), "text shape: a value");
    v = f;
}

}  // namespace

void ExchangeInRange(CArchive& ar, float& v) { ExchangeNumber(ar, v); }
void ExchangeInRange(CArchive& ar, double& v) { ExchangeNumber(ar, v); }

void Exchange3D(CArchive& ar, CDrawObj& o) {
    ExchangeInt(ar, o.m_n3DStyle);
    ExchangeInt(ar, o.m_n3DDepth);
    ExchangeInt(ar, o.m_nTextOption);
    if (ar.IsLoading()) o.m_n3DDepth = std::clamp(o.m_n3DDepth, 0, kMaxDepth);
}

void CopyTextSettings(const CDrawObj& from, CDrawObj& to) {
    to.m_logFont = from.m_logFont;
    to.m_fTension = from.m_fTension;
    to.m_bOutline = from.m_bOutline;
    to.m_n3DStyle = from.GetTextStyle3D();
    to.m_n3DDepth = from.GetTextDepth3D();
    to.m_nTextOption = from.GetTextOption();
}

int StyleCode(const std::string& text) {
    for (int i = 0; i < 4; ++i)
        if (text == kStyleNames[i]) return i;
    return -1;
}

int GetProperty(const CDrawObj& o, const Glyphs& g, const std::string& name, PropertyValue& value) {
    if (name == "间距") { value = g.spacing; return 1; }
    // The property is the inverse of the field: writing any nonzero number stores upright 0, which
    // reads back as 1.
    if (name == "翻转") { value = g.upright == 0 ? 1 : 0; return 1; }
    if (name == "旋转角度") { value = g.rotation; return 1; }
    if (name == "标志线") { value = g.markerLine; return 1; }
    if (name == "三维样式") { value = o.GetTextStyle3D(); return 1; }
    if (name == "深度") { value = float(o.GetTextDepth3D()); return 1; }
    return 0;
}

// 'g' is const, but its members are references, so assigning through them changes the shape's own
// fields. 'rebuild' is cleared first, so a failed conversion or unknown name never asks for a new
// layout.
int SetProperty(CDrawObj& o, const Glyphs& g, const std::string& name, const PropertyValue& value, bool& rebuild) {
    using namespace PropertyConv;
    rebuild = false;
    if (name == "文字") {
        auto text = ToText(value);
        if (!text) return 0;
        o.SetTextString(*text);
        rebuild = true;
        return 1;
    }
    if (name == "间距" || name == "旋转角度") {
        auto f = ToFloat(value);
        if (!f) return 0;
        (name == "间距" ? g.spacing : g.rotation) = *f;
        rebuild = true;
        return 1;
    }
    if (name == "翻转") {
        auto v = ToInt(value);
        if (!v) return 0;
        g.upright = *v == 0 ? 1 : 0;
        rebuild = true;
        return 1;
    }
    if (name == "轮廓") {
        auto v = ToInt(value);
        if (!v) return 0;
        o.m_bOutline = *v;
        rebuild = true;
        return 1;
    }
    if (name == "标志线") {
        auto v = ToInt(value);
        if (!v) return 0;
        g.markerLine = *v;
        // No rebuild: Layout does not read the marker line.
        return 1;
    }
    if (name == "三维样式") {
        auto text = ToText(value);
        if (!text) return 0;
        const int code = StyleCode(*text);
        if (code >= 0) o.SetTextStyle3D(code);
        return 1;
    }
    if (name == "深度") {
        auto f = ToFloat(value);
        if (!f) return 0;
        // Clamping comes before the cast so that a huge float cannot overflow the int: 12.9 gives
        // 12, -3.5 gives 0, 5000 gives 1000.
        o.SetTextDepth3D(static_cast<int>(std::clamp(std::trunc(*f), 0.0f, float(kMaxDepth))));
        return 1;
    }
    return -1;
}

}  // namespace TextOnPath
