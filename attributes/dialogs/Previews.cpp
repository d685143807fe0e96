/*
 * Draws samples of fill, line and shadow records into a GDI+ Graphics. A Paint call turns the
 * control's rectangle into floats, builds a brush, pen or picture from the record and draws with
 * it; where there is nothing to draw, most of them write a short notice instead. The shadow sample
 * adds two steps: ShadowGeometry computes the shadow's path and the rectangle its brush refers to,
 * and Fit then shrinks figure and shadow together into the control. Painting leaves the models
 * unchanged, so the values are set first and the repaint follows.
 */
#include "attributes/dialogs/Previews.h"

#include <cmath>
#include <stdexcept>

#include "attributes/records/PenAndBrush.h"
#include "geometry/Edge2D.h"

using namespace Gdiplus;
using DialogPaint::CustomGradient;

namespace {

constexpr double kPi = 3.141592653589793;

RectF ToRectF(const CRect& rc) { return RectF(float(rc.left), float(rc.top), float(rc.Width()), float(rc.Height())); }

void Notice(Graphics& g, const CRect& rc, const char* text) {
    const CPoint at = DialogPaint::NoticePoint(rc);
    DialogPaint::WriteText(g, at.x, at.y, text);
}

}  // namespace

// ---- custom gradient preview -----------------------------------------------------------------------

void CCustomPrevModel::ChangeColorPos(int i, float position) {
    // Style 0 edits the stop positions, the other styles the blend values. The number is stored as
    // given, so keeping it in range and the list in order is up to the caller.
    std::vector<float>& list = m_Style != 0 ? m_DcRealArray : m_RealArray;
    if (i < 0 || size_t(i) >= list.size()) throw std::invalid_argument("ChangeColorPos: no such stop");
    list[size_t(i)] = position;
}

void CCustomPrevModel::DeleteColor(int i) {
    // The other styles leave before the index test, so for them even an index outside the lists
    // does not throw.
    if (m_Style != 0) return;
    // Colours and positions are parallel lists: the index must exist in both before either is
    // touched, or they would fall out of step.
    if (i < 0 || size_t(i) >= m_ColorArray.size() || size_t(i) >= m_RealArray.size())
        throw std::invalid_argument("DeleteColor: no such stop");
    m_ColorArray.erase(m_ColorArray.begin() + i);
    m_RealArray.erase(m_RealArray.begin() + i);
    // GDI+ gradients start at position 0, so the new first stop is pulled there: 0, 0.3, 1 becomes
    // 0, 1 once stop 0 is gone.
    if (i == 0 && !m_RealArray.empty()) m_RealArray[0] = 0.0f;
    Changed();
}

void CCustomPrevModel::Paint(Graphics& g, const CRect& item) const {
    g.SetSmoothingMode(SmoothingModeHighQuality);
    // In style 0 the drawable fill types begin at 54; 53, the value of the shape well's first
    // cell, means no fill. The other styles are drawn whatever the fill type says.
    if (m_Style == 0 && m_FillType < 54) {
        Notice(g, item, "无填充");
        return;
    }
    CustomGradient v;
    v.style = m_Style;
    v.fillType = m_FillType;
    v.xCenter = m_FillXCenter;
    v.yCenter = m_FillYCenter;
    v.angle = m_RotAngle;
    v.colors = m_ColorArray;
    v.positions = m_RealArray;
    v.fillColor = m_FillColor;
    v.patternColor = m_PatternColor;
    v.blend = m_DcRealArray;
    const RectF r = ToRectF(item);
    auto brush = DialogPaint::MakeCustomBrush(v, r, DialogPaint::TriangleBase::Horizontal, true);
    if (brush) g.FillRectangle(brush.get(), r);
}

// ---- texture preview ------------------------------------------------------------------------------

CTexturePrevModel::~CTexturePrevModel() = default;

void CTexturePrevModel::SetBitmap(const Bitmap* picture) {
    if (!picture) return;
    // The model owns the clone, and reset frees the picture shown before.
    m_Bitmap.reset(picture->Clone(RectF(0, 0, float(picture->GetWidth()), float(picture->GetHeight())),
                                  PixelFormat32bppARGB));
    if (m_host) m_host->Invalidate();
}

void CTexturePrevModel::Paint(Graphics& g, const CRect& item) const {
    if (!m_Bitmap) return;  // plain white
    g.SetSmoothingMode(SmoothingModeHighQuality);
    // The percentage of transparency becomes a factor of opacity: 25 gives 0.75. The field is a
    // float, so the division keeps its fraction.
    DialogPaint::FillTexture(g, *m_Bitmap, m_TextureStyle, (100 - m_TransPercent) / 100, nullptr, ToRectF(item),
                             CSize(item.Width(), item.Height()));
}

// ---- shadow preview ---------------------------------------------------------------------------------

bool CShadowPrevModel::ShadowGeometry(const RectF& r, GraphicsPath& area, RectF& brushRect) const {
    const int style = m_ShadowStruct.GetShadowStyle();
    // The range test also guards the tables below, which are indexed by the style.
    if (style < 1 || style > 5) return false;
    const float L = r.X, T = r.Y, W = r.Width, H = r.Height;
    const RectF s(L + m_ShadowStruct.GetXOffsert(), T + m_ShadowStruct.GetYOffsert(), W, H);
    area.Reset();
    area.AddRectangle(s);
    // Style 1 is the figure's rectangle moved by the offsets, without any slant; the brush refers
    // to that same rectangle.
    if (style == 1) {
        brushRect = s;
        return true;
    }
    auto trunc = [](double v) { return double(static_cast<int>(v)); };
    const double a = m_ShadowStruct.GetRotAngle();
    // Indexed by style, in degrees; the entries for 0 and 1 are fillers, because those styles have
    // already returned. Styles 2 to 5 take a circle around a corner of the figure, with its width
    // or height as radius, and the point at this angle tells where the edge opposite the hinge
    // goes.
    const double radians[] = {0, 0, a, a + 180, a + 90, a - 90};
    const RazevoVari::Vuvuva2D centres[] = {{}, {}, {L, T}, {L, T}, {L + W, T}, {L, T + H}};
    const double radii[] = {0, 0, W, H, W, H};
    const RazevoVari::Circle2D circle(centres[style], radii[style]);
    const RazevoVari::Vuvuva2D p = circle.GetP(radians[style] / 180 * kPi);
    double hx, hy, dx, dy, span;
    const bool horizontal = style == 2 || style == 4;  // hinge on the left or right edge
    // Each case sets the hinge (hx, hy) at the middle of the fixed edge, (dx, dy) from there to
    // the new middle of the opposite edge, and span as the signed distance to where that edge was.
    // Span is negative for hinges on the right and bottom, so the scale stays positive while the
    // edge remains on its own side. The coordinates are cut to whole units first.
    switch (style) {
    case 2: hx = trunc(L); hy = trunc(T + H / 2); dx = trunc(p.x) - hx; dy = trunc(p.y + H / 2) - hy; span = trunc(L + W) - hx; break;
    case 3: hx = trunc(L + W / 2); hy = trunc(T); dx = trunc(p.x + W / 2) - hx; dy = trunc(p.y) - hy; span = trunc(T + H) - hy; break;
    case 4: hx = trunc(L + W); hy = trunc(T + H / 2); dx = trunc(p.x) - hx; dy = trunc(p.y + H / 2) - hy; span = trunc(L) - hx; break;
    default: hx = trunc(L + W / 2); hy = trunc(T + H); dx = trunc(p.x + W / 2) - hx; dy = trunc(p.y) - hy; span = trunc(T) - hy; break;
    }
    // The defaults stand in when a divisor is 0: no slant for a moved edge level with the hinge,
    // no scaling for a figure without extent.
    double k = 0, sc = 1;
    // The slant is multiplied by the scale because it acts on the unscaled distance. With hx = 10,
    // span = 100, dx = 50 and dy = 20, k is 0.4 and sc 0.5: a point at x = 110 lands at 60 and
    // moves down by 20, while points at x = 10 stay put. The path being transformed already
    // carries the offsets, but the hinge comes from the figure itself.
    if (horizontal) {
        if (dx != 0) k = dy / dx;
        if (span != 0) sc = dx / span;
        // x' = s (x - hx) + hx; y' = y + k s (x - hx)
        const Matrix m(float(sc), float(k * sc), 0, 1, float(hx - sc * hx), float(-k * sc * hx));
        area.Transform(&m);
    } else {
        if (dy != 0) k = dx / dy;
        if (span != 0) sc = dy / span;
        // y' = s (y - hy) + hy; x' = x + k s (y - hy)
        const Matrix m(1, 0, float(k * sc), float(sc), float(-k * sc * hy), float(hy - sc * hy));
        area.Transform(&m);
    }
    // The brush refers to the bounds of the slanted shape, not to the figure, so a gradient spans
    // the whole shadow.
    area.GetBounds(&brushRect);
    return true;
}

// Maps the union of figure and shadow, widened by 15 on all sides, onto R, with separate scales
// for the two axes. For R = (0, 0, 100, 80) and a shadow at (10, 10) of the same size, the widened
// area is (-15, -15, 140, 120); sx is about 0.71, sy about 0.67, and the figure's left edge lands
// near 10.7.
Matrix CShadowPrevModel::Fit(const RectF& r, const RectF& brushRect) {
    RectF v;
    RectF::Union(v, brushRect, r);
    v.Inflate(15, 15);
    const float sx = r.Width / v.Width, sy = r.Height / v.Height;
    return Matrix(sx, 0, 0, sy, r.X - v.X * sx, r.Y - v.Y * sy);
}

void CShadowPrevModel::Paint(Graphics& g, const CRect& item) const {
    const int source = m_ShadowStruct.GetShadowType();
    if (source < 0 || source > 2) return;
    const BrushStruct& brushRecord = m_ShadowStruct.m_Brush;
    const TextureStruct& texture = m_ShadowStruct.m_Texture;
    const CustomStruct& custom = m_ShadowStruct.m_Custom;
    // These two notices come before the style is looked at, so they appear even for a record
    // without a shadow; the custom gradient's notice below waits until a shadow is known to exist.
    if (source == 0 && brushRecord.GetFillType() <= 0) return Notice(g, item, "无填充");
    if (source == 1 && !texture.PeekBitmap()) return Notice(g, item, "无纹理填充");

    g.SetSmoothingMode(SmoothingModeHighQuality);
    const RectF r = ToRectF(item);
    const SolidBrush figure{Color(kFigureColor)};
    const Pen outline(Color(kOutlineColor), 1.0f);
    GraphicsPath area;
    RectF b;
    if (!ShadowGeometry(r, area, b)) {
        // No shadow (style 0, and the styles the well does not offer): the figure alone, inset.
        RectF inset = r;
        inset.Inflate(-15, -15);
        g.FillRectangle(&figure, inset);
        g.DrawRectangle(&outline, inset);
        return;
    }
    if (source == 2 && custom.GetStyle() == 0 && custom.GetFillType() < 54) return Notice(g, item, "无填充");

    std::unique_ptr<Brush> brush;
    std::unique_ptr<Bitmap> picture;
    if (source == 0) {
        brush.reset(CreateFillBrush(brushRecord.GetFillType(), b.X, b.Y, b.Width, b.Height, brushRecord.GetFillColor(),
                                    brushRecord.GetPatternColor(), brushRecord.GetFillXCenter(),
                                    brushRecord.GetFillYCenter(), brushRecord.GetRotAngle()));
    } else if (source == 2) {
        brush = DialogPaint::MakeCustomBrush(CustomGradient::Of(custom), b, DialogPaint::TriangleBase::KindBrush);
    } else {
        // GetBitmap hands over a picture that is deleted here, unlike PeekBitmap above, which is
        // just tested.
        picture.reset(texture.GetBitmap());
    }
    if (!brush && !picture) return;

    // The fit goes inside whatever transform the caller draws with.
    const Matrix fit = Fit(r, b);
    // No return may come between Save and Restore, or the caller would go on drawing with the fit
    // applied.
    const GraphicsState outer = g.Save();
    g.MultiplyTransform(&fit);
    if (brush)
        g.FillPath(brush.get(), &area);
    else
        DialogPaint::FillTexture(g, *picture, texture.GetTextureStyle(), float(texture.GetTrans()) / 255, &area, b,
                                 CSize(item.Width(), item.Height()));
    g.DrawPath(&outline, &area);
    // The figure is drawn after the shadow and so covers the part of it that lies underneath.
    g.FillRectangle(&figure, r);
    g.DrawRectangle(&outline, r);
    g.Restore(outer);
}

// ---- line and fill previews -------------------------------------------------------------------------

void CPrevLineModel::Paint(Graphics& g, const CRect& item) const {
    const LineStruct& line = m_LineStruct;
    if (line.GetLineStyle() <= 0) return Notice(g, item, "无线条");
    g.SetSmoothingMode(SmoothingModeHighQuality);
    const RectF r = ToRectF(item);
    std::unique_ptr<Brush> brush;
    switch (line.GetUsedType()) {
    case 0: {
        const BrushStruct& b = line.m_Brush;
        brush.reset(CreateFillBrush(b.GetFillType(), r.X, r.Y, r.Width, r.Height, b.GetFillColor(), b.GetPatternColor(),
                                    b.GetFillXCenter(), b.GetFillYCenter(), b.GetRotAngle()));
        break;
    }
    case 1: {
        // Tiling styles only: the stretched style is no wrap mode and strokes black.
        const int style = line.m_Texture.GetTextureStyle();
        std::unique_ptr<Bitmap> copy(line.m_Texture.GetBitmap());
        if (copy && style >= 0 && style <= 4) brush.reset(CreateTextureBrush(copy.get(), WrapMode(style), RectF()));
        break;
    }
    case 2:
        brush = DialogPaint::MakeCustomBrush(CustomGradient::Of(line.m_Custom), r, DialogPaint::TriangleBase::Horizontal);
        break;
    default: break;
    }
    // The pen starts out black and keeps that colour when no brush could be made above.
    std::unique_ptr<Pen> pen(CreateStylePen(line.GetLineStyle(), Color(0xFF000000), line.GetLineWidth(), line.GetDashCap()));
    if (!pen) return;
    SetLineStartArrowCap(pen.get(), line.GetLineStartArrowStyle(), line.GetLineStartArrowSize());
    SetLineEndArrowCap(pen.get(), line.GetLineEndArrowStyle(), line.GetLineEndArrowSize());
    // The inset leaves room for wide lines and arrow caps. A control of 100 by 80 at the origin
    // gives the steps (15, 60), (50, 60), (50, 20), (85, 20).
    const RectF in(r.X + 15, r.Y + 20, r.Width - 30, r.Height - 40);
    const float mx = in.X + in.Width / 2;
    const PointF steps[] = {{in.X, in.GetBottom()}, {mx, in.GetBottom()}, {mx, in.Y}, {in.GetRight(), in.Y}};
    GraphicsPath path;
    path.AddLines(steps, 4);
    if (brush) pen->SetBrush(brush.get());
    g.DrawPath(pen.get(), &path);
}

void CPrevObjectModel::Paint(Graphics& g, const CRect& item) const {
    g.SetSmoothingMode(SmoothingModeHighQuality);
    const RectF r = ToRectF(item);
    switch (m_nFillType) {
    case 0: {
        const BrushStruct& b = m_BrushStruct;
        if (b.GetFillType() <= 0) return Notice(g, item, "无填充");
        std::unique_ptr<Brush> brush(CreateFillBrush(b.GetFillType(), r.X, r.Y, r.Width, r.Height, b.GetFillColor(),
                                                     b.GetPatternColor(), b.GetFillXCenter(), b.GetFillYCenter(),
                                                     b.GetRotAngle()));
        if (brush) g.FillRectangle(brush.get(), r);
        break;
    }
    case 1: {
        std::unique_ptr<Bitmap> picture(m_TextureStruct.GetBitmap());
        if (!picture) return Notice(g, item, "无纹理填充");
        // The record counts in 255ths, so 255 passes 1, the same value the texture preview passes
        // at 0 percent.
        DialogPaint::FillTexture(g, *picture, m_TextureStruct.GetTextureStyle(), float(m_TextureStruct.GetTrans()) / 255,
                                 nullptr, r, CSize(item.Width(), item.Height()));
        break;
    }
    case 2: {
        if (m_CustomStruct.GetStyle() == 0 && m_CustomStruct.GetFillType() < 54) return Notice(g, item, "无填充");
        auto brush = DialogPaint::MakeCustomBrush(CustomGradient::Of(m_CustomStruct), r, DialogPaint::TriangleBase::KindBrush);
        if (brush) g.FillRectangle(brush.get(), r);
        break;
    }
    default: break;
    }
}
