// The stencil panels of a drawing frame that edits a template of the stencil library.
#include <wx/aui/framemanager.h>
#include <wx/docview.h>

#include "editor/model/DocServices.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/shell/frame/ShellIcons.h"
#include "editor/shell/stencils/DrawStencilBar.h"
#include "editor/shell/stencils/StencilBar.h"

namespace {

// The template the next drawing frame is made for (set just before it is made).
std::string s_pendingGroup;
// An empty name means that the next frame is an ordinary drawing; CreateStencilBar tests this one
// and not the group.
std::string s_pendingName;
// Counts on across all frames and is not reset, because wxAUI tells panes apart by name and the
// frames share the main frame's manager.
int s_paneSerial = 0;

CMainFrame* MainFrameOf(CChildFrame* frame) { return dynamic_cast<CMainFrame*>(frame->GetMDIParentFrame()); }

}  // namespace

CChildFrame::~CChildFrame() {
    // The current drag source may be the list of one of these panels, and would be left pointing
    // to a destroyed window. This comes before the early return below so that it is also done
    // while the main frame is closing.
    if (IStencilDragSource* source = IStencilDragSource::Current())
        for (CStencilBar* bar : m_stencilBars)
            if (source == bar->GetList()) IStencilDragSource::SetCurrent(nullptr);
    CMainFrame* main = MainFrameOf(this);
    // The panels are children of the main frame, so they do not go with this frame and must be
    // removed here. A main frame being deleted destroys its children itself.
    if (!main || main->IsBeingDeleted() || m_stencilBars.empty()) return;
    for (CStencilBar* bar : m_stencilBars) {
        // Detached first, since the manager would otherwise keep a pane for a destroyed window.
        main->GetAuiManager().DetachPane(bar);
        bar->Destroy();
    }
    main->GetAuiManager().Update();
}

CStencilBar* CChildFrame::AddStencilBar(const std::string& type) {
    CMainFrame* main = MainFrameOf(this);
    if (!main) return nullptr;
    auto* bar = new CStencilBar(main, TheStencilLibrary(), m_strTemplateGroup, m_strTemplateName, type);
    const wxString name = wxString::Format("StencilBar%d", ++s_paneSerial);
    bar->SetName(name);
    bar->SetId(0x4C8 + m_nStencilCount++);
    wxAuiPaneInfo info = wxAuiPaneInfo().Name(name).Caption(wxString::FromUTF8(type)).Icon(
        MakeShellIcon(ShellIcon::LibraryPanel)).Left().Layer(1).BestSize(220, 200).MinSize(120, 100);
    if (!m_stencilBars.empty()) {
        // Later panels join the layer and row where the first one is now. The reference is used up
        // before AddPane, which may move the manager's pane records.
        const wxAuiPaneInfo& first = main->GetAuiManager().GetPane(m_stencilBars.front());
        info.Layer(first.dock_layer).Row(first.dock_row);
    }
    main->GetAuiManager().AddPane(bar, info);
    // Captures the main frame, which as the panel's parent outlives it. The pane is looked up at
    // each call because pane references do not stay valid, and IsOk is false once the panel is no
    // longer managed.
    bar->m_onCaption = [main](CStencilBar* renamed) {
        wxAuiPaneInfo& pane = main->GetAuiManager().GetPane(renamed);
        if (pane.IsOk()) {
            pane.Caption(wxString::FromUTF8(renamed->GetCaption()));
            main->GetAuiManager().Update();
        }
    };
    m_stencilBars.push_back(bar);
    bar->GetList()->LoadFromLibrary();
    main->GetAuiManager().Update();
    return bar;
}

// Failures of the library show a message and still answer true, so the drawing opens with no
// panels. False comes only when a panel finds no main frame to stand in.
bool CChildFrame::CreateStencilBar() {
    if (s_pendingName.empty()) return true;
    m_strTemplateGroup = s_pendingGroup;
    m_strTemplateName = s_pendingName;
    // Cleared as soon as they are taken, so that another frame made later does not pick up the
    // same template.
    s_pendingGroup.clear();
    s_pendingName.clear();
    StencilLibraryStore& store = TheStencilLibrary();
    const StoragePath templatePath{m_strTemplateGroup, m_strTemplateName};
    std::vector<std::string> types;
    if (store.ListStorages(templatePath, types) != Stg::Error::None) {
        // A template that cannot be read gives a frame without panels.
        GetDocServices().ShowMessage(CDrawStencilBar::kMsgListFailed);
        return true;
    }
    // A template without types gets a first one, so that its frame opens with a panel; 'made'
    // receives the name that was created.
    if (types.empty()) {
        std::string made;
        if (!store.CreateUnique(templatePath, StencilLibraryStore::kNewTypeName, made)) {
            GetDocServices().ShowMessage(CDrawStencilBar::kMsgCreateFailed);
            return true;
        }
        types.push_back(made);
    }
    for (const std::string& type : types)
        if (!AddStencilBar(type)) return false;
    return true;
}

void CChildFrame::OpenTemplateBar() {
    if (m_strTemplateGroup.empty()) {
        GetDocServices().ShowMessage(kMsgNoTemplate);
        return;
    }
    std::string made;
    if (!TheStencilLibrary().CreateUnique({m_strTemplateGroup, m_strTemplateName}, StencilLibraryStore::kNewTypeName,
                                          made, nullptr, "%s-%d", 2)) {
        GetDocServices().ShowMessage(CDrawStencilBar::kMsgCreateFailed);
        return;
    }
    AddStencilBar(made);
}

void CChildFrame::ShowOwnBars() {
    CMainFrame* main = MainFrameOf(this);
    if (!main || m_stencilBars.empty()) return;
    // Closing a pane only hides it unless it was set to be destroyed on close, which AddStencilBar
    // does not do, so Show brings it back. The layout changes with the single Update below.
    for (CStencilBar* bar : m_stencilBars) main->GetAuiManager().GetPane(bar).Show(true);
    main->GetAuiManager().Update();
}

void CChildFrame::OnTemplateCommand(wxCommandEvent& event) {
    if (event.GetId() == kCmdNewTemplateType) OpenTemplateBar();
    else ShowOwnBars();
}

CChildFrame* OpenTemplateChild(wxDocManager& manager, const std::string& group, const std::string& name) {
    for (wxDocument* doc : manager.GetDocumentsVector()) {
        wxView* view = doc->GetFirstView();
        auto* frame = view ? dynamic_cast<CChildFrame*>(view->GetFrame()) : nullptr;
        if (frame && frame->GetTemplateGroup() == group && frame->GetTemplateName() == name) {
            frame->Activate();
            return frame;
        }
    }
    // The names reach the new frame through these variables, as CreateDocument has no parameter
    // for them; they must be set before the call, during which the frame is made.
    s_pendingGroup = group;
    s_pendingName = name;
    wxDocument* doc = manager.CreateDocument(wxString(), wxDOC_NEW);
    // Usually empty by now. If no frame took them, the next ordinary drawing would otherwise open
    // as this template.
    s_pendingGroup.clear();
    s_pendingName.clear();
    wxView* view = doc ? doc->GetFirstView() : nullptr;
    return view ? dynamic_cast<CChildFrame*>(view->GetFrame()) : nullptr;
}
