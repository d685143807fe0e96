#include "platform/Metafile.h"

extern "C" {
#include <uemf.h>
#include <uwmf.h>
}

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/GdiplusImage.h"

namespace Metafile {

namespace {

constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr double kDpi = 96.0;
constexpr double kDotsPerMm = kDpi / 25.4;
// The reference device of the enhanced metafile: a 1920 x 1080 screen at 96 dots per inch.
constexpr int kDeviceWidth = 1920, kDeviceHeight = 1080;

// The picture as a bottom-up 24-bit DIB (header and rows); false for an empty picture.
bool DibOf(Gdiplus::Bitmap& picture, U_BITMAPINFOHEADER& header, std::vector<char>& rows) {
    const int w = int(picture.GetWidth()), h = int(picture.GetHeight());
    if (w <= 0 || h <= 0) return false;
    Gdiplus::BitmapData data;
    if (picture.LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    const size_t stride = size_t((24 * w + 31) / 32) * 4;
    rows.assign(stride * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const auto* src = static_cast<const uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride;
        char* dst = rows.data() + size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            // Straight alpha over white: a metafile's bitmap has no transparency.
            const uint32_t a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c) dst[x * 3 + c] = char((src[x * 4 + c] * a + 255 * (255 - a) + 127) / 255);
        }
    }
    picture.UnlockBits(&data);
    header = bitmapinfoheader_set(w, h, 1, 24, U_BI_RGB, uint32_t(rows.size()), 3780, 3780, 0, 0);
    return true;
}

}  // namespace

bool WriteEmf(const std::string& path, Gdiplus::Bitmap& picture, const Gdiplus::Rect& frame) {
    U_BITMAPINFOHEADER header;
    std::vector<char> rows;
    if (!DibOf(picture, header, rows)) return false;
    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;
    if (emf_start(path.c_str(), 1000000, 250000, &et)) return false;
    if (emf_htable_create(128, 128, &eht)) {
        emf_free(&et);
        return false;
    }
    const U_RECTL bounds = rectl_set(pointl_set(frame.X, frame.Y), pointl_set(frame.X + frame.Width - 1, frame.Y + frame.Height - 1));
    // The frame in hundredths of a millimetre.
    auto mm100 = [](int v) { return int32_t(v * 2540.0 / kDpi + (v < 0 ? -0.5 : 0.5)); };
    const U_RECTL frame100 = rectl_set(pointl_set(mm100(frame.X), mm100(frame.Y)),
                                       pointl_set(mm100(frame.X + frame.Width), mm100(frame.Y + frame.Height)));
    const U_SIZEL device = sizel_set(kDeviceWidth, kDeviceHeight);
    const U_SIZEL millimetres = sizel_set(int32_t(kDeviceWidth / kDotsPerMm), int32_t(kDeviceHeight / kDotsPerMm));
    bool ok = !emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRHEADER_set(bounds, frame100, nullptr, 0, nullptr, device, millimetres, 0)), et, 1);
    PU_BITMAPINFO bmi = bitmapinfo_set(header, nullptr);
    ok = ok && bmi &&
         !emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRSTRETCHDIBITS_set(
                         bounds, pointl_set(frame.X, frame.Y), pointl_set(frame.Width, frame.Height), pointl_set(0, 0),
                         pointl_set(header.biWidth, header.biHeight), U_DIB_RGB_COLORS, kSrcCopy, bmi,
                         uint32_t(rows.size()), rows.data())),
                     et, 1);
    std::free(bmi);
    ok = ok && !emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMREOF_set(0, nullptr, et)), et, 1);
    ok = ok && !emf_finish(et, eht);
    emf_free(&et);
    emf_htable_free(&eht);
    return ok;
}

bool WriteWmf(const std::string& path, Gdiplus::Bitmap& picture, const Gdiplus::Rect& frame) {
    auto fits = [](int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
    if (!fits(frame.X) || !fits(frame.Y) || !fits(int64_t(frame.X) + frame.Width) || !fits(int64_t(frame.Y) + frame.Height))
        return false;
    U_BITMAPINFOHEADER header;
    std::vector<char> rows;
    if (!DibOf(picture, header, rows)) return false;
    WMFTRACK* wt = nullptr;
    WMFHANDLES* wht = nullptr;
    if (wmf_start(path.c_str(), 1000000, 250000, &wt)) return false;
    if (wmf_htable_create(128, 128, &wht)) {
        wmf_free(&wt);
        return false;
    }
    U_PAIRF* size = U_PAIRF_set(float(frame.Width / kDpi), float(frame.Height / kDpi));
    bool ok = size && !wmf_header_append(reinterpret_cast<U_METARECORD*>(U_WMRHEADER_set(size, unsigned(kDpi))), wt, 1);
    std::free(size);
    auto point = [](int x, int y) {
        U_POINT16 p;
        p.x = int16_t(x);
        p.y = int16_t(y);
        return p;
    };
    ok = ok && !wmf_append(reinterpret_cast<U_METARECORD*>(U_WMRSETWINDOWORG_set(point(frame.X, frame.Y))), wt, 1);
    ok = ok && !wmf_append(reinterpret_cast<U_METARECORD*>(U_WMRSETWINDOWEXT_set(point(frame.Width, frame.Height))), wt, 1);
    PU_BITMAPINFO bmi = bitmapinfo_set(header, nullptr);
    ok = ok && bmi &&
         !wmf_append(reinterpret_cast<U_METARECORD*>(U_WMRSTRETCHDIB_set(
                         point(frame.X, frame.Y), point(frame.Width, frame.Height), point(0, 0),
                         point(header.biWidth, header.biHeight), U_DIB_RGB_COLORS, kSrcCopy, bmi, uint32_t(rows.size()),
                         rows.data())),
                     wt, 1);
    std::free(bmi);
    ok = ok && !wmf_append(reinterpret_cast<U_METARECORD*>(U_WMREOF_set()), wt, 1);
    ok = ok && !wmf_finish(wt);
    wmf_free(&wt);
    wmf_htable_free(&wht);
    return ok;
}

}  // namespace Metafile
