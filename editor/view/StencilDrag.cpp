/*
 * Reads a large element's figure data in short slices from idle events, until the reader is over
 * or the object is destroyed.
 */
#include "editor/view/StencilDrag.h"

#include <wx/app.h>

#include "editor/view/MotionTrace.h"

CStencilElementRead::CStencilElementRead(std::vector<uint8_t> bytes) : m_reader(std::move(bytes)) {
    if (wxTheApp && !m_reader.IsOver()) wxTheApp->Bind(wxEVT_IDLE, &CStencilElementRead::OnIdle, this);
}

CStencilElementRead::~CStencilElementRead() {
    if (wxTheApp) wxTheApp->Unbind(wxEVT_IDLE, &CStencilElementRead::OnIdle, this);
}

bool CStencilElementRead::ReadFor(double ms) {
    // In runs of figures that take about a millisecond each.
    constexpr size_t kRun = 64;
    const double start = MotionTrace::NowMs();
    // The clock is read after each unfinished run, so even 0 ms reads one run, and a slice can
    // overshoot by one.
    while (!m_reader.Read(kRun))
        if (MotionTrace::NowMs() - start >= ms) return false;
    return true;
}

void CStencilElementRead::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (m_reader.IsOver()) return;
    const double start = MotionTrace::Enabled() ? MotionTrace::NowMs() : 0;
    const bool over = ReadFor(kSliceMs);
    if (start) MotionTrace::Log("element-read", start, int(m_reader.FiguresRead()), int(m_reader.FiguresKnown()), over);
    // Without this, no further idle event need come until other input arrives.
    if (!over) event.RequestMore();
}
