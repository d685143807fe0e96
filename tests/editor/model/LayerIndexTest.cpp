// The layer's lookups against plain walks: random edit scripts (adds, deletes, moves, groups, ungroups,
// stacking order, connectors tied and re-pointed, selection changes, moves and deletions of the
// selection, undo, redo) on a layer of rectangles; after every step the places, the lookups by GUID,
// the connectors tied to each object, the selection's membership and the spatial index agree with
// walks over the figures, and every connector whose figures (or which itself) changed is among those
// the layer gives to follow.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "EditScript.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawComboSel.h"
#include "editor/model/LayerIndex.h"
#include "editor/model/LinkEnds.h"

namespace {

using namespace edit_script;

// Seeds that found a fault once are kept first; the rest add fresh scripts.
const unsigned kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kSteps = 300;

// The objects a lookup by GUID is asked for: every object of the layer, every object the history
// holds out of it, and GUIDs that name nothing.
std::vector<GUID> AskedGuids(Script& s) {
    std::vector<GUID> guids;
    for (const CDrawObj* obj : s.Objects()) guids.push_back(obj->m_guid);
    for (const auto& item : s.m_layer.m_undoList.m_lstItems)
        for (const auto& cmd : item->m_lstCommands)
            cmd->ForEachHeld([&](const CDrawObj* held) { guids.push_back(held->m_guid); });
    guids.push_back(GUID{});
    guids.push_back(GUID{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}});
    return guids;
}

// The connectors of the layer whose start or end names the GUID, walked from the bottom.
std::vector<CDrawObj*> WalkedConnectors(const CCanvas& layer, const GUID& guid) {
    std::vector<CDrawObj*> found;
    for (CDrawObj* f : layer.m_lstMembers)
        if (const auto* ends = dynamic_cast<const ILinkEnds*>(f))
            if (!guid.IsNil() && (ends->GetStartFigure() == guid || ends->GetEndFigure() == guid)) found.push_back(f);
    return found;
}

void CheckPlaces(CCanvas& layer) {
    ASSERT_TRUE(layer.GetLookup().FollowsOrderOf(layer.m_lstMembers));
    int i = 0;
    for (auto it = layer.m_lstMembers.begin(); it != layer.m_lstMembers.end(); ++it, ++i) {
        ASSERT_EQ(layer.GetMemberIndex(*it), i);
        ASSERT_TRUE(layer.MemberIterator(i) == it);
        ASSERT_TRUE(layer.EntryOf(*it) == it);
    }
    ASSERT_TRUE(layer.MemberIterator(i) == layer.m_lstMembers.end());
    for (const CDrawObj* entry : layer.m_lstSelection)
        if (entry->m_nObjectKind == 3) ASSERT_EQ(layer.GetMemberIndex(entry), layer.CDrawCombo::GetMemberIndex(entry));
}

void CheckGuidLookups(Script& s) {
    CCanvas& layer = s.m_layer;
    for (const GUID& guid : AskedGuids(s)) {
        ASSERT_EQ(layer.FindByGuid(guid), layer.CDrawCombo::FindByGuid(guid));
        int indexed = -7, walked = -7;
        ASSERT_EQ(layer.FindHolder(guid, &indexed), layer.CDrawCombo::FindHolder(guid, &walked));
        ASSERT_EQ(indexed, walked);
    }
    for (CDrawObj* obj : s.Objects()) ASSERT_EQ(layer.ConnectorsTiedTo(CObjList{obj}), WalkedConnectors(layer, obj->m_guid));
}

void CheckSelection(Script& s) {
    CCanvas& layer = s.m_layer;
    std::set<const CDrawObj*> selected;
    for (const CDrawObj* entry : layer.m_lstSelection) {
        const auto* group = dynamic_cast<const CDrawComboSel*>(entry);
        if (group && group->m_bWrapper)
            selected.insert(group->m_lstMembers.begin(), group->m_lstMembers.end());
        else
            selected.insert(entry);
    }
    for (const CDrawObj* obj : s.Objects()) ASSERT_EQ(layer.IsInSelection(obj), selected.count(obj) != 0);
    for (const CDrawObj* entry : layer.m_lstSelection) ASSERT_EQ(layer.IsInSelection(entry), selected.count(entry) != 0);
}

// What a connector follows: the objects its ends name (as found now) and where they are, and where
// the connector itself is.
using EndsState = std::tuple<const CDrawObj*, RectF, const CDrawObj*, RectF, RectF>;

class FollowCheck {
public:
    // Every connector an end of which names an object that moved, changed or was replaced since the
    // last check, and every connector that is new, a new version or moved by an edit, must be among
    // those the layer gives. A connector changed in place and said so (InvalidateFigure) is where it
    // belongs: 'ownChangeSaid'.
    void Check(CCanvas& layer, bool ownChangeSaid) {
        const std::vector<CDrawObj*> given = layer.TakeConnectorsToFollow();
        const std::set<const CDrawObj*> follow(given.begin(), given.end());
        std::map<const CDrawObj*, EndsState> now;
        for (CDrawObj* f : layer.m_lstMembers) {
            const auto* ends = dynamic_cast<const ILinkEnds*>(f);
            if (!ends) continue;
            const auto at = [&](const GUID& guid) {
                const CDrawObj* obj = guid.IsNil() ? nullptr : layer.CDrawCombo::FindByGuid(guid);
                return std::pair{obj, obj ? obj->GetWorldBounds() : RectF()};
            };
            const auto [start, startBox] = at(ends->GetStartFigure());
            const auto [end, endBox] = at(ends->GetEndFigure());
            const RectF own = f->GetWorldBounds();
            now[f] = EndsState{start, startBox, end, endBox, own};
            const auto before = m_last.find(f);
            // An end whose object is gone has nothing to follow.
            const bool same = before != m_last.end() && (!start || (std::get<0>(before->second) == start &&
                                                                    Same(std::get<1>(before->second), startBox))) &&
                              (!end || (std::get<2>(before->second) == end && Same(std::get<3>(before->second), endBox))) &&
                              (ownChangeSaid || Same(std::get<4>(before->second), own));
            if (!same) ASSERT_TRUE(follow.count(f)) << "a connector whose figures changed is not followed";
        }
        m_last = std::move(now);
    }

private:
    static bool Same(const RectF& a, const RectF& b) {
        return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
    }
    std::map<const CDrawObj*, EndsState> m_last;
};

TEST(LayerIndex, LookupsAgreeWithWalksThroughRandomEdits) {
    for (unsigned seed : kSeeds) {
        Script s(seed);
        s.m_bWide = true;
        FollowCheck follow;
        for (int step = 0; step < kSteps; ++step) {
            bool recorded;
            s.Step(recorded);
            CheckPlaces(s.m_layer);
            CheckGuidLookups(s);
            CheckSelection(s);
            follow.Check(s.m_layer, s.m_lastKind == 13);
            s.CheckQueries(4);
            s.CheckIndexFollowsTheLayer();
            if (HasFatalFailure()) {
                ADD_FAILURE() << "seed " << seed << " step " << step << " kind " << s.m_lastKind;
                return;
            }
        }
        // Built once: every step was followed edit by edit.
        EXPECT_EQ(s.m_layer.GetLookup().GetBuildCount(), 1u) << "seed " << seed;
    }
}

// The connectors the lookup holds are exactly the layer's, checked against a walk and not only for
// the ones that must be there: a connector deleted leaves the lookup (else a large edit, which has
// every connector follow, would hand the select tool a connector that is no longer in the layer, held
// only by the history), comes back when the deletion is undone and leaves again when it is redone.
TEST(LayerIndex, TheLookupHoldsExactlyTheLayersConnectorsThroughADeletionItsUndoAndRedo) {
    CCanvas layer;
    CObjList figures;
    std::vector<CDrawRect*> rects;
    for (int i = 0; i < 80; ++i) {
        auto* r = new CDrawRect(&layer);
        r->CreateRect(RectF(float(i % 10) * 40, float(i / 10) * 40, 20, 20));
        rects.push_back(r);
        figures.push_back(r);
    }
    std::vector<CDrawLinkLine*> links;
    for (int i = 0; i < 3; ++i) {
        auto* link = new CDrawLinkLine(&layer);
        link->AddSegment(PointF(20, float(i) * 40 + 10), PointF(40, float(i) * 40 + 10));
        link->RecalcPath();
        link->m_bPlaced = 1;
        link->m_guidStartFigure = rects[size_t(i * 10)]->m_guid;
        link->m_guidEndFigure = rects[size_t(i * 10 + 1)]->m_guid;
        links.push_back(link);
        figures.push_back(link);
    }
    layer.AddObjects(figures, "x");
    const auto walked = [&] {
        std::vector<CDrawObj*> found;
        for (CDrawObj* f : layer.m_lstMembers)
            if (dynamic_cast<const ILinkEnds*>(f)) found.push_back(f);
        return found;
    };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(layer.GetLookup().GetConnectorCount(), walked().size());
        // Every figure changed at once (a large edit): every connector is to follow, and no other.
        for (CDrawObj* f : layer.m_lstMembers) layer.InvalidateFigure(f);
        EXPECT_EQ(layer.TakeConnectorsToFollow(), walked());
        for (CDrawObj* r : rects) EXPECT_EQ(layer.ConnectorsTiedTo(CObjList{r}), WalkedConnectors(layer, r->m_guid));
    };
    layer.TakeConnectorsToFollow();
    check("as made");
    ASSERT_EQ(layer.DeleteObjectById(links[1]->m_guid, 1), 1);
    ASSERT_EQ(walked().size(), 2u);
    check("a connector deleted");
    ASSERT_EQ(layer.Undo(), 1);
    ASSERT_EQ(walked().size(), 3u);
    check("the deletion undone");
    ASSERT_EQ(layer.Redo(), 1);
    ASSERT_EQ(walked().size(), 2u);
    check("the deletion redone");
}

}  // namespace
