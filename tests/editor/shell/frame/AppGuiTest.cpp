#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/shell/frame/MainFrame.h"

namespace {

TEST(MainFrame, OpensWithTitleAndCloses) {
    // A data folder of the test's own: the frame opens the stencil library for its whole life, and
    // an editor or a smoke test running beside it must not find the user's library held.
    std::string dir = "/tmp/korvo-app-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const char* previous = std::getenv("KORVO_HOME");
    const std::string kept = previous ? previous : "";
    setenv("KORVO_HOME", dir.c_str(), 1);

    auto* frame = new CMainFrame;
    frame->Show();
    EXPECT_EQ(frame->GetTitle(), "Korvo");
    EXPECT_NE(frame->GetMenuBar(), nullptr);
    frame->Destroy();

    if (previous) setenv("KORVO_HOME", kept.c_str(), 1);
    else unsetenv("KORVO_HOME");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
