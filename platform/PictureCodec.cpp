/*
 * Turns the bytes of a picture file into 32-bit ARGB words in memory the caller provides, and
 * writes such words out as PNG. Decode picks a decoder by the leading bytes; the decoder reads the
 * size, checks it against the pixel cap, and asks Target::Take for cleared memory before storing
 * pixels. Colours are premultiplied at the end, in one pass over the result, unless the decoder
 * has flagged them as premultiplied already. libpng and libjpeg report errors by longjmp, so their
 * state is kept in plain structs and objects with destructors stay in the calling functions.
 * EncodePng goes the other way and leaves its output vector at its old length on failure.
 */
#include "platform/PictureCodec.h"

#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace PictureCodec {

namespace {

// Built byte by byte, so the address needs no alignment: the bytes 34 12 (hex) give 0x1234. The
// result is already 32 bits wide, which lets Get32 shift the upper half by 16 without touching a
// sign bit.
uint32_t Get16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }
uint32_t GetBig32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool Fits(uint64_t width, uint64_t height, uint64_t maxPixels) {
    // Dividing the cap avoids a product that could overflow, and gives the same answer. With a cap
    // of 100 and a height of 30, 100 / 30 is 3, so width 3 (90 pixels) passes and width 4 (120)
    // does not. The test for a zero height must stay before the division.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width <= maxPixels / height;
}

// Where a decoder puts its pixels: straight ARGB words unless it says otherwise.
struct Target {
    const Allocate* allocate;
    uint64_t maxPixels;
    uint32_t* pixels = nullptr;
    // Counted in pixels, not bytes; it may be larger than the width, so rows need not touch.
    size_t stride = 0;
    uint32_t width = 0, height = 0;
    // Set by a decoder whose colours are already multiplied by alpha; Decode then skips its own
    // pass, which would darken them a second time.
    bool premultiplied = false;

    // Checks the size against the cap, then asks for the memory (cleared to transparent).
    Result Take(uint64_t w, uint64_t h) {
        if (!Fits(w, h, maxPixels)) return Result::TooLarge;
        pixels = (*allocate)(uint32_t(w), uint32_t(h), stride);
        // A stride shorter than a row would make rows overlap, so it is refused like a failed
        // allocation, and 'pixels' goes back to null.
        if (!pixels || stride < w) return pixels = nullptr, Result::OutOfMemory;
        width = uint32_t(w);
        height = uint32_t(h);
        // DecodeGif relies on this clearing: it skips transparent pixels and the screen area
        // outside the frame. The padding between rows is left alone.
        for (uint32_t y = 0; y < height; ++y) std::fill_n(Row(y), width, 0u);
        return Result::Ok;
    }
    uint32_t* Row(uint32_t y) const { return pixels + size_t(y) * stride; }
};

// ---- PNG (libpng) ---------------------------------------------------------------------------------

struct PngState {
    const uint8_t* data;
    size_t size;
    size_t pos;
    Target* target;
    // What DecodePng returns after a jump. It starts as Damaged, so a libpng error needs no
    // further work; other causes must be stored here before jumping.
    Result result;
};

void PngRead(png_structp png, png_bytep out, size_t length) {
    auto* s = static_cast<PngState*>(png_get_io_ptr(png));
    // 'pos' never passes 'size', so the subtraction cannot wrap. png_error does not return, so the
    // copy below runs only when all the bytes are there.
    if (length > s->size - s->pos) png_error(png, "truncated");
    std::memcpy(out, s->data + s->pos, length);
    s->pos += length;
}

// libpng requires that an error handler does not return. The jump lands at the setjmp of DecodePng
// or WritePng, which frees the libpng structs.
[[noreturn]] void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarn(png_structp, png_const_charp) {}

// No object with a destructor lives in this function: libpng leaves it by longjmp.
Result DecodePng(const uint8_t* data, size_t size, Target& target) {
    // The header chunk comes first; its size is checked before libpng reads the chunks after it.
    if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) return Result::Damaged;
    // Width and height follow 8 bytes of signature, 4 of chunk length and 4 of chunk type, hence
    // offsets 16 and 20. The 33 bytes required above are the signature plus the whole header chunk
    // with its checksum.
    if (!Fits(GetBig32(data + 16), GetBig32(data + 20), target.maxPixels)) return Result::TooLarge;
    PngState state{data, size, 0, &target, Result::Damaged};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarn);
    if (!png) return Result::OutOfMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Result::OutOfMemory;
    }
    // Errors raised from here on land in this block, as do the function's own png_longjmp calls,
    // so both structs are freed in one place.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return state.result;
    }
    png_set_read_fn(png, &state, PngRead);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);  // the pixel cap below is the limit
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info), colour = png_get_color_type(png, info);
    if (!Fits(w, h, target.maxPixels)) {
        state.result = Result::TooLarge;
        png_longjmp(png, 1);
    }
    // These settings bring all colour types to four 8-bit channels: palettes and greys become RGB,
    // a tRNS chunk becomes an alpha channel, and 16-bit samples keep their high byte. The filler
    // adds an alpha of 255 to pictures that have none.
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);  // B, G, R, A in memory: one little-endian ARGB word
    const int passes = png_set_interlace_handling(png);
    // Applies the settings above to 'info', so the row size tested next is that of the converted
    // rows.
    png_read_update_info(png, info);
    // Rows are decoded straight into the target, so a row of another size would run past its end
    // or leave it partly filled.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_longjmp(png, 1);
    if (Result r = target.Take(w, h); r != Result::Ok) {
        state.result = r;
        png_longjmp(png, 1);
    }
    // An interlaced picture takes several passes over the same rows. libpng adds the pixels of a
    // pass to those already there, so the rows must stay untouched between passes.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, reinterpret_cast<png_bytep>(target.Row(y)), nullptr);
    // Reading stops after the last row; chunks behind the pixel data are not looked at and cannot
    // fail the decoding.
    png_destroy_read_struct(&png, &info, nullptr);
    return Result::Ok;
}

// The deflate level of the pictures written: one below zlib's default, which takes up to twice the
// time for files at most a twentieth smaller.
constexpr int kPngLevel = 5;

// The bytes libpng writes, appended to a vector; a failed append stops the writing.
struct PngSink {
    std::vector<uint8_t>* out;
    bool failed = false;
};

void PngWrite(png_structp png, png_bytep data, size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    // After a failed append the rest is dropped, since bytes added after a gap would make a broken
    // file.
    if (sink->failed) return;
    try {
        sink->out->insert(sink->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        // An exception must not travel through libpng's C code, so the failure is only noted here;
        // WritePng tests the flag before each row.
        sink->failed = true;
    }
}

// The vector has nothing to flush, but the function is still needed: given a null pointer, libpng
// may install its own flush, which treats the PngSink as a FILE.
void PngFlush(png_structp) {}

// Whether a row is mostly flat colour: at least half its pixels repeat their left neighbour (the
// ground, fills and lines of a drawing), unlike a row through a photo or a gradient.
bool FlatRow(const uint32_t* row, uint32_t width) {
    uint32_t same = 0;
    for (uint32_t x = 1; x < width; ++x) same += row[x] == row[x - 1];
    // For the pixels A A A B two repeat, and 2 * 2 >= 4 makes the row flat; for A A B C one
    // repeats, and 2 < 4 does not. A row one pixel wide is not flat.
    return 2 * same >= width;
}

// No object with a destructor lives in this function: libpng leaves it by longjmp. 'row' has room for
// one row of straight-alpha words; it is used only for a picture that is not opaque.
bool WritePng(const uint32_t* pixels, uint32_t width, uint32_t height, size_t stride, bool opaque, uint32_t* row,
              PngSink& sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, PngWrite, PngFlush);
    // An opaque picture is stored as three bytes a pixel without alpha, which is why EncodePng
    // looks for transparency first.
    png_set_IHDR(png, info, width, height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kPngLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_write_info(png, info);
    png_set_bgr(png);  // B, G, R, A in memory: one little-endian ARGB word
    // Must come after png_write_info: when writing, libpng checks the filler against the colour
    // type it took from the header.
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);  // the alpha byte is left out
    // The setting now in force, so that png_set_filter is called only when a row wants a different
    // one.
    int filters = PNG_ALL_FILTERS;
    for (uint32_t y = 0; y < height && !sink.failed; ++y) {
        const uint32_t* src = pixels + size_t(y) * stride;
        // Flat rows go unfiltered: the compressor finds their runs and repeats better than in their
        // differences. The others get libpng's choice of filter. (The first row is written with every
        // filter allowed, which makes room for all of them in the rows after it.)
        const int wanted = y > 0 && FlatRow(src, width) ? PNG_FILTER_NONE : PNG_ALL_FILTERS;
        if (wanted != filters) png_set_filter(png, PNG_FILTER_TYPE_BASE, filters = wanted);
        if (!opaque) {
            // PNG stores straight alpha while the source words are premultiplied. The converted
            // row goes into the scratch buffer, so the caller's pixels stay as they are.
            for (uint32_t x = 0; x < width; ++x) row[x] = Unpremultiply(src[x]);
            src = row;
        }
        png_write_row(png, reinterpret_cast<png_const_bytep>(src));
    }
    // After a failed append there is no point in finishing the file; the result is false and
    // EncodePng cuts the partial bytes off.
    if (!sink.failed) png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return !sink.failed;
}

// ---- JPEG (libjpeg-turbo) -------------------------------------------------------------------------

struct JpegErrors {
    // Must stay the first member: JpegFail casts the manager's address back to JpegErrors to reach
    // 'jump'.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Takes the place of libjpeg's default handler, which ends the process. libjpeg relies on this
// call not returning.
[[noreturn]] void JpegFail(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }
// Warnings about corrupt data are dropped too, so a picture that libjpeg can patch up, such as one
// cut off in the middle, still decodes.
void JpegMessage(j_common_ptr, int) {}
void JpegOutput(j_common_ptr) {}

// A progressive picture may hold any number of scans, each a pass over the whole picture.
constexpr int kMaxJpegScans = 256;
// libjpeg calls this while it works, including while it reads the scans of a progressive picture.
// The 257th scan ends the decoding as Damaged.
void JpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans) JpegFail(cinfo);
}

// Kept on the heap by DecodeJpeg. Locals changed between setjmp and longjmp may lose their values,
// while this object keeps them, 'result' above all.
struct JpegState {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    Result result;
};

// No object with a destructor lives in this function: libjpeg leaves it by longjmp.
Result DecodeJpegInto(const uint8_t* data, size_t size, Target& target, JpegState& s) {
    s.result = Result::Damaged;
    // jpeg_std_error fills in the default handlers, so the three replacements must follow it. All
    // this comes before jpeg_create_decompress, which can already report an error.
    s.cinfo.err = jpeg_std_error(&s.errors.manager);
    s.errors.manager.error_exit = JpegFail;
    s.errors.manager.emit_message = JpegMessage;
    s.errors.manager.output_message = JpegOutput;
    if (setjmp(s.errors.jump)) {
        jpeg_destroy_decompress(&s.cinfo);
        return s.result;
    }
    jpeg_create_decompress(&s.cinfo);
    // Working memory (a progressive picture's coefficients among it) stays within a bound too.
    s.cinfo.mem->max_memory_to_use = long(std::min<uint64_t>(target.maxPixels * 8 + (16u << 20), LONG_MAX));
    // Set after jpeg_create_decompress, since that call clears the struct apart from a few fields
    // such as the error manager.
    s.progress.progress_monitor = JpegProgress;
    s.cinfo.progress = &s.progress;
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&s.cinfo, TRUE);
    if (!Fits(s.cinfo.image_width, s.cinfo.image_height, target.maxPixels)) {
        s.result = Result::TooLarge;
        JpegFail(reinterpret_cast<j_common_ptr>(&s.cinfo));
    }
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so those pictures are fetched as CMYK
    // and converted below. The rest arrive as B, G, R and an alpha of 255, which is an ARGB word
    // in little-endian memory.
    const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    s.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&s.cinfo);
    const uint32_t w = s.cinfo.output_width, h = s.cinfo.output_height;
    // Each output row is written into 'width' 32-bit words, so exactly four bytes a pixel are
    // required.
    if (s.cinfo.output_components != 4) JpegFail(reinterpret_cast<j_common_ptr>(&s.cinfo));
    if (Result r = target.Take(w, h); r != Result::Ok) {
        s.result = r;
        JpegFail(reinterpret_cast<j_common_ptr>(&s.cinfo));
    }
    // Files with the Adobe marker hold their CMYK values inverted, with 255 meaning no ink.
    const bool inverted = s.cinfo.saw_Adobe_marker;
    while (s.cinfo.output_scanline < h) {
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on.
        const uint32_t y = s.cinfo.output_scanline;
        JSAMPROW row = reinterpret_cast<JSAMPROW>(target.Row(y));
        if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1) JpegFail(reinterpret_cast<j_common_ptr>(&s.cinfo));
        if (!cmyk) continue;
        uint32_t* px = target.Row(y);
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* c = reinterpret_cast<const uint8_t*>(px + x);
            // 'c' points into the very word that is replaced, so all four inks are read before
            // px[x] is stored. Inverted, an ink of 200 with a black of 128 gives 200 * 128 / 255 =
            // 100; otherwise both are first subtracted from 255, so no ink at all gives 255.
            uint32_t k = c[3], v[3];
            for (int i = 0; i < 3; ++i) v[i] = inverted ? c[i] * k / 255 : (255 - c[i]) * (255 - k) / 255;
            px[x] = 0xFF000000u | (v[0] << 16) | (v[1] << 8) | v[2];
        }
    }
    // Aborting instead of finishing skips the search for the end of the file, so data after the
    // last row does not matter.
    jpeg_abort_decompress(&s.cinfo);
    jpeg_destroy_decompress(&s.cinfo);
    return Result::Ok;
}

Result DecodeJpeg(const uint8_t* data, size_t size, Target& target) {
    // make_unique zeroes the struct, so jpeg_destroy_decompress also works when the creation
    // itself fails. The owner lives in this frame, which the longjmp does not skip.
    auto state = std::make_unique<JpegState>();
    return DecodeJpegInto(data, size, target, *state);
}

// ---- GIF (giflib) ---------------------------------------------------------------------------------

struct GifInput {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// Near the end of the data fewer bytes than asked are returned, which giflib takes as a read
// error. A negative length counts as zero.
int GifRead(GifFileType* gif, GifByteType* out, int length) {
    auto* in = static_cast<GifInput*>(gif->UserData);
    const size_t n = std::min(size_t(std::max(length, 0)), in->size - in->pos);
    std::memcpy(out, in->data + in->pos, n);
    in->pos += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// The first frame, placed on the logical screen (the frame alone when the screen is empty). The
// frame and the screen are checked against the cap first, and the frame's pixels are all decoded
// before the picture's memory is asked for, so cut-off data costs no more than it holds.
Result DecodeGif(const uint8_t* data, size_t size, Target& target) {
    GifInput in{data, size, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&in, GifRead, &error));
    if (!gif) return Result::Damaged;
    // This value matches no colour index. A graphics control block before the frame replaces it,
    // and when there are several the last one counts.
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return Result::Damaged;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return Result::Damaged;
            // block[0] is the length of the block and its data starts at block + 1; a control
            // block has four bytes of data.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
            }
            // The remaining sub-blocks must be read until 'block' is null before giflib can go on
            // to the next record.
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return Result::Damaged;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return Result::Damaged;  // the end before any frame
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return Result::Damaged;
        const GifImageDesc& frame = gif->Image;
        if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) return Result::Damaged;
        uint64_t w = uint64_t(gif->SWidth), h = uint64_t(gif->SHeight), left = uint64_t(frame.Left),
                 top = uint64_t(frame.Top);
        const uint64_t fw = uint64_t(frame.Width), fh = uint64_t(frame.Height);
        if (w == 0 || h == 0) {
            w = fw;
            h = fh;
            left = top = 0;
        }
        // Both sizes count: the frame is decoded whole even where it reaches past the screen, and
        // the screen sets the size of the result.
        if (!Fits(fw, fh, target.maxPixels) || !Fits(w, h, target.maxPixels)) return Result::TooLarge;
        const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (!map || !map->Colors) return Result::Damaged;
        std::vector<GifPixelType> indices(size_t(fw * fh));
        if (frame.Interlace) {
            // Interlaced rows are stored in four passes. For a height of 10 they come as 0 8, then
            // 4, then 2 6, then 1 3 5 7 9, and each one is decoded straight into its final place.
            static const uint64_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (uint64_t row = kStart[pass]; row < fh; row += kStep[pass])
                    if (DGifGetLine(gif.get(), &indices[size_t(row * fw)], frame.Width) == GIF_ERROR)
                        return Result::Damaged;
        } else if (DGifGetLine(gif.get(), indices.data(), int(fw * fh)) == GIF_ERROR) {
            return Result::Damaged;
        }
        if (Result r = target.Take(w, h); r != Result::Ok) return r;
        // The parts of a frame outside the screen are cut off: on a screen 10 wide, a frame 5 wide
        // at left 8 shows its first two columns.
        for (uint64_t row = 0; row < fh && top + row < h; ++row) {
            uint32_t* out = target.Row(uint32_t(top + row));
            const GifPixelType* line = &indices[size_t(row * fw)];
            for (uint64_t x = 0; x < fw && left + x < w; ++x) {
                const int index = line[x];
                // A transparent pixel keeps the zero that Take stored.
                if (index == transparent) continue;
                const uint64_t cx = left + x;
                // An index past the end of the colour table becomes opaque black instead of
                // reading beyond the table.
                if (index >= map->ColorCount) {
                    out[cx] = 0xFF000000u;
                    continue;
                }
                const GifColorType& c = map->Colors[index];
                out[cx] = 0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
            }
        }
        return Result::Ok;
    }
}

// ---- TIFF (libtiff) -------------------------------------------------------------------------------

struct TiffInput {
    const uint8_t* data;
    uint64_t size;
    uint64_t pos;
};

tmsize_t TiffRead(thandle_t h, void* out, tmsize_t length) {
    auto* in = static_cast<TiffInput*>(h);
    // TiffSeek may leave the position past the end; without this test the subtraction below would
    // wrap.
    if (length <= 0 || in->pos >= in->size) return 0;
    const uint64_t n = std::min<uint64_t>(uint64_t(length), in->size - in->pos);
    std::memcpy(out, in->data + in->pos, size_t(n));
    in->pos += n;
    return tmsize_t(n);
}
tmsize_t TiffWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
    auto* in = static_cast<TiffInput*>(h);
    uint64_t base = whence == SEEK_CUR ? in->pos : whence == SEEK_END ? in->size : 0;
    // A sum that would wrap is refused and the position stays where it was. A position past the
    // end is accepted, and reads there return nothing.
    if (offset > UINT64_MAX - base) return toff_t(-1);
    in->pos = base + offset;
    return in->pos;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<TiffInput*>(h)->size; }
// Zero tells libtiff that the data cannot be mapped, so it fetches everything through TiffRead.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}
// A result of 1 marks the message as handled, which keeps libtiff from passing it on to its global
// handlers.
int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

Result DecodeTiff(const uint8_t* data, size_t size, Target& target) {
    TiffInput in{data, size, 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return Result::OutOfMemory;
    // Limits a single allocation by libtiff to the largest raster allowed plus 1 MiB: for a cap of
    // 1,000,000 pixels, 4,000,000 + 1,048,576 bytes.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(target.maxPixels * 4 + (1u << 20)));
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffQuiet, nullptr);
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("picture", "rm", &in, TiffRead, TiffWrite, TiffSeek,
                                                            TiffClose, TiffSize, TiffMap, TiffUnmap, options));
    // The options are needed only while opening, and freeing them before the test covers both
    // outcomes.
    TIFFOpenOptionsFree(options);
    if (!tif) return Result::Damaged;
    uint32_t w = 0, h = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h))
        return Result::Damaged;
    char message[1024];
    // Asks whether libtiff can convert this kind of picture at all, before any memory is
    // requested. The message buffer has the 1024 characters the call expects.
    if (!TIFFRGBAImageOK(tif.get(), message)) return Result::Damaged;
    if (Result r = target.Take(w, h); r != Result::Ok) return r;
    // The reader wants one contiguous raster.
    std::vector<uint32_t> own;
    // When the target's rows touch, libtiff writes straight into them; otherwise it fills 'own'
    // and the loop below copies the rows to their places.
    uint32_t* raster = target.pixels;
    if (target.stride != w) {
        own.resize(size_t(w) * h);
        raster = own.data();
    }
    // The final 0 tells libtiff to carry on after a read error where it can. The orientation is
    // named because its rasters otherwise start at the bottom row.
    if (!TIFFReadRGBAImageOriented(tif.get(), w, h, raster, ORIENTATION_TOPLEFT, 0)) return Result::Damaged;
    // A B G R bytes, alpha already associated: turn each word into premultiplied ARGB.
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t* src = raster + size_t(y) * w;
        uint32_t* dst = target.Row(y);
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t v = src[x];
            // Swaps red and blue and keeps alpha and green: 0x80402010 becomes 0x80102040. Each
            // word is read before it is written, so this also works when source and target are the
            // same memory.
            dst[x] = (v & 0xFF00FF00u) | ((v & 0xFF) << 16) | ((v >> 16) & 0xFF);
        }
    }
    target.premultiplied = true;
    return Result::Ok;
}

// ---- BMP and ICO (our own reader) -----------------------------------------------------------------

// One colour channel under a bit mask, scaled to 8 bits; 'absent' when the mask is empty.
struct Channel {
    uint32_t mask = 0, shift = 0, max = 0;
    // 'shift' is the position of the lowest set bit and 'max' the largest value of the channel.
    // The mask 0x03E0 gives shift 5 and max 31, so the raw value 0x0200 is 16, scaled to 16 * 255
    // / 31 = 131. An empty mask returns early, as the search for a set bit would not end.
    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        max = m >> shift;
    }
    uint32_t Get(uint32_t v, uint32_t absent) const {
        if (!max) return absent;
        // The product is taken in 64 bits because a mask may be up to 32 bits wide.
        return uint32_t(uint64_t((v & mask) >> shift) * 255 / max);
    }
};

// A device-independent bitmap: its header, the colour table, the pixel rows and, for an icon, the
// transparency mask after them. 'bitsOffset' is where the rows start when a file header says so.
Result DecodeDib(const uint8_t* dib, size_t n, uint64_t bitsOffset, bool icon, Target& target) {
    if (n < 12) return Result::Damaged;
    const uint32_t headerSize = Get32(dib);
    int64_t w, h;
    uint32_t bpp, compression = 0, used = 0;
    size_t paletteEntry = 4;
    // The 12-byte header has 16-bit sizes and colour entries of three bytes; the headers of 40
    // bytes and more have 32-bit sizes and entries of four.
    if (headerSize == 12) {
        w = Get16(dib + 4);
        h = int16_t(Get16(dib + 6));
        bpp = Get16(dib + 10);
        paletteEntry = 3;
    } else if (headerSize >= 40 && headerSize <= n) {
        w = int32_t(Get32(dib + 4));
        h = int32_t(Get32(dib + 8));
        bpp = Get16(dib + 14);
        compression = Get32(dib + 16);
        used = Get32(dib + 32);
    } else {
        return Result::Damaged;
    }
    const bool topDown = h < 0;
    // Held in 64 bits, so even the lowest 32-bit height can be negated.
    h = h < 0 ? -h : h;
    // The height in an icon's header covers the picture and its mask: 64 stands for a picture 32
    // high.
    if (icon) h /= 2;
    if (w <= 0 || h <= 0) return Result::Damaged;
    if (!Fits(uint64_t(w), uint64_t(h), target.maxPixels)) return Result::TooLarge;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return Result::Damaged;

    uint64_t tableStart = headerSize;
    Channel red, green, blue, alpha;
    if (compression == 3 || compression == 6) {  // bit fields
        if (bpp != 16 && bpp != 32) return Result::Damaged;
        const size_t masks = compression == 6 ? 16 : 12;
        const uint8_t* m = dib + 40;
        // The masks start at byte 40. A longer header contains them; after a 40-byte header they
        // follow it and push the colour table back, to byte 52 for three masks.
        if (headerSize < 40 + masks) {
            if (n < 40 + masks) return Result::Damaged;
            tableStart = 40 + masks;
        }
        red = Channel(Get32(m));
        green = Channel(Get32(m + 4));
        blue = Channel(Get32(m + 8));
        if (masks == 16 || headerSize >= 56) alpha = Channel(Get32(m + 12));
    } else if (compression == 0) {
        if (bpp == 16) red = Channel(0x7C00), green = Channel(0x03E0), blue = Channel(0x001F);
        // Without bit fields the fourth byte counts as alpha only in an icon; elsewhere the empty
        // mask makes Get return 255.
        if (bpp == 32) red = Channel(0xFF0000), green = Channel(0xFF00), blue = Channel(0xFF), alpha = Channel(icon ? 0xFF000000u : 0);
        if (bpp == 24) red = Channel(0xFF0000), green = Channel(0xFF00), blue = Channel(0xFF);
    } else {
        return Result::Damaged;  // run-length and embedded formats are not read
    }

    // A count of zero or one beyond the table's full size means a full table: at 8 bits a pixel,
    // 16 stays 16, while 0 and 300 both give 256.
    uint64_t colours = bpp <= 8 ? (used && used < (1u << bpp) ? used : (1u << bpp)) : 0;
    // The table must not run into the pixel rows when their start is known.
    const uint64_t tableEnd = bitsOffset ? std::min<uint64_t>(bitsOffset, n) : n;
    if (tableStart + colours * paletteEntry > tableEnd) {
        if (tableStart > tableEnd) return Result::Damaged;
        colours = (tableEnd - tableStart) / paletteEntry;  // a short table: the missing entries are black
    }
    // Has an entry for each index a pixel can hold, 16 at 4 bits, so the pixel loop can look
    // colours up without a range check.
    std::vector<uint32_t> palette(size_t(1) << std::min<uint32_t>(bpp, 8), 0xFF000000u);
    for (uint64_t i = 0; i < colours && i < palette.size(); ++i) {
        const uint8_t* e = dib + tableStart + i * paletteEntry;
        palette[size_t(i)] = 0xFF000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
    }

    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes.
    const uint64_t rowBytes = (uint64_t(w) * bpp + 31) / 32 * 4;
    const uint64_t bits = bitsOffset ? bitsOffset : tableStart + colours * paletteEntry;
    // Testing 'bits' first keeps n - bits from wrapping. From here on all the picture rows are
    // known to lie inside the data, so the pixel loop needs no bounds checks.
    if (bits > n || rowBytes * uint64_t(h) > n - bits) return Result::Damaged;
    const uint64_t maskRow = (uint64_t(w) + 31) / 32 * 4;
    // The mask is optional: when the data ends before it is complete, the icon is decoded without
    // one.
    const bool hasMask = icon && maskRow * uint64_t(h) <= n - bits - rowBytes * uint64_t(h);

    if (Result r = target.Take(uint64_t(w), uint64_t(h)); r != Result::Ok) return r;
    bool anyAlpha = false;
    for (int64_t y = 0; y < h; ++y) {
        // Rows are normally stored bottom up: in a picture 10 high, row 0 is stored row 9.
        const int64_t stored = topDown ? y : h - 1 - y;
        const uint8_t* src = dib + bits + uint64_t(stored) * rowBytes;
        uint32_t* out = target.Row(uint32_t(y));
        for (int64_t x = 0; x < w; ++x) {
            uint32_t v;
            switch (bpp) {
            // The leftmost pixel is in the highest bit; with 4 bits a pixel it is in the upper
            // half of the byte.
            case 1: v = palette[(src[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: v = palette[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
            case 8: v = palette[src[x]]; break;
            case 24: v = 0xFF000000u | (uint32_t(src[x * 3 + 2]) << 16) | (uint32_t(src[x * 3 + 1]) << 8) | src[x * 3]; break;
            default: {
                const uint32_t raw = bpp == 16 ? Get16(src + x * 2) : Get32(src + x * 4);
                const uint32_t a = alpha.Get(raw, 255);
                if (alpha.max && a) anyAlpha = true;
                v = (a << 24) | (red.Get(raw, 0) << 16) | (green.Get(raw, 0) << 8) | blue.Get(raw, 0);
            }
            }
            out[x] = v;
        }
    }
    // An icon without alpha of its own takes its transparency from the mask; a 32-bit picture whose
    // alpha is zero everywhere is opaque.
    if (alpha.max && !anyAlpha)
        for (uint32_t y = 0; y < target.height; ++y)
            for (uint32_t x = 0; x < target.width; ++x) target.Row(y)[x] |= 0xFF000000u;
    // Has to run after the opaque fill above, which would otherwise turn the pixels cleared here
    // into opaque black. The mask is padded and ordered like the picture's rows, and a set bit
    // means transparent.
    if (hasMask && !anyAlpha) {
        const uint8_t* mask = dib + bits + rowBytes * uint64_t(h);
        for (int64_t y = 0; y < h; ++y) {
            const uint8_t* src = mask + uint64_t(topDown ? y : h - 1 - y) * maskRow;
            uint32_t* out = target.Row(uint32_t(y));
            for (int64_t x = 0; x < w; ++x)
                if ((src[x / 8] >> (7 - x % 8)) & 1) out[x] = 0;
        }
    }
    return Result::Ok;
}

Result DecodeBmp(const uint8_t* data, size_t size, Target& target) {
    if (size < 14 + 12) return Result::Damaged;
    const uint32_t offset = Get32(data + 10);
    // The file counts the offset from its own start and DecodeDib from the end of the 14-byte file
    // header, so 54 becomes 40. An offset outside the data becomes 0, which makes the rows follow
    // the colour table.
    const uint64_t bits = offset > 14 && offset < size ? offset - 14 : 0;
    return DecodeDib(data + 14, size - 14, bits, false, target);
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The largest picture of an icon file (PNG or bitmap with its mask).
Result DecodeIco(const uint8_t* data, size_t size, Target& target) {
    // Reading the count relies on Identify, which accepts an icon only with at least 6 bytes.
    const uint32_t count = Get16(data + 4);
    if (count == 0 || size < 6 + 16 * uint64_t(count)) return Result::Damaged;
    uint64_t bestArea = 0;
    uint32_t bestOffset = 0, bestSize = 0, bestDepth = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + 16 * i;
        // A side of 0 stands for 256, so the area is at least 1 and a bestArea of zero means that
        // no entry was usable.
        const uint64_t area = uint64_t(e[0] ? e[0] : 256) * (e[1] ? e[1] : 256);
        const uint32_t bytes = Get32(e + 8), offset = Get32(e + 12), depth = Get16(e + 6);
        // Entries whose picture does not lie wholly inside the data are passed over, so a damaged
        // entry does not spoil the others.
        if (offset >= size || bytes > size - offset) continue;
        // Between equal areas the greater depth wins, and between equal depths the earlier entry.
        if (area > bestArea || (area == bestArea && depth > bestDepth)) {
            bestArea = area;
            bestOffset = offset;
            bestSize = bytes;
            bestDepth = depth;
        }
    }
    if (!bestArea) return Result::Damaged;
    const uint8_t* image = data + bestOffset;
    // A PNG inside an icon brings its own size, which DecodePng checks; the sizes in the directory
    // only serve the choice.
    if (bestSize >= 8 && std::memcmp(image, kPngSignature, 8) == 0) return DecodePng(image, bestSize, target);
    return DecodeDib(image, bestSize, 0, true, target);
}

}  // namespace

Format Identify(const uint8_t* data, size_t size) {
    if (!data) return Format::Unknown;
    // The length is passed along because some signatures contain zero bytes, and it is compared
    // with the size before any byte is read.
    auto starts = [&](const void* sig, size_t n) { return size >= n && std::memcmp(data, sig, n) == 0; };
    if (starts(kPngSignature, 8)) return Format::Png;
    if (starts("\xFF\xD8\xFF", 3)) return Format::Jpeg;
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return Format::Gif;
    if (starts("BM", 2)) return Format::Bmp;
    // Both byte orders, each in the classic form and in the BigTIFF form with 64-bit offsets.
    if (starts("II*\0", 4) || starts("MM\0*", 4) || starts("II+\0", 4) || starts("MM\0+", 4)) return Format::Tiff;
    if (starts("\0\0\1\0", 4) && size >= 6 && Get16(data + 4) > 0) return Format::Ico;
    return Format::Unknown;
}

Result Decode(const uint8_t* data, size_t size, const Allocate& allocate, uint64_t maxPixels) {
    // The allocator is borrowed for this call. A decoder can still fail after Take, so on an error
    // the caller's memory may already hold some rows.
    Target target{&allocate, maxPixels};
    Result r;
    switch (Identify(data, size)) {
    case Format::Png: r = DecodePng(data, size, target); break;
    case Format::Jpeg: r = DecodeJpeg(data, size, target); break;
    case Format::Gif: r = DecodeGif(data, size, target); break;
    case Format::Bmp: r = DecodeBmp(data, size, target); break;
    case Format::Tiff: r = DecodeTiff(data, size, target); break;
    case Format::Ico: r = DecodeIco(data, size, target); break;
    default: return Result::UnknownFormat;
    }
    // The other decoders leave straight alpha, which the loop below multiplies in place.
    if (r != Result::Ok || target.premultiplied) return r;
    for (uint32_t y = 0; y < target.height; ++y) {
        uint32_t* row = target.Row(y);
        for (uint32_t x = 0; x < target.width; ++x) row[x] = Premultiply(row[x]);
    }
    return Result::Ok;
}

bool EncodePng(const uint32_t* pixels, uint32_t width, uint32_t height, size_t stride, std::vector<uint8_t>& out) {
    if (!pixels || width == 0 || height == 0 || stride < width) return false;
    bool opaque = true;
    for (uint32_t y = 0; y < height && opaque; ++y) {
        const uint32_t* src = pixels + size_t(y) * stride;
        // Alpha is the top byte, so one comparison finds a pixel that is not opaque: 0xFE123456 is
        // below the limit, 0xFF000000 is not. The first such pixel ends the search.
        for (uint32_t x = 0; x < width; ++x)
            if (src[x] < 0xFF000000u) {
                opaque = false;
                break;
            }
    }
    // The PNG is appended to what the vector already holds, and this length is what a failure goes
    // back to.
    const size_t size = out.size();
    try {
        // Lives here and not in WritePng, where a longjmp would skip its destructor. It stays
        // empty for an opaque picture, which does not use it.
        std::vector<uint32_t> row(opaque ? 0 : width);
        PngSink sink{&out};
        if (WritePng(pixels, width, height, stride, opaque, row.data(), sink)) return true;
    } catch (const std::bad_alloc&) {
    }
    // Reached after a false result as well as after a failed allocation. It only shortens the
    // vector, so it needs no memory.
    out.resize(size);
    return false;
}

}  // namespace PictureCodec
