#pragma once
// The geometry a figure may hold when it comes from outside: a drawing file, a recovery copy, figure
// data (a ".vsc" file, a stencil's figure) or the clipboard.
//
// Every coordinate and size of a figure's record (the corners of its rectangles, its rotation centre,
// matrix elements, contour points, corners, radii, tips and text positions, the line width and arrow
// sizes and the shadow offsets of its records) lies within +-kMaxCoordinate, and so do the corners of
// its world bounds once it is built, and of a group's placement bounds (CDrawCombo::PlacementBounds:
// a group without members counts as its own rectangle through its matrix). A rectangle is within when both its corners are: a group of two
// figures at either end of the range spans twice the limit. kMaxCoordinate is 2^29 units, some
// eighty miles of page at a hundredth of an inch: far beyond any drawing, yet small enough that sums,
// centres and the moves of figure import stay within int, and that no flattening, widening, dashing
// or text layout of the drawing layer is handed geometry that asks it for unbounded work. NaN and
// infinities are outside it.
//
// A matrix need not be invertible: a figure squashed flat (a scale of 0 across one axis) is a figure
// the editor's own files hold, and it loads. Such a figure, or one whose matrix is so nearly flat that
// its inverse lies beyond the limit, draws what its outline collapses to, and whatever works through
// the inverse (hit tests, moves and handle drags in its own frame) treats it as collapsed: a hit test
// answers 0 and a move leaves its own coordinates as they are, so no edit carries them beyond reach.
//
// A record beyond the limit is refused as a broken one: the loaders throw BeyondReach, a
// CArchiveException (badFormat), the document keeps what it had and the user is told that a figure
// lies beyond the drawing's reach.
#include <string>

#include "editor/model/ObjList.h"
#include "platform/Archive.h"
#include "platform/GdiplusTypes.h"

class CDrawObj;
class LineStruct;
class ShadowStruct;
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
// Both corners of the rectangle.
inline bool InRange(const Gdiplus::RectF& r) {
    return InRange(r.X) && InRange(r.Y) && InRange(double(r.X) + r.Width) && InRange(double(r.Y) + r.Height);
}
// Every element (the matrix may be singular).
bool InRange(const Gdiplus::Matrix& m);
// Every vertex of the contour.
bool InRange(const RazevoVari::Bound& contour);

// The line width and arrow sizes of a line record, the offsets of a shadow record. A layer's own
// records (the style of new figures) are stored with it and checked as a figure's are.
bool InRange(const LineStruct& line);
bool InRange(const ShadowStruct& shadow);

// Whether the matrix can be undone within the limits: its elements are within them, it is invertible
// and its inverse maps vectors within them too. When it can, 'inverse' receives the inverse.
bool Invertible(const Gdiplus::Matrix& m);
bool Inverse(const Gdiplus::Matrix& m, Gdiplus::Matrix& inverse);

// What a loader throws for a value beyond the limit.
class BeyondReach : public CArchiveException {
public:
    explicit BeyondReach(const std::string& what) : CArchiveException(badFormat, what) {}
};

// Whether the figure's record, stored, loads again: every loader's check passes and its bounds, as
// rebuilt, its world bounds and its placement bounds lie within the limits. What an edit or an import may leave in a drawing. Storing rebuilds a group,
// as handing it to a layer does.
bool ReadsBack(CDrawObj& figure);
// Whether every one of the figures reads back. Many plain closed shapes (whose records are read
// without fonts, pictures or anything else threads would share) are checked on several threads at
// once; each figure is checked by one thread, and nothing else may change them meanwhile.
bool AllReadBack(const CObjList& figures);
// The bytes (and copies of an owner, one each) the checks hold on this thread: none between checks.
size_t HeldByChecksForTest();

// Loading: throws BeyondReach saying "<what> lies beyond the drawing's reach" when 'inRange' is false.
void Require(bool inRange, const char* what);

}  // namespace GeometryLimits
