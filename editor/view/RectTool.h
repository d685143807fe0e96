#pragma once
// CRectTool: creates the shapes defined by a press point and a dragged box (BoxShapeKinds.h): the press
// makes the object of the tool's shape code at the press point in the working group, the drag grows it,
// and the release hands it to the layer as one undo step ("添加图形", the object being new), after which
// it is the only selected object. A press without extent creates nothing. A press on the first selected
// object moves, resizes or turns it instead (with neither edge snapping nor connector re-routing); with
// Shift the press falls back on the base protocol, which keeps the selection away from it.
#include "editor/view/DrawTool.h"

class CRectTool : public CDrawTool {
public:
    CRectTool(int shape, CCanvas* layer);

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
};
