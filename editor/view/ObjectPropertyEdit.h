#pragma once
// Attribute edits of the selection, as the property bar, the format bar and the style schemes make
// them: each is one undo step of the current layer.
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

// Sets the property 'name' through RecordAttributeUndo ("属性调整") and rebuilds the copy's path.
// Answers the changed copy, or null when nothing is selected.
CDrawObj* ApplyObjectProperty(CCanvas& layer, const std::string& name, const PropertyValue& value);
