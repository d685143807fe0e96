// The tabbed panel group of the main frame under a display: the four panels as tabs of one group on a
// first start with the help panel hidden, a tab moved among the tabs with the real pointer, one dragged
// out floating on its own and coming back when let go over the group, the layout kept across a restart, the group's close box,
// and the check marks of the panels' commands (none in a menu; a toolbar button shows the panel).
// Docking back: a floating panel dragged by its caption over the group's caption, tabs or body shows
// the group as where it lands and joins it there; near a side of the frame it docks there, on the
// sides it may dock on; a double click on its caption puts it back where it was docked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/uiaction.h>

#include "../../FrameTest.h"
#include "../../GuiCapture.h"
#include "editor/shell/bars/PanelGroup.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/view/ViewCommands.h"

namespace {

using Names = std::vector<std::string>;

// Whether two pictures have the same pixels (both must be there).
bool SamePixels(const wxBitmapBundle& a, const wxBitmapBundle& b) {
    if (!a.IsOk() || !b.IsOk()) return false;
    const wxImage x = a.GetBitmap(wxSize(16, 16)).ConvertToImage(), y = b.GetBitmap(wxSize(16, 16)).ConvertToImage();
    if (x.GetSize() != y.GetSize()) return false;
    const size_t bytes = size_t(x.GetWidth()) * size_t(x.GetHeight()) * 3;
    return std::equal(x.GetData(), x.GetData() + bytes, y.GetData());
}

// The panels' commands: object properties, stencil libraries, help panel, style schemes.
const int kPanelCommands[] = {ViewCmd::Cmd(32900), ViewCmd::Cmd(33002), ViewCmd::Cmd(33043), ViewCmd::Cmd(33063)};

class PanelGroupGuiTest : public FrameTest<> {
protected:
    PanelGroupGuiTest() : FrameTest("panels") {}
    CPanelGroup* Group() const { return m_frame->GetPanelGroup(); }
    // The screen rectangle of the tab of 'panel'.
    wxRect TabRect(const wxString& panel) {
        wxWindow* page = Group()->GetPanel(panel);
        for (wxWindow* child : Group()->GetChildren())
            if (auto* tabs = dynamic_cast<wxAuiTabCtrl*>(child))
                for (size_t i = 0; i < tabs->GetPageCount(); ++i) {
                    const wxAuiNotebookPage& p = tabs->GetPage(i);
                    if (p.window == page) return wxRect(tabs->ClientToScreen(p.rect.GetPosition()), p.rect.GetSize());
                }
        return {};
    }
    // The real pointer, moved in small steps with the events handled after each.
    void MoveTo(wxUIActionSimulator& sim, wxPoint from, wxPoint to, int steps = 12) {
        for (int i = 1; i <= steps; ++i) {
            sim.MouseMove(from + (to - from) * i / steps);
            Settle();
        }
    }
    KeepPointer m_pointer;
    wxAuiFloatingFrame* FloatingFrameOf(const wxString& panel) {
        const wxAuiPaneInfo& pane = m_frame->GetAuiManager().GetPane(panel);
        return pane.IsOk() ? dynamic_cast<wxAuiFloatingFrame*>(pane.frame) : nullptr;
    }
    CPanelDockManager& Manager() { return static_cast<CPanelDockManager&>(m_frame->GetAuiManager()); }
    CPanelFloatingFrame* Floating(const wxString& panel) { return dynamic_cast<CPanelFloatingFrame*>(FloatingFrameOf(panel)); }
    // A panel taken out of the group, floating in the middle of the frame.
    CPanelFloatingFrame* TakeOut(const wxString& panel) {
        EXPECT_TRUE(Group()->TakeOut(panel, m_frame->ClientToScreen(wxPoint(300, 250))));
        Settle();
        return Floating(panel);
    }
    // A point of the frame's client area on the screen.
    wxPoint At(int x, int y) { return m_frame->ClientToScreen(wxPoint(x, y)); }
    // The middle of the frame's left, right and top edges (where wxAUI docks along the edge).
    wxPoint LeftEdge() { return At(2, m_frame->GetClientSize().y / 2); }
    wxPoint RightEdge() { return At(m_frame->GetClientSize().x - 2, m_frame->GetClientSize().y / 2); }
    wxPoint TopEdge() { return At(m_frame->GetClientSize().x / 2, 2); }
    // The caption of a floating panel, in its frame and on the screen.
    wxPoint CaptionPoint(CPanelFloatingFrame* frame) {
        const wxRect caption = frame->CaptionRect();
        return frame->ClientToScreen(wxPoint(caption.x + 40, caption.y + caption.height / 2));
    }
    // The caption's double click, as the frame gets it.
    void DoubleClick(CPanelFloatingFrame* frame) {
        const wxRect caption = frame->CaptionRect();
        ASSERT_FALSE(caption.IsEmpty());
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        click.SetPosition(wxPoint(caption.x + 40, caption.y + caption.height / 2));
        click.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(click);
        Settle();
    }
    const wxAuiPaneInfo& Pane(const wxString& name) { return m_frame->GetAuiManager().GetPane(name); }
};

TEST_F(PanelGroupGuiTest, FirstStartShowsTheFourPanelsAsTabsOfOneGroup) {
    OpenFrame();
    CPanelGroup* group = Group();
    ASSERT_NE(group, nullptr);
    // One pane, docked on the right, showing the three tabs; the help panel is a hidden member.
    const wxAuiPaneInfo& pane = m_frame->GetAuiManager().GetPane(CPanelGroup::kPaneName);
    ASSERT_TRUE(pane.IsOk());
    EXPECT_TRUE(pane.IsShown());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_RIGHT);
    ASSERT_EQ(group->GetPageCount(), 3u);
    const char* tabs[] = {"图元属性", "模版库", "调整方案"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(group->GetPageText(i), wxString::FromUTF8(tabs[i]));
    EXPECT_EQ(group->GetSelection(), 0);
    EXPECT_EQ(pane.caption, wxString::FromUTF8("图元属性"));
    for (const char* name : {"ObjProperty", "DrawStencilBar", "StyleScheme", "HelpView"}) {
        SCOPED_TRACE(name);
        wxWindow* panel = group->GetPanel(name);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetParent(), group);  // in the group's notebook, no pane of its own
        EXPECT_FALSE(m_frame->GetAuiManager().GetPane(panel).IsOk());
    }
    EXPECT_FALSE(group->GetPanel("HelpView")->IsShown());
    EXPECT_FALSE(m_frame->IsPaneShown("HelpView"));
    // Each tab shows its panel's small picture, each its own, and the group's caption the active one's.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(group->GetPageBitmap(i).IsOk()) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(SamePixels(group->GetPageBitmap(i), group->GetPageBitmap(j))) << i << " " << j;
    }
    EXPECT_TRUE(SamePixels(pane.icon, group->GetPageBitmap(0)));
    // The group stands at the frame's right edge, below the toolbars.
    const wxRect inFrame(m_frame->ScreenToClient(group->GetScreenPosition()), group->GetSize());
    EXPECT_GT(inFrame.x, m_frame->GetClientSize().x / 2);
    EXPECT_GE(inFrame.GetRight(), m_frame->GetClientSize().x - 8);
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(Capture(m_frame).SaveFile("test-output/panel-group.png", wxBITMAP_TYPE_PNG));

    // The help panel's toggle gives it its tab, at the end; a second toggle takes it away.
    Command(ViewCmd::Cmd(33043));
    ASSERT_EQ(group->GetPageCount(), 4u);
    EXPECT_EQ(group->GetPageText(3), wxString::FromUTF8("实时在线帮助"));
    EXPECT_EQ(group->GetSelection(), 0);  // shown, not activated
    Command(ViewCmd::Cmd(33043));
    EXPECT_EQ(group->GetPageCount(), 3u);
}

TEST_F(PanelGroupGuiTest, ATabDraggedOutFloatsAndComesBackWhenLetGoOverTheGroup) {
    OpenFrame();
    wxUIActionSimulator sim;
    // A tab moved among the tabs keeps its new place: "调整方案" onto the first tab.
    const wxRect last = TabRect("StyleScheme"), first = TabRect("ObjProperty");
    ASSERT_FALSE(last.IsEmpty());
    sim.MouseMove(last.GetPosition() + wxPoint(last.width / 2, last.height / 2));
    Settle();
    sim.MouseDown();
    Settle();
    MoveTo(sim, last.GetPosition() + wxPoint(last.width / 2, last.height / 2), first.GetPosition() + wxPoint(6, first.height / 2));
    sim.MouseUp();
    Settle();
    EXPECT_EQ(Group()->GetLayout().Tabs(), (Names{"StyleScheme", "ObjProperty", "DrawStencilBar"}));
    EXPECT_TRUE(Group()->GetLayout().Out().empty());

    // Drag the tab "模版库" to the middle of the frame.
    const wxRect tab = TabRect("DrawStencilBar");
    ASSERT_FALSE(tab.IsEmpty());
    const wxPoint start = tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2);
    const wxPoint drop = m_frame->ClientToScreen(wxPoint(m_frame->GetClientSize().x / 3, m_frame->GetClientSize().y / 3));
    sim.MouseMove(start);
    Settle();
    sim.MouseDown();
    Settle();
    MoveTo(sim, start, drop);
    sim.MouseUp();
    Settle();
    EXPECT_EQ(Group()->GetLayout().Tabs(), (Names{"StyleScheme", "ObjProperty"}));
    EXPECT_EQ(Group()->GetLayout().Out(), (Names{"DrawStencilBar"}));
    wxAuiFloatingFrame* floating = FloatingFrameOf("DrawStencilBar");
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(m_frame->IsPaneShown("DrawStencilBar"));
    // Its own caption shows the picture its tab had.
    EXPECT_TRUE(SamePixels(m_frame->GetAuiManager().GetPane("DrawStencilBar").icon,
                           Group()->GetIcon("DrawStencilBar")));
    EXPECT_TRUE(Group()->GetIcon("DrawStencilBar").IsOk());
    EXPECT_LT((floating->GetScreenPosition() - drop).x, 60);
    EXPECT_TRUE(floating->GetScreenRect().Contains(drop + wxPoint(10, 10)));

    // Moved with the button held until the pointer is over the group, then let go: a tab again, last.
    const wxPoint over = Group()->GetScreenRect().GetPosition() + wxPoint(Group()->GetSize().x / 2, 60);
    sim.MouseMove(drop);
    sim.MouseDown();
    Settle();
    // The frame follows the pointer as a window manager moves it; wxAUI takes only small steps for a
    // drag (larger ones are the window jumping), so the last steps are small.
    const wxPoint at = floating->GetScreenPosition();
    for (int i = 1; i <= 16; ++i) {
        const wxPoint pointer = i <= 12 ? drop + (over - wxPoint(8, 0) - drop) * i / 12 : over - wxPoint(2 * (16 - i), 0);
        sim.MouseMove(pointer);
        floating->Move(at + (pointer - drop));
        Settle();
    }
    sim.MouseUp();
    Settle();
    EXPECT_EQ(Group()->GetLayout().Tabs(), (Names{"StyleScheme", "ObjProperty", "DrawStencilBar"}));
    EXPECT_TRUE(Group()->GetLayout().Out().empty());
    EXPECT_FALSE(m_frame->GetAuiManager().GetPane("DrawStencilBar").IsOk());
    EXPECT_EQ(Group()->GetPanel("DrawStencilBar")->GetParent(), Group());
    EXPECT_EQ(Group()->GetCurrentPage(), Group()->GetPanel("DrawStencilBar"));
}

TEST_F(PanelGroupGuiTest, TheLayoutIsKeptAcrossARestart) {
    OpenFrame();
    const wxPoint floatAt = m_frame->ClientToScreen(wxPoint(200, 250));
    ASSERT_TRUE(Group()->TakeOut("StyleScheme", floatAt));
    Settle();
    // The last shown tab cannot leave: nothing would be left to drop it on.
    ASSERT_TRUE(Group()->TakeOut("DrawStencilBar", floatAt + wxPoint(300, 0)));
    EXPECT_FALSE(Group()->TakeOut("ObjProperty", floatAt));
    Group()->ShowPanel("HelpView", true, /*activate=*/true);
    Settle();
    const wxRect floating = FloatingFrameOf("StyleScheme")->GetScreenRect();
    Restart();

    EXPECT_EQ(Group()->GetLayout().Save(), "members=ObjProperty,HelpView;out=StyleScheme,DrawStencilBar;active=HelpView");
    ASSERT_EQ(Group()->GetPageCount(), 2u);
    EXPECT_EQ(Group()->GetCurrentPage(), Group()->GetPanel("HelpView"));
    EXPECT_EQ(m_frame->GetAuiManager().GetPane(CPanelGroup::kPaneName).caption, wxString::FromUTF8("实时在线帮助"));
    wxAuiFloatingFrame* scheme = FloatingFrameOf("StyleScheme");
    ASSERT_NE(scheme, nullptr);
    // The panes keep their small pictures (a saved layout holds none); a floating one's title bar too.
    EXPECT_TRUE(SamePixels(m_frame->GetAuiManager().GetPane("StyleScheme").icon, Group()->GetIcon("StyleScheme")));
    EXPECT_EQ(scheme->GetIcons().GetIconCount(), 1u);
    EXPECT_EQ(scheme->GetScreenRect(), floating);
    EXPECT_TRUE(m_frame->IsPaneShown("DrawStencilBar"));

    // Back in the group, the next start finds it there; without a settings file the first-start
    // group comes back.
    ASSERT_TRUE(Group()->PutBack("StyleScheme", 0));
    Restart();
    EXPECT_EQ(Group()->GetLayout().Tabs(), (Names{"StyleScheme", "ObjProperty", "HelpView"}));
    EXPECT_TRUE(SamePixels(m_frame->GetAuiManager().GetPane(CPanelGroup::kPaneName).icon,
                           Group()->GetIcon(Group()->GetLayout().Active())));
    EXPECT_FALSE(m_frame->GetAuiManager().GetPane("StyleScheme").IsOk());
    CloseFrame();
    CDrawXmlSetting::UserRoot().Clear();
    OpenFrame();
    EXPECT_EQ(Group()->GetLayout().Save(), "members=ObjProperty,DrawStencilBar,StyleScheme,-HelpView;out=;active=ObjProperty");
}

TEST_F(PanelGroupGuiTest, TheCloseBoxHidesTheActiveTab) {
    OpenFrame();
    Group()->SetSelection(1);
    Settle();
    EXPECT_EQ(Group()->GetLayout().Active(), "DrawStencilBar");
    wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
    close.SetManager(&m_frame->GetAuiManager());
    close.SetPane(&m_frame->GetAuiManager().GetPane(CPanelGroup::kPaneName));
    m_frame->GetEventHandler()->ProcessEvent(close);
    Settle();
    EXPECT_TRUE(close.GetVeto());
    EXPECT_EQ(Group()->GetLayout().Tabs(), (Names{"ObjProperty", "StyleScheme"}));
    EXPECT_EQ(Group()->GetLayout().Active(), "StyleScheme");
    EXPECT_FALSE(m_frame->IsPaneShown("DrawStencilBar"));
    // The last tab closed: the group goes until a panel is shown again.
    for (int i = 0; i < 2; ++i) {
        wxAuiManagerEvent again(wxEVT_AUI_PANE_CLOSE);
        again.SetManager(&m_frame->GetAuiManager());
        again.SetPane(&m_frame->GetAuiManager().GetPane(CPanelGroup::kPaneName));
        m_frame->GetEventHandler()->ProcessEvent(again);
    }
    Settle();
    EXPECT_FALSE(m_frame->GetAuiManager().GetPane(CPanelGroup::kPaneName).IsShown());
    Command(ViewCmd::Cmd(33063));
    EXPECT_TRUE(m_frame->GetAuiManager().GetPane(CPanelGroup::kPaneName).IsShown());
    EXPECT_EQ(Group()->GetLayout().Tabs(), (Names{"StyleScheme"}));
}

TEST_F(PanelGroupGuiTest, PanelCommandsCheckToolbarButtonsButNoMenuEntries) {
    OpenFrame();
    // Every menu entry of a panel's command carries no check mark, in the view menu and the help menu.
    wxMenuBar* menus = m_frame->GetMenuBar();
    int entries = 0;
    std::function<void(wxMenu*)> visit = [&](wxMenu* menu) {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->GetSubMenu()) visit(item->GetSubMenu());
            for (int command : kPanelCommands)
                if (item->GetId() == command) {
                    ++entries;
                    EXPECT_FALSE(item->IsCheckable()) << item->GetItemLabelText();
                }
        }
    };
    for (size_t i = 0; i < menus->GetMenuCount(); ++i) visit(menus->GetMenu(i));
    EXPECT_EQ(entries, 5);  // four in "工具条和面板", the help panel again in the help menu
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);

    // The same commands put on a toolbar by the customisation: each button shows whether its panel
    // is shown.
    CToolBarSet& bars = m_frame->GetCustomization().ToolBars();
    const int index = bars.NewUserBar(wxString::FromUTF8("面板"));
    ASSERT_GE(index, 0);
    for (int command : kPanelCommands) ASSERT_TRUE(bars.AddCommand(CToolBarSet::UserBarName(index), command));
    wxAuiToolBar* bar = bars.GetUserBar(index);
    for (int command : kPanelCommands) EXPECT_EQ(bar->FindTool(command)->GetKind(), wxITEM_CHECK) << command;
    auto refresh = [&] {
        Settle();
        wxIdleEvent idle;
        bar->ProcessWindowEvent(idle);
    };
    refresh();
    const bool firstStart[] = {true, true, false, true};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bar->GetToolToggled(kPanelCommands[i]), firstStart[i]) << i;
    Command(kPanelCommands[0]);
    Command(kPanelCommands[2]);
    refresh();
    EXPECT_FALSE(bar->GetToolToggled(kPanelCommands[0]));
    EXPECT_TRUE(bar->GetToolToggled(kPanelCommands[2]));
    // A panel out of the group: its own pane's visibility.
    ASSERT_TRUE(Group()->TakeOut("StyleScheme", m_frame->ClientToScreen(wxPoint(300, 300))));
    m_frame->TogglePane("StyleScheme");
    refresh();
    EXPECT_FALSE(bar->GetToolToggled(kPanelCommands[3]));
    EXPECT_FALSE(m_frame->GetAuiManager().GetPane("StyleScheme").IsShown());
}

TEST_F(PanelGroupGuiTest, AFloatingPanelShowsWhereItLandsAndJoinsTheGroupOverItsCaptionTabsOrBody) {
    OpenFrame();
    struct Case {
        const char* where;
        std::function<wxPoint()> point;
        Names tabs;  // after the style schemes joined the group there
    };
    const Case cases[] = {
        {"the group's caption", [this] { return Manager().PaneScreenRect(Group()).GetPosition() + wxPoint(60, 6); },
         {"ObjProperty", "DrawStencilBar", "StyleScheme"}},
        {"the first tab", [this] { const wxRect tab = TabRect("ObjProperty"); return tab.GetPosition() + wxPoint(8, tab.height / 2); },
         {"StyleScheme", "ObjProperty", "DrawStencilBar"}},
        {"the group's body", [this] { return Group()->GetScreenRect().GetPosition() + wxPoint(Group()->GetSize().x / 2, 120); },
         {"ObjProperty", "DrawStencilBar", "StyleScheme"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        CPanelFloatingFrame* floating = TakeOut("StyleScheme");
        ASSERT_NE(floating, nullptr);
        const wxRect group = Manager().PaneScreenRect(Group());
        const wxPoint at = c.point();
        ASSERT_TRUE(group.Contains(at));
        // Over the middle of the frame: no place to land, no hint.
        floating->DragTo(At(400, 300));
        EXPECT_TRUE(Manager().GetShownHint().IsEmpty());
        // Over the group: the hint covers the group, caption included.
        floating->DragTo(at);
        EXPECT_EQ(Manager().GetShownHint(), group);
        floating->DropAt(at);
        Settle();
        EXPECT_TRUE(Manager().GetShownHint().IsEmpty());
        EXPECT_EQ(Group()->GetLayout().Tabs(), c.tabs);
        EXPECT_FALSE(Pane("StyleScheme").IsOk());
        EXPECT_EQ(Group()->GetCurrentPage(), Group()->GetPanel("StyleScheme"));
    }
}

TEST_F(PanelGroupGuiTest, APanelDraggedByItsCaptionWithTheRealPointerJoinsTheGroup) {
    OpenFrame();
    CPanelFloatingFrame* floating = TakeOut("DrawStencilBar");
    ASSERT_NE(floating, nullptr);
    // Pressed on its caption, moved in a few large steps onto the group's caption, let go.
    wxUIActionSimulator sim;
    const wxPoint start = CaptionPoint(floating);
    const wxPoint target = Manager().PaneScreenRect(Group()).GetPosition() + wxPoint(80, 6);
    const wxPoint frameAt = floating->GetScreenPosition();
    sim.MouseMove(start);
    Settle();
    sim.MouseDown();
    Settle();
    MoveTo(sim, start, target, 4);
    // The frame follows the pointer and the hint shows the group.
    EXPECT_EQ(floating->GetScreenPosition(), frameAt + (target - start));
    EXPECT_EQ(Manager().GetShownHint(), Manager().PaneScreenRect(Group()));
    sim.MouseUp();
    Settle();
    EXPECT_EQ(Group()->GetLayout().Tabs(), (Names{"ObjProperty", "StyleScheme", "DrawStencilBar"}));
    EXPECT_FALSE(Pane("DrawStencilBar").IsOk());
}

TEST_F(PanelGroupGuiTest, ACaptionPressReadLateHoldsTheFrameWhereItWasPressed) {
    // The editor reads a press on the caption late (busy laying out the frame) while the pointer has gone
    // on: the press's own place holds the frame, and the caption stays under the pointer from then on.
    OpenFrame();
    CPanelFloatingFrame* floating = TakeOut("DrawStencilBar");
    ASSERT_NE(floating, nullptr);
    const wxRect caption = floating->CaptionRect();
    const wxPoint grip(caption.x + 40, caption.y + caption.height / 2);  // in the frame
    const wxPoint grab = floating->ClientToScreen(grip) - floating->GetPosition();
    const auto mouse = [&](wxEventType type, const wxPoint& screen) {
        wxMouseEvent event(type);
        event.SetPosition(floating->ScreenToClient(screen));
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        event.SetEventObject(floating);
        floating->GetEventHandler()->ProcessEvent(event);
        Settle();
    };
    const auto where = [](const wxPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
    wxUIActionSimulator sim;
    const struct {
        const char* name;
        wxPoint gone;      // where the pointer has gone from the press when the press is read
        wxPoint released;  // where the button is let go, from the press (read with the press)
        bool moves;        // the real pointer moves on to 'gone' + (-60, -100) before the release
    } cases[] = {
        {"the pointer gone down, then moved up", {0, 200}, {}, true},
        {"the pointer gone right, then moved up", {150, 0}, {}, true},
        {"a whole drag read at once", {-120, -70}, {-120, -70}, false},
        {"a click read at once, the pointer gone on", {-200, 150}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxPoint frameAt = floating->GetPosition();
        const wxPoint pressed = floating->ClientToScreen(grip);
        sim.MouseMove(pressed + c.gone);
        Settle();
        mouse(wxEVT_LEFT_DOWN, pressed);
        wxPoint at = pressed + c.released;  // where the caption is let go
        if (c.moves) {
            at = pressed + c.gone + wxPoint(-60, -100);
            MoveTo(sim, pressed + c.gone, at, 6);
            // The caption under the pointer: the frame where the press put it, moved with the pointer.
            EXPECT_EQ(where(floating->GetPosition()), where(at - grab));
        }
        mouse(wxEVT_LEFT_UP, at);
        EXPECT_EQ(where(floating->GetPosition()), where(frameAt + (at - pressed)));
        EXPECT_TRUE(Pane("DrawStencilBar").IsFloating());
    }
}

TEST_F(PanelGroupGuiTest, APanelDocksOnTheSidesItMayAndTheGroupWhereOneOfItsPanelsMay) {
    OpenFrame();
    // The group, holding the properties, docks on every side.
    EXPECT_EQ(Group()->GetGroupSides(), wxALL);
    const wxAuiPaneInfo& group = Pane(CPanelGroup::kPaneName);
    EXPECT_TRUE(group.IsLeftDockable() && group.IsRightDockable() && group.IsTopDockable() && group.IsBottomDockable());
    EXPECT_EQ(Group()->GetSides("DrawStencilBar"), wxLEFT);
    EXPECT_EQ(Group()->GetSides("StyleScheme"), wxLEFT);
    EXPECT_EQ(Group()->GetSides("ObjProperty"), wxALL);
    EXPECT_EQ(Group()->GetSides("HelpView"), wxALL);

    // The template library out of the group: not on the right or at the top, on the left.
    CPanelFloatingFrame* library = TakeOut("DrawStencilBar");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(Pane("DrawStencilBar").IsLeftDockable());
    EXPECT_FALSE(Pane("DrawStencilBar").IsRightDockable() || Pane("DrawStencilBar").IsTopDockable() ||
                 Pane("DrawStencilBar").IsBottomDockable());
    for (const wxPoint& refused : {RightEdge(), TopEdge()}) {
        library->DragTo(refused);
        EXPECT_TRUE(Manager().GetShownHint().IsEmpty());
        EXPECT_EQ(Manager().FindLanding(Group()->GetPanel("DrawStencilBar"), refused, wxPoint(40, 8)).kind,
                  CPanelDockManager::Landing::kNone);
    }
    library->DropAt(RightEdge());
    Settle();
    ASSERT_TRUE(Pane("DrawStencilBar").IsFloating());
    library->DragTo(LeftEdge());
    const wxRect hint = Manager().GetShownHint();
    ASSERT_FALSE(hint.IsEmpty());
    EXPECT_LT(hint.x - m_frame->GetScreenPosition().x, 20);
    library->DropAt(LeftEdge());
    Settle();
    ASSERT_TRUE(Pane("DrawStencilBar").IsDocked());
    EXPECT_EQ(Pane("DrawStencilBar").dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_LT(m_frame->ScreenToClient(Group()->GetPanel("DrawStencilBar")->GetScreenPosition()).x, 20);

    // The properties out of the group dock on the right too, beside the group; the group, left with
    // the style schemes only, now docks on the left only.
    CPanelFloatingFrame* properties = TakeOut("ObjProperty");
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(Group()->GetGroupSides(), wxLEFT);
    EXPECT_FALSE(Pane(CPanelGroup::kPaneName).IsRightDockable());
    EXPECT_TRUE(Pane(CPanelGroup::kPaneName).IsLeftDockable());
    properties->DragTo(RightEdge());
    EXPECT_FALSE(Manager().GetShownHint().IsEmpty());
    properties->DropAt(RightEdge());
    Settle();
    EXPECT_EQ(Pane("ObjProperty").dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_TRUE(Pane("ObjProperty").IsDocked());

    // The sides are the program's, not the saved layout's.
    Restart();
    EXPECT_TRUE(Pane("DrawStencilBar").IsDocked());
    EXPECT_EQ(Pane("DrawStencilBar").dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_FALSE(Pane("DrawStencilBar").IsRightDockable() || Pane("DrawStencilBar").IsTopDockable());
    EXPECT_TRUE(Pane("ObjProperty").IsTopDockable() && Pane("ObjProperty").IsLeftDockable());
    EXPECT_EQ(Group()->GetGroupSides(), wxLEFT);
}

TEST_F(PanelGroupGuiTest, ADoubleClickOnAFloatingCaptionPutsThePanelBackWhereItWasDocked) {
    OpenFrame();
    // Taken out of the group: back among the tabs, at its former place.
    CPanelFloatingFrame* library = TakeOut("DrawStencilBar");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(Group()->GetLayout().Tabs(), (Names{"ObjProperty", "StyleScheme"}));
    DoubleClick(library);
    EXPECT_EQ(Group()->GetLayout().Tabs(), (Names{"ObjProperty", "DrawStencilBar", "StyleScheme"}));
    EXPECT_FALSE(Pane("DrawStencilBar").IsOk());

    // Docked on the left, then floated by its docked caption: back on the left.
    CPanelFloatingFrame* properties = TakeOut("ObjProperty");
    ASSERT_NE(properties, nullptr);
    properties->DropAt(LeftEdge());
    Settle();
    ASSERT_EQ(Pane("ObjProperty").dock_direction, wxAUI_DOCK_LEFT);
    ASSERT_TRUE(Pane("ObjProperty").IsDocked());
    const wxRect docked = Group()->GetPanel("ObjProperty")->GetScreenRect();
    m_frame->GetAuiManager().GetPane("ObjProperty").Float().FloatingPosition(At(400, 300));
    m_frame->GetAuiManager().Update();
    Settle();
    properties = Floating("ObjProperty");
    ASSERT_NE(properties, nullptr);
    DoubleClick(properties);
    EXPECT_TRUE(Pane("ObjProperty").IsDocked());
    EXPECT_EQ(Pane("ObjProperty").dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(Group()->GetPanel("ObjProperty")->GetScreenRect(), docked);
    EXPECT_EQ(Group()->GetLayout().Out(), Names{"ObjProperty"});

    // The former place among the tabs is kept across a restart too.
    CPanelFloatingFrame* schemes = TakeOut("StyleScheme");
    ASSERT_NE(schemes, nullptr);
    Restart();
    schemes = Floating("StyleScheme");
    ASSERT_NE(schemes, nullptr);
    EXPECT_EQ(Group()->GetLayout().Tabs(), Names{"DrawStencilBar"});
    DoubleClick(schemes);
    EXPECT_EQ(Group()->GetLayout().Tabs(), (Names{"DrawStencilBar", "StyleScheme"}));
}

}  // namespace
