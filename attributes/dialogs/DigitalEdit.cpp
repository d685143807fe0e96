/*
 * Keeps a text field numeric by checking the whole text after each edit: the filter remembers the
 * last accepted text, and the control either writes that back or tells the page of the change.
 */
#include "attributes/dialogs/DigitalEdit.h"

bool CDigitFilter::IsNumberText(const std::string& text) {
    bool dot = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') continue;
        if (c == '-' && i == 0) continue;
        if (c == '.' && !dot) {
            dot = true;
            continue;
        }
        return false;
    }
    return true;
}

const std::string& CDigitFilter::Filter(const std::string& text) {
    if (IsNumberText(text)) m_accepted = text;
    return m_accepted;
}

CDigitalEdit::CDigitalEdit(wxWindow* parent, wxWindowID id, const wxString& value)
    : wxTextCtrl(parent, id, wxEmptyString) {
    m_filter.Filter(value.ToStdString(wxConvUTF8));
    // ChangeValue sends no text event, so neither this nor the restore in OnChange calls the
    // handler again. A start value that is no number leaves the field empty.
    ChangeValue(wxString::FromUTF8(m_filter.Accepted()));
    Bind(wxEVT_TEXT, &CDigitalEdit::OnChange, this);
}

void CDigitalEdit::OnChange(wxCommandEvent&) {
    const std::string text = GetValue().ToStdString(wxConvUTF8);
    const std::string& kept = m_filter.Filter(text);
    if (kept != text) {
        ChangeValue(wxString::FromUTF8(kept));
        SetInsertionPointEnd();
        return;
    }
    IDigitalEditPage* page = m_page ? m_page : dynamic_cast<IDigitalEditPage*>(GetParent());
    if (page) page->OnSelPatternDigital(this);
}
