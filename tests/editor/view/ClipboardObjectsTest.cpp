// The private clipboard format and the view's paste of it, without the system clipboard.
#include "ViewTestUtil.h"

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
