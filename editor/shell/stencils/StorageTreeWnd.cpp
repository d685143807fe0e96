/*
 * Shows a tree whose third-level items can be dragged into another second-level item, with
 * auto-scrolling and hover expansion during the drag. A drag starts in OnBeginDragEvent, which
 * captures the mouse and starts the scroll timer. Pointer moves and scroll ticks then both update
 * m_dropItem, and the button release runs Drop. The tree changes only after the m_onMove callback
 * has answered a non-empty name. Losing the mouse capture ends the drag without a move.
 */
#include "editor/shell/stencils/StorageTreeWnd.h"

#include <algorithm>

#include <wx/stopwatch.h>
#include <wx/utils.h>

CStorageTreeWnd::CStorageTreeWnd(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE),
      m_scrollTimer(this, kScrollTimer),
      m_hoverTimer(this, kHoverTimer) {
    Bind(wxEVT_LEFT_DOWN, &CStorageTreeWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CStorageTreeWnd::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CStorageTreeWnd::OnDoubleClick, this);
    Bind(wxEVT_MOTION, &CStorageTreeWnd::OnMotion, this);
    Bind(wxEVT_TREE_BEGIN_DRAG, &CStorageTreeWnd::OnBeginDragEvent, this);
    Bind(wxEVT_TIMER, &CStorageTreeWnd::OnTimer, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CStorageTreeWnd::OnCaptureLost, this);
}

// Counts the item itself and then each parent until GetItemParent gives an invalid id. The top
// item gives 1, its children 2 and their children 3, the level that dragging and opening test for.
int CStorageTreeWnd::GetItemLevel(const wxTreeItemId& item) const {
    int level = 0;
    for (wxTreeItemId i = item; i.IsOk(); i = GetItemParent(i)) {
        ++level;
    }
    return level;
}

std::vector<std::string> CStorageTreeWnd::GetItemPath(const wxTreeItemId& item) const {
    std::vector<std::string> path;
    // The loop stops at the item without a parent, so the top item's text stays out of the path.
    // The walk runs upwards, hence each text goes in at the front to give top-down order.
    for (wxTreeItemId i = item; i.IsOk() && GetItemParent(i).IsOk(); i = GetItemParent(i))
        path.insert(path.begin(), GetItemText(i).utf8_string());
    return path;
}

// The result is a tick interval, so smaller means faster. With integer division d = 5 gives 6, d =
// 50 gives 4, and from d = 100 on it stays at 1, which keeps it usable as a divisor.
int CStorageTreeWnd::ScrollStep(int d) { return std::max(1, 6 - d / 20); }

// The distance is measured from the inner border of the 10-pixel zone, not from the edge. With top
// = 100, y = 105 gives d = 5 and step 6, while y = 60, above the tree, gives d = 50 and step 4. A
// step of 0 comes only with direction 0.
int CStorageTreeWnd::ScrollDirection(int y, int top, int bottom, int& step) {
    if (y < top + 10) {
        step = ScrollStep(top + 10 - y);
        return -1;
    }
    if (y > bottom - 10) {
        step = ScrollStep(y - bottom + 10);
        return 1;
    }
    step = 0;
    return 0;
}

void CStorageTreeWnd::OnLeftDown(wxMouseEvent& event) {
    // BeginDrag measures its minimum delay from this time.
    m_lastPress = long(wxGetLocalTimeMillis().GetValue());
    int flags = 0;
    const wxTreeItemId hit = HitTest(event.GetPosition(), flags);
    // The note of the item clicked, not of the one selected before.
    if (hit.IsOk() && (flags & wxTREE_HITTEST_ONITEM) && m_onNote) m_onNote(hit);
    event.Skip();
}

void CStorageTreeWnd::OnDoubleClick(wxMouseEvent& event) {
    int flags = 0;
    wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // A double-click beside an item's own area counts for the selected item instead.
    if (!item.IsOk() || !(flags & wxTREE_HITTEST_ONITEM)) item = GetSelection();
    // Only level 3 opens. For other items the event is skipped so that the control's default
    // double-click handling still runs.
    if (item.IsOk() && GetItemLevel(item) == 3 && m_onOpenTemplate)
        m_onOpenTemplate(GetItemText(GetItemParent(item)).utf8_string(), GetItemText(item).utf8_string());
    else
        event.Skip();
}

void CStorageTreeWnd::OnBeginDragEvent(wxTreeEvent& event) {
    if (BeginDrag(event.GetItem(), long(wxGetLocalTimeMillis().GetValue()))) {
        // With the capture, moves and the release still arrive when the pointer has left the tree,
        // which scrolling beyond the edge relies on.
        if (!HasCapture()) CaptureMouse();
        m_scrollTimer.Start(kScrollMs);
    }
}

bool CStorageTreeWnd::BeginDrag(const wxTreeItemId& item, long nowMs) {
    // A drag within 60 ms of the press is refused: after a press at 1000, one at 1050 fails and
    // one at 1060 starts.
    if (nowMs - m_lastPress < kMinDragDelayMs || !item.IsOk()) return false;
    m_dragItem = item;
    m_dropItem = wxTreeItemId();
    m_bDragging = true;
    m_nScrollTicks = 0;
    SetCursor(wxCursor(wxCURSOR_HAND));
    return true;
}

void CStorageTreeWnd::DragTo(const wxPoint& client) {
    // The position is stored even without a drag, because OnHoverTick later tests this point.
    m_ptLast = client;
    if (!m_bDragging) return;
    int flags = 0;
    const wxTreeItemId hit = HitTest(client, flags);
    // When no item is hit, the previous target stays. That keeps the item chosen by OnScrollTick
    // while the pointer is outside the tree.
    if (hit.IsOk()) {
        if (m_dropItem.IsOk() && m_dropItem != hit) SetItemDropHighlight(m_dropItem, false);
        SetItemDropHighlight(hit, true);
        m_dropItem = hit;
    }
    if (client.x < 20) m_dropItem = wxTreeItemId();
}

void CStorageTreeWnd::OnMotion(wxMouseEvent& event) {
    // Each move restarts the one-shot timer, so it fires only after the pointer has been still for
    // the whole interval.
    m_hoverTimer.Start(kHoverMs, wxTIMER_ONE_SHOT);
    DragTo(event.GetPosition());
    event.Skip();
}

void CStorageTreeWnd::OnScrollTick(const wxPoint& screen) {
    if (!m_bDragging) return;
    ++m_nScrollTicks;
    const wxRect rect = GetScreenRect();
    int step = 0;
    const int direction = ScrollDirection(screen.y, rect.GetTop(), rect.GetBottom(), step);
    // The direction must be tested first: step is 0 when there is none, and the modulo would
    // divide by zero.
    if (direction == 0 || m_nScrollTicks % step != 0) return;
    const wxTreeItemId first = GetFirstVisibleItem();
    if (!first.IsOk()) return;
    wxTreeItemId target;
    // Scrolling up brings the previous item into view but targets the item that was first before
    // the scroll.
    if (direction < 0) {
        target = GetPrevVisible(first);
        if (target.IsOk()) ScrollTo(target);
        target = first;
    } else {
        // Walks down to the last item still on screen. The one below it is scrolled into view and
        // becomes the target, or the last item itself at the end of the tree.
        wxTreeItemId last = first;
        for (wxTreeItemId next = GetNextVisible(last); next.IsOk() && IsVisible(next); next = GetNextVisible(next))
            last = next;
        const wxTreeItemId below = GetNextVisible(last);
        if (below.IsOk()) EnsureVisible(below);
        target = below.IsOk() ? below : last;
    }
    if (m_dropItem.IsOk()) SetItemDropHighlight(m_dropItem, false);
    m_dropItem = target;
    if (target.IsOk()) SetItemDropHighlight(target, true);
}

void CStorageTreeWnd::OnHoverTick() {
    m_hoverTimer.Stop();
    if (!m_bDragging) return;
    int flags = 0;
    const wxTreeItemId hit = HitTest(m_ptLast, flags);
    if (!hit.IsOk()) return;
    SelectItem(hit);
    Expand(hit);
}

void CStorageTreeWnd::OnTimer(wxTimerEvent& event) {
    if (event.GetId() == kScrollTimer) OnScrollTick(wxGetMousePosition());
    else if (event.GetId() == kHoverTimer) OnHoverTick();
    else event.Skip();
}

// Leaves m_dragItem and m_dropItem set, since Drop reads them afterwards; callers clear them.
void CStorageTreeWnd::EndDrag() {
    m_bDragging = false;
    m_scrollTimer.Stop();
    if (HasCapture()) ReleaseMouse();
    if (m_dropItem.IsOk()) SetItemDropHighlight(m_dropItem, false);
    SetCursor(wxNullCursor);
}

bool CStorageTreeWnd::Drop() {
    if (!m_bDragging) return false;
    EndDrag();
    // The ids are copied and the members cleared before any check, so every refusal below also
    // leaves no stale drag behind.
    const wxTreeItemId drag = m_dragItem, drop = m_dropItem;
    m_dragItem = m_dropItem = wxTreeItemId();
    // Only a template moves, and only into another library; the store moves with the tree.
    if (!drag.IsOk() || !drop.IsOk() || drag == drop || GetItemLevel(drag) != 3) return false;
    const int dropLevel = GetItemLevel(drop);
    // A drop on a level 3 item means its parent. The top item gives an invalid id, so nothing
    // moves.
    const wxTreeItemId library = dropLevel == 2 ? drop : dropLevel == 3 ? GetItemParent(drop) : wxTreeItemId();
    if (!library.IsOk() || library == GetItemParent(drag) || !m_onMove) return false;
    // The callback runs while the dragged item still exists. An empty answer leaves the tree as it
    // was, and the new item takes the answered name, which may differ from the old text.
    const std::string name = m_onMove(drag, library);
    if (name.empty()) return false;
    Delete(drag);
    const wxTreeItemId moved = AppendItem(library, wxString::FromUTF8(name), 0, 1);
    Expand(library);
    SelectItem(moved);
    return true;
}

void CStorageTreeWnd::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (m_bDragging) {
        // Brings the target up to the release point before Drop uses it.
        DragTo(event.GetPosition());
        Drop();
    }
}

void CStorageTreeWnd::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (m_bDragging) EndDrag();
    m_dragItem = m_dropItem = wxTreeItemId();
}
