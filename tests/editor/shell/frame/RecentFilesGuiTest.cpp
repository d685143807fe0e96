// The recent-file list: ten drawings, an entry whose drawing cannot be opened leaves the list after
// the opening has said why, a start shows the kept list once in the file menu, and the ten entries a
// run keeps come back after a restart, in their order and in the form the menu showed them in.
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

TEST_F(RecentFilesTest, AnEntryThatDoesNotOpenLeavesTheList) {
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
        std::vector<wxString> expected = Entries(*m_manager);
        expected.erase(expected.begin());
        const size_t docs = m_manager->GetDocumentsVector().size();
        m_services->messages.clear();

        Command(wxID_FILE1);  // as the file menu sends it

        EXPECT_EQ(m_manager->GetDocumentsVector().size(), docs);
        EXPECT_EQ(m_services->messages, std::vector<std::string>{c.message});
        EXPECT_EQ(Entries(*m_manager), expected);
    }
    // The good one opens from the list and comes to its front.
    Command(wxID_FILE1);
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

// The file menu's recent-file entries, in menu order.
std::vector<std::string> MenuEntries(wxMenu* file) {
    std::vector<std::string> labels;
    for (const wxMenuItem* item : file->GetMenuItems())
        if (item->GetId() >= wxID_FILE1 && item->GetId() < wxID_FILE1 + 10) labels.push_back(item->GetItemLabel().utf8_string());
    return labels;
}

TEST_F(RecentFilesTest, TenKeptDrawingsComeBackInTheirOrderAndFormAfterARestart) {
    // As a start with no list kept yet, then ten drawings opened, the oldest first.
    CDrawApp::AttachRecentFiles(*m_manager, m_frame->GetMenuBar()->GetMenu(0));
    std::vector<wxString> paths;
    for (int i = 0; i < 10; ++i) {
        paths.push_back(wxString::FromUTF8(WriteDrawing("drawing" + std::to_string(i) + ".vec")));
        ASSERT_NE(Open(paths.back().utf8_string()), nullptr);
    }
    std::vector<wxString> newestFirst(paths.rbegin(), paths.rend());
    ASSERT_EQ(Entries(*m_manager), newestFirst);
    const std::vector<std::string> shown = MenuEntries(m_frame->GetMenuBar()->GetMenu(0));
    // Numbered entries with the full paths; the tenth's key is its 0.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0], "&1 " + paths[9].utf8_string());
    EXPECT_EQ(shown[9], "1&0 " + paths[0].utf8_string());

    // As the run ends and the next one starts.
    CDrawApp::SaveRecentFiles(*m_manager);
    Restart();
    CDrawApp::AttachRecentFiles(*m_manager, m_frame->GetMenuBar()->GetMenu(0));
    EXPECT_EQ(Entries(*m_manager), newestFirst);
    EXPECT_EQ(MenuEntries(m_frame->GetMenuBar()->GetMenu(0)), shown);
    // The oldest opens from its entry, the tenth.
    Command(wxID_FILE1 + 9);
    ASSERT_NE(m_manager->GetCurrentDocument(), nullptr);
    EXPECT_EQ(m_manager->GetCurrentDocument()->GetFilename(), paths[0]);
    EXPECT_EQ(m_manager->GetHistoryFile(0), paths[0]);
    EXPECT_EQ(m_manager->GetHistoryFilesCount(), 10u);
}

}  // namespace
