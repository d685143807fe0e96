// The measuring figures: units and labels, handle cursors, the dimension line's layout and handle
// drags, the distance-and-angle measure's rotation drag, and their records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../lines/LineShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/text/DrawDimension.h"
#include "editor/shapes/text/DrawDistAxis.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;
using S = CursorSlot::System;

namespace {

// Figure units per centimetre: 96 per inch divided by 2.54.
constexpr float kCm = 37.795277f;

// The tool's protocol: press at a, drag to b, place the line by m.
std::unique_ptr<CDrawDimension> Laid(CCanvas& layer, PointF a, PointF b, PointF m) {
    // Both points start at the press position, then the end point follows the drag, and the last
    // step moves the line out to the pointer. The layout does not mark the figure as placed, so
    // that is done by hand.
    auto d = std::make_unique<CDrawDimension>(&layer);
    d->SetPoints(a.X, a.Y, a.X, a.Y);
    d->SetEndPoint(b.X, b.Y);
    d->CalcLayout(m.X, m.Y);
    d->m_bPlaced = 1;
    return d;
}

// Creates the ruler as a drag would: a 1 by 1 rectangle is stretched until 'to' is its far corner,
// so (100, 100) to (300, 140) gives 200 by 40. RecalcPath ends the drag, which also drops the
// drag's anchor.
std::unique_ptr<CDrawDistAxis> Ruler(CCanvas& layer, PointF from, PointF to) {
    auto r = std::make_unique<CDrawDistAxis>(&layer);
    r->SetBoundRect(RectF(from.X, from.Y, 1, 1));
    r->MoveHandleToWithKeys(1, to, 1, 0);
    r->RecalcPath();
    r->m_bPlaced = 1;
    return r;
}

RectF Grown(RectF r, float by) {
    // Inflate changes its object in place, here the by-value copy, and adds 'by' on both sides:
    // the width grows by twice that amount.
    r.Inflate(by, by);
    return r;
}

}  // namespace

TEST(MeasureUnits, LabelsFollowTheUnit) {
    struct Case {
        double length;
        int unit;
        float scale;
        const char* label;
    };
    // The label is length divided by scale, with two decimals: 1000 / 96 = 10.42. Unit 0 is
    // rounded to whole pixels, 467.4 giving 467, while an unknown unit such as 7 is labelled as
    // pixels but keeps the decimals.
    const Case cases[] = {
        {1000, 2, 37.8f, "26.46厘米"}, {1000, 0, 1.0f, "1000像素"},   {1000, 1, 96.0f, "10.42英寸"},
        {1000, 2, kCm, "26.46厘米"},   {467.4, 0, 1.0f, "467像素"},   {100, 2, kCm, "2.65厘米"},
        {1000, 7, 1.0f, "1000.00像素"},
    };
    for (const Case& c : cases) EXPECT_EQ(DimensionLabel(c.length, c.unit, c.scale), c.label);
    // The last argument keeps the decimals for pixels as well.
    EXPECT_EQ(DimensionLabel(467.4, 0, 1.0f, true), "467.40像素");
    // The distance is shown without its sign: -200 gives 200 / 37.795 = 5.29.
    EXPECT_EQ(DistAxisLabel(0, -200, 2, kCm), "旋转0.0°\n距离 5.29 厘米");
    EXPECT_EQ(DistAxisLabel(30, 200, 0, 1), "旋转30.0°\n距离 200 像素");
    EXPECT_EQ(NextMeasureUnit(0), 1);
    EXPECT_EQ(NextMeasureUnit(1), 2);
    EXPECT_EQ(NextMeasureUnit(2), 0);
    // A new measure goes through SetUnit: centimetres at the unit's own scale.
    CCanvas layer;
    CDrawDimension d(&layer);
    EXPECT_EQ(d.m_nUnit, 2);
    EXPECT_FLOAT_EQ(d.m_fScale, kCm);
    // Black with an alpha of 200 out of 255.
    EXPECT_EQ(d.m_line->GetLineColor().GetValue(), 0xC8000000u);
    EXPECT_EQ(d.m_line->GetLineStartArrowStyle(), 2);
    EXPECT_EQ(d.m_line->GetLineEndArrowStyle(), 2);
    CDrawDistAxis r(&layer);
    EXPECT_EQ(r.m_line->GetLineColor().GetValue(), 0xC8000000u);
    EXPECT_EQ(r.GetName(), "Dist Axis");
    EXPECT_EQ(d.GetName(), "Dist Dimension");
}

TEST(MeasureUnits, TheWheelCycleShowsEachUnitOfAThousandUnitLine) {
    CCanvas layer;
    auto d = Laid(layer, {0, 0}, {1000, 0}, {500, 40});
    EXPECT_EQ(d->Label(), "26.46厘米");
    const char* expected[] = {"1000像素", "10.42英寸", "26.46厘米"};
    for (const char* label : expected) {
        // SetUnit brings in the new unit's own scale along with the unit. The figure starts in
        // unit 2, so the first step wraps round to 0.
        d->SetUnit(NextMeasureUnit(d->m_nUnit));
        EXPECT_EQ(d->Label(), label);
    }
}

TEST(MeasureUnits, CursorSectorsTurnWithTheFigure) {
    struct Case {
        int handle, mode;
        double angle;
        CursorSlot cursor;
    };
    // Sectors are 45 degrees wide, centred on multiples of 45, and include their lower edge: 22.5
    // is already diagonal and 337.5 already horizontal again, while 247.6 falls in the sector
    // around 270. Mode 3 gives the table cursor for the handles tried here.
    const Case cases[] = {
        {2, 1, 0, CursorSlot::Sys(S::SizeWE)},     {2, 1, 22.5, CursorSlot::Sys(S::SizeNWSE)},
        {2, 1, 90, CursorSlot::Sys(S::SizeNS)},    {2, 1, 247.6, CursorSlot::Sys(S::SizeNS)},
        {2, 1, 337.5, CursorSlot::Sys(S::SizeWE)}, {3, 1, 0, CursorSlot::Sys(S::SizeNWSE)},
        {3, 3, 0, CursorSlot::Table(11)},          {4, 1, 45, CursorSlot::Sys(S::SizeWE)},
        {1, 1, 90, CursorSlot::Sys(S::SizeWE)},    {5, 1, 90, CursorSlot::Sys(S::SizeWE)},
        {1, 3, 90, CursorSlot::Table(11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.handle << " at " << c.angle);
        EXPECT_EQ(MeasureHandleCursor(c.handle, c.mode, c.angle), c.cursor);
    }
    CCanvas layer;
    auto r = Ruler(layer, {100, 100}, {300, 140});
    // The figure feeds in its own rotation, so the handle that sizes sideways at 0 degrees sizes
    // up and down at 90.
    r->SetRotation(90);
    EXPECT_EQ(r->GetHandleCursor(2, 1), CursorSlot::Sys(S::SizeNS));
}

TEST(MeasureUnits, TheTrackerDrawsEndHandlesYellowAndNothingInMode5) {
    CCanvas layer;
    // The line lies at y = 50, which puts handle 1 at its start (10, 50) and handle 2 at its
    // middle (60, 50).
    auto d = Laid(layer, {10, 10}, {110, 10}, {60, 50});
    Picture none(140, 80);
    // Probed at the centre of handle 1, where mode 1 paints yellow below.
    none.PaintDC([&](CDC* dc) { d->DrawTracker(dc, 5); });
    EXPECT_EQ(none.At(10, 50), kWhite);
    Picture pic(140, 80);
    pic.PaintDC([&](CDC* dc) { d->DrawTracker(dc, 1); });
    EXPECT_TRUE(Near(pic.At(10, 50), 0xFFFFFF80, 4));  // handle 1
    EXPECT_TRUE(Near(pic.At(60, 50), 0xFF00FF00, 4));  // handle 2
    // A handle reaches 3 units either way, so handle 2 covers x from 57 up to but not including
    // 63.
    EXPECT_EQ(d->HitTest(PointF(62.9f, 52.9f), 1), 2);
    EXPECT_EQ(d->HitTest(PointF(63.0f, 50), 1), 0);  // right edges are outside
}

TEST(DrawDimension, TheLayoutFollowsThePointerSide) {
    struct Case {
        const char* name;
        PointF m;
        float lineY, tipY;
    };
    // The line runs parallel to the measured segment through the pointer, and the extension lines
    // overshoot it by 12 on the side away from the points: 50 + 12 = 62, -30 - 12 = -42. A pointer
    // exactly on the segment counts as the positive side, 10 + 12 = 22.
    for (const Case c : {Case{"below", {60, 50}, 50, 62}, Case{"above", {60, -30}, -30, -42}, Case{"on", {60, 10}, 10, 22}}) {
        SCOPED_TRACE(c.name);
        CCanvas layer;
        auto d = std::make_unique<CDrawDimension>(&layer);
        d->SetPoints(10, 10, 10, 10);
        d->SetEndPoint(110, 10);
        // While the second point is dragged the line lies on the segment.
        ExpectNear(d->m_ptLineEnd, PointF(110, 10));
        ExpectNear(d->m_ptExtTip2, PointF(110, 10));
        d->CalcLayout(c.m.X, c.m.Y);
        ExpectNear(d->m_ptLineStart, PointF(10, c.lineY));
        ExpectNear(d->m_ptLineEnd, PointF(110, c.lineY));
        ExpectNear(d->m_ptExtBase1, PointF(10, 10));
        ExpectNear(d->m_ptExtBase2, PointF(110, 10));
        ExpectNear(d->m_ptExtTip1, PointF(10, c.tipY));
        ExpectNear(d->m_ptExtTip2, PointF(110, c.tipY));
        EXPECT_EQ(d->Label(), "2.65厘米");
        // CalcLayout runs on each pointer move during creation, so it must not mark the figure as
        // placed.
        EXPECT_EQ(d->m_bPlaced, 0);
        // The reference rectangle has to keep step with the bounds after a layout.
        ExpectNear(d->m_rcReference, d->m_rcBound);
    }
}

TEST(DrawDimension, CoincidentPointsTakeADirectionAndStayFinite) {
    CCanvas layer;
    // Segment and pointer all coincide, so there is no direction to derive. Dividing by the zero
    // length would spread NaN through the points and the bounds.
    auto d = Laid(layer, {10, 10}, {10, 10}, {10, 10});
    for (PointF p : {d->m_ptLineStart, d->m_ptLineEnd, d->m_ptExtTip1, d->m_ptExtTip2}) EXPECT_TRUE(Finite(p));
    EXPECT_TRUE(Finite(d->m_rcBound));
    EXPECT_EQ(d->Label(), "0.00厘米");
    // Dragging has to cope with the same zero-length line: first shifting it, then pulling the
    // first measured point away from the second.
    d->MoveHandleTo(2, PointF(10, 40), 1);
    d->MoveHandleTo(4, PointF(0, 0), 1);
    for (PointF p : {d->m_ptLineStart, d->m_ptLineEnd, d->m_ptExtBase1, d->m_ptExtTip1}) EXPECT_TRUE(Finite(p));
    EXPECT_TRUE(Finite(d->m_rcBound));
}

TEST(DrawDimension, TheBoundsMakeRoomForTheLabel) {
    CCanvas layer;
    auto wide = Laid(layer, {10, 10}, {110, 10}, {60, 50});
    // The lines alone span (10, 10) to (110, 62). When the label plus 20 fits the line's length,
    // the bounds grow by the label's height; otherwise they grow by its width plus 10.
    const Gdiplus::SizeF fits = wide->MeasureLabel("2.65厘米");
    // The label's size depends on the installed font, so both branches are confirmed before their
    // results are compared.
    ASSERT_LT(fits.Width + 20, 100);
    ExpectNear(wide->m_rcBound, Grown(RectF(10, 10, 100, 52), fits.Height));
    // A line of 20 units leaves no room for its label of 20 / 37.795 = 0.53.
    auto narrow = Laid(layer, {10, 10}, {30, 10}, {20, 50});
    const Gdiplus::SizeF over = narrow->MeasureLabel("0.53厘米");
    ASSERT_GE(over.Width + 20, 20);
    ExpectNear(narrow->m_rcBound, Grown(RectF(10, 10, 20, 52), over.Width + 10));
}

TEST(DrawDimension, HandleDragsKeepTheExtensionLinesPerpendicular) {
    struct Case {
        const char* name;
        int handle;
        PointF to;
        PointF start, end, base1, base2, tip1, tip2;
    };
    // Moving a measured point keeps the line at y = 50 and slides its end to the point's foot:
    // (30, 20) gives (30, 50). In "across the points" the overshoot keeps its direction, so the
    // tips lie at 0 + 12 = 12, whereas a fresh layout would flip them. An unknown handle changes
    // nothing and still returns 1.
    const Case cases[] = {
        {"start along", 1, {0, 50}, {0, 50}, {110, 50}, {0, 10}, {110, 10}, {0, 62}, {110, 62}},
        {"parallel shift", 2, {60, 30}, {10, 30}, {110, 30}, {10, 10}, {110, 10}, {10, 42}, {110, 42}},
        {"across the points", 2, {60, 0}, {10, 0}, {110, 0}, {10, 10}, {110, 10}, {10, 12}, {110, 12}},
        {"first point", 4, {30, 20}, {30, 50}, {110, 50}, {30, 20}, {110, 10}, {30, 62}, {110, 62}},
        {"second point", 5, {90, 15}, {10, 50}, {90, 50}, {10, 10}, {90, 15}, {10, 62}, {90, 62}},
        {"no handle", 9, {0, 0}, {10, 50}, {110, 50}, {10, 10}, {110, 10}, {10, 62}, {110, 62}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCanvas layer;
        auto d = Laid(layer, {10, 10}, {110, 10}, {60, 50});
        EXPECT_EQ(d->MoveHandleTo(c.handle, c.to, 1), 1);
        ExpectNear(d->m_ptLineStart, c.start);
        ExpectNear(d->m_ptLineEnd, c.end);
        ExpectNear(d->m_ptExtBase1, c.base1);
        ExpectNear(d->m_ptExtBase2, c.base2);
        ExpectNear(d->m_ptExtTip1, c.tip1);
        ExpectNear(d->m_ptExtTip2, c.tip2);
        // A drag must refresh the reference rectangle too, not just the bounds.
        ExpectNear(d->m_rcBound, d->m_rcReference);
    }
    // Handle 3 turns the line; the extension lines keep their lengths at right angles to it.
    CCanvas layer;
    auto d = Laid(layer, {10, 10}, {110, 10}, {60, 50});
    // The start stays at (10, 50), so the line now runs 100 across and 20 down.
    d->MoveHandleTo(3, PointF(110, 70), 1);
    const PointF s = d->m_ptLineStart, e = d->m_ptLineEnd, b = d->m_ptExtBase2;
    // A dot product of zero means a right angle between the extension line and the dimension line.
    // The tolerance allows for float rounding on products of this size.
    EXPECT_NEAR((b.X - e.X) * (e.X - s.X) + (b.Y - e.Y) * (e.Y - s.Y), 0, 1e-2);
    // 40 is the distance from the measured point at y = 10 to the line at y = 50 before the drag.
    EXPECT_NEAR(std::hypot(b.X - e.X, b.Y - e.Y), 40, 1e-3);
    EXPECT_EQ(d->Label(), DimensionLabel(std::hypot(100.0, 20.0), 2, kCm));
}

TEST(DrawDimension, ThePickDistanceMakesTheLinesHitNotTheLabel) {
    CCanvas layer;
    auto d = Laid(layer, {10, 10}, {110, 10}, {60, 50});
    d->m_line.Edit().SetLineWidth(1);
    // At line width 1 the line at y = 50 is hit from 1.5 away but not from 2.5. The extension line
    // at x = 10 behaves the same way.
    EXPECT_EQ(d->HitTest(PointF(80, 51.5f), 0), 1);
    EXPECT_EQ(d->HitTest(PointF(80, 52.5f), 0), 0);
    EXPECT_EQ(d->HitTest(PointF(11.5f, 30), 0), 1);
    // Five units above the line and clear of the handles, so neither lines nor label claim it.
    EXPECT_EQ(d->HitTest(PointF(45, 45), 0), 0);
}

TEST(DrawDimension, TheLinesAreDrawn) {
    CCanvas layer;
    auto d = Laid(layer, {10, 10}, {110, 10}, {60, 50});
    d->m_line.Edit().SetLineWidth(1);
    d->m_line.Edit().SetLineStyle(1);
    Picture pic(140, 80);
    pic.Paint([&](Gdiplus::Graphics* g) { d->Draw(g); });
    // Rows 12 to 60 lie wholly on the extension line, which runs from 10 to 62; asking for 40
    // leaves some slack.
    EXPECT_GT(pic.InkInColumn(10, 12, 60), 40);   // the first extension line
    EXPECT_GT(pic.InkInColumn(25, 45, 55), 0);    // the dimension line
    EXPECT_EQ(pic.InkInColumn(25, 0, 40), 0);     // nothing between the measured points and the line
}

TEST(DrawDimension, TheRecordIs60BytesAndABadScaleFallsBack) {
    CCanvas layer;
    auto d = Laid(layer, {10, 10}, {110, 10}, {60, 50});
    std::vector<uint8_t> tail;
    // Unit and scale come first, then line start and end, the two bases, the two tips, and finally
    // the overshoot of 12: 4 + 4 + 13 * 4 = 60 bytes.
    PutI32(tail, 2);
    PutF32(tail, kCm);
    for (float f : {10.0f, 50.0f, 110.0f, 50.0f, 10.0f, 10.0f, 110.0f, 10.0f, 10.0f, 62.0f, 110.0f, 62.0f, 12.0f})
        PutF32(tail, f);
    ASSERT_EQ(tail.size(), 60u);
    EXPECT_EQ(Tail(*d, 60), tail);
    const std::vector<uint8_t> bytes = Stored(*d);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(43, &layer);
    CArchive in(bytes);
    back->Serialize(in);
    EXPECT_EQ(Stored(*back), bytes);
    // The measured points are not part of the record, so after loading they hold (0, 0) although
    // the bases are restored.
    ExpectNear(static_cast<CDrawDimension*>(back.get())->m_ptMeasure1, PointF(0, 0));
    std::unique_ptr<CDrawObj> copy(d->Clone(&layer, 1));
    EXPECT_EQ(Stored(*copy), bytes);
    struct ScaleCase {
        int unit;
        float stored, loaded;
    };
    // Zero, negative and NaN scales are replaced by the scale of the stored unit, since lengths
    // are divided by it. A positive value is kept even if it differs slightly from the default,
    // such as 37.8.
    for (const ScaleCase c : {ScaleCase{2, 0.0f, kCm}, ScaleCase{1, -3.0f, 96.0f}, ScaleCase{0, std::nanf(""), 1.0f},
                              ScaleCase{2, 37.8f, 37.8f}}) {
        std::vector<uint8_t> edited = bytes;
        // The figure's own part is the last 60 bytes, with the unit at its start and the scale 4
        // bytes further on.
        const size_t at = edited.size() - 60;
        const int32_t unit = c.unit;
        std::memcpy(&edited[at], &unit, 4);
        std::memcpy(&edited[at + 4], &c.stored, 4);
        CArchive edit(edited);
        CDrawDimension loaded(&layer);
        loaded.Serialize(edit);
        EXPECT_FLOAT_EQ(loaded.m_fScale, c.loaded);
    }
}

TEST(DrawDistAxis, CreationLaysTheAxisOutAndLabelsIt) {
    CCanvas layer;
    auto r = Ruler(layer, {100, 100}, {300, 140});
    ExpectNear(r->m_rcBound, RectF(100, 100, 200, 40));
    // Handles 1 and 2 sit halfway up the left and right edges, 3 and 4 on the bottom corners. The
    // axis is the bottom edge, at y = 140.
    const PointF handles[] = {{100, 120}, {300, 120}, {300, 140}, {100, 140}};
    for (int i = 0; i < 4; ++i) ExpectNear(r->GetHandle(i + 1, 1), handles[i]);
    ExpectNear(r->m_ptAxisStart, PointF(100, 140));
    ExpectNear(r->m_ptAxisEnd, PointF(300, 140));
    EXPECT_EQ(r->GetText(), "旋转0.0°\n距离 5.29 厘米");
    // Changing the unit rewrites the text at once, without another drag or RecalcPath.
    r->SetUnit(0);
    EXPECT_EQ(r->GetText(), "旋转0.0°\n距离 200 像素");
    // Painting leaves the text record alone.
    r->m_text.Edit().SetTextString("x");
    Picture pic(320, 200);
    pic.Paint([&](Gdiplus::Graphics* g) { r->Draw(g); });
    EXPECT_EQ(r->GetText(), "x");
    EXPECT_GT(pic.InkInColumn(100, 100, 140), 30);  // the left edge
}

TEST(DrawDistAxis, AnEndDragTurnsAboutTheOtherEndWithoutAJump) {
    CCanvas layer;
    auto r = Ruler(layer, {100, 100}, {300, 140});
    // The first event records the anchor only.
    r->MoveHandleTo(3, PointF(300, 140), 1);
    EXPECT_NEAR(r->GetPointAngle(), 0, 1e-3);
    // Handle 4 at (100, 140) is the pivot. The pointer is now 200 across and 200 down from it,
    // which is 45 degrees and a length of 282.84, or 7.48 centimetres.
    r->MoveHandleTo(3, PointF(300, 340), 1);
    EXPECT_NEAR(r->GetPointAngle(), 45, 1e-3);
    ExpectNear(r->GetHandle(3, 1), PointF(300, 340), 1e-2f);
    ExpectNear(r->GetHandle(4, 1), PointF(100, 140), 1e-2f);
    EXPECT_EQ(r->GetText(), "旋转45.0°\n距离 7.48 厘米");
    // The drag ends; the ruler moves; the next drag starts from where the pointer is.
    r->RecalcPath();
    r->MoveBy(50, 0);
    const PointF grip = r->GetHandle(3, 1);
    // If the anchor of the earlier drag had survived RecalcPath, this first event would be
    // measured from a place the ruler has left, and the angle would jump.
    r->MoveHandleTo(3, grip, 1);
    EXPECT_NEAR(r->GetPointAngle(), 45, 1e-3);
    // A clone starts afresh too.
    std::unique_ptr<CDrawObj> copy(r->Clone(&layer, 1));
    // The pointer is far from the handle, yet the angle holds: the copy has no anchor, so its
    // first event just records one.
    copy->MoveHandleTo(3, PointF(0, 0), 1);
    EXPECT_NEAR(copy->GetPointAngle(), 45, 1e-3);
}

TEST(DrawDistAxis, TheRecordIs24Bytes) {
    CCanvas layer;
    auto r = Ruler(layer, {100, 100}, {300, 140});
    std::vector<uint8_t> tail;
    // Unit, scale and the two axis ends make 4 + 4 + 4 * 4 = 24 bytes.
    PutI32(tail, 2);
    PutF32(tail, kCm);
    for (float f : {100.0f, 140.0f, 300.0f, 140.0f}) PutF32(tail, f);
    EXPECT_EQ(Tail(*r, 24), tail);
    const std::vector<uint8_t> bytes = Stored(*r);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(42, &layer);
    CArchive in(bytes);
    back->Serialize(in);
    // Saving the loaded ruler must give identical bytes, which covers the shared part of the
    // record as well as these 24.
    EXPECT_EQ(Stored(*back), bytes);
    EXPECT_EQ(back->HasFill(), 0);
    EXPECT_EQ(back->IsLinkable(), 0);
}
