// Restoring a recovery copy: a new drawing "恢复数据_%d" with exactly the copy's layers, marked
// modified; the same entry twice brings the first drawing forward; copies that are no drawing file
// leave no drawing behind and say so; a copy that breaks off part-way comes back with what was written
// before the break, and says so.
#include <gtest/gtest.h>

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>

#include "RecoveryTestUtil.h"
#include "editor/shell/frame/DrawApp.h"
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

TEST_F(RestoreBackupTest, CopiesThatAreNoDrawingLeaveNoDrawing) {
    OpenFrame();
    std::vector<uint8_t> magic = ThreeLayerDrawing();
    magic[1] = 'X';  // "XEMBA_FILE"
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"another magic", magic},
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

// Where each part of a drawing file ends: the header (with the layer count) and each layer.
std::vector<size_t> RecordEnds(const std::vector<uint8_t>& bytes) {
    CArchive ar(bytes);
    ar.ReadString();
    uint32_t paper = 0, count = 0;
    int32_t page[4] = {};
    float scale = 0;
    ar >> paper >> page[0] >> page[1] >> page[2] >> page[3] >> scale >> count;
    std::vector<size_t> ends{ar.GetPosition()};
    for (uint32_t i = 0; i < count; ++i) {
        CCanvas layer;
        layer.Serialize(ar);
        ends.push_back(ar.GetPosition());
    }
    return ends;
}

TEST_F(RestoreBackupTest, ACopyThatBreaksOffComesBackWithWhatWasWrittenBeforeTheBreak) {
    OpenFrame();
    const std::vector<uint8_t> good = ThreeLayerDrawing();
    const std::vector<size_t> ends = RecordEnds(good);  // header, bottom, middle, top layer
    ASSERT_EQ(ends.size(), 4u);
    ASSERT_EQ(ends.back(), good.size());
    CDrawDoc fresh;
    fresh.OnNewDocument();
    struct Case {
        const char* what;
        size_t cut;                 // bytes kept
        bool page;                  // the copy's page set-up came back
        std::vector<size_t> rects;  // the layers that came back, by their rectangles; one empty layer when none
        size_t current;             // index of the current layer
    };
    const Case cases[] = {
        {"inside the header", 20, false, {0}, 0},
        {"after the layer count", ends[0], true, {0}, 0},
        {"inside the first layer", ends[0] + 30, true, {0}, 0},
        {"inside the second layer", ends[1] + 40, true, {1}, 0},
        {"inside the last layer", good.size() - 60, true, {1, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_services->messages.clear();
        WriteBytes(Path("cut.vec"), std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(c.cut)));
        const size_t docs = DocCount();
        const int count = CDrawApp::GetRestoreCount();
        const std::string key = std::string("cut-") + c.what;

        CDrawDoc* doc = CDrawApp::RestoreBackup(*m_manager, Path("cut.vec"), key);
        Settle();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(DocCount(), docs + 1);
        EXPECT_EQ(m_services->messages, std::vector<std::string>{CDrawApp::kMsgRestoreIncomplete});
        // As every restored drawing: numbered, modified, without a file of its own.
        EXPECT_EQ(CDrawApp::GetRestoreCount(), count + 1);
        EXPECT_EQ(doc->GetTitle(), TitleOf(count + 1));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(doc->GetFilename().empty());
        EXPECT_TRUE(doc->IsRestoreKey(key));
        // The page set-up of the copy once its header was whole, else the new drawing's own.
        EXPECT_EQ(doc->GetPageSize(), c.page ? wxSize(700, 900) : fresh.GetPageSize());
        EXPECT_EQ(doc->GetCanvasSize(), c.page ? wxSize(840, 1080) : fresh.GetCanvasSize());
        EXPECT_EQ(doc->GetScale(), c.page ? 2.0f : fresh.GetScale());
        // The layers read whole before the break.
        std::vector<size_t> rects;
        for (CCanvas* layer : doc->GetLayers()) rects.push_back(layer->m_lstMembers.size());
        EXPECT_EQ(rects, c.rects);
        ASSERT_LT(c.current, doc->GetLayers().size());
        EXPECT_EQ(doc->GetCurrentLayer(), *std::next(doc->GetLayers().begin(), std::ptrdiff_t(c.current)));
        // The drawing is shown and can be worked on.
        auto* view = dynamic_cast<CDrawView*>(doc->GetFirstView());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetTool(), nullptr);
        EXPECT_EQ(view->GetTool()->m_pLayer, doc->GetCurrentLayer());
    }
}

}  // namespace
