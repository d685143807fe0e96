/*
 * Shows an editable grid made of a header, a scrolled body and, at times, one text editor on top
 * of a cell. Cells, columns, selection and edit state live in m_logic; the windows draw from it
 * and hand input to it. A press or key in the body becomes a row and column, m_logic answers what
 * is to happen, and the list then selects, scrolls or opens the editor. The editor reports back
 * with two command events, which end in CommitEdit or CancelEdit. m_edit is set while an editor is
 * open, and both of those return at once when it is null.
 */
#include "controls/ExtListCtrl.h"

#include <algorithm>

#include <wx/weakref.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include "controls/ControlSupport.h"

using ControlSupport::FromColorRef;
using ControlSupport::ToColorRef;

namespace {

// The keys that OnBodyKeyDown turns into a move of the selection and keeps to itself; other keys
// are skipped to the next handler.
bool IsNavigationKey(int key) {
    return key == WXK_UP || key == WXK_DOWN || key == WXK_PAGEUP || key == WXK_PAGEDOWN || key == WXK_HOME ||
           key == WXK_END;
}

}  // namespace

// ---- the in-place editor ---------------------------------------------------------------------

bool CExtEdit::Create(wxWindow* parent, wxWindowID id, const std::string& text, const wxRect& rect, long style,
                      wxWindow* owner) {
    // The owner receives the editor's events. The list passes itself, since the parent window is
    // the body, which has no handler for them.
    m_owner = owner ? owner : parent;
    m_initialText = text;
    if (!wxTextCtrl::Create(parent, id, wxString::FromUTF8(text), rect.GetPosition(), rect.GetSize(), style))
        return false;
    if (m_owner) SetFont(m_owner->GetFont());
    Bind(wxEVT_KEY_DOWN, &CExtEdit::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CExtEdit::OnChar, this);
    Bind(wxEVT_KILL_FOCUS, &CExtEdit::OnKillFocus, this);
    // With the whole text selected, the first character typed replaces it.
    SelectAll();
    ShowPosition(GetLastPosition());
    // Comes after the handlers are bound, so that a later loss of this focus is reported to the
    // owner.
    SetFocus();
    return true;
}

// Tells the owner how the edit ended: Escape has its own event, and any other message but None
// goes out as the focus event. ProcessEvent runs the owner's handler before it returns, so the
// editor may already be hidden and detached from the list when Send comes back.
void CExtEdit::Send(ExtEditLogic::Message message) {
    if (message == ExtEditLogic::None || !m_owner) return;
    wxCommandEvent event(message == ExtEditLogic::Escape ? WM_XEDIT_VK_ESCAPE : WM_XEDIT_KILL_FOCUS, GetId());
    event.SetEventObject(this);
    m_owner->GetEventHandler()->ProcessEvent(event);
}

void CExtEdit::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE) {
        Send(m_logic.OnKey(key));  // the key goes no further
        return;
    }
    event.Skip();
}

void CExtEdit::OnChar(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Without an owner there is nobody to tell, so the key is left to the text control.
    if (m_owner && (key == WXK_RETURN || key == WXK_ESCAPE)) {
        Send(m_logic.OnKey(key));
        return;
    }
    event.Skip();
}

void CExtEdit::OnKillFocus(wxFocusEvent& event) {
    Send(m_logic.OnFocusLost());
    // The native control must see the focus change too, or its caret handling is left half done.
    event.Skip();
}

// ---- the rows' window ------------------------------------------------------------------------

class CExtListCtrl::Body : public wxVScrolledWindow {
public:
    // wxWANTS_CHARS makes the arrow and Enter keys arrive here even inside a dialog, which would
    // otherwise use them for its own navigation.
    explicit Body(CExtListCtrl* list)
        : wxVScrolledWindow(list, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_NONE),
          m_list(list) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // The DC is not shifted for scrolling, so PaintBody works in client coordinates;
            // GetSubItemRect subtracts the first visible row to match.
            wxPaintDC dc(this);
            m_list->PaintBody(dc);
        });
        Bind(wxEVT_LEFT_DOWN, &CExtListCtrl::OnBodyLeftDown, m_list);
        Bind(wxEVT_RIGHT_DOWN, &CExtListCtrl::OnBodyRightDown, m_list);
        Bind(wxEVT_KEY_DOWN, &CExtListCtrl::OnBodyKeyDown, m_list);
        // CellColors picks the selection colours by whether the body has the focus, so gaining or
        // losing it changes what the rows look like.
        auto refresh = [this](wxFocusEvent& e) {
            Refresh(false);
            e.Skip();
        };
        Bind(wxEVT_SET_FOCUS, refresh);
        Bind(wxEVT_KILL_FOCUS, refresh);
        // A press on the scroll bar ends an open edit first.
        ControlSupport::BindScrollBar(this, [this](wxScrollWinEvent& e) {
            m_list->CommitEdit();
            // Lets the scrolling itself go ahead once the edit is stored.
            e.Skip();
        });
    }
    // One height serves for all rows. GetSubItemRect and PaintBody multiply by the same
    // m_rowHeight, so heights that differ per row would need changes there as well.
    wxCoord OnGetRowHeight(size_t) const override { return m_list->m_rowHeight; }

private:
    CExtListCtrl* m_list;
};

wxWindow* CExtListCtrl::GetBody() const { return m_body; }

// ---- the list --------------------------------------------------------------------------------

CExtListCtrl::CExtListCtrl() : m_logic(this) { ReadColors(); }

// Header, body and an open editor are child windows, which wxWidgets destroys along with their
// parent, so nothing is deleted here.
CExtListCtrl::~CExtListCtrl() = default;

bool CExtListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    if (!wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, "ExtListCtrl")) return false;
    m_header = new CExtHeaderCtrl;
    m_header->Create(this);
    // Also runs Sync, which brings in columns that were inserted before the header existed.
    m_header->SetListCtrl(this);
    m_body = new Body(this);
    // Leaves 6 pixels around the text but never goes below 16: a character height of 15 gives 21,
    // one of 8 gives 16.
    m_rowHeight = std::max(16, GetCharHeight() + 6);
    m_header->Bind(wxEVT_HEADER_CLICK, &CExtListCtrl::OnHeaderClick, this);
    m_header->Bind(wxEVT_HEADER_RESIZING, &CExtListCtrl::OnHeaderResize, this);
    m_header->Bind(wxEVT_HEADER_END_RESIZE, &CExtListCtrl::OnHeaderResize, this);
    Bind(WM_XEDIT_KILL_FOCUS, [this](wxCommandEvent&) { CommitEdit(); });
    Bind(WM_XEDIT_VK_ESCAPE, [this](wxCommandEvent&) { CancelEdit(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        LayOutChildren();
        e.Skip();
    });
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
        ReadColors();
        e.Skip();
    });
    // Places the children once by hand, since the size handler was bound only after the window got
    // its first size.
    LayOutChildren();
    return true;
}

void CExtListCtrl::ReadColors() {
    m_window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    m_windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    m_grayText = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    m_highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    m_highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    m_buttonFace = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // The logic keeps its own copy of the two defaults, which SetItemText uses for a colour of
    // 0xFFFFFFFF; it has to be renewed together with the fields above.
    m_logic.SetDefaultColors(ToColorRef(m_windowText), ToColorRef(m_window));
}

void CExtListCtrl::LayOutChildren() {
    if (!m_header || !m_body) return;
    const wxSize client = GetClientSize();
    const int headerHeight = m_header->GetBestSize().y;
    m_header->SetSize(0, 0, client.x, headerHeight);
    // A list of 15 pixels under a header of 24 would give -9; the body gets height 0 instead.
    m_body->SetSize(0, headerHeight, client.x, std::max(0, client.y - headerHeight));
}

void CExtListCtrl::SyncBody() {
    if (!m_body) return;
    // The body takes its scroll range, visible rows and hit tests from this count, so it must
    // follow after rows are added or removed.
    m_body->SetRowCount(GetItemCount());
    m_body->Refresh(false);
}

// ---- columns ---------------------------------------------------------------------------------

int CExtListCtrl::InsertColumn(int column, const std::string& text, int format, int width) {
    int at = m_logic.InsertColumn(column, text, format, width);
    // The header's base class reads copies of the columns, which go stale without this. Before
    // Create there is no header, and SetListCtrl catches up later.
    if (m_header) m_header->Sync();
    return at;
}

int CExtListCtrl::GetColumnWidth(int column) const {
    const ExtHeaderItem* item = m_logic.Column(column);
    return item ? item->width : 0;
}

void CExtListCtrl::SetColumnWidth(int column, int width) {
    ExtHeaderItem* item = m_logic.Column(column);
    if (!item) return;
    const int spacing = m_header ? m_header->GetSpacing() : ExtListLogic::kDefaultSpacing;
    // The width passed is that of the content, and the stored one adds the spacing on both sides:
    // 100 with spacing 5 is stored as 110, which is also what GetColumnWidth then returns. A
    // negative width counts as 0, leaving the spacing alone.
    item->width = std::max(0, width) + 2 * spacing;
    if (m_header) m_header->Sync();
    if (m_body) m_body->Refresh(false);
}

void CExtListCtrl::SetHeaderAlignment(unsigned alignment) {
    // The header just stores the value and uses it at its next paint; before Create the call has
    // no effect.
    if (m_header) m_header->SetAlignment(alignment);
}

void CExtListCtrl::SetHeaderTextColor(uint32_t color) {
    if (m_header) m_header->SetTextColor(color);
}

// ---- rows ------------------------------------------------------------------------------------

int CExtListCtrl::InsertItem(int row, const std::string& text) { return InsertItem(row, text, GUID{}, 0xFFFFFFFF, 0xFFFFFFFF); }

int CExtListCtrl::InsertItem(int row, const std::string& text, uint32_t textColor, uint32_t backColor) {
    return InsertItem(row, text, GUID{}, textColor, backColor);
}

int CExtListCtrl::InsertItem(int row, const std::string& text, const GUID& canvas) {
    return InsertItem(row, text, canvas, 0xFFFFFFFF, 0xFFFFFFFF);
}

// The other overloads end here, with 0xFFFFFFFF in place of a colour they were not given. The
// index returned is the one m_logic reports.
int CExtListCtrl::InsertItem(int row, const std::string& text, const GUID& canvas, uint32_t textColor,
                             uint32_t backColor) {
    int at = m_logic.InsertItem(row, text, textColor, backColor, canvas);
    SyncBody();
    return at;
}

bool CExtListCtrl::DeleteItem(int row) {
    // An edit in the doomed row is dropped first, as a later commit would otherwise write its text
    // to whichever row has moved up into that place.
    if (m_edit && m_logic.EditRow() == row) CancelEdit();
    if (!m_logic.DeleteItem(row)) return false;
    SyncBody();
    return true;
}

bool CExtListCtrl::DeleteAllItems() {
    // Must come before the rows go, since the open editor belongs to one of them.
    if (m_edit) CancelEdit();
    m_logic.DeleteAllItems();
    SyncBody();
    return true;
}

// ---- cells -----------------------------------------------------------------------------------

bool CExtListCtrl::SetItemText(int row, int column, const std::string& text) { return m_logic.SetItemText(row, column, text); }

bool CExtListCtrl::SetItemText(int row, int column, const char* text, uint32_t textColor, uint32_t backColor) {
    EXTLISTCTRLDATA* cell = m_logic.Cell(row, column);
    if (!cell) return false;
    // A null text keeps the present one and changes just the colours; an empty string, by
    // contrast, is passed on as the new text.
    if (text) m_logic.SetItemText(row, column, text);
    cell->crText = textColor == 0xFFFFFFFF ? m_logic.DefaultTextColor() : textColor;
    cell->crBackground = backColor == 0xFFFFFFFF ? m_logic.DefaultBackColor() : backColor;
    RepaintCell(row, column);
    return true;
}

bool CExtListCtrl::GetItemColors(int row, int column, uint32_t& textColor, uint32_t& backColor) const {
    // A missing cell gives 0 for both colours, which is also a valid black, so the result tells
    // the two cases apart.
    const EXTLISTCTRLDATA* cell = m_logic.Cell(row, column);
    textColor = cell ? cell->crText : 0;
    backColor = cell ? cell->crBackground : 0;
    return cell != nullptr;
}

void CExtListCtrl::SetItemColors(int row, int column, uint32_t textColor, uint32_t backColor) {
    if (EXTLISTCTRLDATA* cell = m_logic.Cell(row, column)) {
        // Stored as given: 0xFFFFFFFF is not replaced by the default here as it is in SetItemText.
        cell->crText = textColor;
        cell->crBackground = backColor;
        RepaintCell(row, column);
    }
}

bool CExtListCtrl::GetBold(int row, int column) const {
    const EXTLISTCTRLDATA* cell = m_logic.Cell(row, column);
    return cell && cell->bBold;
}

void CExtListCtrl::SetBold(int row, int column, bool bold) {
    if (EXTLISTCTRLDATA* cell = m_logic.Cell(row, column)) {
        cell->bBold = bold;
        RepaintCell(row, column);
    }
}

bool CExtListCtrl::GetModified(int row, int column) const {
    const EXTLISTCTRLDATA* cell = m_logic.Cell(row, column);
    return cell && cell->bModified;
}

void CExtListCtrl::SetModified(int row, int column, bool modified) {
    // No repaint is needed, because the painting code does not look at this flag.
    if (EXTLISTCTRLDATA* cell = m_logic.Cell(row, column)) cell->bModified = modified;
}

void CExtListCtrl::SetItemImage(int row, int column, int image) {
    if (EXTLISTCTRLDATA* cell = m_logic.Cell(row, column)) {
        cell->nImage = image;
        RepaintCell(row, column);
    }
}

void CExtListCtrl::SetEdit(int row, int column) {
    // Merely marks the cell; whether an editor opens is settled by m_logic.CanEdit when
    // EditSubItem is called.
    if (EXTLISTCTRLDATA* cell = m_logic.Cell(row, column)) cell->bEditable = 1;
}

void CExtListCtrl::SetProgress(int row, int column, bool showText, const std::string& text) {
    if (EXTLISTCTRLDATA* cell = m_logic.Cell(row, column)) {
        cell->bShowProgress = 1;
        // Starting again from 0 keeps a cell that is used a second time from showing its old
        // percentage.
        cell->nProgressPercent = 0;
        cell->bShowProgressMessage = showText;
        cell->strProgressText = text;
        RepaintCell(row, column);
    }
}

void CExtListCtrl::UpdateProgress(int row, int column, int percent) {
    if (EXTLISTCTRLDATA* cell = m_logic.Cell(row, column)) {
        // Changes the percentage alone, so it does not switch progress on for a cell that
        // SetProgress has not prepared.
        cell->nProgressPercent = percent;
        RepaintCell(row, column);
    }
}

void CExtListCtrl::DeleteProgress(int row, int column) {
    if (EXTLISTCTRLDATA* cell = m_logic.Cell(row, column)) {
        // The message flag is left as it is, because SetProgress sets it anew in any case.
        cell->bShowProgress = 0;
        cell->nProgressPercent = 0;
        cell->strProgressText.clear();
        RepaintCell(row, column);
    }
}

void CExtListCtrl::UpdateSubItem(int row, int column) {
    wxRect rect;
    if (!m_body || !GetSubItemRect(row, column, rect)) return;
    m_body->RefreshRect(rect.Inflate(2), true);
    // Paints at once, where RepaintCell leaves the area to the next paint event. This suits a
    // caller that keeps the event loop busy.
    m_body->Update();
}

// Gives the cell in the body's client coordinates. With columns of 100 and 60, row height 20 and
// row 10 at the top, row 12 of column 1 is at x 100, y 40, sized 60 by 20. A row scrolled off the
// top gets a negative y and still answers true; on false the rectangle is left untouched.
bool CExtListCtrl::GetSubItemRect(int row, int column, wxRect& rect) const {
    if (row < 0 || row >= GetItemCount() || !m_logic.Column(column)) return false;
    int x = 0;
    for (int c = 0; c < column; ++c) x += m_logic.Column(c)->width;
    const int first = m_body ? static_cast<int>(m_body->GetVisibleRowsBegin()) : 0;
    rect = wxRect(x, (row - first) * m_rowHeight, m_logic.Column(column)->width, m_rowHeight);
    return true;
}

void CExtListCtrl::SetCurSel(int row, bool ensureVisible) {
    m_logic.SetCurSel(row);
    if (m_body && ensureVisible && row >= 0 && !m_body->IsRowVisible(row)) {
        // A row above the view becomes the top row, one below becomes the last. With rows 10 to 19
        // in view the end is 20, so row 25 scrolls to 25 - 10 + 1 = 16 and rows 16 to 25 show.
        const int first = static_cast<int>(m_body->GetVisibleRowsBegin());
        if (row < first)
            m_body->ScrollToRow(row);
        else
            m_body->ScrollToRow(std::max(0, row - static_cast<int>(m_body->GetVisibleRowsEnd() - first) + 1));
    }
    if (m_body) m_body->Refresh(false);
}

// ---- settings --------------------------------------------------------------------------------

bool CExtListCtrl::SetEllipsis(bool ellipsis) {
    // The old value is returned so that a caller can put it back later.
    bool old = m_ellipsis;
    m_ellipsis = ellipsis;
    return old;
}

uint32_t CExtListCtrl::SetExtendedStyleX(uint32_t style) {
    // Kept apart from m_listStyle: the full row selection and grid line flags are read from that
    // one, not from here.
    uint32_t old = m_extendedStyleX;
    m_extendedStyleX = style;
    return old;
}

void CExtListCtrl::SetExtendedStyle(uint32_t style) {
    m_listStyle = style;
    if (m_body) m_body->Refresh(false);
}

void CExtListCtrl::DeleteAllToolTips() {
    // Clears just the stored texts; they are not part of the painted cell, so no refresh follows.
    for (int row = 0; row < GetItemCount(); ++row)
        for (int column = 0; column < GetColumns(); ++column)
            if (EXTLISTCTRLDATA* cell = m_logic.Cell(row, column)) cell->strToolTip.clear();
}

// ---- sink ------------------------------------------------------------------------------------

void CExtListCtrl::RepaintCell(int row, int column) {
    wxRect rect;
    // Grows the area by 2 pixels to take in the borders next to the cell. Without Update, several
    // changes in a row merge into one paint.
    if (m_body && GetSubItemRect(row, column, rect)) m_body->RefreshRect(rect.Inflate(2), false);
}

void CExtListCtrl::RepaintRow(int row) {
    if (m_body && row >= 0 && row < GetItemCount()) {
        m_body->RefreshRow(row);
        m_body->Update();
    }
}

void CExtListCtrl::RepaintHeader() {
    if (m_header) m_header->Refresh(false);
}

void CExtListCtrl::Notify(const wxEventType& type, int row, int column) {
    // Handlers find the row in GetInt and the column in GetExtraLong. The parent's handler runs
    // before this returns, so it may call back into the list.
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(row);
    event.SetExtraLong(column);
    if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

// ---- painting --------------------------------------------------------------------------------

void CExtListCtrl::CellColors(int row, int column, wxColour& text, wxColour& back) const {
    const EXTLISTCTRLDATA* cell = m_logic.Cell(row, column);
    if (!cell) {
        text = m_windowText;
        back = m_window;
    } else {
        // A disabled row loses its own text colour to grey but keeps its background.
        text = m_logic.GetEnabled(row) ? FromColorRef(cell->crText) : m_grayText;
        back = FromColorRef(cell->crBackground);
    }
    // Selection colours override the cell's own. Without the full row style they apply to column 0
    // alone. An open editor holds the focus, so the edited row then takes the unfocused branch and
    // shows no selection unless m_showSelectionAlways is set.
    if (m_logic.IsSelected(row) && ((m_listStyle & LVS_EX_FULLROWSELECT) || column == 0)) {
        if (m_body && m_body->HasFocus()) {
            text = m_highlightText;
            back = m_highlight;
        } else if (m_showSelectionAlways) {
            text = m_windowText;
            back = m_buttonFace;
        }
    }
}

void CExtListCtrl::PaintBody(wxDC& dc) {
    const wxSize size = m_body ? m_body->GetClientSize() : GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_window));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetFont(GetFont());
    if (GetItemCount() == 0) {
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT));
        dc.SetTextForeground(m_windowText);
        dc.DrawLabel(kEmptyText, wxRect(0, 10, size.x, std::max(0, size.y - 10)), wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
        return;
    }
    const int first = m_body ? static_cast<int>(m_body->GetVisibleRowsBegin()) : 0;
    // The 2 extra rows cover one cut off at the bottom edge and one to spare: 210 pixels at height
    // 20 give 10 + 2 rows from the first, capped at the row count.
    const int end = std::min(GetItemCount(), first + size.y / std::max(1, m_rowHeight) + 2);
    for (int row = first; row < end; ++row)
        for (int column = 0; column < GetColumns(); ++column) {
            wxRect rect;
            // Columns dragged to zero width are passed over.
            if (GetSubItemRect(row, column, rect) && rect.width > 0) PaintCell(dc, row, column, rect);
        }
    // Drawn after the cells, whose background fills would otherwise cover the lines.
    if (m_listStyle & LVS_EX_GRIDLINES) {
        dc.SetPen(wxPen(wxColour(0xC0, 0xC0, 0xC0)));
        for (int row = first; row < end; ++row) {
            // The line takes the last pixel of its row, 19 for the first row at height 20; the
            // vertical lines do the same for columns.
            int y = (row - first + 1) * m_rowHeight - 1;
            dc.DrawLine(0, y, size.x, y);
        }
        int x = 0;
        for (int column = 0; column < GetColumns(); ++column) {
            x += GetColumnWidth(column);
            dc.DrawLine(x - 1, 0, x - 1, (end - first) * m_rowHeight);
        }
    }
}

void CExtListCtrl::PaintCell(wxDC& dc, int row, int column, const wxRect& rect) {
    wxColour text, back;
    CellColors(row, column, text, back);
    const EXTLISTCTRLDATA* cell = m_logic.Cell(row, column);
    // A state of -1 marks an ordinary cell; with any other the cell is drawn as a check box and
    // its image is left out.
    if (cell && cell->nCheckedState != -1) {
        PaintCheckBox(dc, row, column, rect, text, back);
        return;
    }
    // Fills the whole cell first, then reports the width taken at the left. PaintText fills again,
    // but only from there on, so the image stays.
    const int used = PaintImage(dc, row, column, rect, back);
    wxRect rest = rect;
    rest.x += used;
    rest.width -= used;
    PaintText(dc, row, column, rest, text, back);
}

int CExtListCtrl::PaintImage(wxDC& dc, int row, int column, const wxRect& rect, const wxColour& back) {
    if (rect.IsEmpty()) return 0;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    // Happens before the checks below, so a cell without an image gets its background too.
    dc.DrawRectangle(rect);
    const EXTLISTCTRLDATA* cell = m_logic.Cell(row, column);
    if (!m_images || !cell || cell->nImage == -1 || cell->nImage >= m_images->GetImageCount()) return 0;
    const int spacing = m_header ? m_header->GetSpacing() : ExtListLogic::kDefaultSpacing;
    int w = 0, h = 0;
    m_images->GetSize(cell->nImage, w, h);
    wxDCClipper clip(dc, rect);
    m_images->Draw(cell->nImage, dc, rect.x + spacing, rect.y + (rect.height - h) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
    // Image and leading spacing together, for example 16 + 5 = 21, which is how far PaintCell
    // moves the text.
    return w + spacing;
}

void CExtListCtrl::PaintText(wxDC& dc, int row, int column, const wxRect& rect, const wxColour& text,
                             const wxColour& back) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(rect);
    const std::string value = m_logic.GetItemText(row, column);
    if (value.empty()) return;
    const EXTLISTCTRLDATA* cell = m_logic.Cell(row, column);
    const int format = m_logic.Column(column) ? m_logic.Column(column)->format : EXTLIST_FMT_LEFT;
    int flags = wxALIGN_CENTER_VERTICAL;
    flags |= format == EXTLIST_FMT_CENTER ? wxALIGN_CENTER_HORIZONTAL : format == EXTLIST_FMT_RIGHT ? wxALIGN_RIGHT : wxALIGN_LEFT;
    wxFont font = GetFont();
    if (cell && cell->bBold) font.SetWeight(wxFONTWEIGHT_BOLD);
    // The bold font must be in the DC before Ellipsize measures, as bold text is wider and would
    // be cut too late.
    dc.SetFont(font);
    wxRect inner = rect;
    inner.Deflate(m_cellPadding, 0);
    if (inner.width <= 0) return;
    wxString shown = wxString::FromUTF8(value);
    if (m_ellipsis) shown = wxControl::Ellipsize(shown, dc, wxELLIPSIZE_END, inner.width);
    dc.SetTextForeground(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // With the ellipsis off, this clip is what keeps long text out of the next cell.
    wxDCClipper clip(dc, inner);
    dc.DrawLabel(shown, inner, flags);
    // Check box cells set no font, so a bold one would carry over to them.
    dc.SetFont(GetFont());
}

void CExtListCtrl::PaintCheckBox(wxDC& dc, int row, int column, const wxRect& rect, const wxColour& text,
                                 const wxColour& back) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(rect);
    const std::string value = m_logic.GetItemText(row, column);
    // A square box from the cell's top to one pixel above its bottom; centred without text.
    const int top = rect.y, bottom = rect.y + rect.height - 1, size = bottom - top;
    // In a row 20 high the box is 19 pixels square, which leaves the last pixel free for the grid
    // line. With text it sits 9 pixels in; without, a cell 60 wide puts it at 30 - 9 - 1 = 20.
    int left = rect.x + 9;
    if (value.empty()) left = rect.x + rect.width / 2 - size / 2 - 1;
    const int right = left + size;
    dc.SetBrush(wxBrush(m_window));
    dc.SetPen(wxPen(wxColour(0x33, 0x66, 0x99)));
    dc.DrawRectangle(left, top, right - left, bottom - top);
    if (m_logic.GetCheckbox(row, column) == 1) {
        dc.SetPen(wxPen(m_logic.GetEnabled(row) ? wxColour(0x33, 0x99, 0x33) : m_grayText));
        const int x0 = left + 9, y0 = top + 3;
        // The tick is seven upright strokes of 3 pixels, set from right to left. They go down to
        // the corner at (-4, 4) and then rise again for the short arm.
        const int strokes[7][2] = {{0, 0}, {-1, 1}, {-2, 2}, {-3, 3}, {-4, 4}, {-5, 3}, {-6, 2}};
        for (const auto& s : strokes) dc.DrawLine(x0 + s[0], y0 + s[1], x0 + s[0], y0 + s[1] + 3);
    }
    if (value.empty()) return;
    // The label begins 4 pixels after the box and runs to the cell's right edge: in a cell at 0,
    // 100 wide with a box of 19, it starts at 32 and is 68 wide.
    wxRect label(right + 4, rect.y, rect.GetRight() + 1 - (right + 4), rect.height);
    if (label.width <= 0) return;
    wxString shown = wxString::FromUTF8(value);
    if (m_ellipsis) shown = wxControl::Ellipsize(shown, dc, wxELLIPSIZE_END, label.width);
    dc.SetTextForeground(text);
    wxDCClipper clip(dc, label);
    dc.DrawLabel(shown, label, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

// ---- input -----------------------------------------------------------------------------------

int CExtListCtrl::HitColumn(int x) const {
    int left = 0;
    for (int column = 0; column < GetColumns(); ++column) {
        const int width = GetColumnWidth(column);
        // The right edge belongs to the next column: with widths 100 and 60, x 99 is column 0, 100
        // is column 1 and 160 is none. A column of width 0 is never hit.
        if (x >= left && x < left + width) return column;
        left += width;
    }
    return -1;
}

int CExtListCtrl::HitRow(int y) const {
    if (!m_body || y < 0) return -1;
    // The hit test gives a negative result below the last row, which becomes -1 here.
    const int row = m_body->VirtualHitTest(y);
    return row >= 0 && row < GetItemCount() ? row : -1;
}

int CExtListCtrl::ToolHitTest(const wxPoint& point) const {
    const int row = HitRow(point.y);
    const int column = row >= 0 ? HitColumn(point.x) : -1;
    // Packs row and column into one number, so row 2, column 3 is 2004. The added 1 keeps the
    // first cell from being 0, and the numbers stay distinct up to 1000 columns.
    return column >= 0 ? row * 1000 + column + 1 : -1;
}

void CExtListCtrl::OnBodyLeftDown(wxMouseEvent& event) {
    CommitEdit();  // the editor loses the focus to the press
    // The press is not skipped, so the default handling that would move the focus does not run.
    m_body->SetFocus();
    const int row = HitRow(event.GetY());
    const int column = row >= 0 ? HitColumn(event.GetX()) : -1;
    // m_logic also hears of a press outside the cells, as -1. Where an edit follows, the row is
    // selected first, because EditSubItem applies the current selection again.
    switch (m_logic.LeftDown(row, column)) {
    case ExtListLogic::Click::Swallow: return;
    case ExtListLogic::Click::Default: SetCurSel(row); break;
    case ExtListLogic::Click::DefaultThenEdit:
        SetCurSel(row);
        EditSubItem(row, column);
        break;
    }
}

void CExtListCtrl::OnBodyRightDown(wxMouseEvent& event) {
    const int row = HitRow(event.GetY());
    // Asked before CommitEdit, so a swallowed press leaves an open editor alone.
    if (m_logic.RightDownSwallowed(row)) return;
    CommitEdit();
    SetCurSel(row);
    event.Skip();
}

void CExtListCtrl::OnBodyKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (!IsNavigationKey(key)) {
        event.Skip();
        return;
    }
    // A page is the number of whole rows in view, 10 for 210 pixels at height 20, and at least 1
    // so that a very small window still moves.
    const int page = m_body ? std::max(1, m_body->GetClientSize().y / std::max(1, m_rowHeight)) : 1;
    const int target = m_logic.KeyTarget(key, page);
    // A negative target means there is nowhere to go. The key is not skipped either way, so the
    // body does not scroll by itself as well.
    if (target >= 0) SetCurSel(target, true);
}

void CExtListCtrl::OnHeaderClick(wxHeaderCtrlEvent& event) {
    // Stores the pending text first, so that m_logic handles the click with the finished cell.
    CommitEdit();
    m_logic.HeaderClick(event.GetColumn());
    if (m_header) {
        m_header->Refresh(false);
        m_header->Update();
    }
    event.Skip();  // the parent hears of it as well
}

void CExtListCtrl::OnHeaderResize(wxHeaderCtrlEvent& event) {
    // Unlike in SetColumnWidth no spacing is added, since the dragged width already covers the
    // whole column. Both the running drag and its end come through here.
    if (ExtHeaderItem* item = m_logic.Column(event.GetColumn())) item->width = event.GetWidth();
    if (m_header) m_header->Sync();
    if (m_body) m_body->Refresh(false);
}

bool CExtListCtrl::EditSubItem(int row, int column) {
    // One editor at a time: a second call fails until CommitEdit or CancelEdit has cleared m_edit.
    if (!m_body || m_edit || !m_logic.CanEdit(row, column)) return false;
    SetCurSel(m_logic.GetCurSel(), false);
    // Has to precede GetSubItemRect, whose result depends on the first visible row.
    if (!m_body->IsRowVisible(row)) m_body->ScrollToRow(row);
    wxRect cell;
    if (!GetSubItemRect(row, column, cell)) return false;
    // Keeps 2 pixels free at either side: a cell at 100, 40 of 60 by 20 gives an editor at 102, 40
    // of 56 by 21. The intersection then trims it to the visible part.
    wxRect rect(cell.x + 2, cell.y, cell.width - 4, cell.height + 1);
    rect.Intersect(wxRect(m_body->GetClientSize()));
    // BeginEdit comes last among the checks, so a cell with no visible part never starts an edit.
    // From here on a failure must undo it with m_logic.CancelEdit.
    if (rect.IsEmpty() || !m_logic.BeginEdit(row, column)) return false;
    const int format = m_logic.Column(column)->format;
    long style = wxTE_PROCESS_ENTER | wxBORDER_NONE;
    if (format == EXTLIST_FMT_RIGHT) style |= wxTE_RIGHT;
    if (format == EXTLIST_FMT_CENTER) style |= wxTE_CENTRE;
    m_edit = new CExtEdit;
    if (!m_edit->Create(m_body, kEditId, m_logic.SavedText(), rect, style, this)) {
        delete m_edit;
        m_edit = nullptr;
        m_logic.CancelEdit();
        return false;
    }
    return true;
}

void CExtListCtrl::CloseEditor() {
    CExtEdit* edit = m_edit;
    // Cleared before Hide, because hiding the focused editor can send its focus event, which calls
    // CommitEdit again. That call then finds null and returns, so the text is not stored twice,
    // nor stored after a cancel.
    m_edit = nullptr;
    if (!edit) return;
    // The editor may be in its own event handler now: it goes once that has returned (or with
    // the list, which owns it as a grandchild).
    edit->Hide();
    // The weak reference turns null if the editor is destroyed before the queued call runs, for
    // instance with the body.
    wxWeakRef<CExtEdit> weak(edit);
    CallAfter([weak] {
        if (weak) weak->Destroy();
    });
}

void CExtListCtrl::CommitEdit() {
    if (!m_edit) return;
    // Read while m_edit is still set, and as UTF-8, the form in which the cells hold their text.
    const std::string text = m_edit->GetValue().ToStdString(wxConvUTF8);
    CloseEditor();
    // The editor is detached by now, so anything this calls back into the list sees no open edit.
    m_logic.CommitEdit(text);
}

void CExtListCtrl::CancelEdit() {
    if (!m_edit) return;
    // Same order as in CommitEdit, but the typed text is never read.
    CloseEditor();
    m_logic.CancelEdit();
}
