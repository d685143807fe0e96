#pragma once
// CChildFrame: the tab of one drawing in the main frame. It holds the ruler splitter whose fourth
// pane is the drawing view's window, and forwards the view's ruler requests to it.
//
// A frame opened to edit a template of the stencil library (OpenTemplateChild) has one stencil
// panel per figure type of the template, docked in the main frame while the frame lives
// (TemplatePanels.cpp): "建立新的模版" adds a type, "显示(隐藏)模版 " shows the panels again.
#include <string>
#include <vector>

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

    ~CChildFrame() override;

#ifdef __WXGTK__
    // A drawing frame is a child window inside the main frame's notebook, not a window of the window
    // system: the top-level window's set-up on realizing (decorations, icons, the size grip) does
    // not apply to it and only made GTK complain.
    void GTKHandleRealized() override;
#endif

    // --- template panels (TemplatePanels.cpp) ----------------------------------------------------
    // Makes the panels of the pending template (one per type; a template without types gets the type
    // "新建立的模版"); false when a panel could not be made.
    bool CreateStencilBar();
    // "建立新的模版": a new, empty type ("新建立的模版", then "新建立的模版-2", -3 ...) and its panel.
    void OpenTemplateBar();
    // "显示(隐藏)模版 ": shows every panel of the frame.
    void ShowOwnBars();
    const std::string& GetTemplateGroup() const { return m_strTemplateGroup; }
    const std::string& GetTemplateName() const { return m_strTemplateName; }
    const std::vector<class CStencilBar*>& GetStencilBars() const { return m_stencilBars; }

    static constexpr const char* kMsgNoTemplate = "当前没有选择图形类型";

private:
    class CStencilBar* AddStencilBar(const std::string& type);
    void OnTemplateCommand(wxCommandEvent& event);

    CRulerSplitterWnd* m_pSplitter = nullptr;
    std::vector<class CStencilBar*> m_stencilBars;  // in creation order; docked in the main frame
    int m_nStencilCount = 0;
    std::string m_strTemplateGroup;
    std::string m_strTemplateName;
};

// Opens (or brings forward) the drawing frame that edits the template 'name' of library 'group'.
// Answers the frame, or null when none could be made.
CChildFrame* OpenTemplateChild(wxDocManager& manager, const std::string& group, const std::string& name);
// Command ids of the template commands.
enum : int { kCmdNewTemplateType = 10000 + (0x80D3 - 32768), kCmdShowTemplateBars = 10000 + (0x80D9 - 32768) };

// Joins the drawing document, the child frame and the drawing view for ".vec" files.
class CDrawDocTemplate : public wxDocTemplate {
public:
    CDrawDocTemplate(wxDocManager* manager, wxAuiMDIParentFrame* frame);
    wxView* CreateView(wxDocument* doc, long flags) override;
    // A drawing to be read from a file gets no view yet: its tab shows only once the file has been
    // read (CDrawDocManager::CreateDocument makes it then), so a file that does not open never shows
    // one, not even behind the message that says why.
    bool InitDocument(wxDocument* doc, const wxString& path, long flags) override;

private:
    wxAuiMDIParentFrame* m_pFrame;
};

// Opens the drawing named on the command line, or a new empty drawing when none is named or it cannot
// be opened. What the opening has to say is shown once the drawing that stays is in its tab, or, with
// 'messages', handed back there for the caller to show. Answers the document shown.
wxDocument* OpenStartupDrawing(wxDocManager& manager, const wxString& path,
                               std::vector<std::string>* messages = nullptr);
