#include "ViewTestUtil.h"

namespace {

// The canvas of a new drawing is 984 x 1346 (page 820 x 1122); the view's logical size is the canvas.
struct ConversionCase {
    const char* name;
    wxSize client;
    float zoom;
    CPoint scroll;  // asked for; kept within range
    CPoint clientPt;
    CPoint docPt;
};

const ConversionCase kCases[] = {
    {"zoom 1, top left", {800, 600}, 1.0f, {0, 0}, {0, 0}, {-492, -673}},
    {"zoom 1, centre of the canvas", {800, 600}, 1.0f, {0, 0}, {492, 673}, {0, 0}},
    {"zoom 1, scrolled", {800, 600}, 1.0f, {100, 50}, {0, 0}, {-392, -623}},
    {"zoom 1, scrolled to the end", {800, 600}, 1.0f, {5000, 5000}, {800, 600}, {492, 673}},
    {"zoom 2, top left", {800, 600}, 2.0f, {0, 0}, {10, 10}, {-487, -668}},
    {"zoom 2, halves round away from zero", {800, 600}, 2.0f, {0, 0}, {11, 13}, {-486, -666}},
    {"zoom 2, scrolled", {800, 600}, 2.0f, {984, 1346}, {0, 0}, {0, 0}},
    {"zoom 0.5, centred across", {800, 600}, 0.5f, {0, 0}, {154, 0}, {-492, -673}},
    {"zoom 0.5, centre across", {800, 600}, 0.5f, {0, 0}, {400, 0}, {0, -673}},
    {"zoom 1, centred on both axes", {1200, 1500}, 1.0f, {300, 300}, {108, 77}, {-492, -673}},
    {"zoom 1, centred, middle", {1200, 1500}, 1.0f, {0, 0}, {600, 750}, {0, 0}},
};

TEST_F(ViewTest, ClientAndDocumentPointsAtZoomsAndScrollPositions) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_view->SetClientSize(c.client);
        m_view->ZoomToPoint(CPoint(0, 0), c.zoom);
        m_view->ScrollToPosition(c.scroll);
        CPoint p = c.clientPt;
        m_view->ClientToDoc(p);
        EXPECT_EQ(p, c.docPt);
        // Back to the client: the same point (the document point is a whole unit here).
        CRect r(c.docPt.x, c.docPt.y, c.docPt.x, c.docPt.y);
        m_view->DocToClient(r);
        if (c.zoom >= 1.0f) {
            EXPECT_NEAR(r.left, c.clientPt.x, c.zoom / 2 + 0.5f);
            EXPECT_NEAR(r.top, c.clientPt.y, c.zoom / 2 + 0.5f);
        }
    }
}

TEST_F(ViewTest, ScrollPositionStaysWithinTheScrollableArea) {
    m_view->SetClientSize(wxSize(800, 600));
    m_view->ZoomToPoint(CPoint(0, 0), 1.0f);
    m_view->ScrollToPosition(CPoint(-10, 99999));
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(0, 1346 - 600));
    m_view->SetClientSize(wxSize(2000, 2000));  // larger than the canvas: nothing to scroll
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(0, 0));
}

TEST_F(ViewTest, InitialUpdateShowsThePageAndZoomCentresOnThePoint) {
    // The initial update scrolled to ((canvas - page) / 2, canvas - page) of the canvas.
    auto* view = new CDrawView;
    view->SetDocument(m_doc);
    view->SetClientSize(wxSize(400, 300));
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetScrollPosition(), CPoint((984 - 820) / 2, 1346 - 1122));
    view->ZoomToPoint(CPoint(100, -50), 2.0f);
    CPoint centre(200, 150);
    view->ClientToDoc(centre);
    EXPECT_EQ(centre, CPoint(100, -50));
    m_doc->GetViews().DeleteObject(view);
    view->SetDocument(nullptr);
    delete view;
}

TEST_F(ViewTest, RectangleConversionsConvertBothCorners) {
    m_view->SetClientSize(wxSize(800, 600));
    m_view->ZoomToPoint(CPoint(0, 0), 2.0f);
    m_view->ScrollToPosition(CPoint(984 - 400, 1346 - 300));
    CRect r(-10, -20, 30, 40);
    m_view->DocToClient(r);
    EXPECT_EQ(r, CRect(380, 260, 460, 380));
    m_view->ClientToDocRect(r);
    EXPECT_EQ(r, CRect(-10, -20, 30, 40));
    float x = 401.9f, y = 301.2f;
    m_view->ClientToDocF(x, y);  // truncated to (401, 301) first
    EXPECT_FLOAT_EQ(x, 1.0f);    // 0.5 rounds away from zero
    EXPECT_FLOAT_EQ(y, 1.0f);
}

}  // namespace
