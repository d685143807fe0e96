// The frame as it talks to the user: the status bar's prompt of the menu item or toolbar button pointed
// at, the title naming the active drawing, the window menu greyed without drawings, and a drawing file
// that does not open, which never shows a tab, not even behind its message.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "../../FrameTest.h"
#include "../../GuiCapture.h"
#include "../../view/QuietServices.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/CommandPrompts.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/view/ViewCommands.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

// The quiet services that also tell when a message is shown.
class WitnessServices : public QuietServices {
public:
    using QuietServices::QuietServices;
    void ShowMessage(const std::string& text) override {
        QuietServices::ShowMessage(text);
        if (onMessage) onMessage();
    }
    std::function<void()> onMessage;
};

class FrameStatusGuiTest : public FrameTest<WitnessServices> {
protected:
    FrameStatusGuiTest() : FrameTest("status") {}
    void SetUp() override {
        FrameTest::SetUp();
        OpenFrame(1600, 1000);  // wide enough for every bar's buttons
    }
    void TearDown() override {
        CloseFrame(/*destroy=*/true);
        FrameTest::TearDown();
    }

    wxString Message() const { return m_frame->GetStatusBar()->GetStatusText(0); }
    // The tabs' texts in order.
    std::vector<wxString> Tabs() const {
        std::vector<wxString> tabs;
        wxAuiNotebook* book = m_frame->GetNotebook();
        for (size_t i = 0; book && i < book->GetPageCount(); ++i) tabs.push_back(book->GetPageText(i));
        return tabs;
    }
    // The title as the frame sets it when it is idle.
    wxString Title() {
        Settle();
        wxIdleEvent idle;
        m_frame->ProcessWindowEvent(idle);
        return m_frame->GetTitle();
    }
    std::string WriteDrawing(const std::string& name) {
        CDrawDoc doc;
        doc.OnNewDocument();
        const std::string path = (m_dir / name).string();
        EXPECT_TRUE(doc.WriteDocFile(path));
        return path;
    }
    // The menu's items (submenus' too) once it has asked the frame for their states.
    std::vector<wxMenuItem*> UpdatedItems(wxMenu* menu) {
        menu->UpdateUI(m_frame);
        std::vector<wxMenuItem*> items;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator()) continue;
            if (item->IsSubMenu()) {
                for (wxMenuItem* inner : UpdatedItems(item->GetSubMenu())) items.push_back(inner);
                continue;
            }
            items.push_back(item);
        }
        return items;
    }
    wxMenu* Menu(const char* title) {
        wxMenuBar* bar = m_frame->GetMenuBar();
        const int index = bar->FindMenu(U(title));
        return index == wxNOT_FOUND ? nullptr : bar->GetMenu(size_t(index));
    }
    // The pointer on a toolbar, in the bar's client pixels.
    static void MoveOn(wxWindow* bar, wxPoint at) {
        wxMouseEvent event(wxEVT_MOTION);
        event.SetPosition(at);
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
    }
    static void Leave(wxWindow* bar) {
        wxMouseEvent event(wxEVT_LEAVE_WINDOW);
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
    }
    void Highlight(int id, wxMenu* menu) {
        wxMenuEvent event(wxEVT_MENU_HIGHLIGHT, id, menu);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    }
    void CloseMenu(wxMenu* menu) {
        wxMenuEvent event(wxEVT_MENU_CLOSE, 0, menu);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    }
};

TEST_F(FrameStatusGuiTest, EveryMenuItemShowsItsPromptWhilePointedAt) {
    const wxString idle = U(CommandPrompts::kIdleMessage);
    ASSERT_EQ(Message(), idle);
    wxMenuBar* bar = m_frame->GetMenuBar();
    size_t items = 0;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        for (wxMenuItem* item : UpdatedItems(bar->GetMenu(i))) {
            Highlight(item->GetId(), item->GetMenu());
            const wxString shown = Message();
            EXPECT_NE(shown, idle) << item->GetItemLabelText().utf8_string();
            EXPECT_FALSE(shown.empty()) << item->GetItemLabelText().utf8_string();
            EXPECT_EQ(shown.Find('\n'), wxNOT_FOUND) << item->GetItemLabelText().utf8_string();
            ++items;
        }
        // Nothing pointed at any more, and the menu closed: the idle message again.
        Highlight(wxID_NONE, bar->GetMenu(i));
        EXPECT_EQ(Message(), idle);
        Highlight(ViewCmd::kToolRect, bar->GetMenu(i));
        CloseMenu(bar->GetMenu(i));
        EXPECT_EQ(Message(), idle);
    }
    EXPECT_GT(items, 120u);
    // The prompts are the strings' texts before their line breaks.
    const struct {
        int id;
        const char* prompt;
    } cases[] = {
        {ViewCmd::kToolPathText, "汇制曲线文本"},
        {ViewCmd::kToolPentacle, "绘制任意角度的星形"},
        {ViewCmd::kToolColumn, "绘制圆柱"},
        {ViewCmd::kToolLines, "线条(关联线条)"},
        {ViewCmd::kToolArcArrow, "绘制弧形箭头"},
        {ViewCmd::kToolRoundText, "圆弧文本"},
        {ViewCmd::kToolFill, "填充调整工具"},
        {ViewCmd::Cmd(33063), "显示隐藏配色方案"},
    };
    for (const auto& c : cases) {
        Highlight(c.id, nullptr);
        EXPECT_EQ(Message(), U(c.prompt)) << c.prompt;
    }
    // An entry of the bars menu names what it shows and hides.
    Highlight(ViewCmd::kToolRect, nullptr);
    wxMenuItem* first = m_frame->GetBarsMenu()->FindItemByPosition(0);
    Highlight(first->GetId(), m_frame->GetBarsMenu());
    EXPECT_EQ(Message(), U("显示或隐藏主工具条"));
}

TEST_F(FrameStatusGuiTest, EveryToolbarButtonShowsItsPromptWhilePointedAt) {
    const wxString idle = U(CommandPrompts::kIdleMessage);
    // A user toolbar with a command of the menus too.
    CToolBarSet& bars = m_frame->GetCustomization().ToolBars();
    const int user = bars.NewUserBar(U("我的工具"));
    ASSERT_GE(user, 0);
    ASSERT_TRUE(bars.AddCommand(CToolBarSet::UserBarName(user), ViewCmd::kToolPentacle));
    Settle();
    size_t buttons = 0, pointed = 0;
    for (const wxString& name : bars.BarNames()) {
        CToolBar* bar = bars.GetBar(name);
        ASSERT_NE(bar, nullptr);
        for (size_t i = 0; i < bar->GetToolCount(); ++i) {
            wxAuiToolBarItem* item = bar->FindToolByIndex(int(i));
            // (Buttons beyond the bar's end are in its overflow menu, not to be pointed at.)
            if (item->GetKind() == wxITEM_SEPARATOR || item->GetWindow() || !bar->GetToolFitsByIndex(int(i))) continue;
            const wxRect rect = bar->GetToolRect(item->GetId());
            MoveOn(bar, rect.GetLeftTop() + wxPoint(rect.width / 2, rect.height / 2));
            const wxString shown = Message();
            EXPECT_NE(shown, idle) << name << " " << item->GetId();
            EXPECT_EQ(shown, CommandPrompts::Prompt(item->GetId())) << name << " " << item->GetId();
            ++buttons;
            if (item->GetId() == ViewCmd::kToolPentacle) {
                EXPECT_EQ(shown, U("绘制任意角度的星形"));
            }
        }
        Leave(bar);
        EXPECT_EQ(Message(), idle) << name;
        EXPECT_GT(buttons, pointed) << name;
        pointed = buttons;
    }
    EXPECT_GT(buttons, 40u);
    // The panels' own toolbars (the object properties', the stencil libraries') tell which button the
    // pointer is over as native toolbars do.
    std::vector<wxToolBar*> panelBars;
    std::function<void(wxWindow*)> find = [&](wxWindow* w) {
        if (auto* tb = dynamic_cast<wxToolBar*>(w)) panelBars.push_back(tb);
        for (wxWindow* child : w->GetChildren()) find(child);
    };
    find(m_frame);
    EXPECT_GE(panelBars.size(), 2u);
    for (wxToolBar* tb : panelBars) {
        for (size_t i = 0; i < tb->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = tb->GetToolByPos(int(i));
            tb->OnMouseEnter(tool->GetId());
            EXPECT_EQ(Message(), CommandPrompts::Prompt(tool->GetId())) << tool->GetShortHelp();
            EXPECT_NE(Message(), idle) << tool->GetShortHelp();
        }
        tb->OnMouseEnter(wxID_ANY);
        EXPECT_EQ(Message(), idle);
    }
}

TEST_F(FrameStatusGuiTest, TheTitleNamesTheActiveDrawing) {
    const std::string a = WriteDrawing("first.vec");
    const std::string b = WriteDrawing("second.vec");
    EXPECT_EQ(Title(), "Korvo");
    ASSERT_NE(OpenStartupDrawing(*m_manager, wxString::FromUTF8(a)), nullptr);
    EXPECT_EQ(Title(), "first.vec - Korvo");
    const wxDocument* untitled = m_manager->CreateDocument(wxString(), wxDOC_NEW);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(Title(), untitled->GetUserReadableName() + " - Korvo");
    ASSERT_NE(m_manager->CreateDocument(wxString::FromUTF8(b), wxDOC_SILENT), nullptr);
    EXPECT_EQ(Title(), "second.vec - Korvo");
    // Another tab chosen.
    m_frame->GetNotebook()->SetSelection(0);
    EXPECT_EQ(Title(), "first.vec - Korvo");
    // Saved under a new name.
    auto* doc = dynamic_cast<CDrawDoc*>(m_manager->GetCurrentDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->DoSave(wxString::FromUTF8((m_dir / "renamed.vec").string()), true));
    EXPECT_EQ(Title(), "renamed.vec - Korvo");
    // Every drawing closed.
    ASSERT_TRUE(m_manager->CloseDocuments(true));
    EXPECT_EQ(Title(), "Korvo");
}

TEST_F(FrameStatusGuiTest, TheWindowMenuIsGreyedWithoutADrawing) {
    wxMenu* window = Menu("窗口(&W)");
    ASSERT_NE(window, nullptr);
    const std::vector<int> onDrawings = {CMainFrame::kWindowClose, CMainFrame::kWindowCloseAll,
                                         CMainFrame::kWindowNext, CMainFrame::kWindowPrevious, kCmdShowTemplateBars};
    const auto states = [&] {
        std::vector<bool> enabled;
        for (int id : onDrawings) {
            bool found = false;
            for (wxMenuItem* item : UpdatedItems(window))
                if (item->GetId() == id) found = true, enabled.push_back(item->IsEnabled());
            EXPECT_TRUE(found) << id;
        }
        return enabled;
    };
    EXPECT_EQ(states(), std::vector<bool>(onDrawings.size(), false));
    // The window dialog stays enabled.
    for (wxMenuItem* item : UpdatedItems(window)) {
        if (item->GetId() == ViewCmd::Cmd(32804)) {
            EXPECT_TRUE(item->IsEnabled());
        }
    }
    ASSERT_NE(OpenStartupDrawing(*m_manager, wxString()), nullptr);
    Settle();
    EXPECT_EQ(states(), std::vector<bool>(onDrawings.size(), true));
    ASSERT_TRUE(m_manager->CloseDocuments(true));
    Settle();
    EXPECT_EQ(states(), std::vector<bool>(onDrawings.size(), false));
}

TEST_F(FrameStatusGuiTest, AFileThatDoesNotOpenNeverShowsATab) {
    const std::string good = WriteDrawing("good.vec");
    const std::string other = (m_dir / "bad.vec").string();
    std::ofstream(other) << "no drawing";
    ASSERT_NE(OpenStartupDrawing(*m_manager, wxString::FromUTF8(good)), nullptr);
    ASSERT_EQ(Tabs(), std::vector<wxString>{"good.vec"});
    std::vector<std::vector<wxString>> tabsAtMessage;
    m_services->onMessage = [&] { tabsAtMessage.push_back(Tabs()); };
    struct Case {
        const char* what;
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"no drawing", other, CDrawDoc::kMsgWrongFormat},
        {"missing", (m_dir / "missing.vec").string(), CDrawDoc::kMsgOpenFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tabsAtMessage.clear();
        m_services->messages.clear();
        // As the open dialog's choice is opened.
        EXPECT_EQ(m_manager->CreateDocument(wxString::FromUTF8(c.path), 0), nullptr);
        EXPECT_EQ(m_services->messages, std::vector<std::string>{c.message});
        // Behind the message only the drawing that was open.
        EXPECT_EQ(tabsAtMessage, std::vector<std::vector<wxString>>{{"good.vec"}});
        Settle();
        EXPECT_EQ(Tabs(), std::vector<wxString>{"good.vec"});
        EXPECT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    }
    // A good drawing opened the same way shows what it holds in its own tab.
    const std::string second = WriteDrawing("second.vec");
    ASSERT_NE(m_manager->CreateDocument(wxString::FromUTF8(second), 0), nullptr);
    Settle();
    EXPECT_EQ(Tabs(), (std::vector<wxString>{"good.vec", "second.vec"}));
    ASSERT_NE(m_manager->GetCurrentDocument(), nullptr);
    EXPECT_EQ(m_manager->GetCurrentDocument()->GetFilename(), wxString::FromUTF8(second));
}

TEST_F(FrameStatusGuiTest, AStartWithABadFileSaysSoOverTheNewDrawing) {
    const std::string bad = (m_dir / "bad.vec").string();
    std::ofstream(bad) << "no drawing";
    std::vector<std::vector<wxString>> tabsAtMessage;
    m_services->onMessage = [&] { tabsAtMessage.push_back(Tabs()); };
    wxDocument* doc = OpenStartupDrawing(*m_manager, wxString::FromUTF8(bad));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(m_services->messages, std::vector<std::string>{CDrawDoc::kMsgWrongFormat});
    // The message comes when the new empty drawing, the one that stays, is in its tab.
    const wxString untitled = doc->GetUserReadableName();
    EXPECT_EQ(tabsAtMessage, std::vector<std::vector<wxString>>{{untitled}});
    Settle();
    EXPECT_EQ(Tabs(), std::vector<wxString>{untitled});
}

}  // namespace
