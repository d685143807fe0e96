#pragma once
// Auto-hide of the main frame's docking panels. Every docked panel (each pane of the frame's manager
// that is neither a toolbar nor the drawings' area) carries a pin on its caption. Unpinned, the panel
// leaves its dock and collapses to a tab on a narrow strip along its side of the frame, and the
// drawings take its room. Pointing at the tab, or clicking it, slides the panel out over the drawings
// without taking the keyboard focus; it slides back once the pointer has been off the panel and its
// strip for a moment, unless a window inside it has the keyboard focus (then once the focus has left
// too). The pin on the slid-out panel's caption docks it again where it was. The panel group,
// unpinned, shows one tab for each panel it shows; each slides the group out with that panel in front.
//
// While unpinned, a panel's pane is held here, out of the manager: CPanelDockManager::FindPane finds
// it there, its shown flag telling whether its tab shows. Which panels are unpinned and where each was
// docked is kept in the settings store beside the frame's layout (AutoHideLayout.h).
#include <functional>
#include <string>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/timer.h>

class CPanelDockManager;
class CAutoHideFlyout;
class CAutoHideStrip;

class CAutoHide {
public:
    // A tab on a strip: the pane it slides out and, for the panel group, the panel it brings in front.
    struct Tab {
        wxString pane;
        wxString page;
        wxString caption;
        wxBitmapBundle icon;
        bool operator==(const Tab& other) const;
    };

    // The timer that watches a slid-out panel ticks every kTickMs; the panel slides back after
    // kLeaveTicks ticks in a row with the pointer off it and its strip and the focus elsewhere.
    static constexpr int kTickMs = 100;
    static constexpr int kLeaveTicks = 4;

    // The strips are made at once (hidden while they have no tab) as panes of 'manager's window.
    explicit CAutoHide(CPanelDockManager& manager);
    // The panels held go back to the frame as plain windows (they go with it).
    ~CAutoHide();
    CAutoHide(const CAutoHide&) = delete;
    CAutoHide& operator=(const CAutoHide&) = delete;

    // Whether a pane is a docking panel that takes a pin (no toolbar, the drawings' area or a strip).
    bool IsPanelPane(const wxAuiPaneInfo& pane) const;
    // Gives every panel pane its pin; true when one had none (a layout saved without pins).
    bool AddPins();

    // The docked panel 'name' collapses to a tab on its side; false when it is no docked panel or is
    // unpinned already.
    bool Unpin(const wxString& name);
    // An unpinned panel docks again where it was; false when it is not unpinned.
    bool Pin(const wxString& name);
    bool IsUnpinned(const wxString& name) const { return Find(name) != nullptr; }
    // The pane held for an unpinned panel (by its name or its window), or null.
    wxAuiPaneInfo* Held(const wxString& name);
    wxAuiPaneInfo* Held(const wxWindow* window);

    // The tabs of a side (AutoHideLayout::Side), in order, and the strip that shows them.
    std::vector<Tab> Tabs(int side) const;
    wxWindow* GetStrip(int side) const;
    // The screen rectangle of a tab on its strip; empty when it does not show.
    wxRect TabRect(const wxString& pane, const wxString& page = wxString()) const;
    // Makes the strips show the tabs as they are now (a panel of the group shown or hidden, a tab
    // hidden by the view menu): the idle time calls it. It also gives new panels their pins.
    void SyncStrips();

    // The unpinned panel 'pane' slides out over the drawings, with the group's panel 'page' in front;
    // false when it has no tab showing.
    bool SlideOut(const wxString& pane, const wxString& page = wxString());
    // The slid-out panel slides back.
    void SlideIn();
    // The panel slid out (empty: none) and the window it slides out in.
    const wxString& GetSlidOut() const { return m_slidOut; }
    wxWindow* GetFlyout(const wxString& pane) const;
    // One tick of the timer while a panel is slid out, with the pointer at 'pointer' (screen
    // coordinates) and the keyboard focus on 'focus' (null: none in this program).
    void OnTick(const wxPoint& pointer, wxWindow* focus);
    bool IsTimerRunning() const { return m_timer.IsRunning(); }
    // Tests: the timer takes the pointer's position from 'pointer' (screen coordinates) instead of
    // the display; an empty function gives the display back.
    static void SetPointerForTest(std::function<wxPoint()> pointer);

    // The text of the unpinned panels and their places, for the settings store, and the state a saved
    // text gives: each panel it names that is docked or floating now is unpinned with its saved place
    // (each name once in the frame's life, so a later restore for a panel docked since takes nothing
    // back). A malformed text changes nothing.
    std::string SaveState() const;
    void RestoreState(const std::string& text);

private:
    struct HeldPane {
        wxAuiPaneInfo pane;
        CAutoHideFlyout* flyout;
    };
    const HeldPane* Find(const wxString& name) const;
    HeldPane* Find(const wxString& name);
    // Takes the panel of 'pane' out of the manager into a flyout of its own, its window sized 'size'.
    void Hold(const wxAuiPaneInfo& pane, const wxSize& size);
    // The rectangle (frame client coordinates) a panel slides out in from the strip of its side.
    wxRect FlyoutRect(const HeldPane& held) const;
    void OnPaneButton(wxAuiManagerEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnPanelDestroy(wxWindowDestroyEvent& event);

    CPanelDockManager& m_manager;
    wxWindow* m_pFrame;
    std::vector<HeldPane> m_held;
    CAutoHideStrip* m_strips[4] = {};  // by side - 1
    std::vector<std::string> m_restored;  // names a saved state has been applied to
    wxString m_slidOut;
    int m_awayTicks = 0;
    wxTimer m_timer;
};
