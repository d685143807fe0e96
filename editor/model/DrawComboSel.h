#pragma once
// CDrawComboSel: the selection group, a temporary group around a multi-selection so that the
// selected figures can be moved, resized, turned, mirrored, aligned, sized alike and distributed as
// one object.
//
// A selection group made by the layer wraps figures that stay in the layer's list: it names them but
// does not own them (their m_pCanvas stays the layer), and the layer empties it before freeing it.
// A copy made with Clone does own the copies of the figures it holds, like any group.
//
// The focused member (its selected flag set) is the reference that the others are aligned to and
// sized after. The editing tools call these operations on a clone of the selection group and hand
// the changed copies to the layer.
#include <list>
#include <vector>

#include "editor/model/DrawCombo.h"

class CDrawComboSel : public CDrawCombo {
public:
    // The sort record of the distribute operations: the member's coordinate truncated toward zero,
    // times 100, and its place in the member list.
    struct DistList {
        int nKey = 0;
        CObjList::iterator pos;
    };

    explicit CDrawComboSel(CDrawObj* owner);

    const char* GetRuntimeClass() const override { return "CDrawComboSel"; }
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // Sets or clears the flag of every member; the group's own flag stays.
    void Select(int selected) override;
    // Handles on the bounds grown by 15 on every side: 1 to 8 clockwise from the top-left corner,
    // 9 the rotation centre, 10 the rotation handle (20 above the top edge).
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    void DrawBoundFrame(CDC* dc) override;
    void DrawFeedbackFrames(Gdiplus::Graphics* g) override;
    using CDrawCombo::DrawFeedbackFrames;
    // The same on a partial repaint: only the members whose frames reach into 'box' (world units,
    // a device pixel spanning 'pixel' of them) are drawn, which leaves the pixels of the box as the
    // full pass leaves them. A selection of many figures is then drawn at the cost of those in view.
    void DrawFeedbackFramesWithin(Gdiplus::Graphics* g, const Gdiplus::RectF& box, float pixel);
    // Wraps the objects (put before the current members) without taking them over, rebuilds the
    // group and focuses the head member; answers 1. The list must not be empty.
    int AddObjects(const CObjList& objects) override;

    // Align every member that is not focused to the focused one (left, right, top and bottom fall
    // back on the head member when none is focused; the centres then do nothing).
    virtual void AlignLeft();
    virtual void AlignRight();
    virtual void AlignTop();
    virtual void AlignBottom();
    virtual void AlignVCenter();
    virtual void AlignHCenter();
    // Width (0), height (1) or both (2) of the focused member for every other member.
    virtual void MakeSameSize(int mode);
    // Mirror the whole selection about the centre of its bounds: top to bottom / left to right.
    virtual void MirrorVertical();
    virtual void MirrorHorizontal();
    // Quarter turns (clockwise on the page / back) about the centre of the bounds, unless the
    // rotation lock is set.
    virtual void Rotate90();
    virtual void Rotate90Back();
    // Mode 0 to 7: the distribute operation of that number; other modes do nothing.
    virtual void Distribute(int mode);
    virtual void DistributeVertGaps();
    virtual void DistributeTops();
    virtual void DistributeBottoms();
    virtual void DistributeVertCenters();
    virtual void DistributeHorzGaps();
    virtual void DistributeLefts();
    virtual void DistributeRights();
    virtual void DistributeHorzCenters();

    // Sorts [first, end) by ascending key, in place, in the one order the distribute operations use
    // for equal keys.
    static void SortDistList(std::vector<DistList>& records, int first, int end);

    // Set by a layer on the selection groups it makes to wrap its own selection: such a wrapper names
    // figures of that layer without owning them, is no figure itself, and the layer empties and frees
    // it when it leaves the selection. A selection group read from a file or cloned is no wrapper.
    bool m_bWrapper = false;

private:
    enum class Axis { x, y };
    enum class Measure { start, end, centre, gap };
    void DistributeBy(Axis axis, Measure measure);
    // Appends to the world matrix a transform about the centre of the bounds.
    void TransformAboutCentre(const Gdiplus::Matrix& m, bool centreFromReference);
};
