#pragma once
// Memory for the many objects of a few sizes that a drawing holds (its figures): blocks of one size
// class are cut from slabs of 2 MB laid on huge pages where the system offers them, so that a
// drawing of 100,000 figures costs a few dozen page faults instead of tens of thousands, and a block
// is one pop from a free list instead of a search of the allocator's bins for blocks of over a
// kilobyte. A slab whose blocks are all free goes back to the system, unless it is kept for the next
// blocks: a few are, and as many as there are slabs holding blocks (a copy of the figures held, made
// and dropped again, is made again on the same pages). Thread-safe.
//
// Under AddressSanitizer every call goes to the global operator new and delete, so that the blocks
// are checked like any other memory.
#include <cstddef>

namespace SlabPool {

// A block of at least 'size' bytes, aligned for any object, or for 'alignment' when that is 8 or
// less (a small block then takes no more than the next 8 bytes); throws std::bad_alloc.
void* Allocate(size_t size, size_t alignment = alignof(std::max_align_t));
// Gives back a block from Allocate with the same size.
void Release(void* block, size_t size) noexcept;

// Gives the empty slabs kept for the next blocks back to the system, and the pages of the slabs in
// use that no block has reached yet.
void Trim();
// The same for the spares beyond the few always kept: for when the work that made and dropped many
// blocks is over (the editor idle again), so that memory no figure holds does not stay with the
// program. Whether any went back.
bool TrimSpares();

// Work that made and dropped much memory of the heap outside the pool (the passing lists of an
// index built afresh for many figures) says how much; the editor, once idle, gives the heap's free
// pages back to the system when enough was noted since it last asked (TakeHeapWork).
void NoteHeapWork(size_t bytes) noexcept;
size_t TakeHeapWork() noexcept;

// Before many blocks are taken at once (a copy of a large selection): makes sure that empty slabs
// for about 'bytes' more are at hand, their pages made on several threads at once. The system
// clears every fresh page on its first touch; met one after another by the copies, those pages
// cost more than the copies themselves.
void Prepare(size_t bytes);

// While one lives on a thread, the blocks the thread gives back are kept for it (a few of each
// size) and handed out to it again without the pool's lock: for work that makes and drops many
// small objects on several threads at once. The kept blocks count as in use until it ends, when they
// go back to the pool. Scopes on one thread nest.
class ThreadBlocks {
public:
    ThreadBlocks();
    ~ThreadBlocks();
    ThreadBlocks(const ThreadBlocks&) = delete;
    ThreadBlocks& operator=(const ThreadBlocks&) = delete;
};

struct Usage {
    size_t slabs = 0;       // slabs held, the spare ones included
    size_t liveBlocks = 0;  // blocks handed out and not yet given back
    size_t liveBytes = 0;   // their bytes (each block's size class)
};
Usage GetUsage();

}  // namespace SlabPool

// An allocator for the standard containers whose nodes a drawing holds one of per figure (the
// layers' lists): each node a block of the pool, without the allocator's header beside it.
template <class T> struct SlabAllocator {
    using value_type = T;
    SlabAllocator() = default;
    template <class U> SlabAllocator(const SlabAllocator<U>&) noexcept {}  // NOLINT: rebinding
    T* allocate(size_t n) { return static_cast<T*>(SlabPool::Allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* block, size_t n) noexcept { SlabPool::Release(block, n * sizeof(T)); }
    template <class U> bool operator==(const SlabAllocator<U>&) const noexcept { return true; }
};
