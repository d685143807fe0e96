#pragma once
// Glyph outlines of one font as drawing-layer paths, for text laid along curves.
//
// A font is chosen like a Windows logical font: a face name (the Windows names stored in drawings,
// such as "宋体" or "Arial", mapped to an installed family through RichText::ResolveFontFamily), a
// height, a weight and an italic flag. Outlines are unhinted and in pixels: origin on the baseline
// at the pen position, x to the right, y upwards as in the font unless flipY negates it (glyphs then
// stand upright in a y-down drawing). TrueType (quadratic) outlines become cubic Beziers whose
// controls lie two thirds of the way towards the quadratic control; cubic outlines are kept.
//
// A character the chosen font lacks is taken from another installed font that has it; a character
// that no font has gives an empty outline with the missing-glyph advance.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/GdiplusPath.h"

namespace GlyphOutline {

struct FontRequest {
    std::string face;   // UTF-8 face name; empty: the system's default face (宋体)
    int height = 0;     // < 0: character (em) height in pixels; > 0: cell height (ascent + descent); 0: 16 px em
                        // (an em beyond RichText::kMaxFontSize / 1024 pixels is drawn at that em)
    int weight = 400;   // 100 - 900; 600 and above draw bold
    bool italic = false;
};

class OutlineFont {
public:
    // Null when no installed font can be opened.
    static std::unique_ptr<OutlineFont> Create(const FontRequest& request);
    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    // Appends the outline of the character (a Unicode code point) to 'out', each contour a closed
    // figure, and gives the advance in whole pixels (the cell increment).
    void GetGlyph(char32_t ch, bool flipY, Gdiplus::GraphicsPath& out, Gdiplus::PointF& advance);
    // Horizontal kerning of the pair in pixels (0 when the font has none or when the characters
    // come from different fonts).
    float GetKerning(char32_t first, char32_t second);
    // The em height in pixels and the family actually opened.
    float EmPixels() const;
    std::string FamilyName() const;

private:
    struct Impl;
    explicit OutlineFont(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace GlyphOutline
