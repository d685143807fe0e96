#include "ViewTestUtil.h"

namespace {

wxString U(const char* s) { return wxString::FromUTF8(s); }

// A figure whose drawn area is exactly the given box (a real figure adds its handles and pen).
class FixedBoundsFigure : public TestRect {
public:
    FixedBoundsFigure(CDrawObj* owner, Gdiplus::RectF box) : TestRect(owner), m_box(box) { SetBoundRect(box); }
    Gdiplus::RectF GetDrawBounds() const override { return m_box; }

private:
    Gdiplus::RectF m_box;
};

// The client is 800 x 600 and the page 820 x 1122, so the page fits at min(700 / 820, 500 / 1122).
struct ZoomCase {
    const char* text;
    const char* shown;  // the combo's text afterwards
    float zoom;         // the zoom afterwards (from 1.0)
};

const ZoomCase kTyped[] = {
    {"44", "44", 1.0f},            // below 45 %: nothing changes, the typed text stays
    {"10", "10", 1.0f},
    {"5000", "2000%", 20.0f},      // above 2000 %: 2000 %
    {"150", "150%", 1.5f},
    {"45%", "45%", 0.45f},
    {"2000", "2000%", 20.0f},
    {"abc", "abc", 1.0f},          // no number
    {"", "", 1.0f},
    {"-300", "-300", 1.0f},
    {"nan", "nan", 1.0f},
    {"inf", "inf", 1.0f},
    {"宽度", "85%", 700.0f / 820.0f},
    {"页", "45%", 500.0f / 1122.0f},
};

TEST_F(ViewTest, ZoomComboTexts) {
    for (const auto& c : kTyped) {
        SCOPED_TRACE(c.text);
        m_view->ZoomToPoint(CPoint(0, 0), 1.0f);
        EXPECT_EQ(m_view->ZoomByText(U(c.text)), U(c.shown));
        EXPECT_NEAR(m_view->GetZoomFactor(), c.zoom, 1e-4);
    }
}

TEST_F(ViewTest, FittingAnEmptyLayerOrNoSelectionKeepsTheZoom) {
    m_view->ZoomToPoint(CPoint(0, 0), 1.5f);
    EXPECT_EQ(m_view->ZoomByText(U("所有图形")), U("150%"));
    EXPECT_EQ(m_view->ZoomByText(U("当前选择")), U("150%"));
    EXPECT_FLOAT_EQ(m_view->GetZoomFactor(), 1.5f);
}

TEST_F(ViewTest, FittingAZeroSizeFigureKeepsTheZoom) {
    auto* dot = new FixedBoundsFigure(Layer(), Gdiplus::RectF(10, 10, 0, 0));
    Layer()->AddObject(dot);
    Layer()->AddToSelection(dot);
    m_view->ZoomToPoint(CPoint(0, 0), 1.5f);
    EXPECT_EQ(m_view->ZoomByText(U("当前选择")), U("150%"));
    EXPECT_EQ(m_view->ZoomByText(U("所有图形")), U("150%"));
    EXPECT_FLOAT_EQ(m_view->GetZoomFactor(), 1.5f);
}

TEST_F(ViewTest, FittingATinyFigureStopsAtThirty) {
    TestRect* r = AddRect(100, 40, 2, 2);
    Layer()->AddToSelection(r);
    EXPECT_EQ(m_view->ZoomByText(U("当前选择")), U("3000%"));
    EXPECT_FLOAT_EQ(m_view->GetZoomFactor(), 30.0f);
    // Centred on the figure.
    CPoint centre(400, 300);
    m_view->ClientToDoc(centre);
    EXPECT_EQ(centre, CPoint(101, 41));
}

TEST_F(ViewTest, FittingALineUsesItsOneSize) {
    // A horizontal line: width 200, height 0; the width decides.
    Layer()->AddObject(new FixedBoundsFigure(Layer(), Gdiplus::RectF(-100, 0, 200, 0)));
    EXPECT_EQ(m_view->ZoomByText(U("所有图形")), U("350%"));
}

TEST_F(ViewTest, ZoomKeepsHandlesTheirSizeOnScreen) {
    TestRect* r = AddRect(0, 0, 50, 50);
    Layer()->AddToSelection(r);
    m_view->ZoomByText(U("200"));
    EXPECT_FLOAT_EQ(m_view->GetMarkerHalfSize(), 1.5f);
    EXPECT_FLOAT_EQ(r->m_fHandleSize, 1.5f);
    EXPECT_FLOAT_EQ(Layer()->m_fHandleSize, 1.5f);
}

}  // namespace

namespace {

// Figures off the page (the canvas reaches 492 x 673 from the origin): fitting them into view zooms
// to them and shows them in the window, however far beyond the page they lie.
struct OffPageCase {
    const char* text;
    Gdiplus::RectF box;
};
const OffPageCase kOffPage[] = {
    {"所有图形", Gdiplus::RectF(2000, 1500, 200, 100)},
    {"当前选择", Gdiplus::RectF(-2600, -1800, 40, 30)},
    {"当前选择", Gdiplus::RectF(600, -40, 60, 80)},  // just right of the canvas
};

TEST_F(ViewTest, FittingFiguresOffThePageShowsThem) {
    for (const auto& c : kOffPage) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.box.X << ", " << c.box.Y);
        Layer()->m_lstSelection.clear();
        Layer()->DeleteAllMembers();
        m_view->ZoomToPoint(CPoint(0, 0), 1.0f);
        auto* figure = new FixedBoundsFigure(Layer(), c.box);
        figure->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(0xFF2040C0));
        Layer()->AddObject(figure);
        Layer()->AddToSelection(figure);
        m_view->ZoomByText(U(c.text));
        // The figure lies inside the window (near its middle; the scrolled area ends a margin beyond
        // it) and is painted there.
        CRect box(int(c.box.X), int(c.box.Y), int(c.box.X + c.box.Width), int(c.box.Y + c.box.Height));
        m_view->DocToClient(box);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, 800);
        EXPECT_LE(box.bottom, 600);
        auto picture = PaintClient();
        EXPECT_EQ(Pixel(*picture, (box.left + box.right) / 2, (box.top + box.bottom) / 2), 0x2040C0u);
    }
}

TEST_F(ViewTest, TheScrolledAreaGrowsToTheFiguresAndTheViewStaysStill) {
    const wxSize canvas(984, 1346);
    ASSERT_EQ(m_view->GetLogicalSize(), canvas);
    m_view->ZoomToPoint(CPoint(0, 0), 2.0f);
    CPoint corner(0, 0);
    m_view->ClientToDoc(corner);
    // A figure far right and above the page: the area reaches it (and as far the other way), the
    // window shows what it showed.
    TestRect* far = AddRect(3000, -2000, 100, 50);
    m_view->SetModified();
    const Gdiplus::RectF b = far->GetDrawBounds();
    const wxSize area = m_view->GetLogicalSize();
    const CPoint atPage = m_view->GetScrollPosition();
    EXPECT_GE(area.x / 2, b.X + b.Width + CDrawView::kFigureMargin);
    EXPECT_GE(area.y / 2, -b.Y + CDrawView::kFigureMargin);
    EXPECT_LE(area.x / 2, b.X + b.Width + CDrawView::kFigureMargin + 1);
    EXPECT_EQ(m_view->GetTotalSize(), wxSize(area.x * 2, area.y * 2));
    CPoint now(0, 0);
    m_view->ClientToDoc(now);
    EXPECT_EQ(now, corner);
    // Scrolled to the far corner, the window shows the figure.
    m_view->ScrollToPosition(CPoint(1 << 20, 0));
    CRect box(3000, -2000, 3100, -1950);
    m_view->DocToClient(box);
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, 800);
    EXPECT_LE(box.bottom, 600);
    // A second figure nearer the page changes nothing.
    TestRect* near = AddRect(-2500, 1200, 100, 50);
    m_view->SetModified();
    EXPECT_EQ(m_view->GetLogicalSize(), area);
    // The far one deleted while the window shows it, and the deletion undone: the window still shows
    // the same place.
    CPoint shown(0, 0);
    m_view->ClientToDoc(shown);
    ASSERT_EQ(Layer()->DeleteObjectById(far->m_guid, 1), 1);
    m_view->SetModified();
    CPoint after(0, 0);
    m_view->ClientToDoc(after);
    EXPECT_EQ(after, shown);
    ASSERT_EQ(Layer()->Undo(), 1);
    m_view->SetModified();
    after = CPoint(0, 0);
    m_view->ClientToDoc(after);
    EXPECT_EQ(after, shown);
    EXPECT_EQ(m_view->GetLogicalSize(), area);
    // With the window back at the page and the far one gone, the area shrinks to the second one's
    // reach.
    m_view->ScrollToPosition(atPage);
    ASSERT_EQ(Layer()->DeleteObjectById(far->m_guid, 1), 1);
    m_view->SetModified();
    const Gdiplus::RectF n = near->GetDrawBounds();
    EXPECT_EQ(m_view->GetLogicalSize(), wxSize(2 * (int(std::ceil(-n.X)) + CDrawView::kFigureMargin),
                                               2 * (int(std::ceil(n.Y + n.Height)) + CDrawView::kFigureMargin)));
    // Without them the area is the canvas again.
    Layer()->ClearSelection();  // (the undo selected the top figure)
    Layer()->DeleteAllMembers();
    m_view->SetModified();
    EXPECT_EQ(m_view->GetLogicalSize(), canvas);
}

}  // namespace
