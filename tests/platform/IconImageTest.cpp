/*
 * Checks icon images kept as one block of header, colour table, colour rows and one-bit mask rows
 * against sizes, bits and file bytes worked out by hand. The pixel tests take one path: Image sets
 * size and depth, Dib24 supplies a picture, FillIconImageFromDib stretches it into the block, and
 * MakeIconWhiteTransparent moves white out of the colours and into the mask. Results are read back
 * as single pixels, raw block bytes, a Gdiplus bitmap or a drawing. An image has to be allocated
 * or filled first, since the later calls work on its block.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/Dib.h"
#include "platform/Gdiplus.h"
#include "platform/IconImage.h"

namespace {

// Sets only the size and depth; the image has no block until AllocateIconImage or
// FillIconImageFromDib makes one.
IconFormatImage Image(int w, int h, int bits) {
    IconFormatImage i;
    i.m_nWidth = w;
    i.m_nHeight = h;
    i.m_nBitCount = uint16_t(bits);
    return i;
}

// A 24-bit packed DIB from colours (0xRRGGBB), rows given top-down.
std::vector<uint8_t> Dib24(int width, const std::vector<std::vector<uint32_t>>& rowsTopDown) {
    const int height = int(rowsTopDown.size());
    // Rows are padded to four bytes: a width of 3 takes 9 bytes of colour and a stride of 12.
    const size_t stride = size_t(DibStride(width, 24));
    std::vector<uint8_t> dib(40 + stride * size_t(height), 0);
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = 24;
    SetDibHeader(dib.data(), h);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A positive biHeight means the bottom row is stored first, so of two rows y = 0 lands
            // in stored row 1. A pixel is three bytes, blue first.
            uint8_t* p = dib.data() + 40 + size_t(height - 1 - y) * stride + size_t(x) * 3;
            const uint32_t c = rowsTopDown[size_t(y)][size_t(x)];
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
        }
    return dib;
}

TEST(IconImageTest, FreshBlockSizesAndLayout) {
    // Colour and mask are the expected offsets from the block's start. For 16 x 16 at 8 bits, 40
    // of header and 256 * 4 of table give 1064, 16 rows of 16 bytes bring the mask to 1320, and 16
    // mask rows of 2 bytes, padded to 4, end at 1384. At 32 bits there is no table, so colours
    // start at 40.
    struct Case {
        int w, h, bits;
        size_t size, colour, mask;
    } cases[] = {
        {16, 16, 8, 1384, 40 + 1024, 40 + 1024 + 256},
        {16, 16, 1, 176, 48, 48 + 64},
        {32, 32, 32, 4264, 40, 40 + 4096},
        {50, 50, 32, 10440, 40, 40 + 10000},
        {256, 256, 4, 40 + 64 + (128 + 32) * 256, 104, 104 + 128 * 256},
    };
    for (const auto& c : cases) {
        IconFormatImage i = Image(c.w, c.h, c.bits);
        ASSERT_TRUE(AllocateIconImage(i));
        EXPECT_EQ(i.GetBlockSize(), c.size) << c.w << "x" << c.h << "@" << c.bits;
        EXPECT_EQ(i.m_nColorBits, c.colour);
        EXPECT_EQ(i.m_nMaskBits, c.mask);
        const BITMAPINFOHEADER h = DibHeader(i.m_block.data());
        // The header height counts colour and mask rows together, so 16 rows are recorded as 32.
        EXPECT_EQ(h.biHeight, c.h * 2);
        EXPECT_EQ(h.biBitCount, c.bits);
    }
}

TEST(IconImageTest, AllocationRefusesWhatIsNoIcon) {
    // Sizes must lie in 1 to 256, and depths of 2 and 0 bits are refused. The loop variable is a
    // copy because allocation changes the image.
    for (auto i : {Image(0, 16, 8), Image(16, -1, 8), Image(257, 16, 8), Image(16, 16, 2), Image(16, 16, 0)}) {
        EXPECT_FALSE(AllocateIconImage(i));
        EXPECT_FALSE(i.HasBlock());
        EXPECT_FALSE(MakeIconWhiteTransparent(i));
        EXPECT_EQ(CreateIconBitmap(i), nullptr);
    }
}

// Only exact white counts: 0xFEFEFE is one step off in each channel and has to keep its colour and
// a clear mask bit.
TEST(IconImageTest, WhiteBecomesTransparentNearWhiteStaysOpaque) {
    const auto dib = Dib24(3, {{0xFFFFFF, 0xFEFEFE, 0x336699}});
    for (int bits : {24, 32}) {
        IconFormatImage i = Image(3, 1, bits);
        ASSERT_TRUE(FillIconImageFromDib(i, dib.data(), dib.size()));
        EXPECT_FALSE(IconImageTransparent(i, 0, 0));  // the fill clears the mask
        ASSERT_TRUE(MakeIconWhiteTransparent(i));
        EXPECT_TRUE(IconImageTransparent(i, 0, 0)) << bits;
        // The colour turns black along with the mask bit: an icon is drawn by AND with the mask
        // and OR with the colour, and leftover white would paint over the background.
        EXPECT_EQ(IconImagePixel(i, 0, 0), 0u) << bits;
        EXPECT_FALSE(IconImageTransparent(i, 1, 0)) << bits;
        EXPECT_EQ(IconImagePixel(i, 1, 0), 0xFEFEFEu) << bits;
        EXPECT_EQ(IconImagePixel(i, 2, 0), 0x336699u) << bits;
        auto icon = CreateIconBitmap(i);
        ASSERT_NE(icon, nullptr);
        Gdiplus::Color c;
        icon->GetPixel(0, 0, &c);
        EXPECT_EQ(c.GetA(), 0);
        icon->GetPixel(2, 0, &c);
        // The source DIB has no alpha, yet opaque pixels come out with full alpha at both depths.
        EXPECT_EQ(c.GetValue(), 0xFF336699u);
    }
}

TEST(IconImageTest, OneBitWhitePixelGetsItsMaskBitAndLosesItsColourBit) {
    const auto dib = Dib24(2, {{0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}});
    IconFormatImage i = Image(2, 2, 1);
    ASSERT_TRUE(FillIconImageFromDib(i, dib.data(), dib.size()));
    // A table of two entries takes 8 bytes, and two colour rows and two mask rows of 4 bytes take
    // 8 each.
    ASSERT_EQ(i.GetBlockSize(), 40u + 8 + 8 + 8);
    // Stored bottom row first: bottom row is (white, black) -> colour bits 10, then top (black, white) -> 01.
    EXPECT_EQ(i.m_block[i.m_nColorBits], 0x80);
    EXPECT_EQ(i.m_block[i.m_nColorBits + 4], 0x40);
    ASSERT_TRUE(MakeIconWhiteTransparent(i));
    EXPECT_EQ(i.m_block[i.m_nColorBits], 0x00);
    EXPECT_EQ(i.m_block[i.m_nColorBits + 4], 0x00);
    EXPECT_EQ(i.m_block[i.m_nMaskBits], 0x80);      // bottom row: (0, 1) transparent
    EXPECT_EQ(i.m_block[i.m_nMaskBits + 4], 0x40);  // top row: (1, 0) transparent
}

TEST(IconImageTest, FillStretchesToTheImageSize) {
    const auto dib = Dib24(1, {{0xFF0000}, {0x0000FF}});
    // Each of the two source rows spreads over two of the four target rows: y 0 and 1 become red,
    // 2 and 3 blue.
    IconFormatImage i = Image(4, 4, 8);
    ASSERT_TRUE(FillIconImageFromDib(i, dib.data(), dib.size()));
    EXPECT_EQ(i.GetBlockSize(), 40u + 1024 + (4 + 4) * 4);
    EXPECT_EQ(DibHeader(i.m_block.data()).biHeight, 8);
    // The halftone table holds both pure colours.
    EXPECT_EQ(IconImagePixel(i, 3, 1), 0xFF0000u);
    EXPECT_EQ(IconImagePixel(i, 0, 2), 0x0000FFu);
    // 20 bytes cannot hold the 40-byte header, and the failed fill also drops the block left by
    // the fill above.
    EXPECT_FALSE(FillIconImageFromDib(i, dib.data(), 20));
    EXPECT_FALSE(i.HasBlock());
}

// The image is not scaled: in 100 x 50 it starts at (100 - 16) / 2 = 42 and (50 - 16) / 2 = 17 and
// ends at 57 and 32. The probes sit on both sides of these edges.
TEST(IconImageTest, ColourAndMaskAreDrawnCentred) {
    IconFormatImage i = Image(16, 16, 24);
    std::vector<std::vector<uint32_t>> rows(16, std::vector<uint32_t>(16, 0x3366CC));
    rows[0][0] = 0xFFFFFF;
    const auto dib = Dib24(16, rows);
    ASSERT_TRUE(FillIconImageFromDib(i, dib.data(), dib.size()));
    ASSERT_TRUE(MakeIconWhiteTransparent(i));
    Gdiplus::Bitmap target(100, 50);
    {
        Gdiplus::Graphics g(&target);
        g.Clear(Gdiplus::Color(0xFF00FF00));
        ASSERT_TRUE(DrawIconImageColor(i, g, 0, 0, 100, 50));
    }
    auto at = [&](int x, int y) {
        Gdiplus::Color c;
        target.GetPixel(x, y, &c);
        return c.GetValue();
    };
    EXPECT_EQ(at(41, 17), 0xFF00FF00u);
    EXPECT_EQ(at(42, 16), 0xFF00FF00u);
    EXPECT_EQ(at(42, 17), 0xFF000000u);  // the white pixel, made black
    EXPECT_EQ(at(43, 17), 0xFF3366CCu);
    EXPECT_EQ(at(57, 32), 0xFF3366CCu);
    EXPECT_EQ(at(58, 32), 0xFF00FF00u);
    {
        Gdiplus::Graphics g(&target);
        ASSERT_TRUE(DrawIconImageMask(i, g, 0, 0, 100, 50));
    }
    EXPECT_EQ(at(42, 17), 0xFFFFFFFFu);
    EXPECT_EQ(at(43, 17), 0xFF000000u);
    IconFormatImage empty = Image(16, 16, 24);
    Gdiplus::Graphics g(&target);
    EXPECT_FALSE(DrawIconImageColor(empty, g, 0, 0, 100, 50));
    EXPECT_FALSE(DrawIconImageMask(empty, g, 0, 0, 100, 50));
}

TEST(IconImageTest, IconFileBytes) {
    IconFormatList list;
    list.m_images.push_back(Image(1, 1, 1));
    ASSERT_TRUE(AllocateIconImage(list.m_images.back()));
    list.m_images.back().m_block[20] = 0x99;  // an image size in the header is written as 0
    // The block is 40 + 8 + 4 + 4 = 56 bytes and starts at 22, after 6 bytes of file header and
    // one entry of 16.
    const std::vector<uint8_t> expect = {
        0, 0, 1, 0, 1, 0,                                          // header: reserved, type 1, one image
        1, 1, 2, 0, 1, 0, 1, 0, 56, 0, 0, 0, 22, 0, 0, 0,          // entry: 1 x 1, 2 colours, 1 plane, 1 bit
        40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0,           // block header: 1 x (1 * 2)
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,                                    // table
        0, 0, 0, 0,                                                // colour row
        0, 0, 0, 0};                                               // mask row
    EXPECT_EQ(IconFileBytes(list), expect);
    // The size is zeroed in the written bytes only; the list's own block keeps its value.
    EXPECT_EQ(list.m_images.back().m_block[20], 0x99);

    // Two images: the second starts after the first; 256 is written as 0.
    IconFormatList two;
    two.m_images.push_back(Image(16, 16, 8));
    two.m_images.push_back(Image(256, 256, 32));
    for (auto& i : two.m_images) ASSERT_TRUE(AllocateIconImage(i));
    const auto bytes = IconFileBytes(two);
    // Header and two entries take 6 + 2 * 16 = 38 bytes, and the second entry starts at 22.
    ASSERT_EQ(bytes.size(), 38u + 1384 + two.m_images[1].GetBlockSize());
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    EXPECT_EQ(bytes[6], 16);
    EXPECT_EQ(bytes[8], 0);      // 8 bits: colour count 0
    EXPECT_EQ(u32(6 + 12), 38u);
    EXPECT_EQ(bytes[22], 0);     // 256 -> 0
    EXPECT_EQ(bytes[23], 0);
    EXPECT_EQ(bytes[26], 1);     // planes
    EXPECT_EQ(bytes[28], 32);    // bits
    EXPECT_EQ(u32(22 + 12), 38u + 1384);

    IconFormatList none;
    EXPECT_EQ(IconFileBytes(none), (std::vector<uint8_t>{0, 0, 1, 0, 0, 0}));

    // mkstemp writes the chosen name into this array, so it cannot be a string constant.
    char path[] = "/tmp/korvo-icon-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(WriteIconFile(list, path));
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> written((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, expect);
    std::remove(path);
    EXPECT_FALSE(WriteIconFile(list, "/nonexistent-folder/x.ico"));
}

// A match needs the depth as well as the size: the 8-bit image does not answer a request for 4
// bits.
TEST(IconImageTest, FindBySizeAndDepth) {
    IconFormatList list;
    list.m_images.push_back(Image(32, 32, 8));
    EXPECT_NE(list.Find(32, 32, 8), nullptr);
    EXPECT_EQ(list.Find(32, 32, 4), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
}

}  // namespace
