/*
 * Drives the centre picker and the angle dial without a real window, by calling their mouse
 * handlers with points and a client rectangle. A fake host takes the window's place and records
 * capture, focus and the messages that leave the model. A press takes the capture, moves count
 * only during a drag, and the release reports the final value. Painting is checked on rendered
 * bitmaps.
 */
#include <gtest/gtest.h>

#include "attributes/dialogs/Pickers.h"
#include "tests/attributes/dialogs/FakeHost.h"

TEST(CenterPoint, PercentOfTheWidthTruncatedAndClamped) {
    const CRect client(0, 0, 90, 60);
    struct Case { int x, y; float cx, cy; };
    // 44 of 90 is 48.9 percent, cut to 48. The vertical value uses the height, so 30 of 60 is 50.
    // Points outside the client area are held at 0 or 100.
    const Case cases[] = {{44, 30, 48, 50}, {-20, -5, 0, 0}, {200, 61, 100, 100}, {90, 60, 100, 100}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        CCenterPointModel m;
        m.MoveCentre(CPoint(c.x, c.y), client);
        EXPECT_EQ(m.m_FillXCenter, c.cx) << c.x;
        EXPECT_EQ(m.m_FillYCenter, c.cy) << c.y;
    }
}

TEST(CenterPoint, ZeroSizedPickerKeepsItsCentre) {
    CCenterPointModel m;
    // A zero width or height cannot be divided by, so the starting centre of 50, 50 must survive
    // the move.
    m.MoveCentre(CPoint(10, 10), CRect(0, 0, 0, 0));
    EXPECT_EQ(m.m_FillXCenter, 50);
    EXPECT_EQ(m.m_FillYCenter, 50);
}

TEST(CenterPoint, DragPostsAndReleaseSends) {
    FakeHost host;
    CCenterPointModel m;
    m.m_host = &host;
    const CRect client(0, 0, 90, 90);
    m.OnMouseMove(CPoint(10, 10), client);  // no capture: nothing
    EXPECT_TRUE(host.messages.empty());
    m.OnLButtonDown(CPoint(44, 9), client);
    m.OnMouseMove(CPoint(45, 90), client);
    // The release takes no point. It repeats the centre stored by the last move: 45 of 90 and 90
    // of 90, which is 50 and 100.
    m.OnLButtonUp();
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_TRUE(host.messages[0].posted);
    EXPECT_EQ(host.messages[0].wParam, 48);
    EXPECT_EQ(host.messages[0].lParam, 10);
    EXPECT_TRUE(host.messages[1].posted);
    EXPECT_FALSE(host.messages[2].posted);  // the release is sent
    EXPECT_EQ(host.messages[2].wParam, 50);
    EXPECT_EQ(host.messages[2].lParam, 100);
    EXPECT_FALSE(host.captured);
    m.OnLButtonUp();  // without the capture: nothing more
    EXPECT_EQ(host.messages.size(), 3u);
}

TEST(CenterPoint, Painting) {
    CCenterPointModel m;
    m.m_FillType = 61;
    auto black = DialogPaint::Render(80, 80, [&](Gdiplus::Graphics& g, const CRect& rc) { m.Paint(g, rc); });
    EXPECT_EQ(PixelAt(*black, 40, 40), 0xFF000000u);
    m.m_FillType = 62;
    m.m_FillXCenter = 25;
    m.m_FillYCenter = 25;
    auto grad = DialogPaint::Render(80, 80, [&](Gdiplus::Graphics& g, const CRect& rc) { m.Paint(g, rc); });
    // A centre of 25 percent in an 80 pixel picture lies at pixel 20.
    const Gdiplus::Color centre(PixelAt(*grad, 20, 20)), corner(PixelAt(*grad, 79, 79));
    EXPECT_GT(centre.GetR(), 230);  // the centre colour (white) at the chosen point
    EXPECT_LT(corner.GetR(), 40);   // the surround colour (blue) at the rim
    EXPECT_GT(corner.GetB(), 200);
}

TEST(RotAngle, AnglesClockwiseFromTwelve) {
    const CRect client(0, 0, 201, 201);  // middle (100, 100)
    struct Case { int x, y, degrees; };
    // At (99, 0) the direction is about 359.4 degrees, just short of a full turn, and is cut to
    // 359; at (101, 0) it is about 0.6 and becomes 0. Points outside the client area still give a
    // direction.
    const Case cases[] = {{100, 0, 0}, {200, 100, 90}, {100, 200, 180}, {0, 100, 270}, {99, 0, 359}, {101, 0, 0},
                          {200, 0, 45}, {-50, 100, 270}};
    for (const Case& c : cases) EXPECT_EQ(int(CRotAngleModel::AngleOf(CPoint(c.x, c.y), client)), c.degrees) << c.x << "," << c.y;
}

TEST(RotAngle, DragOnlyFromTheNeedle) {
    FakeHost host;
    CRotAngleModel m;
    m.m_host = &host;
    m.m_RotAngle = 30;
    const CRect client(0, 0, 101, 101);
    // Away from the needle: capture and focus, but no turning; the release sends the old angle.
    m.OnLButtonDown(CPoint(90, 90), client);
    EXPECT_TRUE(host.captured);
    EXPECT_TRUE(host.focused);
    m.OnMouseMove(CPoint(100, 50), client);
    EXPECT_EQ(m.m_RotAngle, 30);
    m.OnLButtonUp();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].wParam, 30);

    // On the needle (turned 90 degrees, pointing right): the drag turns it.
    host.messages.clear();
    m.m_RotAngle = 90;
    // With the middle at (50, 50), a needle at 90 degrees covers (80, 50), while (50, 20) lies in
    // the direction of 0 degrees and misses it.
    EXPECT_TRUE(m.OnNeedle(CPoint(80, 50), client));
    EXPECT_FALSE(m.OnNeedle(CPoint(50, 20), client));
    m.OnLButtonDown(CPoint(80, 50), client);
    m.OnMouseMove(CPoint(50, 100), client);
    EXPECT_EQ(m.m_RotAngle, 180);
    m.OnLButtonUp();
    // One message comes from the move and one from the release; the press itself reports nothing.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].type, WM_ATTR_ROTANGLE);
    EXPECT_EQ(host.messages[0].wParam, 180);
    EXPECT_EQ(m.m_bDragging, 0);
}

TEST(RotAngle, NeedlePointsAtItsAngle) {
    CRotAngleModel m;
    m.m_RotAngle = 90;
    auto p = DialogPaint::Render(101, 101, [&](Gdiplus::Graphics& g, const CRect& rc) { m.Paint(g, rc); });
    const Gdiplus::Color right(PixelAt(*p, 75, 50)), up(PixelAt(*p, 40, 25));
    EXPECT_GT(right.GetR(), 150);
    EXPECT_LT(right.GetG(), 80);
    EXPECT_EQ(up.GetValue(), 0xFFFFFFFFu);  // white where the needle does not point
}
