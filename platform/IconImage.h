#pragma once
// Icon images and icon files.
//
// An IconFormatImage keeps one picture of an icon as the block an icon file stores: a 40-byte
// BITMAPINFOHEADER whose height is twice the picture's (colour rows and mask rows), the colour table
// (2, 16 or 256 entries at 1, 4 or 8 bits, none above), the colour rows bottom-up and the mask rows
// (1 bit a pixel, set = transparent), every row padded to 4 bytes. IconFormatList is a document's list
// of them, written as an icon file: a 6-byte header (0, type 1, count), one 16-byte directory entry
// an image, then the blocks in list order (little-endian).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Gdiplus {
class Bitmap;
class Graphics;
}

struct IconFormatImage {
    int m_nWidth = 0;
    int m_nHeight = 0;
    uint16_t m_nBitCount = 0;  // 1, 4, 8, 16, 24 or 32
    std::vector<uint8_t> m_block;
    // Where the header, the colour rows and the mask rows lie in the block.
    size_t m_nHeader = 0;
    size_t m_nColorBits = 0;
    size_t m_nMaskBits = 0;

    size_t GetBlockSize() const { return m_block.size(); }
    bool HasBlock() const { return !m_block.empty(); }
    size_t ColorStride() const;
    size_t MaskStride() const;
};

struct IconFormatList {
    std::vector<IconFormatImage> m_images;

    int GetCount() const { return int(m_images.size()); }
    // The entry of that size and depth, or null.
    const IconFormatImage* Find(int width, int height, int bitCount) const;
};

// Largest side of an icon image.
inline constexpr int kMaxIconSide = 256;

// A zero-filled block for the image's width, height and depth (header written, mask all opaque).
// False, with no block, for a size outside 1 to kMaxIconSide, another depth, or no memory.
bool AllocateIconImage(IconFormatImage& image);
// The image's block from the packed DIB 'dib' of 'size' bytes, stretched to the image's size and
// depth, the mask cleared. False (and no block) for an invalid DIB or no memory.
bool FillIconImageFromDib(IconFormatImage& image, const uint8_t* dib, size_t size);
// Every pixel of exactly 0xFFFFFF becomes transparent (mask bit set) and black; every other pixel
// opaque. False without a block.
bool MakeIconWhiteTransparent(IconFormatImage& image);
// The image as a 32-bit picture with the mask as alpha (the icon a window shows), or null.
std::unique_ptr<Gdiplus::Bitmap> CreateIconBitmap(const IconFormatImage& image);
// The colour image, or the mask (opaque black, transparent white), unscaled and centred in the
// rectangle: at left + (right - left - width) / 2, top + (bottom - top - height) / 2.
bool DrawIconImageColor(const IconFormatImage& image, Gdiplus::Graphics& g, int left, int top, int right, int bottom);
bool DrawIconImageMask(const IconFormatImage& image, Gdiplus::Graphics& g, int left, int top, int right, int bottom);
// The colour of pixel (x, y), y counted from the top (0x00RRGGBB), and whether it is transparent.
uint32_t IconImagePixel(const IconFormatImage& image, int x, int y);
bool IconImageTransparent(const IconFormatImage& image, int x, int y);

// The icon file of a list, and the same written to a path (UTF-8); false when the file cannot be
// created or written.
std::vector<uint8_t> IconFileBytes(const IconFormatList& list);
bool WriteIconFile(const IconFormatList& list, const std::string& path);
