/*
 * Runs the matrix factorizations and eigenvalue solvers on a few hundred generated matrices and
 * checks identities that hold for any input, so no expected values are stored. One seeded function
 * feeds all four tests, and each test works on copies to compare results with the untouched
 * original. Factors must multiply back to the input, three symmetric solutions must agree, and
 * general eigenvalues must match trace and determinant. Where a routine may report failure, that
 * matrix is skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <random>

#include "MatrixCases.h"
#include "geometry/Matrix.h"

using namespace matrixcases;

namespace {

// Many matrices of random sizes and entries (a fixed seed), some with repeated rows or columns and
// some with entries of very different scales.
std::vector<CMatrix> RandomMatrices(int count, bool square) {
    // The generator is reseeded on each call, so tests asking for the same count and shape get the
    // same matrices.
    std::mt19937 gen(20261214);
    std::uniform_int_distribution<int> size(1, 9), kind(0, 3);
    std::uniform_real_distribution<double> value(-10, 10), exponent(-6, 6);
    std::vector<CMatrix> out;
    for (int c = 0; c < count; ++c) {
        int rows = size(gen), columns = square ? rows : size(gen);
        CMatrix a(rows, columns);
        int k = kind(gen);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                a[i][j] = value(gen);
                if (k == 1) a[i][j] *= std::pow(10.0, exponent(gen));
            }
        if (k == 2 && rows > 1)
            for (int j = 0; j < columns; ++j) a[rows - 1][j] = a[0][j];
        // Doubling is exact in binary floating point, so the two columns are truly dependent. The
        // guard keeps a single column from being doubled onto itself.
        if (k == 3 && columns > 1)
            for (int i = 0; i < rows; ++i) a[i][columns - 1] = 2 * a[i][0];
        out.push_back(a);
    }
    return out;
}

TEST(MatrixRandom, SingularValueDecompositionRebuildsEveryMatrix) {
    for (const CMatrix& a : RandomMatrices(300, false)) {
        CMatrix s = a, u, v;
        ASSERT_TRUE(s.SplitUV(u, v, 1e-15)) << a.ToString(",", true);
        EXPECT_LT(Residual(a, u * s * v), 1e-13) << a.ToString(",", true);
        EXPECT_LT(Deviation(u), 1e-13);
        EXPECT_LT(Deviation(v), 1e-13);
        // The diagonal of s now holds the singular values, which must not increase; a single row
        // or column leaves nothing to compare.
        for (int i = 1; i < std::min(s.GetNumRows(), s.GetNumColumns()); ++i) EXPECT_GE(s[i - 1][i - 1], s[i][i]);
    }
}

TEST(MatrixRandom, QrAndLuRebuildEveryMatrix) {
    for (const CMatrix& a : RandomMatrices(300, false)) {
        if (a.GetNumRows() >= a.GetNumColumns()) {
            CMatrix r = a, q;
            if (r.SplitQR(q)) {
                EXPECT_LT(Residual(a, q * r), 1e-13) << a.ToString(",", true);
                EXPECT_LT(Deviation(q), 1e-13);
            }
        }
        if (a.GetNumRows() == a.GetNumColumns()) {
            CMatrix m = a, l, u;
            if (!m.SplitLU(l, u)) continue;
            // Without pivoting the factors may grow: the error is bounded by n eps |L| |U|.
            CMatrix al = l, au = u;
            for (int i = 0; i < al.GetNumRows(); ++i)
                for (int j = 0; j < al.GetNumColumns(); ++j) {
                    al[i][j] = std::fabs(al[i][j]);
                    au[i][j] = std::fabs(au[i][j]);
                }
            // For {1e-6, 1; 1, 1} elimination uses the multiplier 1e6, and |L| |U| reaches about
            // 2e6, so the bound is about 2 * 2.3e-16 * 2e6 = 9e-10, although no entry of the
            // matrix exceeds 1.
            EXPECT_LE(MaxAbs(a - l * u), a.GetNumRows() * 2.3e-16 * MaxAbs(al * au)) << a.ToString(",", true);
        }
    }
}

TEST(MatrixRandom, SymmetricEigenvaluesAgreeBetweenMethods) {
    for (const CMatrix& r : RandomMatrices(200, true)) {
        // Both mirrored entries are the same sum, so the matrix is symmetric to the last bit.
        CMatrix a = r + r.Transpose();
        int n = a.GetNumRows();
        std::vector<double> b(n), c(n), j1(n), j2(n);
        CMatrix q, t, v1, v2, w = a;
        ASSERT_TRUE(w.MakeSymTri(q, t, b.data(), c.data()));
        ASSERT_TRUE(w.SymTriEigenv(b.data(), c.data(), q, 60, 1e-16));
        CMatrix x = a, y = a;
        double scale = std::max(1.0, MaxAbs(a));
        ASSERT_TRUE(x.JacobiEigenv(j1.data(), v1, 100000, 1e-15 * scale));
        ASSERT_TRUE(y.JacobiEigenv2(j2.data(), v2, 1e-15 * scale));
        // Sorting loses which column of q belongs to b[i], so the eigenvector check below
        // decomposes again and leaves d unsorted.
        std::sort(b.begin(), b.end());
        std::sort(j1.begin(), j1.end());
        std::sort(j2.begin(), j2.end());
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(b[i], j1[i], 1e-11 * scale);
            EXPECT_NEAR(b[i], j2[i], 1e-11 * scale);
        }
        // A Q = Q diag(values) for the QL vectors (values as SymTriEigenv left them in 'w''s arrays).
        std::vector<double> d(n), e(n);
        CMatrix q2, t2;
        ASSERT_TRUE(w.MakeSymTri(q2, t2, d.data(), e.data()));
        ASSERT_TRUE(w.SymTriEigenv(d.data(), e.data(), q2, 60, 1e-16));
        CMatrix lambda(n);
        for (int i = 0; i < n; ++i) lambda[i][i] = d[i];
        EXPECT_LT(MaxAbs(a * q2 - q2 * lambda), 1e-12 * scale);
    }
}

TEST(MatrixRandom, HessenbergEigenvaluesHaveTheTraceAndDeterminant) {
    // Without exceptional shifts a few matrices may stall; the iteration must say so, and most converge.
    int converged = 0;
    for (const CMatrix& a : RandomMatrices(200, true)) {
        int n = a.GetNumRows();
        CMatrix h = a;
        h.MakeHberg();
        std::vector<double> re(n), im(n);
        if (!h.HBergEigenv(re.data(), im.data(), 60, 1e-15)) continue;
        ++converged;
        std::complex<double> sum = 0, product = 1;
        for (int i = 0; i < n; ++i) {
            // Conjugate pairs cancel their imaginary parts: 1+2i and 1-2i add up to 2 and multiply
            // to 5.
            sum += std::complex<double>(re[i], im[i]);
            product *= std::complex<double>(re[i], im[i]);
        }
        double trace = 0;
        for (int i = 0; i < n; ++i) trace += a.GetElement(i, i);
        CMatrix d = a;
        double det = d.DetGauss();
        double scale = std::max(1.0, MaxAbs(a));
        EXPECT_NEAR(sum.real(), trace, 1e-10 * n * scale);
        EXPECT_NEAR(sum.imag(), 0, 1e-10 * n * scale);
        // A determinant grows with the n-th power of the entries, and so does the tolerance: n = 3
        // and scale 10 allow 1e-5.
        EXPECT_NEAR(product.real(), det, 1e-8 * std::pow(scale, n));
    }
    // At most 10 of the 200 matrices may be skipped above.
    EXPECT_GE(converged, 190);
}

}  // namespace
