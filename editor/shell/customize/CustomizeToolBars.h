#pragma once
// The frame's toolbars as the user arranges them: the five built-in bars and up to ten user toolbars.
//
// A bar is made as the toolkit makes it from its resource: its built-in buttons, the controls that
// stand in for some of them (the undo and redo drop-downs, the unit, zoom, nudge and rotation combos,
// the format bar's combos, colour drop-downs and galleries), then arranged as the user left it: items
// taken out, commands of the menus added, the order changed. Every change and a reset make the bar
// afresh, so the controls carry no state across them and a reset gives the built-in bar.
//
// Each bar ends in the toolkit's customise button: its drop-down holds "自定义..." (a user toolbar's:
// "Customize...", the text the frame gives the user toolbars' button), which sends the customise
// command to the frame.
//
// Quick customisation: a button dragged with Alt held moves within its bar or to another bar, where it
// is let go; let go off the bars it is taken off its bar. While the customise dialog is open a button
// is dragged so without Alt (a desktop may take Alt+drag for moving windows), and a click on it runs
// nothing. A command dragged from the dialog's list onto a bar stands where it is let go. A button
// taken off a bar leaves no separator at either end of it and no two side by side. Kept like every
// other change of the items.
//
// Kept in the settings store: "Workspace\ToolBars\<bar name>" value "Items" for a built-in bar the user
// changed (the item ids in order, 0 for a separator); "Workspace\UserToolBars\Bar<i>" values "Title"
// and "Items" for user toolbar i. Where the bars stand and whether they show is the frame's saved layout.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/bmpbndl.h>

#include "editor/shell/frame/CommandCatalog.h"
#include "editor/view/ViewCommands.h"

class CDrawView;
class CMainFrame;

// A toolbar of the frame whose items can be arranged.
class CToolBar : public wxAuiToolBar {
public:
    CToolBar(wxWindow* parent, const wxString& name, const wxString& title, const wxString& customizeText);
    // The text of the customise button's entry.
    wxString GetCustomizeText() const;
    // The items' ids in order, 0 for a separator.
    std::vector<int> ItemIds() const;
    // Orders the items by 'ids': each id takes the first unused item of that id, an id without one is
    // handed to 'addMissing' (which may append a button), 0 is a separator. Items left over go; their
    // controls are hidden (their owners may still read them).
    void Arrange(const std::vector<int>& ids, const std::function<void(CToolBar&, int)>& addMissing);

    // The place among the items where an item let go at 'screen' goes: before the first item whose
    // middle lies beyond that point (to its right; below it on a vertical bar), else at the end.
    size_t DropIndex(const wxPoint& screen) const;
    // The bar at a point of the screen, or null.
    static CToolBar* AtPoint(const wxPoint& screen);
    // The menu of the buttons that do not fit on the bar ('items', as the toolkit hands them over):
    // each plain button as an entry with its picture, each switch (a check button) as a check item,
    // separators between them; then the frame rewrites it as it rewrites its popup menus
    // (CMainFrame::OnShowPopupMenu).
    static void FillOverflowMenu(wxWindow* bar, const wxAuiToolBarItemArray& items, wxMenu& menu);
    // Told where item 'index' of this bar was let go after an Alt+drag.
    std::function<void(CToolBar& bar, size_t index, const wxPoint& screen)> m_onItemDropped;
    // Whether the bars are being customised: a button is then dragged without Alt.
    std::function<bool()> m_isCustomizing;

private:
    // As a native toolbar does, tells the windows above which button the pointer is over (the tool-enter
    // event with the button's id, -1 when it is over none), so the frame can show its prompt.
    void PointAt(int id);
    int m_pointedTool = -1;
    void EndItemDrag();
    int m_dragItem = -1;  // the item an Alt+drag moves, -1 without one
};

class CToolBarSet {
public:
    struct BarSpec {
        const char* name;
        const char* title;
    };
    static const std::vector<BarSpec>& BuiltInBars();
    static constexpr int kUserBars = 10;
    static constexpr int kCustomizeCommand = ViewCmd::Cmd(0x8016);
    static constexpr int kUserBarFirst = ViewCmd::Cmd(0x8003);  // toggle of user toolbar i: kUserBarFirst + i
    static constexpr const char* kStoreKey = "Workspace\\ToolBars";
    static constexpr const char* kUserStoreKey = "Workspace\\UserToolBars";
    static wxString UserBarName(int index);
    // The index of a user toolbar's name, -1 for any other name.
    static int UserBarIndex(const wxString& name);

    // 'commands' answers the commands of the menus as they stand.
    CToolBarSet(CMainFrame& frame, std::function<CDrawView*()> activeView,
                std::function<std::vector<CommandEntry>()> commands);

    // A built-in bar with its items, arranged as stored; not yet docked.
    CToolBar* MakeBuiltIn(const wxString& name);
    // The user toolbars kept in the store, docked (the frame's saved layout then places them).
    void MakeUserBars();

    // The bars in order: the built-in ones, then the user toolbars that exist.
    std::vector<wxString> BarNames() const;
    CToolBar* GetBar(const wxString& name) const;
    wxString GetTitle(const wxString& name) const;
    bool IsShown(const wxString& name) const;
    void Show(const wxString& name, bool show);

    // A bar's items as shown; a built-in bar's built-in items.
    std::vector<int> ItemsOf(const wxString& name) const;
    // A bar's items as the user arranged them: what shows and the commands that are not there at the
    // moment, in their places (CCommandCatalog::KeepUnshown). They are what the store keeps.
    std::vector<int> ArrangedItems(const wxString& name) const;
    // The menus got commands: bars holding some of them that did not show yet are made afresh with them.
    void CommandsChanged();
    std::vector<int> BuiltInItems(const wxString& name) const;
    // The commands of the built-in bars' buttons (not their controls, nor the gallery and palette
    // buttons, which have no command), each under its bar's title, as the bars were first made.
    const std::vector<CommandEntry>& ButtonCommands() const { return m_buttonCommands; }
    // What an item is called in lists: its command's text, its control's or button's help text.
    wxString ItemText(const wxString& name, int id) const;

    // Changes of a bar's items (indices count the items that show); each makes the bar afresh and
    // keeps its items in the store, commands that do not show among them. False when nothing changed
    // (no such bar, index, or a command that is no command of the menus).
    // A command is added before item 'at' (at the end past the last item).
    bool AddCommand(const wxString& name, int command, size_t at = size_t(-1));
    bool RemoveItem(const wxString& name, size_t index);
    bool MoveItem(const wxString& name, size_t index, int step);
    // Item 'index' of bar 'from' goes before item 'at' of bar 'to' (the same bar: it moves within it);
    // an empty 'to' takes it off. The separators it leaves behind are tidied (TidySeparators). False when nothing changed: no such bar or item, or a bar that cannot
    // make the item (one that is no command of the menus nor one of its own built-in items).
    bool MoveItemTo(const wxString& from, size_t index, const wxString& to, size_t at);
    // The built-in items again (user toolbars: nothing).
    bool Reset(const wxString& name);
    // The items of a bar that a button left: no separator first or last, none right after another.
    // 'keep' (an index into 'items', or -1) answers where that item went.
    static std::vector<int> TidySeparators(const std::vector<int>& items, size_t* keep = nullptr);

    // User toolbars: a new one (shown, docked below the others) answers its index, -1 when all ten
    // exist; rename and delete.
    int NewUserBar(const wxString& title);
    bool RenameUserBar(int index, const wxString& title);
    bool DeleteUserBar(int index);
    CToolBar* GetUserBar(int index) const;
    // The title a new user toolbar is offered: "自定义 <n>" with the first number free.
    wxString NextUserBarTitle() const;

    // The picture of a command on a toolbar: the one its built-in button has, else its first letters.
    wxBitmapBundle IconOf(int command, const wxString& label) const;

    // Tells the frame about changes of the bars (to update menus listing them).
    std::function<void()> m_onBarsChanged;
    // Whether the bars are being customised (the customise dialog is open).
    std::function<bool()> m_isCustomizing;

private:
    void PopulateBuiltIn(CToolBar* bar);
    void AddCommandButton(CToolBar& bar, int command) const;
    CToolBar* NewBar(const wxString& name, const wxString& title);
    void Rebuild(const wxString& name, const std::vector<int>& items);
    void StoreItems(const wxString& name) const;
    bool SetItems(const wxString& name, std::vector<int> items);

    CMainFrame& m_frame;
    std::function<CDrawView*()> m_activeView;
    std::function<std::vector<CommandEntry>()> m_commands;
    std::map<wxString, std::vector<int>> m_builtInItems;  // by bar name, as first made
    std::vector<CommandEntry> m_buttonCommands;
    std::map<wxString, std::vector<int>> m_arranged;      // by bar name; none for a bar as built in
    std::map<wxString, CToolBar*> m_bars;
    std::map<int, wxString> m_userTitles;  // by index
};
