/*
 * Supplies the ellipse-specific parts of a ring figure: RecalcPath hands over the cached pair of
 * ellipses, while the hit test and the outline snap build theirs afresh from the rectangles.
 */
#include "editor/shapes/closed/DrawDEllipse.h"

#include <cmath>

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/BoxFigure.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace BoxFigure;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawDEllipse>(CDrawDEllipse::kKind);

}  // namespace

CDrawDEllipse::CDrawDEllipse(CDrawObj* owner) : CDrawRingShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Ellipses";
}

CDrawDEllipse::~CDrawDEllipse() = default;

void CDrawDEllipse::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    SerializeOutline(ar);
    SerializeInner(ar);
}

CDrawObj* CDrawDEllipse::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawDEllipse>(owner, copyGuid);
    CopyRingTo(*copy, copyGuid);
    return copy;
}

int CDrawDEllipse::RecalcPath() {
    TakePath(BuildRingPath(false));
    if (!m_bFillAdjusted) m_rcLayout = m_rcBound;
    return 1;
}

void CDrawDEllipse::AddFigure(GraphicsPath& path, const RectF& r) const { path.AddEllipse(Normalized(r)); }

void CDrawDEllipse::AddWholeFigure(GraphicsPath& path, const RectF& r) const { AddFigure(path, r); }

bool CDrawDEllipse::InsideFigure(const PointF& p, RectF r) const {
    // 'r' is a copy, so the caller's rectangle is unchanged. It is normalised before it grows
    // because inflating a width of -20 by 5 gives -10, a smaller ellipse instead of a larger one.
    NormalizeRectF(r);
    r.Inflate(m_fHandleSize, m_fHandleSize);
    return EllipsePath(r)->IsVisible(p);
}

Gdiplus::Color CDrawDEllipse::GuideColor() const {
    const Gdiplus::Color c = m_line->GetLineColor();
    return Gdiplus::Color(kGuideAlpha, 200, c.GetG(), c.GetB());
}

int CDrawDEllipse::GetNearestOutlinePoint(PointF& pt) const {
    GraphicsPath both;
    AddFigure(both, m_rcBound);
    AddFigure(both, m_rcInner);
    // A reach of 7.8 counts as 7. The ellipses are flattened through the world matrix, so 'pt' has
    // to be a world point.
    const float t = std::trunc(OutlineReach(*this));
    return SnapToCorner(FlatPoints(both, m_matTransform, kNearestFlatness), pt, t) ? 1 : 0;
}
