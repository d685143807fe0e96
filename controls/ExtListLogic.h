#pragma once
// The extended list's data and rules without a window: per-cell records, the header's columns with
// their check boxes, clicks on cells and headers (check boxes, the radio column 5, in-place edits),
// keyboard moves that skip disabled rows, and the one-message rule of the in-place editor.
//
// Rows and columns are zero-based. Colours are colour references (R | G << 8 | B << 16); -1
// (0xFFFFFFFF) stands for the system default where an operation says so.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/event.h>

#include "controls/BriselMessages.h"
#include "platform/Guid.h"

// One cell's record; only column 0's enabled flag, user value and canvas id count for the row.
struct EXTLISTCTRLDATA {
    int bEnabled = 1;
    int bBold = 0;
    int bModified = 0;
    int nImage = -1;
    std::string strToolTip;
    int bClickPassThrough = 0;  // a left click is left to the list's own handling
    int nReserved1 = 0, nReserved2 = 0, nReserved3 = 10;
    int nReserved4 = -1;
    int bEditable = 0;
    uint32_t crText = 0;        // the system window-text colour unless given
    uint32_t crBackground = 0;  // the system window colour unless given
    int bShowProgress = 0;
    int nProgressPercent = 0;
    std::string strProgressText;
    int bShowProgressMessage = 1;
    int nCheckedState = -1;  // -1 no check box, 0 unchecked, 1 checked
    uintptr_t dwItemData = 0;
    GUID guidCanvas;
};

// Column formats (text alignment).
enum ExtColumnFormat : int { EXTLIST_FMT_LEFT = 0, EXTLIST_FMT_RIGHT = 1, EXTLIST_FMT_CENTER = 2 };

// Header check states, held in the header item's image index.
enum ExtHeaderCheck : int { HEADER_NO_CHECKBOX = 0, HEADER_UNCHECKED = 1, HEADER_CHECKED = 2 };

struct ExtHeaderItem {
    std::string text;
    int width = 0;
    int format = EXTLIST_FMT_LEFT;
    int image = 0;  // 0 no image; 1 and 2 are the unchecked and checked boxes of the image list
};

// What the list does around the logic: repaints and messages to its parent.
class ExtListSink {
public:
    virtual ~ExtListSink() = default;
    virtual void RepaintCell(int row, int column) {}
    virtual void RepaintRow(int row) {}
    virtual void RepaintHeader() {}
    // WM_EXTLISTCTRL_CHECKBOX_CLICKED or WM_EXTLISTCTRL_EDIT_END with (row, column).
    virtual void Notify(const wxEventType& type, int row, int column) {}
};

class ExtListLogic {
public:
    // The radio column: exactly one row checked.
    static constexpr int kRadioColumn = 5;
    // Header spacing (gap at both ends of a column), as the header keeps it.
    static constexpr int kDefaultSpacing = 6;

    enum class Click { Default, Swallow, DefaultThenEdit };

    explicit ExtListLogic(ExtListSink* sink = nullptr) : m_sink(sink ? sink : &m_noSink) {}
    ExtListLogic(const ExtListLogic&) = delete;
    ExtListLogic& operator=(const ExtListLogic&) = delete;

    // ---- columns (the header's items) ----
    int InsertColumn(int column, const std::string& text, int format = EXTLIST_FMT_LEFT, int width = 80);
    int GetColumns() const { return static_cast<int>(m_columns.size()); }
    ExtHeaderItem* Column(int column);
    const ExtHeaderItem* Column(int column) const;
    std::vector<ExtHeaderItem>& Columns() { return m_columns; }
    int GetHeaderCheckedState(int column) const;
    bool SetHeaderCheckedState(int column, int state);

    // ---- rows ----
    // Inserts a row (text of column 0) with as many cells as there are columns now; column 0 gets
    // the colours (system defaults when -1), the image and the canvas id. -1 for a negative row.
    int InsertItem(int row, const std::string& text, uint32_t textColor = 0xFFFFFFFF,
                   uint32_t backColor = 0xFFFFFFFF, const GUID& canvas = GUID{}, int image = -1);
    bool DeleteItem(int row);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }

    // The cell's record; null when the row or column is out of range or beyond the row's own cells.
    EXTLISTCTRLDATA* Cell(int row, int column);
    const EXTLISTCTRLDATA* Cell(int row, int column) const;
    // The row's cell records (what the layer dialog reads), or null.
    const std::vector<EXTLISTCTRLDATA>* GetExtItemData(int row) const;

    std::string GetItemText(int row, int column) const;
    bool SetItemText(int row, int column, const std::string& text);
    bool GetEnabled(int row) const;
    void SetEnabled(int row, bool enabled);
    int GetCheckbox(int row, int column) const;
    // Sets the state; a header with a check box follows (checked when every row is).
    void SetCheckbox(int row, int column, int state);
    void SetItemCheckedState(int row, int column, int state);
    int CountCheckedItems(int column) const;
    uintptr_t GetItemData(int row) const;
    void SetItemData(int row, uintptr_t value);
    int FindDataItem(uintptr_t value) const;
    GUID GetItemCanvasID(int row) const;

    bool GetListModified() const { return m_listModified; }
    void SetListModified(bool modified) { m_listModified = modified; }

    // System colours used for defaults.
    void SetDefaultColors(uint32_t text, uint32_t back) {
        m_windowText = text;
        m_window = back;
    }
    uint32_t DefaultTextColor() const { return m_windowText; }
    uint32_t DefaultBackColor() const { return m_window; }

    // ---- selection ----
    int GetCurSel() const;
    void SetCurSel(int row);
    int FocusedRow() const { return m_focused; }
    bool IsSelected(int row) const { return row >= 0 && row < GetItemCount() && m_rows[row].selected; }

    // ---- user actions ----
    // A left press on (row, column); row -1 or column -1 where nothing was hit.
    Click LeftDown(int row, int column);
    // A right press: swallowed on a disabled row or a row without cells.
    bool RightDownSwallowed(int row) const;
    // A click on a column header.
    void HeaderClick(int column);
    // The row to select after a navigation key with 'pageRows' rows per page (disabled rows are
    // skipped); the row selected before when the key moves nowhere enabled.
    int KeyTarget(int key, int pageRows) const;

    // ---- in-place editing ----
    bool CanEdit(int row, int column) const;
    // Starts an edit: keeps the cell's text as the saved text.
    bool BeginEdit(int row, int column);
    bool IsEditing() const { return m_editing; }
    int EditRow() const { return m_editRow; }
    int EditColumn() const { return m_editColumn; }
    const std::string& SavedText() const { return m_savedText; }
    // Enter or focus loss: an empty text keeps the saved one; a changed text marks the cell
    // modified; the parent hears WM_EXTLISTCTRL_EDIT_END once.
    void CommitEdit(const std::string& text);
    // Escape: the saved text goes back; the parent hears nothing.
    void CancelEdit();

private:
    struct Row {
        std::vector<std::string> texts;
        std::vector<EXTLISTCTRLDATA> cells;
        bool selected = false;
    };
    void UpdateHeaderCheck(int column);
    void MarkModified(EXTLISTCTRLDATA& cell) {
        cell.bModified = 1;
        m_listModified = true;
    }

    ExtListSink m_noSink;
    ExtListSink* m_sink;
    std::vector<ExtHeaderItem> m_columns;
    std::vector<Row> m_rows;
    int m_focused = -1;
    bool m_listModified = false;
    uint32_t m_windowText = 0x000000, m_window = 0xFFFFFF;
    bool m_editing = false;
    int m_editRow = 0, m_editColumn = 0;
    std::string m_savedText;
};

// The in-place editor's rule: of Enter, Escape and focus loss, only the first sends its message.
class ExtEditLogic {
public:
    enum Message { None, KillFocus, Escape };
    // Enter and Escape; other keys send nothing and go on to the editor.
    Message OnKey(int key);
    Message OnFocusLost() { return Send(KillFocus); }
    bool Sent() const { return m_sent; }

private:
    Message Send(Message message);
    bool m_sent = false;
};
