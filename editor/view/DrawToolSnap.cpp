// Snapping and hover feedback of the tools: the outline test of a creating press, the edge snap of a
// moved object, the hover cursor over the selection and the connection-point marker.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "editor/model/Canvas.h"
#include "editor/view/DrawTool.h"
#include "editor/view/ToolView.h"
#include "geometry/Vuvuva2D.h"
#include "platform/Gdiplus.h"
#include "platform/GuidHash.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using RazevoVari::TruncToInt;

namespace {

constexpr int kKindSelectionGroup = 3;
constexpr int kCursorOutline = 18;      // the press lies on an object's outline
constexpr int kCursorInsideSelection = 6;
constexpr int kMarkerRepaint = 5;       // half side of the area repainted around the marker
constexpr COLORREF kMarkerFill = 0xFF8080;
constexpr COLORREF kMarkerCross = 0x0000FF;

// The GUIDs of everything that moves with 'moving': the object, the members of a selection group,
// and every figure of the layer's selection (a dragged object is always the selection or part of it).
// A set: every figure of the layer is looked up in it, and a large selection moves many.
std::unordered_set<GUID, GuidHash> MovingIds(const CCanvas& layer, const CDrawObj& moving) {
    std::unordered_set<GUID, GuidHash> ids{moving.m_guid};
    const auto addMembers = [&ids](const CDrawObj* obj) {
        if (obj->m_nObjectKind != kKindSelectionGroup)
            return;
        if (const auto* group = dynamic_cast<const CDrawCombo*>(obj))
            for (const CDrawObj* m : group->m_lstMembers)
                ids.insert(m->m_guid);
    };
    addMembers(&moving);
    for (const CDrawObj* entry : layer.m_lstSelection) {
        ids.insert(entry->m_guid);
        addMembers(entry);
    }
    return ids;
}

}  // namespace

CRect CDrawTool::MarkerArea(IToolView* view, const PointF& doc) const {
    const int x = TruncToInt(doc.X), y = TruncToInt(doc.Y);
    const int reach = std::max(kMarkerRepaint, TruncToInt(std::ceil(m_fMarkerHalfSize)) + 1);
    CRect area(x - reach, y - reach, x + reach, y + reach);
    view->DocToClient(area);
    return area;
}

void CDrawTool::HideSnapMarker(IToolView* view) {
    if (!m_bSnapped)
        return;
    m_bSnapped = 0;
    view->InvalidateClientRect(MarkerArea(view, m_ptMarker), true);
}

PointF CDrawTool::SnapPoint(PointF pt, IToolView* view, CDrawObj* exclude) {
    m_ptSnap = pt;
    m_bSnapped = 0;
    for (CDrawObj* member : m_pLayer->m_lstMembers) {
        if (exclude && member->m_guid == exclude->m_guid)
            continue;
        if (member->HitTestLoose(pt, 2) && member->HitTestOutline(pt, 2)) {
            m_bSnapped = 1;
            m_ptSnap = pt;
            view->SetCursor(CursorSlot::Table(kCursorOutline));
            break;
        }
    }
    return pt;
}

int CDrawTool::SnapToEdges(PointF* pt, IToolView* view, CDrawObj* moving) {
    if (!pt || !moving || !view->IsSnapToEdges())
        return 0;
    const RectF a = moving->GetWorldBounds();
    const std::unordered_set<GUID, GuidHash> skip = MovingIds(*m_pLayer, *moving);
    const auto near = [](float b, float a) { return std::fabs(b - a) <= kEdgeSnapTolerance; };
    for (CDrawObj* member : m_pLayer->m_lstMembers) {
        if (skip.count(member->m_guid))
            continue;
        const RectF b = member->GetWorldBounds();
        const float aRight = a.X + a.Width, aBottom = a.Y + a.Height;
        const float bRight = b.X + b.Width, bBottom = b.Y + b.Height;
        // Edge pairs in the order they are tried: like edges first, then the edges that would meet
        // side by side. The first pair that lies within the tolerance decides.
        struct Pair {
            float target, edge;
            bool horizontal;
        };
        const Pair pairs[] = {
            {b.X, a.X, true},        {b.Y, a.Y, false},       {bBottom, aBottom, false}, {bRight, aRight, true},
            {bRight, a.X, true},     {b.X, aRight, true},     {b.Y, aBottom, false},     {bBottom, a.Y, false},
        };
        for (const Pair& pair : pairs) {
            if (!near(pair.target, pair.edge))
                continue;
            (pair.horizontal ? pt->X : pt->Y) += pair.target - pair.edge;
            return 1;
        }
    }
    return 0;
}

// Snap guides are not drawn: the marker of a connection point is the only snap feedback.
void CDrawTool::DrawSnapGuides(CDC*) {}

void CDrawTool::DrawSnapMarker(CDC* dc) {
    if (!m_bSnapped || !dc)
        return;
    const float x = m_ptMarker.X, y = m_ptMarker.Y, h = m_fMarkerHalfSize;
    const int left = TruncToInt(x - h), top = TruncToInt(y - h);
    const int right = TruncToInt(x + h), bottom = TruncToInt(y + h);
    {
        Gdiplus::Graphics g(dc->GetSafeHdc());
        g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        Gdiplus::SolidBrush fill(Gdiplus::Color(255, kMarkerFill & 0xFF, (kMarkerFill >> 8) & 0xFF, kMarkerFill >> 16));
        g.FillRectangle(&fill, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                        static_cast<float>(bottom - top));
    }
    const CPen old = dc->SelectPen(CPen{CPen::solid, 0, kMarkerCross});
    const int midX = left + (right - left) / 2, midY = top + (bottom - top) / 2;
    dc->MoveTo(midX, top);
    dc->LineTo(midX, bottom);
    dc->MoveTo(left, midY);
    dc->LineTo(right, midY);
    dc->SelectPen(old);
}

bool CDrawTool::TrackMarker(IToolView* view, PointF* pt) {
    // A marker on show goes wherever the pointer went, over a figure or not.
    const bool shown = m_bSnapped != 0;
    m_bSnapped = 0;
    const CDrawObj* over = m_pLayer->HitTestObject(*pt);
    if (over || shown)
        view->InvalidateClientRect(MarkerArea(view, m_ptMarker), true);
    if (over && over->IsLinkable()) {
        PointF p = *pt;
        m_nHoverVertex = over->HitTestVertex(p);
        if (m_nHoverVertex >= 1) {
            m_bSnapped = 1;
            m_ptMarker = p;
            *pt = p;
            view->InvalidateClientRect(MarkerArea(view, p), false);
        }
    }
    return m_bSnapped != 0;
}

int CDrawTool::TrackHover(IToolView* view, PointF* pt) {
    const PointF p = *pt;
    m_bOverNothing = 1;
    // The last selected entry decides the cursor.
    for (const CDrawObj* entry : m_pLayer->m_lstSelection) {
        const int handle = entry->HitTest(p, 2);
        if (handle >= 1) {
            view->SetCursor(entry->GetHandleCursor(handle, 2));
            m_bOverNothing = 0;
        } else if (entry->HitTest(p, 0)) {
            view->SetCursor(CursorSlot::Table(kCursorInsideSelection));
            m_bOverNothing = 0;
        } else {
            view->SetCursor(CursorSlot::Sys(CursorSlot::System::Arrow));
            m_bOverNothing = 1;
        }
    }
    if (!TrackMarker(view, pt))
        return 0;
    m_bOverNothing = 0;
    return 1;
}
