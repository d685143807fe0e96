#pragma once
// Tracing of a brush mask into outlines, and the outlines into closed Bezier paths.
//
// The mask is a cell grid: 1 on the background, 0 under the stroke, with a background margin all round.
// Every boundary of the mask is walked as a closed staircase polygon of cell corners (a point (x, y) is
// the top-left corner of cell (x, y)); the region it encloses is inverted so that holes turn up as
// contours of their own. The first contour is always the frame of the mask, the stroke's outline comes
// second, then the holes. Each contour is simplified and rebuilt as a closed path of semi-smooth nodes
// on the midpoints of its edges, whose controls lie on the circle tangents at the nodes.
#include <vector>

#include "geometry/BitVuvuva2D.h"
#include "platform/FrameworkTypes.h"
#include "platform/GdiplusTypes.h"

class CDrawBezier;

namespace BrushTrace {

// A contour: integer points and a closed flag (every traced contour is closed).
struct LineList {
    std::vector<Gdiplus::Point> points;
    int closed = 0;
};

// The runs of cells inside the polygon of 'count' points starting at 'first' (even-odd rule), found
// with an edge table in 24.8 fixed point. Each row covers the cells from the left boundary up to the
// cell before the right boundary; horizontal edges are skipped, empty runs are not reported.
std::vector<RazevoVari::Scanline> ScanlinesFromPolygon(const Gdiplus::Point* points, int first, int count);

// Traces every boundary of 'mask' inside 'window' (normally the whole mask); the contours, moved by
// 'origin', are appended to 'out' (only those with more than 2 corners). The mask is consumed: each
// traced region is inverted. True when at least one contour was recorded.
bool TraceContours(RazevoVari::BitVuvuva2D& mask, const CRect& window, CPoint origin, std::vector<LineList>& out);

// The contour simplified by Douglas-Peucker with the squared tolerance 'tolerance' (the polygon taken as
// a polyline from its first to its last corner); the kept points truncated, closed.
LineList SimplifyContour(const LineList& contour, double tolerance);

// Fills an empty path from a simplified contour: two points go to the point list; three give one node
// between two listed points; four or more give a closed path with one node per edge. Controls that
// have no circle or no tangent crossing (collinear points, parallel lines) fall back to the node's
// anchor, and a control never lies farther from its node than the length of the node's edge (nearly
// parallel tangents would otherwise throw it far off the outline). Answers the number of nodes added.
int BuildPathFromContour(const LineList& contour, CDrawBezier* path);

}  // namespace BrushTrace
