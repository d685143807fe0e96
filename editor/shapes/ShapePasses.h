#pragma once
// Helpers of the figures' drawing passes (for the shape folders only).
#include <memory>

#include "attributes/records/PenAndBrush.h"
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
