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
    CDrawShape::Serialize(ar);
    SerializeOutline(ar);
    if (ar.IsStoring()) {
        ar << m_fCornerWidth << m_fCornerHeight;
    } else {
        float w = 0, h = 0;
        ar >> w >> h;
        if (!std::isfinite(w) || !std::isfinite(h))
            throw CArchiveException(CArchiveException::badFormat, "double rounded rectangle: corner is not a finite number");
        m_fCornerWidth = w;
        m_fCornerHeight = h;
    }
    SerializeInner(ar);
}

CDrawObj* CDrawDRoundRect::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = new CDrawDRoundRect(owner);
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
    const RectF t = Normalized(m_rcInner);
    m_fCornerWidth = t.Width / kCreationCornerShare;
    m_fCornerHeight = t.Height / kCreationCornerShare;
}

PointF CDrawDRoundRect::GetHandle(int n, int mode) const {
    if (n != kCornerHandle || mode == 1 || mode == 3) return CDrawRingShape::GetHandle(n, mode);
    const RectF r = Normalized(m_rcBound);
    PointF p(r.X + r.Width - m_fCornerWidth * 0.5f, r.Y + r.Height - m_fCornerHeight * 0.5f);
    TransformPoint(p);
    return p;
}

CursorSlot CDrawDRoundRect::GetHandleCursor(int n, int mode) const {
    if (n == kCornerHandle) return CursorSlot::Table(kCornerCursor);
    return CDrawRingShape::GetHandleCursor(n, mode);
}

int CDrawDRoundRect::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (mode == 3) return CDrawObj::MoveHandleTo(n, pt, mode);
    if (n != kCornerHandle) return CDrawRingShape::MoveHandleTo(n, pt, mode);
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    const RectF r = Normalized(m_rcBound);
    const float right = r.X + r.Width, bottom = r.Y + r.Height;
    if (p.X > right - 1) p.X = right - 1;
    else if (p.X < r.X + r.Width * 0.5f) p.X = r.X + r.Width * 0.5f;
    if (p.Y > bottom - 1) p.Y = bottom - 1;
    else if (p.Y < r.Y + r.Height * 0.5f) p.Y = r.Y + r.Height * 0.5f;
    m_fCornerWidth = 2 * (right - p.X);
    m_fCornerHeight = 2 * (bottom - p.Y);
    return 1;
}

int CDrawDRoundRect::RecalcPath() {
    m_pPath = BuildRingPath(true);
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
    r.Inflate(m_fHandleSize, m_fHandleSize);
    return r.Contains(p);
}

Gdiplus::Color CDrawDRoundRect::GuideColor() const {
    const Gdiplus::Color c = m_line.GetLineColor();
    return Gdiplus::Color(kGuideAlpha, c.GetR(), c.GetG(), c.GetB());
}

int CDrawDRoundRect::GetNearestOutlinePoint(PointF& pt) const {
    GraphicsPath outer, inner, sides;
    AddFigure(outer, m_rcBound);
    AddFigure(inner, m_rcInner);
    for (const RectF& given : {m_rcBound, m_rcInner}) {
        const RectF r = Normalized(given);
        AddStraightSides(sides, r.X, r.Y, r.X + r.Width, r.Y + r.Height, ClampedHalfCorner(m_fCornerWidth, r.Width),
                         ClampedHalfCorner(m_fCornerHeight, r.Height));
    }
    const float reach = OutlineReach(*this);
    if (SnapToSides(*this, FlatPoints(sides, m_matTransform, kNearestFlatness), pt, WorldRotateCenter(*this), reach))
        return 1;
    if (SnapToCorner(FlatPoints(outer, m_matTransform, kNearestFlatness), pt, reach)) return 1;
    return SnapToCorner(FlatPoints(inner, m_matTransform, kNearestFlatness), pt, reach) ? 1 : 0;
}
