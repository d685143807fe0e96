/*
 * Holds a figure made of several point lists and turns them into one path for drawing. New points
 * go to the last list, RecalcPath merges all lists and lays the path out, and drawing uses a copy
 * of the result. Vertices are mapped from m_rcReference to m_rcBound and then through the world
 * matrix; a pointer position takes the same way back. Node editing needs its calls in order:
 * HitTest marks a node in each list, and MoveHandleTo moves the marked ones.
 */
#include "editor/shapes/lines/DrawLines.h"

#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "geometry/Edge2D.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using RazevoVari::Vuvuva2D;
using namespace ShapePasses;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawLines>(CDrawLines::kKind);

constexpr float kListHitHalf = 5.0f;  // a list's node is under the pointer within this (a 10 x 10 square)
constexpr float kOutlineFlatness = 0.25f;
constexpr float kPointsFlatness = 0.001f;

bool BoxMode(int mode) { return mode == 0 || mode == 1 || mode == 3; }

PointF ToPoint(const Vuvuva2D& v) { return PointF(float(v.x), float(v.y)); }

}  // namespace

CDrawLines::CDrawLines(CDrawObj* owner) : CDrawContourShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Lines";
    m_bPlaced = 0;
}

CDrawLines::~CDrawLines() = default;

// --- record and copy -----------------------------------------------------------------------------------

void CDrawLines::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_bOutline) << int32_t(m_lstBounds.size());
        for (BoundStruct& list : m_lstBounds) list.m_bound.Serialize(ar);
        return;
    }
    int32_t outline = 0, count = 0;
    ar >> outline >> count;
    if (count < 0) throw CArchiveException(CArchiveException::badFormat, "multi-polyline: negative list count");
    // The lists are read into a local and moved into the figure at the end, so a throw at a vertex
    // leaves m_bOutline and m_lstBounds as they were.
    std::list<BoundStruct> lists;
    for (int32_t i = 0; i < count; ++i) {
        BoundStruct list;
        list.m_bound.Serialize(ar);
        GeometryLimits::Require(GeometryLimits::InRange(list.m_bound), "multi-polyline: a vertex");
        lists.push_back(std::move(list));
    }
    m_bOutline = outline;
    m_lstBounds = std::move(lists);
}

CDrawObj* CDrawLines::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawLines>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    copy->m_lstBounds = m_lstBounds;
    copy->m_bNewList = m_bNewList;
    return copy;
}

// --- path ------------------------------------------------------------------------------------------------

std::unique_ptr<GraphicsPath> CDrawLines::ListsPath() const {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    for (const BoundStruct& list : m_lstBounds) {
        GraphicsPath piece(Gdiplus::FillModeAlternate);
        AddEdges(piece, list.m_bound);
        // False keeps the piece apart from the figure before it; with true GDI+ would draw a line
        // from one list to the next.
        path->AddPath(&piece, false);
    }
    return path;
}

int CDrawLines::RecalcPath() {
    bool anyEdge = false;
    // A list with a single point has no edge. When no list has one, the method returns before it
    // touches the path or the rectangles, which keep their earlier values.
    for (const BoundStruct& list : m_lstBounds) anyEdge = anyEdge || list.m_bound.GetCount() > 0;
    if (!anyEdge) return 0;
    std::unique_ptr<GraphicsPath> path = ListsPath();
    RectF b;
    path->GetBounds(&b);
    return LayOutPath(std::move(path), b);
}

int CDrawLines::MoveTo(const RectF& rc) {
    // Only m_rcBound changes; the contour coordinates stay, because the mapping from m_rcReference
    // to m_rcBound carries the move or the resize.
    if (rc.Equals(m_rcBound)) return 0;
    m_rcBound = rc;
    return 1;
}

std::vector<PointF> CDrawLines::GetOutlinePoints() const {
    if (m_lstBounds.empty()) return {};
    std::unique_ptr<GraphicsPath> path = ListsPath();
    const Gdiplus::Matrix frame = FrameMatrix();
    // The bounds mapping has to come before the world matrix, and flattening comes last so that
    // its tolerance is measured in the units of the returned points.
    path->Transform(&frame);
    path->Transform(&m_matTransform);
    path->Flatten(nullptr, kPointsFlatness);
    return path->Points();
}

int CDrawLines::GetNearestOutlinePoint(PointF& pt) const {
    if (m_lstBounds.empty()) return 0;
    std::vector<const RazevoVari::Bound*> contours;
    for (const BoundStruct& list : m_lstBounds) contours.push_back(&list.m_bound);
    return NearestOnEdges(contours, pt);
}

// --- handles ----------------------------------------------------------------------------------------------

int CDrawLines::ListNodeCount(const RazevoVari::Bound& b) {
    if (b.GetPointCount() == 0) return 0;
    // Each edge gives two nodes and an open list adds one for its free end. Three open points make
    // 2 edges and 5 nodes, a closed triangle 3 edges and 6, a single point no edge and 1 node.
    return 2 * b.GetCount() + (b.closed ? 0 : 1);
}

bool CDrawLines::ListNode(const RazevoVari::Bound& b, int local, Vuvuva2D& v) {
    if (b.GetCount() == 0) {
        // A list of one point: its only node is that point.
        if (local != 1 || b.GetPointCount() == 0) return false;
        v = b.GetPointAt(b.GetPointHeadPosition());
        return true;
    }
    return NodeVertex(b, local, v);
}

int CDrawLines::NodeTotal() const {
    int total = 0;
    for (const BoundStruct& list : m_lstBounds) total += ListNodeCount(list.m_bound);
    return total;
}

PointF CDrawLines::NodeHandle(int h) const {
    int start = 0;
    for (const BoundStruct& list : m_lstBounds) {
        const int count = ListNodeCount(list.m_bound);
        // Subtracting the nodes of the lists already passed gives the number within this list.
        // With lists of 5 and 6 nodes, h = 7 is past the first, start becomes 5, and node 2 of the
        // second is taken.
        const int local = h - start;
        if (local >= 1 && local <= count) {
            Vuvuva2D v;
            if (!ListNode(list.m_bound, local, v)) return PointF(0, 0);
            PointF p = MapPointBetweenRects(ToPoint(v), m_rcReference, m_rcBound);
            TransformPoint(p);
            return p;
        }
        start += count;
    }
    return PointF(0, 0);
}

int CDrawLines::GetHandleCount(int mode) const { return BoxMode(mode) ? CDrawObj::GetHandleCount(mode) : NodeTotal(); }

PointF CDrawLines::GetHandle(int n, int mode) const {
    return BoxMode(mode) ? CDrawObj::GetHandle(n, mode) : NodeHandle(n);
}

int CDrawLines::GetVertexCount(int /*mode*/) const { return NodeTotal(); }

PointF CDrawLines::GetVertex(int n, int /*mode*/) const { return NodeHandle(n); }

CursorSlot CDrawLines::NodeModeCursor(const CDrawObj& obj, int n, int mode) {
    // Naming CDrawObj makes this a direct call. For a CDrawLines a virtual call would reach its
    // GetHandleCursor and come back here without end.
    if (mode == 1 || mode == 3) return obj.CDrawObj::GetHandleCursor(n, mode);
    if (mode == 2 || n == 9) return CursorSlot::Sys(CursorSlot::System::Cross);
    // CDrawObj's box cursors run through the same cycle from the same starting cursors.
    return obj.CDrawObj::GetHandleCursor(n >= 1 && n <= 8 ? n : 1, 1);
}

CursorSlot CDrawLines::GetHandleCursor(int n, int mode) const { return NodeModeCursor(*this, n, mode); }

int CDrawLines::HitTest(const PointF& pt, int mode) const {
    if (mode == 0) return CDrawObj::HitTest(pt, 0);
    const int hit = CDrawObj::HitTest(pt, mode);
    // A miss ends here, so the node numbers recorded by an earlier test stay in the lists.
    if (hit == 0 || BoxMode(mode)) return hit;
    int start = 0;
    for (const BoundStruct& list : m_lstBounds) {
        const int count = ListNodeCount(list.m_bound);
        // Cleared first, so that a list with no node at the pointer is left out of the next drag.
        list.m_nHitHandle = 0;
        for (int j = 1; j <= count; ++j) {
            const PointF h = NodeHandle(start + j);
            if (RectF(h.X - kListHitHalf, h.Y - kListHitHalf, 2 * kListHitHalf, 2 * kListHitHalf).Contains(pt)) {
                list.m_nHitHandle = j;
                break;
            }
        }
        start += count;
    }
    return hit;
}

int CDrawLines::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (BoxMode(mode)) return CDrawObj::MoveHandleTo(n, pt, mode);
    PointF p = pt;
    // The steps of NodeHandle are undone in reverse order, world matrix first. If the matrix can't
    // be inverted, nothing moves and the answer is 0.
    if (!InverseTransformPoint(p)) return 0;
    p = MapPointBetweenRects(p, m_rcBound, m_rcReference);
    for (BoundStruct& list : m_lstBounds) {
        // In node modes n is not used; the numbers left by HitTest choose the nodes. The target
        // was worked out before the loop, so all of them get the same contour point even though
        // RecalcPath runs after each move.
        if (list.m_nHitHandle <= 0) continue;
        if (list.m_bound.GetCount() == 0) {
            list.m_bound.SetPointAt(list.m_bound.GetPointHeadPosition(), Vuvuva2D(p.X, p.Y));
        } else {
            DragNode(list.m_bound, list.m_nHitHandle, Vuvuva2D(p.X, p.Y));
        }
        RecalcPath();
    }
    return 1;
}

int CDrawLines::MoveHandleToWithKeys(int n, const PointF& pt, int mode, unsigned keys) {
    if (!(keys & kKeyControl) || mode == 2) return MoveHandleTo(n, pt, mode);
    return CDrawObj::MoveHandleToWithKeys(n, pt, mode, keys);
}

// --- drawing -------------------------------------------------------------------------------------------------

void CDrawLines::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    {
        // The inner block ends the world frame before the marks are drawn, because NodeHandle has
        // already put their points through the world matrix.
        WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        std::unique_ptr<GraphicsPath> path = PassPathCopy();
        FillPath(g, path.get(), m_fill);
        DrawOutline(g, path.get(), m_line);
    }
    DrawHandleMarks(g);
}

void CDrawLines::DrawHandleMarks(Gdiplus::Graphics* g) {
    if (!g || !m_bShowMarks) return;
    std::vector<PointF> points;
    for (int i = 1; i <= NodeTotal(); ++i) points.push_back(NodeHandle(i));
    DrawMarkCrosses(g, m_nSmoothingMode, points);
}

// --- point lists ---------------------------------------------------------------------------------------------

int CDrawLines::AddPoint(PointF pt) {
    // Setting m_bNewList makes the next point open another list; the flag is then cleared, so
    // later points extend that one.
    if (m_bNewList || m_lstBounds.empty()) {
        BoundStruct list;
        list.m_bound.AddPoint(pt.X, pt.Y);
        m_lstBounds.push_back(std::move(list));
        m_bNewList = 0;
    } else {
        m_lstBounds.back().m_bound.AddPoint(pt.X, pt.Y);
    }
    RecalcPath();
    return 0;
}

void CDrawLines::MoveLastPoint(float x, float y) {
    if (m_lstBounds.empty()) return;
    RazevoVari::Bound& b = m_lstBounds.back().m_bound;
    if (b.GetPointCount() == 0) return;
    b.SetPointAt(b.GetPointTailPosition(), Vuvuva2D(x, y));
    // Closing is judged only once there is an edge. With a handle size of 8 and a first point at
    // (100, 100), the square runs from 96 up to but not including 104 on both axes. m_bClosed and
    // the cursor only report the match; CloseFigure does the closing.
    if (b.GetCount() > 0) {
        const Vuvuva2D first = b.GetPointAt(b.GetModel().GetHead().start);
        const float s = m_fHandleSize;
        const bool closing = RectF(float(first.x) - s / 2, float(first.y) - s / 2, s, s).Contains(x, y);
        m_bClosed = closing ? 1 : 0;
        m_createCursor = closing ? CursorSlot::Table(30) : CursorSlot::Sys(CursorSlot::System::Cross);
    }
    RecalcBounds();
}

int CDrawLines::DeleteLastPoint() {
    // The entry stays in m_lstBounds even when no point is left in it; such a list counts zero
    // nodes.
    if (!m_lstBounds.empty()) m_lstBounds.back().m_bound.DelEndPoint();
    CentreRotation();
    return 1;
}

int CDrawLines::GetPointCount() const {
    int count = 0;
    for (const BoundStruct& list : m_lstBounds) count += list.m_bound.GetPointCount();
    return count;
}

int CDrawLines::CloseFigure() {
    if (!m_lstBounds.empty()) m_lstBounds.back().m_bound.CloseFigure();
    const int result = RecalcPath();
    CentreRotation();
    return result;
}

int CDrawLines::AppendBounds(const CDrawLines& source) {
    // The source must be another figure, since the loop below appends to m_lstBounds while it
    // walks the source's lists.
    if (source.m_lstBounds.empty()) return 0;
    // Source contour -> source bounds -> world -> this figure's bounds -> this figure's contour frame.
    const auto carry = [&](const Vuvuva2D& v) {
        PointF p = MapPointBetweenRects(ToPoint(v), source.m_rcReference, source.m_rcBound);
        source.TransformPoint(p);
        InverseTransformPoint(p);
        p = MapPointBetweenRects(p, m_rcBound, m_rcReference);
        return Vuvuva2D(p.X, p.Y);
    };
    for (const BoundStruct& list : source.m_lstBounds) {
        BoundStruct copy;
        const RazevoVari::Bound& from = list.m_bound;
        POSITION vertex = from.GetPointHeadPosition();
        for (int i = 0; i < from.GetPointCount(); ++i) {
            const Vuvuva2D v = carry(from.GetPointNext(vertex));
            copy.m_bound.AddPoint(v.x, v.y);
        }
        if (from.closed) copy.m_bound.CloseFigure();
        // Arcs keep their middle point: each is rebuilt through the carried three points.
        POSITION edge = from.GetHeadPosition();
        POSITION into = copy.m_bound.GetHeadPosition();
        // Both positions advance together, so edge i of the copy matches edge i of the source.
        // GetNext moves its position on, hence the place to modify is kept in 'here' beforehand.
        // The unique_ptrs free the edges it hands out.
        for (int i = 0; i < from.GetCount() && edge && into; ++i) {
            const std::unique_ptr<RazevoVari::Edge> e(from.GetNext(edge));
            const POSITION here = into;
            std::unique_ptr<RazevoVari::Edge> skip(copy.m_bound.GetNext(into));
            const auto* arc = e && e->type == RazevoVari::kEdgeArc ? dynamic_cast<const RazevoVari::Arc2D*>(e.get()) : nullptr;
            if (!arc) continue;
            RazevoVari::Arc2D bent;
            // The mappings may scale x and y differently, so a centre and radius could not simply
            // be carried over. When the arc can't be built, the straight edge made by AddPoint or
            // CloseFigure stays.
            if (bent.CreateFrom3P(carry(arc->P1), carry(arc->P2), carry(arc->mid)) == 0) copy.m_bound.ModifyEdge(here, &bent);
        }
        m_lstBounds.push_back(std::move(copy));
    }
    // The rebuild waits until all lists are in, because carry depends on this figure's rectangles
    // and they must be the same for every list.
    RecalcPath();
    return 1;
}
