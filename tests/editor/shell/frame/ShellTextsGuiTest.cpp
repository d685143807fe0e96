// The shell's texts as a user meets them, in the running main frame: where the toolbar menu opens (its
// entries: CustomizeGuiTest), the customise buttons of built-in and user toolbars, the drawing bar's tooltips, the object
// property panel before any figure was chosen, and the about box.
#include <gtest/gtest.h>

#include <map>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/propgrid/manager.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "../../FrameTest.h"
#include "../../GuiCapture.h"
#include "editor/shell/bars/ObjPropertyBar.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/frame/AboutDlg.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/view/ViewCommands.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

class ShellTextsGuiTest : public FrameTest<> {
protected:
    ShellTextsGuiTest() : FrameTest("texts") {}
    CToolBarSet& Bars() { return m_frame->GetCustomization().ToolBars(); }
};

TEST_F(ShellTextsGuiTest, TheToolbarMenuOpensBesideTheBarsButNotOverTheDrawings) {
    OpenFrame();
    m_manager->CreateDocument(wxString(), wxDOC_NEW);
    Settle();
    const CCustomization& c = m_frame->GetCustomization();
    // Right of the last bar of each row of the top dock, where no bar is (the property bar hidden leaves
    // room beside the standard bar at any frame width).
    m_frame->TogglePane("FormatBar");
    Settle();
    const wxSize client = m_frame->GetClientSize();
    std::map<int, wxRect> rows;  // a row of the top dock: the span of its bars
    const wxAuiPaneInfoArray& panes = m_frame->GetAuiManager().GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].IsToolbar() && panes[i].IsShown() && panes[i].dock_direction == wxAUI_DOCK_TOP)
            rows[panes[i].dock_row] = rows.count(panes[i].dock_row) ? rows[panes[i].dock_row].Union(panes[i].rect)
                                                                    : panes[i].rect;
    int beside = 0;
    for (const auto& [row, span] : rows) {
        if (span.GetRight() + 20 >= client.x) continue;
        const wxPoint point((span.GetRight() + client.x) / 2, span.y + span.height / 2);
        for (size_t i = 0; i < panes.GetCount(); ++i)
            ASSERT_FALSE(panes[i].IsShown() && panes[i].window->GetRect().Contains(point)) << panes[i].name;
        EXPECT_TRUE(c.IsToolbarDockArea(point)) << row;
        ++beside;
    }
    EXPECT_GT(beside, 0);
    // Below the bars: the drawings' tabs and the drawing itself.
    const wxRect drawings = m_frame->GetClientWindow()->GetRect();
    EXPECT_FALSE(c.IsToolbarDockArea(drawings.GetPosition() + wxPoint(20, 10)));
    EXPECT_FALSE(c.IsToolbarDockArea(wxPoint(drawings.x + drawings.width / 2, drawings.y + drawings.height / 2)));
}

TEST_F(ShellTextsGuiTest, UserToolbarsOfferCustomizeAndTheBuiltInBarsTheirOwnText) {
    OpenFrame();
    const int index = Bars().NewUserBar(U("甲"));
    ASSERT_GE(index, 0);
    EXPECT_EQ(Bars().GetUserBar(index)->GetCustomizeText(), "Customize...");
    for (const CToolBarSet::BarSpec& spec : CToolBarSet::BuiltInBars())
        EXPECT_EQ(Bars().GetBar(spec.name)->GetCustomizeText(), U("自定义...")) << spec.name;
    // A user toolbar made afresh (a command added) keeps it.
    ASSERT_TRUE(Bars().AddCommand(CToolBarSet::UserBarName(index), ViewCmd::kToolRect));
    EXPECT_EQ(Bars().GetUserBar(index)->GetCustomizeText(), "Customize...");
}

TEST_F(ShellTextsGuiTest, TheStarToolIsCalledStar) {
    OpenFrame();
    wxAuiToolBarItem* star = Bars().GetBar("DrawingBar")->FindTool(ViewCmd::kToolPentacle);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetShortHelp(), U("星形"));
}

TEST_F(ShellTextsGuiTest, ThePropertyPanelInvitesAChoiceUntilAFigureIsChosen) {
    OpenFrame();
    // A new drawing is active and has nothing selected: the panel keeps its opening category.
    m_manager->CreateDocument(wxString(), wxDOC_NEW);
    Settle();
    wxPropertyGrid* grid = m_frame->GetPropertyBar()->GetGrid()->GetGrid();
    ASSERT_EQ(grid->GetRoot()->GetChildCount(), 1u);
    EXPECT_EQ(grid->GetRoot()->Item(0)->GetLabel(), U("调整 选择图形的属性"));
    EXPECT_TRUE(grid->GetRoot()->Item(0)->IsCategory());
    m_frame->GetPropertyBar()->SetObject(nullptr);
    EXPECT_EQ(grid->GetRoot()->GetChildCount(), 1u);
}

TEST_F(ShellTextsGuiTest, TheAboutBoxShowsTheIconTheVersionAndItsWholeTitle) {
    OpenFrame();
    CAboutDlg about(m_frame);
    EXPECT_EQ(about.GetTitle(), U("关于 Korvo"));
    const wxStaticText* line = nullptr;
    const wxStaticBitmap* icon = nullptr;
    const wxButton* ok = nullptr;
    for (wxWindow* child : about.GetChildren()) {
        if (auto* t = dynamic_cast<wxStaticText*>(child)) line = t;
        if (auto* b = dynamic_cast<wxStaticBitmap*>(child)) icon = b;
        if (auto* b = dynamic_cast<wxButton*>(child)) ok = b;
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetLabel(), "Korvo Version 2.0");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetBitmap().GetSize(), wxSize(32, 32));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetId(), wxID_OK);
    // Room for the title in bold beside a title bar's icon and three buttons (24 pixels each and more).
    const wxFont bold = about.GetFont().Bold();
    int titleWidth = 0, titleHeight = 0;
    about.GetTextExtent(about.GetTitle(), &titleWidth, &titleHeight, nullptr, nullptr, &bold);
    EXPECT_GE(about.GetSize().x, titleWidth + 4 * 24);
    // Shown, everything stands inside it, the button whole.
    about.Show();
    Settle();
    const wxRect inside(wxPoint(0, 0), about.GetClientSize());
    EXPECT_TRUE(inside.Contains(line->GetRect()));
    EXPECT_TRUE(inside.Contains(icon->GetRect()));
    EXPECT_TRUE(inside.Contains(ok->GetRect()));
    EXPECT_GE(ok->GetSize().y, ok->GetBestSize().y);
    about.Hide();
}

}  // namespace
