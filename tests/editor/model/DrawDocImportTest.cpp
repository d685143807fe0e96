#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>

#include "editor/model/DrawCombo.h"
#include "editor/model/LinkEnds.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "platform/Archive.h"
#include "DrawDocTestUtil.h"

namespace {

// A connector standing in for the real one: a rectangle that names its two end figures.
class TestLink : public TestRect, public ILinkEnds {
public:
    static constexpr int kKind = 23;
    explicit TestLink(CDrawObj* owner) : TestRect(owner) { m_nObjectKind = kKind; }
    void Serialize(CArchive& ar) override {
        TestRect::Serialize(ar);
        for (GUID* g : {&m_start, &m_end}) {
            if (ar.IsStoring()) {
                const auto bytes = GuidToBytes(*g);
                ar.Write(bytes.data(), bytes.size());
            } else {
                uint8_t bytes[16];
                ar.Read(bytes, sizeof bytes);
                *g = GuidFromBytes(bytes);
            }
        }
    }
    GUID GetStartFigure() const override { return m_start; }
    GUID GetEndFigure() const override { return m_end; }
    void SetStartFigure(const GUID& guid) override { m_start = guid; }
    void SetEndFigure(const GUID& guid) override { m_end = guid; }
    GUID m_start, m_end;
};

class ScopedLinkKind {
public:
    ScopedLinkKind() : m_previous(ObjectKindFactory::GetCreator(TestLink::kKind)) {
        ObjectKindFactory::Register<TestLink>(TestLink::kKind);
    }
    ~ScopedLinkKind() { ObjectKindFactory::Register(TestLink::kKind, m_previous); }

private:
    ObjectKindFactory::Creator m_previous;
};

void CollectIds(CDrawObj* obj, std::vector<GUID>& ids) {
    ids.push_back(obj->m_guid);
    if (auto* group = dynamic_cast<CDrawCombo*>(obj))
        for (CDrawObj* m : group->m_lstMembers)
            CollectIds(m, ids);
}

std::vector<GUID> Ids(CDrawObj* obj) {
    std::vector<GUID> ids;
    CollectIds(obj, ids);
    return ids;
}

class ImportTest : public DocTest {
protected:
    // Figure data: rectangle A (tag 1); a nested group holding rectangle B (tag 2) and a connector
    // from A to B; a second connector from A to B.
    std::vector<uint8_t> FigureData(bool layerValues) {
        CDrawCombo group;
        TestRect* a = MakeRect(&group, 0, 0, 20, 20, 1);
        auto* nested = new CDrawCombo(&group);
        TestRect* b = MakeRect(nested, 40, 0, 20, 20, 2);
        auto* inner = new TestLink(nested);
        inner->SetBoundRect(Gdiplus::RectF(20, 10, 20, 1));
        inner->SetStartFigure(a->m_guid);
        inner->SetEndFigure(b->m_guid);
        nested->AddMember(b);
        nested->AddMember(inner);
        auto* outer = new TestLink(&group);
        outer->SetBoundRect(Gdiplus::RectF(20, 15, 20, 1));
        outer->SetStartFigure(a->m_guid);
        outer->SetEndFigure(b->m_guid);
        group.AddMember(a);
        group.AddMember(nested);
        group.AddMember(outer);
        group.RecalcPath();
        std::vector<uint8_t> bytes = CDrawDoc::StoreFigureData(group);
        if (layerValues) {
            CArchive values;
            values << int32_t(1) << int32_t(0) << int32_t(1) << int32_t(0);
            bytes.insert(bytes.end(), values.GetBuffer().begin(), values.GetBuffer().end());
        }
        m_sourceIds = Ids(&group);
        return bytes;
    }

    std::vector<GUID> m_sourceIds;
    ScopedLinkKind m_linkKind;
};

TestRect* Tagged(CDrawCombo& group, int tag) {
    std::vector<CDrawObj*> all;
    std::function<void(CDrawObj*)> walk = [&](CDrawObj* o) {
        all.push_back(o);
        if (auto* g = dynamic_cast<CDrawCombo*>(o))
            for (CDrawObj* m : g->m_lstMembers)
                walk(m);
    };
    walk(&group);
    for (CDrawObj* o : all)
        if (auto* r = dynamic_cast<TestRect*>(o); r && !dynamic_cast<TestLink*>(o) && r->m_nTag == tag)
            return r;
    return nullptr;
}

}  // namespace

TEST_F(ImportTest, FigureFileIsCentredOnTheDropPointWithItsGuids) {
    const std::string path = Path("figure.vsc");
    WriteBytes(path, FigureData(true));
    auto doc = NewDoc();
    FakeView view;
    std::unique_ptr<CDrawCombo> group = doc->ImportVuvuvaFile(path, 10.7f, 20.2f, &view);
    ASSERT_TRUE(group);
    EXPECT_EQ(Ids(group.get()), m_sourceIds);
    EXPECT_EQ(group->m_pCanvas, nullptr);
    EXPECT_TRUE(doc->GetCurrentLayer()->m_lstMembers.empty());
    Gdiplus::RectF bounds = group->GetWorldBounds();
    EXPECT_NEAR(bounds.X + bounds.Width / 2, 1020, 1.0);  // client (10, 20) is document (1020, 2040)
    EXPECT_NEAR(bounds.Y + bounds.Height / 2, 2040, 1.0);
    EXPECT_NEAR(bounds.Width, 60, 1e-3);
    // Without a view the point is taken in document coordinates.
    group = doc->ImportVuvuvaFile(path, 300, 400, nullptr);
    ASSERT_TRUE(group);
    bounds = group->GetWorldBounds();
    EXPECT_NEAR(bounds.X + bounds.Width / 2, 300, 1.0);
    EXPECT_NEAR(bounds.Y + bounds.Height / 2, 400, 1.0);
}

TEST_F(ImportTest, ImportingTheSameFigureAgainGivesAllDistinctGuidsAndKeepsConnectorsAttached) {
    const std::string path = Path("stencil.dat");
    WriteBytes(path, FigureData(false));
    auto doc = NewDoc();
    CCanvas* layer = doc->GetCurrentLayer();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<CDrawCombo> group = doc->ImportVuvuvaFile(path, 50, 50, nullptr);
        ASSERT_TRUE(group);
        std::vector<GUID> all = Ids(layer);
        const std::vector<GUID> imported = Ids(group.get());
        all.insert(all.end(), imported.begin(), imported.end());
        EXPECT_EQ(std::set<GUID>(all.begin(), all.end()).size(), all.size());

        // Both connectors name this import's own A and B.
        TestRect* a = Tagged(*group, 1);
        TestRect* b = Tagged(*group, 2);
        ASSERT_TRUE(a && b);
        auto* nested = dynamic_cast<CDrawCombo*>(group->GetMemberAt(1));
        ASSERT_TRUE(nested);
        auto* inner = dynamic_cast<TestLink*>(nested->GetMemberAt(1));
        auto* outer = dynamic_cast<TestLink*>(group->GetMemberAt(2));
        ASSERT_TRUE(inner && outer);
        for (TestLink* link : {inner, outer}) {
            EXPECT_EQ(link->GetStartFigure(), a->m_guid);
            EXPECT_EQ(link->GetEndFigure(), b->m_guid);
        }
        if (round == 0) {
            EXPECT_EQ(imported, m_sourceIds);  // nothing collided
        }
        layer->AddMember(group.release());
    }
}

TEST_F(ImportTest, UnreadableDataGivesNothing) {
    const std::vector<uint8_t> data = FigureData(false);
    auto doc = NewDoc();
    const std::string path = Path("bad.dat");
    EXPECT_EQ(doc->ImportVuvuvaFile(Path("missing.dat"), 0, 0, nullptr), nullptr);
    WriteBytes(path, doc->StoreDrawing());  // a drawing file is no figure data
    EXPECT_EQ(doc->ImportVuvuvaFile(path, 0, 0, nullptr), nullptr);
    for (size_t size = 0; size < data.size(); ++size) {
        WriteBytes(path, std::vector<uint8_t>(data.begin(), data.begin() + long(size)));
        ASSERT_EQ(doc->ImportVuvuvaFile(path, 0, 0, nullptr), nullptr) << size;
    }
    EXPECT_TRUE(m_services.m_messages.empty());
    EXPECT_TRUE(doc->GetCurrentLayer()->m_lstMembers.empty());
}

namespace {

struct RoundTrip {
    const char* name;
    std::function<void(CDrawCombo&)> fill;
};

}  // namespace

// What the stencil drop takes in stores as figure data that the drop takes in again, at the same place
// and to the very same bytes.
TEST_F(ImportTest, WhatTheDropTakesInStoresAsFigureDataThatTheDropTakesInToTheSameBytes) {
    const RoundTrip cases[] = {
        {"a rectangle", [](CDrawCombo& g) { g.AddMember(MakeRect(&g, 0, 0, 20, 20, 1)); }},
        {"a group holding an empty group", [](CDrawCombo& g) {
             auto* inner = new CDrawCombo(&g);
             inner->SetBoundRect(Gdiplus::RectF(10, 20, 30, 40));
             auto* holder = new CDrawCombo(&g);
             holder->AddMember(inner);
             g.AddMember(holder);
             g.AddMember(MakeRect(&g, 0, 0, 20, 20, 1));
         }},
        {"a group turned and stretched as a whole", [](CDrawCombo& g) {
             g.AddMember(MakeRect(&g, 0, 0, 20, 10, 1));
             g.RecalcPath();
             g.m_matTransform.Rotate(30);
             g.m_matTransform.Scale(2, 3);
         }},
        {"a figure far out, where single floats step by four",
         [](CDrawCombo& g) { g.AddMember(MakeRect(&g, -5.3e7f, 1e7f, 1.06e8f, 5, 1)); }},
        // Its outline's extents are rounded to steps of eight units out there, not where it lands.
        {"a flat ellipse far out", [](CDrawCombo& g) {
             auto* e = new CDrawEllipse(&g);
             e->SetBoundRect(Gdiplus::RectF(2, 107375096, 0, 40.00024f));
             g.AddMember(e);
         }},
        {"a figure left of and above the origin",
         [](CDrawCombo& g) { g.AddMember(MakeRect(&g, -40.3f, -17.7f, 3.1f, 7.3f, 1)); }},
    };
    auto doc = NewDoc();
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawCombo source;
        c.fill(source);
        source.RecalcPath();
        std::unique_ptr<CDrawCombo> dropped = doc->ImportVuvuvaData(CDrawDoc::StoreFigureData(source), 120.5f, 80.25f, nullptr);
        ASSERT_TRUE(dropped);
        const std::vector<uint8_t> stored = CDrawDoc::StoreFigureData(*dropped);
        std::unique_ptr<CDrawCombo> again = doc->ImportVuvuvaData(stored, 120.5f, 80.25f, nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(CDrawDoc::StoreFigureData(*again), stored);
        Gdiplus::RectF bounds = CDrawCombo::PlacementBounds(*again);
        EXPECT_NEAR(bounds.X + bounds.Width / 2, 120, std::max(1.0, std::fabs(bounds.X) / 1e6));
        EXPECT_NEAR(bounds.Y + bounds.Height / 2, 80, std::max(1.0, std::fabs(bounds.Y) / 1e6));
    }
}

// A figure whose matrix stretches its own frame far lies within the limits where it is, but moving it
// to the drop point would carry its own coordinates beyond them: the drop takes in nothing rather than
// a figure that stores as data nothing reads. Dropped where it lies, it moves nothing and is taken in.
TEST_F(ImportTest, AFigureThatMovingWouldCarryBeyondTheLimitIsNotTakenIn) {
    const struct {
        const char* name;
        std::function<void(CDrawObj&)> stretch;
        float hereY;  // the figure's centre
    } cases[] = {
        {"a world matrix sheared by 5e7", [](CDrawObj& f) { f.m_matTransform = Gdiplus::Matrix(1, 5e7f, 0, 1, 0, 0); },
         2.5e7f},
        // The fill frame squashed to a three-millionth: a move of a hundred units moves the fill
        // rectangle by some three hundred million.
        {"a fill frame that is nearly flat",
         [](CDrawObj& f) { f.m_matRotate = Gdiplus::Matrix(1, 0, 0, -3.3e-7f, 0, 0); }, 5},
    };
    auto doc = NewDoc();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawCombo source;
        TestRect* stretched = MakeRect(&source, 0, 0, 1, 10, 1);
        c.stretch(*stretched);
        source.AddMember(stretched);
        source.RecalcPath();
        std::unique_ptr<CDrawCombo> dropped = doc->ImportVuvuvaData(CDrawDoc::StoreFigureData(source), 120.5f, 2e3f, nullptr);
        EXPECT_EQ(dropped, nullptr);
        if (dropped) EXPECT_NE(doc->ImportVuvuvaData(CDrawDoc::StoreFigureData(*dropped), 120.5f, 2e3f, nullptr), nullptr);
        EXPECT_NE(doc->ImportVuvuvaData(CDrawDoc::StoreFigureData(source), 0.5f, c.hereY, nullptr), nullptr);
    }
}

// A group without members is placed by its own rectangle through its matrix, which can lie far
// beyond the drawing's reach while its world bounds (its translated origin) do not: the drop refuses
// such figures with a message, whether the stencil holds them as they are or its group's own
// transform, folded into them, stretches them there. Nothing else changes.
TEST_F(ImportTest, AGroupPlacedBeyondTheLimitIsRefusedWithAMessage) {
    const struct {
        const char* name;
        std::function<void(CDrawCombo&)> fill;
    } cases[] = {
        {"an empty group whose matrix carries its rectangle to 1.9e11",
         [](CDrawCombo& g) {
             auto* empty = new CDrawCombo(&g);
             empty->SetBoundRect(Gdiplus::RectF(400, 400, 10, 10));
             empty->m_matTransform.Scale(4.7e8f, 4.7e8f);
             g.AddMember(empty);
             g.AddMember(MakeRect(&g, 0, 0, 20, 20, 1));
         }},
        {"an empty group stretched by the stencil's own transform",
         [](CDrawCombo& g) {
             auto* empty = new CDrawCombo(&g);
             empty->SetBoundRect(Gdiplus::RectF(4e6f, 0, 10, 10));
             g.AddMember(empty);
             g.AddMember(MakeRect(&g, 0, 0, 20, 20, 1));
             g.RecalcPath();
             g.m_matTransform.Scale(1e3f, 1);
         }},
    };
    auto doc = NewDoc();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawCombo source;
        c.fill(source);
        m_services.m_messages.clear();
        EXPECT_EQ(doc->ImportVuvuvaData(CDrawDoc::StoreFigureData(source), 120.5f, 80.25f, nullptr), nullptr);
        EXPECT_EQ(m_services.m_messages, std::vector<std::string>{CDrawDoc::kMsgDropBeyondReach});
        EXPECT_TRUE(doc->GetCurrentLayer()->m_lstMembers.empty());
    }
}

// The fuzzed figure data of faults found before: what the drop takes in stores as figure data that
// the drop takes in again, where it was, to the very same bytes (a flat ellipse far out lands with
// other extents than it had there; a figure whose own frame is stretched far does not move by the
// few units a second drop would move it; a callout squashed nearly flat far out, which no move
// brings nearer, is not moved by a drop that compared its distances to within a float's step).
TEST_F(ImportTest, FuzzedFigureDataDropsAgainToTheSameBytes) {
    const char* source = std::getenv("KORVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string dir = std::string(source) + "/fuzz/fixtures/figure_import/";
    auto doc = NewDoc();
    for (const char* name : {"flat-ellipse-far-out-lands-with-other-extents.vsc", "far-frame-moves-by-its-float-steps.vsc",
                             "nearly-flat-callout-far-out-drops-by-half-a-float-step.vsc"}) {
        SCOPED_TRACE(name);
        std::ifstream in(dir + name, std::ios::binary);
        ASSERT_TRUE(in);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        std::unique_ptr<CDrawCombo> dropped = doc->ImportVuvuvaData(bytes, 120.5f, 80.25f, nullptr);
        ASSERT_TRUE(dropped);
        const std::vector<uint8_t> stored = CDrawDoc::StoreFigureData(*dropped);
        std::unique_ptr<CDrawCombo> again = doc->ImportVuvuvaData(stored, 120.5f, 80.25f, nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(CDrawDoc::StoreFigureData(*again), stored);
    }
}
