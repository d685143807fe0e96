#pragma once
// CGlyphPathCache: the characters of one logical font as drawing-layer paths, each outlined once and
// kept with its advance, plus the font's kerning between neighbouring characters.
//
// Character codes are those of the system's 8-bit text: a byte below 0x80 is its own code, a
// double-byte GBK character is lead byte x 256 + trail byte. Outlines are in pixels with the origin
// on the baseline at the pen position; with the flip setting on (the default) glyphs stand upright in
// the y-down drawing space, with it off they come out mirrored about the baseline.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "editor/model/LogFont.h"
#include "platform/GdiplusPath.h"

namespace GlyphOutline {
class OutlineFont;
}

class CGlyphPathCache {
public:
    // One glyph: its outline (owned; copying an entry copies the path) and its advance in pixels.
    struct GlyphEntry {
        GlyphEntry();
        GlyphEntry(const GlyphEntry& other);
        GlyphEntry& operator=(const GlyphEntry& other);
        GlyphEntry(GlyphEntry&&) noexcept = default;
        GlyphEntry& operator=(GlyphEntry&&) noexcept = default;
        ~GlyphEntry();
        std::unique_ptr<Gdiplus::GraphicsPath> path;
        float advanceX = 0;
        float advanceY = 0;
    };

    CGlyphPathCache();
    virtual ~CGlyphPathCache();
    CGlyphPathCache(const CGlyphPathCache&) = delete;
    CGlyphPathCache& operator=(const CGlyphPathCache&) = delete;

    // Replaces the font (face name, height, weight and italic of the logical font; the face name is
    // the program's UTF-8 or the file's GBK) and the flip setting, and forgets the kerning amounts.
    // Cached glyphs are kept: the font is set once, before the first glyph is asked for. When no
    // installed font can be opened there is no font, and glyphs are empty with no advance.
    void SetFont(const LOGFONTA& font, int flip);
    // A fresh outline of the character in the current font and its advance.
    GlyphEntry GetGlyphPath(uint32_t code, int flip);
    // Appends the glyph of 'code' at the pen position to 'out' (when given) as figures of their own,
    // then moves the pen by the glyph's advance and by the kerning of the pair (code, next).
    void GetStringPath(uint32_t code, uint32_t next, Gdiplus::PointF& pen, Gdiplus::GraphicsPath* out);

    // The Unicode character of a code (U+FFFD for bytes that are no GBK character).
    static char32_t CodeToUnicode(uint32_t code);

protected:
    std::unique_ptr<GlyphOutline::OutlineFont> m_hFont;
    int m_bFlipY = 1;
    std::map<uint32_t, GlyphEntry> m_mapGlyphs;
    // Kerning amounts in pixels by pair; each pair is asked of the font once, when first met.
    std::map<std::pair<uint32_t, uint32_t>, float> m_mapKerning;
};
