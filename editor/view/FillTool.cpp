/*
 * Lets the user drag a separate frame figure and carries the result over to a shape's fill. A
 * press grabs the frame on show or, when there is none, picks a shape with a fill and builds the
 * frame from it. Moves change only the frame; the release writes its matrix and box into a clone
 * that goes to the layer. c_selectMode carries the kind of drag from press to release. The live
 * shape is looked up by GUID when needed, so no pointer into the layer is kept between events.
 */
#include "editor/view/FillTool.h"

#include "editor/model/Canvas.h"
#include "editor/shapes/closed/DrawFillObj.h"
#include "editor/view/ToolView.h"

using Gdiplus::PointF;

namespace {

constexpr int kFrameHandleMode = 2;  // the frame's handles are hit in this mode
constexpr int kRotationHandle = 10;
constexpr int kCursorMove = 5;
constexpr int kCursorRotate = 11;
constexpr const char* kTitle = "填充调整";

}  // namespace

CDrawFillTool::CDrawFillTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) {}

CDrawFillTool::~CDrawFillTool() = default;

void CDrawFillTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view)) return;
    m_pView = view;
    // OnMouseMove tells hovering from dragging by the capture: while it is held, the cursor chosen
    // here stays.
    if (!view->HasCapture()) view->CaptureMouse();
    const PointF d = DocPointF(view, point);
    RecordPress(flags, point);
    m_ptDownDoc = d;
    if (m_pFigure) {
        const int h = m_pFigure->HitTest(d, kFrameHandleMode);
        c_nDragHandle = h;
        // The rotation handle is tested first, because its number 10 would also pass the h > 0
        // test for resizing.
        if (h == kRotationHandle) {
            c_selectMode = kRotate;
            view->SetCursor(CursorSlot::Table(kCursorRotate));
        } else if (h > 0) {
            c_selectMode = kResize;
            view->SetCursor(m_pFigure->GetHandleCursor(h, kFrameHandleMode));
        } else if (m_pFigure->HitTest(d, 0) > 0) {
            c_selectMode = kMove;
            view->SetCursor(CursorSlot::Table(kCursorMove));
        }
        // Taken only when the press began a drag, and before the first move, so CancelDrag can put
        // this state back.
        if (c_selectMode != kIdle) m_pFramePressed.reset(m_pFigure->Clone(m_pLayer, 1));
        return;
    }
    if (!m_pLayer->m_lstSelection.empty()) {
        // The invalidation comes before ClearSelection, while the view can still tell which areas
        // the selection covered.
        view->InvalSelection();  // its frame and handles go from the screen
        m_pLayer->ExpandSelectionGroups();
        m_pLayer->ClearSelection();
    }
    EraseWorkingFeedback(view);
    CDrawObj* target = m_pLayer->HitTestObject(d);
    // m_pFigure stays null here, so the next press tries to pick a shape again.
    if (!target || !target->HasFill()) return;
    m_pFigure = std::make_unique<CDrawFillObj>(m_pLayer);
    ShowFrameOf(*target);
}

void CDrawFillTool::ShowFrameOf(const CDrawObj& shape) {
    m_pOriginal.reset(shape.Clone(m_pLayer, 1));
    const Gdiplus::Matrix fillMatrix = shape.m_matRotate;
    m_pFigure->SetFillMatrix(fillMatrix);
    m_pFigure->SetBoundRect(shape.GetLayoutRect());
}

void CDrawFillTool::AfterUndoRedo() {
    CDrawTool::AfterUndoRedo();
    if (!m_pFigure || !m_pOriginal) return;
    // The frame shows the shape's fill as the step left it; a shape gone from the layer takes it along.
    CDrawObj* shape = m_pLayer->FindByGuid(m_pOriginal->m_guid);
    // The lookup can also answer the layer itself, which is no figure to adjust; it counts as not
    // found.
    if (!shape || shape == m_pLayer) {
        m_pFigure.reset();
        m_pOriginal.reset();
        return;
    }
    ShowFrameOf(*shape);
}

bool CDrawFillTool::CancelDrag(IToolView* view) {
    // A cancel in another mode, or with no frame on show, is left to the base tool.
    const bool dragging = c_selectMode == kMove || c_selectMode == kResize || c_selectMode == kRotate;
    if (!m_pFigure || !dragging) return CDrawTool::CancelDrag(view);
    // The frame itself followed the pointer: the copy taken at the press takes its place again.
    if (dynamic_cast<CDrawFillObj*>(m_pFramePressed.get()))
        m_pFigure.reset(static_cast<CDrawFillObj*>(m_pFramePressed.release()));
    m_pFramePressed.reset();
    DropDrag(view);
    return true;
}

void CDrawFillTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    if (!m_pFigure) {
        CDrawTool::OnMouseMove(view, flags, point);
        return;
    }
    // Both points are converted at each move, because c_last holds the window position of the
    // previous one. Moving and turning add the step from L to D, while resizing takes D itself.
    const PointF D = DocPointF(view, point);
    const PointF L = DocPointF(view, c_last);
    CDrawFillObj* f = m_pFigure.get();
    if (!view->HasCapture()) {
        m_bOverNothing = 0;
        const int h = f->HitTest(D, kFrameHandleMode);
        if (h > 0) {
            view->SetCursor(f->GetHandleCursor(h, kFrameHandleMode));
        } else {
            view->SetCursor(CursorSlot::Sys(CursorSlot::System::Arrow));
            m_bOverNothing = 1;
        }
    }
    switch (c_selectMode) {
        case kResize:
            // Invalidated before and after the change: the first call covers the old place, the
            // second the new one. Each kind of drag below does the same.
            view->InvalObj(f);
            f->MoveHandleToWithKeys(c_nDragHandle, D, m_pLayer->m_nEditMode, flags);
            view->InvalObj(f);
            break;
        case kRotate:
            view->InvalObj(f);
            f->Rotate(GetDragAngle(f, L, D));
            view->InvalObj(f);
            break;
        case kMove: {
            view->InvalObj(f);
            const unsigned keys = view->GetModifierKeys();
            // Control keeps the move horizontal and Shift vertical; with both held Control wins. A
            // step of (12, 5) becomes (12, 0) with Control and (0, 5) with Shift.
            if (keys & kKeyControl) f->MoveBy(D.X - L.X, 0);
            else if (keys & kKeyShift) f->MoveBy(0, D.Y - L.Y);
            else f->MoveBy(D.X - L.X, D.Y - L.Y);
            view->InvalObj(f);
            break;
        }
        default:
            break;
    }
    c_last = point;
}

void CDrawFillTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    ReleaseCapture(view);
    m_pFramePressed.reset();
    const bool dragged = c_selectMode == kRotate || c_selectMode == kResize || c_selectMode == kMove;
    if (dragged && m_pOriginal && m_pFigure) {
        // The GUID is copied out first, since the next line destroys the object that holds it.
        const GUID id = m_pOriginal->m_guid;
        m_pOriginal.reset();
        CDrawObj* shape = m_pLayer->FindByGuid(id);
        if (!shape || shape == m_pLayer) {
            // The figure left the layer meanwhile: there is nothing to write the frame into.
            view->InvalObj(m_pFigure.get());
            m_pFigure.reset();
        } else {
            // Cloned from the shape as it is in the layer now, so changes made since the frame was
            // shown are kept; just the fill's matrix, box and flag are replaced.
            CDrawObj* copy = shape->Clone(m_pLayer, 1);
            copy->m_matRotate.Reset();
            copy->m_matRotate.Multiply(&m_pFigure->m_matTransform);
            // The frame's box in the frame of its matrix: equal to its world bounds unless the frame was
            // turned, and what the next press shows again.
            copy->m_rcLayout = m_pFigure->GetPosition();
            NormalizeRectF(copy->m_rcLayout);
            copy->m_bFillAdjusted = 1;
            m_pLayer->AddObjects(CObjList{copy}, kTitle);
            // The layer has the copy now, so the tool takes a clone of its own for the next drag.
            m_pOriginal.reset(copy->Clone(m_pLayer, 1));
            view->SetModified();
            view->InvalObj(m_pOriginal.get());
        }
    }
    // The drag state is cleared before the base handler runs, which therefore sees an idle tool.
    c_nDragHandle = 0;
    c_selectMode = kIdle;
    CDrawTool::OnLButtonUp(view, flags, point);
}

void CDrawFillTool::Draw(CDC* dc) {
    CDrawTool::Draw(dc);
    if (!m_pFigure) return;
    m_pFigure->Draw(dc);
    m_pFigure->DrawTracker(dc, 1);
}
