#pragma once
// CSelectTool: the tool of "选择", and the one the view returns to after other work. It selects with the
// pointer (a click picks, Shift-click toggles, a drag from empty space spans a rubber band whose objects
// become the selection) and moves, resizes and turns the selection with the base protocol, with hover
// feedback whenever no button is held, edge snapping of moves and connector re-routing at every step.
#include "editor/view/DrawTool.h"

class CSelectTool : public CDrawTool {
public:
    explicit CSelectTool(CCanvas* layer);

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    // A single selected object opens its properties (an embedded object's dialog).
    void EditProperties(IToolView* view) override;
};
