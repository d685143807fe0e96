/*
 * Turns character codes into outlines and lays them along a moving pen. SetFont opens the font
 * first; GetStringPath is then called per character with its successor, taking the outline and
 * advance from one map and the pair's kerning from another, and filling either on a miss. Codes
 * become Unicode only when the font is asked, so both maps are keyed by the raw codes.
 */
#include "editor/model/GlyphPathCache.h"

#include <cstring>
#include <string>

#include "platform/GlyphOutline.h"
#include "platform/TextCodec.h"

CGlyphPathCache::GlyphEntry::GlyphEntry() : path(std::make_unique<Gdiplus::GraphicsPath>()) {}
// A moved-from entry has a null path; copying one yields an empty path instead, so the copy can be
// dereferenced.
CGlyphPathCache::GlyphEntry::GlyphEntry(const GlyphEntry& other)
    : path(other.path ? other.path->Clone() : new Gdiplus::GraphicsPath()),
      advanceX(other.advanceX),
      advanceY(other.advanceY) {}
CGlyphPathCache::GlyphEntry& CGlyphPathCache::GlyphEntry::operator=(const GlyphEntry& other) {
    if (this != &other) {
        path.reset(other.path ? other.path->Clone() : new Gdiplus::GraphicsPath());
        advanceX = other.advanceX;
        advanceY = other.advanceY;
    }
    return *this;
}
CGlyphPathCache::GlyphEntry::~GlyphEntry() = default;

CGlyphPathCache::CGlyphPathCache() = default;

CGlyphPathCache::~CGlyphPathCache() {
    m_hFont.reset();
    m_mapKerning.clear();
    m_mapGlyphs.clear();
}

void CGlyphPathCache::SetFont(const LOGFONTA& font, int flip) {
    m_bFlipY = flip;
    m_mapKerning.clear();
    m_hFont.reset();
    GlyphOutline::FontRequest request;
    // The length is bounded by the array, as a face name may fill it without a terminating zero.
    request.face.assign(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
    request.height = font.lfHeight;
    request.weight = font.lfWeight > 0 ? font.lfWeight : 400;
    request.italic = font.lfItalic != 0;
    m_hFont = GlyphOutline::OutlineFont::Create(request);
}

char32_t CGlyphPathCache::CodeToUnicode(uint32_t code) {
    if (code < 0x80) return code;
    // A lone byte from 0x80 to 0xFF is no whole character here. Larger codes split into lead and
    // trail: 0xB0A1 gives the bytes B0 A1.
    if (code < 0x100 || code > 0xFFFF) return 0xFFFD;
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    std::wstring wide = TextCodec::Utf8ToWide(TextCodec::GbkToUtf8(std::string_view(bytes, 2)));
    return wide.size() == 1 ? static_cast<char32_t>(wide[0]) : 0xFFFD;
}

CGlyphPathCache::GlyphEntry CGlyphPathCache::GetGlyphPath(uint32_t code, int flip) {
    GlyphEntry entry;
    entry.path->SetFillMode(Gdiplus::FillModeAlternate);
    if (!m_hFont) return entry;
    Gdiplus::PointF advance;
    m_hFont->GetGlyph(CodeToUnicode(code), flip != 0, *entry.path, advance);
    entry.advanceX = advance.X;
    entry.advanceY = advance.Y;
    return entry;
}

void CGlyphPathCache::GetStringPath(uint32_t code, uint32_t next, Gdiplus::PointF& pen, Gdiplus::GraphicsPath* out) {
    auto it = m_mapGlyphs.find(code);
    if (it == m_mapGlyphs.end()) it = m_mapGlyphs.emplace(code, GetGlyphPath(code, m_bFlipY)).first;
    const GlyphEntry& glyph = it->second;
    if (out && glyph.path->GetPointCount() > 0) {
        // Transform changes the path in place, so a clone is moved and the cached outline stays at
        // the origin.
        std::unique_ptr<Gdiplus::GraphicsPath> copy(glyph.path->Clone());
        Gdiplus::Matrix move;
        move.Translate(pen.X, pen.Y);
        copy->Transform(&move);
        out->StartFigure();
        out->AddPath(copy.get(), false);
    }
    // The pen moves even without 'out' or an outline, so a null 'out' just measures. From X 10, an
    // advance of 8 and a kerning of -1 lead to 17.
    pen.X += glyph.advanceX;
    pen.Y += glyph.advanceY;
    if (!next || !m_hFont) return;
    auto key = std::make_pair(code, next);
    auto k = m_mapKerning.find(key);
    if (k == m_mapKerning.end())
        k = m_mapKerning.emplace(key, m_hFont->GetKerning(CodeToUnicode(code), CodeToUnicode(next))).first;
    pen.X += k->second;
}
