#pragma once
// CDrawFillTool: the fill-adjustment tool (shape code 3, "填充调整工具"). A press on a figure that has a
// fill shows a fill-adjustment figure over the figure's fill frame (its layout rectangle, under its
// fill matrix); from then on presses on the frame's handles resize it symmetrically (or, the rotation
// handle, turn it) and presses inside it move it. Every release of such a drag, also one that did not
// move, writes the frame into a copy of the figure (fill matrix, layout rectangle, the flag that the
// fill follows the layout rectangle) and swaps it in as one undo step "填充调整". A press outside the
// frame picks nothing; a new tool command is needed to adjust another figure.
//
// When the figure left the layer meanwhile (deleted, or undone to before it existed), the release drops
// the frame and commits nothing. After undo and redo the frame shows the figure's fill as it is then.
#include <memory>

#include "editor/view/DrawTool.h"

class CDrawFillObj;

class CDrawFillTool : public CDrawTool {
public:
    CDrawFillTool(int shape, CCanvas* layer);
    ~CDrawFillTool() override;

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    // The base feedback, then the frame and its handles (mode 1).
    void Draw(CDC* dc) override;
    // The frame follows the shape's fill as undo or redo left it; it goes when the shape left the layer.
    void AfterUndoRedo() override;
    // Escape during a drag of the frame: the frame goes back to where the press found it.
    bool CancelDrag(IToolView* view) override;

    std::unique_ptr<CDrawFillObj> m_pFigure;  // the frame on show; stays for the life of the tool
    std::unique_ptr<CDrawObj> m_pOriginal;    // a copy (same GUID) of the figure whose fill is adjusted
    std::unique_ptr<CDrawObj> m_pFramePressed;  // the frame as the press of a drag found it

private:
    // The frame over the shape's fill frame (its layout rectangle under its fill matrix), and a fresh
    // copy of the shape.
    void ShowFrameOf(const CDrawObj& shape);
};
