#pragma once
// The editor's document manager: the recent-file list holds ten drawings, and an entry whose drawing
// cannot be opened (a file gone, or refused: the opening itself says why) leaves the list, as the
// toolkit's own list drops a file that is gone. A drawing made or opened has its views set up at once
// (their mapping, rulers and tool), before any input or command can reach them.
// CRecentFileList: the list, kept by full paths and shown in the file menu as "&1 /full/path" to
// "1&0 /full/path", in one form whether the entries were read at start or added since.
#include <cstddef>

#include <wx/docview.h>
#include <wx/filehistory.h>

class CRecentFileList : public wxFileHistory {
public:
    CRecentFileList(size_t maxFiles, wxWindowID idBase);
    // A relative path is kept as the full path it names now.
    void AddFileToHistory(const wxString& file) override;
    void RemoveFileFromHistory(size_t i) override;
    void UseMenu(wxMenu* menu) override;
    void AddFilesToMenu() override;
    void AddFilesToMenu(wxMenu* menu) override;
    // The menu text of entry 'index' (0 the newest) for 'path'.
    static wxString EntryLabel(size_t index, const wxString& path);

private:
    // Every menu's entries labelled with EntryLabel (the toolkit labels entries read at start by their
    // paths and entries added later by their bare names when they share a folder).
    void Relabel();
};

class CDrawDocManager : public wxDocManager {
public:
    static constexpr size_t kRecentFiles = 10;

    CDrawDocManager();
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
    wxFileHistory* OnCreateFileHistory() override;
    // A drawing read from a file gets its view (and so its tab) once it has been read: the drawing
    // template holds it back until then (CDrawDocTemplate::InitDocument).
    // The print preview's window: the drawing's own, which fits the screen (DrawPrintout.h). The
    // preview and the printout take the paper of the drawing's page (PrintSetup::PreparePrinting).
    wxPreviewFrame* CreatePreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title) override;
    // Opens entry 'index' of the recent-file list; false when there is no such entry or the drawing
    // did not open, and then the entry leaves the list.
    bool OpenRecentFile(size_t index);

    // The figures that a save of the drawing writes at once (0 when it is unchanged, or has no file
    // yet and asks for one first).
    static size_t FiguresToSave(wxDocument* doc);

private:
    void OnRecentFile(wxCommandEvent& event);
    // Ctrl+S, the menu's and the tab's 保存: under the busy cursor for a drawing of many figures.
    void OnSave(wxCommandEvent& event);
    void OnPrintOrPreview(wxCommandEvent& event);
};
