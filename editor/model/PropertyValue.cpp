/*
 * Converts a property value between its three types, answering nothing rather than a clamped or
 * partly read result. Each function tests which type the variant holds and falls through to the
 * text case or, in ToText, to the float. Texts are trimmed of spaces and tabs and must then be
 * used up entirely by std::from_chars, which does not depend on the locale.
 */
#include "editor/model/PropertyValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace PropertyConv {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

template <class T>
std::optional<T> ParseWhole(std::string_view s, int base) {
    s = Trim(s);
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<int> ToInt(const PropertyValue& v) {
    if (auto i = std::get_if<int>(&v)) return *i;
    if (auto f = std::get_if<float>(&v)) {
        if (!std::isfinite(*f)) return std::nullopt;
        // The range is checked in double because a float cannot hold 2147483647 exactly. -3.7
        // becomes -3, while 2147483648 is refused.
        double t = std::trunc(static_cast<double>(*f));
        if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(t);
    }
    return ParseWhole<int>(std::get<std::string>(v), 10);
}

std::optional<float> ToFloat(const PropertyValue& v) {
    if (auto i = std::get_if<int>(&v)) return static_cast<float>(*i);
    if (auto f = std::get_if<float>(&v)) {
        if (!std::isfinite(*f)) return std::nullopt;
        return *f;
    }
    std::string_view s = Trim(std::get<std::string>(v));
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    float f = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
    // from_chars also reads "inf" and "nan", hence the finite check after a successful parse.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<uint32_t> ToColorRef(const PropertyValue& v) {
    if (auto i = std::get_if<int>(&v)) return static_cast<uint32_t>(*i);
    if (std::holds_alternative<float>(v)) return std::nullopt;
    std::string_view s = Trim(std::get<std::string>(v));
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return ParseWhole<uint32_t>(s.substr(2), 16);
    // An unsigned parse refuses a minus sign, so negative texts are read as int32 and keep their
    // bit pattern: "-1" becomes 0xFFFFFFFF.
    if (!s.empty() && s.front() == '-') {
        auto n = ParseWhole<int32_t>(s, 10);
        if (!n) return std::nullopt;
        return static_cast<uint32_t>(*n);
    }
    return ParseWhole<uint32_t>(s, 10);
}

std::optional<std::string> ToText(const PropertyValue& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    char buf[64];
    if (auto i = std::get_if<int>(&v)) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *i);
        return std::string(buf, end);
    }
    float f = std::get<float>(v);
    if (!std::isfinite(f)) return std::nullopt;
    // Without a precision, to_chars writes the fewest digits that read back as the same float, so
    // 0.1f gives "0.1"; 64 bytes are ample for that.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, end);
}

}  // namespace PropertyConv
