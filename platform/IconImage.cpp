/*
 * Builds, edits, draws and saves icon images, each held as one block: a DIB header, the colour
 * table, the colour rows and then the 1-bit mask rows, both sets stored bottom row first.
 * AllocateIconImage and FillIconImageFromDib create the block and set the offsets of its parts;
 * the caller sets width, height and depth beforehand. The pixel, drawing and editing functions
 * check the block with BlockFits, then usually work on a copy of the colour part that ColorDib
 * makes. IconFileBytes lays the blocks of a list out behind an icon directory, and WriteIconFile
 * saves the result.
 */
#include "platform/IconImage.h"

#include <cstring>
#include <fstream>

#include "platform/Dib.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"

namespace {

constexpr size_t kHeaderBytes = 40;

bool SupportedDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Runs before any size is computed from these fields, so a negative width or height never reaches
// the unsigned arithmetic.
bool SizeFits(const IconFormatImage& image) {
    return image.m_nWidth >= 1 && image.m_nHeight >= 1 && image.m_nWidth <= kMaxIconSide &&
           image.m_nHeight <= kMaxIconSide && SupportedDepth(image.m_nBitCount);
}

// The block's parts make sense for the image's size (a block from elsewhere is never trusted).
bool BlockFits(const IconFormatImage& image) {
    // The order counts: the strides below are worked out only once the width, height and depth
    // have passed.
    if (!image.HasBlock() || !SizeFits(image) || image.m_nHeader + kHeaderBytes > image.m_block.size()) return false;
    const uint64_t h = uint64_t(image.m_nHeight);
    return image.m_nColorBits + image.ColorStride() * h <= image.m_block.size() &&
           image.m_nMaskBits + image.MaskStride() * h <= image.m_block.size();
}

// Low byte first whatever the host's byte order: 0x1234 is written as 34 12.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// y counts from the top while rows are stored from the bottom, hence the reversed row. The
// leftmost pixel is the highest bit: x = 10 is bit 0x20 of byte 1. A set bit means transparent.
// The coordinates are not checked here, so callers must have checked them and the block.
bool MaskBit(const IconFormatImage& image, int x, int y) {
    const uint8_t* row = image.m_block.data() + image.m_nMaskBits + size_t(image.m_nHeight - 1 - y) * image.MaskStride();
    return (row[x / 8] & (0x80 >> (x % 8))) != 0;
}

void SetMaskBit(IconFormatImage& image, int x, int y, bool on) {
    uint8_t* row = image.m_block.data() + image.m_nMaskBits + size_t(image.m_nHeight - 1 - y) * image.MaskStride();
    const uint8_t bit = uint8_t(0x80 >> (x % 8));
    if (on) row[x / 8] |= bit; else row[x / 8] &= uint8_t(~bit);
}

// The colour part as a plain packed DIB (header with the picture's own height, table, rows).
std::vector<uint8_t> ColorDib(const IconFormatImage& image) {
    // Runs from the header to the end of the colour rows, leaving the mask out. The offsets are
    // used as they stand, so BlockFits must have passed.
    std::vector<uint8_t> dib(image.m_block.begin() + ptrdiff_t(image.m_nHeader),
                             image.m_block.begin() + ptrdiff_t(image.m_nColorBits + image.ColorStride() * size_t(image.m_nHeight)));
    // The stored height counts colour and mask rows together, 64 for a 32-pixel icon. The copy has
    // only the colour rows, so its height goes back to 32.
    BITMAPINFOHEADER h = DibHeader(dib.data());
    h.biHeight = image.m_nHeight;
    h.biSizeImage = 0;
    SetDibHeader(dib.data(), h);
    return dib;
}

// A picture of the image's pixels: 'pixel' gives each ARGB word, y counted from the top.
template <class F> std::unique_ptr<Gdiplus::Bitmap> Picture(const IconFormatImage& image, F pixel) {
    const int w = image.m_nWidth, h = image.m_nHeight;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y);
    auto b = std::make_unique<Gdiplus::Bitmap>(w, h, w * 4, Gdiplus::PixelFormat32bppARGB,
                                               reinterpret_cast<const uint8_t*>(pixels.data()));
    if (b->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return b;
}

bool DrawCentred(const IconFormatImage& image, Gdiplus::Bitmap& picture, Gdiplus::Graphics& g, int left, int top,
                 int right, int bottom) {
    const int x = left + (right - left - image.m_nWidth) / 2;
    const int y = top + (bottom - top - image.m_nHeight) / 2;
    const Gdiplus::InterpolationMode old = g.GetInterpolationMode();
    // Keeps pixels unblended if the graphics object is scaled. The caller's mode is put back
    // whether or not the drawing succeeds.
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    const Gdiplus::Status s =
        g.DrawImage(&picture, Gdiplus::REAL(x), Gdiplus::REAL(y), Gdiplus::REAL(image.m_nWidth), Gdiplus::REAL(image.m_nHeight));
    g.SetInterpolationMode(old);
    return s == Gdiplus::Ok;
}

}  // namespace

size_t IconFormatImage::ColorStride() const { return size_t(DibStride(m_nWidth, m_nBitCount)); }
// The mask is laid out like a 1-bit DIB, whose rows are padded to four bytes: 20 pixels need 3
// bytes and take 4.
size_t IconFormatImage::MaskStride() const { return size_t(DibStride(m_nWidth, 1)); }

// All three values must match exactly, and the first match wins. The result points into the list,
// so it must not outlive that element.
const IconFormatImage* IconFormatList::Find(int width, int height, int bitCount) const {
    for (const auto& i : m_images)
        if (i.m_nWidth == width && i.m_nHeight == height && i.m_nBitCount == bitCount) return &i;
    return nullptr;
}

// Makes a zero-filled block for the size and depth already set in the image. Zero mask bits make
// every pixel opaque. The old block is dropped first, so after a failure the image has none.
bool AllocateIconImage(IconFormatImage& image) {
    image.m_block.clear();
    if (!SizeFits(image)) return false;
    BITMAPINFOHEADER h;
    h.biWidth = image.m_nWidth;
    // An icon's header gives the height of the colour and mask rows together.
    h.biHeight = image.m_nHeight * 2;
    h.biBitCount = image.m_nBitCount;
    uint8_t headerBytes[kHeaderBytes];
    SetDibHeader(headerBytes, h);
    // The table size is read from the finished header, so the header has to be written first.
    const size_t table = DibPaletteBytes(headerBytes);
    // For 32 x 32 at 24 bits without a table, the strides are 96 and 4, so the block takes (96 +
    // 4) * 32 + 40 = 3240 bytes.
    const size_t size = (image.ColorStride() + image.MaskStride()) * size_t(image.m_nHeight) + table + kHeaderBytes;
    try {
        image.m_block.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(image.m_block.data(), headerBytes, kHeaderBytes);
    image.m_nHeader = 0;
    image.m_nColorBits = kHeaderBytes + table;
    image.m_nMaskBits = image.m_nColorBits + image.ColorStride() * size_t(image.m_nHeight);
    return true;
}

// Replaces the block with the given DIB, stretched to the image's size and converted to its depth.
// The mask stays zero, so the whole picture is opaque.
bool FillIconImageFromDib(IconFormatImage& image, const uint8_t* dib, size_t size) {
    if (!dib || !SizeFits(image)) return false;
    // Stretching comes before the old block is cleared, so the source may lie inside that block.
    // If the stretch fails, the old block is lost all the same.
    const DibBlock t = DibStretch(dib, size, image.m_nWidth, image.m_nHeight, image.m_nBitCount);
    image.m_block.clear();
    if (t.empty()) return false;
    const size_t table = DibPaletteBytes(t.data());
    const size_t colour = image.ColorStride() * size_t(image.m_nHeight);
    const size_t blockSize = (image.MaskStride() + image.ColorStride()) * size_t(image.m_nHeight) + table + kHeaderBytes;
    try {
        image.m_block.assign(blockSize, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(image.m_block.data(), t.data(), kHeaderBytes + table);
    BITMAPINFOHEADER h = DibHeader(image.m_block.data());
    // The stretched DIB counts only its own rows; the icon header must count the mask rows too.
    h.biHeight *= 2;
    h.biSizeImage = 0;
    SetDibHeader(image.m_block.data(), h);
    image.m_nHeader = 0;
    image.m_nColorBits = kHeaderBytes + table;
    image.m_nMaskBits = image.m_nColorBits + colour;
    std::memcpy(image.m_block.data() + image.m_nColorBits, t.data() + kHeaderBytes + table, colour);
    return true;
}

// y counts from the top, and DibGetPixel is given the row from the bottom. A bad block or a point
// outside gives 0, which cannot be told from black. Each call copies the whole colour part, so
// code that visits many pixels should call ColorDib once, as the functions below do.
uint32_t IconImagePixel(const IconFormatImage& image, int x, int y) {
    if (!BlockFits(image) || x < 0 || y < 0 || x >= image.m_nWidth || y >= image.m_nHeight) return 0;
    const std::vector<uint8_t> dib = ColorDib(image);
    return DibGetPixel(dib.data(), x, image.m_nHeight - 1 - y);
}

// A bad block or a point outside also gives false, the same answer as an opaque pixel.
bool IconImageTransparent(const IconFormatImage& image, int x, int y) {
    if (!BlockFits(image) || x < 0 || y < 0 || x >= image.m_nWidth || y >= image.m_nHeight) return false;
    return MaskBit(image, x, y);
}

// Rebuilds the mask from the colours: exactly white pixels become transparent and all others
// opaque, whatever the mask held before. White pixels also turn black, because an icon drawn by
// AND with the mask and XOR with the colours leaves the background unchanged only where the colour
// is black.
bool MakeIconWhiteTransparent(IconFormatImage& image) {
    if (!BlockFits(image)) return false;
    std::vector<uint8_t> dib = ColorDib(image);
    const int w = image.m_nWidth, h = image.m_nHeight;
    // Black as the table names it (the nearest entry at 8 bits or less).
    const Palette table = DibMakePalette(dib.data());
    // The squared distance from black is at most 3 * 255 * 255 = 195075, well within 32 bits. On a
    // tie the lowest index wins, and without a table the index stays 0.
    uint32_t blackIndex = 0, best = UINT32_MAX;
    for (uint32_t i = 0; i < table.size(); ++i) {
        const uint32_t d = uint32_t(table[i].peRed) * table[i].peRed + uint32_t(table[i].peGreen) * table[i].peGreen +
                           uint32_t(table[i].peBlue) * table[i].peBlue;
        if (d < best) {
            best = d;
            blackIndex = i;
        }
    }
    const int bits = image.m_nBitCount;
    for (int y = 0; y < h; ++y) {
        const int row = h - 1 - y;
        uint8_t* p = image.m_block.data() + image.m_nColorBits + size_t(row) * image.ColorStride();
        for (int x = 0; x < w; ++x) {
            const bool white = DibGetPixel(dib.data(), x, row) == 0xFFFFFF;
            SetMaskBit(image, x, y, white);
            if (!white) continue;
            switch (bits) {
            case 1: p[x >> 3] &= uint8_t(~(0x80 >> (x & 7))); break;
            // Two pixels share a byte, the even x in the high half, and the other half must
            // survive. For x = 5 and index 0, byte 2 goes from 0xFF to 0xF0.
            case 4: p[x >> 1] = (x & 1) ? uint8_t((p[x >> 1] & 0xF0) | blackIndex) : uint8_t((p[x >> 1] & 0x0F) | (blackIndex << 4)); break;
            case 8: p[x] = uint8_t(blackIndex); break;
            // At 16, 24 and 32 bits a pixel is whole bytes, and all zeros is black.
            default: std::memset(p + size_t(x) * size_t(bits / 8), 0, size_t(bits / 8)); break;
            }
        }
    }
    return true;
}

// The mask alone decides opacity: masked pixels become 0, fully transparent, and the rest get
// alpha 255.
std::unique_ptr<Gdiplus::Bitmap> CreateIconBitmap(const IconFormatImage& image) {
    if (!BlockFits(image)) return nullptr;
    const std::vector<uint8_t> dib = ColorDib(image);
    const int h = image.m_nHeight;
    return Picture(image, [&](int x, int y) {
        return MaskBit(image, x, y) ? 0u : 0xFF000000u | DibGetPixel(dib.data(), x, h - 1 - y);
    });
}

// Shows the colour part by itself. The mask is ignored, so transparent pixels appear in their
// stored colour.
bool DrawIconImageColor(const IconFormatImage& image, Gdiplus::Graphics& g, int left, int top, int right, int bottom) {
    if (!BlockFits(image)) return false;
    const std::vector<uint8_t> dib = ColorDib(image);
    const int h = image.m_nHeight;
    auto picture = Picture(image, [&](int x, int y) { return 0xFF000000u | DibGetPixel(dib.data(), x, h - 1 - y); });
    return picture && DrawCentred(image, *picture, g, left, top, right, bottom);
}

// Shows the mask as a picture: white where the icon is transparent, black where it is opaque.
bool DrawIconImageMask(const IconFormatImage& image, Gdiplus::Graphics& g, int left, int top, int right, int bottom) {
    if (!BlockFits(image)) return false;
    auto picture = Picture(image, [&](int x, int y) { return MaskBit(image, x, y) ? 0xFFFFFFFFu : 0xFF000000u; });
    return picture && DrawCentred(image, *picture, g, left, top, right, bottom);
}

std::vector<uint8_t> IconFileBytes(const IconFormatList& list) {
    std::vector<uint8_t> out;
    const uint16_t count = uint16_t(list.m_images.size());
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, count);
    // Picture data begins after the 6-byte directory header and one 16-byte entry per image. With
    // two images the first block is at 38, and if it has 3240 bytes the second is at 3278.
    uint32_t offset = 6 + 16 * uint32_t(count);
    for (const auto& image : list.m_images) {
        BITMAPINFOHEADER h;
        // A block too short for a header leaves h at its initial values, and the directory entry
        // is filled from those.
        if (image.m_block.size() >= image.m_nHeader + kHeaderBytes) h = DibHeader(image.m_block.data() + image.m_nHeader);
        const uint32_t depth = uint32_t(h.biPlanes) * h.biBitCount;
        // One byte per side: 256 wraps to 0, which the icon format reads as 256.
        out.push_back(uint8_t(image.m_nWidth));
        out.push_back(uint8_t(image.m_nHeight));
        // The number of colours: 2 at 1 bit and 16 at 4 bits. From 8 bits up the count does not
        // fit in a byte and 0 is written.
        out.push_back(depth < 8 ? uint8_t(1u << depth) : 0);
        out.push_back(0);
        PutU16(out, h.biPlanes);
        PutU16(out, h.biBitCount);
        PutU32(out, uint32_t(image.m_block.size()));
        PutU32(out, offset);
        offset += uint32_t(image.m_block.size());
    }
    for (const auto& image : list.m_images) {
        // Where this block starts in the output. The size field, 20 bytes into the header, is
        // cleared in that copy, so the list itself stays unchanged.
        const size_t at = out.size();
        out.insert(out.end(), image.m_block.begin(), image.m_block.end());
        // The image-size field of each stored header is 0.
        if (image.m_block.size() >= image.m_nHeader + kHeaderBytes) std::memset(out.data() + at + image.m_nHeader + 20, 0, 4);
    }
    return out;
}

// An existing file is emptied on opening, so a failed write does not leave the old contents
// behind.
bool WriteIconFile(const IconFormatList& list, const std::string& path) {
    const std::vector<uint8_t> bytes = IconFileBytes(list);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a write error that shows up only then, such as a full disk,
    // is still caught by the test below.
    f.close();
    return !f.fail();
}
