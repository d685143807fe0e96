/*
 * Lays out, paints and operates the colour bar. The model derives its geometry from the margins
 * and cell constants, and painting, hit testing and the best size share those rectangles, so they
 * stay in step. The window turns a mouse press into Choose, and when that accepts a colour it
 * repaints and sends a button command. The colour is stored before the command goes out, so a
 * handler can read it at once.
 */
#include "attributes/dialogs/ColorBar.h"

#include <wx/colordlg.h>

#include "attributes/dialogs/ColorRules.h"

using namespace Gdiplus;

// Entries run row by row. With margins of 2, entry 10 is in column 2 of row 1 and starts at (38,
// 20). An index outside the palette gives an empty rectangle.
CRect CColorBarModel::CellRect(int i) const {
    if (i < 0 || i >= kPaletteSize) return CRect();
    const int x = m_margin.cx + (i % kColumns) * kCell, y = m_margin.cy + (i / kColumns) * kCell;
    return CRect(x, y, x + kCell, y + kCell);
}

CRect CColorBarModel::ButtonRect() const {
    // Rounds up so that a partly filled last row counts: (40 + 7) / 8 = 5 rows, which puts the
    // button's top at 2 + 90 + 2 = 94.
    const int rows = (kPaletteSize + kColumns - 1) / kColumns;
    const int top = m_margin.cy + rows * kCell + 2;
    return CRect(m_margin.cx, top, m_margin.cx + kColumns * kCell, top + kButtonHeight);
}

CSize CColorBarModel::BestSize() const {
    const CRect b = ButtonRect();
    return CSize(b.right + m_margin.cx, b.bottom + m_margin.cy);
}

int CColorBarModel::HitTest(CPoint p) const {
    for (int i = 0; i < kPaletteSize; ++i)
        if (CellRect(i).PtInRect(p)) return i;
    return ButtonRect().PtInRect(p) ? kOther : -1;
}

bool CColorBarModel::Choose(CPoint p, const std::function<bool(COLORREF&)>& askOther) {
    const int hit = HitTest(p);
    if (hit >= 0 && hit < kPaletteSize) {
        m_color = kColorBarPalette[hit];
        return true;
    }
    // With an empty button text the button is neither painted nor active, though HitTest still
    // reports it.
    if (hit == kOther && !m_otherText.empty() && askOther) {
        // The dialog works on a copy, so cancelling leaves the current colour as it was.
        COLORREF c = m_color;
        if (!askOther(c)) return false;
        m_color = c;
        return true;
    }
    return false;
}

void CColorBarModel::Paint(Graphics& g, const CRect& client) const {
    const Pen frame(Color(0xFF808080), 1);
    const Pen chosen(Color(0xFF000000), 2);
    for (int i = 0; i < kPaletteSize; ++i) {
        const CRect c = CellRect(i);
        const SolidBrush brush(ColorFromRef(kColorBarPalette[i], 255));
        g.FillRectangle(&brush, float(c.left + 2), float(c.top + 2), float(c.Width() - 4), float(c.Height() - 4));
        // An outline also covers the pixel at left + width, hence 13 here against 14 for the fill.
        g.DrawRectangle(&frame, float(c.left + 2), float(c.top + 2), float(c.Width() - 5), float(c.Height() - 5));
        // A colour from the dialog that is not in the palette leaves every cell unmarked.
        if (kColorBarPalette[i] == m_color)
            g.DrawRectangle(&chosen, float(c.left + 1), float(c.top + 1), float(c.Width() - 3), float(c.Height() - 3));
    }
    if (m_otherText.empty()) return;
    const CRect b = ButtonRect();
    const SolidBrush face(Color(0xFFEFEFEF));
    g.FillRectangle(&face, float(b.left), float(b.top), float(b.Width()), float(b.Height()));
    g.DrawRectangle(&frame, float(b.left), float(b.top), float(b.Width() - 1), float(b.Height() - 1));
    const int h = DialogPaint::TextHeight(m_otherText);
    DialogPaint::WriteText(g, b.left + 6, b.top + (b.Height() - h) / 2, m_otherText);
}

CColorBar::CColorBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : COwnerDrawnWnd(parent, id, pos, size) {
    m_askOther = [this](COLORREF& c) {
        wxColourData data;
        // Red is in the low byte of a colour reference, so the bytes are taken from the bottom up.
        data.SetColour(wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        data.SetChooseFull(true);
        wxColourDialog dialog(this, &data);
        if (dialog.ShowModal() != wxID_OK) return false;
        const wxColour chosen = dialog.GetColourData().GetColour();
        c = MakeColorRef(chosen.Red(), chosen.Green(), chosen.Blue());
        return true;
    };
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        SetFocus();
        // A press that chose nothing, or a cancelled dialog, sends no command.
        if (!Choose(CPoint(e.GetX(), e.GetY()), m_askOther)) return;
        Refresh(false);
        wxCommandEvent command(wxEVT_BUTTON, GetId());
        command.SetEventObject(this);
        ProcessWindowEvent(command);
    });
}
