#include "editor/shell/bars/PopupOpener.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace PopupOpener {

void PointerReleased(wxWindow* bar) {
    if (!bar || bar->IsBeingDeleted()) return;
    const wxPoint pointer = wxGetMousePosition();
    if (bar->GetScreenRect().Contains(pointer)) return;
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(bar);
    leave.SetPosition(bar->ScreenToClient(pointer));
    bar->GetEventHandler()->ProcessEvent(leave);
}

}  // namespace PopupOpener

CBarDropDown::CBarDropDown(wxWindow* bar) : wxPopupTransientWindow(bar, wxBORDER_SIMPLE) {}

void CBarDropDown::OpenUnder(const wxRect& button, wxWindow* keys) {
    if (!keys) {
        // A drop-down that draws itself takes the keyboard itself: the toolkit gives it the focus,
        // but without being let take it the window hears no key (Escape went nowhere).
        keys = this;
        SetCanFocus(true);
    }
    // The window that has the keyboard while the drop-down is open (the toolkit gives it the focus).
    keys->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) Dismiss();
        else event.Skip();
    });
    Position(button.GetBottomLeft(), wxSize(0, 0));
    Popup(keys);
}

void CBarDropDown::Dismiss() {
    wxPopupTransientWindow::Dismiss();
    if (m_bDismissed) return;
    m_bDismissed = true;
    PopupOpener::PointerReleased(GetParent());
    wxTheApp->ScheduleForDestruction(this);
}
