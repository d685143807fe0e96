// Shadow fills of the drawable object. The shape's shadow pass moves the Graphics by the shadow
// offsets and hands a path built for the pass alone to DrawShadowFill; the variants reshape that path
// in place by the shadow style and fill it with the shadow's brush, picture or custom gradient.
//
// Styles: 1 the path as it is; 2 to 5 the path leaning away from its left, top, right or bottom edge:
// the far edge is carried onto the point of a circle about a corner of the bounds at the shadow's
// angle (2: left edge, circle about the top-left corner of radius w at a; 3: top edge, top-left
// corner, radius h, a + 180; 4: right edge, top-right corner, radius w, a + 90; 5: bottom edge,
// bottom-left corner, radius h, a - 90). Distances are taken in whole units.
//
// m_rcShadow is set afresh from the path at every paint, so repeated paints leave it the same.
#include <cmath>
#include <limits>

#include "attributes/records/PenAndBrush.h"
#include "editor/model/DrawObjPasses.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::MatrixOrderAppend;
using Gdiplus::RectF;
using namespace DrawPasses;

namespace {


// Truncation toward zero; values beyond the int range stop at its ends and NaN gives 0.
int Trunc(double v) {
    if (std::isnan(v)) return 0;
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// The reshaping matrix of styles 2 to 5 for a path with the bounds rc.
Matrix LeanMatrix(int style, const RectF& rc, double angleDegrees) {
    const double x = rc.X, y = rc.Y, w = rc.Width, h = rc.Height;
    double cx = x, cy = y, radius = w, degrees = angleDegrees;
    switch (style) {
    case 3: radius = h; degrees += 180; break;
    case 4: cx = x + w; radius = w; degrees += 90; break;
    case 5: cy = y + h; radius = h; degrees -= 90; break;
    default: break;
    }
    const double t = degrees / 180.0 * kPi;
    const double px = cx + radius * std::cos(t), py = cy + radius * std::sin(t);

    // Distances of the far edge's new place from its old one, and the span across the path, in
    // whole units; the pivot is the middle of the edge the shadow leans from.
    int dx = 0, dy = 0, span = 0, pivotX = 0, pivotY = 0;
    switch (style) {
    case 2:
        dx = Trunc(px) - Trunc(x);
        dy = Trunc(py + h / 2) - Trunc(y + h / 2);
        span = Trunc(x + w) - Trunc(x);
        pivotX = Trunc(x);
        pivotY = Trunc(y + h / 2);
        break;
    case 3:
        dy = Trunc(py) - Trunc(y);
        dx = Trunc(px + w / 2) - Trunc(x + w / 2);
        span = Trunc(y + h) - Trunc(y);
        pivotX = Trunc(x + w / 2);
        pivotY = Trunc(y);
        break;
    case 4:
        dx = Trunc(px) - Trunc(x + w);
        dy = Trunc(py + h / 2) - Trunc(y + h / 2);
        span = Trunc(x) - Trunc(x + w);
        pivotX = Trunc(x + w);
        pivotY = Trunc(y + h / 2);
        break;
    default:  // 5
        dy = Trunc(py) - Trunc(y + h);
        dx = Trunc(px + w / 2) - Trunc(x + w / 2);
        span = Trunc(y) - Trunc(y + h);
        pivotX = Trunc(x + w / 2);
        pivotY = Trunc(y + h);
        break;
    }
    const bool horizontal = style == 2 || style == 4;
    const int along = horizontal ? dx : dy;   // towards the far edge
    const int across = horizontal ? dy : dx;  // sideways
    const double shear = along != 0 ? double(across) / along : 0.0;
    const double scale = span != 0 ? double(along) / span : 1.0;

    Matrix m;
    m.Translate(-float(pivotX), -float(pivotY), MatrixOrderAppend);
    if (horizontal) {
        m.Scale(float(scale), 1, MatrixOrderAppend);
        m.Shear(0, float(shear), MatrixOrderAppend);  // y' = y + shear * x
    } else {
        m.Scale(1, float(scale), MatrixOrderAppend);
        m.Shear(float(shear), 0, MatrixOrderAppend);  // x' = x + shear * y
    }
    m.Translate(float(pivotX), float(pivotY), MatrixOrderAppend);
    return m;
}

// Reshapes the path by the shadow style and answers the rectangle to fill over (the bounds of the
// reshaped path); 'shadowRect' receives the shadow's rectangle for styles 1 to 5. Answers false for
// other styles, leaving the path, the rectangle (the path's bounds) and 'shadowRect' as they were.
bool ReshapeShadow(GraphicsPath& path, const ShadowStruct& shadow, RectF& fillRect, RectF& shadowRect) {
    fillRect = PathBounds(path);
    const int style = shadow.GetShadowStyle();
    if (style == 1) {
        const float ox = shadow.GetXOffsert(), oy = shadow.GetYOffsert();
        shadowRect = RectF(fillRect.X - ox, fillRect.Y - oy, fillRect.Width + 2 * ox, fillRect.Height + 2 * oy);
        return true;
    }
    if (style < 2 || style > 5) return false;
    const Matrix m = LeanMatrix(style, fillRect, shadow.GetRotAngle());
    path.Transform(&m);
    path.GetBounds(&shadowRect);
    fillRect = shadowRect;
    NormalizeRectF(fillRect);
    return true;
}

}  // namespace

void CDrawObj::DrawShadowFill(Gdiplus::Graphics* g, GraphicsPath* path, const ShadowStruct& shadow) {
    if (!g || !path || shadow.GetShadowStyle() <= 0) return;
    Container frame(g, m_nSmoothingMode);
    switch (shadow.GetShadowType()) {
    case 0: DrawShadowBrush(g, path, shadow); break;
    case 1: DrawShadowTexture(g, path, shadow); break;
    case 2: DrawShadowCustom(g, path, shadow); break;
    default: break;
    }
}

void CDrawObj::DrawShadowBrush(Gdiplus::Graphics* g, GraphicsPath* path, const ShadowStruct& shadow) {
    if (!g || !path || shadow.GetShadowStyle() <= 0) return;
    Container frame(g, m_nSmoothingMode);
    RectF rc;
    if (!ReshapeShadow(*path, shadow, rc, m_rcShadow) || !HasArea(rc)) return;
    const BrushStruct& b = shadow.m_Brush;
    std::unique_ptr<Gdiplus::Brush> brush(CreateFillBrush(b.GetFillType(), rc.X, rc.Y, rc.Width, rc.Height,
                                                          b.GetFillColor(), b.GetPatternColor(), b.GetFillXCenter(),
                                                          b.GetFillYCenter(), b.GetRotAngle()));
    if (brush) g->FillPath(brush.get(), path);
}

void CDrawObj::DrawShadowTexture(Gdiplus::Graphics* g, GraphicsPath* path, const ShadowStruct& shadow) {
    if (!g || !path || shadow.GetShadowStyle() <= 0) return;
    const Gdiplus::Bitmap* picture = UsablePicture(shadow.m_Texture);
    if (!picture) return;
    Container frame(g, m_nSmoothingMode);
    RectF rc;
    ReshapeShadow(*path, shadow, rc, m_rcShadow);
    if (HasArea(rc)) FillWithPicture(g, path, shadow.m_Texture, *picture, rc);
}

void CDrawObj::DrawShadowCustom(Gdiplus::Graphics* g, GraphicsPath* path, const ShadowStruct& shadow) {
    if (!g || !path || shadow.GetShadowStyle() <= 0) return;
    Container frame(g, m_nSmoothingMode);
    RectF rc;
    ReshapeShadow(*path, shadow, rc, m_rcShadow);
    switch (shadow.m_Custom.GetStyle()) {
    case 0: FillCustomMultiColor(g, path, shadow.m_Custom); break;
    case 1: FillCustomTriangleBlend(g, path, shadow.m_Custom); break;
    case 2: FillCustomBellBlend(g, path, shadow.m_Custom); break;
    default: break;
    }
}
