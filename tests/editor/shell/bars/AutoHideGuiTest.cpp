// Auto-hide of the main frame's docking panels under a display: the pins on the docked panels'
// captions, a panel unpinned collapsing to a tab on its side while the drawings take its room,
// sliding out over the drawings when its tab is pointed at and back on the timer's rules (its
// handler called directly with the pointer and the focus), docking again where it was when pinned,
// and the state kept across a restart, a layout saved before there were pins loading as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/tokenzr.h>

#include "../../FrameTest.h"
#include "../../GuiCapture.h"
#include "editor/shell/bars/AutoHide.h"
#include "editor/shell/bars/AutoHideLayout.h"
#include "editor/shell/bars/PanelGroup.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/HelpCommands.h"
#include "editor/shell/frame/HelpView.h"
#include "editor/shell/frame/MainFrame.h"

namespace {

using Side = AutoHideLayout::Side;
const wxString kGroup = CPanelGroup::kPaneName;

wxString U(const char* text) { return wxString::FromUTF8(text); }

class AutoHideGuiTest : public FrameTest<> {
protected:
    AutoHideGuiTest() : FrameTest("autohide") {}

    void SetUp() override {
        FrameTest::SetUp();
        // The timer reads the pointer here, not on the display the tests share.
        CAutoHide::SetPointerForTest([this] { return m_pointerAt; });
    }
    void TearDown() override {
        FrameTest::TearDown();
        CAutoHide::SetPointerForTest({});
    }
    void OpenFrame() {
        FrameTest::OpenFrame();
        ASSERT_NE(m_frame->GetAutoHide(), nullptr);
    }
    CAutoHide& Hide() { return *m_frame->GetAutoHide(); }
    CPanelDockManager& Aui() { return m_frame->GetAuiManager(); }
    CPanelGroup* Group() { return m_frame->GetPanelGroup(); }
    // The drawings' area: the frame's centre pane.
    wxRect Drawings() { return m_frame->GetClientWindow()->GetScreenRect(); }

    // A click on a docked pane's pin, as the manager reports it.
    void ClickPin(const wxString& name) {
        wxAuiManagerEvent event(wxEVT_AUI_PANE_BUTTON);
        event.SetManager(&Aui());
        event.SetPane(&Aui().GetPane(name));
        event.SetButton(wxAUI_BUTTON_PIN);
        m_frame->GetEventHandler()->ProcessEvent(event);
        Settle();
    }
    // The pointer moved onto a tab of a strip (as the strip hears it) and left there.
    void PointAt(const wxString& pane, const wxString& page = wxString()) {
        const wxRect tab = Hide().TabRect(pane, page);
        ASSERT_FALSE(tab.IsEmpty()) << pane << " " << page;
        m_pointerAt = tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2);
        wxWindow* strip = nullptr;
        for (int side : {Side::kTop, Side::kRight, Side::kBottom, Side::kLeft})
            if (Hide().GetStrip(side)->GetScreenRect().Contains(tab.GetPosition())) strip = Hide().GetStrip(side);
        ASSERT_NE(strip, nullptr);
        wxMouseEvent motion(wxEVT_MOTION);
        const wxPoint at = strip->ScreenToClient(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2));
        motion.SetPosition(at);
        motion.SetEventObject(strip);
        strip->ProcessWindowEvent(motion);
    }
    // A click on the pin of a slid-out panel's caption.
    void ClickFlyoutPin(const wxString& pane) {
        wxWindow* flyout = Hide().GetFlyout(pane);
        ASSERT_NE(flyout, nullptr);
        const wxSize size = flyout->GetClientSize();
        // The pin stands at the right end of the caption, the first row of pixels under the border.
        const int captionHeight = Aui().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
        const int button = Aui().GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
        const wxPoint pin(size.x - 3 - button / 2, 1 + captionHeight / 2);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent click(type);
            click.SetPosition(pin);
            click.SetEventObject(flyout);
            flyout->ProcessWindowEvent(click);
        }
        Settle();
    }
    // Ticks of the timer with the pointer at 'pointer' and the focus on 'focus'.
    void Ticks(int count, const wxPoint& pointer, wxWindow* focus = nullptr) {
        for (int i = 0; i < count; ++i) Hide().OnTick(pointer, focus);
    }
    // A panel of the test's own docked on a side, as the recovery panel is.
    wxWindow* DockTestPanel(const wxString& name, int direction) {
        auto* panel = new wxPanel(m_frame, wxID_ANY, wxDefaultPosition, wxSize(200, 200));
        panel->SetName(name);
        EXPECT_TRUE(m_frame->AddDockingPane(panel, name, name, direction));
        Aui().Update();
        Settle();
        return panel;
    }
    // The layout value the frame saved, and a saved value written anew.
    std::string Stored(const char* value) {
        CDrawXmlSetting store;
        std::string text;
        EXPECT_TRUE(store.FindKey("Workspace\\MainFrame"));
        store.Read(value, text);
        return text;
    }
    void Store(const char* value, const std::string& text) {
        CDrawXmlSetting store;
        ASSERT_TRUE(store.OpenKey("Workspace\\MainFrame"));
        ASSERT_TRUE(store.Write(value, text));
    }

    wxPoint m_pointerAt{-1000, -1000};
};

TEST_F(AutoHideGuiTest, EveryDockedPanelCarriesAPinAndNoToolbarDoes) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    EXPECT_TRUE(Aui().GetPane(kGroup).HasPinButton());
    // A panel docked on its own: one docked from the start, one taken out of the group and docked.
    DockTestPanel("Recovered", wxLEFT);
    EXPECT_TRUE(Aui().GetPane("Recovered").HasPinButton());
    ASSERT_TRUE(Group()->TakeOut("StyleScheme", m_frame->ClientToScreen(wxPoint(300, 300))));
    Aui().GetPane("StyleScheme").Dock().Bottom();
    Aui().Update();
    Settle();
    EXPECT_TRUE(Aui().GetPane("StyleScheme").HasPinButton());
    const wxAuiPaneInfoArray& panes = Aui().GetAllPanes();
    int toolbars = 0;
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].IsToolbar() || panes[i].dock_direction == wxAUI_DOCK_CENTER) {
            ++toolbars;
            EXPECT_FALSE(panes[i].HasPinButton()) << panes[i].name;
        }
    EXPECT_GE(toolbars, 6);
}

TEST_F(AutoHideGuiTest, UnpinnedThePanelGroupCollapsesToTabsOnItsSideAndTheDrawingsGrow) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    const wxRect before = Drawings();
    const wxRect group = Group()->GetScreenRect();
    ClickPin(kGroup);

    EXPECT_TRUE(Hide().IsUnpinned(kGroup));
    EXPECT_FALSE(Aui().GetPane(kGroup).IsOk());
    EXPECT_FALSE(Group()->IsShownOnScreen());
    EXPECT_TRUE(Aui().FindPane(kGroup).IsShown());  // its tabs show
    // One tab for each panel the group shows, on a narrow strip at the frame's right edge.
    wxWindow* strip = Hide().GetStrip(Side::kRight);
    ASSERT_TRUE(strip->IsShownOnScreen());
    const wxRect on = strip->GetScreenRect();
    EXPECT_LE(on.width, 40);
    EXPECT_GE(on.GetRight(), m_frame->GetScreenRect().GetRight() - 12);
    EXPECT_NEAR(on.y, group.y, 30);
    std::vector<wxString> captions;
    for (const CAutoHide::Tab& tab : Hide().Tabs(Side::kRight)) captions.push_back(tab.caption);
    EXPECT_EQ(captions, (std::vector<wxString>{U("图元属性"), U("模版库"), U("调整方案")}));
    for (int side : {Side::kTop, Side::kBottom, Side::kLeft}) EXPECT_FALSE(Hide().GetStrip(side)->IsShown()) << side;
    // The drawings take the group's room.
    const wxRect after = Drawings();
    EXPECT_EQ(after.x, before.x);
    EXPECT_GE(after.width, before.width + group.width - on.width - 12);
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(Capture(m_frame).SaveFile("test-output/auto-hide-collapsed.png", wxBITMAP_TYPE_PNG));

    // The help panel shown: its tab joins the strip; hidden again, it goes.
    m_frame->TogglePane("HelpView");
    Settle();
    EXPECT_EQ(Hide().Tabs(Side::kRight).size(), 4u);
    m_frame->TogglePane("HelpView");
    Settle();
    EXPECT_EQ(Hide().Tabs(Side::kRight).size(), 3u);

    // Full-screen mode hides the strip with the bars and panels (a slid-out panel slides back), and
    // brings it back with them.
    PointAt(kGroup, "ObjProperty");
    ASSERT_EQ(Hide().GetSlidOut(), kGroup);
    m_frame->ToggleFullScreen();
    Settle();
    Ticks(1, m_pointerAt);
    EXPECT_FALSE(Hide().GetStrip(Side::kRight)->IsShown());
    EXPECT_TRUE(Hide().GetSlidOut().empty());
    m_frame->ToggleFullScreen();
    Settle();
    EXPECT_TRUE(Hide().GetStrip(Side::kRight)->IsShown());
    EXPECT_EQ(Hide().Tabs(Side::kRight).size(), 3u);
}

TEST_F(AutoHideGuiTest, PointedAtItSlidesOutOverTheDrawingsAndBackWhenThePointerAndTheFocusHaveLeft) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    wxWindow* drawingFocus = m_frame->GetClientWindow();
    drawingFocus->SetFocus();
    Settle();
    wxWindow* focused = wxWindow::FindFocus();
    ClickPin(kGroup);
    wxWindow* flyout = Hide().GetFlyout(kGroup);
    ASSERT_NE(flyout, nullptr);
    EXPECT_FALSE(flyout->IsShown());

    // Pointing at the library's tab: the group slides out with the library in front, over the
    // drawings, beside the strip; the focus stays where it was.
    PointAt(kGroup, "DrawStencilBar");
    EXPECT_EQ(Hide().GetSlidOut(), kGroup);
    ASSERT_TRUE(flyout->IsShownOnScreen());
    EXPECT_TRUE(Hide().IsTimerRunning());
    EXPECT_EQ(Group()->GetLayout().Active(), "DrawStencilBar");
    EXPECT_EQ(Group()->GetParent(), flyout);
    const wxRect out = flyout->GetScreenRect(), strip = Hide().GetStrip(Side::kRight)->GetScreenRect();
    EXPECT_TRUE(Drawings().Intersects(out));
    EXPECT_NEAR(out.GetRight() + 1, strip.x, 1);
    EXPECT_GE(out.width, 200);
    EXPECT_EQ(wxWindow::FindFocus(), focused);
    // Painted over the drawings: its caption's colour shows where the drawings' area is.
    Settle();
    EXPECT_EQ(Hide().GetSlidOut(), kGroup);
    const wxImage shot = Capture(m_frame);
    shot.SaveFile("test-output/auto-hide-slid-out.png", wxBITMAP_TYPE_PNG);
    const wxPoint caption = m_frame->ScreenToClient(out.GetPosition() + wxPoint(out.width / 3, 6));
    const wxColour want = Aui().GetArtProvider()->GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR);
    EXPECT_NEAR(shot.GetRed(caption.x, caption.y), want.Red(), 40);
    EXPECT_NEAR(shot.GetBlue(caption.x, caption.y), want.Blue(), 40);

    // Another tab while it is out: the same panel, the other page in front.
    PointAt(kGroup, "StyleScheme");
    EXPECT_EQ(Group()->GetLayout().Active(), "StyleScheme");
    EXPECT_TRUE(flyout->IsShown());

    // The timer's rules: the pointer over the panel or its strip keeps it; off both, it slides back
    // after kLeaveTicks ticks in a row; the pointer back in between starts the count again.
    const wxPoint inside = out.GetPosition() + wxPoint(out.width / 2, out.height / 2);
    const wxPoint onStrip = strip.GetPosition() + wxPoint(strip.width / 2, strip.height - 4);
    const wxPoint away = Drawings().GetPosition() + wxPoint(40, 40);
    Ticks(20, inside);
    Ticks(20, onStrip);
    Ticks(CAutoHide::kLeaveTicks - 1, away);
    Ticks(1, inside);
    Ticks(CAutoHide::kLeaveTicks - 1, away);
    EXPECT_TRUE(flyout->IsShown());
    Ticks(1, away);
    EXPECT_FALSE(flyout->IsShown());
    EXPECT_TRUE(Hide().GetSlidOut().empty());
    EXPECT_FALSE(Hide().IsTimerRunning());
    EXPECT_EQ(Hide().GetStrip(Side::kRight)->IsShown(), true);

    // With the focus in a window inside it, it stays while the pointer is away, and slides back once
    // the focus has left too.
    PointAt(kGroup, "ObjProperty");
    ASSERT_TRUE(flyout->IsShown());
    wxWindow* inPanel = Group()->GetPanel("ObjProperty");
    Ticks(3 * CAutoHide::kLeaveTicks, away, inPanel);
    EXPECT_TRUE(flyout->IsShown());
    Ticks(CAutoHide::kLeaveTicks - 1, away, drawingFocus);
    EXPECT_TRUE(flyout->IsShown());
    Ticks(1, away, drawingFocus);
    EXPECT_FALSE(flyout->IsShown());

    // A click on the tab slides it out too; the frame made smaller, it follows its strip on the
    // next tick.
    const wxRect tab = Hide().TabRect(kGroup, "ObjProperty");
    wxWindow* right = Hide().GetStrip(Side::kRight);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(right->ScreenToClient(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2)));
    click.SetEventObject(right);
    right->ProcessWindowEvent(click);
    ASSERT_TRUE(flyout->IsShown());
    m_pointerAt = right->GetScreenRect().GetPosition() + wxPoint(4, 4);
    m_frame->SetSize(900, 700);
    Settle();
    m_pointerAt = right->GetScreenRect().GetPosition() + wxPoint(4, 4);
    Ticks(1, m_pointerAt);
    EXPECT_TRUE(flyout->IsShown());
    EXPECT_NEAR(flyout->GetScreenRect().GetRight() + 1, right->GetScreenRect().x, 1);
    EXPECT_LE(flyout->GetScreenRect().GetBottom(), m_frame->GetScreenRect().GetBottom());
}

TEST_F(AutoHideGuiTest, PinnedAgainItDocksWhereItWas) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    const wxRect drawings = Drawings();
    const wxAuiPaneInfo docked = Aui().GetPane(kGroup);
    const wxSize size = Group()->GetSize();
    ClickPin(kGroup);
    PointAt(kGroup, "ObjProperty");
    ClickFlyoutPin(kGroup);

    EXPECT_FALSE(Hide().IsUnpinned(kGroup));
    const wxAuiPaneInfo& again = Aui().GetPane(kGroup);
    ASSERT_TRUE(again.IsOk());
    EXPECT_TRUE(again.IsShown());
    EXPECT_TRUE(again.HasPinButton());
    EXPECT_EQ(again.dock_direction, docked.dock_direction);
    EXPECT_EQ(again.dock_layer, docked.dock_layer);
    EXPECT_EQ(again.dock_row, docked.dock_row);
    EXPECT_EQ(again.dock_pos, docked.dock_pos);
    EXPECT_EQ(Group()->GetParent(), m_frame);
    EXPECT_NEAR(Group()->GetSize().x, size.x, 4);
    EXPECT_EQ(Drawings(), drawings);
    EXPECT_FALSE(Hide().GetStrip(Side::kRight)->IsShown());
    EXPECT_EQ(Hide().GetFlyout(kGroup), nullptr);

    // A panel docked on its own on the left: its tab on the left strip, docked there again.
    wxWindow* panel = DockTestPanel("Recovered", wxLEFT);
    const int beside = Drawings().x;
    const wxAuiPaneInfo left = Aui().GetPane("Recovered");
    ClickPin("Recovered");
    ASSERT_TRUE(Hide().IsUnpinned("Recovered"));
    ASSERT_EQ(Hide().Tabs(Side::kLeft).size(), 1u);
    EXPECT_EQ(Hide().Tabs(Side::kLeft)[0].caption, "Recovered");
    EXPECT_TRUE(Hide().GetStrip(Side::kLeft)->IsShownOnScreen());
    EXPECT_LT(Drawings().x, beside - 100);
    PointAt("Recovered");
    const wxRect out = Hide().GetFlyout("Recovered")->GetScreenRect();
    EXPECT_NEAR(out.x, Hide().GetStrip(Side::kLeft)->GetScreenRect().GetRight() + 1, 1);
    EXPECT_TRUE(panel->IsShownOnScreen());
    ClickFlyoutPin("Recovered");
    const wxAuiPaneInfo& back = Aui().GetPane("Recovered");
    ASSERT_TRUE(back.IsOk());
    EXPECT_EQ(back.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(back.dock_layer, left.dock_layer);
    EXPECT_EQ(back.dock_row, left.dock_row);
    EXPECT_FALSE(Hide().GetStrip(Side::kLeft)->IsShown());

    // The view menu's toggle of an unpinned panel hides and shows its tab.
    ClickPin("Recovered");
    const int toggle = m_frame->GetPaneToggleCommand("Recovered");
    ASSERT_NE(toggle, wxID_NONE);
    Command(toggle);
    EXPECT_FALSE(m_frame->IsPaneShown("Recovered"));
    EXPECT_TRUE(Hide().IsUnpinned("Recovered"));
    EXPECT_FALSE(Hide().GetStrip(Side::kLeft)->IsShown());
    Command(toggle);
    EXPECT_TRUE(m_frame->IsPaneShown("Recovered"));
    EXPECT_TRUE(Hide().GetStrip(Side::kLeft)->IsShown());
}

TEST_F(AutoHideGuiTest, APanelOutOfItsDockStaysAPanelOfTheFrame) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    // A tab dragged out of the slid-out group floats on its own, and stays when the group slides back.
    ClickPin(kGroup);
    PointAt(kGroup, "StyleScheme");
    ASSERT_TRUE(Group()->TakeOut("StyleScheme", m_frame->ClientToScreen(wxPoint(200, 200))));
    Settle();
    const wxAuiPaneInfo& floating = Aui().GetPane("StyleScheme");
    ASSERT_TRUE(floating.IsOk());
    EXPECT_TRUE(floating.IsFloating());
    Ticks(CAutoHide::kLeaveTicks, Drawings().GetPosition() + wxPoint(600, 40));
    EXPECT_TRUE(Hide().GetSlidOut().empty());
    Settle();
    EXPECT_TRUE(Group()->GetPanel("StyleScheme")->IsShownOnScreen());
    EXPECT_EQ(Hide().Tabs(Side::kRight).size(), 2u);

    // Help (F1) in a slid-out panel docked on its own names that panel.
    wxWindow* panel = DockTestPanel("Recovered", wxLEFT);
    ClickPin("Recovered");
    PointAt("Recovered");
    m_frame->GetHelpCommands()->ShowTopicOf(panel, wxDefaultPosition);
    auto* help = dynamic_cast<CDrawHelpView*>(Group()->GetPanel("HelpView"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->ToText().Strip(wxString::leading).StartsWith("Recovered")) << help->ToText();

    // A panel that goes while unpinned (as a template's panels go with their drawing) takes its tab
    // with it, slid out or not.
    panel->Destroy();
    Settle();
    EXPECT_FALSE(Hide().IsUnpinned("Recovered"));
    EXPECT_TRUE(Hide().GetSlidOut().empty());
    EXPECT_FALSE(Hide().GetStrip(Side::kLeft)->IsShown());
    EXPECT_EQ(Hide().GetFlyout("Recovered"), nullptr);
    EXPECT_EQ(Hide().SaveState().find("Recovered"), std::string::npos);
}

TEST_F(AutoHideGuiTest, TheUnpinnedPanelsAndTheirPlacesAreKeptAcrossARestart) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    // The style schemes out of the group, docked at the bottom; both unpinned.
    ASSERT_TRUE(Group()->TakeOut("StyleScheme", m_frame->ClientToScreen(wxPoint(300, 300))));
    Aui().GetPane("StyleScheme").Dock().Bottom().Layer(1).Row(0).Position(0);
    Aui().Update();
    Settle();
    const wxSize group = Group()->GetSize();
    ClickPin(kGroup);
    const wxSize scheme = Group()->GetPanel("StyleScheme")->GetSize();  // as wide as the strip leaves it
    ClickPin("StyleScheme");
    ASSERT_TRUE(Hide().IsUnpinned("StyleScheme"));
    Restart();

    const std::string saved = "PanelGroup:right,0,0,0," + std::to_string(group.x) + "," + std::to_string(group.y) +
                              ";StyleScheme:bottom,1,0,0," + std::to_string(scheme.x) + "," + std::to_string(scheme.y);
    EXPECT_EQ(Stored("AutoHide"), saved);
    EXPECT_TRUE(Hide().IsUnpinned(kGroup));
    EXPECT_TRUE(Hide().IsUnpinned("StyleScheme"));
    EXPECT_EQ(Hide().Tabs(Side::kRight).size(), 2u);
    ASSERT_EQ(Hide().Tabs(Side::kBottom).size(), 1u);
    EXPECT_EQ(Hide().Tabs(Side::kBottom)[0].caption, U("调整方案"));
    EXPECT_TRUE(Hide().GetStrip(Side::kBottom)->IsShownOnScreen());
    EXPECT_FALSE(Group()->IsShownOnScreen());

    // Pinned, each docks where it was docked before the restart.
    ASSERT_TRUE(Hide().Pin("StyleScheme"));
    const wxAuiPaneInfo& bottom = Aui().GetPane("StyleScheme");
    EXPECT_EQ(bottom.dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_EQ(bottom.dock_layer, 1);
    EXPECT_FALSE(bottom.IsFloating());
    Settle();
    EXPECT_NEAR(Group()->GetPanel("StyleScheme")->GetSize().y, scheme.y, 4);
    ASSERT_TRUE(Hide().Pin(kGroup));
    EXPECT_EQ(Aui().GetPane(kGroup).dock_direction, wxAUI_DOCK_RIGHT);
    Settle();
    EXPECT_NEAR(Group()->GetSize().x, group.x, 4);
    // Nothing unpinned: the next start finds them docked.
    Restart();
    EXPECT_EQ(Stored("AutoHide"), "");
    EXPECT_FALSE(Hide().IsUnpinned(kGroup));
    EXPECT_EQ(Aui().GetPane("StyleScheme").dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_TRUE(Group()->IsShownOnScreen());
}

TEST_F(AutoHideGuiTest, ALayoutSavedBeforeThereWerePinsLoadsAsBefore) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    CloseFrame();
    // The layout as a frame without auto-hide saved it: no strips, no pins, no unpinned panels.
    wxString old;
    wxStringTokenizer parts(wxString::FromUTF8(Stored("Layout")), "|");
    wxAuiManager reader;
    while (parts.HasMoreTokens()) {
        const wxString part = parts.GetNextToken();
        if (!part.StartsWith("name=")) {
            old += part + "|";
            continue;
        }
        if (part.StartsWith("name=AutoHide_")) continue;
        wxAuiPaneInfo pane;
        reader.LoadPaneInfo(part, pane);
        pane.PinButton(false);
        old += reader.SavePaneInfo(pane) + "|";
    }
    ASSERT_FALSE(old.Contains("AutoHide"));
    Store("Layout", old.ToStdString(wxConvUTF8));
    {
        CDrawXmlSetting store;
        ASSERT_TRUE(store.FindKey("Workspace\\MainFrame"));
        ASSERT_TRUE(store.DeleteValue("AutoHide"));
    }
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    const wxAuiPaneInfo& pane = Aui().GetPane(kGroup);
    ASSERT_TRUE(pane.IsOk());
    EXPECT_TRUE(pane.IsShown());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_TRUE(pane.HasPinButton());
    for (int side : {Side::kTop, Side::kRight, Side::kBottom, Side::kLeft})
        EXPECT_FALSE(Hide().GetStrip(side)->IsShown()) << side;

    // A text that cannot be read unpins nothing; a name that is no panel is left out.
    CloseFrame();
    Store("AutoHide", "PanelGroup:middle,0,0,0,280,400");
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    EXPECT_FALSE(Hide().IsUnpinned(kGroup));
    CloseFrame();
    Store("AutoHide", "Nothing:left,0,0,0,100,100;PanelGroup:right,0,0,0,300,400");
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    EXPECT_TRUE(Hide().IsUnpinned(kGroup));
    EXPECT_EQ(Hide().SaveState(), "PanelGroup:right,0,0,0,300,400");
}

}  // namespace
