#include "editor/view/BusyEdit.h"

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include "editor/model/DrawCombo.h"
#include "platform/WindowSystem.h"

namespace {

// The busy cursor left shown after the last edit of many figures, while input that waited during it
// is handled: the toolkit's global cursor, which wxIsBusy() does not count.
bool g_lingering = false;

void EndLingering();

// The program is idle: what waited is handled. (An edit of many figures that runs meanwhile, in a
// loop of its own, ends the cursor itself.)
void OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (wxIsBusy())
        return;
    if (wxTheApp && wxTheApp->Pending()) {
        event.RequestMore();
        return;
    }
    EndLingering();
}

void Linger() {
    wxSetCursor(*wxHOURGLASS_CURSOR);
    if (g_lingering || !wxTheApp)
        return;
    g_lingering = true;
    wxTheApp->Bind(wxEVT_IDLE, &OnIdle);
}

void EndLingering() {
    if (!g_lingering)
        return;
    g_lingering = false;
    if (wxTheApp)
        wxTheApp->Unbind(wxEVT_IDLE, &OnIdle);
    wxSetCursor(wxNullCursor);
}

}  // namespace

CBusyEdit::CBusyEdit(size_t figures, wxWindow* shows) {
    if (figures < kManyFigures)
        return;
    m_busy = true;
    m_shows = shows;
    wxBeginBusyCursor();
}

CBusyEdit::~CBusyEdit() {
    if (!m_busy)
        return;
    if (m_shows)
        m_shows->Update();
    // Input that came during the edit (a key, a click, the window manager's ping) is still to be
    // handled: the wait goes on.
    const bool waiting = wxTheApp && wxTheApp->Pending();
    wxEndBusyCursor();
    if (wxIsBusy())
        return;  // an edit around this one ends it
    if (waiting)
        Linger();
    else
        EndLingering();
}

bool CBusyEdit::Shown() { return wxIsBusy() || g_lingering; }

void CBusyEdit::AfterPointerLetGo() {
    // The toolkit learns of the pointer's crossings once the window system's answer to the letting
    // go has come in and been read: until then it keeps the cursor of the window that held the
    // pointer.
    WindowSystem::Sync();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive(); loop && !loop->IsYielding())
        loop->YieldFor(wxEVT_CATEGORY_UI);
}

size_t CBusyEdit::FiguresIn(const CObjList& figures) {
    size_t count = 0;
    for (const CDrawObj* figure : figures) {
        const auto* group = figure->m_nObjectKind == 2 || figure->m_nObjectKind == 3 ? dynamic_cast<const CDrawCombo*>(figure) : nullptr;
        count += group ? FiguresIn(group->m_lstMembers) : 1;
    }
    return count;
}
