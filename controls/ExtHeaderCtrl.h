#pragma once
// CExtHeaderCtrl: the column header of the extended list, painted by itself (off-screen through
// CMemDC): per column an image at the left, a bitmap at the right and the text between, with
// divider lines and a 3-D frame. A column's image index doubles as its check box (0 none,
// 1 unchecked, 2 checked), drawn from the image list the owner supplies.
//
// The columns are the list's when the header belongs to one (SetListCtrl), its own otherwise.
#include <cstdint>
#include <vector>

#include <wx/bitmap.h>
#include <wx/headerctrl.h>

#include "controls/ExtListLogic.h"

class CExtListCtrl;
class wxImageList;

class CExtHeaderCtrl : public wxHeaderCtrl {
public:
    static constexpr unsigned kAlignByColumn = 0xFFFFFFFF;

    CExtHeaderCtrl();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    void SetListCtrl(CExtListCtrl* list);
    CExtListCtrl* GetListCtrl() const { return m_list; }
    // The column items; call Sync() after changing them.
    std::vector<ExtHeaderItem>& Items();
    void Sync();

    int GetSpacing() const { return m_spacing; }
    void SetSpacing(int spacing) { m_spacing = spacing; }
    // 0 left, 1 centred, 2 right for every column; kAlignByColumn: each column's own format.
    unsigned GetAlignment() const { return m_alignment; }
    void SetAlignment(unsigned alignment) { m_alignment = alignment; }
    uint32_t GetTextColor() const { return m_textColor; }  // colour reference
    void SetTextColor(uint32_t color) { m_textColor = color; }
    void EnableDividerLines(bool enable) { m_dividerLines = enable; }
    // 1 spacing, 2 the two margins (low and high 16 bits), 3 layout widening, 4 a further value:
    // repaints and answers 1; any other code answers 0 and changes nothing.
    int ModifyProperty(int code, intptr_t value);

    void SetImageList(wxImageList* images);
    wxImageList* GetImageList() const { return m_images; }
    // Image list with the header's check boxes: 0 empty, 1 unchecked, 2 checked (the caller owns it).
    static wxImageList* CreateCheckBoxImages(wxWindow* window);
    void SetItemBitmap(int column, const wxBitmap& bitmap);

    // Paints the whole header; the paint handler draws through CMemDC.
    void PaintHeader(wxDC& dc);
    // Paints one column in its rectangle narrowed by the spacing.
    virtual void DrawItem(wxDC& dc, const wxRect& rect, int column);

    // The parts of one column: the widths drawn (0 for none).
    int DrawImage(wxDC& dc, const wxRect& rect, int column, bool right);
    int DrawBitmap(wxDC& dc, const wxRect& rect, int column, bool right);
    int DrawText(wxDC& dc, const wxRect& rect, int column);

private:
    const wxHeaderColumn& GetColumn(unsigned int idx) const override;
    void ReadColors();
    void OnPaint(wxPaintEvent&);
    void OnDoubleClick(wxMouseEvent& event);

    CExtListCtrl* m_list = nullptr;
    std::vector<ExtHeaderItem> m_ownItems;
    std::vector<wxHeaderColumnSimple> m_columns;  // what the base class reads
    std::vector<wxBitmap> m_bitmaps;
    unsigned m_alignment = kAlignByColumn;
    uint32_t m_textColor = 0;
    bool m_dividerLines = true;
    bool m_offScreen = true;
    bool m_layoutWidening = false;
    int m_spacing = ExtListLogic::kDefaultSpacing;
    int m_imageWidth = 0, m_imageHeight = 0;
    int m_margin1 = 8, m_margin2 = 8, m_further = 0;
    wxImageList* m_images = nullptr;  // not owned
    wxColour m_highlight, m_shadow, m_face, m_buttonText;
};
