// The connected-lines, free-curve and connector tools driven by gesture scripts on a fake view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawArrow.h"
#include "editor/shapes/lines/DrawLines.h"
#include "editor/shapes/lines/DrawLinkLine.h"
#include "editor/shapes/lines/DrawRandLine.h"
#include "editor/view/LinesTool.h"
#include "editor/view/LinkLineTool.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/view/SelectTool.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ToolFactory.h"
#include "editor/view/ViewCommands.h"
#include "platform/Archive.h"
#include "tests/editor/view/FakeToolView.h"
#include "tests/editor/view/ToolTestFigures.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

struct LineToolFixture : ::testing::Test {
    CCanvas layer;
    FakeToolView view{&layer};
};

void ExpectAt(PointF p, float x, float y, float eps = 1e-2f) {
    EXPECT_NEAR(p.X, x, eps);
    EXPECT_NEAR(p.Y, y, eps);
}

template <class T> T* OnlyOf(CCanvas& layer, int kind) {
    T* found = nullptr;
    for (CDrawObj* obj : layer.m_lstMembers)
        if (obj->m_nObjectKind == kind) found = dynamic_cast<T*>(obj);
    return found;
}

}  // namespace

TEST_F(LineToolFixture, TheThreeToolsAreOfferedAndMade) {
    for (int command : {ViewCmd::kToolLines, ViewCmd::kToolRandLine, ViewCmd::kToolLinkLine, ViewCmd::kToolArrow,
                        ViewCmd::kToolArcArrow, ViewCmd::kTool4WayArrow, ViewCmd::kToolBracket}) {
        const ToolCommandEntry* entry = FindToolCommand(command);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(IsToolCommandOffered(*entry)) << entry->text;
        EXPECT_NE(MakeToolForCommand(*entry, &layer), nullptr) << entry->text;
    }
}

TEST_F(LineToolFixture, APolylineAwayFromAnyTargetBecomesANewFigure) {
    CLinesTool tool(8, &layer);
    Gesture g(view, tool);
    g.Click(0, 0).Hover(50, 0).Click(50, 0).Hover(50, 40).Press(50, 40).Release(50, 40).DoubleClick(50, 40);
    auto* lines = OnlyOf<CDrawLines>(layer, 13);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->m_lstBounds.size(), 1u);
    EXPECT_EQ(lines->GetPointCount(), 3);
    ASSERT_EQ(layer.m_lstUndoTitles.size(), 1u);
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "添加图形");
    EXPECT_EQ(CDrawTool::c_selectMode, 0);
    EXPECT_TRUE(view.IsSelected(lines));
}

TEST_F(LineToolFixture, APolylineStartedOnATargetIsAppendedAsOneUndoStep) {
    CLinesTool tool(8, &layer);
    Gesture g(view, tool);
    g.Click(0, 0).Hover(50, 0).Click(50, 0).Hover(50, 40).Click(50, 40).DoubleClick(50, 40);
    auto* target = OnlyOf<CDrawLines>(layer, 13);
    ASSERT_NE(target, nullptr);
    const GUID id = target->m_guid;
    g.Release(50, 40);
    // Started on the target's last point.
    g.Click(50, 40).Hover(100, 40).Click(100, 40).Hover(100, 90).Click(100, 90).DoubleClick(100, 90);
    EXPECT_EQ(layer.GetMemberCount(), 1);
    auto* grown = dynamic_cast<CDrawLines*>(layer.FindByGuid(id));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->m_lstBounds.size(), 2u);
    ExpectAt(grown->GetHandle(6, 2), 50, 40);
    ExpectAt(grown->GetHandle(10, 2), 100, 90);
    EXPECT_EQ(layer.m_lstUndoTitles.size(), 2u);
    EXPECT_TRUE(tool.GetTargetGuid() == GUID{});
    ASSERT_EQ(layer.Undo(), 1);
    EXPECT_EQ(dynamic_cast<CDrawLines*>(layer.FindByGuid(id))->m_lstBounds.size(), 1u);
}

TEST_F(LineToolFixture, TheTargetIsFoundAgainAfterANudgeAndForgottenAfterADelete) {
    CLinesTool tool(8, &layer);
    Gesture g(view, tool);
    g.Click(0, 0).Hover(50, 0).Click(50, 0).Hover(50, 40).Click(50, 40).DoubleClick(50, 40).Release(50, 40);
    const GUID id = OnlyOf<CDrawLines>(layer, 13)->m_guid;

    // A polyline starts on the target; meanwhile the target is moved (replaced by its moved copy).
    g.Click(50, 40).Hover(100, 40).Click(100, 40);
    CDrawObj* old = layer.FindByGuid(id);
    std::unique_ptr<CDrawObj> moved(old->Clone(&layer, 1));
    moved->MoveBy(30, 0);
    moved->RecalcPath();
    layer.AddObjects({moved.release()}, "调整位置");
    g.Hover(100, 90).Click(100, 90).DoubleClick(100, 90);
    auto* now = dynamic_cast<CDrawLines*>(layer.FindByGuid(id));
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(now->m_lstBounds.size(), 2u);
    ExpectAt(now->GetHandle(1, 2), 30, 0);      // the moved target's own list
    ExpectAt(now->GetHandle(6, 2), 50, 40);     // the new list where it was drawn
    ExpectAt(now->GetHandle(10, 2), 100, 90);
    g.Release(100, 90);

    // The target is deleted before the polyline ends: the polyline becomes a figure of its own.
    g.Click(80, 40).Hover(80, 80).Click(80, 80);
    ASSERT_EQ(layer.DeleteObjectById(id, 1), 1);
    g.Hover(120, 80).Click(120, 80).DoubleClick(120, 80);
    EXPECT_EQ(layer.FindByGuid(id), nullptr);
    EXPECT_EQ(layer.GetMemberCount(), 1);
    EXPECT_EQ(OnlyOf<CDrawLines>(layer, 13)->m_lstBounds.size(), 1u);
}

TEST_F(LineToolFixture, AFreehandStrokeIsClosedBeforeItIsSimplifiedOnce) {
    CRandLineTool tool(37, &layer);
    Gesture g(view, tool);
    g.Press(0, 0);
    auto* stroke = dynamic_cast<CDrawRandLine*>(tool.m_pWorking->GetMemberAt(0));
    ASSERT_NE(stroke, nullptr);
    int captured = 1;
    for (int i = 1; i <= 20; ++i) {
        g.Move(float(5 * i), 0);
        EXPECT_EQ(stroke->GetPointCount(), ++captured) << "every point shows while drawing";
    }
    for (int i = 1; i <= 20; ++i) g.Move(100, float(5 * i));
    for (int i = 1; i <= 20; ++i) g.Move(float(100 - 5 * i), 100);
    for (int i = 1; i <= 19; ++i) g.Move(0, float(100 - 5 * i));
    g.Move(0.0f, 1.0f);
    g.Release(0, 1);
    auto* done = OnlyOf<CDrawRandLine>(layer, 27);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->m_contour->closed, 1);
    EXPECT_EQ(done->GetPointCount(), 5);  // the four corners and the end back on the start
    EXPECT_EQ(done->m_rawContour.GetPointCount(), 5);
    ASSERT_EQ(layer.m_lstUndoTitles.size(), 1u);
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "添加图形");
}

TEST_F(LineToolFixture, AConnectorSnappedToVerticesFollowsAMovedRectangle) {
    view.snapToEdges = false;
    CDrawRect* left = AddFigure(layer, 0, 0, 40, 40);
    CDrawRect* right = AddFigure(layer, 200, 100, 40, 40);
    {
        CLinkLineTool tool(21, &layer);
        Gesture g(view, tool);
        // From the middle of the left rectangle's right side to the middle of the right one's left side.
        g.Hover(41, 21).Press(41, 21).Release(41, 21);
        EXPECT_EQ(tool.m_bSnapped, 1);
        g.Hover(120, 20).Press(120, 20).Release(120, 20);
        g.Hover(120, 119).Press(199, 119).Release(199, 119).DoubleClick(199, 119);
        EXPECT_EQ(CDrawTool::c_selectMode, 0);
    }
    auto* link = OnlyOf<CDrawLinkLine>(layer, 23);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->GetStartFigure() == left->m_guid);
    EXPECT_TRUE(link->GetEndFigure() == right->m_guid);
    ExpectAt(link->GetStartPoint(), 40, 20);
    ExpectAt(link->GetEndPoint(), 200, 120);
    for (const CDrawLinkLine::SmartLine& s : link->m_arrSegments)
        EXPECT_TRUE(s.m_fX1 == s.m_fX2 || s.m_fY1 == s.m_fY2) << "every segment is axis-parallel";

    // The right rectangle is dragged far away: the connector's end follows it.
    layer.ClearSelection();
    CSelectTool select(&layer);
    Gesture s(view, select);
    s.Drag(220, 130, 320, 230);
    const GUID id = link->m_guid;
    auto* routed = dynamic_cast<CDrawLinkLine*>(layer.FindByGuid(id));
    ASSERT_NE(routed, nullptr);
    ExpectAt(routed->GetEndPoint(), 300, 220);
    ExpectAt(routed->GetStartPoint(), 40, 20);
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "调整位置");
    // A nudge of the left rectangle carries the start along.
    layer.ClearSelection();
    layer.AddToSelection(layer.FindByGuid(left->m_guid));
    select.OnKeyNudge(&view, kVkDown);
    ExpectAt(dynamic_cast<CDrawLinkLine*>(layer.FindByGuid(id))->GetStartPoint(), 40, 21);
}

// The events the window passes on for the finishing clicks on the target vertex. A double click
// arrives as press, release, double click, release; a click just before it pairs with its first
// press, so the double click comes early and its second press arrives as a plain press (a triple).
TEST_F(LineToolFixture, TheFinishingClicksAsTheWindowSendsThemLeaveBothEndsTied) {
    enum Step { kDown, kUp, kDbl };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"double click", {kDown, kUp, kDbl, kUp}},
        {"click, then double click", {kDown, kUp, kDown, kUp, kDbl, kUp}},
        {"click paired with the double click's first press", {kDown, kUp, kDbl, kUp, kDown, kUp}},
        {"click, then a late double click's spare press", {kDown, kUp, kDown, kUp, kDbl, kUp, kDown, kUp}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCanvas canvas;
        FakeToolView v(&canvas);
        v.snapToEdges = false;
        CDrawRect* left = AddFigure(canvas, 0, 0, 40, 40);
        CDrawRect* right = AddFigure(canvas, 200, 100, 40, 40);
        {
            CLinkLineTool tool(21, &canvas);
            Gesture g(v, tool);
            g.Hover(41, 21).Press(41, 21).Release(41, 21);
            g.Hover(120, 20).Press(120, 20).Release(120, 20);
            g.Hover(150, 119).Hover(199, 119);
            bool finished = false;
            for (Step step : c.steps) {
                if (step == kDown) {
                    g.Press(199, 119);
                    // A press after the double click is its spare one: it starts or grabs nothing.
                    if (finished) EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
                } else if (step == kUp) {
                    g.Release(199, 119);
                } else {
                    g.DoubleClick(199, 119);
                    finished = true;
                }
            }
            // Nothing new is under way, and the finished connector is the one undo step.
            EXPECT_EQ(CDrawTool::c_selectMode, 0);
            EXPECT_EQ(tool.m_pWorking->GetMemberCount(), 0);
            ASSERT_FALSE(canvas.m_lstUndoTitles.empty());
            EXPECT_EQ(canvas.m_lstUndoTitles.front(), "添加图形");
            // Once the pointer has moved on, a press there is handled again: the next connector
            // starts on that connection point (it is not left for a later gesture).
            g.Hover(150, 160).Hover(199, 119).Press(199, 119);
            EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kCreate);
            g.Release(199, 119);
            ASSERT_EQ(tool.m_pWorking->GetMemberCount(), 1);
            ExpectAt(dynamic_cast<CDrawLinkLine*>(tool.m_pWorking->GetMemberAt(0))->GetStartPoint(), 200, 120);
        }
        int connectors = 0;
        for (CDrawObj* obj : canvas.m_lstMembers) connectors += obj->m_nObjectKind == 23;
        EXPECT_EQ(connectors, 1);
        auto* link = OnlyOf<CDrawLinkLine>(canvas, 23);
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->GetStartFigure() == left->m_guid);
        EXPECT_TRUE(link->GetEndFigure() == right->m_guid);
        ExpectAt(link->GetEndPoint(), 200, 120);
        // The right rectangle moves: the end follows it.
        canvas.ClearSelection();
        CSelectTool select(&canvas);
        Gesture(v, select).Drag(220, 130, 320, 230);
        auto* moved = dynamic_cast<CDrawLinkLine*>(canvas.FindByGuid(link->m_guid));
        ASSERT_NE(moved, nullptr);
        ExpectAt(moved->GetEndPoint(), 300, 220);
        ExpectAt(moved->GetStartPoint(), 40, 20);
    }
}

// Every segment runs horizontally or vertically and starts where the one before it ends.
void ExpectChained(const CDrawLinkLine& link) {
    for (size_t i = 0; i < link.m_arrSegments.size(); ++i) {
        const CDrawLinkLine::SmartLine& s = link.m_arrSegments[i];
        EXPECT_TRUE(s.m_fX1 == s.m_fX2 || s.m_fY1 == s.m_fY2) << "segment " << i << " is axis-parallel";
        if (i > 0) ExpectAt(s.Start(), link.m_arrSegments[i - 1].m_fX2, link.m_arrSegments[i - 1].m_fY2);
    }
}

TEST_F(LineToolFixture, AConnectorWithoutSnapsHasFreeEndsAndTheStepBackTakesAPointBack) {
    CLinkLineTool tool(21, &layer);
    Gesture g(view, tool);
    g.Click(10, 10);
    auto* link = dynamic_cast<CDrawLinkLine*>(tool.m_pWorking->GetMemberAt(0));
    ASSERT_NE(link, nullptr);
    ExpectAt(link->GetEndPoint(), 10, 15);
    g.Hover(60, 12).Click(60, 12).Hover(60, 80);
    ExpectAt(link->GetEndPoint(), 60, 80);
    ExpectChained(*link);
    // The step back: the point (60, 12) goes, the floating end stays with the pointer.
    EXPECT_TRUE(tool.RemoveLastSegment());
    ExpectAt(link->GetEndPoint(), 60, 80);
    for (const CDrawLinkLine::SmartLine& s : link->m_arrSegments)
        EXPECT_FALSE(s.m_fY1 == 12 || s.m_fY2 == 12) << "nothing runs to the point taken back";
    EXPECT_FALSE(tool.RemoveLastSegment()) << "the start stays";
    // A click and a double click as the window sends it (press, release, double click, release).
    g.Hover(70, 12).Click(70, 12).Hover(70, 50).Click(70, 50).DoubleClick(70, 50).Release(70, 50);
    auto* done = OnlyOf<CDrawLinkLine>(layer, 23);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->GetStartFigure() == GUID{});
    EXPECT_TRUE(done->GetEndFigure() == GUID{});
    ExpectAt(done->GetStartPoint(), 10, 10);
    ExpectAt(done->GetEndPoint(), 70, 50);
    ExpectChained(*done);
    EXPECT_EQ(layer.m_lstSelection.size(), 1u);
    // A click and a double click at once leave nothing to keep.
    CCanvas other;
    FakeToolView v2(&other);
    CLinkLineTool t2(21, &other);
    Gesture(v2, t2).Click(5, 5).Click(5, 5).DoubleClick(5, 5).Release(5, 5);
    EXPECT_EQ(other.GetMemberCount(), 0);
}

// The floating end follows the pointer wherever it goes, not only along one axis.
TEST_F(LineToolFixture, TheConnectorsFloatingEndReachesThePointer) {
    CLinkLineTool tool(21, &layer);
    Gesture g(view, tool);
    g.Click(0, 0);
    auto* link = dynamic_cast<CDrawLinkLine*>(tool.m_pWorking->GetMemberAt(0));
    ASSERT_NE(link, nullptr);
    for (const PointF p : {PointF(150, 40), PointF(30, 200), PointF(-80, -60), PointF(0, 90), PointF(120, 0)}) {
        g.Hover(p.X, p.Y);
        ExpectAt(link->GetStartPoint(), 0, 0);
        ExpectAt(link->GetEndPoint(), p.X, p.Y);
        ExpectChained(*link);
    }
    // With the button held the floating end stays.
    g.Move(10, 10);
    ExpectAt(link->GetEndPoint(), 120, 0);
}

// From the middle of one rectangle's right side to the middle of another's left side, lower and
// further right, with the clicks the window sends: the connector starts and ends on those points and
// stays on both rectangles when either of them moves.
TEST_F(LineToolFixture, AConnectorBetweenSideMiddlesStaysOnBothRectanglesWhenEitherMoves) {
    view.snapToEdges = false;
    CDrawRect* left = AddFigure(layer, 0, 0, 100, 80);
    CDrawRect* right = AddFigure(layer, 300, 200, 100, 80);
    {
        CLinkLineTool tool(21, &layer);
        Gesture g(view, tool);
        g.Hover(101, 41).Click(101, 41).Hover(200, 150).Hover(299, 239);
        g.Click(299, 239).DoubleClick(299, 239).Release(299, 239);
        EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    }
    auto* link = OnlyOf<CDrawLinkLine>(layer, 23);
    ASSERT_NE(link, nullptr);
    const GUID id = link->m_guid;
    EXPECT_TRUE(link->GetStartFigure() == left->m_guid);
    EXPECT_TRUE(link->GetEndFigure() == right->m_guid);
    ExpectAt(link->GetStartPoint(), 100, 40);
    ExpectAt(link->GetEndPoint(), 300, 240);
    ExpectChained(*link);
    // It leaves the left rectangle and reaches the right one across their sides (horizontally).
    EXPECT_EQ(link->m_arrSegments.front().m_nDirection, 0);
    EXPECT_EQ(link->m_arrSegments.back().m_nDirection, 0);

    const auto connector = [&] { return dynamic_cast<CDrawLinkLine*>(layer.FindByGuid(id)); };
    const struct {
        const char* name;
        PointF from, to;
        PointF start, end;
    } moves[] = {
        {"the left rectangle up", {50, 60}, {50, -40}, {100, -60}, {300, 240}},
        {"the right rectangle down and right", {350, 260}, {380, 360}, {100, -60}, {330, 340}},
        {"the left rectangle down below the right one", {50, -40}, {50, 460}, {100, 440}, {330, 340}},
        {"the right rectangle onto the left one's level", {380, 360}, {380, 460}, {100, 440}, {330, 440}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        layer.ClearSelection();
        CSelectTool select(&layer);
        Gesture(view, select).Drag(m.from.X, m.from.Y, m.to.X, m.to.Y);
        CDrawLinkLine* routed = connector();
        ASSERT_NE(routed, nullptr);
        ExpectAt(routed->GetStartPoint(), m.start.X, m.start.Y);
        ExpectAt(routed->GetEndPoint(), m.end.X, m.end.Y);
        ExpectChained(*routed);
        // The rectangles keep their sizes.
        for (const GUID& figure : {left->m_guid, right->m_guid}) {
            const RectF b = layer.FindByGuid(figure)->GetWorldBounds();
            EXPECT_FLOAT_EQ(b.Width, 100);
            EXPECT_FLOAT_EQ(b.Height, 80);
        }
    }
}

// A press inside a figure with the connector tool starts a connector on that figure's outline; the
// figure neither moves nor becomes selected, selected or not.
TEST_F(LineToolFixture, APressInsideAFigureStartsAConnectorOnIt) {
    view.snapToEdges = false;
    CDrawRect* box = AddFigure(layer, 0, 0, 100, 80);
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        layer.ClearSelection();
        if (selected) layer.AddToSelection(layer.FindByGuid(box->m_guid));
        const RectF before = layer.FindByGuid(box->m_guid)->GetWorldBounds();
        CLinkLineTool tool(21, &layer);
        Gesture g(view, tool);
        g.Hover(30, 70).Press(30, 70).Move(60, 75).Release(60, 75);
        EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kCreate);
        const RectF after = layer.FindByGuid(box->m_guid)->GetWorldBounds();
        EXPECT_FLOAT_EQ(after.X, before.X);
        EXPECT_FLOAT_EQ(after.Y, before.Y);
        EXPECT_FLOAT_EQ(after.Width, before.Width);
        EXPECT_TRUE(layer.m_lstSelection.empty());
        auto* link = dynamic_cast<CDrawLinkLine*>(tool.m_pWorking->GetMemberAt(0));
        ASSERT_NE(link, nullptr);
        ExpectAt(link->GetStartPoint(), 30, 80);  // the bottom side is the nearest
        g.Hover(30, 200).Click(30, 200).DoubleClick(30, 200).Release(30, 200);
        auto* done = dynamic_cast<CDrawLinkLine*>(layer.m_lstMembers.back());
        ASSERT_NE(done, nullptr);
        EXPECT_TRUE(done->GetStartFigure() == box->m_guid);
        ExpectAt(done->GetStartPoint(), 30, 80);
        ExpectAt(done->GetEndPoint(), 30, 200);
    }
}

TEST_F(LineToolFixture, AConnectorEndingOnABlockArrowFollowsIt) {
    view.snapToEdges = false;
    CDrawRect* left = AddFigure(layer, 0, 0, 40, 40);
    auto* arrow = new CDrawArrow(&layer);
    arrow->SetBoundRect(RectF(200, 100, 5, 5));
    arrow->MoveHandleTo(1, PointF(300, 140), 2);
    layer.AddObjects({arrow}, "x");
    {
        CLinkLineTool tool(21, &layer);
        Gesture g(view, tool);
        g.Hover(41, 21).Press(41, 21).Release(41, 21);
        g.Hover(320, 20).Press(320, 20).Release(320, 20);
        g.Hover(301, 119).Press(301, 119).Release(301, 119).Press(301, 119).DoubleClick(301, 119);
    }
    auto* link = OnlyOf<CDrawLinkLine>(layer, 23);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->GetStartFigure() == left->m_guid);
    EXPECT_TRUE(link->GetEndFigure() == arrow->m_guid);
    ExpectAt(link->GetEndPoint(), 300, 120);
    layer.ClearSelection();
    CSelectTool select(&layer);
    Gesture(view, select).Drag(250, 120, 150, 220);
    ExpectAt(dynamic_cast<CDrawLinkLine*>(layer.FindByGuid(link->m_guid))->GetEndPoint(), 200, 220);
}

namespace {

// The connector's handles in document units, from its start to its end.
std::vector<PointF> HandlesOf(const CDrawObj& link) {
    std::vector<PointF> points;
    for (int h = 1; h <= link.GetHandleCount(2); ++h) points.push_back(link.GetHandle(h, 2));
    return points;
}

// Whether a point lies on the outline of an upright rectangle.
bool OnBox(const RectF& b, PointF p, float eps = 1e-2f) {
    const bool alongX = p.X >= b.X - eps && p.X <= b.X + b.Width + eps;
    const bool alongY = p.Y >= b.Y - eps && p.Y <= b.Y + b.Height + eps;
    return (alongY && (std::fabs(p.X - b.X) <= eps || std::fabs(p.X - b.X - b.Width) <= eps)) ||
           (alongX && (std::fabs(p.Y - b.Y) <= eps || std::fabs(p.Y - b.Y - b.Height) <= eps));
}

}  // namespace

// Both rectangles of a connector moved, then both moves undone and redone: every step takes the
// connector back or forth with its rectangles, exactly as it was at that point.
TEST_F(LineToolFixture, UndoAndRedoOfMovesTakeTheConnectorAlongWithItsFigures) {
    view.snapToEdges = false;
    const GUID a = AddFigure(layer, 0, 0, 100, 80)->m_guid;
    const GUID b = AddFigure(layer, 300, 200, 100, 80)->m_guid;
    {
        CLinkLineTool tool(21, &layer);
        Gesture(view, tool).Hover(101, 41).Click(101, 41).Hover(200, 150).Hover(299, 239).Click(299, 239)
            .DoubleClick(299, 239).Release(299, 239);
    }
    const GUID id = OnlyOf<CDrawLinkLine>(layer, 23)->m_guid;
    struct State {
        RectF a, b;
        std::vector<PointF> link;
    };
    const auto now = [&] {
        return State{layer.FindByGuid(a)->GetWorldBounds(), layer.FindByGuid(b)->GetWorldBounds(),
                     HandlesOf(*layer.FindByGuid(id))};
    };
    const auto expectState = [&](const State& want) {
        const State got = now();
        EXPECT_FLOAT_EQ(got.a.X, want.a.X);
        EXPECT_FLOAT_EQ(got.a.Y, want.a.Y);
        EXPECT_FLOAT_EQ(got.b.X, want.b.X);
        EXPECT_FLOAT_EQ(got.b.Y, want.b.Y);
        ASSERT_EQ(got.link.size(), want.link.size());
        for (size_t i = 0; i < got.link.size(); ++i) ExpectAt(got.link[i], want.link[i].X, want.link[i].Y);
        // The ends on the middles of the facing sides.
        ExpectAt(got.link.front(), got.a.X + 100, got.a.Y + 40);
        ExpectAt(got.link.back(), got.b.X, got.b.Y + 40);
        ExpectChained(*dynamic_cast<CDrawLinkLine*>(layer.FindByGuid(id)));
    };
    std::vector<State> states;
    const auto keep = [&] {
        states.push_back(now());
        expectState(states.back());
    };
    keep();
    CSelectTool select(&layer);
    layer.ClearSelection();
    Gesture(view, select).Drag(50, 60, 50, -40);  // the left rectangle up
    keep();
    layer.ClearSelection();
    Gesture(view, select).Drag(350, 260, 380, 360);  // the right one down and right
    keep();
    EXPECT_FLOAT_EQ(states[1].a.Y, -100);
    EXPECT_FLOAT_EQ(states[2].b.X, 330);
    EXPECT_FLOAT_EQ(states[2].b.Y, 300);
    EXPECT_EQ(layer.m_lstUndoTitles.front(), "调整位置");  // one figure moved, whatever followed it

    for (int i = 1; i >= 0; --i) {
        SCOPED_TRACE("undone back to state " + std::to_string(i));
        ASSERT_EQ(layer.Undo(), 1);
        expectState(states[size_t(i)]);
        select.AfterUndoRedo();  // as the view does: nothing is left to re-route
        expectState(states[size_t(i)]);
    }
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE("redone to state " + std::to_string(i));
        ASSERT_EQ(layer.Redo(), 1);
        expectState(states[size_t(i)]);
        select.AfterUndoRedo();
        expectState(states[size_t(i)]);
    }
}

// A drawing opened: the first edit looks at every connector, and one already on its figures stays
// as it is. The edit (a third rectangle nudged) replaces the moved rectangle only; its undo gives
// back that rectangle and leaves the connector the very object it was, where it was.
TEST_F(LineToolFixture, TheFirstEditOfAnOpenedDrawingLeavesConnectorsOnTheirFiguresAsTheyAre) {
    view.snapToEdges = false;
    AddFigure(layer, 0, 0, 100, 80);
    AddFigure(layer, 300, 200, 100, 80);
    {
        CLinkLineTool tool(21, &layer);
        Gesture(view, tool).Hover(101, 41).Click(101, 41).Hover(299, 239).Click(299, 239).DoubleClick(299, 239)
            .Release(299, 239);
    }
    AddFigure(layer, 600, 0, 50, 50);
    CArchive stored;
    layer.Serialize(stored);

    CCanvas opened;
    CArchive in(stored.GetBuffer());
    opened.Serialize(in);
    FakeToolView v(&opened);
    v.snapToEdges = false;
    auto* link = OnlyOf<CDrawLinkLine>(opened, 23);
    ASSERT_NE(link, nullptr);
    const std::vector<PointF> drawn = HandlesOf(*link);
    ASSERT_EQ(drawn.size(), HandlesOf(*OnlyOf<CDrawLinkLine>(layer, 23)).size());

    CSelectTool select(&opened);
    opened.AddToSelection(opened.GetMemberAt(3));
    select.OnKeyNudge(&v, kVkDown);
    EXPECT_FLOAT_EQ(opened.GetMemberAt(3)->GetWorldBounds().Y, 1);
    const auto expectUntouched = [&] {
        ASSERT_EQ(OnlyOf<CDrawLinkLine>(opened, 23), link);
        const std::vector<PointF> now = HandlesOf(*link);
        ASSERT_EQ(now.size(), drawn.size());
        for (size_t i = 0; i < now.size(); ++i) ExpectAt(now[i], drawn[i].X, drawn[i].Y, 0);
    };
    expectUntouched();
    ASSERT_EQ(opened.Undo(), 1);
    select.AfterUndoRedo();
    EXPECT_FLOAT_EQ(opened.GetMemberAt(3)->GetWorldBounds().Y, 0);
    expectUntouched();
}

// A connector end left off its rectangle by a change that moved no connector (here the rectangle's
// moved copy put in place directly) is brought onto the rectangle's outline, at the point nearest to
// it, by a drag or a nudge of the rectangle, and after the change is redone.
TEST_F(LineToolFixture, AnEndOffItsFigureIsBroughtOntoTheOutline) {
    const struct {
        const char* name;
        std::function<void(CCanvas&, FakeToolView&, CDrawTool&, const GUID&)> act;
        PointF end;
    } cases[] = {
        {"a drag of the rectangle",
         [](CCanvas&, FakeToolView& v, CDrawTool& t, const GUID&) { Gesture(v, t).Drag(350, 440, 400, 440); },
         {350, 400}},
        {"a nudge of the rectangle",
         [](CCanvas& l, FakeToolView& v, CDrawTool& t, const GUID& b) {
             l.AddToSelection(l.FindByGuid(b));
             t.OnKeyNudge(&v, kVkDown);
         },
         {300, 401}},
        {"the change undone and redone",
         [](CCanvas& l, FakeToolView&, CDrawTool& t, const GUID&) {
             l.Undo();
             t.AfterUndoRedo();
             l.Redo();
             t.AfterUndoRedo();
         },
         {300, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCanvas canvas;
        FakeToolView v(&canvas);
        v.snapToEdges = false;
        const GUID a = AddFigure(canvas, 0, 0, 100, 80)->m_guid;
        const GUID b = AddFigure(canvas, 300, 200, 100, 80)->m_guid;
        {
            CLinkLineTool tool(21, &canvas);
            Gesture(v, tool).Hover(101, 41).Click(101, 41).Hover(299, 239).Click(299, 239).DoubleClick(299, 239)
                .Release(299, 239);
        }
        const GUID id = OnlyOf<CDrawLinkLine>(canvas, 23)->m_guid;
        std::unique_ptr<CDrawObj> lower(canvas.FindByGuid(b)->Clone(&canvas, 1));
        lower->MoveBy(0, 200);
        canvas.AddObjects({lower.release()}, "调整位置");
        const auto link = [&] { return dynamic_cast<CDrawLinkLine*>(canvas.FindByGuid(id)); };
        ExpectAt(link()->GetEndPoint(), 300, 240);  // left 160 above the rectangle's top
        canvas.ClearSelection();
        CSelectTool select(&canvas);
        c.act(canvas, v, select, b);
        ExpectAt(link()->GetStartPoint(), 100, 40);
        ExpectAt(link()->GetEndPoint(), c.end.X, c.end.Y);
        EXPECT_TRUE(OnBox(canvas.FindByGuid(b)->GetWorldBounds(), link()->GetEndPoint()));
        EXPECT_TRUE(OnBox(canvas.FindByGuid(a)->GetWorldBounds(), link()->GetStartPoint()));
        ExpectChained(*link());
    }
}

// Connectors of two runs (an L), three (a Z) and more: when the figure at one end moves, the run at
// that end follows it, the run at the other end keeps its line, the number of runs stays, and undo
// puts the connector back as it was drawn.
TEST_F(LineToolFixture, LZAndLongerConnectorsFollowTheirFiguresRunByRun) {
    const struct {
        const char* name;
        std::vector<PointF> clicks;  // the connector's clicks, the last one the double click
        size_t runs;
        PointF end;       // where it ends on the right rectangle
        PointF movedEnd;  // and after that rectangle moved by (30, 100)
    } cases[] = {
        {"an L: out of the left side, into the top", {{101, 41}, {350, 199}}, 2, {350, 200}, {380, 300}},
        {"a Z: side to side", {{101, 41}, {299, 239}}, 3, {300, 240}, {330, 340}},
        {"six runs through a point between", {{101, 41}, {200, 150}, {299, 239}}, 6, {300, 240}, {330, 340}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCanvas canvas;
        FakeToolView v(&canvas);
        v.snapToEdges = false;
        AddFigure(canvas, 0, 0, 100, 80);
        AddFigure(canvas, 300, 200, 100, 80);
        {
            CLinkLineTool tool(21, &canvas);
            Gesture g(v, tool);
            for (const PointF& p : c.clicks) g.Hover(p.X, p.Y).Click(p.X, p.Y);
            g.DoubleClick(c.clicks.back().X, c.clicks.back().Y).Release(c.clicks.back().X, c.clicks.back().Y);
        }
        auto* drawn = OnlyOf<CDrawLinkLine>(canvas, 23);
        ASSERT_NE(drawn, nullptr);
        const GUID id = drawn->m_guid;
        ASSERT_EQ(drawn->m_arrSegments.size(), c.runs);
        ExpectAt(drawn->GetStartPoint(), 100, 40);
        ExpectAt(drawn->GetEndPoint(), c.end.X, c.end.Y);
        const std::vector<PointF> asDrawn = HandlesOf(*drawn);
        const size_t n = asDrawn.size();
        const auto link = [&] { return dynamic_cast<CDrawLinkLine*>(canvas.FindByGuid(id)); };
        // The line run k lies on, in document units: y of a horizontal run, x of a vertical one.
        const auto lineOf = [](const CDrawLinkLine& l, size_t k) {
            const PointF p = l.GetHandle(int(2 * k + 1), 2);
            return l.m_arrSegments[k].m_nDirection == CDrawLinkLine::kRunHorizontal ? p.Y : p.X;
        };
        const float endLine = lineOf(*drawn, c.runs - 1);

        CSelectTool select(&canvas);
        canvas.ClearSelection();
        Gesture(v, select).Drag(50, 60, 50, -40);  // the left rectangle up: the start moves
        std::vector<PointF> h = HandlesOf(*link());
        ASSERT_EQ(h.size(), n);
        ExpectAt(h.front(), 100, -60);
        ExpectAt(h.back(), c.end.X, c.end.Y);
        EXPECT_NEAR(lineOf(*link(), c.runs - 1), endLine, 1e-2f) << "the run at the end keeps its line";
        ExpectChained(*link());
        const float startLine = lineOf(*link(), 0);

        canvas.ClearSelection();
        Gesture(v, select).Drag(370, 260, 400, 360);  // the right one by (30, 100): the end moves
        h = HandlesOf(*link());
        ASSERT_EQ(h.size(), n);
        ExpectAt(h.front(), 100, -60);
        ExpectAt(h.back(), c.movedEnd.X, c.movedEnd.Y);
        EXPECT_NEAR(lineOf(*link(), 0), startLine, 1e-2f) << "the run at the start keeps its line";
        ExpectChained(*link());

        canvas.Undo();
        canvas.Undo();
        h = HandlesOf(*link());
        ASSERT_EQ(h.size(), n);
        for (size_t i = 0; i < n; ++i) ExpectAt(h[i], asDrawn[i].X, asDrawn[i].Y);
    }
}
