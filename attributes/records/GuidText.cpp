/*
 * Converts a GUID to its 36-character text and back, taking each field's most significant digit
 * first in both directions.
 */
#include "attributes/records/GuidText.h"

#include <cstdint>

std::string MakeUuidToString(const GUID* guid) {
    // Every figure's record carries this text: digit by digit rather than through a format string.
    const GUID g = guid ? *guid : GUID{};
    static const char kDigits[] = "0123456789ABCDEF";
    // The dashes are in place from the start; each bare ++at below steps over one, at 8, 13, 18
    // and 23.
    std::string text(36, '-');
    size_t at = 0;
    auto put = [&](uint32_t value, int digits) {
        // For 0x1A2B and 4 digits the shifts are 12, 8, 4, 0, giving 1A2B.
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text[at++] = kDigits[(value >> shift) & 0xF];
    };
    put(g.Data1, 8);
    ++at;
    put(g.Data2, 4);
    ++at;
    put(g.Data3, 4);
    ++at;
    put(g.Data4[0], 2);
    put(g.Data4[1], 2);
    ++at;
    for (int i = 2; i < 8; ++i) put(g.Data4[i], 2);
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

GUID MakeStringToUuid(const std::string& text) {
    if (text.size() != 36) return GUID{};
    // Four of the 36 positions must be dashes, so n ends at exactly 32.
    uint8_t nibbles[32];
    int n = 0;
    for (size_t i = 0; i < 36; ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return GUID{};
            continue;
        }
        const int v = HexValue(c);
        if (v < 0) return GUID{};
        nibbles[n++] = static_cast<uint8_t>(v);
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
    // Data4 starts at nibble 16, after 8 + 4 + 4 digits; i = 7 reads nibbles 30 and 31.
    for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(take(16 + 2 * i, 2));
    return g;
}
