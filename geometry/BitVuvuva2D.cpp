/*
 * Fills, reads and toggles the cells of an int mask held row after row in one array. Runs become
 * one-row rectangles, and cell access goes through Index, which throws outside the array. Width
 * and height can change without a resize, so ReBuild has to follow before the grid test and the
 * array agree again.
 */
#include "geometry/BitVuvuva2D.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

namespace RazevoVari {

namespace {

// The cells of a run as a one-row rectangle (ends beyond the int range are clamped).
CRect RunRect(const Scanline& s) {
    // A negative length counts as 0, which gives an empty rectangle.
    long long right = (long long)s.GetX() + std::max(s.GetLength(), 0);
    long long bottom = (long long)s.GetY() + 1;
    return CRect(s.GetX(), s.GetY(), int(std::min<long long>(right, INT_MAX)), int(std::min<long long>(bottom, INT_MAX)));
}

}  // namespace

BitVuvuva2D::BitVuvuva2D(int width, int height) : m_width(width), m_height(height) { ReBuild(); }

void BitVuvuva2D::ReBuild() {
    // The product is taken in long long because two int sizes can overflow an int; a negative size
    // counts as 0.
    long long n = (long long)std::max(m_width, 0) * std::max(m_height, 0);
    m_cells.assign(size_t(n), 0);
}

int BitVuvuva2D::CheckBounds(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height ? 1 : 0; }

void BitVuvuva2D::Clear(int v) { SetValue(CRect(0, 0, m_width, m_height), v); }

size_t BitVuvuva2D::Index(int x, int y) const {
    long long i = (long long)x + (long long)y * m_width;
    if (i < 0 || i >= (long long)m_cells.size())
        throw std::out_of_range("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the cell array");
    return size_t(i);
}

void BitVuvuva2D::CheckRect(const CRect& r) const {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // The rows' elements run from the top-left corner's to the bottom-right corner's.
    Index(r.left, r.top);
    Index(r.right - 1, r.bottom - 1);
    // Should the width be negative, the lowest and highest elements sit at these two corners
    // instead, so all four are tested.
    Index(r.right - 1, r.top);
    Index(r.left, r.bottom - 1);
}

// A cell inside the grid can still throw here if the sizes grew without a ReBuild.
int BitVuvuva2D::GetValue(int x, int y) const { return CheckBounds(x, y) ? m_cells[Index(x, y)] : 0; }

void BitVuvuva2D::SetValue(const CRect& r, int v) {
    // Checked as a whole before the first write, so a throw leaves no half-filled rectangle.
    CheckRect(r);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) m_cells[Index(x, y)] = v;
}

void BitVuvuva2D::SetValue(const Scanline& s, int v) {
    SetValue(RunRect(s), v);
}

void BitVuvuva2D::Invert(int x, int y) {
    if (!CheckBounds(x, y)) return;
    size_t i = Index(x, y);
    m_cells[i] = m_cells[i] ? 0 : 1;
}

void BitVuvuva2D::Invert(const CRect& r) {
    // Goes cell by cell through the grid test, so a rectangle that sticks out is clipped.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) Invert(x, y);
}

void BitVuvuva2D::Invert(const Scanline& s) { Invert(RunRect(s)); }

void BitVuvuva2D::InvertUnchecked(int x, int y) {
    size_t i = Index(x, y);
    m_cells[i] = m_cells[i] ? 0 : 1;
}

void BitVuvuva2D::InvertUnchecked(const CRect& r) {
    CheckRect(r);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) InvertUnchecked(x, y);
}

void BitVuvuva2D::InvertUnchecked(const Scanline& s) {
    InvertUnchecked(RunRect(s));
}

}  // namespace RazevoVari
