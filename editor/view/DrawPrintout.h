#pragma once
// CDrawPrintout: prints a drawing view's page through the view's paint routine at the printer's
// resolution, without the editing marks: the page and its margin centred on the paper, at real size
// (one document unit a hundredth of an inch) or made smaller to fit the paper whole
// (CDrawView::PrintTarget).
// CDrawPreviewFrame: the print preview's window, within the screen it opens on.
#include <vector>

#include <wx/print.h>

class CDrawView;

class CDrawPrintout : public wxPrintout {
public:
    explicit CDrawPrintout(CDrawView* view);
    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

private:
    CDrawView* m_pView;
};

class CDrawPreviewFrame : public wxPreviewFrame {
public:
    CDrawPreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title);
    // The toolkit's frame, sized to show the page, then made to fit the screen's work area (at most
    // nine tenths of it, leaving room for the window manager's frame) and centred on its parent; the
    // page is shown whole (ZoomToWholePage).
    void Initialize() override;
    // The zoom becomes the largest of the zooms the control bar offers at which the whole page is in
    // the preview window as it is now (the toolkit opens at 70%, which cuts the page off in a window
    // shorter than the page).
    void ZoomToWholePage();
    // Whether all of the page and its margins are in view, with nothing to scroll.
    bool ShowsWholePage() const;
    // The zooms the control bar offers, in percent, smallest first.
    std::vector<int> ZoomChoices() const;
};
