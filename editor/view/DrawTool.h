#pragma once
// CDrawTool: base of the interactive tools of the drawing view, and itself the adjust (node-editing)
// tool, shape code 1. The view owns exactly one current tool and forwards to it mouse events, arrow-key
// nudges, the arrange commands and the end of its painting. A tool never changes a layer object while
// the user drags: it works on clones in its working group and hands them to the layer as one undo step
// when the gesture ends.
//
// The virtual operations keep one fixed order. Mouse points are client points in floats after the
// view's grid snap (see IToolView); a tool turns them into document points by truncating each
// coordinate toward zero and converting with IToolView::ClientToDoc.
//
// Base mouse protocol (the adjust tool; the other tools fall back on it):
//   press   on a handle of the first selected object: a clone is resized (c_selectMode 3) or, on the
//           rotation handle outside node editing, turned (5); inside it: the clone is moved (2); with
//           Shift elsewhere: nothing (0, the selection stays); elsewhere: the top-most object under
//           the pointer becomes the selection and its clone is moved (2).
//   move    the clone follows the pointer (with Ctrl horizontally only, with Shift vertically only).
//   release a click (less than one client unit away from the press) changes the selection; a drag
//           hands the clone to the layer as one undo step: "调整位置", "设置对象大小", "图形旋转".
//
// Working group: holds the clones of one gesture and is empty between gestures. Destroying a tool in
// the middle of a gesture deletes the clones; the layer is left as it was.
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "editor/model/DrawCombo.h"
#include "platform/FrameworkTypes.h"
#include "platform/GdiplusTypes.h"
#include "platform/GuidHash.h"

class CCanvas;
class CDC;
class CDrawObj;
class CDrawComboSel;
class IToolView;

class CDrawTool {
public:
    // Gesture states of c_selectMode.
    enum SelectMode {
        kIdle = 0,
        kRubberBand = 1,
        kMove = 2,
        kResize = 3,
        kCreate = 4,
        kRotate = 5,
        kSecondPhase = 6,
    };

    // Sets c_drawShape to 'shape', resets the other statics (gesture state, press flags, dragged
    // handle, press and last points) and makes the working group.
    CDrawTool(int shape, CCanvas* layer);
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;

    // --- virtual operations, in their fixed order -----------------------------------------------
    /* 1 */ virtual ~CDrawTool();
    /* 2 */ virtual void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    /* 3 */ virtual void CloseShape(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    // With Shift: the top-most object under the point leaves the selection. Without: a single selected
    // object is opened (an embedded object activates).
    /* 4 */ virtual void OnLButtonDblClk(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    /* 5 */ virtual void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    /* 6 */ virtual void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    /* 7 */ virtual void EditProperties(IToolView* view);
    /* 8 */ virtual void DiscardWorking();
    // Drag feedback at the end of the view's painting (document units on 'dc'): the working group's
    // outlines, then the connection-point marker.
    /* 9 */ virtual void Draw(CDC* dc);
    // Signals (m_bSnapped, cursor 18) whether 'pt' (document) lies on the outline of a layer object
    // other than 'exclude'; answers 'pt' unchanged.
    /* 10 */ virtual Gdiplus::PointF SnapPoint(Gdiplus::PointF pt, IToolView* view, CDrawObj* exclude);
    // Pulls *pt so that the moving object's edge meets the first nearby edge of another object (within
    // 2.0 units); objects that move (the moving object, its members and the whole selection) are never
    // snapped to. 1 when *pt changed; 0 when the view's edge snap is off.
    /* 11 */ virtual int SnapToEdges(Gdiplus::PointF* pt, IToolView* view, CDrawObj* moving);
    /* 12 */ virtual void DrawSnapGuides(CDC* dc);
    /* 13 */ virtual void DrawSnapMarker(CDC* dc);
    // Cursor over the selection and the connection vertex under the pointer: 1 (and *pt moved onto
    // the vertex, the marker shown) when the top-most object under *pt has a vertex there.
    /* 14 */ virtual int TrackHover(IToolView* view, Gdiplus::PointF* pt);
    /* 15 */ virtual void OnKeyNudge(IToolView* view, unsigned virtualKey);
    /* 16 */ virtual void MoveShadow(IToolView* view, unsigned virtualKey);
    /* 17 */ virtual int AlignLeft();
    /* 18 */ virtual int AlignRight();
    /* 19 */ virtual int AlignTop();
    /* 20 */ virtual int AlignBottom();
    /* 21 */ virtual int AlignCenterVert();
    /* 22 */ virtual int AlignCenterHorz();
    /* 23 */ virtual int MakeSameSize(int mode);
    /* 24 */ virtual int MirrorVertical();
    /* 25 */ virtual int MirrorHorizontal();
    /* 26 */ virtual int Rotate90CW();
    /* 27 */ virtual int Rotate90CCW();
    /* 28 */ virtual int RotateByAngle(float degrees);
    /* 29 */ virtual int SpaceEqually(int mode);
    // The layer went one step back or forth in its history (undo, redo): the connectors are brought
    // onto the outlines of their figures again (UpdateLinkLines). A tool that shows something of a
    // figure follows the figure as it is now.
    /* 30 */ virtual void AfterUndoRedo();
    // Escape (or the loss of the pointer) while the button is held: a drag of figures (move, resize,
    // rotation, node, rubber band) ends without touching the layer; its clones go and the view is
    // repainted. False when no such drag runs; the view then drops a figure being created.
    /* 31 */ virtual bool CancelDrag(IToolView* view);

    // --- shared operations ---------------------------------------------------------------------------
    // Takes the connection-point marker off the screen (its area repainted): the figures changed, so
    // the vertex it marked may be gone or elsewhere. The next hover test shows it again where it
    // belongs.
    void HideSnapMarker(IToolView* view);
    // Whether the gesture moves the selection (a clone of its first entry follows the pointer): such a
    // move may leave the view to drop the selection on another window.
    bool IsMovingSelection() const;
    // The press of the creation tools when Shift is not held: records the press (flags, c_down,
    // c_last) and, when it hits the first selected object, starts resizing or turning it (a handle) or
    // moving it (inside) on a clone. True when a drag began (c_selectMode is then not 0).
    bool PressOnSelection(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    // The point of the figure's outline (its outline points joined in a ring) nearest to 'p'; 'p'
    // itself for a figure without an outline.
    static Gdiplus::PointF NearestOnOutline(const CDrawObj& figure, const Gdiplus::PointF& p);
    // The angle in radians, in [-pi, pi], turned about the object's rotation centre from 'from' to 'to'.
    static double GetDragAngle(const CDrawObj* obj, Gdiplus::PointF from, Gdiplus::PointF to);
    // Re-routes every connector of the layer to the outlines of the figures at its ends (start to
    // handle 1, end to its last handle): an end near its figure's outline goes to the point the figure
    // answers (GetNearestOutlinePoint), an end off it (left behind by a change that moved no
    // connector) to the nearest point of the outline; an end on a connection point of its figure
    // stays. No undo step of its own, no repaint: within a commit (CommitWorking) the changes become
    // part of the commit's step.
    void UpdateLinkLines();
    // Before 'replacements' take the place of the layer figures with their GUIDs: every connector end
    // of the layer that names one of them is carried from the old figure's frame into the new one's,
    // so it keeps its place on the figure however far the figure moved; no undo step, no repaint.
    void CarryLinkEnds(const CObjList& replacements);

    // --- class statics, shared by every tool and view ----------------------------------------------
    static int c_drawShape;          // shape code of the most recently constructed tool
    static unsigned c_nDownFlags;    // key flags of the last button-down
    static int c_nDragHandle;        // handle being dragged (-1 click, 1 creation, 10 rotation)
    static int c_selectMode;         // gesture state (SelectMode)
    static Gdiplus::PointF c_down;   // client point of the last button-down
    static Gdiplus::PointF c_last;   // client point last handled by a mouse-move

    // --- fields --------------------------------------------------------------------------------
    CCanvas* m_pLayer;                       // the layer edited; not owned
    IToolView* m_pView = nullptr;            // view of the last base button-down; not owned
    std::unique_ptr<CDrawCombo> m_pWorking;  // the working group
    CObjList m_listObjects;                  // objects a subclass keeps; not owned
    Gdiplus::PointF m_ptDownDoc;             // document point of the last base button-down
    int m_bTrimOnFinish = 0;
    float m_fNudgeStep = 1.0f;               // set by the view
    float m_fMarkerHalfSize = 3.0f;          // set by the view
    int m_bMoveArmed = 0;
    Gdiplus::PointF m_ptSnap{10.0f, 10.0f};
    int m_bSnapped = 0;
    Gdiplus::PointF m_ptMarker;
    int m_bOverNothing = 0;
    int m_nHoverVertex = 1;

    // Tolerance of the edge snap, in document units.
    static constexpr float kEdgeSnapTolerance = 2.0f;

protected:
    // The client area the connection-point marker at 'doc' covers: 10 x 10 units, more when the
    // marker is larger (at a small zoom).
    CRect MarkerArea(IToolView* view, const Gdiplus::PointF& doc) const;
    // The connection-point marker follows the pointer at *pt (document): the marker on show, or its
    // place when the pointer is over a figure, is repainted; when the top-most figure under the
    // pointer takes connectors and *pt lies in the box of one of its vertices, the marker shows there
    // and *pt moves onto the vertex. True when the marker shows.
    bool TrackMarker(IToolView* view, Gdiplus::PointF* pt);

protected:
    // The document point of a client point: each coordinate truncated toward zero, then converted.
    static CPoint DocPoint(IToolView* view, const Gdiplus::PointF& client);
    static Gdiplus::PointF DocPointF(IToolView* view, const Gdiplus::PointF& client);
    // Whether a release at 'client' is a click: it lies in the 2 x 2 square whose top-left corner is
    // c_down - (1, 1).
    static bool IsClick(const Gdiplus::PointF& client);
    // The undo title of a drag that ends in 'mode'; null for a mode that commits nothing.
    static const char* CommitTitle(int mode);

    // The object the gesture works on (the head of the working group), or null.
    CDrawObj* WorkingHead() const;
    // Puts a clone of 'obj' (GUID kept, the layer as owner) into the (emptied) working group, and
    // rebuilds the group around it unless 'rebuild' is false (an edit that commits at once: the
    // clone's bounds are the original's).
    CDrawObj* CloneIntoWorking(CDrawObj* obj, bool rebuild = true);
    // Step 1 of every press: closes an embedded object active in place in the view; true when there was
    // one (the press then does nothing else).
    bool CloseActiveItem(IToolView* view);
    // Lets go of the mouse when the view holds it.
    static void ReleaseCapture(IToolView* view);
    // Records the press in the statics and disarms the move of an earlier press.
    void RecordPress(unsigned flags, const Gdiplus::PointF& point);
    // Starts a drag of the first selected object when 'd' (document) hits one of its handles or its
    // inside; true when it did.
    bool GrabSelection(IToolView* view, const Gdiplus::PointF& d);
    // Deletes the working group's members and repaints the area their feedback covered.
    void EraseWorkingFeedback(IToolView* view);
    // The move step: false (c_last kept) when the client point lies outside the view; otherwise the head
    // moves by the pointer's document step, snapped to edges when 'snap' is set. The pointer stays
    // with the view: it is let go at the release only.
    bool MoveStep(IToolView* view, const Gdiplus::PointF& client, Gdiplus::PointF p, bool snap);
    // Resize (c_selectMode 3) and rotation (5) steps of the head towards document point p; L is the
    // document point of c_last.
    void ResizeStep(IToolView* view, unsigned flags, const Gdiplus::PointF& p);
    void RotateStep(IToolView* view, unsigned flags, const Gdiplus::PointF& L, const Gdiplus::PointF& p);
    // Hands the working group to the layer as one undo step titled after c_selectMode. A dragged
    // selection group gives the layer its transformed members, and the selection then names the new
    // figures; any other object takes the selection entry with its GUID. Objects whose kind is in
    // 'rebuild' have their path rebuilt first. The connectors of the layer follow within the step
    // (PlaceFigures). The working group is empty afterwards. False when the mode commits nothing, or
    // when a figure would leave the drawing's reach (moved or nudged beyond GeometryLimits, where the
    // drawing file could not be opened again): the clones are dropped and the layer stays as it was.
    bool CommitWorking(const std::vector<int>& rebuild);
    // Whether each of the figures, stored, loads again (GeometryLimits::ReadsBack). With 'moved', the
    // figures are new versions of figures of the layer that a move carried, rebuilt since, and the
    // answer is found from their bounds where it can be (MoveReach).
    static bool WithinReach(const CObjList& figures, bool moved = false);
    // The same with an explicit title (null commits nothing).
    bool CommitWorkingTitled(const char* title, const std::vector<int>& rebuild);
    // The selection-wide recipe: a clone of the first selection entry goes into the working group,
    // 'transform' changes it (false: not applicable, nothing changes and 0 is answered), and it is
    // committed as one step "调整位置" with the connectors re-routed. 0 when nothing is selected, and
    // when the commit is refused (a figure so changed would lie beyond the drawing's reach).
    int TransformSelection(const std::function<bool(CDrawObj*)>& transform, const std::vector<int>& rebuild = {});
    // The recipe for an operation of a selection group; 0 when the selection is a single object.
    int TransformGroup(void (CDrawComboSel::*operation)());
    // The recipe of a mirror: a selection group by its own operation, a single figure scaled by
    // (sx, sy) about the centre of its frame.
    int MirrorSelection(void (CDrawComboSel::*groupMirror)(), float sx, float sy);
    // The click rules of the base button-up (selection cycling, Shift toggling); true when the Shift
    // toggle ended the release.
    bool ClickSelect(IToolView* view, unsigned flags, const Gdiplus::PointF& d);
    // The common end of a release: repaint, modified, idle state, property bar.
    void FinishRelease(IToolView* view);
    // The end of a drag given up: the clones of the working group go, the gesture state is idle (no
    // handle, no move armed) and the view is repainted.
    void DropDrag(IToolView* view);

private:
    // Hands 'figures' (new versions of layer figures, or new figures) to the layer as one step, with
    // the connectors re-routed to them: carried from the old figures' frames before, brought onto
    // the outlines after. The step also holds the connectors as they were, so its undo puts them
    // back with their figures and its redo re-routes them again.
    // With 'rebuilt', the figures are rebuilt already (the layer does not rebuild them again);
    // 'versionsOf', when given, lists the figures of the layer they are new versions of, in turn
    // (CCanvas::AddObjects). True when no connector was moved on the way (the figures are as they
    // came).
    bool PlaceFigures(const CObjList& figures, const char* title, bool rebuilt = false,
                      const CObjList* versionsOf = nullptr);
    // Moves a connector's start or end to a point: a connector line keeps its far end and its joints;
    // another figure with ends has its first or last handle moved. Within PlaceFigures a connector
    // is first copied as it was (once), and one that is itself among the figures placed is left to
    // its new version until that is in the layer.
    void MoveLinkEnd(CDrawObj* member, bool atEnd, const Gdiplus::PointF& pt);

    // While PlaceFigures runs: the GUIDs of the figures placed, whether they are in the layer yet, and
    // copies (GUIDs kept) of the connectors changed, as they were before, with their GUIDs. Sets, so that
    // the first edit of a drawing, which may bring every connector onto its figures, asks once per
    // connector and not once per connector already copied.
    bool m_bPlacing = false;
    // While a nudge commits: the working group was only moved.
    bool m_bNudging = false;
    // Connector ends moved since PlaceFigures began.
    size_t m_nLinkEndsMoved = 0;
    std::unordered_set<GUID, GuidHash> m_placingIds;
    const CObjList* m_pPlacingFigures = nullptr;       // the figures being placed, while they are
    bool m_bPlaced = false;
    std::vector<std::unique_ptr<CDrawObj>> m_rerouted;
    std::unordered_set<GUID, GuidHash> m_reroutedIds;
};
