#include "platform/Guid.h"

#include <uuid/uuid.h>

GUID NewGuid() {
    uuid_t u;
    uuid_generate_time(u);
    // uuid_t is big-endian text order; the GUID fields hold the same digits as numbers.
    GUID g;
    g.Data1 = (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | u[3];
    g.Data2 = static_cast<uint16_t>((u[4] << 8) | u[5]);
    g.Data3 = static_cast<uint16_t>((u[6] << 8) | u[7]);
    for (int i = 0; i < 8; ++i) g.Data4[i] = u[8 + i];
    return g;
}

thread_local int StoredGuidScope::s_depth = 0;

GUID NewGuidUnlessStored() { return StoredGuidScope::Active() ? GUID{} : NewGuid(); }

std::array<uint8_t, 16> GuidToBytes(const GUID& g) {
    std::array<uint8_t, 16> b{};
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(g.Data1 >> (8 * i));
    b[4] = static_cast<uint8_t>(g.Data2);
    b[5] = static_cast<uint8_t>(g.Data2 >> 8);
    b[6] = static_cast<uint8_t>(g.Data3);
    b[7] = static_cast<uint8_t>(g.Data3 >> 8);
    for (int i = 0; i < 8; ++i) b[8 + i] = g.Data4[i];
    return b;
}

GUID GuidFromBytes(const uint8_t* b) {
    GUID g;
    g.Data1 = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    g.Data2 = static_cast<uint16_t>(b[4] | (b[5] << 8));
    g.Data3 = static_cast<uint16_t>(b[6] | (b[7] << 8));
    for (int i = 0; i < 8; ++i) g.Data4[i] = b[8 + i];
    return g;
}
