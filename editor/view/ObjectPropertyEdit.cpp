#include "editor/view/ObjectPropertyEdit.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/GeometryLimits.h"
#include "platform/Archive.h"

namespace {
constexpr int kSelectionGroupKind = 3;

// A copy (GUIDs kept) of the first selection entry, ready to be changed. A copy of the selection
// group is no wrapper: it holds copies of the figures, with its transform folded into them, so that
// they can take the figures' places in the layer.
std::unique_ptr<CDrawObj> CopyOfSelection(CCanvas& layer) {
    if (layer.m_lstSelection.empty()) return nullptr;
    std::unique_ptr<CDrawObj> copy(layer.m_lstSelection.front()->Clone(&layer, 1));
    if (copy && copy->m_nObjectKind == kSelectionGroupKind) static_cast<CDrawCombo*>(copy.get())->ApplyTransformToMembers(1);
    return copy;
}

// Records the copy in place of the figures it copies as one step titled 'title'; the copy becomes the
// selection's entry (a selection group's copy the wrapper of the copied figures).
CDrawObj* RecordCopy(CCanvas& layer, std::unique_ptr<CDrawObj> copy, const std::string& title) {
    if (copy->m_nObjectKind == kSelectionGroupKind)
        layer.AddObjects(static_cast<CDrawCombo*>(copy.get())->m_lstMembers, title);
    else
        layer.AddObjects(CObjList{copy.get()}, title);
    CDrawObj* changed = copy.release();
    layer.ReplaceSelected(changed);
    return changed;
}

// Whether the figures the copy puts in the layer read back as they are: a selection group's copy puts
// its members there, each on its own; any other copy itself.
bool CopyReadsBack(CDrawObj& copy) {
    if (copy.m_nObjectKind != kSelectionGroupKind) return GeometryLimits::ReadsBack(copy);
    for (CDrawObj* member : static_cast<CDrawCombo&>(copy).m_lstMembers)
        if (!GeometryLimits::ReadsBack(*member)) return false;
    return true;
}

// What setting the property 'name' can change in a figure: the value read by that name, of the
// figure and of every figure inside it, outermost first; and, when the figure does not answer the
// name (a picture file), its stored record, kept as a hash.
struct PropertyState {
    std::vector<std::optional<PropertyValue>> values;
    size_t record = 0;
    bool operator==(const PropertyState& o) const { return values == o.values && record == o.record; }
};

void CollectValues(const CDrawObj& figure, const std::string& name, std::vector<std::optional<PropertyValue>>& values) {
    PropertyValue v;
    values.push_back(figure.GetPropertyValue(name, v) ? std::optional<PropertyValue>(v) : std::nullopt);
    if (const auto* group = dynamic_cast<const CDrawCombo*>(&figure))
        for (const CDrawObj* m : group->m_lstMembers) CollectValues(*m, name, values);
}

PropertyState StateOf(CDrawObj& figure, const std::string& name) {
    PropertyState state;
    CollectValues(figure, name, state.values);
    if (!state.values.front()) {
        CArchive stored;
        figure.Serialize(stored);
        const std::vector<uint8_t>& bytes = stored.GetBuffer();
        state.record = std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return state;
}

}  // namespace

PropertyEdit EditSelectionCopy(CCanvas& layer, const std::string& title, const std::function<void(CDrawObj&)>& change,
                               bool rebuildPath) {
    std::unique_ptr<CDrawObj> copy = CopyOfSelection(layer);
    if (!copy) return PropertyEdit::unchanged;
    change(*copy);
    if (rebuildPath) copy->RecalcPath();
    if (!CopyReadsBack(*copy)) return PropertyEdit::beyondReach;
    RecordCopy(layer, std::move(copy), title);
    layer.m_bModified = 1;
    return PropertyEdit::changed;
}

PropertyEdit ApplyObjectProperty(CCanvas& layer, const std::string& name, const PropertyValue& value, const TookValue& took) {
    std::unique_ptr<CDrawObj> copy = CopyOfSelection(layer);
    if (!copy) return PropertyEdit::unchanged;
    const PropertyState before = StateOf(*copy, name);
    const int answered = copy->SetPropertyValue(name, value);
    copy->RecalcPath();
    if (!answered || (took && !took(*copy))) return PropertyEdit::refused;
    if (StateOf(*copy, name) == before) return PropertyEdit::unchanged;
    if (!CopyReadsBack(*copy)) return PropertyEdit::beyondReach;
    RecordCopy(layer, std::move(copy), "属性调整");
    layer.m_bModified = 1;
    return PropertyEdit::changed;
}
