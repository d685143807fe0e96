// The rich-text document model: positions, formats over ranges, words.
#include <gtest/gtest.h>

#include "platform/RichText.h"

using namespace RichText;

namespace {

CharFormat Bold() {
    CharFormat f;
    f.dwMask = CFM_BOLD;
    f.dwEffects = CFE_BOLD;
    return f;
}

}  // namespace

TEST(RichTextDocument, PositionsCountCharactersAndParagraphMarks) {
    Document doc = Document::FromPlainText("ab\r\n\xE4\xB8\xAD" "c\n");  // "ab", "中c", ""
    ASSERT_EQ(doc.Paragraphs().size(), 3u);
    EXPECT_EQ(doc.Length(), 2u + 1 + 2 + 1 + 0);
    EXPECT_EQ(doc.PlainText(), "ab\n\xE4\xB8\xAD" "c\n");
    EXPECT_TRUE(Document().IsEmpty());
}

TEST(RichTextDocument, CharFormatOverRanges) {
    struct Case { long start, end; const char* boldText; bool markOfFirstBold; };
    const Case cases[] = {
        {1, 4, "b\xE4\xB8\xAD", true},     // across the first paragraph mark
        {3, 4, "\xE4\xB8\xAD", false},     // inside the second paragraph
        {0, -1, "ab\xE4\xB8\xAD" "c", true},  // everything
        {2, 2, "", false},                 // a caret in a non-empty paragraph changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Document doc = Document::FromPlainText("ab\n\xE4\xB8\xAD" "c");
        doc.SetCharFormat(c.start, c.end, Bold());
        std::string bold;
        for (const Paragraph& p : doc.Paragraphs())
            for (const TextRun& r : p.runs)
                if (r.format.dwEffects & CFE_BOLD) bold += r.text;
        EXPECT_EQ(bold, c.boldText);
        EXPECT_EQ((doc.Paragraphs()[0].markFormat.dwEffects & CFE_BOLD) != 0, c.markOfFirstBold);
        CharFormat read = doc.GetCharFormat(c.start, c.end);
        EXPECT_TRUE(read.dwMask & CFM_BOLD);  // uniform over the range just set
        EXPECT_EQ(read.dwEffects & CFE_BOLD, *c.boldText ? CFE_BOLD : 0u);
    }
    Document mixed = Document::FromPlainText("abcd");
    mixed.SetCharFormat(1, 2, Bold());
    EXPECT_FALSE(mixed.GetCharFormat(0, 3).dwMask & CFM_BOLD);
    EXPECT_TRUE(mixed.GetCharFormat(0, 3).dwMask & CFM_FACE);
    EXPECT_TRUE(mixed.GetCharFormat(2, 2).dwEffects & CFE_BOLD);  // the character before the caret
    EXPECT_FALSE(mixed.GetCharFormat(0, 0).dwEffects & CFE_BOLD);  // at the start: the one after it

    Document empty;
    CharFormat big;
    big.dwMask = CFM_SIZE;
    big.yHeight = 480;
    empty.SetCharFormat(0, 0, big);  // a caret in an empty paragraph sets what it will show
    EXPECT_EQ(empty.Paragraphs()[0].markFormat.yHeight, 480);
}

TEST(RichTextDocument, ParaFormatTouchesTheParagraphsOfTheRange) {
    struct Case { long start, end; bool centred[3]; };
    const Case cases[] = {
        {0, 0, {true, false, false}},
        {1, 3, {true, false, false}},  // ends at the start of the second paragraph
        {1, 4, {true, true, false}},
        {7, 7, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start * 10 + c.end);
        Document doc = Document::FromPlainText("ab\ncd\nef");
        ParaFormat p;
        p.dwMask = PFM_ALIGNMENT;
        p.wAlignment = PFA_CENTER;
        doc.SetParaFormat(c.start, c.end, p);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(doc.Paragraphs()[i].format.wAlignment == PFA_CENTER, c.centred[i]) << i;
    }
}

TEST(RichTextDocument, WordAtPosition) {
    Document doc = Document::FromPlainText("one, \xE4\xB8\xAD\xE6\x96\x87x y");  // "one, 中文x y"
    struct Case { long pos, start, end; };
    const Case cases[] = {{1, 0, 3}, {3, 3, 4}, {6, 5, 8}, {9, 9, 10}, {10, 10, 10}};
    for (const Case& c : cases) {
        long s = -1, e = -1;
        doc.WordAt(c.pos, &s, &e);
        EXPECT_EQ(s, c.start) << c.pos;
        EXPECT_EQ(e, c.end) << c.pos;
    }
}
