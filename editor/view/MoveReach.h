#pragma once
// Whether figures that a move carried (a nudge, a drag of the selection) still lie within the drawing's
// reach, found from their bounds instead of storing and reading back each one.
//
// What GeometryLimits::ReadsBack answers for a figure is: every value its loader checks lies within
// the limit, and its bounds as rebuilt, its world bounds and its placement bounds do. A figure of the
// drawing reads back (every load and every edit keeps it so), and a move changes only values of the
// common figure record: its own rectangle, its fill frame, for a figure in a selection group with a
// transform its matrix, and (the one exception) the inner box of a ring figure. Everything else the
// loaders check (contour points, corners, radii, tips, text, pictures) is what the figure held
// before, and so within. So a moved figure reads back exactly when its common record, a ring's inner
// box, and its bounds lie within the limit, each taken from the figure as it is once rebuilt: the
// stored values are its own (a record stores floats as they are), and a rebuild of the figure read
// gives the bounds the figure itself has once rebuilt. A group answers so when each of its members
// does, and its own record and bounds lie within.
//
// The answer from the bounds is given for every kind a drawing holds, as the factory makes it (each
// is checked against the read-back near the limit on every side, turned, sheared, squashed, grouped
// and nested). The read-back answers instead for a selection group, a layer, the fill-adjustment
// figure (never stored), a figure whose class is not the factory's for its kind, and a group holding
// any of these; and for every edit other than a move, which may change what the loaders check.
#include "editor/model/ObjList.h"

class CDrawObj;

namespace MoveReach {

enum class Answer { within, beyond, unknown };

// The answer from the figure's record and bounds, for a figure that read back before it was moved and
// has been rebuilt (RecalcPath) since; unknown where they cannot give it exactly.
Answer FromBounds(const CDrawObj& moved);

// What GeometryLimits::ReadsBack answers for such a figure: from its bounds, else by the read-back.
bool ReadsBack(CDrawObj& moved);
// What GeometryLimits::AllReadBack answers for such figures.
bool AllReadBack(const CObjList& moved);

}  // namespace MoveReach
