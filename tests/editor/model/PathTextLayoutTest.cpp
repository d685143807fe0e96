// Glyph outlines with their cache and kerning, and text laid along a polyline or a circle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "editor/model/PathTextLayout.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

LOGFONTA Font(const char* face, int height = -40) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = 400;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

GraphicsPath Polyline(std::vector<PointF> pts) {
    GraphicsPath p;
    p.AddLines(pts.data(), static_cast<int>(pts.size()));
    return p;
}

// Exposes the cache's maps to the tests.
class Layout : public CPathTextLayout {
public:
    using CPathTextLayout::CPathTextLayout;
    using CPathTextLayout::m_mapGlyphs;
    using CPathTextLayout::m_mapKerning;
};

float Advance(CGlyphPathCache& cache, uint32_t code) {
    PointF pen(0, 0);
    cache.GetStringPath(code, 0, pen, nullptr);
    return pen.X;
}

int Figures(const GraphicsPath& p) {
    int n = 0;
    for (Gdiplus::BYTE t : p.Types()) n += (t & Gdiplus::PathPointTypePathTypeMask) == Gdiplus::PathPointTypeStart ? 1 : 0;
    return n;
}

RectF Bounds(const GraphicsPath& p) {
    RectF b;
    p.GetBounds(&b);
    return b;
}

}  // namespace

TEST(PathTextLayoutTest, PointAtDistance) {
    struct Case {
        PointF a, b, c;
        float r2, expected;
    } cases[] = {
        {{0, 0}, {10, 0}, {0, 0}, 25, 0.5f},     // from the centre outwards
        {{-10, 0}, {10, 0}, {0, 0}, 25, -1},     // both ends outside: no answer even though it crosses
        {{1, 0}, {2, 0}, {0, 0}, 25, -1},        // both ends inside
        {{10, 0}, {0, 0}, {0, 0}, 25, 0.5f},     // from outside inwards
        {{0, 5}, {10, 5}, {0, 0}, 25, 0},        // starts on the circle, the line touches it there
        {{5, 0}, {5, 10}, {0, 0}, 25, 0},        // starts on the circle, leaves it
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CPathTextLayout::PointAtDistance(c.a, c.b, c.c, c.r2), c.expected)
            << c.a.X << "," << c.a.Y << " -> " << c.b.X << "," << c.b.Y;
}

TEST(PathTextLayoutTest, PointAtIndexOnThePolyline) {
    GraphicsPath guide = Polyline({{0, 0}, {10, 0}, {10, 10}});
    CPathTextLayout layout(&guide, 2.5f);
    struct Case {
        float x;
        PointF expected;
    } cases[] = {{0, {0, 0}}, {0.25f, {2.5f, 0}}, {1.5f, {10, 5}}, {1.999f, {10, 9.99f}},
                 {2.0f, {0, 0}}, {7, {0, 0}}, {-0.5f, {0, 0}}, {NAN, {0, 0}}};
    for (const Case& c : cases) {
        PointF p = layout.PointAtIndex(c.x);
        EXPECT_NEAR(p.X, c.expected.X, 1e-4) << c.x;
        EXPECT_NEAR(p.Y, c.expected.Y, 1e-4) << c.x;
    }
    EXPECT_EQ(guide.GetPointCount(), 3);  // the caller's path is not changed
}

TEST(PathTextLayoutTest, IndexAtDistanceByChords) {
    GraphicsPath straight = Polyline({{0, 0}, {10, 0}});
    CPathTextLayout line(&straight, 2.5f);
    EXPECT_FLOAT_EQ(line.IndexAtDistance(0.2f, 3), 0.5f);
    EXPECT_FLOAT_EQ(line.IndexAtDistance(0.2f, 9), -1);  // runs off the end
    EXPECT_FLOAT_EQ(line.IndexAtDistance(-0.1f, 1), -1);
    EXPECT_FLOAT_EQ(line.IndexAtDistance(1.0f, 1), -1);  // not on a segment

    GraphicsPath corner = Polyline({{0, 0}, {10, 0}, {10, 10}});
    CPathTextLayout bent(&corner, 2.5f);
    // Straight-line distance: from (0, 0) the point 10 * sqrt(2) away is the far corner.
    EXPECT_NEAR(bent.IndexAtDistance(0, 10 * std::sqrt(2.0f)), 2.0f, 1e-4);
    // From (5, 0), distance 5 * sqrt(2) reaches (10, 5).
    EXPECT_NEAR(bent.IndexAtDistance(0.5f, 5 * std::sqrt(2.0f)), 1.5f, 1e-4);
    EXPECT_EQ(bent.ParamAtChord(0.5f, 3), bent.IndexAtDistance(0.5f, 3));
}

TEST(PathTextLayoutTest, GlyphCacheAdvancesAndSpaces) {
    GraphicsPath guide = Polyline({{0, 0}, {1000, 0}});
    Layout layout(&guide, 2.5f);
    layout.SetFont(Font("Arial"), 1);
    GraphicsPath out;
    PointF pen(5, 7);
    layout.GetStringPath(' ', 0, pen, &out);
    EXPECT_EQ(out.GetPointCount(), 0);  // a space adds no figure
    EXPECT_GT(pen.X, 5);
    EXPECT_EQ(pen.Y, 7);
    float space = pen.X - 5;
    layout.GetStringPath('H', 0, pen, &out);
    EXPECT_EQ(Figures(out), 1);
    EXPECT_NEAR(Bounds(out).X, 5 + space, 6);  // the glyph sits at the pen position
    EXPECT_LT(Bounds(out).GetBottom(), 7.5f);    // upright: above the baseline
    EXPECT_EQ(layout.m_mapGlyphs.size(), 2u);
    layout.GetStringPath('H', 0, pen, &out);    // cached: no new entry
    EXPECT_EQ(layout.m_mapGlyphs.size(), 2u);
    EXPECT_EQ(Figures(out), 2);
}

TEST(PathTextLayoutTest, DoubleByteCharacterIsOneGlyph) {
    GraphicsPath guide = Polyline({{0, 0}, {1000, 0}});
    for (const std::string& text : {std::string("中A"), std::string("\xD6\xD0" "A")}) {  // UTF-8, and GBK bytes
        Layout layout(&guide, 2.5f);
        layout.SetFont(Font("宋体"), 1);
        GraphicsPath out;
        EXPECT_EQ(layout.LayoutText(&out, text, 0), 1);
        ASSERT_EQ(layout.m_mapGlyphs.size(), 2u);
        EXPECT_EQ(layout.m_mapGlyphs.begin()->first, 'A');
        EXPECT_EQ(layout.m_mapGlyphs.rbegin()->first, 0xD6D0u);
        EXPECT_NEAR(layout.m_mapGlyphs.rbegin()->second.advanceX, 40, 2);
        EXPECT_GT(layout.m_mapGlyphs.rbegin()->second.path->GetPointCount(), 8);
        EXPECT_EQ(out.GetFillMode(), Gdiplus::FillModeWinding);
    }
    EXPECT_EQ(CGlyphPathCache::CodeToUnicode(0xD6D0), U'中');
    EXPECT_EQ(CGlyphPathCache::CodeToUnicode('A'), U'A');
    EXPECT_EQ(CGlyphPathCache::CodeToUnicode(0x81), 0xFFFDu);
}

TEST(PathTextLayoutTest, FlipZeroMirrorsTheGlyphs) {
    GraphicsPath guide = Polyline({{0, 0}, {1000, 0}});
    RectF b[2];
    for (int flip : {0, 1}) {
        CPathTextLayout layout(&guide, 2.5f);
        layout.SetFont(Font("Arial"), flip);
        GraphicsPath out;
        layout.LayoutText(&out, "HE", 0);
        b[flip] = Bounds(out);
    }
    EXPECT_GT(b[0].Y, -0.5f);  // below the guide
    EXPECT_LT(b[1].GetBottom(), 0.5f);  // above it
    EXPECT_NEAR(b[0].GetBottom(), -b[1].Y, 0.01);
    EXPECT_NEAR(b[0].Width, b[1].Width, 0.01);
}

TEST(PathTextLayoutTest, LayoutStopsAtTheEndOrAtZeroWidth) {
    LOGFONTA lf = Font("Arial");
    GraphicsPath longGuide = Polyline({{0, 0}, {1000, 0}});
    Layout probe(&longGuide, 2.5f);
    probe.SetFont(lf, 1);
    const float h = Advance(probe, 'H'), i = Advance(probe, 'I');
    ASSERT_GT(h, i);

    struct Case {
        float guideLength, spacing;
        const char* text;
        int figures;
    } cases[] = {
        {h - 1, 0, "H", 0},             // the first glyph does not fit
        {h + 1, 0, "HH", 1},            // the second one does not
        {1000, -i, "HIH", 1},           // I has zero width: stop there
        {1000, 0, "HIH", 3},
        {1000, 0, "H H", 2},
    };
    for (const Case& c : cases) {
        GraphicsPath guide = Polyline({{0, 0}, {c.guideLength, 0}});
        CPathTextLayout layout(&guide, 2.5f);
        layout.SetFont(lf, 1);
        GraphicsPath out;
        EXPECT_EQ(layout.LayoutText(&out, c.text, c.spacing), 1);
        EXPECT_EQ(Figures(out), c.figures) << c.text << " on " << c.guideLength;
    }
}

TEST(PathTextLayoutTest, KerningMovesTheNextGlyph) {
    GraphicsPath guide = Polyline({{0, 0}, {1000, 0}});
    Layout layout(&guide, 2.5f);
    layout.SetFont(Font("DejaVu Sans"), 1);
    PointF alone(0, 0), kerned(0, 0);
    layout.GetStringPath('A', 0, alone, nullptr);
    layout.GetStringPath('A', 'V', kerned, nullptr);
    float amount = layout.m_mapKerning.at({'A', 'V'});
    EXPECT_LT(amount, 0);
    EXPECT_FLOAT_EQ(kerned.X, alone.X + amount);
    // Along the guide the V starts that much closer.
    GraphicsPath out;
    float x = layout.PlaceGlyph('A', 'V', &out, 0, 0);
    EXPECT_NEAR(layout.PointAtIndex(x).X, alone.X + amount, 1e-3);
    layout.SetFont(Font("DejaVu Sans"), 1);  // a new font forgets the amounts
    EXPECT_TRUE(layout.m_mapKerning.empty());
}

TEST(PathTextLayoutTest, RotationFactorZeroKeepsVerticalStrokesVertical) {
    GraphicsPath slanted = Polyline({{0, 0}, {300, 300}});
    std::set<long> xs[2];
    for (int k : {0, 1}) {
        CPathTextLayout layout(&slanted, 2.5f);
        layout.SetFont(Font("DejaVu Sans"), 1);
        layout.m_fRotateFactor = static_cast<float>(k);
        GraphicsPath out;
        layout.LayoutText(&out, "I", 0);
        ASSERT_GT(out.GetPointCount(), 3);
        for (const PointF& p : out.Points()) xs[k].insert(std::lround(p.X * 100));
    }
    EXPECT_EQ(xs[0].size(), 2u);  // the stem's two sides stay vertical
    EXPECT_GT(xs[1].size(), 2u);  // turned with the path
}

TEST(PathTextLayoutTest, TextAroundACircle) {
    GraphicsPath circle;
    circle.AddEllipse(RectF(0, 0, 200, 200));  // centre (100, 100), radius 100, clockwise on screen
    CPathTextLayout layout(&circle, 2.5f);
    layout.SetFont(Font("Arial", -20), 1);
    GraphicsPath out;
    layout.LayoutText(&out, "ABCDEFGH", 2);
    EXPECT_EQ(Figures(out) >= 8, true);
    // Upright glyphs stand on the outside of a clockwise guide.
    for (const PointF& p : out.Points()) {
        float r = std::hypot(p.X - 100, p.Y - 100);
        EXPECT_GT(r, 97);
        EXPECT_LT(r, 125);
    }
    // Each glyph's chord is its advance plus the spacing.
    float x0 = 0;
    float x1 = layout.PlaceGlyph('A', 'B', nullptr, x0, 2);
    PointF a = layout.PointAtIndex(x0), b = layout.PointAtIndex(x1);
    PointF pen(0, 0);
    layout.GetStringPath('A', 'B', pen, nullptr);
    EXPECT_NEAR(std::hypot(b.X - a.X, b.Y - a.Y), pen.X + 2, 1e-3);
}
