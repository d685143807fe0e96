#pragma once
// The editor's document manager: the recent-file list holds ten drawings, and an entry stays in it
// when its drawing cannot be opened (the opening itself says why), so a file on a drive that is not
// there yet can be opened later. A drawing made or opened has its views set up at once (their mapping,
// rulers and tool), before any input or command can reach them.
#include <cstddef>

#include <wx/docview.h>

class CDrawDocManager : public wxDocManager {
public:
    static constexpr size_t kRecentFiles = 10;

    CDrawDocManager();
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
    wxFileHistory* OnCreateFileHistory() override;
    // A drawing read from a file gets its view (and so its tab) once it has been read: the drawing
    // template holds it back until then (CDrawDocTemplate::InitDocument).
    // The print preview's window: the drawing's own, which fits the screen (DrawPrintout.h).
    wxPreviewFrame* CreatePreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title) override;
    // Opens entry 'index' of the recent-file list; false when there is no such entry or the drawing
    // did not open. The list keeps the entry either way.
    bool OpenRecentFile(size_t index);

private:
    void OnRecentFile(wxCommandEvent& event);
};
