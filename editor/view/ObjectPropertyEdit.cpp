#include "editor/view/ObjectPropertyEdit.h"

#include <memory>

#include "editor/model/Canvas.h"
#include "editor/model/DrawCombo.h"

namespace {
constexpr int kSelectionGroupKind = 3;
}

CDrawObj* RecordAttributeUndo(CCanvas& layer, const std::string& title) {
    if (layer.m_lstSelection.empty()) return nullptr;
    std::unique_ptr<CDrawObj> copy(layer.m_lstSelection.front()->Clone(&layer, 1));
    if (!copy) return nullptr;
    // A copy of the selection group is no wrapper: it holds copies of the figures. They take the
    // figures' places in the layer; the copy becomes the selection's wrapper of them.
    if (copy->m_nObjectKind == kSelectionGroupKind) {
        auto* group = static_cast<CDrawCombo*>(copy.get());
        group->ApplyTransformToMembers(1);
        layer.AddObjects(group->m_lstMembers, title);
    } else {
        layer.AddObjects(CObjList{copy.get()}, title);
    }
    CDrawObj* changed = copy.release();
    layer.ReplaceSelected(changed);
    return changed;
}

CDrawObj* ApplyObjectProperty(CCanvas& layer, const std::string& name, const PropertyValue& value) {
    CDrawObj* changed = RecordAttributeUndo(layer, "属性调整");
    if (!changed) return nullptr;
    changed->SetPropertyValue(name, value);
    changed->RecalcPath();
    layer.m_bModified = 1;
    return changed;
}
