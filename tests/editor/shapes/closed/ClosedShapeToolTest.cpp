// The closed shapes drawn with the rectangle-type tool, by gesture scripts on a fake view.
#include <gtest/gtest.h>

#include "../ShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/shapes/closed/DrawDEllipse.h"
#include "editor/shapes/closed/DrawDRoundRect.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "editor/shapes/closed/DrawPentacle.h"
#include "editor/shapes/closed/DrawRoundRect.h"
#include "editor/view/BoxShapeKinds.h"
#include "editor/view/RectTool.h"
#include "tests/editor/view/FakeToolView.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

// Draws each closed shape with the rectangle tool and checks the figure that ends up on the
// canvas. Each case gets a fresh canvas, view and tool, and a drag from (20, 30) to (120, 90)
// should leave one placed figure in the box (20, 30, 100, 60). Checks for particular classes
// follow the common ones.
TEST(ClosedShapeTool, EachKindIsDrawnByADragAndCommittedPlaced) {
    struct Case {
        int code;
        const char* cls;
    };
    const Case cases[] = {{11, "CDrawRoundRect"}, {12, "CDrawEllipse"}, {17, "CDrawDEllipse"},
                          {18, "CDrawDRoundRect"}, {35, "CDrawPentacle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        ASSERT_TRUE(IsBoxShapeOffered(FindBoxShapeKind(c.code)));
        CCanvas canvas;
        FakeToolView view(&canvas);
        CRectTool tool(c.code, &canvas);
        Gesture(view, tool).Drag(20, 30, 120, 90);
        // Guards the front() call below, which needs a member in the list.
        ASSERT_EQ(canvas.GetMemberCount(), 1);
        CDrawObj* figure = canvas.m_lstMembers.front();
        EXPECT_STREQ(figure->GetRuntimeClass(), c.cls);
        EXPECT_EQ(figure->m_bPlaced, 1);
        RectF bounds = figure->GetPosition();
        NormalizeRectF(bounds);
        if (auto* star = dynamic_cast<CDrawPentacle*>(figure)) {
            EXPECT_EQ(star->m_contour->GetPointCount(), 10);
            EXPECT_TRUE(star->m_rcFrame.Equals(RectF(20, 30, 100, 60)));
            // The first node sits at the middle of the frame's top edge: 20 + 100 / 2 = 70.
            ShapeTest::ExpectNear(star->GetNodeHandle(1), PointF(70, 30));
            continue;
        }
        ShapeTest::ExpectNear(bounds, RectF(20, 30, 100, 60));
        // The inner box is inset by 10 on every side, so 100 x 60 leaves 80 x 40.
        if (auto* ring = dynamic_cast<CDrawRingShape*>(figure))
            ShapeTest::ExpectNear(ring->m_rcInner, RectF(30, 40, 80, 40));
        if (auto* d = dynamic_cast<CDrawDRoundRect*>(figure)) {
            EXPECT_FLOAT_EQ(d->m_fCornerWidth, 16);
            EXPECT_FLOAT_EQ(d->m_fCornerHeight, 8);
        }
        if (auto* r = dynamic_cast<CDrawRoundRect*>(figure)) EXPECT_EQ(r->m_fCornerWidth, 16.0f);
    }
}
