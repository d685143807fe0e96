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
