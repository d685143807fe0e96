#pragma once
// The rulers around a drawing view. The child frame of a drawing holds a 2 x 2 CRulerSplitterWnd:
// a corner box at the top left, a horizontal ruler strip above the view, a vertical strip left of it
// and the drawing view's window at the bottom right. The view feeds the strips with a RulerState
// (through the child frame, IRulerHost) whenever its scroll position, zoom, unit or the pointer
// changes; each strip draws a scale in the view's ruler unit that follows zoom and scrolling, and a
// one-pixel line at the pointer position.
//
// GTK draws no XOR: the pointer line is painted with the strip, and moving it repaints the old and
// the new column (or row).
#include <vector>

#include <wx/string.h>
#include <wx/window.h>

class wxScrollBar;

// What the view hands to the rulers; copied whole.
struct RulerState {
    // 1 the vertical strip, 2 the horizontal strip, 3 the pointer position only, other values both.
    int mode = 0;
    int scrollX = 0, scrollY = 0;          // the view's scroll position
    int pointerX = 0, pointerY = 0;        // the pointer in the view's client coordinates
    int pageWidth = 0, pageHeight = 0;     // the document's page size
    int canvasWidth = 0, canvasHeight = 0; // the view's scrolled area: the canvas, grown to the figures
    float zoom = 1.0f;
    int unit = 3;                          // 1 pixel, 2 centimetre, 3 inch
    double unitScale = 96.0;               // pixels per unit: 1.0, 37.79527559055118 or 96.0
    float downX = 0, downY = 0;            // the view's down point
    float currentX = 0, currentY = 0;      // the view's current point
    int buttonDown = 0;
};

// The rulers' units, numbered apart from the measuring figures' units (MeasureUnit: 0 pixel, 1 inch,
// 2 centimetre).
enum class RulerUnit : int { Pixel = 1, Centimetre = 2, Inch = 3 };

// The ruler units: number, pixels per unit and the name the unit combo shows.
struct RulerUnitInfo {
    int unit;
    double scale;
    const char* name;
};
const std::vector<RulerUnitInfo>& RulerUnits();
// The unit of a combo text ("像素", "厘米", "英寸"); null for any other text.
const RulerUnitInfo* RulerUnitByName(const wxString& name);
const RulerUnitInfo* RulerUnitByNumber(int unit);

// Which strips a state goes to, in order: true for the horizontal strip, false for the vertical one.
std::vector<bool> RulerRoute(int mode);

// What a strip does with a state it receives.
enum class RulerAction { kPointerLine, kDraw, kRepaint };
RulerAction RulerActionFor(int mode, bool horizontal);

// Whether a strip draws the pointer line at (x, y): the horizontal strip not beyond canvas width x
// zoom, the vertical one not beyond canvas height x zoom.
bool RulerLineAllowed(const RulerState& state, bool horizontal, int x, int y);

// The scale of one strip. 'viewLength' is the view's client width (horizontal) or height
// (vertical); positions are in the strip's pixels, which line up with the view's client pixels.
struct RulerTick {
    int position;
    int size;      // 0 minor, 1 middle, 2 major (labelled)
    double value;  // in the unit, from the page's top-left corner
};
struct RulerScale {
    double origin = 0;         // pixel of the page's left (top) edge
    double pixelsPerUnit = 1;  // on the screen at the current zoom
    double majorStep = 1;      // units between labelled ticks
    int minorDivisions = 1;    // minor intervals per major step
};
RulerScale MakeRulerScale(const RulerState& state, bool horizontal, int viewLength);
std::vector<RulerTick> RulerTicks(const RulerScale& scale, int length);
// The label of a major tick: the value without trailing zeros.
wxString RulerLabel(double value);

// The child frame's side of the rulers, as the view sees it.
class IRulerHost {
public:
    virtual ~IRulerHost() = default;
    virtual void ForwardToRulers(bool show) = 0;
    virtual void SetRulerState(const RulerState& state) = 0;
};

class CRulerSplitterWnd;

// A ruler strip: orientation 1 horizontal, 0 vertical.
class CRulerView : public wxWindow {
public:
    static constexpr int kThickness = 15;

    CRulerView(CRulerSplitterWnd* splitter, int orientation);

    int GetOrientation() const { return m_nOrientation; }
    void SetOrientation(int orientation) { m_nOrientation = orientation; }
    bool IsHorizontal() const { return m_nOrientation == 1; }
    void UpdateRulersInfo(RulerState state);
    // Moves the pointer line to x (horizontal strip) or y (vertical strip) unless it lies beyond the
    // zoomed canvas.
    void PaintCursorLine(int x, int y);
    const RulerState& GetState() const { return m_state; }
    // The pointer line's position; -1 before the first one.
    int GetLinePosition() const { return m_nLine; }
    RulerScale GetScale() const;

private:
    void OnPaint(wxPaintEvent& event);
    void RefreshLine(int position);

    CRulerSplitterWnd* m_pSplitter;
    int m_nOrientation;
    RulerState m_state;
    int m_nLine = -1;
};

// The corner box above the vertical strip.
class CRulerCornerView : public wxWindow {
public:
    explicit CRulerCornerView(wxWindow* parent);

private:
    void OnPaint(wxPaintEvent& event);
};

// The 2 x 2 arrangement: corner (0, 0), horizontal strip (0, 1), vertical strip (1, 0) and the view
// (1, 1). The strips are kThickness pixels when shown and 0 when hidden; between strip and view lies
// a gap of kGap pixels. Nothing can be dragged.
class CRulerSplitterWnd : public wxWindow {
public:
    static constexpr int kGap = 3;

    CRulerSplitterWnd();
    // Makes the window in 'parent' with the corner and the two strips (hidden); false on failure.
    bool CreateRulerPanes(wxWindow* parent);
    // The view's window becomes pane (1, 1).
    void SetViewPane(wxWindow* view);
    wxWindow* GetViewPane() const { return m_pView; }
    CRulerView* GetHorizontalRuler() const { return m_pHorizontal; }
    CRulerView* GetVerticalRuler() const { return m_pVertical; }
    CRulerCornerView* GetCorner() const { return m_pCorner; }

    void ShowRulers(bool show, bool remember);
    bool AreRulersShown() const { return m_bShown; }
    bool GetRememberedShown() const { return m_bRemembered; }
    void UpdateRulersInfo(RulerState state);
    // The view's client size (its scroll bars left out).
    wxSize GetViewClientSize() const;
    // The view's scroll bars, along its right side (wxVERTICAL) and its bottom (wxHORIZONTAL): a bar
    // stands there while the scrollable range exceeds the visible part, the view's pane giving way to
    // it. Moving a bar sends the view the window scroll event of the move (top, bottom, line, page,
    // thumb track or release).
    void SetViewScrollBar(int orient, int position, int visible, int range);
    wxScrollBar* GetViewScrollBar(int orient) const { return orient == wxHORIZONTAL ? m_pHBar : m_pVBar; }

private:
    void OnSize(wxSizeEvent& event);
    void OnBarScroll(wxScrollEvent& event);
    void LayoutPanes();
    void PlacePanes();

    CRulerCornerView* m_pCorner = nullptr;
    CRulerView* m_pHorizontal = nullptr;
    CRulerView* m_pVertical = nullptr;
    wxScrollBar* m_pHBar = nullptr;
    wxScrollBar* m_pVBar = nullptr;
    wxWindow* m_pView = nullptr;
    bool m_bShown = false;
    bool m_bRemembered = false;
    bool m_bPlacing = false;   // panes are being placed (a bar shown meanwhile places them again)
    bool m_bReplace = false;
};
