/*
 * Draws ruler strips along the top and left of a drawing view and lays out the strips, the view
 * and its scroll bars in one window. A RulerState enters at the splitter, which routes it by mode
 * to one or both strips; a strip stores it and either moves its pointer line or repaints. Painting
 * derives a scale from the stored state and the view's client size, then ticks and labels from
 * that scale. Scroll bar moves go the other way, translated into window scroll events for the
 * view. The scale and tick functions hold no state of their own.
 */
#include "editor/view/Rulers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>

namespace {

// Labelled ticks stand at least this many pixels apart.
constexpr double kMinMajorPixels = 50.0;
// Tick lengths in the strip by size (minor, middle, major).
constexpr int kTickLength[] = {3, 6, CRulerView::kThickness};

}  // namespace

// --- units and scale ---------------------------------------------------------------------------------

const std::vector<RulerUnitInfo>& RulerUnits() {
    // Built once and kept until the program ends, so the pointers handed out by the two lookups
    // below stay valid. The centimetre factor is 96 / 2.54.
    static const std::vector<RulerUnitInfo> units = {
        {int(RulerUnit::Pixel), 1.0, "像素"},
        {int(RulerUnit::Centimetre), 37.79527559055118, "厘米"},
        {int(RulerUnit::Inch), 96.0, "英寸"}};
    return units;
}

const RulerUnitInfo* RulerUnitByName(const wxString& name) {
    for (const RulerUnitInfo& u : RulerUnits())
        if (name == wxString::FromUTF8(u.name)) return &u;
    return nullptr;
}

const RulerUnitInfo* RulerUnitByNumber(int unit) {
    for (const RulerUnitInfo& u : RulerUnits())
        if (u.unit == unit) return &u;
    return nullptr;
}

std::vector<bool> RulerRoute(int mode) {
    if (mode == 1) return {false};
    if (mode == 2) return {true};
    return {true, false};
}

// Has to agree with RulerRoute: modes 1 and 2 reach only the strip that gets kDraw here, so
// through the splitter kRepaint comes up only for modes outside 1 to 3, such as 0.
RulerAction RulerActionFor(int mode, bool horizontal) {
    if (mode == 3) return RulerAction::kPointerLine;
    if ((mode == 2 && horizontal) || (mode == 1 && !horizontal)) return RulerAction::kDraw;
    return RulerAction::kRepaint;
}

// The limit itself is allowed: with a canvas width of 800 and zoom 0.5, x = 400 passes and 401
// does not.
bool RulerLineAllowed(const RulerState& state, bool horizontal, int x, int y) {
    if (horizontal) return !(double(x) > double(state.canvasWidth) * double(state.zoom));
    return !(double(y) > double(state.canvasHeight) * double(state.zoom));
}

// Example in inches: canvas 1000, page 800, zoom 1, scroll 100 and view length 600 give viewport
// -100 and origin 500 - 100 - 400 = 0, with 96 pixels per unit. The step search starts at 0.1 and
// passes 9.6, 19.2 and 48 pixels before 1 inch gives 96, so the major step is 1 with 10 minor
// divisions.
RulerScale MakeRulerScale(const RulerState& state, bool horizontal, int viewLength) {
    const int canvas = horizontal ? state.canvasWidth : state.canvasHeight;
    const int page = horizontal ? state.pageWidth : state.pageHeight;
    const int scroll = horizontal ? state.scrollX : state.scrollY;
    // The view's mapping: the scrollable area is the canvas times the zoom with the logical origin in
    // its middle, shown from the scroll position or centred when smaller than the window.
    const int total = int(canvas * double(state.zoom));
    // Taken back from the truncated total, so that the ruler matches the whole-pixel area: canvas
    // 333 at zoom 0.5 gives 166 pixels and a scale just under 0.5. An empty canvas uses the zoom
    // and avoids a division by zero.
    const double scale = canvas ? double(total) / canvas : double(state.zoom);
    const int viewport = total < viewLength ? (viewLength - total) / 2 : -scroll;
    RulerScale s;
    // The page is centred on the canvas. Both halves are integer divisions, so an odd size loses
    // its half pixel before scaling.
    s.origin = (canvas / 2) * scale + viewport - (page / 2) * scale;
    s.pixelsPerUnit = state.unitScale * scale;
    // The negated comparison also catches NaN. With a zero, negative or NaN value the search below
    // would never meet its condition and would not end.
    if (!(s.pixelsPerUnit > 0) || !std::isfinite(s.pixelsPerUnit)) s.pixelsPerUnit = 1.0;
    // Major steps of 1, 2 or 5 times a power of ten, the smallest at least kMinMajorPixels wide.
    double power = std::pow(10.0, std::floor(std::log10(kMinMajorPixels / s.pixelsPerUnit)));
    int mantissa = 1;
    for (;;) {
        if (mantissa * power * s.pixelsPerUnit >= kMinMajorPixels) break;
        if (mantissa == 1) mantissa = 2;
        else if (mantissa == 2) mantissa = 5;
        else { mantissa = 1; power *= 10; }
    }
    s.majorStep = mantissa * power;
    // Minor ticks at tenths, quarters or fifths: at least 5 pixels apart at these major widths.
    s.minorDivisions = mantissa == 1 ? 10 : mantissa == 2 ? 4 : 5;
    return s;
}

// Ticks are numbered from the page edge, with negative numbers before it. Origin 20, minor spacing
// 10 and length 100 give first = -2 and last = 7, that is positions 0 to 90.
std::vector<RulerTick> RulerTicks(const RulerScale& scale, int length) {
    std::vector<RulerTick> ticks;
    const double minor = scale.majorStep * scale.pixelsPerUnit / scale.minorDivisions;
    if (length <= 0 || !(minor > 0)) return ticks;
    // The small tolerance keeps a tick that falls exactly on an end of the strip from being lost
    // to rounding.
    const long first = long(std::ceil((0 - scale.origin) / minor - 1e-9));
    const long last = long(std::floor((length - 1 - scale.origin) / minor + 1e-9));
    for (long i = first; i <= last && ticks.size() < 10000; ++i) {
        const long d = scale.minorDivisions;
        // The remainder of a negative number is negative in C++, so it is shifted into 0 to d - 1:
        // -3 with d = 10 becomes 7.
        const long r = ((i % d) + d) % d;
        // A middle tick needs an even division: number 5 of 10 or 2 of 4. With 5 divisions there
        // is none.
        const int size = r == 0 ? 2 : (d % 2 == 0 && r == d / 2) ? 1 : 0;
        // Position and value are computed from the index, not added up, so rounding errors do not
        // build up along the strip.
        ticks.push_back({int(std::lround(scale.origin + double(i) * minor)), size,
                         double(i) * scale.majorStep / double(d)});
    }
    return ticks;
}

// Rounds to three decimals first, so that -0.0004 becomes "0" and not "-0.000". 2.5 goes from
// "2.500" to "2.5".
wxString RulerLabel(double value) {
    const double rounded = std::round(value * 1000.0) / 1000.0;
    if (rounded == 0) return "0";
    wxString text = wxString::Format("%.3f", rounded);
    while (text.EndsWith("0")) text.RemoveLast();
    // The zeros stop at the decimal point, so 100 passes through "100." and keeps its own zeros.
    if (text.EndsWith(".")) text.RemoveLast();
    return text;
}

// --- CRulerView ----------------------------------------------------------------------------------------

CRulerView::CRulerView(CRulerSplitterWnd* splitter, int orientation)
    : wxWindow(splitter, wxID_ANY, wxDefaultPosition, wxSize(0, 0), wxFULL_REPAINT_ON_RESIZE),
      m_pSplitter(splitter), m_nOrientation(orientation) {
    // wxAutoBufferedPaintDC needs this style, which leaves the whole background to OnPaint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Bind(wxEVT_PAINT, &CRulerView::OnPaint, this);
}

RulerScale CRulerView::GetScale() const {
    // The view's size is used and not the strip's, because the strip also runs above or beside the
    // view's scroll bar.
    const wxSize view = m_pSplitter ? m_pSplitter->GetViewClientSize() : GetClientSize();
    return MakeRulerScale(m_state, IsHorizontal(), IsHorizontal() ? view.x : view.y);
}

void CRulerView::UpdateRulersInfo(RulerState state) {
    // Stored before the action, since PaintCursorLine checks against the new canvas and zoom. A
    // pointer-only state replaces everything too, and the next paint takes its ticks from it, so
    // it has to carry valid scroll and zoom values.
    m_state = state;
    switch (RulerActionFor(state.mode, IsHorizontal())) {
    case RulerAction::kPointerLine: PaintCursorLine(state.pointerX, state.pointerY); break;
    case RulerAction::kDraw: Refresh(false); break;
    case RulerAction::kRepaint: Refresh(true); break;
    }
}

void CRulerView::PaintCursorLine(int x, int y) {
    // A refused position leaves the old line where it is.
    if (!RulerLineAllowed(m_state, IsHorizontal(), x, y)) return;
    const int old = m_nLine;
    m_nLine = IsHorizontal() ? x : y;
    if (old == m_nLine) return;
    RefreshLine(old);
    RefreshLine(m_nLine);
}

void CRulerView::RefreshLine(int position) {
    // The starting value -1 means no line has been shown yet, so there is nothing to repaint.
    if (position < 0) return;
    const wxSize size = GetClientSize();
    RefreshRect(IsHorizontal() ? wxRect(position, 0, 1, size.y) : wxRect(0, position, size.x, 1), false);
}

void CRulerView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
    dc.SetBackground(wxBrush(back));
    dc.Clear();
    const bool horizontal = IsHorizontal();
    const int length = horizontal ? size.x : size.y;
    const int depth = horizontal ? size.y : size.x;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    wxFont font(wxFontInfo(wxSize(0, 8)).Family(wxFONTFAMILY_SWISS));
    dc.SetFont(font);
    for (const RulerTick& t : RulerTicks(GetScale(), length)) {
        const int len = std::min(depth, kTickLength[t.size]);
        if (horizontal) dc.DrawLine(t.position, depth - len, t.position, depth);
        else dc.DrawLine(depth - len, t.position, depth, t.position);
        if (t.size != 2) continue;
        const wxString label = RulerLabel(t.value);
        if (horizontal) {
            dc.DrawText(label, t.position + 2, 0);
        } else {
            const wxSize extent = dc.GetTextExtent(label);
            // Text turned by 90 degrees runs upward from its start, so the start is moved down by
            // the text's width: a label 20 wide at tick 100 starts at 122 and ends at 102, just
            // below its tick.
            dc.DrawRotatedText(label, 0, t.position + 2 + extent.x, 90);
        }
    }
    // The edge toward the view.
    if (horizontal) dc.DrawLine(0, depth - 1, length, depth - 1);
    else dc.DrawLine(depth - 1, 0, depth - 1, length);
    // Painted last so that it lies over ticks and labels, in the inverse of the background colour.
    if (m_nLine >= 0) {
        dc.SetPen(wxPen(wxColour(255 - back.Red(), 255 - back.Green(), 255 - back.Blue())));
        if (horizontal) dc.DrawLine(m_nLine, 0, m_nLine, depth);
        else dc.DrawLine(0, m_nLine, depth, m_nLine);
    }
}

// --- CRulerCornerView ----------------------------------------------------------------------------------

CRulerCornerView::CRulerCornerView(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0)) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Bind(wxEVT_PAINT, &CRulerCornerView::OnPaint, this);
}

void CRulerCornerView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(0, size.y - 5, size.x, size.y - 5);
    dc.DrawLine(size.x - 5, 0, size.x - 5, size.y);
}

// --- CRulerSplitterWnd ---------------------------------------------------------------------------------

CRulerSplitterWnd::CRulerSplitterWnd() = default;

// Second half of a two-step construction: until it has run, the pane pointers are null and
// LayoutPanes does nothing. The child windows belong to this window, which destroys them, so they
// are never deleted by hand.
bool CRulerSplitterWnd::CreateRulerPanes(wxWindow* parent) {
    if (!Create(parent, wxID_ANY)) return false;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    m_pCorner = new CRulerCornerView(this);
    m_pHorizontal = new CRulerView(this, 1);
    m_pVertical = new CRulerView(this, 0);
    m_pHBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_pVBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    for (wxScrollBar* bar : {m_pHBar, m_pVBar}) {
        bar->Hide();
        // The events bound here are the ones OnBarScroll has in its table; one bound without an
        // entry there would not reach the view.
        bar->Bind(wxEVT_SCROLL_TOP, &CRulerSplitterWnd::OnBarScroll, this);
        bar->Bind(wxEVT_SCROLL_BOTTOM, &CRulerSplitterWnd::OnBarScroll, this);
        bar->Bind(wxEVT_SCROLL_LINEUP, &CRulerSplitterWnd::OnBarScroll, this);
        bar->Bind(wxEVT_SCROLL_LINEDOWN, &CRulerSplitterWnd::OnBarScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEUP, &CRulerSplitterWnd::OnBarScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEDOWN, &CRulerSplitterWnd::OnBarScroll, this);
        bar->Bind(wxEVT_SCROLL_THUMBTRACK, &CRulerSplitterWnd::OnBarScroll, this);
        bar->Bind(wxEVT_SCROLL_THUMBRELEASE, &CRulerSplitterWnd::OnBarScroll, this);
    }
    Bind(wxEVT_SIZE, &CRulerSplitterWnd::OnSize, this);
    LayoutPanes();
    return true;
}

void CRulerSplitterWnd::SetViewPane(wxWindow* view) {
    m_pView = view;
    // Pane positions are relative to this window, so the view has to be its child.
    if (view && view->GetParent() != this) view->Reparent(this);
    LayoutPanes();
}

// With 'remember' false the strips change while the remembered choice stays, so a caller can
// restore it later.
void CRulerSplitterWnd::ShowRulers(bool show, bool remember) {
    m_bShown = show;
    if (remember) m_bRemembered = show;
    LayoutPanes();
}

void CRulerSplitterWnd::UpdateRulersInfo(RulerState state) {
    for (bool horizontal : RulerRoute(state.mode)) {
        CRulerView* strip = horizontal ? m_pHorizontal : m_pVertical;
        if (strip) strip->UpdateRulersInfo(state);
    }
}

wxSize CRulerSplitterWnd::GetViewClientSize() const { return m_pView ? m_pView->GetClientSize() : GetClientSize(); }

void CRulerSplitterWnd::OnSize(wxSizeEvent& event) {
    LayoutPanes();
    event.Skip();
}

void CRulerSplitterWnd::LayoutPanes() {
    if (!m_pCorner) return;
    // The view's new size can make it show or hide a bar, which asks for the panes to be placed
    // again: that happens once this placing is done.
    if (m_bPlacing) {
        m_bReplace = true;
        return;
    }
    m_bPlacing = true;
    // A request arriving during PlacePanes sets m_bReplace and causes another round. Three rounds
    // at most, so a view whose bars keep switching each other on and off cannot loop forever.
    for (int round = 0; round < 3; ++round) {
        m_bReplace = false;
        PlacePanes();
        if (!m_bReplace) break;
    }
    m_bPlacing = false;
}

// Example with rulers shown and a client area of 400 x 300: t = 15 and off = 18. With a vertical
// bar 16 wide the view gets 366 x 282 at (18, 18). The strips start at the same offset as the
// view, which is what makes their pixels line up.
void CRulerSplitterWnd::PlacePanes() {
    const wxSize size = GetClientSize();
    const int t = m_bShown ? CRulerView::kThickness : 0;
    const int off = m_bShown ? t + kGap : 0;
    for (wxWindow* strip : {static_cast<wxWindow*>(m_pCorner), static_cast<wxWindow*>(m_pHorizontal),
                            static_cast<wxWindow*>(m_pVertical)})
        strip->Show(m_bShown);
    m_pCorner->SetSize(0, 0, t, t);
    m_pHorizontal->SetSize(off, 0, std::max(0, size.x - off), t);
    m_pVertical->SetSize(0, off, t, std::max(0, size.y - off));
    // A hidden bar counts as 0 and takes no space from the view.
    const int barW = m_pVBar->IsShown() ? m_pVBar->GetBestSize().x : 0;
    const int barH = m_pHBar->IsShown() ? m_pHBar->GetBestSize().y : 0;
    const int w = std::max(0, size.x - off - barW), h = std::max(0, size.y - off - barH);
    if (barW) m_pVBar->SetSize(off + w, off, barW, h);
    if (barH) m_pHBar->SetSize(off, off + h, w, barH);
    if (m_pView) m_pView->SetSize(off, off, w, h);
    m_pHorizontal->Refresh(false);
    m_pVertical->Refresh(false);
}

void CRulerSplitterWnd::SetViewScrollBar(int orient, int position, int visible, int range) {
    wxScrollBar* bar = GetViewScrollBar(orient);
    if (!bar) return;
    // A range equal to the visible part needs no bar. A hidden bar keeps its old values until it
    // is shown again.
    const bool show = visible > 0 && range > visible;
    if (show) bar->SetScrollbar(position, visible, range, visible);
    // Only a change of visibility moves the panes; a mere change of position or range ends here.
    if (bar->IsShown() == show) return;
    bar->Show(show);
    LayoutPanes();
}

// Scroll bar controls and scrolled windows use different event types, so the matching window event
// is made with the bar's position and orientation and processed by the view at once, as if its own
// bar had moved.
void CRulerSplitterWnd::OnBarScroll(wxScrollEvent& event) {
    static const std::pair<wxEventType, wxEventType> kTypes[] = {
        {wxEVT_SCROLL_TOP, wxEVT_SCROLLWIN_TOP},
        {wxEVT_SCROLL_BOTTOM, wxEVT_SCROLLWIN_BOTTOM},
        {wxEVT_SCROLL_LINEUP, wxEVT_SCROLLWIN_LINEUP},
        {wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLLWIN_LINEDOWN},
        {wxEVT_SCROLL_PAGEUP, wxEVT_SCROLLWIN_PAGEUP},
        {wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLLWIN_PAGEDOWN},
        {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLLWIN_THUMBTRACK},
        {wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLLWIN_THUMBRELEASE},
    };
    if (!m_pView) return;
    for (const auto& [from, to] : kTypes) {
        if (event.GetEventType() != from) continue;
        wxScrollWinEvent scroll(to, event.GetPosition(), event.GetOrientation());
        scroll.SetEventObject(m_pView);
        m_pView->GetEventHandler()->ProcessEvent(scroll);
        return;
    }
}
