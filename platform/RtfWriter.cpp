#include <cstdio>
#include <utility>
#include <vector>

#include "platform/Rtf.h"
#include "platform/TextCodec.h"

namespace RichText {
namespace {

// The system's own code page: the document is written as \ansicpg936.
constexpr int kDocumentCodePage = 936;

// Good for one Run: the tables and the format state only grow or move on and are not reset. The
// Document is held by reference and must outlive the writer.
class Writer {
public:
    explicit Writer(const Document& doc) : m_doc(doc) {}

    std::string Run() {
        CollectTables();
        std::string body;
        const auto& paras = m_doc.Paragraphs();
        for (size_t i = 0; i < paras.size(); ++i) {
            const Paragraph& p = paras[i];
            // Paragraph settings stay in force across \par, so they are repeated only where they
            // differ from the previous paragraph's.
            if (i == 0 || !p.format.SameAs(paras[i - 1].format, PFM_ALL)) WriteParaFormat(body, p.format);
            // Written for each bulleted paragraph, even when its format was not repeated: this is
            // the literal bullet for readers that don't understand \pn.
            if (p.format.wNumbering == PFN_BULLET) body += "{\\pntext\\bullet\\tab}";
            for (const TextRun& r : p.runs) {
                WriteCharFormat(body, r.format);
                WriteText(body, r.text, r.format.bCharSet);
            }
            // The mark's own format must be in force before \par, which carries it; an empty
            // paragraph has no other source of font and size.
            WriteCharFormat(body, p.markFormat);
            body += "\\par\r\n";
        }

        std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang2052{\\fonttbl";
        for (size_t i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(m_fonts[i].second) + ' ';
            WriteFaceName(out, m_fonts[i].first, m_fonts[i].second);
            out += ";}";
        }
        out += "}\r\n";
        // The lone ';' is the empty entry 0, the automatic colour, so explicit colours start at
        // \cf1.
        if (m_colours.size() > 1) {
            out += "{\\colortbl ;";
            for (size_t i = 1; i < m_colours.size(); ++i) {
                uint32_t c = m_colours[i];
                // Red is in the low byte: 0x204080 gives \red128\green64\blue32.
                out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                       std::to_string((c >> 16) & 0xFF) + ';';
            }
            out += "}\r\n";
        }
        out += "\\viewkind4\\uc1";
        out += body;
        out += "}\r\n";
        return out;
    }

private:
    void CollectTables() {
        m_colours.push_back(0);  // entry 0: automatic colour
        for (const Paragraph& p : m_doc.Paragraphs()) {
            for (const TextRun& r : p.runs) Note(r.format);
            Note(p.markFormat);
        }
    }

    void Note(const CharFormat& f) {
        FontIndex(f);
        if (!(f.dwEffects & CFE_AUTOCOLOR)) ColourIndex(f.crTextColor);
    }

    size_t FontIndex(const CharFormat& f) {
        // The charset belongs to the font entry, so one face used with two charsets gets two
        // entries.
        std::pair<std::string, int> key(f.szFaceName, f.bCharSet);
        for (size_t i = 0; i < m_fonts.size(); ++i)
            if (m_fonts[i] == key) return i;
        m_fonts.push_back(key);
        return m_fonts.size() - 1;
    }

    size_t ColourIndex(uint32_t ref) {
        // Starts at 1 so that explicit black (0) gets an entry of its own instead of matching the
        // automatic colour's placeholder.
        for (size_t i = 1; i < m_colours.size(); ++i)
            if (m_colours[i] == ref) return i;
        m_colours.push_back(ref);
        return m_colours.size() - 1;
    }

    static void WriteParaFormat(std::string& out, const ParaFormat& f) {
        out += "\\pard";
        switch (f.wAlignment) {
        case PFA_CENTER: out += "\\qc"; break;
        case PFA_RIGHT: out += "\\qr"; break;
        case PFA_JUSTIFY: out += "\\qj"; break;
        default: break;
        }
        // \li places the later lines and \fi the first one relative to them. Start indent 360 with
        // offset 360 gives \fi-360\li720: the first line at 360, the rest at 720.
        int fi = -f.dxOffset;
        int li = f.dxStartIndent + f.dxOffset;
        if (fi) out += "\\fi" + std::to_string(fi);
        if (li) out += "\\li" + std::to_string(li);
        if (f.dxRightIndent) out += "\\ri" + std::to_string(f.dxRightIndent);
        // The space ends the last control word. If no character format follows, text such as "5"
        // would otherwise be read as part of its number.
        if (f.wNumbering == PFN_BULLET) out += "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\bullet}}";
        else out += ' ';
    }

    // Control words that take the current state to 'f', followed by a delimiting space.
    void WriteCharFormat(std::string& out, const CharFormat& f) {
        std::string words;
        bool all = !m_haveState;
        const CharFormat& c = m_state;
        if (all || !c.SameAs(f, CFM_FACE | CFM_CHARSET)) words += "\\f" + std::to_string(FontIndex(f));
        // Twips to half points, rounded: 210 (10.5 pt) gives \fs21.
        if (all || c.yHeight != f.yHeight) words += "\\fs" + std::to_string((f.yHeight + 5) / 10);
        auto flag = [&](uint32_t bit, const char* on, const char* off) {
            if (all || (c.dwEffects & bit) != (f.dwEffects & bit)) words += (f.dwEffects & bit) ? on : off;
        };
        flag(CFE_BOLD, "\\b", "\\b0");
        flag(CFE_ITALIC, "\\i", "\\i0");
        flag(CFE_UNDERLINE, "\\ul", "\\ulnone");
        flag(CFE_STRIKEOUT, "\\strike", "\\strike0");
        const uint32_t offsets = CFE_SUBSCRIPT | CFE_SUPERSCRIPT;
        uint32_t was = all ? 0 : (c.dwEffects & offsets), now = f.dwEffects & offsets;
        if (all || was != now) {
            // \nosupersub clears both offsets, so 'was' is zeroed and whatever still applies is
            // written again: superscript to subscript gives \nosupersub\sub.
            if ((was & ~now) || (all && !now)) { words += "\\nosupersub"; was = 0; }
            if ((now & CFE_SUBSCRIPT) && !(was & CFE_SUBSCRIPT)) words += "\\sub";
            if ((now & CFE_SUPERSCRIPT) && !(was & CFE_SUPERSCRIPT)) words += "\\super";
        }
        if (all || !c.SameAs(f, CFM_COLOR))
            words += "\\cf" + std::to_string((f.dwEffects & CFE_AUTOCOLOR) ? 0 : ColourIndex(f.crTextColor));
        if (!words.empty()) out += words + ' ';
        m_state = f;
        m_haveState = true;
    }

    static void WriteUnicode(std::string& out, uint32_t cp) {
        auto unit = [&](uint32_t u) {
            int v = static_cast<int>(u);
            if (v > 32767) v -= 65536;
            out += "\\u" + std::to_string(v) + '?';
        };
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }

    static void WriteText(std::string& out, const std::string& text, int charset) {
        bool gbk = CodePageOfCharset(charset, kDocumentCodePage) == 936;
        // DecodeUtf8 moves i past the character; 'at' keeps its start, so that its bytes can be
        // cut out below.
        for (size_t i = 0; i < text.size();) {
            size_t at = i;
            uint32_t cp = DecodeUtf8(text, i);
            switch (cp) {
            case 0: continue;
            case '\\': out += "\\\\"; continue;
            case '{': out += "\\{"; continue;
            case '}': out += "\\}"; continue;
            case '\t': out += "\\tab "; continue;
            case '\v': out += "\\line "; continue;
            default: break;
            }
            if (cp >= 0x20 && cp < 0x7F) {
                out.push_back(static_cast<char>(cp));
                continue;
            }
            if (gbk && cp >= 0x80) {
                std::string ch = text.substr(at, i - at);
                std::string bytes = TextCodec::Utf8ToGbk(ch);
                if (bytes != "?" && TextCodec::GbkToUtf8(bytes) == ch) {
                    char hex[8];
                    for (unsigned char b : bytes) {
                        std::snprintf(hex, sizeof hex, "\\'%02x", b);
                        out += hex;
                    }
                    continue;
                }
            }
            WriteUnicode(out, cp);
        }
    }

    // A face name in the font table: ';' would end the entry and control words such as \tab mean
    // nothing there, so both go as \'hh bytes, which the reader takes as the name's own.
    static void WriteFaceName(std::string& out, const std::string& name, int charset) {
        // Cuts fall only at single-byte ASCII characters, so each piece passed to WriteText keeps
        // its UTF-8 sequences whole.
        std::string plain;
        for (char c : name) {
            if (c != ';' && static_cast<unsigned char>(c) >= 0x20) {
                plain.push_back(c);
                continue;
            }
            WriteText(out, plain, charset);
            plain.clear();
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(c));
            out += hex;
        }
        WriteText(out, plain, charset);
    }

    const Document& m_doc;
    std::vector<std::pair<std::string, int>> m_fonts;
    std::vector<uint32_t> m_colours;
    // The format last written to the body; it means nothing until m_haveState is set, and the
    // first call therefore writes every attribute.
    CharFormat m_state;
    bool m_haveState = false;
};

}  // namespace

std::string WriteRtf(const Document& doc) { return Writer(doc).Run(); }

}  // namespace RichText
