// Rich-text drawing into image surfaces: where the ink goes, its colour, alignment and scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/Gdiplus.h"
#include "platform/RichTextRender.h"
#include "platform/Rtf.h"

using namespace Gdiplus;
using namespace RichText;

namespace {

// Draws documents read from RTF onto white bitmaps and judges them by the pixels whose colour
// passes a test. Render makes the bitmap, FindInk reduces the matching pixels to an Ink box, and
// the tests compare that box with layout units, which equal pixels at scale 1. The last test draws
// nothing and checks how font names resolve.
struct Ink {
    // The bounds start inverted, so the first matching pixel replaces all four. Until then Width
    // and Height are meaningless negative numbers: check Any first.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive pixel bounds
    int count = 0;
    bool Any() const { return count > 0; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Ink FindInk(const Bitmap& bmp, const std::function<bool(const Color&)>& match) {
    Ink ink;
    for (int y = 0; y < static_cast<int>(bmp.GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(bmp.GetWidth()); ++x) {
            Color c;
            bmp.GetPixel(x, y, &c);
            if (!match(c)) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    return ink;
}

// Red blended into white keeps R at 255 while G and B fall, so a half-covered edge pixel (255,
// 128, 128) is not counted. The ink box is therefore slightly tighter than the glyph outline.
bool Reddish(const Color& c) { return c.GetR() > 150 && c.GetG() < 110 && c.GetB() < 110; }
bool Bluish(const Color& c) { return c.GetB() > 150 && c.GetR() < 110 && c.GetG() < 110; }
bool Dark(const Color& c) { return c.GetR() < 128 && c.GetG() < 128 && c.GetB() < 128; }

// Two lines of 24 points (32 units): bold red Latin letters, then blue Chinese in 宋体.
const char kTwoLines[] =
    "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
    "\\f0\\fs48\\cf1\\b HHHH\\par\\f1\\cf2\\b0 \\'d6\\'d0\\'ce\\'c4\\'d6\\'d0\\par}";

// The rectangle is in units before scaling but w and h are pixels, so a caller that raises the
// scale must enlarge the bitmap too.
std::unique_ptr<Bitmap> Render(const Document& doc, int w, int h, const RectF& rect, REAL scale) {
    auto bmp = std::make_unique<Bitmap>(w, h);
    Graphics g(bmp.get());
    g.Clear(Color(Color::White));
    g.ScaleTransform(scale, scale);
    EXPECT_EQ(DrawDocument(g, doc, rect), Ok);
    return bmp;
}

}  // namespace

TEST(RichTextRender, TwoStyledLinesPutInkInTheirRowsAndColours) {
    RtfReadResult r = ReadRtf(kTwoLines);
    ASSERT_TRUE(r.ok);
    auto bmp = Render(r.document, 400, 200, RectF(10, 10, 380, 180), 1);
    Ink red = FindInk(*bmp, Reddish), blue = FindInk(*bmp, Bluish);
    ASSERT_TRUE(red.Any());
    ASSERT_TRUE(blue.Any());
    // Line 1 (32 units high plus leading) starts at the top; line 2 lies wholly below it.
    EXPECT_GE(red.top, 10);
    EXPECT_LT(red.top, 10 + 16);
    EXPECT_GE(red.left, 10);
    EXPECT_LT(red.left, 10 + 8);
    EXPECT_GT(red.Height(), 18);  // a capital H of 32-unit type
    EXPECT_LT(red.Height(), 34);
    EXPECT_LT(red.bottom, blue.top);
    EXPECT_LT(blue.bottom, 10 + 100);
    // Three Chinese characters drawn about one em (32) wide each by a font that has them.
    EXPECT_GT(blue.Width(), 70);
    EXPECT_LT(blue.Width(), 110);
    // Measured at the width of the drawing rectangle, 380, so both break lines alike.
    SizeF size = MeasureDocument(r.document, 380);
    EXPECT_GT(size.Height, 2 * 32.0f);
    EXPECT_LT(size.Height, 2 * 50.0f);
}

TEST(RichTextRender, DoublingTheScaleDoublesTheInk) {
    RtfReadResult r = ReadRtf(kTwoLines);
    ASSERT_TRUE(r.ok);
    auto one = Render(r.document, 400, 200, RectF(10, 10, 380, 180), 1);
    auto two = Render(r.document, 800, 400, RectF(10, 10, 380, 180), 2);
    for (auto match : {Reddish, Bluish}) {
        Ink a = FindInk(*one, match), b = FindInk(*two, match);
        ASSERT_TRUE(a.Any() && b.Any());
        // The scale applies to the rectangle's origin as well: ink starting near x 10 moves to
        // near 20. The slack covers edges rounded to whole pixels.
        EXPECT_NEAR(b.left, 2 * a.left, 3);
        EXPECT_NEAR(b.top, 2 * a.top, 3);
        EXPECT_NEAR(b.Width(), 2 * a.Width(), 4);
        EXPECT_NEAR(b.Height(), 2 * a.Height(), 4);
    }
}

TEST(RichTextRender, ParagraphAlignmentPlacesTheLine) {
    struct Case { const char* word; double expectedCentre; };
    // The rectangle runs from x 20 to x 320; the ink of "III" is narrow, so its centre tells the alignment.
    const Case cases[] = {{"\\ql", 20 + 10}, {"\\qc", 170}, {"\\qr", 320 - 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::string rtf = std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard") + c.word + "\\f0\\fs36 III\\par}";
        RtfReadResult r = ReadRtf(rtf);
        ASSERT_TRUE(r.ok);
        auto bmp = Render(r.document, 340, 60, RectF(20, 5, 300, 50), 1);
        Ink ink = FindInk(*bmp, Dark);
        ASSERT_TRUE(ink.Any());
        EXPECT_NEAR((ink.left + ink.right) / 2.0, c.expectedCentre, 12);
    }
}

TEST(RichTextRender, ChineseFacesResolveToAnInstalledChineseFont) {
    std::string songti = ResolveFontFamily("\xE5\xAE\x8B\xE4\xBD\x93");  // 宋体
    EXPECT_FALSE(songti.empty());
    EXPECT_EQ(ResolveFontFamily("SimSun"), songti);
    std::vector<std::string> faces = InstalledFaceNames();
    // The resolved name must be spelled exactly as in the installed list, not merely name the same
    // font.
    EXPECT_NE(std::find(faces.begin(), faces.end(), songti), faces.end());
    EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));
}
