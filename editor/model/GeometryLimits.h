#pragma once
// The geometry a figure may hold when it comes from outside: a drawing file, a recovery copy, figure
// data (a ".vsc" file, a stencil's figure) or the clipboard.
//
// Every coordinate and size of a figure's record (its rectangles, rotation centre, matrices, contour
// points, inner boxes, corners, radii, tips and text positions, the line width and arrow sizes and
// the shadow offsets of its records) lies within +-kMaxCoordinate, and so do its world bounds once
// it is built; its matrices can be inverted. kMaxCoordinate is 2^29 units, some eighty miles of page at a hundredth of an inch:
// far beyond any drawing, yet small enough that sums, centres and the moves of figure import stay
// within int, and that no flattening, widening, dashing or text layout of the drawing layer is
// handed geometry that asks it for unbounded work. NaN and infinities are outside it.
//
// A record beyond it is refused as a broken one: the loaders throw CArchiveException (badFormat),
// the document keeps what it had and the user sees the file's message.
#include "platform/GdiplusTypes.h"

namespace Gdiplus {
class Matrix;
}
namespace RazevoVari {
class Bound;
}

namespace GeometryLimits {

constexpr float kMaxCoordinate = 536870912.0f;  // 2^29

// Within +-kMaxCoordinate (false for NaN).
inline bool InRange(double v) { return v >= -double(kMaxCoordinate) && v <= double(kMaxCoordinate); }
inline bool InRange(const Gdiplus::PointF& p) { return InRange(p.X) && InRange(p.Y); }
inline bool InRange(const Gdiplus::RectF& r) {
    return InRange(r.X) && InRange(r.Y) && InRange(r.Width) && InRange(r.Height);
}
// Every element, and the matrix can be undone: it is invertible and its inverse maps vectors within
// the limits too (a figure is moved, hit and edited through the inverse of its matrices).
bool InRange(const Gdiplus::Matrix& m);
// Every vertex of the contour.
bool InRange(const RazevoVari::Bound& contour);

// Loading: throws CArchiveException (badFormat) saying "<what> lies beyond the drawing's reach"
// when 'inRange' is false.
void Require(bool inRange, const char* what);

}  // namespace GeometryLimits
