#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/SlabPool.h"

namespace {

struct Block {
    uint8_t* p;
    size_t size;
    uint8_t mark;
};

bool Marked(const Block& b) {
    return std::all_of(b.p, b.p + b.size, [&](uint8_t v) { return v == b.mark; });
}

// Blocks of figure-like sizes (and some beyond the pool's largest) made and freed in random order,
// each filled with its own mark: no block may overlap another, and each is aligned for any object.
TEST(SlabPool, BlocksOfMixedSizesNeverOverlapThroughRandomAllocationAndRelease) {
    std::mt19937 rng(7);
    const size_t sizes[] = {1, 48, 64, 65, 1360, 1408, 2900, 16384, 20000};
    std::vector<Block> live;
    for (int step = 0; step < 60000; ++step) {
        if (live.empty() || rng() % 3 != 0) {
            const size_t size = sizes[rng() % std::size(sizes)];
            auto* p = static_cast<uint8_t*>(SlabPool::Allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
            const auto mark = static_cast<uint8_t>(step);
            std::memset(p, mark, size);
            live.push_back({p, size, mark});
        } else {
            const size_t i = rng() % live.size();
            ASSERT_TRUE(Marked(live[i])) << "block of " << live[i].size << " bytes overwritten";
            SlabPool::Release(live[i].p, live[i].size);
            live[i] = live.back();
            live.pop_back();
        }
    }
    for (const Block& b : live) {
        ASSERT_TRUE(Marked(b));
        SlabPool::Release(b.p, b.size);
    }
}

// A drawing's worth of blocks given back: the pool keeps only a few slabs for the next one.
TEST(SlabPool, SlabsGoBackWhenTheirBlocksAreFree) {
    const SlabPool::Usage before = SlabPool::GetUsage();
    std::vector<void*> blocks;
    for (int i = 0; i < 100000; ++i) blocks.push_back(SlabPool::Allocate(1360));
    EXPECT_LE(SlabPool::GetUsage().slabs, before.slabs + 100000 * 1408 / (2 << 20) + 2);
    for (void* b : blocks) SlabPool::Release(b, 1360);
    const SlabPool::Usage after = SlabPool::GetUsage();
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    EXPECT_LE(after.slabs, std::max<size_t>(before.slabs, 8));
}

}  // namespace
