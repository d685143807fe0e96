#pragma once
// CDrawWindow: the window of a drawing view. It reports its size and scrolling to the view, paints
// through the view's paint routine and hands mouse and key input to the view; it keeps no state of
// its own.
#include <wx/window.h>

class CDrawView;

class CDrawWindow : public wxWindow {
public:
    CDrawWindow(wxWindow* parent, CDrawView* view);
    ~CDrawWindow() override;

    CDrawView* GetView() const { return m_pView; }
    // The view's scroll bars stand beside the window, in the ruler frame around it (none without one).
    void SetScrollbar(int orient, int pos, int thumbVisible, int range, bool refresh = true) override;
    // The view goes before its window: it is forgotten.
    void DetachView() { m_pView = nullptr; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void ForwardToView(wxEvent& event);

    CDrawView* m_pView;
};
