#pragma once
// The figures of a layer by the world box they can draw or be hit in (an R-tree), with their places
// in the stacking order: hit tests and partial repaints look at the few figures near a point or a
// box instead of every figure. The index is a snapshot: the layer rebuilds it after its figures
// change (see CCanvas::InvalidateIndex).
#include <memory>
#include <vector>

#include "editor/model/DrawCombo.h"

class CSpatialIndex {
public:
    CSpatialIndex();
    ~CSpatialIndex();
    CSpatialIndex(const CSpatialIndex&) = delete;
    CSpatialIndex& operator=(const CSpatialIndex&) = delete;

    // Indexes 'figures' in stacking order (the first is the bottom, place 0).
    void Rebuild(const CObjList& figures);
    size_t GetCount() const { return m_figures.size(); }
    // The figure's place from the bottom, or -1 when it is not indexed.
    int PlaceOf(const CDrawObj* figure) const;
    // The places of the figures whose box meets 'box', in ascending order.
    void Query(const Gdiplus::RectF& box, std::vector<int>& places) const;
    CDrawObj* FigureAt(int place) const { return m_figures[static_cast<size_t>(place)]; }

    // The box a figure is indexed by: everything it draws (shadow, pen, arrows) and everything its
    // hit test in mode 0 answers for (its bounds grown by the handle and pick sizes), in world units.
    static Gdiplus::RectF BoxOf(const CDrawObj& figure);

private:
    struct Tree;
    std::unique_ptr<Tree> m_tree;
    std::vector<CDrawObj*> m_figures;
};
