// What installed families cover, and the Western code page of fonts.
#include <gtest/gtest.h>

#include "platform/FontCoverage.h"
#include "platform/TextCodec.h"

TEST(FontCoverage, InstalledFamiliesCharactersAndLanguages) {
    // The Chinese face the build installs (fonts-wqy-microhei) and a Western one.
    const std::string chinese = "WenQuanYi Micro Hei", western = "DejaVu Sans";
    EXPECT_TRUE(FontCoverage::IsInstalled(chinese));
    EXPECT_TRUE(FontCoverage::IsInstalled("wenquanyi micro hei"));
    EXPECT_FALSE(FontCoverage::IsInstalled("No Such Family 7"));
    EXPECT_FALSE(FontCoverage::IsInstalled(""));
    EXPECT_TRUE(FontCoverage::HasCharacter(chinese, U'中'));
    EXPECT_TRUE(FontCoverage::HasCharacter(western, U'A'));
    EXPECT_FALSE(FontCoverage::HasCharacter(western, U'中'));
    EXPECT_FALSE(FontCoverage::HasCharacter("No Such Family 7", U'A'));
    EXPECT_TRUE(FontCoverage::SupportsLanguage(chinese, "zh-cn"));
    EXPECT_FALSE(FontCoverage::SupportsLanguage(western, "zh-cn"));
}

TEST(TextCodec, WesternCodePage) {
    EXPECT_EQ(TextCodec::Cp1252ToUtf8("A\x80\x93\xE9"), "A€“é");
    EXPECT_EQ(TextCodec::Cp1252ToUtf8("\x81x"), "\xEF\xBF\xBDx");  // undefined in 1252
    EXPECT_EQ(TextCodec::Cp1252ToUtf8(""), "");
}
