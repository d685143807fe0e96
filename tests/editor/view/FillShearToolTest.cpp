// The fill-adjustment tool and the shear tool, driven by gesture scripts on a fake view.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>

#include "editor/model/Canvas.h"
#include "editor/model/GeometryLimits.h"
#include "editor/shapes/closed/DrawFillObj.h"
#include "editor/view/FillTool.h"
#include "editor/view/ShearTool.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ToolFactory.h"
#include "editor/view/ViewCommands.h"
#include "tests/editor/shapes/ShapeTestUtil.h"
#include "tests/editor/view/FakeToolView.h"
#include "tests/editor/view/ToolTestFigures.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr int kFillCode = 3;
constexpr int kShearCode = 6;

struct FillShearFixture : ::testing::Test {
    CCanvas layer;
    FakeToolView view{&layer};

    std::list<std::string> Titles() const {
        std::list<std::string> t;
        layer.GetUndoNames(t);
        return t;
    }
    // A filled rectangle on the layer; its undo step is forgotten.
    CDrawRect* Filled(float x, float y, float w, float h) {
        CDrawRect* r = AddFigure(layer, x, y, w, h);
        r->m_fill.Edit().SetFillType(0);
        r->m_fill.Edit().m_Brush.SetFillType(1);
        return r;
    }
    CDrawObj* Only() const { return layer.m_lstMembers.front(); }
};

void ExpectRect(const RectF& a, const RectF& b) { ShapeTest::ExpectNear(a, b, 1e-3f); }

}  // namespace

// --- fill adjustment ---------------------------------------------------------------------------------

TEST_F(FillShearFixture, FillToolMovesTheFillFrameAsOneStep) {
    CDrawRect* r = Filled(0, 0, 200, 60);
    const GUID id = r->m_guid;
    const size_t before = Titles().size();
    CDrawFillTool tool(kFillCode, &layer);
    Gesture g(view, tool);
    g.Click(100, 30);  // shows the frame over the fill frame
    ASSERT_TRUE(tool.m_pFigure);
    ExpectRect(tool.m_pFigure->GetPosition(), RectF(0, 0, 200, 60));
    EXPECT_EQ(Titles().size(), before);  // showing the frame commits nothing

    g.Drag(60, 20, 100, 30);  // inside the frame (away from its centre handle): a move
    EXPECT_EQ(Titles().size(), before + 1);
    EXPECT_EQ(Titles().front(), "填充调整");
    ASSERT_EQ(layer.GetMemberCount(), 1);
    CDrawObj* now = Only();
    EXPECT_NE(now, r);  // replaced by a copy with the same GUID
    EXPECT_EQ(now->m_guid, id);
    EXPECT_EQ(now->m_bFillAdjusted, 1);
    ExpectRect(now->GetLayoutRect(), RectF(40, 10, 200, 60));
    ExpectRect(now->GetPosition(), RectF(0, 0, 200, 60));  // the figure itself did not move
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);

    // A second drag is a second step; undo brings the first frame back.
    g.Drag(100, 30, 110, 30);
    EXPECT_EQ(Titles().size(), before + 2);
    ExpectRect(Only()->GetLayoutRect(), RectF(50, 10, 200, 60));
    layer.Undo();
    ExpectRect(Only()->GetLayoutRect(), RectF(40, 10, 200, 60));
}

// The gradient follows the frame: a horizontal gradient from blue (left) to red (right).
TEST_F(FillShearFixture, FillToolMovesTheGradientInsideTheRectangle) {
    CDrawRect* r = Filled(0, 0, 200, 60);
    r->m_fill.Edit().m_Brush.SetFillType(64);
    r->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(0xFFFF0000));
    r->m_fill.Edit().m_Brush.SetPatternColor(Gdiplus::Color(0xFF0000FF));
    r->m_line.Edit().SetLineStyle(0);
    auto blueAt = [&](int x) {
        ShapeTest::Picture pic(220, 80);
        pic.Paint([&](Gdiplus::Graphics* gr) { Only()->Draw(gr); });
        return int(pic.At(x, 30) & 0xFF);
    };
    const int before = blueAt(104);
    CDrawFillTool tool(kFillCode, &layer);
    Gesture(view, tool).Click(50, 30).Drag(50, 30, 150, 30);
    EXPECT_GT(blueAt(104), before + 60);  // the blue start of the gradient moved to x = 100
    EXPECT_GT(blueAt(104), 200);
}

TEST_F(FillShearFixture, FillToolShowsNoFrameForAFigureWithoutFill) {
    CDrawRect* r = Filled(0, 0, 100, 50);
    r->m_fill.Edit().SetFillType(-1);
    CDrawFillTool tool(kFillCode, &layer);
    Gesture(view, tool).Click(50, 25).Drag(50, 25, 80, 25);
    EXPECT_FALSE(tool.m_pFigure);
    EXPECT_EQ(Only(), r);
    EXPECT_EQ(r->m_bFillAdjusted, 0);
}

// Pressing a handle and releasing without moving still writes the frame.
TEST_F(FillShearFixture, FillToolHandleClickStillRecordsTheStep) {
    Filled(0, 0, 100, 50);
    const size_t before = Titles().size();
    CDrawFillTool tool(kFillCode, &layer);
    Gesture g(view, tool);
    g.Click(50, 25);
    g.Click(100, 25);  // handle 4
    EXPECT_EQ(Titles().size(), before + 1);
    EXPECT_EQ(Titles().front(), "填充调整");
    EXPECT_EQ(Only()->m_bFillAdjusted, 1);
    ExpectRect(Only()->GetLayoutRect(), tool.m_pFigure->GetWorldBounds());
}

TEST_F(FillShearFixture, FillToolResizesSymmetricallyAndIgnoresOtherFigures) {
    Filled(0, 0, 100, 50);
    CDrawRect* other = Filled(300, 0, 50, 50);
    CDrawFillTool tool(kFillCode, &layer);
    Gesture g(view, tool);
    g.Click(50, 25);
    g.Drag(100, 25, 120, 25);  // handle 4 to x = 120
    ExpectRect(tool.m_pFigure->GetPosition(), RectF(-20, 0, 140, 50));
    const size_t steps = Titles().size();
    g.Drag(320, 20, 340, 30);  // another figure, outside the frame: nothing
    EXPECT_EQ(Titles().size(), steps);
    EXPECT_EQ(layer.m_lstMembers.back(), other);
    ExpectRect(tool.m_pFigure->GetPosition(), RectF(-20, 0, 140, 50));
}

TEST_F(FillShearFixture, FillToolMovesAlongOneAxisWithCtrlOrShift) {
    struct Case {
        unsigned keys;
        PointF offset;
    };
    for (const Case& c : {Case{kMouseControl, {30, 0}}, Case{kMouseShift, {0, 20}},
                          Case{kMouseControl | kMouseShift, {30, 0}}}) {
        CCanvas canvas;
        FakeToolView v(&canvas);
        CDrawRect* r = AddFigure(canvas, 0, 0, 100, 50);
        r->m_fill.Edit().SetFillType(0);
        CDrawFillTool tool(kFillCode, &canvas);
        Gesture g(v, tool);
        g.Click(30, 20);
        g.Drag(30, 20, 60, 40, c.keys);
        ExpectRect(canvas.m_lstMembers.front()->GetLayoutRect(), RectF(c.offset.X, c.offset.Y, 100, 50));
    }
}

// The figure left the layer during the drag: the frame goes and nothing is committed.
TEST_F(FillShearFixture, FillToolDropsTheFrameWhenItsFigureIsGone) {
    for (bool byUndo : {false, true}) {
        SCOPED_TRACE(byUndo ? "undone" : "deleted");
        CCanvas canvas;
        FakeToolView v(&canvas);
        CDrawRect* r = AddFigure(canvas, 0, 0, 100, 50);
        r->m_fill.Edit().SetFillType(0);
        CDrawFillTool tool(kFillCode, &canvas);
        Gesture g(v, tool);
        g.Click(30, 20);
        g.Press(30, 20).Move(40, 20);
        if (byUndo) canvas.Undo();
        else canvas.DeleteObjectById(r->m_guid, 1);
        std::list<std::string> before;
        canvas.GetUndoNames(before);
        g.Release(40, 20);
        std::list<std::string> after;
        canvas.GetUndoNames(after);
        EXPECT_EQ(after, before);
        EXPECT_EQ(canvas.GetMemberCount(), 0);
        EXPECT_FALSE(tool.m_pFigure);
    }
}

// Undo and redo of its steps take the frame along: it shows the fill as each step left it, the next
// drag starts from there, and the frame goes when the figure is undone away.
TEST_F(FillShearFixture, FillToolFrameFollowsUndoAndRedo) {
    Filled(0, 0, 200, 60);
    CDrawFillTool tool(kFillCode, &layer);
    Gesture g(view, tool);
    g.Click(100, 30);
    g.Drag(60, 20, 100, 30);  // the frame to (40, 10)
    g.Drag(100, 30, 110, 30);  // and on to (50, 10)
    const struct {
        const char* name;
        bool undo;
        RectF frame;
    } steps[] = {
        {"the second move undone", true, {40, 10, 200, 60}},
        {"the first move undone", true, {0, 0, 200, 60}},
        {"the first move redone", false, {40, 10, 200, 60}},
        {"the second move redone", false, {50, 10, 200, 60}},
        {"the second move undone again", true, {40, 10, 200, 60}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.undo ? layer.Undo() : layer.Redo(), 1);
        tool.AfterUndoRedo();
        ASSERT_TRUE(tool.m_pFigure);
        ExpectRect(Only()->GetLayoutRect(), s.frame);
        ExpectRect(tool.m_pFigure->GetWorldBounds(), s.frame);
    }
    g.Drag(100, 30, 120, 30);
    ExpectRect(Only()->GetLayoutRect(), RectF(60, 10, 200, 60));
    ExpectRect(tool.m_pFigure->GetWorldBounds(), RectF(60, 10, 200, 60));

    while (layer.Undo()) {
    }
    tool.AfterUndoRedo();
    EXPECT_FALSE(tool.m_pFigure);
    EXPECT_FALSE(tool.m_pOriginal);
}

// A turned frame comes back where it was left when the tool is used again.
TEST_F(FillShearFixture, FillToolTurnedFrameComesBackUnchanged) {
    Filled(0, 0, 100, 50);
    PointF handles[10];
    {
        CDrawFillTool tool(kFillCode, &layer);
        Gesture g(view, tool);
        g.Click(50, 25);
        const PointF rot = tool.m_pFigure->GetHandle(10, 2);
        g.Drag(rot.X, rot.Y, 120, 0);
        for (int i = 0; i < 10; ++i) handles[i] = tool.m_pFigure->GetHandle(i + 1, 2);
    }
    CDrawFillTool again(kFillCode, &layer);
    Gesture(view, again).Click(50, 25);
    ASSERT_TRUE(again.m_pFigure);
    for (int i = 0; i < 8; ++i) ShapeTest::ExpectNear(again.m_pFigure->GetHandle(i + 1, 2), handles[i], 1e-2f);
}

// --- shear ---------------------------------------------------------------------------------------------

// Dragging the top edge handle to the right shears about the bottom edge; the right edge handle down
// shears about the left edge; with Shift the dragged edge keeps its distance.
TEST_F(FillShearFixture, ShearToolShearsAboutTheOppositeEdge) {
    struct Case {
        int handle;
        PointF to;
        unsigned keys;
        PointF topLeft, topRight, bottomLeft, bottomRight;  // corners afterwards
    };
    // The rectangle (0, 0)-(100, 60); handle 2 at (50, 0), 4 at (100, 30), 6 at (50, 60), 8 at (0, 30).
    const Case cases[] = {
        {2, {70, 0}, 0, {20, 0}, {120, 0}, {0, 60}, {100, 60}},
        {4, {100, 50}, 0, {0, 0}, {100, 20}, {0, 60}, {100, 80}},
        {8, {0, 40}, 0, {0, 10}, {100, 0}, {0, 70}, {100, 60}},
        {2, {70, -30}, 0, {20, -30}, {120, -30}, {0, 60}, {100, 60}},  // higher: also stretched
        {2, {70, -30}, kMouseShift, {50 - 110 / 3.0f, 0}, {150 - 110 / 3.0f, 0}, {0, 60}, {100, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << c.handle << " keys " << c.keys);
        CCanvas canvas;
        FakeToolView v(&canvas);
        CDrawRect* r = AddFigure(canvas, 0, 0, 100, 60);
        canvas.m_nEditMode = 1;
        canvas.AddToSelection(r);
        std::list<std::string> before;
        canvas.GetUndoNames(before);
        CDrawShearTool tool(kShearCode, &canvas);
        const PointF h = r->GetHandle(c.handle, 1);
        Gesture(v, tool).Drag(h.X, h.Y, c.to.X, c.to.Y, c.keys);
        std::list<std::string> after;
        canvas.GetUndoNames(after);
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.front(), "设置对象大小");
        CDrawObj* s = canvas.m_lstMembers.front();
        EXPECT_EQ(s->m_guid, r->m_guid);
        EXPECT_TRUE(s->m_matShadow.IsIdentity());
        ShapeTest::ExpectNear(s->GetHandle(1, 1), c.topLeft, 1e-2f);
        ShapeTest::ExpectNear(s->GetHandle(3, 1), c.topRight, 1e-2f);
        ShapeTest::ExpectNear(s->GetHandle(7, 1), c.bottomLeft, 1e-2f);
        ShapeTest::ExpectNear(s->GetHandle(5, 1), c.bottomRight, 1e-2f);
    }
}

// An edge dragged onto the opposite edge stops one unit short of it (a figure squashed flat could not
// be undone: not be moved, hit or edited any more, nor drawn): the group of two rectangles that
// 排列 -> 组合 makes is left one unit thin, with a matrix that can be undone, and is hit there; dragged
// onto it once more it stays one unit thin; dissolved, its rectangles keep matrices that can be undone.
TEST_F(FillShearFixture, ShearToolStopsAnEdgeOneUnitShortOfTheOppositeEdge) {
    const struct {
        int handle;
        PointF onto;    // the opposite edge's middle
        RectF bounds;   // the group's world bounds afterwards
        PointF inside;  // a point of the thin band
    } cases[] = {
        {2, {100, 60}, {0, 59, 200, 1}, {50, 59.5f}},
        {6, {100, 0}, {0, 0, 200, 1}, {150, 0.5f}},
        {4, {0, 30}, {0, 0, 1, 60}, {0.5f, 20}},
        {8, {200, 30}, {199, 0, 1, 60}, {199.5f, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << c.handle);
        CCanvas canvas;
        FakeToolView v(&canvas);
        AddFigure(canvas, 0, 0, 100, 60);
        AddFigure(canvas, 120, 0, 80, 60);
        canvas.SelectAll();
        canvas.GroupSelection();
        canvas.m_nEditMode = 1;
        for (int drag = 0; drag < 2; ++drag) {
            const CDrawObj* group = canvas.m_lstMembers.front();
            const PointF h = group->GetHandle(c.handle, 1);
            CDrawShearTool tool(kShearCode, &canvas);
            Gesture(v, tool).Drag(h.X, h.Y, c.onto.X, c.onto.Y);
            ASSERT_EQ(canvas.GetMemberCount(), 1);
            CDrawObj* flat = canvas.m_lstMembers.front();
            ASSERT_EQ(flat->m_nObjectKind, 2);
            EXPECT_TRUE(GeometryLimits::Invertible(flat->m_matTransform));
            ShapeTest::ExpectNear(flat->GetWorldBounds(), c.bounds, 1e-3f);
            EXPECT_EQ(flat->HitTest(c.inside, 0), 1);
        }
        ASSERT_EQ(canvas.Ungroup(), 1);
        ASSERT_EQ(canvas.GetMemberCount(), 2);
        for (const CDrawObj* r : canvas.m_lstMembers) EXPECT_TRUE(GeometryLimits::Invertible(r->m_matTransform));
    }
}

TEST_F(FillShearFixture, ShearToolEdgeClickCommitsNothingAndCornersStillResize) {
    CDrawRect* r = Filled(0, 0, 100, 60);
    layer.m_nEditMode = 1;
    layer.AddToSelection(r);
    const size_t before = Titles().size();
    CDrawShearTool tool(kShearCode, &layer);
    Gesture g(view, tool);
    g.Click(50, 0);  // handle 2, no movement
    EXPECT_EQ(Titles().size(), before);
    EXPECT_TRUE(tool.m_pWorking->m_lstMembers.empty());
    EXPECT_EQ(Only(), r);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);

    g.Drag(100, 60, 120, 80);  // corner handle 5: a resize
    EXPECT_EQ(Titles().size(), before + 1);
    EXPECT_EQ(Titles().front(), "设置对象大小");
    ExpectRect(Only()->GetPosition(), RectF(0, 0, 120, 80));
    g.Drag(30, 30, 40, 30);  // inside: a move
    EXPECT_EQ(Titles().front(), "调整位置");
    EXPECT_EQ(Titles().size(), before + 2);
}

TEST_F(FillShearFixture, FillAndShearCommandsMakeTheirTools) {
    const ToolCommandEntry* fill = FindToolCommand(ViewCmd::kToolFill);
    const ToolCommandEntry* shear = FindToolCommand(ViewCmd::kToolShear);
    ASSERT_TRUE(fill && shear);
    EXPECT_TRUE(IsToolCommandOffered(*fill));
    EXPECT_TRUE(IsToolCommandOffered(*shear));
    auto f = MakeToolForCommand(*fill, &layer);
    EXPECT_TRUE(dynamic_cast<CDrawFillTool*>(f.get()));
    EXPECT_EQ(CDrawTool::c_drawShape, kFillCode);
    auto s = MakeToolForCommand(*shear, &layer);
    EXPECT_TRUE(dynamic_cast<CDrawShearTool*>(s.get()));
    EXPECT_EQ(CDrawTool::c_drawShape, kShearCode);
    for (int cmd : {ViewCmd::kToolCube, ViewCmd::kToolColumn}) EXPECT_TRUE(IsToolCommandOffered(*FindToolCommand(cmd)));
}

// --- the 3-D shapes through the rectangle-type tool ----------------------------------------------------

TEST_F(FillShearFixture, CubeAndColumnAreDrawnByDraggingABox) {
    struct Case {
        int command;
        PointF from, to;
        RectF bounds;
    };
    const Case cases[] = {
        {ViewCmd::kToolCube, {10, 20}, {110, 80}, RectF(10, 20, 100, 60)},
        {ViewCmd::kToolCube, {110, 80}, {10, 20}, RectF(10, 20, 100, 60)},  // normalised
        {ViewCmd::kToolColumn, {10, 20}, {110, 100}, RectF(10, 0, 100, 120)},
    };
    for (const Case& c : cases) {
        CCanvas canvas;
        FakeToolView v(&canvas);
        auto tool = MakeToolForCommand(*FindToolCommand(c.command), &canvas);
        ASSERT_TRUE(tool);
        Gesture g(v, *tool);
        g.Press(c.from.X, c.from.Y);
        EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kCreate);
        g.Move((c.from.X + c.to.X) / 2, (c.from.Y + c.to.Y) / 2).Move(c.to.X, c.to.Y).Release(c.to.X, c.to.Y);
        ASSERT_EQ(canvas.GetMemberCount(), 1);
        CDrawObj* made = canvas.m_lstMembers.front();
        EXPECT_EQ(made->m_nObjectKind, c.command == ViewCmd::kToolCube ? 37 : 36);
        ExpectRect(made->GetPosition(), c.bounds);
        EXPECT_EQ(canvas.m_lstUndoTitles.front(), "添加图形");
        EXPECT_TRUE(v.IsSelected(made));
    }
}
