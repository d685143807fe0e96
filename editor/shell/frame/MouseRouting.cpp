/*
 * Filters button and motion events before their windows see them, and re-sends those that lie
 * outside the window they reached. FilterEvent picks the target at a press and keeps it between
 * calls; Forward processes a translated copy there. The original is then reported as processed, so
 * the first window never handles it.
 */
#include "editor/shell/frame/MouseRouting.h"

#include <wx/utils.h>

namespace {

bool IsPress(wxEventType type) {
    return type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN || type == wxEVT_LEFT_DCLICK ||
           type == wxEVT_RIGHT_DCLICK || type == wxEVT_MIDDLE_DCLICK;
}

bool IsRelease(wxEventType type) { return type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP || type == wxEVT_MIDDLE_UP; }

}  // namespace

CMouseRouting::CMouseRouting() { wxEvtHandler::AddFilter(this); }

CMouseRouting::~CMouseRouting() { wxEvtHandler::RemoveFilter(this); }

int CMouseRouting::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    const bool press = IsPress(type), release = IsRelease(type);
    // The copy sent by Forward passes this filter again; the flag lets it through instead of being
    // judged twice.
    if (m_bForwarding || (!press && !release && type != wxEVT_MOTION)) return Event_Skip;
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    auto& mouse = static_cast<wxMouseEvent&>(event);
    if (!window) return Event_Skip;
    // In a client area of 100 x 30, a press at (40, 200) is astray unless the window has the
    // capture.
    const bool astray = !window->HasCapture() && !wxRect(window->GetClientSize()).Contains(mouse.GetPosition());
    wxWindow* target = m_target;
    if (press) {
        target = m_target = nullptr;
        if (!astray) return Event_Skip;
        wxWindow* under = wxFindWindowAtPoint(window->ClientToScreen(mouse.GetPosition()));
        if (!under || under == window) return Event_Skip;
        target = m_target = under;
    } else {
        // The local target still delivers this release after the stored one is cleared.
        if (release) m_target = nullptr;
        if (!target || target == window || !astray) return Event_Skip;
    }
    Forward(mouse, window, target);
    return Event_Processed;
}

void CMouseRouting::Forward(wxMouseEvent& event, wxWindow* from, wxWindow* target) {
    wxMouseEvent moved(event);
    moved.SetPosition(target->ScreenToClient(from->ClientToScreen(event.GetPosition())));
    moved.SetEventObject(target);
    moved.SetId(target->GetId());
    m_bForwarding = true;
    target->GetEventHandler()->ProcessEvent(moved);
    m_bForwarding = false;
}
