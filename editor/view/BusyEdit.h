#pragma once
// The busy cursor of an edit of many figures: while a CBusyEdit made for that many figures lives,
// every window of the program shows the busy cursor; for fewer it does nothing. The program reads no
// input meanwhile, so keys and clicks given during the edit wait in their order and are handled
// after it.
//
// The repaint that shows the edit's result is part of the user's wait: given the window that shows
// it, a busy edit repaints it at its end, before the cursor comes back (left to the next round of
// the event loop, the repaint would come after the window had seemed to answer, and after input
// that waited meanwhile).
#include <cstddef>
#include <optional>

#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

class CBusyEdit {
public:
    // The figures from which an edit may take half a second or more: below them the cursor would only
    // flicker.
    static constexpr size_t kManyFigures = 20000;

    explicit CBusyEdit(size_t figures, wxWindow* shows = nullptr) {
        if (figures >= kManyFigures) {
            m_cursor.emplace();
            m_shows = shows;
        }
    }
    ~CBusyEdit() {
        if (m_cursor && m_shows)
            m_shows->Update();
    }
    CBusyEdit(const CBusyEdit&) = delete;
    CBusyEdit& operator=(const CBusyEdit&) = delete;
    bool IsBusy() const { return m_cursor.has_value(); }

private:
    std::optional<wxBusyCursor> m_cursor;
    wxWeakRef<wxWindow> m_shows;
};
