// Opening a recovery copy as a new drawing.
#include "editor/shell/frame/DrawApp.h"

#include <exception>
#include <fstream>
#include <functional>

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/view/DrawView.h"
#include "platform/Archive.h"

namespace {

// The counter only grows during a run, so titles never repeat even after restored drawings closed.
int s_nRestoreCount = 0;

void ForEachDrawView(CDrawDoc& doc, const std::function<void(CDrawView&)>& action) {
    for (auto node = doc.GetViews().GetFirst(); node; node = node->GetNext())
        if (auto* view = dynamic_cast<CDrawView*>(static_cast<wxView*>(node->GetData()))) action(*view);
}

void BringForward(CDrawDoc& doc) {
    for (auto node = doc.GetViews().GetFirst(); node; node = node->GetNext()) {
        auto* view = static_cast<wxView*>(node->GetData());
        if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame())) {
            frame->Activate();
            return;
        }
    }
}

}  // namespace

int CDrawApp::GetRestoreCount() { return s_nRestoreCount; }

CDrawDoc* CDrawApp::RestoreBackup(wxDocManager& manager, const std::string& path, const std::string& key) {
    for (wxDocument* open : manager.GetDocumentsVector()) {
        auto* doc = dynamic_cast<CDrawDoc*>(open);
        if (doc && doc->IsRestoreKey(key)) {
            BringForward(*doc);
            return doc;
        }
    }

    // The file is looked at before any document is made: unreadable, nothing happens; another kind
    // of file, the failure is shown.
    if (!std::ifstream(path, std::ios::binary)) return nullptr;
    std::string magic;
    try {
        CArchive ar(path, CArchive::load);
        magic = ar.ReadString();
    } catch (const CArchiveException&) {
        // A file too short for its first string is no drawing file.
    } catch (const std::exception&) {
        return nullptr;
    }
    IDocServices& services = GetDocServices();
    if (magic != CDrawDoc::kFileMagic) {
        services.ShowMessage(kMsgRestoreFailed);
        return nullptr;
    }

    auto* doc = dynamic_cast<CDrawDoc*>(manager.CreateDocument(wxString(), wxDOC_NEW));
    if (!doc) return nullptr;
    // The copy's layers take the place of the new drawing's empty one, as opening a file does. A copy
    // that breaks off (its writing stopped with the run) brings back what was written before the break.
    std::string message;
    const CDrawDoc::LoadExtent extent = doc->LoadDrawingFileUpToBreak(path, message);
    if (extent == CDrawDoc::LoadExtent::Nothing) {
        // The file went or changed since it was looked at.
        doc->Modify(false);
        doc->DeleteAllViews();
        services.ShowMessage(kMsgRestoreFailed);
        return nullptr;
    }
    doc->SetRestoreKey(key);
    ++s_nRestoreCount;
    const wxString title = wxString::Format(wxString::FromUTF8(kRestoreTitle), s_nRestoreCount);
    doc->SetTitle(title);
    // No file of its own: saving asks for one, proposing the title.
    doc->SetFilename(wxString(), false);
    // Not saved anywhere yet: closing it asks, saving it asks for a name.
    doc->Modify(true);
    // The tabs show the new title with the mark of a modified drawing, as every other drawing's do.
    for (auto node = doc->GetViews().GetFirst(); node; node = node->GetNext())
        static_cast<wxView*>(node->GetData())->OnChangeFilename();
    doc->UpdateAllViews();
    ForEachDrawView(*doc, [](CDrawView& view) { view.SetSelectTool(); });
    if (extent == CDrawDoc::LoadExtent::Part) services.ShowMessage(kMsgRestoreIncomplete);
    return doc;
}
