/*
 * Turns the numbers kept in attribute records into pens, caps and brushes, mostly by range checks
 * and table lookups. CreateStylePen makes the pen for a line style, taking the custom patterns
 * from LineDashTable. Arrow heads are looked up in ArrowCatalogue, built by MakeArrowCap and put
 * on an existing pen by SetArrowCap, which reads the pen's current cap, so plain caps have to be
 * set before arrows. CreateFillBrush maps a fill kind to a solid, hatch or gradient brush.
 */
#include "attributes/records/PenAndBrush.h"

#include <cfloat>
#include <cmath>
#include <cwchar>
#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

using namespace Gdiplus;

const LineDash LineDashTable[16] = {
    {{5, 2, 5, 2, 1, 2}, 6},    // style 6
    {{12, 2, 2, 2}, 4},         // 7
    {{12, 2, 2, 2, 2, 2}, 6},   // 8
    {{2, 2}, 2},                // 9
    {{4, 4}, 2},                // 10
    {{2, 2, 1, 2}, 4},          // 11
    {{2, 2, 1, 2, 1, 2}, 6},    // 12
    {{2, 2, 2, 2, 1, 2}, 6},    // 13
    {{6, 2, 1, 2}, 4},          // 14
    {{6, 2, 1, 2, 1, 2}, 6},    // 15
    {{8, 4}, 2},                // 16
    {{1, 3}, 2},                // 17
    {{8, 4, 1, 4}, 4},          // 18
    {{8, 4, 1, 4, 1, 4}, 6},    // 19
    {{8, 4, 8, 4, 1, 4}, 6},    // 20
    {{20, 4, 4, 4}, 4},         // 21
};

namespace {

// row is not checked here: CreateStylePen passes 0-15 for styles 6-21 and SetPenDashStyle 0-15 for
// indices 5-20. The count limits the pattern to the lengths in use; the rest of the ten are zero.
void SetCustomDashes(Pen* pen, int row) {
    const LineDash& dash = LineDashTable[row];
    pen->SetDashStyle(DashStyleCustom);
    pen->SetDashPattern(dash.lengths, dash.count);
}

// ---- Arrow heads ---------------------------------------------------------------------------------
// Cap frame: units of the pen width, the line arriving along the y axis and ending at the origin;
// negative y lies back along the line.

struct CapStep {
    enum Kind { Line, Close, Ellipse, Rectangle, Triangle } kind;
    // Read by kind: two end points for Line, x, y, width and height for Ellipse and Rectangle,
    // three corners for Triangle, nothing for Close.
    REAL v[6];
};
constexpr CapStep L(REAL a, REAL b, REAL c, REAL d) { return {CapStep::Line, {a, b, c, d, 0, 0}}; }
// Ends the current figure so that the next line does not join on to it. Closing also draws an edge
// back to the figure's start, which is why a chevron such as the first one in style 14 retraces
// its second arm to the tip: the closing edge then falls on the first arm instead of across the
// opening.
constexpr CapStep C() { return {CapStep::Close, {}}; }
constexpr CapStep E(REAL x, REAL y, REAL w, REAL h) { return {CapStep::Ellipse, {x, y, w, h, 0, 0}}; }
constexpr CapStep R(REAL x, REAL y, REAL w, REAL h) { return {CapStep::Rectangle, {x, y, w, h, 0, 0}}; }
constexpr CapStep T(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3) {
    return {CapStep::Triangle, {x1, y1, x2, y2, x3, y3}};
}

struct ArrowHead {
    enum Kind { Adjustable, Stroke, Fill } kind;
    // Adjustable arrows: height, width, filled, middle inset.
    REAL height, width;
    bool filled;
    REAL middleInset;
    // Path-built caps: the base inset and the figures.
    REAL inset;
    std::vector<CapStep> steps;
};

ArrowHead Adjustable(REAL h, REAL w, bool filled, REAL middle = 0) {
    return {ArrowHead::Adjustable, h, w, filled, middle, 0, {}};
}
// The inset is how far the line stops short of its end, in pen widths. Style 10 is an open circle
// from y -8 to 0 and uses 8, so the line ends at the rim; the filled circle of style 11 uses 4 and
// the line ends hidden at its centre.
ArrowHead Stroke(REAL inset, std::initializer_list<CapStep> steps) {
    return {ArrowHead::Stroke, 0, 0, false, 0, inset, steps};
}
ArrowHead Fill(REAL inset, std::initializer_list<CapStep> steps) {
    return {ArrowHead::Fill, 0, 0, false, 0, inset, steps};
}

// Styles 1-42 at indices 1-42.
const std::vector<ArrowHead>& ArrowCatalogue() {
    // Built once, on the first call. The position in the list is the arrow style, and MakeArrowCap
    // checks only against ARROW_STYLE_COUNT before indexing, so the list needs an entry for every
    // number below that.
    static const std::vector<ArrowHead> heads = {
        {},  // 0: none
        Adjustable(6, 6, false),
        Adjustable(4, 4, true),
        Adjustable(6, 6, false),
        Adjustable(6, 6, true),
        Adjustable(10, 5, false),
        Adjustable(10, 5, true),
        Adjustable(5, 5, true, 3),
        Adjustable(8, 8, true, 4),
        Adjustable(10, 10, true, 4),
        Stroke(8, {E(-4, -8, 8, 8)}),  // 10
        Fill(4, {E(-4, -8, 8, 8)}),
        Stroke(0, {L(-4, -4, 0, 0), L(0, 0, 4, -4)}),
        Stroke(4, {L(-4, 0, 0, -4), L(0, -4, 4, 0)}),
        Stroke(0, {L(-4, -8, 0, -4), L(0, -4, 4, -8), L(4, -8, 0, -4), C(), L(-4, -4, 0, 0), L(0, 0, 4, -4)}),
        Stroke(4, {L(-4, -4, 0, -8), L(0, -8, 4, -4), L(4, -4, 0, -8), C(), L(-4, 0, 0, -4), L(0, -4, 4, 0)}),
        Stroke(0, {L(-4, -12, 0, -8), L(0, -8, 4, -12), L(4, -12, 0, -8), C(), L(-4, -8, 0, -4), L(0, -4, 4, -8),
                   L(4, -8, 0, -4), C(), L(-4, -4, 0, 0), L(0, 0, 4, -4)}),
        Stroke(4, {L(-4, -8, 0, -12), L(0, -12, 4, -8), L(4, -8, 0, -12), C(), L(-4, -4, 0, -8), L(0, -8, 4, -4),
                   L(4, -4, 0, -8), C(), L(-4, 0, 0, -4), L(0, -4, 4, 0)}),
        Stroke(3, {R(-3, -3, 6, 6)}),
        Fill(2, {R(-2, -2, 4, 4)}),
        Stroke(8, {L(0, 0, -4, -4), L(-4, -4, 0, -8), L(0, -8, 4, -4), L(4, -4, 0, 0)}),  // 20
        Fill(6, {L(0, 0, -3, -3), L(-3, -3, 0, -6), L(0, -6, 3, -3), L(3, -3, 0, 0)}),
        Stroke(12, {L(0, 0, -4, -6), L(-4, -6, 0, -12), L(0, -12, 4, -6), L(4, -6, 0, 0)}),
        Fill(11, {L(0, 0, -3, -6), L(-3, -6, 0, -12), L(0, -12, 3, -6), L(3, -6, 0, 0)}),  // inset 11, not 12
        Stroke(24, {E(-4, -8, 8, 8), L(0, -8, -4, -16), L(-4, -16, 0, -24), L(0, -24, 4, -16), L(4, -16, 0, -8)}),
        Stroke(8, {E(-4, -8, 8, 8), L(-4, -12, 4, -12)}),
        Stroke(8, {E(-4, -8, 8, 8), L(-4, -12, 4, -12), C(), L(-4, -14, 4, -14)}),
        Stroke(8, {E(-4, -8, 8, 8), L(-4, -12, 4, -12), C(), L(-4, -14, 4, -14), C(), L(-4, -16, 4, -16)}),
        Stroke(29, {T(0, 0, -5, -14, 5, -14), C(), T(0, -15, -5, -29, 5, -29)}),
        Fill(14, {T(0, 0, -3, -7, 3, -7), C(), T(0, -7, -3, -14, 3, -14)}),
        Stroke(16, {L(-4, 0, 0, -8), C(), L(0, -8, 0, 0), C(), L(0, -8, 4, 0), E(-4, -16, 8, 8)}),  // 30
        Stroke(16, {L(0, 0, 0, -8), C(), L(-4, -4, 4, -4), E(-4, -16, 8, 8)}),
        Stroke(8, {L(-4, 0, 0, -8), C(), L(0, -8, 0, 0), C(), L(0, -8, 4, 0), C(), L(-4, -12, 4, -12)}),
        Stroke(0, {L(-4, -4, 4, -4), C()}),
        Stroke(0, {L(-4, -4, 4, -4), C(), L(-4, -6, 4, -6)}),
        Stroke(0, {L(-4, -4, 4, -4), C(), L(-4, -6, 4, -6), C(), L(-4, -8, 4, -8), C()}),
        Stroke(0, {L(-4, -8, 4, -4)}),
        Stroke(0, {L(-4, -4, 4, -8)}),
        Stroke(8, {L(-4, 0, 4, 0), L(4, 0, 0, -8), C()}),
        Stroke(0, {L(0, -8, 4, -8), L(4, -8, 0, 0)}),
        Stroke(0, {L(0, -12, 6, -12), L(6, -12, 0, 0)}),  // 40
        Stroke(0, {L(0, -8, -4, -8), L(-4, -8, 0, 0)}),
        Stroke(0, {L(0, -12, -6, -12), L(-6, -12, 0, 0)}),
    };
    return heads;
}

void AddSteps(GraphicsPath& path, const std::vector<CapStep>& steps) {
    for (const CapStep& s : steps) {
        const REAL* v = s.v;
        switch (s.kind) {
        case CapStep::Line: path.AddLine(v[0], v[1], v[2], v[3]); break;
        case CapStep::Close: path.CloseFigure(); break;
        case CapStep::Ellipse: path.AddEllipse(v[0], v[1], v[2], v[3]); break;
        case CapStep::Rectangle: path.AddRectangle(RectF(v[0], v[1], v[2], v[3])); break;
        case CapStep::Triangle: {
            const PointF pts[3] = {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}};
            path.AddPolygon(pts, 3);
            break;
        }
        }
    }
}

// The cap for the arrow style over the given base cap, or null.
CustomLineCap* MakeArrowCap(int style, LineCap baseCap) {
    if (style <= 0 || style >= ARROW_STYLE_COUNT) return nullptr;
    const ArrowHead& head = ArrowCatalogue()[style];
    if (head.kind == ArrowHead::Adjustable) {
        auto* cap = new (std::nothrow) AdjustableArrowCap(head.height, head.width, head.filled);
        if (cap && head.middleInset != 0) cap->SetMiddleInset(head.middleInset);
        return cap;
    }
    GraphicsPath path(FillModeAlternate);
    AddSteps(path, head.steps);
    const bool fill = head.kind == ArrowHead::Fill;
    // Exactly one path is given: a filled head passes it as the fill path, an outlined head as the
    // stroke path.
    return new (std::nothrow) CustomLineCap(fill ? &path : nullptr, fill ? nullptr : &path, baseCap, head.inset);
}

void SetArrowCap(Pen* pen, int style, float size, bool atStart) {
    if (!pen) return;
    std::unique_ptr<CustomLineCap> cap(MakeArrowCap(style, atStart ? pen->GetStartCap() : pen->GetEndCap()));
    if (!cap) return;
    pen->SetLineJoin(LineJoinRound);
    // Head sizes are in pen widths and the scale multiplies them: style 2 is 4 by 4, so with size
    // 2 on a pen 3 wide it comes out 24 by 24.
    cap->SetWidthScale(size);
    // cap is deleted on return, which works because a GDI+ pen clones the custom cap it is given.
    if (atStart) pen->SetCustomStartCap(cap.get());
    else pen->SetCustomEndCap(cap.get());
}

// r is one period of the gradient, not the area to paint; wrap decides how it repeats beyond r.
LinearGradientBrush* Linear(const RectF& r, Color c1, Color c2, LinearGradientMode mode, WrapMode wrap) {
    auto* brush = new (std::nothrow) LinearGradientBrush(r, c1, c2, mode);
    if (brush) brush->SetWrapMode(wrap);
    return brush;
}

// A path gradient over one closed figure: back at the centre point, fore along the boundary.
PathGradientBrush* Radial(const GraphicsPath& boundary, PointF centre, Color fore, Color back) {
    auto* brush = new (std::nothrow) PathGradientBrush(&boundary);
    if (!brush) return nullptr;
    brush->SetCenterPoint(centre);
    brush->SetCenterColor(back);
    INT count = 1;
    brush->SetSurroundColors(&fore, &count);
    return brush;
}

}  // namespace

Pen* CreateStylePen(int style, Color color, float width, int cap) {
    // Only the upper end is refused: 0 and negative styles pass both tests below and keep the new
    // pen's solid line.
    if (style >= LINE_STYLE_COUNT) return nullptr;
    auto* pen = new (std::nothrow) Pen(color, 1.0f);
    if (!pen) return nullptr;
    pen->SetUnit(UnitWorld);
    if (style >= 1 && style <= 5) pen->SetDashStyle(static_cast<DashStyle>(style - 1));
    else if (style >= 6) SetCustomDashes(pen, style - 6);
    pen->SetWidth(width);
    // Cap values outside 0-3 name no cap; the pen keeps its flat ends then.
    if (cap >= 0 && cap <= 3) {
        pen->SetEndCap(static_cast<LineCap>(cap));
        pen->SetStartCap(static_cast<LineCap>(cap));
        pen->SetDashCap(static_cast<DashCap>(cap));
    }
    pen->SetLineJoin(LineJoinRound);
    return pen;
}

void SetPenDashStyle(Pen* pen, int index) {
    // index is the style minus 1, so 20 is the last one accepted: it is style 21 and, less 5,
    // table row 15.
    if (!pen || index < 0 || index >= LINE_STYLE_COUNT - 1) return;
    if (index < 5) pen->SetDashStyle(static_cast<DashStyle>(index));
    else SetCustomDashes(pen, index - 5);
}

void SetLineStartArrowCap(Pen* pen, int arrowStyle, float size) { SetArrowCap(pen, arrowStyle, size, true); }
void SetLineEndArrowCap(Pen* pen, int arrowStyle, float size) { SetArrowCap(pen, arrowStyle, size, false); }

Brush* CreateFillBrush(int kind, float x, float y, float w, float h, Color fore, Color back, float xCentre,
                       float yCentre, float angle) {
    const RectF r(x, y, w, h);
    if (kind == 1) return new (std::nothrow) SolidBrush(fore);
    if (kind >= 2 && kind <= 53) return new (std::nothrow) HatchBrush(static_cast<HatchStyle>(kind - 2), fore, back);
    if (kind >= 54 && kind <= 57)
        return Linear(r, fore, back, static_cast<LinearGradientMode>(kind - 54), WrapModeTile);
    switch (kind) {
    // The gradient covers half the width and is mirrored into the other half: with x 0 and w 100
    // it runs from fore at 0 to back at 50 and returns to fore at 100.
    case 58: return Linear(RectF(x, y, w * 0.5f, h), fore, back, LinearGradientModeHorizontal, WrapModeTileFlipX);
    case 59: return Linear(RectF(x, y, w, h * 0.5f), fore, back, LinearGradientModeVertical, WrapModeTileFlipX);
    case 60:
        // A quarter of the rectangle, flipped both ways, puts fore at the four corners and back in
        // the middle; kind 61 swaps the two.
        return Linear(RectF(x, y, w * 0.5f, h * 0.5f), fore, back, LinearGradientModeForwardDiagonal,
                      WrapModeTileFlipXY);
    case 61:
        return Linear(RectF(x, y, w * 0.5f, h * 0.5f), back, fore, LinearGradientModeForwardDiagonal,
                      WrapModeTileFlipXY);
    case 62: {
        GraphicsPath boundary;
        boundary.AddRectangle(r);
        return Radial(boundary, PointF(x + w * xCentre / 100, y + h * yCentre / 100), fore, back);
    }
    case 63: {
        // The circle passes through the rectangle's corners, since a path gradient by default
        // paints nothing outside its boundary. A 30 by 40 rectangle gives radius 25.
        const float radius = 0.5f * std::sqrt(w * w + h * h);
        const float cx = x + 0.5f * w, cy = y + 0.5f * h;
        GraphicsPath boundary;
        boundary.AddEllipse(cx - radius, cy - radius, 2 * radius, 2 * radius);
        // The percentages run over the circle's bounding square, not over the rectangle as for
        // kind 62: with a 30 by 40 rectangle, xCentre 0 lies 10 to the left of x.
        const PointF centre(cx - radius + 2 * radius * xCentre / 100, cy - radius + 2 * radius * yCentre / 100);
        return Radial(boundary, centre, fore, back);
    }
    // The angle is taken as it is; false keeps GDI+ from scaling it by the rectangle's
    // proportions.
    case 64: return new (std::nothrow) LinearGradientBrush(r, back, fore, angle, false);
    default: return nullptr;
    }
}

TextureBrush* CreateTextureBrush(Image* image, WrapMode wrap, RectF source) {
    if (!image) return nullptr;
    // A side that is zero, negative or not a number fails this test and selects the whole image.
    if (source.Width > FLT_EPSILON && source.Height > FLT_EPSILON)
        return new (std::nothrow) TextureBrush(image, wrap, source);
    return new (std::nothrow) TextureBrush(image, wrap);
}

int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid) {
    if (!mimeType || !clsid) return -1;
    UINT count = 0, size = 0;
    if (GetImageEncodersSize(&count, &size) != Ok || size == 0 || count == 0) return -1;
    std::vector<ImageCodecInfo> encoders;
    try {
        // size is in bytes and can exceed count entries, because the strings the entries point to
        // lie in the same buffer. The division rounds up: if an entry took 100 bytes, a size of
        // 250 would give 3 elements.
        encoders.resize((size + sizeof(ImageCodecInfo) - 1) / sizeof(ImageCodecInfo));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (encoders.size() < count || GetImageEncoders(count, size, encoders.data()) != Ok) return -1;
    for (UINT i = 0; i < count; ++i) {
        const wchar_t* mime = encoders[i].MimeType;
        if (mime && std::wcscmp(mime, mimeType) == 0) {
            *clsid = encoders[i].Clsid;
            return static_cast<int>(i);
        }
    }
    return -1;
}
