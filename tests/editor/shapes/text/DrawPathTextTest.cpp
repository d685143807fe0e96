// Text along a curve: creation with the multi-click tool, the layout and its frames, the node and
// projection handles, the properties, the record, and the three-dimensional styles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../ShapeTestUtil.h"
#include "TextShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/text/DrawPathText.h"
#include "editor/view/PolyTool.h"
#include "tests/editor/view/FakeToolView.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;
using namespace TextShapeTest;

namespace {

// A text along the points, laid out and placed as the layer leaves it.
std::unique_ptr<CDrawPathText> Curve(CCanvas& layer, std::vector<PointF> pts, const std::string& text, int size = 20) {
    auto t = std::make_unique<CDrawPathText>(&layer);
    t->m_text.Edit().SetFontName(kFace);
    t->m_text.Edit().SetTextFontSize(size);
    t->m_text.Edit().SetTextString(text);
    t->SetBoundRect(RectF(pts[0].X, pts[0].Y, 1, 1));
    for (const PointF& p : pts) t->AddPoint(p);
    t->RecalcPath();
    // Placing comes after the first layout on purpose. While m_bPlaced is 0, RecalcPath sets both
    // m_rcBound and m_rcReference to the extent of guide and text, so the object starts
    // unstretched. Once it is 1, a new layout keeps the ratio between the two rectangles instead,
    // and the 1 by 1 starting box would then count as a stretch.
    t->m_bPlaced = 1;
    return t;
}

// Counts the shadow fills and keeps the bounds of each filled path.
class Recording : public CDrawPathText {
public:
    using CDrawPathText::CDrawPathText;
    // Replaces the real fill, so no pixels are produced. The path arrives already shifted, which
    // lets a test read each copy's offset by comparing these bounds with those of the text path.
    void DrawShadowFill(Gdiplus::Graphics*, GraphicsPath* path, const ShadowStruct&) override {
        fills.push_back(Bounds(*path));
    }
    std::vector<RectF> fills;
};

}  // namespace

TEST(DrawPathText, ConstructedWithItsDefaults) {
    CCanvas layer;
    CDrawPathText t(&layer);
    EXPECT_EQ(t.m_nObjectKind, 16);
    EXPECT_EQ(t.GetName(), "Shape_PathText");
    EXPECT_EQ(t.GetText(), "测试路径TestThePath");
    EXPECT_EQ(t.m_text->GetTextFontSize(), 40);
    // The size is in points and the font height in pixels at 96 per inch: 40 * 96 / 72 = 53.33,
    // rounded to 53. The minus sign asks GDI for a character height rather than a cell height.
    EXPECT_EQ(t.m_logFont->lfHeight, -53);
    EXPECT_FLOAT_EQ(t.m_fTension, 0.6f);
    EXPECT_EQ(t.m_nProjection, 0);
    EXPECT_EQ(t.m_dProjectionAngle, 0.0);
    EXPECT_NE(dynamic_cast<CDrawPencil*>(&t), nullptr);
    std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(16, &layer);
    EXPECT_NE(dynamic_cast<CDrawPathText*>(made.get()), nullptr);
    EXPECT_EQ(t.RecalcPath(), 0);  // no points: nothing
    EXPECT_EQ(t.GetGuidePath(), nullptr);
}

TEST(DrawPathText, TheMultiClickToolDrawsAnOpenCurveWithText) {
    CCanvas layer;
    FakeToolView view(&layer);
    // 28 is the tool's number and differs from the object kind 16 that the finished shape carries.
    CPolyTool tool(28, &layer);
    Gesture g(view, tool);
    // Each hover moves the floating point that trails the pointer, and each click fixes it as a
    // vertex. The closing double click lands on the last vertex, so it ends the curve without
    // leaving a fourth point behind.
    g.Click(0, 100).Hover(150, 60).Click(150, 60).Hover(300, 100).Click(300, 100).DoubleClick(300, 100);
    ASSERT_EQ(layer.GetMemberCount(), 1);
    auto* t = dynamic_cast<CDrawPathText*>(layer.m_lstMembers.front());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetPointCount(), 3) << "the floating point went";
    EXPECT_EQ(t->m_contour->closed, 0);
    ASSERT_NE(t->GetTextPath(), nullptr);
    EXPECT_GT(t->GetTextPath()->GetPointCount(), 0);
    // The whole gesture is one undo step, however many clicks it took.
    EXPECT_EQ(layer.m_lstUndoTitles.size(), 1u);
    EXPECT_EQ(t->m_bPlaced, 1);
    // The rotation handle 20 units above the rotation centre, the projection handle 20 below it.
    const PointF c = t->m_ptRotateCenter;
    ExpectNear(t->m_ptRotateHandle, PointF(c.X, c.Y - 20));
    ExpectNear(t->m_ptProjectionHandle, PointF(c.X, c.Y + 20));
}

TEST(DrawPathText, ClickingTheFirstPointClosesTheCurve) {
    CCanvas layer;
    FakeToolView view(&layer);
    CPolyTool tool(28, &layer);
    Gesture g(view, tool);
    g.Click(0, 0).Hover(200, 0).Click(200, 0).Hover(100, 150).Click(100, 150).Hover(0.5f, 0.5f);
    // The pointer already rests within a unit of the first vertex, so this click closes the
    // contour instead of adding a vertex there. That is why three points remain below.
    g.Click(0, 0);
    ASSERT_EQ(layer.GetMemberCount(), 1);
    auto* t = dynamic_cast<CDrawPathText*>(layer.m_lstMembers.front());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_contour->closed, 1);
    EXPECT_EQ(t->GetPointCount(), 3);
    // The closed spline's figure is closed.
    ASSERT_NE(t->GetGuidePath(), nullptr);
    EXPECT_NE(t->GetGuidePath()->Types().back() & Gdiplus::PathPointTypeCloseSubpath, 0);
}

TEST(DrawPathText, DeleteLastPointTakesOnlyFromOpenListsOfThreeOrMore) {
    CCanvas layer;
    CDrawPathText t(&layer);
    t.SetBoundRect(RectF(0, 0, 1, 1));
    t.AddPoint(PointF(0, 0));
    t.AddPoint(PointF(10, 0));
    // Two points are the least that an open curve keeps: the call answers 0 and leaves the list
    // alone. With a third point added it answers 1 and goes back to two.
    EXPECT_EQ(t.DeleteLastPoint(), 0);
    EXPECT_EQ(t.GetPointCount(), 2);
    t.AddPoint(PointF(10, 10));
    EXPECT_EQ(t.DeleteLastPoint(), 1);
    EXPECT_EQ(t.GetPointCount(), 2);
}

TEST(DrawPathText, TheTextStartsAtTheFirstPointAndStopsWhereTheCurveEnds) {
    CCanvas layer;
    // Forty glyphs on a guide 200 units long would have only 5 units each, far less than an H
    // needs at size 20, so the layout has to stop before the string is used up.
    auto shortCurve = Curve(layer, {{0, 100}, {100, 100}, {200, 100}}, std::string(40, 'H'));
    const int placed = Figures(*shortCurve->GetTextPath());
    EXPECT_GT(placed, 3);
    EXPECT_LT(placed, 40);
    const RectF b = Bounds(*shortCurve->GetTextPath());
    EXPECT_GE(b.X, -1);
    EXPECT_LE(b.X + b.Width, 201);
    EXPECT_LE(b.Y + b.Height, 100.5f) << "upright glyphs stand above a curve drawn left to right";
    // Tension 0: straight segments through the points.
    shortCurve->SetPropertyValue("曲线拉紧", 0.0f);
    for (const PointF& p : shortCurve->GetGuidePath()->Points()) EXPECT_NEAR(p.Y, 100, 1e-3);
}

TEST(DrawPathText, UnplacedBoundsAreTheLayoutAndPlacedOnesFollowTheStretch) {
    CCanvas layer;
    auto t = std::make_unique<CDrawPathText>(&layer);
    t->m_text.Edit().SetFontName(kFace);
    t->m_text.Edit().SetTextFontSize(20);
    t->m_text.Edit().SetTextString("HH");
    t->SetBoundRect(RectF(0, 100, 1, 1));
    t->AddPoint(PointF(0, 100));
    t->AddPoint(PointF(200, 100));
    t->RecalcPath();
    RectF r = Bounds(*t->GetGuidePath());
    RectF::Union(r, r, Bounds(*t->GetTextPath()));
    // The guide is a level line and adds no height, so the height of the union comes from the
    // glyphs. The 1 by 1 box given at the start has been replaced entirely.
    ExpectNear(t->m_rcBound, r, 1e-2f);
    ExpectNear(t->m_rcReference, r, 1e-2f);
    EXPECT_EQ(t->m_bPlaced, 0) << "the layer places it";

    // Placed and stretched twice as wide: a new layout keeps the stretch.
    t->m_bPlaced = 1;
    t->MoveTo(RectF(r.X, r.Y, r.Width * 2, r.Height));
    t->SetPropertyValue("文字", std::string("H"));
    RectF r2 = Bounds(*t->GetGuidePath());
    RectF::Union(r2, r2, Bounds(*t->GetTextPath()));
    ExpectNear(t->m_rcReference, r2, 1e-2f);
    // MoveTo changed m_rcBound alone, leaving a width ratio of 2. The new text replaces the
    // reference rectangle, and the bounds are derived from it with the same ratio: a reference
    // about 200 wide gives bounds about 400 wide.
    EXPECT_NEAR(t->m_rcBound.Width, r2.Width * 2, 0.05);
    // Point drags rebuild the guide alone.
    const GraphicsPath* text = t->GetTextPath();
    t->MoveHandleTo(2, t->GetHandle(2, 2), 2);
    // Node 2 was dropped where it already stood, so the shapes cannot tell whether the text was
    // laid out again. The unchanged pointer can.
    EXPECT_EQ(t->GetTextPath(), text);
}

TEST(DrawPathText, NodeHandlesAreTheVerticesAndThenTheProjectionHandle) {
    CCanvas layer;
    auto t = Curve(layer, {{0, 0}, {100, 50}, {200, 0}}, "");
    t->m_ptProjectionHandle = PointF(100, 80);
    // Stretch: bounds twice the reference, then a world move.
    const RectF ref = t->m_rcReference;
    t->MoveTo(RectF(ref.X, ref.Y, ref.Width * 2, ref.Height * 2));
    t->m_matTransform.Translate(10, 0);
    auto map = [&](PointF p) {
        // Handles are stored in reference coordinates and reported in world coordinates: first the
        // stretch from m_rcReference to m_rcBound, then the world matrix. If the reference began
        // at x = 0, the vertex at x = 200 would go to 400 and then to 410. Swapping the two steps
        // would double the translation as well.
        PointF q = MapPointBetweenRects(p, t->m_rcReference, t->m_rcBound);
        q.X += 10;
        return q;
    };
    // In mode 2 handles are numbered from 1: three vertices, then the projection handle as number
    // 4. Modes 1 and 3 have a count of 10 here, and GetVertexCount leaves the projection handle
    // out.
    EXPECT_EQ(t->GetHandleCount(2), 4);
    EXPECT_EQ(t->GetHandleCount(1), 10);
    EXPECT_EQ(t->GetHandleCount(3), 10);
    ExpectNear(t->GetHandle(1, 2), map({0, 0}));
    ExpectNear(t->GetHandle(3, 2), map({200, 0}));
    ExpectNear(t->GetHandle(4, 2), map({100, 80}));
    EXPECT_EQ(t->GetVertexCount(2), 3);
    // Dragging vertex 3 moves it in the reference frame.
    t->MoveHandleTo(3, map({180, 20}), 2);
    const auto last = t->m_contour->GetPointAt(t->m_contour->GetPointTailPosition());
    // The drag was given in world coordinates, so MoveHandleTo had to undo the translation and the
    // stretch before storing the vertex. The tolerance covers float rounding on the way there and
    // back.
    EXPECT_NEAR(last.x, 180, 1e-2);
    EXPECT_NEAR(last.y, 20, 1e-2);
    // The handle hit test finds the projection handle.
    EXPECT_EQ(t->HitTest(t->GetHandle(4, 2), 2), 4);
}

TEST(DrawPathText, TheDirectionTable) {
    CCanvas layer;
    auto t = Curve(layer, {{0, 0}, {100, 0}, {200, 0}}, "");
    t->m_ptRotateCenter = PointF(100, 50);
    t->m_n3DDepth = 8;
    const double pi = 3.141592653589793;
    // Angle 0 points up and positive angles turn clockwise, because y grows downwards. For -3 pi /
    // 4 the sine is -0.707 and the negated cosine is 0.707, so the shift goes left and down.
    // Straight directions put the handle 20 units from the centre. At depth 8 the diagonal ones
    // put it 40 away, or 28.28 on each axis, so the upper left handle is at (71.72, 21.72).
    struct Case {
        const char* text;
        int code;
        double angle;
        PointF handle;
        PointF shift;  // the unit shift of the angle: (sin a, -cos a)
    } cases[] = {
        {"上", 0, 0.0, {100, 30}, {0, -1}},
        {"下", 1, pi, {100, 70}, {0, 1}},
        {"左", 2, -pi / 2, {80, 50}, {-1, 0}},
        {"右", 3, pi / 2, {120, 50}, {1, 0}},
        {"左上", 4, -pi / 4, {100 - 40 * 0.70710678f, 50 - 40 * 0.70710678f}, {-0.70710678f, -0.70710678f}},
        {"右上", 5, pi / 4, {100 + 40 * 0.70710678f, 50 - 40 * 0.70710678f}, {0.70710678f, -0.70710678f}},
        {"左下", 6, -3 * pi / 4, {100 - 40 * 0.70710678f, 50 + 40 * 0.70710678f}, {-0.70710678f, 0.70710678f}},
        {"右下", 7, 3 * pi / 4, {100 + 40 * 0.70710678f, 50 + 40 * 0.70710678f}, {0.70710678f, 0.70710678f}},
        {"斜", 0, 0.0, {100, 30}, {0, -1}},
    };
    // One object runs through all rows, so the order matters for the last one. It follows code 7,
    // and its unknown text still ends at code 0 and angle 0: an unrecognised direction resets to
    // upwards rather than keeping the previous choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(t->SetPropertyValue("投影方向", std::string(c.text)), 1);
        EXPECT_EQ(t->m_nProjection, c.code);
        EXPECT_NEAR(t->m_dProjectionAngle, c.angle, 1e-12);
        ExpectNear(t->m_ptProjectionHandle, c.handle, 1e-3f);
        ExpectNear(PointF(float(std::sin(c.angle)), float(-std::cos(c.angle))), c.shift, 1e-6f);
        PropertyValue v;
        EXPECT_EQ(t->GetPropertyValue("投影方向", v), 1);
        // The property is written as text but read back as the integer code.
        EXPECT_EQ(v, PropertyValue(c.code));
    }
    // A later depth does not move a diagonal's handle.
    t->SetPropertyValue("投影方向", std::string("左上"));
    const PointF h = t->m_ptProjectionHandle;
    t->SetPropertyValue("深度", 20.0f);
    ExpectNear(t->m_ptProjectionHandle, h);
}

TEST(DrawPathText, DraggingTheProjectionHandleTurnsTheAngle) {
    CCanvas layer;
    auto t = Curve(layer, {{0, 0}, {100, 0}, {200, 0}}, "");
    t->m_ptRotateCenter = PointF(100, 50);
    t->m_rcBound = RectF(t->m_rcReference.X + 30, t->m_rcReference.Y + 7, t->m_rcReference.Width * 2,
                         t->m_rcReference.Height * 3);
    t->m_matTransform.Rotate(30);  // the drag works in one frame whatever the world matrix and stretch
    // Takes a reference point to where the user would see it, stretch first and rotation second.
    // MoveHandleTo must invert both, otherwise the 30 degrees would leak into the projection
    // angle.
    auto world = [&](PointF p) {
        p = MapPointBetweenRects(p, t->m_rcReference, t->m_rcBound);
        t->TransformPoint(p);
        return p;
    };
    t->SetPropertyValue("投影方向", std::string("上"));  // handle straight above the centre
    // The projection handle comes last, so the handle count is also its number.
    const int handle = t->GetHandleCount(2);
    const double pi = 3.141592653589793;
    struct Step {
        PointF to;        // reference frame, about the centre (100, 50)
        double expected;  // the angle after the step
    } steps[] = {
        {{120, 50}, pi / 2},    // a quarter turn clockwise
        {{100, 70}, pi},        // another
        {{80, 50}, -pi / 2},    // and another: past pi, brought back
        {{100, 30}, 0.0},
        {{80, 50}, -pi / 2},    // back a quarter turn
    };
    for (const Step& s : steps) {
        t->MoveHandleTo(handle, world(s.to), 2);
        // pi and -pi are the same direction.
        EXPECT_NEAR(std::remainder(t->m_dProjectionAngle - s.expected, 2 * pi), 0, 1e-3) << s.to.X << "," << s.to.Y;
        EXPECT_GE(t->m_dProjectionAngle, -pi);
        EXPECT_LE(t->m_dProjectionAngle, pi);
        ExpectNear(t->m_ptProjectionHandle, s.to, 1e-2f);
    }
    // After a drag the code and the angle can disagree: here the code still says upwards while the
    // angle is -pi / 2.
    EXPECT_EQ(t->m_nProjection, 0) << "the named choice stays";
}

TEST(DrawPathText, ImpressionCopiesFiveAUnitFarthestFirst) {
    CCanvas layer;
    Recording t(&layer);
    t.m_text.Edit().SetFontName(kFace);
    t.m_text.Edit().SetTextFontSize(20);
    t.m_text.Edit().SetTextString("H");
    t.SetBoundRect(RectF(0, 100, 1, 1));
    for (PointF p : {PointF(0, 100), PointF(100, 100), PointF(200, 100)}) t.AddPoint(p);
    t.RecalcPath();
    t.m_bPlaced = 1;
    BlackShadow(t, 5, 5);
    const RectF text = Bounds(*t.GetTextPath());
    // Style 1 makes five copies per unit of depth, 0.2 apart: depth 8 gives 40 copies from -8 to
    // -0.2, and depth 1 gives -1, -0.8, -0.6, -0.4 and -0.2. Style 2 makes one copy shifted
    // against the direction, style 3 one copy along it, both by the full depth. An unknown style
    // makes none. The shadow's own offset of 5, 5 does not appear in the paths passed to
    // DrawShadowFill.
    struct Case {
        int style, depth;
        size_t copies;
        float firstDy, lastDy;  // shift of the first and last copy ("上": upwards)
    } cases[] = {
        {1, 8, 40, -8, -0.2f},
        {1, 0, 0, 0, 0},
        {1, 1, 5, -1, -0.2f},
        {2, 8, 1, 8, 8},
        {2, 0, 1, 0, 0},
        {3, 8, 1, -8, -8},
        {7, 8, 0, 0, 0},
    };
    // The picture only supplies a Graphics to call with. Its size is irrelevant because the
    // recording class paints nothing.
    Picture pic(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << "/" << c.depth);
        t.m_n3DStyle = c.style;
        t.m_n3DDepth = c.depth;
        t.fills.clear();
        pic.Paint([&](Gdiplus::Graphics* g) { t.DrawShadow(g); });
        ASSERT_EQ(t.fills.size(), c.copies);
        // With no copies there is no first or last element to read.
        if (c.copies == 0) continue;
        EXPECT_NEAR(t.fills.front().Y - text.Y, c.firstDy, 1e-3);
        EXPECT_NEAR(t.fills.back().Y - text.Y, c.lastDy, 1e-3);
    }
    // Style 0 fills the text once; with the shadow off nothing is drawn whatever the style.
    t.m_n3DStyle = 0;
    t.fills.clear();
    pic.Paint([&](Gdiplus::Graphics* g) { t.DrawShadow(g); });
    EXPECT_EQ(t.fills.size(), 1u);
    t.m_shadow.Edit().SetShadowStyle(0);
    for (int style : {0, 1, 2, 3}) {
        t.m_n3DStyle = style;
        t.fills.clear();
        pic.Paint([&](Gdiplus::Graphics* g) { t.DrawShadow(g); });
        EXPECT_TRUE(t.fills.empty());
    }
}

TEST(DrawPathText, DrawnGlyphsAndTheirImpression) {
    CCanvas layer;
    auto t = Curve(layer, {{20, 150}, {150, 150}, {280, 150}}, "HHH", 30);
    Paint(*t, kRed, kRed, 0);
    // The guide line would add ink along the feet of the glyphs and blur the counts below.
    t->m_bMarkerLine = 0;
    const RectF b = Bounds(*t->GetTextPath());
    Picture pic(300, 250);
    pic.Paint([&](Gdiplus::Graphics* g) {
        t->DrawShadow(g);
        t->Draw(g);
    });
    // Counts pixels close to a colour across the width of the text, with both rows y0 and y1
    // included. Callers keep 2 or 3 pixels away from the glyph edges, where antialiasing mixes
    // colours.
    auto inkIn = [&](const Picture& p, float y0, float y1, Gdiplus::ARGB colour) {
        int n = 0;
        for (int x = int(b.X); x < int(b.X + b.Width); ++x)
            for (int y = int(y0); y <= int(y1); ++y) n += Near(p.At(x, y), colour, 40);
        return n;
    };
    EXPECT_GT(inkIn(pic, b.Y + 2, b.Y + b.Height - 2, kRed), 50);
    EXPECT_EQ(inkIn(pic, b.Y + b.Height + 3, b.Y + b.Height + 40, kRed), 0);

    // "印模" extruding downwards ("下") with depth 15 in black: black ink below the glyphs, under them.
    BlackShadow(*t, 0, 0);
    t->m_n3DStyle = 1;
    t->m_n3DDepth = 15;
    t->SetPropertyValue("投影方向", std::string("下"));
    Picture deep(300, 250);
    // The impression is painted by DrawShadow, so it must come before Draw. In the opposite order
    // its nearest copies would cover almost all of the red text.
    deep.Paint([&](Gdiplus::Graphics* g) {
        t->DrawShadow(g);
        t->Draw(g);
    });
    // The shadow offset is 0, so only the extrusion puts black here: a depth of 15 reaches about
    // 15 rows below the glyphs, and rows 2 to 13 lie well inside that. The band above would be
    // inked if the direction were reversed.
    EXPECT_GT(inkIn(deep, b.Y + b.Height + 2, b.Y + b.Height + 13, kBlack), 20);
    EXPECT_EQ(inkIn(deep, b.Y - 14, b.Y - 3, kBlack), 0);
    EXPECT_GT(inkIn(deep, b.Y + 2, b.Y + b.Height - 2, kRed), 50) << "the text covers its impression";
}

TEST(DrawPathText, TheRecordByteForByte) {
    CCanvas layer;
    CDrawPathText t(&layer);
    t.SetBoundRect(RectF(0, 0, 1, 1));
    t.AddPoint(PointF(1, 2));
    t.AddPoint(PointF(3, 4));
    t.m_bMarkerLine = 0;
    t.m_bOutline = 1;
    t.m_bUpright = 0;
    t.m_fGlyphRotation = 90;
    t.m_fSpacing = 2;
    t.m_dProjectionAngle = 0.5;
    t.m_nProjection = 6;
    t.m_ptProjectionHandle = PointF(-1, 8);
    t.m_n3DStyle = 2;
    t.m_n3DDepth = 9;
    t.m_nTextOption = 3;
    // These are the last 100 bytes of the record: 48 for the contour and 52 for the settings.
    // Vertices and the angle are 8-byte doubles, while the glyph rotation, the spacing and the
    // handle position are 4-byte floats, lowest byte first. Changing a width or the order would
    // make stored drawings unreadable.
    std::vector<uint8_t> expected;
    PutI32(expected, 0);  // open
    PutI32(expected, 2);  // two vertices
    for (double d : {1.0, 2.0, 3.0, 4.0}) PutF64(expected, d);
    PutI32(expected, 1);  // one edge, a segment
    PutI32(expected, 3);
    PutI32(expected, 0);  // marker line
    PutI32(expected, 1);  // outline
    PutI32(expected, 0);  // upright
    for (uint8_t x : {0, 0, 0xB4, 0x42}) expected.push_back(x);  // 90.0f
    for (uint8_t x : {0, 0, 0x00, 0x40}) expected.push_back(x);  // 2.0f
    PutF64(expected, 0.5);
    PutI32(expected, 6);
    for (uint8_t x : {0, 0, 0x80, 0xBF}) expected.push_back(x);  // -1.0f
    for (uint8_t x : {0, 0, 0x00, 0x41}) expected.push_back(x);  // 8.0f
    PutI32(expected, 2);
    PutI32(expected, 9);
    PutI32(expected, 3);
    const std::vector<uint8_t> all = Stored(t);
    ASSERT_GT(all.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(all.end() - long(expected.size()), all.end()), expected);

    CArchive in(all);
    CDrawPathText back(&layer);
    back.Serialize(in);
    // Reading must consume exactly what was written. Storing the loaded object again then also
    // compares the leading bytes that the tail check above does not cover.
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(Stored(back), all);
    back.RecalcPath();
    ASSERT_NE(back.GetGuidePath(), nullptr);
}

TEST(DrawPathText, CloneCopiesTheMatricesAndTheLayoutRectangle) {
    CCanvas layer;
    auto t = Curve(layer, {{0, 0}, {100, 50}, {200, 0}}, "HH");
    t->m_matShadow.Translate(4, 5);
    t->m_matRotate.Rotate(30);
    // Set by hand after the layout to values that a layout would not produce, so finding them in
    // the clone shows that they were copied and not computed afresh.
    t->m_rcLayout = RectF(1, 2, 3, 4);
    t->m_dProjectionAngle = 1.25;
    t->m_nProjection = 5;
    t->m_n3DDepth = 11;
    t->m_fTension = 0.3f;
    // The caller owns the returned object. With 1 as the second argument the clone keeps the
    // original's m_guid.
    std::unique_ptr<CDrawObj> copy(t->Clone(&layer, 1));
    auto* c = dynamic_cast<CDrawPathText*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->m_matShadow.Equals(&t->m_matShadow));
    EXPECT_TRUE(c->m_matRotate.Equals(&t->m_matRotate));
    ExpectNear(c->m_rcLayout, RectF(1, 2, 3, 4));
    EXPECT_EQ(c->m_dProjectionAngle, 1.25);
    EXPECT_EQ(c->m_nProjection, 5);
    EXPECT_EQ(c->m_n3DDepth, 11);
    EXPECT_EQ(c->m_fTension, 0.3f);
    EXPECT_EQ(c->GetPointCount(), 3);
    EXPECT_EQ(c->m_guid, t->m_guid);
    ASSERT_NE(c->GetTextPath(), nullptr);
    // The clone has a text path object of its own, so the two shapes do not share one.
    EXPECT_NE(c->GetTextPath(), t->GetTextPath());
}

TEST(DrawPathText, NearestPointOnTheGuideAndNoOutlineHit) {
    CCanvas layer;
    auto t = Curve(layer, {{0, 100}, {100, 100}, {200, 100}}, "H");
    // The point is both input and result: on success it is overwritten with the nearest position
    // on the guide, so y goes from 90 to 100. On failure it keeps its value, as the distant point
    // below shows.
    PointF p(50, 90);
    EXPECT_EQ(t->GetNearestOutlinePoint(p), 1);
    EXPECT_NEAR(p.Y, 100, 0.5);
    PointF far(50, 20000);
    EXPECT_EQ(t->GetNearestOutlinePoint(far), 0) << "nothing within reach answers 0";
    ExpectNear(far, PointF(50, 20000));
    // Even a point lying exactly on the guide gives no outline hit, and GetTransformedPath answers
    // null, so its callers have to allow for that.
    EXPECT_EQ(t->HitTestOutline(PointF(50, 100), 0), 0);
    EXPECT_EQ(t->GetTransformedPath(), nullptr);
    CDrawPathText empty(&layer);
    PointF q(1, 1);
    EXPECT_EQ(empty.GetNearestOutlinePoint(q), 0);
}
