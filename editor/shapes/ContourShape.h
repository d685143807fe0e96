#pragma once
// CDrawContourShape: the frame of the figures whose geometry is a contour of segments and circular
// arcs (the rectangle, the point-list shape and the classes built on them).
//
// Frames. The contour m_contour lies in contour coordinates, which a resize does not touch.
// RecalcPath lays the contour out: m_rcReference becomes the bounding box of its path (a width or
// height below 1e-10 counts as 0.1, so a straight horizontal or vertical stroke still has a frame),
// and every pass, hit test and handle carries the contour from m_rcReference into m_rcBound (the
// frame mapping: per axis a scale and an offset; a reference extent of 0 maps that axis onto the
// origin of m_rcBound) and then through the world matrix m_matTransform, always in that order.
//
// Handles (the mode is the caller's: 1 while the select tool is active, 2 in node editing, 0 while
// some creation tools are active):
//   modes 0 and 1: CDrawObj's ten box handles (8 bound handles clockwise from the top left, 9 the
//                  rotation centre, 10 the rotation handle); dragging them resizes, moves the centre
//                  or rotates through CDrawObj::MoveHandleTo.
//   other modes:   node handles, numbered from 1 along the edges from the first one: vertex, edge,
//                  vertex, edge, ... (2 x edges handles, and one more, the last vertex, when the
//                  contour is open). An edge handle is the middle of a segment or the middle vertex
//                  of an arc. Dragging a vertex handle moves the vertex with both edges that meet
//                  there; dragging an edge handle bends the edge into the arc through the point.
//
// Rubber-band selection keeps CDrawObj::IntersectsRect: a band that encloses or overlaps the figure's
// world bounds selects it, so a band drawn round a turned figure selects it.
//
// Point-list operations: AddPoint appends a vertex (and a segment from the previous last vertex; a
// closed contour takes none) and rebuilds; MoveLastPoint moves the last vertex and sets m_bClosed
// while the point lies in the square of side m_fHandleSize around the first vertex (the cursor then
// becomes slot 30 of the cursor table, else the cross); DeleteLastPoint removes the last vertex of an
// open contour of at least 3 vertices (the path is not rebuilt: the caller calls RecalcPath or
// CloseFigure next); GetPointCount answers the number of vertices; CloseFigure adds the closing
// segment and rebuilds. Points are in contour coordinates.
#include <memory>
#include <optional>
#include <vector>

#include "editor/model/SharedRecord.h"
#include "editor/shapes/DrawShape.h"
#include "geometry/Bound.h"

class CDrawContourShape : public CDrawShape {
public:
    explicit CDrawContourShape(CDrawObj* owner);
    ~CDrawContourShape() override;

    // Modes 0 and 1: the ten box handles; other modes the node handles.
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    // Modes 0 and 1: CDrawObj's box drag. Other modes: the node drag of handle n to pt (world frame),
    // then RecalcPath; answers 0.
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // The bound frame, then the handles: box style in modes 0 and 1 (9 a gold circle, 10 an
    // orange-red circle, the others green squares), node style in modes 2 and 3 as NodeMarks says,
    // each outlined in black. Other modes: the frame only.
    void DrawTracker(CDC* dc, int mode) override;
    // The normalised bounds under the world matrix, green dotted.
    void DrawBoundFrame(CDC* dc) override;
    // While marks are shown: a small cross on each node handle.
    void DrawHandleMarks(Gdiplus::Graphics* g) override;
    using CDrawObj::DrawHandleMarks;

    // 1 when the point (world frame) lies on the outline stroked as wide as the line plus half the pick
    // distance, and the nearest outline point is found for it as well; 0 without a path.
    int HitTestOutline(const Gdiplus::PointF& pt, int mode) const override;
    // The outline in world coordinates, flattened to points (flatness 0.001); empty without edges.
    std::vector<Gdiplus::PointF> GetOutlinePoints() const override;
    // Pulls the point (world frame) onto the outline: onto the first straight edge that the line from
    // the point to the rotation centre crosses within the line width plus half the pick distance,
    // else onto the first flattened arc point that lies at most that far above and left of it. 1 when
    // the point was moved; 0 (unchanged) otherwise and for a contour of fewer than 2 edges.
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;

    // The point-list operations (see the header comment).
    int AddPoint(Gdiplus::PointF pt) override;
    void MoveLastPoint(float x, float y) override;
    int DeleteLastPoint() override;
    int GetPointCount() const override;
    int CloseFigure() override;

    // --- plain operations --------------------------------------------------------------------------
    const RazevoVari::Bound& GetContour() const { return m_contour; }
    // The frame mapping from m_rcReference into m_rcBound as a matrix (scale, then offset).
    Gdiplus::Matrix FrameMatrix() const;
    // Node handle n (world frame); (0, 0) for a number outside 1 to GetHandleCount of mode 2.
    Gdiplus::PointF GetNodeHandle(int n) const;
    // The number of node handles: 2 x edges, plus 1 for an open contour.
    int GetNodeCount() const;
    // The node handle whose square of side 2 x m_fHandleSize + 6 holds the point (world frame): its
    // number, the point moved onto it; -1 and the point unchanged when none does.
    int HitTestNodeVertex(Gdiplus::PointF& pt) const;

    // --- members -----------------------------------------------------------------------------------
    int m_bClosed = 0;            // the closing state; each class says what it means to it (first: it
                                  // fits in the room the base class leaves at its end)
    // In contour coordinates. Clones share it: read through -> or *, change through m_contour.Edit()
    // (and take positions for a change from the edited contour, not from a shared one).
    SharedRecord<RazevoVari::Bound> m_contour;

protected:
    // How the node handles of a mode (2 or 3) are drawn: alternating (odd handles, the vertices, green
    // squares; even handles, the edge handles, light-yellow circles), or every handle a green or a
    // light-yellow square.
    enum class NodeMarks { Alternating, GreenSquares, YellowSquares };
    virtual NodeMarks NodeHandleMarks(int /*mode*/) const { return NodeMarks::Alternating; }

    // The contour's path mapped into m_rcBound.
    std::unique_ptr<Gdiplus::GraphicsPath> FramedPathCopy() const override;
    // The same, merged into its outer (winding) outline while m_bOutline is set.
    std::unique_ptr<Gdiplus::GraphicsPath> PassPathCopy() const override;
    // Only a closed contour casts a shadow.
    bool CastsShadow() const override;

    // The contour path: rebuilds m_pPath from the edges (closing its figure when 'closeFigure'), then
    // lays the figure out: m_rcSaved and m_rcReference become the path's bounds; m_rcBound becomes
    // them too the first time, afterwards it keeps the figure's scale and position (the new bounds
    // carried from the old reference into the old bounds); m_rcLayout follows m_rcBound unless held.
    // Nothing changes for a contour without edges. Answers 0.
    int RebuildContourPath(bool closeFigure);
    // The layout step of RebuildContourPath for a path built by the class: 'path' becomes m_pPath
    // and 'bounds' (the path's bounds in contour coordinates) the new reference frame. Answers 0.
    int LayOutPath(std::unique_ptr<Gdiplus::GraphicsPath> path, Gdiplus::RectF bounds);
    // The contour's edges as a path in contour coordinates, its figure left open.
    std::unique_ptr<Gdiplus::GraphicsPath> BuildEdgePath() const;
    // The frame of Clone for contour figures: CopyShapeTo, the contour, the closing state, the tension
    // and the outline flag.
    void CopyContourTo(CDrawContourShape& copy, int copyGuid) const;
    // Contour and outline flag of the record (after the common record); loading refuses a vertex that
    // is not a finite number.
    void SerializeContour(CArchive& ar);
    // The contour alone in its archive form (loading gives the figure a contour of its own).
    void ExchangeContour(CArchive& ar);
    // The rotation centre at the centre of the reference frame.
    void CentreRotation();
    // Draws the dotted green frame around 'rc' (object frame) under the world matrix.
    void StrokeBoundFrame(CDC* dc, Gdiplus::RectF rc);

    // --- the node and edge rules on any contour (the multi-polyline figure walks several) -----------
    // 2 x edges, plus 1 for an open contour; 0 without edges.
    static int NodeCountOf(const RazevoVari::Bound& contour);
    // Node n of the contour (contour coordinates); false outside 1 to NodeCountOf.
    static bool NodeVertex(const RazevoVari::Bound& contour, int n, RazevoVari::Vuvuva2D& v);
    // The node drag of node n to q (contour coordinates): a vertex moves with its edges, an edge
    // handle bends its edge through q moved by 0.01. Nothing outside 1 to NodeCountOf; no rebuild.
    static void DragNode(RazevoVari::Bound& contour, int n, RazevoVari::Vuvuva2D q);
    // Appends the contour's edges to the path (segments as lines, arcs of positive radius as arcs).
    static void AddEdges(Gdiplus::GraphicsPath& path, const RazevoVari::Bound& contour);
    // The nearest-outline rule of GetNearestOutlinePoint over the edges of all the contours, in order.
    int NearestOnEdges(const std::vector<const RazevoVari::Bound*>& contours, Gdiplus::PointF& pt) const;
};
