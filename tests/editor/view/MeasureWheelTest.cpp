// The wheel over the drawing view: one selected measuring figure cycles its unit without an undo step.
#include "ViewTestUtil.h"

#include "editor/shapes/text/DrawDimension.h"
#include "editor/shapes/text/DrawDistAxis.h"

namespace {

CDrawDimension* AddDimension(CCanvas* layer) {
    auto* d = new CDrawDimension(layer);
    d->SetPoints(0, 0, 0, 0);
    d->SetEndPoint(1000, 0);
    d->CalcLayout(500, 40);
    layer->AddObjects({d}, "");
    return d;
}

TEST_F(ViewTest, TheWheelCyclesTheUnitOfOneSelectedMeasure) {
    CDrawDimension* d = AddDimension(Layer());
    Layer()->AddToSelection(d);
    const size_t steps = Layer()->m_lstUndoTitles.size();
    Layer()->m_bModified = 0;
    const char* labels[] = {"1000像素", "10.42英寸", "26.46厘米", "1000像素"};
    const int units[] = {0, 1, 2, 0};
    for (int i = 0; i < 4; ++i) {
        m_view->OnMouseWheel(i % 2 ? 120 : -120, 120, 3);  // either direction
        EXPECT_EQ(d->m_nUnit, units[i]);
        EXPECT_EQ(d->Label(), labels[i]);
    }
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps);
    EXPECT_EQ(Layer()->m_bModified, 1);
}

TEST_F(ViewTest, TheWheelLeavesOtherSelectionsAlone) {
    CDrawDimension* d = AddDimension(Layer());
    auto* r = new CDrawDistAxis(Layer());
    r->SetBoundRect(Gdiplus::RectF(0, 0, 1, 1));
    r->MoveHandleTo(1, Gdiplus::PointF(100, 40), 1);
    Layer()->AddObjects({r}, "");
    // Two measures selected: nothing changes.
    Layer()->AddToSelection(d);
    Layer()->AddToSelection(r);
    m_view->OnMouseWheel(-120, 120, 3);
    EXPECT_EQ(d->m_nUnit, 2);
    EXPECT_EQ(r->m_nUnit, 2);
    // A figure that measures nothing: nothing changes either.
    Layer()->ClearSelection();
    Layer()->AddToSelection(AddRect(0, 0, 10, 10));
    m_view->OnMouseWheel(-120, 120, 3);
    EXPECT_EQ(d->m_nUnit, 2);
    // The distance measure takes the wheel and relabels itself.
    Layer()->ClearSelection();
    Layer()->AddToSelection(r);
    EXPECT_TRUE(m_view->CycleMeasureUnit());
    EXPECT_EQ(r->GetText(), "旋转0.0°\n距离 100 像素");
}

}  // namespace
