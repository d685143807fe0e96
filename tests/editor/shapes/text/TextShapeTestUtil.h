#pragma once
// Helpers of the text shape tests: the pinned test face and path measures.
#include "platform/GdiplusPath.h"

namespace TextShapeTest {

constexpr const char* kFace = "DejaVu Sans";

inline Gdiplus::RectF Bounds(const Gdiplus::GraphicsPath& p) {
    Gdiplus::RectF b;
    p.GetBounds(&b);
    return b;
}

// The number of figures (one a contour of a glyph).
inline int Figures(const Gdiplus::GraphicsPath& p) {
    int n = 0;
    for (Gdiplus::BYTE t : p.Types()) n += (t & Gdiplus::PathPointTypePathTypeMask) == Gdiplus::PathPointTypeStart;
    return n;
}

}  // namespace TextShapeTest
