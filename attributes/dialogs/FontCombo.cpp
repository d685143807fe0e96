/*
 * Lists the installed font faces in a read-only combo box and draws each row with a symbol for its
 * kind, if it has one. InstalledItems builds the items, reading the table directory of font files
 * to decide which get the OpenType mark, and FillFontList keeps them in m_items. List rows and
 * m_items share one order, so a row index leads drawing and the getters straight to the item; the
 * two must be refilled together. PaintItem draws into an off-screen picture that OnDrawItem copies
 * to the row.
 */
#include "attributes/dialogs/FontCombo.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <wx/settings.h>

#include "platform/FontFiles.h"

using namespace Gdiplus;

namespace FontList {

namespace {

// Numbers in these font files are stored high byte first: bytes 1 and 2 give 258.
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// The table records follow the header without gaps, so record 2 starts at 12 + 2 * 16 = 44.
constexpr size_t kHeader = 12, kRecord = 16;

bool EndsWithFon(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot);
    // Lower-casing makes ".FON" match too; the unsigned char parameter keeps bytes above 127 valid
    // for tolower.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".fon";
}

}  // namespace

bool IsOpenTypeFontData(const uint8_t* data, size_t size) {
    // Six bytes reach just past the table count, which is read at offset 4.
    if (!data || size < 6) return false;
    if (Be16(data) != 1 || Be16(data + 2) != 0) return false;  // version 1.0: TrueType outlines
    const size_t count = Be16(data + 4);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kHeader + i * kRecord;
        // Only the tag has to lie within the data; a directory cut short ends the search.
        if (at + 4 > size) return false;
        const uint8_t* tag = data + at;
        if (tag[0] == 0) return false;
        // The tag as a text of up to four characters.
        std::string text;
        for (int k = 0; k < 4 && tag[k]; ++k) text += char(std::tolower(tag[k]));
        if (text == "dsig") return true;
    }
    return false;
}

// Reads the header first to learn the table count, then the rest of the directory, and leaves the
// decision to IsOpenTypeFontData.
bool IsOpenTypeFont(const std::string& path) {
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> bytes(kHeader);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // Cut to what was really read, so that the zero filling of a short file is not taken for data.
    bytes.resize(size_t(in.gcount()));
    if (bytes.size() < 6) return false;
    // The table directory only: at most 65535 records.
    const size_t want = kHeader + size_t(Be16(bytes.data() + 4)) * kRecord;
    // Goes on only after a full header and when there are tables: a count of 20 wants 12 + 320 =
    // 332 bytes.
    if (bytes.size() == kHeader && want > kHeader) {
        bytes.resize(want);
        in.read(reinterpret_cast<char*>(bytes.data() + kHeader), std::streamsize(want - kHeader));
        bytes.resize(kHeader + size_t(in.gcount()));
    }
    return IsOpenTypeFontData(bytes.data(), bytes.size());
}

std::vector<Item> InstalledItems() {
    std::vector<Item> items;
    for (const FontFiles::Face& face : FontFiles::InstalledFaces()) {
        Item item{face.name, 0};
        switch (face.format) {
        case FontFiles::FormatTrueType: case FontFiles::FormatCff: item.data = TrueTypeType; break;
        case FontFiles::FormatBitmap: item.data = RasterType; break;
        default: break;
        }
        // The cheap name tests come first, since IsOpenTypeFont opens the file; a path without any
        // dot is not opened.
        if (!EndsWithFon(face.file) && face.file.find('.') != std::string::npos && IsOpenTypeFont(face.file))
            item.data += OpenTypeMark;
        items.push_back(std::move(item));
    }
    return items;
}

int FindFace(const std::vector<Item>& items, const std::string& face) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].face == face) return int(i);
    return -1;
}

// Two overlapping T shapes, the second 6 to the right and 4 lower, drawn last and so on top.
void PaintTrueTypeSymbol(Graphics& g, int x, int y) {
    auto letter = [&](int ox, int oy, Color c) {
        const SolidBrush brush(c);
        g.FillRectangle(&brush, float(x + ox), float(y + oy), 8, 2);      // bar
        g.FillRectangle(&brush, float(x + ox + 3), float(y + oy), 2, 10);  // stem
    };
    letter(0, 1, Color(0xFF008080));
    letter(6, 5, Color(0xFF800080));
}

void PaintOpenTypeSymbol(Graphics& g, int x, int y) {
    const Pen grey(Color(0xFF808080), 2), black(Color(0xFF000000), 1), teal(Color(0xFF008080), 2);
    g.DrawEllipse(&grey, float(x + 2), float(y + 2), 11, 11);
    g.DrawEllipse(&black, float(x + 4), float(y + 4), 7, 7);
    g.DrawArc(&teal, RectF(float(x + 2), float(y + 2), 11, 11), 200, 100);
}

void PaintItem(Graphics& g, const CRect& r, const Item& item, bool selected, const ItemColors& colors) {
    const SolidBrush ground(selected ? colors.highlight : colors.back);
    g.FillRectangle(&ground, float(r.left), float(r.top), float(r.Width()), float(r.Height()));
    g.SetSmoothingMode(SmoothingModeHighQuality);
    // The mark is tested first, because a marked item can carry the TrueType bit as well.
    if (item.data & OpenTypeMark)
        PaintOpenTypeSymbol(g, r.left + 5, r.top + 1);
    else if (item.data & TrueTypeType)
        PaintTrueTypeSymbol(g, r.left + 5, r.top + 1);
    const int h = DialogPaint::TextHeight(item.face);
    // The space left over is halved: a row 16 high with text 12 high starts the text 2 below the
    // top.
    DialogPaint::WriteText(g, r.left + 25, r.top + (r.bottom - h - r.top) / 2, item.face,
                           selected ? colors.highlightText : colors.text);
}

}  // namespace FontList

// ---- window -----------------------------------------------------------------------------------------

CFontCombo::CFontCombo(wxWindow* parent, wxWindowID id)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxSize(180, -1), 0, nullptr, wxCB_READONLY) {
    Bind(wxEVT_COMBOBOX_DROPDOWN, &CFontCombo::OnDropdown, this);
}

void CFontCombo::FillFontList(const std::string& face) { FillFontList(FontList::InstalledItems(), face); }

void CFontCombo::FillFontList(const std::vector<FontList::Item>& items, const std::string& face) {
    m_items = items;
    Clear();
    for (const FontList::Item& item : m_items) Append(wxString::FromUTF8(item.face));
    const int index = FontList::FindFace(m_items, face);
    // An index of -1 is wxNOT_FOUND and clears the selection.
    SetSelection(index);
    // A face that is not installed is shown by its name all the same, with no entry of the list
    // chosen, so that the figure keeps it unless another face is picked.
    if (index < 0) SetText(wxString::FromUTF8(face));
}

// Empty when no entry is chosen, even while the box shows the name of a face that is not
// installed.
std::string CFontCombo::GetSelectedFont() const {
    const int i = GetSelection();
    return i >= 0 && size_t(i) < m_items.size() ? m_items[size_t(i)].face : std::string();
}

unsigned CFontCombo::GetItemType(int i) const {
    return i >= 0 && size_t(i) < m_items.size() ? m_items[size_t(i)].data : 0;
}

void CFontCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    // A negative item stands for no entry, as when the box has no selection, and must not index
    // m_items.
    if (item < 0 || size_t(item) >= m_items.size() || rect.width <= 0 || rect.height <= 0) return;
    auto sys = [](wxSystemColour which) {
        const wxColour c = wxSystemSettings::GetColour(which);
        return Color(255, c.Red(), c.Green(), c.Blue());
    };
    FontList::ItemColors colors;
    colors.back = sys(wxSYS_COLOUR_WINDOW);
    colors.text = sys(wxSYS_COLOUR_WINDOWTEXT);
    colors.highlight = sys(wxSYS_COLOUR_HIGHLIGHT);
    colors.highlightText = sys(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    // The row is painted at the origin of its own picture; its place in the list matters only for
    // the copy below.
    auto picture = DialogPaint::Render(rect.width, rect.height, [&](Graphics& g, const CRect& rc) {
        FontList::PaintItem(g, rc, m_items[size_t(item)], selected, colors);
    });
    dc.DrawBitmap(DialogPaint::ToWxBitmap(*picture), rect.x, rect.y);
}

void CFontCombo::OnDropdown(wxCommandEvent& event) {
    // Leaves room for two scroll bar widths and 15 pixels: a bar of 17 gives a minimum of 49.
    SetPopupMinWidth(2 * wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + 15);
    event.Skip();
}
