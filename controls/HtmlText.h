#pragma once
// The small HTML subset of the HTML list: b/strong, i/em, u, sub, sup, font color, br and p, and
// the character references &lt; &gt; &amp; &quot; &#39; and &apos; in words. Everything else is text. The tokenizer and the layout work on a bounded view of the text and never
// read past it; the layout places words through a Measurer, so it runs without a window.
//
// Units are pixels, y grows downwards. Colours are colour references R | G << 8 | B << 16.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace HtmlText {

// Style bits of a font variant.
enum Style : int { StyleBold = 0x1, StyleItalic = 0x2, StyleUnderline = 0x4, StyleSuperscript = 0x8, StyleSubscript = 0x10 };

// Tag codes; a closing tag has TagClosing added.
enum TagCode : int {
    TagBold = 1, TagBreak = 2, TagFont = 3, TagItalic = 4, TagParagraph = 5, TagSubscript = 6, TagSuperscript = 7,
    TagUnderline = 8, TagClosing = 0x100
};

struct Token {
    enum Kind { End, Tag, Word } kind = End;
    int code = 0;           // tags: TagCode (with TagClosing for a closing tag)
    std::string_view text;  // a word, or the whole tag from '<' up to (not including) '>'
    size_t offset = 0;      // where the token starts in the text
};

// Reads words and tags one after another. White space skipped before a token sets the white-space
// state, which stays set until the reader clears it (the layout does after each word).
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : m_text(text) {}
    Token Next();
    bool WhiteSpace() const { return m_white; }
    void ClearWhiteSpace() { m_white = false; }

private:
    bool SkipWhite();  // true when anything was skipped
    std::string_view m_text;
    size_t m_pos = 0;
    bool m_white = false;
};

// "#RRGGBB", optionally quoted: six hexadecimal digits (any other character, or a missing one,
// counts as 0).
uint32_t ParseColor(std::string_view text);

// Widths of words in a font variant and the line height of the base font.
class Measurer {
public:
    virtual ~Measurer() = default;
    virtual int TextWidth(std::string_view text, int style) = 0;
    virtual int LineHeight() = 0;
};

// One placed word (or the underlined blank drawn before an underlined word).
struct Run {
    std::string text;
    int x = 0, y = 0;  // top-left, relative to the layout's origin
    int width = 0;
    int style = 0;
    uint32_t color = 0;
};

struct Layout {
    std::vector<Run> runs;
    int maxWidth = 0;    // widest line
    int lastLineY = 0;   // top of the last line
    int lineHeight = 0;
    int Height() const { return lastLineY + lineHeight; }
};

struct LayoutOptions {
    int width = 0;            // width limit; a negative width counts as 0
    bool wordBreak = true;    // words that pass the limit start a new line; otherwise the limit grows
    bool singleLine = false;  // br and p are ignored
    uint32_t color = 0;       // the colour outside any font tag
};

// The text with < > & " ' written as character references, so that it shows as it stands inside
// HTML text.
std::string Escape(std::string_view text);
// The word with the character references above turned back into their characters; other '&' stay.
std::string DecodeReferences(std::string_view word);

// Lay out HTML text. Words wider than the limit widen the layout instead of being broken.
Layout LayOutHtml(std::string_view text, Measurer& measurer, const LayoutOptions& options);

// Lay out plain text, wrapped at word boundaries (line feeds break lines).
Layout LayOutPlain(std::string_view text, Measurer& measurer, const LayoutOptions& options);

// A path shortened with "..." in its middle so that it fits the width: directories go first, then
// the file name is cut. The path itself when it fits.
std::string CompactPath(std::string_view path, int width, Measurer& measurer);

}  // namespace HtmlText
