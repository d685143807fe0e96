/*
 * Measures, intersects, picks and draws straight lines and segments. The calculations start from
 * P1 and the direction P2 - P1, with * between vectors as the dot product and ^ as the cross
 * product. FindInter chooses the routine by the other edge's type. The segment routines solve for
 * the infinite line first and then drop points that IsIn puts beyond the ends. Crossings with an
 * arc are found on its full circle and filtered the same way through KeepPoints.
 */
#include <algorithm>
#include <cmath>

#include "geometry/Edge2D.h"
#include "geometry/EdgeDetail.h"
#include "platform/Archive.h"

namespace RazevoVari {

using detail::KeepPoints;
using detail::kRedPen;

namespace {

// The arc behind an edge handed in as an arc; null for anything else.
const Arc2D* AsArc(const Edge* e) { return dynamic_cast<const Arc2D*>(e); }

}  // namespace

// ---- Line2D

double Line2D::Dis(const Vuvuva2D& p) const {
    // Coincident points also end here, so they do not reach the division by the length.
    if (P1.y == P2.y) return std::fabs(p.y - P1.y);
    // Cross product over length: for (0,0)-(4,3) and p = (0,5) this is 20 / 5 = 4.
    return std::fabs((P1.x - P2.x) * (P1.y - p.y) + (P1.y - P2.y) * (p.x - P1.x)) / (P1 - P2).GetLen();
}

int Line2D::IsSelected(double x, double y) const { return Dis(Vuvuva2D(x, y)) <= kLineHit ? 1 : 0; }

double Line2D::VerticaltoSeg(const Vuvuva2D& p, Vuvuva2D& foot) const {
    Vuvuva2D d = P2 - P1;
    double len = d.GetLen();
    d.SetUnit();
    Vuvuva2D w = p - P1;
    double t = w * d;
    foot = P1 + d * t;
    double c = std::fabs(d ^ w);
    // The sign is only a marker: for (0,0)-(3,0) and p = (1,5) the result is -5 with foot (1,0).
    // Mirror ignores it and uses the foot alone.
    return c > len + kEpsilon ? -c : c;
}

Vuvuva2D Line2D::Mirror(Vuvuva2D p) const {
    Vuvuva2D foot;
    VerticaltoSeg(p, foot);
    return foot * 2.0 - p;
}

// Only the points are archived, P1 before P2; type and flag are not.
void Line2D::Serialize(CArchive& ar) {
    P1.Serialize(ar);
    P2.Serialize(ar);
}

int Line2D::LineLineInters(const Line2D* other, Vuvuva2D& r) const {
    Vuvuva2D d1 = P2 - P1, d2 = other->P2 - other->P1;
    double x = d1 ^ d2;
    if (std::fabs(x) < kEpsilon) return Dis(other->P1) < kEpsilon ? -1 : 0;
    // For (0,0)-(4,0) and (1,-1)-(1,1), x is 8 and the factor 2 / 8 = 0.25, so r = (1,0).
    r = P1 + d1 * (((other->P1 - P1) ^ d2) / x);
    return 1;
}

int Line2D::LineLineSegInters(const LineSeg2D* s, Vuvuva2D& r) const {
    int n = LineLineInters(s, r);
    if (n != 1) return n;
    return s->IsIn(r) >= 0 ? 1 : 0;
}

int Line2D::LineCircleInters(const Circle2D* c, Vuvuva2D& r1, Vuvuva2D& r2) const {
    Vuvuva2D d = P2 - P1, f = P1 - c->center;
    double b = f * d, a = d * d;
    Vuvuva2D cp = c->center - P1;
    double disc = b * b - (cp * cp - c->radius * c->radius) * a;
    // disc is a quarter of the discriminant of |f + t * d| = radius. For (0,0)-(1,0) and a circle
    // about (3,0) with radius 2 it is 9 - 5 = 4, so t is 5 and 1; r1 is the crossing further along
    // the direction P1 to P2.
    if (disc < -kEpsilon) return 0;
    if (disc < kEpsilon) {
        r1 = P1 + d * (-b / a);
        return 1;
    }
    double q = std::sqrt(disc);
    r1 = P1 + d * ((q - b) / a);
    r2 = P1 + d * ((-q - b) / a);
    return 2;
}

int Line2D::LineArcInters(const Arc2D* a, Vuvuva2D& r1, Vuvuva2D& r2) const {
    int n = LineCircleInters(a, r1, r2);
    return KeepPoints(n, r1, r2, [a](const Vuvuva2D& p) { return a->PointArcInters(p); });
}

int Line2D::FindInter(const Edge* e, Vuvuva2D& r1, Vuvuva2D& r2) const {
    if (!e) return 0;
    if (e->type == kEdgeLine) {
        Line2D l(e->P1, e->P2);
        return LineLineInters(&l, r1);
    }
    if (e->type == kEdgeSegment) {
        LineSeg2D s(e->P1, e->P2);
        return LineLineSegInters(&s, r1);
    }
    const Arc2D* a = AsArc(e);
    return a ? LineArcInters(a, r1, r2) : 0;
}

int Line2D::FindTangent(Vuvuva2D p, Vuvuva2D& out, int dir) const {
    // When p is in line with both ends the product is 0 and P2 is chosen.
    out = dir * ((P1 - p) ^ (P2 - p)) > 0 ? P1 : P2;
    return 0;
}

double Line2D::vAngleLineSegLineSeg(const Line2D* other) const {
    Vuvuva2D r;
    int n = LineLineInters(other, r);
    if (n == 0 || n == -1) return -1;
    Vuvuva2D d1 = P2 - P1, d2 = other->P2 - other->P1;
    double c = (d1 * d2) / (d1.GetLen() * d2.GetLen());
    // Rounding can push the cosine just past 1, where acos would give NaN.
    return std::acos(std::clamp(c, -1.0, 1.0));
}

double Line2D::vAngleLineSegLineSeg(Vuvuva2D a, Vuvuva2D b) const {
    Line2D l(a, b);
    return vAngleLineSegLineSeg(&l);
}

void Line2D::Draw(GdiDevice* dc, int mode) const {
    if (!dc) return;
    CPen old;
    if (mode == 1) old = dc->SelectPen(kRedPen);
    CPoint a = P1, b = P2;
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
    if (mode == 1) dc->SelectPen(old);
}

void Line2D::DrawExt(GdiDevice* dc, int mode) const {
    if (!dc) return;
    CPen old;
    if (mode == 1) old = dc->SelectPen(kRedPen);
    // For (10,0)-(30,0) the ends become (-10,0) and (50,0).
    Vuvuva2D a = P1 * 2.0 - P2, b = P2 * 2.0 - P1;
    dc->MoveTo(TruncToInt(a.x), TruncToInt(a.y));
    dc->LineTo(TruncToInt(b.x), TruncToInt(b.y));
    if (mode == 1) dc->SelectPen(old);
}

// ---- LineSeg2D

double LineSeg2D::Dis(const Vuvuva2D& p) const {
    Vuvuva2D d = P2 - P1;
    double t = ((p - P1) * d) / (d * d);
    return p.disFrom(P1 + d * t);
}

int LineSeg2D::IsIn(const Vuvuva2D& p) const {
    if (p == P1 || p == P2) return 0;
    Vuvuva2D d = P2 - P1;
    // Divides by the larger extent; a vertical segment gives an infinite ratio and so uses y. The
    // tolerance below therefore applies to a fraction of the length, not to a distance.
    double t = std::fabs(d.y / d.x) > 1 ? (p.y - P1.y) / (P2.y - P1.y) : (p.x - P1.x) / (P2.x - P1.x);
    if (std::fabs(t) < kEpsilon || std::fabs(t - 1) < kEpsilon) return 0;
    if (t < 0 || t > 1) return -1;
    return 1;
}

int LineSeg2D::IsSelected(double x, double y) const {
    Vuvuva2D p(x, y);
    return Dis(p) <= kLineHit && IsIn(p) == 1 ? 1 : 0;
}

int LineSeg2D::LineSegLineSegInters(const LineSeg2D* other, Vuvuva2D& r) const {
    // A local point keeps r unchanged when the lines cross outside either segment.
    Vuvuva2D hit;
    int n = LineLineInters(other, hit);
    if (n == 0) return 0;
    if (n == 1) {
        if (IsIn(hit) >= 0 && other->IsIn(hit) >= 0) {
            r = hit;
            return 1;
        }
        return 0;
    }
    // Collinear: they meet in exactly one end point only when they touch end to end.
    double dd = (P2 - P1) * (other->P2 - other->P1);
    // dd tells whether the directions agree. Segments sharing their P1 touch only there if they
    // run opposite ways, as (0,0)-(2,0) and (0,0)-(-3,0) do.
    if (other->P1 == P1 && dd < 0) {
        r = P1;
        return 1;
    }
    if (other->P1 == P2 && dd > 0) {
        r = P2;
        return 1;
    }
    if (other->P2 == P1 && dd > 0) {
        r = P1;
        return 1;
    }
    if (other->P2 == P2 && dd < 0) {
        r = P2;
        return 1;
    }
    // Apart on their common line they do not meet at all; otherwise they overlap.
    Vuvuva2D d = P2 - P1;
    double len2 = d * d;
    // The other ends as fractions of this segment: for (0,0)-(2,0) and (3,0)-(5,0) they are 1.5
    // and 2.5, both past 1, so the segments are apart.
    double t0 = ((other->P1 - P1) * d) / len2, t1 = ((other->P2 - P1) * d) / len2;
    if (std::max(t0, t1) < -kEpsilon || std::min(t0, t1) > 1 + kEpsilon) return 0;
    return -1;
}

int LineSeg2D::LineSegCircleInters(const Circle2D* c, Vuvuva2D& r1, Vuvuva2D& r2) const {
    int n = LineCircleInters(c, r1, r2);
    return KeepPoints(n, r1, r2, [this](const Vuvuva2D& p) { return IsIn(p) >= 0; });
}

int LineSeg2D::LineSegArcInters(const Arc2D* a, Vuvuva2D& r1, Vuvuva2D& r2) const {
    int n = LineArcInters(a, r1, r2);
    return KeepPoints(n, r1, r2, [this](const Vuvuva2D& p) { return IsIn(p) >= 0; });
}

int LineSeg2D::FindInter(const Edge* e, Vuvuva2D& r1, Vuvuva2D& r2) const {
    if (!e) return 0;
    if (e->type == kEdgeLine) {
        Line2D l(e->P1, e->P2);
        // The roles are swapped, so -1 here means that this segment lies on the other line.
        return l.LineLineSegInters(this, r1);
    }
    if (e->type == kEdgeSegment) {
        LineSeg2D s(e->P1, e->P2);
        return LineSegLineSegInters(&s, r1);
    }
    // A segment meets an arc only within its own ends.
    const Arc2D* a = AsArc(e);
    return a ? LineSegArcInters(a, r1, r2) : 0;
}

}  // namespace RazevoVari
