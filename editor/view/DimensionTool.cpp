/*
 * Draws a dimension in two presses, with c_selectMode leading from one to the next. The first
 * press creates it in the working group, and the drag sets its end point. The first release only
 * switches to placing, where moves lay the dimension out again; the second press fixes the layout,
 * and its release adds a clone to the layer.
 */
#include "editor/view/DimensionTool.h"

#include <memory>

#include "editor/model/Canvas.h"
#include "editor/shapes/text/DrawDimension.h"
#include "editor/view/ToolView.h"

using Gdiplus::PointF;

CDrawDimenesionTool::CDrawDimenesionTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) {}

void CDrawDimenesionTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view)) return;
    m_pView = view;
    if (!view->HasCapture()) view->CaptureMouse();
    RecordPress(flags, point);
    const PointF d = DocPointF(view, point);
    m_ptDownDoc = d;
    if (c_selectMode == kIdle) {
        auto* dimension = new CDrawDimension(m_pLayer);
        // Both ends start at the press: at (30, 40) the dimension runs from (30, 40) to (30, 40)
        // until a move sets its end.
        dimension->SetPoints(d.X, d.Y, d.X, d.Y);
        m_pWorking->DeleteAllMembers();
        m_pWorking->AddMember(dimension);
        c_selectMode = kCreate;
    } else if (c_selectMode == kMove) {
        if (auto* m = dynamic_cast<CDrawDimension*>(WorkingHead())) {
            view->InvalObj(m);
            m->CalcLayout(d.X, d.Y);
        }
        ReleaseCapture(view);
    }
}

void CDrawDimenesionTool::OnMouseMove(IToolView* view, unsigned /*flags*/, const PointF& point) {
    const PointF d = DocPointF(view, point);
    // Hovering unless a dimension is being drawn (button held) or its label placed (button up).
    if (!WorkingHead() || (c_selectMode != kCreate && c_selectMode != kMove)) {
        const CObjList& selection = m_pLayer->m_lstSelection;
        if (selection.size() == 1) {
            const int mode = m_pLayer->m_nEditMode;
            // A hit of 0 means no handle, and the cursor is then left alone.
            if (const int h = selection.front()->HitTest(d, mode)) view->SetCursor(selection.front()->GetHandleCursor(h, mode));
        }
        return;
    }
    if (auto* m = dynamic_cast<CDrawDimension*>(WorkingHead())) {
        if (c_selectMode == kCreate) {
            view->InvalObj(m);
            m->SetEndPoint(d.X, d.Y);
            view->InvalObj(m);
        } else if (c_selectMode == kMove) {
            view->InvalObj(m);
            m->CalcLayout(d.X, d.Y);
            view->InvalObj(m);
        }
    }
    c_last = point;
}

void CDrawDimenesionTool::OnLButtonUp(IToolView* view, unsigned /*flags*/, const PointF& /*point*/) {
    if (c_selectMode == kCreate) {
        // The capture is kept, so moves with the button up still arrive. There is no click test: a
        // press released without a drag goes on to placing too.
        c_selectMode = kMove;
        return;
    }
    if (c_selectMode != kMove) return;
    ReleaseCapture(view);
    // Reset before the empty check, so the tool returns to idle even when there is nothing to add.
    c_selectMode = kIdle;
    CDrawObj* m = WorkingHead();
    if (!m) return;
    // The layer gets a clone because DeleteAllMembers below destroys the original in the working
    // group.
    CDrawObj* copy = m->Clone(m_pLayer, 1);
    m_pLayer->AddObjects({copy}, kUndoTitle);
    m_pLayer->m_bModified = 1;
    m_pWorking->DeleteAllMembers();
    // Shown at once rather than at the next repaint.
    view->InvalObj(copy);
    view->SetModified();
}
