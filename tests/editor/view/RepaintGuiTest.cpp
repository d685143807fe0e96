// What the drawing shows after a change, read back from the screen: every change repaints where
// things were as well as where they are, handles and marks included. The window's pixels are compared
// with what a full repaint of the window paints, and the connection-point marker is looked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "../EditorGui.h"
#include "editor/model/Canvas.h"
#include "editor/view/DrawTool.h"
#include "editor/view/ViewCommands.h"

namespace {

class RepaintGui : public EditorGui {
protected:
    struct Stale {
        int count = 0;
        wxPoint first{-1, -1};
    };
    // The pixels of the drawing's window that a full repaint paints otherwise (beyond the small
    // differences of smoothing that painting a part of an edge gives). The pictures of a difference
    // are left in test-output/ for people to look at.
    Stale StalePixels(const std::string& name) {
        Settle();
        const wxImage shown = Capture(m_window);
        m_window->Refresh();
        m_window->Update();
        Settle();
        const wxImage fresh = Capture(m_window);
        Stale s;
        const auto differ = [](int a, int b) { return std::abs(a - b) > 48; };
        for (int y = 0; y < shown.GetHeight(); ++y)
            for (int x = 0; x < shown.GetWidth(); ++x)
                if (differ(shown.GetRed(x, y), fresh.GetRed(x, y)) || differ(shown.GetGreen(x, y), fresh.GetGreen(x, y)) ||
                    differ(shown.GetBlue(x, y), fresh.GetBlue(x, y))) {
                    if (s.count++ == 0) s.first = wxPoint(x, y);
                }
        if (s.count) {
            shown.SaveFile("test-output/repaint-" + name + "-shown.png", wxBITMAP_TYPE_PNG);
            fresh.SaveFile("test-output/repaint-" + name + "-fresh.png", wxBITMAP_TYPE_PNG);
        }
        return s;
    }
    // Pixels of the connection-point marker's light blue within 8 pixels of a client point.
    int MarkerPixels(wxPoint at) {
        Settle();
        const wxImage shown = Capture(m_window);
        int n = 0;
        for (int y = at.y - 8; y <= at.y + 8; ++y)
            for (int x = at.x - 8; x <= at.x + 8; ++x)
                if (x >= 0 && y >= 0 && x < shown.GetWidth() && y < shown.GetHeight() &&
                    std::abs(shown.GetRed(x, y) - 0x80) < 24 && std::abs(shown.GetGreen(x, y) - 0x80) < 24 &&
                    shown.GetBlue(x, y) > 230)
                    ++n;
        return n;
    }
    void Hover(wxPoint at) {
        Mouse(wxEVT_MOTION, at.x, at.y, false);
        Settle();
    }
    // A rectangle dragged with its tool; the select tool is chosen afterwards and nothing selected.
    CDrawObj* Rectangle(int x0, int y0, int x1, int y1) {
        Command(ViewCmd::kToolRect);
        Drag(x0, y0, x1, y1);
        Command(ViewCmd::kToolSelect);
        Click(1000, 700);
        return Layer()->m_lstMembers.back();
    }
    // A click with Shift held where the pointer is, as the mouse gives it.
    void ShiftClick(wxPoint at) {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(at);
            event.m_leftDown = type == wxEVT_LEFT_DOWN;
            event.m_shiftDown = true;
            event.SetEventObject(m_window);
            m_window->ProcessWindowEvent(event);
        }
        Settle();
    }
    // Pixels of the selection frame's green (dotted) in the client columns x0 to x1, rows y0 to y1.
    int FrameGreenPixels(int x0, int y0, int x1, int y1) {
        Settle();
        const wxImage shown = Capture(m_window);
        int n = 0;
        for (int y = std::max(0, y0); y <= y1 && y < shown.GetHeight(); ++y)
            for (int x = std::max(0, x0); x <= x1 && x < shown.GetWidth(); ++x)
                if (shown.GetGreen(x, y) > 200 && shown.GetRed(x, y) < 80 && shown.GetBlue(x, y) < 80) ++n;
        return n;
    }
    // The client rectangle of a figure's bounds.
    CRect ClientBounds(const CDrawObj* figure) {
        Gdiplus::RectF b = figure->GetWorldBounds();
        NormalizeRectF(b);
        const wxPoint a = ToClient(Gdiplus::PointF(b.X, b.Y)), z = ToClient(Gdiplus::PointF(b.X + b.Width, b.Y + b.Height));
        return CRect(a.x, a.y, z.x, z.y);
    }
    // The client point of the top side's middle, a connection point of a rectangle.
    wxPoint TopMiddle(CDrawObj* figure) {
        Gdiplus::RectF b = figure->GetWorldBounds();
        NormalizeRectF(b);
        return ToClient(Gdiplus::PointF(b.X + b.Width / 2, b.Y));
    }
};

}  // namespace

// A rectangle selected by a click on its top side's middle (where the marker of the connection point
// shows), then deleted: neither the marker nor anything else of it stays on the screen.
TEST_F(RepaintGui, AfterDeleteNoMarkStaysWhereTheFigureWas) {
    ASSERT_NE(NewDrawing(), nullptr);
    CDrawObj* figure = Rectangle(300, 200, 500, 350);
    const wxPoint top = TopMiddle(figure);
    Hover(top);
    ASSERT_EQ(ActiveView()->GetTool()->m_bSnapped, 1);
    ASSERT_GT(MarkerPixels(top), 10) << "the marker shows over the connection point";
    Click(top.x, top.y);
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    Key(WXK_DELETE);
    ASSERT_EQ(Layer()->GetMemberCount(), 0);
    EXPECT_EQ(MarkerPixels(top), 0);
    const Stale s = StalePixels("delete");
    EXPECT_EQ(s.count, 0) << "first at " << s.first.x << " " << s.first.y;
}

// The marker shown over a connection point goes from the screen when the pointer moves on to empty
// space, and when the figure is moved by that point it does not stay where the point was.
TEST_F(RepaintGui, TheMarkerGoesWhenThePointerLeavesItAndWhenItsFigureMoves) {
    ASSERT_NE(NewDrawing(), nullptr);
    CDrawObj* figure = Rectangle(300, 200, 500, 350);
    const wxPoint top = TopMiddle(figure);
    Hover(top);
    ASSERT_GT(MarkerPixels(top), 10);
    Hover(wxPoint(top.x, top.y - 60));  // empty space above
    EXPECT_EQ(MarkerPixels(top), 0);
    Stale s = StalePixels("marker-left");
    EXPECT_EQ(s.count, 0) << "first at " << s.first.x << " " << s.first.y;

    Hover(top);
    ASSERT_GT(MarkerPixels(top), 10);
    Drag(top.x, top.y, top.x + 200, top.y + 160);
    ASSERT_EQ(Layer()->m_lstUndoTitles.front(), "调整位置");
    EXPECT_EQ(MarkerPixels(top), 0) << "no marker where the point was";
    s = StalePixels("marker-moved");
    EXPECT_EQ(s.count, 0) << "first at " << s.first.x << " " << s.first.y;
}

// The selected rectangle Shift-clicked on a connection point, where the marker shows, leaves the
// selection; as after any other click the marker goes from the screen, and a repaint does not bring it
// back.
TEST_F(RepaintGui, AShiftClickThatTogglesTheSelectionTakesTheMarkerOff) {
    ASSERT_NE(NewDrawing(), nullptr);
    CDrawObj* figure = Rectangle(300, 200, 500, 352);
    Click(400, 200);  // its top side: selected
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    Gdiplus::RectF b = figure->GetWorldBounds();
    NormalizeRectF(b);
    const wxPoint left = ToClient(Gdiplus::PointF(b.X, b.Y + b.Height / 2));  // the left side's middle
    Hover(left);
    ASSERT_GT(MarkerPixels(left), 10) << "the marker shows over the connection point";
    ShiftClick(left);
    EXPECT_TRUE(Layer()->m_lstSelection.empty()) << "the Shift-click took the rectangle out of the selection";
    EXPECT_EQ(ActiveView()->GetTool()->m_bSnapped, 0);
    EXPECT_EQ(MarkerPixels(left), 0) << "the marker stays after the Shift-click";
    m_window->Refresh();
    EXPECT_EQ(MarkerPixels(left), 0) << "a repaint shows the marker again";
    const Stale s = StalePixels("shift-click");
    EXPECT_EQ(s.count, 0) << "first at " << s.first.x << " " << s.first.y;
}

// A rectangle flipped by dragging its left side's handle past its right side: its selection frame lies
// on the figure, not 10 pixels beyond its sides, right after the resize and when it is selected again.
TEST_F(RepaintGui, TheFrameOfARectangleFlippedByAResizeLiesOnIt) {
    ASSERT_NE(NewDrawing(), nullptr);
    CDrawObj* figure = Rectangle(300, 200, 500, 352);
    Click(400, 200);
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    const wxPoint handle = ToClient(figure->GetHandle(8, 1));  // the left side's middle
    Mouse(wxEVT_MOTION, handle.x, handle.y, false);
    Drag(handle.x, handle.y, handle.x + 400, handle.y);
    ASSERT_EQ(Layer()->m_lstUndoTitles.front(), "设置对象大小");
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    const CDrawObj* flipped = Layer()->m_lstSelection.front();
    ASSERT_LT(flipped->m_rcBound.Width, 0) << "the resize flipped the rectangle";
    const auto expectFrameOn = [&](const char* when) {
        const CRect r = ClientBounds(Layer()->m_lstSelection.front());
        EXPECT_NEAR(r.left, 500, 2) << when;
        EXPECT_NEAR(r.right, 700, 2) << when;
        // Between the figure's handles (at most 5 pixels out) and 15 pixels beyond each side.
        EXPECT_GT(FrameGreenPixels(r.left - 1, r.top + 10, r.left + 1, r.bottom - 10), 10) << when << ": frame on the left side";
        EXPECT_EQ(FrameGreenPixels(r.left - 15, r.top - 15, r.left - 6, r.bottom + 15), 0) << when << ": frame beyond the left side";
        EXPECT_EQ(FrameGreenPixels(r.right + 6, r.top - 15, r.right + 15, r.bottom + 15), 0) << when << ": frame beyond the right side";
    };
    expectFrameOn("after the resize");
    Click(1000, 700);
    ASSERT_TRUE(Layer()->m_lstSelection.empty());
    Click(600, 200);  // its top side again
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    expectFrameOn("selected again");
}

// Select all, copy and paste: the frame and handles of the earlier selection are gone from the screen
// and the pasted copies' are all there.
TEST_F(RepaintGui, PasteLeavesNoPieceOfTheEarlierSelectionFrame) {
    ASSERT_NE(NewDrawing(), nullptr);
    Rectangle(200, 200, 360, 320);
    Rectangle(460, 280, 620, 420);
    Command(ViewCmd::kEditSelectAll);
    ASSERT_EQ(StalePixels("select-all").count, 0);
    Command(ViewCmd::kEditCopy);
    Command(ViewCmd::kEditPaste);
    ASSERT_EQ(Layer()->GetMemberCount(), 4);
    const Stale s = StalePixels("paste");
    EXPECT_EQ(s.count, 0) << "first at " << s.first.x << " " << s.first.y;
}

// Node drags with the adjust tool: while the node follows the pointer the screen shows the figure's
// outline as it is, and nothing of the outlines it had before (the box figures draw a guide with
// their outline that reaches beyond them).
TEST_F(RepaintGui, ANodeDragLeavesNothingOfTheOutlinesBefore) {
    ASSERT_NE(NewDrawing(), nullptr);
    for (int command : {ViewCmd::kToolEllipse, ViewCmd::kToolRoundRect, ViewCmd::kToolDEllipse, ViewCmd::kToolCube}) {
        SCOPED_TRACE(command);
        Command(command);
        Drag(300, 200, 500, 350);
        Command(ViewCmd::kToolAdjust);
        ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
        const wxPoint node = ToClient(Layer()->m_lstSelection.front()->GetHandle(1, 2));
        Mouse(wxEVT_MOTION, node.x, node.y, false);
        Mouse(wxEVT_LEFT_DOWN, node.x, node.y, true);
        for (wxPoint step : {wxPoint(60, -50), wxPoint(120, -90), wxPoint(10, 20)}) {
            Mouse(wxEVT_MOTION, node.x + step.x, node.y + step.y, true);
            Settle();
        }
        ASSERT_EQ(CDrawTool::c_selectMode, CDrawTool::kResize);
        const Stale s = StalePixels("node-drag-" + std::to_string(command));
        EXPECT_EQ(s.count, 0) << "first at " << s.first.x << " " << s.first.y;
        Mouse(wxEVT_LEFT_UP, node.x + 10, node.y + 20, false);
        Command(ViewCmd::kEditSelectAll);
        Key(WXK_DELETE);
    }
}

// A press on empty space clears the selection: its frame and handles go from the screen at once,
// while the rubber band is still drawn.
TEST_F(RepaintGui, APressOnEmptySpaceTakesTheSelectionsMarksOffTheScreen) {
    ASSERT_NE(NewDrawing(), nullptr);
    CDrawObj* figure = Rectangle(300, 200, 500, 350);
    Click(350, 200);  // its top side: selected
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    ASSERT_EQ(StalePixels("selected").count, 0);
    Mouse(wxEVT_MOTION, 600, 450, false);
    Mouse(wxEVT_LEFT_DOWN, 600, 450, true);
    Mouse(wxEVT_MOTION, 650, 500, true);
    ASSERT_TRUE(Layer()->m_lstSelection.empty());
    const Stale s = StalePixels("band");
    EXPECT_EQ(s.count, 0) << "first at " << s.first.x << " " << s.first.y;
    Mouse(wxEVT_LEFT_UP, 650, 500, false);
    (void)figure;
}

// A node of a Bezier path dragged with its tool: the copy that follows the pointer is the selection,
// and its frame and handles of the steps before go from the screen.
TEST_F(RepaintGui, ABezierNodeDragLeavesNothingOfTheFramesBefore) {
    ASSERT_NE(NewDrawing(), nullptr);
    Command(ViewCmd::kToolBezier);
    Click(300, 300);
    Click(400, 420);
    Mouse(wxEVT_MOTION, 550, 320, false);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP})
        Mouse(type, 550, 320, type != wxEVT_LEFT_UP);
    Settle();
    ASSERT_EQ(Layer()->GetMemberCount(), 1);
    Click(400, 420);  // the path is selected
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    Mouse(wxEVT_MOTION, 400, 420, false);
    Mouse(wxEVT_LEFT_DOWN, 400, 420, true);
    ASSERT_EQ(CDrawTool::c_selectMode, CDrawTool::kSecondPhase) << "the press took hold of the node";
    for (wxPoint at : {wxPoint(440, 520), wxPoint(480, 600), wxPoint(420, 380)}) {
        Mouse(wxEVT_MOTION, at.x, at.y, true);
        Settle();
    }
    const Stale s = StalePixels("bezier-node");
    EXPECT_EQ(s.count, 0) << "first at " << s.first.x << " " << s.first.y;
    Mouse(wxEVT_LEFT_UP, 420, 380, false);
}

// Two box figures moved together: the outlines they showed at the steps before, guides included, go
// from the screen as the selection follows the pointer.
TEST_F(RepaintGui, AMovedSelectionLeavesNothingOfItsOutlinesBefore) {
    ASSERT_NE(NewDrawing(), nullptr);
    Command(ViewCmd::kToolEllipse);
    Drag(300, 200, 500, 280);
    Command(ViewCmd::kToolRoundRect);
    Drag(300, 320, 460, 380);
    Command(ViewCmd::kToolSelect);
    Command(ViewCmd::kEditSelectAll);
    Mouse(wxEVT_MOTION, 320, 240, false);
    Mouse(wxEVT_LEFT_DOWN, 320, 240, true);
    for (wxPoint at : {wxPoint(420, 400), wxPoint(520, 560), wxPoint(360, 280)}) {
        Mouse(wxEVT_MOTION, at.x, at.y, true);
        Settle();
    }
    ASSERT_EQ(CDrawTool::c_selectMode, CDrawTool::kMove);
    const Stale s = StalePixels("selection-move");
    EXPECT_EQ(s.count, 0) << "first at " << s.first.x << " " << s.first.y;
    Mouse(wxEVT_LEFT_UP, 360, 280, false);
}
