#pragma once
// Helpers of the line figure tests: contour record bytes and float fields.
#include <cstring>
#include <vector>

#include "../ShapeTestUtil.h"
#include "geometry/Bound.h"

namespace ShapeTest {

inline void PutF32(std::vector<uint8_t>& b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// The contour in its record form.
inline std::vector<uint8_t> ContourBytes(const RazevoVari::Bound& contour) {
    RazevoVari::Bound copy = contour;
    CArchive ar;
    copy.Serialize(ar);
    return ar.GetBuffer();
}

// The last n bytes of the figure's record.
inline std::vector<uint8_t> Tail(CDrawObj& obj, size_t n) {
    const std::vector<uint8_t> all = Stored(obj);
    return n > all.size() ? all : std::vector<uint8_t>(all.end() - long(n), all.end());
}

inline bool Finite(Gdiplus::PointF p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

}  // namespace ShapeTest
