// The help commands in the running frame: help topics and default help open the help panel on the
// topics page, whose links open a command's topic; help (F1) gives the topic of what has the keyboard
// focus; context help (Shift+F1) gives the topic of what the next click picks, and a key ends it with
// none.
#include <gtest/gtest.h>

#include <functional>

#include <wx/aui/auibar.h>
#include <wx/html/htmlcell.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "../ShellFrameFixture.h"
#include "editor/shell/frame/HelpCommands.h"
#include "editor/shell/frame/HelpView.h"
#include "editor/shell/schemes/StyleSchemeViewBar.h"
#include "editor/view/DrawWindow.h"

namespace {

class HelpCommandsGuiTest : public ShellFrameTest {
protected:
    KeepPointer m_pointer;
    CDrawHelpView* View() const { return dynamic_cast<CDrawHelpView*>(m_frame->GetPanelGroup()->GetPanel("HelpView")); }
    wxString Text() const { return View()->ToText().Strip(wxString::leading); }
    // Help mode runs its own loop of the display's events (through the active event loop, which the
    // program's main loop is and a test makes one stand for); 'step' runs inside it, from a timer.
    void DuringHelpMode(std::function<void()> step) {
        m_step = std::move(step);
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_step(); });
        m_timer.StartOnce(50);
    }
    std::function<void()> m_step;
    wxTimer m_timer;
    wxGUIEventLoop m_loop;
    wxEventLoopActivator m_active{&m_loop};
    // Whether the help panel is the group's active tab.
    bool HelpInFront() const {
        CPanelGroup* group = m_frame->GetPanelGroup();
        return m_frame->IsPaneShown("HelpView") && group->GetCurrentPage() == group->GetPanel("HelpView");
    }
    void Key(int code, int modifiers) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.SetShiftDown(modifiers & wxMOD_SHIFT);
        key.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(key);
    }
    static wxString U(const char* text) { return wxString::FromUTF8(text); }
};

TEST_F(HelpCommandsGuiTest, HelpTopicsOpenThePanelOnTheTopicsAndItsLinksOpenACommandsTopic) {
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(m_frame->IsPaneShown("HelpView"));
    EXPECT_EQ(Text(), "");  // no page of its own
    // The help menu's "帮助主题".
    ASSERT_NE(m_frame->GetMenuBar()->FindItem(CHelpCommands::kHelpTopics), nullptr);
    EXPECT_EQ(m_frame->GetMenuBar()->FindItem(CHelpCommands::kHelpTopics)->GetItemLabelText(), U("帮助主题"));
    Command(CHelpCommands::kHelpTopics);
    EXPECT_TRUE(HelpInFront());
    const wxString topics = Text();
    for (const char* text : {"帮助主题", "文件", "保存", "Ctrl+S", "排列", "置于顶层", "三维", "圆柱"})
        EXPECT_TRUE(topics.Contains(U(text))) << text;

    // Its links: the command's name, shortcut and prompt.
    View()->SetPage("");
    View()->OnHTMLLinkClicked(wxHtmlLinkInfo(wxString::Format("command:%d", wxID_SAVE)));
    Settle();
    EXPECT_TRUE(Text().StartsWith(U("保存"))) << Text().utf8_string();
    EXPECT_TRUE(Text().Contains("Ctrl+S"));

    // Default help is the topics too, and brings the hidden panel back in front.
    m_frame->GetPanelGroup()->ShowPanel("HelpView", false);
    Command(CHelpCommands::kDefaultHelp);
    EXPECT_TRUE(HelpInFront());
    EXPECT_EQ(Text(), topics);
}

TEST_F(HelpCommandsGuiTest, HelpGivesTheTopicOfTheFocus) {
    // In a panel: the panel's topic with the prompt of its menu entry.
    m_frame->GetPanelGroup()->ShowPanel(CStyleSchemeViewBar::kPaneName, true, true);
    Settle();
    m_frame->GetStyleSchemeBar()->GetKindCombo()->SetFocus();
    Settle();
    Key(WXK_F1, 0);
    Settle();
    EXPECT_TRUE(HelpInFront());
    EXPECT_TRUE(Text().StartsWith(U("调整方案"))) << Text();
    EXPECT_TRUE(Text().Contains(U("显示隐藏配色方案")));

    // In a drawing: the topics.
    CDrawView* view = Open();
    ASSERT_NE(view, nullptr);
    view->GetWindow()->SetFocus();
    Settle();
    Command(CHelpCommands::kHelp);
    EXPECT_TRUE(Text().StartsWith(U("帮助主题")));
}

TEST_F(HelpCommandsGuiTest, ContextHelpNamesTheButtonClickedNext) {
    // The rectangle tool's button on the drawing toolbar.
    auto* drawing = dynamic_cast<wxAuiToolBar*>(m_frame->GetAuiManager().GetPane("DrawingBar").window);
    ASSERT_NE(drawing, nullptr);
    const wxRect button = drawing->GetToolRect(ViewCmd::kToolRect);
    ASSERT_FALSE(button.IsEmpty());
    wxUIActionSimulator().MouseMove(drawing->ClientToScreen(button.GetPosition() + wxPoint(button.width / 2, button.height / 2)));
    Settle();
    // The click comes while help mode lasts; it picks nothing else (the tool stays as it was).
    DuringHelpMode([this] {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        m_frame->GetEventHandler()->ProcessEvent(click);
    });
    Command(CHelpCommands::kContextHelp);
    EXPECT_TRUE(HelpInFront());
    EXPECT_TRUE(Text().StartsWith(U("绘制矩形"))) << Text();
    EXPECT_TRUE(Text().Contains(U("矩形")));

    // Shift+F1 starts it from the keyboard; a key ends it with no topic.
    View()->SetPage("");
    m_frame->GetPanelGroup()->ShowPanel("HelpView", false);
    wxEvtHandler* const handler = m_frame->GetEventHandler();
    Key(WXK_F1, wxMOD_SHIFT);
    bool inHelpMode = false;
    DuringHelpMode([this, handler, &inHelpMode] {
        // Help mode holds the pointer and reads the frame's events ahead of the frame's own handlers.
        inHelpMode = m_frame->HasCapture() && m_frame->GetEventHandler() != handler;
        wxKeyEvent escape(wxEVT_KEY_DOWN);
        escape.m_keyCode = WXK_ESCAPE;
        m_frame->GetEventHandler()->ProcessEvent(escape);
    });
    Settle();
    m_timer.Stop();
    EXPECT_TRUE(inHelpMode) << "Shift+F1 did not start help mode";
    EXPECT_FALSE(m_frame->HasCapture());
    EXPECT_EQ(m_frame->GetEventHandler(), handler);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(m_frame->IsPaneShown("HelpView"));
}

}  // namespace
