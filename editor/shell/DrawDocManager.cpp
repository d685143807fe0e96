#include "editor/shell/DrawDocManager.h"

#include <wx/filehistory.h>

#include "editor/view/DrawPrintout.h"

CDrawDocManager::CDrawDocManager() : wxDocManager(0, false) {
    // Made here rather than by the base, whose constructor cannot reach this class's file history.
    Initialize();
    Bind(wxEVT_MENU, &CDrawDocManager::OnRecentFile, this, wxID_FILE1, wxID_FILE1 + int(kRecentFiles) - 1);
}

wxFileHistory* CDrawDocManager::OnCreateFileHistory() { return new wxFileHistory(kRecentFiles, wxID_FILE1); }

wxPreviewFrame* CDrawDocManager::CreatePreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent,
                                                    const wxString& title) {
    return new CDrawPreviewFrame(preview, parent, title);
}

bool CDrawDocManager::OpenRecentFile(size_t index) {
    wxFileHistory* history = GetFileHistory();
    if (!history || index >= history->GetCount()) return false;
    // A copy: opening moves the entry to the front of the list.
    const wxString path = history->GetHistoryFile(index);
    return CreateDocument(path, wxDOC_SILENT) != nullptr;
}

void CDrawDocManager::OnRecentFile(wxCommandEvent& event) {
    wxFileHistory* history = GetFileHistory();
    const size_t index = size_t(event.GetId() - wxID_FILE1);
    if (!history || index >= history->GetCount()) {
        event.Skip();
        return;
    }
    OpenRecentFile(index);
}
