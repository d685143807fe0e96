// Plain text measured and laid out as outlines: alignment, line limit, wrapping, vertical writing.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/PlainText.h"

using namespace Gdiplus;
using namespace PlainText;

namespace {

const FontSpec kFont{"宋体", 12, 0};  // 16 px

RectF Laid(const std::string& text, const RectF& rect, const LayoutFormat& format, const FontSpec& font = kFont) {
    GraphicsPath p(FillModeWinding);
    EXPECT_EQ(AddStringToPath(p, text, font, rect, format), Ok);
    RectF b;
    p.GetBounds(&b);
    return b;
}

}  // namespace

TEST(PlainTextTest, MeasureGrowsWithTextAndLines) {
    SizeF ab = MeasureString("AB", kFont), abab = MeasureString("ABAB", kFont), two = MeasureString("AB\nAB", kFont);
    EXPECT_GT(ab.Height, 14);
    EXPECT_LT(ab.Height, 26);
    EXPECT_NEAR(abab.Width, 2 * ab.Width, 0.01);
    EXPECT_NEAR(two.Height, 2 * ab.Height, 0.01);
    EXPECT_NEAR(MeasureString("中", kFont).Width, 16, 0.5);
    // Wrapping at a layout width.
    EXPECT_NEAR(MeasureString("中文中文", kFont, 40).Height, 2 * MeasureString("中", kFont).Height, 0.01);
    // A size of 24 points is twice as big.
    EXPECT_NEAR(MeasureString("AB", FontSpec{"宋体", 24, 0}).Width, 2 * ab.Width, 1.5);
}

TEST(PlainTextTest, AlignmentsPlaceTheBlock) {
    const RectF r(100, 50, 300, 200);
    struct Case {
        Align along, across;
        float left, right, top, bottom;  // expected ink edges, -1: not checked
    } cases[] = {
        {AlignNear, AlignNear, 100, -1, 50, -1},
        {AlignFar, AlignFar, -1, 400, -1, 250},
        {AlignCenter, AlignCenter, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        RectF b = Laid("中文", r, {c.along, c.across, true, false});
        ASSERT_GT(b.Width, 20);
        if (c.left >= 0) {
            EXPECT_NEAR(b.X, c.left, 3);
        }
        if (c.right >= 0) {
            EXPECT_NEAR(b.GetRight(), c.right, 3);
        }
        if (c.top >= 0) {
            EXPECT_NEAR(b.Y, c.top, 5);
        }
        if (c.bottom >= 0) {
            EXPECT_NEAR(b.GetBottom(), c.bottom, 5);
        }
        if (c.along == AlignCenter) {
            EXPECT_NEAR(b.X + b.Width / 2, 250, 1.5);
            EXPECT_NEAR(b.Y + b.Height / 2, 150, 3);
        }
    }
}

TEST(PlainTextTest, LineLimitDropsLinesThatDoNotFitWhole) {
    const float line = MeasureString("中", kFont).Height;
    const RectF r(0, 0, 200, line * 1.5f);
    RectF limited = Laid("中\n中", r, {AlignNear, AlignNear, true, false});
    RectF all = Laid("中\n中", r, {AlignNear, AlignNear, false, false});
    EXPECT_LT(limited.GetBottom(), line);
    EXPECT_GT(all.GetBottom(), line * 1.5f);
    // Even the first line not fitting leaves nothing.
    RectF none = Laid("中", RectF(0, 0, 200, line / 2), {AlignNear, AlignNear, true, false});
    EXPECT_EQ(none.Width, 0);
    // Lines wrap at the rectangle's width.
    RectF wrapped = Laid("中文中文", RectF(0, 0, 40, 200), {AlignNear, AlignNear, false, false});
    EXPECT_LE(wrapped.GetRight(), 40);
    EXPECT_GT(wrapped.Height, line);
}

TEST(PlainTextTest, VerticalWritingRunsDownInColumnsFromTheRight) {
    const RectF r(10, 10, 200, 300);
    RectF one = Laid("中文字", r, {AlignNear, AlignNear, false, true});
    EXPECT_GT(one.Height, 2.5f * one.Width);
    EXPECT_NEAR(one.GetRight(), 210, 4);
    EXPECT_NEAR(one.Y, 10, 3);
    RectF two = Laid("中文字\n中", r, {AlignNear, AlignNear, false, true});
    EXPECT_GT(two.Width, 1.8f * one.Width);  // the second column to the left of the first
    EXPECT_NEAR(two.GetRight(), 210, 4);
    // Latin letters stand upright too: "AB" is taller than wide.
    RectF latin = Laid("AB", r, {AlignNear, AlignNear, false, true});
    EXPECT_GT(latin.Height, latin.Width);
    // Along the column, far alignment puts the text at the bottom.
    RectF far = Laid("中文字", r, {AlignFar, AlignNear, false, true});
    EXPECT_NEAR(far.GetBottom(), 310, 3);
}

TEST(PlainTextTest, UnderlineAndStrikeoutAreOutlines) {
    const RectF r(0, 0, 300, 100);
    GraphicsPath plain, lined;
    AddStringToPath(plain, "AB", kFont, r, {});
    AddStringToPath(lined, "AB", FontSpec{"宋体", 12, StyleUnderline | StyleStrikeout}, r, {});
    EXPECT_EQ(lined.GetPointCount(), plain.GetPointCount() + 8);  // two rectangles
    RectF a, b;
    plain.GetBounds(&a);
    lined.GetBounds(&b);
    EXPECT_GE(b.GetBottom(), a.GetBottom());
}

// Sizes and widths beyond what Pango takes in whole units lay out at its limits: a measure, not a wrap.
TEST(PlainTextTest, HugeFontSizesAndWidthsLayOutAtTheLimits) {
    const FontSpec huge{"宋体", 1e9f, 0};
    const SizeF big = MeasureString("W", huge, 1e12f);
    EXPECT_TRUE(std::isfinite(big.Width) && std::isfinite(big.Height));
    EXPECT_GT(big.Height, 5e4f);  // the largest font: 65535 pixels
    const SizeF wide = MeasureString("a b c d", kFont, 1e12f);
    EXPECT_EQ(wide.Height, MeasureString("a", kFont).Height);  // one line: nothing wraps
}

// Two lines of the largest font end beyond what Pango's whole units hold: the block is still measured
// and laid out (its outlines are whatever the font engine gives at that size).
TEST(PlainTextTest, TwoLinesOfTheLargestFontLayOut) {
    const FontSpec huge{"宋体", 1e9f, 0};
    for (Align across : {AlignNear, AlignCenter, AlignFar}) {
        GraphicsPath p(FillModeWinding);
        EXPECT_EQ(AddStringToPath(p, "W\nW", huge, RectF(0, 0, 5e6f, 6e6f), {AlignNear, across, true, false}), Ok);
        RectF b;
        p.GetBounds(&b);
        EXPECT_TRUE(std::isfinite(b.Y) && std::isfinite(b.Height)) << across;
    }
}

// The font engine makes glyphs of at most 65535 pixels: a larger size is laid out at that, and the
// face stays whole for the texts that follow.
TEST(PlainTextTest, FontsBeyondTheEngineLayOutAtItsLargestAndLeaveTheFaceWhole) {
    const RectF r(0, 0, 300, 100);
    const RectF before = Laid("中文", r, {});
    for (bool vertical : {false, true}) {
        const RectF huge = Laid("W", RectF(0, 0, 1e7f, 1e7f), {AlignNear, AlignNear, false, vertical}, {"宋体", 1e9f, 0});
        EXPECT_GT(std::max(huge.Width, huge.Height), 30000) << vertical;
        EXPECT_LT(std::max(huge.Width, huge.Height), 70000) << vertical;
    }
    const RectF after = Laid("中文", r, {});
    EXPECT_NEAR(after.Width, before.Width, 0.01);
    EXPECT_NEAR(after.Height, before.Height, 0.01);
}
