// The drawable object's text: measuring, the text pass in a shape's path and the rich text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "editor/model/DrawObj.h"
#include "attributes/records/RecordArchive.h"
#include "platform/Archive.h"
#include "platform/PlainText.h"

using Gdiplus::Color;
using Gdiplus::GraphicsPath;
using Gdiplus::RectF;

namespace {

// The starting values are sentinels: left and top begin far above and right and bottom below any
// pixel position, so the first match replaces all four. The bounds are inclusive. When nothing
// matched they still hold the sentinels, so check Any() before using them.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    bool Any() const { return count > 0; }
    // Midpoint of the inclusive bounds: ink from 50 to 349 gives 199.5, which is why the centring
    // checks need a tolerance.
    float CentreX() const { return (left + right) / 2.0f; }
    float CentreY() const { return (top + bottom) / 2.0f; }
};

// Pixels that are not white.
Ink FindInk(const Gdiplus::Bitmap& bmp, const std::function<bool(const Color&)>& match = {}) {
    Ink ink;
    for (int y = 0; y < static_cast<int>(bmp.GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(bmp.GetWidth()); ++x) {
            Color c;
            bmp.GetPixel(x, y, &c);
            // An empty match falls back to the test for non-white. One channel below 200 is
            // enough, so pure red counts through its green and blue, while very pale antialiased
            // edges do not.
            bool inked = match ? match(c) : (c.GetR() < 200 || c.GetG() < 200 || c.GetB() < 200);
            if (!inked) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    return ink;
}

// Runs 'draw' on a white picture of the given size.
std::unique_ptr<Gdiplus::Bitmap> Render(int w, int h, const std::function<void(Gdiplus::Graphics&)>& draw) {
    auto bmp = std::make_unique<Gdiplus::Bitmap>(w, h);
    // Declared after bmp, so the graphics object is destroyed before the bitmap it draws on could
    // be. The caller receives ownership of the bitmap.
    Gdiplus::Graphics g(bmp.get());
    g.Clear(Color(Color::White));
    draw(g);
    return bmp;
}

// The whole-pixel size of one line as the object measures it.
std::pair<int, int> LineSize(const std::string& text, int points = 12) {
    Gdiplus::SizeF s = PlainText::MeasureString(text, PlainText::FontSpec{"宋体", static_cast<float>(points), 0}, 13000);
    // Each line is rounded up on its own before the tests add lines together. Rounding a sum
    // instead could differ by a unit: 15.2 + 15.2 gives 32 this way but 31 if added first.
    return {static_cast<int>(std::ceil(s.Width)), static_cast<int>(std::ceil(s.Height))};
}

// Draws the object's text in a rectangle path.
std::unique_ptr<Gdiplus::Bitmap> DrawInRect(CDrawObj& obj, const RectF& r, int w = 400, int h = 300) {
    return Render(w, h, [&](Gdiplus::Graphics& g) {
        GraphicsPath path;
        path.AddRectangle(r);
        obj.DrawText(&g, &path, obj.m_text);
    });
}

}  // namespace

TEST(DrawObjText, MeasureTextSizeCountsLinesAndTheAppendedEmptyLine) {
    CDrawObj obj;  // 宋体, 12 points
    // "Q" stands for the appended empty line: it adds its height once and sets the least width.
    // "A\n\nB" expects A + B + Q, so the blank line inside adds no height, and "\n\n" comes down
    // to a single Q. "\r\n" counts as one break.
    const auto q = LineSize("Q"), ab = LineSize("AB"), a = LineSize("A"), b = LineSize("B"), wide = LineSize("ABCDEFGH");
    struct Case {
        std::string text;
        int width, height;
    } cases[] = {
        {"", q.first, q.second},
        {"\n\n", q.first, q.second},
        {"AB", std::max(ab.first, q.first), ab.second + q.second},
        {"A\n\nB", std::max({a.first, b.first, q.first}), a.second + b.second + q.second},
        {"ABCDEFGH\r\nA", wide.first, wide.second + a.second + q.second},
    };
    for (const Case& c : cases) {
        RectF r = obj.MeasureTextSize(c.text);
        EXPECT_EQ(r.X, 0);
        EXPECT_EQ(r.Y, 0);
        EXPECT_EQ(r.Width, c.width) << c.text;
        EXPECT_EQ(r.Height, c.height) << c.text;
    }
    // A larger font gives a larger size.
    obj.m_text.Edit().SetTextFontSize(24);
    EXPECT_GT(obj.MeasureTextSize("AB").Height, 2 * ab.second - 2);
}

TEST(DrawObjText, MeasureTextPlacesTheBlockInTheBounds) {
    // Several sizes are tried because the expected offsets use integer division, and different
    // measurements leave different remainders.
    for (int points : {12, 13, 17, 20}) {
        CDrawObj obj;
        obj.m_text.Edit().SetTextFontSize(points);
        obj.m_rcBound = RectF(100, 100, 200, 50);
        // Worked example: if Q measured 8 x 16 and AB 16 x 16, the block would be 16 x 32. X is 92
        // + 100 - 2 = 190 and Y is 9 + 100 + 16 - 1 = 124.
        const auto q = LineSize("Q", points), ab = LineSize("AB", points);
        const int w = std::max(ab.first, q.first), h = ab.second + q.second;
        RectF r = obj.MeasureText("AB");
        // Centred, then left by a third of the width of "Q" and down by nine tenths of its height,
        // each in whole units.
        EXPECT_EQ(r.X, std::trunc((200 - w) * 0.5f) + 100 - q.first / 3) << points;
        // The centring offset turns negative when the block is taller than the 50 unit bounds.
        // trunc then rounds towards zero: a height of 53 gives -1, where floor would give -2.
        EXPECT_EQ(r.Y, std::trunc((50 - h) * 0.5f) + 100 + q.second - q.second / 10) << points;
        EXPECT_EQ(r.Width, w);
        EXPECT_EQ(r.Height, h);
        EXPECT_EQ(r.X, std::trunc(r.X));
    }
}

TEST(DrawObjText, TextIsAlignedByItsSites) {
    const RectF r(50, 40, 300, 200);
    struct Case {
        // Site 0 is the near edge, 1 the centre and 2 the far edge. Values outside that range,
        // such as 7, 9 and -1, must fall back to the centre.
        int horz, vert;
        const char* where;
    } cases[] = {{0, 0, "top-left"}, {2, 2, "bottom-right"}, {1, 1, "centre"}, {7, 9, "centre"}, {-1, 1, "centre"}};
    for (const Case& c : cases) {
        CDrawObj obj;
        obj.SetTextString("文字");
        obj.m_text.Edit().SetTextFontSize(24);
        obj.m_text.Edit().SetTextHorzSite(c.horz);
        obj.m_text.Edit().SetTextVertSite(c.vert);
        Ink ink = FindInk(*DrawInRect(obj, r));
        ASSERT_TRUE(ink.Any()) << c.horz;
        std::string where = c.where;
        if (where == "top-left") {
            // The rectangle spans 50 to 350 across and 40 to 240 down. The limits leave some slack
            // because glyph ink does not fill its whole line box, with more of it vertically (10
            // to 15 pixels) than horizontally (about 6).
            EXPECT_LT(ink.left, 56);
            EXPECT_LT(ink.top, 50);
        } else if (where == "bottom-right") {
            EXPECT_GT(ink.right, 343);
            EXPECT_GT(ink.bottom, 225);
        } else {
            EXPECT_NEAR(ink.CentreX(), 200, 3) << c.horz;
            EXPECT_NEAR(ink.CentreY(), 140, 5) << c.vert;
        }
        // Holds for all the alignments: the text must not run past the left or right side.
        EXPECT_GE(ink.left, 50);
        EXPECT_LT(ink.right, 350);
    }
}

TEST(DrawObjText, VerticalWritingAndTheLineLimit) {
    CDrawObj obj;
    obj.SetTextString("竖排文字");
    obj.m_text.Edit().SetTextFontSize(24);
    obj.m_text.Edit().SetTextUpRight(1);
    Ink ink = FindInk(*DrawInRect(obj, RectF(20, 20, 200, 260)));
    ASSERT_TRUE(ink.Any());
    // Four characters stacked in one column are roughly four times as tall as wide. Written
    // horizontally, the same text would be wider than tall and fail this.
    EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));

    // A rectangle lower than one line: horizontal text is left out, vertical text ignores the limit.
    const RectF low(20, 20, 300, 16);
    CDrawObj flat;
    flat.SetTextString("文字");
    flat.m_text.Edit().SetTextFontSize(24);
    EXPECT_FALSE(FindInk(*DrawInRect(flat, low)).Any());
    flat.m_text.Edit().SetTextUpRight(1);
    EXPECT_TRUE(FindInk(*DrawInRect(flat, low)).Any());
}

// The text is long enough at 36 points to reach beyond the circle if clipping did not cut it off.
TEST(DrawObjText, TextIsClippedToThePathAndStyled) {
    CDrawObj obj;
    obj.SetTextString("文字文字文字文字文字文字");
    obj.m_text.Edit().SetTextFontSize(36);
    auto bmp = Render(400, 300, [&](Gdiplus::Graphics& g) {
        GraphicsPath circle;
        circle.AddEllipse(RectF(100, 50, 200, 200));
        obj.DrawText(&g, &circle, obj.m_text);
    });
    Ink ink = FindInk(*bmp);
    ASSERT_TRUE(ink.Any());
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 400; x += 3) {
            Color c;
            bmp->GetPixel(x, y, &c);
            // Looks at dark pixels only, so faint antialiasing along the clip edge is ignored. The
            // circle has centre (200, 150) and radius 100; the limit of 102 allows for edge
            // pixels.
            if (c.GetR() < 128) {
                EXPECT_LT(std::hypot(x - 200.0, y - 150.0), 102) << x << "," << y;
            }
        }
    // Bold letters cover more than regular ones; the letters take the record's fill colour.
    CDrawObj bold;
    bold.SetTextString("Text");
    bold.m_text.Edit().SetTextFontSize(36);
    // Must be counted before bold is switched on, because the same object is reused for the bold
    // drawing.
    const int regular = FindInk(*DrawInRect(bold, RectF(0, 0, 400, 300))).count;
    bold.m_text.Edit().SetTextBold(1);
    // Copied after bold is set, so the copy carries the weight too. DrawText receives this record
    // as an argument, and the object's own m_text keeps its colour.
    TextStruct red = bold.m_text;
    red.m_Brush.SetFillColor(Color(0xFFFF0000));
    auto redBmp = Render(400, 300, [&](Gdiplus::Graphics& g) {
        GraphicsPath path;
        path.AddRectangle(RectF(0, 0, 400, 300));
        bold.DrawText(&g, &path, red);
    });
    // This filter is stricter than the default one used for the regular count, since it drops
    // half-covered edge pixels. Bold therefore has to win by 15 percent despite losing some of its
    // outline.
    Ink redInk = FindInk(*redBmp, [](const Color& c) { return c.GetR() > 200 && c.GetG() < 80 && c.GetB() < 80; });
    EXPECT_GT(redInk.count, regular * 1.15);
}

TEST(DrawObjText, FillSourcesThatGiveNoBrushDrawNothing) {
    const RectF r(20, 20, 300, 200);
    // Builds a fresh object for each call, so no fill setting leaks from one case to the next. The
    // callback runs after the text and size are set and changes just the fill.
    auto ink = [&](const std::function<void(TextStruct&)>& set, const std::string& text = "文字") {
        CDrawObj obj;
        obj.SetTextString(text);
        obj.m_text.Edit().SetTextFontSize(36);
        set(obj.m_text.Edit());
        return FindInk(*DrawInRect(obj, r)).count;
    };
    // The control case: with the default fill the same setup leaves plenty of ink, so the zeros
    // below come from the fill or the empty text.
    EXPECT_GT(ink([](TextStruct&) {}), 100);
    EXPECT_EQ(ink([](TextStruct&) {}, ""), 0);
    EXPECT_EQ(ink([](TextStruct& t) { t.SetUsedType(5); }), 0);
    EXPECT_EQ(ink([](TextStruct& t) { t.SetUsedType(1); }), 0);  // texture without a picture
    EXPECT_EQ(ink([](TextStruct& t) { t.SetUsedType(2); t.m_Custom.SetStyle(4); }), 0);
    EXPECT_EQ(ink([](TextStruct& t) {
                  t.SetUsedType(2);
                  t.m_Custom.SetStyle(2);
                  CustomStruct::RealList two{0.0f, 0.5f};
                  CustomStruct fresh;
                  fresh.SetStyle(2);
                  // Replace the blend entries by only two of them.
                  t.m_Custom = fresh;
                  t.m_Custom.CloneDCRealArray(&two);
              }),
              0);
    // Same type and style as the case above but with the style's own positions. This shows that
    // the shortened list, not the style, suppressed the drawing.
    EXPECT_GT(ink([](TextStruct& t) { t.SetUsedType(2); t.m_Custom.SetStyle(2); }), 100);  // (0, 0.5, 0.8, 1.0)
}

// Multi-colour letters: stops as a stored record may hold them, with more colours than positions,
// are no blend; the gradient keeps its own two colours (black to white here).
TEST(DrawObjText, StopsWhoseCountsDifferAreNoBlend) {
    // Writes the gradient record by hand, in the order in which Serialize reads it back. The
    // position count stays at two, so two colours match it and three do not. The stops array
    // limits colours to 3.
    auto redInk = [](int colours) {
        CArchive ar;
        ar << int32_t(0) << int32_t(54) << 50.0f << 50.0f << 0.0f;
        RecordArchive::WriteColor(ar, Color(0xFF000000));
        RecordArchive::WriteColor(ar, Color(0xFFFFFFFF));
        const Color stops[] = {Color(0xFFFF0000), Color(0xFF0000FF), Color(0xFF00FF00)};
        ar << int32_t(colours);
        for (int i = 0; i < colours; ++i) RecordArchive::WriteColor(ar, stops[i]);
        ar << int32_t(2) << 0.0f << 1.0f << int32_t(0);
        CDrawObj obj;
        obj.SetTextString("文字文字");
        obj.m_text.Edit().SetTextFontSize(48);
        obj.m_text.Edit().SetUsedType(2);
        CArchive in(ar.GetBuffer());
        obj.m_text.Edit().m_Custom.Serialize(in);
        auto bmp = DrawInRect(obj, RectF(0, 0, 400, 200));
        return FindInk(*bmp, [](const Color& c) { return c.GetR() > 200 && c.GetG() < 80 && c.GetB() < 80; }).count;
    };
    EXPECT_GT(redInk(2), 50);  // red to blue
    // A black to white gradient yields greys with equal channels, so no pixel can have red above
    // 200 with green below 80.
    EXPECT_EQ(redInk(3), 0);
}

TEST(DrawObjText, StretchedTextureCoversTheLayoutRectangleOnce) {
    // A 2 x 1 picture: red left, blue right.
    Gdiplus::Bitmap picture(2, 1);
    picture.SetPixel(0, 0, Color(0xFFFF0000));
    picture.SetPixel(1, 0, Color(0xFF0000FF));
    CDrawObj obj;
    // Solid block characters give large filled areas, so many pixels show the texture's colour
    // directly.
    obj.SetTextString("████████");
    obj.m_text.Edit().SetTextFontSize(30);
    obj.m_text.Edit().SetUsedType(1);
    obj.m_text.Edit().m_Texture.SetBitmap(&picture);
    obj.m_text.Edit().m_Texture.SetTextureStyle(5);
    // The rectangle runs from x = 40 to 360, so one stretched copy changes from red to blue at x =
    // 200. A repeated picture would put blue on the left as well.
    const RectF r(40, 40, 320, 100);
    auto bmp = DrawInRect(obj, r);
    int wrong = 0, right = 0;
    for (int y = 40; y < 140; ++y)
        for (int x = 40; x < 360; ++x) {
            Color c;
            bmp->GetPixel(x, y, &c);
            // Skips the near-white background and the palest glyph edges, leaving pixels whose hue
            // can be judged.
            if (c.GetA() < 250 || (c.GetR() > 200 && c.GetG() > 200 && c.GetB() > 200)) continue;
            // A pixel is right when its side and hue agree: at x = 100 red is right and blue is
            // wrong, at x = 300 the reverse.
            bool reddish = c.GetR() > c.GetB();
            if (std::abs(x - 200) < 40) continue;  // the blend in the middle
            ((x < 200) == reddish ? right : wrong)++;
        }
    // Without this, a drawing that left no ink would pass the check for wrong pixels.
    EXPECT_GT(right, 1000);
    EXPECT_EQ(wrong, 0);
}

TEST(DrawObjText, RichTextScalesWithTheGraphicsAndNeedsNoView) {
    CDrawObj obj;
    // RTF gives font sizes in half points, so \fs48 is 24 points.
    obj.SetRtfTextString("{\\rtf1\\ansi{\\fonttbl{\\f0 宋体;}}\\f0\\fs48 文字 Text\\par}");
    obj.m_rcBound = RectF(10, 10, 200, 60);
    auto one = Render(500, 300, [&](Gdiplus::Graphics& g) { obj.DrawRichText(&g); });
    auto two = Render(500, 300, [&](Gdiplus::Graphics& g) {
        // At scale 2 the bounds cover (20, 20) to (420, 140), which still fits the 500 x 300
        // picture, so no ink is lost at its edge.
        g.ScaleTransform(2, 2);
        obj.DrawRichText(&g);
    });
    Ink a = FindInk(*one), b = FindInk(*two);
    ASSERT_TRUE(a.Any());
    // Positions and extents should double, with a few pixels allowed for rounding: a left edge at
    // 12 may land between 22 and 26.
    EXPECT_NEAR(b.left, 2 * a.left, 2);
    EXPECT_NEAR(b.top, 2 * a.top, 2);
    EXPECT_NEAR(b.right - b.left, 2 * (a.right - a.left), 3);
    EXPECT_NEAR(b.bottom - b.top, 2 * (a.bottom - a.top), 3);
    EXPECT_GE(a.left, 10);
    EXPECT_GE(a.top, 10);
    // A negative width is the same rectangle seen from its other corner.
    obj.m_rcBound = RectF(210, 70, -200, -60);
    Ink c = FindInk(*Render(500, 300, [&](Gdiplus::Graphics& g) { obj.DrawRichText(&g); }));
    EXPECT_EQ(c.left, a.left);
    EXPECT_EQ(c.top, a.top);
    EXPECT_EQ(c.count, a.count);
    // Through the device-context form as well.
    auto viaDc = Render(500, 300, [&](Gdiplus::Graphics& g) {
        // The device context is built on the cairo context of the same graphics object, so both
        // overloads draw to the same kind of target and must give equal ink.
        CDC dc(g.GetCairo());
        obj.DrawRichText(&dc);
    });
    EXPECT_EQ(FindInk(*viaDc).count, a.count);
}
