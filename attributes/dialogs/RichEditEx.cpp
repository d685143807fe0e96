/*
 * Wraps the library's rich-text editor so that its parent hears about typing and a right click
 * opens a menu of editing commands. Create must succeed first, because the event handlers use the
 * editor window without testing for it. Keys go through the editor and then to TextChanged, which
 * sends the notice to the parent's event handler. The menu is built from a small state record,
 * apart from the window it describes.
 */
#include "attributes/dialogs/RichEditEx.h"

#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>

#include "attributes/dialogs/AttrMessages.h"

bool CRichEditEx::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    if (!m_edit.Create(parent, id, pos, size)) return false;
    wxRichTextCtrl* window = m_edit.GetWindow();
    // Bound after the editor's own handlers, so these run first.
    window->Bind(wxEVT_CHAR, &CRichEditEx::OnChar, this);
    // The handlers keep this pointer, so the object must stay where it is while the window can
    // receive events.
    window->Bind(wxEVT_KEY_DOWN, [this, window](wxKeyEvent& event) {
        // A line break is text here, not the end of editing.
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
            // The selection goes first, so the line break replaces it as typed text would. Without
            // Skip the key ends here and the editor adds no second break.
            window->DeleteSelectedContent();
            window->Newline();
            TextChanged();
            return;
        }
        event.Skip();
    });
    window->Bind(wxEVT_RIGHT_DOWN, &CRichEditEx::OnRightDown, this);
    return true;
}

wxMenu* CRichEditEx::BuildMenu(const MenuState& state) {
    auto* menu = new wxMenu;
    menu->Append(ID_UNDO, "&Undo");
    menu->AppendSeparator();
    menu->Append(ID_CUT, "&Cut");
    menu->Append(ID_COPY, "C&opy");
    menu->Append(ID_PASTE, "&Paste");
    menu->Append(ID_CLEAR, "C&lear");
    menu->AppendSeparator();
    menu->Append(ID_SELECT_ALL, "Select &All");
    menu->AppendSeparator();
    menu->Append(ID_SELECT_FONT, "Select &Font");
    // Select All and Select Font stay enabled in any state.
    menu->Enable(ID_UNDO, state.canUndo);
    menu->Enable(ID_CUT, state.hasSelection);
    menu->Enable(ID_COPY, state.hasSelection);
    menu->Enable(ID_CLEAR, state.hasSelection);
    menu->Enable(ID_PASTE, state.canPaste);
    return menu;
}

CRichEditEx::MenuState CRichEditEx::CurrentMenuState() const {
    MenuState state;
    if (wxRichTextCtrl* window = m_edit.GetWindow()) {
        state.canUndo = window->CanUndo();
        state.hasSelection = window->HasSelection();
        state.canPaste = window->CanPaste();
    }
    return state;
}

void CRichEditEx::OnChar(wxKeyEvent& event) {
    // The event is not skipped, since the editor would then handle the same character twice. The
    // notice follows the change, so the parent can read the new text.
    m_edit.GetWindow()->OnChar(event);  // the editor's own processing first
    TextChanged();
}

void CRichEditEx::TextChanged() {
    wxWindow* window = m_edit.GetWindow();
    wxWindow* parent = window ? window->GetParent() : nullptr;
    SendAttrMessage(parent ? parent->GetEventHandler() : nullptr, WM_ATTR_TEXTCHANGED, 0, 0);
}

void CRichEditEx::OnRightDown(wxMouseEvent& event) {
    wxRichTextCtrl* window = m_edit.GetWindow();
    window->SetFocus();
    // PopupMenu does not take ownership and returns when the menu closes, so the local pointer
    // lives long enough.
    std::unique_ptr<wxMenu> menu(BuildMenu(CurrentMenuState()));
    window->PopupMenu(menu.get(), event.GetPosition());
    event.Skip();
}
