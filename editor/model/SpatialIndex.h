#pragma once
// The figures of a layer by the world box they can draw or be hit in (R-trees, one per size class),
// with their order in the stacking order: hit tests and partial repaints look at the few figures near
// a point or a box instead of every figure.
//
// The index follows the layer's list edit by edit: an inserted, replaced or moved entry costs a
// tree update, not a rebuild. The stacking order is kept as sparse order keys (ascending from the
// bottom), so an entry put between two others takes a key between theirs and nothing else is
// renumbered; only when two neighbours' keys leave no room are the keys of the entries around them
// dealt out afresh, over a range of keys that grows with how crowded it is (no tree change). Boxes
// of new and changed figures are taken when Refresh runs, so a figure may still be rebuilt between
// its insertion and the end of the edit.
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/model/DrawCombo.h"

class CSpatialIndex {
public:
    CSpatialIndex();
    ~CSpatialIndex();
    CSpatialIndex(const CSpatialIndex&) = delete;
    CSpatialIndex& operator=(const CSpatialIndex&) = delete;

    // Indexes 'figures' in stacking order (the first is the bottom), from scratch.
    void Rebuild(const CObjList& figures);
    size_t GetCount() const;
    bool Contains(const CDrawObj* figure) const;

    // --- following the list: 'figures' is the list after the change, 'at' the entry concerned --
    // Each answers false when the change cannot be followed (the index then needs a Rebuild).
    bool Inserted(const CObjList& figures, CObjList::const_iterator at);
    bool Removed(const CDrawObj* figure);
    // The entry at 'at' now holds another object than 'old'.
    bool Replaced(CObjList::const_iterator at, const CDrawObj* old);
    bool Moved(const CObjList& figures, CObjList::const_iterator at);
    // The figure's box may have changed; nothing when it is not indexed.
    void Touch(const CDrawObj* figure);
    // Takes the boxes of the figures inserted, replaced or touched since the last call. When that
    // is a large share of the figures, rebuilds from 'figures' instead (a packed tree is built
    // faster than that many single updates).
    void Refresh(const CObjList& figures);
    // Whether Refresh would build the index afresh.
    bool RefreshRebuilds() const;
    size_t GetPendingCount() const;

    // --- queries (pending boxes must have been refreshed) ----------------------------------------
    // The figures whose box meets 'box', bottom first; with 'below' only those under it (none when
    // 'below' is not indexed).
    void Query(const Gdiplus::RectF& box, std::vector<CDrawObj*>& figures, const CDrawObj* below = nullptr) const;
    // The box the figure is indexed by; false when it is not indexed or its box is pending.
    bool GetIndexedBox(const CDrawObj* figure, Gdiplus::RectF& box) const;
    // The box around every indexed box; false when nothing is indexed. (Pending boxes must have been
    // refreshed.) It costs what the tree's top holds, not what the layer holds.
    bool GetBounds(Gdiplus::RectF& box) const;
    // Whether the order keys ascend along 'figures' and name exactly its entries.
    bool FollowsOrderOf(const CObjList& figures) const;
    // How often the index was built from scratch.
    size_t GetBuildCount() const;
    // How many order keys were dealt out afresh to make room between neighbours (one per entry
    // renumbered), over the index's life.
    size_t GetRenumberedCount() const;

    // The box a figure is indexed by: everything it draws (shadow, pen, arrows) and everything its
    // hit test in mode 0 answers for (its bounds grown by the handle and pick sizes), in world units.
    static Gdiplus::RectF BoxOf(const CDrawObj& figure);

private:
    struct Impl;
    // Deals out the keys afresh along 'figures'; false when an entry is not indexed.
    bool Renumber(const CObjList& figures);
    // Deals out afresh the keys of the entries around 'at' (whose neighbour below has the key 'low'),
    // over the smallest range of keys around it that is not too crowded; false when none is or an
    // entry is not indexed.
    bool RenumberAround(const CObjList& figures, CObjList::const_iterator at, uint64_t low);
    // A key between the neighbours of 'at' in 'figures' (renumbering when they leave no room); 0
    // when a neighbour is not indexed.
    uint64_t KeyAt(const CObjList& figures, CObjList::const_iterator at);

    std::unique_ptr<Impl> m;
};
