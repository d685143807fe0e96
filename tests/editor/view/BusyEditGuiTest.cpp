// Edits of many figures in the running editor show the busy cursor while they run.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "../EditorGui.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/view/BusyEdit.h"
#include "editor/view/ViewCommands.h"

namespace {

class BusyEditGui : public EditorGui {};

}  // namespace

// The edit commands of the selection, select all, paste, undo and redo show the busy cursor while
// they run on many figures, and not on a few; after each the cursor is back. (The document sees a
// command before the view runs it: it notes the cursor then.)
TEST_F(BusyEditGui, EditsOfManyFiguresRunUnderTheBusyCursor) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    const size_t many = CBusyEdit::kManyFigures;
    AddRectangles(many, 200);
    std::vector<bool> busy;
    view->GetDocument()->Bind(wxEVT_MENU, [&busy](wxCommandEvent& event) {
        busy.push_back(wxIsBusy());
        event.Skip();
    });
    using namespace ViewCmd;
    struct Step {
        const char* what;
        int command;
        bool busy;
        size_t figures, selected;  // on the layer and in the selection afterwards
    };
    const Step steps[] = {
        {"select all", kEditSelectAll, true, many, many},
        {"copy", kEditCopy, true, many, many},
        {"paste", kEditPaste, true, 2 * many, many},
        {"undo of the paste", kEditUndo, true, many, 1},
        {"redo of the paste", kEditRedo, true, 2 * many, 1},
        {"select all again", kEditSelectAll, true, 2 * many, 2 * many},
        {"cut", kEditCut, true, 0, 0},
        {"undo of the cut", kEditUndo, true, 2 * many, 1},
        {"copy of one", kEditCopy, false, 2 * many, 1},
        {"paste of one", kEditPaste, false, 2 * many + 1, 1},
        {"delete of one", kEditClear, false, 2 * many, 0},
        {"undo of the delete", kEditUndo, false, 2 * many + 1, 1},
        {"the select tool", kToolSelect, false, 2 * many + 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        busy.clear();
        Command(step.command);
        ASSERT_EQ(busy.size(), 1u);
        EXPECT_EQ(busy.front(), step.busy);
        EXPECT_FALSE(wxIsBusy());
        EXPECT_EQ(size_t(Layer()->GetMemberCount()), step.figures);
        size_t selected = 0;
        for (const CDrawObj* entry : Layer()->m_lstSelection) {
            const auto* group = entry->m_nObjectKind == 3 ? dynamic_cast<const CDrawCombo*>(entry) : nullptr;
            selected += group ? group->m_lstMembers.size() : 1;
        }
        EXPECT_EQ(selected, step.selected);
    }
}

// The busy cursor is there while the edit itself runs, up to the repaint that shows its result (the
// repaint is part of the wait: left to a later round of the event loop, it would come after the
// window seemed to answer). An edit of many figures from the menu (paste, delete) or from a key in
// the drawing (an arrow, Delete) repaints its window before it ends, and every repaint made during
// the edit comes under the busy cursor; afterwards the cursor is back.
TEST_F(BusyEditGui, EditsOfManyFiguresRepaintTheirResultUnderTheBusyCursor) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    const size_t many = CBusyEdit::kManyFigures;
    AddRectangles(many, 200);
    Settle();
    bool editing = false;
    std::vector<bool> paints;  // for each repaint during an edit: whether the busy cursor showed
    m_window->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        if (editing) paints.push_back(wxIsBusy());
        event.Skip();
    });
    const auto menu = [this](int id) {
        return [this, id] {
            wxCommandEvent event(wxEVT_MENU, id);
            event.SetEventObject(m_frame);
            m_frame->ProcessWindowEvent(event);
        };
    };
    const auto key = [this](int code) {
        return [this, code] {
            wxKeyEvent event(wxEVT_KEY_DOWN);
            event.m_keyCode = code;
            event.SetEventObject(m_window);
            m_window->ProcessWindowEvent(event);
        };
    };
    using namespace ViewCmd;
    struct Step {
        const char* what;
        std::function<void()> before, edit;
        size_t figures;  // on the layer afterwards
    };
    const float firstX = Layer()->m_lstMembers.front()->GetWorldBounds().X;
    const Step steps[] = {
        {"paste", [&] { Command(kEditSelectAll), Command(kEditCopy); }, menu(kEditPaste), 2 * many},
        {"delete", [] {}, menu(kEditClear), many},
        {"arrow key", [&] { Command(kEditSelectAll); }, key(WXK_RIGHT), many},
        {"Delete key", [] {}, key(WXK_DELETE), 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        Settle();
        paints.clear();
        editing = true;
        step.edit();
        editing = false;
        EXPECT_FALSE(paints.empty()) << "the result was not repainted within the edit";
        EXPECT_EQ(std::count(paints.begin(), paints.end(), false), 0) << "a repaint came without the busy cursor";
        EXPECT_FALSE(wxIsBusy());
        EXPECT_EQ(size_t(Layer()->GetMemberCount()), step.figures);
        if (step.figures == many && std::string(step.what) == "arrow key")
            EXPECT_EQ(Layer()->m_lstMembers.front()->GetWorldBounds().X, firstX + view->GetNudgeStep());
        Settle();
    }
}

// Undo and redo through the view's commands, as the menu and Ctrl+Z / Ctrl+Y send them, over every
// step of the layer and one past each end: each undoes or redoes its step (under the busy cursor
// when the step holds many figures), and one with nothing left to undo or redo changes nothing.
TEST_F(BusyEditGui, UndoAndRedoOfEveryStepAndOnePastEachEnd) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    const size_t many = CBusyEdit::kManyFigures;
    AddRectangles(many, 200);
    AddRectangles(1, 200);
    AddRectangles(2, 200);
    std::vector<bool> busy;
    view->GetDocument()->Bind(wxEVT_MENU, [&busy](wxCommandEvent& event) {
        busy.push_back(wxIsBusy());
        event.Skip();
    });
    using namespace ViewCmd;
    struct Step {
        const char* what;
        int command;
        bool busy;
        size_t figures;  // on the layer afterwards
    };
    const Step steps[] = {
        {"undo of the two", kEditUndo, false, many + 1},
        {"undo of the one", kEditUndo, false, many},
        {"undo of the many", kEditUndo, true, 0},
        {"undo with every step undone", kEditUndo, false, 0},
        {"redo of the many", kEditRedo, true, many},
        {"redo of the one", kEditRedo, false, many + 1},
        {"redo of the two", kEditRedo, false, many + 3},
        {"redo with every step in force", kEditRedo, false, many + 3},
        {"undo of the two again", kEditUndo, false, many + 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        busy.clear();
        Command(step.command);
        ASSERT_EQ(busy.size(), 1u);
        EXPECT_EQ(busy.front(), step.busy);
        EXPECT_FALSE(wxIsBusy());
        EXPECT_EQ(size_t(Layer()->GetMemberCount()), step.figures);
    }
}

// A step that replaced many of the layer's own figures (all of them aligned, then moved a step) is
// undone and redone under the busy cursor, as its figures count, not the commands that hold them.
TEST_F(BusyEditGui, UndoAndRedoOfAnEditOfManyOfTheLayersFigures) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    const size_t many = CBusyEdit::kManyFigures;
    AddRectangles(many, 200);
    using namespace ViewCmd;
    Command(kEditSelectAll);
    const size_t stepsBefore = Layer()->m_lstUndoTitles.size();
    Command(kAlignLeft);
    ASSERT_EQ(Layer()->m_lstUndoTitles.size(), stepsBefore + 1);
    ASSERT_EQ(Layer()->m_undoList.m_posCurrent->get()->FigureCount(), many);
    std::vector<bool> busy;
    view->GetDocument()->Bind(wxEVT_MENU, [&busy](wxCommandEvent& event) {
        busy.push_back(wxIsBusy());
        event.Skip();
    });
    for (int command : {kEditUndo, kEditRedo, kEditUndo}) {
        SCOPED_TRACE(command == kEditUndo ? "undo" : "redo");
        busy.clear();
        Command(command);
        ASSERT_EQ(busy.size(), 1u);
        EXPECT_TRUE(busy.front());
        EXPECT_FALSE(wxIsBusy());
        EXPECT_EQ(size_t(Layer()->GetMemberCount()), many);
    }
}

// The first change of a drawing puts the modified mark in its tab's title, which the toolkit shows at
// once: the drawing's window is repainted once within the edit all the same, as at every later edit
// (not with the tab, and then again for the edit's own repaint).
TEST_F(BusyEditGui, TheFirstChangeOfADrawingRepaintsItsWindowOnce) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    AddRectangles(CBusyEdit::kManyFigures, 200);
    Command(ViewCmd::kEditSelectAll);
    Settle();
    ASSERT_FALSE(view->GetDocument()->IsModified());
    int paints = 0;
    m_window->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    for (int nudge = 1; nudge <= 2; ++nudge) {
        SCOPED_TRACE(nudge);
        paints = 0;
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = WXK_RIGHT;
        event.SetEventObject(m_window);
        m_window->ProcessWindowEvent(event);
        EXPECT_TRUE(view->GetDocument()->IsModified());
        EXPECT_EQ(paints, 1);
        Settle();
        EXPECT_EQ(paints, 1) << "a repaint was left for later";
    }
}
