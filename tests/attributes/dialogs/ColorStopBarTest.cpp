/*
 * Drives the gradient stop bar without a window: mouse calls go straight into the model, and the
 * tests read back its stop positions, its colours and the messages kept by the fake host. A drag
 * needs a press on a marker to choose the stop, then moves, then a release. Pixels become
 * fractions of the client width. Style 1 works on m_DcRealArray where the multi-colour bar uses
 * m_RealArray.
 */
#include <gtest/gtest.h>

#include "attributes/dialogs/ColorStopBar.h"
#include "attributes/records/CustomStruct.h"
#include "tests/attributes/dialogs/FakeHost.h"

namespace {

// At 200 pixels wide one pixel is 0.005, so the stops at 0.15, 0.30, 0.45 and 0.60 sit at x = 30,
// 60, 90 and 120.
const CRect kClient(0, 0, 200, 30);  // markers in rows 20..29

// m_host points at a member of the same object, so a Bar is used where it was built and not
// copied.
struct Bar : CCustomAdjustModel {
    FakeHost host;
    Bar() { m_host = &host; }
};

}  // namespace

// The marker at 0.15 answers at x = 30 and 31 but no longer at 28 or 33. The end stops at 0 and 1
// show no size cursor.
TEST(ColorStopBar, CursorOverInnerMarkersOnly) {
    Bar bar;
    struct Case { int x; bool size; };
    const Case cases[] = {{0, false}, {1, false}, {199, false}, {30, true}, {31, true}, {28, false}, {33, false}};
    for (const Case& c : cases) {
        bar.OnMouseMove(CPoint(c.x, 25), kClient);
        EXPECT_EQ(bar.host.sizeCursor, c.size) << c.x;
        EXPECT_EQ(bar.m_nDragStop, -1);  // hovering never chooses a stop to drag
    }
    bar.OnMouseMove(CPoint(30, 10), kClient);  // above the marker row
    EXPECT_FALSE(bar.host.sizeCursor);
}

// Once a stop is chosen the row no longer matters, so moves at y = 5 still drag. x = 100 of 200 is
// 0.5, which goes out as 500 thousandths in wParam with the stop's index in lParam.
TEST(ColorStopBar, DragBetweenNeighbours) {
    Bar bar;
    bar.OnLButtonDown(CPoint(90, 25), kClient);  // the stop at 0.45
    EXPECT_EQ(bar.m_nDragStop, 3);
    bar.OnMouseMove(CPoint(100, 5), kClient);
    ASSERT_EQ(bar.host.Of(WM_ATTR_CHANGESTOP).size(), 1u);
    EXPECT_EQ(bar.host.Of(WM_ATTR_CHANGESTOP)[0].wParam, 500);
    EXPECT_EQ(bar.host.Of(WM_ATTR_CHANGESTOP)[0].lParam, 3);
    EXPECT_FALSE(bar.host.Of(WM_ATTR_CHANGESTOP)[0].posted);
    // A stop must stay strictly between its neighbours: 130 / 200 = 0.65 passes 0.60, and 60 / 200
    // = 0.30 equals the left one. A refused move sends nothing and leaves the position at 0.5.
    bar.OnMouseMove(CPoint(130, 5), kClient);  // past the stop at 0.60: refused
    bar.OnMouseMove(CPoint(60, 5), kClient);   // onto the stop at 0.30: refused
    EXPECT_EQ(bar.host.Of(WM_ATTR_CHANGESTOP).size(), 1u);
    EXPECT_FLOAT_EQ(bar.m_RealArray[3], 0.5f);
    bar.OnLButtonUp();
    EXPECT_EQ(bar.m_nDragStop, -1);
    EXPECT_FALSE(bar.host.captured);
}

// Hovering must leave no stop chosen. If it did, the press on the band and the move to x = 20
// would drag stop 1 from 0.15 to 0.10.
TEST(ColorStopBar, PressAwayFromMarkersDragsNothing) {
    Bar bar;
    bar.OnMouseMove(CPoint(30, 25), kClient);     // passes over the stop at 0.15
    bar.OnLButtonDown(CPoint(150, 5), kClient);   // then presses on the band
    bar.OnMouseMove(CPoint(20, 5), kClient);
    EXPECT_TRUE(bar.host.Of(WM_ATTR_CHANGESTOP).empty());
    EXPECT_FLOAT_EQ(bar.m_RealArray[1], 0.15f);
}

// The bar keeps 4567 / 10000 = 0.4567 as it is, while the message carries whole thousandths cut
// down from 456.7, so the page's figure is coarser than the bar's.
TEST(ColorStopBar, ExactPositionKeptWhilePageGetsThousandths) {
    Bar bar;
    const CRect wide(0, 0, 10000, 30);
    bar.OnLButtonDown(CPoint(4500, 25), wide);
    ASSERT_EQ(bar.m_nDragStop, 3);
    bar.OnMouseMove(CPoint(4567, 5), wide);
    EXPECT_FLOAT_EQ(bar.m_RealArray[3], 0.4567f);
    EXPECT_EQ(bar.host.Of(WM_ATTR_CHANGESTOP)[0].wParam, 456);
}

TEST(ColorStopBar, ZeroWidthMovesNothing) {
    Bar bar;
    // The drag state is set by hand so that only the zero width can stop the move. Drag has to
    // give up before it divides by that width.
    bar.m_nDragStop = 3;
    bar.host.captured = true;
    EXPECT_FALSE(bar.Drag(CPoint(0, 0), CRect(0, 0, 0, 30)));
    EXPECT_TRUE(bar.host.messages.empty());
}

// This style has four markers, and index 1 is the focus. 40 / 200 moves it to 0.2, while 180 / 200
// = 0.9 would cross the marker at 0.8 and is refused.
TEST(ColorStopBar, TwoColourMarkers) {
    Bar bar;
    bar.m_Style = 1;
    bar.OnLButtonDown(CPoint(100, 25), kClient);  // focus marker at 0.5
    EXPECT_EQ(bar.m_nDragStop, 1);
    EXPECT_TRUE(bar.Drag(CPoint(40, 0), kClient));
    EXPECT_FLOAT_EQ(bar.m_DcRealArray[1], 0.2f);
    EXPECT_FALSE(bar.Drag(CPoint(180, 0), kClient));  // not past the scale marker at 0.8
    bar.OnLButtonUp();
    bar.OnLButtonDown(CPoint(0, 25), kClient);  // the marker at 0 can be dragged
    EXPECT_EQ(bar.m_nDragStop, 0);
    EXPECT_TRUE(bar.Drag(CPoint(10, 0), kClient));
    bar.OnLButtonUp();
    // The press still chooses index 3, so it is Drag that refuses to move the last marker, not the
    // hit test.
    bar.OnLButtonDown(CPoint(199, 25), kClient);  // the one at 1.0 cannot
    EXPECT_EQ(bar.m_nDragStop, 3);
    EXPECT_FALSE(bar.Drag(CPoint(150, 0), kClient));
}

TEST(ColorStopBar, DoubleClickDeletesTheLeftStopOfTheSegment) {
    {
        Bar bar;
        // x = 70 is 0.35, inside the segment from stop 2 to stop 3, so stop 2 goes. Its colour
        // goes with it, since both arrays must keep the same length.
        bar.OnLButtonDblClk(CPoint(70, 5), kClient);  // between 0.30 and 0.45
        ASSERT_EQ(bar.host.Of(WM_ATTR_DELETESTOP).size(), 1u);
        EXPECT_EQ(bar.host.Of(WM_ATTR_DELETESTOP)[0].wParam, 2);
        EXPECT_TRUE(bar.host.Of(WM_ATTR_DELETESTOP)[0].posted);
        EXPECT_EQ(bar.m_RealArray, (std::vector<float>{0, 0.15f, 0.45f, 0.60f, 0.75f, 0.80f, 1.0f}));
        EXPECT_EQ(bar.m_ColorArray.size(), 7u);
    }
    {
        Bar bar;
        // x = 10 is 0.05. When stop 0 goes, the stop from 0.15 becomes the first and is pulled to
        // 0, so the gradient still starts at the left edge; it keeps its own colour.
        bar.OnLButtonDblClk(CPoint(10, 5), kClient);  // between 0 and 0.15: the first goes
        EXPECT_EQ(bar.host.Of(WM_ATTR_DELETESTOP)[0].wParam, 0);
        EXPECT_EQ(bar.m_RealArray.front(), 0.0f);
        EXPECT_EQ(bar.m_RealArray[1], 0.30f);
        EXPECT_EQ(bar.m_ColorArray.front().GetValue(), 0xFFFFA500u);
    }
    {
        Bar bar;
        bar.m_ColorArray.resize(2);
        bar.m_RealArray = {0, 1};
        bar.OnLButtonDblClk(CPoint(100, 5), kClient);  // two stops always remain
        EXPECT_TRUE(bar.host.messages.empty());
        bar.m_Style = 2;
        bar.OnLButtonDblClk(CPoint(100, 5), kClient);
        EXPECT_TRUE(bar.host.messages.empty());
    }
}

// The record follows the same rule as the bar when its first stop is removed.
TEST(ColorStopBar, DeletingTheFirstStopOfTheRecordResetsTheNext) {
    CustomStruct record;
    DeleteStop(record, 0);
    ASSERT_EQ(record.GetRealArray()->size(), 7u);
    EXPECT_EQ(record.GetRealArray()->front(), 0.0f);
    EXPECT_EQ(record.GetColorArray()->front().GetValue(), 0xFFFFA500u);
    // The index counts in the shortened list 0, 0.30, 0.45 and so on, so 0.45 is removed. Index 9
    // then lies past the six stops left and throws.
    DeleteStop(record, 2);  // others keep their positions
    EXPECT_EQ(*record.GetRealArray(), (std::vector<float>{0, 0.30f, 0.60f, 0.75f, 0.80f, 1.0f}));
    EXPECT_THROW(DeleteStop(record, 9), std::invalid_argument);
}

TEST(ColorStopBar, AddingColours) {
    Bar bar;
    bar.AddColorNext(Gdiplus::Color(0xFF112233));
    ASSERT_EQ(bar.m_RealArray.size(), 9u);
    // Adding a colour spreads the stops anew: with nine of them the first eight sit at i / 9 and
    // the last is pinned to 1.0, so earlier positions are lost and the final gap is 2 / 9.
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(bar.m_RealArray[size_t(i)], float(i) / 9);
    EXPECT_EQ(bar.m_RealArray.back(), 1.0f);
    EXPECT_EQ(bar.m_ColorArray.back().GetValue(), 0xFF112233u);
    Bar triangle;
    // In style 1 the two calls replace m_PatternColor and m_FillColor, and the list of stops stays
    // at eight.
    triangle.m_Style = 1;
    triangle.AddColorNext(Gdiplus::Color(0xFF445566));
    EXPECT_EQ(triangle.m_PatternColor.GetValue(), 0xFF445566u);
    EXPECT_EQ(triangle.m_RealArray.size(), 8u);
    triangle.AddColorPrev(Gdiplus::Color(0xFF000011));
    EXPECT_EQ(triangle.m_FillColor.GetValue(), 0xFF000011u);
}

TEST(ColorStopBar, Painting) {
    Bar bar;
    auto p = DialogPaint::Render(200, 30, [&](Gdiplus::Graphics& g, const CRect& rc) { bar.Paint(g, rc); });
    // x = 90 is the stop at 0.45, read once in the band at y = 5 and once in the marker row at y =
    // 25.
    const Gdiplus::Color left(PixelAt(*p, 0, 5)), green(PixelAt(*p, 90, 5)), marker(PixelAt(*p, 90, 25));
    EXPECT_GT(left.GetR(), 240);
    EXPECT_LT(left.GetB(), 20);
    EXPECT_LT(green.GetR(), 20);
    EXPECT_GT(green.GetG(), 110);
    EXPECT_EQ(marker.GetValue(), green.GetValue());        // the marker shows the band's colour
    EXPECT_EQ(PixelAt(*p, 50, 25), 0xFFFFFFFFu);           // white between markers

    bar.m_Style = 3;
    auto white = DialogPaint::Render(200, 30, [&](Gdiplus::Graphics& g, const CRect& rc) { bar.Paint(g, rc); });
    EXPECT_EQ(PixelAt(*white, 100, 5), 0xFFFFFFFFu);
    bar.m_Style = 1;
    bar.m_DcRealArray = {0, 0.5f};  // too few blend values: the band stays white, nothing throws
    auto shortBlend = DialogPaint::Render(200, 30, [&](Gdiplus::Graphics& g, const CRect& rc) { bar.Paint(g, rc); });
    EXPECT_EQ(PixelAt(*shortBlend, 100, 5), 0xFFFFFFFFu);
}
