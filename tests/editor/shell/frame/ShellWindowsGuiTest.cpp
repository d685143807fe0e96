// The frame's window commands under a display: moving drawings between tab groups, a tab dragged into
// the drawings' area and the menu it offers there, the tab groups kept when the frame closes, a drawing
// opened for the frame by its file, the window dialog "当前活动窗体管理", the help panel, full screen,
// and a frame whose bars or panels could not be made.
#include <gtest/gtest.h>

#include <sstream>

#include <wx/aui/auibook.h>
#include <wx/listbox.h>
#include <wx/menu.h>

#include "../../GuiCapture.h"
#include "../ShellFrameFixture.h"
#include "editor/shell/bars/PanelGroup.h"
#include "editor/shell/frame/TabGroups.h"
#include "editor/shell/frame/WindowsDialog.h"

namespace {

constexpr int kNewVerticalGroup = 33045, kNextGroup = 33046, kPreviousGroup = 33047;

TEST_F(ShellFrameTest, DrawingsMoveBetweenTabGroups) {
    CDrawView* views[3] = {Open(), Open(), Open()};
    for (CDrawView* v : views) ASSERT_NE(v, nullptr);
    wxAuiNotebook* book = Book();
    ASSERT_EQ(book->GetPageCount(), 3u);
    EXPECT_EQ(TabGroupsOf(book).size(), 1u);
    EXPECT_EQ(TabGroupMenuAllowed(book), 0x3);  // one group of three: only new groups

    // The third drawing goes into a new group on the right.
    book->SetSelection(2);
    Command(ViewCmd::Cmd(kNewVerticalGroup));
    ASSERT_EQ(TabGroupsOf(book).size(), 2u);
    EXPECT_EQ(ActiveTabGroup(book), 1);
    EXPECT_EQ(TabGroupMenuAllowed(book), 0x4);  // alone in the last group: back to the previous one
    // The window menu's entries follow.
    const auto enabled = [this](int number) {
        wxUpdateUIEvent update(ViewCmd::Cmd(number));
        update.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(update);
        return !update.GetSetEnabled() || update.GetEnabled();
    };
    EXPECT_TRUE(enabled(kPreviousGroup));
    EXPECT_FALSE(enabled(kNextGroup));
    EXPECT_FALSE(enabled(kNewVerticalGroup));

    // The first drawing moves to the next group, beside the third.
    book->SetSelection(0);
    Settle();
    wxWindow* moved = book->GetPage(0);
    EXPECT_EQ(TabGroupMenuAllowed(book), 0x3 | 0x8);
    Command(ViewCmd::Cmd(kNextGroup));
    std::vector<wxAuiTabCtrl*> groups = TabGroupsOf(book);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->GetPageCount(), 1u);
    EXPECT_EQ(groups[1]->GetPageCount(), 2u);
    EXPECT_EQ(groups[1]->GetIdxFromWindow(moved), 1);  // its last tab
    EXPECT_EQ(book->GetPage(size_t(book->GetSelection())), moved);
    EXPECT_EQ(ActiveTabGroup(book), 1);
    SaveShot(m_frame, "tab-groups.png");
    // No group after the last one.
    EXPECT_FALSE(m_frame->MoveTabToGroup(1));

    // Back again; the right-hand group keeps the third drawing.
    Command(ViewCmd::Cmd(kPreviousGroup));
    groups = TabGroupsOf(book);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->GetPageCount(), 2u);
    // The last drawing of a group leaves it: the group goes.
    book->SetSelection(size_t(book->GetPageIndex(views[2]->GetFrame())));
    Settle();
    Command(ViewCmd::Cmd(kPreviousGroup));
    EXPECT_EQ(TabGroupsOf(book).size(), 1u);
    EXPECT_EQ(book->GetPageCount(), 3u);
    EXPECT_EQ(book->GetPage(size_t(book->GetSelection())), views[2]->GetFrame());
}

// The screen rectangle of the tab of 'page' in the drawings' notebook.
wxRect TabRect(wxAuiNotebook* book, wxWindow* page) {
    for (wxAuiTabCtrl* tabs : TabGroupsOf(book))
        for (size_t i = 0; i < tabs->GetPageCount(); ++i)
            if (tabs->GetPage(i).window == page) {
                const wxRect rect = tabs->GetPage(i).rect;
                return wxRect(tabs->ClientToScreen(rect.GetPosition()), rect.GetSize());
            }
    return {};
}

// The texts of a menu's entries, "-" for a separator.
std::vector<std::string> Entries(const wxMenu& menu) {
    std::vector<std::string> texts;
    for (const wxMenuItem* item : menu.GetMenuItems())
        texts.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string());
    return texts;
}

TEST_F(ShellFrameTest, ATabLetGoInTheDrawingsAreaOffersTheDropMenuAndItsChoiceActs) {
    CDrawView* views[3] = {Open(), Open(), Open()};
    for (CDrawView* v : views) ASSERT_NE(v, nullptr);
    wxAuiNotebook* book = Book();
    KeepPointer pointer;
    // The menu as offered, and the entry a user picks from it.
    std::vector<std::vector<std::string>> offered;
    std::string pick;
    CMainFrame::SetMenuChooserForTest([&](wxMenu& menu) {
        offered.push_back(Entries(menu));
        const int id = menu.FindItem(wxString::FromUTF8(pick));
        return id == wxNOT_FOUND ? int(wxID_NONE) : id;
    });
    // A drag of a drawing's tab by the real pointer, in small steps, let go at 'to'.
    const auto drag = [&](wxWindow* page, wxPoint to) {
        const wxRect tab = TabRect(book, page);
        ASSERT_FALSE(tab.IsEmpty());
        RealDrag(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2), to, 12);
    };
    const wxRect area = book->GetScreenRect();
    const wxPoint right = area.GetPosition() + wxPoint(area.width * 4 / 5, area.height / 2);

    // The third drawing let go at the right: the group entries it may take, then "取消"; the new
    // vertical group it is given holds it alone.
    pick = "新建垂直图形组";
    drag(views[2]->GetFrame(), right);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], (std::vector<std::string>{"新建水平图形组", "新建垂直图形组", "-", "取消"}));
    std::vector<wxAuiTabCtrl*> groups = TabGroupsOf(book);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1]->GetPageCount(), 1u);
    EXPECT_EQ(groups[1]->GetIdxFromWindow(views[2]->GetFrame()), 0);
    SaveShot(m_frame, "tab-dropped-new-group.png");

    // The first drawing let go in the middle of its own group's area, and "取消": nothing moves.
    pick = "取消";
    const wxRect first = groups[0]->GetPage(0).window->GetScreenRect();
    drag(views[0]->GetFrame(), first.GetPosition() + wxPoint(first.width / 2, first.height / 2));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1], (std::vector<std::string>{"新建水平图形组", "新建垂直图形组", "移动到下图形组", "-", "取消"}));
    groups = TabGroupsOf(book);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->GetPageCount(), 2u);
    EXPECT_EQ(groups[1]->GetPageCount(), 1u);

    // "移动到下图形组": it joins the third drawing.
    pick = "移动到下图形组";
    drag(views[0]->GetFrame(), right);
    ASSERT_EQ(offered.size(), 3u);
    groups = TabGroupsOf(book);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1]->GetIdxFromWindow(views[0]->GetFrame()), 1);

    // Let go in its group's own tab row (beside its tab, the last): no menu.
    const wxRect tab = TabRect(book, views[0]->GetFrame());
    drag(views[0]->GetFrame(), tab.GetPosition() + wxPoint(tab.width + 30, tab.height / 2));
    EXPECT_EQ(offered.size(), 3u);
    CMainFrame::SetMenuChooserForTest(nullptr);
}

// Two groups side by side, aa and bb in the left one (bb shown), dd and cc in the right one: a tab
// reordered by the real pointer within the right group's row leaves the drawing it dragged selected,
// the notebook's list of drawings in the rows' order, and the frame closes without a failed check
// (the test program fails a test on any). A right click on a tab of the right row offers the tab-group
// menu for that tab's drawing.
TEST_F(ShellFrameTest, ATabReorderedInTheSecondGroupStaysSelectedAndTheFrameClosesCleanly) {
    CDrawView* views[4] = {Open(), Open(), Open(), Open()};
    for (CDrawView* v : views) ASSERT_NE(v, nullptr);
    wxWindow* const aa = views[0]->GetFrame();
    wxWindow* const bb = views[1]->GetFrame();
    wxWindow* const cc = views[2]->GetFrame();
    wxWindow* const dd = views[3]->GetFrame();
    wxAuiNotebook* book = Book();
    const auto select = [&](wxWindow* page) {
        book->SetSelection(size_t(book->GetPageIndex(page)));
        Settle();
    };
    select(dd);
    Command(ViewCmd::Cmd(kNewVerticalGroup));
    select(cc);
    Command(ViewCmd::Cmd(kNextGroup));
    select(bb);
    std::vector<wxAuiTabCtrl*> groups = TabGroupsOf(book);
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups[1]->GetPageCount(), 2u);
    ASSERT_EQ(groups[1]->GetWindowFromIdx(0), dd);
    ASSERT_EQ(groups[0]->GetWindowFromIdx(size_t(groups[0]->GetActivePage())), bb);  // aa hidden behind bb

    // dd's tab dragged to the right, onto cc's.
    {
        KeepPointer pointer;  // put back while the frame stands
        const wxRect from = TabRect(book, dd), onto = TabRect(book, cc);
        ASSERT_FALSE(from.IsEmpty() || onto.IsEmpty());
        RealDrag(from.GetPosition() + wxPoint(10, from.height / 2),
                 onto.GetPosition() + wxPoint(onto.width - 6, onto.height / 2), 16);
    }
    groups = TabGroupsOf(book);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1]->GetWindowFromIdx(0), cc);
    EXPECT_EQ(groups[1]->GetWindowFromIdx(1), dd);
    ASSERT_NE(book->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(book->GetPage(size_t(book->GetSelection())), dd);
    EXPECT_EQ(m_frame->GetActiveChild(), dd);
    // The notebook's list: the rows' drawings in the rows' order, each row in its places.
    std::vector<wxWindow*> listed;
    for (size_t i = 0; i < book->GetPageCount(); ++i) listed.push_back(book->GetPage(i));
    EXPECT_EQ(listed, (std::vector<wxWindow*>{aa, bb, cc, dd}));

    // A right click on cc's tab (the first of its row): the menu comes for cc.
    wxWindow* shownWithMenu = nullptr;
    CMainFrame::SetMenuChooserForTest([&](wxMenu&) {
        shownWithMenu = book->GetPage(size_t(book->GetSelection()));
        return int(wxID_NONE);
    });
    wxAuiNotebookEvent click(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, groups[1]->GetId());
    click.SetSelection(0);
    click.SetEventObject(groups[1]);
    groups[1]->GetEventHandler()->ProcessEvent(click);
    CMainFrame::SetMenuChooserForTest(nullptr);
    EXPECT_EQ(shownWithMenu, cc);

    // Closed as the user closes the window.
    m_frame->Close(true);
    Settle();
    m_frame = nullptr;
    delete m_manager;
    m_manager = nullptr;
}

TEST_F(ShellFrameTest, ClosingTheFrameKeepsItsTabGroupsAndTheirDrawings) {
    const std::string a = WriteDrawing("a.vec"), b = WriteDrawing("b.vec");
    CDrawView* views[3] = {Open(a), Open(), Open(b)};
    for (CDrawView* v : views) ASSERT_NE(v, nullptr);
    Book()->SetSelection(2);
    Command(ViewCmd::Cmd(kNewVerticalGroup));
    ASSERT_EQ(TabGroupsOf(Book()).size(), 2u);
    Book()->SetSelection(0);
    Settle();
    // Closed as the user closes the window: the drawings are still open when it starts.
    m_frame->Close(true);
    Settle();
    m_frame = nullptr;
    delete m_manager;
    m_manager = nullptr;

    CDrawXmlSetting store;
    ASSERT_TRUE(store.FindKey("Workspace\\TabGroups"));
    // Every line but the groups' places, which are the notebook's geometry.
    std::string lines;
    std::istringstream text(CDrawXmlSetting::TreeText(*store.GetCurrentKey()));
    for (std::string line; std::getline(text, line);)
        if (line.rfind("<Rect>", 0) != 0) lines += line + "\n";
    EXPECT_EQ(lines, "<TabGroups>\n<Groups>\"2\"</Groups>\n<Active>\"0\"</Active>\n"
                     "<Group0>\n<Active>\"0\"</Active>\n<Document0>\"" + a + "\"</Document0>\n"
                     "<Document1>\"\"</Document1>\n</Group0>\n"
                     "<Group1>\n<Active>\"0\"</Active>\n<Document0>\"" + b + "\"</Document0>\n</Group1>\n"
                     "</TabGroups>\n");
    // The second group stands to the right of the first.
    wxRect left, rightRect;
    ASSERT_TRUE(store.FindKey("Workspace\\TabGroups\\Group0"));
    ASSERT_TRUE(store.Read("Rect", left));
    ASSERT_TRUE(store.FindKey("Workspace\\TabGroups\\Group1"));
    ASSERT_TRUE(store.Read("Rect", rightRect));
    EXPECT_GT(left.width, 100);
    EXPECT_GE(rightRect.x, left.GetRight());
    EXPECT_EQ(rightRect.y, left.y);
}

TEST_F(ShellFrameTest, ADrawingOpenedForTheFrameByItsFileAnswersItsFrame) {
    const std::string path = WriteDrawing("named.vec");
    EXPECT_EQ(m_frame->OpenChildForDocument(""), nullptr);
    wxAuiMDIChildFrame* child = m_frame->OpenChildForDocument(wxString::FromUTF8(path));
    ASSERT_NE(child, nullptr);
    Settle();
    EXPECT_NE(Book()->GetPageIndex(child), wxNOT_FOUND);
    auto* frame = dynamic_cast<CChildFrame*>(child);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetDocument()->GetFilename(), wxString::FromUTF8(path));
    // Asked again: the same frame, no second drawing.
    EXPECT_EQ(m_frame->OpenChildForDocument(wxString::FromUTF8(path)), child);
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 1u);
}

TEST_F(ShellFrameTest, TheWindowDialogActivatesSavesAndCloses) {
    const std::string path = WriteDrawing("kept.vec");
    CDrawView* saved = Open(path);
    CDrawView* second = Open();
    CDrawView* third = Open();
    ASSERT_TRUE(saved && second && third);
    CWindowsDialog dialog(m_frame, Book());
    dialog.Show();
    Settle();
    wxListBox* list = dialog.GetList();
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(list->GetString(0), Book()->GetPageText(0));
    EXPECT_EQ(list->GetString(2), Book()->GetPageText(2));
    EXPECT_TRUE(list->IsSelected(2));  // the active window

    // Activate the first: it comes to the front and the dialog goes.
    list->DeselectAll();
    list->SetSelection(0);
    dialog.ActivateChosen();
    EXPECT_EQ(Book()->GetSelection(), 0);
    EXPECT_FALSE(dialog.IsShown());

    // Save the first after a change.
    CCanvas* layer = saved->GetCurrentLayer();
    layer->AddObject(MakeRect(layer, 0, 0, 40, 40));
    saved->GetDocument()->Modify(true);
    const auto written = std::filesystem::last_write_time(path);
    list->DeselectAll();
    list->SetSelection(0);
    dialog.SaveChosen();
    EXPECT_FALSE(saved->GetDocument()->IsModified());
    CDrawDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(wxString::FromUTF8(path)));
    EXPECT_EQ(reread.GetCurrentLayer()->m_lstMembers.size(), 2u);
    EXPECT_GE(std::filesystem::last_write_time(path), written);

    // Close the other two at once.
    list->DeselectAll();
    list->SetSelection(1);
    list->SetSelection(2);
    dialog.CloseChosen();
    Settle();
    EXPECT_EQ(Book()->GetPageCount(), 1u);
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    dialog.Fill();
    EXPECT_EQ(list->GetCount(), 1u);
}

TEST_F(ShellFrameTest, HelpPanelAndFullScreenFromTheMenus) {
    constexpr int kHelpPanel = 33043, kFullScreen = 32793, kWindowsDialog = 32804;
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar->FindItem(ViewCmd::Cmd(kHelpPanel)), nullptr);
    ASSERT_NE(bar->FindItem(ViewCmd::Cmd(kFullScreen)), nullptr);
    ASSERT_NE(bar->FindItem(ViewCmd::Cmd(kWindowsDialog)), nullptr);
    EXPECT_EQ(bar->FindItem(ViewCmd::Cmd(kWindowsDialog))->GetItemLabelText(), wxString::FromUTF8("当前活动窗体管理..."));
    EXPECT_NE(bar->FindItem(ViewCmd::Cmd(kNextGroup)), nullptr);

    ASSERT_TRUE(m_frame->GetPanelGroup()->HasPanel("HelpView"));
    EXPECT_FALSE(m_frame->IsPaneShown("HelpView"));
    Command(ViewCmd::Cmd(kHelpPanel));
    EXPECT_TRUE(m_frame->IsPaneShown("HelpView"));
    Command(ViewCmd::Cmd(kHelpPanel));
    EXPECT_FALSE(m_frame->IsPaneShown("HelpView"));

    Command(ViewCmd::Cmd(kFullScreen));
    EXPECT_TRUE(m_frame->IsFullScreen());
    Command(ViewCmd::Cmd(kFullScreen));
    EXPECT_FALSE(m_frame->IsFullScreen());
}

TEST_F(ShellFrameTest, AFrameWhoseBarCannotBeMadeIsNotCreated) {
    EXPECT_TRUE(m_frame->IsCreated());
    for (const char* name : {"FormatBar", "AlignSnapBar", "HelpView"}) {
        CMainFrame::SetFailingBarForTest(name);
        auto* broken = new CMainFrame(nullptr);
        EXPECT_FALSE(broken->IsCreated()) << name;
        broken->Destroy();
        Settle();
    }
    CMainFrame::SetFailingBarForTest("");
}

TEST_F(ShellFrameTest, AFrameWhoseDockingPanelCannotBeMadeRunsWithoutIt) {
    using Names = std::vector<std::string>;
    const struct {
        const char* panel;
        int command;
        Names tabs;
    } cases[] = {
        {"ObjProperty", ViewCmd::Cmd(32900), {"DrawStencilBar", "StyleScheme"}},
        {"DrawStencilBar", ViewCmd::Cmd(33002), {"ObjProperty", "StyleScheme"}},
        {"StyleScheme", ViewCmd::Cmd(33063), {"ObjProperty", "DrawStencilBar"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        CMainFrame::SetFailingBarForTest(c.panel);
        auto* frame = new CMainFrame(nullptr);
        EXPECT_TRUE(frame->IsCreated());
        CPanelGroup* group = frame->GetPanelGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->HasPanel(c.panel));
        EXPECT_EQ(group->GetLayout().Tabs(), c.tabs);
        EXPECT_TRUE(group->HasPanel("HelpView"));
        EXPECT_EQ(frame->GetMenuBar()->FindItem(c.command), nullptr);  // no toggle for what is not there
        EXPECT_EQ(frame->GetPropertyBar() == nullptr, c.command == ViewCmd::Cmd(32900));
        EXPECT_EQ(frame->GetStyleSchemeBar() == nullptr, c.command == ViewCmd::Cmd(33063));
        EXPECT_TRUE(frame->AreHotKeysActive());
        frame->Destroy();
        Settle();
    }
    CMainFrame::SetFailingBarForTest("");
}

}  // namespace
