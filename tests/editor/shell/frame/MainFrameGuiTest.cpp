// The main frame under a display: its bars in their first-start order, a changed layout restored at
// the next start through the settings file, docking panels added later, a drawing handed over by a
// later start, and a picture of the whole window with a drawing open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>

#include <wx/app.h>
#include <unistd.h>

#include <wx/aui/auibar.h>
#include <wx/docview.h>
#include <wx/panel.h>

#include "../../FrameTest.h"
#include "../../GuiCapture.h"
#include "../../model/ModelTestShapes.h"
#include "../ShellFrameFixture.h"
#include "controls/InstanceChecker.h"
#include "controls/StorageFile.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/DrawApp.h"
#include "editor/shell/frame/LockIndicators.h"
#include "editor/shell/frame/MainFrame.h"

namespace {

class MainFrameGuiTest : public FrameTest<> {
protected:
    MainFrameGuiTest() : FrameTest("frame") {}
    std::string WriteDrawing() { return WriteRectangleDrawing((m_dir / "handed.vec").string()); }

    ScopedTestKind m_kind;
};

TEST_F(MainFrameGuiTest, FirstStartDocksTheFiveBarsAtTheTopInOrder) {
    OpenFrame();
    const std::vector<wxString> expected = {"MainToolBar", "FormatBar", "DrawingBar", "AdjustBar", "AlignSnapBar"};
    // The five bars are the frame's panes; the docking panels share the tabbed group (PanelGroupGuiTest).
    EXPECT_EQ(m_frame->GetPaneNames(), expected);
    // The object properties, the stencil libraries and the style schemes as its tabs, the help panel
    // hidden in the same group.
    const CPanelGroup* group = m_frame->GetPanelGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(m_frame->GetAuiManager().GetPane(CPanelGroup::kPaneName).IsShown());
    EXPECT_EQ(group->GetLayout().Tabs(), (std::vector<std::string>{"ObjProperty", "DrawStencilBar", "StyleScheme"}));
    EXPECT_TRUE(group->GetLayout().IsMember("HelpView"));
    EXPECT_FALSE(m_frame->IsPaneShown("HelpView"));
    EXPECT_EQ(group->GetCaption("DrawStencilBar"), wxString::FromUTF8("模版库"));
    EXPECT_EQ(group->GetCaption("HelpView"), wxString::FromUTF8("实时在线帮助"));
    const char* titles[] = {"主工具条", "属性设置", "图形工具条", "调整工具条", "对齐与吸附"};
    int lastRow = 0, lastX = -1;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        wxAuiPaneInfo& pane = m_frame->GetAuiManager().GetPane(expected[i]);
        ASSERT_TRUE(pane.IsOk());
        EXPECT_TRUE(pane.IsShown());
        EXPECT_TRUE(pane.IsToolbar());
        EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_TOP);
        EXPECT_EQ(pane.caption, wxString::FromUTF8(titles[i]));
        // Left to right on each row, rows from the top.
        const int x = pane.window->GetPosition().x;
        if (pane.dock_row == lastRow) {
            EXPECT_GT(x, lastX);
        }
        EXPECT_GE(pane.dock_row, lastRow);
        lastRow = pane.dock_row;
        lastX = x;
    }
    ASSERT_NE(m_frame->GetStatusBar(), nullptr);
    EXPECT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 4);
    // The lock panes read "CAP" and so on while the locks are on (LockIndicatorsGuiTest).
    m_frame->GetLockIndicators()->SetQuery([](KeyLocks::Lock) { return true; });
    m_frame->GetLockIndicators()->Update();
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(1), "CAP");
}

TEST_F(MainFrameGuiTest, AChangedLayoutIsRestoredAtTheNextStart) {
    OpenFrame();
    auto* panel = new wxPanel(m_frame);
    ASSERT_TRUE(m_frame->AddDockingPane(panel, "Probe", "Probe", wxLEFT));
    EXPECT_FALSE(m_frame->AddDockingPane(new wxPanel(m_frame), "Probe", "Probe again", wxLEFT));
    m_frame->TogglePane("FormatBar");
    m_frame->TogglePane("Probe");
    wxAuiPaneInfo& drawing = m_frame->GetAuiManager().GetPane("DrawingBar");
    drawing.Left();
    m_frame->GetAuiManager().Update();
    Restart();  // the next run reads the file afresh
    EXPECT_FALSE(m_frame->GetAuiManager().GetPane("FormatBar").IsShown());
    EXPECT_TRUE(m_frame->GetAuiManager().GetPane("MainToolBar").IsShown());
    EXPECT_EQ(m_frame->GetAuiManager().GetPane("DrawingBar").dock_direction, wxAUI_DOCK_LEFT);
    // A panel docked later takes its saved place too.
    ASSERT_TRUE(m_frame->AddDockingPane(new wxPanel(m_frame), "Probe", "Probe", wxLEFT));
    EXPECT_FALSE(m_frame->GetAuiManager().GetPane("Probe").IsShown());

    // Without a settings file the defaults come back.
    CloseFrame();
    CDrawXmlSetting::UserRoot().Clear();
    OpenFrame();
    EXPECT_TRUE(m_frame->GetAuiManager().GetPane("FormatBar").IsShown());
}

TEST_F(MainFrameGuiTest, ALaterStartHandsItsDrawingToTheFirstEditor) {
    const std::string runtime = (m_dir / "run").string();
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    OpenFrame();
    const std::string path = WriteDrawing();
    // The editor's own program is the later start; both go by the program's name.
    const std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "korvo").string();
    ASSERT_TRUE(std::filesystem::exists(program));
    const wxString appName = wxTheApp->GetAppName();
    wxTheApp->SetAppName("korvo");
    CInstanceChecker first;
    ASSERT_FALSE(first.PreviousInstanceRunning());
    ASSERT_TRUE(first.TrackFirstInstanceRunning());
    std::string handed;
    CInstanceChecker::SetMessageHandler([this, &handed](const std::string& name) {
        handed = name;
        CDrawApp::OpenHandedDrawing(*m_manager, name);
    });

    // The later start: the program started with the drawing's name; it finds this one, hands the
    // name over and ends.
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = -1;
    while (waitpid(pid, &status, WNOHANG) == 0) CInstanceChecker::ServeActivationRequests();
    CInstanceChecker::SetMessageHandler(nullptr);
    wxTheApp->SetAppName(appName);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(handed, path);
    ASSERT_EQ(m_manager->GetDocuments().size(), 1u);
    EXPECT_EQ(static_cast<wxDocument*>(m_manager->GetDocuments()[0])->GetFilename(), wxString::FromUTF8(path));

    // The picture of the main window with that drawing open.
    Settle();
    const wxImage shot = Capture(m_frame);
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.SaveFile("test-output/main-window.png", wxBITMAP_TYPE_PNG));
    unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
