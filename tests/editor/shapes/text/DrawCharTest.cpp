// The symbol shape: its glyph path, the stretch onto the bounds, the ellipse-family vertices and hit
// tests, the record and the drawn glyph.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ShapeTestUtil.h"
#include "TextShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/text/DrawChar.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;
using namespace TextShapeTest;

namespace {

// A square "glyph" of side 10 at (5, 5).
GraphicsPath Square() {
    // The square starts away from the origin, so a mapping that forgets to subtract the
    // reference's corner gives wrong results in the tests below.
    GraphicsPath p;
    p.AddRectangle(RectF(5, 5, 10, 10));
    return p;
}

}  // namespace

TEST(DrawChar, ConstructedEmptyAndMadeByTheLoaderFromItsKind) {
    CCanvas layer;
    CDrawChar c(&layer);
    EXPECT_EQ(c.m_nObjectKind, 41);
    EXPECT_EQ(c.GetName(), "");
    EXPECT_TRUE(c.GetString().empty());
    EXPECT_EQ(c.GetGlyphPath(), nullptr);
    std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(41, &layer);
    EXPECT_NE(dynamic_cast<CDrawChar*>(made.get()), nullptr);
}

TEST(DrawChar, SetRectFromGlyphTakesTheGlyphsBoxAndPlacesTheShape) {
    CCanvas layer;
    CDrawChar c(&layer);
    GraphicsPath glyph = Square();
    // One call fills the bounds, the reference and the saved rectangle with the glyph's box and
    // marks the shape as placed. The rotation centre is the box's middle, 5 + 10 / 2 = 10 on both
    // axes, and the rotation handle sits 15 above the top edge, at 5 - 15 = -10.
    c.SetRectFromGlyph(glyph);
    glyph.Reset();  // the shape keeps its own copy
    ExpectNear(c.m_rcBound, RectF(5, 5, 10, 10));
    ExpectNear(c.m_rcReference, RectF(5, 5, 10, 10));
    ExpectNear(c.m_rcSaved, RectF(5, 5, 10, 10));
    ExpectNear(c.m_ptRotateCenter, PointF(10, 10));
    ExpectNear(c.m_ptRotateHandle, PointF(10, -10));
    EXPECT_EQ(c.m_bPlaced, 1);
    ASSERT_NE(c.GetGlyphPath(), nullptr);
    EXPECT_EQ(c.GetGlyphPath()->GetPointCount(), 4);
}

TEST(DrawChar, TheGlyphIsRebuiltOnlyWhileTheShapeIsNotPlaced) {
    CCanvas layer;
    CDrawChar c(&layer);
    c.m_text.Edit().SetFontName(kFace);
    c.m_text.Edit().SetTextFontSize(40);
    c.SetSymbolString(u"H");
    // The handed-over square deliberately differs from the glyph of "H", so the point count of 4
    // tells whether RecalcPath kept it or built a new one.
    c.SetRectFromGlyph(Square());
    EXPECT_EQ(c.RecalcPath(), 1);
    EXPECT_EQ(c.GetGlyphPath()->GetPointCount(), 4) << "placed: the handed-over path stays";

    // Clearing the flag makes the next RecalcPath build the glyph from string, font and size, and
    // that call sets the flag again. It therefore has to be cleared before each further rebuild in
    // this test.
    c.m_bPlaced = 0;  // as loading leaves it
    EXPECT_EQ(c.RecalcPath(), 1);
    EXPECT_EQ(c.m_bPlaced, 1);
    const RectF h = Bounds(*c.GetGlyphPath());
    EXPECT_GT(h.Width, 15);
    EXPECT_GT(h.Height, 20);
    ExpectNear(c.m_rcBound, RectF(5, 5, 10, 10));  // the bounds stay the stored ones

    // Bold in the record changes nothing: the glyph is always built regular.
    c.m_text.Edit().SetTextBold(1);
    c.m_bPlaced = 0;
    c.RecalcPath();
    ExpectNear(Bounds(*c.GetGlyphPath()), h);

    // An empty string still yields a path object, one with no points, so callers can use the
    // pointer after a rebuild.
    c.SetSymbolString(u"");
    c.m_bPlaced = 0;
    c.RecalcPath();
    EXPECT_EQ(c.GetGlyphPath()->GetPointCount(), 0);
}

TEST(DrawChar, TheStretchMapsTheReferenceOntoTheBounds) {
    CCanvas layer;
    CDrawChar c(&layer);
    c.SetRectFromGlyph(Square());
    // MoveTo changes the bounds and leaves the reference at (5, 5, 10, 10), which gives the
    // factors 20 / 10 = 2 and 30 / 10 = 3. The point (10, 10) lies 5 from the reference's corner
    // on each axis and lands at 20 + 5 * 2 = 30 and 40 + 5 * 3 = 55.
    c.MoveTo(RectF(20, 40, 20, 30));  // twice as wide, three times as high
    const Gdiplus::Matrix m = c.GlyphMapping();
    struct Case {
        PointF in, out;
    } cases[] = {{{5, 5}, {20, 40}}, {{15, 15}, {40, 70}}, {{10, 10}, {30, 55}}};
    for (const Case& k : cases) {
        PointF p = k.in;
        m.TransformPoints(&p, 1);
        ExpectNear(p, k.out);
    }
    // The outline points and the transformed path are the glyph as drawn, under the world matrix.
    c.m_matTransform.Translate(100, 0);
    ExpectNear(Bounds(*c.GetTransformedPath()), RectF(120, 40, 20, 30));
    const std::vector<PointF> pts = c.GetOutlinePoints();
    ASSERT_FALSE(pts.empty());
    for (const PointF& p : pts) {
        EXPECT_GE(p.X, 120 - 1e-3);
        EXPECT_LE(p.X, 140 + 1e-3);
    }
}

TEST(DrawChar, AnEmptyGlyphMapsOntoTheBoundsWithoutDividingByZero) {
    CCanvas layer;
    CDrawChar c(&layer);
    // A path without points gives a reference with no extent, for which no scale factor exists.
    // The mapping then sends any point, here (3, 4), to the top left corner of the bounds.
    c.SetRectFromGlyph(GraphicsPath());
    c.MoveTo(RectF(10, 10, 30, 30));
    std::unique_ptr<GraphicsPath> p = c.GetTransformedPath();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPointCount(), 0);
    const Gdiplus::Matrix m = c.GlyphMapping();
    PointF q(3, 4);
    m.TransformPoints(&q, 1);
    ExpectNear(q, PointF(10, 10));
    Picture pic(60, 60);
    pic.Paint([&](Gdiplus::Graphics* g) { c.Draw(g); });
    EXPECT_EQ(pic.InkInColumn(25, 0, 59), 0);
}

TEST(DrawChar, VerticesAreTheSideMiddlesAndAnyOtherNumberTheTop) {
    CCanvas layer;
    CDrawChar c(&layer);
    c.SetRectFromGlyph(Square());
    c.MoveTo(RectF(0, 0, 40, 20));
    EXPECT_EQ(c.GetVertexCount(0), 4);
    // Numbers run clockwise from the top, starting at 1. Numbers outside 1 to 4 are not an error
    // but answer with the top middle, so a caller can't detect a bad number from the result.
    struct Case {
        int n;
        PointF at;
    } cases[] = {{1, {20, 0}}, {2, {40, 10}}, {3, {20, 20}}, {4, {0, 10}}, {0, {20, 0}}, {5, {20, 0}}, {-1, {20, 0}}};
    for (const Case& k : cases) ExpectNear(c.GetVertex(k.n, 2), k.at);

    // The hit test writes to its argument: a point about 2.2 away from the right middle is snapped
    // onto it and the vertex number is returned. (30, 30) is over 14 from the nearest vertex,
    // which gives -1.
    PointF near(41, 12);
    EXPECT_EQ(c.HitTestVertex(near), 2);
    ExpectNear(near, PointF(40, 10));
    PointF far(30, 30);
    EXPECT_EQ(c.HitTestVertex(far), -1);
}

TEST(DrawChar, TheOutlineHitLooksAtTheInscribedEllipseNotTheGlyph) {
    CCanvas layer;
    CDrawChar c(&layer);
    c.SetRectFromGlyph(Square());
    // The ellipse in these bounds is a circle of radius 50 around (50, 50). The corner probe (1,
    // 1) is about 69 from the centre, so it misses the outline by some 19 units although it lies
    // right by the stretched square's corner.
    c.MoveTo(RectF(0, 0, 100, 100));
    c.m_line.Edit().SetLineWidth(1);
    EXPECT_EQ(c.HitTestOutline(PointF(50, 0.5f), 0), 1);   // on the ellipse
    EXPECT_EQ(c.HitTestOutline(PointF(1, 1), 0), 0);       // a corner of the bounds (and of the glyph)
    EXPECT_EQ(c.HitTestOutline(PointF(50, 50), 0), 0);     // the middle
    EXPECT_EQ(c.HitTest(PointF(50, 50), 0), 1);            // mode 0: inside the bounds
    EXPECT_EQ(c.HitTest(PointF(-4, 50), 0), 0);

    // On success the point is moved onto the outline and 1 returned; on failure the answer is 0
    // and the point keeps its value.
    PointF p(0.5f, 50);
    EXPECT_EQ(c.GetNearestOutlinePoint(p), 1);
    EXPECT_NEAR(p.X, 0, 1.0);
    PointF none(50, 50);
    EXPECT_EQ(c.GetNearestOutlinePoint(none), 0);
    ExpectNear(none, PointF(50, 50));
}

TEST(DrawChar, TheStringIsStoredWideAndLoadingLeavesTheGlyphToBeRebuilt) {
    CCanvas layer;
    CDrawChar c(&layer);
    c.m_text.Edit().SetFontName(kFace);
    c.m_text.Edit().SetTextFontSize(30);
    c.SetRectFromGlyph(Square());
    const std::vector<uint8_t> empty = Stored(c);
    // The string closes the record, and an empty one takes 4 bytes: the marker FF FE FF and a
    // length of 0. What comes before it is the same for both records, so its size serves as the
    // offset of the string in the longer one.
    const size_t common = empty.size() - 4;
    EXPECT_EQ(std::vector<uint8_t>(empty.begin() + long(common), empty.end()),
              (std::vector<uint8_t>{0xFF, 0xFE, 0xFF, 0x00}));
    c.SetSymbolString(u"A中");
    const std::vector<uint8_t> all = Stored(c);
    // The length counts UTF-16 units, not bytes: 2 units follow in 4 bytes, low byte first.
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + long(common), all.end()),
              (std::vector<uint8_t>{0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x2D, 0x4E}));

    CArchive in(all);
    CDrawChar back(&layer);
    back.Serialize(in);
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(back.GetString(), u"A中");
    // The glyph path is not part of the record. Loading clears the placed flag, so that the
    // following RecalcPath builds the glyph, while the bounds stay as stored.
    EXPECT_EQ(back.m_bPlaced, 0);
    EXPECT_EQ(back.GetGlyphPath(), nullptr);
    back.RecalcPath();
    ASSERT_NE(back.GetGlyphPath(), nullptr);
    EXPECT_GT(back.GetGlyphPath()->GetPointCount(), 0);
    ExpectNear(back.m_rcBound, RectF(5, 5, 10, 10));

    // A narrow string is read from the program's code page.
    std::vector<uint8_t> narrow(all.begin(), all.begin() + long(common));
    // Without the wide marker the first byte is a length in bytes: 3 covers 'B' and the two bytes
    // of one Chinese character.
    narrow.insert(narrow.end(), {0x03, 'B', 0xD6, 0xD0});
    CArchive in2(narrow);
    CDrawChar back2(&layer);
    back2.Serialize(in2);
    EXPECT_EQ(back2.GetString(), u"B中");
}

TEST(DrawChar, CloneKeepsThePlacedGlyphAndTheString) {
    CCanvas layer;
    CDrawChar c(&layer);
    c.SetRectFromGlyph(Square());
    c.SetSymbolString(u"x");
    c.MoveTo(RectF(0, 0, 30, 30));
    std::unique_ptr<CDrawObj> copy(c.Clone(&layer, 1));
    auto* cc = dynamic_cast<CDrawChar*>(copy.get());
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->GetString(), u"x");
    EXPECT_EQ(cc->m_bPlaced, 1);
    ASSERT_NE(cc->GetGlyphPath(), nullptr);
    // The copy owns a path of its own, so changing or deleting one shape can't touch the other's
    // glyph.
    EXPECT_NE(cc->GetGlyphPath(), c.GetGlyphPath());
    ExpectNear(Bounds(*cc->GetTransformedPath()), RectF(0, 0, 30, 30));
}

TEST(DrawChar, TheGlyphIsFilledStretchedAndShadowed) {
    CCanvas layer;
    CDrawChar c(&layer);
    c.SetRectFromGlyph(Square());
    // The square of side 10 is stretched by 4 and 2 and covers x 10 to 50 and y 10 to 30; the
    // probes lie on either side of these edges.
    c.MoveTo(RectF(10, 10, 40, 20));
    Paint(c, kRed, kBlue, 0);
    Picture pic(80, 60);
    pic.Paint([&](Gdiplus::Graphics* g) { c.Draw(g); });
    EXPECT_TRUE(Near(pic.At(45, 25), kRed));   // stretched to x 50
    EXPECT_EQ(pic.At(55, 25), kWhite);
    EXPECT_EQ(pic.At(30, 35), kWhite);         // but only to y 30

    BlackShadow(c, 5, 5);
    Picture shadow(80, 60);
    shadow.Paint([&](Gdiplus::Graphics* g) { c.DrawShadow(g); });
    // Shifted by 5, the shadow covers x 15 to 55 and y 15 to 35. (52, 33) is inside the shadow but
    // outside the glyph, and (12, 12) the reverse, which shows that DrawShadow paints the shadow
    // alone.
    EXPECT_TRUE(Near(shadow.At(52, 33), kBlack));
    EXPECT_EQ(shadow.At(12, 12), kWhite);
    c.m_shadow.Edit().SetShadowStyle(0);
    Picture none(80, 60);
    none.Paint([&](Gdiplus::Graphics* g) { c.DrawShadow(g); });
    EXPECT_EQ(none.At(52, 33), kWhite);
}

TEST(DrawChar, ARealGlyphLeavesInkInsideItsBoxOnly) {
    CCanvas layer;
    CDrawChar c(&layer);
    std::unique_ptr<GraphicsPath> glyph = CDrawChar::BuildGlyphPath(u"\u25A0", kFace, 48);  // a black square
    // The bounds and reference come from the glyph itself, so its size at this font height does
    // not matter: MoveTo stretches it to x and y 10 to 50 in any case.
    c.SetRectFromGlyph(*glyph);
    c.m_text.Edit().SetTextString("");
    Paint(c, kRed, kRed, 0);
    c.MoveTo(RectF(10, 10, 40, 40));
    Picture pic(70, 70);
    pic.Paint([&](Gdiplus::Graphics* g) { c.Draw(g); });
    EXPECT_TRUE(Near(pic.At(30, 30), kRed));
    EXPECT_EQ(pic.At(5, 30), kWhite);
    EXPECT_EQ(pic.At(60, 30), kWhite);
    EXPECT_EQ(pic.At(30, 60), kWhite);
}
