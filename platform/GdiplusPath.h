#pragma once
// GraphicsPath: figures of float points, one type byte per point (PathPointType): a figure begins with
// a start point, continues with lines and cubic Beziers (two controls and the end, in threes), and may
// be closed by the close-subpath flag on its last point. Curves added to a path are stored as Beziers.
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

class GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode = FillModeAlternate);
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
    INT GetPointCount() const { return static_cast<INT>(m_points.size()); }
    Status GetPathPoints(PointF* points, INT count) const;
    Status GetPathTypes(BYTE* types, INT count) const;
    Status GetPathData(PathData* pathData) const;
    Status GetLastPoint(PointF* lastPoint) const;
    const std::vector<PointF>& Points() const { return m_points; }
    const std::vector<BYTE>& Types() const { return m_types; }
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
    void AppendPoint(const PointF& p, BYTE type);      // starts a figure when needed
    void AppendBezierTail(const PointF& c1, const PointF& c2, const PointF& end);
    void AddArcBeziers(const RectF& rect, REAL startAngle, REAL sweepAngle, bool continueFigure);
    void AddCardinal(const PointF* points, INT count, REAL tension, bool closed);
    Status Fail(Status s) const { m_lastStatus = s; return s; }

    std::vector<PointF> m_points;
    std::vector<BYTE> m_types;
    // A byte each: a figure's path lives as long as the figure, so the path is kept to 56 bytes.
    FillMode m_fillMode : 8 = FillModeAlternate;
    bool m_newFigure = true;
    mutable Status m_lastStatus : 8 = Ok;
};

}  // namespace Gdiplus
