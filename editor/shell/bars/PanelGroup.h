#pragma once
// The tabbed panel group of the main frame: docking panels that share one place, one tab each, in a
// notebook that is itself a pane of the frame's wxAuiManager. A tab dragged out of the group and let go
// outside it becomes a floating pane of its own, which docks like any other pane. Hidden members have
// no tab. PanelGroupLayout keeps who is where; its text goes to the settings store with the rest of the
// frame's layout.
//
// Floating panels are moved by their caption, drawn inside their floating frame. Dragged over the group
// (its caption, its tabs or its body), a panel that belongs to the group shows the group as where it
// lands and joins it as a tab when let go there (before the tab under the pointer, else last); dragged
// near a side of the frame, or over the other docked panes, it shows and takes the place wxAUI docks
// it at, on the sides the panel may dock on. A double click on the caption puts the panel back where
// it was docked: a panel taken out of the group into the group at its former place among the tabs,
// any other where it was docked last. The same holds for moves the window manager makes while the
// button is held.
//
// Sides: each panel docks on its own sides (AddPanel); the group, carrying its panels as tabs, docks
// on every side one of its shown panels may dock on.
//
// CPanelDockManager is the frame's wxAuiManager: it makes those floating frames, finds where a floating
// panel lands, and finds the panes of panels that are unpinned (AutoHide.h) as well.
#include <functional>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/aui/floatpane.h>
#include <wx/aui/framemanager.h>
#include <wx/timer.h>

#include "editor/shell/bars/PanelGroupLayout.h"

class CAutoHide;
class CPanelGroup;

class CPanelDockManager : public wxAuiManager {
public:
    // Floating panes that a saved layout makes before the frame is first shown would stay behind it:
    // each time the frame is shown they come in front of it.
    CPanelDockManager();
    void SetPanelGroup(CPanelGroup* group) { m_pGroup = group; }
    CPanelGroup* GetPanelGroup() const { return m_pGroup; }
    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;
    void SetAutoHide(CAutoHide* autoHide) { m_pAutoHide = autoHide; }
    CAutoHide* GetAutoHide() const { return m_pAutoHide; }
    // The pane of a window (or of a name), also while its panel is unpinned and collapsed to a tab: its
    // shown flag then says whether the tab shows. The manager's null pane when there is none.
    wxAuiPaneInfo& FindPane(wxWindow* window);
    wxAuiPaneInfo& FindPane(const wxString& name);

    // Where a floating pane lands when let go with the pointer at 'screen', 'offset' from the top-left
    // corner of its floating frame: as a tab of the group before tab 'tab' (past the last: at the end),
    // docked where 'hint' shows it (screen coordinates), or nowhere (it stays floating). Ctrl or Alt
    // held: nowhere, as wxAUI keeps it.
    struct Landing {
        enum Kind { kNone, kGroup, kDocked } kind = kNone;
        wxRect hint;
        size_t tab = size_t(-1);
    };
    Landing FindLanding(wxWindow* pane, const wxPoint& screen, const wxPoint& offset);
    // Lets the pane land there; false when it stays floating.
    bool Land(wxWindow* pane, const wxPoint& screen, const wxPoint& offset);
    // A floating pane back where it was docked (see above); false when it never was.
    bool DockBack(wxWindow* pane);
    // What runs once a floating panel docked by its caption (let go over a place, or double-clicked):
    // the frame gives the keyboard focus back to its drawing, as it does when it shows or hides a panel
    // that held it.
    void SetAfterCaptionDock(std::function<void()> after) { m_afterCaptionDock = std::move(after); }
    void AfterCaptionDock() const {
        if (m_afterCaptionDock) m_afterCaptionDock();
    }
    // The rectangle of a pane on the screen, its caption included; empty for a hidden one.
    wxRect PaneScreenRect(wxWindow* pane);

    void ShowHint(const wxRect& rect) override;
    void HideHint() override;
    // The drop hint shown now (screen coordinates), empty when none is.
    const wxRect& GetShownHint() const { return m_shownHint; }

private:
    // Whether a point of the managed window lies where wxAUI docks a pane along the window's edge.
    bool IsAtEdge(const wxPoint& client) const;

    CPanelGroup* m_pGroup = nullptr;
    std::function<void()> m_afterCaptionDock;
    wxRect m_shownHint;
    CAutoHide* m_pAutoHide = nullptr;
};

// The floating frame of a pane: for a panel, with a caption of its own (wxAUI's, inside the frame)
// that moves it and docks it back; a floating toolbar keeps the toolkit's own title. Help requests go
// on to the main frame, as they do from a docked pane.
class CPanelFloatingFrame : public wxAuiFloatingFrame {
public:
    CPanelFloatingFrame(wxWindow* parent, CPanelDockManager* manager, const wxAuiPaneInfo& pane);
    bool Show(bool show = true) override;

    // The caption inside the frame (client coordinates); empty for a toolbar.
    wxRect CaptionRect() const;
    // Follows the owner's pane after its caption or picture changed.
    void UpdateCaption();
    // The pointer moved to 'screen' with the button held while the frame is being moved: the hint
    // shows where the panel would land. 'screen' let go: it lands there or stays floating where it is.
    void DragTo(const wxPoint& screen);
    void DropAt(const wxPoint& screen);
    // The caption's double click.
    void DockBack();
    // While the frame is active, the keyboard focus is in it: on the panel when no window of the frame
    // has it.
    void KeepFocusInside();

private:
    void OnCaptionMouse(wxMouseEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnReleaseTick(wxTimerEvent& event);
    void EndCaptionPress();
    // The pointer at 'screen' with the caption held: once it is a drag's distance from the press, the
    // frame moves with it, the caption held where it was pressed. Whether it does.
    bool FollowPointer(const wxPoint& screen);

    CPanelDockManager* m_pManager;
    wxWindow* m_pPane;
    bool m_bOwnCaption;
    bool m_bPressed = false;       // the caption is held down
    bool m_bDragging = false;      // the caption held down moves the frame
    bool m_bMovedByOthers = false; // the window manager or wxAUI moves the frame, the button held
    wxPoint m_pressAt;             // where on the screen the caption was pressed
    wxPoint m_grab;                // the pointer's offset from the frame's top-left corner
    wxRect m_lastRect;
    wxTimer m_releaseTimer{this};  // while moved by others: looks for the button's release
};

class CPanelGroup : public wxAuiNotebook {
public:
    static constexpr const char* kPaneName = "PanelGroup";

    // Docked on 'direction' (wxLEFT, wxRIGHT, wxTOP, wxBOTTOM) of the window 'manager' manages.
    CPanelGroup(CPanelDockManager& manager, int direction = wxRIGHT);
    ~CPanelGroup() override;

    // 'panel' (made with the managed window as its parent) joins the group as its last member, with a
    // tab when 'shown'. Its small picture 'icon' shows on its tab and on the caption of the pane that
    // holds it. Out of the group it docks on the sides 'sides' (wxLEFT, wxRIGHT, wxTOP, wxBOTTOM
    // combined). False when the name is taken.
    bool AddPanel(wxWindow* panel, const wxString& name, const wxString& caption, bool shown,
                  const wxBitmapBundle& icon = wxBitmapBundle(), int sides = wxALL);
    // The sides a panel docks on out of the group; the group's own: those of its shown panels together.
    int GetSides(const wxString& name) const;
    int GetGroupSides() const;
    bool HasPanel(const wxString& name) const { return Find(name) != nullptr; }
    wxWindow* GetPanel(const wxString& name) const;
    wxString GetCaption(const wxString& name) const;
    wxBitmapBundle GetIcon(const wxString& name) const;
    // The member or former member that holds 'window' (the panel or a window inside it); empty for none.
    wxString PanelOf(const wxWindow* window) const;

    // A member is shown while it has a tab; a panel out of the group while its own pane is shown.
    bool IsPanelShown(const wxString& name) const;
    // Shows or hides a panel wherever it is; 'activate' makes a member's tab the active one.
    void ShowPanel(const wxString& name, bool show, bool activate = false);

    // A member leaves the group and floats at 'screen' (the top-left corner of its pane). The last
    // tab stays: the group would be gone with nothing to drop a panel on. False when it cannot leave.
    bool TakeOut(const wxString& name, const wxPoint& screen);
    // A panel out of the group joins it again as a tab before the tab at 'tab' (past the end: the last).
    bool PutBack(const wxString& name, size_t tab = size_t(-1));
    // Whether a panel may join the group again (it is out of it).
    bool CanTakeBack(const wxString& name) const;
    // The tab before which a panel let go at 'screen' joins the group (size_t(-1): after the last).
    size_t TabAt(const wxPoint& screen) const;

    const PanelGroupLayout& GetLayout() const { return m_layout; }
    // The layout's text for the settings store, and the layout a saved text gives (false when the text
    // is malformed: the layout stays as it is).
    std::string SaveState() const { return m_layout.Save(); }
    bool RestoreState(const std::string& text);

protected:
    // The notebook's own events stay with the group: the frame would hand them to the drawings'
    // notebook as its own.
    bool TryAfter(wxEvent& event) override;

private:
    struct Panel {
        wxWindow* window;
        wxString name;
        wxString caption;
        wxBitmapBundle icon;
        int sides;
    };
    const Panel* Find(const wxString& name) const;
    // Makes the tabs, the panels out of the group and the group's own pane follow m_layout.
    void Sync();
    // The group's pane shows the active tab's caption and picture, also when it floats.
    void ShowActiveCaption();
    // A floating pane of a panel taken out of the group: no side yet, and its former place among the tabs.
    wxAuiPaneInfo OutPane(const Panel& panel, const wxPoint& at, const wxSize& size, int tab) const;
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnEndDrag(wxAuiNotebookEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);

    CPanelDockManager& m_manager;
    std::vector<Panel> m_panels;
    PanelGroupLayout m_layout;
    bool m_bSyncing = false;
};
