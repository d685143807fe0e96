// The private clipboard format and the view's paste of it, without the system clipboard.
#include "ViewTestUtil.h"

#include <algorithm>

#include "editor/view/ClipboardObjects.h"
#include "platform/Archive.h"

namespace {

struct ClipboardTest : ViewTest {
    std::vector<uint8_t> CopySelection() { return ClipboardObjects::Write(Layer()->m_lstSelection, Layer()); }
};

}  // namespace

TEST_F(ClipboardTest, TheFormatIsACountAndOneReferencePerSelectedEntry) {
    AddRect(0, 0, 10, 10);
    const std::vector<uint8_t> none = CopySelection();
    EXPECT_EQ(none, (std::vector<uint8_t>{0, 0}));
    Layer()->AddToSelection(Layer()->m_lstMembers.front());
    const std::vector<uint8_t> one = CopySelection();
    ASSERT_EQ(one.size(), 6u);
    EXPECT_EQ(one[0], 1);
    EXPECT_EQ(one[1], 0);
    EXPECT_EQ(ClipboardObjects::Resolve(one).size(), 1u);
    EXPECT_FALSE(m_view->PasteObjects(none));  // an empty copy pastes nothing
    EXPECT_EQ(Layer()->m_lstMembers.size(), 1u);
}

// Each paste gives a fresh figure with a new GUID, 10 units right and down from the copied one, in
// its own step; the last paste alone is selected.
TEST_F(ClipboardTest, EachPasteIsAFreshCloneOffsetFromTheOriginal) {
    TestRect* r = AddRect(20, 30, 40, 50);
    Layer()->AddToSelection(r);
    const std::vector<uint8_t> bytes = CopySelection();
    r->MoveBy(100, 0);  // later edits of the figure do not change what was copied
    m_doc->Modify(false);
    ASSERT_TRUE(m_view->PasteObjects(bytes));
    ASSERT_TRUE(m_view->PasteObjects(bytes));
    ASSERT_EQ(Layer()->m_lstMembers.size(), 3u);
    auto it = Layer()->m_lstMembers.begin();
    CDrawObj* first = *++it;
    CDrawObj* second = *++it;
    for (CDrawObj* pasted : {first, second}) {
        ExpectRectNear(pasted->GetWorldBounds(), Gdiplus::RectF(30, 40, 40, 50), 0.01f);
        EXPECT_FALSE(pasted->m_guid == r->m_guid);
    }
    EXPECT_FALSE(first->m_guid == second->m_guid);
    // The layer names a step that replaces nothing "添加图形", whatever title it is given.
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "添加图形");
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), 3u);
    EXPECT_EQ(Layer()->m_lstSelection, CObjList{second});
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_EQ(Layer()->Undo(), 1);
    EXPECT_EQ(Layer()->m_lstMembers.size(), 2u);
}

TEST_F(ClipboardTest, SeveralFiguresPasteAsOneStepSelectedTogether) {
    AddRect(0, 0, 10, 10);
    AddRect(20, 0, 10, 10);
    AddRect(40, 0, 10, 10);
    Layer()->SelectAll();
    const std::vector<uint8_t> bytes = CopySelection();
    ASSERT_EQ(bytes.size(), 6u);  // one entry: the selection group
    ASSERT_TRUE(m_view->PasteObjects(bytes));
    ASSERT_EQ(Layer()->m_lstMembers.size(), 6u);
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), 4u);
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    EXPECT_EQ(Layer()->m_lstSelection.front()->m_nObjectKind, 3);
    auto it = std::next(Layer()->m_lstMembers.begin(), 3);
    for (float x : {10.0f, 30.0f, 50.0f}) ExpectRectNear((*it++)->GetWorldBounds(), Gdiplus::RectF(x, 10, 10, 10), 0.01f);
}

// Data this instance did not write pastes nothing and changes nothing.
TEST_F(ClipboardTest, ForeignStaleAndGarbageDataPasteNothing) {
    Layer()->AddToSelection(AddRect(0, 0, 10, 10));
    const std::vector<uint8_t> good = CopySelection();
    std::vector<uint8_t> stale = good;
    stale[2] ^= 0x5A;  // a reference of another instance or an earlier run
    std::vector<uint8_t> longCount = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    std::vector<uint8_t> shortRefs = good;
    shortRefs.pop_back();
    std::vector<uint8_t> overCount = good;
    overCount[0] = 2;  // names two references but holds one
    const std::vector<std::vector<uint8_t>> cases = {{}, {1}, stale, longCount, shortRefs, overCount, {0xFF, 0xFF, 1, 0}};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ClipboardObjects::Resolve(cases[i]).empty());
        EXPECT_FALSE(m_view->PasteObjects(cases[i]));
        EXPECT_EQ(Layer()->m_lstMembers.size(), 1u);
        EXPECT_EQ(Layer()->m_lstUndoTitles.size(), 1u);
        EXPECT_EQ(Layer()->m_lstSelection.size(), 1u);
    }
    EXPECT_TRUE(m_view->PasteObjects(good));
}

// What a paste of several figures gives, in full: the clones on top of the layer in the copied
// figures' order, each the copied one moved by (10, 10) under a GUID of its own; one selection group
// of exactly the clones, top one first and the only one focused; one step "添加图形" that undo takes
// back at once (the top figure then selected) and redo puts back as it was.
TEST_F(ClipboardTest, ASeveralFigurePasteLandsInOrderSelectedAsOneGroupInOneStep) {
    std::vector<TestRect*> originals;
    for (int i = 0; i < 5; ++i) {
        originals.push_back(AddRect(30.0f * i, 5.0f * i, 20, 10));
        originals.back()->m_nTag = i;
    }
    Layer()->SelectAll();
    const std::vector<uint8_t> bytes = CopySelection();
    const size_t steps = Layer()->m_lstUndoTitles.size();
    ASSERT_TRUE(m_view->PasteObjects(bytes));

    const CObjList members = Layer()->m_lstMembers;
    ASSERT_EQ(members.size(), 10u);
    EXPECT_EQ(Tags(members), (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    const CObjList pasted(std::next(members.begin(), 5), members.end());
    std::vector<GUID> guids;
    for (const TestRect* r : originals) guids.push_back(r->m_guid);
    int i = 0;
    for (const CDrawObj* clone : pasted) {
        SCOPED_TRACE(i);
        ExpectRectNear(clone->GetWorldBounds(), Gdiplus::RectF(30.0f * i + 10, 5.0f * i + 10, 20, 10), 0.01f);
        EXPECT_EQ(std::count(guids.begin(), guids.end(), clone->m_guid), 0);
        guids.push_back(clone->m_guid);
        ++i;
    }

    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    auto* group = dynamic_cast<CDrawCombo*>(Layer()->m_lstSelection.front());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_nObjectKind, 3);
    EXPECT_EQ(group->m_lstMembers, CObjList(pasted.rbegin(), pasted.rend()));
    for (const CDrawObj* figure : members) EXPECT_EQ(figure->IsSelected(), figure == pasted.back());
    ExpectRectNear(group->GetWorldBounds(), Gdiplus::RectF(10, 10, 140, 30), 0.01f);

    ASSERT_EQ(Layer()->m_lstUndoTitles.size(), steps + 1);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "添加图形");
    ASSERT_EQ(Layer()->Undo(), 1);
    EXPECT_EQ(Layer()->m_lstMembers, CObjList(members.begin(), std::next(members.begin(), 5)));
    EXPECT_EQ(Layer()->m_lstSelection, CObjList{originals.back()});
    ASSERT_EQ(Layer()->Redo(), 1);
    EXPECT_EQ(Layer()->m_lstMembers, members);
    EXPECT_EQ(Layer()->m_lstSelection, CObjList{pasted.back()});
}
