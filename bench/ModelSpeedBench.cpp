// Speed of the drawing model at drawing sizes up to 100,000 figures: open and save of a drawing
// file, undo and redo of single additions, a paste of many figures as one step, and hit testing.
// Run: ./bin/ModelSpeedBench (the file goes to $TMPDIR or /tmp and is removed afterwards).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/closed/DrawRect.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr float kArea = 20000;  // figures are spread over a square of this side

uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// A rectangle of 10 to 60 units somewhere in the area, named "矩形" so every record carries text
// that the file's code page must convert.
CDrawRect* NewRect(CDrawObj* owner, uint32_t& seed) {
    auto* r = new CDrawRect(owner);
    const float x = Next(seed) % int(kArea), y = Next(seed) % int(kArea);
    r->CreateRect(RectF(x, y, 10 + Next(seed) % 50, 10 + Next(seed) % 50));
    r->m_strTypeName = "矩形";
    r->RecalcPath();
    return r;
}

std::string TempPath() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/korvo-model-speed-" + std::to_string(getpid()) + ".vec";
}

// A document whose current layer holds 'count' rectangles (added without undo steps).
std::unique_ptr<CDrawDoc> MakeDrawing(int count) {
    auto doc = std::make_unique<CDrawDoc>();
    doc->OnNewDocument();
    CCanvas* layer = doc->GetCurrentLayer();
    uint32_t seed = 7;
    for (int i = 0; i < count; ++i) layer->AppendMember(NewRect(layer, seed));
    return doc;
}

void BM_SaveDrawing(benchmark::State& state) {
    auto doc = MakeDrawing(int(state.range(0)));
    const std::string path = TempPath();
    for (auto _ : state) benchmark::DoNotOptimize(doc->WriteDocFile(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    state.counters["file_MB"] = double(std::ftell(f)) / 1e6;
    std::fclose(f);
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveDrawing)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The save's serialisation alone, without the file and its fsync.
void BM_StoreDrawing(benchmark::State& state) {
    auto doc = MakeDrawing(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(doc->StoreDrawing().size());
}
BENCHMARK(BM_StoreDrawing)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Resident memory of the process in MB, after handing freed memory back to the system.
double ResidentMB() {
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Counters besides the time: the file's size and the memory the opened drawing holds (the open
// reads the file a chunk at a time, so its peak is the drawing and one chunk).
void BM_OpenDrawing(benchmark::State& state) {
    const std::string path = TempPath();
    MakeDrawing(int(state.range(0)))->WriteDocFile(path);
    for (auto _ : state) {
        CDrawDoc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(path));
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    state.counters["file_MB"] = double(std::ftell(f)) / 1e6;
    std::fclose(f);
    const double before = ResidentMB();
    {
        CDrawDoc doc;
        doc.OnOpenDocument(path);
        state.counters["held_MB"] = ResidentMB() - before;
    }
    state.counters["held_per_file"] = state.counters["held_MB"] / state.counters["file_MB"];
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenDrawing)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The goal's measure: an open of the drawing's file followed by a save of the opened drawing.
void BM_OpenAndSave(benchmark::State& state) {
    const std::string path = TempPath();
    MakeDrawing(int(state.range(0)))->WriteDocFile(path);
    for (auto _ : state) {
        CDrawDoc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(path));
        benchmark::DoNotOptimize(doc.WriteDocFile(path));
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenAndSave)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the disk alone asks of a save: fsync of a freshly written file of the drawing's size (the
// writing untimed). The bytes are the drawing's own, so the file system sees the same content.
void BM_FsyncOnly(benchmark::State& state) {
    const std::string path = TempPath();
    const std::vector<uint8_t> bytes = MakeDrawing(int(state.range(0)))->StoreDrawing();
    for (auto _ : state) {
        state.PauseTiming();
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        size_t done = 0;
        while (fd >= 0 && done < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(fsync(fd));
        state.PauseTiming();
        close(fd);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    std::remove(path.c_str());
}
BENCHMARK(BM_FsyncOnly)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every addition as its own step, then undo all, then redo all (timed: the undos and redos).
void BM_UndoRedoAdds(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = MakeDrawing(0);
        CCanvas* layer = doc->GetCurrentLayer();
        uint32_t seed = 3;
        for (int i = 0; i < n; ++i) layer->AddMember(NewRect(layer, seed));
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) layer->Undo();
        for (int i = 0; i < n; ++i) layer->Redo();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_UndoRedoAdds)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A paste of 'n' new figures as one step onto a layer that already holds 'n'.
void BM_Paste(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = MakeDrawing(n);
        CCanvas* layer = doc->GetCurrentLayer();
        CObjList copies;
        uint32_t seed = 11;
        for (int i = 0; i < n; ++i) copies.push_back(NewRect(layer, seed));
        state.ResumeTiming();
        layer->AddObjects(copies, "粘贴");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Paste)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Queries at points spread over the area (most miss, some hit) on a layer of 'n' figures.
void BM_HitTest(benchmark::State& state) {
    auto doc = MakeDrawing(int(state.range(0)));
    CCanvas* layer = doc->GetCurrentLayer();
    std::vector<PointF> points;
    uint32_t seed = 99;
    for (int i = 0; i < 1024; ++i) points.emplace_back(Next(seed) % int(kArea), Next(seed) % int(kArea));
    layer->HitTestObject(points[0]);  // the first query after the load may set up what it needs
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += layer->HitTestObject(points[i++ & 1023]) != nullptr;
    }
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_HitTest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
