/*
 * Checks two figures, a spline through clicked vertices and an elliptical arc that is either a pie
 * or an open line. The helpers Curve and Arc set the fields and finish with RecalcPath; a test
 * that changes the tension or the outline flag afterwards calls it again before reading the path
 * or painting. Angles are in degrees and grow clockwise on screen, because y points down. Record
 * tests compare the last bytes of the stored figure and then load them into a new object from the
 * factory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "LineShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/lines/DrawArc.h"
#include "editor/shapes/lines/DrawCurve.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

// Closing comes after the last vertex and before RecalcPath, so the path built here already
// includes the closing piece.
std::unique_ptr<CDrawCurve> Curve(CCanvas& layer, std::initializer_list<PointF> points, bool close = false) {
    auto c = std::make_unique<CDrawCurve>(&layer);
    for (const PointF& p : points) c->AddPoint(p);
    if (close) c->CloseFigure();
    c->RecalcPath();
    return c;
}

constexpr double kDeg = 3.14159265358979323846 / 180.0;

}  // namespace

TEST(DrawCurve, KindNameAndFactory) {
    CCanvas layer;
    CDrawCurve c(&layer);
    EXPECT_EQ(c.m_nObjectKind, 11);
    EXPECT_EQ(c.GetName(), "Shape_Curve");
    EXPECT_STREQ(c.GetRuntimeClass(), "CDrawCurve");
    EXPECT_NE(dynamic_cast<CDrawCurve*>(ObjectKindFactory::Create(11, &layer).get()), nullptr);
}

TEST(DrawCurve, TensionRuleOnWholeUnitVertices) {
    CCanvas layer;
    // Vertices enter the spline truncated toward zero.
    auto c = Curve(layer, {{10.9f, 20.9f}, {-3.7f, 5.2f}, {40, 40}});
    const std::vector<PointF>& pts = c->GetPath()->Points();
    // A spline through n vertices has 3(n - 1) + 1 points, here 3 x 2 + 1 = 7. Vertices sit at
    // indices 0, 3 and 6, with two controls between neighbours.
    ASSERT_EQ(pts.size(), 7u);  // start and two Beziers
    ExpectNear(pts[0], PointF(10, 20));
    ExpectNear(pts[3], PointF(-3, 5));
    ExpectNear(pts[6], PointF(40, 40));
    // Controls around the middle point: P1 -/+ (t x 0.3) x (P2 - P0), t = 0.6.
    const float k = 0.6f * 0.3f;
    // With k = 0.18 the controls are (-3 - 5.4, 5 - 3.6) = (-8.4, 1.4) and (2.4, 8.6). They use
    // the truncated vertices; the raw coordinates would give other values.
    ExpectNear(pts[2], PointF(-3 - k * (40 - 10), 5 - k * (40 - 20)));
    ExpectNear(pts[4], PointF(-3 + k * (40 - 10), 5 + k * (40 - 20)));
    // The end points use their single neighbour.
    ExpectNear(pts[1], PointF(10 + k * (-3 - 10), 20 + k * (5 - 20)));

    // Tension 0: every control lies on its point, so the pieces are straight.
    c->m_fTension = 0;
    c->RecalcPath();
    // The points are fetched again after RecalcPath, since a reference into the earlier path need
    // not survive the rebuild.
    const std::vector<PointF>& flat = c->GetPath()->Points();
    ExpectNear(flat[1], flat[0]);
    ExpectNear(flat[2], flat[3]);
    ExpectNear(flat[4], flat[3]);
    ExpectNear(flat[5], flat[6]);
}

TEST(DrawCurve, OpenCurveIsOnlyStrokedUnlessOutlinedOrClosed) {
    CCanvas layer;
    struct Case {
        bool close, outline, filled;
    };
    // Either flag alone is enough for a fill; with neither, the same four vertices give a bare
    // stroke.
    for (const Case& k : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << k.close << k.outline);
        auto c = Curve(layer, {{10, 10}, {90, 10}, {90, 90}, {10, 90}}, k.close);
        // Tension 0 turns the spline into straight sides, so (60, 40) is surely inside and (50,
        // 10) surely on the top side. A curved path would make these probes depend on the bulge.
        c->m_fTension = 0;
        c->m_bOutline = k.outline;
        c->RecalcPath();
        Paint(*c, kRed, kBlue, 1);
        Picture pic(100, 100);
        pic.Paint([&](Gdiplus::Graphics* g) { c->Draw(g); });
        EXPECT_EQ(Near(pic.At(60, 40), kRed), k.filled);  // inside the square
        EXPECT_NE(pic.At(50, 10), kWhite);  // on the top stroke
    }
}

TEST(DrawCurve, HandlesAreTheVertices) {
    CCanvas layer;
    auto open = Curve(layer, {{0, 0}, {40, 0}, {40, 30}, {0, 30}});
    EXPECT_EQ(open->GetHandleCount(2), 4);
    ExpectNear(open->GetHandle(4, 2), PointF(0, 30));
    auto closed = Curve(layer, {{0, 0}, {40, 0}, {40, 30}, {0, 30}}, true);
    // The closing piece adds no handle, because it runs between vertices that already have one.
    EXPECT_EQ(closed->GetHandleCount(2), 4);
    EXPECT_EQ(closed->GetVertexCount(1), 4);
    // Dragging vertex 2 moves it; the spline passes through it.
    open->MoveHandleTo(2, PointF(50, 0), 2);
    // Handle numbers start at 1, so vertex 2 is path point 3 x (2 - 1) = 3. The path is read
    // without a RecalcPath call here, so the drag itself has to refresh it.
    ExpectNear(open->GetHandle(2, 2), PointF(50, 0));
    ExpectNear(open->GetPath()->Points()[3], PointF(50, 0));
    EXPECT_EQ(open->m_contour->GetCount(), 3);
}

TEST(DrawCurve, RecordIsContourAndOutlineFlag) {
    CCanvas layer;
    auto c = Curve(layer, {{0, 0}, {40, 0}, {40, 30}}, true);
    c->m_bOutline = 1;
    // The outline flag follows the contour as a 32-bit integer. The closed state has no field of
    // its own after that; it comes back through the contour.
    std::vector<uint8_t> tail = ContourBytes(c->m_contour);
    PutI32(tail, 1);
    EXPECT_EQ(Tail(*c, tail.size()), tail);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(11, &layer);
    CArchive in(Stored(*c));
    back->Serialize(in);
    back->RecalcPath();
    EXPECT_EQ(Stored(*back), Stored(*c));
    EXPECT_EQ(dynamic_cast<CDrawCurve&>(*back).m_contour->closed, 1);
}

TEST(DrawCurve, NearestPointFindsNothingFarAway) {
    CCanvas layer;
    auto c = Curve(layer, {{0, 0}, {40, 0}});
    PointF far(500, 500);
    // The argument is both input and output: on 0 it keeps its value, on 1 it is replaced by the
    // point found.
    EXPECT_EQ(c->GetNearestOutlinePoint(far), 0);
    ExpectNear(far, PointF(500, 500));
    // A flattened point at most the line width plus half the pick distance above and left of it.
    c->m_line.Edit().SetLineWidth(2);
    PointF near(40.5f, 0.5f);
    EXPECT_EQ(c->GetNearestOutlinePoint(near), 1);
    ExpectNear(near, PointF(40, 0));
}

// --- the arc -------------------------------------------------------------------------------------------

namespace {

// The angles are written straight to the fields, without the reduction that SetPropertyValue
// applies, so callers pass them already in range.
std::unique_ptr<CDrawArc> Arc(CCanvas& layer, RectF rc, float start, float sweep) {
    auto a = std::make_unique<CDrawArc>(&layer);
    a->SetBoundRect(rc);
    a->m_bPlaced = 1;
    a->m_fStartAngle = start;
    a->m_fSweepAngle = sweep;
    a->RecalcPath();
    return a;
}

// The point at 'deg' degrees, 'r' from the centre (50, 50).
PointF At(double deg, double r = 30) { return PointF(float(50 + r * std::cos(deg * kDeg)), float(50 + r * std::sin(deg * kDeg))); }

}  // namespace

TEST(DrawArc, ConstructedAsPieWithFactory) {
    CCanvas layer;
    CDrawArc a(&layer);
    EXPECT_EQ(a.m_nObjectKind, 20);
    EXPECT_EQ(a.GetName(), "Shape_Arc");
    EXPECT_EQ(a.m_bOutline, 1);
    EXPECT_NE(dynamic_cast<CDrawArc*>(ObjectKindFactory::Create(20, &layer).get()), nullptr);
}

TEST(DrawArc, AngleDrags) {
    CCanvas layer;
    auto a = Arc(layer, RectF(0, 0, 100, 100), 0, 0);
    // The first click of the second phase aims the start and gives a sweep of 5.
    a->SetAngleFromPoint(1, At(90));
    EXPECT_FLOAT_EQ(a->m_fStartAngle, 90);
    EXPECT_FLOAT_EQ(a->m_fSweepAngle, 5);
    struct Case {
        double pointer;
        float sweep;
    };
    // The sweep is the pointer angle minus the start of 90, taken into one turn: 60 - 90 = -30
    // becomes 330, and 0 - 90 becomes 270. A difference of 0 counts as a full 360, not as an empty
    // arc.
    for (const Case& c : {Case{90, 360}, Case{60, 330}, Case{180, 90}, Case{0, 270}, Case{270, 180}}) {
        SCOPED_TRACE(c.pointer);
        a->SetAngleFromPoint(2, At(c.pointer));
        EXPECT_NEAR(a->m_fSweepAngle, c.sweep, 1e-3);
    }
    // A click on the centre changes nothing.
    a->SetAngleFromPoint(1, PointF(50, 50));
    EXPECT_FLOAT_EQ(a->m_fStartAngle, 90);
    // The handle drag in node editing is the same drag once the arc is placed.
    a->MoveHandleTo(1, At(225), 2);
    // At 225 degrees the angle is computed from rounded coordinates, hence a tolerance instead of
    // an exact match.
    EXPECT_NEAR(a->m_fStartAngle, 225, 1e-3);
}

TEST(DrawArc, PropertiesReduceIntoOneTurn) {
    CCanvas layer;
    CDrawArc a(&layer);
    struct Case {
        PropertyValue in;
        float out;
    };
    // A negative value loses its sign, so -30 gives 30 and not 330. Whole turns give 360 while 0
    // stays 0. The text "400" must stay last, because the refusal check below expects its result
    // of 40 to be still in place.
    const Case cases[] = {{-30, 30}, {725, 5}, {720, 360}, {360, 360}, {0, 0}, {12.5f, 12.5f}, {std::string("400"), 40}};
    for (const char* name : {"起始角", "夹角"}) {
        for (const Case& c : cases) {
            EXPECT_EQ(a.SetPropertyValue(name, c.in), 1);
            PropertyValue v;
            ASSERT_EQ(a.GetPropertyValue(name, v), 1);
            EXPECT_FLOAT_EQ(std::get<float>(v), c.out);
        }
        // Not a number: refused, the angle keeps its value.
        EXPECT_EQ(a.SetPropertyValue(name, std::string("abc")), 0);
        PropertyValue v;
        a.GetPropertyValue(name, v);
        EXPECT_FLOAT_EQ(std::get<float>(v), 40);
    }
    // Far-out values still end within one turn.
    EXPECT_TRUE(a.SetPropertyValue("夹角", 1e30f));
    // At 1e30 a float is far too coarse for a subtraction of 360 to change it, so reducing by
    // repeated subtraction would not end. Only the range is checked, as the exact remainder
    // carries no meaning.
    EXPECT_GT(a.m_fSweepAngle, 0);
    EXPECT_LE(a.m_fSweepAngle, 360);
}

TEST(DrawArc, AngleHandlesOnTheBorder) {
    CCanvas layer;
    auto a = Arc(layer, RectF(0, 0, 100, 100), 350, 20);
    // The end handle at start + sweep across 360: 10 degrees, on the right side.
    ExpectNear(a->GetHandle(2, 2), PointF(100, float(50 + std::tan(10 * kDeg) * 50)));
    // The handles lie where the ray from the centre meets the bounding rectangle, not on the
    // ellipse. Ten degrees rise by tan(10) x 50, about 8.8, so the two handles are at y 58.8 and
    // 41.2.
    ExpectNear(a->GetHandle(1, 2), PointF(100, float(50 - std::tan(10 * kDeg) * 50)));
    a->m_fStartAngle = 90;
    // The handle follows the start field without a RecalcPath call. At 90 and 270 degrees the
    // tangent has no usable value, so these directions need the exact middle of the lower and
    // upper sides.
    ExpectNear(a->GetHandle(1, 2), PointF(50, 100));
    a->m_fStartAngle = 180;
    ExpectNear(a->GetHandle(1, 2), PointF(0, 50));
    a->m_fStartAngle = 270;
    ExpectNear(a->GetHandle(1, 2), PointF(50, 0));
    EXPECT_EQ(a->GetHandleCount(2), 2);
    EXPECT_EQ(a->GetHandleCount(1), 10);
    // Number 3 is past the count of 2 in this mode and yields (0, 0).
    ExpectNear(a->GetHandle(3, 2), PointF(0, 0));
}

TEST(DrawArc, PieAndOpenArcPaintingAndHits) {
    CCanvas layer;
    for (int outline : {1, 0}) {
        SCOPED_TRACE(outline);
        auto a = Arc(layer, RectF(10, 10, 80, 80), 0, 90);
        a->m_bOutline = outline;
        // The path differs between pie and open arc, so it is rebuilt after the flag changes.
        a->RecalcPath();
        Paint(*a, kRed, kBlue, 1);
        Picture pic(100, 100);
        pic.Paint([&](Gdiplus::Graphics* g) { a->Draw(g); });
        // Inside the pie near the centre: filled only for the pie.
        EXPECT_EQ(Near(pic.At(55, 55), kRed), outline == 1);
        EXPECT_EQ(pic.At(30, 30), kWhite);
        EXPECT_EQ(a->HasFill(), outline);
        EXPECT_EQ(a->HitTest(PointF(55, 55), 0), outline);
        // The chord runs from (90, 50) to (50, 90), where x + y = 140. This point has 155 and lies
        // 39 from the centre, inside the radius of 40, so it hits in both forms. (55, 55) has only
        // 110 and belongs to the pie alone.
        EXPECT_EQ(a->HitTest(PointF(80, 75), 0), 1);  // between the arc and its chord
        EXPECT_EQ(a->HitTest(PointF(25, 25), 0), 0);
    }
}

TEST(DrawArc, RecordIsTheTwoAnglesAndAReloadedArcIsAPie) {
    CCanvas layer;
    auto a = Arc(layer, RectF(0, 0, 100, 60), 30.5f, 200);
    a->m_bOutline = 0;
    std::vector<uint8_t> tail;
    PutF32(tail, 30.5f);
    PutF32(tail, 200);
    // The outline flag is not among these last eight bytes. The loaded arc keeps the constructor's
    // 1, and its record still equals that of the open arc it came from.
    EXPECT_EQ(Tail(*a, 8), tail);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(20, &layer);
    CArchive in(Stored(*a));
    back->Serialize(in);
    back->RecalcPath();
    auto& arc = dynamic_cast<CDrawArc&>(*back);
    EXPECT_FLOAT_EQ(arc.m_fStartAngle, 30.5f);
    EXPECT_FLOAT_EQ(arc.m_fSweepAngle, 200);
    EXPECT_EQ(arc.m_bOutline, 1);
    EXPECT_EQ(Stored(arc), Stored(*a));
    // A clone keeps the open form.
    std::unique_ptr<CDrawObj> copy(a->Clone(&layer, 1));
    // Cloning therefore has to carry the flag by another way than the record alone.
    EXPECT_EQ(copy->m_bOutline, 0);
}

TEST(DrawArc, NearestPointBeyondReachLeavesThePoint) {
    CCanvas layer;
    auto a = Arc(layer, RectF(0, 0, 100, 100), 0, 90);
    PointF far(50000, 50000);
    EXPECT_EQ(a->GetNearestOutlinePoint(far), 0);
    ExpectNear(far, PointF(50000, 50000));
    PointF p(101, 50);
    EXPECT_EQ(a->GetNearestOutlinePoint(p), 1);
    // The point starts 1 unit right of the arc's beginning at (100, 50). The wider tolerance
    // leaves room for a result that is only close to the true arc.
    ExpectNear(p, PointF(100, 50), 0.05f);
}
