/*
 * Draws two lines as bands, each with its own radius as half width, and merges their edges where
 * the bands cross or one runs into the other. The lines are kept in the m_rcReference frame;
 * RecalcPath derives from them the offset points, the centre path, four edge paths and m_bCrossed,
 * then lays out the frame. Drawing and snapping bring those cached paths into the bounds with
 * FrameMatrix and then into the world. A change to a line or radius therefore shows only after
 * RecalcPath.
 */
#include "editor/shapes/lines/DrawCross.h"

#include <cmath>
#include <optional>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/lines/LineFrames.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::PointF;
using Gdiplus::RectF;
using RazevoVari::Edge;
using RazevoVari::Vuvuva2D;

namespace {

// The registration is a side effect of initialising this constant at program start-up.
const bool registered = ObjectKindFactory::Register<CDrawCross>(CDrawCross::kKind);

constexpr float kNearestFlatness = 0.1f;
constexpr float kLoneEndShift = 1.0f;  // the edges of a second band that crosses nothing end this far out
constexpr float kWideEnough = 0.5f;    // an edge path counts in the bounds above this width

// An open line has one vertex more than it has edges, a closed one just as many: one open edge
// gives 2, four closed edges give 4.
int LineVertexCount(const RazevoVari::Bound& line) {
    const int edges = line.GetCount();
    return edges == 0 ? 0 : edges + (line.closed ? 0 : 1);
}

// Vertex j (1-based) of a line: the start of edge j - 1, or the end of the last edge past them.
std::optional<Vuvuva2D> LineVertex(const RazevoVari::Bound& line, int j) {
    const int edges = line.GetCount();
    if (j < 1 || j > LineVertexCount(line)) return std::nullopt;
    // For a single edge, j = 1 reads edge 0 and takes P1, while j = 2 reads edge 0 again and takes
    // P2.
    POSITION pos = line.GetModel().FindIndex(j > edges ? edges - 1 : j - 1);
    // GetAt hands over an edge that the caller must delete, hence the unique_ptr.
    std::unique_ptr<Edge> e(pos ? line.GetAt(pos) : nullptr);
    if (!e) return std::nullopt;
    return j > edges ? e->P2 : e->P1;
}

// Offsets each segment of the whole-unit line by r to both sides (two points per segment); segments
// without length are skipped. Adds the line to 'centre' as a closed figure.
void OffsetLine(const RazevoVari::Bound& line, float r, GraphicsPath& centre, std::vector<PointF>& left,
                std::vector<PointF>& right, bool& hasLast, PointF& lastA, PointF& lastB) {
    const std::vector<PointF> q = LineFrames::WholeVertices(line);
    if (q.size() >= 2) {
        centre.StartFigure();
        centre.AddLines(q.data(), int(q.size()));
        centre.CloseFigure();
    }
    hasLast = false;
    // Written as k + 1 < size because size - 1 would wrap round for an empty line.
    for (size_t k = 0; k + 1 < q.size(); ++k) {
        const double dx = double(q[k + 1].X) - q[k].X, dy = double(q[k + 1].Y) - q[k].Y;
        const double len = std::hypot(dx, dy);
        if (len == 0) continue;
        // The normal is the direction turned a quarter and scaled to r. For (0,0) to (100,0) with
        // r = 10 it is (0,-10), so left lies at y = -10 and right at y = 10, which is below on a
        // y-down screen.
        const float nx = float(dy / len * r), ny = float(-dx / len * r);
        left.emplace_back(q[k].X + nx, q[k].Y + ny);
        left.emplace_back(q[k + 1].X + nx, q[k + 1].Y + ny);
        right.emplace_back(q[k].X - nx, q[k].Y - ny);
        right.emplace_back(q[k + 1].X - nx, q[k + 1].Y - ny);
        // lastA and lastB are written only along with this flag, so the caller must test it before
        // using them.
        hasLast = true;
        lastA = q[k];
        lastB = q[k + 1];
    }
}

// Where segments a1-a2 and b1-b2 meet (ends included); nothing when they do not.
std::optional<PointF> SegmentsMeet(PointF a1, PointF a2, PointF b1, PointF b2) {
    // Solves a1 + t r = b1 + u s with cross products. For (0,0)-(100,0) and (50,-50)-(50,50), den
    // is 10000 and t and u are both 0.5, which gives (50,0). Parallel segments have den 0 and
    // count as not meeting, even when they overlap.
    const double rx = double(a2.X) - a1.X, ry = double(a2.Y) - a1.Y;
    const double sx = double(b2.X) - b1.X, sy = double(b2.Y) - b1.Y;
    const double den = rx * sy - ry * sx;
    if (den == 0) return std::nullopt;
    const double qx = double(b1.X) - a1.X, qy = double(b1.Y) - a1.Y;
    const double t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
    // The small slack keeps a meeting exactly at a segment's end from being lost to rounding.
    constexpr double eps = 1e-9;
    if (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps) return std::nullopt;
    return PointF(float(a1.X + t * rx), float(a1.Y + t * ry));
}

std::unique_ptr<GraphicsPath> Segment(PointF a, PointF b) {
    auto p = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    p->AddLine(a, b);
    return p;
}

// An open path from a through the crossing x to b: the piece of outline that turns from one band's
// edge into the other's.
std::unique_ptr<GraphicsPath> Corner(PointF a, PointF x, PointF b) {
    auto p = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    const PointF pts[3] = {a, x, b};
    p->AddLines(pts, 3);
    return p;
}

}  // namespace

CDrawCross::CDrawCross(CDrawObj* owner) : CDrawPencil(owner) {
    m_nObjectKind = kKind;
    m_strTypeName = "交叉线";
}

CDrawCross::~CDrawCross() = default;

void CDrawCross::Serialize(CArchive& ar) {
    // Calls CDrawShape's record directly, not that of the immediate base CDrawPencil; the two
    // lines, the flags and the radii follow it in this order.
    CDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        m_firstLine.Serialize(ar);
        m_secondLine.Serialize(ar);
        ar << int32_t(m_bOutline) << int32_t(m_bClosed) << m_fRadius1 << m_fRadius2;
        return;
    }
    // Everything is read into locals and range-checked before the first member is assigned.
    RazevoVari::Bound first, second;
    first.Serialize(ar);
    second.Serialize(ar);
    int32_t outline = 0, closed = 0;
    float r1 = 0, r2 = 0;
    ar >> outline >> closed >> r1 >> r2;
    GeometryLimits::Require(GeometryLimits::InRange(first) && GeometryLimits::InRange(second), "cross: a line point");
    GeometryLimits::Require(GeometryLimits::InRange(r1) && GeometryLimits::InRange(r2), "cross: a radius");
    m_firstLine = first;
    m_secondLine = second;
    m_bOutline = outline;
    m_bClosed = closed;
    m_fRadius1 = r1;
    m_fRadius2 = r2;
}

CDrawObj* CDrawCross::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawCross>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    copy->m_firstLine = m_firstLine;
    copy->m_secondLine = m_secondLine;
    copy->m_fRadius1 = m_fRadius1;
    copy->m_fRadius2 = m_fRadius2;
    // The derived state is copied along with the lines instead of being rebuilt, so the copy takes
    // over the offsets and edges as they stand.
    copy->m_bCrossed = m_bCrossed;
    copy->m_arrLeft1 = m_arrLeft1;
    copy->m_arrRight1 = m_arrRight1;
    copy->m_arrLeft2 = m_arrLeft2;
    copy->m_arrRight2 = m_arrRight2;
    if (m_pCentrePath) copy->m_pCentrePath.reset(m_pCentrePath->Clone());
    // Paths are cloned so that each figure owns its own. A null slot, left where an edge was
    // replaced by corners, is skipped.
    for (size_t i = 0; i < m_pEdgePaths.size(); ++i)
        if (m_pEdgePaths[i]) copy->m_pEdgePaths[i].reset(m_pEdgePaths[i]->Clone());
    return copy;
}

int CDrawCross::GetHandleCount(int mode) const {
    // Modes 0 and 1 use the box handles of CDrawObj; in other modes the handles are the line
    // vertices.
    if (mode == 0 || mode == 1) return CDrawObj::GetHandleCount(mode);
    return LineVertexCount(m_firstLine) + LineVertexCount(m_secondLine);
}

PointF CDrawCross::GetHandle(int n, int mode) const {
    if (mode == 0 || mode == 1) return CDrawObj::GetHandle(n, mode);
    return GetVertex(n, mode);
}

// Passing 2 selects the line vertices whatever mode was asked for.
int CDrawCross::GetVertexCount(int /*mode*/) const { return GetHandleCount(2); }

PointF CDrawCross::GetVertex(int n, int /*mode*/) const {
    const int firstCount = LineVertexCount(m_firstLine);
    // Numbers run through the first line and on into the second: with two vertices each, n = 3 is
    // the second line's first. A number outside both lines ends as (0,0).
    const std::optional<Vuvuva2D> v =
        n <= firstCount ? LineVertex(m_firstLine, n) : LineVertex(m_secondLine, n - firstCount);
    if (!v) return PointF(0, 0);
    PointF p = MapPointBetweenRects(PointF(float(v->x), float(v->y)), m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

int CDrawCross::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (mode == 0 || mode == 1) return CDrawPencil::MoveHandleTo(n, pt, mode);
    // Handles 1 and 2 belong to the first line, 3 and 4 to the second; other numbers change
    // nothing.
    RazevoVari::Bound* line = n == 1 || n == 2 ? &m_firstLine : n == 3 || n == 4 ? &m_secondLine : nullptr;
    if (!line || line->GetCount() == 0) return 0;
    const int j = n > 2 ? n - 2 : n;
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    // Undoes GetVertex in reverse order: world to object frame above, then bounds to reference,
    // where the lines are stored.
    p = MapPointBetweenRects(p, m_rcBound, m_rcReference);
    const int edges = line->GetCount();
    POSITION pos = line->GetModel().FindIndex(j > edges ? edges - 1 : j - 1);
    std::unique_ptr<Edge> e(pos ? line->GetAt(pos) : nullptr);
    if (!e) return 0;
    (j > edges ? e->P2 : e->P1) = Vuvuva2D(p.X, p.Y);
    // The edge from GetAt is a separate object, so the moved end must be written back before the
    // paths are rebuilt.
    line->ModifyEdge(pos, e.get());
    RecalcPath();
    return 0;
}

int CDrawCross::SetLine(RazevoVari::Bound& line, const PointF& p, const PointF& q) {
    m_bPlaced = 0;
    const RazevoVari::Line2D seg(Vuvuva2D(p.X, p.Y), Vuvuva2D(q.X, q.Y));
    line.CreateLineTolerance(&seg);
    // The rebuild lays out the frame for the new line, so it has to come before the rotation is
    // centred.
    RecalcPath();
    CentreRotation();
    return 0;
}

int CDrawCross::SetFirstLine(const PointF& p, const PointF& q) { return SetLine(m_firstLine, p, q); }

int CDrawCross::SetSecondLine(const PointF& p, const PointF& q) { return SetLine(m_secondLine, p, q); }

int CDrawCross::AddPoint(PointF pt) {
    m_firstLine.AddPoint(pt.X, pt.Y);
    RecalcBounds();
    return 0;
}

int CDrawCross::RecalcPath() {
    // With no points in the first line the function leaves before touching anything, so earlier
    // paths and flags remain.
    if (m_firstLine.GetPointCount() == 0) return 0;
    m_pCentrePath = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    m_bCrossed = 0;
    m_arrLeft1.clear(), m_arrRight1.clear(), m_arrLeft2.clear(), m_arrRight2.clear();
    bool has1 = false, has2 = false;
    PointF c1a, c1b, c2a, c2b;
    OffsetLine(m_firstLine, m_fRadius1, *m_pCentrePath, m_arrLeft1, m_arrRight1, has1, c1a, c1b);
    // Slots start as empty paths, which later loops skip. Slots 0 and 1 begin as the first band's
    // right and left edges; 2 and 3 are filled only once there is a second band.
    for (auto& path : m_pEdgePaths) path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    if (has1) {
        m_pEdgePaths[0] = Segment(m_arrRight1[0], m_arrRight1[1]);
        m_pEdgePaths[1] = Segment(m_arrLeft1[0], m_arrLeft1[1]);
    }
    if (m_secondLine.GetCount() > 0)
        OffsetLine(m_secondLine, m_fRadius2, *m_pCentrePath, m_arrLeft2, m_arrRight2, has2, c2a, c2b);
    // OffsetLine adds two points per segment, so either flag being true guarantees that elements 0
    // and 1 exist in that line's arrays.
    if (has1 && has2) {
        const PointF R1[2] = {m_arrRight1[0], m_arrRight1[1]}, L1[2] = {m_arrLeft1[0], m_arrLeft1[1]};
        const PointF R2[2] = {m_arrRight2[0], m_arrRight2[1]}, L2[2] = {m_arrLeft2[0], m_arrLeft2[1]};
        const auto xrr = SegmentsMeet(R1[0], R1[1], R2[0], R2[1]);
        const auto xrl = SegmentsMeet(R1[0], R1[1], L2[0], L2[1]);
        const auto xlr = SegmentsMeet(L1[0], L1[1], R2[0], R2[1]);
        const auto xll = SegmentsMeet(L1[0], L1[1], L2[0], L2[1]);
        // The sign tells on which side of the first line the second one starts. With the first
        // from (0,0) to (100,0) and the second starting at (50,-50), the value is 5000, so s is
        // true: it starts on the left side.
        const double cross = (double(c2a.X) - c1a.X) * (double(c1b.Y) - c1a.Y) -
                             (double(c2a.Y) - c1a.Y) * (double(c1b.X) - c1a.X);
        const bool s = cross > 0;
        const PointF shift(kLoneEndShift, kLoneEndShift);
        // Whether the bands join is decided by the centre lines; edges that merely overlap leave
        // both bands separate.
        if (!SegmentsMeet(c1a, c1b, c2a, c2b)) {
            m_pEdgePaths[2] = Segment(R2[0], R2[1] + shift);
            m_pEdgePaths[3] = Segment(L2[0], L2[1] + shift);
        } else {
            m_bCrossed = 1;
            // A full crossing: four corners, ordered so that each ends at a band end where the
            // next begins. JoinedEdges relies on this order to walk round the outline.
            if (xrr && xrl && xlr && xll) {
                if (!s) {
                    m_pEdgePaths[0] = Corner(R2[0], *xrr, R1[1]);
                    m_pEdgePaths[1] = Corner(L1[1], *xlr, R2[1]);
                    m_pEdgePaths[2] = Corner(L2[1], *xll, L1[0]);
                    m_pEdgePaths[3] = Corner(R1[0], *xrl, L2[0]);
                } else {
                    // With radii of 10 and a second line (50,-50) to (50,50), the corners turn at
                    // (60,10), (60,-10), (40,-10) and (40,10). The first ends at (100,10) and the
                    // second starts at (100,-10), the two sides of the first band's end.
                    m_pEdgePaths[0] = Corner(L2[1], *xrl, R1[1]);
                    m_pEdgePaths[1] = Corner(L1[1], *xll, L2[0]);
                    m_pEdgePaths[2] = Corner(R2[0], *xlr, L1[0]);
                    m_pEdgePaths[3] = Corner(R1[0], *xrr, R2[1]);
                }
            } else if (xrr && xrl) {
                // The second band comes from the right and stops inside the first. From (50,50) to
                // (50,0) with radii of 10, the corners turn at (60,10) and (40,10).
                if (!s) {
                    m_pEdgePaths[2] = Corner(R1[1], *xrr, R2[0]);
                    m_pEdgePaths[3] = Corner(L2[0], *xrl, R1[0]);
                    // The two corners take over the ends of the right edge and leave the mouth
                    // open, so the straight edge is dropped; slot 1 keeps the left edge whole.
                    m_pEdgePaths[0].reset();
                }
            } else if (xlr && xll) {
                // The mirror case: the second band comes from the left, so the left edge is opened
                // and the right one stays.
                if (s) {
                    m_pEdgePaths[2] = Corner(L1[1], *xll, L2[0]);
                    m_pEdgePaths[3] = Corner(R2[0], *xlr, L1[0]);
                    m_pEdgePaths[1].reset();
                }
            }
        }
    }
    RectF r = LineFrames::Bounds(m_arrLeft1, m_arrRight1);
    for (const auto& path : m_pEdgePaths) {
        if (!path || path->GetPointCount() == 0) continue;
        RectF e;
        path->GetBounds(&e);
        NormalizeRectF(e);
        // Only the width is tested, so an exactly vertical edge is left out. A vertical edge of a
        // separate second band still counts, because the end shift makes it 1 wide.
        if (e.Width > kWideEnough) RectF::Union(r, r, e);
    }
    LineFrames::LayOut(*this, LineFrames::Thicken(r), true, false);
    return 0;
}

void CDrawCross::MoveBy(double dx, double dy) { LineFrames::MoveFrame(*this, dx, dy, true); }

std::vector<PointF> CDrawCross::GetOutlinePoints() const {
    // Only the first line contributes to these points.
    return LineFrames::SplinePoints(m_firstLine, m_fTension, FrameMatrix(), m_matTransform);
}

int CDrawCross::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    if (CDrawObj::GetPropertyValue(name, value)) return 1;
    if (name == "半径1") value = m_fRadius1;
    else if (name == "半径2") value = m_fRadius2;
    else return 0;
    return 1;
}

int CDrawCross::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    if (CDrawObj::SetPropertyValue(name, value)) return 1;
    float* radius = name == "半径1" ? &m_fRadius1 : name == "半径2" ? &m_fRadius2 : nullptr;
    if (!radius) return 0;
    // A value that does not convert to a number leaves the radius as it was.
    if (const std::optional<float> v = PropertyConv::ToFloat(value)) {
        *radius = *v;
        // The offsets, edges and bounds all depend on the radius.
        RecalcPath();
    }
    return 0;
}

int CDrawCross::GetNearestOutlinePoint(PointF& pt) const {
    if (!m_pCentrePath) return 0;
    // Snaps to the centre lines, not to the band edges, and works on a copy because Transform and
    // Flatten change a path in place.
    GraphicsPath path(*m_pCentrePath);
    const Matrix frame = FrameMatrix();
    path.Transform(&frame);
    path.Flatten(&m_matTransform, kNearestFlatness);
    return LineFrames::SnapNearest(path.Points(), pt);
}

std::unique_ptr<GraphicsPath> CDrawCross::JoinedEdges(const Matrix& frame) const {
    auto joined = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    for (const auto& path : m_pEdgePaths) {
        if (!path || path->GetPointCount() == 0) continue;
        GraphicsPath copy(*path);
        copy.Transform(&frame);
        // Connecting adds a straight line from the end of one edge to the start of the next, and
        // these lines become the band ends; CloseFigure supplies the last one.
        joined->AddPath(&copy, true);
    }
    joined->CloseFigure();
    return joined;
}

void CDrawCross::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pCentrePath) return;
    {
        ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        const Matrix f = FrameMatrix();
        // Separate bands are filled only when the outline flag is set, crossed ones in either
        // case.
        if (m_bOutline || m_bCrossed) FillPath(g, JoinedEdges(f).get(), m_fill);
        if (m_bOutline && m_bCrossed) {
            DrawOutline(g, JoinedEdges(f).get(), m_line);
        } else {
            // Edges stroked one by one leave the band ends open, unlike the joined outline above.
            for (const auto& path : m_pEdgePaths) {
                if (!path || path->GetPointCount() == 0) continue;
                GraphicsPath copy(*path);
                copy.Transform(&f);
                DrawOutline(g, &copy, m_line);
            }
        }
    }
    // Drawn after the block so that the world frame has gone out of scope; GetHandle already
    // answers in world coordinates.
    DrawHandleMarks(g);
}

void CDrawCross::DrawShadow(Gdiplus::Graphics* g) {
    // Bands that do not meet cast no shadow, whatever the shadow style.
    if (!g || !m_pCentrePath || !m_bCrossed || m_shadow->GetShadowStyle() <= 0) return;
    const PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
    DrawShadowFill(g, JoinedEdges(FrameMatrix()).get(), m_shadow);
}

void CDrawCross::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g || !m_pCentrePath) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    g->MultiplyTransform(&m_matShadow);
    // This pass strokes the centre lines, not the bands, again on a copy so that the cached path
    // stays in the reference frame.
    GraphicsPath copy(*m_pCentrePath);
    const Matrix f = FrameMatrix();
    copy.Transform(&f);
    DrawPathPen(g, &copy);
}

// Callers get a null pointer for this figure and must be ready for it.
std::unique_ptr<GraphicsPath> CDrawCross::GetTransformedPath() const { return nullptr; }
