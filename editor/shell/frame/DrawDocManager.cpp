#include "editor/shell/frame/DrawDocManager.h"

#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "editor/model/DrawDoc.h"
#include "editor/shell/dialogs/PrintSetup.h"
#include "editor/view/BusyEdit.h"
#include "editor/view/DrawPrintout.h"
#include "editor/view/DrawView.h"

CDrawDocManager::CDrawDocManager() : wxDocManager(0, false) {
    // Made here rather than by the base, whose constructor cannot reach this class's file history.
    Initialize();
    Bind(wxEVT_MENU, &CDrawDocManager::OnRecentFile, this, wxID_FILE1, wxID_FILE1 + int(kRecentFiles) - 1);
    Bind(wxEVT_MENU, &CDrawDocManager::OnSave, this, wxID_SAVE);
    // A preview or a printout shows the page of the drawing it prints: its paper goes into the page
    // set-up data that the toolkit's preview and printing take (the preview's page is the paper of
    // that data), then the toolkit's own handling follows.
    Bind(wxEVT_MENU, &CDrawDocManager::OnPrintOrPreview, this, wxID_PRINT);
    Bind(wxEVT_MENU, &CDrawDocManager::OnPrintOrPreview, this, wxID_PREVIEW);
}

size_t CDrawDocManager::FiguresToSave(wxDocument* doc) {
    // A drawing with a file that has changed is written at once (one without a file asks for its
    // name first, and shows the busy cursor once named: CDrawDoc::DoSave).
    auto* drawing = dynamic_cast<CDrawDoc*>(doc);
    if (!drawing || !drawing->IsModified() || !drawing->GetDocumentSaved() || drawing->GetFilename().empty()) return 0;
    size_t figures = 0;
    for (const CCanvas* layer : drawing->GetLayers()) figures += CBusyEdit::FiguresIn(layer->m_lstMembers);
    return figures;
}

void CDrawDocManager::OnSave(wxCommandEvent& event) {
    // The writing of a drawing of many figures is a wait: under the busy cursor, which also joins
    // that of the edits whose keys came before (CBusyEdit).
    const CBusyEdit busy(FiguresToSave(GetCurrentDocument()));
    OnFileSave(event);
}

void CDrawDocManager::OnPrintOrPreview(wxCommandEvent& event) {
    if (wxView* view = GetAnyUsableView()) PrintSetup::PreparePrinting(*this, dynamic_cast<CDrawDoc*>(view->GetDocument()));
    event.Skip();
}

wxDocument* CDrawDocManager::CreateDocument(const wxString& path, long flags) {
    wxDocument* doc = wxDocManager::CreateDocument(path, flags);
    if (!doc) return nullptr;
    const bool readFirst = !doc->GetFirstView();
    if (readFirst) {
        wxDocTemplate* docTemplate = doc->GetDocumentTemplate();
        if (!docTemplate || !docTemplate->CreateView(doc, flags)) {
            doc->DeleteAllViews();  // without views: the document goes
            return nullptr;
        }
    }
    // The framework sets up the views of an opened drawing only, and a view would otherwise wait for
    // its first paint; a busy program handles the input queued before that paint first, in a view
    // still without its rulers, its place on the page and its tool (which the late set-up then
    // replaces by the select tool).
    for (wxObject* view : doc->GetViews())
        if (auto* drawView = dynamic_cast<CDrawView*>(view)) drawView->OnInitialUpdate();
    if (readFirst) {
        // The view shows what was read, as it would had it been there while the file was read, and
        // comes forward as the framework brings an opened document forward.
        doc->UpdateAllViews();
        wxView* view = doc->GetFirstView();
        view->Activate(true);
        if (wxWindow* frame = view->GetFrame()) frame->Raise();
    }
    return doc;
}

wxFileHistory* CDrawDocManager::OnCreateFileHistory() { return new CRecentFileList(kRecentFiles, wxID_FILE1); }

wxPreviewFrame* CDrawDocManager::CreatePreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent,
                                                    const wxString& title) {
    return new CDrawPreviewFrame(preview, parent, title);
}

bool CDrawDocManager::OpenRecentFile(size_t index) {
    wxFileHistory* history = GetFileHistory();
    if (!history || index >= history->GetCount()) return false;
    // A copy: opening moves the entry to the front of the list.
    const wxString path = history->GetHistoryFile(index);
    if (CreateDocument(path, wxDOC_SILENT)) return true;
    // Found again by its path: what the opening did may have moved it.
    for (size_t i = 0; i < history->GetCount(); ++i)
        if (history->GetHistoryFile(i) == path) {
            history->RemoveFileFromHistory(i);
            break;
        }
    return false;
}

CRecentFileList::CRecentFileList(size_t maxFiles, wxWindowID idBase) : wxFileHistory(maxFiles, idBase) {
    SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
}

wxString CRecentFileList::EntryLabel(size_t index, const wxString& path) {
    wxString text = path;
    text.Replace("&", "&&");
    // The tenth entry's key is its last digit, the first's being 1.
    const wxString number = index + 1 < 10 ? wxString::Format("&%zu", index + 1) : wxString::Format("%zu&%zu", (index + 1) / 10, (index + 1) % 10);
    return number + " " + text;
}

void CRecentFileList::AddFileToHistory(const wxString& file) {
    wxFileName name(file);
    name.MakeAbsolute();
    wxFileHistory::AddFileToHistory(name.GetFullPath());
    Relabel();
}

void CRecentFileList::RemoveFileFromHistory(size_t i) {
    wxFileHistory::RemoveFileFromHistory(i);
    Relabel();
}

void CRecentFileList::UseMenu(wxMenu* menu) {
    wxFileHistory::UseMenu(menu);
    Relabel();
}

void CRecentFileList::AddFilesToMenu() {
    wxFileHistory::AddFilesToMenu();
    Relabel();
}

void CRecentFileList::AddFilesToMenu(wxMenu* menu) {
    wxFileHistory::AddFilesToMenu(menu);
    Relabel();
}

void CRecentFileList::Relabel() {
    for (wxObject* object : GetMenus()) {
        auto* menu = static_cast<wxMenu*>(object);
        for (size_t i = 0; i < GetCount(); ++i)
            if (wxMenuItem* item = menu->FindChildItem(GetBaseId() + int(i))) item->SetItemLabel(EntryLabel(i, GetHistoryFile(i)));
    }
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
