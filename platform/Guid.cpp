#include "platform/Guid.h"

#include <atomic>
#include <chrono>
#include <random>

namespace {

// 100-nanosecond intervals between the start of the Gregorian calendar (1582-10-15), where the
// timestamps of time-based GUIDs count from, and the Unix epoch.
constexpr uint64_t kGregorianToUnix = 0x01B21DD213814000ull;

// What one process puts in every GUID besides the time: a clock sequence and a node, both random,
// the node marked as no network address (its multicast bit set).
struct ProcessPart {
    uint16_t clockSeq;
    uint8_t node[6];
    ProcessPart() {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        std::mt19937_64 random(seed);
        const uint64_t bits = random();
        clockSeq = static_cast<uint16_t>(bits & 0x3FFF);
        for (int i = 0; i < 6; ++i) node[i] = static_cast<uint8_t>(bits >> (16 + 8 * i));
        node[0] |= 0x01;
    }
};

const ProcessPart& ThisProcess() {
    static const ProcessPart part;
    return part;
}

// The time of a new GUID: now, or one tick past the last one handed out when the clock has not
// moved on since (or went back), so that no two GUIDs of the process share a timestamp.
uint64_t NextTimestamp() {
    static std::atomic<uint64_t> last{0};
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const uint64_t now =
        uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100) + kGregorianToUnix;
    uint64_t previous = last.load(std::memory_order_relaxed);
    uint64_t next;
    do {
        next = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, next, std::memory_order_relaxed));
    return next;
}

}  // namespace

GUID NewGuid() {
    // A version 1 (time-based) GUID made here, without asking any service: 60 bits of time, the
    // version, the variant, the clock sequence and the node.
    const ProcessPart& part = ThisProcess();
    const uint64_t time = NextTimestamp() & 0x0FFFFFFFFFFFFFFFull;
    GUID g;
    g.Data1 = static_cast<uint32_t>(time);
    g.Data2 = static_cast<uint16_t>(time >> 32);
    g.Data3 = static_cast<uint16_t>(((time >> 48) & 0x0FFF) | 0x1000);
    g.Data4[0] = static_cast<uint8_t>(0x80 | (part.clockSeq >> 8));
    g.Data4[1] = static_cast<uint8_t>(part.clockSeq);
    for (int i = 0; i < 6; ++i) g.Data4[2 + i] = part.node[i];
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
