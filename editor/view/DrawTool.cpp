#include "editor/view/DrawTool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "editor/model/Canvas.h"
#include "editor/model/DrawComboSel.h"
#include "editor/model/DrawingSnapshot.h"
#include "editor/model/FigureThreads.h"
#include "editor/model/GeometryLimits.h"
#include "editor/model/LinkEnds.h"
#include "editor/shapes/lines/DrawLinkLine.h"
#include "editor/view/MoveReach.h"
#include "editor/view/ToolView.h"
#include "geometry/Vuvuva2D.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using RazevoVari::TruncToInt;

int CDrawTool::c_drawShape = 0;
unsigned CDrawTool::c_nDownFlags = 0;
int CDrawTool::c_nDragHandle = 0;
int CDrawTool::c_selectMode = 0;
PointF CDrawTool::c_down;
PointF CDrawTool::c_last;

namespace {

constexpr int kKindSelectionGroup = 3;
constexpr int kKindLinkLine = 23;
constexpr int kEditModeNodes = 2;
constexpr int kRotationHandle = 10;
constexpr int kFeedbackMargin = 20;  // the erased area around the old working group

// Cursor table slots.
constexpr int kCursorMove = 5;
constexpr int kCursorRotate = 11;

// Whether two coordinates are one, up to the last steps of a float (or a thousandth of a unit).
bool SameCoordinate(float u, float v) {
    return std::fabs(u - v) <= 1e-3f + 4 * FLT_EPSILON * std::max(std::fabs(u), std::fabs(v));
}
bool SamePlace(const PointF& a, const PointF& b) { return SameCoordinate(a.X, b.X) && SameCoordinate(a.Y, b.Y); }

// Brings a connector end tied to 'figure' onto the figure's outline: to the point the figure answers
// for an end near its outline, else, unless the end is on one of the figure's connection points, to
// the nearest point of the outline. False when the end stays where it is.
// An end already there (the point found is the end's own place) stays as it is: a connector on its
// figures is not rebuilt, nor copied into the edit's step.
bool OntoOutline(const CDrawObj& figure, PointF& pt) {
    PointF onto = pt;
    if (figure.GetNearestOutlinePoint(onto)) {
        if (SamePlace(onto, pt))
            return false;
        pt = onto;
        return true;
    }
    PointF vertex = pt;
    if (figure.HitTestVertex(vertex) >= 1)
        return false;
    const PointF nearest = CDrawTool::NearestOnOutline(figure, pt);
    if (SamePlace(nearest, pt))
        return false;
    pt = nearest;
    return true;
}

}  // namespace

CDrawTool::CDrawTool(int shape, CCanvas* layer) : m_pLayer(layer), m_pWorking(std::make_unique<CDrawCombo>(layer)) {
    c_selectMode = kIdle;
    c_drawShape = shape;
    // A new tool starts no gesture of an old one: the press and drag state goes back to rest too.
    c_nDownFlags = 0;
    c_nDragHandle = 0;
    c_down = PointF();
    c_last = PointF();
}

CDrawTool::~CDrawTool() {
    if (m_pWorking)
        m_pWorking->DeleteAllMembers();
    m_listObjects.clear();
}

// --- small helpers ----------------------------------------------------------------------------------

CPoint CDrawTool::DocPoint(IToolView* view, const PointF& client) {
    CPoint p(TruncToInt(client.X), TruncToInt(client.Y));
    view->ClientToDoc(p);
    return p;
}

PointF CDrawTool::DocPointF(IToolView* view, const PointF& client) {
    const CPoint p = DocPoint(view, client);
    return PointF(static_cast<float>(p.x), static_cast<float>(p.y));
}

bool CDrawTool::IsClick(const PointF& client) {
    return client.X >= c_down.X - 1.0f && client.X < c_down.X + 1.0f && client.Y >= c_down.Y - 1.0f &&
           client.Y < c_down.Y + 1.0f;
}

const char* CDrawTool::CommitTitle(int mode) {
    switch (mode) {
        case kResize:
            return "设置对象大小";
        case kCreate:
            return "创建图元";
        case kMove:
            return "调整位置";
        case kRotate:
            return "图形旋转";
        default:
            return nullptr;
    }
}

PointF CDrawTool::NearestOnOutline(const CDrawObj& figure, const PointF& p) {
    const std::vector<PointF> outline = figure.GetOutlinePoints();
    PointF best = p;
    double bestDistance = -1;
    for (size_t i = 0; i < outline.size() && outline.size() >= 2; ++i) {
        const PointF a = outline[i], b = outline[(i + 1) % outline.size()];
        const double vx = double(b.X) - a.X, vy = double(b.Y) - a.Y, len2 = vx * vx + vy * vy;
        const double t = len2 > 0 ? std::clamp(((double(p.X) - a.X) * vx + (double(p.Y) - a.Y) * vy) / len2, 0.0, 1.0) : 0.0;
        const PointF q(float(a.X + t * vx), float(a.Y + t * vy));
        const double dx = double(q.X) - p.X, dy = double(q.Y) - p.Y, distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = q;
        }
    }
    return best;
}

CDrawObj* CDrawTool::WorkingHead() const {
    return m_pWorking->m_lstMembers.empty() ? nullptr : m_pWorking->m_lstMembers.front();
}

CDrawObj* CDrawTool::CloneIntoWorking(CDrawObj* obj, bool rebuild) {
    // Between gestures the group is empty; a clone left over by an interrupted gesture goes now.
    m_pWorking->DeleteAllMembers();
    CDrawObj* clone = obj->Clone(m_pLayer, 1);
    if (!clone)
        return nullptr;
    m_pWorking->AddMember(clone);
    if (rebuild)
        m_pWorking->RecalcBounds();
    return clone;
}

bool CDrawTool::CloseActiveItem(IToolView* view) {
    if (!view->CloseInPlaceItem())
        return false;
    if (!m_pLayer->m_lstMembers.empty())
        m_pLayer->m_lstMembers.back()->RecalcPath();
    view->UpdatePropertyBar();
    return true;
}

void CDrawTool::ReleaseCapture(IToolView* view) {
    if (view->HasCapture())
        view->ReleaseMouse();
}

void CDrawTool::RecordPress(unsigned flags, const PointF& point) {
    // Only this press can arm a move: a flag left by an earlier gesture must not turn the next
    // click into a change of the selection.
    m_bMoveArmed = 0;
    c_nDownFlags = flags;
    c_down = point;
    c_last = point;
}

bool CDrawTool::GrabSelection(IToolView* view, const PointF& d) {
    if (m_pLayer->m_lstSelection.empty())
        return false;
    CDrawObj* first = m_pLayer->m_lstSelection.front();
    const int mode = m_pLayer->m_nEditMode;
    const int handle = first->HitTest(d, mode);
    c_nDragHandle = handle;
    if (handle > 0) {
        CDrawObj* clone = CloneIntoWorking(first);
        if (!clone)
            return false;
        if (clone->m_nObjectKind != kKindLinkLine && handle == kRotationHandle && mode != kEditModeNodes) {
            c_selectMode = kRotate;
            view->SetCursor(CursorSlot::Table(kCursorRotate));
        } else {
            // Connectors are always resized, whatever handle was pressed.
            c_selectMode = kResize;
            view->SetCursor(clone->GetHandleCursor(handle, mode));
        }
        return true;
    }
    if (first->HitTest(d, 0) > 0) {
        if (!CloneIntoWorking(first))
            return false;
        c_selectMode = kMove;
        view->SetCursor(CursorSlot::Table(kCursorMove));
        m_bMoveArmed = 1;
        return true;
    }
    return false;
}

void CDrawTool::EraseWorkingFeedback(IToolView* view) {
    RectF b = m_pWorking->GetWorldBounds();
    NormalizeRectF(b);
    CRect r(TruncToInt(b.X), TruncToInt(b.Y), TruncToInt(b.X + b.Width), TruncToInt(b.Y + b.Height));
    r = CRect(r.left - kFeedbackMargin, r.top - kFeedbackMargin, r.right + kFeedbackMargin, r.bottom + kFeedbackMargin);
    view->DocToClient(r);
    int grow = TruncToInt(m_pWorking->m_line->GetLineWidth());
    int growX = grow, growY = grow;
    if (m_pWorking->m_shadow->m_Brush.GetFillType() > 0) {
        growX += TruncToInt(m_pWorking->m_shadow->GetXOffsert());
        growY += TruncToInt(m_pWorking->m_shadow->GetYOffsert());
    }
    r = CRect(r.left - growX, r.top - growY, r.right + growX, r.bottom + growY);
    m_pWorking->DeleteAllMembers();
    view->InvalidateClientRect(r, true);
}

// --- shared operations ------------------------------------------------------------------------------

bool CDrawTool::PressOnSelection(IToolView* view, unsigned flags, const PointF& point) {
    RecordPress(flags, point);
    return GrabSelection(view, DocPointF(view, point));
}

double CDrawTool::GetDragAngle(const CDrawObj* obj, PointF from, PointF to) {
    const PointF c = obj->GetRotateCenter();
    const double a1 = RazevoVari::Vuvuva2D(from.X - c.X, from.Y - c.Y).GetAngle();
    const double a2 = RazevoVari::Vuvuva2D(to.X - c.X, to.Y - c.Y).GetAngle();
    double d = a2 - a1;
    if (d < -kPi)
        d += kTwoPi;
    if (d > kPi)
        d -= kTwoPi;
    return d;
}

void CDrawTool::CarryLinkEnds(const CObjList& replacements) {
    // A figure's new form replaces the layer figure with its GUID; connector ends on the old form are
    // carried with it (old object frame to new), so the outline pull afterwards starts on the outline.
    const auto carry = [&](const GUID& figureId, PointF& pt) {
        if (figureId == GUID{})
            return false;
        CDrawObj* old = m_pLayer->FindByGuid(figureId);
        auto it = std::find_if(replacements.begin(), replacements.end(),
                               [&](const CDrawObj* obj) { return obj->m_guid == figureId; });
        if (!old || it == replacements.end() || old == *it)
            return false;
        const CDrawObj* now = *it;
        if (!old->InverseTransformPoint(pt))
            return false;
        pt = MapPointBetweenRects(pt, old->m_rcBound, now->m_rcBound);
        now->TransformPoint(pt);
        return true;
    };
    for (CDrawObj* member : m_pLayer->ConnectorsTiedTo(replacements)) {
        auto* ends = member->m_nObjectKind == kKindLinkLine ? dynamic_cast<ILinkEnds*>(member) : nullptr;
        const int last = ends ? member->GetHandleCount(kEditModeNodes) : 0;
        if (last < 1)
            continue;
        PointF start = member->GetHandle(1, kEditModeNodes);
        PointF end = member->GetHandle(last, kEditModeNodes);
        if (carry(ends->GetStartFigure(), start)) {
            MoveLinkEnd(member, false, start);
            m_pLayer->InvalidateFigure(member);
        }
        if (carry(ends->GetEndFigure(), end)) {
            MoveLinkEnd(member, true, end);
            m_pLayer->InvalidateFigure(member);
        }
    }
}

void CDrawTool::UpdateLinkLines() {
    // Only a connector whose figures, or which itself, changed since the last call can be off them.
    for (CDrawObj* member : m_pLayer->TakeConnectorsToFollow()) {
        if (member->m_nObjectKind != kKindLinkLine)
            continue;
        auto* ends = dynamic_cast<ILinkEnds*>(member);
        // The connector's handles in node mode run from its start (1) to its end (the last one).
        const int last = member->GetHandleCount(kEditModeNodes);
        if (!ends || last < 1)
            continue;
        const GUID none{};
        const auto follow = [&](const GUID& figureId, bool atEnd) {
            if (figureId == none)
                return;
            CDrawObj* figure = m_pLayer->FindByGuid(figureId);
            PointF pt = member->GetHandle(atEnd ? member->GetHandleCount(kEditModeNodes) : 1, kEditModeNodes);
            if (figure && OntoOutline(*figure, pt)) {
                MoveLinkEnd(member, atEnd, pt);
                // The connector changed in place: the layer's index of figures is told.
                m_pLayer->InvalidateFigure(member);
            }
        };
        follow(ends->GetStartFigure(), false);
        follow(ends->GetEndFigure(), true);
    }
}

void CDrawTool::MoveLinkEnd(CDrawObj* member, bool atEnd, const PointF& pt) {
    ++m_nLinkEndsMoved;
    // A connector placed by this very step is new; any other is changed in place.
    bool placedNow = false;
    if (m_bPlacing) {
        const GUID& id = member->m_guid;
        if (m_placingIds.empty() && m_pPlacingFigures) {  // taken when a connector first asks
            m_placingIds.reserve(m_pPlacingFigures->size());
            for (const CDrawObj* figure : *m_pPlacingFigures) m_placingIds.insert(figure->m_guid);
        }
        const bool placed = m_placingIds.count(id) != 0;
        // The version that a placed connector replaces goes into the step as it is; the new version is
        // re-routed once it is in the layer.
        if (placed && !m_bPlaced)
            return;
        if (!placed && m_reroutedIds.insert(id).second)
            m_rerouted.emplace_back(member->Clone(m_pLayer, 1));
        placedNow = placed;
    }
    if (!placedNow)
        CDrawingSnapshot::BeforeChangeInPlace(m_pLayer);
    if (auto* link = dynamic_cast<CDrawLinkLine*>(member))
        link->MoveEndTo(atEnd, pt);
    else
        member->MoveHandleTo(atEnd ? member->GetHandleCount(kEditModeNodes) : 1, pt, kEditModeNodes);
}

bool CDrawTool::PlaceFigures(const CObjList& figures, const char* title, bool rebuilt, const CObjList* versionsOf) {
    struct Placing {
        CDrawTool& tool;
        Placing(CDrawTool& t, const CObjList& figures) : tool(t) {
            tool.m_bPlacing = true;
            tool.m_pPlacingFigures = &figures;
            tool.m_placingIds.clear();
            tool.m_bPlaced = false;
            tool.m_rerouted.clear();
            tool.m_reroutedIds.clear();
        }
        ~Placing() {
            tool.m_bPlacing = false;
            tool.m_pPlacingFigures = nullptr;
            tool.m_placingIds.clear();
            tool.m_rerouted.clear();
            tool.m_reroutedIds.clear();
        }
    } placing(*this, figures);
    const size_t moved = m_nLinkEndsMoved;
    CarryLinkEnds(figures);
    const size_t steps = m_pLayer->m_lstUndoTitles.size();
    m_pLayer->AddObjects(figures, title, rebuilt, versionsOf);
    m_bPlaced = true;
    UpdateLinkLines();
    const bool asTheyCame = m_nLinkEndsMoved == moved;
    if (m_pLayer->m_lstUndoTitles.size() == steps)
        return asTheyCame;  // nothing was recorded: the connectors' changes stay as they are
    CObjList before;
    for (std::unique_ptr<CDrawObj>& copy : m_rerouted)
        before.push_back(copy.release());
    m_rerouted.clear();
    m_pLayer->AddToLastStep(before);
    return asTheyCame;
}

// --- drag steps ---------------------------------------------------------------------------------------

bool CDrawTool::MoveStep(IToolView* view, const PointF& client, PointF p, bool snap) {
    const CRect area = view->GetClientRect();
    if (!area.PtInRect(CPoint(TruncToInt(client.X), TruncToInt(client.Y))))
        return false;
    CDrawObj* m = WorkingHead();
    if (!m)
        return true;
    const CPoint last = DocPoint(view, c_last);
    if (snap)
        SnapToEdges(&p, view, m);
    const double dx = p.X - last.x;
    const double dy = p.Y - last.y;
    view->InvalObj(m);
    const unsigned keys = view->GetModifierKeys();
    if (keys & kKeyControl)
        m->MoveBy(dx, 0);
    else if (keys & kKeyShift)
        m->MoveBy(0, dy);
    else
        m->MoveBy(dx, dy);
    view->InvalObj(m);
    return true;
}

void CDrawTool::ResizeStep(IToolView* view, unsigned flags, const PointF& p) {
    CDrawObj* m = WorkingHead();
    if (!m)
        return;
    view->InvalObj(m);
    m->MoveHandleToWithKeys(c_nDragHandle, p, m_pLayer->m_nEditMode, flags);
    view->InvalObj(m);
}

void CDrawTool::RotateStep(IToolView* view, unsigned flags, const PointF& L, const PointF& p) {
    CDrawObj* m = WorkingHead();
    if (!m)
        return;
    view->InvalObj(m);
    m->Rotate(GetDragAngle(m, L, p));
    constexpr int kKindDistAxis = 42;
    if (m->m_nObjectKind == kKindDistAxis)
        m->MoveHandleToWithKeys(c_nDragHandle, p, kEditModeNodes, flags);
    view->InvalObj(m);
}

// --- commit -------------------------------------------------------------------------------------------

bool CDrawTool::CommitWorking(const std::vector<int>& rebuild) {
    return CommitWorkingTitled(CommitTitle(c_selectMode), rebuild);
}

bool CDrawTool::WithinReach(const CObjList& figures, bool moved) {
    return moved ? MoveReach::AllReadBack(figures) : GeometryLimits::AllReadBack(figures);
}

namespace {

// The members of a moved selection group (whose own transform is none) rebuilt as the group's rebuild
// leaves them (RecalcPath, then their bounds saved), and each asked at once whether it stays within
// the drawing's reach (MoveReach): one pass over each figure, on several threads for many figures of
// the plain kinds. False when one lies beyond; the rest may then be left as they were.
bool RebuildMovedMembers(CDrawCombo& group) {
    const std::vector<CDrawObj*> members(group.m_lstMembers.begin(), group.m_lstMembers.end());
    std::vector<uint8_t> unknown(members.size(), 0);  // answered by the read-back
    const auto each = [&](size_t i) {
        CDrawObj* m = members[i];
        m->RecalcPath();
        m->SaveBoundRect();
        const MoveReach::Answer a = MoveReach::FromBounds(*m);
        unknown[i] = a == MoveReach::Answer::unknown;
        return a != MoveReach::Answer::beyond;
    };
    if (!FigureThreads::ManyPlain(group.m_lstMembers) || !FigureThreads::ForEach(members.size(), each)) {
        // Here, in order (and again after a pass on threads that did not end).
        for (size_t i = 0; i < members.size(); ++i)
            if (!each(i))
                return false;
    }
    CObjList rest;
    for (size_t i = 0; i < members.size(); ++i)
        if (unknown[i])
            rest.push_back(members[i]);
    return rest.empty() || GeometryLimits::AllReadBack(rest);
}

}  // namespace

bool CDrawTool::CommitWorkingTitled(const char* title, const std::vector<int>& rebuild) {
    CDrawObj* head = WorkingHead();
    if (!head)
        return false;
    if (!title) {
        m_pWorking->DeleteAllMembers();
        return false;
    }
    // A move of the selection (a drag of it, a nudge) only carried figures that were in the drawing.
    const bool moved = m_bNudging || IsMovingSelection();
    if (head->m_nObjectKind == kKindSelectionGroup) {
        // A dragged multi-selection: its members, with the drag folded into them, replace the layer's
        // figures. The layer's selection group still names the old figures; the layer swaps them for
        // the new ones, and its bounds are then rebuilt. The dragged copy is the tool's own, made for
        // this gesture: its members go to the layer as they are (a further copy of every figure would
        // be the same figures again), and the emptied copy is dropped.
        auto* group = dynamic_cast<CDrawCombo*>(head);
        bool asTheyCame = false;  // the figures placed are rebuilt and unchanged since
        if (group) {
            bool within;
            if (moved && group->m_matTransform.IsIdentity()) {
                // Nothing to fold in: the members are rebuilt as the fold would, and each is asked
                // in the same pass.
                within = RebuildMovedMembers(*group);
            } else {
                group->ApplyTransformToMembers(1);  // the members rebuilt too
                within = WithinReach(group->m_lstMembers, moved);
            }
            if (!within) {
                m_pWorking->DeleteAllMembers();
                return false;
            }
            // The members go to the layer: the copy lets go of them (it is dropped below).
            CObjList figures;
            figures.splice(figures.end(), group->m_lstMembers);
            group->RemoveAllMembers();
            // A move is rebuilt once: the members were just now, and the selection's frame is then
            // taken from them as they are, unless a connector among them was re-routed since. The
            // moved copy was made from the selection group, member for member: its members are new
            // versions of the selection's figures, in turn.
            const CObjList* versionsOf = nullptr;
            if (moved && !m_pLayer->m_lstSelection.empty() && m_pLayer->m_lstSelection.front()->m_guid == head->m_guid) {
                const auto* selected = dynamic_cast<const CDrawCombo*>(m_pLayer->m_lstSelection.front());
                if (selected && selected->m_lstMembers.size() == figures.size() && !figures.empty() &&
                    selected->m_lstMembers.front()->m_guid == figures.front()->m_guid &&
                    selected->m_lstMembers.back()->m_guid == figures.back()->m_guid)
                    versionsOf = &selected->m_lstMembers;
            }
            asTheyCame = PlaceFigures(figures, title, moved, versionsOf) && moved;
        }
        m_pWorking->DeleteAllMembers();
        if (!m_pLayer->m_lstSelection.empty()) {
            CDrawObj* entry = m_pLayer->m_lstSelection.front();
            // (A selection group that wraps the selection is no figure of the layer: the layer's
            // lookup need not be asked.)
            const auto* selection = dynamic_cast<const CDrawComboSel*>(entry);
            const bool wrapper = selection && selection->m_bWrapper;
            if (entry->m_nObjectKind == kKindSelectionGroup && (wrapper || m_pLayer->GetMemberIndex(entry) < 0)) {
                // Its members rebuilt and unchanged since: the frame a rebuild gives it, from them
                // as they are.
                auto* frame = asTheyCame ? dynamic_cast<CDrawCombo*>(entry) : nullptr;
                if (frame && !frame->m_lstMembers.empty())
                    frame->TakeRebuiltBounds(CDrawCombo::MembersBounds(frame->m_lstMembers, true), true);
                else
                    entry->RecalcPath();
            }
        }
        return true;
    }
    if (moved)
        head->RecalcPath();  // as the layer rebuilds it, before its bounds are asked for
    if (!WithinReach(m_pWorking->m_lstMembers, moved)) {
        m_pWorking->DeleteAllMembers();
        return false;
    }
    m_pLayer->ReplaceSelected(head);
    if (std::find(rebuild.begin(), rebuild.end(), head->m_nObjectKind) != rebuild.end())
        head->RecalcPath();
    const CObjList objects = m_pWorking->m_lstMembers;
    m_pWorking->RemoveAllMembers();  // the layer owns them from now on
    PlaceFigures(objects, title);
    return true;
}

bool CDrawTool::ClickSelect(IToolView* view, unsigned flags, const PointF& d) {
    if (flags & kMouseShift) {
        m_pWorking->DeleteAllMembers();
        if (CDrawObj* hit = m_pLayer->HitTestObject(d)) {
            view->Select(hit, true);
            // The end of every other click takes the connection-point marker off the screen (the
            // figures are marked changed); the toggle, which changes no figure, does so itself.
            HideSnapMarker(view);
            view->InvalidateAll(true);
            view->UpdatePropertyBar();  // the bar shows the selection the click made
            return true;
        }
    }
    if (m_bMoveArmed) {
        CDrawObj* last = m_pLayer->m_lstSelection.empty() ? nullptr : m_pLayer->m_lstSelection.back();
        if (last)
            c_nDragHandle = last->HitTest(d, 0);
        // The next object below the selected one under the pointer, in stacking order.
        CDrawObj* next = last ? m_pLayer->HitTestObject(d, last) : nullptr;
        if (next && next != last) {
            m_pWorking->DeleteAllMembers();
            m_pLayer->ClearSelection();
            m_pLayer->AddToSelection(next);
        } else if (!next) {
            m_pWorking->DeleteAllMembers();
            m_pLayer->ClearSelection();
            if (CDrawObj* top = m_pLayer->HitTestObject(d)) {
                m_pLayer->AddToSelection(top);
                m_bMoveArmed = 0;
            }
        }
    }
    m_pWorking->DeleteAllMembers();
    return false;
}

void CDrawTool::FinishRelease(IToolView* view) {
    view->InvalidateAll(true);
    view->SetModified();
    c_selectMode = kIdle;
    m_bMoveArmed = 0;
    view->UpdatePropertyBar();
    c_nDragHandle = 0;
}

// --- mouse protocol -----------------------------------------------------------------------------------

void CDrawTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view))
        return;
    m_pView = view;
    if (!view->HasCapture())
        view->CaptureMouse();
    const PointF d = DocPointF(view, point);
    RecordPress(flags, point);
    m_ptDownDoc = d;
    if (GrabSelection(view, d))
        return;
    if (flags & kMouseShift) {
        c_selectMode = kIdle;
        return;
    }
    if (!m_pLayer->m_lstSelection.empty()) {
        view->InvalSelection();  // its frame and handles go from the screen
        m_pLayer->ExpandSelectionGroups();
        m_pLayer->ClearSelection();
    }
    EraseWorkingFeedback(view);
    CDrawObj* hit = m_pLayer->HitTestObject(d);
    if (!hit)
        return;
    m_pLayer->AddToSelection(hit);
    CDrawObj* clone = CloneIntoWorking(hit);
    if (!clone)
        return;
    c_selectMode = kMove;
    view->SetCursor(CursorSlot::Table(kCursorMove));
    m_bMoveArmed = 1;
    view->InvalObj(clone);
}

void CDrawTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    PointF p = DocPointF(view, point);
    const PointF L = DocPointF(view, c_last);
    if (!view->HasFocus()) {
        TrackHover(view, &p);
        if (c_selectMode == kMove) {
            if (!MoveStep(view, point, p, true))
                return;
            UpdateLinkLines();
        }
    } else if (WorkingHead()) {
        switch (c_selectMode) {
            case kMove:
                if (!MoveStep(view, point, p, true))
                    return;
                break;
            case kResize:
                TrackHover(view, &p);
                ResizeStep(view, flags, p);
                break;
            case kRotate:
                TrackHover(view, &p);
                RotateStep(view, flags, L, p);
                break;
            default:
                break;
        }
    }
    c_last = point;
}

void CDrawTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    ReleaseCapture(view);
    if (c_selectMode == kRubberBand) {
        if (!IsClick(point)) {
            // The band: the objects whose bounds meet it become the selection.
            CRect band(TruncToInt(c_down.X), TruncToInt(c_down.Y), TruncToInt(point.X), TruncToInt(point.Y));
            band.NormalizeRect();
            view->InvalidateAll(true);
            view->SelectInRect(band, 1);
            c_selectMode = kIdle;
            return;
        }
        c_selectMode = kIdle;  // a band without extent is a click
    }
    m_listObjects.clear();
    const PointF d = DocPointF(view, point);
    if (IsClick(point)) {
        c_selectMode = kIdle;
        c_nDragHandle = -1;
        if (ClickSelect(view, flags, d))
            return;
    } else if (WorkingHead()) {
        constexpr int kKindPathText = 16, kKindRoundText = 22;
        CommitWorking({kKindPathText, kKindRoundText});
        view->UpdatePropertyBar();
    }
    FinishRelease(view);
}

void CDrawTool::OnLButtonDblClk(IToolView* view, unsigned flags, const PointF& point) {
    if (flags & kMouseShift) {
        const PointF d = DocPointF(view, point);
        CCanvas* layer = view->GetCurrentLayer() ? view->GetCurrentLayer() : m_pLayer;
        if (CDrawObj* hit = layer->HitTestObject(d))
            view->Deselect(hit);
        return;
    }
    const CObjList& selection = view->GetSelection();
    if (selection.size() == 1)
        selection.front()->OnOpen();
}

void CDrawTool::AfterUndoRedo() { UpdateLinkLines(); }

bool CDrawTool::CancelDrag(IToolView* view) {
    switch (c_selectMode) {
        case kMove:
        case kResize:
        case kRotate:
        case kRubberBand:
            break;
        default:
            return false;
    }
    DropDrag(view);
    return true;
}

void CDrawTool::DropDrag(IToolView* view) {
    m_pWorking->DeleteAllMembers();
    m_listObjects.clear();
    c_selectMode = kIdle;
    c_nDragHandle = 0;
    m_bMoveArmed = 0;
    view->InvalidateAll(true);
}

bool CDrawTool::IsMovingSelection() const {
    const CDrawObj* head = WorkingHead();
    return c_selectMode == kMove && head && !m_pLayer->m_lstSelection.empty() &&
           head->m_guid == m_pLayer->m_lstSelection.front()->m_guid;
}

void CDrawTool::CloseShape(IToolView*, unsigned, const PointF&) {}
void CDrawTool::EditProperties(IToolView*) {}
void CDrawTool::DiscardWorking() {}

void CDrawTool::Draw(CDC* dc) {
    m_pWorking->DrawOutlineOnlyInClip(dc);  // what reaches into the part repainted
    DrawSnapMarker(dc);
    if (c_selectMode == kRubberBand && m_pView && dc) {
        // The band is redrawn with the view rather than inverted on the window.
        CRect band(TruncToInt(c_down.X), TruncToInt(c_down.Y), TruncToInt(c_last.X), TruncToInt(c_last.Y));
        band.NormalizeRect();
        m_pView->ClientToDocRect(band);
        band.NormalizeRect();
        const CPen old = dc->SelectPen(CPen{CPen::dot, 0, 0});
        dc->Rectangle(band.left, band.top, band.right, band.bottom);
        dc->SelectPen(old);
    }
}

// --- selection-wide commands -----------------------------------------------------------------------------
// Each works on a clone of the first selection entry in the working group and hands it to the layer as
// one step "调整位置", the connectors re-routed within it.

namespace {
constexpr const char* kAdjustTitle = "调整位置";
constexpr double kQuarterTurn = 1.5707963267948966;

PointF NudgeOffset(unsigned virtualKey, float step) {
    switch (virtualKey) {
        case kVkLeft: return {-step, 0};
        case kVkUp: return {0, -step};
        case kVkRight: return {step, 0};
        case kVkDown: return {0, step};
        default: return {0, 0};
    }
}

CDrawComboSel* AsSelectionGroup(CDrawObj* obj) {
    return obj->m_nObjectKind == kKindSelectionGroup ? dynamic_cast<CDrawComboSel*>(obj) : nullptr;
}

// The kinds whose path follows their geometry and is rebuilt before a nudge is committed.
const std::vector<int> kNudgeRebuild = {16, 17, 22, 25};
}  // namespace

int CDrawTool::TransformSelection(const std::function<bool(CDrawObj*)>& transform, const std::vector<int>& rebuild) {
    if (m_pLayer->m_lstSelection.empty())
        return 0;
    // A nudge commits at once: the copy's bounds are those of the entry copied.
    CDrawObj* head = CloneIntoWorking(m_pLayer->m_lstSelection.front(), !m_bNudging);
    if (!head)
        return 0;
    if (!transform(head)) {
        m_pWorking->DeleteAllMembers();
        return 0;
    }
    return CommitWorkingTitled(kAdjustTitle, rebuild) ? 1 : 0;
}

int CDrawTool::TransformGroup(void (CDrawComboSel::*operation)()) {
    return TransformSelection([operation](CDrawObj* head) {
        auto* group = AsSelectionGroup(head);
        if (!group)
            return false;
        (group->*operation)();
        return true;
    });
}

// A selection group turns over as a whole about its centre; a figure alone about the centre of its
// own frame. Either way the figure's world matrix takes the flip, so every kind (a picture, a text, a
// group) turns over as it is drawn, and its own points stay as they were.
int CDrawTool::MirrorSelection(void (CDrawComboSel::*groupMirror)(), float sx, float sy) {
    return TransformSelection([groupMirror, sx, sy](CDrawObj* head) {
        if (auto* group = AsSelectionGroup(head)) {
            (group->*groupMirror)();
            return true;
        }
        const RectF frame = head->m_rcBound;
        PointF c(frame.X + frame.Width * 0.5f, frame.Y + frame.Height * 0.5f);
        head->TransformPoint(c);
        head->m_matTransform.Translate(-c.X, -c.Y, Gdiplus::MatrixOrderAppend);
        head->m_matTransform.Scale(sx, sy, Gdiplus::MatrixOrderAppend);
        head->m_matTransform.Translate(c.X, c.Y, Gdiplus::MatrixOrderAppend);
        return true;
    });
}

void CDrawTool::OnKeyNudge(IToolView* view, unsigned virtualKey) {
    if (view->GetSelection().empty())
        return;
    const PointF offset = NudgeOffset(virtualKey, m_fNudgeStep);
    struct Nudging {
        bool& flag;
        explicit Nudging(bool& f) : flag(f) { flag = true; }
        ~Nudging() { flag = false; }
    } nudging(m_bNudging);
    TransformSelection([this, offset](CDrawObj*) {
        m_pWorking->MoveBy(offset.X, offset.Y);
        return true;
    }, kNudgeRebuild);
    view->InvalidateAll(true);
}

void CDrawTool::MoveShadow(IToolView* view, unsigned virtualKey) {
    if (view->GetSelection().empty())
        return;
    const PointF offset = NudgeOffset(virtualKey, m_fNudgeStep);
    TransformSelection([offset](CDrawObj* head) {
        if (head->m_nObjectKind == kKindSelectionGroup) {
            if (auto* group = dynamic_cast<CDrawCombo*>(head))
                for (CDrawObj* member : group->m_lstMembers) {
                    member->m_shadow.Edit().SetXOffsert(member->m_shadow->GetXOffsert() + offset.X);
                    member->m_shadow.Edit().SetYOffsert(member->m_shadow->GetYOffsert() + offset.Y);
                }
        } else {
            if (offset.X != 0) head->SetShadowXOffset(head->m_shadow->GetXOffsert() + offset.X);
            if (offset.Y != 0) head->SetShadowYOffset(head->m_shadow->GetYOffsert() + offset.Y);
        }
        return true;
    }, kNudgeRebuild);
    view->InvalidateAll(true);
}

int CDrawTool::AlignLeft() { return TransformGroup(&CDrawComboSel::AlignLeft); }
int CDrawTool::AlignRight() { return TransformGroup(&CDrawComboSel::AlignRight); }
int CDrawTool::AlignTop() { return TransformGroup(&CDrawComboSel::AlignTop); }
int CDrawTool::AlignBottom() { return TransformGroup(&CDrawComboSel::AlignBottom); }
int CDrawTool::AlignCenterVert() { return TransformGroup(&CDrawComboSel::AlignVCenter); }
int CDrawTool::AlignCenterHorz() { return TransformGroup(&CDrawComboSel::AlignHCenter); }
int CDrawTool::MirrorVertical() { return MirrorSelection(&CDrawComboSel::MirrorVertical, 1.0f, -1.0f); }
int CDrawTool::MirrorHorizontal() { return MirrorSelection(&CDrawComboSel::MirrorHorizontal, -1.0f, 1.0f); }

int CDrawTool::MakeSameSize(int mode) {
    return TransformSelection([mode](CDrawObj* head) {
        auto* group = AsSelectionGroup(head);
        if (group) group->MakeSameSize(mode);
        return group != nullptr;
    });
}

int CDrawTool::SpaceEqually(int mode) {
    return TransformSelection([mode](CDrawObj* head) {
        auto* group = AsSelectionGroup(head);
        if (group) group->Distribute(mode);
        return group != nullptr;
    });
}

int CDrawTool::Rotate90CW() {
    return TransformSelection([](CDrawObj* head) {
        if (auto* group = AsSelectionGroup(head))
            group->Rotate90();
        else
            head->Rotate(kQuarterTurn);
        return true;
    });
}

int CDrawTool::Rotate90CCW() {
    return TransformSelection([](CDrawObj* head) {
        if (auto* group = AsSelectionGroup(head))
            group->Rotate90Back();
        else
            head->Rotate(-kQuarterTurn);
        return true;
    });
}

int CDrawTool::RotateByAngle(float degrees) {
    return TransformSelection([degrees](CDrawObj* head) {
        head->SetRotation(degrees);
        return true;
    });
}
