#pragma once
// CDrawBezier: the Bezier path (ObjectKind 15, "Shape_Bezier"): cubic segments through editable
// nodes. A node holds an anchor, an incoming and an outgoing control and a type word: 1 corner (the
// controls move independently), 2 semi-smooth (on one line through the anchor, each keeping its own
// length), 3 smooth (on one line, equally long); bit 0x80 locks the node (a locked node cannot be
// grabbed, shows no controls and keeps its type).
//
// A contour figure (ContourShape.h) built on the point-list shape, departing from it thus:
//   - the geometry is the node list m_arrNodes (contour coordinates, whole numbers); the inherited
//     point list stays empty. Segment i runs from node i to node i + 1; while m_bClosed is set one
//     more runs from the last node back to the first and the path figure is closed. A single open
//     node has an empty path whose reference frame is the 0.1 x 0.1 square at its anchor.
//   - ten box handles in every mode, on the frame F = m_rcBound grown by 15 units on each side
//     (outwards also for a flipped extent); the dotted frame is drawn on F in the opaque line colour.
//   - an open path without the outline flag is stroked only (no fill, text or shadow).
//   - the outline-only pass applies the world matrix before the shear preview.
//   - HitTest mode 2 answers whether the point lies on the stroked path.
//   - the connection points (GetVertex) are the anchors; (0, 0) outside 1 to the node count.
//
// Node editing (whole-number document points, as the tools pass them):
//   creation: BeginNode + SetPendingPoint at the first press; OnEditMouseMove drags the new node's
//             outgoing control (the incoming one mirrors it); PlaceNode at the release fixes the node
//             (a corner when the button went up without a drag) and appends the rubber node, which
//             OnEditMouseMove then drags with the pointer. Bringing it onto the first anchor removes
//             it and sets m_bClosed (cursor slot 30); leaving the anchor brings it back (slot 28).
//             The next press is SetPendingPoint again; the tool ends the path with FinishPath
//             (after RemoveLastNode for a double click).
//   editing:  OnEditMouseDown grabs an anchor of any node or a control of the current node (0), or
//             inserts a node on the curve (1, the tool then moves the figure), else answers -2;
//             OnEditMouseMove drags the grabbed part under its node type's constraint.
//
// Record after the common object record (little-endian): int32 m_bOutline, int32 node count N, N x 7
// int32 (anchor x, y, incoming x, y, outgoing x, y, type word with its lock bit), int32 m_bClosed.
#include <vector>

#include "editor/shapes/lines/DrawPencil.h"

class CDrawBezier : public CDrawPencil {
public:
    static constexpr int kKind = 15;
    // Node type words; kLocked is or-ed into the word.
    static constexpr int kCorner = 1;
    static constexpr int kSemiSmooth = 2;
    static constexpr int kSmooth = 3;
    static constexpr int kLocked = 0x80;
    // m_nOptions bits.
    static constexpr int kOptCurve = 0x04;          // presses and hovering on the curve count
    static constexpr int kOptDelete = 0x08;         // the current node may be deleted
    static constexpr int kOptCornerOnClick = 0x10;  // a node placed without a drag becomes a corner
    // Parts of a node (m_nDragPart, hit tests).
    static constexpr int kPartAnchor = 1;
    static constexpr int kPartIn = 2;
    static constexpr int kPartOut = 3;

    struct BezierNode {
        int ax = 0, ay = 0;  // anchor
        int ix = 0, iy = 0;  // incoming control
        int ox = 0, oy = 0;  // outgoing control
        int type = kSmooth;  // type word, lock bit included
        friend bool operator==(const BezierNode&, const BezierNode&) = default;
    };

    explicit CDrawBezier(CDrawObj* owner);
    ~CDrawBezier() override;

    const char* GetRuntimeClass() const override { return "CDrawBezier"; }
    void Serialize(CArchive& ar) override;
    // A copy with the nodes and the whole editing state (current node included); rebuilt.
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    int GetVertexCount(int mode) const override;
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    // The bound frame, the nodes (the current one with its controls) and the ten box handles.
    void DrawTracker(CDC* dc, int mode) override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    int MoveHandleToWithKeys(int n, const Gdiplus::PointF& pt, int mode, unsigned keys) override;
    // The node path; nothing changes without nodes.
    int RecalcPath() override;
    std::vector<Gdiplus::PointF> GetOutlinePoints() const override;
    // "锚类型", "锁定", "锁定全部"; every other name goes to CDrawObj.
    int GetPropertyValue(const std::string& name, PropertyValue& value) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;
    // The first flattened path point that lies at most the pick reach above and left of the point.
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawObj::Draw;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawBoundFrame(CDC* dc) override;
    using CDrawObj::DrawOutlineOnly;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;

    // --- node editing, in their fixed order --------------------------------------------------------
    virtual void BeginNode(int x, int y);
    virtual void DrawHandles(CDC* dc, int mode);
    // Rebuilds and centres the rotation centre; the tools call it when a path is complete. Answers 0.
    virtual int FinishPath();
    virtual int OnEditMouseDown(int x, int y);
    // Unless r is 1 or 3 the nodes are cleared; then the edit mode ends. Answers r.
    virtual int EndEdit(int r);
    virtual int OnEditMouseMove(int x, int y);
    // Sets the cursor for what lies under the point (anchor slot 31, control 32, curve 33; read it
    // with GetCreateCursor); 1 when there is one, else 0 and the cursor is left alone.
    virtual int SetEditCursor(int x, int y);

    // --- node model ----------------------------------------------------------------------------------
    // A node; type index 0, 1, 2 gives the type word 1, 2, 3.
    static BezierNode MakeNode(int ax, int ay, int ix, int iy, int ox, int oy, int typeIndex);
    void AddNode(Gdiplus::Point anchor, Gdiplus::Point in, Gdiplus::Point out, int typeIndex);
    int GetNodeCount() const { return int(m_arrNodes.size()); }
    const BezierNode& GetNode(int i) const { return m_arrNodes[size_t(i)]; }
    int GetCurrentNodeType() const;
    int SetCurrentNodeType(int type);
    // The type change rules; a locked node refuses every change. 1 when the controls were set anew.
    int SetNodeType(BezierNode& node, int type);
    int LockCurrentNode();
    int UnlockAllNodes();
    // Removes the current node when kOptDelete allows it; 1 when one was removed (not rebuilt).
    int DeleteCurrentNode();
    int RemoveLastNode();
    void ClearNodes();

    // --- interactive parts -----------------------------------------------------------------------------
    int SetPendingPoint(int x, int y);
    int PlaceNode(int x, int y);
    int HitTestNode(int node, int x, int y, int isCurrent) const;
    int HitTestNodes(int x, int y, int& index) const;
    int HitTestCurve(int x, int y) const;
    // 1 anchor, 2 or 3 a control of the current node, 4 the curve, 0 nothing.
    int HitTestForCursor(int x, int y) const;
    // The parameter t of the segment from node a to node b where the point (world frame) hits it by
    // subdivision down to pieces smaller than the handle size, each piece's box grown by half the
    // handle size: every point within that reach of the curve hits. -1 when it misses.
    double HitTestSegment(int x, int y, int a, int b) const;
    int InsertNodeOnSegment(int x, int y, int i, int j);
    int MoveNodePart(int node, int part, int x, int y);
    int MoveControl(BezierNode& node, Gdiplus::Point p, int part);
    // parts mask: 1 anchor, 2 incoming control, 4 outgoing control.
    void DrawNode(const BezierNode& node, CDC* dc, int parts, int isCurrent);

    // The frame of the box handles: m_rcBound grown by 15 units outwards on each side.
    Gdiplus::RectF HandleFrame() const;

    std::vector<BezierNode> m_arrNodes;
    int m_nCurrentNode = -1;
    int m_nEditMode = 0;  // 0 idle, 1 creating, 2 dragging a node part
    int m_nDragPart = 0;  // 0 none, 1 anchor, 2 incoming control, 3 outgoing control
    int m_bCreationEnded = 0;
    int m_nOptions = 0x1E;

    // The arm length a semi-smooth node keeps while its other control is dragged; recorded when a
    // control is grabbed, shared by all paths.
    static double s_dKeptArmLength;

protected:
    bool CastsShadow() const override;

private:
    // A node point (contour frame) in the world frame.
    Gdiplus::PointF ToWorld(int x, int y) const;
    // A world point in the contour frame, truncated to whole numbers.
    Gdiplus::Point ToContour(int x, int y) const;
    // The rubber-node tracking of creation.
    void TrackRubberNode(int x, int y);
    void AppendRubberNode(int x, int y);
};
