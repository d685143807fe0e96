#include "editor/model/SpatialIndex.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "editor/model/FigureThreads.h"
#include "editor/model/FlatHashTable.h"
#include "platform/SlabPool.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {
using Point = bg::model::point<float, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Entry = std::pair<Box, CDrawObj*>;
// Quadratic splits: a packed tree answers as fast as with R*, and single updates cost half as much.
using Tree = bgi::rtree<Entry, bgi::quadratic<16>>;

// Boxes go into one tree per size class (the larger side up to 64 units, up to 256, and so on by
// fours). A node's box spans every box under it, so in one tree a few long boxes (connectors across
// the drawing) would widen the nodes around every small figure near them; a figure's update looks
// for its entry in every node whose box holds the figure's, and a query passes through them too.
// Within a class the nodes stay about as large as their figures.
constexpr int kClasses = 6;
constexpr float kSmallestClass = 64.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

int ClassOf(const Box& b) {
    const float side = std::max(b.max_corner().get<0>() - b.min_corner().get<0>(),
                                b.max_corner().get<1>() - b.min_corner().get<1>());
    int c = 0;
    for (float limit = kSmallestClass; c < kClasses - 1 && !(side <= limit); limit *= 4) ++c;
    return c;
}

// Keys are dealt out over the lower half of the range; the upper half is room for figures put on
// top one after another, each this far above the last.
constexpr uint64_t kKeySpan = uint64_t(1) << 63;
constexpr uint64_t kTopStep = uint64_t(1) << 32;
// Refresh rebuilds instead of updating when more figures than this wait, and a quarter of all.
constexpr size_t kManyPending = 256;

Box ToBox(const RectF& r) {
    if (!(std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height)))
        return Box(Point(-3e38f, -3e38f), Point(3e38f, 3e38f));  // no sensible bounds: found everywhere
    return Box(Point(r.X, r.Y), Point(r.X + r.Width, r.Y + r.Height));
}

RectF ToRectF(const Box& b) {
    const Point& lo = b.min_corner();
    const Point& hi = b.max_corner();
    return RectF(lo.get<0>(), lo.get<1>(), hi.get<0>() - lo.get<0>(), hi.get<1>() - lo.get<1>());
}
}  // namespace

struct CSpatialIndex::Impl {
    // A figure's place in the index, kept in one flat table (no heap block per figure): a drawing
    // holds one per figure, in 32 bytes.
    struct Slot {
        // The figure (null: an empty slot of the table), its lowest bit set while it waits in
        // 'pending' for its box to be taken (a figure's address is even).
        uintptr_t held = 0;
        uint64_t key = 0;  // order from the bottom; never 0
        // The box the figure is entered by in the tree of its size class; NaN corners while it is
        // in no tree.
        Box box = Box(Point(kNaN, kNaN), Point(kNaN, kNaN));

        const CDrawObj* Figure() const { return reinterpret_cast<const CDrawObj*>(held & ~uintptr_t(1)); }
        bool IsPending() const { return held & 1; }
        void SetPending(bool pending) { held = (held & ~uintptr_t(1)) | uintptr_t(pending); }
        bool IsBoxed() const { return !std::isnan(box.min_corner().get<0>()); }
        void Unboxed() { box = Slot().box; }
        int TreeOf() const { return ClassOf(box); }
    };
    struct SlotTraits {
        static uint64_t Hash(const Slot& s) { return HashOf(s.Figure()); }
        static bool IsEmpty(const Slot& s) { return s.held == 0; }
        static Slot Empty() { return Slot{}; }
    };
    static uint64_t HashOf(const CDrawObj* figure) { return uint64_t(reinterpret_cast<uintptr_t>(figure)) >> 3; }
    Tree trees[kClasses];
    // Pointers to slots hold until the next slot is added or taken out.
    FlatHashTable<Slot, SlotTraits> slots;
    std::vector<CDrawObj*> pending;
    // Entries of objects gone from the list (replaced or removed), still in their trees: taken out
    // at the next Refresh, or dropped with the trees when it rebuilds them. An edit of many figures
    // rebuilds, so their entries are never taken out one by one. Queries pass them over.
    std::vector<std::pair<uint8_t, Entry>> gone;
    size_t builds = 0;
    size_t renumbered = 0;

    Slot* Find(const CDrawObj* figure) {
        return slots.Find(HashOf(figure), [figure](const Slot& s) { return s.Figure() == figure; });
    }
    const Slot* Find(const CDrawObj* figure) const { return const_cast<Impl*>(this)->Find(figure); }
    // The figure's slot, added (fresh) when it has none.
    Slot& Hold(const CDrawObj* figure) {
        Slot fresh;
        fresh.held = reinterpret_cast<uintptr_t>(figure);
        slots.InsertUnique(fresh, [figure](const Slot& s) { return s.Figure() == figure; });
        return *Find(figure);
    }
    void Erase(const CDrawObj* figure) {
        slots.EraseFirst(HashOf(figure), [figure](const Slot& s) { return s.Figure() == figure; });
    }
    void MarkPending(CDrawObj* figure, Slot& slot) {
        if (slot.IsPending())
            return;
        slot.SetPending(true);
        pending.push_back(figure);
    }
    void Unbox(const CDrawObj* figure, Slot& slot) {
        if (slot.IsBoxed())
            trees[slot.TreeOf()].remove(Entry(slot.box, const_cast<CDrawObj*>(figure)));
        slot.Unboxed();
    }
    // The slot's object leaves the list: its entry is taken out later (see 'gone').
    void UnboxLater(const CDrawObj* figure, Slot& slot) {
        if (slot.IsBoxed())
            gone.emplace_back(uint8_t(slot.TreeOf()), Entry(slot.box, const_cast<CDrawObj*>(figure)));
        slot.Unboxed();
    }
    // Whether a tree's entry is the live entry of its object.
    bool Live(const Entry& e) const {
        const Slot* slot = Find(e.second);
        return slot && slot->IsBoxed() && bg::equals(slot->box, e.first);
    }
    void Enter(CDrawObj* figure, Slot& slot, const Box& box) {
        slot.box = box;
        trees[slot.TreeOf()].insert(Entry(box, figure));
    }
};

CSpatialIndex::CSpatialIndex() : m(std::make_unique<Impl>()) {}
CSpatialIndex::~CSpatialIndex() = default;

RectF CSpatialIndex::BoxOf(const CDrawObj& figure) {
    RectF box = figure.GetDrawBounds();
    // The mode-0 hit box in the figure's own frame, carried into the world.
    RectF own = figure.m_rcBound;
    NormalizeRectF(own);
    const float grow = std::max(std::fabs(figure.m_fHandleSize), std::fabs(figure.m_fPickDistance)) + 1.0f;
    own.Inflate(grow, grow);
    PointF corners[4] = {{own.X, own.Y}, {own.X + own.Width, own.Y}, {own.X, own.Y + own.Height},
                         {own.X + own.Width, own.Y + own.Height}};
    figure.m_matTransform.TransformPoints(corners, 4);
    for (const PointF& c : corners) {
        const float x0 = std::min(box.X, c.X), y0 = std::min(box.Y, c.Y);
        const float x1 = std::max(box.X + box.Width, c.X), y1 = std::max(box.Y + box.Height, c.Y);
        box = RectF(x0, y0, x1 - x0, y1 - y0);
    }
    box.Inflate(1.0f, 1.0f);  // rounding in the figures' own tests
    return box;
}

void CSpatialIndex::Rebuild(const CObjList& figures) {
    ++m->builds;
    std::vector<Entry> entries[kClasses];
    m->slots.Reset(figures.size());
    // (Their memory goes too: after an edit of many figures they held one entry each.)
    std::vector<CDrawObj*>().swap(m->pending);
    decltype(m->gone)().swap(m->gone);
    // The boxes first: those of the plain kinds on several threads when there are many.
    const std::vector<CDrawObj*> list(figures.begin(), figures.end());
    std::vector<Box> boxes(list.size());
    const auto box = [&](size_t i, bool) {
        boxes[i] = ToBox(BoxOf(*list[i]));
        return true;
    };
    if (!FigureThreads::ForEachFigure(list, box))
        for (size_t i = 0; i < list.size(); ++i) box(i, false);  // no threads to be had: all of them here
    const uint64_t step = kKeySpan / (figures.size() + 1);
    uint64_t key = 0;
    size_t index = 0;
    for (CDrawObj* figure : list) {
        Impl::Slot& slot = m->Hold(figure);  // (a figure listed twice: one slot)
        slot.key = key += step;
        slot.box = boxes[index++];
        entries[slot.TreeOf()].emplace_back(slot.box, figure);
    }
    for (int c = 0; c < kClasses; ++c) m->trees[c] = Tree(entries[c].begin(), entries[c].end());  // packed
    // The list, the boxes and the entries go now, below the tree's nodes in the heap.
    SlabPool::NoteHeapWork(list.size() * (sizeof(CDrawObj*) + sizeof(Box) + sizeof(Entry)));
}

size_t CSpatialIndex::GetCount() const { return m->slots.Size(); }
size_t CSpatialIndex::GetPendingCount() const { return m->pending.size(); }
size_t CSpatialIndex::GetBuildCount() const { return m->builds; }
size_t CSpatialIndex::GetRenumberedCount() const { return m->renumbered; }
bool CSpatialIndex::Contains(const CDrawObj* figure) const { return m->Find(figure) != nullptr; }

bool CSpatialIndex::Renumber(const CObjList& figures) {
    const uint64_t step = kKeySpan / (figures.size() + 1);
    uint64_t key = 0;
    for (const CDrawObj* figure : figures) {
        Impl::Slot* slot = m->Find(figure);
        if (!slot)
            return false;
        slot->key = key += step;
        ++m->renumbered;
    }
    return true;
}

uint64_t CSpatialIndex::KeyAt(const CObjList& figures, CObjList::const_iterator at) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint64_t low = 0;
        if (at != figures.begin()) {
            const Impl::Slot* below = m->Find(*std::prev(at));
            if (!below)
                return 0;
            low = below->key;
        }
        const auto next = std::next(at);
        if (next == figures.end()) {
            if (low <= std::numeric_limits<uint64_t>::max() - kTopStep)
                return low + kTopStep;
        } else {
            const Impl::Slot* above = m->Find(*next);
            if (!above)
                return 0;
            if (above->key > low + 1)
                return low + (above->key - low) / 2;
        }
        // No room between the neighbours: the entries around this one get keys afresh, and when
        // no range around it will do, every entry.
        if (!RenumberAround(figures, at, low) && !Renumber(figures))
            return 0;
        if (const Impl::Slot* self = m->Find(*at))
            return self->key;
    }
    return 0;
}

bool CSpatialIndex::RenumberAround(const CObjList& figures, CObjList::const_iterator at, uint64_t low) {
    // The smallest aligned range of keys around 'low' (2^level keys) that holds few enough entries
    // for its level: at most (4/3)^level, a share that falls as the ranges grow. Dealing its keys out
    // evenly leaves room for as many insertions there as it held, so a run of insertions at one place
    // (an undone deletion of many figures puts them back one below the other) renumbers ranges that
    // double as they fill, never the whole list each time. The entry at 'at' has no valid key yet.
    CObjList::const_iterator first = at, last = at;  // the entries of the range found so far
    size_t count = 1;
    double allowed = 1.0;
    for (int level = 1; level < 64; ++level) {
        allowed *= 4.0 / 3.0;
        const uint64_t size = uint64_t(1) << level;
        const uint64_t base = low & ~(size - 1);
        const uint64_t top = base + (size - 1);  // the last key of the range
        while (first != figures.begin()) {
            const Impl::Slot* slot = m->Find(*std::prev(first));
            if (!slot)
                return false;
            if (slot->key < base)
                break;
            --first;
            ++count;
        }
        while (std::next(last) != figures.end()) {
            const Impl::Slot* slot = m->Find(*std::next(last));
            if (!slot)
                return false;
            if (slot->key > top)
                break;
            ++last;
            ++count;
        }
        if (double(count) > allowed)
            continue;
        const uint64_t step = size / (count + 1);
        uint64_t key = base;
        for (auto it = first;; ++it) {
            m->Find(*it)->key = key += step;
            ++m->renumbered;
            if (it == last)
                break;
        }
        return true;
    }
    return false;
}

bool CSpatialIndex::Inserted(const CObjList& figures, CObjList::const_iterator at) {
    CDrawObj* figure = *at;
    if (m->Find(figure))
        return false;  // one object in two entries: nothing an index can follow
    Impl::Slot& slot = m->Hold(figure);
    slot.key = KeyAt(figures, at);
    if (slot.key == 0)
        return false;
    m->MarkPending(figure, slot);
    return true;
}

bool CSpatialIndex::Removed(const CDrawObj* figure) {
    Impl::Slot* slot = m->Find(figure);
    if (!slot)
        return false;
    m->UnboxLater(figure, *slot);
    m->Erase(figure);  // a pending mention of it is skipped by Refresh
    return true;
}

bool CSpatialIndex::Replaced(CObjList::const_iterator at, const CDrawObj* old) {
    CDrawObj* figure = *at;
    Impl::Slot* held = m->Find(old);
    if (!held || (figure != old && m->Find(figure)))
        return false;
    const uint64_t key = held->key;
    m->UnboxLater(old, *held);
    m->Erase(old);
    Impl::Slot& slot = m->Hold(figure);
    slot.key = key;
    m->MarkPending(figure, slot);
    return true;
}

bool CSpatialIndex::Moved(const CObjList& figures, CObjList::const_iterator at) {
    Impl::Slot* slot = m->Find(*at);
    if (!slot)
        return false;
    const uint64_t key = KeyAt(figures, at);  // (a renumbering keeps the slots where they are)
    if (key == 0)
        return false;
    slot->key = key;
    return true;
}

void CSpatialIndex::Touch(const CDrawObj* figure) {
    if (Impl::Slot* slot = m->Find(figure))
        m->MarkPending(const_cast<CDrawObj*>(figure), *slot);
}

bool CSpatialIndex::RefreshRebuilds() const {
    const size_t changes = std::max(m->pending.size(), m->gone.size());
    return changes > kManyPending && changes * 4 > m->slots.Size();
}

void CSpatialIndex::Refresh(const CObjList& figures) {
    if (m->pending.empty() && m->gone.empty())
        return;
    if (RefreshRebuilds()) {
        Rebuild(figures);
        return;
    }
    for (const auto& [tree, entry] : m->gone) m->trees[tree].remove(entry);
    m->gone.clear();
    std::vector<CDrawObj*> pending;
    pending.swap(m->pending);
    for (CDrawObj* figure : pending) {
        Impl::Slot* slot = m->Find(figure);
        if (!slot || !slot->IsPending())
            continue;  // removed since, or mentioned twice
        m->Unbox(figure, *slot);
        m->Enter(figure, *slot, ToBox(BoxOf(*figure)));
        slot->SetPending(false);
    }
}

void CSpatialIndex::Query(const RectF& box, std::vector<CDrawObj*>& figures, const CDrawObj* below) const {
    figures.clear();
    uint64_t limit = std::numeric_limits<uint64_t>::max();
    if (below) {
        const Impl::Slot* slot = m->Find(below);
        if (!slot)
            return;
        limit = slot->key;
    }
    std::vector<std::pair<uint64_t, CDrawObj*>> found;
    const Box area = ToBox(box);
    for (const Tree& tree : m->trees)
        if (!tree.empty())
            tree.query(bgi::intersects(area), boost::make_function_output_iterator([&](const Entry& e) {
                           if (!m->Live(e))
                               return;
                           const uint64_t key = m->Find(e.second)->key;
                           if (key < limit)
                               found.emplace_back(key, e.second);
                       }));
    std::sort(found.begin(), found.end());
    figures.reserve(found.size());
    for (const auto& f : found)
        figures.push_back(f.second);
}

bool CSpatialIndex::GetIndexedBox(const CDrawObj* figure, RectF& box) const {
    const Impl::Slot* slot = m->Find(figure);
    if (!slot || !slot->IsBoxed() || slot->IsPending())
        return false;
    box = ToRectF(slot->box);
    return true;
}

bool CSpatialIndex::GetBounds(RectF& box) const {
    bool any = false;
    Box all;
    for (const Tree& tree : m->trees) {
        if (tree.empty())
            continue;
        if (any)
            bg::expand(all, tree.bounds());
        else
            all = tree.bounds();
        any = true;
    }
    if (any)
        box = ToRectF(all);
    return any;
}

bool CSpatialIndex::FollowsOrderOf(const CObjList& figures) const {
    if (figures.size() != m->slots.Size())
        return false;
    uint64_t last = 0;
    for (const CDrawObj* figure : figures) {
        const Impl::Slot* slot = m->Find(figure);
        if (!slot || slot->key <= last)
            return false;
        last = slot->key;
    }
    return true;
}
