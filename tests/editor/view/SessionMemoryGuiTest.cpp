// A long session keeps no more than what it shows and what it can undo: cycles of select all, copy,
// paste and undo, made through the menu, leave as many figures and pool blocks in use after the 20th
// cycle as after the first.
#include <wx/clipbrd.h>

#include "../EditorGui.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/view/ViewCommands.h"
#include "platform/SlabPool.h"

namespace {

class SessionMemoryGui : public EditorGui {
protected:
    void Cycle() {
        using namespace ViewCmd;
        Command(kEditSelectAll);
        Command(kEditCopy);
        Command(kEditPaste);
        Command(kEditUndo);
    }
};

}  // namespace

TEST_F(SessionMemoryGui, CyclesOfCopyPasteAndUndoLevelOff) {
    ASSERT_NE(NewDrawing(), nullptr);
    constexpr size_t kFigures = 500;
    AddRectangles(kFigures, 50);
    Cycle();
    ASSERT_EQ(Layer()->m_lstMembers.size(), kFigures);
    const size_t afterFirst = SlabPool::GetUsage().liveBlocks;
    for (int cycle = 2; cycle <= 20; ++cycle) Cycle();
    ASSERT_EQ(Layer()->m_lstMembers.size(), kFigures);
    // Each cycle's copy replaces the last one on the clipboard; its undone paste goes with the next.
    EXPECT_EQ(SlabPool::GetUsage().liveBlocks, afterFirst);
    // Other data taking the clipboard's place lets the copies go as well.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("x"));
        wxTheClipboard->Close();
    }
    EXPECT_LT(SlabPool::GetUsage().liveBlocks + kFigures, afterFirst);
}
