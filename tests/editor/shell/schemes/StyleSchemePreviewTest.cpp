// The style-scheme list's pictures rendered into images: the item frames, and the previews of brush,
// texture (each tiling style and the opacity), custom gradient (each blend), line and shadow records,
// probed at chosen pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "attributes/dialogs/DialogPaint.h"
#include "editor/shell/schemes/StyleSchemePreview.h"
#include "platform/GdiplusImage.h"

using Gdiplus::Color;
using namespace StyleSchemePreview;

namespace {

constexpr int kW = 200, kH = 80;
const CRect kPreview(8, 8, kW - 8, kH - 8);  // 184 x 64

using Paint = std::function<void(Gdiplus::Graphics&, const CRect&)>;

// The preview callback is handed on to DrawItem inside the render callback, so a test sees the
// frame and the preview composed in one 200 x 80 bitmap, which the caller owns.
std::unique_ptr<Gdiplus::Bitmap> RenderItem(const Paint& preview, bool selected = false, bool hot = false) {
    return DialogPaint::Render(kW, kH, [&](Gdiplus::Graphics& g, const CRect&) { DrawItem(g, kW, kH, selected, hot, preview); });
}

// Drops the alpha byte, so results compare directly with the 0xRRGGBB constants below; opacity
// shows only through what was blended into the bitmap.
uint32_t Pixel(Gdiplus::Bitmap& b, int x, int y) {
    Color c;
    b.GetPixel(x, y, &c);
    return c.GetValue() & 0xFFFFFF;
}

::testing::AssertionResult Near(Gdiplus::Bitmap& b, int x, int y, uint32_t rgb, int tolerance = 40) {
    const uint32_t got = Pixel(b, x, y);
    // Shifts 0, 8 and 16 pick blue, green and red, and each channel must hold by itself. With the
    // default tolerance 0xD7 still passes for 0xFF (a difference of 40), while 0xD6 fails.
    for (int shift : {0, 8, 16})
        if (std::abs(int((got >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance)
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", not "
                                                 << rgb;
    return ::testing::AssertionSuccess();
}

// Counts over a half-open box: x1 and y1 are excluded. Text is checked by such counts because the
// exact glyph pixels depend on the font.
int DarkPixels(Gdiplus::Bitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    // Only blue and red are tested, so pure green counts as dark, while white, pure red, pure blue
    // and kSample (blue 0xC0) do not.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if ((Pixel(b, x, y) & 0xFF) < 128 && ((Pixel(b, x, y) >> 16) & 0xFF) < 128) ++n;
    return n;
}

// These carry no alpha, to match what Pixel returns; code that needs an opaque Color has to add
// 0xFF000000, as Quarters does.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kBlack = 0x000000;
constexpr uint32_t kSample = 0x8080C0;

// 10 x 10: red top-left, blue top-right, green bottom-left, black bottom-right quarters.
TextureStruct Quarters(int style, int trans = 255) {
    // Four different quarters let a single pixel tell how a tile is turned: the corner colour
    // changes to blue when mirrored in x, green in y and black in both.
    Gdiplus::Bitmap picture(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            picture.SetPixel(x, y, Color(0xFF000000 | (y < 5 ? (x < 5 ? kRed : kBlue) : (x < 5 ? kGreen : kBlack))));
    TextureStruct t;
    t.SetBitmap(&picture);
    t.SetTextureStyle(style);
    t.SetTrans(trans);
    return t;
}

// Green occurs only among the colour stops, not in the fill and pattern colours, so the middle of
// the rendered gradient reveals which of the two colour sources was used.
CustomStruct Gradient(int style, std::vector<float> blend) {
    CustomStruct c;
    c.SetStyle(style);
    c.SetFillType(54);  // horizontal, fill colour on the left
    c.SetFillColor(Color(0xFFFF0000));
    c.SetPatternColor(Color(0xFF0000FF));
    c.SetColorStops({Color(0xFFFF0000), Color(0xFF00FF00), Color(0xFF0000FF)}, {0.0f, 0.5f, 1.0f});
    c.CloneDCRealArray(&blend);
    return c;
}

}  // namespace

TEST(StyleSchemePreview, SelectedAndHotFrames) {
    struct Case {
        bool selected, hot;
        uint32_t frame;
    };
    // The third case sets both flags and expects the selected colour: selection wins over hot.
    const Case cases[] = {{true, false, 0x8080FF}, {false, true, 0x8000FF}, {true, true, 0x8080FF}, {false, false, kWhite}};
    for (const Case& c : cases) {
        // There is no preview here, so DrawItem must cope with an empty std::function; calling one
        // would throw.
        auto item = RenderItem(nullptr, c.selected, c.hot);
        // One probe for each side of the frame: top, left, right and bottom. The two after them
        // check that the gap between frame and preview and the outermost corner pixel stay white.
        EXPECT_TRUE(Near(*item, 2, 2, c.frame, 2));
        EXPECT_TRUE(Near(*item, 3, 40, c.frame, 2));
        EXPECT_TRUE(Near(*item, kW - 3, 40, c.frame, 2));
        EXPECT_TRUE(Near(*item, 100, kH - 3, c.frame, 2));
        EXPECT_TRUE(Near(*item, 6, 40, kWhite, 2));
        EXPECT_TRUE(Near(*item, 0, 0, kWhite, 2));
    }
}

TEST(StyleSchemePreview, BrushFillsThePreviewOrSaysNoFill) {
    BrushStruct solid;
    solid.SetFillType(1);
    solid.SetFillColor(Color(0xFF00FF00));
    auto item = RenderItem([&](Gdiplus::Graphics& g, const CRect& rc) { DrawBrushPreview(g, rc, solid); });
    // (9, 9) and (191, 71) lie just inside opposite corners of the preview, so the fill has to
    // reach across all of it; (6, 40) lies just outside.
    EXPECT_TRUE(Near(*item, 9, 9, kGreen));
    EXPECT_TRUE(Near(*item, kW - 9, kH - 9, kGreen));
    EXPECT_TRUE(Near(*item, 6, 40, kWhite));

    BrushStruct none;
    none.SetFillType(0);
    item = RenderItem([&](Gdiplus::Graphics& g, const CRect& rc) { DrawBrushPreview(g, rc, none); });
    // The text starts at the centre of the preview.
    EXPECT_GT(DarkPixels(*item, 100, 40, 150, 56), 10);
    // Text centred on the middle, instead of starting there, would put glyphs into this upper left
    // quarter.
    EXPECT_EQ(DarkPixels(*item, 0, 0, 100, 40), 0);
}

TEST(StyleSchemePreview, TextureInEachTilingStyle) {
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    // Worked example for style 3: pixel (12, 12) is column 2, row 2 of a tile mirrored both ways,
    // so it shows column 7, row 7 of the picture, which is black. Pixel (22, 22) falls in the next
    // tile, which is unmirrored again, and shows red.
    struct Case {
        int style;
        std::vector<Probe> probes;
    };
    // Tiles start at the item's corner (0, 0): pixel 12 is column 2 of the second tile.
    const Case cases[] = {
        {0, {{12, 12, kRed}, {17, 12, kBlue}, {12, 17, kGreen}, {22, 22, kRed}}},
        {1, {{12, 12, kBlue}, {17, 12, kRed}, {22, 12, kRed}}},      // every other tile mirrored in x
        {2, {{12, 12, kGreen}, {12, 17, kRed}, {12, 22, kRed}}},     // mirrored in y
        {3, {{12, 12, kBlack}, {17, 17, kRed}, {22, 22, kRed}}},     // both
        {4, {{97, 37, kRed}, {102, 37, kBlue}, {97, 42, kGreen}, {50, 40, kWhite}, {120, 40, kWhite}}},  // once, centred
        {5, {{54, 24, kRed}, {146, 24, kBlue}, {54, 56, kGreen}, {146, 56, kBlack}}},  // stretched over the preview
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const TextureStruct t = Quarters(c.style);
        auto item = RenderItem([&](Gdiplus::Graphics& g, const CRect& rc) { DrawTexturePreview(g, rc, t); });
        for (const Probe& p : c.probes) EXPECT_TRUE(Near(*item, p.x, p.y, p.rgb)) << p.x << "," << p.y;
        EXPECT_TRUE(Near(*item, 4, 40, kWhite));  // nothing outside the preview
    }
}

TEST(StyleSchemePreview, TextureOpacityAndMissingPicture) {
    const TextureStruct half = Quarters(0, 128);
    auto item = RenderItem([&](Gdiplus::Graphics& g, const CRect& rc) { DrawTexturePreview(g, rc, half); });
    // Opacity 128 of 255 leaves 127 of the white background in green and blue, hence 0xFF7F7F.
    EXPECT_TRUE(Near(*item, 12, 12, 0xFF7F7F, 12));
    const TextureStruct invisible = Quarters(0, 0);
    item = RenderItem([&](Gdiplus::Graphics& g, const CRect& rc) { DrawTexturePreview(g, rc, invisible); });
    EXPECT_TRUE(Near(*item, 12, 12, kWhite, 2));

    const TextureStruct none;
    item = RenderItem([&](Gdiplus::Graphics& g, const CRect& rc) { DrawTexturePreview(g, rc, none); });
    // "无纹理填充" from a third across, at half the height.
    EXPECT_GT(DarkPixels(*item, 8 + 184 / 3, 40, 8 + 184 / 3 + 60, 56), 10);
    // 184 / 3 is 61 in integers, so the text starts at x = 69; the box ends before column 68 and
    // leaves one column spare.
    EXPECT_EQ(DarkPixels(*item, 8, 8, 8 + 184 / 3 - 1, 72), 0);
}

TEST(StyleSchemePreview, CustomGradientBlends) {
    struct Case {
        int style;
        std::vector<float> blend;
        uint32_t left, middle, right;
    };
    // With a blend that is too short the middle is halfway between red and blue, 0x800080, and the
    // right end stays blue instead of returning to red.
    const Case cases[] = {
        {0, {0, 0.5f, 0.8f, 1}, kRed, kGreen, kBlue},  // the colour stops
        {1, {0, 0.5f, 1, 1}, kRed, kBlue, kRed},       // triangular: the second colour at the focus
        {2, {0, 0.5f, 1, 1}, kRed, kBlue, kRed},       // bell
        {1, {0, 0.5f}, kRed, 0x800080, kBlue},         // too short a blend: the plain gradient
        {2, {0}, kRed, 0x800080, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const CustomStruct custom = Gradient(c.style, c.blend);
        auto item = RenderItem([&](Gdiplus::Graphics& g, const CRect& rc) { DrawCustomPreview(g, rc, custom); });
        // The outer probes lie one or two pixels inside the preview, where the colour has already
        // moved a little from its end value; the tolerance of 50 allows for that.
        EXPECT_TRUE(Near(*item, 9, 40, c.left, 50));
        EXPECT_TRUE(Near(*item, 100, 40, c.middle, 50));
        EXPECT_TRUE(Near(*item, kW - 10, 40, c.right, 50));
    }
    CustomStruct noKind = Gradient(0, {0, 0.5f, 0.8f, 1});
    // The colours, stops and blend are still valid, so the fill type alone must lead to the text.
    noKind.SetFillType(53);
    auto item = RenderItem([&](Gdiplus::Graphics& g, const CRect& rc) { DrawCustomPreview(g, rc, noKind); });
    EXPECT_GT(DarkPixels(*item, 100, 40, 150, 56), 10);  // "无填充"
    const CustomStruct other = Gradient(3, {0, 0.5f, 1, 1});
    item = RenderItem([&](Gdiplus::Graphics& g, const CRect& rc) { DrawCustomPreview(g, rc, other); });
    EXPECT_TRUE(Near(*item, 100, 40, kWhite, 2));
}

TEST(StyleSchemePreview, LineStepWithFillAndArrow) {
    // The step: (23, 52) -> (100, 52) -> (100, 28) -> (177, 28).
    LineStruct line;
    line.SetLineStyle(1);
    line.SetLineWidth(2);
    line.SetUsedType(-1);
    auto draw = [&](const LineStruct& l) {
        return RenderItem([&](Gdiplus::Graphics& g, const CRect& rc) { DrawLinePreview(g, rc, l); });
    };
    auto plain = draw(line);
    // One probe on each of the three segments; the wide tolerance accepts line pixels that
    // antialiasing has mixed with white.
    EXPECT_TRUE(Near(*plain, 60, 52, kBlack, 90));
    EXPECT_TRUE(Near(*plain, 100, 40, kBlack, 90));
    EXPECT_TRUE(Near(*plain, 140, 28, kBlack, 90));
    EXPECT_TRUE(Near(*plain, 60, 40, kWhite, 2));
    EXPECT_TRUE(Near(*plain, 19, 52, kWhite, 2));  // 15 from the preview's left edge

    LineStruct red = line;
    red.SetUsedType(0);
    red.m_Brush.SetFillType(1);
    red.m_Brush.SetFillColor(Color(0xFFFF0000));
    EXPECT_TRUE(Near(*draw(red), 60, 52, kRed, 90));

    LineStruct arrow = line;
    arrow.SetLineStartArrowStyle(1);
    arrow.SetLineStartArrowSize(1);
    // The plain line is itself dark in this box around the start point, so the arrow is measured
    // by the dark pixels it adds.
    EXPECT_GT(DarkPixels(*draw(arrow), 18, 40, 40, 64), DarkPixels(*plain, 18, 40, 40, 64) + 10);

    LineStruct none = line;
    none.SetLineStyle(0);
    auto text = draw(none);
    EXPECT_GT(DarkPixels(*text, 100, 40, 150, 56), 10);  // "无线条"
    // The first segment would run through these columns, so a zero count also proves that the step
    // is not drawn.
    EXPECT_EQ(DarkPixels(*text, 8, 8, 99, 72), 0);
}

TEST(StyleSchemePreview, ShadowOffsetTurnedAndNone) {
    // This one record is changed step by step through the test, so each rendering depends on the
    // settings made before it.
    ShadowStruct shadow;
    shadow.SetShadowType(0);
    shadow.m_Brush.SetFillType(1);
    shadow.m_Brush.SetFillColor(Color(0xFF000000));
    shadow.SetXOffsert(8);
    shadow.SetYOffsert(8);
    auto draw = [&](const ShadowStruct& s) {
        return RenderItem([&](Gdiplus::Graphics& g, const CRect& rc) { DrawShadowPreview(g, rc, s); });
    };
    // Offset: the sample (fitted to 20..173 x 17..57) over its shadow (27..179 x 22..62).
    shadow.SetShadowStyle(1);
    auto offset = draw(shadow);
    // The probes in turn: where both overlap the sample must be on top; right of and below the
    // sample only the shadow shows; below the sample but left of the shadow, and outside both, it
    // is white.
    EXPECT_TRUE(Near(*offset, 100, 40, kSample, 10));
    EXPECT_TRUE(Near(*offset, 176, 60, kBlack, 40));
    EXPECT_TRUE(Near(*offset, 22, 60, kWhite, 10));
    EXPECT_TRUE(Near(*offset, 12, 12, kWhite, 2));

    // Turned with angle 0 looks like the offset shadow.
    shadow.SetShadowStyle(2);
    shadow.SetRotAngle(0);
    auto turned = draw(shadow);
    for (auto [x, y] : {std::pair{100, 40}, {176, 60}, {22, 60}})
        EXPECT_TRUE(Near(*turned, x, y, Pixel(*offset, x, y), 8)) << x << "," << y;

    // No shadow: the sample alone, 15 inside the preview.
    shadow.SetShadowStyle(0);
    auto alone = draw(shadow);
    EXPECT_TRUE(Near(*alone, 100, 40, kSample, 10));
    EXPECT_TRUE(Near(*alone, 20, 40, kWhite, 10));
    EXPECT_TRUE(Near(*alone, 25, 40, kSample, 10));

    // Fill source none: blank.
    shadow.SetShadowType(-1);
    // The style goes back to the offset shadow, so that the blank result comes from the type -1
    // and not from style 0.
    shadow.SetShadowStyle(1);
    EXPECT_EQ(DarkPixels(*draw(shadow), 0, 0, kW, kH), 0);
    // The count above cannot see the sample, whose blue of 0xC0 is not dark, so this probe is
    // needed to show that the sample is missing too.
    EXPECT_TRUE(Near(*draw(shadow), 100, 40, kWhite, 2));

    // A texture shadow of a style without a shape: the sample over the whole preview.
    ShadowStruct texture;
    texture.SetShadowType(1);
    texture.m_Texture = Quarters(0);
    texture.SetShadowStyle(-1);
    auto full = draw(texture);
    // (10, 10) lies outside the inset sample of the earlier cases, so it tells the full-size
    // sample from those.
    EXPECT_TRUE(Near(*full, 10, 10, kSample, 10));
    EXPECT_TRUE(Near(*full, 100, 40, kSample, 10));
}
