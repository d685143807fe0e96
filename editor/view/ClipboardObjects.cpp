/*
 * Copies figures through the clipboard by number. Write stores detached clones in a table of this
 * process and puts their numbers into the bytes; Resolve turns such bytes back into pointers, from
 * which MakePasteClones makes the figures for a layer. The table keeps ownership, so Resolve's
 * pointers are borrowed and end when Release erases their numbers.
 */
#include "editor/view/ClipboardObjects.h"

#include <memory>
#include <random>
#include <unordered_map>

#include "editor/model/Canvas.h"
#include "editor/model/DrawObj.h"
#include "platform/Archive.h"

namespace ClipboardObjects {
namespace {

constexpr int kKindSelectionGroup = 3;
constexpr double kPasteOffset = 10.0;

// The copies this instance placed on the clipboard; they live until the data naming them leaves it.
std::unordered_map<uint32_t, std::unique_ptr<CDrawObj>>& Held() {
    static std::unordered_map<uint32_t, std::unique_ptr<CDrawObj>> held;
    return held;
}

uint32_t NewReference() {
    static std::mt19937 generator{std::random_device{}()};
    uint32_t ref;
    // Draws again on zero or on a number still held, because emplace would not replace the copy
    // already stored under it.
    do ref = generator();
    while (ref == 0 || Held().count(ref));
    return ref;
}

}  // namespace

std::vector<uint8_t> Write(const CObjList& selection, CCanvas* layer) {
    std::vector<uint32_t> refs;
    for (const CDrawObj* entry : selection) {
        std::unique_ptr<CDrawObj> copy(entry->Clone(layer, 1));
        if (!copy) continue;
        copy->m_pCanvas = nullptr;  // the layer may go before the copy
        const uint32_t ref = NewReference();
        Held().emplace(ref, std::move(copy));
        refs.push_back(ref);
    }
    CArchive ar;
    // Counts references, not selected entries: three entries of which one gives no clone write 2,
    // then two references.
    ar.WriteCount(uint32_t(refs.size()));
    for (uint32_t ref : refs) ar << ref;
    return ar.GetBuffer();
}

CObjList Resolve(const std::vector<uint8_t>& bytes) {
    CObjList copies;
    try {
        CArchive ar(bytes);
        const uint32_t count = ar.ReadCount();
        // Each reference takes four bytes, so a count of 3 with 8 bytes left is refused (3 > 2).
        if (count > ar.GetRemaining() / 4) return {};
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t ref = 0;
            ar >> ref;
            auto it = Held().find(ref);
            if (it != Held().end()) copies.push_back(it->second.get());
        }
    } catch (const CArchiveException&) {
        return {};
    }
    return copies;
}

void Release(const std::vector<uint8_t>& bytes) {
    try {
        CArchive ar(bytes);
        const uint32_t count = ar.ReadCount();
        if (count > ar.GetRemaining() / 4) return;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t ref = 0;
            ar >> ref;
            Held().erase(ref);
        }
    } catch (const CArchiveException&) {
    }
}

// The source itself is not offset, so pasting it twice puts both sets in the same place.
CObjList MakePasteClones(CDrawObj* first, CCanvas* layer) {
    CObjList clones;
    auto add = [&](const CDrawObj* source) {
        CDrawObj* clone = source->Clone(layer, 0);
        if (!clone) return;
        clone->MoveBy(kPasteOffset, kPasteOffset);
        clone->Select(0);
        clones.push_back(clone);
    };
    auto* group = first->m_nObjectKind == kKindSelectionGroup ? dynamic_cast<CDrawCombo*>(first) : nullptr;
    if (group) {
        // (Folding in a transform that moves nothing would only rebuild every member's outline.)
        if (!group->m_matTransform.IsIdentity())
            group->ApplyTransformToMembers(1);
        for (const CDrawObj* member : group->m_lstMembers) add(member);
    } else {
        add(first);
    }
    return clones;
}

// Counts one level only: a group inside a selection group is one figure here, while
// CBusyEdit::FiguresIn counts its members.
size_t FigureCount(const CDrawObj* entry) {
    if (!entry)
        return 0;
    const auto* group = entry->m_nObjectKind == kKindSelectionGroup ? dynamic_cast<const CDrawCombo*>(entry) : nullptr;
    return group ? group->m_lstMembers.size() : 1;
}

}  // namespace ClipboardObjects
