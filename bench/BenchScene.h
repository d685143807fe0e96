#pragma once
// The scene of the drawing benchmarks: 10,000 rectangles and stars with mixed fills (solid, hatch,
// linear gradient, tiled picture, bell-blended custom gradient) and an outline, laid out on a
// 1920 x 1080 area, and the same paths drawn with Cairo directly as the baseline.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/model/DrawObj.h"

namespace bench {

using Gdiplus::Color;
using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;


inline constexpr int kObjects = 10000;
inline constexpr int kWidth = 1920, kHeight = 1080;
inline constexpr int kPicture = 32;
inline constexpr float kLineWidth = 2;

// A shape as the shape classes build theirs: the path is made once, and every paint takes a
// temporary copy of it for the passes.
class BenchShape : public CDrawObj {
public:
    BenchShape(std::vector<PointF> points) : m_points(std::move(points)) {
        m_path.AddPolygon(m_points.data(), static_cast<int>(m_points.size()));
    }
    void Draw(Gdiplus::Graphics* g) override {
        const auto state = g->BeginContainer();
        g->MultiplyTransform(&m_matTransform);
        g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
        GraphicsPath path(m_path);
        FillPath(g, &path, m_fill);
        DrawOutline(g, &path, m_line);
        g->EndContainer(state);
        DrawHandleMarks(g);
    }
    const std::vector<PointF>& Points() const { return m_points; }

private:
    std::vector<PointF> m_points;
    GraphicsPath m_path;
};

struct Scene {
    std::vector<std::unique_ptr<BenchShape>> shapes;
    std::unique_ptr<Gdiplus::Bitmap> picture;
};

inline uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// The same scene every time: rectangles and five-pointed stars of 20 to 120 units.
inline Scene MakeScene() {
    return [] {
        Scene s;
        s.picture = std::make_unique<Gdiplus::Bitmap>(kPicture, kPicture);
        for (int y = 0; y < kPicture; ++y)
            for (int x = 0; x < kPicture; ++x)
                s.picture->SetPixel(x, y, Color(((x / 8 + y / 8) % 2) ? 0xFF3060C0 : 0xFFF0D040));
        uint32_t seed = 12345;
        for (int i = 0; i < kObjects; ++i) {
            const float w = 20 + Next(seed) % 100, h = 20 + Next(seed) % 100;
            const float x = Next(seed) % (kWidth - 120), y = Next(seed) % (kHeight - 120);
            std::vector<PointF> pts;
            if (i % 2 == 0) {
                pts = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            } else {
                const float cx = x + w / 2, cy = y + h / 2, outer = std::min(w, h) / 2, inner = outer * 0.4f;
                for (int k = 0; k < 10; ++k) {
                    const double a = -M_PI / 2 + k * M_PI / 5;
                    const float r = k % 2 ? inner : outer;
                    pts.emplace_back(cx + r * float(std::cos(a)), cy + r * float(std::sin(a)));
                }
            }
            auto shape = std::make_unique<BenchShape>(std::move(pts));
            shape->SetBoundRect(RectF(x, y, w, h));
            FillStruct& fill = shape->m_fill.Edit();
            const Color fore(0xFF000000 | (Next(seed) & 0xFFFFFF)), back(0xFF000000 | (Next(seed) & 0xFFFFFF));
            fill.m_Brush.SetFillColor(fore);
            fill.m_Brush.SetPatternColor(back);
            fill.m_Custom.SetFillColor(fore);
            fill.m_Custom.SetPatternColor(back);
            switch (i % 5) {
            case 0: fill.SetFillType(0); fill.m_Brush.SetFillType(1); break;                 // solid
            case 1: fill.SetFillType(0); fill.m_Brush.SetFillType(2 + (i / 5) % 4); break;   // hatch
            case 2: fill.SetFillType(0); fill.m_Brush.SetFillType(54); break;                // gradient
            case 3: fill.SetFillType(1); fill.m_Texture.SetBitmap(s.picture.get()); break;   // picture
            default: fill.SetFillType(2); fill.m_Custom.SetStyle(2); break;                  // bell blend
            }
            shape->m_line.Edit().SetLineStyle(1);
            shape->m_line.Edit().SetLineWidth(kLineWidth);
            shape->m_line.Edit().SetLineColor(Color(0xFF000000));
            s.shapes.push_back(std::move(shape));
        }
        return s;
    }();
}

inline Scene& TheScene() {
    static Scene scene = MakeScene();
    return scene;
}

inline void SetRgba(cairo_pattern_t* p, double offset, Color c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0,
                                      c.GetA() / 255.0);
}

// The scene's paths, paints and pen straight on Cairo: solid colour, an 8 x 8 repeating tile for the
// hatches, a two-stop linear gradient, the picture repeated, a three-stop gradient for the bell.
inline void DrawSceneWithCairo(cairo_t* cr, Scene& scene) {
    cairo_surface_t* picture = scene.picture->GetCairoSurface();
    for (size_t i = 0; i < scene.shapes.size(); ++i) {
        const BenchShape& shape = *scene.shapes[i];
        const FillStruct& fill = shape.m_fill;
        const auto& pts = shape.Points();
        double x0 = pts[0].X, y0 = pts[0].Y, x1 = x0, y1 = y0;
        cairo_new_path(cr);
        cairo_move_to(cr, pts[0].X, pts[0].Y);
        for (size_t k = 1; k < pts.size(); ++k) {
            cairo_line_to(cr, pts[k].X, pts[k].Y);
            x0 = std::min<double>(x0, pts[k].X);
            y0 = std::min<double>(y0, pts[k].Y);
            x1 = std::max<double>(x1, pts[k].X);
            y1 = std::max<double>(y1, pts[k].Y);
        }
        cairo_close_path(cr);
        const Color fore = fill.m_Brush.GetFillColor(), back = fill.m_Brush.GetPatternColor();
        cairo_pattern_t* p = nullptr;
        switch (i % 5) {
        case 0: p = cairo_pattern_create_rgba(fore.GetR() / 255.0, fore.GetG() / 255.0, fore.GetB() / 255.0, 1); break;
        case 1: {
            cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
            cairo_t* t = cairo_create(tile);
            cairo_set_source_rgb(t, back.GetR() / 255.0, back.GetG() / 255.0, back.GetB() / 255.0);
            cairo_paint(t);
            cairo_set_source_rgb(t, fore.GetR() / 255.0, fore.GetG() / 255.0, fore.GetB() / 255.0);
            cairo_rectangle(t, 0, 0, 8, 1);
            cairo_fill(t);
            cairo_destroy(t);
            p = cairo_pattern_create_for_surface(tile);
            cairo_surface_destroy(tile);
            cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
            cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
            break;
        }
        case 2:
            p = cairo_pattern_create_linear(x0, 0, x1, 0);
            SetRgba(p, 0, fore);
            SetRgba(p, 1, back);
            break;
        case 3:
            p = cairo_pattern_create_for_surface(picture);
            cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
            break;
        default:
            p = cairo_pattern_create_linear(x0, 0, x1, 0);
            SetRgba(p, 0, fore);
            SetRgba(p, 0.5, back);
            SetRgba(p, 1, fore);
            break;
        }
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, kLineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_stroke(cr);
    }
}

// The share of the surface's pixels (every 7th in each direction) that are not white: a paint that
// drew nothing must not pass for a fast one.
inline double PaintedShare(const Gdiplus::Bitmap& surface) {
    int painted = 0, seen = 0;
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7) {
            Color c;
            surface.GetPixel(x, y, &c);
            painted += (c.GetValue() | 0xFF000000) != 0xFFFFFFFF;
            ++seen;
        }
    return double(painted) / seen;
}

// Ends the benchmark with an error when the surface shows less than the scene covers.
inline void CheckPainted(benchmark::State& state, const Gdiplus::Bitmap& surface) {
    const double share = PaintedShare(surface);
    state.counters["painted_share"] = share;
    if (share < 0.5)
        state.SkipWithError("the surface does not show the scene");
}

// The baseline benchmark: the scene on a white 1920 x 1080 surface, straight on Cairo.
inline void RunCairoBaseline(benchmark::State& state) {
    Scene& scene = TheScene();
    Gdiplus::Bitmap surface(kWidth, kHeight);
    cairo_t* cr = cairo_create(surface.GetCairoSurface());
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        DrawSceneWithCairo(cr, scene);
        cairo_surface_flush(surface.GetCairoSurface());
    }
    cairo_destroy(cr);
    CheckPainted(state, surface);
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// Repetitions of one paint are few and slow: a fixed number of them per repetition.
inline constexpr int kPaintsPerRepetition = 4;

}  // namespace bench
