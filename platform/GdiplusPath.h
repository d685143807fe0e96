#pragma once
// GraphicsPath: figures of float points, one type byte per point (PathPointType): a figure begins with
// a start point, continues with lines and cubic Beziers (two controls and the end, in threes), and may
// be closed by the close-subpath flag on its last point. Curves added to a path are stored as Beziers.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/GdiplusMatrix.h"

namespace Gdiplus {

class Pen;
class Graphics;

struct PathData {
    INT Count = 0;
    PointF* Points = nullptr;
    BYTE* Types = nullptr;
    PathData() = default;
    PathData(const PathData&) = delete;
    PathData& operator=(const PathData&) = delete;
    ~PathData() { delete[] Points; delete[] Types; }
};

// A look at a path's points or types, good until the path changes. It reads like a const vector,
// compares with vectors and converts to one (a copy) where one is wanted.
template <class T>
class PathView : public std::span<const T> {
public:
    using value_type = T;
    using iterator = typename std::span<const T>::iterator;
    using const_iterator = iterator;

    PathView() = default;
    PathView(const T* data, size_t count) : std::span<const T>(data, count) {}
    operator std::vector<T>() const { return std::vector<T>(this->begin(), this->end()); }

    friend bool operator==(const PathView& a, const PathView& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const PathView& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
};

class GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode = FillModeAlternate);
    GraphicsPath(const GraphicsPath& other);
    GraphicsPath(GraphicsPath&& other) noexcept;
    GraphicsPath& operator=(const GraphicsPath& other);
    GraphicsPath& operator=(GraphicsPath&& other) noexcept;
    ~GraphicsPath();
    GraphicsPath* Clone() const { return new GraphicsPath(*this); }

    Status Reset();
    // Room for 'count' points in all, so that a path whose size is known ahead holds no more memory
    // than its points (a figure's path lives as long as the figure).
    void Reserve(INT count);
    // Gives back the room beyond the points held (a path that is kept rather than drawn once).
    void Compact();
    FillMode GetFillMode() const { return m_fillMode; }
    Status SetFillMode(FillMode fillMode);

    // Figures.
    Status StartFigure();
    Status CloseFigure();
    Status CloseAllFigures();
    Status SetMarker();
    Status ClearMarkers();

    // Adding. Lines and Beziers continue the current figure (joined by a line from its last point);
    // rectangles, ellipses, pies, polygons and closed curves are closed figures of their own.
    Status AddLine(const PointF& pt1, const PointF& pt2);
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLines(const PointF* points, INT count);
    Status AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
    Status AddBeziers(const PointF* points, INT count);  // 1 + 3n points
    Status AddRectangle(const RectF& rect);
    Status AddRectangles(const RectF* rects, INT count);
    Status AddEllipse(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
    // Angles in degrees, clockwise from the +x axis, as rays from the ellipse's centre.
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddPolygon(const PointF* points, INT count);
    // Cardinal splines; tension 0 gives straight segments. The default tension is 0.5.
    Status AddCurve(const PointF* points, INT count);
    Status AddCurve(const PointF* points, INT count, REAL tension);
    Status AddCurve(const PointF* points, INT count, INT offset, INT numberOfSegments, REAL tension);
    Status AddClosedCurve(const PointF* points, INT count);
    Status AddClosedCurve(const PointF* points, INT count, REAL tension);
    // Appends the figures of another path; connect joins its first figure to the current open one.
    Status AddPath(const GraphicsPath* addingPath, bool connect);

    // Changing.
    Status Transform(const Matrix* matrix);
    // Beziers become lines within flatness (after the optional matrix).
    Status Flatten(const Matrix* matrix = nullptr, REAL flatness = 0.25f);
    // Replaces the path by the flattened outline of its stroke with the pen (winding fill).
    Status Widen(const Pen* pen, const Matrix* matrix = nullptr, REAL flatness = 0.25f);
    // Replaces the path by the outline of the union of its figures under the winding rule.
    Status Outline(const Matrix* matrix = nullptr, REAL flatness = 0.25f);
    Status WindingModeOutline(const Matrix* matrix = nullptr, REAL flatness = 0.25f) {
        return Outline(matrix, flatness);
    }
    Status Reverse();

    // Reading.
    INT GetPointCount() const { return static_cast<INT>(m_count); }
    Status GetPathPoints(PointF* points, INT count) const;
    Status GetPathTypes(BYTE* types, INT count) const;
    Status GetPathData(PathData* pathData) const;
    Status GetLastPoint(PointF* lastPoint) const;
    PathView<PointF> Points() const { return {m_points, m_count}; }
    PathView<BYTE> Types() const { return {TypeData(), m_count}; }
    // Bounds of the stored points (controls included), after the optional matrix; with a pen grown by
    // the pen's reach.
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;

    // Hit tests in the path's coordinates (the Graphics argument is accepted and ignored).
    bool IsVisible(const PointF& point, const Graphics* g = nullptr) const;
    bool IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const { return IsVisible(PointF(x, y), g); }
    bool IsOutlineVisible(const PointF& point, const Pen* pen, const Graphics* g = nullptr) const;
    bool IsOutlineVisible(REAL x, REAL y, const Pen* pen, const Graphics* g = nullptr) const {
        return IsOutlineVisible(PointF(x, y), pen, g);
    }

    Status GetLastStatus() const { return m_lastStatus; }

private:
    // The types follow the room for the points in the one block.
    BYTE* TypeData() const { return reinterpret_cast<BYTE*>(m_points + m_capacity); }
    // Exchanges everything with the other path (its block, count, room and settings).
    void Swap(GraphicsPath& other) noexcept;
    // Moves the points and types to a block of room for 'capacity' (none for 0).
    void Reallocate(uint32_t capacity);
    // Room for 'count' points in all, doubling the room held when it grows.
    void Grow(size_t count);
    // Replaces the points and types by copies of these, held in a block of their size.
    void Assign(const PointF* points, const BYTE* types, size_t count);
    void Push(PointF p, BYTE type) {  // (by value: 'p' may be one of the points held)
        if (m_count == m_capacity) Grow(size_t(m_count) + 1);
        m_points[m_count] = p;
        TypeData()[m_count] = type;
        ++m_count;
    }
    void AppendPoint(const PointF& p, BYTE type);      // starts a figure when needed
    void AppendBezierTail(const PointF& c1, const PointF& c2, const PointF& end);
    void AddArcBeziers(const RectF& rect, REAL startAngle, REAL sweepAngle, bool continueFigure);
    void AddCardinal(const PointF* points, INT count, REAL tension, bool closed);
    Status Fail(Status s) const { m_lastStatus = s; return s; }

    // One block from the slab pool: room for m_capacity points, then for as many types. A figure's
    // path lives as long as the figure, so the object is kept to 24 bytes and its points to one block.
    PointF* m_points = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    FillMode m_fillMode : 8 = FillModeAlternate;
    bool m_newFigure = true;
    mutable Status m_lastStatus : 8 = Ok;
};

}  // namespace Gdiplus
