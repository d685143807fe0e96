/*
 * Checks the logic behind the small controls: the number filter of an edit field, the shaded
 * caption and the colour bar. The filter remembers the last accepted text between calls, so its
 * test depends on the order of the edits. The colour bar likewise carries its chosen colour from
 * one step to the next. Shading is checked first as a list of bands, then on pixels of rendered
 * bitmaps.
 */
#include <gtest/gtest.h>

#include "attributes/dialogs/ColorBar.h"
#include "attributes/dialogs/ColorRules.h"
#include "attributes/dialogs/DigitalEdit.h"
#include "attributes/dialogs/PrefsStatic.h"
#include "tests/attributes/dialogs/FakeHost.h"

TEST(DigitalEdit, WholeTextIsANumber) {
    struct Case { const char* text; bool ok; };
    // Unfinished entries such as "", "-" and "12." must pass, or -20 and 12.5 could not be typed
    // one character at a time. A minus anywhere but first, a second point, spaces and exponents
    // are refused.
    const Case cases[] = {{"", true},     {"12", true},    {"12.5", true}, {"-20", true},  {"-", true},
                          {".5", true},   {"-500", true},  {"12.", true},  {"1a2", false}, {"a12", false},
                          {"12a", false}, {"1.2.3", false}, {"--1", false}, {"1-", false},  {"2-0", false},
                          {" 1", false},  {"1e3", false}};
    for (const Case& c : cases) EXPECT_EQ(CDigitFilter::IsNumberText(c.text), c.ok) << c.text;
}

TEST(DigitalEdit, RefusedEditsGoBackToTheLastNumber) {
    CDigitFilter f;
    EXPECT_EQ(f.Filter("1"), "1");
    EXPECT_EQ(f.Filter("12"), "12");
    EXPECT_EQ(f.Filter("1a2"), "12");   // a letter typed inside
    // The result is 12 and not 12.5 because 12.5 was never passed to this filter: it returns the
    // last accepted text, not a repaired form of the new one.
    EXPECT_EQ(f.Filter("12.5."), "12");  // a second point is refused...
    EXPECT_EQ(f.Filter("-12"), "-12");  // ...a leading minus is not
    EXPECT_EQ(f.Filter(""), "");
}

TEST(PrefsStatic, BandsAreShadedTowardsBlack) {
    int rest = -1;
    // Bands are listed from the right edge leftwards, so the front one starts at 512 - 2 = 510.
    // The width given back in rest is the strip at the left that no band covers.
    const auto wide = Caption::Bands(0, 512, MakeColorRef(200, 200, 200), &rest);
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(wide.front().width, 2);
    EXPECT_EQ(wide.front().x, 510);
    EXPECT_EQ(rest, 2);
    EXPECT_EQ(wide.front().color & 0xFF, 200u);  // next to the right edge: the face colour (truncated shade)

    const auto narrow = Caption::Bands(0, 100, MakeColorRef(200, 100, 50), &rest);
    EXPECT_EQ(narrow.front().width, 1);
    EXPECT_EQ(rest, 1);  // the leftmost column stays black
    EXPECT_EQ(narrow.back().x, 1);
    // The shade drops with the square of the distance from the right edge, in integer division. At
    // x = 1 the distance is 99, so red is 200 - 9801 * 200 / 10000 = 200 - 196 = 4.
    EXPECT_EQ(narrow.back().color, MakeColorRef(200 - 99 * 99 * 200 / 10000, 100 - 99 * 99 * 100 / 10000, 50 - 99 * 99 * 50 / 10000));

    // Wide controls keep their shades (the squares exceed 32 bits).
    const auto huge = Caption::Bands(0, 6000, MakeColorRef(255, 255, 255), &rest);
    for (const Caption::Band& b : huge) ASSERT_LE(b.color & 0xFF, 255u);
    EXPECT_GE(huge.front().color & 0xFF, 254u);
    EXPECT_LE(huge.back().color & 0xFF, 2u);
    // 6000 * 6000 * 255 is about 9.18 billion, more than 32 bits hold. Starting at 255, the
    // highest channel value, lets the first band pass whatever its shade.
    uint32_t previous = 255;
    for (const Caption::Band& b : huge) {
        ASSERT_LE(b.color & 0xFF, previous);  // darker towards the left, never wrapping round
        previous = b.color & 0xFF;
    }
}

TEST(PrefsStatic, CaptionPicture) {
    auto p = CPrefsStatic::MakeCaptionBitmap(100, 30, MakeColorRef(200, 200, 200), MakeColorRef(255, 255, 255),
                                             MakeColorRef(128, 128, 128), "", "");
    EXPECT_EQ(PixelAt(*p, 0, 15), 0xFF000000u);
    EXPECT_EQ(PixelAt(*p, 99, 15), 0xFFC8C8C8u);
    auto captioned = CPrefsStatic::MakeCaptionBitmap(300, 30, MakeColorRef(200, 200, 200), MakeColorRef(255, 255, 255),
                                                     MakeColorRef(128, 128, 128), "", "ABC");
    bool grey = false;
    for (int x = 120; x < 160 && !grey; ++x)
        for (int y = 5; y < 25 && !grey; ++y) grey = PixelAt(*captioned, x, y) == 0xFF808080u;
    EXPECT_TRUE(grey);  // the caption in the shadow colour, in the middle
}

TEST(ColorBar, CellsButtonAndChoices) {
    CColorBarModel bar;
    // A hit gives the cell index, kOther for the button, or -1 outside both.
    EXPECT_EQ(bar.HitTest(CPoint(3, 3)), 0);
    const CRect red = bar.CellRect(16);
    EXPECT_EQ(bar.HitTest(CPoint(red.left + 5, red.top + 5)), 16);
    const CRect button = bar.ButtonRect();
    EXPECT_EQ(bar.HitTest(CPoint(button.left + 10, button.top + 5)), CColorBarModel::kOther);
    EXPECT_EQ(bar.HitTest(CPoint(500, 500)), -1);

    // A plain cell needs no prompt, so the callback may be null here. The button asks it for a
    // colour; when it returns false, the old colour stays and Choose returns false too.
    EXPECT_TRUE(bar.Choose(CPoint(red.left + 5, red.top + 5), nullptr));
    EXPECT_EQ(bar.GetColor(), MakeColorRef(255, 0, 0));
    EXPECT_EQ(ColorText(bar.GetColor()), "255,0,0");
    EXPECT_FALSE(bar.Choose(CPoint(button.left + 10, button.top + 5), [](COLORREF&) { return false; }));
    EXPECT_EQ(bar.GetColor(), MakeColorRef(255, 0, 0));
    EXPECT_TRUE(bar.Choose(CPoint(button.left + 10, button.top + 5), [](COLORREF& c) {
        c = MakeColorRef(1, 2, 3);
        return true;
    }));
    EXPECT_EQ(bar.GetColor(), MakeColorRef(1, 2, 3));

    const CSize s = bar.BestSize();
    auto p = DialogPaint::Render(s.cx, s.cy, [&](Gdiplus::Graphics& g, const CRect& rc) { bar.Paint(g, rc); });
    // A bitmap pixel holds red in its third byte, while a COLORREF holds it in the lowest, so the
    // colour 255,0,0 reads as 0xFFFF0000 here.
    EXPECT_EQ(PixelAt(*p, red.left + 9, red.top + 9), 0xFFFF0000u);
    EXPECT_TRUE(DarkIn(*p, button.left + 4, button.top + 2, button.left + 40, button.bottom - 2));  // "其他颜色..."
}
