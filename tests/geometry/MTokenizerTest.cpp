/*
 * The tests split strings with CMTokenizer and compare the pieces with expected lists. Runs of
 * delimiters, also at either end, yield no empty tokens, and an empty delimiter set leaves the
 * text whole. A tokenizer carries its own position: Next moves it, Tail only looks ahead, and a
 * copy continues from it independently.
 */
#include <gtest/gtest.h>

#include "geometry/MTokenizer.h"

namespace {

// Drains the tokenizer it is given, so a second call on the same object finds nothing. The failing
// Next must also clear the token.
std::vector<std::string> All(CMTokenizer& t) {
    std::vector<std::string> out;
    std::string token;
    while (t.Next(token)) out.push_back(token);
    EXPECT_EQ(token, "");
    return out;
}

struct Case {
    std::string text, delimiters;
    std::vector<std::string> tokens;
};

class TokenizerTable : public testing::TestWithParam<Case> {};

TEST_P(TokenizerTable, Tokens) {
    CMTokenizer t(GetParam().text, GetParam().delimiters);
    EXPECT_EQ(All(t), GetParam().tokens);
    // The token starts non-empty so that the check proves a repeated failure clears it again.
    std::string token = "left over";
    EXPECT_FALSE(t.Next(token));
    EXPECT_EQ(token, "");
}

INSTANTIATE_TEST_SUITE_P(
    MTokenizer, TokenizerTable,
    testing::Values(Case{",,a,,b,", ",", {"a", "b"}}, Case{"", ",", {}}, Case{",,,", ",", {}},
                    Case{"line one\r\nline two", "\r\n", {"line one", "line two"}},
                    Case{"a;b c,,d", ";, ", {"a", "b", "c", "d"}}, Case{"no delimiters", "", {"no delimiters"}},
                    Case{"abc", ",", {"abc"}},
                    // Bytes, not characters: the high byte 0xB1 splits "\xB0\xB1\xB2" (and a NUL delimits
                    // only when it is in the set).
                    Case{"\xB0\xB1\xB2", "\xB1", {"\xB0", "\xB2"}},
                    Case{std::string("x\0y", 3), std::string("\0", 1), {"x", "y"}},
                    Case{std::string("x\0y", 3), ",", {std::string("x\0y", 3)}}));

TEST(MTokenizer, TailSkipsDelimitersAndDoesNotMove) {
    CMTokenizer t("a b c", " ");
    std::string token;
    ASSERT_TRUE(t.Next(token));
    EXPECT_EQ(token, "a");
    EXPECT_EQ(t.Tail(), "b c");
    EXPECT_EQ(t.Tail(), "b c");
    ASSERT_TRUE(t.Next(token));
    EXPECT_EQ(token, "b");
    CMTokenizer ends("a   ", " ");
    ASSERT_TRUE(ends.Next(token));
    EXPECT_EQ(ends.Tail(), "");
}

TEST(MTokenizer, DelimitersAddUpAndCopiesCarryThePosition) {
    CMTokenizer t("a,b;c", ",");
    // The comma stays in force beside the semicolon; had it been replaced, the first token would
    // be "a,b".
    t.SetDelimiters(";");
    std::string token;
    ASSERT_TRUE(t.Next(token));
    CMTokenizer copy = t;
    // Draining the copy first shows that the original keeps its place after "a".
    EXPECT_EQ(All(copy), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(All(t), (std::vector<std::string>{"b", "c"}));
    t = CMTokenizer("x y", " ");
    EXPECT_EQ(All(t), (std::vector<std::string>{"x", "y"}));
}

}  // namespace
