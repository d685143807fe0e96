#pragma once
// VuvuvaX and CNurbsCurve: a non-rational B-spline curve in the plane.
//
// A curve of order k (degree k - 1) with n control points holds n + k knots; its domain runs from knot
// k - 1 to knot n. Parameters and knots closer than kKnotEpsilon are the same. Evaluation uses de
// Boor's scheme, the basis functions the Cox-de Boor recursion.
//
// Index errors (a control point or knot outside the arrays, for instance a derivative at a parameter
// below the first knot, or a curve whose knot count does not match n + k) throw
// std::invalid_argument; nothing else is reported except by results.
#include <vector>

#include "geometry/VuvuvaTolerance.h"

namespace RazevoVari {

// A plain 2-D vector: component 0 is x, component 1 is y.
class VuvuvaX {
public:
    double x = 0;
    double y = 0;

    VuvuvaX() = default;
    VuvuvaX(double px, double py) : x(px), y(py) {}

    VuvuvaX& operator+=(const VuvuvaX& v) { x += v.x; y += v.y; return *this; }
    VuvuvaX& operator-=(const VuvuvaX& v) { x -= v.x; y -= v.y; return *this; }
    VuvuvaX& operator*=(double k) { x *= k; y *= k; return *this; }
    // Component-wise.
    VuvuvaX& operator*=(const VuvuvaX& v) { x *= v.x; y *= v.y; return *this; }
    VuvuvaX& operator/=(double k) { x /= k; y /= k; return *this; }

    VuvuvaX operator+(const VuvuvaX& v) const { return {x + v.x, y + v.y}; }
    VuvuvaX operator-(const VuvuvaX& v) const { return {x - v.x, y - v.y}; }
    VuvuvaX operator-() const { return {-x, -y}; }
    VuvuvaX operator*(double k) const { return {x * k, y * k}; }
    VuvuvaX operator/(double k) const { return {x / k, y / k}; }
    // Dot product.
    double operator*(const VuvuvaX& v) const { return x * v.x + y * v.y; }

    // Component 0 (x) or 1 (y).
    double& operator[](int i) { return i == 0 ? x : y; }
    double operator[](int i) const { return i == 0 ? x : y; }

    double GetLen() const;
    double disFrom(const VuvuvaX& v) const { return (*this - v).GetLen(); }
    double disFromSQR(const VuvuvaX& v) const { return (*this - v) * (*this - v); }
    // Scales to the given length; the vector must not be zero.
    void SetLen(double len);
    // Divides by the length, only when it exceeds kKnotEpsilon.
    void SetUnit();

    // Closer than kKnotEpsilon.
    bool operator==(const VuvuvaX& v) const { return disFrom(v) < kKnotEpsilon; }
    bool operator!=(const VuvuvaX& v) const { return !(*this == v); }
};

class CNurbsCurve {
public:
    // No points, no knots, order 4 (cubic).
    CNurbsCurve() = default;
    // n zero control points, n + k zero knots, order k (at least 1).
    CNurbsCurve(int n, int k);
    CNurbsCurve(const CNurbsCurve&) = default;
    CNurbsCurve& operator=(const CNurbsCurve&) = default;
    virtual ~CNurbsCurve() = default;

    // n control points and n + k knots, keeping the existing ones; new entries are zero.
    void AllocCtrlPoint(int n);
    void SetCtrlPoint(int index, const VuvuvaX& point);
    void SetKnot(int index, double value);
    // Appends a control point (the knots are not changed); returns 0.
    int AddCtrlPoint(const VuvuvaX& point);

    int GetOrder() const { return m_order; }
    int GetCtrlPointCount() const { return static_cast<int>(m_ctrlPoints.size()); }
    int GetKnotCount() const { return static_cast<int>(m_knots.size()); }
    const VuvuvaX& GetCtrlPoint(int index) const { return P(index); }
    double GetKnot(int index) const { return U(index); }

    // The knot interval of t: binary search between knots k - 1 and n with t + kKnotEpsilon; -1 below
    // knot k - 1, n at or past the end.
    int NurbscIntervalIndex(double t) const;
    // How many consecutive knots, from the first within kKnotEpsilon of t, lie within it; 0 when none.
    int NurbscKnotMulti(double t) const;
    // Maps the knots linearly so that the domain becomes [0, 1] (a curve whose domain is empty keeps
    // its knots).
    void Standardize();
    // Uniform clamped knots: k zeros, (i - k + 1) / (n - k + 1) for i = k .. n - 1, then ones. Returns 0.
    int RebuildKnot(int unused);

    // The curve point; t is first clamped to the knots' range.
    VuvuvaX NurbscPosition(double t) const;
    // Derivatives (t is not clamped).
    VuvuvaX NurbscDerivative1(double t) const { return DeBoor(t, 1); }
    VuvuvaX NurbscDerivative2(double t) const { return DeBoor(t, 2); }
    VuvuvaX NurbscDerivative3(double t) const { return DeBoor(t, 3); }

    // Inserts t r times (Boehm's scheme): n + r points and n + r + k knots; the curve is unchanged.
    void NurbscInsertMultiKnot(int r, double t);
    // Splits at the relative parameter s (clamped to [0, 1]) into two curves of the same order, each
    // standardised to [0, 1].
    void NurbscSplit(double s, CNurbsCurve& left, CNurbsCurve& right) const;
    // Splits into count + 1 curves at the increasing relative parameters p[0] < ... < p[count - 1] in
    // [0, 1); curves[0] is the piece up to p[0], curves[count] the piece after the last parameter.
    void NurbscMultiSplit(int count, const double parameters[], CNurbsCurve curves[]) const;

    // A cubic through the n data points: 1 when done, 0 for no points (or, the curve left empty,
    // when the interpolation system has a zero pivot). Start and end tangents shorter than
    // kKnotEpsilon are not imposed. Data points that coincide with the one before are passed over.
    // The curve's previous content is replaced.
    int Fitting(int n, const VuvuvaX points[], const VuvuvaX& startTangent, const VuvuvaX& endTangent);

private:
    // Checked access: std::invalid_argument outside the arrays.
    const VuvuvaX& P(int index) const;
    double U(int index) const;
    // The point (derivative 0) or a derivative at t, by de Boor's scheme on the interval of t.
    VuvuvaX DeBoor(double t, int derivative) const;
    // Boehm's insertion of t, r times, in the knot interval c.
    void InsertKnot(int r, double t, int c);
    // Chord-length knots for the m + 1 points (order 4, clamped).
    void NonUnifKnot(const VuvuvaX points[], int m);
    // The basis function N(i, d) at t.
    double Bik(int d, double t, int i) const;

    std::vector<VuvuvaX> m_ctrlPoints;
    std::vector<double> m_knots;
    int m_order = 4;
};

}  // namespace RazevoVari
