// The tool base class: its statics, the edge snap, the drag angle, the outline snap, the double click,
// the adjust tool's presses and the connection-point marker.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/view/DrawTool.h"
#include "editor/view/RectTool.h"
#include "editor/view/SelectTool.h"
#include "tests/editor/view/FakeToolView.h"
#include "tests/editor/view/ToolTestFigures.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

struct DrawToolFixture : ::testing::Test {
    CCanvas layer;
    FakeToolView view{&layer};
};

}  // namespace

TEST(DrawToolStatics, EveryNewToolResetsTheGestureStatics) {
    CCanvas layer;
    const auto dirty = [] {
        CDrawTool::c_selectMode = CDrawTool::kRotate;
        CDrawTool::c_nDownFlags = kMouseShift;
        CDrawTool::c_nDragHandle = 7;
        CDrawTool::c_down = PointF(5, 6);
        CDrawTool::c_last = PointF(7, 8);
    };
    const auto expectReset = [](int shape) {
        EXPECT_EQ(CDrawTool::c_drawShape, shape);
        EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
        EXPECT_EQ(CDrawTool::c_nDownFlags, 0u);
        EXPECT_EQ(CDrawTool::c_nDragHandle, 0);
        EXPECT_EQ(std::make_pair(CDrawTool::c_down.X, CDrawTool::c_down.Y), std::make_pair(0.0f, 0.0f));
        EXPECT_EQ(std::make_pair(CDrawTool::c_last.X, CDrawTool::c_last.Y), std::make_pair(0.0f, 0.0f));
    };
    dirty();
    CSelectTool select(&layer);
    expectReset(0);
    dirty();
    CRectTool rect(9, &layer);
    expectReset(9);
    dirty();
    CDrawTool adjust(1, &layer);
    expectReset(1);
}

// The eight edge pairs, each met alone, in their order; the moving object's bounds are
// (100, 100, 50, 40): left 100, top 100, right 150, bottom 140.
TEST_F(DrawToolFixture, EdgeSnapTriesTheEightEdgePairsInTheirOrder) {
    struct Case {
        const char* pair;
        RectF other;
        PointF shift;  // what the snap adds to the point
    };
    const Case cases[] = {
        {"1 left to left", {101, 300, 10, 10}, {1, 0}},
        {"2 top to top", {300, 99, 10, 10}, {0, -1}},
        {"3 bottom to bottom", {300, 131, 10, 10}, {0, 1}},
        {"4 right to right", {142, 300, 10, 10}, {2, 0}},
        {"5 its right to our left", {80, 300, 21, 10}, {1, 0}},
        {"6 its left to our right", {148, 300, 10, 10}, {-2, 0}},
        {"7 its top to our bottom", {300, 141, 10, 10}, {0, 1}},
        {"8 its bottom to our top", {300, 80, 10, 19}, {0, -1}},
        {"left before top", {101, 99, 10, 10}, {1, 0}},
        {"a tolerance of exactly 2 passes", {98, 300, 10, 10}, {-2, 0}},
        {"2.5 away fails", {97.5f, 300, 10, 10}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        CCanvas canvas;
        FakeToolView v(&canvas);
        CDrawTool tool(1, &canvas);
        AddFigure(canvas, c.other.X, c.other.Y, c.other.Width, c.other.Height);
        CDrawRect moving(&canvas);
        moving.CreateRect(RectF(100, 100, 50, 40));
        PointF pt(500, 500);
        const bool moved = c.shift.X != 0 || c.shift.Y != 0;
        EXPECT_EQ(tool.SnapToEdges(&pt, &v, &moving), moved ? 1 : 0);
        EXPECT_EQ(std::make_pair(pt.X, pt.Y), std::make_pair(500 + c.shift.X, 500 + c.shift.Y));
    }
}

// The first member (from the bottom) that has a passing pair decides; the switch turns it all off;
// the layer object the moving clone was made from is never met.
TEST_F(DrawToolFixture, EdgeSnapStopsAtTheFirstMemberAndHonoursTheSwitchAndTheClonesOrigin) {
    CDrawTool tool(1, &layer);
    CDrawRect* original = AddFigure(layer, 100, 100, 50, 40);
    AddFigure(layer, 148, 300, 10, 10);  // pair 6
    AddFigure(layer, 101, 300, 10, 10);  // pair 1, but above
    std::unique_ptr<CDrawObj> clone(original->Clone(&layer, 1));
    PointF pt(0, 0);
    EXPECT_EQ(tool.SnapToEdges(&pt, &view, clone.get()), 1);
    EXPECT_EQ(std::make_pair(pt.X, pt.Y), std::make_pair(-2.0f, 0.0f));

    view.snapToEdges = false;
    pt = PointF(0, 0);
    EXPECT_EQ(tool.SnapToEdges(&pt, &view, clone.get()), 0);
    EXPECT_EQ(std::make_pair(pt.X, pt.Y), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(tool.SnapToEdges(&pt, &view, nullptr), 0);
}

// Every object of the selection moves, so none is a snap target, even those that are not the
// dragged copy itself.
TEST_F(DrawToolFixture, EdgeSnapIgnoresTheWholeSelection) {
    CDrawTool tool(1, &layer);
    CDrawRect* a = AddFigure(layer, 100, 100, 50, 40);
    CDrawRect* b = AddFigure(layer, 300, 100, 50, 40);
    layer.AddToSelection(a);
    layer.AddToSelection(b);
    std::unique_ptr<CDrawObj> group(layer.m_lstSelection.front()->Clone(&layer, 1));
    PointF pt(0, 0);
    EXPECT_EQ(tool.SnapToEdges(&pt, &view, group.get()), 0);  // its own left and top edges are a's
    // A figure outside the selection is still met.
    AddFigure(layer, 101, 500, 10, 10);
    EXPECT_EQ(tool.SnapToEdges(&pt, &view, group.get()), 1);
    EXPECT_EQ(pt.X, 1.0f);
}

// The turn of a drag about the rotation centre (0, 0), brought into [-pi, pi].
TEST(DrawToolAngle, GetDragAngleWrapsAtPlusMinusPi) {
    CCanvas layer;
    TestRect* obj = MakeRect(&layer, -10, -10, 20, 20);
    std::unique_ptr<CDrawObj> owned(obj);
    const double a = std::atan(0.1);  // the angle of (10, 1) from the x axis
    struct Case {
        const char* what;
        PointF from, to;
        double expected;
    };
    const Case cases[] = {
        {"a quarter turn clockwise on screen", {10, 0}, {0, 10}, kPi / 2},
        {"a quarter turn back", {0, 10}, {10, 0}, -kPi / 2},
        {"across the positive x axis upwards", {10, 1}, {10, -1}, -2 * a},
        {"across the positive x axis downwards", {10, -1}, {10, 1}, 2 * a},
        {"across the negative x axis", {-10, -1}, {-10, 1}, -2 * a},
        {"just short of half a turn", {10, 0}, {-10, 0.001f}, kPi - 1e-4},
        {"just past half a turn answers the short way back", {10, 0}, {-10, -0.001f}, -(kPi - 1e-4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double d = CDrawTool::GetDragAngle(obj, c.from, c.to);
        EXPECT_NEAR(d, c.expected, 1e-6);
        EXPECT_LE(std::fabs(d), kPi);
    }
}

// The outline snap of a creating press signals a point on another figure's outline with cursor 18
// and answers the point itself in every case.
TEST_F(DrawToolFixture, SnapPointSignalsAPointOnAnOutlineAndAnswersThePoint) {
    CDrawRect* f = AddFigure(layer, 20, 30, 100, 60);
    CDrawTool tool(1, &layer);
    struct Case {
        const char* where;
        PointF at;
        CDrawObj* exclude;
        int snapped;
    };
    const Case cases[] = {
        {"on the left edge", {20, 50}, nullptr, 1},
        {"inside", {70, 60}, nullptr, 0},
        {"outside", {300, 300}, nullptr, 0},
        {"on the edge of the excluded figure", {20, 50}, f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        view.cursor = CursorSlot();
        const PointF r = tool.SnapPoint(c.at, &view, c.exclude);
        EXPECT_EQ(std::make_pair(r.X, r.Y), std::make_pair(c.at.X, c.at.Y));
        EXPECT_EQ(tool.m_bSnapped, c.snapped);
        EXPECT_EQ(view.cursor == CursorSlot::Table(18), c.snapped == 1);
    }
}

// Destroying a tool in the middle of a move frees its clone; the layer stays as it was.
TEST_F(DrawToolFixture, DestroyingAToolMidDragLeavesTheLayerAsItWas) {
    CDrawRect* f = AddFigure(layer, 20, 30, 100, 60);
    layer.AddToSelection(f);
    const auto before = Bytes(f);
    {
        CSelectTool tool(&layer);
        Gesture(view, tool).Press(40, 40).Move(90, 90);
        EXPECT_EQ(tool.m_pWorking->GetMemberCount(), 1);
    }
    ASSERT_EQ(layer.GetMemberCount(), 1);
    EXPECT_EQ(layer.m_lstMembers.front(), f);
    EXPECT_EQ(Bytes(f), before);
    EXPECT_EQ(layer.m_lstUndoTitles.size(), 1u);
}

// Edits stay within the drawing's reach: a nudge (or any gesture) that would carry a figure beyond
// GeometryLimits, where the saved drawing could not be opened, commits nothing; up to it, it does.
TEST_F(DrawToolFixture, AnEditThatWouldLeaveTheDrawingsReachCommitsNothing) {
    CDrawRect* f = AddFigure(layer, 0, 0, 10, 10);
    layer.AddToSelection(f);
    CSelectTool tool(&layer);
    const struct {
        float step;
        bool moves;
    } nudges[] = {{1e9f, false}, {5e8f, true}, {5e8f, false}, {-5e8f, true}};
    float x = 0;
    for (const auto& n : nudges) {
        SCOPED_TRACE(n.step);
        const size_t steps = layer.m_lstUndoTitles.size();
        tool.m_fNudgeStep = n.step;
        tool.OnKeyNudge(&view, kVkRight);
        if (n.moves) x += n.step;
        EXPECT_EQ(layer.m_lstUndoTitles.size(), steps + (n.moves ? 1 : 0));
        ASSERT_EQ(layer.GetMemberCount(), 1);
        EXPECT_EQ(layer.m_lstMembers.front()->GetWorldBounds().X, x);
        EXPECT_EQ(tool.m_pWorking->GetMemberCount(), 0);
    }
}

TEST_F(DrawToolFixture, DoubleClickWithShiftDeselectsOtherwiseOpensASingleSelection) {
    auto* a = new OpenCounter(&layer);
    a->SetBoundRect(RectF(0, 0, 40, 40));
    auto* b = new OpenCounter(&layer);
    b->SetBoundRect(RectF(100, 0, 40, 40));
    layer.AddObjects({a, b}, "x");
    CDrawTool tool(1, &layer);
    Gesture g(view, tool);

    layer.AddToSelection(a);
    g.DoubleClick(20, 20);
    EXPECT_EQ(a->opened, 1);
    layer.AddToSelection(b);
    g.DoubleClick(20, 20);  // two selected: nothing opens
    EXPECT_EQ(a->opened + b->opened, 1);
    g.DoubleClick(300, 300, kMouseShift);  // empty space: nothing changes
    EXPECT_EQ(view.SelectedFigures().size(), 2u);
    g.DoubleClick(120, 20, kMouseShift);
    ASSERT_EQ(view.SelectedFigures().size(), 1u);
    EXPECT_EQ(view.SelectedFigures().front(), a);
}

// In node editing the rotation handle is dragged like any other handle; outside it turns the
// object. A connector is resized whatever handle is pressed.
TEST_F(DrawToolFixture, TheRotationHandleTurnsExceptInNodeEditingAndNeverForConnectors) {
    struct Case {
        const char* what;
        bool connector;
        int editMode;
        int state;
    };
    const Case cases[] = {
        {"ordinary handles", false, 1, CDrawTool::kRotate},
        {"node editing", false, 2, CDrawTool::kResize},
        {"a connector", true, 1, CDrawTool::kResize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCanvas canvas;
        FakeToolView v(&canvas);
        CDrawTool tool(1, &canvas);
        TestRect* obj = c.connector ? new LinkStub(&canvas, {}) : new TestRect(&canvas);
        obj->SetBoundRect(RectF(20, 30, 100, 60));
        obj->m_ptRotateCenter = PointF(70, 60);
        canvas.AddObjects({obj}, "x");
        canvas.AddToSelection(obj);
        canvas.m_nEditMode = c.editMode;
        const PointF h = obj->GetHandle(10, c.editMode);
        ASSERT_EQ(obj->HitTest(PointF(std::trunc(h.X), std::trunc(h.Y)), c.editMode), 10);
        Gesture(v, tool).Press(std::trunc(h.X), std::trunc(h.Y));
        EXPECT_EQ(CDrawTool::c_selectMode, c.state);
        EXPECT_EQ(CDrawTool::c_nDragHandle, 10);
        if (c.state == CDrawTool::kRotate)
            EXPECT_EQ(v.cursor, CursorSlot::Table(11));
        Gesture(v, tool).Release(std::trunc(h.X), std::trunc(h.Y));
        EXPECT_EQ(tool.m_pWorking->GetMemberCount(), 0);
    }
}

// A click on a handle followed by a drag of another handle resizes by the second drag only: the
// click leaves nothing in the working group.
TEST_F(DrawToolFixture, AClickOnAHandleLeavesNothingForTheNextDrag) {
    CDrawRect* f = AddFigure(layer, 20, 30, 100, 60);
    layer.AddToSelection(f);
    CDrawTool tool(1, &layer);
    Gesture g(view, tool);
    g.Click(120, 90);  // handle 5
    EXPECT_EQ(tool.m_pWorking->GetMemberCount(), 0);
    EXPECT_EQ(layer.m_lstUndoTitles.size(), 1u);
    g.Drag(20, 30, 10, 20);  // handle 1
    ExpectRectNear(layer.m_lstMembers.front()->GetWorldBounds(), RectF(10, 20, 110, 70));
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "设置对象大小");
}

// Leaving the client area during a move keeps the mouse (the release must come back to the view);
// the copy waits at the last point inside, follows again when the pointer comes back, and the
// release commits.
TEST_F(DrawToolFixture, LeavingTheViewDuringAMoveKeepsTheCaptureAndTheMoveGoesOn) {
    CDrawRect* f = AddFigure(layer, 20, 30, 100, 60);
    layer.AddToSelection(f);
    CSelectTool tool(&layer);
    Gesture g(view, tool);
    g.Press(40, 40);
    EXPECT_TRUE(view.capture);
    g.Move(50, 40);
    g.Move(800, 40);  // client x 900: outside
    EXPECT_TRUE(view.capture);
    ExpectRectNear(tool.m_pWorking->GetMemberAt(0)->GetWorldBounds(), RectF(30, 30, 100, 60));
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kMove);
    g.Move(60, 40);
    g.Release(60, 40);
    ExpectRectNear(layer.m_lstMembers.front()->GetWorldBounds(), RectF(40, 30, 100, 60));
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "调整位置");
}

// A press while an embedded object is active in place only closes it.
TEST_F(DrawToolFixture, APressWhileAnEmbeddedObjectIsActiveOnlyClosesIt) {
    CDrawRect* f = AddFigure(layer, 20, 30, 100, 60);
    CSelectTool tool(&layer);
    view.inPlaceItem = true;
    Gesture(view, tool).Press(40, 40);
    EXPECT_FALSE(view.capture);
    EXPECT_TRUE(layer.m_lstSelection.empty());
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_EQ(view.propertyBarUpdates, 1);
    Gesture(view, tool).Press(40, 40);  // the next press picks
    EXPECT_EQ(layer.m_lstSelection.front(), f);
}

// The marker of a connection point: a light square of half side m_fMarkerHalfSize with a red cross.
TEST_F(DrawToolFixture, TheConnectionMarkerIsALightSquareWithARedCross) {
    CDrawTool tool(1, &layer);
    tool.m_bSnapped = 1;
    tool.m_ptMarker = PointF(20, 20);
    tool.m_fMarkerHalfSize = 4;
    Gdiplus::Bitmap bmp(40, 40);
    {
        Gdiplus::Graphics g(&bmp);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        CDC dc(g.GetCairo());
        tool.Draw(&dc);
        tool.m_bSnapped = 0;
        tool.m_ptMarker = PointF(5, 5);
        tool.Draw(&dc);  // no marker while nothing is snapped
    }
    struct Probe {
        int x, y;
        uint32_t colour;
        const char* what;
    };
    constexpr uint32_t kFill = 0xFF8080FF, kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;
    const Probe probes[] = {
        {17, 17, kFill, "square"},         {23, 18, kFill, "square, right part"},
        {20, 17, kRed, "vertical bar"},    {17, 20, kRed, "horizontal bar"},
        {24, 24, kWhite, "past the square"}, {15, 15, kWhite, "before the square"},
        {5, 5, kWhite, "no marker once the snap is gone"},
    };
    for (const Probe& p : probes) {
        Gdiplus::Color c;
        bmp.GetPixel(p.x, p.y, &c);
        EXPECT_EQ(c.GetValue(), p.colour) << p.what << " (" << p.x << ", " << p.y << ")";
    }
}
