/*
 * Holds the mouse logic and painting of the gradient centre picker and the rotation dial. In both,
 * a press captures the mouse through m_host, moves count while the capture lasts, and the release
 * sends a final value before giving the capture up. The picker follows the mouse from the press
 * on, whereas the dial turns only if the press hit its needle. Without a host, neither reports
 * anything.
 */
#include "attributes/dialogs/Pickers.h"

#include <cmath>

using namespace Gdiplus;

namespace {
constexpr double kPi = 3.141592653589793;
}

CPoint ClampToClient(CPoint p, const CRect& c) {
    // The upper bound is tested first, so it wins when the rectangle is empty or inverted. For a
    // range of 0 to 200, -5 gives 0 and 250 gives 200.
    auto clamp = [](int v, int lo, int hi) { return std::max(v, lo) >= hi ? hi : (v < lo ? lo : v); };
    return CPoint(clamp(p.x, c.left, c.right), clamp(p.y, c.top, c.bottom));
}

// ---- centre picker ----------------------------------------------------------------------------------

void CCenterPointModel::OnLButtonDown(CPoint p, const CRect& client) {
    // The capture must come before the call to OnMouseMove, which ignores moves without it; this
    // way a plain click already moves the centre.
    if (m_host) {
        m_host->Capture();
        m_host->TakeFocus();
    }
    OnMouseMove(p, client);
}

void CCenterPointModel::OnMouseMove(CPoint p, const CRect& client) {
    if (!m_host || !m_host->HasCapture()) return;
    MoveCentre(p, client);
    m_host->Post(WM_ATTR_CENTERCHOSEN, intptr_t(m_FillXCenter), intptr_t(m_FillYCenter));
    m_host->Invalidate();
}

void CCenterPointModel::OnLButtonUp() {
    if (!m_host || !m_host->HasCapture()) return;
    m_host->Send(WM_ATTR_CENTERCHOSEN, intptr_t(m_FillXCenter), intptr_t(m_FillYCenter));
    m_host->Release();
}

void CCenterPointModel::MoveCentre(CPoint p, const CRect& client) {
    p = ClampToClient(p, client);
    // Integer division drops the fraction: x = 100 in a width of 150 gives 66 percent. The width
    // test also guards against dividing by zero.
    if (client.Width() > 0) m_FillXCenter = float(p.x * 100 / client.Width());
    if (client.Height() > 0) m_FillYCenter = float(p.y * 100 / client.Height());
}

void CCenterPointModel::Paint(Graphics& g, const CRect& item) const {
    const float l = float(item.left), t = float(item.top), w = float(item.Width()), h = float(item.Height());
    const RectF r(l, t, w, h);
    if (m_FillType < 62) {
        const SolidBrush black(Color(255, 0, 0, 0));
        g.FillRectangle(&black, r);
        return;
    }
    g.SetSmoothingMode(SmoothingModeHighQuality);
    std::unique_ptr<Brush> brush;
    if (m_FillType == 62 || m_FillType == 63) {
        GraphicsPath path;
        PointF centre;
        if (m_FillType == 62) {
            path.AddRectangle(r);
            centre = PointF(l + w * m_FillXCenter / 100, t + h * m_FillYCenter / 100);
        } else {
            // A circle whose radius is half the diagonal passes through the corners, so the
            // gradient covers the whole rectangle: 60 by 80 gives a radius of 50.
            const float s = std::sqrt(w * w + h * h) * 0.5f, cx = l + w / 2, cy = t + h / 2;
            path.AddEllipse(cx - s, cy - s, 2 * s, 2 * s);
            // The percentages here run across the circle's bounding square, not across the item,
            // so 0 lies outside a non-empty item.
            centre = PointF(cx - s + 2 * s * m_FillXCenter / 100, cy - s + 2 * s * m_FillYCenter / 100);
        }
        auto gradient = std::make_unique<PathGradientBrush>(&path);
        gradient->SetCenterPoint(centre);
        gradient->SetCenterColor(m_PatternColor);
        // A count of one gives the whole boundary the same colour; the call takes a pointer
        // because it also writes the count back.
        INT one = 1;
        gradient->SetSurroundColors(&m_FillColor, &one);
        brush = std::move(gradient);
    } else {
        brush = std::make_unique<LinearGradientBrush>(r, m_PatternColor, m_FillColor, m_RotAngle, false);
    }
    g.FillRectangle(brush.get(), r);
}

// ---- rotation dial ----------------------------------------------------------------------------------

float CRotAngleModel::AngleOf(CPoint p, const CRect& client) {
    p = ClampToClient(p, client);
    const int cx = client.left + (client.right - client.left) / 2, cy = client.top + (client.bottom - client.top) / 2;
    const float dx = float(p.x - cx), dy = float(p.y - cy);
    float theta;
    if (dx > -1e-10f && dx < 1e-10f) {
        // The vertical case is split off to avoid dividing by zero. The exact middle counts as
        // below, which gives 180 degrees.
        theta = dy >= 0 ? float(kPi / 2) : float(-kPi / 2);
    } else {
        theta = std::atan(dy / dx);
        if (dx < 0) theta += float(kPi);
        else if (dy < 0) theta += float(2 * kPi);
    }
    // With y growing downwards, theta runs clockwise from 3 o'clock, and the added quarter turn
    // moves zero to 12 o'clock. In a 100 by 100 client, (100, 50) has theta 0 and gives 90; (100,
    // 0) has theta 315 and gives 405, wrapped to 45.
    float angle = float((theta + kPi / 2) * 360 / (2 * kPi));
    if (angle >= 360) angle -= 360;
    return angle;
}

bool CRotAngleModel::OnNeedle(CPoint p, const CRect& client) const {
    const float x = float(client.left), y = float(client.top);
    const float cx = x + float(client.Width()) * 0.5f, cy = y + float(client.Height()) * 0.5f;
    // The grip is a triangle from the top edge to a base 10 wide at the middle, turned by the
    // current angle, so the needle's short tail is not part of it.
    const PointF grip[] = {{cx, y}, {cx - 5, cy}, {cx + 5, cy}};
    GraphicsPath path;
    path.AddPolygon(grip, 3);
    Matrix turn;
    turn.RotateAt(m_RotAngle, PointF(cx, cy));
    path.Transform(&turn);
    return path.IsVisible(float(p.x), float(p.y));
}

void CRotAngleModel::OnLButtonDown(CPoint p, const CRect& client) {
    if (m_host) {
        m_host->Capture();
        m_host->TakeFocus();
    }
    // A press beside the needle still takes the capture but leaves the flag clear, so moves do
    // nothing; the release then reports the unchanged angle.
    if (OnNeedle(p, client)) m_bDragging = 1;
}

void CRotAngleModel::OnMouseMove(CPoint p, const CRect& client) {
    if (!m_host || !m_host->HasCapture() || !m_bDragging) return;
    m_RotAngle = AngleOf(p, client);
    // The message carries the angle cut to whole degrees, 359.9 as 359, while m_RotAngle keeps the
    // fraction.
    m_host->Send(WM_ATTR_ROTANGLE, intptr_t(m_RotAngle), 0);
    m_host->Invalidate();
}

void CRotAngleModel::OnLButtonUp() {
    if (m_host && m_host->HasCapture()) {
        m_host->Send(WM_ATTR_ROTANGLE, intptr_t(m_RotAngle), 0);
        m_host->Release();
    }
    // Cleared even when the capture is already gone, so a drag cannot carry over into the next
    // press.
    m_bDragging = 0;
}

void CRotAngleModel::Paint(Graphics& g, const CRect& item) const {
    const float x = float(item.left), y = float(item.top), w = float(item.Width()), h = float(item.Height());
    g.SetSmoothingMode(SmoothingModeHighQuality);
    const Pen black(Color(0xFF000000), 1);
    const RectF circle(x + 10, y + 10, w - 20, h - 20);
    g.DrawEllipse(&black, circle);
    g.DrawLine(&black, x + w / 2, y, x + w / 2, y + h);
    g.DrawLine(&black, x, y + h / 2, x + w, y + h / 2);

    const float cx = circle.X + circle.Width / 2, cy = circle.Y + circle.Height / 2;
    // Drawn pointing to 12 o'clock, with the tip on the circle and a tail 10 below the middle,
    // then turned clockwise about the middle.
    const PointF needle[] = {{cx, circle.Y}, {cx - 5, cy}, {cx, cy + 10}, {cx + 5, cy}};
    GraphicsPath path;
    path.AddPolygon(needle, 4);
    Matrix turn;
    turn.RotateAt(m_RotAngle, PointF(cx, cy));
    path.Transform(&turn);
    GraphicsPath rim;
    rim.AddRectangle(circle);
    PathGradientBrush brush(&rim);
    brush.SetCenterColor(Color(0xFF640A0A));
    const Color surround(0xFFFF0000);
    INT one = 1;
    brush.SetSurroundColors(&surround, &one);
    g.FillPath(&brush, &path);
    const Pen white(Color(0xFFFFFFFF), 1);
    g.DrawEllipse(&white, cx - 1, cy - 1, 2, 2);
}
