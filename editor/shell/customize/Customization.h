#pragma once
// The main frame's customisation services: the toolbars as the user arranges them, the ten user
// toolbars, commands added to menus, the key map, the user tools, and the commands that reach them:
//   "自定义" (the toolbars' "自定义..." button, the toolbar menu, the tools menu)  the customise dialog,
//                                                                                modeless
//   "键盘映射..." (tools menu)         the key-map dialog, modal
//   user toolbar i                     shows or hides it (enabled when it exists, checked when shown)
//   user tool i (tools menu)           starts it
// A right click on a toolbar, or on the empty part of the docks beside the toolbars, opens the toolbar
// menu: "标准工具条", "属性设置", "图形绘制", "调整工具条", "吸附工具" (the five bars, checked while shown),
// "图案填充" (the style-scheme panel), the user toolbars, and "自定义". Everything is kept in the
// settings store as it changes and so reaches "DrawInterface.xml" when the editor ends.
//
// Commands added to a menu stand at its end after a separator; they are kept under
// "Workspace\MenuCommands\Menu<i>" with the menu's "Title" and the command ids as "Items".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/accel.h>
#include <wx/string.h>

#include "editor/shell/customize/KeyMap.h"
#include "editor/shell/customize/UserTools.h"
#include "editor/shell/frame/CommandCatalog.h"
#include "editor/view/ViewCommands.h"

class CMainFrame;
class CToolBarSet;
class CCustomizeDlg;
class wxMenu;
class wxMenuItem;
class wxPoint;
class wxWindow;

class CCustomization {
public:
    static constexpr int kCustomizeCommand = ViewCmd::Cmd(0x8016);
    static constexpr int kKeyMapCommand = ViewCmd::Cmd(0x8026);
    static constexpr int kUserBarFirst = ViewCmd::Cmd(0x8003);
    static constexpr int kUserToolFirst = ViewCmd::Cmd(0x801A);
    static constexpr int kUserToolLast = ViewCmd::Cmd(0x8023);
    // Ids the further keys of the key map run through (each stands for one command).
    static constexpr int kKeyProxyFirst = 12500, kKeyProxyLast = 12755;
    static constexpr const char* kMenuStoreKey = "Workspace\\MenuCommands";

    explicit CCustomization(CMainFrame& frame);
    ~CCustomization();
    CCustomization(const CCustomization&) = delete;
    CCustomization& operator=(const CCustomization&) = delete;

    CToolBarSet& ToolBars() { return *m_pToolBars; }
    // Once the frame's menus, bars and panels exist: the commands added to menus, the user tools (the
    // first ones on a start without any), the menus' customise entries and the key map.
    void Start();

    // The commands of the menus as they stand now, then those of the toolbars' buttons that no menu
    // holds (under their bars' titles).
    std::vector<CommandEntry> Commands() const;
    // The categories of Commands(): the menus' titles, then those bars' titles.
    std::vector<wxString> Categories() const;

    // --- key map --------------------------------------------------------------------------------------
    CKeyMap& KeyMap() { return m_keyMap; }
    // After a change of the key map: the menus show the first keys, the frame's accelerators hold the
    // others, and the map is kept.
    void KeyMapChanged();
    // The frame's accelerators for the further keys.
    std::vector<wxAcceleratorEntry> Accelerators() const;
    // The keys the frame's accelerators carry, with their commands: the further keys, and the first key
    // of a command that no plain menu entry holds.
    std::vector<std::pair<std::string, int>> FrameKeys() const;

    // --- user tools -----------------------------------------------------------------------------------
    CUserTools& UserTools() { return m_tools; }
    // After a change of the tools: the tools menu lists them and they are kept.
    void ToolsChanged();
    // Starts tool 'index' for the active drawing; "" when it started, else the message (also shown).
    std::string RunTool(size_t index);

    // --- commands added to menus -----------------------------------------------------------------------
    std::vector<wxString> MenuTitles() const;
    // The commands added to a menu that show there ('index' of RemoveFromMenu counts them). Commands
    // that are not there at the moment keep their places without showing and stay in the store
    // (CCommandCatalog::KeepUnshown).
    std::vector<int> AddedToMenu(size_t menu) const;
    bool AddToMenu(size_t menu, int command);
    bool RemoveFromMenu(size_t menu, size_t index);
    void ResetMenus();
    // The menus got commands or lost some (panels, user tools and user toolbars made): the toolbars
    // and menus show the commands they hold that are there now. Nothing before Start.
    void CommandsChanged();

    // --- drops from the customise dialog ---------------------------------------------------------------
    // A command let go at a point of the screen: on a toolbar it stands before the button it was let
    // go on (at the end past the last); on the menu bar's title of a menu it goes into that menu, at
    // its end as the dialog adds it. False when the point is neither, or nothing changed.
    bool DropCommand(int command, const wxPoint& screen);
    // Whether a command let go there would be taken (a toolbar or a menu's title).
    bool IsDropTarget(const wxPoint& screen) const;
    // The top-level menu whose title on the menu bar lies at a point of the screen, or -1.
    int MenuAtPoint(const wxPoint& screen) const;
    // The room the toolkit's theme gives a menu title beside its text (9 pixels on either side).
    static constexpr int kMenuTitleRoom = 18;

    // --- windows --------------------------------------------------------------------------------------
    // The customise dialog (opened, or brought forward, on 'page': 0 commands, 1 toolbars, 2 menus,
    // 3 keyboard, 4 tools).
    CCustomizeDlg* OpenCustomizeDialog(int page = -1);
    CCustomizeDlg* GetDialog() const { return m_pDialog; }
    // The toolbar menu's entries, filled into 'menu'.
    void FillToolbarMenu(wxMenu& menu) const;
    // Whether a point of the frame (client coordinates) lies in a dock of toolbars, where a right
    // click beside the bars opens the toolbar menu.
    bool IsToolbarDockArea(const wxPoint& point) const;
    // A command as a key of the key map runs it: only when enabled.
    bool RunCommand(int command);

private:
    void BindCommands();
    void RefreshBarsMenu();
    void RefreshToolsMenu();
    void RefreshUserTools();
    void RefreshAddedMenus();
    void LoadMenus();
    void SaveMenus() const;
    wxMenu* ToolsMenu() const;

    CMainFrame& m_frame;
    std::unique_ptr<CToolBarSet> m_pToolBars;
    CKeyMap m_keyMap;
    CUserTools m_tools;
    std::map<size_t, std::vector<int>> m_menuAdds;  // by top-level menu, as stored (shown or not)
    bool m_bStarted = false;
    std::vector<wxMenuItem*> m_addedItems;          // the entries shown for m_menuAdds
    std::vector<wxMenuItem*> m_barItems;            // the bars menu's own entries
    std::vector<wxMenuItem*> m_toolItems;           // the tools menu's tool entries
    wxMenuItem* m_toolsAnchor = nullptr;            // the separator before the tools menu's customise entries
    std::vector<int> m_proxies;                     // command of key proxy i
    CCustomizeDlg* m_pDialog = nullptr;
};
