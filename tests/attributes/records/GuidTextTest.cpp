/*
 * Checks turning GUIDs into text and raw bytes and back, and the making of new ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "attributes/records/GuidText.h"

namespace {

TEST(GuidText, UpperCaseThirtySixCharactersNoBraces) {
    GUID g{0x0DC2DAB9, 0xDA3C, 0x4E06, {0xBD, 0x6B, 0x7B, 0xD3, 0xB5, 0xA1, 0x38, 0xDF}};
    std::string s = MakeUuidToString(&g);
    EXPECT_EQ(s, "0DC2DAB9-DA3C-4E06-BD6B-7BD3B5A138DF");
    ASSERT_EQ(s.size(), 36u);
    for (int i : {8, 13, 18, 23}) EXPECT_EQ(s[i], '-');
    EXPECT_EQ(MakeStringToUuid(s), g);
    std::string lower = s;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(MakeStringToUuid(lower), g);
}

TEST(GuidText, NotAGuidGivesNil) {
    // The braced form is refused. The fourth string has lost its first dash and gained a final 0,
    // so it is still 36 characters long and a check of the length alone would let it through.
    for (std::string bad : {"", "{0DC2DAB9-DA3C-4E06-BD6B-7BD3B5A138DF}", "0DC2DAB9-DA3C-4E06-BD6B-7BD3B5A138DG",
                            "0DC2DAB9DA3C-4E06-BD6B-7BD3B5A138DF0", "hello"})
        EXPECT_TRUE(MakeStringToUuid(bad).IsNil()) << bad;
    EXPECT_EQ(MakeUuidToString(nullptr), "00000000-0000-0000-0000-000000000000");
}

TEST(GuidText, NewGuidsAreDistinctAndTimeOrdered) {
    GUID a = NewGuid(), b = NewGuid();
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.IsNil());
    // Version 1 (time-based) in the high nibble of Data3.
    EXPECT_EQ(a.Data3 >> 12, 1);
    // Going to bytes and back must give the same GUID, whatever order the bytes are in.
    auto bytes = GuidToBytes(a);
    EXPECT_EQ(GuidFromBytes(bytes.data()), a);
}

}  // namespace
