#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../ShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/lines/DrawPencil.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;
using S = CursorSlot::System;

namespace {

// A chain through the points, closed when asked, as the polygon tool leaves it.
std::unique_ptr<CDrawPencil> Chain(CCanvas& layer, std::initializer_list<PointF> points, bool close = false) {
    auto p = std::make_unique<CDrawPencil>(&layer);
    for (const PointF& pt : points) p->AddPoint(pt);
    if (close) p->CloseFigure();
    return p;
}

bool PathClosed(const CDrawPencil& p) {
    return p.GetPath() && !p.GetPath()->Types().empty() && (p.GetPath()->Types().back() & 0x80) != 0;
}

}  // namespace

TEST(DrawPencil, ConstructedOnItsOwnerWithKindNameAndNoPath) {
    CCanvas layer;
    CDrawPencil p(&layer);
    EXPECT_EQ(p.m_nObjectKind, 9);
    EXPECT_EQ(p.GetName(), "线条");
    EXPECT_STREQ(p.GetRuntimeClass(), "CDrawPencil");
    EXPECT_EQ(p.m_pCanvas, &layer);
    EXPECT_EQ(p.GetPath(), nullptr);
    EXPECT_EQ(p.m_bClosed, 0);
    EXPECT_EQ(p.m_bFileClosed, 0);
    EXPECT_EQ(p.GetPointCount(), 0);
    for (int i : {-5, 0, 1, 1000}) EXPECT_EQ(p.GetReservedIndex(i), -1);
    std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(9, &layer);
    ASSERT_NE(dynamic_cast<CDrawPencil*>(made.get()), nullptr);
}

TEST(DrawPencil, ClickProtocolWithItsClosingStateAndCursor) {
    CCanvas layer;  // handle size 3: the closing square is 3 x 3 around the first point
    CDrawPencil p(&layer);
    CDrawShape& shape = p;  // the tools drive it through the frame's point-list operations
    struct Step {
        const char* what;
        void (*act)(CDrawShape&);
        int points;
        int closing;
        CursorSlot cursor;
    };
    const Step steps[] = {
        {"first click", [](CDrawShape& s) {
             s.AddPoint({10, 10});
             s.AddPoint({10, 10});
             s.MoveLastPoint(10.5f, 10.5f);
         }, 2, 1, CursorSlot::Table(30)},
        {"move away", [](CDrawShape& s) { s.MoveLastPoint(60, 10); }, 2, 0, CursorSlot::Sys(S::Cross)},
        {"second click", [](CDrawShape& s) {
             s.AddPoint({60, 10});
             s.MoveLastPoint(60.5f, 10.5f);
         }, 3, 0, CursorSlot::Sys(S::Cross)},
        {"third click", [](CDrawShape& s) {
             s.MoveLastPoint(60, 50);
             s.AddPoint({60, 50});
             s.MoveLastPoint(60.5f, 50.5f);
         }, 4, 0, CursorSlot::Sys(S::Cross)},
        {"onto the first point", [](CDrawShape& s) { s.MoveLastPoint(11, 9); }, 4, 1, CursorSlot::Table(30)},
        {"right edge of the square", [](CDrawShape& s) { s.MoveLastPoint(11.5f, 10); }, 4, 0,
         CursorSlot::Sys(S::Cross)},
        {"left edge of the square", [](CDrawShape& s) { s.MoveLastPoint(8.5f, 11.4f); }, 4, 1,
         CursorSlot::Table(30)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(shape);
        EXPECT_EQ(shape.GetPointCount(), step.points);
        EXPECT_EQ(p.m_bClosed, step.closing);
        EXPECT_EQ(shape.GetCreateCursor(), step.cursor);
    }
    // The click that closes: the following point goes, the contour closes on the first point.
    ASSERT_GT(shape.GetPointCount(), 2);
    EXPECT_EQ(shape.DeleteLastPoint(), 1);
    shape.CloseFigure();
    EXPECT_EQ(p.m_contour->closed, 1);
    EXPECT_EQ(p.GetPointCount(), 3);
    EXPECT_EQ(p.m_contour->GetCount(), 3);
    EXPECT_EQ(p.GetVertexCount(1), 6);
    EXPECT_EQ(p.m_bClosed, 1);
    EXPECT_TRUE(PathClosed(p));
    ExpectNear(p.GetPosition(), RectF(10, 10, 50, 40));
    ExpectNear(p.m_ptRotateCenter, PointF(35, 30));
}

TEST(DrawPencil, FinishingOpenAndTheCloseCommand) {
    CCanvas layer;
    // Finished open: the following point goes and the path is rebuilt without it.
    auto open = Chain(layer, {{0, 0}, {40, 0}, {40, 30}, {77, 77}});
    EXPECT_EQ(open->DeleteLastPoint(), 1);
    open->RecalcPath();
    ExpectNear(open->GetPosition(), RectF(0, 0, 40, 30));
    EXPECT_FALSE(PathClosed(*open));
    EXPECT_EQ(open->m_bClosed, 0);
    // The close command on two points closes them into a figure of two edges.
    auto two = Chain(layer, {{0, 0}, {40, 0}});
    two->CloseFigure();
    EXPECT_EQ(two->m_contour->GetCount(), 2);
    EXPECT_EQ(two->m_bClosed, 1);
    EXPECT_TRUE(PathClosed(*two));
    // A closed contour takes no more points but still rebuilds.
    EXPECT_EQ(two->AddPoint({99, 99}), 0);
    EXPECT_EQ(two->GetPointCount(), 2);
}

TEST(DrawPencil, DeleteLastPointNeedsThreePointsOfAnOpenChain) {
    CCanvas layer;
    struct Case {
        int points;
        bool closed;
        int answer;
        int left;
    };
    const Case cases[] = {{1, false, 0, 1}, {2, false, 0, 2}, {3, false, 1, 2}, {5, false, 1, 4}, {3, true, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << (c.closed ? " closed" : " open"));
        CDrawPencil p(&layer);
        for (int i = 0; i < c.points; ++i) p.AddPoint(PointF(float(10 * i), float(i % 2 * 10)));
        if (c.closed) p.CloseFigure();
        p.m_ptRotateCenter = PointF(-1, -1);
        EXPECT_EQ(p.DeleteLastPoint(), c.answer);
        EXPECT_EQ(p.GetPointCount(), c.left);
        // The rotation centre goes to the middle of the frame in every case.
        const RectF ref = p.GetReferenceRect();
        ExpectNear(p.m_ptRotateCenter, PointF(ref.X + ref.Width / 2, ref.Y + ref.Height / 2));
    }
}

TEST(DrawPencil, WhetherItCountsAsFilled) {
    struct Case {
        int fillType;
        int outline;
        int closed;
        int filled;
    };
    const Case cases[] = {
        {-1, 0, 0, 0}, {-1, 1, 1, 0},  // no fill at all
        {0, 0, 0, 0},  {2, 0, 0, 0},   // an open chain
        {0, 1, 0, 1},  {1, 0, 1, 1}, {0, 1, 1, 1},
    };
    CCanvas layer;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fillType << c.outline << c.closed);
        CDrawPencil p(&layer);
        p.m_fill.Edit().SetFillType(c.fillType);
        p.m_bOutline = c.outline;
        p.m_bClosed = c.closed;
        EXPECT_EQ(p.HasFill(), c.filled);
    }
}

TEST(DrawPencil, HandlesOfOpenAndClosedChains) {
    CCanvas layer;
    auto p = Chain(layer, {{0, 0}, {30, 0}, {30, 30}, {0, 30}});
    const PointF open[] = {{0, 0}, {15, 0}, {30, 0}, {30, 15}, {30, 30}, {15, 30}, {0, 30}};
    ASSERT_EQ(p->GetHandleCount(2), 7);
    EXPECT_EQ(p->GetVertexCount(1), 7);
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(p->GetHandle(i, 2), open[i - 1]);
        ExpectNear(p->GetVertex(i, 0), open[i - 1]);
        EXPECT_EQ(p->GetHandleCursor(i, 2), CursorSlot::Sys(S::Cross));
    }
    // Modes 0 and 1: the box handles with their cursors.
    EXPECT_EQ(p->GetHandleCount(1), 10);
    EXPECT_EQ(p->GetHandleCount(0), 10);
    ExpectNear(p->GetHandle(5, 1), PointF(30, 30));
    ExpectNear(p->GetHandle(8, 0), PointF(0, 15));
    EXPECT_EQ(p->GetHandleCursor(1, 1), CursorSlot::Sys(S::SizeNWSE));
    EXPECT_EQ(p->GetHandleCursor(9, 0), CursorSlot::Table(12));

    p->CloseFigure();
    ASSERT_EQ(p->GetHandleCount(2), 8);
    ExpectNear(p->GetHandle(7, 2), PointF(0, 30));
    ExpectNear(p->GetHandle(8, 2), PointF(0, 15));
    ExpectNear(p->GetHandle(9, 2), PointF(0, 0));  // outside the node handles

    // Node drags: the last vertex of an open chain, a vertex, an edge bent into an arc.
    auto q = Chain(layer, {{0, 0}, {30, 0}, {30, 30}});
    q->m_line.Edit().SetLineWidth(1);
    q->MoveHandleTo(5, PointF(40, 40), 2);
    ExpectNear(q->GetHandle(5, 2), PointF(40, 40), 1e-2f);
    q->MoveHandleTo(3, PointF(35, -5), 2);
    ExpectNear(q->GetHandle(3, 2), PointF(35, -5), 1e-2f);
    ExpectNear(q->GetHandle(1, 2), PointF(0, 0), 1e-2f);
    q->MoveHandleTo(2, PointF(15, -10), 2);
    EXPECT_EQ(q->m_contour->GetModel().GetHead().type, RazevoVari::kEdgeArc);
    ExpectNear(q->GetHandle(2, 2), PointF(15.01f, -9.99f), 2e-2f);
    EXPECT_EQ(q->GetHandleCount(2), 5);

    // Dragged back onto its chord, where no circle runs through the three points, the edge is a
    // straight segment again.
    auto d = Chain(layer, {{0, 0}, {30, 30}, {60, 0}});
    d->MoveHandleTo(2, PointF(20, 0), 2);
    ASSERT_EQ(d->m_contour->GetModel().GetHead().type, RazevoVari::kEdgeArc);
    d->MoveHandleTo(2, PointF(14.99f, 14.99f), 2);
    EXPECT_EQ(d->m_contour->GetModel().GetHead().type, RazevoVari::kEdgeSegment);
    EXPECT_EQ(d->GetPointCount(), 3);
    ExpectNear(d->GetHandle(2, 2), PointF(15, 15), 1e-2f);
}

TEST(DrawPencil, AClosedPolygonIsSavedAndReopensClosed) {
    CCanvas layer;
    struct Case {
        bool close;
        int32_t stored;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.close);
        auto p = Chain(layer, {{0, 0}, {40, 0}, {20, 30}}, c.close);
        p->m_bOutline = 0;
        p->m_fill.Edit().SetFillType(0);
        const std::vector<uint8_t> bytes = Stored(*p);
        // The record ends with the outline flag and the closing state.
        std::vector<uint8_t> tail;
        PutI32(tail, 0);
        PutI32(tail, c.stored);
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), tail);

        std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(9, &layer);
        CArchive in(bytes);
        made->Serialize(in);
        made->RecalcPath();
        auto* back = dynamic_cast<CDrawPencil*>(made.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_bClosed, c.stored);
        EXPECT_EQ(back->m_bFileClosed, c.stored);
        EXPECT_EQ(back->m_contour->closed, c.close ? 1 : 0);
        EXPECT_EQ(PathClosed(*back), c.close);
        EXPECT_EQ(back->HasFill(), c.close ? 1 : 0);
        EXPECT_EQ(Stored(*back), bytes);
    }
}

TEST(DrawPencil, ClonesCopyBothClosingFlags) {
    CCanvas layer, other;
    auto p = Chain(layer, {{0, 0}, {40, 0}, {20, 30}}, true);
    p->m_bFileClosed = 1;
    p->m_fTension = 0.3f;
    p->m_bOutline = 1;
    for (int copyGuid : {0, 1}) {
        std::unique_ptr<CDrawObj> made(p->Clone(&other, copyGuid));
        auto* c = dynamic_cast<CDrawPencil*>(made.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->m_guid == p->m_guid, copyGuid != 0);
        EXPECT_EQ(c->m_pCanvas, &other);
        EXPECT_EQ(c->m_bClosed, 1);
        EXPECT_EQ(c->m_bFileClosed, 1);
        EXPECT_EQ(c->m_fTension, 0.3f);
        EXPECT_EQ(c->m_bOutline, 1);
        EXPECT_EQ(c->GetPointCount(), 3);
        if (copyGuid) {
            EXPECT_EQ(Stored(*c), Stored(*p));
        }
    }
}

TEST(DrawPencil, AStraightStrokeTakesTheSmallestFrameAndStaysFinite) {
    CCanvas layer;
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        CDrawPencil p(&layer);
        const PointF a(10, 10), b = vertical ? PointF(10, 60) : PointF(60, 10);
        p.CreateLine(a, b);
        const RectF ref = p.GetReferenceRect();
        EXPECT_FLOAT_EQ(vertical ? ref.Width : ref.Height, 0.1f);
        ExpectNear(p.m_ptRotateCenter, PointF(vertical ? 10.05f : 35, vertical ? 35 : 10.05f));
        // Stretched across the thin axis by a box handle, the stroke stays on the bounds' edge.
        p.MoveHandleTo(vertical ? 4 : 6, PointF(40, 40), 1);
        EXPECT_TRUE(Finite(p.GetPosition()));
        for (int i = 1; i <= p.GetHandleCount(2); ++i) {
            const PointF h = p.GetHandle(i, 2);
            EXPECT_TRUE(std::isfinite(h.X) && std::isfinite(h.Y));
        }
        ExpectNear(p.GetHandle(3, 2), b);
        for (const PointF& q : p.GetOutlinePoints()) EXPECT_TRUE(std::isfinite(q.X) && std::isfinite(q.Y));
        // A frame of width 0 on one axis maps onto the bounds' edge, never through a division by zero.
        p.m_rcReference.Width = 0;
        p.m_rcReference.Height = 0;
        const RectF bounds = p.GetPosition();
        ExpectNear(p.GetHandle(3, 2), PointF(bounds.X, bounds.Y));
        PointF mapped(33, 44);
        p.FrameMatrix().TransformPoints(&mapped);
        ExpectNear(mapped, PointF(bounds.X, bounds.Y));
        p.RecalcPath();
        EXPECT_TRUE(Finite(p.GetPosition()));
        EXPECT_TRUE(Finite(p.GetReferenceRect()));
    }
}

TEST(DrawPencil, PassesOfOpenSelfOverlappingAndUnbuiltChains) {
    CCanvas layer;
    // A pentagram: the even-odd fill leaves its middle empty, the outline flag merges it.
    std::vector<PointF> star;
    for (int k = 0; k < 5; ++k) {
        const double a = (-90 + 144.0 * k) * kRadiansPerDegree;
        star.emplace_back(float(50 + 40 * std::cos(a)), float(50 + 40 * std::sin(a)));
    }
    for (int outline : {0, 1}) {
        SCOPED_TRACE(outline);
        CDrawPencil p(&layer);
        for (const PointF& pt : star) p.AddPoint(pt);
        p.CloseFigure();
        Paint(p, kRed, kBlue, 0);
        p.m_bOutline = outline;
        Picture pic(100, 100);
        pic.Paint([&](Gdiplus::Graphics* g) { p.Draw(g); });
        EXPECT_EQ(pic.At(50, 52), outline ? kRed : kWhite);
        EXPECT_EQ(pic.At(50, 20), kRed);  // inside a point of the star
    }
    // An open chain casts no shadow, whatever the style; its line is drawn.
    auto open = Chain(layer, {{10, 10}, {90, 10}, {90, 90}});
    Paint(*open, kRed, kBlue, 4);
    BlackShadow(*open, 5, 5);
    Picture pic(100, 100);
    pic.Paint([&](Gdiplus::Graphics* g) { open->DrawShadow(g); });
    for (int x = 0; x < 100; x += 7) EXPECT_EQ(pic.InkInColumn(x, 0, 99), 0) << x;
    pic.Paint([&](Gdiplus::Graphics* g) { open->Draw(g); });
    EXPECT_EQ(pic.At(50, 10), kBlue);
    // The outline-only feedback strokes the chain in the dotted blue pen.
    Picture feedback(100, 100);
    feedback.Paint([&](Gdiplus::Graphics* g) { open->DrawOutlineOnly(g); });
    EXPECT_GT(feedback.InkInColumn(90, 12, 88), 0);
    EXPECT_EQ(feedback.InkInColumn(50, 12, 88), 0);

    // Not built yet: nothing drawn (not even a shadow), no outline hit, no transformed path.
    CDrawPencil unbuilt(&layer);
    Paint(unbuilt, kRed, kBlue, 4);
    unbuilt.m_shadow = open->m_shadow;
    Picture blank(20, 20);
    blank.Paint([&](Gdiplus::Graphics* g) {
        unbuilt.DrawShadow(g);
        unbuilt.Draw(g);
        unbuilt.DrawOutlineOnly(g);
    });
    EXPECT_EQ(blank.InkInColumn(10, 0, 19), 0);
    EXPECT_EQ(unbuilt.HitTestOutline(PointF(0, 0), 0), 0);
    EXPECT_EQ(unbuilt.GetTransformedPath(), nullptr);
    EXPECT_TRUE(unbuilt.GetOutlinePoints().empty());
    PointF pt(1, 1);
    EXPECT_EQ(unbuilt.GetNearestOutlinePoint(pt), 0);
}

TEST(DrawPencil, NodeMarksAndBoundFrame) {
    CCanvas layer;
    auto p = Chain(layer, {{20, 20}, {80, 20}, {80, 60}});
    Picture none(100, 80);
    none.Paint([&](Gdiplus::Graphics* g) { p->DrawHandleMarks(g); });
    EXPECT_EQ(none.InkInColumn(50, 15, 25), 0);
    p->m_bShowMarks = 1;
    Picture marked(100, 80);
    marked.Paint([&](Gdiplus::Graphics* g) { p->DrawHandleMarks(g); });
    EXPECT_GT(marked.InkInColumn(50, 15, 25), 0);  // the edge handle of the first edge
    EXPECT_GT(marked.InkInColumn(80, 35, 45), 0);  // the edge handle of the second edge
    EXPECT_EQ(marked.InkInColumn(35, 15, 25), 0);
    // The frame lies on the normalised bounds.
    p->MoveTo(RectF(80, 20, -60, 40));
    Picture frame(100, 80);
    frame.PaintDC([&](CDC* dc) { p->DrawBoundFrame(dc); });
    EXPECT_GT(frame.InkInColumn(19, 25, 55) + frame.InkInColumn(20, 25, 55), 0);
    EXPECT_EQ(frame.InkInColumn(9, 25, 55) + frame.InkInColumn(10, 25, 55), 0);
}
