/*
 * Draws a list's column header by hand while the base class still handles clicks and resizing. The
 * column data sits in the items, the list's or the header's own; Sync copies titles, widths and
 * alignment into m_columns, which the base class reads through GetColumn, whereas painting reads
 * the items directly. After items change, Sync must therefore run, or the drawn columns and those
 * the mouse meets drift apart. A paint goes from OnPaint through PaintHeader to DrawItem, which
 * splits a column among image, bitmap and text.
 */
#include "controls/ExtHeaderCtrl.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "controls/ControlSupport.h"
#include "controls/ExtListCtrl.h"
#include "controls/MemDC.h"

using ControlSupport::FromColorRef;
using ControlSupport::ToColorRef;

CExtHeaderCtrl::CExtHeaderCtrl() {
    ReadColors();
    m_textColor = ToColorRef(m_buttonText);
}

bool CExtHeaderCtrl::Create(wxWindow* parent, wxWindowID id) {
    // Reordering is switched off because PaintHeader lays the columns out in index order.
    if (!wxHeaderCtrl::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxHD_DEFAULT_STYLE & ~wxHD_ALLOW_REORDER))
        return false;
    // PaintHeader fills its own background, so the separate erase step, which would flicker, is
    // turned off.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CExtHeaderCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DCLICK, &CExtHeaderCtrl::OnDoubleClick, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
        ReadColors();
        e.Skip();
    });
    return true;
}

void CExtHeaderCtrl::ReadColors() {
    m_highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    m_shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    m_face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_buttonText = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
}

void CExtHeaderCtrl::SetListCtrl(CExtListCtrl* list) {
    m_list = list;
    Sync();
}

std::vector<ExtHeaderItem>& CExtHeaderCtrl::Items() { return m_list ? m_list->Logic().Columns() : m_ownItems; }

void CExtHeaderCtrl::Sync() {
    const std::vector<ExtHeaderItem>& items = Items();
    m_columns.assign(items.size(), wxHeaderColumnSimple(""));
    for (size_t i = 0; i < items.size(); ++i) {
        m_columns[i].SetTitle(wxString::FromUTF8(items[i].text));
        m_columns[i].SetWidth(items[i].width);
        m_columns[i].SetAlignment(items[i].format == EXTLIST_FMT_CENTER  ? wxALIGN_CENTER
                                  : items[i].format == EXTLIST_FMT_RIGHT ? wxALIGN_RIGHT
                                                                         : wxALIGN_LEFT);
        m_columns[i].SetResizeable(true);
    }
    // Grows but never shrinks, so a bitmap set ahead for a later column is kept.
    if (m_bitmaps.size() < items.size()) m_bitmaps.resize(items.size());
    // Before Create there is no window to update, yet m_columns is filled all the same. It must be
    // complete here, since the base class calls back into GetColumn from these calls.
    if (GetHandle()) {
        SetColumnCount(static_cast<unsigned>(items.size()));
        for (unsigned i = 0; i < items.size(); ++i) UpdateColumn(i);
        Refresh(false);
    }
}

const wxHeaderColumn& CExtHeaderCtrl::GetColumn(unsigned int idx) const {
    static const wxHeaderColumnSimple none("");
    return idx < m_columns.size() ? m_columns[idx] : none;
}

int CExtHeaderCtrl::ModifyProperty(int code, intptr_t value) {
    switch (code) {
    case 1: m_spacing = static_cast<int>(value); break;
    case 2:
        m_margin1 = static_cast<int>(value & 0xFFFF);
        // The mask also drops sign bits and anything above 32 bits: 0x00060004 gives the margins 4
        // and 6.
        m_margin2 = static_cast<int>((value >> 16) & 0xFFFF);
        break;
    case 3: m_layoutWidening = value != 0; break;
    case 4: m_further = static_cast<int>(value); break;
    default: return 0;
    }
    if (GetHandle()) Refresh(false);
    return 1;
}

void CExtHeaderCtrl::SetImageList(wxImageList* images) {
    m_images = images;
    m_imageWidth = m_imageHeight = 0;
    // Image 0 gives the size used for placing all images; with a null or empty list it stays 0 by
    // 0.
    if (images && images->GetImageCount() > 0) images->GetSize(0, m_imageWidth, m_imageHeight);
}

wxImageList* CExtHeaderCtrl::CreateCheckBoxImages(wxWindow* window) {
    auto* images = new wxImageList(16, 16, true, 3);
    // The loop order sets the indexes; -1 skips the drawing and leaves a plain white picture,
    // which the white mask turns fully transparent.
    for (int state : {-1, 0, int(wxCONTROL_CHECKED)}) {
        wxBitmap bitmap(16, 16);
        {
            // The inner block ends the DC's hold on the bitmap before Add reads it.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            if (state >= 0) wxRendererNative::Get().DrawCheckBox(window, dc, wxRect(0, 0, 16, 16), state);
        }
        images->Add(bitmap, *wxWHITE);
    }
    return images;
}

void CExtHeaderCtrl::SetItemBitmap(int column, const wxBitmap& bitmap) {
    if (column < 0) return;
    if (static_cast<size_t>(column) >= m_bitmaps.size()) m_bitmaps.resize(column + 1);
    m_bitmaps[column] = bitmap;
}

void CExtHeaderCtrl::PaintHeader(wxDC& dc) {
    wxRect clip;
    dc.GetClippingBox(clip);
    const wxSize client = GetClientSize();
    // A DC without a clipping region reports an empty box, which here means the whole client area.
    if (clip.IsEmpty()) clip = wxRect(client);
    if (clip.IsEmpty()) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_face));
    dc.DrawRectangle(clip);
    dc.SetFont(GetFont());
    dc.SetTextBackground(m_face);
    dc.SetTextForeground(m_buttonText);

    const std::vector<ExtHeaderItem>& items = Items();
    int x = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const wxRect column(x, 0, items[i].width, client.y);
        x += items[i].width;
        wxRect inner = column;
        inner.x += m_spacing;
        inner.width -= 2 * m_spacing;
        DrawItem(dc, inner, static_cast<int>(i));
        if (m_dividerLines && i + 1 < items.size()) {
            // A column at 0 with width 100 gets its shadow line at 99 and its highlight at 100,
            // the next column's first pixel. The last column has none, as the frame closes it.
            const int right = column.GetRight() + 1;
            dc.SetPen(wxPen(m_shadow));
            dc.DrawLine(right - 1, column.y + 2, right - 1, column.GetBottom() - 1);
            dc.SetPen(wxPen(m_highlight));
            dc.DrawLine(right, column.y + 2, right, column.GetBottom() - 1);
        }
    }
    if (x > 0) {
        const int bottom = client.y - 1, right = x - 1;
        dc.SetPen(wxPen(m_highlight));
        dc.DrawLine(0, 0, right, 0);
        dc.DrawLine(0, 0, 0, bottom);
        dc.SetPen(wxPen(m_shadow));
        // DrawLine leaves out its end point, so right + 1 is needed to fill the corner.
        dc.DrawLine(0, bottom, right + 1, bottom);
        dc.DrawLine(right, 0, right, bottom);
    }
}

void CExtHeaderCtrl::DrawItem(wxDC& dc, const wxRect& rect, int column) {
    wxRect rest = rect;
    // Each part drawn takes its width plus one spacing from the rest: 90 pixels with a 16 pixel
    // image, a 20 pixel bitmap and spacing 5 leave 90 - 21 - 25 = 44 for the text. A part not
    // drawn returns 0 and takes no space.
    if (int width = DrawImage(dc, rest, column, false)) {
        rest.x += width + m_spacing;
        rest.width -= width + m_spacing;
    }
    if (int width = DrawBitmap(dc, rest, column, true)) rest.width -= width + m_spacing;
    DrawText(dc, rest, column);
}

int CExtHeaderCtrl::DrawImage(wxDC& dc, const wxRect& rect, int column, bool right) {
    const std::vector<ExtHeaderItem>& items = Items();
    if (column < 0 || column >= static_cast<int>(items.size())) return 0;
    const int image = items[column].image;
    if (image == 0 || !m_images || rect.width <= 0 || image >= m_images->GetImageCount()) return 0;
    const int x = right ? rect.GetRight() + 1 - m_imageWidth : rect.x;
    const int y = rect.y + rect.height / 2 - (m_imageHeight + 1) / 2;
    wxDCClipper clip(dc, rect);
    m_images->Draw(image, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
    // The full width is returned even if the clip cut the image; the rest may then go negative,
    // which DrawBitmap and DrawText turn down.
    return m_imageWidth;
}

int CExtHeaderCtrl::DrawBitmap(wxDC& dc, const wxRect& rect, int column, bool right) {
    if (column < 0 || column >= static_cast<int>(m_bitmaps.size())) return 0;
    const wxBitmap& bitmap = m_bitmaps[column];
    if (!bitmap.IsOk() || rect.width < bitmap.GetWidth()) return 0;
    const int x = right ? rect.GetRight() + 1 - bitmap.GetWidth() : rect.x;
    dc.DrawBitmap(bitmap, x, rect.y + rect.height / 2 - bitmap.GetHeight() / 2, true);
    return bitmap.GetWidth();
}

int CExtHeaderCtrl::DrawText(wxDC& dc, const wxRect& rect, int column) {
    const std::vector<ExtHeaderItem>& items = Items();
    if (column < 0 || column >= static_cast<int>(items.size()) || rect.width <= 0 || items[column].text.empty())
        return 0;
    // The alignment field counts 0 left, 1 centred, 2 right; column formats are the list's.
    int horizontal = wxALIGN_LEFT;
    if (m_alignment != kAlignByColumn)
        horizontal = m_alignment == 1 ? wxALIGN_CENTER_HORIZONTAL : m_alignment == 2 ? wxALIGN_RIGHT : wxALIGN_LEFT;
    else if (items[column].format == EXTLIST_FMT_CENTER)
        horizontal = wxALIGN_CENTER_HORIZONTAL;
    else if (items[column].format == EXTLIST_FMT_RIGHT)
        horizontal = wxALIGN_RIGHT;
    const wxString text = wxControl::Ellipsize(wxString::FromUTF8(items[column].text), dc, wxELLIPSIZE_END, rect.width);
    dc.SetTextForeground(FromColorRef(m_textColor));
    wxDCClipper clip(dc, rect);
    dc.DrawLabel(text, rect, horizontal | wxALIGN_CENTER_VERTICAL);
    return std::max(0, std::min(dc.GetTextExtent(text).x, rect.width));
}

void CExtHeaderCtrl::OnPaint(wxPaintEvent&) {
    // Made for both branches, because a paint handler has to create a paint DC to validate the
    // window.
    wxPaintDC paint(this);
    if (m_offScreen) {
        CMemDC dc(paint, GetClientRect());
        PaintHeader(*dc);
    } else {
        PaintHeader(paint);
    }
}

void CExtHeaderCtrl::OnDoubleClick(wxMouseEvent& event) {
    // The second press of a double click is an ordinary press.
    wxMouseEvent press(event);
    press.SetEventType(wxEVT_LEFT_DOWN);
    // Without Skip the double click itself stops here, and the copy runs through the handlers as a
    // new press, so quick repeated clicks each count.
    ProcessWindowEvent(press);
}
