// The spatial index against the plain answers: random edit sequences (adds, deletes, moves, groups,
// ungroups, stacking order, selection groups moved and aligned, figures replaced or deleted inside
// groups, undo, redo) on a layer of rectangles; after every step the undo places give back the exact
// earlier member lists, hit tests and clip-box culling through the index agree with a linear walk
// over the figures, and the index, built once, holds every figure's present box in the present
// stacking order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EditScript.h"
#include "ModelTestShapes.h"
#include "editor/model/Canvas.h"
#include "editor/model/DeviceContext.h"
#include "editor/model/SpatialIndex.h"
#include "editor/shapes/closed/DrawRect.h"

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
