/*
 * Checks a 2D vector type: its angle convention, rounding to integer points, equality tolerance,
 * stored bytes and arithmetic. Each test builds small vectors and compares them with values that
 * can be worked out by hand, exactly where the arithmetic allows it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "geometry/Vuvuva.h"
#include "platform/Archive.h"

using namespace RazevoVari;

namespace {

struct AngleCase {
    double x, y, angle;
};

class GetAngleTable : public testing::TestWithParam<AngleCase> {};

TEST_P(GetAngleTable, DirectionOfVector) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(Vuvuva2D(c.x, c.y).GetAngle(), c.angle) << "(" << c.x << ", " << c.y << ")";
}

// Vectors with x close to zero give plus or minus a quarter turn, so straight down is -pi/2, while
// the other downward directions here count up from 0 and (1, -1) gives 7 pi/4. The zero vector
// gives pi/2.
INSTANTIATE_TEST_SUITE_P(Vuvuva2D, GetAngleTable,
                         testing::Values(AngleCase{1, 0, 0}, AngleCase{0, 5, kHalfPi}, AngleCase{-1, 0, kPi},
                                         AngleCase{1, -1, 7 * kPi / 4}, AngleCase{0, -1, -kHalfPi},
                                         AngleCase{5e-11, -3, -kHalfPi}, AngleCase{0, 0, kHalfPi},
                                         AngleCase{-1, -1, 5 * kPi / 4}, AngleCase{-1, 1, 3 * kPi / 4}));

TEST(Vuvuva2D, ConvertsToIntegerPointByRoundingHalfUpThenTruncating) {
    // Adding 0.5 and dropping the fraction takes -1.7 to -1.2 and then -1, not -2.
    CPoint a = Vuvuva2D(-1.7, 2.5);
    CPoint b = Vuvuva2D(0.49, -0.5);
    EXPECT_EQ(a, CPoint(-1, 3));
    EXPECT_EQ(b, CPoint(0, 0));
    // Values beyond the integer range stop at its limits.
    CPoint huge = Vuvuva2D(1e300, -1e300);
    EXPECT_EQ(huge, CPoint(INT32_MAX, INT32_MIN));
}

TEST(Vuvuva2D, EqualityMeansWithinOneE20) {
    Vuvuva2D p(0, 0);
    EXPECT_TRUE(p == Vuvuva2D(1e-21, 0));
    EXPECT_FALSE(p != Vuvuva2D(1e-21, 0));
    EXPECT_FALSE(p == Vuvuva2D(0, 1e-19));
    EXPECT_TRUE(p != Vuvuva2D(0, 1e-19));
}

TEST(Vuvuva2D, StoresXThenYAsDoubles) {
    CArchive out;
    Vuvuva2D(3, 4).Serialize(out);
    std::vector<uint8_t> expected(16);
    double three = 3, four = 4;
    std::memcpy(expected.data(), &three, 8);
    std::memcpy(expected.data() + 8, &four, 8);
    EXPECT_EQ(out.GetBuffer(), expected);

    CArchive in(expected);
    Vuvuva2D back;
    back.Serialize(in);
    EXPECT_EQ(back.x, 3);
    EXPECT_EQ(back.y, 4);
}

TEST(Vuvuva2D, RotateReturnsTurnedCopy) {
    Vuvuva2D v(1, 0);
    Vuvuva2D r = v.Rotate(kHalfPi);
    EXPECT_NEAR(r.x, 0, 1e-15);
    EXPECT_NEAR(r.y, 1, 1e-15);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 0);
}

TEST(Vuvuva2D, CrossAndDotProducts) {
    // The sign of x1 * y2 - y1 * x2 tells the turn: positive when the second vector lies
    // counterclockwise.
    EXPECT_EQ(Vuvuva2D(1, 0) ^ Vuvuva2D(0, 1), 1);
    EXPECT_EQ(Vuvuva2D(1, 0) ^ Vuvuva2D(0, -1), -1);
    EXPECT_EQ(Vuvuva2D(2, 3) * Vuvuva2D(4, -5), -7);
}

TEST(Vuvuva2D, LengthAndDirectionChanges) {
    Vuvuva2D v(3, 4);
    EXPECT_EQ(v.GetLen(), 5);
    EXPECT_EQ(v.disFrom(Vuvuva2D(0, 0)), 5);
    v.SetLen(10);
    EXPECT_DOUBLE_EQ(v.x, 6);
    EXPECT_DOUBLE_EQ(v.y, 8);
    v.SetUnit();
    EXPECT_DOUBLE_EQ(v.GetLen(), 1);
    // The length of 1 is kept and only the direction changes.
    v.SetAngle(kPi);
    EXPECT_DOUBLE_EQ(v.x, -1);
    EXPECT_NEAR(v.y, 0, 1e-15);
}

TEST(Vuvuva2D, ViewingAndMovingThroughAMatrixLeaveThePoint) {
    Vuvuva2D p(3, -4);
    CMatrix shift;
    shift.MakeUnitMatrix(3);
    // This matrix would shift x by 10, so an unchanged point shows that the calls leave it alone.
    shift[0][2] = 10;
    p.Move(&shift);
    p.Get2DView(&shift);
    p.Get2DView(1, 2, 3);
    p.Move(nullptr);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, -4);
}

}  // namespace
