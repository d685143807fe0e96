/*
 * Exercises the plane geometry of lines, segments, arcs and circles: construction, crossings, hit
 * tests, tangents and drawing. The edge kinds answer FindInter through a common base; it returns
 * the number of crossings and fills two points passed by reference. A result of -1 means the two
 * share a whole stretch, or that a construction failed. Angles are in radians and grow
 * counter-clockwise with y up, and an arc runs clockwise when its start angle is the larger one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RecordingDC.h"
#include "geometry/Vuvuva.h"

using namespace RazevoVari;

namespace {

Vuvuva2D P(double x, double y) { return Vuvuva2D(x, y); }

void ExpectPoint(const Vuvuva2D& got, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(got.x, x, tol);
    EXPECT_NEAR(got.y, y, tol);
}

// The slack reaches 1e-10 beyond either bound, while 2e-10 is already outside. Swapping the bounds
// must change nothing.
TEST(ValueBetween, BoundsAreInclusiveWithEpsilonInEitherOrder) {
    EXPECT_TRUE(ValueBetween(1 - 1e-10, 1, 2));
    EXPECT_TRUE(ValueBetween(2 + 1e-10, 1, 2));
    EXPECT_TRUE(ValueBetween(1 - 1e-10, 2, 1));
    EXPECT_TRUE(ValueBetween(2 + 1e-10, 2, 1));
    EXPECT_FALSE(ValueBetween(1 - 2e-10, 1, 2));
    EXPECT_FALSE(ValueBetween(2 + 2e-10, 2, 1));
}

TEST(Arc2D, InRangeAlsoTriesTheAngleTurnedByTwoPi) {
    Circle2D c(P(0, 0), 1);
    Arc2D a(&c, -kHalfPi, kHalfPi);
    // Turned back by 2 pi, this angle is -pi/2 + 0.1, just inside the range. The angle pi stays
    // outside even when turned, as it becomes -pi.
    EXPECT_TRUE(a.InRange(3 * kHalfPi + 0.1));
    EXPECT_TRUE(a.InRange(0));
    EXPECT_FALSE(a.InRange(kPi));
}

// The point the arc must pass through and the angles expected from it; the ends are the same in
// both cases.
struct ThreePointArc {
    Vuvuva2D through;
    double start, end;
};

class ArcFromThreePoints : public testing::TestWithParam<ThreePointArc> {};

TEST_P(ArcFromThreePoints, OrientationFollowsThePointBetween) {
    const auto& c = GetParam();
    Arc2D arc;
    // The ends (1, 0) and (-1, 0) fit both halves of the unit circle, so the third point alone
    // picks the half. Through (0, -1) the angle falls from 2 pi to pi.
    ASSERT_EQ(arc.CreateFrom3P(P(1, 0), P(-1, 0), c.through), 0);
    EXPECT_EQ(arc.type, kEdgeArc);
    ExpectPoint(arc.center, 0, 0);
    EXPECT_NEAR(arc.radius, 1, 1e-12);
    EXPECT_NEAR(arc.startAngle, c.start, 1e-12);
    EXPECT_NEAR(arc.endAngle, c.end, 1e-12);
    // The point it was made through lies on the arc; the opposite side does not.
    EXPECT_TRUE(arc.PointArcInters(c.through));
    // The mirrored point has the right radius, so only the angle range can rule it out.
    EXPECT_FALSE(arc.PointArcInters(P(0, -c.through.y)));
}

INSTANTIATE_TEST_SUITE_P(Arc2D, ArcFromThreePoints,
                         testing::Values(ThreePointArc{P(0, 1), 0, kPi},           // counter-clockwise (y-up)
                                         ThreePointArc{P(0, -1), 2 * kPi, kPi}));  // clockwise, start raised

TEST(Arc2D, ThreePointArcThatWrapsPastZero) {
    // From angle 7pi/4 through angle 0 to angle pi/4, counter-clockwise.
    double s = std::sqrt(0.5);
    Arc2D arc(P(s, -s), P(s, s), P(1, 0));
    // The start is given as -pi/4 and not 7pi/4, so the range rises through 0 without a break and
    // InRange(0) holds.
    EXPECT_NEAR(arc.startAngle, -kPi / 4, 1e-12);
    EXPECT_NEAR(arc.endAngle, kPi / 4, 1e-12);
    EXPECT_TRUE(arc.InRange(0));
    EXPECT_FALSE(arc.InRange(kPi));
}

TEST(Circle2D, CreateFrom3PFailsForCollinearOrCoincidentPoints) {
    Circle2D c(P(7, 7), 2);
    // Three points on a line, or two equal ones, fix no circle. The call returns -1 and sets the
    // radius to -1 as a mark, but leaves the centre at (7, 7).
    EXPECT_EQ(c.CreateFrom3P(P(0, 0), P(2, 0), P(1, 0)), -1);
    EXPECT_EQ(c.radius, -1);
    ExpectPoint(c.center, 7, 7);
    Circle2D d(P(7, 7), 2);
    EXPECT_EQ(d.CreateFrom3P(P(0, 0), P(5, 5), P(0, 0)), -1);
    EXPECT_EQ(d.radius, -1);
    Arc2D a;
    EXPECT_EQ(a.CreateFrom3P(P(0, 0), P(2, 0), P(1, 0)), -1);
    EXPECT_EQ(a.radius, -1);
}

TEST(Circle2D, CreateFrom3PCentreIsEquidistant) {
    Circle2D c;
    ASSERT_EQ(c.CreateFrom3P(P(3, 1), P(-2, 4), P(0.5, -6)), 0);
    // Checks the defining property, equal distance to the three points, instead of repeating a
    // formula for the centre.
    EXPECT_NEAR(c.center.disFrom(P(3, 1)), c.radius, 1e-9);
    EXPECT_NEAR(c.center.disFrom(P(-2, 4)), c.radius, 1e-9);
    EXPECT_NEAR(c.center.disFrom(P(0.5, -6)), c.radius, 1e-9);
}

// Intersection counts: one table over every pair of edge kinds.
struct InterCase {
    const char* name;
    // Held through the base class because one table mixes the edge kinds, and shared because gtest
    // copies its parameters.
    std::shared_ptr<Edge> a, b;
    // -1 stands for a common stretch with no single crossing point.
    int count;
    // May be shorter than the count; the points left out are then not checked.
    std::vector<Vuvuva2D> points;
};

std::shared_ptr<Edge> Line(double x1, double y1, double x2, double y2) {
    return std::make_shared<Line2D>(P(x1, y1), P(x2, y2));
}
std::shared_ptr<Edge> Seg(double x1, double y1, double x2, double y2) {
    return std::make_shared<LineSeg2D>(P(x1, y1), P(x2, y2));
}
// The order is start, end and then a point between them, which decides the direction.
std::shared_ptr<Edge> ArcOf(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D p3) { return std::make_shared<Arc2D>(p1, p2, p3); }

class IntersectionTable : public testing::TestWithParam<InterCase> {};

TEST_P(IntersectionTable, CountAndPoints) {
    const auto& c = GetParam();
    // Starts both points far from the expected ones, so a crossing that is counted but not written
    // fails the comparison.
    Vuvuva2D r1(-99, -99), r2(-99, -99);
    EXPECT_EQ(c.a->FindInter(c.b.get(), r1, r2), c.count);
    if (c.points.size() >= 1) ExpectPoint(r1, c.points[0].x, c.points[0].y);
    if (c.points.size() >= 2) ExpectPoint(r2, c.points[1].x, c.points[1].y);
}

// Collinear segments give 1 when they share just an end, -1 when they overlap and 0 when they are
// apart. For the unit circle, y = 0.5 gives x = +-sqrt(1 - 0.25). The circles about (0, 0) and (1,
// 0) cross at (0.5, +-sqrt(0.75)): an upper half and a lower half have neither point in common,
// while the upper half and the left half of the second circle share the upper one.
INSTANTIATE_TEST_SUITE_P(
    Edge, IntersectionTable,
    testing::Values(
        InterCase{"crossing lines", Line(0, 0, 1, 1), Line(0, 2, 2, 0), 1, {P(1, 1)}},
        InterCase{"parallel lines", Line(0, 0, 1, 0), Line(0, 1, 5, 1), 0, {}},
        InterCase{"same line other points", Line(0, 0, 1, 1), Line(3, 3, -2, -2), -1, {}},
        InterCase{"line through segment", Line(0, 0, 0, 1), Seg(-1, 5, 1, 5), 1, {P(0, 5)}},
        InterCase{"line at segment end", Line(1, 0, 1, 1), Seg(-1, 5, 1, 5), 1, {P(1, 5)}},
        InterCase{"line misses segment", Line(2, 0, 2, 1), Seg(-1, 5, 1, 5), 0, {}},
        InterCase{"segment on line", Line(0, 5, 1, 5), Seg(-1, 5, 1, 5), -1, {}},
        InterCase{"segments cross", Seg(0, 0, 2, 2), Seg(0, 2, 2, 0), 1, {P(1, 1)}},
        InterCase{"segments short of each other", Seg(0, 0, 1, 1), Seg(0, 4, 4, 0), 0, {}},
        InterCase{"collinear end to end", Seg(0, 0, 1, 0), Seg(1, 0, 2, 0), 1, {P(1, 0)}},
        InterCase{"collinear end to end reversed", Seg(0, 0, 1, 0), Seg(2, 0, 1, 0), 1, {P(1, 0)}},
        InterCase{"collinear start to start", Seg(0, 0, 1, 0), Seg(0, 0, -3, 0), 1, {P(0, 0)}},
        InterCase{"collinear overlapping", Seg(0, 0, 1, 0), Seg(0.5, 0, 2, 0), -1, {}},
        InterCase{"collinear apart", Seg(0, 0, 1, 0), Seg(3, 0, 4, 0), 0, {}},
        InterCase{"collinear apart reversed", Seg(0, 0, 1, 0), Seg(-1, 0, -4, 0), 0, {}},
        InterCase{"collinear one inside other", Seg(0, 0, 4, 0), Seg(3, 0, 1, 0), -1, {}},
        InterCase{"coincident segments", Seg(0, 0, 1, 0), Seg(0, 0, 1, 0), -1, {}},
        InterCase{"line through arc twice", Line(-2, 0.5, 2, 0.5), ArcOf(P(1, 0), P(-1, 0), P(0, 1)), 2,
                  {P(std::sqrt(0.75), 0.5), P(-std::sqrt(0.75), 0.5)}},
        InterCase{"line meets arc once", Line(-2, -0.5, 2, 0.5), ArcOf(P(1, 0), P(-1, 0), P(0, 1)), 1, {}},
        InterCase{"line misses arc side", Line(-2, -0.5, 2, -0.5), ArcOf(P(1, 0), P(-1, 0), P(0, 1)), 0, {}},
        InterCase{"segment ends inside arc circle", Seg(0, 0.5, 2, 0.5), ArcOf(P(1, 0), P(-1, 0), P(0, 1)), 1,
                  {P(std::sqrt(0.75), 0.5)}},
        InterCase{"arc asked about segment", ArcOf(P(1, 0), P(-1, 0), P(0, 1)), Seg(0, 0.5, 2, 0.5), 1,
                  {P(std::sqrt(0.75), 0.5)}},
        InterCase{"arcs whose crossings lie on one arc each", ArcOf(P(1, 0), P(-1, 0), P(0, 1)),
                  ArcOf(P(0, 0), P(2, 0), P(1, -1)), 0, {}},
        InterCase{"arcs sharing one of two crossings", ArcOf(P(1, 0), P(-1, 0), P(0, 1)),
                  ArcOf(P(1, 1), P(1, -1), P(0, 0)), 1, {P(0.5, std::sqrt(0.75))}}),
    [](const testing::TestParamInfo<InterCase>& info) {
        // gtest allows only letters, digits and underscores here, so two case names must not
        // become equal once the other characters are replaced.
        std::string s = info.param.name;
        for (auto& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST(Arc2D, WholeCirclesAsArcsKeepBothCrossings) {
    Circle2D a(P(0, 0), 1), b(P(1, 0), 1);
    Arc2D fullA(&a, 0, 2 * kPi), fullB(&b, 0, 2 * kPi);
    Vuvuva2D r1, r2;
    // The crossings lie above and below the x axis, so the range from 0 to 2 pi must accept both,
    // however the lower one's angle is expressed.
    EXPECT_EQ(fullA.ArcArcInters(&fullB, r1, r2), 2);
    // An arc against its own circle gives 0, unlike CircleCircleInters, which gives -1 for two
    // equal circles.
    EXPECT_EQ(fullA.ArcCircleInters(&a, r1, r2), 0);  // its own circle: no crossing points
}

TEST(Circle2D, CircleCircleCounts) {
    Circle2D a(P(0, 0), 1);
    Vuvuva2D r1, r2;
    // The centres are 2 apart, the sum of the radii, so the circles touch in one point.
    Circle2D touching(P(2, 0), 1);
    ASSERT_EQ(a.CircleCircleInters(&touching, r1, r2), 1);
    ExpectPoint(r1, 1, 0);
    Circle2D apart(P(3, 0), 1);
    EXPECT_EQ(a.CircleCircleInters(&apart, r1, r2), 0);
    Circle2D same(P(0, 0), 1);
    EXPECT_EQ(a.CircleCircleInters(&same, r1, r2), -1);
    // 0.1 + 0.2 is less than 1, so the small circle lies wholly inside and the outlines do not
    // meet.
    Circle2D inside(P(0.1, 0), 0.2);
    EXPECT_EQ(a.CircleCircleInters(&inside, r1, r2), 0);
    Circle2D crossing(P(1, 0), 1);
    ASSERT_EQ(a.CircleCircleInters(&crossing, r1, r2), 2);
    EXPECT_NEAR(r1.x, 0.5, 1e-12);
    // Which crossing comes first is left open; the two only have to mirror each other across the x
    // axis.
    EXPECT_NEAR(std::fabs(r1.y), std::sqrt(0.75), 1e-12);
    EXPECT_NEAR(r2.y, -r1.y, 1e-12);
}

TEST(Line2D, LineCircleCounts) {
    Circle2D c(P(0, 0), 1);
    Vuvuva2D r1, r2;
    // The line y = 1 touches the unit circle, y = 0 cuts it twice and y = 2 passes it by.
    Line2D tangent(P(-5, 1), P(5, 1));
    ASSERT_EQ(tangent.LineCircleInters(&c, r1, r2), 1);
    ExpectPoint(r1, 0, 1);
    Line2D through(P(-5, 0), P(5, 0));
    EXPECT_EQ(through.LineCircleInters(&c, r1, r2), 2);
    Line2D away(P(-5, 2), P(5, 2));
    EXPECT_EQ(away.LineCircleInters(&c, r1, r2), 0);
}

// The result is 0 at an end, 1 between the ends and -1 beyond them.
TEST(LineSeg2D, IsInAlongTheSegment) {
    LineSeg2D s(P(0, 0), P(10, 0));
    EXPECT_EQ(s.IsIn(P(0, 0)), 0);
    EXPECT_EQ(s.IsIn(P(10, 0)), 0);
    EXPECT_EQ(s.IsIn(P(5, 7)), 1);  // position only, not distance
    EXPECT_EQ(s.IsIn(P(-1, 0)), -1);
    EXPECT_EQ(s.IsIn(P(11, 0)), -1);
    // The segment rises 10 over a width of 1. Measured along x, (0, 5) would count as the end at x
    // = 0 and give 0, so the expected 1 shows that y is used.
    LineSeg2D steep(P(0, 0), P(1, 10));
    EXPECT_EQ(steep.IsIn(P(0, 5)), 1);  // measured along y
    EXPECT_EQ(steep.IsIn(P(0, 11)), -1);
}

struct HitCase {
    const char* what;
    double x, y;
    int hit;
};

class SegmentHit : public testing::TestWithParam<HitCase> {};

// A hit needs a distance of at most 3 and a position strictly between the ends. The ends
// themselves therefore give 0, while (9.9, 1) gives 1.
TEST_P(SegmentHit, InsideAtEndBeyond) {
    LineSeg2D s(P(0, 0), P(10, 0));
    EXPECT_EQ(s.IsSelected(GetParam().x, GetParam().y), GetParam().hit) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(LineSeg2D, SegmentHit,
                         testing::Values(HitCase{"2 beside the middle", 5, 2, 1}, HitCase{"3 beside", 5, 3, 1},
                                         HitCase{"3.01 beside", 5, 3.01, 0}, HitCase{"at an end", 0, 0, 0},
                                         HitCase{"at the other end", 10, 0, 0}, HitCase{"2 beyond the end", 12, 0, 0},
                                         HitCase{"beside, just inside the end", 9.9, 1, 1}));

TEST(HitDistances, LineArcAndCircle) {
    Line2D line(P(0, 0), P(10, 0));
    EXPECT_EQ(line.IsSelected(50, 3), 1);  // exactly 3, anywhere along the line
    EXPECT_EQ(line.IsSelected(50, 3.001), 0);
    Circle2D unit(P(0, 0), 10);
    // The arc's limit is exclusive, unlike the line's: 12.9 is 2.9 from the radius of 10 and hits,
    // 13 is not accepted.
    Arc2D arc(&unit, 0, kPi);
    EXPECT_EQ(arc.IsSelected(0, 12.9), 1);
    EXPECT_EQ(arc.IsSelected(0, 13), 0);  // radial distance exactly 3
    EXPECT_EQ(arc.IsSelected(0, -10), 0);  // on the circle, outside the range
    // A circle is picked by its centre and not by its outline: within less than 5 of it, whatever
    // the radius of 100.
    Circle2D c(P(0, 0), 100);
    EXPECT_EQ(c.IsSelected(5, 0), 0);
    EXPECT_EQ(c.IsSelected(4.9, 0), 1);
}

TEST(Line2D, AngleBetweenLinesAndParallelGivesMinusOne) {
    Line2D a(P(0, 0), P(1, 0));
    Line2D b(P(0, 0), P(0, 1));
    EXPECT_DOUBLE_EQ(a.vAngleLineSegLineSeg(&b), kHalfPi);
    // Direction counts: towards (-1, 1) the angle is 3pi/4, not the pi/4 between the undirected
    // lines.
    EXPECT_DOUBLE_EQ(a.vAngleLineSegLineSeg(P(0, 0), P(-1, 1)), 3 * kPi / 4);
    Line2D c(P(0, 1), P(3, 1));
    EXPECT_EQ(a.vAngleLineSegLineSeg(&c), -1);
}

TEST(Line2D, FootMirrorAndDistance) {
    Line2D l(P(0, 0), P(4, 4));
    Vuvuva2D foot;
    // The foot of (0, 4) on y = x is (2, 2), at distance sqrt(8). The mirror point lies as far
    // beyond it, at 2 * (2, 2) - (0, 4) = (4, 0).
    EXPECT_NEAR(l.VerticaltoSeg(P(0, 4), foot), std::sqrt(8.0), 1e-12);
    ExpectPoint(foot, 2, 2);
    ExpectPoint(l.Mirror(P(0, 4)), 4, 0);
    EXPECT_NEAR(l.Dis(P(0, 4)), std::sqrt(8.0), 1e-12);
    // x = 100 is far past the second point at 9, yet the distance is 2 - (-1) = 3, so the line is
    // taken as endless.
    Line2D flat(P(0, 2), P(9, 2));
    EXPECT_EQ(flat.Dis(P(100, -1)), 3);
}

TEST(Arc2D, SetEndsOnlyToPointsOfTheArc) {
    Circle2D c(P(0, 0), 1);
    Arc2D a(&c, 0, kPi);
    // (0, 2) is off the circle, so the call is refused and the end angle stays as it was.
    EXPECT_EQ(a.SetP2(P(0, 2)), -1);
    EXPECT_NEAR(a.endAngle, kPi, 1e-15);
    ASSERT_EQ(a.SetP2(P(0, 1)), 0);
    EXPECT_NEAR(a.endAngle, kHalfPi, 1e-12);
    // The middle point has to follow the new end: the arc now runs from 0 to pi/2, with its middle
    // at pi/4.
    ExpectPoint(a.mid, std::cos(kPi / 4), std::sin(kPi / 4));
    ASSERT_EQ(a.SetMin(P(std::cos(-0.5), std::sin(-0.5))), -1);  // not on the (shortened) arc
    a.Sort();
    EXPECT_LE(a.startAngle, a.endAngle);
}

// Gives 0 on the arc, 1 inside the region it bounds, here the upper half disc, and -1 elsewhere.
// (0, -0.5) is inside the circle but on the wrong side of the chord.
TEST(Arc2D, IsInTellsArcRegionAndOutside) {
    Arc2D a(P(1, 0), P(-1, 0), P(0, 1));  // upper half of the unit circle
    EXPECT_EQ(a.IsIn(P(0, 1)), 0);
    EXPECT_EQ(a.IsIn(P(0, 0.5)), 1);
    EXPECT_EQ(a.IsIn(P(0, -0.5)), -1);
    EXPECT_EQ(a.IsIn(P(0, 2)), -1);
}

TEST(Circle2D, TangentPointsFromAPoint) {
    Circle2D c(P(0, 0), 1);
    Vuvuva2D t1, t2;
    ASSERT_EQ(c.FindTangent(P(2, 0), t1, t2), 2);
    for (const Vuvuva2D& t : {t1, t2}) {
        // Checks two properties, so the order of the points does not matter: each lies on the
        // circle, and the product of its radius with the line to (2, 0) is 0.
        EXPECT_NEAR(t.GetLen(), 1, 1e-12);
        EXPECT_NEAR(t * (P(2, 0) - t), 0, 1e-12);  // radius perpendicular to the tangent
    }
    // A point inside the circle has no tangent; a point on it has one, which touches at the point
    // itself.
    EXPECT_EQ(c.FindTangent(P(0.5, 0), t1, t2), 0);
    EXPECT_EQ(c.FindTangent(P(0, 1), t1, t2), 1);
    ExpectPoint(t1, 0, 1);
}

TEST(Circle2D, OuterTangentOfTwoCircles) {
    Circle2D a(P(0, 0), 1), b(P(5, 0), 1);
    Line2D out;
    // The sign picks the side: 1 gives the tangent along y = 1 and -1 the one along y = -1. P1
    // lies on the calling circle and P2 on the other.
    ASSERT_EQ(a.FindTangent(&b, 1, &out), 1);
    ExpectPoint(out.P1, 0, 1);
    ExpectPoint(out.P2, 5, 1);
    ASSERT_EQ(a.FindTangent(&b, -1, &out), 1);
    ExpectPoint(out.P1, 0, -1);
    // This circle lies wholly inside the first one, so no line can touch both.
    Circle2D inner(P(0.2, 0), 0.1);
    EXPECT_EQ(a.FindTangent(&inner, 1, &out), 0);
}

TEST(Drawing, MarksGoThroughTheDeviceContext) {
    RecordingDC dc;
    // The point rounds to (10, 21), and the mark runs from 2 before it to 1 after it: 8,19 to
    // 11,22.
    Vuvuva2D(10.4, 20.6).Draw(&dc, 1);
    LineSeg2D(P(0.6, 0.4), P(5, 5)).Draw(&dc, 0);
    // The centre gets the same mark. The outline is an arc in the box 5,5 to 15,15 with equal
    // start and end points, which GDI draws as a full ellipse.
    Circle2D(P(10, 10), 5).Draw(&dc, 0);
    const std::vector<std::string> expected = {
        "pen 1 255", "rect 8,19 11,22", "pen 1 0",  // red pen for mode 1, then the previous pen back
        "move 1,0", "line 5,5",                   // no pen change for mode 0
        "rect 8,8 11,11", "arc 5,5 15,15 10,15 10,15"};
    EXPECT_EQ(dc.calls, expected);
}

}  // namespace
