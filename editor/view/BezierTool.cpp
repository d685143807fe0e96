#include "editor/view/BezierTool.h"

#include <algorithm>
#include <cstdlib>

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawBezier.h"
#include "editor/view/ToolView.h"
#include "geometry/Vuvuva2D.h"

using Gdiplus::PointF;
using RazevoVari::TruncToInt;

namespace {

constexpr char kAdjustNodesTitle[] = "调整锚点";
constexpr int kCursorInside = 6;
constexpr int kCursorAnchor = 31;
constexpr int kCursorControl = 32;
constexpr int kCursorCurve = 33;

}  // namespace

CBezierTool::CBezierTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) { m_bTrimOnFinish = 1; }

CBezierTool::~CBezierTool() { UnselectWorking(); }

CDrawBezier* CBezierTool::WorkingBezier() const {
    if (m_pWorking->m_lstMembers.size() != 1) return nullptr;
    CDrawObj* head = m_pWorking->m_lstMembers.front();
    return head->m_nObjectKind == CDrawBezier::kKind ? dynamic_cast<CDrawBezier*>(head) : nullptr;
}

void CBezierTool::UnselectWorking() {
    if (CDrawObj* head = WorkingHead()) {
        CObjList& sel = m_pLayer->m_lstSelection;
        sel.erase(std::remove(sel.begin(), sel.end(), head), sel.end());
    }
}

void CBezierTool::CommitPath(const char* title) {
    const CObjList objects = m_pWorking->m_lstMembers;
    m_pWorking->RemoveAllMembers();  // the layer owns them from now on
    m_pLayer->AddObjects(objects, title);
}

Gdiplus::Point CBezierTool::PointerPoint(IToolView* view) {
    const PointF at = DocPointF(view, view->GetRawMousePoint());
    return Gdiplus::Point(TruncToInt(at.X), TruncToInt(at.Y));
}

PointF CBezierTool::ConstrainToAxes(PointF p, PointF origin) {
    const int dx = TruncToInt(p.X - origin.X), dy = TruncToInt(p.Y - origin.Y);
    const int ax = std::abs(dx), ay = std::abs(dy);
    if (ax > 2 * ay) return PointF(p.X, origin.Y);
    if (ay > 2 * ax) return PointF(origin.X, p.Y);
    if (ax > ay) return PointF(origin.X + float(dx > 0 ? ay : -ay), p.Y);
    return PointF(p.X, origin.Y + float(dy > 0 ? ax : -ax));
}

void CBezierTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view)) return;
    m_pView = view;
    const PointF d = DocPointF(view, point);
    m_ptDownDoc = d;
    const int x = TruncToInt(d.X), y = TruncToInt(d.Y);
    m_bInserted = false;

    // A path is being created: the press places the rubber node, or closes the path on its first anchor.
    if (CDrawBezier* path = c_selectMode == kCreate ? WorkingBezier() : nullptr) {
        RecordPress(flags, point);
        if (path->m_bClosed) {
            c_selectMode = kIdle;
            path->FinishPath();
            CommitPath("");
            view->InvalidateAll(true);
            view->SetModified();
            ReleaseCapture(view);
        } else {
            if (!view->HasCapture()) view->CaptureMouse();
            path->SetPendingPoint(x, y);
        }
        return;
    }

    // One selected Bezier path: its parts are edited on a copy. They are looked for where the pointer
    // is, not at the grid point the view snapped the press to: the curve is hit within the handle
    // size, finer than the grid.
    CObjList& sel = m_pLayer->m_lstSelection;
    if (sel.size() == 1 && sel.front()->m_nObjectKind == CDrawBezier::kKind) {
        auto* selected = dynamic_cast<CDrawBezier*>(sel.front());
        const Gdiplus::Point at = PointerPoint(view);
        const int ax = at.X, ay = at.Y;
        if (selected && selected->HitTestForCursor(ax, ay)) {
            RecordPress(flags, point);
            auto* copy = static_cast<CDrawBezier*>(CloneIntoWorking(selected));
            const int r = copy ? copy->OnEditMouseDown(ax, ay) : -2;
            if (r == 0 || r == 1) {
                c_selectMode = r == 0 ? kSecondPhase : kMove;
                m_bInserted = r == 1;
                copy->SetPendingPoint(ax, ay);
                if (!view->HasCapture()) view->CaptureMouse();
            } else {
                c_selectMode = kIdle;
            }
            view->InvalidateAll(true);
            return;
        }
        CDrawTool::OnLButtonDown(view, flags, point);
        return;
    }

    CDrawTool::OnLButtonDown(view, flags, point);
    if (c_selectMode != kIdle) return;
    if (!view->HasCapture()) view->CaptureMouse();
    m_pWorking->DeleteAllMembers();
    view->InvalidateAll(true);
    auto* path = new CDrawBezier(m_pLayer);
    path->BeginNode(x, y);
    path->SetPendingPoint(x, y);
    m_pWorking->AddMember(path);
    m_pWorking->RecalcBounds();
    m_ptStart = d;
    SnapPoint(d, view, path);
    view->SetCursor(CursorSlot::Sys(CursorSlot::System::Cross));
    c_selectMode = kCreate;
}

void CBezierTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    CDrawBezier* path = WorkingBezier();
    const PointF d = DocPointF(view, point);
    if (c_selectMode == kCreate && path) {
        path->PlaceNode(TruncToInt(d.X), TruncToInt(d.Y));
        path->RecalcBounds();
        view->SetCursor(CursorSlot::Sys(CursorSlot::System::Arrow));
        return;
    }
    // A node part dragged, or a node inserted by a click that did not move the copy.
    if (path && (c_selectMode == kSecondPhase || (c_selectMode == kMove && m_bInserted && IsClick(point)))) {
        path->m_bCreationEnded = 1;
        c_selectMode = kIdle;
        path->RecalcPath();
        CommitPath(kAdjustNodesTitle);
        // The whole view is repainted: the path's frame and box handles lie beyond its drawn area, and
        // where they were before the edit as well as where they are now must be painted anew.
        view->InvalidateAll(true);
        ReleaseCapture(view);
        view->SetModified();
        view->UpdatePropertyBar();
        m_bInserted = false;
        return;
    }
    m_bInserted = false;
    CDrawTool::OnLButtonUp(view, flags, point);
}

void CBezierTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    PointF d = DocPointF(view, point);
    TrackHover(view, &d);
    CObjList& sel = m_pLayer->m_lstSelection;

    // Hovering (no path being shaped, no button held): only the cursor, from the first selected object.
    CDrawBezier* shaped = WorkingBezier();
    const bool shaping = shaped && (c_selectMode == kCreate || c_selectMode == kSecondPhase);
    if (!shaping && !view->HasCapture() && !sel.empty()) {
        CDrawObj* first = sel.front();
        auto* bezier = first->m_nObjectKind == CDrawBezier::kKind ? dynamic_cast<CDrawBezier*>(first) : nullptr;
        const int mode = m_pLayer->m_nEditMode;
        const Gdiplus::Point at = PointerPoint(view);  // the parts, as a press looks for them
        bool keepLast = true;
        if (const int handle = first->HitTest(d, mode)) {
            view->SetCursor(first->GetHandleCursor(handle, mode));
        } else if (const int part = bezier ? bezier->HitTestForCursor(at.X, at.Y) : 0) {
            view->SetCursor(CursorSlot::Table(part == 1 ? kCursorAnchor : part == 4 ? kCursorCurve : kCursorControl));
        } else if (first->HitTest(d, 0)) {
            view->SetCursor(CursorSlot::Table(kCursorInside));
            keepLast = false;
        } else if (!bezier) {
            view->SetCursor(CursorSlot::Sys(CursorSlot::System::Cross));
            keepLast = false;
        }
        if (keepLast) c_last = point;
        return;
    }

    if (CDrawBezier* path = shaping ? shaped : nullptr) {
        // The path or copy is the selection while it is shaped; the frame and handles it had at the
        // last step go from the screen.
        view->InvalSelection();
        if (c_selectMode == kCreate) {
            for (CDrawObj* obj : CObjList(sel)) view->Deselect(obj);
            sel.clear();
        } else {
            m_pLayer->ClearSelection();
        }
        view->Select(path, true);
        view->InvalObj(path);
        if (flags & kMouseShift) d = ConstrainToAxes(d, m_ptStart);
        path->OnEditMouseMove(TruncToInt(d.X), TruncToInt(d.Y));
        path->RecalcBounds();
        view->InvalObj(path);
        c_last = point;
        if (c_selectMode == kSecondPhase) CDrawTool::OnMouseMove(view, flags, point);
        return;
    }
    CDrawTool::OnMouseMove(view, flags, point);
}

void CBezierTool::OnLButtonDblClk(IToolView* view, unsigned /*flags*/, const PointF& /*point*/) {
    ReleaseCapture(view);
    CDrawBezier* path = WorkingBezier();
    if (c_selectMode != kCreate || !path) return;
    c_selectMode = kIdle;
    path->RemoveLastNode();
    path->FinishPath();
    UnselectWorking();
    CommitPath("");
    view->InvalidateAll(true);
    view->SetModified();
}

void CBezierTool::CloseShape(IToolView*, unsigned, const PointF&) {}

bool CBezierTool::CancelDrag(IToolView* view) {
    m_bInserted = false;
    CDrawBezier* copy = c_selectMode == kSecondPhase ? WorkingBezier() : nullptr;
    if (!copy) return CDrawTool::CancelDrag(view);
    // The copy stood in the selection while it was shaped; the path it was made from takes it back.
    const GUID id = copy->m_guid;
    UnselectWorking();
    m_pLayer->ClearSelection();
    DropDrag(view);
    if (CDrawObj* path = m_pLayer->FindByGuid(id); path && path != m_pLayer) m_pLayer->AddToSelection(path);
    view->UpdatePropertyBar();
    return true;
}

void CBezierTool::DiscardWorking() {
    UnselectWorking();
    m_pWorking->DeleteAllMembers();
}

int CBezierTool::TrackHover(IToolView* view, PointF* pt) {
    m_bOverNothing = 0;
    return TrackMarker(view, pt) ? 1 : 0;
}
