/*
 * Walks text along a flattened guide with a single number, the fractional vertex index. LayoutText
 * splits the text into character codes and hands each to PlaceGlyph, which measures the glyph,
 * asks IndexAtDistance where its chord ends and maps the outline onto that chord. Each glyph
 * starts where the previous one ended, and a negative position ends the walk.
 */
#include "editor/model/PathTextLayout.h"

#include <cmath>

#include "platform/TextCodec.h"

using Gdiplus::PointF;

CPathTextLayout::CPathTextLayout(const Gdiplus::GraphicsPath* guide, float flatness)
    : m_pPath(guide ? guide->Clone() : new Gdiplus::GraphicsPath()) {
    m_pPath->Flatten(nullptr, flatness);
}

CPathTextLayout::~CPathTextLayout() { m_pPath.reset(); }

float CPathTextLayout::PointAtDistance(PointF a, PointF b, PointF c, float r2) {
    const float ax = a.X - c.X, ay = a.Y - c.Y;
    const float bx = b.X - c.X, by = b.Y - c.Y;
    const float a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    if (a2 > r2 && b2 > r2) return -1;
    if (a2 < r2 && b2 < r2) return -1;
    const float dx = b.X - a.X, dy = b.Y - a.Y;
    const float alpha = dx * dx + dy * dy;
    const float beta = 2 * (ax * dx + ay * dy);
    const float gamma = a2 - r2;
    const float disc = beta * beta - 4 * alpha * gamma;
    if (disc == 0) return -beta / (2 * alpha);
    if (disc < 0) return -1;
    const float root = std::sqrt(disc);
    const float t1 = (-beta - root) / (2 * alpha), t2 = (-beta + root) / (2 * alpha);
    if (t2 >= 0 && t2 <= 1) return t1 >= 0 ? t1 : t2;
    return (t1 >= 0 && t1 <= 1) ? t1 : -1;
}

PointF CPathTextLayout::PointAtIndex(float x) const {
    if (!(x >= 0)) return PointF(0, 0);
    const auto& pts = m_pPath->Points();
    const double i = std::floor(x);
    // The size becomes a double before 1 is taken off, so an empty path gives -1 instead of
    // wrapping around. The last vertex is refused too, since none follows it.
    if (i >= static_cast<double>(pts.size()) - 1) return PointF(0, 0);
    const auto k = static_cast<size_t>(i);
    const float f = x - static_cast<float>(i);
    return PointF(pts[k].X + f * (pts[k + 1].X - pts[k].X), pts[k].Y + f * (pts[k + 1].Y - pts[k].Y));
}

float CPathTextLayout::IndexAtDistance(float x, float d) const {
    if (!(x >= 0)) return -1;
    const auto& pts = m_pPath->Points();
    const auto n = static_cast<long long>(pts.size());
    const double fi = std::floor(x);
    if (fi >= static_cast<double>(n - 1)) return -1;
    long long i = static_cast<long long>(fi);
    const PointF p = PointAtIndex(x);
    auto dist = [](PointF u, PointF v) { return std::sqrt((u.X - v.X) * (u.X - v.X) + (u.Y - v.Y) * (u.Y - v.Y)); };
    const float s1 = dist(p, pts[i + 1]);
    // The chord ends within this segment, whose length is s0 + s1. From x = 0.2 on a first segment
    // 10 long, with d = 3, s1 is 8 and s0 is 2: 1 - 5 / 10 = 0.5.
    if (s1 * s1 > d * d) {
        const float s0 = dist(p, pts[i]);
        return static_cast<float>(i + 1) - (s1 - d) / (s0 + s1);
    }
    float t = -1;
    // The negated test also steps over the NaN that two equal points exactly d away produce.
    do {
        ++i;
        if (i >= n - 1) return -1;
        t = PointAtDistance(pts[i], pts[i + 1], p, d * d);
    } while (!(t >= 0));
    return static_cast<float>(i) + t;
}

float CPathTextLayout::PlaceGlyph(uint32_t code, uint32_t next, Gdiplus::GraphicsPath* out, float x, float spacing) {
    Gdiplus::GraphicsPath glyph;
    PointF pen(0, 0);
    GetStringPath(code, next, pen, &glyph);
    const float w = pen.X + pen.Y + spacing;
    if (w == 0 || std::isnan(w)) return -1;
    const float t = IndexAtDistance(x, w);
    if (t < 0) return t;
    const PointF a = PointAtIndex(x), b = PointAtIndex(t);
    const float cosA = (b.X - a.X) / w, sinA = (b.Y - a.Y) / w;
    const float k = m_fRotateFactor;
    // A chord of (6, 8) with w = 10 gives (0.6, 0.8, -0.8, 0.6) at k = 1, a plain rotation, and
    // (0.6, 0.8, 0, 1) at k = 0.
    Gdiplus::Matrix place(cosA, sinA, -k * sinA, (cosA - 1) * k + 1, a.X, a.Y);
    glyph.Transform(&place);
    // A glyph without an outline adds nothing, yet the position still moves on.
    if (out && glyph.GetPointCount() > 0) {
        out->StartFigure();
        out->AddPath(&glyph, false);
    }
    return t;
}

namespace {

// The code of the character at 'i' in 8-bit text (advancing i), 0 at the end. A lead byte with no
// trail byte after it is a code of its own.
uint32_t NextCode(const std::string& text, size_t& i) {
    if (i >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80 || i >= text.size()) return lead;
    const auto trail = static_cast<unsigned char>(text[i++]);
    return lead * 256u + trail;
}

}  // namespace

int CPathTextLayout::LayoutText(Gdiplus::GraphicsPath* out, const std::string& text, float spacing) {
    if (out) out->SetFillMode(Gdiplus::FillModeWinding);
    const std::string bytes = TextCodec::IsValidUtf8(text) ? TextCodec::Utf8ToGbk(text) : text;
    float x = 0;
    size_t i = 0;
    while (i < bytes.size() && x >= 0) {
        const uint32_t code = NextCode(bytes, i);
        // The lookahead runs on a copy of the index, so the next character is not consumed.
        size_t j = i;
        const uint32_t next = NextCode(bytes, j);
        x = PlaceGlyph(code, next, out, x, spacing);
    }
    return 1;
}

int CPathTextLayout::LayoutText(Gdiplus::GraphicsPath* out, const std::string& text, float /*start*/, float spacing) {
    return LayoutText(out, text, spacing);
}
