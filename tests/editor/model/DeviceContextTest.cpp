#include <gtest/gtest.h>

#include "editor/model/DeviceContext.h"
#include "geometry/Edge2D.h"
#include "platform/Gdiplus.h"

using RazevoVari::Vuvuva2D;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000;

struct Probe {
    int x, y;
    uint32_t colour;
    const char* what;
};

}  // namespace

// The geometry draws through the view's device context: a segment in the red marking mode and one with
// the context's own pen, then an arc of a circle with its centre mark, into a white picture.
TEST(DeviceContext, GeometrySegmentsAndArcsInkTheirPixelsOnly) {
    Gdiplus::Bitmap bmp(64, 64);
    {
        Gdiplus::Graphics g(&bmp);
        g.Clear(Gdiplus::Color(kWhite));
        CDC dc(g.GetCairo());
        RazevoVari::LineSeg2D(Vuvuva2D(8, 10), Vuvuva2D(56, 10)).Draw(&dc, 1);
        RazevoVari::LineSeg2D(Vuvuva2D(8, 20), Vuvuva2D(56, 20)).Draw(&dc, 0);
        // Circle about (32, 44) of radius 14; the arc runs from its right point through the top
        // (32, 30) to its left point, and only that half is drawn.
        RazevoVari::Arc2D(Vuvuva2D(46, 44), Vuvuva2D(18, 44), Vuvuva2D(32, 30)).Draw(&dc, 0);
    }
    const Probe probes[] = {
        {8, 10, kRed, "first pixel of the marked segment"},
        {30, 10, kRed, "middle of the marked segment"},
        {55, 10, kRed, "last inked pixel of the marked segment"},
        {56, 10, kWhite, "the end point itself is left out"},
        {7, 10, kWhite, "before the segment"},
        {30, 9, kWhite, "above the segment"},
        {30, 11, kWhite, "below the segment"},
        {30, 20, kBlack, "the marking pen is put back: the next segment is black"},
        {30, 21, kWhite, "below the black segment"},
        {30, 42, kBlack, "corner of the centre mark"},
        {31, 43, kWhite, "inside of the centre mark"},
        {18, 43, kBlack, "arc at its left end"},
        {45, 43, kBlack, "arc at its right end"},
        {31, 30, kBlack, "arc at the top of the circle"},
        {22, 34, kBlack, "arc between the left end and the top"},
        {31, 57, kWhite, "bottom of the circle: not part of the arc"},
        {22, 53, kWhite, "lower left of the circle"},
        {25, 50, kWhite, "inside the circle"},
        {31, 59, kWhite, "outside the circle"},
    };
    for (const Probe& p : probes) {
        Gdiplus::Color c;
        bmp.GetPixel(p.x, p.y, &c);
        EXPECT_EQ(c.GetValue(), p.colour) << p.what << " (" << p.x << ", " << p.y << ")";
    }
}
