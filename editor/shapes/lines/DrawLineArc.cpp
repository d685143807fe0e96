/*
 * Widens one centre edge, straight or circular, into a band that is drawn, hit-tested and shadowed
 * from the same m_rails. RecalcPath turns the first contour edge into a path, flattens a copy,
 * offsets its points into the rails and takes the bounds from their extent. A control-key resize
 * passes from MoveHandleToWithKeys through the base class to the virtual MoveTo here, and
 * m_working carries the starting state between the two.
 */
#include "editor/shapes/lines/DrawLineArc.h"

#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "platform/Archive.h"
#include "platform/ClampedInt.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::PointF;
using Gdiplus::RectF;
using RazevoVari::Arc2D;
using RazevoVari::Edge;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawLineArc>(CDrawLineArc::kKind);

constexpr float kCentreFlatness = 0.01f;
constexpr float kNearestFlatness = 0.05f;
constexpr float kWorkingMargin = 10.0f;  // the control-key resize works on the bounds grown by this
// The contour keeps arc angles in radians, while GDI+ AddArc takes degrees.
constexpr double kRadiansPerDeg = 0.017453292519943295;

// The first edge of the contour as a path: a segment, a circular arc, or nothing.
std::unique_ptr<GraphicsPath> FirstEdge(const RazevoVari::Bound& contour) {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    POSITION pos = contour.GetHeadPosition();
    std::unique_ptr<Edge> e(pos ? contour.GetNext(pos) : nullptr);
    if (!e) return path;
    const Arc2D* arc = e->type == RazevoVari::kEdgeArc ? dynamic_cast<const Arc2D*>(e.get()) : nullptr;
    // An arc with practically no radius is drawn as the straight line between its ends.
    if (arc && arc->radius > 1e-10) {
        const double r = arc->radius;
        // AddArc wants the box of the full circle, a start and a sweep. Centre (50, 50), radius 20
        // and angles 0 to pi/2 give a box at (30, 30) of size 40, start 0 and sweep 90.
        path->AddArc(float(arc->center.x - r), float(arc->center.y - r), float(2 * r), float(2 * r),
                     float(arc->startAngle / kRadiansPerDeg), float((arc->endAngle - arc->startAngle) / kRadiansPerDeg));
    } else if (arc || e->type == RazevoVari::kEdgeSegment) {
        path->AddLine(float(e->P1.x), float(e->P1.y), float(e->P2.x), float(e->P2.y));
    }
    return path;
}

}  // namespace

CDrawLineArc::CDrawLineArc(CDrawObj* owner) : CDrawPencil(owner) {
    m_nObjectKind = kKind;
    m_strTypeName = "Shape_LineArc";
    m_bPlaced = 0;
}

CDrawLineArc::~CDrawLineArc() = default;

void CDrawLineArc::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ExchangeContour(ar);
        ar << m_fRadius;
        return;
    }
    RazevoVari::Bound contour;
    contour.Serialize(ar);
    float radius = 0;
    ar >> radius;
    // Radius and contour are both checked as locals before either replaces a member.
    GeometryLimits::Require(GeometryLimits::InRange(radius), "band: the radius");
    GeometryLimits::Require(GeometryLimits::InRange(contour), "band: a vertex");
    m_contour = contour;
    m_fRadius = radius;
}

CDrawObj* CDrawLineArc::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawLineArc>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    copy->m_fRadius = m_fRadius;
    copy->m_rails = m_rails;
    return copy;
}

int CDrawLineArc::HitTest(const PointF& pt, int mode) const {
    if (mode != 0) return CDrawObj::HitTest(pt, mode);
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    // The point is taken back through the world matrix, so the ring needs the frame mapping alone.
    return m_rails.Ring(FrameMatrix())->IsVisible(p) ? 1 : 0;
}

int CDrawLineArc::MoveHandleToWithKeys(int n, const PointF& pt, int mode, unsigned keys) {
    if (!(keys & kKeyControl) || n > 10) return MoveHandleTo(n, pt, mode);
    // Handles 9 and 10 go to the base with the real bounds, without the working copy.
    if (n == 9 || n == 10) return CDrawPencil::MoveHandleToWithKeys(n, pt, mode, keys);
    // The base's symmetric resize works on the working copy (MoveTo shrinks its result back); the
    // base's step for a figure not yet placed does not apply.
    WorkingCopy w{m_rcBound, m_bPlaced, m_rcBound.Width < 0 ? -kWorkingMargin : kWorkingMargin,
                  m_rcBound.Height < 0 ? -kWorkingMargin : kWorkingMargin};
    // The margins carry the sign of the size, so a mirrored box also grows outwards: X = 100 with
    // width -40 becomes X = 110 with width -60, which spans 50 to 110 instead of 60 to 100.
    m_rcBound = RectF(w.bound.X - w.gx, w.bound.Y - w.gy, w.bound.Width + 2 * w.gx, w.bound.Height + 2 * w.gy);
    m_bPlaced = 1;
    // Set before the base call, because MoveTo tells a control-key resize from an ordinary move by
    // this value.
    m_working = w;
    const int result = CDrawPencil::MoveHandleToWithKeys(n, pt, mode, keys);
    if (m_working) {  // the base stopped before MoveTo
        m_rcBound = w.bound;
        m_bPlaced = w.placed;
        m_working.reset();
    }
    return result;
}

int CDrawLineArc::MoveTo(const RectF& rc) {
    if (!m_working) return CDrawPencil::MoveTo(rc);
    const WorkingCopy w = *m_working;
    // Cleared first, so a further MoveTo is an ordinary one and MoveHandleToWithKeys sees that
    // nothing is left to restore.
    m_working.reset();
    // The real bounds and placed state return before the base moves the figure, so it starts from
    // them and not from the grown copy.
    m_rcBound = w.bound;
    m_bPlaced = w.placed;
    // A box 100 wide is resized as 120; if the base answers 150, the figure becomes 130 wide.
    return CDrawPencil::MoveTo(RectF(rc.X + w.gx, rc.Y + w.gy, rc.Width - 2 * w.gx, rc.Height - 2 * w.gy));
}

int CDrawLineArc::RecalcPath() {
    if (m_contour->GetCount() == 0) return 0;
    TakePath(FirstEdge(m_contour));
    // Flattening works on a copy, so m_pPath keeps the true arc for drawing and snapping.
    GraphicsPath centre(*m_pPath);
    centre.Flatten(nullptr, kCentreFlatness);
    m_rails.Build(centre.Points(), m_fRadius);
    LineFrames::LayOut(*this, m_rails.Extent(), false, true);
    return 0;
}

void CDrawLineArc::MoveBy(double dx, double dy) {
    LineFrames::MoveFrame(*this, dx, dy, false);
}

std::vector<PointF> CDrawLineArc::GetOutlinePoints() const {
    return LineFrames::SplinePoints(m_contour, m_fTension, FrameMatrix(), m_matTransform);
}

int CDrawLineArc::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    return LineFrames::GetRadiusProperty(*this, name, value, m_fRadius);
}

int CDrawLineArc::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    bool changed = false;
    const int answer = LineFrames::SetRadiusProperty(*this, name, value, m_fRadius, changed);
    // The rails and the bounds depend on the radius, so a new one needs a full rebuild.
    if (changed) RecalcPath();
    return answer;
}

int CDrawLineArc::GetNearestOutlinePoint(PointF& pt) const {
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    if (!path) return 0;
    path->Flatten(&m_matTransform, kNearestFlatness);
    const float reach = float(ClampedInt(m_line->GetLineWidth() + 0.5f * m_fPickDistance));
    return LineFrames::SnapBehind(path->Points(), reach, pt);
}

void CDrawLineArc::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    {
        // The frame ends with this block, before the handle marks are drawn.
        ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        LineFrames::DrawBand(*this, g, m_rails, m_fRadius, FrameMatrix(), m_bOutline != 0);
    }
    DrawHandleMarks(g);
}

void CDrawLineArc::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || !m_pPath || m_shadow->GetShadowStyle() <= 0) return;
    const PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
    std::unique_ptr<GraphicsPath> ring = m_rails.Ring(FrameMatrix());
    DrawShadowFill(g, ring.get(), m_shadow);
}

// The qualified call goes directly to CDrawContourShape, past any version in CDrawPencil.
int CDrawLineArc::CloseFigure() { return CDrawContourShape::CloseFigure(); }
