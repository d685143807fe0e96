// The flat hash table against std::unordered_multimap: random inserts (of keys that are there already
// too), erasures of chosen pairs and erasures while walking a run, with keys whose hashes collide by
// the dozen, from an empty table through its growth and back; after every round each key's values
// are those of the multimap, and each pair is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <unordered_map>
#include <vector>

#include "editor/model/FlatHashTable.h"

namespace {

struct Slot {
    uint32_t key = 0;
    uint32_t value = 0;  // 0: empty
};
// Sixteen keys to a hash, and keys of neighbouring hashes in neighbouring runs.
constexpr uint32_t kKeysPerHash = 16;
struct Traits {
    static uint64_t Hash(const Slot& s) { return s.key / kKeysPerHash; }
    static bool IsEmpty(const Slot& s) { return s.value == 0; }
    static Slot Empty() { return {}; }
};
using Table = FlatHashTable<Slot, Traits>;
using Reference = std::unordered_multimap<uint32_t, uint32_t>;

uint64_t HashOf(uint32_t key) { return key / kKeysPerHash; }

std::vector<uint32_t> ValuesIn(Table& table, uint32_t key) {
    std::vector<uint32_t> values;
    table.Scan(HashOf(key), [&](const Slot& s) {
        if (s.key == key) values.push_back(s.value);
        return false;
    });
    std::sort(values.begin(), values.end());
    return values;
}

std::vector<uint32_t> ValuesIn(const Reference& reference, uint32_t key) {
    std::vector<uint32_t> values;
    const auto [from, to] = reference.equal_range(key);
    for (auto it = from; it != to; ++it) values.push_back(it->second);
    std::sort(values.begin(), values.end());
    return values;
}

void CheckAgainst(Table& table, const Reference& reference, uint32_t keyRange) {
    ASSERT_EQ(table.Size(), reference.size());
    for (uint32_t key = 0; key < keyRange; ++key) ASSERT_EQ(ValuesIn(table, key), ValuesIn(reference, key)) << "key " << key;
    for (const auto& [key, value] : reference)
        ASSERT_TRUE(table.Find(HashOf(key), [&](const Slot& s) { return s.key == key && s.value == value; }))
            << "key " << key << " value " << value;
}

// One random round of edits, in the proportions given (inserts of new pairs against erasures).
class Rounds {
public:
    Rounds(unsigned seed, uint32_t keyRange) : m_rng(seed), m_keyRange(keyRange) {}
    uint32_t Rand(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(m_rng); }

    void Step(Table& table, Reference& reference, int insertPercent) {
        const uint32_t key = Rand(m_keyRange);
        const auto [from, to] = reference.equal_range(key);
        if (Rand(100) < uint32_t(insertPercent) || from == to) {
            const Slot slot{key, ++m_lastValue};
            if (Rand(2)) {
                table.Insert(slot);
            } else {
                ASSERT_TRUE(table.InsertUnique(slot, [&](const Slot& s) { return s.key == key && s.value == slot.value; }));
            }
            reference.emplace(key, slot.value);
            return;
        }
        const auto it = std::next(from, long(Rand(uint32_t(std::distance(from, to)))));
        const uint32_t value = it->second;
        switch (Rand(3)) {
        case 0:  // a pair already there is not added again
            ASSERT_FALSE(table.InsertUnique({key, value}, [&](const Slot& s) { return s.key == key && s.value == value; }));
            break;
        case 1:  // one pair erased
            ASSERT_TRUE(table.EraseFirst(HashOf(key), [&](const Slot& s) { return s.key == key && s.value == value; }));
            reference.erase(it);
            break;
        default: {  // the pair and every odd value of the key erased in one walk of the run
            table.Scan(HashOf(key), [&](const Slot& s) { return s.key == key && (s.value == value || s.value % 2); });
            for (auto at = reference.find(key); at != reference.end() && at->first == key;)
                at = at->second == value || at->second % 2 ? reference.erase(at) : std::next(at);
            break;
        }
        }
    }

private:
    std::mt19937 m_rng;
    uint32_t m_keyRange;
    uint32_t m_lastValue = 0;
};

TEST(FlatHashTable, AgreesWithAMultimapThroughGrowthAndErasuresOfCollidingKeys) {
    // Key ranges: 64 keys in 4 hashes (every run one long cluster), 4,096 keys in 256 hashes.
    for (const uint32_t keyRange : {64u, 4096u}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            Table table;
            Reference reference;
            Rounds rounds(seed, keyRange);
            // Filled from empty through its growth, thinned out, filled again.
            for (const auto& [steps, insertPercent] : {std::pair{3000, 80}, {3000, 20}, {2000, 90}, {4000, 50}}) {
                for (int step = 0; step < steps; ++step) {
                    rounds.Step(table, reference, insertPercent);
                    if (step % 250 == 0) CheckAgainst(table, reference, keyRange);
                    if (HasFatalFailure()) {
                        ADD_FAILURE() << "key range " << keyRange << " seed " << seed << " step " << step;
                        return;
                    }
                }
                CheckAgainst(table, reference, keyRange);
                ASSERT_FALSE(HasFatalFailure()) << "key range " << keyRange << " seed " << seed;
                ASSERT_LE(table.Size(), table.Capacity() / 5 * 4);
            }
        }
    }
}

// A table sized ahead holds its slots without growing, and one reset for fewer gives its memory back.
TEST(FlatHashTable, ResetAndReserveSizeTheTable) {
    Table table;
    EXPECT_EQ(table.Capacity(), 0u);
    EXPECT_FALSE(table.Find(0, [](const Slot&) { return true; }));
    EXPECT_FALSE(table.EraseFirst(0, [](const Slot&) { return true; }));
    table.Reset(1000);
    const size_t capacity = table.Capacity();
    EXPECT_GE(capacity * 4, 1000u * 5);
    for (uint32_t k = 1; k <= 1000; ++k) table.Insert({k, k});
    EXPECT_EQ(table.Capacity(), capacity);
    EXPECT_EQ(table.Size(), 1000u);
    table.Reserve(10000);
    EXPECT_GE(table.Capacity() * 4, 10000u * 5);
    EXPECT_EQ(table.Size(), 1000u);
    for (uint32_t k = 1; k <= 1000; ++k)
        ASSERT_TRUE(table.Find(HashOf(k), [&](const Slot& s) { return s.key == k && s.value == k; })) << k;
    table.Reset(10);
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_LE(table.Capacity(), 16u);
    EXPECT_FALSE(table.Find(HashOf(5), [](const Slot& s) { return s.key == 5; }));
}

}  // namespace
