/*
 * Stores a planar B-spline curve as control points plus a knot array, and evaluates, refines,
 * splits and interpolates it. The methods rely on non-decreasing knots numbering the control
 * points plus the order, with the domain running from knot k - 1 to knot n for order k and n
 * points. Evaluation and knot insertion both start from the interval search; splitting is built on
 * insertion, and multiple splitting on repeated splitting. Fitting builds its own knots from chord
 * lengths and solves for the points through the basis functions. Element access through P and U
 * throws on a bad index.
 */
#include "geometry/NurbsCurve.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

namespace RazevoVari {

// ---- VuvuvaX ----

double VuvuvaX::GetLen() const { return std::sqrt(x * x + y * y); }

// The vector must not have zero length, since the scale factor divides by it.
void VuvuvaX::SetLen(double len) { *this *= len / GetLen(); }

// A vector no longer than the tolerance is left as it is, so there is no division by a length near
// zero.
void VuvuvaX::SetUnit() {
    double len = GetLen();
    if (len > kKnotEpsilon) *this /= len;
}

// ---- CNurbsCurve: arrays ----

namespace {

[[noreturn]] void IndexError(const char* what, int index) {
    throw std::invalid_argument(std::string("NURBS curve: ") + what + " index " + std::to_string(index) +
                                " outside the array");
}

// The last test keeps n + k, the number of knots, within int, as knots are indexed by int. Zero
// points are accepted.
void CheckSizes(int n, int k) {
    if (n < 0 || k < 1 || n > INT_MAX - k) throw std::invalid_argument("NURBS curve: bad size or order");
}

}  // namespace

CNurbsCurve::CNurbsCurve(int n, int k) : m_order(k) {
    CheckSizes(n, k);
    m_ctrlPoints.resize(n);
    m_knots.resize(size_t(n) + size_t(k));
}

// Existing leading points and knots keep their values, but added knots are 0.0, so the knots must
// be set again before the curve is evaluated.
void CNurbsCurve::AllocCtrlPoint(int n) {
    CheckSizes(n, m_order);
    m_ctrlPoints.resize(n);
    m_knots.resize(size_t(n) + size_t(m_order));
}

const VuvuvaX& CNurbsCurve::P(int index) const {
    if (index < 0 || index >= GetCtrlPointCount()) IndexError("control point", index);
    return m_ctrlPoints[index];
}

double CNurbsCurve::U(int index) const {
    if (index < 0 || index >= GetKnotCount()) IndexError("knot", index);
    return m_knots[index];
}

void CNurbsCurve::SetCtrlPoint(int index, const VuvuvaX& point) {
    // Called for its range check alone, which throws before anything is written.
    P(index);
    m_ctrlPoints[index] = point;
}

void CNurbsCurve::SetKnot(int index, double value) {
    U(index);
    m_knots[index] = value;
}

// The knot array does not grow with the point, so the knots have to be rebuilt, for example with
// RebuildKnot, once the points are in.
int CNurbsCurve::AddCtrlPoint(const VuvuvaX& point) {
    m_ctrlPoints.push_back(point);
    return 0;
}

// ---- Knots ----

int CNurbsCurve::NurbscIntervalIndex(double t) const {
    // Binary search for the interval that holds t. The added tolerance puts a t just below a knot
    // into the interval that starts there. With order 4, 5 points and knots 0 0 0 0 0.5 1 1 1 1, t
    // = 0.25 gives 3 and t = 0.5 gives 4.
    const double a = t + kKnotEpsilon;
    int lo = m_order - 1, hi = GetCtrlPointCount();
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        if (a < U(mid)) hi = mid;
        else lo = mid;
    }
    if (a < U(lo)) return -1;
    // At or past the end of the domain the answer is the point count n, which is no usable
    // interval; callers must lower it to n - 1, as DeBoor and NurbscSplit do.
    return a <= U(hi) ? lo : hi;
}

// Finds the first knot within the tolerance of t and counts the run that follows, which relies on
// sorted knots. A t that matches no knot gives 0.
int CNurbsCurve::NurbscKnotMulti(double t) const {
    size_t i = 0;
    while (i < m_knots.size() && std::fabs(m_knots[i] - t) >= kKnotEpsilon) ++i;
    int count = 0;
    for (; i < m_knots.size() && std::fabs(m_knots[i] - t) < kKnotEpsilon; ++i) ++count;
    return count;
}

void CNurbsCurve::Standardize() {
    const double start = U(m_order - 1), end = U(GetCtrlPointCount());
    const double span = end - start;
    // An empty or NaN span leaves the knots alone. Otherwise the domain is mapped linearly to
    // 0..1, which changes the parameter but not the shape.
    if (!(span > 0.0)) return;
    for (double& u : m_knots) u = (u - start) / span;
}

// Gives evenly spaced knots with k zeros in front and k ones at the end, so the curve starts and
// ends on its outer points. With 6 points and order 4 the inner knots are 1/3 and 2/3. The
// argument is ignored.
int CNurbsCurve::RebuildKnot(int) {
    const int n = GetCtrlPointCount(), k = m_order;
    m_knots.assign(size_t(n) + size_t(k), 0.0);
    for (int i = k; i < n; ++i) m_knots[i] = double(i - k + 1) / double(n - k + 1);
    for (int i = n; i < n + k; ++i) m_knots[i] = 1.0;
    return 0;
}

// Spaces the inner knots by chord length over points[0] to points[m] and sizes the array for m + 3
// control points. For points at x = 0, 1, 4 and order 4 the knots are 0 0 0 0 0.25 1 1 1 1. The
// total length must not be zero.
void CNurbsCurve::NonUnifKnot(const VuvuvaX points[], int m) {
    const int k = m_order;
    std::vector<double> cumulative(size_t(m) + 1, 0.0);
    for (int i = 1; i <= m; ++i) cumulative[i] = cumulative[i - 1] + points[i].disFrom(points[i - 1]);
    const double total = cumulative[m];
    m_knots.assign(size_t(m) + size_t(k) + 3, 0.0);
    for (int j = k; j <= m + 2; ++j) m_knots[j] = cumulative[j - k + 1] / total;
    for (int j = m + 3; j <= m + k + 2; ++j) m_knots[j] = 1.0;
}

// Value at t of the i-th basis function of degree d, by the Cox-de Boor recursion. At degree 0 the
// interval is shifted down by the tolerance, in line with the interval search.
double CNurbsCurve::Bik(int d, double t, int i) const {
    if (d == 0) return t > U(i) - kKnotEpsilon && t < U(i + 1) - kKnotEpsilon ? 1.0 : 0.0;
    double left = 0.0, right = 0.0;
    const double ld = U(i + d) - U(i);
    // A term whose knot span is below the tolerance counts as zero, so repeated knots cause no
    // division by zero.
    if (t - U(i) >= kKnotEpsilon && ld >= kKnotEpsilon) left = (t - U(i)) / ld;
    const double rd = U(i + d + 1) - U(i + 1);
    if (U(i + d + 1) - t >= kKnotEpsilon && rd >= kKnotEpsilon) right = (U(i + d + 1) - t) / rd;
    double value = 0.0;
    if (left != 0.0) value += left * Bik(d - 1, t, i);
    if (right != 0.0) value += right * Bik(d - 1, t, i + 1);
    return value;
}

// ---- Evaluation ----

VuvuvaX CNurbsCurve::DeBoor(double t, int derivative) const {
    // Works on a copy of the k control points that influence interval c; p[m] stands for point c -
    // k + 1 + m. A t before the domain gives c = -1, and the copy loop then throws through P.
    const int n = GetCtrlPointCount(), k = m_order;
    int c = NurbscIntervalIndex(t);
    if (c >= n) c = n - 1;
    std::vector<VuvuvaX> p(k);
    for (int m = 0; m < k; ++m) p[m] = P(c - k + 1 + m);
    // Every derivative past the degree is zero.
    if (derivative >= k) return {};
    // Each round replaces the points by those of the derivative curve, one degree lower. m runs
    // downwards because p[m] needs the p[m - 1] of the previous round.
    for (int j = 1; j <= derivative; ++j)
        for (int m = k - 1; m >= j; --m) {
            const int i = c - k + 1 + m;
            p[m] = (p[m] - p[m - 1]) * double(k - j) / (U(i + k - j) - U(i));
        }
    // The remaining rounds blend neighbours. With order 2, knots 0 0 1 1, x values 10 and 20 and t
    // = 0.25, alpha is 0.25 and the result is 12.5.
    for (int j = derivative + 1; j < k; ++j)
        for (int m = k - 1; m >= j; --m) {
            const int i = c - k + 1 + m;
            const double span = U(i + k - j) - U(i);
            const double alpha = span > kKnotEpsilon ? (t - U(i)) / span : 0.0;
            p[m] = p[m] * alpha + p[m - 1] * (1.0 - alpha);
        }
    return p[k - 1];
}

VuvuvaX CNurbsCurve::NurbscPosition(double t) const {
    const double first = U(0), last = U(GetCtrlPointCount());
    if (t < first) t = first;
    if (t > last) t = last;
    return DeBoor(t, 0);
}

// ---- Knot insertion and splitting ----

void CNurbsCurve::NurbscInsertMultiKnot(int r, double t) { InsertKnot(r, t, NurbscIntervalIndex(t)); }

// Inserts t r times after knot c by Boehm's method, leaving the shape unchanged; each round adds
// one point. With order 2, knots 0 0 1 1 and t = 0.5 inserted twice, points A, B become A, M, M,
// B, where M is their midpoint.
void CNurbsCurve::InsertKnot(int r, double t, int c) {
    // NurbscSplit relies on this when t already has full multiplicity.
    if (r <= 0) return;
    const int n = GetCtrlPointCount(), k = m_order;
    if (r > INT_MAX - n - k) throw std::invalid_argument("NURBS curve: too many knots to insert");
    // Every round uses the knots as they were before the insertion.
    std::vector<VuvuvaX> points(m_ctrlPoints.begin(), m_ctrlPoints.end()), next;
    for (int i = 1; i <= r; ++i) {
        next.resize(size_t(n) + size_t(i));
        auto old = [&](int j) -> const VuvuvaX& {
            if (j < 0 || j >= static_cast<int>(points.size())) IndexError("control point", j);
            return points[j];
        };
        for (int j = 0; j < n + i; ++j) {
            if (j <= c - k + i) {
                next[j] = old(j);
            } else if (j <= c) {
                // If t already equals knot j, alpha is 0 and the previous point is taken, so
                // existing multiplicity needs no special case.
                const double span = U(j + k - i) - U(j);
                const double alpha = span > 0.0 ? (t - U(j)) / span : 0.0;
                next[j] = old(j) * alpha + old(j - 1) * (1.0 - alpha);
            } else {
                next[j] = old(j - 1);
            }
        }
        points.swap(next);
    }
    std::vector<double> knots(m_knots.begin(), m_knots.begin() + (c + 1));
    knots.insert(knots.end(), size_t(r), t);
    knots.insert(knots.end(), m_knots.begin() + (c + 1), m_knots.end());
    // The members change only here, so an index error thrown during the rounds leaves the curve as
    // it was.
    m_ctrlPoints.swap(points);
    m_knots.swap(knots);
}

// s is a fraction of the domain, clamped to 0..1, with NaN treated as 0. Raising t to multiplicity
// k makes the curve separable there, and each piece is rescaled to the domain 0..1.
void CNurbsCurve::NurbscSplit(double s, CNurbsCurve& left, CNurbsCurve& right) const {
    if (!(s > 0.0)) s = 0.0;
    if (s > 1.0) s = 1.0;
    const int n = GetCtrlPointCount(), k = m_order;
    const double start = U(k - 1), end = U(n);
    const double t = start + (end - start) * s;
    // At the end of the domain the interval search answers n; the insertion works in the last
    // interval, as the evaluators do.
    const int c = std::min(NurbscIntervalIndex(t), n - 1);
    const int m = NurbscKnotMulti(t);
    CNurbsCurve whole(*this);
    whole.InsertKnot(k - m, t, c);
    // The left piece ends where t reaches multiplicity k: its points are those before the last knot
    // at t, less k - 1.
    const int total = whole.GetCtrlPointCount();
    int lastAtT = -1;
    while (lastAtT + 1 < whole.GetKnotCount() && whole.m_knots[lastAtT + 1] <= t + kKnotEpsilon) ++lastAtT;
    // For order 2 and knots 0 0 0.5 0.5 1 1, the last knot at t is 3, so split = 2: the left piece
    // gets two points and the first four knots, the right the other two points and the knots from
    // index 2.
    const int split = std::max(0, std::min(total, lastAtT - k + 1));
    CNurbsCurve l, r;
    l.m_order = r.m_order = k;
    l.m_ctrlPoints.assign(whole.m_ctrlPoints.begin(), whole.m_ctrlPoints.begin() + split);
    l.m_knots.assign(whole.m_knots.begin(), whole.m_knots.begin() + (split + k));
    r.m_ctrlPoints.assign(whole.m_ctrlPoints.begin() + split, whole.m_ctrlPoints.end());
    r.m_knots.assign(whole.m_knots.begin() + split, whole.m_knots.end());
    l.Standardize();
    r.Standardize();
    // The pieces were built in locals, so left or right may be this same curve.
    left = std::move(l);
    right = std::move(r);
}

void CNurbsCurve::NurbscMultiSplit(int count, const double parameters[], CNurbsCurve curves[]) const {
    if (!curves || (count > 0 && !parameters)) return;
    CNurbsCurve rest(*this), piece, tail;
    for (int i = 0; i < count; ++i) {
        // The parameters are ascending fractions of the whole curve, but rest was rescaled to 0..1
        // by the previous split. For 0.25 and 0.5 the second cut is 0.25 / 0.75 = 1/3 of what
        // remains.
        const double s = i == 0 ? parameters[0] : (parameters[i] - parameters[i - 1]) / (1.0 - parameters[i - 1]);
        rest.NurbscSplit(s, piece, tail);
        curves[i] = piece;
        rest = tail;
    }
    // The last piece follows the others, so the array needs room for count + 1 curves. With no
    // cuts it receives a copy of the curve.
    curves[count > 0 ? count : 0] = rest;
}

// ---- Interpolation ----

int CNurbsCurve::Fitting(int n, const VuvuvaX points[], const VuvuvaX& startTangent, const VuvuvaX& endTangent) {
    if (n < 1 || !points) return 0;
    // A point that repeats the one before would make a knot interval of length zero.
    std::vector<VuvuvaX> d;
    for (int i = 0; i < n; ++i)
        if (d.empty() || points[i] != d.back()) d.push_back(points[i]);
    n = static_cast<int>(d.size());
    m_order = 4;
    m_ctrlPoints.clear();
    m_knots.clear();
    // One or two remaining points give a straight cubic with its inner points at the thirds; the
    // tangents are not used.
    if (n <= 2) {
        const VuvuvaX& a = d.front();
        const VuvuvaX& b = d.back();
        m_ctrlPoints = {a, (a * 2.0 + b) / 3.0, (a + b * 2.0) / 3.0, b};
        m_knots = {0, 0, 0, 0, 1, 1, 1, 1};
        return 1;
    }
    // m_order must be set before this call, which reads it. The result is n + 6 knots for the n +
    // 2 control points solved for below.
    NonUnifKnot(d.data(), n - 1);
    const std::vector<double>& u = m_knots;
    // Rows 1 .. n of the tridiagonal system a P[i-1] + b P[i] + c P[i+1] = r for P[1..n].
    std::vector<double> a(size_t(n) + 1, 0.0), b(size_t(n) + 1, 0.0), c(size_t(n) + 1, 0.0);
    std::vector<VuvuvaX> r(size_t(n) + 1);
    // A tangent near zero means a free end. When the first two knot intervals are equal, this row
    // sets the second derivative there to zero.
    if (startTangent.GetLen() < kKnotEpsilon) {
        b[1] = 9;
        c[1] = -3;
        r[1] = d[0] * 6.0;
    } else {
        b[1] = 1;
        // The start derivative of a clamped cubic is 3 (P[1] - P[0]) / (u[4] - u[3]), solved here
        // for P[1]. The tangent's length therefore matters, not just its direction.
        r[1] = d[0] + startTangent * ((u[4] - u[3]) / 3.0);
    }
    // Row i makes the curve pass through d[i - 1] at knot i + 2, where no more than three cubic
    // basis functions are nonzero; hence the tridiagonal system.
    for (int i = 2; i <= n - 1; ++i) {
        const double at = u[i + 2];
        a[i] = Bik(3, at, i - 1);
        b[i] = Bik(3, at, i);
        c[i] = Bik(3, at, i + 1);
        r[i] = d[i - 1];
    }
    if (endTangent.GetLen() < kKnotEpsilon) {
        a[n] = -3;
        b[n] = 9;
        r[n] = d[n - 1] * 6.0;
    } else {
        b[n] = 1;
        r[n] = d[n - 1] - endTangent * ((u[n + 2] - u[n + 1]) / 3.0);
    }
    // Forward elimination and back substitution without pivoting. Distinct points give a
    // diagonally dominant system; a pivot that vanishes all the same (knot intervals below the knot
    // tolerance) leaves the curve empty and reports failure.
    auto failed = [&] {
        m_ctrlPoints.clear();
        m_knots.clear();
        return 0;
    };
    for (int i = 2; i <= n; ++i) {
        if (!(std::fabs(b[i - 1]) > 0.0)) return failed();
        const double w = a[i] / b[i - 1];
        b[i] -= w * c[i - 1];
        r[i] -= r[i - 1] * w;
    }
    if (!(std::fabs(b[n]) > 0.0)) return failed();
    std::vector<VuvuvaX> p(size_t(n) + 2);
    // The knots are clamped, so the outer control points are the end data points themselves and
    // stay outside the system.
    p[0] = d[0];
    p[n + 1] = d[n - 1];
    p[n] = r[n] / b[n];
    for (int i = n - 1; i >= 1; --i) p[i] = (r[i] - p[i + 1] * c[i]) / b[i];
    m_ctrlPoints = std::move(p);
    return 1;
}

}  // namespace RazevoVari
