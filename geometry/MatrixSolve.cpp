// CMatrix: inverses, determinant, rank and the LU, Cholesky and QR decompositions.
#include <cmath>
#include <vector>

#include "geometry/Matrix.h"

// Scans the block from (k, k) to the last row and column for the entry of greatest absolute value,
// which the full-pivoting methods use as pivot. Ties keep the first entry met, row by row. A block
// of zeros returns 0.0 with row and column both k; callers take this as a singular matrix or the
// end of the rank count.
double CMatrix::LargestFrom(int k, int& row, int& column) const {
    double largest = 0.0;
    row = column = k;
    for (int i = k; i < m_rows; ++i)
        for (int j = k; j < m_columns; ++j) {
            double d = std::fabs(At(i, j));
            if (d > largest) {
                largest = d;
                row = i;
                column = j;
            }
        }
    return largest;
}

// Inverts in place by Gauss-Jordan elimination with full pivoting. Each step brings the largest
// remaining entry to (k, k) and replaces column k with the matching column of the inverse, so no
// second matrix is needed. A return of 0 after elimination has begun leaves the matrix partly
// reduced.
int CMatrix::InvertGaussJordan() {
    if (!IsSquare()) return 0;
    const int n = m_rows;
    std::vector<int> pivotRow(n), pivotCol(n);
    for (int k = 0; k < n; ++k) {
        if (LargestFrom(k, pivotRow[k], pivotCol[k]) == 0.0) return 0;
        if (pivotRow[k] != k) SwapRows(k, pivotRow[k]);
        if (pivotCol[k] != k) SwapColumns(k, pivotCol[k]);
        double& pivot = At(k, k);
        pivot = 1.0 / pivot;
        for (int j = 0; j < n; ++j)
            if (j != k) At(k, j) *= pivot;
        for (int i = 0; i < n; ++i)
            if (i != k)
                for (int j = 0; j < n; ++j)
                    if (j != k) At(i, j) -= At(i, k) * At(k, j);
        // Column k is updated last, because the loop above still needs its old values as
        // multipliers.
        for (int i = 0; i < n; ++i)
            if (i != k) At(i, k) = -At(i, k) * pivot;
    }
    // The interchanges are undone in reverse order with rows and columns trading roles, since a
    // row swap in a matrix is a column swap in its inverse. For rows (0, 2) and (4, 0), step 0
    // swaps the rows, the reduction gives diag(0.25, 0.5), and swapping the columns back yields
    // (0, 0.25) and (0.5, 0).
    for (int k = n - 1; k >= 0; --k) {
        if (pivotCol[k] != k) SwapRows(k, pivotCol[k]);
        if (pivotRow[k] != k) SwapColumns(k, pivotRow[k]);
    }
    return 1;
}

namespace {

// Real and imaginary parts of (ar + i ai)(br + i bi) with three real products.
inline void ComplexProduct(double ar, double ai, double br, double bi, double& cr, double& ci) {
    // For (1 + 2i)(3 + 4i): e = 3, f = 8, g = 3 * 7 = 21, so cr = -5 and ci = 10. The inputs are
    // passed by value, so cr and ci may refer to the same elements as the factors, as the row
    // scaling below does.
    double e = ar * br, f = ai * bi, g = (ar + ai) * (br + bi);
    cr = e - f;
    ci = g - e - f;
}

}  // namespace

// The complex form of the method above: this matrix holds the real parts and imag the imaginary
// parts. Both are overwritten, and each interchange must be made in both to keep the parts of an
// element together.
int CMatrix::InvertGaussJordan(CMatrix& imag) {
    if (!IsSquare() || !imag.m_data || imag.m_rows != m_rows || imag.m_columns != m_columns) return 0;
    CMatrix& re = *this;
    CMatrix& im = imag;
    const int n = m_rows;
    std::vector<int> pivotRow(n), pivotCol(n);
    for (int k = 0; k < n; ++k) {
        double d = 0.0;
        for (int i = k; i < n; ++i)
            for (int j = k; j < n; ++j) {
                // Pivots are compared by squared modulus, which saves a square root; d is then
                // reused as the |z|^2 divisor of the reciprocal.
                double p = re.At(i, j) * re.At(i, j) + im.At(i, j) * im.At(i, j);
                if (p > d) {
                    d = p;
                    pivotRow[k] = i;
                    pivotCol[k] = j;
                }
            }
        if (d == 0.0) return 0;
        if (pivotRow[k] != k) {
            re.SwapRows(k, pivotRow[k]);
            im.SwapRows(k, pivotRow[k]);
        }
        if (pivotCol[k] != k) {
            re.SwapColumns(k, pivotCol[k]);
            im.SwapColumns(k, pivotCol[k]);
        }
        // 1 / z = conj(z) / |z|^2
        re.At(k, k) = re.At(k, k) / d;
        im.At(k, k) = -im.At(k, k) / d;
        const double pr = re.At(k, k), pi = im.At(k, k);
        for (int j = 0; j < n; ++j)
            if (j != k) ComplexProduct(re.At(k, j), im.At(k, j), pr, pi, re.At(k, j), im.At(k, j));
        for (int i = 0; i < n; ++i)
            if (i != k)
                for (int j = 0; j < n; ++j)
                    if (j != k) {
                        double tr, ti;
                        ComplexProduct(re.At(k, j), im.At(k, j), re.At(i, k), im.At(i, k), tr, ti);
                        re.At(i, j) -= tr;
                        im.At(i, j) -= ti;
                    }
        for (int i = 0; i < n; ++i)
            if (i != k) {
                double tr, ti;
                ComplexProduct(re.At(i, k), im.At(i, k), pr, pi, tr, ti);
                re.At(i, k) = -tr;
                im.At(i, k) = -ti;
            }
    }
    for (int k = n - 1; k >= 0; --k) {
        if (pivotCol[k] != k) {
            re.SwapRows(k, pivotCol[k]);
            im.SwapRows(k, pivotCol[k]);
        }
        if (pivotRow[k] != k) {
            re.SwapColumns(k, pivotRow[k]);
            im.SwapColumns(k, pivotRow[k]);
        }
    }
    return 1;
}

// Inverts a symmetric matrix in place, reading just its lower triangle. Each of the n steps
// eliminates the leading element and moves the rest one place up and left, so after n steps the
// elements are back in their own positions. There is no pivoting: a zero leading element returns 0
// with the matrix already changed if k > 0.
int CMatrix::InvertSsgj() {
    if (!IsSquare()) return 0;
    const int n = m_rows;
    std::vector<double> b(n);
    for (int k = 0; k < n; ++k) {
        // Saved first, because the pass for i = 1 overwrites At(0, 0). With rows (4, 2) and (2,
        // 3), step 0 leaves 2, -0.5, 0.25 in the lower triangle and step 1 leaves 0.375, -0.25,
        // 0.5, the inverse.
        const double w = At(0, 0);
        if (w == 0.0) return 0;
        const int m = n - k - 1;
        for (int i = 1; i < n; ++i) {
            const double g = At(i, 0);
            b[i] = g / w;
            // Rows up to m are still to be eliminated and take the negative sign; the k rows after
            // them come from earlier steps.
            if (i <= m) b[i] = -b[i];
            for (int j = 1; j <= i; ++j) At(i - 1, j - 1) = At(i, j) + g * b[j];
        }
        At(n - 1, n - 1) = 1.0 / w;
        for (int i = 1; i < n; ++i) At(n - 1, i - 1) = b[i];
    }
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j) At(i, j) = At(j, i);
    return 1;
}

// Inverts a Toeplitz matrix, one with equal elements along each diagonal, from its first row and
// column alone; the other elements are not read. The matrix is not written until the recursion has
// succeeded, so a return of 0 leaves it unchanged.
int CMatrix::InvertTrench() {
    if (!IsSquare()) return 0;
    const int n = m_rows;
    // t: the first row, tt: the first column.
    std::vector<double> t(n), tt(n);
    for (int i = 0; i < n; ++i) {
        t[i] = At(0, i);
        tt[i] = At(i, 0);
    }
    if (t[0] == 0.0) return 0;
    // Handled apart because the recursion starts from t[1] and tt[1].
    if (n == 1) {
        At(0, 0) = 1.0 / t[0];
        return 1;
    }
    // For the leading block of order m: the first column of its inverse is (1, -c) / a and the first
    // row (1, -r) / a; each step extends c and r by one and gives the next pivot a.
    std::vector<double> c(n), r(n), p(n);
    c[0] = tt[1] / t[0];
    r[0] = t[1] / t[0];
    double a = t[0] - t[1] * c[0];
    if (a == 0.0) return 0;
    for (int k = 0; k <= n - 3; ++k) {
        double s = 0.0;
        for (int j = 1; j <= k + 1; ++j) s += c[k + 1 - j] * tt[j];
        s = (s - tt[k + 2]) / a;
        // The new c waits in p, since the update of r below still needs the old c, just as this
        // line needs the old r.
        for (int i = 0; i <= k; ++i) p[i] = c[i] + s * r[k - i];
        c[k + 1] = -s;
        s = 0.0;
        for (int j = 1; j <= k + 1; ++j) s += r[k + 1 - j] * t[j];
        s = (s - t[k + 2]) / a;
        for (int i = 0; i <= k; ++i) {
            r[i] += s * c[k - i];
            c[k - i] = p[k - i];
        }
        r[k + 1] = -s;
        a = 0.0;
        for (int j = 1; j <= k + 2; ++j) a += t[j] * c[j - 1];
        a = t[0] - a;
        if (a == 0.0) return 0;
    }
    // The first row and column, then every other element from its upper-left neighbour.
    At(0, 0) = 1.0 / a;
    for (int i = 0; i < n - 1; ++i) {
        At(0, i + 1) = -r[i] / a;
        At(i + 1, 0) = -c[i] / a;
    }
    // Rows and columns must ascend so that the upper-left neighbour is already final.
    for (int i = 0; i < n - 1; ++i)
        for (int j = 0; j < n - 1; ++j)
            At(i + 1, j + 1) = At(i, j) - c[i] * At(0, j + 1) + c[n - j - 2] * At(0, n - i - 1);
    return 1;
}

// Eliminates with full pivoting and multiplies the pivots, flipping the sign at each interchange.
// The matrix is destroyed. For rows (1, 2) and (3, 4), the pivot 4 needs two swaps, the remaining
// element becomes 1 - 0.5 * 3 = -0.5, and the result is -2.
double CMatrix::DetGauss() {
    if (!IsSquare()) return 0.0;
    const int n = m_rows;
    if (n == 0) return 1.0;
    double sign = 1.0, det = 1.0;
    for (int k = 0; k < n - 1; ++k) {
        int pr, pc;
        if (LargestFrom(k, pr, pc) == 0.0) return 0.0;
        if (pr != k) {
            sign = -sign;
            SwapRows(k, pr);
        }
        if (pc != k) {
            sign = -sign;
            SwapColumns(k, pc);
        }
        det *= At(k, k);
        for (int i = k + 1; i < n; ++i) {
            double d = At(i, k) / At(k, k);
            for (int j = k + 1; j < n; ++j) At(i, j) -= d * At(k, j);
        }
    }
    return sign * det * At(n - 1, n - 1);
}

// Counts the pivots that full-pivoting elimination finds, for any shape of matrix, and overwrites
// the matrix. A pivot counts unless it is exactly 0.0; no tolerance is applied.
int CMatrix::RankGauss() {
    if (!m_data) return 0;
    const int steps = std::min(m_rows, m_columns);
    int rank = 0;
    for (int l = 0; l < steps; ++l) {
        int pr, pc;
        if (LargestFrom(l, pr, pc) == 0.0) return rank;
        ++rank;
        if (pr != l) SwapRows(l, pr);
        if (pc != l) SwapColumns(l, pc);
        for (int i = l + 1; i < m_rows; ++i) {
            double d = At(i, l) / At(l, l);
            for (int j = l + 1; j < m_columns; ++j) At(i, j) -= d * At(l, j);
        }
    }
    return rank;
}

// Replaces a symmetric positive definite matrix with its lower Cholesky factor, column by column,
// reading just the lower triangle. The negated tests also reject NaN. On failure det is not
// written and the matrix is left partly factored.
int CMatrix::DetCholesky(double* det) {
    if (!IsSquare() || m_rows == 0) return 0;
    const int n = m_rows;
    if (!(At(0, 0) > 0.0)) return 0;
    At(0, 0) = std::sqrt(At(0, 0));
    double d = At(0, 0);
    for (int i = 1; i < n; ++i) At(i, 0) /= At(0, 0);
    for (int j = 1; j < n; ++j) {
        for (int k = 0; k < j; ++k) At(j, j) -= At(j, k) * At(j, k);
        if (!(At(j, j) > 0.0)) return 0;
        At(j, j) = std::sqrt(At(j, j));
        d *= At(j, j);
        for (int i = j + 1; i < n; ++i) {
            for (int k = 0; k < j; ++k) At(i, j) -= At(i, k) * At(j, k);
            At(i, j) /= At(j, j);
        }
    }
    // The determinant is the squared product of the factor's diagonal: rows (4, 2) and (2, 5) give
    // the diagonal 2, 2 and so 16.
    if (det) *det = d * d;
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j) At(i, j) = 0.0;
    return 1;
}

// Elimination without row exchanges, so a zero pivot before the last returns 0. Multipliers are
// kept below the diagonal, and this matrix ends up holding both factors packed together. Rows (2,
// 1) and (4, 5) give the multiplier 2 and the second pivot 3.
int CMatrix::SplitLU(CMatrix& L, CMatrix& U) {
    if (!IsSquare()) return 0;
    const int n = m_rows;
    if (!L.Init(n, n) || !U.Init(n, n)) return 0;
    for (int k = 0; k < n - 1; ++k) {
        if (At(k, k) == 0.0) return 0;
        for (int i = k + 1; i < n; ++i) At(i, k) /= At(k, k);
        for (int i = k + 1; i < n; ++i)
            for (int j = k + 1; j < n; ++j) At(i, j) -= At(i, k) * At(k, j);
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i > j) L.At(i, j) = At(i, j);
            else U.At(i, j) = At(i, j);
            if (i == j) L.At(i, j) = 1.0;
        }
    return 1;
}

// Householder QR for matrices with at least as many rows as columns: this matrix becomes the upper
// triangular factor and Q the square orthogonal one. A column that is zero from the diagonal down
// returns 0 with both partly processed.
int CMatrix::SplitQR(CMatrix& Q) {
    if (!m_data || m_rows < m_columns) return 0;
    const int m = m_rows, n = m_columns;
    if (!Q.MakeUnitMatrix(m)) return 0;
    // A square matrix's last column needs no reflection.
    const int steps = (m == n) ? m - 1 : n;
    for (int k = 0; k < steps; ++k) {
        // Scaling by the largest entry keeps the squares below from overflowing.
        double u = 0.0;
        for (int i = k; i < m; ++i) u = std::max(u, std::fabs(At(i, k)));
        if (u == 0.0) return 0;
        double alpha = 0.0;
        for (int i = k; i < m; ++i) {
            double t = At(i, k) / u;
            alpha += t * t;
        }
        // alpha takes the sign opposite to the diagonal element, so At(k, k) - alpha adds
        // magnitudes and loses no digits.
        if (At(k, k) > 0.0) u = -u;
        alpha = u * std::sqrt(alpha);
        // This divisor gives the reflection vector unit length. For the column (3, 4), alpha = -5
        // and u = sqrt(80), so the vector is (8, 4) / sqrt(80).
        u = std::sqrt(2.0 * alpha * (alpha - At(k, k)));
        if (u + 1.0 == 1.0) continue;
        // The reflection vector, in column k from the diagonal down.
        At(k, k) = (At(k, k) - alpha) / u;
        for (int i = k + 1; i < m; ++i) At(i, k) /= u;
        for (int j = 0; j < m; ++j) {
            double t = 0.0;
            for (int l = k; l < m; ++l) t += At(l, k) * Q.At(l, j);
            for (int i = k; i < m; ++i) Q.At(i, j) -= 2.0 * t * At(i, k);
        }
        for (int j = k + 1; j < n; ++j) {
            double t = 0.0;
            for (int l = k; l < m; ++l) t += At(l, k) * At(l, j);
            for (int i = k; i < m; ++i) At(i, j) -= 2.0 * t * At(i, k);
        }
        // Column k held the vector while it was applied to Q and the later columns; only now can
        // it take its reflected values.
        At(k, k) = alpha;
        for (int i = k + 1; i < m; ++i) At(i, k) = 0.0;
    }
    // Q accumulated H_{k} ... H_0; its transpose is the orthogonal factor.
    for (int i = 0; i < m - 1; ++i)
        for (int j = i + 1; j < m; ++j) std::swap(Q.At(i, j), Q.At(j, i));
    return 1;
}
