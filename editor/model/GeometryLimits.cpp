#include "editor/model/GeometryLimits.h"

#include <exception>
#include <memory>
#include <string>

#include "editor/model/DrawCombo.h"
#include "geometry/Bound.h"
#include "platform/GdiplusMatrix.h"

namespace GeometryLimits {

bool InRange(const Gdiplus::Matrix& m) {
    for (int i = 0; i < 6; ++i)
        if (!InRange(m.Data()[i])) return false;
    return true;
}

bool Inverse(const Gdiplus::Matrix& m, Gdiplus::Matrix& inverse) {
    if (!InRange(m)) return false;
    Gdiplus::Matrix inv = m;
    if (inv.Invert() != Gdiplus::Ok) return false;
    for (int i = 0; i < 4; ++i)
        if (!InRange(inv.Data()[i])) return false;
    inverse = inv;
    return true;
}

bool Invertible(const Gdiplus::Matrix& m) {
    Gdiplus::Matrix inverse;
    return Inverse(m, inverse);
}

bool InRange(const RazevoVari::Bound& contour) {
    POSITION pos = contour.GetPointHeadPosition();
    for (int i = 0; i < contour.GetPointCount(); ++i) {
        const RazevoVari::Vuvuva2D v = contour.GetPointNext(pos);
        if (!InRange(v.x) || !InRange(v.y)) return false;
    }
    return true;
}

bool ReadsBack(CDrawObj& figure) {
    try {
        CArchive stored;
        figure.Serialize(stored);
        // Read into an object of the figure's class: a group reads its members afresh.
        std::unique_ptr<CDrawObj> again;
        if (dynamic_cast<CDrawCombo*>(&figure))
            again = std::make_unique<CDrawCombo>();
        else
            again.reset(figure.Clone(figure.m_pCanvas, 1));
        CArchive ar(stored.GetBuffer().data(), stored.GetBuffer().size());
        again->Serialize(ar);
        again->RecalcPath();
        // As a group or a layer checks its members once read: bounds rebuilt included, and a group's
        // placement bounds.
        return InRange(again->GetPosition()) && InRange(again->GetWorldBounds()) &&
               InRange(CDrawCombo::PlacementBounds(*again));
    } catch (const std::exception&) {
        return false;
    }
}

void Require(bool inRange, const char* what) {
    if (!inRange) throw BeyondReach(std::string(what) + " lies beyond the drawing's reach");
}

}  // namespace GeometryLimits
