/*
 * Exercises a contour made of a ring of vertices and a parallel list of edge kinds. A segment
 * spans two neighbouring vertices and an arc three, its middle one included, so where an edge
 * starts depends on the kinds before it. The tests build a contour, change it, and read it back as
 * edges, vertices or stored bytes. Edge objects returned by the contour belong to the caller, who
 * must delete them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "RecordingDC.h"
#include "TestHelpers.h"
#include "geometry/Vuvuva.h"
#include "platform/Archive.h"

using namespace RazevoVari;

namespace {

Vuvuva2D P(double x, double y) { return Vuvuva2D(x, y); }

// An archive built without bytes stores and one built from bytes loads, both through the same
// Serialize. Since that method can change the contour, it runs here on a copy.
std::vector<uint8_t> Stored(Bound b) {
    CArchive ar;
    b.Serialize(ar);
    return ar.GetBuffer();
}

Bound Loaded(const std::vector<uint8_t>& bytes) {
    CArchive ar(bytes);
    Bound b;
    b.Serialize(ar);
    // Leftover bytes mean the loader read too little, even if the contour itself looks right.
    EXPECT_TRUE(ar.IsEnd());
    return b;
}

// Holds plain copies of an edge's kind and ends, so the Edge object can be freed at once.
struct EdgeView {
    int type;
    Vuvuva2D p1, p2;
};

// Every edge once, from the first.
std::vector<EdgeView> Edges(const Bound& b) {
    std::vector<EdgeView> out;
    POSITION pos = b.GetHeadPosition();
    // Counts edges instead of waiting for a null position, because the walk returns to the first
    // edge after the last. GetNext moves pos on and hands over an edge, which the unique_ptr
    // frees.
    for (int i = 0; i < b.GetCount(); ++i) {
        std::unique_ptr<Edge> e(b.GetNext(pos));
        out.push_back({e->type, e->P1, e->P2});
    }
    return out;
}

std::vector<Vuvuva2D> Vertices(const Bound& b) {
    std::vector<Vuvuva2D> out;
    POSITION pos = b.GetPointHeadPosition();
    for (int i = 0; i < b.GetPointCount(); ++i) out.push_back(b.GetPointNext(pos));
    return out;
}

// Looks only at neighbouring edges, so it suits open contours too; the joint from last to first
// needs its own check. Writing i + 1 < size() keeps an empty list from underflowing, as size() - 1
// would.
void ExpectJoined(const Bound& b) {
    auto edges = Edges(b);
    for (size_t i = 0; i + 1 < edges.size(); ++i) EXPECT_TRUE(edges[i].p2 == edges[i + 1].p1) << "edge " << i;
}

// A closed contour with vertices (1, 2), (11, 2), (11, 7), (1, 7). The unequal sides make swapped
// coordinates show up.
Bound Rect() {
    Bound b;
    b.CreateRectTolerance(CRect(1, 2, 11, 7));
    return b;
}

TEST(Bound, PointByPointBuildAndClose) {
    Bound b;
    // The first point makes no edge; each later one adds a segment from the point before it, so
    // three points give two edges.
    EXPECT_EQ(b.AddPoint(0, 0), 0);
    EXPECT_EQ(b.GetCount(), 0);
    b.AddPoint(10, 0);
    b.AddPoint(10, 10);
    EXPECT_EQ(b.GetPointCount(), 3);
    EXPECT_EQ(b.GetCount(), 2);
    EXPECT_EQ(b.closed, 0);
    // Closing adds an edge but no vertex. From then on AddPoint refuses with -1, and closing again
    // changes nothing.
    b.CloseFigure();
    EXPECT_EQ(b.GetCount(), 3);
    EXPECT_EQ(b.closed, 1);
    EXPECT_TRUE(Edges(b)[2].p2 == P(0, 0));  // the closing edge ends at the first vertex
    EXPECT_EQ(b.AddPoint(5, 5), -1);
    EXPECT_EQ(b.GetPointCount(), 3);
    b.CloseFigure();
    EXPECT_EQ(b.GetCount(), 3);
}

TEST(Bound, DelEndPoint) {
    Bound b;
    b.AddPoint(0, 0);
    b.AddPoint(1, 0);
    // Nothing is removed while only two vertices exist. With three, the last vertex goes together
    // with its edge and the result is 1; once closed, the contour refuses with 0.
    EXPECT_EQ(b.DelEndPoint(), 0);
    EXPECT_EQ(b.GetPointCount(), 2);
    b.AddPoint(2, 0);
    EXPECT_EQ(b.DelEndPoint(), 1);
    EXPECT_EQ(b.GetPointCount(), 2);
    EXPECT_EQ(b.GetCount(), 1);
    b.AddPoint(2, 0);
    b.CloseFigure();
    EXPECT_EQ(b.DelEndPoint(), 0);
}

TEST(Bound, EdgeWalkWrapsAround) {
    Bound b = Rect();
    POSITION pos = b.GetHeadPosition();
    std::vector<EdgeView> seen;
    // The <= takes one step more than there are edges: the fifth step on four edges must yield the
    // first edge again.
    for (int i = 0; i <= b.GetCount(); ++i) {
        std::unique_ptr<Edge> e(b.GetNext(pos));
        seen.push_back({e->type, e->P1, e->P2});
    }
    EXPECT_TRUE(seen.back().p1 == seen.front().p1);
    EXPECT_TRUE(seen.back().p2 == seen.front().p2);

    pos = b.GetHeadPosition();
    // Only the moved position matters here, but the returned edge must still be deleted.
    delete b.GetPrev(pos);
    EXPECT_EQ(pos, b.GetTailPosition());

    // Indices count from 1, with 0 also accepted as the first edge. On four edges, 4 is the last
    // one, starting at (1, 7), and 5 gives null.
    std::unique_ptr<Edge> first(b.GetByIndex(0)), one(b.GetByIndex(1)), four(b.GetByIndex(4));
    EXPECT_TRUE(first->P1 == P(1, 2));
    EXPECT_TRUE(one->P1 == P(1, 2));
    EXPECT_TRUE(four->P1 == P(1, 7));
    EXPECT_EQ(b.GetByIndex(5), nullptr);
    EXPECT_EQ(b.GetByIndex(-1), nullptr);

    POSITION v = b.GetPointHeadPosition();
    for (int i = 0; i < b.GetPointCount(); ++i) b.GetPointNext(v);
    EXPECT_EQ(v, b.GetPointHeadPosition());
}

TEST(Bound, RectangleRecordBytesAndRoundTrip) {
    Bound b = Rect();
    // The record holds the closed flag, the vertex count, the vertices, the edge count and one
    // kind per edge, where 3 stands for a segment.
    auto expected = Bytes().I(1).I(4).V(1, 2).V(11, 2).V(11, 7).V(1, 7).I(4).I(3).I(3).I(3).I(3).b;
    EXPECT_EQ(Stored(b), expected);

    Bound back = Loaded(expected);
    EXPECT_EQ(back.closed, 1);
    auto edges = Edges(back);
    ASSERT_EQ(edges.size(), 4u);
    const Vuvuva2D corners[4] = {P(1, 2), P(11, 2), P(11, 7), P(1, 7)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(edges[size_t(i)].type, kEdgeSegment);
        EXPECT_TRUE(edges[size_t(i)].p1 == corners[i]);
        // The modulo makes the fourth edge run from (1, 7) back to (1, 2).
        EXPECT_TRUE(edges[size_t(i)].p2 == corners[(i + 1) % 4]);
    }
    EXPECT_EQ(Stored(back), expected);
}

TEST(Bound, ArcEdgeRecordBytesAndRoundTrip) {
    Bound b;
    b.AddPoint(0, 0);
    b.AddPoint(10, 0);
    b.AddPoint(20, 0);
    b.AddPoint(20, 10);
    POSITION second = b.GetHeadPosition();
    // Edge positions are positions in the model list, so stepping that list once reaches the edge
    // from (10, 0) to (20, 0).
    b.GetModel().GetNext(second);
    Arc2D arc(P(10, 0), P(20, 0), P(15, -5));
    ASSERT_EQ(b.ModifyEdge(second, &arc), 0);

    // The arc's middle vertex (15, -5) is stored between its ends, which makes five vertices for
    // three edges. The kinds 3, 2, 3 assign them as 0-1, 1-3 and 3-4.
    auto expected =
        Bytes().I(0).I(5).V(0, 0).V(10, 0).V(15, -5).V(20, 0).V(20, 10).I(3).I(3).I(2).I(3).b;
    EXPECT_EQ(Stored(b), expected);

    Bound back = Loaded(expected);
    auto edges = Edges(back);
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[1].type, kEdgeArc);
    EXPECT_TRUE(edges[1].p1 == P(10, 0));
    EXPECT_TRUE(edges[1].p2 == P(20, 0));
    EXPECT_TRUE(edges[2].p1 == P(20, 0));  // the next edge starts two vertices after the arc's start
    std::unique_ptr<Edge> e(back.GetByIndex(2));
    auto* a = dynamic_cast<Arc2D*>(e.get());
    ASSERT_NE(a, nullptr);
    // The record has no centre, so the loaded arc must work it out from its three vertices: (15,
    // 0), 5 away from each.
    EXPECT_NEAR(a->center.x, 15, 1e-9);
    EXPECT_NEAR(a->center.y, 0, 1e-9);
    EXPECT_EQ(Stored(back), expected);
}

TEST(Bound, EmptyContourRecord) {
    Bound b;
    // An empty contour still writes its flag and both counts, three zeros in all, and must load
    // again.
    auto expected = Bytes().I(0).I(0).I(0).b;
    EXPECT_EQ(Stored(b), expected);
    EXPECT_EQ(Loaded(expected).GetPointCount(), 0);
}

// One broken record; the text serves both as the test's name and as the failure message.
struct Malformed {
    const char* what;
    std::vector<uint8_t> bytes;
};

class MalformedContour : public testing::TestWithParam<Malformed> {};

// gtest accepts only letters, digits and underscores in parameter names, and the names must stay
// distinct after the replacement. The cast is needed because isalnum is undefined for negative
// char values.
std::string MalformedName(const testing::TestParamInfo<Malformed>& info) {
    std::string s = info.param.what;
    for (auto& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}

// A failed load must leave the target as it was, so the contour starts filled and its bytes are
// compared before and after. Either cause is accepted, as a short input may be noticed by its
// count or by running out of bytes. An exception of another type is not caught here and fails the
// test.
TEST_P(MalformedContour, RaisesArchiveErrorAndKeepsContour) {
    Bound b = Rect();
    auto before = Stored(b);
    CArchive ar(GetParam().bytes);
    try {
        b.Serialize(ar);
        FAIL() << GetParam().what << ": no error";
    } catch (const CArchiveException& e) {
        EXPECT_TRUE(e.m_cause == CArchiveException::badFormat || e.m_cause == CArchiveException::endOfFile)
            << GetParam().what;
    }
    EXPECT_EQ(Stored(b), before) << GetParam().what;
}

// The huge counts must be refused with an archive error: a loader that first reserved room for
// 0x7FFFFFFF vertices could end in std::bad_alloc instead. The edge kind cases have matching
// counts, so only the kind itself, 1 or 7, can be the reason for refusal.
INSTANTIATE_TEST_SUITE_P(
    Bound, MalformedContour,
    testing::Values(Malformed{"vertices cut short", Bytes().I(0).I(3).V(1, 1).b},
                    Malformed{"vertex count far beyond the input", Bytes().I(0).I(0x7FFFFFFF).V(1, 1).b},
                    Malformed{"negative vertex count", Bytes().I(0).I(-1).b},
                    Malformed{"edge count far beyond the input", Bytes().I(0).I(2).V(0, 0).V(1, 1).I(1 << 30).I(3).b},
                    Malformed{"negative edge count", Bytes().I(0).I(2).V(0, 0).V(1, 1).I(-2).b},
                    Malformed{"infinite-line edge kind", Bytes().I(0).I(2).V(0, 0).V(1, 1).I(1).I(1).b},
                    Malformed{"unknown edge kind", Bytes().I(0).I(2).V(0, 0).V(1, 1).I(1).I(7).b},
                    Malformed{"closed flag 2", Bytes().I(2).I(2).V(0, 0).V(1, 1).I(1).I(3).b},
                    Malformed{"edges without vertices", Bytes().I(1).I(0).I(1).I(3).b},
                    Malformed{"no edge count", Bytes().I(0).I(2).V(0, 0).V(1, 1).b},
                    Malformed{"empty input", {}}),
    MalformedName);

TEST(Bound, ModifyEdgeAddsOrRemovesTheMiddleVertex) {
    Bound b = Rect();
    POSITION first = b.GetHeadPosition();
    // The arc brings its middle vertex (6, 0), taking the ring from 4 to 5 vertices; the segment
    // below takes it out again. The position in first must stay usable through both changes.
    Arc2D arc(P(1, 2), P(11, 2), P(6, 0));
    ASSERT_EQ(b.ModifyEdge(first, &arc), 0);
    EXPECT_EQ(b.GetPointCount(), 5);
    EXPECT_EQ(Edges(b)[0].type, kEdgeArc);
    ExpectJoined(b);
    // These ends differ from the edge's old ones, (1, 2) and (11, 2), so both shared vertices move
    // and the edges on either side must follow.
    LineSeg2D seg(P(0, 0), P(12, 2));
    ASSERT_EQ(b.ModifyEdge(first, &seg), 0);
    EXPECT_EQ(b.GetPointCount(), 4);
    auto edges = Edges(b);
    EXPECT_EQ(edges[0].type, kEdgeSegment);
    EXPECT_TRUE(edges[0].p1 == P(0, 0));
    EXPECT_TRUE(edges[1].p1 == P(12, 2));  // the neighbour follows the moved vertex
    EXPECT_TRUE(edges[3].p2 == P(0, 0));
    EXPECT_EQ(b.ModifyEdge(nullptr, &seg), -1);
    Line2D line(P(0, 0), P(1, 1));
    EXPECT_EQ(b.ModifyEdge(first, &line), -1);  // an infinite line is no contour edge
}

TEST(Bound, VertexHitAndMove) {
    Bound b = Rect();
    // IsPointSelected needs a distance below 3: 2.9 hits and 3 does not. MoveCtrl, tested further
    // down, still accepts exactly 3.
    EXPECT_EQ(b.IsPointSelected(1 - 2.9, 2), b.GetPointHeadPosition());
    EXPECT_EQ(b.IsPointSelected(1 - 3, 2), nullptr);
    Bound open;
    open.AddPoint(0, 0);
    open.AddPoint(10, 0);
    open.AddPoint(20, 0);
    EXPECT_EQ(open.MoveCtrl(P(3, 0), P(-1, -1)), 0);  // exactly 3 from the first start vertex
    EXPECT_TRUE(Vertices(open)[0] == P(-1, -1));
    EXPECT_EQ(open.closed, 1);
    EXPECT_EQ(open.MoveCtrl(P(50, 50), P(0, 0)), -1);
}

TEST(Bound, EdgeHitAndRayCrossing) {
    Bound b;
    b.CreateRectTolerance(CRect(0, 0, 10, 10));
    // The point is 1 away from the edge along y = 0, the first one. The centre (5, 5) is 5 away
    // from each side and selects nothing.
    EXPECT_EQ(b.IsEdgeSelected(5, 1), b.GetHeadPosition());
    EXPECT_EQ(b.IsEdgeSelected(5, 5), nullptr);
    Vuvuva2D r1, r2;
    // The line acts as a ray from its first point through its second: from (5, 5) only the side
    // ahead counts, x = 10 to the right and x = 0 to the left. An endless line would cross both
    // sides.
    Line2D right(P(5, 5), P(6, 5)), left(P(5, 5), P(4, 5));
    ASSERT_EQ(b.FindInter(&right, r1, r2), 1);
    EXPECT_TRUE(r1 == P(10, 5));
    ASSERT_EQ(b.FindInter(&left, r1, r2), 1);
    EXPECT_TRUE(r1 == P(0, 5));
    Line2D outside(P(20, 20), P(21, 20));
    EXPECT_EQ(b.FindInter(&outside, r1, r2), 0);
}

TEST(Bound, CopiesAreDeep) {
    Bound a = Rect();
    Bound b(a);
    Bound c;
    c = a;
    // The source is altered and then emptied after both copies were made, so a copy that shared
    // its vertices, or whose edges still referred to them, would show it.
    a.SetPointAt(a.GetPointHeadPosition(), P(-50, -50));
    a.ClearAllPoint();
    for (Bound* x : {&b, &c}) {
        EXPECT_EQ(x->closed, 1);
        EXPECT_EQ(x->GetCount(), 4);
        EXPECT_TRUE(Vertices(*x)[0] == P(1, 2));
        ExpectJoined(*x);
    }
}

TEST(Bound, RemovingVerticesNeverLeavesEdgesOnThem) {
    Bound b = Rect();
    // GetBound gives access to the ring itself, so the vertex goes without taking an edge along: 3
    // vertices now carry 4 edges.
    b.GetBound().RemoveAt(b.GetPointHeadPosition());  // the head: the head moves back to the last vertex
    EXPECT_EQ(b.GetPointCount(), 3);
    EXPECT_EQ(Edges(b).size(), 4u);  // walking all edges reads only live vertices
    // Removing the three remaining vertices through the contour must leave no edge behind.
    b.RemovePoint(b.GetPointTailPosition());
    b.RemovePoint(b.GetPointTailPosition());
    b.RemovePoint(b.GetPointTailPosition());
    EXPECT_EQ(b.GetPointCount(), 0);
    EXPECT_EQ(b.GetCount(), 0);

    Bound c = Rect();
    c.GetBound().RemoveAll();
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_EQ(c.AddPoint(1, 1), -1);  // still closed
}

TEST(Bound, RemoveEdgeKeepsTheChainJoined) {
    // Both modes must turn four edges into three that still join. Which corners remain is not
    // checked, but the record must pass the loader and come back with the same bytes.
    for (int mode : {0, 1}) {
        Bound b = Rect();
        ASSERT_EQ(b.RemoveEdge(b.GetHeadPosition(), mode), 0);
        EXPECT_EQ(b.GetPointCount(), 3);
        EXPECT_EQ(b.GetCount(), 3);
        ExpectJoined(b);
        auto bytes = Stored(b);
        EXPECT_EQ(Stored(Loaded(bytes)), bytes);
    }
}

TEST(Bound, AddLineAndAddArchSplitAnEdge) {
    Bound b = Rect();
    // The edge from (1, 2) to (11, 2) is split at (6, 2), so the second edge now starts there.
    ASSERT_EQ(b.AddLine(b.GetHeadPosition(), P(6, 2)), 0);
    EXPECT_EQ(b.GetCount(), 5);
    EXPECT_TRUE(Edges(b)[1].p1 == P(6, 2));
    ExpectJoined(b);

    Bound c = Rect();
    Arc2D arc(P(3, 2), P(9, 2), P(6, 0));
    // One edge becomes three: a segment to (3, 2), the arc to (9, 2) and a segment to (11, 2),
    // giving 4 - 1 + 3 = 6 edges.
    ASSERT_EQ(c.AddArch(c.GetHeadPosition(), &arc), 0);
    auto edges = Edges(c);
    ASSERT_EQ(edges.size(), 6u);
    EXPECT_EQ(edges[1].type, kEdgeArc);
    EXPECT_TRUE(edges[1].p1 == P(3, 2));
    EXPECT_TRUE(edges[2].p1 == P(9, 2));
    ExpectJoined(c);
    EXPECT_EQ(c.AddArch(c.GetHeadPosition(), nullptr), -1);
}

TEST(Bound, ConvexHullDropsInnerVertices) {
    // A diamond with a vertex straight below the centre in a y-up frame, one more outside its lower
    // right side, and two inside.
    Bound b;
    // The diamond is |x| + |y| = 1. The point (0.7, -0.7) has the sum 1.4 and lies outside, while
    // (0.1, 0.1) and (-0.2, 0.3) have 0.2 and 0.5 and must go. The points are given unsorted, and
    // an inner one comes first, so the hull cannot simply start from the first vertex.
    for (auto p : {P(0.1, 0.1), P(-1, 0), P(0, 1), P(0.7, -0.7), P(1, 0), P(-0.2, 0.3), P(0, -1)}) b.AddPoint(p.x, p.y);
    b.CloseFigure();
    EXPECT_EQ(b.ConvexHull(), 0);
    auto v = Vertices(b);
    ASSERT_EQ(v.size(), 5u);
    const Vuvuva2D ring[5] = {P(1, 0), P(0, 1), P(-1, 0), P(0, -1), P(0.7, -0.7)};  // by angle about (0, 0)
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(v[size_t(i)] == ring[i]) << i;
    EXPECT_EQ(b.GetCount(), 5);
    EXPECT_EQ(b.closed, 1);
}

TEST(Bound, ConvexHullReportsAnArcItCannotMergeByResult) {
    // A square whose right side bulges out as a half circle. The hull's two chords of the bulge
    // have both ends on the merged arc, a case the merge has no rule for: it is reported by the
    // result alone, and the hull stays a closed, joined chain of segments.
    Bound b;
    for (auto p : {P(0, 0), P(10, 0), P(10, 10), P(0, 10)}) b.AddPoint(p.x, p.y);
    b.CloseFigure();
    POSITION right = b.GetHeadPosition();
    b.GetModel().GetNext(right);
    Arc2D bulge(P(10, 0), P(10, 10), P(15, 5));
    ASSERT_EQ(b.ModifyEdge(right, &bulge), 0);
    ASSERT_EQ(b.GetPointCount(), 5);
    EXPECT_EQ(b.ConvexHull(), Bound::kMergeUnexpected);
    EXPECT_EQ(b.closed, 1);
    auto edges = Edges(b);
    for (const auto& e : edges) EXPECT_EQ(e.type, kEdgeSegment);
    ExpectJoined(b);
    // Guards back() and front() against an empty list. The check after it covers the joint from
    // last to first, which ExpectJoined leaves out.
    ASSERT_FALSE(edges.empty());
    EXPECT_TRUE(edges.back().p2 == edges.front().p1);
    EXPECT_EQ(edges.size(), 5u);
    auto v = Vertices(b);
    ASSERT_EQ(v.size(), 5u);
    // Each corner, and the bulge's middle vertex (15, 5), must appear exactly once. The order is
    // left open, so a lost or doubled vertex is what fails.
    for (auto want : {P(0, 0), P(10, 0), P(15, 5), P(10, 10), P(0, 10)}) {
        int found = 0;
        for (const auto& got : v) found += got == want;
        EXPECT_EQ(found, 1) << want.x << "," << want.y;
    }
}

TEST(Bound, ToleranceBuilders) {
    Bound b;
    Line2D l(P(1, 1), P(4, 5));
    b.CreateLineTolerance(&l);
    EXPECT_EQ(b.closed, 0);
    EXPECT_EQ(b.GetCount(), 1);
    Circle2D c(P(0, 0), 2);
    Bound circle;
    circle.CreateCircleTolerance(&c);
    // Four quarter arcs need eight vertices: each adds its start and its middle, and its end is
    // the start of the next.
    EXPECT_EQ(circle.GetPointCount(), 8);
    auto edges = Edges(circle);
    ASSERT_EQ(edges.size(), 4u);
    for (const auto& e : edges) EXPECT_EQ(e.type, kEdgeArc);
    EXPECT_TRUE(edges[3].p2 == edges[0].p1);
    Bound poly;
    poly.CreateNPolyTolerance(&c, 6, 0);
    EXPECT_EQ(poly.GetCount(), 6);
    EXPECT_NEAR(poly.CenterPoint().GetLen(), 0, 1e-12);
    // The sector has three edges: a radius out, the quarter arc and a radius back to the centre.
    Arc2D arc(&c, 0, kHalfPi);
    Bound sector;
    sector.CreateArcTolerance(&arc);
    auto s = Edges(sector);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].type, kEdgeArc);
    EXPECT_TRUE(s[2].p2 == P(0, 0));
}

TEST(CEdgeList, RingRecordAndWrapAround) {
    CEdgeList ring;
    ring.AddHead(P(3, 4));
    ring.InsertAfter(ring.GetHeadPosition(), P(5, 6));
    // The ring is both source and target, so the copying has to stop after the two vertices it
    // began with; following the growing ring would not end.
    ring.AddHead(&ring);  // appends a copy of itself
    EXPECT_EQ(ring.GetCount(), 4);
    POSITION last = ring.GetTailPosition();
    EXPECT_EQ(ring.Next(last), ring.GetHeadPosition());
    EXPECT_EQ(ring.Prev(ring.GetHeadPosition()), last);
    EXPECT_NE(ring.Find(P(5, 6)), nullptr);

    CArchive out;
    ring.Serialize(out);
    // A ring alone is stored as its count and its vertices, without a closed flag or edge kinds.
    auto expected = Bytes().I(4).V(3, 4).V(5, 6).V(3, 4).V(5, 6).b;
    EXPECT_EQ(out.GetBuffer(), expected);
    CArchive in(expected);
    CEdgeList back;
    back.Serialize(in);
    EXPECT_TRUE(back.GetHead() == P(3, 4));
    EXPECT_EQ(back.GetCount(), 4);

    // The count promises 1000 vertices but one follows. The load must throw and leave the ring
    // empty, without the vertex that could be read.
    CArchive bad(Bytes().I(1000).V(1, 1).b);
    CEdgeList none;
    EXPECT_THROW(none.Serialize(bad), CArchiveException);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(Bound, DrawWritesEachEdgeIndexAtItsStart) {
    Bound b;
    b.AddPoint(0, 0);
    b.AddPoint(10, 0);
    b.AddPoint(10, 5);
    RecordingDC dc;
    b.Draw(&dc, 0);
    // Each edge writes its index and then moves to its own start, even where the line before
    // already ended there. Mode 0 makes no pen calls.
    const std::vector<std::string> expected = {"text 0,0 0", "move 0,0", "line 10,0", "text 10,0 1", "move 10,0",
                                               "line 10,5"};
    EXPECT_EQ(dc.calls, expected);
}

}  // namespace
