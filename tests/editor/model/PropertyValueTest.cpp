// Conversions of named-property values: what each wanted type accepts and what it refuses.
#include <gtest/gtest.h>

#include "editor/model/PropertyValue.h"

using namespace PropertyConv;

// Runs ints, floats and strings through the PropertyConv functions and compares what comes back,
// with nullopt standing for a refused value.
TEST(PropertyValue, ToIntAndToFloat) {
    struct Case {
        PropertyValue in;
        // A float is cut towards zero, -3.9 to -3, but the text "2.5" gives no int at all.
        // 99999999999 is above the int limit of 2147483647, so only the float is filled.
        std::optional<int> i;
        std::optional<float> f;
    } cases[] = {
        {7, 7, 7.0f},
        {-3.9f, -3, -3.9f},
        {std::string(" 42 "), 42, 42.0f},
        {std::string("+5"), 5, 5.0f},
        {std::string("2.5"), std::nullopt, 2.5f},
        {std::string("12abc"), std::nullopt, std::nullopt},
        {std::string(""), std::nullopt, std::nullopt},
        {std::string("99999999999"), std::nullopt, 99999999999.0f},
        {3e10f, std::nullopt, 3e10f},
        {std::numeric_limits<float>::infinity(), std::nullopt, std::nullopt},
        {std::string("nan"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToInt(c.in), c.i);
        EXPECT_EQ(ToFloat(c.in), c.f);
    }
}

TEST(PropertyValue, ToColorRefAndToText) {
    EXPECT_EQ(ToColorRef(0x0000FF), 0x0000FFu);
    // The sign is not refused: the 32 bits of -1 are read as unsigned.
    EXPECT_EQ(ToColorRef(-1), 0xFFFFFFFFu);
    EXPECT_EQ(ToColorRef(std::string("0xFF8000")), 0xFF8000u);
    EXPECT_EQ(ToColorRef(std::string("255")), 255u);
    // This value needs 33 bits, one too many.
    EXPECT_EQ(ToColorRef(std::string("0x1FFFFFFFF")), std::nullopt);
    EXPECT_EQ(ToColorRef(1.0f), std::nullopt);
    EXPECT_EQ(ToText(std::string("拉伸")), "拉伸");
    EXPECT_EQ(ToText(-12), "-12");
    EXPECT_EQ(ToText(0.5f), "0.5");
}
