/*
 * Builds a cross from two drags, kept in the working group until the second release commits it.
 * The shared c_selectMode tells the phase, and m_bSecondLine tells whether the second phase has
 * had its press. Presses and moves both consult the pair, so the two must change together.
 */
#include "editor/view/CrossTool.h"

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawCross.h"
#include "editor/view/ToolView.h"

using Gdiplus::PointF;

namespace {

const PointF kFirstExtent(1.0f, 1.0f);  // a line starts this long at its press

}  // namespace

CCrossTool::CCrossTool(int shape, CCanvas* layer) : CTwoPhaseTool(shape, layer) {}

void CCrossTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view)) return;
    const bool inGesture = c_selectMode == kCreate || c_selectMode == kSecondPhase;
    // Only a gesture still waiting for its second line keeps the press to itself; otherwise the
    // selection may take it first.
    if (!(inGesture && !m_bSecondLine)) {
        if (SelectionStep(view, flags, point)) return;
    }
    c_down = point;
    PointF p = DocPointF(view, point);
    const auto cross = [&] { return dynamic_cast<CDrawCross*>(WorkingHead()); };
    if (c_selectMode != kSecondPhase) {
        p = SnapPoint(p, view, nullptr);
        auto* made = new CDrawCross(m_pLayer);
        // The line gets a small extent at once: a press snapped to (50, 80) gives a line to (51,
        // 81).
        made->SetFirstLine(p, p + kFirstExtent);
        c_selectMode = kCreate;
        view->SetCursor(CursorSlot::Sys(CursorSlot::System::Cross));
        m_bSecondLine = false;
        // WorkingHead() answers the group's front member, so a leftover must go before the new
        // cross is added.
        m_pWorking->DeleteAllMembers();
        m_pWorking->AddMember(made);
        view->InvalidateAll(true);
        c_nDragHandle = 1;
    } else if (CDrawCross* c = cross()) {
        m_bSecondLine = true;
        p = SnapPoint(p, view, c);
        c->SetSecondLine(p, p + kFirstExtent);
        view->InvalObj(c);
        view->SetCursor(CursorSlot::Sys(CursorSlot::System::Cross));
    }
    if (!view->HasCapture()) view->CaptureMouse();
}

void CCrossTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    if (c_selectMode != kCreate && c_selectMode != kSecondPhase) {
        CDrawTool::OnMouseMove(view, flags, point);
        return;
    }
    c_last = point;
    auto* c = dynamic_cast<CDrawCross*>(WorkingHead());
    if (!c || (c_selectMode == kSecondPhase && !m_bSecondLine)) return;
    // The marks are invalidated while the selection still names its figures; the list is emptied
    // only afterwards.
    if (!m_pLayer->m_lstSelection.empty()) view->InvalSelection();  // its marks go from the screen
    m_pLayer->m_lstSelection.clear();
    // Invalidated before and after the change, so that both the old and the new extent are
    // repainted.
    view->InvalObj(c);
    const PointF p = SnapPoint(DocPointF(view, point), view, c);
    const PointF d = DocPointF(view, c_down);
    if (c_selectMode == kCreate) c->SetFirstLine(d, p);
    else c->SetSecondLine(d, p);
    view->InvalObj(c);
}

void CCrossTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    ReleaseCapture(view);
    if (ReleaseAsClick(view, flags, point)) {
        // With this set, the next press is offered to the selection whatever mode the click left.
        m_bSecondLine = true;
        return;
    }
    if (c_selectMode != kCreate && c_selectMode != kSecondPhase) {
        CDrawTool::OnLButtonUp(view, flags, point);
        return;
    }
    c_last = point;
    if (c_selectMode == kCreate) {
        // m_bSecondLine is still false here, which makes moves idle and reserves the next press
        // for the second line.
        c_selectMode = kSecondPhase;
        return;
    }
    auto* c = dynamic_cast<CDrawCross*>(WorkingHead());
    if (!c) return;
    m_bSecondLine = true;
    CommitCreated(view, c);
}
