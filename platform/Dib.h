#pragma once
// Device-independent bitmaps: the packed DIB (a 40-byte BITMAPINFOHEADER, the colour table and the
// pixel rows bottom-up, rows padded to 4 bytes; little-endian) held as one byte block, the free
// functions on packed DIBs (sizes, palettes, depth conversion, octree quantisation, stretching) and
// CDib, which reads and writes BMP files and changes a picture's colour depth.
//
// Conventions: colours inside the table are (blue, green, red, reserved); a palette is a list of
// (red, green, blue, flags) entries; a colour as one word is 0x00RRGGBB. Depths are 1, 4, 8, 16 (5-5-5),
// 24 and 32 bits per pixel, uncompressed. Everything here is in memory and runs without a display.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;
namespace Gdiplus {
class Bitmap;
}

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};

struct PALETTEENTRY {
    uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
    friend bool operator==(const PALETTEENTRY& a, const PALETTEENTRY& b) {
        return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
    }
};
// A logical palette (version 0x300); empty stands for "no palette".
using Palette = std::vector<PALETTEENTRY>;

// A packed DIB in one block; empty stands for "no block" (a failed conversion).
using DibBlock = std::vector<uint8_t>;

// The header at the start of a packed DIB (read and written through copies: a block has no alignment).
BITMAPINFOHEADER DibHeader(const uint8_t* dib);
void SetDibHeader(uint8_t* dib, const BITMAPINFOHEADER& header);

// Row stride in bytes of a picture 'width' pixels wide at 'bits' per pixel (and 'planes').
inline uint64_t DibStride(int64_t width, int bits, int planes = 1) {
    return uint64_t((int64_t(bits) * planes * width + 31) / 32) * 4;
}
// Bytes of the colour table behind a header (a 40-byte one, or a 12-byte core header).
uint32_t DibPaletteBytes(const uint8_t* header);
// Header + colour table + image bytes; writes the image size into a 40-byte header when it was 0.
uint64_t DibTotalBytes(uint8_t* header);
// Number of colour entries the table behind a 40-byte header holds.
uint32_t DibColorEntries(const BITMAPINFOHEADER& header);

// The palette of a packed DIB's colour table; empty when it has none.
Palette DibMakePalette(const uint8_t* dib);

// The colour (0x00RRGGBB) of pixel (x, row) of a packed DIB, rows counted as stored (bottom row 0).
// Indices outside the colour table read as black.
uint32_t DibGetPixel(const uint8_t* dib, int x, int row);

// The entries of the platform's default palette (20 colours) and of the halftone palette (256).
const Palette& DefaultPalette();
const Palette& HalftonePalette();

// Fills the colour table behind 'newHeader' (room for 2^bits entries at 8 bits or less) for a
// conversion of 'source': with the palette 'palette' when given (DibConvertDepth), else from the
// source's table or the fallbacks (4 bits: the default palette; 8 bits: an octree palette of 236
// colours, else the halftone one). The stretch's variant takes no palette and falls back to the
// default and halftone palettes.
void DibFillColorTable(uint8_t* newHeader, const uint8_t* source, const Palette* palette);
void DibFillColorTableForStretch(uint8_t* newHeader, const uint8_t* source);

// A new packed DIB of the same picture at 'bits' per pixel; pixels at 8 bits or less take the
// nearest colour of the new table. Empty when 'source' is no valid packed DIB.
DibBlock DibConvertDepth(const DibBlock& source, int bits, const Palette* palette);
// DibConvertDepth through an octree palette of at most 'maxColours' colours.
DibBlock DibQuantize(const DibBlock& source, int bits, int maxColours);
// A new packed DIB of 'width' x 'height' at 'bits' per pixel from the packed DIB 'source' of 'size'
// bytes (nearest-neighbour scaling): a header block of 1068 bytes (40-byte header, room for 256
// entries and 4 bytes more) followed by the image; the rows start at header + DibPaletteBytes. Empty
// for an invalid source or size.
DibBlock DibStretch(const uint8_t* source, size_t size, int width, int height, int bits);

// Octree colour quantisation: at most 'maxColours' leaves at depth 'colourBits' (8 or less). Empty
// when colourBits is above 8 or the DIB's depth is not supported.
Palette BuildOctreePaletteFromDib(const uint8_t* dib, int maxColours, int colourBits);

// True when 'dib' (of 'size' bytes) is a packed DIB this layer handles: a 40-byte header, width and
// height 1 to the largest side, at most the picture-decoder's pixel cap, depth 1/4/8/16/24/32,
// uncompressed, and header, table and rows within 'size' (all in 64-bit arithmetic).
bool DibIsValid(const uint8_t* dib, size_t size);

class CDib {
public:
    CDib();
    ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Reads a BMP file (path in UTF-8, or the file's bytes). False, with the picture unchanged, for
    // anything not "BM", a header other than 40 bytes, a short file, or sizes that do not fit.
    bool Read(const std::string& path);
    bool Read(const uint8_t* data, size_t size);
    // The BMP file form of the picture.
    bool Write(std::vector<uint8_t>& out) const;
    bool Write(const std::string& path) const;
    // The BMP file form through an archive (store) or from it (load; throws the archive's errors
    // for a cut input, CArchiveException badFormat for a refused picture).
    void Serialize(CArchive& ar);

    // Takes a copy of a packed DIB of 'size' bytes; false for null or an invalid DIB.
    bool Create(const uint8_t* dib, size_t size);
    // Changes the colour depth (1, 4, 8: octree palette of 2^bits colours; 16, 24, 32).
    bool SetBitCount(int bits);
    bool MakePalette();
    bool MakeBitmap();

    // The packed DIB (empty when there is no picture).
    const DibBlock& GetBlock() const { return m_hDIB; }
    bool IsEmpty() const { return m_hDIB.empty(); }
    int GetWidth() const;
    int GetHeight() const;
    int GetBitCount() const;
    // The palette of the colour table (null when the picture has none) and the picture as a 32-bit
    // bitmap (null when there is no picture).
    const Palette* GetPalette() const { return m_pPalette.get(); }
    Gdiplus::Bitmap* GetBitmap() const { return m_pBitmap.get(); }

private:
    DibBlock m_hDIB;
    std::unique_ptr<Palette> m_pPalette;
    std::unique_ptr<Gdiplus::Bitmap> m_pBitmap;
};
