// The undo drop-down's window over a history longer than its rows: the pointer moved slowly down the
// first entries leaves the list where it is and selects from the top to the entry under it, a click
// there replays exactly that many steps, and Escape closes the drop-down.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/vlbox.h>

#include "FakeUndoHistory.h"
#include "editor/shell/bars/UndoButton.h"

namespace {

void Settle() {
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
}

class UndoDropDownGui : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 15; i >= 1; --i) m_history.undo.push_back("调整位置 " + std::to_string(i));
        m_frame = new wxFrame(nullptr, wxID_ANY, "undo", wxPoint(0, 0), wxSize(400, 400));
        m_frame->Show();
        Settle();
    }
    void TearDown() override {
        m_frame->Destroy();
        Settle();
    }
    // The drop-down of the undo button, open under the frame's corner (it goes with the frame).
    CUndoMenu* Open() {
        m_button.Open();
        auto* menu = new CUndoMenu(m_frame, m_button);
        menu->ShowUnder(wxRect(m_frame->ClientToScreen(wxPoint(20, 20)), wxSize(20, 20)));
        Settle();
        return menu;
    }
    static void Mouse(wxWindow* w, wxEventType type, int x, int y) {
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(x, y));
        e.SetEventObject(w);
        w->ProcessWindowEvent(e);
    }

    FakeUndoHistory m_history;
    CUndoButton m_button{CUndoButton::kUndoCommand, [this] { return &m_history; }};
    wxFrame* m_frame = nullptr;
};

TEST_F(UndoDropDownGui, ThePointerSlowlyDownTheFirstEntriesOfALongListPicksThoseEntries) {
    CUndoButton& button = m_button;
    CUndoMenu* menu = Open();
    wxVListBox* list = menu->GetList();
    ASSERT_EQ(list->GetItemCount(), 15u);
    ASSERT_EQ(list->GetVisibleRowsBegin(), 0u);
    ASSERT_LT(list->GetVisibleRowsEnd(), 15u);  // the list scrolls: more entries than rows
    const int x = list->GetClientSize().x / 2;
    for (int n = 0; n < 3; ++n) {
        const wxRect row = list->GetItemRect(size_t(n));
        for (int y = row.y + 1; y < row.GetBottom(); y += 3) {
            Mouse(list, wxEVT_MOTION, x, y);
            SCOPED_TRACE(testing::Message() << "entry " << n << " at y " << y);
            ASSERT_EQ(list->GetVisibleRowsBegin(), 0u);
            EXPECT_EQ(list->GetSelectedCount(), size_t(n + 1));
            EXPECT_EQ(button.GetSelectedCount(), n + 1);
            EXPECT_EQ(button.GetLabel(), CUndoButton::LabelOf(n + 1));
        }
    }
    for (size_t n = 0; n < 15; ++n) EXPECT_EQ(list->IsSelected(n), n < 3) << n;
    const wxRect third = list->GetItemRect(2);
    Mouse(list, wxEVT_LEFT_UP, x, third.y + third.height / 2);
    EXPECT_FALSE(menu->IsShown());
    ASSERT_EQ(m_history.calls.size(), 1u);
    EXPECT_EQ(m_history.calls[0], std::make_pair(int(CUndoButton::kUndoCommand), 3));
    EXPECT_EQ(m_history.undo.size(), 12u);
    EXPECT_EQ(m_history.redo.size(), 3u);
    Settle();
}

TEST_F(UndoDropDownGui, EscapeClosesTheDropDown) {
    CUndoMenu* menu = Open();
    ASSERT_TRUE(menu->IsShown());
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(menu->GetList());
    menu->GetList()->ProcessWindowEvent(key);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_TRUE(m_history.calls.empty());
    Settle();
}

}  // namespace
