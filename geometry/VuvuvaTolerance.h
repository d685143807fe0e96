#pragma once
// The tolerances and constants of the geometry library, in one place. Every comparison in the library
// that is not exact uses one of these names.
namespace RazevoVari {

// Parallel lines, points on a curve, angles within a range, position along a segment.
inline constexpr double kEpsilon = 1e-10;
// NURBS curves: a parameter and a knot (or two knots) within this are the same; two VuvuvaX
// vectors closer than this are equal, and a shorter vector is not made a unit vector.
inline constexpr double kKnotEpsilon = 1e-10;
// Two points are the same point when their distance is at most this (operator==). Circle and arc
// construction also rejects two points whose SQUARED distance is below it.
inline constexpr double kSamePoint = 1e-20;

// Hit distances in page units.
inline constexpr double kLineHit = 3.0;    // lines and segments: distance at most 3
inline constexpr double kArcHit = 3.0;     // arcs: radial distance below 3
inline constexpr double kVertexHit = 3.0;  // contour vertices: closer than 3 (moving one: at most 3)
inline constexpr double kCircleHit = 5.0;  // circles: closer than 5 to the centre

inline constexpr double kPi = 3.141592653589793;
inline constexpr double k2Pi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;

}  // namespace RazevoVari
