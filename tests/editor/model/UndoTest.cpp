#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/model/Undo.h"
#include "ModelTestShapes.h"

using namespace UndoManger;

namespace {

std::unique_ptr<CCanvas> LayerOf(int n) {
    auto layer = std::make_unique<CCanvas>();
    for (int i = 0; i < n; ++i) layer->AppendMember(MakeRect(layer.get(), 0, 0, 1, 1, i));
    return layer;
}

CUndoItem* ItemWith(CUndoCommand* cmd) {
    auto* item = new CUndoItem;
    item->AddCommand(cmd);
    return item;
}

}  // namespace

TEST(UndoCommands, AnOrderStepOutsideTheListDoesNothing) {
    auto layer = LayerOf(3);
    for (auto [from, to] : {std::pair{0, 3}, std::pair{-1, 1}, std::pair{5, 0}}) {
        CUndoOrder cmd;
        cmd.m_pCanvas = layer.get();
        cmd.m_nPos = from;
        cmd.m_nNewPos = to;
        cmd.Redo();
        cmd.Undo();
        EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{0, 1, 2}));
    }
    CUndoOrder cmd;
    cmd.m_pCanvas = layer.get();
    cmd.m_nPos = 0;
    cmd.m_nNewPos = 2;
    cmd.Redo();
    EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{1, 2, 0}));
    cmd.Undo();
    EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{0, 1, 2}));
}

TEST(UndoCommands, GroupingPositionsRefuseNegativeIndexes) {
    CUndoCombo cmd;
    EXPECT_EQ(cmd.SetSize(2), 0);
    EXPECT_EQ(cmd.SetAt(-1, 5), -1);
    EXPECT_EQ(cmd.SetAt(1, 5), 0);
    EXPECT_EQ(cmd.m_pPositions, (std::vector<int>{0, 5}));
}

TEST(UndoCommands, AddAndDeleteCountPlacesFromTheTop) {
    auto layer = LayerOf(4);
    auto* del = new CUndoDel;
    del->m_pCanvas = layer.get();
    del->m_nPos = 2;  // two figures above it: the figure tagged 1
    CUndoList history;
    del->Redo();
    history.AddItem(ItemWith(del));
    EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(history.Undo(), 0);
    EXPECT_EQ(history.Redo(), 1);
    EXPECT_EQ(history.Redo(), 0);
    EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{0, 2, 3}));
    // The history is destroyed before the layer and deletes the figure it holds.
}

TEST(UndoCommands, AnEmptyHistoryHasNothingToDo) {
    CUndoList history;
    EXPECT_EQ(history.Undo(), 0);
    EXPECT_EQ(history.Redo(), 0);
    EXPECT_EQ(history.GetDoneCount(), 0u);
}
