/*
 * Lays out, draws and operates grids of selectable cells for hatches, gradients, shadows and
 * pictures. The base class handles geometry, highlight, mouse and keys, and calls DrawContent for
 * what a kind shows inside a cell. The window template joins a well to a control: it supplies the
 * host, margin and face colour, and passes events on to the base class. Moving the mouse or using
 * the arrow keys shifts focus and current selection together; a button release, Enter or Space
 * then reports the choice to the host, and Escape reports the old selection.
 */
#include "attributes/dialogs/StyleWells.h"

#include <algorithm>
#include <filesystem>
#include <type_traits>

#include <wx/settings.h>

#include "attributes/records/PenAndBrush.h"
#include "platform/DataPaths.h"

using namespace Gdiplus;

namespace {

RectF ToRectF(const CRect& rc) { return RectF(float(rc.left), float(rc.top), float(rc.Width()), float(rc.Height())); }

void FillSolid(Graphics& g, const CRect& rc, Color c) {
    const SolidBrush brush(c);
    g.FillRectangle(&brush, ToRectF(rc));
}

void FillPolygon(Graphics& g, Color c, std::initializer_list<PointF> points) {
    GraphicsPath path;
    const std::vector<PointF> pts(points);
    path.AddPolygon(pts.data(), INT(pts.size()));
    const SolidBrush brush(c);
    g.FillPath(&brush, &path);
}

}  // namespace

// ---- the family -------------------------------------------------------------------------------------

CStyleWell::CStyleWell(int count, int cellWidth, int cellHeight)
    : m_nCount(count), m_nCellWidth(cellWidth), m_nCellHeight(cellHeight) {}

// Rows are rounded up so that a partly filled last row counts: 65 cells in 8 columns make 9 rows.
// The count must be set before this call, because the rows are not updated with it later.
void CStyleWell::SetColumns(int columns) {
    m_nColumns = columns;
    m_nRows = columns > 0 ? m_nCount / columns + (m_nCount % columns ? 1 : 0) : 0;
}

// Cells run row by row from the margin. With 8 columns, cells of 20 by 20 and a margin of 2, cell
// 10 is in column 2 of row 1 and starts at (42, 22). The rectangle is left alone when the result
// is false.
bool CStyleWell::GetCellRect(int i, CRect& rc) const {
    if (i < 0 || i >= m_nCount || m_nColumns <= 0) return false;
    rc.left = m_nCellWidth * (i % m_nColumns) + m_nMargin;
    rc.top = m_nCellHeight * (i / m_nColumns) + m_nMargin;
    rc.right = rc.left + m_nCellWidth;
    rc.bottom = rc.top + m_nCellHeight;
    return true;
}

int CStyleWell::CellFromPoint(int x, int y) const {
    if (m_nCellWidth <= 0 || m_nCellHeight <= 0) return -1;
    // Because of the truncation, a point in the left or top margin still hits the first column or
    // row: x = 0 with a margin of 2 gives -2 / 20 = 0.
    const int column = (x - m_nMargin) / m_nCellWidth;  // truncated toward zero
    const int row = (y - m_nMargin) / m_nCellHeight;
    if (row < 0 || column < 0 || row >= m_nRows || column >= m_nColumns) return -1;
    const int i = row * m_nColumns + column;
    // Free places after the last cell in an incomplete row are no cell.
    return i < m_nCount ? i : -1;
}

// Moves focus and selection to cell i and tells the host. An index of -1 is allowed: it clears
// both, repaints just the old cell and is still sent.
void CStyleWell::HighlightCell(int i) {
    // Only the old and the new cell are repainted.
    auto repaint = [this](int cell) {
        CRect rc;
        if (m_host && GetCellRect(cell, rc)) m_host->InvalidateRect(wxRect(rc.left, rc.top, rc.Width(), rc.Height()));
    };
    const int old = m_nFocus;
    if (old >= 0 && old < m_nCount) {
        // Focus is cleared before the old cell is repainted, so a host that draws at once already
        // shows it plain.
        m_nFocus = -1;
        repaint(old);
    }
    m_nFocus = i;
    repaint(i);
    m_nCurSel = i;
    if (m_host) m_host->Send(WM_ATTR_WELLFOCUS, i, 0);
}

// Finds the cell an arrow key leads to, or -1 for an empty well or another key. With 10 cells in 8
// columns, Right goes from 7 to 8 and from 9 to 0, Left from 8 to 7 and from 0 to 9, Down from 5
// to 0 because place 13 is empty, and Up from any cell of the first row to 9.
int CStyleWell::KeyTarget(Key key) const {
    const int h = m_nFocus;
    const bool valid = h >= 0 && h < m_nCount && m_nColumns > 0;
    // Without a valid focus, row and column are -1, which makes Down and Right start at the first
    // cell and Up and Left at the last.
    const int r = valid ? h / m_nColumns : -1, c = valid ? h % m_nColumns : -1;
    auto cell = [this](int row, int column) {
        if (row < 0 || column < 0 || row >= m_nRows || column >= m_nColumns) return -1;
        const int i = row * m_nColumns + column;
        return i < m_nCount ? i : -1;
    };
    const int last = m_nCount - 1;
    int target = -1;
    switch (key) {
    case KeyDown: target = cell(r + 1, c); if (target < 0) target = 0; break;
    case KeyUp: target = r < 1 ? last : cell(r - 1, c); break;
    case KeyRight:
        target = c >= m_nColumns - 1 ? cell(r + 1, 0) : cell(r, c + 1);
        if (target < 0) target = 0;
        break;
    case KeyLeft: target = c > 0 ? cell(r, c - 1) : (r < 1 ? last : cell(r - 1, m_nColumns - 1)); break;
    default: return -1;
    }
    return target >= 0 && target < m_nCount ? target : -1;
}

void CStyleWell::OnLButtonDown() {
    if (!m_host) return;
    m_host->Capture();
    m_host->TakeFocus();
}

void CStyleWell::OnMouseMove(int x, int y) {
    const int i = CellFromPoint(x, y);
    // Highlighting follows the mouse with or without a pressed button. Outside the cells the last
    // highlight stays.
    if (i >= 0 && i != m_nFocus) HighlightCell(i);
}

void CStyleWell::OnLButtonUp(int x, int y) {
    // The point decides only whether a message goes out; the index sent is the selection that the
    // last highlight left.
    const bool onCell = CellFromPoint(x, y) >= 0;
    if (m_host) m_host->Release();
    if (onCell && m_host) m_host->Send(WM_ATTR_WELLCHOSEN, m_nCurSel, 0);
}

// True means the key is used up. Arrow keys return false although they move the highlight, so the
// window passes them on.
bool CStyleWell::OnKeyDown(Key key) {
    switch (key) {
    case KeyDown: case KeyUp: case KeyRight: case KeyLeft:
        HighlightCell(KeyTarget(key));
        return false;
    case KeyEnter: case KeySpace:
        if (m_host) {
            m_host->Release();
            m_host->Send(WM_ATTR_WELLCHOSEN, m_nCurSel, 0);
        }
        return true;
    case KeyEscape:
        // The selection returns to the old one before the message; the highlight itself is not
        // moved back.
        m_nCurSel = m_nOldSel;
        if (m_host) {
            m_host->Release();
            m_host->Send(WM_ATTR_WELLCANCEL, m_nOldSel, 0);
        }
        return true;
    default: return false;
    }
}

void CStyleWell::Paint(Graphics& g, const CRect& item) const {
    FillSolid(g, item, Color(255, 0, 0, 0));
    // Filling again one pixel further in leaves a black border. The cells that follow are placed
    // in the well's own coordinates, not relative to the item.
    FillSolid(g, CRect(item.left + 1, item.top + 1, item.right - 1, item.bottom - 1), Color(255, 192, 192, 255));
    for (int i = 0; i < m_nCount; ++i) DrawCell(g, i);
}

void CStyleWell::DrawCell(Graphics& g, int i) const {
    CRect rc;
    if (!GetCellRect(i, rc)) return;
    FillSolid(g, rc, m_btnFace);
    if (i == m_nFocus) {
        if (FillsHighlight()) {
            FillSolid(g, rc, Color(255, 255, 0, 0));
        } else {
            // The outline through the centres of the pixels one inside the cell, in black.
            const Pen pen(Color(255, 0, 0, 0), 1);
            const SmoothingMode old = g.GetSmoothingMode();
            g.SetSmoothingMode(SmoothingModeNone);
            // A one-pixel pen covers one pixel more than the width given: in a cell 20 wide at 0
            // the outline runs from 1 to 18, leaving a pixel free on either side. Smoothing would
            // blur it, so it is off for this call.
            g.DrawRectangle(&pen, float(rc.left + 1), float(rc.top + 1), float(rc.Width() - 3), float(rc.Height() - 3));
            g.SetSmoothingMode(old);
        }
    }
    // The content is inset by the margin, so a filled highlight remains visible as a frame around
    // it.
    const CRect content(rc.left + m_nMargin, rc.top + m_nMargin, rc.right - m_nMargin, rc.bottom - m_nMargin);
    const SmoothingMode old = g.GetSmoothingMode();
    g.SetSmoothingMode(SmoothingModeHighQuality);
    DrawContent(g, i, content);
    g.SetSmoothingMode(old);
}

// ---- the four kinds -----------------------------------------------------------------------------

CSize CHatchWell::FittedSize() const {
    return CSize(m_nColumns * m_nCellWidth + 2 * m_nMargin, m_nRows * m_nCellHeight + 2 * m_nMargin);
}

namespace {

void FillKind(Graphics& g, int kind, const CRect& content, Color fore, Color back) {
    const RectF r = ToRectF(content);
    // The samples use a centre of 50, 50 and an angle of 60 for the kinds that need them.
    std::unique_ptr<Brush> brush(CreateFillBrush(kind, r.X, r.Y, r.Width, r.Height, fore, back, 50, 50, 60));
    if (brush) g.FillRectangle(brush.get(), r);
}

}  // namespace

void CHatchWell::DrawContent(Graphics& g, int i, const CRect& content) const {
    FillKind(g, i, content, m_FillColor, m_PatternColor);
}

void CCustomStyleWell::DrawContent(Graphics& g, int i, const CRect& content) const {
    // Cell 0 stands for no gradient and shows the plain pattern colour; from cell 1 on the kinds
    // start at 54, the same numbering as CustomWellCell.
    if (i == 0)
        FillSolid(g, content, m_PatternColor);
    else
        FillKind(g, i + 53, content, m_FillColor, m_PatternColor);
}

void CShadowStyleWell::DrawContent(Graphics& g, int i, const CRect& content) const {
    const Color a(kShadowColor), b(kFigureColor);
    const int L = content.left, T = content.top, R = content.right, B = content.bottom;
    const int W = R - L, H = B - T;
    auto f = [](int v) { return float(v); };
    auto rect = [&](Color c, int x, int y, int w, int h) {
        GraphicsPath path;
        path.AddRectangle(RectF(f(x), f(y), f(w), f(h)));
        const SolidBrush brush(c);
        g.FillPath(&brush, &path);
    };
    switch (i) {
    case 0: rect(a, L, T, W, H); break;
    case 1:
        // Both rectangles are 10 smaller than the content, so the shifted shadow still ends at its
        // edge. The second translation undoes the first, since the Graphics is shared with the
        // other cells.
        g.TranslateTransform(10, 10);
        rect(a, L, T, W - 10, H - 10);
        g.TranslateTransform(-10, -10);
        rect(b, L, T, W - 10, H - 10);
        break;
    case 2: case 4: {
        const int l = L + 5, t = T + 5, r = R - 5, bt = B - 5;
        const int mx = l + (r - l) / 2, my = t + (bt - t) / 2;
        // The shadow comes first and the figure hides its lower half. For a content of 40 by 40 at
        // the origin, shadow 2 has the corners (5, 20), (20, 5), (20, 20), (5, 35), and the figure
        // covers y from 20 to 35.
        if (i == 2)
            FillPolygon(g, a, {{f(l), f(my)}, {f(mx), f(t)}, {f(mx), f(my)}, {f(l), f(bt)}});
        else
            FillPolygon(g, a, {{f(mx), f(t)}, {f(r), f(my)}, {f(r), f(bt)}, {f(mx), f(my)}});
        rect(b, l, my, r - l, (bt - t) / 2);
        break;
    }
    case 3: {
        const int l = L + 5, t = T + 5, bt = B + 5, v = R - l, my = t + (bt - t) / 2;
        FillPolygon(g, a, {{f(l + 2 * v / 3), f(t)}, {f(R), f(my)}, {f(l + v / 3), f(my)}, {f(l), f(t)}});
        rect(b, l, t, 2 * v / 3, 2 * (bt - t) / 3);
        break;
    }
    case 5: {
        const int l = L + 5, t = T + 5, bt = B - 5, v = R - l, my = t + (bt - t) / 2;
        // With 40 by 40 at the origin, v is 35 and the shadow runs from y = 20 to 35; the figure
        // starts at 5 + 6 = 11 and is 24 high, so both end at 35.
        FillPolygon(g, a, {{f(R), f(my)}, {f(l + 2 * v / 3), f(bt)}, {f(l), f(bt)}, {f(l + v / 3), f(my)}});
        rect(b, l, t + (bt - t) / 5, 2 * v / 3, 4 * (bt - t) / 5);
        break;
    }
    default: break;
    }
}

std::vector<std::string> ScanTextureFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the scan
    // with the paths found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        const std::string name = it->path().filename().string();
        const size_t dot = name.rfind('.');
        // The comparison is exact, so "a.JPG" or "a.jpeg" is left out.
        if (dot == std::string::npos || name.compare(dot, std::string::npos, ".jpg") != 0) continue;
        paths.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting keeps the same picture in the same cell from run to
    // run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

CTextTureStyleWell::~CTextTureStyleWell() = default;

void CTextTureStyleWell::InitCells() {
    m_Bitmaps.clear();
    for (const std::string& path : ScanTextureFolder(m_folder.empty() ? DataPaths::TextureDir() : m_folder)) {
        auto picture = std::make_unique<Bitmap>(path.c_str());
        // Pictures that fail to load get no cell, so cell numbers follow m_Bitmaps and not the
        // list of files.
        if (picture->GetLastStatus() == Ok && picture->GetWidth() > 0) m_Bitmaps.push_back(std::move(picture));
    }
    // The count has to be set before SetColumns, which works out the rows from it.
    m_nCount = int(m_Bitmaps.size());
    SetColumns(8);
}

// The well keeps ownership; the pointer is good until InitCells runs again or the well is
// destroyed.
Bitmap* CTextTureStyleWell::GetBitmap(int i) const {
    return i >= 0 && i < int(m_Bitmaps.size()) ? m_Bitmaps[size_t(i)].get() : nullptr;
}

void CTextTureStyleWell::DrawContent(Graphics& g, int i, const CRect& content) const {
    Bitmap* picture = GetBitmap(i);
    if (!picture) return;
    TextureBrush brush(picture, WrapModeTile);  // anchored at the well's client origin
    g.FillRectangle(&brush, ToRectF(content));
}

// ---- window --------------------------------------------------------------------------------------

template <class Well>
CStyleWellWindow<Well>::CStyleWellWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : COwnerDrawnWnd(parent, id, pos, size) {
    Well::m_host = this;
    const int edge = wxSystemSettings::GetMetric(wxSYS_EDGE_X, this);
    // wxWidgets returns -1 for a metric the platform lacks; the well then keeps its default
    // margin.
    if (edge > 0) Well::m_nMargin = edge;
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    Well::m_btnFace = Color(255, face.Red(), face.Green(), face.Blue());
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { Well::OnLButtonDown(); e.Skip(); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { Well::OnMouseMove(e.GetX(), e.GetY()); e.Skip(); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { e.Skip(); Well::OnLButtonUp(e.GetX(), e.GetY()); });
    Bind(wxEVT_KEY_DOWN, &CStyleWellWindow::OnKey, this);
}

template <class Well>
void CStyleWellWindow<Well>::InitCells() {
    Well::InitCells();
    if constexpr (std::is_same_v<Well, CHatchWell>) {
        // Also the size the page's layout gives it: all 65 cells in reach.
        const CSize s = Well::FittedSize();
        SetMinSize(wxSize(s.cx, s.cy));
        SetSize(wxSize(s.cx, s.cy));
    }
    Refresh(false);
}

template <class Well>
void CStyleWellWindow<Well>::OnKey(wxKeyEvent& event) {
    CStyleWell::Key key = CStyleWell::KeyOther;
    switch (event.GetKeyCode()) {
    case WXK_DOWN: key = CStyleWell::KeyDown; break;
    case WXK_UP: key = CStyleWell::KeyUp; break;
    case WXK_RIGHT: key = CStyleWell::KeyRight; break;
    case WXK_LEFT: key = CStyleWell::KeyLeft; break;
    case WXK_RETURN: case WXK_NUMPAD_ENTER: key = CStyleWell::KeyEnter; break;
    case WXK_SPACE: key = CStyleWell::KeySpace; break;
    case WXK_ESCAPE: key = CStyleWell::KeyEscape; break;
    default: break;
    }
    if (!Well::OnKeyDown(key)) event.Skip();
}

// The template's members are defined in this source file, so a well kind needs a line here before
// other files can link to its window.
template class CStyleWellWindow<CHatchWell>;
template class CStyleWellWindow<CCustomStyleWell>;
template class CStyleWellWindow<CShadowStyleWell>;
template class CStyleWellWindow<CTextTureStyleWell>;
