/*
 * Checks the title and menu bar of a shown main frame.
 */
#include <gtest/gtest.h>

#include "editor/shell/MainFrame.h"

namespace {

TEST(MainFrame, OpensWithTitleAndCloses) {
    auto* frame = new CMainFrame;
    frame->Show();
    EXPECT_EQ(frame->GetTitle(), "Korvo");
    EXPECT_NE(frame->GetMenuBar(), nullptr);
    // wxWidgets deletes the frame itself, so no delete follows.
    frame->Destroy();
}

}  // namespace
