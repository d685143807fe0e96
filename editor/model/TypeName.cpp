#include "editor/model/TypeName.h"

#include <array>
#include <mutex>
#include <unordered_set>

namespace {

struct Table {
    std::mutex lock;
    std::unordered_set<std::string> names;  // nodes: an entry never moves
};

Table& TheTable() {
    static Table* table = new Table;  // lives to the end: names are read until the last figure goes
    return *table;
}

}  // namespace

const std::string* TypeName::Intern(std::string_view text) {
    if (text.empty()) return nullptr;
    // Figures are made on several threads at once (the check that edited figures read back), each
    // naming itself with its class's name: the few names a thread gave last are found without the
    // table's lock.
    thread_local std::array<const std::string*, 4> recent{};
    thread_local size_t next = 0;
    for (const std::string* name : recent)
        if (name && *name == text) return name;
    Table& table = TheTable();
    const std::string* name;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        name = &*table.names.emplace(text).first;
    }
    recent[next] = name;
    next = (next + 1) % recent.size();
    return name;
}

const std::string& TypeName::Empty() {
    static const std::string empty;
    return empty;
}
