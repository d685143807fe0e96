#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/model/DrawComboSel.h"
#include "editor/model/SpatialIndex.h"
#include "ModelTestShapes.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// A layer with n rectangles tagged 0 to n-1 from the bottom, added as one step and its history
// emptied again, so that each test starts without steps.
struct Layer {
    ScopedTestKind kind;
    std::unique_ptr<CCanvas> layer = std::make_unique<CCanvas>();
    std::vector<TestRect*> r;

    explicit Layer(int n) {
        for (int i = 0; i < n; ++i) {
            r.push_back(MakeRect(layer.get(), 20.0f * i, 0, 10, 10, i));
            layer->AppendMember(r.back());
        }
    }
    CCanvas& operator*() { return *layer; }
    CCanvas* operator->() { return layer.get(); }
    std::vector<int> Order() const { return Tags(layer->m_lstMembers); }
    std::vector<std::string> UndoTitles() const {
        return {layer->m_lstUndoTitles.begin(), layer->m_lstUndoTitles.end()};
    }
    std::vector<std::string> RedoTitles() const {
        return {layer->m_lstRedoTitles.begin(), layer->m_lstRedoTitles.end()};
    }
    // Selects the figures with these tags (the layer wraps two or more).
    void Select(std::initializer_list<int> tags) {
        layer->ClearSelection();
        for (int t : tags) layer->AddToSelection(r[static_cast<size_t>(t)]);
    }
    // Groups the figures with these tags as one step and answers the new group (the top figure).
    CDrawCombo* Grouped(std::initializer_list<int> tags) {
        Select(tags);
        layer->GroupSelection();
        return dynamic_cast<CDrawCombo*>(layer->GetMemberAt(layer->GetMemberCount() - 1));
    }
    // A copy of figure t that keeps its GUID, tagged 'tag'.
    TestRect* Edited(int t, int tag) {
        auto* c = static_cast<TestRect*>(r[static_cast<size_t>(t)]->Clone(layer.get(), 1));
        c->m_nTag = tag;
        return c;
    }
    // The title lists always match the history.
    void ExpectTitlesMatchHistory() const {
        EXPECT_EQ(layer->m_lstUndoTitles.size(), layer->m_undoList.GetDoneCount());
        EXPECT_EQ(layer->m_lstRedoTitles.size(), layer->m_undoList.GetCount() - layer->m_undoList.GetDoneCount());
    }
};

}  // namespace

// ---- undo history --------------------------------------------------------------------------------

TEST(CanvasUndo, ANewLayerHasNothingToUndoOrRedo) {
    CCanvas layer;
    EXPECT_EQ(layer.Undo(), 0);
    EXPECT_EQ(layer.Redo(), 0);
    EXPECT_TRUE(layer.m_lstUndoTitles.empty());
    EXPECT_TRUE(layer.m_lstRedoTitles.empty());
    EXPECT_EQ(layer.m_bActive, 1);
    EXPECT_EQ(layer.m_bCurrent, 1);
    EXPECT_EQ(layer.m_bLocked, 0);
    EXPECT_EQ(layer.m_nObjectKind, 1);
    EXPECT_EQ(layer.GetName(), "Canvas");
}

TEST(CanvasUndo, ANewActionDiscardsTheUndoneOnes) {
    Layer l(0);
    for (int i = 0; i < 3; ++i) l->AddMember(MakeRect(l.layer.get(), 0, 0, 1, 1, i));
    EXPECT_EQ(l->Undo(), 1);
    EXPECT_EQ(l->Undo(), 1);
    EXPECT_EQ(l.Order(), (std::vector<int>{0}));
    EXPECT_EQ(l->Redo(), 1);
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1}));
    ASSERT_EQ(l->m_lstSelection.size(), 1u);
    EXPECT_EQ(l->m_lstSelection.front(), l->m_lstMembers.back());  // the top figure is selected
    EXPECT_EQ(l.RedoTitles(), (std::vector<std::string>{"添加图形"}));

    l->AddMember(MakeRect(l.layer.get(), 0, 0, 1, 1, 9));  // the undone addition of 2 is destroyed
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 9}));
    EXPECT_TRUE(l->m_lstRedoTitles.empty());
    EXPECT_EQ(l->Redo(), 0);
    l.ExpectTitlesMatchHistory();
}

TEST(CanvasUndo, UndoRunsNewestFirstAndRedoOldestFirst) {
    Layer l(0);
    for (int i = 0; i < 3; ++i) l->AddMember(MakeRect(l.layer.get(), 0, 0, 1, 1, i));
    l->Undo();
    EXPECT_EQ(l->m_lstSelection, (CObjList{l->GetMemberAt(1)}));  // the top figure after the undo
    while (l->Undo()) {
    }
    EXPECT_TRUE(l.Order().empty());
    EXPECT_TRUE(l->m_lstSelection.empty());
    l->Redo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0}));
    l->Redo();
    l->Redo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(l->Redo(), 0);
    l.ExpectTitlesMatchHistory();
}

TEST(CanvasUndo, DeletingSeveralFiguresRestoresEveryPlace) {
    Layer l(5);
    l.Select({1, 3, 4});
    l->DeleteSelection(1);
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 2}));
    EXPECT_EQ(l.UndoTitles(), (std::vector<std::string>{"删除图形"}));
    EXPECT_TRUE(l->m_lstSelection.empty());
    l->Undo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2, 3, 4}));
    l->Redo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 2}));
    l->Undo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(CanvasUndo, DeleteLockedFiguresStay) {
    Layer l(3);
    l.r[1]->AddLockFlags(LOCK_DELETE);
    l.Select({0, 1, 2});
    l->DeleteSelection(1);
    EXPECT_EQ(l.Order(), (std::vector<int>{1}));
    l->Undo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2}));

    l.Select({1});
    l->DeleteSelection(1);  // every selected figure locked: no step
    EXPECT_EQ(l.UndoTitles(), (std::vector<std::string>{}));
    EXPECT_EQ(l.RedoTitles(), (std::vector<std::string>{"删除图形"}));
    EXPECT_TRUE(l->m_lstSelection.empty());
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2}));
}

TEST(CanvasUndo, DeletingWithoutRecordDestroysAtOnce) {
    Layer l(3);
    l.Select({0, 2});
    l->DeleteSelection(0);
    EXPECT_EQ(l.Order(), (std::vector<int>{1}));
    EXPECT_TRUE(l->m_lstUndoTitles.empty());
}

TEST(CanvasUndo, ReplacementSwapsVersionsInPlace) {
    Layer l(3);
    l->AddObjects({l.Edited(1, 11)}, "调整位置");
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 11, 2}));
    EXPECT_EQ(l.UndoTitles(), (std::vector<std::string>{"调整位置"}));
    l->Undo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2}));
    l->Redo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 11, 2}));
    EXPECT_EQ(l->GetMemberAt(1)->m_pCanvas, l.layer.get());
    // Destroying the history deletes whichever version is out of the list (checked by the sanitizer).
}

TEST(CanvasUndo, GroupingRestoresPlacesWhateverTheMemberOrder) {
    Layer l(5);
    l.Select({0, 2, 4});  // members listed top first: 4, 2, 0
    l->GroupSelection();
    ASSERT_EQ(l->GetMemberCount(), 3);
    auto* group = dynamic_cast<CDrawCombo*>(l->GetMemberAt(2));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{4, 2, 0}));
    EXPECT_EQ(l.Order(), (std::vector<int>{1, 3, -1}));
    ASSERT_EQ(l->m_lstSelection.size(), 1u);
    EXPECT_EQ(l->m_lstSelection.front(), group);
    EXPECT_EQ(l.UndoTitles(), (std::vector<std::string>{"组合选择图形  组合图元"}));
    for (TestRect* m : {l.r[0], l.r[2], l.r[4]}) EXPECT_EQ(m->m_pCanvas, group);

    l->Undo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2, 3, 4}));
    for (TestRect* m : l.r) EXPECT_EQ(m->m_pCanvas, l.layer.get());
    l->Redo();
    EXPECT_EQ(l.Order(), (std::vector<int>{1, 3, -1}));
    for (TestRect* m : {l.r[0], l.r[2], l.r[4]}) EXPECT_EQ(m->m_pCanvas, group);
    l->Undo();  // the layer is destroyed with an undone grouping in its history
}

TEST(CanvasUndo, UngroupingRestoresTheGroupsAndOwners) {
    Layer l(4);
    l.Select({1, 2});
    l->GroupSelection();  // order 0, 3, G[2, 1]
    l.Select({0, 3});
    l->GroupSelection();  // order G1[2, 1], G2[3, 0]
    auto* g1 = dynamic_cast<CDrawCombo*>(l->GetMemberAt(0));
    auto* g2 = dynamic_cast<CDrawCombo*>(l->GetMemberAt(1));
    ASSERT_TRUE(g1 && g2);
    g1->Scale(2.0, 1.0);  // a transform that the dissolution folds into the members

    // Both groups dissolved in one action.
    l->ClearSelection();
    l->m_lstSelection = {g1, g2};
    EXPECT_EQ(l->Ungroup(), 1);
    EXPECT_EQ(l.Order(), (std::vector<int>{2, 1, 3, 0}));
    EXPECT_EQ(l.UndoTitles().front(), "取消组合  组合图元 ");
    for (TestRect* m : l.r) EXPECT_EQ(m->m_pCanvas, l.layer.get());
    ExpectRectNear(l.r[1]->GetWorldBounds(), RectF(40, 0, 20, 10));
    ASSERT_EQ(l->m_lstSelection.size(), 1u);  // the members, wrapped
    EXPECT_EQ(l->m_lstSelection.front()->m_nObjectKind, 3);

    l->Undo();
    ASSERT_EQ(l->GetMemberCount(), 2);
    EXPECT_EQ(l->GetMemberAt(0), g1);
    EXPECT_EQ(l->GetMemberAt(1), g2);
    EXPECT_EQ(l.r[1]->m_pCanvas, g1);
    EXPECT_EQ(l.r[0]->m_pCanvas, g2);
    ExpectRectNear(g1->GetWorldBounds(), RectF(40, 0, 60, 10));
    l->Redo();
    EXPECT_EQ(l.Order(), (std::vector<int>{2, 1, 3, 0}));
    EXPECT_EQ(l.r[1]->m_pCanvas, l.layer.get());

    // An object found after an ungroup is deleted from the one list that holds it.
    EXPECT_EQ(l->DeleteObjectById(l.r[1]->m_guid, 1), 1);
    EXPECT_EQ(l.Order(), (std::vector<int>{2, 3, 0}));
    l->Undo();
    EXPECT_EQ(l.Order(), (std::vector<int>{2, 1, 3, 0}));
    l.ExpectTitlesMatchHistory();
}

TEST(CanvasUndo, UngroupRefusesWhatMayNotBeDissolved) {
    Layer l(3);
    l.Select({0, 1});
    l->GroupSelection();
    auto* group = l->m_lstSelection.front();
    group->m_nLockFlags &= ~LOCK_DISSOLVE;
    EXPECT_EQ(l->Ungroup(), 0);
    l.Select({2});
    EXPECT_EQ(l->Ungroup(), 0);  // no group
    EXPECT_EQ(l.UndoTitles().size(), 1u);
}

// A group whose transform, folded into a member drawn near the origin from a frame far out, would give
// that member a matrix offset beyond the drawing's reach stays a group: a drawing holding the member
// would not open.
TEST(CanvasUndo, UngroupKeepsAGroupWhoseMembersWouldLeaveTheDrawingsReach) {
    Layer l(2);
    TestRect* far = l.r[1];
    far->SetBoundRect(RectF(-5e8f, 0, 10, 10));
    far->m_matTransform.Translate(5e8f, 0);  // drawn at (0, 0)-(10, 10)
    l.Select({0, 1});
    l->GroupSelection();
    CDrawObj* group = l->m_lstSelection.front();
    group->Scale(2.0, 2.0);  // drawn twice as large; folded in, the member's offset would be 1e9
    const size_t steps = l.UndoTitles().size();
    EXPECT_EQ(l->Ungroup(), 0);
    ASSERT_EQ(l->GetMemberCount(), 1);
    EXPECT_EQ(l->GetMemberAt(0), group);
    EXPECT_EQ(l.UndoTitles().size(), steps);
    // Without the stretch it dissolves.
    group->m_matTransform.Reset();
    EXPECT_EQ(l->Ungroup(), 1);
    EXPECT_EQ(l->GetMemberCount(), 2);
}

TEST(CanvasUndo, OrderChangesAtBothEnds) {
    struct Case {
        const char* name;
        void (CCanvas::*op)();
        std::initializer_list<int> selected;
        std::vector<int> after;
        const char* title;  // null: nothing recorded
    };
    const Case cases[] = {
        {"forward", &CCanvas::BringForward, {1}, {0, 2, 1, 3}, "前移一层"},
        {"forward at the top", &CCanvas::BringForward, {3}, {0, 1, 2, 3}, nullptr},
        {"backward", &CCanvas::SendBackward, {2}, {0, 2, 1, 3}, "后移一层"},
        {"backward at the bottom", &CCanvas::SendBackward, {0}, {0, 1, 2, 3}, nullptr},
        {"to back", &CCanvas::SendToBack, {2}, {2, 0, 1, 3}, "移至最后"},
        {"to back at the bottom", &CCanvas::SendToBack, {0}, {0, 1, 2, 3}, nullptr},
        {"to front", &CCanvas::BringToFront, {1}, {0, 2, 3, 1}, "移至最前"},
        {"to front at the top", &CCanvas::BringToFront, {3}, {0, 1, 2, 3}, nullptr},
        {"two to front keep their order", &CCanvas::BringToFront, {1, 2}, {0, 3, 1, 2}, "移至最前"},
        {"two to back keep their order", &CCanvas::SendToBack, {1, 2}, {1, 2, 0, 3}, "移至最后"},
        {"two forward", &CCanvas::BringForward, {1, 2}, {0, 3, 1, 2}, "前移一层"},
        {"two backward", &CCanvas::SendBackward, {1, 2}, {1, 2, 0, 3}, "后移一层"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer l(4);
        l.Select(c.selected);
        ((*l).*c.op)();
        EXPECT_EQ(l.Order(), c.after);
        if (!c.title) {
            EXPECT_TRUE(l->m_lstUndoTitles.empty());
            continue;
        }
        EXPECT_EQ(l.UndoTitles(), (std::vector<std::string>{c.title}));
        EXPECT_EQ(l->m_lstSelection.size(), 1u);  // rebuilt
        l->Undo();
        EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2, 3}));
        l->Redo();
        EXPECT_EQ(l.Order(), c.after);
    }
}

// ---- adding ----------------------------------------------------------------------------------------

TEST(CanvasEdit, AdditionsAreTitledAsAdditionsWhateverTheCallerPasses) {
    Layer l(1);
    l->AddObjects({MakeRect(l.layer.get(), 0, 0, 1, 1, 5), MakeRect(l.layer.get(), 0, 0, 1, 1, 6)}, "创建图元");
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 5, 6}));
    EXPECT_EQ(l.UndoTitles(), (std::vector<std::string>{"添加图形"}));
    EXPECT_EQ(l->GetMemberAt(2)->m_pCanvas, l.layer.get());
    l->Undo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0}));
    l->Redo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 5, 6}));

    l->AddObjects({}, "创建图元");
    EXPECT_EQ(l->m_lstUndoTitles.size(), 1u);
}

TEST(CanvasEdit, ReplacementTitles) {
    Layer l(4);
    l->AddObjects({l.Edited(2, 12)}, "调整位置");
    l->AddObjects({l.Edited(0, 10), l.Edited(1, 11), l.Edited(3, 13)}, "调整位置");
    l->AddObjects({l.Edited(0, 20), MakeRect(l.layer.get(), 0, 0, 1, 1, 30)}, "添加拷贝");
    EXPECT_EQ(l.UndoTitles(), (std::vector<std::string>{"添加拷贝", "调整位置  多个图形", "调整位置"}));
    EXPECT_EQ(l.Order(), (std::vector<int>{20, 11, 12, 13, 30}));
    l->Undo();
    l->Undo();
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 12, 3}));
    l.ExpectTitlesMatchHistory();
}

// Replacements inside a group and in the layer, a new figure and a second version of it in the
// same call land alike whether the call brings a few objects or many.
TEST(CanvasEdit, ReplacementsLandAlikeInShortAndLongCalls) {
    for (int extra : {0, 6, int(CCanvas::kManyObjects)}) {
        SCOPED_TRACE(extra);
        Layer l(4);
        auto* group = l.Grouped({0, 1});  // order 2, 3, G[1, 0]
        ASSERT_NE(group, nullptr);
        TestRect* fresh = MakeRect(l.layer.get(), 0, 0, 1, 1, 30);
        TestRect* again = MakeRect(l.layer.get(), 0, 0, 1, 1, 31);
        again->m_guid = fresh->m_guid;
        CObjList objects{l.Edited(0, 20), l.Edited(3, 13), fresh, again};
        std::vector<int> expected{2, 13, -1, 31};
        for (int i = 0; i < extra; ++i) {
            objects.push_back(MakeRect(l.layer.get(), 0, 0, 1, 1, 40 + i));
            expected.push_back(40 + i);
        }
        l->AddObjects(objects, "调整位置");
        EXPECT_EQ(l.Order(), expected);
        EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{1, 20}));
        EXPECT_EQ(l.UndoTitles().front(), "调整位置  多个图形");
        l->Undo();
        EXPECT_EQ(l.Order(), (std::vector<int>{2, 3, -1}));
        EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{1, 0}));
    }
}

// New versions of many of the layer's own figures (a move of a large selection) land as a few would:
// each in its old version's place, figures inside a group there, new figures on top, the selection
// naming the new versions; one step, undone and redone to the very lists. With two objects of one
// GUID among them (the call above, made long) they land as a short call lands them.
TEST(CanvasEdit, ManyReplacementsLandInTheirPlacesAndUndoAsOneStep) {
    Layer l(2000);
    auto* group = l.Grouped({0, 1});  // order 2 .. 1999, G[1, 0]
    ASSERT_NE(group, nullptr);
    l.Select({5, 6});
    CObjList objects;
    std::vector<int> expected;
    for (int t = 2; t < 2000; ++t) {
        if (t % 3 == 0) {
            expected.push_back(t);
            continue;
        }
        objects.push_back(l.Edited(t, 10000 + t));
        expected.push_back(10000 + t);
    }
    expected.push_back(-1);  // the group
    objects.push_front(l.Edited(0, 20));
    TestRect* fresh = MakeRect(l.layer.get(), 0, 0, 1, 1, 30);
    objects.push_back(fresh);
    expected.push_back(30);
    ASSERT_GE(objects.size(), CCanvas::kManyObjects);
    const CObjList before = l->m_lstMembers;
    l->AddObjects(objects, "调整位置");
    EXPECT_EQ(l.Order(), expected);
    EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{1, 20}));
    EXPECT_EQ(l.UndoTitles().front(), "调整位置  多个图形");
    for (CDrawObj* f : l->m_lstMembers) EXPECT_EQ(f->m_pCanvas, l.layer.get());
    ASSERT_EQ(l->m_lstSelection.size(), 1u);
    std::vector<int> selected = Tags(static_cast<CDrawCombo*>(l->m_lstSelection.front())->m_lstMembers);
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<int>{6, 10005}));
    // The lookups follow: every figure is found by its GUID, in its place.
    int index = 0;
    for (CDrawObj* f : l->m_lstMembers) {
        EXPECT_EQ(l->FindByGuid(f->m_guid), f);
        EXPECT_EQ(l->GetMemberIndex(f), index++);
    }
    l->Undo();
    EXPECT_EQ(l->m_lstMembers, before);
    EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{1, 0}));
    l->Redo();
    EXPECT_EQ(l.Order(), expected);
    l.ExpectTitlesMatchHistory();
}

// After an edit of many figures the layer answers which figures meet a box, and the box around them
// all, without building its index (a repaint and the scroll area ask at every edit); the answers are
// those of the index built afresh, which the next hit test builds once.
TEST(CanvasEdit, ManyFiguresEditedAreFoundInABoxWithoutBuildingTheIndex) {
    Layer l(5000);
    const CSpatialIndex& index = l->GetIndex();
    const size_t builds = index.GetBuildCount();
    CObjList objects;
    for (int t = 0; t < 5000; ++t) {
        TestRect* moved = l.Edited(t, t);
        RectF b = moved->m_rcBound;
        b.Offset(t % 7 == 0 ? -35.0f : 3.0f, float(t % 5));
        moved->SetBoundRect(b);
        objects.push_back(moved);
    }
    l->AddObjects(objects, "调整位置");
    const RectF boxes[] = {RectF(0, 0, 0, 0), RectF(-40, -5, 20, 5), RectF(995, 2, 40, 0), RectF(5e4f, 0, 7e4f, 9),
                           RectF(-1e6f, -1e6f, 2e6f, 2e6f), RectF(0, 100, 50, 50)};
    std::vector<std::vector<CDrawObj*>> walked;
    for (const RectF& box : boxes) {
        walked.emplace_back();
        l->FiguresMeeting(box, walked.back());
    }
    RectF around;
    ASSERT_TRUE(l->GetFiguresBox(around));
    EXPECT_EQ(index.GetBuildCount(), builds) << "answered without a build";

    EXPECT_EQ(l->HitTestObject(PointF(28, 6)), *std::next(l->m_lstMembers.begin()));
    EXPECT_EQ(index.GetBuildCount(), builds + 1) << "the hit test builds it";
    for (size_t i = 0; i < std::size(boxes); ++i) {
        std::vector<CDrawObj*> queried;
        index.Query(boxes[i], queried);
        EXPECT_EQ(walked[i], queried) << "box " << i;
    }
    EXPECT_FALSE(walked[4].empty());
    EXPECT_TRUE(walked[5].empty());
    RectF indexed;
    ASSERT_TRUE(index.GetBounds(indexed));
    EXPECT_TRUE(around.Equals(indexed));
    // In step again, the index answers.
    std::vector<CDrawObj*> again;
    l->FiguresMeeting(boxes[2], again);
    EXPECT_EQ(again, walked[2]);
    EXPECT_EQ(index.GetBuildCount(), builds + 1);
}

// New versions of many figures handed over with the figures they replace (a moved selection) land
// as the same call without them lands them, whether the figures stand in the list in the order given,
// in the reverse order, or in neither, whether the selection is the figures replaced or another one:
// the same list, step, title and selection, undone and redone to the very lists, and the lookups
// find every figure in its place after each.
TEST(CanvasEdit, ManyNewVersionsHandedOverWithTheirFiguresLandAsWithoutThem) {
    constexpr int n = 1500;
    struct Case {
        const char* name;
        bool everyFigure;  // else every third figure is left out
        int order;         // 0 the list's, 1 the reverse, 2 neither
        bool selected;     // the selection is the figures replaced (else the bottom figure alone)
    };
    const Case cases[] = {
        {"all, in the list's order, selected", true, 0, true},
        {"all, in the reverse order, selected", true, 1, true},
        {"most, in the reverse order, selected", false, 1, true},
        {"most, in no order, selected", false, 2, true},
        {"all, in the list's order, another selection", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer plain(n), handed(n);
        std::vector<int> tags;
        for (int t = 0; t < n; ++t)
            if (c.everyFigure || t % 3 != 0) tags.push_back(t);
        if (c.order == 1) std::reverse(tags.begin(), tags.end());
        if (c.order == 2)
            for (size_t i = 0; i + 7 < tags.size(); i += 7) std::swap(tags[i], tags[i + 7]);
        const auto select = [&](Layer& l) {
            l->ClearSelection();
            CObjList figures;
            if (c.selected)
                for (int t : tags) figures.push_back(l.r[size_t(t)]);
            else
                figures.push_back(l.r[0]);
            l->AddToSelection(figures);
            // The selection group lists the figures in the order given, as a moved one does.
            if (c.selected && l->m_lstSelection.size() == 1) {
                auto* wrapper = static_cast<CDrawCombo*>(l->m_lstSelection.front());
                wrapper->m_lstMembers = figures;
            }
        };
        select(plain);
        select(handed);
        CObjList plainObjects, handedObjects, olds;
        for (int t : tags) {
            plainObjects.push_back(plain.Edited(t, 10000 + t));
            handedObjects.push_back(handed.Edited(t, 10000 + t));
            olds.push_back(handed.r[size_t(t)]);
        }
        const CObjList plainBefore = plain->m_lstMembers, handedBefore = handed->m_lstMembers;
        plain->AddObjects(plainObjects, "调整位置");
        handed->AddObjects(handedObjects, "调整位置", false, &olds);
        const auto same = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(handed.Order(), plain.Order());
            EXPECT_EQ(handed.UndoTitles(), plain.UndoTitles());
            EXPECT_EQ(handed.RedoTitles(), plain.RedoTitles());
            ASSERT_EQ(handed->m_lstSelection.size(), plain->m_lstSelection.size());
            if (!plain->m_lstSelection.empty()) {
                const auto* p = dynamic_cast<const CDrawCombo*>(plain->m_lstSelection.front());
                const auto* h = dynamic_cast<const CDrawCombo*>(handed->m_lstSelection.front());
                ASSERT_EQ(h != nullptr, p != nullptr);
                if (p) EXPECT_EQ(Tags(h->m_lstMembers), Tags(p->m_lstMembers));
            }
            int index = 0;
            for (CDrawObj* f : handed->m_lstMembers) {
                EXPECT_EQ(f->m_pCanvas, handed.layer.get());
                EXPECT_EQ(handed->FindByGuid(f->m_guid), f);
                EXPECT_EQ(handed->GetMemberIndex(f), index++);
            }
        };
        same("after the edit");
        EXPECT_EQ(handed->m_lstMembers.size(), size_t(n));
        ASSERT_EQ(handed->Undo(), 1);
        ASSERT_EQ(plain->Undo(), 1);
        EXPECT_EQ(handed->m_lstMembers, handedBefore);
        EXPECT_EQ(plain->m_lstMembers, plainBefore);
        same("undone");
        ASSERT_EQ(handed->Redo(), 1);
        ASSERT_EQ(plain->Redo(), 1);
        same("redone");
        handed.ExpectTitlesMatchHistory();
    }
}

TEST(CanvasEdit, AFigureKnownOnlyInsideAGroupIsReplacedThereAsOneStep) {
    Layer l(3);
    auto* group = l.Grouped({0, 1});  // order 2, G[1, 0]
    ASSERT_NE(group, nullptr);
    TestRect* edited = l.Edited(0, 40);
    edited->SetBoundRect(RectF(0, 50, 10, 10));
    l->AddObjects({edited}, "调整位置");
    EXPECT_EQ(l.UndoTitles().front(), "调整位置");
    EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{1, 40}));
    EXPECT_EQ(edited->m_pCanvas, group);
    ExpectRectNear(group->GetPosition(), RectF(0, 0, 30, 60));  // the group follows its members
    l->Undo();
    EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{1, 0}));
    EXPECT_EQ(l.r[0]->m_pCanvas, group);
    ExpectRectNear(group->GetPosition(), RectF(0, 0, 30, 10));
    l->Redo();
    EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{1, 40}));
}

TEST(CanvasEdit, DeletingInsideAGroupPutsTheObjectBackThere) {
    Layer l(3);
    auto* group = l.Grouped({0, 1});  // order 2, G[1, 0]
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(l->DeleteObjectById(l.r[1]->m_guid, 1), 1);
    EXPECT_EQ(l.UndoTitles().front(), "删除图形  Shape_Rectangle");
    EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{0}));
    EXPECT_EQ(l->GetMemberCount(), 2);
    l->Undo();
    EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{1, 0}));
    EXPECT_EQ(l->GetMemberCount(), 2);
    EXPECT_EQ(l.r[1]->m_pCanvas, group);
    EXPECT_EQ(l->DeleteObjectById(NewGuid(), 1), 0);
}

TEST(CanvasEdit, DeletingASelectedFigureByGuidTakesItOutOfTheSelection) {
    Layer l(3);
    l.Select({0, 1});
    EXPECT_EQ(l->DeleteObjectById(l.r[0]->m_guid, 0), 1);
    EXPECT_EQ(l.Order(), (std::vector<int>{1, 2}));
    ASSERT_EQ(l->m_lstSelection.size(), 1u);
    EXPECT_EQ(l->m_lstSelection.front(), l.r[1]);
}

TEST(CanvasEdit, EveryOperationRecordsOneStepWithItsTitle) {
    struct Case {
        const char* name;
        std::function<void(Layer&)> run;
        std::string title;
    };
    const Case cases[] = {
        {"add one", [](Layer& l) { l->AddMember(MakeRect(l.layer.get(), 0, 0, 1, 1)); }, "添加图形"},
        {"add one by its other name", [](Layer& l) { l->AddObject(MakeRect(l.layer.get(), 0, 0, 1, 1)); },
         "添加图形"},
        {"delete", [](Layer& l) { l.Select({1}); l->DeleteSelection(1); }, "删除图形"},
        {"delete by id", [](Layer& l) { l->DeleteObjectById(l.r[2]->m_guid, 1); }, "删除图形  Shape_Rectangle"},
        {"group", [](Layer& l) { l.Select({0, 1}); l->GroupSelection(); }, "组合选择图形  组合图元"},
        {"align left", [](Layer& l) { l.Select({0, 1}); l->AlignLeft(); }, "左对齐  多个图形"},
        {"align right", [](Layer& l) { l.Select({0, 1}); l->AlignRight(); }, "右对齐  多个图形"},
        {"align top", [](Layer& l) { l.Select({0, 1}); l->AlignTop(); }, "上对齐  多个图形"},
        {"align bottom", [](Layer& l) { l.Select({0, 1}); l->AlignBottom(); }, "下对齐  多个图形"},
        {"align middles", [](Layer& l) { l.Select({0, 1}); l->AlignVCenter(); }, "垂直中间对齐  多个图形"},
        {"align centres", [](Layer& l) { l.Select({0, 1}); l->AlignHCenter(); }, "水平中间对齐  多个图形"},
        {"same width", [](Layer& l) { l.Select({0, 1}); l->MakeSameSize(0); }, "宽度相同  多个图形"},
        {"same height", [](Layer& l) { l.Select({0, 1}); l->MakeSameSize(1); }, "高度相同  多个图形"},
        {"same size", [](Layer& l) { l.Select({0, 1}); l->MakeSameSize(2); }, "等同高度与宽度  多个图形"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer l(3);
        c.run(l);
        EXPECT_EQ(l.UndoTitles(), (std::vector<std::string>{c.title}));
        EXPECT_EQ(l->m_bModified, 1);
        l.ExpectTitlesMatchHistory();
        EXPECT_EQ(l->Undo(), 1);
        EXPECT_EQ(l.RedoTitles(), (std::vector<std::string>{c.title}));
        EXPECT_EQ(l->Redo(), 1);
        l.ExpectTitlesMatchHistory();
    }
}

TEST(CanvasEdit, AlignMovesCopiesAndKeepsTheSelection) {
    Layer l(3);
    l.r[1]->SetBoundRect(RectF(20, 30, 10, 10));
    l.Select({0, 1});  // focus on the head of the wrapper: the top figure 1
    l->AlignTop();
    ASSERT_EQ(l->m_lstSelection.size(), 1u);
    auto* sel = dynamic_cast<CDrawComboSel*>(l->m_lstSelection.front());
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->GetMemberAt(0), l->GetMemberAt(1));  // the selection names the new versions
    EXPECT_FLOAT_EQ(l->GetMemberAt(0)->GetWorldBounds().Y, 30);
    EXPECT_EQ(l->GetMemberAt(0)->m_guid, l.r[0]->m_guid);
    for (CDrawObj* m : l->m_lstMembers) EXPECT_EQ(m->m_pCanvas, l.layer.get());  // not the wrapper's
    l->Undo();
    EXPECT_EQ(l->GetMemberAt(0), l.r[0]);
    EXPECT_FLOAT_EQ(l.r[0]->GetWorldBounds().Y, 0);
}

TEST(CanvasEdit, ADroppedSelectionGroupLeavesItsFiguresAliveAndOwnedByTheLayer) {
    Layer l(2);
    l->AddToSelection(l.r[0]);
    l->AddToSelection(l.r[1]);
    ASSERT_EQ(l->m_lstSelection.size(), 1u);
    auto* sel = dynamic_cast<CDrawComboSel*>(l->m_lstSelection.front());
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(Tags(sel->m_lstMembers), (std::vector<int>{1, 0}));  // top figure first
    EXPECT_TRUE(sel->GetMemberAt(0)->IsSelected());                  // the head is focused
    EXPECT_EQ(l.r[0]->m_pCanvas, l.layer.get());                     // wrapping takes nothing over

    l->ClearSelection();  // frees the wrapper (the sanitizer reports a leak or a double free)
    EXPECT_TRUE(l->m_lstSelection.empty());
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1}));
    EXPECT_EQ(l.r[0]->m_pCanvas, l.layer.get());
    EXPECT_EQ(l.r[1]->m_pCanvas, l.layer.get());
    EXPECT_FALSE(l.r[1]->IsSelected());

    l->SelectAll();
    l->ExpandSelectionGroups();  // frees the wrapper, its figures become the selection
    EXPECT_EQ(l->m_lstSelection.size(), 2u);
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1}));
    for (TestRect* r : l.r) EXPECT_EQ(r->m_pCanvas, l.layer.get());
    l->RemoveFromSelection(l.r[0]);
    EXPECT_EQ(l->m_lstSelection, (CObjList{l.r[1]}));
}

// ---- selection and queries -------------------------------------------------------------------------

TEST(CanvasSelection, SelectNextWalksFiguresAndMemberFocus) {
    Layer l(3);
    l.Select({2});
    l->SelectNext();
    EXPECT_EQ(l->m_lstSelection, (CObjList{l.r[0]}));  // after the top, the bottom
    l.Select({0, 1});
    auto* sel = static_cast<CDrawCombo*>(l->m_lstSelection.front());
    l->SelectNext();
    EXPECT_FALSE(sel->GetMemberAt(0)->IsSelected());
    EXPECT_TRUE(sel->GetMemberAt(1)->IsSelected());
    l->SelectNext();
    EXPECT_TRUE(sel->GetMemberAt(0)->IsSelected());  // wraps to the first member
    CCanvas empty;
    EXPECT_EQ(empty.SelectNext(), 0);
}

TEST(CanvasSelection, NoFigureKeepsTheSelectedFlagOutsideTheSelection) {
    // Figures 1 and 2 of four selected (2, the upper, is the selection group's reference and carries
    // the flag), then a step taken on them; the flag must not outlast the selection.
    struct Case {
        const char* name;
        std::function<void(Layer&)> run;
    };
    const Case cases[] = {
        {"aligned, undone", [](Layer& l) { l->AlignLeft(); l->Undo(); }},
        {"aligned, undone, redone", [](Layer& l) { l->AlignLeft(); l->Undo(); l->Redo(); }},
        {"sized alike, undone", [](Layer& l) { l->MakeSameSize(2); l->Undo(); }},
        {"deleted, one of them locked", [](Layer& l) { l.r[2]->AddLockFlags(LOCK_DELETE); l->DeleteSelection(1); }},
        {"deleted, undone", [](Layer& l) { l->DeleteSelection(1); l->Undo(); }},
        {"grouped, ungrouped, undone",
         [](Layer& l) {
             l->GroupSelection();
             l->Ungroup();
             l->Undo();
         }},
        {"grouped, ungrouped, undone, redone",
         [](Layer& l) {
             l->GroupSelection();
             l->Ungroup();
             l->Undo();
             l->Redo();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer l(4);
        l.Select({1, 2});
        ASSERT_TRUE(l.r[2]->IsSelected());
        c.run(l);
        // Every figure of the layer, and the members of its groups.
        for (CDrawObj* f : l->m_lstMembers) {
            if (l->IsInSelection(f)) continue;
            EXPECT_FALSE(f->IsSelected()) << "a figure outside the selection is flagged";
            if (auto* group = dynamic_cast<CDrawCombo*>(f))
                for (CDrawObj* m : group->m_lstMembers) EXPECT_FALSE(m->IsSelected()) << "a member of a group is flagged";
        }
    }
}

// Many figures added to the selection at once give the selection that adding them one at a time
// gives: the same entries, the members of the selection group in the same order (the top figure
// first), the same figure focused, from any selection before; a figure that is none of the layer's
// stays only when it is alone, as it does one at a time.
TEST(CanvasSelection, FiguresAddedAtOnceAreSelectedAsOneAtATime) {
    constexpr int kStray = -1, kNull = -2;  // a figure made for the layer but not in it; no figure
    struct Case {
        std::vector<int> before, added;
    };
    const Case cases[] = {
        {{}, {}},
        {{}, {3}},
        {{}, {0, 1}},
        {{}, {4, 0, 2, 1}},
        {{}, {1, 1, 3, kNull, 3}},
        {{2}, {0}},
        {{2}, {4, 0, 2}},
        {{1, 3}, {0, 4}},
        {{0, 1, 2}, {2, 1}},
        {{}, {kStray}},
        {{}, {kNull}},
        {{0}, {kStray, 2}},
        {{}, {kStray, 1, 4}},
    };
    // The selection as text: a figure's tag (its selected flag with '*'), a selection group's in [].
    const auto describe = [](CCanvas& layer) {
        std::string text;
        for (const CDrawObj* entry : layer.m_lstSelection) {
            const auto* group = entry->m_nObjectKind == 3 ? dynamic_cast<const CDrawCombo*>(entry) : nullptr;
            const CObjList figures = group ? group->m_lstMembers : CObjList{const_cast<CDrawObj*>(entry)};
            text += group ? "[" : "";
            for (const CDrawObj* f : figures) {
                const auto* r = dynamic_cast<const TestRect*>(f);
                text += std::to_string(r ? r->m_nTag : -9) + (f->IsSelected() ? "* " : " ");
            }
            text += group ? "] " : "";
        }
        for (const CDrawObj* f : layer.m_lstMembers)
            if (f->IsSelected() && !layer.IsInSelection(f)) text += "flagged outside ";
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before) + " + " + ::testing::PrintToString(c.added));
        Layer single(5), many(5);
        std::unique_ptr<TestRect> straySingle(MakeRect(single.layer.get(), 500, 0, 10, 10, kStray));
        std::unique_ptr<TestRect> strayMany(MakeRect(many.layer.get(), 500, 0, 10, 10, kStray));
        const auto figure = [](Layer& l, TestRect* stray, int tag) -> CDrawObj* {
            return tag == kNull ? nullptr : tag == kStray ? stray : l.r[size_t(tag)];
        };
        for (Layer* l : {&single, &many})
            for (int t : c.before) (*l)->AddToSelection(l->r[size_t(t)]);
        int answered = 0;
        for (int t : c.added) answered = single->AddToSelection(figure(single, straySingle.get(), t)) || answered;
        CObjList added;
        for (int t : c.added) added.push_back(figure(many, strayMany.get(), t));
        EXPECT_EQ(many->AddToSelection(added), answered);
        EXPECT_EQ(describe(*many), describe(*single));
        // (A stray figure left selected is the test's to free.)
        single->ClearSelection();
        many->ClearSelection();
    }
}

TEST(CanvasSelection, HidingALayerEmptiesItsSelection) {
    Layer l(3);
    l.Select({0, 1});
    l->SetVisible(0);
    EXPECT_EQ(l->m_bVisible, 0);
    EXPECT_TRUE(l->m_lstSelection.empty());
    for (TestRect* r : l.r) EXPECT_FALSE(r->IsSelected());
    // Shown again, it selects as before.
    l->SetVisible(1);
    EXPECT_EQ(l->m_bVisible, 1);
    l.Select({2});
    EXPECT_EQ(l->m_lstSelection, (CObjList{l.r[2]}));
}

TEST(CanvasSelection, NothingOfAHiddenLayerIsPickedOrSelected) {
    // Each way the layer itself picks figures; an undo and a redo take a step of their own first.
    const auto step = [](Layer& l) { l->AddObjects({l->GetMemberAt(0)->Clone(l.layer.get(), 1)}, "调整位置"); };
    struct Way {
        const char* what;
        std::function<void(Layer&)> act;
    };
    const Way ways[] = {
        {"select all", [](Layer& l) { l->SelectAll(); }},
        {"undo", [&](Layer& l) { step(l); l->Undo(); }},
        {"redo", [&](Layer& l) { step(l); l->Undo(); l->Redo(); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        Layer l(3);
        for (TestRect* r : l.r) r->SetBoundRect(RectF(0, 0, 10, 10));
        l->SetVisible(0);
        EXPECT_EQ(l->HitTestObject(PointF(5, 5)), nullptr);
        EXPECT_EQ(l->HitTestObject(PointF(5, 5), l->GetMemberAt(2)), nullptr);
        w.act(l);
        EXPECT_TRUE(l->m_lstSelection.empty());
        for (CDrawObj* f : l->m_lstMembers) EXPECT_FALSE(f->IsSelected());
        // Shown again, the layer picks as before.
        l->SetVisible(1);
        EXPECT_EQ(l->HitTestObject(PointF(5, 5)), l->GetMemberAt(2));
        w.act(l);
        EXPECT_FALSE(l->m_lstSelection.empty());
    }
}

TEST(CanvasSelection, HitTestStepsDownThroughStackedFigures) {
    Layer l(3);
    for (TestRect* r : l.r) r->SetBoundRect(RectF(0, 0, 10, 10));
    const PointF p(5, 5);
    EXPECT_EQ(l->HitTestObject(p), l.r[2]);
    EXPECT_EQ(l->HitTestObject(p, l.r[2]), l.r[1]);
    EXPECT_EQ(l->HitTestObject(p, l.r[0]), nullptr);
    TestRect stranger(nullptr);
    EXPECT_EQ(l->HitTestObject(p, &stranger), nullptr);
    EXPECT_EQ(l->HitTestObject(PointF(100, 100)), nullptr);
}

// ---- record ----------------------------------------------------------------------------------------

TEST(CanvasRecord, FlagsAndFiguresComeBack) {
    Layer l(3);
    l->m_bActive = 0;
    l->m_bLocked = 1;
    l->m_bCurrent = 0;
    l->m_nTransparency = 40;
    l.Select({0, 1});
    const CObjList selection = l->m_lstSelection;
    const std::vector<uint8_t> bytes = Stored(*l);
    EXPECT_EQ(l->m_lstSelection, selection);  // storing leaves the selection

    CCanvas loaded;
    CArchive in(bytes);
    loaded.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(loaded.m_bActive, 0);
    EXPECT_EQ(loaded.m_bLocked, 1);
    EXPECT_EQ(loaded.m_bCurrent, 0);
    EXPECT_EQ(loaded.m_nTransparency, 40);
    EXPECT_EQ(Tags(loaded.m_lstMembers), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(loaded.GetMemberAt(1)->m_pCanvas, &loaded);
    EXPECT_TRUE(loaded.m_lstSelection.empty());
    EXPECT_TRUE(loaded.m_lstUndoTitles.empty());

    // The four flags follow the group record.
    const size_t n = bytes.size();
    CArchive tail(std::vector<uint8_t>(bytes.end() - 16, bytes.end()));
    int32_t v[4];
    for (int32_t& x : v) tail >> x;
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 1);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 40);
    EXPECT_GT(n, 16u);
}

TEST(CanvasRecord, AStoredSelectionGroupIsSelectedWhenLoaded) {
    Layer l(1);
    auto* sel = new CDrawComboSel(l.layer.get());
    sel->AddMember(MakeRect(sel, 0, 0, 1, 1, 7));
    sel->RecalcPath();
    l->AppendMember(sel);
    CCanvas loaded;
    CArchive in(Stored(*l));
    loaded.Serialize(in);
    ASSERT_EQ(loaded.m_lstSelection.size(), 1u);
    EXPECT_EQ(loaded.m_lstSelection.front(), loaded.GetMemberAt(1));
    EXPECT_EQ(loaded.m_lstSelection.front()->m_nObjectKind, 3);
    loaded.ClearSelection();  // a selection group that is a figure stays a figure
    EXPECT_EQ(loaded.GetMemberCount(), 2);
}

// ---- ownership -------------------------------------------------------------------------------------

TEST(CanvasOwnership, DeletingAStoredSelectionGroupCanBeUndone) {
    Layer l(1);
    auto* sel = new CDrawComboSel(l.layer.get());
    sel->AddMember(MakeRect(sel, 0, 0, 1, 1, 7));
    sel->AddMember(MakeRect(sel, 5, 0, 1, 1, 8));
    sel->RecalcPath();
    l->AppendMember(sel);
    auto loaded = std::make_unique<CCanvas>();
    CArchive in(Stored(*l));
    loaded->Serialize(in);
    ASSERT_EQ(loaded->m_lstSelection.size(), 1u);  // selected by the load

    loaded->DeleteSelection(1);
    ASSERT_EQ(loaded->GetMemberCount(), 1);
    EXPECT_TRUE(loaded->m_lstSelection.empty());
    ASSERT_EQ(loaded->Undo(), 1);
    ASSERT_EQ(loaded->GetMemberCount(), 2);
    auto* back = dynamic_cast<CDrawComboSel*>(loaded->GetMemberAt(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Tags(back->m_lstMembers), (std::vector<int>{7, 8}));
    EXPECT_EQ(back->m_pCanvas, loaded.get());
    EXPECT_EQ(loaded->Redo(), 1);
    EXPECT_EQ(loaded->Undo(), 1);
    loaded.reset();  // the figure is deleted once, with the layer (checked by the sanitizer)
}

TEST(CanvasOwnership, DeletingTheSelectionAtOnceLeavesNothingSelected) {
    struct Case {
        std::initializer_list<int> selected;
        std::vector<int> left;
    };
    for (const Case& c : {Case{{1}, {0, 2}}, Case{{0, 2}, {1}}, Case{{0, 1, 2}, {}}}) {
        Layer l(3);
        l.Select(c.selected);
        l->DeleteSelection(0);  // deleted at once, without a step
        EXPECT_EQ(l.Order(), c.left);
        EXPECT_TRUE(l->m_lstSelection.empty());
        EXPECT_TRUE(l->m_lstUndoTitles.empty());
    }
}

TEST(CanvasOwnership, AnUndoStepInsideADeletedGroupDoesNothing) {
    Layer l(3);
    auto* group = l.Grouped({0, 1});  // order 2, G[1, 0]
    ASSERT_NE(group, nullptr);
    const GUID groupId = group->m_guid;
    ASSERT_EQ(l->DeleteObjectById(l.r[0]->m_guid, 1), 1);  // a step that names the group
    ASSERT_EQ(group->GetMemberCount(), 1);
    l->ClearSelection();
    ASSERT_EQ(l->DeleteObjectById(groupId, 0), 1);  // the group goes without a step
    EXPECT_EQ(l.Order(), (std::vector<int>{2}));
    EXPECT_EQ(l->Undo(), 1);  // its group is gone: the step puts nothing back
    EXPECT_EQ(l.Order(), (std::vector<int>{2}));
    EXPECT_EQ(l->Redo(), 1);
    EXPECT_EQ(l.Order(), (std::vector<int>{2}));
    l.ExpectTitlesMatchHistory();
}

TEST(CanvasOwnership, AnUndoStepFindsItsGroupByIdentity) {
    // The group was replaced by a copy with its GUID after the step was recorded: undo reaches the
    // copy that is in place.
    Layer l(3);
    auto* group = l.Grouped({0, 1});  // order 2, G[1, 0]
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(l->DeleteObjectById(l.r[0]->m_guid, 1), 1);
    auto* copy = static_cast<CDrawCombo*>(group->Clone(l.layer.get(), 1));
    l->ClearSelection();
    l->AddObjects(CObjList{copy}, "调整位置");
    ASSERT_EQ(l->GetMemberAt(1), copy);
    // Only the copy's own step is taken back and then the deletion inside the (original) group.
    EXPECT_EQ(l->Undo(), 1);
    EXPECT_EQ(l->GetMemberAt(1), group);
    EXPECT_EQ(l->Undo(), 1);
    EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{1, 0}));
    EXPECT_EQ(l.r[0]->m_pCanvas, group);
}

TEST(CanvasOwnership, AnObjectAlreadyInPlaceInsideAGroupKeepsItsOwner) {
    Layer l(3);
    auto* group = l.Grouped({0, 1});  // order 2, G[1, 0]
    ASSERT_NE(group, nullptr);
    l->AddObjects(CObjList{l.r[0]}, "调整位置");
    EXPECT_EQ(l.r[0]->m_pCanvas, group);
    EXPECT_EQ(Tags(group->m_lstMembers), (std::vector<int>{1, 0}));
    EXPECT_EQ(l->GetMemberCount(), 2);
}

TEST(CanvasOwnership, AWrapperLeavesTheSelectionFreedAndItsFiguresStay) {
    Layer l(3);
    l.Select({0, 2});
    ASSERT_EQ(l->m_lstSelection.size(), 1u);
    auto* wrapper = dynamic_cast<CDrawComboSel*>(l->m_lstSelection.front());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_TRUE(wrapper->m_bWrapper);
    EXPECT_EQ(l->GetMemberIndex(wrapper), -1);
    l->ClearSelection();  // the wrapper is freed (checked by the sanitizer), its figures stay
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2}));
    for (TestRect* r : l.r) EXPECT_EQ(r->m_pCanvas, l.layer.get());
}
