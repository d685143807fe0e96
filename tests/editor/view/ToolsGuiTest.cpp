// The tools in the running editor: the real main frame with a drawing in a tab, commands sent as the
// menu sends them and mouse input as wx mouse events on the drawing's window. A rectangle is drawn,
// moved, undone and redone, saved, and the reopened drawing has it where it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#include <unistd.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/docview.h>
#include <wx/image.h>

#include "../EditorGui.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawFillObj.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/text/DrawDimension.h"
#include "editor/shapes/text/DrawMark.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/AppDocServices.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/view/DimensionTool.h"
#include "editor/view/DrawTool.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/FillTool.h"
#include "editor/view/RectTool.h"
#include "editor/view/SelectTool.h"
#include "editor/view/ShearTool.h"
#include "editor/view/ViewCommands.h"

using Gdiplus::RectF;

namespace {

class ToolsGui : public EditorGui {
protected:
    // The world bounds of the layer's only figure.
    RectF Figure() const {
        CCanvas* layer = Layer();
        EXPECT_EQ(layer->GetMemberCount(), 1);
        return layer->m_lstMembers.empty() ? RectF() : layer->m_lstMembers.front()->GetWorldBounds();
    }
    // Client rectangle of a document rectangle in the active view.
    CRect ToClient(const RectF& r) const {
        CRect rc(static_cast<int>(r.X), static_cast<int>(r.Y), static_cast<int>(r.X + r.Width),
                 static_cast<int>(r.Y + r.Height));
        ActiveView()->DocToClient(rc);
        return rc;
    }

    // The main frame as it is on the screen.
    // The drawing window's client area as it stands on the screen.
    wxImage Screenshot() {
        m_frame->Raise();
        m_frame->Refresh();
        m_frame->Update();
        Settle();
        return Capture(m_window);
    }
};

void ExpectSameRect(const RectF& a, const RectF& b) {
    EXPECT_FLOAT_EQ(a.X, b.X);
    EXPECT_FLOAT_EQ(a.Y, b.Y);
    EXPECT_FLOAT_EQ(a.Width, b.Width);
    EXPECT_FLOAT_EQ(a.Height, b.Height);
}

TEST_F(ToolsGui, DrawMoveUndoRedoSaveAndReopenARectangle) {
    ASSERT_NE(m_manager->CreateDocument(wxString(), wxDOC_NEW), nullptr);
    Settle();
    CDrawView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    m_window = view->GetWindow();
    ASSERT_NE(m_window, nullptr);
    EXPECT_NE(dynamic_cast<CSelectTool*>(view->GetTool()), nullptr);
    const float zoom = view->GetZoomFactor();

    // "绘制矩形", then a drag on the page (client points on the 4-pixel grid).
    Command(ViewCmd::kToolRect);
    ASSERT_NE(dynamic_cast<CRectTool*>(view->GetTool()), nullptr);
    EXPECT_EQ(CDrawTool::c_drawShape, 9);
    Drag(200, 160, 400, 300);
    ASSERT_EQ(Layer()->GetMemberCount(), 1);
    EXPECT_NE(dynamic_cast<CDrawRect*>(Layer()->m_lstMembers.front()), nullptr);
    const RectF drawn = Figure();
    EXPECT_NEAR(drawn.Width, 200 / zoom, 1.0f);
    EXPECT_NEAR(drawn.Height, 140 / zoom, 1.0f);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "添加图形");
    EXPECT_EQ(Layer()->m_lstSelection.front(), Layer()->m_lstMembers.front());

    // "选择", then the rectangle is dragged by (80, 40) pixels from a point inside it (away from its
    // centre, where the rotation centre's handle lies).
    Command(ViewCmd::kToolSelect);
    ASSERT_NE(dynamic_cast<CSelectTool*>(view->GetTool()), nullptr);
    Drag(240, 200, 320, 240);
    const RectF moved = Figure();
    EXPECT_NEAR(moved.X - drawn.X, 80 / zoom, 1.0f);
    EXPECT_NEAR(moved.Y - drawn.Y, 40 / zoom, 1.0f);
    EXPECT_FLOAT_EQ(moved.Width, drawn.Width);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "调整位置");

    Command(ViewCmd::kEditUndo);
    ExpectSameRect(Figure(), drawn);
    Command(ViewCmd::kEditRedo);
    ExpectSameRect(Figure(), moved);

    // Saved, closed and opened again: the rectangle is where it was moved to.
    auto* doc = dynamic_cast<CDrawDoc*>(view->GetDocument());
    const std::string path = (m_dir / "tools.vec").string();
    ASSERT_TRUE(doc->OnSaveDocument(path));
    ASSERT_TRUE(m_manager->CloseDocuments(true));
    Settle();
    EXPECT_EQ(ActiveView(), nullptr);
    ASSERT_NE(m_manager->CreateDocument(path, wxDOC_SILENT), nullptr);
    Settle();
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    m_window = view->GetWindow();
    ExpectSameRect(Figure(), moved);

    // On the screen: the outline of the reopened rectangle lies where its bounds say.
    wxImage shot = Screenshot();
    std::filesystem::create_directories("test-output");
    ASSERT_TRUE(shot.SaveFile("test-output/tools.png", wxBITMAP_TYPE_PNG));
    const CRect rc = ToClient(moved);
    const auto ink = [&](int x, int y) {
        return shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 3 * 200;
    };
    const int midY = (rc.top + rc.bottom) / 2, midX = (rc.left + rc.right) / 2;
    EXPECT_TRUE(ink(rc.left, midY)) << "left edge";
    EXPECT_TRUE(ink(rc.right - 1, midY) || ink(rc.right, midY)) << "right edge";
    EXPECT_TRUE(ink(midX, rc.top)) << "top edge";
    EXPECT_FALSE(ink(rc.left - 12, midY)) << "outside, left";
}

// A busy program learns of a drag's moves by hints: of one place of the drag, or of none after the
// press; the press and the release carry their own places. The figure still spans the whole drag, and
// a figure moved that way lands where it was let go.
TEST_F(ToolsGui, ADragWhoseMovesWentUnreportedEndsWhereItWasReleased) {
    struct Case {
        const char* name;
        int command;
        int kind;
        std::vector<wxPoint> moves;  // reported between the press at (200, 160) and the release at (400, 300)
    };
    const Case cases[] = {
        {"rectangle, no move", ViewCmd::kToolRect, 4, {}},
        {"rectangle, one move half-way", ViewCmd::kToolRect, 4, {{300, 232}}},
        {"star, no move", ViewCmd::kToolPentacle, 26, {}},
        {"arc text, no move", ViewCmd::kToolRoundText, 22, {}},
        {"arc text, the move onto the press only", ViewCmd::kToolRoundText, 22, {{200, 160}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawView* view = NewDrawing();
        ASSERT_NE(view, nullptr);
        const float zoom = view->GetZoomFactor();
        Command(c.command);
        Mouse(wxEVT_MOTION, 200, 160, false);
        Mouse(wxEVT_LEFT_DOWN, 200, 160, true);
        for (const wxPoint& p : c.moves) Mouse(wxEVT_MOTION, p.x, p.y, true);
        Mouse(wxEVT_LEFT_UP, 400, 300, false);
        Settle();
        ASSERT_EQ(Layer()->GetMemberCount(), 1);
        EXPECT_EQ(Layer()->m_lstMembers.front()->m_nObjectKind, c.kind);
        // The star's tips lie a little inside the box dragged.
        const RectF drawn = Figure();
        EXPECT_GT(drawn.Width, 0.9f * 200 / zoom);
        EXPECT_GT(drawn.Height, 0.85f * 140 / zoom);
        EXPECT_LT(drawn.Width, 200 / zoom + 2);
        EXPECT_LT(drawn.Height, 140 / zoom + 2);

        // A rectangle moved by the select tool from inside it, released 60 pixels right of the press
        // with no move between.
        if (c.kind != 4) continue;
        Command(ViewCmd::kToolSelect);
        const CRect rc = ToClient(drawn);
        const wxPoint from(((rc.left + rc.right) / 2 - 40) / 4 * 4, ((rc.top + rc.bottom) / 2 + 20) / 4 * 4);
        Mouse(wxEVT_MOTION, from.x, from.y, false);
        Mouse(wxEVT_LEFT_DOWN, from.x, from.y, true);
        Mouse(wxEVT_LEFT_UP, from.x + 60, from.y, false);
        Settle();
        EXPECT_NEAR(Figure().X - drawn.X, 60 / zoom, 1.0f);
        EXPECT_FLOAT_EQ(Figure().Y, drawn.Y);
    }
}

// A new drawing's view is set up as it is made: a tool chosen and a drag made before its window was
// first painted (a busy program handles the input waiting for it first) draw where they were made,
// with the tool chosen, which stays.
TEST_F(ToolsGui, InputBeforeANewDrawingsFirstPaintDrawsWithTheToolChosen) {
    ASSERT_NE(m_manager->CreateDocument(wxString(), wxDOC_NEW), nullptr);
    CDrawView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    m_window = view->GetWindow();
    wxCommandEvent tool(wxEVT_MENU, ViewCmd::kToolRect);
    tool.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(tool);
    Mouse(wxEVT_MOTION, 200, 160, false);
    Mouse(wxEVT_LEFT_DOWN, 200, 160, true);
    Mouse(wxEVT_MOTION, 300, 230, true);
    Mouse(wxEVT_MOTION, 400, 300, true);
    Mouse(wxEVT_LEFT_UP, 400, 300, false);
    Settle();  // the first paint
    EXPECT_NE(dynamic_cast<CRectTool*>(view->GetTool()), nullptr);
    EXPECT_EQ(CDrawTool::c_drawShape, 9);
    ASSERT_EQ(Layer()->GetMemberCount(), 1);
    const CRect rc = ToClient(Figure());
    EXPECT_NEAR(rc.left, 200, 2);
    EXPECT_NEAR(rc.top, 160, 2);
    EXPECT_NEAR(rc.right, 400, 2);
    EXPECT_NEAR(rc.bottom, 300, 2);
}

TEST_F(ToolsGui, ACommandWhoseToolIsNotBuiltIsDisabledAndKeepsTheCurrentTool) {
    ASSERT_NE(m_manager->CreateDocument(wxString(), wxDOC_NEW), nullptr);
    Settle();
    CDrawView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    const auto enabled = [&](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        return event.GetEnabled();
    };
    // The dimension tool stands for a tool whose figure has no class.
    const auto previous = ObjectKindFactory::GetCreator(43);
    ObjectKindFactory::Register(43, nullptr);
    EXPECT_TRUE(enabled(ViewCmd::kToolRect));
    EXPECT_FALSE(enabled(ViewCmd::kToolDimension));

    Command(ViewCmd::kToolRect);
    ASSERT_NE(dynamic_cast<CRectTool*>(view->GetTool()), nullptr);
    Command(ViewCmd::kToolDimension);
    EXPECT_NE(dynamic_cast<CRectTool*>(view->GetTool()), nullptr);
    ObjectKindFactory::Register(43, previous);
    EXPECT_TRUE(enabled(ViewCmd::kToolDimension));
}

// A cube drawn with "立方体", its fill frame moved with "填充调整工具", and the cube sheared by its top
// edge handle with "任意变形工具": three figures' worth of undo steps, each with its title.
TEST_F(ToolsGui, CubeFillFrameAndShearThroughTheirCommands) {
    ASSERT_NE(m_manager->CreateDocument(wxString(), wxDOC_NEW), nullptr);
    Settle();
    CDrawView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    m_window = view->GetWindow();
    const float zoom = view->GetZoomFactor();

    Command(ViewCmd::kToolCube);
    EXPECT_EQ(CDrawTool::c_drawShape, 44);
    Drag(200, 160, 400, 300);
    ASSERT_EQ(Layer()->GetMemberCount(), 1);
    CDrawObj* cube = Layer()->m_lstMembers.front();
    EXPECT_EQ(cube->m_nObjectKind, 37);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "添加图形");
    cube->m_fill.Edit().SetFillType(0);  // the property bar would set the fill; the frame needs one

    Command(ViewCmd::kToolFill);
    auto* fill = dynamic_cast<CDrawFillTool*>(view->GetTool());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(Layer()->m_nEditMode, 2);
    Drag(240, 200, 240, 200);  // a click shows the frame
    ASSERT_TRUE(fill->m_pFigure);
    const RectF layout = Layer()->m_lstMembers.front()->GetLayoutRect();
    Drag(240, 200, 280, 200);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "填充调整");
    EXPECT_NEAR(Layer()->m_lstMembers.front()->GetLayoutRect().X - layout.X, 40 / zoom, 1.0f);
    // The frame follows the fill through the view's undo and redo.
    Command(ViewCmd::kEditUndo);
    ASSERT_TRUE(fill->m_pFigure);
    ExpectSameRect(fill->m_pFigure->GetWorldBounds(), layout);
    Command(ViewCmd::kEditRedo);
    ExpectSameRect(fill->m_pFigure->GetWorldBounds(), Layer()->m_lstMembers.front()->GetLayoutRect());
    EXPECT_NEAR(fill->m_pFigure->GetWorldBounds().X - layout.X, 40 / zoom, 1.0f);
    const wxImage framed = Screenshot();
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(framed.SaveFile("test-output/fill-frame.png", wxBITMAP_TYPE_PNG));

    Command(ViewCmd::kToolShear);
    ASSERT_NE(dynamic_cast<CDrawShearTool*>(view->GetTool()), nullptr);
    Drag(240, 200, 240, 200);  // selects the cube
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    const RectF before = Figure();
    CRect top = ToClient(RectF(before.X + before.Width / 2, before.Y, 0, 0));
    Drag(top.left, top.top, top.left + 40, top.top);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "设置对象大小");
    const RectF sheared = Figure();
    EXPECT_NEAR(sheared.Width - before.Width, 40 / zoom, 1.5f);
    EXPECT_NEAR(sheared.Height, before.Height, 1.0f);
    const wxImage shot = Screenshot();
    EXPECT_TRUE(shot.SaveFile("test-output/shear.png", wxBITMAP_TYPE_PNG));
    view->GetDocument()->Modify(false);  // closed without asking to save
}

}  // namespace

// A rectangle, a callout whose tip is dragged onto it ("注释"), a dimension of the rectangle's bottom
// edge in centimetres ("绘制标尺线条"), and the wheel over the selected dimension cycling its unit.
TEST_F(ToolsGui, CalloutDimensionAndTheWheelsUnitCycle) {
    ASSERT_NE(m_manager->CreateDocument(wxString(), wxDOC_NEW), nullptr);
    Settle();
    CDrawView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    m_window = view->GetWindow();
    ASSERT_NE(m_window, nullptr);
    Command(ViewCmd::kToolRect);
    Drag(120, 160, 280, 260);
    Command(ViewCmd::kToolMark);
    Drag(400, 80, 560, 160);
    ASSERT_EQ(Layer()->GetMemberCount(), 2);
    auto* mark = dynamic_cast<CDrawMark*>(Layer()->m_lstMembers.back());
    ASSERT_NE(mark, nullptr);
    // The tip lies 30 units left of the body's middle; it is dragged onto the rectangle's corner.
    const wxPoint tip = EditorGui::ToClient(mark->GetHandle(11, 1));
    Drag(tip.x, tip.y, 284, 200);
    mark = dynamic_cast<CDrawMark*>(Layer()->m_lstMembers.back());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->m_nPointerSide, 1);
    const wxPoint moved = EditorGui::ToClient(mark->GetHandle(11, 1));
    EXPECT_NEAR(moved.x, 284, 1);
    EXPECT_NEAR(moved.y, 200, 1);

    Command(ViewCmd::kToolDimension);
    ASSERT_NE(dynamic_cast<CDrawDimenesionTool*>(view->GetTool()), nullptr);
    Drag(120, 260, 280, 260);
    Mouse(wxEVT_MOTION, 200, 300, false);  // the button is up: the line follows
    Click(200, 300);
    ASSERT_EQ(Layer()->GetMemberCount(), 3);
    auto* dimension = dynamic_cast<CDrawDimension*>(Layer()->m_lstMembers.back());
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->Label(), DimensionLabel(160 / view->GetZoomFactor(), 2, 37.795277f));

    const size_t steps = Layer()->m_lstUndoTitles.size();
    Layer()->ClearSelection();
    Layer()->AddToSelection(dimension);
    const wxImage before = Screenshot();
    for (int unit : {0, 1, 2}) {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetPosition(wxPoint(200, 300));
        wheel.m_wheelRotation = -120;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        wheel.SetEventObject(m_window);
        m_window->ProcessWindowEvent(wheel);
        Settle();
        EXPECT_EQ(dimension->m_nUnit, unit);
        if (unit == 0) EXPECT_EQ(dimension->Label(), DimensionLabel(dimension->LineLength(), 0, 1.0f));
    }
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps);
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(before.SaveFile("test-output/annotations.png", wxBITMAP_TYPE_PNG));
}
