// The select tool (and the base protocol it runs on) driven by gesture scripts on a fake view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "editor/model/DrawComboSel.h"
#include "editor/view/SelectTool.h"
#include "editor/view/ToolView.h"
#include "tests/editor/view/FakeToolView.h"
#include "tests/editor/view/ToolTestFigures.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

struct SelectToolFixture : ::testing::Test {
    CCanvas layer;
    FakeToolView view{&layer};
    CSelectTool tool{&layer};
    Gesture g{view, tool};
};

}  // namespace

// Move, resize and rotate are one titled step each; undo restores the exact figure and redo the
// edited one.
TEST_F(SelectToolFixture, MoveResizeAndRotateAreOneStepEachAndUndoRestoresTheExactGeometry) {
    struct Case {
        const char* title;
        // The drag, as a function of the figure (so handles are found where they are).
        PointF (*from)(const CDrawObj&);
        PointF to;
        RectF expectedBounds;  // world bounds after the drag
        double expectedAngle;  // degrees
    };
    const Case cases[] = {
        {"调整位置", [](const CDrawObj&) { return PointF(60, 50); }, {90, 70}, {50, 50, 100, 60}, 0},
        {"设置对象大小", [](const CDrawObj& f) { return f.GetHandle(5, 1); }, {150, 110}, {20, 30, 130, 80}, 0},
        // The rotation handle above the centre is dragged to the right of the centre: a quarter turn.
        {"图形旋转", [](const CDrawObj& f) { return f.GetHandle(10, 1); }, {170, 60}, {40, 10, 60, 100}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CCanvas canvas;
        FakeToolView v(&canvas);
        CSelectTool t(&canvas);
        CDrawRect* figure = AddFigure(canvas, 20, 30, 100, 60);
        canvas.AddToSelection(figure);
        const auto before = Bytes(figure);
        const PointF from = c.from(*figure);
        // One step: a drag step that passes a corner's box is pulled onto the corner by the hover
        // test, which would make the turn depend on the path.
        Gesture(v, t).Drag(std::trunc(from.X), std::trunc(from.Y), c.to.X, c.to.Y, 0, 1);

        ASSERT_EQ(canvas.GetMemberCount(), 1);
        CDrawObj* edited = canvas.m_lstMembers.front();
        EXPECT_NE(edited, figure);  // the edited copy took the figure's place
        EXPECT_EQ(edited->m_guid, figure->m_guid);
        ExpectRectNear(edited->GetWorldBounds(), c.expectedBounds, 0.01f);
        EXPECT_NEAR(edited->GetPointAngle(), c.expectedAngle, 0.01);
        ASSERT_EQ(canvas.m_lstUndoTitles.size(), 2u);
        EXPECT_EQ(canvas.m_lstUndoTitles.front(), c.title);
        EXPECT_EQ(canvas.m_lstSelection.front(), edited);
        EXPECT_EQ(t.m_pWorking->GetMemberCount(), 0);
        const auto after = Bytes(edited);

        ASSERT_EQ(canvas.Undo(), 1);
        ASSERT_EQ(canvas.m_lstMembers.front(), figure);
        EXPECT_EQ(Bytes(figure), before);
        ASSERT_EQ(canvas.Redo(), 1);
        EXPECT_EQ(Bytes(canvas.m_lstMembers.front()), after);
    }
}

// A multi-selection moves as one step; the layer's figures take the moved places and the selection
// then names them (not copies of them).
TEST_F(SelectToolFixture, AMovedMultiSelectionIsOneStepAndTheSelectionNamesTheLayersFigures) {
    CDrawRect* a = AddFigure(layer, 0, 0, 40, 40);
    CDrawRect* b = AddFigure(layer, 100, 0, 40, 40);
    layer.AddToSelection(a);
    layer.AddToSelection(b);
    ASSERT_EQ(layer.m_lstSelection.size(), 1u);
    g.Drag(20, 20, 50, 70);

    ASSERT_EQ(layer.GetMemberCount(), 2);
    ExpectRectNear(layer.m_lstMembers.front()->GetWorldBounds(), RectF(30, 50, 40, 40));
    ExpectRectNear(layer.m_lstMembers.back()->GetWorldBounds(), RectF(130, 50, 40, 40));
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "调整位置  多个图形");
    const auto figures = view.SelectedFigures();
    ASSERT_EQ(figures.size(), 2u);
    for (const CDrawObj* f : figures)
        EXPECT_GE(layer.GetMemberIndex(f), 0) << "the selection names a figure outside the layer";
    ExpectRectNear(layer.m_lstSelection.front()->GetWorldBounds(), RectF(30, 50, 140, 40));

    // The moved selection moves again from where it now is.
    g.Drag(50, 70, 60, 70);
    ExpectRectNear(layer.m_lstMembers.front()->GetWorldBounds(), RectF(40, 50, 40, 40));
    layer.Undo();
    layer.Undo();
    ExpectRectNear(layer.m_lstMembers.front()->GetWorldBounds(), RectF(0, 0, 40, 40));
    ExpectRectNear(layer.m_lstMembers.back()->GetWorldBounds(), RectF(100, 0, 40, 40));
}

// A moved multi-selection never snaps to its own figures: dragged a unit at a time it follows the
// pointer instead of sticking where it started.
TEST_F(SelectToolFixture, AMovedMultiSelectionDoesNotSnapToItself) {
    CDrawRect* a = AddFigure(layer, 0, 0, 40, 40);
    CDrawRect* b = AddFigure(layer, 100, 0, 40, 40);
    layer.AddToSelection(a);
    layer.AddToSelection(b);
    ASSERT_TRUE(view.snapToEdges);
    g.Press(20, 20).Move(21, 20).Move(22, 20).Move(23, 20).Release(23, 20);
    ExpectRectNear(layer.m_lstMembers.front()->GetWorldBounds(), RectF(3, 0, 40, 40));
    ExpectRectNear(layer.m_lstMembers.back()->GetWorldBounds(), RectF(103, 0, 40, 40));
}

// A single moved figure snaps to another figure's edge, and follows the pointer exactly when the
// switch is off.
TEST_F(SelectToolFixture, AMoveSnapsToAnotherFiguresEdgeUnlessTheSwitchIsOff) {
    for (bool snap : {true, false}) {
        SCOPED_TRACE(snap);
        CCanvas canvas;
        FakeToolView v(&canvas);
        v.snapToEdges = snap;
        CSelectTool t(&canvas);
        AddFigure(canvas, 0, 200, 40, 40);  // far below: only its left edge (x = 0) can be met
        CDrawRect* moved = AddFigure(canvas, 10, 0, 40, 40);
        canvas.AddToSelection(moved);
        // The left edge comes to x = 1 at the last step: within 2 of the other figure's left edge.
        // (The press keeps away from the centre, where the rotation centre's handle lies.)
        Gesture(v, t).Press(30, 30).Move(25, 30).Move(21, 30).Move(21, 30).Release(21, 30);
        const float left = canvas.m_lstMembers.back()->GetWorldBounds().X;
        EXPECT_FLOAT_EQ(left, snap ? 0.0f : 1.0f);
    }
}

// Ctrl holds a drag to the horizontal, Shift to the vertical; with both, horizontal.
TEST_F(SelectToolFixture, CtrlAndShiftLockTheMoveToOneAxis) {
    struct Case {
        unsigned mods;
        PointF topLeft;
    };
    const Case cases[] = {
        {0, {50, 20}}, {kMouseControl, {50, 0}}, {kMouseShift, {20, 20}}, {kMouseControl | kMouseShift, {50, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mods);
        CCanvas canvas;
        FakeToolView v(&canvas);
        CSelectTool t(&canvas);
        CDrawRect* f = AddFigure(canvas, 20, 0, 40, 40);
        canvas.AddToSelection(f);
        Gesture gesture(v, t);
        gesture.Press(30, 10);  // the press itself is plain: a Shift press elsewhere would not grab
        gesture.Move(45, 20, c.mods).Move(60, 30, c.mods).Release(60, 30, c.mods);
        const RectF r = canvas.m_lstMembers.front()->GetWorldBounds();
        EXPECT_EQ(std::make_pair(r.X, r.Y), std::make_pair(c.topLeft.X, c.topLeft.Y));
    }
}

// Shift-click adds an object to the selection and takes it out again; on empty space it keeps the
// selection.
TEST_F(SelectToolFixture, ShiftClickTogglesAndKeepsTheSelectionOnEmptySpace) {
    CDrawRect* a = AddFigure(layer, 0, 0, 40, 40);
    CDrawRect* b = AddFigure(layer, 100, 0, 40, 40);
    struct Step {
        const char* what;
        PointF at;
        unsigned mods;
        std::vector<const CDrawObj*> selected;
    };
    const Step steps[] = {
        {"click a", {20, 20}, 0, {a}},
        {"shift-click b adds it", {120, 20}, kMouseShift, {a, b}},
        {"shift-click on empty space keeps both", {70, 200}, kMouseShift, {a, b}},
        {"shift-click a takes it out", {20, 20}, kMouseShift, {b}},
        {"shift-click a adds it again", {20, 20}, kMouseShift, {a, b}},
        {"shift-click b takes it out", {120, 20}, kMouseShift, {a}},
        {"a plain click on empty space clears", {70, 200}, 0, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        g.Click(s.at.X, s.at.Y, s.mods);
        auto selected = view.SelectedFigures();
        std::sort(selected.begin(), selected.end());
        auto expected = s.selected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(selected, expected);
        EXPECT_EQ(tool.m_pWorking->GetMemberCount(), 0);
        EXPECT_EQ(layer.GetMemberCount(), 2);
    }
    EXPECT_EQ(layer.m_lstUndoTitles.size(), 2u);  // clicks record nothing
}

// Clicks on a stack of overlapping figures go down the stack and wrap to the top.
TEST_F(SelectToolFixture, ClicksOnAStackCycleDownwardsAndWrap) {
    CDrawRect* bottom = AddFigure(layer, 0, 0, 60, 60);
    CDrawRect* middle = AddFigure(layer, 10, 10, 60, 60);
    CDrawRect* top = AddFigure(layer, 20, 20, 60, 60);
    const CDrawObj* expected[] = {middle, bottom, top, middle};
    for (const CDrawObj* e : expected) {
        g.Click(25, 45);  // inside all three, away from their handles
        ASSERT_EQ(layer.m_lstSelection.size(), 1u);
        EXPECT_EQ(layer.m_lstSelection.front(), e);
    }
    // A click on a figure with nothing below it under the pointer keeps it selected.
    g.Click(75, 75);
    EXPECT_EQ(layer.m_lstSelection.front(), top);
}

// A drag from empty space spans a rubber band; the figures it meets become the selection.
TEST_F(SelectToolFixture, ARubberBandFromEmptySpaceSelectsTheFiguresItMeets) {
    CDrawRect* a = AddFigure(layer, 0, 0, 20, 20);
    CDrawRect* b = AddFigure(layer, 100, 0, 20, 20);
    AddFigure(layer, 300, 300, 20, 20);
    g.Press(150, 50);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kRubberBand);
    g.Move(60, 30).Move(10, 10);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kRubberBand);
    EXPECT_FALSE(view.invalidated.empty());  // the band is repainted, not inverted
    g.Release(10, 10);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    auto selected = view.SelectedFigures();
    std::sort(selected.begin(), selected.end());
    std::vector<const CDrawObj*> expected{a, b};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    EXPECT_EQ(layer.m_lstUndoTitles.size(), 3u);
}

// Without a button held the cursor tells what a press would do: a handle's own cursor, the move
// cursor inside the selection, the arrow elsewhere; over a figure's corner the connection marker
// shows.
TEST_F(SelectToolFixture, HoverShowsTheHandleCursorTheInsideCursorOrTheArrowAndTheConnectionMarker) {
    CDrawRect* f = AddFigure(layer, 20, 30, 100, 60);
    layer.AddToSelection(f);
    const PointF handle5 = f->GetHandle(5, 2);
    struct Case {
        const char* where;
        PointF at;
        CursorSlot cursor;
    };
    const Case cases[] = {
        {"handle 5", handle5, f->GetHandleCursor(f->HitTest(handle5, 2), 2)},
        {"inside", {70, 60}, CursorSlot::Table(6)},
        {"elsewhere", {300, 300}, CursorSlot::Sys(CursorSlot::System::Arrow)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        g.Hover(c.at.X, c.at.Y);
        EXPECT_EQ(view.cursor, c.cursor);
    }
    g.Hover(24, 33);  // in the box of the top-left corner
    EXPECT_EQ(tool.m_bSnapped, 1);
    EXPECT_EQ(std::make_pair(tool.m_ptMarker.X, tool.m_ptMarker.Y), std::make_pair(20.0f, 30.0f));
    EXPECT_EQ(tool.m_bOverNothing, 0);
    g.Hover(70, 60);  // inside, away from every corner
    EXPECT_EQ(tool.m_bSnapped, 0);
}

// Dragging a figure that a connector ends at brings the connector's last point onto the figure's
// outline, through its own number of handles (here 3); an end whose figure is gone stays.
TEST_F(SelectToolFixture, ConnectorsFollowAMovedFigureThroughTheirLastHandle) {
    view.snapToEdges = false;  // the connector's own edge would hold the figure back
    CDrawRect* start = AddFigure(layer, 0, 0, 40, 40);
    CDrawRect* end = AddFigure(layer, 200, 0, 40, 40);
    auto* link = new LinkStub(&layer, {PointF(40, 20), PointF(120, 20), PointF(200, 20)});
    link->SetBoundRect(RectF(40, 20, 160, 1));
    link->m_bPlaced = 1;
    link->SetStartFigure(start->m_guid);
    link->SetEndFigure(end->m_guid);
    layer.AddObjects({link}, "x");
    layer.AddToSelection(end);
    // The end figure moves 2 to the right: the connector's end, on its left edge, follows.
    g.Drag(230, 30, 232, 30);
    auto* routed = dynamic_cast<LinkStub*>(layer.FindByGuid(link->m_guid));
    ASSERT_EQ(routed, link);  // connectors are re-routed in place
    EXPECT_EQ(std::make_pair(routed->m_points[2].X, routed->m_points[2].Y), std::make_pair(202.0f, 20.0f));
    EXPECT_EQ(std::make_pair(routed->m_points[0].X, routed->m_points[0].Y), std::make_pair(40.0f, 20.0f));
    EXPECT_EQ(std::make_pair(routed->m_points[1].X, routed->m_points[1].Y), std::make_pair(120.0f, 20.0f));

    // The start figure leaves the layer: the start stays where it is, the end still follows.
    ASSERT_EQ(layer.DeleteObjectById(start->m_guid, 1), 1);
    routed->m_points[0] = PointF(45, 20);
    g.Drag(232, 30, 234, 30);
    EXPECT_EQ(std::make_pair(routed->m_points[0].X, routed->m_points[0].Y), std::make_pair(45.0f, 20.0f));
    EXPECT_EQ(std::make_pair(routed->m_points[2].X, routed->m_points[2].Y), std::make_pair(204.0f, 20.0f));
}

// A press on empty space resets the hover and snap state and clears the selection.
TEST_F(SelectToolFixture, APressOnEmptySpaceResetsHoverStateAndClearsTheSelection) {
    CDrawRect* f = AddFigure(layer, 20, 30, 100, 60);
    layer.AddToSelection(f);
    tool.m_bSnapped = 1;
    tool.m_bOverNothing = 1;
    g.Press(300, 300);
    EXPECT_EQ(tool.m_bSnapped, 0);
    EXPECT_EQ(tool.m_bOverNothing, 0);
    EXPECT_EQ(CDrawTool::c_nDragHandle, -1);
    EXPECT_TRUE(layer.m_lstSelection.empty());
    g.Release(300, 300);
}

TEST_F(SelectToolFixture, EditPropertiesOpensTheDialogOfASingleSelectedObjectOnly) {
    auto* a = new OpenCounter(&layer);
    auto* b = new OpenCounter(&layer);
    layer.AddObjects({a, b}, "x");
    layer.AddToSelection(a);
    tool.EditProperties(&view);
    EXPECT_EQ(a->edited, 1);
    layer.AddToSelection(b);
    tool.EditProperties(&view);
    EXPECT_EQ(a->edited + b->edited, 1);
}

// A selection-wide edit of a multi-selection (a nudge, a mirror) puts into the layer exactly the
// figures that a copy of the edited selection group gives with its transform folded into its
// members: every stored byte, each figure in its place, one step.
TEST_F(SelectToolFixture, ASelectionWideEditPlacesTheEditedGroupsFiguresExactly) {
    struct Case {
        const char* what;
        void (*edit)(CSelectTool&, FakeToolView&);
        void (*reference)(CDrawObj&);  // the same edit on a copy of the selection group
    };
    const Case cases[] = {
        {"nudge", [](CSelectTool& t, FakeToolView& v) { t.OnKeyNudge(&v, kVkRight); },
         [](CDrawObj& group) { group.MoveBy(1, 0); }},
        {"mirror", [](CSelectTool& t, FakeToolView&) { t.MirrorHorizontal(); },
         [](CDrawObj& group) { static_cast<CDrawComboSel&>(group).MirrorHorizontal(); }},
        {"align", [](CSelectTool& t, FakeToolView&) { t.AlignLeft(); },
         [](CDrawObj& group) { static_cast<CDrawComboSel&>(group).AlignLeft(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCanvas canvas;
        FakeToolView v(&canvas);
        CSelectTool t(&canvas);
        CDrawRect* a = AddFigure(canvas, 10, 20, 40, 30);
        auto* b = new CDrawRect(&canvas);  // turned by 30 degrees
        b->CreateRect(RectF(100, 60, 50, 20));
        b->RecalcBounds();
        b->SetRotation(30);
        b->RecalcPath();
        canvas.AddObjects({b}, "x");
        AddFigure(canvas, 300, 300, 10, 10);  // not selected: stays as it is
        canvas.AddToSelection(a);
        canvas.AddToSelection(b);
        ASSERT_EQ(canvas.m_lstSelection.size(), 1u);
        const size_t steps = canvas.m_lstUndoTitles.size();

        std::unique_ptr<CDrawObj> edited(canvas.m_lstSelection.front()->Clone(&canvas, 1));
        c.reference(*edited);
        std::unique_ptr<CDrawObj> copy(edited->Clone(&canvas, 1));
        auto* group = static_cast<CDrawCombo*>(copy.get());
        group->ApplyTransformToMembers(1);
        std::vector<std::pair<GUID, std::vector<uint8_t>>> expected;
        for (CDrawObj* m : group->m_lstMembers) expected.emplace_back(m->m_guid, Bytes(m));

        c.edit(t, v);
        ASSERT_EQ(canvas.m_lstUndoTitles.size(), steps + 1);
        ASSERT_EQ(canvas.GetMemberCount(), 3);
        for (const auto& [guid, bytes] : expected) {
            CDrawObj* now = canvas.FindByGuid(guid);
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(Bytes(now), bytes);
        }
        EXPECT_EQ(t.m_pWorking->GetMemberCount(), 0);
        // The edit changed the selection (the align moves the figure that is not its reference).
        EXPECT_TRUE(Bytes(canvas.FindByGuid(a->m_guid)) != Bytes(a) || Bytes(canvas.FindByGuid(b->m_guid)) != Bytes(b));
    }
}
