#pragma once
// The key map: which keys run which command. Every command of the menus may have any number of keys; a
// key runs one command only. The built-in keys are those the menus are made with; the user assigns and
// removes keys, and a reset brings the built-in ones back.
//
// Keys are written as wx writes accelerators, untranslated: "Ctrl+Shift+R", "Alt+F4", "Delete". A key
// must hold Ctrl or Alt, or be a function key, Delete or Insert, so that typing in a drawing's text
// stays typing. The frame's hot keys (Ctrl with an arrow, Ctrl+Tab) are reserved, and so are the keys
// the input method takes for itself (Ctrl+Shift+U, the entry of a character by its code), which no
// command would ever see.
//
// On the screen the first key of a command is the one its menu entries show and the toolkit's menus
// answer; any further keys run through the frame's accelerator table (MenuKeys, ExtraKeys).
//
// Kept in the settings store under "Workspace\Keyboard", only once the user has changed it: one value a
// key, "<command id> <key>", in the order of the commands' keys. Without that key the built-in map holds.
//
// A command that a run does not have (a panel docked only in some runs, as the recovery panel, or later
// than the map is read; a user tool or user toolbar that is gone) keeps its keys without them being in
// force: they run nothing and the map in force does not show them, they are stored again with every
// change, and they come in force once the command is there. A key given to another command meanwhile
// is that command's from then on.
#include <map>
#include <string>
#include <utility>
#include <vector>

class CDrawXmlSetting;
class wxMenuBar;

class CKeyMap {
public:
    using Keys = std::vector<std::string>;
    static constexpr const char* kStoreKey = "Workspace\\Keyboard";

    // The built-in keys; the map in force becomes a copy of them.
    void SetBuiltIn(std::map<int, Keys> keys);
    // The keys the items of a menu bar show, by command (each command's keys in menu order, once each).
    static std::map<int, Keys> FromMenuBar(const wxMenuBar* bar);

    // The keys in force, by command.
    const std::map<int, Keys>& GetMap() const { return m_keys; }
    const std::map<int, Keys>& GetBuiltIn() const { return m_builtIn; }
    // The keys kept for commands that are not there, by command.
    const std::map<int, Keys>& GetKept() const { return m_kept; }
    Keys KeysOf(int command) const;
    // The command that 'key' runs, 0 when none.
    int CommandOf(const std::string& key) const;
    bool IsCustomized() const { return m_keys != m_builtIn || !m_kept.empty(); }

    // Gives 'key' to 'command' (after its other keys), taking it from the command that had it, also
    // from one that is not there. False for a key that is no valid key (see above) or is reserved.
    bool Assign(int command, const std::string& key);
    // Takes 'key' from 'command'; false when the command did not have it.
    bool Remove(int command, const std::string& key);
    // The built-in keys again (the kept ones go too).
    void Reset();

    // Writes the map into the store, the keys in force and the kept ones (the key removed when the map
    // is the built-in one); reads it back. A stored map replaces the built-in one as a whole; keys of
    // commands that 'known' (the commands there now) does not hold are kept, and keys that are no
    // valid key, or that an entry before took, are skipped.
    void Save() const;
    bool Load(const std::vector<int>& known);
    // The commands there now ('present'): the kept keys of those among them come in force (a key that
    // is in force for another command stays that command's). True when any did.
    bool CommandsArrived(const std::vector<int>& present);

    // The first key of each command that has one.
    std::map<int, std::string> MenuKeys() const;
    // The further keys, each with its command, in command order.
    std::vector<std::pair<std::string, int>> ExtraKeys() const;

    // The canonical text of a key ("ctrl+shift+r" -> "Ctrl+Shift+R"), "" when the text is no key.
    static std::string Normalize(const std::string& text);
    // The text of a key pressed with wx key code 'keyCode' and wx modifiers (wxMOD_CONTROL, wxMOD_ALT,
    // wxMOD_SHIFT); "" for a modifier on its own.
    static std::string KeyText(int modifiers, int keyCode);
    // Whether a key may be given to a command (valid and not reserved).
    static bool IsAssignable(const std::string& key);
    // Whether the input method takes a key for itself (see above).
    static bool IsInputMethodKey(const std::string& key);

private:
    std::map<int, Keys> m_builtIn;
    std::map<int, Keys> m_keys;  // in force
    std::map<int, Keys> m_kept;  // of commands that are not there
};
