/*
 * Turns brush settings into Cairo patterns that the drawing layer paints with. Setters and
 * constructors only validate and store colours, blends, points and transforms; the Cairo pattern
 * is built afresh in each CreatePattern call. Both gradient kinds evaluate their blend through
 * BlendAt at the positions from BlendPositions and let Cairo interpolate between them. Gradient
 * and texture patterns are placed with the inverse of the brush's own transform, while hatches use
 * the world matrix to stay fixed to the device. Failures in constructors are reported through
 * m_lastStatus, and such a brush can still be asked for a pattern.
 */
#include "platform/GdiplusBrush.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/GdiplusDetail.h"
#include "platform/GdiplusImage.h"

namespace Gdiplus {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The six elements go over in stored order: the first two are the image of the x axis, the next
// two that of the y axis, the last two the translation.
void ToCairo(const Matrix& m, cairo_matrix_t* out) {
    const REAL* e = m.Data();
    cairo_matrix_init(out, e[0], e[1], e[2], e[3], e[4], e[5]);
}

// Sets the pattern's matrix (user -> pattern space) to the inverse of 'brushToUser'.
void SetBrushSpace(cairo_pattern_t* pattern, const Matrix& brushToUser) {
    Matrix inv = brushToUser;
    // Scaling by zero can leave a brush transform without an inverse, even though SetTransform
    // refuses such a matrix. Identity is used then, because Cairo puts a pattern into an error
    // state when it is given a singular matrix.
    if (inv.Invert() != Ok) inv.Reset();
    cairo_matrix_t cm;
    ToCairo(inv, &cm);
    cairo_pattern_set_matrix(pattern, &cm);
}

// Cairo takes stop colours with straight alpha, so the channels are only scaled to 0..1 and not
// multiplied by alpha.
void AddStop(cairo_pattern_t* p, double offset, const Color& c) {
    cairo_pattern_add_color_stop_rgba(p, std::clamp(offset, 0.0, 1.0), c.GetR() / 255.0, c.GetG() / 255.0,
                                      c.GetB() / 255.0, c.GetA() / 255.0);
}

Color Lerp(const Color& a, const Color& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto mix = [t](int x, int y) { return BYTE(std::lround(x + (y - x) * t)); };
    return Color(mix(a.GetA(), b.GetA()), mix(a.GetR(), b.GetR()), mix(a.GetG(), b.GetG()), mix(a.GetB(), b.GetB()));
}

// Colour of a blend at position t between 'from' (factor 0) and 'to' (factor 1).
Color BlendAt(const GradientBlend& blend, const Color& from, const Color& to, double t) {
    // Preset colours take precedence and ignore 'from' and 'to'. A path gradient with presets
    // therefore shows neither its surround colours nor its centre colour.
    if (!blend.presetColors.empty()) {
        const auto& pos = blend.presetPositions;
        const auto& col = blend.presetColors;
        if (t <= pos.front()) return col.front();
        // The search stops at the first position not below t, so it depends on positions in
        // ascending order.
        for (size_t i = 1; i < pos.size(); ++i)
            if (t <= pos[i]) return Lerp(col[i - 1], col[i], pos[i] > pos[i - 1] ? (t - pos[i - 1]) / (pos[i] - pos[i - 1]) : 1);
        return col.back();
    }
    if (!blend.factors.empty()) {
        const auto& pos = blend.positions;
        const auto& f = blend.factors;
        // Starts from the last factor, which stands if t lies beyond the last position.
        double factor = f.back();
        if (t <= pos.front()) {
            factor = f.front();
        } else {
            for (size_t i = 1; i < pos.size(); ++i)
                if (t <= pos[i]) {
                    // u is the share of the way through the segment. With factors 0, 1, 0 at
                    // positions 0, 0.5, 1, t = 0.75 lands in the second segment with u = 0.5,
                    // giving factor 0.5.
                    double u = pos[i] > pos[i - 1] ? (t - pos[i - 1]) / (pos[i] - pos[i - 1]) : 1;
                    factor = f[i - 1] + (f[i] - f[i - 1]) * u;
                    break;
                }
        }
        return Lerp(from, to, factor);
    }
    return Lerp(from, to, t);
}

// The positions where the blend's colour changes slope (always 0 and 1).
std::vector<double> BlendPositions(const GradientBlend& blend) {
    // A blend with no positions yields just 0 and 1. Blend ends are checked to be exactly 0 and 1,
    // so they merge with these two when duplicates are removed; positions 0, 0.25, 1 give three
    // entries, not five.
    std::vector<double> pos{0.0, 1.0};
    for (REAL p : blend.presetPositions) pos.push_back(p);
    for (REAL p : blend.positions) pos.push_back(p);
    std::sort(pos.begin(), pos.end());
    pos.erase(std::unique(pos.begin(), pos.end()), pos.end());
    return pos;
}

// Needs at least two entries and compares the end positions exactly, without tolerance. Positions
// in between are the caller's duty: they must ascend for BlendAt to find the right segment.
Status CheckBlend(const REAL* factors, const REAL* positions, INT count) {
    if (!factors || !positions || count < 2) return InvalidParameter;
    if (positions[0] != 0.0f || positions[count - 1] != 1.0f) return InvalidParameter;
    return Ok;
}

// Bell (sigma) and triangular shapes: the end colour's share rises from 0 at 0 to 'scale' at focus
// and falls back to 0 at 1 (one side only when focus is 0 or 1).
void ShapeBlend(GradientBlend& blend, REAL focus, REAL scale, bool bell) {
    focus = std::clamp(focus, 0.0f, 1.0f);
    scale = std::clamp(scale, 0.0f, 1.0f);
    // Starting from an empty blend also drops preset colours, which would otherwise hide the new
    // factors in BlendAt.
    blend = GradientBlend();
    // Maps 0..1 onto 0..1. The bell form is the normal curve's cumulative share, shifted and
    // divided by its own range so that it meets 0 and 1 exactly at the ends and 0.5 in the middle.
    auto rise = [bell](double x) {
        if (!bell) return x;
        const double k = 4.0;  // the half width spans 2 sigma on each side of its midpoint
        double lo = std::erf(-0.5 * k / std::sqrt(2.0)), hi = std::erf(0.5 * k / std::sqrt(2.0));
        return (std::erf((x - 0.5) * k / std::sqrt(2.0)) - lo) / (hi - lo);
    };
    // Factors are interpolated linearly between positions, so a triangle side needs only its two
    // ends, while the curved bell is approximated by 16 straight segments.
    const int steps = bell ? 16 : 1;
    // With focus 0 the rising side has no width and is left out; the blend then starts at 'scale'
    // and only falls.
    if (focus > 0) {
        for (int i = 0; i <= steps; ++i) {
            double x = double(i) / steps;
            blend.positions.push_back(REAL(focus * x));
            blend.factors.push_back(REAL(scale * rise(x)));
        }
    }
    if (focus < 1) {
        // Starts at 1 when the rising side has already stored the focus point, so that position
        // isn't stored twice. A triangle with focus 0.5 and scale 1 gives positions 0, 0.5, 1 with
        // factors 0, 1, 0; a bell there has 17 + 16 = 33 entries, the number GetBlendCount then
        // reports.
        for (int i = focus > 0 ? 1 : 0; i <= steps; ++i) {
            double x = double(i) / steps;
            blend.positions.push_back(REAL(focus + (1 - focus) * x));
            blend.factors.push_back(REAL(scale * rise(1 - x)));
        }
    }
}

// A linear gradient varies along one axis only, so a wrap mode comes down to what happens past its
// two ends: mirrored, held at the end colour, or started again. WrapModeTileFlipY falls to the
// default and repeats.
cairo_extend_t GradientExtend(WrapMode wrap) {
    switch (wrap) {
        case WrapModeTileFlipX:
        case WrapModeTileFlipXY: return CAIRO_EXTEND_REFLECT;
        case WrapModeClamp: return CAIRO_EXTEND_PAD;
        default: return CAIRO_EXTEND_REPEAT;
    }
}

// 8 x 8 hatch patterns; bit 7 is the left column.
struct HatchTable {
    // Indexed by the numeric style value. Rows start at zero, so a style that is given no pattern
    // below would show the back colour only.
    BYTE rows[HatchStyleTotal][8]{};
    HatchTable() {
        // Holds each threshold from 0 to 63 once, so the test "less than n" sets exactly n of the
        // 64 cells; n = 32 fills half the tile.
        static const int bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                        {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                        {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
        // Builds one style's eight bytes by asking the predicate about each cell. For example, a
        // predicate true at columns 0 and 4 gives 0x80 | 0x08 = 0x88 in that row.
        auto rule = [&](int style, auto&& on) {
            for (int y = 0; y < 8; ++y) {
                BYTE r = 0;
                for (int x = 0; x < 8; ++x)
                    if (on(x, y)) r |= BYTE(0x80 >> x);
                rows[style][y] = r;
            }
        };
        // The % operator keeps the sign of its left operand, and x - y goes down to -7. Adding m
        // brings the result into 0..m-1: mod(-1, 4) is 3, where -1 % 4 would be -1.
        auto mod = [](int v, int m) { return ((v % m) + m) % m; };
        rule(HatchStyleHorizontal, [](int, int y) { return y == 0; });
        rule(HatchStyleVertical, [](int x, int) { return x == 0; });
        rule(HatchStyleForwardDiagonal, [](int x, int y) { return x == y; });
        rule(HatchStyleBackwardDiagonal, [](int x, int y) { return x + y == 7; });
        rule(HatchStyleCross, [](int x, int y) { return x == 0 || y == 0; });
        rule(HatchStyleDiagonalCross, [](int x, int y) { return x == y || x + y == 7; });
        // Percent fills: ordered dithering, so each density contains the lighter ones.
        const std::pair<int, int> percents[] = {{HatchStyle05Percent, 3},  {HatchStyle10Percent, 6},
                                                {HatchStyle20Percent, 13}, {HatchStyle25Percent, 16},
                                                {HatchStyle30Percent, 19}, {HatchStyle40Percent, 26},
                                                {HatchStyle50Percent, 32}, {HatchStyle60Percent, 38},
                                                {HatchStyle70Percent, 45}, {HatchStyle75Percent, 48},
                                                {HatchStyle80Percent, 51}, {HatchStyle90Percent, 58}};
        // The init-capture n = n copies the value into an ordinary lambda member, since structured
        // bindings can't be captured directly before C++20.
        for (auto [style, n] : percents) rule(style, [&, n = n](int x, int y) { return bayer[y][x] < n; });
        // The diagonal rules use periods of 4 or 8, which divide the tile size, so lines run on
        // without a break into the neighbouring tile. Using x - y makes them fall to the right
        // (row 0 is 0x88, row 1 is 0x44); x + y makes them rise.
        rule(HatchStyleLightDownwardDiagonal, [&](int x, int y) { return mod(x - y, 4) == 0; });
        rule(HatchStyleLightUpwardDiagonal, [&](int x, int y) { return mod(x + y, 4) == 3; });
        rule(HatchStyleDarkDownwardDiagonal, [&](int x, int y) { return mod(x - y, 4) < 2; });
        rule(HatchStyleDarkUpwardDiagonal, [&](int x, int y) { return mod(x + y, 4) >= 2; });
        rule(HatchStyleWideDownwardDiagonal, [&](int x, int y) { return mod(x - y, 8) < 3; });
        rule(HatchStyleWideUpwardDiagonal, [&](int x, int y) { return mod(x + y, 8) >= 5; });
        rule(HatchStyleLightVertical, [](int x, int) { return x % 4 == 0; });
        rule(HatchStyleLightHorizontal, [](int, int y) { return y % 4 == 0; });
        rule(HatchStyleNarrowVertical, [](int x, int) { return x % 2 == 0; });
        rule(HatchStyleNarrowHorizontal, [](int, int y) { return y % 2 == 0; });
        rule(HatchStyleDarkVertical, [](int x, int) { return x % 4 < 2; });
        rule(HatchStyleDarkHorizontal, [](int, int y) { return y % 4 < 2; });
        // Limiting the lines to the upper four rows breaks them into dashes with a four-row gap.
        rule(HatchStyleDashedDownwardDiagonal, [&](int x, int y) { return y < 4 && mod(x - y, 4) == 0; });
        rule(HatchStyleDashedUpwardDiagonal, [&](int x, int y) { return y < 4 && mod(x + y, 4) == 3; });
        // Two half-width dashes four rows apart and offset by four columns, 0xF0 in row 0 and 0x0F
        // in row 4, give a staggered pattern. The vertical style does the same with the axes
        // swapped.
        rule(HatchStyleDashedHorizontal, [](int x, int y) { return (y == 0 && x < 4) || (y == 4 && x >= 4); });
        rule(HatchStyleDashedVertical, [](int x, int y) { return (x == 0 && y < 4) || (x == 4 && y >= 4); });
        // Patterns that no simple rule describes. Each entry starts with the style value, followed
        // by its eight rows from top to bottom, hence the index 1 + y when they are copied.
        const BYTE fixed[][9] = {
            {HatchStyleSmallConfetti, 0x80, 0x04, 0x20, 0x01, 0x08, 0x40, 0x02, 0x10},
            {HatchStyleLargeConfetti, 0xC0, 0xCC, 0x0C, 0x00, 0x30, 0x33, 0x03, 0x00},
            {HatchStyleZigZag, 0x81, 0x42, 0x24, 0x18, 0x00, 0x00, 0x00, 0x00},
            {HatchStyleWave, 0x00, 0x00, 0x0C, 0x92, 0x61, 0x00, 0x00, 0x00},
            {HatchStyleDiagonalBrick, 0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81},
            {HatchStyleHorizontalBrick, 0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},
            {HatchStyleWeave, 0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51},
            {HatchStylePlaid, 0xAA, 0x55, 0xAA, 0x55, 0x0F, 0x0F, 0x0F, 0x0F},
            {HatchStyleDivot, 0x00, 0x10, 0x08, 0x10, 0x00, 0x01, 0x80, 0x01},
            {HatchStyleDottedGrid, 0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00},
            {HatchStyleDottedDiamond, 0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00},
            {HatchStyleShingle, 0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01},
            {HatchStyleTrellis, 0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99},
            {HatchStyleSphere, 0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8},
            {HatchStyleSmallGrid, 0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
            {HatchStyleSmallCheckerBoard, 0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33},
            {HatchStyleLargeCheckerBoard, 0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},
            {HatchStyleOutlinedDiamond, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41, 0x80},
            {HatchStyleSolidDiamond, 0x08, 0x1C, 0x3E, 0x7F, 0x3E, 0x1C, 0x08, 0x00},
        };
        for (const auto& f : fixed)
            for (int y = 0; y < 8; ++y) rows[f[0]][y] = f[1 + y];
    }
};

// The table is built on the first call and shared by all hatch brushes afterwards; C++ guarantees
// that a local static is initialised once even with several threads.
const HatchTable& Hatches() {
    static const HatchTable table;
    return table;
}

// Packs a pixel the way Cairo's ARGB32 needs it: a native-endian 32-bit value with alpha on top
// and colours already multiplied by alpha. Adding 127 rounds to nearest: 255 at alpha 128 gives
// (32640 + 127) / 255 = 128, so no channel exceeds alpha.
uint32_t PremultipliedPixel(const Color& c) {
    uint32_t a = c.GetA();
    auto mul = [a](uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (mul(c.GetR()) << 16) | (mul(c.GetG()) << 8) | mul(c.GetB());
}

}  // namespace

// ---- SolidBrush ----

cairo_pattern_t* SolidBrush::CreatePattern(const Matrix&) const {
    // One colour everywhere needs no placement, so the world matrix is ignored.
    return cairo_pattern_create_rgba(m_color.GetR() / 255.0, m_color.GetG() / 255.0, m_color.GetB() / 255.0,
                                     m_color.GetA() / 255.0);
}

// ---- HatchBrush ----

HatchBrush::HatchBrush(HatchStyle hatchStyle, const Color& foreColor, const Color& backColor)
    : Brush(BrushTypeHatchFill), m_style(hatchStyle), m_fore(foreColor), m_back(backColor) {
    // An unknown style is replaced as well as reported, so the stored style is one that PatternRow
    // accepts.
    if (hatchStyle < HatchStyleMin || hatchStyle > HatchStyleMax) {
        m_style = HatchStyleHorizontal;
        m_lastStatus = InvalidParameter;
    }
}

// Can be called with any style, so the range is tested before the table is indexed; unknown styles
// give an empty row. y & 7 repeats the pattern every eight rows and works for negative y too: -1
// gives row 7.
BYTE HatchBrush::PatternRow(HatchStyle style, int y) {
    if (style < HatchStyleMin || style > HatchStyleMax) return 0;
    return Hatches().rows[style][y & 7];
}

cairo_pattern_t* HatchBrush::CreatePattern(const Matrix& world) const {
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
    // without the latter it may go on using stale contents.
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    int stride = cairo_image_surface_get_stride(tile);
    uint32_t fore = PremultipliedPixel(m_fore), back = PremultipliedPixel(m_back);
    for (int y = 0; y < 8; ++y) {
        // Rows are found through the stride Cairo reports, since it chooses the row length itself.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        BYTE bits = PatternRow(m_style, y);
        for (int x = 0; x < 8; ++x) row[x] = (bits & (0x80 >> x)) ? fore : back;
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
    // The pattern holds its own reference to the surface, so this only gives up the local one and
    // the tile lives as long as the pattern.
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    // Nearest sampling keeps the hatch pixels hard instead of blending fore and back colour at
    // their edges.
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    // Pattern space is device space: the pattern stays put however the world is transformed.
    cairo_matrix_t cm;
    // A pattern matrix maps user space to pattern space, so passing 'world' without inverting it
    // makes pattern coordinates equal device coordinates. At a world scale of 2, user x = 4 is
    // device x = 8 and falls on tile column 0 again.
    ToCairo(world, &cm);
    cairo_pattern_set_matrix(p, &cm);
    return p;
}

// ---- TransformedBrush ----

Status TransformedBrush::SetTransform(const Matrix* matrix) {
    // A refused matrix leaves the current transform in place. Success returns Ok without clearing
    // a status recorded earlier.
    if (!matrix || !matrix->IsInvertible()) return Set(InvalidParameter);
    m_transform = *matrix;
    return Ok;
}
Status TransformedBrush::MultiplyTransform(const Matrix* matrix, MatrixOrder order) {
    // This and the three methods below hand back the matrix operation's status without recording
    // it in m_lastStatus.
    return m_transform.Multiply(matrix, order);
}
Status TransformedBrush::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
    return m_transform.Translate(dx, dy, order);
}
Status TransformedBrush::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) { return m_transform.Scale(sx, sy, order); }
Status TransformedBrush::RotateTransform(REAL angle, MatrixOrder order) { return m_transform.Rotate(angle, order); }

// ---- GradientBrush ----

Status GradientBrush::SetBlend(const REAL* blendFactors, const REAL* blendPositions, INT count) {
    // Checked before anything is changed, so a failed call keeps the previous blend.
    if (CheckBlend(blendFactors, blendPositions, count) != Ok) return Set(InvalidParameter);
    // Resetting the whole blend removes preset colours: factors and presets are alternatives, and
    // whichever was set last applies.
    m_blend = GradientBlend();
    m_blend.factors.assign(blendFactors, blendFactors + count);
    m_blend.positions.assign(blendPositions, blendPositions + count);
    return Ok;
}

// Zero when no factors were set, and also while preset colours are in use.
INT GradientBrush::GetBlendCount() const { return INT(m_blend.factors.size()); }

Status GradientBrush::SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, INT count) {
    if (!presetColors || !blendPositions || count < 2 || blendPositions[0] != 0.0f ||
        blendPositions[count - 1] != 1.0f)
        return Set(InvalidParameter);
    // Clears any factors, so GetBlendCount goes back to 0 once presets are set.
    m_blend = GradientBlend();
    m_blend.presetColors.assign(presetColors, presetColors + count);
    m_blend.presetPositions.assign(blendPositions, blendPositions + count);
    return Ok;
}

// Focus and scale outside 0..1 are clamped rather than refused, so there is no failing case. The
// triangular version behaves the same way.
Status GradientBrush::SetBlendBellShape(REAL focus, REAL scale) {
    ShapeBlend(m_blend, focus, scale, true);
    return Ok;
}

Status GradientBrush::SetBlendTriangularShape(REAL focus, REAL scale) {
    ShapeBlend(m_blend, focus, scale, false);
    return Ok;
}

// ---- LinearGradientBrush ----

LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                                         const Color& color2)
    : GradientBrush(BrushTypeLinearGradient, WrapModeTile), m_start(point1), m_end(point2), m_colors{color1, color2} {
    // For this constructor the rectangle is the box spanned by the two points, which has zero
    // width or height when the axis is vertical or horizontal.
    m_rect = RectF(std::min(point1.X, point2.X), std::min(point1.Y, point2.Y), std::fabs(point2.X - point1.X),
                   std::fabs(point2.Y - point1.Y));
    // Coinciding points define no direction. OutOfMemory here stands for unusable geometry, not
    // for a failed allocation.
    if (point1 == point2) m_lastStatus = OutOfMemory;
}

void LinearGradientBrush::SetAxis(const RectF& rect, const PointF& origin, double gx, double gy) {
    // The colour position is the affine function dot(g, p - origin); a Cairo linear gradient from
    // origin to origin + g / |g|^2 gives exactly that.
    m_rect = rect;
    // g is the change of colour position per unit of distance, and the end point is where that
    // position reaches 1. With gx = 1/200 and gy = 0, g2 is 1/40000 and gx / g2 = 200, so the axis
    // is 200 units long.
    double g2 = gx * gx + gy * gy;
    m_start = origin;
    if (g2 > 0)
        m_end = PointF(REAL(origin.X + gx / g2), REAL(origin.Y + gy / g2));
    else
        m_end = PointF(origin.X + 1, origin.Y);
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : GradientBrush(BrushTypeLinearGradient, WrapModeTile), m_colors{color1, color2} {
    if (rect.Width == 0 || rect.Height == 0) m_lastStatus = OutOfMemory;
    // A side of zero length counts as 1 so the divisions below stay finite; the status already
    // reports the bad rectangle.
    double w = rect.Width ? rect.Width : 1, h = rect.Height ? rect.Height : 1;
    switch (mode) {
        case LinearGradientModeVertical: SetAxis(rect, PointF(rect.X, rect.Y), 0, 1 / h); break;
        case LinearGradientModeForwardDiagonal:
            // Each side contributes half, so the position is 0 at the top left, 1 at the bottom
            // right and 0.5 at the other two corners. For a 100 x 50 rectangle g is (0.005, 0.01)
            // and the axis ends 40 right and 80 down from the origin: the midline runs through the
            // corners, so the axis itself needn't follow the diagonal.
            SetAxis(rect, PointF(rect.X, rect.Y), 0.5 / w, 0.5 / h);
            break;
        case LinearGradientModeBackwardDiagonal:
            // Starts at the top right corner and runs left and down, hence the negative x
            // component.
            SetAxis(rect, PointF(rect.X + rect.Width, rect.Y), -0.5 / w, 0.5 / h);
            break;
        default: SetAxis(rect, PointF(rect.X, rect.Y), 1 / w, 0); break;
    }
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                                         bool isAngleScalable)
    : GradientBrush(BrushTypeLinearGradient, WrapModeTile), m_colors{color1, color2} {
    if (rect.Width == 0 || rect.Height == 0) m_lastStatus = OutOfMemory;
    double w = rect.Width ? rect.Width : 1, h = rect.Height ? rect.Height : 1;
    double a = double(angle) * kPi / 180.0;
    double c = std::cos(a), s = std::sin(a);
    // At multiples of 90 degrees cos or sin comes out as a tiny non-zero value. Snapping it to 0
    // gives a gradient exactly along one axis and keeps rounding noise from deciding the sign
    // tests that choose the origin.
    if (std::fabs(c) < 1e-12) c = 0;
    if (std::fabs(s) < 1e-12) s = 0;
    // Along the direction, colour 1 at the first corner reached and colour 2 at the last.
    double gx, gy;
    if (isAngleScalable) {
        // The span is measured in a unit square, then each component is divided by its side. At 45
        // degrees on 100 x 50 this gives (0.005, 0.01), the same as the forward diagonal mode.
        double span = std::fabs(c) + std::fabs(s);
        gx = c / span / w;
        gy = s / span / h;
    } else {
        // The span is the rectangle's extent along the true direction. At 45 degrees on 100 x 50
        // both components become 1/150, so the far corner, 100 + 50 away, is at position 1.
        double span = std::fabs(c) * w + std::fabs(s) * h;
        gx = c / span;
        gy = s / span;
    }
    // The signs pick the corner the direction meets first. At 180 degrees c is -1 and s is 0, so
    // the gradient starts at the top right corner.
    PointF origin(REAL(c >= 0 ? rect.X : rect.X + w), REAL(s >= 0 ? rect.Y : rect.Y + h));
    SetAxis(rect, origin, gx, gy);
}

Status LinearGradientBrush::SetLinearColors(const Color& color1, const Color& color2) {
    m_colors[0] = color1;
    m_colors[1] = color2;
    return Ok;
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const {
    // Set works in a const method because m_lastStatus is mutable.
    if (!colors) return Set(InvalidParameter);
    colors[0] = m_colors[0];
    colors[1] = m_colors[1];
    return Ok;
}

Status LinearGradientBrush::GetBlend(REAL* blendFactors, REAL* blendPositions, INT count) const {
    // count is the room in the caller's arrays. More than needed is accepted, and just the stored
    // entries are written; with no factors set, nothing is.
    if (!blendFactors || !blendPositions || count < GetBlendCount()) return Set(InvalidParameter);
    std::copy(m_blend.factors.begin(), m_blend.factors.end(), blendFactors);
    std::copy(m_blend.positions.begin(), m_blend.positions.end(), blendPositions);
    return Ok;
}

INT LinearGradientBrush::GetInterpolationColorCount() const { return INT(m_blend.presetColors.size()); }

Status LinearGradientBrush::GetInterpolationColors(Color* presetColors, REAL* blendPositions, INT count) const {
    if (!presetColors || !blendPositions || count < GetInterpolationColorCount()) return Set(InvalidParameter);
    std::copy(m_blend.presetColors.begin(), m_blend.presetColors.end(), presetColors);
    std::copy(m_blend.presetPositions.begin(), m_blend.presetPositions.end(), blendPositions);
    return Ok;
}

// The axis is in brush space and the pattern matrix carries it to user space, so 'world' isn't
// needed.
cairo_pattern_t* LinearGradientBrush::CreatePattern(const Matrix&) const {
    cairo_pattern_t* p = cairo_pattern_create_linear(m_start.X, m_start.Y, m_end.X, m_end.Y);
    std::vector<double> pos = BlendPositions(m_blend);
    if (!m_blend.factors.empty() || !m_blend.presetColors.empty()) {
        // BlendAt is linear between these positions apart from rounding, so one stop at each is
        // enough for Cairo to reproduce the blend.
        for (double t : pos) AddStop(p, t, BlendAt(m_blend, m_colors[0], m_colors[1], t));
    } else {
        AddStop(p, 0, m_colors[0]);
        AddStop(p, 1, m_colors[1]);
    }
    cairo_pattern_set_extend(p, GradientExtend(m_wrap));
    SetBrushSpace(p, m_transform);
    return p;
}

// ---- PathGradientBrush ----

PathGradientBrush::PathGradientBrush(const GraphicsPath* path)
    : GradientBrush(BrushTypePathGradient, WrapModeClamp) {
    // Returning early leaves the path and surround colours empty; CreatePattern then builds a mesh
    // without patches, which paints nothing.
    if (!path || path->GetPointCount() < 2) {
        m_lastStatus = OutOfMemory;
        return;
    }
    Init(*path);
}

PathGradientBrush::PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode)
    : GradientBrush(BrushTypePathGradient, wrapMode) {
    if (!points || count < 2) {
        m_lastStatus = OutOfMemory;
        return;
    }
    // The points go into a temporary path, which Init copies into m_path, so the caller's array
    // isn't needed afterwards.
    GraphicsPath path;
    path.AddPolygon(points, count);
    Init(path);
}

void PathGradientBrush::Init(const GraphicsPath& path) {
    m_path = path;
    // A single white entry serves all boundary points until SetSurroundColors replaces it.
    m_surround.assign(1, Color(0xFFFFFFFF));
    // Centre: the area centroid of the flattened boundary (the middle of a rectangle or ellipse).
    double ax = 0, ay = 0, area = 0, sx = 0, sy = 0;
    size_t n = 0;
    for (const auto& f : detail::FlattenFigures(path, 0.25)) {
        const auto& p = f.points;
        for (size_t i = 0; i < p.size(); ++i) {
            const PointF& a = p[i];
            const PointF& b = p[(i + 1) % p.size()];
            // The cross products add up to twice the signed area, so the weighted sums are divided
            // by 3 * area rather than 6. For a 10 x 20 rectangle at the origin area is 400, ax is
            // 6000 and ay is 12000, which gives the centre (5, 10). Reversed winding flips the
            // sign of both sums and cancels out.
            double cross = double(a.X) * b.Y - double(b.X) * a.Y;
            area += cross;
            ax += (double(a.X) + b.X) * cross;
            ay += (double(a.Y) + b.Y) * cross;
            sx += a.X;
            sy += a.Y;
            ++n;
        }
    }
    // A boundary that encloses no area, such as points on one line, would divide by about zero;
    // the plain average of its points is used instead.
    if (std::fabs(area) > 1e-9)
        m_center = PointF(REAL(ax / (3 * area)), REAL(ay / (3 * area)));
    else if (n)
        m_center = PointF(REAL(sx / n), REAL(sy / n));
}

Status PathGradientBrush::SetSurroundColors(const Color* colors, INT* count) {
    // Fewer colours than points are fine, but more are refused. The count passed in is left as it
    // is, since all of the colours are taken.
    if (!colors || !count || *count <= 0 || *count > GetPointCount()) return Set(InvalidParameter);
    m_surround.assign(colors, colors + *count);
    return Ok;
}

Status PathGradientBrush::GetSurroundColors(Color* colors, INT* count) const {
    // On entry count is the room in the array, on return the number of colours written. That is
    // the number stored, which can be less than the number of points.
    if (!colors || !count || *count < GetSurroundColorCount()) return Set(InvalidParameter);
    std::copy(m_surround.begin(), m_surround.end(), colors);
    *count = GetSurroundColorCount();
    return Ok;
}

// Counts the points stored in the path, Bezier control points included, not those of the flattened
// outline.
INT PathGradientBrush::GetPointCount() const { return m_path.GetPointCount(); }

Status PathGradientBrush::GetRectangle(RectF* rect) const {
    Status s = m_path.GetBounds(rect);
    if (s == Ok && rect) {
        Matrix t = m_transform;
        // All four corners are transformed because a rotation or shear can make any of them the
        // extreme one. The result is the upright box around the transformed bounds.
        PointF c[4] = {{rect->X, rect->Y}, {rect->GetRight(), rect->Y}, {rect->X, rect->GetBottom()},
                       {rect->GetRight(), rect->GetBottom()}};
        t.TransformPoints(c, 4);
        REAL l = c[0].X, tp = c[0].Y, r = l, b = tp;
        for (auto& p : c) {
            l = std::min(l, p.X);
            tp = std::min(tp, p.Y);
            r = std::max(r, p.X);
            b = std::max(b, p.Y);
        }
        *rect = RectF(l, tp, r - l, b - tp);
    }
    return s;
}

cairo_pattern_t* PathGradientBrush::CreatePattern(const Matrix&) const {
    cairo_pattern_t* p = cairo_pattern_create_mesh();
    // Boundary points with their surround colours: a stored point takes the colour of its index (the
    // last colour repeats); points inside a flattened Bezier take a mix of its two ends' colours.
    auto surround = [&](size_t i) {
        // Covers a brush whose constructor failed before Init stored a colour; without it, size()
        // - 1 would wrap around.
        if (m_surround.empty()) return Color(0xFFFFFFFF);
        return m_surround[std::min(i, m_surround.size() - 1)];
    };
    struct Rim {
        PointF p;
        Color c;
    };
    std::vector<std::vector<Rim>> figures;
    const auto& pts = m_path.Points();
    const auto& types = m_path.Types();
    for (size_t i = 0; i < pts.size(); ++i) {
        // The mask strips flag bits, such as the one that marks a closed figure, so that only the
        // kind of point is compared.
        BYTE kind = types[i] & PathPointTypePathTypeMask;
        // The check for no figures yet makes sure back() has something to return in the branches
        // below.
        if (kind == PathPointTypeStart || figures.empty()) {
            figures.emplace_back();
            figures.back().push_back({pts[i], surround(i)});
        } else if (kind == PathPointTypeBezier && i + 2 < pts.size()) {
            std::vector<PointF> flat;
            // Bezier points come in threes, two controls and the end point; the curve starts at
            // the point before them, which is already in the figure.
            detail::FlattenBezier(pts[i - 1], pts[i], pts[i + 1], pts[i + 2], 0.25, flat);
            // Indices i - 1 and i + 2 are the curve's ends, so surround colours given for the two
            // control points aren't used.
            Color c0 = surround(i - 1), c1 = surround(i + 2);
            // The share k + 1 over the size starts above 0 and reaches exactly 1 at the last
            // point: four points get 0.25, 0.5, 0.75 and 1.
            for (size_t k = 0; k < flat.size(); ++k)
                figures.back().push_back({flat[k], Lerp(c0, c1, double(k + 1) / flat.size())});
            // Together with the loop's own increment this steps over the whole group of three.
            i += 2;
        } else {
            figures.back().push_back({pts[i], surround(i)});
        }
    }
    // Rings from the boundary (position 0) to the centre (position 1); the centre colour's share
    // follows the blend.
    std::vector<double> rings = BlendPositions(m_blend);
    auto colourAt = [&](const Color& rim, double t) { return BlendAt(m_blend, rim, m_centerColor, t); };
    auto corner = [&](int n, const Color& c) {
        cairo_mesh_pattern_set_corner_color_rgba(p, n, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0,
                                                 c.GetA() / 255.0);
    };
    const double cx = m_center.X, cy = m_center.Y;
    for (const auto& fig : figures) {
        size_t n = fig.size();
        if (n < 2) continue;
        // The modulo joins the last point to the first, so open figures are closed as well.
        for (size_t i = 0; i < n; ++i) {
            const Rim& a = fig[i];
            const Rim& b = fig[(i + 1) % n];
            // A figure that repeats its first point at the end would otherwise add patches of no
            // width.
            if (a.p == b.p) continue;
            for (size_t r = 0; r + 1 < rings.size(); ++r) {
                double t0 = rings[r], t1 = rings[r + 1];
                // Moves a boundary point the share t of the way to the centre. At t = 1 both ends
                // of an edge land on the centre, so the innermost patch is really a triangle.
                auto at = [&](const PointF& q, double t) {
                    return std::pair<double, double>(q.X + (cx - q.X) * t, q.Y + (cy - q.Y) * t);
                };
                auto a0 = at(a.p, t0), b0 = at(b.p, t0), b1 = at(b.p, t1), a1 = at(a.p, t1);
                // Cairo accepts sides and corner colours only between begin_patch and end_patch.
                // Three lines are enough, as it closes the fourth side itself, and corners 0 to 3
                // follow the order in which the points were given: a0, b0, b1, a1.
                cairo_mesh_pattern_begin_patch(p);
                cairo_mesh_pattern_move_to(p, a0.first, a0.second);
                cairo_mesh_pattern_line_to(p, b0.first, b0.second);
                cairo_mesh_pattern_line_to(p, b1.first, b1.second);
                cairo_mesh_pattern_line_to(p, a1.first, a1.second);
                corner(0, colourAt(a.c, t0));
                corner(1, colourAt(b.c, t0));
                corner(2, colourAt(b.c, t1));
                corner(3, colourAt(a.c, t1));
                cairo_mesh_pattern_end_patch(p);
            }
        }
    }
    SetBrushSpace(p, m_transform);
    return p;
}

// ---- TextureBrush ----

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode) : TransformedBrush(BrushTypeTextureFill, wrapMode) {
    Init(image, nullptr, nullptr);
}

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode, const RectF& dstRect)
    : TransformedBrush(BrushTypeTextureFill, wrapMode) {
    Init(image, &dstRect, nullptr);
}

TextureBrush::TextureBrush(Image* image, const RectF& dstRect, const ImageAttributes* imageAttributes)
    : TransformedBrush(BrushTypeTextureFill, WrapModeTile) {
    Init(image, &dstRect, imageAttributes);
}

TextureBrush::TextureBrush(const Image* image, WrapMode wrapMode, SharedPixels)
    : TransformedBrush(BrushTypeTextureFill, wrapMode) {
    cairo_surface_t* pixels = image ? image->GetCairoSurface() : nullptr;
    // An image without pixels can't be tiled, so it is refused like a null one.
    if (!pixels || cairo_image_surface_get_width(pixels) <= 0 || cairo_image_surface_get_height(pixels) <= 0) {
        m_lastStatus = InvalidParameter;
        return;
    }
    // Finishes any drawing still pending on the image before its pixels are used as a source.
    cairo_surface_flush(pixels);
    // The added reference keeps the surface alive after the image is gone; the destructor gives it
    // back.
    m_texture = cairo_surface_reference(pixels);
}

TextureBrush::TextureBrush(const TextureBrush& o) : TransformedBrush(o) {
    // The mirrored tile isn't taken over: m_tile starts as null in the copy and is built again
    // when needed, so no surface is released twice.
    m_texture = o.m_texture ? cairo_surface_reference(o.m_texture) : nullptr;  // pixels are never changed
}

TextureBrush::~TextureBrush() {
    if (m_tile) cairo_surface_destroy(m_tile);
    if (m_texture) cairo_surface_destroy(m_texture);
}

// A null src means the whole image. The surface from CopySurface belongs to the brush, and a null
// result is reported through the status.
void TextureBrush::Init(Image* image, const RectF* src, const ImageAttributes* attributes) {
    if (!image || !image->GetCairoSurface()) {
        m_lastStatus = InvalidParameter;
        return;
    }
    m_texture = detail::CopySurface(image->GetCairoSurface(), src, attributes);
    if (!m_texture) m_lastStatus = InvalidParameter;
}

Image* TextureBrush::GetImage() const {
    // A brush without a texture still returns an object, so callers can delete the result without
    // a separate case.
    if (!m_texture) return new Bitmap(0, 0);
    cairo_surface_flush(m_texture);
    return new Bitmap(cairo_image_surface_get_width(m_texture), cairo_image_surface_get_height(m_texture),
                      cairo_image_surface_get_stride(m_texture), PixelFormat32bppPARGB,
                      cairo_image_surface_get_data(m_texture));
}

// The returned surface stays the brush's own and must not be destroyed by the caller. Needs a
// texture, which CreatePattern checks first.
cairo_surface_t* TextureBrush::Tile() const {
    bool fx = m_wrap == WrapModeTileFlipX || m_wrap == WrapModeTileFlipXY;
    bool fy = m_wrap == WrapModeTileFlipY || m_wrap == WrapModeTileFlipXY;
    if (!fx && !fy) return m_texture;
    // SetWrapMode only changes m_wrap, so the cached tile is compared with the mode it was built
    // for and replaced when they differ. Patterns made from the old tile hold their own reference.
    if (m_tile && m_tileMode == m_wrap) return m_tile;
    if (m_tile) cairo_surface_destroy(m_tile);
    // One tile of the mirrored pattern: the texture, then its mirror images to the right and below.
    int w = cairo_image_surface_get_width(m_texture), h = cairo_image_surface_get_height(m_texture);
    m_tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fx ? 2 * w : w, fy ? 2 * h : h);
    m_tileMode = m_wrap;
    cairo_t* cr = cairo_create(m_tile);
    for (int j = 0; j < (fy ? 2 : 1); ++j)
        for (int i = 0; i < (fx ? 2 : 1); ++i) {
            cairo_save(cr);
            cairo_matrix_t m;
            // The mirror maps x to 2w - x. With w = 10, x = 10 stays at 10 and x = 0 goes to 20,
            // so the copy fills 10..20 and its edge pixels meet the matching ones of the original.
            cairo_matrix_init(&m, i ? -1 : 1, 0, 0, j ? -1 : 1, i ? 2.0 * w : 0, j ? 2.0 * h : 0);
            cairo_transform(cr, &m);
            // Set after the transform because Cairo fixes a source to the user space in force at
            // that moment; set earlier, the texture would not be mirrored.
            cairo_set_source_surface(cr, m_texture, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            // SOURCE stores the texture's pixels with their alpha as they are, instead of blending
            // them over the tile.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    cairo_destroy(cr);
    return m_tile;
}

cairo_pattern_t* TextureBrush::CreatePattern(const Matrix&) const {
    // A fully transparent colour stands in when there is no texture, and Tile is not reached with
    // a null surface.
    if (!m_texture) return cairo_pattern_create_rgba(0, 0, 0, 0);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(Tile());
    // The flips are already part of the tile, so plain repetition covers all tiling modes. Clamp
    // uses NONE, which leaves everything outside the single image transparent.
    cairo_pattern_set_extend(p, m_wrap == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
    SetBrushSpace(p, m_transform);
    return p;
}

}  // namespace Gdiplus
