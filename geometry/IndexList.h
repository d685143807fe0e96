#pragma once
// IndexList: a doubly linked list of values addressed by POSITION, with the framework list's
// interface and rules, whose elements all lie in one array instead of a heap block each.
//
// A contour holds two such lists of a few small elements; as a list of blocks a rectangle's
// contour took eight blocks and twice its own size in links. Here the links are 32-bit indices into
// the array, kept in a ring (the head's prev is the tail), and freed slots are kept in a list for
// the next insertions. The array grows by doubling, or to the exact size Reserve asks for, and is
// taken from the slab pool.
//
// A POSITION is the element's index + 1: it stays valid until its element is removed, also when
// the array grows, and a freed slot's position may later name a new element. GetNext/GetPrev return
// the element at the position and move it on; past either end the position becomes null. Find
// compares elements with the element type's operator==. A copy has the same elements in the same
// slots, so a position of the original names the same element in the copy.
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/FrameworkTypes.h"
#include "platform/SlabPool.h"

namespace RazevoVari {

// A POSITION of an IndexList in 32 bits, for elements that refer to another list's elements.
class IndexPosition {
public:
    IndexPosition() = default;
    IndexPosition(POSITION pos) : m_slot(uint32_t(reinterpret_cast<uintptr_t>(pos))) {}  // NOLINT: stores a position
    operator POSITION() const { return reinterpret_cast<POSITION>(uintptr_t(m_slot)); }  // NOLINT: reads as one

private:
    uint32_t m_slot = 0;  // index + 1; 0 for null
};

template <class TYPE>
class IndexList {
    // The array is moved and copied as bytes.
    static_assert(std::is_trivially_copyable_v<TYPE> && std::is_trivially_destructible_v<TYPE>);

public:
    IndexList() = default;
    ~IndexList() { Release(); }
    IndexList(const IndexList& other) { CopyFrom(other); }
    IndexList& operator=(const IndexList& other) {
        if (this != &other) {
            Release();
            CopyFrom(other);
        }
        return *this;
    }
    IndexList(IndexList&& other) noexcept { Take(other); }
    IndexList& operator=(IndexList&& other) noexcept {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }

    int GetCount() const { return int(m_count); }
    int GetSize() const { return int(m_count); }
    bool IsEmpty() const { return m_count == 0; }
    // Slots in the array, used and free.
    int GetCapacity() const { return int(m_capacity); }
    // Makes room for 'capacity' elements at once (exactly that many slots when it grows).
    void Reserve(int capacity) {
        if (capacity > 0 && uint32_t(capacity) > m_capacity) Grow(uint32_t(capacity));
    }

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(Tail()); }

    TYPE& GetHead() { return m_nodes[m_head].value; }
    const TYPE& GetHead() const { return m_nodes[m_head].value; }
    TYPE& GetTail() { return m_nodes[Tail()].value; }
    const TYPE& GetTail() const { return m_nodes[Tail()].value; }

    TYPE& GetAt(POSITION pos) { return m_nodes[Index(pos)].value; }
    const TYPE& GetAt(POSITION pos) const { return m_nodes[Index(pos)].value; }
    void SetAt(POSITION pos, const TYPE& value) { m_nodes[Index(pos)].value = value; }

    TYPE& GetNext(POSITION& pos) { return const_cast<TYPE&>(std::as_const(*this).GetNext(pos)); }
    const TYPE& GetNext(POSITION& pos) const {
        const Node& n = m_nodes[Index(pos)];
        pos = n.next == m_head ? nullptr : Pos(n.next);
        return n.value;
    }
    TYPE& GetPrev(POSITION& pos) { return const_cast<TYPE&>(std::as_const(*this).GetPrev(pos)); }
    const TYPE& GetPrev(POSITION& pos) const {
        uint32_t i = Index(pos);
        pos = i == m_head ? nullptr : Pos(m_nodes[i].prev);
        return m_nodes[i].value;
    }

    POSITION AddHead(const TYPE& value) { return InsertBefore(GetHeadPosition(), value); }
    POSITION AddTail(const TYPE& value) { return InsertAfter(GetTailPosition(), value); }

    // Inserts before/after 'pos'; with a null position at the head/tail.
    POSITION InsertBefore(POSITION pos, const TYPE& value) {
        uint32_t at = pos ? Index(pos) : m_head;
        uint32_t n = Link(value, at == kNone ? kNone : m_nodes[at].prev);
        if (at == m_head) m_head = n;
        return Pos(n);
    }
    POSITION InsertAfter(POSITION pos, const TYPE& value) {
        uint32_t at = pos ? Index(pos) : Tail();
        return Pos(Link(value, at));
    }

    void RemoveAt(POSITION pos) {
        if (!pos) return;
        uint32_t i = Index(pos);
        Node& n = m_nodes[i];
        if (--m_count == 0) {
            m_head = kNone;
        } else {
            m_nodes[n.prev].next = n.next;
            m_nodes[n.next].prev = n.prev;
            if (m_head == i) m_head = n.next;
        }
        n.prev = kNone;
        n.next = m_free;
        m_free = i;
    }
    TYPE RemoveHead() {
        TYPE v = GetHead();
        RemoveAt(GetHeadPosition());
        return v;
    }
    TYPE RemoveTail() {
        TYPE v = GetTail();
        RemoveAt(GetTailPosition());
        return v;
    }
    // Empties the list and gives its array back.
    void RemoveAll() { Release(); }

    // The first element equal to 'value', searching after 'startAfter' (from the head when null).
    POSITION Find(const TYPE& value, POSITION startAfter = nullptr) const {
        POSITION pos = startAfter;
        if (pos)
            GetNext(pos);
        else
            pos = GetHeadPosition();
        while (pos) {
            POSITION here = pos;
            if (GetNext(pos) == value) return here;
        }
        return nullptr;
    }
    // The element at zero-based 'index'; null when out of range.
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= GetCount()) return nullptr;
        uint32_t i = m_head;
        while (index--) i = m_nodes[i].next;
        return Pos(i);
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    struct Node {
        TYPE value;
        uint32_t prev;  // in use: the ring of elements; free: kNone
        uint32_t next;  // free: the next free slot
    };

    static uint32_t Index(POSITION pos) { return uint32_t(reinterpret_cast<uintptr_t>(pos) - 1); }
    static POSITION Pos(uint32_t i) { return i == kNone ? nullptr : reinterpret_cast<POSITION>(uintptr_t(i) + 1); }
    uint32_t Tail() const { return m_head == kNone ? kNone : m_nodes[m_head].prev; }

    // A new element after slot 'after' (kNone: the list is empty); its slot.
    uint32_t Link(const TYPE& value, uint32_t after) {
        if (m_free == kNone) Grow(m_capacity == 0 ? 1 : m_capacity * 2);
        uint32_t i = m_free;
        m_free = m_nodes[i].next;
        if (after == kNone) {
            new (&m_nodes[i]) Node{value, i, i};
            m_head = i;
        } else {
            uint32_t before = m_nodes[after].next;
            new (&m_nodes[i]) Node{value, after, before};
            m_nodes[after].next = i;
            m_nodes[before].prev = i;
        }
        ++m_count;
        return i;
    }

    // A larger array; the new slots go to the front of the free list, in order.
    void Grow(uint32_t capacity) {
        Node* nodes = static_cast<Node*>(SlabPool::Allocate(Bytes(capacity), alignof(Node)));
        if (m_nodes) std::memcpy(static_cast<void*>(nodes), m_nodes, Bytes(m_capacity));
        for (uint32_t i = m_capacity; i < capacity; ++i) {
            nodes[i].prev = kNone;
            nodes[i].next = i + 1 < capacity ? i + 1 : m_free;
        }
        m_free = m_capacity;
        if (m_nodes) SlabPool::Release(m_nodes, Bytes(m_capacity));
        m_nodes = nodes;
        m_capacity = capacity;
    }
    static size_t Bytes(uint32_t capacity) { return size_t(capacity) * sizeof(Node); }

    void Release() {
        if (m_nodes) SlabPool::Release(m_nodes, Bytes(m_capacity));
        m_nodes = nullptr;
        m_count = m_capacity = 0;
        m_head = m_free = kNone;
    }
    void CopyFrom(const IndexList& other) {
        if (other.m_capacity == 0) return;
        m_nodes = static_cast<Node*>(SlabPool::Allocate(Bytes(other.m_capacity), alignof(Node)));
        std::memcpy(static_cast<void*>(m_nodes), other.m_nodes, Bytes(other.m_capacity));
        m_count = other.m_count;
        m_capacity = other.m_capacity;
        m_head = other.m_head;
        m_free = other.m_free;
    }
    void Take(IndexList& other) {
        m_nodes = std::exchange(other.m_nodes, nullptr);
        m_count = std::exchange(other.m_count, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_head = std::exchange(other.m_head, kNone);
        m_free = std::exchange(other.m_free, kNone);
    }

    Node* m_nodes = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    uint32_t m_head = kNone;  // kNone when empty
    uint32_t m_free = kNone;  // the first free slot, kNone when none
};

}  // namespace RazevoVari
