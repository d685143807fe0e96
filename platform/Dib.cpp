/*
 * Works on packed DIBs (header, colour table and pixel rows in one block of bytes) and turns them
 * into other depths, sizes, palettes and a GDI+ bitmap. Pixels travel as 0x00RRGGBB values:
 * ReadPixel decodes them and PixelWriter encodes them. A target's header and colour table must be
 * in place before its PixelWriter is made, which takes its layout from them. ReadPixel checks
 * nothing, so a block should have passed DibIsValid first. CDib holds one block and rebuilds its
 * palette and bitmap from it after a change.
 */
#include "platform/Dib.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/Archive.h"
#include "platform/GdiplusImage.h"
#include "platform/PictureCodec.h"

namespace {

constexpr uint16_t kBmpType = 0x4D42;  // "BM"
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kCoreHeaderBytes = 12;
// The stretch's header block: 40-byte header, 256 colour entries and 4 bytes more.
constexpr size_t kStretchHeaderBlock = 1068;

bool SupportedDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Red sits in the high byte here, while colour tables and 24 or 32-bit pixels store blue first;
// that is why the readers and writers swap the order.
uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
uint8_t RedOf(uint32_t c) { return uint8_t(c >> 16); }
uint8_t GreenOf(uint32_t c) { return uint8_t(c >> 8); }
uint8_t BlueOf(uint32_t c) { return uint8_t(c); }

// A 5-bit component widened to 8 bits, so that 31 gives 255.
uint8_t Widen5(uint32_t v) { return uint8_t((v << 3) | (v >> 2)); }

// Where the parts of a valid packed DIB lie.
struct DibLayout {
    BITMAPINFOHEADER header;
    // Points into the block itself, so a layout is good only while that block is neither resized
    // nor freed.
    const uint8_t* table;
    uint32_t entries;
    uint64_t stride;
    size_t bitsOffset;
};

DibLayout Layout(const uint8_t* dib) {
    DibLayout l;
    l.header = DibHeader(dib);
    l.table = dib + l.header.biSize;
    // Dividing by 4 relies on four-byte entries, as a 40-byte header has them; the three-byte
    // entries behind a 12-byte header would be miscounted.
    l.entries = DibPaletteBytes(dib) / 4;
    l.stride = DibStride(l.header.biWidth, l.header.biBitCount, l.header.biPlanes);
    l.bitsOffset = l.header.biSize + DibPaletteBytes(dib);
    return l;
}

uint32_t TableColour(const uint8_t* table, uint32_t entries, uint32_t index) {
    // A table may be shorter than the depth allows, for example 10 entries at 8 bits. A pixel with
    // index 10 or more then reads as black instead of reaching into the pixel rows.
    if (index >= entries) return 0;
    const uint8_t* q = table + size_t(index) * 4;
    return Rgb(q[2], q[1], q[0]);
}

// The row counts as stored, so row 0 is the bottom line of the picture. Callers that think
// top-down convert with height - 1 - y.
uint32_t ReadPixel(const DibLayout& l, const uint8_t* dib, int x, int row) {
    const uint8_t* p = dib + l.bitsOffset + size_t(row) * l.stride;
    switch (l.header.biBitCount) {
    // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by 5.
    case 1: return TableColour(l.table, l.entries, (p[x >> 3] >> (7 - (x & 7))) & 1);
    case 4: return TableColour(l.table, l.entries, (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
    case 8: return TableColour(l.table, l.entries, p[x]);
    case 16: {
        // Five bits each for red, green and blue, with the top bit unused: 0x7C00 gives red 31,
        // widened to 255, and no green or blue.
        const uint32_t v = p[x * 2] | (uint32_t(p[x * 2 + 1]) << 8);
        return Rgb(Widen5((v >> 10) & 31), Widen5((v >> 5) & 31), Widen5(v & 31));
    }
    case 24: return Rgb(p[x * 3 + 2], p[x * 3 + 1], p[x * 3]);
    case 32: return Rgb(p[x * 4 + 2], p[x * 4 + 1], p[x * 4]);
    default: return 0;
    }
}

// Writes pixels of one destination format; at 8 bits or less a colour takes the index of the nearest
// table colour (squared distance, the first of equals), remembered per colour.
class PixelWriter {
public:
    PixelWriter(uint8_t* dib) : m_dib(dib), m_layout(Layout(dib)) {}

    void Put(int x, int row, uint32_t colour) {
        uint8_t* p = m_dib + m_layout.bitsOffset + size_t(row) * m_layout.stride;
        switch (m_layout.header.biBitCount) {
        case 1: {
            // Pixels below 8 bits share a byte, so only this pixel's bits change and its
            // neighbours stay. For x = 10 that is bit 0x20 of byte 1.
            const uint8_t bit = uint8_t(0x80 >> (x & 7));
            if (Nearest(colour)) p[x >> 3] |= bit; else p[x >> 3] &= uint8_t(~bit);
            break;
        }
        case 4: {
            const uint8_t i = Nearest(colour) & 0xF;
            p[x >> 1] = (x & 1) ? uint8_t((p[x >> 1] & 0xF0) | i) : uint8_t((p[x >> 1] & 0x0F) | (i << 4));
            break;
        }
        case 8: p[x] = Nearest(colour); break;
        case 16: {
            // The low three bits of each component are dropped: 255 becomes 31, which ReadPixel
            // widens back to 255, while 100 becomes 12 and reads back as 99.
            const uint32_t v = (uint32_t(RedOf(colour) >> 3) << 10) | (uint32_t(GreenOf(colour) >> 3) << 5) |
                               (BlueOf(colour) >> 3);
            p[x * 2] = uint8_t(v);
            p[x * 2 + 1] = uint8_t(v >> 8);
            break;
        }
        case 24:
            p[x * 3] = BlueOf(colour);
            p[x * 3 + 1] = GreenOf(colour);
            p[x * 3 + 2] = RedOf(colour);
            break;
        case 32:
            p[x * 4] = BlueOf(colour);
            p[x * 4 + 1] = GreenOf(colour);
            p[x * 4 + 2] = RedOf(colour);
            p[x * 4 + 3] = 0;
            break;
        default: break;
        }
    }

private:
    // Scans the table once for each distinct colour and answers repeats from m_cache, which holds
    // only as long as the table stays unchanged. With black and white as the table, 0x808080 is 3
    // * 128 * 128 = 49152 from black and 3 * 127 * 127 = 48387 from white, so it takes index 1.
    uint8_t Nearest(uint32_t colour) {
        auto it = m_cache.find(colour);
        if (it != m_cache.end()) return it->second;
        // Capped at what the depth can express, so that the index found fits into the pixel.
        const uint32_t n = std::min<uint32_t>(m_layout.entries, 1u << m_layout.header.biBitCount);
        uint32_t best = 0;
        int64_t bestDistance = INT64_MAX;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t c = TableColour(m_layout.table, m_layout.entries, i);
            const int64_t dr = int(RedOf(c)) - RedOf(colour), dg = int(GreenOf(c)) - GreenOf(colour),
                          db = int(BlueOf(c)) - BlueOf(colour);
            const int64_t d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return m_cache[colour] = uint8_t(best);
    }

    uint8_t* m_dib;
    DibLayout m_layout;
    std::unordered_map<uint32_t, uint8_t> m_cache;
};

void PutTable(uint8_t* newHeader, const Palette& palette, uint32_t entries) {
    uint8_t* table = newHeader + kInfoHeaderBytes;
    // Entries beyond the end of the palette stay black, and palette colours beyond 'entries' are
    // dropped. With 236 colours at 8 bits, entries 236 to 255 are black.
    std::memset(table, 0, size_t(entries) * 4);
    for (uint32_t i = 0; i < entries && i < palette.size(); ++i) {
        table[i * 4] = palette[i].peBlue;
        table[i * 4 + 1] = palette[i].peGreen;
        table[i * 4 + 2] = palette[i].peRed;
    }
}

// The source's own table as a palette when it has 'bits' per pixel.
bool SourceTable(const uint8_t* source, int bits, Palette& out) {
    if (DibHeader(source).biBitCount != bits) return false;
    out = DibMakePalette(source);
    return true;
}

// A new header (and the room of its table, and of its rows) of 'width' x 'height' at 'bits'.
BITMAPINFOHEADER NewHeader(int width, int height, int bits) {
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = uint16_t(bits);
    return h;
}

// Both blocks must have the same width and height, because the source's size drives the loop.
// Stored rows map one to one, so nothing is flipped.
void CopyPixels(const uint8_t* source, uint8_t* dest) {
    const DibLayout s = Layout(source);
    PixelWriter writer(dest);
    for (int row = 0; row < s.header.biHeight; ++row)
        for (int x = 0; x < s.header.biWidth; ++x) writer.Put(x, row, ReadPixel(s, source, x, row));
}

// ---- Octree quantisation (Gervautz and Purgathofer) ----

struct OctreeNode {
    bool leaf = false;
    uint32_t pixels = 0;
    uint32_t red = 0, green = 0, blue = 0;
    std::unique_ptr<OctreeNode> child[8];
};

// Level n of the tree branches on bit 7 - n of red, green and blue, so colours that agree in their
// high bits share a path. Leaves hold the count and the component sums of their pixels. When there
// are more than m_max leaves, the deepest inner nodes are folded into leaves, which merges colours
// that differ only in low bits.
class Octree {
public:
    Octree(int maxColours, int colourBits) : m_max(maxColours), m_bits(colourBits), m_reducible(size_t(colourBits) + 1) {}

    void Insert(uint32_t colour) {
        // Points at the owning pointer rather than the node, so a new node is hooked into its
        // parent, or the root, by the same assignment.
        std::unique_ptr<OctreeNode>* slot = &m_root;
        const uint8_t r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
        for (int level = 0;; ++level) {
            if (!*slot) {
                *slot = std::make_unique<OctreeNode>();
                if (level == m_bits) {
                    (*slot)->leaf = true;
                    ++m_leaves;
                } else {
                    m_reducible[size_t(level)].push_back(slot->get());
                }
            }
            OctreeNode* node = slot->get();
            // A leaf may also lie above level m_bits, where Reduce folded a node; later colours on
            // that path stop there and join its sums.
            if (node->leaf) {
                ++node->pixels;
                node->red += r;
                node->green += g;
                node->blue += b;
                break;
            }
            const int m = 0x80 >> level, s = 7 - level;
            // One bit of each component forms the child number, red highest. At level 0 the colour
            // 0xFF8000 has bits 1, 1 and 0 and goes to child 6.
            slot = &node->child[(((r & m) >> s) << 2) | (((g & m) >> s) << 1) | ((b & m) >> s)];
        }
        // One insertion adds at most one leaf, yet one Reduce may not be enough: folding a node
        // with a single child leaves the count as it was.
        while (m_leaves > m_max && Reduce()) {
        }
    }

    Palette MakePalette() const {
        Palette p;
        Collect(m_root.get(), p);
        return p;
    }

private:
    // Folds the newest inner node of the deepest level that has one. Its children are all leaves,
    // since an inner child would be listed one level deeper, so adding up their sums loses no
    // pixels. Returns false once no inner node is left.
    bool Reduce() {
        int level = m_bits - 1;
        while (level > 0 && m_reducible[size_t(level)].empty()) --level;
        if (level < 0 || m_reducible[size_t(level)].empty()) return false;
        OctreeNode* node = m_reducible[size_t(level)].back();
        m_reducible[size_t(level)].pop_back();
        int children = 0;
        for (auto& c : node->child) {
            if (!c) continue;
            node->pixels += c->pixels;
            node->red += c->red;
            node->green += c->green;
            node->blue += c->blue;
            c.reset();
            ++children;
        }
        node->leaf = true;
        // The children go and their parent becomes one leaf: folding three children lowers the
        // count by 2.
        m_leaves -= children - 1;
        return true;
    }

    static void Collect(const OctreeNode* node, Palette& p) {
        if (!node) return;
        if (node->leaf) {
            // The palette colour is the average of the leaf's pixels, rounded down; the minimum of
            // 1 keeps the division defined.
            const uint32_t n = std::max<uint32_t>(node->pixels, 1);
            p.push_back(PALETTEENTRY{uint8_t(node->red / n), uint8_t(node->green / n), uint8_t(node->blue / n), 0});
            return;
        }
        for (const auto& c : node->child) Collect(c.get(), p);
    }

    int m_max;
    int m_bits;
    int m_leaves = 0;
    std::unique_ptr<OctreeNode> m_root;
    // Inner nodes by level, not owned. The pointers stay good because Reduce takes a node off its
    // list when folding it and frees only leaves, which are not listed.
    std::vector<std::vector<OctreeNode*>> m_reducible;
};

// The first valid packed DIB: the size a valid DIB needs, in 64-bit arithmetic.
uint64_t NeededBytes(const BITMAPINFOHEADER& h, uint32_t tableBytes) {
    return uint64_t(h.biSize) + tableBytes + DibStride(h.biWidth, h.biBitCount, h.biPlanes) * uint64_t(h.biHeight);
}

}  // namespace

BITMAPINFOHEADER DibHeader(const uint8_t* dib) {
    BITMAPINFOHEADER h;
    // Copied out because a byte block need not be aligned for the struct. 40 bytes must be
    // readable, and changes to the copy reach the block only through SetDibHeader.
    std::memcpy(&h, dib, sizeof h);
    return h;
}

void SetDibHeader(uint8_t* dib, const BITMAPINFOHEADER& header) { std::memcpy(dib, &header, sizeof header); }

uint32_t DibColorEntries(const BITMAPINFOHEADER& h) {
    // Only the low 16 bits count, and a nonzero value wins at any depth: 16 at 8 bits means 16
    // entries, and a 24-bit DIB may carry a table too. With 0 the depth decides.
    if (h.biClrUsed & 0xFFFF) return h.biClrUsed & 0xFFFF;
    switch (h.biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

uint32_t DibPaletteBytes(const uint8_t* header) {
    uint32_t size;
    std::memcpy(&size, header, 4);
    // The 12-byte header has its bit count at offset 10, no count of used colours and three-byte
    // entries, hence 2 * 3 = 6, 16 * 3 = 48 and 256 * 3 = 768 bytes.
    if (size == kCoreHeaderBytes) {
        uint16_t bits;
        std::memcpy(&bits, header + 10, 2);
        return bits == 1 ? 6 : bits == 4 ? 48 : bits == 8 ? 768 : 0;
    }
    return DibColorEntries(DibHeader(header)) * 4;
}

uint64_t DibTotalBytes(uint8_t* header) {
    BITMAPINFOHEADER h = DibHeader(header);
    // Not a pure query: a missing image size is computed and written back into the caller's
    // header. A nonzero one is used as it stands, so callers compare the total with the real block
    // size.
    if (h.biSizeImage == 0) {
        const uint64_t image = DibStride(h.biWidth, h.biBitCount, h.biPlanes) * uint64_t(std::max(h.biHeight, 0));
        h.biSizeImage = uint32_t(image);
        SetDibHeader(header, h);
    }
    return uint64_t(h.biSize) + DibPaletteBytes(header) + h.biSizeImage;
}

Palette DibMakePalette(const uint8_t* dib) {
    uint32_t size;
    std::memcpy(&size, dib, 4);
    const uint32_t bytes = DibPaletteBytes(dib);
    // Copes with both header kinds, finding the table by the size in the header's first field.
    // Without a table the palette comes out empty.
    const uint32_t entrySize = size == kCoreHeaderBytes ? 3 : 4;
    Palette p(bytes / entrySize);
    for (size_t i = 0; i < p.size(); ++i) {
        const uint8_t* q = dib + size + i * entrySize;
        p[i] = PALETTEENTRY{q[2], q[1], q[0], 0};
    }
    return p;
}

// Works out the layout anew on each call; loops over many pixels keep one DibLayout and call
// ReadPixel instead.
uint32_t DibGetPixel(const uint8_t* dib, int x, int row) { return ReadPixel(Layout(dib), dib, x, row); }

const Palette& DefaultPalette() {
    static const Palette p = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    };
    return p;
}

const Palette& HalftonePalette() {
    // The 6 x 6 x 6 colour cube, then a ramp of 40 greys between its levels.
    static const Palette p = [] {
        Palette h;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) h.push_back({uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51), 0});
        for (int i = 1; h.size() < 256; ++i) {
            // The greys run from 6 (i = 1) to 248 (i = 40); 216 cube colours and 40 greys make
            // 256. Black and white come from the cube.
            const uint8_t v = uint8_t(i * 255 / 41);
            h.push_back({v, v, v, 0});
        }
        return h;
    }();
    return p;
}

// The new header must already hold its bit count and have room for 2^bits entries behind it. At 4
// and 8 bits a given palette comes first, then the source's own table if the depth is the same,
// then a substitute. At 1 bit the table is black and white whatever is passed.
void DibFillColorTable(uint8_t* newHeader, const uint8_t* source, const Palette* palette) {
    const int bits = DibHeader(newHeader).biBitCount;
    Palette p;
    switch (bits) {
    case 1: p = {{0, 0, 0, 0}, {255, 255, 255, 0}}; break;
    case 4:
        if (palette) p = *palette;
        else if (!SourceTable(source, 4, p)) p = DefaultPalette();
        break;
    case 8:
        if (palette) p = *palette;
        else if (!SourceTable(source, 8, p)) {
            // At most 236 colours are picked from the source's pixels; the halftone palette steps
            // in when no colour could be collected.
            p = BuildOctreePaletteFromDib(source, 236, 8);
            if (p.empty()) p = HalftonePalette();
        }
        break;
    default: return;
    }
    PutTable(newHeader, p, 1u << bits);
}

// Differs from DibFillColorTable in taking no palette and in using the halftone palette at 8 bits,
// so it does not have to scan the source's pixels.
void DibFillColorTableForStretch(uint8_t* newHeader, const uint8_t* source) {
    const int bits = DibHeader(newHeader).biBitCount;
    Palette p;
    switch (bits) {
    case 1: p = {{0, 0, 0, 0}, {255, 255, 255, 0}}; break;
    case 4:
        if (!SourceTable(source, 4, p)) p = DefaultPalette();
        break;
    case 8:
        if (!SourceTable(source, 8, p)) p = HalftonePalette();
        break;
    default: return;
    }
    PutTable(newHeader, p, 1u << bits);
}

bool DibIsValid(const uint8_t* dib, size_t size) {
    // The length comes first, since reading the header needs 40 bytes.
    if (!dib || size < kInfoHeaderBytes) return false;
    const BITMAPINFOHEADER h = DibHeader(dib);
    if (h.biSize != kInfoHeaderBytes || h.biPlanes != 1 || !SupportedDepth(h.biBitCount) || h.biCompression != 0)
        return false;
    // Bounding the sides before NeededBytes keeps its product meaningful: a negative height cast
    // to 64 bits would be huge. Top-down DIBs are therefore refused here, and CDib::Read turns
    // them before it asks.
    if (h.biWidth < 1 || h.biHeight < 1 || uint64_t(h.biWidth) > PictureCodec::kMaxSide ||
        uint64_t(h.biHeight) > PictureCodec::kMaxSide ||
        uint64_t(h.biWidth) * uint64_t(h.biHeight) > PictureCodec::kDefaultMaxPixels)
        return false;
    // No more entries than a pixel can address: 256 pass at 8 bits, 257 do not.
    if (h.biBitCount <= 8 && (h.biClrUsed & 0xFFFF) > (1u << h.biBitCount)) return false;
    return NeededBytes(h, DibPaletteBytes(dib)) <= size;
}

DibBlock DibConvertDepth(const DibBlock& source, int bits, const Palette* palette) {
    if (!SupportedDepth(bits) || !DibIsValid(source.data(), source.size())) return {};
    const BITMAPINFOHEADER s = DibHeader(source.data());
    BITMAPINFOHEADER h = NewHeader(s.biWidth, s.biHeight, bits);
    // Four bytes for each of 2^bits entries: 8 bytes at 1 bit, 64 at 4 bits and 1024 at 8 bits.
    const uint32_t tableBytes = bits <= 8 ? (4u << bits) : 0;
    const uint64_t image = DibStride(h.biWidth, bits) * uint64_t(h.biHeight);
    h.biSizeImage = uint32_t(image);
    DibBlock out;
    try {
        out.assign(kInfoHeaderBytes + tableBytes + 4 + image, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    // These three steps build on each other: the table is chosen by the depth in the header, and
    // the pixels are matched against the finished table.
    SetDibHeader(out.data(), h);
    DibFillColorTable(out.data(), source.data(), palette);
    CopyPixels(source.data(), out.data());
    return out;
}

DibBlock DibQuantize(const DibBlock& source, int bits, int maxColours) {
    if (!DibIsValid(source.data(), source.size())) return {};
    const Palette p = BuildOctreePaletteFromDib(source.data(), maxColours, bits);
    // Without a palette the conversion picks its own table. This also covers depths above 8, which
    // the octree refuses, so that 24 bits is a plain conversion.
    return DibConvertDepth(source, bits, p.empty() ? nullptr : &p);
}

DibBlock DibStretch(const uint8_t* source, size_t size, int width, int height, int bits) {
    if (!DibIsValid(source, size) || !SupportedDepth(bits) || width < 1 || height < 1 ||
        uint64_t(width) > PictureCodec::kMaxSide || uint64_t(height) > PictureCodec::kMaxSide)
        return {};
    BITMAPINFOHEADER h = NewHeader(width, height, bits);
    const uint64_t image = DibStride(width, bits) * uint64_t(height);
    DibBlock out;
    try {
        // The room in front is the same for all depths, but the rows start where the layout puts
        // them, right behind the table. At 24 bits without a table that is offset 40, and the rest
        // is slack at the end.
        out.assign(kStretchHeaderBlock + image, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    SetDibHeader(out.data(), h);
    DibFillColorTableForStretch(out.data(), source);
    h.biSizeImage = uint32_t(image);
    SetDibHeader(out.data(), h);
    // Nearest neighbour (colour on colour) in top-down coordinates; rows are stored bottom-up.
    const DibLayout s = Layout(source);
    const int sw = s.header.biWidth, sh = s.header.biHeight;
    PixelWriter writer(out.data());
    for (int y = 0; y < height; ++y) {
        // Multiplied in 64 bits so that large sides cannot overflow. Shrinking 4 rows to 2 takes
        // source rows 0 and 2; in stored rows, row 3 goes to row 1 and row 1 to row 0.
        const int sy = int(int64_t(y) * sh / height);
        for (int x = 0; x < width; ++x) {
            const int sx = int(int64_t(x) * sw / width);
            writer.Put(x, height - 1 - y, ReadPixel(s, source, sx, sh - 1 - sy));
        }
    }
    return out;
}

Palette BuildOctreePaletteFromDib(const uint8_t* dib, int maxColours, int colourBits) {
    // Components have 8 bits, so a deeper tree would have nothing left to branch on. Only the
    // header is checked here; the caller must make sure that the rows are really there.
    if (!dib || colourBits > 8 || colourBits < 1 || maxColours < 1) return {};
    const BITMAPINFOHEADER h = DibHeader(dib);
    if (h.biSize != kInfoHeaderBytes || !SupportedDepth(h.biBitCount)) return {};
    const DibLayout l = Layout(dib);
    Octree tree(maxColours, colourBits);
    for (int row = 0; row < h.biHeight; ++row)
        for (int x = 0; x < h.biWidth; ++x) tree.Insert(ReadPixel(l, dib, x, row));
    return tree.MakePalette();
}

// ---- CDib ----

CDib::CDib() = default;
CDib::~CDib() = default;

// An empty block has no header to read, so the three getters answer 0 for it.
int CDib::GetWidth() const { return m_hDIB.empty() ? 0 : DibHeader(m_hDIB.data()).biWidth; }
int CDib::GetHeight() const { return m_hDIB.empty() ? 0 : DibHeader(m_hDIB.data()).biHeight; }
int CDib::GetBitCount() const { return m_hDIB.empty() ? 0 : DibHeader(m_hDIB.data()).biBitCount; }

bool CDib::Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) return false;
    return Read(bytes.data(), bytes.size());
}

bool CDib::Read(const uint8_t* data, size_t size) {
    if (!data || size < sizeof(BITMAPFILEHEADER)) return false;
    BITMAPFILEHEADER file;
    std::memcpy(&file, data, sizeof file);
    if (file.bfType != kBmpType) return false;
    // The file's length wins over the size its header names.
    DibBlock block(data + sizeof file, data + size);
    if (block.size() < kInfoHeaderBytes) return false;
    BITMAPINFOHEADER h = DibHeader(block.data());
    if (h.biSize != kInfoHeaderBytes || h.biCompression != 0) return false;
    // Rows stored top-down (a negative height) are turned to the usual bottom-up order below.
    const bool topDown = h.biHeight < 0;
    if (topDown) {
        // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow.
        if (h.biHeight == INT32_MIN) return false;
        h.biHeight = -h.biHeight;
    }
    // A missing colour count is written out in full, such as 256 at 8 bits.
    if ((h.biClrUsed & 0xFFFF) == 0 && h.biBitCount <= 8 && SupportedDepth(h.biBitCount))
        h.biClrUsed = 1u << h.biBitCount;
    // Replaces the image size named in the file, because Create goes by a nonzero value and would
    // refuse one that is too large.
    if (h.biWidth > 0 && h.biHeight > 0)
        h.biSizeImage = uint32_t(DibStride(h.biWidth, h.biBitCount, h.biPlanes) * uint64_t(h.biHeight) & 0xFFFFFFFFu);
    SetDibHeader(block.data(), h);
    if (!DibIsValid(block.data(), block.size())) return false;
    if (topDown) {
        const size_t stride = size_t(DibStride(h.biWidth, h.biBitCount));
        uint8_t* rows = block.data() + kInfoHeaderBytes + DibPaletteBytes(block.data());
        // Swaps rows from the outside in; with three rows, 0 and 2 change places and 1 stays. The
        // check above has shown that the rows lie inside the block.
        for (int a = 0, b = h.biHeight - 1; a < b; ++a, --b)
            std::swap_ranges(rows + size_t(a) * stride, rows + size_t(a + 1) * stride, rows + size_t(b) * stride);
    }
    return Create(block.data(), block.size());
}

bool CDib::Write(std::vector<uint8_t>& out) const {
    if (m_hDIB.size() < kInfoHeaderBytes) return false;
    BITMAPINFOHEADER h = DibHeader(m_hDIB.data());
    if (h.biSize != kInfoHeaderBytes) return false;
    if (h.biCompression != 1 && h.biCompression != 2)
        h.biSizeImage = uint32_t(DibStride(h.biWidth, h.biBitCount, h.biPlanes) * uint64_t(std::max(h.biHeight, 0)));
    const uint32_t table = DibPaletteBytes(m_hDIB.data());
    // The block must hold all that is copied below. It may be longer, as after a depth change,
    // which leaves 4 spare bytes; those are not written.
    if (uint64_t(kInfoHeaderBytes) + table + h.biSizeImage > m_hDIB.size()) return false;
    // The second size is the offset of the pixels: at 8 bits with a full table, 14 + 40 + 1024 =
    // 1078.
    BITMAPFILEHEADER file{kBmpType, uint32_t(sizeof file + kInfoHeaderBytes + table + h.biSizeImage), 0, 0,
                          uint32_t(sizeof file + kInfoHeaderBytes + table)};
    out.resize(file.bfSize);
    std::memcpy(out.data(), &file, sizeof file);
    SetDibHeader(out.data() + sizeof file, h);
    std::memcpy(out.data() + sizeof file + kInfoHeaderBytes, m_hDIB.data() + kInfoHeaderBytes, size_t(table) + h.biSizeImage);
    return true;
}

bool CDib::Write(const std::string& path) const {
    std::vector<uint8_t> bytes;
    // The bytes are complete before the file is opened, so having no picture to write does not
    // truncate an existing file.
    if (!Write(bytes)) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

// The archive gets the bytes of a BMP file with no length in front. Loading takes the length from
// bfSize, so that field must match exactly what Write produced.
void CDib::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        std::vector<uint8_t> bytes;
        if (!Write(bytes)) throw CArchiveException(CArchiveException::generic, "no picture to store");
        ar.Write(bytes.data(), bytes.size());
        return;
    }
    BITMAPFILEHEADER file;
    ar.Read(&file, sizeof file);
    // A smaller value would wrap around in the subtraction below.
    if (file.bfSize < sizeof file) throw CArchiveException(CArchiveException::badFormat, "bitmap file size");
    ar.CheckCount(file.bfSize - sizeof file, 1);
    std::vector<uint8_t> bytes(file.bfSize);
    std::memcpy(bytes.data(), &file, sizeof file);
    ar.Read(bytes.data() + sizeof file, bytes.size() - sizeof file);
    if (!Read(bytes.data(), bytes.size())) throw CArchiveException(CArchiveException::badFormat, "bitmap");
}

bool CDib::Create(const uint8_t* dib, size_t size) {
    if (!DibIsValid(dib, size)) return false;
    // Works on a copy because DibTotalBytes may fill in the image size. The old picture stays
    // until the checks have passed.
    DibBlock block(dib, dib + size);
    const uint64_t total = DibTotalBytes(block.data());
    if (total > block.size()) return false;
    // Cuts off whatever follows the image.
    block.resize(size_t(total));
    m_hDIB = std::move(block);
    // The result is ignored, since having no colour table is normal above 8 bits.
    MakePalette();
    return MakeBitmap();
}

bool CDib::SetBitCount(int bits) {
    if (!SupportedDepth(bits) || m_hDIB.empty()) return false;
    // Up to 8 bits the colours are first reduced to a palette of 2^bits, such as 16 at 4 bits. The
    // result is built apart, so a failed conversion keeps the present picture.
    DibBlock next = bits <= 8 ? DibQuantize(m_hDIB, bits, 1 << bits) : DibConvertDepth(m_hDIB, bits, nullptr);
    if (next.empty()) return false;
    m_hDIB = std::move(next);
    MakePalette();
    return MakeBitmap();
}

bool CDib::MakePalette() {
    // The old palette goes first, so that a DIB without a table does not keep the colours of the
    // one before.
    m_pPalette.reset();
    if (m_hDIB.empty()) return false;
    Palette p = DibMakePalette(m_hDIB.data());
    if (p.empty()) return false;
    m_pPalette = std::make_unique<Palette>(std::move(p));
    return true;
}

bool CDib::MakeBitmap() {
    m_pBitmap.reset();
    if (!DibIsValid(m_hDIB.data(), m_hDIB.size())) return false;
    const DibLayout l = Layout(m_hDIB.data());
    const int w = l.header.biWidth, h = l.header.biHeight;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    // The bitmap wants its top line first, so y = 0 reads stored row h - 1. ReadPixel leaves the
    // top byte 0, which would mean fully transparent; 0xFF makes the pixels opaque.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | ReadPixel(l, m_hDIB.data(), x, h - 1 - y);
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(w, h, w * 4, Gdiplus::PixelFormat32bppARGB,
                                                    reinterpret_cast<const uint8_t*>(pixels.data()));
    if (bitmap->GetLastStatus() != Gdiplus::Ok) return false;
    m_pBitmap = std::move(bitmap);
    return true;
}
