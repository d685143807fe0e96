#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/model/Undo.h"
#include "ModelTestShapes.h"

using namespace UndoManger;

namespace {

std::unique_ptr<CCanvas> LayerOf(int n) {
    auto layer = std::make_unique<CCanvas>();
    for (int i = 0; i < n; ++i) layer->AppendMember(MakeRect(layer.get(), 0, 0, 1, 1, i));
    return layer;
}

CUndoItem* ItemWith(CUndoCommand* cmd) {
    auto* item = new CUndoItem;
    item->AddCommand(cmd);
    return item;
}

// A rectangle that counts the live ones of its kind.
class CountedRect : public TestRect {
public:
    CountedRect(CDrawObj* owner, int tag) : TestRect(owner) {
        m_nTag = tag;
        m_bPlaced = 1;
        ++s_live;
    }
    ~CountedRect() override { --s_live; }
    static int s_live;
};
int CountedRect::s_live = 0;

std::unique_ptr<CCanvas> CountedLayerOf(int n) {
    auto layer = std::make_unique<CCanvas>();
    for (int i = 0; i < n; ++i) layer->AppendMember(new CountedRect(layer.get(), i));
    return layer;
}

// A new version of the layer's figure at 'index' (from the bottom), keeping its GUID.
CountedRect* NewVersionAt(CCanvas& layer, int index, int tag) {
    auto* obj = new CountedRect(&layer, tag);
    obj->m_guid = layer.GetMemberAt(index)->m_guid;
    return obj;
}

std::set<const CDrawObj*> Held(const CUndoCommand& cmd) {
    std::set<const CDrawObj*> held;
    cmd.ForEachHeld([&](const CDrawObj* obj) { held.insert(obj); });
    return held;
}

}  // namespace

// A step that put new versions in place of several of the layer's own figures holds one entry per
// figure: undone, the old versions are back in their places (last entry first, so that a figure
// replaced twice gets its first version back), redone, the new ones; the figures between them stay
// as they are, the step holds whatever is out of the list and frees it when it is dropped.
TEST(UndoCommands, ManyReplacementsSwapEachFigureInItsPlace) {
    struct Case {
        std::string name;
        std::vector<std::pair<int, int>> replaced;  // index from the bottom, tag of the new version
    };
    const Case cases[] = {
        {"every other figure, bottom up", {{1, 11}, {3, 13}, {5, 15}}},
        {"the top and the bottom", {{5, 15}, {0, 10}}},
        {"one figure twice", {{2, 12}, {4, 14}, {2, 22}}},
    };
    for (const Case& c : cases) {
        for (bool dropUndone : {false, true}) {
            SCOPED_TRACE(c.name + (dropUndone ? ", dropped undone" : ", dropped in force"));
            auto layer = CountedLayerOf(6);
            const CObjList before = layer->m_lstMembers;
            std::set<const CDrawObj*> newVersions;
            auto* cmd = new CUndoReplaceMany;
            cmd->m_pCanvas = layer.get();
            for (auto [index, tag] : c.replaced) {
                CountedRect* obj = NewVersionAt(*layer, index, tag);
                cmd->Add(layer->GetMemberCount() - 1 - index, layer->SetMemberAt(index, obj));
                newVersions.insert(obj);
            }
            cmd->Compact();
            const CObjList after = layer->m_lstMembers;
            const std::set<const CDrawObj*> oldVersions = Held(*cmd);
            EXPECT_EQ(CountedRect::s_live, 6 + int(c.replaced.size()));
            {
                CUndoList history;
                history.AddItem(ItemWith(cmd));
                EXPECT_EQ(cmd->FigureCount(), c.replaced.size());
                EXPECT_EQ(history.m_lstItems.front()->FigureCount(), c.replaced.size());

                ASSERT_EQ(history.Undo(), 1);
                EXPECT_EQ(layer->m_lstMembers, before);
                EXPECT_EQ(Held(*cmd), newVersions);
                for (CDrawObj* f : layer->m_lstMembers) EXPECT_EQ(f->m_pCanvas, layer.get());
                ASSERT_EQ(history.Redo(), 1);
                EXPECT_EQ(layer->m_lstMembers, after);
                EXPECT_EQ(Held(*cmd), oldVersions);
                for (CDrawObj* f : layer->m_lstMembers) EXPECT_EQ(f->m_pCanvas, layer.get());
                if (dropUndone) {
                    ASSERT_EQ(history.Undo(), 1);
                    EXPECT_EQ(layer->m_lstMembers, before);
                }
            }
            // The history is gone, and with it every version it held.
            EXPECT_EQ(CountedRect::s_live, 6);
        }
    }
    EXPECT_EQ(CountedRect::s_live, 0);
}

// A long edit of the layer's own figures is one step of as many figures as it replaced, undone and
// redone to the very objects, the figures between them untouched; dropped while undone, it frees the
// new versions.
TEST(UndoCommands, AnEditOfManyOfTheLayersFiguresUndoesAsOneStep) {
    ScopedTestKind kind;
    const int n = 2 * int(CCanvas::kManyObjects);
    {
        auto layer = CountedLayerOf(n);
        const CObjList before = layer->m_lstMembers;
        CObjList objects;
        std::vector<CDrawObj*> expected(before.begin(), before.end());
        for (int i = n - 1; i >= 0; --i) {  // handed over top first: the layer's order is what counts
            if (i % 2 != 0)
                continue;
            CountedRect* obj = NewVersionAt(*layer, i, 10000 + i);
            objects.push_back(obj);
            expected[size_t(i)] = obj;
        }
        ASSERT_GE(objects.size(), CCanvas::kManyObjects);
        layer->AddObjects(objects, "调整位置");
        const CObjList after(expected.begin(), expected.end());
        EXPECT_EQ(layer->m_lstMembers, after);
        ASSERT_EQ(layer->m_lstUndoTitles.size(), 1u);
        EXPECT_EQ(layer->m_lstUndoTitles.front(), "调整位置  多个图形");
        ASSERT_EQ(layer->m_undoList.GetCount(), 1u);
        EXPECT_EQ(layer->m_undoList.m_lstItems.front()->FigureCount(), objects.size());
        EXPECT_EQ(CountedRect::s_live, n + int(objects.size()));

        const auto inPlace = [&](const CObjList& want) {
            EXPECT_EQ(layer->m_lstMembers, want);
            int index = 0;
            for (CDrawObj* f : layer->m_lstMembers) {
                EXPECT_EQ(f->m_pCanvas, layer.get());
                EXPECT_EQ(layer->FindByGuid(f->m_guid), f);
                EXPECT_EQ(layer->GetMemberIndex(f), index++);
            }
        };
        ASSERT_EQ(layer->Undo(), 1);
        inPlace(before);
        ASSERT_EQ(layer->Redo(), 1);
        inPlace(after);
        ASSERT_EQ(layer->Undo(), 1);
        inPlace(before);
        // A new edit drops the undone step and the new versions it held.
        layer->AddMember(new CountedRect(layer.get(), -1));
        EXPECT_EQ(CountedRect::s_live, n + 1);
    }
    EXPECT_EQ(CountedRect::s_live, 0);
}

TEST(UndoCommands, AnOrderStepOutsideTheListDoesNothing) {
    auto layer = LayerOf(3);
    for (auto [from, to] : {std::pair{0, 3}, std::pair{-1, 1}, std::pair{5, 0}}) {
        CUndoOrder cmd;
        cmd.m_pCanvas = layer.get();
        cmd.m_nPos = from;
        cmd.m_nNewPos = to;
        cmd.Redo();
        cmd.Undo();
        EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{0, 1, 2}));
    }
    CUndoOrder cmd;
    cmd.m_pCanvas = layer.get();
    cmd.m_nPos = 0;
    cmd.m_nNewPos = 2;
    cmd.Redo();
    EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{1, 2, 0}));
    cmd.Undo();
    EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{0, 1, 2}));
}

TEST(UndoCommands, GroupingPositionsRefuseNegativeIndexes) {
    CUndoCombo cmd;
    EXPECT_EQ(cmd.SetSize(2), 0);
    EXPECT_EQ(cmd.SetAt(-1, 5), -1);
    EXPECT_EQ(cmd.SetAt(1, 5), 0);
    EXPECT_EQ(cmd.m_pPositions, (std::vector<int>{0, 5}));
}

TEST(UndoCommands, AddAndDeleteCountPlacesFromTheTop) {
    auto layer = LayerOf(4);
    auto* del = new CUndoDel;
    del->m_pCanvas = layer.get();
    del->m_nPos = 2;  // two figures above it: the figure tagged 1
    CUndoList history;
    del->Redo();
    history.AddItem(ItemWith(del));
    EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(history.Undo(), 0);
    EXPECT_EQ(history.Redo(), 1);
    EXPECT_EQ(history.Redo(), 0);
    EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{0, 2, 3}));
    // The history is destroyed before the layer and deletes the figure it holds.
}

TEST(UndoCommands, AnEmptyHistoryHasNothingToDo) {
    CUndoList history;
    EXPECT_EQ(history.Undo(), 0);
    EXPECT_EQ(history.Redo(), 0);
    EXPECT_EQ(history.GetDoneCount(), 0u);
}
