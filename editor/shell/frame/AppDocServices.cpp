/*
 * Answers the document code's requests with wxWidgets dialogs and the busy cursor, the print
 * set-up's paper and a path under the library folder.
 */
#include "editor/shell/frame/AppDocServices.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "editor/shell/dialogs/PrintSetup.h"
#include "platform/DataPaths.h"

bool CAppDocServices::GetDefaultPrinterPage(int& widthMm, int& heightMm) {
    // The paper of the printer set-up; before the user chose one no printer is known.
    return PrintSetup::ChosenPaperMm(widthMm, heightMm);
}

std::string CAppDocServices::GetRecoveryStorePath() { return DataPaths::LibraryDir() + "/file.korvo"; }

void CAppDocServices::ShowMessage(const std::string& text) {
    wxMessageBox(wxString::FromUTF8(text), "Korvo", wxOK | wxICON_EXCLAMATION);
}

std::string CAppDocServices::PromptSaveFileName(const std::string& proposed, bool) {
    const wxFileName name(wxString::FromUTF8(proposed));
    wxString path = wxFileSelector(wxString::FromUTF8("另存为"), name.GetPath(), name.GetFullName(), "vec",
                                   wxString::FromUTF8("图形文件 (*.vec)|*.vec"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // A cancelled dialog gives an empty path, which is handed on as an empty name.
    if (path.empty()) return {};
    // A name gets the extension when it has none: "plan" becomes "plan.vec", while "plan.v2" stays
    // as it is.
    if (wxFileName(path).GetExt().empty()) path += ".vec";
    return path.ToStdString(wxConvUTF8);
}

// wxWidgets counts these calls, so each one needs its own EndBusy before the cursor changes back.
void CAppDocServices::BeginBusy() { wxBeginBusyCursor(); }

void CAppDocServices::EndBusy() { wxEndBusyCursor(); }
