#pragma once
// The style wells: small grids of sample cells from which a page picks one style with the mouse or
// the keyboard. Four wells share one behaviour (layout, highlight, keys, messages to the owner) and
// differ in their cells: CHatchWellWnd (65 fill kinds), CCustomStyleWnd (12 gradient shapes),
// CShadowStyleWnd (6 shadow styles) and CTextTureStyleWnd (the pictures of the texture folder).
//
// Each well is a plain class (CStyleWell and its four kinds) that keeps the state, answers the
// mouse and keys and paints into a Graphics, and a window (CStyleWellWindow<...>) that routes events
// to it. Messages go to the owner (m_pOwner), which the page sets right after making the well:
// WM_ATTR_WELLFOCUS after every change of the highlight, WM_ATTR_WELLCHOSEN on a release over a
// cell or Enter / Space, WM_ATTR_WELLCANCEL on Escape.
#include <memory>
#include <string>
#include <vector>

#include "attributes/dialogs/DialogPaint.h"

class CStyleWell {
public:
    enum Key { KeyDown, KeyUp, KeyRight, KeyLeft, KeyEnter, KeySpace, KeyEscape, KeyOther };

    CStyleWell(int count, int cellWidth, int cellHeight);
    virtual ~CStyleWell() = default;

    // Lay the cells out (the texture well loads its pictures first).
    virtual void InitCells() = 0;
    // False for an index outside the cells; else the cell's rectangle in client coordinates.
    bool GetCellRect(int i, CRect& rc) const;
    // The cell under a client point, -1 when none (the margin strip left of and above the grid counts
    // as the first column and row).
    int CellFromPoint(int x, int y) const;
    // Move the highlight to cell i (-1: none); m_nCurSel follows it.
    void HighlightCell(int i);
    // The cell an arrow key moves the highlight to, -1 when none.
    int KeyTarget(Key key) const;

    void OnLButtonDown();
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    // True when the key was taken (no default processing).
    bool OnKeyDown(Key key);

    // The whole well: a black frame, the ground, every cell.
    void Paint(Gdiplus::Graphics& g, const CRect& item) const;
    void DrawCell(Gdiplus::Graphics& g, int i) const;

    int m_nCurSel = 0;
    int m_nCount;
    int m_nOldSel = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nCellWidth;
    int m_nCellHeight;
    int m_nMargin = 2;  // the system's edge width
    int m_nFocus = -1;
    IControlHost* m_host = nullptr;
    Gdiplus::Color m_btnFace = Gdiplus::Color(0xFFEFEFEF);

protected:
    void SetColumns(int columns);
    // Fill the content rectangle of cell i.
    virtual void DrawContent(Gdiplus::Graphics& g, int i, const CRect& content) const = 0;
    // The highlighted cell is filled red; the shadow well outlines it instead.
    virtual bool FillsHighlight() const { return true; }
};

// Pattern well: fill kinds 0..64, 10 columns, the window fitted to the grid.
class CHatchWell : public CStyleWell {
public:
    CHatchWell() : CStyleWell(65, 35, 35) {}
    void InitCells() override { SetColumns(10); }
    // The window size that fits the grid.
    CSize FittedSize() const;
    Gdiplus::Color m_FillColor = Gdiplus::Color(0xFF0000FF);
    Gdiplus::Color m_PatternColor = Gdiplus::Color(0xFFFFFFFF);

protected:
    void DrawContent(Gdiplus::Graphics& g, int i, const CRect& content) const override;
};

// Custom fill well: cell 0 plain, cells 1..11 the gradient kinds 54..64.
class CCustomStyleWell : public CStyleWell {
public:
    CCustomStyleWell() : CStyleWell(12, 42, 42) {}
    void InitCells() override { SetColumns(5); }
    Gdiplus::Color m_FillColor = Gdiplus::Color(0xFF002828);
    Gdiplus::Color m_PatternColor = Gdiplus::Color(0xFFFFFFFF);

protected:
    void DrawContent(Gdiplus::Graphics& g, int i, const CRect& content) const override;
};

// Shadow well: six figures with their shadow styles, one row.
class CShadowStyleWell : public CStyleWell {
public:
    static constexpr Gdiplus::ARGB kShadowColor = 0xFF8080BE;
    static constexpr Gdiplus::ARGB kFigureColor = 0xFFC000FF;
    CShadowStyleWell() : CStyleWell(6, 60, 60) {}
    void InitCells() override { SetColumns(6); }

protected:
    void DrawContent(Gdiplus::Graphics& g, int i, const CRect& content) const override;
    bool FillsHighlight() const override { return false; }
};

// The picture files of the texture folder, in name order: plain files whose name ends, from its last
// '.', in ".jpg" exactly (so ".JPG" does not count, nor does a folder).
std::vector<std::string> ScanTextureFolder(const std::string& folder);

// Texture well: one cell per picture of the texture folder that decodes, 8 columns.
class CTextTureStyleWell : public CStyleWell {
public:
    CTextTureStyleWell() : CStyleWell(48, 35, 35) {}
    ~CTextTureStyleWell() override;
    // Loads the pictures of m_folder (the user's texture folder unless set), then lays them out.
    void InitCells() override;
    // Picture i (kept by the well), null outside the list.
    Gdiplus::Bitmap* GetBitmap(int i) const;

    std::string m_folder;
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> m_Bitmaps;

protected:
    void DrawContent(Gdiplus::Graphics& g, int i, const CRect& content) const override;
};

// The window of a well.
template <class Well>
class CStyleWellWindow : public COwnerDrawnWnd, public Well {
public:
    CStyleWellWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);
    // Lay the cells out; the pattern well also fits its window to the grid.
    void InitCells() override;

    wxWindow* m_pOwner = nullptr;

protected:
    wxEvtHandler* Receiver() const override { return m_pOwner ? m_pOwner->GetEventHandler() : nullptr; }
    void PaintContent(Gdiplus::Graphics& g, const CRect& client) override { Well::Paint(g, client); }

private:
    void OnKey(wxKeyEvent& event);
};

using CHatchWellWnd = CStyleWellWindow<CHatchWell>;
using CCustomStyleWnd = CStyleWellWindow<CCustomStyleWell>;
using CShadowStyleWnd = CStyleWellWindow<CShadowStyleWell>;
using CTextTureStyleWnd = CStyleWellWindow<CTextTureStyleWell>;

extern template class CStyleWellWindow<CHatchWell>;
extern template class CStyleWellWindow<CCustomStyleWell>;
extern template class CStyleWellWindow<CShadowStyleWell>;
extern template class CStyleWellWindow<CTextTureStyleWell>;
