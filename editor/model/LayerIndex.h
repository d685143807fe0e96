#pragma once
// The lookups of a layer's edits, so that an edit costs what it changes and not what the layer holds:
// - the place of every figure in the stacking order (its index from the bottom) and the figure at a
//   place, each in logarithmic time (an order-statistic tree over the list's entries);
// - the figures by GUID: for every object of the layer, nested members of groups included, the
//   figures of the layer that hold it (the object itself, or the group around it);
// - the connectors (figures with ends, ILinkEnds) by the figures their ends name, and the
//   connectors that may have to follow their figures because something changed since they last did.
//
// The index follows the layer's list edit by edit, like the spatial index. What a figure holds can
// change in place (a member of a group replaced or deleted); the layer says so (Touch) and the figure's
// GUIDs are taken again. Nothing is taken away on a Touch: an answer by GUID is a set of candidates
// that is checked against the objects as they are now, so a GUID that left a group unsaid is only a
// candidate that fails the check. Candidates are always figures of the layer, never freed objects.
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/model/DrawCombo.h"

class CLayerIndex {
public:
    CLayerIndex();
    ~CLayerIndex();
    CLayerIndex(const CLayerIndex&) = delete;
    CLayerIndex& operator=(const CLayerIndex&) = delete;

    // Indexes 'figures' (the layer's list, bottom first) from scratch; every connector is to follow.
    void Rebuild(CObjList& figures);
    size_t GetCount() const;
    bool Contains(const CDrawObj* figure) const;

    // --- following the list: 'figures' is the list after the change, 'at' the entry concerned --
    // Each answers false when the change cannot be followed (the index then needs a Rebuild).
    bool Inserted(CObjList& figures, CObjList::iterator at);
    bool Removed(const CDrawObj* figure);
    // The entry at 'at' now holds another object than 'old'.
    bool Replaced(CObjList::iterator at, const CDrawObj* old);
    bool Moved(CObjList& figures, CObjList::iterator at);
    // The figure changed in place, or what it holds did: its GUIDs are taken again and the
    // connectors tied to it are to follow; with 'itself' a connector that was touched is to follow
    // too (not when the change was its following). Nothing when it is no figure of the layer.
    void Touch(const CDrawObj* figure, bool itself);

    // --- places ------------------------------------------------------------------------------------
    // Index from the bottom; -1 when the object is no figure of the layer.
    int IndexOf(const CDrawObj* figure) const;
    // The entry at an index from the bottom (0 to the count - 1).
    CObjList::iterator At(int index) const;
    // The entry that holds the figure; false when it is no figure of the layer.
    bool EntryOf(const CDrawObj* figure, CObjList::iterator& entry) const;

    // --- GUIDs ---------------------------------------------------------------------------------------
    // The figures that may hold an object with the GUID (themselves or inside them), bottom first.
    // Every figure that does is among them; the caller checks each.
    void FiguresHolding(const GUID& guid, std::vector<CDrawObj*>& figures);
    // The figures that carry the GUID themselves, bottom first.
    void FiguresWithGuid(const GUID& guid, std::vector<CDrawObj*>& figures);
    // Tells the index that 'figure' holds no object with the GUID (a candidate that failed the check).
    void Forget(const GUID& guid, const CDrawObj* figure);
    // The key the figures are filed under by GUID: GUIDs that share it share their candidates (and
    // none loses any by a Forget for another).
    static uint32_t GuidKey(const GUID& guid);

    // --- connectors ----------------------------------------------------------------------------------
    // The connectors whose start or end names the GUID, appended to 'connectors' (unordered).
    void ConnectorsTiedTo(const GUID& guid, std::vector<CDrawObj*>& connectors);
    // The connectors to follow since the last call: those tied to an object that was added, replaced,
    // removed, moved or touched, and those that were added or replaced themselves (or touched with
    // 'itself'), appended unordered; after a Rebuild, every connector. The next call starts afresh.
    void TakeConnectorsToFollow(std::vector<CDrawObj*>& connectors);
    size_t GetConnectorCount() const;

    // Sorts figures of the layer bottom first and drops repeats.
    void SortByPlace(std::vector<CDrawObj*>& figures) const;
    // Whether the tree of places is a valid one for 'figures' (sizes, parents, order, priorities).
    bool FollowsOrderOf(const CObjList& figures) const;
    // How often the index was built from scratch.
    size_t GetBuildCount() const;

    // Whether the object is a connector as far as the index is concerned: a figure with ends.
    static bool IsConnector(const CDrawObj* figure);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
