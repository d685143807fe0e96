#pragma once
// CCustomAdjustWnd: the bar of the custom fill page on which the user sees the gradient and moves its
// stops. The multi-colour kind shows the band through its colour stops with a marker under each;
// the inner stops can be dragged between their neighbours and a double click on the band removes the
// stop at the left of the clicked segment. The two-colour kinds show the blend and let its markers
// be dragged. Each change is told to the parent: WM_ATTR_CHANGESTOP (sent) for a move,
// WM_ATTR_DELETESTOP (posted) for a removal. The logic lives in CCustomAdjustModel.
#include "attributes/dialogs/DialogPaint.h"
#include "attributes/dialogs/GradientStops.h"

class CCustomAdjustModel : public CGradientStops {
public:
    // The marker rectangle of a position, and the index of the marker under a point (-1: none):
    // the inner stops of the multi-colour kind (three stops at least), every blend marker otherwise.
    Gdiplus::RectF MarkerRect(float position, const CRect& client) const;
    int HitTest(float x, float y, const CRect& client) const;

    // A press takes the capture and the focus and makes the marker under it the one to drag (none
    // when it is not on a marker).
    void OnLButtonDown(CPoint p, const CRect& client);
    // Without the capture: cursor feedback only. With it: drag the active marker.
    void OnMouseMove(CPoint p, const CRect& client);
    void OnLButtonUp();
    void OnLButtonDblClk(CPoint p, const CRect& client);
    // Move the active marker towards the point; false when the move is refused.
    bool Drag(CPoint p, const CRect& client);

    void Paint(Gdiplus::Graphics& g, const CRect& item) const;

    int m_nDragStop = -1;
    IControlHost* m_host = nullptr;

protected:
    void Changed() override {
        if (m_host) m_host->Invalidate();
    }
};

using CCustomAdjustWnd = CModelWnd<CCustomAdjustModel>;
