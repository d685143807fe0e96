#pragma once
// CTwoPhaseTool: what the tools that build a figure in two drags (the cross and arc tools) share: the
// selection step of a press, the click rule of a release, and the commit of the finished figure.
#include "editor/view/DrawTool.h"

class CTwoPhaseTool : public CDrawTool {
protected:
    CTwoPhaseTool(int shape, CCanvas* layer);

    // With Shift the base press, else a press on the selection; true (the mouse captured) when either
    // started a drag, and the press then ends.
    bool SelectionStep(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    // A release within one unit of its press while a figure is in progress is a click: the base
    // release handles it, the figure goes and the tool is idle. True when it was one.
    bool ReleaseAsClick(IToolView* view, unsigned flags, const Gdiplus::PointF& point);
    // Hands the working group's figure to the layer as one undo step ("创建图元"; the layer names a
    // new figure's step "添加图形") and makes it the only selected object.
    void CommitCreated(IToolView* view, CDrawObj* figure);
};
