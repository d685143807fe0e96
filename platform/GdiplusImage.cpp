/*
 * Keeps each picture as a Cairo surface of 32-bit premultiplied ARGB pixels and moves it to and
 * from files, memory blocks and callers' pixel arrays. Loading reads a file into memory and lets
 * PictureCodec decode straight into a new surface; saving encodes into a byte vector first, PNG
 * through PictureCodec and the other formats through a wxImage. Colours are unpremultiplied on the
 * way out and premultiplied on the way in, except where both sides are premultiplied. Code that
 * touches the surface memory directly flushes the surface before and marks it dirty after writing.
 * Constructors and factories report failure through m_lastStatus, so callers have to check it.
 */
#include "platform/GdiplusImage.h"

#include <cairo.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/quantize.h>
#include <wx/string.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/ClampedInt.h"
#include "platform/GdiplusDetail.h"
#include "platform/PictureCodec.h"

namespace Gdiplus {

namespace {

// wxImage's handlers are registered on first use, so the layer works without a running program.
// (The BMP handler normally comes with wx's start-up, which a program without a GUI may not run.)
// They only encode our own pictures; decoding goes through PictureCodec.
void EnsureHandlers() {
    // PNG serves as the probe for the whole set: once its handler is found, later calls skip the
    // registration. BMP is looked up separately because it can be missing while the others are
    // present.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
}

using PictureCodec::Premultiply;

using PictureCodec::Unpremultiply;

// The stride is in bytes, so the offset is added before the cast to pixels, and it is computed as
// ptrdiff_t so that a tall, wide surface does not overflow int. Row does not flush; callers do
// that before reading or writing through the pointer.
uint32_t* Row(cairo_surface_t* s, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + ptrdiff_t(y) * cairo_image_surface_get_stride(s));
}

std::string Utf8(const wchar_t* s) { return s ? std::string(wxString(s).utf8_str()) : std::string(); }

// GUID {557CF40n-1A04-11D3-9A73-0000F81EF32E}, the well-known identifiers of the image encoders.
constexpr GUID EncoderGuid(uint32_t n) {
    // Only the first field varies: n = 6 gives 557CF406, the PNG entry.
    return GUID{0x557CF400u + n, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}

// Ties the public description that callers choose from to the wx type that Save needs for
// encoding.
struct Codec {
    wxBitmapType type;
    ImageCodecInfo info;
};

// Callers receive the entries in this order, and Save finds its entry by comparing Clsid. A new
// row changes the count that the size queries report.
const Codec kCodecs[] = {
    {wxBITMAP_TYPE_BMP, {EncoderGuid(0), EncoderGuid(0), L"Built-in BMP Codec", L"", L"BMP", L"*.BMP;*.DIB;*.RLE",
                         L"image/bmp", 7, 1, 0, 0, nullptr, nullptr}},
    {wxBITMAP_TYPE_JPEG, {EncoderGuid(1), EncoderGuid(1), L"Built-in JPEG Codec", L"", L"JPEG",
                          L"*.JPG;*.JPEG;*.JPE;*.JFIF", L"image/jpeg", 7, 1, 0, 0, nullptr, nullptr}},
    {wxBITMAP_TYPE_GIF, {EncoderGuid(2), EncoderGuid(2), L"Built-in GIF Codec", L"", L"GIF", L"*.GIF",
                         L"image/gif", 7, 1, 0, 0, nullptr, nullptr}},
    {wxBITMAP_TYPE_TIFF, {EncoderGuid(5), EncoderGuid(5), L"Built-in TIFF Codec", L"", L"TIFF", L"*.TIF;*.TIFF",
                          L"image/tiff", 7, 1, 0, 0, nullptr, nullptr}},
    {wxBITMAP_TYPE_PNG, {EncoderGuid(6), EncoderGuid(6), L"Built-in PNG Codec", L"", L"PNG", L"*.PNG",
                         L"image/png", 7, 1, 0, 0, nullptr, nullptr}},
    {wxBITMAP_TYPE_ICO, {EncoderGuid(7), EncoderGuid(7), L"Built-in ICO Codec", L"", L"ICO", L"*.ICO",
                         L"image/x-icon", 7, 1, 0, 0, nullptr, nullptr}},
};
constexpr UINT kCodecCount = sizeof(kCodecs) / sizeof(kCodecs[0]);

// The count must match exactly, while a larger buffer is accepted. The check comes before the
// first write, so a refused call leaves the caller's array untouched.
Status CopyCodecs(UINT num, UINT size, ImageCodecInfo* out) {
    if (!out || num != kCodecCount || size < kCodecCount * sizeof(ImageCodecInfo)) return InvalidParameter;
    for (UINT i = 0; i < kCodecCount; ++i) out[i] = kCodecs[i].info;
    return Ok;
}

// GIF needs a palette of at most 256 colours: the picture's own colours when they fit, else a
// quantized set. Pixels less than half opaque become the transparent colour.
bool PrepareGif(wxImage& img, cairo_surface_t* surface, bool anyTransparent) {
    const int w = img.GetWidth(), h = img.GetHeight();
    unsigned char* rgb = img.GetData();
    if (anyTransparent) {
        // A colour the picture does not use marks the transparent pixels.
        unsigned char mr = 1, mg = 2, mb = 3;
        // The unused colour is looked for before any pixel is overwritten, starting at 1, 2, 3.
        img.FindFirstUnusedColour(&mr, &mg, &mb, 1, 2, 3);
        for (int y = 0; y < h; ++y) {
            // Alpha comes from the surface, since the wxImage of a GIF carries none.
            // Premultiplying leaves the alpha byte as it is, so the stored pixel can be tested
            // directly.
            const uint32_t* row = Row(surface, y);
            for (int x = 0; x < w; ++x)
                if ((row[x] >> 24) < 128) {
                    size_t i = (size_t(y) * w + x) * 3;
                    rgb[i] = mr;
                    rgb[i + 1] = mg;
                    rgb[i + 2] = mb;
                }
        }
        img.SetMaskColour(mr, mg, mb);
    }
    // The mask colour is already in the pixels and takes one of the 256 places: 256 visible
    // colours plus the mask make 257 and lead to quantizing. The loop stops as soon as the 257th
    // colour is in the map, so a photograph is not scanned to its end.
    std::map<uint32_t, int> colours;
    for (size_t i = 0, n = size_t(w) * h; i < n && colours.size() <= 256; ++i)
        colours.emplace((uint32_t(rgb[i * 3]) << 16) | (uint32_t(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2], 0);
    if (colours.size() <= 256) {
        std::vector<unsigned char> r, g, b;
        for (const auto& c : colours) {
            r.push_back((c.first >> 16) & 0xFF);
            g.push_back((c.first >> 8) & 0xFF);
            b.push_back(c.first & 0xFF);
        }
        img.SetPalette(wxPalette(int(r.size()), r.data(), g.data(), b.data()));
        return true;
    }
    wxImage quantized;
    wxPalette* palette = nullptr;
    if (!wxQuantize::Quantize(img, quantized, &palette, 256) || !palette) return false;
    // The quantized picture is a new image, so the mask has to be set on it again before it
    // replaces img.
    if (img.HasMask()) quantized.SetMaskColour(img.GetMaskRed(), img.GetMaskGreen(), img.GetMaskBlue());
    quantized.SetPalette(*palette);
    // Quantize hands over a palette allocated with new. The image holds its own reference after
    // SetPalette, so this one is freed here.
    delete palette;
    img = quantized;
    return true;
}

// Returns a surface the caller owns, or null. Cairo reports failure with an error surface instead
// of a null pointer, so the status decides, and the error surface is released too. Negative sizes
// are raised to 0, and new pixels start as transparent black.
cairo_surface_t* NewSurface(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 0), std::max(h, 0));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

}  // namespace

// Save looks for this identifier among the encoder parameters and ignores parameters with another
// one.
const GUID EncoderQuality = {0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};

// First half of a two-step query: the caller allocates size bytes and passes both numbers on to
// GetImageEncoders, which checks them against the same table.
Status GetImageEncodersSize(UINT* numEncoders, UINT* size) {
    if (!numEncoders || !size) return InvalidParameter;
    *numEncoders = kCodecCount;
    *size = kCodecCount * sizeof(ImageCodecInfo);
    return Ok;
}

Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
    return CopyCodecs(numEncoders, size, encoders);
}

// Decoders are listed from the encoder table, so both queries give the same numbers.
Status GetImageDecodersSize(UINT* numDecoders, UINT* size) { return GetImageEncodersSize(numDecoders, size); }

Status GetImageDecoders(UINT numDecoders, UINT size, ImageCodecInfo* decoders) {
    return CopyCodecs(numDecoders, size, decoders);
}

// The matrix is copied, so the caller's may go away afterwards. Flags and adjust type are ignored:
// one matrix serves for everything.
Status ImageAttributes::SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags, ColorAdjustType) {
    if (!colorMatrix) return InvalidParameter;
    m_matrix = *colorMatrix;
    m_has = true;
    return Ok;
}

// Only the flag is cleared. The old values stay in m_matrix, so readers have to ask for the flag
// first.
Status ImageAttributes::ClearColorMatrix(ColorAdjustType) {
    m_has = false;
    return Ok;
}

// Compares all entries but [3][3] exactly with the identity matrix. An identity with 0.5 at [3][3]
// gives true and alpha 0.5; an added offset of 0.1 at [4][0] gives false and leaves alpha
// unwritten. Having no matrix counts as a scale of 1.
bool ImageAttributes::IsAlphaScaleOnly(double* alpha) const {
    if (!m_has) {
        if (alpha) *alpha = 1;
        return true;
    }
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            if (r == 3 && c == 3) continue;
            double expect = (r == c) ? 1 : 0;
            if (m_matrix.m[r][c] != expect) return false;
        }
    if (alpha) *alpha = m_matrix.m[3][3];
    return true;
}

namespace detail {

// Returns a new surface that the caller owns, or null when there is no source, nothing of the
// rectangle lies inside it, or the allocation fails. A null sourceRect means the whole picture.
cairo_surface_t* CopySurface(cairo_surface_t* source, const RectF* sourceRect, const ImageAttributes* attributes) {
    if (!source) return nullptr;
    int sw = cairo_image_surface_get_width(source), sh = cairo_image_surface_get_height(source);
    int x0 = 0, y0 = 0, x1 = sw, y1 = sh;
    if (sourceRect) {
        // The edges are rounded, not the width: X 1.4 with width 2.3 covers pixels 1 to 3, as the
        // right edge 3.7 becomes 4. Clamping cuts off what lies outside, so X -2 with width 5
        // leaves the pixels 0 to 2. Using x0 and y0 as lower limits keeps the far edges from
        // falling before the near ones.
        x0 = ClampedInt(std::round(sourceRect->X), 0, sw);
        y0 = ClampedInt(std::round(sourceRect->Y), 0, sh);
        x1 = ClampedInt(std::round(double(sourceRect->X) + sourceRect->Width), x0, sw);
        y1 = ClampedInt(std::round(double(sourceRect->Y) + sourceRect->Height), y0, sh);
    }
    if (x1 <= x0 || y1 <= y0) return nullptr;
    cairo_surface_t* out = NewSurface(x1 - x0, y1 - y0);
    if (!out) return nullptr;
    cairo_surface_flush(source);
    cairo_surface_flush(out);
    const bool matrix = attributes && attributes->HasColorMatrix();
    // Without attributes the reference keeps a temporary matrix alive; its values are not used
    // then, because matrix is false.
    const ColorMatrix& m = attributes ? attributes->GetColorMatrix() : ColorMatrix{};
    // A matrix that only scales alpha leaves the colours as they are and gives each alpha one new
    // value: the same sums as below (the other terms are zeros), worked out once per alpha value.
    const bool alphaOnly = matrix && attributes->IsAlphaScaleOnly(nullptr);
    uint32_t scaledAlpha[256];
    // With a factor of 0.5, alpha 255 becomes 127.5 and rounds to 128, and 200 becomes 100. With a
    // factor of 2, 200 is clamped to 255. The table stays unfilled in the other cases, where it is
    // not read.
    if (alphaOnly)
        for (uint32_t a = 0; a < 256; ++a)
            scaledAlpha[a] = uint32_t(std::lround(std::clamp(a / 255.0 * m.m[3][3], 0.0, 1.0) * 255));
    for (int y = y0; y < y1; ++y) {
        const uint32_t* src = Row(source, y) + x0;
        uint32_t* dst = Row(out, y - y0);
        if (!matrix) {
            // Both surfaces hold premultiplied pixels, so rows can be copied as they are. Only the
            // used width is copied, since the strides may differ.
            std::memcpy(dst, src, size_t(x1 - x0) * 4);
            continue;
        }
        if (alphaOnly) {
            for (int x = 0; x < x1 - x0; ++x) {
                // The stored colours are scaled by the old alpha, so they are restored first and
                // then scaled by the new one.
                const uint32_t c = Unpremultiply(src[x]);
                dst[x] = Premultiply((scaledAlpha[c >> 24] << 24) | (c & 0xFFFFFF));
            }
            continue;
        }
        for (int x = 0; x < x1 - x0; ++x) {
            uint32_t c = Unpremultiply(src[x]);
            // The components are put in the matrix's order, red, green, blue, alpha, which is not
            // their order in the pixel word.
            double v[4] = {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, (c >> 24) / 255.0};
            uint32_t comp[4];
            for (int k = 0; k < 4; ++k) {
                // The pixel is a row vector: column k makes output component k, and row 4 is a
                // constant offset. With an identity matrix and 0.2 at [4][0], red 100 becomes
                // 100/255 + 0.2, which is stored as 151. Results outside 0 to 1 are clamped before
                // they are packed, so no component spills into its neighbour.
                double r = v[0] * m.m[0][k] + v[1] * m.m[1][k] + v[2] * m.m[2][k] + v[3] * m.m[3][k] + m.m[4][k];
                comp[k] = uint32_t(std::lround(std::clamp(r, 0.0, 1.0) * 255));
            }
            dst[x] = Premultiply((comp[3] << 24) | (comp[0] << 16) | (comp[1] << 8) | comp[2]);
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace detail

// ---- Image ----

Image::~Image() {
    if (m_surface) cairo_surface_destroy(m_surface);
}

// The result is a new object the caller owns, even when loading failed; GetLastStatus tells.
Image* Image::FromFile(const char* filename, bool) { return new Bitmap(filename); }
Image* Image::FromFile(const wchar_t* filename, bool) { return new Bitmap(filename); }

// The placeholder surface made by the constructor is released before the copy takes its place. An
// image without pixels gives a clone of width and height 0.
Image* Image::Clone() const {
    auto* b = new Bitmap(0, 0);
    if (m_surface) {
        cairo_surface_destroy(b->m_surface);
        b->m_surface = detail::CopySurface(m_surface, nullptr, nullptr);
    }
    return b;
}

UINT Image::GetWidth() const { return m_surface ? UINT(cairo_image_surface_get_width(m_surface)) : 0; }
UINT Image::GetHeight() const { return m_surface ? UINT(cairo_image_surface_get_height(m_surface)) : 0; }

// The old picture is dropped first, so after a failed load the image is empty and does not show
// the earlier picture.
Status Image::LoadFromMemory(const void* data, size_t size) {
    if (m_surface) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
    if (!data || size == 0) return m_lastStatus = InvalidParameter;
    // Our own decoders, never the toolkit's image handlers: the bytes come from outside.
    cairo_surface_t* surface = nullptr;
    // The decoder calls this with the picture's size and then writes into the surface's own
    // memory, which saves a second copy. Cairo's stride in bytes is converted to pixels, the unit
    // of the pointer returned. Null tells the decoder that there is no memory.
    auto allocate = [&surface](uint32_t w, uint32_t h, size_t& stride) -> uint32_t* {
        surface = NewSurface(int(w), int(h));
        if (!surface) return nullptr;
        cairo_surface_flush(surface);
        stride = size_t(cairo_image_surface_get_stride(surface)) / 4;
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    };
    const PictureCodec::Result r = PictureCodec::Decode(static_cast<const uint8_t*>(data), size, allocate);
    if (r != PictureCodec::Result::Ok) {
        // Decoding can fail after the surface was allocated, so a half-filled one is released here
        // and m_surface stays null.
        if (surface) cairo_surface_destroy(surface);
        switch (r) {
        case PictureCodec::Result::UnknownFormat: return m_lastStatus = UnknownImageFormat;
        case PictureCodec::Result::TooLarge:
        case PictureCodec::Result::OutOfMemory: return m_lastStatus = OutOfMemory;
        default: return m_lastStatus = InvalidParameter;
        }
    }
    cairo_surface_mark_dirty(surface);
    m_surface = surface;
    return m_lastStatus = Ok;
}

// The current picture survives when the file cannot be opened, measured or read, because only
// LoadFromMemory drops it.
Status Image::LoadFromFile(const std::string& utf8Path) {
    std::ifstream f(utf8Path, std::ios::binary | std::ios::ate);
    if (!f) return m_lastStatus = FileNotFound;
    // A picture file larger than this holds more than any picture we would decode.
    constexpr std::streamoff kMaxFileBytes = std::streamoff(1) << 30;
    // The stream was opened at its end, so this position is the file's length. An empty file and a
    // failed query (-1) both end at the next check, and the size limit is tested before memory is
    // allocated.
    const std::streamoff length = f.tellg();
    if (length <= 0) return m_lastStatus = UnknownImageFormat;
    if (length > kMaxFileBytes) return m_lastStatus = OutOfMemory;
    std::vector<char> bytes(static_cast<size_t>(length));
    f.seekg(0);
    // A short read counts as failure, so a partly read file is not decoded.
    if (!f.read(bytes.data(), length)) return m_lastStatus = Win32Error;
    return LoadFromMemory(bytes.data(), bytes.size());
}

Status Image::Save(std::vector<uint8_t>& out, const CLSID* clsidEncoder, const EncoderParameters* params) {
    EnsureHandlers();
    if (!clsidEncoder) return m_lastStatus = InvalidParameter;
    const Codec* codec = nullptr;
    for (const auto& c : kCodecs)
        if (c.info.Clsid == *clsidEncoder) codec = &c;
    if (!codec) return m_lastStatus = InvalidParameter;
    // An image whose load failed has no surface and is refused here, before its rows are read.
    if (!m_surface || GetWidth() == 0 || GetHeight() == 0) return m_lastStatus = WrongState;
    const int w = int(GetWidth()), h = int(GetHeight());
    cairo_surface_flush(m_surface);
    if (codec->type == wxBITMAP_TYPE_PNG) {
        // Straight from the surface's rows through libpng.
        out.clear();
        const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(m_surface));
        const size_t stride = size_t(cairo_image_surface_get_stride(m_surface)) / 4;
        return m_lastStatus = PictureCodec::EncodePng(pixels, uint32_t(w), uint32_t(h), stride, out) ? Ok : OutOfMemory;
    }
    // The false skips clearing the new image, as the loop below writes each pixel.
    wxImage img(w, h, false);
    const bool gif = codec->type == wxBITMAP_TYPE_GIF;
    // With PNG handled above, this leaves TIFF and ICO with a full alpha channel. JPEG and BMP
    // lose it, and GIF gets a mask colour in PrepareGif.
    const bool keepAlpha = codec->type != wxBITMAP_TYPE_JPEG && codec->type != wxBITMAP_TYPE_BMP && !gif;
    bool anyTransparent = false;
    if (keepAlpha) img.SetAlpha();
    unsigned char* rgb = img.GetData();
    unsigned char* alpha = keepAlpha ? img.GetAlpha() : nullptr;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = Row(m_surface, y);
        for (int x = 0; x < w; ++x) {
            // wxImage holds colours that are not premultiplied. Where alpha is dropped,
            // half-transparent red is therefore saved as full red, not as dark red.
            uint32_t c = Unpremultiply(row[x]);
            size_t i = size_t(y) * w + x;
            rgb[i * 3] = (c >> 16) & 0xFF;
            rgb[i * 3 + 1] = (c >> 8) & 0xFF;
            rgb[i * 3 + 2] = c & 0xFF;
            if (alpha) alpha[i] = c >> 24;
            // The limit must stay the same as in PrepareGif, which marks pixels only when this
            // flag is set.
            if ((c >> 24) < 128) anyTransparent = true;
        }
    }
    if (gif && !PrepareGif(img, m_surface, anyTransparent)) return m_lastStatus = OutOfMemory;
    // The quality is limited to 100 while still unsigned, so a huge value cannot turn negative in
    // the cast to int. If it is given more than once, the last one counts.
    if (params)
        for (UINT i = 0; i < params->Count; ++i) {
            const EncoderParameter& p = params->Parameter[i];
            if (p.Guid == EncoderQuality && p.NumberOfValues >= 1 && p.Value)
                img.SetOption(wxIMAGE_OPTION_QUALITY, int(std::min<ULONG>(100, *static_cast<const ULONG*>(p.Value))));
        }
    // Silences wx's log messages until the function returns; a failure is reported by the status
    // alone.
    wxLogNull quiet;
    wxMemoryOutputStream stream;
    if (!img.SaveFile(stream, codec->type)) return m_lastStatus = Win32Error;
    out.resize(stream.GetLength());
    if (!out.empty()) stream.CopyTo(out.data(), out.size());
    return m_lastStatus = Ok;
}

// The picture is encoded completely before the file is opened, because opening truncates it: a
// failed encoding leaves an existing file as it was.
Status Image::Save(const char* filename, const CLSID* clsidEncoder, const EncoderParameters* params) {
    if (!filename) return m_lastStatus = InvalidParameter;
    std::vector<uint8_t> bytes;
    Status s = Save(bytes, clsidEncoder, params);
    if (s != Ok) return s;
    std::ofstream f(filename, std::ios::binary | std::ios::trunc);
    if (!f) return m_lastStatus = AccessDenied;
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // What is still buffered reaches the disk at the close, which may fail there (a full disk).
    f.close();
    if (f.fail()) return m_lastStatus = Win32Error;
    return m_lastStatus = Ok;
}

Status Image::Save(const wchar_t* filename, const CLSID* clsidEncoder, const EncoderParameters* params) {
    if (!filename) return m_lastStatus = InvalidParameter;
    // The temporary string lives until the call returns, so the pointer stays valid throughout the
    // save.
    return Save(Utf8(filename).c_str(), clsidEncoder, params);
}

// ---- Bitmap ----

Bitmap::Bitmap(INT width, INT height, PixelFormat) {
    // The pixel format is ignored; storage is 32-bit premultiplied in any case.
    m_surface = NewSurface(width, height);
    if (!m_surface) m_lastStatus = width < 0 || height < 0 ? InvalidParameter : OutOfMemory;
}

// Copies the caller's pixels, so scan0 need not outlive the call. The stride is in bytes and
// signed: with a negative one, scan0 points at the top row and later rows lie before it in memory.
Bitmap::Bitmap(INT width, INT height, INT stride, PixelFormat format, const BYTE* scan0) {
    m_surface = NewSurface(width, height);
    if (!m_surface || !scan0) {
        m_lastStatus = m_surface ? InvalidParameter : OutOfMemory;
        return;
    }
    cairo_surface_flush(m_surface);
    for (int y = 0; y < height; ++y) {
        const BYTE* src = scan0 + ptrdiff_t(y) * stride;
        uint32_t* dst = Row(m_surface, y);
        for (int x = 0; x < width; ++x) {
            uint32_t v;
            if (format == PixelFormat24bppRGB) {
                // The source bytes are in the order blue, green, red, so 01 02 03 becomes
                // 0xFF030201, fully opaque.
                v = 0xFF000000u | (uint32_t(src[x * 3 + 2]) << 16) | (uint32_t(src[x * 3 + 1]) << 8) | src[x * 3];
            } else {
                // memcpy lets the source rows start at any address. For the format without alpha
                // the top byte is set to 255, as its content has no meaning there.
                std::memcpy(&v, src + x * 4, 4);
                if (format == PixelFormat32bppRGB) v |= 0xFF000000u;
            }
            dst[x] = format == PixelFormat32bppPARGB ? v : Premultiply(v);
        }
    }
    cairo_surface_mark_dirty(m_surface);
}

Bitmap::Bitmap(const char* filename, bool) {
    if (!filename)
        m_lastStatus = InvalidParameter;
    else
        LoadFromFile(filename);
}

Bitmap::Bitmap(const wchar_t* filename, bool) {
    if (!filename)
        m_lastStatus = InvalidParameter;
    else
        LoadFromFile(Utf8(filename));
}

// Returns an object even for bad data, and the caller deletes it; GetLastStatus tells whether it
// holds a picture.
Bitmap* Bitmap::FromMemory(const void* data, size_t size) {
    auto* b = new Bitmap();
    b->LoadFromMemory(data, size);
    return b;
}

Image* Bitmap::Clone() const { return Image::Clone(); }

// The rectangle is rounded and cut to the picture by CopySurface, so the result may be smaller
// than asked for. When nothing is left, the new bitmap has no surface and reports
// InvalidParameter.
Bitmap* Bitmap::Clone(const RectF& rect, PixelFormat) const {
    auto* b = new Bitmap();
    b->m_surface = detail::CopySurface(m_surface, &rect, nullptr);
    if (!b->m_surface) b->m_lastStatus = InvalidParameter;
    return b;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
    if (!color || !m_surface || x < 0 || y < 0 || x >= INT(GetWidth()) || y >= INT(GetHeight()))
        return m_lastStatus = InvalidParameter;
    cairo_surface_flush(m_surface);
    *color = Color(Unpremultiply(Row(m_surface, y)[x]));
    return Ok;
}

// Storing premultiplied 8-bit values loses colour detail at low alpha, so GetPixel may return a
// slightly different colour, and at alpha 0 the colour is gone.
Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
    if (!m_surface || x < 0 || y < 0 || x >= INT(GetWidth()) || y >= INT(GetHeight()))
        return m_lastStatus = InvalidParameter;
    cairo_surface_flush(m_surface);
    Row(m_surface, y)[x] = Premultiply(color.GetValue());
    cairo_surface_mark_dirty_rectangle(m_surface, x, y, 1, 1);
    return Ok;
}

// Gives the caller a copy of the rectangle, not the surface memory; changes reach the picture only
// through UnlockBits. One lock can be held at a time, and the two 32-bit formats with alpha are
// accepted.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
    if (!data || !m_surface) return m_lastStatus = InvalidParameter;
    if (m_locked) return m_lastStatus = WrongState;
    if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB) return m_lastStatus = InvalidParameter;
    // No rectangle means the whole picture. An image of size 0 then fails the check below, because
    // its width or height is 0.
    Rect r = rect ? *rect : Rect(0, 0, INT(GetWidth()), INT(GetHeight()));
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.GetRight() > INT(GetWidth()) ||
        r.GetBottom() > INT(GetHeight()))
        return m_lastStatus = InvalidParameter;
    m_lock.rect = r;
    m_lock.flags = flags;
    m_lock.format = format;
    // The conversion to size_t comes first, so the product is not computed in int.
    m_lock.buffer.assign(size_t(r.Width) * r.Height * 4, 0);
    cairo_surface_flush(m_surface);
    for (int y = 0; y < r.Height; ++y) {
        const uint32_t* src = Row(m_surface, r.Y + y) + r.X;
        uint32_t* dst = reinterpret_cast<uint32_t*>(m_lock.buffer.data()) + size_t(y) * r.Width;
        for (int x = 0; x < r.Width; ++x) dst[x] = format == PixelFormat32bppPARGB ? src[x] : Unpremultiply(src[x]);
    }
    data->Width = UINT(r.Width);
    data->Height = UINT(r.Height);
    // Rows in the buffer are packed without padding, so this stride belongs to the locked width
    // and differs from the surface's.
    data->Stride = r.Width * 4;
    data->PixelFormat = format;
    // The pointer stays valid until UnlockBits, which frees the buffer.
    data->Scan0 = m_lock.buffer.data();
    m_locked = true;
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data) {
    if (!m_locked || !data) return m_lastStatus = WrongState;
    // Without the write flag, changes made in the buffer are discarded. The rectangle and format
    // come from m_lock, so writing back does not depend on what the caller did to the fields of
    // data.
    if (m_lock.flags & ImageLockModeWrite) {
        const Rect& r = m_lock.rect;
        cairo_surface_flush(m_surface);
        for (int y = 0; y < r.Height; ++y) {
            const uint32_t* src = reinterpret_cast<const uint32_t*>(m_lock.buffer.data()) + size_t(y) * r.Width;
            uint32_t* dst = Row(m_surface, r.Y + y) + r.X;
            for (int x = 0; x < r.Width; ++x) dst[x] = m_lock.format == PixelFormat32bppPARGB ? src[x] : Premultiply(src[x]);
        }
        cairo_surface_mark_dirty(m_surface);
    }
    // clear alone would keep the capacity; shrink_to_fit asks for the memory to be given back.
    m_lock.buffer.clear();
    m_lock.buffer.shrink_to_fit();
    m_locked = false;
    // The buffer is gone, so the caller's pointer into it is cleared.
    data->Scan0 = nullptr;
    return Ok;
}

}  // namespace Gdiplus
