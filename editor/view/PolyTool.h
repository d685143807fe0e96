#pragma once
// CPolyTool: the multi-click creation tool of the point-list figures: the polygon (shape code 13), the
// curve (14), the parallel lines (16), the text along a curve (28, once that figure exists) and the
// tube (30). The first click starts the figure with the clicked point and a floating last point half a
// unit below right of it; every later click fixes the floating point and adds a new one; moves with
// the button up carry the floating point (with the button held it stays still).
//
// Ends: a click while the figure's closing state is set (the floating point on the first point) with
// more than 2 points closes it without the floating point; a double click with more than 2 points
// finishes it open without the floating point (unless the view's finish command cleared
// m_bTrimOnFinish, which keeps it); the close command (CloseShape) closes a figure of at least 2
// points as it stands. Fewer points discard the figure. A finished figure is handed to the layer as
// one undo step ("添加图形") and selected.
#include "editor/view/DrawTool.h"

class CDrawShape;

class CPolyTool : public CDrawTool {
public:
    CPolyTool(int shape, CCanvas* layer);

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void CloseShape(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonDblClk(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void DiscardWorking() override;
    // The step-back command ("取消"): while a figure is being drawn it loses its last point (a figure
    // keeps at least 2). True when a point went.
    bool RemoveLastPoint();

    // The object kind a shape code creates; 0 for codes that create nothing.
    static int KindOfCode(int shapeCode);

private:
    // The working group's only member when it is one of 'kinds'; null otherwise.
    CDrawShape* SingleMember(std::initializer_list<int> kinds) const;
    // The figure in progress: drawing state and a point-list figure in the working group.
    CDrawShape* Drawing() const;
    // Hands the figure to the layer, selects it and lets the working group go of it.
    void Commit(IToolView* view, CDrawShape* shape);
};
