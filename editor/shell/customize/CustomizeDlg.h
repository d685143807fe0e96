#pragma once
// The customise dialog "自定义" (modeless) with its pages, and the key-map dialog "键盘映射" (modal):
//   命令    the commands of the menus by category, added to a toolbar or a menu, with the button or by
//           dragging one from the list onto a toolbar (where it is let go) or a menu's title
//   工具条  the toolbars: shown or hidden, new user toolbars, renamed, deleted, reset; the items of the
//           chosen bar taken out or moved
//   菜单    the commands added to each menu, taken out again, or all of them (reset)
//   键盘    the key map: every command with its keys; a key pressed in the field is assigned to the
//           command (taken from the one that had it), a key removed, the built-in keys restored
//   工具    the user tools: new, deleted, moved; name, program, arguments and starting folder
// The pages only show and pass on: the changes are made and kept by CCustomization.
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "editor/shell/frame/CommandCatalog.h"

class CCustomization;
class wxButton;
class wxCheckListBox;
class wxChoice;
class wxListBox;
class wxNotebook;
class wxStaticText;
class wxTextCtrl;

class CCommandsPage : public wxPanel {
public:
    CCommandsPage(wxWindow* parent, CCustomization& customization);
    void Reload();
    // Adds the chosen command to the chosen toolbar or menu.
    bool AddSelected();
    // Chooses a category, a command and a target by their texts; false when one is not there.
    bool Choose(const wxString& category, const wxString& command, const wxString& target);

    wxListBox* m_categories = nullptr;
    wxListBox* m_commands = nullptr;
    wxChoice* m_target = nullptr;
    wxButton* m_add = nullptr;

private:
    void FillCommands();
    // The drag of a command out of the list: the list holds the pointer until it is let go.
    void BindDrag();
    void ShowDropCursor(const wxPoint& screen);
    void EndDrag();
    CCustomization& m_c;
    std::vector<CommandEntry> m_all, m_shown;
    std::vector<wxString> m_targetBars;  // target i < size: that bar; else menu i - size
    int m_pressed = -1;                  // the entry the left button went down on
    wxPoint m_pressedAt;
    int m_dragged = 0;                   // the command being dragged, 0 without one
};

class CToolBarsPage : public wxPanel {
public:
    CToolBarsPage(wxWindow* parent, CCustomization& customization);
    void Reload();
    wxString SelectedBar() const;
    bool SelectBar(const wxString& title);

    wxCheckListBox* m_bars = nullptr;
    wxListBox* m_items = nullptr;
    wxButton *m_new = nullptr, *m_rename = nullptr, *m_delete = nullptr, *m_reset = nullptr;
    wxButton *m_removeItem = nullptr, *m_up = nullptr, *m_down = nullptr;
    // Asks for a toolbar's title (tests answer it instead); "" when cancelled.
    std::function<wxString(const wxString& caption, const wxString& proposed)> m_askTitle;

private:
    void FillItems();
    void UpdateButtons();
    CCustomization& m_c;
    std::vector<wxString> m_names;
};

class CMenusPage : public wxPanel {
public:
    CMenusPage(wxWindow* parent, CCustomization& customization);
    void Reload();

    wxChoice* m_menus = nullptr;
    wxListBox* m_items = nullptr;
    wxButton *m_remove = nullptr, *m_reset = nullptr;

private:
    void FillItems();
    CCustomization& m_c;
};

class CKeyboardPage : public wxPanel {
public:
    CKeyboardPage(wxWindow* parent, CCustomization& customization);
    void Reload();
    // The command chosen in the list (0 when none).
    int SelectedCommand() const;
    bool SelectCommand(const wxString& category, const wxString& label);
    // The key the field shows, as if pressed.
    void SetNewKey(const std::string& key);
    bool AssignKey();
    bool RemoveKey();
    void ResetAll();

    wxChoice* m_categories = nullptr;
    wxListBox* m_commands = nullptr;
    wxListBox* m_keys = nullptr;
    wxTextCtrl* m_newKey = nullptr;
    wxStaticText* m_assignedTo = nullptr;
    wxButton *m_assign = nullptr, *m_remove = nullptr, *m_resetAll = nullptr;

private:
    void FillCommands();
    void FillKeys();
    void UpdateState();
    CCustomization& m_c;
    std::vector<CommandEntry> m_all, m_shown;
    std::string m_key;
};

class CToolsPage : public wxPanel {
public:
    CToolsPage(wxWindow* parent, CCustomization& customization);
    void Reload();
    bool NewTool();
    bool DeleteTool();
    bool MoveTool(int step);

    wxListBox* m_list = nullptr;
    wxTextCtrl *m_label = nullptr, *m_command = nullptr, *m_arguments = nullptr, *m_folder = nullptr;
    wxButton *m_new = nullptr, *m_delete = nullptr, *m_up = nullptr, *m_down = nullptr;

private:
    void ShowTool();
    void FieldChanged();
    CCustomization& m_c;
    bool m_filling = false;
};

class CCustomizeDlg : public wxDialog {
public:
    enum Page { kCommands, kToolBars, kMenus, kKeyboard, kTools };
    CCustomizeDlg(wxWindow* parent, CCustomization& customization);
    ~CCustomizeDlg() override;
    void SelectPage(int page);

    wxNotebook* m_book = nullptr;
    CCommandsPage* m_commandsPage = nullptr;
    CToolBarsPage* m_toolBarsPage = nullptr;
    CMenusPage* m_menusPage = nullptr;
    CKeyboardPage* m_keyboardPage = nullptr;
    CToolsPage* m_toolsPage = nullptr;
    // Called when the dialog goes.
    std::function<void()> m_onGone;
};

class CKeyMapDlg : public wxDialog {
public:
    CKeyMapDlg(wxWindow* parent, CCustomization& customization);
    CKeyboardPage* m_page = nullptr;
};
