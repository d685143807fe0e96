#include "editor/view/BrushTrace.h"

#include <algorithm>
#include <cmath>

#include "editor/shapes/lines/DrawBezier.h"
#include "geometry/DPHull.h"
#include "geometry/Edge2D.h"
#include "geometry/Vuvuva2D.h"

using Gdiplus::Point;
using RazevoVari::Scanline;
using RazevoVari::Vuvuva2D;

namespace BrushTrace {

// --- scan conversion ---------------------------------------------------------------------------------

std::vector<Scanline> ScanlinesFromPolygon(const Point* points, int first, int count) {
    struct Edge {
        int top, bottom;
        int x;     // current x, 24.8 fixed point
        int step;  // x step per row, 24.8 fixed point
    };
    std::vector<Edge> edges;
    for (int i = 0; i < count; ++i) {
        Point a = points[first + i];
        Point b = points[first + (i + 1) % count];
        if (a.Y == b.Y) continue;
        if (a.Y > b.Y) std::swap(a, b);
        edges.push_back({a.Y, b.Y, a.X * 256, ((b.X - a.X) * 256) / (b.Y - a.Y)});
    }
    std::vector<Scanline> spans;
    if (edges.empty()) return spans;
    std::stable_sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.top < r.top; });

    int bottom = edges.front().bottom;
    for (const Edge& e : edges) bottom = std::max(bottom, e.bottom);
    std::vector<Edge> active;
    size_t next = 0;
    for (int y = edges.front().top; y < bottom;) {
        while (next < edges.size() && edges[next].top == y) active.push_back(edges[next++]);
        std::stable_sort(active.begin(), active.end(), [](const Edge& l, const Edge& r) { return l.x < r.x; });
        for (size_t i = 0; i + 1 < active.size(); i += 2) {
            const int x = (active[i].x + 255) >> 8;  // rounded up
            const int length = (active[i + 1].x >> 8) - x;
            if (length > 0) spans.emplace_back(x, y, length);
        }
        ++y;
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge& e) { return e.bottom == y; }),
                     active.end());
        for (Edge& e : active) e.x += e.step;
    }
    return spans;
}

// --- contour walk --------------------------------------------------------------------------------------

namespace {

bool IsSet(const RazevoVari::BitVuvuva2D& mask, const CRect& window, int x, int y) {
    return window.PtInRect(CPoint(x, y)) && mask.GetValue(x, y) != 0;
}

int Sign(int v) { return (v > 0) - (v < 0); }

// The boundary of the region whose top-left cell is s, walked with the region on the right.
std::vector<Point> WalkBoundary(const RazevoVari::BitVuvuva2D& mask, const CRect& window, Point s) {
    std::vector<Point> corners;
    Point c = s, p(s.X, s.Y + 1);
    // A boundary has at most four corners per cell: the cap only guards against a broken mask.
    const long long cap = 4LL * (window.Width() + 1) * (window.Height() + 1) + 8;
    for (long long steps = 0; steps < cap; ++steps) {
        const int dx = c.X - p.X, dy = c.Y - p.Y;
        const int lx = c.X + (dx + dy + 2) / 2 - 1, ly = c.Y + (dy - dx + 2) / 2 - 1;
        const int rx = c.X + (dx - dy + 2) / 2 - 1, ry = c.Y + (dx + dy + 2) / 2 - 1;
        Point n;
        if (IsSet(mask, window, lx, ly))
            n = Point(c.X + dy, c.Y - dx);  // turn left
        else if (IsSet(mask, window, rx, ry))
            n = Point(c.X + dx, c.Y + dy);  // straight on
        else
            n = Point(c.X - dy, c.Y + dx);  // turn right
        if (Sign(n.X - c.X) != Sign(dx) || Sign(n.Y - c.Y) != Sign(dy)) corners.push_back(c);
        p = c;
        c = n;
        if (c == s) break;
    }
    return corners;
}

}  // namespace

bool TraceContours(RazevoVari::BitVuvuva2D& mask, const CRect& window, CPoint origin, std::vector<LineList>& out) {
    if (mask.IsEmpty()) return false;
    bool found = false;
    int x = window.left, y = window.top;
    for (;;) {
        // The next set cell in row order from the scan position.
        bool hit = false;
        for (; y < window.bottom && !hit; ++y, x = window.left) {
            for (; x < window.right; ++x) {
                if (mask.GetValue(x, y) != 0) {
                    hit = true;
                    break;
                }
            }
            if (hit) break;
        }
        if (!hit) return found;

        const std::vector<Point> corners = WalkBoundary(mask, window, Point(x, y));
        for (const Scanline& span : ScanlinesFromPolygon(corners.data(), 0, int(corners.size()))) mask.Invert(span);
        if (corners.size() > 2) {
            LineList contour;
            contour.closed = 1;
            contour.points.reserve(corners.size());
            for (const Point& pt : corners) contour.points.emplace_back(pt.X + origin.x, pt.Y + origin.y);
            out.push_back(std::move(contour));
            found = true;
        }
        if (mask.GetValue(x, y) != 0) ++x;  // a cell the inversion left set would be found again
    }
}

// --- simplification ---------------------------------------------------------------------------------

LineList SimplifyContour(const LineList& contour, double tolerance) {
    const int n = int(contour.points.size());
    std::vector<double> xy(size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        xy[size_t(i) * 2] = contour.points[size_t(i)].X;
        xy[size_t(i) * 2 + 1] = contour.points[size_t(i)].Y;
    }
    auto* pairs = reinterpret_cast<double(*)[2]>(xy.data());
    ArithmeticCore::CDPHull hull;
    hull.SetTol(tolerance);
    hull.SetCurve(n, pairs);
    hull.Approximate();
    LineList kept;
    kept.closed = 1;
    for (int i : hull.GetResultIndices())
        kept.points.emplace_back(RazevoVari::TruncToInt(pairs[i][0]), RazevoVari::TruncToInt(pairs[i][1]));
    return kept;
}

// --- Bezier paths ------------------------------------------------------------------------------------

namespace {

Point Mid(Point a, Point b) { return Point((a.X + b.X) / 2, (a.Y + b.Y) / 2); }
Vuvuva2D V(Point p) { return Vuvuva2D(p.X, p.Y); }
Point Truncated(const Vuvuva2D& v) { return Point(RazevoVari::TruncToInt(v.x), RazevoVari::TruncToInt(v.y)); }

struct NodeControls {
    Point in, out;
};

// A crossing on the tangent, pulled back towards the anchor to at most 'maxArm' from it.
Point Clamped(Point anchor, const Vuvuva2D& hit, double maxArm) {
    Vuvuva2D arm = hit - V(anchor);
    const double len = arm.GetLen();
    if (len <= maxArm) return Truncated(hit);
    arm.SetLen(maxArm);
    return Truncated(V(anchor) + arm);
}

// The controls of a node at 'anchor' on a circle with centre 'centre' (when there is one): the tangent at
// the anchor (reach 'arm' on either side) meets the lines from the centre through 'towardIn' and
// 'towardOut'. A control without a crossing stays on the anchor; when the tangents are nearly parallel
// the crossing lies far off, and the control is held to 'maxArm' from the anchor along the tangent.
NodeControls TangentControls(bool hasCentre, const Vuvuva2D& centre, Point anchor, double arm, Point towardIn,
                             Point towardOut, double maxArm) {
    NodeControls controls{anchor, anchor};
    if (!hasCentre) return controls;
    Vuvuva2D t = centre - V(anchor);
    if (!(t.GetLen() > 0) || !std::isfinite(t.GetLen())) return controls;
    t.SetUnit();
    const Vuvuva2D tangentDir(t.y, -t.x);
    const RazevoVari::Line2D tangent(V(anchor) - tangentDir * arm, V(anchor) + tangentDir * arm);
    Vuvuva2D hit;
    const RazevoVari::Line2D toIn(centre, V(towardIn));
    if (tangent.LineLineInters(&toIn, hit) == 1 && std::isfinite(hit.x) && std::isfinite(hit.y))
        controls.in = Clamped(anchor, hit, maxArm);
    const RazevoVari::Line2D toOut(centre, V(towardOut));
    if (tangent.LineLineInters(&toOut, hit) == 1 && std::isfinite(hit.x) && std::isfinite(hit.y))
        controls.out = Clamped(anchor, hit, maxArm);
    return controls;
}

// The node on the edge a-b of the corner a, b, c.
void AddEdgeNode(CDrawBezier* path, Point a, Point b, Point c) {
    const Point m1 = Mid(a, b), m2 = Mid(b, c);
    RazevoVari::Circle2D circle;
    const bool ok = circle.CreateFrom3P(V(a), V(m2), V(m1)) == 0;
    const NodeControls nc = TangentControls(ok, circle.center, m1, 6.0, Mid(a, m1), Mid(m1, m2), V(b).disFrom(V(a)));
    path->AddNode(m1, nc.in, nc.out, 1);
}

}  // namespace

int BuildPathFromContour(const LineList& contour, CDrawBezier* path) {
    const std::vector<Point>& p = contour.points;
    const int n = int(p.size());
    auto addPoint = [path](Point q) { path->AddPoint(Gdiplus::PointF(float(q.X), float(q.Y))); };
    if (n < 2) return 0;
    if (n == 2) {
        addPoint(p[0]);
        addPoint(p[1]);
        return 0;
    }
    if (n == 3) {
        addPoint(p[0]);
        RazevoVari::Circle2D circle;
        const bool ok = circle.CreateFrom3P(V(p[0]), V(p[1]), V(p[2])) == 0;
        const double maxArm = std::max(V(p[1]).disFrom(V(p[0])), V(p[2]).disFrom(V(p[1])));
        const NodeControls nc = TangentControls(ok, circle.center, p[1], 20.0, Mid(p[0], p[1]), Mid(p[1], p[2]), maxArm);
        path->AddNode(p[1], nc.in, nc.out, 1);
        addPoint(p[2]);
        return 1;
    }
    // One node per edge, the last edge p[n-1]-p[0] closing the path.
    for (int i = 2; i < n; ++i) AddEdgeNode(path, p[size_t(i - 2)], p[size_t(i - 1)], p[size_t(i)]);
    AddEdgeNode(path, p[size_t(n - 2)], p[size_t(n - 1)], p[0]);
    AddEdgeNode(path, p[size_t(n - 1)], p[0], p[1]);
    path->m_bClosed = 1;
    return n;
}

}  // namespace BrushTrace
