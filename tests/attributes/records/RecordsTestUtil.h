#pragma once
// Store/load helpers shared by the attribute record tests.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Archive.h"

namespace records_test {

template <class T> std::vector<uint8_t> Store(T& record) {
    CArchive ar;
    record.Serialize(ar);
    return ar.GetBuffer();
}

// Loads 'bytes' into 'record'; returns how many bytes were left unread.
template <class T> size_t LoadInto(T& record, const std::vector<uint8_t>& bytes) {
    CArchive ar(bytes);
    record.Serialize(ar);
    return ar.GetRemaining();
}

inline std::vector<uint8_t> Int(int32_t v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}
inline std::vector<uint8_t> Float(float v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}
// A colour as stored: alpha, red, green, blue.
inline std::vector<uint8_t> Argb(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}
inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace records_test
