#pragma once
// Helpers shared by the cube and the column (for the closed-shape folder only): the raw green bound
// frame, handle squares by a chosen look, and the record of their one extra point.
#include <functional>

#include "editor/model/DrawObj.h"

class CArchive;

namespace CubeFrame {

enum class HandleLook { Green, Gold, Orange, Yellow, OrangeSquare };

// The look of box handle i: 9 a gold circle, 10 an orange-red circle, 11 and above light-yellow squares,
// the others green squares.
HandleLook BoxLook(int i);

// The bounds as they are (not normalised) under the world matrix, stroked green dotted.
void DrawRawBoundFrame(CDC* dc, const CDrawObj& o);
// Each handle from 1 to GetHandleCount(mode) as a square of side 2 x handle size (circles for the gold
// and orange looks), filled by its look and outlined in black.
void DrawHandleSquares(CDC* dc, const CDrawObj& o, int mode, const std::function<HandleLook(int)>& look);

// The handles of 'mode' whose square of side 2 x handle size + 6 holds the point: the first one's
// number, the point moved onto it; -1 and the point unchanged when none does.
int SnapToModeHandles(const CDrawObj& o, Gdiplus::PointF& pt, int mode);
// Small crosses at the handles of 'mode' while marks are shown.
void DrawModeMarks(const CDrawObj& o, Gdiplus::Graphics* g, int mode);

// Two float32 values; loading refuses a value beyond GeometryLimits (badFormat, naming 'what').
void SerializePoint(CArchive& ar, Gdiplus::PointF& p, const char* what);

}  // namespace CubeFrame
