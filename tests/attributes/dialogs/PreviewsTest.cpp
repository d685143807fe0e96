/*
 * Paints the preview models into bitmaps and compares pixels at chosen points, so the drawing is
 * tested without a window. The tests set a model's fields or records, draw it mostly through one
 * shared helper, and probe places where the geometry tells what must be there. A source that is
 * not filled in tends to show as a notice in the middle of the control, while some other states
 * leave it white. Stop editing and shadow geometry are checked on the numbers themselves.
 */
#include <gtest/gtest.h>

#include "attributes/dialogs/Previews.h"
#include "tests/attributes/dialogs/FakeHost.h"

using Gdiplus::Color;

namespace {

// Works for any model with a matching Paint member, so the previews need no common base class. The
// caller owns the bitmap; where the result is dereferenced directly, the temporary lives until the
// end of the full expression, long enough for the pixel read.
template <class Model>
std::unique_ptr<Gdiplus::Bitmap> Draw(const Model& m, int w = 100, int h = 100) {
    return DialogPaint::Render(w, h, [&](Gdiplus::Graphics& g, const CRect& rc) { m.Paint(g, rc); });
}

// The Graphics only draws into the bitmap and does not own it, so the bitmap can be handed to the
// caller while the Graphics is destroyed on return.
std::unique_ptr<Gdiplus::Bitmap> Solid(int w, int h, Gdiplus::ARGB argb) {
    auto b = std::make_unique<Gdiplus::Bitmap>(w, h);
    Gdiplus::Graphics g(b.get());
    g.Clear(Color(argb));
    return b;
}

// Compares red, green and blue separately and ignores alpha. The channels are promoted to int
// before subtracting, so a difference can be negative and needs abs.
bool Near(Gdiplus::ARGB a, Gdiplus::ARGB b, int tolerance = 12) {
    const Color x(a), y(b);
    return std::abs(x.GetR() - y.GetR()) <= tolerance && std::abs(x.GetG() - y.GetG()) <= tolerance &&
           std::abs(x.GetB() - y.GetB()) <= tolerance;
}

}  // namespace

TEST(CustomPreview, NoKindShowsNoticeAtTheMiddle) {
    CCustomPrevModel m;
    auto p = Draw(m, 120, 60);
    EXPECT_TRUE(NoticeAtMiddle(*p, 120, 60));
}

TEST(CustomPreview, StopsOnTheLinearKinds) {
    CCustomPrevModel m;
    m.m_FillType = 54;  // horizontal
    auto p = Draw(m, 200, 20);
    EXPECT_TRUE(Near(PixelAt(*p, 0, 10), 0xFFFF0000));
    EXPECT_TRUE(Near(PixelAt(*p, 199, 10), 0xFFFF00FF));
    // In a 200 pixel wide picture the position 0.45 falls at x = 90.
    EXPECT_TRUE(Near(PixelAt(*p, 90, 10), 0xFF008000));  // the stop at 0.45

    m.m_FillType = 60;  // keeps its own two colours, black to white
    auto k60 = Draw(m, 200, 20);
    EXPECT_TRUE(Near(PixelAt(*k60, 0, 0), 0xFF000000, 20));
}

TEST(CustomPreview, StopListsOfDifferentLengthsUseTheShorter) {
    CCustomPrevModel m;
    m.m_FillType = 54;
    m.m_RealArray = {0, 0.5f, 1};  // eight colours, three positions
    auto p = Draw(m, 200, 20);
    // Three positions limit the eight colours to the first three, so the third one lands on
    // position 1 and ends the gradient.
    EXPECT_TRUE(Near(PixelAt(*p, 199, 10), 0xFFFFFF00));  // the third colour at the end
    m.m_ColorArray.resize(1);  // too few stops: the kind's own gradient
    auto q = Draw(m, 200, 20);
    EXPECT_TRUE(Near(PixelAt(*q, 199, 10), 0xFFFFFFFF, 20));
}

TEST(CustomPreview, TwoColourBlendsAndShortBlendArray) {
    CCustomPrevModel m;
    m.m_Style = 1;  // triangle: focus 0.5 reaches 80 % of the second colour
    auto p = Draw(m, 200, 20);
    const Color middle(PixelAt(*p, 100, 10));
    // 80 percent of 255 is 204. The left edge still shows the first colour, black.
    EXPECT_NEAR(middle.GetR(), 204, 8);
    EXPECT_TRUE(Near(PixelAt(*p, 0, 10), 0xFF000000, 8));
    m.m_DcRealArray = {0, 0.5f};  // no blend rather than a failure
    auto q = Draw(m, 200, 20);
    // Without the blend the two colours mix linearly, so halfway from black the red channel is
    // about 255 / 2, not 204.
    EXPECT_NEAR(Color(PixelAt(*q, 100, 10)).GetR(), 128, 8);
    m.m_Style = 7;
    auto white = Draw(m, 50, 20);
    EXPECT_EQ(PixelAt(*white, 25, 10), 0xFFFFFFFFu);
}

TEST(CustomPreview, StopOperations) {
    CCustomPrevModel m;
    FakeHost host;
    m.m_host = &host;
    // The model starts with eight stops. Adding a ninth pulls the former last position back from 1
    // to 7/9, about 0.778, so that the last stop can stand at 1.
    m.AddColorPrev(Color(0xFF010203));
    ASSERT_EQ(m.m_RealArray.size(), 9u);
    EXPECT_FLOAT_EQ(m.m_RealArray[7], 7.0f / 9);
    EXPECT_EQ(m.m_RealArray[8], 1.0f);
    EXPECT_GT(host.invalidated, 0);

    m.DeleteColor(0);
    EXPECT_EQ(m.m_RealArray.size(), 8u);
    EXPECT_EQ(m.m_RealArray[0], 0.0f);  // the new first stop starts the gradient
    EXPECT_EQ(m.m_ColorArray[0].GetValue(), 0xFFFFA500u);
    // Eight stops are left, so valid indexes run from 0 to 7; both 8 and -1 throw instead of
    // touching the arrays.
    EXPECT_THROW(m.DeleteColor(8), std::invalid_argument);
    EXPECT_THROW(m.ChangeColorPos(-1, 0.5f), std::invalid_argument);
    m.ChangeColorPos(2, 0.3f);
    EXPECT_EQ(m.m_RealArray[2], 0.3f);

    // In this style the stop lists are left alone: deleting has no effect, and moving a position
    // writes to m_DcRealArray instead of m_RealArray.
    m.m_Style = 2;
    m.DeleteColor(3);  // nothing in the two-colour styles
    EXPECT_EQ(m.m_ColorArray.size(), 8u);
    m.ChangeColorPos(1, 0.25f);
    EXPECT_EQ(m.m_DcRealArray[1], 0.25f);
}

TEST(TexturePreview, StylesAndTransparency) {
    CTexturePrevModel m;
    EXPECT_EQ(PixelAt(*Draw(m), 50, 50), 0xFFFFFFFFu);  // no picture: white

    auto red = Solid(10, 10, 0xFFFF0000);
    m.SetBitmap(red.get());
    red.reset();  // the preview keeps its own copy
    m.m_TextureStyle = 4;
    auto centred = Draw(m);
    EXPECT_EQ(PixelAt(*centred, 50, 50), 0xFFFF0000u);
    // A 10 x 10 picture centred in 100 x 100 covers pixels 45 to 54, so 44 is the last white one
    // before it.
    EXPECT_EQ(PixelAt(*centred, 44, 44), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*centred, 5, 5), 0xFFFFFFFFu);

    m.m_TextureStyle = 5;
    auto stretched = Draw(m);
    EXPECT_EQ(PixelAt(*stretched, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*stretched, 95, 95), 0xFFFF0000u);

    m.m_TextureStyle = 0;
    auto tiled = Draw(m);
    EXPECT_EQ(PixelAt(*tiled, 3, 97), 0xFFFF0000u);

    m.m_TransPercent = 100;
    EXPECT_EQ(PixelAt(*Draw(m), 50, 50), 0xFFFFFFFFu);
    m.m_TransPercent = 50;
    // The percentage is transparency: red at half strength over white keeps red at 255 and brings
    // green and blue to about 128.
    EXPECT_TRUE(Near(PixelAt(*Draw(m), 50, 50), 0xFFFF8080, 4));
}

TEST(ShadowPreview, NothingOrNotices) {
    CShadowPrevModel m;
    auto plain = Draw(m);
    EXPECT_FALSE(DarkIn(*plain, 0, 0, 100, 100));
    for (int x : {10, 50, 90}) EXPECT_EQ(PixelAt(*plain, x, x), 0xFFFFFFFFu);

    // The shadow type picks the source: 0 the brush, 1 the texture, 2 the custom fill. None of
    // them can be drawn as set here, so with a shadow style switched on each gives the notice.
    m.m_ShadowStruct.SetShadowType(0);
    m.m_ShadowStruct.SetShadowStyle(1);
    EXPECT_TRUE(NoticeAtMiddle(*Draw(m, 160, 60), 160, 60));  // brush kind 0
    m.m_ShadowStruct.SetShadowType(1);
    EXPECT_TRUE(NoticeAtMiddle(*Draw(m, 160, 60), 160, 60));  // no picture
    m.m_ShadowStruct.SetShadowType(2);
    m.m_ShadowStruct.m_Custom.SetFillType(53);
    EXPECT_TRUE(NoticeAtMiddle(*Draw(m, 160, 60), 160, 60));
    m.m_ShadowStruct.SetShadowStyle(0);  // no shadow: the figure instead of the notice
    auto figure = Draw(m);
    EXPECT_EQ(PixelAt(*figure, 50, 50), CShadowPrevModel::kFigureColor);
}

TEST(ShadowPreview, PlainOffsetIsFittedIntoTheControl) {
    CShadowPrevModel m;
    m.m_ShadowStruct.SetShadowType(0);
    m.m_ShadowStruct.SetShadowStyle(1);
    m.m_ShadowStruct.m_Brush.SetFillType(1);
    m.m_ShadowStruct.m_Brush.SetFillColor(Color(0xFFFF0000));
    // Figure and shadow together span 108 x 108; a margin of 15 on each side makes 138, which is
    // scaled to 100. The figure therefore runs from 15 * 100 / 138, about 10.87, to 83.33, and the
    // shadow from 16.67 to 89.13. The pixels probed below follow from these edges.
    const Gdiplus::Matrix fit = CShadowPrevModel::Fit(Gdiplus::RectF(0, 0, 100, 100), Gdiplus::RectF(8, 8, 100, 100));
    Gdiplus::PointF corner(0, 0);
    fit.TransformPoints(&corner);
    EXPECT_NEAR(corner.X, 15 * 100.0 / 138, 1e-4);
    EXPECT_NEAR(corner.Y, 15 * 100.0 / 138, 1e-4);

    auto p = Draw(m);
    EXPECT_EQ(PixelAt(*p, 13, 13), CShadowPrevModel::kFigureColor);
    EXPECT_EQ(PixelAt(*p, 87, 87), 0xFFFF0000u);   // shadow beyond the figure's corner
    EXPECT_EQ(PixelAt(*p, 5, 5), 0xFFFFFFFFu);     // margin
    EXPECT_EQ(PixelAt(*p, 88, 12), 0xFFFFFFFFu);   // beside the figure, above the shadow

    // Drawn where the caller's transform puts it.
    auto moved = DialogPaint::Render(150, 100, [&](Gdiplus::Graphics& g, const CRect&) {
        // Paint has to combine its own fit with the transform already set on the Graphics. If it
        // replaced that transform, the figure would appear at (13, 13) instead of (63, 13).
        g.TranslateTransform(50, 0);
        m.Paint(g, CRect(0, 0, 100, 100));
    });
    EXPECT_EQ(PixelAt(*moved, 63, 13), CShadowPrevModel::kFigureColor);
    EXPECT_EQ(PixelAt(*moved, 13, 13), 0xFFFFFFFFu);

    // The joint area now starts at -8, so the shadow runs from 10.87 to 83.33 and the figure from
    // 16.67 to 89.13: the two change places at both corners.
    m.m_ShadowStruct.SetXOffsert(-8);  // up and to the left, still inside
    m.m_ShadowStruct.SetYOffsert(-8);
    auto q = Draw(m);
    EXPECT_EQ(PixelAt(*q, 13, 13), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*q, 86, 86), CShadowPrevModel::kFigureColor);
}

TEST(ShadowPreview, HingedGeometry) {
    struct Case { int style; float angle; float x, y, w, h; };
    // A control at the origin, 100 x 100, offsets 8, 8.
    const Case cases[] = {
        {2, 0, 0, 0, 100, 100},  // unchanged
        {5, 0, 0, 0, 100, 100},  // unchanged
        {2, 90, 0, 0, 0, 100},   // collapsed onto the hinge's vertical
        {3, 0, 8, 0, 100, 0},    // flattened onto the hinge's line
        {4, 0, 100, 8, 0, 100},  // collapsed onto the hinge's vertical
    };
    for (const Case& c : cases) {
        CShadowPrevModel m;
        m.m_ShadowStruct.SetShadowStyle(c.style);
        m.m_ShadowStruct.SetRotAngle(c.angle);
        m.m_ShadowStruct.SetXOffsert(0);
        m.m_ShadowStruct.SetYOffsert(0);
        Gdiplus::GraphicsPath area;
        Gdiplus::RectF b;
        ASSERT_TRUE(m.ShadowGeometry(Gdiplus::RectF(0, 0, 100, 100), area, b));
        EXPECT_NEAR(b.Width, c.w, 1e-3) << "style " << c.style << " angle " << c.angle;
        EXPECT_NEAR(b.Height, c.h, 1e-3) << "style " << c.style << " angle " << c.angle;
        // Position is compared only where the shadow still has an area; a collapsed one is judged
        // by its width and height alone.
        if (c.w > 0 && c.h > 0) {
            EXPECT_NEAR(b.X, c.x, 1e-3);
            EXPECT_NEAR(b.Y, c.y, 1e-3);
        }
    }
    CShadowPrevModel none;
    Gdiplus::GraphicsPath area;
    Gdiplus::RectF b;
    // A fresh model has no shadow to measure, so callers must test the result before they use area
    // and b.
    EXPECT_FALSE(none.ShadowGeometry(Gdiplus::RectF(0, 0, 100, 100), area, b));
}

TEST(LinePreview, NoticeStyleAndStrokeSource) {
    CPrevLineModel m;
    m.m_LineStruct.SetLineStyle(0);
    EXPECT_TRUE(NoticeAtMiddle(*Draw(m, 160, 60), 160, 60));
    // Unlike style 0, style 22 draws neither a line nor the notice.
    m.m_LineStruct.SetLineStyle(22);
    EXPECT_FALSE(DarkIn(*Draw(m), 0, 0, 100, 100));

    m.m_LineStruct.SetLineStyle(1);
    m.m_LineStruct.SetLineWidth(3);
    m.m_LineStruct.SetLineColor(Color(0xFFFF0000));  // not used by the preview
    // With used type -1 the stroke is black; with 0, further down, its colour comes from the brush
    // record.
    m.m_LineStruct.SetUsedType(-1);
    auto black = Draw(m);
    EXPECT_TRUE(Near(PixelAt(*black, 30, 80), 0xFF000000));   // lower step
    EXPECT_TRUE(Near(PixelAt(*black, 50, 50), 0xFF000000));   // riser
    EXPECT_TRUE(Near(PixelAt(*black, 70, 20), 0xFF000000));   // upper step
    EXPECT_EQ(PixelAt(*black, 70, 80), 0xFFFFFFFFu);

    m.m_LineStruct.SetUsedType(0);
    m.m_LineStruct.m_Brush.SetFillType(1);
    m.m_LineStruct.m_Brush.SetFillColor(Color(0xFFFF0000));
    EXPECT_TRUE(Near(PixelAt(*Draw(m), 30, 80), 0xFFFF0000));
}

TEST(LinePreview, StartArrowAtTheLowerLeft) {
    CPrevLineModel m;
    m.m_LineStruct.SetLineStyle(1);
    m.m_LineStruct.SetLineWidth(2);
    m.m_LineStruct.SetLineStartArrowStyle(0);
    m.m_LineStruct.SetLineEndArrowStyle(0);
    auto plain = Draw(m);
    // The lower step runs near y = 80 and is only 2 thick, so the area from y = 83 down stays
    // empty until a head sticks out below the line.
    EXPECT_FALSE(DarkIn(*plain, 14, 83, 30, 95));
    m.m_LineStruct.SetLineStartArrowStyle(1);
    m.m_LineStruct.SetLineStartArrowSize(3);
    auto arrow = Draw(m);
    EXPECT_TRUE(DarkIn(*arrow, 14, 83, 30, 95));   // the head widens the start
    EXPECT_FALSE(DarkIn(*arrow, 70, 23, 86, 35));  // no head at the end
}

TEST(FillPreview, SourcesAndNotices) {
    CPrevObjectModel m;
    EXPECT_TRUE(NoticeAtMiddle(*Draw(m, 160, 60), 160, 60));  // fresh: brush kind 0
    m.m_BrushStruct.SetFillType(1);
    m.m_BrushStruct.SetFillColor(Color(0xFF00FF00));
    EXPECT_EQ(PixelAt(*Draw(m), 50, 50), 0xFF00FF00u);

    // A fresh model draws from the brush. Type 1 switches to the texture and 2 to the custom
    // record, each with a notice while unset; -1 draws nothing.
    m.m_nFillType = 1;
    EXPECT_TRUE(NoticeAtMiddle(*Draw(m, 160, 60), 160, 60));
    auto blue = Solid(10, 10, 0xFF0000FF);
    m.m_TextureStruct.SetBitmap(blue.get());
    EXPECT_EQ(PixelAt(*Draw(m), 97, 3), 0xFF0000FFu);  // tiled from the origin
    // This value counts the opposite way from m_TransPercent in the texture preview: here 0 makes
    // the picture vanish, there 100 does.
    m.m_TextureStruct.SetTrans(0);
    EXPECT_EQ(PixelAt(*Draw(m), 50, 50), 0xFFFFFFFFu);

    m.m_nFillType = 2;
    EXPECT_TRUE(NoticeAtMiddle(*Draw(m, 160, 60), 160, 60));  // custom kind 0
    m.m_nFillType = -1;
    EXPECT_FALSE(DarkIn(*Draw(m), 0, 0, 100, 100));
}
