/*
 * Checks a curve class against values worked out another way: positions against a plain sum of
 * basis functions, derivatives against finite differences, and inserted, split and fitted curves
 * against the curve or data they came from. A curve of n points and order k carries n + k knots,
 * and its domain runs from knot k - 1 to knot n. Positions and derivatives take a parameter in
 * that domain, while the splits take a fraction of it from 0 to 1 and give pieces with a domain of
 * 0 to 1, so the tests convert between the two. The known curves are fed through the same
 * parameterised tests, and single cases with exact expectations follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "TestHelpers.h"
#include "geometry/NurbsCurve.h"

using namespace RazevoVari;

namespace {

// k is the order, the degree plus one. The constructor sizes the curve from the point count and k,
// so the list must supply points.size() + k knots: 4 points of order 4 take 8.
CNurbsCurve Curve(int k, const std::vector<VuvuvaX>& points, const std::vector<double>& knots) {
    CNurbsCurve c(static_cast<int>(points.size()), k);
    for (size_t i = 0; i < points.size(); ++i) c.SetCtrlPoint(static_cast<int>(i), points[i]);
    for (size_t i = 0; i < knots.size(); ++i) c.SetKnot(static_cast<int>(i), knots[i]);
    return c;
}

// The reference: sum of N(i, k-1)(t) P[i] with the basis functions by the Cox-de Boor recursion, half-open
// intervals, and the domain's end taken from the left.
double Basis(const std::vector<double>& u, int i, int d, double t, double end) {
    if (d == 0) {
        // Half-open intervals would leave a clamped curve with no interval holding its last
        // parameter, and the sum would be zero there. With knots {0, 0, 0, 0, 1, 1, 1, 1} and t =
        // 1 this picks i = 3 alone, where u[3] < 1 and u[4] == 1.
        if (t == end) return u[i] < t && u[i + 1] == t ? 1.0 : 0.0;
        return u[i] <= t && t < u[i + 1] ? 1.0 : 0.0;
    }
    double v = 0;
    // Repeated knots give a zero denominator, and the term then counts as 0. For the cubic Bezier
    // with i = 0 and d = 3, u[3] - u[0] is 0 and this term drops out, while the next one has u[4]
    // - u[1] = 1, which leads to (1 - t) cubed.
    if (u[i + d] != u[i]) v += (t - u[i]) / (u[i + d] - u[i]) * Basis(u, i, d - 1, t, end);
    if (u[i + d + 1] != u[i + 1]) v += (u[i + d + 1] - t) / (u[i + d + 1] - u[i + 1]) * Basis(u, i + 1, d - 1, t, end);
    return v;
}

VuvuvaX Reference(int k, const std::vector<VuvuvaX>& p, const std::vector<double>& u, double t) {
    VuvuvaX sum;
    // The domain ends at knot n, which need not be the last knot: the unclamped curve has 5 points
    // and knots 0 to 8, and ends at 5.
    double end = u[p.size()];
    for (size_t i = 0; i < p.size(); ++i) sum += p[i] * Basis(u, static_cast<int>(i), k - 1, t, end);
    return sum;
}

// CaseName reads the field called name to label a case, so the names must stay distinct once
// spaces and hyphens have become '_'.
struct KnownCurve {
    const char* name;
    int order;
    std::vector<VuvuvaX> points;
    std::vector<double> knots;
};

std::vector<KnownCurve> KnownCurves() {
    return {
        {"cubic Bezier", 4, {{0, 0}, {1, 3}, {4, 3}, {5, 0}}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"uniform clamped cubic", 4, {{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 0}, {7, 2}}, {0, 0, 0, 0, 1. / 3, 2. / 3, 1, 1, 1, 1}},
        {"non-uniform with a double knot", 4, {{-1, 0}, {0, 4}, {2, 5}, {3, -1}, {5, 0}, {6, 3}, {8, 2}},
         {0, 0, 0, 0, 0.2, 0.5, 0.5, 1, 1, 1, 1}},
        {"quadratic", 3, {{0, 0}, {2, 4}, {4, 0}, {6, 4}}, {0, 0, 0, 0.4, 1, 1, 1}},
        {"quintic", 6, {{0, 0}, {1, 1}, {2, -1}, {3, 2}, {4, 0}, {5, 1}, {6, 0}},
         {0, 0, 0, 0, 0, 0, 0.5, 1, 1, 1, 1, 1, 1}},
        {"unclamped uniform cubic", 4, {{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
}

class NurbsKnown : public testing::TestWithParam<KnownCurve> {};

// Parameters are built from these two so that one test body fits clamped and unclamped curves: the
// clamped ones here give 0 and 1, the unclamped one 3 and 5.
double Start(const KnownCurve& c) { return c.knots[c.order - 1]; }
double End(const KnownCurve& c) { return c.knots[c.points.size()]; }

TEST_P(NurbsKnown, PositionEqualsTheBasisFunctionSum) {
    const KnownCurve& kc = GetParam();
    CNurbsCurve c = Curve(kc.order, kc.points, kc.knots);
    for (int i = 0; i <= 40; ++i) {
        // Both ends are sampled. At i = 40 the result is exactly End, which the equality test in
        // Basis relies on, and i = 20 lands on the knots at 0.5.
        double t = Start(kc) + (End(kc) - Start(kc)) * i / 40.0;
        VuvuvaX got = c.NurbscPosition(t), want = Reference(kc.order, kc.points, kc.knots, t);
        EXPECT_NEAR(got.x, want.x, 1e-12) << "t = " << t;
        EXPECT_NEAR(got.y, want.y, 1e-12) << "t = " << t;
    }
}

TEST_P(NurbsKnown, DerivativesMatchDifferencesOfTheCurve) {
    const KnownCurve& kc = GetParam();
    CNurbsCurve c = Curve(kc.order, kc.points, kc.knots);
    const double h = 1e-5;
    for (int i = 1; i < 20; ++i) {
        // The 0.37 keeps the samples away from round fractions, where knots tend to lie: the first
        // is at 1.37 / 20 = 0.0685 of the domain, the last at 0.9685.
        double t = Start(kc) + (End(kc) - Start(kc)) * (i + 0.37) / 20.0;
        if (t + 2 * h >= End(kc)) continue;
        bool nearKnot = false;
        // A difference taken across a knot mixes two polynomial pieces. At the double knot the
        // cubic's second derivative may jump, so no difference quotient would match it there.
        for (double u : kc.knots) nearKnot = nearKnot || std::fabs(u - t) < 3 * h;
        if (nearKnot) continue;
        // Each derivative is compared with the central difference of the one below it.
        // Differencing positions two or three times would divide rounding errors by h squared or
        // cubed.
        VuvuvaX d1 = (c.NurbscPosition(t + h) - c.NurbscPosition(t - h)) / (2 * h);
        VuvuvaX d2 = (c.NurbscDerivative1(t + h) - c.NurbscDerivative1(t - h)) / (2 * h);
        VuvuvaX d3 = (c.NurbscDerivative2(t + h) - c.NurbscDerivative2(t - h)) / (2 * h);
        // The tolerance is relative for long vectors and absolute for those shorter than 1. The
        // quadratic's third derivative is zero, and a purely relative bound would then be close to
        // zero too.
        double scale = std::max(1.0, c.NurbscDerivative1(t).GetLen());
        EXPECT_LT(c.NurbscDerivative1(t).disFrom(d1), 1e-5 * scale) << t;
        EXPECT_LT(c.NurbscDerivative2(t).disFrom(d2), 1e-4 * std::max(1.0, d2.GetLen())) << t;
        EXPECT_LT(c.NurbscDerivative3(t).disFrom(d3), 1e-3 * std::max(1.0, d3.GetLen())) << t;
    }
}

TEST_P(NurbsKnown, InsertedKnotsKeepTheCurve) {
    const KnownCurve& kc = GetParam();
    CNurbsCurve c = Curve(kc.order, kc.points, kc.knots);
    // On some curves 0.5 falls on an existing knot, such as the double one, whose multiplicity
    // rises from 2 to 6 when r is 4. The counts must still grow by exactly r.
    for (double where : {0.3, 0.5, 0.77}) {
        double t = Start(kc) + (End(kc) - Start(kc)) * where;
        for (int r = 1; r <= kc.order; ++r) {
            // Each insertion starts from a fresh copy, so r is the number of knots added to the
            // original and c stays the reference.
            CNurbsCurve d = c;
            d.NurbscInsertMultiKnot(r, t);
            ASSERT_EQ(d.GetCtrlPointCount(), c.GetCtrlPointCount() + r);
            ASSERT_EQ(d.GetKnotCount(), c.GetKnotCount() + r);
            for (int i = 0; i <= 20; ++i) {
                double s = Start(kc) + (End(kc) - Start(kc)) * i / 20.0;
                EXPECT_LT(d.NurbscPosition(s).disFrom(c.NurbscPosition(s)), 1e-12) << r << " at " << t << ", " << s;
            }
        }
    }
}

TEST_P(NurbsKnown, SplitHalvesEvaluateToTheOriginal) {
    const KnownCurve& kc = GetParam();
    CNurbsCurve c = Curve(kc.order, kc.points, kc.knots);
    const double a = Start(kc), b = End(kc);
    for (double s : {0.25, 0.5, 0.6}) {
        CNurbsCurve left, right;
        c.NurbscSplit(s, left, right);
        ASSERT_EQ(left.GetKnotCount(), left.GetCtrlPointCount() + kc.order);
        ASSERT_EQ(right.GetKnotCount(), right.GetCtrlPointCount() + kc.order);
        // Each piece must have exactly 0 and 1 at the ends of its own domain, hence the comparison
        // without a tolerance.
        EXPECT_EQ(left.GetKnot(kc.order - 1), 0.0);
        EXPECT_EQ(left.GetKnot(left.GetCtrlPointCount()), 1.0);
        EXPECT_EQ(right.GetKnot(kc.order - 1), 0.0);
        EXPECT_EQ(right.GetKnot(right.GetCtrlPointCount()), 1.0);
        // The split point as a parameter of the original. On the unclamped curve s = 0.25 gives t
        // = 3.5, so v = 0.5 is compared at 3.25 for the left piece and at 4.25 for the right.
        const double t = a + (b - a) * s;
        for (int i = 0; i <= 20; ++i) {
            double v = i / 20.0;
            EXPECT_LT(left.NurbscPosition(v).disFrom(c.NurbscPosition(a + (t - a) * v)), 1e-11) << s << " left " << v;
            EXPECT_LT(right.NurbscPosition(v).disFrom(c.NurbscPosition(t + (b - t) * v)), 1e-11) << s << " right " << v;
        }
    }
}

TEST_P(NurbsKnown, MultiSplitPiecesCoverTheCurve) {
    const KnownCurve& kc = GetParam();
    CNurbsCurve c = Curve(kc.order, kc.points, kc.knots);
    const double a = Start(kc), b = End(kc);
    // Three ascending cuts make four pieces, so the output array needs one more element than there
    // are cuts. Piece 1 at v = 0.5 is compared at 0.1 + 0.35 * 0.5 = 0.275 of the domain.
    const double p[] = {0.1, 0.45, 0.8};
    CNurbsCurve pieces[4];
    c.NurbscMultiSplit(3, p, pieces);
    const double bounds[] = {0, 0.1, 0.45, 0.8, 1};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 10; ++i) {
            double v = i / 10.0;
            double whole = a + (b - a) * (bounds[k] + (bounds[k + 1] - bounds[k]) * v);
            EXPECT_LT(pieces[k].NurbscPosition(v).disFrom(c.NurbscPosition(whole)), 1e-10) << k << " at " << v;
        }
}

INSTANTIATE_TEST_SUITE_P(Nurbs, NurbsKnown, testing::ValuesIn(KnownCurves()), CaseName());

TEST(Nurbs, BezierSegmentIsTheBernsteinCubic) {
    std::vector<VuvuvaX> p = {{0, 0}, {1, 3}, {4, 3}, {5, 0}};
    CNurbsCurve c = Curve(4, p, {0, 0, 0, 0, 1, 1, 1, 1});
    for (double t : {0.0, 0.1, 0.5, 0.9, 1.0}) {
        double s = 1 - t;
        // The closed Bernstein form, and below it its derivative: three times the quadratic
        // Bernstein sum of the point differences.
        VuvuvaX b = p[0] * (s * s * s) + p[1] * (3 * s * s * t) + p[2] * (3 * s * t * t) + p[3] * (t * t * t);
        VuvuvaX d = ((p[1] - p[0]) * (s * s) + (p[2] - p[1]) * (2 * s * t) + (p[3] - p[2]) * (t * t)) * 3.0;
        EXPECT_LT(c.NurbscPosition(t).disFrom(b), 1e-14) << t;
        EXPECT_LT(c.NurbscDerivative1(t).disFrom(d), 1e-13) << t;
    }
    // A cubic's third derivative is constant, here (-24, 0) from 6 * (5 - 12 + 3 - 0) and 6 * (0 -
    // 9 + 9 - 0), so one parameter is enough.
    VuvuvaX third = (p[3] - p[2] * 3.0 + p[1] * 3.0 - p[0]) * 6.0;
    EXPECT_LT(c.NurbscDerivative3(0.4).disFrom(third), 1e-12);
}

TEST(Nurbs, SplitAtTheMiddleMeetsAtTheMiddlePoint) {
    CNurbsCurve c = Curve(4, {{0, 0}, {1, 3}, {4, 3}, {5, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    CNurbsCurve left, right;
    c.NurbscSplit(0.5, left, right);
    ASSERT_EQ(left.GetCtrlPointCount(), 4);
    ASSERT_EQ(right.GetCtrlPointCount(), 4);
    // The middle is (P0 + 3 P1 + 3 P2 + P3) / 8 = (2.5, 2.25). The left piece must end there and
    // the right one begin there, each still a four-point cubic.
    VuvuvaX mid = c.NurbscPosition(0.5);
    EXPECT_LT(left.GetCtrlPoint(3).disFrom(mid), 1e-14);
    EXPECT_LT(right.GetCtrlPoint(0).disFrom(mid), 1e-14);
    EXPECT_TRUE(left.GetCtrlPoint(0) == VuvuvaX(0, 0));
    EXPECT_TRUE(right.GetCtrlPoint(3) == VuvuvaX(5, 0));
}

TEST(Nurbs, SplitAtTheEndsGivesTheWholeCurveAndAnEmptyPiece) {
    CNurbsCurve c = Curve(4, {{0, 0}, {1, 3}, {4, 3}, {5, 0}, {7, 1}}, {0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    for (double s : {0.0, -1.0, 1.0, 2.0}) {
        CNurbsCurve left, right;
        c.NurbscSplit(s, left, right);
        // At or below 0 the whole curve goes to the right piece, at or above 1 to the left. The
        // empty piece has no points but still 0 + 4 knots, which keeps the count rule.
        const CNurbsCurve& whole = s <= 0 ? right : left;
        const CNurbsCurve& empty = s <= 0 ? left : right;
        EXPECT_EQ(empty.GetCtrlPointCount(), 0) << s;
        EXPECT_EQ(empty.GetKnotCount(), 4) << s;
        ASSERT_EQ(whole.GetCtrlPointCount(), 5) << s;
        for (int i = 0; i <= 10; ++i) EXPECT_LT(whole.NurbscPosition(i / 10.0).disFrom(c.NurbscPosition(i / 10.0)), 1e-14);
    }
    // An unclamped curve at the end of its domain: the right piece keeps the points past the domain,
    // over an empty domain of its own.
    CNurbsCurve u = Curve(4, {{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}}, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    CNurbsCurve left, right;
    u.NurbscSplit(1.0, left, right);
    EXPECT_EQ(right.GetKnotCount(), right.GetCtrlPointCount() + 4);
    EXPECT_EQ(right.GetKnot(3), right.GetKnot(right.GetCtrlPointCount()));
    // The left piece covers the whole domain 3 to 5 over its own 0 to 1, so i = 5 compares 0.5
    // with 4.
    for (int i = 0; i <= 10; ++i) EXPECT_LT(left.NurbscPosition(i / 10.0).disFrom(u.NurbscPosition(3 + 2 * i / 10.0)), 1e-12);
}

TEST(Nurbs, RebuildKnotIsUniformAndClamped) {
    CNurbsCurve four(4, 4), five(5, 4), quad(6, 3);
    four.RebuildKnot(0);
    five.RebuildKnot(0);
    // A call that returns 0 must still leave quad with a uniform clamped vector. Its 6 points of
    // order 3 make 6 - 3 + 1 = 4 spans, so the inner knots step by 0.25; five points of order 4
    // make two spans and one inner knot at 0.5.
    EXPECT_EQ(quad.RebuildKnot(7), 0);
    auto knots = [](const CNurbsCurve& c) {
        std::vector<double> k;
        for (int i = 0; i < c.GetKnotCount(); ++i) k.push_back(c.GetKnot(i));
        return k;
    };
    EXPECT_EQ(knots(four), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(knots(five), (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    EXPECT_EQ(knots(quad), (std::vector<double>{0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1}));
}

TEST(Nurbs, IntervalSearchAndMultiplicity) {
    CNurbsCurve c = Curve(4, std::vector<VuvuvaX>(7), {0, 0, 0, 0, 0.2, 0.5, 0.5, 1, 1, 1, 1});
    struct Case {
        double t;
        int interval, multiplicity;
    };
    // The interval is the index of the last knot not above t, -1 before the first knot, and at
    // most 7, the point count, which is why 1.0 and 1.5 both give 7. At 0.5 the result is 6, past
    // the zero-width interval 5. A parameter 5e-11 below 0.2 still counts as lying on that knot.
    for (Case k : {Case{-0.1, -1, 0}, Case{0, 3, 4}, Case{0.1, 3, 0}, Case{0.2, 4, 1}, Case{0.2 - 5e-11, 4, 1},
                   Case{0.3, 4, 0}, Case{0.5, 6, 2}, Case{0.9, 6, 0}, Case{1.0, 7, 4}, Case{1.5, 7, 0}}) {
        EXPECT_EQ(c.NurbscIntervalIndex(k.t), k.interval) << k.t;
        EXPECT_EQ(c.NurbscKnotMulti(k.t), k.multiplicity) << k.t;
    }
}

TEST(Nurbs, PositionOutsideTheKnotsIsClampedDerivativeThrows) {
    CNurbsCurve c = Curve(4, {{2, 1}, {1, 3}, {4, 3}, {5, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    // Positions outside the domain are held at the nearest end, here the first and last control
    // points, whereas a derivative out there is an error.
    EXPECT_TRUE(c.NurbscPosition(-3) == VuvuvaX(2, 1));
    EXPECT_TRUE(c.NurbscPosition(7) == VuvuvaX(5, 0));
    EXPECT_THROW(c.NurbscDerivative1(-3), std::invalid_argument);
    EXPECT_THROW(c.SetCtrlPoint(4, {}), std::invalid_argument);
    EXPECT_THROW(c.SetKnot(-1, 0), std::invalid_argument);
    EXPECT_THROW(CNurbsCurve(-2, 4), std::invalid_argument);
    // A curve whose knots do not match its points.
    CNurbsCurve bad = c;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bad.AddCtrlPoint({9, 9}), 0);
    EXPECT_THROW(bad.NurbscPosition(0.5), std::invalid_argument);
    // Reallocating brings points and knots into step again: 5 points and 5 + 4 = 9 knots. The
    // first appended point survives at index 4.
    bad.AllocCtrlPoint(5);
    EXPECT_EQ(bad.GetKnotCount(), 9);
    EXPECT_TRUE(bad.GetCtrlPoint(4) == VuvuvaX(9, 9));
    EXPECT_EQ(bad.GetKnot(8), 0.0);
}

TEST(Nurbs, StandardizeMapsTheDomainToUnit) {
    // The domain 2 to 6 is shifted by 2 and divided by 4, so the knots become exactly 0 and 1. The
    // flat curve below has a domain of length zero, nothing to divide by, and keeps its knots.
    CNurbsCurve c = Curve(3, {{0, 0}, {1, 1}, {2, 0}}, {2, 2, 2, 6, 6, 6});
    c.Standardize();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.GetKnot(i), i < 3 ? 0.0 : 1.0);
    CNurbsCurve flat = Curve(3, {{0, 0}, {1, 1}, {2, 0}}, {2, 2, 2, 2, 2, 2});
    flat.Standardize();
    EXPECT_EQ(flat.GetKnot(5), 2.0);
}

// ---- Interpolation ----

// The data points' parameters: cumulative chord length over the total.
std::vector<double> ChordParameters(const std::vector<VuvuvaX>& d) {
    std::vector<double> t(1, 0.0);
    for (size_t i = 1; i < d.size(); ++i) t.push_back(t.back() + d[i].disFrom(d[i - 1]));
    // The total sits in the last element and is itself divided last, so the earlier elements see
    // it unchanged and the last becomes exactly 1. Chords of 5 and 5 give 0, 0.5, 1. The points
    // must not all coincide, or this divides by zero.
    for (double& v : t) v /= t.back();
    return t;
}

TEST(NurbsFitting, OneAndTwoPoints) {
    CNurbsCurve one;
    VuvuvaX p(3, 4);
    ASSERT_EQ(one.Fitting(1, &p, {}, {}), 1);
    ASSERT_EQ(one.GetCtrlPointCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(one.GetCtrlPoint(i) == p);
    EXPECT_TRUE(one.NurbscPosition(0.3) == p);

    CNurbsCurve line;
    VuvuvaX ends[] = {{0, 0}, {3, 6}};
    // With two points the tangents passed in do not bend the result: the inner control points lie
    // at one and two thirds of the segment, which makes position linear in t.
    ASSERT_EQ(line.Fitting(2, ends, {1, 0}, {0, 1}), 1);
    ASSERT_EQ(line.GetCtrlPointCount(), 4);
    EXPECT_TRUE(line.GetCtrlPoint(1) == VuvuvaX(1, 2));
    EXPECT_TRUE(line.GetCtrlPoint(2) == VuvuvaX(2, 4));
    for (double t : {0.0, 0.25, 0.5, 1.0}) EXPECT_TRUE(line.NurbscPosition(t) == VuvuvaX(3 * t, 6 * t)) << t;
    ASSERT_EQ(line.GetKnotCount(), 8);
    EXPECT_EQ(line.GetKnot(3), 0.0);
    EXPECT_EQ(line.GetKnot(4), 1.0);
}

struct FitCase {
    const char* name;
    std::vector<VuvuvaX> points;
    // A zero vector leaves that end free, and the derivative there is then not checked.
    VuvuvaX start, end;
};

class NurbsFittingTable : public testing::TestWithParam<FitCase> {};

TEST_P(NurbsFittingTable, PassesThroughTheDataAtChordParameters) {
    const FitCase& fc = GetParam();
    CNurbsCurve c;
    ASSERT_EQ(c.Fitting(static_cast<int>(fc.points.size()), fc.points.data(), fc.start, fc.end), 1);
    // Coincident neighbours are passed over.
    std::vector<VuvuvaX> d;
    for (const VuvuvaX& p : fc.points)
        if (d.empty() || p != d.back()) d.push_back(p);
    // Interpolating m distinct points takes m + 2 control points, the two extra ones being settled
    // by the end conditions. Five inputs with one repeated leave 4, hence 6 control points and 10
    // knots.
    ASSERT_EQ(c.GetCtrlPointCount(), static_cast<int>(d.size()) + 2);
    ASSERT_EQ(c.GetKnotCount(), c.GetCtrlPointCount() + 4);
    std::vector<double> t = ChordParameters(d);
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_LT(c.NurbscPosition(t[i]).disFrom(d[i]), 1e-9) << i;
        // The data parameters are themselves the knots, offset by the three extra zeros of the
        // clamped start.
        EXPECT_NEAR(c.GetKnot(static_cast<int>(i) + 3), t[i], 1e-15) << i;
    }
    if (fc.start.GetLen() > 0) {
        // The whole vector must match, length included, so a tangent of (0, 10) is not the same
        // request as (0, 1).
        EXPECT_LT(c.NurbscDerivative1(0).disFrom(fc.start), 1e-9);
    }
    if (fc.end.GetLen() > 0) {
        EXPECT_LT(c.NurbscDerivative1(1).disFrom(fc.end), 1e-9);
    }
}

// The closed loop's first and last points are equal but not neighbours, so both are kept, unlike
// the repeated point.
INSTANTIATE_TEST_SUITE_P(
    Nurbs, NurbsFittingTable,
    testing::Values(FitCase{"three points", {{0, 0}, {1, 1}, {2, 0}}, {}, {}},
                    FitCase{"five points, free ends", {{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 0}}, {}, {}},
                    FitCase{"five points, both tangents", {{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 0}}, {5, 5}, {3, -4}},
                    FitCase{"start tangent only", {{0, 0}, {2, 1}, {4, 0}, {6, 1}}, {0, 10}, {}},
                    FitCase{"uneven spacing", {{0, 0}, {0.01, 0}, {5, 5}, {5.02, 5.01}, {20, 0}}, {}, {}},
                    FitCase{"collinear", {{0, 0}, {1, 1}, {3, 3}, {4, 4}}, {}, {}},
                    FitCase{"closed loop", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {1, 0}, {0, -1}},
                    FitCase{"repeated point", {{0, 0}, {1, 1}, {1, 1}, {2, 0}, {3, 1}}, {}, {}}),
    CaseName());

TEST(NurbsFitting, CoincidentPointsGiveThePointAndNoPointsFail) {
    CNurbsCurve c;
    VuvuvaX same[] = {{2, 2}, {2, 2}, {2, 2}, {2, 2}};
    // Once the repeats are passed over a single point remains, and its curve is constant.
    ASSERT_EQ(c.Fitting(4, same, {}, {}), 1);
    for (int i = 0; i <= 4; ++i) EXPECT_TRUE(c.NurbscPosition(i / 4.0) == VuvuvaX(2, 2));
    CNurbsCurve none;
    EXPECT_EQ(none.Fitting(0, same, {}, {}), 0);
    // Fitting replaces what the curve held.
    VuvuvaX two[] = {{0, 0}, {3, 0}};
    ASSERT_EQ(c.Fitting(2, two, {}, {}), 1);
    EXPECT_EQ(c.GetCtrlPointCount(), 4);
    EXPECT_TRUE(c.NurbscPosition(1) == VuvuvaX(3, 0));
}

// ---- VuvuvaX ----

TEST(VuvuvaX, OperationsAndTolerances) {
    VuvuvaX v(3, 4);
    EXPECT_EQ(v.GetLen(), 5);
    // The product of two vectors is the dot product, 3 * 2 - 4 = 2, but the compound form below
    // multiplies coordinate by coordinate.
    EXPECT_EQ(v * VuvuvaX(2, -1), 2);
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(v[1], 4);
    VuvuvaX w = v;
    w *= VuvuvaX(2, 3);
    EXPECT_TRUE(w == VuvuvaX(6, 12));
    w /= 2;
    w -= VuvuvaX(1, 1);
    w += -VuvuvaX(1, 1);
    EXPECT_TRUE(w == VuvuvaX(1, 4));
    EXPECT_EQ(v.disFromSQR(VuvuvaX(0, 0)), 25);
    VuvuvaX l = v;
    l.SetLen(10);
    EXPECT_TRUE(l == VuvuvaX(6, 8));
    l.SetUnit();
    EXPECT_TRUE(l == VuvuvaX(0.6, 0.8));
    // A vector this short is left as it is by SetUnit, since its direction is not meaningful
    // within the tolerance.
    VuvuvaX tiny(1e-11, 0);
    tiny.SetUnit();
    EXPECT_EQ(tiny.x, 1e-11);
    // Equality holds at a distance of 9e-11 and no longer at 1e-10, so the equality checks in
    // these tests are not bit-exact.
    EXPECT_TRUE(VuvuvaX(0, 0) == VuvuvaX(9e-11, 0));
    EXPECT_TRUE(VuvuvaX(0, 0) != VuvuvaX(1e-10, 0));
    EXPECT_TRUE(VuvuvaX() == VuvuvaX(0, 0));
}

}  // namespace
