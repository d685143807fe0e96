#include "editor/view/LinkLineTool.h"

#include <cmath>

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawLinkLine.h"
#include "editor/view/ToolView.h"

using Gdiplus::PointF;

namespace {

constexpr float kNewSegmentDrop = 2.0f;  // a new segment heads this far below the click
constexpr float kFloatingDrop = 5.0f;    // and its end first floats this far below it
constexpr float kSparePressSlack = 2.0f;  // client pixels a triple click's last press may stray

}  // namespace

CLinkLineTool::CLinkLineTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) {
    m_bTrimOnFinish = 1;
    c_last = PointF(0, 0);
}

CDrawLinkLine* CLinkLineTool::Connector() const {
    if (m_pWorking->GetMemberCount() != 1) return nullptr;
    CDrawObj* head = m_pWorking->GetMemberAt(0);
    return head && head->m_nObjectKind == CDrawLinkLine::kKind ? dynamic_cast<CDrawLinkLine*>(head) : nullptr;
}

CLinkLineTool::Snap CLinkLineTool::TrackedPoint(IToolView* view, const PointF& client) {
    const PointF d = DocPointF(view, client);
    Snap snap{d, GUID{}};
    if (TrackHover(view, &snap.point)) {
        // The figure the hover tracking found the connection point on.
        if (const CDrawObj* over = m_pLayer->HitTestObject(d)) snap.figure = over->m_guid;
    }
    return snap;
}

bool CLinkLineTool::NearFinish(const PointF& client) const {
    return m_bJustFinished && std::fabs(client.X - m_finishedAt.X) <= kSparePressSlack &&
           std::fabs(client.Y - m_finishedAt.Y) <= kSparePressSlack;
}

void CLinkLineTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    // The spare press of a triple click that ended in the finishing double click.
    const bool spare = NearFinish(point);
    m_bJustFinished = false;
    if (spare) return;
    if (CloseActiveItem(view)) return;
    const PointF d = DocPointF(view, point);
    const Snap snap = TrackedPoint(view, point);
    CDrawLinkLine* link = c_selectMode == kCreate ? Connector() : nullptr;
    if (!link) {
        // A press on a connection point starts a connector there; elsewhere the press may grab or pick
        // a figure first.
        if (snap.figure == GUID{}) {
            CDrawTool::OnLButtonDown(view, flags, point);
            if (c_selectMode != kIdle) return;
        } else {
            RecordPress(flags, point);
        }
        if (!view->HasCapture()) view->CaptureMouse();
        m_pWorking->DeleteAllMembers();
        view->InvalidateAll(true);
        auto made = std::make_unique<CDrawLinkLine>(m_pLayer);
        made->AddSegment(snap.point, PointF(d.X, d.Y + kNewSegmentDrop));
        link = made.release();
        m_pWorking->AddMember(link);
        m_pWorking->RecalcBounds();
        m_start = snap;
        m_lastPress = Snap{};
    } else {
        link->MoveLastEnd(snap.point.X, snap.point.Y);
        link->AddSegment(snap.point, PointF(d.X, d.Y + kNewSegmentDrop));
        m_lastPress = snap;
    }
    m_floating = Snap{};
    link->MoveLastEnd(snap.point.X, snap.point.Y + kFloatingDrop);
    view->InvalObj(link);
    view->SetCursor(CursorSlot::Sys(CursorSlot::System::Cross));
    c_selectMode = kCreate;
}

void CLinkLineTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    CDrawTool::OnMouseMove(view, flags, point);
    if (!NearFinish(point)) m_bJustFinished = false;
    const Snap snap = TrackedPoint(view, point);
    CDrawLinkLine* link = c_selectMode == kCreate ? Connector() : nullptr;
    if (!link || (flags & kMouseLeftButton)) return;
    view->InvalObj(link);
    link->MoveLastEnd(snap.point.X, snap.point.Y);
    m_floating = snap;
    view->InvalObj(link);
    c_last = point;
}

void CLinkLineTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    if (c_selectMode == kCreate) return;
    CDrawTool::OnLButtonUp(view, flags, point);
}

void CLinkLineTool::OnLButtonDblClk(IToolView* view, unsigned /*flags*/, const PointF& point) {
    ReleaseCapture(view);
    CDrawLinkLine* link = c_selectMode == kCreate ? Connector() : nullptr;
    if (!link) return;
    m_bJustFinished = true;
    m_finishedAt = point;
    const bool trim = m_bTrimOnFinish != 0;
    if (trim) link->RemoveLastSegment();
    c_selectMode = kIdle;
    m_bTrimOnFinish = 1;
    Commit(view, link, trim ? m_lastPress : m_floating);
}

void CLinkLineTool::CloseShape(IToolView* view, unsigned /*flags*/, const PointF& /*point*/) {
    CDrawLinkLine* link = Connector();
    if (!link) return;
    ReleaseCapture(view);
    Commit(view, link, m_floating);
    c_selectMode = kIdle;
    c_nDragHandle = 0;
}

void CLinkLineTool::Commit(IToolView* view, CDrawLinkLine* link, const Snap& end) {
    if (link->m_arrSegments.empty()) {
        // Nothing left to show: the connector is not kept.
        m_pWorking->DeleteAllMembers();
        view->InvalidateAll(true);
        return;
    }
    // The ends sit exactly on the connection points they were snapped to.
    if (m_start.figure != GUID{}) {
        link->MoveHandleTo(1, m_start.point, 2);
        link->SetStartFigure(m_start.figure);
    }
    if (end.figure != GUID{}) {
        link->MoveHandleTo(link->GetHandleCount(2), end.point, 2);
        link->SetEndFigure(end.figure);
    }
    link->RecalcPath();
    const CObjList objects = m_pWorking->m_lstMembers;
    m_pWorking->RemoveAllMembers();  // the layer owns it from now on
    m_pLayer->AddObjects(objects, "");
    view->Select(link, true);
    view->InvalObj(link);
    view->SetModified();
    view->UpdatePropertyBar();
    m_start = m_lastPress = m_floating = Snap{};
}

void CLinkLineTool::DiscardWorking() { m_pWorking->DeleteAllMembers(); }

bool CLinkLineTool::RemoveLastSegment() {
    CDrawLinkLine* link = c_selectMode == kCreate ? Connector() : nullptr;
    if (!link || link->m_arrSegments.empty()) return false;
    link->RemoveLastSegment();
    link->RecalcPath();
    m_lastPress = Snap{};
    return true;
}
