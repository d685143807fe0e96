#pragma once
// The drawn entries of the format bar's drop-downs: the line-width, line-style and arrow-head
// galleries, and the colour drop-down of the text, line and fill colour buttons with the 40 named
// colours. Painting and hit testing live in plain functions and classes (drawn through the Gdiplus
// layer); CDropDownPopup shows them under a toolbar button.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/shell/bars/PopupOpener.h"
#include "platform/FrameworkTypes.h"
#include "platform/Gdiplus.h"

// --- gallery items -------------------------------------------------------------------------------

enum class GalleryKind { LineWidth, LineStyle, Arrow };

// One entry of a gallery: its index (the command minus the first command of its range), command
// number, text and checked state.
struct GalleryItem {
    GalleryKind kind = GalleryKind::LineWidth;
    int index = 1;
    int command = 0;
    std::string text;
    bool checked = false;
};

// Width 100, height the larger of the index and the text height, plus 4.
CSize GalleryItemSize(const GalleryItem& item, int textHeight);
// The item in 'rc': the ground (highlighted or not), the text, the sample line and the frame (sunken
// when checked, raised when highlighted).
void DrawGalleryItem(Gdiplus::Graphics& g, const CRect& rc, const GalleryItem& item, bool highlight);

// The arrow heads of a gallery index: start and end styles, 0 for none.
struct ArrowCaps {
    int start = 0;
    int end = 0;
};
ArrowCaps ArrowCapsOfIndex(int index);

// The entries of the three menus (the line-width menu has no entry for width 3); the last entry of
// each is the plain item that opens the line sheet ("更多..."), with kind and index unused.
struct GalleryMenu {
    std::vector<GalleryItem> items;  // the drawn entries
    int moreCommand = 0;
    std::string moreText;
};
GalleryMenu LineWidthMenu();
GalleryMenu LineStyleMenu();
GalleryMenu ArrowMenu();

// --- the named colours ----------------------------------------------------------------------------

constexpr int kNamedColorCount = 40;
// The colour (0x00BBGGRR) and name of a palette entry, in the palette's order.
COLORREF NamedColor(int i);
const char* NamedColorName(int i);

// The colour drop-down's layout: the automatic button "默认" on top, the 40 colours in 8 columns,
// the button "更多颜色..." and the document colours under their title.
class CColorPopupModel {
public:
    static constexpr int kColumns = 8;
    static constexpr int kCell = 18;
    static constexpr int kMargin = 4;
    static constexpr int kButtonHeight = 22;
    static constexpr int kTitleHeight = 18;
    enum : int { kNothing = -1, kAutomatic = 1000, kOther = 1001, kDocumentFirst = 2000 };

    CColorPopupModel(std::string documentTitle, std::vector<COLORREF> documentColors);
    CSize Size() const;
    CRect AutomaticRect() const;
    CRect CellRect(int i) const;  // i < 40: the named colours; kDocumentFirst + j: document colour j
    CRect OtherRect() const;
    CRect DocumentTitleRect() const;
    // What lies under a point: a palette index, kAutomatic, kOther, kDocumentFirst + j or kNothing.
    int HitTest(CPoint p) const;
    // The colour of a hit (kOther has none: false).
    bool ColorOf(int hit, COLORREF& color) const;
    void Paint(Gdiplus::Graphics& g, int hot, COLORREF current) const;
    const std::string& DocumentTitle() const { return m_documentTitle; }

    static constexpr COLORREF kAutomaticColor = 0;  // black

private:
    int PaletteBottom() const;
    std::string m_documentTitle;
    std::vector<COLORREF> m_documentColors;
};

// --- the popup window -------------------------------------------------------------------------------

// A drop-down of drawn cells under a toolbar button. A click on an enabled cell dismisses the popup
// and runs the cell's action; Escape closes it (it has the keyboard while open).
class CDropDownPopup : public CBarDropDown {
public:
    struct Cell {
        CRect rect;
        std::function<void(Gdiplus::Graphics&, const CRect&, bool highlight)> paint;
        std::function<void()> action;
        bool enabled = true;
    };
    // 'paintAll', when given, paints the whole popup with the hot cell's index in place of the
    // cells' own painters.
    CDropDownPopup(wxWindow* parent, std::vector<Cell> cells, const wxSize& size,
                   std::function<void(Gdiplus::Graphics&, int hot)> paintAll = {});
    // Opens under the screen rectangle of the button.
    void ShowUnder(const wxRect& screenButton);
    int GetHot() const { return m_hot; }
    // The cell at a client point, -1 for none.
    int CellAt(const wxPoint& p) const;
    // The client rectangle of cell 'i' (empty for none).
    wxRect CellRect(int i) const;
    // The click on a cell as the mouse gives it (tests call it directly).
    void ClickCell(int i);
    // The popup's picture as it paints it.
    std::unique_ptr<Gdiplus::Bitmap> Render() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    std::vector<Cell> m_cells;
    std::function<void(Gdiplus::Graphics&, int hot)> m_paintAll;
    int m_hot = -1;
};
