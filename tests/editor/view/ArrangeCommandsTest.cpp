// The view's arrange commands (stacking order, groups, the selection-wide transforms, the combos and
// the multi-step undo) on a view without a window.
#include "ViewTestUtil.h"

#include <cmath>

#include <wx/event.h>

#include "editor/view/DrawTool.h"
#include "editor/view/ViewCommands.h"

using ViewCmd::Cmd;

namespace {

bool Enabled(wxEvtHandler& view, int id) {
    wxUpdateUIEvent ev(id);
    view.ProcessEvent(ev);
    return ev.GetSetEnabled() && ev.GetEnabled();
}

void Send(wxEvtHandler& view, int id, const wxString& text = {}) {
    wxCommandEvent ev(wxEVT_MENU, id);
    ev.SetString(text);
    view.ProcessEvent(ev);
}

struct ArrangeTest : ViewTest {
    using ViewTest::AddRect;
    using ViewTest::Layer;
    // Three figures, bottom to top.
    void AddThree() {
        a = AddRect(0, 0, 40, 40);
        b = AddRect(100, 20, 30, 30);
        c = AddRect(50, 80, 20, 50);
    }
    std::vector<CDrawObj*> Members() const { return {Layer()->m_lstMembers.begin(), Layer()->m_lstMembers.end()}; }
    TestRect *a = nullptr, *b = nullptr, *c = nullptr;
};

}  // namespace

// Which commands each layer state enables.
TEST_F(ArrangeTest, EnableRules) {
    const int ids[] = {Cmd(32841), Cmd(32842), Cmd(32843), Cmd(32844), Cmd(32901), Cmd(32902),
                       Cmd(33006), Cmd(33016), Cmd(33053), Cmd(33017), Cmd(33023)};
    struct Case {
        const char* state;
        void (*setup)(ArrangeTest&);
        const char* expected;  // one character per id above
    };
    const Case cases[] = {
        {"empty layer", [](ArrangeTest&) {}, "00000000000"},
        {"nothing selected", [](ArrangeTest& t) { t.AddThree(); }, "00000000000"},
        {"top figure", [](ArrangeTest& t) { t.AddThree(); t.Layer()->AddToSelection(t.c); }, "01010000011"},
        {"bottom figure", [](ArrangeTest& t) { t.AddThree(); t.Layer()->AddToSelection(t.a); }, "10100000011"},
        {"middle figure", [](ArrangeTest& t) { t.AddThree(); t.Layer()->AddToSelection(t.b); }, "11110000011"},
        {"single figure", [](ArrangeTest& t) { t.Layer()->AddToSelection(t.AddRect(0, 0, 5, 5)); }, "00000000011"},
        {"two figures", [](ArrangeTest& t) { t.AddThree(); t.Layer()->AddToSelection(t.a); t.Layer()->AddToSelection(t.b); },
         "00001011111"},
        {"a group",
         [](ArrangeTest& t) {
             t.AddThree();
             t.Layer()->AddToSelection(t.a);
             t.Layer()->AddToSelection(t.b);
             t.Layer()->GroupSelection();
         },
         "01010100011"},  // the new group is the top figure
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.state);
        TearDown();
        SetUp();
        cs.setup(*this);
        std::string got;
        for (int id : ids) got += Enabled(*m_view, id) ? '1' : '0';
        EXPECT_EQ(got, cs.expected);
    }
}

TEST_F(ArrangeTest, StackingOrderAndGroupsAreOneStepEach) {
    AddThree();
    Layer()->AddToSelection(a);
    Send(*m_view, Cmd(32841));  // to the top
    EXPECT_EQ(Members(), (std::vector<CDrawObj*>{b, c, a}));
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), 4u);
    Send(*m_view, Cmd(32841));  // disabled now: nothing happens
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), 4u);
    Send(*m_view, Cmd(32844));  // one down
    EXPECT_EQ(Members(), (std::vector<CDrawObj*>{b, a, c}));

    Send(*m_view, ViewCmd::kEditSelectAll);
    Send(*m_view, Cmd(32901));
    ASSERT_EQ(Layer()->m_lstMembers.size(), 1u);
    EXPECT_EQ(Layer()->m_lstMembers.front()->m_nObjectKind, 2);
    Send(*m_view, Cmd(32902));
    EXPECT_EQ(Layer()->m_lstMembers.size(), 3u);
    EXPECT_TRUE(m_services.m_messages.empty());
}

// The undo drop-down replays as many steps as picked, and stops where the history ends.
TEST_F(ArrangeTest, MultiStepUndoStopsAtTheEndOfTheHistory) {
    AddThree();
    std::list<std::string> names;
    m_view->GetUndoNames(names);
    EXPECT_EQ(names.size(), 3u);
    m_doc->Modify(false);
    EXPECT_EQ(m_view->UndoRedoSteps(ViewCmd::kEditUndo, 2), 2);
    EXPECT_EQ(Layer()->m_lstMembers.size(), 1u);
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_view->UndoRedoSteps(ViewCmd::kEditUndo, 4), 1);
    EXPECT_TRUE(Layer()->m_lstMembers.empty());
    EXPECT_EQ(m_view->UndoRedoSteps(ViewCmd::kEditUndo, 4), 0);
    m_view->GetRedoNames(names);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(m_view->UndoRedoSteps(ViewCmd::kEditRedo, 5), 3);
    EXPECT_EQ(Layer()->m_lstMembers.size(), 3u);
    EXPECT_EQ(m_view->UndoRedoSteps(Cmd(32841), 5), 0);  // no undo button
}

// Align of three figures: one step "调整位置  多个图形"; the others move onto the focused one; undo
// restores all three exactly and redo the aligned ones.
TEST_F(ArrangeTest, AlignOfThreeIsOneStepAndUndoRestoresAllThree) {
    struct Case {
        int command;
        float (*edge)(const Gdiplus::RectF&);
    };
    const Case cases[] = {
        {Cmd(33006), [](const Gdiplus::RectF& r) { return r.X; }},
        {Cmd(33007), [](const Gdiplus::RectF& r) { return r.GetRight(); }},
        {Cmd(33008), [](const Gdiplus::RectF& r) { return r.Y; }},
        {Cmd(33009), [](const Gdiplus::RectF& r) { return r.GetBottom(); }},
        {Cmd(33010), [](const Gdiplus::RectF& r) { return r.X + r.Width / 2; }},
        {Cmd(33011), [](const Gdiplus::RectF& r) { return r.Y + r.Height / 2; }},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(ViewCmd::Number(cs.command));
        TearDown();
        SetUp();
        AddThree();
        Send(*m_view, ViewCmd::kEditSelectAll);
        const std::vector<std::vector<uint8_t>> before = {Stored(*a), Stored(*b), Stored(*c)};
        // The reference is the focused member of the selection group.
        auto* group = dynamic_cast<CDrawCombo*>(Layer()->m_lstSelection.front());
        ASSERT_NE(group, nullptr);
        const CDrawObj* focused = nullptr;
        for (CDrawObj* m : group->m_lstMembers)
            if (m->IsSelected()) focused = m;
        ASSERT_NE(focused, nullptr);
        const float reference = cs.edge(focused->GetWorldBounds());

        Send(*m_view, cs.command);
        ASSERT_EQ(Layer()->m_lstUndoTitles.size(), 4u);
        EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "调整位置  多个图形");
        for (CDrawObj* m : Members()) EXPECT_NEAR(cs.edge(m->GetWorldBounds()), reference, 0.01);
        EXPECT_EQ(m_view->GetTool()->m_pWorking->GetMemberCount(), 0);

        ASSERT_EQ(Layer()->Undo(), 1);
        const std::vector<CDrawObj*> restored = Members();
        ASSERT_EQ(restored, (std::vector<CDrawObj*>{a, b, c}));
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Stored(*restored[i]), before[i]) << i;
    }
}

// Same size, spacing, mirror and the quarter turns: one step each when two or more are selected; on
// a single figure only the turns and the mirrors act.
TEST_F(ArrangeTest, SelectionTransformsRecordOneStepOrNothing) {
    AddThree();
    Send(*m_view, ViewCmd::kEditSelectAll);
    size_t steps = Layer()->m_lstUndoTitles.size();
    for (int id : {Cmd(33014), Cmd(33015), Cmd(33016), Cmd(33050), Cmd(33057), Cmd(33017), Cmd(33018), Cmd(33022), Cmd(33023)}) {
        SCOPED_TRACE(ViewCmd::Number(id));
        Send(*m_view, id);
        EXPECT_EQ(Layer()->m_lstUndoTitles.size(), ++steps);
        EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "调整位置  多个图形");
        EXPECT_EQ(Layer()->m_lstMembers.size(), 3u);
    }
    // Same width took the focused member's width.
    // A single figure: the group commands do nothing; the turns and the mirrors are one step
    // "调整位置" each.
    Layer()->ClearSelection();
    CDrawObj* single = Layer()->m_lstMembers.back();
    Layer()->AddToSelection(single);
    CDrawTool* tool = m_view->GetTool();
    EXPECT_EQ(tool->AlignLeft(), 0);
    EXPECT_EQ(tool->SpaceEqually(3), 0);
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps);
    const Gdiplus::RectF start = single->GetWorldBounds();
    Send(*m_view, Cmd(33022));
    Send(*m_view, Cmd(33023));
    Send(*m_view, Cmd(33017));
    Send(*m_view, Cmd(33018));
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps + 4);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "调整位置");
    const Gdiplus::RectF end = Layer()->m_lstMembers.back()->GetWorldBounds();
    EXPECT_NEAR(end.X, start.X, 0.01);
    EXPECT_NEAR(end.Y, start.Y, 0.01);
    EXPECT_NEAR(end.Width, start.Width, 0.01);
    EXPECT_NEAR(end.Height, start.Height, 0.01);
}

// An edit and its undo leave the view where it was. A thousand figures reach far right of the page and
// the window is scrolled among them: aligning them all to the left takes them off that reach, and its
// undo brings them back; neither scrolls the window.
TEST_F(ArrangeTest, AnAlignAndItsUndoLeaveTheViewWhereItWas) {
    m_view->SetClientSize(wxSize(1130, 700));
    for (int i = 0; i < 1000; ++i) {
        TestRect* r = MakeRect(Layer(), float(i % 400) * 10, float(i / 400) * 10, 6, 6);
        Layer()->AppendMember(r);
    }
    m_view->SetModified();
    const CPoint start = m_view->GetScrollPosition();
    m_view->ScrollToPosition(CPoint(start.x + 900, start.y + 150));
    const CPoint scrolled = m_view->GetScrollPosition();
    ASSERT_EQ(scrolled.x, start.x + 900);
    // Where the window shows the point (785, 20) of the drawing. (The scroll bars' position may change
    // while the area beyond the window shrinks, the place in view does not.)
    const auto shown = [this] { return ToClient(785, 20); };
    const CPoint before = shown();
    Send(*m_view, ViewCmd::kEditSelectAll);
    Send(*m_view, Cmd(33006));
    ASSERT_EQ(Layer()->m_lstUndoTitles.front(), "调整位置  多个图形");
    EXPECT_LT(Layer()->m_lstMembers.back()->GetWorldBounds().X, 10.0f);  // all of them went left
    EXPECT_EQ(shown(), before);
    Send(*m_view, ViewCmd::kEditUndo);
    EXPECT_GT(Layer()->m_lstMembers.back()->GetWorldBounds().X, 100.0f);  // back
    EXPECT_EQ(m_view->GetScrollPosition(), scrolled);
    EXPECT_EQ(shown(), before);
    Send(*m_view, ViewCmd::kEditRedo);
    EXPECT_EQ(shown(), before);
}

TEST_F(ArrangeTest, SameWidthTakesTheFocusedMembersWidth) {
    AddThree();
    Send(*m_view, ViewCmd::kEditSelectAll);
    auto* group = dynamic_cast<CDrawCombo*>(Layer()->m_lstSelection.front());
    ASSERT_NE(group, nullptr);
    float width = -1;
    for (CDrawObj* m : group->m_lstMembers)
        if (m->IsSelected()) width = m->GetWorldBounds().Width;
    Send(*m_view, Cmd(33014));
    for (CDrawObj* m : Members()) EXPECT_NEAR(m->GetWorldBounds().Width, width, 0.01);
}

// "旋转角度" sets an absolute angle: twice is the same as once, whatever the angle was before.
TEST_F(ArrangeTest, SetAngleTwiceEqualsOnce) {
    Layer()->AddToSelection(AddRect(20, 30, 100, 60));
    Send(*m_view, Cmd(33022));  // a quarter turn first
    Send(*m_view, ViewCmd::kRotateAngle, "30");
    CDrawObj* once = Layer()->m_lstMembers.front();
    EXPECT_NEAR(once->GetPointAngle(), 30, 0.01);
    const auto bytesOnce = Stored(*once);
    EXPECT_EQ(Layer()->m_lstSelection.front(), once);
    Send(*m_view, ViewCmd::kRotateAngle, "30 度");
    EXPECT_EQ(Stored(*Layer()->m_lstMembers.front()), bytesOnce);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "调整位置");
    // Without text (the menu command) nothing happens.
    const size_t steps = Layer()->m_lstUndoTitles.size();
    Send(*m_view, ViewCmd::kRotateAngle);
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps);
}

// The nudge combo: the leading number is the step; text that is no number makes it 0 and the arrow
// keys then move nothing.
TEST_F(ArrangeTest, NudgeStepComesFromTheComboText) {
    EXPECT_DOUBLE_EQ(CDrawView::LeadingNumber("2.5mm"), 2.5);
    EXPECT_DOUBLE_EQ(CDrawView::LeadingNumber(" -3"), -3);
    EXPECT_DOUBLE_EQ(CDrawView::LeadingNumber("abc"), 0);
    EXPECT_DOUBLE_EQ(CDrawView::LeadingNumber(""), 0);
    Layer()->AddToSelection(AddRect(20, 30, 100, 60));
    Send(*m_view, ViewCmd::kNudgeDistance, "5");
    EXPECT_FLOAT_EQ(m_view->GetTool()->m_fNudgeStep, 5.0f);
    m_view->OnKeyDown(WXK_RIGHT);
    m_view->OnKeyDown(WXK_DOWN);
    Gdiplus::RectF r = Layer()->m_lstMembers.front()->GetWorldBounds();
    EXPECT_NEAR(r.X, 25, 0.01);
    EXPECT_NEAR(r.Y, 35, 0.01);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "调整位置");

    Send(*m_view, ViewCmd::kNudgeDistance, "abc");
    EXPECT_FLOAT_EQ(m_view->GetNudgeStep(), 0.0f);
    m_view->OnKeyDown(WXK_LEFT);
    m_view->NudgeSelection(0, kVkUp);
    r = Layer()->m_lstMembers.front()->GetWorldBounds();
    EXPECT_NEAR(r.X, 25, 0.01);
    EXPECT_NEAR(r.Y, 35, 0.01);
}

// A shadow nudge changes the shadow offset by the step, as one step.
TEST_F(ArrangeTest, ShadowNudgeMovesTheShadowByTheStep) {
    TestRect* r = AddRect(20, 30, 100, 60);
    Layer()->AddToSelection(r);
    const float x0 = r->m_shadow->GetXOffsert(), y0 = r->m_shadow->GetYOffsert();
    Send(*m_view, ViewCmd::kNudgeDistance, "4");
    m_view->NudgeSelection(2, kVkLeft);
    m_view->NudgeSelection(2, kVkDown);
    CDrawObj* moved = Layer()->m_lstMembers.front();
    EXPECT_FLOAT_EQ(moved->m_shadow->GetXOffsert(), x0 - 4);
    EXPECT_FLOAT_EQ(moved->m_shadow->GetYOffsert(), y0 + 4);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "调整位置");
}
