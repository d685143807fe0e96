// The rectangle-type tool driven by gesture scripts on a fake view.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawPencil.h"
#include "editor/view/BoxShapeKinds.h"
#include "editor/view/RectTool.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ToolFactory.h"
#include "editor/view/ViewCommands.h"
#include "tests/editor/model/ModelTestShapes.h"
#include "tests/editor/view/FakeToolView.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr int kRectCode = 9;
constexpr int kLineCode = 7;

struct RectToolFixture : ::testing::Test {
    CCanvas layer;
    FakeToolView view{&layer};
};

RectF Normalised(RectF r) {
    NormalizeRectF(r);
    return r;
}

}  // namespace

// Drags in every direction make the same figure: the box spanned by the press and release points,
// whichever corner the drag starts at.
TEST_F(RectToolFixture, ReversedDragsInEveryDirectionGiveNormalisedFigures) {
    struct Case {
        const char* direction;
        PointF from, to;
    };
    const Case cases[] = {
        {"down right", {20, 30}, {120, 90}},
        {"up left", {120, 90}, {20, 30}},
        {"up right", {20, 90}, {120, 30}},
        {"down left", {120, 30}, {20, 90}},
    };
    for (int code : {kRectCode, kLineCode}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", " << c.direction);
            CCanvas canvas;
            FakeToolView v(&canvas);
            CRectTool tool(code, &canvas);
            Gesture(v, tool).Drag(c.from.X, c.from.Y, c.to.X, c.to.Y);
            ASSERT_EQ(canvas.GetMemberCount(), 1);
            CDrawObj* figure = canvas.m_lstMembers.front();
            ExpectRectNear(Normalised(figure->GetWorldBounds()), RectF(20, 30, 100, 60));
            if (code == kRectCode) {
                ASSERT_NE(dynamic_cast<CDrawRect*>(figure), nullptr);
                // The box's inside is the figure's inside, whichever way the drag went.
                EXPECT_EQ(figure->HitTest(PointF(70, 60), 0), 1);
                EXPECT_EQ(figure->HitTest(PointF(10, 60), 0), 0);
                EXPECT_EQ(figure->HitTest(PointF(70, 100), 0), 0);
            } else {
                ASSERT_NE(dynamic_cast<CDrawPencil*>(figure), nullptr);
                // The line runs from the press point to the release point.
                const int n = figure->GetVertexCount(2);  // the end points and the segment's middle
                ASSERT_EQ(n, 3);
                const PointF a = figure->GetVertex(1, 2), b = figure->GetVertex(n, 2);
                EXPECT_EQ(std::make_pair(a.X, a.Y), std::make_pair(c.from.X, c.from.Y));
                EXPECT_EQ(std::make_pair(b.X, b.Y), std::make_pair(c.to.X, c.to.Y));
            }
        }
    }
}

TEST_F(RectToolFixture, AClickCreatesNothing) {
    for (int code : {kRectCode, kLineCode}) {
        SCOPED_TRACE(code);
        CRectTool tool(code, &layer);
        Gesture g(view, tool);
        g.Press(40, 40);
        EXPECT_EQ(tool.m_pWorking->GetMemberCount(), 1);  // the press made the figure to be dragged
        // Less than one client unit away in both directions is still a click.
        g.Release(40.9f, 40.9f);
        EXPECT_EQ(layer.GetMemberCount(), 0);
        EXPECT_EQ(tool.m_pWorking->GetMemberCount(), 0);
        EXPECT_TRUE(layer.m_lstUndoTitles.empty());
        EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
        EXPECT_FALSE(view.capture);
    }
    // One unit away is a drag.
    CRectTool tool(kRectCode, &layer);
    Gesture(view, tool).Press(40, 40).Move(41, 40).Release(41, 40);
    EXPECT_EQ(layer.GetMemberCount(), 1);
}

TEST_F(RectToolFixture, TheNewFigureIsTheOnlySelectionAndItsStepIsAddFigure) {
    CDrawObj* before = MakeRect(&layer, 300, 300, 40, 40);
    layer.AddObjects({before}, "x");
    layer.AddToSelection(before);
    const size_t steps = layer.m_lstUndoTitles.size();

    CRectTool tool(kRectCode, &layer);
    Gesture g(view, tool);
    g.Press(10, 10);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kCreate);
    EXPECT_EQ(CDrawTool::c_nDragHandle, 1);
    g.Move(50, 40);
    EXPECT_EQ(view.cursor, CursorSlot::Table(13));
    g.Release(80, 60);

    ASSERT_EQ(layer.GetMemberCount(), 2);
    CDrawObj* created = layer.m_lstMembers.back();
    EXPECT_NE(dynamic_cast<CDrawRect*>(created), nullptr);
    EXPECT_EQ(created->m_pCanvas, &layer);
    ASSERT_EQ(layer.m_lstSelection.size(), 1u);
    EXPECT_EQ(layer.m_lstSelection.front(), created);
    ASSERT_EQ(layer.m_lstUndoTitles.size(), steps + 1);
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "添加图形");
    EXPECT_EQ(tool.m_pWorking->GetMemberCount(), 0);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_EQ(CDrawTool::c_nDragHandle, 0);
    EXPECT_GT(view.propertyBarUpdates, 0);

    // Undo takes the figure away again; the tool stays ready for the next one.
    layer.Undo();
    EXPECT_EQ(layer.GetMemberCount(), 1);
    Gesture(view, tool).Drag(10, 10, 30, 30);
    EXPECT_EQ(layer.GetMemberCount(), 2);
}

// A press on the selected figure moves it instead of creating, without edge snapping: the figure
// follows the pointer exactly even past another figure's edge.
TEST_F(RectToolFixture, APressOnTheSelectionMovesItWithoutSnapping) {
    CDrawObj* other = MakeRect(&layer, 0, 0, 50, 50);
    CDrawObj* moved = MakeRect(&layer, 100, 0, 50, 50);
    layer.AddObjects({other, moved}, "x");
    layer.AddToSelection(moved);
    CRectTool tool(kRectCode, &layer);
    Gesture(view, tool).Drag(120, 20, 71, 20);  // left edge lands at 51, 1 from the other's right edge
    ASSERT_EQ(layer.GetMemberCount(), 2);
    ExpectRectNear(layer.m_lstMembers.back()->GetWorldBounds(), RectF(51, 0, 50, 50));
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "调整位置");
}

// The tool turns and resizes the selection through its handles as the base does, each one titled step.
TEST_F(RectToolFixture, ThePressOnTheSelectionsHandlesResizesAndTurnsIt) {
    struct Case {
        const char* title;
        int handle;
        PointF to;
        double angle;
    };
    const Case cases[] = {{"设置对象大小", 5, {150, 110}, 0}, {"图形旋转", 10, {170, 60}, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CCanvas canvas;
        FakeToolView v(&canvas);
        auto* f = new CDrawRect(&canvas);
        f->CreateRect(RectF(20, 30, 100, 60));
        canvas.AddObjects({f}, "x");
        canvas.AddToSelection(f);
        CRectTool tool(kRectCode, &canvas);
        const PointF h = f->GetHandle(c.handle, 1);
        Gesture(v, tool).Drag(std::trunc(h.X), std::trunc(h.Y), c.to.X, c.to.Y, 0, 1);
        ASSERT_EQ(canvas.GetMemberCount(), 1);
        EXPECT_EQ(canvas.m_lstUndoTitles.front(), c.title);
        EXPECT_NEAR(canvas.m_lstMembers.front()->GetPointAngle(), c.angle, 0.01);
        EXPECT_EQ(canvas.m_lstSelection.front(), canvas.m_lstMembers.front());
    }
}

// With Shift a press away from the selection keeps it and creates a figure.
TEST_F(RectToolFixture, AShiftPressAwayFromTheSelectionKeepsItAndCreates) {
    CDrawObj* kept = MakeRect(&layer, 300, 300, 40, 40);
    layer.AddObjects({kept}, "x");
    layer.AddToSelection(kept);
    CRectTool tool(kRectCode, &layer);
    Gesture g(view, tool);
    g.Press(10, 10, kMouseShift);
    EXPECT_EQ(layer.m_lstSelection.front(), kept);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kCreate);
    g.Move(40, 40, kMouseShift).Release(40, 40, kMouseShift);
    EXPECT_EQ(layer.GetMemberCount(), 2);
    EXPECT_EQ(layer.m_lstSelection.front(), layer.m_lstMembers.back());
}

// Destroying the tool in the middle of a drag frees the figure it was making and leaves the layer
// as it was.
TEST_F(RectToolFixture, DestroyingTheToolMidDragLeavesTheLayerAsItWas) {
    CDrawObj* kept = MakeRect(&layer, 300, 300, 40, 40);
    layer.AddObjects({kept}, "x");
    Stored(layer);  // storing settles the layer's own bounds; compare from then on
    const auto bytes = Stored(layer);
    {
        auto tool = std::make_unique<CRectTool>(kRectCode, &layer);
        Gesture(view, *tool).Press(10, 10).Move(60, 60);
        EXPECT_EQ(tool->m_pWorking->GetMemberCount(), 1);
    }
    EXPECT_EQ(Stored(layer), bytes);
    EXPECT_EQ(layer.m_lstUndoTitles.size(), 1u);
}

// The 18 box-defined shape codes live in one table, which agrees with the tool commands; a code is
// offered once its class exists.
TEST(BoxShapeKinds, OneTableOfEighteenKindsAgreeingWithTheToolCommands) {
    std::set<int> rectCommands;
    for (const ToolCommandEntry& e : ToolCommandTable()) {
        if (e.kind != ToolKind::Rect)
            continue;
        rectCommands.insert(e.shapeCode);
        ASSERT_TRUE(IsBoxShapeCode(e.shapeCode)) << e.shapeCode;
        EXPECT_EQ(FindBoxShapeKind(e.shapeCode).objectKind, e.objectKind) << e.shapeCode;
    }
    EXPECT_EQ(rectCommands.size(), 18u);
    EXPECT_EQ(BoxShapeKinds().size(), 18u);
    EXPECT_EQ(FindBoxShapeKind(99).shapeCode, kRectCode);  // any other code makes a rectangle

    // Built: the rectangle, the straight line, the rounded rectangle, the ellipse, both ring figures,
    // the star, the line arc (36), the bracket (33), the seal text (34), the three block arrows (40 to
    // 42), the column (43) and the cube (44); the others are not offered yet.
    // The callouts (31, 32) and the distance measure (22) too.
    const std::set<int> builtCodes{kRectCode, kLineCode, 11, 12, 17, 18, 22, 31, 32, 33, 34, 35, 36, 40, 41, 42, 43, 44};
    for (const ToolCommandEntry& e : ToolCommandTable()) {
        if (e.kind != ToolKind::Rect)
            continue;
        const bool built = builtCodes.count(e.shapeCode) != 0;
        SCOPED_TRACE(e.shapeCode);
        EXPECT_EQ(IsToolCommandOffered(e), built);
        CCanvas canvas;
        EXPECT_EQ(MakeToolForCommand(e, &canvas) != nullptr, built);
    }
    CCanvas canvas;
    EXPECT_NE(MakeToolForCommand(*FindToolCommand(ViewCmd::kToolSelect), &canvas), nullptr);
    EXPECT_NE(MakeToolForCommand(*FindToolCommand(ViewCmd::kToolAdjust), &canvas), nullptr);
    EXPECT_EQ(CDrawTool::c_drawShape, 1);
}

// A shape only registers its class: the callout's code is offered while a class stands for its kind,
// and the press grows the new figure through its handle 1 (state 3).
TEST_F(RectToolFixture, ARegisteredClassMakesItsCodeOfferedAndGrowsByItsHandle) {
    constexpr int kMarkCode = 31, kMarkKind = 18;  // the callout
    const ToolCommandEntry& entry = *FindToolCommand(ViewCmd::kToolMark);
    const auto previous = ObjectKindFactory::GetCreator(kMarkKind);
    ObjectKindFactory::Register(kMarkKind, nullptr);
    ASSERT_FALSE(IsToolCommandOffered(entry));
    ObjectKindFactory::Register(kMarkKind, [](CDrawObj* owner) -> CDrawObj* {
        auto* r = new TestRect(owner);
        r->m_nObjectKind = kMarkKind;
        return r;
    });
    EXPECT_TRUE(IsToolCommandOffered(entry));
    {
        auto tool = MakeToolForCommand(entry, &layer);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(CDrawTool::c_drawShape, kMarkCode);
        Gesture g(view, *tool);
        g.Press(10, 20);
        EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kResize);
        ExpectRectNear(tool->m_pWorking->m_lstMembers.front()->GetPosition(), RectF(10, 20, 1, 1));
        g.Move(60, 80).Release(60, 80);
    }
    ObjectKindFactory::Register(kMarkKind, previous);
    ASSERT_EQ(layer.GetMemberCount(), 1);
    EXPECT_EQ(layer.m_lstMembers.front()->m_nObjectKind, kMarkKind);
    ExpectRectNear(Normalised(layer.m_lstMembers.front()->GetPosition()), RectF(10, 20, 50, 60));
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "添加图形");
}
