#include "editor/view/LinkLineTool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawLinkLine.h"
#include "editor/view/ToolView.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr float kFloatingDrop = 5.0f;     // the floating end first hangs this far below a click
constexpr float kSparePressSlack = 2.0f;  // client pixels a triple click's last press may stray

// The direction in which a run crosses the side of 'figure' nearest to 'p': horizontally through the
// left or right side, vertically through the top or bottom.
int CrossingDirection(const CDrawObj& figure, const PointF& p) {
    RectF b = figure.GetWorldBounds();
    NormalizeRectF(b);
    const float side = std::min(std::fabs(p.X - b.X), std::fabs(b.X + b.Width - p.X));
    const float edge = std::min(std::fabs(p.Y - b.Y), std::fabs(b.Y + b.Height - p.Y));
    return side <= edge ? CDrawLinkLine::kRunHorizontal : CDrawLinkLine::kRunVertical;
}

// The direction in which the runs from 'from' to 'to' leave 'from', reached by 'arrived': left to the
// route, unless the route's own choice would run straight back along 'arrived' and leave a dead end
// beside the turn; then across it.
int LeaveAfter(const CDrawLinkLine::SmartLine& arrived, const PointF& from, const PointF& to) {
    const float dx = to.X - from.X, dy = to.Y - from.Y;
    const int axis = std::fabs(dy) > std::fabs(dx) ? CDrawLinkLine::kRunVertical : CDrawLinkLine::kRunHorizontal;
    if (axis != arrived.m_nDirection) return CDrawLinkLine::kEitherWay;
    const bool vertical = axis == CDrawLinkLine::kRunVertical;
    const float came = vertical ? arrived.m_fY2 - arrived.m_fY1 : arrived.m_fX2 - arrived.m_fX1;
    const float goes = vertical ? dy : dx;
    if (came * goes >= 0) return CDrawLinkLine::kEitherWay;
    return vertical ? CDrawLinkLine::kRunHorizontal : CDrawLinkLine::kRunVertical;
}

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
    Snap snap{d};
    PointF hover = d;
    TrackHover(view, &hover);  // the cursor, and the marker on a connection point under the pointer
    // The figure under the point; connectors lying over it (one that ends on this very point, say)
    // are looked through.
    CDrawObj* over = m_pLayer->HitTestObject(d);
    while (over && !over->IsLinkable()) over = m_pLayer->HitTestObject(d, over);
    if (!over) return snap;
    // On a connection point the point is that point; elsewhere it goes onto the figure's outline,
    // where the connector can stay on the figure when it moves.
    PointF vertex = d;
    snap.point = over->HitTestVertex(vertex) >= 1 ? vertex : NearestOnOutline(*over, d);
    snap.figure = over->m_guid;
    snap.direction = CrossingDirection(*over, snap.point);
    return snap;
}

bool CLinkLineTool::NearFinish(const PointF& client) const {
    return m_bJustFinished && std::fabs(client.X - m_finishedAt.X) <= kSparePressSlack &&
           std::fabs(client.Y - m_finishedAt.Y) <= kSparePressSlack;
}

void CLinkLineTool::Route(CDrawLinkLine* link, bool floating) const {
    std::vector<Snap> points = m_points;
    if (floating) points.push_back(m_floating);
    link->m_arrSegments.clear();
    for (size_t i = 1; i < points.size(); ++i) {
        // Across the figure's side where the connector starts and where it ends; free in between, but
        // never straight back the way the runs came to the point.
        const PointF& from = points[i - 1].point;
        const PointF& to = points[i].point;
        int leave = i == 1 ? points[0].direction : CDrawLinkLine::kEitherWay;
        if (leave == CDrawLinkLine::kEitherWay && !link->m_arrSegments.empty())
            leave = LeaveAfter(link->m_arrSegments.back(), from, to);
        const int arrive = i + 1 == points.size() ? points[i].direction : CDrawLinkLine::kEitherWay;
        CDrawLinkLine::AppendRoute(link->m_arrSegments, from, to, leave, arrive);
    }
    link->RecalcPath();
}

void CLinkLineTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    // The spare press of a triple click that ended in the finishing double click.
    const bool spare = NearFinish(point);
    m_bJustFinished = false;
    if (spare) return;
    if (CloseActiveItem(view)) return;
    RecordPress(flags, point);
    const Snap snap = TrackedPoint(view, point);
    CDrawLinkLine* link = c_selectMode == kCreate ? Connector() : nullptr;
    if (!link) {
        // A press never takes hold of a figure with this tool: wherever it falls, a connector starts.
        if (!view->HasCapture()) view->CaptureMouse();
        m_pWorking->DeleteAllMembers();
        if (!m_pLayer->m_lstSelection.empty()) {
            m_pLayer->ExpandSelectionGroups();
            m_pLayer->ClearSelection();
        }
        view->InvalidateAll(true);
        link = new CDrawLinkLine(m_pLayer);
        m_pWorking->AddMember(link);
        m_points = {snap};
    } else {
        m_points.push_back(snap);
    }
    m_floating = Snap{PointF(snap.point.X, snap.point.Y + kFloatingDrop)};
    Route(link, true);
    m_pWorking->RecalcBounds();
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
    m_floating = snap;
    Route(link, true);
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
    // Trimmed, the connector ends at the last click (the double click's own press); kept, the
    // floating runs stay part of it.
    if (!m_bTrimOnFinish) m_points.push_back(m_floating);
    c_selectMode = kIdle;
    m_bTrimOnFinish = 1;
    Route(link, false);
    Commit(view, link);
}

void CLinkLineTool::CloseShape(IToolView* view, unsigned /*flags*/, const PointF& /*point*/) {
    CDrawLinkLine* link = Connector();
    if (!link) return;
    ReleaseCapture(view);
    if (c_selectMode == kCreate) {
        m_points.push_back(m_floating);
        Route(link, false);
    }
    Commit(view, link);
    c_selectMode = kIdle;
    c_nDragHandle = 0;
}

void CLinkLineTool::Commit(IToolView* view, CDrawLinkLine* link) {
    const std::vector<Snap> points = std::move(m_points);
    m_points.clear();
    if (link->m_arrSegments.empty() || points.empty()) {
        // Nothing left to show: the connector is not kept.
        m_pWorking->DeleteAllMembers();
        view->InvalidateAll(true);
        return;
    }
    link->SetStartFigure(points.front().figure);
    link->SetEndFigure(points.back().figure);
    link->RecalcPath();
    const CObjList objects = m_pWorking->m_lstMembers;
    m_pWorking->RemoveAllMembers();  // the layer owns it from now on
    m_pLayer->AddObjects(objects, "");
    m_pLayer->ClearSelection();
    view->Select(link, true);
    view->InvalidateAll(true);
    view->SetModified();
    view->UpdatePropertyBar();
}

void CLinkLineTool::DiscardWorking() {
    m_pWorking->DeleteAllMembers();
    m_points.clear();
}

bool CLinkLineTool::RemoveLastSegment() {
    CDrawLinkLine* link = c_selectMode == kCreate ? Connector() : nullptr;
    if (!link || m_points.size() < 2) return false;
    m_points.pop_back();
    Route(link, true);
    return true;
}
