#pragma once
// Attribute edits of the selection, as the property bar, the format bar and the style schemes make
// them: each is one undo step of the current layer.
#include <functional>
#include <string>

#include "editor/model/PropertyValue.h"

class CCanvas;
class CDrawObj;

// Shown when an attribute edit is not taken because a figure, so changed, would lie beyond the
// drawing's reach (GeometryLimits): saved, the drawing would not open again.
constexpr const char* kMsgEditBeyondReach = "修改后图形的坐标将超出绘图范围，无法修改!";

// What became of a property edit.
enum class PropertyEdit {
    changed,    // recorded as one undo step
    unchanged,  // the figures hold that value already (or nothing is selected): nothing recorded
    refused,    // the figure does not take the value as given: nothing changed, nothing recorded
    beyondReach,  // refused too: a figure so changed would lie beyond the drawing's reach
};

// An attribute change of the selection as one undo step 'title': 'change' is made to a copy (GUIDs
// kept) of the first selection entry (a selection group's copy holds copies of its members with its
// transform folded into them, recorded member by member), whose path is then rebuilt when
// 'rebuildPath' is set. The copy takes the figures' places only when every figure it puts in the
// layer reads back as changed (GeometryLimits::ReadsBack), so that the drawing, saved, opens again;
// otherwise it is dropped and the layer is left as it was (beyondReach). Unchanged when nothing is
// selected.
PropertyEdit EditSelectionCopy(CCanvas& layer, const std::string& title, const std::function<void(CDrawObj&)>& change,
                               bool rebuildPath);

// Whether a figure, once set, holds the value as it was given (the property bar asks whether its row
// would show what was typed). A figure whose set-by-name answers 1 may still keep its old value or a
// value clamped into its range.
using TookValue = std::function<bool(const CDrawObj& figure)>;

// Sets the property 'name' on a copy of the first selection entry (as EditSelectionCopy makes it)
// and rebuilds the copy's path. The copy is recorded in place of the selection ("属性调整") only when
// the figure took the value (its set-by-name answered 1 and 'took', when given, agrees), the figures
// it puts in the layer read back (a value that carries a figure beyond the drawing's reach answers
// beyondReach, as in EditSelectionCopy) and something changed: the value read back by name, of
// the figure and of every figure inside it, or, for a name the figure does not answer, its stored
// record. Otherwise the copy is dropped and the layer is left as it was.
PropertyEdit ApplyObjectProperty(CCanvas& layer, const std::string& name, const PropertyValue& value,
                                 const TookValue& took = {});
