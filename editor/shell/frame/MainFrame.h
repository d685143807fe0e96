#pragma once
// The editor's main frame: the menu bar, the five toolbars, the status bar and the docking panels
// (four of them tabs of one group, PanelGroup.h), laid out by a wxAuiManager around the drawings shown
// as tabs (one child frame each). The layout of the bars and panels is kept in the settings store when
// the frame closes and restored when it is made again; the drawings' tab groups are kept too, while
// the drawings are still open (TabGroups.h), and not opened again at the next start. A docking panel
// that cannot be made is left out and the frame runs without it.
//
// Tabs of drawings dragged out of their row and let go in the drawings' area offer the tab-group menu
// with its drop entries (the group entries and "取消"); a right click on a tab offers it with "保存"
// and "关闭".
//
// Hot keys: Ctrl+Up, Ctrl+Down, Ctrl+Left and Ctrl+Right move the shadow of the active drawing's
// selection, Ctrl+Tab moves its current layer one place. They are accelerators of this frame, not
// keys taken from the whole desktop (other programs keep Ctrl+Tab and Ctrl+arrows), and are taken
// away while a text control has the keyboard focus so that the keys keep their meaning there.
//
// The frame's keys (the hot keys, the menus' keys and the key map's further ones) run their commands
// whatever window of the frame, or of a floating panel, holds the keyboard focus, before that window
// sees them; text typed in an edit box keeps its keys, and the drawing sees them first. A bar or panel
// shown or hidden by its toggle leaves the focus where it was, or gives it to the active drawing.
#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/weakref.h>
#include <wx/aui/framemanager.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/shell/bars/PanelGroup.h"

class CAutoHide;
class wxAuiToolBar;
class wxKeyEvent;
class wxMenu;
class CCustomization;

class CDrawHelpView;
class CHelpCommands;
class CLockIndicators;
class CDrawStencilBar;
class CObjPropertyBar;
class CStyleSchemeViewBar;

using CMainFrameBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;

class CMainFrame : public CMainFrameBase {
public:
    explicit CMainFrame(wxDocManager* manager = nullptr);
    ~CMainFrame() override;

    // Docks a panel (made with this frame as its parent) under 'name' with its caption, on the side
    // 'direction' (wxLEFT, wxRIGHT, wxTOP, wxBOTTOM), beside the panels already there, and adds its
    // toggle to the view menu. A layout saved earlier places it where the user left it; else it is
    // shown or hidden by 'shown'. It docks on the sides 'sides' (wxLEFT, wxRIGHT, wxTOP, wxBOTTOM
    // combined). False when the name is taken.
    bool AddDockingPane(wxWindow* panel, const wxString& name, const wxString& caption, int direction = wxRIGHT,
                        bool shown = true, int sides = wxALL);

    CPanelDockManager& GetAuiManager() { return m_aui; }
    // The pins of the docked panels and the tabs of the unpinned ones (AutoHide.h).
    CAutoHide* GetAutoHide() const { return m_pAutoHide.get(); }
    // The tabbed group of the object properties, the stencil libraries, the style schemes and the help
    // panel (PanelGroup.h).
    CPanelGroup* GetPanelGroup() const { return m_pPanelGroup; }
    // The status bar's CAP, NUM and SCRL panes (LockIndicators.h).
    CLockIndicators* GetLockIndicators() const { return m_pLockIndicators.get(); }
    // The help commands, shown in the help panel (HelpCommands.h).
    CHelpCommands* GetHelpCommands() const { return m_pHelpCommands.get(); }
    // The names of the bars and panels docked on their own (not in the panel group), in docking order.
    const std::vector<wxString>& GetPaneNames() const { return m_paneNames; }
    // The command that shows and hides a bar or panel of those (wxID_NONE for another name).
    int GetPaneToggleCommand(const wxString& name) const;
    // Writes the layout of bars and panels into the settings store / applies the stored one.
    void SaveLayout();
    bool RestoreLayout();
    // Shows a bar or panel when hidden and hides it when shown; whether it is shown (a panel of the
    // group: whether it has its tab, or its own pane when it left the group). The keyboard focus stays
    // where it was; where that was the panel hidden, a toolbar's button or nowhere, it goes to the
    // active drawing.
    void TogglePane(const wxString& name);
    // Runs 'toggle', which shows or hides a bar or panel, and puts the focus back at the window that
    // held it before, or at the active drawing when none did, that window is hidden now or is a button.
    void ToggleKeepingFocus(const std::function<void()>& toggle);
    bool IsPaneShown(const wxString& name) const;

    // The toolbars docked at the top or the bottom are laid in rows that fit the frame's width: the
    // last bar of a row may be cut at the frame's edge, its other buttons in the menu of the button at
    // its end, as long as its combo boxes stay on it; a bar that would not is laid in a row of its own
    // below (the rows after it move down), and a bar longer than the width alone is cut to it. The
    // rows as the user arranged them come back when the frame is wide enough again. Runs as the frame
    // changes its size and whenever a bar is shown, hidden, moved or changed.
    void FitToolBars();
    // A bar's place in its dock: its side (wxAUI_DOCK_TOP ...), layer, row, position in the row
    // (pixels from the row's start), length along the row, and the shortest length it may be cut to
    // (its controls and the button of its menu still on it).
    struct BarPlace {
        wxString name;
        int direction = 0, layer = 0, row = 0, position = 0, length = 0, shortest = 0;
        bool shown = true;
    };
    // The places that fit 'room' pixels, from the places wanted (in any order): each row that fits
    // stays as it is; one that does not is packed from its start, its bars one after the other while
    // each still has its shortest length before the room's end (the one crossing the end cut to it,
    // and the row broken after it), the others in rows of their own below. A length longer than the
    // room is cut to it. Hidden bars take no room. Answered in the order of their sides, layers, rows
    // and positions.
    static std::vector<BarPlace> FitBarPlaces(std::vector<BarPlace> wanted, int room);

    // The entries of the tab-group menu: with 'drop' the four group entries, a separator and
    // "取消"; without it "保存", "关闭", a separator and the group entries. Group entries that
    // 'allowed' does not permit are left out (0x2 new horizontal, 0x1 new vertical, 0x8 next group,
    // 0x4 previous group). Separators are 0.
    static std::vector<int> TabGroupMenuNumbers(int allowed, bool drop);
    // The command of an entry of that menu ("关闭" is the window menu's 关闭), and its text with the
    // key that runs the command now (the key map's first), none when the command has none.
    static int TabMenuCommand(int number);
    wxString TabMenuLabel(int number) const;
    // The main-toolbar and adjust-toolbar combo texts.
    static const std::vector<const char*>& UnitChoices();
    static const std::vector<const char*>& ZoomChoices();
    static const std::vector<const char*>& NudgeChoices();
    static const std::vector<const char*>& RotationChoices();
    // The object property bar ("图元属性"), a docking pane that follows the active drawing's selection.
    CObjPropertyBar* GetPropertyBar() const { return m_pPropertyBar; }
    // The style-scheme panel ("调整方案"), the schemes of fills, lines and shadows.
    CStyleSchemeViewBar* GetStyleSchemeBar() const { return m_pStyleSchemeBar; }

    // Lists the entries of the recovery store and, when there is one, docks the recovery panel
    // "恢复备份数据" on the left (RestoreDataBar.cpp). False only when the panel cannot be docked.
    bool OfferRecoveryData();
    // The names of the recovery entries offered at start, in the store's order; the recovery panel
    // empties them when it closes.
    std::vector<std::string> m_arrRecoveryNames;

    // Whether the hot keys are in force (no text control has the focus).
    bool AreHotKeysActive() const { return m_bHotKeys; }
    // Puts the hot keys in force or takes them away, as the focus window asks.
    void UpdateHotKeys(wxWindow* focus);
    // Whether a window takes typed text (the hot keys then stand aside).
    static bool IsTextEntry(wxWindow* window);
    // The accelerators again, after the key map changed its further keys (Customization.h).
    void RefreshAccelerators();
    // The command a key of the frame runs ("Ctrl+Shift+K", as the key map writes keys): a hot key's or
    // the key map's; 0 for none. Such a key runs its command whatever window of the frame or of a
    // floating panel holds the focus; the drawing sees it first, and a text being typed keeps the keys
    // it edits with (IsTextEditingKey).
    int FrameKeyCommand(const std::string& key) const;
    // A key pressed: when it is a key of the frame (above), its command runs, if enabled, and the
    // answer is true.
    bool RunFrameKey(const wxKeyEvent& event);
    // Whether text being typed uses a key: keys without Ctrl or Alt, and Ctrl (with Shift or not) with
    // A, C, V, X, Z, Y, Insert, Delete, Backspace, Home, End or an arrow.
    static bool IsTextEditingKey(const wxKeyEvent& event);
    // A menu opens: the tooltip of the window under the pointer goes (the toolkit would leave it
    // standing over the menu's entries while the menu holds the pointer); it comes back at the close.
    void PutToolTipAway();
    void GiveToolTipBack();

    // The customisation services: toolbars as the user arranges them, user toolbars, key map, user tools.
    CCustomization& GetCustomization() { return *m_pCustomize; }
    // The view menu's list of bars and panels ("工具条和面板").
    wxMenu* GetBarsMenu() const { return m_pBarsMenu; }

    // The zoom and unit combos show a drawing view's zoom ("%.0f%%") and ruler unit.
    void ShowViewState(float zoom, int unit);
    // Whether every bar and panel the frame needs was made; a frame that answers false must not be used.
    bool IsCreated() const { return m_bCreated; }
    // Tests: the bar or panel of this name is taken as not made.
    static void SetFailingBarForTest(const wxString& name);
    // The commands that show and hide the docking panels (object properties, stencil libraries, help,
    // style schemes): their menu entries carry no check mark, their toolbar buttons show the panel.
    static bool IsPanelCommand(int id);
    // Before a popup menu of the frame opens (a toolbar's menu of the buttons that do not fit): where it
    // holds the text colour with the line and fill colours, each becomes a submenu of the format bar's
    // colour choices, as its drop-down offers them.
    void OnShowPopupMenu(wxMenu& menu);
    // The tab-group menu's "移动到下图形组" (step 1) and "移动到上图形组" (step -1).
    bool MoveTabToGroup(int step);
    // The tab-group menu at the pointer, for the selected drawing (TabGroupMenuNumbers).
    void ShowTabGroupMenu(int allowed, bool drop);
    // Tests: the tab-group menu is handed to 'chooser', which answers the command chosen (wxID_NONE:
    // none), instead of being shown; an empty chooser shows it again.
    static void SetMenuChooserForTest(std::function<int(wxMenu&)> chooser);
    // Opens the drawing in 'file' (or finds it open) and answers its frame; null for an empty name or
    // a file that does not open.
    wxAuiMDIChildFrame* OpenChildForDocument(const wxString& file);
    // "全屏显示": the frame fills the screen without its bars, panels and status bar (the menu bar
    // stays); again, or Escape, brings them back.
    void ToggleFullScreen();

    // The frame's own commands of the window menu ("关闭", "全部关闭", "下一个", "上一个") and the view
    // menu's "状态栏".
    enum : int { kWindowClose = 12100, kWindowCloseAll, kWindowNext, kWindowPrevious, kStatusBarToggle };

    // --- status-bar prompts and title (FrameStatus.cpp) -------------------------------------------
    // The message pane shows the prompt of command 'id' (CommandPrompts.h, else the help text of its
    // item in 'menu' or the menu bar), or the idle message "就绪" for an id without one (wxID_NONE
    // when nothing is pointed at any more).
    void ShowCommandPrompt(int id, const wxMenu* menu = nullptr);
    // "<active drawing's name> - Korvo", or "Korvo" while no drawing is open.
    wxString FrameTitle() const;

private:
    wxMenuBar* BuildMenuBar();
    void BuildToolBars();
    void BuildStatusBar();
    void AddToolBar(wxAuiToolBar* bar);
    void BuildPanelGroup(CDrawHelpView* help, CDrawStencilBar* library);
    void OnClose(wxCloseEvent& event);
    void OnPaneToggle(wxCommandEvent& event);
    void OnPaneToggleUpdate(wxUpdateUIEvent& event);
    void OnTabGroupCommand(wxCommandEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnAbout(wxCommandEvent& event);
    // "打印设置": the printer set-up, then the active drawing re-reads its page.
    void OnPrintSetup(wxCommandEvent& event);
    void OnWindowCommand(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The update of a drawing-view command that no drawing took.
    void OnUpdateViewCommand(wxUpdateUIEvent& event);
    bool CheckCreated(wxWindow* bar);
    wxWindow* ActiveViewWindow() const;
    // Prompts of pointed menu items and toolbar buttons, the title following the active drawing, the
    // states of the window menu's commands (FrameStatus.cpp).
    void BindFrameStatus();
    // A docking panel that was made, or null (the panel destroyed): the frame goes on without it.
    template <class Panel> Panel* KeepPanel(Panel* panel);

    bool m_bHotKeys = false;
    // The window whose tooltip a menu's opening put away, and the tip it had (given back at its close).
    wxWeakRef<wxWindow> m_tipPutAway;
    wxString m_tipText;
    bool m_bCreated = true;
    bool m_bLayoutRestored = false;  // the constructor has applied the saved layout
    CPanelDockManager m_aui;
    std::vector<wxString> m_paneNames;  // in docking order; index i has the toggle command kPaneToggleFirst + i
    wxMenu* m_pBarsMenu = nullptr;
    CObjPropertyBar* m_pPropertyBar = nullptr;
    CStyleSchemeViewBar* m_pStyleSchemeBar = nullptr;
    std::unique_ptr<CCustomization> m_pCustomize;
    CPanelGroup* m_pPanelGroup = nullptr;
    std::unique_ptr<CLockIndicators> m_pLockIndicators;
    std::unique_ptr<CHelpCommands> m_pHelpCommands;
    std::unique_ptr<CAutoHide> m_pAutoHide;
    std::vector<wxString> m_fullScreenHidden;  // the panes that full-screen mode hid
    std::vector<BarPlace> m_barsWanted;  // the toolbars' rows as the user arranged them
    std::vector<BarPlace> m_barsFitted;  // as FitToolBars last laid them, as the layout placed them
    std::vector<BarPlace> m_barsApplied;  // as FitToolBars last laid them, as it asked
    bool m_bFittingBars = false;
    // The free heap goes back to the system once the frame is idle after work on this many figures'
    // blocks (made or dropped); the blocks in use when it last did.
    static constexpr size_t kBlocksOfMuchWork = 4096;
    // Bytes of passing heap memory (SlabPool::NoteHeapWork) after which the idle editor trims.
    static constexpr size_t kHeapWorkToTrim = size_t(1) << 20;
    size_t m_heapWork = 0;
    size_t m_blocksAtTrim = 0;
};
