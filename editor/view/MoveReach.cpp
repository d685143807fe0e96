#include "editor/view/MoveReach.h"

#include <cstring>
#include <vector>

#include "editor/model/DrawCombo.h"
#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/RingShape.h"

namespace MoveReach {

namespace {

using GeometryLimits::InRange;

constexpr int kKindLayer = 1;
constexpr int kKindGroup = 2;
constexpr int kKindSelectionGroup = 3;
constexpr int kKindDRoundRect = 6;
constexpr int kKindDEllipse = 8;
constexpr int kKindFillObj = 38;

// Whether the figure is of a kind answered from its bounds, as the factory makes it.
bool Answerable(const CDrawObj& figure) {
    const int kind = figure.m_nObjectKind;
    if (kind == kKindLayer || kind == kKindSelectionGroup || kind == kKindFillObj) return false;
    if (!ObjectKindFactory::IsRegistered(kind)) return false;
    const char* name = ObjectKindFactory::ClassName(kind);
    const char* own = figure.GetRuntimeClass();
    return name && own && (name == own || std::strcmp(name, own) == 0);
}

// The values of the common record that its loader checks (CDrawObj::Serialize).
bool CommonRecordInRange(const CDrawObj& f) {
    return InRange(f.m_rcBound) && InRange(f.m_rcSaved) && InRange(f.m_rcReference) && InRange(f.m_rcLayout) &&
           InRange(f.m_ptRotateCenter) && InRange(f.m_fHandleSize) && InRange(f.m_matTransform) &&
           InRange(f.m_matRotate) && InRange(*f.m_line) && InRange(*f.m_shadow);
}

// The bounds a group or a layer checks of each figure it reads, and ReadsBack of the figure read. A
// figure that is no group is placed by its world bounds.
bool BoundsInRange(const CDrawObj& f) {
    if (!InRange(f.GetPosition())) return false;
    const Gdiplus::RectF world = f.GetWorldBounds();
    return InRange(world) && (f.m_nObjectKind != kKindGroup || InRange(CDrawCombo::PlacementBounds(f)));
}

}  // namespace

Answer FromBounds(const CDrawObj& moved) {
    if (!Answerable(moved)) return Answer::unknown;
    if (moved.m_nObjectKind == kKindGroup) {
        // Its members are read as figures of their own first: one beyond is the group's refusal.
        const auto& group = static_cast<const CDrawCombo&>(moved);
        bool beyond = false;
        for (const CDrawObj* member : group.m_lstMembers) {
            const Answer a = FromBounds(*member);
            if (a == Answer::unknown) return Answer::unknown;
            beyond = beyond || a == Answer::beyond;
        }
        if (beyond) return Answer::beyond;
    } else if (moved.m_nObjectKind == kKindDRoundRect || moved.m_nObjectKind == kKindDEllipse) {
        // The one value outside the common record that a move changes.
        if (!InRange(static_cast<const CDrawRingShape&>(moved).m_rcInner)) return Answer::beyond;
    }
    return CommonRecordInRange(moved) && BoundsInRange(moved) ? Answer::within : Answer::beyond;
}

bool ReadsBack(CDrawObj& moved) {
    const Answer a = FromBounds(moved);
    return a == Answer::unknown ? GeometryLimits::ReadsBack(moved) : a == Answer::within;
}

bool AllReadBack(const CObjList& moved) {
    CObjList unknown;
    for (CDrawObj* figure : moved) {
        const Answer a = FromBounds(*figure);
        if (a == Answer::beyond) return false;
        if (a == Answer::unknown) unknown.push_back(figure);
    }
    return unknown.empty() || GeometryLimits::AllReadBack(unknown);
}

}  // namespace MoveReach
