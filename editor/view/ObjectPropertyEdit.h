#pragma once
// One named property of the selection, as the property bar edits it.
#include <string>

#include "editor/model/PropertyValue.h"

class CCanvas;
class CDrawObj;

// Sets the property 'name' of a copy (GUID kept) of the first entry of the layer's selection and puts
// the copy in place of the entry as one undo step "属性调整". A selection group hands its transform to
// its members first and is recorded member by member. Answers the changed copy, or null when nothing
// is selected.
CDrawObj* ApplyObjectProperty(CCanvas& layer, const std::string& name, const PropertyValue& value);
