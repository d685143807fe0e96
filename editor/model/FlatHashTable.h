#pragma once
// A hash table of small slots kept in one array: open addressing with linear probing, a power-of-two
// number of slots, grown (doubled) before it is more than four fifths full, and erasing by shifting the
// rest of a run back (no tombstones, so a lookup stops at the first empty slot and erasing never
// leaves the table slower).
//
// The table knows nothing of keys: 'Traits' tells the hash of a slot (a 64-bit value; the table mixes
// it, so it need not be spread) and which slot is empty. Every slot whose hash is 'h' lies in the run
// of full slots that starts at the home slot of 'h'; the lookups walk that run and let the caller's
// predicate tell which of its slots are the ones asked for (so several slots may share a key: a
// multimap is a matter of the predicate). The order of slots is not kept across inserts and erasures.
//
//   struct Traits {
//       static uint64_t Hash(const Slot& s);
//       static bool IsEmpty(const Slot& s);
//       static Slot Empty();
//   };
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class Slot, class Traits> class FlatHashTable {
public:
    size_t Size() const { return m_count; }
    size_t Capacity() const { return m_slots.size(); }

    // Empties the table and sizes it for 'expected' slots (the memory of a larger one goes).
    void Reset(size_t expected = 0) {
        std::vector<Slot>().swap(m_slots);
        m_count = 0;
        if (expected) Allocate(CapacityFor(expected));
    }
    // Room for 'expected' slots without growing on the way.
    void Reserve(size_t expected) {
        if (CapacityFor(expected) > m_slots.size()) Rehash(CapacityFor(expected));
    }

    // The first slot of the run that 'hash' is in and that 'match' accepts; null when none.
    template <class Match> Slot* Find(uint64_t hash, Match&& match) {
        if (m_slots.empty()) return nullptr;
        for (size_t i = Home(hash); !Traits::IsEmpty(m_slots[i]); i = Next(i))
            if (match(m_slots[i])) return &m_slots[i];
        return nullptr;
    }
    template <class Match> const Slot* Find(uint64_t hash, Match&& match) const {
        return const_cast<FlatHashTable*>(this)->Find(hash, std::forward<Match>(match));
    }

    // Adds the slot unless a slot of its run is accepted by 'match'; whether it was added.
    template <class Match> bool InsertUnique(const Slot& slot, Match&& match) {
        GrowFor(m_count + 1);
        size_t i = Home(Traits::Hash(slot));
        for (; !Traits::IsEmpty(m_slots[i]); i = Next(i))
            if (match(m_slots[i])) return false;
        m_slots[i] = slot;
        ++m_count;
        return true;
    }
    // Adds the slot (beside any others of the same key).
    void Insert(const Slot& slot) {
        GrowFor(m_count + 1);
        Place(slot);
        ++m_count;
    }

    // Erases the first slot of the run of 'hash' that 'match' accepts; whether there was one.
    template <class Match> bool EraseFirst(uint64_t hash, Match&& match) {
        if (m_slots.empty()) return false;
        for (size_t i = Home(hash); !Traits::IsEmpty(m_slots[i]); i = Next(i))
            if (match(m_slots[i])) {
                EraseAt(i);
                return true;
            }
        return false;
    }
    // Calls 'visit' on every slot of the run of 'hash', in order; a slot for which it answers true is
    // erased (the slots shifted back into its place are visited next, so none is missed or seen twice).
    template <class Visit> void Scan(uint64_t hash, Visit&& visit) {
        if (m_slots.empty()) return;
        for (size_t i = Home(hash); !Traits::IsEmpty(m_slots[i]);)
            if (visit(m_slots[i])) EraseAt(i);
            else i = Next(i);
    }

private:
    static constexpr size_t kMinCapacity = 16;

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    unsigned m_shift = 64;  // 64 - log2 of the number of slots

    // At most four fifths of the slots full: the runs stay short (a miss walks some thirteen slots at
    // the fullest, an average hit under three).
    static size_t CapacityFor(size_t count) {
        size_t capacity = kMinCapacity;
        while (capacity / 5 * 4 < count) capacity *= 2;
        return capacity;
    }
    size_t Home(uint64_t hash) const {
        // A multiplication spreads every bit of the hash into the top ones, which pick the slot.
        hash ^= hash >> 32;
        return size_t((hash * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    size_t Next(size_t i) const { return (i + 1) & (m_slots.size() - 1); }

    void Allocate(size_t capacity) {
        m_slots.assign(capacity, Traits::Empty());
        m_shift = 64;
        for (size_t c = capacity; c > 1; c >>= 1) --m_shift;
    }
    void GrowFor(size_t count) {
        if (m_slots.empty() || count > m_slots.size() / 5 * 4) Rehash(CapacityFor(count));
    }
    void Rehash(size_t capacity) {
        std::vector<Slot> old;
        old.swap(m_slots);
        Allocate(capacity);
        for (const Slot& s : old)
            if (!Traits::IsEmpty(s)) Place(s);
    }
    void Place(const Slot& slot) {
        size_t i = Home(Traits::Hash(slot));
        while (!Traits::IsEmpty(m_slots[i])) i = Next(i);
        m_slots[i] = slot;
    }
    // Empties slot 'hole' and shifts back each later slot of the run that may stand there: one whose
    // home is not after the hole (counting round the end of the array).
    void EraseAt(size_t hole) {
        const size_t mask = m_slots.size() - 1;
        for (size_t j = Next(hole); !Traits::IsEmpty(m_slots[j]); j = Next(j)) {
            const size_t home = Home(Traits::Hash(m_slots[j]));
            if (((j - home) & mask) >= ((j - hole) & mask)) {
                m_slots[hole] = m_slots[j];
                hole = j;
            }
        }
        m_slots[hole] = Traits::Empty();
        --m_count;
    }
};
