// The column: its layout from a dragged box, the cap turned to the top edge, flat ellipses at depth 0,
// node drags, drawing, the transformed path and its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "../ShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawColumn.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

std::unique_ptr<CDrawColumn> Column(CCanvas& layer, RectF rc) {
    auto c = std::make_unique<CDrawColumn>(&layer);
    c->CreateFromRect(rc);
    return c;
}

RectF Bounds(const GraphicsPath* path) {
    RectF b;
    path->GetBounds(&b);
    return b;
}

std::vector<PointF> Flat(const GraphicsPath* path) {
    GraphicsPath copy(*path);
    copy.Flatten(nullptr, 0.01f);
    return copy.Points();
}

double DistanceToLine(PointF p, PointF a, PointF b) {
    return std::fabs((b.X - a.X) * (a.Y - p.Y) - (a.X - p.X) * (b.Y - a.Y)) / std::hypot(b.X - a.X, b.Y - a.Y);
}

double Nearest(const std::vector<PointF>& pts, PointF q) {
    double best = 1e9;
    for (const PointF& p : pts) best = std::min(best, double(std::hypot(p.X - q.X, p.Y - q.Y)));
    return best;
}

}  // namespace

TEST(DrawColumn, CreateFromRectGivesTheBodyTheCapAndBoundsOneAndAHalfHigh) {
    CCanvas layer;
    auto col = Column(layer, RectF(10, 20, 100, 80));
    ExpectNear(col->m_ptCap, PointF(60, 40));
    ExpectNear(Bounds(col->GetPath()), RectF(10, 0, 100, 40));  // the cap ellipse, d = 20
    EXPECT_NEAR(Bounds(col->GetBodyEdgePath()).GetBottom(), 120, 1e-3);  // the bottom arc
    ExpectNear(col->GetPosition(), RectF(10, 0, 100, 120));
    ExpectNear(col->m_rcReference, RectF(10, 0, 100, 120));
    EXPECT_EQ(col->GetHandleCount(2), 5);
    ExpectNear(col->GetHandle(1, 2), PointF(10, 20));
    ExpectNear(col->GetHandle(3, 2), PointF(110, 100));
    ExpectNear(col->GetHandle(5, 2), PointF(60, 40));

    // Filled red: the cap, the body and the bottom's front half; beside the bottom arc is white.
    Paint(*col, kRed, kBlack, 1);
    Picture pic(140, 140);
    pic.Paint([&](Gdiplus::Graphics* g) { col->Draw(g); });
    EXPECT_EQ(pic.At(60, 10), kRed);
    EXPECT_EQ(pic.At(60, 60), kRed);
    EXPECT_EQ(pic.At(60, 112), kRed);
    EXPECT_EQ(pic.At(14, 116), kWhite);
}

// Dragging vertex 2 (top right) up tilts the cap: the ellipse runs through both top corners with its
// axis along the new top edge and half-height d across it.
TEST(DrawColumn, CapTurnsToATiltedTopEdge) {
    CCanvas layer;
    auto col = Column(layer, RectF(10, 20, 100, 80));
    col->MoveHandleTo(2, PointF(110, -10), 2);  // world = contour here: the bounds keep their scale
    const PointF p0(10, 20), p1(110, -10);
    const double d = DistanceToLine(col->m_ptCap, p0, p1);
    const std::vector<PointF> cap = Flat(col->GetPath());
    EXPECT_LT(Nearest(cap, p0), 0.05);
    EXPECT_LT(Nearest(cap, p1), 0.05);
    double across = 0;
    for (const PointF& p : cap) across = std::max(across, DistanceToLine(p, p0, p1));
    EXPECT_NEAR(across, d, 0.05);
}

TEST(DrawColumn, CapPointOnTheTopEdgeGivesFlatEllipses) {
    CCanvas layer;
    auto col = Column(layer, RectF(10, 20, 100, 80));
    col->MoveHandleTo(5, PointF(60, 20), 2);
    EXPECT_NEAR(col->m_ptCap.Y, 20, 1e-4);
    const RectF cap = Bounds(col->GetPath());
    EXPECT_NEAR(cap.Height, 0, 1e-3);
    EXPECT_NEAR(cap.Width, 100, 1e-3);
    EXPECT_NEAR(Bounds(col->GetBodyEdgePath()).GetBottom(), 100, 1e-3);
    EXPECT_TRUE(Finite(col->GetPosition()));
    for (const PointF& p : Flat(col->GetBodyPath())) EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
}

TEST(DrawColumn, CapHandleMovesOnlyInY) {
    CCanvas layer;
    auto col = Column(layer, RectF(10, 20, 100, 80));
    col->MoveHandleTo(5, PointF(210, 240), 1);  // twice as large: world and contour frames differ
    ExpectNear(col->GetHandle(5, 2), PointF(110, 80));
    col->MoveHandleTo(5, PointF(195, 100), 2);  // sideways and up
    ExpectNear(col->m_ptCap, PointF(60, 50));
    EXPECT_NEAR(col->GetHandle(5, 2).X, 110, 1e-3);
}

TEST(DrawColumn, ZeroSizeStaysFinite) {
    CCanvas layer;
    auto col = Column(layer, RectF(10, 20, 0, 0));
    EXPECT_TRUE(Finite(col->GetPosition()));
    EXPECT_TRUE(Finite(col->m_rcReference));
    col->MoveHandleTo(5, PointF(60, 70), 1);
    for (int i = 1; i <= 5; ++i) {
        const PointF h = col->GetHandle(i, 2);
        EXPECT_TRUE(std::isfinite(h.X) && std::isfinite(h.Y));
    }
    Picture pic(80, 80);
    pic.Paint([&](Gdiplus::Graphics* g) { col->Draw(g); col->DrawOutlineOnly(g); });
}

// Dragged up and to the left the cap stays on the edge through the press point, now the lower one.
TEST(DrawColumn, ReversedDragPutsTheCapOnTheLowerEdge) {
    CCanvas layer;
    auto col = Column(layer, RectF(110, 100, -100, -80));
    const RectF cap = Bounds(col->GetPath());
    EXPECT_NEAR(cap.Y + cap.Height / 2, 100, 1e-3);
}

TEST(DrawColumn, MoveToLeavesTheFillFrameAndTransformedPathMapsFrameFirst) {
    CCanvas layer;
    auto col = Column(layer, RectF(10, 20, 100, 80));
    const RectF layout = col->m_rcLayout;
    EXPECT_EQ(col->MoveTo(col->GetPosition()), 0);
    EXPECT_EQ(col->MoveTo(RectF(10, 0, 200, 240)), 1);
    ExpectNear(col->m_rcLayout, layout);
    // Scaled by the frame and moved by the world matrix: the world path covers the world bounds.
    col->m_matTransform.Translate(300, 50);
    std::unique_ptr<GraphicsPath> world = col->GetTransformedPath();
    ASSERT_TRUE(world);
    ExpectNear(Bounds(world.get()), RectF(310, 50, 200, 240), 1e-2f);
}

TEST(DrawColumn, RecordIsTheCommonRecordTheContourTheOutlineFlagAndTheCapPoint) {
    CCanvas layer;
    auto col = Column(layer, RectF(10, 20, 100, 80));
    col->m_bOutline = 1;
    col->m_bClosed = 1;  // not stored
    std::vector<uint8_t> expected;
    {
        CArchive ar;
        col->CDrawObj::Serialize(ar);
        expected = ar.GetBuffer();
    }
    PutI32(expected, 1);
    PutI32(expected, 4);
    for (auto [x, y] : {std::pair{10, 20}, {110, 20}, {110, 100}, {10, 100}}) {
        PutF64(expected, x);
        PutF64(expected, y);
    }
    PutI32(expected, 4);
    for (int i = 0; i < 4; ++i) PutI32(expected, 3);
    PutI32(expected, 1);
    for (float v : {60.0f, 40.0f}) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        PutI32(expected, int32_t(bits));
    }
    const std::vector<uint8_t> bytes = Stored(*col);
    EXPECT_EQ(bytes, expected);

    std::unique_ptr<CDrawObj> loaded = ObjectKindFactory::Create(36, &layer);
    CArchive in(bytes);
    loaded->Serialize(in);
    loaded->RecalcPath();
    EXPECT_TRUE(in.IsEnd());
    auto* back = dynamic_cast<CDrawColumn*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_bClosed, 0);
    EXPECT_EQ(back->m_bOutline, 1);
    ExpectNear(Bounds(back->GetPath()), Bounds(col->GetPath()));
    EXPECT_EQ(Stored(*back), bytes);

    std::unique_ptr<CDrawObj> copy(col->Clone(&layer, 1));
    EXPECT_EQ(Stored(*copy), bytes);

    col->m_ptCap.Y = std::numeric_limits<float>::infinity();
    CArchive bad(Stored(*col));
    CDrawColumn target(&layer);
    EXPECT_THROW(target.Serialize(bad), CArchiveException);
}
