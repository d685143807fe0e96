/*
 * Checks how a selection group rearranges its members, with small rectangles whose results can be
 * worked out by hand. Most tests build a Selection, call one operation and read the members back
 * through r. Distribute, the alignments and MakeSameSize change the members at once, whereas turns
 * and mirrors gather in the group's own transform until ApplyTransformToMembers hands them down.
 * Which members are focused decides the reference for aligning and sizing, so a test sets the
 * focus before such a call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/model/DrawComboSel.h"
#include "ModelTestShapes.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// A free selection group that owns its members (as a tool's copy does).
struct Selection {
    std::unique_ptr<CDrawComboSel> sel = std::make_unique<CDrawComboSel>(nullptr);
    // Plain pointers in the order of construction, valid as long as sel lives; r[i] is also the
    // group's member i.
    std::vector<TestRect*> r;

    explicit Selection(std::initializer_list<RectF> rects) {
        int tag = 0;
        for (const RectF& rc : rects) {
            r.push_back(MakeRect(sel.get(), rc.X, rc.Y, rc.Width, rc.Height, tag++));
            sel->AddMember(r.back());
        }
        // The group's bounds come from its members, so they are rebuilt once all of them are in.
        sel->RecalcPath();
    }
    void Focus(std::initializer_list<int> which) {
        // Clearing every member first makes a call replace the earlier focus; an empty list leaves
        // nothing focused.
        for (TestRect* m : r) m->Select(0);
        for (int i : which) r[static_cast<size_t>(i)]->Select(1);
    }
};

}  // namespace

TEST(DrawComboSel, DistributeExamples) {
    struct Case {
        const char* name;
        int mode;
        std::vector<float> tops;
        std::vector<float> expected;
    };
    // All members are 10 high, so gaps, tops, centres and bottoms agree on 25 for the middle one:
    // by gaps, 0 and 30 average 15, and 0 + 10 + 15 = 25. With tops 0 and 51 the step 25.5 is cut
    // to 25, which puts the last member at 50, so the far end is not pinned. In the unsorted case
    // the places follow the coordinates, while the results stay listed in member order.
    const Case cases[] = {
        {"gaps", 0, {0, 10, 50}, {0, 25, 50}},
        {"tops", 1, {0, 10, 50}, {0, 25, 50}},
        {"tops, truncated step", 1, {0, 10, 51}, {0, 25, 50}},
        {"bottoms", 3, {0, 10, 50}, {0, 25, 50}},
        {"centres", 2, {0, 10, 50}, {0, 25, 50}},
        {"unsorted", 1, {50, 0, 10}, {50, 0, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Selection s({RectF(0, c.tops[0], 10, 10), RectF(20, c.tops[1], 10, 10), RectF(40, c.tops[2], 10, 10)});
        s.sel->Distribute(c.mode);
        for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(s.r[i]->GetPosition().Y, c.expected[i]) << i;
    }
}

TEST(DrawComboSel, DistributeAlongXUsesTheHorizontalCoordinates) {
    Selection s({RectF(0, 0, 10, 5), RectF(10, 0, 10, 5), RectF(50, 0, 10, 5)});
    s.sel->Distribute(4);  // horizontal gaps: 0 and 30, step 15
    EXPECT_FLOAT_EQ(s.r[1]->GetPosition().X, 25);
    EXPECT_FLOAT_EQ(s.r[2]->GetPosition().X, 50);
    // Spreading along X must leave the other coordinate alone.
    for (TestRect* m : s.r) EXPECT_FLOAT_EQ(m->GetPosition().Y, 0);
}

TEST(DrawComboSel, DistributeNeedsThreeMembersAndAKnownMode) {
    Selection two({RectF(0, 0, 10, 10), RectF(0, 30, 10, 10)});
    two.sel->Distribute(1);
    EXPECT_FLOAT_EQ(two.r[1]->GetPosition().Y, 30);
    Selection three({RectF(0, 0, 10, 10), RectF(0, 10, 10, 10), RectF(0, 50, 10, 10)});
    // Spacing by tops would bring the middle member to 25; it stays at 10 because mode 8 is
    // ignored.
    three.sel->Distribute(8);
    EXPECT_FLOAT_EQ(three.r[1]->GetPosition().Y, 10);
}

// Pins down how ties fall: the sort is not stable, and for keys 500, 500, 900 the second record
// comes out ahead of the first. A stable sort put in its place would fail here.
TEST(DrawComboSel, EqualKeysSortInTheOrderOfTheSortProcedure) {
    auto order = [](std::vector<int> keys) {
        // The list only supplies distinct positions; the distance from its start tells which input
        // record ended up where.
        CObjList dummy(keys.size());
        std::vector<CDrawComboSel::DistList> records;
        int i = 0;
        for (auto it = dummy.begin(); it != dummy.end(); ++it) records.push_back({keys[static_cast<size_t>(i++)], it});
        CDrawComboSel::SortDistList(records, 0, static_cast<int>(records.size()));
        std::vector<int> names;
        for (const auto& rec : records) names.push_back(static_cast<int>(std::distance(dummy.begin(), rec.pos)));
        return names;
    };
    EXPECT_EQ(order({500, 500, 900}), (std::vector<int>{1, 0, 2}));  // b, a, c
    EXPECT_EQ(order({500, 900, 500}), (std::vector<int>{2, 0, 1}));  // c, a, b
    EXPECT_EQ(order({3, 1, 2, 0}), (std::vector<int>{3, 1, 2, 0}));
}

TEST(DrawComboSel, AlignToTheFocusedMember) {
    struct Case {
        const char* name;
        void (CDrawComboSel::*op)();
        std::vector<int> focus;
        std::vector<RectF> expected;
    };
    // Members: (0,0,10,10), (20,20,20,10), (50,5,10,30).
    const Case cases[] = {
        {"left, first focused", &CDrawComboSel::AlignLeft, {1, 2},
         {RectF(20, 0, 10, 10), RectF(20, 20, 20, 10), RectF(50, 5, 10, 30)}},
        {"right, last focused", &CDrawComboSel::AlignRight, {1, 2},
         {RectF(50, 0, 10, 10), RectF(20, 20, 20, 10), RectF(50, 5, 10, 30)}},
        {"top, last focused", &CDrawComboSel::AlignTop, {0, 2},
         {RectF(0, 0, 10, 10), RectF(20, 5, 20, 10), RectF(50, 5, 10, 30)}},
        {"bottom, none focused: the head", &CDrawComboSel::AlignBottom, {},
         {RectF(0, 0, 10, 10), RectF(20, 0, 20, 10), RectF(50, -20, 10, 30)}},
        {"vertical centre", &CDrawComboSel::AlignVCenter, {1},
         {RectF(0, 20, 10, 10), RectF(20, 20, 20, 10), RectF(50, 10, 10, 30)}},
        {"horizontal centre", &CDrawComboSel::AlignHCenter, {2},
         {RectF(50, 0, 10, 10), RectF(45, 20, 20, 10), RectF(50, 5, 10, 30)}},
        {"vertical centre, none focused", &CDrawComboSel::AlignVCenter, {},
         {RectF(0, 0, 10, 10), RectF(20, 20, 20, 10), RectF(50, 5, 10, 30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Selection s({RectF(0, 0, 10, 10), RectF(20, 20, 20, 10), RectF(50, 5, 10, 30)});
        // Focus takes an initializer list and the case holds a vector, so the focus is cleared
        // here and set member by member below.
        s.Focus({});
        for (int i : c.focus) s.r[static_cast<size_t>(i)]->Select(1);
        ((*s.sel).*c.op)();
        for (size_t i = 0; i < 3; ++i) ExpectRectNear(s.r[i]->GetWorldBounds(), c.expected[i]);
    }
}

TEST(DrawComboSel, SameSizeTakesTheFocusedMembersSize) {
    Selection s({RectF(0, 0, 10, 10), RectF(20, 20, 20, 40)});
    s.Focus({1});
    // Mode 1 takes over the height and keeps the width at 10; mode 2 then brings the width to 20.
    s.sel->MakeSameSize(1);
    ExpectRectNear(s.r[0]->GetWorldBounds(), RectF(0, 0, 10, 40));
    s.sel->MakeSameSize(2);
    ExpectRectNear(s.r[0]->GetWorldBounds(), RectF(0, 0, 20, 40));
    s.Focus({});
    s.sel->MakeSameSize(0);  // nothing focused: nothing happens
    ExpectRectNear(s.r[0]->GetWorldBounds(), RectF(0, 0, 20, 40));
}

TEST(DrawComboSel, HandlesLieOutsideTheBounds) {
    CDrawComboSel sel(nullptr);
    sel.m_rcBound = sel.m_rcReference = RectF(100, 100, 50, 20);
    sel.m_ptRotateCenter = PointF(125, 110);
    sel.m_bPlaced = 1;
    // Handles stand 15 outside the bounds: handle 1 at 100 - 15 = 85 both ways, handle 5 at 150 +
    // 15 and 120 + 15. Handle 9 is the rotation centre, handle 10 lies 35 above the top edge, and
    // the unknown number 11 gives the origin.
    struct { int n; PointF p; } cases[] = {{1, {85, 85}}, {5, {165, 135}}, {9, {125, 110}}, {10, {125, 65}},
                                           {4, {165, 110}}, {11, {0, 0}}};
    for (const auto& c : cases) {
        const PointF h = sel.GetHandle(c.n, 0);
        EXPECT_NEAR(h.X, c.p.X, 1e-4) << c.n;
        EXPECT_NEAR(h.Y, c.p.Y, 1e-4) << c.n;
    }
    // The same margin is taken off again when dragging: 200 - 15 = 185 is the new right edge,
    // hence the width 85.
    sel.MoveHandleTo(4, PointF(200, 110), 0);
    ExpectRectNear(sel.GetPosition(), RectF(100, 100, 85, 20));
}

TEST(DrawComboSel, QuarterTurnsAndMirrorsAboutTheCentre) {
    Selection s({RectF(0, 0, 40, 10), RectF(0, 30, 10, 10)});  // bounds (0,0,40,40), centre (20,20)
    s.sel->Rotate90();
    // The bounds are square, so a quarter turn leaves them unchanged; only the members show its
    // direction. The top strip becomes the right one, a clockwise turn with y pointing down.
    ExpectRectNear(s.sel->GetWorldBounds(), RectF(0, 0, 40, 40));
    s.sel->ApplyTransformToMembers(1);
    ExpectRectNear(s.r[0]->GetWorldBounds(), RectF(30, 0, 10, 40));
    s.sel->Rotate90Back();
    s.sel->ApplyTransformToMembers(1);
    ExpectRectNear(s.r[0]->GetWorldBounds(), RectF(0, 0, 40, 10));

    s.sel->MirrorVertical();  // top to bottom
    s.sel->ApplyTransformToMembers(1);
    ExpectRectNear(s.r[0]->GetWorldBounds(), RectF(0, 30, 40, 10));
    ExpectRectNear(s.r[1]->GetWorldBounds(), RectF(0, 0, 10, 10));
    s.sel->MirrorHorizontal();  // left to right
    s.sel->ApplyTransformToMembers(1);
    ExpectRectNear(s.r[1]->GetWorldBounds(), RectF(30, 0, 10, 10));

    // The preceding call has folded the transform into the members and reset it, so identity here
    // means that the locked turn added nothing.
    s.sel->m_nLockFlags |= LOCK_ROTATE;
    s.sel->Rotate90();
    EXPECT_TRUE(s.sel->m_matTransform.IsIdentity());
}

TEST(DrawComboSel, CloneCopiesEveryMemberAndTheFocus) {
    Selection s({RectF(0, 0, 10, 10), RectF(20, 0, 10, 10)});
    s.Focus({1});
    // The second argument asks for the GUIDs to be kept, which the comparisons below rely on.
    std::unique_ptr<CDrawObj> copy(s.sel->Clone(nullptr, 1));
    auto* c = dynamic_cast<CDrawComboSel*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_nObjectKind, 3);
    EXPECT_EQ(c->m_guid, s.sel->m_guid);
    ASSERT_EQ(c->GetMemberCount(), 2);
    EXPECT_EQ(c->GetMemberAt(1)->m_guid, s.r[1]->m_guid);
    EXPECT_TRUE(c->GetMemberAt(1)->IsSelected());
    EXPECT_FALSE(c->GetMemberAt(0)->IsSelected());
    // A copied member must point to the copy as its parent, not to the group it was cloned from.
    EXPECT_EQ(c->GetMemberAt(0)->m_pCanvas, c);
}
