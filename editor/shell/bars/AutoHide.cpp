/*
 * Turns docked panels into tabs on strips along the frame's edges and slides them out over the
 * drawings on demand. Unpinning copies a panel's pane record out of the docking manager into
 * m_held and moves its window into a flyout; pinning puts the same record back, so the dock place
 * survives. SyncStrips derives the tabs, the highlight and the strips' sizes from m_held, after a
 * pin or unpin and again at idle time. One panel at most is out, named by m_slidOut, while a timer
 * watches pointer and focus to end it. Work that would take apart a window still handling its own
 * event waits in CallAfter.
 */
#include "editor/shell/bars/AutoHide.h"

#include <algorithm>
#include <utility>

#include <wx/aui/dockart.h>
#include <wx/dcbuffer.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "editor/shell/bars/AutoHideLayout.h"
#include "editor/shell/bars/PanelGroup.h"

// A side goes unconverted into Direction(), comes back as dock_direction, and less one is the
// index into m_strips. Were the two numberings to part, panels would land on the wrong strip.
static_assert(int(AutoHideLayout::kTop) == int(wxAUI_DOCK_TOP) && int(AutoHideLayout::kRight) == int(wxAUI_DOCK_RIGHT) &&
                  int(AutoHideLayout::kBottom) == int(wxAUI_DOCK_BOTTOM) && int(AutoHideLayout::kLeft) == int(wxAUI_DOCK_LEFT),
              "the sides are numbered as the docking manager's directions");

namespace {

// The strips lie outside the docked panels (layers 0 and up) and inside the toolbars (layer 10).
constexpr int kStripLayer = 9;
constexpr int kIcon = 16;       // a tab's small picture
constexpr int kTabPadding = 6;  // before the picture and after the text
constexpr int kTabGap = 3;      // between the picture and the text, and between tabs
std::function<wxPoint()> s_pointer;  // tests: where the pointer is

// Guards the m_strips[side - 1] lookup, and relies on the four sides being consecutive from kTop
// to kLeft.
bool IsSide(int side) { return side >= AutoHideLayout::kTop && side <= AutoHideLayout::kLeft; }

// Climbs the parents, starting with the window itself. Null lies inside nothing, so a missing
// focus or mouse capture can be passed as it is.
bool Contains(const wxWindow* outer, const wxWindow* window) {
    for (; window; window = window->GetParent())
        if (window == outer) return true;
    return false;
}

}  // namespace

// Icons count as equal only when both bundles share one underlying object. The same picture loaded
// twice makes the tabs differ, which costs a repaint.
bool CAutoHide::Tab::operator==(const Tab& other) const {
    return pane == other.pane && page == other.page && caption == other.caption && icon.IsSameAs(other.icon);
}

// A strip along one side of the frame: the tabs of the panels unpinned on that side, side by side
// from its start (top or left), their text running downwards on the left and right sides. Pointing at
// a tab or clicking it slides its panel out. The strip never takes the keyboard focus.
class CAutoHideStrip : public wxWindow {
public:
    CAutoHideStrip(wxWindow* frame, CAutoHide& owner, wxAuiManager& manager, int side)
        : wxWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
          m_owner(owner), m_manager(manager), m_side(side) {
        // wxAutoBufferedPaintDC requires this style; the background is then left to OnPaint, which
        // clears it.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CAutoHideStrip::OnPaint, this);
        Bind(wxEVT_MOTION, &CAutoHideStrip::OnPointer, this);
        Bind(wxEVT_ENTER_WINDOW, &CAutoHideStrip::OnPointer, this);
        Bind(wxEVT_LEFT_DOWN, &CAutoHideStrip::OnPointer, this);
    }

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    bool IsVertical() const { return m_side == AutoHideLayout::kLeft || m_side == AutoHideLayout::kRight; }
    // Across the strip: room for a picture or a line of text.
    int Thickness() const { return std::max(FromDIP(kIcon) + 8, GetCharHeight() + 10); }
    // Along the strip: its tabs.
    int Length() const { return m_tabRects.empty() ? 0 : IsVertical() ? m_tabRects.back().GetBottom() + 1 : m_tabRects.back().GetRight() + 1; }

    // False when the tabs are those shown already.
    bool SetTabs(const std::vector<CAutoHide::Tab>& tabs) {
        // SyncStrips calls this at idle time, so an unchanged list has to stop here: a Refresh
        // each time would bring on another idle round, and so on without end.
        if (tabs == m_tabs) return false;
        m_tabs = tabs;
        m_tabRects.clear();
        const int across = Thickness();
        int along = 0;
        for (const CAutoHide::Tab& tab : m_tabs) {
            // Measured along the strip, also where the text runs downwards. A caption 50 pixels
            // wide with a 16 pixel picture gives 6 + 16 + 3 + 50 + 6 = 81, and the next tab starts
            // at 84.
            const int length = kTabPadding + FromDIP(kIcon) + kTabGap + GetTextExtent(tab.caption).x + kTabPadding;
            m_tabRects.push_back(IsVertical() ? wxRect(0, along, across, length) : wxRect(along, 0, length, across));
            along += length + kTabGap;
        }
        Refresh();
        return true;
    }
    const std::vector<CAutoHide::Tab>& GetTabs() const { return m_tabs; }
    wxRect GetTabRect(size_t i) const { return i < m_tabRects.size() ? m_tabRects[i] : wxRect(); }
    int HitTest(const wxPoint& point) const {
        // The gaps between tabs belong to none: with a first tab of 81 pixels, points 81 to 83
        // along the strip give -1.
        for (size_t i = 0; i < m_tabRects.size(); ++i)
            if (m_tabRects[i].Contains(point)) return int(i);
        return -1;
    }
    // The tab of the slid-out panel stands out.
    void SetHighlight(int tab) {
        if (tab == m_highlight) return;
        m_highlight = tab;
        Refresh();
    }

private:
    void OnPointer(wxMouseEvent& event) {
        event.Skip();
        const int tab = HitTest(event.GetPosition());
        if (tab < 0) return;
        const CAutoHide::Tab& t = m_tabs[size_t(tab)];
        // Motion events come in a stream, so the tab already lit is left alone, while a click goes
        // through regardless. With nothing out m_highlight is -1, and pointing at a tab is enough.
        if (tab != m_highlight || event.GetEventType() == wxEVT_LEFT_DOWN) m_owner.SlideOut(t.pane, t.page);
    }

    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        wxAuiDockArt* art = m_manager.GetArtProvider();
        dc.SetBackground(wxBrush(art->GetColour(wxAUI_DOCKART_BACKGROUND_COLOUR)));
        dc.Clear();
        dc.SetFont(GetFont());
        const wxColour border = art->GetColour(wxAUI_DOCKART_BORDER_COLOUR);
        for (size_t i = 0; i < m_tabs.size(); ++i) {
            const CAutoHide::Tab& tab = m_tabs[i];
            const bool lit = int(i) == m_highlight;
            wxRect r = m_tabRects[i];
            // Narrowed across the strip only, so that the tabs keep the lengths SetTabs gave them
            // and the drawing matches HitTest.
            r.Deflate(IsVertical() ? 2 : 0, IsVertical() ? 0 : 2);
            dc.SetPen(wxPen(border));
            dc.SetBrush(wxBrush(art->GetColour(lit ? wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR : wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR)));
            dc.DrawRectangle(r);
            dc.SetTextForeground(art->GetColour(lit ? wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR : wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR));
            const int icon = FromDIP(kIcon);
            const wxSize text = dc.GetTextExtent(tab.caption);
            // A tab without a picture still keeps the room for one, since SetTabs counted it in
            // the length.
            const wxBitmap bitmap = tab.icon.IsOk() ? tab.icon.GetBitmapFor(this) : wxBitmap();
            // Rotated text hangs from its top left corner, which ends up at the right. In a tab 22
            // wide, text 14 high is anchored at (22 + 14) / 2 = 18 and covers 4 to 18, which is
            // centred.
            if (IsVertical()) {
                if (bitmap.IsOk()) dc.DrawBitmap(bitmap, r.x + (r.width - icon) / 2, r.y + kTabPadding, true);
                // Turned a quarter clockwise: the text reads downwards, its top towards the right.
                dc.DrawRotatedText(tab.caption, r.x + (r.width + text.y) / 2, r.y + kTabPadding + icon + kTabGap, 270);
            } else {
                if (bitmap.IsOk()) dc.DrawBitmap(bitmap, r.x + kTabPadding, r.y + (r.height - icon) / 2, true);
                dc.DrawText(tab.caption, r.x + kTabPadding + icon + kTabGap, r.y + (r.height - text.y) / 2);
            }
        }
    }

    CAutoHide& m_owner;
    wxAuiManager& m_manager;
    int m_side;
    std::vector<CAutoHide::Tab> m_tabs;
    // Parallel to m_tabs and rebuilt with it in SetTabs; OnPointer and OnPaint use one index for
    // both.
    std::vector<wxRect> m_tabRects;
    // Index into m_tabs, or -1 while none of this strip's tabs is out.
    int m_highlight = -1;
};

// The window an unpinned panel slides out in, over the drawings: the panel under a caption like the
// docked one's, whose pin docks it again. It takes no keyboard focus itself.
class CAutoHideFlyout : public wxWindow {
public:
    CAutoHideFlyout(wxWindow* frame, CAutoHide& owner, wxAuiManager& manager, const wxString& name)
        : wxWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE), m_owner(owner),
          m_manager(manager), m_name(name) {
        // Hold makes the flyout when the panel is unpinned; it stays hidden until SlideOut shows
        // it.
        Hide();
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CAutoHideFlyout::OnPaint, this);
        // No sizer is at work here: each resize, whether from SlideOut or OnTick, places the panel
        // anew and repaints the caption, whose width follows.
        Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
            PlacePanel();
            Refresh();
        });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            if (!PinRect().Contains(event.GetPosition())) return;
            m_pressed = true;
            // With the capture, the release of the button arrives here even when the pointer has
            // left the window. OnTick also takes the capture as a sign that the flyout is in use.
            CaptureMouse();
            Refresh();
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            if (HasCapture()) ReleaseMouse();
            // A click needs both the press and the release on the pin, so dragging off it before
            // letting go cancels.
            const bool clicked = m_pressed && PinRect().Contains(event.GetPosition());
            m_pressed = false;
            Refresh();
            // This window goes with the pin: not while it handles its own click.
            if (clicked) GetParent()->CallAfter([owner = &m_owner, name = m_name] { owner->Pin(name); });
        });
        Bind(wxEVT_MOTION, [this](wxMouseEvent& event) { SetHover(PinRect().Contains(event.GetPosition())); });
        Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { SetHover(false); });
        // wxWidgets asserts when a window that captures the mouse does not handle losing it. The
        // press is dropped too, or the pin would stay drawn as pressed.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
            m_pressed = false;
            Refresh();
        });
    }

    bool AcceptsFocus() const override { return false; }

    void SetPanel(wxWindow* panel) {
        // Around the panel at its size: squeezed into less, some panels' parts would get no room.
        const wxSize size = panel->GetSize();
        // The panel gets at least 120 by 100, with caption and borders added. With a border of 1
        // and a caption of 17, a panel of 300 by 200 makes a flyout of 302 by 219.
        SetSize(std::max(size.x, 120) + 2 * Border(), std::max(size.y, 100) + CaptionRect().height + 2 * Border());
        // Set only now, so a size event raised within the SetSize above finds no panel and leaves
        // it alone while it still has its old parent.
        m_pPanel = panel;
        panel->Reparent(this);
        PlacePanel();
        // Shown relative to its parent: from here on the flyout's own Hide and Show decide whether
        // the panel is seen.
        panel->Show();
    }
    // The pin on the caption, in this window's coordinates.
    wxRect PinRect() const {
        // Painting, hovering and clicking all take the pin's place from here, so they cannot drift
        // apart.
        const wxRect caption = CaptionRect();
        const int size = m_manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
        return wxRect(caption.GetRight() - size - 2, caption.y, size, caption.height);
    }
    // Paints again when the caption shown differs from the pane's.
    void SyncCaption(const wxAuiPaneInfo& pane) {
        // m_caption and m_icon only remember what was last compared; OnPaint draws from the held
        // pane. Without this test a slid-out panel would repaint at each idle round.
        if (pane.caption == m_caption && pane.icon.IsSameAs(m_icon)) return;
        m_caption = pane.caption;
        m_icon = pane.icon;
        Refresh();
    }

private:
    int Border() const { return m_manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE); }
    wxRect CaptionRect() const {
        const int border = Border();
        return wxRect(border, border, std::max(0, GetClientSize().x - 2 * border),
                      m_manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE));
    }
    void PlacePanel() {
        if (!m_pPanel) return;
        const wxRect caption = CaptionRect();
        const int border = Border();
        // GetBottom() is the caption's last row, hence the + 1 and - 1. In a flyout 219 high with
        // border 1 and caption 17 that row is 17, so the panel starts at 18 and gets 219 - 17 - 1
        // - 1 = 200.
        m_pPanel->SetSize(border, caption.GetBottom() + 1, caption.width,
                          std::max(0, GetClientSize().y - caption.GetBottom() - 1 - border));
    }
    void SetHover(bool hover) {
        if (hover == m_hover) return;
        m_hover = hover;
        Refresh();
    }
    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        // The pane can have left m_held while this window still waits for its put-off Destroy;
        // there is nothing to draw then. The paint DC is made first all the same, as a paint
        // handler must make one.
        wxAuiPaneInfo* held = m_owner.Held(m_name);
        if (!held) return;
        wxAuiDockArt* art = m_manager.GetArtProvider();
        dc.SetBackground(wxBrush(art->GetColour(wxAUI_DOCKART_BACKGROUND_COLOUR)));
        dc.Clear();
        art->DrawBorder(dc, this, wxRect(GetClientSize()), *held);
        art->DrawCaption(dc, this, held->caption, CaptionRect(), *held);
        const int state = m_pressed ? wxAUI_BUTTON_STATE_PRESSED : m_hover ? wxAUI_BUTTON_STATE_HOVER : wxAUI_BUTTON_STATE_NORMAL;
        art->DrawPaneButton(dc, this, wxAUI_BUTTON_PIN, state, PinRect(), *held);
    }

    CAutoHide& m_owner;
    wxAuiManager& m_manager;
    wxString m_name;
    wxWindow* m_pPanel = nullptr;
    wxString m_caption;
    wxBitmapBundle m_icon;
    bool m_pressed = false;
    bool m_hover = false;
};

// The manager must have its managed window by now, since the strips are made as its children. The
// destructor uses both the manager and the frame, so both have to outlive this object.
CAutoHide::CAutoHide(CPanelDockManager& manager) : m_manager(manager), m_pFrame(manager.GetManagedWindow()) {
    for (int side : {AutoHideLayout::kTop, AutoHideLayout::kRight, AutoHideLayout::kBottom, AutoHideLayout::kLeft}) {
        auto* strip = new CAutoHideStrip(m_pFrame, *this, m_manager, side);
        const int across = strip->Thickness();
        // The manager's saved layouts know a pane by its name, such as AutoHide_left. Best and
        // minimum size are equal and nothing can be dragged or closed, so only SyncStrips sizes,
        // shows and hides a strip.
        m_manager.AddPane(strip, wxAuiPaneInfo()
                                     .Name(wxString("AutoHide_") + AutoHideLayout::SideName(side))
                                     .Direction(side)
                                     .Layer(kStripLayer)
                                     .CaptionVisible(false)
                                     .PaneBorder(false)
                                     .Gripper(false)
                                     .CloseButton(false)
                                     .Floatable(false)
                                     .Movable(false)
                                     .Resizable(false)
                                     .DockFixed()
                                     .BestSize(across, across)
                                     .MinSize(across, across)
                                     .Hide());
        m_strips[side - 1] = strip;
    }
    m_manager.SetAutoHide(this);
    AddPins();
    m_manager.Bind(wxEVT_AUI_PANE_BUTTON, &CAutoHide::OnPaneButton, this);
    m_pFrame->Bind(wxEVT_IDLE, &CAutoHide::OnIdle, this);
    // s_pointer is looked up at each tick, so a test can set or clear it while the timer runs.
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        OnTick(s_pointer ? s_pointer() : wxGetMousePosition(), wxWindow::FindFocus());
    });
}

CAutoHide::~CAutoHide() {
    m_timer.Stop();
    m_manager.SetAutoHide(nullptr);
    m_manager.Unbind(wxEVT_AUI_PANE_BUTTON, &CAutoHide::OnPaneButton, this);
    m_pFrame->Unbind(wxEVT_IDLE, &CAutoHide::OnIdle, this);
    // The handler is unbound first, as the panels outlive this object. The window moves back to
    // the frame before its flyout is destroyed, because a window takes its children with it.
    for (HeldPane& held : m_held) {
        wxWindow* window = held.pane.window;
        window->Unbind(wxEVT_DESTROY, &CAutoHide::OnPanelDestroy, this);
        window->Hide();
        window->Reparent(m_pFrame);
        held.flyout->Destroy();
    }
    m_held.clear();
    for (CAutoHideStrip* strip : m_strips) {
        // Detached before it is destroyed, or the manager would keep a pane with a dead window.
        m_manager.DetachPane(strip);
        strip->Destroy();
    }
}

const CAutoHide::HeldPane* CAutoHide::Find(const wxString& name) const {
    for (const HeldPane& held : m_held)
        if (held.pane.name == name) return &held;
    return nullptr;
}

CAutoHide::HeldPane* CAutoHide::Find(const wxString& name) {
    return const_cast<HeldPane*>(static_cast<const CAutoHide*>(this)->Find(name));
}

// The pointer leads into m_held and holds only until the next panel is pinned, unpinned or
// destroyed, which moves the records.
wxAuiPaneInfo* CAutoHide::Held(const wxString& name) {
    HeldPane* held = Find(name);
    return held ? &held->pane : nullptr;
}

wxAuiPaneInfo* CAutoHide::Held(const wxWindow* window) {
    for (HeldPane& held : m_held)
        if (held.pane.window == window) return &held.pane;
    return nullptr;
}

bool CAutoHide::IsPanelPane(const wxAuiPaneInfo& pane) const {
    // An unknown name makes the manager return a pane without a window, which fails IsOk().
    // Floating panels pass: Unpin turns them away itself, while RestoreState docks them first.
    if (!pane.IsOk() || pane.IsToolbar() || pane.dock_direction == wxAUI_DOCK_CENTER) return false;
    return std::find(std::begin(m_strips), std::end(m_strips), pane.window) == std::end(m_strips);
}

bool CAutoHide::AddPins() {
    bool added = false;
    wxAuiPaneInfoArray& panes = m_manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (IsPanelPane(panes[i]) && !panes[i].HasPinButton()) {
            // The flag shows on screen only after the manager's next Update(), which SyncStrips
            // and OnIdle run when told that a pin was added.
            panes[i].PinButton(true);
            added = true;
        }
    return added;
}

// 'pane' may be the manager's own record, which dies in DetachPane, so only the copy is used after
// that. A size of 20 or less in either direction is ignored and the pane's best size stays: 300 by
// 15 changes nothing, and neither does 0 by 0.
void CAutoHide::Hold(const wxAuiPaneInfo& pane, const wxSize& size) {
    HeldPane held{pane, nullptr};  // a copy: the manager's goes with the detach
    wxWindow* window = held.pane.window;
    // Docked again, it takes the size it has now.
    if (size.x > 20 && size.y > 20) held.pane.BestSize(size);
    held.pane.PinButton(true);
    // A floating panel's frame belongs to the manager; the copy must not bring a pointer to it
    // back when Pin adds the pane again.
    held.pane.frame = nullptr;
    // Done before SetPanel reparents the window, so the manager does not lay out a child of
    // another window.
    m_manager.DetachPane(window);
    held.flyout = new CAutoHideFlyout(m_pFrame, *this, m_manager, held.pane.name);
    held.flyout->SetPanel(window);
    // A panel that goes while unpinned (a template's panels go with their drawing) leaves its tab.
    window->Bind(wxEVT_DESTROY, &CAutoHide::OnPanelDestroy, this);
    m_held.push_back(held);
}

bool CAutoHide::Unpin(const wxString& name) {
    wxAuiPaneInfo& pane = m_manager.GetPane(name);
    if (!IsPanelPane(pane) || pane.IsFloating() || Find(name)) return false;
    SlideIn();
    Hold(pane, pane.window->GetSize());
    SyncStrips();
    // SyncStrips updates the manager only when a strip or a pin changed, and not at all in
    // full-screen mode. The detached pane's room has to be given away in those cases too.
    m_manager.Update();
    return true;
}

bool CAutoHide::Pin(const wxString& name) {
    HeldPane* held = Find(name);
    if (!held) return false;
    // 'name' may be a reference to m_slidOut itself, which SlideIn clears, so it is not read after
    // this.
    if (m_slidOut == name) SlideIn();
    // Copied because 'held' points into m_held and is void after the erase.
    const wxAuiPaneInfo pane = held->pane;
    CAutoHideFlyout* flyout = held->flyout;
    m_held.erase(m_held.begin() + (held - m_held.data()));
    wxWindow* window = pane.window;
    window->Unbind(wxEVT_DESTROY, &CAutoHide::OnPanelDestroy, this);
    // Hidden before it becomes the frame's child, so it does not flash at a stale place before the
    // layout. It must leave the flyout before that is destroyed, or it would go with it.
    window->Hide();
    window->Reparent(m_pFrame);
    m_manager.AddPane(window, pane);
    flyout->Destroy();
    SyncStrips();
    m_manager.Update();
    return true;
}

void CAutoHide::OnPanelDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    for (auto it = m_held.begin(); it != m_held.end(); ++it) {
        // Destroy events travel up from child windows, so one from a part inside the panel arrives
        // here as well and is passed over.
        if (it->pane.window != event.GetEventObject()) continue;
        if (m_slidOut == it->pane.name) {
            m_slidOut.clear();
            m_timer.Stop();
        }
        // The flyout holds the window being destroyed: it goes afterwards.
        CAutoHideFlyout* flyout = it->flyout;
        flyout->Hide();
        m_pFrame->CallAfter([flyout] { flyout->Destroy(); });
        m_held.erase(it);
        return;
    }
}

// Tabs follow the order in which the panels were unpinned. The group's tabs share one pane name
// and differ by page; an empty page marks a tab that stands for its whole pane.
std::vector<CAutoHide::Tab> CAutoHide::Tabs(int side) const {
    std::vector<Tab> tabs;
    const CPanelGroup* group = m_manager.GetPanelGroup();
    for (const HeldPane& held : m_held) {
        if (held.pane.dock_direction != side || !held.pane.IsShown()) continue;
        if (group && held.pane.window == group) {
            for (const std::string& page : group->GetLayout().Tabs())
                tabs.push_back({held.pane.name, page, group->GetCaption(page), group->GetIcon(page)});
        } else {
            tabs.push_back({held.pane.name, wxString(), held.pane.caption, held.pane.icon});
        }
    }
    return tabs;
}

wxWindow* CAutoHide::GetStrip(int side) const { return IsSide(side) ? m_strips[side - 1] : nullptr; }

wxRect CAutoHide::TabRect(const wxString& pane, const wxString& page) const {
    for (CAutoHideStrip* strip : m_strips) {
        // Reads the tabs the strip shows rather than Tabs(), since the rectangles belong to those.
        // Without a page, the first tab of the pane answers.
        const std::vector<Tab>& tabs = strip->GetTabs();
        for (size_t i = 0; i < tabs.size(); ++i)
            if (tabs[i].pane == pane && (page.empty() || tabs[i].page == page) && strip->IsShownOnScreen()) {
                const wxRect r = strip->GetTabRect(i);
                return wxRect(strip->ClientToScreen(r.GetPosition()), r.GetSize());
            }
    }
    return wxRect();
}

wxWindow* CAutoHide::GetFlyout(const wxString& pane) const {
    const HeldPane* held = Find(pane);
    return held ? held->flyout : nullptr;
}

void CAutoHide::SyncStrips() {
    // Full-screen mode hides the strips with the panels; they come back with them.
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(m_pFrame); top && top->IsFullScreen()) return;
    // Collects the reasons for a new layout over all sides, so that the manager runs Update() once
    // at the most here, and not at all on an idle round without changes.
    bool relayout = AddPins();
    const CPanelGroup* group = m_manager.GetPanelGroup();
    for (int side = AutoHideLayout::kTop; side <= AutoHideLayout::kLeft; ++side) {
        CAutoHideStrip* strip = m_strips[side - 1];
        const std::vector<Tab> tabs = Tabs(side);
        strip->SetTabs(tabs);
        wxAuiPaneInfo& pane = m_manager.GetPane(strip);
        // Two tabs of 81 with the gap of 3 end at 164, so Length() is 165. An empty strip has
        // length 0 and takes its thickness instead.
        const int across = strip->Thickness(), along = std::max(strip->Length(), across);
        const wxSize size = strip->IsVertical() ? wxSize(across, along) : wxSize(along, across);
        if (pane.IsShown() != !tabs.empty() || pane.best_size != size) {
            pane.Show(!tabs.empty()).BestSize(size).MinSize(size);
            relayout = true;
        }
        // A plain panel's tab is lit by its name alone; of the group's tabs, only the one whose
        // page is active.
        int lit = -1;
        for (size_t i = 0; i < tabs.size() && lit < 0 && !m_slidOut.empty(); ++i)
            if (tabs[i].pane == m_slidOut &&
                (tabs[i].page.empty() || (group && tabs[i].page == wxString(group->GetLayout().Active()))))
                lit = int(i);
        strip->SetHighlight(lit);
    }
    if (relayout) m_manager.Update();
    if (m_slidOut.empty()) return;
    // Comes after the layout, because TabRect is empty while the strip is not on screen. A
    // slid-out panel that has lost its tab goes back in.
    HeldPane* held = Find(m_slidOut);
    if (!held || TabRect(m_slidOut).IsEmpty()) SlideIn();
    else held->flyout->SyncCaption(held->pane);
}

// A strip can still show when m_held is already empty, as after the last unpinned panel was
// destroyed. Testing the strips too lets SyncStrips run once more and hide it.
void CAutoHide::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // Nothing unpinned: only a panel docked since may want its pin.
    if (m_held.empty() && std::none_of(std::begin(m_strips), std::end(m_strips), [](wxWindow* s) { return s->IsShown(); })) {
        if (AddPins()) m_manager.Update();
        return;
    }
    SyncStrips();
}

wxRect CAutoHide::FlyoutRect(const HeldPane& held) const {
    const int side = held.pane.dock_direction;
    const wxRect strip = m_strips[side - 1]->GetRect();
    // Along its side, the panel reaches over the drawings' area (the frame's centre pane).
    wxRect centre = strip;
    const wxAuiPaneInfoArray& panes = m_manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].dock_direction == wxAUI_DOCK_CENTER && panes[i].window) centre = panes[i].window->GetRect();
    const wxSize client = m_pFrame->GetClientSize();
    wxAuiDockArt* art = m_manager.GetArtProvider();
    const int border = art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    const int width = held.pane.best_size.x + 2 * border;
    const int height = held.pane.best_size.y + art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE) + 2 * border;
    // At least 120, but no more than the room: 300 wanted gives 300 in a room of 500 and 200 in
    // one of 200; 80 wanted gives 120, or 90 in a room of 90.
    const auto fit = [](int wanted, int room) { return std::max(std::min(wanted, room), std::min(120, room)); };
    // Strip and centre pane can differ in extent, so the flyout spans both along its side. Without
    // a centre pane the strip alone counts.
    const int top = std::min(strip.y, centre.y), left = std::min(strip.x, centre.x);
    const int down = std::max(strip.GetBottom(), centre.GetBottom()) - top + 1;
    const int across = std::max(strip.GetRight(), centre.GetRight()) - left + 1;
    switch (side) {
    case AutoHideLayout::kLeft: {
        // Some 40 pixels of the frame stay uncovered. With a client width of 1000 and a strip
        // ending at 25 the room is 935, so a width of 302 fits and covers 26 to 327.
        const int w = fit(width, client.x - strip.GetRight() - 40);
        return wxRect(strip.GetRight() + 1, top, w, down);
    }
    case AutoHideLayout::kRight: {
        const int w = fit(width, strip.x - 40);
        return wxRect(strip.x - w, top, w, down);
    }
    case AutoHideLayout::kTop: {
        const int h = fit(height, client.y - strip.GetBottom() - 40);
        return wxRect(left, strip.GetBottom() + 1, across, h);
    }
    default: {
        const int h = fit(height, strip.y - 40);
        return wxRect(left, strip.y - h, across, h);
    }
    }
}

bool CAutoHide::SlideOut(const wxString& name, const wxString& page) {
    HeldPane* held = Find(name);
    if (!held || !held->pane.IsShown() || !m_strips[held->pane.dock_direction - 1]->IsShown()) return false;
    CPanelGroup* group = m_manager.GetPanelGroup();
    if (group && held->pane.window == group && !page.empty()) group->ShowPanel(page, true, true);
    held = Find(name);  // the group's panel shown: the manager laid the frame out again
    // Another tab of the group that is already out only changes the page in front; the flyout
    // stays where it is.
    if (m_slidOut != name) {
        SlideIn();
        m_slidOut = name;
        // Placed while still hidden, so it does not appear at its old place first.
        held->flyout->SetSize(FlyoutRect(*held));
        held->flyout->SyncCaption(held->pane);
        // Over the drawings and the panels docked on the way; the focus stays where it is.
        held->flyout->Show();
        held->flyout->Raise();
        m_timer.Start(kTickMs);
    }
    m_awayTicks = 0;
    // Lights the tab, now that m_slidOut names the panel.
    SyncStrips();
    return true;
}

// Does nothing when no panel is out, so callers need not ask. The record may be gone already,
// hence the test on Find.
void CAutoHide::SlideIn() {
    if (m_slidOut.empty()) return;
    if (HeldPane* held = Find(m_slidOut)) held->flyout->Hide();
    m_slidOut.clear();
    m_timer.Stop();
    for (CAutoHideStrip* strip : m_strips) strip->SetHighlight(-1);
}

void CAutoHide::OnTick(const wxPoint& pointer, wxWindow* focus) {
    HeldPane* held = Find(m_slidOut);
    if (!held || !held->pane.IsShown() || !m_strips[held->pane.dock_direction - 1]->IsShown()) {
        SlideIn();
        // SlideIn returns early when m_slidOut is empty and leaves the timer running, so it is
        // stopped here as well.
        m_timer.Stop();
        return;
    }
    // The frame changed its size: the panel follows its strip.
    const wxRect rect = FlyoutRect(*held);
    if (held->flyout->GetRect() != rect) held->flyout->SetSize(rect);
    // Any one of these keeps the panel out: the pointer on the flyout or its strip, or the focus
    // or the mouse capture inside the flyout.
    bool kept = held->flyout->GetScreenRect().Contains(pointer) ||
                m_strips[held->pane.dock_direction - 1]->GetScreenRect().Contains(pointer) ||
                Contains(held->flyout, focus) || Contains(held->flyout, wxWindow::GetCapture());
    // A dialog opened from the panel keeps it out while it is open.
    if (auto* dialog = focus ? dynamic_cast<wxDialog*>(wxGetTopLevelParent(focus)) : nullptr; dialog && dialog->IsModal())
        kept = true;
    // The ticks must come in a row: with kLeaveTicks at 4 the panel stays for three and goes at
    // the fourth, about 400 ms after the pointer left. One kept tick starts the count again.
    if (kept) m_awayTicks = 0;
    else if (++m_awayTicks >= kLeaveTicks) SlideIn();
}

void CAutoHide::OnPaneButton(wxAuiManagerEvent& event) {
    // Other buttons, and the pin of a floating panel, are skipped on to the manager. A docked
    // panel's pin is not, so the manager's own answer to that button does not run as well.
    if (event.GetButton() != wxAUI_BUTTON_PIN || !event.GetPane() || !IsPanelPane(*event.GetPane()) ||
        event.GetPane()->IsFloating()) {
        event.Skip();
        return;
    }
    // The manager goes on with its click after this handler: the pane leaves it afterwards.
    const wxString name = event.GetPane()->name;
    m_pFrame->CallAfter([this, name] { Unpin(name); });
}

void CAutoHide::SetPointerForTest(std::function<wxPoint()> pointer) { s_pointer = std::move(pointer); }

std::string CAutoHide::SaveState() const {
    AutoHideLayout layout;
    for (const HeldPane& held : m_held) {
        const wxAuiPaneInfo& p = held.pane;
        // An unset best size is -1 in wxWidgets, and Add refuses negative values, which would lose
        // the panel. Saved as 0, it is ignored again by Hold when restored.
        layout.Add({p.name.ToStdString(wxConvUTF8), p.dock_direction, std::max(0, p.dock_layer), std::max(0, p.dock_row),
                    std::max(0, p.dock_pos), std::max(0, p.best_size.x), std::max(0, p.best_size.y), p.IsShown()});
    }
    return layout.Save();
}

void CAutoHide::RestoreState(const std::string& text) {
    const std::optional<AutoHideLayout> layout = AutoHideLayout::Parse(text);
    if (!layout) return;
    bool changed = false;
    for (const AutoHideLayout::Entry& entry : layout->Entries()) {
        const wxString name = wxString::FromUTF8(entry.name);
        if (std::find(m_restored.begin(), m_restored.end(), entry.name) != m_restored.end()) continue;
        wxAuiPaneInfo& pane = m_manager.GetPane(name);
        if (!IsPanelPane(pane) || Find(name)) continue;
        // Noted only once the panel is found, so a name whose panel does not exist yet can still
        // be applied by a later call.
        m_restored.push_back(entry.name);
        if (!m_slidOut.empty()) SlideIn();
        // Changes the manager's own record first, as Hold copies it. Dock() is needed for a panel
        // that floats now.
        pane.Dock().Direction(entry.side).Layer(entry.layer).Row(entry.row).Position(entry.position);
        Hold(pane, wxSize(entry.width, entry.height));
        Find(name)->pane.Show(entry.shown);
        changed = true;
    }
    if (!changed) return;
    SyncStrips();
    m_manager.Update();
}
