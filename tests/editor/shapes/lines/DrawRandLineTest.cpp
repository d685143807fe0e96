/*
 * Exercises the freehand stroke from capture to record: points are fed in one by one, thinned by a
 * distance tolerance, closed when the end comes back to the start, drawn, hit-tested and saved.
 * One helper replays the capture calls, and another turns a contour into a plain vertex list, so
 * that results can be compared exactly. Where thinning is tested, it runs after the last point,
 * because it cuts the captured points down in place. A reloaded stroke goes through Serialize and
 * then RecalcPath before its path is inspected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "LineShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/lines/DrawRandLine.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

// A stroke as the free-curve tool captures it: the press, then one point per move.
std::unique_ptr<CDrawRandLine> Stroke(CCanvas& layer, const std::vector<PointF>& points) {
    auto s = std::make_unique<CDrawRandLine>(&layer);
    // The list must hold at least one point, since points[0] is read without a check.
    s->SetBoundRect(RectF(points[0].X, points[0].Y, 4, 4));
    s->AddPoint(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        s->AddPoint(points[i]);
        s->MoveLastPoint(points[i].X, points[i].Y);
    }
    return s;
}

std::vector<PointF> Vertices(const RazevoVari::Bound& b) {
    std::vector<PointF> out;
    // GetPointNext moves pos on by itself, so the point count ends the loop and not the position.
    POSITION pos = b.GetPointHeadPosition();
    for (int i = 0; i < b.GetPointCount(); ++i) {
        const RazevoVari::Vuvuva2D v = b.GetPointNext(pos);
        out.emplace_back(float(v.x), float(v.y));
    }
    return out;
}

}  // namespace

TEST(DrawRandLine, SimplificationDropsJitterAndKeepsCorners) {
    CCanvas layer;
    // Along a line with jitter up to 3.8 units: the ends remain.
    std::vector<PointF> jitter;
    for (int i = 0; i <= 40; ++i) jitter.emplace_back(float(10 + 5 * i), i % 2 ? 103.8f : 100.0f);
    auto a = Stroke(layer, jitter);
    EXPECT_EQ(a->GetPointCount(), 41);
    // The jitter of 3.8 lies under the default tolerance of 5, so 41 points shrink to the two
    // ends.
    a->Simplify();
    EXPECT_EQ(Vertices(a->m_contour), (std::vector<PointF>{{10, 100}, {210, 100}}));

    // A sharp corner stays.
    std::vector<PointF> corner;
    for (int i = 0; i <= 10; ++i) corner.emplace_back(float(10 + 10 * i), 100.0f);
    for (int i = 1; i <= 10; ++i) corner.emplace_back(110.0f, float(100 + 10 * i));
    auto b = Stroke(layer, corner);
    b->Simplify();
    EXPECT_EQ(Vertices(b->m_contour), (std::vector<PointF>{{10, 100}, {110, 100}, {110, 200}}));
    // Simplifying thins the raw contour as well; it does not keep the captured points.
    EXPECT_EQ(Vertices(b->m_rawContour), Vertices(b->m_contour));
}

TEST(DrawRandLine, TheToleranceIsTheSimplificationParameter) {
    CCanvas layer;
    // A bump of 8 units in the middle of a straight stroke.
    auto s = Stroke(layer, {{0, 0}, {50, 0}, {100, 8}, {150, 0}, {200, 0}});
    // The bump is 8 off the chord from end to end, more than 5, so it stays. The point (50, 0) is
    // then only about 4 off the chord from (0, 0) to (100, 8) and goes.
    s->Simplify();
    EXPECT_EQ(Vertices(s->m_contour), (std::vector<PointF>{{0, 0}, {100, 8}, {200, 0}}));
    PropertyValue v;
    ASSERT_EQ(s->GetPropertyValue("简化参数", v), 1);
    EXPECT_FLOAT_EQ(std::get<float>(v), 5.0f);
    // Setting the property simplifies again at once: 8 is now under 10 and the bump goes. A
    // negative tolerance is refused with 0 and leaves the old value.
    EXPECT_EQ(s->SetPropertyValue("简化参数", 10.0f), 1);
    EXPECT_EQ(Vertices(s->m_contour), (std::vector<PointF>{{0, 0}, {200, 0}}));
    EXPECT_EQ(s->SetPropertyValue("简化参数", -1.0f), 0);
    EXPECT_FLOAT_EQ(s->m_fSimplify, 10.0f);
}

TEST(DrawRandLine, AStrokeBackOnItsStartIsClosedAndStaysClosed) {
    CCanvas layer;
    auto s = Stroke(layer, {{0, 0}, {60, 0}, {60, 60}, {0, 60}, {0.5f, 0.5f}});
    ASSERT_EQ(s->m_bClosed, 1);
    s->CloseFigure();
    s->Simplify();
    EXPECT_EQ(s->m_contour->closed, 1);
    s->SetPropertyValue("曲线", 1);
    const std::vector<uint8_t> bytes = Stored(*s);
    std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(27, &layer);
    CArchive in(bytes);
    made->Serialize(in);
    made->RecalcPath();
    auto* back = static_cast<CDrawRandLine*>(made.get());
    EXPECT_EQ(back->m_contour->closed, 1);
    // Only the contour carries the closing through the record; the flag comes back as 0, yet the
    // path still ends with the close bit 0x80.
    EXPECT_EQ(back->m_bClosed, 0);
    EXPECT_TRUE(back->GetPath()->Types().back() & 0x80);
    PropertyValue v;
    ASSERT_EQ(back->GetPropertyValue("曲线", v), 1);
    EXPECT_EQ(std::get<int>(v), 1);
    EXPECT_EQ(Stored(*back), bytes);
}

TEST(DrawRandLine, AStraightStrokeStaysVisible) {
    CCanvas layer;
    auto s = Stroke(layer, {{20, 40}, {60, 40}, {100, 40}});
    s->Simplify();
    EXPECT_FLOAT_EQ(s->m_rcBound.Height, 0.1f);
    EXPECT_FLOAT_EQ(s->m_rcBound.Width, 80.0f);
    Paint(*s, kWhite, kBlack, 2);
    // Without a fill, the ink found below can only come from the line.
    s->m_fill.Edit().SetFillType(-1);
    Picture pic(120, 80);
    pic.Paint([&](Gdiplus::Graphics* g) { s->Draw(g); });
    EXPECT_GT(pic.InkInColumn(60, 35, 45), 0);
    EXPECT_EQ(s->HitTest(PointF(60, 42), 0), 1);
    EXPECT_EQ(s->HitTest(PointF(60, 60), 0), 0);
}

TEST(DrawRandLine, TheRecordHoldsBothContoursAndTheSettings) {
    CCanvas layer;
    auto s = Stroke(layer, {{0, 0}, {50, 20}, {100, 0}});
    s->m_bOutline = 1;
    s->m_bCurve = 1;
    s->m_fSimplify = 7.5f;
    std::vector<uint8_t> tail = ContourBytes(s->m_contour);
    const std::vector<uint8_t> raw = ContourBytes(s->m_rawContour);
    // The order is fixed: thinned contour, raw contour, outline flag, curve flag, tolerance.
    tail.insert(tail.end(), raw.begin(), raw.end());
    PutI32(tail, 1);
    PutI32(tail, 1);
    PutF32(tail, 7.5f);
    EXPECT_EQ(Tail(*s, tail.size()), tail);
    // The node handles serve mode 0 and 2, the box handles 1 and 3; no connection points.
    EXPECT_EQ(s->GetHandleCount(0), 5);
    EXPECT_EQ(s->GetHandleCount(1), 10);
    EXPECT_EQ(s->GetVertexCount(0), -1);
}
