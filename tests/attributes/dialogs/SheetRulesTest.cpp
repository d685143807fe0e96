// What the attribute sheets send and when, and the small value rules of the pages.
#include <gtest/gtest.h>

#include "attributes/dialogs/AttrMessages.h"
#include "attributes/dialogs/SheetRules.h"

// The records go in as text, line, shadow, fill, the reverse of the expected result, which shows
// that TakeSends follows its own fixed order and not the order of the changes. It also clears what
// was pending, so a second call returns nothing.
TEST(ObjectSheetRecords, SendsChangedGroupsInFillShadowLineTextOrder) {
    CObjectSheetRecords sheet;
    EXPECT_TRUE(sheet.TakeSends().empty());  // OK without a change sends nothing
    sheet.TakeText(TextStruct());
    sheet.TakeLine(LineStruct());
    sheet.TakeShadow(ShadowStruct());
    sheet.TakeCustom(CustomStruct());
    const std::vector<wxEventType> expected = {OBJECTM_RESET_FILLATTR, OBJECTM_RESET_SHADOWATTR, OBJECTM_RESET_LINEATTR,
                                               OBJECTM_RESET_TEXTATTR};
    EXPECT_EQ(sheet.TakeSends(), expected);
    EXPECT_TRUE(sheet.TakeSends().empty());  // Apply then OK without a further change: nothing more
}

TEST(ObjectSheetRecords, LastChangedFillPageDecidesTheFillType) {
    struct Case {
        std::vector<int> pages;  // 1 pattern, 3 texture, 5 custom, in the order changed
        int fillType;
    };
    // Page 1 maps to fill type 0, page 3 to 1 and page 5 to 2. Only the last entry counts, so {5,
    // 3, 1, 5} ends at 2 although the brush and the texture changed as well.
    const Case cases[] = {{{3, 1}, 0}, {{1, 3}, 1}, {{1, 5}, 2}, {{5, 3, 1, 5}, 2}};
    for (const Case& c : cases) {
        CObjectSheetRecords sheet;
        BrushStruct brush;
        brush.SetFillType(17);
        TextureStruct texture;
        texture.SetTextureStyle(5);
        CustomStruct custom;
        custom.SetFillType(60);
        for (int page : c.pages) {
            if (page == 1) sheet.TakeBrush(brush);
            if (page == 3) sheet.TakeTexture(texture);
            if (page == 5) sheet.TakeCustom(custom);
        }
        EXPECT_EQ(sheet.m_FillStruct.GetFillType(), c.fillType);
        // However many fill pages changed, the fill group is reported by a single message.
        EXPECT_EQ(sheet.TakeSends(), std::vector<wxEventType>{OBJECTM_RESET_FILLATTR});
        // Every fill page changed on the way keeps its record in the group.
        for (int page : c.pages) {
            if (page == 1) EXPECT_EQ(sheet.m_FillStruct.m_Brush.GetFillType(), 17);
            if (page == 3) EXPECT_EQ(sheet.m_FillStruct.m_Texture.GetTextureStyle(), 5);
            if (page == 5) EXPECT_EQ(sheet.m_FillStruct.m_Custom.GetFillType(), 60);
        }
    }
}

// OK sends the page but leaves it pending, so a second OK sends it again. Apply sends once and
// clears it, and Cancel clears it without sending. One state object lives through a whole script,
// because each result depends on the steps before it.
TEST(OnePageState, OkKeepsTheChangeApplyAndCancelForgetIt) {
    struct Step {
        const char* what;  // "change", "ok", "apply", "cancel"
        int sends;         // page index sent, -1 none
    };
    const std::vector<std::vector<Step>> scripts = {
        {{"ok", -1}},
        {{"change", -1}, {"ok", 0}, {"ok", 0}},
        {{"change", -1}, {"apply", 0}, {"ok", -1}},
        {{"change", -1}, {"cancel", -1}, {"ok", -1}},
        {{"apply", -1}, {"change", -1}, {"apply", 0}, {"apply", -1}},
    };
    for (const auto& script : scripts) {
        COnePageState s;
        for (const Step& step : script) {
            const std::string what = step.what;
            if (what == "change") {
                s.PageChanged(0);
                continue;
            }
            // Apply has no flag of its own: it is the call with both arguments false.
            EXPECT_EQ(s.Button(what == "ok", what == "cancel"), step.sends) << what;
        }
    }
}

// The twelve cells cover fill types 53 to 64. Cells 9 and 10 bring up the picker, whose shape
// number equals the fill type (62 and 63); cell 11 brings up the dial, and the other cells show
// neither.
TEST(PageRules, CustomWellCellGivesKindAndTheControlsShown) {
    for (int cell = 0; cell < 12; ++cell) {
        const PageRules::CustomCell c = PageRules::CustomWellCell(cell);
        EXPECT_EQ(c.fillType, cell + 53);
        EXPECT_EQ(c.showPicker, cell == 9 || cell == 10) << cell;
        EXPECT_EQ(c.showDial, cell == 11) << cell;
    }
    EXPECT_EQ(PageRules::CustomWellCell(9).pickerShape, 62);
    EXPECT_EQ(PageRules::CustomWellCell(10).pickerShape, 63);
    EXPECT_EQ(PageRules::CustomWellCell(3).fillType, 56);
}

// The percentage is transparency, so alpha falls as it grows: 50 gives 255 * 50 / 100 = 127.5, cut
// to 127. Input outside 0 to 100 ends at the nearer limit, 0 for 150 and 255 for -5.
TEST(PageRules, CustomAlphaOfThePercentage) {
    const std::pair<int, int> cases[] = {{0, 255}, {50, 127}, {100, 0}, {150, 0}, {-5, 255}};
    for (auto [pct, alpha] : cases) EXPECT_EQ(PageRules::CustomAlpha(pct), alpha) << pct;
}

// The whole text must be a finite number: trailing letters, a leading space, "nan" and "1e999",
// which overflows a double, are refused. Font sizes drop the fraction, so 10.7 becomes 10; zero,
// negative sizes and one as large as 5000 fail.
TEST(PageRules, NumbersAndFontSizes) {
    double v = 0;
    for (const char* bad : {"", "-", ".", "12a", "1e999", " 5", "nan"}) EXPECT_FALSE(PageRules::ParseNumber(bad, v)) << bad;
    ASSERT_TRUE(PageRules::ParseNumber("-20.5", v));
    EXPECT_DOUBLE_EQ(v, -20.5);
    const std::pair<const char*, int> sizes[] = {{"72", 72}, {"13", 13}, {"10.7", 10}, {"1", 1}};
    for (auto [text, size] : sizes) {
        int got = 0;
        ASSERT_TRUE(PageRules::ParseFontSize(text, got)) << text;
        EXPECT_EQ(got, size);
    }
    int got = 0;
    for (const char* bad : {"0", "-3", "abc", "", "5000"}) EXPECT_FALSE(PageRules::ParseFontSize(bad, got)) << bad;
}

TEST(PageRules, ZoomText) {
    EXPECT_EQ(PageRules::ZoomText(100), "100 %");
    EXPECT_EQ(PageRules::ZoomText(5), "5 %");
}
