// Scan conversion of staircase polygons, the contour walk over a brush mask and the Bezier paths built
// from simplified contours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawBezier.h"
#include "editor/view/BrushTrace.h"

using Gdiplus::Point;
using RazevoVari::BitVuvuva2D;
using RazevoVari::Scanline;
using BrushTrace::LineList;

namespace {

struct SpanCase {
    const char* name;
    std::vector<Point> points;
    int first, count;
    std::vector<Scanline> spans;
};

TEST(ScanlinesFromPolygon, TableOfPolygons) {
    const std::vector<SpanCase> cases = {
        {"rectangle", {{1, 1}, {4, 1}, {4, 3}, {1, 3}}, 0, 4, {{1, 1, 3}, {1, 2, 3}}},
        {"clockwise or not", {{1, 1}, {1, 3}, {4, 3}, {4, 1}}, 0, 4, {{1, 1, 3}, {1, 2, 3}}},
        {"staircase", {{0, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 2}, {0, 2}}, 0, 6, {{0, 0, 2}, {0, 1, 3}}},
        // The slanted edge: x 0, 1, 2, 3 at the tops of rows 0 to 3; the empty run of row 0 is dropped.
        {"triangle", {{0, 0}, {4, 4}, {0, 4}}, 0, 3, {{0, 1, 1}, {0, 2, 2}, {0, 3, 3}}},
        // Step 1.5 per row in 24.8: row 1 starts at x 1.5, whose floor ends the run.
        {"half steps", {{0, 0}, {3, 2}, {0, 2}}, 0, 3, {{0, 1, 1}}},
        {"first and count", {{9, 9}, {9, 9}, {2, 5}, {3, 5}, {3, 6}, {2, 6}}, 2, 4, {{2, 5, 1}}},
        // A U: two runs on the rows of the arms.
        {"two runs in a row",
         {{0, 0}, {1, 0}, {1, 2}, {2, 2}, {2, 0}, {3, 0}, {3, 3}, {0, 3}},
         0,
         8,
         {{0, 0, 1}, {2, 0, 1}, {0, 1, 1}, {2, 1, 1}, {0, 2, 3}}},
        {"flat", {{0, 2}, {5, 2}, {9, 2}}, 0, 3, {}},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Scanline> got = BrushTrace::ScanlinesFromPolygon(c.points.data(), c.first, c.count);
        ASSERT_EQ(got.size(), c.spans.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].GetX(), c.spans[i].GetX()) << i;
            EXPECT_EQ(got[i].GetY(), c.spans[i].GetY()) << i;
            EXPECT_EQ(got[i].GetLength(), c.spans[i].GetLength()) << i;
        }
    }
}

// A mask of 1 with the given cells of 'stroke' cleared to 0 ('#').
BitVuvuva2D MaskOf(const std::vector<const char*>& rows) {
    BitVuvuva2D mask(int(std::string(rows[0]).size()), int(rows.size()));
    mask.Clear(1);
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; rows[size_t(y)][x]; ++x)
            if (rows[size_t(y)][x] == '#') mask.SetValue(x, y, 0);
    return mask;
}

std::vector<Point> Pts(std::initializer_list<Point> l) { return l; }

TEST(BrushTraceContours, FrameFirstThenOutlineThenHole) {
    BitVuvuva2D mask = MaskOf({
        "........",
        ".#####..",
        ".#...#..",
        ".#.#.#..",
        ".#...#..",
        ".#####..",
        "........",
    });
    std::vector<LineList> contours;
    ASSERT_TRUE(BrushTrace::TraceContours(mask, CRect(0, 0, 8, 7), CPoint(100, -20), contours));
    ASSERT_EQ(contours.size(), 4u);
    // The frame of the mask, moved by the origin, walked with the inside on its right.
    EXPECT_EQ(contours[0].points, Pts({{100, -20}, {108, -20}, {108, -13}, {100, -13}}));
    // The ring's outline.
    EXPECT_EQ(contours[1].points, Pts({{101, -19}, {106, -19}, {106, -14}, {101, -14}}));
    // The hole inside the ring (a 3 x 3 square with the island cut out is traced around the square).
    EXPECT_EQ(contours[2].points, Pts({{102, -18}, {105, -18}, {105, -15}, {102, -15}}));
    // The island inside the hole.
    EXPECT_EQ(contours[3].points, Pts({{103, -17}, {104, -17}, {104, -16}, {103, -16}}));
    for (const LineList& c : contours) EXPECT_EQ(c.closed, 1);
    // Every region was inverted away.
    for (int v : mask.GetBitArray()) EXPECT_EQ(v, 0);
}

TEST(BrushTraceContours, StaircaseCornersAreRecordedOnce) {
    BitVuvuva2D mask = MaskOf({
        "......",
        ".##...",
        ".###..",
        "......",
    });
    std::vector<LineList> contours;
    ASSERT_TRUE(BrushTrace::TraceContours(mask, CRect(0, 0, 6, 4), CPoint(0, 0), contours));
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(contours[1].points, Pts({{1, 1}, {3, 1}, {3, 2}, {4, 2}, {4, 3}, {1, 3}}));
}

TEST(BrushTraceContours, EmptyMaskTracesNothing) {
    BitVuvuva2D empty;
    std::vector<LineList> contours;
    EXPECT_FALSE(BrushTrace::TraceContours(empty, CRect(0, 0, 0, 0), CPoint(0, 0), contours));
    BitVuvuva2D zeros(4, 4);
    EXPECT_FALSE(BrushTrace::TraceContours(zeros, CRect(0, 0, 4, 4), CPoint(0, 0), contours));
    EXPECT_TRUE(contours.empty());
}

TEST(BrushSimplify, StaircaseWithinTheToleranceBecomesItsCorners) {
    // A square of side 40 whose top edge has a one-unit step: the step lies within sqrt(12) of the chord.
    LineList c;
    c.closed = 1;
    c.points = {{0, 0}, {20, 0}, {20, 1}, {40, 1}, {40, 40}, {0, 40}};
    const LineList s = BrushTrace::SimplifyContour(c, 12.0);
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(s.points, Pts({{0, 0}, {40, 1}, {40, 40}, {0, 40}}));
}

struct PathFixture : ::testing::Test {
    CCanvas layer;
    CDrawBezier path{&layer};
    using Node = CDrawBezier::BezierNode;
};

TEST_F(PathFixture, SquareGivesSemiSmoothNodesOnEdgeMidpointsWithTangentControls) {
    LineList c;
    c.closed = 1;
    c.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_EQ(BrushTrace::BuildPathFromContour(c, &path), 4);
    ASSERT_EQ(path.GetNodeCount(), 4);
    EXPECT_EQ(path.m_bClosed, 1);
    // Node on p0-p1: the circle through (0,0), (100,50), (50,0) has its centre at (25,75); the tangent at
    // (50,0) meets the bisector x = 25 at (25,-8.3) and the bisector of (50,0)-(100,50) at (87.5,12.5).
    EXPECT_EQ(path.GetNode(0), CDrawBezier::MakeNode(50, 0, 25, -8, 87, 12, 1));
    const int anchors[4][2] = {{50, 0}, {100, 50}, {50, 100}, {0, 50}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Node& n = path.GetNode(i);
        EXPECT_EQ(n.type, CDrawBezier::kSemiSmooth);
        EXPECT_EQ(n.ax, anchors[i][0]);
        EXPECT_EQ(n.ay, anchors[i][1]);
        // The controls lie on one line through the anchor (within the truncation to whole units).
        const double cross = double(n.ix - n.ax) * (n.oy - n.ay) - double(n.iy - n.ay) * (n.ox - n.ax);
        const double arms = std::hypot(n.ix - n.ax, n.iy - n.ay) + std::hypot(n.ox - n.ax, n.oy - n.ay);
        EXPECT_GT(arms, 20.0);
        EXPECT_LE(std::fabs(cross), 1.5 * arms);
    }
}

TEST_F(PathFixture, CollinearPointsAndParallelLinesFallBackToTheAnchor) {
    LineList c;
    c.closed = 1;
    // Node 0: A, M1, M2 = (0,0), (5,0), (15,0) are collinear: no circle, both controls on the anchor.
    // Node 1: A = (10,0), M1 = (20,0), M2 = (15,5): A-M1 is a diameter of the circle, whose centre
    // (15,0) is the midpoint of A-M1, so the line from the centre through that midpoint meets no
    // tangent: the incoming control stays on the anchor; the outgoing one is where the tangent x = 20
    // meets the line from (15,0) through (17,2).
    c.points = {{0, 0}, {10, 0}, {30, 0}, {0, 10}};
    BrushTrace::BuildPathFromContour(c, &path);
    ASSERT_EQ(path.GetNodeCount(), 4);
    EXPECT_EQ(path.GetNode(0), CDrawBezier::MakeNode(5, 0, 5, 0, 5, 0, 1));
    EXPECT_EQ(path.GetNode(1), CDrawBezier::MakeNode(20, 0, 20, 0, 20, 5, 1));
}

// A thin outline, as a short stroke simplifies to: at the node on the end edge (0,4)-(0,-4) the tangents at
// (0,0) and (32,-3) are nearly parallel and meet near (8,-69). The control is held to the edge's length
// (8) along the tangent instead.
TEST_F(PathFixture, ControlsStayWithinTheirEdgeLengthOfTheAnchor) {
    LineList c;
    c.closed = 1;
    c.points = {{0, -4}, {64, -2}, {62, 4}, {0, 4}};
    BrushTrace::BuildPathFromContour(c, &path);
    ASSERT_EQ(path.GetNodeCount(), 4);
    EXPECT_EQ(path.GetNode(3), CDrawBezier::MakeNode(0, 0, 0, 2, 0, -7, 1));
    const double edges[4] = {std::hypot(64, 2), std::hypot(2, 6), 62, 8};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Node& n = path.GetNode(i);
        EXPECT_LE(std::hypot(n.ix - n.ax, n.iy - n.ay), edges[i]);
        EXPECT_LE(std::hypot(n.ox - n.ax, n.oy - n.ay), edges[i]);
    }
}

TEST_F(PathFixture, ShortContoursGivePointsAndASingleNode) {
    LineList two;
    two.points = {{0, 0}, {10, 0}};
    EXPECT_EQ(BrushTrace::BuildPathFromContour(two, &path), 0);
    EXPECT_EQ(path.GetNodeCount(), 0);

    CDrawBezier three(&layer);
    LineList tri;
    tri.points = {{0, 0}, {10, 10}, {20, 0}};
    EXPECT_EQ(BrushTrace::BuildPathFromContour(tri, &three), 1);
    ASSERT_EQ(three.GetNodeCount(), 1);
    // The circle through the three points has its centre at (10,0): the tangent at (10,10) is horizontal
    // and meets the bisectors of the two chords at (0,10) and (20,10).
    EXPECT_EQ(three.GetNode(0), CDrawBezier::MakeNode(10, 10, 0, 10, 20, 10, 1));
}

}  // namespace
