// RTF reader and writer: what common inputs read as, round trips, and malformed input.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Rtf.h"

using namespace RichText;

namespace {

// Feeds RTF strings to ReadRtf, checks the text and formats of the document that comes out, then
// writes it with WriteRtf and reads it again to see that nothing changed. The Inputs table is
// shared: the round-trip test takes each entry whole, the format test picks entries by index, and
// the fuzz test cuts each one at every length. The remaining tests cover face names and character
// sets, the exact escapes written, and failures that must carry a message.
struct Case {
    const char* name;
    std::string rtf;
    std::string text;  // expected plain text, paragraphs joined by '\n'
};

const char kSongTi[] = "\xE5\xAE\x8B\xE4\xBD\x93";  // 宋体
const char kZhongWen[] = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文

// ReadsFormats takes entries 0, 3, 4 and 8 by position, so add new cases at the end. In the
// expected text a closing \par ends its paragraph without starting another: four paragraphs that
// each end in \par give three line breaks.
std::vector<Case> Inputs() {
    return {
        {"gbk escapes",
         "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
         "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs24\\'d6\\'d0\\'ce\\'c4\\par\r\n}",
         kZhongWen},
        {"unicode escapes",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 caf\\u233?\\uc2\\u20013**x\\u-3??y\\par}",
         "caf\xC3\xA9\xE4\xB8\xADx\xEF\xBF\xBD" "y"},
        {"surrogate pair", "{\\rtf1\\ansi\\uc1 a\\u-10179?\\u-8704?b}", "a\xF0\x9F\x98\x80" "b"},
        {"mixed styles",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset134 SimSun;}}{\\colortbl ;\\red255\\green0\\blue0;}"
         "\\f0\\fs20 plain \\b bold\\b0  \\i it\\i0  \\ul un\\ulnone  \\strike st\\strike0  \\cf1 red\\cf0  "
         "\\f1\\fs36 big \\sub 2\\nosupersub\\super 3\\plain end}",
         "plain bold it un st red big 23end"},
        {"alignments",
         "{\\rtf1\\ansi\\pard\\qc centre\\par\\pard\\qr right\\par\\pard\\qj just\\par\\pard left\\par}",
         "centre\nright\njust\nleft"},
        {"nested groups", "{\\rtf1\\ansi{\\b a{\\i b{\\ul c}d}e}f{{{{g}}}}}", "abcdefg"},
        {"pict and binary",
         "{\\rtf1\\ansi text{\\*\\shppict{\\pict\\pngblip 89504e470d0a}}{\\pict\\wmetafile8\\bin5 {}\\\\x}more"
         "{\\*\\unknowndest hidden}{\\info{\\title t}}{\\stylesheet{\\s0 Normal;}}{\\field{\\*\\fldinst HYPERLINK}"
         "{\\fldrslt link}}\\par}",
         "textmorelink"},
        {"truncated", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one\\par {\\b two", "one\ntwo"},
        {"bullets and indents",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1"
         "\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720\\ri100\\f0 item\\par\\pard next\\par}",
         "item\nnext"},
        {"raw utf-8 and raw gbk",
         "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 x;}}\\f0 \xE4\xB8\xAD|\xD6\xD0}",
         "\xE4\xB8\xAD|\xE4\xB8\xAD"},
        {"symbols and breaks",
         "{\\rtf1\\ansi a\\tab b\\line c\\~d\\emdash\\{\\}\\\\\\'e9\\ldblquote\\rdblquote\\par}",
         "a\tb\vc\xC2\xA0" "d\xE2\x80\x94{}\\\xC3\xA9\xE2\x80\x9C\xE2\x80\x9D"},
        {"empty", "{\\rtf1}", ""},
        {"empty paragraphs", "{\\rtf1\\ansi a\\par\\par\\b\\par}", "a\n\n"},
        {"nul bytes in text and face names", "{\\rtf1\\ansi{\\fonttbl{\\f0 Ar\\'00ial;}}\\f0 a\\'00b\\par}", "ab"},
        {"separators and tabs in a face name",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 A\\'3bB\\'09C;}{\\f1\\fcharset134 \\'cb\\'ce\\'3b;}}\\f0 x\\f1 y\\par}", "xy"},
    };
}

}  // namespace

TEST(Rtf, ReadsTableOfInputsAndRoundTrips) {
    for (const Case& c : Inputs()) {
        SCOPED_TRACE(c.name);
        RtfReadResult first = ReadRtf(c.rtf);
        ASSERT_TRUE(first.ok) << first.error;
        EXPECT_EQ(first.document.PlainText(), c.text);
        std::string written = WriteRtf(first.document);
        // The loop variable is unsigned because a signed char would hold bytes from 0x80 up as
        // negative numbers, and they would pass the comparison.
        for (unsigned char b : written) ASSERT_LT(b, 0x80) << written;  // 8-bit clean, escapes only
        RtfReadResult second = ReadRtf(written);
        ASSERT_TRUE(second.ok) << second.error;
        // Only the second read is checked for truncation: one input leaves its groups open on
        // purpose, but the writer must close all of its own.
        EXPECT_FALSE(second.truncated);
        EXPECT_TRUE(second.document == first.document) << written;
        // Writing again must give the same bytes, which also catches a difference in the output
        // that document equality does not see.
        EXPECT_EQ(WriteRtf(second.document), written);
    }
}

TEST(Rtf, ReadsFormats) {
    RtfReadResult r = ReadRtf(Inputs()[3].rtf);
    ASSERT_TRUE(r.ok);
    const auto& runs = r.document.Paragraphs()[0].runs;
    // Returns the format of the first run containing the text, so a probe must not occur inside an
    // earlier run. ADD_FAILURE does not leave the lambda, hence the fallback to the first run.
    auto find = [&](const std::string& text) -> const CharFormat& {
        for (const TextRun& run : runs)
            if (run.text.find(text) != std::string::npos) return run.format;
        ADD_FAILURE() << "no run with " << text;
        return runs[0].format;
    };
    // Heights are in twentieths of a point while \fs counts half points: \fs20 is 10 points, or
    // 200, and \fs36 is 360. \cf1 clears CFE_AUTOCOLOR and \cf0 brings it back, so only "red" has
    // no effects at all.
    struct Expect { const char* text; uint32_t effects; int height; const char* face; uint8_t charset; };
    const Expect expects[] = {
        {"plain", CFE_AUTOCOLOR, 200, "Arial", DEFAULT_CHARSET},
        {"bold", CFE_AUTOCOLOR | CFE_BOLD, 200, "Arial", DEFAULT_CHARSET},
        {"it", CFE_AUTOCOLOR | CFE_ITALIC, 200, "Arial", DEFAULT_CHARSET},
        {"un", CFE_AUTOCOLOR | CFE_UNDERLINE, 200, "Arial", DEFAULT_CHARSET},
        {"st", CFE_AUTOCOLOR | CFE_STRIKEOUT, 200, "Arial", DEFAULT_CHARSET},
        {"red", 0, 200, "Arial", DEFAULT_CHARSET},
        {"big", CFE_AUTOCOLOR, 360, "SimSun", GB2312_CHARSET},
        {"2", CFE_AUTOCOLOR | CFE_SUBSCRIPT, 360, "SimSun", GB2312_CHARSET},
        {"3", CFE_AUTOCOLOR | CFE_SUPERSCRIPT, 360, "SimSun", GB2312_CHARSET},
        {"end", CFE_AUTOCOLOR, 240, "Arial", DEFAULT_CHARSET},  // \plain: the default font (\deff0), 12 points
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.text);
        const CharFormat& f = find(e.text);
        EXPECT_EQ(f.dwEffects, e.effects);
        EXPECT_EQ(f.yHeight, e.height);
        EXPECT_EQ(f.szFaceName, e.face);
        EXPECT_EQ(f.bCharSet, e.charset);
    }
    // The colour keeps red in its lowest byte, so pure red is 0x0000FF.
    EXPECT_EQ(find("red").crTextColor, 0x0000FFu);

    RtfReadResult al = ReadRtf(Inputs()[4].rtf);
    const uint16_t aligns[] = {PFA_CENTER, PFA_RIGHT, PFA_JUSTIFY, PFA_LEFT};
    ASSERT_EQ(al.document.Paragraphs().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(al.document.Paragraphs()[i].format.wAlignment, aligns[i]);

    RtfReadResult bl = ReadRtf(Inputs()[8].rtf);
    const ParaFormat& item = bl.document.Paragraphs()[0].format;
    EXPECT_EQ(item.wNumbering, PFN_BULLET);
    // The start indent is the first line's position, \li plus \fi: 720 - 360 = 360. The offset is
    // how much further in the other lines go, the negated \fi, which is also 360.
    EXPECT_EQ(item.dxStartIndent, 360);
    EXPECT_EQ(item.dxOffset, 360);
    EXPECT_EQ(item.dxRightIndent, 100);
    EXPECT_EQ(bl.document.Paragraphs()[1].format.wNumbering, PFN_NONE);  // \pard ends the list

    RtfReadResult zh = ReadRtf(Inputs()[0].rtf);
    EXPECT_EQ(zh.document.Paragraphs()[0].runs[0].format.szFaceName, kSongTi);
}

// In the font table a bare semicolon ends a name, but one escaped as \'3b belongs to it, and the
// zero byte is dropped. The second read shows that the writer escapes the semicolon again; written
// bare, it would cut the name to "A".
TEST(Rtf, FaceNamesKeepEveryCharacterTheReaderGives) {
    RtfReadResult r = ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 A\\'3bB\\'00;}}\\f0 x}");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.document.Paragraphs()[0].runs.size(), 1u);
    EXPECT_EQ(r.document.Paragraphs()[0].runs[0].format.szFaceName, "A;B");
    RtfReadResult back = ReadRtf(WriteRtf(r.document));
    EXPECT_EQ(back.document.Paragraphs()[0].runs[0].format.szFaceName, "A;B");
}

// Face names and text under every character set the reader knows keep every character through a
// write and a read: the writer's 8-bit form of them (plain ASCII, escaped backslashes, \uN) must not
// depend on a code page whose converter holds a character back for a combining mark (1255, 1258).
TEST(Rtf, FaceNamesAndTextSurviveWriteAndReadUnderEveryCharset) {
    const int charsets[] = {0, 1, 2, 77, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 254, 255};
    const std::string face = "A\xE1\xBB\x9A\\B";  // A, U+1EDA, a backslash, B
    const std::string text = "x\\y\xC3\xA9z";      // x, a backslash, y, e acute, z
    for (int charset : charsets) {
        SCOPED_TRACE(charset);
        Document doc = Document::FromPlainText(text + "tail");
        CharFormat f;
        f.dwMask = CFM_FACE | CFM_CHARSET;
        f.szFaceName = face;
        f.bCharSet = static_cast<uint8_t>(charset);
        // Positions count characters, not bytes: the text is six bytes long in UTF-8, yet its
        // range ends at 5.
        doc.SetCharFormat(0, 5, f);  // the five characters of 'text'
        f.szFaceName = "Arial";
        f.bCharSet = ANSI_CHARSET;
        doc.SetCharFormat(5, -1, f);  // text in another font after it
        doc.Normalise();
        const std::string written = WriteRtf(doc);
        const RtfReadResult back = ReadRtf(written);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_TRUE(back.document == doc) << written;
        // Exactly two runs: the escapes inside the text must not split it, and the tail in the
        // other font must stay apart.
        ASSERT_EQ(back.document.Paragraphs()[0].runs.size(), 2u) << written;
        EXPECT_EQ(back.document.Paragraphs()[0].runs[0].format.szFaceName, face);
        EXPECT_EQ(back.document.Paragraphs()[0].runs[0].text, text);
    }
}

// Text read in a code page whose converter composes characters (1258) keeps its last character.
TEST(Rtf, ComposingCodePagesKeepTheLastCharacterOfEveryPiece) {
    RtfReadResult r = ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset163 A\\u7898?\\\\B;}{\\f1 Arial;}}"
                              "\\f0 xy\\f1 z\\par}");
    ASSERT_TRUE(r.ok);
    const auto& runs = r.document.Paragraphs()[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].format.szFaceName, "A\xE1\xBB\x9A\\B");
    EXPECT_EQ(runs[0].text, "xy");
    EXPECT_EQ(runs[1].text, "z");
    // With a single letter the first character is also the last, so a converter that is not
    // flushed would return nothing.
    EXPECT_EQ(CodePageToUtf8(1258, "a"), "a");
    EXPECT_EQ(CodePageToUtf8(1255, "ab"), "ab");
}

TEST(Rtf, WritesTheSystemsEightBitForm) {
    Document doc = Document::FromPlainText(std::string(kZhongWen) + "\xF0\x9F\x98\x80" "A");  // 中文, an emoji, A
    CharFormat f;
    f.dwMask = CFM_FACE | CFM_CHARSET | CFM_BOLD;
    f.szFaceName = kSongTi;
    f.bCharSet = GB2312_CHARSET;
    f.dwEffects = CFE_BOLD;
    doc.SetCharFormat(0, -1, f);
    std::string rtf = WriteRtf(doc);
    EXPECT_NE(rtf.find("\\ansicpg936"), std::string::npos);
    EXPECT_NE(rtf.find("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;"), std::string::npos) << rtf;
    // The emoji is not in code page 936, so it goes out as its two UTF-16 halves in signed form,
    // each with a ? as fallback: 0xD83D is 55357, and 55357 - 65536 = -10179. The Chinese
    // characters take two code page bytes each, and A stays as it is.
    EXPECT_NE(rtf.find("\\'d6\\'d0\\'ce\\'c4\\u-10179?\\u-8704?A"), std::string::npos) << rtf;
    EXPECT_TRUE(ReadRtf(rtf).document == doc);
}

TEST(Rtf, ClearFailures) {
    EXPECT_FALSE(ReadRtf("").ok);
    RtfReadResult plain = ReadRtf("just text");
    EXPECT_FALSE(plain.ok);
    EXPECT_FALSE(plain.error.empty());
    RtfReadResult deep = ReadRtf("{\\rtf1" + std::string(5000, '{') + "x");
    EXPECT_FALSE(deep.ok);
    EXPECT_NE(deep.error.find("nested"), std::string::npos);
    // The group that opens the file counts as one level, so kMaxGroupDepth - 1 more braces reach
    // the limit without passing it. The missing closing braces make the result truncated, not
    // failed.
    RtfReadResult justDeepEnough = ReadRtf("{\\rtf1" + std::string(kMaxGroupDepth - 1, '{') + "x");
    EXPECT_TRUE(justDeepEnough.ok);
    EXPECT_TRUE(justDeepEnough.truncated);
    EXPECT_EQ(justDeepEnough.document.PlainText(), "x");
}

// Random and truncated inputs: reading never fails except as a clear failure, and whatever is read
// writes and reads back to the same document.
TEST(Rtf, FuzzedInputNeverBreaksTheReader) {
    // A fixed seed, with plain remainders instead of library distributions, gives the same inputs
    // on every run, so a failure can be repeated.
    std::mt19937 rng(20240611);
    const std::vector<std::string> tokens = {
        "{", "}", "\\", "\\'", "\\'d6", "\\'cb", "\\u", "\\u-", "\\uc0", "\\uc3", "\\par", "\\pard", "\\b", "\\b0",
        "\\i", "\\ul", "\\ulnone", "\\strike", "\\sub", "\\super", "\\nosupersub", "\\plain", "\\f", "\\f1", "\\fs",
        "\\fs99999999999", "\\cf", "\\cf2", "\\fonttbl", "\\colortbl", "\\red", "\\green300", "\\*", "\\pn",
        "\\pnlvlblt", "\\pntext", "\\pict", "\\bin", "\\bin3 ", "\\fcharset134", "\\fcharset0", "\\ansicpg936",
        "\\ansicpg99999", "\\qc", "\\qr", "\\qj", "\\li-", "\\fi", "\\line", "\\tab", "\\~", "\\-", "\\\r\n", ";",
        " ", "a", "Z", "0", "12", "-", "\xD6", "\xD0", "\xE4\xB8\xAD", "\xFF", std::string(1, '\0'), "\x7F",
        "\t", "\r\n"};
    const size_t tokenCount = tokens.size();
    std::vector<std::string> inputs;
    for (int n = 0; n < 1500; ++n) {
        // Two inputs in three start with the RTF header and get past the first check; the rest
        // also try input without it.
        std::string s = n % 3 ? "{\\rtf1" : "";
        int len = static_cast<int>(rng() % 120);
        for (int k = 0; k < len; ++k) {
            if (rng() % 8 == 0) s.push_back(static_cast<char>(rng() & 0xFF));
            else s += tokens[rng() % tokenCount];
        }
        inputs.push_back(s);
    }
    // The cuts run from the empty string to the whole input and may fall inside an escape, a
    // number or a multi-byte character.
    for (const Case& c : Inputs())
        for (size_t cut = 0; cut <= c.rtf.size(); ++cut) inputs.push_back(c.rtf.substr(0, cut));

    size_t read = 0;
    for (const std::string& in : inputs) {
        RtfReadResult r = ReadRtf(in);
        if (!r.ok) {
            EXPECT_FALSE(r.error.empty());
            continue;
        }
        ++read;
        // Even input without text must give one paragraph, which other tests here rely on when
        // they index the first.
        ASSERT_GE(r.document.Paragraphs().size(), 1u);
        std::string out = WriteRtf(r.document);
        RtfReadResult back = ReadRtf(out);
        ASSERT_TRUE(back.ok) << back.error;
        ASSERT_TRUE(back.document == r.document) << "input: " << in << "\nwritten: " << out;
    }
    // Guards against passing for nothing: if the reader refused most inputs, the round-trip checks
    // above would hardly run.
    EXPECT_GT(read, inputs.size() / 2);
}
