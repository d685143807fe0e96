#include "editor/model/LayerIndex.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "editor/model/FigureThreads.h"
#include "editor/model/FlatHashTable.h"
#include "editor/model/LinkEnds.h"
#include "platform/GuidHash.h"

namespace {

// Calls fn on the object and on every object inside it (members of groups, however deep).
template <class Fn> void ForEachObject(CDrawObj* obj, Fn&& fn) {
    fn(obj);
    if (FigureThreads::PlainKind(obj->m_nObjectKind)) return;  // (no group: no cast to find out)
    if (auto* group = dynamic_cast<CDrawCombo*>(obj))
        for (CDrawObj* m : group->m_lstMembers) ForEachObject(m, fn);
}

constexpr uint32_t kNil = std::numeric_limits<uint32_t>::max();

// The key under which an object is filed by its GUID: 32 bits of the GUID's hash. Two GUIDs of a
// layer share one by chance about once in four billion pairs; the figures filed under a key are
// candidates for each of its GUIDs.
uint32_t KeyOf(const GUID& guid) { return uint32_t(GuidHash{}(guid) >> 32); }

// A figure of the layer and its node in the tree of places: twelve bytes (the pointer kept in two
// halves, so that a slot needs no eight-byte alignment). No figure is null: a null pointer is empty.
struct PlaceSlot {
    uint32_t low = 0, high = 0;
    uint32_t node = kNil;

    static uint64_t Bits(const CDrawObj* figure) { return uint64_t(reinterpret_cast<uintptr_t>(figure)); }
    static PlaceSlot Of(const CDrawObj* figure, uint32_t node) {
        const uint64_t bits = Bits(figure);
        return {uint32_t(bits), uint32_t(bits >> 32), node};
    }
    uint64_t FigureBits() const { return uint64_t(low) | (uint64_t(high) << 32); }
};
struct PlaceTraits {
    static uint64_t Hash(const PlaceSlot& s) { return s.FigureBits(); }
    static bool IsEmpty(const PlaceSlot& s) { return (s.low | s.high) == 0; }
    static PlaceSlot Empty() { return {}; }
};
using PlaceTable = FlatHashTable<PlaceSlot, PlaceTraits>;

// The key of a GUID and the node of a figure filed under it: eight bytes.
struct KeySlot {
    uint32_t key = 0;
    uint32_t node = kNil;
};
struct KeyTraits {
    static uint64_t Hash(const KeySlot& s) { return s.key; }
    static bool IsEmpty(const KeySlot& s) { return s.node == kNil; }
    static KeySlot Empty() { return {}; }
};
using KeyTable = FlatHashTable<KeySlot, KeyTraits>;
// What picks a slot out of its run: the figure's own slot; the pair of a key and a node.
auto SameFigure(uint64_t bits) {
    return [bits](const PlaceSlot& s) { return s.FigureBits() == bits; };
}
auto SamePair(uint32_t key, uint32_t node) {
    return [key, node](const KeySlot& s) { return s.key == key && s.node == node; };
}
static_assert(sizeof(PlaceSlot) == 12 && sizeof(KeySlot) == 8);

// Adds the pair unless it is there already.
void AddPair(KeyTable& table, uint32_t key, uint32_t node) {
    table.InsertUnique({key, node}, SamePair(key, node));
}

void ErasePair(KeyTable& table, uint32_t key, uint32_t node) {
    table.EraseFirst(key, SamePair(key, node));
}

}  // namespace

// The places are a treap over the entries in list order (no keys: a node's place is the number of
// nodes before it in order), with subtree sizes for the counting and parent links for the way up.
struct CLayerIndex::Impl {
    static constexpr uint32_t kNil = ::kNil;
    struct Node {
        uint32_t left = kNil, right = kNil, parent = kNil;
        uint32_t priority = 0;
        uint32_t size = 1;  // 0: a node let go, free for the next insertion
        CObjList::iterator entry;
    };

    std::vector<Node> nodes;
    std::vector<uint32_t> unused;  // nodes free for the next insertion
    uint32_t root = kNil;
    uint32_t seed = 0x2545F491u;
    // The lookups are flat tables of small slots, not nodes of their own: a figure's node in the tree
    // stands for the figure. The ones by GUID file a node under the key of the GUID (KeyOf): GUIDs of
    // one key share their nodes, which are only candidates anyway, and a node let go (size 0) or
    // taken again by another figure is a candidate that fails the check (or is dropped when met).
    PlaceTable place;  // figure -> its node
    KeyTable holders;  // key of an object's GUID -> the node of a figure that holds it (or did, unsaid)
    KeyTable tied;     // key of a GUID named by a connector's end -> the connector's node
    std::unordered_set<CDrawObj*> connectors;
    std::vector<GUID> changed;                    // objects whose connectors are to follow (repeats)
    std::unordered_set<CDrawObj*> newConnectors;  // connectors added or changed since, to follow
    bool allChanged = true;
    size_t builds = 0;

    // --- the tree of places --------------------------------------------------------------------------
    uint32_t Size(uint32_t n) const { return n == kNil ? 0 : nodes[n].size; }
    void Pull(uint32_t n) { nodes[n].size = 1 + Size(nodes[n].left) + Size(nodes[n].right); }
    void SetLeft(uint32_t p, uint32_t c) {
        nodes[p].left = c;
        if (c != kNil) nodes[c].parent = p;
    }
    void SetRight(uint32_t p, uint32_t c) {
        nodes[p].right = c;
        if (c != kNil) nodes[c].parent = p;
    }
    uint32_t Random() {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    }
    // All of 'a' before all of 'b'.
    uint32_t Merge(uint32_t a, uint32_t b) {
        if (a == kNil) return b;
        if (b == kNil) return a;
        if (nodes[a].priority > nodes[b].priority) {
            SetRight(a, Merge(nodes[a].right, b));
            Pull(a);
            return a;
        }
        SetLeft(b, Merge(a, nodes[b].left));
        Pull(b);
        return b;
    }
    // The first k nodes of 't' into 'l', the rest into 'r'.
    void Split(uint32_t t, uint32_t k, uint32_t& l, uint32_t& r) {
        if (t == kNil) {
            l = r = kNil;
            return;
        }
        if (Size(nodes[t].left) >= k) {
            uint32_t rest;
            Split(nodes[t].left, k, l, rest);
            SetLeft(t, rest);
            Pull(t);
            r = t;
        } else {
            uint32_t first;
            Split(nodes[t].right, k - Size(nodes[t].left) - 1, first, r);
            SetRight(t, first);
            Pull(t);
            l = t;
        }
    }
    void SetRoot(uint32_t n) {
        root = n;
        if (n != kNil) nodes[n].parent = kNil;
    }
    // The last node whose place was asked for or found, and that place: an edit asks for the place of
    // a figure and then for the entry at that place (or the other way round), and the second answer
    // costs nothing. Any change of the tree forgets it.
    mutable uint32_t lastNode = kNil, lastRank = 0;
    void Forget() { lastNode = kNil; }

    uint32_t Rank(uint32_t n) const {
        if (n == lastNode) return lastRank;
        const uint32_t asked = n;
        uint32_t r = Size(nodes[n].left);
        for (uint32_t p = nodes[n].parent; p != kNil; n = p, p = nodes[n].parent)
            if (nodes[p].right == n) r += Size(nodes[p].left) + 1;
        lastNode = asked;
        lastRank = r;
        return r;
    }
    uint32_t Select(uint32_t k) const {
        if (lastNode != kNil && k == lastRank) return lastNode;
        const uint32_t asked = k;
        const uint32_t found = Descend(k);
        if (found != kNil) {
            lastNode = found;
            lastRank = asked;
        }
        return found;
    }
    uint32_t Descend(uint32_t k) const {
        uint32_t n = root;
        while (n != kNil) {
            const uint32_t left = Size(nodes[n].left);
            if (k < left) {
                n = nodes[n].left;
            } else if (k == left) {
                return n;
            } else {
                k -= left + 1;
                n = nodes[n].right;
            }
        }
        return kNil;
    }
    uint32_t NewNode(CObjList::iterator entry) {
        uint32_t n;
        if (!unused.empty()) {
            n = unused.back();
            unused.pop_back();
            nodes[n] = Node{};
        } else {
            n = uint32_t(nodes.size());
            nodes.emplace_back();
        }
        nodes[n].priority = Random();
        nodes[n].entry = entry;
        return n;
    }
    void InsertAt(uint32_t n, uint32_t k) {
        Forget();
        uint32_t l, r;
        Split(root, k, l, r);
        SetRoot(Merge(Merge(l, n), r));
    }
    // Takes the node out of the tree (it stays allocated).
    void Unlink(uint32_t n) {
        uint32_t l, middle, r;
        const uint32_t k = Rank(n);
        Forget();
        Split(root, k, l, middle);
        uint32_t self;
        Split(middle, 1, self, r);
        SetRoot(Merge(l, r));
        nodes[n].left = nodes[n].right = nodes[n].parent = kNil;
        nodes[n].size = 1;
    }
    // The place a new entry at 'at' takes: directly after its lower neighbour. False when the
    // neighbour is not indexed.
    bool PlaceOf(const CObjList& figures, CObjList::iterator at, uint32_t& k) const {
        if (at == figures.begin()) {
            k = 0;
            return true;
        }
        const uint32_t below = NodeOf(*std::prev(at));
        if (below == kNil) return false;
        k = Rank(below) + 1;
        return true;
    }

    // --- the lookups' tables ---------------------------------------------------------------------------
    uint32_t NodeOf(const CDrawObj* figure) const {
        const uint64_t bits = PlaceSlot::Bits(figure);
        const PlaceSlot* s = place.Find(bits, SameFigure(bits));
        return s ? s->node : kNil;
    }
    bool EraseFigure(const CDrawObj* figure) {
        const uint64_t bits = PlaceSlot::Bits(figure);
        return place.EraseFirst(bits, SameFigure(bits));
    }
    // Whether the node holds a figure of the layer (and not one let go).
    bool Live(uint32_t n) const { return nodes[n].size != 0; }
    CDrawObj* FigureAt(uint32_t n) const { return *nodes[n].entry; }

    // --- GUIDs and connectors ------------------------------------------------------------------------
    void Changed(const GUID& guid) {
        if (connectors.empty() || allChanged) return;
        changed.push_back(guid);
        // More changes than connectors to look at: following them all is cheaper than the lookups.
        if (changed.size() > 2 * connectors.size() + 64) {
            allChanged = true;
            ForgetChanges();
        }
    }
    void ForgetChanges() {
        changed.clear();
        // A set emptied keeps its buckets, and emptying clears them all: a large one goes.
        if (newConnectors.bucket_count() > 1024) newConnectors = {};
        else newConnectors.clear();
    }
    // Indexes what the figure holds; 'itself': a connector is to follow as well (not one that
    // changed because it followed).
    void TakeIn(CDrawObj* figure, uint32_t node, bool itself) {
        if (!FigureThreads::PlainKind(figure->m_nObjectKind) && IsConnector(figure)) {
            connectors.insert(figure);
            if (itself && !allChanged) newConnectors.insert(figure);
            const auto* ends = dynamic_cast<const ILinkEnds*>(figure);
            for (const GUID& end : {ends->GetStartFigure(), ends->GetEndFigure()})
                if (!end.IsNil()) AddPair(tied, KeyOf(end), node);
        }
        ForEachObject(figure, [&](CDrawObj* obj) {
            AddPair(holders, KeyOf(obj->m_guid), node);
            Changed(obj->m_guid);
        });
    }
    // A new version of a plain figure (no group, no connector) takes the old one's place under its
    // GUID, which both carry: the node's pair stands for it as it stood for the old one.
    bool Repoint(const CDrawObj* old, CDrawObj* figure, uint32_t node) {
        if (old == figure || !(old->m_guid == figure->m_guid))
            return false;
        const auto groupOrConnector = [](const CDrawObj* f) {
            return !FigureThreads::PlainKind(f->m_nObjectKind) &&
                   (IsConnector(f) || dynamic_cast<const CDrawCombo*>(f));
        };
        if (groupOrConnector(old) || groupOrConnector(figure))
            return false;
        const uint32_t key = KeyOf(figure->m_guid);
        if (!holders.Find(key, SamePair(key, node)))
            return false;
        newConnectors.erase(const_cast<CDrawObj*>(old));
        Changed(figure->m_guid);
        return true;
    }
    // Takes out what the figure at the node holds.
    void LetGo(CDrawObj* figure, uint32_t node) {
        ForEachObject(figure, [&](CDrawObj* obj) {
            ErasePair(holders, KeyOf(obj->m_guid), node);
            Changed(obj->m_guid);
        });
        newConnectors.erase(figure);
        if (connectors.erase(figure)) {
            const auto* ends = dynamic_cast<const ILinkEnds*>(figure);
            for (const GUID& end : {ends->GetStartFigure(), ends->GetEndFigure()})
                ErasePair(tied, KeyOf(end), node);
        }
    }
    // Whether the figure holds an object whose GUID has the key.
    static bool HoldsKey(CDrawObj* figure, uint32_t key) {
        bool found = false;
        ForEachObject(figure, [&](CDrawObj* obj) { found = found || KeyOf(obj->m_guid) == key; });
        return found;
    }
};

CLayerIndex::CLayerIndex() : m(std::make_unique<Impl>()) {}
CLayerIndex::~CLayerIndex() = default;

uint32_t CLayerIndex::GuidKey(const GUID& guid) { return KeyOf(guid); }

bool CLayerIndex::IsConnector(const CDrawObj* figure) { return dynamic_cast<const ILinkEnds*>(figure) != nullptr; }

void CLayerIndex::Rebuild(CObjList& figures) {
    ++m->builds;
    m->nodes.clear();
    m->unused.clear();
    const size_t n = figures.size();
    m->place.Reset(n);
    m->holders.Reset(n);
    m->tied.Reset();
    m->connectors.clear();
    m->ForgetChanges();
    m->allChanged = true;
    m->root = Impl::kNil;
    m->Forget();
    m->nodes.reserve(n);
    // A Cartesian tree of the entries by their priorities, built along the list with the stack of its
    // right spine; a node's subtree spans the entries between the nearest higher ones on either side.
    std::vector<uint32_t> spine;
    std::vector<uint32_t> before(n, Impl::kNil), after(n, uint32_t(n));
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        const uint32_t x = m->NewNode(it);
        uint32_t last = Impl::kNil;
        while (!spine.empty() && m->nodes[spine.back()].priority < m->nodes[x].priority) {
            last = spine.back();
            after[last] = x;
            spine.pop_back();
        }
        m->SetLeft(x, last);
        if (!spine.empty()) {
            m->SetRight(spine.back(), x);
            before[x] = spine.back();
        }
        spine.push_back(x);
        const uint64_t bits = PlaceSlot::Bits(*it);
        m->place.InsertUnique(PlaceSlot::Of(*it, x), SameFigure(bits));
    }
    for (uint32_t x = 0; x < n; ++x)
        m->nodes[x].size = after[x] - (before[x] == Impl::kNil ? 0 : before[x] + 1);
    m->SetRoot(spine.empty() ? Impl::kNil : spine.front());
    for (uint32_t x = 0; x < n; ++x) m->TakeIn(m->FigureAt(x), x, true);
}

size_t CLayerIndex::GetCount() const { return m->place.Size(); }
size_t CLayerIndex::GetBuildCount() const { return m->builds; }
size_t CLayerIndex::GetConnectorCount() const { return m->connectors.size(); }
bool CLayerIndex::Contains(const CDrawObj* figure) const { return m->NodeOf(figure) != Impl::kNil; }

bool CLayerIndex::Inserted(CObjList& figures, CObjList::iterator at) {
    CDrawObj* figure = *at;
    uint32_t k = 0;
    if (m->NodeOf(figure) != Impl::kNil || !m->PlaceOf(figures, at, k))
        return false;  // one object in two entries, or a neighbour the index does not know
    const uint32_t n = m->NewNode(at);
    m->InsertAt(n, k);
    m->place.Insert(PlaceSlot::Of(figure, n));
    m->TakeIn(figure, n, true);
    return true;
}

bool CLayerIndex::Removed(const CDrawObj* figure) {
    const uint32_t n = m->NodeOf(figure);
    if (n == Impl::kNil) return false;
    m->Unlink(n);
    m->nodes[n].size = 0;
    m->unused.push_back(n);
    m->EraseFigure(figure);
    m->LetGo(const_cast<CDrawObj*>(figure), n);
    return true;
}

bool CLayerIndex::Replaced(CObjList::iterator at, const CDrawObj* old) {
    CDrawObj* figure = *at;
    const uint32_t n = m->NodeOf(old);
    if (n == Impl::kNil || (figure != old && m->NodeOf(figure) != Impl::kNil))
        return false;
    m->EraseFigure(old);  // the same node, now holding the new version
    m->place.Insert(PlaceSlot::Of(figure, n));
    if (m->Repoint(old, figure, n)) return true;
    m->LetGo(const_cast<CDrawObj*>(old), n);
    m->TakeIn(figure, n, true);
    return true;
}

bool CLayerIndex::Moved(CObjList& figures, CObjList::iterator at) {
    const uint32_t n = m->NodeOf(*at);
    if (n == Impl::kNil) return false;
    m->Unlink(n);
    uint32_t k = 0;
    if (!m->PlaceOf(figures, at, k)) return false;
    m->InsertAt(n, k);
    ForEachObject(*at, [&](CDrawObj* obj) { m->Changed(obj->m_guid); });
    return true;
}

void CLayerIndex::Touch(const CDrawObj* figure, bool itself) {
    const uint32_t n = m->NodeOf(figure);
    if (n != Impl::kNil) m->TakeIn(const_cast<CDrawObj*>(figure), n, itself);
}

int CLayerIndex::IndexOf(const CDrawObj* figure) const {
    const uint32_t n = m->NodeOf(figure);
    return n == Impl::kNil ? -1 : int(m->Rank(n));
}

CObjList::iterator CLayerIndex::At(int index) const { return m->nodes[m->Select(uint32_t(index))].entry; }

bool CLayerIndex::EntryOf(const CDrawObj* figure, CObjList::iterator& entry) const {
    const uint32_t n = m->NodeOf(figure);
    if (n == Impl::kNil) return false;
    entry = m->nodes[n].entry;
    return true;
}

void CLayerIndex::SortByPlace(std::vector<CDrawObj*>& figures) const {
    if (figures.size() < 2) return;
    std::vector<std::pair<int, CDrawObj*>> placed;
    placed.reserve(figures.size());
    for (CDrawObj* f : figures) placed.emplace_back(IndexOf(f), f);
    std::sort(placed.begin(), placed.end());
    placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
    figures.clear();
    for (const auto& p : placed) figures.push_back(p.second);
}

void CLayerIndex::FiguresHolding(const GUID& guid, std::vector<CDrawObj*>& figures) {
    figures.clear();
    const uint32_t key = KeyOf(guid);
    m->holders.Scan(key, [&](const KeySlot& s) {
        if (s.key != key) return false;
        // A figure that left the layer with the GUID still inside it, unsaid: no candidate.
        if (!m->Live(s.node)) return true;
        figures.push_back(m->FigureAt(s.node));
        return false;
    });
    SortByPlace(figures);
}

void CLayerIndex::FiguresWithGuid(const GUID& guid, std::vector<CDrawObj*>& figures) {
    FiguresHolding(guid, figures);
    figures.erase(std::remove_if(figures.begin(), figures.end(), [&](const CDrawObj* f) { return f->m_guid != guid; }),
                  figures.end());
}

void CLayerIndex::Forget(const GUID& guid, const CDrawObj* figure) {
    const uint32_t n = m->NodeOf(figure);
    const uint32_t key = KeyOf(guid);
    // Filed under the key for another GUID of it that it does hold: it stays a candidate for that one.
    if (n == Impl::kNil || Impl::HoldsKey(m->FigureAt(n), key)) return;
    ErasePair(m->holders, key, n);
}

void CLayerIndex::ConnectorsTiedTo(const GUID& guid, std::vector<CDrawObj*>& connectors) {
    if (guid.IsNil()) return;
    const uint32_t key = KeyOf(guid);
    m->tied.Scan(key, [&](const KeySlot& s) {
        if (s.key != key) return false;
        // Only a connector of the layer whose end names the GUID now (ends are set before a
        // connector joins the layer; a pair left behind is dropped here, unless an end names
        // another GUID of the key).
        CDrawObj* figure = m->Live(s.node) ? m->FigureAt(s.node) : nullptr;
        const auto* ends = figure ? dynamic_cast<const ILinkEnds*>(figure) : nullptr;
        if (!ends) return true;
        const GUID start = ends->GetStartFigure(), end = ends->GetEndFigure();
        if (start == guid || end == guid) {
            connectors.push_back(figure);
            return false;
        }
        const auto named = [&](const GUID& g) { return !g.IsNil() && KeyOf(g) == key; };
        return !named(start) && !named(end);
    });
}

void CLayerIndex::TakeConnectorsToFollow(std::vector<CDrawObj*>& connectors) {
    if (m->allChanged) {
        connectors.insert(connectors.end(), m->connectors.begin(), m->connectors.end());
    } else {
        for (const GUID& guid : m->changed) ConnectorsTiedTo(guid, connectors);
        connectors.insert(connectors.end(), m->newConnectors.begin(), m->newConnectors.end());
    }
    m->ForgetChanges();
    m->allChanged = false;
}

bool CLayerIndex::FollowsOrderOf(const CObjList& figures) const {
    if (figures.size() != m->place.Size() || m->Size(m->root) != figures.size()) return false;
    if (m->root != Impl::kNil && m->nodes[m->root].parent != Impl::kNil) return false;
    // In order along the tree, against the list; each node's size, links and priority checked.
    std::vector<uint32_t> stack;
    uint32_t n = m->root;
    auto entry = figures.begin();
    while (n != Impl::kNil || !stack.empty()) {
        while (n != Impl::kNil) {
            stack.push_back(n);
            n = m->nodes[n].left;
        }
        n = stack.back();
        stack.pop_back();
        const Impl::Node& node = m->nodes[n];
        if (entry == figures.end() || CObjList::const_iterator(node.entry) != entry) return false;
        if (m->NodeOf(*entry) != n) return false;
        if (node.size != 1 + m->Size(node.left) + m->Size(node.right)) return false;
        for (uint32_t child : {node.left, node.right})
            if (child != Impl::kNil && (m->nodes[child].parent != n || m->nodes[child].priority > node.priority))
                return false;
        ++entry;
        n = node.right;
    }
    return entry == figures.end();
}
