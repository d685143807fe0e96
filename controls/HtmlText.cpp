/*
 * Turns marked-up or plain text into positioned runs and holds the string helpers around that.
 * LayOutHtml pulls tokens from a Tokenizer one at a time: words have their references decoded and
 * go to a Placer, while tags change the style bits, the ColorStack or the line. LayOutPlain splits
 * the text itself but feeds the same Placer, so both wrap alike. The white-space flag lives in the
 * Tokenizer and must be read for a word before it is cleared.
 */
#include "controls/HtmlText.h"

#include <algorithm>
#include <array>

namespace HtmlText {
namespace {

struct TagInfo {
    std::string_view name;
    int code;
    bool attributes;  // runs to the next '<' or '>' when opening
    bool block;       // clears the white-space state and swallows the white space after it
};

// Compared from the last row to the first, each over the name's own length.
constexpr std::array<TagInfo, 10> kTags{{
    {"b", TagBold, false, false},
    {"br", TagBreak, false, true},
    {"em", TagItalic, false, false},
    {"font", TagFont, true, false},
    {"i", TagItalic, false, false},
    {"p", TagParagraph, false, true},
    {"strong", TagBold, false, false},
    {"sub", TagSubscript, false, false},
    {"sup", TagSuperscript, false, false},
    {"u", TagUnderline, false, false},
}};

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != Lower(prefix[i])) return false;
    return true;
}

// A prefix match: the row's name only has to begin the word, so "br/" finds br. "b" also begins
// "br", which is why the search runs backwards and reaches br first. Null when no row fits, as
// with an empty word.
const TagInfo* FindTag(std::string_view word) {
    for (auto it = kTags.rbegin(); it != kTags.rend(); ++it)
        if (StartsWithNoCase(word, it->name)) return &*it;
    return nullptr;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Places words one after another: the rules shared by the HTML and the plain layouts.
class Placer {
public:
    Placer(Measurer& measurer, const LayoutOptions& options)
        : m_measurer(measurer), m_wordBreak(options.wordBreak), m_limit(std::max(0, options.width)) {
        m_layout.lineHeight = measurer.LineHeight();
    }

    // Say the limit is 100, m_x 80, the blank 5 and the word 30: 85 + 30 = 115 passes the limit,
    // so with word break the word goes to x 0 of the next line and m_x ends at 30. Without it the
    // limit becomes 115 and the word stands at 85.
    void Word(std::string_view word, bool whiteBefore, int style, uint32_t color) {
        if (style != m_blankStyle) {
            m_blank = m_measurer.TextWidth(" ", style);
            m_blankStyle = style;
        }
        int width = m_measurer.TextWidth(word, style);
        // Comes before the wrap test and lasts for the rest of the layout, so a word standing at
        // m_x 0 always fits.
        if (width > m_limit) m_limit = width;
        if (whiteBefore) m_x += m_blank;
        if (m_x + width > m_limit) {
            if (m_wordBreak) {
                NewLine(m_layout.lineHeight);
            } else {
                m_limit = m_x + width;
            }
        }
        // After a wrap m_x is 0, less than a blank of any positive width, so the swallowed blank
        // gets no underlined run. Otherwise the run starts where the blank was added.
        if (whiteBefore && (style & StyleUnderline) && m_x >= m_blank)
            m_layout.runs.push_back({" ", m_x - m_blank, m_y, m_blank, style, color});
        m_layout.runs.push_back({std::string(word), m_x, m_y, width, style, color});
        m_x += width;
        m_layout.maxWidth = std::max(m_layout.maxWidth, m_x);
    }
    void NewLine(int advance) {
        m_y += advance;
        m_x = 0;
    }
    Layout Finish() {
        m_layout.lastLineY = m_y;
        return std::move(m_layout);
    }

private:
    Measurer& m_measurer;
    bool m_wordBreak;
    int m_limit;
    int m_x = 0, m_y = 0;
    // -1 matches no style, so the first word measures the blank.
    int m_blank = 0, m_blankStyle = -1;
    Layout m_layout;
};

// The colour stack of one layout: eight saved colours at most.
class ColorStack {
public:
    explicit ColorStack(uint32_t color) : m_color(color), m_bottom(color) {}
    uint32_t Color() const { return m_color; }
    void Push(uint32_t color) {
        if (m_saved.size() < 8) m_saved.push_back(m_color);
        m_color = color;
    }
    void Pop() {
        if (m_saved.empty()) {
            m_color = m_bottom;
            return;
        }
        m_color = m_saved.back();
        m_saved.pop_back();
    }

private:
    uint32_t m_color;
    uint32_t m_bottom;
    std::vector<uint32_t> m_saved;
};

}  // namespace

bool Tokenizer::SkipWhite() {
    size_t start = m_pos;
    while (m_pos < m_text.size() && IsWhite(m_text[m_pos])) ++m_pos;
    return m_pos != start;
}

Token Tokenizer::Next() {
    if (SkipWhite()) m_white = true;
    const size_t n = m_text.size();
    if (m_pos >= n) return {};
    const size_t start = m_pos;
    if (m_text[start] == '<') {
        size_t p = start + 1;
        bool closing = false;
        if (p < n && m_text[p] == '/') {
            closing = true;
            ++p;
        }
        size_t wordStart = p;
        while (p < n && !IsWhite(m_text[p]) && m_text[p] != '<' && m_text[p] != '>') ++p;
        if (const TagInfo* tag = FindTag(m_text.substr(wordStart, p - wordStart))) {
            bool isTag = false;
            // An opening tag with attributes may end at '<' or at the end of the text. The others,
            // and the closing form, need '>' directly after the word; "<b" followed by a blank
            // stays text.
            if (tag->attributes && !closing) {
                while (p < n && m_text[p] != '<' && m_text[p] != '>') ++p;
                isTag = true;
            } else {
                isTag = p < n && m_text[p] == '>';
            }
            if (isTag) {
                Token token{Token::Tag, tag->code + (closing ? TagClosing : 0), m_text.substr(start, p - start), start};
                m_pos = p;
                if (m_pos < n && m_text[m_pos] == '>') ++m_pos;
                // br and p drop the white space on both sides, so the next word starts without a
                // blank. SkipWhite's result is ignored here to keep the flag false.
                if (tag->block) {
                    m_white = false;
                    SkipWhite();
                } else if (m_white) {
                    SkipWhite();
                }
                return token;
            }
        }
    }
    // Starting one past m_pos takes in a '<' that failed as a tag; otherwise the word would be
    // empty and the reader would never advance.
    size_t p = start + 1;
    while (p < n && !IsWhite(m_text[p]) && m_text[p] != '<') ++p;
    m_pos = p;
    return {Token::Word, 0, m_text.substr(start, p - start), start};
}

// '#FF8000' gives r 255, g 128, b 0 and thus 0x0080FF; #F gives r 240, as the missing digits count
// as 0. Characters after the sixth digit, such as the closing quote, are not read.
uint32_t ParseColor(std::string_view text) {
    size_t p = 0;
    if (p < text.size() && (text[p] == '\'' || text[p] == '"')) ++p;
    if (p < text.size() && text[p] == '#') ++p;
    int digits[6] = {};
    for (int i = 0; i < 6 && p + i < text.size(); ++i) digits[i] = HexDigit(text[p + i]);
    uint32_t r = digits[0] * 16 + digits[1], g = digits[2] * 16 + digits[3], b = digits[4] * 16 + digits[5];
    return r | g << 8 | b << 16;
}

namespace {

struct Reference {
    std::string_view name;  // with '&' and ';'
    char character;
};
constexpr std::array<Reference, 6> kReferences{{
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&apos;", '\''},
}};

}  // namespace

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// A replaced character is not looked at again: "&amp;lt;" becomes "&lt;", not '<'. Names must
// match exactly, including case and ';'.
std::string DecodeReferences(std::string_view word) {
    std::string out;
    out.reserve(word.size());
    for (size_t p = 0; p < word.size();) {
        bool replaced = false;
        if (word[p] == '&') {
            for (const Reference& r : kReferences) {
                if (word.substr(p, r.name.size()) == r.name) {
                    out += r.character;
                    p += r.name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += word[p++];
    }
    return out;
}

Layout LayOutHtml(std::string_view text, Measurer& measurer, const LayoutOptions& options) {
    Placer placer(measurer, options);
    ColorStack colors(options.color);
    const int lineHeight = measurer.LineHeight();
    int style = 0;
    Tokenizer tokens(text);
    for (Token t = tokens.Next(); t.kind != Token::End; t = tokens.Next()) {
        if (t.kind == Token::Word) {
            // References are decoded only after the tokenizer has looked for tags, so "&lt;b&gt;"
            // shows as text and does not turn bold.
            placer.Word(DecodeReferences(t.text), tokens.WhiteSpace(), style, colors.Color());
            // Inline tags leave the flag alone, so in "a <b>b</b>" the blank before the tag still
            // precedes the word b.
            tokens.ClearWhiteSpace();
            continue;
        }
        const bool closing = (t.code & TagClosing) != 0;
        switch (t.code & ~TagClosing) {
        // Styles are bits, not counters: one closing tag ends the style however many opening tags
        // came before.
        case TagBold: style = closing ? style & ~StyleBold : style | StyleBold; break;
        case TagItalic: style = closing ? style & ~StyleItalic : style | StyleItalic; break;
        case TagUnderline: style = closing ? style & ~StyleUnderline : style | StyleUnderline; break;
        case TagSuperscript: style = closing ? style & ~StyleSuperscript : style | StyleSuperscript; break;
        case TagSubscript: style = closing ? style & ~StyleSubscript : style | StyleSubscript; break;
        case TagBreak:
            if (!closing && !options.singleLine) placer.NewLine(lineHeight);
            break;
        case TagParagraph:
            // Whole pixels: a line height of 15 gives 15 * 3 / 2 = 22. A p at offset 0 adds
            // nothing, so the text does not begin with a gap.
            if (!closing && !options.singleLine) placer.NewLine(t.offset != 0 ? lineHeight * 3 / 2 : 0);
            break;
        case TagFont:
            // Only "<font color=...": exactly one blank between the tag name and "color=".
            if (closing)
                colors.Pop();
            else if (t.text.size() >= 12 && StartsWithNoCase(t.text.substr(6), "color="))
                colors.Push(ParseColor(t.text.substr(12)));
            break;
        }
    }
    return placer.Finish();
}

Layout LayOutPlain(std::string_view text, Measurer& measurer, const LayoutOptions& options) {
    Placer placer(measurer, options);
    bool white = false;
    size_t p = 0;
    while (p < text.size()) {
        char c = text[p];
        // Tested before IsWhite, which would also take '\n' and lose the line break. Clearing
        // 'white' below also drops the '\r' of a "\r\n" pair.
        if (c == '\n') {
            if (!options.singleLine) {
                placer.NewLine(measurer.LineHeight());
                white = false;
            }
            ++p;
            continue;
        }
        if (IsWhite(c)) {
            white = true;
            ++p;
            continue;
        }
        size_t start = p;
        while (p < text.size() && !IsWhite(text[p])) ++p;
        placer.Word(text.substr(start, p - start), white, 0, options.color);
        white = false;
    }
    return placer.Finish();
}

namespace {

// Start of the UTF-8 character before 'pos'.
size_t PreviousChar(std::string_view text, size_t pos) {
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
    return pos;
}

}  // namespace

// Both loops shorten by one character at a time and return the first candidate that fits. For
// "/usr/share/a.txt" the tries run from "/usr/shar.../a.txt" down to ".../a.txt", then go on with
// ".../a.tx...". PreviousChar keeps the cuts between UTF-8 characters.
std::string CompactPath(std::string_view path, int width, Measurer& measurer) {
    auto fits = [&](const std::string& s) { return measurer.TextWidth(s, 0) <= width; };
    std::string whole(path);
    if (fits(whole)) return whole;
    size_t slash = path.find_last_of("\\/");
    std::string_view head = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash);
    // Directories go first, from the end of the head.
    for (size_t keep = head.size(); keep > 0;) {
        keep = PreviousChar(head, keep);
        std::string candidate = std::string(head.substr(0, keep)) + "..." + std::string(file);
        if (fits(candidate)) return candidate;
    }
    // Then the file name is cut.
    for (size_t keep = file.size(); keep > 0;) {
        keep = PreviousChar(file, keep);
        std::string candidate = (head.empty() ? "" : "...") + std::string(file.substr(0, keep)) + "...";
        if (fits(candidate)) return candidate;
    }
    // Reached when no candidate fits; returned without being measured.
    return "...";
}

}  // namespace HtmlText
