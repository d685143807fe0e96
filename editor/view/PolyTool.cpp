/*
 * Builds a figure point by point over many clicks, keeping it as the only member of the working
 * group until it is finished. A figure in progress is marked by c_selectMode being kCreate;
 * Drawing() returns null in any other mode, so the figure has to be fetched before the mode
 * changes. The last point follows the pointer and is not yet fixed, so the point count runs one
 * ahead of the clicks. Finished figures go through Commit to the layer, and rejected ones are
 * deleted with the group's members.
 */
#include "editor/view/PolyTool.h"

#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ContourShape.h"
#include "editor/view/ToolView.h"

using Gdiplus::PointF;

namespace {

constexpr float kFloatOffset = 0.5f;  // the floating point starts this far below right of a click

}  // namespace

CPolyTool::CPolyTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) { m_bTrimOnFinish = 1; }

// Codes and kinds are separate numberings that overlap: code 16 gives kind 28 while code 28 gives
// kind 16. Drawing() lists the same five kinds; a kind added here alone would not be found again
// after its first click.
int CPolyTool::KindOfCode(int shapeCode) {
    switch (shapeCode) {
        case 13: return 9;   // polygon
        case 14: return 11;  // curve
        case 16: return 28;  // parallel lines
        case 28: return 16;  // text along a curve
        case 30: return 17;  // tube
        default: return 0;
    }
}

CDrawShape* CPolyTool::SingleMember(std::initializer_list<int> kinds) const {
    if (m_pWorking->GetMemberCount() != 1) return nullptr;
    CDrawObj* head = m_pWorking->GetMemberAt(0);
    for (int kind : kinds)
        if (head && head->m_nObjectKind == kind) return dynamic_cast<CDrawShape*>(head);
    return nullptr;
}

CDrawShape* CPolyTool::Drawing() const {
    return c_selectMode == kCreate ? SingleMember({9, 11, 16, 17, 28}) : nullptr;
}

void CPolyTool::Commit(IToolView* view, CDrawShape* shape) {
    // The list is copied first because RemoveAllMembers empties the group's own one.
    const CObjList objects = m_pWorking->m_lstMembers;
    m_pWorking->RemoveAllMembers();  // the layer owns it from now on
    m_pLayer->AddObjects(objects, "");
    view->Select(shape, true);
    view->InvalObj(shape);
    c_nDragHandle = 0;
    view->UpdatePropertyBar();
}

void CPolyTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view)) return;
    PointF p = DocPointF(view, point);
    TrackHover(view, &p);
    CDrawShape* shape = Drawing();
    if (!shape) {
        CDrawTool::OnLButtonDown(view, flags, point);
        if (c_selectMode != kIdle) return;
        std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(KindOfCode(c_drawShape), m_pLayer);
        shape = dynamic_cast<CDrawShape*>(made.get());
        // A null product fails this cast too; until release() below, an early return destroys the
        // object through its unique_ptr.
        if (!shape) return;
        if (!view->HasCapture()) view->CaptureMouse();
        m_pWorking->DeleteAllMembers();
        view->InvalidateAll(true);
        made.release();
        shape->SetBoundRect(Gdiplus::RectF(p.X, p.Y, 1, 1));
        shape->AddPoint(p);
        m_pWorking->AddMember(shape);
        m_pWorking->RecalcBounds();
    } else {
        const auto* contour = dynamic_cast<const CDrawContourShape*>(shape);
        if (contour && contour->m_bClosed && shape->GetPointCount() > 2) {
            ReleaseCapture(view);
            c_selectMode = kIdle;
            // With A, B and C fixed and the floating point back on A there are 4 points; the
            // floating one goes and the figure is closed over the other 3.
            shape->DeleteLastPoint();
            shape->CloseFigure();
            Commit(view, shape);
            return;
        }
    }
    // Reached by first and later clicks alike: the first click leaves 2 points, the third leaves
    // 4.
    shape->AddPoint(p);
    shape->MoveLastPoint(p.X + kFloatOffset, p.Y + kFloatOffset);
    view->InvalObj(shape);
    view->SetCursor(CursorSlot::Sys(CursorSlot::System::Cross));
    c_selectMode = kCreate;
}

void CPolyTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    CDrawTool::OnMouseMove(view, flags, point);
    PointF p = DocPointF(view, point);
    TrackHover(view, &p);
    CDrawShape* shape = Drawing();
    if (!shape || (flags & kMouseLeftButton) || shape->GetPointCount() < 2) return;
    shape->MoveLastPoint(p.X, p.Y);
    view->SetCursor(shape->GetCreateCursor());
    view->InvalObj(shape);
    c_last = point;
}

void CPolyTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    // The figure has to outlast the releases between its clicks, so the base release handling is
    // kept out while it is drawn.
    if (c_selectMode == kCreate) return;
    CDrawTool::OnLButtonUp(view, flags, point);
}

void CPolyTool::OnLButtonDblClk(IToolView* view, unsigned /*flags*/, const PointF& /*point*/) {
    ReleaseCapture(view);
    CDrawShape* shape = Drawing();
    if (!shape) return;
    c_selectMode = kIdle;
    // Two points are one click plus the floating point, too few for a figure.
    if (shape->GetPointCount() <= 2) {
        m_pWorking->DeleteAllMembers();
        view->InvalidateAll(true);
        m_bTrimOnFinish = 1;
        return;
    }
    if (m_bTrimOnFinish) shape->DeleteLastPoint();
    shape->RecalcPath();
    m_bTrimOnFinish = 1;
    Commit(view, shape);
}

void CPolyTool::CloseShape(IToolView* view, unsigned /*flags*/, const PointF& /*point*/) {
    CDrawShape* shape = SingleMember({9, 11, 16, 17, 25, 28});
    if (!shape) return;
    ReleaseCapture(view);
    if (shape->GetPointCount() >= 2) {
        shape->CloseFigure();
        Commit(view, shape);
    } else {
        m_pWorking->DeleteAllMembers();
        view->InvalidateAll(true);
    }
    m_pWorking->RemoveAllMembers();
    c_selectMode = kIdle;
    c_nDragHandle = 0;
}

void CPolyTool::DiscardWorking() { m_pWorking->DeleteAllMembers(); }

bool CPolyTool::RemoveLastPoint() {
    CDrawShape* shape = Drawing();
    if (!shape || !shape->DeleteLastPoint()) return false;
    shape->RecalcBounds();
    return true;
}
