#pragma once
// The shapes of the rectangle-type tool: every shape defined by a press point and a dragged box, one
// row per shape code, in one table. A row says how the press lays the new object out, which gesture
// state grows it (3: the shape's own handle 1 follows the pointer; 4: the tool rebuilds it from the
// press point and the pointer at every move) and which cursor the creating drag shows.
//
// A row is offered once its class exists: the class is registered with the ObjectKindFactory under
// its stored kind and, for rows that lay the shape out through an operation of its own class
// (CreateRect, CreateLine, BuildPoints, CreateFromRect), a box builder is registered for that kind.
// Rows whose class is not built yet are not offered; a later shape only registers.
#include <memory>
#include <span>

#include "editor/model/CursorSlot.h"
#include "platform/GdiplusTypes.h"

class CCanvas;
class CDrawObj;

// Lays a shape out from a box (x, y, width, height; negative sizes allowed). Line shapes take the box
// as the segment from (x, y) to (x + width, y + height).
using BoxBuilder = void (*)(CDrawObj* obj, const Gdiplus::RectF& box);

struct BoxShapeKind {
    // How the press lays the new object out.
    enum class Press {
        BoundRect,  // CDrawObj::SetBoundRect with the press box
        Build,      // the kind's box builder with the press box
    };
    // How a move in state 4 rebuilds the object.
    enum class Step {
        None,            // nothing changes
        Build,           // the box builder with the dragged box
        BuildAndBounds,  // the same, then RecalcBounds
        HandleDrag,      // the selection list is emptied, then handle 1 follows the pointer
    };

    int shapeCode;
    int objectKind;
    Press press;
    float pressWidth;   // the press box (width and height, or the line's end offset)
    float pressHeight;
    bool boundsAfterPress;  // RecalcBounds after the press layout
    int state;              // c_selectMode the press leaves: 3 or 4
    Step step;
    CursorSlot cursor;  // while creating in state 4
};

// The 18 rows.
std::span<const BoxShapeKind> BoxShapeKinds();
// The row of a shape code; an unknown code gets the rectangle's row.
const BoxShapeKind& FindBoxShapeKind(int shapeCode);
// Whether a shape code names a row of the table.
bool IsBoxShapeCode(int shapeCode);

// Registers (or, with null, clears) the box builder of a stored kind.
void RegisterBoxBuilder(int objectKind, BoxBuilder builder);
BoxBuilder GetBoxBuilder(int objectKind);

// Whether the rectangle-type tool can create the row's shape now (see above).
bool IsBoxShapeOffered(const BoxShapeKind& kind);

// A new object of the row's class for 'layer' (not added to it), laid out by the press at document
// point p; null when the row is not offered.
std::unique_ptr<CDrawObj> CreateBoxShape(const BoxShapeKind& kind, CCanvas* layer, Gdiplus::PointF p);
// The rebuild of Step::Build and Step::BuildAndBounds from press point d to pointer p.
void BuildBoxShape(const BoxShapeKind& kind, CDrawObj* obj, Gdiplus::PointF d, Gdiplus::PointF p);
