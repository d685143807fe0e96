#pragma once
// CChildFrame: the tab of one drawing in the main frame; it holds the drawing view's window.
#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

using CChildFrameBase = wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>;

class CChildFrame : public CChildFrameBase {
public:
    CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent);
};

// Joins the drawing document, the child frame and the drawing view for ".vec" files.
class CDrawDocTemplate : public wxDocTemplate {
public:
    CDrawDocTemplate(wxDocManager* manager, wxAuiMDIParentFrame* frame);
    wxView* CreateView(wxDocument* doc, long flags) override;

private:
    wxAuiMDIParentFrame* m_pFrame;
};

// Opens the drawing named on the command line, or a new empty drawing when none is named or it cannot
// be opened. Answers the document shown.
wxDocument* OpenStartupDrawing(wxDocManager& manager, const wxString& path);
