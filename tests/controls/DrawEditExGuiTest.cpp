// The rich-text control with its editing window: content and formatting through the window, keys,
// notifications and commands.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

#include "controls/DrawEditEx.h"
#include "platform/Rtf.h"

using namespace RichText;

namespace {

// Runs the rich-text control with a real editing window in a shown frame and checks that the two
// agree in both directions. The fixture creates the control before each test body; the tests then
// act through the control, by RTF, selection and formatting calls, or directly on the window, by
// written text, key events and a menu command, and look at the outcome on the other side. RTF also
// carries content into a second, windowless control, so whatever is lost on the way through the
// window shows as a difference.
const char kStyled[] =
    "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fnil\\fcharset0 Arial;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\qc\\f0\\fs24 \\'d6\\'d0\\'ce\\'c4 {\\b\\cf1\\f1\\fs36 bold}\\par"
    "\\pard\\qr\\f1\\fs20 \\i right\\i0  \\ul under\\ulnone  \\strike gone\\strike0  x\\super 2\\nosupersub\\par}";

struct DrawEditExWindow : testing::Test {
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "rich text");
        ASSERT_TRUE(edit.Create(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200)));
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    // Hands the event straight to the window's handler, so neither keyboard focus nor an event
    // loop is needed. True means that a handler took the key, false that it was let through; the
    // swallowing test relies on this difference.
    bool KeyDown(int key) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetEventObject(edit.GetWindow());
        return edit.GetWindow()->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame = nullptr;
    CDrawEditEx edit;
};

}  // namespace

TEST_F(DrawEditExWindow, ContentAndFormattingSurviveTheWindow) {
    Document expected = ReadRtf(kStyled).document;
    edit.SetRTF(kStyled);
    EXPECT_EQ(edit.GetWindow()->GetValue().ToStdString(wxConvUTF8), expected.PlainText());
    EXPECT_TRUE(edit.GetDocument() == expected);
    CDrawEditEx windowless;
    windowless.SetRTF(edit.GetRTF());
    EXPECT_TRUE(windowless.GetDocument() == expected);
}

TEST_F(DrawEditExWindow, FormattingTheSelectionChangesTheWindowsText) {
    edit.SetRTF("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 one two\\par three}");
    edit.SetSel(4, 7);  // "two"
    edit.SetSelectionBold();
    wxRichTextAttr attr;
    // Asks the window rather than the control: position 5 is the "w" of "two", so the bold must
    // have reached the text on screen.
    ASSERT_TRUE(edit.GetWindow()->GetStyle(5, attr));
    EXPECT_EQ(attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(edit.SelectionIsBold());
    edit.SetFontSize(20);
    EXPECT_EQ(edit.GetSelectionFontSize(), 20);
    edit.SetParagraphCenter();
    EXPECT_TRUE(edit.ParagraphIsCentered());
    // The paragraph break takes one position: "one two" is 0 to 6, the break is 7 and "three"
    // starts at 8, so this selects its "h".
    edit.SetSel(9, 10);  // in "three"
    EXPECT_TRUE(edit.ParagraphIsLeft());
    EXPECT_FALSE(edit.SelectionIsBold());

    // What the user types is part of the content.
    edit.GetWindow()->SetInsertionPointEnd();
    // Writes past the control, so GetText and GetRTF give the right answer only if they take the
    // window's present content.
    edit.GetWindow()->WriteText("!");
    EXPECT_EQ(edit.GetText(), "one two\nthree!");
    CDrawEditEx copy;
    copy.SetRTF(edit.GetRTF());
    EXPECT_EQ(copy.GetText(), "one two\nthree!");
    copy.SetSel(4, 7);
    EXPECT_TRUE(copy.SelectionIsBold());
    EXPECT_EQ(copy.GetSelectionFontSize(), 20);
    EXPECT_TRUE(copy.ParagraphIsCentered());
}

TEST_F(DrawEditExWindow, EnterAndEscapeAreSwallowedAndNotifyOnce) {
    edit.SetRTF("{\\rtf1 text}");
    // Without a notify window the keys still never reach the text.
    EXPECT_TRUE(KeyDown(WXK_RETURN));
    EXPECT_TRUE(KeyDown(WXK_ESCAPE));
    EXPECT_FALSE(KeyDown('A'));  // other keys go on to the control
    EXPECT_EQ(edit.GetText(), "text");
}

TEST(DrawEditExNotify, OnlyTheFirstAttemptNotifies) {
    struct Case { int key; wxEventType expected; };
    const Case cases[] = {{WXK_RETURN, WM_DRAWEDIT_KILL_FOCUS}, {WXK_ESCAPE, WM_DRAWEDIT_VK_ESCAPE}};
    for (const Case& c : cases) {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "notify");
        // A new control for each case: a control that has already notified would stay silent for
        // the second key.
        CDrawEditEx edit;
        ASSERT_TRUE(edit.Create(frame));
        int kill = 0, escape = 0;
        frame->Bind(WM_DRAWEDIT_KILL_FOCUS, [&](wxCommandEvent&) { ++kill; });
        frame->Bind(WM_DRAWEDIT_VK_ESCAPE, [&](wxCommandEvent&) { ++escape; });
        edit.SetNotifyWindow(frame);
        for (int i = 0; i < 2; ++i) {
            wxKeyEvent event(wxEVT_KEY_DOWN);
            event.m_keyCode = c.key;
            edit.GetWindow()->GetEventHandler()->ProcessEvent(event);
        }
        // No event loop runs between the keys and this check, so the notification has to be
        // delivered during the key event itself.
        EXPECT_EQ(kill, c.expected == WM_DRAWEDIT_KILL_FOCUS ? 1 : 0);
        EXPECT_EQ(escape, c.expected == WM_DRAWEDIT_VK_ESCAPE ? 1 : 0);
        frame->Destroy();
    }
}

TEST_F(DrawEditExWindow, SelectAllCommandAndWindowGoingFirst) {
    edit.SetRTF("{\\rtf1 abc\\par de}");
    wxCommandEvent command(wxEVT_MENU, CDrawEditEx::ID_SELECT_ALL);
    edit.GetWindow()->GetEventHandler()->ProcessEvent(command);
    long start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    // Three letters, one paragraph break and two letters: 3 + 1 + 2 = 6.
    EXPECT_EQ(end, 6);

    // When the parent destroys the window first, the control goes on windowless with its content.
    edit.GetWindow()->Destroy();
    // Destroying a child window deletes it at once, unlike a frame, so the pointer must be null
    // without waiting for idle time.
    EXPECT_EQ(edit.GetWindow(), nullptr);
    EXPECT_EQ(edit.GetText(), "abc\nde");
    edit.SetRTF("{\\rtf1 again}");
    EXPECT_EQ(edit.GetText(), "again");
}
