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
//
// So is the input that waited: an edit that ends while input waits leaves the busy cursor shown (the
// edit itself is over: wxIsBusy() answers false) until the program has handled what waited and is
// idle again. A run of keys given faster than their edits run (ten nudges of a large selection, then
// Ctrl+S) shows one busy cursor from the first edit to the last, not one per key with the arrow
// between them.
#include <cstddef>
#include <cstdint>

#include <wx/window.h>
#include <wx/weakref.h>

#include "editor/model/ObjList.h"

class CBusyEdit {
public:
    // The figures from which an edit may take half a second or more: below them the cursor would only
    // flicker.
    static constexpr size_t kManyFigures = 20000;
    // For a wait whatever the figures.
    static constexpr size_t kAlways = SIZE_MAX;

    explicit CBusyEdit(size_t figures, wxWindow* shows = nullptr);
    ~CBusyEdit();
    CBusyEdit(const CBusyEdit&) = delete;
    CBusyEdit& operator=(const CBusyEdit&) = delete;
    bool IsBusy() const { return m_busy; }

    // Whether the busy cursor shows: an edit of many figures runs, or one ended while input waited
    // that the program has not yet worked through.
    static bool Shown();
    // The figures of a list, those inside groups (and selection groups) counted one by one.
    static size_t FiguresIn(const CObjList& figures);
    // Before a wait that follows letting go of the pointer a window held (a release that places many
    // figures): the toolkit learns where the pointer is now, so that the busy cursor goes onto the
    // window under it and not only onto the one that held it. Handles the events of the window
    // system that showing needs (repaints); input stays waiting in its order.
    static void AfterPointerLetGo();

private:
    bool m_busy = false;
    wxWeakRef<wxWindow> m_shows;
};
