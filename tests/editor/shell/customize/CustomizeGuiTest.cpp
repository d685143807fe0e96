// The customisation of the main frame under a display: keys of the key map run their commands under
// real key presses and the reset takes them back; a user toolbar with two commands, hidden and shown,
// comes back after a restart through the settings file; a built-in bar changed and reset; commands
// added through the customise dialog; the toolbar menu; a user tool started from the tools menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "CustomizeFrameTest.h"
#include "../../GuiCapture.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeDlg.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/view/ViewCommands.h"

namespace fs = std::filesystem;

namespace {

class CustomizeGuiTest : public CustomizeFrameTest {
protected:
    CustomizeGuiTest() : CustomizeFrameTest("customize") {}
    size_t Drawings() const { return m_manager->GetDocumentsVector().size(); }
    wxMenuItem* MenuItem(int id) const { return m_frame->GetMenuBar()->FindItem(id); }
    std::string MenuKey(int id) const {
        wxAcceleratorEntry* accel = MenuItem(id)->GetAccel();
        const std::string key = accel ? accel->ToRawString().utf8_string() : "";
        delete accel;
        return key;
    }
    std::string FileText() const {
        std::ifstream in(SettingsFile(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(CustomizeGuiTest, AnAssignedKeyRunsItsCommandAndTheResetTakesItBack) {
    OpenFrame();
    const size_t before = Drawings();
    // Ctrl+Shift+R as the only key of "新建": the menu shows it and runs it; Ctrl+N no longer does.
    ASSERT_TRUE(C().KeyMap().Remove(wxID_NEW, "Ctrl+N"));
    ASSERT_TRUE(C().KeyMap().Assign(wxID_NEW, "Ctrl+Shift+R"));
    C().KeyMapChanged();
    EXPECT_EQ(MenuKey(wxID_NEW), "Ctrl+Shift+R");
    Press(wxMOD_CONTROL | wxMOD_SHIFT, 'R');
    EXPECT_EQ(Drawings(), before + 1);
    Press(wxMOD_CONTROL, 'N');
    EXPECT_EQ(Drawings(), before + 1);
    // As a further key beside Ctrl+N: through the frame's accelerators.
    C().KeyMap().Reset();
    ASSERT_TRUE(C().KeyMap().Assign(wxID_NEW, "Ctrl+Shift+R"));
    C().KeyMapChanged();
    EXPECT_EQ(MenuKey(wxID_NEW), "Ctrl+N");
    Press(wxMOD_CONTROL | wxMOD_SHIFT, 'R');
    EXPECT_EQ(Drawings(), before + 2);
    // The reset: the built-in key again, Ctrl+Shift+R runs nothing.
    C().KeyMap().Reset();
    C().KeyMapChanged();
    EXPECT_EQ(MenuKey(wxID_NEW), "Ctrl+N");
    Press(wxMOD_CONTROL | wxMOD_SHIFT, 'R');
    EXPECT_EQ(Drawings(), before + 2);
    Press(wxMOD_CONTROL, 'N');
    EXPECT_EQ(Drawings(), before + 3);
}

TEST_F(CustomizeGuiTest, AUserToolbarWithTwoCommandsHiddenAndShownComesBackAfterARestart) {
    OpenFrame();
    const int index = Bars().NewUserBar(U("我的工具"));
    ASSERT_EQ(index, 0);
    const wxString name = CToolBarSet::UserBarName(index);
    ASSERT_TRUE(Bars().AddCommand(name, ViewCmd::kToolRect));
    ASSERT_TRUE(Bars().AddCommand(name, ViewCmd::kGroup));
    EXPECT_FALSE(Bars().AddCommand(name, 12345));  // no command of the menus
    const std::vector<int> items = {ViewCmd::kToolRect, ViewCmd::kGroup};
    EXPECT_EQ(Bars().ItemsOf(name), items);
    // Its toggle hides it.
    wxCommandEvent toggle(wxEVT_MENU, CCustomization::kUserBarFirst + index);
    m_frame->ProcessWindowEvent(toggle);
    EXPECT_FALSE(Bars().IsShown(name));

    Restart();
    ASSERT_NE(Bars().GetUserBar(0), nullptr);
    EXPECT_EQ(Bars().GetTitle(name), U("我的工具"));
    EXPECT_EQ(Bars().ItemsOf(name), items);
    EXPECT_FALSE(Bars().IsShown(name));
    // The settings file holds it as written.
    const std::string text = FileText();
    EXPECT_NE(text.find("<UserToolBars>\r\n<Bar0>\r\n<Title>\"" + std::string("\xCE\xD2\xB5\xC4\xB9\xA4\xBE\xDF") +
                        "\"</Title>\r\n<Items>\"" + std::to_string(ViewCmd::kToolRect) + " " +
                        std::to_string(ViewCmd::kGroup) + "\"</Items>\r\n</Bar0>\r\n</UserToolBars>"),
              std::string::npos);
    // Shown again, and so after the next restart.
    m_frame->ProcessWindowEvent(toggle);
    EXPECT_TRUE(Bars().IsShown(name));
    Restart();
    EXPECT_TRUE(Bars().IsShown(name));
    wxAuiToolBar* bar = Bars().GetUserBar(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsShownOnScreen());
    EXPECT_EQ(bar->GetToolCount(), 2u);

    // Deleted, it is gone for good.
    ASSERT_TRUE(Bars().DeleteUserBar(0));
    Restart();
    EXPECT_EQ(Bars().GetUserBar(0), nullptr);
    EXPECT_EQ(FileText().find("<UserToolBars>"), std::string::npos);
}

TEST_F(CustomizeGuiTest, TheToolbarResetGivesTheBuiltInBarWithFreshControls) {
    OpenFrame();
    const std::vector<int> builtIn = Bars().BuiltInItems("MainToolBar");
    ASSERT_EQ(Bars().ItemsOf("MainToolBar"), builtIn);
    // Take the zoom combo and "新建" out, add "网格线", and change the zoom combo first.
    auto zoom = [this] { return dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(ViewCmd::kZoom, m_frame)); };
    zoom()->SetStringSelection("200%");
    const auto at = [this](int id) {
        const std::vector<int> items = Bars().ItemsOf("MainToolBar");
        return size_t(std::find(items.begin(), items.end(), id) - items.begin());
    };
    ASSERT_TRUE(Bars().RemoveItem("MainToolBar", at(ViewCmd::kZoom)));
    ASSERT_TRUE(Bars().RemoveItem("MainToolBar", at(wxID_NEW)));
    ASSERT_TRUE(Bars().AddCommand("MainToolBar", ViewCmd::kGrid));
    wxAuiToolBar* bar = Bars().GetBar("MainToolBar");
    EXPECT_EQ(bar->FindTool(wxID_NEW), nullptr);
    EXPECT_EQ(bar->FindTool(ViewCmd::kZoom), nullptr);
    ASSERT_NE(bar->FindTool(ViewCmd::kGrid), nullptr);
    EXPECT_EQ(bar->FindTool(ViewCmd::kGrid)->GetKind(), wxITEM_CHECK);
    // The undo drop-downs stay drop-downs.
    EXPECT_TRUE(bar->FindTool(ViewCmd::kEditUndo)->HasDropDown());
    CDrawXmlSetting store;
    EXPECT_TRUE(store.FindKey(std::string(CToolBarSet::kStoreKey) + "\\MainToolBar"));

    Restart();
    EXPECT_EQ(Bars().GetBar("MainToolBar")->FindTool(wxID_NEW), nullptr);
    EXPECT_NE(Bars().GetBar("MainToolBar")->FindTool(ViewCmd::kGrid), nullptr);

    ASSERT_TRUE(Bars().Reset("MainToolBar"));
    EXPECT_EQ(Bars().ItemsOf("MainToolBar"), builtIn);
    ASSERT_NE(zoom(), nullptr);
    EXPECT_TRUE(zoom()->IsShownOnScreen());
    EXPECT_EQ(zoom()->GetValue(), "100%");
    EXPECT_FALSE(CDrawXmlSetting().FindKey(std::string(CToolBarSet::kStoreKey) + "\\MainToolBar"));
    EXPECT_FALSE(Bars().Reset(CToolBarSet::UserBarName(0)));
}

TEST_F(CustomizeGuiTest, TheCommandsPageListsTheMenusAsTheyStandAndAddsToBarsAndMenus) {
    OpenFrame();
    // A command the menus got at run time is listed under its menu.
    wxMenuBar* menus = m_frame->GetMenuBar();
    const int addMenu = menus->FindMenu(U("添加(&I)"));
    ASSERT_NE(addMenu, wxNOT_FOUND);
    auto* sub = new wxMenu;
    constexpr int kLateCommand = 10999;
    sub->Append(kLateCommand, U("后来的命令"));
    menus->GetMenu(size_t(addMenu))->AppendSubMenu(sub, U("更多"));

    CCustomizeDlg* dialog = C().OpenCustomizeDialog(CCustomizeDlg::kCommands);
    Settle();
    CCommandsPage* page = dialog->m_commandsPage;
    ASSERT_TRUE(page->Choose(U("添加"), U("后来的命令"), U("图形工具条")));
    ASSERT_TRUE(page->AddSelected());
    EXPECT_EQ(Bars().ItemsOf("DrawingBar").back(), kLateCommand);
    ASSERT_TRUE(page->Choose(U("排列"), U("组合"), U("菜单: 工具")));
    ASSERT_TRUE(page->AddSelected());
    const int toolsMenu = menus->FindMenu(U("工具(&T)"));
    wxMenu* tools = menus->GetMenu(size_t(toolsMenu));
    EXPECT_EQ(tools->FindItemByPosition(tools->GetMenuItemCount() - 1)->GetId(), ViewCmd::kGroup);
    EXPECT_EQ(C().AddedToMenu(size_t(toolsMenu)), std::vector<int>({ViewCmd::kGroup}));
    // The toolbars page takes a button out of the drawing bar.
    dialog->SelectPage(CCustomizeDlg::kToolBars);
    CToolBarsPage* bars = dialog->m_toolBarsPage;
    ASSERT_TRUE(bars->SelectBar(U("图形工具条")));
    const int ellipse = bars->m_items->FindString(U("绘制椭圆"));
    ASSERT_NE(ellipse, wxNOT_FOUND);
    bars->m_items->SetSelection(ellipse);
    wxCommandEvent click(wxEVT_BUTTON, bars->m_removeItem->GetId());
    bars->m_removeItem->ProcessWindowEvent(click);
    EXPECT_EQ(Bars().GetBar("DrawingBar")->FindTool(ViewCmd::kToolEllipse), nullptr);
    dialog->Close();
    Settle();
    EXPECT_EQ(C().GetDialog(), nullptr);

    // The menu's addition is kept by the menu's title.
    Restart();
    tools = m_frame->GetMenuBar()->GetMenu(size_t(toolsMenu));
    EXPECT_EQ(tools->FindItemByPosition(tools->GetMenuItemCount() - 1)->GetId(), ViewCmd::kGroup);
    C().ResetMenus();
    EXPECT_NE(tools->FindItemByPosition(tools->GetMenuItemCount() - 1)->GetId(), ViewCmd::kGroup);
}

TEST_F(CustomizeGuiTest, TheToolbarMenuListsTheBarsTheSchemesPanelTheUserBarsAndEndsInCustomise) {
    OpenFrame();
    Bars().NewUserBar(U("甲"));
    wxMenu menu;
    C().FillToolbarMenu(menu);
    std::vector<wxString> texts;
    for (const wxMenuItem* item : menu.GetMenuItems()) texts.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText());
    // The five bars under the toolbar menu's own names, the style-scheme panel ("图案填充"), then the
    // user bars, then the customising entry.
    std::vector<wxString> expected;
    for (const char* text : {"标准工具条", "-", "属性设置", "图形绘制", "调整工具条", "吸附工具", "图案填充", "-", "甲", "-",
                             "自定义"})
        expected.push_back(U(text));
    EXPECT_EQ(texts, expected);
    // The check marks follow the bars; the panel's entry has none.
    m_frame->TogglePane("FormatBar");
    menu.UpdateUI(m_frame);
    EXPECT_FALSE(menu.FindItemByPosition(2)->IsChecked());
    EXPECT_TRUE(menu.FindItemByPosition(0)->IsChecked());
    EXPECT_TRUE(menu.FindItemByPosition(3)->IsChecked());
    EXPECT_FALSE(menu.FindItemByPosition(6)->IsCheckable());
    EXPECT_TRUE(menu.FindItem(CCustomization::kUserBarFirst)->IsChecked());
    // The entries toggle what they name.
    wxCommandEvent format(wxEVT_MENU, menu.FindItemByPosition(2)->GetId());
    m_frame->ProcessWindowEvent(format);
    EXPECT_TRUE(m_frame->IsPaneShown("FormatBar"));
    wxCommandEvent schemes(wxEVT_MENU, menu.FindItemByPosition(6)->GetId());
    m_frame->ProcessWindowEvent(schemes);
    EXPECT_FALSE(m_frame->IsPaneShown("StyleScheme"));
}

TEST_F(CustomizeGuiTest, AUserToolRunsFromTheToolsMenuForTheActiveDrawing) {
    OpenFrame();
    // The first start has the three first tools in the tools menu.
    ASSERT_EQ(C().UserTools().Tools().size(), 3u);
    EXPECT_EQ(MenuItem(CCustomization::kUserToolFirst + 2)->GetItemLabelText(), U("文件管理器"));
    // A program that writes its arguments and its folder into a file.
    const fs::path out = m_dir / "ran.txt";
    const fs::path program = m_dir / "bin" / "record";
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > \"" << out.string()
                           << ".part\"\nmv \"" << out.string() << ".part\" \"" << out.string() << "\"\n";
    fs::permissions(program, fs::perms::owner_all);
    C().UserTools().Tools()[1] = CUserTool{"记录", program.string(), "$(FileName) \"$(FileDir)\"", "$(FileDir)"};
    C().ToolsChanged();
    EXPECT_EQ(MenuItem(CCustomization::kUserToolFirst + 1)->GetItemLabelText(), U("记录"));
    // The active drawing, saved.
    fs::create_directories(m_dir / "my drawings");
    const std::string drawing = (m_dir / "my drawings" / "plan.vec").string();
    wxDocument* doc = m_manager->CreateDocument(wxString(), wxDOC_NEW);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->SaveAs() || doc->OnSaveDocument(wxString::FromUTF8(drawing)));
    doc->SetFilename(wxString::FromUTF8(drawing), true);
    Settle();
    wxCommandEvent run(wxEVT_MENU, CCustomization::kUserToolFirst + 1);
    m_frame->ProcessWindowEvent(run);
    for (int i = 0; i < 250 && !fs::exists(out); ++i) Settle();
    ASSERT_TRUE(fs::exists(out));
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    const std::string folder = (m_dir / "my drawings").string();
    EXPECT_EQ(got.str(), folder + "\n[plan.vec]\n[" + folder + "]\n");
    // One that cannot start says so.
    C().UserTools().Tools()[1].command = "no-such-program-here";
    EXPECT_EQ(C().RunTool(1), "工具“记录”无法启动：找不到程序“no-such-program-here”。");
    ASSERT_FALSE(m_services->messages.empty());
    EXPECT_EQ(m_services->messages.back(), "工具“记录”无法启动：找不到程序“no-such-program-here”。");

    // Changed tools are kept; the first ones are not added again.
    C().UserTools().Tools().resize(1);
    C().ToolsChanged();
    Restart();
    EXPECT_EQ(C().UserTools().Tools().size(), 1u);
    EXPECT_EQ(m_frame->GetMenuBar()->FindItem(CCustomization::kUserToolFirst + 1), nullptr);
}

TEST_F(CustomizeGuiTest, AButtonDraggedWithAltMovesWithinAndBetweenBarsAndGoesOffThem) {
    OpenFrame();
    KeepPointer pointer;
    // The middle of a bar's tool on the screen, or a point 'dx' from its middle.
    const auto at = [this](const char* bar, int id, int dx = 0) {
        CToolBar* b = Bars().GetBar(bar);
        const wxRect rect = b->GetToolRect(id);
        return b->ClientToScreen(wxPoint(rect.x + rect.width / 2 + dx, rect.y + rect.height / 2));
    };
    // A drag by the real pointer; with Alt held when 'alt'.
    const auto drag = [](wxPoint from, wxPoint to, bool alt) { RealDrag(from, to, 8, alt ? WXK_ALT : 0); };
    using namespace ViewCmd;
    const std::vector<int> drawing = Bars().ItemsOf("DrawingBar"), main = Bars().ItemsOf("MainToolBar");
    const auto without = [](std::vector<int> items, int id) {
        items.erase(std::find(items.begin(), items.end(), id));
        return items;
    };
    const auto before = [](std::vector<int> items, int id, int next) {
        items.insert(std::find(items.begin(), items.end(), next), id);
        return items;
    };
    // Without Alt nothing moves.
    drag(at("DrawingBar", kToolEllipse), at("MainToolBar", kFilePrint, -4), false);
    EXPECT_EQ(Bars().ItemsOf("DrawingBar"), drawing);
    EXPECT_EQ(Bars().ItemsOf("MainToolBar"), main);
    // The ellipse let go on the left half of the print button: before it, and out of the drawing bar.
    drag(at("DrawingBar", kToolEllipse), at("MainToolBar", kFilePrint, -4), true);
    EXPECT_EQ(Bars().ItemsOf("DrawingBar"), without(drawing, kToolEllipse));
    EXPECT_EQ(Bars().ItemsOf("MainToolBar"), before(main, kToolEllipse, kFilePrint));
    // Within its bar, let go on the left half of the first button: the first.
    drag(at("MainToolBar", kToolEllipse), at("MainToolBar", wxID_NEW, -4), true);
    const std::vector<int> moved = before(main, kToolEllipse, wxID_NEW);
    EXPECT_EQ(Bars().ItemsOf("MainToolBar"), moved);
    // Kept across a restart; the drawing bar's change too.
    Restart();
    EXPECT_EQ(Bars().ItemsOf("MainToolBar"), moved);
    EXPECT_EQ(Bars().ItemsOf("DrawingBar"), without(drawing, kToolEllipse));
    // Let go off the bars, in the drawings' area: it goes.
    drag(at("MainToolBar", kToolEllipse), m_frame->GetClientWindow()->GetScreenRect().GetPosition() + wxPoint(300, 300),
         true);
    EXPECT_EQ(Bars().ItemsOf("MainToolBar"), main);
    EXPECT_FALSE(CDrawXmlSetting().FindKey(std::string(CToolBarSet::kStoreKey) + "\\MainToolBar"));

    // What a bar cannot make stays where it is: the zoom combo belongs to the main toolbar alone.
    const size_t zoom = size_t(std::find(main.begin(), main.end(), kZoom) - main.begin());
    EXPECT_FALSE(Bars().MoveItemTo("MainToolBar", zoom, "DrawingBar", 0));
    EXPECT_EQ(Bars().ItemsOf("MainToolBar"), main);
    EXPECT_TRUE(Bars().MoveItemTo("MainToolBar", zoom, "MainToolBar", 0));  // within its bar it moves
    EXPECT_EQ(Bars().ItemsOf("MainToolBar")[0], kZoom);
    EXPECT_FALSE(Bars().MoveItemTo("MainToolBar", 0, "MainToolBar", 1));   // to where it is
    EXPECT_FALSE(Bars().MoveItemTo("MainToolBar", main.size(), "DrawingBar", 0));
    EXPECT_FALSE(Bars().MoveItemTo("MainToolBar", 0, "NoSuchBar", 0));
}

// The screen point of an entry of the commands page's list, scrolled into view.
wxPoint EntryOnScreen(CCommandsPage* page, const char* label) {
    wxListBox* list = page->m_commands;
    const int n = list->FindString(wxString::FromUTF8(label), true);
    if (n == wxNOT_FOUND) return wxDefaultPosition;
    list->EnsureVisible(n);
    Settle();
    for (int y = 1; y < list->GetClientSize().y; ++y)
        if (list->HitTest(wxPoint(20, y)) == n && list->HitTest(wxPoint(20, y + 8)) == n)
            return list->ClientToScreen(wxPoint(20, y + 4));
    return wxDefaultPosition;
}

TEST_F(CustomizeGuiTest, ACommandDraggedFromTheDialogsListStandsOnTheBarOrInTheMenuWhereItIsLetGo) {
    OpenFrame();
    KeepPointer pointer;
    CCustomizeDlg* dialog = C().OpenCustomizeDialog(CCustomizeDlg::kCommands);
    dialog->Move(300, 420);  // below the bars and the menu bar
    Settle();
    CCommandsPage* page = dialog->m_commandsPage;
    ASSERT_TRUE(page->Choose(U("文件"), U("打印预览"), U("主工具条")));
    const std::vector<int> drawing = Bars().ItemsOf("DrawingBar"), main = Bars().ItemsOf("MainToolBar");
    CToolBar* bar = Bars().GetBar("DrawingBar");
    const wxRect ellipse = bar->GetToolRect(ViewCmd::kToolEllipse);
    // Let go on the left half of the ellipse button: it stands before the ellipse.
    const wxPoint from = EntryOnScreen(page, "打印预览");
    ASSERT_NE(from, wxDefaultPosition);
    RealDrag(from, bar->ClientToScreen(wxPoint(ellipse.x + 4, ellipse.y + ellipse.height / 2)), 10);
    std::vector<int> expected = drawing;
    expected.insert(std::find(expected.begin(), expected.end(), ViewCmd::kToolEllipse), ViewCmd::kFilePrintPreview);
    EXPECT_EQ(Bars().ItemsOf("DrawingBar"), expected);
    EXPECT_EQ(Bars().ItemsOf("MainToolBar"), main);
    // Let go on the title of the second menu ("编辑(E)", from 60 to 120 pixels): at that menu's end.
    wxMenuBar* menus = m_frame->GetMenuBar();
    const wxRect titles = menus->GetScreenRect();
    RealDrag(EntryOnScreen(page, "退出"), wxPoint(titles.x + 90, titles.y + titles.height / 2), 10);
    EXPECT_EQ(C().AddedToMenu(1), std::vector<int>({wxID_EXIT}));
    wxMenu* edit = menus->GetMenu(1);
    EXPECT_EQ(edit->FindItemByPosition(edit->GetMenuItemCount() - 1)->GetId(), wxID_EXIT);
    // Let go on the dialog itself, in the drawings' area, or not dragged at all: nothing is added.
    RealDrag(EntryOnScreen(page, "打印..."), dialog->GetScreenRect().GetBottomRight() - wxPoint(40, 20), 10);
    RealDrag(EntryOnScreen(page, "打印..."),
             m_frame->GetClientWindow()->GetScreenRect().GetPosition() + wxPoint(150, 150), 10);
    RealDrag(EntryOnScreen(page, "打印..."), EntryOnScreen(page, "打印..."), 1);
    EXPECT_EQ(Bars().ItemsOf("DrawingBar"), expected);
    EXPECT_EQ(Bars().ItemsOf("MainToolBar"), main);
    EXPECT_EQ(C().AddedToMenu(1), std::vector<int>({wxID_EXIT}));
    for (size_t i = 0; i < menus->GetMenuCount(); ++i)
        if (i != 1) EXPECT_TRUE(C().AddedToMenu(i).empty()) << i;
}

TEST_F(CustomizeGuiTest, WhileTheDialogIsOpenAButtonIsDraggedWithoutAltAndAClickRunsNothing) {
    OpenFrame();
    KeepPointer pointer;
    const auto at = [this](const char* bar, int id) {
        CToolBar* b = Bars().GetBar(bar);
        const wxRect rect = b->GetToolRect(id);
        return b->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    };
    const auto click = [](wxPoint p) { RealDrag(p, p, 1); };
    const std::vector<int> drawing = Bars().ItemsOf("DrawingBar");
    const size_t drawings = Drawings();
    CCustomizeDlg* dialog = C().OpenCustomizeDialog(CCustomizeDlg::kCommands);
    dialog->Move(300, 420);
    Settle();
    // "新建" clicked: no drawing is made.
    click(at("MainToolBar", wxID_NEW));
    EXPECT_EQ(Drawings(), drawings);
    // The ellipse dragged without Alt into the drawings' area: it goes.
    RealDrag(at("DrawingBar", ViewCmd::kToolEllipse),
             m_frame->GetClientWindow()->GetScreenRect().GetPosition() + wxPoint(150, 150), 8);
    std::vector<int> without = drawing;
    without.erase(std::find(without.begin(), without.end(), ViewCmd::kToolEllipse));
    EXPECT_EQ(Bars().ItemsOf("DrawingBar"), without);
    // With the dialog closed a drag without Alt moves nothing, and "新建" makes a drawing.
    dialog->Close();
    Settle();
    RealDrag(at("DrawingBar", ViewCmd::kToolRect),
             m_frame->GetClientWindow()->GetScreenRect().GetPosition() + wxPoint(150, 150), 8);
    EXPECT_EQ(Bars().ItemsOf("DrawingBar"), without);
    click(at("MainToolBar", wxID_NEW));
    EXPECT_EQ(Drawings(), drawings + 1);
}

TEST(CustomizeSeparators, AButtonTakenOffLeavesNoSeparatorAtAnEndNorTwoSideBySide) {
    // Items of a bar after a button left, as they are tidied; 'place' an insertion place before and after.
    const struct {
        std::vector<int> items, tidy;
        size_t place, placed;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, 2, 2},
        {{0, 1, 2}, {1, 2}, 1, 0},
        {{1, 2, 0}, {1, 2}, 3, 2},
        {{1, 0, 0, 2}, {1, 0, 2}, 3, 2},
        {{1, 0, 0, 0, 2, 0}, {1, 0, 2}, 6, 3},
        {{0, 0}, {}, 1, 0},
        {{1, 0, 2, 0, 3}, {1, 0, 2, 0, 3}, 4, 4},
    };
    for (const auto& c : cases) {
        size_t place = c.place;
        EXPECT_EQ(CToolBarSet::TidySeparators(c.items, &place), c.tidy);
        EXPECT_EQ(place, c.placed);
    }
}

TEST_F(CustomizeGuiTest, AButtonTakenOffABarLeavesItsSeparatorsTidy) {
    OpenFrame();
    using namespace ViewCmd;
    const auto index = [this](const char* bar, int id) {
        const std::vector<int> items = Bars().ItemsOf(bar);
        return size_t(std::find(items.begin(), items.end(), id) - items.begin());
    };
    const auto tidy = [this](const char* bar) {
        const std::vector<int> items = Bars().ItemsOf(bar);
        if (items.empty()) return true;
        for (size_t i = 1; i < items.size(); ++i)
            if (items[i] == 0 && items[i - 1] == 0) return false;
        return items.front() != 0 && items.back() != 0;
    };
    // "打印" stands between two separators on the main bar.
    std::vector<int> main = Bars().ItemsOf("MainToolBar");
    ASSERT_EQ(main[index("MainToolBar", kFilePrint) - 1], 0);
    ASSERT_EQ(main[index("MainToolBar", kFilePrint) + 1], 0);
    // Taken off by the dialog's "删除按钮": one separator is left there.
    ASSERT_TRUE(Bars().RemoveItem("MainToolBar", index("MainToolBar", kFilePrint)));
    EXPECT_TRUE(tidy("MainToolBar"));
    EXPECT_EQ(Bars().ItemsOf("MainToolBar").size(), main.size() - 2);
    ASSERT_TRUE(Bars().Reset("MainToolBar"));
    // Dragged onto another bar, or off the bars.
    ASSERT_TRUE(Bars().MoveItemTo("MainToolBar", index("MainToolBar", kFilePrint), "DrawingBar", 0));
    EXPECT_TRUE(tidy("MainToolBar"));
    EXPECT_EQ(Bars().ItemsOf("DrawingBar").front(), kFilePrint);
    // The first three buttons off, one by one: no separator is left first.
    for (int id : {wxID_NEW, wxID_OPEN, wxID_SAVE}) ASSERT_TRUE(Bars().MoveItemTo("MainToolBar", index("MainToolBar", id), "", 0));
    EXPECT_TRUE(tidy("MainToolBar"));
    EXPECT_EQ(Bars().ItemsOf("MainToolBar").front(), kEditCut);
    // Moved within its bar, a button leaves no two separators behind either.
    ASSERT_TRUE(Bars().Reset("MainToolBar"));
    ASSERT_TRUE(Bars().MoveItemTo("MainToolBar", index("MainToolBar", kFilePrint), "MainToolBar", 0));
    EXPECT_TRUE(tidy("MainToolBar"));
    EXPECT_EQ(Bars().ItemsOf("MainToolBar").front(), kFilePrint);
}

TEST_F(CustomizeGuiTest, AToolOnTheDrawingsFileStartsNothingWhileTheDrawingIsNotSaved) {
    OpenFrame();
    // A tool that creates the file its argument names, in the drawing's folder.
    const fs::path program = m_dir / "bin" / "make";
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\ntouch \"$1\" \"" << (m_dir / "ran").string() << "\"\n";
    fs::permissions(program, fs::perms::owner_all);
    C().UserTools().Tools()[1] = CUserTool{"建立", program.string(), "$(FileDir)/x", ""};
    C().ToolsChanged();
    // Without a file the folder would be no folder (or the home folder).
    const fs::path home = m_dir / "user";
    fs::create_directories(home);
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    const auto run = [this] {
        const size_t before = m_services->messages.size();
        wxCommandEvent event(wxEVT_MENU, CCustomization::kUserToolFirst + 1);
        m_frame->ProcessWindowEvent(event);
        for (int i = 0; i < 20; ++i) Settle();  // time for a tool that did start to finish
        return m_services->messages.size() > before ? m_services->messages.back() : std::string();
    };
    // A new drawing, not saved yet: the user is told so, and nothing runs.
    wxDocument* doc = m_manager->CreateDocument(wxString(), wxDOC_NEW);
    ASSERT_NE(doc, nullptr);
    Settle();
    const std::string title = doc->GetUserReadableName().utf8_string();
    EXPECT_EQ(run(), "工具“建立”要用当前图形的文件，但图形“" + title + "”还没有保存。请先保存图形，再启动这个工具。");
    // No drawing open at all.
    m_manager->CloseDocuments(true);
    Settle();
    EXPECT_EQ(run(), "工具“建立”要用当前图形的文件，但没有打开的图形。");
    setenv("HOME", oldHome.c_str(), 1);
    EXPECT_FALSE(fs::exists(m_dir / "ran"));
    EXPECT_FALSE(fs::exists(home / "x"));
}

TEST_F(CustomizeGuiTest, TheKeyMapIsKeptAcrossARestart) {
    OpenFrame();
    ASSERT_TRUE(C().KeyMap().Assign(ViewCmd::kGrid, "Ctrl+Shift+R"));
    C().KeyMapChanged();
    EXPECT_EQ(MenuKey(ViewCmd::kGrid), "Ctrl+Shift+R");
    Restart();
    EXPECT_EQ(C().KeyMap().KeysOf(ViewCmd::kGrid), CKeyMap::Keys({"Ctrl+Shift+R"}));
    EXPECT_EQ(MenuKey(ViewCmd::kGrid), "Ctrl+Shift+R");
    EXPECT_EQ(MenuKey(wxID_NEW), "Ctrl+N");
}

}  // namespace
