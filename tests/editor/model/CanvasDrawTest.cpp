/*
 * Checks what a layer and a group paint by reading single pixels back. Each test builds its
 * figures, wraps one drawing call in a lambda and hands it to a helper that runs it on a fresh
 * white bitmap and returns the colours at chosen points. Every call starts from a clean picture,
 * so one test can change a flag and probe again with the same lambda.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editor/model/Canvas.h"
#include "ModelTestShapes.h"

using Gdiplus::Color;
using Gdiplus::RectF;

namespace {

// Draws with 'paint' into a white 100 x 40 picture and answers the colour at each probe.
template <class Paint> std::vector<uint32_t> Probe(Paint paint, std::initializer_list<std::pair<int, int>> at,
                                                   bool printing = false) {
    Gdiplus::Bitmap bmp(100, 40);
    {
        // The inner block ends the device context and the graphics object before any pixel is read
        // from the bitmap.
        Gdiplus::Graphics g(&bmp);
        g.Clear(Color(Color::White));
        CDC dc(g.GetCairo());
        dc.SetPrinting(printing);
        paint(dc);
    }
    std::vector<uint32_t> colours;
    for (auto [x, y] : at) {
        Color c;
        bmp.GetPixel(x, y, &c);
        colours.push_back(c.GetValue());
    }
    return colours;
}

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// The square spans y 10 to 30 and x to x + 20, so a probe at y 20 and x + 10 hits its centre.
TestRect* Coloured(CDrawObj* owner, float x, uint32_t colour) {
    TestRect* r = MakeRect(owner, x, 10, 20, 20);
    r->m_fill.Edit().m_Brush.SetFillColor(Color(colour));
    return r;
}

}  // namespace

TEST(CanvasDraw, LayerDrawsVisibleFiguresAndOnPaperOnlyPrintableOnes) {
    CCanvas layer;
    layer.AppendMember(Coloured(&layer, 0, kRed));
    TestRect* hidden = Coloured(&layer, 30, kGreen);
    hidden->m_bVisible = 0;
    layer.AppendMember(hidden);
    TestRect* screenOnly = Coloured(&layer, 60, kBlue);
    screenOnly->m_bPrintable = 0;
    layer.AppendMember(screenOnly);

    const auto probes = {std::pair{10, 20}, std::pair{40, 20}, std::pair{70, 20}};
    auto draw = [&](CDC& dc) { layer.DrawLayer(&dc, 0, 0); };
    EXPECT_EQ(Probe(draw, probes), (std::vector<uint32_t>{kRed, kWhite, kBlue}));
    EXPECT_EQ(Probe(draw, probes, true), (std::vector<uint32_t>{kRed, kWhite, kWhite}));
    // The layer's own print flag overrides its figures' on paper, but the screen result stays as
    // it was.
    layer.m_bPrintable = 0;
    EXPECT_EQ(Probe(draw, probes, true), (std::vector<uint32_t>{kWhite, kWhite, kWhite}));
    EXPECT_EQ(Probe(draw, probes), (std::vector<uint32_t>{kRed, kWhite, kBlue}));
    layer.m_bVisible = 0;
    EXPECT_EQ(Probe(draw, probes), (std::vector<uint32_t>{kWhite, kWhite, kWhite}));
}

TEST(CanvasDraw, FiguresAreDrawnBottomFirstAndGroupsUnderTheirTransform) {
    CCanvas layer;
    auto* group = new CDrawCombo(&layer);
    group->AddObjects({Coloured(group, 0, kRed)});
    group->Scale(2.0, 1.0);  // the red square covers x 0 to 40
    layer.AppendMember(group);
    layer.AppendMember(Coloured(&layer, 30, kBlue));  // on top of the red one from x 30
    auto draw = [&](CDC& dc) {
        Gdiplus::Graphics g(dc.GetSafeHdc());
        layer.DrawObjects(&g);
    };
    // Unscaled, the red square would end at x 20, so red at 25 proves the group's transform; 35
    // lies under both squares and shows the later one, and blue ends at 50, leaving 55 white.
    EXPECT_EQ(Probe(draw, {{5, 20}, {25, 20}, {35, 20}, {55, 20}, {75, 20}}),
              (std::vector<uint32_t>{kRed, kRed, kBlue, kWhite, kWhite}));
}

TEST(CanvasDraw, AGroupDrawsOneFeedbackFrameAroundItsBounds) {
    CDrawCombo group;
    group.AddObjects({MakeRect(&group, 10, 10, 40, 20)});
    group.m_clrFrame = Color(kRed);
    group.m_clrFrameInner = Color(kBlue);
    group.m_nFrameStyle = 1;
    auto draw = [&](CDC& dc) { group.DrawFeedbackFrames(&dc); };
    // The bounds start at x 10: the probes take the left edge, the pixel just outside it and the
    // middle, which no frame may fill.
    const auto probes = {std::pair{10, 20}, std::pair{9, 20}, std::pair{30, 20}};
    group.Select(0);  // one thin frame in the frame colour
    const std::vector<uint32_t> thin = Probe(draw, probes);
    EXPECT_EQ(thin[0], kRed);
    EXPECT_EQ(thin[1], kWhite);
    EXPECT_EQ(thin[2], kWhite);
    group.m_bSelected = 1;  // the wide frame, the inner line over it
    const std::vector<uint32_t> wide = Probe(draw, probes);
    EXPECT_EQ(wide[0], kBlue);
    EXPECT_EQ(wide[1], kRed);
    EXPECT_EQ(wide[2], kWhite);
}
