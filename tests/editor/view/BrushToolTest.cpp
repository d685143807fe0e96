// The brush tool driven by gesture scripts on a fake view: the stroke's dabs and quadrilaterals, the mask
// with its margin, and the filled paths a stroke leaves on the layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawBezier.h"
#include "editor/view/BrushTool.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ToolFactory.h"
#include "editor/view/ViewCommands.h"
#include "tests/editor/view/FakeToolView.h"

using Gdiplus::PointF;

namespace {

constexpr int kBrushCode = 5;

struct BrushToolFixture : ::testing::Test {
    CCanvas layer;
    FakeToolView view{&layer};
    CDrawBrushTool tool{kBrushCode, &layer};
    Gesture g{view, tool};

    std::list<std::string> UndoNames() const {
        std::list<std::string> names;
        layer.GetUndoNames(names);
        return names;
    }
    int FigureCount() const { return int(layer.m_lstMembers.size()); }
    CDrawBezier* Figure(int i) const { return dynamic_cast<CDrawBezier*>(layer.GetMemberAt(i)); }
    // The box of a figure's flattened outline.
    static Gdiplus::RectF OutlineBox(const CDrawObj* obj) {
        const std::vector<PointF> pts = obj->GetOutlinePoints();
        float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
        for (const PointF& p : pts) {
            l = std::min(l, p.X), t = std::min(t, p.Y), r = std::max(r, p.X), b = std::max(b, p.Y);
        }
        return Gdiplus::RectF(l, t, r - l, b - t);
    }
    static uint32_t Rgb(Gdiplus::Color c) { return (uint32_t(c.GetR()) << 16) | (uint32_t(c.GetG()) << 8) | c.GetB(); }
};

TEST_F(BrushToolFixture, AMoveAddsADabAndAQuadrilateral) {
    g.Press(0, 0).Move(10, 0);
    ASSERT_EQ(tool.m_lstDabs.size(), 1u);
    const Gdiplus::RectF dab = tool.m_lstDabs.front();
    EXPECT_EQ(dab.X, 6);
    EXPECT_EQ(dab.Y, -4);
    EXPECT_EQ(dab.Width, 8);
    EXPECT_EQ(dab.Height, 8);
    ASSERT_EQ(tool.m_arrQuads.size(), 1u);
    const PointF expected[4] = {{-0.1666f, 4}, {-0.1666f, -4}, {10, -4}, {10, 4}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(tool.m_arrQuads[0].pt[i].X, expected[i].X, 1e-5) << i;
        EXPECT_NEAR(tool.m_arrQuads[0].pt[i].Y, expected[i].Y, 1e-5) << i;
    }
    // The dab's area, grown by 5, is repainted (document (1,-9)-(19,9) is client (101,41)-(119,59)).
    EXPECT_NE(std::find(view.invalidated.begin(), view.invalidated.end(), CRect(101, 41, 119, 59)),
              view.invalidated.end());
    EXPECT_TRUE(view.capture);

    // A move that stays on the same document point adds nothing.
    g.Move(10, 0);
    EXPECT_EQ(tool.m_lstDabs.size(), 1u);
    EXPECT_EQ(tool.m_arrQuads.size(), 1u);
    EXPECT_EQ(tool.m_ptLast, PointF(10, 0));
}

TEST_F(BrushToolFixture, TheMaskIsTheDabBoundsWithASevenUnitMargin) {
    g.Press(0, 0).Move(10, 0);
    ASSERT_TRUE(tool.RenderStroke());
    EXPECT_TRUE(tool.m_lstDabs.empty());
    EXPECT_EQ(tool.m_ptOrigin, CPoint(-1, -11));        // (6, -4) less 7
    EXPECT_EQ(tool.m_rcBitmap, CRect(0, 0, 22, 22));    // 8 + 14 each way
    ASSERT_TRUE(tool.BuildMask());
    const RazevoVari::BitVuvuva2D& mask = tool.m_mask;
    ASSERT_EQ(mask.GetWidth(), 22);
    ASSERT_EQ(mask.GetHeight(), 22);
    // Seven rows of background above and below the dab and seven columns to its right; to the left the
    // quadrilateral reaches back to the press point, one column short of the mask's edge.
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x)
            if (x < 7 || y < 7 || x >= 15 || y >= 15) {
                if (x >= 1 && x < 15 && y >= 7 && y < 15) continue;  // the quadrilateral reaches back to x 0
                EXPECT_EQ(mask.GetValue(x, y), 1) << x << "," << y;
            }
    EXPECT_EQ(mask.GetValue(11, 11), 0);  // the dab's centre (10, 0)
    EXPECT_EQ(mask.GetValue(3, 11), 0);   // (2, 0) on the quadrilateral
    EXPECT_EQ(mask.GetValue(0, 11), 1);   // (-1, 0) behind the press point
    EXPECT_EQ(mask.GetValue(11, 6), 1);   // (10, -5) beyond the radius
}

// The pointer's first report after the press may come far from it (the toolkit reports a moving pointer by
// hints): the first quadrilateral then reaches back well beyond the dabs' margin, and the mask grows
// around it, so that the stroke still comes out as a figure of its own and the frame stays the frame.
TEST_F(BrushToolFixture, AFirstMoveFarFromThePressStillGivesTheStroke) {
    struct Case {
        float x0, y0, dx, dy;
    };
    for (const Case& c : {Case{0, 0, 15, 5}, Case{-301.5f, 40.25f, 15, 5}, Case{0, 0, -40, 0}, Case{10, 10, 0, 30}}) {
        CCanvas fresh;
        FakeToolView v{&fresh};
        CDrawBrushTool t{kBrushCode, &fresh};
        Gesture s{v, t};
        s.Press(c.x0, c.y0);
        for (int i = 1; i <= 20; ++i) s.Move(c.x0 + float(i) * c.dx, c.y0 + float(i) * c.dy);
        s.Release(c.x0 + 20 * c.dx, c.y0 + 20 * c.dy);
        ASSERT_EQ(fresh.m_lstMembers.size(), 1u) << c.x0 << " " << c.dx << "," << c.dy;
        // The figure is the stroke from the press point to the last point, not the mask's frame.
        const Gdiplus::RectF box = OutlineBox(fresh.GetMemberAt(0));
        const float left = std::min(c.x0, c.x0 + 20 * c.dx), right = std::max(c.x0, c.x0 + 20 * c.dx);
        const float top = std::min(c.y0, c.y0 + 20 * c.dy), bottom = std::max(c.y0, c.y0 + 20 * c.dy);
        EXPECT_NEAR(box.X, left - (c.dx == 0 ? 4 : 0), 6);
        EXPECT_NEAR(box.X + box.Width, right + (c.dx == 0 ? 4 : 0), 6);
        EXPECT_NEAR(box.Y, top - (c.dy == 0 ? 4 : 0), 6);
        EXPECT_NEAR(box.Y + box.Height, bottom + (c.dy == 0 ? 4 : 0), 6);
    }
}

TEST_F(BrushToolFixture, AClickWithoutMovingCreatesNothing) {
    g.Press(0, 0).Release(0, 0);
    EXPECT_EQ(FigureCount(), 0);
    EXPECT_TRUE(UndoNames().empty());
    EXPECT_FALSE(view.capture);
}

TEST_F(BrushToolFixture, AStraightStrokeGivesOneBlueFigureAsOneUndoStep) {
    g.Press(0, 0);
    for (int x = 5; x <= 60; x += 5) g.Move(float(x), 0);
    g.Release(60, 0);

    ASSERT_EQ(FigureCount(), 1);
    EXPECT_EQ(UndoNames(), std::list<std::string>{"添加图形"});
    CDrawBezier* fig = Figure(0);
    ASSERT_NE(fig, nullptr);
    EXPECT_EQ(fig->m_bClosed, 1);
    EXPECT_GE(fig->GetNodeCount(), 4);
    for (int i = 0; i < fig->GetNodeCount(); ++i) EXPECT_EQ(fig->GetNode(i).type, CDrawBezier::kSemiSmooth);
    EXPECT_EQ(Rgb(fig->m_line->GetLineColor()), 0x0000FFu);
    EXPECT_EQ(fig->m_fill->GetFillType(), 0);
    EXPECT_EQ(fig->m_fill->m_Brush.GetFillType(), 1);
    EXPECT_EQ(Rgb(fig->m_fill->m_Brush.GetFillColor()), 0x0000FFu);
    EXPECT_EQ(Rgb(fig->m_fill->m_Brush.GetPatternColor()), 0x0000FFu);
    // The stroke's outline, not the mask's frame (-1, -11)-(71, 11).
    const Gdiplus::RectF box = OutlineBox(fig);
    EXPECT_GT(box.X, -4);
    EXPECT_LT(box.X + box.Width, 68);
    EXPECT_GT(box.Y, -10);
    EXPECT_LT(box.Y + box.Height, 10);
    EXPECT_GT(box.Width, 50);
    // The stroke data is gone; the tool takes the next stroke.
    EXPECT_TRUE(tool.m_lstDabs.empty());
    EXPECT_TRUE(tool.m_arrQuads.empty());
    EXPECT_FALSE(view.capture);
    EXPECT_GT(view.fullRepaints, 0);
    EXPECT_GT(view.modifiedMarks, 0);

    g.Press(0, 30);
    for (int x = 5; x <= 30; x += 5) g.Move(float(x), 30);
    g.Release(30, 30);
    EXPECT_EQ(FigureCount(), 2);
}

TEST_F(BrushToolFixture, ALoopGivesABlueOutlineAndAWhiteHoleOnTop) {
    g.Press(0, 0);
    for (int x = 5; x <= 60; x += 5) g.Move(float(x), 0);
    for (int y = 5; y <= 60; y += 5) g.Move(60, float(y));
    for (int x = 55; x >= 0; x -= 5) g.Move(float(x), 60);
    for (int y = 55; y >= -10; y -= 5) g.Move(0, float(y));
    g.Release(0, -10);

    ASSERT_EQ(FigureCount(), 2);
    CDrawBezier* outer = Figure(0);
    CDrawBezier* hole = Figure(1);
    ASSERT_TRUE(outer && hole);
    EXPECT_EQ(Rgb(outer->m_fill->m_Brush.GetFillColor()), 0x0000FFu);
    EXPECT_EQ(Rgb(hole->m_fill->m_Brush.GetFillColor()), 0xFFFFFFu);
    EXPECT_EQ(Rgb(hole->m_line->GetLineColor()), 0x0000FFu);
    // The hole lies inside the outline: the inner edge of the 8-unit stroke runs 4 units in from the path.
    const Gdiplus::RectF o = OutlineBox(outer), h = OutlineBox(hole);
    EXPECT_LT(o.X, h.X);
    EXPECT_LT(o.Y, h.Y);
    EXPECT_GT(o.X + o.Width, h.X + h.Width);
    EXPECT_GT(o.Y + o.Height, h.Y + h.Height);
    EXPECT_NEAR(h.X, 4, 3);
    EXPECT_NEAR(h.X + h.Width, 56, 3);
    // One step per figure, both recorded as new figures.
    EXPECT_EQ(UndoNames(), (std::list<std::string>{"添加图形", "添加图形"}));
    EXPECT_EQ(layer.Undo(), 1);
    EXPECT_EQ(FigureCount(), 1);
}

TEST_F(BrushToolFixture, MovesBeforeAnyPressOnlyFollowThePointer) {
    g.Hover(5, 5);
    EXPECT_TRUE(tool.m_lstDabs.empty());
    g.Press(0, 0).Release(0, 0);
    g.Hover(20, 20);  // between strokes the last point follows the mouse
    EXPECT_EQ(tool.m_ptLast, PointF(20, 20));
    EXPECT_TRUE(tool.m_lstDabs.empty());
}

TEST(BrushToolCommand, TheBrushCommandMakesTheBrushTool) {
    CCanvas layer;
    const ToolCommandEntry* entry = FindToolCommand(ViewCmd::kToolBrush);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->text, "画刷");
    EXPECT_TRUE(IsToolCommandOffered(*entry));
    std::unique_ptr<CDrawTool> made = MakeToolForCommand(*entry, &layer);
    EXPECT_NE(dynamic_cast<CDrawBrushTool*>(made.get()), nullptr);
    EXPECT_EQ(CDrawTool::c_drawShape, kBrushCode);
}

}  // namespace
