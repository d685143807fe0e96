#pragma once
// CDlgInsertSpecilChar: the dialog "插入符号". A grid of the characters 32 to 255 of a symbol font, a
// preview of the cell under the pointer ("预览") and of the chosen cell ("当前选择"), a font and a size
// list. Each request to insert ("插入", or a double click on a cell once one was chosen) is posted to
// the owner as an INSERT_CHAR_MSG event that carries the chosen cell, face and size, so the
// receiver never needs the dialog itself. The dialog stays open until "关闭".
#include <string>

#include <wx/dialog.h>
#include <wx/event.h>

class CCharListEx;
class CCharPrevWnd;
class wxComboBox;

// "InsertCharMsg": one request to insert a symbol, with the dialog's values when it was posted.
class CInsertCharEvent : public wxCommandEvent {
public:
    CInsertCharEvent(wxEventType type = wxEVT_NULL, int charIndex = -1, const std::wstring& face = std::wstring(),
                     int size = 0)
        : wxCommandEvent(type), m_nCharIndex(charIndex), m_strFontName(face), m_nFontSize(size) {}
    wxEvent* Clone() const override { return new CInsertCharEvent(*this); }

    int GetCharIndex() const { return m_nCharIndex; }  // cell 0 to 223; the character code is this + 32
    int GetCharCode() const { return m_nCharIndex + 32; }
    const std::wstring& GetFontName() const { return m_strFontName; }
    int GetFontSize() const { return m_nFontSize; }  // points

private:
    int m_nCharIndex;
    std::wstring m_strFontName;
    int m_nFontSize;
};
wxDECLARE_EXPORTED_EVENT(, INSERT_CHAR_MSG, CInsertCharEvent);

class CDlgInsertSpecilChar : public wxDialog {
public:
    // Control ids.
    enum : int { kFontCombo = 1052, kSizeCombo = 1053, kInsert = 1054, kGrid = 1055, kHoverPreview = 1056,
                 kChosenPreview = 1057 };
    // The grid holds this many items ("0" to "225"); only the first 224 are cells.
    static constexpr int kGridItems = 226;

    // 'owner' receives the INSERT_CHAR_MSG events; the dialog stands over its frame.
    explicit CDlgInsertSpecilChar(wxWindow* owner);
    ~CDlgInsertSpecilChar() override;

    // The grid's messages: a click chooses the cell; the pointer over a cell shows it in the hover
    // preview; a double click (once a cell was chosen) chooses the cell and posts an insert. Each answers
    // as the grid expects (1; -1 for a double click that did nothing).
    int OnCellClicked(int cell);
    int OnCellHover(int cell);
    int OnCellDoubleClicked(int cell);
    // "插入": posts an insert when a cell is chosen; true when it posted.
    bool OnInsert();
    // The lists: only a pick changes the face or the size.
    void OnFontPicked();
    void OnSizePicked();

    std::wstring GetFontName() const { return m_strFontName; }

    // What an insert carries.
    int m_nCharIndex = -1;
    std::wstring m_strFontName = L"Webdings";
    int m_nFontSize = 100;

    CCharListEx* GetGrid() const { return m_pGrid; }
    CCharPrevWnd* GetHoverPreview() const { return m_pHover; }
    CCharPrevWnd* GetChosenPreview() const { return m_pChosen; }
    wxComboBox* GetFontCombo() const { return m_pFontCombo; }
    wxComboBox* GetSizeCombo() const { return m_pSizeCombo; }

private:
    void PostInsert();
    void ShowChosen(int cell);

    wxWindow* m_pOwner;
    CCharListEx* m_pGrid = nullptr;
    CCharPrevWnd* m_pHover = nullptr;
    CCharPrevWnd* m_pChosen = nullptr;
    wxComboBox* m_pFontCombo = nullptr;
    wxComboBox* m_pSizeCombo = nullptr;
};
