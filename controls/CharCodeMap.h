#pragma once
// Which character a byte code (32 to 255) of a font shows, and in which installed family.
//
// - An installed font with a symbol map (its codes at U+F020..U+F0FF) shows U+F000 + code itself.
// - A missing symbol font ("Symbol", "Webdings", "Wingdings", "Wingdings 2", "Wingdings 3") is
//   replaced by the Unicode counterparts of its codes, drawn in an installed symbol face
//   (Symbola, else DejaVu Sans; missing glyphs fall back to any font that has them).
// - Any other font maps the code through its code page: GBK for Chinese fonts (a lead byte alone
//   shows nothing), Windows 1252 otherwise.
#include <string>

class CharCodeMap {
public:
    enum Source { SymbolMap, SymbolSubstitute, CodePageGbk, CodePage1252 };

    explicit CharCodeMap(const std::string& face);

    // The character of the code; 0 when the code shows nothing.
    char32_t ToUnicode(int code) const;
    // The same as UTF-8 (empty when nothing is shown).
    std::string ToUtf8(int code) const;
    // The family that draws the characters.
    const std::string& DrawFace() const { return m_drawFace; }
    Source GetSource() const { return m_source; }

    // A string in 'face' as it is drawn: the characters (UTF-8) and the family. A symbol font (its own
    // symbol map or a substitute) shows each code 32 to 255 as ToUnicode says; other characters, and
    // every character of any other face, stay as they are.
    static void MapSymbolString(const std::u16string& s, const std::string& face, std::string& utf8,
                                std::string& drawFace);

private:
    Source m_source;
    std::string m_drawFace;
    const char32_t* m_table = nullptr;  // substitute characters of a missing symbol font
};
