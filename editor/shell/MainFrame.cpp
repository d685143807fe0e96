#include "editor/shell/MainFrame.h"

#include <wx/menu.h>

CMainFrame::CMainFrame() : wxFrame(nullptr, wxID_ANY, "Korvo", wxDefaultPosition, wxSize(1024, 768)) {
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, wxString::FromUTF8("退出(&X)"));
    auto* bar = new wxMenuBar;
    bar->Append(file, wxString::FromUTF8("文件(&F)"));
    SetMenuBar(bar);
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, wxID_EXIT);
}

void CMainFrame::OnExit(wxCommandEvent&) { Close(true); }
