// The recent-file list: ten drawings, and an entry whose drawing cannot be opened stays in the list
// after the opening has said why.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/filehistory.h>

#include "ShellFrameFixture.h"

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

}  // namespace
