// A drawing holding the ellipse, the rounded rectangle, the two ring figures and the star, through
// the document's own save and open.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../model/DrawDocTestUtil.h"
#include "../ShapeTestUtil.h"
#include "ClosedShapeTestUtil.h"
#include "editor/shapes/closed/DrawDEllipse.h"
#include "editor/shapes/closed/DrawDRoundRect.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "editor/shapes/closed/DrawPentacle.h"
#include "editor/shapes/closed/DrawRoundRect.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// Takes five closed figures through a save and an open and checks that nothing is lost. The test
// lays the figures out, paints them, adds them to a layer and then edits some of them, so the file
// has to carry changed values as well as fresh ones. Paths are rebuilt after the last edit and
// before the save. The reopened layer is then compared by class, by stored bytes and by the pixels
// that the fixture's helper reads from a drawn layer.
class ClosedShapeFileTest : public DocTest {
protected:
    static std::vector<Gdiplus::ARGB> Pixels(CCanvas& layer) {
        // Holds all the figures: the rightmost box ends at x = 250 and the lowest at y = 190.
        ShapeTest::Picture pic(260, 200);
        pic.Paint([&](Gdiplus::Graphics* g) { layer.Draw(g); });
        std::vector<Gdiplus::ARGB> pixels;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 260; ++x) pixels.push_back(pic.At(x, y));
        return pixels;
    }
    static void Drag(CDrawObj& o, RectF rc) { ClosedShapeTest::DragOut(o, rc); }
};

}  // namespace

TEST_F(ClosedShapeFileTest, AllFiveOpenAgainAndDrawTheSamePixels) {
    auto doc = NewDoc();
    CCanvas* layer = doc->GetCurrentLayer();

    auto* ellipse = new CDrawEllipse(layer);
    Drag(*ellipse, RectF(10, 10, 70, 50));
    ShapeTest::Paint(*ellipse, ShapeTest::kRed, ShapeTest::kBlue, 2);
    ShapeTest::BlackShadow(*ellipse, 5, 5);

    auto* round = new CDrawRoundRect(layer);
    Drag(*round, RectF(100, 10, 60, 50));
    // Differs from the 16 that the tool test finds on a freshly drawn one, so falling back to the
    // initial width on load would change the stored bytes.
    round->m_fCornerWidth = 30;
    ShapeTest::Paint(*round, 0xFF00FF00, ShapeTest::kBlack, 1);

    auto* dround = new CDrawDRoundRect(layer);
    Drag(*dround, RectF(180, 10, 70, 60));
    ShapeTest::Paint(*dround, ShapeTest::kBlue, ShapeTest::kBlack, 1);

    auto* dellipse = new CDrawDEllipse(layer);
    Drag(*dellipse, RectF(10, 100, 90, 80));
    ShapeTest::Paint(*dellipse, ShapeTest::kRed, ShapeTest::kBlack, 1);

    auto* star = new CDrawPentacle(layer);
    star->BuildPoints(RectF(120, 90, 100, 100));
    ShapeTest::Paint(*star, 0xFF00FF00, ShapeTest::kBlue, 2);

    // This order is the order of the class names checked after the load, and it makes the star
    // member 4.
    layer->AddObjects({ellipse, round, dround, dellipse, star}, "创建图元");
    // Edits after placing: the inner box, a turn, a property.
    dround->MoveHandleTo(13, PointF(215, 30), 2);
    dellipse->Rotate(20 * kRadiansPerDegree);
    // Reaches the corner count through its property name, so the string has to stay exactly as it
    // is. The value 6 is read back from m_nCorners below.
    star->SetPropertyValue("边/角数", PropertyValue(6));
    // The figures come first and the layer after them, so that its bounds are rebuilt from members
    // that already reflect the edits.
    for (CDrawObj* o : layer->m_lstMembers) o->RecalcPath();
    layer->RecalcPath();
    const std::string path = Path("closed.vec");
    ASSERT_TRUE(doc->OnSaveDocument(path));

    auto loaded = std::make_unique<CDrawDoc>();
    ASSERT_TRUE(loaded->OnOpenDocument(path));
    EXPECT_TRUE(m_services.m_messages.empty());
    CCanvas* back = loaded->GetCurrentLayer();
    // Must stop the test on a wrong count, as the loop below indexes a five-entry array once per
    // member.
    ASSERT_EQ(back->GetMemberCount(), 5);
    const char* classes[] = {"CDrawEllipse", "CDrawRoundRect", "CDrawDRoundRect", "CDrawDEllipse", "CDrawPentacle"};
    int i = 0;
    for (CDrawObj* o : back->m_lstMembers) EXPECT_STREQ(o->GetRuntimeClass(), classes[i++]);
    EXPECT_EQ(dynamic_cast<CDrawPentacle*>(back->GetMemberAt(4))->m_nCorners, 6);

    EXPECT_EQ(loaded->StoreDrawing(), ReadBytes(path));
    const std::vector<Gdiplus::ARGB> pixels = Pixels(*back);
    EXPECT_EQ(pixels, Pixels(*layer));
    for (Gdiplus::ARGB colour : {ShapeTest::kRed, 0xFF00FF00u, ShapeTest::kBlue, ShapeTest::kBlack})
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), colour), 20) << std::hex << colour;
    // The ring's hole stays open after the round trip.
    ShapeTest::Picture pic(260, 200);
    pic.Paint([&](Gdiplus::Graphics* g) { back->Draw(g); });
    EXPECT_EQ(pic.At(200, 55), ShapeTest::kWhite);  // inside the double rounded rectangle's hole
    // The outer box spans x = 180 to 250 and y = 10 to 70, so this point lies 5 units in from the
    // left edge at half height, clear of the 1-wide outline.
    EXPECT_EQ(pic.At(185, 40), ShapeTest::kBlue);   // in its ring
}
