#include "editor/shell/frame/ChildFrame.h"

#include <string>
#include <vector>

#include <wx/sizer.h>

#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent) {
    // Made in two steps so that the window, realized at once inside the shown main frame, already
    // takes this class's realize handling.
    Create(doc, view, parent, wxID_ANY, doc ? doc->GetUserReadableName() : wxString());
    auto* splitter = new CRulerSplitterWnd;
    // When the panes cannot be made m_pSplitter stays null, so the methods below test it before
    // each use.
    if (splitter->CreateRulerPanes(this)) m_pSplitter = splitter;
    else delete splitter;
    Bind(wxEVT_MENU, &CChildFrame::OnTemplateCommand, this, kCmdNewTemplateType);
    Bind(wxEVT_MENU, &CChildFrame::OnTemplateCommand, this, kCmdShowTemplateBars);
    // A new figure type can be added only while the frame has a template group to add it to.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!m_strTemplateGroup.empty()); }, kCmdNewTemplateType);
}

#ifdef __WXGTK__
void CChildFrame::GTKHandleRealized() { wxWindow::GTKHandleRealized(); }
#endif

void CChildFrame::AttachViewWindow(wxWindow* window) {
    if (m_pSplitter) m_pSplitter->SetViewPane(window);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pSplitter ? static_cast<wxWindow*>(m_pSplitter) : window, 1, wxEXPAND);
    SetSizer(sizer);
    Layout();
}

void CChildFrame::ForwardToRulers(bool show) {
    if (m_pSplitter) m_pSplitter->ShowRulers(show, true);
}

void CChildFrame::SetRulerState(const RulerState& state) {
    if (m_pSplitter) m_pSplitter->UpdateRulersInfo(state);
}

CDrawDocTemplate::CDrawDocTemplate(wxDocManager* manager, wxAuiMDIParentFrame* frame)
    : wxDocTemplate(manager, wxString::FromUTF8("图形文件"), "*.vec", "", "vec", "Drawing", "Drawing View",
                    CLASSINFO(CDrawDoc), CLASSINFO(CDrawView)),
      m_pFrame(frame) {}

wxView* CDrawDocTemplate::CreateView(wxDocument* doc, long flags) {
    wxView* view = DoCreateView();
    if (!view) return nullptr;
    view->SetDocument(doc);
    // The frame comes before OnCreate so that the view already has a frame when it sets itself up;
    // if OnCreate refuses, the frame is taken down again.
    auto* frame = new CChildFrame(doc, view, m_pFrame);
    if (!view->OnCreate(doc, flags)) {
        frame->Destroy();
        return nullptr;
    }
    if (auto* drawView = dynamic_cast<CDrawView*>(view); drawView && drawView->GetWindow())
        frame->AttachViewWindow(drawView->GetWindow());
    frame->CreateStencilBar();
    frame->Show();
    return view;
}

bool CDrawDocTemplate::InitDocument(wxDocument* doc, const wxString& path, long flags) {
    // With wxDOC_NEW the framework's own version runs, which also creates the view.
    if (flags & wxDOC_NEW) return wxDocTemplate::InitDocument(doc, path, flags);
    // The framework's steps but the view's.
    doc->SetFilename(path);
    doc->SetDocumentTemplate(this);
    GetDocumentManager()->AddDocument(doc);
    doc->SetCommandProcessor(doc->OnCreateCommandProcessor());
    return true;
}

namespace {

// The running services, but for the messages, which are kept to be shown later.
class CHeldMessages : public IDocServices {
public:
    // The running services are remembered by the initializer before the body replaces them; the
    // other way round this object would forward to itself.
    CHeldMessages() : m_pServices(&GetDocServices()) { SetDocServices(this); }
    // After Release this sets the same services again, which changes nothing; without Release it
    // is what restores them.
    ~CHeldMessages() override { SetDocServices(m_pServices); }
    // Puts the running services back and hands the kept messages over.
    std::vector<std::string> Release() {
        SetDocServices(m_pServices);
        return std::move(m_messages);
    }

    bool GetDefaultPrinterPage(int& widthMm, int& heightMm) override {
        return m_pServices->GetDefaultPrinterPage(widthMm, heightMm);
    }
    std::string GetRecoveryStorePath() override { return m_pServices->GetRecoveryStorePath(); }
    CStorageFile& GetRecoveryStore() override { return m_pServices->GetRecoveryStore(); }
    void ShowMessage(const std::string& text) override { m_messages.push_back(text); }
    std::string PromptSaveFileName(const std::string& proposed, bool replace) override {
        return m_pServices->PromptSaveFileName(proposed, replace);
    }

private:
    IDocServices* m_pServices;
    std::vector<std::string> m_messages;
};

}  // namespace

wxDocument* OpenStartupDrawing(wxDocManager& manager, const wxString& path, std::vector<std::string>* messages) {
    CHeldMessages held;
    wxDocument* doc = path.empty() ? nullptr : manager.CreateDocument(path, wxDOC_SILENT);
    // Reached with no document both when no path was given and when the named file did not open.
    if (!doc) doc = manager.CreateDocument(wxString(), wxDOC_NEW);
    std::vector<std::string> said = held.Release();
    if (messages) messages->insert(messages->end(), said.begin(), said.end());
    else
        for (const std::string& text : said) GetDocServices().ShowMessage(text);
    return doc;
}
