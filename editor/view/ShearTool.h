#pragma once
// CDrawShearTool: the free-transform tool (shape code 6, "任意变形工具"): the adjust protocol of the base
// tool (select, move, resize through the corner handles, turn), except that dragging one of the four
// edge-midpoint handles of the selected object shears it about the opposite edge. During the drag the
// shear lives in the clone's shear matrix (m_matShadow, drawn by the outline feedback); at the release
// it is folded into the clone's world matrix (applied first, in the object's own frame) and into its
// layout frame, and the clone is committed by the base release as one step "设置对象大小". With Shift the
// dragged edge keeps its distance from the opposite one (a shear without scaling). A release without
// movement commits nothing. Connectors follow the dragged object at every move.
#include "editor/view/DrawTool.h"

class CDrawShearTool : public CDrawTool {
public:
    CDrawShearTool(int shape, CCanvas* layer);

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;

    // Whether handle n is an edge midpoint (2, 4, 6, 8), and the handle opposite to it.
    static bool IsEdgeHandle(int n) { return n == 2 || n == 4 || n == 6 || n == 8; }
    static int OppositeHandle(int n) { return (n + 3) % 8 + 1; }

    Gdiplus::PointF m_ptAnchor;  // document position of the handle opposite the pressed edge handle
};
