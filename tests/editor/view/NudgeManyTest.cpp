// Nudges of a selection of many figures, as the arrow keys make them: each figure lands as its old
// version moved by the step and rebuilt, whichever way the selection lists its figures, of every
// kind, turned and squashed; one step "调整位置  多个图形", undone and redone to the very figures,
// the selection naming the new versions with the frame a rebuild gives it; connectors follow the
// figures they are tied to, also in a drawing that held none when it was nudged before.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EveryKindDrawing.h"
#include "ViewTestUtil.h"
#include "editor/model/DrawComboSel.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawLinkLine.h"
#include "platform/Archive.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr int kMany = 3000;  // more than the layer's long edits start from (CCanvas::kManyObjects)

std::vector<uint8_t> RecordOf(CDrawObj& figure) {
    CArchive ar;
    figure.Serialize(ar);
    return ar.GetBuffer();
}

class NudgeManyTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The editor's rectangles (the model tests put theirs in the factory).
        ObjectKindFactory::Register<CDrawRect>(CDrawRect::kKind);
        m_view->SetNudgeStepText("3");
    }
    // kMany rectangles and ellipses in rows under the figures of every kind, some turned, some squashed.
    void AddMany(CCanvas& layer) {
        for (int i = 0; i < kMany; ++i) {
            const RectF box(float(i % 60) * 12 - 390, float(i / 60) * 12 + 800, 8, 6);
            CDrawObj* f;
            if (i % 5 == 2) {
                auto* e = new CDrawEllipse(&layer);
                e->SetBoundRect(box);
                f = e;
            } else {
                auto* r = new CDrawRect(&layer);
                r->CreateRect(box);
                f = r;
            }
            if (i % 7 == 1) f->Rotate(0.4);
            if (i % 11 == 3) f->m_matTransform.Scale(1.5f, 0.25f, Gdiplus::MatrixOrderAppend);
            f->RecalcPath();
            layer.AppendMember(f);
        }
        layer.InvalidateIndex();
    }
    static std::vector<CDrawObj*> Figures(const CCanvas& layer) { return {layer.m_lstMembers.begin(), layer.m_lstMembers.end()}; }
    static std::vector<CDrawObj*> SelectionMembers(const CCanvas& layer) {
        if (layer.m_lstSelection.size() != 1) return {};
        const auto* group = dynamic_cast<const CDrawComboSel*>(layer.m_lstSelection.front());
        return group ? std::vector<CDrawObj*>(group->m_lstMembers.begin(), group->m_lstMembers.end()) : std::vector<CDrawObj*>{};
    }
};

}  // namespace

TEST_F(NudgeManyTest, EachFigureLandsAsItsOldVersionMovedAndRebuilt) {
    CCanvas* layer = Layer();
    EveryKind::Draw(*m_view);
    AddMany(*layer);
    const int count = layer->GetMemberCount();
    struct Case {
        const char* name;
        unsigned key;
        PointF step;
        std::function<bool(int index)> selected;  // by index in the layer
        bool oneByOne;                            // selected one figure after another (top first)
    };
    const Case cases[] = {
        {"all, selected at once", kVkRight, {3, 0}, [](int) { return true; }, false},
        {"all but every tenth, selected one by one", kVkUp, {0, -3}, [](int i) { return i % 10 != 4; }, true},
        {"the figures of every kind and a few more", kVkLeft, {-3, 0}, [count](int i) { return i < count - kMany + 40; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->ClearSelection();
        const std::vector<CDrawObj*> before = Figures(*layer);
        if (c.oneByOne) {
            CObjList chosen;
            for (int i = 0; i < count; ++i)
                if (c.selected(i)) chosen.push_back(before[size_t(i)]);
            layer->AddToSelection(chosen);
        } else {
            layer->SelectAll();
        }
        // What each selected figure should become: its old version moved, rebuilt, its bounds saved,
        // placed in the layer.
        std::map<const CDrawObj*, std::vector<uint8_t>> expected;
        for (int i = 0; i < count; ++i) {
            if (!c.selected(i)) continue;
            std::unique_ptr<CDrawObj> moved(before[size_t(i)]->Clone(layer, 1));
            moved->MoveBy(c.step.X, c.step.Y);
            moved->RecalcPath();
            moved->SaveBoundRect();
            moved->m_bPlaced = 1;
            expected[before[size_t(i)]] = RecordOf(*moved);
        }
        const size_t steps = layer->m_lstUndoTitles.size();
        ASSERT_TRUE(m_view->NudgeSelection(0, c.key));
        ASSERT_EQ(layer->m_lstUndoTitles.size(), steps + 1);
        EXPECT_EQ(layer->m_lstUndoTitles.front(), "调整位置  多个图形");
        const std::vector<CDrawObj*> after = Figures(*layer);
        ASSERT_EQ(after.size(), before.size());
        std::vector<CDrawObj*> moved;
        for (int i = 0; i < count; ++i) {
            const auto want = expected.find(before[size_t(i)]);
            if (want == expected.end()) {
                EXPECT_EQ(after[size_t(i)], before[size_t(i)]) << "a figure not selected is kept: " << i;
                continue;
            }
            moved.push_back(after[size_t(i)]);
            EXPECT_NE(after[size_t(i)], before[size_t(i)]);
            EXPECT_EQ(after[size_t(i)]->m_pCanvas, layer);
            EXPECT_EQ(RecordOf(*after[size_t(i)]), want->second)
                << "figure " << i << " (" << after[size_t(i)]->GetRuntimeClass() << ") is not its old version moved and rebuilt";
        }
        // The selection names the new versions, with the frame a rebuild of it gives.
        std::vector<CDrawObj*> members = SelectionMembers(*layer);
        std::sort(members.begin(), members.end());
        std::sort(moved.begin(), moved.end());
        EXPECT_EQ(members, moved);
        ASSERT_EQ(layer->m_lstSelection.size(), 1u);
        CDrawObj* frame = layer->m_lstSelection.front();
        const RectF bound = frame->m_rcBound, reference = frame->m_rcReference;
        const PointF centre = frame->m_ptRotateCenter, handle = frame->m_ptRotateHandle;
        frame->RecalcPath();
        EXPECT_TRUE(bound.Equals(frame->m_rcBound) && reference.Equals(frame->m_rcReference) &&
                    centre.Equals(frame->m_ptRotateCenter) && handle.Equals(frame->m_ptRotateHandle));
        // Undone and redone to the very figures, each found in its place.
        const auto inPlace = [&](const std::vector<CDrawObj*>& want) {
            EXPECT_EQ(Figures(*layer), want);
            int index = 0;
            for (CDrawObj* f : layer->m_lstMembers) {
                EXPECT_EQ(f->m_pCanvas, layer);
                EXPECT_EQ(layer->FindByGuid(f->m_guid), f);
                EXPECT_EQ(layer->GetMemberIndex(f), index++);
            }
        };
        ASSERT_EQ(layer->Undo(), 1);
        inPlace(before);
        ASSERT_EQ(layer->Redo(), 1);
        inPlace(after);
    }
}

TEST_F(NudgeManyTest, ConnectorsFollowTheirFiguresInANudgeOfMany) {
    CCanvas* layer = Layer();
    AddMany(*layer);
    const std::vector<CDrawObj*> figures = Figures(*layer);
    // A connector between two rectangles, made the way the drawing would hold it.
    const auto connect = [&](CDrawObj* from, CDrawObj* to) {
        const RectF a = from->GetWorldBounds(), b = to->GetWorldBounds();
        auto* link = new CDrawLinkLine(layer);
        link->AddSegment(PointF(a.X + a.Width, a.Y + a.Height / 2), PointF(b.X, b.Y + b.Height / 2));
        link->RecalcPath();
        link->m_bPlaced = 1;
        link->SetStartFigure(from->m_guid);
        link->SetEndFigure(to->m_guid);
        layer->AddObjects({link}, "创建图元");
        return link->m_guid;
    };
    const auto ends = [&](const GUID& id) {
        CDrawObj* link = layer->FindByGuid(id);
        EXPECT_NE(link, nullptr);
        if (!link) return std::pair<PointF, PointF>();
        return std::pair(link->GetHandle(1, 2), link->GetHandle(link->GetHandleCount(2), 2));
    };
    const auto selectAllBut = [&](const GUID& id) {
        CObjList chosen;
        for (CDrawObj* f : layer->m_lstMembers)
            if (!(f->m_guid == id)) chosen.push_back(f);
        layer->ClearSelection();
        layer->AddToSelection(chosen);
    };
    const auto expectMoved = [](std::pair<PointF, PointF> was, std::pair<PointF, PointF> now, float dx, float dy) {
        EXPECT_NEAR(now.first.X, was.first.X + dx, 0.01);
        EXPECT_NEAR(now.first.Y, was.first.Y + dy, 0.01);
        EXPECT_NEAR(now.second.X, was.second.X + dx, 0.01);
        EXPECT_NEAR(now.second.Y, was.second.Y + dy, 0.01);
    };
    // A drawing without connectors, nudged as a whole twice.
    layer->SelectAll();
    ASSERT_TRUE(m_view->NudgeSelection(0, kVkRight));
    ASSERT_TRUE(m_view->NudgeSelection(0, kVkRight));
    // Then a connector between two of its figures, which are nudged with all the others but the
    // connector: its ends follow them.
    const GUID first = connect(layer->GetMemberAt(10), layer->GetMemberAt(11));
    selectAllBut(first);
    auto was = ends(first);
    ASSERT_TRUE(m_view->NudgeSelection(0, kVkDown));
    expectMoved(was, ends(first), 0, 3);
    ASSERT_EQ(layer->Undo(), 1);
    expectMoved(was, ends(first), 0, 0);
    ASSERT_EQ(layer->Redo(), 1);
    expectMoved(was, ends(first), 0, 3);
    // A second connector while the first one stands: both follow the next nudge of their figures.
    const GUID second = connect(layer->GetMemberAt(200), layer->GetMemberAt(260));
    layer->ClearSelection();
    CObjList chosen;
    for (CDrawObj* f : layer->m_lstMembers)
        if (!(f->m_guid == first) && !(f->m_guid == second)) chosen.push_back(f);
    layer->AddToSelection(chosen);
    was = ends(first);
    const auto wasSecond = ends(second);
    ASSERT_TRUE(m_view->NudgeSelection(0, kVkLeft));
    expectMoved(was, ends(first), -3, 0);
    expectMoved(wasSecond, ends(second), -3, 0);
    EXPECT_EQ(layer->GetMemberCount(), int(figures.size()) + 2);
}
