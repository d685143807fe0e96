#include "editor/shell/DrawApp.h"

#include <wx/cmdline.h>
#include <wx/docview.h>
#include <wx/image.h>

#include "controls/InstanceChecker.h"
#include "editor/shell/AppDocServices.h"
#include "editor/shell/ChildFrame.h"
#include "editor/shell/MainFrame.h"

CDrawApp::CDrawApp() = default;
CDrawApp::~CDrawApp() = default;

void CDrawApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    parser.AddSwitch("", "smoke-test", "open the main window and close it again");
    parser.AddParam("drawing", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool CDrawApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    m_smokeTest = parser.Found("smoke-test");
    if (parser.GetParamCount() > 0) m_strDrawing = parser.GetParam(0);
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
    m_pServices = std::make_unique<CAppDocServices>();
    SetDocServices(m_pServices.get());

    m_pDocManager = new wxDocManager;
    m_pDocManager->SetMaxDocsOpen(1000);
    m_pMainFrame = new CMainFrame(m_pDocManager);
    new CDrawDocTemplate(m_pDocManager, m_pMainFrame);
    m_pMainFrame->Maximize();
    m_pMainFrame->Show();
    SetTopWindow(m_pMainFrame);

    // The drawing on the command line, else a new empty one.
    OpenStartupDrawing(*m_pDocManager, m_strDrawing);

    if (!checker.PreviousInstanceRunning()) checker.TrackFirstInstanceRunning();
    if (m_smokeTest) {
        m_smokeTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            m_pDocManager->CloseDocuments(true);
            m_pMainFrame->Close(true);
        });
        m_smokeTimer.StartOnce(500);
    }
    return true;
}

int CDrawApp::OnRun() { return m_handedOver ? 0 : wxApp::OnRun(); }

int CDrawApp::OnExit() {
    delete m_pDocManager;
    m_pDocManager = nullptr;
    SetDocServices(nullptr);
    return wxApp::OnExit();
}
