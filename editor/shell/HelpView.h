#pragma once
// CDrawHelpView: the page view of the help panel "实时在线帮助". It loads no page of its own; the
// panel starts hidden and is shown from the view menu or the help menu.
#include <wx/html/htmlwin.h>

class CDrawHelpView : public wxHtmlWindow {
public:
    explicit CDrawHelpView(wxWindow* parent);
};
