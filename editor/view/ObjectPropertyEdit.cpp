#include "editor/view/ObjectPropertyEdit.h"

#include <memory>

#include "editor/model/Canvas.h"
#include "editor/model/DrawComboSel.h"

CDrawObj* ApplyObjectProperty(CCanvas& layer, const std::string& name, const PropertyValue& value) {
    if (layer.m_lstSelection.empty()) return nullptr;
    CDrawObj* first = layer.m_lstSelection.front();
    std::unique_ptr<CDrawObj> copy(first->Clone(&layer, 1));
    if (!copy) return nullptr;
    auto* group = dynamic_cast<CDrawComboSel*>(copy.get());
    if (group && group->m_bWrapper) {
        group->ApplyTransformToMembers(1);
        layer.AddObjects(group->m_lstMembers, "属性调整");
    } else {
        layer.AddObjects(CObjList{copy.get()}, "属性调整");
    }
    CDrawObj* changed = copy.release();
    layer.ReplaceSelected(changed);
    changed->SetPropertyValue(name, value);
    changed->RecalcPath();
    layer.m_bModified = 1;
    return changed;
}
