/*
 * Holds a freehand stroke as two point lists: the captured one and the drawn one. Adding, deleting
 * and closing act on both. Simplify reads the captured list, writes the surviving points into the
 * drawn one and copies that back, so the two are equal afterwards. RecalcPath turns the drawn list
 * into the path, and drawing and hit testing use framed copies of it. DeleteLastPoint leaves the
 * rebuild to its caller, while CloseFigure and Simplify do it themselves.
 */
#include "editor/shapes/lines/DrawRandLine.h"

#include <cmath>
#include <vector>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/lines/LineFrames.h"
#include "geometry/DPHull.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using RazevoVari::Vuvuva2D;
using namespace ShapePasses;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawRandLine>(CDrawRandLine::kKind);

// How far, at most, the straight pieces of the merged outline may stray from the curve they
// replace.
constexpr float kOutlineFlatness = 0.25f;

// Count, position, drag and cursor of a handle all branch on this test, so a handle number means
// the same handle in each of them.
bool BoxMode(int mode) { return mode == 1 || mode == 3; }

}  // namespace

CDrawRandLine::CDrawRandLine(CDrawObj* owner) : CDrawContourShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "随意线条";
}

CDrawRandLine::~CDrawRandLine() = default;

void CDrawRandLine::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    ExchangeContour(ar);
    m_rawContour.Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_bOutline) << int32_t(m_bCurve) << m_fSimplify;
        return;
    }
    int32_t outline = 0, curve = 0;
    float simplify = 0;
    ar >> outline >> curve >> simplify;
    // The contours were read straight into the members and are checked there; the three scalars
    // wait in locals until the tolerance has been checked too.
    GeometryLimits::Require(GeometryLimits::InRange(m_contour) && GeometryLimits::InRange(m_rawContour),
                            "freehand line: a point");
    GeometryLimits::Require(GeometryLimits::InRange(simplify), "freehand line: the tolerance");
    m_bOutline = outline;
    m_bCurve = curve;
    m_fSimplify = simplify;
    // With this flag cleared, RecalcPath closes a loaded stroke only when the contour's own closed
    // flag is set.
    m_bClosed = 0;
}

CDrawObj* CDrawRandLine::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawRandLine>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    // Simplify works from this list, so a copy without it could not respond to a new tolerance.
    copy->m_rawContour = m_rawContour;
    copy->m_bCurve = m_bCurve;
    copy->m_fSimplify = m_fSimplify;
    return copy;
}

// --- the point list ------------------------------------------------------------------------------------

int CDrawRandLine::AddPoint(PointF pt) {
    m_rawContour.AddPoint(pt.X, pt.Y);
    return CDrawContourShape::AddPoint(pt);
}

int CDrawRandLine::DeleteLastPoint() {
    CentreRotation();
    // The captured list must lose the point too, or the next Simplify would bring it back.
    m_rawContour.DelEndPoint();
    return m_contour.Edit().DelEndPoint();
}

int CDrawRandLine::CloseFigure() {
    // Simplify takes the closing state from the captured list, so closing only the drawn one would
    // be lost there.
    m_rawContour.CloseFigure();
    m_contour.Edit().CloseFigure();
    RecalcPath();
    CentreRotation();
    return 0;
}

void CDrawRandLine::Simplify() {
    if (m_rawContour.GetCount() <= 1) return;
    std::vector<double> xy;
    POSITION pos = m_rawContour.GetPointHeadPosition();
    for (int i = 0; i < m_rawContour.GetPointCount() && pos; ++i) {
        const Vuvuva2D v = m_rawContour.GetPointNext(pos);
        xy.push_back(v.x);
        xy.push_back(v.y);
    }
    const int n = int(xy.size() / 2);
    // Views the flat x, y, x, y array as n rows of two. The hull works on this buffer directly, so
    // xy must not grow or shrink until the kept rows have been copied out.
    auto* points = reinterpret_cast<double(*)[2]>(xy.data());
    ArithmeticCore::CDPHull hull;
    // The simplifier compares squared distances.
    const double tolerance = std::isfinite(m_fSimplify) ? double(m_fSimplify) : 0.0;
    // The default tolerance of 5 gives 25 here; a NaN or infinite one has already become 0.
    hull.m_dTolerance = tolerance * tolerance;
    hull.SetCurve(n, points);
    hull.Approximate();
    // Afterwards the surviving points fill the first 'kept' rows of the buffer, which the loop
    // below reads.
    hull.InjectDPInOriginal();
    const int kept = hull.GetDPNPoints();
    const bool closed = m_rawContour.closed != 0;
    RazevoVari::Bound& contour = m_contour.Edit();
    contour.ClearAllPoint();
    for (int i = 0; i < kept; ++i) contour.AddPoint(points[i][0], points[i][1]);
    if (closed) contour.CloseFigure();
    // Simplification cannot be undone by lowering the tolerance: points dropped at 20 stay gone
    // when it is set back to 5.
    m_rawContour = m_contour;
    RecalcPath();
}

// --- path and frames -------------------------------------------------------------------------------------

int CDrawRandLine::RecalcPath() {
    // An empty contour leaves the previous path and frame as they are.
    if (m_contour->GetCount() == 0) return 0;
    std::unique_ptr<GraphicsPath> path = m_bCurve ? LineFrames::Spline(m_contour, m_fTension) : BuildEdgePath();
    // Spline closes the curve smoothly only for a closed contour. When just m_bClosed is set, the
    // open curve gets a straight closing edge here.
    if (m_bClosed || m_contour->closed) path->CloseFigure();
    RectF b;
    path->GetBounds(&b);
    return LayOutPath(std::move(path), b);
}

int CDrawRandLine::MoveTo(const RectF& rc) {
    if (rc.Equals(m_rcBound)) return 0;
    // Only the frame changes. The path needs no rebuild, because Draw and HitTest fetch a newly
    // framed copy each time.
    m_rcBound = rc;
    return 1;
}

int CDrawRandLine::GetHandleCount(int mode) const {
    return BoxMode(mode) ? CDrawObj::GetHandleCount(mode) : GetNodeCount();
}

PointF CDrawRandLine::GetHandle(int n, int mode) const {
    return BoxMode(mode) ? CDrawObj::GetHandle(n, mode) : GetNodeHandle(n);
}

int CDrawRandLine::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (BoxMode(mode)) return CDrawObj::MoveHandleTo(n, pt, mode);
    // The node drag of the contour figures (it answers for the node modes).
    return CDrawContourShape::MoveHandleTo(n, pt, 2);
}

CursorSlot CDrawRandLine::GetHandleCursor(int n, int mode) const {
    if (BoxMode(mode)) return CDrawObj::GetHandleCursor(n, mode);
    if (mode == 2 || n == 9) return CursorSlot::Sys(CursorSlot::System::Cross);
    // The box cursors by the sector of the rotation angle, as CDrawObj chooses them.
    const int box = n >= 1 && n <= 8 ? n : 1;
    // Node numbers above 8 have no box counterpart and borrow the cursor of handle 1, so node 12
    // in mode 0 looks like handle 1.
    return CDrawObj::GetHandleCursor(box, 1);
}

int CDrawRandLine::HitTest(const PointF& pt, int mode) const {
    if (mode != 0) return CDrawObj::HitTest(pt, mode);
    if (!m_pPath) return 0;
    PointF p = pt;
    // The point is brought into the path's frame, not the path into the world; a matrix that
    // cannot be inverted counts as a miss.
    if (!InverseTransformPoint(p)) return 0;
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    // The pen is centred on the stroke, so half its width lies on either side: line width 2 and
    // pick distance 6 make 8, which hits up to 4 units away.
    const Gdiplus::Pen pen(Gdiplus::Color(kHandleOutline), m_line->GetLineWidth() + m_fPickDistance);
    return path->IsOutlineVisible(p, &pen) ? 1 : 0;
}

// --- properties --------------------------------------------------------------------------------------------

int CDrawRandLine::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    if (name == "简化参数") {
        value = m_fSimplify;
        return 1;
    }
    if (name == "曲线") {
        value = m_bCurve;
        return 1;
    }
    return CDrawShape::GetPropertyValue(name, value);
}

int CDrawRandLine::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    if (name == "简化参数") {
        const std::optional<float> v = PropertyConv::ToFloat(value);
        // Values that do not convert and negative ones are refused before anything changes; 0 is
        // accepted.
        if (!v || *v < 0) return 0;
        m_fSimplify = *v;
        Simplify();
        return 1;
    }
    if (name == "曲线") {
        const std::optional<int> v = PropertyConv::ToInt(value);
        if (!v) return 0;
        m_bCurve = *v;
        RecalcPath();
        return 1;
    }
    return CDrawShape::SetPropertyValue(name, value);
}

// --- drawing ---------------------------------------------------------------------------------------------------

void CDrawRandLine::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    {
        WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        std::unique_ptr<GraphicsPath> path = FramedPathCopy();
        if (m_bOutline) {
            // Changes only the framed copy, so m_pPath keeps the stroke itself. The line below
            // then follows the merged outline as well.
            path->WindingModeOutline(nullptr, kOutlineFlatness);
            FillPath(g, path.get(), m_fill);
        }
        DrawOutline(g, path.get(), m_line);
    }
    DrawHandleMarks(g);
}

void CDrawRandLine::DrawShadow(Gdiplus::Graphics* g) {
    // Tests the contour's own flag, so a stroke closed by m_bClosed alone casts no shadow.
    if (!g || !m_pPath || m_contour->closed != 1 || m_shadow->GetShadowStyle() <= 0 || !m_bOutline) return;
    const PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    path->WindingModeOutline(nullptr, kOutlineFlatness);
    DrawShadowFill(g, path.get(), m_shadow);
}
