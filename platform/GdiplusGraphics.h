#pragma once
// Graphics: drawing on a Cairo context (an image's surface, a window's or a printer's context) in
// world units under a world transform (world -> page), page unit pixels.
// Containers save everything the drawing passes change (transform, clip, smoothing and the other
// render settings); inside a new container the transform starts as identity and the clip as
// unlimited, both combined with the outer ones.
#include <memory>
#include <vector>

#include "platform/GdiplusBrush.h"
#include "platform/GdiplusImage.h"
#include "platform/GdiplusPen.h"

typedef struct _cairo cairo_t;

namespace Gdiplus {

class Graphics;

// A region: the area of a set of figures (empty, infinite, rectangle or path), combined with Clipper.
class Region {
public:
    Region();                               // infinite
    explicit Region(const RectF& rect);
    explicit Region(const GraphicsPath* path);
    Region(const Region& other);
    Region& operator=(const Region& other);
    ~Region();
    Region* Clone() const { return new Region(*this); }

    Status MakeInfinite();
    Status MakeEmpty();
    Status Intersect(const RectF& rect);
    Status Intersect(const GraphicsPath* path);
    Status Intersect(const Region* region);
    Status Union(const RectF& rect);
    Status Union(const GraphicsPath* path);
    Status Union(const Region* region);
    Status Exclude(const RectF& rect);
    Status Exclude(const GraphicsPath* path);
    Status Exclude(const Region* region);
    Status Xor(const GraphicsPath* path);
    Status Xor(const Region* region);
    Status Transform(const Matrix* matrix);
    Status Translate(REAL dx, REAL dy);

    bool IsInfinite(const Graphics* g = nullptr) const { return m_infinite; }
    bool IsEmpty(const Graphics* g = nullptr) const;
    bool IsVisible(const PointF& point, const Graphics* g = nullptr) const;
    bool IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const { return IsVisible(PointF(x, y), g); }
    Status GetBounds(RectF* rect, const Graphics* g = nullptr) const;
    // The region as a path (winding fill); an infinite region gives a very large rectangle.
    GraphicsPath* GetPath() const;
    Status GetLastStatus() const { return Ok; }

private:
    void Combine(const GraphicsPath& path, int clipType);
    bool m_infinite = true;
    GraphicsPath m_path{FillModeWinding};  // flattened polygons when not infinite
};

// Takes the fills and strokes of a Graphics that records (a metafile writer), each with its world ->
// device matrix (device space of the Graphics' context). What it declines is drawn on the context.
class GraphicsRecorder {
public:
    virtual ~GraphicsRecorder() = default;
    // True when recorded (then nothing is drawn on the context).
    virtual bool Fill(const Brush& brush, const GraphicsPath& path, const double* device) = 0;
    virtual bool Stroke(const Pen& pen, const GraphicsPath& path, const double* device) = 0;
    // Something is about to be drawn on the context itself.
    virtual void Drawing() = 0;
};

class Graphics {
public:
    // Draws on a borrowed context; its state is restored when the Graphics is deleted.
    explicit Graphics(cairo_t* cr);
    // Draws on the image's own pixels (a Bitmap).
    explicit Graphics(Image* image);
    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    static Graphics* FromCairo(cairo_t* cr) { return new Graphics(cr); }
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // For platform code (text rendering): the context with the current transform and clip applied.
    cairo_t* GetCairo() const {
        if (m_recorder) m_recorder->Drawing();
        return m_cr;
    }
    // While set, fills and strokes without a clip go to the recorder first (not owned; null ends it).
    void SetRecorder(GraphicsRecorder* recorder) { m_recorder = recorder; }
    Status GetLastStatus() const { return m_lastStatus; }

    // Transform (world -> page).
    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status SetPageUnit(Unit unit);  // only UnitPixel (and UnitDisplay) are supported
    Unit GetPageUnit() const { return UnitPixel; }
    Status SetPageScale(REAL scale);  // only 1
    REAL GetPageScale() const { return 1; }
    REAL GetDpiX() const { return 96; }
    REAL GetDpiY() const { return 96; }

    // Render settings.
    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const { return m_state.smoothing; }
    Status SetCompositingMode(CompositingMode mode);
    CompositingMode GetCompositingMode() const { return m_state.compositing; }
    Status SetCompositingQuality(CompositingQuality q) { m_state.compositingQuality = q; return Ok; }
    CompositingQuality GetCompositingQuality() const { return m_state.compositingQuality; }
    Status SetInterpolationMode(InterpolationMode mode) { m_state.interpolation = mode; return Ok; }
    InterpolationMode GetInterpolationMode() const { return m_state.interpolation; }
    Status SetPixelOffsetMode(PixelOffsetMode mode) { m_state.pixelOffset = mode; return Ok; }
    PixelOffsetMode GetPixelOffsetMode() const { return m_state.pixelOffset; }

    // Containers and saved states (restoring one also drops those begun after it).
    GraphicsContainer BeginContainer();
    Status EndContainer(GraphicsContainer state);
    GraphicsState Save();
    Status Restore(GraphicsState state);

    // Clip, given in world units of the current transform and kept in device space.
    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
    Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
    Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
    Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
    Status ExcludeClip(const RectF& rect) { return SetClip(rect, CombineModeExclude); }
    Status ResetClip();
    Status GetClip(Region* region) const;  // in world units of the current transform
    Status GetClipBounds(RectF* rect) const;
    bool IsClipEmpty() const;
    bool IsVisible(const PointF& point) const;  // inside the clip

    // Drawing.
    Status Clear(const Color& color);
    Status DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawRectangles(const Pen* pen, const RectF* rects, INT count);
    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status DrawBezier(const Pen* pen, const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status DrawBeziers(const Pen* pen, const PointF* points, INT count);
    Status DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension = 0.5f);
    Status DrawClosedCurve(const Pen* pen, const PointF* points, INT count, REAL tension = 0.5f);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);

    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangles(const Brush* brush, const RectF* rects, INT count);
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode = FillModeAlternate);
    Status FillClosedCurve(const Brush* brush, const PointF* points, INT count, FillMode fillMode = FillModeAlternate,
                           REAL tension = 0.5f);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status FillRegion(const Brush* brush, const Region* region);

    // Images: at their pixel size, into a rectangle, or a source rectangle (pixels) into a destination
    // with optional attributes (a colour matrix; an alpha scale draws the picture with that opacity).
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, const PointF& point) { return DrawImage(image, point.X, point.Y); }
    Status DrawImage(Image* image, const RectF& rect);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    Status DrawImage(Image* image, const RectF& destRect, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                     Unit srcUnit, const ImageAttributes* imageAttributes = nullptr);

private:
    struct ClipItem;
    struct State {
        double base[6];   // device matrix of the enclosing container (user -> device)
        Matrix world;
        SmoothingMode smoothing = SmoothingModeDefault;
        CompositingMode compositing = CompositingModeSourceOver;
        CompositingQuality compositingQuality = CompositingQualityDefault;
        InterpolationMode interpolation = InterpolationModeDefault;
        PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
        size_t outerClips = 0;  // clip items that belong to enclosing containers
    };
    struct Saved {
        State state;
        std::vector<std::shared_ptr<ClipItem>> clips;
        bool container;
    };
    void Init();
    void ApplyMatrix();
    void ApplyClip();     // sets the context's clip from m_clips, then the settings
    void ApplySettings(); // smoothing, compositing and transform of m_state on the context
    void DeviceMatrix(double* m) const;
    Status StrokePath(const Pen* pen, const GraphicsPath& path);
    Status FillWith(const Brush* brush, const GraphicsPath& path);
    // Stroke or fill a new path that 'add' builds; when 'add' fails the input was bad and nothing is drawn.
    template <class Add>
    Status StrokeNew(const Pen* pen, Add add);
    template <class Add>
    Status FillNew(const Brush* brush, FillMode fillMode, Add add);
    void AppendPath(const GraphicsPath& path) const;
    Status AddClip(const GraphicsPath& path, CombineMode mode);

    cairo_t* m_cr = nullptr;
    bool m_ownsContext = false;
    double m_deviceBase[6];  // the context's own matrix when the Graphics was made
    State m_state;
    std::vector<std::shared_ptr<ClipItem>> m_clips;  // device-space clip figures, all intersected
    std::vector<Saved> m_saved;
    mutable Status m_lastStatus = Ok;
    GraphicsRecorder* m_recorder = nullptr;
};

}  // namespace Gdiplus
