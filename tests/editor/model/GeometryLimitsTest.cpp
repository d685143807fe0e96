// The geometry a figure from outside may hold: a drawing or figure data with a figure beyond the limit
// is refused with the reader's message and changes nothing, whatever kind the figure is and wherever
// the value sits; the same figures within the limit load.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DrawDocTestUtil.h"
#include "editor/model/GeometryLimits.h"
#include "editor/shapes/closed/DrawDEllipse.h"
#include "editor/shapes/closed/DrawDRoundRect.h"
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
             e->m_line.SetLineWidth(far);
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
        {"a world matrix that cannot be undone",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             auto e = Ellipse(layer);
             if (far > kMaxCoordinate) e->m_matTransform = Gdiplus::Matrix(1, 0, 2, 0, 0, 0);
             return e;
         }},
        {"world bounds that a matrix carries beyond the limit",
         [](CCanvas& layer, float far) -> std::unique_ptr<CDrawObj> {
             const float x = far > kMaxCoordinate ? 4e8f : 2e8f;  // each value within, the sum not always
             auto e = Ellipse(layer, RectF(x, 0, 10, 10));
             e->m_matTransform.Translate(x, 0);
             return e;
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
    EXPECT_TRUE(GeometryLimits::InRange(Gdiplus::Matrix(0, 1, -1, 0, 5e8f, -5e8f)));     // a quarter turn, far off
    EXPECT_FALSE(GeometryLimits::InRange(Gdiplus::Matrix(1, 0, 2, 0, 0, 0)));           // singular
    EXPECT_TRUE(GeometryLimits::InRange(Gdiplus::Matrix(1e-6f, 0, 0, 1e-6f, 0, 0)));
    EXPECT_FALSE(GeometryLimits::InRange(Gdiplus::Matrix(1e-10f, 0, 0, 1e-10f, 0, 0)));  // its inverse is not
    EXPECT_FALSE(GeometryLimits::InRange(Gdiplus::Matrix(1, 0, 0, 1, 1e12f, 0)));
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
        EXPECT_EQ(m_services.m_messages, std::vector<std::string>{CDrawDoc::kMsgUnexpectedFormat});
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
            EXPECT_EQ(message, inserted ? "" : InsertCommands::kMsgUnexpectedFormat);
        }
    }
}
