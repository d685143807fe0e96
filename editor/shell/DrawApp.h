#pragma once
// The application object: brings the editor up and down: the single-instance check, the document
// manager with the drawing template, the main frame, and the drawing named on the command line (a
// new empty drawing without one).
#include <memory>

#include <wx/app.h>
#include <wx/timer.h>

class wxDocManager;
class CAppDocServices;
class CMainFrame;

class CDrawApp : public wxApp {
public:
    CDrawApp();
    ~CDrawApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    wxDocManager* GetDocManager() const { return m_pDocManager; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }

private:
    bool m_smokeTest = false;  // start, show the main frame, then close it (for automated checks)
    wxString m_strDrawing;     // the drawing named on the command line
    wxTimer m_smokeTimer;
    bool m_handedOver = false;  // another instance runs and was asked to come to the front
    wxDocManager* m_pDocManager = nullptr;
    CMainFrame* m_pMainFrame = nullptr;
    std::unique_ptr<CAppDocServices> m_pServices;
};

wxDECLARE_APP(CDrawApp);
