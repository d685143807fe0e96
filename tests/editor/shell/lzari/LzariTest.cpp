/*
 * Exercises the LZARI coder from both ends: inputs are coded and decoded back, one coded stream is
 * compared byte for byte, and damaged streams must end in an LzariError with a given text or a
 * bounded output. Encoded and Decoded use a fresh LZARI for each call, so no coder state passes
 * from one case to the next. The tests rely on the coded form opening with four bytes that hold
 * the input's length.
 */
#include "editor/shell/lzari/Lzari.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string Encoded(std::string_view in) { return LZARI().Encode(in); }

// When Decode throws, the partial output is lost with the local string; tests that inspect it call
// Decode with a string of their own.
std::string Decoded(std::string_view coded) {
    std::string out;
    LZARI().Decode(coded, out);
    return out;
}

// The standard fixes the output of mt19937, so a seed gives the same bytes on every run and a
// failure can be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(gen() & 0xFF);
    return s;
}

struct RoundTripCase {
    const char* name;
    std::string input;
};

TEST(Lzari, RoundTripTable) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "属性调整 line " + std::to_string(i % 17) + "\n";
    const RoundTripCase cases[] = {
        {"empty", ""},
        {"one byte", "A"},
        {"all spaces", std::string(5000, ' ')},
        {"run over 60", std::string(61, 'x') + std::string(200, 'y')},
        {"text", text},
        {"random 64 KiB", RandomBytes(65536, 7)},
        {"all byte values", [] {
             std::string s;
             for (int k = 0; k < 3; ++k)
                 for (int b = 0; b < 256; ++b) s.push_back(char(b));
             return s;
         }()},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string coded = Encoded(c.input);
        ASSERT_GE(coded.size(), 4u);
        // The length is stored low byte first: 65536 reads as 00 00 01 00, that is 1 << 16. The
        // uint8_t casts keep bytes from 0x80 up from being sign-extended.
        uint32_t size = uint8_t(coded[0]) | uint8_t(coded[1]) << 8 | uint8_t(coded[2]) << 16 | uint32_t(uint8_t(coded[3])) << 24;
        EXPECT_EQ(size, c.input.size());
        EXPECT_EQ(Decoded(coded), c.input);
    }
}

TEST(Lzari, EmptyInputIsTheHeaderAlone) { EXPECT_EQ(Encoded(""), std::string(4, '\0')); }

TEST(Lzari, RepetitiveInputShrinks) {
    EXPECT_LT(Encoded(std::string(5000, ' ')).size(), 200u);
    EXPECT_LT(Encoded(std::string(4000, 'x')).size(), 200u);
}

// A frozen stream: the coded form must never change, since stored description files depend on it.
TEST(Lzari, GoldenStream) {
    const std::string input = "StencilName general\nStencilID 0\n\nExtendFileName NULL\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n";
    const unsigned char golden[] = {
        0x7b, 0x00, 0x00, 0x00, 0xbc, 0x06, 0xd7, 0x0f, 0x05, 0x96, 0xb5, 0xce,
        0xd9, 0x1c, 0x58, 0xbf, 0xdf, 0x39, 0xfe, 0x66, 0x82, 0x91, 0x0e, 0x2e,
        0xc6, 0xb5, 0x0e, 0x2a, 0xb7, 0x2f, 0xeb, 0xf7, 0x69, 0xc5, 0xdc, 0x11,
        0xee, 0x40, 0x3a, 0xfc, 0xe9, 0xec, 0x93, 0x8a, 0x22, 0x2b, 0xdb, 0xff,
        0xf8, 0x97, 0xc7, 0x54, 0xd6, 0xfe, 0x40,
    };
    std::string expected(reinterpret_cast<const char*>(golden), sizeof golden);
    EXPECT_EQ(Encoded(input), expected);
    EXPECT_EQ(Decoded(expected), input);
}

TEST(Lzari, ShortInputIsAReadError) {
    // The explicit length 3 keeps the zero bytes, which would otherwise end the string after one
    // byte.
    for (std::string in : {std::string(), std::string("\x01"), std::string("\x01\x00\x00", 3)}) {
        try {
            Decoded(in);
            ADD_FAILURE() << "no error for " << in.size() << " bytes";
        } catch (const LzariError& e) {
            EXPECT_STREQ(e.what(), "Read Error");
        }
    }
}

TEST(Lzari, CorruptSizeStopsEarly) {
    std::string coded = Encoded("a short text that is coded");
    coded[3] = '\x7f';  // claims about 2 GiB
    std::string out;
    try {
        LZARI().Decode(coded, out);
        ADD_FAILURE() << "no error";
    } catch (const LzariError& e) {
        EXPECT_STREQ(e.what(), "Truncated");
    }
    // Output must stay far below the claimed size, yet keep the 26 characters that were really
    // coded.
    EXPECT_LT(out.size(), 1u << 20);
    EXPECT_EQ(out.substr(0, 26), "a short text that is coded");
}

TEST(Lzari, CutCodeIsReportedAsTruncated) {
    std::string coded = Encoded(RandomBytes(4000, 3));
    // The header survives the cut and still claims 4000 bytes, so the codes run out first.
    coded.resize(coded.size() / 2);
    std::string out;
    EXPECT_THROW(LZARI().Decode(coded, out), LzariError);
    EXPECT_LT(out.size(), 4000u);
}

}  // namespace
