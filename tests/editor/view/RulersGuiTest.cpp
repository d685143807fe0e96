// The rulers in a running frame: shown around the view, following zoom, scrolling and the unit combo,
// the pointer line drawn in both strips and kept within the zoomed canvas; and the zoom combo showing
// the active drawing's zoom.
#include <gtest/gtest.h>

#include <wx/scrolbar.h>

#include "../shell/ShellFrameFixture.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/Rulers.h"

namespace {

class RulersGuiTest : public ShellFrameTest {};

CRulerSplitterWnd* SplitterOf(CDrawView* view) {
    auto* frame = dynamic_cast<CChildFrame*>(view->GetFrame());
    return frame ? frame->GetRulerSplitter() : nullptr;
}

void MoveTo(CDrawView* view, int x, int y) {
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(wxPoint(x, y));
    move.SetEventObject(view->GetWindow());
    view->GetWindow()->ProcessWindowEvent(move);
}

// Whether a column (horizontal strip) or row (vertical strip) of the strip is dark over its whole depth.
bool DarkAcross(const wxImage& img, wxPoint stripOrigin, bool horizontal, int position) {
    for (int d = 0; d < CRulerView::kThickness; ++d) {
        const int x = stripOrigin.x + (horizontal ? position : d), y = stripOrigin.y + (horizontal ? d : position);
        if (x < 0 || y < 0 || x >= img.GetWidth() || y >= img.GetHeight()) return false;
        if (img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) > 3 * 100) return false;
    }
    return true;
}

// A position of the strip between 'from' and 'to' with no tick within two pixels.
int FreePosition(CRulerView* strip, int from, int to) {
    const std::vector<RulerTick> ticks = RulerTicks(strip->GetScale(), to + 10);
    for (int p = from; p < to; ++p) {
        bool near = false;
        for (const RulerTick& t : ticks) near = near || std::abs(t.position - p) <= 2;
        if (!near) return p;
    }
    return from;
}

TEST_F(RulersGuiTest, RulersFrameTheViewAndFollowZoomScrollingAndUnit) {
    CDrawView* view = Open(WriteDrawing("rulers.vec"));
    ASSERT_NE(view, nullptr);
    CRulerSplitterWnd* splitter = SplitterOf(view);
    ASSERT_NE(splitter, nullptr);
    CRulerView* top = splitter->GetHorizontalRuler();
    CRulerView* left = splitter->GetVerticalRuler();
    EXPECT_TRUE(splitter->AreRulersShown());
    EXPECT_TRUE(splitter->GetRememberedShown());
    EXPECT_EQ(top->GetOrientation(), 1);
    EXPECT_EQ(left->GetOrientation(), 0);
    // Strips of 15 pixels, the view beyond the 3-pixel gap, the strips as long as the view's side
    // (its window and the scroll bar beside it).
    const int off = CRulerView::kThickness + CRulerSplitterWnd::kGap;
    EXPECT_EQ(top->GetSize().y, CRulerView::kThickness);
    EXPECT_EQ(left->GetSize().x, CRulerView::kThickness);
    EXPECT_EQ(view->GetWindow()->GetPosition(), wxPoint(off, off));
    EXPECT_EQ(top->GetPosition().x, off);
    const auto bar = [&](int orient) {
        wxWindow* b = splitter->GetViewScrollBar(orient);
        return b && b->IsShown() ? (orient == wxVERTICAL ? b->GetSize().x : b->GetSize().y) : 0;
    };
    EXPECT_EQ(top->GetSize().x, view->GetWindow()->GetSize().x + bar(wxVERTICAL));
    EXPECT_EQ(left->GetSize().y, view->GetWindow()->GetSize().y + bar(wxHORIZONTAL));

    // Centimetres after the start; the unit and zoom combos say so.
    EXPECT_EQ(top->GetState().unit, 2);
    EXPECT_EQ(Combo(ViewCmd::kZoom)->GetValue(), "100%");
    EXPECT_EQ(Combo(ViewCmd::kRulerUnit)->GetValue(), wxString::FromUTF8("厘米"));
    EXPECT_NEAR(top->GetScale().pixelsPerUnit, 37.79527559055118, 1e-6);

    // The page's left edge is 0 on the ruler: the view maps the page corner to the same pixel.
    const wxSize page = view->GetDrawDoc()->GetPageSize();
    CRect corner(-(page.x / 2), -(page.y / 2), -(page.x / 2), -(page.y / 2));
    view->DocToClient(corner);
    EXPECT_NEAR(top->GetScale().origin, corner.left, 1.0);
    EXPECT_NEAR(left->GetScale().origin, corner.top, 1.0);

    // The pointer: one line in each strip at its position.
    const int x = FreePosition(top, 150, 400), y = FreePosition(left, 150, 400);
    MoveTo(view, x, y);
    Settle();
    EXPECT_EQ(top->GetLinePosition(), x);
    EXPECT_EQ(left->GetLinePosition(), y);
    wxImage shot = Capture(view->GetFrame());
    const wxPoint topOrigin = top->GetPosition(), leftOrigin = left->GetPosition();
    EXPECT_TRUE(DarkAcross(shot, topOrigin, true, x));
    EXPECT_TRUE(DarkAcross(shot, leftOrigin, false, y));
    // Moved on, the old line is gone.
    const int x2 = FreePosition(top, x + 40, 500);
    MoveTo(view, x2, y);
    Settle();
    shot = Capture(view->GetFrame());
    EXPECT_TRUE(DarkAcross(shot, topOrigin, true, x2));
    EXPECT_FALSE(DarkAcross(shot, topOrigin, true, x));

    // Zoom: the scale doubles, the combo follows.
    view->ZoomByText("200%");
    Settle();
    EXPECT_FLOAT_EQ(top->GetState().zoom, 2.0f);
    EXPECT_FLOAT_EQ(left->GetState().zoom, 2.0f);
    EXPECT_NEAR(top->GetScale().pixelsPerUnit, 2 * 37.79527559055118, 1e-3);
    EXPECT_EQ(Combo(ViewCmd::kZoom)->GetValue(), "200%");
    CRect zoomedCorner(-(page.x / 2), -(page.y / 2), -(page.x / 2), -(page.y / 2));
    view->DocToClient(zoomedCorner);
    EXPECT_NEAR(top->GetScale().origin, zoomedCorner.left, 1.0);
    EXPECT_NEAR(left->GetScale().origin, zoomedCorner.top, 1.0);
    SaveShot(m_frame, "rulers.png");

    // Scrolling moves the scale with the drawing.
    const double before = top->GetScale().origin;
    ASSERT_TRUE(view->OnScrollBy(40, 0));
    EXPECT_NEAR(top->GetScale().origin, before - 40, 1e-9);

    // At 50 % the canvas ends inside the window: no line beyond it.
    view->ZoomByText("50%");
    Settle();
    const int end = int(view->GetDrawDoc()->GetCanvasSize().x * 0.5);
    ASSERT_LT(end + 20, view->GetWindow()->GetClientSize().x);
    MoveTo(view, 30, 30);
    MoveTo(view, end + 20, 30);
    EXPECT_EQ(top->GetLinePosition(), 30);
    EXPECT_EQ(left->GetLinePosition(), 30);

    // The unit combo: pixels.
    wxComboBox* unit = Combo(ViewCmd::kRulerUnit);
    unit->SetStringSelection(wxString::FromUTF8("像素"));
    wxCommandEvent choose(wxEVT_COMBOBOX, ViewCmd::kRulerUnit);
    choose.SetString(unit->GetValue());
    choose.SetEventObject(unit);
    unit->ProcessWindowEvent(choose);
    EXPECT_EQ(view->GetRulerUnit(), 1);
    EXPECT_EQ(top->GetState().unit, 1);
    EXPECT_EQ(left->GetState().unit, 1);
    EXPECT_NEAR(top->GetScale().pixelsPerUnit, 0.5, 1e-3);
}

TEST_F(RulersGuiTest, TheZoomComboShowsTheActiveDrawingsZoom) {
    EXPECT_EQ(Combo(ViewCmd::kZoom)->GetValue(), "100%");  // no drawing yet: what one opens at
    CDrawView* first = Open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Combo(ViewCmd::kZoom)->GetValue(), "100%");
    first->ZoomByText("150");
    EXPECT_EQ(Combo(ViewCmd::kZoom)->GetValue(), "150%");
    // A zoom from the view menu too.
    Command(ViewCmd::kZoomPresetFirst + 1);
    const wxString menuZoom = Combo(ViewCmd::kZoom)->GetValue();
    EXPECT_EQ(menuZoom, wxString::Format("%.0f%%", double(first->GetZoomFactor()) * 100.0));

    CDrawView* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Combo(ViewCmd::kZoom)->GetValue(), "100%");
    // Back to the first tab: its zoom again.
    Book()->SetSelection(0);
    Settle();
    EXPECT_EQ(Combo(ViewCmd::kZoom)->GetValue(), menuZoom);
    Book()->SetSelection(1);
    Settle();
    EXPECT_EQ(Combo(ViewCmd::kZoom)->GetValue(), "100%");
}

TEST_F(RulersGuiTest, AZoomTypedIntoTheComboThatIsRefusedStaysThereAndChangesNothing) {
    CDrawView* view = Open();
    ASSERT_NE(view, nullptr);
    view->ZoomByText("150");
    wxComboBox* combo = Combo(ViewCmd::kZoom);
    ASSERT_NE(combo, nullptr);
    struct Case {
        const char* typed;
        const char* shown;  // the combo's text afterwards
        float zoom;
    };
    const Case cases[] = {
        {"44", "44", 1.5f},  // below the least percentage
        {"30%", "30%", 1.5f},
        {"abc", "abc", 1.5f},
        {"200", "200%", 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const wxPoint scrolled(view->GetScrollPosition().x, view->GetScrollPosition().y);
        const float before = view->GetZoomFactor();
        // Typed, then Return, as the combo sends it.
        combo->ChangeValue(c.typed);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, ViewCmd::kZoom);
        enter.SetEventObject(combo);
        enter.SetString(c.typed);
        combo->GetEventHandler()->ProcessEvent(enter);
        Settle();
        EXPECT_EQ(combo->GetValue().utf8_string(), c.shown);
        EXPECT_FLOAT_EQ(view->GetZoomFactor(), c.zoom);
        if (c.zoom == before) EXPECT_EQ(wxPoint(view->GetScrollPosition().x, view->GetScrollPosition().y), scrolled);
    }
}

}  // namespace
