#pragma once
// The busy cursor of an edit of many figures: while a CBusyEdit made for that many figures lives,
// every window of the program shows the busy cursor; for fewer it does nothing. The program reads no
// input meanwhile, so keys and clicks given during the edit wait in their order and are handled
// after it.
#include <cstddef>
#include <optional>

#include <wx/utils.h>

class CBusyEdit {
public:
    // The figures from which an edit may take half a second or more: below them the cursor would only
    // flicker.
    static constexpr size_t kManyFigures = 20000;

    explicit CBusyEdit(size_t figures) {
        if (figures >= kManyFigures)
            m_cursor.emplace();
    }
    bool IsBusy() const { return m_cursor.has_value(); }

private:
    std::optional<wxBusyCursor> m_cursor;
};
