// The geometry a figure from outside may hold: a drawing or figure data with a figure beyond the limit
// is refused with the reader's message and changes nothing, whatever kind the figure is and wherever
// the value sits; the same figures within the limit load.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DrawDocTestUtil.h"
#include "editor/model/GeometryLimits.h"
#include "editor/shapes/closed/DrawDEllipse.h"
#include "editor/shapes/closed/DrawDRoundRect.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawBezier.h"
#include "editor/shapes/lines/DrawLinkLine.h"
#include "editor/shapes/lines/DrawPencil.h"
#include "editor/shapes/text/DrawMark.h"
#include "editor/shapes/text/DrawText.h"
#include "editor/view/InsertCommands.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using GeometryLimits::kMaxCoordinate;

namespace {

using GeometryLimitsTest = DocTest;

constexpr float kBeyond = 1e12f;
constexpr float kWithin = 5e8f;  // just inside 2^29

std::unique_ptr<CDrawObj> Ellipse(CCanvas& layer, RectF rc = RectF(10, 10, 40, 30)) {
    auto e = std::make_unique<CDrawDEllipse>(&layer);
    e->SetBoundRect(rc);
    return e;
}

// A figure of some kind with one value set to 'far' (and the rest an ordinary small figure).
struct Case {
    const char* name;
    std::function<std::unique_ptr<CDrawObj>(CCanvas&, float far)> make;
};

std::vector<Case> Cases() {
    return {
        {"a double rounded rectangle whose corner is far larger still, outlined",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto r = std::make_unique<CDrawDRoundRect>(&layer);
             r->SetBoundRect(RectF(far, far, 100, 100));
             r->m_rcInner = RectF(far + 10, far + 10, 50, 50);
             r->m_fCornerWidth = r->m_fCornerHeight = far > kMaxCoordinate ? 1e19f : 16.0f;
             r->m_bOutline = 1;
             return r;
         }},
        {"a contour point",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto p = std::make_unique<CDrawPencil>(&layer);
             p->AddPoint(PointF(0, 0));
             p->AddPoint(PointF(far, 5));
             return p;
         }},
        {"a ring's inner box",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto e = Ellipse(layer);
             static_cast<CDrawDEllipse&>(*e).m_rcInner = RectF(-far, 0, 10, 10);
             return e;
         }},
        {"the rotation centre",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto e = Ellipse(layer);
             e->m_ptRotateCenter = PointF(0, far);
             return e;
         }},
        {"the line width",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto e = Ellipse(layer);
             e->m_line.Edit().SetLineWidth(far);
             return e;
         }},
        {"a callout's tip",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto m = std::make_unique<CDrawMark>(&layer);
             m->SetBoundRect(RectF(0, 0, 50, 20));
             m->m_ptTip = PointF(far, far);
             return m;
         }},
        {"a Bezier node",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto b = std::make_unique<CDrawBezier>(&layer);
             const int x = far > kMaxCoordinate ? 1 << 30 : 1 << 28;
             b->AddNode(Gdiplus::Point(0, 0), Gdiplus::Point(0, 0), Gdiplus::Point(10, 0), 0);
             b->AddNode(Gdiplus::Point(x, 0), Gdiplus::Point(x - 10, 0), Gdiplus::Point(x, 0), 0);
             return b;
         }},
        {"a connector's segment",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto l = std::make_unique<CDrawLinkLine>(&layer);
             l->SetBoundRect(RectF(0, 0, 10, 10));
             l->m_arrSegments.push_back(CDrawLinkLine::SmartLine(0, 0, far, 0));
             return l;
         }},
        {"a text box's bounds",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto t = std::make_unique<CDrawText>(&layer);
             t->SetBoundRect(RectF(far, 0, 80, 20));
             return t;
         }},
        {"a world matrix's element",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto e = Ellipse(layer);
             e->m_matTransform = Gdiplus::Matrix(1, 0, 0, 1, far, 0);
             return e;
         }},
        {"a layout frame's element",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto e = Ellipse(layer);
             e->m_matRotate = Gdiplus::Matrix(1, 0, 0, 1, 0, -far);
             return e;
         }},
        {"world bounds that a matrix carries beyond the limit",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             const float x = far > kMaxCoordinate ? 4e8f : 2e8f;  // each value within, the sum not always
             auto e = Ellipse(layer, RectF(x, 0, 10, 10));
             e->m_matTransform.Translate(x, 0);
             return e;
         }},
        // The model puts a group without members at its translated origin, but the drop places it by
        // its own rectangle through its matrix: some 1.9e11 units out for the far one.
        {"an empty group's rectangle, stretched by its matrix",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto g = std::make_unique<CDrawCombo>(&layer);
             g->SetBoundRect(RectF(400, 400, 10, 10));
             const float scale = far > kMaxCoordinate ? 4.7e8f : 1e3f;
             g->m_matTransform.Scale(scale, scale);
             return g;
         }},
        {"an empty group stretched by the group around it",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto holder = std::make_unique<CDrawCombo>(&layer);
             auto* empty = new CDrawCombo(holder.get());
             empty->SetBoundRect(RectF(4e6f, 0, 10, 10));
             holder->AddMember(empty);
             holder->AddMember(Ellipse(layer).release());
             holder->RecalcPath();
             if (far > kMaxCoordinate) holder->m_matTransform.Scale(1e3f, 1);
             return holder;
         }},
        {"a group's fill frame",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto g = std::make_unique<CDrawCombo>(&layer);
             g->AddMember(Ellipse(layer).release());
             g->RecalcPath();
             g->m_rcLayout = RectF(0, far, 10, 10);
             return g;
         }},
    };
}

// A drawing holding one figure made by the case.
std::vector<uint8_t> DrawingWith(const Case& c, float far) {
    CDrawDoc doc;
    doc.OnNewDocument();
    CCanvas* layer = doc.GetCurrentLayer();
    layer->AppendMember(c.make(*layer, far).release());
    return doc.StoreDrawing();
}

// Figure data of one figure made by the case: a figure file (magic, then a layer record listing it).
std::vector<uint8_t> FigureFileWith(const Case& c, float far) {
    CCanvas layer;
    layer.AppendMember(c.make(layer, far).release());
    return CDrawDoc::StoreFigureData(layer);
}

}  // namespace

TEST(GeometryLimits, InRangeIsWithinTwoToTheTwentyNinthAndFinite) {
    EXPECT_EQ(kMaxCoordinate, 536870912.0f);
    struct {
        double v;
        bool in;
    } values[] = {{0, true},     {kMaxCoordinate, true}, {-double(kMaxCoordinate), true}, {5.4e8, false},
                  {-1e12, false}, {1e300, false},        {0.0 / 0.0, false},              {1.0 / 0.0, false}};
    for (const auto& v : values) EXPECT_EQ(GeometryLimits::InRange(v.v), v.in) << v.v;
    // A rectangle by its corners: it may span twice the limit (a group of figures at either end).
    EXPECT_TRUE(GeometryLimits::InRange(RectF(-5e8f, 5e8f, 1e9f, -1e9f)));
    EXPECT_FALSE(GeometryLimits::InRange(RectF(5e8f, 0, 1e8f, 1)));
    EXPECT_FALSE(GeometryLimits::InRange(RectF(0, -5e8f, 1, -1e8f)));
}

// A matrix is within the limits when its elements are, singular or not; it can be undone within them
// when its inverse maps vectors within them too.
TEST(GeometryLimits, MatricesAreWithinByTheirElementsAndUndoneWithinByTheirInverse) {
    const struct {
        const char* name;
        Gdiplus::Matrix m;
        bool in, invertible;
    } cases[] = {
        {"a quarter turn, far off", Gdiplus::Matrix(0, 1, -1, 0, 5e8f, -5e8f), true, true},
        {"squashed flat across y", Gdiplus::Matrix(1, 0, 2, 0, 0, 0), true, false},
        {"squashed to a point", Gdiplus::Matrix(0, 0, 0, 0, 3, 4), true, false},
        {"shrunk a millionfold", Gdiplus::Matrix(1e-6f, 0, 0, 1e-6f, 0, 0), true, true},
        {"so nearly flat that the inverse is not within", Gdiplus::Matrix(1, 0, 0, 1e-10f, 0, 0), true, false},
        {"an offset beyond", Gdiplus::Matrix(1, 0, 0, 1, 1e12f, 0), false, false},
        {"an element not a number", Gdiplus::Matrix(1, 0, 0, std::nanf(""), 0, 0), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GeometryLimits::InRange(c.m), c.in);
        EXPECT_EQ(GeometryLimits::Invertible(c.m), c.invertible);
        Gdiplus::Matrix inverse(9, 9, 9, 9, 9, 9);
        EXPECT_EQ(GeometryLimits::Inverse(c.m, inverse), c.invertible);
        if (c.invertible) {
            inverse.Multiply(&c.m, Gdiplus::MatrixOrderAppend);
            PointF p(3, -7);
            inverse.TransformPoints(&p);
            EXPECT_NEAR(p.X, 3, 1e-2);
            EXPECT_NEAR(p.Y, -7, 1e-2);
        } else {
            EXPECT_EQ(inverse.Data()[0], 9);  // left as it was
        }
    }
}

TEST_F(GeometryLimitsTest, DrawingsWithAFigureBeyondTheLimitAreRefusedAndTheOpenDrawingStays) {
    const std::string path = Path("far.vec");
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto doc = NewDoc();
        doc->GetCurrentLayer()->AppendMember(MakeRect(doc->GetCurrentLayer(), 1, 2, 3, 4, 7));
        doc->GetCurrentLayer()->RecalcPath();
        const std::vector<uint8_t> before = doc->StoreDrawing();
        const CCanvas* current = doc->GetCurrentLayer();

        WriteBytes(path, DrawingWith(c, kBeyond));
        m_services.m_messages.clear();
        EXPECT_FALSE(doc->OnOpenDocument(path));
        EXPECT_EQ(m_services.m_messages, std::vector<std::string>{CDrawDoc::kMsgBeyondReach});
        EXPECT_EQ(doc->GetCurrentLayer(), current);
        EXPECT_EQ(doc->StoreDrawing(), before);

        WriteBytes(path, DrawingWith(c, kWithin));
        m_services.m_messages.clear();
        EXPECT_TRUE(doc->OnOpenDocument(path));
        EXPECT_TRUE(m_services.m_messages.empty());
        EXPECT_EQ(doc->GetCurrentLayer()->GetMemberCount(), 1);
    }
}

// Both readers of figure data, the stencil drop and 插入图元, take in the same figures: what one
// takes in the other does, so whatever either stores again the other reads.
TEST_F(GeometryLimitsTest, BothFigureReadersRefuseFiguresBeyondTheLimitAlike) {
    auto doc = NewDoc();
    const std::string path = Path("far.vsc");
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (float far : {kBeyond, kWithin}) {
            WriteBytes(path, FigureFileWith(c, far));
            std::string message;
            const bool inserted = InsertCommands::ReadFigureFile(path, message) != nullptr;
            const bool dropped = doc->ImportVuvuvaFile(path, 0, 0, nullptr) != nullptr;
            EXPECT_EQ(inserted, far == kWithin);
            EXPECT_EQ(dropped, far == kWithin);
            EXPECT_EQ(message, inserted ? "" : CDrawDoc::kMsgBeyondReach);
        }
    }
}

// Figures squashed flat, as the editor's free transform once saved them (a scale of 0 across one axis
// of the world matrix, folded into the layout frame too, of a group's own matrix, of every member
// after the group was dissolved), squashed to a point, or so nearly flat that their inverse lies
// beyond the limit: the drawing opens without a word and stores the very same bytes again. Such a
// figure draws what its outline collapses to, with its handles, and the drawing after it goes on; a
// hit test answers 0; a move or handle drag leaves its own coordinates, so the edited drawing opens
// too.
TEST_F(GeometryLimitsTest, DrawingsWithFiguresSquashedFlatOpenDrawAndStoreTheSameBytes) {
    using Gdiplus::Matrix;
    // Ellipses: the fixture reads rectangles as its stand-in.
    auto ellipse = [](CDrawObj* owner, RectF rc) {
        auto* e = new CDrawEllipse(owner);
        e->SetBoundRect(rc);
        e->RecalcPath();
        return e;
    };
    const Matrix flatAt30(1, 0, 0, 0, 0, 30);  // every y to 30
    const struct {
        const char* name;
        std::function<CDrawObj*(CCanvas&)> make;
        bool collapsed;  // the world matrix itself cannot be undone
        int lineY;       // the row the collapsed outline lies on at x 50 (-1: none to see)
    } cases[] = {
        {"a rectangle flat across y",
         [&](CCanvas& layer) {
             CDrawObj* e = ellipse(&layer, RectF(10, 10, 80, 40));
             e->m_matTransform = flatAt30;
             e->m_matRotate = flatAt30;
             return e;
         },
         true, 30},
        {"a group flat across y, its members whole",
         [&](CCanvas& layer) {
             auto* g = new CDrawCombo(&layer);
             g->AddMember(ellipse(g, RectF(10, 10, 30, 40)));
             g->AddMember(ellipse(g, RectF(50, 20, 40, 30)));
             g->RecalcPath();
             g->m_matTransform = flatAt30;
             return g;
         },
         true, 30},
        {"a group whose members were squashed",
         [&](CCanvas& layer) {
             auto* g = new CDrawCombo(&layer);
             for (float x : {10.0f, 50.0f}) {
                 CDrawObj* e = ellipse(g, RectF(x, 10, 30, 40));
                 e->m_matTransform = flatAt30;
                 g->AddMember(e);
             }
             g->RecalcPath();
             return g;
         },
         false, 30},
        {"a rectangle squashed to a point",
         [&](CCanvas& layer) {
             CDrawObj* e = ellipse(&layer, RectF(10, 10, 80, 40));
             e->m_matTransform = Matrix(0, 0, 0, 0, 40, 20);
             return e;
         },
         true, -1},
        {"a rectangle so nearly flat that its inverse is beyond the limit",
         [&](CCanvas& layer) {
             CDrawObj* e = ellipse(&layer, RectF(10, 10, 80, 40));
             e->m_matTransform = Matrix(1, 0, 0, 1e-12f, 0, 30);
             return e;
         },
         true, 30},
        {"a rectangle whose layout frame alone is flat",
         [&](CCanvas& layer) {
             CDrawObj* e = ellipse(&layer, RectF(10, 10, 80, 40));
             e->m_matRotate = Matrix(0, 0, 1, 0, 0, 0);
             return e;
         },
         false, 10},
    };
    const std::string path = Path("flat.vec");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = NewDoc();
        doc->GetCurrentLayer()->AddObjects({c.make(*doc->GetCurrentLayer())}, "x");
        const std::vector<uint8_t> stored = doc->StoreDrawing();
        WriteBytes(path, stored);

        auto opened = NewDoc();
        m_services.m_messages.clear();
        ASSERT_TRUE(opened->OnOpenDocument(path));
        EXPECT_TRUE(m_services.m_messages.empty());
        EXPECT_EQ(opened->StoreDrawing(), stored);
        CCanvas* layer = opened->GetCurrentLayer();
        ASSERT_EQ(layer->GetMemberCount(), 1);
        CDrawObj* figure = layer->m_lstMembers.front();

        // Drawn with its handles, then a mark after it.
        Gdiplus::Bitmap picture(120, 60);
        {
            Gdiplus::Graphics g(&picture);
            g.Clear(Gdiplus::Color(Gdiplus::Color::White));
            layer->Draw(&g);
            CDC dc(g.GetCairo());
            figure->DrawTracker(&dc, 1);
            Gdiplus::SolidBrush blue{Gdiplus::Color(0xFF0000FF)};
            g.FillRectangle(&blue, 110, 50, 8, 8);
        }
        Gdiplus::Color at;
        picture.GetPixel(114, 54, &at);
        EXPECT_EQ(at.GetValue(), 0xFF0000FFu) << "nothing drawn after the figure";
        if (c.lineY >= 0) {
            picture.GetPixel(50, c.lineY, &at);
            EXPECT_NE(at.GetValue(), 0xFFFFFFFFu) << "the collapsed outline is not drawn";
        }
        const PointF handle = figure->GetHandle(1, 1);
        picture.GetPixel(int(handle.X), int(handle.Y), &at);
        EXPECT_NE(at.GetValue(), 0xFFFFFFFFu) << "no handle where handle 1 is";

        // Hit tests, handles and cursors work through the inverse.
        const RectF world = figure->GetWorldBounds();
        const PointF centre(world.X + world.Width / 2, world.Y + world.Height / 2);
        if (c.collapsed) EXPECT_EQ(figure->HitTest(centre, 0), 0);
        for (int n = 1; n <= 10; ++n) {
            figure->GetHandleCursor(n, 1);
            EXPECT_TRUE(std::isfinite(figure->GetHandle(n, 1).X));
        }
        EXPECT_TRUE(std::isfinite(figure->GetPointAngle()));

        // Moved far and dragged by a handle, it stays where it was in its own frame and still opens.
        CDrawObj* edited = figure->Clone(layer, 1);
        const RectF before = edited->GetPosition();
        edited->MoveBy(3e7, -3e7);
        edited->MoveHandleTo(5, PointF(400, 300), 1);
        if (c.collapsed) ExpectRectNear(edited->GetPosition(), before);
        layer->AddObjects({edited}, "x");
        const std::vector<uint8_t> again = opened->StoreDrawing();
        WriteBytes(path, again);
        auto reopened = NewDoc();
        ASSERT_TRUE(reopened->OnOpenDocument(path));
        EXPECT_EQ(reopened->StoreDrawing(), again);
    }
}

// ReadsBack reads a figure as a loader does, with its own rectangle rebuilt. A figure squashed flat
// across one axis keeps its world bounds within the limit whatever its own rectangle is along that
// axis; figure data can hold a reference frame all but empty there, from which rebuilding stretches
// the rectangle far beyond the limit although the stored one lies within. Such a figure does not read
// back, on its own or as a member of a group (as the select tool checks the members it moves); the
// same figure with its frame as rebuilt does.
TEST(GeometryLimits, ReadsBackRefusesAFigureWhoseOwnRectangleRebuildsBeyondTheLimit) {
    CCanvas layer;
    for (const bool thinFrame : {true, false}) {
        SCOPED_TRACE(thinFrame ? "a frame all but empty across y" : "the frame as rebuilt");
        const auto squashed = [&](CDrawObj* owner) {
            auto* r = new CDrawRect(owner);
            r->CreateRect(RectF(5, 5, 20, 20));
            if (thinFrame) r->m_rcReference.Height = 1e-7f;
            r->m_matTransform = Gdiplus::Matrix(1, 0, 0, 0, 0, 30);  // every y to 30
            return r;
        };
        std::unique_ptr<CDrawObj> figure(squashed(&layer));
        CDrawCombo group(&layer);
        CDrawObj* member = squashed(&group);
        group.AddMember(member);
        // Stored, it lies within the limit; rebuilt, its own rectangle does not (its world bounds do).
        ASSERT_TRUE(GeometryLimits::InRange(figure->GetPosition()));
        ASSERT_TRUE(GeometryLimits::InRange(figure->GetWorldBounds()));
        std::unique_ptr<CDrawObj> rebuilt(figure->Clone(&layer, 1));
        rebuilt->RecalcPath();
        ASSERT_EQ(GeometryLimits::InRange(rebuilt->GetPosition()), !thinFrame);
        ASSERT_TRUE(GeometryLimits::InRange(rebuilt->GetWorldBounds()));

        EXPECT_EQ(GeometryLimits::ReadsBack(*figure), !thinFrame);
        EXPECT_EQ(GeometryLimits::ReadsBack(*member), !thinFrame);
        EXPECT_EQ(GeometryLimits::ReadsBack(group), !thinFrame);
    }
}

// Each check stores its figure afresh, whatever was checked before it (the memory of one check's
// bytes serves the next store): a large group that reads back, then a figure that does not, a small
// one that does, and the large group again are each answered on their own.
TEST(GeometryLimits, ReadsBackAnswersEachFigureOnItsOwnWhateverWasCheckedBefore) {
    CCanvas layer;
    CDrawCombo large(&layer);
    for (int i = 0; i < 2000; ++i) {
        auto* r = new CDrawRect(&large);
        r->CreateRect(RectF(float(i % 50) * 10, float(i / 50) * 10, 6, 6));
        large.AddMember(r);
    }
    large.RecalcPath();
    const auto rect = [&](bool thinFrame) {
        auto* r = new CDrawRect(&layer);
        r->CreateRect(RectF(5, 5, 20, 20));
        if (thinFrame) {
            r->m_rcReference.Height = 1e-7f;
            r->m_matTransform = Gdiplus::Matrix(1, 0, 0, 0, 0, 30);
        }
        return std::unique_ptr<CDrawObj>(r);
    };
    const std::unique_ptr<CDrawObj> refused = rect(true), taken = rect(false);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(GeometryLimits::ReadsBack(large));
        EXPECT_FALSE(GeometryLimits::ReadsBack(*refused));
        EXPECT_TRUE(GeometryLimits::ReadsBack(*taken));
        EXPECT_FALSE(GeometryLimits::ReadsBack(*refused));
    }
    EXPECT_TRUE(GeometryLimits::ReadsBack(large));
}

// The check of many figures at once (the select tool's, for a moved selection) answers as a check of
// each would: figures of several kinds, groups among them, where one figure that does not read back,
// first, in the middle or last, of a plain kind or not, makes the answer no.
TEST(GeometryLimits, AllReadBackAnswersAsEachFigureWouldWhereverTheOneBeyondLies) {
    CCanvas layer;
    std::vector<std::unique_ptr<CDrawObj>> held;
    CObjList figures;
    for (int i = 0; i < 9000; ++i) {
        CDrawObj* f;
        if (i % 500 == 7) {
            auto* group = new CDrawCombo(&layer);
            auto* r = new CDrawRect(group);
            r->CreateRect(RectF(float(i % 90) * 10, float(i / 90) * 10, 6, 6));
            group->AddMember(r);
            group->RecalcPath();
            f = group;
        } else {
            const RectF box(float(i % 90) * 10, float(i / 90) * 10, 6, 6);
            if (i % 3 == 0) {
                auto* e = new CDrawEllipse(&layer);
                e->SetBoundRect(box);
                e->m_rcReference = box;
                e->RecalcPath();
                f = e;
            } else {
                auto* r = new CDrawRect(&layer);
                r->CreateRect(box);
                f = r;
            }
        }
        held.emplace_back(f);
        figures.push_back(f);
    }
    EXPECT_TRUE(GeometryLimits::AllReadBack(figures));
    EXPECT_EQ(GeometryLimits::HeldByChecksForTest(), 0u) << "nothing of the check is kept after it";
    for (const size_t at : {size_t(0), size_t(4500), size_t(8999), size_t(7)}) {
        SCOPED_TRACE(at);
        CDrawObj* f = held[at].get();
        CDrawObj* target = at == 7 ? static_cast<CDrawCombo*>(f)->m_lstMembers.front() : f;
        const RectF bound = target->m_rcBound;
        target->m_rcBound.X = 1e9f;  // a corner beyond the limit, as stored
        EXPECT_FALSE(GeometryLimits::ReadsBack(*f));
        EXPECT_FALSE(GeometryLimits::AllReadBack(figures));
        target->m_rcBound = bound;
        f->RecalcPath();  // a group's own bounds follow its member again
        EXPECT_TRUE(GeometryLimits::AllReadBack(figures));
    }
}

// A large group of plain shapes is read back member by member on several threads; the answer is the
// loader's: no when one member, wherever it lies, is stored beyond the limit or rebuilds beyond it,
// or when the group's own record does, and yes again once all are within.
TEST(GeometryLimits, ALargeGroupReadsBackAsItsLoaderReadsIt) {
    CCanvas layer;
    CDrawCombo group(&layer);
    std::vector<CDrawObj*> members;
    for (int i = 0; i < 6000; ++i) {
        auto* r = new CDrawRect(&group);
        r->CreateRect(RectF(float(i % 80) * 10, float(i / 80) * 10, 6, 6));
        group.AddMember(r);
        members.push_back(r);
    }
    group.RecalcPath();
    EXPECT_TRUE(GeometryLimits::ReadsBack(group));
    EXPECT_EQ(GeometryLimits::HeldByChecksForTest(), 0u) << "nothing of the check is kept after it";
    EXPECT_TRUE(GeometryLimits::ReadsBack(*members[17]));
    EXPECT_EQ(GeometryLimits::HeldByChecksForTest(), 0u);
    struct Fault {
        const char* what;
        std::function<void(CDrawObj&)> make;
    };
    const Fault faults[] = {
        {"stored beyond", [](CDrawObj& f) { f.m_rcBound.X = 1e9f; }},
        {"rebuilt beyond",
         [](CDrawObj& f) {
             static_cast<CDrawRect&>(f).CreateRect(RectF(5, 5, 20, 20));
             f.m_rcReference.Height = 1e-7f;
             f.m_matTransform = Gdiplus::Matrix(1, 0, 0, 0, 0, 30);
         }},
    };
    for (const Fault& fault : faults)
        for (const size_t at : {size_t(0), size_t(3001), size_t(5999)}) {
            SCOPED_TRACE(std::string(fault.what) + " at " + std::to_string(at));
            CDrawObj& member = *members[at];
            const RectF bound = member.m_rcBound;
            fault.make(member);
            ASSERT_FALSE(GeometryLimits::ReadsBack(member));  // as a check of it alone answers
            EXPECT_FALSE(GeometryLimits::ReadsBack(group));
            static_cast<CDrawRect&>(member).CreateRect(bound);
            member.m_matTransform.Reset();
            group.RecalcPath();
            EXPECT_TRUE(GeometryLimits::ReadsBack(group));
        }
    const RectF own = group.m_rcBound;
    group.m_rcSaved = RectF(1e9f, 0, 10, 10);  // the group's own record
    EXPECT_FALSE(GeometryLimits::ReadsBack(group));
    group.m_rcSaved = own;
    EXPECT_TRUE(GeometryLimits::ReadsBack(group));
}
