// The drawing view under real pointer input: the events come from the X server (XTest), so the view's
// mouse capture, the order in which the toolkit delivers a double click and clicks on other windows
// are those a user meets.
#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/uiaction.h>

#include "../EditorGui.h"
#include "editor/model/Canvas.h"
#include "editor/view/DrawTool.h"
#include "editor/view/DrawView.h"
#include "editor/view/SelectTool.h"
#include "editor/view/ViewCommands.h"

namespace {

class RealInputGui : public EditorGui {
protected:
    // The pointer to a client point of a window, as the X server moves it.
    void MoveTo(wxWindow* window, wxPoint client) {
        m_sim.MouseMove(window->ClientToScreen(client));
        Settle();
    }
    void ClickAt(wxWindow* window, wxPoint client) {
        MoveTo(window, client);
        m_sim.MouseClick();
        Settle();
    }
    void DoubleClickAt(wxWindow* window, wxPoint client) {
        MoveTo(window, client);
        m_sim.MouseDblClick();
        Settle();
    }
    // The centre of a toolbar button.
    wxPoint ToolCentre(wxAuiToolBar* bar, int id) const {
        const wxRect r = bar->GetToolRect(id);
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    wxAuiToolBar* DrawingBar() const { return dynamic_cast<wxAuiToolBar*>(m_frame->FindWindowByName("DrawingBar")); }

    wxUIActionSimulator m_sim;
};

}  // namespace

// Two points of a curve are placed; a click on the drawing toolbar's select button then reaches the
// toolbar (not the drawing, where it would be one more point above the page): the select tool is
// chosen and the curve in progress is dropped.
TEST_F(RealInputGui, AToolbarClickDuringACurveChoosesTheToolAndAddsNoPoint) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    Command(ViewCmd::kToolCurve);
    ClickAt(m_window, wxPoint(200, 200));
    MoveTo(m_window, wxPoint(300, 260));
    ClickAt(m_window, wxPoint(300, 260));
    MoveTo(m_window, wxPoint(360, 200));
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kCreate);
    EXPECT_FALSE(m_window->HasCapture()) << "between the clicks the drawing holds no capture";

    wxAuiToolBar* bar = DrawingBar();
    ASSERT_NE(bar, nullptr);
    ClickAt(bar, ToolCentre(bar, ViewCmd::kToolSelect));
    EXPECT_NE(dynamic_cast<CSelectTool*>(view->GetTool()), nullptr) << "the toolbar took the click";
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_EQ(Layer()->GetMemberCount(), 0);
    EXPECT_TRUE(Layer()->m_lstUndoTitles.empty());
}
