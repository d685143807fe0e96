// Drawing files holding rectangles and point-list shapes, through the document's own save and open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "../model/DrawDocTestUtil.h"
#include "ShapeTestUtil.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawPencil.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// The document fixture stands a test rectangle in for kind 4; these tests read the real one.
class ShapeFileTest : public DocTest {
protected:
    // The base set-up runs first, so this registration is the last one made for the kind and a
    // load creates the real rectangle.
    void SetUp() override {
        DocTest::SetUp();
        ObjectKindFactory::Register<CDrawRect>(CDrawRect::kKind);
    }

    // The layer drawn into a white picture.
    static std::vector<Gdiplus::ARGB> Pixels(CCanvas& layer) {
        // The line ends at x = 190 and the polygon reaches y = 150, so a smaller picture would cut
        // them off. The loop limits below must match this size.
        ShapeTest::Picture pic(200, 160);
        pic.Paint([&](Gdiplus::Graphics* g) { layer.Draw(g); });
        std::vector<Gdiplus::ARGB> pixels;
        // Row by row in a fixed order, so the vectors of two layers can be compared pixel for
        // pixel.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x) pixels.push_back(pic.At(x, y));
        return pixels;
    }
};

}  // namespace

TEST_F(ShapeFileTest, ADrawingWithBothKindsOpensAgainEqual) {
    auto doc = NewDoc();
    CCanvas* layer = doc->GetCurrentLayer();

    auto* rect = new CDrawRect(layer);
    // The height of -60 makes the box run from y = 90 up to y = 30.
    rect->CreateRect(RectF(20.5f, 90, 100, -60));  // dragged upwards
    rect->MoveHandleTo(4, PointF(150, 60), 2);     // its right side bent outwards
    rect->Rotate(15 * kRadiansPerDegree);
    ShapeTest::Paint(*rect, ShapeTest::kRed, ShapeTest::kBlue, 3);
    rect->m_bOutline = 1;

    auto* polygon = new CDrawPencil(layer);
    for (PointF p : {PointF(30, 110), PointF(90, 100), PointF(60, 150)}) polygon->AddPoint(p);
    // Only this point list is closed; the line below stays open, and the two flags are compared
    // after the load.
    polygon->CloseFigure();
    ShapeTest::Paint(*polygon, 0xFF00FF00, ShapeTest::kBlack, 2);

    auto* line = new CDrawPencil(layer);
    line->CreateLine(PointF(120, 120), PointF(190, 120));
    ShapeTest::Paint(*line, ShapeTest::kWhite, ShapeTest::kBlack, 2);
    // Has to follow Paint, which sets the fill type to 0 and would overwrite this value.
    line->m_fill.Edit().SetFillType(-1);

    // The order given here fixes the member indexes used after the load: 0 the rectangle, 1 the
    // polygon, 2 the line.
    layer->AddObjects({rect, polygon, line}, "创建图元");
    layer->RecalcPath();  // storing rebuilds the layer's bounds: start from rebuilt ones
    const std::string path = Path("shapes.vec");
    ASSERT_TRUE(doc->OnSaveDocument(path));

    auto loaded = std::make_unique<CDrawDoc>();
    ASSERT_TRUE(loaded->OnOpenDocument(path));
    EXPECT_TRUE(m_services.m_messages.empty());
    CCanvas* back = loaded->GetCurrentLayer();
    // Stops the test on a wrong count, because the loop below advances one source iterator per
    // loaded member and would run past the end of a shorter list.
    ASSERT_EQ(back->GetMemberCount(), 3);
    const CObjList before(layer->m_lstMembers.begin(), layer->m_lstMembers.end());
    auto it = before.begin();
    for (CDrawObj* obj : back->m_lstMembers) {
        const CDrawObj* source = *it++;
        EXPECT_STREQ(obj->GetRuntimeClass(), source->GetRuntimeClass());
        EXPECT_EQ(obj->m_nObjectKind, source->m_nObjectKind);
        EXPECT_EQ(obj->m_guid, source->m_guid);
        EXPECT_TRUE(obj->GetPosition().Equals(source->GetPosition()));
        EXPECT_TRUE(obj->GetReferenceRect().Equals(source->GetReferenceRect()));
        // A loaded figure has to point at the layer of the new document, not at the one it was
        // saved from.
        EXPECT_EQ(obj->m_pCanvas, back);
    }
    auto* polygonBack = dynamic_cast<CDrawPencil*>(back->GetMemberAt(1));
    ASSERT_NE(polygonBack, nullptr);
    EXPECT_EQ(polygonBack->m_bClosed, 1);
    EXPECT_EQ(polygonBack->HasFill(), 1);
    EXPECT_EQ(dynamic_cast<CDrawPencil*>(back->GetMemberAt(2))->m_bClosed, 0);
    auto* rectBack = dynamic_cast<CDrawRect*>(back->GetMemberAt(0));
    ASSERT_NE(rectBack, nullptr);
    // The bend made with handle 4 must come back as an arc in the contour model, not just as a
    // similar outline.
    EXPECT_EQ(rectBack->m_contour->GetModel().GetAt(rectBack->m_contour->GetModel().FindIndex(1)).type,
              RazevoVari::kEdgeArc);

    // Stored again it gives the same file, and it draws the same picture.
    EXPECT_EQ(loaded->StoreDrawing(), ReadBytes(path));
    const std::vector<Gdiplus::ARGB> pixels = Pixels(*back);
    EXPECT_EQ(pixels, Pixels(*layer));
    // Two blank pictures would also compare equal, so each colour must really appear. Only exact
    // matches count, which leaves out blended edge pixels.
    for (Gdiplus::ARGB colour : {ShapeTest::kRed, 0xFF00FF00u, ShapeTest::kBlue, ShapeTest::kBlack})
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), colour), 20) << std::hex << colour;
}

TEST_F(ShapeFileTest, AFigureWithoutFiniteGeometryLeavesTheDocumentAsItWas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto source = NewDoc();
    auto* rect = new CDrawRect(source->GetCurrentLayer());
    rect->CreateRect(RectF(0, 0, 40, 40));
    // The NaN goes straight into the last contour point, past the figure's own layout and handle
    // methods. Its other coordinates stay finite, so a single bad number has to be enough for the
    // refusal.
    RazevoVari::Bound& contour = rect->m_contour.Edit();
    contour.SetPointAt(contour.GetPointTailPosition(), RazevoVari::Vuvuva2D(nan, 10));
    source->GetCurrentLayer()->AppendMember(rect);
    const std::string path = Path("nan.vec");
    // Writing the bad figure has to succeed, since the refusal is expected from the open.
    ASSERT_TRUE(source->WriteDocFile(path));

    auto doc = NewDoc();
    // The target document holds a figure of its own, so a load that cleared or partly replaced the
    // drawing would change the bytes compared at the end.
    auto* kept = new CDrawPencil(doc->GetCurrentLayer());
    kept->CreateLine(PointF(0, 0), PointF(10, 10));
    doc->GetCurrentLayer()->AppendMember(kept);
    // As in the test above, the bounds are rebuilt before the first store. Otherwise the two
    // stores could differ without the failed open having changed anything.
    doc->GetCurrentLayer()->RecalcPath();
    const std::vector<uint8_t> before = doc->StoreDrawing();
    // Emptied just before the open, so the exact comparison below proves that the failed open
    // reports this one message and no other.
    m_services.m_messages.clear();
    EXPECT_FALSE(doc->OnOpenDocument(path));
    EXPECT_EQ(m_services.m_messages, (std::vector<std::string>{CDrawDoc::kMsgBeyondReach}));
    EXPECT_EQ(doc->StoreDrawing(), before);
}
