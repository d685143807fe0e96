// "打印预览" from the file menu: the preview window opens with the whole page in view, at the largest
// zoom its control bar offers for that, and shows the zoom it uses; the same holds for other window
// sizes. The printout drawn into a picture as a printer gets it: the page and its margin whole on
// papers other than the page, at real size where they fit.
#include <wx/dcmemory.h>
#include <wx/print.h>

#include "../EditorGui.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/view/DrawPrintout.h"
#include "editor/view/ViewCommands.h"

namespace {

using PrintPreviewGui = EditorGui;

CDrawPreviewFrame* OpenPreview() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<CDrawPreviewFrame*>(window); preview && !preview->IsBeingDeleted()) return preview;
    return nullptr;
}

TEST_F(PrintPreviewGui, OpensWithTheWholePageInViewAtTheLargestZoomThatShowsIt) {
    ASSERT_NE(NewDrawing(), nullptr);
    Command(ViewCmd::kFilePrintPreview);
    CDrawPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    wxPrintPreviewBase* print = preview->GetControlBar() ? preview->GetControlBar()->GetPrintPreview() : nullptr;
    ASSERT_NE(print, nullptr);
    const std::vector<int> zooms = preview->ZoomChoices();
    ASSERT_GE(zooms.size(), 2u);

    // As opened, then for smaller and larger windows made to show the whole page again.
    const wxSize sizes[] = {wxDefaultSize, wxSize(520, 420), wxSize(700, 1000), wxSize(1000, 640)};
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << "window " << size.x << " x " << size.y);
        if (size != wxDefaultSize) {
            preview->SetSize(size);
            preview->Layout();
            Settle();
            preview->ZoomToWholePage();
            Settle();
        }
        const int zoom = print->GetZoom();
        EXPECT_TRUE(preview->ShowsWholePage()) << "at " << zoom << "%";
        EXPECT_EQ(preview->GetControlBar()->GetZoomControl(), zoom);
        // The next larger zoom offered no longer shows it all.
        const auto next = std::upper_bound(zooms.begin(), zooms.end(), zoom);
        if (next != zooms.end()) {
            print->SetZoom(*next);
            EXPECT_FALSE(preview->ShowsWholePage()) << "at " << *next << "%";
            print->SetZoom(zoom);
        }
    }
    preview->Close(true);
    Settle();
}

// --- the printout on paper ---------------------------------------------------------------------------

// A picture of what the printout drew; boxes are inclusive pixels, empty when nothing matched.
struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < x0; }
    int Width() const { return x1 - x0 + 1; }
    int Height() const { return y1 - y0 + 1; }
};

class Printed {
public:
    explicit Printed(const wxImage& image) : m_image(image) {}
    bool Near(int x, int y, uint32_t rgb, int tol) const {
        const unsigned char* p = m_image.GetData() + (size_t(y) * m_image.GetWidth() + x) * 3;
        return std::abs(p[0] - int(rgb >> 16 & 0xFF)) <= tol && std::abs(p[1] - int(rgb >> 8 & 0xFF)) <= tol &&
               std::abs(p[2] - int(rgb & 0xFF)) <= tol;
    }
    bool Dark(int x, int y) const {
        const unsigned char* p = m_image.GetData() + (size_t(y) * m_image.GetWidth() + x) * 3;
        return p[0] < 180 && p[1] < 180 && p[2] < 180;
    }
    Box BoxOf(uint32_t rgb, int tol) const {
        Box b{m_image.GetWidth(), m_image.GetHeight(), -1, -1};
        for (int y = 0; y < m_image.GetHeight(); ++y)
            for (int x = 0; x < m_image.GetWidth(); ++x)
                if (Near(x, y, rgb, tol)) {
                    b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
                }
        return b;
    }
    // Whether a dark line runs along each side of the box, just outside it (the outline around a fill):
    // for nearly every pixel of the side, one of the three pixels beyond it is dark.
    bool OutlinedAllRound(const Box& b) const {
        const auto side = [&](int count, auto dark) {
            int hits = 0;
            for (int i = 0; i < count; ++i) hits += dark(i);
            return hits >= count * 9 / 10;
        };
        const auto beyond = [&](int x, int y, int dx, int dy) {
            for (int k = 1; k <= 3; ++k) {
                const int px = x + k * dx, py = y + k * dy;
                if (px >= 0 && py >= 0 && px < m_image.GetWidth() && py < m_image.GetHeight() && Dark(px, py)) return true;
            }
            return false;
        };
        return side(b.Height(), [&](int i) { return beyond(b.x0, b.y0 + i, -1, 0); }) &&
               side(b.Height(), [&](int i) { return beyond(b.x1, b.y0 + i, 1, 0); }) &&
               side(b.Width(), [&](int i) { return beyond(b.x0 + i, b.y0, 0, -1); }) &&
               side(b.Width(), [&](int i) { return beyond(b.x0 + i, b.y1, 0, 1); });
    }

private:
    const wxImage& m_image;
};

// Draws the active drawing's printout on a paper of 'width' x 'height' printer pixels at 'dpi', as
// printing and the preview hand it to the printout.
wxImage PrintOnPaper(CDrawView* view, int width, int height, int dpi) {
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    CDrawPrintout printout(view);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(dpi, dpi);
    printout.SetPageSizePixels(width, height);
    printout.SetPaperRectPixels(wxRect(0, 0, width, height));
    printout.SetPageSizeMM(width * 254 / (dpi * 10), height * 254 / (dpi * 10));
    printout.SetDC(&dc);
    EXPECT_TRUE(printout.OnPrintPage(1));
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

struct PaperCase {
    const char* name;
    int width, height, dpi;  // printer pixels
};

// A drawing of the page the editor takes without a printer (8.5 x 11 inches) with a rectangle across
// each edge of the page, into the margin the screen shows as paper too, printed on papers other than
// the page: every rectangle comes out whole, outline and fill, at one scale in both directions; the
// page and its margin are centred on the paper, at real size where they fit.
TEST_F(PrintPreviewGui, ThePrintoutHoldsThePageAndItsMarginWholeOnAnyPaper) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CDrawDoc*>(view->GetDocument());
    doc->SetPageSize(850, 1100);
    doc->SetCanvasSize(1020, 1320);
    constexpr uint32_t kPaper = 0xFFFFE0;  // pale yellow (0x00BBGGRR below)
    doc->SetPaperColor(0xE0FFFF);
    constexpr int kMargin = CDrawView::kPageMargin;
    const wxSize sheet(850 + 2 * kMargin, 1100 + 2 * kMargin);
    struct Figure {
        Gdiplus::RectF rect;  // document units; the page runs from (-425, -550) to (425, 550)
        uint32_t rgb;
    };
    const Figure figures[] = {
        {{-440, -150, 80, 120}, 0xE02020},  // across the left edge
        {{360, 20, 80, 100}, 0x20A020},     // across the right edge
        {{-60, -565, 120, 80}, 0x2040E0},   // across the top edge
        {{-100, 485, 90, 80}, 0xC020C0},    // across the bottom edge
    };
    for (const Figure& f : figures) {
        auto* r = new CDrawRect(Layer());
        r->CreateRect(f.rect);
        r->RecalcPath();
        BrushStruct brush = r->m_fill->m_Brush;
        brush.SetFillType(BrushStruct::kSolid);
        brush.SetFillColor(Gdiplus::Color(0xFF000000 | f.rgb));
        r->SetBrush(brush);
        Layer()->AddObject(r);
    }
    Layer()->ClearSelection();

    const PaperCase papers[] = {
        {"A4 at 150 dpi", 1240, 1754, 150},
        {"letter at 100 dpi", 850, 1100, 100},
        {"A5 landscape at 300 dpi", 2480, 1748, 300},
        {"A3 at 100 dpi (room to spare)", 1169, 1654, 100},
    };
    for (const PaperCase& paper : papers) {
        SCOPED_TRACE(paper.name);
        const wxImage image = PrintOnPaper(view, paper.width, paper.height, paper.dpi);
        ASSERT_TRUE(image.IsOk());
        std::filesystem::create_directories("test-output");
        image.SaveFile(wxString::Format("test-output/printout-%dx%d.png", paper.width, paper.height), wxBITMAP_TYPE_PNG);
        const Printed printed(image);

        // The sheet: the page and its margin in the paper colour, its proportions kept, centred.
        const Box onPaper = printed.BoxOf(kPaper, 6);
        ASSERT_FALSE(onPaper.Empty());
        const double scale = double(onPaper.Width()) / sheet.x;  // printer pixels per document unit
        EXPECT_NEAR(onPaper.Height(), sheet.y * scale, 2.0) << "the sheet is " << onPaper.Width() << " x " << onPaper.Height();
        EXPECT_LE(std::abs((onPaper.x0 + onPaper.x1) - (paper.width - 1)), 2) << "not centred across";
        EXPECT_LE(std::abs((onPaper.y0 + onPaper.y1) - (paper.height - 1)), 2) << "not centred down";
        // At real size where the sheet fits the paper, else touching the paper's edges one way.
        const double real = paper.dpi / 100.0;
        const bool fits = sheet.x * real <= paper.width && sheet.y * real <= paper.height;
        if (fits) {
            EXPECT_NEAR(scale, real, 0.01);
        } else {
            EXPECT_TRUE(onPaper.Width() >= paper.width - 1 || onPaper.Height() >= paper.height - 1);
        }

        // Each figure: its fill as large as drawn at that scale both ways, and its outline round all of it.
        for (const Figure& f : figures) {
            SCOPED_TRACE(testing::Message() << "figure at " << f.rect.X << ", " << f.rect.Y);
            const Box fill = printed.BoxOf(f.rgb, 40);
            ASSERT_FALSE(fill.Empty());
            const double slack = scale + 2;  // the outline's width covers the fill's rim
            EXPECT_NEAR(fill.Width(), f.rect.Width * scale, slack);
            EXPECT_NEAR(fill.Height(), f.rect.Height * scale, slack);
            // Where the figure is on the paper: as far from the sheet's corner as on the page.
            EXPECT_NEAR(fill.x0 - onPaper.x0, (f.rect.X + sheet.x / 2) * scale, slack);
            EXPECT_NEAR(fill.y0 - onPaper.y0, (f.rect.Y + sheet.y / 2) * scale, slack);
            EXPECT_TRUE(printed.OutlinedAllRound(fill));
        }
    }
}

// After 全选 every figure is a member of the selection group, whose frames the view draws in the
// selection's colour over each figure. The printout, and so the preview, shows the figures in their
// own colours only: no pixel of the selection's colour, the outlines dark where they are.
TEST_F(PrintPreviewGui, APrintoutAfterSelectAllShowsTheFiguresInTheirOwnColours) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CDrawDoc*>(view->GetDocument());
    doc->SetPageSize(850, 1100);
    doc->SetCanvasSize(1020, 1320);
    for (int i = 0; i < 12; ++i) {
        auto* r = new CDrawRect(Layer());
        r->CreateRect(Gdiplus::RectF(-400.0f + 60 * i, -500.0f + 80 * i, 50, 70));
        r->RecalcPath();
        Layer()->AddObject(r);
    }
    Command(ViewCmd::kEditSelectAll);
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    ASSERT_EQ(Layer()->m_lstSelection.front()->m_nObjectKind, 3);  // the selection group

    // The selection's colour, blended into white paper at its alpha or not: red and blue high, green low.
    const auto selectionColoured = [](const unsigned char* p) { return p[0] > 150 && p[2] > 150 && p[1] < 120; };
    const wxImage image = PrintOnPaper(view, 890, 1140, 100);
    ASSERT_TRUE(image.IsOk());
    std::filesystem::create_directories("test-output");
    image.SaveFile("test-output/printout-after-select-all.png", wxBITMAP_TYPE_PNG);
    const Printed printed(image);
    int coloured = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            coloured += selectionColoured(image.GetData() + (size_t(y) * image.GetWidth() + x) * 3);
    EXPECT_EQ(coloured, 0) << "pixels in the selection's colour";
    // Each figure's left edge is drawn dark (one unit a printer pixel, the page's centre at (445, 570)).
    for (int i = 0; i < 12; ++i) {
        const int x = 445 - 400 + 60 * i, y = 570 - 500 + 80 * i + 35;
        EXPECT_TRUE(printed.Dark(x, y) || printed.Dark(x - 1, y) || printed.Dark(x + 1, y)) << "figure " << i;
    }
    // The screen does show the selection's frames: the test looks where they are.
    EXPECT_EQ(Layer()->m_lstSelection.size(), 1u);
}

// The preview takes the focus when it opens, and Escape closes it.
TEST_F(PrintPreviewGui, ThePreviewTakesTheFocusAndEscapeClosesIt) {
    ASSERT_NE(NewDrawing(), nullptr);
    Command(ViewCmd::kFilePrintPreview);
    CDrawPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    for (int i = 0; i < 50 && !(wxWindow::FindFocus() && wxGetTopLevelParent(wxWindow::FindFocus()) == preview); ++i) {
        Settle();
        wxMilliSleep(20);
    }
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(wxGetTopLevelParent(focus), preview);
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(focus);
    focus->ProcessWindowEvent(escape);
    Settle();
    EXPECT_EQ(OpenPreview(), nullptr);
    if (CDrawPreviewFrame* left = OpenPreview()) left->Close(true);
    Settle();
}

}  // namespace
