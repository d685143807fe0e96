// The keyboard focus and the frame's keys while panels are shown and hidden, with real key presses and
// clicks through the display: a panel's toggle (its key, its toolbar button, its menu entry) leaves the
// focus where it was, or in the drawing where that was the panel it hid or a toolbar; the frame's keys
// (the menus', the key map's further ones) run their commands whatever window holds the focus, a
// floating panel's included, while text typed in an edit box keeps its keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/propgrid/manager.h>
#include <wx/uiaction.h>

#include "../ShellFrameFixture.h"
#include "editor/shell/bars/ObjPropertyBar.h"
#include "editor/shell/bars/PanelGroup.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/schemes/StyleSchemeViewBar.h"
#include "editor/shell/stencils/DrawStencilBar.h"
#include "editor/shell/stencils/StorageTreeWnd.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/TextTool.h"
#include "editor/view/ViewCommands.h"

namespace {

const int kSchemePanel = ViewCmd::Cmd(33063);  // "调整方案"'s toggle
const char* kSchemePane = "StyleScheme";

class FrameKeysGuiTest : public ShellFrameTest {
protected:
    // The pointer goes back where it was while the frame is still there to move it over.
    void TearDown() override {
        wxUIActionSimulator().MouseMove(m_pointerAt);
        Settle();
        ShellFrameTest::TearDown();
    }
    CCustomization& C() { return m_frame->GetCustomization(); }
    wxWindow* Grid() const { return m_frame->GetPropertyBar()->GetGrid()->GetGrid(); }
    wxWindow* Tree() const {
        return dynamic_cast<CDrawStencilBar*>(m_frame->GetPanelGroup()->GetPanel(CDrawStencilBar::kPaneName))->GetTree();
    }
    wxWindow* SchemeList() const { return m_frame->GetStyleSchemeBar()->GetList(); }
    wxWindow* MainBar() { return C().ToolBars().GetBar("MainToolBar"); }
    size_t Drawings() const { return m_manager->GetDocumentsVector().size(); }
    // Which window holds the focus, in words.
    std::string Focus() {
        wxWindow* focus = wxWindow::FindFocus();
        if (!focus) return "nowhere";
        if (dynamic_cast<CDrawWindow*>(focus)) return "the drawing";
        if (focus == Grid()) return "the property grid";
        if (focus == Tree()) return "the stencil tree";
        if (focus == SchemeList()) return "the style-scheme list";
        if (focus == MainBar()) return "the main toolbar";
        return wxString(focus->GetClassInfo()->GetClassName()).utf8_string();
    }
    // 'window' gets the keyboard focus, its window brought to the front as a click brings it.
    void FocusOn(wxWindow* window) {
        ASSERT_NE(window, nullptr);
        wxGetTopLevelParent(window)->Raise();
        window->SetFocus();
        Settle();
        ASSERT_EQ(wxWindow::FindFocus(), window);
    }
    void Press(int modifiers, int key) {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        Settle();
    }
    // A click of the real pointer on a button of the main toolbar.
    void ClickTool(int command) {
        auto* bar = dynamic_cast<wxAuiToolBar*>(C().ToolBars().GetBar("MainToolBar"));
        ASSERT_NE(bar, nullptr);
        const wxRect rect = bar->GetToolRect(command);
        ASSERT_FALSE(rect.IsEmpty());
        wxUIActionSimulator sim;
        sim.MouseMove(bar->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
        Settle();
        sim.MouseClick();
        Settle();
    }
    const wxPoint m_pointerAt = wxGetMousePosition();
};

TEST_F(FrameKeysGuiTest, APanelsToggleLeavesTheFocusWhereItWasOrInTheDrawing) {
    CDrawView* view = Open();
    ASSERT_NE(view, nullptr);
    wxWindow* drawing = view->GetWindow();
    ASSERT_NE(drawing, nullptr);
    // The toggle has a key and a button on the main toolbar, as the user gives them.
    ASSERT_TRUE(C().KeyMap().Assign(kSchemePanel, "Ctrl+Shift+K"));
    C().KeyMapChanged();
    ASSERT_TRUE(C().ToolBars().AddCommand("MainToolBar", kSchemePanel));
    Settle();
    const std::function<void()> key = [&] { Press(wxMOD_CONTROL | wxMOD_SHIFT, 'K'); };
    const std::function<void()> button = [&] { ClickTool(kSchemePanel); };
    const std::function<void()> menu = [&] { Command(kSchemePanel); };
    const struct {
        const char* name;
        std::function<wxWindow*()> focus;  // where the focus is before the panel is hidden
        const std::function<void()>& toggle;
        bool kept;  // the focus stays there (else it goes to the drawing)
    } cases[] = {
        {"drawing, key", [&] { return drawing; }, key, true},
        {"drawing, button", [&] { return drawing; }, button, false},
        {"drawing, menu", [&] { return drawing; }, menu, true},
        {"panel hidden, key", [&] { return SchemeList(); }, key, false},
        {"panel hidden, menu", [&] { return SchemeList(); }, menu, false},
        {"another panel, key", [&] { return Tree(); }, key, true},
        {"another panel, menu", [&] { return Tree(); }, menu, true},
        {"toolbar, menu", [&] { return MainBar(); }, menu, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_frame->IsPaneShown(kSchemePane));
        FocusOn(c.focus());
        const std::string expected = c.kept ? Focus() : "the drawing";
        c.toggle();
        EXPECT_FALSE(m_frame->IsPaneShown(kSchemePane));
        EXPECT_EQ(Focus(), expected);
        // Shown again the same way: the focus stays.
        c.toggle();
        EXPECT_TRUE(m_frame->IsPaneShown(kSchemePane));
        EXPECT_EQ(Focus(), expected);
    }
}

TEST_F(FrameKeysGuiTest, AUserToolbarsToggleLeavesTheFocusWhereItWasOrInTheDrawing) {
    CDrawView* view = Open();
    ASSERT_NE(view, nullptr);
    wxWindow* drawing = view->GetWindow();
    ASSERT_NE(drawing, nullptr);
    // A user toolbar with a button, its toggle given a key as the user gives it.
    const wxString name = CToolBarSet::UserBarName(0);
    ASSERT_EQ(C().ToolBars().NewUserBar(wxString::FromUTF8("我的栏")), 0);
    ASSERT_TRUE(C().ToolBars().AddCommand(name, ViewCmd::kEditSelectAll));
    const int toggleCommand = CCustomization::kUserBarFirst;
    ASSERT_TRUE(C().KeyMap().Assign(toggleCommand, "Ctrl+Shift+Y"));
    C().KeyMapChanged();
    Settle();
    wxWindow* userBar = C().ToolBars().GetBar(name);
    ASSERT_NE(userBar, nullptr);
    const std::function<void()> key = [&] { Press(wxMOD_CONTROL | wxMOD_SHIFT, 'Y'); };
    const std::function<void()> menu = [&] { Command(toggleCommand); };
    const struct {
        const char* name;
        std::function<wxWindow*()> focus;  // where the focus is before the bar is hidden
        const std::function<void()>& toggle;
        bool kept;  // the focus stays there (else it goes to the drawing)
    } cases[] = {
        {"drawing, key", [&] { return drawing; }, key, true},
        {"drawing, menu", [&] { return drawing; }, menu, true},
        {"a panel, key", [&] { return Tree(); }, key, true},
        {"a panel, menu", [&] { return Tree(); }, menu, true},
        {"the bar hidden, key", [&] { return userBar; }, key, false},
        {"the bar hidden, menu", [&] { return userBar; }, menu, false},
        {"another toolbar, menu", [&] { return MainBar(); }, menu, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(C().ToolBars().IsShown(name));
        FocusOn(c.focus());
        const std::string expected = c.kept ? Focus() : "the drawing";
        c.toggle();
        EXPECT_FALSE(C().ToolBars().IsShown(name));
        EXPECT_EQ(Focus(), expected);
        // Shown again the same way: the focus stays.
        c.toggle();
        EXPECT_TRUE(C().ToolBars().IsShown(name));
        EXPECT_EQ(Focus(), expected);
    }
}

TEST_F(FrameKeysGuiTest, TheFramesKeysRunTheirCommandsWhateverWindowHoldsTheFocus) {
    ASSERT_NE(Open(), nullptr);
    // The toggle's key is its menu entry's; a second key of 新建 runs through the frame's accelerators.
    ASSERT_TRUE(C().KeyMap().Assign(kSchemePanel, "Ctrl+Shift+K"));
    ASSERT_TRUE(C().KeyMap().Assign(wxID_NEW, "Ctrl+Shift+J"));
    C().KeyMapChanged();
    CPanelGroup* group = m_frame->GetPanelGroup();
    const struct {
        const char* name;
        std::function<wxWindow*()> focus;
    } cases[] = {
        // Nothing selected in the grid: its first key would select its first row, and only that.
        {"property grid", [&] { return Grid(); }},
        {"stencil tree", [&] { return Tree(); }},
        {"style-scheme list", [&] { return SchemeList(); }},
        {"main toolbar", [&] { return MainBar(); }},
        // A floating panel is a window of its own, outside the frame's menus.
        {"floating property grid", [&] {
             if (!group->GetLayout().IsOut("ObjProperty")) {
                 EXPECT_TRUE(group->TakeOut("ObjProperty", m_frame->ClientToScreen(wxPoint(300, 250))));
                 Settle();
             }
             return Grid();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t drawings = Drawings();
        FocusOn(c.focus());
        Press(wxMOD_CONTROL, 'N');
        EXPECT_EQ(Drawings(), drawings + 1);
        FocusOn(c.focus());
        Press(wxMOD_CONTROL | wxMOD_SHIFT, 'J');
        EXPECT_EQ(Drawings(), drawings + 2);
        ASSERT_TRUE(m_frame->IsPaneShown(kSchemePane));
        FocusOn(c.focus());
        Press(wxMOD_CONTROL | wxMOD_SHIFT, 'K');
        EXPECT_FALSE(m_frame->IsPaneShown(kSchemePane));
        Command(kSchemePanel);
    }
}

TEST_F(FrameKeysGuiTest, TextTypedInAnEditBoxKeepsItsKeys) {
    CDrawView* view = Open(WriteDrawing("one.vec"));
    ASSERT_NE(view, nullptr);
    Command(ViewCmd::kEditSelectAll);
    CCanvas* layer = view->GetCurrentLayer();
    ASSERT_EQ(layer->m_lstSelection.size(), 1u);
    // The zoom combo takes typed text: Delete takes a character from it, not the figure.
    wxComboBox* zoom = Combo(ViewCmd::kZoom);
    ASSERT_NE(zoom, nullptr);
    FocusOn(zoom);
    zoom->ChangeValue("150%");
    zoom->SetInsertionPoint(0);
    Press(0, WXK_DELETE);
    EXPECT_EQ(zoom->GetValue(), "50%");
    EXPECT_EQ(layer->GetMemberCount(), 1);
    EXPECT_EQ(layer->m_lstSelection.size(), 1u);
}

// Keys typed into the drawing's open text edit, as the keyboard gives them, edit the text: Delete
// takes the character after the caret and not the selected figures (删除), Ctrl+A selects no figure
// (全选) and leaves the text as it is, and so do 删除 and 全选 from the menu; the edit stays open.
TEST_F(FrameKeysGuiTest, KeysTypedIntoTheTextEditEditTheTextAndRunNoFigureCommand) {
    CDrawView* view = Open(WriteDrawing("one.vec"));
    ASSERT_NE(view, nullptr);
    CCanvas* layer = view->GetCurrentLayer();
    ASSERT_EQ(layer->GetMemberCount(), 1);
    Command(ViewCmd::kToolText);
    CDrawTextTool* text = view->GetTextTool();
    ASSERT_NE(text, nullptr);
    // A click of the real pointer on the paper beside the rectangle opens an edit there.
    CPoint at(250, -200);
    view->LPtoDP(at);
    FocusOn(view->GetWindow());
    wxUIActionSimulator sim;
    sim.MouseMove(view->GetWindow()->ClientToScreen(wxPoint(at.x, at.y)));
    Settle();
    sim.MouseClick();
    Settle();
    ASSERT_TRUE(text->IsEditing());
    ASSERT_EQ(wxWindow::FindFocus(), view->GetWindow());
    sim.Text("abc");
    Settle();
    ASSERT_EQ(text->m_arrLines, std::vector<std::u16string>{u"abc"});
    Press(0, WXK_HOME);
    const struct {
        const char* name;
        std::function<void()> type;
        const char16_t* after;
    } cases[] = {
        {"Delete", [&] { Press(0, WXK_DELETE); }, u"bc"},
        {"Ctrl+A", [&] { Press(wxMOD_CONTROL, 'A'); }, u"bc"},
        // The menu's commands while the edit is open: the same.
        {"删除 from the menu", [&] { Command(ViewCmd::kEditClear); }, u"c"},
        {"全选 from the menu", [&] { Command(ViewCmd::kEditSelectAll); }, u"c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.type();
        EXPECT_EQ(text->m_arrLines, std::vector<std::u16string>{c.after});
        EXPECT_TRUE(text->IsEditing());
        EXPECT_EQ(layer->GetMemberCount(), 1);
        EXPECT_TRUE(layer->m_lstSelection.empty());
    }
    // The edit ends before the drawing closes (its text then becomes a figure).
    Command(ViewCmd::kToolSelect);
    EXPECT_FALSE(text && view->GetTextTool() && view->GetTextTool()->IsEditing());
}

}  // namespace
