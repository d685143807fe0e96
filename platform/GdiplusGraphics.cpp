/*
 * Turns the drawing layer's regions, clips, transforms, shapes and images into Cairo calls. A
 * Region holds its area as one path, or as a flag for the whole plane, and combines areas as
 * polygons. A Graphics keeps a world transform, a base transform, settings and a list of
 * device-space clip figures, and brings the Cairo context into line with them. Shape calls build a
 * path and end in StrokePath or FillWith, which offer unclipped work to a recorder before
 * painting. The Cairo save level made by Init has to stay until the destructor, because
 * re-clipping restores and renews it.
 */
#include "platform/GdiplusGraphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/GdiplusDetail.h"

namespace Gdiplus {

namespace {

constexpr REAL kHuge = 4194304.0f;  // half the side of the square that stands for "everything"

// The flattened figures are merged under the path's own fill rule, so the outcome can be treated
// as non-zero filled whichever rule the path had. Region::Combine relies on that when it passes
// true for both operands.
detail::Polygons PathPolygons(const GraphicsPath& path) {
    auto polys = detail::FiguresToPolygons(detail::FlattenFigures(path, 0.25));
    return detail::Union(polys, path.GetFillMode() == FillModeWinding);
}

detail::Polygons Everything() {
    return {{PointF(-kHuge, -kHuge), PointF(kHuge, -kHuge), PointF(kHuge, kHuge), PointF(-kHuge, kHuge)}};
}

// The six numbers run xx, yx, xy, yy, x0, y0 in Cairo's naming, which is also the order Matrix
// takes them in, so nothing is transposed.
void ToCairo(const double* m, cairo_matrix_t* out) { cairo_matrix_init(out, m[0], m[1], m[2], m[3], m[4], m[5]); }

// Whether the transform squashes the plane flat (Cairo takes no such transform: a context given one
// draws nothing more at all).
bool Flat(const double* m) {
    cairo_matrix_t cm;
    ToCairo(m, &cm);
    // The inversion overwrites its argument, which is why it works on a local copy.
    return cairo_matrix_invert(&cm) != CAIRO_STATUS_SUCCESS;
}

Matrix FromDoubles(const double* m) {
    return Matrix(REAL(m[0]), REAL(m[1]), REAL(m[2]), REAL(m[3]), REAL(m[4]), REAL(m[5]));
}

// r = world * base in row-vector form (world applied first), in double.
void Compose(const Matrix& world, const double* base, double* r) {
    // A world scale of 2 over a base that shifts x by 10 gives r[0] = 2 and r[4] = 10, so x = 3
    // lands on 16. r must not be the same array as base, since base[0] is still needed after r[0]
    // has been written.
    const REAL* a = world.Data();
    r[0] = a[0] * base[0] + a[1] * base[2];
    r[1] = a[0] * base[1] + a[1] * base[3];
    r[2] = a[2] * base[0] + a[3] * base[2];
    r[3] = a[2] * base[1] + a[3] * base[3];
    r[4] = a[4] * base[0] + a[5] * base[2] + base[4];
    r[5] = a[4] * base[1] + a[5] * base[3] + base[5];
}

bool AntiAliased(SmoothingMode mode) {
    return mode == SmoothingModeAntiAlias || mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias8x8;
}

// Caps with no Cairo counterpart come out as butt, the triangle and the anchors among them.
cairo_line_cap_t CairoCap(LineCap cap) {
    switch (cap) {
        case LineCapSquare: return CAIRO_LINE_CAP_SQUARE;
        case LineCapRound: return CAIRO_LINE_CAP_ROUND;
        default: return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_cap_t CairoDashCap(DashCap cap) {
    return cap == DashCapRound ? CAIRO_LINE_CAP_ROUND : cap == DashCapTriangle ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT;
}

// Lengths alternate between dash and gap and are multiples of the line width; an empty list means
// a solid line. DashDot on a pen 2 wide becomes 6 on, 2 off, 2 on, 2 off.
std::vector<double> UnitDashes(const Pen& pen) {
    switch (pen.GetDashStyle()) {
        case DashStyleDash: return {3, 1};
        case DashStyleDot: return {1, 1};
        case DashStyleDashDot: return {3, 1, 1, 1};
        case DashStyleDashDotDot: return {3, 1, 1, 1, 1, 1};
        case DashStyleCustom: {
            // A negative count is raised to 0 first, because the cast to size_t would turn it into
            // an enormous size. A custom style without lengths then draws solid.
            std::vector<REAL> v(size_t(std::max(pen.GetDashPatternCount(), 0)));
            if (!v.empty()) pen.GetDashPattern(v.data(), INT(v.size()));
            return std::vector<double>(v.begin(), v.end());
        }
        default: return {};
    }
}

// Whether Cairo's own stroker draws the pen as the layer defines it.
bool CairoCanStroke(const Pen& pen) {
    if (pen.CustomStartCap() || pen.CustomEndCap()) return false;
    if (pen.GetStartCap() == LineCapTriangle || pen.GetEndCap() == LineCapTriangle) return false;
    // Cairo has one cap setting per stroke and uses it at both ends, so differing ends need the
    // outline route in StrokePath.
    if (CairoCap(pen.GetStartCap()) != CairoCap(pen.GetEndCap())) return false;
    if (pen.GetDashStyle() != DashStyleSolid) {
        if (pen.GetDashCap() == DashCapTriangle) return false;
        // The same single cap also ends each dash: round line ends with flat dash ends cannot be
        // had from Cairo.
        if (CairoDashCap(pen.GetDashCap()) != CairoCap(pen.GetStartCap())) return false;
    }
    return true;
}

}  // namespace

// ---- Region ----

Region::Region() = default;

// The infinite flag is cleared whatever the rectangle adds, so one that yields no polygon makes an
// empty region.
Region::Region(const RectF& rect) : m_infinite(false) {
    GraphicsPath p;
    p.AddRectangle(rect);
    detail::PolygonsToPath(PathPolygons(p), m_path);
}

// A null path gives the empty region, not the whole plane.
Region::Region(const GraphicsPath* path) : m_infinite(false) {
    if (path) detail::PolygonsToPath(PathPolygons(*path), m_path);
}

Region::Region(const Region& other) = default;
Region& Region::operator=(const Region& other) = default;
Region::~Region() = default;

// The path is emptied too, so the flag alone carries the area. Code reading m_path has to test
// m_infinite first, because an empty path without the flag means an empty region.
Status Region::MakeInfinite() {
    m_infinite = true;
    m_path.Reset();
    m_path.SetFillMode(FillModeWinding);
    return Ok;
}

Status Region::MakeEmpty() {
    m_infinite = false;
    m_path.Reset();
    m_path.SetFillMode(FillModeWinding);
    return Ok;
}

// The callers pass 0 for intersection, 1 for union, 2 for this area minus the other and 3 for
// exclusive or. An infinite region takes part as the finite square from Everything, and the
// outcome is marked finite even if it still covers that square.
void Region::Combine(const GraphicsPath& path, int clipType) {
    detail::Polygons mine = m_infinite ? Everything() : PathPolygons(m_path);
    detail::Polygons other = PathPolygons(path);
    // Worked out before m_path is reset, since path may be this region's own m_path, as when a
    // region is combined with itself.
    auto result = detail::Combine(mine, true, other, true, clipType);
    m_infinite = false;
    m_path.Reset();
    m_path.SetFillMode(FillModeWinding);
    detail::PolygonsToPath(result, m_path);
}

Status Region::Intersect(const RectF& rect) {
    GraphicsPath p;
    p.AddRectangle(rect);
    return Intersect(&p);
}
Status Region::Intersect(const GraphicsPath* path) {
    if (!path) return InvalidParameter;
    Combine(*path, 0);
    return Ok;
}
Status Region::Intersect(const Region* region) {
    if (!region) return InvalidParameter;
    if (region->m_infinite) return Ok;
    return Intersect(&region->m_path);
}
Status Region::Union(const RectF& rect) {
    GraphicsPath p;
    p.AddRectangle(rect);
    return Union(&p);
}
Status Region::Union(const GraphicsPath* path) {
    if (!path) return InvalidParameter;
    // The whole plane already contains what is added; going through Combine would shrink it to the
    // finite square.
    if (!m_infinite) Combine(*path, 1);
    return Ok;
}
Status Region::Union(const Region* region) {
    if (!region) return InvalidParameter;
    if (region->m_infinite) return MakeInfinite();
    return Union(&region->m_path);
}
Status Region::Exclude(const RectF& rect) {
    GraphicsPath p;
    p.AddRectangle(rect);
    return Exclude(&p);
}
Status Region::Exclude(const GraphicsPath* path) {
    if (!path) return InvalidParameter;
    Combine(*path, 2);
    return Ok;
}
Status Region::Exclude(const Region* region) {
    if (!region) return InvalidParameter;
    if (region->m_infinite) return MakeEmpty();
    return Exclude(&region->m_path);
}
Status Region::Xor(const GraphicsPath* path) {
    if (!path) return InvalidParameter;
    Combine(*path, 3);
    return Ok;
}
Status Region::Xor(const Region* region) {
    if (!region) return InvalidParameter;
    GraphicsPath everything;
    // Exclusive or with the whole plane is the complement, taken within the finite square. Two
    // infinite regions therefore give an empty one.
    if (region->m_infinite) {
        detail::PolygonsToPath(Everything(), everything);
        return Xor(&everything);
    }
    return Xor(&region->m_path);
}

Status Region::Transform(const Matrix* matrix) {
    if (!matrix) return InvalidParameter;
    // The whole plane is left as it is, because it has no points to move.
    if (!m_infinite) m_path.Transform(matrix);
    return Ok;
}

Status Region::Translate(REAL dx, REAL dy) {
    Matrix m(1, 0, 0, 1, dx, dy);
    return Transform(&m);
}

bool Region::IsEmpty(const Graphics*) const { return !m_infinite && m_path.GetPointCount() == 0; }

bool Region::IsVisible(const PointF& point, const Graphics*) const {
    if (m_infinite) return true;
    // The stored polygons are already merged, so the point is tested under the non-zero rule.
    return detail::Contains(detail::FiguresToPolygons(detail::FlattenFigures(m_path, 0.25)), point, true);
}

// An infinite region reports the finite square, with left and top at -4194304 and sides of
// 8388608.
Status Region::GetBounds(RectF* rect, const Graphics*) const {
    if (!rect) return InvalidParameter;
    if (m_infinite) {
        *rect = RectF(-kHuge, -kHuge, 2 * kHuge, 2 * kHuge);
        return Ok;
    }
    return m_path.GetBounds(rect);
}

// The caller owns the returned path and must delete it. An infinite region comes back as the
// finite square, so a caller to whom the difference matters asks IsInfinite first.
GraphicsPath* Region::GetPath() const {
    auto* p = new GraphicsPath(FillModeWinding);
    if (m_infinite)
        detail::PolygonsToPath(Everything(), *p);
    else
        *p = m_path;
    return p;
}

// ---- Graphics ----

struct Graphics::ClipItem {
    GraphicsPath devicePath;  // in device space, filled by its own fill mode
};

void Graphics::Init() {
    // One save level above the context's own state: re-applying the clip restores to it and saves
    // again, and deleting the Graphics restores it for the context's owner.
    cairo_matrix_t cm;
    // The matrix already on the context becomes the base, so world coordinates start from where
    // the context's owner placed them. m_deviceBase keeps that matrix while m_state.base changes
    // inside containers.
    cairo_get_matrix(m_cr, &cm);
    const double b[6] = {cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0};
    std::copy(b, b + 6, m_deviceBase);
    std::copy(m_deviceBase, m_deviceBase + 6, m_state.base);
    // This has to come before ApplyClip, which begins with a restore; without it that restore
    // would take a level that belongs to the context's owner.
    cairo_save(m_cr);
    ApplyClip();
}

// A null context is replaced by a 1 x 1 scratch image, so the methods always have a context to
// call Cairo on, and the failure shows in m_lastStatus. A given context gains a reference, which
// the destructor gives back.
Graphics::Graphics(cairo_t* cr) {
    if (cr) {
        m_cr = cairo_reference(cr);
    } else {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        m_cr = cairo_create(s);
        cairo_surface_destroy(s);
        m_lastStatus = InvalidParameter;
    }
    Init();
}

Graphics::Graphics(Image* image) {
    cairo_surface_t* s = image ? image->GetCairoSurface() : nullptr;
    if (s) {
        // The context takes its own reference to the surface. Only the scratch surface below is
        // released here, as the image's own is borrowed.
        m_cr = cairo_create(s);
    } else {
        s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        m_cr = cairo_create(s);
        cairo_surface_destroy(s);
        m_lastStatus = InvalidParameter;
    }
    m_ownsContext = true;
    Init();
}

// The restore matches the save in Init and hands a shared context back with its former matrix,
// clip and settings. Containers still open need no unwinding, since they take no Cairo save level.
// The flush needs the target, so it comes before the context is dropped.
Graphics::~Graphics() {
    cairo_restore(m_cr);
    cairo_surface_flush(cairo_get_target(m_cr));
    cairo_destroy(m_cr);
}

// World is applied first, then the base, which is the context's first matrix or, in a container,
// the device matrix at the time it was begun.
void Graphics::DeviceMatrix(double* m) const { Compose(m_state.world, m_state.base, m); }

void Graphics::ApplyMatrix() {
    double m[6];
    DeviceMatrix(m);
    cairo_matrix_t cm;
    ToCairo(m, &cm);
    if (cairo_matrix_invert(&cm) != CAIRO_STATUS_SUCCESS) {
        // A singular transform draws nothing; Cairo would refuse it, so keep a harmless one.
        cairo_matrix_init_scale(&cm, 1e-9, 1e-9);
        cairo_set_matrix(m_cr, &cm);
        return;
    }
    // The test above inverted cm in place, so it is filled again from m.
    ToCairo(m, &cm);
    cairo_set_matrix(m_cr, &cm);
}

// A Cairo clip can only be narrowed, so a changed clip is built by going back to the level saved
// in Init and intersecting the listed figures again. The restore also throws away the matrix,
// operator and anti-aliasing, hence ApplySettings at the end.
void Graphics::ApplyClip() {
    cairo_restore(m_cr);
    cairo_save(m_cr);
    // The clip figures are already in device coordinates, so no transform may act on them.
    cairo_identity_matrix(m_cr);
    for (const auto& item : m_clips) {
        cairo_new_path(m_cr);
        AppendPath(item->devicePath);
        cairo_set_fill_rule(m_cr, item->devicePath.GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                                                     : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(m_cr);
    }
    ApplySettings();
}

void Graphics::ApplySettings() {
    // Cairo's save and restore do not cover the current path, so clip figures or leftovers are
    // dropped here.
    cairo_new_path(m_cr);
    cairo_set_antialias(m_cr, AntiAliased(m_state.smoothing) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(m_cr, m_state.compositing == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE
                                                                               : CAIRO_OPERATOR_OVER);
    ApplyMatrix();
}

void Graphics::AppendPath(const GraphicsPath& path) const {
    const auto& pts = path.Points();
    const auto& types = path.Types();
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        BYTE kind = types[i] & PathPointTypePathTypeMask;
        if (kind == PathPointTypeStart) {
            cairo_move_to(m_cr, pts[i].X, pts[i].Y);
        } else if (kind == PathPointTypeBezier && i + 2 < n) {
            // A segment takes three points, and i moves on to the third, so the close flag tested
            // below is the one on the segment's last point. With a start at 0 and Bezier points at
            // 1 to 3, the segment is read at i = 1 and i ends at 3.
            cairo_curve_to(m_cr, pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
            i += 2;
        } else {
            // Bezier points cut short by the end of the array also land here as lines, so the read
            // above stays within bounds.
            cairo_line_to(m_cr, pts[i].X, pts[i].Y);
        }
        if (types[i] & PathPointTypeCloseSubpath) cairo_close_path(m_cr);
    }
}

// -- transform --

Status Graphics::SetTransform(const Matrix* matrix) {
    // Errors are both returned and kept in m_lastStatus; a successful call leaves the earlier
    // value standing.
    if (!matrix) return m_lastStatus = InvalidParameter;
    m_state.world = *matrix;
    ApplyMatrix();
    return Ok;
}

// Gives the world part only, without the base of the context or container.
Status Graphics::GetTransform(Matrix* matrix) const {
    if (!matrix) return m_lastStatus = InvalidParameter;
    *matrix = m_state.world;
    return Ok;
}

Status Graphics::ResetTransform() {
    m_state.world.Reset();
    ApplyMatrix();
    return Ok;
}

Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order) {
    if (!matrix) return m_lastStatus = InvalidParameter;
    m_state.world.Multiply(matrix, order);
    ApplyMatrix();
    return Ok;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
    m_state.world.Translate(dx, dy, order);
    ApplyMatrix();
    return Ok;
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) {
    m_state.world.Scale(sx, sy, order);
    ApplyMatrix();
    return Ok;
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order) {
    m_state.world.Rotate(angle, order);
    ApplyMatrix();
    return Ok;
}

// One page unit is one pixel here, so the pixel and display units mean the same thing.
Status Graphics::SetPageUnit(Unit unit) {
    return unit == UnitPixel || unit == UnitDisplay ? Ok : (m_lastStatus = NotImplemented);
}

Status Graphics::SetPageScale(REAL scale) { return scale == 1 ? Ok : (m_lastStatus = NotImplemented); }

// -- settings --

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
    if (mode == SmoothingModeInvalid) return m_lastStatus = InvalidParameter;
    m_state.smoothing = mode;
    cairo_set_antialias(m_cr, AntiAliased(mode) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    return Ok;
}

Status Graphics::SetCompositingMode(CompositingMode mode) {
    m_state.compositing = mode;
    cairo_set_operator(m_cr, mode == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    return Ok;
}

// -- containers --

GraphicsContainer Graphics::BeginContainer() {
    // The clip list is copied as shared pointers, so a save does not duplicate the figures.
    m_saved.push_back({m_state, m_clips, true});
    double m[6];
    DeviceMatrix(m);
    // The present device matrix becomes the base and world becomes the identity. Their product is
    // unchanged, so Cairo's matrix need not be set. A world scale of 2 over a base shift of 10
    // turns into a base that scales by 2 and shifts by 10.
    std::copy(m, m + 6, m_state.base);
    m_state.world.Reset();
    // Figures up to this length belong to the surroundings: replacing or resetting the clip inside
    // the container cuts the list back to here and no further.
    m_state.outerClips = m_clips.size();
    // The handle is the height of the stack after the push, so 0 is never a valid one.
    return GraphicsContainer(m_saved.size());
}

Status Graphics::EndContainer(GraphicsContainer state) {
    if (state == 0 || state > m_saved.size()) return m_lastStatus = InvalidParameter;
    // Handles count from 1. Ending an outer container also discards those begun inside it: with
    // three entries saved, ending 1 brings back the first and leaves none.
    Saved& s = m_saved[state - 1];
    m_state = s.state;
    // The context keeps its clip when the clip figures are the ones it was set from: most containers
    // (one or more per figure drawn) leave the clip alone, and setting it again costs a save level
    // and every clip figure.
    const bool sameClip = s.clips == m_clips;
    if (!sameClip) m_clips.swap(s.clips);
    // This destroys the entry s refers to, so the state and clips are taken out of it beforehand.
    m_saved.resize(state - 1);
    if (sameClip)
        ApplySettings();
    else
        ApplyClip();
    return Ok;
}

// Unlike BeginContainer, this leaves world, base and outerClips alone, so a later replace can
// still drop figures set before the save.
GraphicsState Graphics::Save() {
    m_saved.push_back({m_state, m_clips, false});
    return GraphicsState(m_saved.size());
}

Status Graphics::Restore(GraphicsState state) { return EndContainer(state); }

// -- clip --

Status Graphics::AddClip(const GraphicsPath& path, CombineMode mode) {
    // The figure is fixed in device space by the transform in force now; later transform changes
    // do not move it.
    double m[6];
    DeviceMatrix(m);
    Matrix toDevice = FromDoubles(m);
    // An item is not altered once it is in the list. Saved entries share the same pointers, which
    // is what lets EndContainer compare clip lists cheaply.
    auto item = std::make_shared<ClipItem>();
    item->devicePath = path;
    item->devicePath.Transform(&toDevice);
    switch (mode) {
        case CombineModeReplace:
            // The surrounding container's figures stay, so replacing the clip cannot widen it
            // beyond them.
            m_clips.resize(m_state.outerClips);
            m_clips.push_back(item);
            break;
        // No polygon work is needed, since ApplyClip intersects the listed figures anyway, and
        // curves stay curves.
        case CombineModeIntersect: m_clips.push_back(item); break;
        default: {
            // Other combinations work on the area of this container's own clip.
            Region own;
            for (size_t i = m_state.outerClips; i < m_clips.size(); ++i) own.Intersect(&m_clips[i]->devicePath);
            switch (mode) {
                case CombineModeUnion: own.Union(&item->devicePath); break;
                case CombineModeXor: own.Xor(&item->devicePath); break;
                case CombineModeExclude: own.Exclude(&item->devicePath); break;
                case CombineModeComplement: {
                    Region r(&item->devicePath);
                    // The operands are swapped compared with Exclude: what remains is the new area
                    // without the old clip.
                    r.Exclude(&own);
                    own = r;
                    break;
                }
                // Reached before m_clips is touched, so an unknown mode leaves the clip as it was.
                default: return m_lastStatus = InvalidParameter;
            }
            m_clips.resize(m_state.outerClips);
            // The whole plane needs no figure. An empty area does get one, and its empty path
            // makes Cairo clip everything away.
            if (!own.IsInfinite()) {
                auto combined = std::make_shared<ClipItem>();
                std::unique_ptr<GraphicsPath> p(own.GetPath());
                combined->devicePath = *p;
                m_clips.push_back(combined);
            }
            break;
        }
    }
    ApplyClip();
    return Ok;
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode) {
    // Negative sizes are turned round: X = 10 with Width = -4 becomes a rectangle from 6 to 10, of
    // width 4.
    GraphicsPath p;
    p.AddRectangle(RectF(std::min(rect.X, rect.GetRight()), std::min(rect.Y, rect.GetBottom()), std::fabs(rect.Width),
                         std::fabs(rect.Height)));
    if (p.GetPointCount() == 0) {
        // An empty rectangle is an empty area: a figure that encloses nothing.
        const PointF dot[3] = {PointF(rect.X, rect.Y), PointF(rect.X, rect.Y), PointF(rect.X, rect.Y)};
        p.AddPolygon(dot, 3);
    }
    return AddClip(p, mode);
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode) {
    if (!path) return m_lastStatus = InvalidParameter;
    return AddClip(*path, mode);
}

Status Graphics::SetClip(const Region* region, CombineMode mode) {
    if (!region) return m_lastStatus = InvalidParameter;
    if (region->IsInfinite()) {
        // Replacing by the whole plane, or adding it, leaves this container with no limit of its
        // own, which is what ResetClip does. The modes not caught here go on with the finite
        // square from GetPath.
        if (mode == CombineModeReplace || mode == CombineModeUnion) return ResetClip();
        if (mode == CombineModeIntersect) return Ok;
    }
    std::unique_ptr<GraphicsPath> p(region->GetPath());
    return AddClip(*p, mode);
}

Status Graphics::ResetClip() {
    m_clips.resize(m_state.outerClips);
    ApplyClip();
    return Ok;
}

// Intersects the figures of the surrounding containers as well as this one's, then takes the
// result from device to world coordinates. Without an inverse it is handed over in device
// coordinates.
Status Graphics::GetClip(Region* region) const {
    if (!region) return m_lastStatus = InvalidParameter;
    Region r;
    for (const auto& item : m_clips) r.Intersect(&item->devicePath);
    double m[6];
    DeviceMatrix(m);
    Matrix toWorld = FromDoubles(m);
    if (toWorld.Invert() == Ok) r.Transform(&toWorld);
    *region = r;
    return Ok;
}

// Bounds, emptiness and point tests each rebuild the region from the clip figures, so their cost
// grows with the list.
Status Graphics::GetClipBounds(RectF* rect) const {
    if (!rect) return m_lastStatus = InvalidParameter;
    Region r;
    GetClip(&r);
    return r.GetBounds(rect);
}

bool Graphics::IsClipEmpty() const {
    Region r;
    GetClip(&r);
    return r.IsEmpty();
}

bool Graphics::IsVisible(const PointF& point) const {
    Region r;
    GetClip(&r);
    return r.IsVisible(point);
}

// -- drawing --

Status Graphics::Clear(const Color& color) {
    // Painting that the recorder does not take over itself is announced to it before the pixels
    // change.
    if (m_recorder) m_recorder->Drawing();
    cairo_save(m_cr);
    // The colour replaces what is there, alpha included, so a transparent one erases. The clip
    // still applies, and the restore brings back the operator in use.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(m_cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    return Ok;
}

// Strokes by one of two routes: Cairo's own stroker, or filling a computed outline for caps Cairo
// lacks. A line that would be thinner than one device pixel is drawn one pixel wide.
Status Graphics::StrokePath(const Pen* pen, const GraphicsPath& path) {
    if (!pen) return m_lastStatus = InvalidParameter;
    if (path.GetPointCount() == 0) return Ok;
    double m[6];
    DeviceMatrix(m);
    if (m_recorder) {
        // The recorder is given no clip, so it may take the stroke only while there is none. If it
        // does, nothing is painted here.
        if (m_clips.empty() && m_recorder->Stroke(*pen, path, m)) return Ok;
        m_recorder->Drawing();
    }
    // Pixel centres sit on whole device coordinates unless the offset mode says otherwise, so that
    // thin lines at whole coordinates cover whole pixels.
    const bool half = m_state.pixelOffset != PixelOffsetModeHalf && m_state.pixelOffset != PixelOffsetModeHighQuality;
    cairo_matrix_t cm;
    ToCairo(m, &cm);
    // Under a transform that squashes the world flat (a figure of no thickness) what the path collapses
    // to on the device is drawn one pixel wide.
    const bool flat = Flat(m);
    GraphicsPath onDevice;
    // Bound by reference before onDevice is filled, so the copy made below is seen through it.
    const GraphicsPath& drawn = flat ? onDevice : path;
    if (flat) {
        onDevice = path;
        const Matrix toDevice = FromDoubles(m);
        onDevice.Transform(&toDevice);
        cairo_matrix_init_identity(&cm);
    }
    if (half) {
        // The shift is added after scaling, in device pixels. A horizontal line one pixel wide at
        // y = 5 would cover 4.5 to 5.5; shifted, it covers 5 to 6, exactly one row.
        cm.x0 += 0.5;
        cm.y0 += 0.5;
    }
    cairo_save(m_cr);
    cairo_set_matrix(m_cr, &cm);
    // The root of the determinant's size is a mean scale. Scaling by 2 and 8 gives 4, so a width
    // of 0.2 comes to 0.8 pixels and counts as thin.
    const double deviceScale = flat ? 0.0 : std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
    const double width = pen->GetWidth();
    const bool thin = deviceScale <= 0 || width * deviceScale < 1.0;
    cairo_pattern_t* source = nullptr;
    if (const Brush* b = pen->BrushPtr()) {
        // Built from cm and not m, so the brush is told the matrix the path is drawn with,
        // half-pixel shift or identity included.
        Matrix ctm(REAL(cm.xx), REAL(cm.yx), REAL(cm.xy), REAL(cm.yy), REAL(cm.x0), REAL(cm.y0));
        source = b->CreatePattern(ctm);
    } else {
        Color c;
        pen->GetColor(&c);
        source = cairo_pattern_create_rgba(c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
    }
    // Cairo ties a pattern to the matrix in force at this call, so it has to come before the
    // thin-line branch changes the matrix.
    cairo_set_source(m_cr, source);
    if (flat || CairoCanStroke(*pen)) {
        // Cairo converts points to device space as they are added, so the path goes in under the
        // full matrix, which may then change for the pen alone.
        AppendPath(drawn);
        double lineWidth = width;
        double unit = width;  // dash lengths are multiples of the drawn width
        if (thin) {
            // Width and dashes go through the matrix in force when stroking. Under the identity
            // they are device pixels, so the line is one pixel wide in all directions even if the
            // world is scaled unevenly.
            cairo_identity_matrix(m_cr);
            if (half) cairo_translate(m_cr, 0.5, 0.5);
            lineWidth = unit = 1.0;
        }
        cairo_set_line_width(m_cr, lineWidth);
        cairo_set_line_cap(m_cr, CairoCap(pen->GetStartCap()));
        switch (pen->GetLineJoin()) {
            case LineJoinRound: cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND); break;
            case LineJoinBevel: cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_BEVEL); break;
            default: cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER); break;
        }
        // A miter is never shorter than the line is wide, so a limit below 1 has no meaning of its
        // own.
        cairo_set_miter_limit(m_cr, std::max(1.0, double(pen->GetMiterLimit())));
        std::vector<double> dashes = UnitDashes(*pen);
        if (!dashes.empty()) {
            // Dots on a pen 4 wide become 4 on, 4 off. A zero-width pen counts as thin and has
            // unit 1, so its width does not reduce the pattern to zeros, which Cairo refuses.
            for (auto& d : dashes) d *= unit;
            cairo_set_dash(m_cr, dashes.data(), int(dashes.size()), pen->GetDashOffset() * unit);
        }
        cairo_stroke(m_cr);
    } else {
        // Caps Cairo does not have: fill the stroke's outline, worked out in world units.
        const double tol = deviceScale > 0 ? 0.25 / deviceScale : 0.25;
        // One device pixel in world units for a thin pen, 0.25 at a scale of 4; zero for a pen
        // that is wide enough.
        const double floor = thin && deviceScale > 0 ? 1.0 / deviceScale : 0.0;
        auto polys = detail::StrokeOutline(detail::FlattenFigures(path, tol), *pen, tol, floor);
        for (const auto& poly : polys) {
            // Each outline polygon needs at least one point, because the first is read without a
            // check.
            cairo_move_to(m_cr, poly[0].X, poly[0].Y);
            for (size_t i = 1; i < poly.size(); ++i) cairo_line_to(m_cr, poly[i].X, poly[i].Y);
            cairo_close_path(m_cr);
        }
        // Overlapping pieces that turn the same way stay filled under the non-zero rule; even-odd
        // would punch holes where they cross.
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(m_cr);
    }
    cairo_pattern_destroy(source);
    cairo_restore(m_cr);
    return Ok;
}

Status Graphics::FillWith(const Brush* brush, const GraphicsPath& path) {
    if (!brush) return m_lastStatus = InvalidParameter;
    if (path.GetPointCount() == 0) return Ok;
    double m[6];
    DeviceMatrix(m);
    // Squashed flat, the path covers no area.
    if (Flat(m)) return Ok;
    // Comes after the flat test, so the recorder does not hear of fills that paint nothing.
    if (m_recorder) {
        if (m_clips.empty() && m_recorder->Fill(*brush, path, m)) return Ok;
        m_recorder->Drawing();
    }
    // No half-pixel shift is made here, unlike in StrokePath: a rectangle from 2 to 5 already
    // covers the whole pixels 2, 3 and 4.
    cairo_new_path(m_cr);
    AppendPath(path);
    cairo_set_fill_rule(m_cr, path.GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* source = brush->CreatePattern(FromDoubles(m));
    if (brush->GetType() == BrushTypeTextureFill && m_state.interpolation == InterpolationModeNearestNeighbor)
        cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
    cairo_set_source(m_cr, source);
    cairo_fill(m_cr);
    cairo_pattern_destroy(source);
    return Ok;
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
    if (!path) return m_lastStatus = InvalidParameter;
    return StrokePath(pen, *path);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
    if (!path) return m_lastStatus = InvalidParameter;
    return FillWith(brush, *path);
}

// An infinite region is filled as the finite square, cut down by the clip and the surface.
Status Graphics::FillRegion(const Brush* brush, const Region* region) {
    if (!region) return m_lastStatus = InvalidParameter;
    std::unique_ptr<GraphicsPath> p(region->GetPath());
    return FillWith(brush, *p);
}

// add fills a fresh path and returns a Status. Anything but Ok becomes InvalidParameter, and
// nothing is drawn.
template <class Add>
Status Graphics::StrokeNew(const Pen* pen, Add add) {
    GraphicsPath p;
    if (add(p) != Ok) return m_lastStatus = InvalidParameter;
    return StrokePath(pen, p);
}

// The fill-side twin of StrokeNew. The fill mode is given to the path at creation, because
// FillWith reads it from there.
template <class Add>
Status Graphics::FillNew(const Brush* brush, FillMode fillMode, Add add) {
    GraphicsPath p(fillMode);
    if (add(p) != Ok) return m_lastStatus = InvalidParameter;
    return FillWith(brush, p);
}

Status Graphics::DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2) {
    return StrokeNew(pen, [&](GraphicsPath& p) { return p.AddLine(pt1, pt2); });
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    return DrawLine(pen, PointF(x1, y1), PointF(x2, y2));
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
    if (!points || count < 2) return m_lastStatus = InvalidParameter;
    return StrokeNew(pen, [&](GraphicsPath& p) { return p.AddLines(points, count); });
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect) { return DrawRectangles(pen, &rect, 1); }

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
    return DrawRectangle(pen, RectF(x, y, width, height));
}

// The rectangles go into one path and one stroke, so a half-transparent pen covers their crossings
// once.
Status Graphics::DrawRectangles(const Pen* pen, const RectF* rects, INT count) {
    return StrokeNew(pen, [&](GraphicsPath& p) { return p.AddRectangles(rects, count); });
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& rect) {
    return StrokeNew(pen, [&](GraphicsPath& p) { return p.AddEllipse(rect); });
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
    return DrawEllipse(pen, RectF(x, y, width, height));
}

// An arc or pie of an empty rectangle is no input error: it draws nothing.
Status Graphics::DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle) {
    // The status of AddArc is dropped on purpose: a path left without points reaches StrokePath,
    // which returns Ok for it.
    return StrokeNew(pen, [&](GraphicsPath& p) { p.AddArc(rect, startAngle, sweepAngle); return Ok; });
}

Status Graphics::DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle) {
    return StrokeNew(pen, [&](GraphicsPath& p) { p.AddPie(rect, startAngle, sweepAngle); return Ok; });
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
    return StrokeNew(pen, [&](GraphicsPath& p) { return p.AddPolygon(points, count); });
}

Status Graphics::DrawBezier(const Pen* pen, const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4) {
    return StrokeNew(pen, [&](GraphicsPath& p) { return p.AddBezier(pt1, pt2, pt3, pt4); });
}

Status Graphics::DrawBeziers(const Pen* pen, const PointF* points, INT count) {
    return StrokeNew(pen, [&](GraphicsPath& p) { return p.AddBeziers(points, count); });
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension) {
    return StrokeNew(pen, [&](GraphicsPath& p) { return p.AddCurve(points, count, tension); });
}

Status Graphics::DrawClosedCurve(const Pen* pen, const PointF* points, INT count, REAL tension) {
    return StrokeNew(pen, [&](GraphicsPath& p) { return p.AddClosedCurve(points, count, tension); });
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect) { return FillRectangles(brush, &rect, 1); }

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    return FillRectangle(brush, RectF(x, y, width, height));
}

Status Graphics::FillRectangles(const Brush* brush, const RectF* rects, INT count) {
    return FillNew(brush, FillModeAlternate, [&](GraphicsPath& p) { return p.AddRectangles(rects, count); });
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect) {
    return FillNew(brush, FillModeAlternate, [&](GraphicsPath& p) { return p.AddEllipse(rect); });
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    return FillEllipse(brush, RectF(x, y, width, height));
}

Status Graphics::FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle) {
    // As in DrawPie, the status of AddPie is not passed on, and FillWith returns Ok for a path
    // without points.
    return FillNew(brush, FillModeAlternate, [&](GraphicsPath& p) {
        p.AddPie(rect, startAngle, sweepAngle);
        return Ok;
    });
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode) {
    return FillNew(brush, fillMode, [&](GraphicsPath& p) { return p.AddPolygon(points, count); });
}

Status Graphics::FillClosedCurve(const Brush* brush, const PointF* points, INT count, FillMode fillMode, REAL tension) {
    return FillNew(brush, fillMode, [&](GraphicsPath& p) { return p.AddClosedCurve(points, count, tension); });
}

// -- images --

Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
    if (!image) return m_lastStatus = InvalidParameter;
    return DrawImage(image, RectF(x, y, REAL(image->GetWidth()), REAL(image->GetHeight())));
}

Status Graphics::DrawImage(Image* image, const RectF& rect) {
    if (!image) return m_lastStatus = InvalidParameter;
    return DrawImage(image, rect, 0, 0, REAL(image->GetWidth()), REAL(image->GetHeight()), UnitPixel, nullptr);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
    return DrawImage(image, RectF(x, y, width, height));
}

// The unit is not used: the source rectangle is in image pixels.
Status Graphics::DrawImage(Image* image, const RectF& destRect, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                           Unit, const ImageAttributes* imageAttributes) {
    if (!image || !image->GetCairoSurface()) return m_lastStatus = InvalidParameter;
    // An empty source or destination is no error, and leaving here keeps the divisions below away
    // from zero. A negative destination size goes on and mirrors the image.
    if (srcWidth <= 0 || srcHeight <= 0 || destRect.Width == 0 || destRect.Height == 0) return Ok;
    double alpha = 1;
    cairo_surface_t* surface = image->GetCairoSurface();
    cairo_surface_t* converted = nullptr;
    // Attributes that merely scale alpha are met by painting with that alpha, which spares a copy
    // of the pixels. Others need a converted copy that already holds their effect, so alpha goes
    // back to 1.
    if (imageAttributes && !imageAttributes->IsAlphaScaleOnly(&alpha)) {
        converted = detail::CopySurface(surface, nullptr, imageAttributes);
        if (!converted) return m_lastStatus = OutOfMemory;
        surface = converted;
        alpha = 1;
    }
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (m_recorder) m_recorder->Drawing();
    cairo_save(m_cr);
    // Cairo applies the step given last first: shift the source corner to the origin, scale, then
    // move to the destination. With a source from 10, 20 wide, drawn at 100, 40 wide, pixel 20
    // lands at (20 - 10) * 2 + 100 = 120.
    cairo_translate(m_cr, destRect.X, destRect.Y);
    cairo_scale(m_cr, destRect.Width / srcWidth, destRect.Height / srcHeight);
    cairo_translate(m_cr, -srcX, -srcY);
    cairo_set_source_surface(m_cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr), m_state.interpolation == InterpolationModeNearestNeighbor
                                                         ? CAIRO_FILTER_NEAREST
                                                         : CAIRO_FILTER_GOOD);
    // Repeating the edge pixels keeps the smoothing filter from mixing transparency into the
    // image's border.
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, srcX, srcY, srcWidth, srcHeight);
    // The paint call covers the whole clip, so this cuts it to the source rectangle and keeps the
    // repeated edge pixels out of sight. The restore lifts it again.
    cairo_clip(m_cr);
    cairo_paint_with_alpha(m_cr, alpha);
    cairo_restore(m_cr);
    if (converted) cairo_surface_destroy(converted);
    return Ok;
}

}  // namespace Gdiplus
