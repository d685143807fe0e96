#include "editor/shell/frame/AboutDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "editor/shell/frame/ShellIcons.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

// Beside its title a window manager's title bar holds the window's icon and its buttons: room for
// them on either side of the title, so that it is not shortened.
constexpr int kTitleBarRoom = 180;

}  // namespace

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, U(kTitle)) {
#ifdef __WXGTK__
    m_deferShow = false;
#endif
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, MakeProgramIcon(32)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
    row->Add(new wxStaticText(this, wxID_ANY, U(kVersionLine)), 0, wxALIGN_CENTER_VERTICAL);
    auto* ok = new wxButton(this, wxID_OK, U("确定"));
    ok->SetDefault();
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 0, wxALL, 16);
    top->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizer(top);
    // Title bars mostly write in bold.
    const wxFont bold = GetFont().Bold();
    int titleWidth = 0, titleHeight = 0;
    GetTextExtent(U(kTitle), &titleWidth, &titleHeight, nullptr, nullptr, &bold);
    top->SetMinSize(wxSize(titleWidth + kTitleBarRoom, -1));
    Fit();
    CentreOnParent();
}
