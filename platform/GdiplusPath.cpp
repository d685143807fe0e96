/*
 * Stores a path as points with one type byte each and builds it from lines, Bezier curves, arcs
 * and splines. Both arrays share one SlabPool block, the types lying behind the room for
 * m_capacity points, so a change of capacity moves them too. The shapes add their points through
 * AppendPoint and AppendBezierTail; m_newFigure makes the next point start a figure, and closing a
 * figure sets it again. Flatten, Widen and Outline replace the contents with straight-edged
 * geometry from the detail helpers, and the hit tests use the same helpers without changing the
 * path.
 */
#include "platform/GdiplusPath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/ClampedInt.h"
#include "platform/GdiplusDetail.h"
#include "platform/GdiplusPen.h"
#include "platform/SlabPool.h"

namespace Gdiplus {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The bits of a type byte that give the point's kind; the close and marker flags lie outside them.
constexpr BYTE kTypeMask = PathPointTypePathTypeMask;

// The bytes of a block of room for 'capacity' points and their types.
size_t BlockBytes(uint32_t capacity) { return size_t(capacity) * (sizeof(PointF) + sizeof(BYTE)); }

double Rad(double degrees) { return degrees * kPi / 180.0; }

// Parameter on the ellipse (radii rx, ry) of the point hit by the ray at 'angle' radians, on the
// same turn as the angle. A flat ellipse (a radius of 0) has no such point off its axis: the angle
// itself serves as the parameter, so the arc stays on the flat ellipse's segment.
double ParamOfRay(double angle, double rx, double ry) {
    if (rx == 0 || ry == 0) return angle;
    // atan2 answers within half a turn of 0, so the whole turns nearest to the angle are added
    // back. On a circle, 270 degrees comes out as -90; the difference is one turn, which makes it
    // 270 again.
    double t = std::atan2(rx * std::sin(angle), ry * std::cos(angle));
    return t + 2 * kPi * std::round((angle - t) / (2 * kPi));
}

}  // namespace

GraphicsPath::GraphicsPath(FillMode fillMode) : m_fillMode(fillMode) {}

GraphicsPath::GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode)
    : m_fillMode(fillMode) {
    // A constructor can't return a status, so bad arguments are reported through m_lastStatus and
    // no points are taken.
    if (!points || !types || count < 0) {
        m_lastStatus = InvalidParameter;
        return;
    }
    Assign(points, types, size_t(count));
    // The next point continues the last figure unless there is none or its last point closes it.
    m_newFigure = count == 0 || (types[count - 1] & PathPointTypeCloseSubpath);
}

GraphicsPath::GraphicsPath(const GraphicsPath& other)
    : m_fillMode(other.m_fillMode), m_newFigure(other.m_newFigure), m_lastStatus(other.m_lastStatus) {
    // The copy gets room for just the points in use, not for the source's spare capacity.
    Assign(other.m_points, other.TypeData(), other.m_count);
}

GraphicsPath::GraphicsPath(GraphicsPath&& other) noexcept { Swap(other); }

GraphicsPath& GraphicsPath::operator=(const GraphicsPath& other) {
    if (this != &other) {
        // An empty source takes the other branch, where Assign gives the block back to the pool.
        if (other.m_count > 0 && other.m_count <= m_capacity) {
            // The room held serves (as a vector's would).
            std::memcpy(m_points, other.m_points, other.m_count * sizeof(PointF));
            std::memcpy(TypeData(), other.TypeData(), other.m_count);
            m_count = other.m_count;
        } else {
            Assign(other.m_points, other.TypeData(), other.m_count);
        }
        m_fillMode = other.m_fillMode;
        m_newFigure = other.m_newFigure;
        m_lastStatus = other.m_lastStatus;
    }
    return *this;
}

GraphicsPath& GraphicsPath::operator=(GraphicsPath&& other) noexcept {
    if (this != &other) GraphicsPath(std::move(other)).Swap(*this);  // (the block held goes with the temporary)
    return *this;
}

void GraphicsPath::Swap(GraphicsPath& other) noexcept {
    std::swap(m_points, other.m_points);
    std::swap(m_count, other.m_count);
    std::swap(m_capacity, other.m_capacity);
    const FillMode fillMode = m_fillMode;
    m_fillMode = other.m_fillMode;
    other.m_fillMode = fillMode;
    std::swap(m_newFigure, other.m_newFigure);
    const Status status = m_lastStatus;
    m_lastStatus = other.m_lastStatus;
    other.m_lastStatus = status;
}

// The block was allocated by capacity, so its size is worked out from m_capacity and not from
// m_count.
GraphicsPath::~GraphicsPath() { SlabPool::Release(m_points, BlockBytes(m_capacity)); }

// Moves the path to a block with room for exactly 'capacity' points. Points beyond that are cut
// off, and 0 leaves no block. Pointers into the old block are invalid afterwards.
void GraphicsPath::Reallocate(uint32_t capacity) {
    PointF* block = capacity > 0 ? static_cast<PointF*>(SlabPool::Allocate(BlockBytes(capacity), alignof(PointF)))
                                 : nullptr;
    const uint32_t kept = std::min(m_count, capacity);
    if (kept > 0) {
        std::memcpy(block, m_points, kept * sizeof(PointF));
        // The types can't be copied along with the points, as their place depends on the capacity.
        // TypeData() must be read here, while m_points and m_capacity still describe the old
        // block.
        std::memcpy(reinterpret_cast<BYTE*>(block + capacity), TypeData(), kept);
    }
    SlabPool::Release(m_points, BlockBytes(m_capacity));
    m_points = block;
    m_count = kept;
    m_capacity = capacity;
}

// Takes the total number of points needed, not the number to add.
void GraphicsPath::Grow(size_t count) {
    if (count <= m_capacity) return;
    if (count > size_t(INT_MAX)) throw std::length_error("GraphicsPath: too many points");
    // Room for a small figure at once (a rectangle, a polygon of a few sides) rather than growing
    // through 1, 2 and 4 points; then doubling.
    const size_t doubled = std::min(std::max<size_t>(size_t(m_capacity) * 2, 8), size_t(INT_MAX));
    // The larger of need and doubling: from room for 8, a request for 9 gives 16, while one for 40
    // gives 40 at once.
    Reallocate(uint32_t(std::max(count, doubled)));
}

void GraphicsPath::Assign(const PointF* points, const BYTE* types, size_t count) {
    if (count > size_t(INT_MAX)) throw std::length_error("GraphicsPath: too many points");
    // With the count at 0, Reallocate has no old points to carry over. The source must not lie in
    // this path's own block, which may be released before the copy.
    m_count = 0;
    if (count != m_capacity) Reallocate(uint32_t(count));
    if (count > 0) {
        std::memcpy(m_points, points, count * sizeof(PointF));
        std::memcpy(TypeData(), types, count);
    }
    m_count = uint32_t(count);
}

// The fill mode goes back to alternate as well, so a caller that wants to keep it, as Widen does,
// has to save it first.
Status GraphicsPath::Reset() {
    Reallocate(0);  // an empty path holds no block
    m_fillMode = FillModeAlternate;
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::SetFillMode(FillMode fillMode) {
    m_fillMode = fillMode;
    return Ok;
}

Status GraphicsPath::StartFigure() {
    // Only the flag changes, so repeated calls leave no empty figures behind.
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::CloseFigure() {
    // The flag is added to the type of the figure's last point, whose kind stays readable under
    // kTypeMask. No point is added for the closing edge.
    if (m_count > 0) TypeData()[m_count - 1] |= PathPointTypeCloseSubpath;
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::CloseAllFigures() {
    BYTE* types = TypeData();
    for (size_t i = 0; i < m_count; ++i) {
        // A figure ends at the path's last point or just before the next start: in start, line,
        // start, line the flag goes to indexes 1 and 3.
        bool last = i + 1 == m_count || (types[i + 1] & kTypeMask) == PathPointTypeStart;
        if (last) types[i] |= PathPointTypeCloseSubpath;
    }
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::SetMarker() {
    // The marker belongs to the point added last, so it has to be set after the segment it
    // follows; on an empty path nothing happens.
    if (m_count > 0) TypeData()[m_count - 1] |= PathPointTypePathMarker;
    return Ok;
}

Status GraphicsPath::ClearMarkers() {
    BYTE* types = TypeData();
    for (size_t i = 0; i < m_count; ++i) types[i] &= BYTE(~PathPointTypePathMarker);
    return Ok;
}

void GraphicsPath::Reserve(INT count) {
    // The count is a total, and Reallocate gives exactly that room, without the doubling of Grow.
    // A request for less than is held never shrinks the block.
    if (count <= 0 || uint32_t(count) <= m_capacity) return;
    Reallocate(uint32_t(count));
}

void GraphicsPath::Compact() {
    // An empty path that still holds room gives up its block altogether.
    if (m_capacity > m_count) Reallocate(m_count);
}

void GraphicsPath::AppendPoint(const PointF& p, BYTE type) {
    // When a figure is due, the start type replaces the one asked for, so callers can pass a line
    // type for a first point without checking.
    if (m_newFigure) {
        Push(p, PathPointTypeStart);
        m_newFigure = false;
        return;
    }
    Push(p, type);
}

// The curve's start must already be the path's last point; only the two handles and the end are
// stored here.
void GraphicsPath::AppendBezierTail(const PointF& c1, const PointF& c2, const PointF& end) {
    const PointF tail[3] = {c1, c2, end};  // before the room grows, should they be points held
    Grow(size_t(m_count) + 3);
    for (const PointF& p : tail) Push(p, PathPointTypeBezier);
}

Status GraphicsPath::AddLine(const PointF& pt1, const PointF& pt2) {
    const PointF pts[2] = {pt1, pt2};
    return AddLines(pts, 2);
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) { return AddLine(PointF(x1, y1), PointF(x2, y2)); }

Status GraphicsPath::AddLines(const PointF* points, INT count) {
    if (!points || count <= 0) return Fail(InvalidParameter);
    for (INT i = 0; i < count; ++i) {
        // The first point joins an open figure by a line unless it is already its last point.
        if (i == 0 && !m_newFigure && m_count > 0 && m_points[m_count - 1] == points[0]) continue;
        AppendPoint(points[i], PathPointTypeLine);
    }
    return Ok;
}

Status GraphicsPath::AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4) {
    const PointF pts[4] = {pt1, pt2, pt3, pt4};
    return AddBeziers(pts, 4);
}

Status GraphicsPath::AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
    return AddBezier(PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
}

Status GraphicsPath::AddBeziers(const PointF* points, INT count) {
    // The first curve takes four points and each further one three, as it starts where the one
    // before ended: 4, 7 and 10 points pass, 5 and 6 fail.
    if (!points || count < 4 || (count - 1) % 3 != 0) return Fail(InvalidParameter);
    // The start point is left out only where the open figure already ends there. Otherwise it
    // starts a new figure or is joined to the open one by a line.
    if (m_newFigure || m_count == 0 || !(m_points[m_count - 1] == points[0]))
        AppendPoint(points[0], PathPointTypeLine);
    for (INT i = 1; i + 2 < count; i += 3) AppendBezierTail(points[i], points[i + 1], points[i + 2]);
    return Ok;
}

Status GraphicsPath::AddRectangle(const RectF& rect) { return AddRectangles(&rect, 1); }

Status GraphicsPath::AddRectangles(const RectF* rects, INT count) {
    if (!rects || count < 0) return Fail(InvalidParameter);
    for (INT i = 0; i < count; ++i) {
        const RectF& r = rects[i];
        // A rectangle with a side of 0 adds no figure and is not an error.
        if (r.Width == 0 || r.Height == 0) continue;
        // Keeps the rectangle apart from a figure still open. Four corners are enough, as the
        // close flag supplies the last edge.
        StartFigure();
        AppendPoint(PointF(r.X, r.Y), PathPointTypeStart);
        AppendPoint(PointF(r.X + r.Width, r.Y), PathPointTypeLine);
        AppendPoint(PointF(r.X + r.Width, r.Y + r.Height), PathPointTypeLine);
        AppendPoint(PointF(r.X, r.Y + r.Height), PathPointTypeLine);
        CloseFigure();
    }
    return Ok;
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height) {
    return AddEllipse(RectF(x, y, width, height));
}

Status GraphicsPath::AddEllipse(const RectF& rect) {
    // With a figure due, the arc's first point becomes a start. The full turn then adds four
    // curves, which makes 13 points in all.
    StartFigure();
    AddArcBeziers(rect, 0, 360, false);
    CloseFigure();
    return Ok;
}

// Splits the sweep into pieces of about 90 degrees at most and lays one Bezier curve along each.
// The angles are those of rays from the centre, which ParamOfRay turns into ellipse parameters;
// with radii 20 and 10, a ray at 45 degrees has a parameter of about 63.4 degrees.
void GraphicsPath::AddArcBeziers(const RectF& rect, REAL startAngle, REAL sweepAngle, bool continueFigure) {
    double rx = rect.Width / 2.0, ry = rect.Height / 2.0;
    double cx = rect.X + rx, cy = rect.Y + ry;
    double sweep = std::clamp(double(sweepAngle), -360.0, 360.0);
    auto pointAt = [&](double t) { return PointF(REAL(cx + rx * std::cos(t)), REAL(cy + ry * std::sin(t))); };
    double a0 = Rad(startAngle);
    double t0 = ParamOfRay(a0, rx, ry);
    const double tStart = t0;
    PointF first = pointAt(t0);
    // continueFigure only decides whether a repeated first point is left out. An open figure is
    // joined to the arc by a line either way, which is how AddPie gets its first radius.
    if (continueFigure && !m_newFigure && m_count > 0 && m_points[m_count - 1] == first) {
        // already there
    } else {
        AppendPoint(first, PathPointTypeLine);
    }
    // The small subtraction keeps a quotient a hair above a whole number from costing an extra
    // curve. A sweep of 100 degrees gives 2 curves of 50, and a sweep of 0 still gives one.
    const int n = ClampedInt(std::ceil(std::fabs(sweep) / 90.0 - 1e-9), 1, 4);
    for (int i = 1; i <= n; ++i) {
        // Worked out from the start angle each time, so rounding doesn't build up from piece to
        // piece.
        double a1 = Rad(startAngle + sweep * i / n);
        double t1 = ParamOfRay(a1, rx, ry);
        // A full turn ends exactly one turn from the starting parameter, and its end point is then
        // set to the first point itself, so rounding leaves no gap.
        if (std::fabs(sweep) >= 360.0 && i == n) t1 = tStart + (sweep > 0 ? 2 * kPi : -2 * kPi);
        // The handle length that makes a cubic curve follow the arc: for a quarter circle 4/3 *
        // tan(22.5 degrees), about 0.5523. A negative sweep makes k negative, which turns both
        // handles round.
        double k = 4.0 / 3.0 * std::tan((t1 - t0) / 4.0);
        PointF p0 = pointAt(t0), p1 = pointAt(t1);
        if (i == n && std::fabs(sweep) >= 360.0) p1 = first;
        PointF c1(REAL(p0.X - k * rx * std::sin(t0)), REAL(p0.Y + k * ry * std::cos(t0)));
        PointF c2(REAL(p1.X + k * rx * std::sin(t1)), REAL(p1.Y - k * ry * std::cos(t1)));
        AppendBezierTail(c1, c2, p1);
        t0 = t1;
    }
}

Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle) {
    if (rect.Width <= 0 || rect.Height <= 0) return Fail(InvalidParameter);
    // Passing true drops a first point at which the figure already ends, so arcs can be chained
    // without doubled points.
    AddArcBeziers(rect, startAngle, sweepAngle, true);
    return Ok;
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
    return AddArc(RectF(x, y, width, height), startAngle, sweepAngle);
}

Status GraphicsPath::AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle) {
    if (rect.Width <= 0 || rect.Height <= 0) return Fail(InvalidParameter);
    StartFigure();
    AppendPoint(PointF(rect.X + rect.Width / 2, rect.Y + rect.Height / 2), PathPointTypeStart);
    // AddArcBeziers would add a curve even for a sweep of 0, so that case is kept out and leaves
    // the centre alone. Otherwise the close flag draws the second radius back to the centre.
    if (sweepAngle != 0) AddArcBeziers(rect, startAngle, sweepAngle, false);
    CloseFigure();
    return Ok;
}

Status GraphicsPath::AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
    return AddPie(RectF(x, y, width, height), startAngle, sweepAngle);
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count) {
    if (!points || count < 2) return Fail(InvalidParameter);
    StartFigure();
    // Every point is kept, even a last one equal to the first; the closing edge comes from the
    // flag.
    for (INT i = 0; i < count; ++i) AppendPoint(points[i], PathPointTypeLine);
    CloseFigure();
    return Ok;
}

// Draws a spline through the points, one Bezier curve per segment. Neighbouring curves use the
// same tangent at the point they share, so they meet without a corner. A closed spline has one
// segment more, from the last point back to the first.
void GraphicsPath::AddCardinal(const PointF* p, INT count, REAL tension, bool closed) {
    const double k = tension * 0.3;
    // In C++ the remainder keeps the sign of i, so count is added before the second one: with 5
    // points, index -1 becomes 4.
    auto at = [&](INT i) -> const PointF& { return p[((i % count) + count) % count]; };
    auto tangent = [&](INT i) {
        // At the ends of an open spline the point itself stands in for the neighbour it lacks.
        PointF prev = (closed || i > 0) ? at(i - 1) : p[i];
        PointF next = (closed || i < count - 1) ? at(i + 1) : p[i];
        // With a tension of 0.5, k is 0.15, so neighbours at x 0 and 100 give a handle 15 long. A
        // tension of 0 puts the handles on the points, and the segments become straight.
        return std::pair<double, double>(k * (double(next.X) - prev.X), k * (double(next.Y) - prev.Y));
    };
    INT segments = closed ? count : count - 1;
    AppendPoint(p[0], PathPointTypeLine);
    for (INT i = 0; i < segments; ++i) {
        const PointF& a = at(i);
        const PointF& b = at(i + 1);
        auto ta = tangent(i);
        auto tb = tangent(closed ? (i + 1) % count : i + 1);
        AppendBezierTail(PointF(REAL(a.X + ta.first), REAL(a.Y + ta.second)),
                         PointF(REAL(b.X - tb.first), REAL(b.Y - tb.second)), b);
    }
}

Status GraphicsPath::AddCurve(const PointF* points, INT count) { return AddCurve(points, count, 0.5f); }

Status GraphicsPath::AddCurve(const PointF* points, INT count, REAL tension) {
    if (!points || count < 2) return Fail(InvalidParameter);
    AddCardinal(points, count, tension, false);
    return Ok;
}

Status GraphicsPath::AddCurve(const PointF* points, INT count, INT offset, INT numberOfSegments, REAL tension) {
    // The last point used is offset + numberOfSegments, which must be a valid index: with 5 points
    // and offset 1, at most 3 segments fit.
    if (!points || count < 2 || offset < 0 || numberOfSegments < 1 || offset + numberOfSegments >= count)
        return Fail(InvalidParameter);
    // Tangents use the neighbours outside the chosen span, so the segments match the whole curve's.
    GraphicsPath whole;
    whole.AddCardinal(points, count, tension, false);
    // Point i of the spline lies at index 3 * i of 'whole', with two handles between neighbours.
    // Offset 1 with 2 segments takes 7 points from index 3.
    return AddBeziers(whole.m_points + offset * 3, numberOfSegments * 3 + 1);
}

Status GraphicsPath::AddClosedCurve(const PointF* points, INT count) { return AddClosedCurve(points, count, 0.5f); }

Status GraphicsPath::AddClosedCurve(const PointF* points, INT count, REAL tension) {
    if (!points || count < 2) return Fail(InvalidParameter);
    StartFigure();
    AddCardinal(points, count, tension, true);
    CloseFigure();
    return Ok;
}

Status GraphicsPath::AddPath(const GraphicsPath* addingPath, bool connect) {
    if (!addingPath) return Fail(InvalidParameter);
    const uint32_t n = addingPath->m_count;
    if (n == 0) return Ok;
    // The first point is dropped where it is the open figure's last one, or joins it by a line.
    uint32_t from = 0;
    bool joined = false;
    if (connect && !m_newFigure && m_count > 0) {
        if (m_points[m_count - 1] == addingPath->m_points[0])
            from = 1;
        else
            joined = true;
    }
    const uint32_t start = m_count;
    Grow(size_t(m_count) + (n - from));  // (before reading the points: the path may be adding itself)
    // Even when the path adds itself, source and target don't overlap, since the new entries begin
    // behind the last old one.
    std::memcpy(m_points + start, addingPath->m_points + from, (n - from) * sizeof(PointF));
    std::memcpy(TypeData() + start, addingPath->TypeData() + from, n - from);
    m_count = start + (n - from);
    // Only the kind changes from start to line; the point's close and marker flags stay.
    if (joined) TypeData()[start] = BYTE((TypeData()[start] & ~kTypeMask) | PathPointTypeLine);
    // The added path's last figure is now the last one here, so its state decides whether the next
    // point continues it.
    m_newFigure = addingPath->m_newFigure;
    return Ok;
}

Status GraphicsPath::Transform(const Matrix* matrix) {
    // A null matrix counts as the identity. Flatten, Widen, Outline and GetBounds rely on this and
    // pass theirs on unchecked.
    if (!matrix) return Ok;
    if (m_count > 0) matrix->TransformPoints(m_points, INT(m_count));
    return Ok;
}

Status GraphicsPath::Flatten(const Matrix* matrix, REAL flatness) {
    // The matrix comes first so that the flatness holds in transformed units; a scale applied
    // afterwards would enlarge the error too.
    Transform(matrix);
    double tol = flatness > 0 ? flatness : 0.25;
    std::vector<PointF> pts;
    std::vector<BYTE> types;
    const BYTE* oldTypes = TypeData();
    pts.reserve(m_count);
    types.reserve(m_count);
    for (size_t i = 0; i < m_count; ++i) {
        BYTE t = oldTypes[i];
        // Here i is at the first handle, so the curve needs the point before it and two after it.
        // A Bezier point without them is copied as it stands.
        if ((t & kTypeMask) == PathPointTypeBezier && i + 2 < m_count && i > 0) {
            detail::FlattenBezier(m_points[i - 1], m_points[i], m_points[i + 1], m_points[i + 2], tol, pts);
            // FlattenBezier has added points to pts, and types must keep the same length. The new
            // ones are lines, and the last takes over the close and marker flags of the curve's
            // end point.
            types.resize(pts.size(), PathPointTypeLine);
            types.back() |= BYTE(oldTypes[i + 2] & ~kTypeMask);
            // With the loop's own step this moves past both handles and the end point.
            i += 2;
            continue;
        }
        pts.push_back(m_points[i]);
        types.push_back(t);
    }
    Assign(pts.data(), types.data(), pts.size());
    return Ok;
}

Status GraphicsPath::Widen(const Pen* pen, const Matrix* matrix, REAL flatness) {
    if (!pen) return Fail(InvalidParameter);
    // The matrix acts on the path alone and is not passed to the stroke, so it doesn't scale the
    // pen's width.
    Transform(matrix);
    double tol = flatness > 0 ? flatness : 0.25;
    auto polys = detail::StrokeOutline(detail::FlattenFigures(*this, tol), *pen, tol);
    // Reset would lose the fill mode, and it may run only now that the outline has been worked out
    // from the old points.
    FillMode mode = m_fillMode;
    Reset();
    detail::PolygonsToPath(polys, *this);
    m_fillMode = mode;
    return Ok;
}

Status GraphicsPath::Outline(const Matrix* matrix, REAL flatness) {
    Transform(matrix);
    double tol = flatness > 0 ? flatness : 0.25;
    auto polys = detail::Union(detail::FiguresToPolygons(detail::FlattenFigures(*this, tol)), true);
    Reset();
    detail::PolygonsToPath(polys, *this);
    // Has to follow Reset, which sets the alternate mode.
    m_fillMode = FillModeWinding;
    return Ok;
}

Status GraphicsPath::Reverse() {
    const size_t n = m_count;
    if (n == 0) return Ok;
    const BYTE* oldTypes = TypeData();
    std::vector<BYTE> types(n);
    // Walk the figures of the original from last to first; within a figure the segment type that
    // ended at point j now ends at point j - 1.
    size_t end = n;
    size_t out = 0;
    while (end > 0) {
        size_t start = end - 1;
        while (start > 0 && (oldTypes[start] & kTypeMask) != PathPointTypeStart) --start;
        bool closed = oldTypes[end - 1] & PathPointTypeCloseSubpath;
        // Runs from the figure's last point down to its first. The types start, line, bezier,
        // bezier, bezier become start, bezier, bezier, bezier, line.
        for (size_t j = end; j-- > start;) {
            BYTE t;
            if (j == end - 1)
                t = PathPointTypeStart;
            else
                t = BYTE(oldTypes[j + 1] & kTypeMask);
            t |= BYTE(oldTypes[j] & PathPointTypePathMarker);
            types[out++] = t;
        }
        // The close flag goes to the figure's new last point, which was its first.
        if (closed) types[out - 1] |= PathPointTypeCloseSubpath;
        end = start;
    }
    // Turning the whole array round also puts the last figure first, which matches the order in
    // which the types were gathered.
    std::reverse(m_points, m_points + n);
    std::memcpy(TypeData(), types.data(), n);
    return Ok;
}

Status GraphicsPath::GetPathPoints(PointF* points, INT count) const {
    // The count is the room in the caller's array; if it is too small, nothing is copied.
    if (!points || count < GetPointCount()) return Fail(InsufficientBuffer);
    std::copy(m_points, m_points + m_count, points);
    return Ok;
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const {
    if (!types || count < GetPointCount()) return Fail(InsufficientBuffer);
    std::copy(TypeData(), TypeData() + m_count, types);
    return Ok;
}

Status GraphicsPath::GetPathData(PathData* pathData) const {
    if (!pathData) return Fail(InvalidParameter);
    // The arrays already in pathData are freed, so they must be null or come from new[]. This lets
    // one PathData be filled again and again.
    delete[] pathData->Points;
    delete[] pathData->Types;
    pathData->Count = GetPointCount();
    pathData->Points = new PointF[m_count + 1];
    pathData->Types = new BYTE[m_count + 1];
    std::copy(m_points, m_points + m_count, pathData->Points);
    std::copy(TypeData(), TypeData() + m_count, pathData->Types);
    return Ok;
}

Status GraphicsPath::GetLastPoint(PointF* lastPoint) const {
    if (!lastPoint) return Fail(InvalidParameter);
    if (m_count == 0) return Fail(InvalidParameter);
    *lastPoint = m_points[m_count - 1];
    return Ok;
}

Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const {
    if (!bounds) return Fail(InvalidParameter);
    if (m_count == 0) {
        *bounds = RectF();
        return Ok;
    }
    // Measured on a copy, so the path itself stays untransformed. Handles count like other points:
    // a curve lies within the hull of its handles and ends, so the box holds it but can be larger
    // than it.
    std::vector<PointF> pts(m_points, m_points + m_count);
    if (matrix) matrix->TransformPoints(pts.data(), INT(pts.size()));
    double l = pts[0].X, t = pts[0].Y, r = l, b = t;
    for (const auto& p : pts) {
        l = std::min(l, double(p.X));
        t = std::min(t, double(p.Y));
        r = std::max(r, double(p.X));
        b = std::max(b, double(p.Y));
    }
    if (pen) {
        // The reach of the pen: half its width around every point (more for square caps), and
        // whatever the stroke's own outline covers (miter spikes, custom caps).
        double half = pen->GetWidth() / 2.0;
        // A square cap's corner lies half the width out in both directions, so its distance is
        // larger by the root of 2: a width of 10 reaches about 7.07 instead of 5.
        if (pen->GetStartCap() == LineCapSquare || pen->GetEndCap() == LineCapSquare) half *= std::sqrt(2.0);
        l -= half; t -= half; r += half; b += half;
        GraphicsPath copy(*this);
        // Transformed before stroking, as in Widen, so the pen keeps its width.
        copy.Transform(matrix);
        auto polys = detail::StrokeOutline(detail::FlattenFigures(copy, 0.25), *pen, 0.25);
        for (const auto& poly : polys)
            for (const auto& p : poly) {
                l = std::min(l, double(p.X));
                t = std::min(t, double(p.Y));
                r = std::max(r, double(p.X));
                b = std::max(b, double(p.Y));
            }
    }
    *bounds = RectF(REAL(l), REAL(t), REAL(r - l), REAL(b - t));
    return Ok;
}

bool GraphicsPath::IsVisible(const PointF& point, const Graphics*) const {
    // Curves are tested as lines within a tolerance of 0.25, so a point that close to a curved
    // edge can fall on either side.
    auto polys = detail::FiguresToPolygons(detail::FlattenFigures(*this, 0.25));
    return detail::Contains(polys, point, m_fillMode == FillModeWinding);
}

bool GraphicsPath::IsOutlineVisible(const PointF& point, const Pen* pen, const Graphics*) const {
    if (!pen) return false;
    auto polys = detail::StrokeOutline(detail::FlattenFigures(*this, 0.25), *pen, 0.25, 1.0);
    // The stroke is tested with the winding rule whatever the path's fill mode, which concerns the
    // interior and not the line.
    return detail::Contains(polys, point, true);
}

}  // namespace Gdiplus
