#include "editor/model/GeometryLimits.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "attributes/records/LineStruct.h"
#include "attributes/records/ShadowStruct.h"
#include "editor/model/DrawCombo.h"
#include "geometry/Bound.h"
#include "platform/Archive.h"
#include "platform/GdiplusMatrix.h"

namespace GeometryLimits {

bool InRange(const Gdiplus::Matrix& m) {
    for (int i = 0; i < 6; ++i)
        if (!InRange(m.Data()[i])) return false;
    return true;
}

bool InRange(const LineStruct& line) {
    return InRange(line.GetLineWidth()) && InRange(line.GetLineStartArrowSize()) && InRange(line.GetLineEndArrowSize());
}

bool InRange(const ShadowStruct& shadow) { return InRange(shadow.GetXOffsert()) && InRange(shadow.GetYOffsert()); }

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

namespace {
// The memory of the last check's bytes, kept for the next store: a figure is often checked again
// soon, as large (a dropped group at the release), and a store that grows its buffer step by step
// copies its bytes and meets fresh pages at every step.
thread_local std::vector<uint8_t> t_room;
}  // namespace

bool ReadsBack(CDrawObj& figure) {
    try {
        std::unique_ptr<CArchive> room = CArchive::StoringInto(std::move(t_room));
        t_room.clear();
        CArchive& stored = *room;
        figure.Serialize(stored);
        // Read into an object of the figure's class: a group reads its members afresh.
        std::unique_ptr<CDrawObj> again;
        if (dynamic_cast<CDrawCombo*>(&figure))
            again = std::make_unique<CDrawCombo>();
        else
            again.reset(figure.Clone(figure.m_pCanvas, 1));
        // The stored bytes themselves are read: a copy of them would be another pass over as many.
        CArchive ar(stored.TakeBuffer());
        again->Serialize(ar);
        again->RecalcPath();
        t_room = ar.TakeBytes();
        CArchive::KeepAsRoom(t_room);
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
