// Commands put on toolbars and into menus come back after a restart, whatever the frame makes after
// the toolbars: the panels' commands, the toggles of bars and panels, the customise and key-map
// entries, a user tool, a user toolbar's toggle and plain menu commands; and a command that a run
// does not have (a panel docked only in some runs) keeps its place on the bar and in the menu while it
// is not there, so the next change stores it again, and shows once it is there. The same for keys: a
// command's keys are kept through runs without it and run it again once it is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "CustomizeFrameTest.h"
#include "editor/shell/bars/FormatBar.h"
#include "editor/shell/customize/CustomizeDlg.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/view/ViewCommands.h"

namespace {

class KeptCommandsGuiTest : public CustomizeFrameTest {
protected:
    KeptCommandsGuiTest() : CustomizeFrameTest("kept") {}
    size_t Menu(const char* title) {
        const std::vector<wxString> titles = C().MenuTitles();
        return size_t(std::find(titles.begin(), titles.end(), U(title)) - titles.begin());
    }
    // The ids of the entries at the end of a menu, after its last separator.
    std::vector<int> MenuTail(size_t menu) {
        std::vector<int> ids;
        for (wxMenuItem* item : m_frame->GetMenuBar()->GetMenu(menu)->GetMenuItems()) {
            if (item->IsSeparator()) ids.clear();
            else ids.push_back(item->GetId());
        }
        return ids;
    }
    // The commands of every kind a user can put on a bar or into a menu, each made at another moment
    // of the frame's start.
    std::vector<int> EveryKind() {
        return {
            ViewCmd::Cmd(32900),                          // 图元属性 (panel)
            ViewCmd::Cmd(33002),                          // 数据库模版 (panel)
            ViewCmd::Cmd(33063),                          // 调整方案 (panel)
            ViewCmd::Cmd(33043),                          // 实时在线帮助 (panel, also in the help menu)
            m_frame->GetPaneToggleCommand("MainToolBar"),  // a bar's toggle, made after the main toolbar
            m_frame->GetPaneToggleCommand("AlignSnapBar"),
            CCustomization::kCustomizeCommand,            // made when the customisation starts
            CCustomization::kKeyMapCommand,
            CCustomization::kUserToolFirst,               // a user tool
            CCustomization::kUserBarFirst,                // the user toolbar's toggle
            CMainFrame::kStatusBarToggle,
            ViewCmd::kGroup,                              // plain commands of the menus
            wxID_OPEN,
        };
    }
    // A panel docked after the start (as the recovery panel is, only when there are recovery copies);
    // its toggle's command.
    int DockLate() {
        auto* panel = new wxPanel(m_frame);
        EXPECT_TRUE(m_frame->AddDockingPane(panel, "LatePanel", U("后来的面板"), wxLEFT));
        Settle();
        return m_frame->GetPaneToggleCommand("LatePanel");
    }
    // The key a menu entry shows (and the toolkit's menus answer).
    std::string MenuKey(int id) const {
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(id);
        wxAcceleratorEntry* accel = item ? item->GetAccel() : nullptr;
        const std::string key = accel ? accel->ToRawString().utf8_string() : "";
        delete accel;
        return key;
    }
};

TEST_F(KeptCommandsGuiTest, CommandsOfEveryKindComeBackOnBarsAndInMenusAfterARestart) {
    OpenFrame();
    C().UserTools().Tools() = {{"Tool A", "true", "", ""}};
    C().ToolsChanged();
    const int user = Bars().NewUserBar(U("我的命令"));
    ASSERT_EQ(user, 0);
    const wxString userBar = CToolBarSet::UserBarName(user);
    const std::vector<int> commands = EveryKind();
    for (int command : commands) {
        ASSERT_NE(command, wxID_NONE);
        ASSERT_TRUE(Bars().AddCommand("MainToolBar", command)) << command;
        ASSERT_TRUE(Bars().AddCommand(userBar, command)) << command;
        ASSERT_TRUE(C().AddToMenu(Menu("文件"), command)) << command;
    }
    const std::vector<int> main = Bars().ItemsOf("MainToolBar"), users = Bars().ItemsOf(userBar);
    ASSERT_TRUE(std::equal(commands.begin(), commands.end(), main.end() - std::ptrdiff_t(commands.size())));
    ASSERT_EQ(users, commands);
    ASSERT_EQ(MenuTail(Menu("文件")), commands);

    Restart();
    EXPECT_EQ(Bars().ItemsOf("MainToolBar"), main);
    EXPECT_EQ(Bars().ItemsOf(userBar), commands);
    EXPECT_EQ(C().AddedToMenu(Menu("文件")), commands);
    EXPECT_EQ(MenuTail(Menu("文件")), commands);
    // Buttons, each with its command's text, shown on the bar.
    for (int command : commands) {
        wxAuiToolBarItem* item = Bars().GetBar("MainToolBar")->FindTool(command);
        ASSERT_NE(item, nullptr) << command;
        EXPECT_FALSE(item->GetLabel().empty()) << command;
    }

    // And again: the restart stored nothing less.
    Restart();
    EXPECT_EQ(Bars().ItemsOf("MainToolBar"), main);
    EXPECT_EQ(Bars().ItemsOf(userBar), commands);
    EXPECT_EQ(C().AddedToMenu(Menu("文件")), commands);
}

TEST_F(KeptCommandsGuiTest, ACommandNotThereInThisRunKeepsItsPlaceAndShowsOnceItIs) {
    OpenFrame();
    // A panel docked after the start (as the recovery panel is, only when there are recovery copies).
    auto dock = [this] { return DockLate(); };
    const int late = dock();
    ASSERT_NE(late, wxID_NONE);
    ASSERT_TRUE(Bars().AddCommand("DrawingBar", late));
    ASSERT_TRUE(Bars().AddCommand("DrawingBar", ViewCmd::kGrid));
    ASSERT_TRUE(C().AddToMenu(Menu("工具"), late));
    ASSERT_TRUE(C().AddToMenu(Menu("工具"), ViewCmd::kGroup));
    const std::vector<int> withLate = Bars().ItemsOf("DrawingBar");
    const std::vector<int> builtIn = Bars().BuiltInItems("DrawingBar");

    // A run without the panel: the button and the menu entry do not show.
    Restart();
    std::vector<int> withoutLate = builtIn;
    withoutLate.push_back(ViewCmd::kGrid);
    EXPECT_EQ(Bars().ItemsOf("DrawingBar"), withoutLate);
    EXPECT_EQ(Bars().GetBar("DrawingBar")->FindTool(late), nullptr);
    EXPECT_EQ(C().AddedToMenu(Menu("工具")), std::vector<int>{ViewCmd::kGroup});
    EXPECT_EQ(MenuTail(Menu("工具")), std::vector<int>{ViewCmd::kGroup});
    // Changes made meanwhile keep it where it stood: before "网格线" on the bar, before "组合" in the menu.
    ASSERT_TRUE(Bars().RemoveItem("DrawingBar", 0));
    ASSERT_TRUE(Bars().AddCommand("DrawingBar", wxID_OPEN));
    ASSERT_TRUE(C().AddToMenu(Menu("工具"), wxID_SAVE));
    ASSERT_TRUE(C().RemoveFromMenu(Menu("工具"), 0));  // "组合"
    std::vector<int> arranged(builtIn.begin() + 1, builtIn.end());
    for (int id : {late, int(ViewCmd::kGrid), int(wxID_OPEN)}) arranged.push_back(id);
    EXPECT_EQ(Bars().ArrangedItems("DrawingBar"), arranged);
    EXPECT_EQ(C().AddedToMenu(Menu("工具")), std::vector<int>{wxID_SAVE});

    // The panel docked again, in this run and after a restart: in its place.
    const std::vector<int> expectedMenu = {late, wxID_SAVE};
    EXPECT_EQ(dock(), late);
    EXPECT_EQ(Bars().ItemsOf("DrawingBar"), arranged);
    EXPECT_NE(Bars().GetBar("DrawingBar")->FindTool(late), nullptr);
    EXPECT_EQ(MenuTail(Menu("工具")), expectedMenu);
    Restart();
    EXPECT_EQ(dock(), late);
    EXPECT_EQ(Bars().ItemsOf("DrawingBar"), arranged);
    EXPECT_EQ(C().AddedToMenu(Menu("工具")), expectedMenu);

    // A reset gives the built-in bar, without it.
    ASSERT_TRUE(Bars().Reset("DrawingBar"));
    Restart();
    EXPECT_EQ(dock(), late);
    EXPECT_EQ(Bars().ItemsOf("DrawingBar"), builtIn);
}

TEST_F(KeptCommandsGuiTest, KeysOfACommandNotThereInARunComeBackAndRunItOnceItIs) {
    OpenFrame();
    const int late = DockLate();
    ASSERT_NE(late, wxID_NONE);
    // Its first key (its entry's in the bars menu) and a further one (the frame's accelerators).
    const CKeyMap::Keys lateKeys = {"Ctrl+Shift+K", "Alt+Ctrl+K"};
    for (const std::string& key : lateKeys) ASSERT_TRUE(C().KeyMap().Assign(late, key));
    ASSERT_TRUE(C().KeyMap().Assign(ViewCmd::kGrid, "Ctrl+Shift+G"));
    C().KeyMapChanged();
    const auto keysRunIt = [&] {
        EXPECT_EQ(C().KeyMap().KeysOf(late), lateKeys);
        EXPECT_EQ(MenuKey(late), "Ctrl+Shift+K");
        ASSERT_TRUE(m_frame->IsPaneShown("LatePanel"));
        Press(wxMOD_CONTROL | wxMOD_SHIFT, 'K');
        EXPECT_FALSE(m_frame->IsPaneShown("LatePanel"));
        Press(wxMOD_CONTROL | wxMOD_ALT, 'K');
        EXPECT_TRUE(m_frame->IsPaneShown("LatePanel"));
    };
    keysRunIt();

    // Two runs without the panel: its keys run nothing there, and the map changes meanwhile.
    Restart();
    EXPECT_TRUE(C().KeyMap().KeysOf(late).empty());
    EXPECT_EQ(C().KeyMap().CommandOf("Ctrl+Shift+K"), 0);
    ASSERT_TRUE(C().KeyMap().Assign(ViewCmd::kGroup, "Ctrl+Shift+J"));
    C().KeyMapChanged();
    Restart();
    ASSERT_TRUE(C().KeyMap().Remove(ViewCmd::kGrid, "Ctrl+Shift+G"));
    C().KeyMapChanged();

    // A run whose panel docks after the start, as the recovery panel always does: its keys run it
    // once it is there, and the changes made meanwhile hold.
    Restart();
    EXPECT_EQ(C().KeyMap().CommandOf("Ctrl+Shift+K"), 0);
    EXPECT_EQ(DockLate(), late);
    keysRunIt();
    EXPECT_EQ(C().KeyMap().KeysOf(ViewCmd::kGroup), CKeyMap::Keys({"Ctrl+Shift+J"}));
    EXPECT_TRUE(C().KeyMap().KeysOf(ViewCmd::kGrid).empty());
    Restart();
    EXPECT_EQ(DockLate(), late);
    keysRunIt();
}

TEST_F(KeptCommandsGuiTest, AUserToolbarsKeyRunsItsToggleWheneverTheBarIsThere) {
    OpenFrame();
    const wxString bar = CToolBarSet::UserBarName(0);
    ASSERT_EQ(Bars().NewUserBar(U("甲")), 0);
    ASSERT_TRUE(C().KeyMap().Assign(CCustomization::kUserBarFirst, "Ctrl+Shift+Y"));
    C().KeyMapChanged();
    const auto keyRunsIt = [&] {
        ASSERT_TRUE(Bars().IsShown(bar));
        Press(wxMOD_CONTROL | wxMOD_SHIFT, 'Y');
        EXPECT_FALSE(Bars().IsShown(bar));
        Press(wxMOD_CONTROL | wxMOD_SHIFT, 'Y');
        EXPECT_TRUE(Bars().IsShown(bar));
    };
    keyRunsIt();
    // The bars menu made anew with a second user toolbar.
    ASSERT_EQ(Bars().NewUserBar(U("乙")), 1);
    keyRunsIt();

    // A run without the first bar; made again in a later run, its toggle has the key.
    ASSERT_TRUE(Bars().DeleteUserBar(0));
    Restart();
    EXPECT_EQ(C().KeyMap().CommandOf("Ctrl+Shift+Y"), 0);
    Restart();
    ASSERT_EQ(Bars().NewUserBar(U("丙")), 0);
    EXPECT_EQ(C().KeyMap().KeysOf(CCustomization::kUserBarFirst), CKeyMap::Keys({"Ctrl+Shift+Y"}));
    EXPECT_EQ(MenuKey(CCustomization::kUserBarFirst), "Ctrl+Shift+Y");
    keyRunsIt();
}

// The colour commands put into a menu stand there as submenus of their colours: the customise
// dialog's list of commands shows each once, under that menu's title (no longer under the format
// bar's), and none of its colours, in the run they were put there and after a restart.
TEST_F(KeptCommandsGuiTest, AColourCommandInAMenuIsListedOnceUnderThatMenuAndNoneOfItsColours) {
    OpenFrame();
    const size_t tools = Menu("工具");
    const int colours[] = {ViewCmd::kTextColor, ViewCmd::kFillColor};
    std::vector<wxString> labels;
    for (int id : colours) {
        const std::vector<CommandEntry> before = C().Commands();
        const CommandEntry* entry = CCommandCatalog::Find(before, id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->category.utf8_string(), "属性设置");
        labels.push_back(entry->label);
        ASSERT_TRUE(C().AddToMenu(tools, id)) << id;
    }
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run ? "after a restart" : "as put there");
        if (run) Restart();
        // The entries in the menu, and the texts of their colours.
        std::vector<wxString> colourTexts;
        for (int id : colours) {
            wxMenuItem* item = m_frame->GetMenuBar()->GetMenu(tools)->FindChildItem(id);
            ASSERT_NE(item, nullptr) << id;
            ASSERT_TRUE(item->IsSubMenu()) << id;
            for (const wxMenuItem* choice : item->GetSubMenu()->GetMenuItems())
                if (!choice->IsSeparator()) colourTexts.push_back(choice->GetItemLabelText());
        }
        ASSERT_FALSE(colourTexts.empty());
        // Every category of the dialog's commands page, as the user picks it.
        CCommandsPage* page = C().OpenCustomizeDialog(CCustomizeDlg::kCommands)->m_commandsPage;
        Settle();
        std::map<wxString, std::vector<wxString>> listed;  // category: the texts listed under it
        for (unsigned i = 0; i < page->m_categories->GetCount(); ++i) {
            page->m_categories->SetSelection(int(i));
            wxCommandEvent pick(wxEVT_LISTBOX, page->m_categories->GetId());
            pick.SetInt(int(i));
            pick.SetEventObject(page->m_categories);
            page->m_categories->ProcessWindowEvent(pick);
            for (unsigned k = 0; k < page->m_commands->GetCount(); ++k)
                listed[page->m_categories->GetString(i)].push_back(page->m_commands->GetString(k));
        }
        for (const wxString& label : labels) {
            size_t times = 0;
            for (const auto& [category, texts] : listed) {
                const auto n = size_t(std::count(texts.begin(), texts.end(), label));
                times += n;
                if (n) EXPECT_EQ(category.utf8_string(), "工具") << label.utf8_string();
            }
            EXPECT_EQ(times, 1u) << label.utf8_string();
        }
        for (const auto& [category, texts] : listed)
            for (const wxString& text : texts)
                EXPECT_EQ(std::count(colourTexts.begin(), colourTexts.end(), text), 0)
                    << text.utf8_string() << " is listed under " << category.utf8_string();
        for (const CommandEntry& e : C().Commands())
            EXPECT_FALSE(e.id >= CFormatBar::kColorMenuFirst && e.id <= CFormatBar::kColorMenuLast) << e.label.utf8_string();
        C().GetDialog()->Close();
        Settle();
    }
}

}  // namespace
