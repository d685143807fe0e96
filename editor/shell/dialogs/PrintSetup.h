#pragma once
// The printer set-up of the editor ("打印设置"): one paper choice for all drawings, kept in the
// document manager's page set-up data (which printing uses too). Until the user has accepted the
// set-up once there is no chosen paper, and a drawing takes the default page (no printer known).
// After OK the active drawing's document re-reads its page (CDrawDoc::OnPageSetupChanged): the page
// becomes the paper in hundredths of an inch, the canvas 1.2 times it, and its views rescale. The
// page set-up is not an undoable edit of the drawing.
#include <wx/defs.h>

class wxDocManager;
class wxWindow;
class wxPageSetupDialogData;
class CDrawDoc;

namespace PrintSetup {

// The paper chosen through the set-up (millimetres, landscape turned); false before the first OK.
bool ChosenPaperMm(int& widthMm, int& heightMm);
// Takes the paper of 'data' as the chosen paper.
void Accept(const wxPageSetupDialogData& data);
// Forgets the chosen paper (a new session, tests).
void Reset();

// Puts the paper of a drawing's page (hundredths of an inch, as CDrawDoc::GetPageSize) into 'data', so
// that the set-up shows it: the listed paper of that size (either way round, the orientation
// following the page), else the size itself. A page of no size changes nothing.
void ShowPage(wxPageSetupDialogData& data, int pageWidth, int pageHeight);

// Runs the set-up dialog on the manager's page set-up data; on OK the paper is taken and, when
// 'active' is given, that document re-reads its page. The dialog opens on the active drawing's
// paper. True on OK.
bool Run(wxWindow* parent, wxDocManager& manager, CDrawDoc* active);

}  // namespace PrintSetup
