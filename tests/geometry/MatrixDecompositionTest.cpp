/*
 * The tests factor and invert matrices and judge the results mainly by multiplying them back
 * together, with errors measured by Residual and Deviation. A shared table of square matrices,
 * each with its expected ranks and failures, runs through every parameterised test; rectangular,
 * complex and Toeplitz matrices have tests of their own. Many of the operations overwrite the
 * matrix they are called on with a result, so a test works on a copy and compares with the
 * untouched source. Where possible a second method or an exact formula confirms the answer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MatrixCases.h"
#include "TestHelpers.h"
#include "geometry/Matrix.h"

using namespace matrixcases;

namespace {

// The spacing of doubles just above 1, which is 2 to the power -52. The usual limit of 100 times
// this is about 2.2e-14.
constexpr double kMachine = 2.220446049250313e-16;

// The two ranks differ when the scale does: the diagonal 1e150, 1, 1e-150 has exact rank 3, but
// only the first value exceeds 1e-14 of the largest, so its numerical rank is 1. Failure of LU is
// also separate from rank, as the exchange matrix is invertible yet starts with a zero pivot.
struct Case {
    const char* name;
    CMatrix a;
    int rank;            // exact rank
    int numericalRank;   // singular values above 1e-14 of the largest
    bool luFails;        // elimination without pivoting meets an exactly zero pivot
    bool wellConditioned;
};

// Entries of the singular matrices are chosen so that elimination is exact in binary.
std::vector<Case> Cases() {
    return {
        {"general 3x3", Make(3, 3, {4, -2, 1, 3, 6, -4, 2, 1, 8}), 3, 3, false, true},
        {"symmetric positive definite", Make(3, 3, {4, 1, 2, 1, 5, 3, 2, 3, 6}), 3, 3, false, true},
        {"Hilbert 5", Hilbert(5), 5, 5, false, false},
        {"Hilbert 8", Hilbert(8), 8, 8, false, false},
        {"nearly singular", Make(2, 2, {1, 1, 1, 1 + 1e-12}), 2, 2, false, false},
        {"widely scaled", Make(3, 3, {1e150, 0, 0, 0, 1, 0, 0, 0, 1e-150}), 3, 1, false, false},
        {"singular, second row twice the first", Make(3, 3, {1, 2, 4, 2, 4, 8, 1, 0, 1}), 2, 2, true, false},
        {"rows all equal", Make(3, 3, {1, 2, 4, 1, 2, 4, 1, 2, 4}), 1, 1, true, false},
        {"zero column", Make(3, 3, {1, 0, 2, 3, 0, 1, 2, 0, 5}), 2, 2, true, false},
        {"zero", CMatrix(3), 0, 0, true, false},
        {"exchange", Make(2, 2, {0, 1, 1, 0}), 2, 2, true, true},
        {"one element", Make(1, 1, {-2.5}), 1, 1, false, true},
    };
}

// n * 1e-14 * |A| * |A^-1|: what rounding allows in A * A^-1 - I.
double InverseTolerance(const CMatrix& a, const CMatrix& inv) {
    // The product of the largest elements stands in for the condition of the matrix, and the lower
    // bound of 1 keeps the tolerance from shrinking below n * 1e-14. For the single element -2.5
    // it is 2.5 * 0.4 = 1, giving 1e-14.
    return a.GetNumRows() * 1e-14 * std::max(1.0, MaxAbs(a) * MaxAbs(inv));
}

class Decompositions : public testing::TestWithParam<Case> {};

TEST_P(Decompositions, LowerTimesUpperGivesTheMatrix) {
    CMatrix a = GetParam().a, l, u;
    int ok = a.SplitLU(l, u);
    ASSERT_EQ(ok, GetParam().luFails ? 0 : 1);
    if (!ok) return;
    EXPECT_LT(Residual(GetParam().a, l * u), 100 * kMachine);
    for (int i = 0; i < l.GetNumRows(); ++i)
        for (int j = 0; j < l.GetNumColumns(); ++j) {
            // The zeros above the diagonal and the ones on it must be exact. Below it an element
            // is compared with itself, which fails only for NaN; the line for u works the same
            // way.
            EXPECT_EQ(l[i][j], j > i ? 0.0 : (j == i ? 1.0 : l[i][j]));
            EXPECT_EQ(u[i][j], j < i ? 0.0 : u[i][j]);
        }
}

TEST_P(Decompositions, OrthogonalTimesTriangularGivesTheMatrix) {
    CMatrix r = GetParam().a, q;
    int ok = r.SplitQR(q);
    // A column that is entirely zero when it is reduced stops the decomposition; a rank-deficient
    // matrix may reach one, a matrix of full rank never does.
    bool zeroColumn = std::string(GetParam().name).find("zero") == 0;
    // The expectation hangs on the case name beginning with "zero", so renaming a case can change
    // it. For the other rank-deficient matrices rounding decides whether a column becomes exactly
    // zero, so either outcome is accepted, but a reported success must still pass the checks
    // below.
    if (zeroColumn || GetParam().rank == GetParam().a.GetNumColumns()) {
        ASSERT_EQ(ok, zeroColumn ? 0 : 1);
    }
    if (!ok) return;
    EXPECT_LT(Residual(GetParam().a, q * r), 100 * kMachine);
    EXPECT_LT(Deviation(q), 100 * kMachine);
    // The elements below the diagonal must be stored as exact zeros, not left at rounding level.
    for (int i = 0; i < r.GetNumRows(); ++i)
        for (int j = 0; j < i && j < r.GetNumColumns(); ++j) EXPECT_EQ(r[i][j], 0.0) << i << "," << j;
}

TEST_P(Decompositions, SingularValuesRebuildTheMatrix) {
    CMatrix s = GetParam().a, u, v;
    ASSERT_TRUE(s.SplitUV(u, v, 1e-15));
    // v comes back already transposed, so the product takes it as it stands.
    EXPECT_LT(Residual(GetParam().a, u * s * v), 100 * kMachine);
    EXPECT_LT(Deviation(u), 100 * kMachine);
    EXPECT_LT(Deviation(v), 100 * kMachine);
    int n = std::min(s.GetNumRows(), s.GetNumColumns());
    for (int i = 0; i < s.GetNumRows(); ++i)
        for (int j = 0; j < s.GetNumColumns(); ++j)
            EXPECT_EQ(s[i][j], i == j ? s[i][j] : 0.0);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(s[i][i], 0.0);
        // Each value is compared with the one before it, and the first with itself, which checks
        // the descending order. The rank count below relies on this when it takes s[0][0] as the
        // largest.
        EXPECT_GE(s[i > 0 ? i - 1 : 0][i > 0 ? i - 1 : 0], s[i][i]);
    }
    // The count of singular values that are not negligible.
    int rank = 0;
    // The strict comparison gives the zero matrix rank 0, since 0 > 0 is false.
    for (int i = 0; i < n; ++i)
        if (s[i][i] > 1e-14 * s[0][0]) ++rank;
    EXPECT_EQ(rank, GetParam().numericalRank);
}

TEST_P(Decompositions, RankByElimination) {
    CMatrix a = GetParam().a;
    // Elimination must find the exact rank, so the widely scaled matrix counts as 3 here and as 1
    // by its singular values.
    EXPECT_EQ(a.RankGauss(), GetParam().rank);
}

// Singular values at rounding level are inverted too (only exact zeros are left out), so the
// conditions are checked on the well-conditioned matrices and on rectangular ones.
TEST(MatrixGeneralisedInverse, MeetsThePenroseConditions) {
    std::vector<CMatrix> matrices = {Make(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10, -1, 0.5, 2}),
                                     Make(2, 4, {1, 0, 2, -1, 3, 1, 0, 2})};
    for (const Case& c : Cases())
        if (c.wellConditioned) matrices.push_back(c.a);
    for (const CMatrix& a : matrices) {
        CMatrix s = a, ap, u, v;
        ASSERT_TRUE(s.GInvertUV(ap, u, v, 1e-15));
        // The four conditions together determine the pseudo-inverse uniquely, so no expected
        // matrix is needed: A X A = A, X A X = X, and both A X and X A symmetric.
        EXPECT_LT(Residual(a, a * ap * a), 1e-13) << a.ToString(",", true);
        EXPECT_LT(Residual(ap, ap * a * ap), 1e-13);
        EXPECT_LT(Residual(a * ap, (a * ap).Transpose()), 1e-13);
        EXPECT_LT(Residual(ap * a, (ap * a).Transpose()), 1e-13);
    }
}

TEST_P(Decompositions, GaussJordanInverse) {
    CMatrix inv = GetParam().a;
    int n = inv.GetNumRows();
    int ok = inv.InvertGaussJordan();
    // Full rank alone decides success, so the nearly singular and the widely scaled matrices must
    // be inverted too.
    ASSERT_EQ(ok, GetParam().rank == n ? 1 : 0);
    if (!ok) return;
    EXPECT_LT(MaxAbs(GetParam().a * inv - Identity(n)), InverseTolerance(GetParam().a, inv));
}

// Each entry of Cases() runs through all the parameterised tests above, so a new matrix needs
// correct values for both ranks and both flags.
INSTANTIATE_TEST_SUITE_P(Matrix, Decompositions, testing::ValuesIn(Cases()), CaseName());

TEST(MatrixRectangular, QrOfTallAndSvdOfTallAndWide) {
    CMatrix tall = Make(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10, -1, 0.5, 2});
    CMatrix r = tall, q;
    ASSERT_TRUE(r.SplitQR(q));
    EXPECT_EQ(q.GetNumRows(), 4);
    EXPECT_LT(Residual(tall, q * r), 1e-14);
    EXPECT_LT(Deviation(q), 1e-14);
    // R keeps the four rows of the input, and the last one lies wholly below the triangle of three
    // columns.
    EXPECT_EQ(r[3][0], 0.0);
    EXPECT_EQ(r[3][2], 0.0);

    // Besides full-rank shapes the list has a wide matrix of rank 1, a single row and a zero
    // column. The factors must stay orthogonal even where singular values vanish.
    for (const CMatrix& a : {tall, tall.Transpose(), Make(2, 5, {1, 2, 3, 4, 5, 2, 4, 6, 8, 10}),
                             Make(1, 3, {3, 0, 4}), Make(3, 1, {0, 0, 0})}) {
        CMatrix s = a, u, v;
        ASSERT_TRUE(s.SplitUV(u, v, 1e-15));
        EXPECT_EQ(u.GetNumRows(), a.GetNumRows());
        EXPECT_EQ(v.GetNumRows(), a.GetNumColumns());
        EXPECT_LT(Residual(a, u * s * v), 1e-14) << a.ToString(",", true);
        EXPECT_LT(Deviation(u), 1e-14);
        EXPECT_LT(Deviation(v), 1e-14);
    }
    CMatrix row = Make(1, 3, {3, 0, 4}), u, v;
    ASSERT_TRUE(row.SplitUV(u, v, 1e-15));
    // A single row has one singular value, its length: the root of 9 + 16 is 5.
    EXPECT_NEAR(row[0][0], 5.0, 1e-15);
}

TEST(MatrixRectangular, QrRefusesMoreColumnsThanRows) {
    CMatrix a = Make(2, 3, {1, 2, 3, 4, 5, 6}), q;
    EXPECT_FALSE(a.SplitQR(q));
    EXPECT_TRUE(a == Make(2, 3, {1, 2, 3, 4, 5, 6}));
}

TEST(MatrixRectangular, GeneralisedInverseOfFullColumnRankIsTheLeastSquaresInverse) {
    CMatrix a = Make(4, 2, {1, 1, 1, 2, 1, 3, 1, 4});
    CMatrix s = a, ap, u, v;
    ASSERT_TRUE(s.GInvertUV(ap, u, v, 1e-15));
    EXPECT_EQ(ap.GetNumRows(), 2);
    EXPECT_EQ(ap.GetNumColumns(), 4);
    // With independent columns the pseudo-inverse equals (A^T A)^-1 A^T. Here A^T A is {4, 10, 10,
    // 30} with determinant 20, so it can be inverted.
    CMatrix normal = a.Transpose() * a;
    ASSERT_TRUE(normal.InvertGaussJordan());
    EXPECT_LT(Residual(normal * a.Transpose(), ap), 1e-13);
}

TEST(MatrixRectangular, GeneralisedInverseSkipsExactlyZeroSingularValues) {
    // A zero column gives an exactly zero singular value: the pseudo-inverse of the column x is
    // x^T / |x|^2, and the zero column's row stays zero.
    CMatrix a = Make(3, 2, {1, 0, 2, 0, -1, 0});
    CMatrix s = a, ap, u, v;
    ASSERT_TRUE(s.GInvertUV(ap, u, v, 1e-15));
    EXPECT_EQ(s[1][1], 0.0);
    // The column (1, 2, -1) has squared length 6, which gives the sixths in the first row.
    EXPECT_LT(MaxAbs(ap - Make(2, 3, {1.0 / 6, 2.0 / 6, -1.0 / 6, 0, 0, 0})), 1e-15);
    CMatrix zero(2, 3), zs = zero;
    ASSERT_TRUE(zs.GInvertUV(ap, u, v, 1e-15));
    EXPECT_TRUE(ap == CMatrix(3, 2));
}

TEST(MatrixDeterminant, KnownValues) {
    struct D {
        CMatrix a;
        double det;
    };
    for (auto& [a, det] : std::vector<D>{{Make(2, 2, {0, 1, 1, 0}), -1},
                                         {Make(3, 3, {2, 0, 0, 0, 3, 0, 0, 0, 4}), 24},
                                         {Make(3, 3, {4, -2, 1, 3, 6, -4, 2, 1, 8}), 263},
                                         {Make(3, 3, {1, 2, 3, 2, 4, 6, 1, 0, 1}), 0},
                                         {CMatrix(4), 0}}) {
        CMatrix m = a;
        // The tolerance is absolute for determinants up to 1 in size and relative above: 263
        // allows 2.63e-10.
        EXPECT_NEAR(m.DetGauss(), det, 1e-12 * std::max(1.0, std::fabs(det)));
    }
    // Hilbert determinants are tiny, about 1.65e-7 for n = 4, so the ratio to the exact value is
    // tested instead of the difference.
    for (int n : {4, 6}) {
        CMatrix h = Hilbert(n);
        EXPECT_NEAR(h.DetGauss() / HilbertDeterminant(n), 1.0, 1e-6);
    }
    CMatrix wide(2, 3);
    EXPECT_EQ(wide.DetGauss(), 0.0);
}

TEST(MatrixDeterminant, CholeskyFactorAndDeterminant) {
    for (const CMatrix& a : {Make(3, 3, {4, 1, 2, 1, 5, 3, 2, 3, 6}), Hilbert(6)}) {
        CMatrix l = a;
        double det = 0;
        ASSERT_TRUE(l.DetCholesky(&det));
        EXPECT_LT(Residual(a, l * l.Transpose()), 1e-14);
        for (int i = 0; i < l.GetNumRows(); ++i)
            for (int j = i + 1; j < l.GetNumColumns(); ++j) EXPECT_EQ(l[i][j], 0.0);
        CMatrix copy = a;
        EXPECT_NEAR(det / copy.DetGauss(), 1.0, 1e-8);
    }
    EXPECT_NEAR([] { CMatrix h = Hilbert(5); double d; h.DetCholesky(&d); return d; }() / HilbertDeterminant(5),
                1.0, 1e-8);
    // Not positive definite: the first element, a later diagonal value, a singular matrix.
    for (const CMatrix& a : {Make(2, 2, {0, 1, 1, 2}), Make(2, 2, {1, 2, 2, 1}), Make(2, 2, {1, 1, 1, 1}),
                             Make(2, 2, {-1, 0, 0, 1})}) {
        CMatrix l = a;
        double det = 123;
        EXPECT_FALSE(l.DetCholesky(&det));
        // A failed factorisation must leave the caller's determinant alone. In {1, 2, 2, 1} the
        // second diagonal value becomes 1 - 2 * 2 = -3, and in {1, 1, 1, 1} it becomes 0; neither
        // has a usable root.
        EXPECT_EQ(det, 123);
    }
}

TEST(MatrixInverse, HilbertAgainstItsExactIntegerInverse) {
    for (int n : {3, 4, 5, 6}) {
        CMatrix exact = HilbertInverse(n);
        CMatrix gj = Hilbert(n);
        ASSERT_TRUE(gj.InvertGaussJordan());
        // The error is relative to the largest element of the exact inverse: 192 for n = 3, so
        // 1.92e-4 is allowed there.
        EXPECT_LT(Residual(exact, gj), 1e-6) << n;
        CMatrix sp = Hilbert(n);
        ASSERT_TRUE(sp.InvertSsgj());
        EXPECT_LT(Residual(exact, sp), 1e-6) << n;
    }
    CMatrix singular = Make(2, 2, {1, 2, 2, 4});
    EXPECT_FALSE(singular.InvertSsgj());
}

TEST(MatrixInverse, ComplexGaussJordan) {
    CMatrix re = Make(3, 3, {1, 2, 0, -1, 3, 1, 0.5, 0, 2}), im = Make(3, 3, {0, 1, -1, 2, 0, 0.5, 1, 1, 0});
    CMatrix ir = re, ii = im;
    // Both parts are replaced by those of the inverse, so the complex product with the originals
    // must have the unit matrix as real part and zero as imaginary part.
    ASSERT_TRUE(ir.InvertGaussJordan(ii));
    CMatrix pr, pi;
    ASSERT_TRUE(CMatrix().CMul(re, im, ir, ii, pr, pi));
    EXPECT_LT(MaxAbs(pr - Identity(3)), 1e-13);
    EXPECT_LT(MaxAbs(pi), 1e-13);
    // (1 + i) times a singular real matrix is singular.
    CMatrix sr = Make(2, 2, {1, 2, 2, 4}), si = sr;
    EXPECT_FALSE(sr.InvertGaussJordan(si));
    // The imaginary part must have the real part's size.
    CMatrix r2 = re, small(2);
    EXPECT_FALSE(r2.InvertGaussJordan(small));
    EXPECT_TRUE(r2 == re);
}

// The diagonal comes from the first row, so firstColumn[0] is never read, and both vectors need
// the same length. Toeplitz({3, 1}, {3, 2}) has the rows 3, 1 and 2, 3.
CMatrix Toeplitz(const std::vector<double>& firstRow, const std::vector<double>& firstColumn) {
    int n = static_cast<int>(firstRow.size());
    CMatrix t(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) t[i][j] = j >= i ? firstRow[j - i] : firstColumn[i - j];
    return t;
}

TEST(MatrixInverse, TrenchOnToeplitzMatrices) {
    std::vector<CMatrix> cases = {
        Toeplitz({6, 1, 2, 3}, {6, -1, 0.5, 4}),
        Toeplitz({1, 0.5, 0.25, 0.125, 0.0625}, {1, 0.5, 0.25, 0.125, 0.0625}),  // KMS, symmetric
        Toeplitz({2, -1, 0, 0, 0, 0}, {2, -1, 0, 0, 0, 0}),
        Toeplitz({3, 1}, {3, 2}),
        Toeplitz({-4}, {-4}),
        Toeplitz({1, 0.999999, 0.999998}, {1, 0.999999, 0.999998}),  // ill-conditioned
    };
    for (const CMatrix& a : cases) {
        CMatrix inv = a;
        ASSERT_TRUE(inv.InvertTrench()) << a.ToString(",", true);
        EXPECT_LT(MaxAbs(a * inv - Identity(a.GetNumRows())), InverseTolerance(a, inv)) << a.ToString(",", true);
        CMatrix gj = a;
        ASSERT_TRUE(gj.InvertGaussJordan());
        EXPECT_LT(Residual(gj, inv), 1e-6);
    }
    // A zero first element, and an invertible matrix whose leading 2 x 2 block is singular.
    CMatrix zero = Toeplitz({0, 1, 2}, {0, 3, 4});
    EXPECT_FALSE(zero.InvertTrench());
    CMatrix block = Toeplitz({1, 1, 2}, {1, 1, 3});
    // The determinant is taken on a copy so that block reaches InvertTrench unchanged. It is -2,
    // while the leading block is 1 * 1 - 1 * 1 = 0, so the refusal comes from the method's need
    // for non-singular leading blocks and not from the matrix itself.
    CMatrix check = block;
    EXPECT_NE(check.DetGauss(), 0.0);
    EXPECT_FALSE(block.InvertTrench());
}

}  // namespace
