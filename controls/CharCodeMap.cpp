/*
 * Works out which Unicode character a byte code of a font stands for and which family draws it.
 * The constructor probes the fonts and picks the source once; the lookups then only branch on that
 * choice. A character value of 0 means "shows nothing" throughout.
 */
#include "controls/CharCodeMap.h"

#include "controls/SymbolFontTables.h"
#include "platform/FontCoverage.h"
#include "platform/RichText.h"
#include "platform/RichTextRender.h"
#include "platform/TextCodec.h"

namespace {

constexpr char32_t kSymbolMapBase = 0xF000;

// The one character of a short UTF-8 string; 0 for none or the replacement character.
char32_t SingleChar(const std::string& utf8) {
    size_t i = 0;
    uint32_t ch = utf8.empty() ? 0 : RichText::DecodeUtf8(utf8, i);
    // Decoding moves i past one character, so text left over means a second character and gives 0.
    return i == utf8.size() && ch != 0xFFFD ? ch : 0;
}

}  // namespace

CharCodeMap::CharCodeMap(const std::string& face) {
    // Probes U+F041. A symbol map in the font wins over the substitute table, which is looked up
    // only when this fails.
    if (FontCoverage::HasCharacter(face, kSymbolMapBase + 'A')) {
        m_source = SymbolMap;
        m_drawFace = face;
    } else if ((m_table = SymbolFontTable(face)) != nullptr) {
        m_source = SymbolSubstitute;
        m_drawFace = FontCoverage::IsInstalled("Symbola") ? "Symbola" : "DejaVu Sans";
    } else {
        m_drawFace = face;
        m_source = FontCoverage::SupportsLanguage(RichText::ResolveFontFamily(face), "zh-cn") ? CodePageGbk : CodePage1252;
    }
}

char32_t CharCodeMap::ToUnicode(int code) const {
    if (code < 32 || code > 255) return 0;
    switch (m_source) {
    case SymbolMap: return kSymbolMapBase + code;
    // The table starts at code 32, so code 65 reads entry 33; the range check above keeps the
    // index within 0 to 223.
    case SymbolSubstitute: return m_table[code - 32];
    default: break;
    }
    const std::string byte(1, static_cast<char>(code));
    return SingleChar(m_source == CodePageGbk ? TextCodec::GbkToUtf8(byte) : TextCodec::Cp1252ToUtf8(byte));
}

std::string CharCodeMap::ToUtf8(int code) const {
    std::string out;
    if (char32_t ch = ToUnicode(code)) RichText::AppendUtf8(out, ch);
    return out;
}

void CharCodeMap::MapSymbolString(const std::u16string& s, const std::string& face, std::string& utf8,
                                  std::string& drawFace) {
    const CharCodeMap map(face);
    const bool symbol = map.m_source == SymbolMap || map.m_source == SymbolSubstitute;
    drawFace = symbol ? map.m_drawFace : face;
    if (!symbol) {
        utf8 = TextCodec::Utf16ToUtf8(s);
        return;
    }
    utf8.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        const char32_t shown = c >= 32 && c <= 255 ? map.ToUnicode(c) : 0;
        // A code that maps to 0 keeps its own character instead of vanishing.
        if (shown)
            RichText::AppendUtf8(utf8, shown);
        else
            utf8 += TextCodec::Utf16ToUtf8(s.substr(i, 1));
    }
}
