#pragma once
// CCrossTool: the two-phase tool of the crossing lines (shape code 39): the first drag draws the first
// centre line from the press, the second drag the second one; its release hands the figure to the
// layer as one undo step ("创建图元") and selects it. Between the drags the first band stays and
// moving the mouse changes nothing. A release within one unit of its press, in either phase, is a
// click: the figure in progress is dropped and nothing is added. A press outside a gesture first
// offers itself to the selection (with Shift the base press).
#include "editor/view/TwoPhaseTool.h"

class CCrossTool : public CTwoPhaseTool {
public:
    CCrossTool(int shape, CCanvas* layer);

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;

    bool m_bSecondLine = false;  // the second line has been begun
};
