/*
 * Turns mouse input into polylines and freehand strokes. Each tool grows one figure in the working
 * group m_pWorking while c_selectMode is kCreate, then hands it to the layer. For polylines,
 * presses add points, moves drag the last one, and a closing press, a double click or CloseShape
 * leads to Finish; m_guidTarget carries the figure to extend from the first press to there. A
 * freehand press tries the selection first, and the base tool's release ends the stroke.
 */
#include "editor/view/LinesTool.h"

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawLines.h"
#include "editor/shapes/lines/DrawRandLine.h"
#include "editor/view/ToolView.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr int kNodeMode = 2;
constexpr float kStrokeStartBox = 4.0f;  // the bounds a freehand stroke starts with
constexpr CursorSlot kCross = CursorSlot::Sys(CursorSlot::System::Cross);

// Null unless the group holds exactly one member of the wanted kind, so callers treat an empty or
// foreign working group as nothing in progress.
template <class T> T* SingleWorking(const CDrawCombo& working, int kind) {
    if (working.GetMemberCount() != 1) return nullptr;
    CDrawObj* head = working.GetMemberAt(0);
    return head && head->m_nObjectKind == kind ? dynamic_cast<T*>(head) : nullptr;
}

}  // namespace

// --- connected lines -------------------------------------------------------------------------------------

CLinesTool::CLinesTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) { m_bTrimOnFinish = 1; }

CDrawLines* CLinesTool::Drawing() const {
    return c_selectMode == kCreate ? SingleWorking<CDrawLines>(*m_pWorking, CDrawLines::kKind) : nullptr;
}

// The point comes back unmoved; the work is the side effect on m_guidTarget. The first match
// sticks, so later calls cannot switch targets in mid-polyline.
PointF CLinesTool::SnapPoint(PointF pt, IToolView* /*view*/, CDrawObj* /*exclude*/) {
    if (m_guidTarget != GUID{}) return pt;
    for (CDrawObj* obj : m_pLayer->m_lstMembers) {
        if (obj->m_nObjectKind != CDrawLines::kKind) continue;
        if (obj->HitTestLoose(pt, 0) && obj->HitTest(pt, kNodeMode) > 0) {
            m_guidTarget = obj->m_guid;
            break;
        }
    }
    return pt;
}

void CLinesTool::OnLButtonDown(IToolView* view, unsigned /*flags*/, const PointF& point) {
    if (CloseActiveItem(view)) return;
    PointF p = DocPointF(view, point);
    TrackHover(view, &p);
    CDrawLines* lines = Drawing();
    if (!lines) {
        auto made = std::make_unique<CDrawLines>(m_pLayer);
        if (!view->HasCapture()) view->CaptureMouse();
        SnapPoint(p, view, nullptr);
        made->SetBoundRect(RectF(p.X, p.Y, 1, 1));
        made->AddPoint(p);
        // The group is emptied first because Drawing() finds the polyline only while it is the
        // sole member.
        m_pWorking->DeleteAllMembers();
        lines = made.release();
        m_pWorking->AddMember(lines);
        if (CDrawObj* target = m_guidTarget != GUID{} ? m_pLayer->FindByGuid(m_guidTarget) : nullptr) {
            view->InvalSelection();  // the marks of the selection go from the screen
            m_pLayer->ClearSelection();
            view->Select(target, true);
            view->InvalObj(target);
        }
    } else if (lines->m_bClosed && lines->GetPointCount() > 2) {
        // The floating point lies on the first point here, so it is dropped before closing: A, B,
        // C and a floating point on A become A, B, C.
        ReleaseCapture(view);
        c_selectMode = kIdle;
        lines->DeleteLastPoint();
        lines->CloseFigure();
        Finish(view, lines);
        return;
    }
    // Shared by first and later clicks. A first click at (10,10) has one point, which stays put,
    // and gains a second there; a next click at (50,10) fixes that second point and adds a third
    // to float.
    lines->MoveLastPoint(p.X, p.Y);
    lines->AddPoint(p);
    view->InvalObj(lines);
    view->SetCursor(kCross);
    c_selectMode = kCreate;
}

void CLinesTool::OnMouseMove(IToolView* view, unsigned /*flags*/, const PointF& point) {
    PointF p = DocPointF(view, point);
    TrackHover(view, &p);
    CDrawLines* lines = Drawing();
    // With fewer than two points there is no floating point, and the move would drag the start
    // away.
    if (!lines || lines->GetPointCount() < 2) return;
    lines->MoveLastPoint(p.X, p.Y);
    view->SetCursor(lines->GetCreateCursor());
    view->InvalObj(lines);
}

void CLinesTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    // The polyline goes on between clicks, so the base release must not see it while it is being
    // drawn.
    if (c_selectMode == kCreate) return;
    CDrawTool::OnLButtonUp(view, flags, point);
}

void CLinesTool::OnLButtonDblClk(IToolView* view, unsigned /*flags*/, const PointF& /*point*/) {
    ReleaseCapture(view);
    CDrawLines* lines = Drawing();
    if (!lines) {
        c_selectMode = kIdle;
        return;
    }
    // With A, B, C and a floating point, the trim leaves A, B, C.
    if (m_bTrimOnFinish) lines->DeleteLastPoint();
    lines->RecalcPath();
    // Back to the default, so that keeping the floating point holds for one finish.
    m_bTrimOnFinish = 1;
    Finish(view, lines);
}

void CLinesTool::CloseShape(IToolView* view, unsigned /*flags*/, const PointF& /*point*/) {
    ReleaseCapture(view);
    if (CDrawLines* lines = Drawing()) {
        if (lines->GetPointCount() >= 2) {
            lines->CloseFigure();
            Finish(view, lines);
        } else {
            m_pWorking->DeleteAllMembers();
            view->InvalidateAll(true);
        }
    } else {
        m_listObjects.clear();
        m_pWorking->DeleteAllMembers();
        m_guidTarget = GUID{};
    }
    c_selectMode = kIdle;
    c_nDragHandle = 0;
}

// Expects 'lines' to be the working group's sole member. The target must still be a polyline
// figure and a direct member of the layer; otherwise 'lines' becomes a figure of its own.
void CLinesTool::Finish(IToolView* view, CDrawLines* lines) {
    // The target is looked up now: whatever happened to it meanwhile, this is the figure that
    // carries its GUID in the layer (or none).
    CDrawObj* found = m_guidTarget != GUID{} ? m_pLayer->FindByGuid(m_guidTarget) : nullptr;
    auto* target = found && found->m_nObjectKind == CDrawLines::kKind && m_pLayer->GetMemberIndex(found) >= 0
                       ? dynamic_cast<CDrawLines*>(found)
                       : nullptr;
    m_guidTarget = GUID{};
    if (target) {
        // The new points go into a clone, so the target itself is not edited.
        std::unique_ptr<CDrawObj> copy(target->Clone(m_pLayer, 1));
        auto* extended = static_cast<CDrawLines*>(copy.get());
        extended->AppendBounds(*lines);
        extended->RecalcPath();
        m_pLayer->ReplaceSelected(extended);
        m_pLayer->AddObjects({copy.release()}, "添加图形");
        // Must come before the working group is emptied, which deletes 'lines'.
        view->InvalObj(lines);
        m_pWorking->DeleteAllMembers();
        view->InvalObj(extended);
    } else {
        // The list is copied because the next call empties the group; it does not delete the
        // figure, which is still used below.
        const CObjList objects = m_pWorking->m_lstMembers;
        m_pWorking->RemoveAllMembers();  // the layer owns it from now on
        m_pLayer->AddObjects(objects, "");
        view->Select(lines, true);
        view->InvalObj(lines);
    }
    view->SetModified();
    c_nDragHandle = 0;
    c_selectMode = kIdle;
    view->UpdatePropertyBar();
}

void CLinesTool::DiscardWorking() { m_pWorking->DeleteAllMembers(); }

// Deleting the floating point lets the last fixed one float instead: A, B and a floating point
// become A, B, and the next move drags B. At two points it refuses, so the start always stays.
bool CLinesTool::RemoveLastPoint() {
    CDrawLines* lines = Drawing();
    if (!lines || lines->GetPointCount() <= 2) return false;
    const int before = lines->GetPointCount();
    lines->DeleteLastPoint();
    lines->RecalcBounds();
    return lines->GetPointCount() < before;
}

// --- freehand ------------------------------------------------------------------------------------------------

CRandLineTool::CRandLineTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) { m_bTrimOnFinish = 1; }

// Unlike Drawing(), this does not look at c_selectMode; the callers test it themselves.
CDrawRandLine* CRandLineTool::Stroke() const {
    return SingleWorking<CDrawRandLine>(*m_pWorking, CDrawRandLine::kKind);
}

void CRandLineTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view)) return;
    if (flags & kMouseShift) CDrawTool::OnLButtonDown(view, flags, point);
    else PressOnSelection(view, flags, point);
    // A mode other than idle means the press took hold of the selection, so no stroke starts.
    if (c_selectMode != kIdle) return;
    PointF p = DocPointF(view, point);
    auto stroke = std::make_unique<CDrawRandLine>(m_pLayer);
    stroke->SetBoundRect(RectF(p.X, p.Y, kStrokeStartBox, kStrokeStartBox));
    p = SnapPoint(p, view, nullptr);
    stroke->AddPoint(p);
    m_pWorking->DeleteAllMembers();
    CDrawRandLine* added = stroke.release();
    m_pWorking->AddMember(added);
    if (!view->HasCapture()) view->CaptureMouse();
    view->InvalObj(added);
    view->SetCursor(kCross);
    c_selectMode = kCreate;
}

void CRandLineTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    if (c_selectMode != kCreate) {
        CDrawTool::OnMouseMove(view, flags, point);
        return;
    }
    CDrawRandLine* stroke = Stroke();
    if (!stroke) {
        c_selectMode = kIdle;
        return;
    }
    const PointF p = SnapPoint(DocPointF(view, point), view, nullptr);
    stroke->AddPoint(p);
    stroke->MoveLastPoint(p.X, p.Y);
    view->InvalObj(stroke);
    c_last = point;
}

void CRandLineTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    if (c_selectMode != kCreate) {
        CDrawTool::OnLButtonUp(view, flags, point);
        return;
    }
    if (CDrawRandLine* stroke = Stroke()) {
        // Closing and simplifying come before the base release, because that release commits the
        // stroke as it finds it.
        if (stroke->m_bClosed) stroke->CloseFigure();
        stroke->Simplify();
        CDrawTool::OnLButtonUp(view, flags, point);
        return;
    }
    CDrawTool::OnLButtonUp(view, flags, point);
    c_selectMode = kIdle;
}

void CRandLineTool::DiscardWorking() { m_pWorking->DeleteAllMembers(); }
