#pragma once
// CDigitalEdit: the number field of the pattern, custom fill and shadow pages. It holds a number:
// an optional leading '-', digits and at most one '.' (the shadow offsets run from -500 to 500).
// An edit that would make the text anything else is undone at once, the caret going to the end;
// every accepted change is handed straight to the page through OnSelPatternDigital.
#include <string>

#include <wx/textctrl.h>

// The page side: the pages that hold a digit edit implement it.
class IDigitalEditPage {
public:
    virtual ~IDigitalEditPage() = default;
    virtual void OnSelPatternDigital(wxTextCtrl* edit) = 0;
};

// The text rule and the last text that kept it.
class CDigitFilter {
public:
    // Whether the whole text is a number being typed ("", "-", ".5", "-20", "12.").
    static bool IsNumberText(const std::string& text);
    // The text to keep after an edit produced 'text': the text itself when it is a number, else the
    // last accepted one.
    const std::string& Filter(const std::string& text);
    const std::string& Accepted() const { return m_accepted; }

private:
    std::string m_accepted;
};

class CDigitalEdit : public wxTextCtrl {
public:
    CDigitalEdit(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& value = wxEmptyString);
    // The page told of accepted changes (by default the parent, when it is a page that takes them).
    void SetPage(IDigitalEditPage* page) { m_page = page; }

private:
    void OnChange(wxCommandEvent& event);
    CDigitFilter m_filter;
    IDigitalEditPage* m_page = nullptr;
};
