// The recovery panel: offered at start only when the store holds entries, one escaped row per
// entry, opening and saving an entry, and closing with the copies kept or deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <wx/defs.h>
#include <wx/aui/framemanager.h>
#include <wx/button.h>

#include "RecoveryTestUtil.h"
#include "controls/HtmlListCtrl.h"
#include "controls/HtmlText.h"
#include "editor/shell/bars/AutoHide.h"
#include "editor/shell/bars/AutoHideLayout.h"
#include "editor/shell/frame/DrawApp.h"
#include "editor/shell/recovery/RestoreDataBar.h"

namespace {

class RestoreDataBarTest : public RecoveryTest {
protected:
    // Two entries of a run that did not end: the second without a "FileName"; and what the store
    // holds besides entries: a stream, and an entry the autosave was still building.
    void WriteTwoEntries() {
        m_drawing = ThreeLayerDrawing();
        WriteStore({
            {"aaaa1111-0000-0000-0000-0000000", {{"FileName", "计划<b>&一.vec"}, {"SaveTime", "2026年12月14日-23:10"}}, m_drawing},
            {"bbbb2222-0000-0000-0000-0000000", {{"SaveTime", "2026年12月14日-23:11"}}, m_drawing},
            {"~bbb2222-0000-0000-0000-0000000", {{"FileName", "half"}}, {}, false},
        });
        auto root = Stg::Storage::OpenFile(StorePath(), Stg::ReadWrite | Stg::ShareExclusive);
        ASSERT_TRUE(root);
        root->CreateStream("Loose", Stg::ReadWrite | Stg::ShareExclusive | Stg::Create)->WriteAll("x");
    }
    CRestoreDataPage* Page() {
        wxAuiPaneInfo& pane = m_frame->GetAuiManager().GetPane(CRestoreDataBar::kPaneName);
        auto* bar = pane.IsOk() ? dynamic_cast<CRestoreDataBar*>(pane.window) : nullptr;
        return bar ? bar->GetPage() : nullptr;
    }
    bool PaneShown() { return m_frame->GetAuiManager().GetPane(CRestoreDataBar::kPaneName).IsShown(); }
    static bool Enabled(wxEvtHandler& handler, int id) {
        wxUpdateUIEvent event(id);
        handler.ProcessEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    }

    std::vector<uint8_t> m_drawing;
};

TEST_F(RestoreDataBarTest, NoEntriesNoPanel) {
    OpenFrame();
    EXPECT_TRUE(m_frame->OfferRecoveryData());  // no store at all
    EXPECT_FALSE(m_frame->GetAuiManager().GetPane(CRestoreDataBar::kPaneName).IsOk());
    WriteStore({});
    EXPECT_TRUE(m_frame->OfferRecoveryData());  // an empty store
    EXPECT_FALSE(m_frame->GetAuiManager().GetPane(CRestoreDataBar::kPaneName).IsOk());
    EXPECT_TRUE(m_frame->m_arrRecoveryNames.empty());
    EXPECT_TRUE(m_services->messages.empty());  // nothing to say of a missing or empty store
}

TEST_F(RestoreDataBarTest, AnUnreadableStoreIsSaidAndOffersNothing) {
    OpenFrame();
    std::filesystem::create_directories(std::filesystem::path(StorePath()).parent_path());
    {
        std::ofstream out(StorePath(), std::ios::binary | std::ios::trunc);
        out << "this is no compound file, only some bytes that stand where the store should be";
    }
    EXPECT_TRUE(m_frame->OfferRecoveryData());
    EXPECT_FALSE(m_frame->GetAuiManager().GetPane(CRestoreDataBar::kPaneName).IsOk());
    EXPECT_TRUE(m_frame->m_arrRecoveryNames.empty());
    ASSERT_EQ(m_services->messages.size(), 1u);
    EXPECT_NE(m_services->messages[0].find("恢复数据"), std::string::npos);
}

TEST_F(RestoreDataBarTest, EntriesAreOfferedAsEscapedRowsOnTheLeft) {
    WriteTwoEntries();
    OpenFrame();
    ASSERT_TRUE(m_frame->OfferRecoveryData());
    Settle();
    EXPECT_EQ(m_frame->m_arrRecoveryNames,
              (std::vector<std::string>{"aaaa1111-0000-0000-0000-0000000", "bbbb2222-0000-0000-0000-0000000"}));
    wxAuiPaneInfo& pane = m_frame->GetAuiManager().GetPane(CRestoreDataBar::kPaneName);
    ASSERT_TRUE(pane.IsOk());
    EXPECT_TRUE(pane.IsShown());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_LEFT);
    // It docks on the left only.
    EXPECT_TRUE(pane.IsLeftDockable());
    EXPECT_FALSE(pane.IsRightDockable() || pane.IsTopDockable() || pane.IsBottomDockable());
    EXPECT_EQ(pane.caption, wxString::FromUTF8("恢复备份数据"));
    CRestoreDataPage* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCloseButton()->GetLabel(), wxString::FromUTF8("关闭..."));
    CHtmlListCtrl* list = page->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemStrID(0), "aaaa1111-0000-0000-0000-0000000");
    EXPECT_EQ(list->GetItemText(0), "<b><font color=#ff0000> 计划&lt;b&gt;&amp;一.vec  </font> </b> <br>  "
                                    "<b>2026年12月14日-23:10</b>");
    // Without a name the red part is empty.
    EXPECT_EQ(list->GetItemText(1), CRestoreDataPage::RowHtml("", "2026年12月14日-23:11"));
    EXPECT_EQ(list->GetInternalData(0)->textType, HTML_TEXT_HTML);
    // The name shows as it stands, not as markup.
    EXPECT_EQ(HtmlText::DecodeReferences(HtmlText::Escape("计划<b>&一.vec")), "计划<b>&一.vec");

    // "视图" and "保存" want a row; "关闭" is always there.
    EXPECT_FALSE(Enabled(*page, CRestoreDataPage::kOpen));
    EXPECT_FALSE(Enabled(*page, CRestoreDataPage::kSave));
    EXPECT_TRUE(Enabled(*page, CRestoreDataPage::kClose));
    SelectRow(*list, 1);
    EXPECT_EQ(page->SelectedName(), "bbbb2222-0000-0000-0000-0000000");
    EXPECT_TRUE(Enabled(*page, CRestoreDataPage::kOpen));
    EXPECT_TRUE(Enabled(*page, CRestoreDataPage::kSave));

    Settle();
    const wxImage shot = Capture(m_frame);
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.SaveFile("test-output/recovery-panel.png", wxBITMAP_TYPE_PNG));
}

TEST_F(RestoreDataBarTest, OpeningAnEntryRestoresItOnce) {
    WriteTwoEntries();
    OpenFrame();
    ASSERT_TRUE(m_frame->OfferRecoveryData());
    CRestoreDataPage* page = Page();
    ASSERT_NE(page, nullptr);
    const int count = CDrawApp::GetRestoreCount();
    const size_t docs = DocCount();
    // A double click on the first row.
    CHtmlListCtrl* list = page->GetList();
    SelectRow(*list, 0);
    list->Logic().DoubleClick();
    ASSERT_EQ(DocCount(), docs + 1);
    auto* doc = dynamic_cast<CDrawDoc*>(m_manager->GetDocumentsVector().back());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->StoreDrawing(), m_drawing);
    EXPECT_EQ(doc->GetTitle(), wxString::Format(wxString::FromUTF8(CDrawApp::kRestoreTitle), count + 1));
    // "视图" on the same row: the same drawing, no second one.
    wxCommandEvent open(wxEVT_MENU, CRestoreDataPage::kOpen);
    page->ProcessWindowEvent(open);
    EXPECT_EQ(DocCount(), docs + 1);
    EXPECT_EQ(CDrawApp::GetRestoreCount(), count + 1);
    // The entries stay.
    EXPECT_EQ(StoreEntries().size(), 3u);
    EXPECT_EQ(list->GetItemCount(), 2);
    // No temporary copy is left.
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(m_dir / "home" / "temp", ec))
        ADD_FAILURE() << file.path();
}

TEST_F(RestoreDataBarTest, SavingWritesTheCopyByteForByteOrSaysItCannot) {
    WriteTwoEntries();
    // An entry without content.
    WriteStore({{"cccc3333-0000-0000-0000-0000000", {{"FileName", "空"}}, {}, false}});
    OpenFrame();
    ASSERT_TRUE(m_frame->OfferRecoveryData());
    CRestoreDataPage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetList()->GetItemCount(), 3);

    EXPECT_TRUE(page->SaveEntry("aaaa1111-0000-0000-0000-0000000", Path("saved.vec")));
    EXPECT_EQ(ReadBytes(Path("saved.vec")), m_drawing);
    EXPECT_TRUE(m_services->messages.empty());

    // No content: a failure is reported and the file there keeps its bytes.
    WriteBytes(Path("kept.vec"), {1, 2, 3});
    EXPECT_FALSE(page->SaveEntry("cccc3333-0000-0000-0000-0000000", Path("kept.vec")));
    EXPECT_EQ(ReadBytes(Path("kept.vec")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(m_services->messages, std::vector<std::string>{CRestoreDataPage::kMsgSaveFailed});
    // A folder that does not exist.
    m_services->messages.clear();
    EXPECT_FALSE(page->SaveEntry("aaaa1111-0000-0000-0000-0000000", Path("no/such/folder/x.vec")));
    EXPECT_EQ(m_services->messages.size(), 1u);

    // "保存": the path is asked first; cancelling writes nothing.
    CHtmlListCtrl* list = page->GetList();
    SelectRow(*list, 1);
    int asked = 0;
    std::string answer;
    page->SetAskPath([&] {
        ++asked;
        return answer;
    });
    wxCommandEvent save(wxEVT_MENU, CRestoreDataPage::kSave);
    page->ProcessWindowEvent(save);
    EXPECT_EQ(asked, 1);
    answer = Path("second.vec");
    page->ProcessWindowEvent(save);
    EXPECT_EQ(ReadBytes(Path("second.vec")), m_drawing);
    EXPECT_EQ(StoreEntries().size(), 4u);  // the entries stay
}

TEST_F(RestoreDataBarTest, ClosingKeepsOrDeletesExactlyTheListedEntries) {
    WriteTwoEntries();
    OpenFrame();
    ASSERT_TRUE(m_frame->OfferRecoveryData());
    CRestoreDataPage* page = Page();
    ASSERT_NE(page, nullptr);
    // An entry that came after the start (a drawing of this run) is not the panel's.
    WriteStore({{"dddd4444-0000-0000-0000-0000000", {{"FileName", "new"}}, m_drawing}});

    // The dialog's default keeps the copies; so does closing the dialog without "确定".
    {
        CRestoreDataDlg dialog(m_frame);
        EXPECT_EQ(dialog.GetChoice(), CRestoreDataDlg::kKeep);
        EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8("关于恢复数据"));
    }
    int asked = 0;
    page->SetAskChoice([&] {
        ++asked;
        return CRestoreDataDlg::kDelete;
    });
    wxCommandEvent button(wxEVT_BUTTON, CRestoreDataPage::kCloseButton);
    page->ProcessWindowEvent(button);
    EXPECT_EQ(asked, 1);
    Settle();
    std::vector<std::string> left = StoreEntries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"dddd4444-0000-0000-0000-0000000", "~bbb2222-0000-0000-0000-0000000"}));
    EXPECT_TRUE(m_frame->m_arrRecoveryNames.empty());
    EXPECT_EQ(page->GetList()->GetItemCount(), 0);
    EXPECT_FALSE(PaneShown());
    // Closed once, the panel asks nothing more.
    wxCommandEvent close(wxEVT_MENU, CRestoreDataPage::kClose);
    page->ProcessWindowEvent(close);
    EXPECT_EQ(asked, 1);
}

TEST_F(RestoreDataBarTest, KeptEntriesAreOfferedAgainAtTheNextStart) {
    WriteTwoEntries();
    OpenFrame();
    for (int choice : {int(CRestoreDataDlg::kKeep), -1}) {
        SCOPED_TRACE(choice);
        ASSERT_TRUE(m_frame->OfferRecoveryData());
        Settle();
        CRestoreDataPage* page = Page();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetList()->GetItemCount(), 2);
        EXPECT_TRUE(PaneShown());
        page->SetAskChoice([choice] { return choice; });
        page->ClosePanel();
        EXPECT_FALSE(PaneShown());
        EXPECT_EQ(StoreEntries().size(), 3u);
        // The layout saved with the panel hidden does not hide it at the next start.
        Restart();
    }
    ASSERT_TRUE(m_frame->OfferRecoveryData());
    Settle();
    EXPECT_TRUE(PaneShown());
}

TEST_F(RestoreDataBarTest, UnpinnedItIsATabOnTheLeftAgainAtTheNextStart) {
    WriteTwoEntries();
    OpenFrame();
    ASSERT_TRUE(m_frame->OfferRecoveryData());
    Settle();
    CAutoHide* hide = m_frame->GetAutoHide();
    ASSERT_NE(hide, nullptr);
    ASSERT_TRUE(hide->Unpin(CRestoreDataBar::kPaneName));
    Restart();
    ASSERT_TRUE(m_frame->OfferRecoveryData());
    Settle();
    hide = m_frame->GetAutoHide();
    EXPECT_TRUE(hide->IsUnpinned(CRestoreDataBar::kPaneName));
    EXPECT_TRUE(m_frame->IsPaneShown(CRestoreDataBar::kPaneName));
    const std::vector<CAutoHide::Tab> tabs = hide->Tabs(AutoHideLayout::kLeft);
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].caption, wxString::FromUTF8("恢复备份数据"));
    EXPECT_TRUE(tabs[0].icon.IsOk());  // the small picture it has docked
    // Closed, it leaves no tab behind.
    auto* bar = dynamic_cast<CRestoreDataBar*>(m_frame->GetAuiManager().FindPane(CRestoreDataBar::kPaneName).window);
    ASSERT_NE(bar, nullptr);
    bar->GetPage()->SetAskChoice([] { return int(CRestoreDataDlg::kKeep); });
    bar->GetPage()->ClosePanel();
    Settle();
    EXPECT_FALSE(m_frame->IsPaneShown(CRestoreDataBar::kPaneName));
    EXPECT_TRUE(hide->Tabs(AutoHideLayout::kLeft).empty());
    EXPECT_FALSE(hide->GetStrip(AutoHideLayout::kLeft)->IsShown());
}

}  // namespace
