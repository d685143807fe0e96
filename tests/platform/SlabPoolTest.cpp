#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "platform/SlabPool.h"

#include <sys/mman.h>
#include <unistd.h>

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
    const size_t sizes[] = {1, 40, 48, 64, 65, 120, 1232, 1360, 1408, 2900, 16384, 20000};
    std::vector<Block> live;
    for (int step = 0; step < 60000; ++step) {
        if (live.empty() || rng() % 3 != 0) {
            const size_t size = sizes[rng() % std::size(sizes)];
            // Every other block asks for 8-byte alignment only, as the nodes of a contour do.
            const bool loose = rng() % 2 == 0;
            auto* p = static_cast<uint8_t*>(loose ? SlabPool::Allocate(size, 8) : SlabPool::Allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % (loose ? 8 : alignof(std::max_align_t)), 0u) << size;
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

// Up to 512 bytes a block that needs no more than 8-byte alignment takes its size rounded to 8 (a
// figure of 344 bytes takes 344, not 352); one aligned for any object takes the next multiple of 16.
TEST(SlabPool, SmallBlocksTakeTheNextEightBytesUnlessTheyNeedSixteenByteAlignment) {
    struct Case {
        size_t size, alignment, taken;
    };
    const Case cases[] = {{344, 8, 344}, {344, 16, 352}, {504, 8, 504}, {505, 8, 512}, {136, 8, 136}, {520, 8, 528}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes aligned to " << c.alignment);
        const SlabPool::Usage before = SlabPool::GetUsage();
        std::vector<uint8_t*> blocks;
        for (int i = 0; i < 64; ++i) {
            auto* p = static_cast<uint8_t*>(SlabPool::Allocate(c.size, c.alignment));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % c.alignment, 0u);
            std::memset(p, i, c.size);
            blocks.push_back(p);
        }
        const SlabPool::Usage full = SlabPool::GetUsage();
        if (full.liveBlocks > before.liveBlocks) {  // (not when the blocks come from operator new)
            EXPECT_EQ(full.liveBytes - before.liveBytes, 64 * c.taken);
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_TRUE(std::all_of(blocks[i], blocks[i] + c.size, [&](uint8_t v) { return v == uint8_t(i); }));
            SlabPool::Release(blocks[i], c.size);
        }
    }
}

// Trim gives back the pages of a slab in use that no block has reached yet: the blocks that follow
// lie on pages the process no longer holds until they are written, and then hold what is written.
TEST(SlabPool, TrimGivesBackThePagesNoBlockHasReachedYet) {
    constexpr size_t kSize = 1488;  // a size no other test takes: its slab's next blocks are untouched ones
    const long page = sysconf(_SC_PAGESIZE);
    const auto resident = [page](const void* p) {
        unsigned char in = 0;
        void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(page - 1));
        EXPECT_EQ(mincore(start, size_t(page), &in), 0);
        return (in & 1) != 0;
    };
    // A class's first slab lies on small pages; the blocks beyond it fill the start of a second one,
    // which lies on a huge page where the system offers them (all of it in memory once touched).
    std::vector<unsigned char*> blocks;
    for (size_t i = 0; i < (size_t(2) << 20) / kSize + 100; ++i) {
        blocks.push_back(static_cast<unsigned char*>(SlabPool::Allocate(kSize)));
        std::memset(blocks.back(), int(i % 199), kSize);
    }
    const SlabPool::Usage before = SlabPool::GetUsage();
    SlabPool::Trim();
    std::vector<unsigned char*> next;
    for (int i = 0; i < 8; ++i) next.push_back(static_cast<unsigned char*>(SlabPool::Allocate(kSize)));
    if (before.liveBlocks == SlabPool::GetUsage().liveBlocks) {  // the blocks come from the system's heap
        for (unsigned char* b : next) SlabPool::Release(b, kSize);
        for (unsigned char* b : blocks) SlabPool::Release(b, kSize);
        GTEST_SKIP() << "the pool hands blocks from the system's heap in this build";
    }
    // The last of the next blocks starts more than a page after the first: on a page given back.
    ASSERT_GT(next.back() - next.front(), page);
    EXPECT_FALSE(resident(next.back()));
    for (size_t i = 0; i < next.size(); ++i) std::memset(next[i], int(200 + i), kSize);
    EXPECT_TRUE(resident(next.back()));
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(blocks[i][0], i % 199) << i;
        ASSERT_EQ(blocks[i][kSize - 1], i % 199) << i;
    }
    for (size_t i = 0; i < next.size(); ++i) EXPECT_EQ(next[i][kSize - 1], 200 + i) << i;
    for (unsigned char* b : next) SlabPool::Release(b, kSize);
    for (unsigned char* b : blocks) SlabPool::Release(b, kSize);
}

// Within a thread's scope the blocks it gives back come back to it, on several threads at once; the
// blocks of each thread never overlap another's, and when the scopes end every block is back in the
// pool: the counts are as before. The blocks are of the smallest and the largest size the pool cuts
// and of two between.
TEST(SlabPool, BlocksKeptForAThreadComeBackToItAndGoToThePoolWhenItsScopeEnds) {
    const SlabPool::Usage before = SlabPool::GetUsage();
    const auto work = [](unsigned seed, bool& overlapped) {
        SlabPool::ThreadBlocks kept;
        SlabPool::ThreadBlocks nested;  // scopes nest: the inner one's end keeps the blocks
        std::mt19937 rng(seed);
        std::vector<Block> live;
        constexpr size_t kSizes[] = {1, 40, 624, 16384};  // 16384: the largest block the pool cuts
        for (int step = 0; step < 40000; ++step) {
            if (live.size() < 100 && rng() % 2 == 0) {
                const size_t size = kSizes[rng() % 4];
                auto* p = static_cast<uint8_t*>(SlabPool::Allocate(size, size <= 40 ? 8 : alignof(std::max_align_t)));
                const auto mark = static_cast<uint8_t>(seed * 31 + step);
                std::memset(p, mark, size);
                live.push_back({p, size, mark});
            } else if (!live.empty()) {
                const size_t i = rng() % live.size();
                if (!Marked(live[i])) overlapped = true;
                SlabPool::Release(live[i].p, live[i].size);
                live[i] = live.back();
                live.pop_back();
            }
        }
        for (const Block& b : live) {
            if (!Marked(b)) overlapped = true;
            SlabPool::Release(b.p, b.size);
        }
    };
    bool overlapped[4] = {};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t) threads.emplace_back(work, t + 1, std::ref(overlapped[t]));
    for (std::thread& t : threads) t.join();
    for (bool o : overlapped) EXPECT_FALSE(o);
    const SlabPool::Usage after = SlabPool::GetUsage();
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    EXPECT_EQ(after.liveBytes, before.liveBytes);
    // A block given back within a scope is the one the thread is handed next (unless the blocks come
    // from the system's heap, as in a sanitizer's build).
    {
        SlabPool::ThreadBlocks kept;
        void* a = SlabPool::Allocate(624);
        const bool pooled = SlabPool::GetUsage().liveBlocks > before.liveBlocks;
        SlabPool::Release(a, 624);
        void* b = SlabPool::Allocate(624);
        if (pooled) {
            EXPECT_EQ(a, b);
            EXPECT_GE(SlabPool::GetUsage().liveBlocks, before.liveBlocks + 1);  // (and those kept with it)
        }
        SlabPool::Release(b, 624);
    }
    EXPECT_EQ(SlabPool::GetUsage().liveBlocks, before.liveBlocks);
    EXPECT_EQ(SlabPool::GetUsage().liveBytes, before.liveBytes);
}

// A drawing's worth of blocks given back: the pool keeps only a few slabs for the next one.
TEST(SlabPool, SlabsGoBackWhenTheirBlocksAreFree) {
    const SlabPool::Usage before = SlabPool::GetUsage();
    std::vector<void*> blocks;
    for (int i = 0; i < 100000; ++i) blocks.push_back(SlabPool::Allocate(1360));
    const SlabPool::Usage full = SlabPool::GetUsage();
    EXPECT_LE(full.slabs, before.slabs + 100000 * 1408 / (2 << 20) + 2);
    if (full.slabs > before.slabs)  // (a sanitizer's build hands blocks from the system's heap)
        EXPECT_EQ(full.liveBytes - before.liveBytes, size_t(100000) * 1360) << "the bytes in use are counted";
    for (void* b : blocks) SlabPool::Release(b, 1360);
    const SlabPool::Usage after = SlabPool::GetUsage();
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    EXPECT_EQ(after.liveBytes, before.liveBytes);
    EXPECT_LE(after.slabs, std::max<size_t>(before.slabs, 8));
}

// A copy of a drawing's worth of blocks made while the drawing holds its own, and dropped: its slabs
// are kept, so that the next such copy (a check that figures read back, made again at the drop's
// release) takes no new memory. Once the drawing's blocks go too, the pool keeps a few slabs only.
TEST(SlabPool, ACopyOfTheBlocksInUseDroppedKeepsItsSlabsForTheNext) {
    SlabPool::Trim();
    const SlabPool::Usage before = SlabPool::GetUsage();
    const auto make = [] {
        std::vector<void*> blocks;
        for (int i = 0; i < 20000; ++i) blocks.push_back(SlabPool::Allocate(1360));
        return blocks;
    };
    const auto drop = [](std::vector<void*>& blocks) {
        for (void* b : blocks) SlabPool::Release(b, 1360);
        blocks.clear();
    };
    std::vector<void*> drawing = make();
    std::vector<void*> copy = make();
    const size_t held = SlabPool::GetUsage().slabs;
    if (held == before.slabs) {  // the blocks come from the system's heap (a sanitizer's build)
        drop(copy);
        drop(drawing);
        GTEST_SKIP() << "the pool hands blocks from the system's heap in this build";
    }
    ASSERT_GT(held, before.slabs + 20);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        drop(copy);
        EXPECT_EQ(SlabPool::GetUsage().slabs, held);
        copy = make();
        EXPECT_EQ(SlabPool::GetUsage().slabs, held);
    }
    drop(copy);
    drop(drawing);
    const SlabPool::Usage after = SlabPool::GetUsage();
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    EXPECT_LE(after.slabs, std::max<size_t>(before.slabs, 8));
}

// When the work that dropped a copy is over, its empty slabs go back, all but a few; the blocks in
// use stay where they are.
TEST(SlabPool, TheSlabsOfADroppedCopyGoBackWhenTheWorkIsOverAllButAFew) {
    SlabPool::Trim();
    const SlabPool::Usage before = SlabPool::GetUsage();
    std::vector<unsigned char*> drawing, copy;
    for (int i = 0; i < 20000; ++i) {
        drawing.push_back(static_cast<unsigned char*>(SlabPool::Allocate(1360)));
        std::memset(drawing.back(), i % 251, 1360);
    }
    const size_t inUse = SlabPool::GetUsage().slabs;
    for (int i = 0; i < 20000; ++i) copy.push_back(static_cast<unsigned char*>(SlabPool::Allocate(1360)));
    const size_t withCopy = SlabPool::GetUsage().slabs;
    for (unsigned char* b : copy) SlabPool::Release(b, 1360);
    if (withCopy == before.slabs) {  // the blocks come from the system's heap (a sanitizer's build)
        for (unsigned char* b : drawing) SlabPool::Release(b, 1360);
        GTEST_SKIP() << "the pool hands blocks from the system's heap in this build";
    }
    ASSERT_GT(withCopy, inUse + 8);
    EXPECT_EQ(SlabPool::GetUsage().slabs, withCopy);  // kept while the work may go on
    EXPECT_TRUE(SlabPool::TrimSpares());
    EXPECT_EQ(SlabPool::GetUsage().slabs, inUse + 8);
    EXPECT_FALSE(SlabPool::TrimSpares());
    EXPECT_EQ(SlabPool::GetUsage().slabs, inUse + 8);
    for (size_t i = 0; i < drawing.size(); ++i) {
        EXPECT_EQ(drawing[i][0], i % 251) << i;
        EXPECT_EQ(drawing[i][1359], i % 251) << i;
    }
    for (unsigned char* b : drawing) SlabPool::Release(b, 1360);
    EXPECT_EQ(SlabPool::GetUsage().liveBlocks, before.liveBlocks);
}

// Memory made ahead for many blocks: the slabs are there before the blocks are taken, the blocks
// then need no more of them, each block is whole and apart from the others (written over and read
// back), and the slabs go back with the blocks.
TEST(SlabPool, SlabsMadeAheadServeTheBlocksThatFollow) {
    SlabPool::Trim();
    const SlabPool::Usage before = SlabPool::GetUsage();
    constexpr size_t kSize = 432, kCount = 30000;
    SlabPool::Prepare(kSize * kCount);
    const size_t prepared = SlabPool::GetUsage().slabs;
    std::vector<unsigned char*> blocks;
    for (size_t i = 0; i < kCount; ++i) {
        blocks.push_back(static_cast<unsigned char*>(SlabPool::Allocate(kSize)));
        std::memset(blocks.back(), int(i % 251), kSize);
    }
    const size_t used = SlabPool::GetUsage().slabs;
    for (size_t i = 0; i < kCount; ++i) {
        EXPECT_EQ(blocks[i][0], i % 251) << i;
        EXPECT_EQ(blocks[i][kSize - 1], i % 251) << i;
    }
    for (unsigned char* b : blocks) SlabPool::Release(b, kSize);
    SlabPool::Trim();
    const SlabPool::Usage after = SlabPool::GetUsage();
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    EXPECT_LE(after.slabs, before.slabs);
    if (used == before.slabs)
        GTEST_SKIP() << "the pool hands blocks from the system's heap in this build";
    EXPECT_GE(prepared, before.slabs + kSize * kCount / (size_t(2) << 20));
    EXPECT_LE(used, prepared + 1);  // (a slab of a class begun before, and its rounding)
}

// Small blocks that need no more than 8-byte alignment take the next multiple of 8 bytes, and a
// figure's block the next multiple of 16: the slabs a drawing's worth of them needs are counted.
TEST(SlabPool, BlocksTakeLittleMoreThanTheirSize) {
    struct Case {
        size_t size, alignment, count, blockSize;
    };
    for (const Case c : {Case{40, 8, 400000, 40}, Case{1232, alignof(std::max_align_t), 40000, 1232}}) {
        SlabPool::Trim();  // no empty slabs kept: every slab the blocks take is counted
        const SlabPool::Usage before = SlabPool::GetUsage();
        std::vector<void*> blocks;
        for (size_t i = 0; i < c.count; ++i) blocks.push_back(SlabPool::Allocate(c.size, c.alignment));
        const size_t perSlab = ((2u << 20) - 256) / c.blockSize;  // a slab's head is smaller than 256 bytes
        EXPECT_LE(SlabPool::GetUsage().slabs - before.slabs, (c.count + perSlab - 1) / perSlab) << c.size;
        for (void* b : blocks) SlabPool::Release(b, c.size);
    }
}

}  // namespace
