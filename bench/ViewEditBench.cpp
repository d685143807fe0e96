// What an edit of a large selection costs where the user meets it: the real main frame on the display,
// a drawing of 1,000, 10,000 and 100,000 rectangles in its tab, and each edit made the way the window
// makes it (a menu command sent to the frame, the arrow key and the mouse sent to the drawing's
// window, the format bar's and the property bar's controls, the stencil list's calls and the mouse
// events the stencil panel receives, the mouse dragging a selection onto the panel), then its undo
// and its redo. Each is timed until the window would answer again: the edit, the events it left
// pending, one round of idle time (the bars follow the selection then) and the repaint it asked for,
// forced at once (the window's Update). Each is checked for its effect (every figure), and a repaint
// must have happened (a copy changes nothing on screen); a failed check ends the run with an error.
// A drag with Ctrl held moves the figures across only (the key is held on the display, where the
// view reads it): the editor makes no copy by a drag.
//
// Every edit starts on a drawing of its own, made untimed: N rectangles of 6 x 6 in a square of rows
// 10 units apart, all selected where the edit works on a selection. An edit whose time, extrapolated
// from the two smaller drawings, would pass the limit (KORVO_BENCH_LIMIT_S, 120 s) is not run at the
// largest size. After the benchmarks a table gives each edit, its undo and its redo at each size and
// the ratio of the time per figure at 100,000 to that at 1,000 (1.00: flat), and a table of the window
// thread's processor time over the same span (the work of other threads is not in it, nor the waits
// for the machine's other work, so it holds on a busy machine). KORVO_BENCH_PARTS=1
// writes each timed edit's parts to stderr: the edit, the pending events, the idle round, the repaint.
// A second table gives the memory each edit, its undo and its redo leave in use, per figure (the
// allocator's bytes in use and the slab pool's blocks in use: deterministic enough to read, unlike the
// resident set, which is given beside at the largest size), and the memory a drawing takes once
// opened. Last, one drawing of 20,000 rectangles goes through 100 cycles of select all, copy, paste
// and undo, with the time and the memory of cycles 1, 5, 20, 50 and 100 (KORVO_BENCH_CYCLES: how many,
// 0 for none; KORVO_BENCH_CYCLE_FIGURES: the drawing's size).
// KORVO_BENCH_PERF_CTL=CONTROL_FIFO,ACK_FIFO limits a profile (perf record --delay=-1 --control
// fifo:CONTROL_FIFO,ACK_FIFO) to the timed edits.
// Run (a display is needed): xvfb-run -a -s "-screen 0 1600x1200x24" ./bin/ViewEditBench
// (one size: --benchmark_filter='/100000/'; repetitions: --benchmark_repetitions=3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/propgrid/manager.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "BenchMain.h"
#include "controls/StorageFile.h"
#include "platform/SlabPool.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shell/bars/FormatBar.h"
#include "editor/shell/bars/FormatGalleries.h"
#include "editor/shell/bars/ObjPropertyBar.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/DrawDocManager.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/shell/stencils/DrawStencilBar.h"
#include "editor/shell/stencils/StencilBar.h"
#include "editor/shell/stencils/StencilElement.h"
#include "editor/shell/stencils/StencilLibraryStore.h"
#include "editor/view/ClipboardObjects.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/FormatCommands.h"
#include "editor/view/SheetCommands.h"
#include "editor/view/StencilDrag.h"
#include "editor/view/ToolView.h"
#include "editor/view/ViewCommands.h"

namespace {

using Clock = std::chrono::steady_clock;
using Gdiplus::PointF;
using Gdiplus::RectF;

constexpr int kSizes[] = {1000, 10000, 100000};
constexpr float kPitch = 10, kSide = 6;

std::filesystem::path g_dir;  // the run's data folder

// Messages collected, no printer, a recovery store in the run's folder.
class BenchServices : public IDocServices {
public:
    bool GetDefaultPrinterPage(int&, int&) override { return false; }
    std::string GetRecoveryStorePath() override { return (g_dir / "store.korvo").string(); }
    CStorageFile& GetRecoveryStore() override { return m_store; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::string PromptSaveFileName(const std::string&, bool) override { return {}; }
    std::vector<std::string> messages;

private:
    CStorageFile m_store;
};

// Seconds spent inside a timed edit that are not the edit's: the user choosing a file.
double g_untimed = 0;

// The figure file dialog answered with a path, as the user who picks it and presses OK. The file
// chooser takes a path it is given only once it has read the folder: the toolkit runs until then,
// and that time is not the edit's.
class FileDialogAnswer : public wxModalDialogHook {
public:
    FileDialogAnswer() { Register(); }
    ~FileDialogAnswer() override { Unregister(); }
    std::string path;

protected:
    int Enter(wxDialog* dialog) override {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files || path.empty()) return wxID_CANCEL;
        const auto t0 = Clock::now();
        files->SetPath(wxString::FromUTF8(path));
        for (int i = 0; i < 500 && files->GetPath().empty(); ++i) {
            wxYield();
            wxMilliSleep(5);
        }
        g_untimed += std::chrono::duration<double>(Clock::now() - t0).count();
        return files->GetPath().empty() ? wxID_CANCEL : wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// A stencil element held by the pointer, as a stencil list offers it to the view under the pointer.
class HeldElement : public IStencilDragSource {
public:
    bool IsElementDragging() const override { return dragging; }
    const std::vector<uint8_t>& GetFigureData() const override { return figure; }
    void EndElementDrag() override { dragging = false; }
    bool dragging = false;
    std::vector<uint8_t> figure;
};

struct Shell {
    BenchServices services;
    wxDocManager* manager = nullptr;
    CMainFrame* frame = nullptr;
};
Shell* g_shell = nullptr;

void Settle() {
    for (int i = 0; i < 10; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(10);
    }
}

// --- memory -------------------------------------------------------------------------------------------

// Memory in use, counted so that two readings a step apart differ by what the step keeps: the
// allocator's bytes in use (mallinfo2: in its heaps, and in the blocks it maps apart for large ones)
// and the slab pool's blocks in use, with the process's resident set beside (which also counts memory
// kept for later, and so moves in larger and later steps).
struct Memory {
    double heap = 0, rss = 0;  // bytes
};
Memory MemoryNow() {
    Memory m;
    const struct mallinfo2 info = mallinfo2();
    m.heap = double(info.uordblks) + double(info.hblkhd) + double(SlabPool::GetUsage().liveBytes);
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    m.rss = double(resident) * double(sysconf(_SC_PAGESIZE));
    return m;
}
Memory operator-(const Memory& a, const Memory& b) { return {a.heap - b.heap, a.rss - b.rss}; }

CDrawRect* NewRect(CCanvas* layer, int i, int columns) {
    auto* r = new CDrawRect(layer);
    r->CreateRect(RectF(float(i % columns) * kPitch, float(i / columns) * kPitch, kSide, kSide));
    r->m_strTypeName = "矩形";
    r->RecalcPath();
    return r;
}

int ColumnsFor(int n) { return std::max(1, int(std::ceil(std::sqrt(double(n))))); }

// A drawing of n rectangles, open in its tab of the main frame, its window painted.
struct Drawing {
    int n;
    wxDocument* doc = nullptr;
    CDrawView* view = nullptr;
    CDrawWindow* window = nullptr;
    CCanvas* layer = nullptr;
    int paints = 0;

    explicit Drawing(int count) : n(count) {
        doc = g_shell->manager->CreateDocument(wxString(), wxDOC_NEW);
        if (!doc) return;
        Settle();
        view = dynamic_cast<CDrawView*>(doc->GetFirstView());
        if (!view) return;
        window = view->GetWindow();
        layer = view->GetCurrentLayer();
        const int columns = ColumnsFor(n);
        for (int i = 0; i < n; ++i) layer->AppendMember(NewRect(layer, i, columns));
        view->UpdateScrollArea();
        // The figures' corner at the client's top left, a margin off.
        CRect origin(0, 0, 0, 0);
        view->DocToClient(origin);
        const CPoint at = view->GetScrollPosition();
        view->ScrollToPosition(CPoint(at.x + origin.left - 40, at.y + origin.top - 40));
        view->Activate(true);
        window->SetFocus();
        window->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            ++paints;
            e.Skip();
        });
        window->Refresh();
        Settle();
    }
    ~Drawing() {
        if (!doc) return;
        doc->Modify(false);
        g_shell->manager->CloseDocument(doc, true);
        Settle();
    }
    bool Ready() const { return view && window && layer; }

    // Until the window answers again: the events the edit left, a round of idle time, the repaint.
    void Answer() {
        const auto t0 = Clock::now();
        wxTheApp->ProcessPendingEvents();
        const auto t1 = Clock::now();
        wxTheApp->ProcessIdle();
        const auto t2 = Clock::now();
        window->Update();
        const auto t3 = Clock::now();
        if (std::getenv("KORVO_BENCH_PARTS"))
            std::fprintf(stderr, "  pending %.1f ms, idle %.1f ms, repaint %.1f ms; %zu slabs, %zu blocks\n",
                         std::chrono::duration<double>(t1 - t0).count() * 1e3,
                         std::chrono::duration<double>(t2 - t1).count() * 1e3,
                         std::chrono::duration<double>(t3 - t2).count() * 1e3, SlabPool::GetUsage().slabs,
                         SlabPool::GetUsage().liveBlocks);
    }
    // A menu command as the menu bar sends it: to the frame, which hands it to the active view.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(g_shell->frame);
        g_shell->frame->ProcessWindowEvent(event);
    }
    void Key(int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
    }
    void Mouse(wxEventType type, wxPoint at, bool leftDown, bool control) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_leftDown = leftDown;
        event.m_controlDown = control;
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
    }
    // A drag with the left button from 'from' to 'to' in four moves.
    void Drag(wxPoint from, wxPoint to, bool control) {
        Mouse(wxEVT_MOTION, from, false, control);
        Mouse(wxEVT_LEFT_DOWN, from, true, control);
        for (int i = 1; i <= 4; ++i)
            Mouse(wxEVT_MOTION, from + (to - from) * i / 4, true, control);
        Mouse(wxEVT_LEFT_UP, to, false, control);
    }
    // The client point of a document point.
    wxPoint ToClient(PointF p) const {
        CRect rc(int(p.X), int(p.Y), int(p.X), int(p.Y));
        view->DocToClient(rc);
        return wxPoint(rc.left, rc.top);
    }
    // The centre of the figure nearest the middle of the client area, in client pixels.
    wxPoint FigureNearMiddle() const {
        const wxSize size = window->GetClientSize();
        CPoint middle(size.x / 2, size.y / 2);
        view->ClientToDoc(middle);
        const int columns = ColumnsFor(n);
        int col = std::clamp(int(middle.x / kPitch), 0, columns - 1);
        int row = std::clamp(int(middle.y / kPitch), 0, (n - 1) / columns);
        if (row * columns + col >= n) col = 0;
        return ToClient(PointF(col * kPitch + kSide / 2, row * kPitch + kSide / 2));
    }
    size_t Steps() const { return layer->m_lstUndoTitles.size(); }
    std::string LastTitle() const { return layer->m_lstUndoTitles.empty() ? "" : layer->m_lstUndoTitles.back(); }
};

// --- checks ---------------------------------------------------------------------------------------------

// The members of the layer, a group's members in place of the group.
void Figures(const CObjList& list, std::vector<CDrawObj*>& out) {
    for (CDrawObj* f : list) {
        if (auto* g = dynamic_cast<CDrawCombo*>(f); g && f->m_nObjectKind == 2)
            Figures(g->m_lstMembers, out);
        else
            out.push_back(f);
    }
}

// The rectangles of the drawing: their count, and whether all hold 'test'.
bool AllFigures(const Drawing& d, size_t count, const std::function<bool(const CDrawObj&)>& test = {}) {
    std::vector<CDrawObj*> all;
    Figures(d.layer->m_lstMembers, all);
    if (all.size() != count) return false;
    if (!test) return true;
    return std::all_of(all.begin(), all.end(), [&](const CDrawObj* f) { return test(*f); });
}

// Whether the selection is one selection group of 'count' figures.
bool AllSelected(const Drawing& d, size_t count) {
    const CObjList& sel = d.layer->m_lstSelection;
    if (count == 1) return sel.size() == 1;
    if (sel.size() != 1 || sel.front()->m_nObjectKind != 3) return false;
    const auto* group = dynamic_cast<const CDrawCombo*>(sel.front());
    return group && group->m_lstMembers.size() == count;
}

// The figures as the drawing was made: each at its place of the square.
bool AtHome(const Drawing& d) {
    const int columns = ColumnsFor(d.n);
    int i = 0;
    for (const CDrawObj* f : d.layer->m_lstMembers) {
        const RectF b = f->GetWorldBounds();
        if (std::fabs(b.X - float(i % columns) * kPitch) > 0.01f || std::fabs(b.Y - float(i / columns) * kPitch) > 0.01f)
            return false;
        ++i;
    }
    return i == d.n;
}

// The clipboard's figures, as a paste would find them.
size_t ClipboardFigures() {
    size_t count = 0;
    if (!wxTheClipboard->Open()) return 0;
    const wxDataFormat format(ClipboardObjects::kFormatName);
    if (wxTheClipboard->IsSupported(format)) {
        wxCustomDataObject data(format);
        if (wxTheClipboard->GetData(data)) {
            const auto* p = static_cast<const uint8_t*>(data.GetData());
            const CObjList held = ClipboardObjects::Resolve(std::vector<uint8_t>(p, p + data.GetSize()));
            for (const CDrawObj* f : held) {
                const auto* g = dynamic_cast<const CDrawCombo*>(f);
                count += g ? g->m_lstMembers.size() : 1;
            }
        }
    }
    wxTheClipboard->Close();
    return count;
}

// --- the edits ------------------------------------------------------------------------------------------

// One edit: made ready untimed ('prepare'), then made ('act') and checked ('done'); where it is a step
// of the history, undone and checked ('undone'), redone and checked ('done' again).
struct Edit {
    std::string name;
    bool repaints;  // the edit changes what the window shows
    std::function<void(Drawing&)> prepare;
    std::function<void(Drawing&)> act;
    std::function<bool(Drawing&)> done;
    std::function<bool(Drawing&)> undone;  // none: the edit is no step
    std::function<bool(Drawing&)> redone = {};  // none: as 'done'
};

struct Fixture {
    std::map<int, std::string> figureFiles;          // size -> a figure file of that many rectangles
    std::map<int, std::vector<uint8_t>> elements;    // size -> a stencil element of that many
    HeldElement held;
    FileDialogAnswer answer;
    CStencilList* list = nullptr;                    // the stencil panel of a template being edited
};
Fixture* g_fixture = nullptr;

void SelectAll(Drawing& d) {
    d.Command(ViewCmd::kEditSelectAll);
    Settle();
}

// A layer of n rectangles that no drawing shows, for the figure files and stencil elements.
std::unique_ptr<CCanvas> LooseLayer(int n) {
    auto layer = std::make_unique<CCanvas>();
    const int columns = ColumnsFor(n);
    for (int i = 0; i < n; ++i) layer->AppendMember(NewRect(layer.get(), i, columns));
    return layer;
}

const std::string& FigureFile(int n) {
    std::string& path = g_fixture->figureFiles[n];
    if (path.empty()) {
        auto layer = LooseLayer(n);
        layer->SelectAll();
        path = (g_dir / ("figures-" + std::to_string(n) + ".vsc")).string();
        if (!SheetCommands::WriteFigureFile(*layer, path)) path.clear();
        layer->ClearSelection();
    }
    return path;
}

const std::vector<uint8_t>& ElementOf(int n) {
    std::vector<uint8_t>& bytes = g_fixture->elements[n];
    if (bytes.empty()) {
        auto layer = LooseLayer(n);
        layer->SelectAll();
        bytes = StencilFigureBytes(layer->m_lstSelection, layer.get());
        layer->ClearSelection();
    }
    return bytes;
}

// The stencil panel's type: its elements, taken away before each row that uses the panel, so that
// every row finds the library as large as the last (the library is written whole at each change).
const StoragePath kBenchType{StencilLibraryStore::kLocalLibrary, "Bench", "Kind"};
void EmptyStencilList() {
    StencilLibraryStore& store = TheStencilLibrary();
    std::vector<std::string> names;
    store.ListStorages(kBenchType, names);
    for (const std::string& name : names) {
        StoragePath element = kBenchType;
        element.push_back(name);
        store.Destroy(element);
    }
    g_fixture->list->LoadFromLibrary();
}

// The panel's only element: the drawing's figures (as many as the drawing holds), shown in the panel.
void OneElementOf(int n) {
    EmptyStencilList();
    std::string made;
    const std::vector<uint8_t> icon = StencilIcon::WriteIconFile(IconPixels{50, 50, std::vector<uint32_t>(2500, 0xFF2060D0u)});
    TheStencilLibrary().CreateElement(kBenchType, "Element", "", ElementOf(n), icon, made);
    g_fixture->list->LoadFromLibrary();
}

// A mouse event to a window as the toolkit delivers it (to the window that holds the pointer).
void MouseTo(wxWindow* window, wxEventType type, wxPoint at, bool leftDown) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.m_leftDown = leftDown;
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

// The parts of the stencil drags that the user waits for, by size: the longest move into the drawing
// (until the window answers), and for a selection dropped on the panel, the wait from the release to
// the name dialog and from its answer until the element is stored (the bench answers at once: the
// second wait includes what the user's reading of the dialog would have covered).
std::map<int, double> g_stencilMotion, g_dropBeforeName, g_dropAfterName;
Clock::time_point g_dropStart, g_nameAsked;
int g_dropSize = 0;
void NoteLongest(double& longest, Clock::time_point since) {
    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - since).count() * 1e3);
}

// Whether the last step's title begins with 'title' (several figures add "  多个图形").
bool Titled(const Drawing& d, const std::string& title) { return d.LastTitle().rfind(title, 0) == 0; }

float FirstX(const Drawing& d) { return d.layer->m_lstMembers.empty() ? 0 : d.layer->m_lstMembers.front()->GetWorldBounds().X; }

std::vector<Edit> MakeEdits() {
    std::vector<Edit> edits;
    const auto none = [](Drawing&) {};
    const auto home = [](Drawing& d) { return AtHome(d); };
    // Moved by (dx, dy) from home, each one.
    const auto movedBy = [](Drawing& d, float dx, float dy) {
        const int columns = ColumnsFor(d.n);
        int i = 0;
        for (const CDrawObj* f : d.layer->m_lstMembers) {
            const RectF b = f->GetWorldBounds();
            if (std::fabs(b.X - float(i % columns) * kPitch - dx) > 0.01f ||
                std::fabs(b.Y - float(i / columns) * kPitch - dy) > 0.01f)
                return false;
            ++i;
        }
        return i == d.n;
    };
    static wxPoint dragFrom, dragTo;
    static size_t stepsBefore = 0;

    edits.push_back({"select all", true, none, [](Drawing& d) { d.Command(ViewCmd::kEditSelectAll); },
                     [](Drawing& d) { return AllSelected(d, size_t(d.n)); }, {}});
    edits.push_back({"copy", false, SelectAll, [](Drawing& d) { d.Command(ViewCmd::kEditCopy); },
                     [](Drawing& d) { return ClipboardFigures() == size_t(d.n) && AtHome(d); }, {}});
    edits.push_back({"cut", true, SelectAll, [](Drawing& d) { d.Command(ViewCmd::kEditCut); },
                     [](Drawing& d) { return d.layer->m_lstMembers.empty() && ClipboardFigures() == size_t(d.n); },
                     home});
    edits.push_back({"paste", true,
                     [](Drawing& d) {
                         SelectAll(d);
                         d.Command(ViewCmd::kEditCopy);
                         Settle();
                         stepsBefore = d.Steps();
                     },
                     [](Drawing& d) { d.Command(ViewCmd::kEditPaste); },
                     [](Drawing& d) {
                         return AllFigures(d, 2 * size_t(d.n)) && AllSelected(d, size_t(d.n)) && d.Steps() == stepsBefore + 1 &&
                                d.layer->m_lstMembers.back()->GetWorldBounds().X == d.layer->GetMemberAt(d.n - 1)->GetWorldBounds().X + 10;
                     },
                     [](Drawing& d) { return AllFigures(d, size_t(d.n)) && AtHome(d); },
                     [](Drawing& d) { return AllFigures(d, 2 * size_t(d.n)) && d.Steps() == stepsBefore + 1; }});
    edits.push_back({"delete", true, SelectAll, [](Drawing& d) { d.Command(ViewCmd::kEditClear); },
                     [](Drawing& d) { return d.layer->m_lstMembers.empty(); }, home});
    // A drag with Ctrl held moves across only (the key is held on the display, where the view reads it).
    edits.push_back({"drag with Ctrl (across only)", true,
                     [](Drawing& d) {
                         SelectAll(d);
                         dragFrom = d.FigureNearMiddle();
                         dragTo = dragFrom + wxPoint(48, 24);
                         wxUIActionSimulator().KeyDown(WXK_CONTROL);
                         Settle();
                     },
                     [](Drawing& d) { d.Drag(dragFrom, dragTo, true); },
                     [movedBy](Drawing& d) {
                         wxUIActionSimulator().KeyUp(WXK_CONTROL);
                         Settle();
                         return FirstX(d) > 0 && movedBy(d, FirstX(d), 0) && Titled(d, "调整位置");
                     },
                     home,
                     [movedBy](Drawing& d) { return FirstX(d) > 0 && movedBy(d, FirstX(d), 0); }});
    edits.push_back({"nudge (arrow key)", true, SelectAll, [](Drawing& d) { d.Key(WXK_RIGHT); },
                     [movedBy](Drawing& d) { return movedBy(d, d.view->GetNudgeStep(), 0) && Titled(d, "调整位置"); },
                     home});
    // The same after a first nudge: what each nudge of a run adds, without what the first edit after
    // opening builds once (the layer's lookups).
    edits.push_back({"nudge again (arrow key)", true,
                     [](Drawing& d) {
                         SelectAll(d);
                         d.Key(WXK_RIGHT);
                         Settle();
                     },
                     [](Drawing& d) { d.Key(WXK_RIGHT); },
                     [movedBy](Drawing& d) { return movedBy(d, 2 * d.view->GetNudgeStep(), 0) && Titled(d, "调整位置"); },
                     [movedBy](Drawing& d) { return movedBy(d, d.view->GetNudgeStep(), 0); }});
    edits.push_back({"move (drag)", true,
                     [](Drawing& d) {
                         SelectAll(d);
                         dragFrom = d.FigureNearMiddle();
                         dragTo = dragFrom + wxPoint(48, 24);
                     },
                     [](Drawing& d) { d.Drag(dragFrom, dragTo, false); },
                     [movedBy](Drawing& d) {
                         const RectF first = d.layer->m_lstMembers.front()->GetWorldBounds();
                         return first.X > 0 && first.Y > 0 && movedBy(d, first.X, first.Y) && Titled(d, "调整位置");
                     },
                     home});
    edits.push_back({"align left", true, SelectAll, [](Drawing& d) { d.Command(ViewCmd::kAlignLeft); },
                     [](Drawing& d) {
                         return AllFigures(d, size_t(d.n), [](const CDrawObj& f) {
                             return std::fabs(f.GetWorldBounds().X) < 0.01f;
                         }) && Titled(d, "调整位置");
                     },
                     home});
    edits.push_back({"group", true, SelectAll, [](Drawing& d) { d.Command(ViewCmd::kGroup); },
                     [](Drawing& d) {
                         return d.layer->m_lstMembers.size() == 1 && d.layer->m_lstMembers.front()->m_nObjectKind == 2 &&
                                AllFigures(d, size_t(d.n));
                     },
                     [](Drawing& d) { return d.layer->m_lstMembers.size() == size_t(d.n) && AtHome(d); }});
    edits.push_back({"ungroup", true,
                     [](Drawing& d) {
                         SelectAll(d);
                         d.Command(ViewCmd::kGroup);
                         Settle();
                         stepsBefore = d.Steps();
                     },
                     [](Drawing& d) { d.Command(ViewCmd::kUngroup); },
                     [](Drawing& d) {
                         return d.layer->m_lstMembers.size() == size_t(d.n) && AtHome(d) && d.Steps() == stepsBefore + 1;
                     },
                     [](Drawing& d) {
                         return d.layer->m_lstMembers.size() == 1 && d.layer->m_lstMembers.front()->m_nObjectKind == 2 &&
                                AllFigures(d, size_t(d.n));
                     }});
    edits.push_back({"line width (property bar)", true, SelectAll,
                     [](Drawing& d) {
                         CObjPropertyBar* bar = g_shell->frame->GetPropertyBar();
                         wxPGProperty* row = bar->FindRow("线条宽度");
                         if (row) bar->GetGrid()->GetGrid()->ChangePropertyValue(row, WXVARIANT(7.0));
                     },
                     [](Drawing& d) {
                         return AllFigures(d, size_t(d.n), [](const CDrawObj& f) { return f.m_line->GetLineWidth() == 7.0f; }) &&
                                Titled(d, "属性调整");
                     },
                     [](Drawing& d) {
                         return AllFigures(d, size_t(d.n), [](const CDrawObj& f) { return f.m_line->GetLineWidth() != 7.0f; });
                     }});
    edits.push_back({"font size (format bar)", true,
                     [](Drawing& d) {
                         SelectAll(d);
                     },
                     [](Drawing& d) {
                         auto* format = dynamic_cast<CFormatBar*>(FormatCommands::GetFormatControls());
                         if (!format) return;
                         format->GetSizeCombo()->ChangeValue("28");  // as typed
                         wxCommandEvent size(wxEVT_COMBOBOX, ViewCmd::kFontSize);
                         size.SetEventObject(format->GetSizeCombo());
                         format->GetSizeCombo()->GetEventHandler()->ProcessEvent(size);
                     },
                     [](Drawing& d) {
                         return AllFigures(d, size_t(d.n), [](const CDrawObj& f) { return f.m_text->GetTextFontSize() == 28; }) &&
                                Titled(d, "字体大小");
                     },
                     [](Drawing& d) {
                         return AllFigures(d, size_t(d.n), [](const CDrawObj& f) { return f.m_text->GetTextFontSize() != 28; });
                     }});
    static CDropDownPopup* gallery = nullptr;
    edits.push_back({"line width (format bar)", true,
                     [](Drawing& d) {
                         SelectAll(d);
                         auto* format = dynamic_cast<CFormatBar*>(FormatCommands::GetFormatControls());
                         gallery = format ? format->OpenGallery(CFormatBar::kLineWidthButton) : nullptr;
                         Settle();
                     },
                     [](Drawing& d) {
                         if (gallery) gallery->ClickCell(3);  // 1, 2, 4, 5: the fourth entry
                     },
                     [](Drawing& d) {
                         return AllFigures(d, size_t(d.n), [](const CDrawObj& f) { return f.m_line->GetLineWidth() == 5.0f; }) &&
                                Titled(d, "线宽调整");
                     },
                     [](Drawing& d) {
                         return AllFigures(d, size_t(d.n), [](const CDrawObj& f) { return f.m_line->GetLineWidth() != 5.0f; });
                     }});
    edits.push_back({"insert figure file", true,
                     [](Drawing& d) {
                         g_fixture->answer.path = FigureFile(d.n);
                         stepsBefore = d.Steps();
                     },
                     [](Drawing& d) { d.Command(ViewCmd::kInsertFigure); },
                     [](Drawing& d) {
                         return AllFigures(d, 2 * size_t(d.n)) && d.Steps() == stepsBefore + 1;
                     },
                     [](Drawing& d) { return AllFigures(d, size_t(d.n)) && AtHome(d); }});
    edits.push_back({"stencil element drop", true,
                     [](Drawing& d) {
                         g_fixture->held.figure = ElementOf(d.n);
                         g_fixture->held.dragging = true;
                         IStencilDragSource::SetCurrent(&g_fixture->held);
                         d.Mouse(wxEVT_LEAVE_WINDOW, wxPoint(-5, -5), false, false);
                         stepsBefore = d.Steps();
                         dragFrom = wxPoint(d.window->GetClientSize().x / 2, d.window->GetClientSize().y / 2);
                     },
                     [](Drawing& d) {
                         // As the stencil list hands the pointer on: moves over the view, then the release.
                         d.view->OnMouseMove(kMouseLeftButton, CPoint(dragFrom.x, dragFrom.y));
                         d.Answer();
                         d.view->OnMouseMove(kMouseLeftButton, CPoint(dragFrom.x + 20, dragFrom.y + 10));
                         d.Answer();
                         d.view->OnLButtonUp(0, CPoint(dragFrom.x + 20, dragFrom.y + 10));
                     },
                     [](Drawing& d) {
                         IStencilDragSource::SetCurrent(nullptr);
                         return AllFigures(d, 2 * size_t(d.n)) && d.Steps() == stepsBefore + 1;
                     },
                     [](Drawing& d) { return AllFigures(d, size_t(d.n)) && AtHome(d); }});
    // The same drop as the user makes it, through the toolkit's events to the stencil panel (which
    // holds the pointer from the press to the release): the press on the element (which reads it from
    // the library), moves over the panel and into the drawing, the release there.
    edits.push_back({"stencil element dragged from its panel", true,
                     [](Drawing& d) {
                         OneElementOf(d.n);
                         stepsBefore = d.Steps();
                     },
                     [](Drawing& d) {
                         CStencilList* list = g_fixture->list;
                         const wxRect cell = list->GetItemRect(0);
                         const wxPoint press(cell.x + cell.width / 2, cell.y + 20);
                         const wxSize size = d.window->GetClientSize();
                         const wxPoint drop = list->ScreenToClient(d.window->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
                         MouseTo(list, wxEVT_LEFT_DOWN, press, true);
                         MouseTo(list, wxEVT_MOTION, press + wxPoint(10, 10), true);
                         for (int i = 2; i <= 4; ++i) {
                             const auto t0 = Clock::now();
                             MouseTo(list, wxEVT_MOTION, press + (drop - press) * i / 4, true);
                             d.Answer();
                             NoteLongest(g_stencilMotion[d.n], t0);
                         }
                         MouseTo(list, wxEVT_LEFT_UP, drop, false);
                     },
                     [](Drawing& d) { return AllFigures(d, 2 * size_t(d.n)) && d.Steps() == stepsBefore + 1; },
                     [](Drawing& d) { return AllFigures(d, size_t(d.n)) && AtHome(d); }});
    // The same drag at a hand's pace: the press and the moves into the drawing over a second or so, the
    // program idle between the moves (untimed: a large element is read then), and the release timed.
    edits.push_back({"stencil element released after a drag", true,
                     [](Drawing& d) {
                         OneElementOf(d.n);
                         stepsBefore = d.Steps();
                         CStencilList* list = g_fixture->list;
                         const wxRect cell = list->GetItemRect(0);
                         const wxPoint press(cell.x + cell.width / 2, cell.y + 20);
                         const wxSize size = d.window->GetClientSize();
                         dragTo = list->ScreenToClient(d.window->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
                         MouseTo(list, wxEVT_LEFT_DOWN, press, true);
                         const auto start = Clock::now();
                         for (int i = 1; i <= 30; ++i) {
                             MouseTo(list, wxEVT_MOTION, press + (dragTo - press) * i / 30, true);
                             while (Clock::now() - start < std::chrono::milliseconds(40 * i)) {
                                 wxTheApp->ProcessIdle();
                                 wxMilliSleep(1);
                             }
                         }
                     },
                     [](Drawing& d) { MouseTo(g_fixture->list, wxEVT_LEFT_UP, dragTo, false); },
                     [](Drawing& d) { return AllFigures(d, 2 * size_t(d.n)) && d.Steps() == stepsBefore + 1; },
                     [](Drawing& d) { return AllFigures(d, size_t(d.n)) && AtHome(d); }});
    // The reverse: every figure, selected, dragged out of the drawing by the pointer (the drawing's
    // window holds it) and let go over the stencil panel, which makes an element of them (its name
    // taken as offered). The figures stay where they were and no step is recorded.
    static int elementsBefore = 0;
    edits.push_back({"selection dragged onto a stencil panel", true,
                     [](Drawing& d) {
                         EmptyStencilList();
                         SelectAll(d);
                         dragFrom = d.FigureNearMiddle();
                         CStencilList* list = g_fixture->list;
                         dragTo = d.window->ScreenToClient(list->ClientToScreen(
                             wxPoint(list->GetClientSize().x / 2, list->GetClientSize().y / 2)));
                         elementsBefore = list->GetCount();
                         stepsBefore = d.Steps();
                     },
                     [](Drawing& d) {
                         d.Mouse(wxEVT_MOTION, dragFrom, false, false);
                         d.Mouse(wxEVT_LEFT_DOWN, dragFrom, true, false);
                         for (int i = 1; i <= 4; ++i) d.Mouse(wxEVT_MOTION, dragFrom + (dragTo - dragFrom) * i / 4, true, false);
                         g_dropStart = Clock::now();
                         g_dropSize = d.n;
                         d.Mouse(wxEVT_LEFT_UP, dragTo, false, false);
                         NoteLongest(g_dropAfterName[d.n], g_nameAsked);
                     },
                     [](Drawing& d) {
                         return g_fixture->list->GetCount() == elementsBefore + 1 && AtHome(d) && d.Steps() == stepsBefore;
                     },
                     {}});
    return edits;
}

// --- timing and the table ----------------------------------------------------------------------------------

struct Times {
    std::vector<double> edit, undo, redo;
    // The processor time this thread (the window's) spent in each, in seconds: what the window
    // cannot answer meanwhile, whatever else the machine runs; work handed to other threads is not in it.
    std::vector<double> editCpu, undoCpu, redoCpu;
    std::string note;
    // Memory the drawing took when opened, and what the edit, its undo and its redo each left in use.
    Memory opened, edit_, undo_, redo_;
    bool measured = false;
};
std::map<std::string, std::map<int, Times>> g_times;  // edit -> size -> seconds
std::vector<std::string> g_order;

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double LimitSeconds() {
    const char* s = std::getenv("KORVO_BENCH_LIMIT_S");
    return s ? std::atof(s) : 120.0;
}

// The time that 'phase' of the edit would take at 'n', from the two sizes before it (-1: not known).
double Projected(const std::string& edit, int n) {
    const auto& bySize = g_times[edit];
    auto b = bySize.find(n / 10), a = bySize.find(n / 100);
    if (b == bySize.end() || b->second.edit.empty()) return -1;
    double worst = 0;
    for (auto phase : {&Times::edit, &Times::undo, &Times::redo}) {
        const double tb = Median(b->second.*phase);
        if (tb < 0) continue;
        double growth = 10;
        if (a != bySize.end()) {
            const double ta = Median(a->second.*phase);
            if (ta > 0) growth = std::max(10.0, tb / ta);
        }
        worst = std::max(worst, tb * growth);
    }
    return worst;
}

// What the drawing holds, for the message of a failed check.
std::string Describe(const Drawing& d) {
    std::vector<CDrawObj*> all;
    Figures(d.layer->m_lstMembers, all);
    const CObjList& sel = d.layer->m_lstSelection;
    const auto* group = sel.empty() ? nullptr : dynamic_cast<const CDrawCombo*>(sel.front());
    char text[512];
    std::snprintf(text, sizeof text, " (message \"%s\", members %zu, figures %zu, selection %zu of kind %d holding %zu, last step \"%s\", first at %.2f %.2f w %.2f)",
                  g_shell->services.messages.empty() ? "" : g_shell->services.messages.back().c_str(),
                  d.layer->m_lstMembers.size(), all.size(), sel.size(), sel.empty() ? -1 : sel.front()->m_nObjectKind,
                  group ? group->m_lstMembers.size() : 0, d.LastTitle().c_str(),
                  all.empty() ? 0.0 : all.front()->GetWorldBounds().X, all.empty() ? 0.0 : all.front()->GetWorldBounds().Y,
                  all.empty() ? 0.0 : all.front()->m_line->GetLineWidth());
    return text;
}

// A profiler's control (KORVO_BENCH_PERF_CTL=CONTROL_FIFO,ACK_FIFO, as perf record --control
// fifo:CONTROL_FIFO,ACK_FIFO --delay=-1 takes them): the profile holds the timed edits only, not the
// drawings made for them nor their undo and redo.
void Profile(bool on) {
    static std::FILE *control = nullptr, *ack = nullptr;
    const char* fifos = std::getenv("KORVO_BENCH_PERF_CTL");
    if (!fifos) return;
    if (!control) {
        const std::string both = fifos;
        const size_t comma = both.find(',');
        control = std::fopen(both.substr(0, comma).c_str(), "w");
        ack = comma == std::string::npos ? nullptr : std::fopen(both.substr(comma + 1).c_str(), "r");
        if (!control) return;
    }
    std::fputs(on ? "enable\n" : "disable\n", control);
    std::fflush(control);
    char answer[16];
    if (ack) std::fgets(answer, sizeof answer, ack);
}

// The processor time of the calling thread so far, in seconds.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times 'act' until the window answers, and the window thread's processor time meanwhile ('cpu');
// false when no repaint came.
bool Timed(Drawing& d, const std::function<void(Drawing&)>& act, double& seconds, double& cpu,
           bool profiled = false) {
    const int paints = d.paints;
    g_untimed = 0;
    if (profiled) Profile(true);
    const auto t0 = Clock::now();
    const double c0 = ThreadSeconds();
    act(d);
    if (std::getenv("KORVO_BENCH_PARTS"))
        std::fprintf(stderr, "edit %.1f ms (processor %.1f ms)\n", std::chrono::duration<double>(Clock::now() - t0).count() * 1e3,
                     (ThreadSeconds() - c0) * 1e3);
    d.Answer();
    seconds = std::chrono::duration<double>(Clock::now() - t0).count() - g_untimed;
    cpu = ThreadSeconds() - c0;
    if (profiled) Profile(false);
    return d.paints > paints;
}

void RunEdit(benchmark::State& state, const Edit& edit, int n) {
    Times& times = g_times[edit.name][n];
    const double projected = Projected(edit.name, n);
    if (projected > LimitSeconds()) {
        char note[96];
        std::snprintf(note, sizeof note, "not run: about %.0f s", projected);
        times.note = note;
        for (auto _ : state) state.SetIterationTime(0);
        state.SetLabel(note);
        return;
    }
    for (auto _ : state) {
        const Memory empty = MemoryNow();
        Drawing d(n);
        if (!d.Ready()) {
            state.SkipWithError("no drawing");
            return;
        }
        times.opened = MemoryNow() - empty;
        edit.prepare(d);
        Settle();
        Memory before = MemoryNow();
        double t = 0, tu = 0, tr = 0, c = 0, cu = 0, cr = 0;
        if (!Timed(d, edit.act, t, c, true) && edit.repaints) {
            state.SkipWithError(("no repaint after " + edit.name).c_str());
            return;
        }
        if (!edit.done(d)) {
            state.SkipWithError(("wrong result: " + edit.name + Describe(d)).c_str());
            return;
        }
        state.SetIterationTime(t);
        times.edit.push_back(t);
        times.editCpu.push_back(c);
        state.counters["cpu_ms"] = c * 1e3;
        times.edit_ = MemoryNow() - before;
        times.measured = true;
        if (edit.undone) {
            Settle();
            before = MemoryNow();
            if (!Timed(d, [](Drawing& dd) { dd.Command(ViewCmd::kEditUndo); }, tu, cu) || !edit.undone(d)) {
                state.SkipWithError(("wrong undo: " + edit.name + Describe(d)).c_str());
                return;
            }
            times.undo_ = MemoryNow() - before;
            Settle();
            before = MemoryNow();
            if (!Timed(d, [](Drawing& dd) { dd.Command(ViewCmd::kEditRedo); }, tr, cr) || !(edit.redone ? edit.redone : edit.done)(d)) {
                state.SkipWithError(("wrong redo: " + edit.name + Describe(d)).c_str());
                return;
            }
            times.redo_ = MemoryNow() - before;
            times.undo.push_back(tu);
            times.redo.push_back(tr);
            times.undoCpu.push_back(cu);
            times.redoCpu.push_back(cr);
            state.counters["undo_ms"] = tu * 1e3;
            state.counters["redo_ms"] = tr * 1e3;
        }
    }
    state.counters["per_figure_us"] = Median(times.edit) / n * 1e6;
}

// One table of the edits, their undo and their redo: 'edit', 'undo' and 'redo' name the measures.
using Measure = std::vector<double> Times::*;
void PrintTable(const char* title, Measure edit, Measure undo, Measure redo) {
    std::printf("\n%s (ms), median; ratio = time per figure at 100,000 / at 1,000\n", title);
    std::printf("%-36s %10s %10s %10s %8s\n", "edit", "1,000", "10,000", "100,000", "ratio");
    for (const std::string& name : g_order) {
        const auto& bySize = g_times[name];
        for (auto [label, phase] : {std::pair{"", edit}, std::pair{"  undo", undo}, std::pair{"  redo", redo}}) {
            std::string row = *label ? std::string(label) : name;
            bool any = false;
            std::string cells;
            double small = -1, large = -1;
            for (int n : kSizes) {
                char cell[32] = "-";
                auto it = bySize.find(n);
                if (it != bySize.end()) {
                    const double t = Median(it->second.*phase);
                    if (t >= 0) {
                        std::snprintf(cell, sizeof cell, "%.1f", t * 1e3);
                        any = true;
                        if (n == kSizes[0]) small = t;
                        if (n == kSizes[2]) large = t;
                    } else if (!it->second.note.empty() && phase == edit) {
                        std::snprintf(cell, sizeof cell, "(%s)", it->second.note.c_str() + 9);
                    }
                }
                char padded[40];
                std::snprintf(padded, sizeof padded, " %10s", cell);
                cells += padded;
            }
            if (!any && *label) continue;
            char ratio[16] = "-";
            if (small > 0 && large > 0) std::snprintf(ratio, sizeof ratio, "%.2f", (large / kSizes[2]) / (small / kSizes[0]));
            std::printf("%-36s%s %8s\n", row.c_str(), cells.c_str(), ratio);
        }
    }
}

// What each edit leaves in use, per figure of the drawing (the heap: the allocator's bytes in use and
// the slab pool's blocks), with the resident set's change at the largest size beside.
void PrintMemoryTable() {
    std::printf("\nMemory in use (bytes per figure): the allocator's bytes in use + the slab pool's blocks; "
                "RSS change at 100,000 in MB\n");
    std::printf("%-36s %10s %10s %10s %12s\n", "", "1,000", "10,000", "100,000", "RSS 100,000");
    const auto row = [](const std::string& label, const std::map<int, Times>& bySize, Memory Times::*what, bool any) {
        std::string cells;
        bool some = false;
        double rss = 0;
        bool rssKnown = false;
        for (int n : kSizes) {
            char cell[32] = "-";
            auto it = bySize.find(n);
            if (it != bySize.end() && it->second.measured) {
                std::snprintf(cell, sizeof cell, "%.0f", (it->second.*what).heap / n);
                some = true;
                if (n == kSizes[2]) {
                    rss = (it->second.*what).rss / 1e6;
                    rssKnown = true;
                }
            }
            char padded[40];
            std::snprintf(padded, sizeof padded, " %10s", cell);
            cells += padded;
        }
        if (!some && !any) return;
        char r[32] = "-";
        if (rssKnown) std::snprintf(r, sizeof r, "%.1f", rss);
        std::printf("%-36s%s %12s\n", label.c_str(), cells.c_str(), r);
    };
    if (!g_order.empty()) row("drawing of rectangles, opened", g_times[g_order.front()], &Times::opened, true);
    for (const std::string& name : g_order) {
        row(name, g_times[name], &Times::edit_, true);
        bool steps = false;
        for (const auto& [n, t] : g_times[name]) steps = steps || !t.undo.empty();
        if (!steps) continue;
        row("  undo", g_times[name], &Times::undo_, false);
        row("  redo", g_times[name], &Times::redo_, false);
    }
}

// A long session's cycle, made again and again on one drawing: select all, copy, paste, undo of the
// paste, each as the menu sends it. The time of the cycle (until the window answers) and the memory in
// use after it, at chosen cycles: a session whose memory levels off keeps both flat.
void RunCycles(int n, int cycles) {
    Drawing d(n);
    if (!d.Ready()) return;
    std::printf("\nCycles of select all, copy, paste and undo on %d rectangles (heap: allocator in use + slab blocks)\n", n);
    std::printf("%8s %10s %12s %12s %12s\n", "cycle", "ms", "heap MB", "RSS MB", "slab blocks");
    const Memory start = MemoryNow();
    std::printf("%8s %10s %12.1f %12.1f %12zu\n", "0", "-", start.heap / 1e6, start.rss / 1e6, SlabPool::GetUsage().liveBlocks);
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        const auto t0 = Clock::now();
        for (int id : {ViewCmd::kEditSelectAll, ViewCmd::kEditCopy, ViewCmd::kEditPaste, ViewCmd::kEditUndo}) {
            d.Command(id);
            d.Answer();
        }
        const double ms = std::chrono::duration<double>(Clock::now() - t0).count() * 1e3;
        if (!AllFigures(d, size_t(n))) {
            std::printf("cycle %d left %zu figures\n", cycle, d.layer->m_lstMembers.size());
            return;
        }
        if (cycle == 1 || cycle == 5 || cycle == 20 || cycle == 50 || cycle == 100 || cycle == cycles) {
            const Memory m = MemoryNow();
            std::printf("%8d %10.1f %12.1f %12.1f %12zu\n", cycle, ms, m.heap / 1e6, m.rss / 1e6, SlabPool::GetUsage().liveBlocks);
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "no display (run under xvfb-run)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    std::string pattern = "/tmp/korvo-viewedit-XXXXXX";
    if (!mkdtemp(pattern.data())) return 1;
    g_dir = pattern;
    setenv("KORVO_HOME", (g_dir / "home").c_str(), 1);
    CDrawXmlSetting::UserRoot().Clear();

    Shell shell;
    g_shell = &shell;
    IDocServices* previous = SetDocServices(&shell.services);
    shell.manager = new CDrawDocManager;
    shell.frame = new CMainFrame(shell.manager);
    new CDrawDocTemplate(shell.manager, shell.frame);
    shell.frame->SetSize(0, 0, 1400, 1000);
    shell.frame->Show();
    Settle();

    Fixture fixture;
    g_fixture = &fixture;
    // A template of the stencil library open in a frame of its own, its panel docked in the main
    // frame: the rows of the stencil panel use it. The name dialog answers with the name offered.
    {
        std::string made;
        TheStencilLibrary().CreateUnique({StencilLibraryStore::kLocalLibrary}, "Bench", made);
        TheStencilLibrary().CreateUnique({StencilLibraryStore::kLocalLibrary, "Bench"}, "Kind", made);
        CChildFrame* editing = OpenTemplateChild(*shell.manager, StencilLibraryStore::kLocalLibrary, "Bench");
        if (!editing || editing->GetStencilBars().empty()) {
            std::fprintf(stderr, "no stencil panel\n");
            return 1;
        }
        fixture.list = editing->GetStencilBars().front()->GetList();
        CDrawStencilBar::s_askName = [](CNewNameDlg&) {
            g_nameAsked = Clock::now();
            NoteLongest(g_dropBeforeName[g_dropSize], g_dropStart);
            return true;
        };
        Settle();
    }
    static std::vector<Edit> edits = MakeEdits();
    for (int n : kSizes)
        for (const Edit& edit : edits) {
            if (n == kSizes[0]) g_order.push_back(edit.name);
            benchmark::RegisterBenchmark((edit.name + "/" + std::to_string(n)).c_str(),
                                         [&edit, n](benchmark::State& state) { RunEdit(state, edit, n); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
        }
    const int rc = bench::RunWithMedians(argc, argv, {},
                                         {"--benchmark_repetitions=1", "--benchmark_enable_random_interleaving=false",
                                          "--benchmark_report_aggregates_only=false"});
    PrintTable("Time until the window answers", &Times::edit, &Times::undo, &Times::redo);
    PrintTable("The window thread's processor time until it answers", &Times::editCpu, &Times::undoCpu, &Times::redoCpu);
    if (!g_stencilMotion.empty() || !g_dropBeforeName.empty()) {
        std::printf("\nStencil drags (ms): the longest move into the drawing until the window answers; a selection dropped\n"
                    "on the panel: from the release to the name dialog, and from its answer until the element is stored\n");
        for (int n : kSizes)
            if (g_stencilMotion.count(n) || g_dropBeforeName.count(n))
                std::printf("%8d  move %8.1f  drop: before the name %8.1f  after it %8.1f\n", n,
                            g_stencilMotion.count(n) ? g_stencilMotion[n] : -1.0,
                            g_dropBeforeName.count(n) ? g_dropBeforeName[n] : -1.0,
                            g_dropAfterName.count(n) ? g_dropAfterName[n] : -1.0);
    }
    PrintMemoryTable();
    const char* cycles = std::getenv("KORVO_BENCH_CYCLES");
    if (!cycles || std::atoi(cycles) > 0) {
        const char* figures = std::getenv("KORVO_BENCH_CYCLE_FIGURES");
        RunCycles(figures ? std::atoi(figures) : 20000, cycles ? std::atoi(cycles) : 100);
    }

    for (wxDocument* doc : shell.manager->GetDocumentsVector()) doc->Modify(false);
    shell.manager->CloseDocuments(true);
    shell.frame->Destroy();
    Settle();
    delete shell.manager;
    CDrawDoc::FinishBackups();
    SetDocServices(previous);
    wxEntryCleanup();
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return rc;
}
