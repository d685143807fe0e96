#include "editor/shell/dialogs/PrintSetup.h"

#include <algorithm>
#include <cstdlib>

#include <wx/cmndata.h>
#include <wx/docview.h>
#include <wx/generic/prntdlgg.h>
#include <wx/paper.h>

#include "editor/model/DrawDoc.h"

namespace PrintSetup {

namespace {

bool s_bChosen = false;
int s_nWidthMm = 0, s_nHeightMm = 0;

// Within a millimetre: a page made from a paper comes back within 0.7 mm of it (the whole
// millimetres, then the hundredths of an inch).
constexpr int kTolerance = 10;  // tenths of a millimetre

int Deviation(const wxPrintPaperType& type, const wxSize& tenths) {
    return std::max(std::abs(type.GetWidth() - tenths.x), std::abs(type.GetHeight() - tenths.y));
}

wxSize Turned(const wxSize& s) { return wxSize(s.y, s.x); }

}  // namespace

bool ChosenPaperMm(int& widthMm, int& heightMm) {
    if (!s_bChosen) return false;
    widthMm = s_nWidthMm;
    heightMm = s_nHeightMm;
    return true;
}

void Accept(const wxPageSetupDialogData& data) {
    // The listed paper to the tenth of a millimetre: the data's own paper size is cut to whole
    // millimetres (a letter page would lose 0.9 mm across).
    wxSize paper;
    if (const wxPrintPaperType* type = wxThePrintPaperDatabase->FindPaperType(data.GetPrintData().GetPaperId()))
        paper = type->GetSize();
    else
        paper = data.GetPaperSize() * 10;
    if (paper.x <= 0 || paper.y <= 0) return;  // no paper known: the page stays as it is
    if (data.GetPrintData().GetOrientation() == wxLANDSCAPE) paper = Turned(paper);
    s_nWidthMm = (paper.x + 5) / 10;
    s_nHeightMm = (paper.y + 5) / 10;
    s_bChosen = true;
}

void Reset() { s_bChosen = false; }

const wxPrintPaperType* PaperOfSize(const wxSize& tenths) {
    const wxPrintPaperType* best = nullptr;
    int bestDeviation = kTolerance;
    for (size_t i = 0; i < wxThePrintPaperDatabase->GetCount(); ++i) {
        const wxPrintPaperType* type = wxThePrintPaperDatabase->Item(i);
        const int d = type ? Deviation(*type, tenths) : kTolerance;
        if (d < bestDeviation) {
            best = type;
            bestDeviation = d;
        }
    }
    return best;
}

void ShowPage(wxPageSetupDialogData& data, int pageWidth, int pageHeight) {
    if (pageWidth <= 0 || pageHeight <= 0) return;
    // The page in tenths of a millimetre, as it lies.
    const wxSize page((pageWidth * 254 + 50) / 100, (pageHeight * 254 + 50) / 100);
    wxPrintData& print = data.GetPrintData();
    const wxPrintPaperType* type = wxThePrintPaperDatabase->FindPaperType(print.GetPaperId());
    bool landscape = false;
    const bool asListed = type && Deviation(*type, page) < kTolerance;
    const bool turned = type && Deviation(*type, Turned(page)) < kTolerance;
    if (asListed || turned) {
        // The paper chosen: a square one keeps its orientation.
        landscape = asListed && turned ? print.GetOrientation() == wxLANDSCAPE : turned;
    } else {
        // A paper listed upright, the orientation following the page; else one listed as the page
        // lies (a paper listed wider than high, fed upright).
        const bool wide = pageWidth > pageHeight;
        landscape = wide;
        type = PaperOfSize(wide ? Turned(page) : page);
        if (!type && (type = PaperOfSize(wide ? page : Turned(page)))) landscape = !wide;
    }
    print.SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT);
    if (type) {
        print.SetPaperId(type->GetId());
        // No size beside the id: the dialog looks a paper up by its size before its id, and would
        // show the first one listed of that size ("Letter" for "Letter Small").
        data.SetPaperSize(wxSize(0, 0));
        return;
    }
    // The paper upright, in whole millimetres, rounded (cut, a page of 141.5 mm was shown and kept as
    // 141 mm).
    const wxSize upright = landscape ? Turned(page) : page;
    const wxSize mm((upright.x + 5) / 10, (upright.y + 5) / 10);
    print.SetPaperId(wxPAPER_NONE);
    print.SetPaperSize(mm);
    data.SetPaperSize(mm);
}

void PreparePrinting(wxDocManager& manager, const CDrawDoc* doc) {
    if (!doc) return;
    const wxSize page = doc->GetPageSize();
    ShowPage(manager.GetPageSetupDialogData(), page.x, page.y);
}

bool Run(wxWindow* parent, wxDocManager& manager, CDrawDoc* active) {
    PreparePrinting(manager, active);
    // The generic dialog: it works without an installed printer and the same on every desktop.
    wxGenericPageSetupDialog dialog(parent, &manager.GetPageSetupDialogData());
    if (dialog.ShowModal() != wxID_OK) return false;
    manager.GetPageSetupDialogData() = dialog.GetPageSetupDialogData();
    Accept(manager.GetPageSetupDialogData());
    if (active) active->OnPageSetupChanged();
    return true;
}

}  // namespace PrintSetup
