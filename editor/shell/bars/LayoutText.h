#pragma once
// The pieces of a layout's one-line text form (panel group, unpinned panels) between separators.
#include <string>
#include <vector>

// "a;b;;c" split at ';' gives "a", "b", "", "c"; the empty text gives one empty piece.
inline std::vector<std::string> SplitLayoutText(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}
