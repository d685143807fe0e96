#include "editor/shell/bars/PopupOpener.h"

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
