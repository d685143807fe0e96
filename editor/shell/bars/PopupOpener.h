#pragma once
// What a drop-down under a toolbar button owes that bar when it goes. While open it held the pointer,
// and the toolkit passes on no crossing that such a hold makes: the bar saw the pointer come onto the
// button and never saw it go, and kept the button's hover frame (and the status bar its prompt) after
// the pointer had gone elsewhere.
class wxWindow;

namespace PopupOpener {

// Once a drop-down has let the pointer go: when the pointer is not over 'bar' (the window the
// drop-down opened from), the bar learns that the pointer has left it. Over it, the bar follows the
// pointer itself.
void PointerReleased(wxWindow* bar);

}  // namespace PopupOpener
