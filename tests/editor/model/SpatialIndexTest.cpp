// The spatial index against the plain answers: random edit sequences (adds, deletes, moves, groups,
// ungroups, stacking order, selection groups moved and aligned, figures replaced or deleted inside
// groups, undo, redo) on a layer of rectangles; after every step the undo places give back the exact
// earlier member lists, hit tests and clip-box culling through the index agree with a linear walk
// over the figures, and the index, built once, holds every figure's present box in the present
// stacking order.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/model/DeviceContext.h"
#include "editor/model/SpatialIndex.h"
#include "editor/shapes/closed/DrawRect.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr int kArea = 400;

// Figures of the layer from the bottom (pointers: a replaced version is another object).
std::vector<CDrawObj*> Members(const CCanvas& layer) { return {layer.m_lstMembers.begin(), layer.m_lstMembers.end()}; }

CDrawObj* LinearHit(const CCanvas& layer, const PointF& pt, CDrawObj* after) {
    auto it = layer.m_lstMembers.rbegin();
    if (after) {
        it = std::find(layer.m_lstMembers.rbegin(), layer.m_lstMembers.rend(), after);
        if (it == layer.m_lstMembers.rend()) return nullptr;
        ++it;
    }
    for (; it != layer.m_lstMembers.rend(); ++it)
        if ((*it)->HitTest(pt, 0) == 1) return *it;
    return nullptr;
}

bool Meets(const RectF& a, const RectF& b) {
    return a.X <= b.X + b.Width && b.X <= a.X + a.Width && a.Y <= b.Y + b.Height && b.Y <= a.Y + a.Height;
}

class Script {
public:
    explicit Script(unsigned seed) : m_rng(seed) {}
    int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    CDrawRect* NewRect() {
        auto* r = new CDrawRect(&m_layer);
        r->CreateRect(RectF(float(Rand(kArea)), float(Rand(kArea)), float(4 + Rand(60)), float(4 + Rand(60))));
        r->RecalcPath();
        return r;
    }
    CDrawObj* Any() {
        if (m_layer.m_lstMembers.empty()) return nullptr;
        return Members(m_layer)[size_t(Rand(int(m_layer.m_lstMembers.size())))];
    }
    CDrawCombo* AnyGroup() {
        for (CDrawObj* f : m_layer.m_lstMembers)
            if (f->m_nObjectKind == 2 && Rand(2)) return static_cast<CDrawCombo*>(f);
        return nullptr;
    }
    // Two or three figures wrapped in a selection group; false when the layer has too few.
    bool SelectSeveral() {
        m_layer.ClearSelection();
        for (int k = 2 + Rand(2); k > 0; --k)
            if (CDrawObj* f = Any()) m_layer.AddToSelection(f);
        return m_layer.m_lstSelection.size() == 1 && m_layer.m_lstSelection.front()->m_nObjectKind == 3;
    }
    void SelectOnly(CDrawObj* figure) {
        m_layer.ClearSelection();
        m_layer.AddToSelection(figure);
    }

    // One random step; 'recorded' tells whether it made a new history step.
    void Step(bool& recorded) {
        recorded = false;
        const size_t before = m_layer.m_lstUndoTitles.size();
        const int kind = Rand(15);
        m_lastKind = kind;
        switch (kind) {
        case 0: case 1: m_layer.AddMember(NewRect()); break;
        case 2: {  // paste of a few, one of them a new version of a figure already there
            CObjList list;
            for (int k = Rand(3); k >= 0; --k) list.push_back(NewRect());
            if (CDrawObj* old = Any()) {
                CDrawObj* moved = old->Clone(&m_layer, 1);
                moved->m_matTransform.Translate(float(Rand(80) - 40), float(Rand(80) - 40));
                moved->RecalcPath();
                list.push_back(moved);
            }
            m_layer.AddObjects(list, "移动");
            break;
        }
        case 3:
            if (CDrawObj* f = Any()) m_layer.DeleteObjectById(f->m_guid, 1);
            break;
        case 4:  // a group of two or three
            if (SelectSeveral()) m_layer.GroupSelection();
            m_layer.ClearSelection();
            break;
        case 5:
            if (CDrawObj* f = Any(); f && f->m_nObjectKind == 2) {
                SelectOnly(f);
                m_layer.Ungroup();
            }
            m_layer.ClearSelection();
            break;
        case 6:
            if (CDrawObj* f = Any()) {
                SelectOnly(f);
                Rand(2) ? m_layer.SendToBack() : m_layer.BringForward();
                m_layer.ClearSelection();
            }
            break;
        case 7: m_layer.Undo(); m_layer.ClearSelection(); return;
        case 8: m_layer.Redo(); m_layer.ClearSelection(); return;
        case 9:  // a selection group turned: its transform goes into its figures when it is let go
            if (SelectSeveral()) {
                m_layer.m_lstSelection.front()->Rotate(0.1 * (Rand(20) - 10));
                m_layer.ExpandSelectionGroups();
            }
            m_layer.ClearSelection();
            break;
        case 10:  // a turned selection group deleted, one figure locked against it
            if (SelectSeveral()) {
                auto* wrapper = static_cast<CDrawCombo*>(m_layer.m_lstSelection.front());
                wrapper->m_lstMembers.front()->m_nLockFlags |= LOCK_DELETE;
                wrapper->Rotate(0.1 * (Rand(20) - 10));
                m_layer.DeleteSelection(1);
            }
            m_layer.ClearSelection();
            break;
        case 11:
            if (SelectSeveral()) Rand(2) ? m_layer.AlignLeft() : m_layer.MakeSameSize(2);
            m_layer.ClearSelection();
            break;
        case 12:  // a new version of a figure inside a group, or such a figure deleted
            if (CDrawCombo* group = AnyGroup(); group && !group->m_lstMembers.empty()) {
                CDrawObj* member = group->m_lstMembers.back();
                if (Rand(2)) {
                    // Unrecorded, it leaves the steps before it with a group they do not know.
                    m_layer.DeleteObjectById(member->m_guid, m_bRecordAll ? 1 : Rand(2));
                } else {
                    CDrawObj* moved = member->Clone(group, 1);
                    moved->m_matTransform.Translate(float(Rand(80) - 40), float(Rand(80) - 40));
                    m_layer.AddObjects(CObjList{moved}, "移动");
                }
            }
            break;
        case 13:  // a figure changed in place, as the connector ends are, and said so
            if (CDrawObj* f = Any()) {
                f->MoveBy(Rand(40) - 20, Rand(40) - 20);
                m_layer.InvalidateFigure(f);
            }
            break;
        default:
            if (CDrawObj* f = Any()) {
                SelectOnly(f);
                Rand(2) ? m_layer.BringToFront() : m_layer.SendBackward();
                m_layer.ClearSelection();
            }
            break;
        }
        recorded = m_layer.m_lstUndoTitles.size() > before;
    }

    void CheckQueries(int count) {
        for (int q = 0; q < count; ++q) {
            const PointF pt(float(Rand(kArea + 100) - 50), float(Rand(kArea + 100) - 50));
            CDrawObj* top = LinearHit(m_layer, pt, nullptr);
            ASSERT_EQ(m_layer.HitTestObject(pt), top);
            if (top) ASSERT_EQ(m_layer.HitTestObject(pt, top), LinearHit(m_layer, pt, top));
            const RectF clip(float(Rand(kArea)), float(Rand(kArea)), float(Rand(120)), float(Rand(120)));
            std::set<CDrawObj*> expected;
            for (CDrawObj* f : m_layer.m_lstMembers)
                if (Meets(f->GetDrawBounds(), clip)) expected.insert(f);
            std::vector<CDrawObj*> figures;
            m_layer.GetIndex().Query(clip, figures);
            const std::set<CDrawObj*> culled(figures.begin(), figures.end());
            // Everything that draws into the box is drawn (the index may add a near miss).
            for (CDrawObj* f : expected) ASSERT_TRUE(culled.count(f));
        }
    }

    // The index holds every figure, in the layer's order, by the box it has now, and was built once.
    void CheckIndexFollowsTheLayer() {
        const CSpatialIndex& index = m_layer.GetIndex();
        ASSERT_TRUE(index.FollowsOrderOf(m_layer.m_lstMembers));
        ASSERT_EQ(index.GetBuildCount(), 1u);
        for (CDrawObj* f : m_layer.m_lstMembers) {
            const RectF now = CSpatialIndex::BoxOf(*f);
            RectF held;
            ASSERT_TRUE(index.GetIndexedBox(f, held));
            for (auto [a, b] : {std::pair{held.X, now.X}, {held.Y, now.Y}, {held.GetRight(), now.GetRight()},
                                {held.GetBottom(), now.GetBottom()}})
                ASSERT_NEAR(a, b, 1e-3f);
        }
    }

    CCanvas m_layer;
    std::mt19937 m_rng;
    int m_lastKind = -1;
    bool m_bRecordAll = false;  // every edit of the figure lists as an undo step
};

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

TEST(SpatialIndex, ALayerWithAClipBoxDrawsOnlyWhatMeetsIt) {
    CCanvas layer;
    auto* left = new CDrawRect(&layer);
    left->CreateRect(RectF(10, 10, 20, 20));
    auto* right = new CDrawRect(&layer);
    right->CreateRect(RectF(200, 10, 20, 20));
    for (CDrawRect* r : {left, right}) {
        r->m_fill.SetFillType(0);
        r->m_fill.m_Brush.SetFillType(1);
        r->m_fill.m_Brush.SetFillColor(Gdiplus::Color(0xFFFF0000));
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
