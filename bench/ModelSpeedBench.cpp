// Speed of the drawing model at 100,000 figures, each measure beside its baseline:
// - open, save and open + save of a drawing of rectangles and of one of mixed figures; the store of
//   the recovery copy (into memory) beside the save to a file, and beside it what the disk alone
//   asks of that save (fsync of a file of the same bytes) (the whole autosave: AutosaveBench);
// - the first hit test after an edit (an addition, a removal, a move, an undo, a redo, a change of
//   the selection group) beside a hit test after no edit, and what each edit itself costs;
// - undo and redo of single additions, a paste of many figures as one step, hit tests.
// Every call whose success the model reports is checked: a failure ends the benchmark with an
// error instead of being timed. Five repetitions each, interleaved; the medians count.
// Run: ./bin/ModelSpeedBench (drawing files go to $TMPDIR or /tmp and are removed afterwards).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include "BenchMain.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "editor/shapes/closed/DrawPentacle.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/closed/DrawRoundRect.h"
#include "editor/shapes/lines/DrawLines.h"
#include "editor/shapes/text/DrawText.h"
#include "platform/DataPaths.h"
#include "platform/SlabPool.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr int kFigures = 100000;
constexpr float kArea = 20000;  // figures are spread over a square of this side

uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

RectF SomeBox(uint32_t& seed) {
    const float x = Next(seed) % int(kArea), y = Next(seed) % int(kArea);
    return RectF(x, y, 10 + Next(seed) % 50, 10 + Next(seed) % 50);
}

// A rectangle of 10 to 60 units somewhere in the area, named "矩形" so every record carries text
// that the file's code page must convert.
CDrawObj* NewRect(CDrawObj* owner, uint32_t& seed) {
    auto* r = new CDrawRect(owner);
    r->CreateRect(SomeBox(seed));
    r->m_strTypeName = "矩形";
    r->RecalcPath();
    return r;
}

// A figure dragged out over 'box' as the rectangle tool does it.
CDrawObj* Dragged(CDrawObj* figure, const RectF& box) {
    figure->SetBoundRect(RectF(box.X, box.Y, 1, 1));
    figure->MoveHandleTo(1, PointF(box.GetRight(), box.GetBottom()), 1);
    return figure;
}

// Rectangles, ellipses, rounded rectangles, stars, polylines and text boxes in turn.
CDrawObj* NewMixed(CDrawObj* owner, uint32_t& seed) {
    static int turn = 0;
    const RectF box = SomeBox(seed);
    CDrawObj* figure = nullptr;
    switch (turn++ % 6) {
    case 0: return NewRect(owner, seed);
    case 1: figure = Dragged(new CDrawEllipse(owner), box); break;
    case 2: figure = Dragged(new CDrawRoundRect(owner), box); break;
    case 3: {
        auto* star = new CDrawPentacle(owner);
        star->BuildPoints(box);
        figure = star;
        break;
    }
    case 4: {
        auto* lines = new CDrawLines(owner);
        lines->m_bNewList = 1;
        for (const PointF& p : {PointF(box.X, box.Y), PointF(box.GetRight(), box.Y + box.Height / 3),
                                PointF(box.X + box.Width / 2, box.GetBottom()), PointF(box.X, box.GetBottom())})
            lines->AddPoint(p);
        figure = lines;
        break;
    }
    default: {
        auto* text = new CDrawText(owner);
        text->SetBoundRect(box);
        text->AddLine(u"图形标注");
        text->RecalcLayout();
        figure = text;
        break;
    }
    }
    figure->m_bPlaced = 1;
    figure->RecalcPath();
    return figure;
}

using FigureMaker = CDrawObj* (*)(CDrawObj*, uint32_t&);

std::string TempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/korvo-model-speed-" + std::to_string(getpid()) + "-" + name +
           ".vec";
}

// A document whose current layer holds 'count' figures (added without undo steps).
std::unique_ptr<CDrawDoc> MakeDrawing(int count, FigureMaker make = NewRect) {
    auto doc = std::make_unique<CDrawDoc>();
    doc->OnNewDocument();
    CCanvas* layer = doc->GetCurrentLayer();
    uint32_t seed = 7;
    for (int i = 0; i < count; ++i) layer->AppendMember(make(layer, seed));
    return doc;
}

size_t FileSize(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size < 0 ? 0 : size_t(size);
}

// The drawing files the open benchmarks read, written once per run.
struct DrawingFile {
    std::string path;
    size_t bytes = 0;
    explicit DrawingFile(const char* name, FigureMaker make) : path(TempPath(name)) {
        if (MakeDrawing(kFigures, make)->WriteDocFile(path)) bytes = FileSize(path);
    }
    ~DrawingFile() { std::remove(path.c_str()); }
};

const DrawingFile& FileOf(bool mixed) {
    static DrawingFile rects("rects", NewRect);
    static DrawingFile figures("mixed", NewMixed);
    return mixed ? figures : rects;
}

// Opens 'path' into 'doc'; false (the benchmark ended with an error) unless it opened with every figure.
bool OpenChecked(benchmark::State& state, CDrawDoc& doc, const std::string& path) {
    if (!doc.OnOpenDocument(path)) {
        state.SkipWithError("the drawing did not open");
        return false;
    }
    const CCanvas* layer = doc.GetCurrentLayer();
    if (doc.GetLayers().size() != 1 || !layer || layer->GetMemberCount() != kFigures) {
        state.SkipWithError("the drawing opened without all its figures");
        return false;
    }
    return true;
}

bool SaveChecked(benchmark::State& state, CDrawDoc& doc, const std::string& path, size_t expectedBytes) {
    if (!doc.WriteDocFile(path) || (expectedBytes && FileSize(path) != expectedBytes)) {
        state.SkipWithError("the drawing was not saved whole");
        return false;
    }
    return true;
}

// Resident memory of the process in MB, after handing freed memory back to the system (the heap's,
// and the empty slabs kept for the next figures, which a new drawing would otherwise take unseen).
double ResidentMB() {
    malloc_trim(0);
    SlabPool::Trim();
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// --- files --------------------------------------------------------------------------------------------

void BM_Open(benchmark::State& state, bool mixed) {
    const DrawingFile& file = FileOf(mixed);
    for (auto _ : state) {
        CDrawDoc doc;
        if (!OpenChecked(state, doc, file.path)) break;
    }
    state.counters["file_MB"] = double(file.bytes) / 1e6;
    const double before = ResidentMB();
    CDrawDoc doc;
    if (doc.OnOpenDocument(file.path)) {
        state.counters["held_MB"] = ResidentMB() - before;
        state.counters["held_per_file"] = state.counters["held_MB"] / state.counters["file_MB"];
        // Once shown and edited, the layer also holds its spatial index and its lookups.
        doc.GetCurrentLayer()->GetIndex();
        state.counters["spatial_MB"] = ResidentMB() - before - state.counters["held_MB"];
        doc.GetCurrentLayer()->GetLookup();
        state.counters["in_use_per_file"] = (ResidentMB() - before) / state.counters["file_MB"];
    }
}

void BM_Save(benchmark::State& state, bool mixed) {
    const DrawingFile& file = FileOf(mixed);
    const std::string path = TempPath(mixed ? "save-mixed" : "save-rects");
    CDrawDoc doc;
    if (!OpenChecked(state, doc, file.path)) return;
    for (auto _ : state)
        if (!SaveChecked(state, doc, path, file.bytes)) break;
    std::remove(path.c_str());
}

// The goal's measure: an open of the drawing's file followed by a save of the opened drawing.
void BM_OpenAndSave(benchmark::State& state, bool mixed) {
    const DrawingFile& file = FileOf(mixed);
    const std::string path = TempPath(mixed ? "copy-mixed" : "copy-rects");
    for (auto _ : state) {
        CDrawDoc doc;
        if (!OpenChecked(state, doc, file.path) || !SaveChecked(state, doc, path, file.bytes)) break;
    }
    std::remove(path.c_str());
}

// The recovery copy's store: the whole drawing into memory, as each autosave makes it before it
// touches the recovery store (and hands the memory back for the next one). Its baseline is the save
// to a file (BM_Save/rects).
void BM_StoreForRecovery(benchmark::State& state) {
    const DrawingFile& file = FileOf(false);
    CDrawDoc doc;
    if (!OpenChecked(state, doc, file.path)) return;
    doc.RecycleStoredBytes(doc.StoreDrawing());  // the autosave before
    for (auto _ : state) {
        std::vector<uint8_t> bytes = doc.StoreDrawing();
        if (bytes.size() != file.bytes) {
            state.SkipWithError("the store did not give the file's bytes");
            break;
        }
        doc.RecycleStoredBytes(std::move(bytes));
    }
}

// What the disk alone asks of a save: fsync of a freshly written file of the drawing's size (the
// writing untimed). The bytes are the drawing's own, so the file system sees the same content.
void BM_FsyncOnly(benchmark::State& state) {
    const std::string path = TempPath("fsync");
    const std::vector<uint8_t> bytes = MakeDrawing(kFigures)->StoreDrawing();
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
        if (fd >= 0) close(fd);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    std::remove(path.c_str());
}

// --- the first hit test after an edit ---------------------------------------------------------------

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// A layer of kFigures rectangles with its index set up by a first query, and query points spread
// over the area (most miss, some hit).
struct EditScene {
    std::unique_ptr<CDrawDoc> doc = MakeDrawing(kFigures);
    CCanvas* layer = doc->GetCurrentLayer();
    std::vector<PointF> points;
    uint32_t seed = 5;
    EditScene() {
        uint32_t s = 99;
        for (int i = 0; i < 1024; ++i) points.emplace_back(Next(s) % int(kArea), Next(s) % int(kArea));
        layer->HitTestObject(points[0]);
    }
    CDrawObj* AnyFigure() { return layer->GetMemberAt(int(Next(seed) % unsigned(layer->GetMemberCount()))); }
};

// Each timed value is the median, over kEdits edits, of the first hit test after the edit; the
// counter edit_us is the median time of the edit itself. 'edit' answers false when the edit failed.
constexpr int kEdits = 31;

void RunFirstQueries(benchmark::State& state, EditScene& scene, const std::function<bool()>& edit) {
    size_t point = 0;
    for (auto _ : state) {
        std::vector<double> queries, edits;
        for (int i = 0; i < kEdits; ++i) {
            const auto t0 = Clock::now();
            if (!edit()) {
                state.SkipWithError("the edit failed");
                return;
            }
            const auto t1 = Clock::now();
            benchmark::DoNotOptimize(scene.layer->HitTestObject(scene.points[point++ & 1023]));
            const auto t2 = Clock::now();
            edits.push_back(Seconds(t0, t1));
            queries.push_back(Seconds(t1, t2));
        }
        state.SetIterationTime(Median(queries));
        state.counters["edit_us"] = Median(edits) * 1e6;
    }
}

EditScene& TheEditScene() {
    static EditScene* scene = new EditScene;  // left to the end of the process
    return *scene;
}

// The baseline: a query after the query before it, no edit between.
void BM_FirstQuery_NoEdit(benchmark::State& state) {
    RunFirstQueries(state, TheEditScene(), [] { return true; });
}

// The second baseline: a query after a walk over every figure's GUID and no edit. A removal by
// GUID, a move put in place by GUID and a change of the selection group each walk the figures
// (their lookups are linear), which leaves the processor's caches holding figures instead of the
// index; this gives the first query after them without the edit.
void BM_FirstQuery_AfterWalk(benchmark::State& state) {
    EditScene& s = TheEditScene();
    RunFirstQueries(state, s, [&] { return s.layer->FindByGuid(GUID{1, 2, 3, {}}) == nullptr; });
}

void BM_FirstQuery_AfterAdd(benchmark::State& state) {
    EditScene& s = TheEditScene();
    RunFirstQueries(state, s, [&] { return s.layer->AddMember(NewRect(s.layer, s.seed)) >= 0; });
}

void BM_FirstQuery_AfterRemove(benchmark::State& state) {
    EditScene& s = TheEditScene();
    RunFirstQueries(state, s, [&] { return s.layer->DeleteObjectById(s.AnyFigure()->m_guid, 1) == 1; });
}

// A move as the select tool makes it: a copy with the figure's GUID, moved, put in its place.
void BM_FirstQuery_AfterMove(benchmark::State& state) {
    EditScene& s = TheEditScene();
    RunFirstQueries(state, s, [&] {
        CDrawObj* figure = s.AnyFigure();
        CDrawObj* moved = figure->Clone(s.layer, 1);
        moved->MoveBy(35, -20);
        const size_t steps = s.layer->m_lstUndoTitles.size();
        s.layer->AddObjects(CObjList{moved}, "调整位置");
        return s.layer->m_lstUndoTitles.size() == steps + 1 && s.layer->GetMemberIndex(moved) >= 0;
    });
}

// Additions recorded before each repetition for its undos (outside the manual timing).
void RecordAdds(EditScene& s, int count) {
    for (int i = 0; i < count; ++i) s.layer->AddMember(NewRect(s.layer, s.seed));
}

void BM_FirstQuery_AfterUndo(benchmark::State& state) {
    EditScene& s = TheEditScene();
    RecordAdds(s, kEdits * int(state.max_iterations));
    RunFirstQueries(state, s, [&] { return s.layer->Undo() == 1; });
}

void BM_FirstQuery_AfterRedo(benchmark::State& state) {
    EditScene& s = TheEditScene();
    const int count = kEdits * int(state.max_iterations);
    RecordAdds(s, count);
    for (int i = 0; i < count; ++i) s.layer->Undo();
    RunFirstQueries(state, s, [&] { return s.layer->Redo() == 1; });
}

// A figure added to the selection (a shift-click), the selection group made anew around it; every
// fourth edit empties the selection first.
void BM_FirstQuery_AfterSelectionChange(benchmark::State& state) {
    EditScene& s = TheEditScene();
    int turn = 0;
    RunFirstQueries(state, s, [&] {
        if (turn++ % 4 == 0) s.layer->ClearSelection();
        return s.layer->AddToSelection(s.AnyFigure()) == 1 && !s.layer->m_lstSelection.empty();
    });
}

// --- undo, paste, hit tests ----------------------------------------------------------------------------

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
        int done = 0;
        for (int i = 0; i < n; ++i) done += layer->Undo();
        for (int i = 0; i < n; ++i) done += layer->Redo();
        if (done != 2 * n || layer->GetMemberCount() != n) {
            state.SkipWithError("an undo or redo failed");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}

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
        if (layer->GetMemberCount() != 2 * n || layer->m_lstUndoTitles.size() != 1) {
            state.SkipWithError("the paste did not add every figure as one step");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Queries at points spread over the area (most miss, some hit) on a layer of 'n' figures.
void BM_HitTest(benchmark::State& state) {
    auto doc = MakeDrawing(int(state.range(0)));
    CCanvas* layer = doc->GetCurrentLayer();
    std::vector<PointF> points;
    uint32_t seed = 99;
    for (int i = 0; i < 1024; ++i) points.emplace_back(Next(seed) % int(kArea), Next(seed) % int(kArea));
    layer->HitTestObject(points[0]);  // the first query after the load sets up the index
    size_t i = 0, hits = 0;
    for (auto _ : state) hits += layer->HitTestObject(points[i++ & 1023]) != nullptr;
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}

void Register() {
    for (bool mixed : {false, true}) {
        const char* kind = mixed ? "mixed" : "rects";
        benchmark::RegisterBenchmark((std::string("BM_Open/") + kind).c_str(), BM_Open, mixed)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark((std::string("BM_Save/") + kind).c_str(), BM_Save, mixed)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark((std::string("BM_OpenAndSave/") + kind).c_str(), BM_OpenAndSave, mixed)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::RegisterBenchmark("BM_StoreForRecovery/rects", BM_StoreForRecovery)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_FsyncOnly/rects", BM_FsyncOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
    const std::pair<const char*, void (*)(benchmark::State&)> firstQueries[] = {
        {"BM_FirstQuery/no_edit", BM_FirstQuery_NoEdit},
        {"BM_FirstQuery/after_walk", BM_FirstQuery_AfterWalk},
        {"BM_FirstQuery/after_add", BM_FirstQuery_AfterAdd},
        {"BM_FirstQuery/after_remove", BM_FirstQuery_AfterRemove},
        {"BM_FirstQuery/after_move", BM_FirstQuery_AfterMove},
        {"BM_FirstQuery/after_undo", BM_FirstQuery_AfterUndo},
        {"BM_FirstQuery/after_redo", BM_FirstQuery_AfterRedo},
        {"BM_FirstQuery/after_selection_change", BM_FirstQuery_AfterSelectionChange},
    };
    for (const auto& [name, fn] : firstQueries)
        benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_UndoRedoAdds", BM_UndoRedoAdds)
        ->Arg(20000)->Arg(kFigures)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_Paste", BM_Paste)->Arg(10000)->Arg(kFigures)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_HitTest", BM_HitTest)->Arg(10000)->Arg(kFigures)->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    std::string home = "/tmp/korvo-bench-XXXXXX";  // recovery copies go to a data folder of their own
    if (mkdtemp(home.data())) setenv("KORVO_HOME", home.c_str(), 1);
    Register();
    const int result = bench::RunWithMedians(argc, argv,
                                 {{"BM_StoreForRecovery/rects", "BM_Save/rects"},
                                  {"BM_Save/rects", "BM_FsyncOnly/rects"},
                                  {"BM_FirstQuery/after_add", "BM_FirstQuery/no_edit"},
                                  {"BM_FirstQuery/after_remove", "BM_FirstQuery/no_edit"},
                                  {"BM_FirstQuery/after_move", "BM_FirstQuery/no_edit"},
                                  {"BM_FirstQuery/after_undo", "BM_FirstQuery/no_edit"},
                                  {"BM_FirstQuery/after_redo", "BM_FirstQuery/no_edit"},
                                  {"BM_FirstQuery/after_selection_change", "BM_FirstQuery/no_edit"},
                                  {"BM_FirstQuery/after_walk", "BM_FirstQuery/no_edit"},
                                  {"BM_FirstQuery/after_remove", "BM_FirstQuery/after_walk"},
                                  {"BM_FirstQuery/after_move", "BM_FirstQuery/after_walk"},
                                  {"BM_FirstQuery/after_selection_change", "BM_FirstQuery/after_walk"}});
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
