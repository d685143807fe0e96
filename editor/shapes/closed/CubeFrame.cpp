/*
 * Draws the editing feedback of a figure, snaps points to its handles and stores a single point in
 * a record. The handle loops take their positions from GetHandle for the given mode, numbered from
 * 1, and treat them as world coordinates, so they apply no world matrix. The bound frame is in the
 * figure's own frame and does need that matrix. Nothing is kept between calls.
 */
#include "editor/shapes/closed/CubeFrame.h"

#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "editor/shapes/ShapePasses.h"
#include "platform/Archive.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapePasses;

namespace CubeFrame {

// Inside this namespace HandleLook is the enum; it hides the struct of the same name that the
// using directive brings in from ShapePasses.
HandleLook BoxLook(int i) {
    if (i == 9) return HandleLook::Gold;
    if (i == 10) return HandleLook::Orange;
    return i >= 11 ? HandleLook::Yellow : HandleLook::Green;
}

void DrawRawBoundFrame(CDC* dc, const CDrawObj& o) {
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    // Declared after the Graphics, so it is destroyed first and ends its container while the
    // Graphics still exists.
    WorldFrame frame(&g, o.m_nSmoothingMode, o.m_matTransform);
    if (auto pen = StylePen(kDottedStyle, kFrameGreen, 0)) g.DrawRectangle(pen.get(), o.GetPosition());
}

void DrawHandleSquares(CDC* dc, const CDrawObj& o, int mode, const std::function<HandleLook(int)>& look) {
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(o.m_nSmoothingMode));
    auto outline = StylePen(kSolidStyle, kHandleOutline, 0);
    Gdiplus::SolidBrush gold{Gdiplus::Color(kCentreGold)};
    Gdiplus::SolidBrush orange{Gdiplus::Color(kRotateOrange)};
    Gdiplus::SolidBrush green{Gdiplus::Color(kFrameGreen)};
    Gdiplus::SolidBrush yellow{Gdiplus::Color(kEdgeYellow)};
    const float s = o.m_fHandleSize;
    const int count = o.GetHandleCount(mode);
    for (int i = 1; i <= count; ++i) {
        const PointF p = o.GetHandle(i, mode);
        // With handle size 4, a handle at (50, 20) gets the box from (46, 16) to (54, 24),
        // whatever the scale of the figure.
        const RectF rc(p.X - s, p.Y - s, 2 * s, 2 * s);
        const HandleLook l = look(i);
        Gdiplus::SolidBrush* fill = &green;
        if (l == HandleLook::Gold) fill = &gold;
        else if (l == HandleLook::Orange || l == HandleLook::OrangeSquare) fill = &orange;
        else if (l == HandleLook::Yellow) fill = &yellow;
        if (l == HandleLook::Gold || l == HandleLook::Orange) {
            g.FillEllipse(fill, rc);
            if (outline) g.DrawEllipse(outline.get(), rc);
        } else {
            g.FillRectangle(fill, rc);
            if (outline) g.DrawRectangle(outline.get(), rc);
        }
    }
    g.EndContainer(state);
}

int SnapToModeHandles(const CDrawObj& o, PointF& pt, int mode) {
    constexpr float kMargin = 3.0f;
    const float half = o.m_fHandleSize + kMargin;
    const int count = o.GetHandleCount(mode);
    for (int i = 1; i <= count; ++i) {
        const PointF h = o.GetHandle(i, mode);
        // Handles are tried in rising order, so where squares overlap the lowest number wins.
        if (RectF(h.X - half, h.Y - half, 2 * half, 2 * half).Contains(pt)) {
            pt = h;
            return i;
        }
    }
    return -1;
}

void DrawModeMarks(const CDrawObj& o, Gdiplus::Graphics* g, int mode) {
    if (!g || !o.m_bShowMarks) return;
    auto pen = StylePen(kSolidStyle, kMarkBlue, 1.0f);
    if (!pen) return;
    constexpr float kHalf = 2.0f;
    const auto state = g->BeginContainer();
    g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(o.m_nSmoothingMode));
    const int count = o.GetHandleCount(mode);
    for (int i = 1; i <= count; ++i) {
        const PointF p = o.GetHandle(i, mode);
        g->DrawLine(pen.get(), p.X - kHalf, p.Y - kHalf, p.X + kHalf, p.Y + kHalf);
        g->DrawLine(pen.get(), p.X + kHalf, p.Y - kHalf, p.X - kHalf, p.Y + kHalf);
    }
    g->EndContainer(state);
}

void SerializePoint(CArchive& ar, PointF& p, const char* what) {
    if (ar.IsStoring()) {
        ar << p.X << p.Y;
        return;
    }
    // Both values are read and checked before p is assigned, so a refused record leaves the point
    // as it was.
    float x = 0, y = 0;
    ar >> x >> y;
    GeometryLimits::Require(GeometryLimits::InRange(x) && GeometryLimits::InRange(y), what);
    p = PointF(x, y);
}

}  // namespace CubeFrame
