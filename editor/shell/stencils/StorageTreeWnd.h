#pragma once
// CStorageTreeWnd: the tree of stencil libraries and templates in the template library bar.
//
// A click shows the clicked item's note in the bar's note box; a double-click on a template opens it
// for editing. Templates can be dragged onto another library (or onto a template of it): the
// template's storage moves into that library with the tree item. While dragging, the tree scrolls
// when the pointer is within 10 pixels of its top or bottom edge (or beyond), faster the farther
// out (every max(1, 6 - d / 20)-th tick of a 40 ms timer), and an item the pointer rests on for
// 800 ms is expanded. Other drags change nothing.
#include <functional>
#include <string>

#include <wx/timer.h>
#include <wx/treectrl.h>

class CStorageTreeWnd : public wxTreeCtrl {
public:
    enum { kHoverTimer = 1, kScrollTimer = 2 };
    static constexpr int kHoverMs = 800;
    static constexpr int kScrollMs = 40;
    static constexpr long kMinDragDelayMs = 60;

    CStorageTreeWnd(wxWindow* parent, wxWindowID id);

    // The level of an item: 1 for the top item, counting the item and its ancestors; 0 for none.
    int GetItemLevel(const wxTreeItemId& item) const;
    // The store path of an item: {} for the top item, {library} or {library, template}.
    std::vector<std::string> GetItemPath(const wxTreeItemId& item) const;

    // Every how many scroll ticks one line scrolls, at distance d beyond the edge zone's border.
    static int ScrollStep(int d);
    // The scroll direction for a pointer at y in a tree spanning top..bottom (screen): -1 up, 1 down,
    // 0 none; 'step' receives the tick interval.
    static int ScrollDirection(int y, int top, int bottom, int& step);

    // What the bar does for the tree: show a note, open a template, move a template to a library
    // (answers the new name, or "" when the store refused).
    std::function<void(const wxTreeItemId&)> m_onNote;
    std::function<void(const std::string& library, const std::string& name)> m_onOpenTemplate;
    std::function<std::string(const wxTreeItemId& item, const wxTreeItemId& library)> m_onMove;

    // Drag steps, also driven by tests.
    bool BeginDrag(const wxTreeItemId& item, long nowMs);
    void DragTo(const wxPoint& client);
    // Ends a drag over the current drop item; true when the template moved.
    bool Drop();
    void OnScrollTick(const wxPoint& screen);
    void OnHoverTick();
    bool IsDragging() const { return m_bDragging; }
    wxTreeItemId GetDropItem() const { return m_dropItem; }
    void SetLastPressTime(long ms) { m_lastPress = ms; }

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnBeginDragEvent(wxTreeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void EndDrag();

    int m_nScrollTicks = 0;
    wxTimer m_scrollTimer;
    wxPoint m_ptLast;
    wxTimer m_hoverTimer;
    long m_lastPress = 0;
    bool m_bDragging = false;
    wxTreeItemId m_dragItem;
    wxTreeItemId m_dropItem;
};
