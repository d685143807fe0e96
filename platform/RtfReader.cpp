/*
 * Parses RTF bytes into the rich-text document model, with the code page conversions that this
 * needs. Reader walks the input once, keeping a stack of character states that braces push and
 * pop, while paragraph settings live outside that stack. Text bytes gather in a pending buffer and
 * are decoded together, so the buffer has to be flushed before the font, the destination or the
 * output position changes. Decoded text goes to the font entry being read or to the runs of the
 * current paragraph, depending on the destination. Font and colour numbers are looked up in their
 * tables when text is added to a run.
 */
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/Rtf.h"
#include "platform/TextCodec.h"

namespace RichText {

// ---- code pages ----------------------------------------------------------------------------

int CodePageOfCharset(int charset, int documentCodePage) {
    switch (charset) {
    case ANSI_CHARSET: return 1252;
    case DEFAULT_CHARSET: return documentCodePage;
    case SYMBOL_CHARSET: return 28591;  // symbol fonts: the bytes are the glyph codes; read as Latin-1
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case GB2312_CHARSET: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    // An unlisted character set is read like DEFAULT_CHARSET.
    default: return documentCodePage;
    }
}

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

// Windows-1252 0x80..0x9F; the five holes map to the C1 control of the same value.
const uint16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Converts through iconv and cannot fail: what does not convert becomes U+FFFD, one for each byte
// skipped.
std::string IconvToUtf8(const char* from, std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-8", from);
    // Without a converter ASCII still comes through, so 'A' followed by 0xC4 gives 'A' and one
    // U+FFFD.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::string out;
        for (unsigned char c : bytes) {
            if (c < 0x80) out.push_back(static_cast<char>(c));
            else out += kReplacement;
        }
        return out;
    }
    std::string out;
    char buf[512];
    // Converters of composing code pages (1255, 1258) hold a base letter back until they see whether
    // a combining mark follows: it is let out before a bad byte and at the end.
    auto letOut = [&] {
        char* dst = buf;
        size_t room = sizeof buf;
        // A null input asks iconv to write out what it holds and return to its initial state.
        iconv(cd, nullptr, nullptr, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
    };
    // iconv's signature wants a non-const pointer, though it does not write to the input.
    char* src = const_cast<char*>(bytes.data());
    size_t left = bytes.size();
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        // E2BIG only means that buf is full: src and left have already moved on, and the loop
        // continues with an empty buffer. Any other error is an invalid byte or a sequence cut off
        // at the end.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            letOut();
            out += kReplacement;
            // Stepping over one byte guarantees progress and lets decoding resume at the very next
            // byte.
            ++src;
            --left;
        }
    }
    letOut();
    iconv_close(cd);
    return out;
}

}  // namespace

// GBK goes to the text codec, the two Latin pages and UTF-8 are decoded here, and the rest is left
// to iconv under its own name for the page.
std::string CodePageToUtf8(int codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    switch (codePage) {
    case 936: return TextCodec::GbkToUtf8(bytes);
    case 1252: {
        std::string out;
        // Only 0x80 to 0x9F differ from Latin-1: 0x80 becomes U+20AC through the table, while 0xE9
        // is U+00E9 as it stands.
        for (unsigned char c : bytes) AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
        return out;
    }
    case 28591: {
        std::string out;
        for (unsigned char c : bytes) AppendUtf8(out, c);
        return out;
    }
    case 65001: {
        std::string in(bytes), out;
        for (size_t i = 0; i < in.size();) AppendUtf8(out, DecodeUtf8(in, i));
        return out;
    }
    case 10000: return IconvToUtf8("MACINTOSH", bytes);
    case 1361: return IconvToUtf8("JOHAB", bytes);
    default: {
        // Large enough for "CP", any int and the terminator.
        char name[16];
        std::snprintf(name, sizeof name, "CP%d", codePage);
        return IconvToUtf8(name, bytes);
    }
    }
}

bool LooksLikeRtf(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    // i is at most the size, so substr cannot throw; on short input it returns less than five
    // characters and the comparison fails.
    return text.substr(i, 5) == "{\\rtf";
}

namespace {

// Where text goes in the current group. Skip drops everything; Pn drops text too but still watches
// for the word that marks a bullet.
enum class Dest { Text, Skip, FontTable, ColorTable, Pn };

struct FontEntry {
    std::string name;
    int charset = DEFAULT_CHARSET;
    int codePage = 0;  // from \cpg; 0: by the character set
};

// Character state of a group; the font and colour are table indices resolved when text is emitted.
struct GroupState {
    Dest dest = Dest::Text;
    int font = -1;  // -1: the default font (\deff)
    // Half-points: 24 is 12 points, which CurrentFormat turns into 240 twips.
    int halfPoints = 24;
    uint32_t effects = 0;
    int colour = 0;
    int uc = 1;
    bool fontEntryGroup = false;  // a {\fN ...} group inside the font table
};

// Paragraph settings in twips. They are not part of GroupState, so a closing brace does not undo
// them; \pard does. This is also how a bullet found inside a \pn group reaches the paragraph
// around it.
struct ParaState {
    uint16_t align = PFA_LEFT;
    uint16_t numbering = PFN_NONE;
    int li = 0, ri = 0, fi = 0;
};

// Stays automatic until a component is given, so an empty entry, a lone ';', means the automatic
// colour.
struct Colour {
    bool automatic = true;
    uint32_t ref = 0;
};

// The destinations whose text is not part of the document.
bool IsSkippedDestination(std::string_view w) {
    // pntext and listtext carry the bullet or number as ordinary text; keeping it would show the
    // sign twice, since a bulleted paragraph draws its own.
    static const char* const kWords[] = {
        "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor", "fldinst",
        "pntext", "listtext", "xe", "tc", "txe", "rxe", "bkmkstart", "bkmkend", "shp", "shpinst",
        "nonshppict", "themedata", "colorschememapping", "latentstyles", "datastore", "listtable",
        "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "revtbl", "pgdsctbl", "filetbl",
        "userprops", "docvar", "template", "objdata", "result", "macpict", "wmetafile", "mmathPr",
        "pnseclvl", "title", "subject", "author", "operator", "keywords", "comment", "doccomm",
        "company", "manager", "category", "hlinkbase", "buptim", "creatim", "revtim", "printim"};
    for (const char* k : kWords)
        if (w == k) return true;
    return false;
}

// Reads one input once: Run moves the document out at the end. The input is only viewed, so it
// must outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view in) : m_in(in) {}

    RtfReadResult Run() {
        RtfReadResult result;
        if (!LooksLikeRtf(m_in)) {
            result.error = "the text is not RTF (it does not begin with {\\rtf)";
            return result;
        }
        // Skips the leading white space that LooksLikeRtf allows; the check above guarantees that
        // a brace is found.
        m_pos = m_in.find('{');
        bool closed = false;
        while (m_pos < m_in.size() && !closed) {
            char c = m_in[m_pos++];
            if (c == '{') {
                // Pending bytes belong to the font in force before the brace, so they are decoded
                // while that state is still current.
                Flush();
                m_skipCount = 0;
                if (static_cast<int>(m_stack.size()) >= kMaxGroupDepth) {
                    result.error = "the RTF groups are nested deeper than " + std::to_string(kMaxGroupDepth) + " levels";
                    return result;
                }
                // The inner group starts as a copy of the outer state, and the saved one comes
                // back at its closing brace.
                m_stack.push_back(m_state);
                // Only the group that holds \fN itself may commit the font on closing, not a group
                // nested inside it.
                m_state.fontEntryGroup = false;
                m_ignorable = false;
            } else if (c == '}') {
                Flush();
                m_skipCount = 0;
                if (m_stack.empty()) break;  // a stray brace before any group: stop
                PopGroup();
                // Reading stops when the outermost group closes; anything after it is ignored.
                if (m_stack.empty()) closed = true;
            } else if (c == '\\') {
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                continue;
            } else {
                TextByte(static_cast<unsigned char>(c));
            }
        }
        Flush();
        result.truncated = !closed;
        // Ends the last paragraph, which need not have a \par of its own.
        EndParagraph();
        // A trailing paragraph mark ends the last paragraph: no empty paragraph follows it.
        auto& paras = m_doc.Paragraphs();
        // "a\par" gives "a" and an empty paragraph, and the empty one goes. "a\par\par" keeps one
        // empty paragraph after "a". The size test leaves an empty document its single paragraph.
        if (paras.size() > 1 && paras.back().runs.empty()) paras.pop_back();
        m_doc.Normalise();
        result.ok = true;
        result.document = std::move(m_doc);
        return result;
    }

private:
    // ---- groups and destinations ----
    void PopGroup() {
        // Must come before the state is restored, while the destination is still the font table.
        if (m_state.dest == Dest::FontTable && m_state.fontEntryGroup) CommitFont();
        Dest inner = m_state.dest;
        m_state = m_stack.back();
        m_stack.pop_back();
        // Covers a table without a group per font whose last entry has no ';'. If that entry was
        // committed already, m_entryIndex is -1 and nothing is stored.
        if (inner == Dest::FontTable && m_state.dest != Dest::FontTable) CommitFont();
        // A last colour without ';' still counts, but only if a component was read; otherwise each
        // table would gain an extra automatic entry at its end.
        if (inner == Dest::ColorTable && m_state.dest != Dest::ColorTable && m_colourHasValue) CommitColour();
    }

    // ---- text ----
    void TextByte(unsigned char c) {
        if (m_state.dest == Dest::Skip || m_state.dest == Dest::Pn) return;
        if (m_skipCount > 0) {
            --m_skipCount;
            if (c >= 0x80) m_pos += Utf8Extra(c);  // a raw UTF-8 character counts as one
            return;
        }
        if (m_state.dest == Dest::ColorTable) {
            if (c == ';') CommitColour();
            return;
        }
        if (m_state.dest == Dest::FontTable) {
            if (c == ';') { CommitFont(); return; }
            if (c < 0x20) return;
            m_pending.push_back(static_cast<char>(c));
            return;
        }
        if (c == '\t') { EmitCodePoint('\t'); return; }
        if (c < 0x20 || c == 0x7F) return;
        // Well-formed UTF-8 bypasses the font's code page and is added as a character; any other
        // high byte waits in m_pending.
        if (c >= 0x80) {
            size_t extra = Utf8Extra(c);
            if (extra > 0) {
                // m_pos is already past the lead byte, hence the -1.
                std::string seq(m_in.substr(m_pos - 1, extra + 1));
                size_t i = 0;
                uint32_t cp = DecodeUtf8(seq, i);
                Flush();
                EmitCodePoint(cp);
                m_pos += extra;
                return;
            }
        }
        // Bytes are collected rather than decoded singly so that both halves of a double-byte
        // character reach the converter together, whether written raw or as \'hh.
        m_pending.push_back(static_cast<char>(c));
    }

    // Number of continuation bytes when a well-formed UTF-8 sequence starts at m_pos - 1, else 0.
    size_t Utf8Extra(unsigned char c) const {
        // The lead byte's top bits give the length: 0xE4 >> 4 is 14, so two more bytes are
        // expected.
        size_t n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        if (n == 0 || m_pos + n > m_in.size()) return 0;
        std::string seq(m_in.substr(m_pos - 1, n + 1));
        size_t i = 0;
        uint32_t cp = DecodeUtf8(seq, i);
        if (i != n + 1 || cp == 0xFFFD) return 0;
        // Reject overlong forms and surrogates, which a GBK pair may resemble.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return 0;
        return n;
    }

    // An explicit \cpg wins over the character set, and the document's page is the last resort.
    // Inside the font table the entry being read decides, because a face name is written in its
    // own font's code page.
    int CurrentCodePage() const {
        if (m_state.dest == Dest::FontTable) {
            if (m_entry.codePage) return m_entry.codePage;
            return CodePageOfCharset(m_entry.charset, m_docCodePage);
        }
        const FontEntry* f = CurrentFont();
        if (!f) return m_docCodePage;
        if (f->codePage) return f->codePage;
        return CodePageOfCharset(f->charset, m_docCodePage);
    }

    // The default font is looked up at each use, so \deff may come before the font table. Null
    // means that the number is not in the table.
    const FontEntry* CurrentFont() const {
        int idx = m_state.font < 0 ? m_deff : m_state.font;
        auto it = m_fonts.find(idx);
        return it == m_fonts.end() ? nullptr : &it->second;
    }

    // Call this before changing anything that CurrentCodePage or the destination depends on; bytes
    // flushed late would be decoded with the wrong page or land in the wrong place.
    void Flush() {
        if (m_pending.empty()) return;
        std::string text = CodePageToUtf8(CurrentCodePage(), m_pending);
        m_pending.clear();
        // A NUL byte (\'00) is no character of a text or a face name; the writer could not keep it.
        text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
        // A waiting high surrogate was read before these bytes, so its replacement has to be added
        // first.
        FlushSurrogate();
        if (m_state.dest == Dest::FontTable) {
            m_entry.name += text;
        } else if (m_state.dest == Dest::Text) {
            AppendText(text);
        }
    }

    // A high surrogate that was not followed by its low half becomes U+FFFD.
    void FlushSurrogate() {
        if (m_highSurrogate) {
            m_highSurrogate = 0;
            std::string s;
            AppendUtf8(s, 0xFFFD);
            Append(s);
        }
    }

    void EmitCodePoint(uint32_t cp) {
        if (m_state.dest != Dest::Text && m_state.dest != Dest::FontTable) return;
        // Puts earlier bytes ahead of this character. When nothing is pending it leaves a waiting
        // high surrogate alone, so the pair can still be joined below.
        Flush();
        if (cp >= 0xDC00 && cp <= 0xDFFF && m_highSurrogate) {
            cp = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (cp - 0xDC00);
            m_highSurrogate = 0;
        } else {
            FlushSurrogate();
            if (cp >= 0xD800 && cp <= 0xDBFF) { m_highSurrogate = cp; return; }
        }
        if (cp == 0) return;
        std::string s;
        AppendUtf8(s, cp);
        Append(s);
    }

    void Append(const std::string& s) {
        if (m_state.dest == Dest::FontTable) m_entry.name += s;
        else if (m_state.dest == Dest::Text) AppendText(s);
    }

    void AppendText(const std::string& s) {
        if (s.empty()) return;
        CharFormat f = CurrentFormat();
        // Text in an unchanged format extends the last run, so control words that change nothing
        // do not split runs.
        if (!m_para.runs.empty() && m_para.runs.back().format.SameAs(f, CFM_ALL))
            m_para.runs.back().text += s;
        else
            m_para.runs.push_back({f, s});
    }

    CharFormat CurrentFormat() const {
        CharFormat f;
        const FontEntry* font = CurrentFont();
        if (font) {
            f.szFaceName = font->name;
            f.bCharSet = static_cast<uint8_t>(font->charset);
        }
        // One half-point is ten twips.
        f.yHeight = m_state.halfPoints * 10;
        f.dwEffects = m_state.effects;
        // Colour 0 is the automatic colour whatever the table's first entry holds, and an index
        // beyond the table is treated the same way.
        if (m_state.colour > 0 && m_state.colour < static_cast<int>(m_colours.size()) &&
            !m_colours[static_cast<size_t>(m_state.colour)].automatic) {
            f.crTextColor = m_colours[static_cast<size_t>(m_state.colour)].ref;
        } else {
            f.dwEffects |= CFE_AUTOCOLOR;
        }
        return f.Normalised();
    }

    // Pending bytes must be flushed by the caller; a waiting surrogate is settled here so that it
    // stays in the paragraph it was read in. m_paraState is left as it is, so the next paragraph
    // inherits the settings.
    void EndParagraph() {
        FlushSurrogate();
        m_para.format.wAlignment = m_paraState.align;
        m_para.format.wNumbering = m_paraState.numbering;
        // \fi is relative to \li, while the model counts from the first line: \li720\fi-360 gives
        // a start indent of 360 and an offset of 360, which puts the other lines at 720.
        m_para.format.dxStartIndent = m_paraState.li + m_paraState.fi;
        m_para.format.dxOffset = -m_paraState.fi;
        m_para.format.dxRightIndent = m_paraState.ri;
        m_para.markFormat = CurrentFormat();
        auto& paras = m_doc.Paragraphs();
        // Clears what a new Document may already hold, so that the first paragraph read is also
        // the first in the document.
        if (!m_started) { paras.clear(); m_started = true; }
        paras.push_back(std::move(m_para));
        // A moved-from paragraph has no dependable contents, so a new one takes its place.
        m_para = Paragraph{};
    }

    // Flushes first because the end of the name may still be pending and needs this entry's code
    // page. An entry without a preceding \f has index -1 and is dropped; a repeated number
    // replaces the earlier font.
    void CommitFont() {
        Flush();
        if (m_entryIndex >= 0) {
            std::string name = m_entry.name;
            size_t a = name.find_first_not_of(' ');
            size_t b = name.find_last_not_of(' ');
            m_entry.name = a == std::string::npos ? std::string() : name.substr(a, b - a + 1);
            m_fonts[m_entryIndex] = m_entry;
        }
        m_entry = FontEntry{};
        m_entryIndex = -1;
    }

    // A colour's number is its position, so empty entries must be stored as well.
    void CommitColour() {
        m_colours.push_back(m_colour);
        m_colour = Colour{};
        m_colourHasValue = false;
    }

    // ---- control words ----
    void ControlWord() {
        if (m_pos >= m_in.size()) return;  // a backslash at the very end
        char c = m_in[m_pos];
        if (!IsLetter(c)) {
            ++m_pos;
            ControlSymbol(c);
            return;
        }
        size_t start = m_pos;
        while (m_pos < m_in.size() && IsLetter(m_in[m_pos])) ++m_pos;
        // The length cap affects only the word compared; m_pos has already passed all of its
        // letters.
        std::string_view word = m_in.substr(start, std::min<size_t>(m_pos - start, 40));
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A hyphen belongs to the number only when a digit follows; otherwise it is left in the
        // input as text.
        if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() && IsDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_in.size() && IsDigit(m_in[m_pos])) {
            hasParam = true;
            if (param < 1000000000) param = param * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        // One space after a control word is its delimiter and vanishes; a second one is text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
        int value = static_cast<int>(negative ? -param : param);

        // The \* mark applies only to the word right after it, so it is read and cleared together.
        bool ignorable = m_ignorable;
        m_ignorable = false;

        // Handled even in skipped groups, because the raw bytes may contain braces or backslashes
        // that would upset the group structure. The count is limited to what is left of the input.
        if (word == "bin") {  // binary data: never text, whatever the destination
            Flush();
            size_t n = hasParam && value > 0 ? static_cast<size_t>(value) : 0;
            m_pos += std::min(n, m_in.size() - m_pos);
            return;
        }
        if (m_state.dest == Dest::Skip) return;
        if (m_skipCount > 0 && word != "u") {  // a control word counts as one fallback character
            --m_skipCount;
            return;
        }
        Flush();

        // Tested before the \* rule, because bullets are written as {\*\pn ...} and would
        // otherwise be skipped.
        if (word == "pn" && (m_state.dest == Dest::Text || m_state.dest == Dest::Pn)) {
            m_state.dest = Dest::Pn;
            return;
        }
        if (ignorable || IsSkippedDestination(word)) {
            m_state.dest = Dest::Skip;
            return;
        }
        switch (m_state.dest) {
        case Dest::FontTable: FontTableWord(word, hasParam, value); return;
        case Dest::ColorTable: ColorTableWord(word, value); return;
        case Dest::Pn:
            if (word == "pnlvlblt") m_paraState.numbering = PFN_BULLET;
            return;
        default: break;
        }
        TextWord(word, hasParam, value);
    }

    void ControlSymbol(char c) {
        m_ignorable = false;
        if (m_state.dest == Dest::Skip) {
            if (c == '\'') SkipHex();
            return;
        }
        switch (c) {
        case '\'': {
            // The digits are read before the fallback test, so a skipped \'hh is consumed whole
            // and counts as one character.
            int v = ReadHex();
            if (v < 0) return;
            if (m_skipCount > 0) { --m_skipCount; return; }
            if (m_state.dest == Dest::Text || m_state.dest == Dest::FontTable) m_pending.push_back(static_cast<char>(v));
            return;
        }
        case '*': m_ignorable = true; return;
        case '\\': case '{': case '}':
            if (m_skipCount > 0) { --m_skipCount; return; }
            // The character itself, not a byte of the font's code page (JOHAB reads 0x5C as the won
            // sign); only right after a possible lead byte it is the second byte of a pair.
            if (!m_pending.empty() && static_cast<unsigned char>(m_pending.back()) >= 0x80) {
                if (m_state.dest == Dest::Text || m_state.dest == Dest::FontTable) m_pending.push_back(c);
                return;
            }
            EmitCodePoint(static_cast<unsigned char>(c));
            return;
        default: break;
        }
        if (m_skipCount > 0) { --m_skipCount; return; }
        switch (c) {
        case '~': EmitCodePoint(0x00A0); return;
        case '_': EmitCodePoint(0x2011); return;
        case '\r': case '\n':
            // A backslash before a line end acts as \par, so pending bytes are flushed into the
            // paragraph that ends.
            if (m_state.dest == Dest::Text) { Flush(); EndParagraph(); }
            return;
        default: return;  // \- optional hyphen, \: index entry, \| formula, and unknown symbols
        }
    }

    // Returns 0 to 255, or -1 when a digit is missing; the offending character is left in the
    // input. "e4" gives 14 * 16 + 4 = 228.
    int ReadHex() {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            if (m_pos >= m_in.size()) return -1;
            char h = m_in[m_pos];
            int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
            if (d < 0) return -1;
            v = v * 16 + d;
            ++m_pos;
        }
        return v;
    }
    void SkipHex() { ReadHex(); }

    void FontTableWord(std::string_view w, bool hasParam, int value) {
        if (w == "f") {
            // In a table without a group per font, the next \f is what ends an entry that lacks
            // its ';'.
            if (m_entryIndex >= 0 && !m_state.fontEntryGroup) CommitFont();
            m_entryIndex = hasParam ? value : 0;
            m_entry = FontEntry{};
            // True when the enclosing group is in the font table too, which tells {\fN ...} from
            // \fN written directly in the table.
            m_state.fontEntryGroup = !m_stack.empty() && m_stack.back().dest == Dest::FontTable;
        } else if (w == "fcharset") {
            m_entry.charset = std::clamp(value, 0, 255);
        } else if (w == "cpg") {
            m_entry.codePage = value > 0 && value < 100000 ? value : 0;
        } else if (w == "u") {
            EmitCodePoint(static_cast<uint32_t>(value < 0 ? value + 65536 : value) & 0xFFFF);
            m_skipCount = m_state.uc;
        } else if (w == "uc") {
            m_state.uc = std::clamp(value, 0, 16);
        }
    }

    void ColorTableWord(std::string_view w, int value) {
        // Components are packed with red lowest: red 255 and green 128 give 0x0080FF.
        int v = std::clamp(value, 0, 255);
        if (w == "red") { m_colour.ref = (m_colour.ref & 0xFFFF00) | static_cast<uint32_t>(v); }
        else if (w == "green") { m_colour.ref = (m_colour.ref & 0xFF00FF) | (static_cast<uint32_t>(v) << 8); }
        else if (w == "blue") { m_colour.ref = (m_colour.ref & 0x00FFFF) | (static_cast<uint32_t>(v) << 16); }
        else return;
        m_colour.automatic = false;
        m_colourHasValue = true;
    }

    void SetEffect(uint32_t bit, bool on) {
        if (on) m_state.effects |= bit;
        else m_state.effects &= ~bit;
    }

    void TextWord(std::string_view w, bool hasParam, int value) {
        // A bare word or a non-zero number switches on and 0 switches off, so \b and \b1 set bold
        // and \b0 clears it.
        bool on = !hasParam || value != 0;
        if (w == "fonttbl") { m_state.dest = Dest::FontTable; m_entryIndex = -1; m_entry = FontEntry{}; return; }
        if (w == "colortbl") { m_state.dest = Dest::ColorTable; m_colour = Colour{}; m_colourHasValue = false; return; }
        if (w == "par" || w == "sect" || w == "page" || w == "row") { EndParagraph(); return; }
        if (w == "pard") { m_paraState = ParaState{}; return; }
        if (w == "plain") {
            GroupState keep = m_state;
            m_state = GroupState{};
            m_state.dest = keep.dest;
            m_state.uc = keep.uc;
            return;
        }
        if (w == "f") { m_state.font = hasParam ? std::max(value, 0) : 0; return; }
        // A missing, zero or negative size means the default of 24. The limits give heights of 20
        // to 32760 twips.
        if (w == "fs") { m_state.halfPoints = hasParam && value > 0 ? std::clamp(value, 2, 3276) : 24; return; }
        if (w == "b") { SetEffect(CFE_BOLD, on); return; }
        if (w == "i") { SetEffect(CFE_ITALIC, on); return; }
        if (w == "ulnone") { SetEffect(CFE_UNDERLINE, false); return; }
        if (w == "ul" || w == "uld" || w == "uldb" || w == "uldash" || w == "uldashd" || w == "uldashdd" ||
            w == "ulw" || w == "ulwave" || w == "ulth" || w == "ulthd" || w == "ulthdash" || w == "ulldash" ||
            w == "ululdbwave" || w == "ulhwave" || w == "ulthldash" || w == "ulthdashd" || w == "ulthdashdd") {
            SetEffect(CFE_UNDERLINE, on);
            return;
        }
        if (w == "strike" || w == "striked") { SetEffect(CFE_STRIKEOUT, on); return; }
        if (w == "sub") { SetEffect(CFE_SUBSCRIPT, on); return; }
        if (w == "super") { SetEffect(CFE_SUPERSCRIPT, on); return; }
        if (w == "nosupersub") { SetEffect(CFE_SUBSCRIPT | CFE_SUPERSCRIPT, false); return; }
        if (w == "cf") { m_state.colour = std::max(value, 0); return; }
        if (w == "ql") { m_paraState.align = PFA_LEFT; return; }
        if (w == "qc") { m_paraState.align = PFA_CENTER; return; }
        if (w == "qr") { m_paraState.align = PFA_RIGHT; return; }
        if (w == "qj" || w == "qd") { m_paraState.align = PFA_JUSTIFY; return; }
        if (w == "li") { m_paraState.li = std::clamp(value, -kIndentLimit, kIndentLimit); return; }
        if (w == "ri") { m_paraState.ri = std::clamp(value, -kIndentLimit, kIndentLimit); return; }
        if (w == "fi") { m_paraState.fi = std::clamp(value, -kIndentLimit, kIndentLimit); return; }
        if (w == "pnlvlblt") { m_paraState.numbering = PFN_BULLET; return; }
        // A line break within the paragraph is kept as '\v' in the run instead of starting a new
        // paragraph.
        if (w == "line") { EmitCodePoint('\v'); return; }
        if (w == "tab" || w == "cell") { EmitCodePoint('\t'); return; }
        if (w == "u") {
            // The number is a signed 16-bit value: -10179 + 65536 = 55357, which is 0xD83D.
            EmitCodePoint(static_cast<uint32_t>(value < 0 ? value + 65536 : value) & 0xFFFF);
            // Set after the character is emitted, so it counts only what follows this word.
            m_skipCount = m_state.uc;
            return;
        }
        if (w == "uc") { m_state.uc = std::clamp(value, 0, 16); return; }
        // The latest word wins, so in "\ansi\ansicpg936" the document's page ends up as 936.
        if (w == "ansicpg") { if (value > 0 && value < 100000) m_docCodePage = value; return; }
        if (w == "ansi") { m_docCodePage = 1252; return; }
        if (w == "mac") { m_docCodePage = 10000; return; }
        if (w == "pc") { m_docCodePage = 437; return; }
        if (w == "pca") { m_docCodePage = 850; return; }
        if (w == "deff") { m_deff = std::max(value, 0); return; }
        if (w == "emdash") { EmitCodePoint(0x2014); return; }
        if (w == "endash") { EmitCodePoint(0x2013); return; }
        if (w == "emspace") { EmitCodePoint(0x2003); return; }
        if (w == "enspace") { EmitCodePoint(0x2002); return; }
        if (w == "bullet") { EmitCodePoint(0x2022); return; }
        if (w == "lquote") { EmitCodePoint(0x2018); return; }
        if (w == "rquote") { EmitCodePoint(0x2019); return; }
        if (w == "ldblquote") { EmitCodePoint(0x201C); return; }
        if (w == "rdblquote") { EmitCodePoint(0x201D); return; }
        // every other word is ignored
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Bounds \li, \ri and \fi in twips, so the sum of \li and \fi in EndParagraph stays within
    // 2097152 either way and cannot overflow.
    static constexpr int kIndentLimit = 1 << 20;

    std::string_view m_in;
    size_t m_pos = 0;
    // Saved outer states; its size is the current depth, and it is empty again once the document's
    // group has closed.
    std::vector<GroupState> m_stack;
    GroupState m_state;
    ParaState m_paraState;
    bool m_ignorable = false;
    int m_skipCount = 0;
    // First half of a surrogate pair waiting for the second; 0 when there is none.
    uint32_t m_highSurrogate = 0;
    std::string m_pending;  // bytes in the current code page, not yet decoded

    int m_docCodePage = 1252;
    int m_deff = 0;
    std::map<int, FontEntry> m_fonts;
    FontEntry m_entry;
    // Number of the font being read, or -1 when no entry is open.
    int m_entryIndex = -1;
    std::vector<Colour> m_colours;
    Colour m_colour;
    // Tells a colour that has been started from an untouched one, which matters only for a last
    // entry without ';'.
    bool m_colourHasValue = false;

    Document m_doc;
    Paragraph m_para;
    bool m_started = false;
};

}  // namespace

// A new Reader for each call, so no tables or state carry over from one input to the next.
RtfReadResult ReadRtf(std::string_view rtf) { return Reader(rtf).Run(); }

}  // namespace RichText
