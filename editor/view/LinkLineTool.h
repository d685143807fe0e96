#pragma once
// CLinkLineTool (shape code 21, "连接"): draws connectors (CDrawLinkLine) click by click. The hover
// tracking pulls a point onto a connection point of the figure under the pointer (the marker shows
// it); a connector that starts or ends on such a point names that figure at that end (by GUID), so it
// follows the figure when it moves.
//
//   first click   the connector starts at the (snapped) point with one segment; a click on a
//                 connection point starts it there even on a figure (it does not pick the figure)
//   move          (button up) the floating last segment follows the pointer
//   click         fixes the floating segment at the point and starts a new one
//   double click  removes the floating segment and commits the connector ("添加图形"), its ends on the
//                 connection points they were snapped to; "确定" keeps the floating segment. A click
//                 just before the double click makes it a triple click, whose last press reaches the
//                 tool as a plain press at the same spot: a press there before the pointer moves on
//                 is ignored, so it neither starts a stray connector nor grabs the one just made
//   "闭合"        commits the connector as it stands; "取消" removes the last segment
// A connector left without segments is dropped instead of committed.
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
    // The step-back command ("取消"): the connector in progress loses its last segment.
    bool RemoveLastSegment();

private:
    // A point and the figure whose connection point it was snapped to (nil GUID: none).
    struct Snap {
        Gdiplus::PointF point;
        GUID figure{};
    };
    // The connector in progress: one connector in the working group.
    CDrawLinkLine* Connector() const;
    // The document point of a client point, pulled onto a connection point when one is under it.
    Snap TrackedPoint(IToolView* view, const Gdiplus::PointF& client);
    // Whether a client point is where the last double click finished a connector.
    bool NearFinish(const Gdiplus::PointF& client) const;
    // Ties the connector's end to 'end' (when snapped), commits it and selects it.
    void Commit(IToolView* view, CDrawLinkLine* link, const Snap& end);

    Snap m_start;      // where the connector in progress starts
    Snap m_lastPress;  // the point of the last click (the end after a trimmed finish)
    Snap m_floating;   // the pointer of the last move (the end when the floating segment is kept)
    // Where the last double click finished a connector, while the pointer has not moved away since.
    bool m_bJustFinished = false;
    Gdiplus::PointF m_finishedAt;
};
