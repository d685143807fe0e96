#pragma once
// Painting shared by the dialogs' controls: the text they write, the custom gradient brush of a
// record's values with its colour stops or blend, rendering into an off-screen picture, and the
// base of the owner-drawn controls (buffered painting, no background erase, the control host).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dc.h>

#include "attributes/dialogs/AttrMessages.h"
#include "platform/FrameworkTypes.h"
#include "platform/Gdiplus.h"

class CustomStruct;

namespace DialogPaint {

// Text in the dialogs' system font (9-point 宋体), black unless told, its top-left corner at (x, y).
void WriteText(Gdiplus::Graphics& g, int x, int y, const std::string& utf8,
               Gdiplus::Color color = Gdiplus::Color(0xFF000000));
// Height of a text in that font.
int TextHeight(const std::string& utf8);
// The point where the controls write their notices: the middle of the rectangle, halves truncated.
CPoint NoticePoint(const CRect& rc);

// Colour stops on a linear gradient brush. The stops taken are as many as the shorter of the two
// lists holds; a brush of another kind, fewer than two stops or stops the layer refuses (the first
// not at 0 or the last not at 1) leave the brush's own two-colour gradient. True when set.
bool SetPresetStops(Gdiplus::Brush* brush, const std::vector<Gdiplus::Color>& colors,
                    const std::vector<float>& positions);
// A triangular (bell: bell-shaped) blend with focus = blend[1] and scale = blend[2] on a linear
// gradient brush. Fewer than three values is no blend. True when set.
bool SetTwoColourBlend(Gdiplus::Brush* brush, const std::vector<float>& blend, bool bell);

// The values of a custom gradient as the previews hold them.
struct CustomGradient {
    int style = 0;
    int fillType = 0;
    float xCenter = 50, yCenter = 50, angle = 0;
    std::vector<Gdiplus::Color> colors;
    std::vector<float> positions;
    Gdiplus::Color fillColor = Gdiplus::Color(0xFF000000);
    Gdiplus::Color patternColor = Gdiplus::Color(0xFFFFFFFF);
    std::vector<float> blend;

    static CustomGradient Of(const CustomStruct& record);
};

// Which brush the triangle style gets: the fill kind's brush, or a horizontal two-colour gradient.
enum class TriangleBase { KindBrush, Horizontal };

// The brush of a custom gradient over R: style 0 the fill kind's brush with the colour stops (kind 60
// without them when keepKind60 is set); style 1 a triangle blend on the base chosen; style 2 a
// horizontal two-colour gradient with a bell blend; other styles none. Null when none is made.
std::unique_ptr<Gdiplus::Brush> MakeCustomBrush(const CustomGradient& v, const Gdiplus::RectF& r, TriangleBase triangle,
                                                bool keepKind60 = false);
// A horizontal gradient over R from c1 to c2, tiled.
std::unique_ptr<Gdiplus::LinearGradientBrush> HorizontalGradient(const Gdiplus::RectF& r, Gdiplus::Color c1,
                                                                  Gdiplus::Color c2);

// Image attributes that scale the picture's alpha by a (0 invisible .. 1 opaque).
Gdiplus::ImageAttributes AlphaAttributes(float a);

// Fill with a picture as the previews do, its alpha scaled by 'alpha'. Style 4: the picture once at
// its size, placed at box's corner moved by half of what centreIn exceeds the picture by, clipped
// to the area; 5: stretched over box; 0..3: tiled from the origin with that wrap mode (other values
// tile plainly). 'area' is what is filled; null means box, or for style 4 the picture's own place.
void FillTexture(Gdiplus::Graphics& g, Gdiplus::Image& picture, int textureStyle, float alpha,
                 const Gdiplus::GraphicsPath* area, const Gdiplus::RectF& box, const CSize& centreIn);

// A new w x h picture, white, painted by 'paint' with the client rectangle (0, 0, w, h).
std::unique_ptr<Gdiplus::Bitmap> Render(int w, int h, const std::function<void(Gdiplus::Graphics&, const CRect&)>& paint);
wxBitmap ToWxBitmap(Gdiplus::Bitmap& picture);

}  // namespace DialogPaint

namespace Quorra {

// An off-screen picture over a region of a window's device context: draw through Graphics(); the
// picture, white at first, is copied to the target at the region's place when the object goes.
// Coordinates valid on the target land in the picture.
class CMemDC {
public:
    CMemDC(wxDC& target, const CRect& region);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;
    Gdiplus::Graphics& Graphics() { return *m_graphics; }

private:
    wxDC& m_target;
    CRect m_region;
    std::unique_ptr<Gdiplus::Bitmap> m_picture;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
};

}  // namespace Quorra

// Base of the owner-drawn controls: paints through one off-screen picture copied in one block, never
// erases its background, repaints when resized, and forwards the control host's requests to the
// window. Messages go to the parent unless a derived control names another receiver.
class COwnerDrawnWnd : public wxControl, public IControlHost {
public:
    COwnerDrawnWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    long Send(wxEventType type, intptr_t wParam, intptr_t lParam, double value = 0) override;
    void Post(wxEventType type, intptr_t wParam, intptr_t lParam) override;
    void Capture() override;
    void Release() override;
    bool HasCapture() const override;
    void TakeFocus() override { SetFocus(); }
    void Invalidate() override { Refresh(false); }
    void InvalidateRect(const wxRect& rc) override { RefreshRect(rc, false); }
    void SetSizeCursor(bool size) override;
    bool AcceptsFocus() const override { return true; }

    CRect ClientRect() const;

protected:
    virtual wxEvtHandler* Receiver() const;
    // Paint the whole control; the picture has been filled white.
    virtual void PaintContent(Gdiplus::Graphics& g, const CRect& client) = 0;
    wxSize DoGetBestSize() const override { return wxSize(60, 60); }

private:
    void OnPaint(wxPaintEvent& event);
};

// The window of a control whose logic and painting live in a plain class (the model): it paints the
// model and routes to it what the model takes: a press, moves and a release at client points, a
// double click, the loss of focus. A model that takes no mouse input but has a host (the button-like
// previews) gets the focus and the capture on a press and notifies nobody.
template <class Model>
class CModelWnd : public COwnerDrawnWnd, public Model {
public:
    CModelWnd(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize)
        : COwnerDrawnWnd(parent, id, pos, size) {
        auto at = [](const wxMouseEvent& e) { return CPoint(e.GetX(), e.GetY()); };
        if constexpr (requires(Model& m) { m.m_host = this; }) Model::m_host = this;
        if constexpr (requires(Model& m) { m.OnLButtonDown(CPoint(), CRect()); }) {
            Bind(wxEVT_LEFT_DOWN, [this, at](wxMouseEvent& e) { Model::OnLButtonDown(at(e), ClientRect()); });
            Bind(wxEVT_MOTION, [this, at](wxMouseEvent& e) { Model::OnMouseMove(at(e), ClientRect()); });
            Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { Model::OnLButtonUp(); e.Skip(); });
        } else if constexpr (requires(Model& m) { m.m_host = this; }) {
            Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Capture(); SetFocus(); });
            Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { Release(); e.Skip(); });
        }
        if constexpr (requires(Model& m) { m.OnLButtonDblClk(CPoint(), CRect()); })
            Bind(wxEVT_LEFT_DCLICK, [this, at](wxMouseEvent& e) { Model::OnLButtonDblClk(at(e), ClientRect()); e.Skip(); });
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { e.Skip(); Refresh(false); });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            Refresh(false);
            if constexpr (requires(Model& m) { m.OnKillFocus(); }) Model::OnKillFocus();
        });
    }

protected:
    void PaintContent(Gdiplus::Graphics& g, const CRect& client) override { Model::Paint(g, client); }
};
