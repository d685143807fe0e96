#pragma once
// The block arrows: bounds-frame figures whose closed outline of straight edges is laid out from the
// normalised bounds. Their own points (the ends of the axes and the shaft handle) live in the frame of
// m_rcReference, which the creating drag makes equal to the bounds and which later moves, resizes and
// turns leave alone; they are carried into m_rcBound wherever they are used, so a resize stretches
// them with the figure.
//
// CDrawArrow (ObjectKind 33, "Shape_Arraw"): an arrow along the horizontal axis, its tip at the middle
// of the left edge, with a second head at the right end unless "单向" is set. "箭头角度" is the half
// angle of a head at its tip, in degrees. A head reaches at most 0.45 of the width (0.4 while the
// arrow is being dragged out).
// CDraw4WayArrow (ObjectKind 35, "Shape_Arraw4Way"): a horizontal and a vertical arrow sharing their
// shafts; "方向" chooses the layout by its number of heads: 4 a cross, 3 a T (heads left, right and
// top), 2 an L (heads left and top). "箭头角度_横向" and "箭头角度_纵向" are the head angles.
//
// Handles: modes 0 and 1 the ten box handles. Other modes the node handles: the ends of the axes
// (dragging one turns the arrow about the opposite end and stretches it; the first step of a drag only
// stretches, every later step turns by the angle between the previous and the current point) and the
// shaft handle, whose offset from the top (and, for the four-way arrow, the left) edge of the
// reference frame sets the shaft thickness; it moves only within the upper half of the bounds.
// Every drag works on a fresh copy of the figure (the tools' working copies), and a copy starts
// without a previous drag point, so a drag never turns by the angle of an earlier one.
//
// Guards for values that only a file can bring: an angle outside (0, 90) degrees is laid out as 45;
// a reference frame without width or height lays the shaft out as the creating drag does (a third of
// the height or width); a shaft handle beyond the middle is held at the middle.
//
// Records after the common object record (little-endian):
//   CDrawArrow (44 bytes): int32 one-way, float32 angle, float32 x 2 left end, float32 x 2 right end,
//                          int32 turning-drag flag, float32 x 2 last drag point, float32 x 2 shaft handle.
//   CDraw4WayArrow (52 bytes): int32 head count (2, 3 or 4; any other fails the load), float32
//                          horizontal angle, float32 vertical angle, float32 x 2 for the left, right,
//                          top and bottom ends and the shaft handle.
#include "editor/shapes/DrawShape.h"

// What the two block arrows share: the end-and-shaft handles, the turning drag, MoveTo and MoveBy that
// rebuild the outline, the node-handle tracker and marks.
class CDrawBlockArrow : public CDrawShape {
public:
    explicit CDrawBlockArrow(CDrawObj* owner);
    ~CDrawBlockArrow() override;

    // Modes 0 and 1: the ten box handles; other modes: the node handles.
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    // Modes 0 and 1: CDrawObj's; other modes: the end handles slot 11, the shaft handle slot 3.
    CursorSlot GetHandleCursor(int n, int mode) const override;
    // The bound frame, then the handles: modes 0, 1 and 3 as CDrawObj's tracker, mode 2 the node
    // handles (the shaft handle gold, the ends green).
    void DrawTracker(CDC* dc, int mode) override;
    // CDrawObj's, then the outline is rebuilt; answers 1.
    int MoveTo(const Gdiplus::RectF& rc) override;
    void MoveBy(double dx, double dy) override;
    // While marks are shown: a small cross on each node handle.
    void DrawHandleMarks(Gdiplus::Graphics* g) override;
    using CDrawObj::DrawHandleMarks;

    // The number of node handles; the shaft handle is the last.
    int NodeCount() const { return EndCount() + 1; }
    // Node handle n (world frame); (0, 0) outside 1 to NodeCount.
    Gdiplus::PointF GetNodeHandle(int n) const;

    Gdiplus::PointF m_ptShaftHandle;  // m_rcReference frame
    int m_bRotateDrag = 0;            // a drag step happened: the next one turns
    Gdiplus::PointF m_ptLastDrag;     // world frame: the point of the previous drag step

protected:
    // The ends of the axes: their number, the point of end n (1-based, m_rcReference frame) and the
    // pivot a drag of end n turns about (m_rcReference frame).
    virtual int EndCount() const = 0;
    virtual Gdiplus::PointF EndPoint(int n) const = 0;
    virtual Gdiplus::PointF EndPivot(int n) const = 0;
    // The new bounds for end n dragged to p (object frame) from the bounds 'b'.
    virtual Gdiplus::RectF EndDragBounds(int n, const Gdiplus::RectF& b, Gdiplus::PointF p) const = 0;
    // The shaft handle's band test and the bounds the drag works from.
    virtual Gdiplus::RectF DragBounds() const = 0;

    // The placed node drag: an end turns and stretches, the shaft handle moves within the upper half.
    int MoveNodeHandle(int n, const Gdiplus::PointF& pt);
    // The creating drag's common part: the far corner to pt (bounds, saved and reference frames), the
    // rotation centre and rotation-handle point in the middle of the reference frame.
    void DragOutCorner(const Gdiplus::PointF& pt, bool normaliseFirst);
    // The shaft's inset along one axis: |handle - origin| scaled from the reference extent to 'size';
    // 'size' / 3 for a reference frame without extent; held within [0, size / 2].
    static float ShaftInset(float handle, float origin, float refExtent, float size);
    // The path, created or emptied.
    Gdiplus::GraphicsPath& EmptyPath();
    void CopyArrowTo(CDrawBlockArrow& copy, int copyGuid) const;
};

class CDrawArrow : public CDrawBlockArrow {
public:
    static constexpr int kKind = 33;

    explicit CDrawArrow(CDrawObj* owner);
    ~CDrawArrow() override;

    const char* GetRuntimeClass() const override { return "CDrawArrow"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // 1: the left end; 2: the right end (middles of the reference frame's sides).
    int GetVertexCount(int mode) const override;
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    // Unplaced: the creating drag (far corner to pt, ends and shaft handle laid out, head limit 0.4 of
    // the width, shaft a third of the height); placed: the box handles in modes 0 and 1, the node drag
    // otherwise.
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // Normalises the bounds and lays the outline out. Answers 1.
    int RecalcPath() override;
    // "箭头角度" (float) and "单向" (int), after CDrawObj's names. Setting the angle takes the absolute
    // value less whole quarter turns and ignores 0 and 90; the outline is rebuilt either way.
    int GetPropertyValue(const std::string& name, PropertyValue& value) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;

    float m_fArrowAngle = 45.0f;  // degrees
    int m_bOneWay = 1;
    Gdiplus::PointF m_ptLeftEnd;   // m_rcReference frame
    Gdiplus::PointF m_ptRightEnd;  // m_rcReference frame

protected:
    int EndCount() const override { return 2; }
    Gdiplus::PointF EndPoint(int n) const override;
    Gdiplus::PointF EndPivot(int n) const override { return n == 1 ? m_ptLeftEnd : m_ptRightEnd; }
    Gdiplus::RectF EndDragBounds(int n, const Gdiplus::RectF& b, Gdiplus::PointF p) const override;
    Gdiplus::RectF DragBounds() const override;

private:
    // The outline on the normalised rectangle r with the head limit 'limitShare' of the width and the
    // shaft inset t.
    void BuildOutline(const Gdiplus::RectF& r, float limitShare, float t);
};

class CDraw4WayArrow : public CDrawBlockArrow {
public:
    static constexpr int kKind = 35;

    explicit CDraw4WayArrow(CDrawObj* owner);
    ~CDraw4WayArrow() override;

    const char* GetRuntimeClass() const override { return "CDraw4WayArrow"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // 1 to 4: the middles of the left, right, top and bottom sides of the reference frame.
    int GetVertexCount(int mode) const override;
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    // Unplaced: the creating drag (a drag below one unit in width or height answers 0 and lays nothing
    // out); placed: the box handles in modes 0 and 1, the node drag otherwise.
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    int RecalcPath() override;
    // "箭头角度_横向", "箭头角度_纵向" (floats, set as the block arrow's angle) and "方向" (2, 3 or 4;
    // other values are ignored).
    int GetPropertyValue(const std::string& name, PropertyValue& value) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;

    float m_fArrowAngleH = 45.0f;
    float m_fArrowAngleV = 45.0f;
    int m_nHeadCount = 4;
    Gdiplus::PointF m_ptLeftEnd, m_ptRightEnd, m_ptTopEnd, m_ptBottomEnd;  // m_rcReference frame

protected:
    int EndCount() const override { return 4; }
    Gdiplus::PointF EndPoint(int n) const override;
    Gdiplus::PointF EndPivot(int n) const override;
    Gdiplus::RectF EndDragBounds(int n, const Gdiplus::RectF& b, Gdiplus::PointF p) const override;
    Gdiplus::RectF DragBounds() const override { return m_rcBound; }

private:
    // The outline of the current layout on the normalised rectangle r.
    void BuildOutline(const Gdiplus::RectF& r);
};

// The angle reduction of the arrows' angle properties: the absolute value less whole quarter turns;
// nothing (keep the old angle) for a result of 0 or 90.
std::optional<float> ReduceArrowAngle(float v);
