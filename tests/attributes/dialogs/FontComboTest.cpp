/*
 * Checks the font list: telling signed OpenType fonts by their table directory, finding a face by
 * name, and painting a list item. The directory check is fed with small font heads built in
 * memory, and then through a temporary file. The face lookup reads the installed fonts and needs
 * WenQuanYi Micro Hei among them. Painted items are rendered off-screen and judged by single
 * pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "attributes/dialogs/FontCombo.h"
#include "tests/attributes/dialogs/FakeHost.h"

namespace {

// A font file's head: version, table count, then the given tags as 16-byte records.
std::vector<uint8_t> FontHead(uint32_t version, uint16_t count, const std::vector<std::string>& tags) {
    // Numbers in a font file are big-endian, so they are written byte by byte, highest first. The
    // count is passed separately from the tags so that a test can make the two disagree.
    std::vector<uint8_t> b = {uint8_t(version >> 24), uint8_t(version >> 16), uint8_t(version >> 8), uint8_t(version),
                              uint8_t(count >> 8), uint8_t(count), 0, 0, 0, 0, 0, 0};
    for (const std::string& tag : tags) {
        std::vector<uint8_t> record(16, 0);
        for (size_t i = 0; i < tag.size() && i < 4; ++i) record[i] = uint8_t(tag[i]);
        b.insert(b.end(), record.begin(), record.end());
    }
    return b;
}

}  // namespace

// A font counts as open when its version is 0x00010000 and a DSIG tag, in upper or lower case,
// turns up among the records. "CFF outlines" has the tag but the wrong version. "count too large"
// claims 900 tables and holds two, so the search must stop at the end of the data.
TEST(FontCombo, OpenTypeCheckOnTableDirectories) {
    struct Case { const char* what; std::vector<uint8_t> bytes; bool open; };
    // The length is given because the literal alone would end at its first zero byte and make a
    // string of length 0.
    const std::string empty("\0\0\0\0", 4);
    const Case cases[] = {
        {"signed", FontHead(0x00010000, 3, {"cmap", "DSIG", "glyf"}), true},
        {"tag case", FontHead(0x00010000, 2, {"head", "dsig"}), true},
        {"unsigned", FontHead(0x00010000, 3, {"cmap", "glyf", "head"}), false},
        {"CFF outlines", FontHead(0x4F54544F, 2, {"CFF ", "DSIG"}), false},
        {"collection", FontHead(0x74746366, 1, {"DSIG"}), false},
        {"count too large", FontHead(0x00010000, 900, {"cmap", "glyf"}), false},
        {"signature past the end", FontHead(0x00010000, 3, {"cmap", "glyf"}), false},
        {"empty tag ends the search", FontHead(0x00010000, 3, {"cmap", empty, "DSIG"}), false},
        {"short tag", FontHead(0x00010000, 1, {std::string("DS\0G", 4)}), false},
        {"no tables", FontHead(0x00010000, 0, {}), false},
        {"truncated head", {0, 1, 0, 0, 0}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontList::IsOpenTypeFontData(c.bytes.data(), c.bytes.size()), c.open) << c.what;
    // A tag cut off inside its record.
    auto cut = FontHead(0x00010000, 2, {"cmap", "DSIG"});
    // Keeps the 12-byte head, one whole record and three bytes of the next, so the last tag reads
    // only "DSI".
    cut.resize(12 + 16 + 3);
    EXPECT_FALSE(FontList::IsOpenTypeFontData(cut.data(), cut.size()));
}

TEST(FontCombo, OpenTypeCheckReadsTheFile) {
    // The process id keeps test runs going on at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("korvo-font-" + std::to_string(::getpid()) + ".ttf");
    const auto bytes = FontHead(0x00010000, 2, {"cmap", "DSIG"});
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the check opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_TRUE(FontList::IsOpenTypeFont(path.string()));
    std::filesystem::resize_file(path, 12 + 16 + 2);
    EXPECT_FALSE(FontList::IsOpenTypeFont(path.string()));
    std::filesystem::remove(path);
    // A missing file and an empty path give false, not an exception.
    EXPECT_FALSE(FontList::IsOpenTypeFont(path.string()));
    EXPECT_FALSE(FontList::IsOpenTypeFont(""));
}

TEST(FontCombo, InstalledItemsAndSelection) {
    const auto items = FontList::InstalledItems();
    const int wqy = FontList::FindFace(items, "WenQuanYi Micro Hei");
    ASSERT_GE(wqy, 0);
    // The item's data is a set of flags, so the type is tested by its bit and not by equality.
    EXPECT_TRUE(items[size_t(wqy)].data & FontList::TrueTypeType);
    EXPECT_EQ(FontList::FindFace(items, "WenQuanYi Micro Hei "), -1);  // a trailing blank selects nothing
    EXPECT_EQ(FontList::FindFace(items, "wenquanyi micro hei"), -1);   // nor does another case
    const std::vector<FontList::Item> mine = {{"Arial", 4}, {"宋体", 20}};
    EXPECT_EQ(FontList::FindFace(mine, "宋体"), 1);
}

TEST(FontCombo, ItemPicture) {
    const FontList::ItemColors colors;
    auto draw = [&](unsigned data, bool selected) {
        return DialogPaint::Render(200, 16, [&](Gdiplus::Graphics& g, const CRect& rc) {
            FontList::PaintItem(g, rc, {"Abc", data}, selected, colors);
        });
    };
    // Three looks: no flags, TrueType and selected, and TrueType with bit 16 added, which replaces
    // the teal T with a ring.
    auto plain = draw(0, false), selected = draw(FontList::TrueTypeType, true), open = draw(FontList::TrueTypeType | 16, false);
    EXPECT_FALSE(DarkIn(*plain, 0, 0, 24, 16));        // no symbol for a bitmap font
    EXPECT_TRUE(DarkIn(*plain, 25, 0, 60, 16));        // the name from x = 25
    // x = 150 is well to the right of the short name, so only the background shows there.
    EXPECT_EQ(PixelAt(*selected, 150, 8), colors.highlight.GetValue());
    EXPECT_EQ(PixelAt(*selected, 5 + 4, 1 + 1 + 1), 0xFF008080u);  // the teal T of the TrueType symbol
    EXPECT_NE(PixelAt(*open, 5 + 4, 1 + 1 + 1), 0xFF008080u);
    EXPECT_TRUE(DarkIn(*open, 5, 1, 20, 17));                      // the ring
}
