/*
 * Turns a corner count, a polygon flag and a frame rectangle into a closed list of vertices, and
 * hit-tests, copies and stores the result. BuildPoints computes the vertices and writes them into
 * m_contour; RecalcPath then makes the drawable path from that list. SetPropertyValue rebuilds
 * from the kept m_rcFrame, while Clone and Serialize carry the finished contour together with the
 * values a later rebuild needs.
 */
#include "editor/shapes/closed/DrawPentacle.h"

#include <cmath>
#include <vector>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "geometry/Edge2D.h"
#include "platform/Archive.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using RazevoVari::LineSeg2D;
using RazevoVari::Vuvuva2D;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawPentacle>(CDrawPentacle::kKind);

constexpr float kMinFrameSide = 0.5f;  // a frame side below this counts as 1
constexpr double kPiDigits = 3.141592653589793;
constexpr float kOutlineFlatness = 0.25f;
// Both property methods compare these names byte for byte, so the text and its encoding must not
// change.
const char* const kCornersName = "边/角数";
const char* const kPolygonName = "边";

// The lower limit keeps 360 / n in BuildPoints from dividing by zero; the upper one keeps the step
// at 1 degree or more.
bool CornersInRange(int n) { return n >= CDrawPentacle::kMinCorners && n <= CDrawPentacle::kMaxCorners; }

}  // namespace

CDrawPentacle::CDrawPentacle(CDrawObj* owner) : CDrawPencil(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Pentacle";
    m_bPlaced = 0;
}

CDrawPentacle::~CDrawPentacle() = default;

int CDrawPentacle::BuildPoints(const RectF& given) {
    // Leaves before the contour is touched, so a figure loaded with such a count keeps its stored
    // vertices.
    if (!CornersInRange(m_nCorners)) return 0;
    RazevoVari::Bound& contour = m_contour.Edit();
    contour.ClearAllPoint();
    contour.closed = 0;
    m_rcFrame = given;

    RectF r = given;
    if (std::fabs(r.Width) < kMinFrameSide) r.Width = 1.0f;
    if (std::fabs(r.Height) < kMinFrameSide) r.Height = 1.0f;
    NormalizeRectF(r);

    const int n = m_nCorners;
    // With n = 7 the step is 51, so the points span 6 * 51 = 306 degrees and the last gap is 54.
    const int step = 360 / n;
    std::vector<Vuvuva2D> outer(n);
    int a = 90;
    for (int k = 0; k < n; ++k) {
        const double theta = a / 180.0 * kPiDigits;
        outer[k] = Vuvuva2D(float(r.X + (std::cos(theta) + 1) * r.Width * 0.5),
                            float(r.Y + (1 - std::sin(theta)) * r.Height * 0.5));
        a += step;
        if (a > 360) a -= 360;
    }

    if (n >= kPolygonFrom || m_bPolygon) {
        for (const Vuvuva2D& p : outer) contour.AddPoint(p.x, p.y);
    } else {
        contour.AddPoint(outer[0].x, outer[0].y);
        // For n = 5 and k = 0 the chords 0-2 and 1-4 cross between points 0 and 1. Each pass adds
        // a crossing and the next outer point; the last adds point 0 again, which DelEndPoint
        // removes, leaving 1 + 10 - 1 = 10 vertices.
        for (int k = 0; k < n; ++k) {
            const LineSeg2D first(outer[k], outer[(k + 2) % n]);
            const LineSeg2D second(outer[(k + 1) % n], outer[(k + n - 1) % n]);
            Vuvuva2D inner = outer[(k + 1) % n];
            first.LineSegLineSegInters(&second, inner);
            contour.AddPoint(inner.x, inner.y);
            contour.AddPoint(outer[(k + 1) % n].x, outer[(k + 1) % n].y);
        }
        contour.DelEndPoint();
    }
    contour.CloseFigure();
    m_ptRotateCenter = PointF(m_rcReference.X + m_rcReference.Width * 0.5f, m_rcReference.Y + m_rcReference.Height * 0.5f);
    RecalcPath();
    return 0;
}

int CDrawPentacle::RecalcPath() {
    return RebuildContourPath(m_bClosed != 0 || m_bFileClosed != 0 || m_contour->closed != 0);
}

int CDrawPentacle::HitTest(const PointF& pt, int mode) const {
    if (mode != 0) return CDrawObj::HitTest(pt, mode);
    if (!m_pPath) return 0;
    // WindingModeOutline rewrites the path it is called on, so the test uses a copy and leaves
    // m_pPath alone.
    std::unique_ptr<Gdiplus::GraphicsPath> path = FramedPathCopy();
    if (m_bOutline) path->WindingModeOutline(nullptr, kOutlineFlatness);
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    return path->IsVisible(p) ? 1 : 0;
}

int CDrawPentacle::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    if (CDrawPencil::GetPropertyValue(name, value)) return 1;
    if (name == kCornersName) {
        value = m_nCorners;
        return 1;
    }
    if (name == kPolygonName) {
        value = m_bPolygon;
        return 1;
    }
    return 0;
}

int CDrawPentacle::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    if (CDrawPencil::SetPropertyValue(name, value)) return 1;
    if (name != kCornersName && name != kPolygonName) return 0;
    const std::optional<int> v = PropertyConv::ToInt(value);
    if (!v) return 0;
    if (name == kCornersName) {
        if (!CornersInRange(*v)) return 0;
        m_nCorners = *v;
    } else {
        m_bPolygon = *v;
    }
    // BuildPoints stores what it is given, so a rebuild from here leaves m_rcFrame normalised:
    // (10, 10, -4, 6) becomes (6, 10, 4, 6).
    RectF frame = m_rcFrame;
    NormalizeRectF(frame);
    BuildPoints(frame);
    RecalcPath();
    return 1;
}

CDrawObj* CDrawPentacle::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawPentacle>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    copy->m_nCorners = m_nCorners;
    copy->m_bPolygon = m_bPolygon;
    copy->m_rcFrame = m_rcFrame;
    return copy;
}

void CDrawPentacle::Serialize(CArchive& ar) {
    CDrawPencil::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nCorners) << int32_t(m_bPolygon);
        ar << m_rcFrame.X << m_rcFrame.Y << m_rcFrame.Width << m_rcFrame.Height;
        return;
    }
    // Locals take the values first, so the members change only after the frame passes the check.
    int32_t corners = 0, polygon = 0;
    RectF frame;
    ar >> corners >> polygon;
    ar >> frame.X >> frame.Y >> frame.Width >> frame.Height;
    GeometryLimits::Require(GeometryLimits::InRange(frame), "star: the frame");
    m_nCorners = corners;
    m_bPolygon = polygon;
    m_rcFrame = frame;
}
