/*
 * Supplies the geometry of figures that follow a centre line: paths from contours, frame layout,
 * snapping and the painting of a band. Points and rails stay in contour coordinates; a frame
 * matrix carries them into the object's box, and the world matrix from there to the document.
 * Rails::Build fills the three lists that Extent, Ring and DrawBand only read, so it must come
 * first.
 */
#include "editor/shapes/lines/LineFrames.h"

#include <cmath>

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace LineFrames {

namespace {

// Magnitudes below this count as zero, both for box sides and for direction components.
constexpr double kTiny = 1e-10;
constexpr float kMinExtent = 0.1f;
constexpr float kPieceOverlap = 2.0f;  // each body piece reaches this far into the next
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// A line from (0, 5) to (100, 5) has a box of height 0 and gets 100 x 0.1. LayOut cannot map
// through a reference box with a zero side.
RectF Thicken(RectF b) {
    NormalizeRectF(b);
    if (b.Width < kTiny) b.Width = kMinExtent;
    if (b.Height < kTiny) b.Height = kMinExtent;
    return b;
}

std::vector<PointF> WholeVertices(const RazevoVari::Bound& contour) {
    std::vector<PointF> pts;
    POSITION pos = contour.GetPointHeadPosition();
    for (int i = 0; i < contour.GetPointCount() && pos; ++i) {
        const RazevoVari::Vuvuva2D v = contour.GetPointNext(pos);
        // trunc cuts towards zero: 3.7 becomes 3 and -3.7 becomes -3.
        pts.emplace_back(float(std::trunc(v.x)), float(std::trunc(v.y)));
    }
    return pts;
}

std::unique_ptr<GraphicsPath> Spline(const RazevoVari::Bound& contour, float tension) {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    const std::vector<PointF> pts = WholeVertices(contour);
    // No points give an empty path, not a null pointer, so callers can use the result unchecked.
    if (pts.empty()) return path;
    if (contour.closed) path->AddClosedCurve(pts.data(), int(pts.size()), tension);
    else path->AddCurve(pts.data(), int(pts.size()), tension);
    return path;
}

std::unique_ptr<GraphicsPath> Polyline(const RazevoVari::Bound& contour) {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    const std::vector<PointF> pts = WholeVertices(contour);
    if (pts.empty()) return path;
    path->AddLines(pts.data(), int(pts.size()));
    if (contour.closed) path->CloseFigure();
    return path;
}

std::vector<PointF> SplinePoints(const RazevoVari::Bound& contour, float tension, const Matrix& frame,
                                 const Matrix& world) {
    if (contour.GetPointCount() == 0) return {};
    std::unique_ptr<GraphicsPath> path = Spline(contour, tension);
    // Frame first, then world, and flattening last, so that the tolerance of 0.001 holds in world
    // units whatever the scaling.
    path->Transform(&frame);
    path->Transform(&world);
    path->Flatten(nullptr, 0.001f);
    return path->Points();
}

int SnapBehind(const std::vector<PointF>& points, float reach, PointF& pt) {
    for (const PointF& q : points) {
        // Accepts a square that starts at q and excludes its far sides: with q = (10, 10) and
        // reach 5, each coordinate may run from 10 to just under 15. The first match in list order
        // wins, even if a later point is nearer.
        if (q.X <= pt.X && pt.X < q.X + reach && q.Y <= pt.Y && pt.Y < q.Y + reach) {
            pt = q;
            return 1;
        }
    }
    return 0;
}

int SnapNearest(const std::vector<PointF>& points, PointF& pt) {
    float best = 10000.0f;
    const PointF* found = nullptr;
    for (const PointF& q : points) {
        const float d = float(PointDistance(q.X, q.Y, pt.X, pt.Y));
        // <= admits a point exactly 10000 away and lets the later of two equally near points win.
        if (d <= best) {
            best = d;
            found = &q;
        }
    }
    if (!found) return 0;
    pt = *found;
    return 1;
}

RectF Bounds(const std::vector<PointF>& a, const std::vector<PointF>& b) {
    RectF box;
    bool any = false;
    for (const std::vector<PointF>* pts : {&a, &b}) {
        if (pts->empty()) continue;
        GraphicsPath path;
        path.AddLines(pts->data(), int(pts->size()));
        RectF r;
        path.GetBounds(&r);
        NormalizeRectF(r);
        // The first box is taken as it is; a union with the default box would drag the result to
        // the origin.
        if (any) RectF::Union(box, box, r);
        else box = r;
        any = true;
    }
    return box;
}

RectF PathBounds(const GraphicsPath& path) {
    RectF b;
    path.GetBounds(&b);
    return Thicken(b);
}

void LayOut(CDrawObj& obj, RectF b, bool layout, bool place) {
    obj.m_rcSaved = b;
    // A first layout takes the bounds as the frame. Later ones carry the new bounds through the
    // mapping from the old reference box to the frame, which keeps a stretch: reference width 100,
    // frame width 200 and new bounds 150 wide give a frame 300 wide. Equal bounds leave the frame
    // alone.
    if (!obj.m_bPlaced || obj.m_rcReference.Width == 0 || obj.m_rcReference.Height == 0) {
        obj.m_rcBound = b;
    } else if (!b.Equals(obj.m_rcReference)) {
        const PointF p1 = MapPointBetweenRects(PointF(b.X, b.Y), obj.m_rcReference, obj.m_rcBound);
        const PointF p2 = MapPointBetweenRects(PointF(b.X + b.Width, b.Y + b.Height), obj.m_rcReference, obj.m_rcBound);
        obj.m_rcBound = RectF(p1.X, p1.Y, p2.X - p1.X, p2.Y - p1.Y);
        NormalizeRectF(obj.m_rcBound);
    }
    // Replaced only now, because the mapping above needs the old reference.
    obj.m_rcReference = b;
    if (place) obj.m_bPlaced = 1;
    if (layout && !obj.m_bFillAdjusted) obj.m_rcLayout = obj.m_rcBound;
}

void MoveFrame(CDrawObj& obj, double dx, double dy, bool layoutToo) {
    PointF v{float(dx), float(dy)};
    // The frame lies in the object's own axes, so the vector is turned back into them first; for a
    // figure rotated by 90 degrees a sideways move changes Y. Without an inverse nothing moves.
    if (!obj.InverseTransformVuvuva(v)) return;
    obj.m_rcBound.X += v.X;
    obj.m_rcBound.Y += v.Y;
    if (!layoutToo) return;
    obj.m_rcLayout.X += v.X;
    obj.m_rcLayout.Y += v.Y;
}

void Rails::Build(const std::vector<PointF>& line, float radius) {
    Clear();
    // Pieces without length have no direction: drop the repeated point.
    for (const PointF& p : line)
        if (centre.empty() || !(p.X == centre.back().X && p.Y == centre.back().Y)) centre.push_back(p);
    // Each point is offset by the normal of the segment that starts there; the last point reuses
    // the previous normal. From (0, 0) to (10, 0) with radius 6, n is (0, -1), so left runs at y =
    // -6 and right at y = 6. A single point keeps n at zero and both rails fall on the centre.
    PointF n(0, 0);
    for (size_t k = 0; k < centre.size(); ++k) {
        if (k + 1 < centre.size()) {
            const double dx = centre[k + 1].X - centre[k].X, dy = centre[k + 1].Y - centre[k].Y;
            const double len = std::hypot(dx, dy);
            n = PointF(float(dy / len), float(-dx / len));
        }
        left.emplace_back(centre[k].X + radius * n.X, centre[k].Y + radius * n.Y);
        right.emplace_back(centre[k].X - radius * n.X, centre[k].Y - radius * n.Y);
    }
}

RectF Rails::Extent() const { return Thicken(Bounds(right, left)); }

std::unique_ptr<GraphicsPath> Rails::Ring(const Matrix& frame) const {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    std::vector<PointF> pts(right);
    // Out along the right rail and back along the left, so the outline runs round the band instead
    // of crossing it.
    pts.insert(pts.end(), left.rbegin(), left.rend());
    if (pts.size() >= 2) {
        path->AddLines(pts.data(), int(pts.size()));
        path->CloseFigure();
    }
    path->Transform(&frame);
    return path;
}

int GetRadiusProperty(const CDrawObj& obj, const std::string& name, PropertyValue& value, float radius) {
    // The qualified call bypasses the virtual override. CDrawRailChain's override calls this
    // function, so a virtual call would recurse without end.
    if (obj.CDrawObj::GetPropertyValue(name, value)) return 1;
    if (name != "半径") return 0;
    value = radius;
    return 1;
}

int SetRadiusProperty(CDrawObj& obj, const std::string& name, const PropertyValue& value, float& radius,
                      bool& changed) {
    changed = false;
    // Qualified for the same reason as in GetRadiusProperty. A value that does not convert leaves
    // both radius and 'changed' as they are.
    if (obj.CDrawObj::SetPropertyValue(name, value)) return 1;
    if (name != "半径") return 0;
    if (const std::optional<float> v = PropertyConv::ToFloat(value)) {
        radius = *v;
        changed = true;
    }
    return 0;
}

// Radians, not confined to one turn starting at 0: (0, -1) gives -pi/2, (1, -1) gives 7pi/4 and
// (1, 0) gives 2pi. That suits a rotation, where whole turns cancel out.
float VuvuvaAngle(PointF v) {
    if (v.X > -kTiny && v.X < kTiny) return v.Y >= kTiny ? 1.5707964f : -1.5707964f;
    const float a = std::atan(v.Y / v.X);
    if (v.X <= -kTiny) return a + float(kPi);
    return v.Y >= kTiny ? a : a + float(2 * kPi);
}

float BendShift(PointF previous, PointF current, float radius) {
    const double mx0 = double(previous.X) + current.X, my0 = double(previous.Y) + current.Y;
    const double mlen = std::hypot(mx0, my0);
    if (mlen < 1e-6) return 0.0f;  // a turn back on itself has no bisector
    const double mx = mx0 / mlen, my = my0 / mlen;
    const double den = mx * current.X + my * current.Y;
    if (std::fabs(den) < 1e-6) return 0.0f;
    // Radius times the tangent of half the turn, from the cross and dot products with the
    // bisector. With radius 6, (1, 0) followed by (0, 1) gives 6, and followed by (0, -1) gives
    // -6. A zero 'previous', as for the first piece, gives 0.
    return float(radius * (mx * current.Y - my * current.X) / den);
}

void DrawBand(CDrawObj& obj, Gdiplus::Graphics* g, const Rails& rails, float radius, const Matrix& frame,
              bool joined) {
    const std::vector<PointF>& c = rails.centre;
    PointF v(0, 0);
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        const PointF d(c[i + 1].X - c[i].X, c[i + 1].Y - c[i].Y);
        const float len = std::hypot(d.X, d.Y);
        // len is not zero here, since Rails::Build drops repeated points.
        const PointF u(d.X / len, d.Y / len);
        const float length = i + 2 == c.size() ? len : len + kPieceOverlap;
        const float t = BendShift(v, u, radius);
        GraphicsPath piece;
        piece.AddRectangle(RectF(c[i].X - radius, c[i].Y - t, 2 * radius, length));
        // EndContainer restores the transform for the next piece. A new container starts with
        // default quality settings, so the smoothing mode is set again inside it.
        const auto state = g->BeginContainer();
        g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(obj.m_nSmoothingMode));
        g->MultiplyTransform(&frame);
        g->TranslateTransform(c[i].X, c[i].Y);
        // The rectangle is laid out along +Y from c[i], hence the 90 degrees taken off to point it
        // along d.
        g->RotateTransform(float(VuvuvaAngle(d) * 180.0 / kPi - 90.0));
        g->TranslateTransform(-c[i].X, -c[i].Y);
        obj.FillPath(g, &piece, obj.m_fill);
        g->EndContainer(state);
        v = u;
    }
    if (rails.right.size() < 2) return;
    if (joined) {
        std::unique_ptr<GraphicsPath> ring = rails.Ring(frame);
        obj.DrawOutline(g, ring.get(), obj.m_line);
        return;
    }
    for (const std::vector<PointF>* rail : {&rails.right, &rails.left}) {
        GraphicsPath path;
        path.AddLines(rail->data(), int(rail->size()));
        // Transforms the points, not the graphics, so a stretched frame does not widen the pen.
        path.Transform(&frame);
        obj.DrawOutline(g, &path, obj.m_line);
    }
}

}  // namespace LineFrames
