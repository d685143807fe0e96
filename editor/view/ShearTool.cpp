/*
 * Drives a press, drag and release that select, move, resize, turn or shear the selection. The
 * base press decides the mode in c_selectMode, and each later event branches on that mode and on
 * c_nDragHandle. A drag on an edge handle writes a shear into the working clone, measured from
 * m_ptAnchor, which the press must have set. The release folds that shear into the clone's own
 * matrices before the base release runs, then clears handle and mode.
 */
#include "editor/view/ShearTool.h"

#include "editor/model/Canvas.h"
#include "editor/view/ToolView.h"

using Gdiplus::Matrix;
using Gdiplus::PointF;

CDrawShearTool::CDrawShearTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) {}

void CDrawShearTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    CDrawTool::OnLButtonDown(view, flags, point);
    if (c_selectMode == kIdle) {
        m_bSnapped = 0;
        m_bOverNothing = 0;
        c_nDragHandle = 0;
    } else if (c_selectMode == kResize && !m_pLayer->m_lstSelection.empty()) {
        const CDrawObj* first = m_pLayer->m_lstSelection.front();
        const int mode = m_pLayer->m_nEditMode;
        view->SetCursor(first->GetHandleCursor(c_nDragHandle, mode));
        // The handle straight across is the fixed point of the shear: handle 2 gives (2 + 3) % 8 +
        // 1 = 6, and handle 8 gives 4.
        if (IsEdgeHandle(c_nDragHandle)) m_ptAnchor = first->GetHandle(OppositeHandle(c_nDragHandle), mode);
    }
}

void CDrawShearTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    PointF D = DocPointF(view, point);
    const int mode = m_pLayer->m_nEditMode;
    if (!view->HasCapture()) {
        // Hover: the handle cursor of the one selected object.
        if (m_pLayer->m_lstSelection.size() == 1) {
            const CDrawObj* only = m_pLayer->m_lstSelection.front();
            if (const int h = only->HitTest(D, mode)) view->SetCursor(only->GetHandleCursor(h, mode));
        }
        return;
    }
    const PointF L = DocPointF(view, c_last);
    CDrawObj* m = WorkingHead();
    switch (c_selectMode) {
        case kMove:
            if (!MoveStep(view, point, D, true)) return;
            UpdateLinkLines();
            break;
        case kResize:
            if (IsEdgeHandle(c_nDragHandle)) {
                if (m) {
                    // Invalidated before and after the change, so that both the old outline and
                    // the new one are repainted.
                    view->InvalObj(m);
                    // Bit 2 of the handle number (handles 2 and 6) shears across y.
                    m->SetShadowSkew(m_ptAnchor, DocPointF(view, c_down), D, unsigned(c_nDragHandle), flags);
                    view->InvalObj(m);
                }
            } else {
                TrackHover(view, &D);
                ResizeStep(view, flags, D);
            }
            UpdateLinkLines();
            break;
        case kRotate:
            TrackHover(view, &D);
            RotateStep(view, flags, L, D);
            UpdateLinkLines();
            break;
        default:
            break;
    }
    c_last = point;
}

void CDrawShearTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    ReleaseCapture(view);
    if (c_selectMode == kResize) {
        if (IsClick(point)) {
            // Nothing was dragged: the clone the press made goes, and nothing is committed.
            if (CDrawObj* m = WorkingHead()) view->InvalObj(m);
            m_pWorking->DeleteAllMembers();
            c_nDragHandle = 0;
            c_selectMode = kIdle;
            return;
        }
        if (IsEdgeHandle(c_nDragHandle)) {
            if (CDrawObj* m = WorkingHead()) {
                // A copy, because SetShadowTransform below resets the clone's shear to identity;
                // left in place, it would be applied on top of the folded one.
                const Matrix shear = m->m_matShadow;
                m->m_matTransform.Multiply(&shear, Gdiplus::MatrixOrderPrepend);
                Matrix layoutFrame = m->m_matRotate;
                layoutFrame.Multiply(&shear, Gdiplus::MatrixOrderAppend);
                m->SetShadowTransform(Matrix());
                // The layout frame keeps the shear, so a placed fill leans with the object.
                m->m_matRotate = layoutFrame;
            }
        }
    }
    CDrawTool::OnLButtonUp(view, flags, point);
    c_nDragHandle = 0;
    c_selectMode = kIdle;
}
