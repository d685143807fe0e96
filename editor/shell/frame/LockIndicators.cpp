/*
 * Compares each lock pane's text with the state the query reports and writes only where they
 * differ, so an idle pass without a change leaves the status bar alone.
 */
#include "editor/shell/frame/LockIndicators.h"

#include <wx/statusbr.h>

CLockIndicators::CLockIndicators(wxStatusBar* bar) : m_pBar(bar), m_query(&KeyLocks::IsOn) {
    m_pBar->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        Update();
        event.Skip();
    });
}

const char* CLockIndicators::PaneText(KeyLocks::Lock lock) {
    switch (lock) {
    case KeyLocks::Lock::Caps: return "CAP";
    case KeyLocks::Lock::Num: return "NUM";
    case KeyLocks::Lock::Scroll: return "SCRL";
    }
    return "";
}

bool CLockIndicators::Update() {
    bool changed = false;
    int pane = kFirstPane;
    for (KeyLocks::Lock lock : {KeyLocks::Lock::Caps, KeyLocks::Lock::Num, KeyLocks::Lock::Scroll}) {
        const wxString text = m_query(lock) ? PaneText(lock) : "";
        // The pane number advances even when a pane is skipped: a bar with three fields (0 to 2)
        // shows "CAP" and "NUM" and goes without "SCRL".
        if (pane < m_pBar->GetFieldsCount() && m_pBar->GetStatusText(pane) != text) {
            m_pBar->SetStatusText(text, pane);
            changed = true;
        }
        ++pane;
    }
    return changed;
}
