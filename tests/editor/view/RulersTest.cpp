// The rulers' logic without a display: which strip a state reaches and what it does there, where the
// pointer line may stand, the scale at several zooms and units, and what the view hands over.
#include "ViewTestUtil.h"

#include "editor/view/Rulers.h"

namespace {

// Mode 1 goes to the vertical strip alone and 2 to the horizontal one alone; any other number
// tried, 0 and 7 included, goes to both. The vectors are compared whole, so the horizontal strip
// has to come first.
TEST(RulerRouting, ModesReachTheirStripsInOrder) {
    const struct {
        int mode;
        std::vector<bool> strips;  // true: horizontal
    } cases[] = {{1, {false}}, {2, {true}}, {3, {true, false}}, {0, {true, false}}, {7, {true, false}}};
    for (const auto& c : cases) EXPECT_EQ(RulerRoute(c.mode), c.strips) << c.mode;
}

// A strip's own mode is 2 for the horizontal and 1 for the vertical one. Mode 3 paints the pointer
// line in either, and what is left, mode 0 or the other strip's mode, ends in a repaint.
TEST(RulerRouting, EachStripPaintsTheLineDrawsItsOwnModeAndRepaintsOnOthers) {
    const struct {
        int mode;
        bool horizontal;
        RulerAction action;
    } cases[] = {
        {3, true, RulerAction::kPointerLine}, {3, false, RulerAction::kPointerLine}, {2, true, RulerAction::kDraw},
        {2, false, RulerAction::kRepaint},    {1, false, RulerAction::kDraw},       {1, true, RulerAction::kRepaint},
        {0, true, RulerAction::kRepaint},     {0, false, RulerAction::kRepaint},
    };
    for (const auto& c : cases) EXPECT_EQ(RulerActionFor(c.mode, c.horizontal), c.action) << c.mode << c.horizontal;
}

// The limit is the canvas side times the zoom, and the limit itself still counts as inside: 1000 *
// 0.5 lets x = 500 through and stops 501. Each strip looks at its own coordinate only, hence the
// 9999 in the other one.
TEST(RulerLine, StopsAtTheZoomedCanvas) {
    RulerState s;
    s.canvasWidth = 1000;
    s.canvasHeight = 800;
    const struct {
        float zoom;
        bool horizontal;
        int x, y;
        bool allowed;
    } cases[] = {
        {0.5f, true, 500, 9999, true}, {0.5f, true, 501, 0, false},  {0.5f, false, 9999, 400, true},
        {0.5f, false, 0, 401, false},  {2.0f, true, 2000, 0, true},  {2.0f, true, 2001, 0, false},
        {2.0f, false, 0, 1600, true},  {2.0f, false, 0, 1601, false}, {1.0f, true, 0, 0, true},
    };
    for (const auto& c : cases) {
        s.zoom = c.zoom;
        EXPECT_EQ(RulerLineAllowed(s, c.horizontal, c.x, c.y), c.allowed) << c.zoom << " " << c.x << " " << c.y;
    }
}

// Canvas and page are square and both scroll positions equal, so the two strips must get the same
// scale. The unit has to be one the table knows, as the lookup's result is used without a check.
RulerState ScaleState(float zoom, int unit, int scroll) {
    RulerState s;
    s.canvasWidth = s.canvasHeight = 1000;
    s.pageWidth = s.pageHeight = 800;
    s.zoom = zoom;
    s.unit = unit;
    s.unitScale = RulerUnitByNumber(unit)->scale;
    s.scrollX = s.scrollY = scroll;
    return s;
}

// The major step is counted in units, so its length on the screen is step * scale * zoom: 20 * 1 *
// 4 = 80 pixels for pixels at 400 %, 5 * 37.8 * 0.5 = 94.5 for centimetres at 50 %. Labels in
// these cases stand 50 to 96 pixels apart.
TEST(RulerScale, StepsFollowZoomAndUnit) {
    const struct {
        float zoom;
        int unit;
        double major;
        int divisions;
    } cases[] = {
        {1.0f, 2, 2.0, 4},  // centimetres: 37.8 px each, labels every 2 cm, ticks every half
        {1.0f, 3, 1.0, 10}, // inches: 96 px each
        {1.0f, 1, 50.0, 5}, // pixels
        {4.0f, 1, 20.0, 4},
        {0.5f, 2, 5.0, 5},
        {8.0f, 3, 0.1, 10}, // 76.8 px per tenth of an inch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " unit " << c.unit);
        const RulerScale s = MakeRulerScale(ScaleState(c.zoom, c.unit, 0), true, 600);
        EXPECT_NEAR(s.majorStep, c.major, 1e-9);
        EXPECT_EQ(s.minorDivisions, c.divisions);
        EXPECT_NEAR(s.pixelsPerUnit, RulerUnitByNumber(c.unit)->scale * c.zoom, 1e-9);
    }
}

// The origin is in strip pixels: the page's offset within the zoomed canvas, less the scroll
// position, plus half the spare room when the canvas is shorter than the view.
TEST(RulerScale, ZeroStandsAtThePageCornerWhereverTheViewScrolls) {
    const struct {
        float zoom;
        int scroll, viewLength;
        double origin;
    } cases[] = {
        {1.0f, 100, 600, 0},     // (500 - 400) - 100
        {2.0f, 300, 600, -100},  // (1000 - 800) - 300
        {0.5f, 0, 600, 100},     // the content is centred: (600 - 500) / 2 + 250 - 200
        {1.0f, 0, 600, 100},
    };
    for (const auto& c : cases) {
        RulerState s = ScaleState(c.zoom, 1, c.scroll);
        EXPECT_NEAR(MakeRulerScale(s, true, c.viewLength).origin, c.origin, 1e-9) << c.zoom << " " << c.scroll;
        EXPECT_NEAR(MakeRulerScale(s, false, c.viewLength).origin, c.origin, 1e-9);
    }
}

// Ticks stand majorStep / minorDivisions apart, here 0.5 cm or 18.9 pixels, each rounded from its
// exact place so that errors do not add up: 2.5 cm is 94.49 and gives 94. Size 2 marks a major
// step, 1 the middle between two, 0 the rest; the next tick, at 113, is past the strip.
TEST(RulerScale, TicksCoverTheStripFromTheOrigin) {
    RulerScale cm;
    cm.origin = 0;
    cm.pixelsPerUnit = 37.79527559055118;
    cm.majorStep = 2;
    cm.minorDivisions = 4;
    const std::vector<RulerTick> ticks = RulerTicks(cm, 100);
    const struct {
        int position, size;
        double value;
    } expected[] = {{0, 2, 0}, {19, 0, 0.5}, {38, 1, 1}, {57, 0, 1.5}, {76, 2, 2}, {94, 0, 2.5}};
    // Has to stop the test on a mismatch, since the loop indexes the expected table by the ticks'
    // count.
    ASSERT_EQ(ticks.size(), std::size(expected));
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].position, expected[i].position) << i;
        EXPECT_EQ(ticks[i].size, expected[i].size) << i;
        EXPECT_NEAR(ticks[i].value, expected[i].value, 1e-9) << i;
    }
    // The page corner left of the strip: the values go on from there.
    RulerScale px;
    // Pixel 0 is 30 units past the corner, so with a tick every 10 units the five are 30 to 70 at
    // pixels 0 to 40, and the major one at 50 comes third.
    px.origin = -30;
    px.majorStep = 50;
    px.minorDivisions = 5;
    const std::vector<RulerTick> shifted = RulerTicks(px, 45);
    ASSERT_EQ(shifted.size(), 5u);
    EXPECT_EQ(shifted[0].position, 0);
    EXPECT_NEAR(shifted[0].value, 30, 1e-9);
    EXPECT_EQ(shifted[2].size, 2);
    EXPECT_NEAR(shifted[2].value, 50, 1e-9);
    EXPECT_TRUE(RulerTicks(px, 0).empty());
}

// A value that rounds to zero loses its minus sign too, and only zeros after the decimal point are
// dropped: 1200 keeps its own.
TEST(RulerScale, LabelsDropTrailingZeros) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0"}, {2.5, "2.5"}, {-0.0001, "0"}, {0.30000001, "0.3"}, {1200, "1200"}, {-2, "-2"}, {0.25, "0.25"}};
    for (const auto& c : cases) EXPECT_EQ(RulerLabel(c.value), c.text) << c.value;
}

// The scales are pixels per unit at 96 to the inch, so a centimetre is 96 / 2.54. A name or number
// outside the table gives null, which callers have to check for.
TEST(RulerUnits, NamesOfTheUnitCombo) {
    const struct {
        const char* name;
        int unit;
        double scale;
    } cases[] = {{"像素", 1, 1.0}, {"厘米", 2, 37.79527559055118}, {"英寸", 3, 96.0}};
    for (const auto& c : cases) {
        const RulerUnitInfo* u = RulerUnitByName(wxString::FromUTF8(c.name));
        ASSERT_NE(u, nullptr) << c.name;
        EXPECT_EQ(u->unit, c.unit);
        EXPECT_DOUBLE_EQ(u->scale, c.scale);
    }
    EXPECT_EQ(RulerUnitByName(wxString::FromUTF8("米")), nullptr);
    EXPECT_EQ(RulerUnitByNumber(0), nullptr);
}

// Records what the view hands to its child frame.
struct RecordingHost : IRulerHost {
    void ForwardToRulers(bool show) override { shown.push_back(show); }
    // Keeps a copy of every state in the order sent, so a test can look at the whole sequence
    // after the call.
    void SetRulerState(const RulerState& state) override { states.push_back(state); }
    std::vector<bool> shown;
    std::vector<RulerState> states;
};

// The recorded states are cleared before each step that counts them, so a count belongs to one
// action: a pointer move sends one state with mode 3, a zoom or a scroll sends two.
TEST_F(ViewTest, TheViewFeedsItsRulersOnMovesZoomScrollingAndUnitChanges) {
    // The initial update made centimetres the unit.
    EXPECT_EQ(m_view->GetRulerUnit(), 2);
    EXPECT_DOUBLE_EQ(m_view->GetRulerUnitScale(), 37.79527559055118);
    RecordingHost host;
    m_view->SetRulerHost(&host);

    m_view->OnMouseMove(0, CPoint(120, 80));
    ASSERT_EQ(host.states.size(), 1u);
    // Refers into the host's vector, so it must not be used once the states are cleared or another
    // one is added.
    const RulerState& move = host.states.back();
    EXPECT_EQ(move.mode, 3);
    EXPECT_EQ(move.pointerX, 120);
    EXPECT_EQ(move.pointerY, 80);
    EXPECT_EQ(move.scrollX, 82);  // (984 - 820) / 2
    EXPECT_EQ(move.scrollY, 224); // 1346 - 1122
    EXPECT_EQ(move.pageWidth, 820);
    EXPECT_EQ(move.canvasHeight, 1346);
    EXPECT_EQ(move.unit, 2);
    EXPECT_FLOAT_EQ(move.zoom, 1.0f);

    host.states.clear();
    m_view->ZoomByText("200%");
    ASSERT_EQ(host.states.size(), 2u);
    EXPECT_EQ(host.states[0].mode, 1);
    EXPECT_EQ(host.states[1].mode, 2);
    EXPECT_FLOAT_EQ(host.states[1].zoom, 2.0f);
    // The state must carry the scroll position as it is after the zoom, or the ruler's zero would
    // part from the page corner.
    EXPECT_EQ(host.states[1].scrollX, m_view->GetScrollPosition().x);

    host.states.clear();
    const CPoint before = m_view->GetScrollPosition();
    ASSERT_TRUE(m_view->OnScrollBy(10, 0));
    ASSERT_EQ(host.states.size(), 2u);
    EXPECT_EQ(host.states[1].scrollX, before.x + 10);

    // "像素" twice: the second time changes nothing.
    EXPECT_TRUE(m_view->SetRulerUnitText(wxString::FromUTF8("像素")));
    // The result tells whether the unit changed. A name missing from the unit table is refused as
    // well and leaves the unit at pixels.
    EXPECT_FALSE(m_view->SetRulerUnitText(wxString::FromUTF8("像素")));
    EXPECT_FALSE(m_view->SetRulerUnitText("inch"));
    EXPECT_EQ(m_view->GetRulerUnit(), 1);
    EXPECT_DOUBLE_EQ(m_view->GetRulerUnitScale(), 1.0);

    // The rulers' own hint puts the pointer lines back to 0.
    host.states.clear();
    CViewHint hint(CViewHint::kRulers);
    m_view->OnUpdate(m_view, &hint);
    ASSERT_EQ(host.states.size(), 1u);
    EXPECT_EQ(host.states[0].mode, 3);
    EXPECT_EQ(host.states[0].pointerX, 0);
    // The host is a local of this test while the view belongs to the fixture, so the view has to
    // let go of it before it goes out of scope.
    m_view->SetRulerHost(nullptr);
}

}  // namespace
