/*
 * Checks a bracket figure whose shape is its bounds plus one extra draggable point, the tip. A
 * shared helper builds the bracket through the same handle call a drag uses. The tests then follow
 * the tip through handles, connection points, path, resizing, storage and cloning, and probe the
 * nearest-outline search separately.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LineShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/lines/DrawBracket.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

// Starts from a 1 by 1 rectangle at the top-left and pulls handle 1 to the opposite corner, so the
// tip comes from the drag itself. The path is rebuilt before the figure is marked as placed.
std::unique_ptr<CDrawBracket> Dragged(CCanvas& layer, RectF r) {
    auto b = std::make_unique<CDrawBracket>(&layer);
    b->SetBoundRect(RectF(r.X, r.Y, 1, 1));
    b->MoveHandleTo(1, PointF(r.X + r.Width, r.Y + r.Height), 1);
    b->RecalcPath();
    b->m_bPlaced = 1;
    return b;
}

}  // namespace

TEST(DrawBracket, TheDragLaysTheTipOutRightOfTheBoundsAtHalfHeight) {
    CCanvas layer;
    auto b = Dragged(layer, RectF(10, 10, 100, 200));
    // The right edge is 10 + 100 = 110 and the tip lies 5 beyond it; half height is 10 + 200 / 2 =
    // 110.
    ExpectNear(b->m_ptTip, PointF(115, 110));
    ExpectNear(b->GetHandle(11, 1), PointF(115, 110));
    ExpectNear(b->GetVertex(9, 0), PointF(115, 110));
    EXPECT_EQ(b->GetHandleCount(1), 11);
    ExpectNear(b->GetVertex(10, 0), PointF(0, 0));
    // The curves meet at the tip.
    ExpectNear(b->GetPath()->Points()[3], PointF(115, 110));
    // The world bounds leave the tip out; the shadow bounds hold it.
    EXPECT_LE(b->GetWorldBounds().GetRight(), 110.001f);
    EXPECT_GE(b->GetShadowBounds().GetRight(), 115.0f);
}

TEST(DrawBracket, TheTipMovesOnlyWithinItsBand) {
    CCanvas layer;
    struct Case {
        PointF to;
        bool moves;
    };
    for (const Case c : {Case{{60, 110}, true}, Case{{150, 100}, true}, Case{{5, 110}, false}, Case{{60, 30}, false},
                         Case{{60, 190}, false}, Case{{170, 110}, false}}) {
        SCOPED_TRACE(testing::Message() << c.to.X << "," << c.to.Y);
        // A new bracket per case keeps an accepted move from shifting the next case's start. The
        // answer is 0 whether or not the tip moves, so only its position tells.
        auto b = Dragged(layer, RectF(10, 10, 100, 200));
        EXPECT_EQ(b->MoveHandleTo(11, c.to, 1), 0);
        ExpectNear(b->m_ptTip, c.moves ? c.to : PointF(115, 110));
    }
    // A resize carries the tip along.
    auto b = Dragged(layer, RectF(10, 10, 100, 200));
    b->MoveHandleTo(5, PointF(210, 210), 1);
    // The width doubles from 100 to 200, so the tip's offset from the left edge grows from 105 to
    // 210, giving 10 + 210 = 220.
    ExpectNear(b->TipInBounds(), PointF(220, 110));
}

TEST(DrawBracket, TheNearestPointPrefersTheSideCrossingAndAnswers0FarAway) {
    CCanvas layer;
    auto b = Dragged(layer, RectF(0, 0, 100, 100));
    // Towards the centre the ray crosses the left side.
    PointF p(-20, 50);
    EXPECT_EQ(b->GetNearestOutlinePoint(p), 1);
    ExpectNear(p, PointF(0, 50));
    // Near a corner, the corner wins over a crossing less than one unit nearer.
    PointF q(-0.5f, -0.3f);
    EXPECT_EQ(b->GetNearestOutlinePoint(q), 1);
    ExpectNear(q, PointF(0, 0));
    // Nothing within 1000 units: no point, the answer 0.
    PointF far(5000, 5000);
    EXPECT_EQ(b->GetNearestOutlinePoint(far), 0);
    ExpectNear(far, PointF(5000, 5000));
}

TEST(DrawBracket, TheRecordIsTheTipAndACloneDrawsAtOnce) {
    CCanvas layer;
    auto b = Dragged(layer, RectF(10, 10, 100, 200));
    std::vector<uint8_t> tail;
    PutF32(tail, 115);
    PutF32(tail, 110);
    // The last 8 bytes are the tip as two floats, x before y.
    EXPECT_EQ(Tail(*b, 8), tail);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(21, &layer);
    const std::vector<uint8_t> bytes = Stored(*b);
    CArchive in(bytes);
    back->Serialize(in);
    EXPECT_EQ(Stored(*back), bytes);
    std::unique_ptr<CDrawObj> copy(b->Clone(&layer, 0));
    EXPECT_NE(static_cast<CDrawBracket*>(copy.get())->GetPath(), nullptr);
}
