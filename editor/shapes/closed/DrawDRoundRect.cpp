/*
 * Adds to the ring base class one pair of corner sizes, shared by the outer box m_rcBound and the
 * inner box m_rcInner. Handle 11 is dealt with here, while other handle numbers go on to the base
 * class. The corner values are kept as set, and each box limits them for itself when its outline
 * is worked out. RecalcPath refreshes the cached path, whereas the nearest-point search builds its
 * own paths from the current boxes and so does not depend on that cache.
 */
#include "editor/shapes/closed/DrawDRoundRect.h"

#include <cmath>

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/BoxFigure.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace BoxFigure;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawDRoundRect>(CDrawDRoundRect::kKind);

constexpr float kCreationCornerShare = 5.0f;  // the creation drag: corners a fifth of the inner box
constexpr int kCornerCursor = 12;

}  // namespace

CDrawDRoundRect::CDrawDRoundRect(CDrawObj* owner) : CDrawRingShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "DRoundRect";
}

CDrawDRoundRect::~CDrawDRoundRect() = default;

void CDrawDRoundRect::Serialize(CArchive& ar) {
    // The call goes to CDrawShape, not to the ring class, because the corner sizes have to stand
    // between the outline flag and the inner box. Reading and writing share this one sequence, so
    // moving a call changes the record's layout.
    CDrawShape::Serialize(ar);
    SerializeOutline(ar);
    SerializeCorners(ar, m_fCornerWidth, m_fCornerHeight);
    SerializeInner(ar);
}

CDrawObj* CDrawDRoundRect::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawDRoundRect>(owner, copyGuid);
    CopyRingTo(*copy, copyGuid);
    copy->m_fCornerWidth = m_fCornerWidth;
    copy->m_fCornerHeight = m_fCornerHeight;
    return copy;
}

void CDrawDRoundRect::SetBoundRect(const RectF& rc) {
    CDrawRingShape::SetBoundRect(rc);
    m_fCornerWidth = m_fCornerHeight = kDefaultCorner;
}

void CDrawDRoundRect::OnCreationLayout() {
    // A box dragged up or to the left has a negative size. Normalising first keeps the corners
    // positive: an inner width of -10 gives 10 / 5 = 2.
    const RectF t = Normalized(m_rcInner);
    m_fCornerWidth = t.Width / kCreationCornerShare;
    m_fCornerHeight = t.Height / kCreationCornerShare;
}

PointF CDrawDRoundRect::GetHandle(int n, int mode) const {
    if (n != kCornerHandle || mode == 1 || mode == 3) return CDrawRingShape::GetHandle(n, mode);
    return CornerHandlePoint(*this, m_fCornerWidth, m_fCornerHeight);
}

CursorSlot CDrawDRoundRect::GetHandleCursor(int n, int mode) const {
    if (n == kCornerHandle) return CursorSlot::Table(kCornerCursor);
    return CDrawRingShape::GetHandleCursor(n, mode);
}

int CDrawDRoundRect::MoveHandleTo(int n, const PointF& pt, int mode) {
    // This test has to come before the one for handle 11, or a mode 3 drag of that handle would
    // change the corners.
    if (mode == 3) return CDrawObj::MoveHandleTo(n, pt, mode);
    if (n != kCornerHandle) return CDrawRingShape::MoveHandleTo(n, pt, mode);
    return DragCornerHandle(*this, pt, m_fCornerWidth, m_fCornerHeight) ? 1 : 0;
}

int CDrawDRoundRect::RecalcPath() {
    TakePath(BuildRingPath(true));
    return 1;
}

void CDrawDRoundRect::AddFigure(GraphicsPath& path, const RectF& r) const {
    AddRoundRect(path, r, m_fCornerWidth, m_fCornerHeight);
}

void CDrawDRoundRect::AddWholeFigure(GraphicsPath& path, const RectF& r) const {
    AddRoundRectWhole(path, r, m_fCornerWidth, m_fCornerHeight);
}

bool CDrawDRoundRect::InsideFigure(const PointF& p, RectF r) const {
    NormalizeRectF(r);
    // Inflate adds to the signed width, so the box must be normalised by now. With a width of -10
    // and a handle size of 3 it would give -4, not the 16 meant here.
    r.Inflate(m_fHandleSize, m_fHandleSize);
    return r.Contains(p);
}

Gdiplus::Color CDrawDRoundRect::GuideColor() const {
    const Gdiplus::Color c = m_line->GetLineColor();
    return Gdiplus::Color(kGuideAlpha, c.GetR(), c.GetG(), c.GetB());
}

int CDrawDRoundRect::GetNearestOutlinePoint(PointF& pt) const {
    GraphicsPath outer, inner, sides;
    AddFigure(outer, m_rcBound);
    AddFigure(inner, m_rcInner);
    for (const RectF& given : {m_rcBound, m_rcInner}) {
        const RectF r = Normalized(given);
        // The sides of both boxes are collected in one path. The half corners are limited per box,
        // so a small inner box can have shorter corners than the outer one.
        AddStraightSides(sides, r.X, r.Y, r.X + r.Width, r.Y + r.Height, ClampedHalfCorner(m_fCornerWidth, r.Width),
                         ClampedHalfCorner(m_fCornerHeight, r.Height));
    }
    const float reach = OutlineReach(*this);
    if (SnapToSides(*this, FlatPoints(sides, m_matTransform, kNearestFlatness), pt, WorldRotateCenter(*this), reach))
        return 1;
    if (SnapToCorner(FlatPoints(outer, m_matTransform, kNearestFlatness), pt, reach)) return 1;
    return SnapToCorner(FlatPoints(inner, m_matTransform, kNearestFlatness), pt, reach) ? 1 : 0;
}
