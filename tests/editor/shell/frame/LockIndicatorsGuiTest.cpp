// The status bar's CAP, NUM and SCRL panes follow the lock keys: a stand-in keyboard steps through the
// states, and the X server's own Caps Lock reaches the pane when the program next goes idle.
#include <gtest/gtest.h>

#include <wx/statusbr.h>
#include <wx/utils.h>

#include "../ShellFrameFixture.h"
#include "editor/shell/frame/LockIndicators.h"

// Last: the X headers' macros (None, True, ...) would clash with the names above.
#include <X11/XKBlib.h>

namespace {

using KeyLocks::Lock;

class LockIndicatorsGuiTest : public ShellFrameTest {
protected:
    wxStatusBar* Bar() const { return m_frame->GetStatusBar(); }
    std::vector<wxString> Panes() const { return {Bar()->GetStatusText(1), Bar()->GetStatusText(2), Bar()->GetStatusText(3)}; }
    // As after any input: the program goes idle.
    void Idle() {
        wxIdleEvent idle;
        Bar()->ProcessWindowEvent(idle);
    }
};

TEST_F(LockIndicatorsGuiTest, PanesShowTheLocksThatAreOn) {
    bool caps = false, num = false, scroll = false;
    m_frame->GetLockIndicators()->SetQuery([&](Lock lock) { return lock == Lock::Caps ? caps : lock == Lock::Num ? num : scroll; });
    struct Case {
        bool caps, num, scroll;
        std::vector<wxString> panes;
    };
    const Case cases[] = {
        {false, false, false, {"", "", ""}},
        {true, false, false, {"CAP", "", ""}},
        {true, true, false, {"CAP", "NUM", ""}},
        {false, true, true, {"", "NUM", "SCRL"}},
        {false, false, true, {"", "", "SCRL"}},
        {true, true, true, {"CAP", "NUM", "SCRL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caps << c.num << c.scroll);
        caps = c.caps, num = c.num, scroll = c.scroll;
        Idle();
        EXPECT_EQ(Panes(), c.panes);
        EXPECT_FALSE(m_frame->GetLockIndicators()->Update());  // nothing left to change
    }
    EXPECT_EQ(Bar()->GetStatusText(0), wxString::FromUTF8("就绪"));
}

TEST_F(LockIndicatorsGuiTest, CapsLockOnTheServerLightsCap) {
    const wxDisplayInfo info = wxGetDisplayInfo();
    ASSERT_EQ(info.type, wxDisplayX11);
    auto* display = static_cast<Display*>(info.dpy);
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
    XSync(display, False);
    Idle();
    EXPECT_EQ(Bar()->GetStatusText(1), "CAP");
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
    XSync(display, False);
    Idle();
    EXPECT_EQ(Bar()->GetStatusText(1), "");
}

}  // namespace
