#pragma once
// Helpers of the shape tests: a white picture to draw figures into, solid records, and the bytes of
// a record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "editor/model/DeviceContext.h"
#include "editor/model/DrawObj.h"
#include "platform/Archive.h"

namespace ShapeTest {

constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
constexpr Gdiplus::ARGB kBlue = 0xFF0000FF;
constexpr Gdiplus::ARGB kBlack = 0xFF000000;

// A white w x h picture; Paint draws on it through a Graphics, PaintDC through a device context.
struct Picture {
    Picture(int w, int h) : bmp(w, h) {
        Gdiplus::Graphics g(&bmp);
        g.Clear(Gdiplus::Color(kWhite));
    }
    template <class F> void Paint(F&& draw) {
        Gdiplus::Graphics g(&bmp);
        draw(&g);
    }
    template <class F> void PaintDC(F&& draw) {
        Gdiplus::Graphics g(&bmp);
        CDC dc(g.GetCairo());
        draw(&dc);
    }
    Gdiplus::ARGB At(int x, int y) const {
        Gdiplus::Color c;
        bmp.GetPixel(x, y, &c);
        return c.GetValue();
    }
    // The number of pixels in the column x from y0 to y1 (inclusive) that are not white.
    int InkInColumn(int x, int y0, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y) n += At(x, y) != kWhite;
        return n;
    }
    Gdiplus::Bitmap bmp;
};

// A figure filled with 'fill', outlined 'width' wide in 'line' (no outline for width 0), no shadow.
inline void Paint(CDrawObj& o, Gdiplus::ARGB fill, Gdiplus::ARGB line, float width) {
    o.m_fill.Edit().SetFillType(0);
    o.m_fill.Edit().m_Brush.SetFillType(1);
    o.m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(fill));
    o.m_line.Edit().SetLineStyle(width > 0 ? 1 : 0);
    o.m_line.Edit().SetLineWidth(width);
    // As the property bar sets it: the line is painted by its brush, which the record stores.
    o.m_line.Edit().SetLineColor(Gdiplus::Color(line | 0xFF000000));
    o.SetLineColor(Gdiplus::Color(line).ToCOLORREF());
    o.m_shadow.Edit().SetShadowStyle(0);
}

// A solid black shadow of style 1 moved by (dx, dy).
inline void BlackShadow(CDrawObj& o, float dx, float dy) {
    o.m_shadow.Edit().SetShadowStyle(1);
    o.m_shadow.Edit().SetShadowType(0);
    o.m_shadow.Edit().SetXOffsert(dx);
    o.m_shadow.Edit().SetYOffsert(dy);
    o.m_shadow.Edit().m_Brush.SetFillType(1);
    o.m_shadow.Edit().m_Brush.SetFillColor(Gdiplus::Color(kBlack));
}

// Within 'tolerance' of the colour in each channel (anti-aliased edges).
inline bool Near(Gdiplus::ARGB a, Gdiplus::ARGB b, int tolerance = 16) {
    for (int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

inline std::vector<uint8_t> Stored(CDrawObj& obj) {
    CArchive ar;
    obj.Serialize(ar);
    return ar.GetBuffer();
}

// Little-endian byte builders.
inline void PutI32(std::vector<uint8_t>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
inline void PutF64(std::vector<uint8_t>& b, double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

inline void ExpectNear(Gdiplus::PointF a, Gdiplus::PointF b, float eps = 1e-3f) {
    EXPECT_NEAR(a.X, b.X, eps);
    EXPECT_NEAR(a.Y, b.Y, eps);
}
inline void ExpectNear(const Gdiplus::RectF& a, const Gdiplus::RectF& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.X, b.X, eps);
    EXPECT_NEAR(a.Y, b.Y, eps);
    EXPECT_NEAR(a.Width, b.Width, eps);
    EXPECT_NEAR(a.Height, b.Height, eps);
}

inline bool Finite(const Gdiplus::RectF& r) {
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

}  // namespace ShapeTest
