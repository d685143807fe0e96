#pragma once
// The Vuvuva geometry library: 2-D points and vectors, lines, segments, circles and arcs, contours of
// segments and arcs with their archive form, polyline simplification, cell grids, the numeric matrix,
// NURBS curves and the tokenizer.
//
// Conventions, everywhere in the library:
// - Coordinates are doubles in page units (one unit is one pixel at zoom 1); y grows DOWNWARDS.
// - Angles are RADIANS, measured by Vuvuva2D::GetAngle: 0 along +x, growing from +x towards +y, which
//   is counter-clockwise in a y-up frame and clockwise on the screen. The result lies in [0, 2pi),
//   except straight along -y, which gives -pi/2.
// - Two points are equal when their distance is at most kSamePoint (1e-10 and the other tolerances
//   are in VuvuvaTolerance.h).
// - Failures are reported by results only: intersection counts 0, 1, 2 and -1 (coincident lines,
//   collinear segments, identical circles); a failed circle has radius -1; operations on contours
//   answer -1 for a null position. Only a malformed contour record throws (the archive's
//   CArchiveException); the cell grid throws std::out_of_range for an element outside its cells.
// - The library shows no user interface.
#include "geometry/BitVuvuva2D.h"
#include "geometry/Bound.h"
#include "geometry/DPHull.h"
#include "geometry/Edge2D.h"
#include "geometry/MTokenizer.h"
#include "geometry/Matrix.h"
#include "geometry/NurbsCurve.h"
#include "geometry/Vuvuva2D.h"
#include "geometry/VuvuvaTolerance.h"
