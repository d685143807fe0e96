/*
 * Checks that the installed faces are listed in name order and that one known face comes with an
 * existing file and the TrueType format.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/FontFiles.h"

TEST(FontFiles, InstalledFacesSortedWithTheirFiles) {
    const auto faces = FontFiles::InstalledFaces();
    ASSERT_FALSE(faces.empty());
    EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a.name < b.name; }));
    // The Chinese fallback face the project installs, with its outline file.
    auto it = std::find_if(faces.begin(), faces.end(), [](const auto& f) { return f.name == "WenQuanYi Micro Hei"; });
    // Stops here when the face is missing, before the end iterator is dereferenced.
    ASSERT_NE(it, faces.end());
    EXPECT_TRUE(std::filesystem::exists(it->file));
    EXPECT_EQ(it->format, FontFiles::FormatTrueType);
}
