/*
 * Paints a caption control in two layers: a background picture of shaded bands with embossed text,
 * and the window label over it. OnPaint creates the picture at the first paint with a non-empty
 * client area and keeps it in m_caption, while the label is drawn afresh each time. Bands works
 * out the shading as plain numbers, and WriteLine draws both kinds of text as filled outlines.
 */
#include "attributes/dialogs/PrefsStatic.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "attributes/dialogs/ColorRules.h"
#include "platform/PlainText.h"

using namespace Gdiplus;

namespace Caption {

std::vector<Band> Bands(int left, int w, COLORREF face, int* rest) {
    std::vector<Band> bands;
    // At most about 256 steps in wide controls, and one pixel each in narrow ones: a width of 1024
    // gives 4, a width of 200 gives 1.
    const int step = std::max(w / 256, 1);
    const int64_t ww = int64_t(w) * w;
    int x = left + w, d = -left;
    auto shade = [&](int channel) {
        const int64_t c = channel;
        // The channel falls with the square of the distance from the right edge: for w = 200, a
        // channel of 240 becomes 180 at d = 100 and would reach 0 at d = 200. The product needs 64
        // bits, since a distance of 4000 times itself times 255 exceeds a 32-bit int.
        return ww > 0 ? int(c - int64_t(d) * d * c / ww) : channel;
    };
    // Stops while a strip of at most one step is left, which goes to the caller through rest; with
    // left = 0 and w = 1024 the strip is 4 wide.
    while (x > step) {
        d += step;
        x -= step;
        bands.push_back({x, step, MakeColorRef(uint8_t(shade(face & 0xFF)), uint8_t(shade((face >> 8) & 0xFF)),
                                              uint8_t(shade((face >> 16) & 0xFF)))});
    }
    if (rest) *rest = x;
    return bands;
}

}  // namespace Caption

namespace {

Color Opaque(COLORREF ref) { return ColorFromRef(ref, 255); }

COLORREF SystemRef(wxSystemColour which) {
    const wxColour c = wxSystemSettings::GetColour(which);
    return MakeColorRef(c.Red(), c.Green(), c.Blue());
}

// One line of text centred (or left-aligned) in the rectangle.
void WriteLine(Graphics& g, const std::string& text, const PlainText::FontSpec& font, const RectF& r, bool centred,
               Color color) {
    if (text.empty() || r.Width <= 0) return;
    PlainText::LayoutFormat format;
    format.alignment = centred ? PlainText::AlignCenter : PlainText::AlignNear;
    format.lineAlignment = PlainText::AlignCenter;
    // Winding fill keeps overlapping outlines of a glyph solid instead of cutting holes in them.
    GraphicsPath path(FillModeWinding);
    if (PlainText::AddStringToPath(path, text, font, r, format) != Ok) return;
    const SolidBrush brush(color);
    g.FillPath(&brush, &path);
}

}  // namespace

CPrefsStatic::CPrefsStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE), m_clrText(SystemRef(wxSYS_COLOUR_BTNFACE)) {
    wxControl::SetLabel(label);
    // Tells wxWidgets not to erase the background, as OnPaint draws it; this avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPrefsStatic::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { e.Skip(); Refresh(); });
}

CPrefsStatic::~CPrefsStatic() = default;

void CPrefsStatic::SetLabel(const wxString& label) {
    wxControl::SetLabel(label);
    Refresh();
}

std::unique_ptr<Bitmap> CPrefsStatic::MakeCaptionBitmap(int w, int h, COLORREF face, COLORREF highlight, COLORREF shadow,
                                                        const std::string& fontName, const std::string& caption) {
    return DialogPaint::Render(w, h, [&](Graphics& g, const CRect& c) {
        int rest = 0;
        for (const Caption::Band& band : Caption::Bands(c.left, w, face, &rest)) {
            const SolidBrush brush(Opaque(band.color));
            g.FillRectangle(&brush, float(band.x), 0.0f, float(band.width), float(h));
        }
        const SolidBrush black(Color(0xFF000000));
        g.FillRectangle(&black, 0.0f, 0.0f, float(rest), float(h));
        // 18 pixels high, bold: the embossed caption.
        const PlainText::FontSpec font{fontName, 18 * 72.0f / 96, PlainText::StyleBold};
        // The text area is 20 narrower than the picture, so the centred caption sits 10 left of
        // the true middle.
        const RectF t(float(c.left), float(c.top), float(c.Width() - 20), float(c.Height()));
        RectF lit = t;
        lit.Offset(1, 1);
        g.SetSmoothingMode(SmoothingModeHighQuality);
        // The highlight copy, shifted one pixel right and down, must go first so that the shadow
        // copy covers all but its edge.
        WriteLine(g, caption, font, lit, true, Opaque(highlight));
        WriteLine(g, caption, font, t, true, Opaque(shadow));
    });
}

void CPrefsStatic::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    if (!m_caption)
        m_caption = MakeCaptionBitmap(size.x, size.y, SystemRef(wxSYS_COLOUR_BTNFACE), SystemRef(wxSYS_COLOUR_BTNHIGHLIGHT),
                                      SystemRef(wxSYS_COLOUR_BTNSHADOW), m_strFontName, m_strConstantText);
    Quorra::CMemDC memDC(dc, CRect(0, 0, size.x, size.y));
    Graphics& g = memDC.Graphics();
    g.DrawImage(m_caption.get(), 0.0f, 0.0f);
    // Converts pixels to points at 96 per inch, so the default size of 12 gives 9 points. Without
    // a font name the size member is ignored and 9 points is used.
    const float points = m_strFontName.empty() ? 9.0f : m_nFontSize * 72.0f / 96;
    const PlainText::FontSpec font{m_strFontName.empty() ? "宋体" : m_strFontName, points,
                                   m_nFontWeight >= 600 ? int(PlainText::StyleBold) : 0};
    g.SetSmoothingMode(SmoothingModeHighQuality);
    WriteLine(g, GetLabel().ToStdString(wxConvUTF8), font, RectF(5, 0, float(size.x - 5), float(size.y)), false,
              Opaque(m_clrText));
}
