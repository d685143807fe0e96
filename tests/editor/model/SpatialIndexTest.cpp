// The spatial index against the plain answers: random edit sequences (adds, deletes, moves, groups,
// ungroups, stacking order, selection groups moved and aligned, figures replaced or deleted inside
// groups, undo, redo) on a layer of rectangles; after every step the undo places give back the exact
// earlier member lists, hit tests and clip-box culling through the index agree with a linear walk
// over the figures, and the index, built once, holds every figure's present box in the present
// stacking order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "EditScript.h"
#include "ModelTestShapes.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DeviceContext.h"
#include "editor/model/SpatialIndex.h"
#include "editor/shapes/closed/DrawRect.h"
#include "platform/SlabPool.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

using namespace edit_script;

TEST(SpatialIndex, HitTestsAndCullingAgreeWithTheLinearAnswersThroughRandomEdits) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Script s(seed);
        for (int step = 0; step < 250; ++step) {
            bool recorded;
            s.Step(recorded);
            s.CheckQueries(12);
            s.CheckIndexFollowsTheLayer();
            if (HasFatalFailure()) {
                ADD_FAILURE() << "seed " << seed << " step " << step << " kind " << s.m_lastKind;
                return;
            }
        }
    }
}

TEST(SpatialIndex, UndoAndRedoPlacesGiveBackEveryEarlierMemberList) {
    for (unsigned seed = 11; seed <= 14; ++seed) {
        Script s(seed);
        s.m_bRecordAll = true;
        // The member list after each recorded step; undoing them all walks back through the lists.
        std::vector<std::vector<GUID>> states;
        auto guids = [&] {
            std::vector<GUID> g;
            for (CDrawObj* f : s.m_layer.m_lstMembers) g.push_back(f->m_guid);
            return g;
        };
        states.push_back(guids());
        for (int step = 0; step < 300; ++step) {
            bool recorded;
            const size_t before = s.m_layer.m_lstUndoTitles.size();
            s.Step(recorded);
            const size_t after = s.m_layer.m_lstUndoTitles.size();
            if (recorded) {
                states.resize(before + 1);
                states.push_back(guids());
            } else if (after != before) {
                ASSERT_EQ(guids(), states[after]) << "seed " << seed << " step " << step << " kind " << s.m_lastKind;
            }
        }
        while (s.m_layer.Undo()) {
            ASSERT_EQ(guids(), states[s.m_layer.m_lstUndoTitles.size()]);
            s.CheckQueries(4);
        }
        while (s.m_layer.Redo()) ASSERT_EQ(guids(), states[s.m_layer.m_lstUndoTitles.size()]);
    }
}

// Runs of insertions at one place, as an undone deletion of many figures puts them back one below
// the other: at the bottom, always just under one figure in the middle, at the top. The index
// follows each in order without being built again, and the keys it deals out afresh to make room
// stay few for every insertion: a run does not renumber the whole list again and again.
TEST(SpatialIndex, RunsOfInsertionsAtOnePlaceRenumberFewKeys) {
    constexpr int kRun = 20000;
    struct Place {
        const char* where;
        int before;  // the insertions go just under the figure of this index among the first ten; -1: on top
    };
    const Place places[] = {{"bottom", 0}, {"middle", 5}, {"top", -1}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.where);
        std::vector<std::unique_ptr<TestRect>> owned;
        CObjList figures;
        const auto make = [&owned](int i) {
            owned.emplace_back(MakeRect(nullptr, float(i % 100) * 10, float(i / 100) * 10, 6, 6));
            return owned.back().get();
        };
        for (int i = 0; i < 10; ++i) figures.push_back(make(i));
        const auto under = place.before < 0 ? figures.end() : std::next(figures.begin(), place.before);
        CSpatialIndex index;
        index.Rebuild(figures);
        for (int i = 0; i < kRun; ++i) {
            const auto at = figures.insert(under, make(i));
            ASSERT_TRUE(index.Inserted(figures, at)) << i;
            if (i % 2000 == 0) ASSERT_TRUE(index.FollowsOrderOf(figures)) << i;
        }
        EXPECT_TRUE(index.FollowsOrderOf(figures));
        EXPECT_EQ(index.GetBuildCount(), 1u);
        EXPECT_LT(index.GetRenumberedCount(), size_t(20) * kRun);
    }
}

// A build for many figures says how much passing heap memory it made and dropped (the editor trims
// the heap once idle after such work); entries followed one at a time say nothing.
TEST(SpatialIndex, ABuildTellsOfTheHeapMemoryItPassedThrough) {
    std::vector<std::unique_ptr<TestRect>> owned;
    CObjList figures;
    for (int i = 0; i < 5000; ++i) {
        owned.emplace_back(MakeRect(nullptr, float(i % 100) * 10, float(i / 100) * 10, 6, 6));
        figures.push_back(owned.back().get());
    }
    SlabPool::TakeHeapWork();
    CSpatialIndex index;
    index.Rebuild(figures);
    EXPECT_GE(SlabPool::TakeHeapWork(), size_t(5000) * 40);
    owned.emplace_back(MakeRect(nullptr, 3, 3, 6, 6));
    ASSERT_TRUE(index.Inserted(figures, figures.insert(figures.end(), owned.back().get())));
    index.Refresh(figures);
    EXPECT_EQ(SlabPool::TakeHeapWork(), 0u);
}

// Entries replaced or removed leave their trees at the next refresh (one by one for a few, by a
// build for many). Between, a replaced figure may come back (an undo puts the old version back
// before anything asks): after the refresh every figure of the list is found once, at its present
// box, and none that left.
TEST(SpatialIndex, FiguresReplacedAndPutBackBeforeARefreshAreFoundOnceWhereTheyAre) {
    for (const int count : {40, 2000}) {
        CCanvas owner;
        std::vector<std::unique_ptr<CDrawObj>> held;
        CObjList figures;
        for (int i = 0; i < count; ++i) {
            held.emplace_back(MakeRect(&owner, float(i % 50) * 20, float(i / 50) * 20, 10, 10, i));
            figures.push_back(held.back().get());
        }
        CSpatialIndex index;
        index.Rebuild(figures);
        // Every other figure replaced by a copy moved 5 units; every fourth put back at once; every
        // tenth removed.
        std::vector<std::unique_ptr<CDrawObj>> copies;
        std::vector<CDrawObj*> gone;
        int i = 0;
        for (auto at = figures.begin(); at != figures.end(); ++i) {
            if (i % 10 == 9) {
                gone.push_back(*at);
                ASSERT_TRUE(index.Removed(*at));
                at = figures.erase(at);
                continue;
            }
            if (i % 2 == 0) {
                CDrawObj* old = *at;
                copies.emplace_back(MakeRect(&owner, old->m_rcBound.X + 5, old->m_rcBound.Y, 10, 10, i));
                *at = copies.back().get();
                ASSERT_TRUE(index.Replaced(at, old));
                if (i % 4 == 0) {
                    *at = old;
                    ASSERT_TRUE(index.Replaced(at, copies.back().get()));
                    gone.push_back(copies.back().get());
                } else {
                    gone.push_back(old);
                }
            }
            ++at;
        }
        index.Refresh(figures);
        std::vector<CDrawObj*> found;
        for (CDrawObj* f : figures) {
            const RectF box = f->GetWorldBounds();
            index.Query(RectF(box.X + 4, box.Y + 4, 2, 2), found);
            EXPECT_EQ(std::count(found.begin(), found.end(), f), 1) << count << " figure " << static_cast<TestRect*>(f)->m_nTag;
        }
        index.Query(RectF(-100, -100, 5000, 5000), found);
        EXPECT_EQ(found.size(), figures.size()) << count;
        for (CDrawObj* g : gone) EXPECT_EQ(std::count(found.begin(), found.end(), g), 0) << count;
        // Nothing of what left stays behind in the trees: they span the present boxes only (the last
        // figure of the first row, the right-most, was removed).
        RectF all = CSpatialIndex::BoxOf(*figures.front()), spanned;
        for (CDrawObj* f : figures) RectF::Union(all, all, CSpatialIndex::BoxOf(*f));
        ASSERT_TRUE(index.GetBounds(spanned));
        EXPECT_NEAR(spanned.GetRight(), all.GetRight(), 0.01) << count;
    }
}

// A long list is boxed on several threads where its figures allow it: plain rectangles among groups
// and test figures, each indexed by its own box, in its own place.
TEST(SpatialIndex, ALongListOfMixedKindsIsIndexedFigureByFigure) {
    CCanvas owner;
    std::vector<std::unique_ptr<CDrawObj>> held;
    CObjList figures;
    for (int i = 0; i < 5000; ++i) {
        const float x = float(i % 100) * 30, y = float(i / 100) * 30;
        if (i % 7 == 3) {
            held.emplace_back(MakeRect(&owner, x, y, 10 + float(i % 5), 10, i));
        } else if (i % 11 == 5) {
            auto group = std::make_unique<CDrawCombo>(&owner);
            group->AddMember(MakeRect(group.get(), x, y, 5, 5, i));
            group->RecalcBounds();
            held.push_back(std::move(group));
        } else {
            auto rect = std::make_unique<CDrawRect>(&owner);
            rect->CreateRect(RectF(x, y, 12 + float(i % 9), 8 + float(i % 4)));
            rect->RecalcPath();
            held.push_back(std::move(rect));
        }
        figures.push_back(held.back().get());
    }
    CSpatialIndex index;
    index.Rebuild(figures);
    EXPECT_TRUE(index.FollowsOrderOf(figures));
    int i = 0;
    for (CDrawObj* f : figures) {
        RectF box;
        ASSERT_TRUE(index.GetIndexedBox(f, box)) << i;
        const RectF own = CSpatialIndex::BoxOf(*f);
        EXPECT_NEAR(box.X, own.X, 1e-3) << i;
        EXPECT_NEAR(box.Y, own.Y, 1e-3) << i;
        EXPECT_NEAR(box.Width, own.Width, 1e-3) << i;
        EXPECT_NEAR(box.Height, own.Height, 1e-3) << i;
        ++i;
    }
}

TEST(SpatialIndex, ALayerWithAClipBoxDrawsOnlyWhatMeetsIt) {
    CCanvas layer;
    auto* left = new CDrawRect(&layer);
    left->CreateRect(RectF(10, 10, 20, 20));
    auto* right = new CDrawRect(&layer);
    right->CreateRect(RectF(200, 10, 20, 20));
    for (CDrawRect* r : {left, right}) {
        r->m_fill.Edit().SetFillType(0);
        r->m_fill.Edit().m_Brush.SetFillType(1);
        r->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(0xFFFF0000));
        r->RecalcPath();
        layer.AddMember(r);
    }
    for (bool clipped : {false, true}) {
        Gdiplus::Bitmap surface(240, 40);
        Gdiplus::Graphics g(&surface);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        CDC dc(g.GetCairo());
        const RectF box(0, 0, 100, 40);
        dc.SetClipBox(clipped ? &box : nullptr);
        layer.DrawLayer(&dc, 0, 0);
        Gdiplus::Color c;
        surface.GetPixel(20, 20, &c);
        EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
        surface.GetPixel(210, 20, &c);
        EXPECT_EQ(c.GetValue(), clipped ? 0xFFFFFFFFu : 0xFFFF0000u);
    }
}

}  // namespace
