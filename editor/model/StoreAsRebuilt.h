#pragma once
// While a StoreAsRebuilt lives on a thread, the figures stored on that thread are written as a rebuild
// of their layer would leave them, and none of them is touched: every figure's saved bounds are
// written as its bounds (what SaveBoundRect makes them), and a group is not rebuilt after it is stored.
// Every figure of a layer is built already (placed figures are; loading builds them), so the bytes are
// those of a rebuild and a store. A group's members are stored on this thread alone unless 'threads'
// allows others. Each member of a group asks whether the store is to go on: a cancelled store stops
// with StoreAsRebuilt::Cancelled thrown.
#include <atomic>

class CDrawingSnapshot;

class StoreAsRebuilt {
public:
    struct Cancelled {};

    // 'cancelled' (may be null) is read before each member of a group is stored.
    explicit StoreAsRebuilt(const std::atomic<bool>* cancelled, bool threads = false);
    ~StoreAsRebuilt();
    StoreAsRebuilt(const StoreAsRebuilt&) = delete;
    StoreAsRebuilt& operator=(const StoreAsRebuilt&) = delete;

    static bool Active();
    // Whether a group's members may be stored on several threads: no StoreAsRebuilt is in force, or
    // the one in force allows it.
    static bool MayUseThreads();
    // Throws Cancelled when the store in force on this thread was cancelled.
    static void GoOnOrThrow();
    // After each member of a group is stored: tells the test hook of a recovery copy's store
    // (CDrawingSnapshot::SetMemberStoredHookForTest); one load and nothing more while none is set.
    static void MemberStored() {
        if (s_memberHookSet.load(std::memory_order_relaxed))
            CallMemberHook();
    }

private:
    friend class CDrawingSnapshot;
    static void CallMemberHook();
    static inline std::atomic<bool> s_memberHookSet{false};

    const StoreAsRebuilt* m_outer;
    const std::atomic<bool>* m_cancelled;
    bool m_threads;
    CDrawingSnapshot* m_snapshot = nullptr;  // the recovery copy whose store this is, if any
};
