/*
 * Turns a press, drag and release into a new box-shaped object, or into a move, resize or turn of
 * what is already selected. The press decides which by setting c_selectMode, pointer moves work on
 * the head of the working group according to that mode, and the release commits the group and
 * returns to kIdle. The kind record looked up from c_drawShape supplies the starting mode, the
 * cursor and the way the shape grows.
 */
#include "editor/view/RectTool.h"

#include "editor/model/Canvas.h"
#include "editor/view/BoxShapeKinds.h"
#include "editor/view/ToolView.h"

using Gdiplus::PointF;

CRectTool::CRectTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) {}

void CRectTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view))
        return;
    if (flags & kMouseShift)
        CDrawTool::OnLButtonDown(view, flags, point);
    else
        PressOnSelection(view, flags, point);
    // A mode other than kIdle means the press has taken hold of something existing, so nothing is
    // created.
    if (c_selectMode != kIdle) {
        if (!view->HasCapture())
            view->CaptureMouse();  // the release ends the drag wherever it happens
        return;
    }
    const PointF p = SnapPoint(DocPointF(view, point), view, nullptr);
    m_pLayer->m_nEditMode = 1;
    const BoxShapeKind& kind = FindBoxShapeKind(c_drawShape);
    std::unique_ptr<CDrawObj> shape = CreateBoxShape(kind, m_pLayer, p);
    // Leaving before the working group is emptied keeps its members when no object could be made.
    if (!shape)
        return;
    m_pWorking->DeleteAllMembers();
    m_pWorking->AddMember(shape.release());
    c_selectMode = kind.state;
    if (!view->HasCapture())
        view->CaptureMouse();
    view->InvalidateAll(true);
    c_nDragHandle = 1;
}

void CRectTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    if (c_selectMode == kIdle) {
        CDrawTool::OnMouseMove(view, flags, point);
        return;
    }
    PointF p = DocPointF(view, point);
    const PointF L = DocPointF(view, c_last);
    TrackHover(view, &p);
    CDrawObj* m = WorkingHead();
    // Without a working object the switch falls to default, and only c_last still advances.
    switch (m ? c_selectMode : kIdle) {
        case kMove:
            // No edge snapping and no connector re-route with this tool.
            if (!MoveStep(view, point, p, false))
                return;
            break;
        case kResize:
            ResizeStep(view, flags, p);
            break;
        case kRotate:
            RotateStep(view, flags, L, p);
            break;
        case kCreate: {
            const BoxShapeKind& kind = FindBoxShapeKind(c_drawShape);
            view->SetCursor(kind.cursor);
            // The shape is built from the press point and the current point, not from the step
            // since the last move.
            const PointF d = DocPointF(view, c_down);
            // Invalidated before and after the change, so that both the old and the new extent are
            // repainted.
            view->InvalObj(m);
            if (kind.step == BoxShapeKind::Step::HandleDrag) {
                // The selection list lets go of its entries before the shape follows the pointer; their
                // marks go from the screen.
                if (!m_pLayer->m_lstSelection.empty()) view->InvalSelection();
                m_pLayer->ExpandSelectionGroups();
                m_pLayer->m_lstSelection.clear();
                m->MoveHandleToWithKeys(c_nDragHandle, p, m_pLayer->m_nEditMode, flags);
            } else {
                BuildBoxShape(kind, m, d, p);
            }
            view->InvalObj(m);
            break;
        }
        default:
            break;
    }
    c_last = point;
}

void CRectTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    ReleaseCapture(view);
    if (CDrawObj* head = WorkingHead()) {
        if (IsClick(point)) {
            // A press without extent creates nothing; the release is the base click.
            m_pWorking->DeleteAllMembers();
            CDrawTool::OnLButtonUp(view, flags, point);
            c_selectMode = kIdle;
            return;
        }
        constexpr int kKindSelectionGroup = 3, kKindRoundText = 22;
        const bool single = head->m_nObjectKind != kKindSelectionGroup;
        // CommitWorking stands first in the condition so that it runs for a selection group too;
        // only the selecting is skipped then.
        if (CommitWorking({kKindRoundText}) && single) {
            m_pLayer->ClearSelection();
            view->Select(head, true);  // the committed object alone is selected
        }
        view->SetModified();
        m_listObjects.clear();
        view->InvalidateAll(true);
        view->UpdatePropertyBar();
    }
    c_selectMode = kIdle;
    c_nDragHandle = 0;
    m_bMoveArmed = 0;
}
