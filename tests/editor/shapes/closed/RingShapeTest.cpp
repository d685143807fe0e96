// The double rounded rectangle and the double ellipse: what they share and where they differ.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "../ShapeTestUtil.h"
#include "ClosedShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawDEllipse.h"
#include "editor/shapes/closed/DrawDRoundRect.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

using ClosedShapeTest::Dragged;
// T can't be deduced from the arguments, so the caller has to name the figure's class.
template <class T> std::unique_ptr<T> Drawn(CCanvas& layer, RectF rc) { return Dragged<T>(layer, rc); }

// Gives the four bytes of a float, lowest first. The shifts fix that order whatever the machine's
// own: 10.0f is 0x41200000 and becomes 00 00 20 41.
std::vector<uint8_t> F32(float f) {
    std::vector<uint8_t> b;
    uint32_t v;
    std::memcpy(&v, &f, 4);
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return b;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace

// A drag leaves 10 units between the two figures on every side, so 30 x 30 at (10, 20) holds an
// inner box of 10 x 10 at (20, 30). The corner of the double rounded rectangle starts at a fifth
// of the inner box, here 10 / 5 = 2.
TEST(RingShapes, KindsNamesAndTheCreationMargin) {
    CCanvas layer;
    auto d = Drawn<CDrawDRoundRect>(layer, RectF(10, 20, 30, 30));
    EXPECT_EQ(d->m_nObjectKind, 6);
    EXPECT_EQ(d->GetName(), "DRoundRect");
    EXPECT_STREQ(d->GetRuntimeClass(), "CDrawDRoundRect");
    EXPECT_TRUE(d->m_rcInner.Equals(RectF(20, 30, 10, 10)));
    EXPECT_FLOAT_EQ(d->m_fCornerWidth, 2);
    EXPECT_FLOAT_EQ(d->m_fCornerHeight, 2);
    ExpectNear(d->m_ptRotateCenter, PointF(25, 35));

    auto e = Drawn<CDrawDEllipse>(layer, RectF(0, 0, 100, 60));
    EXPECT_EQ(e->m_nObjectKind, 8);
    EXPECT_EQ(e->GetName(), "Shape_Ellipses");
    EXPECT_TRUE(e->m_rcInner.Equals(RectF(10, 10, 80, 40)));
    // Right after SetBoundRect the two figures coincide.
    CDrawDRoundRect fresh(&layer);
    // SetBoundRect alone applies no margin: the inner box equals the outer one until the rest of
    // the creation has run.
    fresh.SetBoundRect(RectF(5, 5, 50, 50));
    EXPECT_TRUE(fresh.m_rcInner.Equals(RectF(5, 5, 50, 50)));
    for (int kind : {6, 8}) EXPECT_TRUE(ObjectKindFactory::IsRegistered(kind));
}

// Under the alternate rule a point inside both figures is enclosed twice and stays unfilled, while
// a point in the ring is enclosed once and is filled. Merging the two into one outline removes the
// inner boundary, and the hole is filled too.
TEST(RingShapes, TheHoleIsLeftOpenByTheAlternateRuleAndClosedByTheMergedOutline) {
    CCanvas layer;
    std::unique_ptr<CDrawRingShape> shapes[] = {Drawn<CDrawDRoundRect>(layer, RectF(10, 10, 100, 80)),
                                                Drawn<CDrawDEllipse>(layer, RectF(10, 10, 100, 80))};
    for (auto& s : shapes) {
        SCOPED_TRACE(s->GetRuntimeClass());
        Paint(*s, kRed, kBlue, 0);
        for (int outline : {0, 1}) {
            s->m_bOutline = outline;
            // The flag is written straight to the field, so the path has to be rebuilt for the new
            // value before drawing.
            s->RecalcPath();
            Picture pic(130, 110);
            pic.Paint([&](Gdiplus::Graphics* g) { s->Draw(g); });
            EXPECT_EQ(pic.At(60, 50), outline ? kRed : kWhite);  // in the hole
            EXPECT_EQ(pic.At(60, 15), kRed);                       // in the ring, above the hole
            EXPECT_EQ(pic.At(60, 95), kWhite);                     // outside
            // The outline-only feedback always shows both figures.
            Picture feedback(130, 110);
            feedback.Paint([&](Gdiplus::Graphics* g) { s->DrawOutlineOnly(g); });
            int ink = 0;  // the inner top side at y 20 (a dotted pen)
            // The dots leave gaps, so the check asks for a minimum of ink and not for an exact
            // count. The inner ellipse also curves away from the top, to about y 24 at x 40, so
            // only its middle columns fall within these rows.
            for (int x = 40; x <= 80; ++x) ink += feedback.InkInColumn(x, 19, 21);
            EXPECT_GT(ink, 5);
        }
        // The hole counts as inside for the body hit.
        EXPECT_EQ(s->HitTest(PointF(60, 50), 0), 1);
        // The outer figure ends at y 90, so this point lies 10 below it.
        EXPECT_EQ(s->HitTest(PointF(60, 100), 0), 0);
    }
}

TEST(RingShapes, InnerHandlesEditOnlyTheInnerBox) {
    CCanvas layer;
    auto d = Drawn<CDrawDRoundRect>(layer, RectF(0, 0, 100, 60));
    auto e = Drawn<CDrawDEllipse>(layer, RectF(0, 0, 100, 60));
    // In mode 2 the ten outer handles come first, then the corner handle of the double rounded
    // rectangle, then eight for the inner box. The inner handles therefore start at 12 on one
    // figure and at 11 on the other, and callers must go through InnerHandleBase. Modes 1 and 3
    // offer only the outer ten.
    EXPECT_EQ(d->GetHandleCount(2), 19);
    EXPECT_EQ(e->GetHandleCount(2), 18);
    EXPECT_EQ(d->GetHandleCount(1), 10);
    EXPECT_EQ(e->GetHandleCount(3), 10);
    struct Case {
        int k;  // box handle 1 to 8
        PointF to;
        RectF inner;
    };
    // A side handle uses one coordinate and ignores the other: handle 4 dragged to (95, 0) moves
    // the right side from 90 to 95, so the width becomes 85 and y has no effect. The side or
    // corner opposite the handle stays where it was.
    const Case cases[] = {
        {1, {20, 15}, RectF(20, 15, 70, 35)}, {2, {0, 5}, RectF(10, 5, 80, 45)},
        {4, {95, 0}, RectF(10, 10, 85, 40)},  {5, {80, 40}, RectF(10, 10, 70, 30)},
        {7, {5, 55}, RectF(5, 10, 85, 45)},   {8, {30, 0}, RectF(30, 10, 60, 40)},
    };
    for (CDrawRingShape* s : {static_cast<CDrawRingShape*>(d.get()), static_cast<CDrawRingShape*>(e.get())}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << s->GetRuntimeClass() << " " << c.k);
            // The figures are reused for all the cases, so the inner box left by the previous case
            // is put back first.
            s->m_rcInner = RectF(10, 10, 80, 40);
            const int n = s->InnerHandleBase() + c.k - 1;
            // At the place of box handle k on the inner box.
            const float xs[] = {10, 50, 90, 90, 90, 50, 10, 10};
            const float ys[] = {10, 10, 10, 30, 50, 50, 50, 30};
            ExpectNear(s->GetHandle(n, 2), PointF(xs[c.k - 1], ys[c.k - 1]));
            EXPECT_EQ(s->MoveHandleTo(n, c.to, 2), 1);
            ExpectNear(s->m_rcInner, c.inner);
            EXPECT_TRUE(s->GetPosition().Equals(RectF(0, 0, 100, 60)));  // the outer box stays
            EXPECT_EQ(s->MoveHandleTo(n, c.to, 2), 0);  // nothing changed the second time
        }
    }
    // The cursors of the inner handles are those of the outer ones.
    EXPECT_EQ(d->GetHandleCursor(12, 2), d->GetHandleCursor(1, 2));
    EXPECT_EQ(e->GetHandleCursor(14, 2), e->GetHandleCursor(4, 2));
    // Handle 11 of this figure shows the cursor that a plain rectangle has on its rotation centre,
    // unlike handle 11 of CDrawRoundRect, which shows table entry 7.
    EXPECT_EQ(d->GetHandleCursor(11, 2), CursorSlot::Table(12));
    EXPECT_EQ(d->GetHandleCursor(16, 3), CursorSlot::Table(11));
    // A number past the last handle falls back to the cursor of handle 1.
    EXPECT_EQ(e->GetHandleCursor(99, 2), e->GetHandleCursor(1, 2));
}

TEST(RingShapes, OuterResizeAndMovesKeepTheMargins) {
    CCanvas layer;
    auto d = Drawn<CDrawDRoundRect>(layer, RectF(0, 0, 100, 60));
    EXPECT_EQ(d->MoveTo(RectF(0, 0, 100, 60)), 0);
    // The inner box keeps its distances and is not scaled. The left side moves by -20 and the
    // right by 20, for both boxes, so the inner width grows from 80 to 120, the same 40 as the
    // outer.
    EXPECT_EQ(d->MoveTo(RectF(-20, 10, 140, 80)), 1);
    ExpectNear(d->m_rcInner, RectF(-10, 20, 120, 60));  // 10 on every side still
    EXPECT_EQ(d->MoveHandleTo(5, PointF(150, 100), 1), 1);  // the outer corner, select-tool mode
    ExpectNear(d->m_rcInner, RectF(-10, 20, 150, 70));
    // A plain shift changes the origins of both boxes and leaves their sizes alone.
    d->MoveBy(5, -5);
    ExpectNear(d->m_rcInner, RectF(-5, 15, 150, 70));
    ExpectNear(d->GetPosition(), RectF(-15, 5, 170, 90));
}

TEST(RingShapes, CornerHandleOfTheDoubleRoundedRectangle) {
    CCanvas layer;
    auto d = Drawn<CDrawDRoundRect>(layer, RectF(0, 0, 100, 60));
    ExpectNear(d->GetHandle(11, 2), PointF(100 - 8, 60 - 4));  // corners 80/5 x 40/5
    // The corner is measured from the outer box and held as on the single figure: one unit inside
    // its bottom-right corner gives 2, and its centre gives the full 100 x 60.
    EXPECT_EQ(d->MoveHandleTo(11, PointF(200, 200), 2), 1);
    EXPECT_FLOAT_EQ(d->m_fCornerWidth, 2);
    EXPECT_EQ(d->MoveHandleTo(11, PointF(0, 0), 2), 1);
    EXPECT_FLOAT_EQ(d->m_fCornerWidth, 100);
    EXPECT_FLOAT_EQ(d->m_fCornerHeight, 60);
    // Larger than the inner box: the inner figure becomes its ellipse, the outer keeps its corners.
    d->m_fCornerWidth = d->m_fCornerHeight = 50;
    Paint(*d, kRed, kBlue, 0);
    d->RecalcPath();
    Picture pic(110, 70);
    pic.Paint([&](Gdiplus::Graphics* g) { d->Draw(g); });
    // The outer corner has a radius of 25 about (25, 25). This point is 13 away in x and in y, and
    // 338 is less than 625, so it is still inside the outer figure.
    EXPECT_EQ(pic.At(12, 12), kRed);   // inner box corner, outside its ellipse: ring
    EXPECT_EQ(pic.At(50, 30), kWhite); // hole
}

TEST(RingShapes, VerticesAndBounds) {
    CCanvas layer;
    auto e = Drawn<CDrawDEllipse>(layer, RectF(0, 0, 100, 60));
    EXPECT_EQ(e->GetVertexCount(0), 8);
    // Four outer vertices come first, clockwise from the top middle, then the four inner ones in
    // the same order.
    const PointF expected[] = {{50, 0}, {100, 30}, {50, 60}, {0, 30}, {50, 10}, {90, 30}, {50, 50}, {10, 30}};
    for (int n = 1; n <= 8; ++n) ExpectNear(e->GetVertex(n, 0), expected[n - 1]);
    // Numbers out of range still give a vertex: 0 gives the first outer one, and 9 gives the first
    // inner one, the same point as vertex 5.
    ExpectNear(e->GetVertex(0, 0), PointF(50, 0));
    ExpectNear(e->GetVertex(9, 0), PointF(50, 10));
    PointF p(92, 32);
    // The point is 2 units off vertex 6 in x and y. It is passed by reference and snapped onto
    // that vertex.
    EXPECT_EQ(e->HitTestVertex(p), 6);
    ExpectNear(p, PointF(90, 30));
    // An inner box reaching outside widens the world bounds.
    e->m_rcInner = RectF(-20, 10, 50, 40);
    ExpectNear(e->GetWorldBounds(), RectF(-20, 0, 120, 60));
}

// The two boxes must be joined before the turn, and the turn applied a single time. Turning the
// union twice would give x 100 to 200 and y 80 to 160, a rectangle of 100 x 80 where 80 x 100 is
// expected.
TEST(RingShapes, ShadowBoundsOfATurnedRingAreTransformedOnce) {
    CCanvas layer;
    std::unique_ptr<CDrawRingShape> shapes[] = {Drawn<CDrawDRoundRect>(layer, RectF(100, 100, 100, 60)),
                                                Drawn<CDrawDEllipse>(layer, RectF(100, 100, 100, 60))};
    for (auto& s : shapes) {
        SCOPED_TRACE(s->GetRuntimeClass());
        s->m_rcInner = RectF(110, 110, 80, 70);  // the inner box reaches 20 below the outer one
        s->Rotate(90 * kRadiansPerDegree);        // about (150, 130): (x, y) -> (280 - y, x - 20)
        const RectF b = s->GetShadowBounds();
        // The union x 100..200, y 100..180 turned: x 100..180, y 80..180.
        ExpectNear(b, RectF(100, 80, 80, 100), 1e-2f);
        // It covers every point the figure draws.
        std::unique_ptr<Gdiplus::GraphicsPath> drawn = s->GetTransformedPath();
        ASSERT_NE(drawn, nullptr);
        RectF d;
        drawn->GetBounds(&d);
        EXPECT_GE(d.X, b.X - 1e-2f);
        EXPECT_LE(d.GetRight(), b.GetRight() + 1e-2f);
        EXPECT_GE(d.Y, b.Y - 1e-2f);
        EXPECT_LE(d.GetBottom(), b.GetBottom() + 1e-2f);
    }
}

TEST(RingShapes, RecordsByteForByte) {
    CCanvas layer;
    auto d = Drawn<CDrawDRoundRect>(layer, RectF(0, 0, 30, 30));
    d->m_bOutline = 1;
    auto e = Drawn<CDrawDEllipse>(layer, RectF(0, 0, 100, 60));
    struct Case {
        CDrawRingShape* shape;
        std::vector<float> floats;
    };
    // After the outline flag come the corner width and height, for the double rounded rectangle
    // only, and then the inner box as x, y, width and height.
    const Case cases[] = {{d.get(), {2, 2, 10, 10, 10, 10}}, {e.get(), {10, 10, 80, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape->GetRuntimeClass());
        std::vector<uint8_t> expected;
        {
            CArchive ar;
            c.shape->CDrawObj::Serialize(ar);
            expected = ar.GetBuffer();
        }
        PutI32(expected, c.shape->m_bOutline);
        for (float f : c.floats) Append(expected, F32(f));
        const std::vector<uint8_t> bytes = Stored(*c.shape);
        EXPECT_EQ(bytes, expected);
        std::unique_ptr<CDrawObj> loaded = ObjectKindFactory::Create(c.shape->m_nObjectKind, &layer);
        CArchive in(bytes);
        loaded->Serialize(in);
        loaded->RecalcPath();
        EXPECT_TRUE(in.IsEnd());
        // Storing again after RecalcPath shows that rebuilding the path changes nothing the record
        // holds.
        EXPECT_EQ(Stored(*loaded), bytes);
        std::unique_ptr<CDrawObj> copy(c.shape->Clone(&layer, 1));
        EXPECT_EQ(Stored(*copy), bytes);
    }
}

// Storing accepts the bad values and loading refuses them. Infinity goes into a corner and NaN
// into the inner box, so both kinds of value and both parts of the extra record are covered.
TEST(RingShapes, NonFiniteInnerBoxOrCornersFailTheLoad) {
    CCanvas layer;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto d = Drawn<CDrawDRoundRect>(layer, RectF(0, 0, 50, 50));
    auto e = Drawn<CDrawDEllipse>(layer, RectF(0, 0, 50, 50));
    d->m_fCornerHeight = std::numeric_limits<float>::infinity();
    e->m_rcInner.Width = nan;
    // The casts give both list entries one type, without which the loop's list could not be
    // deduced.
    for (CDrawRingShape* s : {static_cast<CDrawRingShape*>(d.get()), static_cast<CDrawRingShape*>(e.get())}) {
        SCOPED_TRACE(s->GetRuntimeClass());
        CArchive in(Stored(*s));
        std::unique_ptr<CDrawObj> loaded = ObjectKindFactory::Create(s->m_nObjectKind, &layer);
        try {
            loaded->Serialize(in);
            // Reached only when Serialize did not throw. It records the failure and lets the loop
            // go on to the other figure.
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& ex) {
            EXPECT_EQ(ex.m_cause, CArchiveException::badFormat);
        }
    }
}
