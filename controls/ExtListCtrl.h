#pragma once
// CExtListCtrl: a report list with data of its own for every cell (colours, bold text, a check box,
// an in-place editor, an image, a row enabled flag, a modified flag, a user value and a GUID per
// row). It draws every cell itself, keeps disabled rows out of reach of the keyboard and the mouse,
// turns clicks into check-box toggles or in-place edits (CExtEdit), and tells its parent through
// WM_EXTLISTCTRL_CHECKBOX_CLICKED and WM_EXTLISTCTRL_EDIT_END (GetInt() the row, GetExtraLong()
// the column). Its header is a CExtHeaderCtrl whose column images double as column check boxes.
//
// The rules live in ExtListLogic; this window paints and routes input through it. Columns must be
// inserted before the rows: a row has as many cells as there were columns when it was inserted.
// Strings are UTF-8; colours are colour references (R | G << 8 | B << 16).
#include <cstdint>
#include <string>
#include <vector>

#include <wx/control.h>
#include <wx/textctrl.h>
#include <wx/vscroll.h>

#include "controls/BriselMessages.h"
#include "controls/ExtHeaderCtrl.h"
#include "controls/ExtListLogic.h"

class wxImageList;

// The in-place editor: Enter and focus loss send WM_XEDIT_KILL_FOCUS, Escape WM_XEDIT_VK_ESCAPE,
// to its owner; of these only the first is ever sent.
class CExtEdit : public wxTextCtrl {
public:
    CExtEdit() = default;
    // 'owner' defaults to the parent; the editor takes the owner's font, selects its text and
    // takes the focus.
    bool Create(wxWindow* parent, wxWindowID id, const std::string& text, const wxRect& rect, long style,
                wxWindow* owner = nullptr);
    bool MessageSent() const { return m_logic.Sent(); }

private:
    void Send(ExtEditLogic::Message message);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    wxWindow* m_owner = nullptr;
    std::string m_initialText;
    ExtEditLogic m_logic;
};

class CExtListCtrl : public wxControl, private ExtListSink {
public:
    // List-view extended styles that change the drawing.
    enum : uint32_t { LVS_EX_GRIDLINES = 0x1, LVS_EX_FULLROWSELECT = 0x20 };
    // The in-place editor's window id.
    static constexpr int kEditId = 99;
    static constexpr const char* kEmptyText = "There are no items to show in this view.";

    CExtListCtrl();
    ~CExtListCtrl() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxBORDER_SUNKEN);

    // ---- columns and header ----
    int InsertColumn(int column, const std::string& text, int format = EXTLIST_FMT_LEFT, int width = 80);
    int GetColumns() const { return m_logic.GetColumns(); }
    int GetColumnWidth(int column) const;
    // Sets the width widened by twice the header's spacing.
    virtual void SetColumnWidth(int column, int width);
    int GetHeaderCheckedState(int column) const { return m_logic.GetHeaderCheckedState(column); }
    void SetHeaderCheckedState(int column, int state) { m_logic.SetHeaderCheckedState(column, state); }
    void SetHeaderAlignment(unsigned alignment);
    void SetHeaderTextColor(uint32_t color);
    CExtHeaderCtrl* GetHeaderCtrl() { return m_header; }

    // ---- rows ----
    int InsertItem(int row, const std::string& text);
    int InsertItem(int row, const std::string& text, uint32_t textColor, uint32_t backColor);
    int InsertItem(int row, const std::string& text, const GUID& canvas);
    int InsertItem(int row, const std::string& text, const GUID& canvas, uint32_t textColor, uint32_t backColor);
    bool DeleteItem(int row);
    bool DeleteAllItems();
    int GetItemCount() const { return m_logic.GetItemCount(); }

    // ---- cells ----
    std::string GetItemText(int row, int column) const { return m_logic.GetItemText(row, column); }
    bool SetItemText(int row, int column, const std::string& text);
    // A null text keeps the text; a colour of 0xFFFFFFFF is the system default.
    bool SetItemText(int row, int column, const char* text, uint32_t textColor, uint32_t backColor);
    bool GetItemColors(int row, int column, uint32_t& textColor, uint32_t& backColor) const;
    void SetItemColors(int row, int column, uint32_t textColor, uint32_t backColor);
    bool GetBold(int row, int column) const;
    void SetBold(int row, int column, bool bold);
    bool GetModified(int row, int column) const;
    void SetModified(int row, int column, bool modified);
    void SetItemImage(int row, int column, int image);
    void SetEdit(int row, int column);
    int GetCheckbox(int row, int column) const { return m_logic.GetCheckbox(row, column); }
    int GetItemCheckedState(int row, int column) const { return GetCheckbox(row, column); }
    void SetCheckbox(int row, int column, int state) { m_logic.SetCheckbox(row, column, state); }
    void SetItemCheckedState(int row, int column, int state) { m_logic.SetItemCheckedState(row, column, state); }
    int CountCheckedItems(int column) const { return m_logic.CountCheckedItems(column); }
    void SetProgress(int row, int column, bool showText, const std::string& text);
    void UpdateProgress(int row, int column, int percent);
    void DeleteProgress(int row, int column);
    void UpdateSubItem(int row, int column);
    // The cell's rectangle in the body window's client coordinates; false when out of range.
    bool GetSubItemRect(int row, int column, wxRect& rect) const;

    // ---- rows' own data ----
    bool GetEnabled(int row) const { return m_logic.GetEnabled(row); }
    void SetEnabled(int row, bool enabled) { m_logic.SetEnabled(row, enabled); }
    uintptr_t GetItemData(int row) const { return m_logic.GetItemData(row); }
    void SetItemData(int row, uintptr_t value) { m_logic.SetItemData(row, value); }
    int FindDataItem(uintptr_t value) const { return m_logic.FindDataItem(value); }
    GUID GetItemCanvasID(int row) const { return m_logic.GetItemCanvasID(row); }
    const std::vector<EXTLISTCTRLDATA>* GetExtItemData(int row) const { return m_logic.GetExtItemData(row); }
    int GetCurSel() const { return m_logic.GetCurSel(); }
    void SetCurSel(int row, bool ensureVisible = false);

    // ---- settings ----
    bool GetEllipsis() const { return m_ellipsis; }
    bool SetEllipsis(bool ellipsis);  // returns the old value
    int GetCellPadding() const { return m_cellPadding; }
    void SetCellPadding(int padding) { m_cellPadding = padding; }
    uint32_t GetExtendedStyleX() const { return m_extendedStyleX; }
    uint32_t SetExtendedStyleX(uint32_t style);  // returns the old value
    bool GetListModified() const { return m_logic.GetListModified(); }
    void SetListModified(bool modified) { m_logic.SetListModified(modified); }
    void DeleteAllToolTips();
    uint32_t GetExtendedStyle() const { return m_listStyle; }
    void SetExtendedStyle(uint32_t style);
    void SetShowSelectionAlways(bool show) { m_showSelectionAlways = show; }
    void SetImageList(wxImageList* images) { m_images = images; }  // the small images; not owned

    // ---- for tests and hosts ----
    ExtListLogic& Logic() { return m_logic; }
    const ExtListLogic& Logic() const { return m_logic; }
    wxWindow* GetBody() const;
    CExtEdit* GetEdit() const { return m_edit; }
    // The tool-tip tool at a point of the body: row x 1000 + column + 1 on a cell, -1 elsewhere.
    int ToolHitTest(const wxPoint& point) const;
    // Opens the in-place editor on the cell (nothing when it cannot be edited).
    bool EditSubItem(int row, int column);
    // Paints the visible rows (or the empty-list text) into a DC of the body's size.
    void PaintBody(wxDC& dc);
    int RowHeight() const { return m_rowHeight; }

private:
    class Body;
    friend class Body;

    // ExtListSink
    void RepaintCell(int row, int column) override;
    void RepaintRow(int row) override;
    void RepaintHeader() override;
    void Notify(const wxEventType& type, int row, int column) override;

    void LayOutChildren();
    void ReadColors();
    int HitColumn(int x) const;
    int HitRow(int y) const;
    void CellColors(int row, int column, wxColour& text, wxColour& back) const;
    void PaintCell(wxDC& dc, int row, int column, const wxRect& rect);
    int PaintImage(wxDC& dc, int row, int column, const wxRect& rect, const wxColour& back);
    void PaintText(wxDC& dc, int row, int column, const wxRect& rect, const wxColour& text, const wxColour& back);
    void PaintCheckBox(wxDC& dc, int row, int column, const wxRect& rect, const wxColour& text, const wxColour& back);
    void CommitEdit();
    void CancelEdit();
    void CloseEditor();
    void SyncBody();

    void OnBodyLeftDown(wxMouseEvent& event);
    void OnBodyRightDown(wxMouseEvent& event);
    void OnBodyKeyDown(wxKeyEvent& event);
    void OnHeaderClick(wxHeaderCtrlEvent& event);
    void OnHeaderResize(wxHeaderCtrlEvent& event);

    ExtListLogic m_logic;
    CExtHeaderCtrl* m_header = nullptr;
    Body* m_body = nullptr;
    CExtEdit* m_edit = nullptr;
    wxImageList* m_images = nullptr;
    bool m_ellipsis = true;
    int m_cellPadding = 5;
    uint32_t m_extendedStyleX = 0;
    uint32_t m_listStyle = 0;
    bool m_showSelectionAlways = false;
    int m_rowHeight = 20;
    wxColour m_window, m_windowText, m_grayText, m_highlight, m_highlightText, m_buttonFace;
};
