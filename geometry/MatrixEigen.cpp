// CMatrix: tridiagonal and Hessenberg reduction, and eigenvalues by QR iteration and by Jacobi rotations.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/Matrix.h"

// Applies n - 2 Householder reflections to a private copy W and gathers them in Q; the outputs
// suit SymTriEigenv directly. Q and T are sized before W is copied, so neither may be the matrix
// this is called on.
int CMatrix::MakeSymTri(CMatrix& Q, CMatrix& T, double diagonal[], double offDiagonal[]) {
    if (!IsSquare() || !diagonal || !offDiagonal) return 0;
    const int n = m_rows;
    if (!Q.MakeUnitMatrix(n) || !T.Init(n, n)) return 0;
    CMatrix W(*this);
    if (!W.m_data) return 0;
    std::vector<double> v(n), p(n);
    // Step k reflects rows and columns k+1 .. n-1 so that column k (and row k) ends below (and right
    // of) the subdiagonal: W = P W P, Q = Q P.
    for (int k = 0; k + 2 < n; ++k) {
        double scale = 0.0;
        for (int i = k + 1; i < n; ++i) scale = std::max(scale, std::fabs(W.At(i, k)));
        // A column that is already zero from row k + 1 down needs no reflection, and skipping it
        // keeps the divisions by scale and sigma from dividing by zero.
        if (scale == 0.0 || !std::isfinite(scale)) continue;
        double sum = 0.0;
        for (int i = k + 1; i < n; ++i) {
            v[i] = W.At(i, k);
            // Dividing by the largest element first keeps the squares from overflowing or
            // vanishing; sigma multiplies the scale back in.
            double t = v[i] / scale;
            sum += t * t;
        }
        const double sigma = scale * std::sqrt(sum);
        const double x0 = v[k + 1];
        // alpha takes the sign opposite to x0, so the subtraction below adds magnitudes and loses
        // no digits. For a column (3, 4): sigma = 5, alpha = -5, v = (8, 4) and beta = 1 / (5 * 8)
        // = 1/40, and reflecting gives (-5, 0).
        const double alpha = x0 > 0.0 ? -sigma : sigma;
        v[k + 1] -= alpha;
        const double beta = 1.0 / (sigma * (sigma + std::fabs(x0)));
        // p = beta W v, w = p - (beta v.p / 2) v, W -= v w^T + w v^T over rows and columns k .. n-1.
        for (int i = k; i < n; ++i) {
            double s = 0.0;
            for (int j = k + 1; j < n; ++j) s += W.At(i, j) * v[j];
            p[i] = beta * s;
        }
        p[k] = 0.0;  // row k is handled below: it becomes (..., alpha, 0, ...)
        double vp = 0.0;
        for (int i = k + 1; i < n; ++i) vp += v[i] * p[i];
        const double K = beta * vp / 2.0;
        // With the K term taken off, the two-sided product P W P becomes one symmetric rank-two
        // update, so W stays symmetric without multiplying by P twice.
        for (int i = k + 1; i < n; ++i) p[i] -= K * v[i];
        for (int i = k + 1; i < n; ++i)
            for (int j = k + 1; j < n; ++j) W.At(i, j) -= v[i] * p[j] + p[i] * v[j];
        // The outcome for row and column k is known, so it is stored directly; this makes the
        // zeros exact rather than rounding residue.
        W.At(k + 1, k) = W.At(k, k + 1) = alpha;
        for (int i = k + 2; i < n; ++i) W.At(i, k) = W.At(k, i) = 0.0;
        for (int r = 0; r < n; ++r) {
            double s = 0.0;
            for (int j = k + 1; j < n; ++j) s += Q.At(r, j) * v[j];
            s *= beta;
            for (int j = k + 1; j < n; ++j) Q.At(r, j) -= s * v[j];
        }
    }
    for (int i = 0; i < n; ++i) {
        diagonal[i] = W.At(i, i);
        offDiagonal[i] = i + 1 < n ? W.At(i + 1, i) : 0.0;
    }
    for (int i = 0; i < n; ++i) {
        T.At(i, i) = diagonal[i];
        if (i + 1 < n) T.At(i, i + 1) = T.At(i + 1, i) = offDiagonal[i];
    }
    return 1;
}

// For each j, QL sweeps run on the block j .. m until c[j] is negligible, then b[j] is final. Both
// arrays are overwritten. On failure the values from j on still lack the accumulated shift f.
int CMatrix::SymTriEigenv(double diagonal[], double offDiagonal[], CMatrix& Q, int maxIterations, double eps) {
    if (!diagonal || !offDiagonal || !Q.IsSquare()) return 0;
    const int n = Q.m_rows;
    if (n == 0) return 1;
    double* b = diagonal;
    double* c = offDiagonal;
    // This zero is the sentinel that stops the search for m at n - 1 at the latest, so b[m] and
    // b[j + 1] stay inside the array.
    c[n - 1] = 0.0;
    double d = 0.0, f = 0.0;
    for (int j = 0; j < n; ++j) {
        int iterations = 0;
        // d is carried over from one j to the next and can only grow, so later elements are judged
        // against the largest scale met so far.
        d = std::max(d, eps * (std::fabs(b[j]) + std::fabs(c[j])));
        int m = j;
        while (m < n && std::fabs(c[m]) > d) ++m;
        if (m != j) {
            do {
                if (iterations >= maxIterations) return 0;
                ++iterations;
                // Shift by the eigenvalue of the leading 2 x 2 block nearer b[j].
                double g = b[j];
                double p = (b[j + 1] - g) / (2.0 * c[j]);
                double r = std::hypot(p, 1.0);
                // The sign choice adds p and r in magnitude, avoiding cancellation. For b = (2, 2)
                // and c[j] = 1: p = 0, r = 1, b[j] becomes 1 and the shift h is 1, an eigenvalue
                // of that block; the sweep then leaves 0 and 2, and adding f = 1 back gives 1 and
                // 3.
                b[j] = p >= 0.0 ? c[j] / (p + r) : c[j] / (p - r);
                double h = g - b[j];
                for (int i = j + 1; i < n; ++i) b[i] -= h;
                // The shift has been taken from every value from j to the end, so f sums the
                // shifts and is added back when each b[j] is finished.
                f += h;
                p = b[m];
                double e = 1.0, s = 0.0;
                for (int i = m - 1; i >= j; --i) {
                    g = e * c[i];
                    h = e * p;
                    // Dividing by the larger of the two keeps the ratio e at most 1 in magnitude,
                    // so its square cannot overflow.
                    if (std::fabs(p) >= std::fabs(c[i])) {
                        if (p == 0.0) {
                            // Both zero: nothing to rotate.
                            c[i + 1] = 0.0;
                            s = 0.0;
                            e = 1.0;
                        } else {
                            e = c[i] / p;
                            r = std::sqrt(e * e + 1.0);
                            c[i + 1] = s * p * r;
                            s = e / r;
                            e = 1.0 / r;
                        }
                    } else {
                        e = p / c[i];
                        r = std::sqrt(e * e + 1.0);
                        c[i + 1] = s * c[i] * r;
                        s = 1.0 / r;
                        e = e / r;
                    }
                    p = e * b[i] - s * g;
                    b[i + 1] = h + s * (e * g + s * b[i]);
                    // The same rotation is applied to columns i and i + 1 of Q, which keeps each
                    // column paired with its value.
                    for (int k = 0; k < n; ++k) {
                        double qh = Q.At(k, i + 1);
                        Q.At(k, i + 1) = s * Q.At(k, i) + e * qh;
                        Q.At(k, i) = e * Q.At(k, i) - s * qh;
                    }
                }
                c[j] = s * p;
                b[j] = e * p;
            } while (std::fabs(c[j]) > d);
        }
        b[j] += f;
    }
    // For each position, follow the run of non-increasing values that starts there and exchange the
    // position with the run's end.
    for (int i = 0; i < n; ++i) {
        // One exchange per position is not a full sort: 3, 1, 2 becomes 1, 3, 2 and then 1, 2, 3,
        // but 2, 3, 1 ends as 2, 1, 3.
        int k = i;
        double p = b[i];
        for (int j = i + 1; j < n && b[j] <= p; ++j) {
            k = j;
            p = b[j];
        }
        if (k != i) {
            b[k] = b[i];
            b[i] = p;
            Q.SwapColumns(i, k);
        }
    }
    return 1;
}

// Step k clears column k - 1 below the subdiagonal. Each row operation is paired with the inverse
// column operation, which is what preserves the eigenvalues.
void CMatrix::MakeHberg() {
    if (!IsSquare()) return;
    const int n = m_rows;
    for (int k = 1; k < n - 1; ++k) {
        double d = 0.0;
        int pivot = k;
        for (int j = k; j < n; ++j) {
            double t = At(j, k - 1);
            // Choosing the largest element as pivot keeps every multiplier t at most 1 in
            // magnitude; with 2 and 4 in the column, d = 4 and t = 0.5.
            if (std::fabs(t) > std::fabs(d)) {
                d = t;
                pivot = j;
            }
        }
        if (d == 0.0) continue;
        if (pivot != k) {
            // Both rows are already zero left of column k - 1, so the swap can start there. The
            // matching column swap covers full columns to keep the transformation a similarity.
            for (int j = k - 1; j < n; ++j) std::swap(At(pivot, j), At(k, j));
            SwapColumns(pivot, k);
        }
        for (int i = k + 1; i < n; ++i) {
            double t = At(i, k - 1) / d;
            At(i, k - 1) = 0.0;
            for (int j = k; j < n; ++j) At(i, j) -= t * At(k, j);
            for (int j = 0; j < n; ++j) At(j, k) += t * At(j, i);
        }
    }
}

// Works from the bottom up: m is the size of the part still unsolved, and l the start of its last
// block that does not split. A block of one or two rows is solved directly and removed; a larger
// one gets another sweep.
int CMatrix::HBergEigenv(double re[], double im[], int maxIterations, double eps) {
    if (!IsSquare() || !re || !im) return 0;
    const int n = m_rows;
    int iterations = 0;
    int m = n;
    while (m != 0) {
        int l = m - 1;
        while (l > 0 && std::fabs(At(l, l - 1)) > eps * (std::fabs(At(l - 1, l - 1)) + std::fabs(At(l, l)))) --l;
        if (l == m - 1) {
            re[m - 1] = At(m - 1, m - 1);
            im[m - 1] = 0.0;
            --m;
            iterations = 0;
            continue;
        }
        // The trailing 2 x 2 block's characteristic polynomial x^2 + b x + c.
        const double a11 = At(m - 2, m - 2), a12 = At(m - 2, m - 1), a21 = At(m - 1, m - 2), a22 = At(m - 1, m - 1);
        if (l == m - 2) {
            const double b = -(a11 + a22);
            const double c = a22 * a11 - a21 * a12;
            const double w = b * b - 4.0 * c;
            const double y = std::sqrt(std::fabs(w));
            if (w > 0.0) {
                // The root of larger magnitude is computed first, without cancellation, and the
                // other follows from the product c. For the block (2, 1; 1, 2): b = -4, c = 3, y =
                // 2, giving 3 and then 3 / 3 = 1. As w > 0, the divisor is not zero.
                const double sign = b < 0.0 ? -1.0 : 1.0;
                re[m - 1] = (-b - sign * y) / 2.0;
                re[m - 2] = c / re[m - 1];
                im[m - 1] = im[m - 2] = 0.0;
            } else {
                // A double root also comes here, with y = 0. A complex pair is stored with the
                // positive imaginary part at m - 1.
                re[m - 1] = re[m - 2] = -b / 2.0;
                im[m - 1] = y / 2.0;
                im[m - 2] = -im[m - 1];
            }
            m -= 2;
            iterations = 0;
            continue;
        }
        if (iterations >= maxIterations) return 0;
        ++iterations;
        // One double-shift (Francis) sweep over rows and columns l .. m-1.
        for (int j = l + 2; j < m; ++j) At(j, j - 2) = 0.0;
        // A sweep leaves stale values below the subdiagonal, because its row updates start at
        // column k. They must be cleared, since the next sweep reads those places as its bulge.
        for (int j = l + 3; j < m; ++j) At(j, j - 3) = 0.0;
        for (int k = l; k <= m - 2; ++k) {
            double p, q, r;
            if (k != l) {
                p = At(k, k - 1);
                q = At(k + 1, k - 1);
                r = k != m - 2 ? At(k + 2, k - 1) : 0.0;
            } else {
                const double x = a11 + a22;
                const double y = a11 * a22 - a12 * a21;
                // p, q and r are the first column of H^2 - x H + y I, with x the trace and y the
                // determinant of the trailing block. Both shifts are thus applied at once in real
                // arithmetic, even when they are a complex pair.
                p = At(l, l) * (At(l, l) - x) + At(l, l + 1) * At(l + 1, l) + y;
                q = At(l + 1, l) * (At(l, l) + At(l + 1, l + 1) - x);
                r = At(l + 1, l) * At(l + 2, l + 1);
            }
            if (std::fabs(p) + std::fabs(q) + std::fabs(r) == 0.0) continue;
            const double s = (p < 0.0 ? -1.0 : 1.0) * std::sqrt(p * p + q * q + r * r);
            if (k != l) At(k, k - 1) = -s;
            // These six values form the symmetric reflection with rows (x, e, f), (e, y, g), (f,
            // g, z), which takes (p, q, r) to (-s, 0, 0). For (3, 4, 0): s = 5, x = -0.6, e =
            // -0.8, y = 0.6, z = 1. s shares the sign of p, so p + s does not cancel.
            const double e = -q / s, f = -r / s, x = -p / s;
            const double y = -x - f * r / (p + s);
            const double g = e * r / (p + s);
            const double z = -x - e * q / (p + s);
            for (int j = k; j < m; ++j) {
                double pp = x * At(k, j) + e * At(k + 1, j);
                double qq = e * At(k, j) + y * At(k + 1, j);
                double rr = f * At(k, j) + g * At(k + 1, j);
                if (k != m - 2) {
                    pp += f * At(k + 2, j);
                    qq += g * At(k + 2, j);
                    rr += z * At(k + 2, j);
                    At(k + 2, j) = rr;
                }
                At(k + 1, j) = qq;
                At(k, j) = pp;
            }
            // Row k + 3 is the lowest one with a nonzero element in these three columns, so the
            // update stops there or at the end of the block.
            const int last = std::min(k + 3, m - 1);
            for (int i = l; i <= last; ++i) {
                double pp = x * At(i, k) + e * At(i, k + 1);
                double qq = e * At(i, k) + y * At(i, k + 1);
                double rr = f * At(i, k) + g * At(i, k + 1);
                if (k != m - 2) {
                    pp += f * At(i, k + 2);
                    qq += g * At(i, k + 2);
                    rr += z * At(i, k + 2);
                    At(i, k + 2) = rr;
                }
                At(i, k + 1) = qq;
                At(i, k) = pp;
            }
        }
    }
    return 1;
}

namespace {

// One Jacobi rotation of the symmetric n x n matrix a (row-major) that zeroes a[p][q], with the
// eigenvector columns in v. The tangent is taken as the smaller root of t^2 + 2 theta t - 1 = 0, so
// the rotation stays orthogonal to rounding however close the two diagonal values are.
void JacobiRotate(double* a, double* v, int n, int p, int q) {
    auto A = [&](int i, int j) -> double& { return a[size_t(i) * n + j]; };
    auto V = [&](int i, int j) -> double& { return v[size_t(i) * n + j]; };
    const double apq = A(p, q);
    // apq must not be zero; both callers make sure of that. With equal diagonal values 2, 2 and
    // apq = 1: theta = 0, t = 1, and the diagonal becomes 1 and 3.
    const double theta = (A(q, q) - A(p, p)) / (2.0 * apq);
    double t = 1.0 / (std::fabs(theta) + std::hypot(theta, 1.0));
    if (theta < 0.0) t = -t;
    const double c = 1.0 / std::hypot(t, 1.0), s = t * c;
    A(p, p) -= t * apq;
    A(q, q) += t * apq;
    A(p, q) = A(q, p) = 0.0;
    for (int r = 0; r < n; ++r)
        if (r != p && r != q) {
            const double arp = A(r, p), arq = A(r, q);
            // Both halves are written because the callers search only the lower triangle while the
            // rotation reads whole columns.
            A(r, p) = A(p, r) = c * arp - s * arq;
            A(r, q) = A(q, r) = s * arp + c * arq;
        }
    for (int r = 0; r < n; ++r) {
        const double vrp = V(r, p), vrq = V(r, q);
        V(r, p) = c * vrp - s * vrq;
        V(r, q) = s * vrp + c * vrq;
    }
}

}  // namespace

// Each round scans the whole lower triangle for its largest element and rotates it away. The
// matrix is overwritten, and values is filled only on success.
int CMatrix::JacobiEigenv(double values[], CMatrix& vectors, int maxIterations, double eps) {
    if (!IsSquare() || !values || !vectors.MakeUnitMatrix(m_rows)) return 0;
    const int n = m_rows;
    for (int rotations = 0;; ++rotations) {
        double largest = 0.0;
        int p = 0, q = 0;
        for (int i = 1; i < n; ++i)
            for (int j = 0; j < i; ++j) {
                double d = std::fabs(At(i, j));
                if (d > largest) {
                    largest = d;
                    p = i;
                    q = j;
                }
            }
        // The test for zero ends the loop even when eps is 0 or negative, where a rotation would
        // divide by zero. It precedes the limit check, so exactly maxIterations rotations are
        // allowed.
        if (largest < eps || largest == 0.0) break;
        if (rotations >= maxIterations) return 0;
        JacobiRotate(m_data.get(), vectors.m_data.get(), n, p, q);
    }
    for (int i = 0; i < n; ++i) values[i] = At(i, i);
    return 1;
}

// Instead of seeking the largest element, this rotates the first one above a threshold and lowers
// the threshold once none is left. The matrix is overwritten.
int CMatrix::JacobiEigenv2(double values[], CMatrix& vectors, double eps) {
    if (!IsSquare() || !values || !(eps > 0.0) || !vectors.MakeUnitMatrix(m_rows)) return 0;
    const int n = m_rows;
    double threshold = 0.0;
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) threshold += At(i, j) * At(i, j);
    // The starting threshold is the root of the sum of squares of all off-diagonal elements, both
    // halves counted.
    threshold = std::sqrt(2.0 * threshold);
    // Without an iteration limit, a threshold that is not finite would never fall below eps.
    if (!std::isfinite(threshold)) return 0;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(At(i, i))) return 0;
    do {
        // With a start of 9, n = 3 and eps = 0.5 the passes use 3, 1 and 0.333. For n = 1 the
        // threshold is already 0, so the loop ends after one pass.
        threshold /= n;
        bool rotated;
        do {
            rotated = false;
            for (int i = 1; i < n && !rotated; ++i)
                for (int j = 0; j < i && !rotated; ++j)
                    if (std::fabs(At(i, j)) > threshold) {
                        // Each rotation lowers the off-diagonal sum of squares by more than twice
                        // the squared threshold, so the scan, restarted after each one, runs out
                        // of candidates.
                        JacobiRotate(m_data.get(), vectors.m_data.get(), n, i, j);
                        rotated = true;
                    }
        } while (rotated);
    } while (threshold >= eps);
    // The last pass ran with a threshold below eps, so all off-diagonal elements are now smaller
    // than eps and the diagonal holds the eigenvalues.
    for (int i = 0; i < n; ++i) values[i] = At(i, i);
    return 1;
}
