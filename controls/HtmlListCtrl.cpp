/*
 * Keeps a scrolling list of items of differing heights and turns mouse, keyboard and scroll input
 * into state changes, repaints and events for the parent window. HtmlListLogic does the arithmetic
 * and calls back through two functions, one to measure an item and one to report to the parent;
 * CHtmlListCtrl supplies both and owns the window. Heights are measured on insertion or layout,
 * while item rectangles are set only when painting places the items. Hit tests and partial
 * refreshes therefore work with the positions of the last paint. The client size has to be set
 * before measuring or clamping, since both read it.
 */
#include "controls/HtmlListCtrl.h"

#include <array>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "controls/ControlSupport.h"
#include "controls/HtmlText.h"
#include "controls/MemDC.h"

wxDEFINE_EVENT(wxEVT_HTMLLISTCTRL, CHtmlListEvent);

// ---- logic -----------------------------------------------------------------------------------

HTMLLIST_ITEM* HtmlListLogic::Item(int id) {
    // The range check lets callers pass -1, the value for no selection, and get null. Each item
    // sits in its own allocation, so a returned pointer stays valid while the vector grows, until
    // that item is deleted.
    return id >= 0 && id < GetItemCount() ? m_items[id].get() : nullptr;
}

const HTMLLIST_ITEM* HtmlListLogic::Item(int id) const {
    return id >= 0 && id < GetItemCount() ? m_items[id].get() : nullptr;
}

// Appends at the end, so existing ids and the selection don't change. A fixedHeight of 0 means the
// height is measured; any other value is kept through later layouts until SetItemText recomputes.
int HtmlListLogic::InsertItem(const std::string& stringId, const std::string& text, unsigned image, int textType,
                              int fixedHeight) {
    auto item = std::make_unique<HTMLLIST_ITEM>();
    item->itemId = GetItemCount();
    item->stringId = stringId;
    item->text = text;
    item->image = image;
    item->textType = textType;
    if (fixedHeight != 0) {
        item->height = fixedHeight;
        item->fixedHeight = true;
    } else {
        // The measuring callback reads text, kind and image from the item, so these must be filled
        // in first.
        item->height = m_measure(*item);
    }
    m_totalHeight += item->height;
    m_items.push_back(std::move(item));
    return GetItemCount() - 1;
}

bool HtmlListLogic::DeleteItem(int id) {
    HTMLLIST_ITEM* item = Item(id);
    if (!item) return false;
    // The height is taken off before the erase, which destroys the item.
    m_totalHeight -= item->height;
    m_items.erase(m_items.begin() + id);
    // The selection stays on the item it was on.
    if (m_selected == id)
        m_selected = -1;
    else if (m_selected > id)
        --m_selected;
    // The items behind the gap have moved down one position, and an id must equal its position.
    ReArrangeItems();
    // The list got shorter, so the position is clamped again. With a client height of 100, a total
    // of 300 and position 200, deleting an item 50 high lowers the limit and the position to 150.
    SetScrollPos(m_scrollPos);
    return true;
}

// Drops the selection without a notification, as DeleteItem does.
void HtmlListLogic::DeleteAllItems() {
    m_items.clear();
    m_totalHeight = 0;
    m_selected = -1;
    m_scrollPos = 0;
}

// Without recompute the old height stays, even if the new text would need another one.
bool HtmlListLogic::SetItemText(int id, const std::string& text, bool recompute) {
    HTMLLIST_ITEM* item = Item(id);
    if (!item) return false;
    item->text = text;
    if (recompute) {
        item->fixedHeight = false;
        ReArrangeWholeLayout();
    }
    return true;
}

void HtmlListLogic::ReArrangeItems() {
    for (size_t i = 0; i < m_items.size(); ++i) m_items[i]->itemId = static_cast<int>(i);
}

// Rebuilds the total from zero instead of adjusting it, then clamps the scroll position to the new
// limit. Needed after anything that changes wrapping, such as the client width or the extended
// style.
void HtmlListLogic::ReArrangeWholeLayout() {
    ReArrangeItems();
    m_totalHeight = 0;
    for (auto& item : m_items) {
        if (!item->fixedHeight) item->height = m_measure(*item);
        m_totalHeight += item->height;
    }
    SetScrollPos(m_scrollPos);
}

bool HtmlListLogic::ScrollStep(int direction) {
    // The last step may be shorter than the others: at position 100 with a limit of 120, a step
    // down lands on 120 and returns true, and the next one returns false.
    int pos = std::clamp(m_scrollPos + direction * kScrollStep, 0, ScrollLimit());
    if (pos == m_scrollPos) return false;
    m_scrollPos = pos;
    return true;
}

// Only the sign of the delta counts; a positive one moves towards the top of the list.
void HtmlListLogic::Wheel(int delta) {
    if (delta != 0) SetScrollPos(m_scrollPos + (delta > 0 ? -kWheelStep : kWheelStep));
}

void HtmlListLogic::EnsureVisible(int id) {
    const HTMLLIST_ITEM* item = Item(id);
    if (!item) return;
    // Positions here are measured from the top of the list, not of the window. With three items 40
    // high, a client height of 100 and position 0, item 2 spans 80 to 120, so the position becomes
    // 20.
    int top = 0;
    for (int i = 0; i < id; ++i) top += m_items[i]->height;
    if (top < m_scrollPos)
        m_scrollPos = top;
    else if (top + item->height > m_scrollPos + m_clientHeight)
        m_scrollPos = std::max(0, top + item->height - m_clientHeight);
}

// Items above the visible part get negative y values. ButtonDown and the partial refreshes rely on
// these rectangles, so a change of heights or scroll position reaches them only when this runs
// again.
void HtmlListLogic::PlaceItems() {
    int y = -m_scrollPos;
    for (auto& item : m_items) {
        item->itemRect = wxRect(0, y, m_clientWidth, item->height);
        y += item->height;
    }
}

void HtmlListLogic::ButtonDown(const wxPoint& point, bool right) {
    // Sent before the hit test, so the parent still sees the former selection while handling it.
    m_notify(right ? HTMLLIST_RBUTTONDOWN : HTMLLIST_LBUTTONDOWN, nullptr);
    // A click below the last item leaves nothing selected and ends in a selection notice with a
    // null item.
    m_selected = -1;
    for (auto& item : m_items) {
        if (!item->itemRect.Contains(point)) continue;
        if ((m_style & HTMLLIST_STYLE_CHECKBOX) && CheckBoxRect(item->itemRect).Contains(point)) {
            // The check notice goes out before the selection is set, so a handler that asks for
            // the selected item at this moment gets -1. The item to use is the one passed along.
            item->checked = !item->checked;
            m_notify(HTMLLIST_ITEMCHECKED, item.get());
        }
        m_selected = item->itemId;
        m_notify(HTMLLIST_SELECTIONCHANGED, item.get());
        return;
    }
    m_notify(HTMLLIST_SELECTIONCHANGED, nullptr);
}

bool HtmlListLogic::KeyDown(int key) {
    const int last = GetItemCount() - 1;
    if (key == WXK_UP || key == WXK_DOWN) {
        if (last < 0) return true;  // nothing to select
        // With nothing selected, Up starts at the first item and Down at the last: in a list of 5,
        // Down selects 4. At either end the selection stays put, yet the notice is still sent.
        if (key == WXK_UP)
            m_selected = m_selected < 0 ? 0 : std::max(0, m_selected - 1);
        else
            m_selected = m_selected < 0 ? last : std::min(last, m_selected + 1);
        EnsureVisible(m_selected);
        SendSelectionChangeNotification(m_selected);
        return true;
    }
    if (key == WXK_SPACE) {
        HTMLLIST_ITEM* item = Item(m_selected);
        if ((m_style & HTMLLIST_STYLE_CHECKBOX) && item) {
            item->checked = !item->checked;
            m_notify(HTMLLIST_ITEMCHECKED, item);
        }
        // Space counts as handled even when there was nothing to toggle.
        return true;
    }
    return false;
}

// An id out of range sends nothing, unlike a click on empty space, which reports a null item.
void HtmlListLogic::SendSelectionChangeNotification(int id) {
    if (const HTMLLIST_ITEM* item = Item(id)) m_notify(HTMLLIST_SELECTIONCHANGED, item);
}

void HtmlListLogic::SendCheckStateChangedNotification(int id) {
    if (const HTMLLIST_ITEM* item = Item(id)) m_notify(HTMLLIST_ITEMCHECKED, item);
}

// ---- measuring and drawing on a DC -----------------------------------------------------------

namespace {

wxSize ImageSize(const wxImageList& images, int index) {
    int w = 0, h = 0;
    images.GetSize(index, w, h);
    return {w, h};
}

// Font variants of the list font on a DC, made on first use.
class DcMeasurer : public HtmlText::Measurer {
public:
    // Holds the DC by reference, so the DC must outlive the measurer. The measuring calls leave
    // their font selected in it.
    DcMeasurer(wxDC& dc, const wxFont& base) : m_dc(dc), m_base(base) {}

    const wxFont& Variant(int style) {
        // Five style bits give the 32 slots of the array; higher bits are dropped so that the
        // index stays in range.
        style &= 0x1F;
        if (!m_variants[style].IsOk()) {
            wxFont font = m_base;
            font.SetWeight(style & HtmlText::StyleBold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
            font.SetStyle(style & HtmlText::StyleItalic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
            font.SetUnderlined((style & HtmlText::StyleUnderline) != 0);
            // Raised and lowered text uses 7/10 of the base height, in whole pixels: 11 becomes 7.
            // The lower bound of 1 avoids a height of 0.
            if (style & (HtmlText::StyleSuperscript | HtmlText::StyleSubscript))
                font.SetPixelSize(wxSize(0, std::max(1, m_base.GetPixelSize().y * 7 / 10)));
            m_variants[style] = font;
        }
        return m_variants[style];
    }
    int TextWidth(std::string_view text, int style) override {
        m_dc.SetFont(Variant(style));
        return m_dc.GetTextExtent(wxString::FromUTF8(text.data(), text.size())).x;
    }
    // The sample has an accent above a capital and a descender, so its extent covers both
    // extremes. The base font alone sets the line height, whatever styles a line contains.
    int LineHeight() override {
        m_dc.SetFont(m_base);
        return m_dc.GetTextExtent(wxString::FromUTF8("\xC3\x85y")).y;  // "Åy"
    }
    int TextHeight(int style) {
        m_dc.SetFont(Variant(style));
        return m_dc.GetCharHeight();
    }

private:
    wxDC& m_dc;
    wxFont m_base;
    std::array<wxFont, 32> m_variants;
};

}  // namespace

// Both callbacks capture this and use members built after the logic, so they may run only once
// construction is over. Measuring goes through the virtual CalculateItemHeight, so an override
// also decides the layout.
CHtmlListCtrl::CHtmlListCtrl()
    : m_logic([this](int code, const HTMLLIST_ITEM* item) { Notify(code, item); },
              [this](const HTMLLIST_ITEM& item) {
                  return CalculateItemHeight(item.text, item.textType, item.image, m_logic.ClientWidth());
              }) {
    m_font = wxFont(wxFontInfo(wxSize(0, 11)).FaceName("Tahoma"));
}

CHtmlListCtrl::~CHtmlListCtrl() = default;

bool CHtmlListCtrl::Create(wxWindow* parent, const wxRect& rect, wxWindowID id, long style) {
    if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), style, "HTMLListCtrl")) return false;
    // Turns off the separate background erase; PaintAll fills the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxSize client = GetClientSize();
    // Items inserted before this point were measured at width 0 and keep those heights until the
    // next whole layout.
    m_logic.SetClientSize(client.x, client.y);
    ResetScrollBar();
    Bind(wxEVT_PAINT, &CHtmlListCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &CHtmlListCtrl::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CHtmlListCtrl::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CHtmlListCtrl::OnFocus, this);
    Bind(wxEVT_LEFT_DOWN, &CHtmlListCtrl::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CHtmlListCtrl::OnMouseDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CHtmlListCtrl::OnDoubleClick, this);
    Bind(wxEVT_KEY_DOWN, &CHtmlListCtrl::OnKeyDown, this);
    Bind(wxEVT_MOUSEWHEEL, &CHtmlListCtrl::OnWheel, this);
    ControlSupport::BindScrollBar(this, [this](wxScrollWinEvent& e) { OnScroll(e); });
    return true;
}

// Runs the parent's handler synchronously, before the logic continues. With a null item the record
// keeps its defaults, so itemId is -1. The strings are copies and don't depend on the item living
// on.
void CHtmlListCtrl::Notify(int code, const HTMLLIST_ITEM* item) {
    NM_HTMLLISTCTRL record;
    record.hdr = {this, GetId(), code};
    if (item) {
        record.itemId = item->itemId;
        record.itemText = item->text;
        record.itemData = item->itemData;
        record.checked = item->checked;
        record.stringId = item->stringId;
    }
    CHtmlListEvent event(wxEVT_HTMLLISTCTRL, GetId());
    event.SetEventObject(this);
    event.SetRecord(record);
    if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

void CHtmlListCtrl::ResetScrollBar() {
    // The list can be filled before the window exists; Create calls this again.
    if (!GetHandle()) return;
    // With the client height as thumb size and the total height as range, the largest reachable
    // position is their difference, which is the logic's ScrollLimit.
    SetScrollbar(wxVERTICAL, m_logic.ScrollPos(), m_logic.ClientHeight(), m_logic.TotalHeight());
}

int CHtmlListCtrl::InsertItem(const std::string& stringId, const std::string& text, unsigned image, int textType,
                              int fixedHeight) {
    int id = m_logic.InsertItem(stringId, text, image, textType, fixedHeight);
    ResetScrollBar();
    return id;
}

bool CHtmlListCtrl::DeleteItem(int id) {
    if (!m_logic.DeleteItem(id)) return false;
    ResetScrollBar();
    if (GetHandle()) Refresh(false);
    return true;
}

void CHtmlListCtrl::DeleteAllItems() {
    m_logic.DeleteAllItems();
    ResetScrollBar();
    if (GetHandle()) Refresh(false);
}

void CHtmlListCtrl::SetItemText(int id, const std::string& text, bool recompute) {
    if (!m_logic.SetItemText(id, text, recompute) || !GetHandle()) return;
    // Without recompute no height changed, so the scroll range is still right.
    if (recompute) ResetScrollBar();
    Refresh(false);
}

// As in the getters below, an unknown id gives a neutral value (empty, 0 or false) that can't be
// told from a stored one.
std::string CHtmlListCtrl::GetItemText(int id) const {
    const HTMLLIST_ITEM* item = m_logic.Item(id);
    return item ? item->text : std::string();
}

std::string CHtmlListCtrl::GetItemStrID(int id) const {
    const HTMLLIST_ITEM* item = m_logic.Item(id);
    return item ? item->stringId : std::string();
}

intptr_t CHtmlListCtrl::GetItemData(int id) const {
    const HTMLLIST_ITEM* item = m_logic.Item(id);
    return item ? item->itemData : 0;
}

void CHtmlListCtrl::SetItemData(int id, intptr_t data) {
    if (HTMLLIST_ITEM* item = m_logic.Item(id)) item->itemData = data;
}

bool CHtmlListCtrl::GetItemCheck(int id) const {
    const HTMLLIST_ITEM* item = m_logic.Item(id);
    return item && item->checked;
}

// Changes the state silently; a caller that wants the parent told calls
// SendCheckStateChangedNotification.
void CHtmlListCtrl::SetItemCheck(int id, bool checked) {
    HTMLLIST_ITEM* item = m_logic.Item(id);
    if (!item) return;
    item->checked = checked;
    if (GetHandle()) RefreshRect(item->itemRect, false);
}

unsigned CHtmlListCtrl::GetImage(int id) const {
    const HTMLLIST_ITEM* item = m_logic.Item(id);
    return item ? item->image : 0;
}

void CHtmlListCtrl::SetImage(int id, unsigned image) {
    HTMLLIST_ITEM* item = m_logic.Item(id);
    if (!item) return;
    item->image = image;
    if (GetHandle()) RefreshRect(item->itemRect, false);
}

wxRect CHtmlListCtrl::GetItemRect(int id) const {
    const HTMLLIST_ITEM* item = m_logic.Item(id);
    return item ? item->itemRect : wxRect();
}

void CHtmlListCtrl::SetExtendedStyle(unsigned long style) {
    m_logic.SetExtendedStyle(style);
    // Check boxes and images take width from the text, so wrapping and heights may change with the
    // style.
    m_logic.ReArrangeWholeLayout();
    ResetScrollBar();
    if (GetHandle()) Refresh(false);
}

void CHtmlListCtrl::EnsureVisible(int id) {
    m_logic.EnsureVisible(id);
    ResetScrollBar();
}

int CHtmlListCtrl::ImageAllowance(unsigned image) const {
    if (!(GetExtendedStyle() & HTMLLIST_STYLE_IMAGES) || !m_images || m_images->GetImageCount() < 1) return 0;
    if (static_cast<int>(image) >= m_images->GetImageCount()) return 0;
    return ImageSize(*m_images, static_cast<int>(image)).x + 10;
}

int CHtmlListCtrl::CalculateItemHeight(const std::string& text, int textType, unsigned image, int width) {
    if (textType < HTML_TEXT_HTML || textType > HTML_TEXT_FILEPATH) return 0;
    int margin = (GetExtendedStyle() & HTMLLIST_STYLE_CHECKBOX) ? 24 : 5;
    HtmlText::LayoutOptions options;
    // At width 300 with check boxes and an image 16 wide, the text gets 300 - 24 - 26 = 250
    // pixels.
    options.width = width - margin - ImageAllowance(image);
    // A memory DC needs a bitmap to measure text; one pixel is enough as nothing is drawn. This
    // also lets items be measured before the window exists.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    DcMeasurer measurer(dc, m_font);
    switch (textType) {
    // The extra 10 pixels are the 5 that DrawItem leaves above the text and 5 below it.
    case HTML_TEXT_HTML: return HtmlText::LayOutHtml(text, measurer, options).Height() + 10;
    case HTML_TEXT_NORMAL: return HtmlText::LayOutPlain(text, measurer, options).Height() + 10;
    default: return measurer.LineHeight() + 10;
    }
}

void CHtmlListCtrl::DrawItem(wxDC& dc, const wxRect& rect, const HTMLLIST_ITEM& item, bool selected) {
    wxRect clip;
    dc.GetClippingBox(clip);
    // An empty clipping box is taken as no clipping, so the item is drawn.
    if (!clip.IsEmpty() && !IsRectVisible(rect, clip)) return;
    const unsigned long style = GetExtendedStyle();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(selected ? ControlSupport::FromColorRef(kSelectionColor) : *wxWHITE));
    dc.DrawRectangle(rect);
    if (style & HTMLLIST_STYLE_GRIDLINES) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        // A line leaves out its end point, hence the + 1 to reach the last pixel.
        dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
        dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetLeft(), rect.GetBottom() + 1);
    }
    if (style & HTMLLIST_STYLE_CHECKBOX) {
        // Shares its corner with CheckBoxRect, which tests the clicks; move both together. For an
        // item at y 0 and 30 high the box starts at 7.
        wxRect box(rect.x + 3, rect.y + rect.height / 2 - 8, 16, 16);
        wxRendererNative::Get().DrawCheckBox(this, dc, box, item.checked ? int(wxCONTROL_CHECKED) : 0);
    }
    int imageWidth = 0;
    if ((style & HTMLLIST_STYLE_IMAGES) && m_images && m_images->GetImageCount() > 0) {
        int x = rect.x + ((style & HTMLLIST_STYLE_CHECKBOX) ? 24 : 5);
        if (static_cast<int>(item.image) < m_images->GetImageCount()) {
            wxSize size = ImageSize(*m_images, static_cast<int>(item.image));
            m_images->Draw(static_cast<int>(item.image), dc, x, rect.y + rect.height / 2 - size.y / 2,
                           wxIMAGELIST_DRAW_TRANSPARENT);
        }
        // The first image sets the text offset for all rows, so texts line up even where an item's
        // own image is of another width or out of range.
        if (int first = ImageSize(*m_images, 0).x) imageWidth = first + 10;
    }
    wxRect text = rect;
    text.x += imageWidth + ((style & HTMLLIST_STYLE_CHECKBOX) ? 21 : 5);
    text.width = rect.GetRight() + 1 - text.x;
    // Items with a fixed height use their full height, without the inset on top.
    if (!item.fixedHeight) {
        text.y += 5;
        text.height -= 5;
    }
    if (text.width <= 0 || text.height <= 0) return;

    wxDCClipper clipper(dc, text);
    dc.SetTextForeground(*wxBLACK);
    DcMeasurer measurer(dc, m_font);
    HtmlText::LayoutOptions options;
    options.width = text.width;
    switch (item.textType) {
    case HTML_TEXT_HTML:
    case HTML_TEXT_NORMAL: {
        HtmlText::Layout layout = item.textType == HTML_TEXT_HTML ? HtmlText::LayOutHtml(item.text, measurer, options)
                                                                  : HtmlText::LayOutPlain(item.text, measurer, options);
        for (const HtmlText::Run& run : layout.runs) {
            int y = text.y + run.y;
            // Lowers a subscript to the bottom of its line: with a line height of 13 and a text
            // height of 9 it moves down 4. A superscript stays at the top.
            if (run.style & HtmlText::StyleSubscript) y += layout.lineHeight - measurer.TextHeight(run.style);
            dc.SetFont(measurer.Variant(run.style));
            dc.SetTextForeground(ControlSupport::FromColorRef(run.color));
            dc.DrawText(wxString::FromUTF8(run.text), text.x + run.x, y);
        }
        break;
    }
    case HTML_TEXT_FILEPATH: {
        // Steps back over UTF-8 continuation bytes. If a two-byte character occupies bytes 258 and
        // 259, the cut moves from 259 to 258 and drops it whole. A text that fits skips the loop,
        // so no byte past its end is read.
        size_t cut = std::min<size_t>(item.text.size(), 259);
        while (cut > 0 && cut < item.text.size() && (static_cast<unsigned char>(item.text[cut]) & 0xC0) == 0x80) --cut;
        std::string path = item.text.substr(0, cut);  // at most 259 bytes, whole characters
        std::string shown = HtmlText::CompactPath(path, text.width, measurer);
        dc.SetFont(m_font);
        int lineHeight = measurer.LineHeight();
        dc.DrawText(wxString::FromUTF8(shown), text.x, text.y + (text.height - lineHeight) / 2);
        break;
    }
    default: break;
    }
    // Runs may have left their own colour in the DC, which the following rows share.
    dc.SetTextForeground(*wxBLACK);
    if (m_hasFocus && selected) wxRendererNative::Get().DrawFocusRect(this, dc, rect);
}

void CHtmlListCtrl::PaintAll(wxDC& dc) {
    wxSize client = GetClientSize();
    dc.SetPen(wxPen(wxColour(0xC0, 0xC0, 0xC0)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, client.x, client.y);
    dc.SetFont(m_font);
    // Rectangles are placed anew on each paint, from the current size and scroll position, before
    // any item is drawn with them. Heights are not measured here.
    m_logic.SetClientSize(client.x, client.y);
    m_logic.PlaceItems();
    for (int id = 0; id < m_logic.GetItemCount(); ++id) {
        const HTMLLIST_ITEM& item = *m_logic.Item(id);
        DrawItem(dc, item.itemRect, item, id == m_logic.GetSelectedItem());
    }
}

void CHtmlListCtrl::OnPaint(wxPaintEvent&) {
    // Declared before the drawing DC that wraps it, so it is destroyed after it.
    wxPaintDC paint(this);
    CMemDC dc(paint, GetClientRect());
    PaintAll(*dc);
}

void CHtmlListCtrl::OnSize(wxSizeEvent& event) {
    event.Skip();
    wxSize client = GetClientSize();
    // The size goes first: measuring reads the new width, and the clamp at the end of the layout
    // reads the new height.
    m_logic.SetClientSize(client.x, client.y);
    m_logic.ReArrangeWholeLayout();
    ResetScrollBar();
    Refresh(false);
}

void CHtmlListCtrl::OnFocus(wxFocusEvent& event) {
    m_hasFocus = event.GetEventType() == wxEVT_SET_FOCUS;
    // Only the selected row shows the focus frame, so no other row needs repainting.
    if (const HTMLLIST_ITEM* item = m_logic.Item(m_logic.GetSelectedItem())) RefreshRect(item->itemRect, false);
    event.Skip();
}

void CHtmlListCtrl::OnMouseDown(wxMouseEvent& event) {
    bool right = event.GetEventType() == wxEVT_RIGHT_DOWN;
    // A right click selects but doesn't take the focus.
    if (!right) SetFocus();
    m_logic.ButtonDown(event.GetPosition(), right);
    Refresh(false);
    event.Skip();
}

void CHtmlListCtrl::OnDoubleClick(wxMouseEvent& event) {
    m_logic.DoubleClick();
    event.Skip();
}

void CHtmlListCtrl::OnKeyDown(wxKeyEvent& event) {
    int key = event.GetKeyCode();
    if (key == WXK_UP || key == WXK_DOWN) {
        m_logic.KeyDown(key);
        // Moving the selection may have scrolled the list; Space never does, so its branch leaves
        // the bar alone.
        ResetScrollBar();
        Refresh(false);
    } else if (key == WXK_SPACE) {
        m_logic.KeyDown(key);
        Refresh(false);
    }
    event.Skip();
}

// Line and page requests both move by the same fixed step. Scroll events of other types, such as a
// jump to the top, change nothing.
void CHtmlListCtrl::OnScroll(wxScrollWinEvent& event) {
    if (event.GetOrientation() != wxVERTICAL) return;
    wxEventType type = event.GetEventType();
    bool changed = false;
    int old = m_logic.ScrollPos();
    if (type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_PAGEUP)
        changed = m_logic.ScrollStep(-1);
    else if (type == wxEVT_SCROLLWIN_LINEDOWN || type == wxEVT_SCROLLWIN_PAGEDOWN)
        changed = m_logic.ScrollStep(1);
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE) {
        m_logic.SetScrollPos(event.GetPosition());
        // Compared after clamping, so a thumb release at the place already reached by tracking
        // causes no repaint.
        changed = m_logic.ScrollPos() != old;
    }
    if (!changed) return;
    // During a drag the thumb is left to the user's hand; the bar is set once the drag ends or
    // after a step.
    if (type != wxEVT_SCROLLWIN_THUMBTRACK) SetScrollPos(wxVERTICAL, m_logic.ScrollPos());
    Refresh(false);
    // Paints at once instead of waiting for the event queue, so the content keeps up with the
    // thumb.
    Update();
}

// The event is not skipped, so its handling ends here.
void CHtmlListCtrl::OnWheel(wxMouseEvent& event) {
    m_logic.Wheel(event.GetWheelRotation());
    ResetScrollBar();
    Refresh(false);
}
