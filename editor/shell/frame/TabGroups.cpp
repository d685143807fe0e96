#include "editor/shell/frame/TabGroups.h"

#include <wx/aui/auibook.h>
#include <wx/cursor.h>
#include <wx/docview.h>

#include "editor/shell/customize/DrawXmlSetting.h"

namespace {

// The notebook keeps the operations that tidy its groups after a tab has moved to itself; a
// pointer to a member reached through a derived class gives them to us without changing the object.
struct NotebookAccess : wxAuiNotebook {
    static void Tidy(wxAuiNotebook* book, wxWindow* page) {
        (book->*(&NotebookAccess::RemoveEmptyTabFrames))();
        (book->*(&NotebookAccess::DoSizing))();
        // The selection is set afresh even though the page index stays the same.
        book->*(&NotebookAccess::m_curPage) = -1;
        (book->*(&NotebookAccess::SetSelectionToWindow))(page);
        (book->*(&NotebookAccess::UpdateHintWindowSize))();
    }
    // The drop hint the notebook shows while a tab is dragged out of its row.
    static void HideHint(wxAuiNotebook* book) { (book->*(&NotebookAccess::m_mgr)).HideHint(); }
    // The notebook's own handling of a dragged tab.
    static void DragMotion(wxAuiNotebook* book, wxAuiNotebookEvent& event) {
        (book->*(&NotebookAccess::OnTabDragMotion))(event);
    }
    static void EndDrag(wxAuiNotebook* book, wxAuiNotebookEvent& event) {
        (book->*(&NotebookAccess::OnTabEndDrag))(event);
    }
    // The list of every drawing in the notebook's order, and the selection as an index into it.
    static wxAuiTabContainer& Catalogue(wxAuiNotebook* book) { return book->*(&NotebookAccess::m_tabs); }
    static void SetSelectionIndex(wxAuiNotebook* book, int index) { book->*(&NotebookAccess::m_curPage) = index; }
};

// The tab row that sent a drag event of 'book', or null.
wxAuiTabCtrl* DraggedRow(wxAuiNotebook* book, wxAuiNotebookEvent& event) {
    auto* tabs = wxDynamicCast(event.GetEventObject(), wxAuiTabCtrl);
    return tabs && tabs->GetParent() == book ? tabs : nullptr;
}

// The selection as the index of the drawing shown in the row that holds 'page'.
void SelectShownTab(wxAuiNotebook* book, wxWindow* page) {
    wxAuiTabCtrl* row = nullptr;
    int index = 0;
    if (!page || !book->FindTab(page, &row, &index) || row->GetActivePage() < 0) return;
    const int shown = book->GetPageIndex(row->GetWindowFromIdx(size_t(row->GetActivePage())));
    if (shown != wxNOT_FOUND) NotebookAccess::SetSelectionIndex(book, shown);
}

}  // namespace

std::vector<wxAuiTabCtrl*> TabGroupsOf(wxAuiNotebook* book) {
    std::vector<wxAuiTabCtrl*> groups;
    if (!book) return groups;
    for (wxWindow* child : book->GetChildren())
        if (auto* tabs = wxDynamicCast(child, wxAuiTabCtrl); tabs && tabs->GetPageCount() > 0) groups.push_back(tabs);
    return groups;
}

int ActiveTabGroup(wxAuiNotebook* book) {
    if (!book || book->GetSelection() == wxNOT_FOUND) return -1;
    wxAuiTabCtrl* ctrl = nullptr;
    int index = 0;
    if (!book->FindTab(book->GetPage(size_t(book->GetSelection())), &ctrl, &index)) return -1;
    const std::vector<wxAuiTabCtrl*> groups = TabGroupsOf(book);
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i] == ctrl) return int(i);
    return -1;
}

int TabGroupMenuAllowed(int groups, int group, int pagesInGroup) {
    if (group < 0 || group >= groups) return 0;
    int allowed = 0;
    if (pagesInGroup > 1) allowed |= 0x2 | 0x1;
    if (group + 1 < groups) allowed |= 0x8;
    if (group > 0) allowed |= 0x4;
    return allowed;
}

int TabGroupMenuAllowed(wxAuiNotebook* book) {
    const std::vector<wxAuiTabCtrl*> groups = TabGroupsOf(book);
    const int group = ActiveTabGroup(book);
    if (group < 0) return 0;
    return TabGroupMenuAllowed(int(groups.size()), group, int(groups[size_t(group)]->GetPageCount()));
}

bool MoveActiveTabToGroup(wxAuiNotebook* book, int step) {
    const std::vector<wxAuiTabCtrl*> groups = TabGroupsOf(book);
    const int group = ActiveTabGroup(book);
    const int target = group + step;
    if (group < 0 || step == 0 || target < 0 || target >= int(groups.size())) return false;
    wxAuiTabCtrl* from = groups[size_t(group)];
    wxAuiTabCtrl* to = groups[size_t(target)];
    wxWindow* page = book->GetPage(size_t(book->GetSelection()));
    const int index = from->GetIdxFromWindow(page);
    if (index < 0) return false;
    wxAuiNotebookPage info = from->GetPage(size_t(index));
    info.active = false;
    from->RemovePage(page);
    if (from->GetPageCount() > 0) {
        from->SetActivePage(size_t(0));
        from->DoShowHide();
        from->Refresh();
    }
    to->InsertPage(page, info, to->GetPageCount());
    NotebookAccess::Tidy(book, page);
    to->DoShowHide();
    to->Refresh();
    return true;
}

bool TakeTabDrop(wxAuiNotebook* book, wxAuiNotebookEvent& event, const wxPoint& screen) {
    auto* tabs = wxDynamicCast(event.GetEventObject(), wxAuiTabCtrl);
    if (!book || !tabs || tabs->GetParent() != book || tabs->GetScreenRect().Contains(screen) ||
        !book->GetScreenRect().Contains(screen))
        return false;
    wxWindow* page = tabs->GetWindowFromIdx(size_t(event.GetSelection()));
    const int index = page ? book->GetPageIndex(page) : wxNOT_FOUND;
    if (index == wxNOT_FOUND) return false;
    NotebookAccess::HideHint(book);
    tabs->SetCursor(wxCursor(wxCURSOR_ARROW));
    book->SetSelection(size_t(index));
    return true;
}

void MoveTabWithinRow(wxAuiNotebook* book, wxAuiNotebookEvent& event) {
    wxAuiTabCtrl* row = DraggedRow(book, event);
    if (!row) {
        event.Skip();
        return;
    }
    std::vector<wxWindow*> before;
    for (size_t i = 0; i < book->GetPageCount(); ++i) before.push_back(book->GetPage(i));
    wxWindow* selected = book->GetSelection() != wxNOT_FOUND ? book->GetPage(size_t(book->GetSelection())) : nullptr;
    NotebookAccess::DragMotion(book, event);
    // The row's drawings keep the places in the list that they held, taken in the row's new order;
    // every other drawing keeps its place, and the selection names the drawing it named.
    std::vector<size_t> places;
    for (size_t i = 0; i < before.size(); ++i)
        if (row->GetIdxFromWindow(before[i]) != wxNOT_FOUND) places.push_back(i);
    if (places.size() != row->GetPageCount()) return;
    std::vector<wxWindow*> order = before;
    for (size_t k = 0; k < places.size(); ++k) order[places[k]] = row->GetWindowFromIdx(k);
    wxAuiTabContainer& catalogue = NotebookAccess::Catalogue(book);
    for (size_t i = 0; i < order.size(); ++i) catalogue.MovePage(order[i], i);
    if (selected) NotebookAccess::SetSelectionIndex(book, book->GetPageIndex(selected));
}

void EndTabDragInPlace(wxAuiNotebook* book, wxAuiNotebookEvent& event) {
    wxAuiTabCtrl* row = DraggedRow(book, event);
    if (!row) {
        event.Skip();
        return;
    }
    wxWindow* dragged = event.GetSelection() >= 0 ? row->GetWindowFromIdx(size_t(event.GetSelection())) : nullptr;
    NotebookAccess::EndDrag(book, event);
    // The notebook takes the tab's place in its row for its place among all the drawings.
    SelectShownTab(book, dragged);
}

void SaveTabGroups(wxAuiNotebook* book) {
    CDrawXmlSetting store;
    store.DeleteKey(kTabGroupsKey, false);
    if (!store.OpenKey(kTabGroupsKey)) return;
    const std::vector<wxAuiTabCtrl*> groups = TabGroupsOf(book);
    store.Write("Groups", int(groups.size()));
    store.Write("Active", ActiveTabGroup(book));
    for (size_t i = 0; i < groups.size(); ++i) {
        CDrawXmlSetting group;
        if (!group.OpenKey(std::string(kTabGroupsKey) + "\\Group" + std::to_string(i))) return;
        // The group's place: its tab row and the drawings' area below it.
        wxRect rect = groups[i]->GetRect();
        if (wxWindow* page = groups[i]->GetPageCount() ? groups[i]->GetPage(0).window : nullptr)
            rect.Union(page->GetRect());
        group.Write("Rect", rect);
        group.Write("Active", groups[i]->GetActivePage());
        for (size_t j = 0; j < groups[i]->GetPageCount(); ++j) {
            auto* frame = dynamic_cast<wxDocChildFrameAnyBase*>(groups[i]->GetPage(j).window);
            wxDocument* doc = frame ? frame->GetDocument() : nullptr;
            const bool saved = doc && doc->GetDocumentSaved();  // a new drawing has a made-up name
            group.Write("Document" + std::to_string(j), saved ? doc->GetFilename().utf8_string() : std::string());
        }
    }
}
