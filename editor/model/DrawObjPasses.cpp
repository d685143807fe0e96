// Fill, outline and feedback passes of the drawable object.
//
// Every pass that draws brackets its changes in one container and sets the object's smoothing mode
// first; it builds the pens and brushes it paints with and deletes them before it returns. Nothing
// else is done per paint: the path is used as the caller built it and a picture fill paints from the
// record's own decoded picture.
#include "editor/model/DrawObjPasses.h"

#include <cmath>
#include <memory>

#include "attributes/records/PenAndBrush.h"

using Gdiplus::Color;
using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace DrawPasses {

// A failed GetBounds leaves the 0 x 0 rectangle that rc starts as, and HasArea then turns it away,
// so the fills need no status check of their own.
RectF PathBounds(const GraphicsPath& path) {
    RectF rc;
    path.GetBounds(&rc);
    NormalizeRectF(rc);
    return rc;
}

// The finite tests matter for infinity, which would pass the > 0 tests; NaN would fail those
// anyway. A straight horizontal line has bounds of height 0 and so counts as having no area.
bool HasArea(const RectF& rc) {
    return std::isfinite(rc.X) && std::isfinite(rc.Y) && std::isfinite(rc.Width) && std::isfinite(rc.Height) &&
           rc.Width > 0 && rc.Height > 0;
}

// The pointer still belongs to the record, so callers must not delete it. Refusing a 0-sized
// picture here also protects the divisions by its width and height in the stretched styles of
// FillWithPicture and OutlinePaint.
const Gdiplus::Bitmap* UsablePicture(const TextureStruct& texture) {
    const Gdiplus::Bitmap* picture = texture.PeekBitmap();
    if (!picture || picture->GetWidth() == 0 || picture->GetHeight() == 0) return nullptr;
    return picture;
}

std::unique_ptr<Gdiplus::TextureBrush> PictureBrush(const Gdiplus::Bitmap& picture, int trans, float alphaScale) {
    // Full opacity needs no colour matrix, so alphaScale is not looked at here.
    if (trans == 255)
        return std::make_unique<Gdiplus::TextureBrush>(&picture, Gdiplus::WrapModeTile,
                                                       Gdiplus::TextureBrush::SharedPixels{});
    // The matrix starts as the identity, which leaves red, green and blue alone; only the alpha
    // factor at [3][3] changes. With trans 128 the factor is about 0.502, so a pixel of alpha 200
    // is painted with about 100.
    Gdiplus::ColorMatrix cm{};
    for (int i = 0; i < 5; ++i) cm.m[i][i] = 1.0f;
    cm.m[3][3] = alphaScale;
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&cm);
    const RectF whole(0, 0, static_cast<float>(picture.GetWidth()), static_cast<float>(picture.GetHeight()));
    return std::make_unique<Gdiplus::TextureBrush>(const_cast<Gdiplus::Bitmap*>(&picture), whole, &attributes);
}

void FillWithPicture(Gdiplus::Graphics* g, GraphicsPath* path, const TextureStruct& texture,
                     const Gdiplus::Bitmap& picture, const RectF& rc) {
    // Both sizes are above 0 because callers obtain the picture through UsablePicture; the
    // stretched style divides by them.
    const float w = static_cast<float>(picture.GetWidth());
    const float h = static_cast<float>(picture.GetHeight());
    const int style = texture.GetTextureStyle();
    if (style == 5 && !HasArea(rc)) return;  // nothing to stretch the picture over

    // The opacity scales the picture's own alpha: 255 leaves it, 0 hides it.
    const int trans = texture.GetTrans() < 0 ? 0 : (texture.GetTrans() > 255 ? 255 : texture.GetTrans());
    std::unique_ptr<Gdiplus::TextureBrush> made = PictureBrush(picture, trans, static_cast<float>(trans / 255.0));
    Gdiplus::TextureBrush& brush = *made;
    if (style == 4) {
        // Half the leftover space goes on each side: a 50 x 40 picture in bounds (0, 0, 200, 100)
        // lands at (75, 30). A picture larger than the bounds gets a negative share, starts
        // outside them and is cut by the clip.
        const float x = rc.X + (rc.Width - w) / 2, y = rc.Y + (rc.Height - h) / 2;
        brush.SetWrapMode(Gdiplus::WrapModeClamp);
        brush.TranslateTransform(x, y);
        // Inside the caller's container this clip is the path within whatever clip was already set;
        // ending the container puts the earlier clip back.
        g->SetClip(path, Gdiplus::CombineModeReplace);
        // The rectangle is the picture's own size and place, so the part of the path outside it
        // stays unpainted.
        g->FillRectangle(&brush, RectF(x, y, w, h));
    } else if (style == 5) {
        // Scaling has to act before the move, hence the append on the translation; the other way
        // round the offset would be scaled too. For a 100 x 50 picture over (10, 20, 200, 200) the
        // factors are 2 and 4, and the picture's corner (100, 50) goes to (200, 200) and then to
        // (210, 220).
        brush.ScaleTransform(rc.Width / w, rc.Height / h);
        brush.TranslateTransform(rc.X, rc.Y, Gdiplus::MatrixOrderAppend);
        g->FillPath(&brush, path);
    } else {
        brush.SetWrapMode(style >= 0 && style <= 3 ? static_cast<Gdiplus::WrapMode>(style) : Gdiplus::WrapModeTile);
        g->FillPath(&brush, path);
    }
}

// Equal neighbours are allowed and give a hard colour change: 0, 0.4, 0.4, 1 passes, while 0, 0.6,
// 0.5, 1 fails at the third entry. Two empty lists pass as well. The equal sizes matter because
// MultiColorBrush hands both arrays over with a single count.
bool StopsConsistent(const CustomStruct& custom) {
    const auto& positions = *custom.GetRealArray();
    if (custom.GetColorArray()->size() != positions.size()) return false;
    for (size_t i = 0; i < positions.size(); ++i)
        if (!std::isfinite(positions[i]) || (i > 0 && positions[i] < positions[i - 1])) return false;
    return true;
}

// At least three entries are needed because the blends read entries 1 and 2; entry 0 is not used.
// This must hold before dc[1] and dc[2] are read anywhere below. Only finiteness is tested here,
// not the range.
bool HasBlendShape(const CustomStruct& custom) {
    const auto& dc = *custom.GetDcRealArray();
    return dc.size() >= 3 && std::isfinite(dc[1]) && std::isfinite(dc[2]);
}

std::unique_ptr<Gdiplus::Brush> MultiColorBrush(const CustomStruct& custom, const RectF& rc) {
    // The raw pointer from CreateFillBrush is owned from here on. It may be null, which callers
    // have to expect.
    std::unique_ptr<Gdiplus::Brush> brush(CreateFillBrush(custom.GetFillType(), rc.X, rc.Y, rc.Width, rc.Height,
                                                          custom.GetFillColor(), custom.GetPatternColor(),
                                                          custom.GetFillXCenter(), custom.GetFillYCenter(),
                                                          custom.GetRotAngle()));
    // Only a linear gradient takes the stops, and the cast below relies on this type test. Any
    // other kind of brush is returned as it was created.
    if (brush && brush->GetType() == Gdiplus::BrushTypeLinearGradient) {
        // Stops whose first position is not 0 or whose last is not 1 are refused by the brush, which
        // then keeps its two colours.
        const auto& colors = *custom.GetColorArray();
        const auto& positions = *custom.GetRealArray();
        static_cast<Gdiplus::LinearGradientBrush*>(brush.get())
            ->SetInterpolationColors(colors.data(), positions.data(), static_cast<int>(positions.size()));
    }
    return brush;
}

std::unique_ptr<Gdiplus::LinearGradientBrush> ShapedTwoColorBrush(const CustomStruct& custom, const RectF& rc,
                                                                  bool bell) {
    // Before shaping, the colour runs from the fill colour at the left edge of rc to the pattern
    // colour at the right. With focus 0.5 and scale 1 the pattern colour is reached in the middle
    // and both edges show the fill colour.
    auto brush = std::make_unique<Gdiplus::LinearGradientBrush>(rc, custom.GetFillColor(), custom.GetPatternColor(),
                                                                 Gdiplus::LinearGradientModeHorizontal);
    const auto& dc = *custom.GetDcRealArray();
    if (bell)
        brush->SetBlendBellShape(dc[1], dc[2]);
    else
        brush->SetBlendTriangularShape(dc[1], dc[2]);
    return brush;
}

}  // namespace DrawPasses

using namespace DrawPasses;

namespace {

// The fixed pens and brushes of the feedback drawing.
constexpr Gdiplus::ARGB kMarkColor = 0xC80000FF;
// The top byte is the alpha: the colours from here on are opaque (FF), while the mark colour above
// has alpha C8, 200 of 255.
constexpr Gdiplus::ARGB kPathPenColor = 0xFF0000FF;
constexpr Gdiplus::ARGB kBoundFrameColor = 0xFF009300;
constexpr Gdiplus::ARGB kHandleOutlineColor = 0xFF000000;
constexpr Gdiplus::ARGB kBoxHandleColor = 0xFF00FF00;
constexpr Gdiplus::ARGB kCentreHandleColor = 0xFFFFD700;
constexpr Gdiplus::ARGB kRotateHandleColor = 0xFFFF3C00;
constexpr Gdiplus::ARGB kGdiCrossColor = 0xFFFF0000;
// Style numbers as CreateStylePen takes them, on the same scale as a record's line style.
constexpr int kSolidStyle = 1;
constexpr int kDottedStyle = 9;
constexpr int kFlatCap = 0;

// The result can be null when no pen is made, so callers test it before drawing.
std::unique_ptr<Gdiplus::Pen> StylePen(int style, Gdiplus::ARGB color, float width) {
    return std::unique_ptr<Gdiplus::Pen>(CreateStylePen(style, Color(color), width, kFlatCap));
}

// Works on a copy, so members such as m_rcBound and m_rcLayout keep their stored sign while
// drawing gets a positive size.
RectF Normalized(RectF rc) {
    NormalizeRectF(rc);
    return rc;
}

// The paint of an outline, or null for the plain line colour. 'drawable' turns false when the
// record's paint is inconsistent and the outline is to be left out.
std::unique_ptr<Gdiplus::Brush> OutlinePaint(const LineStruct& line, const RectF& rc, bool& drawable) {
    drawable = true;
    switch (line.GetUsedType()) {
    case 0: {
        const BrushStruct& b = line.m_Brush;
        return std::unique_ptr<Gdiplus::Brush>(CreateFillBrush(b.GetFillType(), rc.X, rc.Y, rc.Width, rc.Height,
                                                               b.GetFillColor(), b.GetPatternColor(),
                                                               b.GetFillXCenter(), b.GetFillYCenter(),
                                                               b.GetRotAngle()));
    }
    case 1: {
        const Gdiplus::Bitmap* picture = UsablePicture(line.m_Texture);
        // 'drawable' is still true here, so an outline without a usable picture falls back to the
        // plain line colour.
        if (!picture) return nullptr;
        const int style = line.m_Texture.GetTextureStyle();
        // 0-4 are wrap modes (4 paints the picture once); 5 stretches it over the path's bounds.
        const auto wrap = style >= 0 && style <= 4 ? static_cast<Gdiplus::WrapMode>(style) : Gdiplus::WrapModeTile;
        auto brush = std::make_unique<Gdiplus::TextureBrush>(picture, wrap, Gdiplus::TextureBrush::SharedPixels{});
        // A straight horizontal or vertical line has bounds without area, and stretching would
        // scale the picture to nothing. It is tiled unscaled instead, since style 5 has chosen the
        // tile mode above.
        if (style == 5 && HasArea(rc)) {
            brush->ScaleTransform(rc.Width / picture->GetWidth(), rc.Height / picture->GetHeight());
            brush->TranslateTransform(rc.X, rc.Y, Gdiplus::MatrixOrderAppend);
        }
        return brush;
    }
    case 2: {
        const CustomStruct& c = line.m_Custom;
        switch (c.GetStyle()) {
        case 0:
            // This break leaves only the inner switch and ends at the lines that set 'drawable' to
            // false.
            if (!StopsConsistent(c)) break;
            return MultiColorBrush(c, rc);
        case 1:
        case 2:
            if (!HasBlendShape(c)) break;
            return ShapedTwoColorBrush(c, rc, c.GetStyle() == 2);
        // Other styles get the ordinary brush of the fill kind, whereas FillCustomPath paints
        // nothing for them.
        default:
            return std::unique_ptr<Gdiplus::Brush>(CreateFillBrush(c.GetFillType(), rc.X, rc.Y, rc.Width, rc.Height,
                                                                   c.GetFillColor(), c.GetPatternColor(),
                                                                   c.GetFillXCenter(), c.GetFillYCenter(),
                                                                   c.GetRotAngle()));
        }
        // Reached only from the failed checks above. The flag is needed because null alone would
        // tell DrawOutline to use the line colour.
        drawable = false;
        return nullptr;
    }
    default:
        return nullptr;
    }
}

}  // namespace

// --- fills ---------------------------------------------------------------------------------------

void CDrawObj::FillPath(Gdiplus::Graphics* g, GraphicsPath* path, const FillStruct& fill) {
    // A negative type means no fill, so not even a container is opened.
    if (!g || !path || fill.GetFillType() < 0) return;
    // The passes called below open containers of their own, since they can also be called
    // directly. Nesting is harmless because each one is ended, in reverse order, by its
    // destructor.
    Container frame(g, m_nSmoothingMode);
    switch (fill.GetFillType()) {
    case 0: FillBrushPath(g, path, fill.m_Brush); break;
    case 1: FillTexturePath(g, path, fill.m_Texture); break;
    case 2: FillCustomPath(g, path, fill.m_Custom); break;
    default: break;
    }
}

void CDrawObj::FillBrushPath(Gdiplus::Graphics* g, GraphicsPath* path, const BrushStruct& b) {
    if (!g || !path || b.GetFillType() <= 0) return;
    // rc decides where the brush's colours lie, while the path decides what gets painted. With
    // m_bFillAdjusted set, the gradient therefore follows the layout rectangle even where the
    // path's bounds differ.
    const RectF rc = m_bFillAdjusted ? Normalized(m_rcLayout) : PathBounds(*path);
    if (!HasArea(rc)) return;
    std::unique_ptr<Gdiplus::Brush> brush(CreateFillBrush(b.GetFillType(), rc.X, rc.Y, rc.Width, rc.Height,
                                                          b.GetFillColor(), b.GetPatternColor(), b.GetFillXCenter(),
                                                          b.GetFillYCenter(), b.GetRotAngle()));
    if (!brush) return;
    Container frame(g, m_nSmoothingMode);
    if (m_bFillAdjusted && brush->GetType() == Gdiplus::BrushTypeLinearGradient) {
        // Under the world transform the gradient then lies on m_rcLayout moved by m_matRotate alone,
        // whatever scaling or shearing the world matrix holds.
        Matrix inverse = m_matTransform;
        // If m_matTransform has no inverse, for example after scaling to zero width, the brush
        // keeps the transform it was created with.
        if (inverse.Invert() == Gdiplus::Ok) {
            // Prepending makes the rotation act first and the inverse second; the world matrix
            // then cancels the inverse. If m_matTransform only doubles sizes, the brush is halved
            // here and doubled again when painted, which leaves just the rotation.
            inverse.Multiply(&m_matRotate, Gdiplus::MatrixOrderPrepend);
            static_cast<Gdiplus::LinearGradientBrush*>(brush.get())->SetTransform(&inverse);
        }
    }
    g->FillPath(brush.get(), path);
}

void CDrawObj::FillTexturePath(Gdiplus::Graphics* g, GraphicsPath* path, const TextureStruct& texture) {
    if (!g || !path) return;
    const Gdiplus::Bitmap* picture = UsablePicture(texture);
    if (!picture) return;
    const RectF rc = PathBounds(*path);
    if (!HasArea(rc)) return;
    Container frame(g, m_nSmoothingMode);
    FillWithPicture(g, path, texture, *picture, rc);
}

// The null checks are left to the three passes, which the shadow code also calls directly.
void CDrawObj::FillCustomPath(Gdiplus::Graphics* g, GraphicsPath* path, const CustomStruct& custom) {
    switch (custom.GetStyle()) {
    case 0: FillCustomMultiColor(g, path, custom); break;
    case 1: FillCustomTriangleBlend(g, path, custom); break;
    case 2: FillCustomBellBlend(g, path, custom); break;
    default: break;
    }
}

void CDrawObj::FillCustomMultiColor(Gdiplus::Graphics* g, GraphicsPath* path, const CustomStruct& custom) {
    // Fill kinds below 54 paint nothing in this pass; the outline calls MultiColorBrush without
    // that limit.
    if (!g || !path || custom.GetFillType() < 54 || !StopsConsistent(custom)) return;
    const RectF rc = PathBounds(*path);
    if (!HasArea(rc)) return;
    std::unique_ptr<Gdiplus::Brush> brush = MultiColorBrush(custom, rc);
    if (!brush) return;
    Container frame(g, m_nSmoothingMode);
    g->FillPath(brush.get(), path);
}

void CDrawObj::FillCustomTriangleBlend(Gdiplus::Graphics* g, GraphicsPath* path, const CustomStruct& custom) {
    if (!g || !path || !HasBlendShape(custom)) return;
    const RectF rc = PathBounds(*path);
    if (!HasArea(rc)) return;
    std::unique_ptr<Gdiplus::Brush> brush(CreateFillBrush(custom.GetFillType(), rc.X, rc.Y, rc.Width, rc.Height,
                                                          custom.GetFillColor(), custom.GetPatternColor(),
                                                          custom.GetFillXCenter(), custom.GetFillYCenter(),
                                                          custom.GetRotAngle()));
    if (!brush) return;
    // As the kind comes from the record, the brush need not be a linear gradient; any other brush
    // fills the path without the blend shape.
    if (brush->GetType() == Gdiplus::BrushTypeLinearGradient) {
        const auto& dc = *custom.GetDcRealArray();
        static_cast<Gdiplus::LinearGradientBrush*>(brush.get())->SetBlendTriangularShape(dc[1], dc[2]);
    }
    Container frame(g, m_nSmoothingMode);
    g->FillPath(brush.get(), path);
}

void CDrawObj::FillCustomBellBlend(Gdiplus::Graphics* g, GraphicsPath* path, const CustomStruct& custom) {
    if (!g || !path || !HasBlendShape(custom)) return;
    const RectF rc = PathBounds(*path);
    if (!HasArea(rc)) return;
    // The record's fill kind and angle play no part here: the gradient is horizontal over the
    // path's bounds.
    auto brush = ShapedTwoColorBrush(custom, rc, true);
    Container frame(g, m_nSmoothingMode);
    g->FillPath(brush.get(), path);
}

// --- outline ---------------------------------------------------------------------------------------

void CDrawObj::DrawOutline(Gdiplus::Graphics* g, GraphicsPath* path, const LineStruct& line) {
    if (!g || !path || line.GetLineStyle() <= 0) return;
    // The bounds leave out the pen's width and are not tested for area, because a straight line
    // has none and must still be drawn.
    const RectF rc = PathBounds(*path);
    bool drawable = true;
    std::unique_ptr<Gdiplus::Brush> paint = OutlinePaint(line, rc, drawable);
    if (!drawable) return;
    std::unique_ptr<Gdiplus::Pen> pen(
        CreateStylePen(line.GetLineStyle(), line.GetLineColor(), line.GetLineWidth(), line.GetDashCap()));
    if (!pen) return;
    SetLineStartArrowCap(pen.get(), line.GetLineStartArrowStyle(), line.GetLineStartArrowSize());
    SetLineEndArrowCap(pen.get(), line.GetLineEndArrowStyle(), line.GetLineEndArrowSize());
    // The brush takes the place of the line colour given at creation. 'paint' is declared before
    // 'pen', so it is destroyed after it.
    if (paint) pen->SetBrush(paint.get());
    Container frame(g, m_nSmoothingMode);
    g->DrawPath(pen.get(), path);
}

// No record is consulted: style, colour and width are fixed.
void CDrawObj::DrawPathPen(Gdiplus::Graphics* g, GraphicsPath* path) {
    if (!g || !path) return;
    auto pen = StylePen(kDottedStyle, kPathPenColor, 0);
    if (!pen) return;
    pen->SetLineJoin(Gdiplus::LineJoinRound);
    Container frame(g, m_nSmoothingMode);
    g->DrawPath(pen.get(), path);
}

// --- selection feedback ----------------------------------------------------------------------------

void CDrawObj::DrawFeedbackFrames(Gdiplus::Graphics* g) {
    if (!g) return;
    Container frame(g, m_nSmoothingMode);
    // Prepending sends the rectangle through m_matTransform first and then through whatever
    // transform g already had, so m_rcBound is given in the object's coordinates before that
    // matrix.
    g->MultiplyTransform(&m_matTransform, Gdiplus::MatrixOrderPrepend);
    const RectF rc = Normalized(m_rcBound);
    // A selected object gets two strokes on the same rectangle, a wide one in m_clrFrame and a
    // thin one in m_clrFrameInner. The wide one must come first or it would cover the thin one. An
    // unselected object gets only the thin stroke, in m_clrFrame.
    if (m_bSelected) {
        std::unique_ptr<Gdiplus::Pen> thick(CreateStylePen(m_nFrameStyle, m_clrFrame, m_fHandleSize, kFlatCap));
        if (thick) g->DrawRectangle(thick.get(), rc);
    }
    std::unique_ptr<Gdiplus::Pen> thin(
        CreateStylePen(m_nFrameStyle, m_bSelected ? m_clrFrameInner : m_clrFrame, 0, kFlatCap));
    if (thin) g->DrawRectangle(thin.get(), rc);
}

void CDrawObj::DrawBoundFrame(CDC* dc) {
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    Container frame(&g, m_nSmoothingMode);
    g.MultiplyTransform(&m_matTransform, Gdiplus::MatrixOrderPrepend);
    auto pen = StylePen(kDottedStyle, kBoundFrameColor, 0);
    if (pen) g.DrawRectangle(pen.get(), Normalized(m_rcBound));
}

void CDrawObj::DrawTracker(CDC* dc, int mode) {
    // Called before the checks because it tests dc itself; a mode outside 0 to 3 therefore still
    // gets the frame, but no handles. Drawing it first also keeps the handles on top.
    DrawBoundFrame(dc);
    if (!dc || !dc->GetSafeHdc() || mode < 0 || mode > 3) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    Container frame(&g, m_nSmoothingMode);
    auto outline = StylePen(kSolidStyle, kHandleOutlineColor, 0);
    // The braces matter: with round brackets this would declare a function taking a Color, not a
    // brush.
    Gdiplus::SolidBrush box{Color(kBoxHandleColor)};
    Gdiplus::SolidBrush centre{Color(kCentreHandleColor)};
    Gdiplus::SolidBrush rotate{Color(kRotateHandleColor)};
    const float s = m_fHandleSize;
    const int count = GetHandleCount(mode);
    // Handles are numbered from 1 up to and including count. Their positions are used as GetHandle
    // gives them; unlike in DrawBoundFrame, m_matTransform is not applied here.
    for (int i = 1; i <= count; ++i) {
        const PointF p = GetHandle(i, mode);
        // m_fHandleSize is half the side: with s = 3 a handle at (50, 40) covers (47, 37) to (53,
        // 43).
        const RectF rc(p.X - s, p.Y - s, 2 * s, 2 * s);
        // Numbers 9 and 10 are drawn round, in the centre and rotate colours; the others are
        // square boxes.
        if (i == 9 || i == 10) {
            g.FillEllipse(i == 9 ? &centre : &rotate, rc);
            if (outline) g.DrawEllipse(outline.get(), rc);
        } else {
            g.FillRectangle(&box, rc);
            if (outline) g.DrawRectangle(outline.get(), rc);
        }
    }
}

void CDrawObj::DrawHandleMarks(Gdiplus::Graphics* g) {
    if (!g || !m_bShowMarks) return;
    auto pen = StylePen(kSolidStyle, kMarkColor, 1.0f);
    if (!pen) return;
    Container frame(g, m_nSmoothingMode);
    const int count = GetHandleCount(0);
    for (int i = 1; i <= count; ++i) {
        const PointF p = GetHandle(i, 0);
        // Two paths are used because a second AddLine in the same figure would be joined to the
        // first by an extra edge. For a handle at (10, 10) the strokes run from (8, 8) to (12, 12)
        // and from (12, 8) to (8, 12).
        GraphicsPath down, up;
        down.AddLine(p.X - 2, p.Y - 2, p.X + 2, p.Y + 2);
        up.AddLine(p.X + 2, p.Y - 2, p.X - 2, p.Y + 2);
        g->DrawPath(pen.get(), &down);
        g->DrawPath(pen.get(), &up);
    }
}

void CDrawObj::DrawHandlesGdi(CDC* dc, int mode) {
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    // Container is not used because this drawing turns smoothing off instead of taking the
    // object's mode. The container has to be ended by hand, so a return added before EndContainer
    // would leave it open.
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    Gdiplus::Pen pen(Color(kGdiCrossColor), 0);
    const float s = m_fHandleSize;
    const int count = GetHandleCount(mode);
    for (int i = 1; i <= count; ++i) {
        const PointF p = GetHandle(i, mode);
        // The casts drop fractions toward zero, so the lines lie on whole coordinates.
        const int x1 = static_cast<int>(p.X + s), y1 = static_cast<int>(p.Y + s);
        const int x0 = static_cast<int>(p.X - 4), y0 = static_cast<int>(p.Y - 4);
        // Integer division rounds the middle down for an odd span: x0 = 46 and x1 = 53 give xm =
        // 49.
        const int xm = x0 + (x1 - x0) / 2, ym = y0 + (y1 - y0) / 2;
        g.DrawLine(&pen, float(xm), float(y0), float(xm), float(y1));
        g.DrawLine(&pen, float(x0), float(ym), float(x1), float(ym));
    }
    g.EndContainer(state);
}
