#include "editor/model/DeviceContext.h"

#include <cmath>

#include "platform/Gdiplus.h"
#include "platform/PlainText.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The colour of a colour reference (0x00BBGGRR), opaque.
Gdiplus::Color ColorOf(COLORREF ref) {
    return Gdiplus::Color(255, ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// The Gdiplus pen of a device context's pen; width 0 is one pixel wide.
Gdiplus::Pen PenOf(const CPen& pen) {
    Gdiplus::Pen p(ColorOf(pen.color), pen.width > 0 ? float(pen.width) : 1.0f);
    switch (pen.style) {
    case CPen::dash: p.SetDashStyle(Gdiplus::DashStyleDash); break;
    case CPen::dot: p.SetDashStyle(Gdiplus::DashStyleDot); break;
    default: break;
    }
    return p;
}

// The line from pixel 'from' towards pixel 'to', each end moved back half a pixel along it: the
// first pixel is drawn and the last one is not, so lines that follow each other meet without overlap.
// The Graphics puts pixel centres on whole coordinates.
void DrawPixelLine(Gdiplus::Graphics& g, const Gdiplus::Pen& pen, CPoint from, CPoint to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return;
    const float bx = float(0.5 * dx / len), by = float(0.5 * dy / len);
    g.DrawLine(&pen, PointF(float(from.x) - bx, float(from.y) - by), PointF(float(to.x) - bx, float(to.y) - by));
}

// The box through the centres of the outermost pixels of the integer box (left, top)-(right, bottom),
// whose right and bottom edges lie outside it; the two corners may come in either order.
RectF PixelBox(int left, int top, int right, int bottom) {
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    return RectF(float(r.left), float(r.top), float(r.Width() - 1), float(r.Height() - 1));
}

// Graphics without smoothing on the context for one call; nothing when there is no context.
template <class Fn> void WithGraphics(cairo_t* cr, Fn fn) {
    if (!cr)
        return;
    Gdiplus::Graphics g(cr);
    g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    fn(g);
}

}  // namespace

CPen CDC::SelectPen(const CPen& pen) {
    const CPen old = m_pen;
    m_pen = pen;
    return old;
}

void CDC::MoveTo(int x, int y) { m_ptCurrent = CPoint(x, y); }

void CDC::LineTo(int x, int y) {
    const CPoint from = m_ptCurrent;
    m_ptCurrent = CPoint(x, y);
    WithGraphics(m_cr, [&](Gdiplus::Graphics& g) {
        const Gdiplus::Pen pen = PenOf(m_pen);
        DrawPixelLine(g, pen, from, CPoint(x, y));
    });
}

void CDC::Rectangle(int left, int top, int right, int bottom) {
    const RectF box = PixelBox(left, top, right, bottom);
    if (box.Width < 0 || box.Height < 0)
        return;  // an empty box
    WithGraphics(m_cr, [&](Gdiplus::Graphics& g) {
        const Gdiplus::Pen pen = PenOf(m_pen);
        g.DrawRectangle(&pen, box);
    });
}

void CDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    const RectF box = PixelBox(left, top, right, bottom);
    if (box.Width <= 0 || box.Height <= 0)
        return;
    // Angles of the two rays from the centre, clockwise on screen as the Graphics measures them; the
    // arc runs counter-clockwise on screen from the first to the second, all the way round when the
    // rays are the same.
    const double cx = box.X + box.Width * 0.5, cy = box.Y + box.Height * 0.5;
    const double a1 = std::atan2(yStart - cy, xStart - cx) * kDegreesPerRadian;
    const double a2 = std::atan2(yEnd - cy, xEnd - cx) * kDegreesPerRadian;
    double back = std::fmod(a1 - a2, 360.0);
    if (back <= 0)
        back += 360.0;
    WithGraphics(m_cr, [&](Gdiplus::Graphics& g) {
        const Gdiplus::Pen pen = PenOf(m_pen);
        g.DrawArc(&pen, box, float(a1), float(-back));
    });
}

void CDC::TextOut(int x, int y, const std::string& text) {
    if (!m_cr || text.empty())
        return;
    // The device context's own font (a 9-point system face) in black.
    const PlainText::FontSpec font{"宋体", 9.0f, 0};
    Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
    if (PlainText::AddStringToPath(path, text, font, RectF(float(x), float(y), 0, 0), PlainText::LayoutFormat()) !=
        Gdiplus::Ok)
        return;
    WithGraphics(m_cr, [&](Gdiplus::Graphics& g) {
        const Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
        g.FillPath(&black, &path);
    });
}
