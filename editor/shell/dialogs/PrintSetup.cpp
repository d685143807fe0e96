#include "editor/shell/dialogs/PrintSetup.h"

#include <algorithm>

#include <wx/cmndata.h>
#include <wx/docview.h>
#include <wx/generic/prntdlgg.h>
#include <wx/paper.h>

#include "editor/model/DrawDoc.h"

namespace PrintSetup {

namespace {

bool s_bChosen = false;
int s_nWidthMm = 0, s_nHeightMm = 0;

}  // namespace

bool ChosenPaperMm(int& widthMm, int& heightMm) {
    if (!s_bChosen) return false;
    widthMm = s_nWidthMm;
    heightMm = s_nHeightMm;
    return true;
}

void Accept(const wxPageSetupDialogData& data) {
    wxSize paper = data.GetPaperSize();
    if (paper.x <= 0 || paper.y <= 0) {  // only the paper's kind: its size from the paper list
        if (const wxPrintPaperType* type = wxThePrintPaperDatabase->FindPaperType(data.GetPrintData().GetPaperId()))
            paper = type->GetSize() / 10;  // tenths of a millimetre
    }
    if (paper.x <= 0 || paper.y <= 0) return;  // no paper known: the page stays as it is
    const bool landscape = data.GetPrintData().GetOrientation() == wxLANDSCAPE;
    if (landscape != (paper.x > paper.y)) paper = wxSize(paper.y, paper.x);
    s_nWidthMm = paper.x;
    s_nHeightMm = paper.y;
    s_bChosen = true;
}

void Reset() { s_bChosen = false; }

void ShowPage(wxPageSetupDialogData& data, int pageWidth, int pageHeight) {
    if (pageWidth <= 0 || pageHeight <= 0) return;
    const bool landscape = pageWidth > pageHeight;
    // The paper list is in tenths of a millimetre, portrait.
    const int shortSide = std::min(pageWidth, pageHeight), longSide = std::max(pageWidth, pageHeight);
    const wxSize tenths((shortSide * 254 + 50) / 100, (longSide * 254 + 50) / 100);
    wxPrintData& print = data.GetPrintData();
    print.SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT);
    wxSize paper = tenths / 10;  // millimetres
    if (const wxPrintPaperType* type = wxThePrintPaperDatabase->FindPaperType(tenths)) {
        print.SetPaperId(type->GetId());
        paper = type->GetSize() / 10;
    } else {
        print.SetPaperId(wxPAPER_NONE);
        print.SetPaperSize(paper);
    }
    // The paper's own size, portrait: turned, it would be listed as another paper ("A4 Rotated").
    data.SetPaperSize(paper);
}

bool Run(wxWindow* parent, wxDocManager& manager, CDrawDoc* active) {
    if (active) {
        const wxSize page = active->GetPageSize();
        ShowPage(manager.GetPageSetupDialogData(), page.x, page.y);
    }
    // The generic dialog: it works without an installed printer and the same on every desktop.
    wxGenericPageSetupDialog dialog(parent, &manager.GetPageSetupDialogData());
    if (dialog.ShowModal() != wxID_OK) return false;
    manager.GetPageSetupDialogData() = dialog.GetPageSetupDialogData();
    Accept(manager.GetPageSetupDialogData());
    if (active) active->OnPageSetupChanged();
    return true;
}

}  // namespace PrintSetup
