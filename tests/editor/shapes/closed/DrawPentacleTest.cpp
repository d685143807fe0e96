/*
 * Tests the star and polygon figure of kind 26, whose points are generated from a corner count, a
 * polygon flag and a frame rectangle. Built sets the count and the flag before it calls
 * BuildPoints, because the contour is made from them at that moment, and StarVertices reads the
 * resulting points back for comparison. The property tests show that an accepted change rebuilds
 * the contour from the kept frame, while a refused one leaves the figure as it was. The record
 * test expects the count, the flag and the frame after the point list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../ShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawPentacle.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

std::unique_ptr<CDrawPentacle> Built(CCanvas& layer, RectF frame, int corners = 5, int polygon = 0) {
    auto s = std::make_unique<CDrawPentacle>(&layer);
    // The fields are written directly, so the range check of SetPropertyValue does not apply here.
    s->m_nCorners = corners;
    s->m_bPolygon = polygon;
    s->BuildPoints(frame);
    return s;
}

std::vector<PointF> StarVertices(const CDrawPentacle& s) {
    std::vector<PointF> v;
    // GetPointNext returns the current point and advances the position, so the point count is what
    // ends the loop.
    POSITION pos = s.m_contour->GetPointHeadPosition();
    for (int i = 0; i < s.m_contour->GetPointCount(); ++i) {
        const RazevoVari::Vuvuva2D p = s.m_contour->GetPointNext(pos);
        v.emplace_back(float(p.x), float(p.y));
    }
    return v;
}

}  // namespace

TEST(DrawPentacle, FivePointStarVertices) {
    CCanvas layer;
    auto s = Built(layer, RectF(0, 0, 100, 100));
    EXPECT_EQ(s->m_nObjectKind, 26);
    EXPECT_EQ(s->GetName(), "Shape_Pentacle");
    EXPECT_STREQ(s->GetRuntimeClass(), "CDrawPentacle");
    // Outer and inner points alternate, starting at the top and going round by the left. The outer
    // radius is 50 and the inner one about 19.1: the inner point (50, 69.098) is 19.098 below the
    // centre.
    const std::vector<PointF> expected = {{50, 0},          {38.774f, 34.549f}, {2.447f, 34.549f}, {31.836f, 55.902f},
                                          {20.611f, 90.451f}, {50, 69.098f},      {79.389f, 90.451f}, {68.164f, 55.902f},
                                          {97.553f, 34.549f}, {61.226f, 34.549f}};
    const std::vector<PointF> got = StarVertices(*s);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        // The expected values are rounded to three decimals, hence the looser tolerance.
        ExpectNear(got[i], expected[i], 2e-3f);
    }
    EXPECT_EQ(s->m_contour->closed, 1);
    EXPECT_TRUE(s->m_rcFrame.Equals(RectF(0, 0, 100, 100)));
    // A point inside an arm hits, one in the notch between two arms does not.
    EXPECT_EQ(s->HitTest(PointF(50, 10), 0), 1);
    EXPECT_EQ(s->HitTest(PointF(50, 50), 0), 1);
    EXPECT_EQ(s->HitTest(PointF(20, 20), 0), 0);
    // The bottom notch begins at the inner point (50, 69.098), so y 85 is already outside although
    // it lies within the frame.
    EXPECT_EQ(s->HitTest(PointF(50, 85), 0), 0);
    // It fills as a closed figure.
    Paint(*s, kRed, kBlue, 0);
    Picture pic(110, 110);
    pic.Paint([&](Gdiplus::Graphics* g) { s->Draw(g); });
    EXPECT_EQ(pic.At(50, 50), kRed);
    EXPECT_EQ(pic.At(50, 85), kWhite);
}

TEST(DrawPentacle, PolygonsAndOuterAngles) {
    CCanvas layer;
    struct Case {
        int corners;
        int polygon;
        size_t vertices;
    };
    // A star has two vertices per corner, so 29 corners give 58. From 30 corners on the figure is
    // a plain polygon even with the flag at 0, and 30 corners give 30 vertices.
    const Case cases[] = {{5, 1, 5}, {3, 0, 6}, {29, 0, 58}, {30, 0, 30}, {36, 0, 36}, {7, 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corners);
        auto s = Built(layer, RectF(0, 0, 100, 100), c.corners, c.polygon);
        const std::vector<PointF> v = StarVertices(*s);
        EXPECT_EQ(v.size(), c.vertices);
        ExpectNear(v.front(), PointF(50, 0), 1e-3f);
    }
    // 7 corners: whole-degree steps of 51, wrapping at 360 (90, 141, 192, 243, 294, 345, 36).
    auto s = Built(layer, RectF(0, 0, 100, 100), 7, 1);
    const std::vector<PointF> v = StarVertices(*s);
    // 360 / 7 is truncated to 51, so the polygon is not quite regular: the closing gap from 36 to
    // 90 degrees is 54.
    const int angles[] = {90, 141, 192, 243, 294, 345, 36};
    for (int k = 0; k < 7; ++k) {
        const double t = angles[k] / 180.0 * 3.141592653589793;
        // The sine is subtracted because y grows downwards, which puts 90 degrees at the top.
        ExpectNear(v[k], PointF(float(50 + 50 * std::cos(t)), float(50 - 50 * std::sin(t))), 1e-3f);
    }
}

TEST(DrawPentacle, FramesNarrowerThanHalfAUnitAndNegativeFrames) {
    CCanvas layer;
    auto s = Built(layer, RectF(10, 10, 0.2f, 40), 5, 1);
    // A pentagon's widest vertices are at 18 and 162 degrees, so it spans cos 18 = 0.951 of the
    // width it is built with. The frame width of 0.2 is replaced by 1.0 for building.
    EXPECT_NEAR(s->GetReferenceRect().Width, 0.951f, 1e-3f);  // built 1.0 wide
    auto n = Built(layer, RectF(100, 100, -100, -100));
    // The frame is kept with its negative extents, while the points are built over the area it
    // covers, 0 to 100, so the top vertex is at (50, 0).
    EXPECT_TRUE(n->m_rcFrame.Equals(RectF(100, 100, -100, -100)));
    ExpectNear(StarVertices(*n).front(), PointF(50, 0), 1e-3f);
}

TEST(DrawPentacle, CornerCountOutsideThreeTo360IsRefused) {
    CCanvas layer;
    auto s = Built(layer, RectF(0, 0, 100, 100));
    const std::vector<PointF> before = StarVertices(*s);
    struct Case {
        const char* name;
        PropertyValue value;
    };
    // Covers the values just outside both limits, a negative and a huge number, text that is not a
    // number, and NaN, which compares false with any limit.
    const Case refused[] = {
        {"边/角数", PropertyValue(2)},          {"边/角数", PropertyValue(361)},
        {"边/角数", PropertyValue(-5)},         {"边/角数", PropertyValue(2000000000)},
        {"边/角数", PropertyValue("many")},     {"边", PropertyValue("x")},
        {"边/角数", PropertyValue(std::nanf(""))},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // A refusal returns 0 and must leave the count, the flag and the number of points
        // untouched.
        EXPECT_EQ(s->SetPropertyValue(c.name, c.value), 0);
        EXPECT_EQ(s->m_nCorners, 5);
        EXPECT_EQ(s->m_bPolygon, 0);
        EXPECT_EQ(StarVertices(*s).size(), before.size());
    }
    PropertyValue v;
    ASSERT_EQ(s->GetPropertyValue("边/角数", v), 1);
    EXPECT_EQ(v, PropertyValue(5));

    // In range: stored and rebuilt from the kept frame, which discards node edits.
    s->MoveHandleTo(1, PointF(40, -10), 2);
    EXPECT_EQ(s->SetPropertyValue("边/角数", PropertyValue(360)), 1);
    EXPECT_EQ(StarVertices(*s).size(), 360u);
    // Text that holds a number is accepted. The flag is set next, since six corners without it
    // would give a star of 12 vertices.
    EXPECT_EQ(s->SetPropertyValue("边/角数", PropertyValue("6")), 1);
    EXPECT_EQ(s->SetPropertyValue("边", PropertyValue(1)), 1);
    ASSERT_EQ(s->GetPropertyValue("边", v), 1);
    EXPECT_EQ(v, PropertyValue(1));
    const std::vector<PointF> hexagon = StarVertices(*s);
    ASSERT_EQ(hexagon.size(), 6u);
    ExpectNear(hexagon.front(), PointF(50, 0), 1e-3f);
    // Names of the drawing model still reach it.
    EXPECT_EQ(s->SetPropertyValue("轮廓", PropertyValue(1)), 1);
    EXPECT_EQ(s->m_bOutline, 1);
}

TEST(DrawPentacle, RecordAfterThePointListRecord) {
    CCanvas layer;
    // The negative height is deliberate input for the record: the frame has to be stored and
    // restored without being normalized.
    auto s = Built(layer, RectF(10, 20, 60, -40), 7);
    s->m_bOutline = 1;
    std::vector<uint8_t> expected;
    {
        CArchive ar;
        // Writes just the inherited point list record; the 24 bytes appended below are what this
        // class adds.
        s->CDrawPencil::Serialize(ar);
        expected = ar.GetBuffer();
    }
    PutI32(expected, 7);
    PutI32(expected, 0);
    for (float f : {10.0f, 20.0f, 60.0f, -40.0f}) {
        uint32_t bits;
        // Copies the float's bit pattern into an integer of the same size, so the expected bytes
        // match the stored float exactly.
        std::memcpy(&bits, &f, 4);
        PutI32(expected, int32_t(bits));
    }
    const std::vector<uint8_t> bytes = Stored(*s);
    EXPECT_EQ(bytes, expected);

    std::unique_ptr<CDrawObj> loaded = ObjectKindFactory::Create(26, &layer);
    CArchive in(bytes);
    loaded->Serialize(in);
    loaded->RecalcPath();
    EXPECT_TRUE(in.IsEnd());
    auto* back = dynamic_cast<CDrawPentacle*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nCorners, 7);
    EXPECT_TRUE(back->m_rcFrame.Equals(s->m_rcFrame));
    const std::vector<PointF> a = StarVertices(*back), b = StarVertices(*s);
    ASSERT_EQ(a.size(), b.size());
    // Exact comparison is possible because the loaded points must be the stored ones, bit for bit.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].Equals(b[i]));
    EXPECT_EQ(Stored(*back), bytes);
    // A copy made with 1 has to write the same bytes as its source, identity included.
    std::unique_ptr<CDrawObj> copy(s->Clone(&layer, 1));
    EXPECT_EQ(Stored(*copy), bytes);
}
