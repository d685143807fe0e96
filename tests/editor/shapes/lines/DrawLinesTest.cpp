/*
 * Checks a figure made of several point lists and a connector made of axis-parallel segments. The
 * lists share one handle numbering that runs on from list to list, with vertices and segment
 * middles alternating; the connector numbers its handles the same way along its chain. Expected
 * positions are mostly read through GetHandle, which gives document positions even after a move,
 * resize or turn. Routing is tested first on bare runs from AppendRoute and then through MoveEndTo
 * on whole connectors. Both figures are also written, reloaded and compared byte for byte.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LineShapeTestUtil.h"
#include "attributes/records/GuidText.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/lines/DrawLines.h"
#include "editor/shapes/lines/DrawLinkLine.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;
using S = CursorSlot::System;

namespace {

// Lists of points, each a list of its own, the ones named in 'closed' closed.
std::unique_ptr<CDrawLines> Lines(CCanvas& layer, std::vector<std::vector<PointF>> lists, std::vector<bool> closed) {
    // The vector 'closed' needs an entry for each list, since it is indexed alongside them.
    auto l = std::make_unique<CDrawLines>(&layer);
    for (size_t i = 0; i < lists.size(); ++i) {
        // Raising the flag before the first point makes that point open a new list; without it the
        // points would continue the previous one.
        l->m_bNewList = 1;
        for (const PointF& p : lists[i]) l->AddPoint(p);
        if (closed[i]) l->CloseFigure();
    }
    // Set after the last point, because the reference frame depends on all the points. A centre
    // taken earlier would be off the middle and rotations would turn about the wrong spot.
    l->m_ptRotateCenter = PointF(l->m_rcReference.X + l->m_rcReference.Width / 2,
                                 l->m_rcReference.Y + l->m_rcReference.Height / 2);
    return l;
}

}  // namespace

TEST(DrawLines, NodeHandlesAreNumberedListAfterList) {
    CCanvas layer;
    auto l = Lines(layer, {{{0, 0}, {50, 0}, {50, 50}}, {{100, 0}, {150, 0}, {150, 50}, {100, 50}}}, {false, true});
    // An open list of n points has 2n - 1 handles and a closed one 2n, as the closing side has a
    // middle too: 5 + 8 = 13.
    EXPECT_EQ(l->GetHandleCount(2), 13);
    EXPECT_EQ(l->GetVertexCount(0), 13);
    EXPECT_EQ(l->GetHandleCount(0), 10);
    // Handle 5 is the last vertex of the first list and 6 the first of the second. Handle 13 is
    // the middle of the closing side from (100, 50) to (100, 0), which gives (100, 25).
    ExpectNear(l->GetHandle(5, 2), PointF(50, 50));
    ExpectNear(l->GetHandle(6, 2), PointF(100, 0));
    ExpectNear(l->GetHandle(7, 2), PointF(125, 0));
    ExpectNear(l->GetHandle(13, 2), PointF(100, 25));
    // Numbers outside 1 to 13 yield (0, 0), which is also a real vertex here, so the value alone
    // does not tell a caller that the number was bad.
    ExpectNear(l->GetHandle(14, 2), PointF(0, 0));
    ExpectNear(l->GetHandle(0, 2), PointF(0, 0));
    EXPECT_EQ(l->GetPointCount(), 7);
}

TEST(DrawLines, ASharedEndPointIsDraggedInBothLists) {
    CCanvas layer;
    auto l = Lines(layer, {{{0, 0}, {50, 0}, {50, 50}}, {{50, 50}, {100, 50}}}, {false, false});
    // HitTest does more than answer: it notes the handle hit in each list, in that list's own
    // numbering. The shared point is handle 5 of the first list and handle 1 of the second, while
    // the return value names only the first match.
    const int hit = l->HitTest(PointF(50, 50), 2);
    EXPECT_EQ(hit, 5);
    EXPECT_EQ(l->m_lstBounds.front().m_nHitHandle, 5);
    EXPECT_EQ(l->m_lstBounds.back().m_nHitHandle, 1);
    // The clone is taken after HitTest, because the drag relies on the hit handles noted in the
    // lists and the copy has to carry them.
    std::unique_ptr<CDrawObj> clone(l->Clone(&layer, 1));
    auto* c = static_cast<CDrawLines*>(clone.get());
    EXPECT_EQ(c->MoveHandleTo(hit, PointF(60, 70), 2), 1);
    // Handles 5 and 6 are the two copies of the shared point and must move together. Handle 8, the
    // far end of the second list, has to stay.
    ExpectNear(c->GetHandle(5, 2), PointF(60, 70));
    ExpectNear(c->GetHandle(6, 2), PointF(60, 70));
    ExpectNear(c->GetHandle(8, 2), PointF(100, 50));
}

TEST(DrawLines, CursorsFollowTheRotationSectors) {
    CCanvas layer;
    auto l = Lines(layer, {{{0, 0}, {50, 0}, {50, 50}}}, {false});
    EXPECT_EQ(l->GetHandleCursor(9, 0), CursorSlot::Sys(S::Cross));
    EXPECT_EQ(l->GetHandleCursor(3, 2), CursorSlot::Sys(S::Cross));
    EXPECT_EQ(l->GetHandleCursor(2, 0), CursorSlot::Sys(S::SizeNS));
    struct Case {
        double degrees;
        int handle;
        S cursor;
    };
    // Handle 2 sits at the top middle. A turn of 45 degrees takes it to the upper right, where the
    // diagonal cursor fits, and 90 degrees takes it to the right side. Handle 10 behaves like a
    // corner, so a quarter turn swaps its two diagonals.
    for (const Case c : {Case{45, 2, S::SizeNESW}, Case{90, 2, S::SizeWE}, Case{90, 10, S::SizeNESW},
                         Case{0, 10, S::SizeNWSE}, Case{0, 4, S::SizeWE}}) {
        SCOPED_TRACE(c.degrees);
        // A new figure is built for each case, so one case's turn does not carry over into the
        // next.
        auto r = Lines(layer, {{{0, 0}, {50, 0}, {50, 50}}}, {false});
        r->Rotate(c.degrees * kRadiansPerDegree);
        EXPECT_EQ(r->GetHandleCursor(c.handle, 0), CursorSlot::Sys(c.cursor));
    }
}

TEST(DrawLines, AppendedListsLandWhereTheyWereDrawnOnAMovedTurnedTarget) {
    CCanvas layer;
    auto target = Lines(layer, {{{0, 0}, {100, 0}, {100, 100}}}, {false});
    // After the move, the resize and the turn, the target's stored points no longer equal document
    // positions. Appended points have to be taken back through all three steps, or they would be
    // moved, scaled and turned a second time.
    target->MoveBy(50, 30);
    target->MoveTo(RectF(target->m_rcBound.X, target->m_rcBound.Y, 200, 150));
    target->Rotate(0.4);
    auto drawn = Lines(layer, {{{300, 40}, {360, 90}, {320, 140}}}, {false});
    EXPECT_EQ(target->AppendBounds(*drawn), 1);
    ASSERT_EQ(target->m_lstBounds.size(), 2u);
    // The target's own three points use handles 1 to 5, so the appended vertices are 6, 8 and 10.
    // The tolerance is wider because the points pass through the transformation in both
    // directions.
    ExpectNear(target->GetHandle(6, 2), PointF(300, 40), 2e-2f);
    ExpectNear(target->GetHandle(8, 2), PointF(360, 90), 2e-2f);
    ExpectNear(target->GetHandle(10, 2), PointF(320, 140), 2e-2f);
    CDrawLines empty(&layer);
    // An empty source adds no list and is reported as 0.
    EXPECT_EQ(target->AppendBounds(empty), 0);
}

TEST(DrawLines, TheRecordAndARecordOfNoLists) {
    CCanvas layer;
    auto l = Lines(layer, {{{0, 0}, {50, 0}, {50, 50}}, {{100, 0}, {150, 0}, {150, 50}}}, {false, true});
    l->m_bOutline = 1;
    std::vector<uint8_t> tail;
    // The record ends with the outline flag, the number of lists and then the contours in list
    // order.
    PutI32(tail, 1);
    PutI32(tail, 2);
    for (const CDrawLines::BoundStruct& b : l->m_lstBounds) {
        const std::vector<uint8_t> c = ContourBytes(b.m_bound);
        tail.insert(tail.end(), c.begin(), c.end());
    }
    EXPECT_EQ(Tail(*l, tail.size()), tail);
    const std::vector<uint8_t> bytes = Stored(*l);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(13, &layer);
    CArchive in(bytes);
    back->Serialize(in);
    back->RecalcPath();
    EXPECT_EQ(Stored(*back), bytes);
    // After loading the flag is raised, so the next point added opens a list of its own instead of
    // extending the last one loaded.
    EXPECT_EQ(static_cast<CDrawLines*>(back.get())->m_bNewList, 1);

    // No lists: an empty figure that answers and draws nothing.
    CDrawLines none(&layer);
    CArchive common;
    // The qualified call writes only the common part of the record. The two zeros that follow
    // stand for no outline and no lists, which gives a record that the figure must accept.
    none.CDrawObj::Serialize(common);
    std::vector<uint8_t> empty = common.GetBuffer();
    PutI32(empty, 0);
    PutI32(empty, 0);
    std::unique_ptr<CDrawObj> loaded = ObjectKindFactory::Create(13, &layer);
    CArchive in2(empty);
    loaded->Serialize(in2);
    // RecalcPath reports 0 and leaves no path, so the calls below have to cope with a null path
    // and an empty list.
    EXPECT_EQ(loaded->RecalcPath(), 0);
    auto* e = static_cast<CDrawLines*>(loaded.get());
    EXPECT_EQ(e->GetPath(), nullptr);
    EXPECT_EQ(e->GetHandleCount(2), 0);
    EXPECT_EQ(e->GetPointCount(), 0);
    PointF p(5, 5);
    EXPECT_EQ(e->GetNearestOutlinePoint(p), 0);
    Picture pic(20, 20);
    pic.Paint([&](Gdiplus::Graphics* g) { e->Draw(g); });
    EXPECT_EQ(Stored(*e), empty);
}

// --- connector -------------------------------------------------------------------------------------------

TEST(DrawLinkLine, ASegmentRunsAlongTheLargerDifferenceAndTiesAreHorizontal) {
    struct Case {
        PointF to;
        PointF end;
        int direction;
    };
    // The smaller difference is dropped: (2, 3) ends at (0, 3) with direction 1, and (-5, 4) at
    // (-5, 0), because sizes are compared without their signs. (3, 3) is a tie and keeps x.
    for (const Case c : {Case{{3, 3}, {3, 0}, 0}, Case{{2, 3}, {0, 3}, 1}, Case{{0, 0}, {0, 0}, 0}, Case{{-5, 4}, {-5, 0}, 0}}) {
        const CDrawLinkLine::SmartLine s(0, 0, c.to.X, c.to.Y);
        ExpectNear(s.End(), c.end);
        EXPECT_EQ(s.m_nDirection, c.direction);
    }
}

TEST(DrawLinkLine, ANewConnectorHasOneVerticalSegment) {
    CCanvas layer;
    CDrawLinkLine l(&layer);
    l.AddSegment(PointF(10, 10), PointF(10, 12));
    l.MoveLastEnd(10, 15);
    ASSERT_EQ(l.m_arrSegments.size(), 1u);
    ExpectNear(l.GetEndPoint(), PointF(10, 15));
    // A chain of n segments has 2n + 1 handles: the start, then a middle and an end for each
    // segment.
    EXPECT_EQ(l.GetHandleCount(1), 3);
    // A vertical line has no width of its own; the frame gets 0.1 instead of 0.
    ExpectNear(l.m_rcReference, RectF(10, 10, 0.1f, 5));
}

TEST(DrawLinkLine, DraggingTheEndAMiddleAndAJoint) {
    CCanvas layer;
    const auto make = [&] {
        auto l = std::make_unique<CDrawLinkLine>(&layer);
        l->AddSegment(PointF(0, -20), PointF(0, 0));
        // The start argument is ignored once a segment exists, as the new one begins at the end of
        // the last. The handles are then 1 start, 2 middle, 3 joint, 4 middle, 5 end.
        l->AddSegment(PointF(), PointF(10, 0));
        l->RecalcPath();
        return l;
    };
    auto end = make();
    // The last segment is horizontal, so moving its end to y = 4 shifts the whole segment. The
    // joint goes along to (0, 4) and the vertical segment stretches to meet it.
    EXPECT_EQ(end->MoveHandleTo(5, PointF(20, 4), 2), 1);
    ExpectNear(end->m_arrSegments[1].Start(), PointF(0, 4));
    ExpectNear(end->m_arrSegments[1].End(), PointF(20, 4));
    ExpectNear(end->m_arrSegments[0].End(), PointF(0, 4));

    auto middle = make();
    // A segment can only be shifted across its own direction, and the cursor shows that: up and
    // down for the horizontal one, sideways for the vertical one.
    EXPECT_EQ(middle->GetHandleCursor(4, 2), CursorSlot::Sys(S::SizeNS));
    EXPECT_EQ(middle->GetHandleCursor(2, 2), CursorSlot::Sys(S::SizeWE));
    EXPECT_EQ(middle->GetHandleCursor(3, 2), CursorSlot::Table(5));
    // Only y = 10 counts for a horizontal segment; the pointer's x of 7 is dropped. The return
    // value is 0 although the segment moved, unlike the 1 of the end drag.
    EXPECT_EQ(middle->MoveHandleTo(4, PointF(7, 10), 2), 0);
    ExpectNear(middle->m_arrSegments[1].Start(), PointF(0, 10));
    ExpectNear(middle->m_arrSegments[1].End(), PointF(10, 10));
    ExpectNear(middle->m_arrSegments[0].End(), PointF(0, 10));

    auto joint = make();
    // A joint belongs to both segments: x = 5 shifts the vertical one and y = 4 the horizontal
    // one. The outer ends slide along, to (5, -20) and (10, 4).
    EXPECT_EQ(joint->MoveHandleTo(3, PointF(5, 4), 2), 0);
    ExpectNear(joint->m_arrSegments[1].Start(), PointF(5, 4));
    ExpectNear(joint->m_arrSegments[1].End(), PointF(10, 4));
    ExpectNear(joint->m_arrSegments[0].Start(), PointF(5, -20));
    ExpectNear(joint->m_arrSegments[0].End(), PointF(5, 4));
}

TEST(DrawLinkLine, ARouteReachesItsEndInAxisParallelRuns) {
    using L = CDrawLinkLine;
    const int H = L::kRunHorizontal, V = L::kRunVertical, E = L::kEitherWay;
    const struct Case {
        const char* name;
        PointF from, to;
        int leave, arrive;
        std::vector<PointF> corners;  // the points the route passes, 'from' first and 'to' last
    } cases[] = {
        {"one point", {5, 5}, {5, 5}, H, H, {}},
        {"on one horizontal line", {0, 0}, {40, 0}, V, V, {{0, 0}, {40, 0}}},
        {"on one vertical line", {0, 0}, {0, -30}, H, E, {{0, 0}, {0, -30}}},
        {"free, wider than high: turning halfway across", {0, 0}, {100, 40}, E, E, {{0, 0}, {50, 0}, {50, 40}, {100, 40}}},
        {"free, higher than wide: turning halfway down", {0, 0}, {30, -90}, E, E, {{0, 0}, {0, -45}, {30, -45}, {30, -90}}},
        {"a tie leaves horizontally", {0, 0}, {20, 20}, E, E, {{0, 0}, {10, 0}, {10, 20}, {20, 20}}},
        {"out sideways, in from above", {0, 0}, {60, 80}, H, V, {{0, 0}, {60, 0}, {60, 80}}},
        {"out downwards, in from the side", {0, 0}, {60, 80}, V, H, {{0, 0}, {0, 80}, {60, 80}}},
        {"out downwards, in from above", {0, 0}, {60, 10}, V, V, {{0, 0}, {0, 5}, {60, 5}, {60, 10}}},
        {"free arrival follows the leaving", {0, 0}, {10, 80}, H, E, {{0, 0}, {5, 0}, {5, 80}, {10, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<L::SmartLine> runs;
        L::AppendRoute(runs, c.from, c.to, c.leave, c.arrive);
        // A route of n runs passes n + 1 points, and a route of no length has no runs and no
        // corners. This has to stop the test on a mismatch, since the loop reads corners[i + 1].
        ASSERT_EQ(runs.size() + (c.corners.empty() ? 0 : 1), c.corners.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            ExpectNear(runs[i].Start(), c.corners[i]);
            ExpectNear(runs[i].End(), c.corners[i + 1]);
            // The direction is derived from the coordinates themselves, so a run whose stored
            // direction contradicts its shape is caught.
            EXPECT_EQ(runs[i].m_nDirection, runs[i].m_fY1 == runs[i].m_fY2 ? H : V);
        }
    }
}

// An end moved to a new point: the far end stays, the chain stays joined and axis-parallel.
TEST(DrawLinkLine, AMovedEndKeepsTheFarEndAndTheChain) {
    CCanvas layer;
    const auto make = [&](std::vector<PointF> corners) {
        auto l = std::make_unique<CDrawLinkLine>(&layer);
        for (size_t i = 1; i < corners.size(); ++i) l->AddSegment(corners[i - 1], corners[i]);
        l->RecalcPath();
        return l;
    };
    // Holds what any end move has to keep: both ends where expected, segments exactly parallel to
    // an axis, and each start on the end before it.
    const auto expectChain = [](const CDrawLinkLine& l, PointF start, PointF end) {
        ExpectNear(l.GetStartPoint(), start);
        ExpectNear(l.GetEndPoint(), end);
        for (size_t i = 0; i < l.m_arrSegments.size(); ++i) {
            const CDrawLinkLine::SmartLine& s = l.m_arrSegments[i];
            EXPECT_TRUE(s.m_fX1 == s.m_fX2 || s.m_fY1 == s.m_fY2);
            if (i > 0) ExpectNear(s.Start(), l.m_arrSegments[i - 1].End());
        }
    };
    // One horizontal segment: the end moved off its line turns it into three runs from the start.
    auto single = make({{0, 0}, {100, 0}});
    // The first argument picks the end to move: true for the end, false for the start. One
    // horizontal segment cannot reach y = 60, so two more runs are needed.
    single->MoveEndTo(true, PointF(100, 60));
    EXPECT_EQ(single->m_arrSegments.size(), 3u);
    expectChain(*single, {0, 0}, {100, 60});
    auto front = make({{0, 0}, {100, 0}});
    front->MoveEndTo(false, PointF(0, -60));
    EXPECT_EQ(front->m_arrSegments.size(), 3u);
    expectChain(*front, {0, -60}, {100, 0});
    // Across, down and across: the end slides with the run before it, nothing is added.
    auto z = make({{0, 0}, {50, 0}, {50, 40}, {100, 40}});
    // The last run slides from y = 40 to 90 and the vertical run at x = 50 grows with it, so the
    // end needs no new corner.
    z->MoveEndTo(true, PointF(120, 90));
    EXPECT_EQ(z->m_arrSegments.size(), 3u);
    expectChain(*z, {0, 0}, {120, 90});
    z->MoveEndTo(false, PointF(-10, -30));
    EXPECT_EQ(z->m_arrSegments.size(), 3u);
    expectChain(*z, {-10, -30}, {120, 90});
    // Two runs in one direction at the end: the last one is routed afresh from the joint.
    auto straight = make({{0, 0}, {0, 50}, {0, 80}});
    // The run before the last is vertical as well and cannot absorb a sideways shift to x = 30.
    // The number of runs is left open here.
    straight->MoveEndTo(true, PointF(30, 100));
    expectChain(*straight, {0, 0}, {30, 100});
    // A moved connector (its frame no longer its drawing's): the point is taken in document units.
    auto moved = make({{0, 0}, {100, 0}});
    moved->MoveBy(10, 20);
    moved->MoveEndTo(true, PointF(110, 80));
    // Read through the handles, as these are in document units: the start lies at (0, 0) + (10,
    // 20) and must not move with the end.
    ExpectNear(moved->GetHandle(1, 2), PointF(10, 20));
    ExpectNear(moved->GetHandle(moved->GetHandleCount(2), 2), PointF(110, 80));
}

TEST(DrawLinkLine, WithoutSegmentsThereIsNoHandleNoPathAndNoHit) {
    CCanvas layer;
    CDrawLinkLine l(&layer);
    EXPECT_EQ(l.HitTest(PointF(0, 0), 0), 0);
    EXPECT_EQ(l.GetHandleCount(1), 0);
    l.AddSegment(PointF(0, 0), PointF(0, 30));
    l.RecalcPath();
    // One unit beside the line still counts as a hit, twenty units do not.
    EXPECT_EQ(l.HitTest(PointF(1, 15), 0), 1);
    EXPECT_EQ(l.HitTest(PointF(20, 15), 0), 0);
    l.RemoveLastSegment();
    // Removing the last segment must also drop the path at the next RecalcPath, or hits would
    // still be found on a line that is gone.
    l.RecalcPath();
    EXPECT_EQ(l.GetPath(), nullptr);
    EXPECT_EQ(l.GetHandleCount(1), 0);
    EXPECT_EQ(l.HitTest(PointF(1, 15), 0), 0);
    EXPECT_EQ(l.MoveHandleTo(1, PointF(3, 3), 2), 0);
}

TEST(DrawLinkLine, TheRecordNamesTheFiguresAsGuidTextAndHolds32BytesPerSegment) {
    CCanvas layer;
    CDrawLinkLine l(&layer);
    l.AddSegment(PointF(0, 0), PointF(0, 30));
    l.AddSegment(PointF(), PointF(40, 30));
    l.RecalcPath();
    const GUID start = MakeStringToUuid("0DC2DAB9-DA3C-4E06-BD6B-7BD3B5A138DF");
    l.SetStartFigure(start);
    std::vector<uint8_t> tail;
    const std::string startText = "0DC2DAB9-DA3C-4E06-BD6B-7BD3B5A138DF";
    const std::string endText = "00000000-0000-0000-0000-000000000000";
    for (const std::string& t : {startText, endText}) {
        // Each text is preceded by its length in one byte, so a figure takes 1 + 36 = 37 bytes.
        // The end figure was not set and is written as the zero GUID.
        tail.push_back(uint8_t(t.size()));
        tail.insert(tail.end(), t.begin(), t.end());
    }
    for (int i = 0; i < 4; ++i) PutI32(tail, 0);
    PutI32(tail, 2);
    // A segment is six floats and two integers, 24 + 8 = 32 bytes. The first integer is the
    // direction, 1 for the vertical and 0 for the horizontal segment.
    for (float v : {0.0f, 0.0f, 0.0f, 30.0f, 0.0f, 0.0f}) PutF32(tail, v);
    PutI32(tail, 1);
    PutI32(tail, 0);
    for (float v : {0.0f, 30.0f, 40.0f, 30.0f, 0.0f, 0.0f}) PutF32(tail, v);
    PutI32(tail, 0);
    PutI32(tail, 0);
    EXPECT_EQ(Tail(l, tail.size()), tail);

    const std::vector<uint8_t> bytes = Stored(l);
    std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(23, &layer);
    CArchive in(bytes);
    made->Serialize(in);
    made->RecalcPath();
    auto* back = dynamic_cast<CDrawLinkLine*>(made.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetStartFigure() == start);
    EXPECT_TRUE(back->GetEndFigure() == GUID{});
    EXPECT_EQ(Stored(*back), bytes);

    // An end whose text is no GUID is a free end.
    std::vector<uint8_t> broken = bytes;
    // The tail starts at bytes.size() - tail.size(), and the extra 1 skips the length byte. The
    // first character of the start figure is overwritten and the length stays valid, so only the
    // GUID text is broken and the rest of the record still lines up.
    const size_t at = bytes.size() - tail.size() + 1;
    broken[at] = 'Z';
    std::unique_ptr<CDrawObj> other = ObjectKindFactory::Create(23, &layer);
    CArchive in2(broken);
    other->Serialize(in2);
    EXPECT_TRUE(static_cast<CDrawLinkLine*>(other.get())->GetStartFigure() == GUID{});
}
