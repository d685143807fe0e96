/*
 * Drives the pattern, custom, shadow and texture wells without a window: a fake host records what
 * a well asks for, and the tests read those records and the well's own fields back. Key and mouse
 * calls move the highlight or the choice and send notices to the host, while painting goes into a
 * bitmap whose pixels are then sampled. InitCells lays out the cells, so it runs before a well is
 * measured, painted or sent input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "attributes/dialogs/StyleWells.h"
#include "attributes/records/PenAndBrush.h"
#include "tests/attributes/dialogs/FakeHost.h"

namespace {

// m_host points into the object itself, so a copied Hatch would still report to the first one's
// host.
struct Hatch : CHatchWell {
    FakeHost host;
    Hatch() { m_host = &host; InitCells(); }
};

}  // namespace

// 65 cells in rows of 10 need 7 rows, the last with 5 cells. The fitted size is the cells plus 2
// pixels on each side: 10 * 35 + 4 = 354 by 7 * 35 + 4 = 249. Cell 64 is column 4, row 6.
TEST(StyleWells, PatternWellGrid) {
    Hatch w;
    EXPECT_EQ(w.m_nColumns, 10);
    EXPECT_EQ(w.m_nRows, 7);
    EXPECT_EQ(w.FittedSize(), CSize(354, 249));
    CRect rc;
    ASSERT_TRUE(w.GetCellRect(64, rc));
    EXPECT_EQ(rc, CRect(4 * 35 + 2, 6 * 35 + 2, 4 * 35 + 37, 6 * 35 + 37));
    EXPECT_FALSE(w.GetCellRect(65, rc));
    EXPECT_FALSE(w.GetCellRect(-1, rc));
}

// Past the margin the column is (x - 2) / 35, so x 36 gives 0 and x 37 gives 1. A column below 10
// is not enough: column 5 of row 6 would be cell 65, which does not exist.
TEST(StyleWells, PointToCellCountsTheMarginStripAsFirstColumn) {
    Hatch w;
    struct Case { int x, y, cell; };
    const Case cases[] = {
        {0, 0, 0},          // margin strip: column 0, row 0
        {1, 40, 10},        // margin strip left of the second row
        {36, 2, 0},         // last pixel of cell 0
        {37, 2, 1},         // first pixel of cell 1
        {2 + 35 * 4 + 1, 2 + 35 * 6 + 1, 64},
        {2 + 35 * 5 + 1, 2 + 35 * 6 + 1, -1},  // right of the last cell of the last row
        {2 + 35 * 10 + 1, 5, -1},              // right of the grid
        {5, 2 + 35 * 7 + 1, -1},               // below it
    };
    for (const Case& c : cases) EXPECT_EQ(w.CellFromPoint(c.x, c.y), c.cell) << c.x << "," << c.y;
}

// Moves past either end land on cell 0 or 64 and do not keep the column: 55 down would be 65 and
// gives 0, 3 up would be -7 and gives 64. With no highlight (-1), down and right start at 0, up
// and left at 64; plain addition would take down from -1 to 9.
TEST(StyleWells, ArrowKeys) {
    struct Case { int from; CStyleWell::Key key; int to; };
    const Case cases[] = {
        {55, CStyleWell::KeyDown, 0},  {54, CStyleWell::KeyDown, 64}, {64, CStyleWell::KeyRight, 0},
        {0, CStyleWell::KeyLeft, 64},  {9, CStyleWell::KeyRight, 10}, {10, CStyleWell::KeyLeft, 9},
        {3, CStyleWell::KeyUp, 64},    {23, CStyleWell::KeyUp, 13},   {-1, CStyleWell::KeyDown, 0},
        {-1, CStyleWell::KeyRight, 0}, {-1, CStyleWell::KeyUp, 64},   {-1, CStyleWell::KeyLeft, 64},
    };
    for (const Case& c : cases) {
        Hatch w;
        w.m_nFocus = c.from;
        EXPECT_FALSE(w.OnKeyDown(c.key));  // arrows go on to default processing
        EXPECT_EQ(w.m_nFocus, c.to) << c.from << " key " << c.key;
        EXPECT_EQ(w.m_nCurSel, c.to);
        const auto focus = w.host.Of(WM_ATTR_WELLFOCUS);
        ASSERT_EQ(focus.size(), 1u);
        EXPECT_EQ(focus[0].wParam, c.to);
    }
}

TEST(StyleWells, HighlightRepaintsTheOldAndTheNewCell) {
    Hatch w;
    w.HighlightCell(11);
    w.host.repainted.clear();
    w.HighlightCell(12);
    ASSERT_EQ(w.host.repainted.size(), 2u);
    EXPECT_EQ(w.host.repainted[0], wxRect(37, 37, 35, 35));
    EXPECT_EQ(w.host.repainted[1], wxRect(72, 37, 35, 35));
    EXPECT_EQ(w.host.invalidated, 0);
}

TEST(StyleWells, EnterChoosesAndEscapeCancels) {
    Hatch w;
    // Enter before any move chooses cell 0. It leaves the highlight unset, which is why Down below
    // lands on 0 and not on 10.
    EXPECT_TRUE(w.OnKeyDown(CStyleWell::KeyEnter));
    ASSERT_EQ(w.host.Of(WM_ATTR_WELLCHOSEN).size(), 1u);
    EXPECT_EQ(w.host.Of(WM_ATTR_WELLCHOSEN)[0].wParam, 0);

    w.OnKeyDown(CStyleWell::KeyDown);
    w.OnKeyDown(CStyleWell::KeyRight);  // highlight 1
    // The arrows have moved m_nCurSel along to 1, so Escape has to put back 0 and report that.
    EXPECT_TRUE(w.OnKeyDown(CStyleWell::KeyEscape));
    ASSERT_EQ(w.host.Of(WM_ATTR_WELLCANCEL).size(), 1u);
    EXPECT_EQ(w.host.Of(WM_ATTR_WELLCANCEL)[0].wParam, 0);
    EXPECT_EQ(w.m_nCurSel, 0);
    EXPECT_EQ(w.m_nFocus, 1);  // the highlight stays
}

TEST(StyleWells, MouseHighlightsAndReleaseChooses) {
    Hatch w;
    // The press takes the capture so that the release reaches the well even outside it; each
    // release must give the capture back.
    w.OnLButtonDown();
    EXPECT_TRUE(w.host.captured);
    EXPECT_TRUE(w.host.focused);
    w.OnMouseMove(2 + 35 * 3 + 5, 2 + 35 + 5);  // cell 13
    w.OnMouseMove(2 + 35 * 3 + 6, 2 + 35 + 6);  // same cell: no second notice
    EXPECT_EQ(w.host.Of(WM_ATTR_WELLFOCUS).size(), 1u);
    w.OnLButtonUp(2 + 35 * 3 + 6, 2 + 35 + 6);
    EXPECT_FALSE(w.host.captured);
    ASSERT_EQ(w.host.Of(WM_ATTR_WELLCHOSEN).size(), 1u);
    EXPECT_EQ(w.host.Of(WM_ATTR_WELLCHOSEN)[0].wParam, 13);

    // Released outside every cell: nothing chosen, the capture still goes.
    w.OnLButtonDown();
    w.OnLButtonUp(500, 500);
    EXPECT_FALSE(w.host.captured);
    EXPECT_EQ(w.host.Of(WM_ATTR_WELLCHOSEN).size(), 1u);
}

// Each sample is a cell's origin plus an offset: 17 is the middle of a 35-pixel cell, 1 lies in
// its highlight margin. Shadow cells are 60 wide, so cell 1 starts at 2 + 60 = 62.
TEST(StyleWells, PaintingCells) {
    Hatch w;
    w.m_nFocus = 1;
    const CSize s = w.FittedSize();
    auto picture = DialogPaint::Render(s.cx, s.cy, [&](Gdiplus::Graphics& g, const CRect& rc) { w.Paint(g, rc); });
    EXPECT_EQ(PixelAt(*picture, 0, 0), 0xFF000000u);                 // black frame
    EXPECT_EQ(PixelAt(*picture, 1, 1), 0xFFC0C0FFu);                 // ground
    EXPECT_EQ(PixelAt(*picture, 37 + 17, 2 + 17), 0xFF0000FFu);      // cell 1: solid fill colour
    EXPECT_EQ(PixelAt(*picture, 37 + 1, 2 + 1), 0xFFFF0000u);        // its red highlight margin
    EXPECT_EQ(PixelAt(*picture, 2 + 1, 2 + 1), w.m_btnFace.GetValue());  // cell 0: ground only
    EXPECT_EQ(PixelAt(*picture, 2 + 17, 2 + 17), w.m_btnFace.GetValue());

    CCustomStyleWell custom;
    custom.InitCells();
    auto cp = DialogPaint::Render(220, 130, [&](Gdiplus::Graphics& g, const CRect& rc) { custom.Paint(g, rc); });
    EXPECT_EQ(PixelAt(*cp, 2 + 21, 2 + 21), 0xFFFFFFFFu);  // cell 0: plain white, not a hatch

    CShadowStyleWell shadow;
    shadow.InitCells();
    shadow.m_nFocus = 0;
    auto sp = DialogPaint::Render(364, 64, [&](Gdiplus::Graphics& g, const CRect& rc) { shadow.Paint(g, rc); });
    EXPECT_EQ(PixelAt(*sp, 2 + 30, 2 + 30), CShadowStyleWell::kShadowColor);  // cell 0: all shadow
    EXPECT_EQ(PixelAt(*sp, 2 + 1, 2 + 30), 0xFF000000u);                       // outlined highlight
    EXPECT_EQ(PixelAt(*sp, 62 + 4 + 20, 2 + 4 + 20), CShadowStyleWell::kFigureColor);  // cell 1 figure
    EXPECT_EQ(PixelAt(*sp, 62 + 4 + 53, 2 + 4 + 53), CShadowStyleWell::kShadowColor);  // its shadow
}

TEST(StyleWells, TextureFolderFilter) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("korvo-tex-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "x.jpg");  // a folder with a picture's name
    // Only the last extension counts, and it must be .jpg in lower case on a file, not a folder.
    // That leaves b.jpg and e.txt.jpg out of the seven entries.
    for (const char* name : {"b.jpg", "a.JPG", "c.jpeg", "noext", "d.jpg.png", "e.txt.jpg"}) std::ofstream(dir / name) << "x";
    const auto paths = ScanTextureFolder(dir.string());
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(fs::path(paths[0]).filename(), "b.jpg");
    EXPECT_EQ(fs::path(paths[1]).filename(), "e.txt.jpg");
    EXPECT_TRUE(ScanTextureFolder((dir / "missing").string()).empty());

    // Files that do not decode give no cells.
    CTextTureStyleWell well;
    well.m_folder = dir.string();
    well.InitCells();
    EXPECT_EQ(well.m_nCount, 0);
    EXPECT_EQ(well.GetBitmap(0), nullptr);
    fs::remove_all(dir);
}

TEST(StyleWells, TextureWellLoadsPicturesAndTilesThem) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("korvo-tex2-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Gdiplus::Bitmap red(4, 4);
    {
        Gdiplus::Graphics g(&red);
        g.Clear(Gdiplus::Color(0xFFFF0000));
    }
    CLSID jpeg;
    ASSERT_GE(GetEncoderClsid(L"image/jpeg", &jpeg), 0);
    ASSERT_EQ(red.Save((dir / "r.jpg").string().c_str(), &jpeg), Gdiplus::Ok);
    CTextTureStyleWell well;
    well.m_folder = dir.string();
    well.InitCells();
    ASSERT_EQ(well.m_nCount, 1);
    EXPECT_EQ(well.m_nColumns, 8);
    EXPECT_EQ(well.m_nRows, 1);
    ASSERT_NE(well.GetBitmap(0), nullptr);
    auto picture = DialogPaint::Render(300, 40, [&](Gdiplus::Graphics& g, const CRect& rc) { well.Paint(g, rc); });
    // JPEG is lossy, so the red is checked within bounds and not exactly. The picture is 4 by 4,
    // so red at 20, 20 also shows that it covers more than its own size.
    const Gdiplus::Color c(PixelAt(*picture, 20, 20));
    EXPECT_GT(c.GetR(), 200);
    EXPECT_LT(c.GetG(), 60);
    fs::remove_all(dir);
}
