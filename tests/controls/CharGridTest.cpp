// The character grid without a window: cell geometry, hit test, hover and selection rules, and the
// characters that the codes of a font show.
#include <gtest/gtest.h>

#include "controls/CharCodeMap.h"
#include "controls/CharListEx.h"
#include "platform/FontCoverage.h"
#include "platform/TextCodec.h"

namespace {

CharGridLogic Grid(int items = 226) {
    CharGridLogic grid;  // items 44 wide, rows 40 high
    grid.SetClientWidth(5 * 44 + 10);
    grid.SetItemCount(items);
    return grid;
}

}  // namespace

TEST(CharGrid, CellsAndHitTest) {
    CharGridLogic grid = Grid();
    EXPECT_EQ(grid.Columns(), 5);
    EXPECT_EQ(grid.CellRect(6), wxRect(44 + 2, 40, 42, 40));
    struct Case {
        wxPoint point;
        int cell;
    };
    const Case cases[] = {
        {{1, 1}, -1},    // the 2 pixels left of the first cell
        {{2, 0}, 0},     {{45, 39}, -1}, {{46, 39}, 1},  {{46, 40}, 6}, {{219, 79}, 9},
        {{230, 10}, -1},  // right of the last column
        {{2, 44 * 40 + 5}, 220},
        {{3 * 44 + 2, 44 * 40 + 5}, 223},  // row 44: items 220 to 224
        {{4 * 44 + 2, 44 * 40 + 5}, -1},   // items 224 and 225 are no cells
        {{2, 45 * 40 + 5}, -1},
        {{46, 44 * 40 + 5}, 221},
    };
    for (const Case& c : cases) EXPECT_EQ(grid.HitTest(c.point), c.cell) << c.point.x << "," << c.point.y;
    // Scrolled by a row, the second row is at the top.
    grid.SetScrollY(40);
    EXPECT_EQ(grid.HitTest({2, 0}), 5);
    // Fewer items than cells: only the items are hit.
    EXPECT_EQ(Grid(3).HitTest({3 * 44 + 2, 1}), -1);
}

TEST(CharGrid, HoverChangesOnlyOnAnotherCell) {
    CharGridLogic grid = Grid();
    EXPECT_EQ(grid.MoveTo({10, 10}), (std::vector<int>{0}));
    EXPECT_TRUE(grid.MoveTo({20, 30}).empty());  // same cell: nothing to send
    EXPECT_TRUE(grid.MoveTo({1, 1}).empty());    // no cell: the hover stays
    EXPECT_EQ(grid.Hover(), 0);
    EXPECT_EQ(grid.MoveTo({50, 10}), (std::vector<int>{1, 0}));
    EXPECT_EQ(grid.Hover(), 1);
}

TEST(CharGrid, ClicksSelect) {
    CharGridLogic grid = Grid();
    EXPECT_TRUE(grid.Click({1, 1}).empty());  // a miss changes nothing
    EXPECT_EQ(grid.Selected(), -1);
    EXPECT_EQ(grid.Click({50, 50}), (std::vector<int>{6}));
    EXPECT_EQ(grid.Click({10, 10}), (std::vector<int>{0, 6}));
    EXPECT_EQ(grid.Click({10, 10}), (std::vector<int>{0}));  // the same cell is reported again
    EXPECT_TRUE(grid.Click({1, 1}).empty());
    EXPECT_EQ(grid.Selected(), 0);
}

TEST(CharCodeMap, CodePagesOfOrdinaryFonts) {
    struct Case {
        const char* face;
        int code;
        char32_t ch;
    };
    const Case cases[] = {
        // Chinese faces go through GBK: a lead byte alone shows nothing.
        {"宋体", 'A', U'A'},     {"宋体", 0x80, U'€'}, {"宋体", 0xA1, 0}, {"宋体", 0xFF, 0},
        {"黑体", 0x7E, U'~'},
        // Western faces through code page 1252.
        {"DejaVu Sans", 0x80, U'€'}, {"DejaVu Sans", 0x93, U'“'}, {"DejaVu Sans", 0xE9, U'é'},
        {"DejaVu Sans", 0x81, 0},    {"Arial", 0xA9, U'©'},      {"Arial", 31, 0},
        {"Arial", 256, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CharCodeMap(c.face).ToUnicode(c.code), c.ch) << c.face << " " << c.code;
    EXPECT_EQ(CharCodeMap("宋体").GetSource(), CharCodeMap::CodePageGbk);
    EXPECT_EQ(CharCodeMap("Arial").GetSource(), CharCodeMap::CodePage1252);
    EXPECT_EQ(CharCodeMap("Arial").ToUtf8(0xE9), "é");
}

TEST(CharCodeMap, SymbolFonts) {
    struct Case {
        const char* face;
        int code;
        char32_t substitute;
    };
    const Case cases[] = {
        {"Symbol", 0x61, U'α'},          {"Symbol", 0x22, U'∀'},          {"Webdings", 0x61, 0x2714},
        {"Webdings", 0x21, 0x1F577},     {"Wingdings", 0x4A, 0x263A},     {"wingdings 2", 0x50, 0x1F5F8},
        {"Wingdings 3", 0x70, 0x25B2},
    };
    for (const Case& c : cases) {
        CharCodeMap map(c.face);
        if (FontCoverage::HasCharacter(c.face, 0xF041)) {
            // Installed with its symbol map: the font's own characters.
            EXPECT_EQ(map.GetSource(), CharCodeMap::SymbolMap);
            EXPECT_EQ(map.ToUnicode(c.code), 0xF000 + static_cast<char32_t>(c.code)) << c.face;
        } else {
            EXPECT_EQ(map.GetSource(), CharCodeMap::SymbolSubstitute) << c.face;
            EXPECT_EQ(map.ToUnicode(c.code), c.substitute) << c.face << " " << c.code;
            EXPECT_TRUE(FontCoverage::IsInstalled(map.DrawFace())) << map.DrawFace();
        }
    }
}

TEST(CharCodeMap, SymbolStringsAreDrawnAsTheFontShowsThem) {
    struct Case {
        const char* face;
        std::u16string s;
    };
    const Case cases[] = {{"Webdings", u"a!"}, {"Symbol", u"a\u4e2d"}, {"Arial", u"a!"}, {"宋体", u"中a"}};
    for (const Case& c : cases) {
        const CharCodeMap map(c.face);
        std::string utf8, face;
        CharCodeMap::MapSymbolString(c.s, c.face, utf8, face);
        EXPECT_EQ(face, map.DrawFace()) << c.face;
        std::string expected;
        const bool symbol = map.GetSource() == CharCodeMap::SymbolMap || map.GetSource() == CharCodeMap::SymbolSubstitute;
        for (char16_t ch : c.s)
            expected += symbol && ch <= 255 ? map.ToUtf8(ch) : TextCodec::Utf16ToUtf8(std::u16string(1, ch));
        EXPECT_EQ(utf8, expected) << c.face;
        if (symbol) EXPECT_NE(utf8.substr(0, 1), "a") << c.face;  // not the letter itself
    }
}
