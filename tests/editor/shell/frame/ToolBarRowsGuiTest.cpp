// The toolbars on the screens the editor is used on: with the frame as large as a screen of 1600 x 1000,
// 1280 x 1024 or 1024 x 768, every bar shown lies inside the frame's client area, each of its buttons
// is on it or in the menu of the button at its end (its controls are on it), and every bar that the
// bars' menu shows checked is on the screen. The rows laid for a narrow frame go back to the rows
// arranged when the frame is wide again.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/menu.h>

#include "../ShellFrameFixture.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeToolBars.h"

namespace {

using BarPlace = CMainFrame::BarPlace;

class ToolBarRowsGuiTest : public ShellFrameTest {
protected:
    void Resize(int width, int height) {
        m_frame->SetSize(0, 0, width, height);
        for (int i = 0; i < 50 && m_frame->GetSize() != wxSize(width, height); ++i) Settle();
        Settle();
        ASSERT_EQ(m_frame->GetSize(), wxSize(width, height));
    }
    // The frame's client area on the screen.
    wxRect ClientOnScreen() const { return wxRect(m_frame->ClientToScreen(wxPoint(0, 0)), m_frame->GetClientSize()); }
    // The rows the docked toolbars take.
    size_t Rows() {
        std::set<std::pair<int, int>> rows;
        wxAuiPaneInfoArray& panes = m_frame->GetAuiManager().GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (panes[i].IsToolbar() && panes[i].IsShown() && panes[i].IsDocked())
                rows.insert({panes[i].dock_direction, panes[i].dock_row});
        return rows.size();
    }
    // Every fault of the bars at the frame's present size, one a line.
    std::vector<std::string> Faults() {
        std::vector<std::string> faults;
        const wxRect client = ClientOnScreen();
        for (const wxString& name : m_frame->GetPaneNames()) {
            wxAuiPaneInfo& pane = m_frame->GetAuiManager().GetPane(name);
            auto* bar = dynamic_cast<wxAuiToolBar*>(pane.window);
            if (!bar) continue;
            const std::string what = name.utf8_string();
            // A bar shown as checked is on the screen.
            wxUpdateUIEvent update(m_frame->GetPaneToggleCommand(name));
            update.SetEventObject(m_frame);
            m_frame->ProcessWindowEvent(update);
            if (update.GetChecked() != pane.IsShown()) faults.push_back(what + ": the menu's check differs from the bar");
            if (!update.GetChecked()) continue;
            const wxRect rect = bar->GetScreenRect();
            if (!bar->IsShownOnScreen() || !client.Contains(rect)) {
                faults.push_back(what + " lies at " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                                 std::to_string(rect.width) + "x" + std::to_string(rect.height) + ", out of the client area " +
                                 std::to_string(client.width) + "x" + std::to_string(client.height));
                continue;
            }
            // Each item on the bar, or in the menu of its end button.
            wxAuiToolBarItemArray overflow;
            for (size_t i = 0; i < bar->GetToolCount(); ++i)
                if (!bar->GetToolFitsByIndex(int(i))) overflow.Add(*bar->FindToolByIndex(int(i)));
            wxMenu menu;
            if (!overflow.IsEmpty()) CToolBar::FillOverflowMenu(bar, overflow, menu);
            for (size_t i = 0; i < bar->GetToolCount(); ++i) {
                const wxAuiToolBarItem* item = bar->FindToolByIndex(int(i));
                const int kind = item->GetKind();
                if (kind == wxITEM_SEPARATOR || item->GetId() == wxID_ANY) continue;  // spacers and labels too
                if (bar->GetToolFitsByIndex(int(i))) continue;
                if (bar->GetOverflowVisible() && menu.FindItem(item->GetId())) continue;
                faults.push_back(what + ": item " + std::to_string(item->GetId()) + " (" +
                                 item->GetShortHelp().utf8_string() + item->GetLabel().utf8_string() +
                                 ") is neither on the bar nor in its menu");
            }
        }
        return faults;
    }
};

TEST_F(ToolBarRowsGuiTest, EveryBarsCommandsAreReachableOnEachScreen) {
    const struct {
        int width, height;
    } screens[] = {{1600, 1000}, {1280, 1024}, {1024, 768}, {1600, 1000}};
    size_t rowsArranged = 0;
    for (const auto& s : screens) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        SCOPED_TRACE(size);
        Resize(s.width, s.height);
        if (!rowsArranged) rowsArranged = Rows();
        SaveShot(m_frame, "toolbar-rows-" + size + ".png");
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
    // Wide again: the rows as they were arranged.
    EXPECT_EQ(Rows(), rowsArranged);
}

TEST_F(ToolBarRowsGuiTest, ABarShownOnANarrowFrameComesOnTheScreen) {
    Resize(1024, 768);
    const int toggle = m_frame->GetPaneToggleCommand("AlignSnapBar");
    for (int i = 0; i < 2; ++i) {
        Command(toggle);
        Settle();
        SCOPED_TRACE(i ? "shown again" : "hidden");
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
    EXPECT_TRUE(m_frame->IsPaneShown("AlignSnapBar"));
}

TEST_F(ToolBarRowsGuiTest, TheLayoutKeepsTheRowsAsArrangedNotAsANarrowFrameLaysThem) {
    Resize(1600, 1000);
    const size_t arranged = Rows();
    Resize(1024, 768);
    ASSERT_GT(Rows(), arranged);
    m_frame->SaveLayout();
    ASSERT_TRUE(m_frame->RestoreLayout());
    Settle();
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    Resize(1600, 1000);
    EXPECT_EQ(Rows(), arranged);
}

// The rows themselves, with no display needed.
TEST(ToolBarRows, ARowsLastBarIsCutWhereItsCombosStayElseRowsThatDoNotFitGoOnBelow) {
    // A bar: its row, position, length and the shortest it may be cut to.
    const auto place = [](const char* name, int row, int position, int length, int shortest, bool shown = true) {
        BarPlace p;
        p.name = name;
        p.direction = 1;
        p.layer = 10;
        p.row = row;
        p.position = position;
        p.length = length;
        p.shortest = shortest;
        p.shown = shown;
        return p;
    };
    const auto text = [](const std::vector<BarPlace>& places) {
        std::string t;
        for (const BarPlace& p : places)
            t += p.name.utf8_string() + ":" + std::to_string(p.row) + "/" + std::to_string(p.position) + "/" +
                 std::to_string(p.length) + " ";
        return t;
    };
    const std::vector<BarPlace> arranged = {place("main", 0, 0, 600, 600), place("format", 0, 600, 700, 500),
                                            place("drawing", 1, 0, 500, 60), place("adjust", 1, 500, 400, 250),
                                            place("align", 1, 900, 300, 60)};
    const struct {
        int room;
        std::vector<BarPlace> bars;
        const char* fitted;
    } cases[] = {
        // Wide enough: as arranged.
        {1600, arranged, "main:0/0/600 format:0/600/700 drawing:1/0/500 adjust:1/500/400 align:1/900/300 "},
        // The last bar of a row cut at the end, its combos still on it.
        {1280, arranged, "main:0/0/600 format:0/600/680 drawing:1/0/500 adjust:1/500/400 align:1/900/300 "},
        // A bar whose combos would be cut goes on below; the rows after it move down.
        {1024, arranged, "main:0/0/600 format:1/0/700 drawing:2/0/500 adjust:2/500/400 align:2/900/124 "},
        // A bar longer than the room alone: cut to it.
        {650, arranged, "main:0/0/600 format:1/0/650 drawing:2/0/500 adjust:3/0/400 align:3/400/250 "},
        // A hidden bar takes no room (and stays in its place among the others).
        {1280,
         {place("main", 0, 0, 600, 600), place("format", 0, 600, 700, 700, false), place("drawing", 0, 1300, 500, 500)},
         "main:0/0/600 format:0/600/700 drawing:0/600/500 "},
        // A row that fits keeps its gaps; the order given does not matter.
        {1024, {place("b", 0, 700, 200, 200), place("a", 0, 100, 300, 300)}, "a:0/100/300 b:0/700/200 "},
        // So does a row whose last bar ends exactly at the room.
        {900, {place("b", 0, 700, 200, 200), place("a", 0, 100, 300, 300)}, "a:0/100/300 b:0/700/200 "},
    };
    for (const auto& c : cases) EXPECT_EQ(text(CMainFrame::FitBarPlaces(c.bars, c.room)), c.fitted) << c.room;
}

}  // namespace
