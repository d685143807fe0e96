/*
 * Keeps the user's changes to toolbars, menus, keys and tools, and makes the main frame show them.
 * Start() loads the stored state in a fixed order; later changes come from the dialogs or from
 * drops, alter the stored lists, rebuild the menu entries concerned and save. CommandsChanged() is
 * where these meet: it brings the toolbars, the kept keys and the added menu entries in line with
 * what Commands() finds at that moment, and does nothing until Start() has the menus whole. Keys
 * that no menu entry can carry run through proxy ids, which ApplyKeys() and Accelerators() must
 * number alike.
 */
#include "editor/shell/customize/Customization.h"

#include <algorithm>
#include <set>
#include <sstream>

#include <wx/aui/auibar.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/menu.h>

#include "editor/model/DocServices.h"
#include "editor/shell/customize/CustomizeDlg.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/shell/schemes/StyleSchemeViewBar.h"
#include "editor/view/DrawView.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

// Brings the shortcut of each plain entry, submenus included, in line with 'keys'. An entry whose
// command is not in the map loses its shortcut, so the map has to be complete, not a list of
// changes.
void ApplyMenuKeys(wxMenu* menu, const std::map<int, std::string>& keys) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            ApplyMenuKeys(item->GetSubMenu(), keys);
            continue;
        }
        // The recent-file entries (wxID_FILE1 to wxID_FILE9) keep whatever shortcuts they have;
        // they are not commands of the key map.
        if (item->IsSeparator() || (item->GetId() >= wxID_FILE1 && item->GetId() <= wxID_FILE9)) continue;
        auto it = keys.find(item->GetId());
        const std::string wanted = it == keys.end() ? std::string() : it->second;
        std::string current;
        // GetAccel() makes a new object that the caller owns, hence the delete below. The raw,
        // untranslated text is normalized so that it compares with the map's spelling; an equal
        // key leaves the entry untouched.
        if (wxAcceleratorEntry* accel = item->GetAccel()) {
            current = CKeyMap::Normalize(accel->ToRawString().utf8_string());
            delete accel;
        }
        if (wanted == current) continue;
        if (wanted.empty()) {
            item->SetAccel(nullptr);
        } else {
            // A local entry is enough: the menu item takes the key over into its own label and
            // does not keep the pointer.
            wxAcceleratorEntry entry;
            entry.FromString(wxString::FromUTF8(wanted));
            item->SetAccel(&entry);
        }
    }
}

// An item that is not in the menu gives the entry count, which as an insert position means the end
// of the menu.
int PositionOf(wxMenu* menu, wxMenuItem* item) {
    const wxMenuItemList& items = menu->GetMenuItems();
    int i = 0;
    for (wxMenuItem* it : items) {
        if (it == item) return i;
        ++i;
    }
    return int(items.GetCount());
}

}  // namespace

// The toolbar set gets callbacks into this object instead of a pointer to it. The commands
// callback leads to Commands(), which uses m_pToolBars itself, so it can run only after the
// assignment below is done. The frame's handlers bound in BindCommands() hold 'this' as well, so
// this object has to live as long as they can be called.
CCustomization::CCustomization(CMainFrame& frame) : m_frame(frame) {
    auto activeView = [&frame]() -> CDrawView* {
        wxDocManager* manager = frame.GetDocumentManager();
        return manager ? dynamic_cast<CDrawView*>(manager->GetCurrentView()) : nullptr;
    };
    m_pToolBars = std::make_unique<CToolBarSet>(frame, activeView, [this] { return Commands(); });
    m_pToolBars->m_onBarsChanged = [this] { RefreshBarsMenu(); };
    m_pToolBars->m_isCustomizing = [this] { return m_pDialog && m_pDialog->IsShown(); };
    BindCommands();
}

// Deleting the dialog runs its m_onGone, which sets m_pDialog to null. That happens here in the
// body, while the toolbars and the key map that the pages refer to still exist. Without an open
// dialog the pointer is null and nothing happens.
CCustomization::~CCustomization() { delete m_pDialog; }

std::vector<CommandEntry> CCustomization::Commands() const {
    std::vector<CommandEntry> commands = CCommandCatalog::FromMenuBar(m_frame.GetMenuBar());
    // The search runs over the growing list, so a command on two toolbars is listed once, under
    // the first, and a command that a menu holds keeps the menu's category.
    for (const CommandEntry& e : m_pToolBars->ButtonCommands())
        if (!CCommandCatalog::Find(commands, e.id)) commands.push_back(e);
    return commands;
}

// Menu titles come first and in menu order, even for a menu without commands; further categories
// follow in the order Commands() first names them.
std::vector<wxString> CCustomization::Categories() const {
    std::vector<wxString> titles = MenuTitles();
    for (const CommandEntry& e : Commands())
        if (std::find(titles.begin(), titles.end(), e.category) == titles.end()) titles.push_back(e.category);
    return titles;
}

void CCustomization::Start() {
    // The user tools; a start without any gets the first three.
    m_tools.Load();
    // Saved only when the defaults were put in; otherwise the store already holds what was just
    // read.
    if (m_tools.AddDefaultsIfEmpty(DesktopApps::Env::FromProcess())) m_tools.Save();
    if (wxMenu* tools = ToolsMenu()) {
        // The anchor marks the place before which RefreshUserTools() inserts the tools. Without a
        // tools menu it stays null and no tool entries are made.
        m_toolsAnchor = tools->AppendSeparator();
        tools->Append(kCustomizeCommand, U("自定义..."));
        tools->Append(kKeyMapCommand, U("键盘映射..."));
    }
    RefreshToolsMenu();
    // The commands the user added to menus, at their ends.
    LoadMenus();
    RefreshBarsMenu();
    // The menus are whole now: what the bars and menus hold shows, whatever was made after the bars.
    m_bStarted = true;
    // The calls to CommandsChanged() from the two refreshes above returned at once because
    // m_bStarted was false. This one does the work for all of them, still without applying keys,
    // since m_bKeysStarted is not set yet.
    CommandsChanged();
    // The keys the menus were made with are the built-in ones.
    m_keyMap.SetBuiltIn(CKeyMap::FromMenuBar(m_frame.GetMenuBar()));
    m_keyMap.Load(CommandIds());
    m_bKeysStarted = true;
    // In force, not stored again: the store holds what was read (kept keys included).
    ApplyKeys();
}

std::vector<int> CCustomization::CommandIds() const {
    std::vector<int> ids;
    for (const CommandEntry& e : Commands()) ids.push_back(e.id);
    return ids;
}

// --- commands -------------------------------------------------------------------------------------------

void CCustomization::BindCommands() {
    // The handlers sit on the frame, so the same command id works from a menu, a toolbar button or
    // a key.
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) { OpenCustomizeDialog(); }, kCustomizeCommand);
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        CKeyMapDlg dialog(&m_frame, *this);
        dialog.ShowModal();
    }, kKeyMapCommand);
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        const wxString name = CToolBarSet::UserBarName(e.GetId() - kUserBarFirst);
        m_frame.ToggleKeepingFocus([this, &name] { m_pToolBars->Show(name, !m_pToolBars->IsShown(name)); });
    }, kUserBarFirst, kUserBarFirst + CToolBarSet::kUserBars - 1);
    m_frame.Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        const wxString name = CToolBarSet::UserBarName(e.GetId() - kUserBarFirst);
        e.Enable(m_pToolBars->GetBar(name) != nullptr);
        e.Check(m_pToolBars->IsShown(name));
    }, kUserBarFirst, kUserBarFirst + CToolBarSet::kUserBars - 1);
    // A tool's index is its id minus kUserToolFirst, the reverse of what RefreshUserTools() gives
    // out. RunTool() checks the index, as an id of the range may have no tool behind it.
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent& e) { RunTool(size_t(e.GetId() - kUserToolFirst)); },
                 kUserToolFirst, kUserToolLast);
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        // Proxy ids count from 12500, so id 12503 stands for m_proxies[3]. The command goes
        // through RunCommand(), so a disabled command does not run from its key either.
        const size_t i = size_t(e.GetId() - kKeyProxyFirst);
        if (i < m_proxies.size()) RunCommand(m_proxies[i]);
    }, kKeyProxyFirst, kKeyProxyLast);
    // A right click on a toolbar, on a button or beside them, and on the empty part of the bars' docks.
    m_frame.Bind(wxEVT_AUITOOLBAR_RIGHT_CLICK, [this](wxAuiToolBarEvent& e) {
        // PopupMenu() returns once the menu is closed, so a menu on the stack is enough here and
        // in the handler below.
        auto* bar = dynamic_cast<wxAuiToolBar*>(e.GetEventObject());
        if (!bar) return;
        wxMenu menu;
        FillToolbarMenu(menu);
        bar->PopupMenu(&menu);
    });
    m_frame.Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) {
        // Skipped first, so that the click still reaches the other handlers whether or not a menu
        // opens.
        e.Skip();
        if (!IsToolbarDockArea(e.GetPosition())) return;
        wxMenu menu;
        FillToolbarMenu(menu);
        m_frame.PopupMenu(&menu, e.GetPosition());
    });
}

// Asks for the command's state through an update-UI event, as a menu does before it opens. A
// command is refused only when a handler explicitly disabled it; one that nobody answers for still
// goes out. For a checkable command the event carries the state after the click, as a check item's
// would: checked now sends 0, unchecked sends 1. The result tells whether a handler took the
// event.
bool CCustomization::RunCommand(int command) {
    wxUpdateUIEvent ui(command);
    ui.SetEventObject(&m_frame);
    m_frame.ProcessWindowEvent(ui);
    if (ui.GetSetEnabled() && !ui.GetEnabled()) return false;
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(&m_frame);
    if (ui.GetSetChecked()) event.SetInt(ui.GetChecked() ? 0 : 1);
    return m_frame.ProcessWindowEvent(event);
}

// --- key map --------------------------------------------------------------------------------------------

void CCustomization::KeyMapChanged() {
    // Applying comes before saving, so the menus and accelerators already follow the new map when
    // it is stored. Start() calls ApplyKeys() alone, as there is nothing new to store.
    ApplyKeys();
    m_keyMap.Save();
}

// The first keys go into the menu entries, the rest into m_proxies. The proxies are refilled
// before RefreshAccelerators(), so that the accelerators and the commands behind their ids come
// from the same state of the key map.
void CCustomization::ApplyKeys() {
    if (wxMenuBar* bar = m_frame.GetMenuBar()) {
        const std::map<int, std::string> keys = m_keyMap.MenuKeys();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) ApplyMenuKeys(bar->GetMenu(i), keys);
    }
    m_proxies.clear();
    // The ids 12500 to 12755 leave room for 256 keys. With 255 stored the next id is 12755 and
    // still fits; with 256 it would be 12756, and the remaining keys are dropped.
    for (const auto& [key, command] : FrameKeys())
        if (kKeyProxyFirst + int(m_proxies.size()) <= kKeyProxyLast) m_proxies.push_back(command);
    m_frame.RefreshAccelerators();
}

namespace {

// The commands of plain entries of a menu and its submenus (not the entries that open a submenu).
void CollectEntries(const wxMenu* menu, std::set<int>& ids) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) CollectEntries(item->GetSubMenu(), ids);
        else if (!item->IsSeparator()) ids.insert(item->GetId());
    }
}

}  // namespace

// The order of this list is the numbering of the proxy ids: entry i belongs to kKeyProxyFirst + i.
// The further keys come first, then the first keys that no menu entry can show.
std::vector<std::pair<std::string, int>> CCustomization::FrameKeys() const {
    std::vector<std::pair<std::string, int>> keys = m_keyMap.ExtraKeys();
    // A command without a plain menu entry (a toolbar's own, or one whose entry is a submenu of
    // choices) has no entry to carry its first key either.
    std::set<int> entries;
    if (const wxMenuBar* bar = m_frame.GetMenuBar())
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) CollectEntries(bar->GetMenu(i), entries);
    // MenuKeys() maps a command to its key, while this list holds the key first, so the two change
    // places.
    for (const auto& [command, key] : m_keyMap.MenuKeys())
        if (!entries.count(command)) keys.emplace_back(key, command);
    return keys;
}

// Builds the accelerator table from the same list as m_proxies. Both have to walk FrameKeys() in
// the same order and stop at the same id, or a key would start another command.
std::vector<wxAcceleratorEntry> CCustomization::Accelerators() const {
    std::vector<wxAcceleratorEntry> entries;
    int i = 0;
    for (const auto& [key, command] : FrameKeys()) {
        if (kKeyProxyFirst + i > kKeyProxyLast) break;
        wxAcceleratorEntry entry;
        if (entry.FromString(wxString::FromUTF8(key))) entries.emplace_back(entry.GetFlags(), entry.GetKeyCode(), kKeyProxyFirst + i);
        // Counts also when the key's text could not be parsed. If the second of three keys fails,
        // the ids used are 12500 and 12502, and m_proxies[2] still belongs to the third.
        ++i;
    }
    return entries;
}

// --- user tools -------------------------------------------------------------------------------------------

wxMenu* CCustomization::ToolsMenu() const {
    wxMenuBar* bar = m_frame.GetMenuBar();
    // The menu is found by its title, and a title's place in the list is taken as the menu's place
    // on the bar.
    const std::vector<wxString> titles = CCommandCatalog::Categories(bar);
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == U("工具")) return bar->GetMenu(i);
    return nullptr;
}

void CCustomization::ToolsChanged() {
    // KeyMapChanged() comes last because the tool entries are made anew without shortcuts and need
    // their keys put back.
    m_tools.Save();
    RefreshToolsMenu();
    KeyMapChanged();
}

void CCustomization::RefreshToolsMenu() {
    RefreshUserTools();
    CommandsChanged();
}

// Destroys all tool entries and makes them again before the anchor. Destroy() deletes the items,
// so the list of pointers is cleared at once.
void CCustomization::RefreshUserTools() {
    wxMenu* menu = ToolsMenu();
    if (!menu || !m_toolsAnchor) return;
    for (wxMenuItem* item : m_toolItems) menu->Destroy(item);
    m_toolItems.clear();
    const std::vector<CUserTool>& tools = m_tools.Tools();
    if (tools.empty()) return;
    // With the anchor at position 5 and two tools, the separator goes to 5, the tools to 6 and 7,
    // and the anchor ends up at 8.
    int at = PositionOf(menu, m_toolsAnchor);
    m_toolItems.push_back(menu->InsertSeparator(size_t(at++)));
    for (size_t i = 0; i < tools.size() && i < CUserTools::kMaxTools; ++i) {
        // A tool without a label shows its command. The id goes by the tool's place in the list,
        // so after a move a key set for that id starts the tool that now stands there.
        const std::string& label = tools[i].label.empty() ? tools[i].command : tools[i].label;
        m_toolItems.push_back(menu->Insert(size_t(at++), kUserToolFirst + int(i), wxString::FromUTF8(label)));
    }
}

// An index without a tool starts nothing and gives an empty message.
std::string CCustomization::RunTool(size_t index) {
    if (index >= m_tools.Tools().size()) return "";
    std::string drawing, title;
    if (wxDocManager* manager = m_frame.GetDocumentManager())
        if (wxDocument* doc = manager->GetCurrentDocument()) {
            title = doc->GetUserReadableName().utf8_string();
            // The path is passed on only when the file exists on disk. For a drawing not saved yet
            // the tool gets the title and an empty path.
            if (!doc->GetFilename().empty() && wxFileExists(doc->GetFilename())) drawing = doc->GetFilename().utf8_string();
        }
    const std::string message =
        CUserTools::Run(m_tools.Tools()[index], CUserTools::Context::FromProcess(drawing, title));
    if (!message.empty()) GetDocServices().ShowMessage(message);
    return message;
}

// --- menus --------------------------------------------------------------------------------------------------

std::vector<wxString> CCustomization::MenuTitles() const { return CCommandCatalog::Categories(m_frame.GetMenuBar()); }

// Filters the stored list down to commands that exist now, keeping the order. Positions in the
// result therefore differ from those in m_menuAdds.
std::vector<int> CCustomization::AddedToMenu(size_t menu) const {
    std::vector<int> shown;
    auto it = m_menuAdds.find(menu);
    if (it == m_menuAdds.end()) return shown;
    const std::vector<CommandEntry> commands = Commands();
    for (int id : it->second)
        if (CCommandCatalog::Find(commands, id)) shown.push_back(id);
    return shown;
}

// Refuses a menu index past the bar and an unknown command. The list as it was shown and the list
// as it should be shown both go to KeepUnshown(), which carries the change over to the stored list
// with its hidden commands.
bool CCustomization::AddToMenu(size_t menu, int command) {
    const std::vector<CommandEntry> commands = Commands();
    if (menu >= MenuTitles().size() || !CCommandCatalog::Find(commands, command)) return false;
    std::vector<int> shown = AddedToMenu(menu);
    const std::vector<int> before = shown;
    shown.push_back(command);
    m_menuAdds[menu] = CCommandCatalog::KeepUnshown(m_menuAdds[menu], before, shown);
    RefreshAddedMenus();
    SaveMenus();
    return true;
}

// 'index' counts the shown entries. With 10, 20, 30 stored and 20 not available now, index 1
// removes 30, and 20 stays stored.
bool CCustomization::RemoveFromMenu(size_t menu, size_t index) {
    std::vector<int> shown = AddedToMenu(menu);
    if (index >= shown.size()) return false;
    const std::vector<int> before = shown;
    shown.erase(shown.begin() + ptrdiff_t(index));
    std::vector<int>& added = m_menuAdds[menu];
    added = CCommandCatalog::KeepUnshown(added, before, shown);
    // An emptied list is dropped from the map, so nothing is stored for that menu. 'added' refers
    // into the map and must not be used after this.
    if (added.empty()) m_menuAdds.erase(menu);
    RefreshAddedMenus();
    SaveMenus();
    return true;
}

// The order matters: kept keys come into force before RefreshAddedMenus(), because that ends by
// applying the key map to the menus.
void CCustomization::CommandsChanged() {
    if (!m_bStarted) return;
    m_pToolBars->CommandsChanged();
    // The keys kept for commands that have come are in force from now on.
    if (m_bKeysStarted) m_keyMap.CommandsArrived(CommandIds());
    RefreshAddedMenus();
}

void CCustomization::ResetMenus() {
    m_menuAdds.clear();
    RefreshAddedMenus();
    SaveMenus();
}

// Takes all added entries out of the menus and puts them back from m_menuAdds. Calling it again
// with nothing changed gives the same menus.
void CCustomization::RefreshAddedMenus() {
    wxMenuBar* bar = m_frame.GetMenuBar();
    if (!bar) return;
    // The old entries go before Commands() is asked. They are part of the menu bar, so a command
    // that is otherwise gone would still be found through its own added entry.
    for (wxMenuItem* item : m_addedItems)
        if (wxMenu* menu = item->GetMenu()) menu->Destroy(item);
    m_addedItems.clear();
    // The labels come from the menus as they stand without the added entries.
    const std::vector<CommandEntry> commands = Commands();
    for (const auto& [index, ids] : m_menuAdds) {
        if (index >= bar->GetMenuCount()) continue;
        wxMenu* menu = bar->GetMenu(index);
        // Only the commands this run has show; the separator comes with the first of them.
        const size_t first = menu->GetMenuItemCount();
        bool any = false;
        for (int id : ids)
            if (const CommandEntry* entry = CCommandCatalog::Find(commands, id)) {
                if (!any) menu->AppendSeparator();
                any = true;
                entry->check ? menu->AppendCheckItem(id, entry->label) : menu->Append(id, entry->label);
            }
        // As the frame's popup menus: the colour commands offer the format bar's colours.
        m_frame.OnShowPopupMenu(*menu);
        // Everything from 'first' on is remembered, the separator and whatever OnShowPopupMenu()
        // put at the end included, so that the next refresh removes it all.
        for (size_t i = first; i < menu->GetMenuItemCount(); ++i) m_addedItems.push_back(menu->FindItemByPosition(i));
    }
    // The keys on the entries made anew, and in the frame's accelerators the first key of a command
    // whose only plain entry went (or that has one now).
    if (m_bKeysStarted) ApplyKeys();
}

void CCustomization::SaveMenus() const {
    CDrawXmlSetting store;
    // The whole key goes first, so menus that no longer have added commands leave nothing behind
    // in the store.
    store.DeleteKey(kMenuStoreKey, false);
    const std::vector<wxString> titles = MenuTitles();
    for (const auto& [index, ids] : m_menuAdds) {
        if (index >= titles.size()) continue;
        CDrawXmlSetting menu;
        if (!menu.OpenKey(std::string(kMenuStoreKey) + "\\Menu" + std::to_string(index))) continue;
        std::string text;
        // The ids are joined with single spaces, so 101 and 205 become "101 205", which
        // LoadMenus() reads back with a stream.
        for (int id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
        menu.Write("Title", titles[index].utf8_string());
        menu.Write("Items", text);
    }
}

void CCustomization::LoadMenus() {
    m_menuAdds.clear();
    const std::vector<wxString> titles = MenuTitles();
    // The number in the key only tells the entries apart. The title decides: commands stored under
    // Menu3 go to index 5 if the menu of that title now stands there. A title that is not found is
    // skipped.
    for (size_t i = 0; i < 32; ++i) {
        CDrawXmlSetting store;
        if (!store.FindKey(std::string(kMenuStoreKey) + "\\Menu" + std::to_string(i))) continue;
        std::string title, text;
        store.Read("Title", title);
        store.Read("Items", text);
        // The menu of that title, wherever it stands now.
        auto at = std::find(titles.begin(), titles.end(), wxString::FromUTF8(title));
        if (at == titles.end()) continue;
        // Every command, also one that is not there yet: it shows once it is (CommandsChanged).
        std::istringstream in(text);
        int id = 0;
        // Reading ends at the first piece of text that is not a number; ids of zero or below are
        // passed over.
        while (in >> id)
            if (id > 0) m_menuAdds[size_t(at - titles.begin())].push_back(id);
    }
}

// --- bars menu and windows ----------------------------------------------------------------------------------------

void CCustomization::RefreshBarsMenu() {
    wxMenu* menu = m_frame.GetBarsMenu();
    if (!menu) return;
    // The entries are always rebuilt as a block at the end of the menu: a separator, the user
    // toolbars there are, a second separator if there was one at least, and the customise entry.
    for (wxMenuItem* item : m_barItems) menu->Destroy(item);
    m_barItems.clear();
    m_barItems.push_back(menu->AppendSeparator());
    bool any = false;
    for (int i = 0; i < CToolBarSet::kUserBars; ++i)
        if (m_pToolBars->GetUserBar(i)) {
            // The id goes by the toolbar's slot, not by its place in the menu. With slots 0 and 2
            // in use, the second entry has the id kUserBarFirst + 2, as the handlers in
            // BindCommands() expect.
            m_barItems.push_back(menu->AppendCheckItem(kUserBarFirst + i, m_pToolBars->GetTitle(CToolBarSet::UserBarName(i))));
            any = true;
        }
    if (any) m_barItems.push_back(menu->AppendSeparator());
    m_barItems.push_back(menu->Append(kCustomizeCommand, U("自定义")));
    CommandsChanged();  // the user toolbars' commands
}

void CCustomization::FillToolbarMenu(wxMenu& menu) const {
    // The built-in bars under the toolbar menu's own names, the style-scheme panel ("图案填充", a
    // panel's entry: no check mark), the user toolbars and the customise entry.
    const std::pair<const char*, const char*> bars[] = {{"MainToolBar", "标准工具条"}, {nullptr, nullptr},
                                                        {"FormatBar", "属性设置"},    {"DrawingBar", "图形绘制"},
                                                        {"AdjustBar", "调整工具条"},  {"AlignSnapBar", "吸附工具"}};
    // The pair without a name stands for a separator; a named bar that does not exist is left out.
    // No check mark is set here: the update-UI events sent when the menu opens do that.
    for (const auto& [name, text] : bars) {
        if (!name) menu.AppendSeparator();
        else if (m_pToolBars->GetBar(name)) menu.AppendCheckItem(m_frame.GetPaneToggleCommand(name), U(text));
    }
    menu.Append(ViewCmd::Cmd(CStyleSchemeViewBar::kBarId), U("图案填充"));
    menu.AppendSeparator();
    bool any = false;
    for (int i = 0; i < CToolBarSet::kUserBars; ++i)
        if (m_pToolBars->GetUserBar(i)) {
            menu.AppendCheckItem(kUserBarFirst + i, m_pToolBars->GetTitle(CToolBarSet::UserBarName(i)));
            any = true;
        }
    if (any) menu.AppendSeparator();
    menu.Append(kCustomizeCommand, U("自定义"));
}

bool CCustomization::IsToolbarDockArea(const wxPoint& point) const {
    // A dock of toolbars spans the frame's width (top and bottom) or height (left and right) over the
    // rows of the bars docked there.
    wxAuiManager& aui = m_frame.GetAuiManager();
    const wxSize client = m_frame.GetClientSize();
    const wxAuiPaneInfoArray& panes = aui.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& pane = panes[i];
        if (!pane.IsToolbar() || !pane.IsShown() || !pane.IsDocked() || pane.rect.IsEmpty()) continue;
        const bool across = pane.dock_direction == wxAUI_DOCK_TOP || pane.dock_direction == wxAUI_DOCK_BOTTOM;
        // A top bar at y 0 with height 28 in a client area 1000 wide gives the band 0,0 to
        // 1000,28. A click at 900,10 counts even if the bar itself ends at 300.
        const wxRect band = across ? wxRect(0, pane.rect.y, client.x, pane.rect.height)
                                   : wxRect(pane.rect.x, 0, pane.rect.width, client.y);
        if (band.Contains(point)) return true;
    }
    return false;
}

int CCustomization::MenuAtPoint(const wxPoint& screen) const {
    wxMenuBar* bar = m_frame.GetMenuBar();
    if (!bar || !bar->IsShownOnScreen() || !bar->GetScreenRect().Contains(screen)) return -1;
    // The toolkit lays the titles out from the bar's left edge, each as wide as its text as shown (the
    // mnemonic underlined in place of its '&') with the same room beside it.
    int x = bar->GetScreenRect().x;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        wxString shown;
        const wxString label = bar->GetMenuLabel(i);
        for (size_t k = 0; k < label.length(); ++k) {
            if (label[k] == '&' && k + 1 < label.length()) ++k;  // "&F" shows F, "&&" shows &
            shown += label[k];
        }
        // 'x' is now the right edge of title i. With texts 30 and 40 wide, the first title covers
        // 0 to 47 and the second 48 to 105 from the bar's left edge; a point further right belongs
        // to no menu.
        x += bar->GetTextExtent(shown).x + kMenuTitleRoom;
        if (screen.x < x) return int(i);
    }
    return -1;
}

// A toolbar under the pointer counts only if the set holds that very object under its name. One it
// does not hold is refused, without trying the menu titles.
bool CCustomization::IsDropTarget(const wxPoint& screen) const {
    if (CToolBar* bar = CToolBar::AtPoint(screen)) return m_pToolBars->GetBar(bar->GetName()) == bar;
    return MenuAtPoint(screen) >= 0;
}

bool CCustomization::DropCommand(int command, const wxPoint& screen) {
    if (CToolBar* bar = CToolBar::AtPoint(screen)) {
        if (m_pToolBars->GetBar(bar->GetName()) != bar) return false;
        return m_pToolBars->AddCommand(bar->GetName(), command, bar->DropIndex(screen));
    }
    const int menu = MenuAtPoint(screen);
    return menu >= 0 && AddToMenu(size_t(menu), command);
}

// There is one dialog at a time, kept until it is destroyed. It destroys itself when closed, and
// m_onGone then clears the pointer, so the next call makes a new one. A negative page leaves the
// current page as it is, without a reload.
CCustomizeDlg* CCustomization::OpenCustomizeDialog(int page) {
    if (!m_pDialog) {
        m_pDialog = new CCustomizeDlg(&m_frame, *this);
        m_pDialog->m_onGone = [this] { m_pDialog = nullptr; };
    }
    if (page >= 0) m_pDialog->SelectPage(page);
    m_pDialog->Show();
    m_pDialog->Raise();
    return m_pDialog;
}
