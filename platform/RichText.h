#pragma once
// Rich-text document model: paragraphs of runs, each run one stretch of text in one character format.
//
// Text is UTF-8. Positions count code points; between two paragraphs the paragraph mark counts as
// one position, so a document of the paragraphs "ab" and "c" is 4 positions long (a b <mark> c).
// A line break inside a paragraph is the character '\v'; a tab is '\t'.
//
// Character and paragraph formats use the rich edit control's masks and effect bits, so the
// control's callers keep their numbers: a mask bit says which attribute a format carries, and on a
// read over a range it says whether the attribute is the same over the whole range.
// Font heights are in twips (1/20 point); colours are colour references 0x00BBGGRR.
#include <cstdint>
#include <string>
#include <vector>

namespace RichText {

// Character format mask bits.
enum : uint32_t {
    CFM_BOLD = 0x00000001,
    CFM_ITALIC = 0x00000002,
    CFM_UNDERLINE = 0x00000004,
    CFM_STRIKEOUT = 0x00000008,
    CFM_SUBSCRIPT = 0x00030000,  // subscript and superscript together (the offset type)
    CFM_SUPERSCRIPT = CFM_SUBSCRIPT,
    CFM_CHARSET = 0x08000000,
    CFM_FACE = 0x20000000,
    CFM_COLOR = 0x40000000,
    CFM_SIZE = 0x80000000,
    CFM_EFFECTS = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR,
    CFM_ALL = CFM_EFFECTS | CFM_SUBSCRIPT | CFM_CHARSET | CFM_FACE | CFM_SIZE,
};
// Character effect bits.
enum : uint32_t {
    CFE_BOLD = 0x00000001,
    CFE_ITALIC = 0x00000002,
    CFE_UNDERLINE = 0x00000004,
    CFE_STRIKEOUT = 0x00000008,
    CFE_SUBSCRIPT = 0x00010000,
    CFE_SUPERSCRIPT = 0x00020000,
    CFE_AUTOCOLOR = 0x40000000,  // the text has the window's text colour, not crTextColor
};
// Character sets of fonts (the ones the system meets; any byte value may be stored).
enum : uint8_t { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, GB2312_CHARSET = 134 };

// Paragraph format mask bits.
enum : uint32_t {
    PFM_STARTINDENT = 0x00000001,
    PFM_RIGHTINDENT = 0x00000002,
    PFM_OFFSET = 0x00000004,
    PFM_ALIGNMENT = 0x00000008,
    PFM_NUMBERING = 0x00000020,
    PFM_ALL = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_NUMBERING,
};
enum : uint16_t { PFA_LEFT = 1, PFA_RIGHT = 2, PFA_CENTER = 3, PFA_JUSTIFY = 4 };
enum : uint16_t { PFN_NONE = 0, PFN_BULLET = 1 };

// Twips per point, and the default character height (12 points).
constexpr int kTwipsPerPoint = 20;
constexpr int kDefaultHeight = 240;

struct CharFormat {
    uint32_t dwMask = 0;
    uint32_t dwEffects = CFE_AUTOCOLOR;
    int32_t yHeight = kDefaultHeight;  // twips
    uint32_t crTextColor = 0;          // 0x00BBGGRR, used when CFE_AUTOCOLOR is clear
    uint8_t bCharSet = DEFAULT_CHARSET;
    std::string szFaceName;            // UTF-8; empty: the document's default face

    // The attributes that 'mask' names are equal in both (effect bits only those the mask covers).
    bool SameAs(const CharFormat& other, uint32_t mask) const;
    // Copy the attributes that 'mask' names from 'src'.
    void Assign(const CharFormat& src, uint32_t mask);
    // A format of a run: every attribute defined, the colour value cleared when it is automatic.
    CharFormat Normalised() const;
};

struct ParaFormat {
    uint32_t dwMask = 0;
    uint16_t wNumbering = PFN_NONE;
    int32_t dxStartIndent = 0;   // twips: indent of the first line
    int32_t dxRightIndent = 0;   // twips
    int32_t dxOffset = 0;        // twips: indent of the other lines relative to the first
    uint16_t wAlignment = PFA_LEFT;

    bool SameAs(const ParaFormat& other, uint32_t mask) const;
    void Assign(const ParaFormat& src, uint32_t mask);
    ParaFormat Normalised() const;
};

struct TextRun {
    CharFormat format;  // normalised: dwMask is CFM_ALL
    std::string text;   // UTF-8, never empty inside a normalised paragraph
    friend bool operator==(const TextRun& a, const TextRun& b);
};

struct Paragraph {
    ParaFormat format;     // normalised: dwMask is PFM_ALL
    std::vector<TextRun> runs;
    CharFormat markFormat; // format of the paragraph mark: what an empty paragraph shows and types with
    size_t Length() const;  // code points of the text, the mark not counted
    std::string Text() const;
    friend bool operator==(const Paragraph& a, const Paragraph& b);
};

// A document always holds at least one paragraph.
class Document {
public:
    Document();
    // A document of plain text: line feeds separate paragraphs, carriage returns are dropped.
    static Document FromPlainText(const std::string& utf8, const CharFormat& format = {});

    std::vector<Paragraph>& Paragraphs() { return m_paras; }
    const std::vector<Paragraph>& Paragraphs() const { return m_paras; }

    // Total length in positions (see the top of this file).
    size_t Length() const;
    // Plain text, paragraphs separated by '\n'.
    std::string PlainText() const;
    bool IsEmpty() const { return m_paras.size() == 1 && m_paras[0].runs.empty(); }

    // Drop empty runs, merge neighbours of equal format, normalise every format; keep one paragraph.
    void Normalise();

    // Formats over the range [start, end) (end -1 or past the end: the end of the document). The
    // mask bits of the result say which attributes are uniform over the range. An empty range
    // reads the format at the caret: the character before it in its paragraph, else the one after
    // it, else the paragraph mark.
    CharFormat GetCharFormat(long start, long end) const;
    ParaFormat GetParaFormat(long start, long end) const;
    // Apply the attributes named by format.dwMask to the characters of [start, end). An empty range
    // inside an empty paragraph sets that paragraph's mark format; otherwise it changes nothing.
    void SetCharFormat(long start, long end, const CharFormat& format);
    // Apply to every paragraph that the range touches (a caret touches its own paragraph).
    void SetParaFormat(long start, long end, const ParaFormat& format);
    // The range of the word around pos: letters and digits (and any code point above 127), else
    // the one character at pos; an empty range at a paragraph end.
    void WordAt(long pos, long* start, long* end) const;

    friend bool operator==(const Document& a, const Document& b) { return a.m_paras == b.m_paras; }

private:
    // Split runs so that a run boundary falls at paragraph offset 'offset'; returns the run index
    // that starts there (runs.size() when at the end).
    static size_t SplitAt(Paragraph& para, size_t offset);
    // Paragraph index and offset of a position, clamped into the document.
    void Locate(size_t pos, size_t* para, size_t* offset) const;
    void ClampRange(long start, long end, size_t* s, size_t* e) const;

    std::vector<Paragraph> m_paras;
};

// UTF-8 helpers shared by the rich-text code.
size_t CodePointCount(const std::string& utf8);
// Byte offset of code point 'index' (the size when past the end).
size_t ByteOffsetOf(const std::string& utf8, size_t index);
void AppendUtf8(std::string& out, uint32_t codePoint);
// Decode one code point at 'i' (advanced); invalid bytes give U+FFFD and advance by one.
uint32_t DecodeUtf8(const std::string& utf8, size_t& i);

}  // namespace RichText
