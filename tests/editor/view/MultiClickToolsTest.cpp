// The multi-click tool and the two-phase cross and arc tools driven by gesture scripts on a fake view.
#include <gtest/gtest.h>

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawArc.h"
#include "editor/shapes/lines/DrawCross.h"
#include "editor/shapes/lines/DrawCurve.h"
#include "editor/shapes/lines/DrawLineArc.h"
#include "editor/shapes/lines/DrawDPloy.h"
#include "editor/shapes/lines/DrawPencil.h"
#include "editor/shapes/lines/DrawTubal.h"
#include "editor/view/ArcTool.h"
#include "editor/view/CrossTool.h"
#include "editor/view/PolyTool.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ToolFactory.h"
#include "editor/view/ViewCommands.h"
#include "tests/editor/view/FakeToolView.h"

using Gdiplus::PointF;

namespace {

// Drives the multi-click, arc and cross tools with scripted mouse gestures and checks what reaches
// the layer. A figure being drawn lives in the tool's own m_pWorking canvas and is looked up there
// in mid-gesture; the layer stays empty until the figure is finished, and then gains it together
// with one undo title. The static CDrawTool::c_selectMode is shared by the tools: the tests expect
// 6 between the two phases of an arc or cross and 0 once a drawing has ended. Gestures that are
// too short must leave the layer and its undo list empty.
struct ToolFixture : ::testing::Test {
    CCanvas layer;
    FakeToolView view{&layer};
};

// Gives null for an empty layer, for more than one member and for a member of another type, so one
// ASSERT_NE on the result covers all three.
CDrawContourShape* Only(CCanvas& layer) {
    return layer.GetMemberCount() == 1 ? dynamic_cast<CDrawContourShape*>(layer.m_lstMembers.front()) : nullptr;
}

}  // namespace

TEST_F(ToolFixture, EachMultiClickCodeMakesItsFigure) {
    struct Case {
        int code, kind;
    };
    for (const Case& c : {Case{13, 9}, Case{14, 11}, Case{16, 28}, Case{30, 17}}) {
        SCOPED_TRACE(c.code);
        // Each case gets its own canvas and view instead of the fixture's, because the counts of
        // members, undo titles and selected figures below would otherwise add up over the cases.
        CCanvas canvas;
        FakeToolView v(&canvas);
        CPolyTool tool(c.code, &canvas);
        Gesture g(v, tool);
        // The press at (50, 40) fixes a third vertex while the floating point is still there,
        // making four points; the double click then takes the floating one away and leaves three.
        g.Click(0, 0).Hover(50, 0).Click(50, 0).Hover(50, 40).Press(50, 40).Release(50, 40).DoubleClick(50, 40);
        CDrawContourShape* f = Only(canvas);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->m_nObjectKind, c.kind);
        // The floating point went; the last vertex is the double-click point.
        EXPECT_EQ(f->GetPointCount(), 3);
        const auto last = f->m_contour->GetPointAt(f->m_contour->GetPointTailPosition());
        EXPECT_NEAR(last.x, 50, 1e-4);
        EXPECT_NEAR(last.y, 40, 1e-4);
        ASSERT_EQ(canvas.m_lstUndoTitles.size(), 1u);
        EXPECT_EQ(canvas.m_lstUndoTitles.front(), "添加图形");
        EXPECT_EQ(canvas.m_lstSelection.size(), 1u);
        // The mode is static and outlives the tool, so a value left behind here would carry over
        // into the next case.
        EXPECT_EQ(CDrawTool::c_selectMode, 0);
    }
}

TEST(PolyTool, ThresholdsOfTheEnds) {
    // A click and a double click at once: two points, nothing.
    {
        CCanvas layer;
        FakeToolView view(&layer);
        CPolyTool tool(13, &layer);
        Gesture(view, tool).Click(0, 0).DoubleClick(0, 0);
        EXPECT_EQ(layer.GetMemberCount(), 0);
        EXPECT_TRUE(layer.m_lstUndoTitles.empty());
        // The mouse capture has to be given back even when the drawing is dropped.
        EXPECT_FALSE(view.capture);
    }
    // Closing on the first point needs more than 2 points; the click there adds none.
    {
        CCanvas layer;
        FakeToolView view(&layer);
        CPolyTool tool(13, &layer);
        Gesture g(view, tool);
        // The last hover stops half a unit from the first point: the closing cursor must appear
        // within a tolerance, not just on an exact hit.
        g.Click(0, 0).Hover(60, 0).Click(60, 0).Hover(60, 50).Click(60, 50).Hover(0.5f, 0.5f);
        EXPECT_EQ(view.cursor, CursorSlot::Table(30));
        g.Click(0, 0);
        CDrawContourShape* f = Only(layer);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->m_contour->closed, 1);
        // The vertices (0, 0), (60, 0) and (60, 50) remain. The floating point is gone, and the
        // closing is held in the closed flag, not in a repeated first point.
        EXPECT_EQ(f->GetPointCount(), 3);
    }
    // The close command needs 2: the first point and the floating one.
    {
        CCanvas layer;
        FakeToolView view(&layer);
        CPolyTool tool(14, &layer);
        Gesture(view, tool).Click(0, 0).Hover(40, 30);
        tool.CloseShape(&view, 0, ClientOf(40, 30));
        CDrawContourShape* f = Only(layer);
        ASSERT_NE(f, nullptr);
        // Unlike the double click, this command keeps the floating point, so (40, 30) becomes the
        // second vertex.
        EXPECT_EQ(f->GetPointCount(), 2);
        EXPECT_EQ(f->m_contour->closed, 1);
    }
}

TEST_F(ToolFixture, FloatingPointStillWhileTheButtonIsHeld) {
    CPolyTool tool(16, &layer);
    Gesture g(view, tool);
    g.Click(0, 0).Hover(30, 0);
    auto* f = dynamic_cast<CDrawContourShape*>(tool.m_pWorking->GetMemberAt(0));
    ASSERT_NE(f, nullptr);
    // The tail position is asked for anew on each call, so the lambda stays right when points are
    // added.
    auto tail = [&] { return f->m_contour->GetPointAt(f->m_contour->GetPointTailPosition()); };
    EXPECT_NEAR(tail().x, 30, 1e-4);
    g.Move(80, 80);  // button held
    EXPECT_NEAR(tail().x, 30, 1e-4);
    g.Hover(70, 10);
    EXPECT_NEAR(tail().x, 70, 1e-4);
    // The finish command keeps the floating point; the next double click trims again.
    tool.m_bTrimOnFinish = 0;
    g.Click(70, 10).Hover(90, 20);
    tool.OnLButtonDblClk(&view, 0, ClientOf(90, 20));
    CDrawContourShape* done = Only(layer);
    ASSERT_NE(done, nullptr);
    // With trimming off, (0, 0), (70, 10) and the floating (90, 20) all stay; a trim would leave
    // two.
    EXPECT_EQ(done->GetPointCount(), 3);
    // The flag holds for one finish only: the tool sets it back itself.
    EXPECT_EQ(tool.m_bTrimOnFinish, 1);
}

TEST_F(ToolFixture, ArcInTwoPhases) {
    CArcTool tool(10, &layer);
    Gesture g(view, tool);
    // The first drag only lays out the box, whose centre (50, 50) the angles of the second phase
    // are measured from.
    g.Drag(0, 0, 100, 100);
    EXPECT_EQ(CDrawTool::c_selectMode, 6);
    EXPECT_EQ(layer.GetMemberCount(), 0);
    // Start at 90 degrees (below the centre), sweep clockwise round to 45 degrees.
    g.Press(50, 100).Move(80, 80).Move(100, 100).Release(100, 100);
    ASSERT_EQ(layer.GetMemberCount(), 1);
    auto* arc = dynamic_cast<CDrawArc*>(layer.m_lstMembers.front());
    ASSERT_NE(arc, nullptr);
    // With y running downwards, (50, 100) lies at atan2(50, 0) = 90 degrees and (100, 100) at
    // atan2(50, 50) = 45. Clockwise from 90 to 45 is 45 - 90 + 360 = 315, although the pointer
    // itself took the short way.
    EXPECT_NEAR(arc->m_fStartAngle, 90, 1e-3);
    EXPECT_NEAR(arc->m_fSweepAngle, 315, 1e-3);
    // One undo step; the layer names a new figure's step "添加图形".
    ASSERT_EQ(layer.m_lstUndoTitles.size(), 1u);
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "添加图形");
    EXPECT_EQ(view.modifiedMarks, 1);
    EXPECT_EQ(CDrawTool::c_selectMode, 0);
}

TEST_F(ToolFixture, AClickInEitherArcPhaseGivesNoFigure) {
    {
        CArcTool tool(10, &layer);
        Gesture(view, tool).Click(10, 10);
        EXPECT_EQ(layer.GetMemberCount(), 0);
        EXPECT_EQ(CDrawTool::c_selectMode, 0);
    }
    {
        CArcTool tool(10, &layer);
        Gesture(view, tool).Drag(0, 0, 100, 100).Click(50, 100);
        EXPECT_EQ(layer.GetMemberCount(), 0);
        // The box laid out by the first drag must be discarded too, or it would remain in the
        // working canvas after the failed second phase.
        EXPECT_EQ(tool.m_pWorking->GetMemberCount(), 0);
        EXPECT_TRUE(layer.m_lstUndoTitles.empty());
    }
}

TEST(ToolFactoryLines, MultiClickAndArcCommandsMakeTheirTools) {
    CCanvas layer;
    for (int cmd : {int(ViewCmd::kToolPolygon), int(ViewCmd::kToolCurve), int(ViewCmd::kToolDPloy),
                    int(ViewCmd::kToolTubal)}) {
        const ToolCommandEntry* e = FindToolCommand(cmd);
        ASSERT_NE(e, nullptr);
        // The temporary tool lives until the end of this statement, so the cast pointer may be
        // compared here but not kept.
        EXPECT_NE(dynamic_cast<CPolyTool*>(MakeToolForCommand(*e, &layer).get()), nullptr);
    }
    const ToolCommandEntry* arc = FindToolCommand(ViewCmd::kToolArc);
    ASSERT_NE(arc, nullptr);
    EXPECT_NE(dynamic_cast<CArcTool*>(MakeToolForCommand(*arc, &layer).get()), nullptr);
}

TEST_F(ToolFixture, CrossInTwoDragsIsOneUndoStep) {
    CCrossTool tool(39, &layer);
    Gesture g(view, tool);
    g.Drag(0, 50, 100, 50);
    EXPECT_EQ(CDrawTool::c_selectMode, 6);
    auto* c = dynamic_cast<CDrawCross*>(tool.m_pWorking->GetMemberAt(0));
    ASSERT_NE(c, nullptr);
    // Between the drags moving the mouse changes nothing.
    const Gdiplus::RectF before = c->GetPosition();
    g.Hover(300, 300);
    EXPECT_TRUE(c->GetPosition().Equals(before));
    g.Drag(50, 0, 50, 100);
    ASSERT_EQ(layer.GetMemberCount(), 1);
    // The finished cross is fetched from the layer, so the test does not rely on it being the same
    // object as c.
    auto* done = dynamic_cast<CDrawCross*>(layer.m_lstMembers.front());
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->m_bCrossed, 1);
    ASSERT_EQ(layer.m_lstUndoTitles.size(), 1u);
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "添加图形");
}

TEST_F(ToolFixture, AClickInEitherCrossPhaseGivesNoFigure) {
    {
        CCrossTool tool(39, &layer);
        Gesture(view, tool).Click(10, 10);
        EXPECT_EQ(layer.GetMemberCount(), 0);
    }
    {
        CCrossTool tool(39, &layer);
        Gesture(view, tool).Drag(0, 50, 100, 50).Click(50, 10);
        EXPECT_EQ(layer.GetMemberCount(), 0);
        // The first band is dropped along with the failed second one, so half a cross never
        // reaches the layer.
        EXPECT_EQ(tool.m_pWorking->GetMemberCount(), 0);
        EXPECT_TRUE(layer.m_lstUndoTitles.empty());
    }
}

TEST(ToolFactoryLines, LineArcIsLaidOutByTheRectangleTypeTool) {
    CCanvas layer;
    const ToolCommandEntry* e = FindToolCommand(ViewCmd::kToolLineArc);
    ASSERT_NE(e, nullptr);
    std::unique_ptr<CDrawTool> tool = MakeToolForCommand(*e, &layer);
    ASSERT_NE(tool, nullptr);
    FakeToolView view(&layer);
    // The drag is level, so its box has no height; the figure must still be made, with the width
    // 110 - 10 = 100.
    Gesture(view, *tool).Drag(10, 10, 110, 10);
    ASSERT_EQ(layer.GetMemberCount(), 1);
    auto* band = dynamic_cast<CDrawLineArc*>(layer.m_lstMembers.front());
    ASSERT_NE(band, nullptr);
    EXPECT_NEAR(band->GetPosition().Width, 100, 1e-3);
}

TEST_F(ToolFixture, StepBackRemovesTheLastPointWhileDrawing) {
    CPolyTool tool(13, &layer);
    EXPECT_FALSE(tool.RemoveLastPoint());  // nothing drawn yet
    Gesture g(view, tool);
    g.Click(0, 0).Hover(50, 0).Click(50, 0).Hover(50, 40);
    auto* f = dynamic_cast<CDrawContourShape*>(tool.m_pWorking->GetMemberAt(0));
    ASSERT_NE(f, nullptr);
    // The points are (0, 0), (50, 0) and the floating one at (50, 40), which counts as well.
    EXPECT_EQ(f->GetPointCount(), 3);
    EXPECT_TRUE(tool.RemoveLastPoint());
    EXPECT_EQ(f->GetPointCount(), 2);
    EXPECT_FALSE(tool.RemoveLastPoint());  // the first point and one more stay
    EXPECT_EQ(f->GetPointCount(), 2);
}
