#pragma once
// What a drop-down under a toolbar button owes that bar when it goes. While open it held the pointer,
// and the toolkit passes on no crossing that such a hold makes: the bar saw the pointer come onto the
// button and never saw it go, and kept the button's hover frame (and the status bar its prompt) after
// the pointer had gone elsewhere.
#include <wx/popupwin.h>

class wxWindow;

namespace PopupOpener {

// Once a drop-down has let the pointer go: when the pointer is not over 'bar' (the window the
// drop-down opened from), the bar learns that the pointer has left it. Over it, the bar follows the
// pointer itself.
void PointerReleased(wxWindow* bar);

}  // namespace PopupOpener

// A drop-down under a toolbar button: the undo and redo lists, the colours, the galleries and the
// palettes. It goes when a choice is made in it, on a click elsewhere, or on Escape; as it goes it
// tells the bar it opened from that the pointer left (PopupOpener::PointerReleased), so that the
// button is not left lit, and it is destroyed at the next idle time.
class CBarDropDown : public wxPopupTransientWindow {
public:
    explicit CBarDropDown(wxWindow* bar);
    // Opens under the screen rectangle of the button. The keyboard goes to 'keys' (a child of the
    // drop-down, or the drop-down itself when null) while it is open: Escape there closes it.
    void OpenUnder(const wxRect& screenButton, wxWindow* keys = nullptr);
    // Hides the window, which then goes at the next idle time.
    void Dismiss() override;

private:
    bool m_bDismissed = false;
};
