#pragma once
// CStencilBar and CStencilList: one panel per figure type of a stencil template being edited. The
// list shows the type's elements (those with an "Icon" stream) as 50 x 50 icons with their names.
//
// - Pressing an element and dragging it into a drawing view inserts the element's figure there
//   (fresh GUIDs where the drawing already uses them), as one undo step. The list keeps the pointer
//   while the button is down and hands the moves and the release to the view under it.
// - Dragging a view's selection onto the list makes a new element: its icon is drawn from the
//   selection at the icon's size, its figure is the first selection entry (a selection group gives
//   its transformed members), and the user names it ("New Icon" by default, "_1", "_2" ... when
//   taken). The view, which holds the pointer through its move, finds the list under the release;
//   whatever comes of the drop, the view's move is given up and its figures stay where they were.
// - A double-click renames the element under the pointer, or the type when there is none, with its
//   note; a rename the store refuses changes nothing and says so.
// Nothing is written to temporary files: the element's streams are read into memory.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "editor/shell/stencils/StencilElement.h"
#include "editor/shell/stencils/StencilLibraryStore.h"
#include "editor/view/StencilDrag.h"

class CDrawView;
class CStencilBar;

class CStencilList : public wxScrolledCanvas, public IStencilDragSource, public ISelectionDropTarget {
public:
    static constexpr int kCellWidth = 84;
    static constexpr int kCellHeight = 78;
    static constexpr unsigned long kBackground = 0x0099CC00;  // colour reference: red 0, green 204, blue 153
    static constexpr const char* kMsgStoreFailed = "不能把图元保存到模版库中。";
    static constexpr const char* kMsgNothingSelected = "没有选择图形。";

    CStencilList(CStencilBar* bar, StencilLibraryStore& store);
    ~CStencilList() override;

    // Fills the list from the type's elements; a type that cannot be read shows an empty list and
    // says so.
    void LoadFromLibrary();
    int GetCount() const { return int(m_items.size()); }
    std::string GetItemText(int index) const { return m_items[size_t(index)].name; }
    const IconPixels& GetItemImage(int index) const { return m_items[size_t(index)].pixels; }
    int GetSelectionMark() const { return m_nSelected; }
    // The element at a client point, or -1.
    int HitItem(const wxPoint& client) const;
    wxRect GetItemRect(int index) const;

    // IStencilDragSource. An element of many figures is read from its press on, while it is dragged
    // (its figure data is then the read's).
    bool IsElementDragging() const override { return m_bItemPressed && m_bItemDrag; }
    const std::vector<uint8_t>& GetFigureData() const override { return m_figure; }
    CStencilElementRead* GetElementRead() override { return m_read.get(); }
    void EndElementDrag() override;

    // The gestures, also driven by tests (client points of this list; screen points for the drag).
    void Press(const wxPoint& client);
    void DragAt(const wxPoint& screen);
    void Release(const wxPoint& screen);
    // A view's selection dropped on the list: a new element from it. True when one was stored.
    bool DropSelection(CDrawView* view) override;
    void RenameElement(const wxPoint& client);

    std::string m_strLibrary, m_strTemplate, m_strType;
    bool m_bItemPressed = false;
    bool m_bItemDrag = false;
    int m_nDragItem = -1;
    // The drawing view that receives a dropped selection (the active view by default).
    std::function<CDrawView*()> m_activeView;

private:
    struct Item {
        std::string name;
        IconPixels pixels;  // the 50 x 50 cell image
        wxBitmap bitmap;
    };
    StoragePath TypePath() const { return {m_strLibrary, m_strTemplate, m_strType}; }
    void AddItem(const std::string& name, const IconPixels& icon);
    void UpdateVirtualSize();
    static CDrawView* ViewAt(const wxPoint& screen, wxPoint& client);
    // The cursor of an element's drag (the cursor table's slot 7).
    static wxCursor DragCursor();
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);

    CStencilBar* m_pBar;
    StencilLibraryStore& m_store;
    std::vector<Item> m_items;
    int m_nSelected = -1;
    std::vector<uint8_t> m_figure;
    std::unique_ptr<CStencilElementRead> m_read;
    // The figure of a drop whose name was not given, still being stored on another thread: waited
    // for there and let go as soon as it is stored (the list's end waits for it).
    std::future<void> m_pendingFigure;
    CDrawView* m_pHoverView = nullptr;  // the view the dragged element is over
    CDrawView* m_pTakenView = nullptr;  // the view that took the element over
};

class CStencilBar : public wxPanel {
public:
    CStencilBar(wxWindow* parent, StencilLibraryStore& store, const std::string& library,
                const std::string& templateName, const std::string& type);
    CStencilList* GetList() const { return m_pList; }
    std::string GetCaption() const { return m_strType; }
    // The type was renamed: the new caption (the frame shows it on the pane).
    void SetCaption(const std::string& caption);
    std::function<void(CStencilBar*)> m_onCaption;

    std::string m_strLibrary, m_strTemplate, m_strType;

private:
    CStencilList* m_pList;
};
