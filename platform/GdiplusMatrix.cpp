/*
 * Builds, composes, inverts and applies six-element affine matrices. Translate, Scale, Rotate,
 * Shear and Multiply each lay out their transform as six doubles and hand it to Combine, which
 * picks the operand order for Mul and narrows the product back to REAL. RotateAt gathers its three
 * steps in a temporary matrix and joins that in one go. The point methods rewrite the caller's
 * array in place.
 */
#include "platform/GdiplusMatrix.h"

#include <cmath>

#include "platform/ClampedInt.h"

namespace Gdiplus {

namespace {

// Row-vector product r = a * b of affine matrices given as m11, m12, m21, m22, dx, dy.
void Mul(const double* a, const double* b, double* r) {
    // The product is gathered in t first, so r may be the same array as a or b.
    double t[6];
    t[0] = a[0] * b[0] + a[1] * b[2];
    t[1] = a[0] * b[1] + a[1] * b[3];
    t[2] = a[2] * b[0] + a[3] * b[2];
    t[3] = a[2] * b[1] + a[3] * b[3];
    t[4] = a[4] * b[0] + a[5] * b[2] + b[4];
    t[5] = a[4] * b[1] + a[5] * b[3] + b[5];
    for (int i = 0; i < 6; ++i) r[i] = t[i];
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

Matrix::Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : m_{m11, m12, m21, m22, dx, dy} {}

Matrix::Matrix(const RectF& rect, const PointF* dstplg) {
    // Without target points, or with a side of 0 that would divide by zero below, the matrix stays
    // the identity.
    if (!dstplg || rect.Width == 0 || rect.Height == 0) return;
    double m11 = (double(dstplg[1].X) - dstplg[0].X) / rect.Width;
    double m12 = (double(dstplg[1].Y) - dstplg[0].Y) / rect.Width;
    double m21 = (double(dstplg[2].X) - dstplg[0].X) / rect.Height;
    double m22 = (double(dstplg[2].Y) - dstplg[0].Y) / rect.Height;
    // The offset is what is left once the linear part has carried rect's corner. With rect (10, 0,
    // 20, 10) and targets (0, 0), (40, 0), (0, 10), m11 is 2 and dx is 0 - 2 * 10 = -20.
    double dx = dstplg[0].X - m11 * rect.X - m21 * rect.Y;
    double dy = dstplg[0].Y - m12 * rect.X - m22 * rect.Y;
    SetElements(REAL(m11), REAL(m12), REAL(m21), REAL(m22), REAL(dx), REAL(dy));
}

Status Matrix::GetElements(REAL* m) const {
    if (!m) return InvalidParameter;
    for (int i = 0; i < 6; ++i) m[i] = m_[i];
    return Ok;
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
    m_[0] = m11; m_[1] = m12; m_[2] = m21; m_[3] = m22; m_[4] = dx; m_[5] = dy;
    return Ok;
}

Status Matrix::Reset() { return SetElements(1, 0, 0, 1, 0, 0); }

void Matrix::Combine(const double* t, MatrixOrder order) {
    double cur[6], r[6];
    for (int i = 0; i < 6; ++i) cur[i] = m_[i];
    // In row-vector form the left operand acts first. On a scale by 2, appending a translation by
    // 5 gives x' = 2x + 5, while prepending it gives 2x + 10.
    if (order == MatrixOrderAppend)
        Mul(cur, t, r);
    else
        Mul(t, cur, r);
    for (int i = 0; i < 6; ++i) m_[i] = REAL(r[i]);
}

Status Matrix::Multiply(const Matrix* matrix, MatrixOrder order) {
    if (!matrix) return InvalidParameter;
    double t[6];
    // Copied out before Combine writes, so a matrix can be multiplied by itself.
    for (int i = 0; i < 6; ++i) t[i] = matrix->m_[i];
    Combine(t, order);
    return Ok;
}

Status Matrix::Translate(REAL offsetX, REAL offsetY, MatrixOrder order) {
    const double t[6] = {1, 0, 0, 1, offsetX, offsetY};
    Combine(t, order);
    return Ok;
}

Status Matrix::Scale(REAL scaleX, REAL scaleY, MatrixOrder order) {
    const double t[6] = {scaleX, 0, 0, scaleY, 0, 0};
    Combine(t, order);
    return Ok;
}

Status Matrix::Rotate(REAL angle, MatrixOrder order) {
    double a = double(angle) * kPi / 180.0;
    double c = std::cos(a), s = std::sin(a);
    // Exact values at multiples of 90 degrees keep axis-aligned results exact.
    if (std::fmod(double(angle), 90.0) == 0) {
        // In double, cos of 90 degrees comes out near 6e-17 rather than 0; rounding leaves 0, 1 or
        // -1.
        c = std::round(c);
        s = std::round(s);
    }
    const double t[6] = {c, s, -s, c, 0, 0};
    Combine(t, order);
    return Ok;
}

Status Matrix::RotateAt(REAL angle, const PointF& center, MatrixOrder order) {
    Matrix t;
    // Appended in the order they act: center to the origin, the turn, then back. Built apart, the
    // whole can go before or after the current matrix as one transform.
    t.Translate(-center.X, -center.Y, MatrixOrderAppend);
    t.Rotate(angle, MatrixOrderAppend);
    t.Translate(center.X, center.Y, MatrixOrderAppend);
    return Multiply(&t, order);
}

Status Matrix::Shear(REAL shearX, REAL shearY, MatrixOrder order) {
    const double t[6] = {1, shearY, shearX, 1, 0, 0};
    Combine(t, order);
    return Ok;
}

Status Matrix::Invert() {
    double a = m_[0], b = m_[1], c = m_[2], d = m_[3], e = m_[4], f = m_[5];
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return InvalidParameter;
    // The last two terms carry the negated offset through the inverse linear part: a scale by 2
    // with dx 10 inverts to a scale by 0.5 with dx -20 / 4 = -5.
    double r[6] = {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
    for (int i = 0; i < 6; ++i) m_[i] = REAL(r[i]);
    return Ok;
}

Status Matrix::TransformPoints(PointF* pts, INT count) const {
    if (!pts || count < 0) return InvalidParameter;
    for (INT i = 0; i < count; ++i) {
        // Both coordinates are read before X is overwritten, since the new Y needs the old X.
        double x = pts[i].X, y = pts[i].Y;
        pts[i].X = REAL(m_[0] * x + m_[2] * y + m_[4]);
        pts[i].Y = REAL(m_[1] * x + m_[3] * y + m_[5]);
    }
    return Ok;
}

Status Matrix::TransformPoints(Point* pts, INT count) const {
    if (!pts || count < 0) return InvalidParameter;
    for (INT i = 0; i < count; ++i) {
        double x = pts[i].X, y = pts[i].Y;
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        pts[i].X = ClampedInt(std::round(m_[0] * x + m_[2] * y + m_[4]));
        pts[i].Y = ClampedInt(std::round(m_[1] * x + m_[3] * y + m_[5]));
    }
    return Ok;
}

Status Matrix::TransformVectors(PointF* pts, INT count) const {
    if (!pts || count < 0) return InvalidParameter;
    for (INT i = 0; i < count; ++i) {
        double x = pts[i].X, y = pts[i].Y;
        // A vector is a difference of two points, in which the offset cancels out.
        pts[i].X = REAL(m_[0] * x + m_[2] * y);
        pts[i].Y = REAL(m_[1] * x + m_[3] * y);
    }
    return Ok;
}

bool Matrix::IsIdentity() const {
    return m_[0] == 1 && m_[1] == 0 && m_[2] == 0 && m_[3] == 1 && m_[4] == 0 && m_[5] == 0;
}

bool Matrix::IsInvertible() const {
    // The same determinant and test as in Invert, so true here means that Invert will succeed.
    double det = double(m_[0]) * m_[3] - double(m_[1]) * m_[2];
    return det != 0 && std::isfinite(det);
}

bool Matrix::Equals(const Matrix* matrix) const {
    if (!matrix) return false;
    // Compared exactly, without a tolerance: two routes to the same transform can differ by
    // rounding, and a NaN element makes a matrix unequal even to itself.
    for (int i = 0; i < 6; ++i)
        if (m_[i] != matrix->m_[i]) return false;
    return true;
}

}  // namespace Gdiplus
