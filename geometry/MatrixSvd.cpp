// CMatrix: the singular value decomposition and the generalised inverse built on it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/Matrix.h"

namespace {

// Sweeps allowed for each singular value.
constexpr int kSvdSweeps = 60;

// The Householder reflection I - beta v v^T that takes x (count values, 'stride' apart) to a multiple
// of its first unit vector; beta 0 when x is zero. v is written to 'v'.
double Reflector(const double* x, int count, int stride, std::vector<double>& v) {
    v.assign(count, 0.0);
    double scale = 0.0;
    for (int i = 0; i < count; ++i) scale = std::max(scale, std::fabs(x[i * stride]));
    if (scale == 0.0 || !std::isfinite(scale)) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        v[i] = x[i * stride];
        double t = v[i] / scale;
        sum += t * t;
    }
    double sigma = scale * std::sqrt(sum);
    double alpha = v[0] > 0.0 ? -sigma : sigma;
    v[0] -= alpha;
    double vtv = 2.0 * sigma * (sigma + std::fabs(x[0]));
    return vtv == 0.0 ? 0.0 : 2.0 / vtv;
}

// Row-major n-column work matrix element.
inline double& E(std::vector<double>& a, int n, int i, int j) { return a[size_t(i) * size_t(n) + size_t(j)]; }

}  // namespace

void CMatrix::sss(double fg[2], double cs[2]) {
    const double f = fg[0], g = fg[1];
    if (f == 0.0 && g == 0.0) {
        cs[0] = 1.0;
        cs[1] = 0.0;
        return;
    }
    double r = std::hypot(f, g);
    if (std::fabs(f) > std::fabs(g)) r = std::copysign(r, f);
    else r = std::copysign(r, g);
    cs[0] = f / r;
    cs[1] = g / r;
    fg[0] = r;
    fg[1] = 0.0;
}

void CMatrix::ppp(const double diag[], const double super[], int count, CMatrix& V) {
    ReSetData();
    for (int i = 0; i < count; ++i) {
        At(i, i) = diag[i];
        if (i + 1 < count) At(i, i + 1) = super[i];
    }
    for (int i = 0; i < V.m_rows; ++i)
        for (int j = i + 1; j < V.m_columns; ++j) std::swap(V.At(i, j), V.At(j, i));
}

int CMatrix::SplitUV(CMatrix& U, CMatrix& V, double eps) {
    if (!m_data) return 0;
    const int rowsA = m_rows, colsA = m_columns;
    if (!U.MakeUnitMatrix(rowsA) || !V.MakeUnitMatrix(colsA)) return 0;
    // Work on B = A (m >= n) or B = A^T, and swap the factors at the end: A^T = U' S V'^T gives
    // A = V' S^T U'^T.
    const bool transposed = rowsA < colsA;
    const int m = transposed ? colsA : rowsA, n = transposed ? rowsA : colsA;
    std::vector<double> b(size_t(m) * size_t(n)), u(size_t(m) * size_t(m), 0.0), v(size_t(n) * size_t(n), 0.0);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) E(b, n, i, j) = transposed ? At(j, i) : At(i, j);
    for (int i = 0; i < m; ++i) E(u, m, i, i) = 1.0;
    for (int i = 0; i < n; ++i) E(v, n, i, i) = 1.0;

    // Householder bidiagonalisation: B = U Bd V^T with Bd upper bidiagonal.
    std::vector<double> h;
    for (int k = 0; k < n; ++k) {
        double beta = Reflector(&E(b, n, k, k), m - k, n, h);
        if (beta != 0.0) {
            for (int j = k; j < n; ++j) {
                double s = 0.0;
                for (int i = k; i < m; ++i) s += h[i - k] * E(b, n, i, j);
                s *= beta;
                for (int i = k; i < m; ++i) E(b, n, i, j) -= s * h[i - k];
            }
            for (int r = 0; r < m; ++r) {
                double s = 0.0;
                for (int i = k; i < m; ++i) s += E(u, m, r, i) * h[i - k];
                s *= beta;
                for (int i = k; i < m; ++i) E(u, m, r, i) -= s * h[i - k];
            }
        }
        for (int i = k + 1; i < m; ++i) E(b, n, i, k) = 0.0;
        if (k < n - 2) {
            beta = Reflector(&E(b, n, k, k + 1), n - k - 1, 1, h);
            if (beta != 0.0) {
                for (int r = k; r < m; ++r) {
                    double s = 0.0;
                    for (int j = k + 1; j < n; ++j) s += E(b, n, r, j) * h[j - k - 1];
                    s *= beta;
                    for (int j = k + 1; j < n; ++j) E(b, n, r, j) -= s * h[j - k - 1];
                }
                for (int r = 0; r < n; ++r) {
                    double s = 0.0;
                    for (int j = k + 1; j < n; ++j) s += E(v, n, r, j) * h[j - k - 1];
                    s *= beta;
                    for (int j = k + 1; j < n; ++j) E(v, n, r, j) -= s * h[j - k - 1];
                }
            }
            for (int j = k + 2; j < n; ++j) E(b, n, k, j) = 0.0;
        }
    }

    // d: the diagonal; e[i]: the element above d[i] (e[0] = 0).
    std::vector<double> d(n), e(n, 0.0);
    double norm = 0.0;
    for (int i = 0; i < n; ++i) {
        d[i] = E(b, n, i, i);
        if (i > 0) e[i] = E(b, n, i - 1, i);
        norm = std::max(norm, std::fabs(d[i]) + std::fabs(e[i]));
    }
    auto negligible = [&](double x) { return std::fabs(x) <= eps * norm || std::fabs(x) + norm == norm; };
    auto rotateColumns = [](std::vector<double>& w, int size, int p, int q, double c, double s) {
        for (int r = 0; r < size; ++r) {
            double x = E(w, size, r, p), z = E(w, size, r, q);
            E(w, size, r, p) = x * c + z * s;
            E(w, size, r, q) = z * c - x * s;
        }
    };
    auto finish = [&](bool ok) {
        // The matrix gets the diagonal and superdiagonal (transposed back when B was A^T); U and V
        // were sized to match above.
        std::vector<double> super(n > 0 ? n - 1 : 0);
        for (int i = 0; i + 1 < n; ++i) super[i] = e[i + 1];
        if (!transposed) {
            std::copy(u.begin(), u.end(), U.m_data.get());
            std::copy(v.begin(), v.end(), V.m_data.get());
            ppp(d.data(), super.data(), n, V);
        } else {
            // A = V' S^T U'^T: U = V', V (the right vectors as rows) = U'^T.
            ReSetData();
            for (int i = 0; i < n; ++i) {
                At(i, i) = d[i];
                if (i + 1 < n) At(i + 1, i) = super[i];
            }
            std::copy(v.begin(), v.end(), U.m_data.get());
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < m; ++j) V.At(i, j) = E(u, m, j, i);
        }
        return ok ? 1 : 0;
    };
    // A rotation (c, s) that takes (f, g) to (r, 0) with r >= 0.
    auto givens = [](double f, double g, double& c, double& s) {
        double fg[2] = {f, g}, cs[2];
        sss(fg, cs);
        double sign = fg[0] < 0.0 ? -1.0 : 1.0;
        c = sign * cs[0];
        s = sign * cs[1];
        return sign * fg[0];
    };

    // Implicit-shift QR sweeps on the bidiagonal form, one singular value at a time from the last.
    for (int k = n - 1; k >= 0; --k) {
        for (int sweep = 0;; ++sweep) {
            int l;
            bool cancel = true;
            for (l = k; l >= 0; --l) {
                if (l == 0 || negligible(e[l])) {
                    cancel = false;
                    break;
                }
                if (negligible(d[l - 1])) break;
            }
            if (cancel) {
                // d[l-1] is zero: rotate e[l] away against the rows below.
                double c = 0.0, s = 1.0;
                const int nm = l - 1;
                for (int i = l; i <= k; ++i) {
                    double f = s * e[i];
                    e[i] = c * e[i];
                    if (negligible(f)) break;
                    d[i] = givens(d[i], f, c, s);
                    s = -s;
                    rotateColumns(u, m, nm, i, c, s);
                }
            }
            if (l == k) {
                if (d[k] < 0.0) {
                    d[k] = -d[k];
                    for (int r = 0; r < n; ++r) E(v, n, r, k) = -E(v, n, r, k);
                }
                break;
            }
            if (sweep >= kSvdSweeps) return finish(false);
            // The shift from the trailing 2 x 2 block.
            double x = d[l], y = d[k - 1], z = d[k], g = e[k - 1], hh = e[k];
            double f = ((y - z) * (y + z) + (g - hh) * (g + hh)) / (2.0 * hh * y);
            g = std::hypot(f, 1.0);
            f = ((x - z) * (x + z) + hh * ((y / (f + std::copysign(g, f))) - hh)) / x;
            double c = 1.0, s = 1.0;
            for (int j = l; j < k; ++j) {
                const int i = j + 1;
                g = e[i];
                y = d[i];
                hh = s * g;
                g = c * g;
                e[j] = givens(f, hh, c, s);
                f = x * c + g * s;
                g = g * c - x * s;
                hh = y * s;
                y *= c;
                rotateColumns(v, n, j, i, c, s);
                d[j] = givens(f, hh, c, s);
                f = c * g + s * y;
                x = c * y - s * g;
                rotateColumns(u, m, j, i, c, s);
            }
            e[l] = 0.0;
            e[k] = f;
            d[k] = x;
        }
    }

    // Descending order, the vectors exchanged with their values.
    for (int i = 0; i < n; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j)
            if (d[j] > d[best]) best = j;
        if (best == i) continue;
        std::swap(d[i], d[best]);
        for (int r = 0; r < m; ++r) std::swap(E(u, m, r, i), E(u, m, r, best));
        for (int r = 0; r < n; ++r) std::swap(E(v, n, r, i), E(v, n, r, best));
    }
    std::fill(e.begin(), e.end(), 0.0);
    return finish(true);
}

int CMatrix::GInvertUV(CMatrix& AP, CMatrix& U, CMatrix& V, double eps) {
    if (!SplitUV(U, V, eps)) return 0;
    const int m = m_rows, n = m_columns;
    if (!AP.Init(n, m)) return 0;
    int k = 0;
    while (k < std::min(m, n) && At(k, k) != 0.0) ++k;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            double s = 0.0;
            for (int t = 0; t < k; ++t) s += V.At(t, i) * U.At(j, t) / At(t, t);
            AP.At(i, j) = s;
        }
    return 1;
}
