/*
 * Makes one blocking round trip to the X server over the toolkit's own display connection.
 */
#include "platform/WindowSystem.h"

#include <wx/utils.h>

#include <X11/Xlib.h>

namespace WindowSystem {

void Sync() {
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type == wxDisplayX11 && info.dpy) XSync(static_cast<Display*>(info.dpy), False);
}

}  // namespace WindowSystem
