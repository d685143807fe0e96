/*
 * Keeps a group of figures as an ordered list of member pointers that the group owns, and carries
 * geometry, attributes, storing, cloning and drawing through to them. Members live in the group's
 * frame: hit points and moves pass through the inverse of m_matTransform on the way in, bounds
 * pass through it on the way out. Drawing follows list order, so the end of the list is on top.
 * RebuildBounds refreshes the members before it takes their joint bounds, from which MoveTo later
 * scales. Records are read with a stack of begun groups, so reading can pause between figures.
 */
#include "editor/model/DrawCombo.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/model/FigureThreads.h"
#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/model/StoreAsRebuilt.h"
#include "attributes/records/PenAndBrush.h"
#include "platform/Archive.h"

using Gdiplus::Matrix;
using Gdiplus::MatrixOrderAppend;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// A group of this many members or more draws, in the part of a window repainted, only the members
// that reach into it; a few (a figure being made or dragged alone) are drawn as they are.
constexpr size_t kManyToCull = 256;

// Whether what the figure draws reaches into the box (a reach that is not a number meets nothing
// here, and is drawn).
bool MeetsBox(const CDrawObj& figure, const RectF& box) {
    const RectF reach = figure.GetDrawBounds();
    // Touching counts as reaching in: with a box ending at x = 100, a reach starting at 100 is
    // drawn and one starting at 100.5 is not. Written as a negated "outside" test so that a
    // comparison with NaN, which is false, ends in true.
    return !(reach.X > box.GetRight() || reach.GetRight() < box.X || reach.Y > box.GetBottom() ||
             reach.GetBottom() < box.Y);
}

// Groups nest inside groups in a file; deeper nesting than this is no drawing anyone made, and the
// reader stops with a format error instead of exhausting the stack. The depth of the record being
// read, on this thread: the groups around it (CGroupRecordReader).
constexpr int kMaxGroupDepth = 64;
thread_local int t_loadDepth = 0;

// The smallest bytes a member can take in a group record: its kind and the GUID text's length byte.
constexpr size_t kMinMemberBytes = 5;

// Works on a copy, so the caller's rectangle keeps its signs. The unions below need non-negative
// sizes, since they take X and Y as the lower edges.
RectF Normalized(RectF rc) {
    NormalizeRectF(rc);
    return rc;
}

// Graphics on a device context for one call of a drawing pass; nothing when it has no output.
template <class Fn> void WithGraphics(CDC* dc, Fn fn) {
    if (!dc || !dc->GetSafeHdc())
        return;
    // The Graphics lives for this call alone, so 'fn' must not keep the pointer it is given.
    Gdiplus::Graphics g(dc->GetSafeHdc());
    fn(&g);
}

}  // namespace

// --- construction -----------------------------------------------------------------------------------

CDrawCombo::CDrawCombo() {
    // The kind is written in front of a member's record, and FindMemberById searches inside a
    // member only when its kind is 2.
    m_nObjectKind = 2;
    m_strTypeName = "组合图元";
}

CDrawCombo::CDrawCombo(CDrawObj* owner) : CDrawObj(owner) {
    m_nObjectKind = 2;
    m_strTypeName = "组合图元";
}

// The group owns its members: whoever wants to keep one has to take it out of the list before the
// group goes.
CDrawCombo::~CDrawCombo() { DeleteAllMembers(); }

// --- list operations ----------------------------------------------------------------------------------

int CDrawCombo::AddObjects(const CObjList& objects) {
    // The new figures go in front of the present members and so are drawn beneath them, in the
    // order they had in 'objects'.
    m_lstMembers.insert(m_lstMembers.begin(), objects.begin(), objects.end());
    ++m_nMembersChanged;
    MembersEdited(MemberEdit::many);
    for (CDrawObj* m : m_lstMembers)
        m->m_pCanvas = this;
    RecalcPath();
    // RecalcPath does both of these itself when there are members; for an empty group it returns
    // early, and these two lines still mark the group placed and centre its rotation on the
    // rectangle it holds.
    m_bPlaced = 1;
    CentreRotationOnReference();
    return 1;
}

// Adds on top of the present members. The figures' m_pCanvas and the group's bounds are left as
// they are, unlike in AddObjects.
void CDrawCombo::AppendObjects(const CObjList& objects) {
    m_lstMembers.insert(m_lstMembers.end(), objects.begin(), objects.end());
    ++m_nMembersChanged;
    MembersEdited(MemberEdit::many);
}

// Takes over 'obj' as the topmost member and answers its index, which is the last one. The bounds
// are not rebuilt here.
int CDrawCombo::AddMember(CDrawObj* obj) {
    obj->m_pCanvas = this;
    m_lstMembers.push_back(obj);
    ++m_nMembersChanged;
    MembersEdited(MemberEdit::inserted, std::prev(m_lstMembers.end()), nullptr);
    return GetMemberCount() - 1;
}

void CDrawCombo::SetHandleSize(float size) {
    m_fHandleSize = size;
    for (CDrawObj* m : m_lstMembers)
        m->m_fHandleSize = size;
}

// Empties the list without deleting the figures; the caller must already hold the pointers or they
// are lost. DeleteAllMembers is the one that frees them.
void CDrawCombo::RemoveAllMembers() {
    m_lstMembers.clear();
    ++m_nMembersChanged;
    MembersEdited(MemberEdit::many);
}

void CDrawCombo::DeleteAllMembers() {
    CObjList members;
    // The list is emptied and the edit reported before the first delete, so that nothing reached
    // through the group during the deletes finds a pointer to a freed figure.
    members.swap(m_lstMembers);
    ++m_nMembersChanged;
    MembersEdited(MemberEdit::many);
    for (CDrawObj* m : members)
        delete m;
}

// Compares pointers, not GUIDs, and looks at direct members only; -1 when the figure is not among
// them.
int CDrawCombo::GetMemberIndex(const CDrawObj* obj) const {
    int i = 0;
    for (const CDrawObj* m : m_lstMembers) {
        if (m == obj)
            return i;
        ++i;
    }
    return -1;
}

// The entry at 'index' (0 to count), reached from the nearer end: places counted from the top
// (undo of additions near the top) cost their distance from the top, not the list's length.
CObjList::iterator CDrawCombo::MemberIterator(int index) {
    const int count = GetMemberCount();
    // With 10 members, index 8 is past the middle and is reached by 2 steps back from the end.
    // Index 10 gives end() itself, the place to insert on top; in an empty list index 0 gives
    // begin(), which is the same as end().
    if (index <= count / 2)
        return std::next(m_lstMembers.begin(), index);
    return std::prev(m_lstMembers.end(), count - index);
}

CDrawObj* CDrawCombo::GetMemberAt(int index) const {
    if (index < 0 || index >= GetMemberCount())
        return nullptr;
    // The cast only lets this const function share MemberIterator; the list is not changed.
    return *const_cast<CDrawCombo*>(this)->MemberIterator(index);
}

void CDrawCombo::InsertMemberAt(int index, CDrawObj* obj) {
    // An index out of range means "on top": with 10 members, both -1 and 12 insert at place 10.
    if (index < 0 || index > GetMemberCount())
        index = GetMemberCount();
    const auto at = m_lstMembers.insert(MemberIterator(index), obj);
    ++m_nMembersChanged;
    MembersEdited(MemberEdit::inserted, at, nullptr);
}

// Takes the entry out without deleting the figure, which then belongs to the caller; null when the
// index is out of range.
CDrawObj* CDrawCombo::RemoveMemberAt(int index) {
    if (index < 0 || index >= GetMemberCount())
        return nullptr;
    auto it = MemberIterator(index);
    CDrawObj* obj = *it;
    m_lstMembers.erase(it);
    ++m_nMembersChanged;
    MembersEdited(MemberEdit::removed, m_lstMembers.end(), obj);
    return obj;
}

// Puts 'obj' in the place of the present member and gives the old one back undeleted, for the
// caller to own. On a bad index nothing changes, and 'obj' stays with the caller.
CDrawObj* CDrawCombo::SetMemberAt(int index, CDrawObj* obj) {
    if (index < 0 || index >= GetMemberCount())
        return nullptr;
    auto it = MemberIterator(index);
    CDrawObj* old = *it;
    *it = obj;
    ++m_nMembersChanged;
    MembersEdited(MemberEdit::replaced, it, old);
    return old;
}

void CDrawCombo::MoveMember(CDrawObj* obj, CDrawObj* anchor, bool after) {
    if (obj == anchor)
        return;
    auto from = EntryOf(obj);
    auto to = EntryOf(anchor);
    if (from == m_lstMembers.end() || to == m_lstMembers.end())
        return;
    // splice puts the entry in front of 'to', so "after" means one entry further. Moving A after C
    // in A B C D makes 'to' name D and gives B C A D; after the last member 'to' is end().
    if (after)
        ++to;
    // Relinks the list node, so no pointer is copied and other iterators stay valid. When the
    // figure already stands in the wanted place 'to' equals 'from' and the order stays, though the
    // edit is still counted and reported.
    m_lstMembers.splice(to, m_lstMembers, from);  // 'from' names the moved entry at its new place
    ++m_nMembersChanged;
    MembersEdited(MemberEdit::moved, from, nullptr);
}

CObjList::iterator CDrawCombo::EntryOf(const CDrawObj* obj) {
    return std::find(m_lstMembers.begin(), m_lstMembers.end(), obj);
}

// Despite its name this takes the figure out of whichever group holds it, at any depth, and hands
// it to the caller undeleted. Use FindByGuid to look without changing the list.
CDrawObj* CDrawCombo::FindMemberById(const GUID& guid) {
    for (auto it = m_lstMembers.begin(); it != m_lstMembers.end(); ++it) {
        CDrawObj* m = *it;
        if (m->m_guid == guid) {
            m_lstMembers.erase(it);
            ++m_nMembersChanged;
            MembersEdited(MemberEdit::removed, m_lstMembers.end(), m);
            return m;
        }
        if (m->m_nObjectKind == 2)
            if (auto* group = dynamic_cast<CDrawCombo*>(m))
                if (CDrawObj* found = group->FindMemberById(guid)) {
                    // The member left a nested group, so this group's own list is the same, but
                    // its content is not: the groups on the way up each count the change and
                    // report the nested group's entry as changed.
                    ++m_nMembersChanged;
                    MembersEdited(MemberEdit::changed, it, nullptr);
                    return found;
                }
    }
    return nullptr;
}

// Finds the group that holds the figure directly, searching depth first. 'index' is written only
// on success and counts within the group returned, not within the one asked.
CDrawCombo* CDrawCombo::FindHolder(const GUID& guid, int* index) {
    int i = 0;
    for (CDrawObj* m : m_lstMembers) {
        if (m->m_guid == guid) {
            if (index)
                *index = i;
            return this;
        }
        if (auto* group = dynamic_cast<CDrawCombo*>(m))
            if (CDrawCombo* holder = group->FindHolder(guid, index))
                return holder;
        ++i;
    }
    return nullptr;
}

// Moves the group's matrix, or its inverse when 'forward' is 0, down into the members and leaves
// the group with the identity. Going forward, the members keep their places in the world, because
// their matrices now contain what the group's did. Answers 0 for an empty group, as RecalcPath
// does.
int CDrawCombo::ApplyTransformToMembers(int forward) {
    Matrix m = m_matTransform;
    if (!forward && m.Invert() != Gdiplus::Ok)
        m.Reset();  // a collapsed group: nothing sensible to undo, leave the members as they are
    for (CDrawObj* member : m_lstMembers)
        member->m_matTransform.Multiply(&m, MatrixOrderAppend);
    m_matTransform.Reset();
    return RecalcPath();
}

// Looks through the members and the groups inside them, depth first, and changes nothing; the
// figure found stays owned by its group.
CDrawObj* CDrawCombo::FindByGuid(const GUID& guid) {
    for (CDrawObj* m : m_lstMembers) {
        if (m->m_guid == guid)
            return m;
        if (auto* group = dynamic_cast<CDrawCombo*>(m))
            if (CDrawObj* found = group->FindByGuid(guid))
                return found;
    }
    return nullptr;
}

// --- record -----------------------------------------------------------------------------------------

// While one lives, the figures read on this thread share the records they read the same as the figure
// read before them (DrawObj.cpp). Those nested within one another are one load: what it remembers of
// the figures read goes when the outermost ends.
struct SharedRecordLoads {
    SharedRecordLoads();
    ~SharedRecordLoads();
};

void CDrawCombo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StoreRecord(ar);
        // Storing also refreshes the live group, unless it runs under StoreAsRebuilt; code that
        // stores must expect the bounds and the rotation centre to be rebuilt afterwards.
        if (!StoreAsRebuilt::Active())
            RecalcPath();
        return;
    }
    // No limit on the figures: the whole record, nested groups included, is read in this one call.
    CGroupRecordReader(*this, ar).Read(SIZE_MAX);
}

// --- reading a group record in steps ------------------------------------------------------------------

namespace {

// The checks of a member once read (a member group once complete).
void CheckMember(CDrawObj& member) {
    // Comes before the checks, so that they judge the bounds the drawing will use and not those
    // the record held.
    member.RecalcPath();
    // Its bounds as rebuilt too: a matrix squashed flat can hold world bounds within the limits
    // whatever its own bounds are, and those are stored again.
    GeometryLimits::Require(GeometryLimits::InRange(member.GetPosition()), "group: a member's bounds");
    // A member within the limits in its own frame can still be carried out of them by its matrix,
    // so both are checked.
    GeometryLimits::Require(GeometryLimits::InRange(member.GetWorldBounds()), "group: a member's world bounds");
    // A group is placed by bounds of its own (an empty group's rectangle, stretched by matrices).
    if (dynamic_cast<const CDrawCombo*>(&member))
        GeometryLimits::Require(GeometryLimits::InRange(CDrawCombo::PlacementBounds(member)),
                                "group: a member's placement bounds");
}

}  // namespace

// Reads the group's own fields and its member count at once; the members follow in Read. The group
// stays the caller's, so no owner is handed to Begin.
CGroupRecordReader::CGroupRecordReader(CDrawCombo& group, CArchive& ar) : m_ar(ar) {
    Begin(group, nullptr, t_loadDepth);
}

CGroupRecordReader::~CGroupRecordReader() = default;

// The figures read so far plus those still owed by the groups begun. If an outer group of 5 has
// given 2, the second being a group of 3 just begun, that is 2 + 3 + 3 = 8. It grows as further
// nested groups are met.
size_t CGroupRecordReader::FiguresKnown() const {
    size_t known = m_read;
    for (const Level& level : m_levels) known += size_t(level.left);
    return known;
}

void CGroupRecordReader::Begin(CDrawCombo& group, std::unique_ptr<CDrawCombo> held, int depth) {
    group.CDrawObj::Serialize(m_ar);
    // Nested as deep as the groups begun, below whatever reads the record ('depth').
    if (depth + int(m_levels.size()) + 1 > kMaxGroupDepth)
        throw CArchiveException(CArchiveException::badFormat, "groups nested too deeply");
    int32_t count = 0;
    m_ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badFormat, "negative member count");
    // Checked before the count is relied on: 1000 members need at least 5000 bytes, so a damaged
    // count is refused here and not after a long read.
    m_ar.CheckCount(static_cast<uint64_t>(count), kMinMemberBytes);
    m_levels.push_back(Level{&group, std::move(held), count});
}

// Closes the innermost group once its last member is read: rebuilds it, checks it and hands it to
// the group around it.
void CGroupRecordReader::Complete() {
    Level level = std::move(m_levels.back());
    m_levels.pop_back();
    level.group->RecalcPath();
    level.group->RecalcPath();
    GeometryLimits::Require(GeometryLimits::InRange(level.group->GetWorldBounds()), "group: its world bounds");
    // Only the outermost group has no 'held'; it belongs to the caller, and there is no level
    // around it to receive it.
    if (!level.held)
        return;
    CheckMember(*level.group);
    // After the pop, back() is the enclosing group. Until this line the reader owns the nested
    // group, so an exception earlier frees it together with the members read into it.
    m_levels.back().group->m_lstMembers.push_back(level.held.release());
}

// Reads up to 'figures' further figures and answers whether the record is complete; after false,
// call it again to go on from the same place. A nested group counts as one figure, and its members
// count as well.
bool CGroupRecordReader::Read(size_t figures) {
    // The member records read here see the groups begun as the groups they are read inside (their
    // nesting depth), and share records read alike (DrawObj.cpp).
    struct Depth {
        const int was = t_loadDepth;
        explicit Depth(size_t levels) { t_loadDepth += int(levels); }
        ~Depth() { t_loadDepth = was; }
        void Follow(size_t levels) const { t_loadDepth = was + int(levels); }
    } depth(m_levels.size());
    SharedRecordLoads share;
    for (size_t done = 0; !m_levels.empty();) {
        Level& level = m_levels.back();
        // Tested before the limit, so that groups already full are closed even when the limit is
        // used up: Read(3) on a group of 3 plain figures answers true in that same call.
        if (level.left == 0) {
            Complete();
            depth.Follow(m_levels.size());
            continue;
        }
        if (done == figures)
            return false;
        --level.left;
        ++done;
        ++m_read;
        int32_t kind = 0;
        m_ar >> kind;
        std::unique_ptr<CDrawObj> member;
        {
            StoredGuidScope stored;  // the record's GUID follows
            member = ObjectKindFactory::Create(kind, level.group);
        }
        // Compares the exact class. A kind derived from CDrawCombo may have a record of its own,
        // so it goes through its own Serialize below, where t_loadDepth tells a reader started
        // inside how deep it already is.
        if (typeid(*member) == typeid(CDrawCombo)) {
            // A plain group: read member by member like the group around it.
            std::unique_ptr<CDrawCombo> group(static_cast<CDrawCombo*>(member.release()));
            CDrawCombo& begun = *group;
            // Begin adds to m_levels, which can move its elements; 'level' must not be used after
            // this call.
            Begin(begun, std::move(group), depth.was);
            depth.Follow(m_levels.size());
            continue;
        }
        member->Serialize(m_ar);
        CheckMember(*member);
        // The member joins the list only after it has been read and checked; until then 'member'
        // owns it and frees it on an exception.
        level.group->m_lstMembers.push_back(member.release());
    }
    return true;
}

void CDrawCombo::StoreRecord(CArchive& ar) {
    CDrawObj::Serialize(ar);
    StoreMembers(ar);
}

void CDrawCombo::StoreMembers(CArchive& ar) {
    // The count comes first because Begin reads it straight after the group's own fields.
    ar << static_cast<int32_t>(m_lstMembers.size());
    // When the threaded way answers false it has written nothing to 'ar', so the loop below can
    // store the members from the first one.
    if (StoreAsRebuilt::MayUseThreads() && FigureThreads::ManyPlain(m_lstMembers) && StoreManyPlainMembers(ar))
        return;
    for (CDrawObj* m : m_lstMembers) {
        StoreAsRebuilt::GoOnOrThrow();
        ar << static_cast<int32_t>(m->m_nObjectKind);
        m->Serialize(ar);
        StoreAsRebuilt::MemberStored();
    }
}

bool CDrawCombo::StoreManyPlainMembers(CArchive& ar) const {
    // A plain figure's stored form depends on the figure alone: the members are stored on several
    // threads, each run of them (as the threads take them) into bytes of its own, and the runs follow
    // one another as the members do. Nothing is written until every member is stored. Each is stored
    // as this thread stores (StoreAsRebuilt).
    using FigureThreads::kRun;
    const std::vector<CDrawObj*> members(m_lstMembers.begin(), m_lstMembers.end());
    // Rounded up so that a last, partly filled run has its place: with runs of 64, for instance,
    // 130 members need (130 + 63) / 64 = 3.
    std::vector<std::unique_ptr<CArchive>> runs((members.size() + kRun - 1) / kRun);
    const bool asRebuilt = StoreAsRebuilt::Active();
    const bool stored = FigureThreads::ForEach(members.size(), [&](size_t i) {
        std::optional<StoreAsRebuilt> scope;
        if (asRebuilt) scope.emplace(nullptr, true);
        std::unique_ptr<CArchive>& run = runs[i / kRun];
        // Made by the first figure of the run. Figures of one run share these bytes and must be
        // stored in order, one after another.
        if (!run) run = CArchive::StoringInto({});
        *run << static_cast<int32_t>(members[i]->m_nObjectKind);
        members[i]->Serialize(*run);
        return true;
    });
    if (!stored)
        return false;
    // Joined in index order, whichever thread finished first, so the bytes come out as the plain
    // loop would write them.
    for (const std::unique_ptr<CArchive>& run : runs) ar.Write(run->GetBuffer().data(), run->GetBuffer().size());
    return true;
}

// --- clone ------------------------------------------------------------------------------------------

void CDrawCombo::CopyGroupStateTo(CDrawCombo& copy, int copyGuid) const {
    copy.m_nSmoothingMode = m_nSmoothingMode;
    copy.m_strTypeName = m_strTypeName;
    // Without 'copyGuid' the copy keeps the GUID it was made with, so that source and copy can be
    // told apart in one drawing.
    if (copyGuid)
        copy.m_guid = m_guid;
    // Set first: the reference rectangle and the rotation points copied below then hold the
    // source's values, whatever SetPosition does to them.
    copy.SetPosition(m_rcBound);
    copy.m_rcShadow = m_rcShadow;
    copy.m_rcSaved = m_rcSaved;
    copy.m_rcReference = m_rcReference;
    copy.m_matTransform = m_matTransform;
    copy.m_ptRotateCenter = m_ptRotateCenter;
    copy.m_ptRotateHandle = m_ptRotateHandle;
    copy.m_bPlaced = m_bPlaced;
    copy.m_nLockFlags = m_nLockFlags;
    copy.m_bSelected = IsSelected();
    copy.m_dAngle = m_dAngle;
    copy.m_fPickDistance = m_fPickDistance;
}

// Copies the members and then the group's state, without a rebuild, so bounds, matrix and rotation
// centre are the source's own. The caller owns the result.
CDrawObj* CDrawCombo::Clone(CDrawObj* owner, int copyGuid) const {
    std::unique_ptr<CDrawCombo> copy(NewCopy<CDrawCombo>(owner, copyGuid));
    // A member whose Clone answers null is left out. The clones are made with this group as owner,
    // and AddMember then turns their m_pCanvas to the copy.
    for (CDrawObj* m : m_lstMembers)
        if (CDrawObj* c = m->Clone(const_cast<CDrawCombo*>(this), copyGuid))
            copy->AddMember(c);
    CopyGroupStateTo(*copy, copyGuid);
    copy->m_clrFrame = m_clrFrame;
    copy->m_nFrameStyle = m_nFrameStyle;
    copy->m_bOutline = m_bOutline;
    copy->m_nTransparency = m_nTransparency;
    copy->m_bPrintable = m_bPrintable;
    copy->m_bVisible = m_bVisible;
    copy->m_bShowMarks = m_bShowMarks;
    copy->m_bFillAdjusted = m_bFillAdjusted;
    return copy.release();
}

// --- geometry ---------------------------------------------------------------------------------------

void CDrawCombo::SetRotation(double degrees) {
    if (m_nLockFlags & LOCK_ROTATE)
        return;
    // The centre is stored relative to the reference rectangle; mapping it into the current bounds
    // keeps it at the same relative spot after a resize.
    const PointF c = MapPointBetweenRects(m_ptRotateCenter, m_rcReference, m_rcBound);
    m_matTransform.Reset();
    // Appended steps act in the order written: the centre goes to the origin, the turn happens
    // there, and the centre goes back. A centre of (50, 20) therefore stays at (50, 20).
    m_matTransform.Translate(-c.X, -c.Y, MatrixOrderAppend);
    m_matTransform.Rotate(static_cast<float>(degrees), MatrixOrderAppend);
    m_matTransform.Translate(c.X, c.Y, MatrixOrderAppend);
    // The matrix takes degrees but m_dAngle holds radians: 90 is kept as about 1.571.
    m_dAngle = degrees * kRadiansPerDegree;
}

int CDrawCombo::HitTest(const PointF& pt, int mode) const {
    if (mode != 0)
        return CDrawObj::HitTest(pt, mode);
    PointF p = pt;
    // The members are tested in the group's frame. A matrix that cannot be inverted leaves no
    // point to test, so the group is not hit.
    if (!InverseTransformPoint(p))
        return 0;
    for (const CDrawObj* m : m_lstMembers)
        if (m->HitTest(p, 0))
            return 1;
    return 0;
}

RectF CDrawCombo::GetWorldBounds() const {
    // Without members the union is the empty rectangle at (0, 0): the bounds are the zero rectangle at
    // the group's translated origin, whatever rectangle the group holds.
    RectF u;
    // The first member's bounds start the union; starting from the default rectangle would draw
    // the corner (0, 0) into the bounds of members that lie far from it.
    bool first = true;
    for (const CDrawObj* m : m_lstMembers) {
        const RectF b = Normalized(m->GetWorldBounds());
        if (first)
            u = b;
        else
            RectF::Union(u, u, b);
        first = false;
    }
    return TransformRectBounds(u, nullptr, m_matTransform);
}

RectF CDrawCombo::PlacementBounds(const CDrawObj& figure) {
    const auto* group = dynamic_cast<const CDrawCombo*>(&figure);
    if (!group)
        return figure.GetWorldBounds();
    // This is where it differs from GetWorldBounds: an empty group, here or nested deeper, counts
    // with the rectangle it holds and not as a zero rectangle at its origin.
    if (group->m_lstMembers.empty())
        return group->CDrawObj::GetWorldBounds();
    RectF u;
    bool first = true;
    for (const CDrawObj* m : group->m_lstMembers) {
        const RectF b = Normalized(PlacementBounds(*m));
        if (first)
            u = b;
        else
            RectF::Union(u, u, b);
        first = false;
    }
    return TransformRectBounds(u, nullptr, group->m_matTransform);
}

RectF CDrawCombo::GetShadowBounds() const {
    RectF u;
    bool first = true;
    for (const CDrawObj* m : m_lstMembers) {
        const RectF b = Normalized(m->GetShadowBounds());
        if (first)
            u = b;
        else
            RectF::Union(u, u, b);
        first = false;
    }
    // The union is taken in the group's frame and only then carried outwards, here by the group's
    // shadow matrix as well as its transform.
    return TransformRectBounds(u, &m_matShadow, m_matTransform);
}

RectF CDrawCombo::GetGuideBounds() const {
    RectF u;
    for (const CDrawObj* m : m_lstMembers) {
        const RectF guides = m->GetGuideBounds();
        // Members without guides are skipped, so an empty 'u' means that none has been met yet;
        // the result is empty when no member has guides.
        if (guides.IsEmptyArea())
            continue;
        const RectF b = TransformRectBounds(Normalized(guides), &m_matShadow, m_matTransform);
        if (u.IsEmptyArea())
            u = b;
        else
            RectF::Union(u, u, b);
    }
    return u;
}

int CDrawCombo::RebuildBounds(bool normalizeEach) {
    // An empty group keeps the rectangle it has, and the 0 tells RecalcPath to leave the rotation
    // centre alone too.
    if (m_lstMembers.empty())
        return 0;
    // Many members of the plain kinds are rebuilt on several threads at once, each on its own; the
    // bounds are then summed in order.
    bool rebuilt = false;
    if (FigureThreads::ManyPlain(m_lstMembers)) {
        const std::vector<CDrawObj*> members(m_lstMembers.begin(), m_lstMembers.end());
        rebuilt = FigureThreads::ForEach(members.size(), [&](size_t i) {
            members[i]->RecalcPath();
            // Saved after the rebuild, because MoveTo scales the members from these saved bounds
            // and needs them to match m_rcReference.
            members[i]->SaveBoundRect();
            return true;
        });
    }
    // Also the fallback when the threads did not do the work: the members are then all rebuilt
    // here, including any already done.
    if (!rebuilt)
        for (CDrawObj* m : m_lstMembers) {
            m->RecalcPath();
            m->SaveBoundRect();
        }
    TakeRebuiltBounds(MembersBounds(m_lstMembers, normalizeEach), false);
    return 1;
}

void CDrawCombo::TakeRebuiltBounds(const RectF& bounds, bool centre) {
    m_rcBound = bounds;
    // Bounds and reference are equal after a rebuild, so a later MoveTo to the same rectangle has
    // a scale of 1 along both axes.
    m_rcReference = m_rcBound;
    m_bPlaced = 1;
    if (centre)
        CentreRotationOnReference();
}

// For a reference of (10, 20, 100, 40) and a handle size of 4 the centre is (60, 40) and the
// handle (60, 10), which is 10 above the top edge.
void CDrawCombo::CentreRotationOnReference() {
    m_ptRotateCenter = PointF(m_rcReference.X + m_rcReference.Width * 0.5f,
                              m_rcReference.Y + m_rcReference.Height * 0.5f);
    m_ptRotateHandle = PointF(m_ptRotateCenter.X, m_rcReference.Y - 2.5f * m_fHandleSize);
}

int CDrawCombo::RecalcPath() {
    if (!RebuildBounds(true))
        return 0;
    CentreRotationOnReference();
    return 1;
}

// Rebuilds the bounds but keeps the rotation centre and its handle, which RecalcPath would move to
// the middle of the new rectangle.
void CDrawCombo::RecalcBounds() { RebuildBounds(false); }

int CDrawCombo::MoveTo(const RectF& target) {
    // The reference rectangle and the members' saved bounds both describe the last rebuild.
    const RectF ref = m_rcReference;
    if (!CDrawObj::MoveTo(target))
        return 0;
    // A reference without width or height gives no ratio, so that axis keeps its scale of 1.
    const double sx = ref.Width != 0 ? target.Width / ref.Width : 1.0;
    const double sy = ref.Height != 0 ? target.Height / ref.Height : 1.0;
    const double big = sx > sy ? sx : sy;
    const double small = sx > sy ? sy : sx;
    // The larger scale is applied to both sides of a member, and 'r' says how far the other axis
    // falls short of it. Going from 100 x 100 to 200 x 100 gives big = 2, small = 1 and r = 0.5.
    const double r = big != 0 ? small / big : 1.0;
    const bool smallIsX = sx <= sy;

    for (CDrawObj* m : m_lstMembers) {
        const RectF s = m->GetSavedBoundRect();
        // The centre goes from the member's frame to the group's, moves in proportion from 'ref'
        // to 'target', and returns to the member's frame, where its new rectangle is laid around
        // it.
        PointF p(s.X + s.Width * 0.5f, s.Y + s.Height * 0.5f);
        m->TransformPoint(p);
        PointF q = MapPointBetweenRects(p, ref, target);
        if (!m->InverseTransformPoint(q))
            continue;  // a member squashed flat has no frame to resize in: it stays as it is
        const double hw = s.Width / 2.0 * big;
        const double hh = s.Height / 2.0 * big;
        // The direction of the smaller scale, seen in the member's own axes: 'a' and 'b' say how
        // much of the shrinking falls on its width and on its height.
        PointF v = smallIsX ? PointF(1, 0) : PointF(0, 1);
        m->InverseTransformVuvuva(v);
        const double a = std::fabs(v.X), b = std::fabs(v.Y);
        double t;
        if (a * b < 1e-10)
            t = 1.0 - r;
        else
            t = (a + b - std::sqrt(std::max(0.0, 1.0 + (4.0 * r - 2.0) * a * b))) / (2.0 * a * b);
        const double x = (1.0 - a * t) * hw;
        const double y = (1.0 - b * t) * hh;
        m->MoveTo(RectF(float(q.X - x), float(q.Y - y), float(2 * x), float(2 * y)));
    }
    return 1;
}

void CDrawCombo::MoveBy(double dx, double dy) {
    CDrawObj::MoveBy(dx, dy);
    PointF v{float(dx), float(dy)};
    // The members move in the group's frame: in a group turned by 90 degrees, a move along the
    // world's x becomes one along their y. When the matrix has no inverse, only the group's own
    // data moves.
    if (!InverseTransformVuvuva(v))
        return;
    for (CDrawObj* m : m_lstMembers)
        m->MoveBy(v.X, v.Y);
}

// The group takes the value itself and passes it on; the answer is 1 whatever the members return.
int CDrawCombo::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    CDrawObj::SetPropertyValue(name, value);
    for (CDrawObj* m : m_lstMembers)
        m->SetPropertyValue(name, value);
    return 1;
}

int CDrawCombo::SetScaleFactor(float factor) {
    for (CDrawObj* m : m_lstMembers)
        m->SetScaleFactor(factor);
    return 1;
}

// --- attribute forwarding -------------------------------------------------------------------------

void CDrawCombo::SetLineStyle(int v) {
    // The group records the value for itself and then passes it on. The setters from here to
    // SetTextStrikeout share this form, SetLineAlpha apart; ForEachForwarded decides whether the
    // members get it, which matters for layers.
    CDrawObj::SetLineStyle(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetLineStyle(v); });
}
void CDrawCombo::SetLineWidth(float v) {
    CDrawObj::SetLineWidth(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetLineWidth(v); });
}
void CDrawCombo::SetLineColor(uint32_t v) {
    CDrawObj::SetLineColor(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetLineColor(v); });
}
void CDrawCombo::SetLineAlpha(uint8_t v) {
    // A layer passes this one on as well.
    CDrawObj::SetLineAlpha(v);
    for (CDrawObj* m : m_lstMembers)
        m->SetLineAlpha(v);
}
void CDrawCombo::SetStartArrow(int style, float size) {
    CDrawObj::SetStartArrow(style, size);
    ForEachForwarded([&](CDrawObj* m) { m->SetStartArrow(style, size); });
}
void CDrawCombo::SetEndArrow(int style, float size) {
    CDrawObj::SetEndArrow(style, size);
    ForEachForwarded([&](CDrawObj* m) { m->SetEndArrow(style, size); });
}
void CDrawCombo::SetFillType(int v) {
    CDrawObj::SetFillType(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetFillType(v); });
}
void CDrawCombo::SetFillColor(uint32_t v) {
    CDrawObj::SetFillColor(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetFillColor(v); });
}
void CDrawCombo::SetPatternColor(uint32_t v) {
    CDrawObj::SetPatternColor(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetPatternColor(v); });
}
void CDrawCombo::SetShadowFillType(int v) {
    CDrawObj::SetShadowFillType(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetShadowFillType(v); });
}
void CDrawCombo::SetShadowFillColor(uint32_t v) {
    CDrawObj::SetShadowFillColor(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetShadowFillColor(v); });
}
void CDrawCombo::SetShadowPatternColor(uint32_t v) {
    CDrawObj::SetShadowPatternColor(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetShadowPatternColor(v); });
}
void CDrawCombo::SetTextFontSize(int v) {
    CDrawObj::SetTextFontSize(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextFontSize(v); });
}
void CDrawCombo::SetFontName(const std::string& v) {
    CDrawObj::SetFontName(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetFontName(v); });
}
void CDrawCombo::SetTextUpper(int v) {
    CDrawObj::SetTextUpper(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextUpper(v); });
}
void CDrawCombo::SetTextHorzSite(int v) {
    CDrawObj::SetTextHorzSite(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextHorzSite(v); });
}
void CDrawCombo::SetTextVertSite(int v) {
    CDrawObj::SetTextVertSite(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextVertSite(v); });
}
void CDrawCombo::SetTextUpRight(int v) {
    CDrawObj::SetTextUpRight(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextUpRight(v); });
}
void CDrawCombo::SetTextString(const std::string& v) {
    CDrawObj::SetTextString(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextString(v); });
}
void CDrawCombo::SetTextBkColor(uint32_t v) {
    CDrawObj::SetTextBkColor(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextBkColor(v); });
}
void CDrawCombo::SetTextAlpha(uint8_t v) {
    CDrawObj::SetTextAlpha(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextAlpha(v); });
}
void CDrawCombo::SetTextBlock(int v) {
    CDrawObj::SetTextBlock(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextBlock(v); });
}
void CDrawCombo::SetTextBlockColor(uint32_t v) {
    CDrawObj::SetTextBlockColor(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextBlockColor(v); });
}
void CDrawCombo::SetTextRegular(int v) {
    CDrawObj::SetTextRegular(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextRegular(v); });
}
void CDrawCombo::SetTextBold(int v) {
    CDrawObj::SetTextBold(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextBold(v); });
}
void CDrawCombo::SetTextItalic(int v) {
    CDrawObj::SetTextItalic(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextItalic(v); });
}
void CDrawCombo::SetTextUnderLine(int v) {
    CDrawObj::SetTextUnderLine(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextUnderLine(v); });
}
void CDrawCombo::SetTextStrikeout(int v) {
    CDrawObj::SetTextStrikeout(v);
    ForEachForwarded([&](CDrawObj* m) { m->SetTextStrikeout(v); });
}

// Whole records reach the members of a layer too.
void CDrawCombo::SetBrush(BrushStruct v) {
    CDrawObj::SetBrush(v);
    for (CDrawObj* m : m_lstMembers)
        m->SetBrush(v);
}
void CDrawCombo::SetTexture(TextureStruct v) {
    CDrawObj::SetTexture(v);
    for (CDrawObj* m : m_lstMembers)
        m->SetTexture(v);
}
void CDrawCombo::SetCustom(CustomStruct v) {
    CDrawObj::SetCustom(v);
    for (CDrawObj* m : m_lstMembers)
        m->SetCustom(v);
}
void CDrawCombo::SetLine(LineStruct v) {
    CDrawObj::SetLine(v);
    for (CDrawObj* m : m_lstMembers)
        m->SetLine(v);
}
void CDrawCombo::SetShadow(ShadowStruct v) {
    CDrawObj::SetShadow(v);
    for (CDrawObj* m : m_lstMembers)
        m->SetShadow(v);
}
void CDrawCombo::SetFill(FillStruct v) {
    CDrawObj::SetFill(v);
    // Written straight into the field of the direct members, without calling their SetFill;
    // SetText below does the same with m_text.
    for (CDrawObj* m : m_lstMembers)
        m->m_fill = v;
}
void CDrawCombo::SetText(TextStruct v) {
    CDrawObj::SetText(v);
    for (CDrawObj* m : m_lstMembers)
        m->m_text = v;
}

// --- drawing ----------------------------------------------------------------------------------------

std::unique_ptr<Gdiplus::Pen> CDrawCombo::FramePen(int style, Gdiplus::Color color, float width) {
    // The pen passes to the caller, who must allow for null.
    return std::unique_ptr<Gdiplus::Pen>(CreateStylePen(style, color, width, 0));
}

void CDrawCombo::DrawMembers(Gdiplus::Graphics* g) {
    for (CDrawObj* m : m_lstMembers) {
        // Figure by figure, so that a shadow falls on the members below its figure while the
        // figure itself covers it.
        m->DrawShadow(g);
        m->Draw(g);
    }
}

void CDrawCombo::Draw(Gdiplus::Graphics* g) {
    InGroupFrame(g, false, [this](Gdiplus::Graphics* gr) { DrawMembers(gr); });
}

void CDrawCombo::Draw(CDC* dc) {
    const RectF* clip = dc ? dc->GetClipBox() : nullptr;
    // Culling compares the members' reach with a box in world units, which is valid only while the
    // group's frame is the world's, hence the identity tests. The exact class is required because
    // a derived one may draw in its own way through Draw(g). A group of 255 members is drawn
    // whole, one of 256 is culled.
    if (!clip || typeid(*this) != typeid(CDrawCombo) || m_lstMembers.size() < kManyToCull ||
        !m_matTransform.IsIdentity() || !m_matShadow.IsIdentity()) {
        WithGraphics(dc, [&](Gdiplus::Graphics* g) { Draw(g); });
        return;
    }
    const RectF box = *clip;
    WithGraphics(dc, [&](Gdiplus::Graphics* g) {
        InGroupFrame(g, false, [&](Gdiplus::Graphics* gr) {
            for (CDrawObj* m : m_lstMembers) {
                // Skips the shadow together with the figure, so GetDrawBounds must take in both.
                if (!MeetsBox(*m, box)) continue;
                m->DrawShadow(gr);
                m->Draw(gr);
            }
        });
    });
}

void CDrawCombo::DrawShadow(Gdiplus::Graphics* g) {
    InGroupFrame(g, false, [this](Gdiplus::Graphics* gr) {
        gr->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
        for (CDrawObj* m : m_lstMembers)
            m->DrawShadow(gr);
    });
}

void CDrawCombo::DrawShadow(CDC* dc) {
    WithGraphics(dc, [&](Gdiplus::Graphics* g) { DrawShadow(g); });
}

void CDrawCombo::DrawOutlineOnly(Gdiplus::Graphics* g) {
    InGroupFrame(g, true, [this](Gdiplus::Graphics* gr) {
        for (CDrawObj* m : m_lstMembers)
            m->DrawOutlineOnly(gr);
    });
}

void CDrawCombo::DrawOutlineOnly(CDC* dc) {
    WithGraphics(dc, [&](Gdiplus::Graphics* g) { DrawOutlineOnly(g); });
}

void CDrawCombo::DrawOutlineOnlyWithin(Gdiplus::Graphics* g, const RectF& box) {
    // The box is in world units, so under a transform it cannot be compared with the members'
    // bounds, and the whole group is drawn.
    if (!m_matTransform.IsIdentity() || !m_matShadow.IsIdentity()) {
        DrawOutlineOnly(g);
        return;
    }
    // The members of a large group are drawn where they reach into the box; a few (a figure being
    // made or dragged alone) always, as they are.
    const bool cull = m_lstMembers.size() >= kManyToCull;
    InGroupFrame(g, true, [&](Gdiplus::Graphics* gr) {
        for (CDrawObj* m : m_lstMembers) {
            auto* group = dynamic_cast<CDrawCombo*>(m);
            // A nested group gets the same box, since this group's matrices are the identity, and
            // decides for itself whether to cull. A CCanvas is drawn through its own
            // DrawOutlineOnly.
            if (group && !dynamic_cast<CCanvas*>(m)) {
                group->DrawOutlineOnlyWithin(gr, box);
                continue;
            }
            if (cull && !MeetsBox(*m, box)) continue;
            m->DrawOutlineOnly(gr);
        }
    });
}

void CDrawCombo::DrawOutlineOnlyInClip(CDC* dc) {
    const RectF* clip = dc ? dc->GetClipBox() : nullptr;
    // A null context also ends up here, and DrawOutlineOnly then draws nothing.
    if (!clip) {
        DrawOutlineOnly(dc);
        return;
    }
    const RectF box = *clip;
    WithGraphics(dc, [&](Gdiplus::Graphics* g) { DrawOutlineOnlyWithin(g, box); });
}

void CDrawCombo::DrawFeedbackFrames(Gdiplus::Graphics* g) {
    InGroupFrame(g, false, [this](Gdiplus::Graphics* gr) {
        const RectF frame = Normalized(GetPosition());
        // A selected group gets two frames on the same rectangle, the thin inner colour after the
        // one of width 2; in the other order the wide line would cover it.
        if (m_bSelected) {
            if (auto pen = FramePen(m_nFrameStyle, m_clrFrame, 2.0f))
                gr->DrawRectangle(pen.get(), frame);
            if (auto pen = FramePen(m_nFrameStyle, m_clrFrameInner, 0.0f))
                gr->DrawRectangle(pen.get(), frame);
        } else if (auto pen = FramePen(m_nFrameStyle, m_clrFrame, 0.0f)) {
            gr->DrawRectangle(pen.get(), frame);
        }
    });
}

void CDrawCombo::DrawFeedbackFrames(CDC* dc) {
    WithGraphics(dc, [&](Gdiplus::Graphics* g) { DrawFeedbackFrames(g); });
}
