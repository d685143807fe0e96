/*
 * Lists the pages of a notebook and activates, saves or closes the ones picked. Fill puts each
 * page into m_windows and its title into the list at the same index; Chosen uses that index to
 * turn the selection back into windows for the three actions. The buttons arrive at OnButton,
 * while OnUpdateButtons enables them by the number of selected entries. Closing refills the list;
 * activating a single entry ends the dialog.
 */
#include "editor/shell/frame/WindowsDialog.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "editor/shell/frame/ChildFrame.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

// Null for a page that is not a CChildFrame; SaveChosen passes over such a page.
wxDocument* DocumentOf(wxWindow* window) {
    auto* frame = dynamic_cast<CChildFrame*>(window);
    return frame ? frame->GetDocument() : nullptr;
}

}  // namespace

CWindowsDialog::CWindowsDialog(wxWindow* parent, wxAuiNotebook* book)
    : wxDialog(parent, wxID_ANY, U("当前活动窗体管理"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_pBook(book) {
    m_pList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(320, 240), 0, nullptr, wxLB_EXTENDED);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> items[] = {
        {wxID_APPLY, "激活(&A)"}, {wxID_OK, "确定"}, {wxID_SAVE, "保存(&S)"}, {wxID_CLOSE, "关闭窗口(&C)"}};
    for (const auto& [id, text] : items) {
        buttons->Add(new wxButton(this, id, U(text)), 0, wxEXPAND | wxBOTTOM, 6);
        Bind(wxEVT_UPDATE_UI, &CWindowsDialog::OnUpdateButtons, this, id);
    }
    // Bound without an id: button events rise from the children to the dialog, and OnButton skips
    // the ids it does not handle.
    Bind(wxEVT_BUTTON, &CWindowsDialog::OnButton, this);
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { ActivateChosen(); });
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_pList, 1, wxEXPAND | wxALL, 8);
    top->Add(buttons, 0, wxTOP | wxRIGHT, 8);
    SetSizerAndFit(top);
    Fill();
}

void CWindowsDialog::Fill() {
    m_windows.clear();
    m_pList->Clear();
    if (!m_pBook) return;
    for (size_t i = 0; i < m_pBook->GetPageCount(); ++i) {
        m_windows.push_back(m_pBook->GetPage(i));
        m_pList->Append(m_pBook->GetPageText(i));
    }
    // The active window is chosen at first.
    if (m_pBook->GetSelection() != wxNOT_FOUND) m_pList->SetSelection(m_pBook->GetSelection());
}

std::vector<wxWindow*> CWindowsDialog::Chosen() const {
    std::vector<wxWindow*> chosen;
    wxArrayInt selections;
    m_pList->GetSelections(selections);
    for (int i : selections)
        if (i >= 0 && size_t(i) < m_windows.size()) chosen.push_back(m_windows[size_t(i)]);
    return chosen;
}

void CWindowsDialog::ActivateChosen() {
    const std::vector<wxWindow*> chosen = Chosen();
    if (chosen.size() != 1 || !m_pBook) return;
    // Looked up again because the notebook may have changed since Fill; a page no longer there is
    // not selected, yet the dialog still closes.
    const int index = m_pBook->GetPageIndex(chosen.front());
    if (index != wxNOT_FOUND) m_pBook->SetSelection(size_t(index));
    Finish();
}

void CWindowsDialog::SaveChosen() {
    for (wxWindow* window : Chosen())
        if (wxDocument* doc = DocumentOf(window)) doc->Save();
}

void CWindowsDialog::CloseChosen() {
    // Chosen returns a copy, so pages leaving the notebook do not disturb the loop. Each pointer
    // is looked up in the notebook before it is used.
    for (wxWindow* window : Chosen())
        if (m_pBook && m_pBook->GetPageIndex(window) != wxNOT_FOUND) window->Close();
    Fill();
}

void CWindowsDialog::Finish() {
    // EndModal is valid only while the dialog runs modally; a modeless one is hidden, not
    // destroyed.
    if (IsModal()) EndModal(wxID_OK);
    else Hide();
}

void CWindowsDialog::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
    case wxID_APPLY: ActivateChosen(); break;
    case wxID_SAVE: SaveChosen(); break;
    case wxID_CLOSE: CloseChosen(); break;
    case wxID_OK: Finish(); break;
    default: event.Skip(); break;
    }
}

void CWindowsDialog::OnUpdateButtons(wxUpdateUIEvent& event) {
    wxArrayInt selections;
    const size_t count = m_pList->GetSelections(selections);
    if (event.GetId() == wxID_APPLY) event.Enable(count == 1);
    else if (event.GetId() != wxID_OK) event.Enable(count > 0);
}
