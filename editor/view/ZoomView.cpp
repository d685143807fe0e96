/*
 * Maps between logical and device units for a scrolled, zoomable area and keeps the scroll
 * position within range. Changes of size or zoom recompute the device total first, then pass
 * through UpdateScrollSizes, which derives the steps, clamps the position and refreshes the bars.
 * The conversions and GetMapping share ViewportOrigin, so both follow the same scrolling and
 * centring.
 */
#include "editor/view/ZoomView.h"

#include <algorithm>
#include <cmath>

#include <wx/window.h>

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(long long a, long long b, long long c) {
    // A zero total would otherwise give an infinite or undefined quotient, which must not be cast
    // to int.
    if (c == 0) return 0;
    const double v = double(a) * double(b) / double(c);
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

}  // namespace

CZoomView::CZoomView() = default;

void CZoomView::SetZoomScale(const wxSize& logical, const wxSize& page, const wxSize& line) {
    m_sizeTotalLog = logical;
    m_sizeTotalDev = logical;  // the mapping at this point is the identity
    m_sizeBaseDev = m_sizeTotalDev;
    m_sizePageLog = page;
    m_sizeLineLog = line;
    UpdateScrollSizes();
    OnZoomChanged();
}

void CZoomView::SetLogicalSize(const wxSize& logical) {
    if (logical == m_sizeTotalLog || logical.x <= 0 || logical.y <= 0) return;
    // Read before the sizes change, because DPtoLP uses the old ones.
    CPoint corner(0, 0);  // the logical point at the window's top-left corner
    DPtoLP(corner);
    m_sizeTotalLog = logical;
    m_sizeBaseDev = logical;
    m_sizeTotalDev = wxSize(int(logical.x * double(m_fZoom)), int(logical.y * double(m_fZoom)));
    // Adding half the new size turns the corner into an offset from the area's left edge. At zoom
    // 1, growing from 100 to 200 with scroll 25 gives corner -25 and scroll -25 + 100 = 75, so the
    // same point stays at the window's edge. UpdateScrollSizes clamps the result.
    m_ptScroll = CPoint(MulDiv(corner.x + logical.x / 2, m_sizeTotalDev.x, logical.x),
                        MulDiv(corner.y + logical.y / 2, m_sizeTotalDev.y, logical.y));
    UpdateScrollSizes();
}

void CZoomView::UpdateScrollSizes() {
    const auto toDev = [this](int v, int logTotal, int devTotal) { return logTotal ? MulDiv(v, devTotal, logTotal) : 0; };
    m_sizePageDev = wxSize(std::abs(toDev(m_sizePageLog.x, m_sizeTotalLog.x, m_sizeTotalDev.x)),
                           std::abs(toDev(m_sizePageLog.y, m_sizeTotalLog.y, m_sizeTotalDev.y)));
    m_sizeLineDev = wxSize(std::abs(toDev(m_sizeLineLog.x, m_sizeTotalLog.x, m_sizeTotalDev.x)),
                           std::abs(toDev(m_sizeLineLog.y, m_sizeTotalLog.y, m_sizeTotalDev.y)));
    if (m_sizePageDev.x == 0) m_sizePageDev.x = m_sizeTotalDev.x / 10;
    if (m_sizePageDev.y == 0) m_sizePageDev.y = m_sizeTotalDev.y / 10;
    if (m_sizeLineDev.x == 0) m_sizeLineDev.x = m_sizePageDev.x / 10;
    if (m_sizeLineDev.y == 0) m_sizeLineDev.y = m_sizePageDev.y / 10;
    ScrollToPosition(m_ptScroll);
    // Needed even after ScrollToPosition, which leaves the bars alone when the position is
    // unchanged, though the total may have changed.
    UpdateScrollBars();
    if (wxWindow* w = GetScrollWindow()) w->Refresh(true);
}

void CZoomView::ZoomToPoint(CPoint logical, float zoom) {
    m_fZoom = zoom;
    // Scaled from the zoom 1 size, not the current total, so truncation does not build up over
    // repeated zooms.
    m_sizeTotalDev = wxSize(int(m_sizeBaseDev.x * double(zoom)), int(m_sizeBaseDev.y * double(zoom)));
    UpdateScrollSizes();
    LPtoDP(logical);
    // LPtoDP gives a client point; adding the scroll position makes it a point of the area. With
    // 1000 units at zoom 2, logical 100 lies at (100 + 500) * 2 = 1200, and a 400 pixel window
    // scrolls to 1000.
    CenterOnPoint(CPoint(logical.x + m_ptScroll.x, logical.y + m_ptScroll.y));
    OnZoomChanged();
}

CPoint CZoomView::ViewportOrigin() const {
    CPoint o(-m_ptScroll.x, -m_ptScroll.y);
    // A 300 pixel area in a 500 pixel window starts at 100, whatever the scroll position.
    if (m_sizeTotalDev.x < m_sizeClient.x) o.x = (m_sizeClient.x - m_sizeTotalDev.x) / 2;
    if (m_sizeTotalDev.y < m_sizeClient.y) o.y = (m_sizeClient.y - m_sizeTotalDev.y) / 2;
    return o;
}

// device = (logical - windowOrigin) * viewportExtent / windowExtent + viewportOrigin, with the window
// origin at minus half the logical size.
void CZoomView::LPtoDP(CPoint& pt) const {
    const CPoint vo = ViewportOrigin();
    pt.x = MulDiv(pt.x + m_sizeTotalLog.x / 2, m_sizeTotalDev.x, m_sizeTotalLog.x) + vo.x;
    pt.y = MulDiv(pt.y + m_sizeTotalLog.y / 2, m_sizeTotalDev.y, m_sizeTotalLog.y) + vo.y;
}

void CZoomView::DPtoLP(CPoint& pt) const {
    const CPoint vo = ViewportOrigin();
    pt.x = MulDiv(pt.x - vo.x, m_sizeTotalLog.x, m_sizeTotalDev.x) - m_sizeTotalLog.x / 2;
    pt.y = MulDiv(pt.y - vo.y, m_sizeTotalLog.y, m_sizeTotalDev.y) - m_sizeTotalLog.y / 2;
}

CZoomView::Mapping CZoomView::GetMapping() const {
    Mapping m;
    const CPoint vo = ViewportOrigin();
    m.scaleX = m_sizeTotalLog.x ? double(m_sizeTotalDev.x) / m_sizeTotalLog.x : 1.0;
    m.scaleY = m_sizeTotalLog.y ? double(m_sizeTotalDev.y) / m_sizeTotalLog.y : 1.0;
    // Uses the same integer half as LPtoDP, so drawing agrees with it up to rounding.
    m.offsetX = (m_sizeTotalLog.x / 2) * m.scaleX + vo.x;
    m.offsetY = (m_sizeTotalLog.y / 2) * m.scaleY + vo.y;
    return m;
}

bool CZoomView::ScrollToPosition(CPoint pos) {
    // The floor of 0 keeps the clamp range valid when the area is smaller than the window.
    const int maxX = std::max(0, m_sizeTotalDev.x - m_sizeClient.x);
    const int maxY = std::max(0, m_sizeTotalDev.y - m_sizeClient.y);
    pos.x = std::clamp(pos.x, 0, maxX);
    pos.y = std::clamp(pos.y, 0, maxY);
    // The result lets the caller decide on repainting, since only the bars are updated here.
    if (pos == m_ptScroll) return false;
    m_ptScroll = pos;
    UpdateScrollBars();
    return true;
}

void CZoomView::CenterOnPoint(CPoint device) {
    ScrollToPosition(CPoint(device.x - m_sizeClient.x / 2, device.y - m_sizeClient.y / 2));
}

void CZoomView::SetClientSize(const wxSize& size) {
    m_sizeClient = size;
    ScrollToPosition(m_ptScroll);
    UpdateScrollBars();
}

void CZoomView::UpdateScrollBars() {
    wxWindow* w = GetScrollWindow();
    if (!w) return;
    // A window too small to hold the bars themselves (while the frame is being laid out) shows none.
    const bool room = m_sizeClient.x >= kMinClientForBars && m_sizeClient.y >= kMinClientForBars;
    // A hidden bar gets position and range 0, while m_ptScroll itself is kept.
    const bool h = room && m_sizeTotalDev.x > m_sizeClient.x, v = room && m_sizeTotalDev.y > m_sizeClient.y;
    w->SetScrollbar(wxHORIZONTAL, h ? m_ptScroll.x : 0, m_sizeClient.x, h ? m_sizeTotalDev.x : 0);
    w->SetScrollbar(wxVERTICAL, v ? m_ptScroll.y : 0, m_sizeClient.y, v ? m_sizeTotalDev.y : 0);
}
