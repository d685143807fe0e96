// Glyph outlines from installed fonts: orientation, curves, missing characters, kerning, sizes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/GlyphOutline.h"
#include "platform/RichTextRender.h"

using namespace Gdiplus;
using GlyphOutline::FontRequest;
using GlyphOutline::OutlineFont;

namespace {

std::unique_ptr<OutlineFont> Open(const char* face, int height = -40) {
    FontRequest r;
    r.face = face;
    r.height = height;
    auto f = OutlineFont::Create(r);
    EXPECT_NE(f, nullptr) << face;
    return f;
}

RectF BoundsOf(const GraphicsPath& p) {
    RectF b;
    p.GetBounds(&b);
    return b;
}

}  // namespace

TEST(GlyphOutlineTest, UprightGlyphStandsAboveTheBaselineAndMirrorsWithoutFlip) {
    auto font = Open("Arial");
    GraphicsPath up, down;
    PointF a1, a2;
    font->GetGlyph(U'H', true, up, a1);
    font->GetGlyph(U'H', false, down, a2);
    RectF bu = BoundsOf(up), bd = BoundsOf(down);
    // Cap height of a 40 px em: about 28 px above the baseline.
    EXPECT_LT(bu.Y, -20);
    EXPECT_NEAR(bu.GetBottom(), 0, 0.5);
    EXPECT_NEAR(bd.Y, 0, 0.5);
    EXPECT_NEAR(bd.GetBottom(), -bu.Y, 0.01);
    EXPECT_EQ(a1.X, a2.X);
    EXPECT_GT(a1.X, 20);
    EXPECT_EQ(a1.Y, 0);
    EXPECT_EQ(a1.X, std::round(a1.X));  // whole pixels
    // "O" has two contours, each a closed figure made of curves.
    GraphicsPath o;
    PointF ao;
    font->GetGlyph(U'O', true, o, ao);
    int closes = 0, beziers = 0;
    for (BYTE t : o.Types()) {
        closes += (t & PathPointTypeCloseSubpath) ? 1 : 0;
        beziers += ((t & PathPointTypePathTypeMask) == PathPointTypeBezier) ? 1 : 0;
    }
    EXPECT_EQ(closes, 2);
    EXPECT_GT(beziers, 0);
    EXPECT_TRUE(o.IsVisible(PointF(ao.X / 2, -14)) == false);  // the counter is empty (alternate fill)
}

TEST(GlyphOutlineTest, ChineseFaceNamesReachAChineseFont) {
    for (const char* face : {"宋体", "黑体", "SimSun", ""}) {
        auto font = Open(face);
        GraphicsPath p;
        PointF adv;
        font->GetGlyph(U'中', true, p, adv);
        EXPECT_GT(p.GetPointCount(), 4) << face;
        EXPECT_NEAR(adv.X, 40, 2) << face;
    }
}

TEST(GlyphOutlineTest, SpaceAndMissingCharactersAreEmptyWithAnAdvance) {
    auto font = Open("Arial");
    for (char32_t ch : {U' ', U'\U0010FFFD'}) {
        GraphicsPath p;
        PointF adv;
        font->GetGlyph(ch, true, p, adv);
        EXPECT_EQ(p.GetPointCount(), 0);
        EXPECT_GT(adv.X, 0);
    }
}

TEST(GlyphOutlineTest, LatinFontTakesChineseCharactersFromAnotherFont) {
    FontRequest r;
    r.face = "DejaVu Sans";
    r.height = -40;
    auto font = OutlineFont::Create(r);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
    GraphicsPath p;
    PointF adv;
    font->GetGlyph(U'字', true, p, adv);
    EXPECT_GT(p.GetPointCount(), 4);
}

TEST(GlyphOutlineTest, KerningOfAV) {
    auto font = Open("DejaVu Sans");
    EXPECT_LT(font->GetKerning(U'A', U'V'), 0);
    EXPECT_EQ(font->GetKerning(U'H', U'H'), 0);
}

TEST(GlyphOutlineTest, HeightsAsLogicalFonts) {
    EXPECT_EQ(Open("Arial", -30)->EmPixels(), 30);
    float cellEm = Open("Arial", 30)->EmPixels();  // the cell holds ascent and descent
    EXPECT_LT(cellEm, 30);
    EXPECT_GT(cellEm, 20);
    EXPECT_EQ(Open("Arial", 0)->EmPixels(), 16);
}

// Heights from a drawing file may be any int: a cell height times the face's units per em does not
// overflow, and an em beyond the largest the text layouts draw is drawn at that largest em, its
// glyphs and advances finite.
TEST(GlyphOutlineTest, HeightsBeyondTheLargestEmGiveTheLargestEm) {
    const float largest = float(RichText::kMaxFontSize / 1024);
    const struct {
        int height;
        float em;  // 0: between the largest em and a tenth of it (a cell holds more than the em)
    } cases[] = {
        {1572014175, largest}, {INT_MAX, largest}, {INT_MIN, largest}, {-INT_MAX, largest},
        {-100000, largest}, {-65535, 65535}, {-65534, 65534}, {70000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        auto font = Open("Arial", c.height);
        ASSERT_NE(font, nullptr);
        if (c.em > 0) {
            EXPECT_EQ(font->EmPixels(), c.em);
        } else {
            EXPECT_LE(font->EmPixels(), largest);
            EXPECT_GT(font->EmPixels(), largest / 10);
        }
        GraphicsPath p;
        PointF adv;
        font->GetGlyph(U'H', true, p, adv);
        const RectF b = BoundsOf(p);
        EXPECT_GT(adv.X, 0);
        EXPECT_LE(adv.X, largest * 2);
        EXPECT_LT(std::fabs(b.Y), largest * 2);
        EXPECT_LT(std::fabs(b.GetRight()), largest * 2);
    }
}

TEST(GlyphOutlineTest, BoldAndItalicRequestsChangeTheOutline) {
    FontRequest r;
    r.face = "宋体";  // one weight and no italic installed: both are made from the regular face
    r.height = -40;
    auto regular = OutlineFont::Create(r);
    r.weight = 700;
    r.italic = true;
    auto styled = OutlineFont::Create(r);
    GraphicsPath a, b;
    PointF aa, ab;
    regular->GetGlyph(U'I', true, a, aa);
    styled->GetGlyph(U'I', true, b, ab);
    EXPECT_GT(BoundsOf(b).Width, BoundsOf(a).Width + 4);
    EXPECT_GE(ab.X, aa.X);
}
