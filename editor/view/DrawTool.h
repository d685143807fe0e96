#pragma once
// CDrawTool: base of the interactive tools of the drawing view, and itself the adjust (node-editing)
// tool, shape code 1. The view owns exactly one current tool and forwards to it mouse events, arrow-key
// nudges, the arrange commands and the end of its painting. A tool never changes a layer object while
// the user drags: it works on clones in its working group and hands them to the layer as one undo step
// when the gesture ends.
//
// The virtual operations keep one fixed order. Mouse points are client points in floats after the
// view's grid snap (see IToolView).
#include <memory>

#include "editor/model/DrawCombo.h"
#include "platform/GdiplusTypes.h"

class CCanvas;
class CDC;
class CDrawObj;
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

    // Sets c_selectMode to 0 and c_drawShape to 'shape', and makes the working group.
    CDrawTool(int shape, CCanvas* layer);
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;

    // --- virtual operations, in their fixed order -----------------------------------------------
    /* 1 */ virtual ~CDrawTool();
    /* 2 */ virtual void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    /* 3 */ virtual void CloseShape(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    /* 4 */ virtual void OnLButtonDblClk(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    /* 5 */ virtual void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    /* 6 */ virtual void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    /* 7 */ virtual void EditProperties(IToolView* view);
    /* 8 */ virtual void DiscardWorking();
    // Drag feedback at the end of the view's painting (document units on 'dc').
    /* 9 */ virtual void Draw(CDC* dc);
    /* 10 */ virtual Gdiplus::PointF SnapPoint(Gdiplus::PointF pt, IToolView* view, CDrawObj* exclude);
    /* 11 */ virtual int SnapToEdges(Gdiplus::PointF* pt, IToolView* view, CDrawObj* moving);
    /* 12 */ virtual void DrawSnapGuides(CDC* dc);
    /* 13 */ virtual void DrawSnapMarker(CDC* dc);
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
};
