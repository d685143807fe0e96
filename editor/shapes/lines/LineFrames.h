#pragma once
// Helpers of the line figures built on the point-list shape (and of the text along a curve): the
// spline and polyline through a contour's vertices in whole units, the layout of a rebuilt path into
// the figure's frames, and the offset rails of the band figures.
#include <memory>
#include <vector>

#include "editor/model/DrawObj.h"
#include "geometry/Bound.h"
#include "platform/Gdiplus.h"

namespace LineFrames {

// The contour's vertices in ring order, each coordinate truncated toward zero.
std::vector<Gdiplus::PointF> WholeVertices(const RazevoVari::Bound& contour);
// A cardinal spline with 'tension' through the whole-unit vertices, closed when the contour is.
std::unique_ptr<Gdiplus::GraphicsPath> Spline(const RazevoVari::Bound& contour, float tension);
// Straight lines through the whole-unit vertices in one figure, closed when the contour is.
std::unique_ptr<Gdiplus::GraphicsPath> Polyline(const RazevoVari::Bound& contour);

// The union of the normalised bounds of the polylines through 'a' and through 'b' (those with
// points); an empty rectangle when neither has any.
Gdiplus::RectF Bounds(const std::vector<Gdiplus::PointF>& a, const std::vector<Gdiplus::PointF>& b = {});
// Normalised, a width or height below 1e-10 counted as 0.1.
Gdiplus::RectF Thicken(Gdiplus::RectF b);
// The path's bounds, thickened.
Gdiplus::RectF PathBounds(const Gdiplus::GraphicsPath& path);

// The cardinal spline through the whole-unit vertices mapped by 'frame' and 'world' and flattened
// (0.001): the outline points of the spline-like line figures; empty without vertices.
std::vector<Gdiplus::PointF> SplinePoints(const RazevoVari::Bound& contour, float tension, const Gdiplus::Matrix& frame,
                                          const Gdiplus::Matrix& world);
// The first point Q of 'points' with Q.x <= pt.x < Q.x + reach and Q.y <= pt.y < Q.y + reach replaces
// pt (1); 0 and pt unchanged when there is none.
int SnapBehind(const std::vector<Gdiplus::PointF>& points, float reach, Gdiplus::PointF& pt);
// The nearest of 'points' within 10000 units replaces pt, the later one among equals (1); 0 and pt
// unchanged when there is none.
int SnapNearest(const std::vector<Gdiplus::PointF>& points, Gdiplus::PointF& pt);

// Lays a rebuilt figure out from the bounds 'b' of its new geometry: m_rcSaved := b; m_rcBound := b
// for a figure not yet placed, else b carried from the old reference into the old bounds; then
// m_rcReference := b. 'layout' lets m_rcLayout follow m_rcBound (unless held); 'place' sets m_bPlaced.
void LayOut(CDrawObj& obj, Gdiplus::RectF b, bool layout, bool place);

// Moves m_rcBound (and m_rcLayout with 'layoutToo') by the vector (dx, dy) mapped through the inverse
// world matrix as a vector; the geometry itself stays.
void MoveFrame(CDrawObj& obj, double dx, double dy, bool layoutToo);

// The rails of a band around a flattened centre line: left at +r x N, right at -r x N, N = (uy, -ux)
// the left normal of the piece that starts at each point (the last point takes the last piece's).
// Pieces without length (two equal points) are skipped, so every rail point is finite.
struct Rails {
    std::vector<Gdiplus::PointF> centre, left, right;
    void Build(const std::vector<Gdiplus::PointF>& line, float radius);
    void Clear() { centre.clear(), left.clear(), right.clear(); }
    // The union of the bounds of both rails (see Bounds).
    Gdiplus::RectF Extent() const;
    // One closed figure: the right rail, then the left rail backwards; mapped by 'frame'.
    std::unique_ptr<Gdiplus::GraphicsPath> Ring(const Gdiplus::Matrix& frame) const;
};

// Draws a band's body (one turned rectangle per centre piece, 2 x radius wide, each overlapping the
// next by 2 units, filled in its own turned frame) and its rails (one closed outline when
// 'joined', else two strokes), all in 'frame' (inside the caller's world container).
void DrawBand(CDrawObj& obj, Gdiplus::Graphics* g, const Rails& rails, float radius, const Gdiplus::Matrix& frame,
              bool joined);
// How far the body piece after a turn starts before its first point: r x tan(half the turn), signed.
// Between pieces that turn back on themselves (no bisector) the shift is clamped to 0.
float BendShift(Gdiplus::PointF previous, Gdiplus::PointF current, float radius);
// The named property "半径" (a band's half-width) after CDrawObj's names: Get answers 1 and the value
// for it. Set answers 1 for CDrawObj's names; for "半径" it stores a convertible value in 'radius' and
// answers 0 with 'changed' set (the caller rebuilds); a value that cannot be converted leaves the
// radius as it was.
int GetRadiusProperty(const CDrawObj& obj, const std::string& name, PropertyValue& value, float radius);
int SetRadiusProperty(CDrawObj& obj, const std::string& name, const PropertyValue& value, float& radius,
                      bool& changed);

// The direction angle (radians) of a vector as the band turns its pieces.
float VuvuvaAngle(Gdiplus::PointF v);

}  // namespace LineFrames
