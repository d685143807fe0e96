#pragma once
// Internal helpers of the drawing layer shared by paths, regions and Graphics (not for other folders).
#include <vector>

#include "platform/GdiplusPath.h"

namespace Gdiplus {
class Pen;
namespace detail {

struct Figure {
    std::vector<PointF> points;
    bool closed = false;
};
using Polygons = std::vector<std::vector<PointF>>;

// Appends the points of the cubic p0..p3 after p0, within 'tolerance' of the curve.
void FlattenBezier(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3, double tolerance,
                   std::vector<PointF>& out);
// The path's figures as polylines (Beziers flattened).
std::vector<Figure> FlattenFigures(const GraphicsPath& path, double tolerance);
// Outline of the stroke of the figures with the pen (dashes, caps, joins, custom caps), as polygons to
// fill with the winding rule. widthFloor raises thinner pens to that width.
Polygons StrokeOutline(const std::vector<Figure>& figures, const Pen& pen, double tolerance, double widthFloor = 0);
// Union of the polygons under the given rule (true: winding, false: alternate).
Polygons Union(const Polygons& polygons, bool winding);
// Boolean operation of two polygon sets (clipType: 0 intersection, 1 union, 2 difference, 3 xor).
Polygons Combine(const Polygons& subject, bool subjectWinding, const Polygons& clip, bool clipWinding, int clipType);
// Point in polygons by the rule.
bool Contains(const Polygons& polygons, const PointF& p, bool winding);
// A path of closed figures made of the polygons.
void PolygonsToPath(const Polygons& polygons, GraphicsPath& out);
Polygons FiguresToPolygons(const std::vector<Figure>& figures);

}  // namespace detail
}  // namespace Gdiplus

typedef struct _cairo_surface cairo_surface_t;

namespace Gdiplus {
class ImageAttributes;
namespace detail {
// A new premultiplied ARGB32 copy of the source rectangle (pixels; null: all) of the surface with the
// attributes' colour matrix applied to every pixel. Null when the rectangle is empty.
cairo_surface_t* CopySurface(cairo_surface_t* source, const RectF* sourceRect, const ImageAttributes* attributes);
}  // namespace detail
}  // namespace Gdiplus
