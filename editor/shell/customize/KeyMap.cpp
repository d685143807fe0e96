/*
 * Brings key texts into one canonical spelling and finds, changes and stores the keys that
 * commands hold. Menu reading, Assign and Load normalize a key before keeping it, so lookups can
 * compare plain strings. The map in force starts as a copy of the built-in one, is changed by
 * Assign and Remove, and is replaced as a whole by Load. Keys that Load reads for commands not
 * known yet wait in m_kept until CommandsArrived moves them over. SetBuiltIn belongs before Load,
 * because it overwrites the map in force.
 */
#include "editor/shell/customize/KeyMap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>

#include <wx/accel.h>
#include <wx/menu.h>

#include "editor/shell/customize/DrawXmlSetting.h"

namespace {

// A text that parses but yields key code 0 counts as no key.
bool Parse(const std::string& text, wxAcceleratorEntry& entry) {
    return !text.empty() && entry.FromString(wxString::FromUTF8(text)) && entry.GetKeyCode() != 0;
}

// One of these pressed by itself is only half a combination, so KeyText and IsAssignable refuse it
// as the main key.
bool IsModifierKey(int code) {
    switch (code) {
    case WXK_SHIFT: case WXK_CONTROL: case WXK_ALT: case WXK_WINDOWS_LEFT:
    case WXK_WINDOWS_RIGHT: case WXK_WINDOWS_MENU: case WXK_CAPITAL: case WXK_NUMLOCK: case WXK_SCROLL:
        return true;
    default:
        return false;
    }
}

// Walks depth first, so a command's keys come in the order its entries stand in the menus, with a
// submenu's entries at the place where it hangs.
void CollectMenu(const wxMenu* menu, std::map<int, CKeyMap::Keys>& keys) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            CollectMenu(item->GetSubMenu(), keys);
            continue;
        }
        if (item->IsSeparator()) continue;
        // GetAccel returns a new object that the caller owns, hence the delete below.
        wxAcceleratorEntry* accel = item->GetAccel();
        if (!accel) continue;
        const std::string key = CKeyMap::Normalize(accel->ToRawString().utf8_string());
        delete accel;
        if (key.empty()) continue;
        // The list is created only once the key has proved valid, so a command without a usable
        // key gets no empty entry.
        CKeyMap::Keys& list = keys[item->GetId()];
        if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
    }
}

}  // namespace

std::string CKeyMap::Normalize(const std::string& text) {
    wxAcceleratorEntry entry;
    if (!Parse(text, entry)) return "";
    return entry.ToRawString().utf8_string();
}

std::string CKeyMap::KeyText(int modifiers, int keyCode) {
    if (keyCode <= 0 || IsModifierKey(keyCode)) return "";
    int flags = 0;
    if (modifiers & wxMOD_CONTROL) flags |= wxACCEL_CTRL;
    if (modifiers & wxMOD_ALT) flags |= wxACCEL_ALT;
    if (modifiers & wxMOD_SHIFT) flags |= wxACCEL_SHIFT;
    // wx accelerators name letter keys by their capitals: 'r' (114) becomes 'R' (82), so
    // Ctrl+Shift with either code gives "Ctrl+Shift+R".
    if (keyCode >= 'a' && keyCode <= 'z') keyCode -= 'a' - 'A';
    return wxAcceleratorEntry(flags, keyCode).ToRawString().utf8_string();
}

bool CKeyMap::IsInputMethodKey(const std::string& key) {
    // The toolkit's input method starts the entry of a character by its code with Ctrl+Shift+U, in the
    // drawing as in every text field, before any command could see the key.
    return Normalize(key) == "Ctrl+Shift+U";
}

// The hot keys are matched on the exact flags: Ctrl+Left is refused, while Ctrl+Shift+Left goes on
// to the Ctrl/Alt test and is allowed. Shift alone does not qualify a key, so Shift+F5 passes for
// its function key and Shift+A fails.
bool CKeyMap::IsAssignable(const std::string& key) {
    wxAcceleratorEntry entry;
    if (!Parse(key, entry)) return false;
    const int flags = entry.GetFlags(), code = entry.GetKeyCode();
    if (IsModifierKey(code)) return false;
    if (IsInputMethodKey(key)) return false;
    // The frame's hot keys.
    if (flags == wxACCEL_CTRL && (code == WXK_UP || code == WXK_DOWN || code == WXK_LEFT || code == WXK_RIGHT ||
                                  code == WXK_TAB))
        return false;
    if (flags & (wxACCEL_CTRL | wxACCEL_ALT)) return true;
    return (code >= WXK_F1 && code <= WXK_F24) || code == WXK_DELETE || code == WXK_INSERT;
}

// The lists are taken as given and must already be canonical, as FromMenuBar delivers them, or
// CommandOf would not find their keys.
void CKeyMap::SetBuiltIn(std::map<int, Keys> keys) {
    m_builtIn = std::move(keys);
    m_keys = m_builtIn;
}

std::map<int, CKeyMap::Keys> CKeyMap::FromMenuBar(const wxMenuBar* bar) {
    std::map<int, Keys> keys;
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i) CollectMenu(bar->GetMenu(i), keys);
    return keys;
}

CKeyMap::Keys CKeyMap::KeysOf(int command) const {
    auto it = m_keys.find(command);
    return it == m_keys.end() ? Keys() : it->second;
}

// The result 0 means no owner, and Assign tests it that way, so 0 cannot serve as a command id.
int CKeyMap::CommandOf(const std::string& key) const {
    const std::string k = Normalize(key);
    if (k.empty()) return 0;
    for (const auto& [command, keys] : m_keys)
        if (std::find(keys.begin(), keys.end(), k) != keys.end()) return command;
    return 0;
}

bool CKeyMap::Assign(int command, const std::string& key) {
    const std::string k = Normalize(key);
    if (k.empty() || !IsAssignable(k)) return false;
    if (const int owner = CommandOf(k)) {
        // The key keeps its place in the list; assigning it again does not move it to the end.
        if (owner == command) return true;
        Remove(owner, k);
    }
    // A key runs one command only, also once a command that is not there now comes back.
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        Keys& keys = it->second;
        keys.erase(std::remove(keys.begin(), keys.end(), k), keys.end());
        // erase returns the following iterator, so the loop steps on by itself only when the entry
        // stays.
        it = keys.empty() ? m_kept.erase(it) : std::next(it);
    }
    m_keys[command].push_back(k);
    return true;
}

bool CKeyMap::Remove(int command, const std::string& key) {
    auto it = m_keys.find(command);
    if (it == m_keys.end()) return false;
    const std::string k = Normalize(key);
    auto at = std::find(it->second.begin(), it->second.end(), k);
    if (at == it->second.end()) return false;
    it->second.erase(at);
    // IsCustomized compares whole maps. Without this, a command without built-in keys that gains a
    // key and loses it again would keep an empty list and still count as a change.
    if (it->second.empty()) m_keys.erase(it);
    return true;
}

void CKeyMap::Reset() {
    m_keys = m_builtIn;
    m_kept.clear();
}

void CKeyMap::Save() const {
    CDrawXmlSetting store;
    // Clearing first drops surplus values: after going from five keys to three, Key3 and Key4
    // would otherwise be read again. For an unchanged map the work ends here, and Load then finds
    // nothing.
    store.DeleteKey(kStoreKey, false);
    if (!IsCustomized() || !store.OpenKey(kStoreKey)) return;
    // The keys in force and the kept ones, in the order of the commands.
    std::map<int, Keys> all = m_kept;
    for (const auto& [command, keys] : m_keys) {
        Keys& list = all[command];
        // A command can have keys in both maps, for instance when it was assigned one while
        // absent. Those in force go in front, so the first key is still first after a reload.
        list.insert(list.begin(), keys.begin(), keys.end());
    }
    int n = 0;
    for (const auto& [command, keys] : all)
        for (const std::string& key : keys) store.Write("Key" + std::to_string(n++), std::to_string(command) + " " + key);
}

bool CKeyMap::Load(const std::vector<int>& known) {
    CDrawXmlSetting store;
    if (!store.FindKey(kStoreKey)) return false;
    const CDrawXMLNode* node = store.GetCurrentKey();
    std::map<int, Keys> keys;
    for (size_t i = 0; node && i < node->GetChildCount(); ++i) {
        const std::string& text = node->GetChild(i)->GetValue();
        const size_t space = text.find(' ');
        if (space == std::string::npos) continue;
        char* end = nullptr;
        const long command = std::strtol(text.c_str(), &end, 10);
        // The number must end exactly at the first blank: "5001 F5" has both at offset 4, while
        // "50x1 F5" stops at 2 and is skipped. The range test has to come before the cast to int
        // below.
        if (end != text.c_str() + space || command <= 0 || command > INT_MAX) continue;
        const std::string key = Normalize(text.substr(space + 1));
        if (key.empty() || !IsAssignable(key)) continue;
        bool taken = false;
        // Looks through every command read so far, the same one included, so the first entry with
        // a key wins.
        for (const auto& [other, list] : keys) taken |= std::find(list.begin(), list.end(), key) != list.end();
        if (!taken) keys[int(command)].push_back(key);
    }
    // The keys of commands that are not there now wait for them.
    m_keys.clear();
    m_kept.clear();
    for (auto& [command, list] : keys)
        (std::find(known.begin(), known.end(), command) != known.end() ? m_keys : m_kept)[command] = std::move(list);
    return true;
}

bool CKeyMap::CommandsArrived(const std::vector<int>& present) {
    bool arrived = false;
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (std::find(present.begin(), present.end(), it->first) == present.end()) {
            ++it;
            continue;
        }
        for (const std::string& key : it->second)
            if (!CommandOf(key)) m_keys[it->first].push_back(key);
        // The entry goes even if some of its keys now run another command; those keys are then
        // lost to this one for good.
        it = m_kept.erase(it);
        arrived = true;
    }
    return arrived;
}

std::map<int, std::string> CKeyMap::MenuKeys() const {
    std::map<int, std::string> first;
    for (const auto& [command, keys] : m_keys)
        if (!keys.empty()) first[command] = keys.front();
    return first;
}

// Counts from index 1 because MenuKeys delivers index 0: with "Ctrl+C" and "Ctrl+Insert" on a
// command, only "Ctrl+Insert" appears here.
std::vector<std::pair<std::string, int>> CKeyMap::ExtraKeys() const {
    std::vector<std::pair<std::string, int>> extra;
    for (const auto& [command, keys] : m_keys)
        for (size_t i = 1; i < keys.size(); ++i) extra.emplace_back(keys[i], command);
    return extra;
}
