#pragma once
// 2-D affine matrix in row-vector form: x' = m11*x + m21*y + dx, y' = m12*x + m22*y + dy.
// Every composing operation takes an order: prepend (the default) applies the new transform before
// the existing one, append applies it after. Angles are in degrees, clockwise on screen (y down).
#include "platform/GdiplusEnums.h"

namespace Gdiplus {

class Matrix {
public:
    Matrix() = default;
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    // The matrix that maps rect's top-left, top-right and bottom-left corners onto dstplg[0..2].
    Matrix(const RectF& rect, const PointF* dstplg);

    Matrix* Clone() const { return new Matrix(*this); }

    // m[0..5] = m11, m12, m21, m22, dx, dy.
    Status GetElements(REAL* m) const;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    REAL OffsetX() const { return m_[4]; }
    REAL OffsetY() const { return m_[5]; }
    Status Reset();

    Status Multiply(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(REAL offsetX, REAL offsetY, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL scaleX, REAL scaleY, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status RotateAt(REAL angle, const PointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Shear(REAL shearX, REAL shearY, MatrixOrder order = MatrixOrderPrepend);
    // InvalidParameter (matrix unchanged) when the matrix is singular.
    Status Invert();

    Status TransformPoints(PointF* pts, INT count = 1) const;
    Status TransformPoints(Point* pts, INT count = 1) const;  // rounded to the nearest integer
    Status TransformVectors(PointF* pts, INT count = 1) const;  // without the offset

    bool IsIdentity() const;
    bool IsInvertible() const;
    bool Equals(const Matrix* matrix) const;
    Status GetLastStatus() const { return Ok; }

    // Elements in the order m11, m12, m21, m22, dx, dy. Arithmetic is done in double and stored as REAL.
    const REAL* Data() const { return m_; }

private:
    void Combine(const double* t, MatrixOrder order);
    REAL m_[6] = {1, 0, 0, 1, 0, 0};
};

}  // namespace Gdiplus
