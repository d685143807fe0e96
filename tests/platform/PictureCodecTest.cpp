// Picture decoding of outside bytes: formats by signature, sizes checked before allocation, our
// own BMP and icon reader, and the hostile inputs that the toolkit's handlers once took.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Gdiplus.h"
#include "platform/PictureCodec.h"

using PictureCodec::Result;

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutBig32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
Bytes Of(const char* text, size_t n) { return Bytes(text, text + n); }

// A GIF whose logical screen is 1 x 1 and whose one frame claims 16000 x 16000.
Bytes GifWithHugeFrame() {
    Bytes b = Of("GIF89a", 6);
    Put16(b, 1);
    Put16(b, 1);
    for (uint8_t v : {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF}) b.push_back(v);  // 2-colour table
    b.push_back(0x2C);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, 16000);
    Put16(b, 16000);
    b.push_back(0);
    for (uint8_t v : {2, 2, 0x4C, 0x01, 0, 0x3B}) b.push_back(v);
    return b;
}

// A 2 x 2 GIF: red, green / blue, transparent (index 3 under a graphics control extension).
Bytes SmallGif() {
    Bytes b = Of("GIF89a", 6);
    Put16(b, 2);
    Put16(b, 2);
    for (uint8_t v : {0x81, 0, 0}) b.push_back(v);  // 4-colour global table
    for (uint8_t v : {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}) b.push_back(v);
    for (uint8_t v : {0x21, 0xF9, 4, 1, 0, 0, 3, 0}) b.push_back(v);
    b.push_back(0x2C);
    for (int i = 0; i < 4; ++i) Put16(b, i < 2 ? 0 : 2);
    b.push_back(0);
    // LZW, minimum code size 2: clear(4) 0 1 2 3 end(5), 3-bit codes packed from the low bit.
    for (uint8_t v : {2, 3, 0x44, 0x34, 0x05, 0x00, 0x3B}) b.push_back(v);
    return b;
}

uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// A PNG signature and IHDR that claim 100000 x 100000 pixels.
Bytes PngWithHugeHeader() {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutBig32(b, 13);
    for (char c : std::string("IHDR")) b.push_back(uint8_t(c));
    PutBig32(b, 100000);
    PutBig32(b, 100000);
    for (uint8_t v : {8, 6, 0, 0, 0}) b.push_back(v);
    PutBig32(b, Crc32(b.data() + 12, 17));
    return b;
}

// A JPEG whose frame header claims 65000 x 65000.
Bytes JpegWithHugeFrame() {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 8, 0xFD, 0xE8, 0xFD, 0xE8, 1, 1, 0x11, 0};
    for (uint8_t v : {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0, 0xFF, 0xD9}) b.push_back(v);
    return b;
}

// A BMP file: 'header' is the info header from its size field on; rows follow.
Bytes Bmp(uint32_t headerSize, int32_t w, int32_t h, uint16_t bpp, uint32_t compression, const Bytes& table,
          const Bytes& rows) {
    Bytes b = {'B', 'M'};
    const uint32_t offset = 14 + headerSize + uint32_t(table.size());
    Put32(b, offset + uint32_t(rows.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, headerSize);
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h));
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, compression);
    while (b.size() < 14 + headerSize) b.push_back(0);
    b.insert(b.end(), table.begin(), table.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// Decodes with a counting allocator; 'pixels' gets the premultiplied words row by row.
struct Decoded {
    Result result;
    int allocations = 0;
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
Decoded DecodeCounting(const Bytes& b, uint64_t maxPixels = PictureCodec::kDefaultMaxPixels) {
    Decoded d;
    std::vector<uint32_t> memory;
    d.result = PictureCodec::Decode(
        b.data(), b.size(),
        [&](uint32_t w, uint32_t h, size_t& stride) {
            ++d.allocations;
            d.width = w;
            d.height = h;
            memory.assign(size_t(w) * h, 0xDEADBEEF);
            stride = w;
            return memory.data();
        },
        maxPixels);
    d.pixels = memory;
    return d;
}

long PeakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

TEST(PictureCodec, FormatsAreChosenBySignatureOnly) {
    struct {
        Bytes bytes;
        PictureCodec::Format format;
    } cases[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, PictureCodec::Format::Png},
        {{0xFF, 0xD8, 0xFF, 0xE0}, PictureCodec::Format::Jpeg},
        {Of("GIF87a", 6), PictureCodec::Format::Gif},
        {Of("BM", 2), PictureCodec::Format::Bmp},
        {Of("II*\0", 4), PictureCodec::Format::Tiff},
        {Of("\0\0\1\0\1\0", 6), PictureCodec::Format::Ico},
        {Of("\0\0\1\0\0\0", 6), PictureCodec::Format::Unknown},  // an icon directory with no picture
        // A TGA header (no signature): the toolkit's handler took it and allocated what it claimed.
        {{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x75, 0xA8, 0x61, 24, 0}, PictureCodec::Format::Unknown},
        {Of("GIF8", 4), PictureCodec::Format::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(PictureCodec::Identify(c.bytes.data(), c.bytes.size()), c.format);
}

TEST(PictureCodec, OversizedPicturesAreRefusedBeforeAllocation) {
    const Bytes huge[] = {GifWithHugeFrame(), PngWithHugeHeader(), JpegWithHugeFrame(),
                          Bmp(40, 100000, 100000, 24, 0, {}, Bytes(64, 0)),
                          Bmp(40, 1, 40000, 24, 0, {}, Bytes(64, 0))};  // a side longer than a surface takes
    const long before = PeakKilobytes();
    for (const Bytes& b : huge) {
        SCOPED_TRACE(int(b[0]));
        Decoded d = DecodeCounting(b);
        EXPECT_EQ(d.result, Result::TooLarge);
        EXPECT_EQ(d.allocations, 0);
    }
    EXPECT_LT(PeakKilobytes() - before, 64 * 1024);
    // The cap counts pixels: a 2 x 2 picture is refused under a cap of 3 and decoded under 4.
    EXPECT_EQ(DecodeCounting(SmallGif(), 3).result, Result::TooLarge);
    EXPECT_EQ(DecodeCounting(SmallGif(), 4).result, Result::Ok);
}

TEST(PictureCodec, HostileBytesLoadAsFailedBitmaps) {
    // TGA: the toolkit decoded it (and crashed or took gigabytes on variants); it is no format we read.
    Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    tga.resize(tga.size() + 12, 0x7F);
    const Bytes inputs[] = {tga, GifWithHugeFrame(), PngWithHugeHeader(), JpegWithHugeFrame(),
                            Of("GIF89a\1\0\1\0\0\0\0;", 14)};
    for (const Bytes& b : inputs) {
        std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromMemory(b.data(), b.size()));
        EXPECT_NE(bitmap->GetLastStatus(), Gdiplus::Ok);
        EXPECT_EQ(bitmap->GetWidth(), 0u);
    }
}

TEST(PictureCodec, GifFrameOnItsScreenWithTransparency) {
    Decoded d = DecodeCounting(SmallGif());
    ASSERT_EQ(d.result, Result::Ok);
    ASSERT_EQ(d.width, 2u);
    EXPECT_EQ(d.pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0}));
}

TEST(PictureCodec, GifWithoutScreenIsItsFrameAndCutOffFramesAskForNothing) {
    Bytes gif = SmallGif();
    gif[6] = gif[8] = 0;       // the logical screen is 0 x 0
    gif[35] = gif[37] = 0x40;  // the frame stands at (16384, 16384)
    Decoded d = DecodeCounting(gif);
    ASSERT_EQ(d.result, Result::Ok);
    EXPECT_EQ(d.width, 2u);
    EXPECT_EQ(d.pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0}));
    // A 12 x 16000 frame whose data stops after the first codes: refused before any pixel memory.
    Bytes cut = SmallGif();
    cut[38] = 12;
    cut[40] = 0x80, cut[41] = 0x3E;
    d = DecodeCounting(cut);
    EXPECT_EQ(d.result, Result::Damaged);
    EXPECT_EQ(d.allocations, 0);
}

TEST(PictureCodec, BmpForms) {
    const Bytes table = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue
    struct {
        const char* name;
        Bytes file;
        std::vector<uint32_t> pixels;  // top row first
    } cases[] = {
        {"8-bit bottom-up", Bmp(40, 2, 2, 8, 0, table, {1, 0, 0, 0, 0, 1, 0, 0}),
         {0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000}},
        {"1-bit top-down", Bmp(40, 3, -1, 1, 0, table, {0xA0, 0, 0, 0}), {0xFF0000FF, 0xFFFF0000, 0xFF0000FF}},
        {"24-bit with row padding", Bmp(40, 1, 2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0}), {0xFF060504, 0xFF030201}},
        {"32-bit plain is opaque", Bmp(40, 1, 1, 32, 0, {}, {1, 2, 3, 0}), {0xFF030201}},
        {"32-bit bit fields with alpha", Bmp(56, 1, 1, 32, 3, {}, {}), {}},
        {"index past a short table is black", Bmp(40, 1, 1, 8, 0, table, {7, 0, 0, 0}), {0xFF000000}},
    };
    // Bit fields: masks in the V3 header, a half-transparent pure red.
    Bytes& fields = cases[4].file;
    const uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (int i = 0; i < 4; ++i) std::memcpy(fields.data() + 14 + 40 + 4 * i, &masks[i], 4);
    for (uint8_t v : {0, 0, 255, 128}) fields.push_back(v);
    cases[4].pixels = {0x80800000};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = DecodeCounting(c.file);
        ASSERT_EQ(d.result, Result::Ok);
        EXPECT_EQ(d.pixels, c.pixels);
    }
    // Rows cut short, run-length compression and a bad depth are refused.
    for (const Bytes& bad : {Bmp(40, 4, 4, 24, 0, {}, Bytes(20, 0)), Bmp(40, 2, 2, 8, 1, table, Bytes(8, 0)),
                             Bmp(40, 2, 2, 7, 0, {}, Bytes(8, 0)), Bmp(40, 0, 2, 24, 0, {}, Bytes(8, 0))}) {
        Decoded d = DecodeCounting(bad);
        EXPECT_EQ(d.result, Result::Damaged);
    }
}

TEST(PictureCodec, IconTakesItsMaskOrItsAlpha) {
    // One 2 x 1 24-bit entry: blue, green; the mask hides the second pixel.
    Bytes dib;
    Put32(dib, 40);
    Put32(dib, 2);
    Put32(dib, 2);  // twice the height: picture and mask
    Put16(dib, 1);
    Put16(dib, 24);
    dib.resize(40, 0);
    for (uint8_t v : {255, 0, 0, 0, 255, 0, 0, 0}) dib.push_back(v);
    for (uint8_t v : {0x40, 0, 0, 0}) dib.push_back(v);
    Bytes ico = {0, 0, 1, 0, 1, 0, 2, 1, 0, 0, 1, 0, 24, 0};
    Put32(ico, uint32_t(dib.size()));
    Put32(ico, 22);
    ico.insert(ico.end(), dib.begin(), dib.end());
    Decoded d = DecodeCounting(ico);
    ASSERT_EQ(d.result, Result::Ok);
    EXPECT_EQ(d.pixels, (std::vector<uint32_t>{0xFF0000FF, 0}));
    ico[18] = 0xFF;  // the entry's offset now points past the file
    EXPECT_EQ(DecodeCounting(ico).result, Result::Damaged);
}

namespace {

// A premultiplied picture of w x h in rows of 'stride' words; the padding words hold junk that the
// encoder must not read as pixels. 'alpha' gives each pixel's alpha; the colours are any up to it.
std::vector<uint32_t> PremultipliedPicture(uint32_t w, uint32_t h, size_t stride, uint32_t (*alpha)(uint32_t, uint32_t)) {
    std::vector<uint32_t> px(stride * h, 0xDEADBEEF);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t a = alpha(x, y);
            const uint32_t r = (x * 7 + y) % (a + 1), g = (x + y * 13) % (a + 1), b = (x * y + 5) % (a + 1);
            px[y * stride + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return px;
}

}  // namespace

TEST(PictureCodec, PngEncodingIsRgbWhenOpaqueAndKeepsStraightAlphaOtherwise) {
    using Alpha = uint32_t (*)(uint32_t, uint32_t);
    const Alpha opaque = [](uint32_t, uint32_t) { return 255u; };
    const Alpha ramp = [](uint32_t x, uint32_t y) { return (x + 3 * y) % 256; };
    const Alpha oneClear = [](uint32_t x, uint32_t y) { return x == 2 && y == 1 ? 0u : 255u; };
    const Alpha clear = [](uint32_t, uint32_t) { return 0u; };
    struct Case {
        const char* name;
        uint32_t width, height;
        size_t stride;
        Alpha alpha;
        uint8_t colourType;  // 2 RGB, 6 RGBA
    } cases[] = {
        {"one opaque pixel", 1, 1, 1, opaque, 2},
        {"opaque, padded rows", 3, 2, 4, opaque, 2},
        {"one clear pixel makes it RGBA", 3, 2, 4, oneClear, 6},
        {"long opaque rows", 1000, 5, 1000, opaque, 2},
        {"every alpha, padded rows", 257, 40, 260, ramp, 6},
        {"all clear, one column", 1, 300, 1, clear, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> pixels = PremultipliedPicture(c.width, c.height, c.stride, c.alpha);
        Bytes png = {0xAA};  // the encoding is appended
        ASSERT_TRUE(PictureCodec::EncodePng(pixels.data(), c.width, c.height, c.stride, png));
        ASSERT_GT(png.size(), 1u + 8 + 25);
        EXPECT_EQ(png[0], 0xAA);
        // Signature and header chunk: size, width, height, depth 8, colour type, deflate, adaptive
        // filtering, no interlace.
        Bytes head = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        PutBig32(head, c.width);
        PutBig32(head, c.height);
        for (uint8_t v : {uint8_t(8), c.colourType, uint8_t(0), uint8_t(0), uint8_t(0)}) head.push_back(v);
        EXPECT_EQ(Bytes(png.begin() + 1, png.begin() + 1 + ptrdiff_t(head.size())), head);

        std::vector<uint32_t> back;
        size_t stride = 0;
        ASSERT_EQ(PictureCodec::Decode(png.data() + 1, png.size() - 1,
                                       [&](uint32_t w, uint32_t h, size_t& s) {
                                           back.assign(size_t(w) * h, 0);
                                           s = stride = w;
                                           return back.data();
                                       }),
                  Result::Ok);
        ASSERT_EQ(back.size(), size_t(c.width) * c.height);
        int wrong = 0;
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x) {
                const uint32_t want = pixels[y * c.stride + x], got = back[y * stride + x];
                // Opaque pixels come back exactly; the colours of a translucent one within rounding
                // of the straight alpha in the file.
                const int slack = (want >> 24) == 255 ? 0 : 1;
                bool same = (got >> 24) == (want >> 24);
                for (int shift : {0, 8, 16})
                    same = same && std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) <= slack;
                if (!same && wrong++ < 5) ADD_FAILURE() << std::hex << want << " came back as " << got << " at " << std::dec << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
    }
}

namespace {

// The filter byte of every row of a PNG (its IDAT data inflated), given the bytes a row has.
std::vector<int> RowFilters(const Bytes& png, size_t rowBytes) {
    Bytes deflated;
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = (size_t(png[at]) << 24) | (size_t(png[at + 1]) << 16) | (size_t(png[at + 2]) << 8) | png[at + 3];
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0)
            deflated.insert(deflated.end(), png.begin() + ptrdiff_t(at + 8), png.begin() + ptrdiff_t(at + 8 + length));
        at += 12 + length;
    }
    Bytes raw(1 << 20);
    uLongf size = uLongf(raw.size());
    if (uncompress(raw.data(), &size, deflated.data(), uLong(deflated.size())) != Z_OK) return {};
    std::vector<int> filters;
    for (size_t row = 0; row + rowBytes <= size; row += rowBytes) filters.push_back(raw[row]);
    return filters;
}

}  // namespace

TEST(PictureCodec, PngEncodingLeavesFlatRowsUnfilteredAndComesBackExactly) {
    // Rows of one colour, rows of a ramp (no two neighbours alike), and rows just at and just under
    // half of their pixels repeating the left neighbour.
    constexpr uint32_t w = 64;
    enum Kind { Flat, Ramp, Half, UnderHalf };
    const Kind rows[] = {Flat, Ramp, Flat, Half, Ramp, UnderHalf, Flat};
    const uint32_t h = uint32_t(std::size(rows));
    for (uint32_t alpha : {255u, 128u}) {
        SCOPED_TRACE(alpha);
        std::vector<uint32_t> pixels(size_t(w) * h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t ramp = (alpha << 24) | (((x * 3) % alpha) << 16) | ((y * 9) << 8) | (x % alpha);
                const uint32_t flat = (alpha << 24) | (0x20u << 16) | (0x40u << 8) | (y * 4);
                // A half row: its first 33 pixels one colour (32 repeats of 64); under half: 32.
                const uint32_t repeated = rows[y] == Half ? 33 : 32;
                pixels[y * w + x] = rows[y] == Flat || ((rows[y] == Half || rows[y] == UnderHalf) && x < repeated) ? flat : ramp;
            }
        Bytes png;
        ASSERT_TRUE(PictureCodec::EncodePng(pixels.data(), w, h, w, png));
        const std::vector<int> filters = RowFilters(png, 1 + w * (alpha == 255 ? 3 : 4));
        ASSERT_EQ(filters.size(), size_t(h));
        for (uint32_t y = 1; y < h; ++y) {
            SCOPED_TRACE(y);
            if (rows[y] == Flat || rows[y] == Half)
                EXPECT_EQ(filters[y], 0);
            else if (rows[y] == Ramp)
                EXPECT_NE(filters[y], 0);  // libpng's choice: a ramp is best told by its differences
        }
        std::vector<uint32_t> back(size_t(w) * h);
        ASSERT_EQ(PictureCodec::Decode(png.data(), png.size(),
                                       [&](uint32_t, uint32_t, size_t& stride) {
                                           stride = w;
                                           return back.data();
                                       }),
                  Result::Ok);
        if (alpha == 255) EXPECT_EQ(back, pixels);
    }
}

TEST(PictureCodec, PngEncodingRefusesAPictureWithoutPixels) {
    const uint32_t pixels[6] = {};
    struct Case {
        const char* name;
        const uint32_t* pixels;
        uint32_t width, height;
        size_t stride;
    } cases[] = {
        {"no memory", nullptr, 3, 2, 3},
        {"no width", pixels, 0, 2, 3},
        {"no height", pixels, 3, 0, 3},
        {"rows shorter than the width", pixels, 3, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out = {1, 2};
        EXPECT_FALSE(PictureCodec::EncodePng(c.pixels, c.width, c.height, c.stride, out));
        EXPECT_EQ(out, (Bytes{1, 2}));
    }
}
