/*
 * Lays out a four-cornered contour from a rectangle and tests clicks against its bounds.
 * CreateRect sets the bounds first, then the contour, the path and the rotation centre; the mode-0
 * hit test reads only the bounds, so it does not follow sides that were bent later.
 */
#include "editor/shapes/closed/DrawRect.h"

#include <cmath>

#include "editor/model/ObjectKindFactory.h"
#include "geometry/Vuvuva2D.h"
#include "platform/Archive.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawRect>(CDrawRect::kKind);

}  // namespace

CDrawRect::CDrawRect(CDrawObj* owner) : CDrawContourShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Rectangle";
}

CDrawRect::~CDrawRect() = default;

void CDrawRect::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    SerializeContour(ar);
}

CDrawObj* CDrawRect::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawRect>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    return copy;
}

int CDrawRect::HitTest(const PointF& pt, int mode) const {
    if (mode != 0) return CDrawContourShape::HitTest(pt, mode);
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    RectF r = GetPosition();
    NormalizeRectF(r);
    // A handle size of 6.7 grows the box by 6 on each side.
    const float grow = std::trunc(m_fHandleSize);
    r.Inflate(grow, grow);
    return r.Contains(p) ? 1 : 0;
}

CursorSlot CDrawRect::GetHandleCursor(int n, int mode) const {
    if (n > 10) return CursorSlot::Sys(CursorSlot::System::Cross);
    return CDrawContourShape::GetHandleCursor(n, mode);
}

int CDrawRect::RecalcPath() { return RebuildContourPath(m_bClosed != 0 || m_contour->closed != 0); }

int CDrawRect::HitTestVertex(PointF& pt) const { return HitTestNodeVertex(pt); }

int CDrawRect::CreateRect(const RectF& rc) {
    SetBoundRect(rc);
    using RazevoVari::TruncToInt;
    // Right and bottom are truncated after the sum: X = 10.7 with width 5.6 ends at 16, where
    // truncating both parts first would give 15.
    const CRect corners(TruncToInt(rc.X), TruncToInt(rc.Y), TruncToInt(double(rc.X) + rc.Width),
                        TruncToInt(double(rc.Y) + rc.Height));
    m_contour.Edit().CreateRectTolerance(corners);
    RecalcPath();
    CentreRotation();
    return 0;
}
