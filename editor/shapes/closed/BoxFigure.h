#pragma once
// Helpers of the box figures (ellipse, rounded rectangle and the two ring figures): their outlines,
// the drawing passes on a path built for the pass, handle marks and vertex snapping at chosen
// handles, the nearest-outline search and the dashed drag guides. For the closed-shape folder only.
#include <initializer_list>
#include <memory>
#include <vector>

#include "editor/model/DrawObj.h"

namespace BoxFigure {

constexpr float kOutlineFlatness = 0.25f;  // winding outline of the ring figures
constexpr float kNearestFlatness = 0.05f;  // nearest outline point
constexpr float kPointsFlatness = 0.001f;  // outline points
constexpr int kGuideStyle = 8;             // dashed line style of the drag guides
constexpr float kGuideReach = 20.0f;       // the 45-degree guide runs this far beyond the square
constexpr uint8_t kGuideAlpha = 100;
constexpr float kDefaultCorner = 16.0f;    // corner ellipse of a new rounded figure

Gdiplus::RectF Normalized(Gdiplus::RectF r);

// The ellipse inscribed in the normalised rectangle, as a new path (alternate fill).
std::unique_ptr<Gdiplus::GraphicsPath> EllipsePath(const Gdiplus::RectF& r);

// Half the corner ellipse along one side: half the corner value, at most half the side.
float ClampedHalfCorner(float corner, float side);
// The rounded rectangle of the normalised 'r' with the corner ellipse cw x ch (each clamped to the
// side), as one closed figure of four quarter arcs from the top-left corner clockwise.
void AddRoundRect(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r, float cw, float ch);
// The same in whole units: every coordinate and half corner truncated toward zero first; 'r' is
// taken as given (not normalised).
void AddRoundRectWhole(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r, float cw, float ch);
// The four straight sides of a rounded rectangle (x, y, right, bottom; half corners a, b) as one
// figure of four segments: left, bottom, right, top.
void AddStraightSides(Gdiplus::GraphicsPath& path, float x, float y, float right, float bottom, float a, float b);

// The fill, outline and text passes of 'path' under the figure's world matrix, then its handle
// marks.
void DrawPasses(CDrawObj& o, Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path);
// The shadow pass (nothing unless the shadow style is above 0): the shadow offsets on the page, the
// world matrix, the shadow fill of 'path'.
void DrawShadowPass(CDrawObj& o, Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path);

// The dashed guide pen of the drag feedback (width 0, flat caps).
std::unique_ptr<Gdiplus::Pen> GuidePen(Gdiplus::Color color);
// The square guide of a box figure being dragged (r normalised), in dashed pens of alpha 100 tinted
// by the line colour: the 45-degree line from the top left that runs 20 units beyond the square of
// side r.width (red and green of the line, no blue); and, when the truncated width equals the
// truncated height, the rising diagonal (red 200, green and blue of the line).
void DrawSquareGuide(Gdiplus::Graphics* g, const Gdiplus::RectF& r, Gdiplus::Color line);
// What the square guide on 'r' (normalised) covers with 'r' itself, in the frame it is drawn in: the
// area to repaint when it goes.
Gdiplus::RectF SquareGuideArea(const Gdiplus::RectF& r);

// Small crosses at the given handles (world positions of GetHandle in 'mode') while marks are shown.
void DrawMarksAt(const CDrawObj& o, Gdiplus::Graphics* g, std::initializer_list<int> handles, int mode);
// The first of the given handles (mode 'mode') whose square of side 2 x handle size + 6 holds the
// point: the point moves onto it and the answer is its place in the list (from 1); else -1.
int SnapToHandles(const CDrawObj& o, Gdiplus::PointF& pt, std::initializer_list<int> handles, int mode);

// The rotation centre in world coordinates (mapped from the reference frame into the bounds).
Gdiplus::PointF WorldRotateCenter(const CDrawObj& o);
// Straight sides given as point pairs (world): the first whose crossing X with the segment from the
// point to 'centre' lies within 'reach' of the point moves the point onto X.
bool SnapToSides(const CDrawObj& o, const std::vector<Gdiplus::PointF>& ends, Gdiplus::PointF& pt,
                 Gdiplus::PointF centre, float reach);
// The first outline point q with q.X <= x < q.X + reach and q.Y <= y < q.Y + reach takes the point.
bool SnapToCorner(const std::vector<Gdiplus::PointF>& points, Gdiplus::PointF& pt, float reach);
// The points of 'path' flattened through 'world'.
std::vector<Gdiplus::PointF> FlatPoints(Gdiplus::GraphicsPath& path, const Gdiplus::Matrix& world, float flatness);

// The nearest outline point of the box figures that answer it from the four sides of their bounds:
// among the crossings of the sides (world) with the segment from the point to the rotation centre and
// the corners (their distances truncated to whole units), the nearest within 1000 units takes the
// point (ties keep the earlier candidate, crossings first). Always 1.
int NearestOnBoundSides(const CDrawObj& o, Gdiplus::PointF& pt);

// The corner handle of the rounded figures (world): (right - cw/2, bottom - ch/2) of the normalised
// bounds, the stored corner values taken unclamped.
Gdiplus::PointF CornerHandlePoint(const CDrawObj& o, float cw, float ch);
// Drags the corner handle to 'pt' (world): the point, in the figure's frame, is held between the
// middle of the normalised bounds and one unit inside their bottom-right corner, and the corner
// ellipse becomes twice its distance from that corner. False (nothing changed) when the world matrix
// cannot be inverted.
bool DragCornerHandle(const CDrawObj& o, const Gdiplus::PointF& pt, float& cw, float& ch);
// The two corner floats of a record; loading refuses a value that is not a finite number.
void SerializeCorners(CArchive& ar, float& cw, float& ch);

// The ellipse family's connection points (also the symbol shape's): vertex 1 the middle of the top of
// the reference rectangle, 2 of the right side, 3 of the bottom, 4 of the left side, any other number
// the top; carried into the bounds and through the world matrix.
Gdiplus::PointF SideMiddleVertex(const CDrawObj& o, int n);
// The ellipse family's nearest outline point (also the symbol shape's): the first point of the
// ellipse inscribed in the bounds (world, flatness 0.05) whose box from q - t to q + t + 2 holds the
// point takes it, t the outline reach truncated to whole units. 1 when moved, else 0.
int NearestOnInscribedEllipse(const CDrawObj& o, Gdiplus::PointF& pt);

// The line width plus half the pick distance: how far from the outline a point still hits it.
float OutlineReach(const CDrawObj& o);
// 1 when the point (world) lies on 'path' (world) stroked 'OutlineReach' wide.
bool OnOutline(const CDrawObj& o, const Gdiplus::GraphicsPath& path, Gdiplus::PointF pt);

}  // namespace BoxFigure
