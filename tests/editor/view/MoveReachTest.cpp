// The reach test of moved figures from their bounds answers exactly as the read-back does: a figure of
// every kind, as its tool makes it, plain, turned, sheared, squashed nearly flat, folded out of a
// turned selection, in a turned group and in a group inside a group, moved towards every side of the
// drawing's reach by steps that leave it inside, bring it onto the limit and carry it just and far
// beyond, both from where it was drawn and from just inside the limit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EveryKindDrawing.h"
#include "ViewTestUtil.h"
#include "editor/model/DrawComboSel.h"
#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "editor/shapes/closed/DrawOleObj.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/view/MoveReach.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using MoveReach::Answer;

namespace {

constexpr int kKindGroup = 2;
constexpr int kKindPathText = 16;
constexpr int kKindRoundText = 22;

// A way of holding the figure: the figure moved is the variant's, 'inner' the drawn figure's copy
// inside it (itself for the plain ones).
struct Variant {
    const char* name;
    std::function<CDrawObj*(CCanvas&, const CDrawObj&)> make;
};

CDrawObj* Copy(CCanvas& layer, const CDrawObj& f) {
    CDrawObj* c = f.Clone(&layer, 1);
    c->RecalcPath();
    return c;
}

CDrawObj* SmallEllipse(CDrawObj* owner) {
    auto* e = new CDrawEllipse(owner);
    e->SetBoundRect(RectF(-20, -10, 30, 20));
    e->RecalcPath();
    return e;
}

std::vector<Variant> Variants() {
    return {
        {"plain", [](CCanvas& layer, const CDrawObj& f) { return Copy(layer, f); }},
        {"turned",
         [](CCanvas& layer, const CDrawObj& f) {
             CDrawObj* c = Copy(layer, f);
             c->Rotate(0.5);
             c->RecalcPath();
             return c;
         }},
        {"sheared",
         [](CCanvas& layer, const CDrawObj& f) {
             CDrawObj* c = Copy(layer, f);
             c->m_matTransform.Shear(0.4f, 0.15f, Gdiplus::MatrixOrderAppend);
             c->RecalcPath();
             return c;
         }},
        // Its own frame a thousand times larger across than the drawing's: a move across carries its
        // own rectangle a thousand times as far.
        {"squashed",
         [](CCanvas& layer, const CDrawObj& f) {
             CDrawObj* c = Copy(layer, f);
             c->m_matTransform.Scale(1e-3f, 1.0f, Gdiplus::MatrixOrderAppend);
             c->m_matTransform.Rotate(20.0f, Gdiplus::MatrixOrderAppend);
             c->RecalcPath();
             return c;
         }},
        // A member of a turned selection group: the group's transform folded into it.
        {"folded",
         [](CCanvas& layer, const CDrawObj& f) {
             CDrawComboSel selection(&layer);
             selection.AddMember(Copy(layer, f));
             selection.RecalcPath();
             selection.m_matTransform.RotateAt(35.0f, PointF(400, -300), Gdiplus::MatrixOrderAppend);
             selection.ApplyTransformToMembers(1);
             CDrawObj* c = selection.m_lstMembers.front();
             selection.RemoveAllMembers();
             c->m_pCanvas = &layer;
             c->RecalcPath();
             return c;
         }},
        {"grouped",
         [](CCanvas& layer, const CDrawObj& f) {
             auto* g = new CDrawCombo(&layer);
             g->AddMember(Copy(layer, f));
             g->AddMember(SmallEllipse(g));
             g->RecalcPath();
             g->Rotate(0.3);
             g->RecalcPath();
             return static_cast<CDrawObj*>(g);
         }},
        {"nested",
         [](CCanvas& layer, const CDrawObj& f) {
             auto* inner = new CDrawCombo(&layer);
             inner->AddMember(Copy(layer, f));
             inner->AddMember(SmallEllipse(inner));
             inner->RecalcPath();
             inner->m_matTransform.Shear(0.25f, 0.0f, Gdiplus::MatrixOrderAppend);
             inner->RecalcPath();
             auto* outer = new CDrawCombo(&layer);
             outer->AddMember(inner);
             outer->AddMember(SmallEllipse(outer));
             outer->RecalcPath();
             outer->m_matTransform.Scale(1.0f, 4e-3f, Gdiplus::MatrixOrderAppend);
             outer->RecalcPath();
             return static_cast<CDrawObj*>(outer);
         }},
    };
}

const PointF kDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

class MoveReachTest : public ViewTest {
protected:
    // The figure moved by t along 'dir' and rebuilt, as a nudge or a drag leaves it.
    std::unique_ptr<CDrawObj> Moved(const CDrawObj& f, PointF dir, double t) {
        std::unique_ptr<CDrawObj> m(f.Clone(f.m_pCanvas, 1));
        m->MoveBy(dir.X * t, dir.Y * t);
        m->RecalcPath();
        return m;
    }
    bool ReadsBackMoved(const CDrawObj& f, PointF dir, double t) {
        std::unique_ptr<CDrawObj> m = Moved(f, dir, t);
        return GeometryLimits::ReadsBack(*m);
    }
    // The largest move in [lo, hi] (to within half a unit) after which the figure still reads back, when
    // the move by 'lo' does; 'hi' when that one reads back too.
    double LastWithin(const CDrawObj& f, PointF dir, double lo, double hi) {
        if (ReadsBackMoved(f, dir, hi)) return hi;
        while (hi - lo > 0.5) {
            const double mid = (lo + hi) / 2;
            (ReadsBackMoved(f, dir, mid) ? lo : hi) = mid;
        }
        return lo;
    }
    // The same from 0 on, narrowed first round the move that would take the farthest corner of the
    // world bounds to the limit.
    double LastWithin(const CDrawObj& f, PointF dir) {
        const RectF b = f.GetWorldBounds();
        const double reach = GeometryLimits::kMaxCoordinate;
        const double corner = dir.X > 0 ? b.X + b.Width : dir.X < 0 ? -b.X : dir.Y > 0 ? b.Y + b.Height : -b.Y;
        const double guess = reach - corner, width = std::min(4096.0, guess / 2);
        if (guess > 2 && ReadsBackMoved(f, dir, guess - width) && !ReadsBackMoved(f, dir, guess + width))
            return LastWithin(f, dir, guess - width, guess + width);
        return LastWithin(f, dir, 0, 2.2e9);
    }
    // Compares the two answers for the moves around 'edge' (and far from it); counts the answers.
    void Compare(const CDrawObj& f, PointF dir, double edge, const std::string& what) {
        const double ulp = std::max(1.0, std::ldexp(1.0, std::ilogb(std::max(edge, 1.0)) - 23));
        for (double t : {1.0, edge / 2, edge - 1000, edge - ulp, edge - 0.5, edge, edge + 0.5, edge + ulp, edge + 64,
                         edge + 1000, 2 * edge + 10, 1e12}) {
            if (t < 0) continue;
            std::unique_ptr<CDrawObj> m = Moved(f, dir, t);
            const bool read = GeometryLimits::ReadsBack(*m);
            const Answer fast = MoveReach::FromBounds(*m);
            ++answers[fast == Answer::unknown ? 2 : read ? 1 : 0];
            if (fast != Answer::unknown) seen[what].insert(read);
            EXPECT_EQ(MoveReach::ReadsBack(*m), read) << what << " moved by " << t << " towards (" << dir.X << ", " << dir.Y
                                                      << "); the read-back answers " << read;
            if (fast != Answer::unknown) EXPECT_EQ(fast == Answer::within, read) << what << " moved by " << t;
        }
    }

    int answers[3] = {0, 0, 0};              // beyond, within, unknown
    std::map<std::string, std::set<bool>> seen;  // what -> the read-back's answers where the bounds answered
};

}  // namespace

TEST_F(MoveReachTest, TheBoundsAnswerAsTheReadBackForEveryKindNearTheLimitOnEverySide) {
    CCanvas* layer = Layer();
    // The rectangles of the editor, not those of the model tests (the fixture puts its own back).
    ObjectKindFactory::Register<CDrawRect>(CDrawRect::kKind);
    EveryKind::Draw(*m_view);
    // And an embedded object, as a drawing file brings it.
    auto* embedded = new CDrawOleObj(layer);
    embedded->SetBoundRect(RectF(300, 400, 120, 80));
    layer->AddObject(embedded);
    // Text laid along a curve or a circle is laid out glyph by glyph at each rebuild: one letter will do.
    for (CDrawObj* f : layer->m_lstMembers)
        if (f->m_nObjectKind == kKindPathText || f->m_nObjectKind == kKindRoundText) {
            f->SetTextString("A");
            f->RecalcPath();
        }
    std::vector<const CDrawObj*> figures(layer->m_lstMembers.begin(), layer->m_lstMembers.end());
    std::set<int> kinds, made;
    for (const CDrawObj* f : figures) kinds.insert(f->m_nObjectKind);
    // Every kind the factory makes but the selection group and the fill-adjustment figure, which no
    // drawing holds.
    for (int kind = 2; kind < 64; ++kind)
        if (ObjectKindFactory::IsRegistered(kind) && kind != 3 && kind != 38) made.insert(kind);
    ASSERT_EQ(kinds, made) << "a figure of every kind";
    std::set<int> unanswered;
    const std::vector<Variant> variants = Variants();
    for (const CDrawObj* drawn : figures) {
        for (size_t variant = 0; variant < variants.size(); ++variant) {
            const Variant& v = variants[variant];
            const std::string what = std::string(drawn->GetRuntimeClass()) + " " + v.name;
            SCOPED_TRACE(what);
            std::unique_ptr<CDrawObj> f(v.make(*layer, *drawn));
            ASSERT_TRUE(GeometryLimits::ReadsBack(*f)) << "the figure as drawn reads back";
            if (MoveReach::FromBounds(*f) == Answer::unknown) unanswered.insert(drawn->m_nObjectKind);
            // Two sides for each variant, each side for several of them. Text along a curve or round a
            // circle is laid out afresh, font and all, at every rebuild: one side for each of its
            // variants, which take the four in turn.
            const bool slow = drawn->m_nObjectKind == kKindPathText || drawn->m_nObjectKind == kKindRoundText;
            const std::vector<PointF> sides = slow ? std::vector<PointF>{kDirections[variant % 4]}
                                                   : std::vector<PointF>{kDirections[variant % 4], kDirections[(variant + 1) % 4]};
            for (PointF dir : sides) {
                // From where it was drawn, by one long move.
                const double far = LastWithin(*f, dir);
                Compare(*f, dir, far, what);
                // From just inside the limit, by short moves.
                std::unique_ptr<CDrawObj> near = Moved(*f, dir, std::max(0.0, far - 3000));
                if (!GeometryLimits::ReadsBack(*near)) continue;
                Compare(*near, dir, LastWithin(*near, dir), what + " from near the limit");
            }
        }
    }
    // The bounds answer for every kind drawn (the fill-adjustment figure is never among them), and both
    // ways for each figure and variant.
    EXPECT_TRUE(unanswered.empty()) << "kinds left to the read-back: " << testing::PrintToString(unanswered);
    for (const auto& [what, answers] : seen)
        if (what.find("from near") == std::string::npos) EXPECT_EQ(answers.size(), 2u) << what << " answered one way only";
    EXPECT_GT(answers[0], 1000);
    EXPECT_GT(answers[1], 1000);
}
