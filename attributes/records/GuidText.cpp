#include "attributes/records/GuidText.h"

#include <cctype>
#include <cstdio>

std::string MakeUuidToString(const GUID* guid) {
    GUID g = guid ? *guid : GUID{};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

GUID MakeStringToUuid(const std::string& text) {
    if (text.size() != 36) return GUID{};
    uint8_t nibbles[32];
    int n = 0;
    for (size_t i = 0; i < 36; ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return GUID{};
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c))) return GUID{};
        nibbles[n++] = static_cast<uint8_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::toupper(c) - 'A' + 10));
    }
    auto take = [&](int from, int count) {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i) v = (v << 4) | nibbles[from + i];
        return v;
    };
    GUID g;
    g.Data1 = take(0, 8);
    g.Data2 = static_cast<uint16_t>(take(8, 4));
    g.Data3 = static_cast<uint16_t>(take(12, 4));
    for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(take(16 + 2 * i, 2));
    return g;
}
