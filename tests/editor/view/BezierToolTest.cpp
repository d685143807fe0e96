// The Bezier tool driven by gesture scripts on a fake view.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawBezier.h"
#include "editor/view/BezierTool.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ToolFactory.h"
#include "editor/view/ViewCommands.h"
#include "tests/editor/view/FakeToolView.h"

using Gdiplus::PointF;
using Node = CDrawBezier::BezierNode;

namespace {

// Plays scripted presses, moves and releases into the Bezier tool and checks the nodes, undo
// steps, selection and cursor that result. A new path grows in the tool's own working object and
// reaches the canvas only when a click on its first anchor or a double click ends it. With a path
// already selected, the same press edits that path instead, or clears the selection if it misses.
// The select mode is static on the tool class, so the tests read it there to see which phase a
// gesture has reached.
constexpr int kBezierCode = 19;

// Declaration order matters: the view and the tool take the layer's address, and the gesture
// driver is built on both, so each must come after what it uses.
struct BezierToolFixture : ::testing::Test {
    CCanvas layer;
    FakeToolView view{&layer};
    CBezierTool tool{kBezierCode, &layer};
    Gesture g{view, tool};

    // Reads the front of the list, so the tests count on the newest step coming first; with no
    // steps it gives an empty string.
    std::string LastUndo() const {
        std::list<std::string> names;
        layer.GetUndoNames(names);
        return names.empty() ? "" : names.front();
    }
    size_t UndoCount() const {
        std::list<std::string> names;
        layer.GetUndoNames(names);
        return names.size();
    }
    CDrawBezier* Figure(int i = 0) const { return dynamic_cast<CDrawBezier*>(layer.GetMemberAt(i)); }
    // A finished path on the layer, selected.
    CDrawBezier* Selected(std::initializer_list<Node> nodes) {
        auto* b = new CDrawBezier(&layer);
        b->m_arrNodes = nodes;
        b->FinishPath();
        layer.AddObjects(CObjList{b}, "");
        layer.AddToSelection(b);
        return b;
    }
};

// Both control points sit on the anchor, so two such neighbours are joined by a straight segment.
Node At(int x, int y) { return Node{x, y, x, y, x, y, CDrawBezier::kCorner}; }

}  // namespace

TEST(BezierTool, ShiftSnapsToZeroFortyFiveAndNinetyDegrees) {
    // The reference point is off the origin and has unequal coordinates, so a snap that forgot to
    // work relative to it would fail.
    const PointF r(100, 200);
    // A diagonal result takes the shorter of the two offsets: (10, 6) becomes (6, 6), while (10,
    // 4) is flat enough to drop to the axis as (10, 0). Signs are kept, and a zero offset stays
    // zero.
    struct Case {
        PointF offset, expect;
    } cases[] = {
        {{10, 4}, {10, 0}}, {{10, 6}, {6, 6}}, {{-3, 9}, {0, 9}}, {{-10, -6}, {-6, -6}},
        {{-9, 3}, {-9, 0}}, {{4, -10}, {0, -10}}, {{5, 5}, {5, 5}}, {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const PointF p = CBezierTool::ConstrainToAxes(PointF(r.X + c.offset.X, r.Y + c.offset.Y), r);
        EXPECT_EQ(p.X - r.X, c.expect.X) << c.offset.X << "," << c.offset.Y;
        EXPECT_EQ(p.Y - r.Y, c.expect.Y) << c.offset.X << "," << c.offset.Y;
    }
}

TEST_F(BezierToolFixture, TheCommandMakesTheTool) {
    std::unique_ptr<CDrawTool> made = MakeToolForCommand(*FindToolCommand(ViewCmd::kToolBezier), &layer);
    EXPECT_NE(dynamic_cast<CBezierTool*>(made.get()), nullptr);
    EXPECT_EQ(CDrawTool::c_drawShape, kBezierCode);
}

TEST_F(BezierToolFixture, ClicksAndDragsDrawAPathClosedOnItsFirstAnchor) {
    g.Press(10, 10).Release(10, 10);  // a corner
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kCreate);
    EXPECT_FALSE(view.capture);  // between the clicks the pointer is free for the rest of the window
    g.Move(60, 10).Press(60, 10).Move(70, 15).Move(80, 20).Release(80, 20);  // a smooth node
    g.Move(40, 70).Press(40, 70).Release(40, 70);                            // a corner
    g.Move(20, 40).Move(11, 9);  // onto the first anchor: the rubber node goes
    EXPECT_EQ(view.cursor, CursorSlot::Sys(CursorSlot::System::Arrow));
    EXPECT_EQ(layer.GetMemberCount(), 0);  // nothing on the layer while it is drawn
    g.Press(11, 9).Release(11, 9);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_FALSE(view.capture);
    ASSERT_EQ(layer.GetMemberCount(), 1);
    CDrawBezier* b = Figure();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_bClosed, 1);
    // The closing click landed one unit off the first anchor in x and y, yet it joins that anchor
    // rather than adding a fourth node.
    ASSERT_EQ(b->GetNodeCount(), 3);
    EXPECT_EQ(b->GetNode(0), At(10, 10));
    // The drag ended at (80, 20), which is the outgoing control; the incoming one mirrors it
    // through the anchor: 2*60 - 80 = 40 and 2*10 - 20 = 0.
    EXPECT_EQ(b->GetNode(1), (Node{60, 10, 40, 0, 80, 20, CDrawBezier::kSmooth}));
    EXPECT_EQ(b->GetNode(2), At(40, 70));
    EXPECT_EQ(LastUndo(), "添加图形");
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_TRUE(tool.m_pWorking->m_lstMembers.empty());
}

TEST_F(BezierToolFixture, ShiftConstrainsThePointAroundTheFirstNode) {
    g.Press(10, 10).Release(10, 10);
    // The offset from (10, 10) is (10, 4), which snaps to the horizontal; the later move's (10, 6)
    // snaps to the diagonal, giving (16, 16).
    g.Move(20, 14, kMouseShift);
    ASSERT_EQ(tool.m_pWorking->m_lstMembers.size(), 1u);
    auto* b = dynamic_cast<CDrawBezier*>(tool.m_pWorking->m_lstMembers.front());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetNode(1).ax, 20);
    EXPECT_EQ(b->GetNode(1).ay, 10);
    g.Move(20, 16, kMouseShift);
    EXPECT_EQ(b->GetNode(1).ax, 16);
    EXPECT_EQ(b->GetNode(1).ay, 16);
}

TEST_F(BezierToolFixture, ADoubleClickFirstCommitsASingleNode) {
    g.Press(30, 30).Release(30, 30).DoubleClick(30, 30).Release(30, 30);
    ASSERT_EQ(layer.GetMemberCount(), 1);
    EXPECT_EQ(Figure()->GetNodeCount(), 1);
    EXPECT_EQ(Figure()->m_bClosed, 0);
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
}

TEST_F(BezierToolFixture, EditingANodeIsOneStepThatUndoes) {
    CDrawBezier* original = Selected({At(0, 0), At(100, 0)});
    // Counted after the path is set up, so that only steps made by the edit are compared.
    const size_t steps = UndoCount();
    g.Hover(100, 0);
    EXPECT_EQ(view.cursor, CursorSlot::Table(31));
    g.Press(100, 0);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kSecondPhase);
    g.Move(110, 20).Move(120, 30).Release(120, 30);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_EQ(LastUndo(), "调整锚点");
    EXPECT_EQ(UndoCount(), steps + 1);
    CDrawBezier* edited = Figure();
    ASSERT_NE(edited, nullptr);
    // The edit puts a new object in the old one's place under the same guid. The next check still
    // reads the original, so the replaced figure has to outlive the commit.
    EXPECT_NE(edited, original);
    EXPECT_EQ(edited->m_guid, original->m_guid);
    EXPECT_EQ(edited->GetNode(1), At(120, 30));
    EXPECT_EQ(edited->m_nCurrentNode, 1);
    ASSERT_EQ(layer.m_lstSelection.size(), 1u);
    // The selection must move to the replacement, or it would go on pointing at a figure no longer
    // on the layer.
    EXPECT_EQ(layer.m_lstSelection.front(), edited);
    EXPECT_FALSE(view.capture);
    layer.Undo();
    EXPECT_EQ(Figure()->GetNode(1), At(100, 0));
}

TEST_F(BezierToolFixture, AClickOnTheCurveInsertsANode) {
    Selected({{0, 0, 0, 0, 0, 100, CDrawBezier::kCorner}, {100, 0, 100, 100, 100, 0, CDrawBezier::kCorner}});
    // At t = 0.25 this curve passes through (15.6, 56.25), so the pointer is within a unit of it
    // and far from both anchors.
    g.Hover(15, 56);
    EXPECT_EQ(view.cursor, CursorSlot::Table(33));
    g.Click(15, 56);
    EXPECT_EQ(LastUndo(), "调整锚点");
    ASSERT_EQ(Figure()->GetNodeCount(), 3);
    EXPECT_EQ(Figure()->GetNode(1).type, CDrawBezier::kSemiSmooth);
    EXPECT_EQ(Figure()->m_nCurrentNode, 1);
}

TEST_F(BezierToolFixture, APressThatMissesTheSelectedPathStartsNoPath) {
    Selected({At(0, 0), At(100, 0)});
    // The miss only clears the selection; it takes a second press on the same spot to begin a
    // path.
    g.Press(50, 80).Release(50, 80);
    EXPECT_EQ(layer.GetMemberCount(), 1);
    EXPECT_TRUE(layer.m_lstSelection.empty());
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    g.Press(50, 80);  // nothing selected now: a path begins
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kCreate);
}

TEST_F(BezierToolFixture, ADroppedPathLeavesNothingSelected) {
    {
        // The inner scope destroys the tool in mid-path while the layer lives on, so its
        // destruction has to take the unfinished path out of the layer's selection.
        CBezierTool other(kBezierCode, &layer);
        Gesture o(view, other);
        o.Press(10, 10).Release(10, 10).Move(50, 50);
        EXPECT_EQ(layer.m_lstSelection.size(), 1u);  // the path in progress shows its nodes
    }
    EXPECT_TRUE(layer.m_lstSelection.empty());
    EXPECT_EQ(layer.GetMemberCount(), 0);
}

// The view snaps a press to its grid; the path's parts are looked for where the pointer is, so a click
// on the curve inserts a node there even when the grid point beside it misses the curve.
TEST_F(BezierToolFixture, AClickOnTheCurveInsertsANodeWhereThePointerIs) {
    CDrawBezier* path =
        Selected({{0, 0, 0, 0, 0, 100, CDrawBezier::kCorner}, {100, 0, 100, 100, 100, 0, CDrawBezier::kCorner}});
    const PointF pointer(15, 56), snapped(12, 56);  // on the curve; the grid point left of it
    // These two checks establish the premise: the pointer hits the curve and the snapped point,
    // about three units away, does not.
    ASSERT_EQ(path->HitTestForCursor(15, 56), 4);
    ASSERT_EQ(path->HitTestForCursor(12, 56), 0);
    // The handlers are called directly because the event must carry the snapped point while the
    // view reports the true pointer position.
    view.rawMouse = ClientOf(pointer.X, pointer.Y);
    tool.OnMouseMove(&view, 0, ClientOf(snapped.X, snapped.Y));
    EXPECT_EQ(view.cursor, CursorSlot::Table(33));
    tool.OnLButtonDown(&view, kMouseLeftButton, ClientOf(snapped.X, snapped.Y));
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kMove);
    tool.OnLButtonUp(&view, 0, ClientOf(snapped.X, snapped.Y));
    view.ReleaseMouse();
    EXPECT_EQ(LastUndo(), "调整锚点");
    CDrawBezier* edited = Figure();
    ASSERT_EQ(edited->GetNodeCount(), 3);
    EXPECT_EQ(edited->m_nCurrentNode, 1);
    // The tolerance of 2 tells the two points apart: a node placed at the snapped x of 12 would be
    // 3 away from 15.
    EXPECT_NEAR(edited->GetNode(1).ax, pointer.X, 2);
    EXPECT_NEAR(edited->GetNode(1).ay, pointer.Y, 2);
}

// After a node is dragged out of the path's frame, the committed path's frame (and its box handles)
// is that of its new nodes.
TEST_F(BezierToolFixture, TheFrameFollowsANodeDraggedOutOfIt) {
    Selected({At(0, 0), At(100, 50), At(200, 0)});
    // The node starts as the lowest point of the frame and leaves through its top, so both the top
    // and the height have to change.
    g.Hover(100, 50).Press(100, 50).Move(100, 0).Move(100, -40).Move(100, -80).Release(100, -80);
    ASSERT_EQ(LastUndo(), "调整锚点");
    CDrawBezier* edited = Figure();
    ASSERT_EQ(layer.m_lstSelection.front(), edited);
    const Gdiplus::RectF frame = edited->m_rcBound;
    EXPECT_FLOAT_EQ(frame.X, 0);
    EXPECT_FLOAT_EQ(frame.Y, -80);
    EXPECT_FLOAT_EQ(frame.Width, 200);
    // The frame now runs from -80 to the end nodes at 0; the old extent down to 50 must be gone.
    EXPECT_FLOAT_EQ(frame.Height, 80);
    EXPECT_FLOAT_EQ(edited->GetHandle(2, 1).Y, -80 - 15);  // the top middle box handle
}

