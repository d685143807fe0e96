// The add-icon dialog's rules without a window: the depth table, the labels and the linked sides.
#include <gtest/gtest.h>

#include "editor/shell/dialogs/IconFormatDlg.h"

TEST(IconFormatChoice, DepthPositionsGiveLabelAndBits) {
    const struct {
        int position;
        const char* label;
        int bits;
    } table[] = {{0, "单色 (1bpp)", 1}, {1, "16 色 (4bpp)", 4}, {2, "256 色 (8bpp)", 8},
                 {3, "16 位色彩", 16},  {4, "24 位色彩", 24},   {5, "32 位色彩", 32}};
    for (const auto& row : table) {
        EXPECT_STREQ(IconFormatChoice::DepthLabel(row.position), row.label);
        EXPECT_EQ(IconFormatChoice::DepthBits(row.position), row.bits);
    }
    EXPECT_EQ(IconFormatChoice::DepthLabel(6), nullptr);
    EXPECT_EQ(IconFormatChoice::DepthBits(-1), -1);
}

TEST(IconFormatChoice, LinkedSidesFollowEachOther) {
    IconFormatChoice choice;
    EXPECT_EQ(choice.widthLabel, "宽度 16 ");  // as first shown
    EXPECT_EQ(choice.heightLabel, "高度 16 ");
    choice.WidthMoved(48);
    EXPECT_EQ(choice.widthLabel, " 宽度 48");  // the space moves to the front
    EXPECT_EQ(choice.heightLabel, " 高度 48");
    EXPECT_EQ(choice.heightPos, 48);
    choice.HeightMoved(64);
    EXPECT_EQ(choice.widthPos, 64);
    EXPECT_EQ(choice.widthLabel, " 宽度 64");

    choice.ToggleLink();
    choice.WidthMoved(100);
    EXPECT_EQ(choice.widthPos, 100);
    EXPECT_EQ(choice.heightPos, 64);
    EXPECT_EQ(choice.heightLabel, " 高度 64");
    choice.DepthMoved(5);
    EXPECT_EQ(choice.depthLabel, "32 位色彩");
    choice.DepthMoved(9);  // no such position: unchanged
    EXPECT_EQ(choice.depthPos, 5);
}
