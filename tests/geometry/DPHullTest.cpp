/*
 * Checks a polyline simplifier against small fixed cases and against a direct recursive version
 * run on random curves. The order of calls is SetTol if the default 0.5 does not suit, SetCurve,
 * Approximate, and then the results. The tolerance is a squared distance, and the results are
 * indices of kept points in rising order. The curve is passed as a raw pointer and
 * InjectDPInOriginal writes through it, so the caller's array must outlive that use.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/Vuvuva.h"

using ArithmeticCore::CDPHull;

namespace {

using Pts = std::vector<std::array<double, 2>>;

// Views the vector's storage as rows of two doubles, relying on std::array<double, 2> having just
// that layout. The pointer holds only until the vector reallocates.
double (*Raw(Pts& p))[2] { return reinterpret_cast<double (*)[2]>(p.data()); }

std::vector<int> Simplify(Pts pts, double tol) {
    CDPHull dp;
    dp.SetTol(tol);
    dp.SetCurve(int(pts.size()), Raw(pts));
    dp.Approximate();
    return dp.GetResultIndices();
}

// The plain recursive simplification: split at the first farthest point while it lies farther than
// sqrt(tol) from the chord (from the start point when the chord has no length).
void PlainDP(const Pts& p, int i, int j, double tol, std::vector<int>& out) {
    if (j - i < 2) return;
    // l0 * x + l1 * y + l2 is the distance from the chord times the chord's length. Comparing v *
    // v with tol * len2 therefore needs no root or division. For (0, 0), (1, 0.7), (2, 0) it gives
    // 1.4, and 1.96 <= 0.5 * 4 drops the point; at 0.71 it gives 2.0164 and the point stays.
    double l0 = p[i][1] - p[j][1], l1 = p[j][0] - p[i][0], l2 = p[i][0] * p[j][1] - p[i][1] * p[j][0];
    double len2 = (p[j][0] - p[i][0]) * (p[j][0] - p[i][0]) + (p[i][1] - p[j][1]) * (p[i][1] - p[j][1]);
    int k = -1;
    double v = -1;
    for (int m = i + 1; m < j; ++m) {
        double d = len2 == 0 ? (p[m][0] - p[i][0]) * (p[m][0] - p[i][0]) + (p[m][1] - p[i][1]) * (p[m][1] - p[i][1])
                             : std::fabs(l0 * p[m][0] + l1 * p[m][1] + l2);
        // The strict comparison keeps the first of equally far points. A different choice would
        // change the indices being compared.
        if (d > v) {
            v = d;
            k = m;
        }
    }
    // Without a chord length, v is already a squared distance and is compared with tol directly.
    bool keep = len2 == 0 ? v > tol : !(v * v <= tol * len2);
    if (!keep) return;
    // Left part, split point, right part: this order yields rising indices without sorting.
    PlainDP(p, i, k, tol, out);
    out.push_back(k);
    PlainDP(p, k, j, tol, out);
}

// Adds the two end points, which the recursion never emits. It needs at least two points, since a
// single one would be listed twice.
std::vector<int> Plain(const Pts& p, double tol) {
    std::vector<int> out{0};
    PlainDP(p, 0, int(p.size()) - 1, tol, out);
    out.push_back(int(p.size()) - 1);
    return out;
}

struct SmallCase {
    const char* what;
    Pts pts;
    double tol;
    std::vector<int> kept;
};

class DPHullCases : public testing::TestWithParam<SmallCase> {};

TEST_P(DPHullCases, KeptPoints) { EXPECT_EQ(Simplify(GetParam().pts, GetParam().tol), GetParam().kept) << GetParam().what; }

std::string CaseName(const testing::TestParamInfo<SmallCase>& info) {
    std::string s = info.param.what;
    for (auto& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}

// In the closed stroke the ends coincide, so distances are taken from the start: (5, 5) has 50 and
// splits the curve. Then (5, 0) is 12.5 (squared) from the chord and stays, while (0.1, 0.1) lies
// on the chord and goes.
INSTANTIATE_TEST_SUITE_P(
    CDPHull, DPHullCases,
    testing::Values(SmallCase{"two points", {{0, 0}, {5, 5}}, 0.5, {0, 1}},
                    SmallCase{"collinear", {{0, 0}, {1, 1}, {2, 2}}, 0.5, {0, 2}},
                    SmallCase{"0.49 squared is within 0.5", {{0, 0}, {1, 0.7}, {2, 0}}, 0.5, {0, 2}},
                    SmallCase{"0.5041 is not", {{0, 0}, {1, 0.71}, {2, 0}}, 0.5, {0, 1, 2}},
                    SmallCase{"tolerance -3 means 0", {{0, 0}, {1, 1e-9}, {2, 0}, {3, 0}}, -3, {0, 1, 2, 3}},
                    SmallCase{"a stroke back to its start keeps its far point",
                              {{0, 0}, {5, 0}, {5, 5}, {0.1, 0.1}, {0, 0}}, 0.5, {0, 1, 2, 4}},
                    SmallCase{"one point", {{3, 4}}, 0.5, {0}}),
    CaseName);

TEST(CDPHull, DefaultsAndTolerance) {
    CDPHull dp;
    EXPECT_EQ(dp.GetTol(), 0.5);
    dp.SetTol(-3);
    EXPECT_EQ(dp.GetTol(), 0);
    dp.SetTol(12);
    EXPECT_EQ(dp.m_dTolerance, 12);
}

TEST(CDPHull, InjectCopiesKeptPointsToTheFront) {
    Pts pts{{0, 0}, {1, 2.5}, {2, 5}, {3, 2.5}, {4, 0}, {9, 9}};
    CDPHull dp;
    dp.SetCurve(5, Raw(pts));  // the last entry is not part of the curve
    dp.Approximate();
    ASSERT_EQ(dp.GetDPNPoints(), 3);
    dp.InjectDPInOriginal();
    // Kept points 0, 2 and 4 fill the first three slots. Slots 3 and 4 keep their old values, and
    // the point count stays 5.
    Pts expected{{0, 0}, {2, 5}, {4, 0}, {3, 2.5}, {4, 0}, {9, 9}};
    EXPECT_EQ(pts, expected);
    EXPECT_EQ(dp.GetNPoints(), 5);
}

// The hull search against the plain recursion on random polylines that cross themselves freely,
// random walks, and walks on whole numbers (where equally far points are common).
TEST(CDPHull, SameKeptPointsAsPlainDouglasPeucker) {
    // The fixed seed repeats the same engine sequence on each run, so a reported round can be
    // found again.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 600; ++round) {
        int n = 2 + int(unit(rng) * (round % 3 == 0 ? 2000 : 200));
        int shape = round % 3;
        Pts pts{size_t(n)};
        double x = 0, y = 0;
        for (auto& p : pts) {
            if (shape == 0) {
                x = unit(rng) * 100;
                y = unit(rng) * 100;
            } else if (shape == 1) {
                x += unit(rng) * 4 - 1;
                y += unit(rng) * 4 - 2;
            } else {
                // Steps are whole numbers from -1 to 3 across and from -2 to 2 up or down.
                x += std::floor(unit(rng) * 5) - 1;
                y += std::floor(unit(rng) * 5) - 2;
            }
            p = {x, y};
        }
        double tol = round % 4 == 0 ? 0.5 : unit(rng) * 30;
        ASSERT_EQ(Simplify(pts, tol), Plain(pts, tol)) << "round " << round << " n " << n << " tol " << tol;
    }
}

TEST(CDPHull, TwoSimplifiersRunInTurnDoNotShareState) {
    Pts a, b;
    for (int i = 0; i < 300; ++i) {
        a.push_back({double(i), std::sin(i * 0.1) * 20});
        b.push_back({std::cos(i * 0.05) * 50, double(i % 17)});
    }
    CDPHull first, second;
    // Both curves are set before either is simplified, so working storage shared between the
    // objects would mix them up.
    first.SetCurve(int(a.size()), Raw(a));
    second.SetCurve(int(b.size()), Raw(b));
    second.SetTol(4);
    first.Approximate();
    second.Approximate();
    EXPECT_EQ(first.GetResultIndices(), Plain(a, 0.5));
    EXPECT_EQ(second.GetResultIndices(), Plain(b, 4));
    // And once more on the same object with a new curve.
    first.SetCurve(int(b.size()), Raw(b));
    first.Approximate();
    EXPECT_EQ(first.GetResultIndices(), Plain(b, 0.5));
}

}  // namespace
