#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <vector>

#include "../ShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/BezierNodeCommands.h"
#include "editor/shapes/lines/DrawBezier.h"

using Gdiplus::Point;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;
using Node = CDrawBezier::BezierNode;

namespace {

constexpr int kCorner = CDrawBezier::kCorner;
constexpr int kSemi = CDrawBezier::kSemiSmooth;
constexpr int kSmooth = CDrawBezier::kSmooth;
constexpr int kLocked = CDrawBezier::kLocked;

// A finished path of the nodes (contour and document frames coincide).
std::unique_ptr<CDrawBezier> Path(CCanvas& layer, const std::vector<Node>& nodes, bool closed = false) {
    auto b = std::make_unique<CDrawBezier>(&layer);
    b->m_arrNodes = nodes;
    b->m_bClosed = closed ? 1 : 0;
    b->FinishPath();
    return b;
}

// A node with its controls on its anchor.
Node At(int x, int y, int type = kCorner) { return Node{x, y, x, y, x, y, type}; }

PointF Eval(const BezierSeg& s, double t) {
    const double u = 1 - t;
    return PointF(float(u * u * u * s.x0 + 3 * u * u * t * s.x1 + 3 * u * t * t * s.x2 + t * t * t * s.x3),
                  float(u * u * u * s.y0 + 3 * u * u * t * s.y1 + 3 * u * t * t * s.y2 + t * t * t * s.y3));
}

BezierSeg Seg(const Node& a, const Node& b) {
    return BezierSeg{double(a.ax), double(a.ay), double(a.ox), double(a.oy), double(b.ix), double(b.iy), double(b.ax), double(b.ay)};
}

}  // namespace

TEST(DrawBezier, ConstructedEmptyWithKindNameAndOptions) {
    CCanvas layer;
    CDrawBezier b(&layer);
    EXPECT_EQ(b.m_nObjectKind, 15);
    EXPECT_EQ(b.GetName(), "Shape_Bezier");
    EXPECT_STREQ(b.GetRuntimeClass(), "CDrawBezier");
    EXPECT_EQ(b.m_nOptions, 0x1E);
    EXPECT_EQ(b.m_nCurrentNode, -1);
    EXPECT_EQ(b.GetPath(), nullptr);
    EXPECT_TRUE(b.GetOutlinePoints().empty());
    EXPECT_EQ(b.RecalcPath(), 0);
    EXPECT_EQ(b.GetPath(), nullptr);
    std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(15, &layer);
    EXPECT_NE(dynamic_cast<CDrawBezier*>(made.get()), nullptr);
}

TEST(DrawBezier, NodeTypeConversionTable) {
    CCanvas layer;
    CDrawBezier b(&layer);
    // anchor (100, 100); a corner whose controls span (30, 40): arms 30 and 40 long.
    const Node corner{100, 100, 70, 100, 100, 140, kCorner};
    struct Case {
        Node from;
        int to;
        int answer;
        Node expect;
    } cases[] = {
        // Onto the line from the old incoming to the old outgoing control, each arm keeping its length.
        {corner, kSemi, 1, {100, 100, 82, 76, 124, 132, kSemi}},
        // Then two equal arms of half that span.
        {corner, kSmooth, 1, {100, 100, 79, 72, 121, 128, kSmooth}},
        // A vertical span, and one pointing up.
        {{0, 0, 0, -10, 0, 20, kCorner}, kSemi, 1, {0, 0, 0, -10, 0, 20, kSemi}},
        {{0, 0, 0, 10, 0, -20, kCorner}, kSemi, 1, {0, 0, 0, 10, 0, -20, kSemi}},
        // A horizontal span with the incoming control on the right.
        {{0, 0, 10, 0, -20, 5, kCorner}, kSemi, 1, {0, 0, 9, -1, -20, 3, kSemi}},
        {{50, 50, 40, 50, 70, 50, kSemi}, kSmooth, 1, {50, 50, 35, 50, 65, 50, kSmooth}},
        // The way back moves nothing.
        {{50, 50, 35, 50, 65, 50, kSmooth}, kSemi, 0, {50, 50, 35, 50, 65, 50, kSemi}},
        {{50, 50, 35, 50, 65, 50, kSmooth}, kCorner, 0, {50, 50, 35, 50, 65, 50, kCorner}},
        {{50, 50, 40, 50, 70, 50, kSemi}, kCorner, 0, {50, 50, 40, 50, 70, 50, kCorner}},
        // The same type, a type outside 1 to 3, and a locked node change nothing.
        {corner, kCorner, 0, corner},
        {corner, 0, 0, corner},
        {corner, 4, 0, corner},
        {{100, 100, 70, 100, 100, 140, kCorner | kLocked}, kSmooth, 0, {100, 100, 70, 100, 100, 140, kCorner | kLocked}},
    };
    for (const Case& c : cases) {
        Node n = c.from;
        EXPECT_EQ(b.SetNodeType(n, c.to), c.answer) << c.from.type << " -> " << c.to;
        EXPECT_EQ(n, c.expect) << c.from.type << " -> " << c.to << ": " << n.ix << "," << n.iy << " " << n.ox << "," << n.oy;
    }
    // The semi-smooth result keeps the arm lengths and puts the controls on opposite sides.
    Node n = corner;
    b.SetNodeType(n, kSemi);
    EXPECT_NEAR(std::hypot(n.ix - n.ax, n.iy - n.ay), 30, 1e-9);
    EXPECT_NEAR(std::hypot(n.ox - n.ax, n.oy - n.ay), 40, 1e-9);
    EXPECT_EQ((n.ix - n.ax) * (n.oy - n.ay) - (n.iy - n.ay) * (n.ox - n.ax), 0);
}

TEST(DrawBezier, CurrentNodeOperationsNeedACurrentNode) {
    CCanvas layer;
    auto b = Path(layer, {At(0, 0), At(50, 0), At(100, 0)});
    EXPECT_EQ(b->GetCurrentNodeType(), 0);
    EXPECT_EQ(b->SetCurrentNodeType(kSmooth), 0);
    EXPECT_EQ(b->LockCurrentNode(), 0);
    EXPECT_EQ(b->DeleteCurrentNode(), 0);
    b->m_nCurrentNode = 1;
    EXPECT_EQ(b->LockCurrentNode(), 1);
    EXPECT_EQ(b->GetCurrentNodeType(), kCorner | kLocked);
    EXPECT_EQ(b->SetCurrentNodeType(kSmooth), 0);  // a locked node keeps its type
    EXPECT_EQ(b->UnlockAllNodes(), 1);
    EXPECT_EQ(b->GetCurrentNodeType(), kCorner);
    b->m_nOptions &= ~CDrawBezier::kOptDelete;
    EXPECT_EQ(b->DeleteCurrentNode(), 0);
    b->m_nOptions |= CDrawBezier::kOptDelete;
    EXPECT_EQ(b->DeleteCurrentNode(), 1);
    EXPECT_EQ(b->GetNodeCount(), 2);
    EXPECT_EQ(b->m_nCurrentNode, -1);
    b->ClearNodes();
    EXPECT_EQ(b->UnlockAllNodes(), 0);
    EXPECT_EQ(b->RemoveLastNode(), 1);  // nothing to remove
}

TEST(DrawBezier, CreationSequence) {
    CCanvas layer;  // handle size 3: an anchor's box reaches 3 units to each side
    CDrawBezier b(&layer);
    auto cursor = [&] { return b.GetCreateCursor(); };
    b.BeginNode(10, 10);
    EXPECT_EQ(b.SetPendingPoint(10, 10), 0);
    EXPECT_EQ(b.m_nEditMode, 1);
    EXPECT_EQ(b.m_nDragPart, 3);
    EXPECT_EQ(cursor(), CursorSlot::Table(28));
    // Released without a drag: a corner, and the rubber node follows the pointer.
    EXPECT_EQ(b.PlaceNode(10, 10), 0);
    ASSERT_EQ(b.GetNodeCount(), 2);
    EXPECT_EQ(b.GetNode(0), At(10, 10, kCorner));
    b.OnEditMouseMove(60, 10);
    EXPECT_EQ(b.GetNode(1), At(60, 10, kSmooth));
    // The second node is dragged out: the incoming control mirrors the outgoing one.
    EXPECT_EQ(b.SetPendingPoint(60, 10), 0);
    b.OnEditMouseMove(80, 20);
    EXPECT_EQ(b.GetNode(1), (Node{60, 10, 40, 0, 80, 20, kSmooth}));
    EXPECT_EQ(b.PlaceNode(80, 20), 0);
    EXPECT_EQ(b.GetNode(1).type, kSmooth);  // dragged: stays smooth
    ASSERT_EQ(b.GetNodeCount(), 3);
    b.OnEditMouseMove(60, 60);
    EXPECT_EQ(b.GetNode(2), At(60, 60, kSmooth));
    EXPECT_EQ(b.m_bClosed, 0);

    struct Step {
        int x, y;
        int nodes, closed, ended;
        CursorSlot cursor;
    } steps[] = {
        {11, 9, 2, 1, 1, CursorSlot::Table(30)},   // onto the first anchor: the rubber node goes
        {12, 12, 2, 1, 1, CursorSlot::Table(30)},  // still on it
        {13, 10, 3, 0, 0, CursorSlot::Table(28)},  // the right edge of its box is outside: back again
        {7, 7, 2, 1, 1, CursorSlot::Table(30)},    // the top-left corner is inside
    };
    for (const Step& s : steps) {
        b.OnEditMouseMove(s.x, s.y);
        EXPECT_EQ(b.GetNodeCount(), s.nodes) << s.x << "," << s.y;
        EXPECT_EQ(b.m_bClosed, s.closed) << s.x << "," << s.y;
        EXPECT_EQ(b.m_bCreationEnded, s.ended) << s.x << "," << s.y;
        EXPECT_EQ(cursor(), s.cursor) << s.x << "," << s.y;
    }
    EXPECT_EQ(b.GetNode(1), (Node{60, 10, 40, 0, 80, 20, kSmooth}));
    // The next press while on the first anchor changes nothing; the tool finishes the closed path.
    EXPECT_EQ(b.SetPendingPoint(10, 10), 1);
    EXPECT_EQ(b.PlaceNode(10, 10), 1);
    b.FinishPath();
    ASSERT_NE(b.GetPath(), nullptr);
    EXPECT_NE(b.GetPath()->Types().back() & 0x80, 0);  // the path figure is closed
    EXPECT_EQ(b.GetPath()->GetPointCount(), 7);          // two segments of three points after the start
}

TEST(DrawBezier, ControlConstraintsPerType) {
    CCanvas layer;
    // The node under test first, a far corner after it.
    auto make = [&](Node n) { return Path(layer, {n, At(300, 100)}); };
    struct Case {
        const char* what;
        Node node;
        Point to;
        Node expect;
    } cases[] = {
        {"corner: that control alone", {100, 100, 80, 100, 130, 100, kCorner}, {130, 130}, {100, 100, 80, 100, 130, 130, kCorner}},
        {"smooth: the other control by the opposite offset", {100, 100, 70, 100, 130, 100, kSmooth}, {130, 130},
         {100, 100, 70, 70, 130, 130, kSmooth}},
        {"semi-smooth: opposite at the length it had", {100, 100, 80, 100, 130, 100, kSemi}, {130, 140},
         {100, 100, 88, 84, 130, 140, kSemi}},
        {"semi-smooth, straight down", {100, 100, 80, 100, 130, 100, kSemi}, {100, 140}, {100, 100, 100, 80, 100, 140, kSemi}},
        {"corner: snaps onto the anchor", {100, 100, 80, 100, 130, 100, kCorner}, {102, 98}, {100, 100, 80, 100, 100, 100, kCorner}},
        {"smooth: both snap onto the anchor", {100, 100, 70, 100, 130, 100, kSmooth}, {97, 102},
         {100, 100, 100, 100, 100, 100, kSmooth}},
        {"just outside the anchor's box", {100, 100, 80, 100, 130, 100, kCorner}, {103, 100}, {100, 100, 80, 100, 103, 100, kCorner}},
    };
    for (const Case& c : cases) {
        auto b = make(c.node);
        EXPECT_EQ(b->OnEditMouseDown(100, 100), 0) << c.what;  // the anchor: the node becomes current
        EXPECT_EQ(b->m_nCurrentNode, 0);
        EXPECT_EQ(b->OnEditMouseDown(130, 100), 0) << c.what;  // its outgoing control
        EXPECT_EQ(b->m_nDragPart, 3) << c.what;
        EXPECT_EQ(b->m_nEditMode, 2);
        b->OnEditMouseMove(c.to.X, c.to.Y);
        EXPECT_EQ(b->GetNode(0), c.expect) << c.what;
    }
    // The anchor drags both controls along.
    auto b = make({100, 100, 80, 100, 130, 100, kSemi});
    EXPECT_EQ(b->OnEditMouseDown(101, 99), 0);
    EXPECT_EQ(b->m_nDragPart, 1);
    b->OnEditMouseMove(111, 94);
    EXPECT_EQ(b->GetNode(0), (Node{111, 94, 91, 94, 141, 94, kSemi}));  // the anchor goes to the pointer
}

TEST(DrawBezier, GrabbingNeedsAnUnlockedNodeAndControlsOfTheCurrentOne) {
    CCanvas layer;
    auto b = Path(layer, {{100, 100, 80, 100, 130, 100, kCorner}, At(300, 100)});
    b->m_nOptions &= ~CDrawBezier::kOptCurve;
    EXPECT_EQ(b->HitTestForCursor(130, 100), 0);  // not current: no controls offered
    EXPECT_EQ(b->OnEditMouseDown(130, 100), -2);
    b->m_nCurrentNode = 0;
    b->LockCurrentNode();
    EXPECT_EQ(b->HitTestForCursor(100, 100), 0);
    EXPECT_EQ(b->HitTestForCursor(130, 100), 0);
    EXPECT_EQ(b->OnEditMouseDown(100, 100), -2);
    EXPECT_EQ(b->m_nDragPart, 0);
    b->OnEditMouseMove(120, 120);
    EXPECT_EQ(b->GetNode(0), (Node{100, 100, 80, 100, 130, 100, kCorner | kLocked}));
    b->UnlockAllNodes();
    EXPECT_EQ(b->HitTestForCursor(100, 100), 1);
    EXPECT_EQ(b->HitTestForCursor(130, 100), 3);
    EXPECT_EQ(b->HitTestForCursor(80, 100), 2);
    EXPECT_EQ(b->SetEditCursor(80, 100), 1);
    EXPECT_EQ(b->GetCreateCursor(), CursorSlot::Table(32));
    EXPECT_EQ(b->SetEditCursor(300, 100), 1);
    EXPECT_EQ(b->GetCreateCursor(), CursorSlot::Table(31));
    EXPECT_EQ(b->SetEditCursor(200, 150), 0);
    EXPECT_EQ(b->GetCreateCursor(), CursorSlot::Table(31));
}

TEST(DrawBezier, CurveHitBySubdivision) {
    CCanvas layer;
    // An arch: at t = 0.5 it passes (50, 75); its control hull reaches y = 100.
    auto arch = Path(layer, {{0, 0, 0, 0, 0, 100, kCorner}, {100, 0, 100, 100, 100, 0, kCorner}});
    EXPECT_NEAR(arch->HitTestSegment(50, 75, 0, 1), 0.5, 0.02);
    EXPECT_NEAR(arch->HitTestSegment(50, 74, 0, 1), 0.5, 0.02);  // within half the handle size inside
    EXPECT_NEAR(arch->HitTestSegment(50, 76, 0, 1), 0.5, 0.02);  // and outside, beyond the curve's top
    EXPECT_LT(arch->HitTestSegment(50, 77, 0, 1), 0);
    EXPECT_LT(arch->HitTestSegment(50, 40, 0, 1), 0);             // inside the hull, off the curve
    EXPECT_LT(arch->HitTestSegment(50, 95, 0, 1), 0);
    const double t = arch->HitTestSegment(15, 56, 0, 1);  // near t = 0.25
    ASSERT_GE(t, 0);
    const PointF on = Eval(Seg(arch->GetNode(0), arch->GetNode(1)), t);
    EXPECT_LT(std::hypot(on.X - 15, on.Y - 56), 3.0);
    EXPECT_EQ(arch->HitTestCurve(50, 75), 1);
    EXPECT_EQ(arch->HitTestForCursor(50, 75), 4);
    EXPECT_EQ(arch->HitTestCurve(50, 40), 0);

    // A segment shorter than a handle is hit within half the handle size around it, edges included.
    auto tiny = Path(layer, {At(10, 10), At(11, 10)});
    struct Probe {
        int x, y;
        bool hit;
    } probes[] = {{11, 11, true}, {10, 10, true}, {9, 10, true}, {8, 10, false}, {12, 10, true}, {13, 10, false},
                  {11, 12, false}, {11, 9, true}, {10, 8, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(tiny->HitTestSegment(p.x, p.y, 0, 1) >= 0, p.hit) << p.x << "," << p.y;
    EXPECT_DOUBLE_EQ(tiny->HitTestSegment(11, 11, 0, 1), 0.5);
}

// Every whole-number point within half the handle size (1.5) of a curve hits it, wherever along the
// curve it lies (slanting or level, beside an extreme or where two pieces of the subdivision meet);
// points far from it do not.
TEST(DrawBezier, EveryPointNextToTheCurveHitsIt) {
    CCanvas layer;
    const std::vector<Node> segments[] = {
        {{0, 0, 0, 0, 0, 100, kCorner}, {100, 0, 100, 100, 100, 0, kCorner}},         // an arch
        {At(-159, -16), {41, -164, -59, -164, 141, -164, kSmooth}},                   // a slanting bend
        {{-128, -56, -147, -33, -91, -100, kSemi}, {41, -164, -25, -164, 98, -164, kSemi}},
        {At(0, 0), At(7, 200)},                                                       // nearly upright
    };
    for (const auto& nodes : segments) {
        auto path = Path(layer, nodes);
        ASSERT_FLOAT_EQ(path->m_fHandleSize, 3.0f);
        const BezierSeg seg = Seg(nodes[0], nodes[1]);
        std::vector<PointF> curve;
        for (int i = 0; i <= 4000; ++i) curve.push_back(Eval(seg, i / 4000.0));
        const auto distance = [&](int x, int y) {
            double d = 1e9;
            for (const PointF& c : curve) d = std::min(d, std::hypot(double(c.X) - x, double(c.Y) - y));
            return d;
        };
        const int x0 = int(std::floor(std::min({seg.x0, seg.x1, seg.x2, seg.x3}))) - 8;
        const int x1 = int(std::ceil(std::max({seg.x0, seg.x1, seg.x2, seg.x3}))) + 8;
        const int y0 = int(std::floor(std::min({seg.y0, seg.y1, seg.y2, seg.y3}))) - 8;
        const int y1 = int(std::ceil(std::max({seg.y0, seg.y1, seg.y2, seg.y3}))) + 8;
        int near = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double d = distance(x, y);
                const double t = path->HitTestSegment(x, y, 0, 1);
                if (d <= 1.5) {
                    ++near;
                    ASSERT_GE(t, 0) << x << "," << y << " lies " << d << " from the curve";
                    const PointF at = Eval(seg, t);
                    EXPECT_LT(std::hypot(double(at.X) - x, double(at.Y) - y), 7.0) << x << "," << y;
                } else if (d >= 7.0) {
                    ASSERT_LT(t, 0) << x << "," << y << " lies " << d << " from the curve";
                }
            }
        }
        EXPECT_GT(near, 100);
    }
}

TEST(DrawBezier, InsertionKeepsTheCurveAndTurnsSmoothNeighboursSemiSmooth) {
    CCanvas layer;
    const Node a{0, 0, -40, 0, 0, 100, kSmooth}, c{100, 0, 100, 100, 140, 0, kSmooth};
    auto b = Path(layer, {a, c});
    const BezierSeg before = Seg(a, c);
    EXPECT_EQ(b->OnEditMouseDown(15, 56), 1);  // on the curve, not on a node: inserted, move the figure
    ASSERT_EQ(b->GetNodeCount(), 3);
    EXPECT_EQ(b->m_nCurrentNode, 1);
    EXPECT_EQ(b->GetNode(0).type, kSemi);
    EXPECT_EQ(b->GetNode(1).type, kSemi);
    EXPECT_EQ(b->GetNode(2).type, kSemi);
    EXPECT_EQ(b->GetNode(0).ax, 0);
    EXPECT_EQ(b->GetNode(2).ax, 100);
    EXPECT_LT(std::hypot(b->GetNode(1).ax - 15, b->GetNode(1).ay - 56), 3.0);
    // Every point of the old curve lies on the new one within rounding.
    const BezierSeg s1 = Seg(b->GetNode(0), b->GetNode(1)), s2 = Seg(b->GetNode(1), b->GetNode(2));
    for (int i = 0; i <= 100; ++i) {
        const PointF p = Eval(before, i / 100.0);
        double best = 1e9;
        for (int k = 0; k <= 2000; ++k) {
            const PointF q = Eval(k <= 1000 ? s1 : s2, k <= 1000 ? k / 1000.0 : (k - 1000) / 1000.0);
            best = std::min(best, std::hypot(double(p.X - q.X), double(p.Y - q.Y)));
        }
        EXPECT_LT(best, 1.0) << i;
    }

    // On the closing segment the new node becomes the first one.
    auto ring = Path(layer, {At(0, 0), At(100, 0), At(100, 100)}, true);
    EXPECT_EQ(ring->OnEditMouseDown(50, 50), 1);  // the closing segment from (100, 100) to (0, 0)
    ASSERT_EQ(ring->GetNodeCount(), 4);
    EXPECT_EQ(ring->m_nCurrentNode, 0);
    const Node n = ring->GetNode(0);  // on the diagonal, its incoming control towards (100, 100)
    EXPECT_EQ(n.type, kSemi);
    EXPECT_EQ(n.ax, n.ay);
    EXPECT_LE(std::abs(n.ax - 50), 2);
    EXPECT_EQ(n.ix, n.iy);
    EXPECT_EQ(n.ox, n.oy);
    EXPECT_GT(n.ix, n.ax);
    EXPECT_LT(n.ox, n.ax);
    EXPECT_EQ(ring->GetNode(1), At(0, 0));  // a corner stays a corner
    // A press that hits nothing answers -2.
    EXPECT_EQ(ring->OnEditMouseDown(200, 20), -2);
}

TEST(DrawBezier, ClosedPathIsFilledAndAnOpenOneIsOnlyStroked) {
    CCanvas layer;
    for (bool closed : {true, false}) {
        auto b = Path(layer, {At(10, 10), At(90, 10), At(90, 90), At(10, 90)}, closed);
        Paint(*b, kRed, kBlue, 2);
        Picture pic(100, 100);
        pic.Paint([&](Gdiplus::Graphics* g) { b->Draw(g); });
        EXPECT_EQ(pic.At(50, 50), closed ? kRed : kWhite) << closed;
        EXPECT_TRUE(Near(pic.At(50, 10), kBlue)) << closed;
        EXPECT_EQ(b->HasFill(), closed ? 1 : 0);
    }
}

TEST(DrawBezier, RecordWithLockBitsRoundTripsByteForByte) {
    CCanvas layer;
    auto b = Path(layer, {{10, 20, 1, 2, 3, 4, kCorner | kLocked}, {30, 40, -5, 6, 7, -8, kSemi}, At(60, 70, kSmooth)}, true);
    b->m_bOutline = 1;
    b->m_nCurrentNode = 1;
    const std::vector<uint8_t> stored = Stored(*b);
    std::vector<uint8_t> tail;
    PutI32(tail, 1);  // outline
    PutI32(tail, 3);  // node count
    for (int v : {10, 20, 1, 2, 3, 4, 0x81, 30, 40, -5, 6, 7, -8, 2, 60, 70, 60, 70, 60, 70, 3}) PutI32(tail, v);
    PutI32(tail, 1);  // closed
    ASSERT_GT(stored.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(stored.end() - long(tail.size()), stored.end()), tail);

    CArchive in(stored);
    CDrawBezier loaded(&layer);
    loaded.Serialize(in);
    loaded.RecalcPath();
    EXPECT_EQ(loaded.m_arrNodes, b->m_arrNodes);
    EXPECT_EQ(loaded.m_bClosed, 1);
    EXPECT_EQ(loaded.m_bOutline, 1);
    EXPECT_EQ(loaded.m_nCurrentNode, -1);  // not stored
    EXPECT_EQ(Stored(loaded), stored);

    // A record that claims more nodes than it holds ends in an archive error.
    std::vector<uint8_t> cut(stored.begin(), stored.end() - long(tail.size()));
    PutI32(cut, 0);
    PutI32(cut, 0x7FFFFFFF);
    PutI32(cut, 1);
    CArchive bad(cut);
    CDrawBezier refused(&layer);
    EXPECT_THROW(refused.Serialize(bad), CArchiveException);
}

TEST(DrawBezier, CloneKeepsNodesAndEditingState) {
    CCanvas layer;
    auto b = Path(layer, {At(0, 0), {50, 0, 40, 0, 60, 0, kSemi}});
    b->m_nCurrentNode = 1;
    b->m_nOptions = 0x02;
    std::unique_ptr<CDrawObj> copy(b->Clone(&layer, 1));
    auto* c = dynamic_cast<CDrawBezier*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_arrNodes, b->m_arrNodes);
    EXPECT_EQ(c->m_nCurrentNode, 1);
    EXPECT_EQ(c->m_nOptions, 0x02);
    EXPECT_EQ(c->m_guid, b->m_guid);
    ASSERT_NE(c->GetPath(), nullptr);
}

TEST(DrawBezier, OneNodePathHasASmallFiniteFrame) {
    CCanvas layer;
    for (bool closed : {false, true}) {
        auto b = Path(layer, {At(50, 60)}, closed);
        ExpectNear(b->m_rcReference, RectF(50, 60, 0.1f, 0.1f));
        ExpectNear(b->GetPosition(), RectF(50, 60, 0.1f, 0.1f));
        for (int i = 1; i <= 10; ++i) {
            const PointF h = b->GetHandle(i, 1);
            EXPECT_TRUE(std::isfinite(h.X) && std::isfinite(h.Y)) << i;
        }
        b->MoveHandleTo(5, PointF(100, 100), 1);
        EXPECT_TRUE(Finite(b->GetPosition()));
        ShapeTest::ExpectNear(b->GetVertex(1, 0), PointF(50, 60));
        // Saved and loaded again: the loader refuses any figure whose geometry is not finite.
        CArchive in(Stored(*b));
        CDrawBezier loaded(&layer);
        EXPECT_NO_THROW(loaded.Serialize(in));
        EXPECT_EQ(loaded.m_arrNodes.size(), 1u);
    }
}

TEST(DrawBezier, TransformedPathTakesTheFrameFirstThenTheWorldMatrix) {
    CCanvas layer;
    auto b = Path(layer, {At(0, 0), At(10, 10)});
    ExpectNear(b->m_rcReference, RectF(0, 0, 10, 10));
    b->MoveTo(RectF(100, 100, 20, 20));
    b->m_matTransform.Scale(2, 2);
    std::unique_ptr<Gdiplus::GraphicsPath> path = b->GetTransformedPath();
    ASSERT_NE(path, nullptr);
    ShapeTest::ExpectNear(path->Points().front(), PointF(200, 200));
    ShapeTest::ExpectNear(path->Points().back(), PointF(240, 240));
    ShapeTest::ExpectNear(b->GetVertex(2, 0), PointF(240, 240));
    // Out of range the connection points answer (0, 0).
    for (int n : {0, -1, 3, 100}) ShapeTest::ExpectNear(b->GetVertex(n, 0), PointF(0, 0));
    EXPECT_EQ(b->GetVertexCount(0), 2);
}

TEST(DrawBezier, BoxHandlesLieFifteenUnitsOutside) {
    CCanvas layer;
    auto b = Path(layer, {At(0, 0), At(100, 50)});
    EXPECT_EQ(b->GetHandleCount(2), 10);
    ShapeTest::ExpectNear(b->GetHandle(1, 1), PointF(-15, -15));
    ShapeTest::ExpectNear(b->GetHandle(5, 2), PointF(115, 65));
    ShapeTest::ExpectNear(b->GetHandle(10, 1), PointF(50, -35));
    // Dragging the bottom-right handle moves the frame's corner: the bounds follow 15 units inside it.
    b->MoveHandleTo(5, PointF(215, 115), 1);
    ExpectNear(b->GetPosition(), RectF(0, 0, 200, 100));
    // A flipped bounds rectangle keeps the frame outside.
    b->MoveTo(RectF(100, 50, -100, -50));
    ShapeTest::ExpectNear(b->GetHandle(1, 1), PointF(115, 65));
    ShapeTest::ExpectNear(b->GetHandle(5, 1), PointF(-15, -15));
    // Ctrl resizes about the centre.
    b->MoveTo(RectF(0, 0, 100, 50));
    b->MoveHandleToWithKeys(4, PointF(125, 25), 1, kKeyControl);
    ExpectNear(b->GetPosition(), RectF(-10, 0, 120, 50));
}

TEST(DrawBezier, NamedProperties) {
    CCanvas layer;
    auto b = Path(layer, {At(0, 0), {50, 0, 40, 0, 60, 0, kSemi}, At(100, 0)});
    PropertyValue v;
    EXPECT_EQ(b->GetPropertyValue("锚类型", v), 1);
    EXPECT_EQ(std::get<int>(v), 0);
    b->m_nCurrentNode = 1;
    EXPECT_EQ(b->GetPropertyValue("锚类型", v), 1);
    EXPECT_EQ(std::get<int>(v), kSemi);
    EXPECT_EQ(b->SetPropertyValue("锚类型", std::string("平滑")), 1);
    EXPECT_EQ(b->GetNode(1), (Node{50, 0, 40, 0, 60, 0, kSmooth}));
    EXPECT_EQ(b->SetPropertyValue("锚类型", std::string("别的")), 1);
    EXPECT_EQ(b->GetNode(1).type, kSmooth);
    EXPECT_EQ(b->SetPropertyValue("锁定", 1), 1);
    EXPECT_EQ(b->GetNode(1).type, kSmooth | kLocked);
    EXPECT_EQ(b->GetPropertyValue("锁定", v), 1);
    EXPECT_EQ(std::get<int>(v), 0);
    EXPECT_EQ(b->SetPropertyValue("锁定", 0.0f), 1);
    EXPECT_EQ(b->GetNode(1).type, kSmooth);
    EXPECT_EQ(b->SetPropertyValue("锁定全部", 1), 1);
    for (const Node& n : b->m_arrNodes) EXPECT_NE(n.type & kLocked, 0);
    EXPECT_EQ(b->SetPropertyValue("锁定全部", 0), 1);
    for (const Node& n : b->m_arrNodes) EXPECT_EQ(n.type & kLocked, 0);
    b->m_nCurrentNode = -1;
    EXPECT_EQ(b->SetPropertyValue("锁定", 0), 1);  // nothing current: nothing changes
    // Other names reach the drawing model.
    EXPECT_EQ(b->GetPropertyValue("图形名称", v), 1);
    EXPECT_EQ(std::get<std::string>(v), "Shape_Bezier");
}

TEST(BezierNodeCommands, EachIsOneUndoStep) {
    CCanvas layer;
    auto* b = Path(layer, {At(0, 0), {50, 0, 40, 0, 70, 0, kCorner}, At(100, 0)}).release();
    layer.AddObjects(CObjList{b}, "");
    layer.AddToSelection(b);
    b->m_nCurrentNode = 1;
    auto current = [&] { return SelectedBezier(layer); };
    auto undoTitles = [&] {
        std::list<std::string> t;
        layer.GetUndoNames(t);
        return t;
    };
    const size_t steps = undoTitles().size();

    EXPECT_TRUE(RunBezierNodeCommand(layer, BezierNodeCommand::Smooth));
    ASSERT_NE(current(), nullptr);
    EXPECT_NE(current(), b);
    EXPECT_EQ(layer.GetMemberAt(0), current());
    EXPECT_EQ(current()->GetNode(1), (Node{50, 0, 35, 0, 65, 0, kSmooth}));
    EXPECT_EQ(undoTitles().front(), "平滑节点");

    EXPECT_TRUE(RunBezierNodeCommand(layer, BezierNodeCommand::Lock));
    EXPECT_TRUE(RunBezierNodeCommand(layer, BezierNodeCommand::UnlockAll));
    EXPECT_EQ(current()->GetNode(1).type, kSmooth);
    EXPECT_EQ(undoTitles().front(), "清除锁定");
    EXPECT_TRUE(RunBezierNodeCommand(layer, BezierNodeCommand::Delete));
    EXPECT_EQ(current()->GetNodeCount(), 2);
    EXPECT_EQ(undoTitles().size(), steps + 4);

    // A command with no current node still records its step and changes nothing.
    EXPECT_EQ(current()->m_nCurrentNode, -1);
    EXPECT_TRUE(RunBezierNodeCommand(layer, BezierNodeCommand::Corner));
    EXPECT_EQ(undoTitles().front(), "角节点");
    EXPECT_EQ(current()->GetNodeCount(), 2);

    // Undo brings each version back.
    layer.Undo();
    layer.Undo();
    auto* back = dynamic_cast<CDrawBezier*>(layer.GetMemberAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetNodeCount(), 3);
    EXPECT_EQ(back->GetNode(1).type, kSmooth);
    layer.Undo();
    layer.Undo();
    back = dynamic_cast<CDrawBezier*>(layer.GetMemberAt(0));
    EXPECT_EQ(back->GetNode(1).type, kSmooth);
    layer.Undo();
    back = dynamic_cast<CDrawBezier*>(layer.GetMemberAt(0));
    EXPECT_EQ(back->GetNode(1), (Node{50, 0, 40, 0, 70, 0, kCorner}));
}

TEST(BezierNodeCommands, OtherFiguresAreLeftAlone) {
    CCanvas layer;
    auto* r = new CDrawRect(&layer);
    r->CreateRect(RectF(0, 0, 50, 50));
    layer.AddObjects(CObjList{r}, "");
    std::list<std::string> before, after;
    layer.GetUndoNames(before);
    EXPECT_FALSE(RunBezierNodeCommand(layer, BezierNodeCommand::Smooth));  // nothing selected
    layer.AddToSelection(r);
    for (auto c : {BezierNodeCommand::Delete, BezierNodeCommand::Smooth, BezierNodeCommand::HalfSmooth,
                   BezierNodeCommand::Corner, BezierNodeCommand::Lock, BezierNodeCommand::UnlockAll})
        EXPECT_FALSE(RunBezierNodeCommand(layer, c));
    layer.GetUndoNames(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(layer.GetMemberAt(0), r);
}
