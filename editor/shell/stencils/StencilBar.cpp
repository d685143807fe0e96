#include "editor/shell/stencils/StencilBar.h"

#include <wx/dcbuffer.h>
#include <wx/docview.h>
#include <wx/control.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "cursors/PintleData.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/shell/stencils/DrawStencilBar.h"
#include "editor/shell/stencils/NewNameDlg.h"
#include "editor/view/BusyEdit.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/MotionTrace.h"
#include "editor/view/ToolView.h"

namespace {

wxBitmap ToBitmap(const IconPixels& pixels) {
    wxImage image(pixels.width, pixels.height);
    unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < pixels.argb.size(); ++i) {
        rgb[3 * i] = uint8_t(pixels.argb[i] >> 16);
        rgb[3 * i + 1] = uint8_t(pixels.argb[i] >> 8);
        rgb[3 * i + 2] = uint8_t(pixels.argb[i]);
    }
    return wxBitmap(image);
}

}  // namespace

CStencilList::CStencilList(CStencilBar* bar, StencilLibraryStore& store)
    : wxScrolledCanvas(bar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL | wxWANTS_CHARS),
      m_strLibrary(bar->m_strLibrary),
      m_strTemplate(bar->m_strTemplate),
      m_strType(bar->m_strType),
      m_pBar(bar),
      m_store(store) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxColour(0, 204, 153));
    SetScrollRate(0, 10);
    m_activeView = [] {
        wxDocManager* manager = wxDocManager::GetDocumentManager();
        return manager ? dynamic_cast<CDrawView*>(manager->GetCurrentView()) : nullptr;
    };
    Bind(wxEVT_PAINT, &CStencilList::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CStencilList::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CStencilList::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CStencilList::OnMotion, this);
    Bind(wxEVT_LEFT_DCLICK, &CStencilList::OnDoubleClick, this);
    Bind(wxEVT_SET_CURSOR, &CStencilList::OnSetCursor, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        UpdateVirtualSize();
        Refresh();
        e.Skip();
    });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        SetCursor(wxNullCursor);
        if (m_pTakenView) m_pTakenView->CancelStencilDrag();
        m_pTakenView = m_pHoverView = nullptr;
        EndElementDrag();
    });
    // No context menu in the list, and none of the panel's either.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}

CStencilList::~CStencilList() {
    if (IStencilDragSource::Current() == this) IStencilDragSource::SetCurrent(nullptr);
}

void CStencilList::AddItem(const std::string& name, const IconPixels& icon) {
    Item item;
    item.name = name;
    item.pixels = StencilIcon::FitIntoCell(icon);
    item.bitmap = ToBitmap(item.pixels);
    m_items.push_back(std::move(item));
}

void CStencilList::LoadFromLibrary() {
    wxBusyCursor wait;
    m_items.clear();
    m_nSelected = -1;
    std::vector<std::string> names;
    if (m_store.ListStorages(TypePath(), names) != Stg::Error::None) {
        GetDocServices().ShowMessage(CDrawStencilBar::kMsgListFailed);
        names.clear();
    }
    for (const std::string& name : names) {
        std::vector<uint8_t> bytes;
        IconPixels icon;
        StoragePath element = TypePath();
        element.push_back(name);
        if (!m_store.ReadStream(element, StencilLibraryStore::kIcon, bytes)) continue;  // no icon: not listed
        if (!StencilIcon::ReadIconFile(bytes, icon)) icon = IconPixels{1, 1, {0xFFFFFFFFu}};
        AddItem(name, icon);
    }
    UpdateVirtualSize();
    Refresh();
}

void CStencilList::UpdateVirtualSize() {
    const int columns = std::max(1, GetClientSize().x / kCellWidth);
    const int rows = (GetCount() + columns - 1) / columns;
    SetVirtualSize(columns * kCellWidth, rows * kCellHeight);
}

wxRect CStencilList::GetItemRect(int index) const {
    const int columns = std::max(1, GetClientSize().x / kCellWidth);
    wxPoint at(index % columns * kCellWidth, index / columns * kCellHeight);
    at = CalcScrolledPosition(at);
    return wxRect(at, wxSize(kCellWidth, kCellHeight));
}

int CStencilList::HitItem(const wxPoint& client) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemRect(i).Contains(client)) return i;
    return -1;
}

void CStencilList::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    for (int i = 0; i < GetCount(); ++i) {
        const wxRect cell = GetItemRect(i);
        const Item& item = m_items[size_t(i)];
        const wxPoint icon(cell.x + (kCellWidth - StencilIcon::kSize) / 2, cell.y + 4);
        if (i == m_nSelected) {
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 2));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(icon.x - 2, icon.y - 2, StencilIcon::kSize + 4, StencilIcon::kSize + 4);
        }
        dc.DrawBitmap(item.bitmap, icon);
        const wxString label = wxControl::Ellipsize(wxString::FromUTF8(item.name), dc, wxELLIPSIZE_END, kCellWidth - 4);
        const wxSize extent = dc.GetTextExtent(label);
        dc.SetTextForeground(i == m_nSelected ? *wxWHITE : *wxBLACK);
        dc.DrawText(label, cell.x + (kCellWidth - extent.x) / 2, icon.y + StencilIcon::kSize + 4);
    }
}

void CStencilList::Press(const wxPoint& client) {
    const int hit = HitItem(client);
    if (hit >= 0) m_nSelected = hit;
    Refresh();
    m_pHoverView = m_pTakenView = nullptr;
    if (hit < 0) {
        EndElementDrag();
        m_nDragItem = -1;
        if (IStencilDragSource::Current() == this) IStencilDragSource::SetCurrent(nullptr);
        return;
    }
    m_bItemPressed = m_bItemDrag = true;
    m_nDragItem = hit;
    IStencilDragSource::SetCurrent(this);
    m_read.reset();
    // An element of many figures is a stream of many megabytes.
    wxBusyCursor wait;
    StoragePath element = TypePath();
    element.push_back(m_items[size_t(hit)].name);
    m_store.ReadStream(element, StencilLibraryStore::kDrawCmd, m_figure);  // missing: an empty figure
    // Read from now on in the program's pauses, while the user drags it.
    if (m_figure.size() >= CStencilElementRead::kLargeBytes) {
        m_read = std::make_unique<CStencilElementRead>(std::move(m_figure));
        m_figure.clear();
    }
}

void CStencilList::EndElementDrag() {
    m_bItemPressed = m_bItemDrag = false;
    m_read.reset();
}

CDrawView* CStencilList::ViewAt(const wxPoint& screen, wxPoint& client) {
    for (wxWindow* w = wxFindWindowAtPoint(screen); w; w = w->GetParent()) {
        if (auto* window = dynamic_cast<CDrawWindow*>(w)) {
            client = window->ScreenToClient(screen);
            return window->GetView();
        }
        if (w->IsTopLevel()) break;
    }
    return nullptr;
}

void CStencilList::DragAt(const wxPoint& screen) {
    if (!IsElementDragging()) return;
    wxPoint client;
    CDrawView* view = ViewAt(screen, client);
    if (view != m_pHoverView) {
        if (m_pHoverView) m_pHoverView->OnMouseLeave();
        m_pHoverView = view;
    }
    if (!view) return;
    if (view->IsStencilDragIn()) {
        view->OnMouseMove(kMouseLeftButton, CPoint(client.x, client.y));
        return;
    }
    // The view may take the element over now, which reads its figures in as a file's are read: under
    // the busy cursor. While the list holds the pointer, the window system shows the list's own cursor
    // over the other windows, whatever theirs: the list shows the busy cursor itself meanwhile. (A
    // large element, read since the press, is taken over by its frame at once.)
    if (m_read) {
        view->OnMouseMove(kMouseLeftButton, CPoint(client.x, client.y));
    } else {
        const wxCursor held = GetCursor();
        SetCursor(*wxHOURGLASS_CURSOR);
        {
            wxBusyCursor wait;
            view->OnMouseMove(kMouseLeftButton, CPoint(client.x, client.y));
        }
        SetCursor(HasCapture() ? held : wxNullCursor);  // (a message box may have taken the hold)
    }
    if (view->IsStencilDragIn()) m_pTakenView = view;
}

wxCursor CStencilList::DragCursor() { return PINTLE_DATA::Get().GetCursor(7); }

void CStencilList::Release(const wxPoint& screen) {
    // Every release shows the busy cursor; after a drop it stays while what waited meanwhile is
    // handled (CBusyEdit).
    const CBusyEdit wait(CBusyEdit::kAlways);
    wxPoint client;
    CDrawView* over = IsElementDragging() ? ViewAt(screen, client) : nullptr;
    if (over) {
        // The element is placed by the view under the pointer; it ends the drag.
        if (over != m_pHoverView) DragAt(screen);
        over->OnLButtonUp(0, CPoint(client.x, client.y));
        if (m_pTakenView && m_pTakenView != over) m_pTakenView->CancelStencilDrag();
    } else if (CDrawView* view = m_activeView ? m_activeView() : nullptr;
               view && view->IsDragOut() && !m_bItemPressed && !m_bItemDrag) {
        DropSelection(view);
    } else if (IsElementDragging() && m_pTakenView) {
        // The element came back: what the view took over is given up.
        m_pTakenView->CancelStencilDrag();
    }
    m_pHoverView = m_pTakenView = nullptr;
    EndElementDrag();
}

bool CStencilList::DropSelection(CDrawView* view) {
    CCanvas* layer = view->GetCurrentLayer();
    const CObjList selection = view->GetSelection();
    // The view's move ends whatever becomes of the drop, and moves nothing: the figures went to the
    // list, not to the edge of the view. (The pointer is let go with it: the busy cursor shows.)
    view->EndDragOut();
    const size_t figures = CBusyEdit::FiguresIn(selection);
    if (figures >= CBusyEdit::kManyFigures) CBusyEdit::AfterPointerLetGo();
    if (!layer || selection.empty()) {
        GetDocServices().ShowMessage(kMsgNothingSelected);
        return false;
    }
    // Many figures make the user wait before the name is asked and after it: the busy cursor shows
    // then, not while the name dialog waits for the user. The figure's bytes are stored on another
    // thread meanwhile when they can be, while the icon is drawn and the name asked.
    std::future<std::string> figure;
    std::vector<uint8_t> icon;
    {
        const CBusyEdit busy(figures, view->GetWindow());
        figure = StencilFigureBytesLater(selection, layer);
        icon = StencilIcon::WriteIconFile(StencilIcon::RenderObjects(selection, layer));
    }
    std::string name = StencilLibraryStore::kNewElementName, note = StencilLibraryStore::kNewElementNote, made;
    if (!CDrawStencilBar::AskName(this, name, note)) {
        // Not waited for here; its bytes go as soon as they are stored.
        m_pendingFigure = std::async(std::launch::async, [stored = std::move(figure)]() mutable {
            if (stored.valid()) stored.wait();
            stored = {};
        });
        return false;
    }
    const CBusyEdit busy(figures, this);
    if (!m_store.CreateElementTakingFigure(TypePath(), name, note, figure.get(), icon, made)) {
        GetDocServices().ShowMessage(kMsgStoreFailed);
        return false;
    }
    IconPixels pixels;
    StencilIcon::ReadIconFile(icon, pixels);
    AddItem(made, pixels);
    UpdateVirtualSize();
    Refresh();
    return true;
}

void CStencilList::RenameElement(const wxPoint& client) {
    const int hit = HitItem(client);
    if (hit >= 0) m_nSelected = hit;
    const bool element = hit >= 0;
    const StoragePath parent = element ? TypePath() : StoragePath{m_strLibrary, m_strTemplate};
    const std::string old = element ? m_items[size_t(hit)].name : m_strType;
    StoragePath path = parent;
    path.push_back(old);
    std::string note;
    m_store.ReadNote(path, note);
    std::string name = old;
    if (!CDrawStencilBar::AskName(this, name, note)) return;
    if (name != old && !m_store.Rename(parent, old, name)) {
        GetDocServices().ShowMessage(CDrawStencilBar::kMsgRenameFailed);
        return;
    }
    path.back() = name;
    m_store.WriteNote(path, note);
    if (element) {
        m_items[size_t(hit)].name = name;
        Refresh();
    } else {
        m_strType = name;
        m_pBar->SetCaption(name);
    }
}

void CStencilList::OnLeftDown(wxMouseEvent& event) {
    const double start = MotionTrace::Enabled() ? MotionTrace::NowMs() : 0;
    SetFocus();
    Press(event.GetPosition());
    if (m_bItemPressed && !HasCapture()) {
        SetCursor(DragCursor());  // the hold of the pointer shows it
        CaptureMouse();
    }
    if (start) MotionTrace::Log("list-down", start, event.GetX(), event.GetY(), 1);
}

void CStencilList::OnMotion(wxMouseEvent& event) {
    const double start = MotionTrace::Enabled() ? MotionTrace::NowMs() : 0;
    if (event.LeftIsDown() && IsElementDragging()) DragAt(ClientToScreen(event.GetPosition()));
    if (start) MotionTrace::Log("list-motion", start, event.GetX(), event.GetY(), event.LeftIsDown());
    event.Skip();
}

void CStencilList::OnLeftUp(wxMouseEvent& event) {
    const double start = MotionTrace::Enabled() ? MotionTrace::NowMs() : 0;
    const bool wait = IsElementDragging() && HasCapture();
    if (HasCapture()) ReleaseMouse();
    SetCursor(wxNullCursor);  // the list's own again (see OnSetCursor)
    // The drop of an element makes the user wait: the busy cursor goes onto the window under the
    // pointer, which the list held until now.
    if (wait) CBusyEdit::AfterPointerLetGo();
    Release(ClientToScreen(event.GetPosition()));
    if (start) MotionTrace::Log("list-up", start, event.GetX(), event.GetY(), 0);
}

void CStencilList::OnDoubleClick(wxMouseEvent& event) {
    m_bItemPressed = false;
    if (HasCapture()) ReleaseMouse();
    SetCursor(wxNullCursor);
    RenameElement(event.GetPosition());
}

void CStencilList::OnSetCursor(wxSetCursorEvent& event) {
    if (GetCount() > 0 && m_bItemDrag) event.SetCursor(PINTLE_DATA::Get().GetCursor(7));
    else event.Skip();
}

CStencilBar::CStencilBar(wxWindow* parent, StencilLibraryStore& store, const std::string& library,
                         const std::string& templateName, const std::string& type)
    : wxPanel(parent, wxID_ANY), m_strLibrary(library), m_strTemplate(templateName), m_strType(type) {
    m_pList = new CStencilList(this, store);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pList, 1, wxEXPAND);
    SetSizer(sizer);
}

void CStencilBar::SetCaption(const std::string& caption) {
    m_strType = caption;
    if (m_onCaption) m_onCaption(this);
}
