#pragma once
// CLinkLineTool (shape code 21, "连接"): draws connectors (CDrawLinkLine) click by click. A press never
// picks, moves or resizes a figure with this tool: it places a point of the connector.
//
// Points: the hover tracking pulls a point onto a connection point of the figure under the pointer (the
// marker shows it); a point inside a figure, or on its outline away from its connection points, is
// pulled onto the figure's outline nearest to it. A connector whose first or last point lies on a
// figure names that figure at that end (by GUID), so it follows the figure when it moves.
//
// Runs: between two points the connector runs in horizontal and vertical segments that reach the
// second point exactly (CDrawLinkLine::AppendRoute): leaving and arriving across the side of a figure
// it starts or ends on, turning halfway between the points otherwise. Runs leave a point they passed
// through straight on or across the way they came, never back along it (which would leave a dead end
// beside the turn).
//
//   first click   the connector starts at the point; its floating end hangs 5 units below it
//   move          (button up) the floating end follows the pointer, the runs reaching it
//   click         fixes the point and floats on from there
//   double click  drops the floating runs and commits the connector ("添加图形"), selected alone; "确定"
//                 keeps the floating runs to where the menu opened. A click just before the double
//                 click makes it a triple click, whose last press reaches the tool as a plain press at
//                 the same spot: a press there before the pointer moves on is ignored, so it does not
//                 start a stray connector
//   "闭合"        commits the connector as it stands; "取消" takes the last fixed point back
// A connector left without segments is dropped instead of committed.
#include <vector>

#include "editor/view/DrawTool.h"
#include "platform/Guid.h"

class CDrawLinkLine;

class CLinkLineTool : public CDrawTool {
public:
    CLinkLineTool(int shape, CCanvas* layer);

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void CloseShape(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonDblClk(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void DiscardWorking() override;
    // The step-back command ("取消"): the connector in progress loses its last fixed point and floats
    // on from the one before. False when only the start is fixed (nothing to take back).
    bool RemoveLastSegment();

private:
    // A point, the figure it lies on (nil GUID: none) and the direction in which a run leaves or
    // reaches it across that figure's side (CDrawLinkLine::kEitherWay off figures).
    struct Snap {
        Gdiplus::PointF point;
        GUID figure{};
        int direction = -1;
    };
    // The connector in progress: one connector in the working group.
    CDrawLinkLine* Connector() const;
    // The document point of a client point, pulled onto a connection point or the outline of the
    // figure under it.
    Snap TrackedPoint(IToolView* view, const Gdiplus::PointF& client);
    // Whether a client point is where the last double click finished a connector.
    bool NearFinish(const Gdiplus::PointF& client) const;
    // Lays the connector's segments through the fixed points, and on to the floating end when
    // 'floating' is set.
    void Route(CDrawLinkLine* link, bool floating) const;
    // Ties the connector's ends to the figures of its first and last points, commits it and selects it
    // alone.
    void Commit(IToolView* view, CDrawLinkLine* link);

    std::vector<Snap> m_points;  // the fixed points of the connector in progress, its start first
    Snap m_floating;             // where its floating end is
    // Where the last double click finished a connector, while the pointer has not moved away since.
    bool m_bJustFinished = false;
    Gdiplus::PointF m_finishedAt;
};
