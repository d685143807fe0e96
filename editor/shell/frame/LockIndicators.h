#pragma once
// The status bar's lock indicators: its panes 1 to 3 read "CAP", "NUM" and "SCRL" while Caps Lock,
// Num Lock and Scroll Lock are on and stay empty while they are off. They follow the keyboard each
// time the program goes idle, that is after every input it handles.
#include <functional>

#include "platform/KeyLocks.h"

class wxStatusBar;

class CLockIndicators {
public:
    using Query = std::function<bool(KeyLocks::Lock)>;

    // The indicators of 'bar' (which outlives this object), asking the keyboard.
    explicit CLockIndicators(wxStatusBar* bar);
    CLockIndicators(const CLockIndicators&) = delete;
    CLockIndicators& operator=(const CLockIndicators&) = delete;

    // Tests: asks 'query' instead of the keyboard.
    void SetQuery(Query query) { m_query = std::move(query); }
    // Sets the panes from the lock states; true when one of them changed.
    bool Update();

    static constexpr int kFirstPane = 1;
    static const char* PaneText(KeyLocks::Lock lock);

private:
    wxStatusBar* m_pBar;
    Query m_query;
};
