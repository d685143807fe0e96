#include "editor/shell/dialogs/PrintSetup.h"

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

bool Run(wxWindow* parent, wxDocManager& manager, CDrawDoc* active) {
    // The generic dialog: it works without an installed printer and the same on every desktop.
    wxGenericPageSetupDialog dialog(parent, &manager.GetPageSetupDialogData());
    if (dialog.ShowModal() != wxID_OK) return false;
    manager.GetPageSetupDialogData() = dialog.GetPageSetupDialogData();
    Accept(manager.GetPageSetupDialogData());
    if (active) active->OnPageSetupChanged();
    return true;
}

}  // namespace PrintSetup
