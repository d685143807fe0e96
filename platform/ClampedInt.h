#pragma once
// Integers from floating-point geometry (a segment count, a size, an index, a device coordinate):
// the value is clamped in floating point first, so a coordinate far outside int, an infinity or a
// NaN never reaches a conversion that cannot hold it.
#include <climits>

// 'v' truncated toward zero into [lo, hi]; NaN gives lo.
inline int ClampedInt(double v, int lo = INT_MIN, int hi = INT_MAX) {
    if (!(v > double(lo))) return lo;
    if (!(v < double(hi))) return hi;
    return static_cast<int>(v);
}
