/*
 * Checks the conversion of doubles to bounded ints, through a table of explicit ranges and one
 * call with default bounds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/ClampedInt.h"

TEST(ClampedInt, TruncatesWithinTheRangeAndClampsEverythingElse) {
    // NAN compares false with both bounds, yet must give lo; 2147483646.9 must drop its fraction,
    // not round up to INT_MAX.
    struct {
        double v;
        int lo, hi, expected;
    } cases[] = {
        {2.7, 1, 10, 2},      {-2.7, -10, 10, -2},  {0.5, 1, 10, 1},         {1e19, 1, 10000, 10000},
        {-1e19, 1, 9, 1},     {NAN, 8, 720, 8},     {INFINITY, 8, 720, 720}, {-INFINITY, 8, 720, 8},
        {3e9, INT_MIN, INT_MAX, INT_MAX},           {-3e9, INT_MIN, INT_MAX, INT_MIN},
        {2147483646.9, INT_MIN, INT_MAX, 2147483646},
    };
    for (const auto& c : cases) EXPECT_EQ(ClampedInt(c.v, c.lo, c.hi), c.expected) << c.v;
    EXPECT_EQ(ClampedInt(1e300), INT_MAX);
}
