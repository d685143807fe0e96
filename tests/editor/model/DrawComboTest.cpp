#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "editor/model/Canvas.h"
#include "editor/model/DeviceContext.h"
#include "editor/model/DrawComboSel.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawRect.h"
#include "ModelTestShapes.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// outer: [r1, inner: [r2, r3], r4], the members' tags 1 to 4.
struct NestedGroup {
    std::unique_ptr<CDrawCombo> outer = std::make_unique<CDrawCombo>();
    CDrawCombo* inner = nullptr;
    TestRect* r[5] = {};

    NestedGroup() {
        inner = new CDrawCombo(outer.get());
        r[2] = MakeRect(inner, 10, 10, 20, 10, 2);
        r[3] = MakeRect(inner, 40, 5, 10, 30, 3);
        inner->AddObjects({r[2], r[3]});
        r[1] = MakeRect(outer.get(), 0, 0, 5, 5, 1);
        r[4] = MakeRect(outer.get(), 60, 60, 10, 10, 4);
        outer->AddObjects({r[1], inner, r[4]});
    }
};

// The record of a group with one member of the given kind (the member's own bytes left out).
std::vector<uint8_t> RecordWithKinds(std::initializer_list<int32_t> kinds) {
    CDrawCombo empty;
    CArchive ar;
    empty.CDrawObj::Serialize(ar);
    ar << static_cast<int32_t>(kinds.size());
    for (int32_t k : kinds) ar << k;
    return ar.GetBuffer();
}

}  // namespace

TEST(DrawCombo, NestedGroupStoredAndLoadedGivesTheSameTreeAndBytes) {
    ScopedTestKind kind;
    NestedGroup g;
    g.outer->RotateAt(0.3, 30, 30);  // an untransferred transform of the group is kept in its record
    const std::vector<uint8_t> bytes = Stored(*g.outer);
    ASSERT_EQ(bytes, Stored(*g.outer));  // storing is repeatable

    CDrawCombo loaded;
    CArchive in(bytes);
    loaded.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);

    ASSERT_EQ(loaded.GetMemberCount(), 3);
    EXPECT_EQ(loaded.GetMemberAt(1)->m_nObjectKind, 2);
    auto* innerCopy = dynamic_cast<CDrawCombo*>(loaded.GetMemberAt(1));
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_EQ(Tags(innerCopy->m_lstMembers), (std::vector<int>{2, 3}));
    EXPECT_EQ(Tags({loaded.GetMemberAt(0), loaded.GetMemberAt(2)}), (std::vector<int>{1, 4}));
    EXPECT_EQ(loaded.m_guid, g.outer->m_guid);
    EXPECT_EQ(innerCopy->GetMemberAt(1)->m_guid, g.r[3]->m_guid);
    // Every loaded member belongs to the group that reads it.
    EXPECT_EQ(innerCopy->m_pCanvas, &loaded);
    EXPECT_EQ(innerCopy->GetMemberAt(0)->m_pCanvas, innerCopy);
    EXPECT_EQ(Stored(loaded), bytes);
}

TEST(DrawCombo, EmptyGroupHasNothingToRebuildAndLoadsBackEmpty) {
    CDrawCombo group;
    EXPECT_EQ(group.RecalcPath(), 0);
    CDrawCombo loaded;
    CArchive in(Stored(group));
    loaded.Serialize(in);
    EXPECT_EQ(loaded.GetMemberCount(), 0);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

// Without members the union is the empty rectangle at (0, 0): a group's world bounds are the zero
// rectangle at its translated origin, and its shadow bounds that origin through the shear preview too,
// whatever rectangle the group itself holds.
TEST(DrawCombo, AnEmptyGroupsBoundsAreTheZeroRectangleAtItsTranslatedOrigin) {
    const struct {
        const char* name;
        Gdiplus::Matrix world, shadow;
        PointF origin;
    } cases[] = {
        {"unmoved", Gdiplus::Matrix(), Gdiplus::Matrix(), {0, 0}},
        {"moved", Gdiplus::Matrix(1, 0, 0, 1, 3, 4), Gdiplus::Matrix(), {3, 4}},
        {"turned a quarter and moved", Gdiplus::Matrix(0, 1, -1, 0, 10, -2), Gdiplus::Matrix(), {10, -2}},
        {"moved, a shear preview moving it further", Gdiplus::Matrix(2, 0, 0, 2, 1, 1),
         Gdiplus::Matrix(1, 0, 0.5f, 1, 5, 0), {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawCombo group;
        group.SetBoundRect(RectF(100, 200, 30, 40));
        group.m_matTransform = c.world;
        group.m_matShadow = c.shadow;
        ExpectRectNear(group.GetWorldBounds(), RectF(c.origin.X, c.origin.Y, 0, 0));
        PointF shadowOrigin;
        c.shadow.TransformPoints(&shadowOrigin);
        c.world.TransformPoints(&shadowOrigin);
        ExpectRectNear(group.GetShadowBounds(), RectF(shadowOrigin.X, shadowOrigin.Y, 0, 0));
    }
}

TEST(DrawCombo, AKindThatCannotBeMadeStopsTheLoadWithAFormatError) {
    ScopedTestKind kind;
    // Codes that name no class, and a known code whose class has not registered.
    for (int32_t bad : {0, 1, 12, 14, 24, 31, 32, 38, 39, 44, -1, 5}) {
        SCOPED_TRACE(bad);
        std::vector<uint8_t> bytes = RecordWithKinds({bad});
        CDrawCombo loaded;
        CArchive in(bytes);
        try {
            loaded.Serialize(in);
            ADD_FAILURE() << "loaded a member of kind " << bad;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
        }
        EXPECT_EQ(loaded.GetMemberCount(), 0);
    }
}

TEST(DrawCombo, MembersReadBeforeABadKindStayInTheGroup) {
    ScopedTestKind kind;
    CDrawCombo group;
    group.AddMember(MakeRect(&group, 0, 0, 1, 1, 7));
    std::vector<uint8_t> bytes = Stored(group);
    // Change the member count to 2 and append a second entry of kind 12.
    CDrawCombo probe;
    const size_t countAt = Stored(probe).size() - 4;
    bytes[countAt] = 2;
    CArchive tail;
    tail << int32_t{12};
    bytes.insert(bytes.end(), tail.GetBuffer().begin(), tail.GetBuffer().end());

    CDrawCombo loaded;
    CArchive in(bytes);
    EXPECT_THROW(loaded.Serialize(in), CArchiveException);
    EXPECT_EQ(Tags(loaded.m_lstMembers), (std::vector<int>{7}));
}

TEST(DrawCombo, MemberCountsAreBoundedByTheInput) {
    for (int32_t count : {int32_t{-1}, int32_t{0x7FFFFFFF}, int32_t{1000}}) {
        SCOPED_TRACE(count);
        CDrawCombo empty;
        CArchive ar;
        empty.CDrawObj::Serialize(ar);
        ar << count << int32_t{2};
        CDrawCombo loaded;
        CArchive in(ar.GetBuffer());
        try {
            loaded.Serialize(in);
            ADD_FAILURE();
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
        }
    }
}

TEST(DrawCombo, DeeplyNestedGroupsFailCleanly) {
    auto load = [](int depth) {
        auto root = std::make_unique<CDrawCombo>();
        CDrawCombo* at = root.get();
        for (int i = 0; i < depth; ++i) {
            auto* g = new CDrawCombo(at);
            at->AddMember(g);
            at = g;
        }
        CDrawCombo loaded;
        CArchive in(Stored(*root));
        loaded.Serialize(in);
    };
    EXPECT_NO_THROW(load(20));
    try {
        load(200);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
    }
}

TEST(DrawCombo, AttributeSettersReachTheMembersTheGroupForwardsThemTo) {
    struct Case {
        const char* name;
        std::function<void(CDrawObj&)> set;
        std::function<uint32_t(const CDrawObj&)> read;
        bool outer, inner, nested, direct;  // which objects change
    };
    auto fillColour = [](const CDrawObj& o) { return o.m_fill->m_Brush.GetFillColor().GetValue(); };
    auto lineWidth = [](const CDrawObj& o) { return static_cast<uint32_t>(o.m_line->GetLineWidth()); };
    auto fillType = [](const CDrawObj& o) { return static_cast<uint32_t>(o.m_fill->GetFillType() + 10); };
    const Case cases[] = {
        {"SetFillColor", [](CDrawObj& o) { o.SetFillColor(0x0000FF); }, fillColour, true, true, true, true},
        {"SetFillAlpha", [](CDrawObj& o) { o.SetFillAlpha(17); }, fillColour, true, false, false, false},
        {"SetLineWidth", [](CDrawObj& o) { o.SetLineWidth(7); }, lineWidth, true, true, true, true},
        {"SetLine", [](CDrawObj& o) { LineStruct l; l.SetLineWidth(9); o.SetLine(l); }, lineWidth,
         true, true, true, true},
        {"SetFill", [](CDrawObj& o) { FillStruct f; f.SetFillType(2); o.SetFill(f); }, fillType,
         true, true, false, true},
        {"SetTexture", [](CDrawObj& o) { o.SetTexture(TextureStruct()); }, fillType, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NestedGroup g;
        const uint32_t before[4] = {c.read(*g.outer), c.read(*g.inner), c.read(*g.r[2]), c.read(*g.r[1])};
        c.set(*g.outer);
        const uint32_t after[4] = {c.read(*g.outer), c.read(*g.inner), c.read(*g.r[2]), c.read(*g.r[1])};
        EXPECT_EQ(after[0] != before[0], c.outer);
        EXPECT_EQ(after[1] != before[1], c.inner);
        EXPECT_EQ(after[2] != before[2], c.nested);
        EXPECT_EQ(after[3] != before[3], c.direct);
    }
}

TEST(DrawCombo, ColourSettersKeepEveryMembersOwnAlpha) {
    NestedGroup g;
    g.r[2]->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(0x40, 1, 2, 3));
    g.outer->SetFillColor(0x00332211);  // red 0x11, green 0x22, blue 0x33
    EXPECT_EQ(g.r[2]->m_fill->m_Brush.GetFillColor().GetValue(), 0x40112233u);
}

TEST(DrawCombo, HandleSizeReachesDirectMembersOnly) {
    NestedGroup g;
    g.outer->SetHandleSize(7.0f);
    EXPECT_EQ(g.outer->m_fHandleSize, 7.0f);
    EXPECT_EQ(g.inner->m_fHandleSize, 7.0f);
    EXPECT_EQ(g.r[1]->m_fHandleSize, 7.0f);
    EXPECT_EQ(g.r[2]->m_fHandleSize, 3.0f);
}

TEST(DrawCombo, ResizingScalesARotatedMemberAlongItsOwnAxes) {
    CDrawCombo group;
    TestRect* r = MakeRect(&group, 0, 0, 40, 10);
    r->RotateAt(std::acos(-1.0) / 2, 20, 5);  // turned by a right angle about its centre
    group.AddObjects({r});
    ExpectRectNear(group.GetPosition(), RectF(15, -15, 10, 40));

    // Twice the width, the same height: the member's own height doubles, not its width.
    EXPECT_EQ(group.MoveTo(RectF(15, -15, 20, 40)), 1);
    EXPECT_NEAR(r->GetPosition().Width, 40, 1e-3);
    EXPECT_NEAR(r->GetPosition().Height, 20, 1e-3);
    ExpectRectNear(r->GetWorldBounds(), RectF(15, -15, 20, 40));
    EXPECT_EQ(group.MoveTo(RectF(15, -15, 20, 40)), 0);  // no change, nothing to do
}

TEST(DrawCombo, ResizingMovesUnrotatedMembersWithTheGroupsFrame) {
    CDrawCombo group;
    TestRect* a = MakeRect(&group, 0, 0, 10, 10);
    TestRect* b = MakeRect(&group, 30, 10, 10, 10);
    group.AddObjects({a, b});
    group.MoveTo(RectF(0, 0, 80, 40));  // x2 in both directions
    ExpectRectNear(a->GetWorldBounds(), RectF(0, 0, 20, 20));
    ExpectRectNear(b->GetWorldBounds(), RectF(60, 20, 20, 20));
}

TEST(DrawCombo, CloneKeepsGuidsOnlyWhenAsked) {
    NestedGroup g;
    for (int copyGuid : {0, 1}) {
        std::unique_ptr<CDrawObj> copy(g.outer->Clone(nullptr, copyGuid));
        auto* c = dynamic_cast<CDrawCombo*>(copy.get());
        ASSERT_NE(c, nullptr);
        auto* innerCopy = dynamic_cast<CDrawCombo*>(c->GetMemberAt(1));
        ASSERT_NE(innerCopy, nullptr);
        EXPECT_EQ(c->m_guid == g.outer->m_guid, copyGuid == 1);
        EXPECT_EQ(innerCopy->GetMemberAt(0)->m_guid == g.r[2]->m_guid, copyGuid == 1);
        EXPECT_EQ(Tags(innerCopy->m_lstMembers), (std::vector<int>{2, 3}));
        EXPECT_EQ(innerCopy->GetMemberAt(0)->m_pCanvas, innerCopy);
        EXPECT_EQ(c->GetMemberAt(1)->m_pCanvas, c);
    }
}

TEST(DrawCombo, FindsByGuidThroughNestedGroups) {
    NestedGroup g;
    EXPECT_EQ(g.outer->FindByGuid(g.r[3]->m_guid), g.r[3]);
    EXPECT_EQ(g.outer->FindByGuid(g.inner->m_guid), g.inner);
    EXPECT_EQ(g.outer->FindByGuid(g.outer->m_guid), nullptr);  // never the group itself

    // Taking out by GUID removes from the nested group's list, not from the outer one.
    CDrawObj* taken = g.outer->FindMemberById(g.r[2]->m_guid);
    ASSERT_EQ(taken, g.r[2]);
    delete taken;
    EXPECT_EQ(Tags(g.inner->m_lstMembers), (std::vector<int>{3}));
    EXPECT_EQ(g.outer->GetMemberCount(), 3);
}

TEST(DrawCombo, TakingOutByGuidDoesNotSearchSelectionGroups) {
    CDrawCombo outer;
    auto* sel = new CDrawComboSel(&outer);
    TestRect* r = MakeRect(sel, 0, 0, 1, 1);
    sel->AddMember(r);
    outer.AddMember(sel);
    EXPECT_EQ(outer.FindMemberById(r->m_guid), nullptr);
    EXPECT_EQ(outer.FindByGuid(r->m_guid), r);
}

TEST(DrawCombo, InsertAndRemoveByIndex) {
    CDrawCombo g;
    g.InsertMemberAt(0, MakeRect(&g, 0, 0, 1, 1, 1));  // into an empty list
    g.InsertMemberAt(1, MakeRect(&g, 0, 0, 1, 1, 3));
    g.InsertMemberAt(1, MakeRect(&g, 0, 0, 1, 1, 2));
    g.InsertMemberAt(0, MakeRect(&g, 0, 0, 1, 1, 0));
    EXPECT_EQ(Tags(g.m_lstMembers), (std::vector<int>{0, 1, 2, 3}));
    std::unique_ptr<CDrawObj> head(g.RemoveMemberAt(0));
    EXPECT_EQ(Tags({head.get()}), (std::vector<int>{0}));
    EXPECT_EQ(g.RemoveMemberAt(3), nullptr);
    EXPECT_EQ(g.GetMemberIndex(head.get()), -1);
}

TEST(DrawCombo, TransformsFoldIntoMembersAndBack) {
    CDrawCombo g;
    TestRect* r = MakeRect(&g, 0, 0, 10, 10);
    g.AddObjects({r});
    g.Scale(2.0, 3.0);
    ExpectRectNear(g.GetWorldBounds(), RectF(0, 0, 20, 30));
    g.ApplyTransformToMembers(1);
    EXPECT_TRUE(g.m_matTransform.IsIdentity());
    ExpectRectNear(r->GetWorldBounds(), RectF(0, 0, 20, 30));
    ExpectRectNear(g.GetPosition(), RectF(0, 0, 20, 30));
}

TEST(DrawCombo, SetRotationTurnsTheGroupByDegrees) {
    CDrawCombo g;
    g.AddObjects({MakeRect(&g, 0, 0, 20, 10)});
    g.SetRotation(90.0);
    ExpectRectNear(g.GetWorldBounds(), RectF(5, -5, 10, 20));
    g.m_nLockFlags |= LOCK_ROTATE;
    g.SetRotation(0.0);
    ExpectRectNear(g.GetWorldBounds(), RectF(5, -5, 10, 20));
}

TEST(DrawCombo, TheFactoryKnowsEveryStoredKindAndNoOther) {
    // The kinds a drawing file may hold, with the class each one stands for.
    const std::map<int, std::string> stored = {
        {2, "CDrawCombo"},       {3, "CDrawComboSel"},   {4, "CDrawRect"},       {5, "CDrawRoundRect"},
        {6, "CDrawDRoundRect"},  {7, "CDrawEllipse"},    {8, "CDrawDEllipse"},   {9, "CDrawPencil"},
        {10, "CDrawOleObj"},     {11, "CDrawCurve"},     {13, "CDrawLines"},     {15, "CDrawBezier"},
        {16, "CDrawPathText"},   {17, "CDrawTubal"},     {18, "CDrawMark"},      {19, "CDrawRoundMark"},
        {20, "CDrawArc"},        {21, "CDrawBracket"},   {22, "CDrawRoundText"}, {23, "CDrawLinkLine"},
        {25, "CDrawLineArc"},    {26, "CDrawPentacle"},  {27, "CDrawRandLine"},  {28, "CDrawDPloy"},
        {29, "CDrawGrid"},       {30, "CDrawCross"},     {33, "CDrawArrow"},     {34, "CDrawArcArrow"},
        {35, "CDraw4WayArrow"},  {36, "CDrawColumn"},    {37, "CDrawCube"},      {40, "CDrawText"},
        {41, "CDrawChar"},       {42, "CDrawDistAxis"},  {43, "CDrawDimension"},
    };
    for (int kind = -2; kind <= 46; ++kind) {
        SCOPED_TRACE(kind);
        const char* name = ObjectKindFactory::ClassName(kind);
        const auto it = stored.find(kind);
        if (it == stored.end()) {
            EXPECT_EQ(name, nullptr);
            EXPECT_FALSE(ObjectKindFactory::IsRegistered(kind));
            EXPECT_FALSE(ObjectKindFactory::Register<TestRect>(kind));  // no class may claim it
        } else {
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(std::string(name), it->second);
        }
    }
    // The groups are always readable and made for the reading group.
    CDrawCombo owner;
    for (int kind : {2, 3}) {
        std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(kind, &owner);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_nObjectKind, kind);
        EXPECT_EQ(made->m_pCanvas, &owner);
    }
}

TEST(DrawCombo, ResizingGivesAMemberAtFortyFiveDegreesTheMeanScale) {
    CDrawCombo group;
    TestRect* r = MakeRect(&group, 0, 0, 40, 10);
    r->RotateAt(std::acos(-1.0) / 4, 20, 5);
    group.AddObjects({r});
    const RectF before = group.GetPosition();
    const PointF centre(before.X + before.Width / 2, before.Y + before.Height / 2);

    // Twice as wide, as high as before: both of the member's own sides grow by the square root of two.
    EXPECT_EQ(group.MoveTo(RectF(before.X, before.Y, 2 * before.Width, before.Height)), 1);
    EXPECT_NEAR(r->GetPosition().Width, 40 * std::sqrt(2.0), 1e-2);
    EXPECT_NEAR(r->GetPosition().Height, 10 * std::sqrt(2.0), 1e-2);
    // Its centre keeps its proportional place in the group.
    const RectF world = r->GetWorldBounds();
    EXPECT_NEAR(world.X + world.Width / 2, before.X + 2 * (centre.X - before.X), 1e-2);
    EXPECT_NEAR(world.Y + world.Height / 2, centre.Y, 1e-2);
}

// The drag feedback of a large group, and its full pass through a window's repaint, draw the members
// that reach into the part of the window repainted; a small group, and a group with a transform of
// its own, draw all their members.
TEST(DrawCombo, TheOutlinesOfALargeGroupAreDrawnWhereTheyMeetTheClipBox) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "the figures" : "their outlines");
        CCanvas layer;
        const auto groupOf = [&](int count) {
            auto group = std::make_unique<CDrawCombo>(&layer);
            for (int i = 0; i < count; ++i) {
                auto* r = new CDrawRect(group.get());
                r->CreateRect(RectF(float(i % 20) * 12 + 2, float(i / 20) * 12 + 2, 8, 8));
                r->m_bPlaced = 1;
                group->AddMember(r);
            }
            group->RecalcPath();
            return group;
        };
        // Pixels on the left outline of the first figure (in the box) and of the last (outside it).
        const auto drawn = [full](CDrawCombo& group, const RectF* box, int x, int y) {
            Gdiplus::Bitmap surface(260, 260);
            Gdiplus::Graphics g(&surface);
            g.Clear(Gdiplus::Color(0xFFFFFFFF));
            CDC dc(g.GetCairo());
            dc.SetClipBox(box);
            if (full)
                group.Draw(&dc);
            else
                group.DrawOutlineOnlyInClip(&dc);
            Gdiplus::Color c;
            surface.GetPixel(x, y, &c);
            return c.GetValue() != 0xFFFFFFFFu;
        };
        const RectF box(0, 0, 40, 40);
        auto large = groupOf(400);  // 20 rows of 20, the last at 230, 230
        ASSERT_TRUE(drawn(*large, nullptr, 2, 6));
        ASSERT_TRUE(drawn(*large, nullptr, 230, 234));
        EXPECT_TRUE(drawn(*large, &box, 2, 6));
        EXPECT_FALSE(drawn(*large, &box, 230, 234));
        auto small = groupOf(200);  // 10 rows, the last at 230, 110
        EXPECT_TRUE(drawn(*small, &box, 230, 114));
        // Inside a group of its own (the working group of a drag holds the dragged group) the feedback
        // is the same; the full pass of that outer group, of one member, draws all of it.
        CDrawCombo outer(&layer);
        outer.AddMember(large.release());
        EXPECT_TRUE(drawn(outer, &box, 2, 6));
        EXPECT_EQ(drawn(outer, &box, 230, 234), full);
        // A transform of the group's own: everything is drawn.
        auto moved = groupOf(400);
        moved->m_matTransform.Translate(1, 0);
        EXPECT_TRUE(drawn(*moved, &box, 231, 234));
    }
}

// A long group of plain figures is stored on several threads, run by run: the bytes are those of
// its record, its count, then each member's kind and record in the members' order, as for any
// group; read back, the members come in that order.
TEST(DrawCombo, ALongGroupOfPlainFiguresStoresEveryMemberInItsPlace) {
    ObjectKindFactory::Register<CDrawRect>(CDrawRect::kKind);
    CCanvas layer;
    CDrawCombo group(&layer);
    for (int i = 0; i < 5000; ++i) {
        auto* r = new CDrawRect(&group);
        r->CreateRect(RectF(float(i % 70) * 11, float(i / 70) * 9, 5 + float(i % 7), 4 + float(i % 3)));
        r->m_bPlaced = 1;
        if (i % 13 == 0) r->SetLineWidth(float(1 + i % 5));
        group.AddMember(r);
    }
    group.RecalcPath();
    CArchive expected;
    group.CDrawObj::Serialize(expected);
    expected << static_cast<int32_t>(group.m_lstMembers.size());
    for (CDrawObj* m : group.m_lstMembers) {
        expected << static_cast<int32_t>(m->m_nObjectKind);
        m->Serialize(expected);
    }
    CArchive stored;
    group.Serialize(stored);
    ASSERT_EQ(stored.GetBuffer(), expected.GetBuffer());

    CArchive ar(stored.GetBuffer());
    CDrawCombo again(&layer);
    again.Serialize(ar);
    ASSERT_EQ(again.m_lstMembers.size(), group.m_lstMembers.size());
    auto it = again.m_lstMembers.begin();
    for (CDrawObj* m : group.m_lstMembers) EXPECT_EQ((*it++)->m_guid, m->m_guid);
}
