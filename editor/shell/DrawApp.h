#pragma once
// The application object: brings the editor up and down.
#include <wx/app.h>
#include <wx/timer.h>

class CDrawApp : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

private:
    bool m_smokeTest = false;  // start, show the main frame, then close it (for automated checks)
    wxTimer m_smokeTimer;
    bool m_handedOver = false;  // another instance runs and was asked to come to the front
};

wxDECLARE_APP(CDrawApp);
