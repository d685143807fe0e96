#pragma once
// The editor's main frame. For now a bare window with the file menu; the bars, panels and the
// tabbed documents join it as the shell grows.
#include <wx/frame.h>

class CMainFrame : public wxFrame {
public:
    CMainFrame();

private:
    void OnExit(wxCommandEvent& event);
};
