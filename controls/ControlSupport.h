#pragma once
// Small pieces the controls share: colour references and the scroll-bar events of a window.
#include <cstdint>

#include <wx/colour.h>
#include <wx/event.h>

namespace ControlSupport {

// Colour references are R | G << 8 | B << 16.
inline wxColour FromColorRef(uint32_t ref) { return wxColour(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); }
inline uint32_t ToColorRef(const wxColour& c) { return c.Red() | c.Green() << 8 | c.Blue() << 16; }

// Binds every scroll-bar event of a window (wxScrollWinEvent) to one handler.
template <class Handler>
void BindScrollBar(wxEvtHandler* window, Handler handler) {
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        window->Bind(type, handler);
}

}  // namespace ControlSupport
