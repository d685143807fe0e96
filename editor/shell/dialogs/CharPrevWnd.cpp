/*
 * Shows one character of a chosen font, centred on white. Each setter updates its value and calls
 * Remeasure, which caches the character's size and asks for a repaint; OnPaint then has Paint draw
 * into a bitmap and copies that to the window.
 */
#include "editor/shell/dialogs/CharPrevWnd.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include "platform/GdiplusBrush.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"
#include "platform/GdiplusPath.h"
#include "platform/PlainText.h"
#include "platform/TextCodec.h"

namespace {

std::string ToUtf8(const std::wstring& s) { return TextCodec::WideToUtf8(s); }

}  // namespace

// m_map is built from m_strFontName, so the class must declare the name before the map.
CCharPrevWnd::CCharPrevWnd(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, size, wxBORDER_SUNKEN, "CharPrevWnd"),
      m_map(std::make_unique<CharCodeMap>(ToUtf8(m_strFontName))) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(size);
    Bind(wxEVT_PAINT, &CCharPrevWnd::OnPaint, this);
}

CCharPrevWnd::~CCharPrevWnd() = default;

void CCharPrevWnd::SetCharIndex(int index) {
    m_nCharIndex = index;
    Remeasure();
}

void CCharPrevWnd::SetFontName(const std::wstring& name) {
    if (name == m_strFontName) return;
    m_strFontName = name;
    // The map belongs to one font and has to be replaced before Remeasure reads it.
    m_map = std::make_unique<CharCodeMap>(ToUtf8(name));
    Remeasure();
}

void CCharPrevWnd::SetFontSize(int points) {
    if (points == m_nFontSize) return;
    m_nFontSize = points;
    Remeasure();
}

Gdiplus::SizeF CCharPrevWnd::MeasureChar() const {
    // Index 0 stands for code 32, so index 33 gives code 65; a negative index means no character
    // and a size of zero.
    const std::string ch = m_nCharIndex >= 0 ? m_map->ToUtf8(m_nCharIndex + 32) : std::string();
    if (ch.empty()) return {0, 0};
    const Gdiplus::SizeF size = PlainText::MeasureString(ch, {m_map->DrawFace(), float(m_nFontSize), 0});
    // Whole numbers, as the bounds of a measured range are.
    return {float(int(size.Width)), float(int(size.Height))};
}

void CCharPrevWnd::Remeasure() {
    m_sizeChar = MeasureChar();
    Refresh(true);
}

void CCharPrevWnd::Paint(Gdiplus::Graphics& g, int width, int height) const {
    using namespace Gdiplus;
    g.Clear(Color(0xFF, 0xFF, 0xFF));
    const std::string ch = m_nCharIndex >= 0 ? m_map->ToUtf8(m_nCharIndex + 32) : std::string();
    if (ch.empty()) return;
    // A width of 100 and a character 41 wide give 29.5, cut to 29. A character wider than the
    // window gets a negative start and overhangs both sides.
    const float left = float(int((width - m_sizeChar.Width) * 0.5f));
    const float top = float(int((height - m_sizeChar.Height) * 0.5f));
    GraphicsPath glyph(FillModeWinding);
    PlainText::LayoutFormat format;
    format.lineLimit = true;
    // Face and size must match those in MeasureChar, or the cached size would no longer centre the
    // glyph.
    PlainText::AddStringToPath(glyph, ch, {m_map->DrawFace(), float(m_nFontSize), 0},
                               RectF(left, top, 13000.0f, 130000.0f), format);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    SolidBrush ink{Color(kCharColor)};
    g.FillPath(&ink, &glyph);
}

void CCharPrevWnd::OnPaint(wxPaintEvent&) {
    // wx requires a paint DC in every paint handler, so it is created before the early return.
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0) return;
    // Off-screen first, then onto the window.
    Gdiplus::Bitmap picture(client.x, client.y);
    {
        Gdiplus::Graphics g(&picture);
        Paint(g, client.x, client.y);
    }
    wxGCDC gdc(dc);
    wxGraphicsContext* context = gdc.GetGraphicsContext();
    if (!context) return;
    // The cast holds only while wx draws through cairo.
    Gdiplus::Graphics out(static_cast<cairo_t*>(context->GetNativeContext()));
    out.DrawImage(&picture, 0.0f, 0.0f);
}
