#pragma once
// Two creation tools of free lines.
//
// CLinesTool (shape code 8, "关联线条"): draws polylines into a multi-polyline figure (CDrawLines).
// The first click starts a polyline with two points on the click (the second floats with the pointer,
// with the button up or down); every click fixes the floating point and adds a new one; a click while
// the floating point lies on the list's first point (more than 2 points) closes the list; a double
// click finishes it without the floating point (the view's finish command "确定" keeps it); the close
// command "闭合" closes it as it stands. A polyline started on a point of an existing multi-polyline
// figure is added to that figure (the target) instead of becoming a new one: the target is remembered
// by its GUID, looked up again when the polyline is finished (so a nudge, an undo or a delete in
// between finds the figure that carries it now, or none, and then a new figure is made) and forgotten
// afterwards. Adding to the target is one undo step "添加图形", like making a new figure.
//
// CRandLineTool (shape code 37, "任意曲线"): a freehand stroke (CDrawRandLine). The press starts it
// (unless it grabs the selection: with Shift the base press, else a press on the first selected
// object's handles or inside it), every move adds the pointer, and the release closes the stroke when
// it came back onto its first point, simplifies it once and commits it ("创建图元").
#include "editor/view/DrawTool.h"
#include "platform/Guid.h"

class CDrawLines;
class CDrawRandLine;

class CLinesTool : public CDrawTool {
public:
    CLinesTool(int shape, CCanvas* layer);

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void CloseShape(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonDblClk(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void DiscardWorking() override;
    // Remembers (by GUID) the first multi-polyline figure of the layer, from the bottom, that has a node
    // under 'pt' (within 10 units of its bounds), unless one is remembered already. Answers 'pt'.
    Gdiplus::PointF SnapPoint(Gdiplus::PointF pt, IToolView* view, CDrawObj* exclude) override;
    // The step-back command ("取消"): the polyline in progress loses its last fixed point.
    bool RemoveLastPoint();

    // The GUID of the remembered target; the nil GUID when there is none.
    GUID GetTargetGuid() const { return m_guidTarget; }

private:
    // The polyline in progress: drawing state and one multi-polyline figure in the working group.
    CDrawLines* Drawing() const;
    // Hands the polyline to its target or to the layer (one undo step) and forgets the target.
    void Finish(IToolView* view, CDrawLines* lines);

    GUID m_guidTarget{};
};

class CRandLineTool : public CDrawTool {
public:
    CRandLineTool(int shape, CCanvas* layer);

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonDblClk(IToolView*, unsigned, const Gdiplus::PointF&) override {}
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void DiscardWorking() override;

private:
    CDrawRandLine* Stroke() const;
};
