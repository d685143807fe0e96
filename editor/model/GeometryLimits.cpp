#include "editor/model/GeometryLimits.h"

#include <string>

#include "geometry/Bound.h"
#include "platform/Archive.h"
#include "platform/GdiplusMatrix.h"

namespace GeometryLimits {

bool InRange(const Gdiplus::Matrix& m) {
    float e[6];
    m.GetElements(e);
    for (float v : e)
        if (!InRange(v)) return false;
    Gdiplus::Matrix inverse = m;
    if (inverse.Invert() != Gdiplus::Ok) return false;
    inverse.GetElements(e);
    for (int i = 0; i < 4; ++i)
        if (!InRange(e[i])) return false;
    return true;
}

bool InRange(const RazevoVari::Bound& contour) {
    POSITION pos = contour.GetPointHeadPosition();
    for (int i = 0; i < contour.GetPointCount(); ++i) {
        const RazevoVari::Vuvuva2D v = contour.GetPointNext(pos);
        if (!InRange(v.x) || !InRange(v.y)) return false;
    }
    return true;
}

void Require(bool inRange, const char* what) {
    if (!inRange) throw CArchiveException(CArchiveException::badFormat, std::string(what) + " lies beyond the drawing's reach");
}

}  // namespace GeometryLimits
