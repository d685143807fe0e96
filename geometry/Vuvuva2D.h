#pragma once
// Vuvuva2D: the one type for 2-D points and vectors.
#include "platform/FrameworkTypes.h"

class CArchive;
class CMatrix;

namespace RazevoVari {

class Vuvuva2D {
public:
    double y = 0;
    double x = 0;

    Vuvuva2D() = default;
    Vuvuva2D(double px, double py) : y(py), x(px) {}
    Vuvuva2D(const Vuvuva2D&) = default;
    // No virtual members: a point is two doubles and nothing more, and a contour keeps its vertices
    // by the hundred thousand.

    Vuvuva2D& operator=(const Vuvuva2D&) = default;
    Vuvuva2D& operator=(const CPoint& p);

    // Archive form: x then y as 8-byte doubles.
    void Serialize(CArchive& ar);

    void Set(double px, double py) { x = px; y = py; }
    Vuvuva2D* Clone() const { return new Vuvuva2D(*this); }

    Vuvuva2D operator+(const Vuvuva2D& v) const { return {x + v.x, y + v.y}; }
    Vuvuva2D operator+(const CPoint& p) const { return {x + p.x, y + p.y}; }
    Vuvuva2D operator-(const Vuvuva2D& v) const { return {x - v.x, y - v.y}; }
    Vuvuva2D operator-(const CPoint& p) const { return {x - p.x, y - p.y}; }
    Vuvuva2D operator*(double k) const { return {x * k, y * k}; }
    Vuvuva2D operator/(double k) const { return {x / k, y / k}; }
    // Dot product.
    double operator*(const Vuvuva2D& v) const { return x * v.x + y * v.y; }
    // Cross product x1*y2 - y1*x2: positive when v lies counter-clockwise from this vector in a
    // y-up frame (clockwise on screen).
    double operator^(const Vuvuva2D& v) const { return x * v.y - y * v.x; }

    double GetLen() const;
    double disFrom(const Vuvuva2D& p) const { return (*this - p).GetLen(); }

    // Points within kSamePoint of each other are equal.
    bool operator==(const Vuvuva2D& p) const;
    bool operator!=(const Vuvuva2D& p) const { return !(*this == p); }

    // Each coordinate plus 0.5, truncated toward zero (values beyond the int range are clamped).
    operator CPoint() const;

    // In place; no check for the zero vector (it gives non-finite components).
    void SetLen(double len);
    void SetUnit();
    void SetAngle(double a);
    // A copy turned by 'a' radians (counter-clockwise in a y-up frame).
    Vuvuva2D Rotate(double a) const;
    // The direction in [0, 2pi), except straight along negative y, which gives -pi/2; the zero
    // vector gives pi/2.
    double GetAngle() const;

    // Marks the point with a small square; mode 1 draws it with a red pen.
    void Draw(GdiDevice* dc, int mode) const;

    // Viewing and moving a point through a matrix: kept in the library's interface, they do nothing.
    void Get2DView(double, double, double) {}
    void Get2DView(CMatrix*) {}
    void Move(CMatrix*) {}
};

// Truncation toward zero of a page coordinate to an integer, clamped to the int range (NaN gives 0).
int TruncToInt(double v);

}  // namespace RazevoVari
