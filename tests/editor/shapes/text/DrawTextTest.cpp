/*
 * Checks a text box shape from layout through hit testing and storage to painting. Tests that need
 * exact coordinates first install a fixed-size measurer, then build the box, because the layout
 * measures the lines as it runs; the others use the real font metrics and compare with bounds or
 * tolerances. The storage tests turn a box into bytes, edit or cut those bytes, and read them back
 * into a fresh box. The painting tests draw onto a white picture and count coloured pixels inside
 * and outside the laid-out rectangle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/text/DrawText.h"
#include "editor/shapes/text/TextMeasure.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using Gdiplus::SizeF;
using namespace ShapeTest;

namespace {

// Every character 10 wide and 20 high; a 'T' makes its line 30 high.
SizeF FixedWidth(const std::u16string& line, const TextMeasure::Font&) {
    // One 'T' anywhere is enough: "TT" is 20 wide and still 30 high.
    const float h = line.find(u'T') != std::u16string::npos ? 30.0f : 20.0f;
    // An empty string would come out 0 wide here, so the 10 wide empty line expected below shows
    // that the layout measures "Q" in its place.
    return SizeF(10.0f * float(line.size()), h);
}

// Returns a box already laid out. The bounds go in before the layout because they supply the
// anchor (left edge, centre or right edge, and the top); afterwards the box holds the fitted
// bounds instead.
std::unique_ptr<CDrawText> Box(CCanvas& layer, std::vector<std::u16string> lines, int align, RectF bounds) {
    auto box = std::make_unique<CDrawText>(&layer);
    box->m_nAlign = align;
    box->SetBoundRect(bounds);
    for (auto& l : lines) box->AddLine(l);
    box->RecalcLayout();
    return box;
}

// Joins the parallel origin and size arrays, where entry i belongs to line i. They are read
// without a check, so a box with lines must have been laid out first; with no lines the arrays are
// not touched.
std::vector<RectF> LineRects(const CDrawText& box) {
    std::vector<RectF> out;
    for (size_t i = 0; i < box.m_arrLines.size(); ++i)
        out.emplace_back(box.m_pLineOrigins[i].X, box.m_pLineOrigins[i].Y, box.m_pLineSizes[i].Width,
                         box.m_pLineSizes[i].Height);
    return out;
}

// The bytes of the text box's own record: what follows the first 'common' bytes.
std::vector<uint8_t> OwnRecord(CDrawText& box, size_t common) {
    // The stored record must hold at least 'common' bytes, or the iterator range below is invalid.
    const std::vector<uint8_t> all = Stored(box);
    return std::vector<uint8_t>(all.begin() + long(common), all.end());
}

}  // namespace

TEST(DrawText, ConstructedEmptyWithKindNameAndNoFrame) {
    CCanvas layer;
    CDrawText box(&layer);
    EXPECT_EQ(box.m_nObjectKind, 40);
    EXPECT_EQ(box.GetName(), "Shape_Text");
    EXPECT_EQ(box.m_nAlign, 2);
    EXPECT_TRUE(box.m_arrLines.empty());
    EXPECT_EQ(box.m_line->GetLineStyle(), 0);
    // A null result and an object of another class both turn into null in the cast, so one check
    // covers a missing kind 40 and a wrongly registered one.
    std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(40, &layer);
    EXPECT_NE(dynamic_cast<CDrawText*>(made.get()), nullptr);
}

// Compares line rectangles and fitted bounds with hand-computed ones. With bounds 100..140, "abc"
// is 30 wide: centred it starts at 120 - 15 = 105, right-aligned at 140 - 30 = 110.
TEST(DrawText, LayoutAnchorsEveryLineOnTheAlignedEdgeAndStacksThem) {
    TextMeasure::ScopedMeasurer fixed(FixedWidth);
    CCanvas layer;
    struct Case {
        int align;
        std::vector<std::u16string> lines;
        std::vector<RectF> expected;
        RectF bounds;
    };
    // The initial height of 10 plays no part: the fitted height is the sum of the lines. For "T",
    // "a", "TT" the tops are 50, 80 and 100, and the total is 30 + 20 + 30 = 80.
    const std::vector<Case> cases = {
        // centred on x = 120 (bounds 100..140), from the top 50
        {2, {u"abc", u"de"}, {RectF(105, 50, 30, 20), RectF(110, 70, 20, 20)}, RectF(105, 50, 30, 40)},
        // ending at the right edge 140
        {3, {u"abc", u"de"}, {RectF(110, 50, 30, 20), RectF(120, 70, 20, 20)}, RectF(110, 50, 30, 40)},
        // starting at the left edge 100 (any value other than 2 and 3)
        {0, {u"abc", u"de"}, {RectF(100, 50, 30, 20), RectF(100, 70, 20, 20)}, RectF(100, 50, 30, 40)},
        {7, {u"abc"}, {RectF(100, 50, 30, 20)}, RectF(100, 50, 30, 20)},
        // an empty line keeps the size of "Q"
        {2, {u"ab", u"", u"c"}, {RectF(110, 50, 20, 20), RectF(115, 70, 10, 20), RectF(115, 90, 10, 20)},
         RectF(110, 50, 20, 60)},
        // lines of different heights follow each other without overlapping
        {0, {u"T", u"a", u"TT"}, {RectF(100, 50, 10, 30), RectF(100, 80, 10, 20), RectF(100, 100, 20, 30)},
         RectF(100, 50, 20, 80)},
        // no lines: nothing
        {2, {}, {}, RectF(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        auto box = Box(layer, c.lines, c.align, RectF(100, 50, 40, 10));
        const std::vector<RectF> rects = LineRects(*box);
        // Must stop the test on a mismatch, since the loop below indexes the expected list by the
        // number of actual lines.
        ASSERT_EQ(rects.size(), c.expected.size()) << c.align;
        for (size_t i = 0; i < rects.size(); ++i) ExpectNear(rects[i], c.expected[i]);
        ExpectNear(box->GetPosition(), c.bounds);
        // Box() does not set this flag itself, and it is expected even for the box with no lines.
        EXPECT_EQ(box->m_bPlaced, 1);
        // Laid out again, it stays where it is.
        box->RecalcLayout();
        // The fitted box keeps its anchor, so a second layout changes nothing: 105..135 is still
        // centred on 120, and 110..140 still ends at 140.
        ExpectNear(box->GetPosition(), c.bounds);
    }
}

// Runs with the real measurer. The single "Q" gives the height of one row; 200 wide letters that
// wrapped would come out several rows high and narrower.
TEST(DrawText, ALongLineIsMeasuredUnwrapped) {
    CCanvas layer;
    auto box = Box(layer, {u"Q", std::u16string(200, u'W')}, 2, RectF(0, 0, 0, 0));
    ASSERT_TRUE(box->HasLayout());
    EXPECT_GT(box->m_pLineSizes[1].Width, 1000.0f);
    EXPECT_NEAR(box->m_pLineSizes[1].Height, box->m_pLineSizes[0].Height, 0.5f);
}

// The measurer depends on the point size, so a changed rectangle proves that the box was measured
// again with the new font.
TEST(DrawText, TheFontSettersLayTheBoxOutAgainAndHandlesDoNot) {
    TextMeasure::ScopedMeasurer fixed([](const std::u16string& line, const TextMeasure::Font& f) {
        return SizeF(float(f.points) * float(line.size()), float(f.points) * 2);
    });
    CCanvas layer;
    auto box = Box(layer, {u"ab"}, 2, RectF(0, 0, 0, 0));
    box->SetTextFontSize(10);
    // Two characters at 10 points are 20 wide and 20 high, and centring them on x = 0 puts the
    // left edge at -10.
    ExpectNear(box->GetPosition(), RectF(-10, 0, 20, 20));
    TextStruct t = box->m_text;
    t.SetTextFontSize(20);
    box->SetText(t);
    ExpectNear(box->GetPosition(), RectF(-20, 0, 40, 40));
    // The call reports 1, yet the rectangle stays as the text made it: the size follows from the
    // font and the lines, not from a target rectangle.
    EXPECT_EQ(box->MoveTo(RectF(0, 0, 500, 500)), 1);
    ExpectNear(box->GetPosition(), RectF(-20, 0, 40, 40));

    // A move shifts the bounds and the line origins together by (5, 7), from (-20, 0) to (-15, 7).
    // If only one of them moved, the text would be drawn away from its box.
    box->MoveBy(5, 7);
    ExpectNear(box->GetPosition(), RectF(-15, 7, 40, 40));
    ExpectNear(box->m_pLineOrigins[0], PointF(-15, 7));

    // Clone hands over a raw pointer that the caller owns. With 1 as second argument the copy
    // keeps the same guid, and it arrives with its line origins filled in.
    std::unique_ptr<CDrawObj> copy(box->Clone(&layer, 1));
    auto* c = dynamic_cast<CDrawText*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_guid, box->m_guid);
    EXPECT_EQ(c->m_arrLines, box->m_arrLines);
    ExpectNear(c->m_pLineOrigins[0], PointF(-15, 7));
    EXPECT_EQ(c->m_nAlign, 2);
}

TEST(DrawText, HitTestsHoldLeftAndTopEdgesOnly) {
    CCanvas layer;
    CDrawText box(&layer);
    box.SetBoundRect(RectF(10, 20, 30, 40));  // grown by 3: x in [7, 43), y in [17, 63)
    struct Case {
        PointF p;
        int mode;
        int expected;
    };
    // In mode 1 the result is a handle number and the body does not count: (13, 20) lies inside
    // the box but just past handle 1, and gives 0. Handle 5 is the bottom right corner, (40, 60).
    const Case cases[] = {
        {{7, 17}, 0, 1},      {{6.9f, 30}, 0, 0},  {{43, 30}, 0, 0}, {{42.9f, 30}, 0, 1},
        {{20, 63}, 0, 0},     {{20, 62.9f}, 0, 1}, {{20, 16.9f}, 0, 0},
        // handle 1 at (10, 20): [7, 13) x [17, 23); handle 2 at (25, 20)
        {{7, 17}, 1, 1},      {{13, 20}, 1, 0},    {{22, 20}, 1, 2}, {{40, 60}, 1, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(box.HitTest(c.p, c.mode), c.expected) << c.p.X << "," << c.p.Y << " " << c.mode;

    // Vertex snapping: handle 1's box is [4, 16) x [14, 26).
    PointF p(4, 14);
    // The point is passed by reference. A hit moves it onto the vertex and returns the handle
    // number; a miss returns -1 and leaves it as it was.
    EXPECT_EQ(box.HitTestVertex(p), 1);
    ExpectNear(p, PointF(10, 20));
    p = PointF(16, 30);
    EXPECT_EQ(box.HitTestVertex(p), -1);
    ExpectNear(p, PointF(16, 30));

    // A rectangle dragged up and to the left has negative sizes and is normalised: this one spans
    // (9, 19) to (50, 70) and encloses the box. Overlap alone is not enough, as the next rectangle
    // starts at x = 11 and leaves the box's first column out.
    EXPECT_EQ(box.IntersectsRect(RectF(50, 70, -41, -51)), 1);
    EXPECT_EQ(box.IntersectsRect(RectF(11, 20, 40, 40)), 0);
}

TEST(DrawText, NamedPropertiesAreCDrawObjs) {
    CCanvas layer;
    CDrawText box(&layer);
    // Returns 1 for a name that is handled and 0 for an unknown one.
    EXPECT_EQ(box.SetPropertyValue("拾取距离", PropertyValue(9.0f)), 1);
    EXPECT_FLOAT_EQ(box.m_fPickDistance, 9.0f);
    EXPECT_EQ(box.SetPropertyValue("没有这个", PropertyValue(1)), 0);
}

TEST(DrawText, LinesAreStoredAsWideStrings) {
    CCanvas layer;
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;  // after FF FE FF
    };
    // The length field grows in steps: one byte up to 254, then FF and 16 bits, then FF FF FF and
    // 32 bits. 65534 already takes the longest form.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        CDrawText box(&layer);
        // An empty box ends with its alignment and line count, 4 bytes apiece. Taking the shared
        // part's size from a real record keeps the test independent of how long that part is.
        const size_t common = Stored(box).size() - 8;
        std::u16string line(c.length, u'中');
        box.AddLine(line);
        const std::vector<uint8_t> own = OwnRecord(box, common);
        // Alignment 2, one line, then the mark of a wide string; the integers are little-endian.
        std::vector<uint8_t> expected = {2, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFE, 0xFF};
        expected.insert(expected.end(), c.prefix.begin(), c.prefix.end());
        for (size_t i = 0; i < c.length; ++i) {
            expected.push_back(0x2D);  // 中 is U+4E2D
            expected.push_back(0x4E);
        }
        EXPECT_EQ(own, expected) << c.length;

        CArchive in(Stored(box));
        CDrawText back(&layer);
        back.Serialize(in);
        EXPECT_EQ(back.m_arrLines, std::vector<std::u16string>{line});
        // Nothing may be left over, or whatever follows this shape in an archive would be read
        // from the wrong place.
        EXPECT_TRUE(in.IsEnd());
    }
}

TEST(DrawText, ANarrowLineIsReadFromTheCodePage) {
    CCanvas layer;
    CDrawText box(&layer);
    std::vector<uint8_t> bytes = Stored(box);  // no lines: ... alignment 2, count 0
    // Drops the line count of 0 so that a count of 2 can take its place.
    bytes.resize(bytes.size() - 4);
    PutI32(bytes, 2);
    // A first byte other than FF is the length of a narrow string, counted in bytes: these 4 bytes
    // decode to 3 characters, because D6 D0 is a single one.
    for (uint8_t b : {uint8_t(4), uint8_t('a'), uint8_t('b'), uint8_t(0xD6), uint8_t(0xD0)}) bytes.push_back(b);  // "ab中" in GBK
    bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, 0x01, 0x41, 0x00});  // and a wide "A"
    CArchive in(bytes);
    CDrawText back(&layer);
    back.Serialize(in);
    EXPECT_EQ(back.m_arrLines, (std::vector<std::u16string>{u"ab中", u"A"}));
    // Loading lays the box out itself; no separate call is made here.
    EXPECT_TRUE(back.HasLayout());
}

TEST(DrawText, ARecordThatClaimsMoreLinesThanItHoldsIsRefused) {
    CCanvas layer;
    CDrawText box(&layer);
    std::vector<uint8_t> bytes = Stored(box);
    bytes.resize(bytes.size() - 4);
    // The record ends right after this count, so reading the first line already runs out of data
    // and must throw instead of yielding empty lines.
    PutI32(bytes, 1000000);
    CArchive in(bytes);
    CDrawText back(&layer);
    EXPECT_THROW(back.Serialize(in), CArchiveException);
}

namespace {

// A box of black text "HH" at 'points', its top-left near (30, 30).
std::unique_ptr<CDrawText> InkBox(CCanvas& layer, int points, int horzSite = 1) {
    auto box = std::make_unique<CDrawText>(&layer);
    box->m_text.Edit().SetUsedType(0);
    box->m_text.Edit().m_Brush.SetFillType(1);
    box->m_text.Edit().m_Brush.SetFillColor(Gdiplus::Color(kBlack));
    box->m_text.Edit().SetTextHorzSite(horzSite);
    // Background and shadow are switched off, so whatever ink a plain Draw leaves comes from the
    // letters.
    box->m_fill.Edit().SetFillType(-1);
    box->m_shadow.Edit().SetShadowStyle(0);
    // A zero-width rectangle works as an anchor: the default alignment centres the lines on x = 60
    // and stacks them downwards from y = 30.
    box->SetBoundRect(RectF(60, 30, 0, 0));
    box->AddLine(u"HH");
    box->AddLine(u"");
    box->AddLine(u"中H");
    // Comes last because setting the size lays the box out, and by then the lines are in place.
    box->SetTextFontSize(points);
    return box;
}

struct InkCount {
    int inside = 0;
    int outside = 0;
};

// Counts pixels that are not exactly white, so faint smoothed edges count too. The box is in
// picture pixels, which means callers that zoom must scale it first; one pixel of slack on each
// side absorbs rounding.
InkCount CountInk(const Picture& pic, RectF box, int w, int h) {
    InkCount n;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (pic.At(x, y) == kWhite) continue;
            const bool in = x >= box.X - 1 && x <= box.X + box.Width + 1 && y >= box.Y - 1 && y <= box.Y + box.Height + 1;
            (in ? n.inside : n.outside)++;
        }
    return n;
}

}  // namespace

TEST(DrawText, TheLinesAreDrawnInsideTheBoxAtEveryZoom) {
    CCanvas layer;
    for (int horzSite : {0, 1, 2}) {
        auto box = InkBox(layer, 16, horzSite);
        const RectF b = box->GetPosition();
        // Guards the checks below: in a box that was not laid out, the inside and outside counts
        // would mean little.
        ASSERT_GT(b.Width, 10);
        for (float zoom : {1.0f, 2.0f}) {
            Picture pic(300, 300);
            pic.Paint([&](Gdiplus::Graphics* g) {
                g->ScaleTransform(zoom, zoom);
                box->Draw(g);
            });
            const InkCount ink = CountInk(pic, RectF(b.X * zoom, b.Y * zoom, b.Width * zoom, b.Height * zoom), 300, 300);
            EXPECT_GT(ink.inside, 40 * zoom) << horzSite << " " << zoom;
            EXPECT_EQ(ink.outside, 0) << horzSite << " " << zoom;
        }
    }
}

TEST(DrawText, InvisibleLetterFillDrawsNoGlyphsButTheBackground) {
    CCanvas layer;
    auto box = InkBox(layer, 16);
    // -1 turns the letters off, while the box gets a solid red background to show that drawing
    // still took place.
    box->m_text.Edit().SetUsedType(-1);
    box->m_fill.Edit().SetFillType(0);
    box->m_fill.Edit().m_Brush.SetFillType(1);
    box->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(kRed));
    const RectF b = box->GetPosition();
    Picture pic(200, 200);
    pic.Paint([&](Gdiplus::Graphics* g) { box->Draw(g); });
    int red = 0, black = 0;
    // Stays a pixel inside the edges, where the background may be blended with white.
    for (int y = int(b.Y) + 1; y < int(b.Y + b.Height) - 1; ++y)
        for (int x = int(b.X) + 1; x < int(b.X + b.Width) - 1; ++x) {
            red += pic.At(x, y) == kRed;
            black += Near(pic.At(x, y), kBlack, 60);
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(black, 0);
}

TEST(DrawText, TheShadowCarriesTheLinesInTheTextsOwnFill) {
    CCanvas layer;
    auto box = InkBox(layer, 16);
    BlackShadow(*box, 100, 0);
    // Red for the shadow's own brush and black for the letters make the two parts distinguishable
    // in the picture.
    box->m_shadow.Edit().m_Brush.SetFillColor(Gdiplus::Color(kRed));
    const RectF b = box->GetPosition();
    Picture pic(400, 200);
    pic.Paint([&](Gdiplus::Graphics* g) { box->DrawShadow(g); });
    int red = 0, dark = 0;
    for (int y = int(b.Y); y < int(b.Y + b.Height); ++y)
        for (int x = int(b.X) + 100; x < int(b.X + b.Width) + 100; ++x) {
            red += pic.At(x, y) == kRed;
            dark += Near(pic.At(x, y), kBlack, 60);
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(dark, 20);
    // Nothing is drawn where the box itself stands.
    EXPECT_EQ(CountInk(pic, RectF(b.X + 100, b.Y, b.Width, b.Height), 400, 200).outside, 0);

    // A shadow without a fill source draws neither.
    box->m_shadow.Edit().SetShadowType(-1);
    Picture none(400, 200);
    none.Paint([&](Gdiplus::Graphics* g) { box->DrawShadow(g); });
    // With an empty rectangle at the origin nearly the whole picture counts as outside, so 0 means
    // that it stayed blank.
    EXPECT_EQ(CountInk(none, RectF(0, 0, 0, 0), 400, 200).outside, 0);
}

TEST(DrawText, TheOutlineFeedbackShowsTheGlyphs) {
    CCanvas layer;
    auto box = InkBox(layer, 16);
    const RectF b = box->GetPosition();
    Picture pic(200, 200);
    pic.Paint([&](Gdiplus::Graphics* g) { box->DrawOutlineOnly(g); });
    const InkCount ink = CountInk(pic, b, 200, 200);
    EXPECT_GT(ink.inside, 40);
    EXPECT_EQ(ink.outside, 0);
}
