#pragma once
// Helpers shared by the geometry tests: expected archive bytes written out by hand, and test names
// made from the cases' own names.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The expected bytes of a record (little-endian).
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& I(int32_t v) {
        uint8_t raw[4];
        std::memcpy(raw, &v, 4);
        b.insert(b.end(), raw, raw + 4);
        return *this;
    }
    Bytes& D(double v) {
        uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        b.insert(b.end(), raw, raw + 8);
        return *this;
    }
    Bytes& V(double x, double y) { return D(x).D(y); }
};

// A parameterised case's 'name' with every character that a test name cannot hold made '_'.
struct CaseName {
    template <class Param> std::string operator()(const testing::TestParamInfo<Param>& info) const {
        std::string s;
        for (const char* p = info.param.name; *p; ++p) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return s;
    }
};
