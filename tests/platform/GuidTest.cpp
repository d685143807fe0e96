#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/Guid.h"

namespace {

uint64_t Timestamp(const GUID& g) {
    return uint64_t(g.Data1) | (uint64_t(g.Data2) << 32) | (uint64_t(g.Data3 & 0x0FFF) << 48);
}

// 100-nanosecond ticks since 1582-10-15, the time base of version 1 GUIDs.
uint64_t GregorianTicksNow() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    return uint64_t(ns / 100) + 0x01B21DD213814000ull;
}

TEST(Guid, NewGuidsAreTimeBasedWithAscendingTimestampsAndOneNodePerProcess) {
    const uint64_t before = GregorianTicksNow();
    std::vector<GUID> made;
    for (int i = 0; i < 100000; ++i) made.push_back(NewGuid());
    const uint64_t after = GregorianTicksNow();

    std::set<GUID> distinct(made.begin(), made.end());
    EXPECT_EQ(distinct.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        const GUID& g = made[i];
        ASSERT_EQ(g.Data3 >> 12, 1) << "version";
        ASSERT_EQ(g.Data4[0] & 0xC0, 0x80) << "variant";
        ASSERT_EQ(g.Data4[2] & 0x01, 0x01) << "a node that is no network address";
        ASSERT_EQ(g.Data4, made[0].Data4) << "clock sequence and node stay for the process";
        if (i > 0) ASSERT_GT(Timestamp(g), Timestamp(made[i - 1]));
    }
    // The timestamps tell the time of making: the clock's, running ahead of it only by the ticks
    // that calls within one tick took (and by whatever the clock was set back meanwhile).
    constexpr uint64_t kSecond = 10000000;
    EXPECT_GE(Timestamp(made.front()), before);
    EXPECT_LE(Timestamp(made.back()), std::max(after, Timestamp(made.front()) + made.size()) + kSecond);
}

}  // namespace
