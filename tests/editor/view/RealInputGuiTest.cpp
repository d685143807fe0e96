// The drawing view under real pointer input: the events come from the X server (XTest), so the view's
// mouse capture, the order in which the toolkit delivers a double click and clicks on other windows
// are those a user meets.
#include <gtest/gtest.h>

#include <cmath>

#include <wx/aui/auibar.h>
#include <wx/scrolbar.h>
#include <wx/uiaction.h>

#include "../EditorGui.h"
#include "../model/ModelTestShapes.h"
#include "editor/model/Canvas.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawLinkLine.h"
#include "editor/shapes/text/DrawDimension.h"
#include "editor/view/DrawTool.h"
#include "editor/view/Rulers.h"
#include "editor/view/DrawView.h"
#include "editor/view/RectTool.h"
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
    // A drag with the left button through a point halfway.
    void DragOn(wxWindow* window, wxPoint from, wxPoint to) {
        MoveTo(window, from);
        m_sim.MouseDown();
        Settle();
        MoveTo(window, (from + to) / 2);
        MoveTo(window, to);
        m_sim.MouseUp();
        Settle();
    }
    // The client point of a document point in the active drawing.
    wxPoint Client(Gdiplus::PointF doc) const {
        CRect rc(int(std::lround(doc.X)), int(std::lround(doc.Y)), int(std::lround(doc.X)), int(std::lround(doc.Y)));
        ActiveView()->DocToClient(rc);
        return wxPoint(rc.left, rc.top);
    }
    // The layer's figure of a kind, the last one when there are several.
    template <class T> T* Last(int kind) const {
        T* found = nullptr;
        for (CDrawObj* obj : Layer()->m_lstMembers)
            if (obj->m_nObjectKind == kind) found = dynamic_cast<T*>(obj);
        return found;
    }
    // The centre of a toolbar button.
    wxPoint ToolCentre(wxAuiToolBar* bar, int id) const {
        const wxRect r = bar->GetToolRect(id);
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    // "曲线" and two points of a curve placed, the pointer moved on.
    void PlaceTwoCurvePoints() {
        Command(ViewCmd::kToolCurve);
        ClickAt(m_window, wxPoint(200, 200));
        MoveTo(m_window, wxPoint(300, 260));
        ClickAt(m_window, wxPoint(300, 260));
        MoveTo(m_window, wxPoint(360, 200));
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
    PlaceTwoCurvePoints();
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

// Two rectangles connected by the middles of their facing sides with the real pointer (a click, then a
// double click as the toolkit delivers it), then each rectangle dragged: the connector starts and ends
// on the two points and stays on both rectangles.
TEST_F(RealInputGui, AConnectorBetweenTwoRectanglesStaysOnBothWhenEitherMoves) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    view->SetSnapToEdges(false);
    Command(ViewCmd::kToolRect);
    DragOn(m_window, wxPoint(100, 100), wxPoint(260, 220));
    DragOn(m_window, wxPoint(420, 300), wxPoint(580, 420));
    ASSERT_EQ(Layer()->GetMemberCount(), 2);
    const GUID a = Layer()->m_lstMembers.front()->m_guid, b = Layer()->m_lstMembers.back()->m_guid;
    const auto bounds = [&](const GUID& id) { return Layer()->FindByGuid(id)->GetWorldBounds(); };
    const auto rightMiddle = [&](const GUID& id) {
        const Gdiplus::RectF r = bounds(id);
        return Gdiplus::PointF(r.X + r.Width, r.Y + r.Height / 2);
    };
    const auto leftMiddle = [&](const GUID& id) {
        const Gdiplus::RectF r = bounds(id);
        return Gdiplus::PointF(r.X, r.Y + r.Height / 2);
    };

    Command(ViewCmd::kToolLinkLine);
    ClickAt(m_window, Client(rightMiddle(a)));
    MoveTo(m_window, wxPoint(340, 260));
    MoveTo(m_window, Client(leftMiddle(b)));
    DoubleClickAt(m_window, Client(leftMiddle(b)));
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    auto* link = Last<CDrawLinkLine>(23);
    ASSERT_NE(link, nullptr);
    const GUID id = link->m_guid;
    EXPECT_TRUE(link->GetStartFigure() == a);
    EXPECT_TRUE(link->GetEndFigure() == b);
    const auto expectOn = [&](const char* what, Gdiplus::PointF p, Gdiplus::PointF want) {
        EXPECT_NEAR(p.X, want.X, 0.5f) << what;
        EXPECT_NEAR(p.Y, want.Y, 0.5f) << what;
    };
    expectOn("start", link->GetStartPoint(), rightMiddle(a));
    expectOn("end", link->GetEndPoint(), leftMiddle(b));

    Command(ViewCmd::kToolSelect);
    DragOn(m_window, wxPoint(140, 120), wxPoint(140, 40));  // the first rectangle up
    link = dynamic_cast<CDrawLinkLine*>(Layer()->FindByGuid(id));
    ASSERT_NE(link, nullptr);
    expectOn("start after the first moved", link->GetStartPoint(), rightMiddle(a));
    expectOn("end after the first moved", link->GetEndPoint(), leftMiddle(b));
    DragOn(m_window, wxPoint(540, 400), wxPoint(600, 480));  // the second down and right
    link = dynamic_cast<CDrawLinkLine*>(Layer()->FindByGuid(id));
    ASSERT_NE(link, nullptr);
    expectOn("start after the second moved", link->GetStartPoint(), rightMiddle(a));
    expectOn("end after the second moved", link->GetEndPoint(), leftMiddle(b));
}

// A connector placed by clicks that turn back (down, up, down again) and finished by a double click:
// at every point it passes through, the runs go on across the way they came, never back along it, so
// no dead end sticks out beside a turn. On the screen each point passed through has ink on two sides,
// each end on one.
TEST_F(RealInputGui, AConnectorTurnsAtThePointsItPassesWithoutADeadEnd) {
    KeepPointer keep;
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    Command(ViewCmd::kToolLinkLine);
    // On the view's grid of 4 pixels; up to the second, down to the third, up to the last.
    const wxPoint points[] = {wxPoint(200, 400), wxPoint(236, 304), wxPoint(280, 376), wxPoint(320, 304)};
    ClickAt(m_window, points[0]);
    for (int i = 1; i < 3; ++i) {
        MoveTo(m_window, points[i]);
        ClickAt(m_window, points[i]);
    }
    MoveTo(m_window, points[3]);
    DoubleClickAt(m_window, points[3]);
    ASSERT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    auto* link = Last<CDrawLinkLine>(23);
    ASSERT_NE(link, nullptr);
    const std::vector<CDrawLinkLine::SmartLine>& runs = link->m_arrSegments;
    for (size_t i = 1; i < runs.size(); ++i) {
        const CDrawLinkLine::SmartLine &a = runs[i - 1], &b = runs[i];
        if (a.m_nDirection != b.m_nDirection) continue;
        const bool vertical = a.m_nDirection == 1;
        const float came = vertical ? a.m_fY2 - a.m_fY1 : a.m_fX2 - a.m_fX1;
        const float goes = vertical ? b.m_fY2 - b.m_fY1 : b.m_fX2 - b.m_fX1;
        EXPECT_GE(came * goes, 0) << "run " << i << " turns back along run " << i - 1;
    }

    Command(ViewCmd::kToolSelect);
    ClickAt(m_window, wxPoint(600, 600));  // nothing selected: no handles on the connector
    ASSERT_TRUE(Layer()->m_lstSelection.empty());
    const wxImage shown = Capture(m_window);
    const auto dark = [&](int x, int y) {
        return shown.GetRed(x, y) < 110 && shown.GetGreen(x, y) < 110 && shown.GetBlue(x, y) < 110;
    };
    // The sides of a point (5 to 8 pixels away, a pixel either way across) that the connector's ink
    // reaches out to.
    const auto arms = [&](wxPoint c) {
        int n = 0;
        for (wxPoint d : {wxPoint(1, 0), wxPoint(-1, 0), wxPoint(0, 1), wxPoint(0, -1)}) {
            bool ink = false;
            for (int k = 5; k <= 8 && !ink; ++k)
                for (int across = -1; across <= 1 && !ink; ++across)
                    ink = dark(c.x + k * d.x + across * d.y, c.y + k * d.y + across * d.x);
            n += ink;
        }
        return n;
    };
    EXPECT_EQ(arms(points[0]), 1) << "the start";
    EXPECT_EQ(arms(points[1]), 2) << "the second point";
    EXPECT_EQ(arms(points[2]), 2) << "the third point";
    EXPECT_EQ(arms(points[3]), 1) << "the end";
    if (HasFailure()) shown.SaveFile("test-output/connector-turns.png", wxBITMAP_TYPE_PNG);
}

// A drawing made inactive while the button pressed in it is held (its frame gives up the activation,
// the window still on the screen): at the release it lets the pointer go, so that a later click on the
// drawing toolbar reaches the toolbar and chooses its tool.
TEST_F(RealInputGui, ADrawingMadeInactiveWithTheButtonHeldLetsThePointerGoAtTheRelease) {
    KeepPointer keep;
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    MoveTo(m_window, wxPoint(300, 300));
    m_sim.MouseDown();
    Settle();
    ASSERT_TRUE(m_window->HasCapture()) << "the drawing holds the pointer while the button is";
    view->Activate(false);
    Settle();
    ASSERT_FALSE(view->IsActive());
    ASSERT_TRUE(m_window->IsShownOnScreen());
    m_sim.MouseUp();
    Settle();
    EXPECT_FALSE(m_window->HasCapture()) << "the inactive drawing still holds the pointer after the release";

    view->Activate(true);
    Settle();
    ASSERT_TRUE(view->IsActive());
    wxAuiToolBar* bar = DrawingBar();
    ASSERT_NE(bar, nullptr);
    ClickAt(bar, ToolCentre(bar, ViewCmd::kToolRect));
    EXPECT_NE(dynamic_cast<CRectTool*>(view->GetTool()), nullptr) << "the click did not reach the toolbar";
}

// Escape while a curve is being placed drops it; the tool stays for the next one.
TEST_F(RealInputGui, EscapeDropsAFigureInProgress) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    PlaceTwoCurvePoints();
    ASSERT_EQ(CDrawTool::c_selectMode, CDrawTool::kCreate);
    Key(WXK_ESCAPE);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_EQ(CDrawTool::c_drawShape, 14);
    EXPECT_EQ(view->GetTool()->m_pWorking->GetMemberCount(), 0);
    EXPECT_EQ(Layer()->GetMemberCount(), 0);
    // Without a figure in progress Escape changes nothing.
    Key(WXK_ESCAPE);
    EXPECT_EQ(CDrawTool::c_drawShape, 14);
}

// The view's scroll bars stand beside it while the zoomed page is larger than the window; the wheel
// as the toolkit delivers it scrolls sideways for a horizontal wheel and with Shift, and every side of
// the page can be brought into the window at 200 %.
TEST_F(RealInputGui, ScrollBarsAndSidewaysWheelReachEverySideOfThePageAtTwiceTheSize) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ZoomByText("200%"), "200%");
    Settle();
    auto* frame = dynamic_cast<CRulerSplitterWnd*>(m_window->GetParent());
    ASSERT_NE(frame, nullptr);
    wxScrollBar* across = frame->GetViewScrollBar(wxHORIZONTAL);
    wxScrollBar* down = frame->GetViewScrollBar(wxVERTICAL);
    ASSERT_TRUE(across && down);
    EXPECT_TRUE(across->IsShown());
    EXPECT_TRUE(down->IsShown());
    EXPECT_EQ(across->GetRange(), view->GetTotalSize().x);
    EXPECT_EQ(across->GetThumbSize(), view->GetClientSize().x);
    EXPECT_EQ(view->GetClientSize(), m_window->GetClientSize());
    // The window gives way to the bars: they lie beside it, not over it.
    EXPECT_LE(m_window->GetPosition().x + m_window->GetSize().x, down->GetPosition().x);
    EXPECT_LE(m_window->GetPosition().y + m_window->GetSize().y, across->GetPosition().y);

    const auto wheel = [&](int rotation, bool horizontal, bool shift, int times) {
        for (int i = 0; i < times; ++i) {
            wxMouseEvent event(wxEVT_MOUSEWHEEL);
            event.SetPosition(wxPoint(200, 200));
            event.m_wheelAxis = horizontal ? wxMOUSE_WHEEL_HORIZONTAL : wxMOUSE_WHEEL_VERTICAL;
            event.m_wheelRotation = rotation;
            event.m_wheelDelta = 120;
            event.m_linesPerAction = 3;
            event.m_shiftDown = shift;
            event.SetEventObject(m_window);
            m_window->ProcessWindowEvent(event);
        }
        Settle();
    };
    const wxSize page = dynamic_cast<CDrawDoc*>(view->GetDocument())->GetPageSize();
    const auto pageOnScreen = [&] {
        CRect rc(-page.x / 2, -page.y / 2, page.x / 2, page.y / 2);
        view->DocToClient(rc);
        return rc;
    };
    const int width = view->GetClientSize().x, height = view->GetClientSize().y;
    // The middle of the page: neither side in the window.
    EXPECT_LT(pageOnScreen().left, 0);
    EXPECT_GT(pageOnScreen().right, width);
    const int y = view->GetScrollPosition().y;
    wheel(120, true, false, 100);  // a horizontal wheel pushed to the right
    EXPECT_EQ(view->GetScrollPosition().y, y) << "no vertical scrolling";
    EXPECT_EQ(view->GetScrollPosition().x, view->GetTotalSize().x - width);
    EXPECT_LT(pageOnScreen().right, width) << "the page's right side is in the window";
    EXPECT_EQ(across->GetThumbPosition(), view->GetScrollPosition().x);
    wheel(120, false, true, 100);  // Shift and the wheel turned away: to the left
    EXPECT_EQ(view->GetScrollPosition().x, 0);
    EXPECT_GT(pageOnScreen().left, 0) << "the page's left side is in the window";
    wheel(-120, false, false, 100);  // the wheel turned towards the user: down
    EXPECT_LT(pageOnScreen().bottom, height) << "the page's bottom is in the window";
    wheel(120, false, false, 100);
    EXPECT_GT(pageOnScreen().top, 0) << "the page's top is in the window";

    // The bar's own scrolling moves the view: a page to the right.
    wxScrollEvent step(wxEVT_SCROLL_PAGEDOWN, across->GetId(), 0, wxHORIZONTAL);
    step.SetEventObject(across);
    across->ProcessWindowEvent(step);
    EXPECT_EQ(view->GetScrollPosition().x, width);
}

// The dimension tool's second phase under the real pointer: after the drag that lays the measured
// line, the dimension line follows the pointer with the button up (no capture is held then), and a
// click places it.
TEST_F(RealInputGui, TheDimensionLineFollowsThePointerAfterTheDragAndAClickPlacesIt) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    Command(ViewCmd::kToolDimension);
    DragOn(m_window, wxPoint(200, 300), wxPoint(400, 300));
    EXPECT_FALSE(m_window->HasCapture());
    ASSERT_EQ(view->GetTool()->m_pWorking->GetMemberCount(), 1);
    auto* dimension = dynamic_cast<CDrawDimension*>(view->GetTool()->m_pWorking->GetMemberAt(0));
    ASSERT_NE(dimension, nullptr);
    MoveTo(m_window, wxPoint(300, 240));
    const float first = dimension->m_ptLineStart.Y;
    MoveTo(m_window, wxPoint(300, 200));
    const float placed = dimension->m_ptLineStart.Y;
    EXPECT_LT(placed, first) << "the dimension line follows the pointer up";
    ClickAt(m_window, wxPoint(300, 200));
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    ASSERT_NE(Last<CDrawDimension>(43), nullptr);
    EXPECT_NEAR(Last<CDrawDimension>(43)->m_ptLineStart.Y, placed, 0.5f);
}

// A rectangle moved by its top edge and let go over the vertical scroll bar beside the drawing: the
// view holds the pointer through the move, so the release comes back to it and the move ends at the
// view's right edge (one step); nothing follows the pointer afterwards. Then a resize by the
// bottom-right handle let go over the horizontal scroll bar ends at the view's bottom edge.
TEST_F(RealInputGui, DragsLetGoOverTheScrollBarsEndAtTheViewsEdgesAndNothingFollowsThePointer) {
    KeepPointer keep;
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ZoomByText("200%"), "200%");
    view->SetSnapToEdges(false);
    Settle();
    auto* frame = dynamic_cast<CRulerSplitterWnd*>(m_window->GetParent());
    ASSERT_NE(frame, nullptr);
    wxScrollBar* down = frame->GetViewScrollBar(wxVERTICAL);
    wxScrollBar* across = frame->GetViewScrollBar(wxHORIZONTAL);
    ASSERT_TRUE(down && across && down->IsShown() && across->IsShown());
    Command(ViewCmd::kToolRect);
    DragOn(m_window, wxPoint(200, 200), wxPoint(360, 300));
    ASSERT_EQ(Layer()->GetMemberCount(), 1);
    Command(ViewCmd::kToolSelect);
    ClickAt(m_window, wxPoint(600, 500));  // nothing selected
    const GUID id = Layer()->m_lstMembers.front()->m_guid;
    const auto bounds = [&] {
        CRect rc;
        Gdiplus::RectF b = Layer()->FindByGuid(id)->GetWorldBounds();
        NormalizeRectF(b);
        rc = CRect(int(std::lround(b.X)), int(std::lround(b.Y)), int(std::lround(b.X + b.Width)), int(std::lround(b.Y + b.Height)));
        view->DocToClient(rc);
        return rc;
    };
    const CRect before = bounds();
    const size_t steps = Layer()->m_lstUndoTitles.size();
    const wxSize client = m_window->GetClientSize();

    // The move, by the top edge, to the middle of the vertical bar.
    const wxPoint edge((before.left + before.right) / 2, before.top);
    const wxRect bar = down->GetScreenRect();
    MoveTo(m_window, edge);
    m_sim.MouseDown();
    Settle();
    MoveTo(m_window, edge + wxPoint(100, 40));
    m_sim.MouseMove(wxPoint(bar.x + bar.width / 2, m_window->ClientToScreen(edge).y + 60));
    Settle();
    m_sim.MouseUp();
    Settle();
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps + 1);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "调整位置");
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_FALSE(m_window->HasCapture());
    const CRect moved = bounds();
    // The pressed point went to the last column of the view, on the 4-pixel grid.
    EXPECT_NEAR((moved.left + moved.right) / 2, (client.x - 1) / 4 * 4, 6);
    EXPECT_NEAR(moved.top - before.top, 60, 6);
    EXPECT_EQ(moved.Width(), before.Width());
    // The pointer moves on without a button: nothing follows it.
    MoveTo(m_window, wxPoint(300, 300));
    MoveTo(m_window, wxPoint(200, 400));
    EXPECT_EQ(bounds(), moved);
    EXPECT_EQ(view->GetTool()->m_pWorking->GetMemberCount(), 0);

    // The resize: the figure back into view, then its bottom-right handle to the horizontal bar.
    Command(ViewCmd::kEditUndo);
    Layer()->AddToSelection(Layer()->FindByGuid(id));
    view->InvalidateAll(true);
    Settle();
    const wxPoint corner = Client(Layer()->FindByGuid(id)->GetHandle(5, 1));
    const wxRect low = across->GetScreenRect();
    MoveTo(m_window, corner);
    m_sim.MouseDown();
    Settle();
    MoveTo(m_window, corner + wxPoint(30, 60));
    m_sim.MouseMove(wxPoint(m_window->ClientToScreen(corner).x + 50, low.y + low.height / 2));
    Settle();
    m_sim.MouseUp();
    Settle();
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "设置对象大小");
    EXPECT_FALSE(m_window->HasCapture());
    const CRect resized = bounds();
    EXPECT_NEAR(resized.bottom, (client.y - 1) / 4 * 4, 6);
    EXPECT_NEAR(resized.right - before.right, 50, 6);
}

// Escape while a figure is dragged by the real pointer (the key goes to the view, which holds the
// pointer): the figure stays where it was, no step is recorded, and the release that follows changes
// nothing.
TEST_F(RealInputGui, EscapeWhileAFigureIsDraggedLeavesItWhereItWas) {
    KeepPointer keep;
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    Command(ViewCmd::kToolRect);
    DragOn(m_window, wxPoint(200, 200), wxPoint(360, 300));
    Command(ViewCmd::kToolSelect);
    ClickAt(m_window, wxPoint(600, 500));
    const std::vector<uint8_t> before = Stored(*Layer()->m_lstMembers.front());
    const size_t steps = Layer()->m_lstUndoTitles.size();
    MoveTo(m_window, wxPoint(280, 200));
    m_sim.MouseDown();
    Settle();
    MoveTo(m_window, wxPoint(380, 260));
    MoveTo(m_window, wxPoint(480, 320));
    ASSERT_EQ(CDrawTool::c_selectMode, CDrawTool::kMove);
    m_sim.Char(WXK_ESCAPE);
    Settle();
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_EQ(view->GetTool()->m_pWorking->GetMemberCount(), 0);
    MoveTo(m_window, wxPoint(520, 340));
    m_sim.MouseUp();
    Settle();
    EXPECT_EQ(Stored(*Layer()->m_lstMembers.front()), before);
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps);
    EXPECT_FALSE(m_window->HasCapture());
}
