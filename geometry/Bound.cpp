/*
 * Keeps a contour as a ring of vertices plus a list of edge records, and builds, edits, stores,
 * queries and hulls it. A record holds a type and the position of its start vertex; its end is
 * found by walking the ring, one step for a segment and two for an arc, whose middle point sits in
 * between. Neighbouring edges therefore share a vertex, and moving it changes both. The ring tells
 * its contour about removals so that records do not keep dead positions. Edge objects are built on
 * demand as copies, so changes to them go back through ModifyEdge.
 */
#include "geometry/Bound.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Archive.h"

namespace RazevoVari {

// ---- CEdgeList

CEdgeList::CEdgeList(const CEdgeList* other) {
    if (other) AddHead(other);
}

// The first vertex of an empty ring also becomes its head.
POSITION CEdgeList::Append(const Vuvuva2D& p) {
    POSITION pos = IndexList::AddTail(p);
    if (!m_head) m_head = pos;
    return pos;
}

// Wraps from the last element of the underlying list to its first, which need not be m_head.
POSITION CEdgeList::Next(POSITION pos) const {
    IndexList::GetNext(pos);
    return pos ? pos : IndexList::GetHeadPosition();
}

POSITION CEdgeList::Prev(POSITION pos) const {
    IndexList::GetPrev(pos);
    return pos ? pos : IndexList::GetTailPosition();
}

// On return pos has moved on round the ring and does not become null at the end, so a full walk
// has to count vertices instead of testing pos.
const Vuvuva2D& CEdgeList::GetNext(POSITION& pos) const {
    const Vuvuva2D& v = GetAt(pos);
    pos = Next(pos);
    return v;
}

const Vuvuva2D& CEdgeList::GetPrev(POSITION& pos) const {
    const Vuvuva2D& v = GetAt(pos);
    pos = Prev(pos);
    return v;
}

// Reuses the const version; the cast is allowed because this list itself is not const.
Vuvuva2D& CEdgeList::GetNext(POSITION& pos) { return const_cast<Vuvuva2D&>(std::as_const(*this).GetNext(pos)); }

Vuvuva2D& CEdgeList::GetPrev(POSITION& pos) { return const_cast<Vuvuva2D&>(std::as_const(*this).GetPrev(pos)); }

POSITION CEdgeList::IsSelected(Vuvuva2D p) const {
    for (POSITION pos = m_head; pos;) {
        POSITION here = pos;
        if (IndexList::GetNext(pos).disFrom(p) < kVertexHit) return here;
    }
    return nullptr;
}

POSITION CEdgeList::AddHead(const Vuvuva2D& p) {
    m_head = IndexList::AddHead(p);
    return m_head;
}

// Adds the other ring's vertices at the tail, beginning with its head, so the copy starts where
// the other ring starts.
void CEdgeList::AddHead(const CEdgeList* other) {
    int n = other->GetCount();
    if (n == 0) return;
    // Copied out first, so a list can be added to itself without walking over the vertices it is
    // gaining.
    std::vector<Vuvuva2D> copy;
    copy.reserve(size_t(n));
    POSITION pos = other->m_head;
    for (int i = 0; i < n; ++i) copy.push_back(other->GetNext(pos));
    Reserve(GetCount() + n);
    for (const auto& v : copy) IndexList::AddTail(v);
    LockHeadPosition();
}

POSITION CEdgeList::InsertBefore(POSITION pos, const Vuvuva2D& p) {
    // An empty ring has no vertex for pos to name, so the point becomes the first vertex and the
    // head.
    if (IsEmpty()) return Append(p);
    return IndexList::InsertBefore(pos, p);
}

POSITION CEdgeList::InsertAfter(POSITION pos, const Vuvuva2D& p) {
    if (IsEmpty()) return Append(p);
    return IndexList::InsertAfter(pos, p);
}

void CEdgeList::RemoveAt(POSITION pos) {
    if (!pos) return;
    // The neighbour is looked up while pos is still in the list, and the owner is told before the
    // vertex goes, so its edges move to the neighbour in time. When the last vertex goes there is
    // no neighbour, and the owner drops its edges.
    POSITION before = GetCount() > 1 ? Prev(pos) : nullptr;
    if (m_head == pos) m_head = before;
    if (m_owner) m_owner->VertexRemoved(pos, before);
    IndexList::RemoveAt(pos);
}

void CEdgeList::RemoveAll() {
    // Edge records point at vertices and cannot outlive them. A list without an owner has no
    // records to drop.
    if (m_owner) m_owner->m_model.RemoveAll();
    IndexList::RemoveAll();
    m_head = nullptr;
}

void CEdgeList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(GetCount());
        POSITION pos = m_head;
        for (int i = 0; i < GetCount(); ++i) {
            Vuvuva2D v = GetNext(pos);
            v.Serialize(ar);
        }
        return;
    }
    int32_t n = 0;
    // Loading adds to the vertices already present. The count is tested before memory is reserved
    // for it.
    ar >> n;
    if (n < 0) throw CArchiveException(CArchiveException::badFormat, "negative vertex count");
    ar.CheckCount(uint64_t(n), 16);
    Reserve(GetCount() + n);
    for (int32_t i = 0; i < n; ++i) {
        Vuvuva2D v;
        v.Serialize(ar);
        IndexList::AddTail(v);
    }
    LockHeadPosition();
}

// ---- Bound: copying

Bound::Bound() { m_ring.m_owner = this; }

Bound::Bound(const Bound& other) {
    // The ring has to report to this contour, not to the one being copied.
    m_ring.m_owner = this;
    CopyFrom(other);
}

Bound& Bound::operator=(const Bound& other) {
    // CopyFrom empties this contour before it reads the other ring, so copying onto itself would
    // lose the vertices.
    if (this != &other) CopyFrom(other);
    return *this;
}

// Detached first, so that the ring cannot call back into a contour that is being destroyed.
Bound::~Bound() { m_ring.m_owner = nullptr; }

void Bound::CopyFrom(const Bound& other) {
    // The start positions belong to the other ring and mean nothing in this one. Just the types
    // are taken, and BuildModel works out the starts again from the order of the vertices.
    std::vector<int> types;
    for (POSITION pos = other.m_model.GetHeadPosition(); pos;) types.push_back(other.m_model.GetNext(pos).type);
    ClearAllPoint();
    closed = other.closed;
    m_ring.AddHead(&other.m_ring);
    BuildModel(types);
}

// Hands out start vertices in ring order: a segment uses one vertex, an arc two, its start and its
// middle. Types segment, arc, segment on vertices v0 to v3 start at v0, v1 and v3; v2 is the arc's
// middle and the last segment ends at v0. This holds when the first edge starts at the ring's head
// and the others follow without gaps.
void Bound::BuildModel(const std::vector<int>& types) {
    m_model.RemoveAll();
    if (m_ring.IsEmpty()) return;
    m_model.Reserve(int(types.size()));
    POSITION v = m_ring.GetHeadPosition();
    for (int t : types) {
        m_model.AddTail(EdgeStru{t, v});
        v = m_ring.Next(v);
        if (t == kEdgeArc) v = m_ring.Next(v);
    }
}

// Edges that started at the removed vertex now start at the one before it. With no replacement the
// ring is about to be empty, so no edge can remain.
void Bound::VertexRemoved(POSITION removed, POSITION replacement) {
    if (!replacement) {
        m_model.RemoveAll();
        return;
    }
    for (POSITION pos = m_model.GetHeadPosition(); pos;) {
        EdgeStru& e = m_model.GetNext(pos);
        if (e.start == removed) e.start = replacement;
    }
}

// ---- archive

void Bound::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(closed) << int32_t(m_ring.GetCount());
        POSITION pos = m_ring.GetHeadPosition();
        for (int i = 0; i < m_ring.GetCount(); ++i) {
            Vuvuva2D v = m_ring.GetNext(pos);
            v.Serialize(ar);
        }
        ar << int32_t(m_model.GetCount());
        // The start positions are not stored; loading finds them again from the vertex order,
        // which is why the vertices are written from the head onwards.
        for (POSITION e = m_model.GetHeadPosition(); e;) ar << int32_t(m_model.GetNext(e).type);
        return;
    }

    auto bad = [](const char* what) { throw CArchiveException(CArchiveException::badFormat, what); };
    int32_t closedFlag = 0, n = 0, m = 0;
    ar >> closedFlag >> n;
    if (closedFlag != 0 && closedFlag != 1) bad("contour: closed flag is neither 0 nor 1");
    if (n < 0) bad("contour: negative vertex count");
    ar.CheckCount(uint64_t(n), 16);
    // Vertices and types are gathered in local vectors, so a bad value or a failed read throws
    // before the contour is touched.
    std::vector<Vuvuva2D> vertices;
    vertices.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        Vuvuva2D v;
        v.Serialize(ar);
        vertices.push_back(v);
    }
    ar >> m;
    if (m < 0) bad("contour: negative edge count");
    ar.CheckCount(uint64_t(m), 4);
    // BuildModel could not give such edges a start vertex.
    if (m > 0 && n == 0) bad("contour: edges without vertices");
    std::vector<int> types;
    types.reserve(size_t(m));
    for (int32_t i = 0; i < m; ++i) {
        int32_t t = 0;
        ar >> t;
        if (t != kEdgeArc && t != kEdgeSegment) bad("contour: unknown edge type");
        types.push_back(t);
    }
    // All of it read: the contour takes it (a read that failed above left it as it was).
    ClearAllPoint();
    closed = closedFlag;
    m_ring.Reserve(n);
    for (const Vuvuva2D& v : vertices) m_ring.Append(v);
    BuildModel(types);
}

// ---- building

int Bound::AddPoint(double x, double y) {
    if (closed) return -1;
    // The first point makes a vertex without an edge. From then on each point adds a segment from
    // the former last vertex, so three points on an empty contour give two segments.
    if (m_ring.IsEmpty()) {
        m_ring.Append(Vuvuva2D(x, y));
        return 0;
    }
    // Taken before the append, which moves the tail to the new vertex.
    POSITION last = m_ring.GetTailPosition();
    m_ring.Append(Vuvuva2D(x, y));
    m_model.AddTail(EdgeStru{kEdgeSegment, last});
    return 0;
}

void Bound::CloseFigure() {
    if (closed || m_ring.IsEmpty()) return;
    // No vertex is added: the segment's end wraps round to the first vertex. Three points thus end
    // up with three segments.
    m_model.AddTail(EdgeStru{kEdgeSegment, m_ring.GetTailPosition()});
    closed = 1;
}

int Bound::DelEndPoint() {
    // At least two vertices remain. The last edge goes along with its end vertex; left in place,
    // it would wrap round to the first one.
    if (m_ring.GetCount() < 3 || closed) return 0;
    m_model.RemoveTail();
    m_ring.RemoveAt(m_ring.GetTailPosition());
    return 1;
}

// Makes a closed contour of two coincident vertices joined by two segments of zero length, a
// starting shape whose vertices are to be moved or whose edges are to be split.
void Bound::Create(Vuvuva2D p) {
    closed = 1;
    m_ring.AddHead(p);
    m_ring.AddHead(p);
    m_ring.LockHeadPosition();
    POSITION first = m_ring.GetHeadPosition();
    m_model.AddTail(EdgeStru{kEdgeSegment, first});
    m_model.AddTail(EdgeStru{kEdgeSegment, m_ring.Next(first)});
}

int Bound::AddLine(POSITION edge, Vuvuva2D p) {
    if (!edge || !closed) return -1;
    const EdgeStru& e = m_model.GetAt(edge);
    // On an arc the new vertex goes behind the middle point. The edge then ends at p and a new
    // segment runs from p to the old end: segment A-B becomes A-p and p-B. An arc keeps its start
    // and middle and ends at p.
    POSITION after = e.type == kEdgeArc ? m_ring.Next(e.start) : POSITION(e.start);
    POSITION v = m_ring.InsertAfter(after, p);
    m_model.InsertAfter(edge, EdgeStru{kEdgeSegment, v});
    return 0;
}

int Bound::AddArch(POSITION edge, const Arc2D* a) {
    if (!edge || !a) return -1;
    // An open contour is handed to CreateArcTolerance, and success is then reported as 1 instead
    // of 0.
    if (!closed) return CreateArcTolerance(a) ? 1 : 0;
    EdgeStru& e = m_model.GetAt(edge);
    if (e.type == kEdgeArc) return -1;
    POSITION A = e.start;
    // Copied before the insertions, after which the vertex following A is no longer the segment's
    // old end.
    Vuvuva2D b = m_ring.GetAt(m_ring.Next(A));
    POSITION arcEdge, last;
    // The segment turns into a segment to P1, the arc, and a segment from P2 to b. With A at (0,
    // 0), b at (10, 0) and an arc from (3, 0) to (7, 0), the ring reads A, P1, mid, P2, b. Where
    // the arc starts at A or ends at b, the segment of zero length is left out.
    if (m_ring.GetAt(A) == a->P1) {
        last = m_ring.InsertAfter(A, a->mid);
        e.type = kEdgeArc;
        arcEdge = edge;
    } else {
        POSITION p1 = m_ring.InsertAfter(A, a->P1);
        arcEdge = m_model.InsertAfter(edge, EdgeStru{kEdgeArc, p1});
        last = m_ring.InsertAfter(p1, a->mid);
    }
    if (b != a->P2) {
        POSITION p2 = m_ring.InsertAfter(last, a->P2);
        m_model.InsertAfter(arcEdge, EdgeStru{kEdgeSegment, p2});
    }
    return 0;
}

int Bound::InsertAfter(POSITION edge, const Edge* e) {
    if (!edge || !e) return -1;
    const Arc2D* arc = dynamic_cast<const Arc2D*>(e);
    if (e->type != kEdgeSegment && !(e->type == kEdgeArc && arc)) return -1;
    // After the closing edge the contour would have to close twice.
    if (closed && edge == m_model.GetTailPosition()) return -1;
    // The new edge takes over the end vertex of the edge before it, which is moved to P1. With
    // edges A-B and B-C and a new segment P1-P2 after the first, the contour becomes A-P1, P1-P2,
    // P2-C.
    POSITION v = EndVertex(m_model.GetAt(edge));
    m_ring.SetAt(v, e->P1);
    POSITION added = m_model.InsertAfter(edge, EdgeStru{e->type, v});
    POSITION last = v;
    if (arc) last = m_ring.InsertAfter(last, arc->mid);
    last = m_ring.InsertAfter(last, e->P2);
    // The edge that followed now starts where the new edge ends.
    POSITION following = added;
    m_model.GetNext(following);
    // After the last edge of an open contour nothing follows, and following is null.
    if (following && m_model.GetAt(following).start == v) m_model.GetAt(following).start = last;
    return 0;
}

int Bound::InsertBefore(POSITION edge, const Edge* e) {
    if (!edge) return -1;
    POSITION prev = edge;
    m_model.GetPrev(prev);
    // For the first edge this asks to insert after the last one, which InsertAfter refuses on a
    // closed contour.
    return InsertAfter(prev ? prev : m_model.GetTailPosition(), e);
}

// Rewrites an edge in place. Its end vertices are shared, so the neighbouring edges follow to the
// new P1 and P2.
int Bound::ModifyEdge(POSITION edge, const Edge* e) {
    if (!edge || !e) return -1;
    const Arc2D* arc = dynamic_cast<const Arc2D*>(e);
    if (e->type != kEdgeSegment && !(e->type == kEdgeArc && arc)) return -1;
    EdgeStru& es = m_model.GetAt(edge);
    POSITION s = es.start;
    m_ring.SetAt(s, e->P1);
    POSITION end;
    if (arc) {
        POSITION m;
        // An arc owns one vertex more than a segment, its middle. It is overwritten when an arc
        // stays an arc, inserted when a segment becomes one, and removed in the opposite case, so
        // that the ring steps of the other edges still come out right.
        if (es.type == kEdgeArc) {
            m = m_ring.Next(s);
            m_ring.SetAt(m, arc->mid);
        } else {
            m = m_ring.InsertAfter(s, arc->mid);
        }
        end = m_ring.Next(m);
    } else {
        if (es.type == kEdgeArc) {
            POSITION m = m_ring.Next(s);
            // In a ring of one vertex the next vertex is the start itself, which has to stay.
            if (m != s) m_ring.RemoveAt(m);
        }
        end = m_ring.Next(s);
    }
    m_ring.SetAt(end, e->P2);
    es.type = e->type;
    return 0;
}

// Mode 0 also removes the start vertex and mode 1 the end vertex; with another mode just the
// record goes. For edges A-B, B-C and C-D, removing B-C with mode 1 drops C and leaves A-B and
// B-D.
int Bound::RemoveEdge(POSITION edge, int mode) {
    if (!edge) return -1;
    // Copied, because the record is gone before its vertices are dealt with.
    EdgeStru es = m_model.GetAt(edge);
    POSITION s = es.start;
    POSITION m = es.type == kEdgeArc ? m_ring.Next(s) : nullptr;
    POSITION end = EndVertex(es);
    m_model.RemoveAt(edge);
    if (mode == 0 || mode == 1) {
        POSITION v = mode == 0 ? s : end;
        // The middle goes first. Otherwise, in mode 1, the vertex before the end would be the
        // middle, and the following edge would be moved to start there.
        if (m && m != v) m_ring.RemoveAt(m);
        m_ring.RemoveAt(v);
    }
    return 0;
}

void Bound::SetPointAt(POSITION vertex, Vuvuva2D p) { m_ring.SetAt(vertex, p); }

int Bound::RemovePoint(POSITION vertex) {
    if (!vertex) return -1;
    m_ring.RemoveAt(vertex);
    return 0;
}

int Bound::MoveCtrl(POSITION vertex, Vuvuva2D v) {
    if (!vertex) return -1;
    m_ring.SetAt(vertex, v);
    closed = 1;
    return 0;
}

int Bound::MoveCtrl(Vuvuva2D from, Vuvuva2D to) {
    POSITION last = m_model.GetTailPosition();
    for (POSITION pos = m_model.GetHeadPosition(); pos && pos != last;) {
        const EdgeStru& e = m_model.GetNext(pos);
        if (m_ring.GetAt(e.start).disFrom(from) <= kVertexHit) {
            m_ring.SetAt(e.start, to);
            closed = 1;
            return 0;
        }
    }
    return -1;
}

void Bound::ClearAllPoint() {
    m_model.RemoveAll();
    m_ring.RemoveAll();
    closed = 0;
}

// ---- builders

bool Bound::CreateLineTolerance(const Line2D* l) {
    ClearAllPoint();
    closed = 0;
    m_ring.Reserve(2);
    m_model.Reserve(1);
    POSITION a = m_ring.Append(l->P1);
    m_ring.Append(l->P2);
    m_model.AddTail(EdgeStru{kEdgeSegment, a});
    return true;
}

bool Bound::CreateRectTolerance(const CRect& r) {
    ClearAllPoint();
    closed = 1;
    const Vuvuva2D corners[4] = {{double(r.left), double(r.top)},
                                 {double(r.right), double(r.top)},
                                 {double(r.right), double(r.bottom)},
                                 {double(r.left), double(r.bottom)}};
    m_ring.Reserve(4);
    m_model.Reserve(4);
    // Four vertices are enough for four sides, as the last side wraps round to the first corner.
    for (const auto& c : corners) m_model.AddTail(EdgeStru{kEdgeSegment, m_ring.Append(c)});
    return true;
}

// Makes four quarter arcs from eight points 45 degrees apart: even points start an arc, odd ones
// are middles. The contour is not cleared here and has to be empty, since the last arc ends at the
// ring's first vertex.
bool Bound::CreateCircleTolerance(const Circle2D* c) {
    closed = 1;
    m_ring.Reserve(m_ring.GetCount() + 8);
    m_model.Reserve(m_model.GetCount() + 4);
    for (int k = 0; k < 8; ++k) {
        POSITION v = m_ring.Append(c->GetP(k * k2Pi * 0.125));
        if (k % 2 == 0) m_model.AddTail(EdgeStru{kEdgeArc, v});
    }
    return true;
}

bool Bound::CreateNPolyTolerance(const Circle2D* c, int n, double offset) {
    closed = 1;
    m_ring.Reserve(m_ring.GetCount() + n);
    m_model.Reserve(m_model.GetCount() + n);
    // The corners are 2pi / n apart and offset turns the whole polygon. With n = 4 and offset 0
    // they lie at 0, 90, 180 and 270 degrees.
    for (int k = 0; k < n; ++k)
        m_model.AddTail(EdgeStru{kEdgeSegment, m_ring.Append(c->GetP(k * k2Pi / n + offset))});
    return true;
}

bool Bound::CreateIrrPolyTolerance(const std::vector<Vuvuva2D>& points) {
    closed = 1;
    m_ring.Reserve(m_ring.GetCount() + int(points.size()));
    m_model.Reserve(m_model.GetCount() + int(points.size()));
    for (const auto& p : points) m_model.AddTail(EdgeStru{kEdgeSegment, m_ring.Append(p)});
    return true;
}

bool Bound::CreateRoundPolyTolerance(const std::vector<Vuvuva2D>& points) {
    closed = 1;
    size_t n = points.size();
    m_ring.Reserve(m_ring.GetCount() + int(n));
    m_model.Reserve(m_model.GetCount() + int((n + 1) / 2));
    for (size_t k = 0; k < n; ++k) {
        // Takes points[0] and then the rest backwards, alternating arc starts and middles. Six
        // points are used in the order 0, 5, 4, 3, 2, 1, with arcs starting at 0, 4 and 2. The
        // count should be even, so that the last arc has points[1] as its middle and ends at
        // points[0].
        POSITION v = m_ring.Append(points[k == 0 ? 0 : n - k]);
        if (k % 2 == 0) m_model.AddTail(EdgeStru{kEdgeArc, v});
    }
    return true;
}

// Makes a sector: from the centre to P1, along the arc to P2 and back to the centre. Like the
// circle builder it adds to what is there, and the closing segment reaches the centre if the ring
// was empty.
bool Bound::CreateArcTolerance(const Arc2D* a) {
    closed = 1;
    m_ring.Reserve(m_ring.GetCount() + 4);
    m_model.Reserve(m_model.GetCount() + 3);
    POSITION c = m_ring.Append(a->center);
    POSITION p1 = m_ring.Append(a->P1);
    // Computed from the angles because the arc's own mid can lie anywhere along it.
    m_ring.Append(a->GetP((a->startAngle + a->endAngle) / 2));
    POSITION p2 = m_ring.Append(a->P2);
    m_model.AddTail(EdgeStru{kEdgeSegment, c});
    m_model.AddTail(EdgeStru{kEdgeArc, p1});
    m_model.AddTail(EdgeStru{kEdgeSegment, p2});
    return true;
}

// ---- walking

POSITION Bound::EndVertex(const EdgeStru& e) const {
    POSITION v = m_ring.Next(e.start);
    return e.type == kEdgeArc ? m_ring.Next(v) : v;
}

// The caller owns the returned object, and gets null for a type other than segment or arc. The arc
// constructor wants its middle point last, although the ring holds it between the two ends.
Edge* Bound::MakeEdge(const EdgeStru& e) const {
    POSITION next = m_ring.Next(e.start);
    if (e.type == kEdgeSegment) return new LineSeg2D(m_ring.GetAt(e.start), m_ring.GetAt(next));
    if (e.type == kEdgeArc) return new Arc2D(m_ring.GetAt(e.start), m_ring.GetAt(m_ring.Next(next)), m_ring.GetAt(next));
    return nullptr;
}

POSITION Bound::NextEdge(POSITION edge) const {
    m_model.GetNext(edge);
    return edge ? edge : m_model.GetHeadPosition();
}

// Steps round the contour without reaching null, so loops have to count edges. The caller deletes
// the returned edge.
Edge* Bound::GetNext(POSITION& edge) const {
    Edge* e = MakeEdge(m_model.GetAt(edge));
    edge = NextEdge(edge);
    return e;
}

Edge* Bound::GetPrev(POSITION& edge) const {
    Edge* e = MakeEdge(m_model.GetAt(edge));
    m_model.GetPrev(edge);
    if (!edge) edge = m_model.GetTailPosition();
    return e;
}

Edge* Bound::GetAt(POSITION edge) const { return MakeEdge(m_model.GetAt(edge)); }

Edge* Bound::GetByIndex(int i) const {
    // Counts from 1, with 0 also accepted for the first edge. Of four edges, 4 gives the last and
    // 5 gives null.
    if (i < 0 || i > GetCount()) return nullptr;
    POSITION pos = m_model.FindIndex(i == 0 ? 0 : i - 1);
    return pos ? GetAt(pos) : nullptr;
}

Vuvuva2D Bound::GetPointNext(POSITION& vertex) const { return m_ring.GetNext(vertex); }

Vuvuva2D Bound::GetPointPrev(POSITION& vertex) const { return m_ring.GetPrev(vertex); }

// ---- queries

POSITION Bound::IsEdgeSelected(double x, double y) const {
    for (POSITION pos = m_model.GetHeadPosition(); pos;) {
        POSITION here = pos;
        std::unique_ptr<Edge> e(MakeEdge(m_model.GetNext(pos)));
        if (e && e->IsSelected(x, y) == 1) return here;
    }
    return nullptr;
}

int Bound::FindInter(const Line2D* l, Vuvuva2D& r1, Vuvuva2D& r2) const {
    Vuvuva2D dir = l->P2 - l->P1;
    for (POSITION pos = m_model.GetHeadPosition(); pos;) {
        std::unique_ptr<Edge> e(MakeEdge(m_model.GetNext(pos)));
        if (!e) continue;
        Vuvuva2D q[2];
        int n = l->FindInter(e.get(), q[0], q[1]);
        for (int i = 0; i < n && i < 2; ++i) {
            // A negative dot product means the point lies behind P1, so the line acts as a ray.
            // From (0, 0) towards (10, 0), a hit at (-2, 0) gives -20 and is passed over. The
            // first hit in edge order is taken, not the nearest, and r2 is left unset.
            if ((q[i] - l->P1) * dir > -kEpsilon) {
                r1 = q[i];
                return 1;
            }
        }
    }
    return 0;
}

Vuvuva2D Bound::FindTangent(Vuvuva2D p, int dir) const {
    Vuvuva2D r;
    bool first = true;
    for (POSITION pos = m_model.GetHeadPosition(); pos;) {
        std::unique_ptr<Edge> e(MakeEdge(m_model.GetNext(pos)));
        if (!e) continue;
        Vuvuva2D t;
        e->FindTangent(p, t, dir);
        // Keeps the candidate furthest to the side that dir names, as the arc's own search does.
        // The first candidate is taken without comparison because r does not yet hold a point of
        // the contour. Of candidates in the same direction the later one stays.
        if (first || dir * ((r - p) ^ (t - p)) <= 0) r = t;
        first = false;
    }
    return r;
}

// The plain mean of the vertices, middle points of arcs included; it is not the centre of the
// enclosed area.
Vuvuva2D Bound::CenterPoint() const {
    int n = m_ring.GetCount();
    if (n == 0) return Vuvuva2D();
    Vuvuva2D sum;
    POSITION pos = m_ring.GetHeadPosition();
    for (int i = 0; i < n; ++i) sum = sum + m_ring.GetNext(pos);
    return sum / double(n);
}

void Bound::Draw(GdiDevice* dc, int mode) const {
    if (!dc) return;
    int index = 0;
    for (POSITION pos = m_model.GetHeadPosition(); pos; ++index) {
        const EdgeStru& es = m_model.GetNext(pos);
        const Vuvuva2D& s = m_ring.GetAt(es.start);
        // Each edge's number, counted from 0, is written at its start vertex.
        dc->TextOut(TruncToInt(s.x), TruncToInt(s.y), std::to_string(index));
        std::unique_ptr<Edge> e(MakeEdge(es));
        if (e) e->Draw(dc, mode);
    }
}

// ---- convex hull

int Bound::ConvexHull() {
    int n = m_ring.GetCount();
    if (n <= 2) return 0;

    std::vector<Vuvuva2D> ring;
    POSITION pos = m_ring.GetHeadPosition();
    for (int i = 0; i < n; ++i) ring.push_back(m_ring.GetNext(pos));
    size_t lo = 0, hi = 0;
    for (size_t i = 1; i < ring.size(); ++i) {
        if (ring[i].x < ring[lo].x) lo = i;
        if (ring[i].x > ring[hi].x) hi = i;
    }
    // Halfway between the leftmost and the rightmost vertex, so g lies within the hull and the
    // vertices can be ordered by angle round it.
    Vuvuva2D g = (ring[lo] + ring[hi]) / 2.0;

    // Sorted by the angle about g; straight "below" in a y-up frame counts as 3pi/2, not -pi/2, so
    // that it takes its place in the turn.
    std::vector<std::pair<double, Vuvuva2D>> sorted;
    for (const auto& v : ring) {
        double a = (v - g).GetAngle();
        if (a < 0) a += k2Pi;
        auto at = sorted.begin();
        while (at != sorted.end() && at->first < a) ++at;
        sorted.insert(at, {a, v});
    }
    std::vector<Vuvuva2D> hull;
    for (auto& s : sorted) hull.push_back(s.second);

    // The ring now turns counter-clockwise (y-up); a vertex b between a and c is dropped when it lies
    // on the inner side of a-c.
    bool removed = true;
    // Dropping a vertex can expose another, so passes repeat until one removes nothing or three
    // vertices are left.
    while (removed && hull.size() > 3) {
        removed = false;
        for (size_t i = 0; i < hull.size() && hull.size() > 3;) {
            size_t ib = (i + 1) % hull.size(), ic = (i + 2) % hull.size();
            const Vuvuva2D &a = hull[i], &b = hull[ib], &c = hull[ic];
            // For a (0, 0) and c (4, 0), b at (2, 1) gives 4 and is dropped, while (2, -1) gives
            // -4 and stays. Vertices in line with their neighbours stay as well.
            if (((c - a) ^ (b - a)) > 0) {
                hull.erase(hull.begin() + long(ib));
                // When the removed vertex stood before a in the array, a has moved down one place.
                // The index does not advance, so a is tested again with its new neighbour.
                if (ib < i) --i;
                removed = true;
            } else {
                ++i;
            }
        }
    }

    // The arcs of the previous contour, to be merged into the hull.
    std::vector<Arc2D> arcs;
    for (POSITION e = m_model.GetHeadPosition(); e;) {
        const EdgeStru& es = m_model.GetNext(e);
        if (es.type != kEdgeArc) continue;
        std::unique_ptr<Edge> edge(MakeEdge(es));
        arcs.push_back(*dynamic_cast<Arc2D*>(edge.get()));
    }

    ClearAllPoint();
    closed = 1;
    m_ring.Reserve(int(hull.size()));
    m_model.Reserve(int(hull.size()));
    for (const auto& v : hull) m_model.AddTail(EdgeStru{kEdgeSegment, m_ring.Append(v)});

    int result = kMergeOk;
    for (const auto& arc : arcs) {
        int r = InterwithArch(&arc);
        // The first failure is the one returned, and the remaining arcs are still merged.
        if (result == kMergeOk) result = r;
    }
    return result;
}

int Bound::InterwithArch(const Arc2D* a) {
    int result = kMergeOk;
    auto note = [&result](int r) {
        if (result == kMergeOk) result = r;
    };
    // Edges added during the walk are not visited: the count is fixed here, and the next position
    // is taken before the current edge is changed or removed.
    int count = GetCount();
    POSITION pos = m_model.GetHeadPosition();
    for (int i = 0; i < count && pos; ++i) {
        POSITION here = pos;
        m_model.GetNext(pos);
        // A copy, since the record may be removed further down.
        const EdgeStru es = m_model.GetAt(here);
        std::unique_ptr<Edge> edge(MakeEdge(es));
        if (!edge) continue;
        const Arc2D* edgeArc = dynamic_cast<const Arc2D*>(edge.get());
        Vuvuva2D s = edge->P1, e = edge->P2;
        // 1 is inside the region between arc and chord, 0 on the arc and -1 outside. These two
        // values and the number of crossings choose the case below.
        int cs = a->IsIn(s), ce = a->IsIn(e);
        Vuvuva2D r1, r2;
        int n = edge->FindInter(a, r1, r2);

        if (n <= 0) {
            // Without a crossing both ends should lie on the same side. If both are inside, the
            // arc covers the edge, and it goes together with its end vertex; the following edge
            // then starts at this edge's start.
            if (cs != ce)
                note(kMergeEndsDisagree);
            else if (cs == 1)
                RemoveEdge(here, 1);
            continue;
        }
        if ((cs == -1 && ce >= 0) || (cs >= 0 && ce == -1)) {
            // Side 1 is an edge that starts outside and runs in to the arc; -1 is one that leaves
            // it.
            int side = cs == -1 ? 1 : -1;
            Line2D tangent;
            if (edgeArc && edgeArc->FindTangent(static_cast<const Circle2D*>(a), side, &tangent) == 1) {
                Arc2D cut(*edgeArc);
                int r = side == 1 ? cut.SetMax(tangent.P1) : cut.SetMin(tangent.P1);
                // The touch point did not count as lying on the edge's arc. The merge stops here,
                // and changes already made to earlier edges stay.
                if (r != 0) return kMergeCutFailed;
                ModifyEdge(here, &cut);
                AddLine(here, tangent.P2);
            } else {
                // The edge runs to (from) the tangent point of the merged arc seen from its outer end.
                Vuvuva2D t;
                if (side == 1) {
                    // The result is not needed: if no touch point is chosen, t holds an end of the
                    // arc. ModifyEdge then moves the shared vertex to t, and the next edge starts
                    // from there.
                    a->FindTangent(s, t, 1);
                    LineSeg2D seg(s, t);
                    ModifyEdge(here, &seg);
                } else {
                    a->FindTangent(e, t, -1);
                    LineSeg2D seg(t, e);
                    ModifyEdge(here, &seg);
                }
            }
            continue;
        }
        if (cs == -1 && ce == -1 && edgeArc) continue;
        // The edge runs from the arc into its region or back out to it, or is an arc with both
        // ends inside, so the merged arc takes its place.
        if ((cs == 0 && ce == 1) || (cs == 1 && ce == 1 && edgeArc) || (cs == 1 && ce == 0)) {
            RemoveEdge(here, 1);
            continue;
        }
        // Reached, for example, by a straight edge with both ends on the arc. The edge stays as it
        // is and the walk goes on.
        note(kMergeUnexpected);
    }
    return result;
}

int Bound::IsInTriangle(Vuvuva2D p0, Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D p3) const {
    Line2D l(p0, p1);
    LineSeg2D s(p2, p3);
    Vuvuva2D r;
    // The result is 0 when the line through p0 and p1 is found to meet the segment from p2 to p3,
    // and 1 otherwise.
    return l.LineLineSegInters(&s, r) == 1 && s.IsIn(r) == 1 ? 0 : 1;
}

}  // namespace RazevoVari
