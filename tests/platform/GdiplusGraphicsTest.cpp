/*
 * Draws small shapes into in-memory bitmaps through Graphics, then reads single pixels back to
 * judge pens, clips, containers, transforms, smoothing and opacity by what landed on the bitmap.
 * Some tests hold the Graphics in an inner block, so it is destroyed before the pixels are read,
 * while others read with it still alive. Clip, transform and smoothing mode stay in force from
 * call to call until they are changed, restored or their container ends, so the order of calls
 * within a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include "platform/Gdiplus.h"

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// The result is the packed ARGB value with alpha included, so a match with one of the constants
// above also proves the pixel opaque.
ARGB At(const Bitmap& b, int x, int y) {
    Color c;
    b.GetPixel(x, y, &c);
    return c.GetValue();
}

}  // namespace

TEST(GdiplusGraphics, DashedPenPixelPattern) {
    Bitmap bmp(64, 40);
    {
        Graphics g(&bmp);
        g.Clear(Color(kWhite));
        g.SetSmoothingMode(SmoothingModeNone);
        Pen pen(Color(kBlack), 4);
        pen.SetDashStyle(DashStyleDash);  // dash 3, gap 1 pen widths: 12 on, 4 off
        g.DrawLine(&pen, 0, 20, 64, 20);
    }
    for (int period = 0; period < 4; ++period) {
        // One dash and its gap take 16 pixels. For period 1 that makes x0 16, with black expected
        // at 17..26 and white at 29..30. The pixels next to each change are not checked, so an
        // edge may fall one pixel either way.
        int x0 = period * 16;
        for (int x = x0 + 1; x <= x0 + 10; ++x) EXPECT_EQ(At(bmp, x, 20), kBlack) << x;
        for (int x = x0 + 13; x <= x0 + 14; ++x) EXPECT_EQ(At(bmp, x, 20), kWhite) << x;
    }
    // The pen is 4 wide and centred on y = 20, so it covers 18..22. Rows 16 and 24 lie clear of
    // it.
    for (int y : {19, 20, 21}) EXPECT_EQ(At(bmp, 5, y), kBlack) << y;
    for (int y : {16, 24}) EXPECT_EQ(At(bmp, 5, y), kWhite) << y;
}

TEST(GdiplusGraphics, ThinPenDrawsOnePixel) {
    Bitmap bmp(20, 20);
    {
        Graphics g(&bmp);
        g.Clear(Color(kWhite));
        // A pen of width 0 must still leave a line, exactly one pixel thick.
        Pen pen(Color(kBlack), 0);
        g.DrawLine(&pen, 0, 10, 20, 10);
    }
    EXPECT_EQ(At(bmp, 5, 10), kBlack);
    EXPECT_EQ(At(bmp, 5, 9), kWhite);
    EXPECT_EQ(At(bmp, 5, 11), kWhite);
}

TEST(GdiplusGraphics, ContainerRestoresTransformAndClip) {
    Bitmap bmp(60, 60);
    Graphics g(&bmp);
    g.Clear(Color(kWhite));
    g.TranslateTransform(10, 10);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    GraphicsContainer c = g.BeginContainer();
    Matrix inside;
    g.GetTransform(&inside);
    EXPECT_TRUE(inside.IsIdentity());  // the container's own transform starts afresh
    // The container's origin is the outer translation, device (10, 10), so this shift moves the
    // local origin to (15, 15) and the clip below covers device 15..25.
    g.TranslateTransform(5, 5);
    g.SetClip(RectF(0, 0, 10, 10));
    g.SetSmoothingMode(SmoothingModeNone);
    SolidBrush red{Color(kRed)};
    // Far larger than the bitmap on purpose: only the clip can limit the red.
    g.FillRectangle(&red, RectF(-100, -100, 300, 300));
    g.EndContainer(c);
    Matrix after;
    g.GetTransform(&after);
    // Equals takes a pointer. The temporary matrix lives until the end of the full expression,
    // which is long enough for the call.
    EXPECT_TRUE(after.Equals(std::make_unique<Matrix>(1, 0, 0, 1, 10, 10).get()));
    EXPECT_EQ(g.GetSmoothingMode(), SmoothingModeAntiAlias);
    EXPECT_EQ(At(bmp, 20, 20), kRed);  // inside the clip at 15..25
    EXPECT_EQ(At(bmp, 14, 20), kWhite);
    EXPECT_EQ(At(bmp, 26, 20), kWhite);
    SolidBrush blue{Color(kBlue)};
    g.FillRectangle(&blue, RectF(20, 20, 20, 20));  // device 30..50, no clip any more
    EXPECT_EQ(At(bmp, 31, 31), kBlue);
    EXPECT_EQ(At(bmp, 48, 48), kBlue);
    // Blue starts at device 30, so the red drawn inside the container has to survive here.
    EXPECT_EQ(At(bmp, 20, 20), kRed);
}

TEST(GdiplusGraphics, EndingContainersPutsBackTheClipInForce) {
    Bitmap bmp(40, 40);
    {
        Graphics g(&bmp);
        g.Clear(Color(kWhite));
        g.SetClip(RectF(10, 10, 20, 20));
        const GraphicsContainer plain = g.BeginContainer();  // the clip left alone
        g.SetSmoothingMode(SmoothingModeNone);
        g.EndContainer(plain);
        const GraphicsContainer outer = g.BeginContainer();
        // Lies wholly within the 10..30 clip set before the container, so drawing is now limited
        // to 12..16.
        g.SetClip(RectF(12, 12, 4, 4));
        const GraphicsContainer inner = g.BeginContainer();
        g.ResetClip();  // only this container's own clip, which it has none of
        g.EndContainer(inner);
        SolidBrush blue{Color(kBlue)};
        // Asks for the whole bitmap, but just 12..16 may turn blue. Had the inner container's
        // ResetClip dropped the clip of the container around it, blue would spread further.
        g.FillRectangle(&blue, RectF(0, 0, 40, 40));
        g.EndContainer(outer);
        const GraphicsState saved = g.Save();
        // Narrows the clip to x 10..22 until Restore brings 10..30 back.
        g.SetClip(RectF(0, 0, 22, 40), CombineModeIntersect);
        g.Restore(saved);
        SolidBrush red{Color(kRed)};
        // Covers x 20..40 over the full height, so with the clip back at 10..30 the red lands on x
        // 20..30, y 10..30.
        g.FillRectangle(&red, RectF(20, 0, 20, 40));
    }
    EXPECT_EQ(At(bmp, 13, 13), kBlue);
    EXPECT_EQ(At(bmp, 15, 15), kBlue);
    EXPECT_EQ(At(bmp, 17, 17), kWhite);
    // Inside the first clip but outside the container's 12..16, and left of the red, so nothing
    // may have touched it.
    EXPECT_EQ(At(bmp, 11, 11), kWhite);
    // Would be white if the clip that ended at x = 22 had outlived Restore.
    EXPECT_EQ(At(bmp, 25, 25), kRed);
    EXPECT_EQ(At(bmp, 29, 11), kRed);
    EXPECT_EQ(At(bmp, 25, 35), kWhite);
    EXPECT_EQ(At(bmp, 35, 25), kWhite);
    EXPECT_EQ(At(bmp, 25, 5), kWhite);
}

TEST(GdiplusGraphics, SaveRestoreAndClipToPath) {
    Bitmap bmp(40, 40);
    Graphics g(&bmp);
    g.Clear(Color(kWhite));
    // Taken before the clip is set, so Restore also removes the clip.
    GraphicsState s = g.Save();
    GraphicsPath circle;
    circle.AddEllipse(0, 0, 40, 40);
    g.SetClip(&circle);
    EXPECT_TRUE(g.IsVisible(PointF(20, 20)));
    // The circle has radius 20 around (20, 20), and (1, 1) is about 27 away from that centre.
    EXPECT_FALSE(g.IsVisible(PointF(1, 1)));
    SolidBrush black{Color(kBlack)};
    g.FillRectangle(&black, 0, 0, 40, 40);
    g.Restore(s);
    EXPECT_EQ(At(bmp, 20, 20), kBlack);
    EXPECT_EQ(At(bmp, 1, 1), kWhite);
    EXPECT_TRUE(g.IsVisible(PointF(1, 1)));
}

TEST(GdiplusGraphics, SmoothingModeSwitchesAntiAliasing) {
    // Counts the pixels that are neither pure white nor pure black. Such blends arise only where
    // an edge is smoothed, so the count is zero without anti-aliasing.
    auto greys = [](SmoothingMode mode) {
        Bitmap bmp(40, 40);
        {
            Graphics g(&bmp);
            g.Clear(Color(kWhite));
            g.SetSmoothingMode(mode);
            SolidBrush black{Color(kBlack)};
            // The fractional origin keeps the outline off the pixel grid, so smoothing has partly
            // covered pixels to blend.
            g.FillEllipse(&black, 3.3f, 3.3f, 30, 30);
        }
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                ARGB v = At(bmp, x, y);
                if (v != kWhite && v != kBlack) ++n;
            }
        return n;
    };
    EXPECT_EQ(greys(SmoothingModeNone), 0);
    EXPECT_EQ(greys(SmoothingModeHighSpeed), 0);
    EXPECT_GT(greys(SmoothingModeAntiAlias), 20);
    EXPECT_GT(greys(SmoothingModeHighQuality), 20);
}

TEST(GdiplusGraphics, DrawImageIntoRectangleWithOpacity) {
    Bitmap red(4, 4);
    {
        Graphics g(&red);
        g.Clear(Color(kRed));
    }
    Bitmap bmp(20, 20);
    Graphics g(&bmp);
    g.Clear(Color(kWhite));
    g.DrawImage(&red, RectF(0, 0, 8, 8));
    ColorMatrix cm{};
    // Ones on the diagonal make the identity, which leaves colours alone. The next line then
    // halves alpha only.
    for (int i = 0; i < 5; ++i) cm.m[i][i] = 1;
    cm.m[3][3] = 0.5f;
    ImageAttributes attrs;
    attrs.SetColorMatrix(&cm);
    g.DrawImage(&red, RectF(10, 10, 8, 8), 0, 0, 4, 4, UnitPixel, &attrs);
    EXPECT_EQ(At(bmp, 0, 0), kRed);
    EXPECT_EQ(At(bmp, 7, 7), kRed);
    // Lies between the two pictures: the first ends at 8 and the second starts at 10.
    EXPECT_EQ(At(bmp, 8, 8), kWhite);
    Color half;
    bmp.GetPixel(14, 14, &half);
    EXPECT_EQ(half.GetR(), 255);
    // Half of red's 0 plus half of white's 255 gives 127.5, and the tolerance takes either
    // rounding.
    EXPECT_NEAR(half.GetG(), 128, 2);
    EXPECT_NEAR(half.GetB(), 128, 2);
}

TEST(GdiplusGraphics, WorldTransformMovesDrawing) {
    Bitmap bmp(40, 40);
    Graphics g(&bmp);
    g.Clear(Color(kWhite));
    g.RotateTransform(90);
    g.TranslateTransform(0, -30, MatrixOrderPrepend);  // applied before the rotation
    SolidBrush black{Color(kBlack)};
    g.FillRectangle(&black, 5, 5, 5, 5);  // (5..10, -25..-20) rotated to x 20..25, y 5..10
    EXPECT_EQ(At(bmp, 22, 7), kBlack);
    // The rectangle would cover this pixel if the transform were ignored.
    EXPECT_EQ(At(bmp, 7, 7), kWhite);
}

// A world transform that squashes the plane flat (a figure of no thickness): a stroke draws what the
// path collapses to, one pixel wide, a fill draws nothing, and the drawing after it goes on as usual
// (Cairo refuses such a transform, and a context given one once drew nothing more at all).
TEST(GdiplusGraphics, ASquashedTransformDrawsTheCollapsedOutlineAndDrawingGoesOn) {
    const struct {
        const char* name;
        // The first matrix sends (x, y) to (x, 20), so the rectangle's outline becomes the segment
        // from (5, 20) to (45, 20). The second sends it to (30, y), an upright segment at x = 30.
        Matrix squash;
        int lineX, lineY;  // a pixel on the collapsed outline, and one off it
        int offX, offY;
    } cases[] = {
        {"flat across y", Matrix(1, 0, 0, 0, 0, 20), 15, 20, 15, 25},
        {"flat across x", Matrix(0, 0, 0, 1, 30, 0), 30, 15, 25, 15},
        {"everything to one point", Matrix(0, 0, 0, 0, 10, 10), -1, -1, 15, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bmp(60, 60);
        {
            Graphics g(&bmp);
            g.Clear(Color(kWhite));
            g.SetSmoothingMode(SmoothingModeNone);
            // The squash is set inside a container so that EndContainer discards it and the blue
            // fill uses the plain transform again.
            const GraphicsContainer inside = g.BeginContainer();
            g.MultiplyTransform(&c.squash);
            SolidBrush red{Color(kRed)};
            g.FillRectangle(&red, 5, 5, 40, 40);
            Pen pen(Color(kBlack), 3);
            g.DrawRectangle(&pen, 5, 5, 40, 40);
            g.EndContainer(inside);
            SolidBrush blue{Color(kBlue)};
            g.FillRectangle(&blue, 50, 50, 8, 8);
            EXPECT_EQ(g.GetLastStatus(), Ok);
        }
        // The case that shrinks to a point has -1 here and skips the check, as no pixel on a line
        // is named for it.
        if (c.lineX >= 0) EXPECT_EQ(At(bmp, c.lineX, c.lineY), kBlack);
        EXPECT_EQ(At(bmp, c.offX, c.offY), kWhite);
        // Stops short of the blue square at 50..58 and searches the rest for any trace of the red
        // fill.
        for (int x = 0; x < 50; ++x)
            for (int y = 0; y < 50; ++y) ASSERT_NE(At(bmp, x, y), kRed) << x << ", " << y;
        EXPECT_EQ(At(bmp, 54, 54), kBlue);
    }
}
