/*
 * Applies the list's rules to plain column and row records and reports visible effects through the
 * sink, so it draws nothing itself. Cell lookups go through one bounds check, and most setters and
 * queries do nothing or return a neutral value when it fails. A mouse press yields a verdict that
 * the window acts on, while check-box changes are made here directly and may flow on to the column
 * header. An edit runs from BeginEdit to either CommitEdit or CancelEdit, sharing the saved text
 * and the cell position between them.
 */
#include "controls/ExtListLogic.h"

#include <algorithm>

// ---- columns ---------------------------------------------------------------------------------

int ExtListLogic::InsertColumn(int column, const std::string& text, int format, int width) {
    if (column < 0) return -1;
    // A position past the end appends. Rows already present get no extra cell for the new column.
    column = std::min(column, GetColumns());
    m_columns.insert(m_columns.begin() + column, ExtHeaderItem{text, width, format, HEADER_NO_CHECKBOX});
    return column;
}

// The pointer goes into the column vector, so inserting a column can invalidate it.
ExtHeaderItem* ExtListLogic::Column(int column) {
    return column >= 0 && column < GetColumns() ? &m_columns[column] : nullptr;
}

const ExtHeaderItem* ExtListLogic::Column(int column) const {
    return column >= 0 && column < GetColumns() ? &m_columns[column] : nullptr;
}

int ExtListLogic::GetHeaderCheckedState(int column) const {
    const ExtHeaderItem* item = Column(column);
    return item ? item->image : -1;
}

bool ExtListLogic::SetHeaderCheckedState(int column, int state) {
    ExtHeaderItem* item = Column(column);
    if (!item) return false;
    item->image = state;
    m_sink->RepaintHeader();
    return true;
}

void ExtListLogic::UpdateHeaderCheck(int column) {
    // Covers both a column out of range (-1) and a header without a check box (0).
    if (GetHeaderCheckedState(column) <= HEADER_NO_CHECKBOX) return;
    bool all = true;
    // A cell without a check box reads as -1 and so counts as not checked: states 1, 1, -1 leave
    // the header unchecked. With no rows at all the header becomes checked.
    for (int row = 0; row < GetItemCount() && all; ++row) all = GetCheckbox(row, column) == 1;
    SetHeaderCheckedState(column, all ? HEADER_CHECKED : HEADER_UNCHECKED);
}

// ---- rows and cells --------------------------------------------------------------------------

int ExtListLogic::InsertItem(int row, const std::string& text, uint32_t textColor, uint32_t backColor,
                             const GUID& canvas, int image) {
    if (row < 0) return -1;
    row = std::min(row, GetItemCount());
    Row added;
    // At least one cell is made even when there are no columns, because the code below writes to
    // element 0.
    const size_t columns = std::max(1, GetColumns());
    added.texts.resize(columns);
    added.texts[0] = text;
    added.cells.resize(columns);
    for (EXTLISTCTRLDATA& cell : added.cells) {
        cell.crText = m_windowText;
        cell.crBackground = m_window;
    }
    EXTLISTCTRLDATA& first = added.cells[0];
    first.crText = textColor == 0xFFFFFFFF ? m_windowText : textColor;
    first.crBackground = backColor == 0xFFFFFFFF ? m_window : backColor;
    first.nImage = image;
    first.guidCanvas = canvas;
    m_rows.insert(m_rows.begin() + row, std::move(added));
    // Keeps the focus on the same record: with row 2 focused, an insertion at row 1 moves the
    // focus to 3.
    if (m_focused >= row) ++m_focused;
    return row;
}

bool ExtListLogic::DeleteItem(int row) {
    if (row < 0 || row >= GetItemCount()) return false;
    m_rows.erase(m_rows.begin() + row);
    if (m_focused == row)
        m_focused = -1;
    else if (m_focused > row)
        --m_focused;
    // Ends the edit along with its row, so a later CommitEdit or CancelEdit returns without
    // touching another row.
    if (m_editing && m_editRow == row) m_editing = false;
    return true;
}

void ExtListLogic::DeleteAllItems() {
    m_rows.clear();
    m_focused = -1;
    m_editing = false;
}

EXTLISTCTRLDATA* ExtListLogic::Cell(int row, int column) {
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumns()) return nullptr;
    std::vector<EXTLISTCTRLDATA>& cells = m_rows[row].cells;
    // A row inserted before a later column was added has fewer cells than the header has columns,
    // so the header count alone is not a sufficient bound.
    return column < static_cast<int>(cells.size()) ? &cells[column] : nullptr;
}

const EXTLISTCTRLDATA* ExtListLogic::Cell(int row, int column) const {
    return const_cast<ExtListLogic*>(this)->Cell(row, column);
}

const std::vector<EXTLISTCTRLDATA>* ExtListLogic::GetExtItemData(int row) const {
    return row >= 0 && row < GetItemCount() ? &m_rows[row].cells : nullptr;
}

std::string ExtListLogic::GetItemText(int row, int column) const {
    // Texts and cells are sized together on insertion, so a valid cell also proves the text index
    // valid.
    return Cell(row, column) ? m_rows[row].texts[column] : std::string();
}

bool ExtListLogic::SetItemText(int row, int column, const std::string& text) {
    if (!Cell(row, column)) return false;
    m_rows[row].texts[column] = text;
    m_sink->RepaintCell(row, column);
    return true;
}

bool ExtListLogic::GetEnabled(int row) const {
    const EXTLISTCTRLDATA* cell = Cell(row, 0);
    // A row that does not exist, or that has no cell in column 0, reads as disabled.
    return cell && cell->bEnabled;
}

void ExtListLogic::SetEnabled(int row, bool enabled) {
    if (EXTLISTCTRLDATA* cell = Cell(row, 0)) {
        cell->bEnabled = enabled;
        m_sink->RepaintRow(row);
    }
}

int ExtListLogic::GetCheckbox(int row, int column) const {
    const EXTLISTCTRLDATA* cell = Cell(row, column);
    return cell ? cell->nCheckedState : -1;
}

void ExtListLogic::SetCheckbox(int row, int column, int state) {
    EXTLISTCTRLDATA* cell = Cell(row, column);
    if (!cell) return;
    cell->nCheckedState = state;
    m_sink->RepaintCell(row, column);
    UpdateHeaderCheck(column);
}

// Unlike SetCheckbox, this leaves the header's check box as it was.
void ExtListLogic::SetItemCheckedState(int row, int column, int state) {
    if (EXTLISTCTRLDATA* cell = Cell(row, column)) {
        cell->nCheckedState = state;
        m_sink->RepaintCell(row, column);
    }
}

int ExtListLogic::CountCheckedItems(int column) const {
    int count = 0;
    for (int row = 0; row < GetItemCount(); ++row) count += GetCheckbox(row, column) == 1;
    return count;
}

uintptr_t ExtListLogic::GetItemData(int row) const {
    const EXTLISTCTRLDATA* cell = Cell(row, 0);
    // A missing row gives 0, which callers cannot tell from a stored 0.
    return cell ? cell->dwItemData : 0;
}

void ExtListLogic::SetItemData(int row, uintptr_t value) {
    if (EXTLISTCTRLDATA* cell = Cell(row, 0)) cell->dwItemData = value;
}

int ExtListLogic::FindDataItem(uintptr_t value) const {
    for (int row = 0; row < GetItemCount(); ++row)
        if (Cell(row, 0) && Cell(row, 0)->dwItemData == value) return row;
    return -1;
}

GUID ExtListLogic::GetItemCanvasID(int row) const {
    const EXTLISTCTRLDATA* cell = Cell(row, 0);
    return cell ? cell->guidCanvas : GUID{};
}

// ---- selection -------------------------------------------------------------------------------

int ExtListLogic::GetCurSel() const {
    for (int row = 0; row < GetItemCount(); ++row)
        if (m_rows[row].selected) return row;
    return -1;
}

// An index out of range, such as -1, clears the selection but leaves the focused row alone. No
// repaint is requested here.
void ExtListLogic::SetCurSel(int row) {
    for (Row& r : m_rows) r.selected = false;
    if (row >= 0 && row < GetItemCount()) {
        m_rows[row].selected = true;
        m_focused = row;
    }
}

// ---- user actions ----------------------------------------------------------------------------

ExtListLogic::Click ExtListLogic::LeftDown(int row, int column) {
    if (row < 0 || row >= GetItemCount()) return Click::Default;
    // This comes before any check-box or edit handling, so a disabled row cannot be changed by a
    // click on it.
    if (!Cell(row, 0) || !GetEnabled(row)) return Click::Swallow;
    EXTLISTCTRLDATA* cell = Cell(row, column);
    if (!cell) return Click::Default;
    if (column == kRadioColumn && cell->nCheckedState >= 0) {
        // The radio column: every box is cleared, then the clicked one is toggled on below.
        for (int r = 0; r < GetItemCount(); ++r) {
            EXTLISTCTRLDATA* other = Cell(r, column);
            if (!other || other->nCheckedState < 0) continue;
            // The clicked box is cleared too, so the toggle below always sets it to 1. Clicking
            // row 1 with states 0, 1, 0 gives 0, 0, 0 and then 0, 1, 0, so a checked radio box
            // cannot be clicked off.
            other->nCheckedState = 0;
            MarkModified(*other);
            m_sink->RepaintCell(r, column);
        }
    }
    if (cell->nCheckedState >= 0) {
        MarkModified(*cell);
        cell->nCheckedState = cell->nCheckedState ? 0 : 1;
        m_sink->RepaintCell(row, column);
        // Sent after the new state is stored, so a handler reading the cell sees the result of the
        // click.
        m_sink->Notify(WM_EXTLISTCTRL_CHECKBOX_CLICKED, row, column);
        UpdateHeaderCheck(column);
        // A check box takes precedence over editing: a cell having both toggles and never opens
        // the editor.
        return Click::Default;
    }
    if (cell->bClickPassThrough) return Click::Default;
    if (cell->bEditable) return Click::DefaultThenEdit;
    return Click::Default;
}

bool ExtListLogic::RightDownSwallowed(int row) const {
    return row >= 0 && row < GetItemCount() && (!Cell(row, 0) || !GetEnabled(row));
}

void ExtListLogic::HeaderClick(int column) {
    const int state = GetHeaderCheckedState(column);
    if (state <= HEADER_NO_CHECKBOX) return;
    const int now = state == HEADER_UNCHECKED ? HEADER_CHECKED : HEADER_UNCHECKED;
    SetHeaderCheckedState(column, now);
    // Only the header box flips for the radio column, since setting all rows would break its
    // single-choice rule.
    if (column == kRadioColumn) return;
    for (int row = 0; row < GetItemCount(); ++row) {
        EXTLISTCTRLDATA* cell = Cell(row, column);
        // Cells without a check box are passed over, so the header click does not give them one.
        if (!cell || cell->nCheckedState < 0) continue;
        cell->nCheckedState = now == HEADER_CHECKED ? 1 : 0;
        MarkModified(*cell);
        m_sink->RepaintCell(row, column);
    }
}

int ExtListLogic::KeyTarget(int key, int pageRows) const {
    const int before = GetCurSel();
    const int last = GetItemCount() - 1;
    if (last < 0) return -1;
    // A page moves one row less than fits, but at least one: 10 rows per page move the selection
    // from row 4 to 13, limited to the last row.
    const int page = std::max(1, pageRows - 1);
    int target;
    switch (key) {
    case WXK_UP: target = before < 0 ? 0 : std::max(0, before - 1); break;
    case WXK_DOWN: target = before < 0 ? 0 : std::min(last, before + 1); break;
    case WXK_PAGEUP: target = std::max(0, before - page); break;
    case WXK_PAGEDOWN: target = std::min(last, std::max(0, before) + page); break;
    case WXK_HOME: target = 0; break;
    case WXK_END: target = last; break;
    default: return before;
    }
    // The target may be disabled. Up and down keys then search onward in their direction and,
    // failing that, take the enabled row nearest that end of the list. Home and End do not search
    // and keep the former selection.
    if (GetEnabled(target)) return target;
    if (key == WXK_UP || key == WXK_PAGEUP) {
        for (int row = target; row >= 0; --row)
            if (GetEnabled(row)) return row;
        for (int row = 0; row <= last; ++row)
            if (GetEnabled(row)) return row;
    } else if (key == WXK_DOWN || key == WXK_PAGEDOWN) {
        for (int row = target; row <= last; ++row)
            if (GetEnabled(row)) return row;
        for (int row = last; row >= 0; --row)
            if (GetEnabled(row)) return row;
    }
    return before;
}

// ---- in-place editing ------------------------------------------------------------------------

bool ExtListLogic::CanEdit(int row, int column) const {
    const ExtHeaderItem* item = Column(column);
    return Cell(row, column) && item && item->width > 4 && GetEnabled(row);
}

bool ExtListLogic::BeginEdit(int row, int column) {
    // One edit runs at a time; a second request is refused until the first is committed or
    // cancelled.
    if (m_editing || !CanEdit(row, column)) return false;
    m_editing = true;
    m_editRow = row;
    m_editColumn = column;
    m_savedText = GetItemText(row, column);
    return true;
}

void ExtListLogic::CommitEdit(const std::string& text) {
    if (!m_editing) return;
    // Cleared before the sink is called, so a nested call to CommitEdit or CancelEdit returns at
    // once.
    m_editing = false;
    // An empty entry cannot blank a cell: with "abc" saved, committing "" keeps "abc". The parent
    // is still notified, but the cell is not marked modified.
    const std::string& kept = text.empty() ? m_savedText : text;
    if (!SetItemText(m_editRow, m_editColumn, kept)) return;  // the row went meanwhile
    if (kept != m_savedText) MarkModified(*Cell(m_editRow, m_editColumn));
    m_sink->Notify(WM_EXTLISTCTRL_EDIT_END, m_editRow, m_editColumn);
}

void ExtListLogic::CancelEdit() {
    if (!m_editing) return;
    m_editing = false;
    // Writing the text back also repaints the cell, without marking it modified.
    SetItemText(m_editRow, m_editColumn, m_savedText);
}

ExtEditLogic::Message ExtEditLogic::OnKey(int key) {
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) return Send(KillFocus);
    if (key == WXK_ESCAPE) return Send(Escape);
    return None;
}

ExtEditLogic::Message ExtEditLogic::Send(Message message) {
    // The flag is not reset, so a focus loss following Enter or Escape yields None, and a further
    // edit needs a fresh object.
    if (m_sent) return None;
    m_sent = true;
    return message;
}
