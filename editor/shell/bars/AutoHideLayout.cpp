/*
 * Turns the list of unpinned panels into one line of text and back. An entry reads
 * name:side,layer,row,position,width,height, with a leading '-' when its tab is hidden and ';'
 * between entries, as in -Props:left,0,1,0,240,400. Add checks names and ranges for both
 * directions, so what Save writes, Parse can read.
 */
#include "editor/shell/bars/AutoHideLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The largest layer, row, position or size a text may give: far beyond any screen, small enough that
// no sum of them overflows.
constexpr long kLargest = 100000;

// Empty parts are kept, so a trailing ';' yields an empty last entry, which Parse refuses.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A decimal number from 0 to kLargest, digits only.
std::optional<int> Number(const std::string& text) {
    // Six digits at most keep strtol within range; 100001 passes here and is stopped by kLargest.
    if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > kLargest) return std::nullopt;
    return int(value);
}

// A leading '-' would read back as the hidden mark, and a separator would split the name.
bool Writable(const std::string& name) {
    return !name.empty() && name[0] != '-' && name.find_first_of(":;,") == std::string::npos;
}

}  // namespace

bool AutoHideLayout::Entry::operator==(const Entry& other) const {
    return name == other.name && side == other.side && layer == other.layer && row == other.row &&
           position == other.position && width == other.width && height == other.height && shown == other.shown;
}

const char* AutoHideLayout::SideName(int side) {
    switch (side) {
    case kTop: return "top";
    case kRight: return "right";
    case kBottom: return "bottom";
    case kLeft: return "left";
    default: return "";
    }
}

// Gives 0 for an unknown word, which is free because no side has that number.
int AutoHideLayout::SideOf(const std::string& word) {
    for (int side : {kTop, kRight, kBottom, kLeft})
        if (word == SideName(side)) return side;
    return 0;
}

bool AutoHideLayout::Add(const Entry& entry) {
    if (!Writable(entry.name) || !*SideName(entry.side)) return false;
    for (int value : {entry.layer, entry.row, entry.position, entry.width, entry.height})
        if (value < 0 || value > kLargest) return false;
    // Names are unique; the first entry wins and a refused one changes nothing.
    for (const Entry& e : m_entries)
        if (e.name == entry.name) return false;
    m_entries.push_back(entry);
    return true;
}

std::string AutoHideLayout::Save() const {
    std::string text;
    for (const Entry& e : m_entries) {
        if (!text.empty()) text += ';';
        if (!e.shown) text += '-';
        text += e.name + ':' + SideName(e.side);
        for (int value : {e.layer, e.row, e.position, e.width, e.height}) text += ',' + std::to_string(value);
    }
    return text;
}

std::optional<AutoHideLayout> AutoHideLayout::Parse(const std::string& text) {
    AutoHideLayout layout;
    // Empty text is a valid layout without entries, unlike malformed text, which gives nullopt.
    if (text.empty()) return layout;
    for (const std::string& part : Split(text, ';')) {
        const size_t colon = part.find(':');
        if (colon == std::string::npos) return std::nullopt;
        Entry entry;
        entry.name = part.substr(0, colon);
        if (!entry.name.empty() && entry.name[0] == '-') {
            entry.shown = false;
            entry.name.erase(0, 1);
        }
        // Only the first colon splits. A second one stays in a field and fails as a side or a
        // number.
        const std::vector<std::string> fields = Split(part.substr(colon + 1), ',');
        if (!Writable(entry.name) || fields.size() != 6) return std::nullopt;
        entry.side = SideOf(fields[0]);
        if (!entry.side) return std::nullopt;
        // The order must match the one Save writes.
        int* values[] = {&entry.layer, &entry.row, &entry.position, &entry.width, &entry.height};
        for (size_t i = 0; i < 5; ++i) {
            const std::optional<int> value = Number(fields[i + 1]);
            if (!value) return std::nullopt;
            *values[i] = *value;
        }
        layout.Add(entry);  // a name given again is left out
    }
    return layout;
}
