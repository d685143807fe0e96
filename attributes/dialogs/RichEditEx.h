#pragma once
// CRichEditEx: the rich-text field of the text page. The library's rich-text editor with a context
// menu of editing commands (undo, cut, copy, paste, clear, select all, font), which tells its parent
// after every typed character (WM_ATTR_TEXTCHANGED) and hands its content out as RTF.
#include <string>

#include "controls/DrawEditEx.h"

class wxMenu;

class CRichEditEx {
public:
    enum Command { ID_UNDO = 101, ID_CUT, ID_COPY, ID_PASTE, ID_CLEAR, ID_SELECT_ALL, ID_SELECT_FONT };
    struct MenuState {
        bool canUndo = false, hasSelection = false, canPaste = false;
    };

    CRichEditEx() = default;
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    wxRichTextCtrl* GetWindow() const { return m_edit.GetWindow(); }
    CDrawEditEx& Editor() { return m_edit; }

    // The whole content as RTF.
    std::string GetRichText() { return m_edit.GetRTF(); }
    // The context menu for the control's state (the caller deletes it).
    static wxMenu* BuildMenu(const MenuState& state);
    MenuState CurrentMenuState() const;

private:
    void OnChar(wxKeyEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void TextChanged();
    CDrawEditEx m_edit;
};
