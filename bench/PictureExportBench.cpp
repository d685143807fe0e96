// Picture export ("保存图片" to a PNG file, the whole drawing at its own size) of 100,000 rectangles and of
// 100,000 mixed figures (rectangles, ellipses, rounded rectangles, stars, polygons and polylines with
// solid fills and outlines), each beside its baseline: the same figures' paths filled and stroked with
// Cairo directly on a picture of the same size, written with Cairo's PNG writer.
//
// And the PNG writing alone, on the same pictures: the picture the export renders of each drawing, and
// the 10,000 figures with mixed fills of the drawing benchmarks (1920 x 1080), written as the export
// writes them (through the platform's picture saving) beside Cairo's own PNG writer on the same
// surface. Each of our files is read back and must give the picture's pixels exactly; its size is
// set against the size of Cairo's file (size_vs_cairo).
//
// Run: ./bin/PictureExportBench. Five runs each, interleaved in random order, and the ratios of the
// medians at the end. A run that writes no file, a picture that is not the drawing or a file that does
// not give the picture back ends with an error, and the program with a non-zero status. Files go to
// $TMPDIR or /tmp.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "BenchMain.h"
#include "BenchScene.h"
#include "attributes/records/PenAndBrush.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawPencil.h"
#include "editor/view/BoxShapeKinds.h"
#include "editor/view/PictureCommands.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr int kFigures = 100000;
constexpr int kArea = 2000;  // figures of 10 to 60 units over a square of this side

uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

std::string TempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/korvo-export-bench-" + std::to_string(getpid()) + "-" + name;
}

// A box figure as the rectangle tool makes it for its shape code: made at the press point, then
// built or dragged out to the far corner, placed and rebuilt.
CDrawShape* Boxed(CCanvas* layer, int code, RectF r) {
    const BoxShapeKind& kind = FindBoxShapeKind(code);
    std::unique_ptr<CDrawObj> f = CreateBoxShape(kind, layer, PointF(r.X, r.Y));
    const PointF end(r.X + r.Width, r.Y + r.Height);
    if (kind.step == BoxShapeKind::Step::HandleDrag) f->MoveHandleTo(1, end, 1);
    else BuildBoxShape(kind, f.get(), PointF(r.X, r.Y), end);
    f->m_bPlaced = 1;
    return static_cast<CDrawShape*>(f.release());
}

// Rectangle, ellipse, rounded rectangle, star, polygon or polyline (kinds 0 to 5), filled with a
// colour, outlined one unit wide.
CDrawShape* NewFigure(CCanvas* layer, int kind, uint32_t& seed) {
    const float x = float(Next(seed) % (kArea - 60)), y = float(Next(seed) % (kArea - 60));
    const float w = float(10 + Next(seed) % 50), h = float(10 + Next(seed) % 50);
    CDrawShape* f = nullptr;
    switch (kind) {
    case 0: {
        auto* r = new CDrawRect(layer);
        r->CreateRect(RectF(x, y, w, h));
        f = r;
        break;
    }
    case 1: f = Boxed(layer, 12, RectF(x, y, w, h)); break;
    case 2: f = Boxed(layer, 11, RectF(x, y, w, h)); break;
    case 3: f = Boxed(layer, 35, RectF(x, y, w, h)); break;
    default: {
        auto* p = new CDrawPencil(layer);
        for (int k = 0; k < 5; ++k) p->AddPoint(PointF(x + float(Next(seed) % int(w)), y + float(Next(seed) % int(h))));
        if (kind == 4) p->CloseFigure();
        f = p;
        break;
    }
    }
    f->m_text.Edit().SetTextString("");  // no text: the baseline draws none
    f->m_text.Edit().SetRtfTextString("");
    f->m_fill.Edit().SetFillType(0);
    f->m_fill.Edit().m_Brush.SetFillType(1);
    f->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(0xFF000000 | (Next(seed) & 0xFFFFFF)));
    f->RecalcPath();
    return f;
}

// One fill or stroke that the figures hand to the drawing layer: the path, its world -> device matrix,
// the colour and, for a stroke, the pen's width.
struct Op {
    bool stroke = false;
    std::vector<PointF> points;
    std::vector<Gdiplus::BYTE> types;
    bool winding = false;
    double matrix[6] = {};
    Gdiplus::Color colour;
    double width = 0;
};

// Takes the fills and strokes of one paint of the figures instead of drawing them.
class Capture : public Gdiplus::GraphicsRecorder {
public:
    bool Fill(const Gdiplus::Brush& brush, const Gdiplus::GraphicsPath& path, const double* device) override {
        if (brush.GetType() != Gdiplus::BrushTypeSolidColor) return false;
        Op& op = Add(path, device);
        static_cast<const Gdiplus::SolidBrush&>(brush).GetColor(&op.colour);
        return true;
    }
    bool Stroke(const Gdiplus::Pen& pen, const Gdiplus::GraphicsPath& path, const double* device) override {
        Op& op = Add(path, device);
        op.stroke = true;
        pen.GetColor(&op.colour);
        op.width = pen.GetWidth();
        return true;
    }
    void Drawing() override { ++declined; }
    std::vector<Op> ops;
    int declined = 0;

private:
    Op& Add(const Gdiplus::GraphicsPath& path, const double* device) {
        Op& op = ops.emplace_back();
        op.points = path.Points();
        op.types = path.Types();
        op.winding = path.GetFillMode() == Gdiplus::FillModeWinding;
        std::copy(device, device + 6, op.matrix);
        return op;
    }
};

struct Drawing {
    std::unique_ptr<CDrawDoc> doc;
    PictureCommands::ExportSettings settings;
    RectF area;           // the painted area: the picture's place and size
    std::vector<Op> ops;  // what the figures draw, for the baseline
};

// 100,000 rectangles, or the six kinds in turn.
Drawing MakeDrawing(bool mixed) {
    std::string home = TempPath("home-XXXXXX");
    if (mkdtemp(home.data())) setenv("KORVO_HOME", home.c_str(), 1);
    Drawing d;
    d.doc = std::make_unique<CDrawDoc>();
    d.doc->OnNewDocument();
    CCanvas* layer = d.doc->GetCurrentLayer();
    uint32_t seed = 11;
    for (int i = 0; i < kFigures; ++i) layer->AppendMember(NewFigure(layer, mixed ? i % 6 : 0, seed));
    const PictureCommands::ExportScene scene(*d.doc, 2);
    {
        Gdiplus::Bitmap scratch(1, 1);
        Gdiplus::Graphics g(&scratch);
        Capture capture;
        g.SetRecorder(&capture);
        scene.Draw(g);
        g.SetRecorder(nullptr);
        if (capture.declined) std::fprintf(stderr, "%d drawing steps are not in the baseline\n", capture.declined);
        d.ops = std::move(capture.ops);
    }
    d.area = scene.GetPaintedArea();
    d.settings.scope = 2;
    d.settings.width = d.area.Width;
    d.settings.height = d.area.Height;
    return d;
}

Drawing& Rectangles() {
    static Drawing* d = new Drawing(MakeDrawing(false));  // left to the end of the process
    return *d;
}
Drawing& Mixed() {
    static Drawing* d = new Drawing(MakeDrawing(true));
    return *d;
}

// The same fills and strokes straight on Cairo: each path under its matrix, a solid colour, the pens'
// round joins and square caps.
void DrawWithCairo(cairo_t* cr, const Drawing& d) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    // Strokes are placed on pixel centres, as the layer places them (a one-unit line at x covers pixel x).
    cairo_matrix_t place, strokePlace;
    cairo_matrix_init_translate(&place, -d.area.X, -d.area.Y);
    cairo_matrix_init_translate(&strokePlace, 0.5 - d.area.X, 0.5 - d.area.Y);
    for (const Op& op : d.ops) {
        cairo_matrix_t m;
        cairo_matrix_init(&m, op.matrix[0], op.matrix[1], op.matrix[2], op.matrix[3], op.matrix[4], op.matrix[5]);
        cairo_matrix_multiply(&m, &m, op.stroke ? &strokePlace : &place);
        cairo_set_matrix(cr, &m);
        cairo_new_path(cr);
        const auto& pts = op.points;
        for (size_t i = 0; i < pts.size(); ++i) {
            const int type = op.types[i] & Gdiplus::PathPointTypePathTypeMask;
            if (type == Gdiplus::PathPointTypeStart) {
                cairo_move_to(cr, pts[i].X, pts[i].Y);
            } else if (type == Gdiplus::PathPointTypeBezier && i + 2 < pts.size()) {
                cairo_curve_to(cr, pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
                i += 2;
            } else {
                cairo_line_to(cr, pts[i].X, pts[i].Y);
            }
            if (op.types[i] & Gdiplus::PathPointTypeCloseSubpath) cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, op.colour.GetR() / 255.0, op.colour.GetG() / 255.0, op.colour.GetB() / 255.0,
                              op.colour.GetA() / 255.0);
        if (op.stroke) {
            cairo_set_line_width(cr, op.width);
            cairo_stroke(cr);
        } else {
            cairo_set_fill_rule(cr, op.winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        }
    }
}

long FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

void Baseline(benchmark::State& state, Drawing& d, const char* name) {
    const std::string path = TempPath(name);
    for (auto _ : state) {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(d.area.Width), int(d.area.Height));
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        DrawWithCairo(cr, d);
        cairo_destroy(cr);
        const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS || FileSize(path) <= 0) {
            state.SkipWithError("Cairo wrote no picture");
            break;
        }
    }
    std::remove(path.c_str());
}

// The exported picture has the drawing's size and shows the figures.
bool Plausible(const std::string& path, const Drawing& d) {
    Gdiplus::Bitmap picture(path.c_str());
    if (picture.GetLastStatus() != Gdiplus::Ok || picture.GetWidth() != unsigned(d.area.Width) ||
        picture.GetHeight() != unsigned(d.area.Height))
        return false;
    int ink = 0;
    for (int y = 0; y < int(d.area.Height); y += 7)
        for (int x = 0; x < int(d.area.Width); x += 7) {
            Gdiplus::Color c;
            picture.GetPixel(x, y, &c);
            ink += (c.GetValue() & 0xFFFFFF) != 0xFFFFFF;
        }
    return ink > int(d.area.Width * d.area.Height / 49 / 2);
}

void Export(benchmark::State& state, Drawing& d, const char* name) {
    const std::string path = TempPath(name);
    bool checked = false;
    for (auto _ : state) {
        std::remove(path.c_str());
        if (PictureCommands::ExportPicture(*d.doc, d.settings, path) != PictureCommands::ExportResult::Written ||
            FileSize(path) <= 0) {
            state.SkipWithError("the export wrote no picture");
            break;
        }
        if (!checked) {
            state.PauseTiming();
            checked = true;
            if (!Plausible(path, d)) {
                state.SkipWithError("the exported picture is not the drawing");
                break;
            }
            state.ResumeTiming();
        }
    }
    std::remove(path.c_str());
}

void BM_RectanglesCairo(benchmark::State& s) { Baseline(s, Rectangles(), "rect-cairo.png"); }
void BM_RectanglesExport(benchmark::State& s) { Export(s, Rectangles(), "rect-export.png"); }
void BM_MixedCairo(benchmark::State& s) { Baseline(s, Mixed(), "mixed-cairo.png"); }
void BM_MixedExport(benchmark::State& s) { Export(s, Mixed(), "mixed-export.png"); }

// --- the PNG writing alone -------------------------------------------------------------------------------

// A picture to write: the export's rendering of a drawing, or the drawing benchmarks' scene.
struct Picture {
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    std::unique_ptr<Drawing> keep;  // the drawing whose picture it is, left alive for nothing else
};

std::unique_ptr<Gdiplus::Bitmap> RenderedExport(const Drawing& d) {
    const PictureCommands::ExportScene scene(*d.doc, d.settings.scope);
    PictureCommands::ExportFrame frame;
    if (!PictureCommands::PlaceExport(scene, *d.doc, d.settings, frame)) return nullptr;
    return PictureCommands::RenderExport(scene, d.doc->GetPaperColor(), frame, frame.width, frame.height);
}

std::unique_ptr<Gdiplus::Bitmap> RenderedScene() {
    bench::Scene& scene = bench::TheScene();
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(bench::kWidth, bench::kHeight);
    Gdiplus::Graphics g(bitmap.get());
    g.Clear(Gdiplus::Color(0xFFFFFFFF));
    for (auto& shape : scene.shapes) shape->Draw(&g);
    return bitmap;
}

Gdiplus::Bitmap* PictureOf(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>> pictures;
    auto& p = pictures[name];
    if (!p) p = name == "scene" ? RenderedScene() : RenderedExport(name == "rects" ? Rectangles() : Mixed());
    if (p) cairo_surface_flush(p->GetCairoSurface());
    return p.get();
}

// Whether the file holds exactly the picture's pixels.
bool SamePixels(const std::string& path, Gdiplus::Bitmap& picture) {
    const Gdiplus::Bitmap back(path.c_str());
    if (back.GetLastStatus() != Gdiplus::Ok || back.GetWidth() != picture.GetWidth() ||
        back.GetHeight() != picture.GetHeight())
        return false;
    cairo_surface_t* a = picture.GetCairoSurface();
    cairo_surface_t* b = const_cast<Gdiplus::Bitmap&>(back).GetCairoSurface();
    cairo_surface_flush(b);
    for (int y = 0; y < int(picture.GetHeight()); ++y) {
        const auto* ra = cairo_image_surface_get_data(a) + ptrdiff_t(y) * cairo_image_surface_get_stride(a);
        const auto* rb = cairo_image_surface_get_data(b) + ptrdiff_t(y) * cairo_image_surface_get_stride(b);
        if (std::memcmp(ra, rb, size_t(picture.GetWidth()) * 4) != 0) return false;
    }
    return true;
}

void BM_PngWrite(benchmark::State& state, const std::string& name) {
    Gdiplus::Bitmap* picture = PictureOf(name);
    const std::string path = TempPath(("png-" + name + ".png").c_str());
    const std::string cairoPath = TempPath(("png-cairo-" + name + ".png").c_str());
    CLSID png;
    if (!picture || GetEncoderClsid(L"image/png", &png) < 0) {
        state.SkipWithError("no picture or no PNG encoder");
        return;
    }
    for (auto _ : state) {
        if (picture->Save(path.c_str(), &png) != Gdiplus::Ok || FileSize(path) <= 0) {
            state.SkipWithError("the picture was not written");
            return;
        }
    }
    if (!SamePixels(path, *picture)) {
        state.SkipWithError("the file does not give the picture back");
        return;
    }
    cairo_surface_write_to_png(picture->GetCairoSurface(), cairoPath.c_str());
    state.counters["file_KB"] = double(FileSize(path)) / 1e3;
    state.counters["size_vs_cairo"] = double(FileSize(path)) / double(FileSize(cairoPath));
    std::remove(path.c_str());
    std::remove(cairoPath.c_str());
}

void BM_PngCairo(benchmark::State& state, const std::string& name) {
    Gdiplus::Bitmap* picture = PictureOf(name);
    const std::string path = TempPath(("png-cairo-" + name + ".png").c_str());
    if (!picture) {
        state.SkipWithError("no picture");
        return;
    }
    for (auto _ : state) {
        if (cairo_surface_write_to_png(picture->GetCairoSurface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
            state.SkipWithError("Cairo wrote no picture");
            return;
        }
    }
    state.counters["file_KB"] = double(FileSize(path)) / 1e3;
    std::remove(path.c_str());
}

const char* const kPictures[] = {"rects", "mixed", "scene"};

void Register() {
    const std::pair<const char*, void (*)(benchmark::State&)> exports[] = {
        {"BM_RectanglesCairo", BM_RectanglesCairo}, {"BM_RectanglesExport", BM_RectanglesExport},
        {"BM_MixedCairo", BM_MixedCairo},           {"BM_MixedExport", BM_MixedExport}};
    for (const auto& [name, fn] : exports)
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    for (const char* picture : kPictures) {
        const std::string name = picture;
        benchmark::RegisterBenchmark(("BM_PngWrite/" + name).c_str(), BM_PngWrite, name)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        benchmark::RegisterBenchmark(("BM_PngCairo/" + name).c_str(), BM_PngCairo, name)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    std::vector<bench::Ratio> ratios = {{"BM_RectanglesExport", "BM_RectanglesCairo"}, {"BM_MixedExport", "BM_MixedCairo"}};
    for (const char* picture : kPictures)
        ratios.emplace_back(std::string("BM_PngWrite/") + picture, std::string("BM_PngCairo/") + picture);
    return bench::RunWithMedians(argc, argv, ratios);
}
