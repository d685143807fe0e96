#pragma once
// CColorBar: the colour bar of the text, pattern and custom fill pages: the 40 colours of the
// palette in a grid and, below it, a button for any other colour (the platform's colour dialog).
// A choice is reported to the parent as a button command with the bar's identifier; the page then
// reads GetColor. Colours are colour references (0x00BBGGRR).
#include <functional>
#include <string>

#include "attributes/dialogs/DialogPaint.h"

class CColorBarModel {
public:
    static constexpr int kColumns = 8;
    static constexpr int kCell = 18;
    static constexpr int kButtonHeight = 22;

    // The cell of a palette entry, the button, and what lies under a point: a palette index, kOther
    // for the button, -1 for nothing.
    static constexpr int kOther = 100;
    CRect CellRect(int i) const;
    CRect ButtonRect() const;
    int HitTest(CPoint p) const;
    CSize BestSize() const;

    // A press on a cell chooses its colour; on the button the colour the dialog gives (askOther:
    // false when cancelled). True when a colour was chosen.
    bool Choose(CPoint p, const std::function<bool(COLORREF&)>& askOther);
    void Paint(Gdiplus::Graphics& g, const CRect& client) const;

    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF c) { m_color = c; }
    void SetHorzMargin(int m) { m_margin.cx = m; }
    void SetVertMargin(int m) { m_margin.cy = m; }
    void EnableOtherButton(const std::string& text) { m_otherText = text; }

protected:
    COLORREF m_color = 0;
    CSize m_margin{2, 2};
    std::string m_otherText = "其他颜色...";
};

class CColorBar : public COwnerDrawnWnd, public CColorBarModel {
public:
    CColorBar(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    // Runs the colour dialog; replaceable (tests answer without one).
    std::function<bool(COLORREF&)> m_askOther;

protected:
    void PaintContent(Gdiplus::Graphics& g, const CRect& client) override { Paint(g, client); }
    wxSize DoGetBestSize() const override {
        const CSize s = BestSize();
        return wxSize(s.cx, s.cy);
    }
};
