#include "platform/KeyLocks.h"

#include <wx/utils.h>

#include <X11/XKBlib.h>

namespace KeyLocks {

namespace {

// The indicator's name on the server, looked up once per display (the status bar asks each time the
// program goes idle).
Atom IndicatorName(Display* display, Lock lock) {
    static Display* known = nullptr;
    static Atom names[3];
    if (display != known) {
        const char* texts[] = {"Caps Lock", "Num Lock", "Scroll Lock"};
        for (int i = 0; i < 3; ++i) names[i] = XInternAtom(display, texts[i], True);
        known = display;
    }
    return names[int(lock)];
}

}  // namespace

bool IsOn(Lock lock) {
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type == wxDisplayX11 && info.dpy) {
        auto* display = static_cast<Display*>(info.dpy);
        // An indicator the server does not know is off.
        const Atom name = IndicatorName(display, lock);
        Bool on = False;
        return name != None && XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr) && on;
    }
    return wxGetKeyState(lock == Lock::Caps ? WXK_CAPITAL : lock == Lock::Num ? WXK_NUMLOCK : WXK_SCROLL);
}

}  // namespace KeyLocks
