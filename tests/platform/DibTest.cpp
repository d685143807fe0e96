/*
 * Builds small BMP files byte by byte in memory, loads them into CDib and compares sizes, colour
 * tables, pixels and written bytes with values worked out by hand. Bmp lays down the headers and
 * takes the table and rows as given, and Bmp24 prepares padded bottom-up rows for it. Results are
 * mostly read through TopDownPixel, which hides the stored row order, and TableOf, which turns a
 * palette into plain 0xRRGGBB numbers. The tests share no state, so each one loads its own picture
 * before converting, stretching or saving it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

#include "platform/Archive.h"
#include "platform/Dib.h"
#include "platform/GdiplusImage.h"

namespace {

// Low byte first, as BMP fields are stored: 0x4D42 comes out as 0x42, 0x4D, which is "BM".
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

// A BMP file: file header, a header of 'headerSize' bytes (40-byte fields, the rest zeros), the table
// and the rows as given.
std::vector<uint8_t> Bmp(int width, int height, int bits, const std::vector<uint8_t>& tableAndRows,
                         uint32_t headerSize = 40, uint32_t clrUsed = 0, uint32_t fileSizeField = 0) {
    std::vector<uint8_t> v;
    Put16(v, 0x4D42);
    Put32(v, fileSizeField ? fileSizeField : uint32_t(14 + headerSize + tableAndRows.size()));
    Put32(v, 0);
    // The offset to the pixel rows stays 0 in these files, so a successful read cannot depend on
    // that field; the rows have to be found from the header and table sizes.
    Put32(v, 0);
    Put32(v, headerSize);
    // The cast keeps the two's complement bits, so a width of -2 goes into the file as 0xFFFFFFFE
    // and reads back as a negative number.
    Put32(v, uint32_t(width));
    Put32(v, uint32_t(height));
    Put16(v, 1);
    Put16(v, uint16_t(bits));
    Put32(v, 0);
    Put32(v, 0);
    Put32(v, 0);
    Put32(v, 0);
    Put32(v, clrUsed);
    Put32(v, 0);
    // Sets the exact header length after the fields are written. A size of 12 cuts the 40 bytes
    // back to the first 12, and a size of 124 pads them with zeros, so the table always starts
    // where the size field says the header ends.
    v.resize(14 + headerSize, 0);
    v.insert(v.end(), tableAndRows.begin(), tableAndRows.end());
    return v;
}

// A 24-bit picture from colours (0xRRGGBB), rows given top-down.
std::vector<uint8_t> Bmp24(int width, const std::vector<std::vector<uint32_t>>& rowsTopDown) {
    const int height = int(rowsTopDown.size());
    // Rows are padded to whole 32-bit words: width 2 needs 48 bits and gives 8 bytes, width 3
    // needs 72 bits and gives 12.
    const size_t stride = size_t((24 * width + 31) / 32) * 4;
    std::vector<uint8_t> rows(stride * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A positive height means the bottom row is stored first, so row 0 of the input goes
            // to the last stride of the buffer.
            uint8_t* p = rows.data() + size_t(height - 1 - y) * stride + size_t(x) * 3;
            const uint32_t c = rowsTopDown[size_t(y)][size_t(x)];
            // Pixel bytes are stored blue, green, red, the reverse of how the number reads.
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
        }
    return Bmp(width, height, 24, rows);
}

// DibGetPixel counts rows in stored order from the bottom, so in a picture of height 2 the top row
// is its row 1.
uint32_t TopDownPixel(const CDib& dib, int x, int y) { return DibGetPixel(dib.GetBlock().data(), x, dib.GetHeight() - 1 - y); }

std::vector<uint32_t> TableOf(const CDib& dib) {
    std::vector<uint32_t> out;
    for (const auto& e : DibMakePalette(dib.GetBlock().data())) out.push_back((uint32_t(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue);
    return out;
}

TEST(DibTest, RefusedFilesKeepThePreviousPicture) {
    const std::vector<uint8_t> good = Bmp24(2, {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}});
    std::vector<uint8_t> notBm = good;
    notBm[0] = 'X';
    std::vector<uint8_t> rows12(16, 0);
    std::vector<uint8_t> shortRows = good;
    // One byte less than the 70 the file needs (14 + 40 + two rows of 8), so only the last padding
    // byte is lost and the file must still be refused.
    shortRows.resize(shortRows.size() - 1);
    const std::vector<uint8_t> bigTable = Bmp(2, 2, 8, std::vector<uint8_t>(16, 0), 40, 257);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"not BM", notBm},
        {"core header", Bmp(2, 2, 24, rows12, 12)},
        {"version 5 header", Bmp(2, 2, 24, rows12, 124)},
        {"short rows", shortRows},
        {"only the file header", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
        {"huge dimensions", Bmp(40000, 40000, 24, rows12)},
        {"width times height over the cap", Bmp(30000, 30000, 1, rows12)},
        {"stride times height wraps in 32 bits", Bmp(0x7FFFFFF, 0x100, 32, rows12)},
        {"more colours than the depth has", bigTable},
        {"negative width", Bmp(-2, 2, 24, rows12)},
        {"depth 7", Bmp(2, 2, 7, rows12)},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        // A fresh object for each case, loaded with the good picture first; otherwise one wrongly
        // accepted file would upset the checks of the cases after it.
        CDib dib;
        ASSERT_TRUE(dib.Read(good.data(), good.size()));
        // The empty case passes a length of 0, possibly with a null pointer, so the length has to
        // be checked before any byte is read.
        EXPECT_FALSE(dib.Read(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_EQ(dib.GetWidth(), 2) << c.name;
        EXPECT_EQ(TopDownPixel(dib, 0, 0), 0xFF0000u) << c.name;
    }
}

TEST(DibTest, FileLengthWinsOverTheHeadersFileSize) {
    std::vector<uint8_t> bytes = Bmp24(2, {{0x123456, 0x654321}, {0x0000FF, 0xFFFFFF}});
    const uint32_t smaller = 20;
    // Overwrites the file size field at offset 2 with 20, which is less than the two headers alone
    // take, while the buffer really holds 70 bytes.
    std::memcpy(bytes.data() + 2, &smaller, 4);
    CDib dib;
    ASSERT_TRUE(dib.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(TopDownPixel(dib, 1, 1), 0xFFFFFFu);
    // The top row is stored last, so this pixel would be the first to go missing if the field
    // limited the read.
    EXPECT_EQ(TopDownPixel(dib, 0, 0), 0x123456u);
}

TEST(DibTest, TopDownRowsAreReadInOrder) {
    std::vector<uint8_t> bytes = Bmp24(1, {{0x112233}, {0x445566}});
    const int32_t negative = -2;
    // Offset 22 is the height, 8 bytes into the info header. Making it negative declares the same
    // rows to be stored top-down, and GetHeight must still report a positive 2.
    std::memcpy(bytes.data() + 22, &negative, 4);
    CDib dib;
    ASSERT_TRUE(dib.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(dib.GetHeight(), 2);
    // Stored first is now the top row.
    EXPECT_EQ(TopDownPixel(dib, 0, 0), 0x445566u);
}

TEST(DibTest, TablesOfPalettedAndTrueColourFiles) {
    // 8 bits with a used-colour count of 0: 256 entries.
    std::vector<uint8_t> table(1024, 0);
    // Table entries are four bytes in the order blue, green, red, reserved, so the red of entry 3
    // is byte 14. Its value 200 is 0xC8, hence the expected 0xC80000.
    table[4 * 3 + 2] = 200;  // entry 3 red 200
    std::vector<uint8_t> rows = {3, 0, 0, 0};
    table.insert(table.end(), rows.begin(), rows.end());
    CDib paletted;
    const auto bytes8 = Bmp(1, 1, 8, table);
    ASSERT_TRUE(paletted.Read(bytes8.data(), bytes8.size()));
    ASSERT_NE(paletted.GetPalette(), nullptr);
    EXPECT_EQ(paletted.GetPalette()->size(), 256u);
    EXPECT_EQ(TopDownPixel(paletted, 0, 0), 0xC80000u);

    for (int bits : {24, 32}) {
        CDib dib;
        // Four bytes make one complete padded row of a single pixel at either depth, so both files
        // are exactly long enough.
        const auto bytes = Bmp(1, 1, bits, std::vector<uint8_t>(4, 0x7F));
        ASSERT_TRUE(dib.Read(bytes.data(), bytes.size())) << bits;
        EXPECT_EQ(dib.GetPalette(), nullptr) << bits;
        EXPECT_EQ(DibPaletteBytes(dib.GetBlock().data()), 0u) << bits;
    }
}

// Entries take 4 bytes after a 40-byte header and 3 after a 12-byte one: 16 colours give 64 or 48.
// A non-zero used count replaces the full table size, even at 32 bits, and only its low 16 bits
// count, so 0x10005 means 5 entries or 20 bytes.
TEST(DibTest, PaletteBytesOfBothHeaderKinds) {
    struct Case {
        uint32_t size;
        uint16_t bits;
        uint32_t used;
        uint32_t expect;
    } cases[] = {{40, 1, 0, 8},  {40, 4, 0, 64},  {40, 8, 0, 1024}, {40, 24, 0, 0}, {40, 8, 0x10005, 20},
                 {40, 32, 2, 8}, {12, 1, 0, 6},   {12, 4, 0, 48},   {12, 8, 0, 768}, {12, 24, 0, 0}};
    for (const auto& c : cases) {
        uint8_t header[40] = {};
        std::memcpy(header, &c.size, 4);
        if (c.size == 12) {
            // The short header has 16-bit width and height, which puts its bit count at offset 10
            // instead of 14, and it has no used-colour field to fill in.
            std::memcpy(header + 10, &c.bits, 2);
        } else {
            std::memcpy(header + 14, &c.bits, 2);
            std::memcpy(header + 32, &c.used, 4);
        }
        EXPECT_EQ(DibPaletteBytes(header), c.expect) << c.size << " " << c.bits;
    }
}

TEST(DibTest, OneBitTableIsBlackAndWhite) {
    CDib dib;
    const auto bytes = Bmp24(3, {{0xFFFFFF, 0x000000, 0xC8C8C8}, {0x202020, 0xFF0000, 0x00FFFF}});
    ASSERT_TRUE(dib.Read(bytes.data(), bytes.size()));
    ASSERT_TRUE(dib.SetBitCount(1));
    EXPECT_EQ(dib.GetBitCount(), 1);
    EXPECT_EQ(TableOf(dib), (std::vector<uint32_t>{0x000000, 0xFFFFFF}));
    // Light grey 0xC8C8C8 and cyan fall on the white side, while dark grey 0x202020 and pure red
    // fall on the black side.
    const uint32_t expect[2][3] = {{0xFFFFFF, 0, 0xFFFFFF}, {0, 0, 0xFFFFFF}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(TopDownPixel(dib, x, y), expect[y][x]) << x << "," << y;
}

TEST(DibTest, FourBitTableOfThreePureColours) {
    CDib dib;
    const auto bytes = Bmp24(3, {{0x0000FF, 0x00FF00, 0xFF0000}});
    ASSERT_TRUE(dib.Read(bytes.data(), bytes.size()));
    ASSERT_TRUE(dib.SetBitCount(4));
    std::vector<uint32_t> expect = {0x0000FF, 0x00FF00, 0xFF0000};
    expect.resize(16, 0);
    EXPECT_EQ(TableOf(dib), expect);
    // Indices 0, 1, 2 in the first stored row.
    const uint8_t* rows = dib.GetBlock().data() + 40 + 64;
    // Two pixels share a byte with the left one in the high half: indices 0 and 1 make 0x01, then
    // index 2 with an unused low half makes 0x20.
    EXPECT_EQ(rows[0], 0x01);
    EXPECT_EQ(rows[1], 0x20);
    EXPECT_EQ(TopDownPixel(dib, 2, 0), 0xFF0000u);
}

TEST(DibTest, OctreeMergesTheMostRecentDeepestNodesFirst) {
    // White, near-white and black with room for two colours: the black branch is reduced first (it
    // was made last) and then the white pair merges into their average.
    CDib dib;
    const auto bytes = Bmp24(3, {{0xFFFFFF, 0xFEFEFE, 0x000000}});
    ASSERT_TRUE(dib.Read(bytes.data(), bytes.size()));
    const Palette p = BuildOctreePaletteFromDib(dib.GetBlock().data(), 2, 8);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], (PALETTEENTRY{0, 0, 0, 0}));
    // The average of 255 and 254 is 254.5, and the fraction is dropped.
    EXPECT_EQ(p[1], (PALETTEENTRY{254, 254, 254, 0}));
    // Colour channels have eight bits, so asking for 9 yields an empty palette instead of being
    // clamped to 8.
    EXPECT_TRUE(BuildOctreePaletteFromDib(dib.GetBlock().data(), 2, 9).empty());
    // Enough room: one leaf a colour, depth-first order.
    const Palette all = BuildOctreePaletteFromDib(dib.GetBlock().data(), 8, 8);
    EXPECT_EQ(all.size(), 3u);
}

TEST(DibTest, StretchTakesTheNearestSourcePixel) {
    CDib dib;
    const auto bytes = Bmp24(2, {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}});
    ASSERT_TRUE(dib.Read(bytes.data(), bytes.size()));
    const DibBlock t = DibStretch(dib.GetBlock().data(), dib.GetBlock().size(), 4, 4, 24);
    // The 48 bytes at the end are four rows of 12, since four 24-bit pixels already fill whole
    // 32-bit words.
    ASSERT_EQ(t.size(), 1068u + 48u);
    const uint32_t expect[4][4] = {{0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00},
                                   {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00},
                                   {0x0000FF, 0x0000FF, 0xFFFFFF, 0xFFFFFF},
                                   {0x0000FF, 0x0000FF, 0xFFFFFF, 0xFFFFFF}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(DibGetPixel(t.data(), x, 3 - y), expect[y][x]);
    // A block of 39 bytes is one short of the info header, so it must be refused before its fields
    // are used; a target width of 0 is refused as well.
    EXPECT_TRUE(DibStretch(dib.GetBlock().data(), 39, 4, 4, 24).empty());
    EXPECT_TRUE(DibStretch(dib.GetBlock().data(), dib.GetBlock().size(), 0, 4, 24).empty());
}

TEST(DibTest, WriteGivesTheBmpFileBytes) {
    CDib dib;
    const auto bytes = Bmp24(1, {{0x010203}});
    ASSERT_TRUE(dib.Read(bytes.data(), bytes.size()));
    std::vector<uint8_t> out;
    ASSERT_TRUE(dib.Write(out));
    // Write fills in what the source file left at 0: the file size 58 (14 + 40 + 4), the row
    // offset 54 and the image size 4. The row ends with one padding byte.
    const std::vector<uint8_t> expect = {
        'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                         // file header
        40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,  // header...
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         // ...rest
        3, 2, 1, 0};
    EXPECT_EQ(out, expect);

    CArchive store;
    dib.Serialize(store);
    // Serialize stores the plain BMP file bytes, with no length or tag in front.
    EXPECT_EQ(store.GetBuffer(), expect);
    CArchive load(store.GetBuffer());
    CDib back;
    back.Serialize(load);
    EXPECT_EQ(TopDownPixel(back, 0, 0), 0x010203u);
    CArchive cut(std::vector<uint8_t>(expect.begin(), expect.end() - 2));
    CDib none;
    // Loading from an archive reports a short picture by throwing, where Read returns false.
    EXPECT_THROW(none.Serialize(cut), CArchiveException);
}

TEST(DibTest, DepthChangesKeepTheColoursTheyCan) {
    CDib dib;
    const auto bytes = Bmp24(2, {{0xFF0000, 0xFFFFFF}});
    ASSERT_TRUE(dib.Read(bytes.data(), bytes.size()));
    // Each depth starts from the result of the one before, so losses would add up. At 16 bits a
    // full channel has to come back as 255, not 248, for red and white to survive.
    for (int bits : {32, 16, 24, 8}) {
        ASSERT_TRUE(dib.SetBitCount(bits)) << bits;
        EXPECT_EQ(dib.GetBitCount(), bits);
        EXPECT_EQ(TopDownPixel(dib, 0, 0), 0xFF0000u) << bits;
        EXPECT_EQ(TopDownPixel(dib, 1, 0), 0xFFFFFFu) << bits;
        ASSERT_NE(dib.GetBitmap(), nullptr);
        Gdiplus::Color c;
        dib.GetBitmap()->GetPixel(1, 0, &c);
        EXPECT_EQ(c.GetValue(), 0xFFFFFFFFu) << bits;
    }
    EXPECT_FALSE(dib.SetBitCount(2));
    // A refused depth leaves the picture at the last one that worked.
    EXPECT_EQ(dib.GetBitCount(), 8);
}

}  // namespace

namespace {

TEST(DibTest, ReadsWhatTheBmpEncoderWrites) {
    Gdiplus::Bitmap picture(5, 3);
    picture.SetPixel(0, 0, Gdiplus::Color(0xFF102030));
    picture.SetPixel(4, 2, Gdiplus::Color(0xFFFFFFFF));
    Gdiplus::UINT n = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&n, &size);
    std::vector<Gdiplus::ImageCodecInfo> codecs(n);
    Gdiplus::GetImageEncoders(n, size, codecs.data());
    const CLSID* bmp = nullptr;
    for (const auto& c : codecs)
        if (std::wcscmp(c.MimeType, L"image/bmp") == 0) bmp = &c.Clsid;
    // The pointer stays null when no encoder matches, and it points into codecs, which must stay
    // alive until Save has run.
    ASSERT_NE(bmp, nullptr);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(picture.Save(bytes, bmp), Gdiplus::Ok);
    CDib dib;
    ASSERT_TRUE(dib.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(dib.GetWidth(), 5);
    EXPECT_EQ(dib.GetHeight(), 3);
    // Opposite corners are marked, so rows read upside down or columns read mirrored would show.
    EXPECT_EQ(TopDownPixel(dib, 0, 0), 0x102030u);
    EXPECT_EQ(TopDownPixel(dib, 4, 2), 0xFFFFFFu);
}

}  // namespace
