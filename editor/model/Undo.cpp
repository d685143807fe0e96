#include "editor/model/Undo.h"

#include <algorithm>
#include <cassert>
#include <numeric>

#include "editor/model/Canvas.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DrawingSnapshot.h"

namespace UndoManger {

// ---- commands -----------------------------------------------------------------------------------

CDrawCombo* CUndoCommand::List() const {
    if (m_guidGroup.IsNil() || !m_pCanvas)
        return m_pCanvas;
    // A group of the layer is changed in place (DrawingSnapshot.h).
    CDrawingSnapshot::BeforeChangeInPlace(m_pCanvas);
    return dynamic_cast<CDrawCombo*>(m_pCanvas->FindByGuid(m_guidGroup));
}

void CUndoCommand::InsertFromTop() {
    CDrawCombo* list = List();
    if (!m_pObject || !list)
        return;
    const int count = list->GetMemberCount();
    assert(m_nPos >= 0 && m_nPos <= count);
    const int index = std::clamp(count - m_nPos, 0, count);
    list->InsertMemberAt(index, m_pObject);
    m_pObject->m_pCanvas = list;
    m_pObject = nullptr;
    RebuildGroup(list);
}

void CUndoCommand::TakeFromTop() {
    CDrawCombo* list = List();
    if (!list)
        return;
    const int index = list->GetMemberCount() - 1 - m_nPos;
    CDrawObj* obj = list->RemoveMemberAt(index);
    assert(obj);
    if (!obj)
        return;
    assert(!m_pObject);
    m_pObject = obj;  // the command owns it while it is out of the list
    RebuildGroup(list);
}

void CUndoCommand::RebuildGroup(CDrawCombo* list) const {
    if (!list || !m_pCanvas || list == m_pCanvas)
        return;
    // The group's bounds follow its members; rebuild the outermost group on the layer, which rebuilds
    // every group inside it.
    m_pCanvas->RebuildTopGroupOf(list);
}

void CUndoCommand::DeleteHeld() {
    CDrawingSnapshot::DeleteFigure(m_pObject, m_pCanvas);
    m_pObject = nullptr;
}

namespace {

// Puts 'held' in the list's entry with 'place' entries above it and takes the entry's object into
// 'held'; false (nothing done) without a list, a held object or such an entry.
bool SwapWithEntry(CDrawCombo* list, int place, CDrawObj*& held) {
    if (!list || !held)
        return false;
    const int index = list->GetMemberCount() - 1 - place;
    if (!list->GetMemberAt(index))
        return false;
    CDrawObj* out = list->SetMemberAt(index, held);
    held->m_pCanvas = list;
    held = out;
    return true;
}

}  // namespace

void CUndoReplace::Swap() {
    CDrawCombo* list = List();
    if (SwapWithEntry(list, m_nPos, m_pObject))
        RebuildGroup(list);
}

CUndoReplaceMany::~CUndoReplaceMany() {
    for (CDrawObj* held : m_held)
        CDrawingSnapshot::DeleteFigure(held, m_pCanvas);
}

void CUndoReplaceMany::Add(int place, CDrawObj* held) {
    m_places.push_back(place);
    m_held.push_back(held);
}

void CUndoReplaceMany::Compact() {
    m_places.shrink_to_fit();
    m_held.shrink_to_fit();
}

void CUndoReplaceMany::ForEachHeld(const std::function<void(const CDrawObj*)>& fn) const {
    for (const CDrawObj* held : m_held)
        if (held)
            fn(held);
}

// The layer's own list: no group to rebuild after a swap. Only swaps at one place depend on their order:
// the layer makes them all in one walk down its list, those at one place in turn.
void CUndoReplaceMany::Undo() {
    if (m_pCanvas)
        m_pCanvas->SwapEntries(m_places, m_held, true);
}

void CUndoReplaceMany::Redo() {
    if (m_pCanvas)
        m_pCanvas->SwapEntries(m_places, m_held, false);
}

// The held group still names its members, which are figures of the layer: it lets go of them before
// it goes. It was a figure of the layer once, which a copy being stored may list.
static void DropHeldGroup(CUndoCommand& command) {
    if (auto* group = dynamic_cast<CDrawCombo*>(command.m_pObject)) {
        CDrawingSnapshot::BeforeChangeInPlace(command.m_pCanvas);
        group->RemoveAllMembers();
    }
}

CUndoCombo::~CUndoCombo() {
    DropHeldGroup(*this);
    DeleteHeld();
}

int CUndoCombo::SetSize(int count) {
    m_pPositions.assign(static_cast<size_t>(std::max(count, 0)), 0);
    return 0;
}

int CUndoCombo::SetAt(int index, int position) {
    if (index < 0)
        return -1;
    assert(static_cast<size_t>(index) < m_pPositions.size());
    if (static_cast<size_t>(index) >= m_pPositions.size())
        return -1;
    m_pPositions[static_cast<size_t>(index)] = position;
    return 0;
}

void CUndoCombo::Undo() {
    CCanvas* layer = m_pCanvas;
    if (!layer || m_pObject)
        return;
    auto* group = dynamic_cast<CDrawCombo*>(layer->RemoveMemberAt(layer->GetMemberCount() - 1));
    assert(group);
    if (!group)
        return;
    m_pObject = group;

    // Members in ascending order of their old places, so that every recorded index is valid when used.
    std::vector<CDrawObj*> members(group->m_lstMembers.begin(), group->m_lstMembers.end());
    const size_t n = std::min(members.size(), m_pPositions.size());
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return m_pPositions[a] < m_pPositions[b]; });
    for (size_t i : order) {
        CDrawObj* member = members[i];
        if (!member)
            continue;
        member->m_pCanvas = layer;
        layer->InsertMemberAt(m_pPositions[i], member);
    }
}

void CUndoCombo::Redo() {
    CCanvas* layer = m_pCanvas;
    auto* group = dynamic_cast<CDrawCombo*>(m_pObject);
    if (!layer || !group)
        return;
    std::vector<int> positions = m_pPositions;
    std::sort(positions.begin(), positions.end(), std::greater<>());
    for (int pos : positions)
        layer->RemoveMemberAt(pos);
    layer->AppendMember(group);
    group->m_pCanvas = layer;
    // The members are back in the group's list only, so the group owns them again.
    for (CDrawObj* member : group->m_lstMembers)
        member->m_pCanvas = group;
    m_pObject = nullptr;
}

CUndoDeCombo::~CUndoDeCombo() {
    DropHeldGroup(*this);
    DeleteHeld();
}

void CUndoDeCombo::Undo() {
    CCanvas* layer = m_pCanvas;
    auto* group = dynamic_cast<CDrawCombo*>(m_pObject);
    if (!layer || !group)
        return;
    CDrawingSnapshot::BeforeChangeInPlace(layer);  // the members' transforms change
    for (size_t i = 0; i < group->m_lstMembers.size(); ++i)
        layer->RemoveMemberAt(layer->GetMemberCount() - 1);
    layer->InsertMemberAt(m_nPos, group);
    group->m_pCanvas = layer;
    for (CDrawObj* member : group->m_lstMembers)
        member->m_pCanvas = group;
    group->ApplyTransformToMembers(0);
    m_pObject = nullptr;
}

void CUndoDeCombo::Redo() {
    CCanvas* layer = m_pCanvas;
    if (!layer || m_pObject)
        return;
    CDrawingSnapshot::BeforeChangeInPlace(layer);  // the members' transforms change
    auto* group = dynamic_cast<CDrawCombo*>(layer->RemoveMemberAt(m_nPos));
    assert(group);
    if (!group)
        return;
    m_pObject = group;
    group->ApplyTransformToMembers(1);
    for (CDrawObj* member : group->m_lstMembers) {
        member->m_pCanvas = layer;
        layer->AppendMember(member);
    }
}

namespace {

// Moves the layer's member at 'from' next to the one at 'to' (after or before it); nothing when the
// layer or either member is missing.
void MoveMemberAt(CCanvas* layer, int from, int to, bool after) {
    if (!layer)
        return;
    CDrawObj* moved = layer->GetMemberAt(from);
    CDrawObj* anchor = layer->GetMemberAt(to);
    if (!moved || !anchor)
        return;
    layer->MoveMember(moved, anchor, after);
}

}  // namespace

void CUndoOrder::Undo() { MoveMemberAt(m_pCanvas, m_nNewPos, m_nPos, /*after=*/m_nNewPos <= m_nPos); }

void CUndoOrder::Redo() { MoveMemberAt(m_pCanvas, m_nPos, m_nNewPos, /*after=*/m_nNewPos > m_nPos); }

// ---- one action ---------------------------------------------------------------------------------

void CUndoItem::AddCommand(CUndoCommand* command) {
    if (command)
        m_lstCommands.emplace_back(command);
}

size_t CUndoItem::FigureCount() const {
    size_t count = 0;
    for (const auto& command : m_lstCommands)
        count += command->FigureCount();
    return count;
}

void CUndoItem::Undo() {
    for (auto it = m_lstCommands.rbegin(); it != m_lstCommands.rend(); ++it)
        (*it)->Undo();
}

void CUndoItem::Redo() {
    for (auto& command : m_lstCommands)
        command->Redo();
}

// ---- history ------------------------------------------------------------------------------------

CUndoList::~CUndoList() {
    // Newest first: a newer action may hold objects that an older one names.
    while (!m_lstItems.empty())
        m_lstItems.pop_front();
}

void CUndoList::AddItem(CUndoItem* item) {
    std::unique_ptr<CUndoItem> owned(item);
    if (owned) owned->Compact();
    while (m_lstItems.begin() != m_posCurrent)
        m_lstItems.pop_front();
    m_lstItems.push_front(std::move(owned));
    m_posCurrent = m_lstItems.begin();
}

int CUndoList::Undo() {
    if (m_lstItems.empty() || m_posCurrent == m_lstItems.end())
        return 0;
    CUndoItem* item = m_posCurrent->get();
    ++m_posCurrent;
    item->Undo();
    return 1;
}

int CUndoList::Redo() {
    if (m_lstItems.empty())
        return 0;
    if (m_posCurrent == m_lstItems.begin())
        return 0;  // the newest action is in force already
    --m_posCurrent;  // from the end this is the oldest action
    (*m_posCurrent)->Redo();
    return 1;
}

size_t CUndoList::GetDoneCount() const {
    return static_cast<size_t>(std::distance(Items::const_iterator(m_posCurrent), m_lstItems.cend()));
}

}  // namespace UndoManger
