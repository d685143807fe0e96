#pragma once
// Small value types of the framework that the libraries pass around: list positions, integer points and
// rectangles, and GdiDevice, the integer drawing calls of a device context (a current pen, lines,
// rectangles, arcs, text) through which the geometry library marks its points and edges.
//
// Integer coordinates are device or page units, y grows downwards. A rectangle is left, top, right,
// bottom; its right and bottom edges lie outside it.
#include <cstdint>
#include <string>
#include <utility>

// An opaque place in a list (CList); null means "no element".
struct PositionTag;
using POSITION = PositionTag*;

struct CPoint {
    int x = 0;
    int y = 0;
    CPoint() = default;
    CPoint(int px, int py) : x(px), y(py) {}
    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
};

struct CSize {
    int cx = 0;
    int cy = 0;
    CSize() = default;
    CSize(int w, int h) : cx(w), cy(h) {}
    friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    CRect() = default;
    CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool PtInRect(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    friend bool operator==(const CRect& a, const CRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// A Windows colour reference 0x00BBGGRR.
using COLORREF = uint32_t;
constexpr COLORREF MakeColorRef(uint8_t r, uint8_t g, uint8_t b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}

// A cosmetic pen of the device context.
struct CPen {
    enum Style { solid = 0, dash = 1, dot = 2 };
    int style = solid;
    int width = 1;  // device units; 0 draws one pixel wide
    COLORREF color = 0;
    friend bool operator==(const CPen& a, const CPen& b) {
        return a.style == b.style && a.width == b.width && a.color == b.color;
    }
};

// The integer drawing calls of a device context, with a current pen; each drawing target (a window's
// or a picture's device context, a recording in tests) implements them.
class GdiDevice {
public:
    virtual ~GdiDevice() = default;

    // Makes 'pen' current and returns the pen that was current before.
    virtual CPen SelectPen(const CPen& pen) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A line from the current position to (x, y), which becomes the current position.
    virtual void LineTo(int x, int y) = 0;
    // The outline of the rectangle (left, top)-(right, bottom) with the current pen.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // The arc of the ellipse inscribed in the box, counter-clockwise on screen from the ray through
    // (xStart, yStart) to the ray through (xEnd, yEnd); equal rays give the whole ellipse.
    virtual void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) = 0;
    // UTF-8 text with its top-left corner at (x, y).
    virtual void TextOut(int x, int y, const std::string& text) = 0;
};
