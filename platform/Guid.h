#pragma once
// GUID with the Windows memory layout (Data1..Data4), as stored in files and storage class ids.
#include <array>
#include <compare>
#include <cstdint>

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4{};

    bool IsNil() const { return *this == GUID{}; }
    friend bool operator==(const GUID&, const GUID&) = default;
    friend auto operator<=>(const GUID&, const GUID&) = default;
};
using CLSID = GUID;

// A new time-based (version 1) GUID: its timestamp (in Data1, Data2 and Data3) grows with every
// call in the process, and its clock sequence and node (Data4) are chosen at random once per
// process. No two calls in a process give the same value, nor the same first 31 characters of
// text. It costs no system call beyond reading the clock.
GUID NewGuid();
// NewGuidUnlessStored() while a StoredGuidScope is alive on this thread: the nil GUID, for objects
// made only to read a record that carries their GUID (a fresh one would be overwritten at once).
GUID NewGuidUnlessStored();
class StoredGuidScope {
public:
    StoredGuidScope() { ++s_depth; }
    ~StoredGuidScope() { --s_depth; }
    StoredGuidScope(const StoredGuidScope&) = delete;
    StoredGuidScope& operator=(const StoredGuidScope&) = delete;
    static bool Active() { return s_depth > 0; }

private:
    static thread_local int s_depth;
};
// The 16 bytes of the in-memory layout (Data1, Data2, Data3 little-endian, then Data4) and back.
std::array<uint8_t, 16> GuidToBytes(const GUID& g);
GUID GuidFromBytes(const uint8_t* bytes16);
