#pragma once
// CBezierTool: draws Bezier paths node by node and edits the nodes of a selected one (shape code 19).
//
// Creating (c_selectMode 4): a press where nothing is hit begins a path in the working group; dragging
// with the button down pulls the node's outgoing control; the release fixes the node and a rubber node
// follows the pointer; each further press places it. The path ends with a double click (the rubber
// node goes) or with a press while the rubber node rests on the first anchor (a closed path); it then
// goes to the layer as one undo step. With Shift the point handed to the path snaps to the horizontal,
// the vertical or a diagonal through the path's first point.
//
// Editing: when exactly one Bezier path is selected, a press on one of its anchors or on a control of
// its current node drags that part on a copy (c_selectMode 6), and the release puts the copy in the
// path's place as one undo step "调整锚点". A press on its curve inserts a node on the copy and moves
// the copy as a whole (c_selectMode 2, finished by the base release); released without moving, the
// copy with its new node takes the path's place as "调整锚点". A press that misses the path's parts
// runs the base press and starts no path. The parts are looked for at the pointer's own position (the
// view's raw mouse point), not at the grid point the press was snapped to.
//
// While a path is created or a copy dragged it is the layer's selection, so the view shows its nodes;
// the tool takes it out of the selection again when the gesture is dropped.
#include "editor/view/DrawTool.h"

class CDrawBezier;

class CBezierTool : public CDrawTool {
public:
    CBezierTool(int shape, CCanvas* layer);
    ~CBezierTool() override;

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    // A path in progress is not closed by the close command: it closes on its first anchor.
    void CloseShape(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonDblClk(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void DiscardWorking() override;
    // Escape during a drag of a node part: the copy goes and the path is selected again as it was.
    bool CancelDrag(IToolView* view) override;
    // Pulls *pt onto a connection point of the top-most linkable object under it and shows the marker
    // there; sets no cursor. 1 when it did.
    int TrackHover(IToolView* view, Gdiplus::PointF* pt) override;

    // The Shift constraint: p (document) moved onto the horizontal or vertical through 'origin' when
    // one offset is more than twice the other, else onto the diagonal through it.
    static Gdiplus::PointF ConstrainToAxes(Gdiplus::PointF p, Gdiplus::PointF origin);

    Gdiplus::PointF m_ptStart;  // first point of the path being created (document)

private:
    // The working group's only member when it is a Bezier path, else null.
    CDrawBezier* WorkingBezier() const;
    // Hands the working path to the layer as one undo step ('title'; empty for a new path).
    void CommitPath(const char* title);
    // Takes the working path out of the layer's selection (it is no figure of the layer).
    void UnselectWorking();
    // Where the path's parts are looked for: the pointer's own position (whole document units), not
    // the grid point the view snapped it to.
    static Gdiplus::Point PointerPoint(IToolView* view);

    bool m_bInserted = false;  // the press inserted a node on the curve of the copy
};
