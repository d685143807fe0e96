#pragma once
// CCharPrevWnd: the insert-symbol dialog's preview of one character (code = index + 32) of a font,
// centred on white. The character is drawn as the font shows that byte code (CharCodeMap: the face's
// symbol map, an installed substitute for a missing symbol font, or its code page).
#include <memory>
#include <string>

#include <wx/window.h>

#include "controls/CharCodeMap.h"
#include "platform/GdiplusTypes.h"

namespace Gdiplus {
class Graphics;
}

class CCharPrevWnd : public wxWindow {
public:
    static constexpr Gdiplus::ARGB kCharColor = 0xC8000000;

    CCharPrevWnd(wxWindow* parent, wxWindowID id, const wxSize& size);
    ~CCharPrevWnd() override;

    // The cell shown (-1: none); the character is re-measured and the control repainted.
    void SetCharIndex(int index);
    int GetCharIndex() const { return m_nCharIndex; }
    // A new face or size rebuilds the font, re-measures and repaints; the same one changes nothing.
    void SetFontName(const std::wstring& name);
    void SetFontSize(int points);
    const std::wstring& GetFontName() const { return m_strFontName; }
    int GetFontSize() const { return m_nFontSize; }
    // The character's logical size (0 x 0 without a character).
    Gdiplus::SizeF MeasureChar() const;
    Gdiplus::SizeF GetCharSize() const { return m_sizeChar; }

    // White, then the character centred in a client area of 'width' x 'height'.
    void Paint(Gdiplus::Graphics& g, int width, int height) const;

private:
    void Remeasure();
    void OnPaint(wxPaintEvent&);

    int m_nCharIndex = -1;
    std::wstring m_strFontName = L"Webdings";
    int m_nFontSize = 100;
    std::unique_ptr<CharCodeMap> m_map;  // the font: what each code shows and in which family
    Gdiplus::SizeF m_sizeChar{0, 0};
};
