// The frame's window commands under a display: moving drawings between tab groups, the window dialog
// "当前活动窗体管理", the help panel, full screen, and a frame whose bars could not be made.
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/listbox.h>

#include "ShellFrameFixture.h"
#include "editor/shell/TabGroups.h"
#include "editor/shell/WindowsDialog.h"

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

}  // namespace
