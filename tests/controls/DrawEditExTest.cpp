// The rich-text control without a window: streaming, formatting of the selection, drawing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/DrawEditEx.h"
#include "platform/Gdiplus.h"
#include "platform/Rtf.h"

using namespace RichText;

namespace {

// Exercises the rich-text control with no window, where the control itself holds the document. RTF
// goes in through a stream callback or SetRTF, a selection is set, a formatting call changes it,
// and the result is read back as format masks, runs, text or new RTF. The selection is state that
// carries over between steps, so each query answers for the latest SetSel. Two things recur: a
// mask bit that is clear in a queried format means that the selection is mixed, and a paragraph
// break counts as one position. Drawing is checked by counting pixels in a bitmap.
const char kSongTi[] = "\xE5\xAE\x8B\xE4\xBD\x93";  // 宋体

// A long document: many paragraphs of Chinese and Latin text in several styles.
std::string LongRtf() {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fnil\\fcharset0 Arial;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1";
    for (int i = 0; i < 300; ++i) {
        rtf += i % 3 == 0 ? "\\pard\\qc" : "\\pard";
        rtf += "\\f0\\fs24 \\'d6\\'d0\\'ce\\'c4 " + std::to_string(i) + " {\\b\\cf1\\f1 bold}\\u8364?\\par\r\n";
    }
    return rtf + "}";
}

// The cookie of CountingStreamIn: the input still to be read and a record of how it was asked for.
// It is filled by position, as {rtf, 0, 0, chunk}, so the order of the fields matters.
struct ChunkCounter {
    std::string rest;
    int calls = 0;
    int32_t largest = 0;
    int32_t chunk = 0;  // bytes per call; 0: as many as the control asks for
};

// Wraps the control's own callback, which expects a pointer to the string as its cookie, so the
// address of rest is passed on instead of the counter. With chunk 7 a request for a full buffer is
// cut to 7 bytes, which the reader must accept as a short read and not as the end.
uint32_t CountingStreamIn(uintptr_t cookie, uint8_t* buffer, int32_t cb, int32_t* pcb) {
    auto* c = reinterpret_cast<ChunkCounter*>(cookie);
    ++c->calls;
    int32_t ask = c->chunk > 0 ? std::min(cb, c->chunk) : cb;
    uint32_t r = CDrawEditEx::CBStreamIn(reinterpret_cast<uintptr_t>(&c->rest), buffer, ask, pcb);
    c->largest = std::max(c->largest, *pcb);
    return r;
}

// Only the face is marked as valid in the mask; the other fields keep their defaults and are not
// meant to be applied.
CharFormat Face(const std::string& face) {
    CharFormat f;
    f.dwMask = CFM_FACE;
    f.szFaceName = face;
    return f;
}

}  // namespace

TEST(DrawEditEx, ChunkedStreamInEqualsWholeStreamIn) {
    const std::string rtf = LongRtf();
    // Guards the test itself: with shorter input the chunk counts below would prove little.
    ASSERT_GT(rtf.size(), 3u * CDrawEditEx::kStreamBufferSize);
    const Document expected = ReadRtf(rtf).document;

    // 0 fills the whole buffer, while 7 bytes regularly cut through control words and \' escapes,
    // so parser state must survive from one call to the next.
    for (int32_t chunk : {0, 7, 1000}) {
        SCOPED_TRACE(chunk);
        ChunkCounter counter{rtf, 0, 0, chunk};
        EDITSTREAM es;
        es.dwCookie = reinterpret_cast<uintptr_t>(&counter);
        es.pfnCallback = &CountingStreamIn;
        CDrawEditEx edit;
        EXPECT_EQ(edit.StreamIn(SF_RTF, es), static_cast<long>(expected.Length()));
        EXPECT_EQ(es.dwError, 0u);
        EXPECT_TRUE(counter.rest.empty());  // the string is consumed
        EXPECT_LE(counter.largest, CDrawEditEx::kStreamBufferSize);
        // The division rounds down: input of 3.5 buffers needs at least 4 calls, which is more
        // than 3.
        EXPECT_GT(counter.calls, static_cast<int>(rtf.size() / CDrawEditEx::kStreamBufferSize));
        EXPECT_TRUE(edit.GetDocument() == expected);
    }

    CDrawEditEx viaSetRtf;
    viaSetRtf.SetRTF(rtf);
    EXPECT_TRUE(viaSetRtf.GetDocument() == expected);
    // The last \par ends paragraph 300 and does not open an empty one after it.
    EXPECT_EQ(viaSetRtf.GetDocument().Paragraphs().size(), 300u);

    // Streaming out in buffer-sized chunks gives the whole RTF, which reads back to the same text.
    std::string out = viaSetRtf.GetRTF();
    EXPECT_GT(out.size(), 2u * CDrawEditEx::kStreamBufferSize);
    // The closing brace shows that the last, partly filled chunk was written too.
    EXPECT_EQ(out.substr(out.size() - 3), "}\r\n");
    CDrawEditEx copy;
    copy.SetRTF(out);
    EXPECT_TRUE(copy.GetDocument() == expected);
}

TEST(DrawEditEx, StreamInOfEmptyBadAndPlainInput) {
    CDrawEditEx edit;
    edit.SetRTF("{\\rtf1 keep}");
    // Empty input counts as an empty document and clears the content, unlike the failed read
    // below, which keeps it.
    edit.SetRTF("");
    EXPECT_EQ(edit.GetText(), "");
    EXPECT_EQ(edit.GetTextLength(), 0);

    edit.SetRTF("{\\rtf1 keep}");
    std::string deep = "{\\rtf1";
    deep.append(1000, '{');
    edit.SetRTF(deep);  // nested too deep: a failure, content kept
    EXPECT_EQ(edit.GetText(), "keep");
    EXPECT_FALSE(edit.GetLastStreamError().empty());

    edit.SetRTF("plain\r\nlines");  // not RTF: taken as text
    EXPECT_EQ(edit.GetText(), "plain\nlines");
    // A successful read also clears the error left by the failed one.
    EXPECT_TRUE(edit.GetLastStreamError().empty());
}

TEST(DrawEditEx, BoldToggleOverPartlyAndFullyBoldSelections) {
    CDrawEditEx edit;
    edit.SetRTF("{\\rtf1 ab{\\b cd}ef}");
    edit.SetSel(1, 4);  // b, c, d: partly bold
    // A clear mask bit says that the selection has no single value for bold, so the toggle below
    // turns bold on for all three letters instead of off.
    EXPECT_FALSE(edit.GetCharFormat(CFM_BOLD).dwMask & CFM_BOLD);
    edit.SetSelectionBold();
    CharFormat f = edit.GetCharFormat(CFM_BOLD);
    EXPECT_TRUE(f.dwMask & CFM_BOLD);
    EXPECT_TRUE(edit.SelectionIsBold());
    edit.SetSelectionBold();  // fully bold: bold goes
    EXPECT_FALSE(edit.SelectionIsBold());
    edit.SetSel(0, -1);
    EXPECT_FALSE(edit.SelectionIsBold());
    // SelectionIsBold is false for mixed text as well; only the mask bit shows that the whole text
    // now agrees.
    EXPECT_TRUE(edit.GetCharFormat(CFM_BOLD).dwMask & CFM_BOLD);  // nothing bold any more

    const struct {
        void (CDrawEditEx::*set)();
        bool (CDrawEditEx::*is)();
    } toggles[] = {{&CDrawEditEx::SetSelectionItalic, &CDrawEditEx::SelectionIsItalic},
                   {&CDrawEditEx::SetSelectionUnderlined, &CDrawEditEx::SelectionIsUnderlined}};
    for (const auto& t : toggles) {
        edit.SetSel(2, 4);
        (edit.*t.set)();
        EXPECT_TRUE((edit.*t.is)());
        // The "a" lies outside the changed range and must not have picked up the format.
        edit.SetSel(0, 1);
        EXPECT_FALSE((edit.*t.is)());
    }
}

TEST(DrawEditEx, FontNameAndSize) {
    CDrawEditEx edit;
    edit.SetRTF("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0 text}");
    edit.SetSel(0, -1);
    edit.SetFontSize(12);
    // yHeight is in twips, 20 to the point: 12 x 20 = 240.
    EXPECT_EQ(edit.GetCharFormat(CFM_SIZE).yHeight, 240);
    EXPECT_EQ(edit.GetSelectionFontSize(), 12);
    edit.SetFontName("Arial");
    EXPECT_EQ(edit.GetSelectionFontName(), "Arial");
    edit.SetFontName(kSongTi);
    EXPECT_EQ(edit.GetSelectionFontName(), kSongTi);
    edit.SetFontName(std::string(40, 'x'));
    // A face name holds at most 31 bytes, which leaves room for the terminator in a 32-byte field.
    EXPECT_EQ(edit.GetSelectionFontName(), std::string(31, 'x'));
    std::string sixteen;
    for (int i = 0; i < 8; ++i) sixteen += kSongTi;  // 16 characters, 32 bytes in GBK
    edit.SetFontName(sixteen);
    // The limit is counted in GBK bytes: 31 would cut the 16th character in half, so 15 whole ones
    // (30 bytes) remain. In UTF-8 they take 3 bytes each, hence 15 * 3.
    EXPECT_EQ(edit.GetSelectionFontName(), sixteen.substr(0, 15 * 3));
}

TEST(DrawEditEx, SubscriptAndSuperscriptAreIndependentToggles) {
    CDrawEditEx edit;
    edit.SetRTF("{\\rtf1 H2O}");
    edit.SetSel(1, 2);
    edit.SetSubscript();
    EXPECT_EQ(edit.GetCharFormat(CFM_ALL).dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT), CFE_SUBSCRIPT);
    edit.SetSuperscript();  // does not clear the subscript bit
    EXPECT_EQ(edit.GetCharFormat(CFM_ALL).dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT), CFE_SUBSCRIPT | CFE_SUPERSCRIPT);
    edit.SetSubscript();
    EXPECT_EQ(edit.GetCharFormat(CFM_ALL).dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT), CFE_SUPERSCRIPT);
    edit.SetSel(0, 1);
    EXPECT_EQ(edit.GetCharFormat(CFM_ALL).dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT), 0u);
}

TEST(DrawEditEx, CharFormatExWithACaretTakesTheWord) {
    CDrawEditEx edit;
    edit.SetRTF("{\\rtf1 one two three}");
    edit.SetSel(5, 5);  // inside "two"
    CharFormat f = Face("Arial");
    // The caret stands between "t" and "w". With nothing selected the format spreads to the word
    // around it, positions 4 to 7, which splits the single run into "one ", "two" and " three".
    edit.SetCharFormatEx(f, CFM_FACE);
    const auto& runs = edit.GetDocument().Paragraphs()[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "two");
    EXPECT_EQ(runs[1].format.szFaceName, "Arial");
}

TEST(DrawEditEx, ParagraphAlignmentAndBullets) {
    CDrawEditEx edit;
    edit.SetRTF("{\\rtf1 one\\par two\\par three}");
    edit.SetSel(5, 6);  // in "two"
    edit.SetParagraphCenter();
    EXPECT_TRUE(edit.ParagraphIsCentered());
    edit.SetSel(0, 1);
    EXPECT_TRUE(edit.ParagraphIsLeft());
    edit.SetSel(2, 10);  // "one" and "two"
    // "one" is left-aligned and "two" centred, so no single alignment can be reported and the mask
    // bit is clear.
    EXPECT_FALSE(edit.GetParagraphFormat().dwMask & PFM_ALIGNMENT);
    edit.SetParagraphRight();
    EXPECT_TRUE(edit.ParagraphIsRight());

    edit.SetSel(0, -1);
    edit.SetParagraphBulleted();
    EXPECT_TRUE(edit.ParagraphIsBulleted());
    ParaFormat p;
    edit.GetParaFormatEx(p);
    EXPECT_EQ(p.dxOffset, 4);
    edit.SetParagraphBulleted();
    EXPECT_FALSE(edit.ParagraphIsBulleted());
    // Switching the bullet off must also take back the offset of 4 that switching it on had set;
    // otherwise the text would stay indented.
    edit.GetParaFormatEx(p);
    EXPECT_EQ(p.dxOffset, 0);
    EXPECT_EQ(p.dxStartIndent, 0);

    // The formatting travels through RTF.
    edit.SetSel(5, 6);
    edit.SetParagraphBulleted();
    CDrawEditEx copy;
    copy.SetRTF(edit.GetRTF());
    EXPECT_TRUE(copy.GetDocument() == edit.GetDocument());
}

TEST(DrawEditEx, ManyWindowlessControlsDrawTheirText) {
    // Every drawable object owns one: constructing them needs no display and no window.
    std::vector<std::unique_ptr<CDrawEditEx>> many;
    for (int i = 0; i < 2000; ++i) many.push_back(std::make_unique<CDrawEditEx>());
    EXPECT_EQ(many.back()->GetWindow(), nullptr);
    EXPECT_EQ(many.back()->GetTextMinSize(), wxSize(0, 0));

    CDrawEditEx& edit = *many.front();
    // \fs counts half points, so 48 is 24 points, large enough to leave plenty of solid pixels.
    edit.SetRTF("{\\rtf1{\\colortbl ;\\red0\\green0\\blue255;}\\fs48\\cf1 WWW}");
    Gdiplus::Bitmap bmp(200, 60);
    Gdiplus::Graphics g(&bmp);
    g.Clear(Gdiplus::Color(Gdiplus::Color::White));
    EXPECT_EQ(edit.Draw(g, Gdiplus::RectF(5, 5, 190, 50)), Gdiplus::Ok);
    int blue = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            Gdiplus::Color c;
            bmp.GetPixel(x, y, &c);
            // The limits allow for blended edges, and the low red value keeps the white
            // background, whose blue is also 255, out of the count.
            if (c.GetB() > 150 && c.GetR() < 100) ++blue;
        }
    EXPECT_GT(blue, 100);
    // Measured at the width of the rectangle drawn into above, so both lay the text out under the
    // same limit.
    Gdiplus::SizeF size = edit.Measure(190);
    EXPECT_GT(size.Width, 40);
    EXPECT_GT(size.Height, 30);
}

TEST(DrawEditEx, SystemFontsAreAppended) {
    CDrawEditEx edit;
    std::vector<std::string> faces{"first"};
    edit.GetSystemFonts(faces);
    // Needs at least one installed font; the entry already in the list must stay in front.
    ASSERT_GT(faces.size(), 1u);
    EXPECT_EQ(faces[0], "first");
}
