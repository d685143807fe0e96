#include "editor/model/TypeName.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

// Entries in chunks that never move: a chunk is made when the one before is full, and a name's text
// never moves either, so a reader needs no lock.
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kChunks = 4096;

struct Table {
    std::mutex lock;
    std::unordered_map<std::string, uint32_t> entries;  // text -> entry (the node holds the text)
    uint32_t next = 1;                                   // entry 0 is the empty name
    using Chunk = std::atomic<const std::string*>;
    std::array<std::atomic<Chunk*>, kChunks> chunks{};  // set once each, under the lock
};

Table& TheTable() {
    static Table* table = new Table;  // lives to the end: names are read until the last figure goes
    return *table;
}

}  // namespace

uint32_t TypeName::Intern(std::string_view text) {
    if (text.empty()) return 0;
    // Figures are made on several threads at once (the check that edited figures read back), each
    // naming itself with its class's name: the few names a thread gave last are found without the
    // table's lock.
    struct Recent {
        uint32_t entry = 0;
        const std::string* text = nullptr;
    };
    thread_local std::array<Recent, 4> recent{};
    thread_local size_t next = 0;
    for (const Recent& r : recent)
        if (r.text && *r.text == text) return r.entry;
    Table& table = TheTable();
    uint32_t entry;
    const std::string* stored;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        auto [it, added] = table.entries.try_emplace(std::string(text), table.next);
        entry = it->second;
        stored = &it->first;
        if (added) {
            if (entry >= kChunkSize * kChunks) {
                table.entries.erase(it);
                throw std::length_error("too many figure names");
            }
            auto& slot = table.chunks[entry >> kChunkBits];
            Table::Chunk* chunk = slot.load(std::memory_order_relaxed);
            if (!chunk) {
                chunk = new Table::Chunk[kChunkSize]{};
                slot.store(chunk, std::memory_order_release);
            }
            chunk[entry & (kChunkSize - 1)].store(stored, std::memory_order_release);
            ++table.next;
        }
    }
    recent[next] = {entry, stored};
    next = (next + 1) % recent.size();
    return entry;
}

const std::string& TypeName::Text(uint32_t entry) {
    static const std::string empty;
    if (entry == 0) return empty;
    // An entry is handed out only once its text is in place; the chunk's pointer was set before.
    const Table::Chunk* chunk = TheTable().chunks[entry >> kChunkBits].load(std::memory_order_acquire);
    return *chunk[entry & (kChunkSize - 1)].load(std::memory_order_acquire);
}
