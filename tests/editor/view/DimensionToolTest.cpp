// The dimension tool driven by gesture scripts on a fake view, and the wheel's unit cycle.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/model/Canvas.h"
#include "editor/shapes/text/DrawDimension.h"
#include "editor/view/DimensionTool.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ViewCommands.h"
#include "tests/editor/view/FakeToolView.h"

using Gdiplus::PointF;

namespace {

// Drives the dimension tool with client-point mouse events and checks the figure it builds. A drag
// sets the two measured points, moves with the button up then place the dimension line, and a
// second click finishes. Until that click the figure sits in the tool's working group; afterwards
// the layer holds it as one undo step. The gesture state is static in CDrawTool, so it is read
// through the class, not the tool object.
struct DimensionToolTest : ::testing::Test {
    CCanvas layer;
    FakeToolView view{&layer};
    std::unique_ptr<CDrawTool> tool = MakeToolForCommand(*FindToolCommand(ViewCmd::kToolDimension), &layer);

    // Null both when the working group is empty and when its first member is not a dimension.
    CDrawDimension* Working() const {
        return tool->m_pWorking->m_lstMembers.empty() ? nullptr
                                                       : dynamic_cast<CDrawDimension*>(tool->m_pWorking->m_lstMembers.front());
    }
};

}  // namespace

TEST_F(DimensionToolTest, DragPlaceAndClickCommitOneStep) {
    ASSERT_TRUE(dynamic_cast<CDrawDimenesionTool*>(tool.get()));
    // The document origin is the client point (100, 50).
    tool->OnLButtonDown(&view, kMouseLeftButton, PointF(110, 60));
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kCreate);
    EXPECT_TRUE(view.capture);
    ASSERT_NE(Working(), nullptr);
    tool->OnMouseMove(&view, kMouseLeftButton, PointF(210, 60));
    // Client x 210 less the origin's 100 gives 110.
    EXPECT_FLOAT_EQ(Working()->m_ptExtBase2.X, 110);
    tool->OnLButtonUp(&view, 0, PointF(210, 60));
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kMove);
    EXPECT_TRUE(view.capture);  // the placing moves still reach the tool
    EXPECT_EQ(layer.GetMemberCount(), 0);
    // With the button up the dimension line follows the pointer.
    for (float y : {80.0f, 120.0f, 100.0f}) {
        // The flags are 0 because no button is held. The line must follow both down and back up: y
        // 80, 120 and 100 give 30, 70 and 50.
        tool->OnMouseMove(&view, 0, PointF(160, y));
        EXPECT_FLOAT_EQ(Working()->m_ptLineStart.Y, y - 50);
    }
    tool->OnLButtonDown(&view, kMouseLeftButton, PointF(160, 100));
    EXPECT_FALSE(view.capture);
    tool->OnLButtonUp(&view, kMouseLeftButton, PointF(160, 100));
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_EQ(Working(), nullptr);
    // This has to stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(layer.GetMemberCount(), 1);
    auto* made = dynamic_cast<CDrawDimension*>(layer.m_lstMembers.front());
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->m_ptLineStart.X, 10);
    EXPECT_FLOAT_EQ(made->m_ptLineStart.Y, 50);
    EXPECT_FLOAT_EQ(made->m_ptLineEnd.X, 110);
    EXPECT_EQ(made->m_bPlaced, 1);
    // The measured length is 110 - 10 = 100 units; at 96 to the inch that is 2.6458 cm, shown as
    // 2.65.
    EXPECT_EQ(made->Label(), "2.65厘米");
    // One step; the layer names a new figure's step itself.
    ASSERT_EQ(layer.m_lstUndoTitles.size(), 1u);
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "添加图形");
    EXPECT_EQ(layer.m_bModified, 1);
    layer.Undo();
    EXPECT_EQ(layer.GetMemberCount(), 0);
}

TEST_F(DimensionToolTest, AClickAndAClickCommitCoincidentPoints) {
    tool->OnLButtonDown(&view, kMouseLeftButton, PointF(150, 150));
    tool->OnLButtonUp(&view, kMouseLeftButton, PointF(150, 150));
    tool->OnLButtonDown(&view, kMouseLeftButton, PointF(150, 150));
    tool->OnLButtonUp(&view, kMouseLeftButton, PointF(150, 150));
    ASSERT_EQ(layer.GetMemberCount(), 1);
    auto* made = dynamic_cast<CDrawDimension*>(layer.m_lstMembers.front());
    ASSERT_NE(made, nullptr);
    // Both measured points are (50, 100), so the length is zero and gives no direction; dividing
    // by it would put NaN or infinity into the tips and bounds.
    EXPECT_TRUE(std::isfinite(made->m_ptExtTip1.X) && std::isfinite(made->m_ptExtTip1.Y));
    EXPECT_TRUE(std::isfinite(made->m_rcBound.Width));
}

TEST_F(DimensionToolTest, WithoutADrawingTheSelectedMeasureShowsItsHandleCursors) {
    auto* d = new CDrawDimension(&layer);
    d->SetPoints(10, 10, 10, 10);
    d->SetEndPoint(110, 10);
    d->CalcLayout(60, 50);
    layer.AddObjects({d}, "");
    layer.AddToSelection(d);
    // Starting from the arrow shows that the move itself set the resize cursor.
    view.cursor = CursorSlot::Sys(CursorSlot::System::Arrow);
    tool->OnMouseMove(&view, 0, PointF(160, 100));  // handle 2 at (60, 50)
    EXPECT_EQ(view.cursor, CursorSlot::Sys(CursorSlot::System::SizeWE));
    EXPECT_EQ(layer.GetMemberCount(), 1);
}
