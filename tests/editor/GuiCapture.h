#pragma once
// Shared by the editor's tests under a display: quiet document services, letting pending events and
// paints run, and reading a window's pixels back from the screen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "view/QuietServices.h"

namespace {

inline void Settle() {
    for (int i = 0; i < 10; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(20);
    }
}

// The window's client area as it stands on the screen, read from the display with xwd (a screen
// device context of the toolkit can answer an earlier picture of the screen).
inline wxImage Capture(wxWindow* window) {
    window->Update();
    const wxSize size = window->GetClientSize();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    char name[] = "/tmp/korvo-shot-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return wxImage();
    close(fd);
    const std::string cmd = std::string("xwd -root -silent -out ") + name;
    wxImage img(size.x, size.y);
    if (std::system(cmd.c_str()) == 0) {
        std::ifstream in(name, std::ios::binary);
        std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
        const auto u32 = [&](size_t i) {
            return d.size() < 4 * i + 4 ? 0u
                                        : (uint32_t(d[4 * i]) << 24) | (uint32_t(d[4 * i + 1]) << 16) |
                                              (uint32_t(d[4 * i + 2]) << 8) | d[4 * i + 3];
        };
        // XWD header: size, ..., width 4, height 5, byte order 7, bits per pixel 11, bytes per line
        // 12, colour count 19; then the colours (12 bytes each) and the rows.
        const size_t offset = u32(0) + size_t(u32(19)) * 12, bpp = u32(11) / 8, bpl = u32(12);
        const int width = int(u32(4)), height = int(u32(5));
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const int sx = origin.x + x, sy = origin.y + y;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                const size_t i = offset + size_t(sy) * bpl + size_t(sx) * bpp;
                if (i + 2 < d.size()) img.SetRGB(x, y, d[i + 2], d[i + 1], d[i]);
            }
    }
    std::remove(name);
    return img;
}

// Puts the real pointer back where it was when this was made: a test that moves it (through
// wxUIActionSimulator) leaves later tests the windows under it that they expect.
struct KeepPointer {
    wxPoint at = wxGetMousePosition();
    ~KeepPointer() {
        wxUIActionSimulator().MouseMove(at);
        Settle();
    }
};

// A drag by the real pointer from 'from' to 'to' in 'steps' moves, the events handled after each;
// with the key 'held' (WXK_ALT, ...) down throughout when it is not 0.
inline void RealDrag(wxPoint from, wxPoint to, int steps = 8, int held = 0) {
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    Settle();
    if (held) sim.KeyDown(held);
    sim.MouseDown();
    Settle();
    for (int i = 1; i <= steps; ++i) {
        sim.MouseMove(from + (to - from) * i / steps);
        Settle();
    }
    sim.MouseUp();
    if (held) sim.KeyUp(held);
    Settle();
}

}  // namespace
