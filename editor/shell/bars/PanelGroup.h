#pragma once
// The tabbed panel group of the main frame: docking panels that share one place, one tab each, in a
// notebook that is itself a pane of the frame's wxAuiManager. A tab dragged out of the group and let go
// outside it becomes a floating pane of its own, which docks like any other pane; such a pane let go
// over the group joins it again as a tab. Hidden members have no tab. PanelGroupLayout keeps who is
// where; its text goes to the settings store with the rest of the frame's layout.
//
// CPanelDockManager is the frame's wxAuiManager: it makes the floating frames that notice a panel let
// go over its group, and finds the panes of panels that are unpinned (AutoHide.h) as well.
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/aui/floatpane.h>
#include <wx/aui/framemanager.h>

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

private:
    CPanelGroup* m_pGroup = nullptr;
    CAutoHide* m_pAutoHide = nullptr;
};

class CPanelGroup : public wxAuiNotebook {
public:
    static constexpr const char* kPaneName = "PanelGroup";

    // Docked on 'direction' (wxLEFT, wxRIGHT, wxTOP, wxBOTTOM) of the window 'manager' manages.
    CPanelGroup(CPanelDockManager& manager, int direction = wxRIGHT);
    ~CPanelGroup() override;

    // 'panel' (made with the managed window as its parent) joins the group as its last member, with a
    // tab when 'shown'. Its small picture 'icon' shows on its tab and on the caption of the pane that
    // holds it. False when the name is taken.
    bool AddPanel(wxWindow* panel, const wxString& name, const wxString& caption, bool shown,
                  const wxBitmapBundle& icon = wxBitmapBundle());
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
    // Whether a panel let go at 'screen' joins the group there, and before which tab.
    bool IsDropTarget(const wxPoint& screen) const;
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
    };
    const Panel* Find(const wxString& name) const;
    // Makes the tabs, the panels out of the group and the group's own pane follow m_layout.
    void Sync();
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnEndDrag(wxAuiNotebookEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);

    CPanelDockManager& m_manager;
    std::vector<Panel> m_panels;
    PanelGroupLayout m_layout;
    bool m_bSyncing = false;
};
