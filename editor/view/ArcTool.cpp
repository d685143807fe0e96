/*
 * Draws an arc in two press-drag-release gestures, the first for its box and the second for its
 * start and end angles. The arc lives in the working group until the second release commits it.
 * c_selectMode tells the gestures apart, while the three flags record how far the arc has come and
 * are reset together when a new one begins.
 */
#include "editor/view/ArcTool.h"

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawArc.h"
#include "editor/view/ToolView.h"

using Gdiplus::PointF;

namespace {

constexpr CursorSlot kBoxCursor = CursorSlot::Table(13);

}  // namespace

CArcTool::CArcTool(int shape, CCanvas* layer) : CTwoPhaseTool(shape, layer) {}

void CArcTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view)) return;
    // Applies only once an arc was finished or abandoned. The press that begins the second phase
    // gets past it because m_bArcDone is still false then.
    if (m_bArcDone && c_selectMode != kCreate) {
        if (SelectionStep(view, flags, point)) return;
    }
    c_down = point;
    const PointF p = DocPointF(view, point);
    if (c_selectMode != kSecondPhase) {
        auto* arc = new CDrawArc(m_pLayer);
        // The arc starts as a 1 by 1 box at the press, so a press at (100, 50) gives (100, 50, 1,
        // 1), and handle 1 stretches it from there.
        arc->SetBoundRect(Gdiplus::RectF(p.X, p.Y, 1, 1));
        view->SetCursor(kBoxCursor);
        c_selectMode = kCreate;
        m_pWorking->DeleteAllMembers();
        m_pWorking->AddMember(arc);
        view->InvalidateAll(true);
        c_nDragHandle = 1;
        m_bBoxDone = m_bStartSet = m_bArcDone = false;
    } else if (m_bBoxDone && !m_bStartSet) {
        if (auto* arc = dynamic_cast<CDrawArc*>(WorkingHead())) {
            m_bStartSet = true;
            arc->SetAngleFromPoint(1, p);
            arc->RecalcPath();
            view->InvalObj(arc);
        }
    }
    if (!view->HasCapture()) view->CaptureMouse();
}

void CArcTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    if (c_selectMode != kCreate && c_selectMode != kSecondPhase) {
        CDrawTool::OnMouseMove(view, flags, point);
        return;
    }
    c_last = point;
    PointF p = DocPointF(view, point);
    auto* arc = dynamic_cast<CDrawArc*>(WorkingHead());
    if (!arc) return;
    if (!m_bBoxDone) {
        if (!m_pLayer->m_lstSelection.empty()) view->InvalSelection();  // its marks go from the screen
        m_pLayer->m_lstSelection.clear();
        p = SnapPoint(p, view, arc);
        // Invalidated before and after the change, so that both the old and the new area are
        // repainted.
        view->InvalObj(arc);
        arc->MoveHandleToWithKeys(c_nDragHandle, p, m_pLayer->m_nEditMode, flags);
        arc->RecalcPath();
        // The end angle follows the pointer only after the second press has set the start. Between
        // the two gestures, moves with zero flags leave the arc alone.
        view->InvalObj(arc);
    } else if (c_selectMode == kSecondPhase && m_bStartSet && flags != 0) {
        arc->SetAngleFromPoint(2, p);
        arc->RecalcPath();
        view->InvalObj(arc);
    }
}

void CArcTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    ReleaseCapture(view);
    // A click ends the attempt, and setting m_bArcDone lets the next press try the selection
    // first.
    if (ReleaseAsClick(view, flags, point)) {
        m_bArcDone = true;
        return;
    }
    if (c_selectMode != kCreate && c_selectMode != kSecondPhase) {
        CDrawTool::OnLButtonUp(view, flags, point);
        return;
    }
    c_last = point;
    // The first release only switches phase; nothing is committed yet.
    if (c_selectMode == kCreate && !m_bBoxDone) {
        m_bBoxDone = true;
        c_selectMode = kSecondPhase;
        return;
    }
    auto* arc = dynamic_cast<CDrawArc*>(WorkingHead());
    // Without a start angle from a second press, or with the arc already done, a release must not
    // commit.
    if (c_selectMode != kSecondPhase || !m_bStartSet || m_bArcDone || !arc) return;
    m_bArcDone = true;
    arc->RecalcPath();
    CommitCreated(view, arc);
}
