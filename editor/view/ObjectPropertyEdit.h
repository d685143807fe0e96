#pragma once
// Attribute edits of the selection, as the property bar, the format bar and the style schemes make
// them: each is one undo step of the current layer.
#include <functional>
#include <string>

#include "editor/model/PropertyValue.h"

class CCanvas;
class CDrawObj;

// Prepares an undoable attribute change of the selection: a copy (GUID kept) of the first selection
// entry is recorded in place of the figure as one undo step titled 'title' (a selection group folds
// its transform into its members first and is recorded member by member, so the step keeps the
// figures as they were) and put in place of the entry. The caller then changes the copy's
// attributes. Answers the copy, or null when nothing is selected.
CDrawObj* RecordAttributeUndo(CCanvas& layer, const std::string& title = "属性调整");

// What became of a property edit.
enum class PropertyEdit {
    changed,    // recorded as one undo step
    unchanged,  // the figures hold that value already (or nothing is selected): nothing recorded
    refused,    // the figure does not take the value as given: nothing changed, nothing recorded
};

// Whether a figure, once set, holds the value as it was given (the property bar asks whether its row
// would show what was typed). A figure whose set-by-name answers 1 may still keep its old value or a
// value clamped into its range.
using TookValue = std::function<bool(const CDrawObj& figure)>;

// Sets the property 'name' on a copy of the first selection entry (as RecordAttributeUndo makes it)
// and rebuilds the copy's path. The copy is recorded in place of the selection ("属性调整") only when
// the figure took the value (its set-by-name answered 1 and 'took', when given, agrees) and something
// changed: the value read back by name, of the figure and of every figure inside it, or, for a name
// the figure does not answer, its stored record. Otherwise the copy is dropped and the layer is left
// as it was.
PropertyEdit ApplyObjectProperty(CCanvas& layer, const std::string& name, const PropertyValue& value,
                                 const TookValue& took = {});
