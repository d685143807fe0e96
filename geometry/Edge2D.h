#pragma once
// The curves of the library: the contour edge Edge, the infinite line Line2D, the segment LineSeg2D,
// the circle Circle2D and the circular arc Arc2D.
//
// Points are Vuvuva2D in page units, angles radians measured as Vuvuva2D::GetAngle measures them.
// Failures are results, never exceptions: intersection counts 0, 1, 2, and -1 for coincident lines,
// collinear overlapping segments and identical circles; a circle whose construction failed has
// radius -1.
#include "geometry/Vuvuva2D.h"
#include "geometry/VuvuvaTolerance.h"

class CArchive;

namespace RazevoVari {

// Edge type codes, also stored in contour records.
enum : int { kEdgeNone = -1, kEdgeLine = 1, kEdgeArc = 2, kEdgeSegment = 3 };

class Line2D;
class LineSeg2D;
class Circle2D;
class Arc2D;

class Edge {
public:
    int type = kEdgeNone;
    bool flag = false;  // carried along by copies; nothing reads it
    Vuvuva2D P1;
    Vuvuva2D P2;

    Edge() = default;
    explicit Edge(int t) : type(t) {}
    Edge(int t, const Vuvuva2D& p1, const Vuvuva2D& p2) : type(t), P1(p1), P2(p2) {}
    Edge(const Edge&) = default;
    Edge& operator=(const Edge&) = default;
    virtual ~Edge() = default;

    // The end point (or tangent point) that is extreme seen from p: the one every other candidate q
    // leaves with dir * cross(out - p, q - p) >= 0.
    virtual int FindTangent(Vuvuva2D p, Vuvuva2D& out, int dir) const = 0;
    // Intersections with another edge: the count, the points in r1 (and r2).
    virtual int FindInter(const Edge* other, Vuvuva2D& r1, Vuvuva2D& r2) const = 0;
    virtual int IsSelected(double x, double y) const = 0;
    virtual void Draw(GdiDevice* dc, int mode) const = 0;
};

// The infinite line through P1 and P2.
class Line2D : public Edge {
public:
    Line2D() : Edge(kEdgeLine) {}
    Line2D(const Vuvuva2D& p1, const Vuvuva2D& p2) : Edge(kEdgeLine, p1, p2) {}
    Line2D(const Line2D&) = default;
    // Copies the points only; type and flag stay.
    Line2D& operator=(const Line2D& o) {
        P1 = o.P1;
        P2 = o.P2;
        return *this;
    }

    void SetP1(const Vuvuva2D& p) { P1 = p; }
    void SetP2(const Vuvuva2D& p) { P2 = p; }
    Vuvuva2D GetVuvuva() const { return P2 - P1; }

    // Perpendicular distance from p.
    virtual double Dis(const Vuvuva2D& p) const;
    // The angle in [0, pi] between the directions of the two lines; -1 when they are parallel.
    virtual double vAngleLineSegLineSeg(const Line2D* other) const;
    virtual double vAngleLineSegLineSeg(Vuvuva2D a, Vuvuva2D b) const;

    // 1 when Dis(x, y) is at most kLineHit.
    int IsSelected(double x, double y) const override;
    // Sets foot to the perpendicular foot of p and returns the distance (negated when it exceeds
    // the line's length).
    double VerticaltoSeg(const Vuvuva2D& p, Vuvuva2D& foot) const;
    // The reflection of p in the line.
    Vuvuva2D Mirror(Vuvuva2D p) const;
    void Serialize(CArchive& ar);

    // 1 with the crossing in r; 0 parallel; -1 the same line (r untouched in both).
    int LineLineInters(const Line2D* other, Vuvuva2D& r) const;
    // 1 when the line crosses the segment (ends included); 0 otherwise; -1 when the segment lies on
    // the line. r receives the crossing of the two lines whenever they cross.
    int LineLineSegInters(const LineSeg2D* s, Vuvuva2D& r) const;
    int LineCircleInters(const Circle2D* c, Vuvuva2D& r1, Vuvuva2D& r2) const;
    // The crossings with the arc's circle that lie on the arc; a single one is in r1.
    int LineArcInters(const Arc2D* a, Vuvuva2D& r1, Vuvuva2D& r2) const;

    int FindInter(const Edge* e, Vuvuva2D& r1, Vuvuva2D& r2) const override;
    int FindTangent(Vuvuva2D p, Vuvuva2D& out, int dir) const override;
    // A line P1-P2 (mode 1: red pen).
    void Draw(GdiDevice* dc, int mode) const override;
    // The segment extended by its own length at both ends.
    void DrawExt(GdiDevice* dc, int mode) const;
};

// The segment from P1 to P2.
class LineSeg2D : public Line2D {
public:
    LineSeg2D() { type = kEdgeSegment; }
    LineSeg2D(const Vuvuva2D& p1, const Vuvuva2D& p2) : Line2D(p1, p2) { type = kEdgeSegment; }
    LineSeg2D(const LineSeg2D&) = default;
    LineSeg2D& operator=(const LineSeg2D& o) {
        P1 = o.P1;
        P2 = o.P2;
        return *this;
    }

    // Distance from p to its projection on the supporting line (not clamped to the ends).
    double Dis(const Vuvuva2D& p) const override;
    // Where p lies along the segment: 0 at an end, 1 strictly inside, -1 outside. Does not test
    // whether p lies on the line.
    int IsIn(const Vuvuva2D& p) const;
    // 1 when Dis is at most kLineHit and the point lies strictly between the ends.
    int IsSelected(double x, double y) const override;
    // 1 with the meeting point in r (also when they touch end to end); 0 when they do not meet
    // (collinear segments apart on their line included); -1 collinear overlapping segments.
    int LineSegLineSegInters(const LineSeg2D* other, Vuvuva2D& r) const;
    // The line's crossings that lie on the segment (ends included).
    int LineSegCircleInters(const Circle2D* c, Vuvuva2D& r1, Vuvuva2D& r2) const;
    int LineSegArcInters(const Arc2D* a, Vuvuva2D& r1, Vuvuva2D& r2) const;

    int FindInter(const Edge* e, Vuvuva2D& r1, Vuvuva2D& r2) const override;
};

class Circle2D {
public:
    Vuvuva2D center;
    double radius = 0;  // -1 marks a failed construction

    Circle2D() = default;
    Circle2D(const Vuvuva2D& c, double r) : center(c), radius(r) {}
    // The circle through three points (radius -1 when there is none).
    Circle2D(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D p3) { CreateFrom3P(p1, p2, p3); }
    Circle2D(const Circle2D&) = default;
    explicit Circle2D(const Circle2D* o) : center(o->center), radius(o->radius) {}
    Circle2D& operator=(const Circle2D&) = default;
    virtual ~Circle2D() = default;

    // 0 and the circle through the points; -1 and radius -1 (centre untouched) when two of them
    // coincide or all three are collinear.
    int CreateFrom3P(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D p3);
    // Centre c through p1: 0; -1 and radius -1 when p2 is not as far from c as p1.
    int CreateFromPPC(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D c);
    // Not supported: answers 1 and changes nothing.
    int CreateFrom2P(Vuvuva2D p1, Vuvuva2D p2, double r) { return 1; }

    // centre + radius * (cos a, sin a).
    Vuvuva2D GetP(double a) const;
    // 0 on the circle (within kEpsilon), 1 inside, -1 outside.
    int IsIn(Vuvuva2D p) const;
    bool PointCircleInters(const Vuvuva2D& p) const;
    // -1 the same circle; 0, 1 (outer contact, the point in r1 and r2) or 2.
    int CircleCircleInters(const Circle2D* other, Vuvuva2D& r1, Vuvuva2D& r2) const;
    // Tangent points seen from p: 1 (p on the circle, t1 = p), 0 (p inside) or 2.
    int FindTangent(Vuvuva2D p, Vuvuva2D& t1, Vuvuva2D& t2) const;
    // An outer common tangent (sign +1 or -1 chooses which): 1 with out's P1 on this circle and P2 on
    // the other; 0 when one circle lies inside the other.
    int FindTangent(const Circle2D* other, int sign, Edge* out) const;
    // 1 when (x, y) lies closer than kCircleHit to the centre.
    int IsSelected(double x, double y) const;
    void Draw(GdiDevice* dc, int mode) const;
};

// A circular arc: the circle, P1 at the start angle, P2 at the end angle, and a point of the arc
// between them. The arc runs through increasing angles when endAngle > startAngle (counter-clockwise
// in a y-up frame, clockwise on screen), through decreasing angles otherwise; |endAngle - startAngle|
// is its sweep.
class Arc2D : public Circle2D, public Edge {
public:
    Vuvuva2D mid;
    double startAngle = 0;
    double endAngle = k2Pi;

    Arc2D() : Edge(kEdgeArc) {}
    // The arc from p1 to p2 through p3 (radius -1 when the points make no circle).
    Arc2D(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D p3);
    // The arc of a circle from angle a1 to angle a2.
    Arc2D(const Circle2D* c, double a1, double a2);
    Arc2D(const Arc2D&) = default;
    explicit Arc2D(const Arc2D* o) : Arc2D(*o) {}
    Arc2D& operator=(const Arc2D&) = default;

    // 0 and the arc from p1 to p2 through p3; -1 when the three points make no circle (P1 and P2
    // are set all the same).
    int CreateFrom3P(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D p3);
    // The arc about c from p1 to p2, through increasing angles when counterClockwise; -1 when p1 and
    // p2 are not equally far from c.
    int CreateFromPPC(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D c, bool counterClockwise);
    int CreateLesserArc(Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D c);

    // a, a + 2pi or a - 2pi lies between the two angles (kEpsilon either side).
    bool InRange(double a) const;
    // The end with the lower and the one with the higher angle.
    Vuvuva2D& StartPoint() { return endAngle > startAngle ? P1 : P2; }
    Vuvuva2D& EndPoint() { return endAngle < startAngle ? P1 : P2; }
    const Vuvuva2D& StartPoint() const { return endAngle > startAngle ? P1 : P2; }
    const Vuvuva2D& EndPoint() const { return endAngle < startAngle ? P1 : P2; }
    // Makes startAngle <= endAngle by swapping the ends.
    void Sort();
    // Moves an end to a point of the arc: 0, or -1 (nothing changed) when p is not on it.
    int SetP1(Vuvuva2D p);
    int SetP2(Vuvuva2D p);
    int SetMin(Vuvuva2D p);  // the lower-angle end
    int SetMax(Vuvuva2D p);  // the higher-angle end

    bool PointArcInters(const Vuvuva2D& p) const;
    int ArcCircleInters(const Circle2D* c, Vuvuva2D& r1, Vuvuva2D& r2) const;
    int ArcArcInters(const Arc2D* other, Vuvuva2D& r1, Vuvuva2D& r2) const;
    // 0 on the arc, +1 inside the region bounded by the arc and its chord, -1 elsewhere.
    int IsIn(Vuvuva2D p) const;
    // Outer tangents with a circle or another arc, kept when they touch the arc's range.
    int FindTangent(const Circle2D* c, int sign, Line2D* out) const;
    int FindTangent(const Arc2D* other, int sign, Line2D* out) const;

    int FindTangent(Vuvuva2D p, Vuvuva2D& out, int dir) const override;
    int FindInter(const Edge* e, Vuvuva2D& r1, Vuvuva2D& r2) const override;
    // 1 when the radial distance is below kArcHit and the angle lies in the arc's range.
    int IsSelected(double x, double y) const override;
    void Draw(GdiDevice* dc, int mode) const override;

private:
    // Sets both angles from P1 and P2 and brings them into the arc's direction.
    void SetAngles(bool counterClockwise);
};

// The value-between test of arc ranges: min(b, c) - kEpsilon <= a <= max(b, c) + kEpsilon.
bool ValueBetween(double a, double b, double c);

}  // namespace RazevoVari
