/*
 * Builds, measures, intersects and draws circles and circular arcs in double coordinates. An arc
 * is a circle plus two end points, a mid point and two angles, and the order of the angles tells
 * which way it runs: an end angle above the start angle means counter-clockwise in a y-up frame.
 * The creation methods fix the circle first and then let SetAngles unwrap the angles; the
 * intersection and tangent methods solve for whole circles and keep the points whose angle passes
 * InRange. A failed creation returns -1 and leaves radius at -1.
 */
#include <algorithm>
#include <cmath>

#include "geometry/Edge2D.h"
#include "geometry/EdgeDetail.h"

namespace RazevoVari {

using detail::KeepPoints;
using detail::kRedPen;

namespace {

const CPen kThinRedPen{CPen::solid, 0, MakeColorRef(255, 0, 0)};

// The whole circle (or the arc from 'from' to 'to') through the device context's arc call, with the
// box of the circle rounded as the drawing has always rounded it.
void CircleArc(GdiDevice* dc, const Circle2D& c, CPoint from, CPoint to) {
    double cx = c.center.x, cy = c.center.y, r = c.radius;
    dc->Arc(TruncToInt(cx - r + 0.5), TruncToInt(cy - r + 0.5), TruncToInt(cx + r), TruncToInt(cy + r), from.x, from.y,
            to.x, to.y);
}

// The angle a of an end's new point, moved by a turn when it would pass the other end's angle: the
// arc keeps running from one end to the other the way it ran.
double EndAngle(double a, double own, double other) {
    // The angles stay unwrapped, so their order survives the move. With own = 6 and other = 1, a
    // new angle of 0.5 has dropped below other and becomes 0.5 + 2pi, about 6.78. An angle equal
    // to other is kept and gives a sweep of zero.
    if (other < own && a < other) return a + k2Pi;
    if (other > own && a > other) return a - k2Pi;
    return a;
}

// The point halfway round between the two angles, as far from the centre as p.
Vuvuva2D HalfwayPoint(const Vuvuva2D& center, double a1, double a2, const Vuvuva2D& p) {
    Vuvuva2D m(1, 0);
    // The average needs unwrapped angles: 3pi/4 and 5pi/4 give pi, while 3pi/4 and -3pi/4 would
    // give 0, the opposite side of the circle.
    m.SetAngle((a1 + a2) / 2);
    return center + m * (p - center).GetLen();
}

// An arc being made again: its type, its two end points and a cleared flag.
void Restart(Edge& arc, Vuvuva2D p1, Vuvuva2D p2) {
    // The ends are stored before the circle is worked out, so they hold the new points even when
    // the creation then fails.
    arc.type = kEdgeArc;
    arc.P1 = p1;
    arc.P2 = p2;
    arc.flag = false;
}

}  // namespace

// The limits b and c may come in either order; both belong to the range, which is widened by
// kEpsilon at each end.
bool ValueBetween(double a, double b, double c) {
    return std::min(b, c) - kEpsilon <= a && a <= std::max(b, c) + kEpsilon;
}

// ---- Circle2D

int Circle2D::CreateFrom3P(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D p3) {
    Vuvuva2D a = p3 - p1, b = p2 - p3;
    if (a * a < kSamePoint || b * b < kSamePoint) {
        radius = -1;
        return -1;
    }
    // The perpendicular bisectors of two chords give two linear equations for the centre, and h is
    // their determinant. It is 0 when the points lie on one line, and also when p1 equals p2, a
    // case the distance test above does not look at.
    double h = a ^ b;
    if (-kEpsilon < h && h < kEpsilon) {
        radius = -1;
        return -1;
    }
    // The right-hand sides with their signs turned, then Cramer's rule. For p1 (2, 0), p2 (0, 0)
    // and p3 (1, 1), h is 2 and e and f are both 1, so the centre is (1, 0) and the radius 1.
    double e = -((p3 * p3) - (p1 * p1)) / 2;
    double f = -((p2 * p2) - (p3 * p3)) / 2;
    center.x = ((p3.y - p1.y) * f - (p2.y - p3.y) * e) / h;
    center.y = ((p2.x - p3.x) * e - (p3.x - p1.x) * f) / h;
    radius = (p1 - center).GetLen();
    return 0;
}

// The distances from c to the two points must agree within kEpsilon. On failure the radius becomes
// -1 and the centre keeps its former value.
int Circle2D::CreateFromPPC(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D c) {
    radius = (c - p1).GetLen();
    if (std::fabs((c - p1).GetLen() - (c - p2).GetLen()) > kEpsilon) {
        radius = -1;
        return -1;
    }
    center = c;
    return 0;
}

Vuvuva2D Circle2D::GetP(double a) const {
    return center + Vuvuva2D(radius * std::cos(a), radius * std::sin(a));
}

// Gives 1 inside, 0 within kEpsilon of the outline and -1 outside.
int Circle2D::IsIn(Vuvuva2D p) const {
    double d = (p - center).GetLen();
    if (std::fabs(d - radius) < kEpsilon) return 0;
    return d < radius ? 1 : -1;
}

bool Circle2D::PointCircleInters(const Vuvuva2D& p) const {
    return std::fabs((p - center).GetLen() - radius) < kEpsilon;
}

// Returns -1 for the same circle twice, 0 for no meeting, 1 for circles that touch from outside
// and otherwise 2. Concentric circles of different radii leave with 0 before the division by b.
int Circle2D::CircleCircleInters(const Circle2D* other, Vuvuva2D& r1, Vuvuva2D& r2) const {
    Vuvuva2D v = other->center - center;
    double b = v.GetLen();
    double R = radius, rho = other->radius;
    if (b < kEpsilon && std::fabs(R - rho) < kEpsilon) return -1;
    if (std::fabs(b - rho - R) < kEpsilon) {
        Vuvuva2D u = v;
        u.SetLen(R);
        r1 = r2 = center + u;
        return 1;
    }
    if (R + rho < b || b < std::fabs(R - rho)) return 0;
    Vuvuva2D u = v;
    u.SetLen(R);
    // Law of cosines for the angle at this centre between the line of centres and a meeting point.
    // With both radii 5 and centres 6 apart the cosine is 36 / 60 = 0.6, so the points lie 3 along
    // the line and 4 to either side. The clamp keeps rounding from handing acos a value beyond 1.
    double t = std::acos(std::clamp((R * R + b * b - rho * rho) / (2 * R * b), -1.0, 1.0));
    r1 = center + u.Rotate(t);
    r2 = center + u.Rotate(-t);
    return 2;
}

int Circle2D::FindTangent(Vuvuva2D p, Vuvuva2D& t1, Vuvuva2D& t2) const {
    Vuvuva2D v = center - p;
    double a = v.GetLen(), R = radius;
    if (std::fabs(a - R) < kEpsilon) {
        t1 = p;
        return 1;
    }
    if (a < R - kEpsilon) return 0;
    // The chord between the touch points crosses the line to p at R * R / a from the centre, and g
    // is half its length. With R = 3 and a = 5 that is 1.8 from the centre and 2.4 to each side.
    Vuvuva2D toFoot = v * (R * R / (a * a));
    Vuvuva2D q = center - toFoot;
    double g = std::sqrt(std::max(0.0, R * R - (R * R / a) * (R * R / a)));
    Vuvuva2D n(-toFoot.y, toFoot.x);
    n.SetLen(g);
    t1 = q + n;
    t2 = q - n;
    return 2;
}

int Circle2D::FindTangent(const Circle2D* other, int sign, Edge* out) const {
    Vuvuva2D v = other->center - center;
    double b = v.GetLen(), delta = radius - other->radius;
    // Concentric circles have no outer tangent either.
    if (b < std::fabs(delta) || b < kEpsilon) return 0;
    // The radii to both touch points are parallel, so one angle serves both circles, and sign
    // picks the side. Radii 5 and 2 with centres 6 apart give acos(3 / 6), 60 degrees; equal radii
    // give 90.
    double t = std::acos(std::clamp(delta / b, -1.0, 1.0)) * sign;
    Vuvuva2D u1 = v, u2 = v;
    u1.SetLen(radius);
    u2.SetLen(other->radius);
    out->P1 = center + u1.Rotate(t);
    out->P2 = other->center + u2.Rotate(t);
    return 1;
}

// A circle is picked by its centre, not by its outline.
int Circle2D::IsSelected(double x, double y) const {
    return (Vuvuva2D(x, y) - center).GetLen() < kCircleHit ? 1 : 0;
}

void Circle2D::Draw(GdiDevice* dc, int mode) const {
    if (!dc) return;
    CPen old;
    if (mode != 0) old = dc->SelectPen(kRedPen);
    center.Draw(dc, mode);
    // With equal start and end points the arc call draws the full ellipse.
    CPoint s(TruncToInt(center.x), TruncToInt(center.y + radius));
    CircleArc(dc, *this, s, s);
    if (mode != 0) dc->SelectPen(old);
}

// ---- Arc2D

Arc2D::Arc2D(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D p3) : Edge(kEdgeArc) {
    // CreateFrom3P gives up before it sets mid and the angles, so they are filled in here. The
    // arguments run start, end, then the point between.
    if (CreateFrom3P(p1, p2, p3) != 0) {
        mid = p3;
        startAngle = (P1 - center).GetAngle();
        endAngle = (P2 - center).GetAngle();
    }
}

// The angles are taken as given, without unwrapping, so the caller chooses the direction and the
// sweep by their order.
Arc2D::Arc2D(const Circle2D* c, double a1, double a2) : Circle2D(c), Edge(kEdgeArc) {
    startAngle = a1;
    endAngle = a2;
    P1 = GetP(a1);
    P2 = GetP(a2);
    mid = GetP((a1 + a2) / 2);
}

// Shifts one angle by a whole turn where needed so that the end lies above the start for
// counter-clockwise and below it for clockwise. From 3pi/4 to -3pi/4 counter-clockwise, the end
// becomes 5pi/4, a quarter turn. Sort, SetMin, SetMax and EndAngle read the direction from this
// order. Equal angles are left alone.
void Arc2D::SetAngles(bool counterClockwise) {
    double s = (P1 - center).GetAngle(), e = (P2 - center).GetAngle();
    if (counterClockwise) {
        if (e - s > k2Pi)
            e -= k2Pi;
        else if (s > e) {
            if (s > kPi)
                s -= k2Pi;
            else
                e += k2Pi;
        }
    } else {
        if (s - e > k2Pi)
            s -= k2Pi;
        else if (s < e) {
            if (e > kPi)
                e -= k2Pi;
            else
                s += k2Pi;
        }
    }
    startAngle = s;
    endAngle = e;
}

int Arc2D::CreateFrom3P(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D p3) {
    Restart(*this, p1, p2);
    if (Circle2D::CreateFrom3P(p1, p2, p3) != 0) return -1;
    mid = p3;
    // A positive cross product puts mid to the right of the chord from P1 to P2, so the arc runs
    // counter-clockwise. P1 (1, 0), P2 (-1, 0) and mid (0, 1) give 2. Here mid is the caller's
    // point, which need not be halfway round.
    SetAngles(((mid - P1) ^ (P2 - P1)) > 0);
    return 0;
}

int Arc2D::CreateFromPPC(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D c, bool counterClockwise) {
    Restart(*this, p1, p2);
    if (Circle2D::CreateFromPPC(p1, p2, c) != 0) return -1;
    SetAngles(counterClockwise);
    mid = GetP((startAngle + endAngle) / 2);
    return 0;
}

int Arc2D::CreateLesserArc(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D c) {
    Restart(*this, p1, p2);
    if (Circle2D::CreateFromPPC(p1, p2, c) != 0) return -1;
    if ((p2 - c).GetAngle() - (p1 - c).GetAngle() > k2Pi) return CreateFromPPC(p1, p2, c, true);
    return CreateFromPPC(p2, p1, c, true);
}

// The stored angles can lie beyond the range a measured angle falls in, so a is also tried one
// turn up and one turn down. On an arc from 3pi/4 to 5pi/4, the angle -3pi/4 passes after a turn
// is added.
bool Arc2D::InRange(double a) const {
    return ValueBetween(a, startAngle, endAngle) || ValueBetween(a + k2Pi, startAngle, endAngle) ||
           ValueBetween(a - k2Pi, startAngle, endAngle);
}

// Angles and end points are swapped together so that they keep matching; the arc covers the same
// points as before, so mid stays valid.
void Arc2D::Sort() {
    if (endAngle < startAngle) {
        std::swap(startAngle, endAngle);
        std::swap(P1, P2);
    }
}

int Arc2D::SetP1(Vuvuva2D p) {
    // IsIn is the arc's own test here, so p must lie on the present arc: the end can be moved
    // inwards but not beyond the arc. On refusal nothing changes.
    if (IsIn(p) != 0) return -1;
    startAngle = EndAngle((p - center).GetAngle(), startAngle, endAngle);
    P1 = p;
    mid = HalfwayPoint(center, startAngle, endAngle, p);
    return 0;
}

int Arc2D::SetP2(Vuvuva2D p) {
    if (IsIn(p) != 0) return -1;
    endAngle = EndAngle((p - center).GetAngle(), endAngle, startAngle);
    P2 = p;
    mid = HalfwayPoint(center, startAngle, endAngle, p);
    return 0;
}

// Moves the end with the smaller angle, which is P2 on a clockwise arc.
int Arc2D::SetMin(Vuvuva2D p) { return endAngle < startAngle ? SetP2(p) : SetP1(p); }

int Arc2D::SetMax(Vuvuva2D p) { return endAngle > startAngle ? SetP2(p) : SetP1(p); }

bool Arc2D::PointArcInters(const Vuvuva2D& p) const {
    return PointCircleInters(p) && InRange((p - center).GetAngle());
}

int Arc2D::ArcCircleInters(const Circle2D* c, Vuvuva2D& r1, Vuvuva2D& r2) const {
    int n = CircleCircleInters(c, r1, r2);
    return KeepPoints(n, r1, r2, [this](const Vuvuva2D& p) { return InRange((p - center).GetAngle()); });
}

int Arc2D::ArcArcInters(const Arc2D* other, Vuvuva2D& r1, Vuvuva2D& r2) const {
    // The other arc's range filters the points first, then this arc's range filters what is left.
    int n = other->ArcCircleInters(this, r1, r2);
    return KeepPoints(n, r1, r2, [this](const Vuvuva2D& p) { return InRange((p - center).GetAngle()); });
}

int Arc2D::IsIn(Vuvuva2D p) const {
    Vuvuva2D a = p - center;
    int c = Circle2D::IsIn(p);
    // A point on the circle but off the arc counts as outside.
    if (c == 0) return InRange(a.GetAngle()) ? 0 : -1;
    if (c < 0) return -1;
    if (!InRange(a.GetAngle())) return -1;
    Vuvuva2D w = (P1 + P2) / 2.0 - center;
    // The difference can be a whole turn off, which does not matter since just its cosine is used.
    double phi = std::fabs(a.GetAngle() - w.GetAngle());
    double cs = std::cos(phi);
    double la = a.GetLen() * std::fabs(cs), lw = w.GetLen();
    if ((cs >= 0 && lw <= la) || (cs < 0 && lw > la)) return 1;
    return -1;
}

int Arc2D::FindTangent(const Circle2D* c, int sign, Line2D* out) const {
    // The line is written to out even when its touch point lies off the arc and the result is 0.
    if (Circle2D::FindTangent(c, sign, out) != 1) return 0;
    return InRange((out->P1 - center).GetAngle()) ? 1 : 0;
}

int Arc2D::FindTangent(const Arc2D* other, int sign, Line2D* out) const {
    // The cast selects the circle overload; without it this method and the other arc's would call
    // each other endlessly. Because the other arc does the work, P1 of the line touches that arc
    // and P2 touches this one.
    if (other->FindTangent(static_cast<const Circle2D*>(this), sign, out) != 1) return 0;
    return InRange((out->P2 - center).GetAngle()) ? 1 : 0;
}

int Arc2D::FindTangent(Vuvuva2D p, Vuvuva2D& out, int dir) const {
    Vuvuva2D t[2];
    int n = Circle2D::FindTangent(p, t[0], t[1]);
    int kept = 0;
    for (int i = 0; i < n && i < 2; ++i)
        if (InRange((t[i] - center).GetAngle())) t[kept++] = t[i];
    // Starts from the end of the arc that lies furthest to one side as seen from p: clockwise in a
    // y-up frame for dir 1, counter-clockwise for -1. Touch points on the arc then replace it if
    // they lie further still. The result 0 means that out is an end point, not a touch point.
    out = dir * ((P1 - p) ^ (P2 - p)) < 0 ? P2 : P1;
    int taken = 0;
    for (int i = 0; i < kept; ++i) {
        if (dir * ((out - p) ^ (t[i] - p)) < 0) {
            out = t[i];
            taken = 1;
        }
    }
    return taken;
}

int Arc2D::FindInter(const Edge* e, Vuvuva2D& r1, Vuvuva2D& r2) const {
    if (!e) return 0;
    if (e->type == kEdgeArc) {
        const Arc2D* a = dynamic_cast<const Arc2D*>(e);
        return a ? ArcArcInters(a, r1, r2) : 0;
    }
    // Lines and segments solve this case themselves, with the arc as their argument.
    if (e->type == kEdgeLine || e->type == kEdgeSegment) return e->FindInter(this, r1, r2);
    return 0;
}

int Arc2D::IsSelected(double x, double y) const {
    Vuvuva2D a = Vuvuva2D(x, y) - center;
    return std::fabs(a.GetLen() - radius) < kArcHit && InRange(a.GetAngle()) ? 1 : 0;
}

void Arc2D::Draw(GdiDevice* dc, int mode) const {
    if (!dc) return;
    CPen old;
    if (mode != 0) old = dc->SelectPen(kThinRedPen);
    center.Draw(dc, mode);
    // The arc runs clockwise on screen from its start to its end; the device context's arc runs
    // counter-clockwise, so it is handed the ends the other way round to draw this arc and not the rest
    // of the circle.
    CircleArc(dc, *this, EndPoint(), StartPoint());
    if (mode != 0) dc->SelectPen(old);
}

}  // namespace RazevoVari
