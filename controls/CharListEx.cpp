/*
 * Lays out a scrolling grid of characters, follows the mouse over it and paints it in stages. The
 * mouse handlers pass points to the grid logic, repaint the cells it returns and notify the
 * parent, while painting reads the same hover, selection and scroll state back. Paint and
 * OnNMCustomdraw work as a pair: one fills in a CustomDraw record, the other calls the hooks and
 * answers with flags that choose the next stage. Item count, client width and scroll offset shape
 * the geometry, so a change to one of them must be followed by UpdateScrollBar.
 */
#include "controls/CharListEx.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include "controls/ControlSupport.h"
#include "platform/PlainText.h"
#include "platform/TextCodec.h"

wxDEFINE_EVENT(WM_CHARLISTEX_CLICKED, wxCommandEvent);
wxDEFINE_EVENT(WM_CHARLISTEX_HOVER, wxCommandEvent);
wxDEFINE_EVENT(WM_CHARLISTEX_DBLCLICKED, wxCommandEvent);

// ---- logic -----------------------------------------------------------------------------------

wxRect CharGridLogic::CellRect(int item) const {
    // With a client width of 440 there are 10 columns, so item 23 is in column 3 of row 2:
    // unscrolled, its rectangle starts at (134, 80) and measures 42 x 40. The 2 pixels left of
    // each cell belong to no cell, while rows touch each other.
    const int columns = Columns();
    const int left = item % columns * itemWidth;
    const int top = item / columns * RowHeight() - m_scrollY;
    return {left + 2, top, itemWidth - 2, RowHeight()};
}

int CharGridLogic::HitTest(const wxPoint& point) const {
    // Items past the 224 cells take up room in the grid but can't be hit.
    const int cells = std::min(kCellCount, m_itemCount);
    for (int i = 0; i < cells; ++i)
        if (CellRect(i).Contains(point)) return i;
    return -1;
}

std::vector<int> CharGridLogic::MoveTo(const wxPoint& point) {
    int cell = HitTest(point);
    // Leaving the cells keeps the last hover cell, so its highlight stays until another cell is
    // entered.
    if (cell < 0 || cell == m_hover) return {};
    std::vector<int> repaint{cell};
    if (m_hover >= 0) repaint.push_back(m_hover);
    m_hover = cell;
    return repaint;
}

std::vector<int> CharGridLogic::Click(const wxPoint& point) {
    int cell = HitTest(point);
    if (cell < 0) return {};
    std::vector<int> repaint{cell};
    // A click on the selected cell still returns that cell, so the parent is told again; the test
    // only keeps it from being listed twice.
    if (m_selected >= 0 && m_selected != cell) repaint.push_back(m_selected);
    m_selected = cell;
    return repaint;
}

// ---- the window ------------------------------------------------------------------------------

CCharListEx::CCharListEx() : m_charMap(std::make_unique<CharCodeMap>(TextCodec::WideToUtf8(m_fontName))) {}

CCharListEx::~CCharListEx() = default;

bool CCharListEx::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    if (!wxWindow::Create(parent, id, pos, size, style, "CharListEx")) return false;
    // Paint clears the whole client area itself, so a separate background erase would only add
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_logic.SetClientWidth(GetClientSize().x);
    Bind(wxEVT_PAINT, &CCharListEx::OnPaint, this);
    Bind(wxEVT_SIZE, &CCharListEx::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CCharListEx::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CCharListEx::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CCharListEx::OnDoubleClick, this);
    Bind(wxEVT_MOTION, &CCharListEx::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CCharListEx::OnCaptureLost, this);
    ControlSupport::BindScrollBar(this, [this](wxScrollWinEvent& e) { OnScroll(e); });
    UpdateScrollBar();
    return true;
}

int CCharListEx::InsertItem(int index, const std::string& text) {
    // A negative index inserts at the front and one past the end appends; the caller gets back the
    // position really used.
    index = std::clamp(index, 0, GetItemCount());
    m_texts.insert(m_texts.begin() + index, text);
    m_logic.SetItemCount(GetItemCount());
    UpdateScrollBar();
    // Items may be added before Create, when there is no window to repaint yet.
    if (GetHandle()) Refresh();
    return index;
}

void CCharListEx::DeleteAllItems() {
    m_texts.clear();
    m_logic.SetItemCount(0);
    m_logic.ClearSelection();
    UpdateScrollBar();
    if (GetHandle()) Refresh();
}

void CCharListEx::SetFontName(const std::wstring& name) {
    if (name == m_fontName) return;
    m_logic.ClearSelection();
    m_fontName = name;
    m_charMap = std::make_unique<CharCodeMap>(TextCodec::WideToUtf8(name));
    if (GetHandle()) Refresh(true);
}

const PlainText::FontSpec& CCharListEx::DefaultItemFont() {
    // Static because DrawContext keeps only a pointer to the font.
    static const PlainText::FontSpec font{"Tahoma", 8, 0};
    return font;
}

void CCharListEx::Paint(Gdiplus::Graphics& g) {
    const wxSize client = GetClientSize();
    g.Clear(Gdiplus::Color(0xFFFFFFFF));
    DrawContext dc{g, &DefaultItemFont()};
    CustomDraw control;
    control.stage = kPrePaint;
    control.dc = &dc;
    control.rect = wxRect(client);
    // This answer steers the whole paint: kSkipDefault drops the item loop, but a requested
    // post-paint stage still runs at the end.
    const int paint = OnNMCustomdraw(control);
    if (!(paint & kSkipDefault)) {
        for (int item = 0; item < GetItemCount(); ++item) {
            CustomDraw cd;
            cd.dc = &dc;
            cd.item = item;
            cd.rect = m_logic.CellRect(item);
            // Skips cells wholly above or below the client area, so no hooks are called for them;
            // a partly visible cell is painted in full.
            if (cd.rect.GetBottom() < 0 || cd.rect.y >= client.y) continue;
            if (item == m_logic.Selected()) cd.state |= kStateSelected;
            if (item == m_logic.Hover()) cd.state |= kStateHot;
            // Without item notifications the item hooks are bypassed, leaving the default font and
            // colours.
            if (!(paint & kNotifyItemDraw)) {
                DrawItemDefault(cd);
                continue;
            }
            cd.stage = kItemPrePaint;
            const int result = OnNMCustomdraw(cd);
            // This flag shares its value with kNotifyItemDraw; the stage that returned it tells
            // them apart. Because it is tested first, the item's own kSkipDefault has no say here,
            // and the sub-item's answer decides on the default drawing.
            if (result & kNotifySubItemDraw) {
                // The grid's one column: sub-item 0, with the colours the item stage left.
                CustomDraw sub = cd;
                sub.stage = kSubItemPrePaint;
                const int subResult = OnNMCustomdraw(sub);
                if (!(subResult & kSkipDefault)) DrawItemDefault(sub);
                if (subResult & kNotifyPostPaint) {
                    sub.stage = kSubItemPostPaint;
                    OnNMCustomdraw(sub);
                }
            } else if (!(result & kSkipDefault)) {
                DrawItemDefault(cd);
            }
            if (result & kNotifyPostPaint) {
                cd.stage = kItemPostPaint;
                OnNMCustomdraw(cd);
            }
        }
    }
    if (paint & kNotifyPostPaint) {
        control.stage = kPostPaint;
        OnNMCustomdraw(control);
    }
}

int CCharListEx::OnNMCustomdraw(CustomDraw& cd) {
    DrawContext& dc = *cd.dc;
    int result = kDoDefault;
    switch (cd.stage) {
    case kPrePaint:
        // Each paint starts with no saved fonts, so a post-paint stage can't select one back from
        // an earlier paint.
        m_pOldItemFont = m_pOldSubItemFont = nullptr;
        if (IsNotifyPostPaint()) result |= kNotifyPostPaint;
        if (IsNotifyItemDraw()) result |= kNotifyItemDraw;
        if (IsDraw() && OnDraw(dc, cd.rect)) result |= kSkipDefault;
        break;
    case kPostPaint:
        if (IsPostDraw()) OnPostDraw(dc, cd.rect);
        break;
    case kItemPrePaint:
        if (IsNotifyItemPostPaint(cd.item, cd.state, cd.data)) result |= kNotifyPostPaint;
        if (IsNotifySubItemDraw(cd.item, cd.state, cd.data)) result |= kNotifySubItemDraw;
        cd.textColor = TextColorForItem(cd.item, cd.state, cd.data);
        cd.backColor = BkColorForItem(cd.item, cd.state, cd.data);
        if (const PlainText::FontSpec* font = FontForItem(cd.item, cd.state, cd.data)) {
            m_pOldItemFont = dc.font;
            dc.font = font;
            result |= kNotifyPostPaint;  // so that the post-paint stage selects the old font back
        }
        // Called after the font hook, so OnItemDraw finds the item's font already in dc.font.
        if (IsItemDraw(cd.item, cd.state, cd.data) && OnItemDraw(dc, cd.item, cd.state, cd.data)) result |= kSkipDefault;
        break;
    case kItemPostPaint:
        // The old font is back before the post-draw hook runs. A font change alone also brings the
        // paint to this stage, which is why IsItemPostDraw is asked separately.
        if (m_pOldItemFont) {
            dc.font = m_pOldItemFont;
            m_pOldItemFont = nullptr;
        }
        if (IsItemPostDraw(cd.item, cd.state, cd.data)) OnItemPostDraw(dc, cd.item, cd.state, cd.data);
        break;
    case kSubItemPrePaint:
        if (IsNotifySubItemPostPaint(cd.item, cd.subItem, cd.state, cd.data)) result |= kNotifyPostPaint;
        // An empty answer counts too: it replaces the colour set at the item stage, and
        // DrawItemDefault falls back to its own.
        cd.textColor = TextColorForSubItem(cd.item, cd.subItem, cd.state, cd.data);
        cd.backColor = BkColorForSubItem(cd.item, cd.subItem, cd.state, cd.data);
        if (const PlainText::FontSpec* font = FontForSubItem(cd.item, cd.subItem, cd.state, cd.data)) {
            // The saved font may be the item's, so the two restores nest: with default font A,
            // item font B and sub-item font C, the sub-item stage puts back B and the item stage
            // then puts back A.
            m_pOldSubItemFont = dc.font;
            dc.font = font;
            result |= kNotifyPostPaint;
        }
        if (IsSubItemDraw(cd.item, cd.subItem, cd.state, cd.data) &&
            OnSubItemDraw(dc, cd.item, cd.subItem, cd.state, cd.data))
            result |= kSkipDefault;
        break;
    case kSubItemPostPaint:
        if (m_pOldSubItemFont) {
            dc.font = m_pOldSubItemFont;
            m_pOldSubItemFont = nullptr;
        }
        if (IsSubItemPostDraw(cd.item, cd.subItem, cd.state, cd.data))
            OnSubItemPostDraw(dc, cd.item, cd.subItem, cd.state, cd.data);
        break;
    default: break;
    }
    return result;
}

bool CCharListEx::OnItemDraw(DrawContext& dc, int item, unsigned, uintptr_t) {
    using namespace Gdiplus;
    // Answering true for items beyond the cells suppresses their default drawing as well, so their
    // texts don't appear.
    if (item < 0 || item >= CharGridLogic::kCellCount) return true;
    Graphics& g = dc.g;
    const wxRect rect = m_logic.CellRect(item);
    GraphicsContainer container = g.BeginContainer();
    // A one-pixel outline reaches one pixel past the given width and height, so both are reduced
    // by 1 to keep it inside the cell.
    const RectF cell(static_cast<REAL>(rect.x), static_cast<REAL>(rect.y), static_cast<REAL>(rect.width - 1),
                     static_cast<REAL>(rect.height - 1));
    // Selection wins when the cell is also the hover cell.
    if (item == m_logic.Selected()) {
        SolidBrush fill{Color(kSelectedFill)};
        g.FillRectangle(&fill, cell);
    } else if (item == m_logic.Hover()) {
        SolidBrush fill{Color(kHoverFill)};
        g.FillRectangle(&fill, cell);
    }
    std::string ch = m_charMap->ToUtf8(item + CharGridLogic::kFirstCode);
    // A code that shows nothing still gets its fill and outline.
    if (!ch.empty()) {
        GraphicsPath glyph(FillModeWinding);
        PlainText::FontSpec font{m_charMap->DrawFace(), kFontPoints, 0};
        PlainText::LayoutFormat format;
        format.lineLimit = true;
        // The layout box is far larger than a cell, so the glyph is neither wrapped nor dropped by
        // the line limit; it starts 6 pixels below the cell's top.
        PlainText::AddStringToPath(glyph, ch, font, RectF(cell.X, cell.Y + 6, 1000, 1000), format);
        SolidBrush ink{Color(kCharColor)};
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.FillPath(&ink, &glyph);
    }
    // Smoothing would blur the one-pixel outline, so it is on for the glyph only. EndContainer
    // puts back the mode that was set before.
    g.SetSmoothingMode(SmoothingModeNone);
    Pen outline(Color(0xFF000000), 1);
    g.DrawRectangle(&outline, cell);
    g.EndContainer(container);
    return true;
}

void CCharListEx::DrawItemDefault(const CustomDraw& cd) {
    using namespace Gdiplus;
    Graphics& g = cd.dc->g;
    const RectF box(static_cast<REAL>(cd.rect.x), static_cast<REAL>(cd.rect.y), static_cast<REAL>(cd.rect.width),
                    static_cast<REAL>(cd.rect.height));
    // With no colour set, the white from Paint's clear shows through.
    if (cd.backColor) {
        SolidBrush fill{*cd.backColor};
        g.FillRectangle(&fill, box);
    }
    if (cd.item >= GetItemCount() || m_texts[size_t(cd.item)].empty()) return;
    GraphicsPath label(FillModeWinding);
    PlainText::LayoutFormat format;
    format.alignment = PlainText::AlignCenter;
    PlainText::AddStringToPath(label, m_texts[size_t(cd.item)], *cd.dc->font, box, format);
    SolidBrush ink{cd.textColor.value_or(Color(0xFF000000))};
    g.FillPath(&ink, &label);
}

void CCharListEx::Send(const wxEventType& type, int message, int cell) {
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(cell);
    event.SetExtraLong(message);
    // The event goes straight to the parent and is processed at once, so its handlers have
    // finished when Send returns.
    if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

void CCharListEx::RefreshCells(const std::vector<int>& cells) {
    // One extra pixel on each side takes in the cell's edges.
    for (int cell : cells) RefreshRect(m_logic.CellRect(cell).Inflate(1), true);
}

void CCharListEx::UpdateScrollBar() {
    if (!GetHandle()) return;
    const int page = GetClientSize().y;
    // With 226 items in 10 columns the content is 23 rows of 40, or 920 pixels; a page of 300 then
    // limits the offset to 620. Content shorter than the page forces it to 0.
    m_logic.SetScrollY(std::clamp(m_logic.ScrollY(), 0, std::max(0, m_logic.ContentHeight() - page)));
    SetScrollbar(wxVERTICAL, m_logic.ScrollY(), page, m_logic.ContentHeight());
}

void CCharListEx::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    wxGCDC gdc(dc);
    wxGraphicsContext* context = gdc.GetGraphicsContext();
    if (!context) return;
    Gdiplus::Graphics g(static_cast<cairo_t*>(context->GetNativeContext()));
    Paint(g);
}

void CCharListEx::OnSize(wxSizeEvent& event) {
    // The width must be set first, since it decides the column count and so the content height the
    // scroll bar uses.
    m_logic.SetClientWidth(GetClientSize().x);
    UpdateScrollBar();
    Refresh();
    event.Skip();
}

void CCharListEx::OnLeftDown(wxMouseEvent& event) {
    // Capture brings the release here even when it happens outside the window. The test avoids
    // capturing twice.
    if (!HasCapture()) CaptureMouse();
    SetFocus();
    event.Skip();
}

void CCharListEx::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    // Only a press handled by OnLeftDown counts as a click. OnDoubleClick takes no capture, so the
    // release that ends a double click doesn't send another one.
    if (!HasCapture()) return;
    ReleaseMouse();  // in every case
    // The release point decides: pressing on one cell and letting go on another selects the
    // second, and letting go outside the cells selects nothing.
    std::vector<int> cells = m_logic.Click(event.GetPosition());
    if (cells.empty()) return;
    RefreshCells(cells);
    Send(WM_CHARLISTEX_CLICKED, CHARLISTEX_MSG_CLICKED, m_logic.Selected());
}

void CCharListEx::OnDoubleClick(wxMouseEvent& event) {
    event.Skip();
    std::vector<int> cells = m_logic.Click(event.GetPosition());
    if (cells.empty()) return;
    RefreshCells(cells);
    Send(WM_CHARLISTEX_DBLCLICKED, CHARLISTEX_MSG_DBLCLICKED, m_logic.Selected());
}

void CCharListEx::OnMotion(wxMouseEvent& event) {
    event.Skip();
    std::vector<int> cells = m_logic.MoveTo(event.GetPosition());
    if (cells.empty()) return;
    Send(WM_CHARLISTEX_HOVER, CHARLISTEX_MSG_HOVER, m_logic.Hover());
    RefreshCells(cells);
}

// wxWidgets expects a window that captures the mouse to handle this event. The capture is already
// gone and no other press state is kept, so there is nothing to undo.
void CCharListEx::OnCaptureLost(wxMouseCaptureLostEvent&) {}

void CCharListEx::OnScroll(wxScrollWinEvent& event) {
    if (event.GetOrientation() != wxVERTICAL) return;
    const wxEventType type = event.GetEventType();
    const int row = m_logic.RowHeight(), page = GetClientSize().y;
    int y = m_logic.ScrollY();
    if (type == wxEVT_SCROLLWIN_LINEUP) y -= row;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN) y += row;
    else if (type == wxEVT_SCROLLWIN_PAGEUP) y -= page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN) y += page;
    else if (type == wxEVT_SCROLLWIN_TOP) y = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM) y = m_logic.ContentHeight();
    else y = event.GetPosition();
    // The offset may be out of range here, negative after a line up at the top or the full content
    // height for the bottom; UpdateScrollBar clamps it before the repaint.
    m_logic.SetScrollY(y);
    UpdateScrollBar();
    Refresh();
}
