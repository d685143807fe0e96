// Figure data read a number of figures at a time (CGroupRecordReader, CFigureDataReader), and a large
// stencil element dragged into a view: read while it is held, shown by its frame, placed whole at the
// release as a small one is placed.
#include "ViewTestUtil.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EveryKindDrawing.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DrawComboSel.h"
#include "editor/model/FigureDataReader.h"
#include "editor/view/DrawTool.h"
#include "editor/view/StencilDrag.h"
#include "editor/view/ToolView.h"
#include "platform/Archive.h"

namespace {

// The objects inside a group, however deeply nested.
size_t Objects(const CDrawCombo& group) {
    size_t count = 0;
    for (const CDrawObj* m : group.m_lstMembers) {
        ++count;
        if (auto* inner = dynamic_cast<const CDrawCombo*>(m)) count += Objects(*inner);
    }
    return count;
}

// Figure data read whole, stored again ("" when it could not be read).
std::vector<uint8_t> ReadWholeAndStore(const std::vector<uint8_t>& bytes) {
    CFigureDataReader reader(bytes);
    reader.Read(SIZE_MAX);
    std::unique_ptr<CDrawCombo> group = reader.TakeGroup();
    return group ? CDrawDoc::StoreFigureData(*group) : std::vector<uint8_t>();
}

// 'count' rectangles of 6 x 6 in rows of 100, 10 units apart, as the figure data of a stencil element.
std::vector<uint8_t> RectangleElement(CCanvas* layer, size_t count, const std::function<void(CDrawCombo&)>& more = {}) {
    CDrawCombo figures;
    for (size_t i = 0; i < count; ++i)
        figures.AddMember(MakeRect(&figures, float(i % 100) * 10, float(i / 100) * 10, 6, 6));
    if (more) more(figures);
    figures.RecalcPath();
    (void)layer;
    return CDrawDoc::StoreFigureData(figures);
}

class ElementReadTest : public ViewTest {
protected:
    // The figures of every kind, a group of them inside a group, inside the group of figure data.
    std::vector<uint8_t> NestedElementOfEveryKind() {
        EveryKind::Draw(*m_view);
        CCanvas* layer = Layer();
        CDrawCombo data;
        auto* inner = new CDrawCombo(&data);
        auto* innermost = new CDrawCombo(inner);
        for (CDrawObj* figure : layer->m_lstMembers) {
            inner->AddMember(figure->Clone(inner, 1));
            innermost->AddMember(figure->Clone(innermost, 1));
        }
        innermost->RecalcPath();
        inner->AddMember(innermost);
        inner->RecalcPath();
        data.AddMember(inner);
        data.AddMember(layer->m_lstMembers.front()->Clone(&data, 1));
        data.RecalcPath();
        return CDrawDoc::StoreFigureData(data);
    }
};

// Figure data read a few figures at a time gives the group that a reading at once gives, nested
// groups and every kind of figure included: stored again, the same bytes. Each step reads at most its
// figures (a member group and each of its own members count), the count known covers those still to
// come, and a group record without members is read at once.
TEST_F(ElementReadTest, ReadingInStepsGivesWhatReadingAtOnceGives) {
    const std::vector<uint8_t> bytes = NestedElementOfEveryKind();
    const std::vector<uint8_t> whole = ReadWholeAndStore(bytes);
    ASSERT_FALSE(whole.empty());
    // (Read at once and stored again, the data is as it was made.)
    EXPECT_EQ(whole, bytes);
    size_t total = 0;
    {
        CFigureDataReader reader(bytes);
        reader.Read(SIZE_MAX);
        std::unique_ptr<CDrawCombo> group = reader.TakeGroup();
        ASSERT_NE(group, nullptr);
        total = Objects(*group);
        EXPECT_EQ(reader.FiguresRead(), total);
    }
    ASSERT_GT(total, 60u);
    for (size_t step : {size_t(1), size_t(2), size_t(7), size_t(40)}) {
        SCOPED_TRACE(step);
        CFigureDataReader reader(bytes);
        EXPECT_FALSE(reader.IsOver());
        EXPECT_EQ(reader.FiguresRead(), 0u);
        size_t steps = 0, read = 0;
        while (!reader.Read(step)) {
            ++steps;
            EXPECT_LE(reader.FiguresRead(), read + step);
            EXPECT_GT(reader.FiguresRead(), read);
            read = reader.FiguresRead();
            EXPECT_GE(reader.FiguresKnown(), read);
            EXPECT_LE(reader.FiguresKnown(), total);
            ASSERT_LT(steps, total + 1);
        }
        EXPECT_EQ(reader.GetOutcome(), CFigureDataReader::Outcome::Read);
        EXPECT_EQ(reader.FiguresRead(), total);
        EXPECT_GE(steps, total / step - 1);
        std::unique_ptr<CDrawCombo> group = reader.TakeGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(CDrawDoc::StoreFigureData(*group), whole);
        EXPECT_EQ(reader.TakeGroup(), nullptr);  // handed over once
    }
    // A group without members: read with its own record.
    CDrawCombo empty;
    empty.SetBoundRect(Gdiplus::RectF(10, 20, 30, 40));
    CFigureDataReader reader(CDrawDoc::StoreFigureData(empty));
    EXPECT_TRUE(reader.IsOver());
    EXPECT_EQ(reader.GetOutcome(), CFigureDataReader::Outcome::Read);
}

// Data that breaks off, that is no figure data, or that nests groups deeper than a file may, fails
// in steps as it fails at once, at the step that meets the fault, and gives no group; figures beyond
// the drawing's reach are told apart.
TEST_F(ElementReadTest, BrokenDataFailsInStepsAsAtOnce) {
    const std::vector<uint8_t> bytes = NestedElementOfEveryKind();
    const auto outcome = [](const std::vector<uint8_t>& data, size_t step) {
        CFigureDataReader reader(data);
        while (!reader.Read(step)) {
        }
        EXPECT_EQ(reader.TakeGroup() != nullptr, reader.GetOutcome() == CFigureDataReader::Outcome::Read);
        return reader.GetOutcome();
    };
    using Outcome = CFigureDataReader::Outcome;
    for (size_t cut : {size_t(3), size_t(20), bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> broken(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        EXPECT_EQ(outcome(broken, SIZE_MAX), Outcome::Unreadable);
        EXPECT_EQ(outcome(broken, 3), Outcome::Unreadable);
    }
    EXPECT_EQ(outcome({'x', 'y'}, 1), Outcome::Unreadable);
    // Groups nested 64 deep are read; 65 deep are not.
    for (int depth : {64, 65}) {
        SCOPED_TRACE(depth);
        CDrawCombo top;
        CDrawCombo* at = &top;
        for (int i = 1; i < depth; ++i) {
            auto* inner = new CDrawCombo(at);
            inner->AddMember(MakeRect(inner, float(i), 0, 5, 5));
            at->AddMember(inner);
            at = inner;
        }
        top.RecalcPath();
        const std::vector<uint8_t> nested = CDrawDoc::StoreFigureData(top);
        const Outcome expected = depth <= 64 ? Outcome::Read : Outcome::Unreadable;
        EXPECT_EQ(outcome(nested, SIZE_MAX), expected);
        EXPECT_EQ(outcome(nested, 1), expected);
    }
    // An empty group whose matrix carries its rectangle some 1.9e11 units out.
    CDrawCombo far;
    auto* empty = new CDrawCombo(&far);
    empty->SetBoundRect(Gdiplus::RectF(400, 400, 10, 10));
    empty->m_matTransform.Scale(4.7e8f, 4.7e8f);
    for (int i = 0; i < 30; ++i) far.AddMember(MakeRect(&far, float(i) * 10, 0, 6, 6));
    far.AddMember(empty);
    const std::vector<uint8_t> beyond = CDrawDoc::StoreFigureData(far);
    EXPECT_EQ(outcome(beyond, SIZE_MAX), Outcome::BeyondReach);
    EXPECT_EQ(outcome(beyond, 4), Outcome::BeyondReach);
}

// A stencil element held by the pointer, as a stencil list offers it to the view under the pointer;
// with 'read', one that it reads itself since the press.
class HeldElement : public IStencilDragSource {
public:
    bool IsElementDragging() const override { return dragging; }
    const std::vector<uint8_t>& GetFigureData() const override { return figure; }
    CStencilElementRead* GetElementRead() override { return read.get(); }
    void EndElementDrag() override {
        dragging = false;
        read.reset();
    }
    bool dragging = true;
    std::vector<uint8_t> figure;
    std::unique_ptr<CStencilElementRead> read;
};

class LargeElementTest : public ElementReadTest {
protected:
    void SetUp() override {
        ElementReadTest::SetUp();
        m_view->OnActivateView(true, m_view, m_view);
    }
    void TearDown() override {
        IStencilDragSource::SetCurrent(nullptr);
        ElementReadTest::TearDown();
    }
    // The pointer comes into the view from the stencil list, holding the element.
    void Enter(HeldElement& held, CPoint at) {
        IStencilDragSource::SetCurrent(&held);
        m_view->OnMouseLeave();
        m_view->OnMouseMove(kMouseLeftButton, at);
    }
    static size_t LargeCount() {
        // Rectangles enough for CStencilElementRead::kLargeBytes of figure data.
        static const size_t count = [] {
            CDrawCombo one;
            one.AddMember(MakeRect(&one, 0, 0, 6, 6));
            one.RecalcPath();
            CDrawCombo none;
            const size_t each = CDrawDoc::StoreFigureData(one).size() - CDrawDoc::StoreFigureData(none).size();
            return CStencilElementRead::kLargeBytes / each + 100;
        }();
        return count;
    }
};

// A large element is taken over by its frame: the pointer's coming in reads none of its figures and
// places none, and the frame, the size of its figures' rectangle, follows the pointer. The release
// reads the rest and places the figures, centred on the release, as one step: where a small element
// dropped there lands.
TEST_F(LargeElementTest, ALargeElementIsDraggedByItsFrameAndPlacedWholeAtTheRelease) {
    HeldElement held;
    const size_t count = LargeCount();
    held.figure = RectangleElement(Layer(), count);
    ASSERT_GE(held.figure.size(), CStencilElementRead::kLargeBytes);
    Enter(held, CPoint(200, 150));
    EXPECT_TRUE(m_view->IsStencilDragIn());
    EXPECT_TRUE(m_view->IsStencilFrameShown());
    EXPECT_EQ(m_view->GetTool()->m_pWorking->GetMemberCount(), 0);
    EXPECT_TRUE(Layer()->m_lstMembers.empty());
    // The frame: the rectangles' extent (990 x 10 * rows - 4 units) at the zoom, centred on the pointer.
    // (Centred on the pointer snapped to the grid, as the drop is.)
    const auto frameAt = [this](CPoint pointer) {
        const Gdiplus::PointF snapped = m_view->SnapToGrid(Gdiplus::PointF(float(pointer.x), float(pointer.y)));
        const CPoint at(int(snapped.X), int(snapped.Y));
        const CRect frame = m_view->StencilFrameClientRect();
        EXPECT_LE(std::abs((frame.left + frame.right) / 2 - at.x), 1) << frame.left << " " << frame.right;
        EXPECT_LE(std::abs((frame.top + frame.bottom) / 2 - at.y), 1) << frame.top << " " << frame.bottom;
        return frame;
    };
    const CRect first = frameAt(CPoint(200, 150));
    CRect size(0, 0, 996, int((count - 1) / 100) * 10 + 6);
    m_view->DocToClient(size);
    EXPECT_NEAR(first.Width(), size.Width(), 1);
    EXPECT_NEAR(first.Height(), size.Height(), 1);
    m_view->OnMouseMove(kMouseLeftButton, CPoint(260, 190));
    frameAt(CPoint(260, 190));
    EXPECT_TRUE(Layer()->m_lstMembers.empty());
    // The release: the figures placed as one group, centred where a small element would be.
    const size_t steps = Layer()->m_lstUndoTitles.size();
    m_view->OnLButtonUp(0, CPoint(260, 190));
    EXPECT_FALSE(held.dragging);
    EXPECT_FALSE(m_view->IsStencilFrameShown());
    ASSERT_EQ(Layer()->m_lstMembers.size(), 1u);
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps + 1);
    auto* placed = dynamic_cast<CDrawCombo*>(Layer()->m_lstMembers.front());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->m_lstMembers.size(), count);
    const Gdiplus::PointF drop = m_view->SnapToGrid(Gdiplus::PointF(260, 190));
    std::unique_ptr<CDrawCombo> small = m_doc->ImportVuvuvaData(held.figure, drop.X, drop.Y, m_view);
    ASSERT_NE(small, nullptr);
    const Gdiplus::RectF a = CDrawCombo::PlacementBounds(*placed), b = CDrawCombo::PlacementBounds(*small);
    EXPECT_FLOAT_EQ(a.X, b.X);
    EXPECT_FLOAT_EQ(a.Y, b.Y);
    EXPECT_FLOAT_EQ(a.Width, b.Width);
    EXPECT_FLOAT_EQ(a.Height, b.Height);
    EXPECT_TRUE(m_services.m_messages.empty());
}

// The source's own read of a large element, read on while the element is held: the view follows it,
// and coming in again after the pointer left goes on with what was read.
TEST_F(LargeElementTest, TheReadGoesOnAcrossTheDragAndItsEntries) {
    HeldElement held;
    const size_t count = LargeCount();
    held.read = std::make_unique<CStencilElementRead>(RectangleElement(Layer(), count));
    const CFigureDataReader& reader = held.read->Reader();
    Enter(held, CPoint(200, 150));
    ASSERT_TRUE(m_view->IsStencilFrameShown());
    EXPECT_EQ(reader.FiguresRead(), 0u);  // the coming in read nothing
    held.read->ReadFor(0);
    const size_t read = reader.FiguresRead();
    EXPECT_GT(read, 0u);
    EXPECT_LT(read, count);
    m_view->OnMouseLeave();
    Enter(held, CPoint(220, 160));
    EXPECT_TRUE(m_view->IsStencilFrameShown());
    EXPECT_EQ(reader.FiguresRead(), read);
    while (!held.read->ReadFor(5)) {
    }
    m_view->OnMouseMove(kMouseLeftButton, CPoint(240, 170));
    EXPECT_TRUE(m_view->IsStencilFrameShown());
    m_view->OnLButtonUp(0, CPoint(240, 170));
    ASSERT_EQ(Layer()->m_lstMembers.size(), 1u);
    EXPECT_EQ(dynamic_cast<CDrawCombo*>(Layer()->m_lstMembers.front())->m_lstMembers.size(), count);
    EXPECT_EQ(held.read, nullptr);
}

// A large element that cannot be placed: one whose figures the reading finds beyond the drawing's
// reach ends the drag at the next move once the read has found it (the user told once), and one that
// only its move to the drop point would carry beyond reach is refused at the release, with the same
// message. Neither leaves a figure or a step.
TEST_F(LargeElementTest, ALargeElementBeyondReachIsRefusedOnceWithAMessage) {
    {
        SCOPED_TRACE("found while reading");
        HeldElement held;
        held.read = std::make_unique<CStencilElementRead>(RectangleElement(Layer(), LargeCount(), [](CDrawCombo& g) {
            auto* empty = new CDrawCombo(&g);
            empty->SetBoundRect(Gdiplus::RectF(400, 400, 10, 10));
            empty->m_matTransform.Scale(4.7e8f, 4.7e8f);
            g.AddMember(empty);
        }));
        Enter(held, CPoint(200, 150));
        ASSERT_TRUE(m_view->IsStencilFrameShown());
        while (!held.read->ReadFor(5)) {
        }
        EXPECT_TRUE(m_services.m_messages.empty());
        m_view->OnMouseMove(kMouseLeftButton, CPoint(210, 150));
        EXPECT_EQ(m_services.m_messages, std::vector<std::string>{CDrawDoc::kMsgDropBeyondReach});
        EXPECT_FALSE(m_view->IsStencilDragIn());
        EXPECT_FALSE(held.dragging);
        m_view->OnMouseMove(kMouseLeftButton, CPoint(220, 150));
        m_view->OnLButtonUp(0, CPoint(220, 150));
        EXPECT_EQ(m_services.m_messages.size(), 1u);
        EXPECT_TRUE(Layer()->m_lstMembers.empty());
        EXPECT_TRUE(Layer()->m_lstUndoTitles.empty());
    }
    m_services.m_messages.clear();
    {
        SCOPED_TRACE("carried beyond reach by the drop");
        HeldElement held;
        held.figure = RectangleElement(Layer(), LargeCount(), [](CDrawCombo& g) {
            TestRect* stretched = MakeRect(&g, 0, 0, 1, 10, 1);
            stretched->m_matTransform = Gdiplus::Matrix(1, 5e7f, 0, 1, 0, 0);
            g.AddMember(stretched);
        });
        Enter(held, CPoint(200, 150));
        ASSERT_TRUE(m_view->IsStencilFrameShown());
        m_view->OnLButtonUp(0, CPoint(200, 150));
        EXPECT_EQ(m_services.m_messages, std::vector<std::string>{CDrawDoc::kMsgDropBeyondReach});
        EXPECT_FALSE(m_view->IsStencilFrameShown());
        EXPECT_TRUE(Layer()->m_lstMembers.empty());
        EXPECT_TRUE(Layer()->m_lstUndoTitles.empty());
        EXPECT_EQ(m_view->GetTool()->m_pWorking->GetMemberCount(), 0);
    }
}

}  // namespace
