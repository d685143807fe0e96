#include "platform/Metafile.h"

extern "C" {
#include <uemf.h>
#include <uwmf.h>
}

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/GdiplusBrush.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"
#include "platform/GdiplusPath.h"
#include "platform/GdiplusPen.h"

namespace Metafile {

namespace {

constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr double kDpi = 96.0;
constexpr double kDotsPerMm = kDpi / 25.4;
// The reference device of the enhanced metafile: a 1920 x 1080 screen at 96 dots per inch.
constexpr int kDeviceWidth = 1920, kDeviceHeight = 1080;
// The largest canvas a vector metafile paints its other figures on, and the largest logical coordinate.
constexpr int64_t kMaxCanvasPixels = 64LL * 1024 * 1024;
constexpr double kMaxLogical = 1 << 26;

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

U_RECTL BoundsOf(const Gdiplus::Rect& frame) {
    return rectl_set(pointl_set(frame.X, frame.Y), pointl_set(frame.X + frame.Width - 1, frame.Y + frame.Height - 1));
}

// An enhanced metafile being written: its header is appended by Start, its end record by Finish.
struct Emf {
    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;
    bool ok = false;

    ~Emf() {
        if (et) emf_free(&et);
        if (eht) emf_htable_free(&eht);
    }
    bool Start(const std::string& path, const Gdiplus::Rect& frame) {
        if (emf_start(path.c_str(), 1000000, 250000, &et)) return false;
        if (emf_htable_create(128, 128, &eht)) return false;
        // The frame in hundredths of a millimetre.
        auto mm100 = [](int v) { return int32_t(v * 2540.0 / kDpi + (v < 0 ? -0.5 : 0.5)); };
        const U_RECTL frame100 = rectl_set(pointl_set(mm100(frame.X), mm100(frame.Y)),
                                           pointl_set(mm100(frame.X + frame.Width), mm100(frame.Y + frame.Height)));
        const U_SIZEL device = sizel_set(kDeviceWidth, kDeviceHeight);
        const U_SIZEL millimetres = sizel_set(int32_t(kDeviceWidth / kDotsPerMm), int32_t(kDeviceHeight / kDotsPerMm));
        ok = true;
        return Append(reinterpret_cast<char*>(U_EMRHEADER_set(BoundsOf(frame), frame100, nullptr, 0, nullptr, device, millimetres, 0)));
    }
    // Appends a record made by a libuemf setter (which frees it); a null record fails the file.
    bool Append(char* record) {
        if (!record) ok = false;
        if (ok && emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), et, 1)) ok = false;
        if (!ok && record) std::free(record);
        return ok;
    }
    bool Finish() {
        Append(U_EMREOF_set(0, nullptr, et));
        return ok && !emf_finish(et, eht);
    }
};

}  // namespace

bool WriteEmf(const std::string& path, Gdiplus::Bitmap& picture, const Gdiplus::Rect& frame) {
    U_BITMAPINFOHEADER header;
    std::vector<char> rows;
    if (!DibOf(picture, header, rows)) return false;
    Emf emf;
    if (!emf.Start(path, frame)) return false;
    const U_RECTL bounds = BoundsOf(frame);
    PU_BITMAPINFO bmi = bitmapinfo_set(header, nullptr);
    emf.ok = emf.ok && bmi &&
             emf.Append(U_EMRSTRETCHDIBITS_set(bounds, pointl_set(frame.X, frame.Y), pointl_set(frame.Width, frame.Height),
                                               pointl_set(0, 0), pointl_set(header.biWidth, header.biHeight),
                                               U_DIB_RGB_COLORS, kSrcCopy, bmi, uint32_t(rows.size()), rows.data()));
    std::free(bmi);
    return emf.Finish();
}

namespace {

// Logical units of the vector metafile per frame unit: coordinates keep a sixteenth of a pixel.
constexpr double kSub = 16.0;

// Writes what a Graphics gives it; what it declines is painted on 'canvas' and sent as a bitmap
// record before the next vector record (and at the end).
class EmfRecorder : public Gdiplus::GraphicsRecorder {
public:
    EmfRecorder(Emf& emf, Gdiplus::Bitmap& canvas, const Gdiplus::Rect& frame) : m_emf(emf), m_canvas(canvas), m_frame(frame) {}

    bool Fill(const Gdiplus::Brush& brush, const Gdiplus::GraphicsPath& path, const double* device) override {
        if (brush.GetType() != Gdiplus::BrushTypeSolidColor) return false;
        Gdiplus::Color c;
        static_cast<const Gdiplus::SolidBrush&>(brush).GetColor(&c);
        if (c.GetA() == 0) return true;  // paints nothing
        Flush();
        uint32_t ih = 0;
        m_emf.Append(createbrushindirect_set(&ih, m_emf.eht, logbrush_set(U_BS_SOLID, ColorOf(c), 0)));
        m_emf.Append(selectobject_set(ih, m_emf.eht));
        m_emf.Append(U_EMRSELECTOBJECT_set(U_NULL_PEN));
        SetFillMode(path.GetFillMode() == Gdiplus::FillModeWinding ? U_WINDING : U_ALTERNATE);
        const U_RECTL box = PathRecords(path, device);
        m_emf.Append(U_EMRFILLPATH_set(box));
        m_emf.Append(U_EMRSELECTOBJECT_set(U_NULL_BRUSH));
        m_emf.Append(deleteobject_set(&ih, m_emf.eht));
        return true;
    }

    bool Stroke(const Gdiplus::Pen& pen, const Gdiplus::GraphicsPath& path, const double* device) override {
        Gdiplus::Color c;
        if (const Gdiplus::Brush* b = pen.BrushPtr()) {
            if (b->GetType() != Gdiplus::BrushTypeSolidColor) return false;
            static_cast<const Gdiplus::SolidBrush*>(b)->GetColor(&c);
        } else {
            pen.GetColor(&c);
        }
        // What a plain geometric pen draws the same: one cap at both ends, no dashes, and a transform
        // that keeps circles round.
        if (pen.CustomStartCap() || pen.CustomEndCap() || pen.GetStartCap() != pen.GetEndCap() ||
            pen.GetDashStyle() != Gdiplus::DashStyleSolid)
            return false;
        uint32_t cap;
        switch (pen.GetStartCap()) {
            case Gdiplus::LineCapFlat: cap = U_PS_ENDCAP_FLAT; break;
            case Gdiplus::LineCapSquare: cap = U_PS_ENDCAP_SQUARE; break;
            case Gdiplus::LineCapRound: cap = U_PS_ENDCAP_ROUND; break;
            default: return false;
        }
        const double a = device[0], b = device[1], cc = device[2], d = device[3];
        const double scale = std::sqrt(std::fabs(a * d - b * cc));
        const double tol = 1e-4 * std::max(1.0, scale);
        const bool conformal = (std::fabs(a - d) <= tol && std::fabs(b + cc) <= tol) || (std::fabs(a + d) <= tol && std::fabs(b - cc) <= tol);
        if (!conformal) return false;
        if (c.GetA() == 0) return true;
        uint32_t join;
        switch (pen.GetLineJoin()) {
            case Gdiplus::LineJoinRound: join = U_PS_JOIN_ROUND; break;
            case Gdiplus::LineJoinBevel: join = U_PS_JOIN_BEVEL; break;
            default: join = U_PS_JOIN_MITER; break;
        }
        Flush();
        // Thinner than a pixel draws one pixel wide, as on the screen.
        const double width = std::max(1.0, double(pen.GetWidth()) * scale) * kSub;
        PU_EXTLOGPEN elp = extlogpen_set(U_PS_GEOMETRIC | U_PS_SOLID | cap | join, uint32_t(std::lround(width)), U_BS_SOLID,
                                         ColorOf(c), 0, 0, nullptr);
        uint32_t ih = 0;
        m_emf.ok = m_emf.ok && elp;
        if (elp) m_emf.Append(extcreatepen_set(&ih, m_emf.eht, nullptr, 0, nullptr, elp));
        std::free(elp);
        m_emf.Append(selectobject_set(ih, m_emf.eht));
        const uint32_t miter = uint32_t(std::lround(std::max(1.0, double(pen.GetMiterLimit()))));
        if (miter != m_miter) {
            m_emf.Append(U_EMRSETMITERLIMIT_set(miter));
            m_miter = miter;
        }
        const U_RECTL box = PathRecords(path, device);
        m_emf.Append(U_EMRSTROKEPATH_set(box));
        m_emf.Append(U_EMRSELECTOBJECT_set(U_NULL_PEN));
        m_emf.Append(deleteobject_set(&ih, m_emf.eht));
        return true;
    }

    void Drawing() override { m_painted = true; }

    // Sends what was painted on the canvas as one bitmap record and clears the canvas.
    void Flush() {
        if (!m_painted) return;
        m_painted = false;
        cairo_surface_t* surface = m_canvas.GetCairoSurface();
        if (!surface) return;
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + ptrdiff_t(y) * stride);
            for (int x = 0; x < w; ++x)
                if (row[x] >> 24) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        }
        if (x1 < 0) return;
        const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
        // Bottom-up premultiplied BGRA, as the alpha blend record takes it (and as Cairo keeps it).
        std::vector<char> rows(size_t(bw) * size_t(bh) * 4);
        for (int y = 0; y < bh; ++y) {
            unsigned char* src = data + ptrdiff_t(y0 + y) * stride + ptrdiff_t(x0) * 4;
            std::memcpy(rows.data() + size_t(bh - 1 - y) * size_t(bw) * 4, src, size_t(bw) * 4);
            std::memset(src, 0, size_t(bw) * 4);
        }
        cairo_surface_mark_dirty(surface);
        const U_BITMAPINFOHEADER header = bitmapinfoheader_set(bw, bh, 1, 32, U_BI_RGB, uint32_t(rows.size()), 3780, 3780, 0, 0);
        PU_BITMAPINFO bmi = bitmapinfo_set(header, nullptr);
        U_BLEND blend;
        blend.Operation = 0;
        blend.Flags = 0;
        blend.Global = 255;
        blend.Op = U_AC_SRC_ALPHA;
        const int lx = m_frame.X + x0, ly = m_frame.Y + y0;
        const U_RECTL bounds = rectl_set(pointl_set(lx, ly), pointl_set(lx + bw - 1, ly + bh - 1));
        m_emf.ok = m_emf.ok && bmi;
        if (bmi)
            m_emf.Append(U_EMRALPHABLEND_set(bounds, pointl_set(int32_t(lx * kSub), int32_t(ly * kSub)),
                                             pointl_set(int32_t(bw * kSub), int32_t(bh * kSub)), pointl_set(0, 0),
                                             pointl_set(bw, bh), xform_set(1, 0, 0, 1, 0, 0), colorref_set(0, 0, 0),
                                             U_DIB_RGB_COLORS, blend, bmi, uint32_t(rows.size()), rows.data()));
        std::free(bmi);
    }

private:
    static U_COLORREF ColorOf(const Gdiplus::Color& c) { return colorref_set(c.GetR(), c.GetG(), c.GetB()); }

    void SetFillMode(uint32_t mode) {
        if (mode == m_fillMode) return;
        m_emf.Append(U_EMRSETPOLYFILLMODE_set(mode));
        m_fillMode = mode;
    }

    // The path's figures between a begin-path and an end-path record, in logical units; answers
    // their bounds in device units.
    U_RECTL PathRecords(const Gdiplus::GraphicsPath& path, const double* m) {
        const int n = path.GetPointCount();
        std::vector<Gdiplus::PointF> points(static_cast<size_t>(n));
        std::vector<Gdiplus::BYTE> types(static_cast<size_t>(n));
        path.GetPathPoints(points.data(), n);
        path.GetPathTypes(types.data(), n);
        double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
        auto logical = [&](const Gdiplus::PointF& p) {
            const double x = m[0] * p.X + m[2] * p.Y + m[4] + m_frame.X, y = m[1] * p.X + m[3] * p.Y + m[5] + m_frame.Y;
            bx0 = std::min(bx0, x), by0 = std::min(by0, y), bx1 = std::max(bx1, x), by1 = std::max(by1, y);
            auto clamp = [](double v) { return int32_t(std::clamp(std::lround(v * kSub), long(INT32_MIN / 2), long(INT32_MAX / 2))); };
            return pointl_set(clamp(x), clamp(y));
        };
        m_emf.Append(U_EMRBEGINPATH_set());
        std::vector<U_POINTL> run;
        int runType = -1;
        const U_RECTL none = rectl_set(pointl_set(0, 0), pointl_set(-1, -1));
        auto flush = [&] {
            if (run.empty()) return;
            m_emf.Append(runType == Gdiplus::PathPointTypeBezier
                             ? U_EMRPOLYBEZIERTO_set(none, uint32_t(run.size()), run.data())
                             : U_EMRPOLYLINETO_set(none, uint32_t(run.size()), run.data()));
            run.clear();
        };
        for (int i = 0; i < n; ++i) {
            const int type = types[size_t(i)] & Gdiplus::PathPointTypePathTypeMask;
            const U_POINTL p = logical(points[size_t(i)]);
            if (type == Gdiplus::PathPointTypeStart) {
                flush();
                m_emf.Append(U_EMRMOVETOEX_set(p));
            } else {
                if (type != runType) flush();
                runType = type;
                run.push_back(p);
            }
            if (types[size_t(i)] & Gdiplus::PathPointTypeCloseSubpath) {
                flush();
                m_emf.Append(U_EMRCLOSEFIGURE_set());
            }
        }
        flush();
        m_emf.Append(U_EMRENDPATH_set());
        if (bx1 < bx0) return none;
        return rectl_set(pointl_set(int32_t(std::floor(bx0)), int32_t(std::floor(by0))),
                         pointl_set(int32_t(std::ceil(bx1)), int32_t(std::ceil(by1))));
    }

    Emf& m_emf;
    Gdiplus::Bitmap& m_canvas;
    Gdiplus::Rect m_frame;
    bool m_painted = false;
    uint32_t m_fillMode = 0;
    uint32_t m_miter = 10;  // the device context's own
};

}  // namespace

bool WriteEmf(const std::string& path, const Gdiplus::Rect& frame, const std::function<void(Gdiplus::Graphics&)>& draw) {
    if (frame.Width <= 0 || frame.Height <= 0 || int64_t(frame.Width) * frame.Height > kMaxCanvasPixels) return false;
    // Logical coordinates are kept in 32 bits at a sixteenth of a unit.
    if (std::fabs(double(frame.X)) + frame.Width > kMaxLogical || std::fabs(double(frame.Y)) + frame.Height > kMaxLogical)
        return false;
    Gdiplus::Bitmap canvas(frame.Width, frame.Height);
    if (canvas.GetLastStatus() != Gdiplus::Ok || !canvas.GetCairoSurface()) return false;
    Emf emf;
    if (!emf.Start(path, frame)) return false;
    // Logical units are sixteenths of the frame's units: the window is the frame at sixteen times its size.
    const int sub = int(kSub);
    emf.Append(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    emf.Append(U_EMRSETWINDOWORGEX_set(pointl_set(frame.X * sub, frame.Y * sub)));
    emf.Append(U_EMRSETWINDOWEXTEX_set(sizel_set(frame.Width * sub, frame.Height * sub)));
    emf.Append(U_EMRSETVIEWPORTORGEX_set(pointl_set(frame.X, frame.Y)));
    emf.Append(U_EMRSETVIEWPORTEXTEX_set(sizel_set(frame.Width, frame.Height)));
    EmfRecorder recorder(emf, canvas, frame);
    {
        Gdiplus::Graphics g(&canvas);
        g.Clear(Gdiplus::Color(0x00FFFFFF));
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        g.TranslateTransform(float(-frame.X), float(-frame.Y));
        g.SetRecorder(&recorder);
        draw(g);
        g.SetRecorder(nullptr);
    }
    recorder.Flush();
    return emf.Finish();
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
