#pragma once
// The cursor the X server shows at the pointer, read through a connection of the test's own: whether
// it is the busy cursor, as a user (or the window manager's watcher) sees it. The toolkit sets cursors
// on the program's windows; what the server shows is the cursor of the window under the pointer, or
// of a window that holds the pointer. Keep the pointer over the window to look at (PointerTo).
//
// The busy cursor is told by its name in the cursor theme (the toolkit loads it by name) or, for the
// frames of an animated one that carry no name, by its picture: every frame of the theme's busy
// cursors at the sizes in use.
#include <cstdint>
#include <set>
#include <string>

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <wx/window.h>

class ShownCursor {
public:
    ShownCursor() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) return;
        const char* theme = XcursorGetTheme(m_display);
        const std::set<int> sizes = {XcursorGetDefaultSize(m_display), 16, 24, 32, 48};
        for (const char* name : {"watch", "wait", "left_ptr_watch", "progress", "half-busy"})
            for (int size : sizes) {
                XcursorImages* images = XcursorLibraryLoadImages(name, theme, size);
                if (!images) continue;
                for (int i = 0; i < images->nimage; ++i) {
                    const XcursorImage* im = images->images[i];
                    m_busyPictures.insert(Hash(im->width, im->height, im->xhot, im->yhot, [im](size_t k) { return uint32_t(im->pixels[k]); }));
                }
                XcursorImagesDestroy(images);
            }
    }
    ~ShownCursor() {
        if (m_display) XCloseDisplay(m_display);
    }
    ShownCursor(const ShownCursor&) = delete;
    ShownCursor& operator=(const ShownCursor&) = delete;

    bool Ready() const { return m_display != nullptr; }

    // The pointer to the middle of the window.
    void PointerTo(wxWindow* window) {
        if (!m_display || !window) return;
        const wxPoint at = window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
        XWarpPointer(m_display, None, DefaultRootWindow(m_display), 0, 0, 0, 0, at.x, at.y);
        XSync(m_display, False);
    }

    // Whether the cursor shown now is the busy cursor.
    bool Busy() {
        if (!m_display) return false;
        XSync(m_display, False);
        XFixesCursorImage* image = XFixesGetCursorImage(m_display);
        if (!image) return false;
        static const std::set<std::string> kBusyNames = {"watch", "wait", "left_ptr_watch", "progress", "half-busy"};
        const bool busy = (image->name && kBusyNames.count(image->name)) ||
                          m_busyPictures.count(Hash(image->width, image->height, image->xhot, image->yhot,
                                                    [image](size_t k) { return uint32_t(image->pixels[k]); }));
        XFree(image);
        return busy;
    }

private:
    // FNV-1a over the size, the hot spot and the ARGB pixels.
    template <class Pixel> static uint64_t Hash(unsigned w, unsigned h, unsigned xhot, unsigned yhot, Pixel pixel) {
        uint64_t hash = 1469598103934665603ULL;
        const auto mix = [&hash](uint64_t v) {
            for (int i = 0; i < 8; ++i) {
                hash ^= (v >> (8 * i)) & 0xff;
                hash *= 1099511628211ULL;
            }
        };
        mix(w);
        mix(h);
        mix(xhot);
        mix(yhot);
        for (size_t k = 0; k < size_t(w) * h; ++k) mix(pixel(k));
        return hash;
    }

    Display* m_display;
    std::set<uint64_t> m_busyPictures;
};
