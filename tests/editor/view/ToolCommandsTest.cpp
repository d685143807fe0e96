/*
 * Checks the table that turns a menu command into a drawing tool, and the state a tool sets up
 * when it is constructed. The expected rows are written out in full and looked up one by one
 * through FindToolCommand, so a changed field shows up under its command number. Separate checks
 * keep commands and shape codes unique. The last test covers the static gesture mode and shape
 * code, which belong to the tool class and are shared by its instances.
 */
#include <gtest/gtest.h>

#include <set>

#include "editor/model/Canvas.h"
#include "editor/view/DrawTool.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ViewCommands.h"

namespace {

using ViewCmd::Cmd;

// Holds the expected values for one command; the initializers below depend on this field order.
struct Row {
    int command;
    ToolKind kind;
    int shape;
    int objectKind;
    int editMode;
    bool repaint;
};

// command -> tool, shape code, object kind, edit mode, repaint
constexpr Row kExpected[] = {
    {Cmd(32839), ToolKind::Select, 0, 0, 1, true},      {Cmd(32879), ToolKind::Adjust, 1, 0, 2, true},
    {Cmd(33062), ToolKind::Fill, 3, 38, 2, true},       {Cmd(33078), ToolKind::Text, 4, 40, 1, true},
    {Cmd(33077), ToolKind::Brush, 5, 15, 1, true},      {Cmd(33079), ToolKind::Shear, 6, 0, 1, true},
    {Cmd(33034), ToolKind::Rect, 7, 9, 2, true},        {Cmd(32877), ToolKind::Lines, 8, 13, 0, true},
    {Cmd(32810), ToolKind::Rect, 9, 4, 1, false},       {Cmd(32966), ToolKind::Arc, 10, 20, 1, true},
    {Cmd(32825), ToolKind::Rect, 11, 5, 1, false},      {Cmd(32824), ToolKind::Rect, 12, 7, 1, false},
    {Cmd(32826), ToolKind::Poly, 13, 9, 2, true},       {Cmd(32828), ToolKind::Poly, 14, 11, 2, true},
    {Cmd(33035), ToolKind::Poly, 16, 28, 2, true},      {Cmd(32873), ToolKind::Rect, 17, 8, 2, true},
    {Cmd(32874), ToolKind::Rect, 18, 6, 2, true},       {Cmd(32829), ToolKind::Bezier, 19, 15, 1, true},
    {Cmd(32998), ToolKind::LinkLine, 21, 23, 0, true},  {Cmd(32871), ToolKind::Rect, 22, 42, 2, true},
    {Cmd(32845), ToolKind::Poly, 28, 16, 2, true},      {Cmd(32848), ToolKind::Poly, 30, 17, 2, true},
    {Cmd(32965), ToolKind::Rect, 31, 18, 1, false},     {Cmd(32967), ToolKind::Rect, 32, 19, 1, true},
    {Cmd(32968), ToolKind::Rect, 33, 21, 1, true},      {Cmd(32970), ToolKind::Rect, 34, 22, 1, false},
    {Cmd(32992), ToolKind::Rect, 35, 26, 2, true},      {Cmd(32993), ToolKind::Rect, 36, 25, 2, true},
    {Cmd(32996), ToolKind::RandLine, 37, 27, 1, true},  {Cmd(33036), ToolKind::Cross, 39, 30, 2, true},
    {Cmd(32986), ToolKind::Rect, 40, 33, 2, true},      {Cmd(32987), ToolKind::Rect, 41, 34, 2, true},
    {Cmd(33037), ToolKind::Rect, 42, 35, 2, true},      {Cmd(33038), ToolKind::Rect, 43, 36, 2, true},
    {Cmd(33042), ToolKind::Rect, 44, 37, 2, true},      {Cmd(33081), ToolKind::Dimension, 47, 43, 1, true},
};

// Equal sizes together with a successful lookup of every expected command mean that an added or
// removed table entry fails here until kExpected is changed too.
TEST(ToolCommands, ThirtySixCommandsWithToolCodeKindAndMode) {
    ASSERT_EQ(ToolCommandTable().size(), std::size(kExpected));
    for (const Row& row : kExpected) {
        SCOPED_TRACE(row.command);
        const ToolCommandEntry* e = FindToolCommand(row.command);
        // Stops the test at an unknown command, because the checks below read through the pointer.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, row.kind);
        EXPECT_EQ(e->shapeCode, row.shape);
        EXPECT_EQ(e->objectKind, row.objectKind);
        EXPECT_EQ(e->editMode, row.editMode);
        EXPECT_EQ(e->repaint, row.repaint);
    }
}

TEST(ToolCommands, CommandsAndShapeCodesAreDistinct) {
    // A set drops duplicates, so it is as large as the table only if no value repeats. Gaps are
    // fine: shape codes 15 and 20 are not used. Object kinds may repeat, as 9 does for shape codes
    // 7 and 13, so they are not checked.
    std::set<int> commands, codes;
    for (const auto& e : ToolCommandTable()) {
        commands.insert(e.command);
        codes.insert(e.shapeCode);
    }
    EXPECT_EQ(commands.size(), ToolCommandTable().size());
    EXPECT_EQ(codes.size(), ToolCommandTable().size());
    EXPECT_EQ(FindToolCommand(Cmd(32841)), nullptr);  // stacking order is no tool command
    // The select entry has code 0, the same as the row for command 32839.
    EXPECT_EQ(SelectToolEntry().shapeCode, 0);
}

TEST(DrawToolBase, ConstructionResetsTheGestureAndRecordsTheShapeCode) {
    CCanvas layer;
    // Set to something other than idle first, so that finding kIdle below proves the constructor
    // reset it.
    CDrawTool::c_selectMode = CDrawTool::kMove;
    {
        // The inner block destroys the tool before the last check, which reads the shape code
        // without any tool alive.
        CDrawTool tool(1, &layer);
        EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
        EXPECT_EQ(CDrawTool::c_drawShape, 1);
        EXPECT_EQ(tool.m_pLayer, &layer);
        ASSERT_NE(tool.m_pWorking, nullptr);
    }
    EXPECT_EQ(CDrawTool::c_drawShape, 1);  // outlives the tool
}

}  // namespace
