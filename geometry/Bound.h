#pragma once
// Bound: a contour, an open or closed chain of segments and circular arcs over a ring of vertices.
//
// The contour is two linked lists that refer to each other: the vertex ring (CEdgeList) and the edge
// model (a list of EdgeStru, each an edge type and the POSITION of its first vertex). Both are
// IndexLists, each element in one array: a drawing holds a contour per figure. A segment uses
// its start vertex and the next one; an arc uses three consecutive vertices (start, a point of the
// arc, end). The edges, in model order, consume the ring's vertices in ring order from the head, so a
// contour is fully described by its vertex list and its list of types: that is its archive form.
// Operations that take a POSITION expect one of this contour's lists (vertex positions for the
// point operations, edge positions for the edge operations).
#include <vector>

#include "geometry/Edge2D.h"
#include "geometry/IndexList.h"

class CArchive;

namespace RazevoVari {

class Bound;

// The vertex ring: a list of points whose walk wraps around, starting and ending at the head.
class CEdgeList : protected IndexList<Vuvuva2D> {
public:
    CEdgeList() = default;
    // A copy of the other ring's vertices in ring order from its head.
    explicit CEdgeList(const CEdgeList* other);
    // Not copied as a whole: a ring in a contour tells its contour of removed vertices.
    CEdgeList(const CEdgeList&) = delete;
    CEdgeList& operator=(const CEdgeList&) = delete;

    using IndexList::GetCount;
    using IndexList::GetSize;
    using IndexList::IsEmpty;
    using IndexList::GetTailPosition;
    using IndexList::GetTail;
    using IndexList::GetAt;
    using IndexList::SetAt;
    using IndexList::Find;
    using IndexList::FindIndex;

    POSITION GetHeadPosition() const { return m_head; }
    // The head becomes the list's first vertex.
    void LockHeadPosition() { m_head = IndexList::GetHeadPosition(); }
    Vuvuva2D& GetHead() { return GetAt(m_head); }
    const Vuvuva2D& GetHead() const { return GetAt(m_head); }

    // The vertex at pos; pos moves on, from the last vertex to the first (GetPrev: from the first
    // to the last).
    Vuvuva2D& GetNext(POSITION& pos);
    const Vuvuva2D& GetNext(POSITION& pos) const;
    Vuvuva2D& GetPrev(POSITION& pos);
    const Vuvuva2D& GetPrev(POSITION& pos) const;
    POSITION Next(POSITION pos) const;
    POSITION Prev(POSITION pos) const;

    // The first vertex, from the head to the list's last vertex, closer than kVertexHit to p; null
    // when none.
    POSITION IsSelected(Vuvuva2D p) const;

    // A new first vertex, which becomes the head.
    POSITION AddHead(const Vuvuva2D& p);
    // Appends copies of the other ring's vertices (ring order from its head) and locks the head.
    void AddHead(const CEdgeList* other);
    // Inserts next to pos; in an empty ring the vertex becomes the only one and the head.
    POSITION InsertBefore(POSITION pos, const Vuvuva2D& p);
    POSITION InsertAfter(POSITION pos, const Vuvuva2D& p);
    // Removes a vertex; a head being removed first moves back one vertex. In a contour, an edge that
    // started at the removed vertex then starts at the vertex before it, so no edge is left on a
    // removed vertex; when the ring becomes empty the contour loses its edges.
    void RemoveAt(POSITION pos);
    // Empties the ring (and its contour's edges).
    void RemoveAll();

    // The ring's own form: int32 count, then the vertices from the head. Loading appends.
    void Serialize(CArchive& ar);

private:
    friend class Bound;
    POSITION Append(const Vuvuva2D& p);

    POSITION m_head = nullptr;
    Bound* m_owner = nullptr;  // the contour whose edges refer to this ring
};

// One edge of the contour's model.
struct EdgeStru {
    int type = kEdgeSegment;  // kEdgeArc or kEdgeSegment
    IndexPosition start;  // its first vertex in the ring (a POSITION, in 32 bits)
};

class Bound {
public:
    int closed = 0;  // 1 closed, 0 open

    Bound();
    Bound(const Bound& other);
    Bound& operator=(const Bound& other);
    ~Bound();

    // The archive form of the drawing file: int32 closed, int32 n, n vertices (x, y doubles) from
    // the head, int32 m, m int32 edge types. A malformed record throws CArchiveException (badFormat)
    // and leaves the contour as it was.
    void Serialize(CArchive& ar);

    // ---- building
    // Appends a vertex (and a segment from the previous last vertex); -1 when closed.
    int AddPoint(double x, double y);
    // Appends the closing segment and sets closed; nothing when closed or empty.
    void CloseFigure();
    // Removes the last vertex and edge of an open contour of at least 3 vertices: 1; else 0.
    int DelEndPoint();
    // Adds p twice at the front, with two segments, and closes.
    void Create(Vuvuva2D p);
    // Splits the edge at 'edge' of a closed contour at p with a new segment; -1 for a null position
    // or an open contour.
    int AddLine(POSITION edge, Vuvuva2D p);
    // Puts an arc into the segment at 'edge' of a closed contour (in an open contour: the arc's
    // sector, as CreateArcTolerance); -1 for a null position or an arc edge.
    int AddArch(POSITION edge, const Arc2D* a);
    // A new edge like e after (before) the edge at 'edge'; -1 for a null position.
    int InsertAfter(POSITION edge, const Edge* e);
    int InsertBefore(POSITION edge, const Edge* e);
    // Makes the edge at 'edge' equal to e (a LineSeg2D or an Arc2D): its vertices move to e's
    // points, a middle vertex is added or removed as the type changes. -1 for a null position or an
    // edge of another type.
    int ModifyEdge(POSITION edge, const Edge* e);
    // Removes an edge; mode 0 also its start vertex, mode 1 its end vertex (both with an arc's middle
    // vertex), other modes no vertex.
    int RemoveEdge(POSITION edge, int mode);
    void SetPointAt(POSITION vertex, Vuvuva2D p);
    int RemovePoint(POSITION vertex);
    // Moves a vertex and closes the contour.
    int MoveCtrl(POSITION vertex, Vuvuva2D v);
    // Moves the first edge start vertex (last edge excepted) within kVertexHit of 'from'; -1 when none.
    int MoveCtrl(Vuvuva2D from, Vuvuva2D to);
    void ClearAllPoint();

    // ---- builders (each true; the line and rectangle builders replace the contour, the others append)
    bool CreateLineTolerance(const Line2D* l);
    bool CreateRectTolerance(const CRect& r);
    bool CreateCircleTolerance(const Circle2D* c);
    bool CreateNPolyTolerance(const Circle2D* c, int n, double offset);
    bool CreateIrrPolyTolerance(const std::vector<Vuvuva2D>& points);
    bool CreateRoundPolyTolerance(const std::vector<Vuvuva2D>& points);
    bool CreateArcTolerance(const Arc2D* a);

    // ---- walking the edges. GetNext/GetPrev/GetAt/GetByIndex hand out a NEW edge object (a
    // LineSeg2D, or the Edge part of an Arc2D), which the caller deletes. The walk wraps around: walk
    // GetCount() edges.
    POSITION GetHeadPosition() const { return m_model.GetHeadPosition(); }
    POSITION GetTailPosition() const { return m_model.GetTailPosition(); }
    int GetCount() const { return m_model.GetCount(); }
    bool IsEmpty() const { return m_model.IsEmpty(); }
    IndexList<EdgeStru>& GetModel() { return m_model; }
    const IndexList<EdgeStru>& GetModel() const { return m_model; }
    Edge* GetNext(POSITION& edge) const;
    Edge* GetPrev(POSITION& edge) const;
    Edge* GetAt(POSITION edge) const;
    // 1-based (0 also gives the first edge); null when i < 0 or i > GetCount().
    Edge* GetByIndex(int i) const;

    // ---- walking the vertices (wrapping around like the ring)
    CEdgeList& GetBound() { return m_ring; }
    const CEdgeList& GetBound() const { return m_ring; }
    POSITION GetPointHeadPosition() const { return m_ring.GetHeadPosition(); }
    POSITION GetPointTailPosition() const { return m_ring.GetTailPosition(); }
    Vuvuva2D GetPointNext(POSITION& vertex) const;
    Vuvuva2D GetPointPrev(POSITION& vertex) const;
    Vuvuva2D GetPointAt(POSITION vertex) const { return m_ring.GetAt(vertex); }
    int GetPointCount() const { return m_ring.GetCount(); }

    // ---- queries
    POSITION IsPointSelected(Vuvuva2D p) const { return m_ring.IsSelected(p); }
    POSITION IsPointSelected(double x, double y) const { return m_ring.IsSelected(Vuvuva2D(x, y)); }
    // The first edge (model order) whose IsSelected hits.
    POSITION IsEdgeSelected(double x, double y) const;
    // The first crossing with l, walking the edges once from the first, that does not lie behind
    // l.P1: 1 with it in r1; 0 when none. r2 is not written.
    int FindInter(const Line2D* l, Vuvuva2D& r1, Vuvuva2D& r2) const;
    // The extreme tangent point of the contour seen from p in the sense of dir.
    Vuvuva2D FindTangent(Vuvuva2D p, int dir) const;
    Vuvuva2D CenterPoint() const;
    int IsIn(Vuvuva2D p) const { return 0; }
    Bound MinkSum(const Bound& other) const { return Bound(); }
    // Each edge with its zero-based index written at its start vertex.
    void Draw(GdiDevice* dc, int mode) const;

    // Replaces the contour by the convex hull of its vertices (segments), into which the previous
    // arc edges are merged. 0, or the first failure of a merge (kMerge* below).
    int ConvexHull();

    // Results of merging an arc into the contour.
    enum : int {
        kMergeOk = 0,
        kMergeCutFailed = -10,      // an edge arc could not be cut at its tangent point
        kMergeEndsDisagree = -11,   // an edge without crossing has its ends on different sides
        kMergeUnexpected = -12,     // the ends' sides and the crossings do not fit together
    };

private:
    friend class CEdgeList;
    int InterwithArch(const Arc2D* a);
    int IsInTriangle(Vuvuva2D p0, Vuvuva2D p1, Vuvuva2D p2, Vuvuva2D p3) const;

    // The edge object of a model edge; null for an edge of an unknown type.
    Edge* MakeEdge(const EdgeStru& e) const;
    POSITION EndVertex(const EdgeStru& e) const;
    void CopyFrom(const Bound& other);
    // An edge that started at 'removed' starts at 'replacement' (null: the ring is empty, no edges).
    void VertexRemoved(POSITION removed, POSITION replacement);
    // The next edge in model order, wrapping from the last to the first.
    POSITION NextEdge(POSITION edge) const;
    // Model edges built from a list of types, starting at the ring's head: each edge starts where
    // the previous one ended (one vertex on for a segment, two for an arc).
    void BuildModel(const std::vector<int>& types);

    CEdgeList m_ring;
    IndexList<EdgeStru> m_model;
};

}  // namespace RazevoVari
