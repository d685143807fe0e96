/*
 * Checks the ellipse figure of kind 7 by building it on a local canvas and reading back numbers,
 * pixels or stored bytes. The drawing, hit-test and record cases get their figure from Laid, which
 * goes through a drag, because a figure that was merely given bounds has no path yet and Draw
 * leaves the picture blank. Pixel checks paint into a small Picture and then sample points or
 * count ink in a box. The canvas is declared before the figures in each test, so it is destroyed
 * after them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../ShapeTestUtil.h"
#include "ClosedShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawEllipse.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

std::unique_ptr<CDrawEllipse> Laid(CCanvas& layer, RectF rc) { return ClosedShapeTest::Dragged<CDrawEllipse>(layer, rc); }

// Ink in the box (inclusive).
int InkIn(const Picture& pic, int x0, int y0, int x1, int y1) {
    // Adds up the ink of columns x0 to x1, so a box with x0 greater than x1 counts as 0.
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += pic.InkInColumn(x, y0, y1);
    return n;
}

}  // namespace

TEST(DrawEllipse, ConstructedWithKindNameAndTheDefaultText) {
    CCanvas layer;
    CDrawEllipse e(&layer);
    EXPECT_EQ(e.m_nObjectKind, 7);
    EXPECT_EQ(e.GetName(), "Shape_Ellipse");
    EXPECT_STREQ(e.GetRuntimeClass(), "CDrawEllipse");
    EXPECT_EQ(e.GetPath(), nullptr);
    EXPECT_EQ(e.m_text->GetTextString(), "测试绘制文本");
    EXPECT_FALSE(e.m_text->GetTextRtfString().empty());
    std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(7, &layer);
    EXPECT_NE(dynamic_cast<CDrawEllipse*>(made.get()), nullptr);
}

TEST(DrawEllipse, GuideDiagonalOnlyWhileTheTruncatedSidesAreEqual) {
    CCanvas layer;
    struct Case {
        RectF bounds;
        bool diagonal;
    };
    // Both sides of the first case truncate to 100, so it counts as square although 100.4 and
    // 100.9 differ. In the second, 99.9 truncates to 99 and the diagonal disappears.
    const Case cases[] = {
        {RectF(10, 10, 100.4f, 100.9f), true},
        {RectF(10, 10, 100.4f, 99.9f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounds.Height);
        auto e = Laid(layer, c.bounds);
        e->m_line.Edit().SetLineColor(Gdiplus::Color(kBlue));
        Picture pic(160, 160);
        pic.Paint([&](Gdiplus::Graphics* g) { e->DrawOutlineOnly(g); });
        // For the first case x is 10 and bottom is 110, so the first box covers (30, 75) to (45,
        // 90). The diagonal from (10, 110) to (110, 10) crosses it, while the curve of radius 50
        // about (60, 60) runs outside it.
        const int x = int(c.bounds.X), bottom = int(c.bounds.Y + c.bounds.Height);
        // The rising diagonal passes through this box, the 45-degree line and the ellipse do not.
        EXPECT_EQ(InkIn(pic, x + 20, bottom - 35, x + 35, bottom - 20) > 0, c.diagonal);
        // The 45-degree guide always shows, also past the square (x + w + 10).
        EXPECT_GT(InkIn(pic, x + 105, x + 105, x + 115, x + 115), 0);
    }
}

TEST(DrawEllipse, FourConnectionPointsNumberedTopRightBottomLeft) {
    CCanvas layer;
    auto e = Laid(layer, RectF(20, 10, 60, 40));
    EXPECT_EQ(e->GetVertexCount(0), 4);
    // Entries 1 to 4 are the side middles of a box with centre (50, 30). Numbers 0, 5 and 6 are
    // out of range and fall back to the top point.
    const PointF expected[] = {{50, 10}, {50, 10}, {80, 30}, {50, 50}, {20, 30}, {50, 10}, {50, 10}};
    for (int n = 0; n <= 6; ++n) {
        SCOPED_TRACE(n);
        ExpectNear(e->GetVertex(n, 1), expected[n]);
    }
    // Vertex snapping uses the same numbers.
    PointF p(82, 32);
    // The point is about 2.8 units from the right middle (80, 30), so it snaps and p is
    // overwritten. The centre, 20 units from the nearest connection point, gives -1.
    EXPECT_EQ(e->HitTestVertex(p), 2);
    ExpectNear(p, PointF(80, 30));
    PointF q(50, 30);
    EXPECT_EQ(e->HitTestVertex(q), -1);
    // Turned, the points follow the world matrix.
    e->Rotate(90 * kRadiansPerDegree);  // about (50, 30): top middle (50, 10) -> (70, 30)
    ExpectNear(e->GetVertex(1, 1), PointF(70, 30), 1e-2f);
}

TEST(DrawEllipse, BodyHitIsTheGrownEllipseNotItsBox) {
    CCanvas layer;
    auto e = Laid(layer, RectF(0, 0, 100, 60));
    EXPECT_EQ(e->HitTest(PointF(50, 30), 0), 1);
    EXPECT_EQ(e->HitTest(PointF(101, 30), 0), 1);  // within the handle size of the side
    EXPECT_EQ(e->HitTest(PointF(2, 2), 0), 0);     // in a corner of the bounds
    // With 1 as the second argument the handles are tested too, and the top right corner answers
    // with its handle number.
    EXPECT_EQ(e->HitTest(PointF(100, 0), 1), 3);
    // The outline is hit within the line width plus half the pick distance.
    e->m_line.Edit().SetLineWidth(1);
    // The curve passes through (50, 0), so this point is 1.5 units from it; the centre is 30 units
    // away and misses.
    EXPECT_EQ(e->HitTestOutline(PointF(50, 1.5f), 0), 1);
    EXPECT_EQ(e->HitTestOutline(PointF(50, 30), 0), 0);
    PointF p(100, 31);
    EXPECT_EQ(e->GetNearestOutlinePoint(p), 1);
    EXPECT_NEAR(p.X, 100, 0.5f);
}

TEST(DrawEllipse, DrawsTheCachedEllipseAndTheShadowFromTheBounds) {
    CCanvas layer;
    auto e = Laid(layer, RectF(10, 10, 80, 60));
    Paint(*e, kRed, kBlue, 0);
    // The default text is not empty, so it is cleared to keep letters off the sampled centre
    // pixel.
    e->m_text.Edit().SetTextString("");
    // The offset moves the shadow ellipse to x 20 to 100, while the figure itself ends at x 90.
    // That leaves (95, 50) to the shadow alone.
    BlackShadow(*e, 10, 10);
    Picture pic(120, 100);
    pic.Paint([&](Gdiplus::Graphics* g) {
        // The shadow goes first so that the figure covers it: (50, 40) lies inside both ellipses
        // and must end up red.
        e->DrawShadow(g);
        e->Draw(g);
    });
    EXPECT_EQ(pic.At(50, 40), kRed);
    EXPECT_EQ(pic.At(12, 12), kWhite);   // corner of the bounds
    EXPECT_EQ(pic.At(95, 50), kBlack);   // the shadow beyond the right side
    // No path yet: Draw draws nothing, the shadow pass still does.
    CDrawEllipse fresh(&layer);
    fresh.SetBoundRect(RectF(10, 10, 80, 60));
    Paint(fresh, kRed, kBlue, 0);
    BlackShadow(fresh, 0, 0);
    Picture empty(120, 100);
    empty.Paint([&](Gdiplus::Graphics* g) { fresh.Draw(g); });
    EXPECT_EQ(empty.At(50, 40), kWhite);
    empty.Paint([&](Gdiplus::Graphics* g) { fresh.DrawShadow(g); });
    EXPECT_EQ(empty.At(50, 40), kBlack);
}

TEST(DrawEllipse, RecordIsTheCommonRecordAndClonesKeepTheOwnersSettings) {
    CCanvas layer;
    auto e = Laid(layer, RectF(5, 6, 70, 40));
    std::vector<uint8_t> common;
    {
        CArchive ar;
        // The qualified call bypasses virtual dispatch and writes just the base record. Equality
        // with Stored then shows that the ellipse adds no bytes of its own.
        e->CDrawObj::Serialize(ar);
        common = ar.GetBuffer();
    }
    const std::vector<uint8_t> bytes = Stored(*e);
    EXPECT_EQ(bytes, common);
    std::unique_ptr<CDrawObj> loaded = ObjectKindFactory::Create(7, &layer);
    CArchive in(bytes);
    loaded->Serialize(in);
    loaded->RecalcPath();
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(Stored(*loaded), bytes);

    CCanvas other;
    other.m_fTension = 0.9f;
    e->m_fTension = 0.2f;
    e->m_bOutline = 1;
    // The tension comes from the canvas passed to Clone, not from the source figure, and the
    // outline flag is not carried over. Passing 0 also gives the copy a new guid.
    std::unique_ptr<CDrawObj> copy(e->Clone(&other, 0));
    EXPECT_EQ(copy->m_fTension, 0.9f);
    EXPECT_EQ(copy->m_bOutline, 0);
    EXPECT_NE(copy->m_guid, e->m_guid);
    EXPECT_TRUE(copy->GetPosition().Equals(e->GetPosition()));
}
