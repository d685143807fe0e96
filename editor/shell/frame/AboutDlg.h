#pragma once
// The about box "关于 Korvo": the program's picture, the line "Korvo Version 2.0" and an OK button. It is
// made wide enough that the window manager writes its title whole.
#include <wx/dialog.h>

class CAboutDlg : public wxDialog {
public:
    static constexpr const char* kTitle = "关于 Korvo";
    static constexpr const char* kVersionLine = "Korvo Version 2.0";

    explicit CAboutDlg(wxWindow* parent);
};
