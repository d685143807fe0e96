/*
 * Builds crosses from two thick lines and checks the junction, painting, record and handles they
 * yield. Cross lays the first band along y = 50 and then adds the second line, so its cases differ
 * only in where that second line runs. The geometry can be read straight after the two setters:
 * m_bCrossed and the four edge paths need no RecalcPath call there. A figure loaded through
 * Serialize does get an explicit RecalcPath before it is compared.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LineShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/lines/DrawCross.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

// A first band along y = 50 from x 0 to 100, and the second line from a to b.
std::unique_ptr<CDrawCross> Cross(CCanvas& layer, PointF a, PointF b) {
    // Both radii keep their constructed value of 6, so the first band covers y 44 to 56, and a
    // second line at x = 50 covers x 44 to 56. The expected coordinates in the tests rest on these
    // numbers.
    auto c = std::make_unique<CDrawCross>(&layer);
    c->SetFirstLine(PointF(0, 50), PointF(100, 50));
    c->SetSecondLine(a, b);
    return c;
}

// Index i counts from 0, while the remarks in the tests count from 1: path 4 is index 3. A missing
// path gives an empty list, so a size check works on it, but front() and back() need a path that
// exists.
std::vector<PointF> PointsOf(const CDrawCross& c, int i) {
    return c.m_pEdgePaths[i] ? c.m_pEdgePaths[i]->Points() : std::vector<PointF>{};
}

}  // namespace

TEST(DrawCross, KindNameAndFirstPhase) {
    CCanvas layer;
    CDrawCross c(&layer);
    EXPECT_EQ(c.m_nObjectKind, 30);
    EXPECT_EQ(c.GetName(), "交叉线");
    // The pointer from Create is a temporary that dies with this statement, so the cast result may
    // be compared here but not kept.
    EXPECT_NE(dynamic_cast<CDrawCross*>(ObjectKindFactory::Create(30, &layer).get()), nullptr);
    c.SetFirstLine(PointF(0, 50), PointF(100, 50));
    EXPECT_EQ(c.m_bCrossed, 0);
    // The position encloses the band, not its centre line: top 50 - 6 = 44, height 2 x 6 = 12.
    ExpectNear(c.GetPosition(), RectF(0, 44, 100, 12));
    EXPECT_EQ(c.GetHandleCount(2), 2);
}

TEST(DrawCross, FullCrossingGivesFourCornersFromEitherSide) {
    CCanvas layer;
    for (bool fromAbove : {true, false}) {
        SCOPED_TRACE(fromAbove);
        // Reversing the second line swaps its left and right edges. The expected indices below
        // stay the same, so the paths are numbered by the first band, not by the drawing direction
        // of the second.
        auto c = fromAbove ? Cross(layer, {50, 0}, {50, 100}) : Cross(layer, {50, 100}, {50, 0});
        EXPECT_EQ(c->m_bCrossed, 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(PointsOf(*c, i).size(), 3u);
        // Path 1 ends at the end of the first band's right edge, path 4 starts at its start.
        ExpectNear(PointsOf(*c, 0).back(), PointF(100, 56));
        ExpectNear(PointsOf(*c, 3).front(), PointF(0, 56));
        ExpectNear(PointsOf(*c, 1).front(), PointF(100, 44));
        ExpectNear(PointsOf(*c, 2).back(), PointF(0, 44));
        EXPECT_EQ(c->GetHandleCount(2), 4);
        // The plus-shaped junction is filled without the outline flag.
        Paint(*c, kRed, kBlue, 0);
        Picture pic(110, 110);
        pic.Paint([&](Gdiplus::Graphics* g) { c->Draw(g); });
        // The probes are the junction, one arm of each band and a spot outside both: (20, 50) lies
        // in y 44 to 56, (50, 80) in x 44 to 56, (20, 20) in neither.
        EXPECT_TRUE(Near(pic.At(50, 50), kRed));
        EXPECT_TRUE(Near(pic.At(20, 50), kRed));
        EXPECT_TRUE(Near(pic.At(50, 80), kRed));
        EXPECT_EQ(pic.At(20, 20), kWhite);
    }
}

TEST(DrawCross, TJunctionsOnTheRightAndOnTheLeft) {
    CCanvas layer;
    // The second line stops at y = 47: past the right edge at 56, short of the left edge at 44.
    // Only the right edge is cut, so index 0 has nothing to hold and is null.
    auto right = Cross(layer, {50, 90}, {50, 47});
    EXPECT_EQ(right->m_bCrossed, 1);
    EXPECT_EQ(right->m_pEdgePaths[0], nullptr);
    ExpectNear(PointsOf(*right, 1).front(), PointF(0, 44));  // the left edge stays whole
    ExpectNear(PointsOf(*right, 1).back(), PointF(100, 44));
    EXPECT_EQ(PointsOf(*right, 2).size(), 3u);
    EXPECT_EQ(PointsOf(*right, 3).size(), 3u);

    // Mirrored: coming from above, the line passes 44 and stops at 53, before 56. The null moves
    // to index 1, so a reader of the paths has to test each index.
    auto left = Cross(layer, {50, 10}, {50, 53});
    EXPECT_EQ(left->m_bCrossed, 1);
    EXPECT_EQ(left->m_pEdgePaths[1], nullptr);
    ExpectNear(PointsOf(*left, 0).front(), PointF(0, 56));
    EXPECT_EQ(PointsOf(*left, 2).size(), 3u);
    EXPECT_EQ(PointsOf(*left, 3).size(), 3u);
}

TEST(DrawCross, ApartGivesNoFillAndNoShadow) {
    CCanvas layer;
    auto c = Cross(layer, {150, 0}, {150, 100});
    EXPECT_EQ(c->m_bCrossed, 0);
    ExpectNear(PointsOf(*c, 2).back(), PointF(145, 101));  // one unit past the true end
    Paint(*c, kRed, kBlue, 1);
    BlackShadow(*c, 5, 5);
    Picture pic(170, 120);
    pic.Paint([&](Gdiplus::Graphics* g) {
        c->DrawShadow(g);
        c->Draw(g);
    });
    // (50, 50) and (150, 30) lie inside the two bands. (55, 58) is 2 below the first band's edge
    // at 56, where only a shadow could leave colour.
    EXPECT_EQ(pic.At(50, 50), kWhite);
    EXPECT_EQ(pic.At(150, 30), kWhite);
    EXPECT_EQ(pic.At(55, 58), kWhite);
    EXPECT_NE(pic.At(50, 44), kWhite);  // the edges are drawn
}

TEST(DrawCross, RecordRadiiAndHandles) {
    CCanvas layer;
    auto c = Cross(layer, {50, 0}, {50, 100});
    c->m_bOutline = 1;
    // The return value is 0 for the accepted 10 and for the refused text alike, so the radius
    // field is what tells them apart.
    EXPECT_EQ(c->SetPropertyValue("半径1", 10), 0);
    EXPECT_FLOAT_EQ(c->m_fRadius1, 10);
    EXPECT_EQ(c->SetPropertyValue("半径2", std::string("x")), 0);
    EXPECT_FLOAT_EQ(c->m_fRadius2, 6);
    std::vector<uint8_t> tail = ContourBytes(c->m_firstLine);
    const std::vector<uint8_t> second = ContourBytes(c->m_secondLine);
    tail.insert(tail.end(), second.begin(), second.end());
    PutI32(tail, 1);
    PutI32(tail, 0);
    PutF32(tail, 10);
    PutF32(tail, 6);
    EXPECT_EQ(Tail(*c, tail.size()), tail);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(30, &layer);
    CArchive in(Stored(*c));
    back->Serialize(in);
    back->RecalcPath();
    EXPECT_EQ(Stored(*back), Stored(*c));
    EXPECT_EQ(dynamic_cast<CDrawCross&>(*back).m_bCrossed, 1);
    // Handle 4 is the end of the second line; dragging it moves that end.
    c->m_bPlaced = 1;
    c->MoveHandleTo(4, PointF(50, 30), 2);
    ExpectNear(c->GetHandle(4, 2), PointF(50, 30), 0.01f);
}

TEST(DrawCross, NodeHandlesAreGreenSquares) {
    CCanvas layer;
    auto c = Cross(layer, {50, 0}, {50, 100});
    // The second probe sits size - 1 pixels right of and below the handle point, so green at both
    // shows that the square reaches that far.
    const int s = int(c->m_fHandleSize) - 1;
    for (int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        Picture pic(110, 110);
        pic.PaintDC([&](CDC* dc) { c->DrawTracker(dc, mode); });
        for (int n = 1; n <= c->GetHandleCount(mode); ++n) {
            const PointF h = c->GetHandle(n, mode);
            EXPECT_EQ(pic.At(int(h.X), int(h.Y)), 0xFF00FF00u) << n;
            EXPECT_EQ(pic.At(int(h.X) + s, int(h.Y) + s), 0xFF00FF00u) << n;
        }
    }
}

TEST(DrawCross, DegenerateLinesStayFinite) {
    CCanvas layer;
    // The pairs are a point off the band, a line shorter than one unit, the first line itself, the
    // first line reversed, and a point on the band. They have no usable direction or no single
    // intersection, where a division by zero would give NaN or infinity.
    const std::pair<PointF, PointF> lines[] = {
        {{10, 10}, {10, 10}}, {{10.2f, 10.2f}, {10.9f, 10.7f}}, {{0, 50}, {100, 50}}, {{100, 50}, {0, 50}}, {{50, 50}, {50, 50}}};
    for (const auto& [a, b] : lines) {
        for (float radius : {0.0f, 6.0f}) {
            CDrawCross c(&layer);
            // Set before the lines, because the geometry is already read after the setters. Radius
            // 0 also makes the two edges of a band coincide.
            c.m_fRadius1 = c.m_fRadius2 = radius;
            c.SetFirstLine(PointF(0, 50), PointF(100, 50));
            c.SetSecondLine(a, b);
            EXPECT_TRUE(Finite(c.GetPosition()));
            for (int i = 1; i <= c.GetHandleCount(2); ++i) EXPECT_TRUE(Finite(c.GetHandle(i, 2)));
            for (const auto& path : c.m_pEdgePaths)
                if (path)
                    for (const PointF& p : path->Points()) EXPECT_TRUE(Finite(p));
            Paint(c, kRed, kBlue, 1);
            Picture pic(60, 60);
            pic.Paint([&](Gdiplus::Graphics* g) { c.Draw(g); });
            std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(30, &layer);
            CArchive in(Stored(c));
            back->Serialize(in);
            back->RecalcPath();
            EXPECT_EQ(Stored(*back), Stored(c));
        }
    }
}
