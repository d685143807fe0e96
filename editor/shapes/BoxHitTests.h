#pragma once
// The hit tests of the box-like figures whose geometry is their bounds (the text box; the rectangle,
// cube and column take the same bodies).
//
// Rectangles here hold their left and top edges and leave out their right and bottom edges.
#include "editor/model/DrawObj.h"

namespace BoxHitTests {

// Mode 0: 1 when the point (world frame), carried into the object frame by the inverse world
// matrix, lies in the normalised bounds grown on every side by the whole part of the handle size;
// else 0 (also when the world matrix cannot be inverted). Other modes: the number of the first
// handle of that mode whose square of side 2 x handle size, centred on the handle (world frame),
// holds the point; 0 when none does.
int HitTest(const CDrawObj& obj, const Gdiplus::PointF& pt, int mode);

// The first handle n of the node-editing mode (2) whose snap box, of side 2 x handle size + 6 with
// its top-left corner handle size + 3 above and to the left of the handle, holds the point: the
// point moves onto the handle and n is answered. -1 (the point unchanged) when none does.
int HitTestVertex(const CDrawObj& obj, Gdiplus::PointF& pt);

}  // namespace BoxHitTests
