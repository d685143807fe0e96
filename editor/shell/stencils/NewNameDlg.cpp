/*
 * Builds the name and note boxes and moves their text to and from two UTF-8 strings. wxWidgets
 * calls TransferDataToWindow as the dialog opens and TransferDataFromWindow on OK, where CheckName
 * decides whether the dialog may close. Cancel skips that second transfer, so the strings keep
 * what they held.
 */
#include "editor/shell/stencils/NewNameDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/model/DocServices.h"

namespace {
wxString U(const char* text) { return wxString::FromUTF8(text); }
}  // namespace

CNewNameDlg::CNewNameDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, U("输入名称与注释")) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, U("名称")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pName = new wxTextCtrl(this, 1013, wxEmptyString, wxDefaultPosition, wxSize(220, -1));
    row->Add(m_pName, 1, wxEXPAND);
    top->Add(row, 0, wxEXPAND | wxALL, 8);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, U("注释"));
    // The note's parent is the static box, not the dialog, as wxWidgets expects of controls laid
    // out inside a wxStaticBoxSizer.
    m_pNote = new wxTextCtrl(box->GetStaticBox(), 1014, wxEmptyString, wxDefaultPosition, wxSize(260, 80),
                             wxTE_MULTILINE);
    box->Add(m_pNote, 1, wxEXPAND | wxALL, 4);
    top->Add(box, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, U("确定"));
    ok->SetDefault();  // Enter in the name box confirms
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, U("取消")));
    // Realize puts the buttons in the platform's order, so it has to follow both AddButton calls.
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
}

std::string CNewNameDlg::CheckName(const std::string& name) {
    if (name.empty()) return kMsgEmpty;
    size_t units = 0;  // UTF-16 units: one per character, two beyond the basic plane
    // Continuation bytes (10xxxxxx) are skipped and lead bytes counted: "版A" is E7 89 88 41,
    // giving 2 units; a four-byte character led by F0 gives 2 alone.
    for (unsigned char c : name)
        if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
    if (units > 31) return kMsgTooLong;
    if (name.find_first_of("/\\:!") != std::string::npos) return kMsgBadChar;
    return "";
}

bool CNewNameDlg::TransferDataToWindow() {
    m_pName->ChangeValue(wxString::FromUTF8(m_strName));
    m_pNote->ChangeValue(wxString::FromUTF8(m_strNote));
    // The proposed name is selected: what the user types replaces it.
    m_pName->SetFocus();
    m_pName->SelectAll();
    return true;
}

bool CNewNameDlg::TransferDataFromWindow() {
    const std::string name = m_pName->GetValue().utf8_string();
    // An accepted name returns "", which also clears an earlier refusal.
    m_strRefusal = CheckName(name);
    if (!m_strRefusal.empty()) {
        GetDocServices().ShowMessage(m_strRefusal);
        m_pName->SetFocus();
        return false;
    }
    // Both strings change only after the check has passed, never one without the other.
    m_strName = name;
    m_strNote = m_pNote->GetValue().utf8_string();
    return true;
}
