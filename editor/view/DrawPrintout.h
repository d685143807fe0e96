#pragma once
// CDrawPrintout: prints a drawing view's page through the view's paint routine at the printer's
// resolution (one document unit is a hundredth of an inch), without the editing marks.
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
