#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "MatrixCases.h"
#include "TestHelpers.h"
#include "geometry/Matrix.h"

using namespace matrixcases;

namespace {

constexpr double kPi = 3.141592653589793;

struct Symmetric {
    const char* name;
    CMatrix a;
    std::vector<double> eigenvalues;  // ascending
};

// The second-difference matrix tridiag(-1, 2, -1) of order n: 2 - 2 cos(k pi / (n + 1)).
Symmetric SecondDifference(int n) {
    CMatrix a(n);
    std::vector<double> values;
    for (int i = 0; i < n; ++i) {
        a[i][i] = 2;
        if (i + 1 < n) a[i][i + 1] = a[i + 1][i] = -1;
        values.push_back(2 - 2 * std::cos((i + 1) * kPi / (n + 1)));
    }
    return {"second difference", a, values};
}

std::vector<Symmetric> SymmetricCases() {
    std::vector<Symmetric> out = {
        {"2x2", Make(2, 2, {2, 1, 1, 2}), {1, 3}},
        {"all ones", Make(4, 4, std::vector<double>(16, 1.0)), {0, 0, 0, 4}},
        {"diagonal", Make(3, 3, {2, 0, 0, 0, 3, 0, 0, 0, 1}), {1, 2, 3}},
        {"reflected", WithEigenvalues({-3, 0.5, 1, 7, 10}, {1, -2, 0.5, 3, 1}), {-3, 0.5, 1, 7, 10}},
        {"clustered", WithEigenvalues({1, 1 + 1e-9, 1 + 2e-9, 5}, {2, 1, -1, 0.5}), {1, 1 + 1e-9, 1 + 2e-9, 5}},
        {"widely spread", WithEigenvalues({1e-8, 1, 1e8}, {1, 1, 1}), {1e-8, 1, 1e8}},
        {"one element", Make(1, 1, {4}), {4}},
    };
    out.push_back(SecondDifference(7));
    return out;
}

// The values sorted match the expected ones (relative to the largest), and each column of 'vectors'
// is a unit eigenvector of a for its value.
void ExpectEigenpairs(const CMatrix& a, const double* values, const CMatrix& vectors, std::vector<double> expected,
                      double tolerance) {
    int n = a.GetNumRows();
    std::vector<double> got(values, values + n);
    std::sort(got.begin(), got.end());
    double scale = std::max(1.0, MaxAbs(a));
    for (int i = 0; i < n; ++i) EXPECT_NEAR(got[i], expected[i], tolerance * scale) << i;
    EXPECT_LT(Deviation(vectors), 1e-12);
    for (int k = 0; k < n; ++k) {
        double worst = 0;
        for (int i = 0; i < n; ++i) {
            double av = 0;
            for (int j = 0; j < n; ++j) av += a.GetElement(i, j) * vectors.GetElement(j, k);
            worst = std::max(worst, std::fabs(av - values[k] * vectors.GetElement(i, k)));
        }
        EXPECT_LT(worst, tolerance * scale) << "vector " << k;
    }
}

class SymmetricEigen : public testing::TestWithParam<Symmetric> {};

TEST_P(SymmetricEigen, HouseholderThenTridiagonalQl) {
    const CMatrix& a = GetParam().a;
    int n = a.GetNumRows();
    CMatrix work = a, q, t;
    std::vector<double> b(n), c(n);
    ASSERT_TRUE(work.MakeSymTri(q, t, b.data(), c.data()));
    EXPECT_TRUE(work == a);
    // T is tridiagonal, built from b and c, and similar to A through Q.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double expected = i == j ? b[i] : (j == i + 1 ? c[i] : (i == j + 1 ? c[j] : 0.0));
            EXPECT_EQ(t[i][j], expected) << i << "," << j;
        }
    EXPECT_EQ(c[n - 1], 0.0);
    EXPECT_LT(Deviation(q), 1e-14);
    EXPECT_LT(Residual(a, q * t * q.Transpose()), 1e-14);

    ASSERT_TRUE(work.SymTriEigenv(b.data(), c.data(), q, 60, 1e-15));
    ExpectEigenpairs(a, b.data(), q, GetParam().eigenvalues, 1e-13);
}

TEST_P(SymmetricEigen, ClassicalJacobi) {
    CMatrix a = GetParam().a, v;
    int n = a.GetNumRows();
    std::vector<double> values(n);
    ASSERT_TRUE(a.JacobiEigenv(values.data(), v, 1000, 1e-15 * std::max(1.0, MaxAbs(GetParam().a))));
    ExpectEigenpairs(GetParam().a, values.data(), v, GetParam().eigenvalues, 1e-13);
}

TEST_P(SymmetricEigen, ThresholdJacobi) {
    CMatrix a = GetParam().a, v;
    int n = a.GetNumRows();
    std::vector<double> values(n);
    ASSERT_TRUE(a.JacobiEigenv2(values.data(), v, 1e-15 * std::max(1.0, MaxAbs(GetParam().a))));
    ExpectEigenpairs(GetParam().a, values.data(), v, GetParam().eigenvalues, 1e-13);
}

INSTANTIATE_TEST_SUITE_P(Matrix, SymmetricEigen, testing::ValuesIn(SymmetricCases()), CaseName());

TEST(MatrixEigen, TridiagonalValuesFollowTheRunOrder) {
    // Already diagonal: 2, 3, 1 come back as 2, 1, 3 (each position exchanged with the end of the
    // non-increasing run that starts there), the identity's columns exchanged with them.
    double b[] = {2, 3, 1}, c[] = {0, 0, 0};
    CMatrix q = Identity(3);
    ASSERT_TRUE(CMatrix().SymTriEigenv(b, c, q, 10, 1e-12));
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[2], 3);
    EXPECT_TRUE(q == Make(3, 3, {1, 0, 0, 0, 0, 1, 0, 1, 0}));
}

TEST(MatrixEigen, IterationLimitsReportFailure) {
    CMatrix a = WithEigenvalues({-3, 0.5, 1, 7, 10}, {1, -2, 0.5, 3, 1});
    std::vector<double> b(5), c(5), values(5);
    CMatrix q, t, v;
    ASSERT_TRUE(a.MakeSymTri(q, t, b.data(), c.data()));
    EXPECT_FALSE(a.SymTriEigenv(b.data(), c.data(), q, 1, 1e-15));
    CMatrix j = a;
    EXPECT_FALSE(j.JacobiEigenv(values.data(), v, 3, 1e-15));
    CMatrix h = a;
    h.MakeHberg();
    std::vector<double> im(5);
    EXPECT_FALSE(h.HBergEigenv(values.data(), im.data(), 1, 1e-15));
    // Threshold Jacobi has no limit, so a tolerance that can never be met, or elements that are not
    // finite, are refused.
    CMatrix k = a;
    EXPECT_FALSE(k.JacobiEigenv2(values.data(), v, 0.0));
    CMatrix inf = Make(2, 2, {1, INFINITY, INFINITY, 1});
    EXPECT_FALSE(inf.JacobiEigenv2(values.data(), v, 1e-10));
    CMatrix nan = Make(2, 2, {1, NAN, NAN, 1});
    EXPECT_FALSE(nan.JacobiEigenv2(values.data(), v, 1e-10));
    // Missing output arrays, a matrix that is not square.
    EXPECT_FALSE(a.MakeSymTri(q, t, nullptr, c.data()));
    CMatrix wide(2, 3);
    EXPECT_FALSE(wide.JacobiEigenv(values.data(), v, 10, 1e-10));
    EXPECT_FALSE(wide.HBergEigenv(values.data(), im.data(), 10, 1e-10));
}

TEST(MatrixEigen, DoubleShiftQrReportsTheStallOfACyclicPermutation) {
    // The companion matrix of x^3 - 1 is a cyclic permutation: the double shift leaves it as it is,
    // and without an exceptional shift the iteration cannot deflate. It says so instead of looping.
    CMatrix h = Make(3, 3, {0, 0, 1, 1, 0, 0, 0, 1, 0});
    double re[3], im[3];
    h.MakeHberg();
    EXPECT_FALSE(h.HBergEigenv(re, im, 100, 1e-15));
}

// The companion matrix of x^n + c[n-1] x^(n-1) + ... + c[0]: its eigenvalues are the polynomial's roots.
CMatrix Companion(const std::vector<double>& c) {
    int n = static_cast<int>(c.size());
    CMatrix m(n);
    for (int i = 1; i < n; ++i) m[i][i - 1] = 1;
    for (int i = 0; i < n; ++i) m[i][n - 1] = -c[i];
    return m;
}

struct General {
    const char* name;
    CMatrix a;
    std::vector<std::complex<double>> eigenvalues;
};

class HessenbergEigen : public testing::TestWithParam<General> {};

TEST_P(HessenbergEigen, DoubleShiftQrFindsTheRoots) {
    CMatrix h = GetParam().a;
    int n = h.GetNumRows();
    h.MakeHberg();
    // Upper Hessenberg, and similar to A: the trace is kept.
    double trace = 0, traceH = 0;
    for (int i = 0; i < n; ++i) {
        trace += GetParam().a.GetElement(i, i);
        traceH += h[i][i];
        for (int j = 0; j + 1 < i; ++j) EXPECT_EQ(h[i][j], 0.0);
    }
    EXPECT_NEAR(trace, traceH, 1e-12 * std::max(1.0, std::fabs(trace)));

    std::vector<double> re(n), im(n);
    ASSERT_TRUE(h.HBergEigenv(re.data(), im.data(), 60, 1e-15));
    std::vector<std::complex<double>> expected = GetParam().eigenvalues;
    for (int i = 0; i < n; ++i) {
        std::complex<double> got(re[i], im[i]);
        auto nearest = std::min_element(expected.begin(), expected.end(), [&](auto x, auto y) {
            return std::abs(x - got) < std::abs(y - got);
        });
        ASSERT_NE(nearest, expected.end());
        EXPECT_LT(std::abs(*nearest - got), 1e-9) << GetParam().name << " " << got;
        expected.erase(nearest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, HessenbergEigen,
    testing::Values(
        General{"roots 1 2 3 4", Companion({24, -50, 35, -10}), {1, 2, 3, 4}},
        General{"roots 2 and 2i and -2i", Companion({-8, 4, -2}), {2, {0, 2}, {0, -2}}},
        General{"quarter turn", Make(2, 2, {0, -1, 1, 0}), {{0, 1}, {0, -1}}},
        General{"upper triangular", Make(3, 3, {5, 1, 2, 0, -2, 7, 0, 0, 3}), {5, -2, 3}},
        General{"similar to a diagonal", Make(3, 3, {1, 1, 0, 0, 1, 1, 0, 0, 1}) * Make(3, 3, {2, 0, 0, 0, -1, 0, 0, 0, 5}) *
                                             Make(3, 3, {1, -1, 1, 0, 1, -1, 0, 0, 1}),
                {2, -1, 5}},
        General{"symmetric", WithEigenvalues({-3, 0.5, 1, 7, 10}, {1, -2, 0.5, 3, 1}), {-3, 0.5, 1, 7, 10}},
        General{"rotation and scaling", Make(4, 4, {0, -2, 0, 0, 2, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 3}),
                {{0, 2}, {0, -2}, 1, 3}}),
    CaseName());

}  // namespace
