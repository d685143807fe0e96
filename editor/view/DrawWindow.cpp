/*
 * Turns the toolkit's window events into calls on a CDrawView, which does the actual drawing and
 * editing. The constructor binds the events; the handlers convert positions, buttons and modifier
 * keys to the view's own types, while menu and update events are handed over whole. What the view
 * doesn't take is skipped, so that the toolkit's normal handling goes on. The scroll bars belong
 * to the parent splitter, and scroll events become relative moves of the view. The handlers test
 * m_pView before using it, and the destructor clears the view's pointer back to the window.
 */
#include "editor/view/DrawWindow.h"

#include <memory>

#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/graphics.h>

#include "editor/view/DrawView.h"
#include "editor/view/MotionTrace.h"
#include "editor/view/Rulers.h"
#include "platform/GdiplusGraphics.h"
#include "platform/TextCodec.h"

namespace {

// Text dropped on the drawing: into the text being edited, or as a new text box where it fell.
class CTextDrop : public wxTextDropTarget {
public:
    explicit CTextDrop(CDrawWindow* window) : m_window(window) {}
    // x and y are client coordinates and go on unchanged, as DropText converts them to document
    // coordinates itself. Returning false tells the toolkit that the data was not accepted.
    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override {
        CDrawView* view = m_window->GetView();
        return view && view->DropText(TextCodec::Utf8ToUtf16(text.utf8_string()), CPoint(x, y));
    }

private:
    CDrawWindow* m_window;
};

}  // namespace

// wxWANTS_CHARS lets keys such as Tab and Enter reach the key handlers instead of moving the
// focus; wxFULL_REPAINT_ON_RESIZE invalidates the whole window on a size change, not just the
// newly exposed strip.
CDrawWindow::CDrawWindow(wxWindow* parent, CDrawView* view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_pView(view) {
    // Painting covers every pixel of the clip box: no background erase, so no flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CDrawWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &CDrawWindow::OnSize, this);
    for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                      wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                      wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CDrawWindow::OnScroll, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION, wxEVT_LEAVE_WINDOW,
                      wxEVT_MOUSEWHEEL})
        Bind(type, &CDrawWindow::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &CDrawWindow::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CDrawWindow::OnChar, this);
    // The toolkit expects a window that captures the mouse to handle the loss of the capture.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CDrawWindow::OnCaptureLost, this);
    Bind(wxEVT_SET_FOCUS, &CDrawWindow::OnSetFocus, this);
    Bind(wxEVT_CONTEXT_MENU, &CDrawWindow::OnContextMenu, this);
    // The context menu's commands and their update events go to the view.
    Bind(wxEVT_MENU, &CDrawWindow::ForwardToView, this);
    Bind(wxEVT_UPDATE_UI, &CDrawWindow::ForwardToView, this);
    // The window takes ownership of the drop target, so the target's plain pointer back to the
    // window needs no cleanup.
    SetDropTarget(new CTextDrop(this));
}

void CDrawWindow::ForwardToView(wxEvent& event) {
    // An event the view doesn't handle is skipped and continues along the toolkit's route to the
    // parents.
    if (!m_pView || !m_pView->ProcessEvent(event)) event.Skip();
}

void CDrawWindow::SetScrollbar(int orient, int pos, int thumbVisible, int range, bool) {
    // Forwards to the ruler splitter that holds the bars; under any other parent the call does
    // nothing. The unnamed refresh flag is ignored.
    if (auto* frame = dynamic_cast<CRulerSplitterWnd*>(GetParent())) frame->SetViewScrollBar(orient, pos, thumbVisible, range);
}

void CDrawWindow::OnContextMenu(wxContextMenuEvent& event) {
    if (!m_pView) return;
    wxPoint p = event.GetPosition();
    // A menu opened from the keyboard has no position, so it goes to the middle of the client
    // area: (400, 300) for 800 by 600. A mouse position comes in screen coordinates and is
    // converted.
    p = p == wxDefaultPosition ? wxPoint(GetClientSize().x / 2, GetClientSize().y / 2) : ScreenToClient(p);
    m_pView->OnContextMenu(CPoint(p.x, p.y));
}

CDrawWindow::~CDrawWindow() {
    // Without this the view would keep a pointer to a destroyed window.
    if (m_pView) m_pView->SetWindow(nullptr);
}

void CDrawWindow::OnPaint(wxPaintEvent&) {
    // Must exist even if nothing gets drawn, hence before the first return: a paint handler has to
    // create a wxPaintDC, or the system may go on asking for the repaint.
    wxPaintDC dc(this);
    if (!m_pView) return;
    // Called on every paint, not just the first, so it has to tolerate repetition.
    m_pView->OnInitialUpdate();
    const wxRect box = GetUpdateRegion().GetBox();
    if (box.IsEmpty()) return;
    // 0 doubles as the sign that tracing is off, so the later test of start needs no second
    // question.
    const double start = MotionTrace::Enabled() ? MotionTrace::NowMs() : 0;
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc) return;
    // The cast relies on a cairo-backed graphics context. gc is declared first and so outlives
    // out, which uses its cairo_t.
    Gdiplus::Graphics out(static_cast<cairo_t*>(gc->GetNativeContext()));
    // wxRect's right and bottom are the last pixels inside, CRect's lie one beyond: a box at x 10
    // with width 5 has GetRight() 14 and is passed as 10 to 15.
    m_pView->PaintWindow(out, CRect(box.GetLeft(), box.GetTop(), box.GetRight() + 1, box.GetBottom() + 1));
    if (start) MotionTrace::Log("paint", start, box.GetLeft(), box.GetTop());
}

void CDrawWindow::OnSize(wxSizeEvent& event) {
    if (m_pView) {
        m_pView->SetClientSize(GetClientSize());
        m_pView->UpdateRulerScales();
    }
    event.Skip();
}

// Works out an absolute target for the one axis concerned and passes on the difference. At 100
// with a page of 500, page down gives 600 and a move of 500. Nothing is clamped here: a line up at
// 10 with a step of 25 asks for -25, beyond the start.
void CDrawWindow::OnScroll(wxScrollWinEvent& event) {
    if (!m_pView) return;
    const bool horz = event.GetOrientation() == wxHORIZONTAL;
    const CPoint pos = m_pView->GetScrollPosition();
    const int cur = horz ? pos.x : pos.y;
    const int page = horz ? m_pView->GetClientSize().x : m_pView->GetClientSize().y;
    const int line = horz ? m_pView->GetLineStep().x : m_pView->GetLineStep().y;
    const int total = horz ? m_pView->GetTotalSize().x : m_pView->GetTotalSize().y;
    int to = cur;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_TOP) to = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM) to = total;
    else if (type == wxEVT_SCROLLWIN_LINEUP) to = cur - line;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN) to = cur + line;
    else if (type == wxEVT_SCROLLWIN_PAGEUP) to = cur - page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN) to = cur + page;
    else to = event.GetPosition();
    m_pView->OnScrollBy(horz ? to - cur : 0, horz ? 0 : to - cur);
}

void CDrawWindow::OnMouse(wxMouseEvent& event) {
    if (!m_pView) return;
    const double start = MotionTrace::Enabled() ? MotionTrace::NowMs() : 0;
    unsigned flags = 0;
    if (event.LeftIsDown()) flags |= kMouseLeftButton;
    if (event.RightIsDown()) flags |= kMouseRightButton;
    if (event.ShiftDown()) flags |= kMouseShift;
    if (event.ControlDown()) flags |= kMouseControl;
    const CPoint p(event.GetX(), event.GetY());
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        // Key events go only to the focused window, so a click takes the focus before the view
        // sees the press.
        SetFocus();
        m_pView->OnLButtonDown(flags | kMouseLeftButton, p);
        if (start) MotionTrace::Log("down", start, p.x, p.y, 1);
    } else if (type == wxEVT_LEFT_UP) {
        m_pView->OnLButtonUp(flags, p);
        if (start) MotionTrace::Log("up", start, p.x, p.y, 0);
    } else if (type == wxEVT_LEFT_DCLICK) {
        m_pView->OnLButtonDblClk(flags | kMouseLeftButton, p);
    } else if (type == wxEVT_MOTION) {
        m_pView->OnMouseMove(flags, p);
        if (start) MotionTrace::Log("motion", start, p.x, p.y, event.LeftIsDown());
    } else if (type == wxEVT_LEAVE_WINDOW) {
        m_pView->OnMouseLeave();
    } else if (type == wxEVT_MOUSEWHEEL) {
        // A vertical wheel turned away from the user gives a positive rotation, a horizontal one a
        // positive rotation when pushed to the right: the view takes positive as up or to the left.
        // With Shift the vertical wheel scrolls sideways.
        const bool horizontal = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
        // Pushing a horizontal wheel right by 120 gives -120, which matches the view's sign for a
        // move to the right.
        const int rotation = horizontal ? -event.GetWheelRotation() : event.GetWheelRotation();
        m_pView->OnMouseWheel(rotation, event.GetWheelDelta(), event.GetLinesPerAction(), horizontal || event.ShiftDown());
        // The wheel event ends here without Skip(), so it doesn't also scroll a parent; the other
        // mouse events are skipped below for the toolkit's own handling.
        return;
    }
    event.Skip();
}

void CDrawWindow::OnKeyDown(wxKeyEvent& event) {
    unsigned modifiers = 0;
    if (event.ShiftDown()) modifiers |= kKeyShift;
    if (event.ControlDown()) modifiers |= kKeyControl;
    // Skipping matters for typing: the toolkit produces the character event for OnChar only if the
    // key press was left unhandled.
    if (!m_pView || !m_pView->OnKeyDown(event.GetKeyCode(), modifiers)) event.Skip();
}

// Characters, also those an input method commits.
void CDrawWindow::OnChar(wxKeyEvent& event) {
    if (!m_pView || !m_pView->OnChar(static_cast<int>(event.GetUnicodeKey()))) event.Skip();
}

void CDrawWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (m_pView) m_pView->OnCaptureLost();
}

void CDrawWindow::OnSetFocus(wxFocusEvent& event) {
    // The frame routes commands to the view whose window has the focus.
    if (m_pView) m_pView->Activate(true);
    // The toolkit needs to see focus events itself, so this one is passed on even after the view
    // has been activated.
    event.Skip();
}
