#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Gdiplus.h"
#include "platform/SlabPool.h"

using namespace Gdiplus;

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectNear(PointF a, PointF b, float eps = 1e-3f) {
    EXPECT_NEAR(a.X, b.X, eps);
    EXPECT_NEAR(a.Y, b.Y, eps);
}

BYTE Kind(BYTE t) { return t & PathPointTypePathTypeMask; }

}  // namespace

TEST(GdiplusPath, LinesAndFigures) {
    GraphicsPath p;
    p.AddLine(0, 0, 10, 0);
    p.AddLine(10, 0, 10, 10);  // shares the last point: no duplicate
    p.AddLine(20, 20, 30, 20);  // joined by a line from (10, 10)
    p.CloseFigure();
    p.AddLine(50, 50, 60, 60);
    ASSERT_EQ(p.GetPointCount(), 7);
    const auto& t = p.Types();
    EXPECT_EQ(t[0], PathPointTypeStart);
    EXPECT_EQ(t[3], PathPointTypeLine);
    EXPECT_EQ(t[4], PathPointTypeLine | PathPointTypeCloseSubpath);
    EXPECT_EQ(t[5], PathPointTypeStart);
    PointF last;
    p.GetLastPoint(&last);
    ExpectNear(last, {60, 60});
}

TEST(GdiplusPath, ArcPointsAtRightAngles) {
    // Start points of 90-degree arcs on a 200 x 100 ellipse; the end of each is the next one's start.
    const PointF expected[4] = {{200, 50}, {100, 100}, {0, 50}, {100, 0}};
    for (int i = 0; i < 4; ++i) {
        GraphicsPath p;
        p.AddArc(RectF(0, 0, 200, 100), 90.0f * i, 90);
        ASSERT_EQ(p.GetPointCount(), 4);
        ExpectNear(p.Points()[0], expected[i]);
        ExpectNear(p.Points()[3], expected[(i + 1) % 4]);
        EXPECT_EQ(Kind(p.Types()[3]), PathPointTypeBezier);
    }
}

TEST(GdiplusPath, ArcAnglesAreRayAnglesOnTheEllipse) {
    // On an ellipse with radii 100 and 50 the ray at 45 degrees meets it where x = y.
    const double x = 1 / std::sqrt(1 / 10000.0 + 1 / 2500.0);
    GraphicsPath p;
    p.AddArc(RectF(-100, -50, 200, 100), 45, 90);
    ExpectNear(p.Points()[0], PointF(float(x), float(x)));
    ExpectNear(p.Points()[3], PointF(float(-x), float(x)));
    // Negative sweeps run counter-clockwise; 270 degrees are three Beziers.
    GraphicsPath q;
    q.AddArc(RectF(0, 0, 200, 100), 0, -270);
    ASSERT_EQ(q.GetPointCount(), 10);
    ExpectNear(q.Points()[3], {100, 0});
    ExpectNear(q.Points()[9], {100, 100});
    // The midpoint of a quarter of a circle lies on the circle.
    GraphicsPath c;
    c.AddArc(RectF(-10, -10, 20, 20), 0, 90);
    c.Flatten(nullptr, 0.01f);
    for (const auto& pt : c.Points()) EXPECT_NEAR(std::hypot(pt.X, pt.Y), 10.0, 0.011);
}

TEST(GdiplusPath, PieAndEllipse) {
    GraphicsPath pie;
    pie.AddPie(RectF(0, 0, 100, 100), 0, 90);
    ASSERT_EQ(pie.GetPointCount(), 5);
    ExpectNear(pie.Points()[0], {50, 50});
    EXPECT_EQ(pie.Types()[0], PathPointTypeStart);
    EXPECT_EQ(pie.Types()[1], PathPointTypeLine);
    ExpectNear(pie.Points()[1], {100, 50});
    ExpectNear(pie.Points()[4], {50, 100});
    EXPECT_TRUE(pie.Types()[4] & PathPointTypeCloseSubpath);
    EXPECT_TRUE(pie.IsVisible(70, 70));
    EXPECT_FALSE(pie.IsVisible(30, 70));

    GraphicsPath e;
    e.AddEllipse(0, 0, 40, 20);
    ASSERT_EQ(e.GetPointCount(), 13);
    ExpectNear(e.Points()[0], {40, 10});
    ExpectNear(e.Points()[12], {40, 10});
    EXPECT_TRUE(e.Types()[12] & PathPointTypeCloseSubpath);
}

// A flat ellipse or arc stays on its segment: every point, controls included, lies within the box.
TEST(GdiplusPath, FlatEllipsesAndArcsStayInTheirBox) {
    for (RectF box : {RectF(10, 20, 100, 0), RectF(10, 20, 0, 60)}) {
        GraphicsPath e;
        e.AddEllipse(box);
        e.AddArc(box, 180, -180);
        e.AddArc(box, 30, 200);
        RectF b;
        e.GetBounds(&b);
        EXPECT_NEAR(b.X, box.X, 1e-3);
        EXPECT_NEAR(b.Y, box.Y, 1e-3);
        EXPECT_NEAR(b.Width, box.Width, 1e-3);
        EXPECT_NEAR(b.Height, box.Height, 1e-3);
    }
}

TEST(GdiplusPath, CardinalCurveTension) {
    const PointF pts[4] = {{0, 0}, {10, 20}, {30, 20}, {40, 0}};
    GraphicsPath straight;
    straight.AddCurve(pts, 4, 0.0f);
    ASSERT_EQ(straight.GetPointCount(), 10);
    // Tension 0: every control point sits on its anchor, so flattening gives back the polyline.
    straight.Flatten();
    ASSERT_EQ(straight.GetPointCount(), 4);
    for (int i = 0; i < 4; ++i) ExpectNear(straight.Points()[i], pts[i]);

    GraphicsPath curve;
    curve.AddCurve(pts, 4, 0.5f);
    const auto& c = curve.Points();
    // Controls around point 1: 1 -/+ 0.15 * (point 2 - point 0); the end uses its one neighbour.
    ExpectNear(c[2], PointF(10 - 0.15f * 30, 20 - 0.15f * 20));
    ExpectNear(c[4], PointF(10 + 0.15f * 30, 20 + 0.15f * 20));
    ExpectNear(c[1], PointF(0.15f * 10, 0.15f * 20));

    GraphicsPath closed;
    closed.AddClosedCurve(pts, 4, 0.5f);
    EXPECT_EQ(closed.GetPointCount(), 13);
    EXPECT_TRUE(closed.Types()[12] & PathPointTypeCloseSubpath);
}

TEST(GdiplusPath, BoundsIncludeControlPoints) {
    GraphicsPath p;
    p.AddBezier(PointF(0, 0), PointF(50, -100), PointF(100, 100), PointF(150, 0));
    RectF b;
    p.GetBounds(&b);
    EXPECT_EQ(b, RectF(0, -100, 150, 200));
    Matrix m;
    m.Translate(10, 10);
    p.GetBounds(&b, &m);
    EXPECT_EQ(b, RectF(10, -90, 150, 200));

    GraphicsPath line;
    line.AddLine(0, 0, 100, 0);
    Pen pen(Color::Black, 10);
    line.GetBounds(&b, nullptr, &pen);
    EXPECT_LE(b.Y, -5);
    EXPECT_GE(b.GetBottom(), 5);
    EXPECT_LE(b.X, 0);
}

TEST(GdiplusPath, FlattenedCircleStaysWithinTolerance) {
    for (float flatness : {0.25f, 0.05f, 1.0f}) {
        SCOPED_TRACE(flatness);
        GraphicsPath p;
        p.AddEllipse(-100, -100, 200, 200);
        p.Flatten(nullptr, flatness);
        const auto& pts = p.Points();
        ASSERT_GT(pts.size(), 8u);
        for (const auto& t : p.Types()) EXPECT_NE(Kind(t), PathPointTypeBezier);
        EXPECT_TRUE(p.Types().back() & PathPointTypeCloseSubpath);
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(std::hypot(pts[i].X, pts[i].Y), 100.0, 0.03);  // the Bezier circle itself is off by 0.027%
            // The chord's middle is the farthest from the circle.
            const PointF& n = pts[(i + 1) % pts.size()];
            double mid = std::hypot((pts[i].X + n.X) / 2, (pts[i].Y + n.Y) / 2);
            EXPECT_LE(100.0 - mid, flatness + 0.03);
        }
    }
}

TEST(GdiplusPath, ReverseKeepsSegmentKinds) {
    GraphicsPath p;
    p.AddLine(0, 0, 10, 0);
    p.AddBezier(PointF(10, 0), PointF(20, 0), PointF(20, 10), PointF(10, 10));
    p.CloseFigure();
    p.Reverse();
    ASSERT_EQ(p.GetPointCount(), 5);
    ExpectNear(p.Points()[0], {10, 10});
    ExpectNear(p.Points()[4], {0, 0});
    EXPECT_EQ(p.Types()[0], PathPointTypeStart);
    EXPECT_EQ(Kind(p.Types()[1]), PathPointTypeBezier);
    EXPECT_EQ(Kind(p.Types()[3]), PathPointTypeBezier);
    EXPECT_EQ(p.Types()[4], PathPointTypeLine | PathPointTypeCloseSubpath);
}

TEST(GdiplusPath, FillHitTestByFillMode) {
    // A five-pointed star drawn in one stroke overlaps itself around the centre.
    PointF star[5];
    for (int i = 0; i < 5; ++i) {
        double a = -kPi / 2 + i * 4 * kPi / 5;
        star[i] = PointF(float(100 * std::cos(a)), float(100 * std::sin(a)));
    }
    GraphicsPath p;
    p.AddPolygon(star, 5);
    EXPECT_FALSE(p.IsVisible(0, 0));
    EXPECT_TRUE(p.IsVisible(0, -80));  // in a point of the star
    EXPECT_FALSE(p.IsVisible(150, 0));
    p.SetFillMode(FillModeWinding);
    EXPECT_TRUE(p.IsVisible(0, 0));
    EXPECT_TRUE(p.IsVisible(0, -80));
    EXPECT_FALSE(p.IsVisible(150, 0));
}

TEST(GdiplusPath, OutlineHitTestByPenWidth) {
    GraphicsPath p;
    p.AddLine(0, 0, 100, 0);
    Pen thin(Color::Black, 1), thick(Color::Black, 9);
    struct Case {
        PointF pt;
        bool thin, thick;
    } cases[] = {{{50, 0.4f}, true, true},   {{50, 0.7f}, false, true}, {{50, 4.4f}, false, true},
                 {{50, -4.4f}, false, true}, {{50, 4.7f}, false, false}, {{101, 0}, false, false},
                 {{-3, 0}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.X << "," << c.pt.Y);
        EXPECT_EQ(p.IsOutlineVisible(c.pt, &thin), c.thin);
        EXPECT_EQ(p.IsOutlineVisible(c.pt, &thick), c.thick);
    }
    // Round caps reach past the ends.
    thick.SetLineCap(LineCapRound, LineCapRound, DashCapRound);
    EXPECT_TRUE(p.IsOutlineVisible(PointF(-3, 0), &thick));
}

TEST(GdiplusPath, WidenOpenLineGivesClosedOutline) {
    GraphicsPath p;
    p.AddLine(0, 0, 100, 0);
    Pen pen(Color::Black, 10);
    p.Widen(&pen);
    ASSERT_GE(p.GetPointCount(), 4);
    for (const auto& t : p.Types()) EXPECT_NE(Kind(t), PathPointTypeBezier);
    EXPECT_TRUE(p.Types().back() & PathPointTypeCloseSubpath);
    RectF b;
    p.GetBounds(&b);
    EXPECT_NEAR(b.X, 0, 1e-3);
    EXPECT_NEAR(b.Y, -5, 1e-3);
    EXPECT_NEAR(b.Width, 100, 1e-3);
    EXPECT_NEAR(b.Height, 10, 1e-3);
    EXPECT_TRUE(p.IsVisible(50, 4.9f));
    EXPECT_FALSE(p.IsVisible(50, 5.1f));
}

// Curves of any size, and curves that are not numbers at all, flatten into a bounded number of points
// (the segment count is worked out in floating point and clamped before it becomes an int).
TEST(GdiplusPath, FlatteningAnyCurveGivesABoundedNumberOfPoints) {
    const float inf = INFINITY, nan = NAN;
    struct {
        float far;
        REAL flatness;
    } cases[] = {{100, 0.25f}, {1e12f, 0.25f}, {1e19f, 0.25f}, {3e38f, 1e-6f}, {inf, 0.25f}, {nan, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.far);
        GraphicsPath p;
        p.AddBezier(PointF(0, 0), PointF(c.far, -c.far), PointF(-c.far, c.far), PointF(10, 0));
        p.AddArc(RectF(0, 0, c.far, c.far), 0, 90);
        p.Flatten(nullptr, c.flatness);
        EXPECT_GE(p.GetPointCount(), 3);
        EXPECT_LE(p.GetPointCount(), 2 * 10000 + 2);
    }
}

// A dashed stroke far longer than any view makes a bounded number of dashes (the rest of the figure
// is one piece), and a pen wider than any view a bounded outline.
TEST(GdiplusPath, WideningHugeStrokesIsBounded) {
    GraphicsPath dashed;
    dashed.AddLine(0, 0, 1e6f, 0);
    Pen dots(Color::Black, 1);
    dots.SetDashStyle(DashStyleDot);
    dashed.Widen(&dots);
    size_t figures = 0;
    for (BYTE t : dashed.Types()) figures += Kind(t) == PathPointTypeStart;
    EXPECT_GT(figures, 1000u);
    EXPECT_LE(figures, 10001u);
    RectF b;
    dashed.GetBounds(&b);
    EXPECT_NEAR(b.GetRight(), 1e6f, 1);

    GraphicsPath wide;
    wide.AddLine(0, 0, 10, 10);
    Pen huge(Color::Black, 1e30f);
    huge.SetLineJoin(LineJoinRound);
    huge.SetStartCap(LineCapRound);
    wide.Widen(&huge);
    EXPECT_LE(wide.GetPointCount(), 100000);
}

TEST(GdiplusPath, WindingOutlineIsTheUnion) {
    GraphicsPath p;
    p.AddRectangle(RectF(0, 0, 20, 20));
    p.AddRectangle(RectF(10, 10, 20, 20));
    EXPECT_FALSE(p.IsVisible(15, 15));  // alternate: the overlap is a hole
    p.Outline();
    EXPECT_EQ(p.GetFillMode(), FillModeWinding);
    EXPECT_EQ(p.GetPointCount(), 8);  // one figure with eight corners
    p.SetFillMode(FillModeAlternate);
    EXPECT_TRUE(p.IsVisible(15, 15));
    EXPECT_TRUE(p.IsVisible(5, 5));
    EXPECT_FALSE(p.IsVisible(25, 5));
}

TEST(GdiplusPath, AddPathAndTransform) {
    GraphicsPath a, b;
    a.AddLine(0, 0, 10, 0);
    b.AddLine(20, 0, 30, 0);
    GraphicsPath joined(a), separate(a);
    joined.AddPath(&b, true);
    separate.AddPath(&b, false);
    EXPECT_EQ(joined.Types()[2], PathPointTypeLine);
    EXPECT_EQ(separate.Types()[2], PathPointTypeStart);
    Matrix m;
    m.Scale(2, 2);
    separate.Transform(&m);
    ExpectNear(separate.Points()[3], {60, 0});
}

namespace {

// A rectangle as the contour figures lay it: a start, four lines back to the start, closed.
const std::vector<PointF> kRing = {{10, 20}, {50, 20}, {50, 50}, {10, 50}, {10, 20}};
const std::vector<BYTE> kRingTypes = {PathPointTypeStart, PathPointTypeLine, PathPointTypeLine, PathPointTypeLine,
                                      PathPointTypeLine | PathPointTypeCloseSubpath};

GraphicsPath ReservedRing() {
    GraphicsPath p;
    p.Reserve(INT(kRing.size()));
    p.AddLines(kRing.data(), 2);
    for (size_t i = 2; i < kRing.size(); ++i) p.AddLine(kRing[i - 1], kRing[i]);
    p.CloseFigure();
    return p;
}

void ExpectRing(const GraphicsPath& p) {
    EXPECT_EQ(p.GetPointCount(), INT(kRing.size()));
    EXPECT_EQ(p.Points(), kRing);
    EXPECT_EQ(p.Types(), kRingTypes);
    PointF last;
    ASSERT_EQ(p.GetLastPoint(&last), Ok);
    EXPECT_EQ(last, kRing.back());
}

}  // namespace

// A path whose room is exactly its points keeps them through every way of copying, moving, compacting,
// growing and emptying it, and the path copied or moved from is left as it should be.
TEST(GdiplusPath, AReservedPathKeepsItsPointsThroughCopiesMovesAndGrowth) {
    const GraphicsPath ring = ReservedRing();
    ExpectRing(ring);

    GraphicsPath copied(ring);
    ExpectRing(copied);
    std::unique_ptr<GraphicsPath> cloned(ring.Clone());
    ExpectRing(*cloned);

    GraphicsPath larger;  // room enough: the copy lands in the room held
    larger.AddEllipse(0, 0, 100, 100);
    larger = ring;
    ExpectRing(larger);
    GraphicsPath smaller;  // too little room: the copy takes a new block
    smaller.AddLine(1, 1, 2, 2);
    smaller.Compact();
    smaller = ring;
    ExpectRing(smaller);
    GraphicsPath emptied(ring);
    emptied = GraphicsPath();
    EXPECT_EQ(emptied.GetPointCount(), 0);
    EXPECT_TRUE(emptied.Points().empty());
    emptied = *cloned;
    ExpectRing(emptied);
    emptied = emptied;  // assigning a path to itself leaves it as it was
    ExpectRing(emptied);

    GraphicsPath moved(std::move(copied));
    ExpectRing(moved);
    EXPECT_EQ(copied.GetPointCount(), 0);
    EXPECT_TRUE(copied.Types().empty());
    copied.AddLine(5, 5, 6, 6);  // a moved-from path takes points again
    EXPECT_EQ(copied.Points(), (std::vector<PointF>{{5, 5}, {6, 6}}));
    GraphicsPath movedOnto;
    movedOnto.AddRectangle(RectF(0, 0, 1, 1));
    movedOnto = std::move(moved);
    ExpectRing(movedOnto);
    EXPECT_EQ(moved.GetPointCount(), 0);

    GraphicsPath compacted(ring);
    compacted.Compact();
    ExpectRing(compacted);
    GraphicsPath grownThenCompacted;
    grownThenCompacted.AddLines(kRing.data(), INT(kRing.size()));
    grownThenCompacted.CloseFigure();
    grownThenCompacted.Compact();
    ExpectRing(grownThenCompacted);

    // Past the reserve: more than doubles, and the first points and types stay.
    GraphicsPath grown(ring);
    std::vector<PointF> points = kRing;
    std::vector<BYTE> types = kRingTypes;
    for (int i = 0; i < 40; ++i) {
        const PointF a(float(i), float(2 * i)), b(float(i) + 0.5f, float(-i));
        grown.AddLine(a, b);
        grown.CloseFigure();
        points.insert(points.end(), {a, b});
        types.insert(types.end(), {PathPointTypeStart, PathPointTypeLine | PathPointTypeCloseSubpath});
        ASSERT_EQ(grown.Points(), points) << i;
        ASSERT_EQ(grown.Types(), types) << i;
    }
    grown.Compact();
    EXPECT_EQ(grown.Points(), points);
    EXPECT_EQ(grown.Types(), types);

    grown.Reset();
    EXPECT_EQ(grown.GetPointCount(), 0);
    EXPECT_TRUE(grown.Points().empty());
    EXPECT_TRUE(grown.Types().empty());
    grown.AddLines(kRing.data(), INT(kRing.size()));
    grown.CloseFigure();
    ExpectRing(grown);
    ExpectRing(ring);  // the original never changed
}

// A path added to itself, the room growing while its own points are read.
TEST(GdiplusPath, APathAddedToItselfRepeatsItsFigures) {
    GraphicsPath p = ReservedRing();
    p.AddPath(&p, false);
    std::vector<PointF> twice = kRing;
    twice.insert(twice.end(), kRing.begin(), kRing.end());
    std::vector<BYTE> twiceTypes = kRingTypes;
    twiceTypes.insert(twiceTypes.end(), kRingTypes.begin(), kRingTypes.end());
    EXPECT_EQ(p.Points(), twice);
    EXPECT_EQ(p.Types(), twiceTypes);

    GraphicsPath open;  // an open figure joined to its own start by a line
    open.Reserve(2);
    open.AddLine(3, 4, 10, 0);
    open.AddPath(&open, true);
    EXPECT_EQ(open.Points(), (std::vector<PointF>{{3, 4}, {10, 0}, {3, 4}, {10, 0}}));
    EXPECT_EQ(open.Types(), (std::vector<BYTE>{PathPointTypeStart, PathPointTypeLine, PathPointTypeLine,
                                               PathPointTypeLine}));
}

// The points and types read like vectors: equal to the vector of the same values either way round,
// unequal to any other, and copied into a vector where one is asked for.
TEST(GdiplusPath, PointsAndTypesCompareAndConvertLikeVectors) {
    const GraphicsPath ring = ReservedRing();
    const GraphicsPath other = ReservedRing();
    EXPECT_TRUE(ring.Points() == kRing);
    EXPECT_TRUE(kRing == ring.Points());
    EXPECT_FALSE(ring.Points() != kRing);
    EXPECT_TRUE(ring.Points() == other.Points());  // another path's equal points
    EXPECT_TRUE(ring.Types() == other.Types());
    std::vector<PointF> shorter(kRing.begin(), kRing.end() - 1);
    std::vector<PointF> moved = kRing;
    moved[2].X += 1;
    for (const std::vector<PointF>& v : {shorter, moved, std::vector<PointF>{}}) {
        EXPECT_FALSE(ring.Points() == v);
        EXPECT_TRUE(v != ring.Points());
    }
    EXPECT_TRUE(GraphicsPath().Points() == std::vector<PointF>{});
    EXPECT_FALSE(ring.Types() == (std::vector<BYTE>(kRingTypes.size(), PathPointTypeLine)));

    const std::vector<PointF> copy = ring.Points();
    EXPECT_EQ(copy, kRing);
    const std::vector<BYTE>& types = ring.Types();  // binds a copy
    EXPECT_EQ(types, kRingTypes);
    EXPECT_EQ(ring.Points().front(), kRing.front());
    EXPECT_EQ(ring.Points().back(), kRing.back());
    EXPECT_EQ(ring.Points()[2], kRing[2]);
    EXPECT_EQ(ring.Points().data()[3], kRing[3]);
    EXPECT_EQ(std::vector<PointF>(ring.Points().begin(), ring.Points().end()), kRing);
}

// A kept path holds one block of the size of its points and types, and an empty one none.
TEST(GdiplusPath, AReservedOrCompactedPathHoldsOneBlockOfItsSize) {
    void* probe = SlabPool::Allocate(45, alignof(PointF));
    const SlabPool::Usage probed = SlabPool::GetUsage();
    SlabPool::Release(probe, 45);
    const size_t ringBlock = probed.liveBytes - SlabPool::GetUsage().liveBytes;  // 5 points and 5 types
    if (ringBlock == 0) GTEST_SKIP() << "the pool hands blocks from the system's heap in this build";

    const SlabPool::Usage before = SlabPool::GetUsage();
    auto heldSince = [&](const SlabPool::Usage& then) {
        const SlabPool::Usage now = SlabPool::GetUsage();
        return std::pair<size_t, size_t>(now.liveBlocks - then.liveBlocks, now.liveBytes - then.liveBytes);
    };
    {
        GraphicsPath empty, reset = ReservedRing();
        reset.Reset();
        EXPECT_EQ(heldSince(before), (std::pair<size_t, size_t>(0, 0)));
        const GraphicsPath ring = ReservedRing();
        EXPECT_EQ(heldSince(before), (std::pair<size_t, size_t>(1, ringBlock)));
        GraphicsPath grown;
        grown.AddLines(kRing.data(), INT(kRing.size()));
        grown.Compact();
        const GraphicsPath copied(ring);
        EXPECT_EQ(heldSince(before), (std::pair<size_t, size_t>(3, 3 * ringBlock)));
    }
    EXPECT_EQ(heldSince(before), (std::pair<size_t, size_t>(0, 0)));
}
