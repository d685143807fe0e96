#include "platform/GdiplusPath.h"

#include <algorithm>
#include <cmath>

#include "platform/ClampedInt.h"
#include "platform/GdiplusDetail.h"
#include "platform/GdiplusPen.h"

namespace Gdiplus {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr BYTE kTypeMask = PathPointTypePathTypeMask;

double Rad(double degrees) { return degrees * kPi / 180.0; }

// Parameter on the ellipse (radii rx, ry) of the point hit by the ray at 'angle' radians, on the
// same turn as the angle. A flat ellipse (a radius of 0) has no such point off its axis: the angle
// itself serves as the parameter, so the arc stays on the flat ellipse's segment.
double ParamOfRay(double angle, double rx, double ry) {
    if (rx == 0 || ry == 0) return angle;
    double t = std::atan2(rx * std::sin(angle), ry * std::cos(angle));
    return t + 2 * kPi * std::round((angle - t) / (2 * kPi));
}

}  // namespace

GraphicsPath::GraphicsPath(FillMode fillMode) : m_fillMode(fillMode) {}

GraphicsPath::GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode)
    : m_fillMode(fillMode) {
    if (!points || !types || count < 0) {
        m_lastStatus = InvalidParameter;
        return;
    }
    m_points.assign(points, points + count);
    m_types.assign(types, types + count);
    m_newFigure = count == 0 || (m_types.back() & PathPointTypeCloseSubpath);
}

Status GraphicsPath::Reset() {
    m_points.clear();
    m_types.clear();
    m_fillMode = FillModeAlternate;
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::SetFillMode(FillMode fillMode) {
    m_fillMode = fillMode;
    return Ok;
}

Status GraphicsPath::StartFigure() {
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::CloseFigure() {
    if (!m_types.empty()) m_types.back() |= PathPointTypeCloseSubpath;
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::CloseAllFigures() {
    for (size_t i = 0; i < m_types.size(); ++i) {
        bool last = i + 1 == m_types.size() || (m_types[i + 1] & kTypeMask) == PathPointTypeStart;
        if (last) m_types[i] |= PathPointTypeCloseSubpath;
    }
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::SetMarker() {
    if (!m_types.empty()) m_types.back() |= PathPointTypePathMarker;
    return Ok;
}

Status GraphicsPath::ClearMarkers() {
    for (auto& t : m_types) t &= BYTE(~PathPointTypePathMarker);
    return Ok;
}

void GraphicsPath::Reserve(INT count) {
    if (count <= 0) return;
    m_points.reserve(size_t(count));
    m_types.reserve(size_t(count));
}

void GraphicsPath::Compact() {
    if (m_points.capacity() > m_points.size()) m_points.shrink_to_fit();
    if (m_types.capacity() > m_types.size()) m_types.shrink_to_fit();
}

void GraphicsPath::AppendPoint(const PointF& p, BYTE type) {
    if (m_points.capacity() == 0) {
        // Room for a small figure at once (a rectangle, a polygon of a few sides) rather than
        // growing through 1, 2 and 4 points.
        m_points.reserve(8);
        m_types.reserve(8);
    }
    if (m_newFigure) {
        m_points.push_back(p);
        m_types.push_back(PathPointTypeStart);
        m_newFigure = false;
        return;
    }
    m_points.push_back(p);
    m_types.push_back(type);
}

void GraphicsPath::AppendBezierTail(const PointF& c1, const PointF& c2, const PointF& end) {
    m_points.push_back(c1);
    m_points.push_back(c2);
    m_points.push_back(end);
    m_types.insert(m_types.end(), 3, BYTE(PathPointTypeBezier));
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
        if (i == 0 && !m_newFigure && !m_points.empty() && m_points.back() == points[0]) continue;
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
    if (!points || count < 4 || (count - 1) % 3 != 0) return Fail(InvalidParameter);
    if (m_newFigure || m_points.empty() || !(m_points.back() == points[0]))
        AppendPoint(points[0], PathPointTypeLine);
    for (INT i = 1; i + 2 < count; i += 3) AppendBezierTail(points[i], points[i + 1], points[i + 2]);
    return Ok;
}

Status GraphicsPath::AddRectangle(const RectF& rect) { return AddRectangles(&rect, 1); }

Status GraphicsPath::AddRectangles(const RectF* rects, INT count) {
    if (!rects || count < 0) return Fail(InvalidParameter);
    for (INT i = 0; i < count; ++i) {
        const RectF& r = rects[i];
        if (r.Width == 0 || r.Height == 0) continue;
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
    StartFigure();
    AddArcBeziers(rect, 0, 360, false);
    CloseFigure();
    return Ok;
}

void GraphicsPath::AddArcBeziers(const RectF& rect, REAL startAngle, REAL sweepAngle, bool continueFigure) {
    double rx = rect.Width / 2.0, ry = rect.Height / 2.0;
    double cx = rect.X + rx, cy = rect.Y + ry;
    double sweep = std::clamp(double(sweepAngle), -360.0, 360.0);
    auto pointAt = [&](double t) { return PointF(REAL(cx + rx * std::cos(t)), REAL(cy + ry * std::sin(t))); };
    double a0 = Rad(startAngle);
    double t0 = ParamOfRay(a0, rx, ry);
    const double tStart = t0;
    PointF first = pointAt(t0);
    if (continueFigure && !m_newFigure && !m_points.empty() && m_points.back() == first) {
        // already there
    } else {
        AppendPoint(first, PathPointTypeLine);
    }
    const int n = ClampedInt(std::ceil(std::fabs(sweep) / 90.0 - 1e-9), 1, 4);
    for (int i = 1; i <= n; ++i) {
        double a1 = Rad(startAngle + sweep * i / n);
        double t1 = ParamOfRay(a1, rx, ry);
        if (std::fabs(sweep) >= 360.0 && i == n) t1 = tStart + (sweep > 0 ? 2 * kPi : -2 * kPi);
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
    for (INT i = 0; i < count; ++i) AppendPoint(points[i], PathPointTypeLine);
    CloseFigure();
    return Ok;
}

void GraphicsPath::AddCardinal(const PointF* p, INT count, REAL tension, bool closed) {
    const double k = tension * 0.3;
    auto at = [&](INT i) -> const PointF& { return p[((i % count) + count) % count]; };
    auto tangent = [&](INT i) {
        PointF prev = (closed || i > 0) ? at(i - 1) : p[i];
        PointF next = (closed || i < count - 1) ? at(i + 1) : p[i];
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
    if (!points || count < 2 || offset < 0 || numberOfSegments < 1 || offset + numberOfSegments >= count)
        return Fail(InvalidParameter);
    // Tangents use the neighbours outside the chosen span, so the segments match the whole curve's.
    GraphicsPath whole;
    whole.AddCardinal(points, count, tension, false);
    const auto& wp = whole.m_points;
    std::vector<PointF> beziers(wp.begin() + offset * 3, wp.begin() + (offset + numberOfSegments) * 3 + 1);
    return AddBeziers(beziers.data(), INT(beziers.size()));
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
    if (addingPath->m_points.empty()) return Ok;
    std::vector<PointF> pts = addingPath->m_points;
    std::vector<BYTE> types = addingPath->m_types;
    if (connect && !m_newFigure && !m_points.empty()) {
        if (m_points.back() == pts[0]) {
            pts.erase(pts.begin());
            types.erase(types.begin());
        } else {
            types[0] = BYTE((types[0] & ~kTypeMask) | PathPointTypeLine);
        }
    }
    m_points.insert(m_points.end(), pts.begin(), pts.end());
    m_types.insert(m_types.end(), types.begin(), types.end());
    m_newFigure = addingPath->m_newFigure;
    return Ok;
}

Status GraphicsPath::Transform(const Matrix* matrix) {
    if (!matrix) return Ok;
    if (!m_points.empty()) matrix->TransformPoints(m_points.data(), INT(m_points.size()));
    return Ok;
}

Status GraphicsPath::Flatten(const Matrix* matrix, REAL flatness) {
    Transform(matrix);
    double tol = flatness > 0 ? flatness : 0.25;
    std::vector<PointF> pts;
    std::vector<BYTE> types;
    pts.reserve(m_points.size());
    types.reserve(m_types.size());
    for (size_t i = 0; i < m_points.size(); ++i) {
        BYTE t = m_types[i];
        if ((t & kTypeMask) == PathPointTypeBezier && i + 2 < m_points.size() && i > 0) {
            detail::FlattenBezier(m_points[i - 1], m_points[i], m_points[i + 1], m_points[i + 2], tol, pts);
            types.resize(pts.size(), PathPointTypeLine);
            types.back() |= BYTE(m_types[i + 2] & ~kTypeMask);
            i += 2;
            continue;
        }
        pts.push_back(m_points[i]);
        types.push_back(t);
    }
    m_points.swap(pts);
    m_types.swap(types);
    return Ok;
}

Status GraphicsPath::Widen(const Pen* pen, const Matrix* matrix, REAL flatness) {
    if (!pen) return Fail(InvalidParameter);
    Transform(matrix);
    double tol = flatness > 0 ? flatness : 0.25;
    auto polys = detail::StrokeOutline(detail::FlattenFigures(*this, tol), *pen, tol);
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
    m_fillMode = FillModeWinding;
    return Ok;
}

Status GraphicsPath::Reverse() {
    size_t n = m_points.size();
    if (n == 0) return Ok;
    std::vector<PointF> pts(m_points.rbegin(), m_points.rend());
    std::vector<BYTE> types(n);
    // Walk the figures of the original from last to first; within a figure the segment type that
    // ended at point j now ends at point j - 1.
    size_t end = n;
    size_t out = 0;
    while (end > 0) {
        size_t start = end - 1;
        while (start > 0 && (m_types[start] & kTypeMask) != PathPointTypeStart) --start;
        bool closed = m_types[end - 1] & PathPointTypeCloseSubpath;
        for (size_t j = end; j-- > start;) {
            BYTE t;
            if (j == end - 1)
                t = PathPointTypeStart;
            else
                t = BYTE(m_types[j + 1] & kTypeMask);
            t |= BYTE(m_types[j] & PathPointTypePathMarker);
            types[out++] = t;
        }
        if (closed) types[out - 1] |= PathPointTypeCloseSubpath;
        end = start;
    }
    m_points.swap(pts);
    m_types.swap(types);
    return Ok;
}

Status GraphicsPath::GetPathPoints(PointF* points, INT count) const {
    if (!points || count < GetPointCount()) return Fail(InsufficientBuffer);
    std::copy(m_points.begin(), m_points.end(), points);
    return Ok;
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const {
    if (!types || count < GetPointCount()) return Fail(InsufficientBuffer);
    std::copy(m_types.begin(), m_types.end(), types);
    return Ok;
}

Status GraphicsPath::GetPathData(PathData* pathData) const {
    if (!pathData) return Fail(InvalidParameter);
    delete[] pathData->Points;
    delete[] pathData->Types;
    pathData->Count = GetPointCount();
    pathData->Points = new PointF[m_points.size() + 1];
    pathData->Types = new BYTE[m_types.size() + 1];
    std::copy(m_points.begin(), m_points.end(), pathData->Points);
    std::copy(m_types.begin(), m_types.end(), pathData->Types);
    return Ok;
}

Status GraphicsPath::GetLastPoint(PointF* lastPoint) const {
    if (!lastPoint) return Fail(InvalidParameter);
    if (m_points.empty()) return Fail(InvalidParameter);
    *lastPoint = m_points.back();
    return Ok;
}

Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const {
    if (!bounds) return Fail(InvalidParameter);
    if (m_points.empty()) {
        *bounds = RectF();
        return Ok;
    }
    std::vector<PointF> pts = m_points;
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
        if (pen->GetStartCap() == LineCapSquare || pen->GetEndCap() == LineCapSquare) half *= std::sqrt(2.0);
        l -= half; t -= half; r += half; b += half;
        GraphicsPath copy(*this);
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
    auto polys = detail::FiguresToPolygons(detail::FlattenFigures(*this, 0.25));
    return detail::Contains(polys, point, m_fillMode == FillModeWinding);
}

bool GraphicsPath::IsOutlineVisible(const PointF& point, const Pen* pen, const Graphics*) const {
    if (!pen) return false;
    auto polys = detail::StrokeOutline(detail::FlattenFigures(*this, 0.25), *pen, 0.25, 1.0);
    return detail::Contains(polys, point, true);
}

}  // namespace Gdiplus
