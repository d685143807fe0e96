#include "editor/view/SelectTool.h"

#include "editor/model/Canvas.h"
#include "editor/view/ToolView.h"
#include "geometry/Vuvuva2D.h"

using Gdiplus::PointF;
using RazevoVari::TruncToInt;

namespace {

// The client area a rubber band from 'a' to 'b' covers, with its outline.
CRect BandArea(const PointF& a, const PointF& b) {
    CRect r(TruncToInt(a.X), TruncToInt(a.Y), TruncToInt(b.X), TruncToInt(b.Y));
    r.NormalizeRect();
    return CRect(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
}

}  // namespace

CSelectTool::CSelectTool(CCanvas* layer) : CDrawTool(0, layer) {}

void CSelectTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view))
        return;
    CDrawTool::OnLButtonDown(view, flags, point);
    if (c_selectMode != kIdle) {
        view->UpdatePropertyBar();
        return;
    }
    m_bSnapped = 0;
    m_bOverNothing = 0;
    c_nDragHandle = -1;
    // A press on empty space spans a rubber band; over an object it stays a click (a Shift-click
    // toggles that object at the release).
    if (!m_pLayer->HitTestObject(DocPointF(view, point)))
        c_selectMode = kRubberBand;
}

void CSelectTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    if (c_selectMode == kRubberBand) {
        view->InvalidateClientRect(BandArea(c_down, c_last), true);
        view->InvalidateClientRect(BandArea(c_down, point), false);
        c_last = point;
        return;
    }
    PointF p = DocPointF(view, point);
    const PointF L = DocPointF(view, c_last);
    if (!view->HasCapture()) {
        // No button is held in the view: hover feedback, and a move that lost the capture goes on.
        TrackHover(view, &p);
        if (c_selectMode == kMove) {
            if (!MoveStep(view, point, p, true))
                return;
            UpdateLinkLines();
        }
    } else {
        switch (c_selectMode) {
            case kMove:
                if (!MoveStep(view, point, p, true))
                    return;
                UpdateLinkLines();
                break;
            case kResize:
                TrackHover(view, &p);
                ResizeStep(view, flags, p);
                UpdateLinkLines();
                break;
            case kRotate:
                TrackHover(view, &p);
                RotateStep(view, flags, L, p);
                UpdateLinkLines();
                break;
            default:
                break;
        }
    }
    c_last = point;
}

void CSelectTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    CDrawTool::OnLButtonUp(view, flags, point);
}

void CSelectTool::EditProperties(IToolView* view) {
    const CObjList& selection = view->GetSelection();
    if (selection.size() == 1)
        selection.front()->OnEditProperties();
}
