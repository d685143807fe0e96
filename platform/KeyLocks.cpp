#include "platform/KeyLocks.h"

#include <wx/utils.h>

#include <X11/XKBlib.h>

namespace KeyLocks {

bool IsOn(Lock lock) {
    const char* indicator = lock == Lock::Caps ? "Caps Lock" : lock == Lock::Num ? "Num Lock" : "Scroll Lock";
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type == wxDisplayX11 && info.dpy) {
        Display* display = static_cast<Display*>(info.dpy);
        // An indicator the server does not know is off.
        const Atom name = XInternAtom(display, indicator, True);
        Bool on = False;
        return name != None && XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr) && on;
    }
    return wxGetKeyState(lock == Lock::Caps ? WXK_CAPITAL : lock == Lock::Num ? WXK_NUMLOCK : WXK_SCROLL);
}

}  // namespace KeyLocks
