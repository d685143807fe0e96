#pragma once
// Matrices with known properties for the numeric matrix tests, and the measures the tests compare by.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/Matrix.h"

namespace matrixcases {

inline CMatrix Make(int rows, int columns, std::vector<double> values) {
    values.resize(size_t(rows) * size_t(columns));
    return CMatrix(rows, columns, values.data());
}

// The Hilbert matrix 1 / (i + j + 1): symmetric positive definite and badly conditioned.
inline CMatrix Hilbert(int n) {
    CMatrix h(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) h[i][j] = 1.0 / (i + j + 1);
    return h;
}

inline double Binomial(int n, int k) {
    double r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// The exact (integer) inverse of the Hilbert matrix.
inline CMatrix HilbertInverse(int n) {
    CMatrix h(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double c = Binomial(i + j - 2, i - 1);
            h[i - 1][j - 1] = ((i + j) % 2 ? -1.0 : 1.0) * (i + j - 1) * Binomial(n + i - 1, n - j) *
                              Binomial(n + j - 1, n - i) * c * c;
        }
    return h;
}

// det H_n = c_n^4 / c_2n with c_n = 1! 2! ... (n-1)!.
inline double HilbertDeterminant(int n) {
    auto c = [](int m) {
        double r = 1, f = 1;
        for (int i = 1; i < m; ++i) {
            f *= i;
            r *= f;
        }
        return r;
    };
    return std::pow(c(n), 4) / c(2 * n);
}

// Q D Q^T with Q = I - 2 v v^T / v^T v: a full symmetric matrix whose eigenvalues are exactly d.
inline CMatrix WithEigenvalues(const std::vector<double>& d, const std::vector<double>& v) {
    int n = static_cast<int>(d.size());
    double vv = 0;
    for (double x : v) vv += x * x;
    CMatrix q(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) q[i][j] = (i == j ? 1.0 : 0.0) - 2 * v[i] * v[j] / vv;
    CMatrix dm(n);
    for (int i = 0; i < n; ++i) dm[i][i] = d[i];
    return q * dm * q.Transpose();
}

inline CMatrix Identity(int n) {
    CMatrix i;
    i.MakeUnitMatrix(n);
    return i;
}

// The largest absolute element.
inline double MaxAbs(const CMatrix& a) {
    double m = 0;
    for (int i = 0; i < a.GetNumRows(); ++i)
        for (int j = 0; j < a.GetNumColumns(); ++j) m = std::max(m, std::fabs(a.GetElement(i, j)));
    return m;
}

// The largest absolute difference, relative to a's largest element (absolute when a is zero).
inline double Residual(const CMatrix& a, const CMatrix& b) {
    if (a.GetNumRows() != b.GetNumRows() || a.GetNumColumns() != b.GetNumColumns()) return INFINITY;
    double scale = MaxAbs(a);
    return MaxAbs(a - b) / (scale > 0 ? scale : 1.0);
}

inline double Deviation(const CMatrix& q) { return Residual(q.Transpose() * q, Identity(q.GetNumColumns())); }

}  // namespace matrixcases
