/*
 * Widens a centre line into a band of constant half-width. RecalcPath builds the centre spline,
 * flattens it and derives the two side lines, the rails; drawing and hit testing then read the
 * rails, so RecalcPath has to run after a change of points or radius. RecalcBounds is the lighter
 * route, which renews the centre path and the frame but leaves the rails alone.
 */
#include "editor/shapes/lines/DrawTubal.h"

#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::PointF;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawTubal>(CDrawTubal::kKind);

// Much finer than the flatness for snapping, because each chord of the centre becomes a straight
// piece of the visible edges.
constexpr float kCentreFlatness = 0.0025f;
constexpr float kNearestFlatness = 0.1f;

}  // namespace

// --- rail chains -------------------------------------------------------------------------------------

CDrawRailChain::CDrawRailChain(CDrawObj* owner) : CDrawVertexChain(owner) {}

CDrawRailChain::~CDrawRailChain() = default;

void CDrawRailChain::MoveBy(double dx, double dy) {
    LineFrames::MoveFrame(*this, dx, dy, true);
}

int CDrawRailChain::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    return LineFrames::GetRadiusProperty(*this, name, value, m_fRadius);
}

int CDrawRailChain::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    bool changed = false;
    const int answer = LineFrames::SetRadiusProperty(*this, name, value, m_fRadius, changed);
    // A subclass that overrides RadiusChanged must rebuild the rails itself, as they still have
    // the old width here.
    if (changed) RadiusChanged();
    return answer;
}

int CDrawRailChain::GetNearestOutlinePoint(PointF& pt) const {
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    if (!path) return 0;
    // Flatten also applies the world matrix, so the points are in the same frame as pt.
    // SnapNearest chooses among these points, not positions between them.
    path->Flatten(&m_matTransform, kNearestFlatness);
    return LineFrames::SnapNearest(path->Points(), pt);
}

// --- the tube ------------------------------------------------------------------------------------------

CDrawTubal::CDrawTubal(CDrawObj* owner) : CDrawRailChain(owner) {
    m_nObjectKind = kKind;
    m_strTypeName = "Shape_Tubal";
}

CDrawTubal::~CDrawTubal() = default;

void CDrawTubal::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    SerializeContour(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_bClosed) << m_fRadius;
        return;
    }
    int32_t closed = 0;
    float radius = 0;
    ar >> closed >> radius;
    GeometryLimits::Require(GeometryLimits::InRange(radius), "tube: the radius");
    m_bClosed = closed;
    m_fRadius = radius;
}

CDrawObj* CDrawTubal::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawTubal>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    copy->m_fRadius = m_fRadius;
    // Lets the copy be drawn and hit before its own RecalcPath has run.
    copy->m_rails = m_rails;
    return copy;
}

int CDrawTubal::HitTest(const PointF& pt, int mode) const {
    if (mode != 0) return CDrawObj::HitTest(pt, mode);
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    return m_rails.Ring(FrameMatrix())->IsVisible(p) ? 1 : 0;
}

int CDrawTubal::RecalcPath() {
    if (m_contour->GetPointCount() == 0) return 0;
    TakePath(LineFrames::Spline(m_contour, m_fTension));
    // Flattens a copy, so that m_pPath keeps its curves.
    GraphicsPath centre(*m_pPath);
    centre.Flatten(nullptr, kCentreFlatness);
    m_rails.Build(centre.Points(), m_fRadius);
    // The frame encloses the rails, not just the centre: a centre from (0, 0) to (100, 0) with
    // radius 6 gives a box 100 wide and 12 high, starting at y = -6.
    LineFrames::LayOut(*this, m_rails.Extent(), true, true);
    return 0;
}

void CDrawTubal::RecalcBounds() {
    if (m_contour->GetPointCount() == 0) return;
    TakePath(LineFrames::Spline(m_contour, m_fTension));
    // Leaves m_bPlaced and m_rcLayout untouched, so a figure not yet placed takes its new bounds
    // as the frame on each call.
    LineFrames::LayOut(*this, LineFrames::PathBounds(*m_pPath), false, false);
}

void CDrawTubal::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    {
        ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        LineFrames::DrawBand(*this, g, m_rails, m_fRadius, FrameMatrix(), m_bOutline != 0);
    }
    DrawHandleMarks(g);
}
