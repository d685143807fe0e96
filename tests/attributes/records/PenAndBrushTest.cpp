/*
 * Checks the builders that turn style and kind numbers into GDI+ pens, arrow caps, fill brushes
 * and texture brushes. Tables pair a number with the properties the finished object must report,
 * and some brushes are also painted into a small bitmap whose pixels are sampled. A style or kind
 * outside its range gives a null pointer where an object is created, and leaves the pen as it was
 * where one is changed. Created objects belong to the caller, so the tests hold them in
 * unique_ptr. The last test draws the fill kinds and arrow styles onto one sheet and saves it as a
 * picture.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "attributes/records/PenAndBrush.h"
#include "platform/Gdiplus.h"

using namespace Gdiplus;

namespace {

std::vector<REAL> DashPattern(const Pen& pen) {
    std::vector<REAL> d(static_cast<size_t>(pen.GetDashPatternCount()));
    if (!d.empty()) pen.GetDashPattern(d.data(), static_cast<INT>(d.size()));
    return d;
}

// Styles 0 and 1 are both solid, 2 and 5 use preset dashes, and the custom ones carry their own
// pattern. GDI+ counts pattern entries in pen widths, so {20, 4, 4, 4} at width 3.5 draws a dash
// of 70 followed by a gap of 14.
TEST(StylePen, LineStylesGiveTheirDashes) {
    struct Case {
        int style;
        DashStyle dash;
        std::vector<REAL> pattern;
    } cases[] = {
        {0, DashStyleSolid, {}},
        {1, DashStyleSolid, {}},
        {2, DashStyleDash, {}},
        {5, DashStyleDashDotDot, {}},
        {6, DashStyleCustom, {5, 2, 5, 2, 1, 2}},
        {11, DashStyleCustom, {2, 2, 1, 2}},
        {17, DashStyleCustom, {1, 3}},
        {21, DashStyleCustom, {20, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Pen> pen(CreateStylePen(c.style, Color(0x80112233), 3.5f, 0));
        ASSERT_NE(pen, nullptr) << c.style;
        EXPECT_EQ(pen->GetDashStyle(), c.dash) << c.style;
        if (c.dash == DashStyleCustom) {
            EXPECT_EQ(DashPattern(*pen), c.pattern) << c.style;
        }
        EXPECT_EQ(pen->GetWidth(), 3.5f);
        EXPECT_EQ(pen->GetUnit(), UnitWorld);
        EXPECT_EQ(pen->GetLineJoin(), LineJoinRound);
        Color col;
        pen->GetColor(&col);
        EXPECT_EQ(col.GetValue(), 0x80112233u);
    }
    // 22 is the first style past the last and gives no pen, so callers have to be ready for null.
    EXPECT_EQ(CreateStylePen(22, Color(), 1, 0), nullptr);
    EXPECT_EQ(CreateStylePen(1000, Color(), 1, 0), nullptr);
}

TEST(StylePen, DashListRowsMatchThePens) {
    for (int style = 1; style < LINE_STYLE_COUNT; ++style) {
        std::unique_ptr<Pen> made(CreateStylePen(style, Color(), 2, 0));
        Pen listed(Color(), 2);
        // The list has no row for style 0, so row r stands for style r + 1: row 4 is style 5,
        // dash-dot-dot, and row 5 is style 6 with its custom pattern.
        SetPenDashStyle(&listed, style - 1);
        EXPECT_EQ(listed.GetDashStyle(), made->GetDashStyle()) << style;
        EXPECT_EQ(DashPattern(listed), DashPattern(*made)) << style;
    }
    Pen pen(Color(), 1);
    SetPenDashStyle(&pen, 4);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleDashDotDot);
    SetPenDashStyle(&pen, 5);
    EXPECT_EQ(DashPattern(pen), (std::vector<REAL>{5, 2, 5, 2, 1, 2}));
    // Rows outside the list leave the pen alone.
    for (int bad : {-1, 21, 99}) {
        SetPenDashStyle(&pen, bad);
        EXPECT_EQ(DashPattern(pen), (std::vector<REAL>{5, 2, 5, 2, 1, 2})) << bad;
    }
    SetPenDashStyle(nullptr, 3);
}

TEST(StylePen, CapGoesToBothEndsAndTheDashes) {
    std::unique_ptr<Pen> round(CreateStylePen(2, Color(), 1, 2));
    EXPECT_EQ(round->GetStartCap(), LineCapRound);
    EXPECT_EQ(round->GetEndCap(), LineCapRound);
    EXPECT_EQ(round->GetDashCap(), DashCapRound);
    std::unique_ptr<Pen> square(CreateStylePen(2, Color(), 1, 1));
    EXPECT_EQ(square->GetStartCap(), LineCapSquare);
    EXPECT_EQ(square->GetEndCap(), LineCapSquare);
    // The GDI+ DashCap enumeration has no name for 1, so the bare number is compared. A cap number
    // that is not known, such as 77 below, ends up flat.
    EXPECT_EQ(static_cast<int>(square->GetDashCap()), 1);
    std::unique_ptr<Pen> odd(CreateStylePen(2, Color(), 1, 77));
    EXPECT_EQ(odd->GetStartCap(), LineCapFlat);
    EXPECT_EQ(odd->GetDashCap(), DashCapFlat);
}

// A filled cap keeps its outline in the fill path and any other cap in the stroke path, so the box
// is taken from the one in use.
RectF CapBounds(const CustomLineCap& cap) {
    RectF b;
    (cap.HasFill() ? cap.FillPath() : cap.StrokePath()).GetBounds(&b);
    return b;
}

TEST(ArrowCaps, CatalogueEntries) {
    struct Adj {
        int style;
        REAL height, width, middle;
        bool filled;
    } adjustable[] = {{1, 6, 6, 0, false}, {2, 4, 4, 0, true}, {3, 6, 6, 0, false}, {5, 10, 5, 0, false},
                      {6, 10, 5, 0, true}, {7, 5, 5, 3, true}, {9, 10, 10, 4, true}};
    // These styles are adjustable arrows, which the dynamic_cast tells apart from caps built from
    // a path. The 1.5 becomes the width scale and leaves height and width alone. Setting an arrow
    // also turns the line join round.
    for (const Adj& a : adjustable) {
        Pen pen(Color(), 2);
        SetLineEndArrowCap(&pen, a.style, 1.5f);
        const auto* cap = dynamic_cast<const AdjustableArrowCap*>(pen.CustomEndCap());
        ASSERT_NE(cap, nullptr) << a.style;
        EXPECT_EQ(cap->GetHeight(), a.height) << a.style;
        EXPECT_EQ(cap->GetWidth(), a.width) << a.style;
        EXPECT_EQ(cap->GetMiddleInset(), a.middle) << a.style;
        EXPECT_EQ(cap->IsFilled(), a.filled) << a.style;
        EXPECT_EQ(cap->GetWidthScale(), 1.5f);
        EXPECT_EQ(pen.GetLineJoin(), LineJoinRound);
    }

    struct Path {
        int style;
        bool filled;
        REAL inset;
        RectF bounds;
    } built[] = {
        {10, false, 8, {-4, -8, 8, 8}},    {11, true, 4, {-4, -8, 8, 8}},     {12, false, 0, {-4, -4, 8, 4}},
        {18, false, 3, {-3, -3, 6, 6}},    {19, true, 2, {-2, -2, 4, 4}},     {21, true, 6, {-3, -6, 6, 6}},
        {22, false, 12, {-4, -12, 8, 12}}, {23, true, 11, {-3, -12, 6, 12}},  {24, false, 24, {-4, -24, 8, 24}},
        {28, false, 29, {-5, -29, 10, 29}}, {29, true, 14, {-3, -14, 6, 14}}, {30, false, 16, {-4, -16, 8, 16}},
        {35, false, 0, {-4, -8, 8, 4}},    {40, false, 0, {0, -12, 6, 12}},   {42, false, 0, {-6, -12, 6, 12}},
    };
    for (const Path& p : built) {
        Pen pen(Color(), 1);
        // The plain cap must be set before the arrow, because the arrow takes it over as its base
        // cap. Set afterwards, it would replace the arrow.
        pen.SetStartCap(LineCapRound);
        SetLineStartArrowCap(&pen, p.style, 2);
        const CustomLineCap* cap = pen.CustomStartCap();
        ASSERT_NE(cap, nullptr) << p.style;
        EXPECT_EQ(cap->GetCapType(), CustomLineCapTypeDefault) << p.style;
        EXPECT_EQ(cap->HasFill(), p.filled) << p.style;
        EXPECT_EQ(cap->GetBaseInset(), p.inset) << p.style;
        EXPECT_EQ(cap->GetBaseCap(), LineCapRound) << p.style;
        EXPECT_EQ(cap->GetWidthScale(), 2.f) << p.style;
        // The box is x, y, width and height. Style 10 spans x -4 to 4 and y -8 to 0; styles 40 and
        // 42 are one-sided, with x from 0 to 6 and from -6 to 0.
        EXPECT_TRUE(CapBounds(*cap) == p.bounds) << p.style;
        EXPECT_EQ(pen.CustomEndCap(), nullptr);
    }
}

TEST(ArrowCaps, EachEndReadsItsOwnBaseCap) {
    Pen pen(Color(), 1);
    pen.SetStartCap(LineCapTriangle);
    pen.SetEndCap(LineCapSquare);
    SetLineStartArrowCap(&pen, 10, 1);
    SetLineEndArrowCap(&pen, 22, 1);
    ASSERT_NE(pen.CustomStartCap(), nullptr);
    ASSERT_NE(pen.CustomEndCap(), nullptr);
    EXPECT_EQ(pen.CustomStartCap()->GetBaseCap(), LineCapTriangle);
    EXPECT_EQ(pen.CustomEndCap()->GetBaseCap(), LineCapSquare);
    EXPECT_EQ(pen.CustomStartCap()->GetBaseInset(), 8.f);
    EXPECT_EQ(pen.CustomEndCap()->GetBaseInset(), 12.f);
}

TEST(ArrowCaps, StylesOutsideTheCatalogueLeaveThePenAlone) {
    // The arrow styles run from 1 to 42. For these other numbers the call must return before it
    // touches the pen. The line join shows that: an arrow would make it round, and here it stays
    // at the GDI+ default, miter.
    for (int style : {0, 43, 44, -1}) {
        Pen pen(Color(), 1);
        pen.SetStartCap(LineCapRound);
        pen.SetEndCap(LineCapTriangle);
        SetLineStartArrowCap(&pen, style, 1);
        SetLineEndArrowCap(&pen, style, 1);
        EXPECT_EQ(pen.CustomStartCap(), nullptr) << style;
        EXPECT_EQ(pen.CustomEndCap(), nullptr) << style;
        EXPECT_EQ(pen.GetStartCap(), LineCapRound) << style;
        EXPECT_EQ(pen.GetEndCap(), LineCapTriangle) << style;
        EXPECT_EQ(pen.GetLineJoin(), LineJoinMiter) << style;
    }
    SetLineEndArrowCap(nullptr, 3, 1);
}

TEST(FillBrush, KindsGiveTheirBrushes) {
    const Color fore(0xFFFF0000), back(0xFF0000FF);
    for (int kind : {0, -1, 65, 200}) EXPECT_EQ(CreateFillBrush(kind, 0, 0, 10, 10, fore, back, 50, 50, 0), nullptr);

    std::unique_ptr<Brush> solid(CreateFillBrush(1, 0, 0, 10, 10, fore, back, 50, 50, 0));
    ASSERT_EQ(solid->GetType(), BrushTypeSolidColor);
    Color c;
    static_cast<SolidBrush*>(solid.get())->GetColor(&c);
    EXPECT_EQ(c, fore);

    for (int kind = 2; kind <= 53; ++kind) {
        std::unique_ptr<Brush> b(CreateFillBrush(kind, 0, 0, 10, 10, fore, back, 50, 50, 0));
        ASSERT_EQ(b->GetType(), BrushTypeHatchFill) << kind;
        auto* h = static_cast<HatchBrush*>(b.get());
        // The hatch kinds are the GDI+ hatch styles moved up by 2: kind 2 is HatchStyle 0 and kind
        // 53 is 51. Renumbering the kinds would change the hatch of records already stored.
        EXPECT_EQ(h->GetHatchStyle(), static_cast<HatchStyle>(kind - 2));
        Color f, k;
        h->GetForegroundColor(&f);
        h->GetBackgroundColor(&k);
        EXPECT_EQ(f, fore);
        EXPECT_EQ(k, back);
    }

    struct Linear {
        int kind;
        RectF rect;
        WrapMode wrap;
        bool swapped;
    } linear[] = {
        {54, {10, 20, 100, 40}, WrapModeTile, false},      {57, {10, 20, 100, 40}, WrapModeTile, false},
        {58, {10, 20, 50, 40}, WrapModeTileFlipX, false},  {59, {10, 20, 100, 20}, WrapModeTileFlipX, false},
        {60, {10, 20, 50, 20}, WrapModeTileFlipXY, false}, {61, {10, 20, 50, 20}, WrapModeTileFlipXY, true},
        {64, {10, 20, 100, 40}, WrapModeTile, true},
    };
    for (const Linear& l : linear) {
        // The same box, 100 by 40 at 10, 20, goes in each time. Kind 58 uses half its width, 59
        // half its height, and 60 and 61 half of both, with a mirroring wrap mode to cover the
        // rest. Kinds 61 and 64 also exchange the two colours. The angle of 30 does not alter the
        // reported rectangle.
        std::unique_ptr<Brush> b(CreateFillBrush(l.kind, 10, 20, 100, 40, fore, back, 50, 50, 30));
        ASSERT_EQ(b->GetType(), BrushTypeLinearGradient) << l.kind;
        auto* g = static_cast<LinearGradientBrush*>(b.get());
        RectF r;
        g->GetRectangle(&r);
        EXPECT_TRUE(r == l.rect) << l.kind << ": " << r.X << "," << r.Y << "," << r.Width << "," << r.Height;
        EXPECT_EQ(g->GetWrapMode(), l.wrap) << l.kind;
        Color two[2];
        g->GetLinearColors(two);
        EXPECT_EQ(two[0], l.swapped ? back : fore) << l.kind;
        EXPECT_EQ(two[1], l.swapped ? fore : back) << l.kind;
    }
}

TEST(FillBrush, CentreGradients) {
    const Color fore(0xFFFF0000), back(0xFF0000FF);
    struct Case {
        int kind;
        RectF rect;
        REAL xc, yc;
        PointF centre;
        RectF bounds;
    } cases[] = {
        {62, {0, 0, 100, 40}, 50, 50, {50, 20}, {0, 0, 100, 40}},
        {62, {10, 10, 100, 40}, 0, 100, {10, 50}, {10, 10, 100, 40}},
        {63, {0, 0, 60, 80}, 50, 50, {30, 40}, {-20, -10, 100, 100}},
        {63, {0, 0, 60, 80}, 0, 100, {-20, 90}, {-20, -10, 100, 100}},
    };
    for (const Case& c : cases) {
        // The centre is given in percent of the gradient's own box. For kind 62 that is the
        // rectangle, so 0 and 100 percent give 10 + 0 and 10 + 40. Kind 63 uses a square as wide
        // as the diagonal: 60 by 80 gives 100, so the box starts at 30 - 50 = -20 and 40 - 50 =
        // -10, and 0 and 100 percent land on -20, 90.
        std::unique_ptr<Brush> b(
            CreateFillBrush(c.kind, c.rect.X, c.rect.Y, c.rect.Width, c.rect.Height, fore, back, c.xc, c.yc, 0));
        ASSERT_EQ(b->GetType(), BrushTypePathGradient) << c.kind;
        auto* g = static_cast<PathGradientBrush*>(b.get());
        PointF p;
        g->GetCenterPoint(&p);
        EXPECT_NEAR(p.X, c.centre.X, 1e-4) << c.kind;
        EXPECT_NEAR(p.Y, c.centre.Y, 1e-4) << c.kind;
        Color centre;
        g->GetCenterColor(&centre);
        EXPECT_EQ(centre, back);
        ASSERT_EQ(g->GetSurroundColorCount(), 1);
        Color surround;
        INT n = 1;
        g->GetSurroundColors(&surround, &n);
        EXPECT_EQ(surround, fore);
        RectF r;
        g->GetRectangle(&r);
        EXPECT_NEAR(r.X, c.bounds.X, 1e-3);
        EXPECT_NEAR(r.Y, c.bounds.Y, 1e-3);
        EXPECT_NEAR(r.Width, c.bounds.Width, 1e-3);
        EXPECT_NEAR(r.Height, c.bounds.Height, 1e-3);
    }
}

// Paints the brush over the whole of a w x h bitmap (on white) and returns the bitmap.
std::unique_ptr<Bitmap> Paint(const Brush* brush, int w, int h) {
    auto bmp = std::make_unique<Bitmap>(w, h);
    Graphics g(bmp.get());
    g.Clear(Color(0xFFFFFFFF));
    g.FillRectangle(brush, RectF(0, 0, REAL(w), REAL(h)));
    return bmp;
}

Color At(Bitmap& bmp, int x, int y) {
    Color c;
    bmp.GetPixel(x, y, &c);
    return c;
}

// Bounds are used and not equality, because a pixel near the edge is already a little mixed: in a
// width of 100 the middle of pixel 1 is 1.5 percent along, which is about 4 of 255 blue.
bool Reddish(Color c) { return c.GetR() > 200 && c.GetB() < 60; }
bool Bluish(Color c) { return c.GetB() > 200 && c.GetR() < 60; }

TEST(FillBrush, PixelsOfTheGradients) {
    const Color fore(0xFFFF0000), back(0xFF0000FF);
    // Kind 54 runs fore to back from left to right; kind 64 at angle 0 the other way round.
    std::unique_ptr<Brush> k54(CreateFillBrush(54, 0, 0, 100, 20, fore, back, 50, 50, 0));
    std::unique_ptr<Brush> k64(CreateFillBrush(64, 0, 0, 100, 20, fore, back, 50, 50, 0));
    auto a = Paint(k54.get(), 100, 20), b = Paint(k64.get(), 100, 20);
    EXPECT_TRUE(Reddish(At(*a, 1, 10))) << std::hex << At(*a, 1, 10).GetValue();
    EXPECT_TRUE(Bluish(At(*a, 98, 10))) << std::hex << At(*a, 98, 10).GetValue();
    EXPECT_TRUE(Bluish(At(*b, 1, 10))) << std::hex << At(*b, 1, 10).GetValue();
    EXPECT_TRUE(Reddish(At(*b, 98, 10))) << std::hex << At(*b, 98, 10).GetValue();

    // Kind 62: the pattern colour at the centre point, the fill colour towards the edge.
    std::unique_ptr<Brush> k62(CreateFillBrush(62, 0, 0, 100, 40, fore, back, 50, 50, 0));
    auto c = Paint(k62.get(), 100, 40);
    EXPECT_TRUE(Bluish(At(*c, 50, 20))) << std::hex << At(*c, 50, 20).GetValue();
    EXPECT_TRUE(Reddish(At(*c, 0, 0))) << std::hex << At(*c, 0, 0).GetValue();

    // Kind 2: horizontal hatch lines, fore on some rows and back on the others.
    std::unique_ptr<Brush> k2(CreateFillBrush(2, 0, 0, 8, 8, fore, back, 50, 50, 0));
    auto d = Paint(k2.get(), 8, 8);
    int foreRows = 0, backRows = 0;
    // The hatch lines run across, so the pixel at x 3 speaks for its row and the rest of the row
    // must equal it. Both colours have to turn up, or the brush would be a plain fill.
    for (int y = 0; y < 8; ++y) {
        const Color row = At(*d, 3, y);
        foreRows += row == fore;
        backRows += row == back;
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(*d, x, y), row);
    }
    EXPECT_GT(foreRows, 0);
    EXPECT_GT(backRows, 0);
}

TEST(TextureBrushBuilder, SourceRectangleOrWholeImage) {
    Bitmap image(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) image.SetPixel(x, y, Color(0xFF, uint8_t(x * 40), uint8_t(y * 60), 0));
    struct Case {
        RectF source;
        UINT w, h;
    } cases[] = {{{0, 0, 0, 3}, 6, 4}, {{0, 0, 3, 0}, 6, 4}, {{}, 6, 4}, {{0, 0, 1e-8f, 2}, 6, 4}, {{1, 1, 2, 2}, 2, 2}};
    // A source whose width or height is zero, or as tiny as 1e-8, means the whole 6 by 4 image;
    // the 2 by 2 source at 1, 1 is cut out as given. GetImage hands back a copy that the caller
    // must delete.
    for (const Case& c : cases) {
        std::unique_ptr<TextureBrush> b(CreateTextureBrush(&image, WrapModeTileFlipY, c.source));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetWrapMode(), WrapModeTileFlipY);
        std::unique_ptr<Image> used(b->GetImage());
        ASSERT_NE(used, nullptr);
        EXPECT_EQ(used->GetWidth(), c.w) << c.source.Width << "x" << c.source.Height;
        EXPECT_EQ(used->GetHeight(), c.h);
    }
    EXPECT_EQ(CreateTextureBrush(nullptr, WrapModeTile, RectF()), nullptr);
}

// The build folder: the test program lives in its bin/ folder.
std::filesystem::path BuildFolder() {
    std::error_code ec;
    // On Linux this link names the running program. Going up twice turns build/bin/test into
    // build. With the error code argument a link that cannot be read does not throw, and the
    // current folder is used instead.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path().parent_path();
}

// A sheet of every fill kind and every arrow style, kept with the test output for people to look at.
TEST(BuilderSheet, EveryFillKindAndArrowStyle) {
    // 13 * 5 gives 65 fill cells, enough for kinds 0 to 64, and 6 * 7 gives 42 arrow cells for
    // styles 1 to 42. A longer catalogue needs more rows, or its new cells would fall on the
    // arrows or off the sheet.
    constexpr int cellW = 90, cellH = 50, fillCols = 13, fillRows = 5;
    constexpr int arrowW = 180, arrowH = 44, arrowCols = 6, arrowRows = 7;
    const int width = std::max(fillCols * cellW, arrowCols * arrowW);
    const int fillHeight = fillRows * cellH;
    Bitmap sheet(width, fillHeight + arrowRows * arrowH);
    {
        Graphics g(&sheet);
        g.Clear(Color(0xFFFFFFFF));
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        for (int kind = 0; kind < FILL_KIND_COUNT; ++kind) {
            const REAL x = REAL(kind % fillCols * cellW + 4), y = REAL(kind / fillCols * cellH + 4);
            const REAL w = cellW - 8, h = cellH - 8;
            std::unique_ptr<Brush> b(
                CreateFillBrush(kind, x, y, w, h, Color(0xFF1F4E9A), Color(0xFFF2C14E), 30, 40, 30));
            if (b) g.FillRectangle(b.get(), RectF(x, y, w, h));
            Pen frame(Color(0xFF808080), 1);
            g.DrawRectangle(&frame, RectF(x, y, w, h));
        }
        for (int style = 1; style < ARROW_STYLE_COUNT; ++style) {
            const int i = style - 1;
            const REAL x = REAL(i % arrowCols * arrowW), y = REAL(fillHeight + i / arrowCols * arrowH + arrowH / 2);
            std::unique_ptr<Pen> pen(CreateStylePen(1, Color(0xFF202020), 1.5f, 0));
            SetLineStartArrowCap(pen.get(), style, 1);
            SetLineEndArrowCap(pen.get(), style, 1);
            // The line keeps 50 clear at each side for its caps. The longest box in the cap table
            // above is 29, which at a pen width of 1.5 comes to 43.5.
            g.DrawLine(pen.get(), x + 50, y, x + arrowW - 50, y);
        }
    }
    // Every kind but 0 painted something other than the white sheet inside its cell.
    for (int kind = 1; kind < FILL_KIND_COUNT; ++kind) {
        // The probe starts 2 pixels inside the filled area, so the grey frame is not taken for
        // paint. It tries every third pixel, and the first one that is not white ends both loops.
        const int x0 = kind % fillCols * cellW + 6, y0 = kind / fillCols * cellH + 6;
        bool painted = false;
        for (int y = y0; y < y0 + cellH - 12 && !painted; y += 3)
            for (int x = x0; x < x0 + cellW - 12 && !painted; x += 3) painted = At(sheet, x, y) != Color(0xFFFFFFFF);
        EXPECT_TRUE(painted) << kind;
    }
    const auto folder = BuildFolder() / "test-output";
    std::filesystem::create_directories(folder);
    CLSID png;
    ASSERT_GE(GetEncoderClsid(L"image/png", &png), 0);
    const auto file = folder / "fill-kinds-and-arrow-styles.png";
    EXPECT_EQ(sheet.Save(file.c_str(), &png), Ok);
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
