#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../ShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawRect.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

// A rectangle laid out by its builder on 'layer' (not added to it).
std::unique_ptr<CDrawRect> Built(CCanvas& layer, RectF rc) {
    auto r = std::make_unique<CDrawRect>(&layer);
    r->CreateRect(rc);
    return r;
}

std::vector<PointF> Vertices(const RazevoVari::Bound& contour) {
    std::vector<PointF> v;
    POSITION pos = contour.GetPointHeadPosition();
    for (int i = 0; i < contour.GetPointCount(); ++i) {
        const RazevoVari::Vuvuva2D p = contour.GetPointNext(pos);
        v.emplace_back(float(p.x), float(p.y));
    }
    return v;
}

bool SamePoints(const std::vector<PointF>& a, const std::vector<PointF>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].Equals(b[i])) return false;
    return true;
}

}  // namespace

TEST(DrawRect, ConstructedOnItsOwnerWithKindNameAndNoPath) {
    CCanvas layer;
    layer.m_fHandleSize = 4.5f;
    CDrawRect r(&layer);
    EXPECT_EQ(r.m_nObjectKind, 4);
    EXPECT_EQ(r.GetName(), "Shape_Rectangle");
    EXPECT_STREQ(r.GetRuntimeClass(), "CDrawRect");
    EXPECT_EQ(r.m_pCanvas, &layer);
    EXPECT_EQ(r.m_fHandleSize, 4.5f);
    EXPECT_EQ(r.GetPath(), nullptr);
    EXPECT_EQ(r.m_contour->GetCount(), 0);
    EXPECT_EQ(r.m_bClosed, 0);
    // The group loader makes it from its stored kind.
    std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(4, &layer);
    ASSERT_NE(dynamic_cast<CDrawRect*>(made.get()), nullptr);
    EXPECT_EQ(made->m_pCanvas, &layer);
}

TEST(DrawRect, BuilderTruncatesCornersTowardZero) {
    struct Case {
        RectF given;
        std::vector<PointF> corners;  // contour vertices from the first
        RectF bounds;
    };
    const Case cases[] = {
        {RectF(10.4f, 20.6f, 1, 1), {{10, 20}, {11, 20}, {11, 21}, {10, 21}}, RectF(10, 20, 1, 1)},
        {RectF(-10.4f, 5.0f, 1, 1), {{-10, 5}, {-9, 5}, {-9, 6}, {-10, 6}}, RectF(-10, 5, 1, 1)},
        // Negative sizes: the corners come in mirrored order, the bounds are normalised.
        {RectF(100, 50, -50.7f, -20.2f), {{100, 50}, {49, 50}, {49, 29}, {100, 29}}, RectF(49, 29, 51, 21)},
    };
    CCanvas layer;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given.X << ", " << c.given.Y);
        auto r = Built(layer, c.given);
        EXPECT_TRUE(SamePoints(Vertices(r->m_contour), c.corners));
        EXPECT_EQ(r->m_contour->closed, 1);
        EXPECT_EQ(r->m_contour->GetCount(), 4);
        EXPECT_TRUE(r->GetPosition().Equals(c.bounds));
        EXPECT_TRUE(r->GetReferenceRect().Equals(c.bounds));
        EXPECT_EQ(r->m_bPlaced, 1);
        ExpectNear(r->m_ptRotateCenter, PointF(c.bounds.X + c.bounds.Width / 2, c.bounds.Y + c.bounds.Height / 2));
    }
}

TEST(DrawRect, DrawsFillOutlineAndShadow) {
    CCanvas layer;
    // Dragged either way, the same rectangle is drawn.
    for (const RectF& dragged : {RectF(20, 20, 60, 40), RectF(80, 60, -60, -40)}) {
        SCOPED_TRACE(dragged.Width);
        auto r = Built(layer, dragged);
        Paint(*r, kRed, kBlue, 4);
        r->m_line.Edit().SetDashCap(0);  // flat ends: only a join fills the outer corner
        BlackShadow(*r, 8, 8);

        Picture pic(120, 100);
        pic.Paint([&](Gdiplus::Graphics* g) {
            r->DrawShadow(g);
            r->Draw(g);
        });
        EXPECT_EQ(pic.At(50, 40), kRed);     // inside
        EXPECT_EQ(pic.At(50, 20), kBlue);    // on the top side
        EXPECT_EQ(pic.At(21, 40), kBlue);    // on the left side
        EXPECT_TRUE(Near(pic.At(19, 19), kBlue));  // the first corner is joined like the others
        EXPECT_EQ(pic.At(80, 60), kBlue);
        EXPECT_EQ(pic.At(85, 65), kBlack);   // the shadow, 8 right and down
        EXPECT_EQ(pic.At(24, 65), kWhite);   // below the figure, left of the shadow
        EXPECT_EQ(pic.At(100, 30), kWhite);
    }
}

TEST(DrawRect, EachBoxHandleResizesAndTheContourFollows) {
    struct Case {
        int handle;
        PointF to;
        RectF bounds;
    };
    const Case cases[] = {
        {1, {10, 5}, RectF(10, 5, 70, 55)},   {2, {999, 5}, RectF(20, 5, 60, 55)},
        {3, {100, 5}, RectF(20, 5, 80, 55)},  {4, {100, 999}, RectF(20, 20, 80, 40)},
        {5, {100, 70}, RectF(20, 20, 80, 50)}, {6, {999, 70}, RectF(20, 20, 60, 50)},
        {7, {10, 70}, RectF(10, 20, 70, 50)}, {8, {10, 999}, RectF(10, 20, 70, 40)},
    };
    CCanvas layer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        auto r = Built(layer, RectF(20, 20, 60, 40));
        EXPECT_EQ(r->MoveHandleTo(c.handle, c.to, 1), 1);
        ExpectNear(r->GetPosition(), c.bounds);
        // The contour is untouched; its corners are drawn on the new bounds.
        EXPECT_TRUE(r->GetReferenceRect().Equals(RectF(20, 20, 60, 40)));
        ExpectNear(r->GetNodeHandle(1), PointF(c.bounds.X, c.bounds.Y));
        ExpectNear(r->GetNodeHandle(5), PointF(c.bounds.GetRight(), c.bounds.GetBottom()));
        RectF drawn;
        r->GetTransformedPath()->GetBounds(&drawn);
        ExpectNear(drawn, c.bounds);
    }
    // The rotation centre (9) and the rotation handle (10) answer 0.
    auto r = Built(layer, RectF(20, 20, 60, 40));
    EXPECT_EQ(r->MoveHandleTo(9, PointF(30, 30), 1), 0);
    ExpectNear(r->GetHandle(9, 1), PointF(30, 30));
}

TEST(DrawRect, NodeEditingBendsASideAndMovesACorner) {
    CCanvas layer;
    auto r = Built(layer, RectF(20, 20, 60, 40));
    ASSERT_EQ(r->GetHandleCount(2), 8);
    ASSERT_EQ(r->GetHandleCount(1), 10);
    const PointF nodes[] = {{20, 20}, {50, 20}, {80, 20}, {80, 40}, {80, 60}, {50, 60}, {20, 60}, {20, 40}};
    for (int i = 0; i < 8; ++i) ExpectNear(r->GetHandle(i + 1, 2), nodes[i]);

    // Handle 2 bends the top side into an arc through the dragged point (moved by 0.01).
    EXPECT_EQ(r->MoveHandleTo(2, PointF(50, 5), 2), 0);
    EXPECT_EQ(r->m_contour->GetCount(), 4);
    EXPECT_EQ(r->m_contour->closed, 1);
    EXPECT_EQ(r->m_contour->GetModel().GetHead().type, RazevoVari::kEdgeArc);
    EXPECT_EQ(r->GetHandleCount(2), 8);
    ExpectNear(r->GetHandle(2, 2), PointF(50.01f, 5.01f), 0.02f);
    // The figure keeps its scale: its bounds grew upwards by the bulge, corners stay put.
    EXPECT_LT(r->GetPosition().Y, 5.1f);
    ExpectNear(r->GetHandle(5, 2), PointF(80, 60), 0.01f);
    // The outline runs through the point.
    bool through = false;
    for (const PointF& p : r->GetOutlinePoints()) through |= std::hypot(p.X - 50.01f, p.Y - 5.01f) < 0.1f;
    EXPECT_TRUE(through);
    // And it is drawn: above the old top side, inside the arc, the fill shows.
    Paint(*r, kRed, kBlue, 0);
    Picture pic(100, 80);
    pic.Paint([&](Gdiplus::Graphics* g) { r->Draw(g); });
    EXPECT_EQ(pic.At(50, 12), kRed);
    EXPECT_EQ(pic.At(22, 12), kWhite);

    // Handle 3 moves the corner (right, top) with both sides that meet there.
    EXPECT_EQ(r->MoveHandleTo(3, PointF(90, 10), 2), 0);
    ExpectNear(r->GetHandle(3, 2), PointF(90, 10), 0.01f);
    std::unique_ptr<RazevoVari::Edge> arc(r->m_contour->GetByIndex(1));
    std::unique_ptr<RazevoVari::Edge> right(r->m_contour->GetByIndex(2));
    EXPECT_NEAR(arc->P2.x, 90, 1e-3);
    EXPECT_NEAR(right->P1.x, 90, 1e-3);
    EXPECT_NEAR(right->P1.y, 10, 1e-3);
    ExpectNear(r->GetHandle(5, 2), PointF(80, 60), 0.01f);
}

TEST(DrawRect, CursorsTrackerAndVertexHits) {
    CCanvas layer;
    auto r = Built(layer, RectF(20, 20, 60, 40));
    using S = CursorSlot::System;
    EXPECT_EQ(r->GetHandleCursor(11, 2), CursorSlot::Sys(S::Cross));
    EXPECT_EQ(r->GetHandleCursor(3, 2), CursorSlot::Sys(S::SizeNESW));  // the box cursor, also in node editing
    EXPECT_EQ(r->GetHandleCursor(1, 1), CursorSlot::Sys(S::SizeNWSE));
    EXPECT_EQ(r->GetHandleCursor(9, 1), CursorSlot::Table(12));
    EXPECT_EQ(r->GetHandleCursor(10, 2), CursorSlot::Table(11));

    // Tracker: node style in mode 2 (vertices green squares, sides light-yellow circles), box style
    // in mode 1 (the rotation centre a gold circle).
    struct Case {
        int mode;
        PointF at;
        Gdiplus::ARGB colour;
    };
    const Case cases[] = {
        {2, {20, 20}, 0xFF00FF00}, {2, {50, 20}, 0xFFFFFF80}, {2, {80, 40}, 0xFFFFFF80},
        {1, {50, 20}, 0xFF00FF00}, {1, {50, 40}, 0xFFFFD700}, {2, {50, 40}, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Picture pic(100, 80);
        pic.PaintDC([&](CDC* dc) { r->DrawTracker(dc, c.mode); });
        EXPECT_EQ(pic.At(int(c.at.X), int(c.at.Y)), c.colour) << c.at.X << ", " << c.at.Y;
    }

    // A point within the widened square of a node snaps onto it.
    PointF p(84.5f, 39);
    EXPECT_EQ(r->HitTestVertex(p), 4);
    ExpectNear(p, PointF(80, 40));
    PointF far(86.5f, 40);
    EXPECT_EQ(r->HitTestVertex(far), -1);
    ExpectNear(far, PointF(86.5f, 40));
}

TEST(DrawRect, BodyHitUsesTheWholeHandleSize) {
    CCanvas layer;
    auto r = Built(layer, RectF(20, 20, 60, 40));
    r->m_fHandleSize = 3.7f;
    EXPECT_EQ(r->HitTest(PointF(82.5f, 40), 0), 1);
    EXPECT_EQ(r->HitTest(PointF(83.5f, 40), 0), 0);  // 3.7 counts as 3
    EXPECT_EQ(r->HitTest(PointF(80, 20), 1), 3);
    EXPECT_EQ(r->HitTest(PointF(50, 20), 2), 2);
}

// The frame lies on the bounds whichever way they run: a rectangle flipped by a resize (a negative
// width or height) shows it where the figure is, not 10 units beyond its sides.
TEST(DrawRect, BoundFrameLiesOnTheBoundsWhateverTheirSigns) {
    CCanvas layer;
    const RectF bounds[] = {RectF(20, 20, 60, 40), RectF(80, 20, -60, 40), RectF(20, 60, 60, -40),
                            RectF(80, 60, -60, -40)};
    for (const RectF& rc : bounds) {
        SCOPED_TRACE(testing::Message() << rc.Width << " x " << rc.Height);
        auto r = Built(layer, RectF(20, 20, 60, 40));
        r->MoveTo(rc);
        Picture pic(120, 100);
        pic.PaintDC([&](CDC* dc) { r->DrawBoundFrame(dc); });
        // The figure spans x 20 to 80 and y 20 to 60 in each case.
        EXPECT_GT(pic.InkInColumn(19, 25, 55) + pic.InkInColumn(20, 25, 55), 0) << "left side";
        EXPECT_GT(pic.InkInColumn(79, 25, 55) + pic.InkInColumn(80, 25, 55), 0) << "right side";
        EXPECT_GT(pic.InkInColumn(50, 18, 22), 0) << "top side";
        EXPECT_GT(pic.InkInColumn(50, 58, 62), 0) << "bottom side";
        int beyond = 0;
        for (int x = 0; x < 120; ++x) beyond += pic.InkInColumn(x, 0, 99) - (x >= 18 && x <= 82 ? pic.InkInColumn(x, 18, 62) : 0);
        EXPECT_EQ(beyond, 0) << "frame pixels beyond the figure's sides";
    }
}

TEST(DrawRect, ClonesKeepTheirOwnOrTheSourcesGuid) {
    CCanvas layer, other;
    auto r = Built(layer, RectF(20, 20, 60, 40));
    r->MoveHandleTo(2, PointF(50, 5), 2);
    r->m_fTension = 0.25f;
    r->m_bOutline = 1;
    r->m_bClosed = 1;
    r->m_nLockFlags = LOCK_ROTATE;
    for (int copyGuid : {0, 1}) {
        SCOPED_TRACE(copyGuid);
        std::unique_ptr<CDrawObj> made(r->Clone(&other, copyGuid));
        auto* c = dynamic_cast<CDrawRect*>(made.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->m_pCanvas, &other);
        EXPECT_EQ(c->m_guid == r->m_guid, copyGuid != 0);
        EXPECT_EQ(c->m_fTension, 0.25f);
        EXPECT_EQ(c->m_bOutline, 1);
        EXPECT_EQ(c->m_bClosed, 1);
        EXPECT_EQ(c->m_nLockFlags & LOCK_ROTATE, LOCK_ROTATE);
        ASSERT_NE(c->GetPath(), nullptr);
        EXPECT_EQ(c->GetPath(), r->GetPath());  // shared until one of them changes its own
        EXPECT_EQ(c->GetPath()->Points().size(), r->GetPath()->Points().size());
        EXPECT_TRUE(SamePoints(Vertices(c->m_contour), Vertices(r->m_contour)));
        if (copyGuid) {
            EXPECT_EQ(Stored(*c), Stored(*r));  // everything the record holds is copied
        }
        // The copy is independent of the source.
        c->MoveHandleTo(1, PointF(0, 0), 2);
        EXPECT_FALSE(SamePoints(Vertices(c->m_contour), Vertices(r->m_contour)));
        EXPECT_NE(c->GetPath(), r->GetPath());
    }
}

TEST(DrawRect, RecordIsTheCommonRecordTheContourAndTheOutlineFlag) {
    CCanvas layer;
    auto r = Built(layer, RectF(10.4f, 20.6f, 1, 1));
    r->m_bOutline = 1;
    r->m_bClosed = 1;  // not stored

    std::vector<uint8_t> expected;
    {
        CArchive ar;
        r->CDrawObj::Serialize(ar);
        expected = ar.GetBuffer();
    }
    PutI32(expected, 1);  // closed
    PutI32(expected, 4);  // vertices
    for (auto [x, y] : {std::pair{10, 20}, {11, 20}, {11, 21}, {10, 21}}) {
        PutF64(expected, x);
        PutF64(expected, y);
    }
    PutI32(expected, 4);  // edges, all segments
    for (int i = 0; i < 4; ++i) PutI32(expected, 3);
    PutI32(expected, 1);  // outline flag
    const std::vector<uint8_t> bytes = Stored(*r);
    EXPECT_EQ(bytes, expected);

    // Loaded as the group loader does: made on the reading group, read, rebuilt.
    std::unique_ptr<CDrawObj> loaded = ObjectKindFactory::Create(4, &layer);
    CArchive in(bytes);
    loaded->Serialize(in);
    loaded->RecalcPath();
    EXPECT_TRUE(in.IsEnd());
    auto* back = dynamic_cast<CDrawRect*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_guid, r->m_guid);
    EXPECT_EQ(back->m_bOutline, 1);
    EXPECT_EQ(back->m_bClosed, 0);
    EXPECT_TRUE(back->GetPosition().Equals(r->GetPosition()));
    EXPECT_EQ(Stored(*back), bytes);
}

TEST(DrawRect, NonFiniteGeometryFailsTheLoad) {
    CCanvas layer;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        void (*spoil)(CDrawRect&, float);
    };
    const Case cases[] = {
        {"bounds", [](CDrawRect& r, float v) { r.m_rcBound.Width = v; }},
        {"reference", [](CDrawRect& r, float v) { r.m_rcReference.Y = v; }},
        {"world matrix", [](CDrawRect& r, float v) { r.m_matTransform.SetElements(1, 0, 0, 1, v, 0); }},
        {"vertex", [](CDrawRect& r, float v) {
             RazevoVari::Bound& contour = r.m_contour.Edit();
             contour.SetPointAt(contour.GetPointTailPosition(), RazevoVari::Vuvuva2D(v, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (float bad : {nan, std::numeric_limits<float>::infinity()}) {
            auto r = Built(layer, RectF(0, 0, 10, 10));
            c.spoil(*r, bad);
            CArchive in(Stored(*r));
            CDrawRect loaded(&layer);
            try {
                loaded.Serialize(in);
                ADD_FAILURE() << "loaded";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
            }
        }
    }
}

TEST(DrawRect, ABandRoundARotatedRectangleSelectsIt) {
    CCanvas layer;
    auto r = Built(layer, RectF(0, 0, 100, 20));
    r->Rotate(30 * kRadiansPerDegree);  // about its centre (50, 10)
    // The band holds the turned figure (x 1.7 to 98.3, y -23.7 to 43.7) but not the unturned bounds'
    // place alone.
    EXPECT_NE(r->IntersectsRect(RectF(0, -25, 100, 70)), 0);
    EXPECT_NE(r->IntersectsRect(RectF(100, 45, -100, -70)), 0);  // drawn the other way
    EXPECT_NE(r->IntersectsRect(RectF(40, 30, 20, 20)), 0);      // overlapping the turned figure only
    EXPECT_EQ(r->IntersectsRect(RectF(0, 50, 100, 20)), 0);
    EXPECT_EQ(r->IntersectsRect(RectF(-50, -50, 40, 40)), 0);
}

TEST(DrawRect, OutlinePointsHitsAndTheWorldPathApplyTheFrameBeforeTheWorldMatrix) {
    CCanvas layer;
    auto r = Built(layer, RectF(0, 0, 10, 10));
    r->MoveTo(RectF(0, 0, 20, 10));  // twice as wide
    r->m_matTransform.Rotate(90);    // then turned a quarter about the origin: (x, y) -> (-y, x)
    RectF world;
    r->GetTransformedPath()->GetBounds(&world);
    ExpectNear(world, RectF(-10, 0, 10, 20));
    ExpectNear(r->GetHandle(5, 2), PointF(-10, 20));
    const std::vector<PointF> outline = r->GetOutlinePoints();
    ASSERT_FALSE(outline.empty());
    for (const PointF& p : outline) {
        EXPECT_GE(p.X, -10.01f);
        EXPECT_LE(p.Y, 20.01f);
    }

    // Outline hits and the nearest outline point (tolerance: line width 1 + half the pick distance 6).
    auto s = Built(layer, RectF(0, 0, 100, 50));
    s->m_line.Edit().SetLineWidth(1);
    PointF p(103, 25);
    EXPECT_EQ(s->GetNearestOutlinePoint(p), 1);
    ExpectNear(p, PointF(100, 25));
    PointF far(110, 25);
    EXPECT_EQ(s->GetNearestOutlinePoint(far), 0);
    ExpectNear(far, PointF(110, 25));
    EXPECT_EQ(s->HitTestOutline(PointF(101.5f, 25), 0), 1);
    EXPECT_EQ(s->HitTestOutline(PointF(50, 51.5f), 0), 1);
    EXPECT_EQ(s->HitTestOutline(PointF(50, 25), 0), 0);
    EXPECT_EQ(s->HitTestOutline(PointF(50, 53), 0), 0);
}

TEST(DrawRect, NamedPropertiesAreTheDrawingModels) {
    CCanvas layer;
    auto r = Built(layer, RectF(0, 0, 40, 40));
    EXPECT_EQ(r->SetPropertyValue("拾取距离", PropertyValue(10.0f)), 1);
    PropertyValue v;
    ASSERT_EQ(r->GetPropertyValue("拾取距离", v), 1);
    EXPECT_EQ(v, PropertyValue(10.0f));
    EXPECT_EQ(r->SetPropertyValue("轮廓", PropertyValue(1)), 1);
    EXPECT_EQ(r->m_bOutline, 1);
    EXPECT_EQ(r->SetPropertyValue("半径", PropertyValue(5.0f)), 0);  // no names of its own
    EXPECT_EQ(r->GetPropertyValue("半径", v), 0);
}

TEST(DrawRect, TheShadowIsOffsetOnThePageWhateverTheTurn) {
    CCanvas layer;
    auto r = Built(layer, RectF(40, 20, 20, 60));
    r->Rotate(90 * kRadiansPerDegree);  // now lying from x 20 to 80, y 40 to 60
    Paint(*r, kRed, kBlue, 0);
    BlackShadow(*r, 10, 0);
    Picture pic(100, 100);
    pic.Paint([&](Gdiplus::Graphics* g) {
        r->DrawShadow(g);
        r->Draw(g);
    });
    EXPECT_EQ(pic.At(50, 50), kRed);
    EXPECT_EQ(pic.At(85, 50), kBlack);  // 10 to the right on the page
    EXPECT_EQ(pic.At(50, 65), kWhite);
}
