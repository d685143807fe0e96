/*
 * Gives two-drag tools their shared press, click and commit steps, all ending in c_selectMode,
 * which tells whether a drag is running, and in m_pWorking, which holds the unfinished figure.
 */
#include "editor/view/TwoPhaseTool.h"

#include "editor/model/Canvas.h"
#include "editor/view/ToolView.h"

using Gdiplus::PointF;

CTwoPhaseTool::CTwoPhaseTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) {
    c_last = PointF(0, 0);
    m_bTrimOnFinish = 1;
}

bool CTwoPhaseTool::SelectionStep(IToolView* view, unsigned flags, const PointF& point) {
    if (flags & kMouseShift) CDrawTool::OnLButtonDown(view, flags, point);
    else PressOnSelection(view, flags, point);
    // Still idle means neither press started a drag, so the caller goes on with its own press.
    if (c_selectMode == kIdle) return false;
    if (!view->HasCapture()) view->CaptureMouse();
    return true;
}

bool CTwoPhaseTool::ReleaseAsClick(IToolView* view, unsigned flags, const PointF& point) {
    if (!WorkingHead() || !IsClick(point)) return false;
    // The figure goes before the base release runs, so that release finds no members.
    m_pWorking->DeleteAllMembers();
    CDrawTool::OnLButtonUp(view, flags, point);
    c_selectMode = kIdle;
    view->InvalidateAll(true);
    return true;
}

void CTwoPhaseTool::CommitCreated(IToolView* view, CDrawObj* figure) {
    // Copied before the group is emptied.
    const CObjList objects = m_pWorking->m_lstMembers;
    m_pWorking->RemoveAllMembers();  // the layer owns it from now on
    m_pLayer->AddObjects(objects, "创建图元");
    view->SetModified();
    // Must precede Select, which would remove an already selected figure.
    m_pLayer->ClearSelection();
    view->Select(figure, true);
    view->UpdatePropertyBar();
    view->InvalidateAll(true);
    c_selectMode = kIdle;
}
