/*
 * Turns two angles and the bounds into an arc or pie, with ArcPath as the one place that builds
 * the geometry. RecalcPath stores its result for Draw, while hit tests, outline queries, the
 * shadow and the outline feedback each build a fresh path from the current fields. After a change
 * of angle or bounds, Draw therefore shows the old figure until RecalcPath has run.
 * SetAngleFromPoint turns a pointer position into an angle, and GetAngleHandle goes the other way,
 * from an angle to a point on the border.
 */
#include "editor/shapes/lines/DrawArc.h"

#include <cmath>

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/closed/DrawCube.h"
#include "editor/shapes/lines/LineFrames.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapePasses;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawArc>(CDrawArc::kKind);

// Multiplying by this turns degrees into radians; dividing a radian result by it gives degrees.
constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr float kFlatness = 0.0001f;
constexpr float kFirstSweep = 5.0f;  // the sweep a start click gives an arc without one

// Works on a copy, so the stored bounds keep the signs of their width and height.
RectF Normal(RectF r) {
    NormalizeRectF(r);
    return r;
}

}  // namespace

CDrawArc::CDrawArc(CDrawObj* owner) : CDrawShape(owner) {
    m_nObjectKind = kKind;
    m_strTypeName = "Shape_Arc";
    m_bOutline = 1;
}

CDrawArc::~CDrawArc() = default;

void CDrawArc::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_fStartAngle << m_fSweepAngle;
        return;
    }
    // Both values are read into locals and checked before either is stored, so a record with a bad
    // angle throws without touching the angles.
    float start = 0, sweep = 0;
    ar >> start >> sweep;
    if (!std::isfinite(start) || !std::isfinite(sweep))
        throw CArchiveException(CArchiveException::badFormat, "arc: an angle is not a finite number");
    m_fStartAngle = start;
    m_fSweepAngle = sweep;
}

// The outline flag and the angles are copied by hand after the common part; a new field of this
// class needs its own line here.
CDrawObj* CDrawArc::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawArc>(owner, copyGuid);
    CopyShapeTo(*copy, copyGuid);
    copy->m_bOutline = m_bOutline;
    copy->m_fStartAngle = m_fStartAngle;
    copy->m_fSweepAngle = m_fSweepAngle;
    return copy;
}

int CDrawArc::HasFill() const {
    if (m_fill->GetFillType() < 0) return 0;
    return m_bOutline ? 1 : 0;
}

void CDrawArc::SetBoundRect(const RectF& rc) {
    CDrawObj::SetBoundRect(rc);
    // A sweep of 0 also makes the next SetAngleFromPoint(1, ...) start with kFirstSweep.
    m_fStartAngle = 0;
    m_fSweepAngle = 0;
}

std::unique_ptr<GraphicsPath> CDrawArc::ArcPath(const RectF& rc) const {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    // AddPie adds the two radii and closes the figure; AddArc leaves the curve open.
    if (m_bOutline) path->AddPie(rc, m_fStartAngle, m_fSweepAngle);
    else path->AddArc(rc, m_fStartAngle, m_fSweepAngle);
    return path;
}

int CDrawArc::HitTest(const PointF& pt, int mode) const {
    if (mode != 0) return CDrawObj::HitTest(pt, mode);
    RectF r = Normal(m_rcBound);
    // The box grows about its centre, so the curved edge gains slack while the straight sides of a
    // pie stay on the same rays.
    r.Inflate(m_fHandleSize, m_fHandleSize);
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    return ArcPath(r)->IsVisible(p) ? 1 : 0;
}

int CDrawArc::GetHandleCount(int mode) const {
    return mode == 1 || mode == 3 ? CDrawObj::GetHandleCount(mode) : 2;
}

PointF CDrawArc::GetHandle(int n, int mode) const {
    return mode == 1 || mode == 3 ? CDrawObj::GetHandle(n, mode) : GetAngleHandle(n);
}

int CDrawArc::GetVertexCount(int /*mode*/) const { return 2; }

PointF CDrawArc::GetVertex(int n, int /*mode*/) const { return GetAngleHandle(n); }

// Finds where the ray at the angle leaves the box. The corner angle a splits the turn into right,
// bottom, left and top sides, with y growing downwards. For a 200 x 100 box at the origin, a is
// about 26.6: 0 degrees gives (200, 50), 45 gives (150, 100) on the bottom side and 270 gives
// (100, 0).
PointF CDrawArc::GetAngleHandle(int n) const {
    if (n != 1 && n != 2) return PointF(0, 0);
    double theta = m_fStartAngle;
    if (n == 2) {
        theta += m_fSweepAngle;
        // Start 300 and sweep 100 make 400, which becomes 40. One turn is enough while both angles
        // lie within 0 to 360.
        if (theta > 360) theta -= 360;
        else if (theta < 0) theta += 360;
    }
    const RectF r = Normal(m_rcBound);
    const double hw = r.Width / 2.0, hh = r.Height / 2.0;
    const double cx = r.X + hw, cy = r.Y + hh;
    // The angle of the corner; a frame without width has its corners straight above and below.
    const double a = hw > 0 ? std::atan(hh / hw) / kDegree : 90.0;
    PointF p;
    // The right side covers both ends of the range, just above 0 and just below 360. With no width
    // a is 90, and the tangent is left out because it has no finite value there.
    if (theta <= a || theta >= 360 - a) {
        p = PointF(float(r.X + r.Width), float(cy + (hw > 0 ? std::tan(theta * kDegree) * hw : 0.0)));
    } else if (theta <= 180 - a) {
        p = PointF(float(cx + hh / std::tan(theta * kDegree)), float(r.Y + r.Height));
    } else if (theta <= 180 + a) {
        p = PointF(float(r.X), float(cy + (hw > 0 ? std::tan((180 - theta) * kDegree) * hw : 0.0)));
    } else {
        p = PointF(float(cx + std::tan((theta - 270) * kDegree) * hh), float(r.Y));
    }
    TransformPoint(p);
    return p;
}

int CDrawArc::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (mode == 1 || mode == 3 || !m_bPlaced) return CDrawObj::MoveHandleTo(n, pt, mode);
    return SetAngleFromPoint(n, pt);
}

int CDrawArc::SetAngleFromPoint(int n, const PointF& pt) {
    // Needs no normalising: the position plus half the size is the middle for negative sizes too.
    const double cx = m_rcBound.X + m_rcBound.Width / 2.0, cy = m_rcBound.Y + m_rcBound.Height / 2.0;
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    // The centre itself has no direction, so the angles stay as they are.
    if (p.X == cx && p.Y == cy) return 0;
    const double dx = std::fabs(p.X - cx), dy = std::fabs(p.Y - cy);
    double phi;
    // The axes come first, which keeps the divisions below free of a zero divisor. Each quadrant
    // then adds its own angle to the axis it starts from: offsets from the centre of (10, 10),
    // (-10, 10), (-10, -10) and (10, -10) give 45, 135, 225 and 315.
    if (dy == 0) phi = p.X > cx ? 0 : 180;
    else if (dx == 0) phi = p.Y > cy ? 90 : 270;
    else if (p.X > cx && p.Y > cy) phi = std::atan(dy / dx) / kDegree;
    else if (p.X < cx && p.Y > cy) phi = 90 + std::atan(dx / dy) / kDegree;
    else if (p.X < cx) phi = 180 + std::atan(dy / dx) / kDegree;
    else phi = 270 + std::atan(dx / dy) / kDegree;
    if (n == 1) {
        m_fStartAngle = float(phi);
        // A larger sweep is kept, so dragging the start turns the whole arc and the end moves with
        // it.
        if (m_fSweepAngle <= 1.0f) m_fSweepAngle = kFirstSweep;
    } else if (n == 2) {
        // The sweep runs clockwise from the start: start 350 with the pointer at 20 gives -330,
        // which becomes 30.
        float sweep = float(phi) - m_fStartAngle;
        if (sweep == 0) sweep = 360;
        else if (sweep < 0) sweep += 360;
        m_fSweepAngle = sweep;
    }
    return 0;
}

int CDrawArc::RecalcPath() {
    TakePath(ArcPath(Normal(m_rcBound)));
    return 1;
}

std::vector<PointF> CDrawArc::GetOutlinePoints() const {
    std::unique_ptr<GraphicsPath> path = ArcPath(Normal(m_rcBound));
    // The transform comes before the flattening, so the flatness counts in world units.
    path->Transform(&m_matTransform);
    path->Flatten(nullptr, kFlatness);
    return path->Points();
}

float CDrawArc::ReduceAngle(float v) {
    v = std::fabs(v);
    if (v > 360 * 4096.0f) {
        // Far out the float steps would not move the value: take the remainder at once.
        v = std::fmod(v, 360.0f);
        // Matches the loop below, which stops at 360 and not at 0: 720 ends as 360, and so must a
        // very large multiple.
        if (v == 0) v = 360;
    }
    while (v > 360) v = v - 360;
    return v;
}

int CDrawArc::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    if (name == "起始角") {
        value = m_fStartAngle;
        return 1;
    }
    if (name == "夹角") {
        value = m_fSweepAngle;
        return 1;
    }
    return CDrawShape::GetPropertyValue(name, value);
}

int CDrawArc::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    // Any other name leaves the pointer null and goes to the base class. The path is not rebuilt
    // here.
    float* angle = name == "起始角" ? &m_fStartAngle : name == "夹角" ? &m_fSweepAngle : nullptr;
    if (!angle) return CDrawShape::SetPropertyValue(name, value);
    const std::optional<float> v = PropertyConv::ToFloat(value);
    if (!v) return 0;
    *angle = ReduceAngle(*v);
    return 1;
}

int CDrawArc::GetNearestOutlinePoint(PointF& pt) const {
    std::unique_ptr<GraphicsPath> path = ArcPath(Normal(m_rcBound));
    path->Flatten(&m_matTransform, kFlatness);
    return LineFrames::SnapNearest(path->Points(), pt);
}

void CDrawArc::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    {
        // The inner scope ends this frame before DrawHandleMarks runs, so the marks are drawn
        // outside it.
        WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        std::unique_ptr<GraphicsPath> path(m_pPath->Clone());
        if (m_bOutline) FillPath(g, path.get(), m_fill);
        DrawOutline(g, path.get(), m_line);
        if (m_bOutline) DrawText(g, path.get(), m_text);
    }
    DrawHandleMarks(g);
}

void CDrawArc::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || m_shadow->GetShadowStyle() <= 0) return;
    const PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
    std::unique_ptr<GraphicsPath> path = ArcPath(Normal(m_rcBound));
    DrawShadowFill(g, path.get(), m_shadow);
}

void CDrawArc::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g) return;
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    // MultiplyTransform prepends by default, so points pass through the shadow matrix before the
    // transform already set.
    g->MultiplyTransform(&m_matShadow);
    const RectF r = Normal(m_rcBound);
    GraphicsPath box;
    box.AddRectangle(r);
    DrawPathPen(g, &box);
    DrawPathPen(g, ArcPath(r).get());
    DrawArcCubeMarker(g, *this);
}

void CDrawArc::DrawTracker(CDC* dc, int mode) {
    if (mode != 2) {
        CDrawShape::DrawTracker(dc, mode);
        return;
    }
    DrawBoundFrame(dc);
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    auto outline = StylePen(kSolidStyle, kHandleOutline, 0);
    const float h = m_fHandleSize;
    for (int i = 1; i <= 2; ++i) {
        // The point is already in world coordinates, so no WorldFrame is set up here.
        const PointF p = GetAngleHandle(i);
        const RectF rc(p.X - h, p.Y - h, 2 * h, 2 * h);
        // Odd numbers take the first colour: the start handle is orange, the end handle gold.
        Gdiplus::SolidBrush fill{Gdiplus::Color(i % 2 ? kRotateOrange : kCentreGold)};
        g.FillRectangle(&fill, rc);
        if (outline) g.DrawRectangle(outline.get(), rc);
    }
}
