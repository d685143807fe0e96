// The recovery copy stored from a snapshot of the drawing, on another thread, while the drawing is
// edited: the copy is the drawing as it was when the snapshot was taken, byte for byte what a save
// wrote at that moment; edits that replace figures go on meanwhile without waiting; changes made to
// figures in place cancel the copy first; figures let go of meanwhile live until the copy is done.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "../view/EveryKindDrawing.h"
#include "../view/ViewTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawingSnapshot.h"
#include "editor/model/RecoveryWriter.h"
#include "editor/model/StoreAsRebuilt.h"
#include "editor/shapes/text/DrawText.h"
#include "editor/view/DrawView.h"
#include "editor/view/ToolView.h"
#include "editor/view/ViewCommands.h"
#include "platform/CompoundStorage.h"
#include "platform/DataPaths.h"
#include "platform/TextCodec.h"

namespace {

constexpr unsigned kVkRight = 0x27;

// The store of a snapshot held after a number of figures, until the test lets it go on (or the
// snapshot is cancelled, which a change in place does and then waits for).
struct Gate {
    static inline std::atomic<size_t> holdAfter{0};  // 0: no hold
    static inline std::atomic<size_t> reached{0};    // figures stored when the hold began
    static inline std::atomic<bool> open{false};

    static void Hook(size_t stored, const CDrawingSnapshot& snapshot) {
        if (holdAfter == 0 || stored != holdAfter) return;
        reached = stored;
        while (!open && !snapshot.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    explicit Gate(size_t after) {
        holdAfter = after;
        reached = 0;
        open = false;
        CDrawingSnapshot::SetFigureStoredHookForTest(&Hook);
    }
    ~Gate() {
        open = true;
        CDrawingSnapshot::SetFigureStoredHookForTest(nullptr);
        holdAfter = 0;
    }
    // Waits (10 s at most) until the store holds.
    static bool Held() {
        for (int i = 0; i < 10000 && reached == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return reached != 0;
    }
};

std::vector<uint8_t> Bytes(CArchive& ar) { return ar.TakeBuffer(); }

// The figures of the drawing as a store writes them, each after its place in memory: what a copy being
// stored reads of them.
std::vector<uint8_t> FiguresAsStored(const CDrawDoc& doc) {
    StoreAsRebuilt asRebuilt(nullptr);
    CArchive ar;
    for (const CCanvas* layer : doc.GetLayers())
        for (CDrawObj* figure : layer->m_lstMembers) {
            ar << static_cast<uint64_t>(reinterpret_cast<uintptr_t>(figure));
            figure->Serialize(ar);
        }
    return ar.TakeBuffer();
}

// The store of a snapshot held inside a group's store, after a number of members (counted at every
// depth), until the test lets it go on or the snapshot is cancelled. Once it sees the cancel, the hold
// checks that the figures are still as they were when it began (a change in place changes nothing
// before the store has stopped reading), stays a moment, and notes that it leaves: a change that did
// not wait for the store to stop returns before that. The members stored after the cancel are counted.
struct MemberGate {
    static inline std::atomic<size_t> holdAfter{0};  // 0: no hold
    static inline std::atomic<size_t> reached{0};
    static inline std::atomic<bool> open{false};
    static inline std::atomic<bool> cancelSeen{false};
    static inline std::atomic<bool> unchanged{false};
    static inline std::atomic<bool> left{false};
    static inline std::atomic<size_t> storedAfterCancel{0};
    static inline const CDrawDoc* doc = nullptr;
    static inline std::vector<uint8_t> atHold;  // written by the test before the change

    static void Hook(size_t stored, const CDrawingSnapshot& snapshot) {
        if (cancelSeen) {
            ++storedAfterCancel;
            return;
        }
        if (holdAfter == 0 || stored != holdAfter) return;
        reached = stored;
        while (!open && !snapshot.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!snapshot.IsCancelled()) return;
        cancelSeen = true;
        unchanged = FiguresAsStored(*doc) == atHold;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        left = true;
    }
    MemberGate(const CDrawDoc& drawing, size_t after) {
        doc = &drawing;
        holdAfter = after;
        reached = 0;
        open = false;
        cancelSeen = false;
        unchanged = false;
        left = false;
        storedAfterCancel = 0;
        CDrawingSnapshot::SetMemberStoredHookForTest(&Hook);
    }
    ~MemberGate() {
        open = true;
        CDrawingSnapshot::SetMemberStoredHookForTest(nullptr);
        holdAfter = 0;
    }
    // Waits (a minute at most: a sanitizer's build stores slowly) until the store holds.
    static bool Held() {
        for (int i = 0; i < 60000 && reached == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return reached != 0;
    }
};

// The members of groups, at every depth, among 'figures' (a group's own members first).
size_t MembersWithin(const CObjList& figures) {
    size_t count = 0;
    for (const CDrawObj* figure : figures)
        if (const auto* group = dynamic_cast<const CDrawCombo*>(figure))
            count += group->m_lstMembers.size() + MembersWithin(group->m_lstMembers);
    return count;
}

class SnapshotTest : public ViewTest {
protected:
    // What a store of a snapshot taken now gives, stored here and now.
    std::vector<uint8_t> CopyNow() {
        auto snapshot = CDrawingSnapshot::Take(*m_doc);
        CArchive ar;
        EXPECT_TRUE(snapshot->Store(ar));
        return Bytes(ar);
    }
    // What a save wrote when it rebuilt every layer in place before storing it.
    std::vector<uint8_t> SavedAfterARebuild() {
        for (CCanvas* layer : m_doc->GetLayers()) layer->RecalcPath();
        return m_doc->StoreDrawing();
    }
    // Many rectangles after the figures of every kind.
    void AddRects(int count) {
        for (int i = 0; i < count; ++i) AddRect(float(-300 + (i % 50) * 8), float(-300 + (i / 50) * 8), 6, 6);
    }
    void SelectAll() { m_view->OnEditSelectAll(); }

    // The store of a snapshot taken now, on a thread of its own, held after 'after' figures.
    struct Running {
        std::shared_ptr<CDrawingSnapshot> snapshot;
        std::unique_ptr<Gate> gate;
        CArchive ar;
        bool stored = false;
        std::thread thread;
        void Finish() {
            gate.reset();
            if (thread.joinable()) thread.join();
        }
        ~Running() { Finish(); }
    };
    // The store of a snapshot taken now, on a thread of its own, held inside the store of 'group' (a
    // figure of the current layer) after half its members.
    struct HeldCopy {
        std::shared_ptr<CDrawingSnapshot> snapshot;
        std::unique_ptr<MemberGate> gate;
        CArchive ar;
        bool stored = false;
        std::thread thread;
        void Finish() {
            MemberGate::open = true;
            if (thread.joinable()) thread.join();
            gate.reset();
        }
        ~HeldCopy() { Finish(); }
    };
    std::unique_ptr<HeldCopy> StartCopyHeldIn(const CDrawCombo& group) {
        const CObjList& figures = Layer()->m_lstMembers;
        const auto at = std::find(figures.begin(), figures.end(), &group);
        EXPECT_NE(at, figures.end());
        size_t before = MembersWithin(CObjList(figures.begin(), at));
        for (const CCanvas* layer : m_doc->GetLayers()) {
            if (layer == Layer()) break;
            before += MembersWithin(layer->m_lstMembers);
        }
        auto run = std::make_unique<HeldCopy>();
        run->snapshot = CDrawingSnapshot::Take(*m_doc);
        run->gate = std::make_unique<MemberGate>(*m_doc, before + group.m_lstMembers.size() / 2);
        HeldCopy* r = run.get();
        run->thread = std::thread([r] { r->stored = r->snapshot->Store(r->ar); });
        EXPECT_TRUE(MemberGate::Held());
        MemberGate::atHold = FiguresAsStored(*m_doc);
        return run;
    }
    // 'count' small rectangles put on the layer in one step, from the row 'row' on (below the figures
    // of every kind).
    CObjList PutRects(int count, int row) {
        CObjList rects;
        for (int i = 0; i < count; ++i)
            rects.push_back(MakeRect(Layer(), float(-400 + (i % 200) * 4), float(380 + (row + i / 200) * 3), 2, 2));
        Layer()->AddObjects(rects, "add");
        return rects;
    }
    // The figures grouped as the editor groups the selection; the group.
    CDrawCombo* Group(const CObjList& figures) {
        Layer()->ClearSelection();
        Layer()->AddToSelection(figures);
        Layer()->GroupSelection();
        return dynamic_cast<CDrawCombo*>(Layer()->m_lstMembers.back());
    }

    std::unique_ptr<Running> StartCopy(size_t after) {
        auto run = std::make_unique<Running>();
        run->snapshot = CDrawingSnapshot::Take(*m_doc);
        run->gate = std::make_unique<Gate>(after);
        Running* r = run.get();
        run->thread = std::thread([r] { r->stored = r->snapshot->Store(r->ar); });
        EXPECT_TRUE(Gate::Held());
        return run;
    }
};

// After every edit of a table, as the view makes it, a copy of the drawing holds what a save writes at
// that moment, and what a save wrote when it rebuilt the layers in place first, figures of every kind
// and groups among them: the figures' saved bounds and the layer's own bounds as the rebuild makes
// them, without the rebuild.
TEST_F(SnapshotTest, ACopyHoldsWhatASaveWritesAtThatMoment) {
    EveryKind::Draw(*m_view);
    AddRects(20);
    CCanvas* layer = Layer();
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"drawn", [] {}},
        {"all nudged", [&] { SelectAll(); m_view->NudgeSelection(0, kVkRight); }},
        {"nudged again", [&] { m_view->NudgeSelection(0, kVkRight); }},
        {"one deleted", [&] { layer->ClearSelection(); layer->AddToSelection(layer->m_lstMembers.back()); m_view->OnEditClear(); }},
        {"undone", [&] { m_view->OnEditUndo(); }},
        {"redone", [&] { m_view->OnEditRedo(); }},
        {"grouped", [&] { SelectAll(); layer->GroupSelection(); }},
        {"moved as a group", [&] { m_view->NudgeSelection(0, kVkRight); }},
        {"ungrouped", [&] { layer->Ungroup(); }},
        {"zoomed", [&] { m_view->ZoomByText("200%"); }},
        {"undone twice", [&] { m_view->OnEditUndo(); m_view->OnEditUndo(); }},
        {"a new step after the undo", [&] { SelectAll(); m_view->NudgeSelection(0, kVkRight); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit();
        const std::vector<uint8_t> copy = CopyNow();
        EXPECT_EQ(m_doc->StoreDrawing(), copy);
        EXPECT_EQ(SavedAfterARebuild(), copy);
    }
}

// Edits that put new versions of figures in place of the old ones go on while a copy is stored, and
// the copy is the drawing at the moment it was taken; the figures that the edits let go of (a history
// cut short after an undo) live until the copy is done.
TEST_F(SnapshotTest, EditsWhileACopyIsStoredDoNotReachIt) {
    EveryKind::Draw(*m_view);
    AddRects(3000);
    const std::vector<uint8_t> atTheTick = CopyNow();
    std::unique_ptr<Running> run = StartCopy(5);
    // Nudges, a deletion, its undo and a step that drops the history undone.
    SelectAll();
    m_view->NudgeSelection(0, kVkRight);
    m_view->NudgeSelection(0, kVkRight);
    m_view->OnEditClear();
    m_view->OnEditUndo();
    m_view->OnEditUndo();
    m_view->OnEditUndo();
    SelectAll();
    m_view->NudgeSelection(0, kVkRight);  // the two nudges undone go, with their figures
    EXPECT_GT(CDrawingSnapshot::KeptFigureCount(), 3000u);
    // A save meanwhile stores the drawing as it is now, and leaves the copy going.
    EXPECT_NE(m_doc->StoreDrawing(), atTheTick);
    EXPECT_FALSE(run->snapshot->IsCancelled());
    run->Finish();
    EXPECT_TRUE(run->stored);
    EXPECT_EQ(Bytes(run->ar), atTheTick);
    // Kept while the snapshot lives, deleted once it is gone.
    CDrawingSnapshot::FreeKeptFigures();
    EXPECT_GT(CDrawingSnapshot::KeptFigureCount(), 0u);
    run.reset();
    CDrawingSnapshot::FreeKeptFigures();
    EXPECT_EQ(CDrawingSnapshot::KeptFigureCount(), 0u);
}

// A change of the layer's figures in place while a copy of them is stored: the copy gives up before
// the change is made (nothing half changed is stored), and a copy of the layer taken after it holds
// the change. Figures deleted after that are deleted at once.
TEST_F(SnapshotTest, AChangeInPlaceCancelsTheCopyFirst) {
    EveryKind::Draw(*m_view);
    AddRects(200);
    CCanvas* layer = Layer();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"zoom (the figures' handle size)", [&] { m_view->ZoomByText("300%"); }},
        {"group", [&] {
             // All but the last figure: the group goes on top, and a figure is stored before it.
             CObjList figures = layer->m_lstMembers;
             figures.pop_back();
             layer->ClearSelection();
             layer->AddToSelection(figures);
             layer->GroupSelection();
         }},
        {"ungroup", [&] { EXPECT_EQ(layer->Ungroup(), 1); }},
        {"undo of the ungroup", [&] { m_view->OnEditUndo(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        std::unique_ptr<Running> run = StartCopy(1);
        change();
        EXPECT_TRUE(run->snapshot->IsCancelled());
        run->Finish();
        EXPECT_FALSE(run->stored);
        EXPECT_EQ(CopyNow(), m_doc->StoreDrawing());
    }
    // Nothing is kept for a cancelled copy.
    std::unique_ptr<Running> run = StartCopy(1);
    m_view->ZoomByText("100%");
    SelectAll();
    m_view->OnEditClear();
    m_view->OnEditUndo();
    SelectAll();
    m_view->NudgeSelection(0, kVkRight);
    EXPECT_EQ(CDrawingSnapshot::KeptFigureCount(), 0u);
}

// Copies stored while the drawing is edited at the same time, as the window's thread edits while the
// writer's thread stores: each copy stored is the drawing at the moment it was taken, and a copy given
// up was cancelled by a change in place.
TEST_F(SnapshotTest, CopiesStoredWhileTheDrawingIsEditedAreTheDrawingAtTheirTick) {
    EveryKind::Draw(*m_view);
    AddRects(3000);
    CCanvas* layer = Layer();
    std::mt19937 rng(11);
    const std::vector<std::function<void()>> edits = {
        [&] { SelectAll(); m_view->NudgeSelection(0, kVkRight); },
        [&] { m_view->NudgeSelection(0, kVkRight); },
        [&] { layer->ClearSelection(); layer->AddToSelection(layer->m_lstMembers.front()); m_view->OnEditClear(); },
        [&] { m_view->OnEditUndo(); },
        [&] { m_view->OnEditRedo(); },
        [&] { m_view->ZoomByText(rng() % 2 ? "150%" : "100%"); },
        [&] {
            CObjList figures(std::next(layer->m_lstMembers.begin(), layer->GetMemberCount() / 2), layer->m_lstMembers.end());
            layer->ClearSelection();
            layer->AddToSelection(figures);
            layer->GroupSelection();
        },
        [&] { layer->Ungroup(); },
    };
    int stored = 0, cancelled = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        const std::vector<uint8_t> atTheTick = CopyNow();
        std::shared_ptr<CDrawingSnapshot> snapshot = CDrawingSnapshot::Take(*m_doc);
        CArchive ar;
        bool done = false;
        std::thread writer([&] { done = snapshot->Store(ar); });
        for (int i = 0; i < 3; ++i) edits[rng() % edits.size()]();
        writer.join();
        if (done) {
            ++stored;
            EXPECT_EQ(Bytes(ar), atTheTick);
        } else {
            ++cancelled;
            EXPECT_TRUE(snapshot->IsCancelled());
        }
        snapshot.reset();
        CDrawingSnapshot::FreeKeptFigures();
        EXPECT_EQ(CDrawingSnapshot::KeptFigureCount(), 0u);
    }
    EXPECT_GT(stored, 0);
}

// The store of a copy held inside a large group's store, between two of its members, while the window's
// thread edits. A change in place (DrawingSnapshot.h) returns only after the store has stopped reading,
// changes nothing before that, and stops it within a member of the group (the copy answers false); a
// change that puts no figure's content in question lets the copy go on, and the copy is the drawing at
// its tick. Each case on a drawing of its own: a text box, 1,100 rectangles and two groups of 2,000
// (H, then G on top).
TEST_F(SnapshotTest, AChangeInPlaceWaitsForTheStoreInsideAGroupAndStopsIt) {
    constexpr int kMembers = 2000;
    struct Drawing {
        CDrawObj* text = nullptr;
        CObjList rects;
        CDrawCombo* h = nullptr;
        CDrawCombo* g = nullptr;
    } d;
    const auto selectOnly = [&](CDrawObj* figure) {
        Layer()->ClearSelection();
        Layer()->AddToSelection(figure);
    };
    const auto firstRects = [&](size_t n) { return CObjList(d.rects.begin(), std::next(d.rects.begin(), long(n))); };
    const auto undo = [&] { m_view->OnEditUndo(); };
    const auto redo = [&] { m_view->OnEditRedo(); };
    // A new version of G's member at 'index' (moved), put in its place as an edit does.
    const auto newVersionInG = [&](int index) {
        CDrawObj* member = d.g->GetMemberAt(index);
        CDrawObj* copy = member->Clone(d.g, 1);
        copy->MoveBy(5, 0);
        Layer()->AddObjects(CObjList{copy}, "edit");
    };
    struct Case {
        const char* name;
        std::function<void()> before;  // brings the drawing to where the change is made
        std::function<CDrawCombo*()> holdIn;
        std::function<void()> change;
        bool inPlace;
    };
    const auto inG = [&] { return d.g; };
    const auto inH = [&] { return d.h; };
    const auto nothing = [] {};
    const std::vector<Case> cases = {
        {"zoom", nothing, inG, [&] { m_view->ZoomByText("200%"); }, true},
        {"group", nothing, inG, [&] { Group(firstRects(20)); }, true},
        {"ungroup", nothing, inG, [&] { selectOnly(d.g); EXPECT_EQ(Layer()->Ungroup(), 1); }, true},
        {"undo of an ungroup", [&] { selectOnly(d.g); Layer()->Ungroup(); }, inH, undo, true},
        {"redo of an ungroup", [&] { selectOnly(d.g); Layer()->Ungroup(); undo(); }, inG, redo, true},
        {"a figure rebuilt in place", nothing, inG, [&] { Layer()->AddObjects(firstRects(1), "rebuilt"); }, true},
        {"many figures rebuilt in place", nothing, inG, [&] { Layer()->AddObjects(d.rects, "rebuilt"); }, true},
        {"a group's member replaced", nothing, inG, [&] { newVersionInG(10); }, true},
        {"undo of a group's member replaced", [&] { newVersionInG(10); }, inG, undo, true},
        {"redo of a group's member replaced", [&] { newVersionInG(10); undo(); }, inG, redo, true},
        {"a group's member deleted", nothing, inG,
         [&] { Layer()->DeleteObjectById(d.g->GetMemberAt(10)->m_guid, 1); }, true},
        {"a group's member deleted without a step", nothing, inG,
         [&] { Layer()->DeleteObjectById(d.g->GetMemberAt(10)->m_guid, 0); }, true},
        {"undo of a group's member deleted",
         [&] { Layer()->DeleteObjectById(d.g->GetMemberAt(10)->m_guid, 1); }, inG, undo, true},
        {"a text edit's start",
         [&] {
             m_view->OnActivateView(true, m_view, m_view);
             ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolText));
         },
         inG,
         [&] {
             const Gdiplus::RectF r = d.text->GetPosition();
             m_view->OnLButtonDown(kMouseLeftButton, ToClient(int(r.X + r.Width / 2), int(r.Y + r.Height / 2)));
             EXPECT_TRUE(m_view->GetTextTool()->IsEditing());
         },
         true},
        // The group and its members stay as they are: only the layer's list changes.
        {"undo of a grouping", [&] { Group(firstRects(20)); }, inG, undo, false},
        {"redo of a grouping", [&] { Group(firstRects(20)); undo(); }, inG, redo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(m_view->PasteTextObject(u"文字 text", Gdiplus::PointF(0, 0)));
        d.text = Layer()->m_lstMembers.back();
        ASSERT_EQ(d.text->m_nObjectKind, CDrawText::kKind);
        d.rects = PutRects(1100, 0);
        d.h = Group(PutRects(kMembers, 10));
        d.g = Group(PutRects(kMembers, 40));
        Layer()->ClearSelection();
        c.before();
        const std::vector<uint8_t> atTheTick = CopyNow();
        std::unique_ptr<HeldCopy> run = StartCopyHeldIn(*c.holdIn());
        c.change();
        if (c.inPlace) {
            EXPECT_TRUE(run->snapshot->IsCancelled());
            EXPECT_TRUE(MemberGate::left) << "the change returned while the store was reading";
            EXPECT_TRUE(MemberGate::unchanged) << "a figure was changed before the store stopped";
            run->Finish();
            EXPECT_FALSE(run->stored);
            EXPECT_LE(MemberGate::storedAfterCancel, 1u);
        } else {
            EXPECT_FALSE(run->snapshot->IsCancelled());
            run->Finish();
            EXPECT_TRUE(run->stored);
            EXPECT_EQ(Bytes(run->ar), atTheTick);
        }
        run.reset();
        EXPECT_EQ(CopyNow(), m_doc->StoreDrawing());
    }
}

// A drawing of several layers whose flags are not the defaults: a copy of it is byte for byte what a
// save writes at that moment, whichever layer is current.
TEST_F(SnapshotTest, ACopyOfLayersWithTheirFlagsIsWhatASaveWrites) {
    struct Flags {
        int active, locked, current, transparency;
        int figures;
    };
    struct Case {
        const char* name;
        std::vector<Flags> layers;  // after the first layer, which keeps its figures of every kind
        int currentLayer;           // the document's current layer
    };
    const std::vector<Case> cases = {
        {"a second layer current, the first not", {{1, 0, 1, 0, 30}}, 1},
        {"a locked layer", {{1, 1, 0, 0, 30}}, 0},
        {"a transparent layer", {{1, 0, 0, 128, 30}}, 0},
        {"an empty layer", {{1, 0, 0, 0, 0}}, 0},
        {"a hidden layer", {{0, 0, 0, 0, 30}}, 0},
        {"all of them, the hidden one current",
         {{1, 1, 0, 0, 30}, {1, 0, 0, 200, 30}, {1, 0, 0, 0, 0}, {0, 0, 1, 0, 30}, {0, 1, 0, 255, 10}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EveryKind::Draw(*m_view);
        std::vector<CCanvas*> layers{Layer()};
        for (const Flags& f : c.layers) {
            CCanvas* layer = m_doc->AddLayer();
            for (int i = 0; i < f.figures; ++i) layer->AddObject(MakeRect(layer, float(i * 7), float(i * 3), 5, 5));
            layer->m_bActive = f.active;
            layer->m_bLocked = f.locked;
            layer->m_bCurrent = f.current;
            layer->m_nTransparency = f.transparency;
            layers.push_back(layer);
        }
        ASSERT_TRUE(m_doc->SetCurrentLayer(layers[size_t(c.currentLayer)]));
        layers[0]->m_bCurrent = c.currentLayer == 0;
        const std::vector<uint8_t> copy = CopyNow();
        EXPECT_EQ(copy, m_doc->StoreDrawing());
        EXPECT_EQ(copy, SavedAfterARebuild());
    }
}

// A layer deleted while a copy of it is stored: the copy gives up first.
TEST_F(SnapshotTest, ALayerGoingCancelsItsCopy) {
    AddRects(100);
    CCanvas* second = m_doc->AddLayer();
    for (int i = 0; i < 100; ++i) second->AddObject(MakeRect(second, float(i), 0, 5, 5));
    std::unique_ptr<Running> run = StartCopy(3);
    m_doc->DeleteLayer(second->m_guid);
    run->Finish();
    EXPECT_FALSE(run->stored);
}

// Through the document and the recovery writer: the entry written is the drawing at its tick, whatever
// was done while it was stored; a copy given up for a change in place writes nothing, and the next
// tick writes the drawing as it is then.
TEST_F(SnapshotTest, TheRecoveryEntryIsTheDrawingAtItsTick) {
    EveryKind::Draw(*m_view);
    AddRects(2000);
    m_doc->Modify(true);
    const std::vector<uint8_t> atTheTick = CopyNow();
    const std::string entry = m_doc->GetRecoveryEntryName();
    const auto content = [&] {
        CDrawDoc::FinishBackups();
        auto root = Stg::Storage::OpenFile(m_services.m_storePath, Stg::Read);
        auto storage = root ? root->OpenStorage(entry, Stg::Read | Stg::ShareExclusive) : nullptr;
        auto stream = storage ? storage->OpenStream("FileContent", Stg::Read | Stg::ShareExclusive) : nullptr;
        const std::string bytes = stream ? stream->ReadAll() : std::string();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    {
        Gate gate(5);
        m_doc->UpdateBackup(true);
        ASSERT_TRUE(Gate::Held());
        SelectAll();
        m_view->NudgeSelection(0, kVkRight);
        Layer()->ClearSelection();
        Layer()->AddToSelection(Layer()->m_lstMembers.front());
        m_view->OnEditClear();
    }
    EXPECT_EQ(content(), atTheTick);
    EXPECT_TRUE(m_doc->IsBackupDue());

    const std::vector<uint8_t> edited = CopyNow();
    {
        Gate gate(5);
        m_doc->UpdateBackup(true);
        ASSERT_TRUE(Gate::Held());
        m_view->ZoomByText("200%");  // cancels the copy being stored: waits for it to give up
    }
    EXPECT_EQ(content(), atTheTick);
    EXPECT_TRUE(m_doc->IsBackupDue());
    m_doc->UpdateBackup(true);
    EXPECT_EQ(content(), m_doc->StoreDrawing());
    EXPECT_NE(content(), edited);  // the handle size of the zoom
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataPaths::TempDir()), {}), 0);
}

// The recovery copy's writer killed (kill -9) while it stores the drawing into its temporary file, and
// at points of writing the store's new file: the store keeps its last complete copy, or holds the new
// one once its file was complete; it opens whole either way, and nothing is left in the temporary folder.
TEST_F(SnapshotTest, AWriterKilledWhileItWritesLeavesTheLastCompleteCopy) {
    AddRects(3000);
    m_doc->Modify(true);
    m_doc->UpdateBackup(true);
    CDrawDoc::FinishBackups();
    const std::string store = m_services.m_storePath;
    const std::string entry = m_doc->GetRecoveryEntryName();
    const auto contentOf = [&] {
        auto root = Stg::Storage::OpenFile(store, Stg::Read);
        auto storage = root ? root->OpenStorage(entry, Stg::Read | Stg::ShareExclusive) : nullptr;
        auto stream = storage ? storage->OpenStream("FileContent", Stg::Read | Stg::ShareExclusive) : nullptr;
        return stream ? stream->ReadAll() : std::string("(no store)");
    };
    const std::string before = contentOf();
    SelectAll();
    m_view->NudgeSelection(0, kVkRight);
    const std::vector<uint8_t> newBytes = CopyNow();
    const std::string after(newBytes.begin(), newBytes.end());
    ASSERT_NE(before, after);
    const uint64_t storeSize = std::filesystem::file_size(store);

    struct Case {
        const char* point;
        rlim_t written;  // bytes any one file may reach before the kill (RLIM_INFINITY: no kill)
        bool becomesNew;
    };
    const Case cases[] = {
        {"storing the drawing", newBytes.size() / 2, false},
        {"the store's new file half-way", newBytes.size() + (storeSize - newBytes.size()) / 2, false},
        {"one byte short of the store's new file", storeSize - 1, false},
        {"after the write", RLIM_INFINITY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The writer's work, as its thread does it (the child has this thread alone).
            signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
            rlimit limit{c.written, c.written};
            setrlimit(RLIMIT_FSIZE, &limit);
            auto snapshot = CDrawingSnapshot::Take(*m_doc);
            CRecoveryWriter::StoredContent stored;
            std::vector<std::string> ignored;
            CRecoveryWriter::Copy copy{"title", "time", {}, {}};
            if (CRecoveryWriter::StoreContent(DataPaths::TempDir(),
                                              [&](CArchive& ar) { return snapshot->Store(ar); }, stored))
                CRecoveryWriter::WriteEntry(store, DataPaths::TempDir(), entry, copy, ignored, &stored);
            kill(getpid(), SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        EXPECT_EQ(contentOf(), c.becomesNew ? after : before);
        Stg::Storage::RemoveStaleRewrites(DataPaths::TempDir(), store);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataPaths::TempDir()), {}), 0);
    }
}

}  // namespace
