#include "platform/Metafile.h"

extern "C" {
#include <uemf.h>
#include <uwmf.h>
}

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ClampedInt.h"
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
        // The library leaves the file open when the metafile was not finished.
        if (et && et->fp) std::fclose(et->fp);
        if (et) emf_free(&et);
        if (eht) emf_htable_free(&eht);
    }
    bool Start(const std::string& path, const Gdiplus::Rect& frame) {
        if (emf_start(path.c_str(), 1000000, 250000, &et)) return false;
        // The library writes the whole metafile at once and does not look at the close: unbuffered,
        // that write fails where the disk does.
        std::setvbuf(et->fp, nullptr, _IONBF, 0);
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

// Logical units of the vector metafiles per frame unit: coordinates keep a sixteenth of a pixel
// (WMF: as much of that as its 16-bit coordinates allow).
constexpr int kSub = 16;

U_COLORREF ColorOf(const Gdiplus::Color& c) { return colorref_set(c.GetR(), c.GetG(), c.GetB()); }

// A pen that a plain metafile pen draws the same: one colour, one cap at both ends, no dashes, under
// a transform that keeps circles round.
struct PlainPen {
    Gdiplus::Color colour;
    uint32_t cap = 0, join = 0;
    double width = 1;  // in device pixels, at least one (thinner pens draw one pixel wide, as on the screen)
};

bool PlainPenOf(const Gdiplus::Pen& pen, const double* device, PlainPen& out) {
    if (const Gdiplus::Brush* b = pen.BrushPtr()) {
        if (b->GetType() != Gdiplus::BrushTypeSolidColor) return false;
        static_cast<const Gdiplus::SolidBrush*>(b)->GetColor(&out.colour);
    } else {
        pen.GetColor(&out.colour);
    }
    if (pen.CustomStartCap() || pen.CustomEndCap() || pen.GetStartCap() != pen.GetEndCap() ||
        pen.GetDashStyle() != Gdiplus::DashStyleSolid)
        return false;
    switch (pen.GetStartCap()) {
        case Gdiplus::LineCapFlat: out.cap = U_PS_ENDCAP_FLAT; break;
        case Gdiplus::LineCapSquare: out.cap = U_PS_ENDCAP_SQUARE; break;
        case Gdiplus::LineCapRound: out.cap = U_PS_ENDCAP_ROUND; break;
        default: return false;
    }
    switch (pen.GetLineJoin()) {
        case Gdiplus::LineJoinRound: out.join = U_PS_JOIN_ROUND; break;
        case Gdiplus::LineJoinBevel: out.join = U_PS_JOIN_BEVEL; break;
        default: out.join = U_PS_JOIN_MITER; break;
    }
    const double a = device[0], b = device[1], c = device[2], d = device[3];
    const double scale = std::sqrt(std::fabs(a * d - b * c));
    const double tol = 1e-4 * std::max(1.0, scale);
    const bool conformal = (std::fabs(a - d) <= tol && std::fabs(b + c) <= tol) || (std::fabs(a + d) <= tol && std::fabs(b - c) <= tol);
    out.width = std::max(1.0, double(pen.GetWidth()) * scale);
    return conformal;
}

// Takes the fills and strokes of a Graphics painting on 'canvas'; what it or its format declines is
// painted on the canvas and sent as a picture of the painted area before the next vector record
// (and at the end), so the drawing order holds.
class CanvasRecorder : public Gdiplus::GraphicsRecorder {
public:
    CanvasRecorder(Gdiplus::Bitmap& canvas, const Gdiplus::Rect& frame) : m_canvas(canvas), m_frame(frame) {}

    bool Fill(const Gdiplus::Brush& brush, const Gdiplus::GraphicsPath& path, const double* device) override {
        if (brush.GetType() != Gdiplus::BrushTypeSolidColor) return false;
        Gdiplus::Color c;
        static_cast<const Gdiplus::SolidBrush&>(brush).GetColor(&c);
        if (c.GetA() == 0) return true;  // paints nothing
        Flush();
        return FillSolid(c, path, device);
    }

    bool Stroke(const Gdiplus::Pen& pen, const Gdiplus::GraphicsPath& path, const double* device) override {
        PlainPen plain;
        if (!PlainPenOf(pen, device, plain)) return false;
        if (plain.colour.GetA() == 0) return true;
        Flush();
        return StrokePlain(plain, path, device, pen.GetMiterLimit());
    }

    void Drawing() override { m_painted = true; }

    // Sends what was painted on the canvas as one picture and clears the canvas.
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
        Picture(x0, y0, x1 - x0 + 1, y1 - y0 + 1, data + ptrdiff_t(y0) * stride + ptrdiff_t(x0) * 4, stride);
        for (int y = y0; y <= y1; ++y) std::memset(data + ptrdiff_t(y) * stride + ptrdiff_t(x0) * 4, 0, size_t(x1 - x0 + 1) * 4);
        cairo_surface_mark_dirty(surface);
    }

protected:
    // False when the format cannot hold the figure (then it is painted on the canvas).
    virtual bool FillSolid(const Gdiplus::Color& c, const Gdiplus::GraphicsPath& path, const double* device) = 0;
    virtual bool StrokePlain(const PlainPen& pen, const Gdiplus::GraphicsPath& path, const double* device, double miter) = 0;
    // The canvas' premultiplied pixels of the area at (x, y) (canvas pixels), top row first.
    virtual void Picture(int x, int y, int w, int h, const unsigned char* pixels, int stride) = 0;

    Gdiplus::Bitmap& m_canvas;
    Gdiplus::Rect m_frame;
    bool m_painted = false;
};

// Paints 'draw' through the recorder on a canvas of the frame's size; the recorder gets device
// coordinates of the canvas (frame units less the frame's corner).
template <class Recorder>
void Record(Recorder& recorder, Gdiplus::Bitmap& canvas, const Gdiplus::Rect& frame,
            const std::function<void(Gdiplus::Graphics&)>& draw) {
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
}

class EmfRecorder : public CanvasRecorder {
public:
    EmfRecorder(Emf& emf, Gdiplus::Bitmap& canvas, const Gdiplus::Rect& frame) : CanvasRecorder(canvas, frame), m_emf(emf) {}

protected:
    bool FillSolid(const Gdiplus::Color& c, const Gdiplus::GraphicsPath& path, const double* device) override {
        uint32_t ih = 0;
        m_emf.Append(createbrushindirect_set(&ih, m_emf.eht, logbrush_set(U_BS_SOLID, ColorOf(c), 0)));
        m_emf.Append(selectobject_set(ih, m_emf.eht));
        m_emf.Append(U_EMRSELECTOBJECT_set(U_NULL_PEN));
        const uint32_t mode = path.GetFillMode() == Gdiplus::FillModeWinding ? U_WINDING : U_ALTERNATE;
        if (mode != m_fillMode) {
            m_emf.Append(U_EMRSETPOLYFILLMODE_set(mode));
            m_fillMode = mode;
        }
        const U_RECTL box = PathRecords(path, device);
        m_emf.Append(U_EMRFILLPATH_set(box));
        m_emf.Append(U_EMRSELECTOBJECT_set(U_NULL_BRUSH));
        m_emf.Append(deleteobject_set(&ih, m_emf.eht));
        return true;
    }

    bool StrokePlain(const PlainPen& pen, const Gdiplus::GraphicsPath& path, const double* device, double miterLimit) override {
        PU_EXTLOGPEN elp = extlogpen_set(U_PS_GEOMETRIC | U_PS_SOLID | pen.cap | pen.join, uint32_t(std::lround(pen.width * kSub)),
                                         U_BS_SOLID, ColorOf(pen.colour), 0, 0, nullptr);
        uint32_t ih = 0;
        m_emf.ok = m_emf.ok && elp;
        if (elp) m_emf.Append(extcreatepen_set(&ih, m_emf.eht, nullptr, 0, nullptr, elp));
        std::free(elp);
        m_emf.Append(selectobject_set(ih, m_emf.eht));
        const uint32_t miter = uint32_t(std::lround(std::max(1.0, miterLimit)));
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

    // An alpha blend of bottom-up premultiplied BGRA rows (as Cairo keeps them).
    void Picture(int x, int y, int w, int h, const unsigned char* pixels, int stride) override {
        std::vector<char> rows(size_t(w) * size_t(h) * 4);
        for (int r = 0; r < h; ++r)
            std::memcpy(rows.data() + size_t(h - 1 - r) * size_t(w) * 4, pixels + ptrdiff_t(r) * stride, size_t(w) * 4);
        const U_BITMAPINFOHEADER header = bitmapinfoheader_set(w, h, 1, 32, U_BI_RGB, uint32_t(rows.size()), 3780, 3780, 0, 0);
        PU_BITMAPINFO bmi = bitmapinfo_set(header, nullptr);
        U_BLEND blend;
        blend.Operation = 0;
        blend.Flags = 0;
        blend.Global = 255;
        blend.Op = U_AC_SRC_ALPHA;
        const int lx = m_frame.X + x, ly = m_frame.Y + y;
        const U_RECTL bounds = rectl_set(pointl_set(lx, ly), pointl_set(lx + w - 1, ly + h - 1));
        m_emf.ok = m_emf.ok && bmi;
        if (bmi)
            m_emf.Append(U_EMRALPHABLEND_set(bounds, pointl_set(lx * kSub, ly * kSub), pointl_set(w * kSub, h * kSub),
                                             pointl_set(0, 0), pointl_set(w, h), xform_set(1, 0, 0, 1, 0, 0),
                                             colorref_set(0, 0, 0), U_DIB_RGB_COLORS, blend, bmi, uint32_t(rows.size()),
                                             rows.data()));
        std::free(bmi);
    }

private:
    // The path's figures between a begin-path and an end-path record, in logical units; answers
    // their bounds in frame units.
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
            m_emf.Append(runType == Gdiplus::PathPointTypeBezier ? U_EMRPOLYBEZIERTO_set(none, uint32_t(run.size()), run.data())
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
        return rectl_set(pointl_set(ClampedInt(std::floor(bx0)), ClampedInt(std::floor(by0))),
                         pointl_set(ClampedInt(std::ceil(bx1)), ClampedInt(std::ceil(by1))));
    }

    Emf& m_emf;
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
    emf.Append(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    emf.Append(U_EMRSETWINDOWORGEX_set(pointl_set(frame.X * kSub, frame.Y * kSub)));
    emf.Append(U_EMRSETWINDOWEXTEX_set(sizel_set(frame.Width * kSub, frame.Height * kSub)));
    emf.Append(U_EMRSETVIEWPORTORGEX_set(pointl_set(frame.X, frame.Y)));
    emf.Append(U_EMRSETVIEWPORTEXTEX_set(sizel_set(frame.Width, frame.Height)));
    EmfRecorder recorder(emf, canvas, frame);
    Record(recorder, canvas, frame, draw);
    return emf.Finish();
}

namespace {

// A Windows metafile being written: the placeable header and the metafile header by Start, the end
// record by Finish.
struct Wmf {
    WMFTRACK* wt = nullptr;
    WMFHANDLES* wht = nullptr;
    bool ok = false;

    ~Wmf() {
        if (wt && wt->fp) std::fclose(wt->fp);  // not finished: the library leaves it open
        if (wt) wmf_free(&wt);
        if (wht) wmf_htable_free(&wht);
    }
    // 'inch' is the logical units per inch.
    bool Start(const std::string& path, const Gdiplus::Rect& frame, unsigned inch) {
        if (wmf_start(path.c_str(), 1000000, 250000, &wt)) return false;
        std::setvbuf(wt->fp, nullptr, _IONBF, 0);  // as for an enhanced metafile
        if (wmf_htable_create(128, 128, &wht)) return false;
        U_PAIRF* size = U_PAIRF_set(float(frame.Width / kDpi), float(frame.Height / kDpi));
        char* header = size ? U_WMRHEADER_set(size, inch) : nullptr;
        std::free(size);
        ok = header && !wmf_header_append(reinterpret_cast<U_METARECORD*>(header), wt, 1);
        if (!ok) std::free(header);
        return ok;
    }
    // Appends a record made by a libuemf setter (which frees it); a null record fails the file.
    bool Append(char* record) {
        if (!record) ok = false;
        if (ok && wmf_append(reinterpret_cast<U_METARECORD*>(record), wt, 1)) ok = false;
        if (!ok && record) std::free(record);
        return ok;
    }
    bool Finish() {
        Append(U_WMREOF_set());
        return ok && !wmf_finish(wt);
    }
};

U_POINT16 Point16(int x, int y) {
    U_POINT16 p;
    p.x = int16_t(std::clamp(x, int(INT16_MIN), int(INT16_MAX)));
    p.y = int16_t(std::clamp(y, int(INT16_MIN), int(INT16_MAX)));
    return p;
}

// Curves become polygons: the WMF records have no curves nor paths. A figure's records are limited
// to this many points; a larger one goes in as a picture.
constexpr size_t kMaxWmfPoints = 16000;

class WmfRecorder : public CanvasRecorder {
public:
    WmfRecorder(Wmf& wmf, Gdiplus::Bitmap& canvas, const Gdiplus::Rect& frame, int sub)
        : CanvasRecorder(canvas, frame), m_wmf(wmf), m_sub(sub) {
        // No stock objects here: an empty pen and brush to select between figures.
        m_wmf.Append(wcreatepenindirect_set(&m_nullPen, m_wmf.wht, U_PEN_set(U_PS_NULL, 0, colorref_set(0, 0, 0))));
        m_wmf.Append(wselectobject_set(m_nullPen, m_wmf.wht));
        m_wmf.Append(wcreatebrushindirect_set(&m_nullBrush, m_wmf.wht, U_WLOGBRUSH_set(U_BS_NULL, colorref_set(0, 0, 0), 0)));
        m_wmf.Append(wselectobject_set(m_nullBrush, m_wmf.wht));
    }

protected:
    bool FillSolid(const Gdiplus::Color& c, const Gdiplus::GraphicsPath& path, const double* device) override {
        std::vector<Figure> figures;
        if (!Flatten(path, device, figures)) return false;
        std::vector<uint16_t> counts;
        std::vector<U_POINT16> points;
        for (const auto& f : figures) {
            if (f.points.size() < 3) continue;
            counts.push_back(uint16_t(f.points.size()));
            points.insert(points.end(), f.points.begin(), f.points.end());
        }
        if (counts.empty()) return true;
        uint32_t ih = 0;
        m_wmf.Append(wcreatebrushindirect_set(&ih, m_wmf.wht, U_WLOGBRUSH_set(U_BS_SOLID, ColorOf(c), 0)));
        m_wmf.Append(wselectobject_set(ih, m_wmf.wht));
        const uint16_t mode = path.GetFillMode() == Gdiplus::FillModeWinding ? U_WINDING : U_ALTERNATE;
        if (mode != m_fillMode) {
            m_wmf.Append(U_WMRSETPOLYFILLMODE_set(mode));
            m_fillMode = mode;
        }
        m_wmf.Append(counts.size() == 1 ? U_WMRPOLYGON_set(counts[0], points.data())
                                        : U_WMRPOLYPOLYGON_set(uint16_t(counts.size()), counts.data(), points.data()));
        m_wmf.Append(wselectobject_set(m_nullBrush, m_wmf.wht));
        m_wmf.Append(wdeleteobject_set(&ih, m_wmf.wht));
        return true;
    }

    bool StrokePlain(const PlainPen& pen, const Gdiplus::GraphicsPath& path, const double* device, double) override {
        const long width = std::lround(pen.width * m_sub);
        if (width > INT16_MAX) return false;
        std::vector<Figure> figures;
        if (!Flatten(path, device, figures)) return false;
        uint32_t ih = 0;
        m_wmf.Append(wcreatepenindirect_set(&ih, m_wmf.wht, U_PEN_set(uint16_t(U_PS_SOLID | pen.cap | pen.join), uint16_t(width), ColorOf(pen.colour))));
        m_wmf.Append(wselectobject_set(ih, m_wmf.wht));
        for (const auto& f : figures) {
            if (f.points.empty()) continue;
            const uint16_t n = uint16_t(f.points.size());
            m_wmf.Append(f.closed ? U_WMRPOLYGON_set(n, f.points.data()) : U_WMRPOLYLINE_set(n, f.points.data()));
        }
        m_wmf.Append(wselectobject_set(m_nullPen, m_wmf.wht));
        m_wmf.Append(wdeleteobject_set(&ih, m_wmf.wht));
        return true;
    }

    // No alpha here: a mask ANDed in, then the colours ORed over it (every painted pixel opaque).
    void Picture(int x, int y, int w, int h, const unsigned char* pixels, int stride) override {
        const size_t rowBytes = size_t((24 * w + 31) / 32) * 4;
        std::vector<char> mask(rowBytes * size_t(h), 0), colours(rowBytes * size_t(h), 0);
        for (int r = 0; r < h; ++r) {
            const unsigned char* src = pixels + ptrdiff_t(r) * stride;
            char* m = mask.data() + size_t(h - 1 - r) * rowBytes;
            char* c = colours.data() + size_t(h - 1 - r) * rowBytes;
            for (int i = 0; i < w; ++i) {
                const unsigned a = src[i * 4 + 3];
                for (int k = 0; k < 3; ++k) {
                    m[i * 3 + k] = a ? 0 : char(0xFF);
                    c[i * 3 + k] = a ? char(std::min(255u, (src[i * 4 + k] * 255u + a / 2) / a)) : 0;
                }
            }
        }
        const U_BITMAPINFOHEADER header = bitmapinfoheader_set(w, h, 1, 24, U_BI_RGB, uint32_t(mask.size()), 3780, 3780, 0, 0);
        const U_POINT16 dest = Point16((m_frame.X + x) * m_sub, (m_frame.Y + y) * m_sub), size = Point16(w * m_sub, h * m_sub);
        for (auto [rows, rop] : {std::pair<std::vector<char>*, uint32_t>{&mask, U_SRCAND}, {&colours, U_SRCPAINT}}) {
            PU_BITMAPINFO bmi = bitmapinfo_set(header, nullptr);
            m_wmf.ok = m_wmf.ok && bmi;
            if (bmi)
                m_wmf.Append(U_WMRSTRETCHDIB_set(dest, size, Point16(0, 0), Point16(w, h), U_DIB_RGB_COLORS, rop, bmi,
                                                 uint32_t(rows->size()), rows->data()));
            std::free(bmi);
        }
    }

private:
    struct Figure {
        std::vector<U_POINT16> points;
        bool closed = false;
    };

    // The path's figures as polygons in logical units; false when too large for the records.
    bool Flatten(const Gdiplus::GraphicsPath& path, const double* m, std::vector<Figure>& figures) const {
        std::unique_ptr<Gdiplus::GraphicsPath> flat(path.Clone());
        const Gdiplus::Matrix device{Gdiplus::REAL(m[0]), Gdiplus::REAL(m[1]), Gdiplus::REAL(m[2]),
                                     Gdiplus::REAL(m[3]), Gdiplus::REAL(m[4]), Gdiplus::REAL(m[5])};
        flat->Flatten(&device, 0.25f);
        const int n = flat->GetPointCount();
        if (size_t(n) > kMaxWmfPoints) return false;
        std::vector<Gdiplus::PointF> points(static_cast<size_t>(n));
        std::vector<Gdiplus::BYTE> types(static_cast<size_t>(n));
        flat->GetPathPoints(points.data(), n);
        flat->GetPathTypes(types.data(), n);
        for (int i = 0; i < n; ++i) {
            if ((types[size_t(i)] & Gdiplus::PathPointTypePathTypeMask) == Gdiplus::PathPointTypeStart || figures.empty())
                figures.emplace_back();
            const auto& p = points[size_t(i)];
            figures.back().points.push_back(Point16(int(std::lround((p.X + m_frame.X) * m_sub)), int(std::lround((p.Y + m_frame.Y) * m_sub))));
            if (types[size_t(i)] & Gdiplus::PathPointTypeCloseSubpath) figures.back().closed = true;
        }
        return true;
    }

    Wmf& m_wmf;
    int m_sub;
    uint32_t m_nullPen = 0, m_nullBrush = 0;
    uint16_t m_fillMode = 0;
};

}  // namespace

bool WriteWmf(const std::string& path, Gdiplus::Bitmap& picture, const Gdiplus::Rect& frame) {
    auto fits = [](int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
    if (!fits(frame.X) || !fits(frame.Y) || !fits(int64_t(frame.X) + frame.Width) || !fits(int64_t(frame.Y) + frame.Height))
        return false;
    U_BITMAPINFOHEADER header;
    std::vector<char> rows;
    if (!DibOf(picture, header, rows)) return false;
    Wmf wmf;
    if (!wmf.Start(path, frame, unsigned(kDpi))) return false;
    wmf.Append(U_WMRSETWINDOWORG_set(Point16(frame.X, frame.Y)));
    wmf.Append(U_WMRSETWINDOWEXT_set(Point16(frame.Width, frame.Height)));
    PU_BITMAPINFO bmi = bitmapinfo_set(header, nullptr);
    wmf.ok = wmf.ok && bmi &&
             wmf.Append(U_WMRSTRETCHDIB_set(Point16(frame.X, frame.Y), Point16(frame.Width, frame.Height), Point16(0, 0),
                                            Point16(header.biWidth, header.biHeight), U_DIB_RGB_COLORS, kSrcCopy, bmi,
                                            uint32_t(rows.size()), rows.data()));
    std::free(bmi);
    return wmf.Finish();
}

bool WriteWmf(const std::string& path, const Gdiplus::Rect& frame, const std::function<void(Gdiplus::Graphics&)>& draw) {
    auto fits = [](int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
    if (frame.Width <= 0 || frame.Height <= 0 || !fits(frame.X) || !fits(frame.Y) || !fits(int64_t(frame.X) + frame.Width) ||
        !fits(int64_t(frame.Y) + frame.Height))
        return false;
    // As fine as 16-bit coordinates allow, up to a sixteenth of a unit.
    const int64_t extreme = std::max({int64_t(std::abs(frame.X)), int64_t(std::abs(frame.Y)), int64_t(frame.X) + frame.Width,
                                      int64_t(frame.Y) + frame.Height, int64_t(frame.Width), int64_t(frame.Height), int64_t(1)});
    const int sub = int(std::clamp<int64_t>(INT16_MAX / extreme, 1, kSub));
    Gdiplus::Bitmap canvas(frame.Width, frame.Height);
    if (canvas.GetLastStatus() != Gdiplus::Ok || !canvas.GetCairoSurface()) return false;
    Wmf wmf;
    if (!wmf.Start(path, frame, unsigned(kDpi) * unsigned(sub))) return false;
    wmf.Append(U_WMRSETWINDOWORG_set(Point16(frame.X * sub, frame.Y * sub)));
    wmf.Append(U_WMRSETWINDOWEXT_set(Point16(frame.Width * sub, frame.Height * sub)));
    WmfRecorder recorder(wmf, canvas, frame, sub);
    Record(recorder, canvas, frame, draw);
    return wmf.Finish();
}

}  // namespace Metafile
