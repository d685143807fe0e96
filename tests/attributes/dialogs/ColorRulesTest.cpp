/*
 * Checks the plain arithmetic and lookups behind the colour controls, with no window involved.
 * Slider, percentage and colour conversions are compared with fixed tables of values. The message
 * tests then look registered names up in both directions and send through a bare wxEvtHandler to
 * see the result come back.
 */
#include <gtest/gtest.h>

#include "attributes/dialogs/AttrMessages.h"
#include "attributes/dialogs/ColorRules.h"

// The slider counts transparency: alpha is 255 minus the position, and the percentage is position
// * 100 / 255 cut to a whole number, so 254 gives 99.6 and reads 99. Positions outside 0..255 are
// held at the nearer end first, as 300 and -4 show.
TEST(ColorRules, SliderPositionsGivePercentAndAlpha) {
    struct Case { int position, percent, alpha; };
    const Case cases[] = {{0, 0, 255}, {1, 0, 254}, {3, 1, 252}, {128, 50, 127}, {254, 99, 1}, {255, 100, 0},
                          {300, 100, 0}, {-4, 0, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(PercentOfSlider(c.position), c.percent) << c.position;
        EXPECT_EQ(AlphaOfSlider(c.position), c.alpha) << c.position;
    }
    EXPECT_EQ(SliderOfAlpha(127), 128);
    EXPECT_EQ(SliderOfAlpha(255), 0);
}

TEST(ColorRules, TypedPercentagesAreHeldToTheRange) {
    const int cases[][2] = {{-5, 0}, {0, 0}, {42, 42}, {100, 100}, {101, 100}, {250, 100}};
    for (const auto& c : cases) EXPECT_EQ(ClampPercent(c[0]), c[1]) << c[0];
}

// COLORREF keeps red in its lowest byte and a GDI+ colour keeps it in bits 16 to 23, so the
// channels have to be reordered, not copied. Going back to a COLORREF drops the alpha, here 0x7F.
TEST(ColorRules, ColourReferencesAndRecordColours) {
    // Pure red picked on a bar enters the record under the page's alpha; the text reads 255,0,0.
    const COLORREF red = MakeColorRef(255, 0, 0);
    EXPECT_EQ(ColorFromRef(red, 0x80).GetValue(), 0x80FF0000u);
    EXPECT_EQ(ColorText(red), "255,0,0");
    EXPECT_EQ(ColorRefOf(Gdiplus::Color(0x7F123456)), MakeColorRef(0x12, 0x34, 0x56));
    EXPECT_EQ(ColorText(MakeColorRef(1, 2, 3)), "1,2,3");
}

TEST(ColorRules, PaletteOrder) {
    EXPECT_EQ(kColorBarPalette[0], MakeColorRef(0, 0, 0));
    EXPECT_EQ(kColorBarPalette[1], MakeColorRef(0xA5, 0x2A, 0x00));
    EXPECT_EQ(kColorBarPalette[16], MakeColorRef(0xFF, 0, 0));
    EXPECT_EQ(kColorBarPalette[33], MakeColorRef(0xFF, 0xFE, 0x99));
    EXPECT_EQ(kColorBarPalette[39], MakeColorRef(0xFF, 0xFF, 0xFF));
}

// Names are matched exactly as registered. OBJECTM_SHEMETEXTTUREATTR goes with "ShemeTextureAttr",
// so a name can't be derived from its constant.
TEST(AttrMessages, RegisteredNamesAndTypes) {
    const std::pair<wxEventType, const char*> cases[] = {
        {OBJECTM_RESET_FILLATTR, "ResetFillAttr"},   {OBJECTM_RESET_SHADOWATTR, "ResetShadowAttr"},
        {OBJECTM_RESET_LINEATTR, "ResetLineAttr"},   {OBJECTM_RESET_TEXTATTR, "ResetTextAttr"},
        {OBJECTM_SHEMEFILLATTR, "ShemeFillAttr"},    {OBJECTM_SHEMETEXTTUREATTR, "ShemeTextureAttr"},
        {OBJECTM_SHEMECUSTOMATTR, "ShemeCustomAttr"}, {OBJECTM_SHEMELINEATTR, "ShemeLineAttr"},
        {OBJECTM_SHEMESHADOWATTR, "ShemeShadowAttr"}};
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(RegisteredAttrMessageName(type), name);
        EXPECT_EQ(RegisteredAttrMessage(name), type);
    }
    // An unregistered type gives an empty name, and part of a name such as "ResetFill" matches
    // nothing.
    EXPECT_EQ(RegisteredAttrMessageName(WM_ATTR_WELLCHOSEN), "");
    EXPECT_EQ(RegisteredAttrMessage("ResetFill"), wxEVT_NULL);
}

TEST(AttrMessages, SentMessageReachesTheHandlerAtOnce) {
    wxEvtHandler receiver;
    std::vector<std::pair<intptr_t, intptr_t>> got;
    receiver.Bind(WM_ATTR_CHANGESTOP, [&](CAttrMessageEvent& e) {
        got.emplace_back(e.GetWParam(), e.GetLParam());
        e.SetResult(1);
    });
    EXPECT_EQ(SendAttrMessage(&receiver, WM_ATTR_CHANGESTOP, 500, 3), 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_pair(intptr_t(500), intptr_t(3)));
    EXPECT_EQ(SendAttrMessage(&receiver, WM_ATTR_DELETESTOP, 1, 0), 0);  // nobody handles it
}
