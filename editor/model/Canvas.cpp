#include "editor/model/Canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "editor/model/DrawComboSel.h"
#include "editor/model/DrawingSnapshot.h"
#include "editor/model/FlatHashTable.h"
#include "editor/model/FigureThreads.h"
#include "editor/model/GeometryLimits.h"
#include "editor/model/LayerIndex.h"
#include "editor/model/SpatialIndex.h"
#include "editor/model/StoreAsRebuilt.h"
#include "platform/Archive.h"
#include "platform/GuidHash.h"

using Gdiplus::PointF;
using UndoManger::CUndoAdd;
using UndoManger::CUndoCombo;
using UndoManger::CUndoDeCombo;
using UndoManger::CUndoDel;
using UndoManger::CUndoItem;
using UndoManger::CUndoOrder;
using UndoManger::CUndoReplace;
using UndoManger::CUndoReplaceMany;

namespace {

const char* const kTitleAdd = "添加图形";
const char* const kTitleDelete = "删除图形";
const char* const kTitleGroup = "组合选择图形";
const char* const kTitleUngroup = "取消组合";
const char* const kSuffixSeveral = "多个图形";

std::string Joined(const std::string& a, const std::string& b) { return a + "  " + b; }

void ExchangeInt(CArchive& ar, int& v) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(v);
    } else {
        int32_t t = 0;
        ar >> t;
        v = t;
    }
}

// Whether the group's members, its transform folded into theirs, could be read from a drawing again:
// a group turned or sheared far out can give its members matrices whose offsets lie beyond
// GeometryLimits, and a drawing holding them would not open.
bool FoldsWithinReach(const CDrawCombo& group) {
    if (group.m_matTransform.IsIdentity())
        return true;
    for (const CDrawObj* member : group.m_lstMembers) {
        std::unique_ptr<CDrawObj> folded(member->Clone(member->m_pCanvas, 1));
        folded->m_matTransform.Multiply(&group.m_matTransform, Gdiplus::MatrixOrderAppend);
        if (!GeometryLimits::ReadsBack(*folded))
            return false;
    }
    return true;
}

}  // namespace

CCanvas::CCanvas() {
    m_nObjectKind = 1;
    m_strTypeName = "Canvas";
}

CCanvas::~CCanvas() {
    // No copy of the drawing reads the figures any more (DrawingSnapshot.h).
    CDrawingSnapshot::BeforeLayerGoes(this);
    // The history goes before the figures (member order); wrappers in the selection go first.
    DropSelection();
}

// --- record -----------------------------------------------------------------------------------------

void CCanvas::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Stored as rebuilt, without the rebuild: loading rebuilds the layer (its bounds, its figures'
        // saved bounds), and a drawing opened stores the very bytes it was saved with only when they
        // hold the rebuilt state. Its figures are built already (and a recovery copy being stored may
        // read them meanwhile); the layer takes the bounds a rebuild gives it from them.
        if (!m_lstMembers.empty())
            TakeRebuiltBounds(MembersBounds(m_lstMembers, true), true);
        CDrawObj::Serialize(ar);
        StoreAsRebuilt asRebuilt(nullptr, true);
        StoreMembers(ar);
    } else {
        CDrawCombo::Serialize(ar);
    }
    ExchangeInt(ar, m_bActive);
    ExchangeInt(ar, m_bLocked);
    ExchangeInt(ar, m_bCurrent);
    ExchangeInt(ar, m_nTransparency);
    if (ar.IsLoading()) {
        InvalidateIndex();
        // Selection groups stored as figures come back selected.
        for (CDrawObj* figure : m_lstMembers)
            if (figure->m_nObjectKind == 3)
                m_lstSelection.push_front(figure);
        if (m_lstSelection.size() > 1)
            MakeSelectionGroup();
    }
}

// --- drawing ----------------------------------------------------------------------------------------

void CCanvas::Draw(Gdiplus::Graphics* g) {
    if (!g)
        return;
    for (CDrawObj* figure : m_lstMembers) {
        if (figure->m_nObjectKind != 2)
            figure->DrawShadow(g);
        figure->Draw(g);
    }
}

void CCanvas::Draw(CDC* dc) {
    if (!dc || !dc->GetSafeHdc())
        return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    Draw(&g);
}

void CCanvas::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g)
        return;
    for (CDrawObj* figure : m_lstMembers)
        figure->DrawOutlineOnly(g);
}

void CCanvas::DrawOutlineOnly(CDC* dc) {
    if (!dc || !dc->GetSafeHdc())
        return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    DrawOutlineOnly(&g);
}

void CCanvas::DrawLayer(CDC* dc, int /*canvasWidth*/, int /*canvasHeight*/) {
    if (!dc || !dc->GetSafeHdc() || !m_bVisible)
        return;
    const bool printing = dc->IsPrinting();
    if (printing && !m_bPrintable)
        return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    if (const Gdiplus::RectF* clip = dc->GetClipBox()) {
        // A partial repaint: the figures that reach into the clip box, in stacking order.
        std::vector<CDrawObj*> figures;
        FiguresMeeting(*clip, figures);
        for (CDrawObj* figure : figures)
            DrawFigure(g, figure, printing);
        return;
    }
    for (CDrawObj* figure : m_lstMembers)
        DrawFigure(g, figure, printing);
}

void CCanvas::DrawFigure(Gdiplus::Graphics& g, CDrawObj* figure, bool printing) {
    if ((printing && !figure->m_bPrintable) || !figure->m_bVisible)
        return;
    if (figure->m_nObjectKind != 2)
        figure->DrawShadow(&g);
    figure->Draw(&g);
}

void CCanvas::DrawSelectionFeedback(Gdiplus::Graphics* g) {
    for (CDrawObj* entry : m_lstSelection)
        entry->DrawFeedbackFrames(g);
}

void CCanvas::DrawSelectionGroup(CDC* dc, int /*width*/, int /*height*/) {
    // A hidden layer shows nothing of its selection, as nothing of its figures.
    if (!m_bVisible || m_lstSelection.size() != 1 || m_lstSelection.front()->m_nObjectKind != 3)
        return;
    if (!dc || !dc->GetSafeHdc())
        return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    // A partial repaint draws the frames of the members in view.
    auto* group = dynamic_cast<CDrawComboSel*>(m_lstSelection.front());
    if (const Gdiplus::RectF* clip = dc->GetClipBox(); clip && group)
        group->DrawFeedbackFramesWithin(&g, *clip, dc->GetPixelSpan());
    else
        DrawSelectionFeedback(&g);
}

void CCanvas::DrawTracker(CDC* dc, int mode) {
    if (!m_bVisible)
        return;
    for (CDrawObj* entry : m_lstSelection)
        entry->DrawTracker(dc, mode);
}

// --- queries ----------------------------------------------------------------------------------------

const CSpatialIndex& CCanvas::GetIndex() const {
    if (!m_pIndex)
        m_pIndex = std::make_unique<CSpatialIndex>();
    if (m_bIndexStale || m_nIndexedChange != m_nMembersChanged || m_pIndex->GetCount() != m_lstMembers.size()) {
        m_pIndex->Rebuild(m_lstMembers);
        m_bIndexStale = false;
        m_nIndexedChange = m_nMembersChanged;
    }
    m_pIndex->Refresh(m_lstMembers);
    return *m_pIndex;
}

bool CCanvas::IndexReady() const {
    return m_pIndex && !m_bIndexStale && m_nIndexedChange == m_nMembersChanged &&
           m_pIndex->GetCount() == m_lstMembers.size() && !m_pIndex->RefreshRebuilds();
}

namespace {
// A figure's box by its corners, as the spatial index holds it: one without sensible bounds covers
// everything.
struct Corners {
    float x0, y0, x1, y1;
};
Corners AsIndexed(const Gdiplus::RectF& b) {
    if (std::isfinite(b.X) && std::isfinite(b.Y) && std::isfinite(b.Width) && std::isfinite(b.Height))
        return {b.X, b.Y, b.X + b.Width, b.Y + b.Height};
    return {-3e38f, -3e38f, 3e38f, 3e38f};
}
}  // namespace

std::vector<Gdiplus::RectF> CCanvas::FigureBoxes() const {
    const std::vector<CDrawObj*> list(m_lstMembers.begin(), m_lstMembers.end());
    std::vector<Gdiplus::RectF> boxes(list.size());
    const auto box = [&](size_t i, bool) {
        boxes[i] = CSpatialIndex::BoxOf(*list[i]);
        return true;
    };
    if (!FigureThreads::ForEachFigure(list, box))
        for (size_t i = 0; i < list.size(); ++i) box(i, false);
    return boxes;
}

void CCanvas::FiguresMeeting(const Gdiplus::RectF& box, std::vector<CDrawObj*>& figures) const {
    if (IndexReady() || m_lstMembers.size() < FigureThreads::kManyFigures) {
        GetIndex().Query(box, figures);
        return;
    }
    const std::vector<Gdiplus::RectF> boxes = FigureBoxes();
    size_t i = 0;
    for (CDrawObj* figure : m_lstMembers) {
        const Corners b = AsIndexed(boxes[i++]);
        // As the index meets boxes: sides that touch meet.
        if (b.x0 <= box.X + box.Width && box.X <= b.x1 && b.y0 <= box.Y + box.Height && box.Y <= b.y1)
            figures.push_back(figure);
    }
}

bool CCanvas::GetFiguresBox(Gdiplus::RectF& all) const {
    if (IndexReady() || m_lstMembers.size() < FigureThreads::kManyFigures)
        return GetIndex().GetBounds(all);
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Gdiplus::RectF& each : FigureBoxes()) {
        const auto [bx0, by0, bx1, by1] = AsIndexed(each);
        if (!any) {
            x0 = bx0, y0 = by0, x1 = bx1, y1 = by1;
            any = true;
        } else {
            x0 = std::min(x0, bx0), y0 = std::min(y0, by0), x1 = std::max(x1, bx1), y1 = std::max(y1, by1);
        }
    }
    if (any) all = Gdiplus::RectF(x0, y0, x1 - x0, y1 - y0);
    return any;
}

void CCanvas::ExpectChanges(size_t count) {
    // As many as CSpatialIndex::Refresh builds afresh for.
    if (count > 256 && count * 4 > m_lstMembers.size())
        m_bIndexStale = true;
}

void CCanvas::RefreshIndex() {
    if (m_pIndex && !m_bIndexStale && m_nIndexedChange == m_nMembersChanged)
        m_pIndex->Refresh(m_lstMembers);
}

void CCanvas::InvalidateFigure(const CDrawObj* figure) { TouchFigure(figure, false); }

void CCanvas::TouchFigure(const CDrawObj* figure, bool itself) {
    if (m_pIndex)
        m_pIndex->Touch(figure);
    if (m_pLookup && !m_bLookupStale && m_nLookupChange == m_nMembersChanged)
        m_pLookup->Touch(figure, itself);
}

void CCanvas::RebuildTopGroupOf(CDrawObj* group) {
    CDrawingSnapshot::BeforeChangeInPlace(this);  // a figure of the layer is rebuilt in place
    CDrawObj* top = group;
    while (top->m_pCanvas && top->m_pCanvas != this)
        top = top->m_pCanvas;
    top->RecalcPath();
    TouchFigure(top, true);
}

void CCanvas::InvalidateMembersOf(const CDrawCombo& wrapper) {
    if (wrapper.m_matTransform.IsIdentity())
        return;
    for (const CDrawObj* m : wrapper.m_lstMembers)
        TouchFigure(m, true);
}

template <class Index, class Touch>
void CCanvas::Follow(Index* index, bool& stale, uint64_t& inStep, MemberEdit edit, CObjList::iterator at,
                     CDrawObj* gone, Touch touch) {
    // Followed only while the index is in step with the list up to this very change.
    if (!index || stale)
        return;
    if (inStep + 1 != m_nMembersChanged) {
        stale = true;
        return;
    }
    bool followed = false;
    switch (edit) {
    case MemberEdit::inserted: followed = index->Inserted(m_lstMembers, at); break;
    case MemberEdit::removed: followed = index->Removed(gone); break;
    case MemberEdit::replaced: followed = index->Replaced(at, gone); break;
    case MemberEdit::moved: followed = index->Moved(m_lstMembers, at); break;
    case MemberEdit::changed:
        touch(*at);
        followed = true;
        break;
    case MemberEdit::many: break;
    }
    if (followed)
        inStep = m_nMembersChanged;
    else
        stale = true;
}

void CCanvas::MembersEdited(MemberEdit edit, CObjList::iterator at, CDrawObj* gone) {
    // What an undone or redone step puts back comes unselected, whatever it was when it left.
    if (m_bReplaying && (edit == MemberEdit::inserted || edit == MemberEdit::replaced))
        (*at)->Select(0);
    Follow(m_pIndex.get(), m_bIndexStale, m_nIndexedChange, edit, at, gone,
           [this](const CDrawObj* f) { m_pIndex->Touch(f); });
    Follow(m_pLookup.get(), m_bLookupStale, m_nLookupChange, edit, at, gone,
           [this](const CDrawObj* f) { m_pLookup->Touch(f, true); });
}

bool CCanvas::LookupInStep() const {
    return m_pLookup && !m_bLookupStale && m_nLookupChange == m_nMembersChanged && m_pLookup->GetCount() == m_lstMembers.size();
}

bool CCanvas::HoldsNoConnector() const {
    if (KnownWithoutConnectors())
        return true;
    if (LookupInStep()) {
        if (m_pLookup->GetConnectorCount() != 0)
            return false;
    } else {
        for (const CDrawObj* figure : m_lstMembers)
            if (!FigureThreads::PlainKind(figure->m_nObjectKind) && CLayerIndex::IsConnector(figure))
                return false;
    }
    KnowWithoutConnectors();
    return true;
}

void CCanvas::LetLookupGoForMany(size_t count) {
    if (count > 256 && count * 4 > m_lstMembers.size() && LookupInStep() && HoldsNoConnector())
        m_bLookupStale = true;
}

CLayerIndex& CCanvas::GetLookup() const {
    if (!m_pLookup)
        m_pLookup = std::make_unique<CLayerIndex>();
    if (m_bLookupStale || m_nLookupChange != m_nMembersChanged || m_pLookup->GetCount() != m_lstMembers.size()) {
        m_pLookup->Rebuild(const_cast<CObjList&>(m_lstMembers));
        m_bLookupStale = false;
        m_nLookupChange = m_nMembersChanged;
    }
    return *m_pLookup;
}

// --- lookups ------------------------------------------------------------------------------------------

CDrawObj* CCanvas::FindByGuid(const GUID& guid) {
    CLayerIndex& lookup = GetLookup();
    std::vector<CDrawObj*> figures;
    lookup.FiguresHolding(guid, figures);
    // The candidates from the bottom, each searched as the walk would: itself, then inside it.
    for (CDrawObj* figure : figures) {
        if (figure->m_guid == guid)
            return figure;
        if (auto* group = dynamic_cast<CDrawCombo*>(figure))
            if (CDrawObj* found = group->FindByGuid(guid))
                return found;
        lookup.Forget(guid, figure);
    }
    return nullptr;
}

CDrawCombo* CCanvas::FindHolder(const GUID& guid, int* index) {
    CLayerIndex& lookup = GetLookup();
    std::vector<CDrawObj*> figures;
    lookup.FiguresHolding(guid, figures);
    for (CDrawObj* figure : figures) {
        if (figure->m_guid == guid) {
            if (index)
                *index = lookup.IndexOf(figure);
            return this;
        }
        if (auto* group = dynamic_cast<CDrawCombo*>(figure))
            if (CDrawCombo* holder = group->FindHolder(guid, index))
                return holder;
        lookup.Forget(guid, figure);
    }
    return nullptr;
}

int CCanvas::GetMemberIndex(const CDrawObj* obj) const { return GetLookup().IndexOf(obj); }

CObjList::iterator CCanvas::MemberIterator(int index) {
    if (index >= GetMemberCount())
        return m_lstMembers.end();
    return GetLookup().At(index);
}

CObjList::iterator CCanvas::EntryOf(const CDrawObj* obj) {
    CObjList::iterator entry;
    return GetLookup().EntryOf(obj, entry) ? entry : m_lstMembers.end();
}

std::vector<CDrawObj*> CCanvas::ConnectorsTiedTo(const CObjList& objects) {
    std::vector<CDrawObj*> connectors;
    if (HoldsNoConnector())
        return connectors;
    CLayerIndex& lookup = GetLookup();
    for (const CDrawObj* obj : objects)
        if (obj)
            lookup.ConnectorsTiedTo(obj->m_guid, connectors);
    lookup.SortByPlace(connectors);
    return connectors;
}

std::vector<CDrawObj*> CCanvas::TakeConnectorsToFollow() {
    std::vector<CDrawObj*> connectors;
    // A lookup in step is asked (the call starts it afresh); without one, a layer that holds no
    // connector has none to follow: a lookup built later finds none from before to take.
    if (!LookupInStep() && HoldsNoConnector())
        return connectors;
    CLayerIndex& lookup = GetLookup();
    lookup.TakeConnectorsToFollow(connectors);
    lookup.SortByPlace(connectors);
    return connectors;
}

bool CCanvas::IsInSelection(const CDrawObj* figure) const {
    // The selection between edits is one entry (or none), so telling whether it is still the one the
    // figures were taken from costs next to nothing.
    const bool same = m_nSelectedEdits == m_nWrapperEdits && m_selectedFrom.size() == m_lstSelection.size() &&
                      std::equal(m_selectedFrom.begin(), m_selectedFrom.end(), m_lstSelection.begin());
    if (!same) {
        m_selectedFigures.clear();
        m_selectedFrom.assign(m_lstSelection.begin(), m_lstSelection.end());
        m_nSelectedEdits = m_nWrapperEdits;
        for (const CDrawObj* figure : SelectedFigures())
            m_selectedFigures.insert(figure);
    }
    return m_selectedFigures.count(figure) != 0;
}

CDrawObj* CCanvas::SelectedEntry(const GUID& guid) const {
    for (CDrawObj* entry : m_lstSelection)
        if (entry->m_guid == guid)
            return entry;
    return nullptr;
}

CDrawObj* CCanvas::HitTestObject(const PointF& pt, CDrawObj* after) const {
    // Nothing of a hidden layer is there to be clicked.
    if (!Pickable())
        return nullptr;
    // The figures whose box holds the point, then their own test from the top down.
    const CSpatialIndex& index = GetIndex();
    if (after && !index.Contains(after))
        return nullptr;
    std::vector<CDrawObj*> figures;
    index.Query(Gdiplus::RectF(pt.X, pt.Y, 0, 0), figures, after);
    for (auto it = figures.rbegin(); it != figures.rend(); ++it)
        if ((*it)->HitTest(pt, 0) == 1)
            return *it;
    return nullptr;
}

// --- selection --------------------------------------------------------------------------------------

bool CCanvas::IsWrapper(const CDrawObj* entry) {
    const auto* group = dynamic_cast<const CDrawComboSel*>(entry);
    return group && group->m_bWrapper;
}

void CCanvas::ReleaseEntry(CDrawObj* entry) {
    if (!IsWrapper(entry))
        return;
    auto* wrapper = static_cast<CDrawCombo*>(entry);
    for (CDrawObj* m : wrapper->m_lstMembers)
        if (m->m_pCanvas == wrapper)
            m->m_pCanvas = this;
    wrapper->RemoveAllMembers();
    delete wrapper;
    ++m_nWrapperEdits;
}

void CCanvas::DropSelection() {
    CObjList entries;
    entries.swap(m_lstSelection);
    for (CDrawObj* entry : entries) {
        // A figure keeps no selected flag once it has left the selection: the shift-click and the
        // align commands read the flag.
        entry->Select(0);
        ReleaseEntry(entry);
    }
}

void CCanvas::ClearSelection() { DropSelection(); }

int CCanvas::MakeSelectionGroup() {
    if (m_lstSelection.size() < 2)
        return 0;
    auto* group = new CDrawComboSel(this);
    group->m_bWrapper = true;
    ++m_nWrapperEdits;
    group->AddObjects(m_lstSelection);  // rebuilds the group around its members
    m_lstSelection.clear();
    m_lstSelection.push_back(group);
    return 1;
}

void CCanvas::ExpandSelectionGroups() {
    CObjList wrappers;
    for (CDrawObj* entry : m_lstSelection)
        if (IsWrapper(entry))
            wrappers.push_back(entry);
    for (CDrawObj* entry : wrappers) {
        auto* wrapper = static_cast<CDrawCombo*>(entry);
        wrapper->Select(0);
        // A transform that moves nothing leaves the members as they are (folding it in would only
        // rebuild each of them).
        if (!wrapper->m_matTransform.IsIdentity()) {
            CDrawingSnapshot::BeforeChangeInPlace(this);
            InvalidateMembersOf(*wrapper);
            wrapper->ApplyTransformToMembers(1);
        }
        m_lstSelection.remove(entry);
        m_lstSelection.insert(m_lstSelection.begin(), wrapper->m_lstMembers.begin(), wrapper->m_lstMembers.end());
        ReleaseEntry(entry);
    }
}

int CCanvas::RebuildSelection() {
    CObjList entries;
    entries.swap(m_lstSelection);
    // The figures of the layer that carry an entry's GUID, each once, from the top down.
    CLayerIndex& lookup = GetLookup();
    std::vector<CDrawObj*> figures, found;
    for (const CDrawObj* entry : entries) {
        lookup.FiguresWithGuid(entry->m_guid, found);
        figures.insert(figures.end(), found.begin(), found.end());
    }
    lookup.SortByPlace(figures);
    m_lstSelection.assign(figures.rbegin(), figures.rend());
    return MakeSelectionGroup();
}

int CCanvas::AddToSelection(CDrawObj* obj) {
    if (!obj)
        return 0;
    ExpandSelectionGroups();
    m_lstSelection.push_back(obj);
    if (m_lstSelection.size() < 2)
        return 1;
    RebuildSelection();
    return 1;
}

int CCanvas::AddToSelection(const CObjList& figures) {
    const auto given = std::count_if(figures.begin(), figures.end(), [](const CDrawObj* f) { return f != nullptr; });
    if (given == 0)
        return 0;
    ExpandSelectionGroups();
    for (CDrawObj* figure : figures)
        if (figure)
            m_lstSelection.push_back(figure);
    // One at a time, the selection would be rebuilt from the second entry on; the rebuild keeps the
    // figures that carry an entry's GUID, from the top down, each once, whatever order they came in.
    if (m_lstSelection.size() >= 2)
        RebuildSelection();
    return 1;
}

int CCanvas::RemoveFromSelection(CDrawObj* obj) {
    ExpandSelectionGroups();
    if (m_lstSelection.size() < 2) {
        m_lstSelection.clear();
        return 1;
    }
    auto it = std::find_if(m_lstSelection.begin(), m_lstSelection.end(),
                           [&](const CDrawObj* e) { return obj && e->m_guid == obj->m_guid; });
    if (it != m_lstSelection.end())
        m_lstSelection.erase(it);
    if (m_lstSelection.size() >= 2)
        MakeSelectionGroup();
    return 1;
}

void CCanvas::SelectAll() {
    ExpandSelectionGroups();
    DropSelection();
    if (!Pickable())
        return;
    m_lstSelection.assign(m_lstMembers.begin(), m_lstMembers.end());
    if (m_lstSelection.size() >= 2)
        MakeSelectionGroup();
}

int CCanvas::RegroupSelection() {
    ExpandSelectionGroups();
    if (m_lstSelection.size() < 2)
        return MakeSelectionGroup();
    return RebuildSelection();
}

int CCanvas::SelectNext() {
    if (m_lstSelection.empty())
        return 0;
    CDrawObj* entry = m_lstSelection.front();
    if (IsWrapper(entry)) {
        auto& members = static_cast<CDrawCombo*>(entry)->m_lstMembers;
        auto focused = std::find_if(members.begin(), members.end(), [](const CDrawObj* m) { return m->IsSelected(); });
        if (focused != members.end()) {
            (*focused)->Select(0);
            auto next = std::next(focused);
            (next == members.end() ? members.front() : *next)->Select(1);
        }
        return 1;
    }
    if (m_lstMembers.size() < 2)
        return 1;
    auto it = EntryOf(entry);
    if (it == m_lstMembers.end())
        return 1;
    auto next = std::next(it);
    CDrawObj* figure = next == m_lstMembers.end() ? m_lstMembers.front() : *next;
    DropSelection();
    m_lstSelection.push_back(figure);
    return 1;
}

int CCanvas::ReplaceSelected(CDrawObj* obj) {
    if (!obj)
        return 0;
    for (CDrawObj*& entry : m_lstSelection) {
        if (entry->m_guid != obj->m_guid)
            continue;
        CDrawObj* old = entry;
        if (old == obj)
            return 1;
        // The replacement takes over the entry's part: a wrapper's place goes to a wrapper.
        if (auto* group = dynamic_cast<CDrawComboSel*>(obj); group && IsWrapper(old))
            group->m_bWrapper = true;
        entry = obj;
        ReleaseEntry(old);
        return 1;
    }
    return 0;
}

CObjList CCanvas::SelectedFigures() const {
    CObjList figures;
    for (CDrawObj* entry : m_lstSelection) {
        if (IsWrapper(entry)) {
            const auto& members = static_cast<const CDrawCombo*>(entry)->m_lstMembers;
            figures.insert(figures.end(), members.begin(), members.end());
        } else {
            figures.push_back(entry);
        }
    }
    return figures;
}

void CCanvas::SetVisible(int visible) {
    m_bVisible = visible;
    if (!visible)
        ClearSelection();
}

// --- history ----------------------------------------------------------------------------------------

void CCanvas::Record(CUndoItem* item, const std::string& title, const std::function<bool(const CDrawObj*)>& entered) {
    std::unique_ptr<CUndoItem> owned(item);
    if (!owned || owned->IsEmpty())
        return;
    m_undoList.AddItem(owned.release());
    // The step's own list changes reached the index one by one; the selection is what an edit may
    // have changed in place.
    const auto touch = [&](const CDrawObj* figure) {
        if (!entered || !entered(figure))
            TouchFigure(figure, true);
    };
    for (const CDrawObj* entry : m_lstSelection) {
        if (IsWrapper(entry))
            for (const CDrawObj* member : static_cast<const CDrawCombo*>(entry)->m_lstMembers) touch(member);
        else
            touch(entry);
    }
    RefreshIndex();
    m_lstUndoTitles.push_front(title);
    m_lstRedoTitles.clear();
    m_bModified = 1;
    m_nLastEditSerial = NextChangeSerial();
}

uint64_t CCanvas::NextChangeSerial() {
    static std::atomic<uint64_t> s_serial{0};
    return ++s_serial;
}

int CCanvas::Undo() {
    DropSelection();
    if (m_lstUndoTitles.empty())
        return 0;
    m_lstRedoTitles.splice(m_lstRedoTitles.begin(), m_lstUndoTitles, m_lstUndoTitles.begin());
    m_bReplaying = true;
    if (m_undoList.m_posCurrent != m_undoList.m_lstItems.end())
        ExpectChanges((*m_undoList.m_posCurrent)->FigureCount());
    m_undoList.Undo();
    m_bReplaying = false;
    RefreshIndex();
    if (!m_lstMembers.empty() && Pickable())
        m_lstSelection.push_back(m_lstMembers.back());
    m_bModified = 1;
    m_nLastEditSerial = NextChangeSerial();
    return 1;
}

int CCanvas::Redo() {
    DropSelection();
    if (m_lstRedoTitles.empty())
        return 0;
    m_lstUndoTitles.splice(m_lstUndoTitles.begin(), m_lstRedoTitles, m_lstRedoTitles.begin());
    m_bReplaying = true;
    if (m_undoList.m_posCurrent != m_undoList.m_lstItems.begin())
        ExpectChanges((*std::prev(m_undoList.m_posCurrent))->FigureCount());
    m_undoList.Redo();
    m_bReplaying = false;
    RefreshIndex();
    if (!m_lstMembers.empty() && Pickable())
        m_lstSelection.push_back(m_lstMembers.back());
    m_bModified = 1;
    m_nLastEditSerial = NextChangeSerial();
    return 1;
}

// --- adding and replacing ---------------------------------------------------------------------------

int CCanvas::AddMember(CDrawObj* obj) {
    if (!obj)
        return -1;
    AppendMember(obj);
    obj->m_pCanvas = this;
    auto item = std::make_unique<CUndoItem>();
    auto* cmd = new CUndoAdd;
    cmd->m_pCanvas = this;
    item->AddCommand(cmd);
    Record(item.release(), kTitleAdd);
    return GetMemberCount() - 1;
}

// The objects of one AddObjects, found by GUID in one flat table (a walk down a long list asks once
// per figure of the layer), each marked once it has taken its entry.
class CCanvas::ObjectsByGuid {
public:
    explicit ObjectsByGuid(const CObjList& objects) {
        // Room for twice as many: short runs, so that a GUID looked for and not there is soon known.
        m_table.Reserve(2 * objects.size());
        for (CDrawObj* obj : objects) {
            if (!obj)
                continue;
            const GUID& id = obj->m_guid;
            const uint64_t hash = GuidHash()(id);
            if (!m_table.InsertUnique(Slot{hash, obj, false},
                                      [&](const Slot& s) { return s.hash == hash && s.obj->m_guid == id; })) {
                m_unique = false;
                return;
            }
        }
    }
    // No two objects carry one GUID.
    bool Unique() const { return m_unique; }
    size_t Size() const { return m_table.Size(); }
    // The object with the GUID that has not taken an entry yet, marked as taking one now; null when
    // none.
    CDrawObj* Take(const GUID& id) {
        const uint64_t hash = GuidHash()(id);
        Slot* slot = m_table.Find(hash, [&](const Slot& s) { return s.hash == hash && !s.placed && s.obj->m_guid == id; });
        if (!slot)
            return nullptr;
        slot->placed = true;
        ++m_placed;
        return slot->obj;
    }
    // How many have taken their entries.
    size_t PlacedCount() const { return m_placed; }
    // Whether the object has taken an entry.
    bool Placed(const CDrawObj* obj) const {
        if (!obj || m_table.Size() == 0)
            return false;
        const Slot* slot = m_table.Find(GuidHash()(obj->m_guid), [&](const Slot& s) { return s.obj == obj; });
        return slot && slot->placed;
    }

private:
    struct Slot {
        uint64_t hash = 0;
        CDrawObj* obj = nullptr;
        bool placed = false;
    };
    struct Traits {
        static uint64_t Hash(const Slot& s) { return s.hash; }
        static bool IsEmpty(const Slot& s) { return s.obj == nullptr; }
        static Slot Empty() { return {}; }
    };
    FlatHashTable<Slot, Traits> m_table;
    bool m_unique = true;
    size_t m_placed = 0;
};

void CCanvas::TakeEntry(CObjList::iterator it, int place, CDrawObj* obj, CUndoReplaceMany& replacements,
                        std::vector<std::pair<CDrawObj*, CDrawObj*>>& renamed,
                        const std::function<void(CDrawObj*)>& rebuild) {
    CDrawObj* old = *it;
    if (old != obj)
        obj->m_pCanvas = this;
    else
        CDrawingSnapshot::BeforeChangeInPlace(this);  // a figure of the layer is rebuilt
    rebuild(obj);
    obj->m_bPlaced = 1;
    if (old == obj)
        return;  // already in place
    replacements.Add(place, old);
    *it = obj;
    ++m_nMembersChanged;
    MembersEdited(MemberEdit::replaced, it, old);
    renamed.emplace_back(old, obj);
}

void CCanvas::ReplaceTopLevel(ObjectsByGuid& objects, CUndoItem& item,
                              std::vector<std::pair<CDrawObj*, CDrawObj*>>& renamed,
                              const std::function<void(CDrawObj*)>& rebuild) {
    if (!objects.Unique())
        return;  // one GUID twice: each takes its turn below
    // One command for the whole walk: a place and the old version per figure replaced.
    std::unique_ptr<CUndoReplaceMany> replacements(new CUndoReplaceMany);
    replacements->m_pCanvas = this;
    replacements->m_places.reserve(objects.Size());
    replacements->m_held.reserve(objects.Size());
    const int count = GetMemberCount();
    int index = 0;
    for (auto it = m_lstMembers.begin(); it != m_lstMembers.end(); ++it, ++index) {
        CDrawObj* obj = objects.Take((*it)->m_guid);
        if (!obj)
            continue;
        TakeEntry(it, count - index - 1, obj, *replacements, renamed, rebuild);
    }
    if (replacements->IsEmpty())
        return;
    replacements->Compact();
    item.AddCommand(replacements.release());
}

bool CCanvas::ReplaceInOrder(const CObjList& objects, const CObjList& olds, CUndoItem& item,
                             std::vector<std::pair<CDrawObj*, CDrawObj*>>& renamed,
                             const std::function<void(CDrawObj*)>& rebuild) {
    if (olds.size() != objects.size() || olds.empty())
        return false;
    std::vector<CDrawObj*> before(olds.begin(), olds.end()), after(objects.begin(), objects.end());
    // Whether the list holds the figures in the order of 'before', one entry each.
    const auto standsSo = [&]() {
        size_t k = 0;
        for (CDrawObj* entry : m_lstMembers)
            if (k < before.size() && entry == before[k])
                ++k;
        return k == before.size();
    };
    if (!standsSo()) {
        std::reverse(before.begin(), before.end());
        std::reverse(after.begin(), after.end());
        if (!standsSo())
            return false;
    }
    if (std::find(after.begin(), after.end(), nullptr) != after.end())
        return false;
    std::unique_ptr<CUndoReplaceMany> replacements(new CUndoReplaceMany);
    replacements->m_pCanvas = this;
    replacements->m_places.reserve(after.size());
    replacements->m_held.reserve(after.size());
    LetLookupGoForMany(after.size());
    // A layer without connectors stays so when none of the new versions is one.
    bool withoutConnectors = KnownWithoutConnectors();
    const int count = GetMemberCount();
    int index = 0;
    size_t k = 0;
    for (auto it = m_lstMembers.begin(); it != m_lstMembers.end() && k < before.size(); ++it, ++index) {
        if (*it != before[k])
            continue;
        CDrawObj* obj = after[k++];
        if (withoutConnectors && !FigureThreads::PlainKind(obj->m_nObjectKind) && CLayerIndex::IsConnector(obj))
            withoutConnectors = false;
        TakeEntry(it, count - index - 1, obj, *replacements, renamed, rebuild);
    }
    if (withoutConnectors)
        KnowWithoutConnectors();
    if (!replacements->IsEmpty()) {
        replacements->Compact();
        item.AddCommand(replacements.release());
    }
    return true;
}

void CCanvas::SwapEntries(const std::vector<int>& places, std::vector<CDrawObj*>& held, bool backwards) {
    const int count = GetMemberCount();
    // The index from the bottom of each swap's entry, and its turn there: in list order.
    std::vector<std::pair<int, size_t>> order;
    order.reserve(places.size());
    for (size_t i = 0; i < places.size(); ++i)
        if (held[i] && places[i] >= 0 && places[i] < count)
            order.emplace_back(count - 1 - places[i], backwards ? places.size() - 1 - i : i);
    std::sort(order.begin(), order.end());
    if (backwards)
        for (auto& [at, turn] : order) turn = places.size() - 1 - turn;
    ExpectChanges(order.size());
    LetLookupGoForMany(order.size());
    bool withoutConnectors = KnownWithoutConnectors();
    auto it = m_lstMembers.begin();
    int index = 0;
    for (const auto& [at, i] : order) {
        std::advance(it, at - index);
        index = at;
        CDrawObj* out = *it;
        CDrawObj* in = held[i];
        if (withoutConnectors && !FigureThreads::PlainKind(in->m_nObjectKind) && CLayerIndex::IsConnector(in))
            withoutConnectors = false;
        *it = in;
        ++m_nMembersChanged;
        MembersEdited(MemberEdit::replaced, it, out);
        in->m_pCanvas = this;
        held[i] = out;
    }
    if (withoutConnectors)
        KnowWithoutConnectors();
}

int CCanvas::AddObjects(const CObjList& objects, const std::string& title, bool rebuilt, const CObjList* versionsOf) {
    if (objects.empty())
        return 0;
    auto item = std::make_unique<CUndoItem>();
    int replaced = 0;
    std::vector<std::pair<CDrawObj*, CDrawObj*>> renamed;  // old version -> new, for the selection
    renamed.reserve(objects.size());
    ExpectChanges(objects.size());
    // Many new versions of the layer's own figures (a move of a large selection): their entries are
    // found in one walk down the list, not one lookup each. What is left (figures inside groups, new
    // figures) takes the way below, in its order.
    std::optional<ObjectsByGuid> placed;
    bool inOrder = false;  // they took the entries of 'versionsOf' in one walk
    bool plainRebuilt = false;  // the objects of the plain kinds have their paths rebuilt already
    const auto rebuild = [&plainRebuilt, rebuilt](CDrawObj* obj) {
        if (!rebuilt && (!plainRebuilt || !FigureThreads::PlainOnAnyThread(*obj)))
            obj->RecalcPath();
    };
    if (objects.size() >= kManyObjects) {
        if (!rebuilt) {
            std::vector<CDrawObj*> plain;
            plain.reserve(objects.size());
            for (CDrawObj* obj : objects)
                if (obj && FigureThreads::PlainOnAnyThread(*obj))
                    plain.push_back(obj);
            plainRebuilt = FigureThreads::ForEach(plain.size(), [&](size_t i) {
                plain[i]->RecalcPath();
                return true;
            });
        }
        inOrder = versionsOf && ReplaceInOrder(objects, *versionsOf, *item, renamed, rebuild);
        if (!inOrder) {
            placed.emplace(objects);
            ReplaceTopLevel(*placed, *item, renamed, rebuild);
        }
    }
    replaced = int(renamed.size());
    // The rest, unless every object has taken its entry already.
    const bool allPlaced = inOrder || (placed && placed->Unique() && placed->PlacedCount() == placed->Size());
    // A moved selection names the new versions at once: its figures are then the objects entered.
    const bool selectionRenamed = inOrder && RenameSelectionInOrder(renamed);
    if (inOrder && !selectionRenamed) {
        // The objects by GUID after all, each entered, for the figures of the selection below.
        placed.emplace(objects);
        for (CDrawObj* obj : objects)
            if (obj)
                placed->Take(obj->m_guid);
    }
    const auto entered = [&placed, selectionRenamed](const CDrawObj* obj) {
        return selectionRenamed || (placed && placed->Placed(obj));
    };
    const CObjList none;
    for (CDrawObj* obj : allPlaced ? none : objects) {
        if (!obj || entered(obj))
            continue;
        int index = -1;
        CDrawCombo* holder = FindHolder(obj->m_guid, &index);
        CDrawObj* old = holder ? holder->GetMemberAt(index) : nullptr;
        // A figure of the layer rebuilt, or a group of it changed: in place (DrawingSnapshot.h).
        if (old == obj || (holder && holder != this))
            CDrawingSnapshot::BeforeChangeInPlace(this);
        if (old != obj)
            obj->m_pCanvas = this;  // an object already in place keeps its owner
        rebuild(obj);
        obj->m_bPlaced = 1;
        if (!holder) {
            AppendMember(obj);
            auto* cmd = new CUndoAdd;
            cmd->m_pCanvas = this;
            item->AddCommand(cmd);
            continue;
        }
        if (old == obj)
            continue;  // already in place
        // The new version takes the old one's entry, in the layer or inside the group that holds it.
        auto* cmd = new CUndoReplace;
        cmd->m_pCanvas = this;
        cmd->m_guidGroup = holder == this ? GUID{} : holder->m_guid;
        cmd->m_nPos = holder->GetMemberCount() - index - 1;
        cmd->m_pObject = old;
        holder->SetMemberAt(index, obj);
        obj->m_pCanvas = holder;
        if (holder != this)
            RebuildTopGroupOf(holder);
        renamed.emplace_back(old, obj);
        item->AddCommand(cmd);
        ++replaced;
    }
    if (!selectionRenamed)
        RenameSelected(renamed);
    std::string stepTitle = kTitleAdd;
    if (replaced == 1)
        stepTitle = title;
    else if (replaced > 1)
        stepTitle = Joined(title, kSuffixSeveral);
    Record(item.release(), stepTitle, entered);
    return 0;
}

void CCanvas::AddToLastStep(const CObjList& before) {
    CUndoItem* step = m_undoList.m_posCurrent != m_undoList.m_lstItems.end() ? m_undoList.m_posCurrent->get() : nullptr;
    for (CDrawObj* copy : before) {
        std::unique_ptr<CDrawObj> owned(copy);
        CDrawObj* figure = step && copy ? FindByGuid(copy->m_guid) : nullptr;
        const int index = figure ? GetMemberIndex(figure) : -1;
        if (index < 0)
            continue;
        // Recorded after the step's own commands: undone first, redone last, each time on the list as
        // the step leaves it.
        auto* cmd = new CUndoReplace;
        cmd->m_pCanvas = this;
        cmd->m_nPos = GetMemberCount() - index - 1;
        owned->m_pCanvas = this;
        cmd->m_pObject = owned.release();
        step->AddCommand(cmd);
    }
}

bool CCanvas::RenameSelectionInOrder(const std::vector<std::pair<CDrawObj*, CDrawObj*>>& oldToNew) {
    if (m_lstSelection.size() != 1 || !IsWrapper(m_lstSelection.front()))
        return false;
    CObjList& members = static_cast<CDrawCombo*>(m_lstSelection.front())->m_lstMembers;
    if (members.size() != oldToNew.size())
        return false;
    const auto same = [&](auto first) {
        auto pair = first;
        for (const CDrawObj* member : members)
            if (member != (pair++)->first)
                return false;
        return true;
    };
    const auto rename = [&](auto first) {
        auto pair = first;
        for (CDrawObj*& member : members)
            member = (pair++)->second;
        ++m_nWrapperEdits;
        return true;
    };
    if (same(oldToNew.begin()))
        return rename(oldToNew.begin());
    if (same(oldToNew.rbegin()))
        return rename(oldToNew.rbegin());
    return false;
}

void CCanvas::RenameSelected(const std::vector<std::pair<CDrawObj*, CDrawObj*>>& oldToNew) {
    if (oldToNew.empty() || m_lstSelection.empty())
        return;
    // Old version -> new, the first pair of an old version kept, in one flat table (a selection of
    // many asks once per figure).
    struct Slot {
        const CDrawObj* old = nullptr;
        CDrawObj* now = nullptr;
    };
    struct Traits {
        static uint64_t Hash(const Slot& s) { return uint64_t(reinterpret_cast<uintptr_t>(s.old)); }
        static bool IsEmpty(const Slot& s) { return s.old == nullptr; }
        static Slot Empty() { return {}; }
    };
    FlatHashTable<Slot, Traits> renamed;
    renamed.Reserve(2 * oldToNew.size());  // short runs: most versions looked for are newest already
    for (const auto& [old, now] : oldToNew)
        if (old)
            renamed.InsertUnique(Slot{old, now}, [old = old](const Slot& s) { return s.old == old; });
    const auto find = [&renamed](const CDrawObj* obj) {
        return renamed.Find(uint64_t(reinterpret_cast<uintptr_t>(obj)), [obj](const Slot& s) { return s.old == obj; });
    };
    // The newest version of an object replaced more than once in one step.
    const auto newest = [&](CDrawObj*& obj) {
        for (size_t hops = 0; hops < oldToNew.size(); ++hops) {
            const Slot* slot = find(obj);
            if (!slot)
                return;
            obj = slot->now;
        }
    };
    for (CDrawObj*& entry : m_lstSelection) {
        if (find(entry)) {
            newest(entry);
        } else if (IsWrapper(entry)) {
            for (CDrawObj*& member : static_cast<CDrawCombo*>(entry)->m_lstMembers) newest(member);
            ++m_nWrapperEdits;
        }
    }
}

// --- deleting ---------------------------------------------------------------------------------------

void CCanvas::DeleteSelection(int record) {
    if (m_lstSelection.empty())
        return;
    CDrawObj* first = m_lstSelection.front();
    CObjList members;
    if (IsWrapper(first)) {
        auto* wrapper = static_cast<CDrawCombo*>(first);
        // Locked members stay where the transform puts them; a transform that moves nothing is not
        // folded in (it would only rebuild each of them).
        if (!wrapper->m_matTransform.IsIdentity()) {
            CDrawingSnapshot::BeforeChangeInPlace(this);
            InvalidateMembersOf(*wrapper);
            wrapper->ApplyTransformToMembers(1);
        }
        members = wrapper->m_lstMembers;
    } else {
        members.push_back(first);
    }
    // The selection lets go of everything before any figure goes, so that it never names a deleted one.
    DropSelection();

    auto item = std::make_unique<CUndoItem>();
    int removed = 0;
    for (CDrawObj* member : members) {
        CDrawObj* found = FindByGuid(member->m_guid);
        const int index = found ? GetMemberIndex(found) : -1;
        if (index < 0 || (found->m_nLockFlags & LOCK_DELETE))
            continue;
        RemoveMemberAt(index);
        if (record) {
            auto* cmd = new CUndoDel;
            cmd->m_pCanvas = this;
            cmd->m_nPos = GetMemberCount() - index;  // its place from the top before the removal
            cmd->m_pObject = found;
            item->AddCommand(cmd);
        } else {
            CDrawingSnapshot::DeleteFigure(found, this);
        }
        ++removed;
    }
    if (record && removed > 0)
        Record(item.release(), kTitleDelete);
}

int CCanvas::DeleteObjectById(const GUID& guid, int record) {
    int index = -1;
    CDrawCombo* holder = FindHolder(guid, &index);
    if (!holder)
        return 0;
    CDrawObj* obj = holder->GetMemberAt(index);
    // A figure that goes must not stay selected.
    if (holder == this && IsInSelection(obj))
        RemoveFromSelection(obj);
    index = holder->GetMemberIndex(obj);
    if (record) {
        auto* cmd = new UndoManger::CUndoDel;
        cmd->m_pCanvas = this;
        cmd->m_guidGroup = holder == this ? GUID{} : holder->m_guid;
        cmd->m_nPos = holder->GetMemberCount() - index - 1;
        auto item = std::make_unique<CUndoItem>();
        item->AddCommand(cmd);
        cmd->Redo();  // takes the object out into the command
        Record(item.release(), Joined(kTitleDelete, obj->GetName()));
    } else {
        if (holder != this)
            CDrawingSnapshot::BeforeChangeInPlace(this);  // a group of the layer changes
        holder->RemoveMemberAt(index);
        if (holder != this)
            RebuildTopGroupOf(holder);
        CDrawingSnapshot::DeleteFigure(obj, this);
    }
    return 1;
}

// --- groups -----------------------------------------------------------------------------------------

void CCanvas::GroupSelection() {
    if (m_lstSelection.empty() || !IsWrapper(m_lstSelection.front()))
        return;
    ExpandSelectionGroups();
    CObjList figures;
    for (CDrawObj* entry : m_lstSelection)
        if (GetMemberIndex(entry) >= 0)
            figures.push_back(entry);
    if (figures.empty())
        return;
    // The figures go into the group as they are, rebuilt there.
    CDrawingSnapshot::BeforeChangeInPlace(this);

    auto* cmd = new CUndoCombo;
    cmd->m_pCanvas = this;
    cmd->SetSize(static_cast<int>(figures.size()));
    int i = 0;
    for (CDrawObj* figure : figures)
        cmd->SetAt(i++, GetMemberIndex(figure));

    auto* group = new CDrawCombo(this);
    group->AddObjects(figures);
    for (CDrawObj* figure : figures)
        RemoveMemberAt(GetMemberIndex(figure));
    m_lstSelection.clear();
    AppendMember(group);
    group->m_pCanvas = this;
    m_lstSelection.push_back(group);

    auto item = std::make_unique<CUndoItem>();
    item->AddCommand(cmd);
    Record(item.release(), Joined(kTitleGroup, group->GetName()));
}

int CCanvas::Ungroup() {
    if (m_lstSelection.empty())
        return 0;
    CDrawObj* first = m_lstSelection.front();
    if (first->m_nObjectKind != 2 || !(first->m_nLockFlags & LOCK_DISSOLVE) || GetMemberIndex(first) < 0)
        return 0;

    auto item = std::make_unique<CUndoItem>();
    const std::string name = first->GetName();
    const CObjList entries = m_lstSelection;
    int dissolved = 0;
    for (CDrawObj* entry : entries) {
        auto* group = dynamic_cast<CDrawCombo*>(entry);
        const int index = GetMemberIndex(entry);
        if (!group || entry->m_nObjectKind != 2 || index < 0 || !FoldsWithinReach(*group))
            continue;
        ++dissolved;
        auto* cmd = new CUndoDeCombo;
        cmd->m_pCanvas = this;
        cmd->m_nPos = index;
        item->AddCommand(cmd);
        cmd->Redo();  // takes the group out, folds its transform in, puts its members on top
        m_lstSelection.remove(entry);
        m_lstSelection.insert(m_lstSelection.begin(), group->m_lstMembers.begin(), group->m_lstMembers.end());
    }
    if (!dissolved)
        return 0;
    Record(item.release(), Joined(kTitleUngroup, name) + " ");
    if (m_lstSelection.size() >= 2)
        MakeSelectionGroup();
    return 1;
}

// --- stacking order ---------------------------------------------------------------------------------

void CCanvas::RecordOrder(CUndoItem& item, CDrawObj* figure, int to) {
    CDrawObj* found = FindByGuid(figure->m_guid);
    const int index = found ? GetMemberIndex(found) : -1;
    if (index < 0 || to < 0 || to >= GetMemberCount() || index == to)
        return;
    auto* cmd = new CUndoOrder;
    cmd->m_pCanvas = this;
    cmd->m_nPos = index;
    cmd->m_nNewPos = to;
    item.AddCommand(cmd);
    cmd->Redo();
}

CObjList CCanvas::OrderedFigures(bool onlyFirstEntry, bool topFirst) const {
    // Figures that move toward the top go top-most first and those that move toward the bottom
    // bottom-most first, so that selected figures keep their order among themselves.
    CObjList entries = m_lstSelection;
    if (onlyFirstEntry && !entries.empty())
        entries.resize(1);
    std::vector<std::pair<int, CDrawObj*>> figures;
    for (CDrawObj* entry : entries) {
        CObjList members = IsWrapper(entry) ? static_cast<CDrawCombo*>(entry)->m_lstMembers : CObjList{entry};
        for (CDrawObj* m : members) {
            CDrawObj* found = const_cast<CCanvas*>(this)->FindByGuid(m->m_guid);
            const int index = found ? GetMemberIndex(found) : -1;
            if (index >= 0)
                figures.emplace_back(index, found);
        }
    }
    std::stable_sort(figures.begin(), figures.end(), [&](const auto& a, const auto& b) {
        return topFirst ? a.first > b.first : a.first < b.first;
    });
    CObjList ordered;
    for (const auto& f : figures)
        ordered.push_back(f.second);
    return ordered;
}

void CCanvas::ChangeOrder(bool onlyFirstEntry, bool topFirst, int step, int to, const char* title) {
    auto item = std::make_unique<CUndoItem>();
    for (CDrawObj* figure : OrderedFigures(onlyFirstEntry, topFirst)) {
        const int index = GetMemberIndex(figure);
        RecordOrder(*item, figure, step != 0 ? index + step : to);
    }
    if (item->IsEmpty())
        return;
    Record(item.release(), title);
    RegroupSelection();
}

void CCanvas::BringForward() {
    if (m_lstSelection.size() == 1)
        ChangeOrder(true, true, 1, 0, "前移一层");
}

void CCanvas::SendBackward() {
    if (!m_lstSelection.empty())
        ChangeOrder(true, false, -1, 0, "后移一层");
}

void CCanvas::SendToBack() {
    if (!m_lstSelection.empty())
        ChangeOrder(false, true, 0, 0, "移至最后");
}

void CCanvas::BringToFront() {
    if (!m_lstSelection.empty())
        ChangeOrder(false, false, 0, GetMemberCount() - 1, "移至最前");
}

// --- align and same size ----------------------------------------------------------------------------

template <class Op> void CCanvas::EditSelectionGroup(Op op, const std::string& title) {
    if (m_lstSelection.empty() || !IsWrapper(m_lstSelection.front()))
        return;
    std::unique_ptr<CDrawObj> copy(m_lstSelection.front()->Clone(this, 1));
    auto* group = dynamic_cast<CDrawComboSel*>(copy.get());
    if (!group)
        return;
    group->ApplyTransformToMembers(1);
    op(*group);
    AddObjects(group->m_lstMembers, title);  // the layer takes the copies over; the copy wraps them
    copy.release();
    group->m_bWrapper = true;
    ReplaceSelected(group);
}

void CCanvas::AlignLeft() { EditSelectionGroup([](CDrawComboSel& g) { g.AlignLeft(); }, "左对齐"); }
void CCanvas::AlignRight() { EditSelectionGroup([](CDrawComboSel& g) { g.AlignRight(); }, "右对齐"); }
void CCanvas::AlignTop() { EditSelectionGroup([](CDrawComboSel& g) { g.AlignTop(); }, "上对齐"); }
void CCanvas::AlignBottom() { EditSelectionGroup([](CDrawComboSel& g) { g.AlignBottom(); }, "下对齐"); }
void CCanvas::AlignVCenter() { EditSelectionGroup([](CDrawComboSel& g) { g.AlignVCenter(); }, "垂直中间对齐"); }
void CCanvas::AlignHCenter() { EditSelectionGroup([](CDrawComboSel& g) { g.AlignHCenter(); }, "水平中间对齐"); }

void CCanvas::MakeSameSize(int mode) {
    static const char* const titles[] = {"宽度相同", "高度相同", "等同高度与宽度"};
    if (mode < 0 || mode > 2)
        return;
    EditSelectionGroup([mode](CDrawComboSel& g) { g.MakeSameSize(mode); }, titles[mode]);
}
