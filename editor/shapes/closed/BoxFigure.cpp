/*
 * Builds the outlines of box-shaped figures and serves their drawing, hit testing, snapping and
 * corner editing. Paths start out in the figure's own frame: the drawing passes put the world
 * matrix on the Graphics, while the outline searches bring their candidates into world
 * coordinates. Functions that compare in the figure's frame instead invert the matrix for the
 * given point and give up when that fails. The figure's state stays in the CDrawObj passed in, and
 * a snap reports its hit by overwriting the caller's point.
 */
#include "editor/shapes/closed/BoxFigure.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "editor/model/GeometryLimits.h"
#include "editor/shapes/ShapePasses.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace BoxFigure {

RectF Normalized(RectF r) {
    NormalizeRectF(r);
    return r;
}

std::unique_ptr<GraphicsPath> EllipsePath(const RectF& r) {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    path->AddEllipse(Normalized(r));
    return path;
}

// The whole corner is compared with the side, so two corners can at most meet in the middle:
// corner 16 on a side of 100 gives 8, on a side of 10 it gives 5.
float ClampedHalfCorner(float corner, float side) {
    const float half = corner * 0.5f;
    return 2 * half >= side ? side * 0.5f : half;
}

namespace {

// Four quarter arcs of a 2a x 2b box at the corners of (x, y)-(right, bottom), clockwise from the
// top left, closed. Without a corner box (a or b 0) the figure is the plain rectangle.
void AddCorners(GraphicsPath& path, float x, float y, float right, float bottom, float a, float b) {
    if (!(a > 0 && b > 0)) {
        path.AddRectangle(RectF(x, y, right - x, bottom - y));
        return;
    }
    path.StartFigure();
    // GDI+ angles run clockwise from the x axis, so 180 plus 90 is the top-left quarter. Each
    // further arc is joined to the one before by a straight line, which makes the top, right and
    // bottom sides; CloseFigure adds the left one.
    path.AddArc(x, y, 2 * a, 2 * b, 180, 90);
    path.AddArc(right - 2 * a, y, 2 * a, 2 * b, 270, 90);
    path.AddArc(right - 2 * a, bottom - 2 * b, 2 * a, 2 * b, 0, 90);
    path.AddArc(x, bottom - 2 * b, 2 * a, 2 * b, 90, 90);
    path.CloseFigure();
}

}  // namespace

void AddRoundRect(GraphicsPath& path, const RectF& given, float cw, float ch) {
    const RectF r = Normalized(given);
    AddCorners(path, r.X, r.Y, r.X + r.Width, r.Y + r.Height, ClampedHalfCorner(cw, r.Width),
               ClampedHalfCorner(ch, r.Height));
}

void AddRoundRectWhole(GraphicsPath& path, const RectF& r, float cw, float ch) {
    // The edges are truncated, not the width: X 10.7 with Width 20.6 gives x 10 and right 31, a
    // span of 21.
    const float x = std::trunc(r.X), y = std::trunc(r.Y);
    const float right = std::trunc(r.X + r.Width), bottom = std::trunc(r.Y + r.Height);
    float a = std::trunc(cw * 0.5f), b = std::trunc(ch * 0.5f);
    if (2 * a >= r.Width) a = std::trunc(r.Width * 0.5f);
    if (2 * b >= r.Height) b = std::trunc(r.Height * 0.5f);
    AddCorners(path, x, y, right, bottom, a, b);
}

void AddStraightSides(GraphicsPath& path, float x, float y, float right, float bottom, float a, float b) {
    path.StartFigure();
    path.AddLine(x, y + b, x, bottom - b);
    path.AddLine(x + a, bottom, right - a, bottom);
    path.AddLine(right, bottom - b, right, y + b);
    path.AddLine(right - a, y, x + a, y);
}

void DrawPasses(CDrawObj& o, Gdiplus::Graphics* g, GraphicsPath* path) {
    if (!g || !path) return;
    {
        // The inner block ends this container before the marks are drawn, because handles are
        // already in world coordinates and would otherwise go through the world matrix twice.
        ShapePasses::WorldFrame frame(g, o.m_nSmoothingMode, o.m_matTransform);
        o.FillPath(g, path, o.m_fill);
        o.DrawOutline(g, path, o.m_line);
        o.DrawText(g, path, o.m_text);
    }
    o.DrawHandleMarks(g);
}

void DrawShadowPass(CDrawObj& o, Gdiplus::Graphics* g, GraphicsPath* path) {
    if (!g || !path || o.m_shadow->GetShadowStyle() <= 0) return;
    const PointF offset(o.m_shadow->GetXOffsert(), o.m_shadow->GetYOffsert());
    ShapePasses::WorldFrame frame(g, o.m_nSmoothingMode, o.m_matTransform, offset);
    o.DrawShadowFill(g, path, o.m_shadow);
}

std::unique_ptr<Gdiplus::Pen> GuidePen(Gdiplus::Color color) {
    return std::unique_ptr<Gdiplus::Pen>(CreateStylePen(kGuideStyle, color, 0, 0));
}

void DrawSquareGuide(Gdiplus::Graphics* g, const RectF& r, Gdiplus::Color line) {
    auto falling = GuidePen(Gdiplus::Color(kGuideAlpha, line.GetR(), line.GetG(), 0));
    auto square = GuidePen(Gdiplus::Color(kGuideAlpha, 200, line.GetG(), line.GetB()));
    if (square && std::trunc(r.Width) == std::trunc(r.Height))
        g->DrawLine(square.get(), r.X, r.Y + r.Height, r.X + r.Width, r.Y);
    // The end uses the width on both axes, which keeps the line at 45 degrees: a 100 x 60 box at
    // the origin gets a line to (120, 120).
    if (falling) g->DrawLine(falling.get(), r.X, r.Y, r.X + r.Width + kGuideReach, r.Y + r.Width + kGuideReach);
}

RectF SquareGuideArea(const RectF& r) {
    const float side = r.Width + kGuideReach;
    return RectF(r.X, r.Y, std::max(r.Width, side), std::max(r.Height, side));
}

void DrawMarksAt(const CDrawObj& o, Gdiplus::Graphics* g, std::initializer_list<int> handles, int mode) {
    if (!g || !o.m_bShowMarks) return;
    auto pen = ShapePasses::StylePen(ShapePasses::kSolidStyle, ShapePasses::kMarkBlue, 1.0f);
    if (!pen) return;
    const auto state = g->BeginContainer();
    g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(o.m_nSmoothingMode));
    for (int n : handles) {
        const PointF p = o.GetHandle(n, mode);
        g->DrawLine(pen.get(), p.X - 2, p.Y - 2, p.X + 2, p.Y + 2);
        g->DrawLine(pen.get(), p.X + 2, p.Y - 2, p.X - 2, p.Y + 2);
    }
    g->EndContainer(state);
}

int SnapToHandles(const CDrawObj& o, PointF& pt, std::initializer_list<int> handles, int mode) {
    const float half = o.m_fHandleSize + 3;
    int place = 0;
    for (int n : handles) {
        // Counts list places, not handle numbers: with the list {2, 4, 6, 8} a hit on handle 6
        // answers 3.
        ++place;
        const PointF h = o.GetHandle(n, mode);
        if (RectF(h.X - half, h.Y - half, 2 * half, 2 * half).Contains(pt)) {
            pt = h;
            return place;
        }
    }
    return -1;
}

PointF WorldRotateCenter(const CDrawObj& o) {
    // The centre is stored in the reference frame, so it must be carried into the bounds before
    // the world matrix applies.
    PointF c = MapPointBetweenRects(o.m_ptRotateCenter, o.m_rcReference, o.m_rcBound);
    o.TransformPoint(c);
    return c;
}

bool SnapToSides(const CDrawObj& o, const std::vector<PointF>& ends, PointF& pt, PointF centre, float reach) {
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
        const std::optional<PointF> x = o.SegmentsIntersect(ends[i], ends[i + 1], pt, centre);
        if (x && PointDistance(x->X, x->Y, pt.X, pt.Y) <= reach) {
            pt = *x;
            return true;
        }
    }
    return false;
}

bool SnapToCorner(const std::vector<PointF>& points, PointF& pt, float reach) {
    for (const PointF& q : points) {
        // The box extends right and down from q only: with reach 5, a point 4 to the right hits
        // and a point 1 to the left does not.
        if (q.X <= pt.X && pt.X < q.X + reach && q.Y <= pt.Y && pt.Y < q.Y + reach) {
            pt = q;
            return true;
        }
    }
    return false;
}

std::vector<PointF> FlatPoints(GraphicsPath& path, const Gdiplus::Matrix& world, float flatness) {
    // Flatten rewrites the path in place, so afterwards the caller's path holds world points and
    // no curves.
    path.Flatten(&world, flatness);
    return path.Points();
}

PointF CornerHandlePoint(const CDrawObj& o, float cw, float ch) {
    const RectF r = Normalized(o.m_rcBound);
    PointF p(r.X + r.Width - cw * 0.5f, r.Y + r.Height - ch * 0.5f);
    o.TransformPoint(p);
    return p;
}

bool DragCornerHandle(const CDrawObj& o, const PointF& pt, float& cw, float& ch) {
    PointF p = pt;
    if (!o.InverseTransformPoint(p)) return false;
    const RectF r = Normalized(o.m_rcBound);
    const float right = r.X + r.Width, bottom = r.Y + r.Height;
    // With bounds 100 x 60 at the origin, a point at (92, 52) gives a corner of 16 x 16, the
    // inverse of CornerHandlePoint. A point at (30, 52) is held at the middle, 50, and gives cw
    // 100, the full width.
    if (p.X > right - 1) p.X = right - 1;
    else if (p.X < r.X + r.Width * 0.5f) p.X = r.X + r.Width * 0.5f;
    if (p.Y > bottom - 1) p.Y = bottom - 1;
    else if (p.Y < r.Y + r.Height * 0.5f) p.Y = r.Y + r.Height * 0.5f;
    cw = 2 * (right - p.X);
    ch = 2 * (bottom - p.Y);
    return true;
}

void SerializeCorners(CArchive& ar, float& cw, float& ch) {
    if (ar.IsStoring()) {
        ar << cw << ch;
        return;
    }
    float w = 0, h = 0;
    ar >> w >> h;
    GeometryLimits::Require(GeometryLimits::InRange(w) && GeometryLimits::InRange(h), "rounded figure: the corner");
    cw = w;
    ch = h;
}

PointF SideMiddleVertex(const CDrawObj& o, int n) {
    const RectF& r = o.m_rcReference;
    const float cx = r.X + r.Width * 0.5f, cy = r.Y + r.Height * 0.5f;
    PointF p(cx, r.Y);
    if (n == 2) p = PointF(r.X + r.Width, cy);
    else if (n == 3) p = PointF(cx, r.Y + r.Height);
    else if (n == 4) p = PointF(r.X, cy);
    p = MapPointBetweenRects(p, o.m_rcReference, o.m_rcBound);
    o.TransformPoint(p);
    return p;
}

int NearestOnInscribedEllipse(const CDrawObj& o, PointF& pt) {
    // Line width 3 and pick distance 5 give a reach of 5.5, truncated to 5, so the box spans q - 5
    // up to but excluding q + 7. The first match in path order wins, not the nearest.
    const float t = std::trunc(OutlineReach(o));
    for (const PointF& q : FlatPoints(*EllipsePath(o.m_rcBound), o.m_matTransform, kNearestFlatness)) {
        if (q.X - t <= pt.X && pt.X < q.X + t + 2 && q.Y - t <= pt.Y && pt.Y < q.Y + t + 2) {
            pt = q;
            return 1;
        }
    }
    return 0;
}

float OutlineReach(const CDrawObj& o) { return o.m_line->GetLineWidth() + 0.5f * o.m_fPickDistance; }

bool OnOutline(const CDrawObj& o, const GraphicsPath& path, PointF pt) {
    // The point is a copy taken into the figure's frame, so the path is tested in that frame and
    // the reach counts in its units. As a pen width, the reach spreads half to each side of the
    // outline.
    if (!o.InverseTransformPoint(pt)) return false;
    const Gdiplus::Pen pen(Gdiplus::Color(ShapePasses::kHandleOutline), OutlineReach(o));
    return path.IsOutlineVisible(pt, &pen);
}

int NearestOnBoundSides(const CDrawObj& o, PointF& pt) {
    constexpr double kFarthest = 1000.0;
    const RectF r = Normalized(o.GetPosition());
    // Left side down, bottom, right side up, top back to the start.
    PointF corners[5] = {{r.X, r.Y}, {r.X, r.Y + r.Height}, {r.X + r.Width, r.Y + r.Height}, {r.X + r.Width, r.Y}, {r.X, r.Y}};
    o.m_matTransform.TransformPoints(corners, 5);
    const PointF centre = WorldRotateCenter(o);
    // A candidate has to be strictly nearer than this; if none is, the point stays as it was and
    // the answer is still 1.
    double best = kFarthest;
    PointF answer = pt;
    for (int i = 0; i + 1 < 5; ++i) {
        const std::optional<PointF> x = o.SegmentsIntersect(corners[i], corners[i + 1], pt, centre);
        if (!x) continue;
        const double d = PointDistance(x->X, x->Y, pt.X, pt.Y);
        if (d < best) {
            best = d;
            answer = *x;
        }
    }
    for (const PointF& c : corners) {
        // Truncation favours corners: one 5.9 away counts as 5 and beats a crossing at 5.3, but
        // not one at exactly 5.
        const double d = std::trunc(PointDistance(c.X, c.Y, pt.X, pt.Y));
        if (d < best) {
            best = d;
            answer = c;
        }
    }
    pt = answer;
    return 1;
}

}  // namespace BoxFigure
