// The format bar's drawn drop-downs on an image: the line-width, line-style and arrow galleries, and
// the colour drop-down's named colours and layout.
#include <gtest/gtest.h>

#include <memory>

#include "attributes/dialogs/DialogPaint.h"
#include "editor/shell/bars/FormatGalleries.h"

using Gdiplus::Color;

namespace {

// Every gallery item below is drawn at this one size, so the fixed columns and rows the tests
// sample refer to a 100 x 24 bitmap.
constexpr int kW = 100, kH = 24;

std::unique_ptr<Gdiplus::Bitmap> Render(const GalleryItem& item, bool highlight = false) {
    return DialogPaint::Render(kW, kH, [&](Gdiplus::Graphics& g, const CRect& r) { DrawGalleryItem(g, r, item, highlight); });
}

// Drops the alpha byte and leaves 0xRRGGBB. A COLORREF holds its bytes the other way round,
// 0x00BBGGRR, so the two cannot be compared directly.
uint32_t Pixel(Gdiplus::Bitmap& b, int x, int y) {
    Color c;
    b.GetPixel(x, y, &c);
    return c.GetValue() & 0xFFFFFF;
}

// How much ink a column holds, in pixels of the sample's grey (0x5C) on the item's ground (0xF0).
double InkInColumn(Gdiplus::Bitmap& b, int x) {
    double ink = 0;
    // The outermost rows are skipped. Summing fractions lets smoothed edges count in part: a pixel
    // with green 0xA6 gives (240 - 166) / 148 = 0.5. Green alone is enough because the sample and
    // its ground are both greys.
    for (int y = 1; y < kH - 1; ++y) {
        Color c;
        b.GetPixel(x, y, &c);
        ink += (0xF0 - c.GetG()) / double(0xF0 - 0x5C);
    }
    return ink;
}

// Sampling the middle keeps hits and pixels away from the edges that neighbouring cells share.
CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

}  // namespace

TEST(FormatGalleries, LineWidthsDrawTheirWidth) {
    const GalleryMenu menu = LineWidthMenu();
    ASSERT_EQ(menu.items.size(), 7u);  // no entry for width 3
    const int widths[] = {1, 2, 4, 5, 6, 7, 8};
    for (size_t i = 0; i < menu.items.size(); ++i) {
        SCOPED_TRACE(i);
        // Commands follow the width, not the position in the menu: width 4 sits at index 2 but has
        // command 32929, so 32928 is left out along with width 3.
        EXPECT_EQ(menu.items[i].command - 32926 + 1, widths[i]);
        auto b = Render(menu.items[i]);
        EXPECT_NEAR(InkInColumn(*b, 70), widths[i], 0.35);
        EXPECT_NEAR(InkInColumn(*b, 96), 0, 0.05);  // the line ends 5 pixels inside the item
    }
    EXPECT_EQ(menu.moreCommand, 32934);
    EXPECT_EQ(menu.moreText, "更多线条样式......");
    // The thickest and the thinnest line give entries of the same size.
    EXPECT_EQ(GalleryItemSize(menu.items[6], 12), CSize(100, 16));
    EXPECT_EQ(GalleryItemSize(menu.items[0], 12), CSize(100, 16));
}

TEST(FormatGalleries, LineStyleZeroDrawsNoLineAndTheOthersDash) {
    const GalleryMenu menu = LineStyleMenu();
    ASSERT_EQ(menu.items.size(), 11u);
    auto none = Render(menu.items[0]);
    for (int x = 40; x < 94; x += 3) EXPECT_NEAR(InkInColumn(*none, x), 0, 0.05) << x;
    // Solid (style 1): ink in every column; dashed (style 2): gaps between the dashes.
    auto solid = Render(menu.items[1]);
    auto dashed = Render(menu.items[2]);
    int solidEmpty = 0, dashedEmpty = 0;
    for (int x = 40; x < 90; ++x) {
        // A column with less than half a pixel of ink counts as empty, so faint smoothing at a
        // dash's end does not hide a gap.
        solidEmpty += InkInColumn(*solid, x) < 0.5;
        dashedEmpty += InkInColumn(*dashed, x) < 0.5;
    }
    EXPECT_EQ(solidEmpty, 0);
    EXPECT_GT(dashedEmpty, 5);
}

TEST(FormatGalleries, ArrowCapsByIndexAndTheFirstEntrysText) {
    // From index 4 on, each cap comes as end only, start only, then both. Cap 1 (indexes 1 to 3)
    // has the start first, so the index cannot be turned into caps by one formula for all groups.
    const struct {
        int index, start, end;
    } table[] = {{0, 0, 0},  {1, 1, 0},  {2, 0, 1},  {3, 1, 1},  {4, 0, 2},   {5, 2, 0},   {6, 2, 2},    {7, 0, 3},
                 {8, 3, 0},  {9, 3, 3},  {10, 0, 4}, {11, 4, 0}, {12, 4, 4},  {13, 0, 12}, {14, 12, 0}, {15, 12, 12}};
    for (const auto& t : table) {
        EXPECT_EQ(ArrowCapsOfIndex(t.index).start, t.start) << t.index;
        EXPECT_EQ(ArrowCapsOfIndex(t.index).end, t.end) << t.index;
    }
    const GalleryMenu menu = ArrowMenu();
    ASSERT_EQ(menu.items.size(), 16u);
    EXPECT_EQ(menu.moreCommand, 32964);
    // Entry 0: the text, no line; entry 3: heads at both ends reach above and below the line.
    auto none = Render(menu.items[0]);
    int textInk = 0;
    // Counts columns touched by the text, not pixels: more than 10 of the 62 must hold ink.
    for (int x = 33; x < 95; ++x) textInk += InkInColumn(*none, x) > 0.3;
    EXPECT_GT(textInk, 10);
    auto both = Render(menu.items[3]);
    auto startOnly = Render(menu.items[1]);
    // With kH = 24 this is 21 / 2 + 1 = 11, in integer division.
    const int y = (0 + kH - 3) / 2 + 1;  // the line's row
    // Looks two rows above and below the line, rows 9 and 13, where the bare line leaves the
    // ground colour. Column 60, in mid-line, confirms this further down.
    auto headAt = [&](Gdiplus::Bitmap& b, int x) {
        return Pixel(b, x, y - 2) != 0xF0F0F0 || Pixel(b, x, y + 2) != 0xF0F0F0;
    };
    EXPECT_TRUE(headAt(*both, 33));
    EXPECT_TRUE(headAt(*both, 87));
    EXPECT_TRUE(headAt(*startOnly, 33));
    EXPECT_FALSE(headAt(*startOnly, 87));
    EXPECT_FALSE(headAt(*startOnly, 60));
}

TEST(FormatGalleries, ACheckedEntryIsSunkenAndAHighlightedOneRaised) {
    GalleryItem item{GalleryKind::LineWidth, 1, 32927, "2", true};
    auto checked = Render(item);
    EXPECT_EQ(Pixel(*checked, 50, 1), 0xA0A0A0u);  // shadow on the top and left edges
    EXPECT_EQ(Pixel(*checked, 1, 12), 0xA0A0A0u);
    // The frame lies one pixel inside the item, so its bottom edge is row 22 and its right edge
    // column 98.
    EXPECT_EQ(Pixel(*checked, 50, kH - 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*checked, kW - 2, 12), 0xFFFFFFu);
    item.checked = false;
    auto hot = Render(item, true);
    EXPECT_EQ(Pixel(*hot, 50, 1), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*hot, kW - 2, 12), 0xA0A0A0u);
    // Row 3 is inside the frame but well above the line, so it shows the highlight's fill alone.
    EXPECT_EQ(Pixel(*hot, 50, 3), 0xC1D2EEu);
    auto plain = Render(item);
    EXPECT_EQ(Pixel(*plain, 50, 1), 0xF0F0F0u);
}

TEST(FormatGalleries, TheFortyNamedColours) {
    // The values are COLORREFs: 0x2068FF is red 0xFF, green 0x68, blue 0x20. Names are compared
    // byte for byte, so the space that ends the name at index 35 counts.
    const struct {
        int i;
        COLORREF ref;
        const char* name;
    } some[] = {{0, 0x000000, "黑色"},   {1, 0x002AA5, "褐色"},    {9, 0x2068FF, "橙色"},  {13, 0xFF0000, "蓝色"},
                {16, 0x0000FF, "红色"},  {21, 0xC09E7D, "浅蓝色"}, {30, 0x6680EA, "深红色"}, {35, 0xCCFFCC, "鲜绿色 "},
                {38, 0xFF99CC, "淡紫色"}, {39, 0xFFFFFF, "白色"}};
    for (const auto& s : some) {
        EXPECT_EQ(NamedColor(s.i), s.ref) << s.i;
        EXPECT_STREQ(NamedColorName(s.i), s.name);
    }
}

TEST(FormatGalleries, ColourDropDownLayoutAndHits) {
    CColorPopupModel model("Document's Colors", {0x00123456, 0x00654321});
    EXPECT_EQ(model.HitTest(Centre(model.AutomaticRect())), int(CColorPopupModel::kAutomatic));
    EXPECT_EQ(model.HitTest(Centre(model.OtherRect())), int(CColorPopupModel::kOther));
    EXPECT_EQ(model.HitTest(Centre(model.CellRect(0))), 0);
    EXPECT_EQ(model.HitTest(Centre(model.CellRect(39))), 39);
    // The ninth cell starts exactly where the first one ends, which fixes both the row length and
    // the absence of a gap between rows.
    EXPECT_EQ(model.CellRect(8).top, model.CellRect(0).bottom);  // 8 columns
    const int doc1 = CColorPopupModel::kDocumentFirst + 1;
    EXPECT_EQ(model.HitTest(Centre(model.CellRect(doc1))), doc1);
    EXPECT_EQ(model.HitTest(Centre(model.DocumentTitleRect())), int(CColorPopupModel::kNothing));
    // Starts at a value other than black, so a call that returned true without setting the colour
    // would fail the next check.
    COLORREF c = 1;
    EXPECT_TRUE(model.ColorOf(CColorPopupModel::kAutomatic, c));
    EXPECT_EQ(c, 0u);  // "默认": black
    EXPECT_TRUE(model.ColorOf(doc1, c));
    EXPECT_EQ(c, 0x00654321u);
    EXPECT_FALSE(model.ColorOf(CColorPopupModel::kOther, c));
    const CSize size = model.Size();
    // The bitmap has the model's own size, so the rectangles used for hit testing serve as pixel
    // positions too.
    auto b = DialogPaint::Render(size.cx, size.cy, [&](Gdiplus::Graphics& g, const CRect&) { model.Paint(g, 16, 0); });
    const CPoint red = Centre(model.CellRect(16));
    EXPECT_EQ(Pixel(*b, red.x, red.y), 0xFF0000u);
    const CPoint doc = Centre(model.CellRect(CColorPopupModel::kDocumentFirst));
    // The document colour 0x00123456 has red 0x56, green 0x34 and blue 0x12, which Pixel reads as
    // 0x563412.
    EXPECT_EQ(Pixel(*b, doc.x, doc.y), 0x563412u);
}
