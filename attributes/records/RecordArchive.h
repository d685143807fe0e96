#pragma once
// Helpers shared by the attribute records' archive forms: ints and floats are 4 bytes little-endian,
// a colour is its four bytes alpha, red, green, blue in that order.
#include <cstdint>
#include <string>

#include "platform/Archive.h"
#include "platform/GdiplusTypes.h"

namespace RecordArchive {

inline void WriteColor(CArchive& ar, const Gdiplus::Color& c) {
    ar << c.GetA() << c.GetR() << c.GetG() << c.GetB();
}

inline Gdiplus::Color ReadColor(CArchive& ar) {
    uint8_t a, r, g, b;
    ar >> a >> r >> g >> b;
    return Gdiplus::Color(a, r, g, b);
}

// Stores or loads one int / float / colour according to the archive's direction.
inline void Exchange(CArchive& ar, int& v) {
    if (ar.IsStoring()) ar << static_cast<int32_t>(v);
    else { int32_t t; ar >> t; v = t; }
}
inline void Exchange(CArchive& ar, float& v) {
    if (ar.IsStoring()) ar << v;
    else ar >> v;
}
inline void Exchange(CArchive& ar, Gdiplus::Color& v) {
    if (ar.IsStoring()) WriteColor(ar, v);
    else v = ReadColor(ar);
}
inline void Exchange(CArchive& ar, std::string& v) {
    if (ar.IsStoring()) ar << v;
    else ar >> v;
}

}  // namespace RecordArchive
