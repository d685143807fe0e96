#pragma once
// CFontCombo: the font face list of the text page. One item per installed face, sorted by name, each
// with a symbol of its kind: the OpenType symbol for a TrueType-outline font whose file carries a
// digital-signature table, the TrueType symbol for the other outline fonts, none for bitmap fonts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/odcombo.h>

#include "attributes/dialogs/DialogPaint.h"

namespace FontList {

// Font-type bits of an item: the kinds a font enumeration reports, and the OpenType mark.
enum : unsigned { RasterType = 1, DeviceType = 2, TrueTypeType = 4, OpenTypeMark = 16 };

// Whether the bytes of a font file hold a TrueType-outline font (version 1.0) whose table directory
// has a "DSIG" table (compared without regard to case) before any empty tag. Reads outside the
// bytes, font collections and CFF-outline fonts answer false.
bool IsOpenTypeFontData(const uint8_t* data, size_t size);
// The same for a file (only its table directory is read); false when it cannot be read.
bool IsOpenTypeFont(const std::string& path);

struct Item {
    std::string face;
    unsigned data = 0;
};
// The items of the installed faces, sorted: type bits, plus the OpenType mark when the face's file
// (not a ".fon" file) passes IsOpenTypeFont.
std::vector<Item> InstalledItems();
// The index of the item whose face equals 'face' exactly (case-sensitive), -1 when none does.
int FindFace(const std::vector<Item>& items, const std::string& face);

// The 15 x 16 kind symbols, drawn on a transparent ground.
void PaintTrueTypeSymbol(Gdiplus::Graphics& g, int x, int y);
void PaintOpenTypeSymbol(Gdiplus::Graphics& g, int x, int y);

struct ItemColors {
    Gdiplus::Color back = Gdiplus::Color(0xFFFFFFFF), text = Gdiplus::Color(0xFF000000);
    Gdiplus::Color highlight = Gdiplus::Color(0xFF3399FF), highlightText = Gdiplus::Color(0xFFFFFFFF);
};
// One item: the ground (highlight when selected), the symbol at (left + 5, top + 1), the face name
// at x = left + 25, centred vertically.
void PaintItem(Gdiplus::Graphics& g, const CRect& r, const Item& item, bool selected, const ItemColors& colors);

}  // namespace FontList

class CFontCombo : public wxOwnerDrawnComboBox {
public:
    CFontCombo(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Fill the list with the installed faces and select 'face'. When no installed face has that name,
    // no entry is selected and the box shows the name as it stands.
    void FillFontList(const std::string& face);
    // Fill from given items (sorted by the caller).
    void FillFontList(const std::vector<FontList::Item>& items, const std::string& face);
    std::string GetSelectedFont() const;
    unsigned GetItemType(int i) const;

    wxCoord OnMeasureItem(size_t item) const override { return 16; }
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;

private:
    void OnDropdown(wxCommandEvent& event);
    std::vector<FontList::Item> m_items;
};
