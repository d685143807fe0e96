// Speed of the autosave (the recovery copy) at 10,000, 100,000 and 200,000 rectangles, beside the save
// of the same drawing to a file:
// - BM_AutosaveTick: what a tick costs the window's thread (a snapshot of the drawing handed to the
//   recovery writer, which stores it on its own thread), the drawing autosaved before;
// - BM_AutosaveFirstTick: the same for the drawing's first autosave;
// - BM_RecoveryCopy: the whole autosave, until the writer has stored the drawing and put the entry
//   into the recovery store (a compound file in a data folder of the benchmark's own, on the disk of
//   $TMPDIR or /tmp);
// - BM_Save: the drawing saved to a file, the baseline.
// Each repetition changes the drawing first and checks afterwards that the store holds exactly the
// changed drawing's copy: a write that did not happen, or left the copy before, fails the benchmark,
// and the program then exits with 1. Five repetitions each, interleaved; the medians count.
// Run: ./bin/AutosaveBench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchMain.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/closed/DrawRect.h"
#include "platform/CompoundStorage.h"
#include "platform/DataPaths.h"

using Gdiplus::RectF;

namespace {

int g_failures = 0;

void Fail(benchmark::State& state, const char* why) {
    ++g_failures;
    state.SkipWithError(why);
}

uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// 'count' rectangles of 10 to 60 units spread over a square of 20,000, named "矩形" (text the file's
// code page converts), on the current layer (added without undo steps), the drawing modified.
std::unique_ptr<CDrawDoc> MakeDrawing(int count) {
    auto doc = std::make_unique<CDrawDoc>();
    doc->OnNewDocument();
    CCanvas* layer = doc->GetCurrentLayer();
    uint32_t seed = 7;
    for (int i = 0; i < count; ++i) {
        auto* r = new CDrawRect(layer);
        r->CreateRect(RectF(Next(seed) % 20000, Next(seed) % 20000, 10 + Next(seed) % 50, 10 + Next(seed) % 50));
        r->m_strTypeName = "矩形";
        r->RecalcPath();
        layer->AppendMember(r);
    }
    doc->StoreDrawing();  // the first store puts the layer's rotation centre in place
    doc->Modify(true);
    return doc;
}

// The drawing's own recovery entry holds exactly 'content' (and a name and a time).
bool StoreHolds(const CDrawDoc& doc, const std::vector<uint8_t>& content) {
    auto root = Stg::Storage::OpenFile(DataPaths::LibraryDir() + "/file.korvo", Stg::Read);
    auto entry = root ? root->OpenStorage(doc.GetRecoveryEntryName(), Stg::Read | Stg::ShareExclusive) : nullptr;
    if (!entry)
        return false;
    auto stream = [&](const char* name) {
        auto s = entry->OpenStream(name, Stg::Read | Stg::ShareExclusive);
        return s ? s->ReadAll() : std::string();
    };
    return stream("FileContent") == std::string(content.begin(), content.end()) && !stream("FileName").empty() &&
           !stream("SaveTime").empty();
}

// A change of the drawing before each autosave, so each copy differs from the one before.
void Change(CDrawDoc& doc, uint32_t& turn) {
    doc.SetPaperColor(0x00FFFFFF - ++turn);
    doc.Modify(true);
}

// Times the tick alone ('whole' false) or the tick and the writing of the entry; with 'warm' after a
// first autosave of the drawing (whose memory the next store reuses), else the drawing's first one.
void RunAutosave(benchmark::State& state, bool whole, bool warm = true) {
    auto doc = MakeDrawing(int(state.range(0)));
    uint32_t turn = 0;
    if (warm) {
        doc->UpdateBackup(true);
        CDrawDoc::FinishBackups();
    }
    for (auto _ : state) {
        state.PauseTiming();
        Change(*doc, turn);
        const std::vector<uint8_t> expected = doc->StoreDrawing();
        CDrawDoc::FinishBackups();  // what the writer does ahead is done, as the timer's seconds leave it
        state.ResumeTiming();
        doc->UpdateBackup(true);
        if (whole)
            CDrawDoc::FinishBackups();
        state.PauseTiming();
        CDrawDoc::FinishBackups();
        const bool held = StoreHolds(*doc, expected);
        state.ResumeTiming();
        if (!held) {
            Fail(state, "the recovery store does not hold the drawing's new copy");
            break;
        }
    }
    doc->UpdateBackup(false);
    doc.reset();
    CDrawDoc::FinishBackups();
}

void BM_AutosaveTick(benchmark::State& state) { RunAutosave(state, false); }
void BM_AutosaveFirstTick(benchmark::State& state) { RunAutosave(state, false, false); }
void BM_RecoveryCopy(benchmark::State& state) { RunAutosave(state, true); }

size_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size_t(size);
}

void BM_Save(benchmark::State& state) {
    auto doc = MakeDrawing(int(state.range(0)));
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/korvo-autosave-bench-" +
                             std::to_string(getpid()) + ".vec";
    const size_t bytes = doc->StoreDrawing().size();
    for (auto _ : state)
        if (!doc->WriteDocFile(path) || FileSize(path) != bytes) {
            Fail(state, "the drawing was not saved whole");
            break;
        }
    state.counters["file_MB"] = double(bytes) / 1e6;
    std::remove(path.c_str());
    doc->Modify(false);
}

}  // namespace

int main(int argc, char** argv) {
    std::string home = "/tmp/korvo-bench-XXXXXX";  // the recovery store goes to a data folder of its own
    if (const char* dir = std::getenv("TMPDIR"); dir && *dir)
        home = std::string(dir) + "/korvo-bench-XXXXXX";
    if (!mkdtemp(home.data())) {
        std::fprintf(stderr, "no data folder for the benchmark\n");
        return 1;
    }
    setenv("KORVO_HOME", home.c_str(), 1);
    for (const int figures : {10000, 100000, 200000}) {
        const int iterations = figures < 100000 ? 5 : 1;
        using Bench = void (*)(benchmark::State&);
        const std::pair<const char*, Bench> benches[] = {
            {"BM_AutosaveTick", BM_AutosaveTick}, {"BM_AutosaveFirstTick", BM_AutosaveFirstTick},
            {"BM_RecoveryCopy", BM_RecoveryCopy}, {"BM_Save", BM_Save}};
        for (const auto& [name, fn] : benches)
            benchmark::RegisterBenchmark(name, fn)->Arg(figures)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    }
    const int result = bench::RunWithMedians(argc, argv,
                                             {{"BM_AutosaveTick/10000", "BM_Save/10000"},
                                              {"BM_AutosaveFirstTick/10000", "BM_Save/10000"},
                                              {"BM_RecoveryCopy/10000", "BM_Save/10000"},
                                              {"BM_AutosaveTick/100000", "BM_Save/100000"},
                                              {"BM_AutosaveFirstTick/100000", "BM_Save/100000"},
                                              {"BM_RecoveryCopy/100000", "BM_Save/100000"},
                                              {"BM_AutosaveTick/200000", "BM_Save/200000"},
                                              {"BM_AutosaveFirstTick/200000", "BM_Save/200000"},
                                              {"BM_RecoveryCopy/200000", "BM_Save/200000"}});
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    if (g_failures > 0)
        std::fprintf(stderr, "%d benchmark(s) failed\n", g_failures);
    return result != 0 || g_failures > 0 ? 1 : 0;
}
