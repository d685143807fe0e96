// How a drag in the drawing view ends when the pointer is let go beyond the view (over a scroll bar
// beside it, say), and when Escape ends it, for every kind of drag: a move, a resize, a node, a
// shear, the fill frame and a new figure. The view holds the pointer (a real capture) and the events
// reach its window as the toolkit hands them on, beyond the window too.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>

#include "../EditorGui.h"
#include "editor/model/Canvas.h"
#include "editor/shapes/closed/DrawFillObj.h"
#include "editor/shapes/text/DrawDimension.h"
#include "editor/view/DrawTool.h"
#include "editor/view/FillTool.h"
#include "editor/view/ViewCommands.h"
#include "tests/editor/view/ToolTestFigures.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// The figure the drags start on: a filled rectangle (document units).
const RectF kFigure(-200, -100, 120, 80);

RectF Normal(RectF r) {
    NormalizeRectF(r);
    return r;
}

class DragEndGui : public EditorGui, public ::testing::WithParamInterface<size_t> {
protected:
    // One drag: the tool, where the press takes hold, and the right side of what the drag carries
    // along (the figure, or for the fill tool its fill frame), in document units.
    struct Case {
        const char* what;
        int command;
        std::function<PointF(CDrawObj*)> grab;
        std::function<float(CDrawObj*)> side;
    };
    static std::vector<Case> Cases() {
        const auto inside = [](CDrawObj*) { return PointF(kFigure.X + 25, kFigure.Y + 20); };
        const auto handle = [](int n, int mode) { return [n, mode](CDrawObj* f) { return f->GetHandle(n, mode); }; };
        const auto right = [](CDrawObj* f) { return Normal(f->GetWorldBounds()).GetRight(); };
        return {
            {"select tool: a move", ViewCmd::kToolSelect, inside, right},
            {"select tool: a resize by the bottom-right handle", ViewCmd::kToolSelect, handle(5, 1), right},
            {"adjust tool: a corner node", ViewCmd::kToolAdjust, handle(3, 2), right},
            {"shear tool: the right edge's handle", ViewCmd::kToolShear, handle(4, 1), right},
            {"fill adjustment: a move of the fill frame", ViewCmd::kToolFill, inside,
             [](CDrawObj* f) { return Normal(f->m_rcLayout).GetRight(); }},
            {"rectangle tool: a new rectangle", ViewCmd::kToolRect,
             [](CDrawObj*) { return PointF(kFigure.X, kFigure.Y + 120); }, right},
        };
    }

    void SetUp() override {
        EditorGui::SetUp();
        CDrawView* view = NewDrawing();
        ASSERT_NE(view, nullptr);
        view->SetSnapToEdges(false);
        CDrawRect* r = AddFigure(*Layer(), kFigure.X, kFigure.Y, kFigure.Width, kFigure.Height);
        r->m_fill.Edit().SetFillType(0);
        r->m_fill.Edit().m_Brush.SetFillType(1);
        m_id = r->m_guid;
        view->InvalidateAll(true);
        Settle();
    }
    CDrawObj* Figure() { return Layer()->FindByGuid(m_id); }
    // The last figure of the layer: the one made by the drag, or the one it changed.
    CDrawObj* Last() { return Layer()->m_lstMembers.back(); }
    // Chooses the tool and makes the figure the selection (the fill tool shows its frame over it).
    void Prepare(const Case& c) {
        Command(c.command);
        if (c.command == ViewCmd::kToolFill) {
            const wxPoint at = ToClient(c.grab(Figure()));
            Click(at.x, at.y);
            ASSERT_TRUE(dynamic_cast<CDrawFillTool*>(ActiveView()->GetTool())->m_pFigure);
        } else if (c.command != ViewCmd::kToolRect) {
            Layer()->AddToSelection(Figure());
        }
        Settle();
    }
    std::list<std::string> Titles() const {
        std::list<std::string> t;
        Layer()->GetUndoNames(t);
        return t;
    }
    // The client x of a document x.
    int ClientX(float x) const { return ToClient(PointF(x, 0)).x; }

    GUID m_id{};
};

}  // namespace

// The pointer let go beyond the view's right side (where the vertical scroll bar stands): the drag
// ends as far as the view reaches towards the pointer, as one step, and nothing follows the pointer
// afterwards.
TEST_P(DragEndGui, ADragLetGoBeyondTheViewEndsAtItsEdge) {
    const Case c = Cases()[GetParam()];
    SCOPED_TRACE(c.what);
    Prepare(c);
    const size_t steps = Titles().size();
    const wxPoint from = ToClient(c.grab(Figure()));
    const int width = m_window->GetClientSize().x;
    // A new figure's side starts where the press is.
    const int sideBefore = c.command == ViewCmd::kToolRect ? from.x : ClientX(c.side(Figure()));
    const int beyond = width + 20;
    Mouse(wxEVT_LEFT_DOWN, from.x, from.y, true);
    Mouse(wxEVT_MOTION, from.x + 30, from.y, true);
    Mouse(wxEVT_MOTION, beyond, from.y, true);
    EXPECT_TRUE(m_window->HasCapture()) << "the view holds the pointer beyond its window";
    Mouse(wxEVT_LEFT_UP, beyond, from.y, false);
    Settle();
    EXPECT_FALSE(m_window->HasCapture());
    EXPECT_EQ(Titles().size(), steps + 1);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_EQ(ActiveView()->GetTool()->m_pWorking->GetMemberCount(), 0);
    // The pressed point went to the last column of the view (snapped to the 4-pixel grid): what it
    // carried moved by as much.
    const int moved = ClientX(c.side(Last())) - sideBefore;
    const int reach = (width - 1) / 4 * 4 - from.x / 4 * 4;
    EXPECT_NEAR(moved, reach, 5);
    // A later move of the pointer changes nothing.
    const std::vector<uint8_t> after = Bytes(Last());
    Mouse(wxEVT_MOTION, 300, 300, false);
    Settle();
    EXPECT_EQ(Bytes(Last()), after);
    EXPECT_EQ(ActiveView()->GetTool()->m_pWorking->GetMemberCount(), 0);
}

// Escape while the button is held: the figures stay as they were, no step is recorded, nothing
// follows the pointer any more and the release ends nothing more.
TEST_P(DragEndGui, EscapeDuringADragLeavesTheFiguresAsTheyWere) {
    const Case c = Cases()[GetParam()];
    SCOPED_TRACE(c.what);
    Prepare(c);
    const std::list<std::string> titles = Titles();
    const size_t figures = Layer()->m_lstMembers.size();
    const std::vector<uint8_t> before = Bytes(Figure());
    const wxPoint from = ToClient(c.grab(Figure()));
    Mouse(wxEVT_LEFT_DOWN, from.x, from.y, true);
    Mouse(wxEVT_MOTION, from.x + 60, from.y + 20, true);
    ASSERT_GT(ActiveView()->GetTool()->m_pWorking->GetMemberCount() + (c.command == ViewCmd::kToolFill), 0);
    Key(WXK_ESCAPE);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_EQ(ActiveView()->GetTool()->m_pWorking->GetMemberCount(), 0);
    Mouse(wxEVT_MOTION, from.x + 90, from.y + 40, true);
    Mouse(wxEVT_LEFT_UP, from.x + 90, from.y + 40, false);
    Settle();
    EXPECT_FALSE(m_window->HasCapture());
    EXPECT_EQ(Titles(), titles);
    ASSERT_EQ(Layer()->m_lstMembers.size(), figures);
    EXPECT_EQ(Bytes(Figure()), before);
    if (auto* fill = dynamic_cast<CDrawFillTool*>(ActiveView()->GetTool())) {
        ASSERT_TRUE(fill->m_pFigure);
        EXPECT_NEAR(Normal(fill->m_pFigure->GetWorldBounds()).X, Normal(Figure()->m_rcLayout).X, 0.5f)
            << "the fill frame is back where it was";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDrag, DragEndGui, ::testing::Range<size_t>(0, 6));

// The brush's stroke goes with Escape: nothing is added.
TEST_F(EditorGui, EscapeDropsABrushStroke) {
    ASSERT_NE(NewDrawing(), nullptr);
    Command(ViewCmd::kToolBrush);
    Mouse(wxEVT_LEFT_DOWN, 400, 400, true);
    for (int x = 410; x <= 500; x += 10) Mouse(wxEVT_MOTION, x, 420, true);
    Key(WXK_ESCAPE);
    Mouse(wxEVT_LEFT_UP, 500, 420, false);
    Settle();
    EXPECT_EQ(Layer()->GetMemberCount(), 0);
    EXPECT_TRUE(Layer()->m_lstUndoTitles.empty());
}

namespace {

// Every creation tool, dragged from inside the view out beyond its right side.
class CreationDragEndGui : public EditorGui, public ::testing::WithParamInterface<int> {};

}  // namespace

// Let go beyond the view, the figure being created (still in the tool, or made) reaches no further
// than the view; with Escape instead, nothing is made.
TEST_P(CreationDragEndGui, AFigureDraggedOutReachesTheViewsEdgeAndEscapeDropsIt) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SelectToolCommand(GetParam()));
    const int width = m_window->GetClientSize().x;
    // The right side of the figure being made, or of the one made, in client pixels.
    const auto right = [&]() -> int {
        CDrawObj* figure = view->GetTool()->m_pWorking->GetMemberCount() ? view->GetTool()->m_pWorking->GetMemberAt(0)
                           : Layer()->GetMemberCount()                  ? Layer()->m_lstMembers.back()
                                                                        : nullptr;
        if (!figure) return -1;
        // A dimension: its second measured point (its arrows and label reach past it).
        if (auto* dimension = dynamic_cast<CDrawDimension*>(figure)) return ToClient(dimension->m_ptExtBase2).x;
        return ToClient(Gdiplus::PointF(Normal(figure->GetWorldBounds()).GetRight(), 0)).x;
    };
    Mouse(wxEVT_MOTION, width - 300, 300, false);
    Mouse(wxEVT_LEFT_DOWN, width - 300, 300, true);
    Mouse(wxEVT_MOTION, width - 150, 340, true);
    Mouse(wxEVT_MOTION, width + 40, 380, true);
    Mouse(wxEVT_LEFT_UP, width + 40, 380, false);
    Settle();
    const int reached = right();
    ASSERT_GE(reached, 0) << "nothing was made";
    // (A stroke of the brush is as wide as its dabs around the points it went through.)
    EXPECT_LE(reached, width + (GetParam() == ViewCmd::kToolBrush ? 6 : 0)) << "the figure reaches beyond the view: " << reached << ", the view " << width;
    // The figures placed point by point add a point at a press, and take none from a drag.
    const bool byPoints = GetParam() == ViewCmd::kToolPolygon || GetParam() == ViewCmd::kToolCurve ||
                          GetParam() == ViewCmd::kToolLinkLine;
    if (!byPoints) EXPECT_GT(reached, width - 60) << "the figure follows the pointer to the edge";

    // Escape while the button is held: nothing more is made, nothing is left in the tool.
    ASSERT_TRUE(view->SelectToolCommand(GetParam()));  // a fresh tool: anything open is dropped
    const int figures = Layer()->GetMemberCount();
    Mouse(wxEVT_MOTION, 200, 500, false);
    Mouse(wxEVT_LEFT_DOWN, 200, 500, true);
    Mouse(wxEVT_MOTION, 260, 540, true);
    Mouse(wxEVT_MOTION, 320, 600, true);
    Key(WXK_ESCAPE);
    Mouse(wxEVT_MOTION, 340, 620, true);
    Mouse(wxEVT_LEFT_UP, 340, 620, false);
    Settle();
    EXPECT_EQ(Layer()->GetMemberCount(), figures);
    EXPECT_EQ(view->GetTool()->m_pWorking->GetMemberCount(), 0);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_FALSE(m_window->HasCapture());
}

INSTANTIATE_TEST_SUITE_P(
    EveryCreationTool, CreationDragEndGui,
    ::testing::Values(ViewCmd::kToolRect, ViewCmd::kToolEllipse, ViewCmd::kToolRoundRect, ViewCmd::kToolPentacle,
                      ViewCmd::kToolArrow, ViewCmd::kToolArcArrow, ViewCmd::kTool4WayArrow, ViewCmd::kToolColumn,
                      ViewCmd::kToolCube, ViewCmd::kToolPencil, ViewCmd::kToolLineArc, ViewCmd::kToolDistAxis,
                      ViewCmd::kToolDEllipse, ViewCmd::kToolDRoundRect, ViewCmd::kToolMark, ViewCmd::kToolRoundMark,
                      ViewCmd::kToolBracket, ViewCmd::kToolRoundText, ViewCmd::kToolArc, ViewCmd::kToolCross,
                      ViewCmd::kToolRandLine, ViewCmd::kToolDimension, ViewCmd::kToolBezier, ViewCmd::kToolPolygon,
                      ViewCmd::kToolCurve, ViewCmd::kToolLines, ViewCmd::kToolLinkLine, ViewCmd::kToolBrush));
