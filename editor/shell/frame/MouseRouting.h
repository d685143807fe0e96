#pragma once
// Pointer events that the toolkit hands to a window they did not happen in. While a window holds the
// pointer (a toolbar button holds it from its press to its release), the toolkit gives that window
// every pointer event it reads from the display, also those the user made elsewhere before the window
// took the pointer. A busy program reads them late: a press and drag on a drawing made right after a
// click on a toolbar button then reach the toolbar, and the drawing never learns of them.
//
// This filter gives such a gesture back: a press or double click that reaches a window outside its
// area while that window does not hold the pointer goes to the window under the press, and so do the
// moves and the release of that button while they keep reaching a window they lie outside of. Every
// other event goes where the toolkit sends it.
#include <wx/eventfilter.h>
#include <wx/window.h>
#include <wx/weakref.h>

class CMouseRouting : public wxEventFilter {
public:
    // Adds the filter to the application's event processing, and takes it away.
    CMouseRouting();
    ~CMouseRouting() override;
    CMouseRouting(const CMouseRouting&) = delete;
    CMouseRouting& operator=(const CMouseRouting&) = delete;

    int FilterEvent(wxEvent& event) override;

private:
    // Hands 'event' to 'target' at the same place of the screen.
    void Forward(wxMouseEvent& event, wxWindow* from, wxWindow* target);

    wxWeakRef<wxWindow> m_target;  // where the events of the press given back go, until its release
    bool m_bForwarding = false;
};
