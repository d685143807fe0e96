// Picture decoding and the bitmap reader: whatever the bytes, the decoders ask for no more pixels than the cap, and a
// picture that loads has the size that was asked for.
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/FuzzCommon.h"
#include "platform/Dib.h"
#include "platform/Gdiplus.h"
#include "platform/PictureCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A small cap keeps every run quick; the full cap is the same code with a larger number.
    constexpr uint64_t kCap = uint64_t(1) << 20;
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    int calls = 0;
    const PictureCodec::Result r = PictureCodec::Decode(
        data, size,
        [&](uint32_t w, uint32_t h, size_t& stride) {
            ++calls;
            FUZZ_CHECK(uint64_t(w) * h <= kCap);
            width = w;
            height = h;
            pixels.assign(size_t(w) * h, 0);
            stride = w;
            return pixels.data();
        },
        kCap);
    FUZZ_CHECK(calls <= 1);
    if (r == PictureCodec::Result::Ok) FUZZ_CHECK(calls == 1 && width > 0 && height > 0);
    // The picture object over the same bytes (at the real cap) agrees on the outcome.
    if (r == PictureCodec::Result::Ok) {
        std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromMemory(data, size));
        FUZZ_CHECK(bitmap->GetLastStatus() == Gdiplus::Ok);
        FUZZ_CHECK(bitmap->GetWidth() == width && bitmap->GetHeight() == height);
    }
    // The bitmap reader of the icon images: what it accepts it writes back and converts.
    CDib dib;
    if (dib.Read(data, size)) {
        std::vector<uint8_t> out;
        FUZZ_CHECK(dib.Write(out));
        FUZZ_CHECK(dib.SetBitCount(4));
    }
    return 0;
}
