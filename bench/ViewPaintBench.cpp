// A full repaint of a 1920 x 1080 drawing view holding 10,000 mixed figures, through the view's paint
// routine (desk, page, grid, layers; and once more with the off-screen copy of the window's paint),
// next to the same paths drawn with Cairo directly; five repetitions each, interleaved, and the
// ratios of the medians. Run: ./bin/ViewPaintBench
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>
#include <string>

#include "BenchMain.h"
#include "BenchScene.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/view/DrawView.h"
#include "platform/GdiplusGraphics.h"

using namespace bench;

namespace {

// A view of 1920 x 1080 client pixels whose top-left shows document point (0, 0), so the figures lie
// where the baseline draws them; the page covers them all.
struct ViewScene {
    Scene figures = MakeScene();  // its picture outlives the layer that draws with it
    CDrawDoc* doc = nullptr;
    CDrawView* view = nullptr;

    ViewScene() {
        std::string home = "/tmp/korvo-bench-XXXXXX";
        if (mkdtemp(home.data())) setenv("KORVO_HOME", home.c_str(), 1);
        doc = new CDrawDoc;
        doc->OnNewDocument();
        doc->SetPageSize(3600, 2000);
        doc->SetCanvasSize(2 * kWidth, 2 * kHeight);
        CCanvas* layer = doc->GetCurrentLayer();
        for (auto& shape : figures.shapes) layer->AddMember(shape.release());
        figures.shapes.clear();
        view = new CDrawView;
        view->SetDocument(doc);
        view->SetClientSize(wxSize(kWidth, kHeight));
        view->OnInitialUpdate();
        view->ScrollToPosition(CPoint(kWidth, kHeight));
    }
};

ViewScene& TheViewScene() {
    static ViewScene* scene = new ViewScene;  // left to the end of the process
    return *scene;
}

// Full repaints of the view through its paint routine.
void PaintRepeatedly(benchmark::State& state, CDrawView& view) {
    Gdiplus::Bitmap surface(kWidth, kHeight);
    Gdiplus::Graphics g(&surface);
    const CDrawView::PaintTarget target = view.ScreenTarget(CRect(0, 0, kWidth, kHeight));
    for (auto _ : state) {
        view.Paint(g, target);
        benchmark::DoNotOptimize(surface.GetCairoSurface());
    }
    CheckPainted(state, surface);
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_ViewPaint(benchmark::State& state) { PaintRepeatedly(state, *TheViewScene().view); }
BENCHMARK(BM_ViewPaint)->Unit(benchmark::kMillisecond)->Iterations(kPaintsPerRepetition);

// The same without the grid: what the grid's dotted lines cost.
void BM_ViewPaintNoGrid(benchmark::State& state) {
    CDrawView& view = *TheViewScene().view;
    view.ShowGrid(false);
    PaintRepeatedly(state, view);
    view.ShowGrid(true);
}
BENCHMARK(BM_ViewPaintNoGrid)->Unit(benchmark::kMillisecond)->Iterations(kPaintsPerRepetition);

// Only the figures' own passes, as the layer draws them, for comparison.
void BM_FiguresOnly(benchmark::State& state) {
    CCanvas* layer = TheViewScene().doc->GetCurrentLayer();
    Gdiplus::Bitmap surface(kWidth, kHeight);
    Gdiplus::Graphics g(&surface);
    for (auto _ : state) {
        g.Clear(Color(0xFFFFFFFF));
        for (CDrawObj* figure : layer->m_lstMembers) figure->Draw(&g);
        benchmark::DoNotOptimize(surface.GetCairoSurface());
    }
    CheckPainted(state, surface);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FiguresOnly)->Unit(benchmark::kMillisecond)->Iterations(kPaintsPerRepetition);

void BM_ViewPaintWindow(benchmark::State& state) {
    CDrawView& view = *TheViewScene().view;
    Gdiplus::Bitmap surface(kWidth, kHeight);
    Gdiplus::Graphics g(&surface);
    for (auto _ : state) {
        view.PaintWindow(g, CRect(0, 0, kWidth, kHeight));
        benchmark::DoNotOptimize(surface.GetCairoSurface());
    }
    CheckPainted(state, surface);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ViewPaintWindow)->Unit(benchmark::kMillisecond)->Iterations(kPaintsPerRepetition);

void BM_CairoBaseline(benchmark::State& state) { RunCairoBaseline(state); }
BENCHMARK(BM_CairoBaseline)->Unit(benchmark::kMillisecond)->Iterations(kPaintsPerRepetition);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithMedians(argc, argv,
                                 {{"BM_ViewPaint", "BM_CairoBaseline"},
                                  {"BM_ViewPaintNoGrid", "BM_CairoBaseline"},
                                  {"BM_FiguresOnly", "BM_CairoBaseline"},
                                  {"BM_ViewPaintWindow", "BM_CairoBaseline"}});
}
