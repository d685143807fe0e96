/*
 * Checks Matrix by sending known points through it and comparing the results with values worked
 * out by hand. Points are row vectors: x' = m11 * x + m21 * y + dx, and y' likewise, so a
 * prepended operation acts on the point before the existing transform and an appended one after
 * it. Comparisons allow a small tolerance where rotation or inversion brings rounding.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/Gdiplus.h"

using namespace Gdiplus;

namespace {

PointF Apply(const Matrix& m, PointF p) {
    m.TransformPoints(&p);
    return p;
}

void ExpectNear(PointF a, PointF b, float eps = 1e-4f) {
    EXPECT_NEAR(a.X, b.X, eps);
    EXPECT_NEAR(a.Y, b.Y, eps);
}

// Each case starts from translate(10, 0) and adds one operation in either order; the point (1, 1)
// shows which transform ran first.
struct OrderCase {
    const char* name;
    void (*op)(Matrix&, MatrixOrder);
    PointF prepended, appended;
};

// For scale, prepending takes (1, 1) to (2, 3) and then to (12, 3), while appending takes it to
// (11, 1) and then to (22, 3). Translations commute, and this x shear leaves a shift along x
// alone, so those two rows expect the same point both ways.
const OrderCase kOrderCases[] = {
    {"scale", [](Matrix& m, MatrixOrder o) { m.Scale(2, 3, o); }, {12, 3}, {22, 3}},
    {"rotate90", [](Matrix& m, MatrixOrder o) { m.Rotate(90, o); }, {9, 1}, {-1, 11}},
    {"translate", [](Matrix& m, MatrixOrder o) { m.Translate(0, 5, o); }, {11, 6}, {11, 6}},
    {"shear", [](Matrix& m, MatrixOrder o) { m.Shear(2, 0, o); }, {13, 1}, {13, 1}},
    {"shearY", [](Matrix& m, MatrixOrder o) { m.Shear(0, 1, o); }, {11, 2}, {11, 12}},
    {"rotateAt", [](Matrix& m, MatrixOrder o) { m.RotateAt(90, PointF(1, 0), o); }, {10, 0}, {0, 10}},
    {"multiply", [](Matrix& m, MatrixOrder o) { Matrix s(0, 1, 1, 0, 0, 0); m.Multiply(&s, o); }, {11, 1}, {1, 11}},
};

}  // namespace

TEST(GdiplusMatrix, PrependAndAppendOrder) {
    for (const auto& c : kOrderCases) {
        SCOPED_TRACE(c.name);
        Matrix pre(1, 0, 0, 1, 10, 0), app(1, 0, 0, 1, 10, 0);
        c.op(pre, MatrixOrderPrepend);
        c.op(app, MatrixOrderAppend);
        ExpectNear(Apply(pre, {1, 1}), c.prepended);
        ExpectNear(Apply(app, {1, 1}), c.appended);
    }
}

TEST(GdiplusMatrix, DefaultOrderIsPrepend) {
    Matrix a(1, 0, 0, 1, 10, 0), b(1, 0, 0, 1, 10, 0);
    a.Scale(2, 2);
    b.Scale(2, 2, MatrixOrderPrepend);
    EXPECT_TRUE(a.Equals(&b));
}

TEST(GdiplusMatrix, RotationTurnsClockwiseOnScreen) {
    Matrix m;
    m.Rotate(90);
    ExpectNear(Apply(m, {1, 0}), {0, 1});  // +x turns to +y, which points down
    Matrix at;
    at.RotateAt(90, PointF(10, 10));
    // Relative to the centre, (1, 0) turns into (0, 1), which gives (10, 11).
    ExpectNear(Apply(at, {11, 10}), {10, 11});
    ExpectNear(Apply(at, {10, 10}), {10, 10});
}

TEST(GdiplusMatrix, ElementsAndVectors) {
    Matrix m(1, 2, 3, 4, 5, 6);
    REAL e[6];
    m.GetElements(e);
    EXPECT_EQ(e[0], 1);
    EXPECT_EQ(e[5], 6);
    EXPECT_EQ(m.OffsetX(), 5);
    ExpectNear(Apply(m, {1, 1}), {1 + 3 + 5, 2 + 4 + 6});
    PointF v(1, 1);
    // Vectors ignore the offset: (1 + 3, 2 + 4), without the 5 and 6 that were added to the point
    // above.
    m.TransformVectors(&v);
    ExpectNear(v, {4, 6});
    m.SetElements(2, 0, 0, 2, 1, 1);
    ExpectNear(Apply(m, {1, 1}), {3, 3});
}

TEST(GdiplusMatrix, InvertRoundTripAndSingular) {
    Matrix m;
    m.Translate(7, -3);
    m.Rotate(33);
    m.Scale(2, 0.5f);
    m.Shear(0.3f, 0);
    // Inverts a copy, as m itself is still needed for the way there.
    Matrix inv = m;
    ASSERT_EQ(inv.Invert(), Ok);
    PointF p(12.5f, -4);
    ExpectNear(Apply(inv, Apply(m, p)), p, 1e-3f);
    // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse.
    Matrix singular(1, 2, 2, 4, 0, 0);
    EXPECT_FALSE(singular.IsInvertible());
    EXPECT_EQ(singular.Invert(), InvalidParameter);
    REAL e[6];
    singular.GetElements(e);
    EXPECT_EQ(e[1], 2);  // unchanged
}

TEST(GdiplusMatrix, ParallelogramConstructor) {
    // These are the images of the rectangle's top left, top right and bottom left corners. The
    // fourth follows from them: (30 + 10 - 10, 10 + 50 - 10) = (30, 50).
    const PointF plg[3] = {PointF(10, 10), PointF(30, 10), PointF(10, 50)};
    Matrix m(RectF(0, 0, 10, 20), plg);
    ExpectNear(Apply(m, {0, 0}), {10, 10});
    ExpectNear(Apply(m, {10, 0}), {30, 10});
    ExpectNear(Apply(m, {0, 20}), {10, 50});
    ExpectNear(Apply(m, {10, 20}), {30, 50});
}

// Whole-number points that the matrix carries beyond int end at int's limits (and NaN at its lowest).
TEST(GdiplusMatrix, IntegerPointsBeyondIntAreClamped) {
    Matrix far(1e4f, 0, 0, -1e4f, 0, 0);
    // The first point would land at 3e9 and -3e9, past both int limits. The second stays in range
    // and must come out exact.
    Point pts[] = {{300000, 300000}, {-5, 7}};
    ASSERT_EQ(far.TransformPoints(pts, 2), Ok);
    EXPECT_EQ(pts[0].X, INT_MAX);
    EXPECT_EQ(pts[0].Y, INT_MIN);
    EXPECT_EQ(pts[1].X, -50000);
    EXPECT_EQ(pts[1].Y, -70000);
}
