/*
 * Lets the user drag and delete the stops of a gradient shown as a band with markers beneath it.
 * m_Style selects the data: style 0 works on m_RealArray with a parallel m_ColorArray, the others
 * on m_DcRealArray. A press stores the marker hit in m_nDragStop, moves under mouse capture go to
 * Drag, and the release clears it. Changes are made in the arrays first and then reported through
 * m_host, which may be null.
 */
#include "attributes/dialogs/ColorStopBar.h"

#include "attributes/dialogs/Pickers.h"

using namespace Gdiplus;

// The band takes the upper two thirds and the markers the lower third. In a 200 x 30 client at the
// origin, position 0.5 gives a marker 3 wide at x = 99, from y = 20 and 10 high, centred on pixel
// 100.
RectF CCustomAdjustModel::MarkerRect(float position, const CRect& client) const {
    const int W = client.Width(), H = client.Height();
    const int y0 = client.top + (2 * H) / 3;
    return RectF(position * float(W) + float(client.left) - 1, float(y0), 3, float(H / 3));
}

int CCustomAdjustModel::HitTest(float x, float y, const CRect& client) const {
    auto on = [&](float position) { return MarkerRect(position, client).Contains(x, y); };
    if (m_Style == 0) {
        const int count = int(m_RealArray.size());
        if (count < 3) return -1;
        // The first and last stops are left out because they hold the ends of the gradient; with
        // fewer than three stops there is nothing to grab.
        for (int i = 1; i <= count - 2; ++i)
            if (on(m_RealArray[size_t(i)])) return i;
        return -1;
    }
    for (size_t i = 0; i < m_DcRealArray.size(); ++i)
        if (on(m_DcRealArray[i])) return int(i);
    return -1;
}

void CCustomAdjustModel::OnLButtonDown(CPoint p, const CRect& client) {
    if (m_host) {
        // Capture keeps the moves coming when the pointer leaves the window during a drag.
        m_host->Capture();
        m_host->TakeFocus();
    }
    m_nDragStop = HitTest(float(p.x), float(p.y), client);
    if (m_host && m_nDragStop >= 0) m_host->SetSizeCursor(true);
}

void CCustomAdjustModel::OnMouseMove(CPoint p, const CRect& client) {
    // Capture is what tells a drag from hovering. Without it only the cursor changes, to show
    // whether a marker is under the pointer.
    if (m_host && m_host->HasCapture()) {
        Drag(p, client);
        return;
    }
    if (m_host) m_host->SetSizeCursor(HitTest(float(p.x), float(p.y), client) >= 0);
}

void CCustomAdjustModel::OnLButtonUp() {
    if (m_host) m_host->Release();
    m_nDragStop = -1;
}

bool CCustomAdjustModel::Drag(CPoint p, const CRect& client) {
    const int i = m_nDragStop;
    std::vector<float>& list = m_Style == 0 ? m_RealArray : m_DcRealArray;
    const int count = int(list.size());
    // This also refuses -1, the value when no marker was hit, and lists too short to have a
    // movable stop. The last position stays fixed in every style.
    const bool movable = m_Style == 0 ? (i >= 1 && i <= count - 2) : (i >= 0 && i <= count - 2);
    if (!movable || client.Width() <= 0) return false;
    const float pos = float(ClampToClient(p, client).x) / float(client.Width());
    // In style 0 a stop must stay strictly between its neighbours: between 0.2 and 0.6 a move to
    // 0.6 is refused and the old position remains.
    const bool accepted = m_Style == 0 ? (list[size_t(i) - 1] < pos && pos < list[size_t(i) + 1]) : pos < list[size_t(i) + 1];
    if (!accepted) return false;
    list[size_t(i)] = pos;
    if (m_host) {
        m_host->Invalidate();
        // The position travels in thousandths, truncated, together with the stop's index: 0.25 is
        // sent as 250.
        m_host->Send(WM_ATTR_CHANGESTOP, intptr_t(pos * 1000), i);
    }
    return true;
}

void CCustomAdjustModel::OnLButtonDblClk(CPoint p, const CRect& client) {
    // Both arrays must have the same length, since a stop and its colour are erased by the same
    // index.
    if (m_Style == 0 && m_RealArray.size() >= 3 && m_ColorArray.size() == m_RealArray.size()) {
        const float W = float(client.Width());
        const float bandHeight = float((2 * client.Height()) / 3);
        // A click in a segment removes the stop at its left end, so the last stop is never erased.
        // The size test keeps at least two stops.
        for (size_t s = 0; s + 1 < m_RealArray.size() && m_RealArray.size() >= 3; ++s) {
            const RectF segment(m_RealArray[s] * W, float(client.top), (m_RealArray[s + 1] - m_RealArray[s]) * W,
                                bandHeight);
            if (!segment.Contains(float(p.x), float(p.y))) continue;
            m_RealArray.erase(m_RealArray.begin() + ptrdiff_t(s));
            m_ColorArray.erase(m_ColorArray.begin() + ptrdiff_t(s));
            // The gradient has to begin at 0, so the next stop moves there: 0, 0.4, 1 becomes 0,
            // 1.
            if (s == 0) m_RealArray[0] = 0.0f;
            if (m_host) {
                m_host->Invalidate();
                m_host->Post(WM_ATTR_DELETESTOP, intptr_t(s), 0);
            }
        }
    }
    m_nDragStop = -1;
}

void CCustomAdjustModel::Paint(Graphics& g, const CRect& item) const {
    const RectF band(float(item.left), float(item.top), float(item.Width()), float(item.Height()) * 2 / 3);
    // GDI+ cannot make a gradient brush over an empty rectangle.
    if (band.Width <= 0 || band.Height <= 0) return;
    g.SetSmoothingMode(SmoothingModeHighQuality);
    auto fillMarkers = [&](const Brush& brush, const std::vector<float>& positions) {
        if (positions.size() < 2) return;
        // Markers are filled with the band's own brush, so each one shows the gradient's colour at
        // its position.
        for (float p : positions) g.FillRectangle(&brush, MarkerRect(p, item));
    };
    if (m_Style == 0) {
        auto brush = DialogPaint::HorizontalGradient(band, Color(0xFF000000), Color(0xFF0000FF));
        // The stops from the arrays take the place of the two colours the brush was created with.
        DialogPaint::SetPresetStops(brush.get(), m_ColorArray, m_RealArray);
        g.FillRectangle(brush.get(), band);
        fillMarkers(*brush, m_RealArray);
    } else if (m_Style == 1 || m_Style == 2) {
        // Styles 1 and 2 need at least three positions; with fewer, neither band nor markers are
        // drawn.
        if (m_DcRealArray.size() < 3) return;
        auto brush = DialogPaint::HorizontalGradient(band, m_FillColor, m_PatternColor);
        DialogPaint::SetTwoColourBlend(brush.get(), m_DcRealArray, m_Style == 2);
        g.FillRectangle(brush.get(), band);
        fillMarkers(*brush, m_DcRealArray);
    }
}
