/*
 * Exercises three arrow shapes by dragging them out on a canvas and comparing the resulting
 * outline points, property values and stored bytes with hand-worked numbers. A shape gets its
 * frame from SetBoundRect, is stretched through handle 1 and is then usually committed by
 * RecalcPath, which can give a different outline from the one shown during the drag. The record
 * tests compare the bytes after the common record field by field, then load them into a shape made
 * by the factory. A loaded shape has to be rebuilt with RecalcPath before its path is used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "LineShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/lines/DrawArcArrow.h"
#include "editor/shapes/lines/DrawArrow.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

// An arrow dragged out by the rectangle tool from (x, y) to (x + w, y + h) and committed.
template <class T> std::unique_ptr<T> DragOut(CCanvas& layer, float x, float y, float w, float h, bool commit = true) {
    // The shape is given a pointer to the layer, so tests declare the layer first and it outlives
    // the shape.
    auto a = std::make_unique<T>(&layer);
    a->SetBoundRect(RectF(x, y, 5, 5));
    a->MoveHandleTo(1, PointF(x + w, y + h), 2);
    // Passing commit as false leaves the shape as it stands in the middle of a drag.
    if (commit) a->RecalcPath();
    return a;
}

void ExpectOutline(const Gdiplus::GraphicsPath* path, const std::vector<PointF>& expected, float eps = 2e-3f) {
    // A failed ASSERT only leaves this helper, not the calling test; here it prevents a null path
    // from being read.
    ASSERT_NE(path, nullptr);
    const std::vector<PointF>& pts = path->Points();
    // The sizes must match before the loop, which indexes both lists with one counter.
    ASSERT_EQ(pts.size(), expected.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(pts[i], expected[i], eps);
    }
    // 0x80 is the GDI+ close-subpath flag, carried by the last point of a closed figure.
    EXPECT_TRUE(path->Types().back() & 0x80) << "the outline is closed";
}

float MaxX(const Gdiplus::GraphicsPath* p) {
    // The start value lies far below any coordinate used here, so an empty path yields -1e9.
    float m = -1e9f;
    for (const PointF& q : p->Points()) m = std::max(m, q.X);
    return m;
}

}  // namespace

TEST(DrawArrow, OneHeadOf300By120) {
    CCanvas layer;
    auto a = DragOut<CDrawArrow>(layer, 100, 200, 300, 120);
    // The tip sits at half height, y 260. The head is 60 long, equal to half the height, so its
    // base is at x 160. The shaft handle at y 240 is 20 above the axis, and its mirror image gives
    // the lower edge at 280.
    ExpectOutline(a->GetPath(), {{100, 260}, {160, 320}, {160, 280}, {400, 280}, {400, 240}, {160, 240}, {160, 200}});
    EXPECT_EQ(a->m_bPlaced, 1);
    // The handle starts a third of the way into the frame: 100 + 300 / 3 and 200 + 120 / 3.
    ExpectNear(a->m_ptShaftHandle, PointF(200, 240));
}

TEST(DrawArrow, ALongHeadIsCutAt0Point45OfTheWidthAndAt0Point4WhileDragged) {
    CCanvas layer;
    auto a = std::make_unique<CDrawArrow>(&layer);
    // At 5 degrees a half height of 60 would need a head of about 686, far more than the width of
    // 300, so the limit decides.
    a->m_fArrowAngle = 5;
    a->SetBoundRect(RectF(100, 200, 5, 5));
    a->MoveHandleTo(1, PointF(400, 320), 2);
    // During the drag the limit is 0.4 * 300 = 120, which puts the base at x 220. The commit below
    // raises it to 0.45 * 300 = 135 and the base moves to 235.
    EXPECT_NEAR(a->GetPath()->Points()[1].X, 220, 1e-3);
    a->RecalcPath();
    EXPECT_NEAR(a->GetPath()->Points()[1].X, 235, 1e-3);
    a->SetPropertyValue("单向", 0);
    // Two heads leave a shaft of 0.1 of the width between them.
    const std::vector<PointF>& p = a->GetPath()->Points();
    ASSERT_EQ(p.size(), 10u);
    // With both heads cut to 135, the shaft runs from x 235 to 265.
    EXPECT_NEAR(p[3].X - p[2].X, 30, 1e-3);
}

TEST(DrawArrow, TheAnglePropertyIsReducedToAQuarterTurn) {
    CCanvas layer;
    struct Case {
        float set;
        float angle;
    };
    // The sign is dropped and whole quarter turns are taken off: 135 leaves 45, -30 becomes 30 and
    // 200 leaves 20. Values that leave 0, such as 90 and 180, would give a head without an
    // opening, so the earlier angle of 20 stays.
    for (const Case c : {Case{135, 45}, Case{-30, 30}, Case{180, 20}, Case{90, 20}, Case{0, 20}, Case{200, 20}}) {
        SCOPED_TRACE(c.set);
        auto a = DragOut<CDrawArrow>(layer, 0, 0, 100, 50);
        a->m_fArrowAngle = 20;
        // The call returns 1 even when the value is not taken over; only reading the angle back
        // tells the difference.
        EXPECT_EQ(a->SetPropertyValue("箭头角度", c.set), 1);
        EXPECT_FLOAT_EQ(a->m_fArrowAngle, c.angle);
        PropertyValue v;
        ASSERT_EQ(a->GetPropertyValue("箭头角度", v), 1);
        EXPECT_FLOAT_EQ(std::get<float>(v), c.angle);
    }
    auto a = DragOut<CDrawArrow>(layer, 0, 0, 100, 50);
    PropertyValue v;
    a->SetPropertyValue("单向", 0);
    ASSERT_EQ(a->GetPropertyValue("单向", v), 1);
    EXPECT_EQ(std::get<int>(v), 0);
}

TEST(DrawArrow, TheShaftHandleMovesOnlyWithinTheUpperHalf) {
    CCanvas layer;
    // The frame spans y 200 to 320 with its axis at 260. The top edge, the axis itself and a point
    // below it are each refused, with a return of 0 and an unchanged outline.
    for (float y : {200.0f, 260.0f, 290.0f}) {
        SCOPED_TRACE(y);
        auto a = DragOut<CDrawArrow>(layer, 100, 200, 300, 120);
        // This has to be a copy, since a reference would follow the path and compare it with
        // itself.
        const std::vector<PointF> before = a->GetPath()->Points();
        EXPECT_EQ(a->MoveHandleTo(3, PointF(250, y), 2), 0);
        EXPECT_EQ(a->GetPath()->Points(), before);
    }
    auto a = DragOut<CDrawArrow>(layer, 100, 200, 300, 120);
    EXPECT_EQ(a->MoveHandleTo(3, PointF(250, 210), 2), 1);
    // The handle at 210 is 50 above the axis, so the mirrored lower edge is at 260 + 50 = 310.
    EXPECT_NEAR(a->GetPath()->Points()[2].Y, 310, 1e-3);  // the shaft is now 100 thick
}

TEST(DrawArrow, EveryDragStartsWithoutTurning) {
    CCanvas layer;
    auto a = DragOut<CDrawArrow>(layer, 100, 200, 300, 120);
    // A first drag turns the arrow after its first step.
    std::unique_ptr<CDrawObj> first(a->Clone(&layer, 1));
    first->MoveHandleTo(1, PointF(400, 260), 2);
    first->MoveHandleTo(1, PointF(380, 300), 2);
    EXPECT_NE(first->m_dAngle, 0.0);
    // A later drag works on a fresh copy: its first step only stretches, whatever the previous drag
    // point was.
    auto* turned = static_cast<CDrawArrow*>(first.get());
    std::unique_ptr<CDrawObj> second(turned->Clone(&layer, 1));
    const double angle = second->m_dAngle;
    // The target is far from the previous drag point, so a copy that went on from the old drag
    // would turn here.
    second->MoveHandleTo(1, PointF(100, 500), 2);
    EXPECT_EQ(second->m_dAngle, angle);
}

TEST(DrawArrow, StoredValuesOutsideTheirRangeStillGiveAnOutlineInsideTheBounds) {
    CCanvas layer;
    struct Case {
        float angle;
        RectF reference;
        PointF shaft;
    };
    // Each case spoils one stored value: an angle of 0, whose tangent is 0, an angle beyond 90,
    // whose tangent is negative, a reference frame without height, and a shaft handle far outside
    // the frame.
    for (const Case c : {Case{0, {100, 200, 300, 120}, {200, 240}}, Case{95, {100, 200, 300, 120}, {200, 240}},
                         Case{45, {100, 200, 300, 0}, {200, 240}}, Case{45, {100, 200, 300, 120}, {200, 1e7f}}}) {
        auto a = DragOut<CDrawArrow>(layer, 100, 200, 300, 120);
        a->m_fArrowAngle = c.angle;
        // The fields are written directly, as a load would do, which bypasses the checks of the
        // property and the handle; RecalcPath has to cope with them alone.
        a->m_rcReference = c.reference;
        a->m_ptShaftHandle = c.shaft;
        a->RecalcPath();
        for (const PointF& p : a->GetPath()->Points()) {
            ASSERT_TRUE(Finite(p));
            EXPECT_GE(p.X, 100 - 1e-3);
            EXPECT_LE(p.X, 400 + 1e-3);
            EXPECT_GE(p.Y, 200 - 1e-3);
            EXPECT_LE(p.Y, 320 + 1e-3);
        }
    }
}

TEST(DrawArrow, TheRecordOfElevenFieldsFollowsTheCommonRecord) {
    CCanvas layer;
    auto a = DragOut<CDrawArrow>(layer, 100, 200, 300, 120);
    a->m_bOneWay = 0;
    a->m_fArrowAngle = 30;
    a->m_bRotateDrag = 1;
    a->m_ptLastDrag = PointF(7, 8);
    std::vector<uint8_t> tail;
    // The order is the one-way flag, the angle, the two end points on the axis, the rotate flag,
    // the last drag point and the shaft handle. Eleven values of four bytes make 44; a change of
    // order or width breaks stored drawings.
    PutI32(tail, 0);
    PutF32(tail, 30);
    for (float v : {100.0f, 260.0f, 400.0f, 260.0f}) PutF32(tail, v);
    PutI32(tail, 1);
    for (float v : {7.0f, 8.0f, 200.0f, 240.0f}) PutF32(tail, v);
    ASSERT_EQ(tail.size(), 44u);
    EXPECT_EQ(Tail(*a, 44), tail);

    const std::vector<uint8_t> bytes = Stored(*a);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(33, &layer);
    CArchive in(bytes);
    back->Serialize(in);
    // The rebuild must not alter a stored field, or the bytes compared next would differ.
    back->RecalcPath();
    EXPECT_EQ(Stored(*back), bytes);
    EXPECT_EQ(static_cast<CDrawArrow*>(back.get())->GetPath()->Points().size(), 10u);  // both heads
}

// --- four-way arrow -----------------------------------------------------------------------------------------

TEST(Draw4WayArrow, TheThreeLayoutsOf300By200) {
    CCanvas layer;
    const float t = 1.0f / 3;
    auto a = DragOut<CDraw4WayArrow>(layer, 100, 200, 300, 200);
    // Again a third of the frame each way: 100 + 100 and 200 + 66.667.
    ExpectNear(a->m_ptShaftHandle, PointF(200, 266.667f));
    const std::vector<PointF>& four = a->GetPath()->Points();
    ASSERT_EQ(four.size(), 24u);
    // The side heads are a third of the height across, so half is 33.333, and at 45 degrees they
    // are as long. The lower head is a third of the width across and 50 long. Each shaft is a
    // third as thick as its head: 22.222 for the horizontal one, 33.333 for the vertical one.
    const std::vector<PointF> start = {{100, 300}, {133.333f, 333.333f}, {133.333f, 311.111f}, {233.333f, 311.111f},
                                       {233.333f, 350}, {200, 350}, {250, 400}};
    for (size_t i = 0; i < start.size(); ++i) ExpectNear(four[i], start[i]);
    EXPECT_NEAR(four[21].Y, 288.889, 1e-3);  // the horizontal shaft's upper edge
    EXPECT_NEAR(four[16].X, 266.667, 1e-3);  // the vertical shaft's right edge

    // Changing the layout lays the outline out again, so the points of the previous layout must be
    // read before this call.
    a->SetPropertyValue("方向", 3);
    const std::vector<PointF>& three = a->GetPath()->Points();
    ASSERT_EQ(three.size(), 17u);
    // In the T the horizontal bar moves down from y 300 to 350, while the third tip stays at the
    // top centre.
    ExpectNear(three[0], PointF(100, 350));
    ExpectNear(three[5], PointF(400, 350));
    ExpectNear(three[11], PointF(250, 200));
    EXPECT_NEAR(three[1].X, 133.333, 1e-3);
    EXPECT_NEAR(three[3].X, 366.667, 1e-3);
    EXPECT_NEAR(three[10].Y, 250, 1e-3);

    a->SetPropertyValue("方向", 2);
    // The two-headed layout is an L: the left head centres on y 366.667 and touches the bottom
    // edge, the top head centres on x 350 and touches the right edge. The shafts meet at the outer
    // corner (366.667, 377.778) and the inner corner (333.333, 355.556).
    ExpectOutline(a->GetPath(), {{100, 366.667f}, {133.333f, 400}, {133.333f, 377.778f}, {366.667f, 377.778f},
                                 {366.667f, 250}, {400, 250}, {350, 200}, {300, 250}, {333.333f, 250},
                                 {333.333f, 355.556f}, {133.333f, 355.556f}, {133.333f, 333.333f}});
    (void)t;
}

TEST(Draw4WayArrow, HeadBasesAreHeldInsideTheOtherBand) {
    CCanvas layer;
    auto a = DragOut<CDraw4WayArrow>(layer, 100, 200, 300, 200);
    a->SetPropertyValue("箭头角度_横向", 10);
    const std::vector<PointF>& h = a->GetPath()->Points();
    // At 10 degrees the head would be about 189 long. The vertical heads span x 200 to 300, and
    // the bases stop 15 short of that band, at 185 and 315.
    EXPECT_NEAR(h[1].X, 185, 1e-3);
    EXPECT_NEAR(h[10].X, 315, 1e-3);
    a->SetPropertyValue("箭头角度_横向", 45);
    a->SetPropertyValue("箭头角度_纵向", 30);
    const std::vector<PointF>& v = a->GetPath()->Points();
    // The horizontal heads span y 266.667 to 333.333, and here the bases stop 10 away from them.
    EXPECT_NEAR(v[5].Y, 343.333, 1e-3);
    EXPECT_NEAR(v[17].Y, 256.667, 1e-3);
    // In the T the same angle gives a shorter top head.
    a->SetPropertyValue("方向", 3);
    // The length here is 50 * tan 30 = 28.868, whereas 50 / tan 30 would be 86.6. At 45 degrees
    // both forms agree, so only another angle shows the difference.
    EXPECT_NEAR(a->GetPath()->Points()[10].Y, 228.868, 1e-3);
}

TEST(Draw4WayArrow, TheLayoutTakesOnly2To4AndTinyDragsLayNothingOut) {
    CCanvas layer;
    auto a = DragOut<CDraw4WayArrow>(layer, 100, 200, 300, 200);
    a->SetPropertyValue("方向", 2);
    // The return value is 1 although 5 is not taken over; the layout stays at 2.
    EXPECT_EQ(a->SetPropertyValue("方向", 5), 1);
    EXPECT_EQ(a->m_nHeadCount, 2);
    PropertyValue v;
    ASSERT_EQ(a->GetPropertyValue("方向", v), 1);
    EXPECT_EQ(std::get<int>(v), 2);

    CDraw4WayArrow tiny(&layer);
    tiny.SetBoundRect(RectF(10, 10, 5, 5));
    // The drag leaves a width of only 0.5, so the call returns 0 and no path is made, even with a
    // height of 40.
    EXPECT_EQ(tiny.MoveHandleTo(1, PointF(10.5f, 50), 2), 0);
    EXPECT_EQ(tiny.GetPath(), nullptr);
}

TEST(Draw4WayArrow, TheRecordIs52BytesAndAHeadCountOutside2To4FailsTheLoad) {
    CCanvas layer;
    auto a = DragOut<CDraw4WayArrow>(layer, 100, 200, 300, 200);
    // The field is set without a rebuild, so the tips stored below are still those of the four-way
    // layout.
    a->m_nHeadCount = 3;
    std::vector<uint8_t> tail;
    PutI32(tail, 3);
    PutF32(tail, 45);
    PutF32(tail, 45);
    // The left, right, top and bottom tips come first, then the shaft handle. With the count and
    // the two angles that makes 13 values of four bytes, 52 in all.
    for (float v : {100.0f, 300.0f, 400.0f, 300.0f, 250.0f, 200.0f, 250.0f, 400.0f, 200.0f}) PutF32(tail, v);
    PutF32(tail, 200 + 200.0f / 3);
    EXPECT_EQ(Tail(*a, 52), tail);

    for (int32_t heads : {3, 7, 1}) {
        SCOPED_TRACE(heads);
        std::vector<uint8_t> bytes = Stored(*a);
        // The head count is the first field of the 52-byte tail, so only it is overwritten. The
        // count of 3 is the control case that must still load.
        std::memcpy(&bytes[bytes.size() - 52], &heads, 4);
        std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(35, &layer);
        CArchive in(bytes);
        if (heads == 3) {
            back->Serialize(in);
            EXPECT_EQ(static_cast<CDraw4WayArrow*>(back.get())->m_nHeadCount, 3);
        } else {
            EXPECT_THROW(back->Serialize(in), CArchiveException);
        }
    }
}

// --- curved block arrow --------------------------------------------------------------------------------------

TEST(DrawArcArrow, ThePointsOf100By70) {
    CCanvas layer;
    CDrawArcArrow a(&layer);
    a.SetBoundRect(RectF(0, 0, 1, 1));
    a.MoveHandleTo(1, PointF(100, 70), 0);
    const std::vector<PointF>& head = a.GetHeadPath()->Points();
    // Searches the whole list, so the check does not depend on how many curve points lie between
    // the named ones.
    const auto has = [](const std::vector<PointF>& pts, PointF q) {
        for (const PointF& p : pts)
            if (std::fabs(p.X - q.X) < 1e-3 && std::fabs(p.Y - q.Y) < 1e-3) return true;
        return false;
    };
    EXPECT_TRUE(has(head, PointF(80, 0)));       // the tip
    // The head base lies at 0.35 of the height, 0.35 * 70 = 24.5, and the tip at x 80 is midway
    // between its ends at 60 and 100.
    EXPECT_TRUE(has(head, PointF(60, 24.5f)));   // the head base
    EXPECT_TRUE(has(head, PointF(100, 24.5f)));
    EXPECT_TRUE(has(head, PointF(35, 70)));      // the turn's outer bottom
    EXPECT_TRUE(has(head, PointF(45, 68)));      // and its inner bottom
    ExpectNear(head.back(), PointF(100, 24.5f));
    EXPECT_TRUE(a.GetHeadPath()->Types().back() & 0x80);
    ASSERT_NE(a.GetTailFillPath(), nullptr);
    EXPECT_TRUE(has(a.GetTailFillPath()->Points(), PointF(35, 70)));
}

TEST(DrawArcArrow, TheRecordIsTheCommonRecordAndALoadedArrowDrawsAfterItsRebuild) {
    CCanvas layer;
    CDrawArcArrow a(&layer);
    a.SetBoundRect(RectF(0, 0, 1, 1));
    a.MoveHandleTo(1, PointF(100, 70), 0);
    CArchive common;
    // The qualified call runs the base class version only, giving the bytes that the arrow's own
    // record must equal.
    a.CDrawObj::Serialize(common);
    EXPECT_EQ(Stored(a), common.GetBuffer());

    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(34, &layer);
    CArchive in(common.GetBuffer());
    back->Serialize(in);
    // Loading restores the fields but builds no path; that is left to RecalcPath.
    EXPECT_EQ(back->GetTransformedPath(), nullptr);
    back->RecalcPath();
    EXPECT_NE(back->GetTransformedPath(), nullptr);
    EXPECT_NEAR(MaxX(static_cast<CDrawArcArrow*>(back.get())->GetHeadPath()), 100, 1e-3);
}
