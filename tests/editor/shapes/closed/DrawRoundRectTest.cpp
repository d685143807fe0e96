/*
 * Checks how a rounded rectangle gets, limits, edits, draws and stores its corner size. The tests
 * lay a figure on a local canvas, change it through its fields or through handle 11, and then read
 * back pixels, handle places or stored bytes. The two corner fields hold full widths and heights
 * of the corner ellipse, not radii, so handle 11 sits half of each in from the bottom-right
 * corner. The fields may hold more than the bounds allow, because the limit is applied when the
 * figure is drawn or outlined.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../ShapeTestUtil.h"
#include "ClosedShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawRoundRect.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

// The canvas must outlive the result, which keeps a pointer to it. A negative width or height in
// rc stands for a drag to the left or upwards.
std::unique_ptr<CDrawRoundRect> Laid(CCanvas& layer, RectF rc) {
    return ClosedShapeTest::Dragged<CDrawRoundRect>(layer, rc);
}

}  // namespace

TEST(DrawRoundRect, NewFiguresStartWithSixteenUnitCorners) {
    CCanvas layer;
    CDrawRoundRect r(&layer);
    EXPECT_EQ(r.m_nObjectKind, 5);
    EXPECT_EQ(r.GetName(), "Shape_RoundRectangle");
    EXPECT_STREQ(r.GetRuntimeClass(), "CDrawRoundRect");
    // A value other than 16 is set first, so the check shows that SetBoundRect itself resets the
    // corner.
    r.m_fCornerWidth = 3;
    r.SetBoundRect(RectF(1, 1, 1, 1));
    EXPECT_EQ(r.m_fCornerWidth, 16.0f);
    EXPECT_EQ(r.m_fCornerHeight, 16.0f);
    // Ten box handles, as on a plain rectangle, and the corner handle as number 11.
    EXPECT_EQ(r.GetHandleCount(0), 11);
    EXPECT_NE(dynamic_cast<CDrawRoundRect*>(ObjectKindFactory::Create(5, &layer).get()), nullptr);
}

TEST(DrawRoundRect, CornersAreClampedToTheBounds) {
    CCanvas layer;
    struct Case {
        float corner;
        Gdiplus::ARGB nearCorner;  // at (1, 1) inside the bounds' corner
        Gdiplus::ARGB diagonal;    // at (10, 8): outside the inscribed ellipse, inside a 16-unit corner
    };
    const Case cases[] = {
        {0, kRed, kRed},          // square corners
        {16, kWhite, kRed},       // the default rounding
        {1000, kWhite, kWhite},   // larger than both sides: the inscribed ellipse
    };
    // With the inscribed ellipse, (10, 8) gives 0.8² + 0.73², about 1.18, so it lies outside. With
    // 16-unit corners the curve ends at x 8, so x 10 is already on the straight part.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corner);
        auto r = Laid(layer, RectF(0, 0, 100, 60));
        r->m_fCornerWidth = r->m_fCornerHeight = c.corner;
        Paint(*r, kRed, kBlue, 0);
        Picture pic(110, 70);
        pic.Paint([&](Gdiplus::Graphics* g) { r->Draw(g); });
        EXPECT_EQ(pic.At(1, 1), c.nearCorner);
        EXPECT_EQ(pic.At(10, 8), c.diagonal);
        EXPECT_EQ(pic.At(50, 30), kRed);
        EXPECT_EQ(r->GetPath(), nullptr);  // no cached path: the passes build their own
    }
    // The inscribed ellipse: the same pixels as an ellipse would give at the side middles.
    auto r = Laid(layer, RectF(0, 0, 100, 60));
    r->m_fCornerWidth = r->m_fCornerHeight = 1000;
    const std::vector<PointF> pts = r->GetOutlinePoints();
    for (const PointF& p : pts) {
        // Scaled by the half axes 50 and 30 about the centre, a point on the ellipse has a squared
        // length of 1. The 0.05 leaves room for the outline being approximated.
        const float dx = (p.X - 50) / 50, dy = (p.Y - 30) / 30;
        EXPECT_NEAR(dx * dx + dy * dy, 1.0f, 0.05f);
    }
}

TEST(DrawRoundRect, HandleElevenSetsTheCornerWithinTheBottomRightQuarter) {
    CCanvas layer;
    struct Case {
        PointF to;
        float width, height;
    };
    // Each size is twice the distance from the handle to the right or bottom side: (90, 50) gives
    // 2 * (100 - 90) = 20 and 2 * (60 - 50) = 20. Holding the point at (99, 59) gives the smallest
    // size, 2.
    const Case cases[] = {
        {{50, 30}, 100, 60},   // the centre: half ellipses across each side
        {{0, 0}, 100, 60},     // beyond the centre: held at it
        {{200, 200}, 2, 2},    // past the bottom-right corner: held one unit inside
        {{90, 50}, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.X << ", " << c.to.Y);
        auto r = Laid(layer, RectF(0, 0, 100, 60));
        EXPECT_EQ(r->MoveHandleTo(11, c.to, 1), 1);
        EXPECT_FLOAT_EQ(r->m_fCornerWidth, c.width);
        EXPECT_FLOAT_EQ(r->m_fCornerHeight, c.height);
        ExpectNear(r->GetHandle(11, 1), PointF(100 - c.width / 2, 60 - c.height / 2));
    }
    // Negative sizes are normalised first; the stored corner survives a resize unclamped.
    auto r = Laid(layer, RectF(100, 60, -100, -60));
    EXPECT_EQ(r->MoveHandleTo(11, PointF(90, 50), 1), 1);
    EXPECT_FLOAT_EQ(r->m_fCornerWidth, 20);
    r->MoveHandleTo(5, PointF(10, 10), 1);
    EXPECT_FLOAT_EQ(r->m_fCornerWidth, 20);
    EXPECT_EQ(r->GetHandleCursor(11, 1), CursorSlot::Table(7));
    EXPECT_EQ(r->GetHandleCursor(9, 1), CursorSlot::Table(12));
    // Handle 11 is hit and drawn light yellow.
    auto s = Laid(layer, RectF(0, 0, 100, 60));
    // The default corner of 16 puts handle 11 at (100 - 8, 60 - 8), which is (92, 52).
    EXPECT_EQ(s->HitTest(PointF(92, 52), 1), 11);
    Picture pic(110, 70);
    pic.PaintDC([&](CDC* dc) { s->DrawTracker(dc, 1); });
    EXPECT_EQ(pic.At(92, 52), 0xFFFFFF80u);
    EXPECT_EQ(pic.At(50, 60), 0xFF00FF00u);
}

TEST(DrawRoundRect, NearestOutlinePointOnASideAndAtACorner) {
    CCanvas layer;
    auto r = Laid(layer, RectF(0, 0, 100, 60));
    r->m_line.Edit().SetLineWidth(1);
    // GetNearestOutlinePoint takes the point by reference and moves it onto the outline on a hit:
    // 2 units off the side is near enough, 20 is not.
    PointF side(102, 30);
    EXPECT_EQ(r->GetNearestOutlinePoint(side), 1);
    ExpectNear(side, PointF(100, 30));
    EXPECT_EQ(r->HitTestOutline(PointF(50, 61), 0), 1);
    EXPECT_EQ(r->HitTestOutline(PointF(50, 30), 0), 0);
    PointF far(120, 30);
    EXPECT_EQ(r->GetNearestOutlinePoint(far), 0);
}

TEST(DrawRoundRect, RecordIsTheCommonRecordAndTheTwoCornerFloats) {
    CCanvas layer;
    auto r = Laid(layer, RectF(5, 5, 50, 40));
    r->m_fCornerWidth = 12.5f;
    // The height differs from the width, so swapping the two floats in the record would show.
    r->m_fCornerHeight = 0;
    std::vector<uint8_t> expected;
    {
        CArchive ar;
        // The qualified call skips the override and writes just the common part, to which the
        // expected corner bytes are added.
        r->CDrawObj::Serialize(ar);
        expected = ar.GetBuffer();
    }
    for (uint8_t b : {0x00, 0x00, 0x48, 0x41}) expected.push_back(b);  // 12.5f
    for (int i = 0; i < 4; ++i) expected.push_back(0);                 // 0.0f
    const std::vector<uint8_t> bytes = Stored(*r);
    EXPECT_EQ(bytes, expected);
    std::unique_ptr<CDrawObj> loaded = ObjectKindFactory::Create(5, &layer);
    CArchive in(bytes);
    loaded->Serialize(in);
    EXPECT_TRUE(in.IsEnd());
    auto* back = dynamic_cast<CDrawRoundRect*>(loaded.get());
    EXPECT_EQ(back->m_fCornerWidth, 12.5f);
    EXPECT_EQ(back->m_fCornerHeight, 0.0f);
    // Copying the guid is needed here: the guid is part of the record, so a copy with its own
    // would differ in bytes.
    std::unique_ptr<CDrawObj> copy(r->Clone(&layer, 1));
    EXPECT_EQ(Stored(*copy), bytes);
}
