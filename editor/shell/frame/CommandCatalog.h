#pragma once
// The commands a user can put on a toolbar, into a menu or under a key: every command of the menu bar as
// it stands when asked (menus built or extended at run time included), by category, a category being a
// top-level menu.
#include <string>
#include <vector>

#include <wx/string.h>

class wxMenu;
class wxMenuBar;

struct CommandEntry {
    int id = 0;
    wxString label;     // the item's text without its mnemonic and key ("打开...")
    wxString category;  // the top-level menu's title without its mnemonic ("文件")
    bool check = false; // a check item (a tool, a switch): shown as a toggle button on a toolbar
};

class CCommandCatalog {
public:
    // The commands of 'bar': the items of each top-level menu and of its submenus, in menu order, each
    // command once per category; separators, submenus and the recent-file entries are left out (a
    // submenu that has a command id of its own is that command's entry, its choices are not walked).
    static std::vector<CommandEntry> FromMenuBar(const wxMenuBar* bar);
    // The top-level menus' titles in order, as the entries name them.
    static std::vector<wxString> Categories(const wxMenuBar* bar);
    // The first entry of 'id', or null.
    static const CommandEntry* Find(const std::vector<CommandEntry>& commands, int id);

    // "打开(&O)...\tCtrl+O" -> "打开..."; "关于 Korvo(&A)..." -> "关于 Korvo..."; "&Undo" -> "Undo".
    static wxString PlainLabel(const wxString& menuText);

    // Lists of commands as the user arranged them on a bar or in a menu (0: a separator) may name
    // commands that are not there at the moment: made later in the start (the panels', the user
    // tools'), or not at all in this run (a panel that only some starts have). Such a command keeps
    // its place in the list without being shown, so that it shows again once it is there and a list
    // stored again never loses it.
    //
    // The commands of 'arranged' that 'shown' (what shows of it, in its order) leaves out.
    static std::vector<int> Unshown(const std::vector<int>& arranged, const std::vector<int>& shown);
    // The list the user made by changing what showed of 'arranged' ('shownBefore') into 'shownAfter':
    // 'shownAfter' with each command that did not show put back after the item it followed (the same
    // occurrence of that item), or at the same count of shown items before it when that item went.
    static std::vector<int> KeepUnshown(const std::vector<int>& arranged, const std::vector<int>& shownBefore,
                                        const std::vector<int>& shownAfter);
};
