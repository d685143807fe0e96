#pragma once
// CChildFrame: the tab of one drawing in the main frame. It holds the ruler splitter whose fourth
// pane is the drawing view's window, and forwards the view's ruler requests to it.
#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

#include "editor/view/Rulers.h"

using CChildFrameBase = wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>;

class CChildFrame : public CChildFrameBase, public IRulerHost {
public:
    CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent);

    // The view's window takes the splitter's view pane (a frame whose splitter could not be made
    // shows the window alone).
    void AttachViewWindow(wxWindow* window);
    CRulerSplitterWnd* GetRulerSplitter() const { return m_pSplitter; }

    // IRulerHost
    void ForwardToRulers(bool show) override;
    void SetRulerState(const RulerState& state) override;

private:
    CRulerSplitterWnd* m_pSplitter = nullptr;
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
