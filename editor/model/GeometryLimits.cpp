#include "editor/model/GeometryLimits.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <typeinfo>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/records/LineStruct.h"
#include "attributes/records/ShadowStruct.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/FigureThreads.h"
#include "editor/model/ObjectKindFactory.h"
#include "geometry/Bound.h"
#include "platform/Archive.h"
#include "platform/GdiplusMatrix.h"

namespace GeometryLimits {

bool InRange(const Gdiplus::Matrix& m) {
    for (int i = 0; i < 6; ++i)
        if (!InRange(m.Data()[i])) return false;
    return true;
}

bool InRange(const LineStruct& line) {
    return InRange(line.GetLineWidth()) && InRange(line.GetLineStartArrowSize()) && InRange(line.GetLineEndArrowSize());
}

bool InRange(const ShadowStruct& shadow) { return InRange(shadow.GetXOffsert()) && InRange(shadow.GetYOffsert()); }

bool Inverse(const Gdiplus::Matrix& m, Gdiplus::Matrix& inverse) {
    if (!InRange(m)) return false;
    Gdiplus::Matrix inv = m;
    if (inv.Invert() != Gdiplus::Ok) return false;
    for (int i = 0; i < 4; ++i)
        if (!InRange(inv.Data()[i])) return false;
    inverse = inv;
    return true;
}

bool Invertible(const Gdiplus::Matrix& m) {
    Gdiplus::Matrix inverse;
    return Inverse(m, inverse);
}

bool InRange(const RazevoVari::Bound& contour) {
    POSITION pos = contour.GetPointHeadPosition();
    for (int i = 0; i < contour.GetPointCount(); ++i) {
        const RazevoVari::Vuvuva2D v = contour.GetPointNext(pos);
        if (!InRange(v.x) || !InRange(v.y)) return false;
    }
    return true;
}

namespace {
// The memory of the last figure's bytes within one check, kept for the next figure's store: a store
// that grows its buffer step by step copies its bytes and meets fresh pages at every step. It goes
// when the check ends (OutermostCheck).
thread_local std::vector<uint8_t> t_room;

// When many figures are checked on several threads at once, each thread makes the figures it reads
// on a copy of their owner kept for itself: the owner's settings, and records of the same content
// held by this thread alone. The figure read starts as it would on the owner itself and is then
// named the owner's; the owner's own records, which every figure of the layer shares, are not
// counted up and down by every thread at once (a wait on one cache line for every figure).
std::atomic<uint64_t> g_checkRuns{0};
struct ThreadOwner {
    const CDrawObj* owner = nullptr;
    uint64_t run = 0;
    std::unique_ptr<CDrawObj> copy;
};
thread_local ThreadOwner t_owner;

// Checks in progress on this thread: when the outermost ends, its memory (the room and the owner's
// copy) goes with it.
thread_local int t_checks = 0;
struct OutermostCheck {
    OutermostCheck() { ++t_checks; }
    ~OutermostCheck() {
        if (--t_checks == 0) {
            std::vector<uint8_t>().swap(t_room);
            t_owner = ThreadOwner{};
        }
    }
    OutermostCheck(const OutermostCheck&) = delete;
    OutermostCheck& operator=(const OutermostCheck&) = delete;
};

CDrawObj* OwnerForThisThread(CDrawObj* owner, uint64_t run) {
    if (!owner) return nullptr;
    if (t_owner.copy && t_owner.owner == owner && t_owner.run == run) return t_owner.copy.get();
    auto copy = std::make_unique<CDrawObj>(owner);
    copy->m_fill = *owner->m_fill;
    copy->m_shadow = *owner->m_shadow;
    copy->m_text = *owner->m_text;
    copy->m_line = *owner->m_line;
    t_owner = {owner, run, std::move(copy)};
    return t_owner.copy.get();
}

bool ReadsBackMadeOn(CDrawObj& figure, CDrawObj* maker);

// ReadsBack of a group of many plain shapes, as its loader reads it: its own record, then each member
// stored and read into a new figure of the group (on several threads), the group's bounds rebuilt
// from the members read. Throws what the loading throws.
bool GroupReadsBack(CDrawCombo& group) {
    auto again = std::make_unique<CDrawCombo>();
    {
        std::unique_ptr<CArchive> stored = CArchive::StoringInto({});
        group.CDrawObj::Serialize(*stored);
        CArchive ar(stored->TakeBuffer());
        again->CDrawObj::Serialize(ar);
    }
    const std::vector<CDrawObj*> members(group.m_lstMembers.begin(), group.m_lstMembers.end());
    std::vector<std::unique_ptr<CDrawObj>> read(members.size());
    CDrawCombo* const owner = again.get();
    const uint64_t run = ++g_checkRuns;
    const bool each = FigureThreads::ForEach(
        members.size(),
        [&](size_t i) {
            std::unique_ptr<CArchive> stored = CArchive::StoringInto(std::move(t_room));
            t_room.clear();
            members[i]->Serialize(*stored);
            std::unique_ptr<CDrawObj> member;
            {
                StoredGuidScope keep;
                member = ObjectKindFactory::Create(members[i]->m_nObjectKind, OwnerForThisThread(owner, run));
                member->m_pCanvas = owner;
            }
            CArchive ar(stored->TakeBuffer());
            member->Serialize(ar);
            member->RecalcPath();
            t_room = ar.TakeBytes();
            t_room.clear();
            if (!InRange(member->GetPosition()) || !InRange(member->GetWorldBounds())) return false;
            read[i] = std::move(member);
            return true;
        });
    group.RecalcPath();  // as storing a group does
    if (!each) return false;
    for (std::unique_ptr<CDrawObj>& member : read) again->m_lstMembers.push_back(member.release());
    again->RecalcPath();
    again->RecalcPath();
    if (!InRange(again->GetWorldBounds())) return false;
    again->RecalcPath();
    const bool within = InRange(again->GetPosition()) && InRange(again->GetWorldBounds()) &&
                        InRange(CDrawCombo::PlacementBounds(*again));
    // The figures read go as they came, on several threads.
    const std::vector<CDrawObj*> made(again->m_lstMembers.begin(), again->m_lstMembers.end());
    again->m_lstMembers.clear();
    FigureThreads::ForEach(made.size(), [&](size_t i) {
        delete made[i];
        return true;
    });
    return within;
}

}  // namespace

bool ReadsBack(CDrawObj& figure) {
    OutermostCheck check;
    return ReadsBackMadeOn(figure, figure.m_pCanvas);
}

size_t HeldByChecksForTest() { return t_room.capacity() + (t_owner.copy ? 1 : 0); }

namespace {

// ReadsBack with the figure read made on 'maker' (its owner, or a copy of it) and then named the
// figure's owner's.
bool ReadsBackMadeOn(CDrawObj& figure, CDrawObj* maker) {
    try {
        if (typeid(figure) == typeid(CDrawCombo)) {
            auto& group = static_cast<CDrawCombo&>(figure);
            if (FigureThreads::ManyPlain(group.m_lstMembers)) return GroupReadsBack(group);
        }
        std::unique_ptr<CArchive> room = CArchive::StoringInto(std::move(t_room));
        t_room.clear();
        CArchive& stored = *room;
        figure.Serialize(stored);
        // Read into an object of the figure's class: a group reads its members afresh.
        std::unique_ptr<CDrawObj> again;
        if (dynamic_cast<CDrawCombo*>(&figure)) {
            again = std::make_unique<CDrawCombo>();
        } else if (const char* name = ObjectKindFactory::ClassName(figure.m_nObjectKind);
                   name && ObjectKindFactory::IsRegistered(figure.m_nObjectKind) &&
                   std::string_view(name) == figure.GetRuntimeClass()) {
            // A new object of the class, as a loader makes it: a copy's points would only be read over.
            StoredGuidScope keep;
            again = ObjectKindFactory::Create(figure.m_nObjectKind, maker);
            again->m_pCanvas = figure.m_pCanvas;
        } else {
            again.reset(figure.Clone(figure.m_pCanvas, 1));
        }
        // The stored bytes themselves are read: a copy of them would be another pass over as many.
        CArchive ar(stored.TakeBuffer());
        again->Serialize(ar);
        again->RecalcPath();
        t_room = ar.TakeBytes();
        CArchive::KeepAsRoom(t_room);
        // As a group or a layer checks its members once read: bounds rebuilt included, and a group's
        // placement bounds.
        return InRange(again->GetPosition()) && InRange(again->GetWorldBounds()) &&
               InRange(CDrawCombo::PlacementBounds(*again));
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool AllReadBack(const CObjList& figures) {
    OutermostCheck check;
    const std::vector<CDrawObj*> list(figures.begin(), figures.end());
    const uint64_t run = ++g_checkRuns;
    return FigureThreads::ForEachFigure(list, [&](size_t i, bool onThreads) {
        CDrawObj& figure = *list[i];
        return onThreads ? ReadsBackMadeOn(figure, OwnerForThisThread(figure.m_pCanvas, run)) : ReadsBack(figure);
    });
}

void Require(bool inRange, const char* what) {
    if (!inRange) throw BeyondReach(std::string(what) + " lies beyond the drawing's reach");
}

}  // namespace GeometryLimits
