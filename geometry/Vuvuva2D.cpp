/*
 * Gives a 2-D point its vector arithmetic, archive form and drawing. Both the CPoint conversion
 * and Draw reach integers through TruncToInt, so huge or NaN coordinates still give defined
 * pixels.
 */
#include "geometry/Vuvuva2D.h"

#include <climits>
#include <cmath>

#include "geometry/VuvuvaTolerance.h"
#include "platform/Archive.h"

namespace RazevoVari {

int TruncToInt(double v) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

Vuvuva2D& Vuvuva2D::operator=(const CPoint& p) {
    x = p.x;
    y = p.y;
    return *this;
}

void Vuvuva2D::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << x << y;
    else
        ar >> x >> y;
}

double Vuvuva2D::GetLen() const { return std::sqrt(x * x + y * y); }

bool Vuvuva2D::operator==(const Vuvuva2D& p) const { return disFrom(p) <= kSamePoint; }

Vuvuva2D::operator CPoint() const { return CPoint(TruncToInt(x + 0.5), TruncToInt(y + 0.5)); }

void Vuvuva2D::SetLen(double len) {
    double k = len / GetLen();
    x *= k;
    y *= k;
}

void Vuvuva2D::SetUnit() {
    double l = GetLen();
    x /= l;
    y /= l;
}

void Vuvuva2D::SetAngle(double a) {
    // Taken before x changes, since y needs the old length too.
    double l = GetLen();
    x = l * std::cos(a);
    y = l * std::sin(a);
}

Vuvuva2D Vuvuva2D::Rotate(double a) const {
    double c = std::cos(a), s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
}

double Vuvuva2D::GetAngle() const {
    // Keeps near-zero x out of the division; the sign of y alone decides.
    if (-kEpsilon < x && x < kEpsilon) return y >= 0 ? kHalfPi : -kHalfPi;
    double a = std::atan(y / x);
    // atan covers only the right half-plane: (-1, -1) gives pi/4, plus pi is 5pi/4.
    if (x < 0) return a + kPi;
    if (y < 0) return a + k2Pi;
    return a;
}

void Vuvuva2D::Draw(GdiDevice* dc, int mode) const {
    if (!dc) return;
    CPoint p = *this;
    CPen old;
    if (mode == 1) old = dc->SelectPen(CPen{CPen::solid, 1, MakeColorRef(255, 0, 0)});
    // A centre at 10 spans 8 to 11.
    dc->Rectangle(TruncToInt(p.x - 2.0), TruncToInt(p.y - 2.0), TruncToInt(p.x + 1.0), TruncToInt(p.y + 1.0));
    if (mode == 1) dc->SelectPen(old);
}

}  // namespace RazevoVari
