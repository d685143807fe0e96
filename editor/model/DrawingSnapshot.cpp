#include "editor/model/DrawingSnapshot.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include <wx/app.h>

#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/StoreAsRebuilt.h"
#include "platform/Archive.h"
#include "platform/Guid.h"

// --- the store in force on a thread ------------------------------------------------------------------

namespace {
thread_local const StoreAsRebuilt* t_store = nullptr;
}

StoreAsRebuilt::StoreAsRebuilt(const std::atomic<bool>* cancelled, bool threads)
    : m_outer(t_store), m_cancelled(cancelled), m_threads(threads) {
    t_store = this;
}

StoreAsRebuilt::~StoreAsRebuilt() { t_store = m_outer; }

bool StoreAsRebuilt::Active() { return t_store != nullptr; }

bool StoreAsRebuilt::MayUseThreads() { return !t_store || t_store->m_threads; }

void StoreAsRebuilt::GoOnOrThrow() {
    if (t_store && t_store->m_cancelled && t_store->m_cancelled->load(std::memory_order_relaxed))
        throw Cancelled{};
}

namespace {
std::atomic<CDrawingSnapshot::MemberStoredHook> g_memberHook{nullptr};
}

void StoreAsRebuilt::CallMemberHook() {
    // Only for a member of the copy's own store (not of a store nested in it).
    if (!t_store || !t_store->m_snapshot)
        return;
    if (const CDrawingSnapshot::MemberStoredHook hook = g_memberHook.load(std::memory_order_acquire))
        hook(++t_store->m_snapshot->m_membersStored, *t_store->m_snapshot);
}

// --- the snapshots alive and the figures kept for them ---------------------------------------------

namespace {

std::mutex g_mutex;                     // guards what follows, and each snapshot's m_storing
std::condition_variable g_storeEnded;   // a snapshot stopped reading figures
std::vector<CDrawingSnapshot*> g_live;  // every snapshot not yet destroyed
// Figures let go of while a snapshot could read them, with their layers (null: any).
std::vector<std::pair<CDrawObj*, const CCanvas*>> g_kept;
std::atomic<CDrawingSnapshot::FigureStoredHook> g_storedHook{nullptr};

}  // namespace

struct CDrawingSnapshotRegistry {
    // Whether a snapshot alive may still read figures of 'layer' (null: of any layer): one not
    // cancelled, or one reading them now.
    static bool FiguresInUse(const CCanvas* layer) {
        return std::any_of(g_live.begin(), g_live.end(), [layer](const CDrawingSnapshot* s) {
            return (!s->IsCancelled() || s->m_storing) && (!layer || s->Covers(layer));
        });
    }
    // Takes out of the kept figures those that no snapshot needs any more (all of 'gone', a layer
    // that goes).
    static std::vector<CDrawObj*> TakeFreeKept(const CCanvas* gone = nullptr) {
        std::vector<CDrawObj*> free;
        auto keep = g_kept.begin();
        for (auto& kept : g_kept) {
            if ((gone && kept.second == gone) || !FiguresInUse(kept.second))
                free.push_back(kept.first);
            else
                *keep++ = kept;
        }
        g_kept.erase(keep, g_kept.end());
        return free;
    }
};

std::shared_ptr<CDrawingSnapshot> CDrawingSnapshot::Take(const CDrawDoc& doc) { return Take(doc, {}); }

std::shared_ptr<CDrawingSnapshot> CDrawingSnapshot::Take(const CDrawDoc& doc, std::vector<Substitute> substitutes) {
    std::shared_ptr<CDrawingSnapshot> snapshot(new CDrawingSnapshot);
    snapshot->m_paper = doc.GetPaperColor();
    snapshot->m_page[0] = doc.GetPageSize().x;
    snapshot->m_page[1] = doc.GetPageSize().y;
    snapshot->m_canvas[0] = doc.GetCanvasSize().x;
    snapshot->m_canvas[1] = doc.GetCanvasSize().y;
    snapshot->m_scale = doc.GetScale();
    snapshot->m_layers.reserve(doc.GetLayers().size());
    for (CCanvas* canvas : doc.GetLayers()) {
        Layer& layer = snapshot->m_layers.emplace_back();
        layer.layer = canvas;
        // The layer's own values and records; its bounds are taken from its figures when stored.
        CArchive record;
        canvas->CDrawObj::Serialize(record);
        layer.record = record.TakeBuffer();
        layer.figures.assign(canvas->m_lstMembers.begin(), canvas->m_lstMembers.end());
        for (const Substitute& s : substitutes) {
            if (s.layer != canvas)
                continue;
            auto at = s.replaced ? std::find(layer.figures.begin(), layer.figures.end(), s.replaced) : layer.figures.end();
            if (s.replaced && at == layer.figures.end())
                continue;
            if (!s.figure)
                layer.figures.erase(at);
            else if (at == layer.figures.end())
                layer.figures.push_back(s.figure.get());
            else
                *at = s.figure.get();
        }
        layer.flags[0] = canvas->m_bActive;
        layer.flags[1] = canvas->m_bLocked;
        layer.flags[2] = canvas->m_bCurrent;
        layer.flags[3] = canvas->m_nTransparency;
    }
    for (Substitute& s : substitutes)
        if (s.figure)
            snapshot->m_owned.emplace_back(s.figure.release(), s.layer);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_live.push_back(snapshot.get());
    return snapshot;
}

CDrawingSnapshot::~CDrawingSnapshot() {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
        // Its own figures may hold parts of the window's: they go with the kept ones.
        g_kept.insert(g_kept.end(), m_owned.begin(), m_owned.end());
        wake = !g_kept.empty();
    }
    // The figures kept for it are deleted on the window's thread, when it is next idle.
    if (wake)
        wxWakeUpIdle();
}

bool CDrawingSnapshot::Covers(const CCanvas* layer) const {
    return std::any_of(m_layers.begin(), m_layers.end(), [layer](const Layer& l) { return l.layer == layer; });
}

bool CDrawingSnapshot::Store(CArchive& ar) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (IsCancelled())
            return false;
        m_storing = true;
    }
    struct Ended {
        CDrawingSnapshot& snapshot;
        ~Ended() {
            {
                std::lock_guard<std::mutex> lock(g_mutex);
                snapshot.m_storing = false;
            }
            g_storeEnded.notify_all();
        }
    } ended{*this};
    try {
        ar.WriteString(CDrawDoc::kFileMagic);
        ar << m_paper << m_page[0] << m_page[1] << m_canvas[0] << m_canvas[1] << m_scale
           << static_cast<uint32_t>(m_layers.size());
        for (const Layer& layer : m_layers)
            StoreLayer(ar, layer);
    } catch (const StoreAsRebuilt::Cancelled&) {
        return false;
    }
    // A cancel that came after the last figure was read changed nothing that was stored.
    return true;
}

void CDrawingSnapshot::StoreLayer(CArchive& ar, const Layer& layer) {
    // The layer's own record, with the bounds and rotation centre its rebuild takes from its figures.
    std::unique_ptr<CDrawCombo> own;
    {
        StoredGuidScope stored;  // the record's GUID follows
        own = std::make_unique<CDrawCombo>();
    }
    CArchive record(layer.record);
    own->CDrawObj::Serialize(record);
    if (!layer.figures.empty())
        own->TakeRebuiltBounds(CDrawCombo::MembersBounds(layer.figures, true), true);
    own->CDrawObj::Serialize(ar);

    ar << static_cast<int32_t>(layer.figures.size());
    StoreAsRebuilt asRebuilt(&m_cancelled);
    asRebuilt.m_snapshot = this;
    size_t stored = 0;
    for (const CDrawObj* figure : layer.figures) {
        StoreAsRebuilt::GoOnOrThrow();
        ar << static_cast<int32_t>(figure->m_nObjectKind);
        // Storing reads the figure only (StoreAsRebuilt).
        const_cast<CDrawObj*>(figure)->Serialize(ar);
        if (const FigureStoredHook hook = g_storedHook.load(std::memory_order_acquire))
            hook(++stored, *this);
    }
    for (const int32_t flag : layer.flags)
        ar << flag;
}

void CDrawingSnapshot::BeforeChangeInPlace(const CCanvas* layer) {
    std::unique_lock<std::mutex> lock(g_mutex);
    bool any = false;
    for (CDrawingSnapshot* s : g_live)
        if (s->Covers(layer)) {
            s->m_cancelled.store(true, std::memory_order_release);
            any = true;
        }
    if (!any)
        return;
    g_storeEnded.wait(lock, [layer] {
        return std::none_of(g_live.begin(), g_live.end(),
                            [layer](const CDrawingSnapshot* s) { return s->m_storing && s->Covers(layer); });
    });
}

void CDrawingSnapshot::BeforeLayerGoes(const CCanvas* layer) {
    BeforeChangeInPlace(layer);
    std::vector<CDrawObj*> free;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        free = CDrawingSnapshotRegistry::TakeFreeKept(layer);
    }
    for (CDrawObj* figure : free)
        delete figure;
}

void CDrawingSnapshot::DeleteFigure(CDrawObj* figure, const CCanvas* layer) {
    if (!figure)
        return;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (CDrawingSnapshotRegistry::FiguresInUse(layer)) {
            g_kept.emplace_back(figure, layer);
            return;
        }
    }
    delete figure;
}

void CDrawingSnapshot::FreeKeptFigures() {
    std::vector<CDrawObj*> free;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_kept.empty())
            return;
        free = CDrawingSnapshotRegistry::TakeFreeKept();
    }
    for (CDrawObj* figure : free)
        delete figure;
}

size_t CDrawingSnapshot::KeptFigureCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_kept.size();
}

void CDrawingSnapshot::SetFigureStoredHookForTest(FigureStoredHook hook) { g_storedHook = hook; }

void CDrawingSnapshot::SetMemberStoredHookForTest(MemberStoredHook hook) {
    g_memberHook = hook;
    StoreAsRebuilt::s_memberHookSet = hook != nullptr;
}
