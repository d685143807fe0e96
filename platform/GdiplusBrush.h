#pragma once
// Brushes: solid colour, 8 x 8 hatch, linear gradient, path gradient and texture.
// Gradient and texture brushes have their own transform (brush space -> world space) and wrap mode.
#include <memory>
#include <vector>

#include "platform/GdiplusPath.h"

typedef struct _cairo_pattern cairo_pattern_t;
typedef struct _cairo_surface cairo_surface_t;

namespace Gdiplus {

class Image;
class ImageAttributes;

class Brush {
public:
    virtual ~Brush() = default;
    virtual Brush* Clone() const = 0;
    BrushType GetType() const { return m_type; }
    Status GetLastStatus() const { return m_lastStatus; }

    // For the layer's own drawing: a new Cairo pattern (the caller destroys it) for painting in user
    // space, where 'world' maps user space to device space.
    virtual cairo_pattern_t* CreatePattern(const Matrix& world) const = 0;

protected:
    explicit Brush(BrushType type) : m_type(type) {}
    Brush(const Brush&) = default;
    Status Set(Status s) const { m_lastStatus = s; return s; }
    BrushType m_type;
    mutable Status m_lastStatus = Ok;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : Brush(BrushTypeSolidColor), m_color(color) {}
    Brush* Clone() const override { return new SolidBrush(*this); }
    Status GetColor(Color* color) const { *color = m_color; return Ok; }
    Status SetColor(const Color& color) { m_color = color; return Ok; }
    cairo_pattern_t* CreatePattern(const Matrix& world) const override;

private:
    Color m_color;
};

// Fore colour on the set bits of the style's 8 x 8 pattern, back colour elsewhere, aligned to the
// device origin.
class HatchBrush : public Brush {
public:
    HatchBrush(HatchStyle hatchStyle, const Color& foreColor, const Color& backColor = Color());
    Brush* Clone() const override { return new HatchBrush(*this); }
    HatchStyle GetHatchStyle() const { return m_style; }
    Status GetForegroundColor(Color* color) const { *color = m_fore; return Ok; }
    Status GetBackgroundColor(Color* color) const { *color = m_back; return Ok; }
    cairo_pattern_t* CreatePattern(const Matrix& world) const override;

    // Row y of the style's pattern; bit (7 - x) set means fore colour at column x.
    static BYTE PatternRow(HatchStyle style, int y);

private:
    HatchStyle m_style;
    Color m_fore, m_back;
};

// Blend shared by the gradient brushes: factors (share of the end colour) at positions 0..1, or preset
// colours at positions 0..1 (first 0, last 1).
struct GradientBlend {
    std::vector<REAL> factors, positions;
    std::vector<Color> presetColors;
    std::vector<REAL> presetPositions;
};

// Gradient and texture brushes: their own transform (brush space -> world space) and wrap mode.
class TransformedBrush : public Brush {
public:
    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const { *matrix = m_transform; return Ok; }
    Status ResetTransform() { m_transform.Reset(); return Ok; }
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status SetWrapMode(WrapMode wrapMode) { m_wrap = wrapMode; return Ok; }
    WrapMode GetWrapMode() const { return m_wrap; }

protected:
    TransformedBrush(BrushType type, WrapMode wrapMode) : Brush(type), m_wrap(wrapMode) {}
    Matrix m_transform;
    WrapMode m_wrap;
};

// The blend settings shared by the linear and path gradient brushes.
class GradientBrush : public TransformedBrush {
public:
    Status SetBlend(const REAL* blendFactors, const REAL* blendPositions, INT count);
    INT GetBlendCount() const;
    Status SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, INT count);
    // Bell (normal curve) and triangular blends peaking at focus (0..1) with the end colour share scale.
    Status SetBlendBellShape(REAL focus, REAL scale = 1.0f);
    Status SetBlendTriangularShape(REAL focus, REAL scale = 1.0f);

protected:
    using TransformedBrush::TransformedBrush;
    GradientBlend m_blend;
};

class LinearGradientBrush : public GradientBrush {
public:
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    // The gradient runs at angle degrees (clockwise) across the rectangle: color1 at the corner where
    // it starts, color2 at the opposite one. Scalable angles are measured in the rectangle's own square.
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                        bool isAngleScalable = false);
    Brush* Clone() const override { return new LinearGradientBrush(*this); }

    Status SetLinearColors(const Color& color1, const Color& color2);
    Status GetLinearColors(Color* colors) const;  // two colours
    Status GetRectangle(RectF* rect) const { *rect = m_rect; return Ok; }
    // Gamma-corrected blending is not built: asking for it answers NotImplemented and changes nothing.
    Status SetGammaCorrection(bool useGammaCorrection) { return useGammaCorrection ? Set(NotImplemented) : Ok; }
    bool GetGammaCorrection() const { return false; }

    Status GetBlend(REAL* blendFactors, REAL* blendPositions, INT count) const;
    INT GetInterpolationColorCount() const;
    Status GetInterpolationColors(Color* presetColors, REAL* blendPositions, INT count) const;

    cairo_pattern_t* CreatePattern(const Matrix& world) const override;

private:
    void SetAxis(const RectF& rect, const PointF& origin, double gx, double gy);
    RectF m_rect;
    PointF m_start, m_end;   // colour 1 at m_start, colour 2 at m_end (brush space)
    Color m_colors[2];
};

// Colour runs from the centre point (centre colour) to the path's boundary (surround colours, one per
// boundary point, the last repeated). Nothing is painted outside the path. Blend positions run from the
// boundary (0) to the centre (1); factors are the share of the centre colour.
class PathGradientBrush : public GradientBrush {
public:
    explicit PathGradientBrush(const GraphicsPath* path);
    PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode = WrapModeClamp);
    Brush* Clone() const override { return new PathGradientBrush(*this); }

    Status SetCenterColor(const Color& color) { m_centerColor = color; return Ok; }
    Status GetCenterColor(Color* color) const { *color = m_centerColor; return Ok; }
    Status SetCenterPoint(const PointF& point) { m_center = point; return Ok; }
    Status GetCenterPoint(PointF* point) const { *point = m_center; return Ok; }
    // count is in/out: the number of colours taken.
    Status SetSurroundColors(const Color* colors, INT* count);
    Status GetSurroundColors(Color* colors, INT* count) const;
    INT GetSurroundColorCount() const { return static_cast<INT>(m_surround.size()); }
    INT GetPointCount() const;
    Status GetRectangle(RectF* rect) const;
    // Focus scales are not built: only (0, 0), the colour running straight to the centre point, is
    // accepted; any other answers NotImplemented and changes nothing.
    Status SetFocusScales(REAL xScale, REAL yScale) { return xScale == 0 && yScale == 0 ? Ok : Set(NotImplemented); }

    cairo_pattern_t* CreatePattern(const Matrix& world) const override;

private:
    void Init(const GraphicsPath& path);
    std::vector<std::vector<PointF>> m_rings;  // flattened figures of the boundary
    GraphicsPath m_path;
    PointF m_center;
    Color m_centerColor = Color(0xFF000000);
    std::vector<Color> m_surround;
};

// Tiles an image (or a source rectangle of it) from the brush-space origin by the wrap mode; clamp
// paints the image once. Image attributes (colour matrix, e.g. an alpha scale for the picture's
// opacity) are applied to the brush's own copy of the pixels.
class TextureBrush : public TransformedBrush {
public:
    // Asks for a brush that paints the image's own pixels rather than a copy of them.
    struct SharedPixels {};

    explicit TextureBrush(Image* image, WrapMode wrapMode = WrapModeTile);
    // The whole image, its pixels shared, not copied: for a brush made for the paints at hand while the
    // image stays as it is (the picture fills of the drawing passes, which paint a record's picture for
    // every repaint). The brush keeps the pixels alive; changes made to the image later show through it.
    TextureBrush(const Image* image, WrapMode wrapMode, SharedPixels);
    TextureBrush(Image* image, WrapMode wrapMode, const RectF& dstRect);
    TextureBrush(Image* image, const RectF& dstRect, const ImageAttributes* imageAttributes = nullptr);
    TextureBrush(const TextureBrush& other);
    ~TextureBrush() override;
    Brush* Clone() const override { return new TextureBrush(*this); }

    Image* GetImage() const;  // a new copy the caller deletes

    cairo_pattern_t* CreatePattern(const Matrix& world) const override;

private:
    void Init(Image* image, const RectF* src, const ImageAttributes* attributes);
    cairo_surface_t* Tile() const;
    cairo_surface_t* m_texture = nullptr;  // premultiplied ARGB32 source pixels (a copy unless shared)
    mutable cairo_surface_t* m_tile = nullptr;  // the texture mirrored for the flip modes
    mutable WrapMode m_tileMode = WrapModeTile;
};

}  // namespace Gdiplus
