// Pointer events sent astray: the toolkit hands a toolbar, while it holds the pointer or right after,
// the events the user made on the drawing before it took the pointer. With the routing filter, a press
// that reaches the drawing toolbar outside it goes to the drawing under it, with the moves and the
// release after it; events that belong to the toolbar stay there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/aui/auibar.h>

#include "../ShellFrameFixture.h"
#include "editor/shell/frame/MouseRouting.h"
#include "editor/view/DrawTool.h"
#include "editor/view/DrawWindow.h"

namespace {

class MouseRoutingGuiTest : public ShellFrameTest {
protected:
    void SetUp() override {
        ShellFrameTest::SetUp();
        m_view = Open();
        ASSERT_NE(m_view, nullptr);
        m_bar = m_frame->GetAuiManager().GetPane("DrawingBar").window;
        ASSERT_NE(m_bar, nullptr);
        m_window = m_view->GetWindow();
        // What reaches each window, in its own client pixels.
        for (wxWindow* w : {m_bar, m_window})
            for (auto type : {wxEVT_LEFT_DOWN, wxEVT_MOTION, wxEVT_LEFT_UP})
                w->Bind(type, [this, w](wxMouseEvent& event) {
                    m_seen.push_back(Name(w, event.GetEventType(), event.GetPosition()));
                    event.Skip();
                });
        wxCommandEvent rectangle(wxEVT_MENU, ViewCmd::kToolRect);
        rectangle.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(rectangle);
        Settle();
    }
    std::string Name(wxWindow* w, wxEventType type, wxPoint p) const {
        const char* what = type == wxEVT_LEFT_DOWN ? "down" : type == wxEVT_LEFT_UP ? "up" : "move";
        return std::string(w == m_bar ? "bar " : "drawing ") + what + " " + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    // An event as the toolkit gives it to the toolbar, at a point given in the drawing's client pixels.
    void ToBar(wxEventType type, wxPoint onDrawing) {
        wxMouseEvent event(type);
        event.SetPosition(m_bar->ScreenToClient(m_window->ClientToScreen(onDrawing)));
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(m_bar);
        m_bar->ProcessWindowEvent(event);
    }
    wxPoint OnBar(wxPoint onDrawing) const { return m_bar->ScreenToClient(m_window->ClientToScreen(onDrawing)); }
    int Figures() const { return GetLayer()->GetMemberCount(); }
    CCanvas* GetLayer() const { return dynamic_cast<CDrawDoc*>(m_view->GetDocument())->GetCurrentLayer(); }

    CDrawView* m_view = nullptr;
    wxWindow* m_bar = nullptr;
    wxWindow* m_window = nullptr;
    std::vector<std::string> m_seen;
};

TEST_F(MouseRoutingGuiTest, ADragThatReachesTheToolbarOutsideItDrawsOnTheDrawingUnderIt) {
    CMouseRouting routing;
    m_seen.clear();
    ToBar(wxEVT_LEFT_DOWN, {200, 160});
    ToBar(wxEVT_MOTION, {300, 232});
    ToBar(wxEVT_LEFT_UP, {400, 300});
    Settle();
    const std::vector<std::string> seen = {"drawing down 200,160", "drawing move 300,232", "drawing up 400,300"};
    EXPECT_EQ(m_seen, seen);
    EXPECT_EQ(Figures(), 1);

    // The gesture ended with its release: a move that reaches the toolbar outside it afterwards stays.
    m_seen.clear();
    ToBar(wxEVT_MOTION, {500, 300});
    EXPECT_EQ(m_seen, std::vector<std::string>{Name(m_bar, wxEVT_MOTION, OnBar({500, 300}))});
}

TEST_F(MouseRoutingGuiTest, EventsThatBelongToTheToolbarStayThere) {
    CMouseRouting routing;
    struct Case {
        const char* name;
        bool barHoldsPointer;
        std::vector<std::pair<wxEventType, wxPoint>> events;  // points in the toolbar's client pixels
    };
    const wxPoint outside = OnBar({200, 160}), outsideToo = OnBar({400, 300});
    auto* bar = dynamic_cast<wxAuiToolBar*>(m_bar);
    ASSERT_NE(bar, nullptr);
    const wxRect button = bar->GetToolRect(ViewCmd::kToolEllipse);
    const wxPoint onButton(button.x + button.width / 2, button.y + button.height / 2);
    const Case cases[] = {
        // A press on the toolbar itself (its ellipse button), dragged out and released on the drawing.
        {"press inside", false, {{wxEVT_LEFT_DOWN, onButton}, {wxEVT_MOTION, outside}, {wxEVT_LEFT_UP, outsideToo}}},
        // The toolbar holds the pointer: what the user does outside it while it does is its own.
        {"held", true, {{wxEVT_LEFT_DOWN, outside}, {wxEVT_MOTION, outsideToo}, {wxEVT_LEFT_UP, outsideToo}}},
        // Moves and a release without a press given back.
        {"no press", false, {{wxEVT_MOTION, outside}, {wxEVT_LEFT_UP, outsideToo}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.barHoldsPointer) m_bar->CaptureMouse();
        m_seen.clear();
        std::vector<std::string> expected;
        for (const auto& [type, at] : c.events) {
            wxMouseEvent event(type);
            event.SetPosition(at);
            event.m_leftDown = type != wxEVT_LEFT_UP;
            event.SetEventObject(m_bar);
            m_bar->ProcessWindowEvent(event);
            expected.push_back(Name(m_bar, type, at));
        }
        if (m_bar->HasCapture()) m_bar->ReleaseMouse();
        Settle();
        EXPECT_EQ(m_seen, expected);
        EXPECT_EQ(Figures(), 0);
    }
}

}  // namespace
