/*
 * Checks how stored line attributes map to combo items, how a picked or typed width becomes the
 * values to send, and how the items are drawn. The mapping and parsing tests run plain functions
 * over tables of inputs. The width choice goes through a model whose prompt is replaced by a
 * lambda, so the typed value, unit and confirmation come from the table. The drawing test renders
 * items into bitmaps and probes single pixels or small areas.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "attributes/dialogs/LineCombos.h"
#include "tests/attributes/dialogs/FakeHost.h"

using LineLists::Kind;

// Values outside the list fall back to item 0, both for styles (0 to 21) and for arrows (0 to 42).
// Widths are shifted by one, so width 3 is item 2; zero or less gives -1, and a large width such
// as 12 stops at item 6.
TEST(LineCombos, ItemsOfStyles) {
    const int styles[][2] = {{0, 0}, {5, 5}, {21, 21}, {22, 0}, {-1, 0}};
    for (const auto& c : styles) EXPECT_EQ(LineLists::StyleItem(c[0]), c[1]) << c[0];
    const int arrows[][2] = {{0, 0}, {42, 42}, {43, 0}, {-1, 0}};
    for (const auto& c : arrows) EXPECT_EQ(LineLists::ArrowItem(c[0]), c[1]) << c[0];
    const int widths[][2] = {{0, -1}, {-3, -1}, {1, 0}, {3, 2}, {7, 6}, {12, 6}};
    for (const auto& c : widths) EXPECT_EQ(LineLists::WidthItem(c[0]), c[1]) << c[0];
}

// The number gets two decimals, is padded to five characters and then framed by one space on each
// side. So 12.5 becomes " 12.50 ", while 3.00 is one character short and gets a second leading
// space.
TEST(LineCombos, CustomWidthText) {
    EXPECT_EQ(LineLists::FormatWidth(2.999), "  3.00 ");
    EXPECT_EQ(LineLists::FormatWidth(12.5), " 12.50 ");
    EXPECT_EQ(LineLists::FormatWidth(1234.5), " 1234.50 ");
}

TEST(LineCombos, ChoosingWidths) {
    struct Case { int item; double typed; int unit; bool confirmed; bool send; intptr_t whole; double value; const char* text; };
    const Case cases[] = {
        {3, 0, 0, true, true, 4, 4, "4"},
        {0, 0, 0, true, true, 1, 1, "1"},
        {7, 2.999, 0, true, true, 3, 2.999, "  3.00 "},
        {7, 2.5, 1, true, true, 2, 2.5, "  2.50 "},    // sent in the chosen unit (centimetres)
        {7, 0.25, 2, true, true, 0, 0.25, "  0.25 "},  // a quarter inch still stands as a float
        // Typed far too large: the whole number the receiver reads as an int is the largest int.
        {7, 3e9, 0, true, true, INT_MAX, 3e9, " 3000000000.00 "},
        {7, 1e30, 0, true, true, INT_MAX, 1e30, " 1000000000000000019884624838656.00 "},
        {7, HUGE_VAL, 0, true, true, INT_MAX, HUGE_VAL, "   inf "},
        {7, -1.5, 0, true, false, 0, 0, "x"},          // refused
        {7, 0, 0, true, false, 0, 0, "x"},             // refused
        {7, 5, 0, false, false, 0, 0, "x"},            // cancelled
        {8, 0, 0, true, false, 0, 0, "x"},             // no such item
    };
    for (const Case& c : cases) {
        CLineWidthModel m;
        // The marker shows whether Choose wrote a new label: a refused, cancelled or unknown item
        // must leave it at "x".
        m.m_strWidth = "x";
        const auto choice = m.Choose(c.item, [&](double& w, int& u) {
            w = c.typed;
            u = c.unit;
            return c.confirmed;
        });
        EXPECT_EQ(choice.send, c.send) << c.item << " " << c.typed;
        if (c.send) {
            EXPECT_EQ(choice.whole, c.whole);
            // Infinity minus infinity is NaN, which would fail EXPECT_NEAR, so an infinite width
            // is compared exactly.
            if (std::isinf(c.value)) EXPECT_EQ(choice.value, c.value);
            else EXPECT_NEAR(choice.value, c.value, 1e-9);
            EXPECT_EQ(choice.unit, c.unit);
        }
        EXPECT_EQ(m.m_strWidth, c.text);
    }
}

TEST(LineCombos, CustomWidthEntry) {
    float w = 0;
    EXPECT_TRUE(CCustLineSize::ParseWidth(" 2.5 ", w));
    EXPECT_FLOAT_EQ(w, 2.5f);
    for (const char* bad : {"", "abc", "0", "-1", "1x"}) EXPECT_FALSE(CCustLineSize::ParseWidth(bad, w)) << bad;
    // A width beyond any float is taken as the largest one (the drawing refuses it as beyond its reach).
    EXPECT_TRUE(CCustLineSize::ParseWidth("1e300", w));
    EXPECT_EQ(w, FLT_MAX);
}

namespace {
std::unique_ptr<Gdiplus::Bitmap> Item(Kind kind, int i, const std::string& text = "") {
    return DialogPaint::Render(200, 20, [&](Gdiplus::Graphics& g, const CRect& rc) {
        LineLists::PaintItem(g, kind, i, rc, 6, Gdiplus::Color(0xFF000000), text);
    });
}
}  // namespace

TEST(LineCombos, ItemPictures) {
    auto solid = Item(Kind::Style, 1);
    EXPECT_EQ(PixelAt(*solid, 100, 10), 0xFF000000u);  // the sample line, at the middle
    EXPECT_EQ(PixelAt(*solid, 100, 5), 0xFFFFFFFFu);
    EXPECT_TRUE(DarkIn(*solid, 5, 2, 12, 16));         // the number

    auto dotted = Item(Kind::Style, 3);
    int ink = 0;
    // Counts the fully black pixels among 140 columns of the middle row; an unbroken black line
    // would give 140 and an empty row 0.
    for (int x = 40; x < 180; ++x) ink += PixelAt(*dotted, x, 10) == 0xFF000000u;
    EXPECT_GT(ink, 40);
    EXPECT_LT(ink, 110);  // gaps

    auto none = Item(Kind::Style, 0);
    EXPECT_FALSE(DarkIn(*none, 120, 0, 200, 20));  // only the number and "无线条样式" near the left
    EXPECT_TRUE(DarkIn(*none, 38, 0, 80, 20));

    // Item 6 stands for width 7, so around the middle row 10 it reaches rows 8 and 12. Item 0 is
    // width 1 and leaves row 7 free.
    auto wide = Item(Kind::Width, 6);
    EXPECT_TRUE(DarkIn(*wide, 100, 8, 101, 9));
    EXPECT_TRUE(DarkIn(*wide, 100, 12, 101, 13));
    auto thin = Item(Kind::Width, 0);
    EXPECT_FALSE(DarkIn(*thin, 100, 7, 101, 8));

    auto start = Item(Kind::StartArrow, 1), end = Item(Kind::EndArrow, 1);
    EXPECT_TRUE(DarkIn(*start, 23, 6, 33, 9) || DarkIn(*start, 23, 11, 33, 14));  // head at the left
    EXPECT_FALSE(DarkIn(*start, 170, 4, 189, 9));
    EXPECT_TRUE(DarkIn(*end, 175, 6, 190, 9) || DarkIn(*end, 175, 11, 190, 14));  // head at the right
    EXPECT_FALSE(DarkIn(*end, 23, 4, 40, 9));
}
