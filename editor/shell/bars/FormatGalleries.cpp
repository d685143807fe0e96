/*
 * Builds the entries of the line-width, line-style and arrow menus, draws them, and provides the
 * colour drop-down's layout and the popup window that shows drawn cells. The menu functions fill
 * GalleryItem values, and DrawGalleryItem picks the sample from an item's kind and index.
 * CColorPopupModel stacks its blocks from top to bottom, each placed from the one above, and both
 * HitTest and Paint take their rectangles from the same methods, so what is drawn and what is hit
 * stay together. In CDropDownPopup the mouse handlers keep m_hot, Render paints from it, and a
 * released left button goes through CellAt to ClickCell.
 */
#include "editor/shell/bars/FormatGalleries.h"

#include <algorithm>
#include <memory>

#include <wx/dcbuffer.h>

#include "attributes/dialogs/ColorRules.h"
#include "attributes/dialogs/DialogPaint.h"
#include "attributes/records/PenAndBrush.h"
#include "platform/PlainText.h"

using Gdiplus::Color;
using Gdiplus::Graphics;

namespace {

// These are ARGB values with the alpha in the top byte, so 0xFF there means opaque. The palette
// and document colours are COLORREF (0x00BBGGRR) and must be converted before they are drawn.
const Color kButtonFace(0xFFF0F0F0);
const Color kHighlightFace(0xFFC1D2EE);
const Color kShadow(0xFFA0A0A0);
const Color kLight(0xFFFFFFFF);
const Color kSampleGrey(0xFF5C5C5C);

CRect Deflated(const CRect& r, int dx, int dy) { return CRect(r.left + dx, r.top + dy, r.right - dx, r.bottom - dy); }

void FillRect(Graphics& g, const CRect& r, Color c) {
    Gdiplus::SolidBrush brush(c);
    g.FillRectangle(&brush, float(r.left), float(r.top), float(r.Width()), float(r.Height()));
}

// A 3-D frame one pixel wide: 'topLeft' on the top and left edges, 'bottomRight' on the others.
void Frame3D(Graphics& g, const CRect& r, Color topLeft, Color bottomRight) {
    // Half a pixel in from each edge keeps a pen of width 1 wholly inside 'r': for edges 0 and 10
    // the lines run at 0.5 and 9.5. The 'bottomRight' lines are drawn last and so own the corners
    // they share with the others.
    const float l = r.left + 0.5f, t = r.top + 0.5f, rr = r.right - 0.5f, b = r.bottom - 0.5f;
    Gdiplus::Pen a(topLeft, 1), z(bottomRight, 1);
    g.DrawLine(&a, l, t, rr, t);
    g.DrawLine(&a, l, t, l, b);
    g.DrawLine(&z, rr, t, rr, b);
    g.DrawLine(&z, l, b, rr, b);
}

// Width of a text in the dialogs' font.
int TextWidth(const std::string& text) { return int(PlainText::MeasureString(text, {"宋体", 9.0f, 0}).Width); }

// Text at the left of 'r', centred vertically.
void TextCentredV(Graphics& g, const CRect& r, const std::string& text) {
    const int h = DialogPaint::TextHeight(text);
    DialogPaint::WriteText(g, r.left, r.top + (r.Height() - h) / 2, text);
}

// The position is the gallery index, so reordering entries changes what an arrow command means.
// Index 5, for example, gives {2, 0}: a head of style 2 at the start and none at the end. The 16
// entries match the loop in ArrowMenu.
constexpr ArrowCaps kArrowCaps[] = {
    {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {2, 0}, {2, 2}, {0, 3},
    {3, 0}, {3, 3}, {0, 4}, {4, 0}, {4, 4}, {0, 12}, {12, 0}, {12, 12},
};

// Must stay in step with kColorBarPalette, as NamedColor and NamedColorName use the same index.
// Names are not unique ("浅绿色" stands at 20, 27 and 36), so a name cannot serve as a key.
constexpr const char* kNames[kNamedColorCount] = {
    "黑色", "褐色", "橄榄绿", "深绿", "深青", "深蓝", "靛青", "灰色-80%", "深红", "橙色",
    "深黄", "绿色", "凫蓝", "蓝色", "灰绿", "灰色-50%", "红色", "浅橙色", "柠檬色", "茶绿色",
    "浅绿色", "浅蓝色", "紫罗兰色", "灰色-40%", "粉红色", "金黄色", "黄色", "浅绿色", "青绿色", "天蓝色",
    "深红色", "灰色-25%", "玫瑰红", "棕褐色", "浅黄色", "鲜绿色 ", "浅绿色", "淡蓝色", "淡紫色", "白色",
};

}  // namespace

// --- gallery items -------------------------------------------------------------------------------

CSize GalleryItemSize(const GalleryItem& item, int textHeight) {
    // The index counts as the sample's thickness here, whatever the kind: index 7 with a text
    // height of 12 gives 16, index 15 gives 19.
    return CSize(100, std::max(item.index, textHeight) + 4);
}

// An index outside the table gives {0, 0}, the same answer as index 0, so a caller cannot tell the
// two apart.
ArrowCaps ArrowCapsOfIndex(int index) {
    if (index < 0 || index >= int(std::size(kArrowCaps))) return {};
    return kArrowCaps[index];
}

void DrawGalleryItem(Graphics& g, const CRect& rc, const GalleryItem& item, bool highlight) {
    const CRect shrunk = Deflated(rc, 1, 1);
    FillRect(g, shrunk, highlight ? kHighlightFace : kButtonFace);
    // The text starts 6 pixels inside 'rc', and the samples are placed from that edge. In an item
    // from 0 to 100 a width or style line runs from x = 26 to 94.
    CRect text = Deflated(shrunk, 5, 0);
    text.right = text.left + 50;

    // The sample's line: centred on a band of the index's height.
    const int t = (rc.top + rc.bottom - item.index) / 2;
    // With 'rc' from 0 to 20 and index 7, t is 6, b is 13 and y is 9; the integer halves round
    // down.
    const int b = t + item.index;
    const float y = float(t + (b - t) / 2);
    // Smoothing is wanted for the sample only; the frame below is drawn in the caller's mode
    // again. The cases must leave by break, not return, or Restore would be skipped.
    const auto state = g.Save();
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    switch (item.kind) {
    case GalleryKind::LineWidth: {
        TextCentredV(g, text, item.text);
        std::unique_ptr<Gdiplus::Pen> pen(CreateStylePen(1, kSampleGrey, float(item.index + 1), 0));
        if (pen) g.DrawLine(pen.get(), float(text.left + 20), y, float(shrunk.right - 5), y);
        break;
    }
    case GalleryKind::LineStyle: {
        TextCentredV(g, text, item.text);
        // Index 0 is "无", a text without a line.
        if (item.index == 0) break;
        std::unique_ptr<Gdiplus::Pen> pen(CreateStylePen(1, kSampleGrey, 2.0f, 0));
        if (!pen) break;
        // Entry 0 takes up the first index, so dash styles start one lower: index 1 sets style 0,
        // index 10 sets style 9.
        SetPenDashStyle(pen.get(), item.index - 1);
        g.DrawLine(pen.get(), float(text.left + 20), y, float(shrunk.right - 5), y);
        break;
    }
    case GalleryKind::Arrow: {
        if (item.index == 0) {
            CRect at = shrunk;
            at.left += shrunk.Width() / 3;
            TextCentredV(g, at, "无线端");
            break;
        }
        std::unique_ptr<Gdiplus::Pen> pen(CreateStylePen(1, kSampleGrey, 1.0f, 0));
        if (!pen) break;
        const ArrowCaps caps = ArrowCapsOfIndex(item.index);
        // A style of 0 leaves that end of the line plain.
        if (caps.start) SetLineStartArrowCap(pen.get(), caps.start, 1.0f);
        if (caps.end) SetLineEndArrowCap(pen.get(), caps.end, 1.0f);
        g.DrawLine(pen.get(), float(text.left + 25), y, float(shrunk.right - 10), y);
        break;
    }
    }
    g.Restore(state);
    // Checked wins over highlighted for the frame, while the ground still shows the highlight, so
    // a checked item under the mouse shows both.
    if (item.checked) Frame3D(g, shrunk, kShadow, kLight);
    else if (highlight) Frame3D(g, shrunk, kLight, kShadow);
}

GalleryMenu LineWidthMenu() {
    GalleryMenu menu;
    for (int i = 0; i < 8; ++i) {
        // The skipped entry leaves a gap in the commands (32928) instead of moving the later ones
        // down, so the index still equals the command minus 32926: i = 3 gives command 32929 and
        // text "4".
        if (i == 2) continue;  // no entry for width 3
        menu.items.push_back({GalleryKind::LineWidth, i, 32926 + i, std::to_string(i + 1), false});
    }
    menu.moreCommand = 32934;
    menu.moreText = "更多线条样式......";
    return menu;
}

GalleryMenu LineStyleMenu() {
    GalleryMenu menu;
    for (int i = 0; i <= 10; ++i)
        menu.items.push_back({GalleryKind::LineStyle, i, 32935 + i, i == 0 ? "无" : std::to_string(i), false});
    menu.moreCommand = 32946;
    menu.moreText = "更多线条风格...";
    return menu;
}

GalleryMenu ArrowMenu() {
    GalleryMenu menu;
    // Commands run from 32947 to 32962. The text stays empty because DrawGalleryItem writes its
    // own words for index 0 and draws lines for the others.
    for (int i = 0; i < 16; ++i) menu.items.push_back({GalleryKind::Arrow, i, 32947 + i, "", false});
    menu.moreCommand = 32964;
    menu.moreText = "更多箭头样式......";
    return menu;
}

// --- named colours ----------------------------------------------------------------------------------

COLORREF NamedColor(int i) { return i >= 0 && i < kNamedColorCount ? kColorBarPalette[i] : 0; }
// Outside the palette the name is empty, whereas NamedColor gives 0, which is also black; check
// the index first where that matters.
const char* NamedColorName(int i) { return i >= 0 && i < kNamedColorCount ? kNames[i] : ""; }

CColorPopupModel::CColorPopupModel(std::string documentTitle, std::vector<COLORREF> documentColors)
    : m_documentTitle(std::move(documentTitle)), m_documentColors(std::move(documentColors)) {}

CRect CColorPopupModel::AutomaticRect() const {
    return CRect(kMargin, kMargin, kMargin + kColumns * kCell, kMargin + kButtonHeight);
}

// Cells fill row by row. Index 10 is column 2 of row 1, so its corner is x = 4 + 36 = 40 and y =
// 30 + 18 = 48. An index that is neither a palette entry nor an existing document colour gives an
// empty rectangle, which no point hits.
CRect CColorPopupModel::CellRect(int i) const {
    if (i >= 0 && i < kNamedColorCount) {
        const int x = kMargin + (i % kColumns) * kCell, y = kMargin + kButtonHeight + 4 + (i / kColumns) * kCell;
        return CRect(x, y, x + kCell, y + kCell);
    }
    const int j = i - kDocumentFirst;
    if (j < 0 || j >= int(m_documentColors.size())) return CRect();
    const int top = DocumentTitleRect().bottom;
    const int x = kMargin + (j % kColumns) * kCell, y = top + (j / kColumns) * kCell;
    return CRect(x, y, x + kCell, y + kCell);
}

// Asks for the last named cell, which CellRect places without DocumentTitleRect. That keeps the
// chain from the document cells through title and button to here from running in a circle. The
// result is 120.
int CColorPopupModel::PaletteBottom() const { return CellRect(kNamedColorCount - 1).bottom; }

CRect CColorPopupModel::OtherRect() const {
    const int top = PaletteBottom() + 4;
    return CRect(kMargin, top, kMargin + kColumns * kCell, top + kButtonHeight);
}

CRect CColorPopupModel::DocumentTitleRect() const {
    const int top = OtherRect().bottom + 4;
    return CRect(kMargin, top, kMargin + kColumns * kCell, top + kTitleHeight);
}

CSize CColorPopupModel::Size() const {
    // Rounds up to whole rows: 9 document colours take 2 rows and give a height of 168 + 36 + 4 =
    // 208, none take no row and give 172.
    const int rows = (int(m_documentColors.size()) + kColumns - 1) / kColumns;
    return CSize(2 * kMargin + kColumns * kCell, DocumentTitleRect().bottom + rows * kCell + kMargin);
}

// The title, the gaps between blocks and the margins give kNothing. PtInRect leaves out the right
// and bottom edges, so a point on the border of two cells belongs to just one.
int CColorPopupModel::HitTest(CPoint p) const {
    if (AutomaticRect().PtInRect(p)) return kAutomatic;
    if (OtherRect().PtInRect(p)) return kOther;
    for (int i = 0; i < kNamedColorCount; ++i)
        if (CellRect(i).PtInRect(p)) return i;
    for (int j = 0; j < int(m_documentColors.size()); ++j)
        if (CellRect(kDocumentFirst + j).PtInRect(p)) return kDocumentFirst + j;
    return kNothing;
}

bool CColorPopupModel::ColorOf(int hit, COLORREF& color) const {
    if (hit == kAutomatic) {
        color = kAutomaticColor;
        return true;
    }
    if (hit >= 0 && hit < kNamedColorCount) {
        color = NamedColor(hit);
        return true;
    }
    // kOther and kNothing turn negative here and fall through to false, with 'color' left
    // untouched.
    const int j = hit - kDocumentFirst;
    if (j >= 0 && j < int(m_documentColors.size())) {
        color = m_documentColors[size_t(j)];
        return true;
    }
    return false;
}

// 'hot' is a code as HitTest returns it, not a position in a list of cells.
void CColorPopupModel::Paint(Graphics& g, int hot, COLORREF current) const {
    const CSize size = Size();
    FillRect(g, CRect(0, 0, size.cx, size.cy), kButtonFace);
    auto button = [&](const CRect& r, const char* text, bool isHot) {
        FillRect(g, r, isHot ? kHighlightFace : kButtonFace);
        Frame3D(g, r, kLight, kShadow);
        const int w = TextWidth(text);
        DialogPaint::WriteText(g, r.left + (r.Width() - w) / 2, r.top + (r.Height() - DialogPaint::TextHeight(text)) / 2,
                               text);
    };
    button(AutomaticRect(), "默认", hot == kAutomatic);
    auto cell = [&](const CRect& r, COLORREF c, bool isHot, bool isCurrent) {
        FillRect(g, r, isHot ? kHighlightFace : kButtonFace);
        const CRect swatch = Deflated(r, 3, 3);
        FillRect(g, swatch, ColorFromRef(c, 0xFF));
        Frame3D(g, swatch, kShadow, kShadow);
        // The current colour's sunken frame wins over the raised one of the hot cell.
        if (isHot || isCurrent) Frame3D(g, r, isCurrent ? kShadow : kLight, isCurrent ? kLight : kShadow);
    };
    // The mark goes by colour value, so palette entries of equal value would be marked together.
    // Document cells below pass false and are never marked as current.
    for (int i = 0; i < kNamedColorCount; ++i) cell(CellRect(i), NamedColor(i), hot == i, NamedColor(i) == current);
    button(OtherRect(), "更多颜色...", hot == kOther);
    const CRect title = DocumentTitleRect();
    TextCentredV(g, title, m_documentTitle);
    for (int j = 0; j < int(m_documentColors.size()); ++j)
        cell(CellRect(kDocumentFirst + j), m_documentColors[size_t(j)], hot == kDocumentFirst + j, false);
}

// --- popup --------------------------------------------------------------------------------------------

CDropDownPopup::CDropDownPopup(wxWindow* parent, std::vector<Cell> cells, const wxSize& size,
                               std::function<void(Gdiplus::Graphics&, int hot)> paintAll)
    : CBarDropDown(parent), m_cells(std::move(cells)), m_paintAll(std::move(paintAll)) {
    // wxAutoBufferedPaintDC needs this style; the background is then not erased, so Render has to
    // cover the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(size);
    Bind(wxEVT_PAINT, &CDropDownPopup::OnPaint, this);
    Bind(wxEVT_MOTION, &CDropDownPopup::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CDropDownPopup::OnLeftUp, this);
    // No motion event arrives once the mouse is outside, so the highlight has to be cleared here.
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
        m_hot = -1;
        Refresh(false);
    });
}

void CDropDownPopup::ShowUnder(const wxRect& button) { OpenUnder(button); }

// The first match wins where cells overlap. Disabled cells are found too; ClickCell and Render
// check 'enabled' themselves.
int CDropDownPopup::CellAt(const wxPoint& p) const {
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].rect.PtInRect(CPoint(p.x, p.y))) return int(i);
    return -1;
}

wxRect CDropDownPopup::CellRect(int i) const {
    if (i < 0 || i >= int(m_cells.size())) return wxRect();
    const CRect& r = m_cells[size_t(i)].rect;
    return wxRect(r.left, r.top, r.Width(), r.Height());
}

void CDropDownPopup::ClickCell(int i) {
    // Also takes the -1 that CellAt gives for a click between cells: nothing runs and the popup
    // stays open.
    if (i < 0 || i >= int(m_cells.size()) || !m_cells[size_t(i)].enabled) return;
    // Copied before Dismiss, so that nothing below reads the popup's members once it has been
    // closed. The action then runs with the drop-down already dismissed.
    const std::function<void()> action = m_cells[size_t(i)].action;
    Dismiss();
    if (action) action();
}

std::unique_ptr<Gdiplus::Bitmap> CDropDownPopup::Render() const {
    const wxSize size = GetClientSize();
    return DialogPaint::Render(size.x, size.y, [&](Graphics& g, const CRect& client) {
        FillRect(g, client, kButtonFace);
        if (m_paintAll) {
            // Passes the index into m_cells, even for a disabled cell, so the painter must
            // translate it if it works with other codes, such as those of CColorPopupModel.
            m_paintAll(g, m_hot);
            return;
        }
        for (size_t i = 0; i < m_cells.size(); ++i) {
            const Cell& c = m_cells[i];
            if (c.paint) c.paint(g, c.rect, int(i) == m_hot && c.enabled);
        }
    });
}

void CDropDownPopup::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.DrawBitmap(DialogPaint::ToWxBitmap(*Render()), 0, 0);
}

void CDropDownPopup::OnMotion(wxMouseEvent& event) {
    const int hot = CellAt(event.GetPosition());
    // Repaints only when the mouse enters another cell, not on each motion event.
    if (hot != m_hot) {
        m_hot = hot;
        Refresh(false);
    }
}

void CDropDownPopup::OnLeftUp(wxMouseEvent& event) { ClickCell(CellAt(event.GetPosition())); }

