// Restoring a recovery copy: a new drawing "恢复数据_%d" with exactly the copy's layers, marked
// modified; the same entry twice brings the first drawing forward; copies that are no drawing file or
// break off leave no drawing behind and say so.
#include <gtest/gtest.h>

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>

#include "RecoveryTestUtil.h"
#include "editor/shell/DrawApp.h"
#include "editor/view/DrawView.h"
#include "editor/view/SelectTool.h"

namespace {

using RestoreBackupTest = RecoveryTest;

wxString TitleOf(int n) { return wxString::Format(wxString::FromUTF8(CDrawApp::kRestoreTitle), n); }

TEST_F(RestoreBackupTest, ACopyOpensAsANewModifiedDrawingWithExactlyItsLayers) {
    OpenFrame();
    const std::vector<uint8_t> bytes = ThreeLayerDrawing();
    WriteBytes(Path("copy.vec"), bytes);
    const int before = CDrawApp::GetRestoreCount();

    CDrawDoc* doc = CDrawApp::RestoreBackup(*m_manager, Path("copy.vec"), "0a1b2c3d-0000-1111-2222-33334444");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CDrawApp::GetRestoreCount(), before + 1);
    EXPECT_EQ(doc->GetTitle(), TitleOf(before + 1));
    // The copy's three layers and nothing else: written again, the drawing gives the same bytes.
    ASSERT_EQ(doc->GetLayers().size(), 3u);
    EXPECT_EQ(doc->StoreDrawing(), bytes);
    EXPECT_EQ(doc->GetCurrentLayer(), *std::next(doc->GetLayers().begin()));
    EXPECT_EQ(doc->GetCurrentLayer()->m_lstMembers.size(), 2u);
    // Not saved anywhere: closing asks, saving asks for a name.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetFilename().empty());
    EXPECT_TRUE(doc->IsRestoreKey("0a1b2c3d-0000-1111-2222-33334444"));
    // Its tab carries the title, marked modified, and the view works on the current layer with the select tool.
    auto* view = dynamic_cast<CDrawView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), TitleOf(before + 1) + "*");
    ASSERT_NE(view->GetTool(), nullptr);
    EXPECT_NE(dynamic_cast<CSelectTool*>(view->GetTool()), nullptr);
    EXPECT_EQ(view->GetTool()->m_pLayer, doc->GetCurrentLayer());

    // Another entry: the counter goes on.
    CDrawDoc* second = CDrawApp::RestoreBackup(*m_manager, Path("copy.vec"), "ffff0000-0000-1111-2222-33334444");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, doc);
    EXPECT_EQ(second->GetTitle(), TitleOf(before + 2));
    EXPECT_TRUE(m_services->messages.empty());
}

TEST_F(RestoreBackupTest, TheSameEntryTwiceBringsTheFirstDrawingForward) {
    OpenFrame();
    WriteBytes(Path("copy.vec"), ThreeLayerDrawing());
    CDrawDoc* first = CDrawApp::RestoreBackup(*m_manager, Path("copy.vec"), "key-one");
    ASSERT_NE(first, nullptr);
    // Another drawing comes to the front in between.
    m_manager->CreateDocument(wxString(), wxDOC_NEW);
    Settle();
    wxAuiNotebook* book = m_frame->GetNotebook();
    ASSERT_NE(book, nullptr);
    const int pages = int(book->GetPageCount());
    const size_t docs = DocCount();
    const int count = CDrawApp::GetRestoreCount();

    EXPECT_EQ(CDrawApp::RestoreBackup(*m_manager, Path("copy.vec"), "key-one"), first);
    Settle();
    EXPECT_EQ(DocCount(), docs);
    EXPECT_EQ(int(book->GetPageCount()), pages);
    EXPECT_EQ(CDrawApp::GetRestoreCount(), count);
    EXPECT_EQ(book->GetPage(size_t(book->GetSelection())), first->GetFirstView()->GetFrame());
    // Keys compare with case.
    CDrawDoc* other = CDrawApp::RestoreBackup(*m_manager, Path("copy.vec"), "KEY-ONE");
    EXPECT_NE(other, first);
}

TEST_F(RestoreBackupTest, CopiesThatAreNoDrawingOrBreakOffLeaveNoDrawing) {
    OpenFrame();
    const std::vector<uint8_t> good = ThreeLayerDrawing();
    std::vector<uint8_t> magic = good;
    magic[1] = 'X';  // "XEMBA_FILE"
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"another magic", magic},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"cut in the last layers", std::vector<uint8_t>(good.begin(), good.end() - 60)},
        {"empty", {}},
    };
    wxAuiNotebook* book = m_frame->GetNotebook();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_services->messages.clear();
        WriteBytes(Path("bad.vec"), c.bytes);
        const size_t docs = DocCount();
        const size_t pages = book ? book->GetPageCount() : 0;
        const int count = CDrawApp::GetRestoreCount();
        EXPECT_EQ(CDrawApp::RestoreBackup(*m_manager, Path("bad.vec"), "k"), nullptr);
        Settle();
        EXPECT_EQ(DocCount(), docs);
        if (book) EXPECT_EQ(book->GetPageCount(), pages);
        EXPECT_EQ(CDrawApp::GetRestoreCount(), count);
        EXPECT_EQ(m_services->messages, std::vector<std::string>{CDrawApp::kMsgRestoreFailed});
    }
    // A file that cannot be opened: nothing at all.
    m_services->messages.clear();
    EXPECT_EQ(CDrawApp::RestoreBackup(*m_manager, Path("missing.vec"), "k"), nullptr);
    EXPECT_TRUE(m_services->messages.empty());
}

}  // namespace
