// The recent-file list: ten drawings, an entry whose drawing cannot be opened stays in the list after
// the opening has said why, and a start shows the kept list once in the file menu.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/filehistory.h>
#include <wx/menu.h>

#include "editor/shell/frame/DrawApp.h"

#include "../ShellFrameFixture.h"

namespace {

using RecentFilesTest = ShellFrameTest;

std::vector<wxString> Entries(wxDocManager& manager) {
    std::vector<wxString> entries;
    for (size_t i = 0; i < manager.GetHistoryFilesCount(); ++i) entries.push_back(manager.GetHistoryFile(i));
    return entries;
}

TEST_F(RecentFilesTest, AnEntryThatDoesNotOpenStaysInTheList) {
    const std::string good = WriteDrawing("good.vec");
    const std::string other = (m_dir / "other.vec").string();
    std::ofstream(other) << "no drawing";
    struct Case {
        const char* what;
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"deleted", (m_dir / "deleted.vec").string(), CDrawDoc::kMsgOpenFailed},
        {"no drawing", other, CDrawDoc::kMsgWrongFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_manager->AddFileToHistory(wxString::FromUTF8(good));
        m_manager->AddFileToHistory(wxString::FromUTF8(c.path));  // the first entry
        const std::vector<wxString> before = Entries(*m_manager);
        const size_t docs = m_manager->GetDocumentsVector().size();
        m_services->messages.clear();

        Command(wxID_FILE1);  // as the file menu sends it

        EXPECT_EQ(m_manager->GetDocumentsVector().size(), docs);
        EXPECT_EQ(m_services->messages, std::vector<std::string>{c.message});
        EXPECT_EQ(Entries(*m_manager), before);
    }
    // The good one opens from the list and comes to its front.
    Command(wxID_FILE1 + 1);
    ASSERT_FALSE(m_manager->GetDocumentsVector().empty());
    EXPECT_EQ(m_manager->GetCurrentDocument()->GetFilename(), wxString::FromUTF8(good));
    EXPECT_EQ(m_manager->GetHistoryFile(0), wxString::FromUTF8(good));
}

TEST_F(RecentFilesTest, TheListHoldsTenDrawingsAndEachOpensFromItsEntry) {
    std::vector<std::string> paths;
    for (int i = 0; i < 11; ++i) {
        paths.push_back(WriteDrawing("d" + std::to_string(i) + ".vec"));
        m_manager->AddFileToHistory(wxString::FromUTF8(paths.back()));
    }
    // The newest ten, the newest first.
    ASSERT_EQ(m_manager->GetHistoryFilesCount(), 10u);
    EXPECT_EQ(m_manager->GetHistoryFile(0), wxString::FromUTF8(paths[10]));
    EXPECT_EQ(m_manager->GetHistoryFile(9), wxString::FromUTF8(paths[1]));
    // The tenth entry's command opens the tenth drawing.
    Command(wxID_FILE1 + 9);
    ASSERT_NE(m_manager->GetCurrentDocument(), nullptr);
    EXPECT_EQ(m_manager->GetCurrentDocument()->GetFilename(), wxString::FromUTF8(paths[1]));
}

TEST_F(RecentFilesTest, AStartShowsTheKeptListOnceTheNewestFirst) {
    const std::string one = WriteDrawing("one.vec"), two = WriteDrawing("two.vec");
    // As a run ends: the list kept in the settings store, "two.vec" opened last.
    m_manager->AddFileToHistory(wxString::FromUTF8(one));
    m_manager->AddFileToHistory(wxString::FromUTF8(two));
    CDrawApp::SaveRecentFiles(*m_manager);
    while (m_manager->GetHistoryFilesCount() > 0) m_manager->GetFileHistory()->RemoveFileFromHistory(0);
    // As the next run starts.
    wxMenu* file = m_frame->GetMenuBar()->GetMenu(0);
    CDrawApp::AttachRecentFiles(*m_manager, file);
    // The menu's recent-file entries, in menu order.
    const auto entries = [file] {
        std::vector<wxString> labels;
        for (const wxMenuItem* item : file->GetMenuItems())
            if (item->GetId() >= wxID_FILE1 && item->GetId() <= wxID_FILE9 + 1) labels.push_back(item->GetItemLabelText());
        return labels;
    };
    std::vector<wxString> shown = entries();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].EndsWith("two.vec")) << shown[0];
    EXPECT_TRUE(shown[1].EndsWith("one.vec")) << shown[1];
    // Opening the second entry brings it to the front of the one list.
    Command(wxID_FILE1 + 1);
    shown = entries();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].EndsWith("one.vec")) << shown[0];
    EXPECT_TRUE(shown[1].EndsWith("two.vec")) << shown[1];
}

}  // namespace
