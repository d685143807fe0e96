/*
 * Turns path figures into polygons and does the geometry on them. Curves are first flattened to
 * polylines. A stroke is then built from those by removing repeated points, cutting back ends for
 * custom caps, splitting into dashes, and offsetting each piece by half the pen width, with cap
 * shapes collected alongside. The parts are merged by a Clipper union, or just listed together
 * when a figure has very many dashes. Boolean operations take the same trip to Clipper integers
 * and back, while the point test works directly on the REAL coordinates.
 */
#include "platform/GdiplusDetail.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

#include "platform/ClampedInt.h"
#include "platform/GdiplusPen.h"

namespace Gdiplus::detail {

namespace {

namespace CL = ClipperLib;

// Coordinates, offset distances and arc tolerances must all carry this factor when handed to
// Clipper: 1.5 units become 1536. Leaving it off one of them would shrink that quantity 1024 times
// against the rest.
constexpr double kScale = 1024.0;  // Clipper works on integers: 1/1024 of a world unit
constexpr double kPi = 3.14159265358979323846;
// Bounds of the work one path asks for, whatever its size: segments of one flattened Bezier, dashes of
// one figure (the rest of a longer figure is stroked solid), and a pen at most this many flattening
// tolerances wide (a quarter of a device pixel each when drawing: some four million pixels).
constexpr int kMaxBezierSegments = 10000;
constexpr size_t kMaxDashes = 10000;
constexpr double kMaxWidthInTolerances = 16777216.0;
// Beyond this many dashes in one figure each dash is outlined alone and the pieces are not joined into
// one outline: they are filled together by the winding rule. (Joining thousands of dashes along one
// line costs their square.)
constexpr size_t kMaxJoinedDashes = 500;

// Working arithmetic is done in double, and P() narrows to REAL only when a point is stored.
struct Vec {
    double x, y;
};
Vec V(const PointF& p) { return {p.X, p.Y}; }
PointF P(const Vec& v) { return PointF(REAL(v.x), REAL(v.y)); }
double Len(Vec v) { return std::hypot(v.x, v.y); }

CL::IntPoint ToInt(double x, double y) { return CL::IntPoint(CL::cInt(std::llround(x * kScale)), CL::cInt(std::llround(y * kScale))); }
CL::Path ToInt(const std::vector<PointF>& pts) {
    CL::Path out;
    out.reserve(pts.size());
    for (const auto& p : pts) out.push_back(ToInt(p.X, p.Y));
    return out;
}
CL::Paths ToInt(const Polygons& polys) {
    CL::Paths out;
    out.reserve(polys.size());
    for (const auto& p : polys) out.push_back(ToInt(p));
    return out;
}
// Paths of fewer than three points enclose no area and are dropped, so each returned polygon has
// at least three. Hole paths come back as ordinary polygons and stay holes only through their
// direction or the fill rule.
Polygons FromInt(const CL::Paths& paths) {
    Polygons out;
    out.reserve(paths.size());
    for (const auto& path : paths) {
        if (path.size() < 3) continue;
        std::vector<PointF> poly;
        poly.reserve(path.size());
        for (const auto& ip : path) poly.emplace_back(REAL(ip.X / kScale), REAL(ip.Y / kScale));
        out.push_back(std::move(poly));
    }
    return out;
}

// A polygon of our own making, oriented so that unions under the winding rule add it.
void AddOwn(CL::Paths& into, CL::Path path) {
    if (path.size() < 3) return;
    // All pieces need the same direction: under the non-zero rule a +1 piece overlapping a -1
    // piece sums to 0, which would leave a hole where they overlap.
    if (!CL::Orientation(path)) CL::ReversePath(path);
    into.push_back(std::move(path));
}

// A chord spanning an angle 'step' departs from the circle by radius * (1 - cos(step / 2));
// setting that equal to the tolerance gives the step. Radius 10 with tolerance 0.25 gives a step
// of about 0.448, hence 14.02 and so 15 segments.
int CircleSegments(double radius, double tolerance) {
    // Also keeps the acos argument within 0..1 and avoids dividing by a zero radius.
    if (radius <= tolerance) return 8;
    double step = 2 * std::acos(1 - tolerance / radius);
    return ClampedInt(std::ceil(2 * kPi / step), 8, 720);  // a step of 0 (a huge radius) asks for the most
}

// Common form of line caps and dash caps, so that AddEnd serves both. Cap values without a case of
// their own become Flat, which adds nothing beyond the butt end.
enum class EndShape { Flat, Square, Round, Triangle };

EndShape FromLineCap(LineCap cap) {
    switch (cap) {
        case LineCapSquare: return EndShape::Square;
        case LineCapRound: return EndShape::Round;
        case LineCapTriangle: return EndShape::Triangle;
        default: return EndShape::Flat;
    }
}

EndShape FromDashCap(DashCap cap) {
    switch (cap) {
        case DashCapRound: return EndShape::Round;
        case DashCapTriangle: return EndShape::Triangle;
        default: return EndShape::Flat;
    }
}

// The end shape at point e with outward unit direction d.
void AddEnd(CL::Paths& into, Vec e, Vec d, double half, EndShape shape, double tolerance) {
    // The direction turned a quarter, so e + n * half and e - n * half are the two corners of the
    // butt end.
    Vec n{-d.y, d.x};
    CL::Path poly;
    switch (shape) {
        case EndShape::Flat: return;
        // With e = (10,0), d = (1,0) and half = 2, the corners are (10,2), (12,2), (12,-2) and
        // (10,-2): the square starts on the butt edge and reaches half a width beyond it.
        case EndShape::Square:
            poly = {ToInt(e.x + n.x * half, e.y + n.y * half),
                    ToInt(e.x + n.x * half + d.x * half, e.y + n.y * half + d.y * half),
                    ToInt(e.x - n.x * half + d.x * half, e.y - n.y * half + d.y * half),
                    ToInt(e.x - n.x * half, e.y - n.y * half)};
            break;
        case EndShape::Triangle:
            poly = {ToInt(e.x + n.x * half, e.y + n.y * half), ToInt(e.x + d.x * half, e.y + d.y * half),
                    ToInt(e.x - n.x * half, e.y - n.y * half)};
            break;
        // A full circle, not a half one: its inner half lies over the stroke and disappears in the
        // fill. It does not depend on d, so it can also draw a dot for a piece that has no
        // direction.
        case EndShape::Round: {
            int segs = CircleSegments(half, tolerance);
            for (int i = 0; i < segs; ++i) {
                double a = 2 * kPi * i / segs;
                poly.push_back(ToInt(e.x + half * std::cos(a), e.y + half * std::sin(a)));
            }
            break;
        }
    }
    AddOwn(into, std::move(poly));
}

double PolylineLength(const std::vector<PointF>& pts) {
    double total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += Len({double(pts[i].X) - pts[i - 1].X, double(pts[i].Y) - pts[i - 1].Y});
    return total;
}

// Removes the first 'distance' of length from the polyline (it may become a single point or empty).
void TrimStart(std::vector<PointF>& pts, double distance) {
    if (distance <= 0 || pts.size() < 2) return;
    double left = distance;
    size_t i = 1;
    for (; i < pts.size(); ++i) {
        Vec a = V(pts[i - 1]), b = V(pts[i]);
        double l = Len({b.x - a.x, b.y - a.y});
        if (l >= left && l > 0) {
            double t = left / l;
            PointF cut = P({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            // Keeps the start point of the cut segment as a slot for the cut point, which
            // overwrites it on the next line.
            pts.erase(pts.begin(), pts.begin() + long(i - 1));
            pts[0] = cut;
            return;
        }
        left -= l;
    }
    // The distance exceeds the whole length, so nothing is left; callers must expect an empty
    // polyline.
    pts.clear();
}

void TrimEnd(std::vector<PointF>& pts, double distance) {
    std::reverse(pts.begin(), pts.end());
    TrimStart(pts, distance);
    std::reverse(pts.begin(), pts.end());
}

// Outward unit direction at the end pts.back() of a polyline, looking back 'lookBack' along it (at
// least to the previous distinct point).
bool EndDirection(const std::vector<PointF>& pts, double lookBack, Vec* dir) {
    if (pts.size() < 2) return false;
    Vec e = V(pts.back());
    double walked = 0;
    Vec q = e;
    for (size_t i = pts.size() - 1; i-- > 0;) {
        Vec a = V(pts[i + 1]), b = V(pts[i]);
        double l = Len({b.x - a.x, b.y - a.y});
        if (walked + l >= lookBack && l > 0) {
            double t = (lookBack - walked) / l;
            q = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            if (Len({e.x - q.x, e.y - q.y}) > 1e-9) break;
        }
        walked += l;
        q = b;
    }
    Vec d{e.x - q.x, e.y - q.y};
    double l = Len(d);
    if (l <= 1e-12) return false;
    *dir = {d.x / l, d.y / l};
    return true;
}

// The miter limit is not part of the join type; it goes to the ClipperOffset constructor.
CL::JoinType JoinOf(LineJoin join) {
    switch (join) {
        case LineJoinRound: return CL::jtRound;
        case LineJoinBevel: return CL::jtSquare;
        default: return CL::jtMiter;
    }
}

// A custom cap placed at end e with outward direction d: its fill or its stroke outline.
void AddCustomCap(CL::Paths& into, const CustomLineCap& cap, Vec e, Vec d, double penWidth, double tolerance) {
    double s = penWidth * cap.GetWidthScale();
    // Cap space has its y axis along the outward direction and its origin at the line's end. With
    // s = 4, e = (10,0) and d = (1,0), cap point (0,1) lands on (14,0) and (1,0) on (10,-4).
    Vec xAxis{d.y, -d.x};
    Matrix frame(REAL(xAxis.x * s), REAL(xAxis.y * s), REAL(d.x * s), REAL(d.y * s), REAL(e.x), REAL(e.y));
    if (cap.HasFill()) {
        GraphicsPath fill(cap.FillPath());
        fill.Transform(&frame);
        CL::Paths polys = ToInt(FiguresToPolygons(FlattenFigures(fill, tolerance)));
        // Resolving the fill by the even-odd rule here yields outlines whose holes run opposite to
        // their outer contours, so they survive the later non-zero fill together with the stroke.
        CL::Clipper c;
        c.AddPaths(polys, CL::ptSubject, true);
        CL::Paths solved;
        c.Execute(CL::ctUnion, solved, CL::pftEvenOdd, CL::pftEvenOdd);
        into.insert(into.end(), solved.begin(), solved.end());
    }
    if (cap.StrokePath().GetPointCount() > 0) {
        GraphicsPath stroke(cap.StrokePath());
        stroke.Transform(&frame);
        // The cap's shape is scaled by the width scale through the frame, but its lines are drawn
        // at the plain pen width. The miter limit here is fixed at 10, independent of the pen's.
        CL::ClipperOffset off(10.0, tolerance * kScale);
        for (const auto& f : FlattenFigures(stroke, tolerance)) {
            if (f.points.size() < 2) continue;
            // A closed figure is stroked along both its sides as a ring; an open one gets butt
            // ends.
            off.AddPath(ToInt(f.points), JoinOf(cap.GetStrokeJoin()), f.closed ? CL::etClosedLine : CL::etOpenButt);
        }
        CL::Paths solved;
        off.Execute(solved, penWidth / 2 * kScale);
        into.insert(into.end(), solved.begin(), solved.end());
    }
}

// The outline of one open piece with butt ends on its own: a straight piece is its rectangle.
void OutlineAlone(CL::Paths& into, const std::vector<PointF>& p, CL::JoinType join, double miter, double half,
                  double tolerance) {
    // The rectangle needs no offsetting, which keeps thousands of straight dashes cheap. For (0,0)
    // to (10,0) with half = 2 it is (0,2), (10,2), (10,-2), (0,-2).
    if (p.size() == 2) {
        Vec a = V(p[0]), b = V(p[1]);
        Vec d{b.x - a.x, b.y - a.y};
        const double l = Len(d);
        // Equal points have no direction to build a normal from; the negated test also stops a NaN
        // length.
        if (!(l > 0)) return;
        Vec n{-d.y / l * half, d.x / l * half};
        AddOwn(into, {ToInt(a.x + n.x, a.y + n.y), ToInt(b.x + n.x, b.y + n.y), ToInt(b.x - n.x, b.y - n.y),
                      ToInt(a.x - n.x, a.y - n.y)});
        return;
    }
    // A fresh offsetter for each piece, since one shared by all pieces would join them in its
    // Execute.
    CL::ClipperOffset offset(miter, tolerance * kScale);
    offset.AddPath(ToInt(p), join, CL::etOpenButt);
    CL::Paths outline;
    offset.Execute(outline, half * kScale);
    into.insert(into.end(), outline.begin(), outline.end());
}

// Splits a polyline into dashes. Each dash knows whether it touches the polyline's start or end.
struct Dash {
    std::vector<PointF> points;
    // These choose the cap: an end that touches the polyline's end takes the pen's line cap, a cut
    // end takes the dash cap.
    bool atStart, atEnd;
};

// Pattern entries are lengths in world units, dash first, then gap, alternating. With {6,2},
// offset 7 and a line of length 20, the walk starts 1 before the end of a gap and gives dashes
// 1-7, 9-15 and 17-20, the last one marked atEnd.
std::vector<Dash> SplitDashes(const std::vector<PointF>& pts, const std::vector<double>& pattern, double offset) {
    std::vector<Dash> out;
    double period = 0;
    for (double v : pattern) period += v;
    // Without a usable pattern, or with a lone point, the input is passed on as a single piece
    // having both line caps.
    if (!(period > 0) || pts.size() < 2) return {{pts, true, true}};
    size_t idx = 0;
    double phase = std::fmod(offset, period);
    // fmod keeps the sign of the offset: -1 with period 8 gives -1, which becomes 7. A NaN phase
    // becomes 0.
    if (!(phase >= 0)) phase = phase < 0 ? phase + period : 0;
    // Ends because the phase is not above the period, the sum of all entries; afterwards it lies
    // inside entry idx.
    while (phase >= pattern[idx]) {
        phase -= pattern[idx];
        idx = (idx + 1) % pattern.size();
    }
    double remaining = pattern[idx] - phase;  // left in the current dash or gap
    // Even entries are dashes. This holds across the wrap from last to first only if the pattern
    // has an even number of entries.
    bool on = idx % 2 == 0;
    // A line that begins in a gap has no dash touching its start, so the start cap is not drawn
    // there.
    Dash cur{{}, on, false};
    if (on) cur.points.push_back(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) {
        Vec a = V(pts[i - 1]), b = V(pts[i]);
        double l = Len({b.x - a.x, b.y - a.y});
        double pos = 0;
        // Strictly greater, so a dash that ends exactly at the last point is not closed here but
        // after the loop, where it is marked atEnd and gets the end cap. Entering the loop also
        // means l > 0, which the division relies on.
        while (l - pos > remaining) {
            pos += remaining;
            PointF q = P({a.x + (b.x - a.x) * pos / l, a.y + (b.y - a.y) * pos / l});
            if (on) {
                cur.points.push_back(q);
                out.push_back(cur);
                cur = Dash{{}, false, false};
            } else {
                cur = Dash{{q}, false, false};
            }
            on = !on;
            // Checked after a dash has just been stored, so q is that dash's end and the solid
            // rest continues from it. The result can thus hold kMaxDashes + 1 pieces.
            if (out.size() >= kMaxDashes) {
                // Enough dashes: the rest of the figure goes on as one piece from here.
                cur = Dash{{q}, false, false};
                cur.points.insert(cur.points.end(), pts.begin() + long(i), pts.end());
                cur.atEnd = true;
                out.push_back(cur);
                return out;
            }
            idx = (idx + 1) % pattern.size();
            remaining = pattern[idx];
        }
        // The unused part of the current dash or gap carries over to the next segment, so dashes
        // bend around corners instead of restarting there.
        remaining -= l - pos;
        if (on) cur.points.push_back(pts[i]);
    }
    if (on && cur.points.size() >= 2) {
        cur.atEnd = true;
        out.push_back(cur);
    }
    return out;
}

// Patterns are given in multiples of the pen width and returned in world units: the dash style
// with width 2 gives {6,2}. An unlisted style leaves the pattern empty, which SplitDashes treats
// as solid.
std::vector<double> DashPattern(const Pen& pen, double width) {
    std::vector<double> unit;
    switch (pen.GetDashStyle()) {
        case DashStyleDash: unit = {3, 1}; break;
        case DashStyleDot: unit = {1, 1}; break;
        case DashStyleDashDot: unit = {3, 1, 1, 1}; break;
        case DashStyleDashDotDot: unit = {3, 1, 1, 1, 1, 1}; break;
        case DashStyleCustom: {
            INT n = pen.GetDashPatternCount();
            std::vector<REAL> v(size_t(std::max(n, 0)));
            if (n > 0) pen.GetDashPattern(v.data(), n);
            unit.assign(v.begin(), v.end());
            break;
        }
        default: break;
    }
    if (unit.size() % 2 == 1) unit.insert(unit.end(), unit.begin(), unit.end());
    // Negative entries become 0, as the walk in SplitDashes needs lengths that never run
    // backwards.
    for (auto& v : unit) v = std::max(v, 0.0) * width;
    return unit;
}

}  // namespace

static Polygons StrokeOutlineUnchecked(const std::vector<Figure>& figures, const Pen& pen, double tolerance,
                                       double widthFloor);

void FlattenBezier(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3, double tolerance,
                   std::vector<PointF>& out) {
    Vec a = V(p0), b = V(p1), c = V(p2), d = V(p3);
    // Distance of the controls from the chord: the curve lies in their convex hull, so controls close
    // to the chord make the chord itself good enough.
    auto segDist = [&](Vec p) {
        Vec ab{d.x - a.x, d.y - a.y};
        double l2 = ab.x * ab.x + ab.y * ab.y;
        // The clamp measures to the chord itself, not to its endless line, so a control in line
        // with the chord but far past its end still forces subdivision. When both ends coincide,
        // the distance is taken to that point.
        double t = l2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l2, 0.0, 1.0) : 0.0;
        return Len({p.x - (a.x + ab.x * t), p.y - (a.y + ab.y * t)});
    };
    if (segDist(b) <= tolerance && segDist(c) <= tolerance) {
        out.push_back(p3);
        return;
    }
    // Uniform steps: n segments keep the chords within 3/4 * L / n^2 of the curve, L the largest second
    // difference of the control points.
    double l1 = Len({a.x - 2 * b.x + c.x, a.y - 2 * b.y + c.y});
    double l2 = Len({b.x - 2 * c.x + d.x, b.y - 2 * c.y + d.y});
    double L = std::max(l1, l2);
    // For (0,0), (0,100), (100,100), (100,0) and tolerance 0.25, L is about 141.4, the root about
    // 20.6, and the curve gets 21 segments.
    const int n = ClampedInt(std::ceil(std::sqrt(0.75 * L / tolerance)), 1, kMaxBezierSegments);
    for (int i = 1; i < n; ++i) {
        double t = double(i) / n, u = 1 - t;
        double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        out.push_back(P({w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y}));
    }
    // The end point is stored as given rather than evaluated, so the next segment starts exactly
    // where this one stops.
    out.push_back(p3);
}

std::vector<Figure> FlattenFigures(const GraphicsPath& path, double tolerance) {
    std::vector<Figure> figures;
    const auto& pts = path.Points();
    const auto& types = path.Types();
    for (size_t i = 0; i < pts.size(); ++i) {
        // The type byte also carries flags such as the close mark, which must be masked off before
        // comparing.
        BYTE kind = types[i] & PathPointTypePathTypeMask;
        // The empty check opens a figure even if the first point is not marked as a start, so
        // back() is valid and the Bezier branch has a previous point to read.
        if (kind == PathPointTypeStart || figures.empty()) {
            figures.push_back({});
            figures.back().points.push_back(pts[i]);
        } else if (kind == PathPointTypeBezier && i + 2 < pts.size()) {
            FlattenBezier(pts[i - 1], pts[i], pts[i + 1], pts[i + 2], tolerance, figures.back().points);
            // Moves on to the curve's end point, so the close test below reads the flag of that
            // point.
            i += 2;
        } else {
            figures.back().points.push_back(pts[i]);
        }
        if (types[i] & PathPointTypeCloseSubpath) figures.back().closed = true;
    }
    return figures;
}

// Open figures are included too: for filling, the last point is implicitly joined to the first.
Polygons FiguresToPolygons(const std::vector<Figure>& figures) {
    Polygons out;
    for (const auto& f : figures)
        if (f.points.size() >= 3) out.push_back(f.points);
    return out;
}

Polygons StrokeOutline(const std::vector<Figure>& figures, const Pen& pen, double tolerance, double widthFloor) {
    // Clipper refuses coordinates beyond its range by throwing; such strokes have no outline.
    try {
        // The guard spans the whole call, so one figure out of range empties the result for all
        // figures.
        return StrokeOutlineUnchecked(figures, pen, tolerance, widthFloor);
    } catch (const CL::clipperException&) {
        return {};
    }
}

// Line bodies gather in 'offset' and are expanded together at the end; cap shapes gather in
// 'extra', and pieces of heavily dashed figures in 'separate'. Each figure passes through
// cleaning, custom caps, dashing and end caps in that order, because each step works on the points
// the previous one left.
static Polygons StrokeOutlineUnchecked(const std::vector<Figure>& figures, const Pen& pen, double tolerance,
                                       double widthFloor) {
    double width = std::max(double(pen.GetWidth()), widthFloor);
    // A zero, negative or NaN width with no floor to raise it is drawn one unit wide.
    if (!(width > 0)) width = 1;
    width = std::min(width, tolerance * kMaxWidthInTolerances);
    const double half = width / 2;
    const CL::JoinType join = JoinOf(pen.GetLineJoin());
    const double miter = std::max(double(pen.GetMiterLimit()), 1.0);
    CL::ClipperOffset offset(miter, tolerance * kScale);
    CL::Paths extra;     // caps and custom caps
    CL::Paths separate;  // dashes outlined alone
    const bool dashed = pen.GetDashStyle() != DashStyleSolid;
    const std::vector<double> pattern = dashed ? DashPattern(pen, width) : std::vector<double>{};
    const EndShape dashEnd = FromDashCap(pen.GetDashCap());

    for (const auto& fig : figures) {
        std::vector<PointF> pts;
        for (const auto& p : fig.points)
            if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
        // The closing edge is implied, so a repeated first point would only add an edge of no
        // length.
        if (fig.closed && pts.size() >= 2 && pts.front() == pts.back()) pts.pop_back();
        if (pts.empty()) continue;

        EndShape startShape = FromLineCap(pen.GetStartCap());
        EndShape endShape = FromLineCap(pen.GetEndCap());
        if (!fig.closed && pts.size() >= 2) {
            // Custom caps sit at the figure's ends along the line and shorten it by their inset.
            const CustomLineCap* caps[2] = {pen.CustomStartCap(), pen.CustomEndCap()};
            double insets[2] = {0, 0};
            Vec dirs[2];
            bool have[2] = {false, false};
            for (int k = 0; k < 2; ++k) {
                if (!caps[k]) continue;
                // Base inset 1 with width 4 and width scale 0.5 shortens the line by 2.
                insets[k] = caps[k]->GetBaseInset() * width * caps[k]->GetWidthScale();
                std::vector<PointF> seq = pts;
                // EndDirection looks at the back of a polyline, so the start cap needs the points
                // reversed to get its outward direction.
                if (k == 0) std::reverse(seq.begin(), seq.end());
                have[k] = EndDirection(seq, insets[k], &dirs[k]);
            }
            // Taken before trimming: the custom cap stays at the figure's original end while the
            // line is cut back behind it.
            Vec ends[2] = {V(pts.front()), V(pts.back())};
            double total = PolylineLength(pts);
            // Insets that use up the whole line leave no body, yet the custom caps are still added
            // below.
            if (insets[0] + insets[1] >= total && (insets[0] > 0 || insets[1] > 0)) {
                pts.clear();
            } else {
                TrimStart(pts, insets[0]);
                TrimEnd(pts, insets[1]);
            }
            for (int k = 0; k < 2; ++k) {
                if (!caps[k] || !have[k]) continue;
                AddCustomCap(extra, *caps[k], ends[k], dirs[k], width, tolerance);
                (k == 0 ? startShape : endShape) = FromLineCap(caps[k]->GetBaseCap());
            }
            if (pts.empty()) continue;
        }

        std::vector<Dash> pieces;
        if (dashed) {
            std::vector<PointF> run = pts;
            // Repeats the first point so that dashes also cover the closing edge.
            if (fig.closed) run.push_back(pts.front());
            // The dash offset, like the pattern, is in pen widths and must be scaled by the same
            // effective width.
            pieces = SplitDashes(run, pattern, pen.GetDashOffset() * width);
            if (fig.closed)
                for (auto& d : pieces) d.atStart = d.atEnd = false;
        } else if (fig.closed) {
            // A closed solid figure has no ends, so it skips the cap code; one reduced to a single
            // point draws nothing.
            if (pts.size() >= 2) offset.AddPath(ToInt(pts), join, CL::etClosedLine);
            continue;
        } else {
            pieces.push_back({pts, true, true});
        }

        const bool alone = pieces.size() > kMaxJoinedDashes;
        for (const auto& piece : pieces) {
            const auto& p = piece.points;
            if (p.size() >= 2) {
                if (alone) OutlineAlone(separate, p, join, miter, half, tolerance);
                else offset.AddPath(ToInt(p), join, CL::etOpenButt);
            }
            EndShape s0 = piece.atStart ? startShape : dashEnd;
            EndShape s1 = piece.atEnd ? endShape : dashEnd;
            // A piece of one point has no direction, so only a round cap shows, as a dot; flat,
            // square and triangular caps draw nothing.
            if (p.size() < 2) {
                if (p.size() == 1 && (s0 == EndShape::Round || s1 == EndShape::Round))
                    AddEnd(extra, V(p[0]), {1, 0}, half, EndShape::Round, tolerance);
                continue;
            }
            Vec d;
            std::vector<PointF> rev(p.rbegin(), p.rend());
            if (EndDirection(rev, 0, &d)) AddEnd(extra, V(p.front()), d, half, s0, tolerance);
            if (EndDirection(p, 0, &d)) AddEnd(extra, V(p.back()), d, half, s1, tolerance);
        }
    }

    CL::Paths lines;
    offset.Execute(lines, half * kScale);
    // If even one figure was outlined in pieces, everything skips the final union, and overlapping
    // polygons are returned as they are. The caller must then fill with the winding rule, as
    // even-odd would leave gaps at overlaps.
    if (!separate.empty()) {
        lines.insert(lines.end(), separate.begin(), separate.end());
        lines.insert(lines.end(), extra.begin(), extra.end());
        return FromInt(lines);
    }
    CL::Clipper c;
    c.AddPaths(lines, CL::ptSubject, true);
    c.AddPaths(extra, CL::ptSubject, true);
    CL::Paths solved;
    // Merges bodies with caps so that overlaps count once; the inner contours of closed strokes
    // remain as holes.
    c.Execute(CL::ctUnion, solved, CL::pftNonZero, CL::pftNonZero);
    return FromInt(solved);
}

// The function-level try also covers AddPaths, which throws for coordinates out of range; such
// input gives an empty result.
Polygons Union(const Polygons& polygons, bool winding) try {
    CL::Clipper c;
    c.AddPaths(ToInt(polygons), CL::ptSubject, true);
    CL::Paths solved;
    CL::PolyFillType rule = winding ? CL::pftNonZero : CL::pftEvenOdd;
    c.Execute(CL::ctUnion, solved, rule, rule);
    return FromInt(solved);
} catch (const CL::clipperException&) {
    return {};
}

// Each set keeps its own fill rule, so a winding region can be combined with an alternate one
// without normalising either first.
Polygons Combine(const Polygons& subject, bool subjectWinding, const Polygons& clip, bool clipWinding,
                 int clipType) try {
    CL::Clipper c;
    c.AddPaths(ToInt(subject), CL::ptSubject, true);
    c.AddPaths(ToInt(clip), CL::ptClip, true);
    CL::Paths solved;
    // The order must match the clipType numbers in the header. Values outside are clamped: -1 acts
    // as intersection, 7 as xor.
    static const CL::ClipType types[4] = {CL::ctIntersection, CL::ctUnion, CL::ctDifference, CL::ctXor};
    c.Execute(types[std::clamp(clipType, 0, 3)], solved, subjectWinding ? CL::pftNonZero : CL::pftEvenOdd,
              clipWinding ? CL::pftNonZero : CL::pftEvenOdd);
    return FromInt(solved);
} catch (const CL::clipperException&) {
    return {};
}

// Casts a ray from p towards larger x and counts edges over all polygons at once, so holes and
// nested contours take part. Inside two nested contours of the same direction there are 2
// crossings and a winding of 2: inside by winding, outside by alternate.
bool Contains(const Polygons& polygons, const PointF& p, bool winding) {
    int wind = 0, crossings = 0;
    const double px = p.X, py = p.Y;
    for (const auto& poly : polygons) {
        size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            double x0 = poly[i].X, y0 = poly[i].Y;
            double x1 = poly[(i + 1) % n].X, y1 = poly[(i + 1) % n].Y;
            // An end at exactly py counts as not above it, so a ray through a shared vertex is not
            // counted twice, and horizontal edges are skipped, keeping the division below off
            // zero. For a square from (0,0) to (10,10), (5,0) is inside and (5,10) is outside.
            if ((y0 <= py) != (y1 <= py)) {
                double x = x0 + (py - y0) * (x1 - x0) / (y1 - y0);
                if (x > px) {
                    ++crossings;
                    wind += y1 > y0 ? 1 : -1;
                }
            }
        }
    }
    return winding ? wind != 0 : (crossings % 2) == 1;
}

// Adds to whatever 'out' already holds; it is not reset here.
void PolygonsToPath(const Polygons& polygons, GraphicsPath& out) {
    for (const auto& poly : polygons) out.AddPolygon(poly.data(), INT(poly.size()));
}

}  // namespace Gdiplus::detail
