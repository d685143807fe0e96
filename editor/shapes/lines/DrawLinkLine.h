#pragma once
// CDrawLinkLine: the connector (ObjectKind 23, "Shape_LinkLine"): a chain of horizontal and vertical
// segments from a start point to an end point, each end optionally tied to another figure of the
// layer, named by that figure's GUID (all zero: a free end). The connector owns nothing of the figures
// it names; a GUID that names no figure is simply not found.
//
// Frames: the segments lie in the connector's own frame; m_rcReference is the bounds of their path at
// the last rebuild, shown mapped onto m_rcBound and then through the world matrix. While the connector
// is first drawn both rectangles are equal and the world matrix is the identity.
//
// Creation (the connector tool): AddSegment(P, P + (0, 2)) then MoveLastEnd(P.x, P.y + 5): one vertical
// segment 5 long; per further click MoveLastEnd(P), AddSegment(P, P + (0, 2)), MoveLastEnd(P.x, P.y + 5);
// moves MoveLastEnd(pointer); the finish removes the trailing segment (RemoveLastSegment).
// A segment towards a point runs along the axis of the larger difference; a tie is horizontal.
//
// Handles (every mode): 2k + 1 the start of segment k, 2k + 2 its middle, 2n + 1 the end of the last
// segment (n segments). Dragging an end or a joint moves it and keeps the neighbours axis-parallel;
// dragging a middle slides the segment across its direction. Ends and joints show the size-all cursor,
// middles the sizing cursor across their segment. A connector without segments has no handles and no
// path, and draws nothing.
//
// Record after the common object record: the start and end figures as GUID text in the archive's
// string form, four reserved int32 (read back and written again), int32 segment count, then 32 bytes per segment: float32 x1, y1, x2, y2,
// two float32 0, int32 direction (0 horizontal, 1 vertical), int32 0. An end whose text is no GUID is a
// free end.
#include <vector>

#include "editor/model/LinkEnds.h"
#include "editor/shapes/DrawShape.h"

class CDrawLinkLine : public CDrawShape, public ILinkEnds {
public:
    static constexpr int kKind = 23;

    struct SmartLine {
        float m_fX1 = 0, m_fY1 = 0, m_fX2 = 0, m_fY2 = 0;
        int m_nDirection = 0;  // 0 horizontal, 1 vertical
        float m_fReserved1 = 0, m_fReserved2 = 0;
        int m_nReserved = 0;

        SmartLine() = default;
        // From (x1, y1) towards (x2, y2) along the axis of the larger difference (a tie horizontal).
        SmartLine(float x1, float y1, float x2, float y2);
        // Re-decides the end towards (x, y); the start stays.
        void SetEnd(float x, float y);
        // Moves the start (which 0), the end (1) or the whole segment across its direction (other),
        // keeping it axis-parallel.
        void MovePoint(float x, float y, int which);
        void Serialize(CArchive& ar);
        Gdiplus::PointF Start() const { return Gdiplus::PointF(m_fX1, m_fY1); }
        Gdiplus::PointF End() const { return Gdiplus::PointF(m_fX2, m_fY2); }
    };

    explicit CDrawLinkLine(CDrawObj* owner);
    ~CDrawLinkLine() override;

    const char* GetRuntimeClass() const override { return "CDrawLinkLine"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int HasFill() const override { return 0; }
    // Mode 0: on the path stroked as wide as the line plus the pick distance (0 without a path); other
    // modes: the first handle hit.
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    void DrawTracker(CDC* dc, int mode) override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    int RecalcPath() override;
    void MoveBy(double dx, double dy) override;
    int IsLinkable() const override { return 0; }
    using CDrawShape::Draw;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    // The outline pass only.
    void Draw(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics*) override {}

    GUID GetStartFigure() const override { return m_guidStartFigure; }
    GUID GetEndFigure() const override { return m_guidEndFigure; }
    void SetStartFigure(const GUID& guid) override { m_guidStartFigure = guid; }
    void SetEndFigure(const GUID& guid) override { m_guidEndFigure = guid; }

    // Appends a segment from the end of the last one (or from 'start' when there is none) towards
    // 'end'; answers its index. No rebuild.
    int AddSegment(const Gdiplus::PointF& start, const Gdiplus::PointF& end);
    // Re-decides the last segment's end towards (x, y) and rebuilds; nothing without segments.
    void MoveLastEnd(float x, float y);
    // Removes the last segment (no rebuild); nothing without segments.
    void RemoveLastSegment();
    // The end of the last segment; (0, 0) without segments.
    Gdiplus::PointF GetEndPoint() const;
    // The start of the first segment; (0, 0) without segments.
    Gdiplus::PointF GetStartPoint() const;

    // Directions a route may be asked to leave or arrive in; kEitherWay leaves the choice to the route.
    static constexpr int kRunHorizontal = 0, kRunVertical = 1, kEitherWay = -1;
    // Appends the axis-parallel runs from 'from' to 'to' (the connector's own frame) to 'segments',
    // leaving 'from' in the direction 'leave' and arriving at 'to' in the direction 'arrive'. Equal
    // points add nothing; two points on one horizontal or vertical line one run. Otherwise: an L when
    // the two directions differ, a Z turning halfway between the points when they agree. A direction
    // left to the route is that of the larger difference (horizontal on a tie) when leaving, and the
    // leaving one when arriving.
    static void AppendRoute(std::vector<SmartLine>& segments, Gdiplus::PointF from, Gdiplus::PointF to, int leave,
                            int arrive);
    // Moves the start or the end of the connector to a point (document units) and rebuilds, keeping
    // the rest of the chain where it is: the end segment slides along with its neighbour when the two
    // run in different directions (as dragging the end handle does); otherwise (a single segment, or
    // two in one direction) the end segment is routed afresh from its inner point, in its direction,
    // so the far end never moves.
    void MoveEndTo(bool atEnd, const Gdiplus::PointF& pt);

    GUID m_guidStartFigure{};
    GUID m_guidEndFigure{};
    int m_nReserved[4] = {0, 0, 0, 0};  // kept for the record only
    std::vector<SmartLine> m_arrSegments;

protected:
    std::unique_ptr<Gdiplus::GraphicsPath> FramedPathCopy() const override;
};
