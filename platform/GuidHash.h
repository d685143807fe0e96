#pragma once
// A hash of a GUID for unordered containers: all sixteen bytes mixed (the time-based GUIDs of one
// process differ mostly in Data1, and those of a file may differ anywhere).
#include <cstddef>
#include <cstdint>

#include "platform/Guid.h"

struct GuidHash {
    size_t operator()(const GUID& g) const {
        const uint64_t a = g.Data1 | (uint64_t(g.Data2) << 32) | (uint64_t(g.Data3) << 48);
        uint64_t b = 0;
        for (uint8_t byte : g.Data4) b = (b << 8) | byte;
        const uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
        return size_t(h ^ (h >> 31));
    }
};
