/*
 * Builds the modeless customise dialog with its five pages and the modal key-map dialog, which
 * uses the keyboard page alone. The pages copy commands, bars and tools into their lists and pass
 * each change straight to CCustomization or to the object behind it, so there is no OK or Cancel
 * step. They rely on list rows matching the vectors read with them, and therefore fill both
 * together. Setting a selection from code sends no event, so the code that sets one also refreshes
 * whatever depends on it. Showing a page reloads it, since the state may have changed elsewhere.
 */
#include "editor/shell/customize/CustomizeDlg.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/cursor.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeToolBars.h"

namespace {

// The literals are UTF-8 in the source; converting them explicitly keeps the Chinese texts right
// whatever the system's locale is.
wxString U(const char* text) { return wxString::FromUTF8(text); }

wxStaticText* Label(wxWindow* parent, const char* text) { return new wxStaticText(parent, wxID_ANY, U(text)); }

// The handler keeps its own copy of 'action', so the caller may pass a temporary lambda. Whatever
// the lambda refers to has to live as long as the button.
wxButton* Button(wxWindow* parent, const char* text, std::function<void()> action) {
    auto* button = new wxButton(parent, wxID_ANY, U(text));
    button->Bind(wxEVT_BUTTON, [action](wxCommandEvent&) { action(); });
    return button;
}

// A label above a control, as one column.
wxSizer* Titled(wxWindow* parent, const char* text, wxWindow* control, int proportion = 1) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(Label(parent, text), 0, wxBOTTOM, 3);
    column->Add(control, proportion, wxEXPAND);
    return column;
}

// The space on top leaves out the height of the label that Titled() sets above a list, so the
// buttons start beside the list itself.
wxSizer* ButtonColumn(std::initializer_list<wxButton*> buttons) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(18);
    for (wxButton* b : buttons) column->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
    return column;
}

// Gives -1 (wxNOT_FOUND) when nothing is chosen; the callers test for that before they use it as
// an index.
int Selected(const wxListBox* list) { return list->GetSelection(); }

// Fills a list anew with 'texts', keeping the chosen place (the first without one).
void Refill(wxItemContainer& list, const std::vector<wxString>& texts) {
    // The place is kept by number, not by text: row 4 chosen and three new texts gives row 2, and
    // no choice gives row 0. The selection sends no event, so callers fill the dependent lists
    // themselves.
    const int selected = std::max(0, list.GetSelection());
    list.Clear();
    for (const wxString& text : texts) list.Append(text);
    if (list.GetCount() > 0) list.SetSelection(std::min(selected, int(list.GetCount()) - 1));
}

// The commands of one category, into 'list' and answered.
std::vector<CommandEntry> ShowCategory(const std::vector<CommandEntry>& all, const wxString& category, wxListBox* list) {
    // Row i of the list and element i of the result are the same command. The pages look up ids by
    // row, so the list must not be sorted. No row is chosen afterwards.
    std::vector<CommandEntry> shown;
    list->Clear();
    for (const CommandEntry& e : all)
        if (e.category == category) {
            shown.push_back(e);
            list->Append(e.label);
        }
    return shown;
}

}  // namespace

// --- 命令 ---------------------------------------------------------------------------------------------

CCommandsPage::CCommandsPage(wxWindow* parent, CCustomization& customization) : wxPanel(parent), m_c(customization) {
    // The controls are children of the page, which deletes them with itself; the members only
    // point to them.
    m_categories = new wxListBox(this, wxID_ANY);
    m_commands = new wxListBox(this, wxID_ANY);
    m_target = new wxChoice(this, wxID_ANY);
    m_add = Button(this, "添加", [this] { AddSelected(); });
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(Titled(this, "类别:", m_categories), 2, wxEXPAND | wxRIGHT, 8);
    lists->Add(Titled(this, "命令:", m_commands), 3, wxEXPAND);
    auto* target = new wxBoxSizer(wxHORIZONTAL);
    target->Add(Label(this, "添加到:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    target->Add(m_target, 1, wxRIGHT, 6);
    target->Add(m_add);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(lists, 1, wxEXPAND | wxALL, 8);
    top->Add(target, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(top);
    m_categories->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillCommands(); });
    BindDrag();
    // Comes last because it fills all the lists made above.
    Reload();
}

void CCommandsPage::BindDrag() {
    // The list only starts the drag: the page holds the pointer for it (a list box of the toolkit
    // does not hear the pointer while it holds it itself).
    m_commands->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        // Only remembers the entry and the place. A press beside the entries gives a negative
        // index, and no drag starts from it.
        m_pressed = m_commands->HitTest(e.GetPosition());
        m_pressedAt = e.GetPosition();
        e.Skip();  // the list chooses the entry
    });
    m_commands->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        e.Skip();
        // The drag starts once the pointer has moved by the system's drag distance in either
        // direction. With a distance of 4, a move of 3,3 is still a click, while 4,0 starts the
        // drag.
        const wxPoint moved = e.GetPosition() - m_pressedAt;
        if (m_dragged || !e.LeftIsDown() || m_pressed < 0 || size_t(m_pressed) >= m_shown.size() ||
            (std::abs(moved.x) < wxSystemSettings::GetMetric(wxSYS_DRAG_X, this) &&
             std::abs(moved.y) < wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this)))
            return;
        // The command id also serves as the flag that a drag is on; 0 means none.
        m_dragged = m_shown[size_t(m_pressed)].id;
        // Puts the choice back on the entry that was pressed, in case the list followed the
        // pointer meanwhile.
        m_commands->SetSelection(m_pressed);
        // With the capture, moves and the release reach the page even outside the dialog, where
        // the targets are. The handlers bound to the page below take over from here.
        if (!HasCapture()) CaptureMouse();
        ShowDropCursor(m_commands->ClientToScreen(e.GetPosition()));
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        if (m_dragged) ShowDropCursor(ClientToScreen(e.GetPosition()));
        else e.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        // Read before EndDrag(), which sets m_dragged back to 0.
        const int command = m_dragged;
        EndDrag();
        if (!command) {
            e.Skip();
            return;
        }
        const wxPoint screen = ClientToScreen(e.GetPosition());
        // Letting go over the dialog itself cancels the drag, even if a toolbar lies behind it.
        if (wxGetTopLevelParent(this)->GetScreenRect().Contains(screen)) return;
        // The bar is made afresh: not while a window of the dialog handles the pointer.
        CallAfter([this, command, screen] { m_c.DropCommand(command, screen); });
    });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        // The capture is already gone at this point, so there is nothing to release, only the
        // state to clear. The toolkit requires a window that captures the pointer to handle this
        // event.
        m_dragged = 0;
        m_pressed = -1;
        SetCursor(wxNullCursor);
    });
}

void CCommandsPage::ShowDropCursor(const wxPoint& screen) {
    // Over a toolbar or a menu's title the command is taken; elsewhere (this dialog too) it is not.
    const bool taken = !wxGetTopLevelParent(this)->GetScreenRect().Contains(screen) && m_c.IsDropTarget(screen);
    SetCursor(wxCursor(taken ? wxCURSOR_HAND : wxCURSOR_NO_ENTRY));
}

// Also runs after a plain click, when only the press has to be forgotten: no capture was taken and
// no cursor set.
void CCommandsPage::EndDrag() {
    const bool dragging = m_dragged != 0;
    m_dragged = 0;
    m_pressed = -1;
    if (!dragging) return;
    if (HasCapture()) ReleaseMouse();
    SetCursor(wxNullCursor);
}

// Takes a fresh copy of the commands first, because FillCommands() filters m_all. The targets are
// the toolbars and then the menus, an order AddSelected() counts on; the prefix tells a menu from
// a toolbar with the same title.
void CCommandsPage::Reload() {
    m_all = m_c.Commands();
    Refill(*m_categories, m_c.Categories());
    FillCommands();
    m_targetBars = m_c.ToolBars().BarNames();
    std::vector<wxString> targets;
    for (const wxString& name : m_targetBars) targets.push_back(m_c.ToolBars().GetTitle(name));
    for (const wxString& title : m_c.MenuTitles()) targets.push_back(U("菜单: ") + title);
    Refill(*m_target, targets);
}

void CCommandsPage::FillCommands() { m_shown = ShowCategory(m_all, m_categories->GetStringSelection(), m_commands); }

// Makes the three choices by their exact texts. When the command or the target is not found, the
// new category stays chosen but the result is false.
bool CCommandsPage::Choose(const wxString& category, const wxString& command, const wxString& target) {
    const int c = m_categories->FindString(category, true);
    if (c == wxNOT_FOUND) return false;
    m_categories->SetSelection(c);
    FillCommands();
    const int k = m_commands->FindString(command, true);
    const int t = m_target->FindString(target, true);
    if (k == wxNOT_FOUND || t == wxNOT_FOUND) return false;
    m_commands->SetSelection(k);
    m_target->SetSelection(t);
    return true;
}

bool CCommandsPage::AddSelected() {
    const int k = Selected(m_commands), t = m_target->GetSelection();
    if (k < 0 || size_t(k) >= m_shown.size() || t < 0) return false;
    const int command = m_shown[size_t(k)].id;
    // Rows below the number of toolbars are toolbars, the rest are menus. With six toolbars, row 8
    // is menu 2.
    if (size_t(t) < m_targetBars.size()) return m_c.ToolBars().AddCommand(m_targetBars[size_t(t)], command);
    return m_c.AddToMenu(size_t(t) - m_targetBars.size(), command);
}

// --- 工具条 ---------------------------------------------------------------------------------------------

CToolBarsPage::CToolBarsPage(wxWindow* parent, CCustomization& customization) : wxPanel(parent), m_c(customization) {
    // The question for a title is a member function object, so the buttons reach it through one
    // place. Cancelling and a title of blanks alone both give an empty string, which the callers
    // take as no.
    m_askTitle = [this](const wxString& caption, const wxString& proposed) {
        wxTextEntryDialog ask(this, U("工具条名称:"), caption, proposed);
        return ask.ShowModal() == wxID_OK ? ask.GetValue().Trim().Trim(false) : wxString();
    };
    // The buttons' handlers keep this reference, so the toolbar set has to outlive the page.
    CToolBarSet& bars = m_c.ToolBars();
    m_bars = new wxCheckListBox(this, wxID_ANY);
    m_items = new wxListBox(this, wxID_ANY);
    m_new = Button(this, "新建...", [this, &bars] {
        const wxString title = m_askTitle(U("新建工具条"), bars.NextUserBarTitle());
        if (title.empty()) return;
        const int index = bars.NewUserBar(title);
        Reload();
        // A negative index means that no toolbar was made. Otherwise the new one is chosen, after
        // Reload() has put it into the list.
        if (index >= 0) SelectBar(title);
    });
    m_rename = Button(this, "重命名...", [this, &bars] {
        // Built-in toolbars have no user index; the negative result ends the action here and in
        // the delete below.
        const int index = CToolBarSet::UserBarIndex(SelectedBar());
        if (index < 0) return;
        const wxString title = m_askTitle(U("重命名工具条"), bars.GetTitle(SelectedBar()));
        // An empty title or a refused name leaves the toolbar and the list as they were.
        if (title.empty() || !bars.RenameUserBar(index, title)) return;
        Reload();
        SelectBar(title);
    });
    m_delete = Button(this, "删除", [this, &bars] {
        const int index = CToolBarSet::UserBarIndex(SelectedBar());
        if (index < 0) return;
        const wxString question = wxString::Format(U("删除工具条“%s”吗？"), bars.GetTitle(SelectedBar()));
        if (wxMessageBox(question, U("自定义"), wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
        bars.DeleteUserBar(index);
        Reload();
    });
    m_reset = Button(this, "重置", [this, &bars] {
        bars.Reset(SelectedBar());
        FillItems();
    });
    m_removeItem = Button(this, "删除按钮", [this, &bars] {
        // Both the choice and the first visible row are read before FillItems(), which empties the
        // list and loses them.
        const int i = Selected(m_items), top = m_items->GetTopItem();
        if (i >= 0 && bars.RemoveItem(SelectedBar(), size_t(i))) {
            FillItems();
            // The button that moved up into the gap is chosen, or the new last one: removing row 4
            // of five chooses row 3. Repeated clicks thus remove one button after another.
            if (m_items->GetCount() > 0) m_items->SetSelection(std::min(i, int(m_items->GetCount()) - 1));
            if (top >= 0 && top < int(m_items->GetCount())) m_items->SetFirstItem(top);  // the list stays where it was
            UpdateButtons();
        }
    });
    // Shared by the two buttons below. The choice follows the moved button to row i + step, so it
    // can be moved again at once; a refused move leaves the list alone.
    auto move = [this, &bars](int step) {
        const int i = Selected(m_items);
        if (i >= 0 && bars.MoveItem(SelectedBar(), size_t(i), step)) {
            FillItems();
            m_items->SetSelection(i + step);
            UpdateButtons();
        }
    };
    m_up = Button(this, "上移", [move] { move(-1); });
    m_down = Button(this, "下移", [move] { move(1); });

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Titled(this, "工具条:", m_bars), 3, wxEXPAND | wxRIGHT, 6);
    row->Add(ButtonColumn({m_new, m_rename, m_delete, m_reset}), 0, wxRIGHT, 12);
    row->Add(Titled(this, "按钮:", m_items), 3, wxEXPAND | wxRIGHT, 6);
    row->Add(ButtonColumn({m_removeItem, m_up, m_down}), 0);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 1, wxEXPAND | wxALL, 8);
    SetSizer(top);

    m_bars->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        // The items come first, because UpdateButtons() reads the choice in that list.
        FillItems();
        UpdateButtons();
    });
    m_bars->Bind(wxEVT_CHECKLISTBOX, [this, &bars](wxCommandEvent& e) {
        const size_t i = size_t(e.GetInt());
        // Ticking takes effect at once. The row number leads through m_names to the bar's name,
        // which is what the set works with; the list shows titles.
        if (i < m_names.size()) bars.Show(m_names[i], m_bars->IsChecked(unsigned(i)));
    });
    m_items->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    Reload();
}

// Without a choice the name is empty, and the other methods treat that as no toolbar.
wxString CToolBarsPage::SelectedBar() const {
    const int i = m_bars->GetSelection();
    return i >= 0 && size_t(i) < m_names.size() ? m_names[size_t(i)] : wxString();
}

bool CToolBarsPage::SelectBar(const wxString& title) {
    const int i = m_bars->FindString(title, true);
    if (i == wxNOT_FOUND) return false;
    m_bars->SetSelection(i);
    FillItems();
    UpdateButtons();
    return true;
}

void CToolBarsPage::Reload() {
    // Read before m_names is replaced, since the row is turned into a name through the old list.
    // The same toolbar is then found again by name, even if its row changed.
    const wxString selected = SelectedBar();
    CToolBarSet& bars = m_c.ToolBars();
    m_names = bars.BarNames();
    m_bars->Clear();
    for (size_t i = 0; i < m_names.size(); ++i) {
        m_bars->Append(bars.GetTitle(m_names[i]));
        m_bars->Check(unsigned(i), bars.IsShown(m_names[i]));
        if (m_names[i] == selected) m_bars->SetSelection(int(i));
    }
    // The toolbar chosen before may be gone, as after a delete; the first one takes its place.
    if (m_bars->GetSelection() < 0 && !m_names.empty()) m_bars->SetSelection(0);
    FillItems();
    UpdateButtons();
}

void CToolBarsPage::FillItems() {
    m_items->Clear();
    const wxString name = SelectedBar();
    // One row for each item in the toolbar's order, so a row number can go straight to
    // RemoveItem() and MoveItem().
    for (int id : m_c.ToolBars().ItemsOf(name)) m_items->Append(m_c.ToolBars().ItemText(name, id));
}

void CToolBarsPage::UpdateButtons() {
    const wxString name = SelectedBar();
    // User toolbars can be renamed and deleted, the others reset; without a choice none of the
    // three is possible.
    const bool user = CToolBarSet::UserBarIndex(name) >= 0;
    const int item = Selected(m_items);
    // New is off once the list of bars is as long as the built-in ones and all user slots
    // together.
    m_new->Enable(m_c.ToolBars().BarNames().size() < CToolBarSet::BuiltInBars().size() + CToolBarSet::kUserBars);
    m_rename->Enable(user);
    m_delete->Enable(user);
    m_reset->Enable(!name.empty() && !user);
    m_removeItem->Enable(item >= 0);
    m_up->Enable(item > 0);
    // In a list of five, row 3 can still move down and row 4 cannot. The first test keeps -1, no
    // choice, from passing as the row before the first.
    m_down->Enable(item >= 0 && item + 1 < int(m_items->GetCount()));
}

// --- 菜单 -------------------------------------------------------------------------------------------------

CMenusPage::CMenusPage(wxWindow* parent, CCustomization& customization) : wxPanel(parent), m_c(customization) {
    m_menus = new wxChoice(this, wxID_ANY);
    m_items = new wxListBox(this, wxID_ANY);
    m_remove = Button(this, "删除", [this] {
        const int i = Selected(m_items);
        // The row counts the entries AddedToMenu() lists, which is the numbering RemoveFromMenu()
        // expects.
        if (i >= 0 && m_c.RemoveFromMenu(size_t(m_menus->GetSelection()), size_t(i))) FillItems();
    });
    m_reset = Button(this, "重置菜单", [this] {
        // Clears the additions of all menus, not just of the one shown.
        m_c.ResetMenus();
        FillItems();
    });
    auto* choose = new wxBoxSizer(wxHORIZONTAL);
    choose->Add(Label(this, "菜单:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    choose->Add(m_menus, 1);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Titled(this, "添加的命令:", m_items), 1, wxEXPAND | wxRIGHT, 6);
    row->Add(ButtonColumn({m_remove, m_reset}), 0);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(choose, 0, wxEXPAND | wxALL, 8);
    top->Add(row, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(top);
    m_menus->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillItems(); });
    Reload();
}

void CMenusPage::Reload() {
    Refill(*m_menus, m_c.MenuTitles());
    FillItems();
}

void CMenusPage::FillItems() {
    m_items->Clear();
    const int menu = m_menus->GetSelection();
    if (menu < 0) return;
    const std::vector<CommandEntry> commands = m_c.Commands();
    for (int id : m_c.AddedToMenu(size_t(menu))) {
        const CommandEntry* entry = CCommandCatalog::Find(commands, id);
        // A command that is not found still gets a row with its number. Leaving it out would shift
        // the rows below against the indexes of RemoveFromMenu().
        m_items->Append(entry ? entry->label : wxString::Format("%d", id));
    }
}

// --- 键盘 -------------------------------------------------------------------------------------------------

CKeyboardPage::CKeyboardPage(wxWindow* parent, CCustomization& customization) : wxPanel(parent), m_c(customization) {
    m_categories = new wxChoice(this, wxID_ANY);
    m_commands = new wxListBox(this, wxID_ANY);
    m_keys = new wxListBox(this, wxID_ANY);
    // With these styles Tab and Enter come to the field as keys to be assigned, instead of moving
    // the focus or pressing a button.
    m_newKey = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_PROCESS_TAB | wxTE_PROCESS_ENTER);
    m_assignedTo = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_assign = Button(this, "指定", [this] { AssignKey(); });
    m_remove = Button(this, "删除", [this] { RemoveKey(); });
    m_resetAll = Button(this, "全部重置", [this] { ResetAll(); });

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(Label(this, "类别:"), 0, wxBOTTOM, 3);
    left->Add(m_categories, 0, wxEXPAND | wxBOTTOM, 8);
    left->Add(Titled(this, "命令:", m_commands), 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(Titled(this, "当前键:", m_keys), 1, wxEXPAND | wxBOTTOM, 8);
    right->Add(Label(this, "按新快捷键:"), 0, wxBOTTOM, 3);
    right->Add(m_newKey, 0, wxEXPAND | wxBOTTOM, 4);
    right->Add(m_assignedTo, 0, wxEXPAND | wxBOTTOM, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_assign, 0, wxRIGHT, 4);
    buttons->Add(m_remove, 0, wxRIGHT, 4);
    buttons->Add(m_resetAll);
    right->Add(buttons);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 1, wxEXPAND | wxRIGHT, 12);
    row->Add(right, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 1, wxEXPAND | wxALL, 8);
    SetSizer(top);

    // Each choice refreshes what depends on it: the category fills the commands, a command fills
    // its keys, and both end in UpdateState().
    m_categories->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillCommands(); });
    m_commands->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillKeys(); });
    m_keys->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateState(); });
    // The field shows the key pressed in it, whatever it is; typing there types nothing.
    m_newKey->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        // An empty text means there is no key to show, and the field keeps the last one. The event
        // is not skipped, so the field does not act on the key itself.
        const std::string key = CKeyMap::KeyText(e.GetModifiers(), e.GetKeyCode());
        if (!key.empty()) SetNewKey(key);
    });
    m_newKey->Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
    Reload();
}

void CKeyboardPage::Reload() {
    m_all = m_c.Commands();
    Refill(*m_categories, m_c.Categories());
    FillCommands();
}

void CKeyboardPage::FillCommands() {
    // Read before ShowCategory() empties the list. The same row is chosen again if it still
    // exists, which keeps the command after a plain reload.
    const int selected = Selected(m_commands);
    m_shown = ShowCategory(m_all, m_categories->GetStringSelection(), m_commands);
    if (selected >= 0 && selected < int(m_commands->GetCount())) m_commands->SetSelection(selected);
    FillKeys();
}

// Filling the list anew drops its choice, so UpdateState() turns the remove button off until a key
// is chosen.
void CKeyboardPage::FillKeys() {
    m_keys->Clear();
    for (const std::string& key : m_c.KeyMap().KeysOf(SelectedCommand())) m_keys->Append(wxString::FromUTF8(key));
    UpdateState();
}

// Answers 0 when no command is chosen; the callers take 0 as no command.
int CKeyboardPage::SelectedCommand() const {
    const int i = Selected(m_commands);
    return i >= 0 && size_t(i) < m_shown.size() ? m_shown[size_t(i)].id : 0;
}

bool CKeyboardPage::SelectCommand(const wxString& category, const wxString& label) {
    const int c = m_categories->FindString(category, true);
    if (c == wxNOT_FOUND) return false;
    m_categories->SetSelection(c);
    // Needed before the label is looked up, because setting the category from code sends no event
    // and the list would still hold the old one.
    FillCommands();
    const int k = m_commands->FindString(label, true);
    if (k == wxNOT_FOUND) return false;
    m_commands->SetSelection(k);
    FillKeys();
    return true;
}

void CKeyboardPage::SetNewKey(const std::string& key) {
    // m_key holds the normalized spelling, as the key map is asked for its owner with this text.
    // ChangeValue() shows it without sending a text event.
    m_key = CKeyMap::Normalize(key);
    m_newKey->ChangeValue(wxString::FromUTF8(m_key));
    UpdateState();
}

// Works out the line below the key field and the state of the buttons from m_key and the choices,
// so it has to run after a change of any of them. An owned key names its command, or its number if
// the command is not listed. A free key is shown as unassigned, or with the reason why it cannot
// be assigned; no key leaves the line empty.
void CKeyboardPage::UpdateState() {
    wxString owner;
    if (const int command = m_c.KeyMap().CommandOf(m_key)) {
        const CommandEntry* entry = CCommandCatalog::Find(m_all, command);
        owner = U("当前指定给: ") + (entry ? entry->label : wxString::Format("%d", command));
    } else if (!m_key.empty()) {
        owner = CKeyMap::IsAssignable(m_key)       ? U("当前指定给: [未指定]")
                : CKeyMap::IsInputMethodKey(m_key) ? U("此键留给输入法(按代码输入字符)，不能指定。")
                                                   : U("此键不能指定。");
    }
    m_assignedTo->SetLabel(owner);
    // A key that belongs to another command does not block the button; the line above names the
    // present owner.
    m_assign->Enable(SelectedCommand() != 0 && CKeyMap::IsAssignable(m_key));
    m_remove->Enable(Selected(m_keys) >= 0);
    m_resetAll->Enable(m_c.KeyMap().IsCustomized());
}

bool CKeyboardPage::AssignKey() {
    const int command = SelectedCommand();
    // When the map refuses the key, nothing is applied or stored. Otherwise KeyMapChanged() brings
    // it into the menus and the store before the page shows it.
    if (!command || !m_c.KeyMap().Assign(command, m_key)) return false;
    m_c.KeyMapChanged();
    FillKeys();
    return true;
}

bool CKeyboardPage::RemoveKey() {
    const int i = Selected(m_keys);
    // The text of the row is itself the key, as FillKeys() put it there from the map.
    if (i < 0 || !m_c.KeyMap().Remove(SelectedCommand(), m_keys->GetString(unsigned(i)).utf8_string())) return false;
    m_c.KeyMapChanged();
    FillKeys();
    return true;
}

void CKeyboardPage::ResetAll() {
    m_c.KeyMap().Reset();
    m_c.KeyMapChanged();
    FillKeys();
}

// --- 工具 -------------------------------------------------------------------------------------------------

CToolsPage::CToolsPage(wxWindow* parent, CCustomization& customization) : wxPanel(parent), m_c(customization) {
    m_list = new wxListBox(this, wxID_ANY);
    m_new = Button(this, "新建", [this] { NewTool(); });
    m_delete = Button(this, "删除", [this] { DeleteTool(); });
    m_up = Button(this, "上移", [this] { MoveTool(-1); });
    m_down = Button(this, "下移", [this] { MoveTool(1); });
    m_label = new wxTextCtrl(this, wxID_ANY);
    m_command = new wxTextCtrl(this, wxID_ANY);
    m_arguments = new wxTextCtrl(this, wxID_ANY);
    m_folder = new wxTextCtrl(this, wxID_ANY);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Titled(this, "菜单内容:", m_list), 1, wxEXPAND | wxRIGHT, 6);
    row->Add(ButtonColumn({m_new, m_delete, m_up, m_down}), 0);
    auto* fields = new wxFlexGridSizer(2, 4, 6);
    fields->AddGrowableCol(1);
    const std::pair<const char*, wxTextCtrl*> rows[] = {
        {"名称:", m_label}, {"命令:", m_command}, {"参数:", m_arguments}, {"初始目录:", m_folder}};
    for (const auto& [text, field] : rows) {
        fields->Add(Label(this, text), 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(field, 1, wxEXPAND);
        // Bound to all four fields, so every edit goes into the chosen tool as it is typed.
        field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FieldChanged(); });
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 1, wxEXPAND | wxALL, 8);
    top->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(Label(this, "参数和初始目录中可用: $(FilePath) 当前图形的文件, $(FileDir) 它所在的文件夹, $(FileName) "
                         "文件名"),
             0, wxALL, 8);
    SetSizer(top);
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowTool(); });
    Reload();
}

void CToolsPage::Reload() {
    const int selected = Selected(m_list);
    m_list->Clear();
    for (const CUserTool& t : m_c.UserTools().Tools()) m_list->Append(wxString::FromUTF8(t.label.empty() ? t.command : t.label));
    // With three tools left, an old choice of 7 becomes 2, and no choice (-1) becomes 0.
    if (m_list->GetCount() > 0) m_list->SetSelection(std::clamp(selected, 0, int(m_list->GetCount()) - 1));
    ShowTool();
}

void CToolsPage::ShowTool() {
    const int i = Selected(m_list);
    const std::vector<CUserTool>& tools = m_c.UserTools().Tools();
    // An empty tool stands in when nothing is chosen, so the fields are cleared by the same lines
    // that fill them.
    const CUserTool none;
    const CUserTool& t = i >= 0 && size_t(i) < tools.size() ? tools[size_t(i)] : none;
    // While the flag is set FieldChanged() does nothing. Part way through, the fields hold texts
    // of two different tools, which must not be written back.
    m_filling = true;
    m_label->ChangeValue(wxString::FromUTF8(t.label));
    m_command->ChangeValue(wxString::FromUTF8(t.command));
    m_arguments->ChangeValue(wxString::FromUTF8(t.arguments));
    m_folder->ChangeValue(wxString::FromUTF8(t.initialDir));
    m_filling = false;
    for (wxTextCtrl* f : {m_label, m_command, m_arguments, m_folder}) f->Enable(i >= 0);
    m_new->Enable(tools.size() < CUserTools::kMaxTools);
    m_delete->Enable(i >= 0);
    m_up->Enable(i > 0);
    m_down->Enable(i >= 0 && size_t(i) + 1 < tools.size());
}

// Copies all four fields into the tool whichever of them changed, and renews its row in the list.
// ToolsChanged() then saves the tools and rebuilds the menu entries, on each edit.
void CToolsPage::FieldChanged() {
    const int i = Selected(m_list);
    std::vector<CUserTool>& tools = m_c.UserTools().Tools();
    if (m_filling || i < 0 || size_t(i) >= tools.size()) return;
    CUserTool& t = tools[size_t(i)];
    t.label = m_label->GetValue().utf8_string();
    t.command = m_command->GetValue().utf8_string();
    t.arguments = m_arguments->GetValue().utf8_string();
    t.initialDir = m_folder->GetValue().utf8_string();
    m_list->SetString(unsigned(i), wxString::FromUTF8(t.label.empty() ? t.command : t.label));
    m_c.ToolsChanged();
}

bool CToolsPage::NewTool() {
    std::vector<CUserTool>& tools = m_c.UserTools().Tools();
    if (tools.size() >= CUserTools::kMaxTools) return false;
    tools.push_back(CUserTool{"新工具", "", "", ""});
    m_c.ToolsChanged();
    Reload();
    // Reload() keeps the earlier choice, so the new tool, which is the last, is chosen here and
    // ShowTool() runs again to fill the fields with it.
    m_list->SetSelection(int(tools.size()) - 1);
    ShowTool();
    return true;
}

bool CToolsPage::DeleteTool() {
    const int i = Selected(m_list);
    std::vector<CUserTool>& tools = m_c.UserTools().Tools();
    if (i < 0 || size_t(i) >= tools.size()) return false;
    tools.erase(tools.begin() + i);
    m_c.ToolsChanged();
    // The list still holds the old rows when Reload() reads the choice. Deleting row 2 of three
    // leaves two tools and chooses row 1.
    Reload();
    return true;
}

bool CToolsPage::MoveTool(int step) {
    const int i = Selected(m_list), to = i + step;
    std::vector<CUserTool>& tools = m_c.UserTools().Tools();
    // The first tool cannot go up nor the last one down. The test of 'i' also stops a move without
    // a choice, where -1 and a step of 1 would give the valid row 0.
    if (i < 0 || to < 0 || size_t(to) >= tools.size()) return false;
    std::swap(tools[size_t(i)], tools[size_t(to)]);
    m_c.ToolsChanged();
    // Set before Reload(), which keeps the chosen row, so the choice stays on the moved tool.
    m_list->SetSelection(to);
    Reload();
    return true;
}

// --- the dialogs ---------------------------------------------------------------------------------------------

CCustomizeDlg::CCustomizeDlg(wxWindow* parent, CCustomization& customization)
    : wxDialog(parent, wxID_ANY, U("自定义"), wxDefaultPosition, wxSize(680, 480),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_book = new wxNotebook(this, wxID_ANY);
    m_commandsPage = new CCommandsPage(m_book, customization);
    m_toolBarsPage = new CToolBarsPage(m_book, customization);
    m_menusPage = new CMenusPage(m_book, customization);
    m_keyboardPage = new CKeyboardPage(m_book, customization);
    m_toolsPage = new CToolsPage(m_book, customization);
    // The order in which the pages are added gives them their numbers, and SelectPage() reloads by
    // those numbers; both have to change together.
    m_book->AddPage(m_commandsPage, U("命令"));
    m_book->AddPage(m_toolBarsPage, U("工具条"));
    m_book->AddPage(m_menusPage, U("菜单"));
    m_book->AddPage(m_keyboardPage, U("键盘"));
    m_book->AddPage(m_toolsPage, U("工具"));
    // A page shows the state as it is when it comes up (bars may have been shown, hidden or changed).
    m_book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        // The notebook has already switched here, so SelectPage() only reloads the page.
        SelectPage(e.GetSelection());
        e.Skip();
    });
    auto* close = new wxButton(this, wxID_CLOSE, U("关闭"));
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    // Esc acts as the close button, so both ways end in the close handler below.
    SetEscapeId(wxID_CLOSE);
    // A modeless dialog would otherwise just be hidden on closing. Destroy() deletes it once its
    // pending events are done, and the destructor then reports through m_onGone.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_book, 1, wxEXPAND | wxALL, 8);
    top->Add(close, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(top);
    // The pages are laid out before the dialog first shows: until the notebook sizes them the toolkit
    // gives their lists the small size they were made with, too small for the lists' scroll bars.
    Layout();
    for (size_t i = 0; i < m_book->GetPageCount(); ++i) {
        m_book->GetPage(i)->SetSize(m_book->GetClientSize());
        m_book->GetPage(i)->Layout();
    }
}

CCustomizeDlg::~CCustomizeDlg() {
    // Runs however the dialog goes, closed by the user or deleted by its owner, so the owner's
    // pointer is cleared in both cases. The dialog is being taken down by then, and the callback
    // must not use it.
    if (m_onGone) m_onGone();
}

void CCustomizeDlg::SelectPage(int page) {
    if (page < 0 || page >= int(m_book->GetPageCount())) return;
    // ChangeSelection() sends no page-changed event, unlike SetSelection(); the event would come
    // back here and reload the page a second time.
    if (m_book->GetSelection() != page) m_book->ChangeSelection(size_t(page));
    switch (page) {
    case kCommands: m_commandsPage->Reload(); break;
    case kToolBars: m_toolBarsPage->Reload(); break;
    case kMenus: m_menusPage->Reload(); break;
    case kKeyboard: m_keyboardPage->Reload(); break;
    case kTools: m_toolsPage->Reload(); break;
    default: break;
    }
}

CKeyMapDlg::CKeyMapDlg(wxWindow* parent, CCustomization& customization)
    : wxDialog(parent, wxID_ANY, U("键盘映射"), wxDefaultPosition, wxSize(620, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_page = new CKeyboardPage(this, customization);
    // With wxID_CANCEL the toolkit ends the modal loop by itself, for the button and for Esc, so
    // no handler is bound. Key changes are stored as they are made and are not undone by this.
    auto* close = new wxButton(this, wxID_CANCEL, U("关闭"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_page, 1, wxEXPAND);
    top->Add(close, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(top);
    // Laid out before it first shows, as the customise dialog's pages.
    Layout();
    m_page->Layout();
    // Over the main window, as the page set-up and the print dialog open. The first dialog of its
    // kind learns the size of its frame from the window manager only once shown, and is put at the
    // screen's top-left corner as it does (it came up there): whenever it stands at the size it was
    // made with, it is centred again.
    CentreOnParent();
    const wxSize made = GetSize();
    Bind(wxEVT_SIZE, [this, made](wxSizeEvent& event) {
        // Skipped so that the dialog's own size handling still runs and lays out the page.
        event.Skip();
        if (IsShown() && GetSize() == made) CentreOnParent();
    });
}
