/*
 * Checks the shapes drawn as a band around a centre line: the tube, the parallel lines and the
 * line arc, together with the curve's node marks and arcs on degenerate frames. Points go in
 * through AddPoint or CreateLine, the centre line and its left and right rails are derived from
 * them, and drawing, hit tests and bounds are then compared with the expected offsets. The default
 * radius is 6, so many expected numbers are a centre coordinate plus or minus 6. Record tests
 * store a shape, load it into one made by the factory and rebuild it before comparing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "LineShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/lines/DrawArc.h"
#include "editor/shapes/lines/DrawCurve.h"
#include "editor/shapes/lines/DrawDPloy.h"
#include "editor/shapes/lines/DrawLineArc.h"
#include "editor/shapes/lines/DrawTubal.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

template <class T> std::unique_ptr<T> Chain(CCanvas& layer, std::initializer_list<PointF> points, bool close = false) {
    auto p = std::make_unique<T>(&layer);
    for (const PointF& pt : points) p->AddPoint(pt);
    // Closing has to come before the rebuild, so that the path and rails are worked out for the
    // closed figure.
    if (close) p->CloseFigure();
    p->RecalcPath();
    return p;
}

void ExpectLine(const std::vector<PointF>& got, std::initializer_list<PointF> want) {
    // The sizes are checked first because the loop below indexes got by the length of want.
    ASSERT_EQ(got.size(), want.size());
    size_t i = 0;
    for (const PointF& w : want) ExpectNear(got[i++], w);
}

// Degrees to radians, for the standard trigonometric functions.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

}  // namespace

TEST(BandShapes, KindsNamesAndFactory) {
    CCanvas layer;
    struct Case {
        int kind;
        const char* name;
        const char* cls;
    };
    for (const Case& c : {Case{17, "Shape_Tubal", "CDrawTubal"}, Case{28, "平行线", "CDrawDPloy"},
                          Case{25, "Shape_LineArc", "CDrawLineArc"}}) {
        std::unique_ptr<CDrawObj> o = ObjectKindFactory::Create(c.kind, &layer);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->m_nObjectKind, c.kind);
        EXPECT_EQ(o->GetName(), c.name);
        EXPECT_STREQ(o->GetRuntimeClass(), c.cls);
        PropertyValue v;
        ASSERT_EQ(o->GetPropertyValue("半径", v), 1);
        // A shape fresh from the factory already has its radius of 6, before any point is added.
        EXPECT_FLOAT_EQ(std::get<float>(v), 6);
    }
}

// --- tube ----------------------------------------------------------------------------------------------

TEST(DrawTubal, StraightTubeRailsBodyAndHits) {
    CCanvas layer;
    auto t = Chain<CDrawTubal>(layer, {{10, 10}, {110, 10}});
    ASSERT_GE(t->m_rails.left.size(), 2u);
    // With the line running to the right and y growing downwards, the left rail is the upper one:
    // 10 - 6 = 4, and the right one is 10 + 6 = 16.
    for (const PointF& p : t->m_rails.left) EXPECT_NEAR(p.Y, 4, 1e-4);
    for (const PointF& p : t->m_rails.right) EXPECT_NEAR(p.Y, 16, 1e-4);
    // The bounds cover the rails, not just the centre line, hence a height of 12 for a line that
    // has none.
    ExpectNear(t->GetPosition(), RectF(10, 4, 100, 12));
    Paint(*t, kRed, kBlue, 0);
    Picture pic(130, 30);
    pic.Paint([&](Gdiplus::Graphics* g) { t->Draw(g); });
    // The body is 12 wide and runs from x 10 to 110, not beyond.
    EXPECT_TRUE(Near(pic.At(60, 10), kRed));
    EXPECT_TRUE(Near(pic.At(60, 5), kRed));
    EXPECT_TRUE(Near(pic.At(60, 15), kRed));
    EXPECT_EQ(pic.At(60, 2), kWhite);
    EXPECT_EQ(pic.At(60, 18), kWhite);
    EXPECT_EQ(pic.At(112, 10), kWhite);
    // The first point is 2 off the centre line and inside the body; the next one is 3 beyond the
    // lower rail and misses.
    EXPECT_EQ(t->HitTest(PointF(60, 12), 0), 1);
    EXPECT_EQ(t->HitTest(PointF(60, 19), 0), 0);
    // No shadow, whatever the style.
    BlackShadow(*t, 0, 10);
    Picture shade(130, 40);
    shade.Paint([&](Gdiplus::Graphics* g) { t->DrawShadow(g); });
    EXPECT_EQ(shade.At(60, 22), kWhite);
}

TEST(DrawTubal, BendShiftIsRadiusTimesTanOfHalfTheTurn) {
    // A right-angle turn gives 6 * tan 45 = 6 and a turn of 60 degrees gives about 3.46. The shift
    // takes the sign of the turn, so -45 gives about -2.49.
    for (double turn : {30.0, 60.0, 90.0, -45.0, 120.0}) {
        SCOPED_TRACE(turn);
        const PointF u(float(std::cos(turn * kDeg)), float(std::sin(turn * kDeg)));
        EXPECT_NEAR(LineFrames::BendShift(PointF(1, 0), u, 6), 6 * std::tan(turn / 2 * kDeg), 1e-4);
    }
    EXPECT_EQ(LineFrames::BendShift(PointF(0, 0), PointF(1, 0), 6), 0);   // the first piece
    // Half of a full reversal is 90 degrees, where the tangent has no finite value, so the shift
    // is 0 instead.
    EXPECT_EQ(LineFrames::BendShift(PointF(1, 0), PointF(-1, 0), 6), 0);  // a turn back: clamped
}

TEST(DrawTubal, RecordAndRadiusProperty) {
    CCanvas layer;
    auto t = Chain<CDrawTubal>(layer, {{0, 0}, {50, 20}, {90, 0}});
    t->m_bOutline = 1;
    t->m_bClosed = 1;
    // The return value is 0 even though the radius is taken over, so callers cannot read it as a
    // failure.
    EXPECT_EQ(t->SetPropertyValue("半径", 9.5f), 0);
    EXPECT_FLOAT_EQ(t->m_fRadius, 9.5f);
    // A value of the wrong type is ignored and the radius keeps its last number.
    EXPECT_EQ(t->SetPropertyValue("半径", std::string("wide")), 0);
    EXPECT_FLOAT_EQ(t->m_fRadius, 9.5f);
    // The tail holds the contour, the two flags and then the radius. The contour's length depends
    // on its points, so the tail is measured by the expected bytes rather than by a fixed size.
    std::vector<uint8_t> tail = ContourBytes(t->m_contour);
    PutI32(tail, 1);
    PutI32(tail, 1);
    PutF32(tail, 9.5f);
    EXPECT_EQ(Tail(*t, tail.size()), tail);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(17, &layer);
    CArchive in(Stored(*t));
    back->Serialize(in);
    back->RecalcPath();
    EXPECT_EQ(Stored(*back), Stored(*t));
    // The rails are not in the record; the rebuild has to derive them again from the contour and
    // the radius.
    EXPECT_EQ(dynamic_cast<CDrawTubal&>(*back).m_rails.left.size(), t->m_rails.left.size());
}

// The two ends are closed by straight lines only while the outline flag is set, and a stored and
// reloaded tube draws its ends as the tube did before.
TEST(DrawTubal, EndsFollowTheOutlineFlagThroughARecord) {
    CCanvas layer;
    for (int outline : {0, 1}) {
        SCOPED_TRACE(outline);
        auto t = Chain<CDrawTubal>(layer, {{10, 20}, {110, 20}});
        Paint(*t, kRed, kBlue, 3);
        // The flag is set after the rebuild and the original is not rebuilt again, so drawing must
        // look at the flag itself.
        t->m_bOutline = outline;
        std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(17, &layer);
        CArchive in(Stored(*t));
        back->Serialize(in);
        back->RecalcPath();
        // The original and the reloaded tube go through the same checks, which shows that the flag
        // survives the record.
        for (CDrawObj* tube : {static_cast<CDrawObj*>(t.get()), back.get()}) {
            Picture pic(130, 40);
            pic.Paint([&](Gdiplus::Graphics* g) { tube->Draw(g); });
            // Just before the body's start and just after its end, on the centre line.
            EXPECT_EQ(Near(pic.At(9, 20), kBlue), outline == 1);
            EXPECT_EQ(Near(pic.At(110, 20), kBlue), outline == 1);
            EXPECT_TRUE(Near(pic.At(60, 14), kBlue));  // the left rail either way
        }
    }
}

// Node editing marks: every vertex of the curve and of the parallel lines a light-yellow square, of
// the tube a green square; the box handles elsewhere as usual.
TEST(BandShapes, NodeHandleColours) {
    CCanvas layer;
    auto curve = Chain<CDrawCurve>(layer, {{20, 20}, {60, 50}, {100, 20}});
    auto lines = Chain<CDrawDPloy>(layer, {{20, 20}, {60, 50}, {100, 20}});
    auto tube = Chain<CDrawTubal>(layer, {{20, 20}, {60, 50}, {100, 20}});
    struct Case {
        CDrawObj* figure;
        int mode;
        Gdiplus::ARGB second;  // the colour at the second vertex (60, 50)
    };
    const Case cases[] = {
        {curve.get(), 2, 0xFFFFFF80}, {lines.get(), 2, 0xFFFFFF80}, {tube.get(), 2, 0xFF00FF00},
        {tube.get(), 3, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.figure->GetRuntimeClass() << " mode " << c.mode);
        Picture pic(130, 80);
        // The tracker draws on a CDC rather than on a Graphics object, hence the other paint
        // helper.
        pic.PaintDC([&](CDC* dc) { c.figure->DrawTracker(dc, c.mode); });
        EXPECT_EQ(pic.At(60, 50), c.second);
        EXPECT_EQ(pic.At(20, 20), c.second);
        // Squares, not circles: the corner of the mark is filled.
        const int s = int(c.figure->m_fHandleSize) - 1;
        EXPECT_EQ(pic.At(60 + s, 50 + s), c.second);
    }
}

// --- parallel lines ----------------------------------------------------------------------------------------

TEST(DrawDPloy, MitreExamples) {
    CCanvas layer;
    auto straight = Chain<CDrawDPloy>(layer, {{10, 10}, {110, 10}});
    // The right rail lies on the side of larger y for a line running to the right, so it is at 10
    // + 6.
    ExpectLine(straight->m_rails.right, {{10, 16}, {110, 16}});
    ExpectLine(straight->m_rails.left, {{10, 4}, {110, 4}});
    ExpectNear(straight->GetPosition(), RectF(10, 4, 100, 12));

    auto turn = Chain<CDrawDPloy>(layer, {{0, 0}, {100, 0}, {100, 100}});
    // At the corner the two offset lines are extended or cut to where they meet: y 6 and x 94 on
    // the inner side, y -6 and x 106 on the outer side.
    ExpectLine(turn->m_rails.right, {{0, 6}, {94, 6}, {94, 100}});
    ExpectLine(turn->m_rails.left, {{0, -6}, {106, -6}, {106, 100}});

    auto collinear = Chain<CDrawDPloy>(layer, {{0, 0}, {50, 0}, {100, 0}});
    // Parallel offset lines have no single crossing point, so the middle vertex is simply moved
    // sideways by the radius.
    ExpectLine(collinear->m_rails.right, {{0, 6}, {50, 6}, {100, 6}});
    ExpectLine(collinear->m_rails.left, {{0, -6}, {50, -6}, {100, -6}});

    auto ring = Chain<CDrawDPloy>(layer, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    // A closed figure repeats its first rail point at the end, giving five points for four
    // vertices, and that point is mitred like the others.
    ExpectLine(ring->m_rails.right, {{6, 6}, {94, 6}, {94, 94}, {6, 94}, {6, 6}});
    ExpectLine(ring->m_rails.left, {{-6, -6}, {106, -6}, {106, 106}, {-6, 106}, {-6, -6}});

    // Centre points count in whole units; a turn back on itself takes the first segment's end.
    auto back = Chain<CDrawDPloy>(layer, {{10.7f, -3.2f}, {60, -3}, {20, -3}});
    // 10.7 becomes 10 and -3.2 becomes -3, as the fraction is cut towards zero. The first segment
    // has its right rail at -3 + 6 = 3. The second runs the other way, so its right side is at -3
    // - 6 = -9, and the turning vertex keeps (60, 3).
    ExpectLine(back->m_rails.right, {{10, 3}, {60, 3}, {20, -9}});
}

TEST(DrawDPloy, BandRingAndStrokes) {
    CCanvas layer;
    auto ring = Chain<CDrawDPloy>(layer, {{20, 20}, {80, 20}, {80, 80}, {20, 80}}, true);
    Paint(*ring, kRed, kBlue, 0);
    Picture pic(100, 100);
    pic.Paint([&](Gdiplus::Graphics* g) { ring->Draw(g); });
    EXPECT_TRUE(Near(pic.At(50, 20), kRed));  // the band
    // The inner ring runs from 26 to 74, so the centre must stay unfilled; the band is the area
    // between the two rings.
    EXPECT_EQ(pic.At(50, 50), kWhite);        // inside the inner ring
    EXPECT_EQ(pic.At(50, 5), kWhite);

    auto open = Chain<CDrawDPloy>(layer, {{10, 50}, {90, 50}});
    for (int outline : {1, 0}) {
        open->m_bOutline = outline;
        Paint(*open, kRed, kBlue, 1);
        Picture p2(100, 100);
        p2.Paint([&](Gdiplus::Graphics* g) { open->Draw(g); });
        // For an open figure the fill between the lines depends on the outline flag, while the
        // line itself at y 44 is drawn in both passes.
        EXPECT_EQ(Near(p2.At(50, 50), kRed), outline == 1);
        EXPECT_NE(p2.At(50, 44), kWhite);
        // The shadow is the band either way.
        BlackShadow(*open, 0, 20);
        Picture p3(100, 100);
        p3.Paint([&](Gdiplus::Graphics* g) { open->DrawShadow(g); });
        // The band around y 50 shifted down by 20 covers y 64 to 76, so y 70 lies in its middle.
        EXPECT_EQ(p3.At(50, 70), kBlack);
        // The style is reset so that the shadow does not carry over into the next pass.
        open->m_shadow.Edit().SetShadowStyle(0);
    }
}

TEST(DrawDPloy, RecordRadiusAndNearestPoint) {
    CCanvas layer;
    auto d = Chain<CDrawDPloy>(layer, {{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(d->SetPropertyValue("半径", 20), 0);
    EXPECT_FLOAT_EQ(d->m_fRadius2, 20);
    // No RecalcPath is called here, so setting the radius must rebuild the rails itself. The outer
    // rail now reaches x 120 and y -20, and the open ends stay at x 0 and y 100.
    ExpectNear(d->GetPosition(), RectF(0, -20, 120, 120));
    std::vector<uint8_t> tail = ContourBytes(d->m_contour);
    PutI32(tail, 0);
    PutI32(tail, 0);
    // The radius is stored twice; one property call has to change both, or the second would keep
    // the old value.
    PutF32(tail, 20);
    PutF32(tail, 20);
    EXPECT_EQ(Tail(*d, tail.size()), tail);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(28, &layer);
    CArchive in(Stored(*d));
    back->Serialize(in);
    back->RecalcPath();
    EXPECT_EQ(Stored(*back), Stored(*d));
    // The nearest centre point; nothing within reach leaves the point as it was.
    PointF p(98, 3);
    EXPECT_EQ(d->GetNearestOutlinePoint(p), 1);
    ExpectNear(p, PointF(100, 0));
    PointF far(1e6f, 1e6f);
    EXPECT_EQ(d->GetNearestOutlinePoint(far), 0);
    ExpectNear(far, PointF(1e6f, 1e6f));
}

// --- line arc ------------------------------------------------------------------------------------------

TEST(DrawLineArc, StraightBandAndCtrlResizeWorkingCopy) {
    CCanvas layer;
    CDrawLineArc a(&layer);
    a.CreateLine(PointF(10, 10), PointF(110, 10));
    // The rails are ready after CreateLine alone, with no separate rebuild.
    ExpectLine(a.m_rails.right, {{10, 16}, {110, 16}});
    ExpectLine(a.m_rails.left, {{10, 4}, {110, 4}});
    ExpectNear(a.GetPosition(), RectF(10, 4, 100, 12));
    EXPECT_EQ(a.HitTest(PointF(60, 12), 0), 1);
    EXPECT_EQ(a.HitTest(PointF(60, 17), 0), 0);
    // Control-drag of the right-middle handle to x 200.
    a.MoveHandleToWithKeys(4, PointF(200, 10), 1, kKeyControl);
    // With Control held the box grows on both sides about its centre: from 10 to 110 it goes to
    // -70 to 190, 80 further out each way, and the centre stays at x 60.
    EXPECT_NEAR(a.GetPosition().X, -70, 1e-3);
    EXPECT_NEAR(a.GetPosition().GetRight(), 190, 1e-3);
}

TEST(DrawLineArc, BentCentreRecordAndLostOutlineFlag) {
    CCanvas layer;
    CDrawLineArc a(&layer);
    a.CreateLine(PointF(10, 10), PointF(110, 10));
    // Handle 2 in mode 2 bends the line, after which the centre line is a row of many short
    // pieces.
    a.MoveHandleTo(2, PointF(60, 40), 2);
    ASSERT_GT(a.m_rails.centre.size(), 10u);
    for (size_t i = 0; i < a.m_rails.centre.size(); ++i) {
        // The centre line and the left rail are matched by index, so each centre point needs its
        // own rail point at exactly the radius.
        const PointF c = a.m_rails.centre[i], l = a.m_rails.left[i];
        EXPECT_NEAR(std::hypot(l.X - c.X, l.Y - c.Y), 6, 1e-3);
    }
    a.m_bOutline = 1;
    std::vector<uint8_t> tail = ContourBytes(a.m_contour);
    // Only the radius follows the contour here; unlike the tube's record there are no flags.
    PutF32(tail, 6);
    EXPECT_EQ(Tail(a, tail.size()), tail);
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(25, &layer);
    // Set to the opposite of the stored shape's flag, so a load that touched it would be noticed
    // below.
    back->m_bOutline = 0;
    CArchive in(Stored(a));
    back->Serialize(in);
    back->RecalcPath();
    EXPECT_EQ(Stored(*back), Stored(a));
    EXPECT_EQ(back->m_bOutline, 0);  // not in the record
    Paint(a, kRed, kBlue, 0);
    Picture pic(130, 60);
    pic.Paint([&](Gdiplus::Graphics* g) { a.Draw(g); });
    // The fill follows the bent centre through (60, 40), and the straight line's old place at (60,
    // 10) is left empty.
    EXPECT_TRUE(Near(pic.At(60, 40), kRed));
    EXPECT_EQ(pic.At(60, 10), kWhite);
}

// --- degenerate input ------------------------------------------------------------------------------------

namespace {

// Asks a figure for its bounds, handles, outline points and path and checks that they hold no NaN
// or infinity. The drawing has no pixel checks; it only has to run through. The round trip at the
// end needs a kind that the factory can create.
void ExpectFiniteFigure(CDrawObj& o) {
    EXPECT_TRUE(Finite(o.GetPosition()));
    EXPECT_TRUE(Finite(o.GetReferenceRect()));
    // Handles are numbered from 1, and their count depends on the mode.
    for (int mode : {1, 2})
        for (int i = 1; i <= o.GetHandleCount(mode); ++i) EXPECT_TRUE(Finite(o.GetHandle(i, mode)));
    for (const PointF& p : o.GetOutlinePoints()) EXPECT_TRUE(Finite(p));
    if (auto path = o.GetTransformedPath())
        for (const PointF& p : path->Points()) EXPECT_TRUE(Finite(p));
    Paint(o, kRed, kBlue, 1);
    BlackShadow(o, 2, 2);
    Picture pic(60, 60);
    pic.Paint([&](Gdiplus::Graphics* g) {
        o.DrawShadow(g);
        o.Draw(g);
    });
    // The record reads back to the same bytes (a NaN would be refused).
    std::unique_ptr<CDrawObj> back = ObjectKindFactory::Create(o.m_nObjectKind, o.m_pCanvas);
    CArchive in(Stored(o));
    back->Serialize(in);
    back->RecalcPath();
    EXPECT_EQ(Stored(*back), Stored(o));
}

// A template because the shapes keep their rails in a member of the same name, which this helper
// reads directly.
template <class T> void ExpectFiniteRails(const T& t) {
    for (const auto* rail : {&t.m_rails.left, &t.m_rails.right, &t.m_rails.centre})
        for (const PointF& p : *rail) EXPECT_TRUE(Finite(p));
}

}  // namespace

TEST(LineShapes, DegenerateInputStaysFinite) {
    CCanvas layer;
    using Points = std::vector<PointF>;
    // These inputs give segments without length or direction, where dividing by the length would
    // produce NaN. In the fourth, (30.7, 30.9) falls onto (30, 30) once fractions are cut, and in
    // the last one each point becomes (5, 5).
    const std::pair<const char*, Points> inputs[] = {
        {"one point", {{20, 20}}},
        {"double click", {{20, 20}, {20, 20}}},
        {"double click inside", {{10, 10}, {30, 10}, {30, 10}, {30, 40}}},
        {"truncated onto the last", {{10.2f, 10.2f}, {30, 30}, {30.7f, 30.9f}}},
        {"turn back", {{10, 10}, {40, 10}, {10, 10}}},
        {"all on one spot", {{5, 5}, {5.5f, 5.5f}, {5.9f, 5.1f}}},
    };
    for (const auto& [what, pts] : inputs) {
        for (bool close : {false, true}) {
            SCOPED_TRACE(testing::Message() << what << (close ? " closed" : ""));
            // Takes and returns the concrete pointer type, so one lambda fills the three classes;
            // the caller's unique_ptr takes ownership.
            auto make = [&](auto* p) {
                for (const PointF& q : pts) p->AddPoint(q);
                if (close) p->CloseFigure();
                p->RecalcPath();
                return p;
            };
            std::unique_ptr<CDrawCurve> curve(make(new CDrawCurve(&layer)));
            ExpectFiniteFigure(*curve);
            std::unique_ptr<CDrawTubal> tube(make(new CDrawTubal(&layer)));
            ExpectFiniteRails(*tube);
            ExpectFiniteFigure(*tube);
            std::unique_ptr<CDrawDPloy> lines(make(new CDrawDPloy(&layer)));
            ExpectFiniteRails(*lines);
            ExpectFiniteFigure(*lines);
            // A radius of 0 puts both rails on the centre line, and a huge one dwarfs the
            // segments, which strains the mitres and bend shifts.
            for (float radius : {0.0f, 1e6f}) {
                lines->SetPropertyValue("半径", radius);
                tube->SetPropertyValue("半径", radius);
                ExpectFiniteRails(*lines);
                ExpectFiniteRails(*tube);
            }
        }
        CDrawLineArc band(&layer);
        // Only the first and last points are used, so one point, the double click and the turn
        // back each give a line without length.
        band.CreateLine(pts.front(), pts.back());
        ExpectFiniteRails(band);
        ExpectFiniteFigure(band);
    }
    // Arcs on frames without width or height, and angles from outside one turn.
    for (const RectF& rc : {RectF(10, 10, 0, 0), RectF(10, 10, 0, 40), RectF(10, 10, 40, 0)}) {
        // The start angles include the quarter positions 0, 90 and 270, where a sine or cosine
        // vanishes, as well as -100 and 500 from outside one turn.
        for (float start : {0.0f, 90.0f, 270.0f, -100.0f, 500.0f}) {
            CDrawArc arc(&layer);
            arc.SetBoundRect(rc);
            arc.m_fStartAngle = start;
            arc.m_fSweepAngle = 90;
            arc.RecalcPath();
            arc.m_bPlaced = 1;
            // The handle is dragged onto the frame's own corner, so on the empty frame it lies at
            // the centre and has no direction from it.
            arc.MoveHandleTo(2, PointF(10, 10), 2);
            ExpectFiniteFigure(arc);
        }
    }
}
