#pragma once
// CMemDC: off-screen painting. Drawing goes to a bitmap the size of the painted rectangle (the
// target's clip box unless given) in the target's own coordinates; destroying the CMemDC copies the
// picture onto the target. On a printer the drawing goes straight to the target.
#include <memory>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

class CMemDC {
public:
    explicit CMemDC(wxDC& target, const wxRect& rect = wxRect());
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    wxDC& operator*() { return m_offScreen ? static_cast<wxDC&>(*m_memory) : m_target; }
    wxDC* operator->() { return &**this; }
    bool IsOffScreen() const { return m_offScreen; }
    const wxRect& GetRect() const { return m_rect; }

private:
    wxDC& m_target;
    std::unique_ptr<wxMemoryDC> m_memory;
    wxBitmap m_bitmap;
    wxRect m_rect;
    bool m_offScreen = false;
};
