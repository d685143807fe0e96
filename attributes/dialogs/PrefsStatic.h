#pragma once
// CPrefsStatic: a caption control. Its background is a picture made once, at the first paint: bands
// shaded from the button-face colour at the right edge to black at the left, with an embossed
// caption (SetConstantText, before that first paint). The window text is written over it.
#include <memory>
#include <string>
#include <vector>

#include <wx/control.h>

#include "attributes/dialogs/DialogPaint.h"

namespace Caption {

struct Band {
    int x, width;
    COLORREF color;
};
// The shaded bands of a client rectangle of width w whose left edge is 'left', from the right edge
// leftwards: each band step = max(w / 256, 1) wide, its channels c - d * d * c / (w * w) at the
// band's distance d (64-bit arithmetic). 'rest' receives the width of the black strip at the left.
std::vector<Band> Bands(int left, int w, COLORREF face, int* rest);

}  // namespace Caption

class CPrefsStatic : public wxControl {
public:
    CPrefsStatic(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& label = wxEmptyString,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CPrefsStatic() override;

    // The caption; it reaches the picture only if set before the picture is made.
    void SetConstantText(const char* text) { m_strConstantText = text ? text : ""; }
    void SetLabel(const wxString& label) override;

    // The background picture of a client size (bands and caption).
    static std::unique_ptr<Gdiplus::Bitmap> MakeCaptionBitmap(int w, int h, COLORREF face, COLORREF highlight,
                                                              COLORREF shadow, const std::string& fontName,
                                                              const std::string& caption);

    std::string m_strFontName;
    int m_nFontSize = 12;
    int m_nFontWeight = 400;
    COLORREF m_clrText;

protected:
    wxSize DoGetBestSize() const override { return wxSize(200, 24); }

private:
    void OnPaint(wxPaintEvent& event);
    std::string m_strConstantText;
    std::unique_ptr<Gdiplus::Bitmap> m_caption;
};
