/*
 * Decides in the constructor whether painting is buffered, using the target itself for printing,
 * an empty area or a failed memory DC, and copies the buffer back in the destructor.
 */
#include "controls/MemDC.h"

#include <wx/dcprint.h>
#include <wx/dcps.h>

CMemDC::CMemDC(wxDC& target, const wxRect& rect) : m_target(target) {
    bool printing = target.IsKindOf(wxCLASSINFO(wxPrinterDC)) || target.IsKindOf(wxCLASSINFO(wxPostScriptDC));
    if (printing) return;
    m_rect = rect;
    if (m_rect.IsEmpty()) target.GetClippingBox(m_rect);
    if (m_rect.IsEmpty()) m_rect = wxRect(wxPoint(0, 0), target.GetSize());
    if (m_rect.IsEmpty()) return;
    m_bitmap.Create(m_rect.width, m_rect.height, 24);
    m_memory = std::make_unique<wxMemoryDC>(m_bitmap);
    if (!m_memory->IsOk()) {
        m_memory.reset();
        return;
    }
    // Drawing uses the target's coordinates.
    m_memory->SetDeviceOrigin(-m_rect.x, -m_rect.y);
    m_memory->SetFont(target.GetFont());
    m_offScreen = true;
}

CMemDC::~CMemDC() {
    if (!m_offScreen) return;
    m_target.Blit(m_rect.x, m_rect.y, m_rect.width, m_rect.height, m_memory.get(), m_rect.x, m_rect.y);
    // The bitmap member is destroyed before the memory DC, so it must be deselected first.
    m_memory->SelectObject(wxNullBitmap);
}
