/*
 * Creates an empty HTML window, initially 200 by 200 pixels.
 */
#include "editor/shell/HelpView.h"

CDrawHelpView::CDrawHelpView(wxWindow* parent)
    : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 200), wxHW_DEFAULT_STYLE) {}
