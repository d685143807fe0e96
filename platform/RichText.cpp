/*
 * Stores text as paragraphs of formatted runs and answers questions and edits given as ranges of
 * positions. A range call first puts its ends in order and inside the document (ClampRange), turns
 * each into a paragraph and an offset (Locate), then walks the runs between them. Character
 * formatting splits runs at the range's ends, and Normalise() merges them again afterwards.
 * Counting, cutting and word search all step through text with DecodeUtf8, so they agree on
 * positions even where the bytes are not valid UTF-8.
 */
#include "platform/RichText.h"

#include <algorithm>

namespace RichText {

// ---- UTF-8 helpers -------------------------------------------------------------------------

uint32_t DecodeUtf8(const std::string& s, size_t& i) {
    // 'i' must be below s.size(), which the loops here check before each call.
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xE4 >> 4 is 14, so three bytes. A stray continuation byte
    // (0x80 to 0xBF) matches no case and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) { ++i; return 0xFFFD; }
    // Keeps the payload bits of the lead byte; each further byte adds six. E4 B8 AD goes 0x4,
    // 0x138, 0x4E2D.
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
        auto t = static_cast<unsigned char>(s[i + k]);
        // Steps over the lead byte alone, so a good character after a broken sequence is kept: E4
        // 41 gives U+FFFD and then 'A'.
        if ((t & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += n;
    return cp;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    // Surrogates and values past the Unicode range have no valid encoding, so U+FFFD is written
    // instead and the output stays decodable.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // 0x4E2D becomes E4 B8 AD: the top four bits go in the lead byte and six in each of the
        // other two.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

size_t CodePointCount(const std::string& s) {
    size_t n = 0;
    // Each undecodable byte counts as one position, as DecodeUtf8 advances by one over it.
    for (size_t i = 0; i < s.size();) { DecodeUtf8(s, i); ++n; }
    return n;
}

size_t ByteOffsetOf(const std::string& s, size_t index) {
    size_t i = 0;
    // In a text of 'a', a three-byte character and 'b', index 2 gives byte 4.
    for (size_t k = 0; k < index && i < s.size(); ++k) DecodeUtf8(s, i);
    return i;
}

// ---- formats -------------------------------------------------------------------------------

namespace {
// Effect bits that the attributes in 'mask' stand for. Subscript and superscript go together, so
// assigning one clears the other, and the colour attribute brings the automatic-colour flag with
// it.
uint32_t EffectBitsOf(uint32_t mask) {
    uint32_t bits = mask & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT);
    if (mask & CFM_SUBSCRIPT) bits |= CFE_SUBSCRIPT | CFE_SUPERSCRIPT;
    if (mask & CFM_COLOR) bits |= CFE_AUTOCOLOR;
    return bits;
}
}  // namespace

bool CharFormat::SameAs(const CharFormat& o, uint32_t mask) const {
    uint32_t bits = EffectBitsOf(mask);
    if ((dwEffects & bits) != (o.dwEffects & bits)) return false;
    // The flags were found equal above, so testing one side is enough; two automatic colours match
    // whatever values they store.
    if ((mask & CFM_COLOR) && !(dwEffects & CFE_AUTOCOLOR) && crTextColor != o.crTextColor) return false;
    if ((mask & CFM_SIZE) && yHeight != o.yHeight) return false;
    if ((mask & CFM_CHARSET) && bCharSet != o.bCharSet) return false;
    if ((mask & CFM_FACE) && szFaceName != o.szFaceName) return false;
    return true;
}

void CharFormat::Assign(const CharFormat& src, uint32_t mask) {
    uint32_t bits = EffectBitsOf(mask);
    // Covered bits are replaced, not added: a source without bold clears bold when the mask names
    // it. The caller's 'mask' decides, src.dwMask is not consulted, and this format's own dwMask
    // stays as it is.
    dwEffects = (dwEffects & ~bits) | (src.dwEffects & bits);
    if (mask & CFM_COLOR) crTextColor = src.crTextColor;
    if (mask & CFM_SIZE) yHeight = src.yHeight;
    if (mask & CFM_CHARSET) bCharSet = src.bCharSet;
    if (mask & CFM_FACE) szFaceName = src.szFaceName;
}

CharFormat CharFormat::Normalised() const {
    CharFormat f = *this;
    f.dwMask = CFM_ALL;
    // Unknown effect bits, the value behind an automatic colour and the top byte of a colour are
    // dropped, so that formats which mean the same also have the same fields.
    f.dwEffects &= EffectBitsOf(CFM_ALL);
    f.crTextColor = (f.dwEffects & CFE_AUTOCOLOR) ? 0 : (f.crTextColor & 0x00FFFFFF);
    return f;
}

bool ParaFormat::SameAs(const ParaFormat& o, uint32_t mask) const {
    // An attribute outside the mask passes without being compared, so an empty mask makes any two
    // formats equal.
    return (!(mask & PFM_NUMBERING) || wNumbering == o.wNumbering) &&
           (!(mask & PFM_STARTINDENT) || dxStartIndent == o.dxStartIndent) &&
           (!(mask & PFM_RIGHTINDENT) || dxRightIndent == o.dxRightIndent) &&
           (!(mask & PFM_OFFSET) || dxOffset == o.dxOffset) &&
           (!(mask & PFM_ALIGNMENT) || wAlignment == o.wAlignment);
}

void ParaFormat::Assign(const ParaFormat& src, uint32_t mask) {
    if (mask & PFM_NUMBERING) wNumbering = src.wNumbering;
    if (mask & PFM_STARTINDENT) dxStartIndent = src.dxStartIndent;
    if (mask & PFM_RIGHTINDENT) dxRightIndent = src.dxRightIndent;
    if (mask & PFM_OFFSET) dxOffset = src.dxOffset;
    if (mask & PFM_ALIGNMENT) wAlignment = src.wAlignment;
}

ParaFormat ParaFormat::Normalised() const {
    ParaFormat f = *this;
    f.dwMask = PFM_ALL;
    return f;
}

// Compares the attributes but not dwMask.
bool operator==(const TextRun& a, const TextRun& b) { return a.text == b.text && a.format.SameAs(b.format, CFM_ALL); }

bool operator==(const Paragraph& a, const Paragraph& b) {
    // The mark's format counts, so two paragraphs with the same text can still differ. Runs are
    // compared one by one, so both sides should be normalised: "ab" in one run is not equal to "a"
    // and "b" in two.
    return a.format.SameAs(b.format, PFM_ALL) && a.runs == b.runs && a.markFormat.SameAs(b.markFormat, CFM_ALL);
}

size_t Paragraph::Length() const {
    size_t n = 0;
    // Decodes the whole text on each call. Runs are counted separately, so a run must not end in
    // the middle of a character's bytes.
    for (const TextRun& r : runs) n += CodePointCount(r.text);
    return n;
}

std::string Paragraph::Text() const {
    std::string s;
    for (const TextRun& r : runs) s += r.text;
    return s;
}

// ---- document ------------------------------------------------------------------------------

Document::Document() { m_paras.emplace_back(); Normalise(); }

Document Document::FromPlainText(const std::string& utf8, const CharFormat& format) {
    Document doc;
    // The constructor has put in one empty paragraph, which would otherwise come before the text.
    doc.m_paras.clear();
    Paragraph para;
    // Lets empty lines, which get no run, still carry the format.
    para.markFormat = format;
    auto flush = [&](const std::string& text) {
        Paragraph p = para;
        if (!text.empty()) p.runs.push_back({format, text});
        doc.m_paras.push_back(std::move(p));
    };
    std::string line;
    // Going byte by byte is sound in UTF-8, since the bytes of longer characters are 0x80 or above
    // and cannot look like a line feed.
    for (char c : utf8) {
        if (c == '\r') continue;
        if (c == '\n') { flush(line); line.clear(); continue; }
        line.push_back(c);
    }
    // Runs without a condition: "a\n" gives "a" and an empty paragraph, and an empty text gives
    // one empty paragraph.
    flush(line);
    doc.Normalise();
    return doc;
}

size_t Document::Length() const {
    // One mark between each two paragraphs. With no paragraph at all the subtraction would wrap
    // around, so code that empties Paragraphs() has to call Normalise() before asking for a
    // length.
    size_t n = m_paras.size() - 1;
    for (const Paragraph& p : m_paras) n += p.Length();
    return n;
}

std::string Document::PlainText() const {
    std::string s;
    for (size_t i = 0; i < m_paras.size(); ++i) {
        if (i) s.push_back('\n');
        s += m_paras[i].Text();
    }
    return s;
}

// Restores what the other methods rely on, and is to be called after changing Paragraphs()
// directly.
void Document::Normalise() {
    if (m_paras.empty()) m_paras.emplace_back();
    for (Paragraph& p : m_paras) {
        p.format = p.format.Normalised();
        p.markFormat = p.markFormat.Normalised();
        std::vector<TextRun> runs;
        for (TextRun& r : p.runs) {
            // Empty runs go first so that the runs on either side of one can meet: bold "a", an
            // empty plain run and bold "b" end as one bold "ab".
            if (r.text.empty()) continue;
            // Must come before the comparison, or stray bits could keep equal-looking neighbours
            // apart.
            r.format = r.format.Normalised();
            if (!runs.empty() && runs.back().format.SameAs(r.format, CFM_ALL))
                runs.back().text += r.text;
            else
                runs.push_back(std::move(r));
        }
        p.runs = std::move(runs);
    }
}

void Document::Locate(size_t pos, size_t* para, size_t* offset) const {
    for (size_t i = 0; i < m_paras.size(); ++i) {
        size_t len = m_paras[i].Length();
        // A position equal to the length stays at this paragraph's end, before its mark. With "ab"
        // and "c", 2 gives paragraph 0 offset 2, 3 gives paragraph 1 offset 0, and anything past 4
        // is held at the end of "c".
        if (pos <= len || i + 1 == m_paras.size()) {
            *para = i;
            *offset = std::min(pos, len);
            return;
        }
        // The extra one steps over the paragraph mark.
        pos -= len + 1;
    }
}

void Document::ClampRange(long start, long end, size_t* s, size_t* e) const {
    size_t len = Length();
    // Brings both ends into the document and in order. For length 4, (2, -1) becomes 2 to 4 and
    // (3, 1) becomes 1 to 3.
    size_t a = start < 0 ? 0 : std::min(static_cast<size_t>(start), len);
    size_t b = end < 0 ? len : std::min(static_cast<size_t>(end), len);
    if (start < 0 && end < 0) a = len;  // (-1, -1): the caret at the end
    if (b < a) std::swap(a, b);
    *s = a;
    *e = b;
}

size_t Document::SplitAt(Paragraph& para, size_t offset) {
    size_t at = 0;
    for (size_t i = 0; i < para.runs.size(); ++i) {
        size_t n = CodePointCount(para.runs[i].text);
        // An offset on an existing boundary needs no cut, so no empty run is made.
        if (offset == at) return i;
        if (offset < at + n) {
            // Cuts at a whole character: offset 1 in a single run "abcd" leaves "a" and "bcd" and
            // returns 1.
            size_t cut = ByteOffsetOf(para.runs[i].text, offset - at);
            TextRun tail{para.runs[i].format, para.runs[i].text.substr(cut)};
            para.runs[i].text.resize(cut);
            // Inserting may move the vector's storage, so references to runs do not survive a
            // call.
            para.runs.insert(para.runs.begin() + static_cast<long>(i) + 1, std::move(tail));
            return i + 1;
        }
        at += n;
    }
    return para.runs.size();
}

CharFormat Document::GetCharFormat(long start, long end) const {
    size_t s, e;
    ClampRange(start, end, &s, &e);
    size_t p0, o0, p1, o1;
    Locate(s, &p0, &o0);
    Locate(e, &p1, &o1);
    if (s == e) {
        const Paragraph& p = m_paras[p0];
        // Stays the answer when the paragraph has no runs.
        CharFormat f = p.markFormat;
        size_t at = 0;
        for (const TextRun& r : p.runs) {
            size_t n = CodePointCount(r.text);
            // On a boundary between runs the left one wins: with bold "ab" then plain "c", a caret
            // at 2 reads bold.
            if (o0 > at && o0 <= at + n) { f = r.format; break; }  // the character before the caret
            if (o0 == 0) { f = r.format; break; }                  // at the start: the one after it
            at += n;
        }
        f.dwMask = CFM_ALL;
        return f;
    }
    bool first = true;
    CharFormat result;
    // Folds one more format into the result. The values stay those of the first format met, and a
    // mask bit survives while each later format agrees with it; once cleared it does not come
    // back, so bold, plain, bold reads as mixed.
    auto meet = [&](const CharFormat& f) {
        if (first) { result = f; result.dwMask = CFM_ALL; first = false; return; }
        uint32_t keep = 0;
        for (uint32_t bit : {uint32_t(CFM_BOLD), uint32_t(CFM_ITALIC), uint32_t(CFM_UNDERLINE), uint32_t(CFM_STRIKEOUT),
                             uint32_t(CFM_SUBSCRIPT), uint32_t(CFM_CHARSET), uint32_t(CFM_FACE), uint32_t(CFM_COLOR),
                             uint32_t(CFM_SIZE)})
            if (result.SameAs(f, bit)) keep |= bit;
        result.dwMask &= keep;
    };
    for (size_t pi = p0; pi <= p1; ++pi) {
        const Paragraph& p = m_paras[pi];
        size_t from = pi == p0 ? o0 : 0, to = pi == p1 ? o1 : p.Length();
        size_t at = 0;
        for (const TextRun& r : p.runs) {
            size_t n = CodePointCount(r.text);
            // True when the run shares at least one character with [from, to); runs that merely
            // touch an end are left out.
            if (at < to && at + n > from) meet(r.format);
            at += n;
        }
        if (pi < p1 && p.runs.empty()) meet(p.markFormat);  // an empty paragraph inside the range
    }
    // No format was met, as when the range covers just the mark between two paragraphs with text;
    // that mark's format is the answer.
    if (first) { result = m_paras[p0].markFormat; result.dwMask = CFM_ALL; }
    return result;
}

void Document::SetCharFormat(long start, long end, const CharFormat& format) {
    size_t s, e;
    ClampRange(start, end, &s, &e);
    size_t p0, o0, p1, o1;
    Locate(s, &p0, &o0);
    Locate(e, &p1, &o1);
    uint32_t mask = format.dwMask & CFM_ALL;
    if (s == e) {
        // With text in the paragraph, a caret changes no format.
        if (m_paras[p0].runs.empty()) m_paras[p0].markFormat.Assign(format, mask);
        Normalise();
        return;
    }
    for (size_t pi = p0; pi <= p1; ++pi) {
        Paragraph& p = m_paras[pi];
        size_t len = p.Length();
        size_t from = pi == p0 ? o0 : 0, to = pi == p1 ? o1 : len;
        if (from < to) {
            // The order matters: the cut at 'to' lies behind run a and leaves its index valid,
            // while the reverse order could shift b. For "abcd" and 1 to 3, the first cut gives a
            // = 1, the second "a", "bc", "d" and b = 2, so just "bc" is formatted.
            size_t a = SplitAt(p, from);
            size_t b = SplitAt(p, to);
            for (size_t k = a; k < b; ++k) p.runs[k].format.Assign(format, mask);
        }
        // A mark is formatted when the range runs over it. The document's last mark has no
        // position of its own, so it follows when the range takes in text of the last paragraph up
        // to its end.
        bool markInside = pi < p1 || (pi + 1 == m_paras.size() && to == len && from < to);
        if (markInside) p.markFormat.Assign(format, mask);
    }
    // Merges pieces that the cuts left with equal formats.
    Normalise();
}

ParaFormat Document::GetParaFormat(long start, long end) const {
    size_t s, e;
    ClampRange(start, end, &s, &e);
    size_t p0, o0, p1, o1;
    Locate(s, &p0, &o0);
    Locate(e, &p1, &o1);
    // A range that ends right at a paragraph's start covers nothing of it, so that paragraph is
    // left out: with "ab" and "c", 0 to 3 reads the first one alone.
    if (e > s && o1 == 0 && p1 > p0) --p1;
    // Attributes that differ keep the first paragraph's value and lose their mask bit below.
    ParaFormat result = m_paras[p0].format;
    result.dwMask = PFM_ALL;
    for (size_t pi = p0 + 1; pi <= p1; ++pi)
        for (uint32_t bit : {uint32_t(PFM_STARTINDENT), uint32_t(PFM_RIGHTINDENT), uint32_t(PFM_OFFSET),
                             uint32_t(PFM_ALIGNMENT), uint32_t(PFM_NUMBERING)})
            if (!result.SameAs(m_paras[pi].format, bit)) result.dwMask &= ~bit;
    return result;
}

void Document::SetParaFormat(long start, long end, const ParaFormat& format) {
    size_t s, e;
    ClampRange(start, end, &s, &e);
    size_t p0, o0, p1, o1;
    Locate(s, &p0, &o0);
    Locate(e, &p1, &o1);
    // The same rule as in GetParaFormat, so a read and a write over one range concern the same
    // paragraphs.
    if (e > s && o1 == 0 && p1 > p0) --p1;
    // No Normalise() is needed: the runs are untouched and Assign leaves the stored dwMask alone.
    for (size_t pi = p0; pi <= p1; ++pi) m_paras[pi].format.Assign(format, format.dwMask & PFM_ALL);
}

void Document::WordAt(long pos, long* start, long* end) const {
    size_t s, e;
    ClampRange(pos, pos, &s, &e);
    size_t pi, off;
    Locate(s, &pi, &off);
    std::string text = m_paras[pi].Text();
    std::vector<uint32_t> cps;
    // Decoded into an array so that offsets in code points can index it directly.
    for (size_t i = 0; i < text.size();) cps.push_back(DecodeUtf8(text, i));
    auto isWord = [](uint32_t c) {
        // The underscore counts as part of a word too. Since everything above 127 does, an
        // unbroken stretch of Chinese text is one word, its full-width punctuation included.
        return c > 127 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    // Position of the paragraph's first character, which turns offsets back into document
    // positions.
    size_t base = s - off;
    if (off >= cps.size()) { *start = *end = static_cast<long>(s); return; }
    if (!isWord(cps[off])) { *start = static_cast<long>(s); *end = static_cast<long>(s + 1); return; }
    // Grows both ways from the character at pos, with b one past the last: in "ab cd", offset 4
    // gives 3 to 5. The search stays inside the paragraph.
    size_t a = off, b = off;
    while (a > 0 && isWord(cps[a - 1])) --a;
    while (b < cps.size() && isWord(cps[b])) ++b;
    *start = static_cast<long>(base + a);
    *end = static_cast<long>(base + b);
}

}  // namespace RichText
