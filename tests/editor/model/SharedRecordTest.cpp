// A figure and its copies share their attribute records until one of them changes its own: a clone,
// the other version an undo step keeps, the figures a file gives the same records.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "HeldRecords.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawRect.h"
#include "platform/Archive.h"

namespace {

CDrawRect* NewRect(CDrawObj* owner, float x, float y) {
    auto* r = new CDrawRect(owner);
    r->CreateRect(Gdiplus::RectF(x, y, 20, 10));
    r->RecalcPath();
    return r;
}

bool SharesAll(const CDrawObj& a, const CDrawObj& b) {
    return a.m_fill.SharesWith(b.m_fill) && a.m_shadow.SharesWith(b.m_shadow) && a.m_text.SharesWith(b.m_text) &&
           a.m_line.SharesWith(b.m_line);
}

std::vector<uint8_t> Stored(CDrawObj& obj) {
    CArchive ar;
    obj.Serialize(ar);
    return ar.GetBuffer();
}

}  // namespace

TEST(SharedRecord, ACopySharesUntilOneSideChanges) {
    SharedRecord<LineStruct> a;
    a.Edit().SetLineWidth(3);
    SharedRecord<LineStruct> b = a;
    EXPECT_TRUE(b.SharesWith(a));
    b.Edit().SetLineWidth(5);
    EXPECT_FALSE(b.SharesWith(a));
    EXPECT_EQ(a->GetLineWidth(), 3);
    EXPECT_EQ(b->GetLineWidth(), 5);
    a.Edit().SetLineWidth(4);  // the one holder left changes in place
    EXPECT_EQ(a->GetLineWidth(), 4);
    EXPECT_EQ(b->GetLineWidth(), 5);
    // Records made with the defaults are one record until changed.
    SharedRecord<FillStruct> c, d;
    EXPECT_TRUE(c.SharesWith(d));
}

// The defaults every new record starts from are one record that no holder gives back: held and let
// go on several threads at once, changed through one holder, they read as they were, and a record
// set whole frees what it held (the sanitizer build checks the memory).
TEST(SharedRecord, TheDefaultsOutliveEveryHolderAndNoChangeReachesThem) {
    const float defaultWidth = SharedRecord<LineStruct>()->GetLineWidth();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 2000; ++i) {
                SharedRecord<LineStruct> a;
                SharedRecord<LineStruct> b = a;
                if (i % 3 == t % 3) b.Edit().SetLineWidth(float(10 + t));
                SharedRecord<LineStruct> c;
                c = b;
            }
        });
    for (std::thread& t : threads) t.join();
    SharedRecord<LineStruct> fresh;
    EXPECT_EQ(fresh->GetLineWidth(), defaultWidth);
    // The only holder of the defaults still gets a record of its own to change.
    fresh.Edit().SetLineWidth(defaultWidth + 4);
    EXPECT_EQ(SharedRecord<LineStruct>()->GetLineWidth(), defaultWidth);
    EXPECT_FALSE(fresh.SharesWith(SharedRecord<LineStruct>()));
    // A record of its own, shared and then let go by each holder in turn, is freed once.
    auto* held = new SharedRecord<LineStruct>(*fresh);
    SharedRecord<LineStruct> other = *held;
    delete held;
    EXPECT_EQ(other->GetLineWidth(), defaultWidth + 4);
    other.Edit().SetLineWidth(1);  // the one holder left changes in place
    EXPECT_EQ(other->GetLineWidth(), 1);
}

// A clone reads the same records without a copy of its own; a change of either side (through the
// setters or a record set whole) leaves the other as it was.
TEST(SharedRecord, AFigureAndItsCloneShareTheirRecordsUntilOneChanges) {
    CCanvas layer;
    std::unique_ptr<CDrawRect> r(NewRect(&layer, 0, 0));
    r->SetLineWidth(2);
    r->SetFillColor(0x0000FF);
    std::unique_ptr<CDrawObj> copy(r->Clone(&layer, 1));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(SharesAll(*r, *copy));

    copy->SetFillColor(0x00FF00);
    EXPECT_EQ(copy->GetFillColorRef(), 0x00FF00u);
    EXPECT_EQ(r->GetFillColorRef(), 0x0000FFu);
    EXPECT_FALSE(copy->m_fill.SharesWith(r->m_fill));
    EXPECT_TRUE(copy->m_line.SharesWith(r->m_line));

    r->SetLineWidth(7);
    EXPECT_EQ(r->m_line->GetLineWidth(), 7);
    EXPECT_EQ(copy->m_line->GetLineWidth(), 2);

    ShadowStruct shadow = *r->m_shadow;
    shadow.SetXOffsert(9);
    copy->SetShadow(shadow);
    EXPECT_EQ(copy->m_shadow->GetXOffsert(), 9);
    EXPECT_NE(r->m_shadow->GetXOffsert(), 9);
    // Stored, each gives its own records.
    std::unique_ptr<CDrawObj> again(r->Clone(&layer, 1));
    EXPECT_EQ(Stored(*again), Stored(*r));
    EXPECT_NE(Stored(*copy), Stored(*r));
}

// The version of a figure that an edit's undo step keeps shares its records with the figure in the
// layer; changing the figure afterwards, then undoing and redoing both steps, gives each version
// its own records back.
TEST(SharedRecord, TheVersionAnUndoStepKeepsSharesItsRecordsAndUndoRedoKeepBothApart) {
    CCanvas layer;
    CDrawRect* a0 = NewRect(&layer, 30, 0);
    CDrawRect* b0 = NewRect(&layer, 60, 20);
    layer.AddObjects({a0, b0}, "");
    a0->SetFillColor(0x0000FF);
    layer.SelectAll();
    layer.AlignLeft();
    ASSERT_EQ(layer.m_lstMembers.size(), 2u);
    CDrawObj* a1 = layer.m_lstMembers.front();
    CDrawObj* b1 = layer.m_lstMembers.back();
    ASSERT_NE(a1, a0);
    ASSERT_NE(b1, b0);
    EXPECT_TRUE(SharesAll(*a1, *a0));  // a0 and b0 are held by the step
    EXPECT_TRUE(SharesAll(*b1, *b0));

    a1->SetFillColor(0x00FF00);
    EXPECT_EQ(a0->GetFillColorRef(), 0x0000FFu);

    ASSERT_EQ(layer.Undo(), 1);
    EXPECT_EQ(layer.m_lstMembers.front(), a0);
    EXPECT_EQ(layer.m_lstMembers.front()->GetFillColorRef(), 0x0000FFu);
    EXPECT_EQ(layer.m_lstMembers.front()->GetWorldBounds().X, 30);
    ASSERT_EQ(layer.Redo(), 1);
    EXPECT_EQ(layer.m_lstMembers.front(), a1);
    EXPECT_EQ(layer.m_lstMembers.front()->GetFillColorRef(), 0x00FF00u);
    EXPECT_EQ(layer.m_lstMembers.back()->GetWorldBounds().X, 30);
}

// Figures a file gives the same records share them once loaded; a figure whose record differs has
// its own; the loaded group stores back to the same bytes.
TEST(SharedRecord, FiguresLoadedWithTheSameRecordsShareThem) {
    ObjectKindFactory::Register<CDrawRect>(CDrawRect::kKind);
    CDrawCombo group;
    CObjList members = {NewRect(&group, 0, 0), NewRect(&group, 30, 0), NewRect(&group, 60, 0), NewRect(&group, 90, 0)};
    members.back()->SetFillColor(0x123456);
    group.AddObjects(members);
    const std::vector<uint8_t> bytes = Stored(group);

    CDrawCombo loaded;
    CArchive in(bytes);
    loaded.Serialize(in);
    ASSERT_EQ(loaded.GetMemberCount(), 4);
    CDrawObj* first = loaded.GetMemberAt(0);
    EXPECT_TRUE(SharesAll(*first, *loaded.GetMemberAt(1)));
    EXPECT_TRUE(SharesAll(*first, *loaded.GetMemberAt(2)));
    EXPECT_FALSE(first->m_fill.SharesWith(loaded.GetMemberAt(3)->m_fill));
    EXPECT_EQ(loaded.GetMemberAt(3)->GetFillColorRef(), 0x123456u);
    EXPECT_EQ(Stored(loaded), bytes);

    // A change of one loaded figure stays its own.
    loaded.GetMemberAt(1)->SetLineWidth(6);
    EXPECT_NE(first->m_line->GetLineWidth(), 6);
}

// What a load remembers of the figures it reads to share their records goes with the load: once the
// figures loaded are gone, nothing else holds a record they held, whether the load ended as it should
// or broke off, on one thread or on several loading at once; and the figures of one load share no
// record with those of another.
TEST(SharedRecord, NoRecordALoadReadOutlivesTheFiguresThatHoldIt) {
    ObjectKindFactory::Register<CDrawRect>(CDrawRect::kKind);
    CDrawCombo group;
    auto* inner = new CDrawCombo(&group);
    CObjList innerMembers = {NewRect(inner, 0, 40), NewRect(inner, 30, 40)};
    innerMembers.back()->SetFillColor(0x123456);
    inner->AddObjects(innerMembers);
    CObjList members = {NewRect(&group, 0, 0), NewRect(&group, 30, 0), inner, NewRect(&group, 90, 0)};
    members.back()->SetFillColor(0x654321);
    group.AddObjects(members);
    const std::vector<uint8_t> bytes = Stored(group);

    // Reads 'bytes' (the whole, or a part that breaks off: the load throws), takes the records of what
    // was read and lets go of the figures; answers whether nothing else holds those records then.
    const auto load = [](const std::vector<uint8_t>& bytes, HeldRecords& held, bool whole) {
        auto loaded = std::make_unique<CDrawCombo>();
        CArchive in(bytes);
        if (whole) {
            loaded->Serialize(in);
            EXPECT_EQ(loaded->GetMemberCount(), 4);
            EXPECT_TRUE(SharesAll(*loaded->GetMemberAt(0), *loaded->GetMemberAt(1)));
        } else {
            EXPECT_ANY_THROW(loaded->Serialize(in));
        }
        held.TakeTree(*loaded);
        loaded.reset();
        return held.HeldHereAlone();
    };

    HeldRecords whole;
    EXPECT_TRUE(load(bytes, whole, true));
    EXPECT_GE(whole.Count(), 8u);
    HeldRecords part;
    EXPECT_TRUE(load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() * 3 / 4)), part, false));
    EXPECT_GT(part.Count(), 4u);
    EXPECT_FALSE(part.Meets(whole));

    // Four threads loading at once (each checks while it still runs: what a thread keeps goes at its
    // end at the latest).
    constexpr int kThreads = 4;
    HeldRecords held[kThreads];
    bool alone[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                HeldRecords each;
                alone[t] = load(bytes, each, true);
                if (round == 0) held[t] = each;
                if (!alone[t]) break;
            }
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_TRUE(alone[t]) << "thread " << t;
        EXPECT_FALSE(held[t].Meets(whole)) << "thread " << t;
        for (int u = t + 1; u < kThreads; ++u) EXPECT_FALSE(held[t].Meets(held[u])) << "threads " << t << ", " << u;
    }
}
