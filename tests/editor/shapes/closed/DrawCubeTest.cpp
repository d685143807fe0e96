// The cube: its layout from a dragged box, the depth-point case table (faces and the nine visible
// edges), handles, drawing and its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "../ShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawCube.h"
#include "editor/shapes/lines/DrawArc.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

std::unique_ptr<CDrawCube> Cube(CCanvas& layer, RectF rc) {
    auto c = std::make_unique<CDrawCube>(&layer);
    c->CreateFromRect(rc);
    return c;
}

// A straight edge with its ends in a fixed order, rounded to 1/100 unit.
using EdgeKey = std::tuple<long, long, long, long>;
EdgeKey Key(PointF a, PointF b) {
    auto r = [](float v) { return std::lround(v * 100); };
    std::pair<long, long> p{r(a.X), r(a.Y)}, q{r(b.X), r(b.Y)};
    if (q < p) std::swap(p, q);
    return {p.first, p.second, q.first, q.second};
}

// Every straight edge the path strokes (a closed figure also its closing edge).
std::vector<EdgeKey> Edges(const GraphicsPath* path) {
    std::vector<EdgeKey> out;
    if (!path) return out;
    const auto& pts = path->Points();
    const auto& types = path->Types();
    size_t start = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if ((types[i] & 0x07) == 0) start = i;
        if (i > start) out.push_back(Key(pts[i - 1], pts[i]));
        if ((types[i] & 0x80) && i > start) out.push_back(Key(pts[i], pts[start]));
    }
    return out;
}

RectF Bounds(const GraphicsPath* path) {
    RectF b;
    path->GetBounds(&b);
    return b;
}

PointF Centroid(const GraphicsPath* path) {
    PointF c;
    const auto& pts = path->Points();
    for (const PointF& p : pts) c = PointF(c.X + p.X, c.Y + p.Y);
    return PointF(c.X / pts.size(), c.Y / pts.size());
}

// The non-white pixels within 2 of the points of a segment, sampled every unit.
int InkAlong(const Picture& pic, PointF a, PointF b) {
    int ink = 0;
    const int n = int(std::hypot(b.X - a.X, b.Y - a.Y));
    for (int i = 0; i <= n; ++i) {
        const int x = int(a.X + (b.X - a.X) * i / std::max(n, 1)), y = int(a.Y + (b.Y - a.Y) * i / std::max(n, 1));
        bool hit = false;
        for (int dy = -1; dy <= 1 && !hit; ++dy)
            for (int dx = -1; dx <= 1 && !hit; ++dx) hit = pic.At(x + dx, y + dy) != kWhite;
        ink += hit;
    }
    return ink;
}

}  // namespace

TEST(DrawCube, CreateFromRectLaysOutTheFrontRectangleAndTheDepthPoint) {
    CCanvas layer;
    struct Case {
        RectF drag;
        RectF front;
        PointF depth;
    };
    const Case cases[] = {
        {RectF(10, 20, 100, 60), RectF(10, 20, 100, 60), PointF(122.5f, 10)},
        {RectF(10, 20, 100, 80), RectF(10, 20, 100, 80), PointF(122.5f, 20 - 80 / 6.0f)},
        // Dragged up and to the left: normalised first.
        {RectF(110, 100, -100, -80), RectF(10, 20, 100, 80), PointF(122.5f, 20 - 80 / 6.0f)},
        // Fractional corners are truncated for the contour, D is taken from the untruncated box.
        {RectF(-3.7f, 2.5f, 40, 30), RectF(-3, 2, 39, 30), PointF(-3.7f + 45, 2.5f - 5)},
    };
    for (const Case& c : cases) {
        auto cube = Cube(layer, c.drag);
        ExpectNear(cube->GetPosition(), c.front);
        ExpectNear(cube->m_rcReference, c.front);
        ExpectNear(cube->m_ptDepth, c.depth);
        EXPECT_EQ(cube->m_nDepthVert, 1);
        EXPECT_EQ(cube->m_nDepthHorz, 2);
        // The top face lies above the front, the right face right of it.
        EXPECT_LT(Bounds(cube->GetCapPath()).Y, c.front.Y);
        EXPECT_GT(Bounds(cube->GetSidePath()).GetRight(), c.front.GetRight());
        // The extent covers D.
        EXPECT_TRUE(cube->m_rcExtent.Contains(c.depth.X, c.depth.Y + 0.01f) ||
                    std::fabs(cube->m_rcExtent.GetRight() - c.depth.X) < 1e-3);
    }
}

// Every position of D against the front rectangle (0, 0)-(100, 60): the codes, the faces that show,
// and the nine visible edges, each stroked exactly once (four front edges among them).
TEST(DrawCube, DepthPointCaseTableGivesTheVisibleFacesAndNineEdgesOnce) {
    CCanvas layer;
    struct Case {
        const char* name;
        PointF depth;
        int vert, horz;
        int cap;   // -1 top face, 1 bottom face, 0 none
        int side;  // -1 left face, 1 right face, 0 none
    };
    const Case cases[] = {
        {"above right", {120, -12}, 1, 2, -1, 1},  {"above", {50, -12}, 1, 0, -1, -1},
        {"above left", {-20, -12}, 1, 1, -1, -1},  {"left", {-20, 30}, 0, 1, 1, -1},
        {"right", {120, 30}, 0, 2, 1, 1},          {"below", {50, 75}, 2, 0, 1, -1},
        {"below left", {-20, 75}, 2, 1, 1, -1},    {"below right", {120, 75}, 2, 2, 1, 1},
        {"on the right edge", {100, 30}, 0, 0, 0, 0}, {"on the bottom edge", {50, 60}, 0, 0, 0, 0},
        {"inside", {50, 30}, -1, -1, 0, 0},        {"on the top-left corner", {0, 0}, -1, -1, 0, 0},
    };
    const std::set<EdgeKey> front{Key({0, 0}, {100, 0}), Key({100, 0}, {100, 60}), Key({100, 60}, {0, 60}),
                                  Key({0, 60}, {0, 0})};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cube = Cube(layer, RectF(0, 0, 100, 60));
        cube->MoveHandleTo(1, c.depth, 2);
        EXPECT_EQ(cube->m_nDepthVert, c.vert);
        EXPECT_EQ(cube->m_nDepthHorz, c.horz);
        ExpectNear(cube->GetHandle(1, 2), c.depth);

        std::vector<EdgeKey> all = Edges(cube->GetPath());
        if (c.cap != 0 || c.vert != -1) {
            for (const auto* p : {cube->GetCapEdgePath(), cube->GetSidePath()}) {
                const auto e = Edges(p);
                all.insert(all.end(), e.begin(), e.end());
            }
        }
        const std::set<EdgeKey> distinct(all.begin(), all.end());
        EXPECT_EQ(distinct.size(), all.size()) << "an edge is stroked twice";
        for (const EdgeKey& f : front) EXPECT_EQ(distinct.count(f), 1u);
        if (c.cap == 0) {
            EXPECT_EQ(all.size(), 4u);
            EXPECT_EQ(cube->GetCapPath()->GetPointCount(), 0);
            EXPECT_EQ(cube->GetSideFillPath()->GetPointCount(), 0);
            continue;
        }
        EXPECT_EQ(all.size(), 9u);
        const RectF cap = Bounds(cube->GetCapPath()), side = Bounds(cube->GetSidePath());
        if (c.cap < 0) EXPECT_LT(cap.Y, 0); else EXPECT_GT(cap.GetBottom(), 60);
        if (c.side < 0) EXPECT_LT(side.X, 0); else EXPECT_GT(side.GetRight(), 100);
        EXPECT_EQ(Edges(cube->GetFrontPath()).size(), 4u);
    }
}

// Filled red and outlined black: the faces that show are red, the hidden sides stay white; with D
// inside or on an edge nothing is filled and only the front rectangle is stroked.
TEST(DrawCube, FillsTheShownFacesOnly) {
    CCanvas layer;
    struct Case {
        PointF depth;
        bool filled;
    };
    for (const Case& c : {Case{{150, 20}, true}, Case{{150, 190}, true}, Case{{10, 100}, true},
                          Case{{80, 100}, false}, Case{{140, 100}, false}}) {
        SCOPED_TRACE(testing::Message() << c.depth.X << ", " << c.depth.Y);
        auto cube = Cube(layer, RectF(40, 60, 100, 80));
        cube->MoveHandleTo(1, c.depth, 2);
        Paint(*cube, kRed, kBlack, 2);
        Picture pic(220, 240);
        pic.Paint([&](Gdiplus::Graphics* g) { cube->Draw(g); });
        EXPECT_EQ(pic.At(90, 100), c.filled ? kRed : kWhite);  // the front face
        EXPECT_TRUE(Near(pic.At(40, 100), kBlack, 120));        // its left edge is stroked either way
        if (!c.filled) continue;
        for (const auto* face : {cube->GetCapPath(), cube->GetSidePath()}) {
            const PointF m = Centroid(face);
            EXPECT_EQ(pic.At(int(m.X), int(m.Y)), kRed);
        }
    }
}

TEST(DrawCube, ReceedingFacesLieOutsideTheBoundsAndAResizeCarriesThem) {
    CCanvas layer;
    auto cube = Cube(layer, RectF(10, 20, 100, 60));
    // A point on the top face does not hit the cube; the front does.
    EXPECT_EQ(cube->HitTest(PointF(60, 12), 0), 0);
    EXPECT_NE(cube->HitTest(PointF(60, 50), 0), 0);
    PointF onTop(60, 18);  // the outline point found is on the front rectangle
    EXPECT_EQ(cube->GetNearestOutlinePoint(onTop), 1);
    ExpectNear(onTop, PointF(60, 20));
    // A resize through box handle 5 doubles the front rectangle; D keeps its place relative to it.
    cube->MoveHandleTo(5, PointF(210, 140), 1);
    ExpectNear(cube->GetPosition(), RectF(10, 20, 200, 120));
    ExpectNear(cube->GetHandle(1, 2), PointF(10 + 112.5f * 2, 20 - 10 * 2));
    // The shadow bounds follow the whole cube.
    const RectF shadow = cube->GetShadowBounds();
    EXPECT_NEAR(shadow.Y, 0, 1e-3);
    EXPECT_NEAR(shadow.GetRight(), 235, 1e-3);
    EXPECT_EQ(cube->MoveTo(cube->GetPosition()), 0);
}

TEST(DrawCube, ZeroSizeStaysFinite) {
    CCanvas layer;
    auto cube = Cube(layer, RectF(10, 20, 0, 0));
    ExpectNear(cube->m_rcReference, RectF(10, 20, 0.1f, 0.1f));
    EXPECT_TRUE(Finite(cube->GetShadowBounds()));
    cube->MoveHandleTo(5, PointF(50, 60), 1);
    const PointF d = cube->GetHandle(1, 2);
    EXPECT_TRUE(std::isfinite(d.X) && std::isfinite(d.Y));
    Picture pic(80, 80);
    pic.Paint([&](Gdiplus::Graphics* g) { cube->Draw(g); cube->DrawOutlineOnly(g); });
}

TEST(DrawCube, HandlesByModeAndVertexDragWithCtrl) {
    CCanvas layer;
    auto cube = Cube(layer, RectF(0, 0, 100, 60));
    EXPECT_EQ(cube->GetHandleCount(1), 10);
    EXPECT_EQ(cube->GetHandleCount(3), 10);
    EXPECT_EQ(cube->GetHandleCount(2), 1);
    EXPECT_EQ(cube->GetHandleCount(0), 1);
    EXPECT_EQ(cube->GetHandleCursor(1, 2), cube->CDrawObj::GetHandleCursor(1, 2));
    EXPECT_EQ(cube->GetHandleCursor(11, 2), CursorSlot::Sys(CursorSlot::System::Cross));
    PointF near(114, -12);
    EXPECT_EQ(cube->HitTestVertex(near), 1);
    ExpectNear(near, cube->GetHandle(1, 2));

    auto vertex = [](const CDrawCube& c, int k) {
        std::unique_ptr<RazevoVari::Edge> e(c.m_contour->GetByIndex(k + 1));
        return PointF(float(e->P1.x), float(e->P1.y));
    };
    cube->MoveHandleToWithKeys(13, PointF(100, -10), 2, kKeyControl);  // vertex 1, top right
    ExpectNear(vertex(*cube, 1), PointF(100, -10));
    ExpectNear(vertex(*cube, 0), PointF(0, 0));
    cube->MoveHandleToWithKeys(5, PointF(-5, -5), 1, kKeyControl);  // any handle up to 12: vertex 0
    ExpectNear(vertex(*cube, 0), PointF(-5, -5));
    EXPECT_EQ(cube->MoveHandleToWithKeys(12 + 8, PointF(1, 1), 2, 0), 0);  // without Ctrl: nothing
    ExpectNear(vertex(*cube, 0), PointF(-5, -5));
}

TEST(DrawCube, RecordIsTheCommonRecordTheContourTheOutlineFlagAndTheDepthPoint) {
    CCanvas layer;
    auto cube = Cube(layer, RectF(10, 20, 100, 60));
    cube->m_bOutline = 1;
    cube->MoveHandleTo(1, PointF(-7.25f, 95.5f), 2);

    std::vector<uint8_t> expected;
    {
        CArchive ar;
        cube->CDrawObj::Serialize(ar);
        expected = ar.GetBuffer();
    }
    PutI32(expected, 1);  // closed
    PutI32(expected, 4);
    for (auto [x, y] : {std::pair{10, 20}, {110, 20}, {110, 80}, {10, 80}}) {
        PutF64(expected, x);
        PutF64(expected, y);
    }
    PutI32(expected, 4);
    for (int i = 0; i < 4; ++i) PutI32(expected, 3);
    PutI32(expected, 1);  // outline flag
    for (float v : {-7.25f, 95.5f}) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        PutI32(expected, int32_t(bits));
    }
    const std::vector<uint8_t> bytes = Stored(*cube);
    EXPECT_EQ(bytes, expected);

    std::unique_ptr<CDrawObj> loaded = ObjectKindFactory::Create(37, &layer);
    CArchive in(bytes);
    loaded->Serialize(in);
    loaded->RecalcPath();
    EXPECT_TRUE(in.IsEnd());
    auto* back = dynamic_cast<CDrawCube*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nDepthVert, 2);
    EXPECT_EQ(back->m_nDepthHorz, 1);
    EXPECT_EQ(Edges(back->GetSidePath()), Edges(cube->GetSidePath()));
    EXPECT_EQ(Stored(*back), bytes);

    // A copy draws the same and is independent.
    std::unique_ptr<CDrawObj> copy(cube->Clone(&layer, 1));
    EXPECT_EQ(Stored(*copy), bytes);
    EXPECT_EQ(Edges(static_cast<CDrawCube*>(copy.get())->GetCapEdgePath()), Edges(cube->GetCapEdgePath()));

    // A depth point that is not a number fails the load.
    cube->m_ptDepth.X = std::numeric_limits<float>::quiet_NaN();
    CArchive bad(Stored(*cube));
    CDrawCube target(&layer);
    EXPECT_THROW(target.Serialize(bad), CArchiveException);
}

// The marker: the rising diagonal only when the truncated width and height agree; the 45-degree line
// from the top-left corner always, reaching 20 units past the square of side width.
TEST(DrawCube, ArcCubeMarkerDrawsTheDiagonalOnlyForSquareBounds) {
    CCanvas layer;
    for (float h : {40.7f, 41.0f}) {
        SCOPED_TRACE(h);
        CDrawObj o(&layer);
        o.SetBoundRect(RectF(20, 20, 40, h));
        o.m_line.Edit().SetLineColor(Gdiplus::Color(0xFF000000));
        Picture pic(120, 120);
        pic.Paint([&](Gdiplus::Graphics* g) { DrawArcCubeMarker(g, o); });
        const bool square = h < 41;
        EXPECT_EQ(InkAlong(pic, PointF(50, 20 + h / 4), PointF(60, 20)) > 3, square);
        EXPECT_GT(InkAlong(pic, PointF(62, 62), PointF(80, 80)), 3);
        EXPECT_EQ(InkAlong(pic, PointF(84, 84), PointF(100, 100)), 0);
    }
}

// The cube's and the arc's drag feedback end with the marker.
TEST(DrawCube, DragFeedbackOfCubeAndArcShowsTheMarker) {
    CCanvas layer;
    auto cube = Cube(layer, RectF(20, 40, 40, 30));
    CDrawArc arc(&layer);
    arc.SetBoundRect(RectF(20, 40, 40, 30));
    arc.RecalcPath();
    for (CDrawObj* o : {static_cast<CDrawObj*>(cube.get()), static_cast<CDrawObj*>(&arc)}) {
        SCOPED_TRACE(o->GetRuntimeClass());
        Picture pic(120, 140);
        pic.Paint([&](Gdiplus::Graphics* g) { o->DrawOutlineOnly(g); });
        EXPECT_GT(InkAlong(pic, PointF(64, 84), PointF(78, 98)), 3);
    }
}
