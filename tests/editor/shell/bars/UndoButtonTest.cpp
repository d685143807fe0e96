// The undo and redo drop-downs against a scripted history: the titles, the hover range and label,
// and the steps a click replays.
#include <gtest/gtest.h>

#include "FakeUndoHistory.h"
#include "editor/shell/bars/UndoButton.h"

TEST(UndoButton, HoveringSelectsFromTheTopAndAClickReplaysThatMany) {
    FakeUndoHistory history;
    history.undo = {"属性调整", "调整位置", "添加图形", "添加图形", "删除图形"};
    CUndoButton undo(CUndoButton::kUndoCommand, [&] { return &history; });
    undo.Open();
    ASSERT_EQ(undo.GetTitles().size(), 5u);
    EXPECT_EQ(undo.GetTitles().front(), "属性调整");
    EXPECT_EQ(undo.GetLabel(), "");
    for (int i : {3, 1}) {
        ASSERT_TRUE(undo.Hover(i));
        EXPECT_EQ(undo.GetSelectedCount(), i + 1);
        for (int n = 0; n < 5; ++n) EXPECT_EQ(undo.IsSelected(n), n <= i) << i << " " << n;
        EXPECT_EQ(undo.GetLabel(), "Undo " + std::to_string(i + 1) + " Actions");
    }
    EXPECT_FALSE(undo.Hover(5));  // below the last entry: nothing changes
    EXPECT_EQ(undo.GetSelectedCount(), 2);
    EXPECT_FALSE(undo.Click(7));
    EXPECT_TRUE(history.calls.empty());
    ASSERT_TRUE(undo.Click(1));
    EXPECT_EQ(undo.GetSteps(), 2);
    ASSERT_EQ(history.calls.size(), 1u);
    EXPECT_EQ(history.calls[0], std::make_pair(int(CUndoButton::kUndoCommand), 2));
    EXPECT_EQ(history.undo.size(), 3u);

    // The redo drop-down lists the undone steps, the last undone first, and its label reads the same.
    CUndoButton redo(CUndoButton::kRedoCommand, [&] { return &history; });
    redo.Open();
    ASSERT_EQ(redo.GetTitles().size(), 2u);
    EXPECT_EQ(redo.GetTitles()[0], "调整位置");
    EXPECT_EQ(redo.GetTitles()[1], "属性调整");
    redo.Hover(1);
    EXPECT_EQ(redo.GetLabel(), "Undo 2 Actions");
    redo.Click(1);
    EXPECT_EQ(history.undo.size(), 5u);
    EXPECT_EQ(history.undo.front(), "属性调整");

    // Opening again starts from nothing picked.
    undo.Open();
    EXPECT_EQ(undo.GetSelectedCount(), 0);
    EXPECT_EQ(undo.GetSteps(), 0);
}

TEST(UndoButton, NoDrawingGivesAnEmptyList) {
    FakeUndoHistory history;
    history.undo = {"添加图形"};
    IUndoHistory* current = &history;
    CUndoButton undo(CUndoButton::kUndoCommand, [&] { return current; });
    undo.Open();
    EXPECT_EQ(undo.GetTitles().size(), 1u);
    current = nullptr;
    undo.Open();
    EXPECT_TRUE(undo.GetTitles().empty());
    EXPECT_FALSE(undo.Hover(0));
    EXPECT_FALSE(undo.Click(0));
}
