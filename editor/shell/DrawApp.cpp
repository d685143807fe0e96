#include "editor/shell/DrawApp.h"

#include <wx/cmdline.h>
#include <wx/image.h>

#include "controls/InstanceChecker.h"
#include "editor/shell/MainFrame.h"

void CDrawApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    parser.AddSwitch("", "smoke-test", "open the main window and close it again");
    parser.AddParam("drawing", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool CDrawApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    m_smokeTest = parser.Found("smoke-test");
    return wxApp::OnCmdLineParsed(parser);
}

bool CDrawApp::OnInit() {
    if (!wxApp::OnInit()) return false;
    // A running editor is brought to the front and this start ends. A smoke test goes on all the
    // same, so that it can run beside an editor in use.
    CInstanceChecker checker;
    if (checker.PreviousInstanceRunning() && !m_smokeTest) {
        checker.ActivatePreviousInstance();
        m_handedOver = true;  // OnRun ends the start with success
        return true;
    }
    wxInitAllImageHandlers();
    auto* frame = new CMainFrame;
    frame->Maximize();
    frame->Show();
    SetTopWindow(frame);
    if (!checker.PreviousInstanceRunning()) checker.TrackFirstInstanceRunning();
    if (m_smokeTest) {
        m_smokeTimer.Bind(wxEVT_TIMER, [frame](wxTimerEvent&) { frame->Close(true); });
        m_smokeTimer.StartOnce(500);
    }
    return true;
}

int CDrawApp::OnRun() { return m_handedOver ? 0 : wxApp::OnRun(); }

int CDrawApp::OnExit() { return wxApp::OnExit(); }
