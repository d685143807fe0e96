#pragma once
// CDrawLines: the multi-polyline shape (ObjectKind 13, "Shape_Lines"): one figure made of several
// independent point lists, each an open or closed chain of segments (and, after node editing, arcs),
// drawn, filled, hit and saved together. A contour figure (ContourShape.h) whose contour rules apply
// to every list in turn; its own m_contour stays empty.
//
// Creation (the connected-lines tool): the first AddPoint after construction starts the first list,
// every later one extends the last list; MoveLastPoint, DeleteLastPoint and CloseFigure act on the
// last list, and m_bClosed tells whether the moving point lies on the last list's first point.
// AppendBounds adds the lists of another figure to this one.
//
// Handles: modes 0, 1 and 3 the ten box handles; other modes the node handles of all lists, numbered
// list after list (a list of E edges has 2E handles when closed, 2E + 1 when open). A node-mode hit
// test records, in every list, its own node under the pointer, and the drag then moves that node in
// every list that has one there: lists that share an end point stay joined. The connection points are
// the node handles.
//
// Record after the common object record: int32 outline flag, int32 list count, then each list's
// contour in the geometry library's form. A record of no lists loads as an empty figure (no handles,
// no path, nothing drawn).
#include <list>

#include "editor/shapes/ContourShape.h"

class CDrawLines : public CDrawContourShape {
public:
    static constexpr int kKind = 13;

    struct BoundStruct {
        RazevoVari::Bound m_bound;  // contour coordinates
        mutable int m_nHitHandle = 0;  // this list's node under the pointer at the last handle hit test
    };

    explicit CDrawLines(CDrawObj* owner);
    ~CDrawLines() override;

    const char* GetRuntimeClass() const override { return "CDrawLines"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // Mode 0: the body test on the bounds; other modes: the first handle hit, and every list records
    // its own node within 5 units of the point.
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    Gdiplus::RectF GetShadowBounds() const override { return CDrawObj::GetShadowBounds(); }
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    int GetVertexCount(int mode) const override;
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    // Box modes: CDrawObj's drag. Node modes: every list with a recorded node moves it to the point.
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // With Ctrl outside node editing: the resize about the centre; otherwise MoveHandleTo.
    int MoveHandleToWithKeys(int n, const Gdiplus::PointF& pt, int mode, unsigned keys) override;
    // Every list as a figure of its own, none closed. Nothing without an edge.
    int RecalcPath() override;
    int MoveTo(const Gdiplus::RectF& rc) override;
    std::vector<Gdiplus::PointF> GetOutlinePoints() const override;
    // The contour rule over the edges of all lists; 0 without lists.
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawShape::Draw;
    // Fill and outline (merged outline with the outline flag); no text.
    void Draw(Gdiplus::Graphics* g) override;
    void DrawHandleMarks(Gdiplus::Graphics* g) override;
    using CDrawObj::DrawHandleMarks;

    int AddPoint(Gdiplus::PointF pt) override;
    void MoveLastPoint(float x, float y) override;
    int DeleteLastPoint() override;
    int GetPointCount() const override;
    int CloseFigure() override;

    // Appends copies of every list of 'source', carried from the source's frames (its reference frame,
    // bounds and world matrix) into this figure's, so they land where they were drawn; then rebuilds.
    // 0 when the source has no list.
    int AppendBounds(const CDrawLines& source);

    // The cursor of the figures whose node modes are all but 1 and 3: modes 1 and 3 CDrawObj's; mode 2
    // the cross; other modes the cross for handle 9, else the sizing cursor of a box handle (2 and 6
    // north-south, 3 and 7 north-east, 4 and 8 west-east, others north-west) turned by the rotation.
    static CursorSlot NodeModeCursor(const CDrawObj& obj, int n, int mode);

    std::list<BoundStruct> m_lstBounds;
    int m_bNewList = 1;

protected:
    bool CastsShadow() const override { return m_pPath != nullptr; }

private:
    // The number of node handles of one list.
    static int ListNodeCount(const RazevoVari::Bound& b);
    // Node 'local' of one list (contour coordinates).
    static bool ListNode(const RazevoVari::Bound& b, int local, RazevoVari::Vuvuva2D& v);
    int NodeTotal() const;
    Gdiplus::PointF NodeHandle(int h) const;
    // All lists as one path (each list a figure of its own), contour coordinates.
    std::unique_ptr<Gdiplus::GraphicsPath> ListsPath() const;
};
