#pragma once
// The printer set-up of the editor ("打印设置"): one paper choice for all drawings, kept in the
// document manager's page set-up data (which printing uses too). Until the user has accepted the
// set-up once there is no chosen paper, and a drawing takes the default page (no printer known).
// After OK the active drawing's document re-reads its page (CDrawDoc::OnPageSetupChanged): the page
// becomes the paper in hundredths of an inch, the canvas 1.2 times it, and its views rescale. The
// page set-up is not an undoable edit of the drawing.
//
// A paper is taken as the paper list gives it (tenths of a millimetre, as the toolkit lists it,
// "A4 Rotated" wider than high) and turned for landscape, so that the drawing's page, the preview's
// page and the printer's paper are one shape. The page keeps it as a printer gives its paper: in
// whole millimetres, rounded (a letter page, 215.9 x 279.4 mm, is 216 x 279 mm, 850 x 1098
// hundredths of an inch), and the paper of a page is the listed paper within a millimetre of it.
#include <wx/defs.h>

class wxDocManager;
class wxWindow;
class wxPageSetupDialogData;
class wxPrintPaperType;
class wxSize;
class CDrawDoc;

namespace PrintSetup {

// The paper chosen through the set-up (millimetres, landscape turned); false before the first OK.
bool ChosenPaperMm(int& widthMm, int& heightMm);
// Takes the paper of 'data' as the chosen paper: the listed paper of its paper id (else the data's
// paper size), turned when the orientation is landscape.
void Accept(const wxPageSetupDialogData& data);
// Forgets the chosen paper (a new session, tests).
void Reset();

// The listed paper that a page of 'tenths' (tenths of a millimetre, width and height as listed) is:
// the nearest one within a millimetre in both directions, the first listed of equally near ones;
// null when none is that near.
const wxPrintPaperType* PaperOfSize(const wxSize& tenths);

// Puts the paper of a drawing's page (hundredths of an inch, as CDrawDoc::GetPageSize) into 'data', so
// that the set-up shows it and the preview and the printer use it: the paper the data holds already
// when the page is that paper (of two papers of one size, the one chosen stays), else the listed
// paper of that size upright with the orientation following the page, else one listed as the page
// lies; else (no listed paper) the size itself, in whole millimetres, rounded. A page of no size
// changes nothing.
void ShowPage(wxPageSetupDialogData& data, int pageWidth, int pageHeight);

// Before a preview or a printout of 'doc': its page becomes the paper of the manager's data.
void PreparePrinting(wxDocManager& manager, const CDrawDoc* doc);

// Runs the set-up dialog on the manager's page set-up data; on OK the paper is taken and, when
// 'active' is given, that document re-reads its page. The dialog opens on the active drawing's
// paper. True on OK.
bool Run(wxWindow* parent, wxDocManager& manager, CDrawDoc* active);

}  // namespace PrintSetup
