// The selection the user sees is the one the editor acts on, in the running editor: after an undo a
// shift-click adds to the figure shown selected, a shift-click on a figure of the selection takes it
// out, the property bar follows shift-clicks and Tab, and hiding the current layer in the layer
// manager empties its selection and the property bar.
#include <gtest/gtest.h>

#include <vector>

#include <wx/propgrid/manager.h>

#include "../EditorGui.h"
#include "controls/ExtListCtrl.h"
#include "editor/shell/bars/ObjPropertyBar.h"
#include "editor/shell/dialogs/DlgLayerManger.h"
#include "editor/view/ViewCommands.h"

namespace {

class SelectionGui : public EditorGui {
protected:
    // A click with Shift held.
    void ShiftClick(int x, int y) {
        for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(wxPoint(x, y));
            event.m_leftDown = type == wxEVT_LEFT_DOWN;
            event.m_shiftDown = type != wxEVT_MOTION;
            event.SetEventObject(m_window);
            m_window->ProcessWindowEvent(event);
        }
        Settle();
    }
    // The figures of the layer that are selected, bottom first.
    std::vector<CDrawObj*> Selected() const {
        std::vector<CDrawObj*> figures;
        for (CDrawObj* f : Layer()->m_lstMembers)
            if (Layer()->IsInSelection(f)) figures.push_back(f);
        return figures;
    }
    // The figures of the layer that carry the selected flag though they are not selected.
    int FlaggedOutsideTheSelection() const {
        int n = 0;
        for (CDrawObj* f : Layer()->m_lstMembers) n += f->IsSelected() && !Layer()->IsInSelection(f);
        return n;
    }
    CObjPropertyBar* Bar() const { return static_cast<CMainFrame*>(m_frame)->GetPropertyBar(); }
    // Three rectangles side by side, 80 x 60 pixels, drawn left to right (the right one on top);
    // the select tool is chosen afterwards.
    void DrawThree() {
        Command(ViewCmd::kToolRect);
        for (int x : {100, 240, 380}) Drag(x, 100, x + 80, 160);
        Command(ViewCmd::kToolSelect);
        ASSERT_EQ(Layer()->GetMemberCount(), 3);
    }
    CDrawObj* At(int i) const { return Layer()->GetMemberAt(i); }
};

TEST_F(SelectionGui, AShiftClickAfterAnUndoActsOnTheFiguresShownSelected) {
    ASSERT_NE(NewDrawing(), nullptr);
    DrawThree();
    // The left two selected and moved down together, then the move undone: the top figure (the
    // right one) is what the undo selects, and all the editor shows selected.
    Click(120, 115);
    ShiftClick(260, 115);
    ASSERT_EQ(Selected(), (std::vector<CDrawObj*>{At(0), At(1)}));
    const size_t steps = Layer()->m_lstUndoTitles.size();
    Drag(120, 115, 120, 215);
    ASSERT_EQ(Layer()->m_lstUndoTitles.size(), steps + 1);
    Command(ViewCmd::kEditUndo);
    ASSERT_EQ(Selected(), (std::vector<CDrawObj*>{At(2)}));
    EXPECT_EQ(FlaggedOutsideTheSelection(), 0);

    // Shift+click on the middle figure adds it to what is shown selected.
    ShiftClick(260, 115);
    EXPECT_EQ(Selected(), (std::vector<CDrawObj*>{At(1), At(2)}));
    ASSERT_FALSE(Layer()->m_lstSelection.empty());
    EXPECT_EQ(Bar()->GetObject(), Layer()->m_lstSelection.front());
    EXPECT_EQ(Bar()->GetObject()->m_nObjectKind, 3);  // the selection group

    // Shift+click on a figure of the selection takes it out, whichever of them it is.
    ShiftClick(260, 115);
    EXPECT_EQ(Selected(), (std::vector<CDrawObj*>{At(2)}));
    ShiftClick(120, 115);
    ShiftClick(400, 115);
    EXPECT_EQ(Selected(), (std::vector<CDrawObj*>{At(0)}));
    EXPECT_EQ(FlaggedOutsideTheSelection(), 0);
    EXPECT_EQ(Bar()->GetObject(), At(0));

    // Tab selects the next figure; the property bar shows it.
    Key(WXK_TAB);
    EXPECT_EQ(Selected(), (std::vector<CDrawObj*>{At(1)}));
    EXPECT_EQ(Bar()->GetObject(), At(1));
}

TEST_F(SelectionGui, HidingTheCurrentLayerEmptiesItsSelectionAndThePropertyBar) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    DrawThree();
    Click(120, 115);
    ASSERT_EQ(Selected(), (std::vector<CDrawObj*>{At(0)}));
    ASSERT_EQ(Bar()->GetObject(), At(0));

    // "可见" unchecked for the drawing's one layer, then "应用".
    auto* dialog = new CDlgLayerManger(view);
    dialog->GetList()->Logic().LeftDown(0, 1);
    dialog->OnApply();
    dialog->Destroy();
    Settle();
    ASSERT_EQ(Layer()->m_bVisible, 0);
    EXPECT_TRUE(Layer()->m_lstSelection.empty());
    EXPECT_EQ(FlaggedOutsideTheSelection(), 0);
    EXPECT_EQ(Bar()->GetObject(), nullptr);
    EXPECT_EQ(Bar()->GetGrid()->GetGrid()->GetRoot()->GetChildCount(), 0u);
    // The Delete key finds nothing to delete.
    const size_t steps = Layer()->m_lstUndoTitles.size();
    Command(ViewCmd::kEditClear);
    EXPECT_EQ(Layer()->GetMemberCount(), 3);
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps);
}

}  // namespace
