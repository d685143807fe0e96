#pragma once
// CDrawDimenesionTool: the dimension line tool (shape code 47, "绘制标尺线条"). A drag from the first
// measured point to the second, then, with the button up, the dimension line follows the pointer until
// a click places it. The finished dimension is added to the layer as one undo step "添加标尺".
//
// States of c_selectMode: 0 idle; 4 (kCreate) while the second point is dragged; 2 (kMove) while the
// dimension line is placed. The view holds the mouse capture from the first press to the second.
// Points are never snapped to other objects.
#include "editor/view/DrawTool.h"

class CDrawDimenesionTool : public CDrawTool {
public:
    static constexpr const char* kUndoTitle = "添加标尺";

    CDrawDimenesionTool(int shape, CCanvas* layer);

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
};
