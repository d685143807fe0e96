/*
 * Small copyable values that own no resources, together with the status codes returned by the
 * drawing classes. A colour is one packed 32-bit word whose channels are shifted in and out.
 * Rectangles store an origin and a size and compute their right and bottom edges on demand; those
 * edges lie outside the area. Sizes are not normalised, so a negative width or height is kept, and
 * the float rectangle's IsEmptyArea is what tells whether a result has any area.
 */
#pragma once
// Value types of the drawing layer: colours, points, sizes and rectangles in float world units.
// y grows downwards; angles are in degrees and turn clockwise on screen.
#include <algorithm>
#include <cstdint>

namespace Gdiplus {

using REAL = float;
using ARGB = uint32_t;
using BYTE = uint8_t;
using INT = int32_t;

// Success is zero, so a nonzero status means failure. The numbers match those of the GDI+ Status
// enumeration.
enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, ObjectBusy = 4,
              InsufficientBuffer = 5, NotImplemented = 6, Win32Error = 7, WrongState = 8, Aborted = 9,
              FileNotFound = 10, ValueOverflow = 11, AccessDenied = 12, UnknownImageFormat = 13 };

// 32-bit ARGB colour 0xAARRGGBB.
class Color {
public:
    // Green has its channel at 0x80, half strength, as in the web colour of that name. Transparent
    // is white with alpha 0, so it does not equal a colour of value 0.
    enum : ARGB { Black = 0xFF000000, White = 0xFFFFFFFF, Red = 0xFFFF0000, Green = 0xFF008000, Blue = 0xFF0000FF,
                  Transparent = 0x00FFFFFF };
    // The default is opaque black, not a zero word.
    Color() : m_argb(Black) {}
    // The word is taken whole, alpha included: 0x00FF0000 gives red with alpha 0, which is fully
    // transparent.
    Color(ARGB argb) : m_argb(argb) {}  // NOLINT: implicit like the platform's
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}

    // The narrowing cast does the masking: for 0x80FF4020, GetG shifts to 0x80FF40 and keeps 0x40.
    BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(m_argb); }
    BYTE GetAlpha() const { return GetA(); }
    BYTE GetRed() const { return GetR(); }
    BYTE GetGreen() const { return GetG(); }
    BYTE GetBlue() const { return GetB(); }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }

    // Windows colour reference 0x00BBGGRR.
    uint32_t ToCOLORREF() const { return uint32_t(GetR()) | (uint32_t(GetG()) << 8) | (uint32_t(GetB()) << 16); }
    // A colour reference carries no alpha, so the result is opaque: 0x00204080 becomes 0xFF804020.
    // A translucent colour sent through ToCOLORREF and back therefore loses its transparency.
    void SetFromCOLORREF(uint32_t rgb) { m_argb = MakeARGB(255, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        // Each channel is widened to unsigned before the shift; a BYTE would promote to signed
        // int, and an alpha of 128 or more would run into the sign bit.
        return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
    }
    // Alpha counts too, so two invisible colours with different RGB values are unequal.
    friend bool operator==(const Color& x, const Color& y) { return x.m_argb == y.m_argb; }

private:
    ARGB m_argb;
};

struct PointF {
    REAL X = 0, Y = 0;
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    PointF operator+(const PointF& o) const { return {X + o.X, Y + o.Y}; }
    PointF operator-(const PointF& o) const { return {X - o.X, Y - o.Y}; }
    // The comparison is exact, with no tolerance for rounding in computed coordinates.
    bool Equals(const PointF& o) const { return X == o.X && Y == o.Y; }
    friend bool operator==(const PointF& a, const PointF& b) { return a.X == b.X && a.Y == b.Y; }
};

struct Point {
    INT X = 0, Y = 0;
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
    friend bool operator==(const Point& a, const Point& b) { return a.X == b.X && a.Y == b.Y; }
};

struct SizeF {
    REAL Width = 0, Height = 0;
    SizeF() = default;
    SizeF(REAL w, REAL h) : Width(w), Height(h) {}
    // Both sides must be zero: a size of 5 by 0 is not empty here, while a RectF of that size has
    // an empty area.
    bool Empty() const { return Width == 0 && Height == 0; }
};

struct RectF {
    REAL X = 0, Y = 0, Width = 0, Height = 0;
    RectF() = default;
    RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
    RectF(const PointF& p, const SizeF& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}

    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    void GetLocation(PointF* p) const { *p = PointF(X, Y); }
    void GetSize(SizeF* s) const { *s = SizeF(Width, Height); }
    void GetBounds(RectF* r) const { *r = *this; }
    // One side at or below zero is enough, which also covers the negative sizes that Intersect can
    // produce.
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    // Left and top edges are inside, right and bottom are not, so a point on the border shared by
    // two adjoining rectangles belongs to just one of them.
    bool Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    bool Contains(const PointF& p) const { return Contains(p.X, p.Y); }
    // The centre stays put while each side moves by the delta. Negative deltas shrink, and can go
    // past zero: width 10 with dx -6 becomes -2.
    void Inflate(REAL dx, REAL dy) { X -= dx; Y -= dy; Width += 2 * dx; Height += 2 * dy; }
    void Offset(REAL dx, REAL dy) { X += dx; Y += dy; }
    bool Equals(const RectF& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    bool IntersectsWith(const RectF& r) const {
        // Strict comparisons mean that rectangles which merely touch, such as 0 to 10 and 10 to
        // 20, do not intersect.
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() && GetBottom() > r.GetTop();
    }
    // The edges are computed before c is written, so c may be the same object as a or b. Spans 0
    // to 10 and 6 to 16 give X 6 and width 4. When they are apart, say 0 to 10 and 12 to 20, c
    // still receives X 12 and width -2, and the result is false.
    static bool Intersect(RectF& c, const RectF& a, const RectF& b) {
        REAL l = std::max(a.X, b.X), t = std::max(a.Y, b.Y);
        REAL r = std::min(a.GetRight(), b.GetRight()), btm = std::min(a.GetBottom(), b.GetBottom());
        c = RectF(l, t, r - l, btm - t);
        return !c.IsEmptyArea();
    }
    // Empty inputs still take part: a default rectangle joined with (50, 50, 10, 10) gives (0, 0,
    // 60, 60). Start an accumulated union from the first real rectangle, not from a default one.
    static bool Union(RectF& c, const RectF& a, const RectF& b) {
        REAL l = std::min(a.X, b.X), t = std::min(a.Y, b.Y);
        REAL r = std::max(a.GetRight(), b.GetRight()), btm = std::max(a.GetBottom(), b.GetBottom());
        c = RectF(l, t, r - l, btm - t);
        return !c.IsEmptyArea();
    }
    friend bool operator==(const RectF& a, const RectF& b) { return a.Equals(b); }
};

struct Rect {
    INT X = 0, Y = 0, Width = 0, Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    // The sum must fit in INT, as signed overflow is undefined.
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
};

}  // namespace Gdiplus
