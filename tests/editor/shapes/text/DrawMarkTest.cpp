// The callouts: first layout, the pointer's side changes, base drags, the corner handle, outlines and
// records.
#include <gtest/gtest.h>

#include <memory>

#include "../lines/LineShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/text/DrawMark.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

// A callout as the rectangle tool makes it: 1 x 1 at the press, handle 1 dragged, then committed.
template <class T> std::unique_ptr<T> Dragged(CCanvas& layer, PointF from, PointF to, unsigned keys = 0) {
    // The flag is set only after the drag and RecalcPath, so the whole drag runs on a callout that
    // is not placed yet and gets its first layout there.
    auto m = std::make_unique<T>(&layer);
    m->SetBoundRect(RectF(from.X, from.Y, 1, 1));
    m->MoveHandleToWithKeys(1, to, 1, keys);
    m->RecalcPath();
    m->m_bPlaced = 1;
    return m;
}

std::unique_ptr<CDrawMark> Standard(CCanvas& layer) { return Dragged<CDrawMark>(layer, {100, 100}, {200, 160}); }

}  // namespace

TEST(DrawMark, TheFirstLayoutPlacesThePointerOnTheLeft) {
    CCanvas layer;
    auto m = Standard(layer);
    ExpectNear(m->m_rcBound, RectF(100, 100, 100, 60));
    ExpectNear(m->m_rcReference, RectF(100, 100, 100, 60));
    // The tip starts 30 to the left of the body at half its height. The base points divide the
    // left side into thirds: with a height of 60 they lie at y 140 and 120, the first one being
    // the lower.
    ExpectNear(m->m_ptTip, PointF(70, 130));
    ExpectNear(m->m_ptBase1, PointF(100, 140));
    ExpectNear(m->m_ptBase2, PointF(100, 120));
    EXPECT_EQ(m->m_nPointerSide, 1);
    ExpectNear(m->m_ptRotateCenter, PointF(150, 130));
    ExpectNear(m->m_ptRotateHandle, PointF(150, 92.5f));
    ExpectNear(m->GetHandle(10, 1), PointF(150, 80));
    ExpectNear(m->GetHandle(11, 1), PointF(70, 130));
    ExpectNear(m->GetHandle(12, 1), PointF(100, 140));
    ExpectNear(m->GetHandle(13, 1), PointF(100, 120));
    // The ten box handles come first, then 11 for the tip and 12 and 13 for the two base points.
    EXPECT_EQ(m->GetHandleCount(2), 13);
    EXPECT_EQ(m->GetVertexCount(0), 11);
    ExpectNear(m->GetVertex(9, 0), PointF(70, 130));
    EXPECT_EQ(m->GetText(), "注释\n图形");
    // The world bounds are the body's; the repaint area reaches the tip.
    EXPECT_NEAR(m->GetWorldBounds().X, 100, 1e-3);
    // A repaint area limited to the body would start at x 100 and leave the pointer on the screen
    // when the callout moves.
    EXPECT_LE(m->GetShadowBounds().X, 70.001f);
}

TEST(DrawMark, CtrlNeitherSkipsTheFirstLayoutNorResizesThePointer) {
    CCanvas layer;
    auto m = Dragged<CDrawMark>(layer, {100, 100}, {200, 160}, kKeyControl);
    ExpectNear(m->m_ptTip, PointF(70, 130));
    // Placed: Ctrl on the tip drags the tip; on a box handle it resizes symmetrically.
    m->MoveHandleToWithKeys(11, PointF(60, 130), 1, kKeyControl);
    ExpectNear(m->m_ptTip, PointF(60, 130));
    ExpectNear(m->m_rcBound, RectF(100, 100, 100, 60));
    // The right edge moves from 200 to 210 and the left edge moves out by the same 10, from 100 to
    // 90, so the width grows by 20.
    m->MoveHandleToWithKeys(4, PointF(210, 130), 1, kKeyControl);
    ExpectNear(m->m_rcBound, RectF(90, 100, 120, 60));
}

TEST(DrawMark, TheTipMovesThePointerOneNeighbouringSidePerStep) {
    // The sides are numbered 1 left, 2 top, 3 right and 4 bottom; 5 means that the tip is inside
    // the body. The steps of a script share one callout, since the side after a move depends on
    // the side before it.
    struct Step {
        PointF to;
        int side;
        PointF base1, base2;
    };
    // Each pair divides its side into thirds, and the first point comes before the second when
    // going clockwise round the body. On the top side of width 100 that gives x 133.333 and
    // 166.667.
    const PointF left1(100, 140), left2(100, 120), top1(133.333f, 100), top2(166.667f, 100);
    const PointF right1(200, 120), right2(200, 140), bottom1(166.667f, 160), bottom2(133.333f, 160);
    struct Script {
        const char* name;
        std::vector<Step> steps;
    };
    // Entering and leaving the body takes effect in the same move, but a change between sides
    // shows one move later. Going round from left to right takes three moves: the first keeps side
    // 1, the second reaches the bottom and the third the right, without a jump across the body.
    // While the tip is inside, the base points of the last side are kept.
    const Script scripts[] = {
        {"above left", {{{60, 40}, 1, left1, left2}, {{61, 41}, 2, top1, top2}}},
        {"in and out", {{{110, 130}, 5, left1, left2}, {{50, 130}, 1, left1, left2}}},
        {"out of the body above left", {{{110, 130}, 5, left1, left2}, {{50, 50}, 1, left1, left2}, {{49, 49}, 2, top1, top2}}},
        {"round to the right",
         {{{300, 130}, 1, left1, left2}, {{301, 130}, 4, bottom1, bottom2}, {{302, 130}, 3, right1, right2}}},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        CCanvas layer;
        auto m = Standard(layer);
        for (const Step& step : s.steps) {
            SCOPED_TRACE(testing::Message() << step.to.X << "," << step.to.Y);
            // A tip drag answers 0, unlike a drag of the rounded callout's corner handle, which
            // answers 1.
            EXPECT_EQ(m->MoveHandleTo(11, step.to, 1), 0);
            EXPECT_EQ(m->m_nPointerSide, step.side);
            ExpectNear(m->m_ptTip, step.to);
            ExpectNear(m->m_ptBase1, step.base1);
            ExpectNear(m->m_ptBase2, step.base2);
        }
    }
}

TEST(DrawMark, BasePointsSlideOnlyInsideTheirInterval) {
    struct Case {
        int side, handle;
        PointF to;
        bool moves;
        PointF expected;  // where the dragged point lands when it moves
    };
    // A base point may move between the other base point and the corner on its own side, both ends
    // excluded. On the left side handle 12 has y 120 to 160: 150 is taken, 115 is past the other
    // point and 160 is the corner. Only the coordinate along the side counts, so x 90 becomes 100.
    // A refused drag leaves the point where it was and is not clamped.
    const Case cases[] = {
        {1, 12, {90, 150}, true, {100, 150}},  {1, 12, {90, 115}, false, {}}, {1, 12, {90, 160}, false, {}},
        {1, 13, {90, 105}, true, {100, 105}},  {1, 13, {90, 145}, false, {}}, {1, 13, {90, 100}, false, {}},
        {2, 12, {110, 80}, true, {110, 100}},  {2, 12, {170, 80}, false, {}}, {2, 13, {190, 80}, true, {190, 100}},
        {2, 13, {120, 80}, false, {}},         {3, 12, {220, 105}, true, {200, 105}}, {3, 12, {220, 150}, false, {}},
        {3, 13, {220, 155}, true, {200, 155}}, {4, 12, {190, 170}, true, {190, 160}}, {4, 12, {120, 170}, false, {}},
        {4, 13, {110, 170}, true, {110, 160}}, {4, 13, {200, 170}, false, {}},     {5, 12, {90, 150}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " handle " << c.handle);
        CCanvas layer;
        auto m = Standard(layer);
        m->PlaceBase(c.side);
        if (c.side == 5) m->m_nPointerSide = 5;
        // Taken after PlaceBase, so that a refused drag is compared with the base points of the
        // side under test and not with those of the first layout.
        const PointF before1 = m->m_ptBase1, before2 = m->m_ptBase2;
        m->MoveHandleTo(c.handle, c.to, 1);
        const PointF moved = c.handle == 12 ? m->m_ptBase1 : m->m_ptBase2;
        const PointF other = c.handle == 12 ? m->m_ptBase2 : m->m_ptBase1;
        ExpectNear(moved, c.moves ? c.expected : (c.handle == 12 ? before1 : before2));
        ExpectNear(other, c.handle == 12 ? before2 : before1);
    }
}

TEST(DrawMark, AResizeStretchesThePointerAndFarPointsFindNothing) {
    CCanvas layer;
    auto m = Standard(layer);
    PointF far(5000, 5000);
    EXPECT_EQ(m->GetNearestOutlinePoint(far), 0);
    ExpectNear(far, PointF(5000, 5000));
    // The point lies inside the pointer, yet it snaps to the body's left side: the nearest outline
    // point is sought on the body.
    PointF near(90, 130);
    EXPECT_EQ(m->GetNearestOutlinePoint(near), 1);
    ExpectNear(near, PointF(100, 130));
    // The body grows from 100 x 60 to 200 x 120, a factor of 2 on both axes. The tip is stored
    // relative to the reference rectangle and stretched when asked for: 100 + (70 - 100) * 2 = 40
    // and 100 + (130 - 100) * 2 = 160.
    m->MoveHandleTo(5, PointF(300, 220), 1);
    ExpectNear(m->GetHandle(11, 1), PointF(40, 160));
    ExpectNear(m->m_ptTip, PointF(70, 130));  // stored values stay
}

TEST(DrawMark, TheRecordIsThePointerIn28Bytes) {
    CCanvas layer;
    auto m = Standard(layer);
    std::vector<uint8_t> tail;
    // Six floats and one integer make the 28 bytes, in the order tip, first base point, second
    // base point, side.
    for (float f : {70.0f, 130.0f, 100.0f, 140.0f, 100.0f, 120.0f}) PutF32(tail, f);
    PutI32(tail, 1);
    EXPECT_EQ(Tail(*m, 28), tail);
    const std::vector<uint8_t> bytes = Stored(*m);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(18, &layer);
    CArchive in(bytes);
    back->Serialize(in);
    EXPECT_EQ(Stored(*back), bytes);
    std::unique_ptr<CDrawObj> copy(m->Clone(&layer, 1));
    EXPECT_EQ(Stored(*copy), bytes);
    // A record whose tip is not a number is refused.
    std::vector<uint8_t> bad = bytes;
    const float nan = std::nanf("");
    // The tip's x opens the pointer's 28 bytes at the end of the record, so the bad value goes in
    // exactly that far from the end.
    std::memcpy(&bad[bad.size() - 28], &nan, 4);
    CArchive badIn(bad);
    std::unique_ptr<CDrawObj> refused = ObjectKindFactory::Create(18, &layer);
    EXPECT_THROW(refused->Serialize(badIn), CArchiveException);
}

TEST(DrawMark, ThePointerIsPaintedTowardsTheTip) {
    CCanvas layer;
    auto m = Dragged<CDrawMark>(layer, {40, 20}, {120, 80});  // tip at (10, 50)
    Paint(*m, kRed, kBlack, 1);
    m->m_text.Edit().SetTextString("");
    Picture pic(140, 100);
    pic.Paint([&](Gdiplus::Graphics* g) { m->Draw(g); });
    // The pointer narrows from y 40 to 60 at x 40 down to the tip at (10, 50). At x 30 it still
    // spans about y 43 to 57, which takes in 50 and leaves out 30.
    EXPECT_TRUE(Near(pic.At(30, 50), kRed));   // inside the pointer
    EXPECT_EQ(pic.At(30, 30), kWhite);         // beside it
    EXPECT_TRUE(Near(pic.At(100, 30), kRed));  // the body
}

// --- the rounded callout -------------------------------------------------------------------------

TEST(DrawRoundMark, TheCornerHandleIsClampedToTheBody) {
    struct Case {
        PointF to;
        float cw, ch;
    };
    // The corner size is twice the handle's distance from the bottom right corner of the body,
    // held between 2 and the body's size. (180, 150) gives 2 * 20 = 40 and 2 * 10 = 20; (120, 110)
    // would give 160 x 100 and is cut to 100 x 60; a point outside the body gives the minimum of
    // 2.
    for (const Case c : {Case{{120, 110}, 100, 60}, Case{{250, 250}, 2, 2}, Case{{180, 150}, 40, 20}}) {
        CCanvas layer;
        auto m = Dragged<CDrawRoundMark>(layer, {100, 100}, {200, 160});
        ExpectNear(m->GetHandle(14, 1), PointF(192, 152));
        EXPECT_EQ(m->MoveHandleTo(14, c.to, 1), 1);
        EXPECT_FLOAT_EQ(m->m_fCornerWidth, c.cw);
        EXPECT_FLOAT_EQ(m->m_fCornerHeight, c.ch);
        ExpectNear(m->m_rcBound, RectF(100, 100, 100, 60));
    }
}

TEST(DrawRoundMark, TheOutlineRunsThroughThePointerOnItsSide) {
    for (int side = 1; side <= 5; ++side) {
        SCOPED_TRACE(side);
        CCanvas layer;
        auto m = Dragged<CDrawRoundMark>(layer, {100, 100}, {200, 160});
        m->PlaceBase(side == 5 ? 1 : side);
        m->m_nPointerSide = side;
        // For side 5 the tip is left well outside the body, so its absence from the outline below
        // is due to the side number and not to its position.
        m->m_ptTip = side == 2 ? PointF(150, 50) : side == 3 ? PointF(250, 130) : side == 4 ? PointF(150, 210) : PointF(50, 130);
        auto path = m->Outline();
        const std::vector<PointF>& pts = path->Points();
        // Finds the index of the first path point at p, or -1. Indices are needed, not just
        // presence, because the test also checks the order.
        const auto at = [&](PointF p) {
            for (size_t i = 0; i < pts.size(); ++i)
                if (std::fabs(pts[i].X - p.X) < 1e-3f && std::fabs(pts[i].Y - p.Y) < 1e-3f) return int(i);
            return -1;
        };
        const int b2 = at(m->m_ptBase2), t = at(m->m_ptTip), b1 = at(m->m_ptBase1);
        if (side == 5) {
            EXPECT_EQ(t, -1);
            continue;
        }
        ASSERT_GE(b2, 0);
        // The three points must follow each other directly, second base point, tip, first base
        // point. Any point in between would bend the pointer's edges or break the contour.
        EXPECT_EQ(t, b2 + 1);
        EXPECT_EQ(b1, t + 1);
        // The corner points of the sharp callout are rounded away.
        EXPECT_EQ(at(PointF(100, 100)), -1);
        EXPECT_EQ(path->Types().back() & 0x80, 0x80);
    }
}

TEST(DrawRoundMark, ANarrowBodyKeepsASimpleOutline) {
    CCanvas layer;
    auto m = Dragged<CDrawRoundMark>(layer, {100, 100}, {200, 160});
    m->MoveHandleTo(14, PointF(120, 110), 1);  // 100 x 60
    m->MoveHandleTo(5, PointF(130, 120), 1);   // the body shrinks to 30 x 20
    EXPECT_FLOAT_EQ(m->m_fCornerWidth, 100);   // the stored size stays
    // With side 5 the outline has no pointer, so its bounds can be compared with the body alone.
    // The stored corner of 100 x 60 exceeds the body of 30 x 20 and has to be limited while the
    // outline is built, or the arcs would reach outside.
    m->m_nPointerSide = 5;
    auto path = m->Outline();
    Gdiplus::RectF b;
    path->GetBounds(&b);
    ExpectNear(b, RectF(100, 100, 30, 20), 0.01f);
}

TEST(DrawRoundMark, TheRecordAddsTheCornerIn36Bytes) {
    CCanvas layer;
    auto m = Dragged<CDrawRoundMark>(layer, {100, 100}, {200, 160});
    m->MoveHandleTo(14, PointF(180, 150), 1);
    std::vector<uint8_t> tail;
    for (float f : {70.0f, 130.0f, 100.0f, 140.0f, 100.0f, 120.0f}) PutF32(tail, f);
    PutI32(tail, 1);
    // The corner's width and height follow the 28 bytes of the plain callout, so the shared part
    // keeps its layout.
    PutF32(tail, 40);
    PutF32(tail, 20);
    EXPECT_EQ(Tail(*m, 36), tail);
    const std::vector<uint8_t> bytes = Stored(*m);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(19, &layer);
    CArchive in(bytes);
    back->Serialize(in);
    EXPECT_EQ(Stored(*back), bytes);
    EXPECT_EQ(back->GetHandleCursor(13, 1), CursorSlot::Table(6));
    EXPECT_EQ(back->GetHandleCursor(12, 1), CursorSlot::Table(12));
    EXPECT_EQ(back->GetVertexCount(0), -1);
}

TEST(DrawMark, ABodyWithoutExtentKeepsItsBasePointsAndStaysFinite) {
    CCanvas layer;
    // Released where it was pressed: the first layout gives a body of no width or height.
    auto m = Dragged<CDrawMark>(layer, {100, 100}, {100, 100});
    // With no side length there is no room between a base point and a corner, so both base drags
    // must be refused.
    const PointF b1 = m->m_ptBase1, b2 = m->m_ptBase2;
    m->MoveHandleTo(12, PointF(90, 150), 1);
    m->MoveHandleTo(13, PointF(90, 50), 1);
    ExpectNear(m->m_ptBase1, b1);
    ExpectNear(m->m_ptBase2, b2);
    m->MoveHandleTo(11, PointF(40, 40), 1);
    // Covers the box, the tip and the base handles: stretching over an extent of 0 must not
    // produce infinities or NaN in any of the 13.
    for (int n = 1; n <= 13; ++n) EXPECT_TRUE(Finite(m->GetHandle(n, 1))) << n;
    EXPECT_TRUE(Finite(m->GetShadowBounds()));
}
