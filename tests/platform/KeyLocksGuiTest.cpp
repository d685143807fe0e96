// The lock keys' lights as the X server keeps them: a lock set on the server is on, cleared is off,
// whichever program locked it.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "platform/KeyLocks.h"

namespace {

Display* ServerDisplay() {
    const wxDisplayInfo info = wxGetDisplayInfo();
    return info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
}

// Locks or unlocks Caps Lock and Num Lock as their keys do (their modifiers), and lights or darkens
// the Scroll Lock light, which no modifier drives on the server's default key map.
void Set(Display* display, KeyLocks::Lock lock, bool on) {
    if (lock == KeyLocks::Lock::Scroll) {
        XkbSetNamedIndicator(display, XInternAtom(display, "Scroll Lock", False), True, on, False, nullptr);
    } else {
        const unsigned mask = lock == KeyLocks::Lock::Caps ? LockMask : XkbKeysymToModifiers(display, XK_Num_Lock);
        XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
    }
    XSync(display, False);
}

TEST(KeyLocks, TellTheServersLockStates) {
    Display* display = ServerDisplay();
    ASSERT_NE(display, nullptr);
    using KeyLocks::Lock;
    for (Lock lock : {Lock::Caps, Lock::Num, Lock::Scroll}) Set(display, lock, false);
    const Lock locks[] = {Lock::Caps, Lock::Num, Lock::Scroll};
    for (Lock lock : locks) {
        SCOPED_TRACE(int(lock));
        Set(display, lock, true);
        for (Lock other : locks) EXPECT_EQ(KeyLocks::IsOn(other), other == lock);
        Set(display, lock, false);
        EXPECT_FALSE(KeyLocks::IsOn(lock));
    }
}

}  // namespace
