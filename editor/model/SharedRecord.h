#pragma once
// An attribute record that a figure shares with its copies (its clones, the other version an undo
// step keeps, the figures a file gave the same record) until one of them changes it. Reading goes
// through ->, * or the conversion to a const reference and never copies; Edit() first gives the
// figure a record of its own when another holds the same one, so a change of one never shows in the
// other. Copying a SharedRecord shares; assigning a record gives a record of its own.
//
// A reference from Edit() is good until the figure is next copied: keep it for one change, not
// across a Clone.
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include "platform/SlabPool.h"

// One shared object and its share count in one block of the slab pool, held through a single
// pointer: the figures of a drawing hold several each, and a copy of a figure copies them all.
template <class T> class SharedBlockPtr {
public:
    SharedBlockPtr() = default;
    SharedBlockPtr(std::nullptr_t) {}  // NOLINT: none
    SharedBlockPtr(const SharedBlockPtr& other) : m_block(other.m_block) { Hold(); }
    SharedBlockPtr(SharedBlockPtr&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    SharedBlockPtr& operator=(const SharedBlockPtr& other) {
        SharedBlockPtr(other).Swap(*this);
        return *this;
    }
    SharedBlockPtr& operator=(SharedBlockPtr&& other) noexcept {
        SharedBlockPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ~SharedBlockPtr() { Drop(); }

    // A block holding T made from 'args'.
    template <class... Args> static SharedBlockPtr Make(Args&&... args) {
        void* memory = SlabPool::Allocate(sizeof(Block), alignof(Block));
        SharedBlockPtr made;
        try {
            made.m_block = new (memory) Block(std::forward<Args>(args)...);
        } catch (...) {
            SlabPool::Release(memory, sizeof(Block));
            throw;
        }
        return made;
    }

    // A block that is never given back and whose holders are not counted: the defaults every new
    // figure starts from, which figures made on many threads at once would otherwise all count up
    // and down on one cache line. Its count reads as more than one holder.
    template <class... Args> static SharedBlockPtr MakeLasting(Args&&... args) {
        SharedBlockPtr made = Make(std::forward<Args>(args)...);
        made.m_block->shares.store(kLasting, std::memory_order_relaxed);
        return made;
    }

    T* get() const { return m_block ? &m_block->value : nullptr; }
    long use_count() const {
        if (!m_block) return 0;
        const long shares = m_block->shares.load(std::memory_order_acquire);
        return shares == kLasting ? 2 : shares;
    }
    explicit operator bool() const { return m_block != nullptr; }
    bool operator==(const SharedBlockPtr& other) const { return m_block == other.m_block; }
    bool operator==(std::nullptr_t) const { return m_block == nullptr; }
    bool operator!=(std::nullptr_t) const { return m_block != nullptr; }
    void reset() { SharedBlockPtr().Swap(*this); }

private:
    struct Block {
        template <class... Args> explicit Block(Args&&... args) : value(std::forward<Args>(args)...) {}
        std::atomic<long> shares{1};
        T value;
    };
    void Swap(SharedBlockPtr& other) noexcept { std::swap(m_block, other.m_block); }
    static constexpr long kLasting = -1;
    bool Lasting() const { return m_block->shares.load(std::memory_order_relaxed) == kLasting; }
    void Hold() {
        if (m_block && !Lasting()) m_block->shares.fetch_add(1, std::memory_order_relaxed);
    }
    void Drop() {
        if (m_block && !Lasting() && m_block->shares.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            m_block->~Block();
            SlabPool::Release(m_block, sizeof(Block));
        }
        m_block = nullptr;
    }

    Block* m_block = nullptr;
};

template <class T> class SharedRecord {
public:
    SharedRecord() : m_record(Default()) {}
    SharedRecord(const T& record) : m_record(SharedBlockPtr<T>::Make(record)) {}  // NOLINT: a record converts
    SharedRecord& operator=(const T& record) {
        m_record = SharedBlockPtr<T>::Make(record);
        return *this;
    }

    const T* operator->() const { return m_record.get(); }
    const T& operator*() const { return *m_record.get(); }
    operator const T&() const { return *m_record.get(); }  // NOLINT: reads pass it on as a record

    T& Edit() {
        if (m_record.use_count() > 1) m_record = SharedBlockPtr<T>::Make(*m_record.get());
        return *m_record.get();
    }
    // True when both hold the very same record.
    bool SharesWith(const SharedRecord& other) const { return m_record == other.m_record; }

private:
    // Every figure made with the defaults shares one record of them, kept to the end.
    static const SharedBlockPtr<T>& Default() {
        static const SharedBlockPtr<T>* record = new SharedBlockPtr<T>(SharedBlockPtr<T>::MakeLasting());
        return *record;
    }

    SharedBlockPtr<T> m_record;
};

// The same sharing for an object a figure may lack (its cached path): a copy shares the object, a
// new object (or none) put in replaces it for this holder alone, and Edit() first gives the holder an
// object of its own when another holds the same one. Reading goes through ->, * and get(). An object
// put in is moved into one block with its share count (T is moved, not kept: no class derived from
// it).
template <class T> class SharedCopy {
public:
    SharedCopy() = default;
    SharedCopy(std::nullptr_t) {}                                            // NOLINT: none
    SharedCopy(std::unique_ptr<T> object) : m_object(Adopt(std::move(object))) {}  // NOLINT: takes it over
    SharedCopy& operator=(std::unique_ptr<T> object) {
        m_object = Adopt(std::move(object));
        return *this;
    }
    SharedCopy& operator=(std::nullptr_t) {
        m_object.reset();
        return *this;
    }
    void reset(T* object = nullptr) { m_object = Adopt(std::unique_ptr<T>(object)); }

    const T* get() const { return m_object.get(); }
    const T* operator->() const { return m_object.get(); }
    const T& operator*() const { return *m_object.get(); }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(std::nullptr_t) const { return m_object == nullptr; }

    // The object to change in place; there must be one.
    T& Edit() {
        if (m_object.use_count() > 1) m_object = SharedBlockPtr<T>::Make(*m_object.get());
        return *m_object.get();
    }
    // True when both hold the very same object (or both none).
    bool SharesWith(const SharedCopy& other) const { return m_object == other.m_object; }

private:
    static SharedBlockPtr<T> Adopt(std::unique_ptr<T> object) {
        return object ? SharedBlockPtr<T>::Make(std::move(*object)) : nullptr;
    }

    SharedBlockPtr<T> m_object;
};
