#include "editor/shell/bars/PanelGroup.h"

#include <algorithm>

#include <wx/icon.h>
#include <wx/utils.h>

#include "editor/shell/bars/AutoHide.h"

namespace {

constexpr long kNotebookStyle = wxAUI_NB_BOTTOM | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS;
// The group is wide enough for the three tabs of a first start side by side, pictures included; with
// the help panel's tab as well the row scrolls.
const wxSize kGroupSize(280, 400);
const wxSize kFloatingSize(240, 320);

// A floating pane's frame: a panel of the group let go over the group joins it again; every other
// move docks or floats as wxAUI does it. Help requests in a floating pane go on to the main frame, as
// they do from a docked one.
class CPanelFloatingFrame : public wxAuiFloatingFrame {
public:
    CPanelFloatingFrame(wxWindow* parent, CPanelDockManager* manager, const wxAuiPaneInfo& pane)
        : wxAuiFloatingFrame(parent, manager, pane), m_pManager(manager), m_name(pane.name) {
        // The window manager's title bar shows the panel's small picture.
        if (pane.icon.IsOk()) {
            wxIcon icon;
            icon.CopyFromBitmap(pane.icon.GetBitmap(wxSize(16, 16)));
            SetIcon(icon);
        }
        Bind(wxEVT_HELP, [this](wxHelpEvent& event) {
            if (wxWindow* owner = GetParent()) owner->GetEventHandler()->ProcessEvent(event);
        });
    }

protected:
    void OnMoving(const wxRect& windowRect, wxDirection dir) override {
        if (CPanelGroup* group = Target()) {
            m_pManager->ShowHint(group->GetScreenRect());
            return;
        }
        wxAuiFloatingFrame::OnMoving(windowRect, dir);
    }
    void OnMoveFinished() override {
        CPanelGroup* group = Target();
        if (!group) {
            wxAuiFloatingFrame::OnMoveFinished();
            return;
        }
        m_pManager->HideHint();
        // The floating frame goes when its pane leaves the manager: not while it handles its own move.
        const size_t tab = group->TabAt(wxGetMousePosition());
        group->CallAfter([group, name = m_name, tab] { group->PutBack(name, tab); });
    }

private:
    // The group when this frame holds one of its panels and the pointer is over the group.
    CPanelGroup* Target() const {
        CPanelGroup* group = m_pManager->GetPanelGroup();
        if (!group || !group->HasPanel(m_name) || !group->GetLayout().IsOut(m_name.ToStdString())) return nullptr;
        return group->IsDropTarget(wxGetMousePosition()) ? group : nullptr;
    }

    CPanelDockManager* m_pManager;
    wxString m_name;
};

}  // namespace

CPanelDockManager::CPanelDockManager() {
    // The manager handles the managed window's events before the window does.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown() || event.GetEventObject() != GetManagedWindow()) return;
        GetManagedWindow()->CallAfter([this] {
            wxAuiPaneInfoArray& panes = GetAllPanes();
            for (size_t i = 0; i < panes.GetCount(); ++i)
                if (panes[i].IsFloating() && panes[i].IsShown() && panes[i].frame) panes[i].frame->Raise();
        });
    });
}

wxAuiFloatingFrame* CPanelDockManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) {
    return new CPanelFloatingFrame(parent, this, pane);
}

wxAuiPaneInfo& CPanelDockManager::FindPane(wxWindow* window) {
    wxAuiPaneInfo* held = m_pAutoHide ? m_pAutoHide->Held(window) : nullptr;
    return held ? *held : GetPane(window);
}

wxAuiPaneInfo& CPanelDockManager::FindPane(const wxString& name) {
    wxAuiPaneInfo* held = m_pAutoHide ? m_pAutoHide->Held(name) : nullptr;
    return held ? *held : GetPane(name);
}

CPanelGroup::CPanelGroup(CPanelDockManager& manager, int direction)
    : wxAuiNotebook(manager.GetManagedWindow(), wxID_ANY, wxDefaultPosition, kGroupSize, kNotebookStyle),
      m_manager(manager) {
    SetName(kPaneName);
    wxAuiPaneInfo info = wxAuiPaneInfo().Name(kPaneName).BestSize(kGroupSize).MinSize(120, 100).Hide();
    switch (direction) {
    case wxLEFT: info.Left(); break;
    case wxTOP: info.Top(); break;
    case wxBOTTOM: info.Bottom(); break;
    default: info.Right(); break;
    }
    m_manager.AddPane(this, info);
    m_manager.SetPanelGroup(this);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &CPanelGroup::OnPageChanged, this);
    Bind(wxEVT_AUINOTEBOOK_END_DRAG, &CPanelGroup::OnEndDrag, this);
    // A tab moved among the tabs keeps its new place.
    Bind(wxEVT_AUINOTEBOOK_DRAG_DONE, [this](wxAuiNotebookEvent& event) {
        event.Skip();
        std::vector<std::string> tabs;
        for (size_t i = 0; i < GetPageCount(); ++i) tabs.push_back(PanelOf(GetPage(i)).ToStdString());
        m_layout.Reorder(tabs);
    });
    GetParent()->Bind(wxEVT_AUI_PANE_CLOSE, &CPanelGroup::OnPaneClose, this);
}

CPanelGroup::~CPanelGroup() {
    // The frame's manager is gone by now (it is a member of the frame); the frame's event table is not.
    GetParent()->Unbind(wxEVT_AUI_PANE_CLOSE, &CPanelGroup::OnPaneClose, this);
}

const CPanelGroup::Panel* CPanelGroup::Find(const wxString& name) const {
    for (const Panel& p : m_panels)
        if (p.name == name) return &p;
    return nullptr;
}

bool CPanelGroup::AddPanel(wxWindow* panel, const wxString& name, const wxString& caption, bool shown,
                           const wxBitmapBundle& icon) {
    if (!panel || name.empty() || HasPanel(name) || m_manager.FindPane(name).IsOk()) return false;
    panel->Hide();
    panel->Reparent(this);
    m_panels.push_back({panel, name, caption, icon});
    m_layout.Add(name.ToStdString(), shown);
    Sync();
    return true;
}

wxWindow* CPanelGroup::GetPanel(const wxString& name) const {
    const Panel* p = Find(name);
    return p ? p->window : nullptr;
}

wxString CPanelGroup::GetCaption(const wxString& name) const {
    const Panel* p = Find(name);
    return p ? p->caption : wxString();
}

wxBitmapBundle CPanelGroup::GetIcon(const wxString& name) const {
    const Panel* p = Find(name);
    return p ? p->icon : wxBitmapBundle();
}

wxString CPanelGroup::PanelOf(const wxWindow* window) const {
    for (; window; window = window->GetParent())
        for (const Panel& p : m_panels)
            if (p.window == window) return p.name;
    return {};
}

bool CPanelGroup::IsPanelShown(const wxString& name) const {
    const Panel* p = Find(name);
    if (!p) return false;
    if (m_layout.IsOut(name.ToStdString())) return m_manager.FindPane(p->window).IsShown();
    return m_layout.IsShown(name.ToStdString());
}

void CPanelGroup::ShowPanel(const wxString& name, bool show, bool activate) {
    const Panel* p = Find(name);
    if (!p) return;
    const std::string key = name.ToStdString();
    if (m_layout.IsOut(key)) {
        m_manager.FindPane(p->window).Show(show);
        m_manager.Update();
        return;
    }
    m_layout.SetShown(key, show);
    if (show && activate) m_layout.SetActive(key);
    Sync();
}

bool CPanelGroup::TakeOut(const wxString& name, const wxPoint& screen) {
    const Panel* p = Find(name);
    const std::string key = name.ToStdString();
    if (!p || !m_layout.IsShown(key) || m_layout.Tabs().size() < 2) return false;
    const wxSize size = GetClientSize();
    m_layout.TakeOut(key);
    RemovePage(size_t(GetPageIndex(p->window)));
    p->window->Reparent(GetParent());
    m_manager.AddPane(p->window, wxAuiPaneInfo()
                                     .Name(name)
                                     .Caption(p->caption)
                                     .Icon(p->icon)
                                     .BestSize(kFloatingSize)
                                     .MinSize(120, 100)
                                     .Float()
                                     .FloatingPosition(screen)
                                     .FloatingSize(size.x > 50 ? std::min(size.x, 400) : kFloatingSize.x,
                                                   size.y > 50 ? std::min(size.y, 400) : kFloatingSize.y)
                                     .Show());
    Sync();
    return true;
}

bool CPanelGroup::PutBack(const wxString& name, size_t tab) {
    if (!HasPanel(name) || !m_layout.PutBack(name.ToStdString(), tab)) return false;
    Sync();
    return true;
}

bool CPanelGroup::IsDropTarget(const wxPoint& screen) const {
    return IsShownOnScreen() && GetScreenRect().Contains(screen);
}

size_t CPanelGroup::TabAt(const wxPoint& screen) const {
    long flags = 0;
    const int page = const_cast<CPanelGroup*>(this)->HitTest(ScreenToClient(screen), &flags);
    const long onTab = wxBK_HITTEST_ONICON | wxBK_HITTEST_ONLABEL | wxBK_HITTEST_ONITEM;
    return page == wxNOT_FOUND || !(flags & onTab) ? size_t(-1) : size_t(page);
}

bool CPanelGroup::RestoreState(const std::string& text) {
    std::optional<PanelGroupLayout> layout = m_layout.Restored(text);
    if (!layout) return false;
    m_layout = std::move(*layout);
    Sync();
    return true;
}

void CPanelGroup::Sync() {
    m_bSyncing = true;
    wxWindow* frame = GetParent();
    // Members leave the frame's manager first: a pane's window cannot be a tab.
    for (const Panel& p : m_panels) {
        const std::string key = p.name.ToStdString();
        wxAuiPaneInfo& pane = m_manager.FindPane(p.window);
        if (m_layout.IsMember(key) && pane.IsOk()) {
            m_manager.DetachPane(p.window);
            p.window->Hide();
            p.window->Reparent(this);
        } else if (m_layout.IsOut(key) && !pane.IsOk()) {
            // Out of the group by a saved layout: floating beside the frame until the frame's own
            // layout places it.
            p.window->Reparent(frame);
            m_manager.AddPane(p.window, wxAuiPaneInfo()
                                            .Name(p.name)
                                            .Caption(p.caption)
                                            .Icon(p.icon)
                                            .BestSize(kFloatingSize)
                                            .MinSize(120, 100)
                                            .Float()
                                            .FloatingPosition(frame->GetScreenPosition() + wxPoint(80, 120))
                                            .FloatingSize(kFloatingSize)
                                            .Show());
        }
    }
    // The tabs: the shown members in their order.
    std::vector<wxWindow*> wanted, current;
    for (const std::string& name : m_layout.Tabs()) wanted.push_back(Find(name)->window);
    for (size_t i = 0; i < GetPageCount(); ++i) current.push_back(GetPage(i));
    if (wanted != current) {
        Freeze();
        while (GetPageCount() > 0) RemovePage(GetPageCount() - 1);
        for (wxWindow* window : wanted) {
            window->Reparent(this);
            const Panel* p = Find(PanelOf(window));
            AddPage(window, p->caption, false, p->icon);
        }
        Thaw();
    }
    for (const Panel& p : m_panels)
        if (m_layout.IsMember(p.name.ToStdString()) && GetPageIndex(p.window) == wxNOT_FOUND) p.window->Hide();
    const int active = m_layout.TabIndex(m_layout.Active());
    if (active >= 0 && GetSelection() != active) SetSelection(size_t(active));
    wxAuiPaneInfo& pane = m_manager.FindPane(this);
    pane.Show(!wanted.empty());
    pane.Caption(GetCaption(m_layout.Active())).Icon(GetIcon(m_layout.Active()));
    m_manager.Update();
    m_bSyncing = false;
}

bool CPanelGroup::TryAfter(wxEvent& event) {
    if (dynamic_cast<wxAuiNotebookEvent*>(&event)) return false;
    return wxAuiNotebook::TryAfter(event);
}

void CPanelGroup::OnPageChanged(wxAuiNotebookEvent& event) {
    event.Skip();
    if (m_bSyncing) return;
    const int page = GetSelection();
    if (page == wxNOT_FOUND) return;
    m_layout.SetActive(PanelOf(GetPage(size_t(page))).ToStdString());
    m_manager.FindPane(this).Caption(GetCaption(m_layout.Active())).Icon(GetIcon(m_layout.Active()));
    m_manager.Update();
}

void CPanelGroup::OnEndDrag(wxAuiNotebookEvent& event) {
    event.Skip();  // the notebook moves a tab let go among the tabs
    const int page = event.GetSelection() != wxNOT_FOUND ? event.GetSelection() : GetSelection();
    if (page == wxNOT_FOUND || size_t(page) >= GetPageCount()) return;
    const wxString name = PanelOf(GetPage(size_t(page)));
    const wxPoint pointer = wxGetMousePosition();
    if (name.empty() || GetScreenRect().Contains(pointer)) return;
    // Let go outside the group: the panel floats there, once the notebook has ended the drag.
    CallAfter([this, name, pointer] { TakeOut(name, pointer - wxPoint(20, 10)); });
}

void CPanelGroup::OnPaneClose(wxAuiManagerEvent& event) {
    if (!event.GetPane() || event.GetPane()->window != this) {
        event.Skip();
        return;
    }
    // The close box of the group hides the active tab only.
    event.Veto();
    ShowPanel(m_layout.Active(), false);
}
