#pragma once
// The editor's document manager: the recent-file list holds ten drawings, and an entry stays in it
// when its drawing cannot be opened (the opening itself says why), so a file on a drive that is not
// there yet can be opened later.
#include <cstddef>

#include <wx/docview.h>

class CDrawDocManager : public wxDocManager {
public:
    static constexpr size_t kRecentFiles = 10;

    CDrawDocManager();
    wxFileHistory* OnCreateFileHistory() override;
    // The print preview's window: the drawing's own, which fits the screen (DrawPrintout.h).
    wxPreviewFrame* CreatePreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title) override;
    // Opens entry 'index' of the recent-file list; false when there is no such entry or the drawing
    // did not open. The list keeps the entry either way.
    bool OpenRecentFile(size_t index);

private:
    void OnRecentFile(wxCommandEvent& event);
};
