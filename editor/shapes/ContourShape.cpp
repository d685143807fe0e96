#include "editor/shapes/ContourShape.h"

#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "editor/shapes/ShapePasses.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::MatrixOrderAppend;
using Gdiplus::PointF;
using Gdiplus::RectF;
using RazevoVari::Arc2D;
using RazevoVari::Edge;
using RazevoVari::LineSeg2D;
using RazevoVari::Vuvuva2D;
using namespace ShapePasses;

namespace {

constexpr float kMinExtent = 0.1f;         // a path extent below kTinyExtent counts as this
constexpr double kTinyExtent = 1e-10;
constexpr float kOutlineFlatness = 0.25f;  // winding outline of the passes
constexpr float kNearestFlatness = 0.05f;  // nearest outline point
constexpr float kPointsFlatness = 0.001f;  // outline points
constexpr float kBendOffset = 0.01f;       // an edge bends through the dragged point moved by this
constexpr float kVertexSnapMargin = 3.0f;  // HitTestNodeVertex widens the handle square by this

PointF ToPoint(const Vuvuva2D& v) { return PointF(float(v.x), float(v.y)); }

// The arc edge of a contour, or null for a segment.
const Arc2D* AsArc(const Edge* e) { return e && e->type == RazevoVari::kEdgeArc ? dynamic_cast<const Arc2D*>(e) : nullptr; }

// Adds the edge to the path: a segment, or an arc of positive radius as a circular arc (angles in
// degrees, clockwise on screen like the geometry library's); an arc that has no circle as its chord.
void AddEdge(GraphicsPath& path, const Edge& e) {
    const Arc2D* arc = AsArc(&e);
    if (arc && arc->radius > 0) {
        const double r = arc->radius;
        path.AddArc(float(arc->center.x - r), float(arc->center.y - r), float(2 * r), float(2 * r),
                    float(arc->startAngle / kRadiansPerDegree), float((arc->endAngle - arc->startAngle) / kRadiansPerDegree));
    } else if (e.type == RazevoVari::kEdgeSegment || arc) {
        path.AddLine(ToPoint(e.P1), ToPoint(e.P2));
    }
}

// Calls fn with each edge of the contour from the first.
template <class Fn> void ForEachEdge(const RazevoVari::Bound& contour, Fn fn) {
    POSITION pos = contour.GetHeadPosition();
    for (int i = 0; i < contour.GetCount() && pos; ++i) {
        std::unique_ptr<Edge> e(contour.GetNext(pos));
        if (e) fn(*e);
    }
}

// The edge at a zero-based index, as a new object; null outside the list.
std::unique_ptr<Edge> EdgeAt(const RazevoVari::Bound& contour, int index, POSITION& pos) {
    pos = contour.GetModel().FindIndex(index);
    return std::unique_ptr<Edge>(pos ? contour.GetAt(pos) : nullptr);
}

}  // namespace

CDrawContourShape::CDrawContourShape(CDrawObj* owner) : CDrawShape(owner) {}

CDrawContourShape::~CDrawContourShape() = default;

// --- frame mapping ---------------------------------------------------------------------------------

Matrix CDrawContourShape::FrameMatrix() const { return FrameMapping(m_rcReference, m_rcBound); }

std::unique_ptr<GraphicsPath> CDrawContourShape::FramedPathCopy() const {
    if (!m_pPath) return nullptr;
    std::unique_ptr<GraphicsPath> path(m_pPath->Clone());
    const Matrix frame = FrameMatrix();
    path->Transform(&frame);
    return path;
}

std::unique_ptr<GraphicsPath> CDrawContourShape::PassPathCopy() const {
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    // Overlapping parts of the contour merge into one outer outline.
    if (path && m_bOutline) path->WindingModeOutline(nullptr, kOutlineFlatness);
    return path;
}

bool CDrawContourShape::CastsShadow() const { return m_pPath && m_contour->closed; }

// --- contour path ----------------------------------------------------------------------------------

void CDrawContourShape::AddEdges(GraphicsPath& path, const RazevoVari::Bound& contour) {
    // A segment straight from its two vertices, as its edge object would give them; an arc through
    // its edge object. (Every rebuild of every figure comes here: no edge object per segment.)
    const RazevoVari::CEdgeList& ring = contour.GetBound();
    const auto& model = contour.GetModel();
    // A contour of segments takes a point per edge and its start; arcs add more as they come.
    if (path.GetPointCount() == 0) path.Reserve(contour.GetCount() + 1);
    POSITION pos = model.GetHeadPosition();
    for (int i = 0; i < contour.GetCount() && pos; ++i) {
        const RazevoVari::EdgeStru& e = model.GetAt(pos);
        if (e.type == RazevoVari::kEdgeSegment) {
            path.AddLine(ToPoint(ring.GetAt(e.start)), ToPoint(ring.GetAt(ring.Next(e.start))));
        } else if (std::unique_ptr<Edge> edge{contour.GetAt(pos)}) {
            AddEdge(path, *edge);
        }
        model.GetNext(pos);
    }
}

std::unique_ptr<GraphicsPath> CDrawContourShape::BuildEdgePath() const {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    AddEdges(*path, m_contour);
    return path;
}

int CDrawContourShape::RebuildContourPath(bool closeFigure) {
    if (m_contour->GetCount() == 0) return 0;
    std::unique_ptr<GraphicsPath> path = BuildEdgePath();
    if (closeFigure) path->CloseFigure();
    RectF b;
    path->GetBounds(&b);
    return LayOutPath(std::move(path), b);
}

int CDrawContourShape::LayOutPath(std::unique_ptr<GraphicsPath> path, RectF b) {
    NormalizeRectF(b);
    if (b.Width < kTinyExtent) b.Width = kMinExtent;
    if (b.Height < kTinyExtent) b.Height = kMinExtent;
    TakePath(std::move(path));
    m_rcSaved = b;

    // A figure that has not been laid out yet (or whose frame is still empty) takes the path's
    // bounds; afterwards the bounds keep the figure's scale and position. A contour whose bounds did
    // not change keeps its bounds exactly.
    const bool laidOut = m_bPlaced && m_rcReference.Width != 0 && m_rcReference.Height != 0;
    if (!laidOut || m_rcBound.Equals(m_rcReference)) {
        // Not laid out yet, or drawn at its own scale: the bounds are the path's, exactly (a mapping
        // through equal frames would only add rounding).
        m_rcBound = b;
    } else if (!b.Equals(m_rcReference)) {
        const PointF p1 = MapPointBetweenRects(PointF(b.X, b.Y), m_rcReference, m_rcBound);
        const PointF p2 = MapPointBetweenRects(PointF(b.X + b.Width, b.Y + b.Height), m_rcReference, m_rcBound);
        m_rcBound = RectF(p1.X, p1.Y, p2.X - p1.X, p2.Y - p1.Y);
    }
    m_rcReference = b;
    m_bPlaced = 1;
    if (!m_bFillAdjusted) m_rcLayout = m_rcBound;
    return 0;
}

void CDrawContourShape::CentreRotation() {
    m_ptRotateCenter = PointF(m_rcReference.X + m_rcReference.Width * 0.5f, m_rcReference.Y + m_rcReference.Height * 0.5f);
}

// --- handles ---------------------------------------------------------------------------------------

int CDrawContourShape::NodeCountOf(const RazevoVari::Bound& contour) {
    const int edges = contour.GetCount();
    return edges == 0 ? 0 : 2 * edges + (contour.closed ? 0 : 1);
}

int CDrawContourShape::GetNodeCount() const { return NodeCountOf(m_contour); }

int CDrawContourShape::GetHandleCount(int mode) const {
    return mode == 0 || mode == 1 ? CDrawObj::GetHandleCount(mode) : GetNodeCount();
}

bool CDrawContourShape::NodeVertex(const RazevoVari::Bound& contour, int n, Vuvuva2D& v) {
    const int edges = contour.GetCount();
    if (n < 1 || n > NodeCountOf(contour)) return false;
    POSITION pos = nullptr;
    if (n <= 2 * edges) {
        const std::unique_ptr<Edge> e = EdgeAt(contour, (n - 1) / 2, pos);
        if (!e) return false;
        if (n % 2 == 1) v = e->P1;
        else if (const Arc2D* arc = AsArc(e.get())) v = arc->mid;
        else v = (e->P1 + e->P2) / 2;
    } else {
        const std::unique_ptr<Edge> e = EdgeAt(contour, edges - 1, pos);
        if (!e) return false;
        v = e->P2;
    }
    return true;
}

PointF CDrawContourShape::GetNodeHandle(int n) const {
    Vuvuva2D v;
    if (!NodeVertex(m_contour, n, v)) return PointF(0, 0);
    PointF p = MapPointBetweenRects(ToPoint(v), m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

PointF CDrawContourShape::GetHandle(int n, int mode) const {
    return mode == 0 || mode == 1 ? CDrawObj::GetHandle(n, mode) : GetNodeHandle(n);
}

int CDrawContourShape::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (mode == 0 || mode == 1) return CDrawObj::MoveHandleTo(n, pt, mode);
    if (n < 1 || n > GetNodeCount()) return 0;
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    p = MapPointBetweenRects(p, m_rcBound, m_rcReference);
    DragNode(m_contour.Edit(), n, Vuvuva2D(p.X, p.Y));
    RecalcPath();
    return 0;
}

void CDrawContourShape::DragNode(RazevoVari::Bound& contour, int n, Vuvuva2D q) {
    const int edges = contour.GetCount();
    if (n < 1 || n > NodeCountOf(contour)) return;
    POSITION pos = nullptr;
    if (n > 2 * edges) {  // the last vertex of an open contour
        std::unique_ptr<Edge> e = EdgeAt(contour, edges - 1, pos);
        e->P2 = q;
        contour.ModifyEdge(pos, e.get());
    } else if (n % 2 == 1) {  // a vertex: the edges on both sides follow
        std::unique_ptr<Edge> e = EdgeAt(contour, (n - 1) / 2, pos);
        e->P1 = q;
        contour.ModifyEdge(pos, e.get());
    } else {  // an edge handle bends the edge through the point
        const std::unique_ptr<Edge> e = EdgeAt(contour, (n - 1) / 2, pos);
        Arc2D arc;
        if (arc.CreateFrom3P(e->P1, e->P2, Vuvuva2D(q.x + kBendOffset, q.y + kBendOffset)) == 0) {
            contour.ModifyEdge(pos, &arc);
        } else {
            // No circle through the three points (the point lies on the chord): the edge is straight.
            const LineSeg2D chord(e->P1, e->P2);
            contour.ModifyEdge(pos, &chord);
        }
    }
}

int CDrawContourShape::HitTestNodeVertex(PointF& pt) const {
    const float half = m_fHandleSize + kVertexSnapMargin;
    const int count = GetNodeCount();
    for (int i = 1; i <= count; ++i) {
        const PointF h = GetNodeHandle(i);
        if (RectF(h.X - half, h.Y - half, 2 * half, 2 * half).Contains(pt)) {
            pt = h;
            return i;
        }
    }
    return -1;
}

// --- feedback --------------------------------------------------------------------------------------

void CDrawContourShape::StrokeBoundFrame(CDC* dc, RectF rc) {
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    WorldFrame frame(&g, m_nSmoothingMode, m_matTransform);
    NormalizeRectF(rc);
    if (auto pen = StylePen(kDottedStyle, kFrameGreen, 0)) g.DrawRectangle(pen.get(), rc);
}

void CDrawContourShape::DrawBoundFrame(CDC* dc) { StrokeBoundFrame(dc, GetPosition()); }

void CDrawContourShape::DrawTracker(CDC* dc, int mode) {
    DrawBoundFrame(dc);
    if (!dc || !dc->GetSafeHdc() || mode < 0 || mode > 3) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    auto outline = StylePen(kSolidStyle, kHandleOutline, 0);
    Gdiplus::SolidBrush gold{Gdiplus::Color(kCentreGold)};
    Gdiplus::SolidBrush orange{Gdiplus::Color(kRotateOrange)};
    Gdiplus::SolidBrush green{Gdiplus::Color(kFrameGreen)};
    Gdiplus::SolidBrush yellow{Gdiplus::Color(kEdgeYellow)};
    const bool box = mode == 0 || mode == 1;
    const NodeMarks marks = box ? NodeMarks::Alternating : NodeHandleMarks(mode);
    const float s = m_fHandleSize;
    const int count = GetHandleCount(mode);
    for (int i = 1; i <= count; ++i) {
        const PointF p = GetHandle(i, mode);
        const RectF rc(p.X - s, p.Y - s, 2 * s, 2 * s);
        const bool edge = marks == NodeMarks::Alternating && i % 2 == 0;
        const bool round = box ? (i == 9 || i == 10) : edge;
        Gdiplus::SolidBrush* fill = &green;
        if (box && i == 9) fill = &gold;
        else if (box && i == 10) fill = &orange;
        else if (box ? i == 11 : edge || marks == NodeMarks::YellowSquares) fill = &yellow;
        if (round) {
            g.FillEllipse(fill, rc);
            if (outline) g.DrawEllipse(outline.get(), rc);
        } else {
            g.FillRectangle(fill, rc);
            if (outline) g.DrawRectangle(outline.get(), rc);
        }
    }
    g.EndContainer(state);
}

void CDrawContourShape::DrawHandleMarks(Gdiplus::Graphics* g) {
    if (!g || !m_bShowMarks) return;
    std::vector<PointF> points;
    for (int i = 1; i <= GetNodeCount(); ++i) points.push_back(GetNodeHandle(i));
    DrawMarkCrosses(g, m_nSmoothingMode, points);
}

// --- outline -----------------------------------------------------------------------------------------

int CDrawContourShape::HitTestOutline(const PointF& pt, int /*mode*/) const {
    if (!m_pPath) return 0;
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    const Gdiplus::Pen pen(Gdiplus::Color(kHandleOutline), m_line->GetLineWidth() + 0.5f * m_fPickDistance);
    if (!path->IsOutlineVisible(p, &pen)) return 0;
    PointF onOutline = pt;
    return GetNearestOutlinePoint(onOutline) ? 1 : 0;
}

std::vector<PointF> CDrawContourShape::GetOutlinePoints() const {
    if (m_contour->GetCount() == 0) return {};
    std::unique_ptr<GraphicsPath> path = BuildEdgePath();
    const Matrix frame = FrameMatrix();
    path->Transform(&frame);
    path->Transform(&m_matTransform);
    path->Flatten(nullptr, kPointsFlatness);
    return path->Points();
}

int CDrawContourShape::GetNearestOutlinePoint(PointF& pt) const {
    if (m_contour->GetCount() < 2) return 0;
    return NearestOnEdges({&*m_contour}, pt);
}

int CDrawContourShape::NearestOnEdges(const std::vector<const RazevoVari::Bound*>& contours, PointF& pt) const {
    GraphicsPath straight, arcs;
    for (const RazevoVari::Bound* contour : contours)
        ForEachEdge(*contour, [&](const Edge& e) {
            const Arc2D* arc = AsArc(&e);
            GraphicsPath& into = arc && arc->radius > 0 ? arcs : straight;
            into.StartFigure();
            AddEdge(into, e);
        });
    const Matrix frame = FrameMatrix();
    straight.Transform(&frame);
    arcs.Transform(&frame);

    const float reach = m_line->GetLineWidth() + 0.5f * m_fPickDistance;
    const PointF centre = GetRotateCenter();
    straight.Flatten(&m_matTransform, kNearestFlatness);
    const std::vector<PointF>& ends = straight.Points();
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
        const std::optional<PointF> x = SegmentsIntersect(ends[i], ends[i + 1], pt, centre);
        if (x && PointDistance(x->X, x->Y, pt.X, pt.Y) <= reach) {
            pt = *x;
            return 1;
        }
    }
    arcs.Flatten(&m_matTransform, kNearestFlatness);
    for (const PointF& q : arcs.Points()) {
        if (q.X <= pt.X && pt.X < q.X + reach && q.Y <= pt.Y && pt.Y < q.Y + reach) {
            pt = q;
            return 1;
        }
    }
    return 0;
}

// --- point list --------------------------------------------------------------------------------------

int CDrawContourShape::AddPoint(PointF pt) {
    m_contour.Edit().AddPoint(pt.X, pt.Y);
    RecalcBounds();
    return 0;
}

void CDrawContourShape::MoveLastPoint(float x, float y) {
    if (m_contour->GetPointCount() == 0) return;
    RazevoVari::Bound& contour = m_contour.Edit();
    contour.SetPointAt(contour.GetPointTailPosition(), Vuvuva2D(x, y));
    if (m_contour->GetCount() > 0) {
        const Vuvuva2D first = m_contour->GetPointAt(m_contour->GetModel().GetHead().start);
        const float s = m_fHandleSize;
        const bool closing = RectF(float(first.x) - s / 2, float(first.y) - s / 2, s, s).Contains(x, y);
        m_bClosed = closing ? 1 : 0;
        m_createCursor = closing ? CursorSlot::Table(30) : CursorSlot::Sys(CursorSlot::System::Cross);
    }
    RecalcBounds();
}

int CDrawContourShape::DeleteLastPoint() {
    CentreRotation();
    return m_contour.Edit().DelEndPoint();
}

int CDrawContourShape::GetPointCount() const { return m_contour->GetPointCount(); }

int CDrawContourShape::CloseFigure() {
    m_contour.Edit().CloseFigure();
    const int result = RecalcPath();
    CentreRotation();
    return result;
}

// --- copying and the record ----------------------------------------------------------------------------

void CDrawContourShape::CopyContourTo(CDrawContourShape& copy, int copyGuid) const {
    CopyShapeTo(copy, copyGuid);
    copy.m_contour = m_contour;
    copy.m_bClosed = m_bClosed;
    copy.m_fTension = m_fTension;
    copy.m_bOutline = m_bOutline;
}

void CDrawContourShape::ExchangeContour(CArchive& ar) {
    // Storing only reads the contour, which may be shared; loading fills one of the figure's own.
    if (ar.IsStoring()) const_cast<RazevoVari::Bound&>(*m_contour).Serialize(ar);
    else m_contour.Edit().Serialize(ar);
}

void CDrawContourShape::SerializeContour(CArchive& ar) {
    ExchangeContour(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_bOutline);
        return;
    }
    int32_t outline = 0;
    ar >> outline;
    m_bOutline = outline;
    GeometryLimits::Require(GeometryLimits::InRange(m_contour), "contour: a vertex");
}
