/*
 * Paints with brushes and pens into bitmaps held in memory and reads the pixels back to check
 * them. Filled gives a brush a white ground to paint on, At fetches one pixel, and ExpectColor
 * allows a tolerance where a gradient or a blend rounds. Hatches, textures and caps drawn without
 * smoothing are compared exactly. The later texture tests go through Stored and BrushPixels to
 * compare whole premultiplied pictures, which shows that two ways of making a brush agree bit for
 * bit.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "platform/Gdiplus.h"

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

Color At(const Bitmap& b, int x, int y) {
    Color c;
    b.GetPixel(x, y, &c);
    return c;
}

// The tolerance applies to each channel separately, and alpha is not compared.
void ExpectColor(const Color& c, int r, int g, int b, int tol, const char* what = "") {
    EXPECT_NEAR(c.GetR(), r, tol) << what;
    EXPECT_NEAR(c.GetG(), g, tol) << what;
    EXPECT_NEAR(c.GetB(), b, tol) << what;
}

// Fills 'rect' of a white bitmap with the brush.
std::unique_ptr<Bitmap> Filled(const Brush& brush, int w, int h, RectF rect) {
    auto bmp = std::make_unique<Bitmap>(w, h);
    // Graphics borrows the bitmap by pointer. The bitmap lives on the heap, so it stays in place
    // when its unique_ptr is returned, and it is still alive when g is destroyed.
    Graphics g(bmp.get());
    g.Clear(Color(kWhite));
    g.FillRectangle(&brush, rect);
    return bmp;
}

}  // namespace

TEST(GdiplusHatchBrush, EveryStyleDrawsItsPattern) {
    // Collects the eight rows of each style, so that a style drawn with another one's pattern is
    // noticed even though it matches its own PatternRow.
    std::set<std::array<BYTE, 8>> seen;
    for (int s = HatchStyleMin; s <= HatchStyleMax; ++s) {
        SCOPED_TRACE(s);
        HatchBrush brush{HatchStyle(s), Color(kRed), Color(kBlue)};
        auto bmp = Filled(brush, 16, 16, RectF(0, 0, 16, 16));
        std::array<BYTE, 8> rows{};
        int fore = 0;
        for (int y = 0; y < 16; ++y) {
            // Rows 8 to 15 are asked for too, so PatternRow has to accept rows past the first
            // tile, and the bitmap shows two tiles in each direction.
            BYTE bits = HatchBrush::PatternRow(HatchStyle(s), y);
            if (y < 8) rows[y] = bits;
            for (int x = 0; x < 16; ++x) {
                // The highest bit is the leftmost pixel: column 0 tests 0x80 and column 9 tests
                // 0x40.
                bool set = bits & (0x80 >> (x % 8));
                fore += set;
                ASSERT_EQ(At(*bmp, x, y).GetValue(), set ? kRed : kBlue) << x << "," << y;
            }
        }
        // Both colours must appear among the 256 pixels, so a blank or solid pattern fails.
        EXPECT_GT(fore, 0);
        EXPECT_LT(fore, 256);
        EXPECT_TRUE(seen.insert(rows).second) << "pattern repeats another style";
    }
}

TEST(GdiplusHatchBrush, PercentStylesGrowDarker) {
    auto count = [](HatchStyle s) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) n += (HatchBrush::PatternRow(s, y) >> x) & 1;
        return n;
    };
    int last = 0;
    // Relies on the percent styles having consecutive values in rising order. As last starts at 0,
    // even the lightest style must set at least one of the 64 bits.
    for (int s = HatchStyle05Percent; s <= HatchStyle90Percent; ++s) {
        EXPECT_GT(count(HatchStyle(s)), last) << s;
        last = count(HatchStyle(s));
    }
    EXPECT_EQ(count(HatchStyle50Percent), 32);
}

TEST(GdiplusHatchBrush, AlignedToDeviceOrigin) {
    HatchBrush brush(HatchStyleHorizontal, Color(kBlack), Color(kWhite));
    Bitmap bmp(16, 16);
    Graphics g(&bmp);
    g.TranslateTransform(3, 3);
    // After the shift by 3 this rectangle covers device pixels 0 to 15, the whole bitmap. A
    // pattern that moved along would be black in rows 3 and 11, so the two checks below would both
    // fail.
    g.FillRectangle(&brush, RectF(-3, -3, 16, 16));
    EXPECT_EQ(At(bmp, 5, 8).GetValue(), kBlack);  // device rows 0 and 8, whatever the transform
    EXPECT_EQ(At(bmp, 5, 11).GetValue(), kWhite);
}

TEST(GdiplusLinearGradientBrush, ModesRunAcrossTheRectangle) {
    struct Case {
        LinearGradientMode mode;
        int x0, y0, x1, y1;  // pixels nearest colour 1 and colour 2
    } cases[] = {{LinearGradientModeHorizontal, 0, 20, 99, 20},
                 {LinearGradientModeVertical, 50, 0, 50, 39},
                 {LinearGradientModeForwardDiagonal, 0, 0, 99, 39},
                 {LinearGradientModeBackwardDiagonal, 99, 0, 0, 39}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The rectangle is not square, so the diagonal modes are tested with unequal sides. Down
        // 40 rows, one row is about 6 grey levels, which is why the end pixels are given a
        // tolerance of 8.
        LinearGradientBrush brush(RectF(0, 0, 100, 40), Color(kBlack), Color(kWhite), c.mode);
        auto bmp = Filled(brush, 100, 40, RectF(0, 0, 100, 40));
        ExpectColor(At(*bmp, c.x0, c.y0), 0, 0, 0, 8);
        ExpectColor(At(*bmp, c.x1, c.y1), 255, 255, 255, 8);
        ExpectColor(At(*bmp, 50, 20), 128, 128, 128, 6);  // the middle is half way for every mode
    }
}

TEST(GdiplusLinearGradientBrush, AngleAndPoints) {
    LinearGradientBrush angled(RectF(0, 0, 100, 10), Color(kBlack), Color(kWhite), 180.0f);
    auto a = Filled(angled, 100, 10, RectF(0, 0, 100, 10));
    ExpectColor(At(*a, 99, 5), 0, 0, 0, 8);  // 180 degrees starts on the right
    ExpectColor(At(*a, 0, 5), 255, 255, 255, 8);
    LinearGradientBrush points(PointF(0, 0), PointF(0, 50), Color(kRed), Color(kBlue));
    auto p = Filled(points, 10, 50, RectF(0, 0, 10, 50));
    ExpectColor(At(*p, 5, 0), 255, 0, 0, 8);
    ExpectColor(At(*p, 5, 49), 0, 0, 255, 8);
    // Row 25 of 50 is half way, where red and blue each contribute about 128.
    ExpectColor(At(*p, 5, 25), 128, 0, 128, 8);
}

TEST(GdiplusLinearGradientBrush, WrapModesBeyondTheRectangle) {
    struct Case {
        WrapMode wrap;
        int at51, at99;  // grey level just past the first period and at the end of the second
    } cases[] = {{WrapModeTile, 0, 255}, {WrapModeTileFlipX, 255, 0}, {WrapModeTileFlipXY, 255, 0},
                 {WrapModeTileFlipY, 0, 255}, {WrapModeClamp, 255, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wrap);
        // The gradient is 50 wide and the fill 100, so pixel 50 opens the second period. Tiling
        // starts again at black and flipping in x runs back from white. Flipping in y changes
        // nothing for a horizontal gradient, and clamping holds the end colour.
        LinearGradientBrush brush(RectF(0, 0, 50, 10), Color(kBlack), Color(kWhite), LinearGradientModeHorizontal);
        brush.SetWrapMode(c.wrap);
        auto bmp = Filled(brush, 100, 10, RectF(0, 0, 100, 10));
        EXPECT_NEAR(At(*bmp, 50, 5).GetR(), c.at51, 10);
        EXPECT_NEAR(At(*bmp, 99, 5).GetR(), c.at99, 10);
        // The middle of the first period must be the same for every wrap mode.
        EXPECT_NEAR(At(*bmp, 25, 5).GetR(), 128, 8);
    }
}

TEST(GdiplusLinearGradientBrush, BlendShapesAndPresetColours) {
    LinearGradientBrush tri(RectF(0, 0, 100, 10), Color(kBlack), Color(kWhite), LinearGradientModeHorizontal);
    // The blend climbs to the second colour at the middle and falls back to the first, so pixel 25
    // is half way up and pixel 99 is dark again.
    tri.SetBlendTriangularShape(0.5f);
    auto t = Filled(tri, 100, 10, RectF(0, 0, 100, 10));
    EXPECT_LT(At(*t, 0, 5).GetR(), 8);
    EXPECT_GT(At(*t, 50, 5).GetR(), 245);
    EXPECT_NEAR(At(*t, 25, 5).GetR(), 128, 8);
    EXPECT_LT(At(*t, 99, 5).GetR(), 8);

    LinearGradientBrush bell(RectF(0, 0, 100, 10), Color(kBlack), Color(kWhite), LinearGradientModeHorizontal);
    // The scale limits how much of the second colour is reached: 0.8 of 255 is 204 at the peak.
    bell.SetBlendBellShape(0.5f, 0.8f);
    auto b = Filled(bell, 100, 10, RectF(0, 0, 100, 10));
    EXPECT_NEAR(At(*b, 50, 5).GetR(), 204, 6);  // the peak reaches the scale
    EXPECT_LT(At(*b, 1, 5).GetR(), 12);
    EXPECT_LT(At(*b, 10, 5).GetR(), At(*b, 25, 5).GetR());

    LinearGradientBrush preset(RectF(0, 0, 100, 10), Color(kBlack), Color(kWhite), LinearGradientModeHorizontal);
    const Color colours[3] = {Color(kRed), Color(0xFF00FF00), Color(kBlue)};
    const REAL positions[3] = {0, 0.5f, 1};
    // The preset colours take the place of the black and white given to the constructor.
    ASSERT_EQ(preset.SetInterpolationColors(colours, positions, 3), Ok);
    auto p = Filled(preset, 100, 10, RectF(0, 0, 100, 10));
    ExpectColor(At(*p, 0, 5), 255, 0, 0, 8);
    ExpectColor(At(*p, 50, 5), 0, 255, 0, 8);
    ExpectColor(At(*p, 99, 5), 0, 0, 255, 8);
    // Positions have to begin at 0, so a first value of 0.1 is refused.
    const REAL badPositions[3] = {0.1f, 0.5f, 1};
    EXPECT_EQ(preset.SetInterpolationColors(colours, badPositions, 3), InvalidParameter);
}

TEST(GdiplusLinearGradientBrush, OwnTransformMovesTheGradient) {
    LinearGradientBrush brush(RectF(0, 0, 50, 10), Color(kBlack), Color(kWhite), LinearGradientModeHorizontal);
    // Needed for the last check: with plain tiling the period before x 50 would start at black,
    // while mirrored it starts at white and falls to black at x 50.
    brush.SetWrapMode(WrapModeTileFlipX);
    Matrix m;
    m.Translate(50, 0);
    brush.SetTransform(&m);
    auto bmp = Filled(brush, 100, 10, RectF(0, 0, 100, 10));
    EXPECT_LT(At(*bmp, 50, 5).GetR(), 8);   // the gradient now starts at x 50
    EXPECT_GT(At(*bmp, 99, 5).GetR(), 245);
    EXPECT_GT(At(*bmp, 1, 5).GetR(), 245);  // mirrored before it
}

TEST(GdiplusPathGradientBrush, CentreToRim) {
    GraphicsPath rect;
    rect.AddRectangle(RectF(0, 0, 100, 40));
    PathGradientBrush brush(&rect);
    PointF centre;
    brush.GetCenterPoint(&centre);
    EXPECT_EQ(centre, PointF(50, 20));
    brush.SetCenterColor(Color(kWhite));
    Color rim(kBlack);
    // The count is passed by pointer, and a single colour serves for the whole rim.
    INT n = 1;
    ASSERT_EQ(brush.SetSurroundColors(&rim, &n), Ok);
    Bitmap bmp(120, 60);
    {
        Graphics g(&bmp);
        g.Clear(Color(kRed));
        g.FillRectangle(&brush, RectF(0, 0, 120, 60));
    }
    EXPECT_GT(At(bmp, 50, 20).GetR(), 245);
    EXPECT_LT(At(bmp, 50, 0).GetR(), 12);
    EXPECT_LT(At(bmp, 0, 20).GetG(), 12);
    // Pixel 25 lies half way between the left rim at 0 and the centre at 50. Green is read because
    // the red ground has none, so unpainted pixels could not pass.
    EXPECT_NEAR(At(bmp, 25, 20).GetG(), 128, 10);
    EXPECT_EQ(At(bmp, 110, 50).GetValue(), kRed);  // nothing outside the path

    // A triangular blend peaking half way: the centre colour is strongest midway to the rim.
    brush.SetBlendTriangularShape(0.5f);
    auto peaked = Filled(brush, 100, 40, RectF(0, 0, 100, 40));
    // At half way the centre colour is at full strength, and the centre itself has gone back to
    // the rim colour.
    EXPECT_GT(At(*peaked, 25, 20).GetR(), 240);
    EXPECT_LT(At(*peaked, 50, 20).GetR(), 12);
    EXPECT_LT(At(*peaked, 0, 20).GetR(), 12);
}

TEST(GdiplusPathGradientBrush, MovedCentreAndCircle) {
    GraphicsPath circle;
    circle.AddEllipse(RectF(0, 0, 80, 80));
    PathGradientBrush brush(&circle);
    brush.SetCenterPoint(PointF(20, 40));
    brush.SetCenterColor(Color(kBlue));
    Color rim(kRed);
    INT n = 1;
    brush.SetSurroundColors(&rim, &n);
    auto bmp = Filled(brush, 80, 80, RectF(0, 0, 80, 80));
    ExpectColor(At(*bmp, 20, 40), 0, 0, 255, 12);
    // From the moved centre at x 20 the rim on the right is 60 away, and this pixel is 58 along,
    // so about 3 percent of blue remains and the tolerance is wider.
    ExpectColor(At(*bmp, 78, 40), 255, 0, 0, 24);
    // The corner pixel is more than 40 from the middle of the circle, so the brush leaves the
    // white ground alone.
    EXPECT_EQ(At(*bmp, 2, 2).GetValue(), kWhite);
}

namespace {

// A w x h texture of the given colours, row by row.
std::unique_ptr<Bitmap> Texture(int w, int h, std::initializer_list<ARGB> colours) {
    auto b = std::make_unique<Bitmap>(w, h);
    int i = 0;
    for (ARGB c : colours) {
        // The running index becomes a column and a row: with w 2, colour 3 goes to (1,1).
        b->SetPixel(i % w, i / w, Color(c));
        ++i;
    }
    return b;
}

}  // namespace

TEST(GdiplusTextureBrush, WrapModesFlipTiles) {
    auto tex = Texture(2, 2, {kRed, kBlue, kBlack, kWhite});
    struct Case {
        WrapMode wrap;
        ARGB at20, at02, at22, at31;  // pixels (2,0), (0,2), (2,2), (3,1)
    } cases[] = {{WrapModeTile, kRed, kRed, kRed, kWhite},
                 {WrapModeTileFlipX, kBlue, kRed, kBlue, kBlack},
                 {WrapModeTileFlipY, kRed, kBlack, kBlack, kWhite},
                 {WrapModeTileFlipXY, kBlue, kBlack, kWhite, kBlack},
                 {WrapModeClamp, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wrap);
        TextureBrush brush(tex.get(), c.wrap);
        // No ground is painted, so pixels that the clamped texture leaves out read as 0.
        Bitmap bmp(8, 8);  // transparent
        {
            Graphics g(&bmp);
            g.FillRectangle(&brush, RectF(0, 0, 8, 8));
        }
        EXPECT_EQ(At(bmp, 0, 0).GetValue(), kRed);
        EXPECT_EQ(At(bmp, 1, 1).GetValue(), kWhite);
        EXPECT_EQ(At(bmp, 2, 0).GetValue(), c.at20);
        EXPECT_EQ(At(bmp, 0, 2).GetValue(), c.at02);
        EXPECT_EQ(At(bmp, 2, 2).GetValue(), c.at22);
        EXPECT_EQ(At(bmp, 3, 1).GetValue(), c.at31);
    }
}

TEST(GdiplusTextureBrush, SourceRectangleTransformAndOpacity) {
    auto tex = Texture(2, 2, {kRed, kBlue, kBlack, kWhite});
    // The tile is one pixel wide and two high, so each row has a single colour: blue in row 0,
    // white in row 1.
    TextureBrush part(tex.get(), WrapModeTile, RectF(1, 0, 1, 2));  // the right column only
    Bitmap bmp(4, 4);
    {
        Graphics g(&bmp);
        g.FillRectangle(&part, RectF(0, 0, 4, 4));
    }
    EXPECT_EQ(At(bmp, 0, 0).GetValue(), kBlue);
    EXPECT_EQ(At(bmp, 3, 1).GetValue(), kWhite);

    TextureBrush scaled(tex.get(), WrapModeTile);
    Matrix m;
    m.Scale(2, 2);
    scaled.SetTransform(&m);
    Bitmap big(8, 8);
    {
        Graphics g(&big);
        // Nearest neighbour keeps each enlarged texel a solid 2 x 2 block; a smoother mode could
        // mix colours at the texel edges, and the exact comparisons would fail.
        g.SetInterpolationMode(InterpolationModeNearestNeighbor);
        g.FillRectangle(&scaled, RectF(0, 0, 8, 8));
    }
    EXPECT_EQ(At(big, 0, 0).GetValue(), kRed);
    EXPECT_EQ(At(big, 2, 0).GetValue(), kBlue);

    // Half opacity through the image attributes' colour matrix.
    auto red = Texture(1, 1, {kRed});
    ColorMatrix cm{};
    for (int i = 0; i < 5; ++i) cm.m[i][i] = 1;
    // The diagonal was set to 1, which changes nothing, and this entry scales alpha. Opaque red at
    // half strength over white gives 255, 128, 128.
    cm.m[3][3] = 0.5f;
    ImageAttributes attrs;
    attrs.SetColorMatrix(&cm);
    TextureBrush half(red.get(), RectF(0, 0, 1, 1), &attrs);
    auto out = Filled(half, 4, 4, RectF(0, 0, 4, 4));
    ExpectColor(At(*out, 2, 2), 255, 128, 128, 2);
    // The caller owns the image that GetImage returns, so it is put into a unique_ptr.
    std::unique_ptr<Image> copy(half.GetImage());
    EXPECT_EQ(copy->GetWidth(), 1u);
}

TEST(GdiplusCustomCap, ArrowAtTheLineEnd) {
    Bitmap bmp(64, 64);
    {
        Graphics g(&bmp);
        g.Clear(Color(kWhite));
        // Without smoothing each pixel is either drawn or not, so exact colours can be expected
        // along the slanted edges.
        g.SetSmoothingMode(SmoothingModeNone);
        Pen pen(Color(kBlack), 2);
        AdjustableArrowCap arrow(4, 4, true);  // 8 long and 8 wide at width 2
        pen.SetCustomEndCap(&arrow);
        pen.SetCustomStartCap(&arrow);
        g.DrawLine(&pen, 10, 32, 50, 32);
    }
    // The head runs from its base at x 42 to its tip at x 50 and is 4 to each side at the base. At
    // x 44 it still reaches about 3 to each side, while the line covers only rows 31 and 32.
    EXPECT_EQ(At(bmp, 44, 34).GetValue(), kBlack);  // in the head, outside the 2-wide line
    EXPECT_EQ(At(bmp, 44, 30).GetValue(), kBlack);
    EXPECT_EQ(At(bmp, 38, 35).GetValue(), kWhite);  // behind the head
    EXPECT_EQ(At(bmp, 52, 32).GetValue(), kWhite);  // past the tip
    EXPECT_EQ(At(bmp, 30, 32).GetValue(), kBlack);  // the line
    EXPECT_EQ(At(bmp, 16, 34).GetValue(), kBlack);  // the start head points the other way
    EXPECT_EQ(At(bmp, 8, 32).GetValue(), kWhite);
}

TEST(GdiplusCustomCap, StrokedCapShortensTheLine) {
    GraphicsPath ring;
    ring.AddEllipse(-2, -4, 4, 4);  // a circle one line end long, behind the end
    // There is no fill path, only an outline to stroke, so the inside of the circle keeps the
    // ground colour. The inset of 4 cap units makes the line end 16 before its end point.
    CustomLineCap cap(nullptr, &ring, LineCapFlat, 4);
    cap.SetWidthScale(2);  // 2 x 2 = 4 units per cap unit at width 2
    // The inset is reported in cap units, unaffected by the width scale set just before.
    EXPECT_EQ(cap.GetBaseInset(), 4);
    Pen pen(Color(kBlack), 2);
    pen.SetCustomEndCap(&cap);
    ASSERT_NE(pen.CustomEndCap(), nullptr);
    // Giving the pen a custom cap also changes the cap style it reports.
    EXPECT_EQ(pen.GetEndCap(), LineCapCustom);
    Bitmap bmp(100, 64);
    {
        Graphics g(&bmp);
        g.Clear(Color(kWhite));
        g.SetSmoothingMode(SmoothingModeNone);
        g.DrawLine(&pen, 10, 32, 90, 32);
    }
    // The circle spans x 74..90 (radius 8 around x 82); the line stops at its back (x 74).
    EXPECT_EQ(At(bmp, 82, 32).GetValue(), kWhite);
    EXPECT_EQ(At(bmp, 82, 24).GetValue(), kBlack);
    EXPECT_EQ(At(bmp, 82, 40).GetValue(), kBlack);
    EXPECT_EQ(At(bmp, 89, 32).GetValue(), kBlack);
    EXPECT_EQ(At(bmp, 60, 32).GetValue(), kBlack);
    // A plain cap replaces the custom one.
    pen.SetEndCap(LineCapRound);
    EXPECT_EQ(pen.CustomEndCap(), nullptr);
}

TEST(GdiplusCustomCap, TriangleAndMixedCaps) {
    Bitmap bmp(64, 32);
    {
        Graphics g(&bmp);
        g.Clear(Color(kWhite));
        g.SetSmoothingMode(SmoothingModeNone);
        Pen pen(Color(kBlack), 8);
        pen.SetStartCap(LineCapSquare);
        pen.SetEndCap(LineCapTriangle);
        g.DrawLine(&pen, 10, 16, 50, 16);
    }
    EXPECT_EQ(At(bmp, 7, 13).GetValue(), kBlack);  // square start reaches 4 back
    EXPECT_EQ(At(bmp, 52, 16).GetValue(), kBlack);  // triangle tip reaches 4 forward
    // At x 52 the triangle has narrowed to less than 2 on each side of the line, so this row is
    // free, while a round or square cap of width 8 would cover it.
    EXPECT_EQ(At(bmp, 52, 13).GetValue(), kWhite);
}

// Features that are not built say so rather than pretending: the setter answers NotImplemented, the
// brush or pen records the status and keeps what it draws with; asking for what is built is Ok.
TEST(GdiplusUnbuiltFeatures, SettersAnswerNotImplemented) {
    LinearGradientBrush linear(RectF(0, 0, 10, 10), Color(0xFF000000), Color(0xFFFFFFFF), LinearGradientModeHorizontal);
    EXPECT_EQ(linear.SetGammaCorrection(false), Ok);
    EXPECT_EQ(linear.GetLastStatus(), Ok);
    // The refusal has to show both in the return value and in the status kept by the object, and
    // the getter must still report the old setting.
    EXPECT_EQ(linear.SetGammaCorrection(true), NotImplemented);
    EXPECT_EQ(linear.GetLastStatus(), NotImplemented);
    EXPECT_FALSE(linear.GetGammaCorrection());

    const PointF tri[] = {PointF(0, 0), PointF(10, 0), PointF(5, 10)};
    PathGradientBrush radial(tri, 3);
    // Zero scales ask for no focus area, which the brush can already draw, so only other values
    // are turned down.
    EXPECT_EQ(radial.SetFocusScales(0, 0), Ok);
    EXPECT_EQ(radial.SetFocusScales(0.5f, 0.5f), NotImplemented);
    EXPECT_EQ(radial.GetLastStatus(), NotImplemented);

    Pen pen(Color(0xFF000000), 4);
    EXPECT_EQ(pen.SetAlignment(PenAlignmentCenter), Ok);
    EXPECT_EQ(pen.SetAlignment(PenAlignmentInset), NotImplemented);
    EXPECT_EQ(pen.GetLastStatus(), NotImplemented);
    // The refused inset leaves the alignment at the centre value set before it.
    EXPECT_EQ(pen.GetAlignment(), PenAlignmentCenter);
}

namespace {

// A picture 256 x 4 holding every alpha value (one per column) under assorted colours.
std::unique_ptr<Bitmap> EveryAlpha() {
    auto bmp = std::make_unique<Bitmap>(256, 4);
    for (int a = 0; a < 256; ++a)
        for (int y = 0; y < 4; ++y)
            bmp->SetPixel(a, y, Color(BYTE(a), BYTE(a * 7 + y * 61), BYTE(a * 13 + y * 29), BYTE(255 - a + y * 17)));
    return bmp;
}

// The image's stored (premultiplied) pixels.
std::vector<ARGB> Stored(Image& image) {
    // The cast is unchecked, so callers may only pass an image that really is a Bitmap.
    auto& bmp = static_cast<Bitmap&>(image);
    BitmapData data{};
    EXPECT_EQ(bmp.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
    std::vector<ARGB> out;
    for (UINT y = 0; y < data.Height; ++y) {
        // Rows are stepped in bytes by the stride, which may be larger than the width times four.
        const auto* row = reinterpret_cast<const ARGB*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        out.insert(out.end(), row, row + data.Width);
    }
    // The pixels are copied out before this call, because the locked memory must not be used after
    // it.
    bmp.UnlockBits(&data);
    return out;
}

std::vector<ARGB> BrushPixels(const TextureBrush& brush) {
    std::unique_ptr<Image> copy(brush.GetImage());
    return Stored(*copy);
}

}  // namespace

TEST(GdiplusTextureBrush, AlphaScaleGivesWhatTheWholeColourMatrixGives) {
    // A matrix that only scales alpha takes a shorter way; a tiny red offset, too small to change any
    // rounded value, sends the same matrix the whole way. Both copies must agree to the last bit.
    auto picture = EveryAlpha();
    const RectF whole(0, 0, 256, 4);
    // The scales cover no change, two fractions, full transparency, and 1.5, where the alpha would
    // pass the maximum and has to be limited the same way on both paths.
    for (float scale : {1.0f, float(200 / 255.0), 0.5f, 0.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        ColorMatrix cm{};
        for (int i = 0; i < 5; ++i) cm.m[i][i] = 1;
        cm.m[3][3] = scale;
        ImageAttributes alphaOnly, general;
        alphaOnly.SetColorMatrix(&cm);
        // Adds about 0.00003 of a level to red. It also changes cm after alphaOnly was set from
        // it, so the check that alphaOnly still only scales alpha holds only if the attributes
        // keep their own copy.
        cm.m[4][0] = 1e-7f;
        general.SetColorMatrix(&cm);
        // Both conditions must hold, or the two brushes would take the same path and the
        // comparison would prove nothing.
        ASSERT_TRUE(alphaOnly.IsAlphaScaleOnly(nullptr));
        ASSERT_FALSE(general.IsAlphaScaleOnly(nullptr));
        const std::vector<ARGB> shortWay = BrushPixels(TextureBrush(picture.get(), whole, &alphaOnly));
        const std::vector<ARGB> wholeWay = BrushPixels(TextureBrush(picture.get(), whole, &general));
        // Rules out two empty results, which would also compare equal.
        ASSERT_EQ(shortWay.size(), 256u * 4);
        EXPECT_EQ(shortWay, wholeWay);
    }
}

TEST(GdiplusTextureBrush, SharedPixelsPaintAsTheCopy) {
    // The brush that shares the image's pixels paints what the brush with its own copy paints, for
    // every wrap mode, semi-transparent pixels included.
    auto picture = EveryAlpha();
    for (WrapMode wrap : {WrapModeTile, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp}) {
        SCOPED_TRACE(int(wrap));
        TextureBrush copied(picture.get(), wrap);
        // The last argument carries no data; its type picks the constructor that shares pixels.
        // The picture is declared outside the loop and outlives the brush.
        TextureBrush shared(picture.get(), wrap, TextureBrush::SharedPixels{});
        ASSERT_EQ(shared.GetLastStatus(), Ok);
        EXPECT_EQ(BrushPixels(shared), Stored(*picture));
        // Scales and shears at once, so sampling falls between texels. The fill is about 750
        // texels across in texture space, so it crosses several tiles, and their flipped edges, in
        // both directions.
        Matrix m(0.75f, 0.25f, -0.25f, 1.5f, 3, 2);
        copied.SetTransform(&m);
        shared.SetTransform(&m);
        auto a = Filled(copied, 600, 20, RectF(1, 1, 597, 17));
        auto b = Filled(shared, 600, 20, RectF(1, 1, 597, 17));
        EXPECT_EQ(Stored(*a), Stored(*b));
    }
    Bitmap empty(0, 0);
    // A constructor cannot return a status, so an image without pixels and a null image are both
    // reported through GetLastStatus.
    EXPECT_EQ(TextureBrush(&empty, WrapModeTile, TextureBrush::SharedPixels{}).GetLastStatus(), InvalidParameter);
    EXPECT_EQ(TextureBrush(nullptr, WrapModeTile, TextureBrush::SharedPixels{}).GetLastStatus(), InvalidParameter);
}
