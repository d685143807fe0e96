/*
 * Offsets a centre polyline to both sides and paints the two rails as a band or as separate
 * strokes. RecalcPath builds m_rails in contour coordinates and takes the bounds from them; Draw
 * and DrawShadow only map the stored rails through FrameMatrix, so a changed vertex or radius
 * shows after the next RecalcPath. RecalcBounds lays out the centre line by itself and leaves the
 * rails alone.
 */
#include "editor/shapes/lines/DrawDPloy.h"

#include <cmath>
#include <optional>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::PointF;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawDPloy>(CDrawDPloy::kKind);

// Where the infinite lines through a1-a2 and b1-b2 meet; nothing when they are parallel.
std::optional<PointF> Meet(PointF a1, PointF a2, PointF b1, PointF b2) {
    const double rx = double(a2.X) - a1.X, ry = double(a2.Y) - a1.Y;
    const double sx = double(b2.X) - b1.X, sy = double(b2.Y) - b1.Y;
    const double den = rx * sy - ry * sx;
    // The cross product is both lengths times the sine of the angle, so scaling by the lengths
    // makes this a test of the angle alone. The tiny addend lets a segment without length count as
    // parallel instead of dividing by zero.
    if (std::fabs(den) < 1e-9 * (std::hypot(rx, ry) * std::hypot(sx, sy) + 1e-30)) return std::nullopt;
    // t measures along a1-a2 and may leave 0 to 1. For (0, -6)-(10, -6) and (16, 0)-(16, 10), den
    // is 100 and t is 1.6, which gives the corner (16, -6).
    const double t = ((double(b1.X) - a1.X) * sy - (double(b1.Y) - a1.Y) * sx) / den;
    return PointF(float(a1.X + t * rx), float(a1.Y + t * ry));
}

// Joins offset segments s0-s1, s2-s3, ... at their corners.
std::vector<PointF> Join(const std::vector<PointF>& s, bool closed) {
    if (s.size() < 4) return s;
    std::vector<PointF> line{s[0]};
    // k is the end of the later segment of each pair. Three segments (6 points) give corners at k
    // = 3 and k = 5, so an open line has 4 points with its two ends.
    for (size_t k = 3; k < s.size(); k += 2)
        line.push_back(Meet(s[k - 3], s[k - 2], s[k - 1], s[k]).value_or(s[k - 2]));
    if (!closed) {
        line.push_back(s.back());
    } else {
        const size_t n = s.size();
        // The last segment also meets the first. That corner replaces the start point too, so the
        // ring begins and ends on the same point.
        const PointF corner = Meet(s[n - 2], s[n - 1], s[0], s[1]).value_or(s[n - 1]);
        line.push_back(corner);
        line.front() = corner;
    }
    return line;
}

std::unique_ptr<GraphicsPath> Through(const std::vector<PointF>& pts, const Matrix& frame) {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    if (pts.size() >= 2) path->AddLines(pts.data(), int(pts.size()));
    path->Transform(&frame);
    return path;
}

// Appends the points of 'line' backwards to the open figure of 'path' (already framed).
void AppendReversed(GraphicsPath& path, const std::vector<PointF>& line, const Matrix& frame) {
    std::vector<PointF> back(line.rbegin(), line.rend());
    if (back.empty()) return;
    // The path has already been through the frame, so only the new points are mapped; transforming
    // the whole path here would map its first part twice.
    frame.TransformPoints(back.data(), int(back.size()));
    path.AddLines(back.data(), int(back.size()));
}

}  // namespace

CDrawDPloy::CDrawDPloy(CDrawObj* owner) : CDrawRailChain(owner) {
    m_nObjectKind = kKind;
    m_strTypeName = "平行线";
}

CDrawDPloy::~CDrawDPloy() = default;

void CDrawDPloy::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    SerializeContour(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_bClosed) << m_fRadius << m_fRadius2;
        return;
    }
    int32_t closed = 0;
    float r1 = 0, r2 = 0;
    ar >> closed >> r1 >> r2;
    // The values are checked as locals before any of them reaches a member.
    GeometryLimits::Require(GeometryLimits::InRange(r1) && GeometryLimits::InRange(r2), "parallel lines: a radius");
    m_bClosed = closed;
    m_fRadius = r1;
    m_fRadius2 = r2;
}

CDrawObj* CDrawDPloy::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawDPloy>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    copy->m_fRadius = m_fRadius;
    copy->m_fRadius2 = m_fRadius2;
    // Nothing is rebuilt here, so the finished rails have to be copied with the radii they were
    // made from.
    copy->m_rails = m_rails;
    return copy;
}

void CDrawDPloy::RecalcBounds() {
    if (m_contour->GetPointCount() == 0) return;
    TakePath(LineFrames::Polyline(m_contour));
    LineFrames::LayOut(*this, LineFrames::PathBounds(*m_pPath), true, false);
}

int CDrawDPloy::RecalcPath() {
    if (m_contour->GetPointCount() == 0) return 0;
    TakePath(LineFrames::Polyline(m_contour));
    m_rails.Clear();
    std::vector<PointF> q = LineFrames::WholeVertices(m_contour);
    const bool closed = m_contour->closed != 0;
    // Repeating the first vertex lets the loop below treat the closing edge like the others.
    if (closed && !q.empty()) q.push_back(q.front());
    std::vector<PointF> r, l;
    for (size_t i = 0; i + 1 < q.size(); ++i) {
        const double dx = double(q[i + 1].X) - q[i].X, dy = double(q[i + 1].Y) - q[i].Y;
        const double len = std::hypot(dx, dy);
        if (len == 0) continue;  // a segment without length has no direction
        // The unit normal. From (0, 0) to (10, 0) it is (0, -1), so with both radii 6 the right
        // rail runs at y = 6 and the left at y = -6. Starts use m_fRadius2 and ends m_fRadius; the
        // rails are parallel to the centre only while the two are equal.
        const double nx = dy / len, ny = -dx / len;
        r.emplace_back(float(q[i].X - m_fRadius2 * nx), float(q[i].Y - m_fRadius2 * ny));
        r.emplace_back(float(q[i + 1].X - m_fRadius * nx), float(q[i + 1].Y - m_fRadius * ny));
        l.emplace_back(float(q[i].X + m_fRadius2 * nx), float(q[i].Y + m_fRadius2 * ny));
        l.emplace_back(float(q[i + 1].X + m_fRadius * nx), float(q[i + 1].Y + m_fRadius * ny));
    }
    m_rails.right = Join(r, closed);
    m_rails.left = Join(l, closed);
    // When all points coincide there are no rails, and the bounds stay as they were.
    if (m_rails.right.empty()) return 0;
    LineFrames::LayOut(*this, m_rails.Extent(), false, false);
    return 0;
}

void CDrawDPloy::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    const Matrix f = FrameMatrix();
    std::unique_ptr<GraphicsPath> a = Through(m_rails.right, f);
    std::unique_ptr<GraphicsPath> b = Through(m_rails.left, f);
    if (m_bClosed || m_contour->closed) {
        a->CloseFigure();
        b->CloseFigure();
        // The two rings stay separate figures in one path, so the alternate rule leaves the inside
        // of the inner one unfilled.
        a->AddPath(b.get(), false);
    } else if (m_bOutline) {
        // Running back along the left rail joins the far ends, and CloseFigure then joins the near
        // ends.
        AppendReversed(*a, m_rails.left, f);
        a->CloseFigure();
    } else {
        DrawOutline(g, a.get(), m_line);
        DrawOutline(g, b.get(), m_line);
        return;
    }
    FillPath(g, a.get(), m_fill);
    DrawOutline(g, a.get(), m_line);
}

void CDrawDPloy::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || m_shadow->GetShadowStyle() <= 0) return;
    const PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
    const Matrix f = FrameMatrix();
    std::unique_ptr<GraphicsPath> a = Through(m_rails.right, f);
    // With a closed centre each rail ends where it began, so the path rounds one ring, crosses
    // over and returns round the other.
    AppendReversed(*a, m_rails.left, f);
    DrawShadowFill(g, a.get(), m_shadow);
}
