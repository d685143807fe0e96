// The layer's lookups by GUID file figures under a key of the GUID, which two GUIDs may share: a
// figure that is a candidate for one of them, fails the check and is forgotten for it, stays a
// candidate for the other, which it holds; and a connector tied to one of them stays tied when it is
// asked for the other. Two GUIDs of one key are drawn at random until they meet.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "EditScript.h"
#include "editor/model/Canvas.h"
#include "editor/model/LayerIndex.h"

namespace {

using namespace edit_script;

std::pair<GUID, GUID> TwoGuidsOfOneKey() {
    std::mt19937_64 rng(7);
    std::unordered_map<uint32_t, GUID> seen;
    for (;;) {
        GUID g;
        const uint64_t x = rng(), y = rng();
        g.Data1 = uint32_t(x);
        g.Data2 = uint16_t(x >> 32);
        g.Data3 = uint16_t(x >> 48);
        for (int i = 0; i < 8; ++i) g.Data4[size_t(i)] = uint8_t(y >> (8 * i));
        const auto [at, added] = seen.emplace(CLayerIndex::GuidKey(g), g);
        if (!added && !(at->second == g)) return {at->second, g};
    }
}

// A layer of a group holding a rectangle with 'inner', under a rectangle with 'top', and a
// connector from the inner rectangle to nothing.
struct Layer {
    Script s{1};
    CDrawObj* inner = nullptr;
    CDrawObj* top = nullptr;

    Layer(const GUID& innerGuid, const GUID& topGuid) {
        CCanvas& layer = s.m_layer;
        inner = s.NewRect();
        inner->m_guid = innerGuid;
        CDrawObj* beside = s.NewRect();
        layer.AddMember(inner);
        layer.AddMember(beside);
        layer.ClearSelection();
        layer.AddToSelection(inner);
        layer.AddToSelection(beside);
        layer.GroupSelection();
        layer.ClearSelection();
        top = s.NewRect();
        top->m_guid = topGuid;
        layer.AddMember(top);
        CDrawLinkLine* link = s.NewConnector();
        link->SetStartFigure(innerGuid);
        link->SetEndFigure(GUID{});
        layer.AddObjects(CObjList{link}, "");
    }
};

TEST(LayerIndexKey, AFigureForgottenForOneGuidOfAKeyIsStillFoundForTheOther) {
    const auto [a, b] = TwoGuidsOfOneKey();
    ASSERT_FALSE(a == b);
    ASSERT_EQ(CLayerIndex::GuidKey(a), CLayerIndex::GuidKey(b));
    // The group holding one GUID lies under the figure with the other: asked for the figure's GUID,
    // the group is a candidate first and fails the check.
    for (const auto& [innerGuid, topGuid] : {std::pair{b, a}, {a, b}}) {
        Layer l(innerGuid, topGuid);
        CCanvas& layer = l.s.m_layer;
        ASSERT_EQ(layer.CDrawCombo::FindByGuid(innerGuid), l.inner);
        for (const GUID& guid : {topGuid, innerGuid, topGuid, innerGuid}) {
            ASSERT_EQ(layer.FindByGuid(guid), layer.CDrawCombo::FindByGuid(guid));
            int indexed = -7, walked = -7;
            ASSERT_EQ(layer.FindHolder(guid, &indexed), layer.CDrawCombo::FindHolder(guid, &walked));
            ASSERT_EQ(indexed, walked);
        }
        ASSERT_TRUE(layer.FindByGuid(innerGuid) == l.inner && layer.FindByGuid(topGuid) == l.top);
    }
}

TEST(LayerIndexKey, AConnectorAskedForAnotherGuidOfItsEndsKeyStaysTiedToItsEnd) {
    const auto [a, b] = TwoGuidsOfOneKey();
    Layer l(b, a);
    CCanvas& layer = l.s.m_layer;
    CDrawObj* link = layer.m_lstMembers.back();
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(layer.ConnectorsTiedTo(CObjList{l.top}).empty());
        EXPECT_EQ(layer.ConnectorsTiedTo(CObjList{l.inner}), std::vector<CDrawObj*>{link});
    }
}

}  // namespace
