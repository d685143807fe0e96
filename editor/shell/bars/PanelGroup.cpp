#include "editor/shell/bars/PanelGroup.h"

#include <algorithm>
#include <cstdlib>

#include <wx/aui/dockart.h>
#include <wx/icon.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "editor/shell/bars/AutoHide.h"

namespace {

constexpr long kNotebookStyle = wxAUI_NB_BOTTOM | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS;
// The group is wide enough for the three tabs of a first start side by side, pictures included; with
// the help panel's tab as well the row scrolls.
const wxSize kGroupSize(280, 400);
const wxSize kFloatingSize(240, 320);
// How often the release of a frame that the window manager moves is looked for (ms).
constexpr int kReleasePollMs = 30;
// A floating panel's frame: its caption is its own, inside it (no title of the toolkit's or the window
// manager's, which tell nothing of double clicks and move the frame as they please).
constexpr long kPanelFrameStyle = wxRESIZE_BORDER | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxCLIP_CHILDREN;
constexpr long kToolbarFrameStyle =
    wxRESIZE_BORDER | wxSYSTEM_MENU | wxCAPTION | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxCLIP_CHILDREN;

// wxAUI shrinks a pane's window to a point while it docks the pane again, before it lays it out at its
// place: a panel is not laid out at that size (the property grid would lay out its parts at negative
// sizes, which the toolkit reports as faults).
void KeepLayoutFromPoints(wxWindow* window) {
    window->Bind(wxEVT_SIZE, [](wxSizeEvent& event) {
        if (event.GetSize().x > 8 && event.GetSize().y > 8) event.Skip();
    });
}

void SetSides(wxAuiPaneInfo& pane, int sides) {
    pane.LeftDockable((sides & wxLEFT) != 0)
        .RightDockable((sides & wxRIGHT) != 0)
        .TopDockable((sides & wxTOP) != 0)
        .BottomDockable((sides & wxBOTTOM) != 0);
}

}  // namespace

// --- CPanelFloatingFrame --------------------------------------------------------------------------------

CPanelFloatingFrame::CPanelFloatingFrame(wxWindow* parent, CPanelDockManager* manager, const wxAuiPaneInfo& pane)
    : wxAuiFloatingFrame(parent, manager, pane, wxID_ANY, pane.IsToolbar() ? kToolbarFrameStyle : kPanelFrameStyle),
      m_pManager(manager), m_pPane(pane.window), m_bOwnCaption(!pane.IsToolbar()) {
    // The window manager's lists show the panel's small picture.
    if (pane.icon.IsOk()) {
        wxIcon icon;
        icon.CopyFromBitmap(pane.icon.GetBitmap(wxSize(16, 16)));
        SetIcon(icon);
    }
    Bind(wxEVT_HELP, [this](wxHelpEvent& event) {
        if (wxWindow* owner = GetParent()) owner->GetEventHandler()->ProcessEvent(event);
    });
    // Keys pressed in the frame reach the main frame's keys through the window that holds the focus in
    // it: a click that gives the focus to none (on the caption, on an empty grid) would leave them with
    // nobody, so the frame keeps the focus inside itself while it is the active window.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive()) CallAfter([this] { KeepFocusInside(); });
    });
    if (!m_bOwnCaption) return;
    // The caption is drawn by the frame's own manager, whose mouse events come first to it: its
    // handling of a caption (floating the pane out of this frame) gives way to moving the frame.
    wxAuiManager& inner = GetAuiManager();
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION})
        inner.Bind(type, &CPanelFloatingFrame::OnCaptionMouse, this);
    inner.Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_bPressed = false;
        if (m_bDragging) m_pManager->HideHint();
        m_bDragging = false;
    });
    // The caption's close box closes the frame as the toolkit's title would.
    inner.Bind(wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent& event) {
        event.Veto();
        CallAfter([this] { Close(); });
    });
    Bind(wxEVT_MOVE, &CPanelFloatingFrame::OnMove, this);
    m_releaseTimer.Bind(wxEVT_TIMER, &CPanelFloatingFrame::OnReleaseTick, this);
}

bool CPanelFloatingFrame::Show(bool show) {
    if (show && m_bOwnCaption) {
        wxAuiPaneInfo& inner = GetAuiManager().GetPane(m_pPane);
        if (inner.IsOk() && !inner.HasCaption()) {
            const wxAuiPaneInfo& owner = m_pManager->GetPane(m_pPane);
            inner.CaptionVisible(true).CloseButton(!owner.IsOk() || owner.HasCloseButton()).MaximizeButton(false)
                .MinimizeButton(false).PinButton(false).Gripper(false);
            GetAuiManager().Update();
        }
    }
    return wxAuiFloatingFrame::Show(show);
}

wxRect CPanelFloatingFrame::CaptionRect() const {
    if (!m_bOwnCaption) return {};
    wxAuiManager& inner = const_cast<CPanelFloatingFrame*>(this)->GetAuiManager();
    const wxAuiPaneInfo& pane = inner.GetPane(m_pPane);
    if (!pane.IsOk() || !pane.HasCaption()) return {};
    const int height = inner.GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    return wxRect(pane.rect.x, pane.rect.y - height, pane.rect.width, height);
}

void CPanelFloatingFrame::UpdateCaption() {
    const wxAuiPaneInfo& owner = m_pManager->GetPane(m_pPane);
    if (!owner.IsOk()) return;
    SetTitle(owner.caption);
    wxAuiPaneInfo& inner = GetAuiManager().GetPane(m_pPane);
    if (!inner.IsOk() || (inner.caption == owner.caption && inner.icon.IsSameAs(owner.icon))) return;
    inner.Caption(owner.caption).Icon(owner.icon);
    GetAuiManager().Update();
}

void CPanelFloatingFrame::OnCaptionMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    const wxRect caption = CaptionRect();
    // The caption's buttons stay with the frame's manager.
    const int buttons = GetAuiManager().GetPane(m_pPane).HasCloseButton()
                            ? GetAuiManager().GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE) + 4 : 0;
    const bool onCaption = caption.Contains(event.GetPosition()) && event.GetX() < caption.GetRight() - buttons;
    const wxPoint pointer = wxGetMousePosition();
    if (type == wxEVT_LEFT_DOWN && onCaption) {
        // The frame is held where the caption was pressed, not where the pointer is when the press is
        // read: read late (the editor busy, as while it lays the frame out after a panel was shown or
        // hidden) the pointer may be far on, and the frame would keep that distance from the pointer
        // all through the drag, up over the top of the screen.
        const wxPoint pressed = ClientToScreen(event.GetPosition());
        m_bPressed = true;
        m_bDragging = false;
        m_pressAt = pressed;
        m_grab = pressed - GetPosition();
        if (!HasCapture()) CaptureMouse();
        Raise();
        KeepFocusInside();
        return;
    }
    if (type == wxEVT_LEFT_DCLICK && (onCaption || m_bPressed)) {
        EndCaptionPress();
        CallAfter([this] { DockBack(); });
        return;
    }
    if (!m_bPressed) {
        event.Skip();
        return;
    }
    if (type == wxEVT_MOTION) {
        if (FollowPointer(pointer)) DragTo(pointer);
    } else if (type == wxEVT_LEFT_UP) {
        // A drag read at once (the editor busy meanwhile) comes as a press and a release without moves
        // between: the frame goes where the button was let go all the same. Until the frame has moved,
        // the release's own place tells where that was; the pointer may have gone on since.
        const wxPoint released = m_bDragging ? pointer : ClientToScreen(event.GetPosition());
        const bool dragged = FollowPointer(released);
        EndCaptionPress();
        if (dragged) DropAt(released);
    }
}

void CPanelFloatingFrame::KeepFocusInside() {
    if (!IsShown() || !m_pPane) return;
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && (focus == this || IsDescendant(focus))) return;
    m_pPane->SetFocus();
    if (wxWindow* now = wxWindow::FindFocus(); !now || !IsDescendant(now)) SetFocus();
}

bool CPanelFloatingFrame::FollowPointer(const wxPoint& screen) {
    const wxPoint moved = screen - m_pressAt;
    if (!m_bDragging && (std::abs(moved.x) > wxSystemSettings::GetMetric(wxSYS_DRAG_X, this) ||
                         std::abs(moved.y) > wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this)))
        m_bDragging = true;
    if (m_bDragging) Move(screen - m_grab);
    return m_bDragging;
}

void CPanelFloatingFrame::EndCaptionPress() {
    m_bPressed = false;
    m_bDragging = false;
    if (HasCapture()) ReleaseMouse();
}

void CPanelFloatingFrame::DragTo(const wxPoint& screen) {
    const CPanelDockManager::Landing landing = m_pManager->FindLanding(m_pPane, screen, screen - GetPosition());
    if (landing.kind == CPanelDockManager::Landing::kNone) m_pManager->HideHint();
    else m_pManager->ShowHint(landing.hint);
}

void CPanelFloatingFrame::DropAt(const wxPoint& screen) {
    m_pManager->HideHint();
    // This frame goes when its pane lands: not while it handles its own events.
    wxWindow* owner = m_pManager->GetManagedWindow();
    if (!owner) return;
    owner->CallAfter([manager = m_pManager, pane = m_pPane, screen, offset = screen - GetPosition()] {
        if (manager->Land(pane, screen, offset)) manager->AfterCaptionDock();
    });
}

void CPanelFloatingFrame::DockBack() {
    EndCaptionPress();
    m_pManager->HideHint();
    if (wxWindow* owner = m_pManager->GetManagedWindow())
        owner->CallAfter([manager = m_pManager, pane = m_pPane] {
            if (manager->DockBack(pane)) manager->AfterCaptionDock();
        });
}

void CPanelFloatingFrame::OnMove(wxMoveEvent& event) {
    if (!m_bOwnCaption) {
        event.Skip();
        return;
    }
    // The owner keeps where the frame floats (its saved layout), however it moved.
    const wxRect rect = GetRect();
    wxAuiPaneInfo& pane = m_pManager->GetPane(m_pPane);
    if (pane.IsOk()) pane.floating_pos = rect.GetPosition();
    const wxRect last = m_lastRect;
    m_lastRect = rect;
    // Moved by someone else (the window manager, or wxAUI while a docked pane's caption is dragged)
    // with the button held: the same hint as for a move by the caption. A change of size is a resize.
    if (m_bPressed || last.IsEmpty() || last.GetSize() != rect.GetSize() || !wxGetMouseState().LeftIsDown()) return;
    m_bMovedByOthers = true;
    DragTo(wxGetMousePosition());
    // The window manager tells no release: a short poll finds it, without keeping a core busy.
    if (!m_releaseTimer.IsRunning()) m_releaseTimer.Start(kReleasePollMs);
}

void CPanelFloatingFrame::OnReleaseTick(wxTimerEvent&) {
    if (!m_bMovedByOthers) {
        m_releaseTimer.Stop();
        return;
    }
    if (wxGetMouseState().LeftIsDown()) return;
    m_releaseTimer.Stop();
    m_bMovedByOthers = false;
    DropAt(wxGetMousePosition());
}

// --- CPanelDockManager ------------------------------------------------------------------------------------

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

void CPanelDockManager::ShowHint(const wxRect& rect) {
    m_shownHint = rect;
    wxAuiManager::ShowHint(rect);
}

void CPanelDockManager::HideHint() {
    m_shownHint = wxRect();
    wxAuiManager::HideHint();
}

wxRect CPanelDockManager::PaneScreenRect(wxWindow* window) {
    wxAuiPaneInfo& pane = GetPane(window);
    if (!pane.IsOk() || !pane.IsShown()) return {};
    if (pane.IsFloating()) return pane.frame ? pane.frame->GetScreenRect() : wxRect();
    wxAuiDockUIPart* part = GetPanePart(window);
    if (!part || !GetManagedWindow()) return {};
    return wxRect(GetManagedWindow()->ClientToScreen(part->rect.GetPosition()), part->rect.GetSize());
}

bool CPanelDockManager::IsAtEdge(const wxPoint& client) const {
    // As wxAUI finds a pane let go along the managed window's edges, where it docks in a layer of its own.
    wxWindow* window = GetManagedWindow();
    const wxSize size = window->GetClientSize();
    const wxSize offset = window->FromDIP(wxSize(5, 5)), reach = window->FromDIP(wxSize(40, 40));
    const bool across = client.y > 0 && client.y < size.y, along = client.x > 0 && client.x < size.x;
    return (across && client.x < offset.x && client.x > offset.x - reach.x) ||
           (along && client.y < offset.y && client.y > offset.y - reach.y) ||
           (across && client.x >= size.x - offset.x && client.x < size.x - offset.x + reach.x) ||
           (along && client.y >= size.y - offset.y && client.y < size.y - offset.y + reach.y);
}

CPanelDockManager::Landing CPanelDockManager::FindLanding(wxWindow* window, const wxPoint& screen, const wxPoint& offset) {
    Landing landing;
    wxAuiPaneInfo& pane = GetPane(window);
    if (!GetManagedWindow() || !pane.IsOk() || !pane.IsFloating() || !CanDockPanel(pane)) return landing;
    const wxPoint client = GetManagedWindow()->ScreenToClient(screen);
    if (m_pGroup && m_pGroup->CanTakeBack(pane.name) && !IsAtEdge(client)) {
        const wxRect group = PaneScreenRect(m_pGroup);
        if (group.Contains(screen)) {
            landing.kind = Landing::kGroup;
            landing.hint = group;
            landing.tab = m_pGroup->TabAt(screen);
            return landing;
        }
    }
    landing.hint = CalculateHintRect(window, client, offset);
    if (!landing.hint.IsEmpty()) landing.kind = Landing::kDocked;
    return landing;
}

bool CPanelDockManager::Land(wxWindow* window, const wxPoint& screen, const wxPoint& offset) {
    HideHint();
    const Landing landing = FindLanding(window, screen, offset);
    wxAuiPaneInfo& pane = GetPane(window);
    if (landing.kind == Landing::kGroup) return m_pGroup->PutBack(pane.name, landing.tab);
    if (landing.kind != Landing::kDocked) return false;
    DoDrop(m_docks, m_panes, pane, GetManagedWindow()->ScreenToClient(screen), offset);
    if (!pane.IsFloating() && m_hasMaximized) RestoreMaximizedPane();
    Update();
    return !pane.IsFloating();
}

bool CPanelDockManager::DockBack(wxWindow* window) {
    wxAuiPaneInfo& pane = GetPane(window);
    if (!pane.IsOk() || !pane.IsFloating()) return false;
    // A panel taken out of the group and not docked since: back among the tabs, where it was.
    if (m_pGroup && m_pGroup->CanTakeBack(pane.name) && pane.dock_direction == wxAUI_DOCK_NONE)
        return m_pGroup->PutBack(pane.name, size_t(std::max(pane.dock_pos, 0)));
    if (pane.dock_direction == wxAUI_DOCK_NONE) return false;
    pane.Dock();
    Update();
    return true;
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
    KeepLayoutFromPoints(this);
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
                           const wxBitmapBundle& icon, int sides) {
    if (!panel || name.empty() || HasPanel(name) || m_manager.FindPane(name).IsOk()) return false;
    panel->Hide();
    panel->Reparent(this);
    KeepLayoutFromPoints(panel);
    m_panels.push_back({panel, name, caption, icon, sides & wxALL});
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

int CPanelGroup::GetSides(const wxString& name) const {
    const Panel* p = Find(name);
    return p ? p->sides : 0;
}

int CPanelGroup::GetGroupSides() const {
    int sides = 0;
    for (const std::string& name : m_layout.Tabs()) sides |= GetSides(name);
    return sides ? sides : wxALL;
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
    const int tab = m_layout.TabIndex(key);
    m_layout.TakeOut(key);
    RemovePage(size_t(GetPageIndex(p->window)));
    p->window->Reparent(GetParent());
    m_manager.AddPane(p->window, OutPane(*p, screen,
                                         wxSize(size.x > 50 ? std::min(size.x, 400) : kFloatingSize.x,
                                                size.y > 50 ? std::min(size.y, 400) : kFloatingSize.y),
                                         tab));
    Sync();
    return true;
}

wxAuiPaneInfo CPanelGroup::OutPane(const Panel& panel, const wxPoint& at, const wxSize& size, int tab) const {
    // A floating pane without a side (wxAUI_DOCK_NONE) has not been docked since it left the group; its
    // position is its former place among the tabs (a double click on its caption puts it back there).
    wxAuiPaneInfo pane = wxAuiPaneInfo()
                             .Name(panel.name)
                             .Caption(panel.caption)
                             .Icon(panel.icon)
                             .BestSize(kFloatingSize)
                             .MinSize(120, 100)
                             .Float()
                             .Direction(wxAUI_DOCK_NONE)
                             .Position(std::max(tab, 0))
                             .FloatingPosition(at)
                             .FloatingSize(size)
                             .Show();
    SetSides(pane, panel.sides);
    return pane;
}

bool CPanelGroup::PutBack(const wxString& name, size_t tab) {
    if (!HasPanel(name) || !m_layout.PutBack(name.ToStdString(), tab)) return false;
    Sync();
    return true;
}

bool CPanelGroup::CanTakeBack(const wxString& name) const {
    return HasPanel(name) && m_layout.IsOut(name.ToStdString());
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
            m_manager.AddPane(p.window, OutPane(p, frame->GetScreenPosition() + wxPoint(80, 120), kFloatingSize,
                                                int(m_layout.Tabs().size())));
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
    SetSides(pane, GetGroupSides());
    ShowActiveCaption();
    m_bSyncing = false;
}

void CPanelGroup::ShowActiveCaption() {
    wxAuiPaneInfo& pane = m_manager.FindPane(this);
    pane.Caption(GetCaption(m_layout.Active())).Icon(GetIcon(m_layout.Active()));
    m_manager.Update();
    if (auto* floating = dynamic_cast<CPanelFloatingFrame*>(pane.frame)) floating->UpdateCaption();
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
    ShowActiveCaption();
}

void CPanelGroup::OnEndDrag(wxAuiNotebookEvent& event) {
    event.Skip();  // the notebook moves a tab let go among the tabs
    const int page = event.GetSelection() != wxNOT_FOUND ? event.GetSelection() : GetSelection();
    if (page == wxNOT_FOUND || size_t(page) >= GetPageCount()) return;
    const wxString name = PanelOf(GetPage(size_t(page)));
    const wxPoint pointer = wxGetMousePosition();
    if (name.empty() || m_manager.PaneScreenRect(this).Contains(pointer)) return;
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
