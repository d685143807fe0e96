// The drawable object's fill, outline, feedback and shadow passes, probed on image surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "editor/model/DrawObj.h"

using Gdiplus::ARGB;
using Gdiplus::Bitmap;
using Gdiplus::Color;
using Gdiplus::Graphics;
using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kGreen = 0xFF00FF00;
constexpr ARGB kBlue = 0xFF0000FF;
constexpr ARGB kBlack = 0xFF000000;
// This is the value of SmoothingModeNone, kept as an int because m_nSmoothingMode is cast to the
// enum when a pass starts.
constexpr int kSmoothingNone = 3;

// A test shape that draws through the base passes as the shape classes do: a rectangle on its
// bounds, a five-pointed star inscribed in them, or a vertical line down their left edge.
class PassShape : public CDrawObj {
public:
    enum class Kind { Rect, Star, VLine };
    using CDrawObj::Draw;
    using CDrawObj::DrawOutlineOnly;
    using CDrawObj::DrawShadow;

    // Starts with both paints off: fill type -1 paints no fill and line style 0 draws no outline.
    // A test therefore sees just the pass it switches on, and an untouched pixel stays exactly
    // white.
    explicit PassShape(RectF bounds, Kind kind = Kind::Rect) : m_kind(kind) {
        SetBoundRect(bounds);
        m_bPlaced = 1;
        m_fill.Edit().SetFillType(-1);
        m_line.Edit().SetLineStyle(0);
    }

    // Builds a new path on each call, in the object's own coordinates and without m_matTransform,
    // which the passes put on the surface instead. The bounds are normalised in a local copy, so
    // m_rcBound keeps its value even if its width or height is negative.
    std::unique_ptr<GraphicsPath> BuildPath() const {
        auto path = std::make_unique<GraphicsPath>();
        RectF rc = m_rcBound;
        NormalizeRectF(rc);
        if (m_kind == Kind::Rect) {
            path->AddRectangle(rc);
        } else if (m_kind == Kind::VLine) {
            // The line takes its x from the left edge and ignores the width, so with bounds of
            // width 0 it is a path that has length but no area.
            path->AddLine(rc.X, rc.Y, rc.X, rc.Y + rc.Height);
        } else {
            // Ten corners, 36 degrees apart, alternate between the outer radius (even i) and 0.4
            // of it (odd i). The first angle is -90 degrees, which is the top because y grows
            // downwards. In bounds of 60 x 60 at 0 the centre is (30, 30), the radii are 30 and
            // 12, corner 0 is (30, 0) and corner 1 about (37.05, 20.29). The smaller side sets the
            // radius, so in 70 x 50 the star has radius 25 and does not reach the sides.
            const float cx = rc.X + rc.Width / 2, cy = rc.Y + rc.Height / 2;
            const float outer = std::min(rc.Width, rc.Height) / 2, inner = outer * 0.4f;
            PointF pts[10];
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5;
                const float r = i % 2 ? inner : outer;
                pts[i] = PointF(cx + r * float(std::cos(a)), cy + r * float(std::sin(a)));
            }
            path->AddPolygon(pts, 10);
        }
        return path;
    }

    // The container keeps the object's matrix and smoothing away from the caller's surface state.
    // The fill goes first so that the outline lies on top of it.
    void Draw(Graphics* g) override {
        const auto state = g->BeginContainer();
        g->MultiplyTransform(&m_matTransform);
        g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
        auto path = BuildPath();
        FillPath(g, path.get(), m_fill);
        DrawOutline(g, path.get(), m_line);
        g->EndContainer(state);
        // Runs after EndContainer, so m_matTransform is no longer on the surface. The marks have
        // to be placed by the handle positions themselves, as
        // HandleMarksOnlyWhenShownAndOnTheHandles checks on a turned object.
        DrawHandleMarks(g);
    }

    void DrawShadow(Graphics* g) override {
        // Leaves before any shadow code runs, so a style of 0 or less also leaves m_rcShadow as it
        // was.
        if (m_shadow->GetShadowStyle() <= 0) return;
        const auto state = g->BeginContainer();
        // GDI+ puts each new transform in front of the earlier ones by default, so a point goes
        // through m_matTransform first and is moved by the offsets last. That keeps the offsets in
        // page units; with the two calls swapped, they would turn and scale with the object.
        g->TranslateTransform(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
        g->MultiplyTransform(&m_matTransform);
        g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
        // The path belongs to this call alone, so a reshaping of it for the shadow cannot build up
        // from one paint to the next.
        auto path = BuildPath();
        DrawShadowFill(g, path.get(), m_shadow);
        g->EndContainer(state);
    }

    void DrawOutlineOnly(Graphics* g) override {
        const auto state = g->BeginContainer();
        g->MultiplyTransform(&m_matTransform);
        // Multiplied second and therefore applied first: the path goes through m_matShadow in the
        // object's own frame and then through m_matTransform to the page.
        g->MultiplyTransform(&m_matShadow);
        g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
        auto path = BuildPath();
        DrawPathPen(g, path.get());
        g->EndContainer(state);
    }

private:
    Kind m_kind;
};

// A white image to draw on; 'origin' moves everything drawn (room for shadows left of and above 0).
struct Canvas {
    // The surface must start opaque white: the expected colours of half-opaque paint are blends
    // over white, and the exact comparisons with kWhite include the alpha.
    Canvas(int w, int h, PointF origin = PointF()) : bmp(w, h), origin(origin) {
        Graphics g(&bmp);
        g.Clear(Color(kWhite));
    }
    // Each call gets its own Graphics, so no transform or smoothing survives it, but the bitmap
    // does: several calls paint over one another. The origin is set before the drawing runs, so
    // the shape's transforms are added in front of it.
    template <class F> void Paint(F&& draw) {
        Graphics g(&bmp);
        g.TranslateTransform(origin.X, origin.Y);
        draw(&g);
    }
    // Takes the same coordinates as the drawing and adds the origin itself, so negative positions
    // can be read as long as the origin brings them into the bitmap. The origin is cut to whole
    // pixels here, so it should be a whole number.
    ARGB At(int x, int y) const {
        Color c;
        bmp.GetPixel(x + int(origin.X), y + int(origin.Y), &c);
        return c.GetValue();
    }
    Bitmap bmp;
    PointF origin;
};

// The channels are ints, so the tests can subtract them (blue minus red, say) and get a negative
// result without wrapping.
struct Rgb {
    int r, g, b;
};
Rgb Channels(ARGB c) { return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)}; }

::testing::AssertionResult Near(ARGB actual, Rgb want, int tolerance = 4) {
    // Compares channel by channel and ignores alpha, unlike EXPECT_EQ on an ARGB value, which
    // needs all four bytes to match.
    const Rgb a = Channels(actual);
    if (std::abs(a.r - want.r) <= tolerance && std::abs(a.g - want.g) <= tolerance &&
        std::abs(a.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << a.r << ", " << a.g << ", " << a.b << ") wanted (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}
Rgb RgbOf(ARGB c) { return Channels(c); }

// A picture w x h: the left half 'left', the right half 'right'.
std::unique_ptr<Bitmap> TwoHalves(int w, int h, ARGB left, ARGB right) {
    // The split is at w / 2 in whole pixels: a width of 4 gives columns 0 and 1 to the left colour
    // and 2 and 3 to the right. With an odd width the extra column goes to the right.
    auto bmp = std::make_unique<Bitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp->SetPixel(x, y, Color(x < w / 2 ? left : right));
    return bmp;
}

// The styles used by the tests are 0 for tiles, 4 for centred and 5 for stretched; trans is the
// opacity, from 0 for nothing to 255 for opaque. The picture made here is destroyed on return,
// before the shape is drawn, so the texture must not depend on this pointer afterwards.
void SetPicture(TextureStruct& texture, ARGB left, ARGB right, int w, int h, int style, int trans) {
    auto picture = TwoHalves(w, h, left, right);
    texture.SetBitmap(picture.get());
    texture.SetTextureStyle(style);
    texture.SetTrans(trans);
}

void SolidBrush(BrushStruct& b, ARGB color) {
    b.SetFillType(1);
    b.SetFillColor(Color(color));
}

}  // namespace

// --- fill ------------------------------------------------------------------------------------------

TEST(DrawObjPasses, FillByBrushSource) {
    // The rectangle spans x 10 to 110, and kind 54 runs from the fill colour to the pattern
    // colour. Pixel 59 has its centre at 59.5, which is 0.495 of the way: about 129 red and 126
    // blue, within 6 of the wanted values. The pixels at 5 and 115 lie outside and must stay
    // exactly white.
    struct Case {
        const char* name;
        int source;      // FillStruct FillType
        int brushKind;   // BrushStruct FillType
        Rgb inside, nearLeft, nearRight;
    };
    const Rgb white{255, 255, 255};
    const Case cases[] = {
        {"no fill", -1, 1, white, white, white},
        {"brush of kind 0", 0, 0, white, white, white},
        {"solid", 0, 1, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}},
        {"horizontal gradient", 0, 54, {128, 0, 127}, {253, 0, 2}, {2, 0, 253}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PassShape shape(RectF(10, 10, 100, 40));
        shape.m_fill.Edit().SetFillType(c.source);
        shape.m_fill.Edit().m_Brush.SetFillType(c.brushKind);
        shape.m_fill.Edit().m_Brush.SetFillColor(Color(kRed));
        shape.m_fill.Edit().m_Brush.SetPatternColor(Color(kBlue));
        Canvas canvas(120, 60);
        canvas.Paint([&](Graphics* g) { shape.Draw(g); });
        EXPECT_TRUE(Near(canvas.At(59, 30), c.inside, 6));
        EXPECT_TRUE(Near(canvas.At(11, 30), c.nearLeft, 6));
        EXPECT_TRUE(Near(canvas.At(108, 30), c.nearRight, 6));
        EXPECT_EQ(canvas.At(5, 30), kWhite);
        EXPECT_EQ(canvas.At(115, 30), kWhite);
    }
}

TEST(DrawObjPasses, TextureCentredWithHalfOpacityIsClippedToThePath) {
    // A 100 x 20 picture centred on an 80 x 40 rectangle at (10, 10): it would run from x 0 to 100
    // and y 20 to 40, but only the part inside the rectangle is painted.
    PassShape shape(RectF(10, 10, 80, 40));
    shape.m_fill.Edit().SetFillType(1);
    SetPicture(shape.m_fill.Edit().m_Texture, kGreen, kGreen, 100, 20, 4, 128);
    Canvas canvas(100, 60);
    canvas.Paint([&](Graphics* g) { shape.Draw(g); });
    // Opacity 128 of 255 leaves 127 of the white in red and blue, while green is full in both
    // colours.
    const Rgb halfGreen{127, 255, 127};
    EXPECT_TRUE(Near(canvas.At(50, 30), halfGreen, 2));
    EXPECT_TRUE(Near(canvas.At(12, 21), halfGreen, 2));
    EXPECT_TRUE(Near(canvas.At(87, 38), halfGreen, 2));
    EXPECT_EQ(canvas.At(5, 30), kWhite);   // picture, but outside the path
    EXPECT_EQ(canvas.At(95, 30), kWhite);
    EXPECT_EQ(canvas.At(50, 15), kWhite);  // path, but no picture
    EXPECT_EQ(canvas.At(50, 45), kWhite);
}

// The picture covers the whole 60 x 60 bounds, so a white corner can come from the clipping to the
// path and not from the picture ending there.
TEST(DrawObjPasses, TextureCentredOnAStarFollowsTheStar) {
    PassShape shape(RectF(0, 0, 60, 60), PassShape::Kind::Star);
    shape.m_fill.Edit().SetFillType(1);
    SetPicture(shape.m_fill.Edit().m_Texture, kRed, kRed, 60, 60, 4, 255);
    Canvas canvas(60, 60);
    canvas.Paint([&](Graphics* g) { shape.Draw(g); });
    EXPECT_EQ(canvas.At(30, 30), kRed);
    // An exact red needs a fully covered pixel. The star's right side runs from (30, 0) to about
    // (37.05, 20.29), so at y = 3 it has reached x = 31.04, just past the pixel's right edge at
    // 31.
    EXPECT_EQ(canvas.At(30, 3), kRed);     // the top point
    EXPECT_EQ(canvas.At(5, 55), kWhite);   // a corner of the bounds outside the star
    EXPECT_EQ(canvas.At(55, 5), kWhite);
}

TEST(DrawObjPasses, TextureStretchedWithHalfOpacityFitsThePath) {
    // A 4 x 2 picture, red left and blue right, stretched over 80 x 40.
    PassShape shape(RectF(10, 10, 80, 40));
    shape.m_fill.Edit().SetFillType(1);
    // Each picture pixel becomes 20 x 20 units, so red meets blue at x = 50. The probes at 20, 32,
    // 70 and 79 keep well away from that line, where interpolation could mix the two.
    SetPicture(shape.m_fill.Edit().m_Texture, kRed, kBlue, 4, 2, 5, 128);
    Canvas canvas(100, 60);
    canvas.Paint([&](Graphics* g) { shape.Draw(g); });
    EXPECT_TRUE(Near(canvas.At(20, 30), {255, 127, 127}, 3));
    EXPECT_TRUE(Near(canvas.At(32, 14), {255, 127, 127}, 3));
    EXPECT_TRUE(Near(canvas.At(79, 30), {127, 127, 255}, 3));
    EXPECT_TRUE(Near(canvas.At(70, 46), {127, 127, 255}, 3));
    EXPECT_EQ(canvas.At(5, 30), kWhite);
    EXPECT_EQ(canvas.At(95, 30), kWhite);
}

TEST(DrawObjPasses, PictureFillPaintsWhatACopyThroughTheWholeColourMatrixPaints) {
    // At full opacity the fill paints the record's picture itself, below it a copy with the alpha
    // scaled. A brush with its own copy made through the whole colour matrix (a tiny red offset, too
    // small to change a rounded value, keeps it off every shorter way) must paint the same pixels, for
    // a picture with semi-transparent pixels on a turned star.
    auto picture = std::make_unique<Bitmap>(16, 8);
    // The channel formulas stay within a byte: red reaches 15 * 17 = 255, green falls to 200 - 7 *
    // 20 = 60 and blue reaches 15 * 9 = 135. The alpha of 90 makes the opacity multiply with an
    // alpha that is already partial.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            picture->SetPixel(x, y, Color(90, Gdiplus::BYTE(x * 17), Gdiplus::BYTE(200 - y * 20), Gdiplus::BYTE(x * 9)));
    for (int style : {0, 5}) {
        for (int trans : {255, 200, 0}) {
            SCOPED_TRACE("style " + std::to_string(style) + ", opacity " + std::to_string(trans));
            PassShape shape(RectF(10, 10, 70, 50), PassShape::Kind::Star);
            // The turn is about the centre of the bounds, (10 + 35, 10 + 25). The star has radius
            // 25, so it stays on the 90 x 70 canvas at any angle.
            shape.m_matTransform.RotateAt(30, PointF(45, 35));
            shape.m_fill.Edit().SetFillType(1);
            shape.m_fill.Edit().m_Texture.SetBitmap(picture.get());
            shape.m_fill.Edit().m_Texture.SetTextureStyle(style);
            shape.m_fill.Edit().m_Texture.SetTrans(trans);
            Canvas passes(90, 70);
            passes.Paint([&](Graphics* g) { shape.Draw(g); });

            // An identity matrix with two changes: entry [3][3] scales the alpha by the opacity,
            // and row 4 holds the offsets that are added, its first entry being the one for red.
            Gdiplus::ColorMatrix cm{};
            for (int i = 0; i < 5; ++i) cm.m[i][i] = 1;
            cm.m[3][3] = static_cast<float>(trans / 255.0);
            cm.m[4][0] = 1e-7f;
            Gdiplus::ImageAttributes attributes;
            attributes.SetColorMatrix(&cm);
            Gdiplus::TextureBrush copy(picture.get(), RectF(0, 0, 16, 8), &attributes);
            auto path = shape.BuildPath();
            // Stretching goes by the bounds of the path, not of the object: the star measures
            // about 47.6 x 45.2 inside its 70 x 50 rectangle. The translation is appended so that
            // it comes after the scale; in the default order the scale would also multiply the
            // move to the corner.
            if (style == 5) {
                RectF rc;
                path->GetBounds(&rc);
                copy.ScaleTransform(rc.Width / 16, rc.Height / 8);
                copy.TranslateTransform(rc.X, rc.Y, Gdiplus::MatrixOrderAppend);
            }
            Canvas reference(90, 70);
            // Repeats the steps of PassShape::Draw with the reference brush. The smoothing must
            // give the same edge coverage as the shape's m_nSmoothingMode, which this test leaves
            // at its default, since partly covered edge pixels are compared exactly too.
            reference.Paint([&](Graphics* g) {
                const auto frame = g->BeginContainer();
                g->MultiplyTransform(&shape.m_matTransform);
                g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
                g->FillPath(&copy, path.get());
                g->EndContainer(frame);
            });
            // Counting painted pixels keeps the comparison from passing on two blank images: at
            // opacity 255 and 200 something must show, and at opacity 0 nothing may.
            int painted = 0;
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 90; ++x) {
                    // An ASSERT ends the test at the first differing pixel instead of reporting up
                    // to 6300 of them.
                    ASSERT_EQ(passes.At(x, y), reference.At(x, y)) << x << ", " << y;
                    painted += passes.At(x, y) != kWhite;
                }
            EXPECT_EQ(painted > 0, trans > 0);
        }
    }
}

TEST(DrawObjPasses, TextureTilesFromTheObjectOrigin) {
    // Tiles of a 20 x 10 picture (red left, blue right) start at x = 0, not at the path's corner.
    PassShape shape(RectF(15, 0, 60, 20));
    shape.m_fill.Edit().SetFillType(1);
    SetPicture(shape.m_fill.Edit().m_Texture, kRed, kBlue, 20, 10, 0, 255);
    Canvas canvas(80, 20);
    canvas.Paint([&](Graphics* g) { shape.Draw(g); });
    // With tiles from x = 0, 16 falls in the blue half of the first tile and 35 in the blue half
    // of the second (35 - 20 = 15). Tiles started at the path's corner, x = 15, would put red at
    // both places.
    EXPECT_EQ(canvas.At(16, 5), kBlue);
    EXPECT_EQ(canvas.At(22, 5), kRed);
    EXPECT_EQ(canvas.At(35, 15), kBlue);
    EXPECT_EQ(canvas.At(10, 5), kWhite);
}

TEST(DrawObjPasses, CustomGradientStyles) {
    struct Case {
        const char* name;
        int style, fillType;
        float angle;
        Rgb left, middle, right;
    };
    const Rgb white{255, 255, 255}, black{0, 0, 0}, grey{204, 204, 204};
    // Style 0 takes its colours from the stops; styles 1 and 2 show black and grey although the
    // stops are red, green and blue. For those two, entry 1 of the positions acts as the focus,
    // and its 0.5 puts the grey peak in the middle. The bell case has kind 0 and an angle of 45,
    // yet must still run from left to right.
    const Case cases[] = {
        {"stops, horizontal", 0, 54, 0, {253, 3, 0}, {3, 250, 3}, {0, 3, 253}},
        {"stops need a gradient kind", 0, 53, 0, white, white, white},
        {"triangular blend", 1, 54, 0, black, grey, black},
        {"triangular blend without a brush", 1, 0, 0, white, white, white},
        {"bell blend whatever the kind and angle", 2, 0, 45, black, grey, black},
        {"unknown style", 3, 54, 0, white, white, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PassShape shape(RectF(10, 10, 100, 20));
        shape.m_fill.Edit().SetFillType(2);
        CustomStruct& custom = shape.m_fill.Edit().m_Custom;
        custom.SetStyle(c.style);
        custom.SetFillType(c.fillType);
        custom.SetRotAngle(c.angle);
        // An ASSERT, because with the stops refused the colour checks below would say nothing
        // about the painting.
        ASSERT_TRUE(custom.SetColorStops({Color(kRed), Color(kGreen), Color(kBlue)}, {0.0f, 0.5f, 1.0f}));
        Canvas canvas(120, 40);
        canvas.Paint([&](Graphics* g) { shape.Draw(g); });
        EXPECT_TRUE(Near(canvas.At(10, 20), c.left, 8));
        EXPECT_TRUE(Near(canvas.At(59, 20), c.middle, 6));
        EXPECT_TRUE(Near(canvas.At(109, 20), c.right, 8));
        EXPECT_EQ(canvas.At(5, 20), kWhite);
    }
}

TEST(DrawObjPasses, UnusableFillRecordsDrawNoFillButTheOutline) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing; each one damages a
        // fresh shape's fill record.
        void (*spoil)(FillStruct&);
    };
    const Case cases[] = {
        {"texture without a picture", [](FillStruct& f) { f.SetFillType(1); }},
        {"stop positions running backwards",
         [](FillStruct& f) {
             f.SetFillType(2);
             f.m_Custom.SetFillType(54);
             f.m_Custom.ChangeColorPos(1, 0.9f);
         }},
        {"stop position not a number",
         [](FillStruct& f) {
             f.SetFillType(2);
             f.m_Custom.SetFillType(54);
             f.m_Custom.ChangeColorPos(2, std::numeric_limits<float>::quiet_NaN());
         }},
        {"two-colour blend without focus and scale",
         [](FillStruct& f) {
             f.SetFillType(2);
             f.m_Custom.SetStyle(2);
             const CustomStruct::RealList shortList{0.0f, 0.5f};
             f.m_Custom.CloneDCRealArray(&shortList);
         }},
        {"two-colour blend with a focus that is not a number",
         [](FillStruct& f) {
             f.SetFillType(2);
             f.m_Custom.SetStyle(1);
             f.m_Custom.SetFillType(54);
             f.m_Custom.ChangeColorPos(1, std::numeric_limits<float>::quiet_NaN());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PassShape shape(RectF(10, 10, 60, 30));
        c.spoil(shape.m_fill.Edit());
        // The outline shows that Draw carries on after a fill it cannot use. It is 4 wide on y =
        // 10 and covers y 8 to 12, so the pixel at row 10 is fully red.
        shape.m_line.Edit().SetLineStyle(1);
        shape.m_line.Edit().SetLineWidth(4);
        shape.m_line.Edit().SetLineColor(Color(kRed));
        Canvas canvas(80, 50);
        canvas.Paint([&](Graphics* g) { shape.Draw(g); });
        EXPECT_EQ(canvas.At(40, 25), kWhite);
        EXPECT_EQ(canvas.At(40, 10), kRed);
    }
}

TEST(DrawObjPasses, ZeroSizeBoundsDrawNoFill) {
    // A path without area: every fill kind leaves the surface alone; a line's outline still draws.
    for (int source = 0; source <= 2; ++source) {
        SCOPED_TRACE(source);
        PassShape shape(RectF(30, 10, 0, 40), PassShape::Kind::VLine);
        shape.m_fill.Edit().SetFillType(source);
        shape.m_fill.Edit().m_Brush.SetFillType(54);
        SetPicture(shape.m_fill.Edit().m_Texture, kRed, kBlue, 4, 2, 5, 255);
        shape.m_fill.Edit().m_Custom.SetStyle(2);
        Canvas canvas(60, 60);
        canvas.Paint([&](Graphics* g) { shape.Draw(g); });
        // Every third pixel is enough, as the grid includes column 30, where the line stands, and
        // rows 12 to 48 along its length.
        for (int y = 0; y < 60; y += 3)
            for (int x = 0; x < 60; x += 3) ASSERT_EQ(canvas.At(x, y), kWhite) << x << ", " << y;

        shape.m_line.Edit().SetLineStyle(1);
        shape.m_line.Edit().SetLineWidth(4);
        shape.m_line.Edit().SetUsedType(0);
        shape.m_line.Edit().m_Brush.SetFillType(55);  // vertical gradient over a rectangle of width 0
        // Paints on the same canvas, which the loop above has just shown to be white along the
        // line, so a coloured pixel now comes from the outline.
        canvas.Paint([&](Graphics* g) { shape.Draw(g); });
        // Asks for any colour but white, as the point is that the pen still paints when its
        // gradient rectangle has no width.
        EXPECT_NE(canvas.At(30, 30), kWhite);
    }
}

TEST(DrawObjPasses, FillAdjustedGradientKeepsItsSizeUnderTheWorldScale) {
    // The object is 50 wide and drawn twice as wide. An adjusted gradient stays 50 page units long
    // (and tiles after that); a plain one stretches with the object.
    for (int adjusted : {0, 1}) {
        SCOPED_TRACE(adjusted);
        PassShape shape(RectF(0, 0, 50, 20));
        shape.m_fill.Edit().SetFillType(0);
        shape.m_fill.Edit().m_Brush.SetFillType(54);
        shape.m_fill.Edit().m_Brush.SetFillColor(Color(kRed));
        shape.m_fill.Edit().m_Brush.SetPatternColor(Color(kBlue));
        shape.m_bFillAdjusted = adjusted;
        shape.m_matTransform.Scale(2, 1);
        Canvas canvas(110, 20);
        canvas.Paint([&](Graphics* g) { shape.Draw(g); });
        // Pixel 45 has its centre at 45.5. Adjusted, that is 45.5 / 50 = 0.91 of the gradient,
        // about 232 blue, and pixel 55 is 0.11 into the next tile, about 227 red. Plain, the
        // object's own position is 22.75, so 0.455 of the way: 139 red and 116 blue.
        const Rgb at45 = RgbOf(canvas.At(45, 10));
        if (adjusted) {
            EXPECT_GT(at45.b, 220);
            EXPECT_GT(RgbOf(canvas.At(55, 10)).r, 220);  // the next tile starts red
        } else {
            EXPECT_NEAR(at45.r, 139, 6);
            EXPECT_NEAR(at45.b, 116, 6);
        }
    }
}

// --- outline ---------------------------------------------------------------------------------------

TEST(DrawObjPasses, OutlinePaintByUsedType) {
    struct Case {
        const char* name;
        int style, usedType, brushKind;
        bool picture;
        ARGB edge;
    };
    const Case cases[] = {
        {"line colour", 1, -1, 1, false, kRed},
        {"the line's brush", 1, 0, 1, false, kBlue},
        {"a brush of kind 0 leaves the line colour", 1, 0, 0, false, kRed},
        {"the line's picture", 1, 1, 1, true, kGreen},
        {"no picture leaves the line colour", 1, 1, 1, false, kRed},
        {"an unknown paint leaves the line colour", 1, 7, 1, false, kRed},
        {"line style 0", 0, -1, 1, false, kWhite},
        {"line style 22", 22, -1, 1, false, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PassShape shape(RectF(20, 20, 60, 30));
        LineStruct& line = shape.m_line.Edit();
        line.SetLineStyle(c.style);
        line.SetLineWidth(4);
        line.SetLineColor(Color(kRed));
        line.SetUsedType(c.usedType);
        // The helper sets kind 1 along with the colour, so the case's kind has to be set after it.
        // The brush is blue even at kind 0, which makes a red edge proof that the pen kept the
        // line colour.
        SolidBrush(line.m_Brush, kBlue);
        line.m_Brush.SetFillType(c.brushKind);
        if (c.picture) SetPicture(line.m_Texture, kGreen, kGreen, 8, 8, 0, 255);
        Canvas canvas(100, 70);
        canvas.Paint([&](Graphics* g) { shape.Draw(g); });
        // The outline is 4 wide and centred on the path, so it covers two units on either side of
        // y = 20 and x = 20, and both probed pixels lie wholly inside it.
        EXPECT_EQ(canvas.At(50, 20), c.edge);
        EXPECT_EQ(canvas.At(20, 35), c.edge);
        EXPECT_EQ(canvas.At(50, 35), kWhite);  // no fill
    }
}

TEST(DrawObjPasses, OutlineWithCustomPaints) {
    // Style 1 on an outline is a horizontal two-colour gradient with the triangular blend, style 2
    // the same with the bell blend: black at the left and right edges, light grey in the middle.
    for (int style : {1, 2}) {
        SCOPED_TRACE(style);
        PassShape shape(RectF(10, 10, 100, 30));
        shape.m_line.Edit().SetLineStyle(1);
        shape.m_line.Edit().SetLineWidth(4);
        shape.m_line.Edit().SetUsedType(2);
        shape.m_line.Edit().m_Custom.SetStyle(style);
        Canvas canvas(120, 50);
        canvas.Paint([&](Graphics* g) { shape.Draw(g); });
        // The top edge is probed at the middle of the gradient and the two sides at its ends, so
        // the three pixels show that one gradient runs across the whole outline and does not
        // restart on each side.
        EXPECT_TRUE(Near(canvas.At(59, 10), {204, 204, 204}, 8));
        EXPECT_TRUE(Near(canvas.At(10, 25), {0, 0, 0}, 14));
        EXPECT_TRUE(Near(canvas.At(109, 25), {0, 0, 0}, 14));
    }
}

// --- feedback --------------------------------------------------------------------------------------

TEST(DrawObjPasses, FeedbackFramesSelectedAndNot) {
    // Frame on x = 10.5: the thin line covers pixel column 10, the thick one (width 6) columns 8 to 12.
    const Rgb frameOverWhite{255, 55, 255};      // 0xC8FF00FF on white
    const Rgb innerOverFrame{255, 212, 255};     // 0xC8FFFFFF on that
    for (int selected : {0, 1}) {
        SCOPED_TRACE(selected);
        PassShape shape(RectF(10.5f, 10.5f, 60, 30));
        // Without smoothing a pixel is painted or left, so the columns are sharp and the blended
        // colours can be checked closely. The half-unit bounds put the thin line through the pixel
        // centres.
        shape.m_nSmoothingMode = kSmoothingNone;
        shape.m_fHandleSize = 6;
        shape.m_bSelected = selected;
        Canvas canvas(90, 50);
        canvas.Paint([&](Graphics* g) { shape.DrawFeedbackFrames(g); });
        // A selected object has the thick magenta frame with the thin white one on top; an
        // unselected one has just the thin frame, in magenta, so column 8 stays white.
        if (selected) {
            EXPECT_TRUE(Near(canvas.At(8, 25), frameOverWhite));
            EXPECT_TRUE(Near(canvas.At(12, 25), frameOverWhite));
            EXPECT_TRUE(Near(canvas.At(10, 25), innerOverFrame));
            EXPECT_TRUE(Near(canvas.At(40, 10), innerOverFrame));
        } else {
            EXPECT_EQ(canvas.At(8, 25), kWhite);
            EXPECT_TRUE(Near(canvas.At(10, 25), frameOverWhite));
            EXPECT_TRUE(Near(canvas.At(40, 10), frameOverWhite));
        }
        EXPECT_EQ(canvas.At(40, 25), kWhite);
    }
}

TEST(DrawObjPasses, TrackerHandleColours) {
    // Handles 1-8 on the corners and edge middles of (20, 40, 60, 40), 9 on the rotation centre,
    // 10 twenty units above the top edge.
    PassShape shape(RectF(20, 40, 60, 40));
    shape.m_ptRotateCenter = PointF(50, 60);
    for (int mode : {0, 4}) {
        SCOPED_TRACE(mode);
        Canvas canvas(120, 100);
        canvas.Paint([&](Graphics* g) {
            // The device context wraps the cairo context of the test's Graphics, so the tracker
            // lands on the same canvas and can be probed there.
            CDC dc(g->GetCairo());
            shape.DrawTracker(&dc, mode);
        });
        if (mode == 0) {
            // The handle probes for 1, 5 and 2 sit one pixel in from the handle's point, past the
            // bound frame that runs through it.
            EXPECT_EQ(canvas.At(21, 41), kGreen);   // handle 1
            EXPECT_EQ(canvas.At(81, 81), kGreen);   // handle 5
            EXPECT_EQ(canvas.At(51, 41), kGreen);   // handle 2
            EXPECT_EQ(canvas.At(50, 60), 0xFFFFD700u);  // handle 9, gold
            EXPECT_EQ(canvas.At(50, 20), 0xFFFF3C00u);  // handle 10, orange red
            // The wide tolerance accepts a smoothed black line, yet white and the green of the
            // handle's inside both still fail.
            EXPECT_TRUE(Near(canvas.At(17, 41), {0, 0, 0}, 100));  // the black outline of handle 1
        } else {
            EXPECT_EQ(canvas.At(21, 41), kWhite);
            EXPECT_EQ(canvas.At(50, 60), kWhite);
            EXPECT_EQ(canvas.At(50, 20), kWhite);
        }
        // The dashed green bound frame along the top edge, in both modes.
        int green = 0, white = 0;
        // Columns 26 to 43 lie between handles 1 and 2 and clear of both. The frame on y = 40 can
        // fall on rows 39 and 40, so green in either row counts as a dash, while a gap needs both
        // rows white. Wanting several of each rules out both a missing frame and a solid one.
        for (int x = 26; x < 44; ++x) {
            const Rgb a = RgbOf(canvas.At(x, 39)), b = RgbOf(canvas.At(x, 40));
            const bool isGreen = (a.g - a.r > 40) || (b.g - b.r > 40);
            green += isGreen;
            white += canvas.At(x, 39) == kWhite && canvas.At(x, 40) == kWhite;
        }
        EXPECT_GT(green, 4);
        EXPECT_GT(white, 4);
    }
}

TEST(DrawObjPasses, HandleMarksOnlyWhenShownAndOnTheHandles) {
    for (int shown : {0, 1}) {
        SCOPED_TRACE(shown);
        PassShape shape(RectF(20, 40, 60, 40));
        shape.m_ptRotateCenter = PointF(50, 60);
        shape.m_bShowMarks = shown;
        // After the quarter turn the object covers x 30 to 70 and y 30 to 90, so marks left at the
        // unturned corners, such as (20, 40), would miss the probes.
        shape.m_matTransform.RotateAt(90, PointF(50, 60));
        Canvas canvas(120, 120);
        canvas.Paint([&](Graphics* g) { shape.Draw(g); });
        for (int i : {1, 3, 5, 9}) {
            const PointF p = shape.GetHandle(i, 0);
            // Fill and outline are off, so colour here can come from the marks alone. A blue
            // excess means a mark; an excess of 0 means that nothing coloured was painted.
            const Rgb c = RgbOf(canvas.At(int(std::floor(p.X + 1)), int(std::floor(p.Y + 1))));
            if (shown)
                EXPECT_GT(c.b - c.r, 60) << "handle " << i;
            else
                EXPECT_EQ(c.b - c.r, 0) << "handle " << i;
        }
    }
}

TEST(DrawObjPasses, OutlineOnlyStrokesTheShearedPathInDashedBlue) {
    PassShape shape(RectF(20, 20, 40, 20));
    shape.m_matShadow.Translate(0, 20);
    Canvas canvas(80, 80);
    canvas.Paint([&](Graphics* g) {
        CDC dc(g->GetCairo());
        // This overload takes a CDC and is reachable through the using-declaration; without it,
        // PassShape's own DrawOutlineOnly for a Graphics would hide it.
        shape.DrawOutlineOnly(&dc);
    });
    int blue = 0, white = 0;
    for (int x = 25; x < 55; ++x) {
        const Rgb a = RgbOf(canvas.At(x, 39)), b = RgbOf(canvas.At(x, 40));
        blue += (a.b - a.r > 40) || (b.b - b.r > 40);
        white += canvas.At(x, 39) == kWhite && canvas.At(x, 40) == kWhite;
        // This check is what proves the move. The object is 20 high, so its unmoved bottom edge is
        // at y = 40 as well, and an outline drawn without m_matShadow would also put blue on rows
        // 39 and 40. It would then show on row 20 too.
        EXPECT_EQ(canvas.At(x, 20), kWhite);
    }
    EXPECT_GT(blue, 6);
    EXPECT_GT(white, 6);
    // With neither surface nor path the call has to do nothing and return; getting past this line
    // is the whole check.
    shape.DrawPathPen(nullptr, nullptr);
}

// --- shadows ---------------------------------------------------------------------------------------

namespace {

// A 100 x 50 object at the origin with a solid black shadow of the style and angle, offsets 8, 8.
std::unique_ptr<PassShape> ShadowShape(int style, float angle) {
    // The offsets are not set here: the 8, 8 that the probes add are the ones a new shadow record
    // starts with.
    auto shape = std::make_unique<PassShape>(RectF(0, 0, 100, 50));
    shape->m_shadow.Edit().SetShadowStyle(style);
    shape->m_shadow.Edit().SetShadowType(0);
    shape->m_shadow.Edit().SetRotAngle(angle);
    SolidBrush(shape->m_shadow.Edit().m_Brush, kBlack);
    return shape;
}

}  // namespace

TEST(DrawObjShadow, StylesOnA100By50Object) {
    struct Case {
        const char* name;
        int style;
        float angle;
        // The rectangle expected in m_rcShadow, in object coordinates. Style 1 wants the bounds
        // grown by the offsets on each side, 100 + 16 by 50 + 16; the other styles want the bounds
        // of the reshaped path without the offsets.
        RectF shadowRect;
        std::vector<PointF> inside, outside;  // object coordinates, before the 8, 8 offset
    };
    const std::vector<PointF> plainIn{{2, 2}, {97, 47}, {50, 25}};
    const std::vector<PointF> plainOut{{-3, 25}, {103, 25}, {50, -3}, {50, 53}};
    // Styles 2, 3, 4 and 5 hold the left, top, right and bottom edge still and move the opposite
    // one. For style 2 at 45, 100 * cos 45 = 70.7 is cut to 70, so the corners are (0, 0), (70,
    // 70), (70, 120) and (0, 50). At x = 60 the shadow runs from y 60 to 110, which puts (60, 100)
    // inside and (60, 30) outside.
    const Case cases[] = {
        {"1: moved by the offsets", 1, 30, RectF(-8, -8, 116, 66), plainIn, plainOut},
        {"2 at 0", 2, 0, RectF(0, 0, 100, 50), plainIn, plainOut},
        {"3 at 270", 3, 270, RectF(0, 0, 100, 50), plainIn, plainOut},
        {"4 at 90", 4, 90, RectF(0, 0, 100, 50), plainIn, plainOut},
        {"5 at 0", 5, 0, RectF(0, 0, 100, 50), plainIn, plainOut},
        {"2 at 180: mirrored about the left edge", 2, 180, RectF(-100, 0, 100, 50),
         {{-97, 3}, {-3, 47}},
         {{3, 25}, {-103, 25}}},
        {"5 at 180: mirrored about the bottom edge", 5, 180, RectF(0, 50, 100, 50),
         {{3, 53}, {97, 97}},
         {{50, 47}, {50, 103}}},
        {"2 at 45: the right edge 70 across and 70 down", 2, 45, RectF(0, 0, 70, 120),
         {{5, 10}, {60, 100}, {67, 110}},
         {{60, 30}, {80, 100}, {5, 60}}},
        // Truncation toward zero: P = (-35.4, 35.4), so dy = 35, dx = int(14.6) - 50 = -36, scale 0.7.
        {"3 at 315: the bottom edge 35 down and 36 to the left", 3, 315, RectF(-36, 0, 136, 35),
         {{50, 17}, {-28, 32}, {60, 32}},
         {{80, 30}, {50, 40}, {-10, 5}}},
        // P = (29.3, -70.7): dx = 29 - 100 = -71, dy = int(-45.7) - 25 = -70 (not -71), span -100.
        {"4 at 135: the left edge 71 across and 70 up", 4, 135, RectF(29, -70, 71, 120),
         {{90, 20}, {35, -45}},
         {{35, -5}, {90, 45}, {20, -45}, {50, -60}}},
        // P = (35.4, 14.6): dy = 14 - 50 = -36, dx = int(85.4) - 50 = 35, span -50.
        {"5 at 45: the top edge 36 up and 35 to the right", 5, 45, RectF(0, 14, 135, 36),
         {{30, 30}, {115, 30}, {70, 20}},
         {{10, 30}, {125, 30}, {70, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shapeOwner = ShadowShape(c.style, c.angle);
    PassShape& shape = *shapeOwner;
        // The origin makes room for the mirrored cases: the leftmost probe, -103 + 8 = -95, lands
        // on pixel 15.
        Canvas canvas(330, 300, PointF(110, 90));
        canvas.Paint([&](Graphics* g) { shape.DrawShadow(g); });
        // DrawShadow writes this rectangle while it paints, so it must be read after Paint. The
        // tolerance allows for float rounding.
        EXPECT_NEAR(shape.m_rcShadow.X, c.shadowRect.X, 1e-3);
        EXPECT_NEAR(shape.m_rcShadow.Y, c.shadowRect.Y, 1e-3);
        EXPECT_NEAR(shape.m_rcShadow.Width, c.shadowRect.Width, 1e-3);
        EXPECT_NEAR(shape.m_rcShadow.Height, c.shadowRect.Height, 1e-3);
        for (const PointF& p : c.inside) EXPECT_EQ(canvas.At(int(p.X) + 8, int(p.Y) + 8), kBlack) << p.X << ", " << p.Y;
        for (const PointF& p : c.outside)
            EXPECT_EQ(canvas.At(int(p.X) + 8, int(p.Y) + 8), kWhite) << p.X << ", " << p.Y;
    }
}

TEST(DrawObjShadow, OffsetsAreInPageUnitsForARotatedObject) {
    // Turned a quarter about its centre the object covers x 25..75, y -25..75; the shadow lies 8 to
    // the right and 8 below that (an offset in the object's own frame would move it left).
    auto shapeOwner = ShadowShape(1, 0);
    PassShape& shape = *shapeOwner;
    shape.m_matTransform.RotateAt(90, PointF(50, 25));
    Canvas canvas(200, 200, PointF(50, 50));
    canvas.Paint([&](Graphics* g) { shape.DrawShadow(g); });
    // The shadow should cover x 33 to 83 and y -17 to 83. An offset turned with the object would
    // be (-8, 8) and cover x 17 to 67 instead, so (80, -15) would be white and (30, 70) black.
    EXPECT_EQ(canvas.At(35, 70), kBlack);
    EXPECT_EQ(canvas.At(80, -15), kBlack);
    EXPECT_EQ(canvas.At(30, 70), kWhite);
    EXPECT_EQ(canvas.At(86, 50), kWhite);
}

TEST(DrawObjShadow, RepeatedPaintsKeepTheShadowRect) {
    for (int style : {1, 2, 5}) {
        SCOPED_TRACE(style);
        auto shapeOwner = ShadowShape(style, 45);
    PassShape& shape = *shapeOwner;
        // Much of the shadow falls off this small canvas, which does no harm because only the
        // rectangles are compared. They must not grow or drift by taking the last result as input.
        Canvas canvas(60, 60);
        canvas.Paint([&](Graphics* g) { shape.DrawShadow(g); });
        const RectF first = shape.m_rcShadow;
        const RectF bounds = shape.GetShadowBounds();
        for (int i = 0; i < 3; ++i) canvas.Paint([&](Graphics* g) { shape.DrawShadow(g); });
        EXPECT_TRUE(shape.m_rcShadow.Equals(first));
        EXPECT_TRUE(shape.GetShadowBounds().Equals(bounds));
    }
}

TEST(DrawObjShadow, UnknownStyleAndPaint) {
    // Style 6: a brush shadow draws nothing; a custom one draws the unchanged path; neither touches
    // the shadow rectangle. An unknown shadow paint draws nothing.
    struct Case {
        int style, type;
        bool drawn;
    };
    for (const Case& c : {Case{6, 0, false}, Case{6, 2, true}, Case{1, 3, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.style) + " / " + std::to_string(c.type));
        auto shapeOwner = ShadowShape(c.style, 0);
    PassShape& shape = *shapeOwner;
        shape.m_shadow.Edit().SetShadowType(c.type);
        // Set in every case but used by type 2 alone, whose bell blend gives the light grey at the
        // middle: 57.5 - 8 = 49.5 of 100.
        shape.m_shadow.Edit().m_Custom.SetStyle(2);
        // A rectangle that none of these shadows would produce, so any write to it shows in the
        // last check.
        shape.m_rcShadow = RectF(1, 2, 3, 4);
        Canvas canvas(140, 80);
        canvas.Paint([&](Graphics* g) { shape.DrawShadow(g); });
        if (c.drawn)
            EXPECT_TRUE(Near(canvas.At(57, 33), {204, 204, 204}, 8));
        else
            EXPECT_EQ(canvas.At(57, 33), kWhite);
        EXPECT_EQ(canvas.At(112, 33), kWhite);
        EXPECT_TRUE(shape.m_rcShadow.Equals(RectF(1, 2, 3, 4)));
    }
}

TEST(DrawObjShadow, PictureStretchedOverTheReshapedPath) {
    // Mirrored about the left edge, the picture (red left, blue right) is stretched over the new
    // bounds, not mirrored with the path. Without a picture nothing is drawn and the rectangle stays.
    auto shapeOwner = ShadowShape(2, 180);
    PassShape& shape = *shapeOwner;
    shape.m_shadow.Edit().SetShadowType(1);
    SetPicture(shape.m_shadow.Edit().m_Texture, kRed, kBlue, 4, 2, 5, 255);
    Canvas canvas(240, 80, PointF(110, 0));
    canvas.Paint([&](Graphics* g) { shape.DrawShadow(g); });
    // The mirrored path covers x -100 to 0, so the picture changes colour at -50: red at -75 and
    // blue at -26. A picture mirrored along with the path would have them the other way round.
    EXPECT_EQ(canvas.At(-75 + 8, 25 + 8), kRed);
    EXPECT_EQ(canvas.At(-26 + 8, 25 + 8), kBlue);
    EXPECT_EQ(canvas.At(10 + 8, 25 + 8), kWhite);

    auto bareOwner = ShadowShape(1, 0);
    PassShape& bare = *bareOwner;
    bare.m_shadow.Edit().SetShadowType(1);
    Canvas empty(140, 80);
    empty.Paint([&](Graphics* g) { bare.DrawShadow(g); });
    EXPECT_EQ(empty.At(50, 30), kWhite);
    EXPECT_TRUE(bare.m_rcShadow.Equals(RectF()));
}

TEST(DrawObjShadow, CustomShadowAndZeroWidthPath) {
    // A custom gradient shadow fills the reshaped path; a path of width 0 keeps scale 1 and shear 0.
    auto shapeOwner = ShadowShape(5, 180);
    PassShape& shape = *shapeOwner;
    shape.m_shadow.Edit().SetShadowType(2);
    shape.m_shadow.Edit().m_Custom.SetStyle(2);
    Canvas canvas(140, 140);
    canvas.Paint([&](Graphics* g) { shape.DrawShadow(g); });
    // Mirrored about y = 50 and moved by 8, the shadow covers y 58 to 108, and this probe is at
    // its centre. The next one lies where the unmirrored shape would have been.
    EXPECT_TRUE(Near(canvas.At(57, 83), {204, 204, 204}, 8));
    EXPECT_EQ(canvas.At(57, 33), kWhite);

    // With bounds of width 0 there is no width to divide by when the shear is worked out. At 45
    // degrees the wanted rectangle is still the line's own, so neither the scale nor the shear may
    // change it.
    PassShape line(RectF(10, 0, 0, 50), PassShape::Kind::VLine);
    line.m_shadow = shape.m_shadow;
    line.m_shadow.Edit().SetShadowStyle(2);
    line.m_shadow.Edit().SetRotAngle(45);
    Canvas small(60, 80);
    small.Paint([&](Graphics* g) { line.DrawShadow(g); });
    EXPECT_TRUE(line.m_rcShadow.Equals(RectF(10, 0, 0, 50)));
}
