// What one edit costs in a drawing of 10,000, 100,000 and 1,000,000 figures, as the user makes it in a
// drawing view: a move of the selected figure (an arrow key: the select tool's copy put in place of the
// figure, its connectors carried and brought onto its outline), a removal (the Delete key on the
// selected figure, and a deletion by GUID as the document's DeleteObject makes it) and a change of the
// selection (a shift-click adding a figure, the selection emptied before every fourth). Two drawings
// of each size: rectangles only ("rects"), and rectangles with every tenth figure a connector tied to
// the two rectangles before it ("linked").
//
// Each timed value is the median, over 31 edits at random figures, of one edit (manual time); the
// selection that an edit works on is made before it, untimed. Every edit is checked: the moved figure
// is in place at its new position, the removed one is gone and the history holds the step, the
// selection holds the figure added. Each edit is timed twice over: "walked", every figure the check
// looks for found by walking the whole list at once (so each edit starts with caches that the walk
// filled, the worst case), and "in_a_row", found through the layer's own lookup, the answers then
// checked by one walk after the 31 edits (edits one after the other, as a user makes them). A failed
// check ends the run with an error and the program with a non-zero status. The sizes run one after
// the other (a drawing of a million figures at a time), five repetitions each; the ratios at the end
// set the largest drawings against the middle ones.
// Run: ./bin/EditSpeedBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <unistd.h>
#include <wx/defs.h>

#include "BenchMain.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawLinkLine.h"
#include "editor/view/DrawView.h"
#include "platform/GuidHash.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr int kSizes[] = {10000, 100000, 1000000};
constexpr int kEditsTimed = 31;

uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

using Clock = std::chrono::steady_clock;

// A drawing of 'count' figures in one layer shown in a view (no window), figures spread so that
// each size has the same density; with 'linked', every tenth figure a connector between the two
// before it.
struct EditScene {
    CDrawDoc* doc = nullptr;
    CDrawView* view = nullptr;
    CCanvas* layer = nullptr;
    int count = 0;
    bool linked = false;
    uint32_t seed = 5;
    double firstMove = 0;  // seconds: the first move, which looks at every connector

    EditScene(int n, bool withConnectors) : count(n), linked(withConnectors) {
        doc = new CDrawDoc;
        doc->OnNewDocument();
        layer = doc->GetCurrentLayer();
        const int side = std::max(1000, int(63 * std::sqrt(double(n))));
        uint32_t s = 7;
        for (int i = 0; i < n; ++i) {
            if (linked && i % 10 == 9) {
                CDrawObj* a = layer->GetMemberAt(i - 2);
                CDrawObj* b = layer->GetMemberAt(i - 1);
                auto* link = new CDrawLinkLine(layer);
                const RectF ra = a->m_rcBound, rb = b->m_rcBound;
                // Routed as the connector tool leaves it: across, along, across, end to end on the outlines.
                const PointF from(ra.GetRight(), ra.Y + ra.Height / 2), to(rb.X, rb.Y + rb.Height / 2);
                const float mid = (from.X + to.X) / 2;
                link->AddSegment(from, PointF(mid, from.Y));
                link->AddSegment(PointF(mid, from.Y), PointF(mid, to.Y));
                link->AddSegment(PointF(mid, to.Y), to);
                link->RecalcPath();
                link->m_bPlaced = 1;
                link->SetStartFigure(a->m_guid);
                link->SetEndFigure(b->m_guid);
                layer->AppendMember(link);
                continue;
            }
            auto* r = new CDrawRect(layer);
            r->CreateRect(RectF(float(Next(s) % side), float(Next(s) % side), float(10 + Next(s) % 50),
                                float(10 + Next(s) % 50)));
            r->RecalcPath();
            layer->AppendMember(r);
        }
        view = new CDrawView;
        view->SetDocument(doc);
        view->SetClientSize(wxSize(1280, 800));
        view->OnInitialUpdate();
        layer->HitTestObject(PointF(0, 0));  // the view has painted once: its index is set up
        // The first move after a drawing comes in looks at every connector, whether it is on its
        // figures (each one is, and stays as it is); the edits timed are the ones after it.
        SelectOnly(layer->GetMemberAt(0));
        const auto t0 = Clock::now();
        view->OnKeyDown(WXK_RIGHT, 0);
        firstMove = std::chrono::duration<double>(Clock::now() - t0).count();
        layer->Undo();
        layer->ClearSelection();
    }
    ~EditScene() {
        // The document goes with its last view (unmodified, it asks nothing).
        doc->Modify(false);
        delete view;
    }
    CDrawObj* AnyFigure() { return layer->GetMemberAt(int(Next(seed) % unsigned(layer->GetMemberCount()))); }
    // Makes 'figure' the only selected one, as a click on it does.
    void SelectOnly(CDrawObj* figure) {
        layer->ClearSelection();
        layer->AddToSelection(figure);
    }
};

// What a benchmark runs on: the number of figures and whether connectors are among them; and how the
// edits are checked: 'inARow' through the layer's own lookup after each edit and by a walk of every
// figure after the last one, else by a walk after each edit (which also leaves the next edit to find
// the caches filled with the walk).
struct Drawing {
    int figures;
    bool linked;
    bool inARow;
};

// One drawing at a time: asking for another lets the last one go.
EditScene& SceneOf(Drawing d) {
    static std::unique_ptr<EditScene> scene;
    if (!scene || scene->count != d.figures || scene->linked != d.linked) {
        scene.reset();
        scene = std::make_unique<EditScene>(d.figures, d.linked);
    }
    return *scene;
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The figure with the GUID as the layer holds it, found by walking (for the checks only).
CDrawObj* Walked(CCanvas& layer, const GUID& guid) {
    for (CDrawObj* f : layer.m_lstMembers)
        if (f->m_guid == guid) return f;
    return nullptr;
}

// Finds figures by GUID for the checks, as the drawing asks: by a walk at once, or (in a row) through
// the layer's lookup, every answer then checked by one walk at Confirm.
class Finder {
public:
    Finder(CCanvas& layer, bool inARow) : m_layer(layer), m_inARow(inARow) {}
    CDrawObj* operator()(const GUID& guid) {
        if (!m_inARow) return Walked(m_layer, guid);
        CDrawObj* found = m_layer.FindByGuid(guid);
        m_answers.emplace_back(guid, found);
        return found;
    }
    // Whether the walk finds what the lookup answered, for each GUID its last answer (nothing to
    // walk for when nothing was asked through the lookup).
    bool Confirm() {
        if (m_answers.empty()) return true;
        std::unordered_map<GUID, CDrawObj*, GuidHash> last, walked;
        for (const auto& [guid, found] : m_answers) last[guid] = found;
        m_answers.clear();
        for (CDrawObj* f : m_layer.m_lstMembers)
            if (last.count(f->m_guid)) walked[f->m_guid] = f;
        return std::all_of(last.begin(), last.end(), [&](const auto& answer) {
            const auto it = walked.find(answer.first);
            return (it == walked.end() ? nullptr : it->second) == answer.second;
        });
    }

private:
    CCanvas& m_layer;
    bool m_inARow;
    std::vector<std::pair<GUID, CDrawObj*>> m_answers;
};

// Runs kEditsTimed edits per iteration: 'prepare' untimed, 'edit' timed, 'check' untimed (false: the edit
// went wrong), finding figures with 'find'. The iteration's time is the median edit.
void RunEdits(benchmark::State& state, Finder& find, const std::function<void()>& prepare,
              const std::function<void()>& edit, const std::function<bool()>& check) {
    for (auto _ : state) {
        std::vector<double> times;
        for (int i = 0; i < kEditsTimed; ++i) {
            prepare();
            const auto t0 = Clock::now();
            edit();
            const auto t1 = Clock::now();
            if (!check()) {
                state.SkipWithError("the edit went wrong");
                return;
            }
            times.push_back(std::chrono::duration<double>(t1 - t0).count());
        }
        if (!find.Confirm()) {
            state.SkipWithError("the layer's lookup answered otherwise than a walk");
            return;
        }
        state.SetIterationTime(Median(times));
    }
}

void BM_Move(benchmark::State& state, Drawing drawing) {
    EditScene& s = SceneOf(drawing);
    Finder find(*s.layer, drawing.inARow);
    const CDrawObj* figure = nullptr;
    RectF before;
    size_t steps = 0;
    RunEdits(
        state, find,
        [&] {
            figure = s.AnyFigure();
            s.SelectOnly(const_cast<CDrawObj*>(figure));
            before = figure->GetWorldBounds();
            steps = s.layer->m_lstUndoTitles.size();
        },
        [&] { s.view->OnKeyDown(WXK_RIGHT, 0); },
        [&] {
            // A new version in the figure's place, one step more; moved, unless it is a connector,
            // which goes back onto its figures.
            const CDrawObj* now = find(figure->m_guid);
            return now && now != figure && s.layer->m_lstUndoTitles.size() == steps + 1 &&
                   (now->m_nObjectKind == CDrawLinkLine::kKind || now->GetWorldBounds().X > before.X);
        });
    state.counters["first_move_ms"] = s.firstMove * 1e3;
}

void BM_DeleteKey(benchmark::State& state, Drawing drawing) {
    EditScene& s = SceneOf(drawing);
    Finder find(*s.layer, drawing.inARow);
    GUID gone;
    int count = 0;
    RunEdits(
        state, find,
        [&] {
            CDrawObj* figure = s.AnyFigure();
            s.SelectOnly(figure);
            gone = figure->m_guid;
            count = s.layer->GetMemberCount();
        },
        [&] { s.view->OnKeyDown(WXK_DELETE, 0); },
        [&] { return s.layer->GetMemberCount() == count - 1 && !find(gone); });
}

void BM_DeleteById(benchmark::State& state, Drawing drawing) {
    EditScene& s = SceneOf(drawing);
    Finder find(*s.layer, drawing.inARow);
    GUID gone;
    int count = 0;
    int result = 0;
    RunEdits(
        state, find,
        [&] {
            gone = s.AnyFigure()->m_guid;
            count = s.layer->GetMemberCount();
        },
        [&] { result = s.layer->DeleteObjectById(gone, 1); },
        [&] { return result == 1 && s.layer->GetMemberCount() == count - 1 && !find(gone); });
}

void BM_SelectionChange(benchmark::State& state, Drawing drawing) {
    EditScene& s = SceneOf(drawing);
    Finder find(*s.layer, drawing.inARow);
    int turn = 0;
    CDrawObj* added = nullptr;
    RunEdits(
        state, find,
        [&] {
            if (turn++ % 4 == 0) s.layer->ClearSelection();
            added = s.AnyFigure();
        },
        [&] { s.layer->AddToSelection(added); },
        [&] {
            const CObjList& sel = s.layer->m_lstSelection;
            if (sel.size() != 1) return false;
            if (sel.front() == added) return true;
            const auto* group = dynamic_cast<const CDrawCombo*>(sel.front());
            return group && std::find(group->m_lstMembers.begin(), group->m_lstMembers.end(), added) !=
                                group->m_lstMembers.end();
        });
}

const char* const kEditNames[] = {"BM_Move", "BM_DeleteKey", "BM_DeleteById", "BM_SelectionChange"};

std::string NameOf(const char* edit, int figures, bool linked, bool inARow) {
    return std::string(edit) + "/" + std::to_string(figures) + (linked ? "/linked" : "/rects") +
           (inARow ? "/in_a_row" : "/walked");
}

void Register() {
    using Edit = void (*)(benchmark::State&, Drawing);
    const Edit edits[] = {BM_Move, BM_DeleteKey, BM_DeleteById, BM_SelectionChange};
    for (bool linked : {false, true})
        for (int n : kSizes)
            for (bool inARow : {false, true})
                for (size_t e = 0; e < std::size(edits); ++e)
                    benchmark::RegisterBenchmark(NameOf(kEditNames[e], n, linked, inARow).c_str(), edits[e],
                                                 Drawing{n, linked, inARow})
                        ->UseManualTime()
                        ->Unit(benchmark::kMicrosecond)
                        ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
    std::string home = "/tmp/korvo-bench-XXXXXX";
    if (mkdtemp(home.data())) setenv("KORVO_HOME", home.c_str(), 1);
    Register();
    std::vector<bench::Ratio> ratios;
    for (bool inARow : {false, true})
        for (bool linked : {false, true})
            for (const char* edit : kEditNames)
                ratios.emplace_back(NameOf(edit, 1000000, linked, inARow), NameOf(edit, 100000, linked, inARow));
    // One size after the other, so that only one drawing is held at a time.
    const int result = bench::RunWithMedians(argc, argv, ratios, {"--benchmark_enable_random_interleaving=false"});
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
