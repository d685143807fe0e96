#pragma once
// Decoding of pictures that come from outside (files, drawings, clipboard data): the format is
// chosen by the bytes' signature alone, each format is read by a well-kept decoder called directly
// (libpng, libjpeg-turbo, giflib, libtiff) or by our own bounded reader (BMP, ICO), and the size of
// what will be allocated is read and checked against a pixel cap before any pixel memory is had.
// The GUI toolkit's image handlers never see these bytes.
//
// Encoding of PNG pictures, straight through libpng from the pixels of a drawing surface.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace PictureCodec {

enum class Format { Unknown, Bmp, Png, Jpeg, Gif, Tiff, Ico };

enum class Result {
    Ok,
    UnknownFormat,  // no signature we read
    Damaged,        // the decoder gave up on the bytes
    TooLarge,       // the picture (or a frame inside it) has more pixels than the cap
    OutOfMemory,    // the pixel memory could not be had
};

// Largest picture decoded, in pixels (32-bit pixels: 128 MiB).
inline constexpr uint64_t kDefaultMaxPixels = uint64_t(1) << 25;
// Longest side decoded: the largest that a drawing surface takes.
inline constexpr uint64_t kMaxSide = 32767;

// A straight-alpha ARGB word as a premultiplied one (each colour scaled by alpha, rounded).
inline uint32_t Premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) | mul(argb & 0xFF);
}

// A premultiplied ARGB word as a straight-alpha one (each colour divided by alpha, rounded).
inline uint32_t Unpremultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto div = [a](uint32_t c) { return (c * 255 + a / 2) / a < 255 ? (c * 255 + a / 2) / a : 255; };
    return (a << 24) | (div((argb >> 16) & 0xFF) << 16) | (div((argb >> 8) & 0xFF) << 8) | div(argb & 0xFF);
}

// The format named by the first bytes; Unknown for anything else.
Format Identify(const uint8_t* data, size_t size);

// Pixel memory for a width x height picture (both at least 1): rows top down, 'stride' pixels
// apart. Null when it cannot be had.
using Allocate = std::function<uint32_t*(uint32_t width, uint32_t height, size_t& stride)>;

// Decodes the first picture in 'data' into premultiplied ARGB words (alpha in the top byte).
// 'allocate' is called at most once, and only for a picture within 'maxPixels' and kMaxSide.
Result Decode(const uint8_t* data, size_t size, const Allocate& allocate, uint64_t maxPixels = kDefaultMaxPixels);

// A PNG of a picture of premultiplied ARGB words (rows top down, 'stride' words apart, width and
// height at least 1), appended to 'out': 8-bit RGB when every pixel is opaque, else 8-bit RGBA with
// straight alpha. Filters as a drawing wants them: a row at least half of whose pixels repeat their
// left neighbour is unfiltered (filter byte 0), any other row (and the first) gets libpng's adaptive
// choice; deflate at level 5. False, with 'out' as it was, when libpng fails or memory runs out.
bool EncodePng(const uint32_t* pixels, uint32_t width, uint32_t height, size_t stride, std::vector<uint8_t>& out);

}  // namespace PictureCodec
