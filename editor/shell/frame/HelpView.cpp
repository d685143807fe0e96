#include "editor/shell/frame/HelpView.h"

CDrawHelpView::CDrawHelpView(wxWindow* parent)
    : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 200), wxHW_DEFAULT_STYLE) {}

void CDrawHelpView::OnLinkClicked(const wxHtmlLinkInfo& link) {
    long command = 0;
    wxString rest;
    if (link.GetHref().StartsWith("command:", &rest) && rest.ToLong(&command)) {
        if (m_onCommandLink) m_onCommandLink(int(command));
        return;
    }
    // Nothing else is followed: the panel shows only the editor's own topics.
}
