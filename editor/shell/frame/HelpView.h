#pragma once
// CDrawHelpView: the page view of the help panel "实时在线帮助". It loads no page of its own; the
// panel starts hidden and is shown from the view menu or the help menu, and the help commands show
// their topics in it (HelpCommands.h). A link to "command:N" asks for the topic of command N.
#include <functional>

#include <wx/html/htmlwin.h>

class CDrawHelpView : public wxHtmlWindow {
public:
    explicit CDrawHelpView(wxWindow* parent);

    // Called with the command of a "command:N" link the user follows.
    std::function<void(int command)> m_onCommandLink;

protected:
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
};
