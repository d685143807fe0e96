// Fill and outline passes of 10,000 objects with mixed fills (solid, hatch, linear gradient, tiled
// picture, bell-blended custom gradient) into a 1920 x 1080 surface, next to a baseline that draws
// the same paths with Cairo directly; five repetitions each, interleaved, and the ratio of the
// medians. Run: ./bin/DrawPassesBench
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "BenchMain.h"
#include "BenchScene.h"

using namespace bench;

namespace {

void BM_DrawPasses(benchmark::State& state) {
    Scene& scene = TheScene();
    Gdiplus::Bitmap surface(kWidth, kHeight);
    Gdiplus::Graphics g(&surface);
    for (auto _ : state) {
        g.Clear(Color(0xFFFFFFFF));
        for (auto& shape : scene.shapes) shape->Draw(&g);
        benchmark::DoNotOptimize(surface.GetCairoSurface());
    }
    CheckPainted(state, surface);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DrawPasses)->Unit(benchmark::kMillisecond)->Iterations(kPaintsPerRepetition);

// The same paths, paints and pen straight on Cairo.
void BM_CairoBaseline(benchmark::State& state) { RunCairoBaseline(state); }
BENCHMARK(BM_CairoBaseline)->Unit(benchmark::kMillisecond)->Iterations(kPaintsPerRepetition);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithMedians(argc, argv, {{"BM_DrawPasses", "BM_CairoBaseline"}}); }
