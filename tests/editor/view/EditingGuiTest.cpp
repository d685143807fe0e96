// Editing in the running editor: a Bezier path drawn and its nodes and controls dragged with the
// Bezier tool, a node command of its popup, the space bar stepping back while a point-list figure is
// drawn, and an attribute sheet opened from the menu, confirmed and undone.
#include <cmath>
#include <filesystem>
#include <memory>

#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "../EditorGui.h"
#include "attributes/dialogs/AttrMessages.h"
#include "attributes/dialogs/AttrSheets.h"
#include "editor/shapes/DrawShape.h"
#include "editor/shapes/lines/DrawBezier.h"
#include "editor/view/BezierTool.h"
#include "editor/view/DrawTool.h"
#include "editor/view/PolyTool.h"
#include "editor/view/ViewCommands.h"

using Gdiplus::PointF;
using Node = CDrawBezier::BezierNode;

namespace {

class EditingGui : public EditorGui {
protected:
    CDrawBezier* Path() const {
        CCanvas* layer = Layer();
        return layer->GetMemberCount() == 1 ? dynamic_cast<CDrawBezier*>(layer->GetMemberAt(0)) : nullptr;
    }
    std::string LastUndo() const {
        const auto& titles = Layer()->m_lstUndoTitles;
        return titles.empty() ? "" : titles.front();
    }
    // The client point of a node's anchor or control (contour coordinates are the document's while the
    // path is unscaled).
    wxPoint Anchor(const Node& n) const { return ToClient(PointF(float(n.ax), float(n.ay))); }
    wxPoint Out(const Node& n) const { return ToClient(PointF(float(n.ox), float(n.oy))); }
};

TEST_F(EditingGui, BezierNodesAndControlsAreDraggedAndANodeCommandRunsFromThePopup) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    const float zoom = view->GetZoomFactor();
    Command(ViewCmd::kToolBezier);
    ASSERT_NE(dynamic_cast<CBezierTool*>(view->GetTool()), nullptr);

    // A corner, a smooth node pulled out by a drag, a corner, and a click on the first anchor.
    Click(200, 200);
    Mouse(wxEVT_MOTION, 400, 200, false);
    Drag(400, 200, 440, 240);
    Mouse(wxEVT_MOTION, 300, 400, false);
    Click(300, 400);
    Mouse(wxEVT_MOTION, 240, 300, false);
    Click(200, 200);
    CDrawBezier* path = Path();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->m_bClosed, 1);
    ASSERT_EQ(path->GetNodeCount(), 3);
    EXPECT_EQ(path->GetNode(1).type, CDrawBezier::kSmooth);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    const size_t steps = Layer()->m_lstUndoTitles.size();
    const Node drawn[3] = {path->GetNode(0), path->GetNode(1), path->GetNode(2)};

    // The path is selected and shows the Bezier popup.
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    EXPECT_EQ(Layer()->m_lstSelection.front(), path);
    EXPECT_EQ(view->ChooseContextPopup(), 2);

    // The third anchor dragged 40 pixels down: only that node moves, as one step.
    const wxPoint a2 = Anchor(drawn[2]);
    Mouse(wxEVT_MOTION, a2.x, a2.y, false);
    Drag(a2.x, a2.y, a2.x, a2.y + 40);
    path = Path();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(LastUndo(), "调整锚点");
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps + 1);
    EXPECT_NEAR(path->GetNode(2).ay - drawn[2].ay, 40 / zoom, 1.0);
    EXPECT_EQ(path->GetNode(2).ax, drawn[2].ax);
    EXPECT_EQ(path->GetNode(0), drawn[0]);
    EXPECT_EQ(path->GetNode(1), drawn[1]);

    // A click on the smooth node's anchor makes it the current node; its outgoing control dragged
    // 40 pixels right turns the incoming one the opposite way (smooth: equal arms on one line).
    const wxPoint a1 = Anchor(drawn[1]);
    Mouse(wxEVT_MOTION, a1.x, a1.y, false);
    Click(a1.x, a1.y);
    path = Path();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->m_nCurrentNode, 1);
    const wxPoint o1 = Out(path->GetNode(1));
    Mouse(wxEVT_MOTION, o1.x, o1.y, false);
    Drag(o1.x, o1.y, o1.x + 40, o1.y);
    path = Path();
    ASSERT_NE(path, nullptr);
    const Node& n1 = path->GetNode(1);
    EXPECT_EQ(LastUndo(), "调整锚点");
    EXPECT_NEAR(n1.ox - drawn[1].ox, 40 / zoom, 1.0);
    EXPECT_EQ(n1.ax, drawn[1].ax);
    EXPECT_EQ(n1.ax - n1.ix, n1.ox - n1.ax);
    EXPECT_EQ(n1.ay - n1.iy, n1.oy - n1.ay);

    // "角类型" from the popup's commands: the current node becomes a corner, one more step.
    const size_t before = Layer()->m_lstUndoTitles.size();
    Command(ViewCmd::kNodeCorner);
    path = Path();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetNode(1).type, CDrawBezier::kCorner);
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), before + 1);

    // Undo, step by step, back to the path as drawn.
    while (Layer()->m_lstUndoTitles.size() > steps) Command(ViewCmd::kEditUndo);
    path = Path();
    ASSERT_NE(path, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(path->GetNode(i), drawn[i]) << i;
}

// While a polygon or a tube is drawn the space bar takes the last fixed point away ("取消"); other
// keys do nothing then.
TEST_F(EditingGui, TheSpaceBarStepsBackWhileAPointListFigureIsDrawn) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    for (int command : {ViewCmd::kToolPolygon, ViewCmd::kToolTubal, ViewCmd::kToolCurve, ViewCmd::kToolDPloy}) {
        SCOPED_TRACE(command);
        Command(command);
        auto* tool = dynamic_cast<CPolyTool*>(view->GetTool());
        ASSERT_NE(tool, nullptr);
        Click(200, 200);
        Click(300, 200);
        Click(300, 300);
        ASSERT_EQ(tool->m_pWorking->GetMemberCount(), 1);
        auto* shape = dynamic_cast<CDrawShape*>(tool->m_pWorking->GetMemberAt(0));
        ASSERT_NE(shape, nullptr);
        const int points = shape->GetPointCount();
        Key('A');
        EXPECT_EQ(shape->GetPointCount(), points);
        Key(WXK_SPACE);
        EXPECT_EQ(shape->GetPointCount(), points - 1);
        EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kCreate);
        Command(ViewCmd::kEditClear);  // drops the unfinished figure
        EXPECT_EQ(tool->m_pWorking->GetMemberCount(), 0);
        // Escape drops one too: a fresh tool of the same command takes over, with nothing in progress.
        Click(200, 200);
        Click(300, 200);
        ASSERT_EQ(tool->m_pWorking->GetMemberCount(), 1);
        Key(WXK_ESCAPE);
        tool = dynamic_cast<CPolyTool*>(view->GetTool());
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->m_pWorking->GetMemberCount(), 0);
        EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
        EXPECT_EQ(Layer()->GetMemberCount(), 0);
    }
}

// "设置线条" from the menu opens the sheet on the selected figure; a width chosen and OK pressed
// change the figure as one step, and undo gives the old width back.
TEST_F(EditingGui, LineSheetFromTheMenuChangesTheFigureAsOneStepThatUndoes) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    Command(ViewCmd::kToolRect);
    Drag(200, 160, 400, 300);
    ASSERT_EQ(Layer()->GetMemberCount(), 1);
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    const float width = Layer()->GetMemberAt(0)->m_line->GetLineWidth();
    const size_t steps = Layer()->m_lstUndoTitles.size();

    ModalDriver<CObjectPropertySheet> driver([](CObjectPropertySheet& sheet) {
        EXPECT_EQ(sheet.GetActivePage(), kLinePage);
        SendAttrMessage(sheet.m_LinePage, WM_ATTR_WIDTHCHOSEN, 3, 0);
        sheet.PressButton(wxID_OK);
    });
    Command(ViewCmd::kLineSettings);
    EXPECT_TRUE(driver.Driven());
    EXPECT_FALSE(driver.TimedOut());
    ASSERT_EQ(Layer()->GetMemberCount(), 1);
    const float changed = Layer()->GetMemberAt(0)->m_line->GetLineWidth();
    EXPECT_NE(changed, width);
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps + 1);
    Command(ViewCmd::kEditUndo);
    EXPECT_EQ(Layer()->GetMemberAt(0)->m_line->GetLineWidth(), width);
}

// "填充设置" on a figure whose fill is half transparent: a fill pattern chosen and OK pressed keep the
// figure's fill and pattern alphas, and a colour chosen on the page comes in under the same alpha.
TEST_F(EditingGui, FillSheetKeepsTheFiguresFillAlpha) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    Command(ViewCmd::kToolRect);
    Drag(200, 160, 400, 300);
    ASSERT_EQ(Layer()->GetMemberCount(), 1);
    CDrawObj* figure = Layer()->GetMemberAt(0);
    figure->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(0x80123456));
    figure->m_fill.Edit().m_Brush.SetPatternColor(Gdiplus::Color(0x40FFFFFF));
    for (const int command : {ViewCmd::kFillSettings, ViewCmd::kFillSettings2}) {
        ModalDriver<CObjectPropertySheet> driver([](CObjectPropertySheet& sheet) {
            EXPECT_EQ(sheet.GetActivePage(), kPatternPage);
            CObjectPatternPage* page = sheet.m_PatternPage;
            EXPECT_EQ(page->m_fillSlider->GetValue(), 255 - 0x80);
            SendAttrMessage(page, WM_ATTR_WELLCHOSEN, 1, 0);
            page->m_fillBar->SetColor(0x00FF00);
            wxCommandEvent e(wxEVT_BUTTON, page->m_fillBar->GetId());
            e.SetEventObject(page->m_fillBar);
            page->m_fillBar->ProcessWindowEvent(e);
            sheet.PressButton(wxID_OK);
        });
        Command(command);
        EXPECT_TRUE(driver.Driven());
        EXPECT_FALSE(driver.TimedOut());
        ASSERT_EQ(Layer()->GetMemberCount(), 1);
        const BrushStruct& brush = Layer()->GetMemberAt(0)->m_fill->m_Brush;
        EXPECT_EQ(brush.GetFillType(), 1);
        EXPECT_EQ(brush.GetFillColor().GetValue(), 0x8000FF00u);
        EXPECT_EQ(brush.GetPatternColor().GetValue(), 0x40FFFFFFu);
        EXPECT_EQ(Layer()->GetMemberAt(0)->GetFillAlpha(), 0x80);
    }
}

}  // namespace

// A Bezier path edited in the running editor: a click on its curve that the view's grid would move off
// the curve inserts a node there; the popup's node types are checked by the current node's type; and a
// node dragged out of the path's frame takes the frame along at once, on the screen too.
TEST_F(EditingGui, NodesInsertedOnTheCurveTheirTypesCheckedAndTheFrameFollowingADrag) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsSnapToGrid());
    Command(ViewCmd::kToolBezier);
    // A corner, a smooth node pulled out level, and a corner ended by a double click.
    Click(300, 400);
    Mouse(wxEVT_MOTION, 400, 300, false);
    Drag(500, 250, 600, 250);
    Mouse(wxEVT_MOTION, 650, 350, false);
    Click(700, 450);
    Mouse(wxEVT_LEFT_DCLICK, 700, 450, true);
    Mouse(wxEVT_LEFT_UP, 700, 450, false);
    Settle();
    CDrawBezier* path = Path();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetNodeCount(), 3);
    Click(500, 250);  // selects it
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    path = Path();

    // A point of the curve whose grid point misses it.
    const auto docOf = [&](int x, int y) {
        CPoint p(x, y);
        view->ClientToDoc(p);
        return p;
    };
    wxPoint on(-1, -1);
    for (int x = 330; x < 480 && on.x < 0; ++x) {
        for (int y = 250; y < 400; ++y) {
            const CPoint d = docOf(x, y);
            const Gdiplus::PointF g = view->SnapToGrid(Gdiplus::PointF(float(x), float(y)));
            const CPoint s = docOf(int(g.X), int(g.Y));
            if (path->HitTestForCursor(d.x, d.y) == 4 && path->HitTestForCursor(s.x, s.y) == 0) {
                on = wxPoint(x, y);
                break;
            }
        }
    }
    ASSERT_GE(on.x, 0);
    const size_t steps = Layer()->m_lstUndoTitles.size();
    Click(on.x, on.y);
    path = Path();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps + 1);
    EXPECT_EQ(LastUndo(), "调整锚点");
    ASSERT_EQ(path->GetNodeCount(), 4);
    EXPECT_EQ(path->m_nCurrentNode, 1);
    const CPoint d = docOf(on.x, on.y);
    EXPECT_LT(std::hypot(path->GetNode(1).ax - d.x, path->GetNode(1).ay - d.y), 3.0);

    // The node types of the popup, checked by the current node's type (the new node is semi-smooth).
    const struct {
        int command;  // 0: as inserted
        int checked;
    } types[] = {{0, ViewCmd::kNodeHalfSmooth}, {ViewCmd::kNodeSmooth, ViewCmd::kNodeSmooth},
                 {ViewCmd::kNodeCorner, ViewCmd::kNodeCorner}, {ViewCmd::kNodeHalfSmooth, ViewCmd::kNodeHalfSmooth}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.command);
        if (t.command) Command(t.command);
        std::unique_ptr<wxMenu> menu = CDrawView::MakeContextMenu(view->ChooseContextPopup());
        for (int id : {ViewCmd::kNodeSmooth, ViewCmd::kNodeHalfSmooth, ViewCmd::kNodeCorner})
            ASSERT_TRUE(menu->FindItem(id) && menu->FindItem(id)->IsCheckable()) << id;
        menu->UpdateUI(m_window);
        for (int id : {ViewCmd::kNodeSmooth, ViewCmd::kNodeHalfSmooth, ViewCmd::kNodeCorner}) {
            wxMenuItem* item = menu->FindItem(id);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->IsEnabled());
            EXPECT_EQ(item->IsChecked(), id == t.checked) << id;
        }
    }

    // The node dragged 120 pixels up, out of the frame, the window painting as the pointer goes (as it
    // does under a real pointer): the frame (and its top handles) goes along, none stays behind.
    path = Path();
    const Node n = path->GetNode(1);
    const Gdiplus::PointF before = path->GetHandle(2, Layer()->m_nEditMode);
    const wxPoint a = Anchor(n);
    Mouse(wxEVT_MOTION, a.x, a.y, false);
    Mouse(wxEVT_LEFT_DOWN, a.x, a.y, true);
    Settle();
    for (int dy = 20; dy <= 120; dy += 20) {
        Mouse(wxEVT_MOTION, a.x, a.y - dy, true);
        Settle();
    }
    Mouse(wxEVT_LEFT_UP, a.x, a.y - 120, false);
    path = Path();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(LastUndo(), "调整锚点");
    ASSERT_EQ(Layer()->m_lstSelection.front(), path);
    const int top = path->GetNode(1).ay;
    EXPECT_LT(top, n.ay - 100);
    EXPECT_LE(path->m_rcBound.Y, float(top));
    const Gdiplus::PointF handle = path->GetHandle(2, Layer()->m_nEditMode);  // the top middle box handle
    EXPECT_LT(handle.Y, float(top));
    // On the screen: the handle's green square is painted where the frame now is.
    Settle();
    const wxImage shot = Capture(m_window);
    ASSERT_TRUE(shot.IsOk());
    std::filesystem::create_directories("test-output");
    shot.SaveFile("test-output/bezier-frame-after-drag.png", wxBITMAP_TYPE_PNG);
    const auto green = [&](wxPoint h) {
        int count = 0;
        for (int y = h.y - 3; y <= h.y + 3; ++y)
            for (int x = h.x - 3; x <= h.x + 3; ++x)
                if (x >= 0 && y >= 0 && x < shot.GetWidth() && y < shot.GetHeight() && shot.GetRed(x, y) < 60 &&
                    shot.GetGreen(x, y) > 200 && shot.GetBlue(x, y) < 60)
                    ++count;
        return count;
    };
    const wxPoint now = ToClient(handle), was = ToClient(before);
    EXPECT_GT(green(now), 4) << "no box handle painted at " << now.x << "," << now.y;
    EXPECT_EQ(green(was), 0) << "the box handle is still painted where it was, at " << was.x << "," << was.y;
}
