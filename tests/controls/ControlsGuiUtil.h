#pragma once
// Helpers of the control tests that run with a display: synthetic input and pictures for people.
#include <filesystem>
#include <string>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/window.h>

#include "platform/Gdiplus.h"

namespace ControlsGui {

// The build folder: the test program lives in its bin/ folder.
inline std::filesystem::path BuildFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path().parent_path();
}

// <build>/test-output/, made if missing: pictures for people to look at go there.
inline std::filesystem::path OutputFolder() {
    auto folder = BuildFolder() / "test-output";
    std::filesystem::create_directories(folder);
    return folder;
}

// Keeps a picture in <build>/test-output/ for people to look at.
inline void SavePicture(const wxBitmap& bitmap, const std::string& name) {
    bitmap.ConvertToImage().SaveFile((OutputFolder() / name).string(), wxBITMAP_TYPE_PNG);
}

// A drawing-layer picture as a wx image (alpha dropped).
inline wxImage ToImage(const Gdiplus::Bitmap& bitmap) {
    wxImage image(bitmap.GetWidth(), bitmap.GetHeight());
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            Gdiplus::Color c;
            bitmap.GetPixel(x, y, &c);
            image.SetRGB(x, y, c.GetR(), c.GetG(), c.GetB());
        }
    return image;
}

inline bool Mouse(wxWindow* window, wxEventType type, wxPoint point, bool shift = false) {
    wxMouseEvent event(type);
    event.SetPosition(point);
    event.SetEventObject(window);
    event.m_shiftDown = shift;
    event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
    return window->ProcessWindowEvent(event);
}

inline bool Key(wxWindow* window, int key, wxEventType type = wxEVT_KEY_DOWN) {
    wxKeyEvent event(type);
    event.m_keyCode = key;
    event.SetEventObject(window);
    return window->ProcessWindowEvent(event);
}

}  // namespace ControlsGui
