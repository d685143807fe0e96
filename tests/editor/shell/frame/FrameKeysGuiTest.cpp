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
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "../ShellFrameFixture.h"
#include "editor/shell/bars/ObjPropertyBar.h"
#include "editor/shell/bars/PanelGroup.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeDlg.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/customize/KeyMap.h"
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

// A floating panel: the window of 'name' taken out of the group, and its frame.
wxTopLevelWindow* TakeOutPanel(CMainFrame* frame, const char* name, wxWindow* panel) {
    CPanelGroup* group = frame->GetPanelGroup();
    if (!group->GetLayout().IsOut(name)) {
        EXPECT_TRUE(group->TakeOut(name, frame->ClientToScreen(wxPoint(300, 250))));
        Settle();
    }
    return dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(panel));
}

// A key pressed where the focus is, as the toolkit hands it over first: its hook event, which goes up
// from the focus window to its frame and on to the main frame. Whether someone took it.
bool HookKey(int modifiers, int key) {
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus) return false;
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    event.m_altDown = (modifiers & wxMOD_ALT) != 0;
    event.SetEventObject(focus);
    return focus->ProcessWindowEvent(event) && !event.GetSkipped();
}

TEST_F(FrameKeysGuiTest, AFloatingPanelComingToTheFrontHoldsTheFocusAndItsKeysRunTheFramesCommands) {
    CDrawView* view = Open();
    ASSERT_NE(view, nullptr);
    const struct {
        const char* name;
        std::function<wxWindow*()> panel;
    } cases[] = {
        {"ObjProperty", [&] { return static_cast<wxWindow*>(m_frame->GetPropertyBar()); }},
        {CDrawStencilBar::kPaneName, [&] { return m_frame->GetPanelGroup()->GetPanel(CDrawStencilBar::kPaneName); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxTopLevelWindow* floating = TakeOutPanel(m_frame, c.name, c.panel());
        ASSERT_NE(floating, nullptr);
        ASSERT_NE(floating, m_frame);
        // The user had the drawing; a click on the panel's caption or on an empty grid brings its frame
        // to the front and gives the focus to no window of it.
        FocusOn(view->GetWindow());
        wxActivateEvent activated(wxEVT_ACTIVATE, true);
        activated.SetEventObject(floating);
        floating->ProcessWindowEvent(activated);
        Settle();
        wxWindow* focus = wxWindow::FindFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(wxGetTopLevelParent(focus), floating) << "the focus is in " << Focus();
        // Its keys: the menus' (Ctrl+N), and Ctrl+Q, which the file menu shows.
        const size_t drawings = Drawings();
        EXPECT_TRUE(HookKey(wxMOD_CONTROL, 'N'));
        Settle();
        EXPECT_EQ(Drawings(), drawings + 1);
        EXPECT_EQ(m_frame->FrameKeyCommand("Ctrl+Q"), int(wxID_EXIT));
        // Ctrl+W closes the active drawing.
        FocusOn(focus);
        EXPECT_TRUE(HookKey(wxMOD_CONTROL, 'W'));
        Settle();
        EXPECT_EQ(Drawings(), drawings);
    }
}

TEST_F(FrameKeysGuiTest, TextTypedInAFloatingPanelKeepsTheKeysItEditsWithAndLeavesTheOthersToTheFrame) {
    CDrawView* view = Open(WriteDrawing("one.vec"));
    ASSERT_NE(view, nullptr);
    Command(ViewCmd::kEditSelectAll);
    wxWindow* panel = m_frame->GetPropertyBar();
    wxTopLevelWindow* floating = TakeOutPanel(m_frame, "ObjProperty", panel);
    ASSERT_NE(floating, m_frame);
    auto* field = new wxTextCtrl(panel, wxID_ANY, "abc");
    FocusOn(field);
    const size_t drawings = Drawings();
    const struct {
        int modifiers, key;
        bool frames;  // the frame runs the key's command (else the text keeps it)
    } cases[] = {
        {wxMOD_CONTROL, 'A', false}, {wxMOD_CONTROL, 'C', false}, {wxMOD_CONTROL, 'V', false},
        {wxMOD_CONTROL, 'Z', false}, {0, WXK_DELETE, false},     {wxMOD_CONTROL, WXK_DELETE, false},
        {wxMOD_CONTROL, 'N', true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        FocusOn(field);
        EXPECT_EQ(HookKey(c.modifiers, c.key), c.frames);
        Settle();
    }
    EXPECT_EQ(Drawings(), drawings + 1);
    field->Destroy();
    // In the frame's own window the menus answer the keys text has no use for: the hook leaves them.
    wxComboBox* zoom = Combo(ViewCmd::kZoom);
    ASSERT_NE(zoom, nullptr);
    FocusOn(zoom);
    EXPECT_FALSE(HookKey(wxMOD_CONTROL, 'N'));
}

TEST_F(FrameKeysGuiTest, APanelDockedBackByItsCaptionGivesTheFocusBackToTheDrawing) {
    CDrawView* view = Open();
    ASSERT_NE(view, nullptr);
    const char* names[] = {CDrawStencilBar::kPaneName, "ObjProperty"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        wxWindow* panel = m_frame->GetPanelGroup()->GetPanel(name);
        ASSERT_NE(panel, nullptr);
        auto* floating = dynamic_cast<CPanelFloatingFrame*>(TakeOutPanel(m_frame, name, panel));
        ASSERT_NE(floating, nullptr);
        FocusOn(std::string(name) == "ObjProperty" ? Grid() : Tree());
        floating->DockBack();  // the caption's double click
        Settle();
        EXPECT_FALSE(m_frame->GetPanelGroup()->GetLayout().IsOut(name));
        EXPECT_EQ(Focus(), "the drawing");
    }
}

TEST_F(FrameKeysGuiTest, TheDrawingHasTheFocusWhenTheWindowComesToTheFront) {
    CDrawView* view = Open(WriteDrawing("one.vec"));
    ASSERT_NE(view, nullptr);
    wxWindow* tabs = nullptr;
    for (wxWindow* child : Book()->GetChildren())
        if (dynamic_cast<wxAuiTabCtrl*>(child) && child->IsShownOnScreen()) tabs = child;
    ASSERT_NE(tabs, nullptr);
    wxActivateEvent activated(wxEVT_ACTIVATE, true);
    activated.SetEventObject(m_frame);
    // The toolkit gave the focus to the first window that takes it, the drawings' tab row: the drawing
    // has it once the window is in front.
    tabs->SetFocus();
    Settle();
    ASSERT_EQ(wxWindow::FindFocus(), tabs) << Focus();
    m_frame->ProcessWindowEvent(activated);
    Settle();
    EXPECT_EQ(Focus(), "the drawing");
    // A window the user put the focus in keeps it.
    FocusOn(Tree());
    m_frame->ProcessWindowEvent(activated);
    Settle();
    EXPECT_EQ(Focus(), "the stencil tree");
}

TEST_F(FrameKeysGuiTest, TheTabMenuShowsTheKeysThatRunItsEntriesAndCtrlWCloses) {
    CDrawView* first = Open();
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(first, nullptr);
    std::vector<std::string> labels;
    int pick = wxID_NONE;
    CMainFrame::SetMenuChooserForTest([&](wxMenu& menu) {
        labels.clear();
        for (const wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator()) labels.push_back(item->GetItemLabel().utf8_string());
        return pick;
    });
    m_frame->ShowTabGroupMenu(0, false);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0], "保存\tCtrl+S");
    EXPECT_EQ(labels[1], "关闭\tCtrl+W");
    // The key runs what the entry does: the active drawing closes.
    EXPECT_EQ(m_frame->FrameKeyCommand("Ctrl+W"), int(CMainFrame::kWindowClose));
    const size_t drawings = Drawings();
    FocusOn(MainBar());
    Press(wxMOD_CONTROL, 'W');
    EXPECT_EQ(Drawings(), drawings - 1);
    // Given to another command, the key leaves the entry.
    ASSERT_TRUE(C().KeyMap().Assign(wxID_NEW, "Ctrl+W"));
    C().KeyMapChanged();
    m_frame->ShowTabGroupMenu(0, false);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[1], "关闭");
    // Chosen, the entry closes the drawing.
    pick = CMainFrame::TabMenuCommand(57602);
    m_frame->ShowTabGroupMenu(0, false);
    Settle();
    EXPECT_EQ(Drawings(), drawings - 2);
    CMainFrame::SetMenuChooserForTest(nullptr);
}

TEST_F(FrameKeysGuiTest, AMenuOpeningPutsTheTipOfTheWindowUnderThePointerAway) {
    auto* bar = dynamic_cast<wxAuiToolBar*>(MainBar());
    ASSERT_NE(bar, nullptr);
    const wxRect rect = bar->GetToolRect(wxID_SAVE);
    ASSERT_FALSE(rect.IsEmpty());
    wxUIActionSimulator sim;
    sim.MouseMove(bar->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    Settle();
    const wxString tip = bar->GetToolTipText();
    ASSERT_FALSE(tip.empty());
    wxMenu menu;
    wxMenuEvent opened(wxEVT_MENU_OPEN, -1, &menu);
    m_frame->ProcessWindowEvent(opened);
    EXPECT_TRUE(bar->GetToolTipText().empty());
    wxMenuEvent closed(wxEVT_MENU_CLOSE, -1, &menu);
    m_frame->ProcessWindowEvent(closed);
    EXPECT_EQ(bar->GetToolTipText(), tip);
}

TEST_F(FrameKeysGuiTest, TheKeyMapRefusesTheKeyTheInputMethodTakesAndSaysWhy) {
    auto* dialog = new CKeyMapDlg(m_frame, C());
    CKeyboardPage* page = dialog->m_page;
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->m_commands->GetCount(), 0u);
    page->m_commands->SetSelection(0);
    ASSERT_NE(page->SelectedCommand(), 0);
    const struct {
        const char* key;
        bool given;
        const char* says;  // the line under the field; "" where it names the command that has the key
    } cases[] = {
        {"Ctrl+Shift+U", false, "此键留给输入法(按代码输入字符)，不能指定。"},
        {"Ctrl+Shift+Y", true, "当前指定给: [未指定]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        page->SetNewKey(c.key);
        EXPECT_EQ(page->m_assignedTo->GetLabel().utf8_string(), c.says);
        EXPECT_EQ(page->m_assign->IsEnabled(), c.given);
        EXPECT_EQ(page->AssignKey(), c.given);
        EXPECT_EQ(C().KeyMap().CommandOf(c.key), c.given ? page->SelectedCommand() : 0);
    }
    dialog->Destroy();
    Settle();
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
