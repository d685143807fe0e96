#pragma once
// CArcTool: the two-phase arc tool (shape code 10): the first drag spans the arc's box from the press
// (box handle 1 follows the pointer); the second press aims the start angle, the drag with the button
// down sweeps clockwise to the pointer, and the release hands the arc to the layer as one undo step
// ("创建图元") and selects it. A release within one unit of its press, in either phase, is a click:
// the arc in progress is dropped and nothing is added. After the first arc a press on the selection
// moves, resizes or turns it instead (with Shift the base press).
#include "editor/view/TwoPhaseTool.h"

class CArcTool : public CTwoPhaseTool {
public:
    CArcTool(int shape, CCanvas* layer);

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;

    bool m_bBoxDone = false;   // the first phase has ended
    bool m_bStartSet = false;  // the second press set the start angle
    bool m_bArcDone = false;   // an arc was finished or abandoned
};
