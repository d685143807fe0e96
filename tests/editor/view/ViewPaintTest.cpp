#include "ViewTestUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/model/DeviceContext.h"
#include "editor/model/DrawCombo.h"

namespace {

constexpr uint32_t kDesk = Rgb(CDrawView::kDeskColor);
constexpr uint32_t kGrid = Rgb(CDrawView::kGridColor);
constexpr uint32_t kPaper = 0xFFFFFF;

// Pixels of the grid colour in column x between rows y0 and y1, and the longest run without one.
struct ColumnScan {
    int hits = 0;
    int longestGap = 0;
};
ColumnScan ScanColumn(const Gdiplus::Bitmap& bmp, int x, int y0, int y1) {
    ColumnScan s;
    int gap = 0;
    for (int y = y0; y < y1; ++y) {
        if (Pixel(bmp, x, y) == kGrid) {
            ++s.hits;
            gap = 0;
        } else {
            s.longestGap = std::max(s.longestGap, ++gap);
        }
    }
    return s;
}

TEST_F(ViewTest, DeskPageAndGridColours) {
    m_view->SetClientSize(wxSize(1200, 1500));  // the whole canvas, centred
    auto bmp = PaintClient();
    const CPoint pageTopLeft = ToClient(-410, -561);
    EXPECT_EQ(Pixel(*bmp, 2, 2), kDesk);                                            // outside the canvas
    EXPECT_EQ(Pixel(*bmp, pageTopLeft.x - 25, pageTopLeft.y + 100), kDesk);          // beyond the margin
    EXPECT_EQ(Pixel(*bmp, pageTopLeft.x - 10, pageTopLeft.y + 100), kPaper);         // in the 20-unit margin
    EXPECT_EQ(Pixel(*bmp, pageTopLeft.x, pageTopLeft.y + 13), kGrid);                // the page frame
    EXPECT_EQ(Pixel(*bmp, pageTopLeft.x + 13, pageTopLeft.y + 13), kPaper);
}

struct GridCase {
    float zoom;
    int pitchPixels;  // trunc(50 / zoom) units apart
};

TEST_F(ViewTest, GridPitchAtZoomsOneTwoAndThirtyWithoutDotsOnTheAxes) {
    for (const GridCase c : {GridCase{1.0f, 50}, GridCase{2.0f, 50}, GridCase{30.0f, 30}}) {
        SCOPED_TRACE(c.zoom);
        m_view->SetClientSize(wxSize(400, 300));
        m_view->ZoomToPoint(CPoint(0, 0), c.zoom);
        auto bmp = PaintClient();
        const CPoint axis = ToClient(0, 0);
        ASSERT_GT(axis.x, 2 * c.pitchPixels);
        ASSERT_LT(axis.x + 2 * c.pitchPixels, 400);
        // The vertical axis is dashed: long runs of the grid colour with gaps that no dotted line fills.
        const ColumnScan onAxis = ScanColumn(*bmp, axis.x, 0, 300);
        EXPECT_GT(onAxis.hits, 150);
        EXPECT_GE(onAxis.longestGap, 4);
        // Dotted grid lines one pitch and two pitches either side, none in between.
        for (int k : {-2, -1, 1, 2}) {
            const ColumnScan line = ScanColumn(*bmp, axis.x + k * c.pitchPixels, 0, 300);
            EXPECT_GT(line.hits, 100) << k;
            EXPECT_LE(line.longestGap, 2) << k;
            const ColumnScan between = ScanColumn(*bmp, axis.x + k * c.pitchPixels - c.pitchPixels / 2, 0, 300);
            EXPECT_LT(between.hits, 300 / c.pitchPixels + 16) << k;
        }
    }
}

TEST_F(ViewTest, HiddenGridPaintsNoGridLines) {
    m_view->SetClientSize(wxSize(400, 300));
    m_view->ShowGrid(false);
    auto bmp = PaintClient();
    const CPoint axis = ToClient(0, 0);
    EXPECT_EQ(ScanColumn(*bmp, axis.x, 0, 300).hits, 0);
    EXPECT_EQ(ScanColumn(*bmp, axis.x + 50, 0, 300).hits, 0);
}

// A selected figure: the screen shows its handles (in an active view), the print neither desk, grid
// nor handles, only the page and the figure.
TEST_F(ViewTest, PrintShowsPageAndFiguresOnly) {
    TestRect* r = AddRect(-100, -100, 200, 100, 0xFF20C040);
    Layer()->AddToSelection(r);
    m_view->OnActivateView(true, m_view, m_view);

    // 100 dots per inch on a paper as large as the page and its margin: one document unit is one
    // printer pixel, the page's top-left at (20, 20), its centre at (430, 581).
    const CDrawView::PaintTarget print = m_view->PrintTarget(860, 1162, 100, 100);
    constexpr int cx = 430, cy = 581;
    Gdiplus::Bitmap printed(860, 1162);
    {
        Gdiplus::Graphics g(&printed);
        g.Clear(Gdiplus::Color(0xFF808080));
        m_view->Paint(g, print);
    }
    // The page and its margin fill the paper in the paper colour; the figure at page (310, 461).
    EXPECT_EQ(Pixel(printed, 0, 0), kPaper);
    EXPECT_EQ(Pixel(printed, 859, 1161), kPaper);
    EXPECT_EQ(Pixel(printed, cx + 0, cy - 150), kPaper);  // on the vertical axis: no grid
    EXPECT_EQ(Pixel(printed, cx + 50, cy + 200), kPaper);  // on a grid line: none
    EXPECT_EQ(Pixel(printed, cx, cy - 50), 0x20C040u);    // the figure

    // The screen at the same mapping: the grid is there and the handles change pixels at the corners.
    Gdiplus::Bitmap screen(860, 1162);
    {
        Gdiplus::Graphics g(&screen);
        CDrawView::PaintTarget t = print;
        t.printing = false;
        m_view->Paint(g, t);
    }
    SaveTestPng(printed, "view-print.png");
    SaveTestPng(screen, "view-screen.png");
    EXPECT_GT(ScanColumn(screen, cx, cy + 150, cy + 250).hits, 50);  // the dashed vertical axis
    int handleDiffs = 0, printDiffs = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = cx - 100 + dx, y = cy - 100 + dy;  // the figure's top-left corner
            handleDiffs += Pixel(screen, x, y) != Pixel(printed, x, y) && Pixel(screen, x, y) != kGrid;
            printDiffs += Pixel(printed, x, y) != kPaper && Pixel(printed, x, y) != 0x20C040u;
        }
    EXPECT_GT(handleDiffs, 4);
    EXPECT_EQ(printDiffs, 0);
}

TEST_F(ViewTest, InactiveViewShowsNoHandles) {
    TestRect* r = AddRect(-100, -100, 200, 100, 0xFF20C040);
    Layer()->AddToSelection(r);
    m_view->SetClientSize(wxSize(1200, 1500));
    m_view->ShowGrid(false);
    auto inactive = PaintClient();
    m_view->OnActivateView(true, m_view, m_view);
    auto active = PaintClient();
    const CPoint corner = ToClient(-100, -100);
    int diffs = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            diffs += Pixel(*inactive, corner.x + dx, corner.y + dy) != Pixel(*active, corner.x + dx, corner.y + dy);
    EXPECT_GT(diffs, 4);
    EXPECT_EQ(Pixel(*inactive, corner.x - 3, corner.y - 3), kPaper);
}

// A hidden current layer shows neither its figures nor anything of its selection: no handles of a
// selected figure, no frames or handles of a selection group.
TEST_F(ViewTest, AHiddenLayerShowsNothingOfItsSelection) {
    TestRect* a = AddRect(-100, -100, 200, 100, 0xFF20C040);
    TestRect* b = AddRect(200, 50, 100, 100, 0xFF20C040);
    m_view->SetClientSize(wxSize(1200, 1500));
    m_view->ShowGrid(false);
    m_view->OnActivateView(true, m_view, m_view);
    // Pixels that are not the paper around both figures, their selection frames and handles.
    const auto marked = [&](const Gdiplus::Bitmap& bmp) {
        const CPoint from = ToClient(-140, -150), to = ToClient(340, 190);
        int count = 0;
        for (int y = from.y; y <= to.y; ++y)
            for (int x = from.x; x <= to.x; ++x) count += Pixel(bmp, x, y) != kPaper;
        return count;
    };
    for (bool both : {false, true}) {
        SCOPED_TRACE(both ? "a selection group" : "one figure");
        Layer()->m_bVisible = 1;
        Layer()->ClearSelection();
        Layer()->AddToSelection(a);
        if (both) Layer()->AddToSelection(b);
        ASSERT_EQ(Layer()->m_lstSelection.front()->m_nObjectKind, both ? 3 : a->m_nObjectKind);
        const std::string name = both ? "group" : "figure";
        auto shown = PaintClient();
        SaveTestPng(*shown, "view-shown-layer-" + name + ".png");
        EXPECT_GT(marked(*shown), 1000);
        Layer()->m_bVisible = 0;
        auto hidden = PaintClient();
        SaveTestPng(*hidden, "view-hidden-layer-" + name + ".png");
        EXPECT_EQ(marked(*hidden), 0);
    }
}

// Painting a clip box paints the same pixels there as a full paint, and nothing outside it.
TEST_F(ViewTest, ClipBoxPaintMatchesTheFullPaint) {
    AddRect(-100, -100, 200, 100, 0xFF20C040);
    m_view->SetClientSize(wxSize(400, 300));
    auto full = PaintClient();
    Gdiplus::Bitmap part(400, 300);
    {
        Gdiplus::Graphics g(&part);
        g.Clear(Gdiplus::Color(0xFF000000));
        m_view->PaintWindow(g, CRect(100, 50, 260, 190));
    }
    int mismatches = 0;
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 400; x += 3) {
            const bool inside = x >= 100 && x < 260 && y >= 50 && y < 190;
            if (inside) mismatches += Pixel(part, x, y) != Pixel(*full, x, y);
            else mismatches += Pixel(part, x, y) != 0;
        }
    EXPECT_EQ(mismatches, 0);
}

// The frames of a selection group's members reach a partial repaint wherever they show: drawn for
// a clip box, the selection gives inside the box the pixels it gives drawn whole, for boxes and for
// strips that run along each member's bounds just outside them (where only the strokes of its frame
// reach), members plain, turned, stretched and grouped, at several scales.
TEST_F(ViewTest, ASelectionGroupsFramesInAClipBoxMatchTheWholeSelection) {
    CCanvas* layer = Layer();
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j) {
            TestRect* r = MakeRect(layer, -150 + 50.0f * i, -120 + 50.0f * j, 20 + 4.0f * i, 10 + 3.0f * j);
            if ((i + j) % 3 == 1) {
                r->m_matTransform.RotateAt(25.0f * j, Gdiplus::PointF(r->m_rcBound.X, r->m_rcBound.Y));
            } else if ((i + j) % 3 == 2) {
                r->m_matTransform.Scale(1.0f, 2.5f);
                r->m_matTransform.Translate(0, -0.6f * r->m_rcBound.Y);
            }
            layer->AddObject(r);
        }
    // Two of them grouped: a group's frame is its own.
    layer->AddToSelection(layer->GetMemberAt(0));
    layer->AddToSelection(layer->GetMemberAt(1));
    layer->GroupSelection();
    layer->SelectAll();
    ASSERT_EQ(layer->m_lstSelection.front()->m_nObjectKind, 3);
    const auto& members = static_cast<CDrawCombo*>(layer->m_lstSelection.front())->m_lstMembers;
    constexpr int kWidth = 400, kHeight = 300;
    for (float scale : {0.5f, 1.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        const auto draw = [&](const Gdiplus::RectF* box) {
            auto bmp = std::make_unique<Gdiplus::Bitmap>(kWidth, kHeight);
            Gdiplus::Graphics g(bmp.get());
            g.Clear(Gdiplus::Color(0xFFFFFFFF));
            g.TranslateTransform(kWidth / 2.0f, kHeight / 2.0f);
            g.ScaleTransform(scale, scale);
            CDC dc(g.GetCairo());
            dc.SetClipBox(box);
            dc.SetPixelSpan(1 / scale);
            layer->DrawSelectionGroup(&dc, 0, 0);
            return bmp;
        };
        const auto whole = draw(nullptr);
        SaveTestPng(*whole, "selection-frames-" + std::to_string(int(scale * 10)) + ".png");
        std::vector<Gdiplus::RectF> boxes = {{-100, -90, 70, 50}, {-5, -130, 2, 260}, {-160, 40, 320, 1.5f}};
        for (const CDrawObj* m : members) {
            const Gdiplus::RectF b = m->GetWorldBounds();
            for (float pixels : {1.0f, 3.0f}) {
                const float gap = pixels / scale, across = 3 / scale;
                boxes.emplace_back(b.GetRight() + gap, b.Y - 2 * across, across, b.Height + 4 * across);
                boxes.emplace_back(b.X - gap - across, b.Y - 2 * across, across, b.Height + 4 * across);
                boxes.emplace_back(b.X - 2 * across, b.GetBottom() + gap, b.Width + 4 * across, across);
                boxes.emplace_back(b.X - 2 * across, b.Y - gap - across, b.Width + 4 * across, across);
            }
        }
        int mismatches = 0, compared = 0;
        for (const Gdiplus::RectF& box : boxes) {
            const auto part = draw(&box);
            // The pixels wholly inside the box.
            const int x0 = std::max(0, int(std::ceil(kWidth / 2.0f + box.X * scale)));
            const int x1 = std::min(kWidth, int(std::floor(kWidth / 2.0f + box.GetRight() * scale)));
            const int y0 = std::max(0, int(std::ceil(kHeight / 2.0f + box.Y * scale)));
            const int y1 = std::min(kHeight, int(std::floor(kHeight / 2.0f + box.GetBottom() * scale)));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    mismatches += Pixel(*part, x, y) != Pixel(*whole, x, y);
                    ++compared;
                }
        }
        EXPECT_GT(compared, 1000);
        EXPECT_EQ(mismatches, 0);
    }
}

// A repaint of a strip of the window just outside a member of the selection group (where only the
// strokes of its frame reach) paints there what a full repaint paints: the view tells the layers how
// many drawing units a pixel spans at its zoom, and the frames that reach into the strip are drawn.
// The strips lie on whole device pixels a gap of 1 to 3 pixels beyond each side's exact device edge.
TEST_F(ViewTest, AStripBesideASelectedMemberRepaintsAsTheFullRepaintAtEveryZoom) {
    // Edges on whole, odd and fractional units: at the zooms below they fall on device pixel edges,
    // on pixel middles and between.
    TestRect* a = AddRect(-100, -60, 80, 50, 0xFF20C040);
    TestRect* b = AddRect(41, 21, 61, 41, 0xFF20C040);
    TestRect* d = AddRect(-150.5f, 60.75f, 50.25f, 30.5f, 0xFF20C040);
    m_view->SetClientSize(wxSize(800, 600));
    m_view->ShowGrid(false);
    m_view->OnActivateView(true, m_view, m_view);
    Layer()->AddToSelection(a);
    Layer()->AddToSelection(b);
    Layer()->AddToSelection(d);
    ASSERT_EQ(Layer()->m_lstSelection.front()->m_nObjectKind, 3);
    const struct {
        float zoom;
        int framePixels;  // at least this many pixels of the strips are not the paper in the full repaint
    } cases[] = {{0.25f, 1}, {0.5f, 1}, {1.0f, 1}, {2.0f, 1}, {3.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        m_view->ZoomToPoint(CPoint(0, 0), c.zoom);
        const CZoomView::Mapping map = m_view->GetMapping();
        ASSERT_NEAR(map.scaleX, c.zoom, 1e-6);
        const auto full = PaintClient();
        SaveTestPng(*full, "strip-beside-member-full-" + std::to_string(int(c.zoom * 100)) + ".png");
        std::vector<CRect> strips;
        for (const TestRect* m : {a, b, d}) {
            const Gdiplus::RectF w = m->GetWorldBounds();
            // The exact device edges, and the pixels that hold them.
            const double left = w.X * map.scaleX + map.offsetX, right = w.GetRight() * map.scaleX + map.offsetX;
            const double top = w.Y * map.scaleY + map.offsetY, bottom = w.GetBottom() * map.scaleY + map.offsetY;
            const int l = int(std::floor(left)), r = int(std::floor(right)), t = int(std::floor(top)),
                      btm = int(std::floor(bottom));
            for (int gap = 1; gap <= 3; ++gap) {
                strips.emplace_back(r + gap, t - 8, r + gap + 3, btm + 9);
                strips.emplace_back(l - gap - 2, t - 8, l - gap + 1, btm + 9);
                strips.emplace_back(l - 8, btm + gap, r + 9, btm + gap + 3);
                strips.emplace_back(l - 8, t - gap - 2, r + 9, t - gap + 1);
            }
        }
        int mismatches = 0, marked = 0;
        for (const CRect& strip : strips) {
            Gdiplus::Bitmap part(800, 600);
            {
                Gdiplus::Graphics g(&part);
                g.Clear(Gdiplus::Color(0xFF000000));
                m_view->PaintWindow(g, strip);
            }
            for (int y = strip.top; y < strip.bottom; ++y)
                for (int x = strip.left; x < strip.right; ++x) {
                    mismatches += Pixel(part, x, y) != Pixel(*full, x, y);
                    marked += Pixel(*full, x, y) != kPaper;
                }
        }
        EXPECT_GE(marked, c.framePixels);
        EXPECT_EQ(mismatches, 0) << marked;
    }
}

}  // namespace
