#pragma once
// Helpers of the figures' drawing passes (for the shape folders only).
#include <memory>
#include <vector>

#include "attributes/records/PenAndBrush.h"
#include "editor/model/DrawObj.h"
#include "platform/Gdiplus.h"

namespace ShapePasses {

// Colours of the editing feedback of figures.
constexpr Gdiplus::ARGB kFrameGreen = 0xFF00FF00;      // bound frame, box and vertex handles
constexpr Gdiplus::ARGB kHandleOutline = 0xFF000000;   // outline of every handle
constexpr Gdiplus::ARGB kCentreGold = 0xFFFFD700;      // handle 9, the rotation centre
constexpr Gdiplus::ARGB kRotateOrange = 0xFFFF3C00;    // handle 10, the rotation handle
constexpr Gdiplus::ARGB kEdgeYellow = 0xFFFFFF80;      // edge handles in node editing
constexpr Gdiplus::ARGB kMarkBlue = 0xC80000FF;        // handle marks
constexpr int kSolidStyle = 1;
constexpr int kDottedStyle = 9;

// A pen of a line style of the line-style table with flat caps (null for a style that draws none).
inline std::unique_ptr<Gdiplus::Pen> StylePen(int style, Gdiplus::ARGB color, float width) {
    return std::unique_ptr<Gdiplus::Pen>(CreateStylePen(style, Gdiplus::Color(color), width, 0));
}

// The frame mapping of a figure whose own frame 'from' is shown in 'to': per axis a scale and then an
// offset; an axis of 'from' without extent maps onto the origin of 'to'.
inline Gdiplus::Matrix FrameMapping(const Gdiplus::RectF& from, const Gdiplus::RectF& to) {
    const double sx = from.Width != 0 ? double(to.Width) / from.Width : 0.0;
    const double sy = from.Height != 0 ? double(to.Height) / from.Height : 0.0;
    Gdiplus::Matrix m;
    m.Scale(float(sx), float(sy), Gdiplus::MatrixOrderAppend);
    m.Translate(float(to.X - from.X * sx), float(to.Y - from.Y * sy), Gdiplus::MatrixOrderAppend);
    return m;
}

// The handle marks: a small cross (4 x 4 units) on each point, in a container with the smoothing mode.
inline void DrawMarkCrosses(Gdiplus::Graphics* g, int smoothing, const std::vector<Gdiplus::PointF>& points) {
    auto pen = StylePen(kSolidStyle, kMarkBlue, 1.0f);
    if (!g || !pen) return;
    constexpr float h = 2.0f;
    const auto state = g->BeginContainer();
    g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(smoothing));
    for (const Gdiplus::PointF& p : points) {
        g->DrawLine(pen.get(), p.X - h, p.Y - h, p.X + h, p.Y + h);
        g->DrawLine(pen.get(), p.X + h, p.Y - h, p.X - h, p.Y + h);
    }
    g->EndContainer(state);
}

// How one handle of a tracker looks: its fill and whether it is a circle (else a square).
struct HandleLook {
    Gdiplus::ARGB fill;
    bool round;
};
// The box figures' look: handle 9 a gold circle, 10 an orange-red circle, the others squares in 'square'.
inline HandleLook BoxHandleLook(int n, Gdiplus::ARGB square) {
    if (n == 9) return {kCentreGold, true};
    if (n == 10) return {kRotateOrange, true};
    return {square, false};
}
// The handles of 'obj' for 'mode', each a box of side 2 x m_fHandleSize on its world position, filled as
// look(n) says and outlined in black.
template <class Look> void DrawHandleBoxes(Gdiplus::Graphics& g, const CDrawObj& obj, int mode, Look look) {
    auto outline = StylePen(kSolidStyle, kHandleOutline, 0);
    const float s = obj.m_fHandleSize;
    const int count = obj.GetHandleCount(mode);
    for (int i = 1; i <= count; ++i) {
        const Gdiplus::PointF p = obj.GetHandle(i, mode);
        const Gdiplus::RectF rc(p.X - s, p.Y - s, 2 * s, 2 * s);
        const HandleLook l = look(i);
        Gdiplus::SolidBrush brush{Gdiplus::Color(l.fill)};
        if (l.round) {
            g.FillEllipse(&brush, rc);
            if (outline) g.DrawEllipse(outline.get(), rc);
        } else {
            g.FillRectangle(&brush, rc);
            if (outline) g.DrawRectangle(outline.get(), rc);
        }
    }
}

// A container with the smoothing mode set and 'world' multiplied in (prepended), ended on scope exit.
// 'offset' moves what is drawn in the outer frame, after the world matrix (the shadow's offsets).
class WorldFrame {
public:
    WorldFrame(Gdiplus::Graphics* g, int smoothing, const Gdiplus::Matrix& world,
               Gdiplus::PointF offset = Gdiplus::PointF(0, 0))
        : m_g(g), m_state(g->BeginContainer()) {
        g->TranslateTransform(offset.X, offset.Y);
        g->MultiplyTransform(&world);
        g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(smoothing));
    }
    ~WorldFrame() { m_g->EndContainer(m_state); }
    WorldFrame(const WorldFrame&) = delete;
    WorldFrame& operator=(const WorldFrame&) = delete;

private:
    Gdiplus::Graphics* m_g;
    Gdiplus::GraphicsContainer m_state;
};

}  // namespace ShapePasses
