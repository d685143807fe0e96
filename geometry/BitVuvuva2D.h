#pragma once
// BitVuvuva2D: a grid of int cells used as a mask, with Scanline runs and the BitEdge record.
//
// The cell in column x and row y is element x + y * width of the cell array. Width and height are
// plain numbers until ReBuild sizes the array. The "unchecked" operations skip the grid test (so
// x = width reaches the next row's first cell) but every access is checked against the array: an
// element outside it throws std::out_of_range and changes nothing.
#include <vector>

#include "platform/FrameworkTypes.h"

namespace RazevoVari {

// A horizontal run of cells: columns x to x + length - 1 of row y.
class Scanline {
public:
    Scanline() = default;
    Scanline(int x, int y, int length) : m_x(x), m_y(y), m_length(length) {}

    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetLength() const { return m_length; }
    void SetX(int x) { m_x = x; }
    void SetY(int y) { m_y = y; }
    void SetLength(int length) { m_length = length; }

    int IsEquals(const Scanline& s) const { return m_x == s.m_x && m_y == s.m_y && m_length == s.m_length ? 1 : 0; }
    int operator==(const Scanline& s) const { return IsEquals(s); }

private:
    int m_x = 0;
    int m_y = 0;
    int m_length = 0;
};

struct BitEdge {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    BitEdge() = default;
    BitEdge(int a, int b, int c, int d) : x1(a), y1(b), x2(c), y2(d) {}
};

class BitVuvuva2D {
public:
    BitVuvuva2D() = default;
    // width x height cells, all 0.
    BitVuvuva2D(int width, int height);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The numbers only; ReBuild resizes.
    void SetWidth(int w) { m_width = w; }
    void SetHeight(int h) { m_height = h; }
    // Resizes the cells to width x height, all 0.
    void ReBuild();
    // 1 when width or height is 0.
    int IsEmpty() const { return m_width == 0 || m_height == 0 ? 1 : 0; }
    const std::vector<int>& GetBitArray() const { return m_cells; }

    // 1 when (x, y) lies in the width x height grid.
    int CheckBounds(int x, int y) const;
    // Every cell of the grid becomes v.
    void Clear(int v);

    // 0 outside the grid.
    int GetValue(int x, int y) const;
    int GetUnchecked(int x, int y) const { return m_cells[Index(x, y)]; }
    void SetValue(int x, int y, int v) { m_cells[Index(x, y)] = v; }
    void SetUnchecked(int x, int y, int v) { SetValue(x, y, v); }
    // Columns left to right - 1 of rows top to bottom - 1.
    void SetValue(const CRect& r, int v);
    void SetUnchecked(const CRect& r, int v) { SetValue(r, v); }
    void SetValue(const Scanline& s, int v);

    // Toggles a cell of the grid (0 becomes 1, anything else 0); cells outside the grid are left alone.
    void Invert(int x, int y);
    void Invert(const CPoint& p) { Invert(p.x, p.y); }
    void Invert(const CRect& r);
    void Invert(const Scanline& s);
    void InvertUnchecked(int x, int y);
    void InvertUnchecked(const CRect& r);
    void InvertUnchecked(const Scanline& s);

private:
    // The element of (x, y); throws std::out_of_range outside the cell array.
    size_t Index(int x, int y) const;
    // Throws unless every element of the rectangle's rows lies in the cell array.
    void CheckRect(const CRect& r) const;

    std::vector<int> m_cells;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace RazevoVari
