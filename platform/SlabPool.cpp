#include "platform/SlabPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KORVO_SLABS_BYPASSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVO_SLABS_BYPASSED 1
#endif
#endif

namespace SlabPool {

namespace {

constexpr size_t kSlabSize = size_t(2) << 20;  // one huge page; slabs are aligned to it
// Block sizes: multiples of 8 bytes up to kTiny (blocks that need no more than 8-byte alignment:
// a figure of 344 bytes takes 344, not 352), of 16 up to kSmall (not the next cache line), of a
// cache line above.
constexpr size_t kTiny = 512;
constexpr size_t kSmall = 2048;
constexpr size_t kLargest = 16384;  // larger blocks come from operator new
constexpr size_t kTinyClasses = kTiny / 8;
constexpr size_t kSmallClasses = kTinyClasses + (kSmall - kTiny) / 16;
constexpr size_t kClasses = kSmallClasses + (kLargest - kSmall) / 64;
// Empty slabs kept for the next blocks instead of given back: a few, and as many as hold blocks. A
// figure's copy made and dropped again (a check that it reads back once stored, a trial move) then
// finds its memory made: fresh pages are zeroed by the system, which costs more than the copy's
// own work. As the blocks in use go, so do the spares beyond a few.
constexpr size_t kSpareSlabs = 8;

// The size class of a block of 'size' bytes (1 to kClasses) and the size of its blocks. Blocks of
// an even multiple of 8 bytes start 16-byte aligned in their slab (its header is a cache line).
size_t ClassOf(size_t size) {
    if (size <= kTiny)
        return (size + 7) / 8;
    if (size <= kSmall)
        return kTinyClasses + (size - kTiny + 15) / 16;
    return kSmallClasses + (size - kSmall + 63) / 64;
}
size_t BlockSizeOf(size_t cls) {
    if (cls <= kTinyClasses)
        return cls * 8;
    if (cls <= kSmallClasses)
        return kTiny + (cls - kTinyClasses) * 16;
    return kSmall + (cls - kSmallClasses) * 64;
}

struct FreeBlock {
    FreeBlock* next;
};

// The head of a slab; its blocks follow.
struct Slab {
    size_t cls;
    size_t blockSize;
    FreeBlock* free;  // blocks given back
    char* unused;     // the first block never handed out
    char* end;        // the end of the last whole block
    size_t live;
    Slab* prev;  // in its class's list of slabs with room
    Slab* next;
    bool listed;
};
constexpr size_t kHeader = (sizeof(Slab) + 63) / 64 * 64;

struct Pool {
    std::mutex lock;
    Slab* withRoom[kClasses + 1] = {};
    size_t slabsOfClass[kClasses + 1] = {};
    std::vector<Slab*> spare;
    Usage usage;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: figures may still be freed while the program ends
    return *pool;
}

Slab* MapSlab(bool huge) {
    // Twice the size, so that an aligned slab lies inside; the rest goes back at once.
    void* raw = mmap(nullptr, 2 * kSlabSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kSlabSize - 1) & ~(kSlabSize - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (const uintptr_t tail = start + 2 * kSlabSize - (aligned + kSlabSize); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + kSlabSize), tail);
    void* slab = reinterpret_cast<void*>(aligned);
    if (huge)
        madvise(slab, kSlabSize, MADV_HUGEPAGE);  // advice only: without huge pages it is ordinary memory
    return static_cast<Slab*>(slab);
}

void Link(Pool& pool, Slab* slab) {
    Slab*& head = pool.withRoom[slab->cls];
    slab->prev = nullptr;
    slab->next = head;
    if (head)
        head->prev = slab;
    head = slab;
    slab->listed = true;
}

void Unlink(Pool& pool, Slab* slab) {
    Slab*& head = pool.withRoom[slab->cls];
    (slab->prev ? slab->prev->next : head) = slab->next;
    if (slab->next)
        slab->next->prev = slab->prev;
    slab->listed = false;
}

Slab* NewSlab(Pool& pool, size_t cls) {
    Slab* slab;
    if (!pool.spare.empty()) {
        slab = pool.spare.back();
        pool.spare.pop_back();
    } else {
        // A class's first slab stays on small pages, so that a few objects of a size hold no more
        // than the pages they touch; huge pages pay off from the second slab on.
        slab = MapSlab(pool.slabsOfClass[cls] > 0);
        ++pool.usage.slabs;
    }
    ++pool.slabsOfClass[cls];
    const size_t blockSize = BlockSizeOf(cls);
    char* first = reinterpret_cast<char*>(slab) + kHeader;
    slab->cls = cls;
    slab->blockSize = blockSize;
    slab->free = nullptr;
    slab->unused = first;
    slab->end = first + (kSlabSize - kHeader) / blockSize * blockSize;
    slab->live = 0;
    Link(pool, slab);
    return slab;
}

void Unmap(Pool& pool, Slab* slab) {
    munmap(slab, kSlabSize);
    --pool.usage.slabs;
}

void Retire(Pool& pool, Slab* slab) {
    --pool.slabsOfClass[slab->cls];
    pool.spare.push_back(slab);
    // The slabs holding blocks; the spares beyond as many (or beyond a few) go back.
    const size_t inUse = pool.usage.slabs - pool.spare.size();
    while (pool.spare.size() > std::max(kSpareSlabs, inUse)) {
        Unmap(pool, pool.spare.back());
        pool.spare.pop_back();
    }
}

}  // namespace

namespace {
std::atomic<size_t> g_heapWork{0};
}  // namespace

void NoteHeapWork(size_t bytes) noexcept { g_heapWork.fetch_add(bytes, std::memory_order_relaxed); }
size_t TakeHeapWork() noexcept { return g_heapWork.exchange(0, std::memory_order_relaxed); }

#ifdef KORVO_SLABS_BYPASSED

ThreadBlocks::ThreadBlocks() = default;
ThreadBlocks::~ThreadBlocks() = default;
void* Allocate(size_t size, size_t) { return ::operator new(size); }
// Plain delete: clang leaves sized deallocation off by default.
void Release(void* block, size_t) noexcept { ::operator delete(block); }
void Trim() {}
bool TrimSpares() { return false; }
void Prepare(size_t) {}

#else

namespace {
// The blocks kept for a thread inside ThreadBlocks scopes, by size class.
struct KeptBlocks {
    static constexpr size_t kKept = 64;
    struct Class {
        void* blocks[kKept];
        size_t count;
    };
    Class classes[kClasses + 1];
    int depth = 0;
};
thread_local KeptBlocks* t_kept = nullptr;
void GiveLocked(Pool& pool, void* block);
}  // namespace

ThreadBlocks::ThreadBlocks() {
    if (!t_kept) {
        t_kept = static_cast<KeptBlocks*>(::operator new(sizeof(KeptBlocks)));
        for (KeptBlocks::Class& c : t_kept->classes) c.count = 0;
        t_kept->depth = 0;
    }
    ++t_kept->depth;
}

ThreadBlocks::~ThreadBlocks() {
    if (--t_kept->depth > 0)
        return;
    KeptBlocks* kept = t_kept;
    t_kept = nullptr;
    {
        Pool& pool = ThePool();
        std::lock_guard<std::mutex> guard(pool.lock);
        for (size_t cls = 1; cls <= kClasses; ++cls)
            for (size_t i = 0; i < kept->classes[cls].count; ++i) GiveLocked(pool, kept->classes[cls].blocks[i]);
    }
    ::operator delete(kept);
}

namespace {

// One block of the class from the pool; the pool's lock is held.
void* TakeLocked(Pool& pool, size_t cls) {
    Slab* slab = pool.withRoom[cls];
    if (!slab)
        slab = NewSlab(pool, cls);
    const size_t blockSize = slab->blockSize;
    void* block;
    if (slab->free) {
        block = slab->free;
        slab->free = slab->free->next;
    } else {
        block = slab->unused;
        slab->unused += blockSize;
    }
    ++slab->live;
    ++pool.usage.liveBlocks;
    pool.usage.liveBytes += blockSize;
    if (!slab->free && slab->unused == slab->end)
        Unlink(pool, slab);  // full
    return block;
}

// A block back to the pool; the pool's lock is held.
void GiveLocked(Pool& pool, void* block) {
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(kSlabSize - 1));
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = slab->free;
    slab->free = freed;
    --slab->live;
    --pool.usage.liveBlocks;
    pool.usage.liveBytes -= slab->blockSize;
    if (slab->live == 0) {
        if (slab->listed)
            Unlink(pool, slab);
        Retire(pool, slab);
    } else if (!slab->listed) {
        Link(pool, slab);  // was full, has room again
    }
}

// A thread's kept blocks are taken from and given back to the pool this many at a time: one turn
// of the lock for each.
constexpr size_t kKeptBatch = KeptBlocks::kKept / 2;

}  // namespace

void* Allocate(size_t size, size_t alignment) {
    if (size > kLargest)
        return ::operator new(size);
    if (size == 0)
        size = 1;
    if (alignment > 8)
        size = (size + 15) & ~size_t(15);  // an even multiple of 8: a 16-byte aligned block
    const size_t cls = ClassOf(size);
    Pool& pool = ThePool();
    if (t_kept) {
        KeptBlocks::Class& kept = t_kept->classes[cls];
        if (kept.count == 0) {
            std::lock_guard<std::mutex> guard(pool.lock);
            while (kept.count < kKeptBatch) kept.blocks[kept.count++] = TakeLocked(pool, cls);
        }
        return kept.blocks[--kept.count];
    }
    std::lock_guard<std::mutex> guard(pool.lock);
    return TakeLocked(pool, cls);
}

void Release(void* block, size_t size) noexcept {
    if (!block)
        return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    if (t_kept) {
        // (The class is the slab's, set when it was made.)
        const auto* slab = reinterpret_cast<const Slab*>(reinterpret_cast<uintptr_t>(block) & ~(kSlabSize - 1));
        KeptBlocks::Class& kept = t_kept->classes[slab->cls];
        if (kept.count == KeptBlocks::kKept) {
            std::lock_guard<std::mutex> guard(pool.lock);
            while (kept.count > KeptBlocks::kKept - kKeptBatch) GiveLocked(pool, kept.blocks[--kept.count]);
        }
        kept.blocks[kept.count++] = block;
        return;
    }
    std::lock_guard<std::mutex> guard(pool.lock);
    GiveLocked(pool, block);
}

void Trim() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    for (Slab* slab : pool.spare) Unmap(pool, slab);
    pool.spare.clear();
    // The part of each slab with room that no block has reached yet: on a huge page, a class's last
    // slab is all in memory from its first block on. The pages are made again, small ones, as blocks
    // reach them (else the system would soon lay a huge page there again, for the pages in use).
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    for (Slab* first : pool.withRoom)
        for (Slab* slab = first; slab; slab = slab->next) {
            const uintptr_t from = (reinterpret_cast<uintptr_t>(slab->unused) + page - 1) & ~(page - 1);
            const uintptr_t to = reinterpret_cast<uintptr_t>(slab) + kSlabSize;
            if (from >= to)
                continue;
            madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
            madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
        }
}

bool TrimSpares() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    if (pool.spare.size() <= kSpareSlabs) return false;
    while (pool.spare.size() > kSpareSlabs) {
        Unmap(pool, pool.spare.back());
        pool.spare.pop_back();
    }
    return true;
}

void Prepare(size_t bytes) {
    const size_t wanted = (bytes + kSlabSize - kHeader - 1) / (kSlabSize - kHeader);
    size_t have;
    {
        Pool& pool = ThePool();
        std::lock_guard<std::mutex> guard(pool.lock);
        have = pool.spare.size();
    }
    if (wanted <= have)
        return;
    // New slabs are mapped and their pages touched here, before any block of them is handed out,
    // then kept as spares: the next blocks of any size are cut from them.
    std::vector<Slab*> made;
    try {
        for (size_t i = have; i < wanted; ++i) made.push_back(MapSlab(true));
    } catch (const std::bad_alloc&) {
        // as many as the system gave
    }
    if (made.empty())
        return;
    const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u, 8u);
    const auto touch = [&](size_t from) {
        for (size_t i = from; i < made.size(); i += threads) {
            volatile char* page = reinterpret_cast<char*>(made[i]);
            for (size_t at = 0; at < kSlabSize; at += 4096) page[at] = 0;
        }
    };
    std::vector<std::thread> workers;
    try {
        for (unsigned t = 1; t < threads && t < made.size(); ++t) workers.emplace_back(touch, t);
    } catch (const std::system_error&) {
        // fewer threads: this one touches what the missing ones would have
        for (size_t t = workers.size() + 1; t < threads; ++t) touch(t);
    }
    touch(0);
    for (std::thread& w : workers) w.join();
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    for (Slab* slab : made) {
        pool.spare.push_back(slab);
        ++pool.usage.slabs;
    }
}

#endif

Usage GetUsage() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    return pool.usage;
}

}  // namespace SlabPool
