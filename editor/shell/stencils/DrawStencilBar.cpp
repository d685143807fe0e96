/*
 * Shows a stencil library as a tree of libraries and their templates, with a toolbar above and a
 * note field below, and turns commands into changes of the shared store. Toolbar buttons and
 * context-menu items meet in one dispatcher, whose handlers act on the tree's selection. The
 * item's level decides what is allowed: 1 is the top item, 2 a library, 3 a template. Creating,
 * deleting and renaming change the store first and the tree only after success, so a failure
 * leaves the tree as it was.
 */
#include "editor/shell/stencils/DrawStencilBar.h"

#include <wx/artprov.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "editor/model/DocServices.h"
#include "editor/shell/stencils/NewNameDlg.h"
#include "editor/shell/stencils/StorageTreeWnd.h"
#include "editor/view/ViewCommands.h"

namespace {
wxString U(const char* text) { return wxString::FromUTF8(text); }
int Id(int number) { return ViewCmd::Cmd(number); }
void Tell(const char* text) { GetDocServices().ShowMessage(text); }
}  // namespace

// Shared by all bars and replaceable, so the name dialog can be answered without being shown. True
// means the entries are accepted.
std::function<bool(CNewNameDlg&)> CDrawStencilBar::s_askName = [](CNewNameDlg& dialog) {
    return dialog.ShowModal() == wxID_OK;
};

CDrawStencilBar::CDrawStencilBar(wxWindow* parent, StencilLibraryStore& store, const std::string& path)
    : wxPanel(parent, wxID_ANY), m_store(store) {
    SetName(kPaneName);
    m_pTree = new CStorageTreeWnd(this, 4);
    m_pToolBar = new wxToolBar(this, 155, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    const wxSize icon(16, 16);
    m_pToolBar->AddTool(Id(kCmdNewType), U("类型"), wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, icon),
                        U("新建类型"));
    m_pToolBar->AddTool(Id(kCmdNewTemplate), U("模版"), wxArtProvider::GetBitmap(wxART_NEW_DIR, wxART_TOOLBAR, icon),
                        U("新建模版"));
    m_pToolBar->AddTool(Id(kCmdDelete), U("删除"), wxArtProvider::GetBitmap(wxART_DELETE, wxART_TOOLBAR, icon),
                        U("删除当前选择"));
    m_pToolBar->AddTool(Id(kCmdDownload), U("下载"), wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_TOOLBAR, icon),
                        U("下载新的模版"));
    m_pToolBar->Realize();
    m_pNote = new wxTextCtrl(this, wxID_ANY, U(kInitialNote), wxDefaultPosition, wxDefaultSize,
                             wxTE_MULTILINE | wxHSCROLL | wxBORDER_SIMPLE);

    // The tree's callbacks are in place before OpenLibrary fills it at the end of the constructor.
    m_pTree->m_onNote = [this](const wxTreeItemId& item) { ShowNote(item); };
    m_pTree->m_onOpenTemplate = [this](const std::string& library, const std::string& name) {
        // The bar's own callback is looked up at the time of the call, so it may be set after
        // construction or left empty.
        if (m_onOpenTemplate) m_onOpenTemplate(library, name);
    };
    // Hands back the name the store reports for the moved item; an empty string tells the tree
    // that the move failed.
    m_pTree->m_onMove = [this](const wxTreeItemId& item, const wxTreeItemId& library) {
        std::string made;
        if (!m_store.Move(m_pTree->GetItemPath(item), m_pTree->GetItemPath(library), made)) {
            Tell(kMsgMoveFailed);
            return std::string();
        }
        return made;
    };
    // A toolbar click and a menu choice arrive as the same event type in wxWidgets, so one binding
    // per number serves both. The number is captured by value because the lambda outlives the
    // loop.
    for (int number : {kCmdNewType, kCmdNewTemplate, kCmdDelete, kCmdDownload, kCmdRename})
        Bind(wxEVT_MENU, [this, number](wxCommandEvent&) { RunCommand(number); }, Id(number));
    // Cut, copy and paste of the context menu are not the bar's: they stay disabled here and never
    // reach the drawing.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, wxID_CUT);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, wxID_COPY);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, wxID_PASTE);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        AdjustLayout();
        // Lets the panel's default size handling run as well.
        e.Skip();
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_pTree->SetFocus(); });
    m_pTree->Bind(wxEVT_CONTEXT_MENU, &CDrawStencilBar::OnContextMenu, this);
    OpenLibrary(path);
    AdjustLayout();
}

// Reopening the path that is already open only refills the tree. For another path the old file is
// closed first, so if the new one fails to open, no library is open and the tree is emptied to
// match.
bool CDrawStencilBar::OpenLibrary(const std::string& path) {
    if (m_store.IsOpen() && m_store.File().GetFilename() != path) m_store.Close();
    if (!m_store.IsOpen() && !m_store.Open(path)) {
        m_pTree->DeleteAllItems();
        Tell(StencilLibraryStore::kMsgOpenFailed);
        return false;
    }
    FillTree();
    return true;
}

// Rebuilds the tree from the store, which drops the earlier selection and expansion. If the
// libraries cannot be listed, the top item stands alone.
void CDrawStencilBar::FillTree() {
    m_pTree->DeleteAllItems();
    const wxTreeItemId top = m_pTree->AddRoot(U(kTopItem), 0, 1);
    std::vector<std::string> libraries;
    if (m_store.ListStorages({}, libraries) != Stg::Error::None) {
        Tell(kMsgListFailed);
        return;
    }
    bool failed = false;
    for (const std::string& library : libraries) {
        const wxTreeItemId item = m_pTree->AppendItem(top, wxString::FromUTF8(library), 0, 1);
        std::vector<std::string> templates;
        // One unreadable library does not stop the others; the failure is remembered and reported
        // once after the loop, not once per library.
        if (m_store.ListStorages({library}, templates) != Stg::Error::None) failed = true;
        for (const std::string& name : templates) m_pTree->AppendItem(item, wxString::FromUTF8(name), 0, 1);
    }
    if (failed) Tell(kMsgListFailed);
    m_pTree->Expand(top);
}

void CDrawStencilBar::AdjustLayout() {
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    const int t = m_pToolBar->GetBestSize().y;
    // The note gets a quarter of the height. With h = 400 and a toolbar of 28, q is 100: the tree
    // takes 272 from y = 28 and ends at 300, and the note starts at 301.
    const int q = h / 4;
    m_pToolBar->SetSize(0, 0, w, t);
    // In a very low window the difference turns negative (h = 20, t = 28 gives -13), hence the
    // floor of 0.
    m_pTree->SetSize(0, t, w, std::max(0, h - q - t));
    m_pNote->SetSize(0, h - q + 1, w, q);
}

// ChangeValue sets the text without sending a text event, unlike SetValue.
void CDrawStencilBar::SetNoteText(const wxString& text) { m_pNote->ChangeValue(text); }
wxString CDrawStencilBar::GetNoteText() const { return m_pNote->GetValue(); }

int CDrawStencilBar::GetItemLevel() const {
    const wxTreeItemId item = m_pTree->GetSelection();
    return item.IsOk() ? m_pTree->GetItemLevel(item) : -1;
}

// The top item has a fixed text; notes of libraries and templates are read from the store on each
// call.
void CDrawStencilBar::ShowNote(const wxTreeItemId& item) {
    const int level = m_pTree->GetItemLevel(item);
    if (level == 1) {
        SetNoteText(U(kTopNote));
        return;
    }
    std::string note;
    if (m_store.ReadNote(m_pTree->GetItemPath(item), note)) SetNoteText(wxString::FromUTF8(note));
}

// Covers the library item alone: templates inside it are at level 3 and can be renamed or deleted,
// but OnNewType adds none to it.
bool CDrawStencilBar::IsProtected(const wxTreeItemId& item) const {
    return m_pTree->GetItemLevel(item) == 2 && m_pTree->GetItemText(item) == StencilLibraryStore::kRemoteLibrary;
}

// Name and note carry the suggestions in and the entries out; on cancel both keep their values.
bool CDrawStencilBar::AskName(wxWindow* parent, std::string& name, std::string& note) {
    CNewNameDlg dialog(parent);
    dialog.m_strName = name;
    dialog.m_strNote = note;
    if (!s_askName(dialog)) return false;
    name = dialog.m_strName;
    note = dialog.m_strNote;
    return true;
}

void CDrawStencilBar::RunCommand(int number) {
    switch (number) {
        case kCmdNewType: OnNewType(); break;
        case kCmdNewTemplate: OnNewTemplate(); break;
        case kCmdDelete: OnDeleteItem(); break;
        case kCmdDownload: Tell(kMsgDownload); break;
        case kCmdRename: OnRename(); break;
        default: break;
    }
}

// Creates one level below the selection: a library under the top item, a template under a library.
// A selected template has nothing below it, so nothing happens.
void CDrawStencilBar::OnNewType() {
    const wxTreeItemId item = m_pTree->GetSelection();
    if (!item.IsOk()) return;
    const int level = m_pTree->GetItemLevel(item);
    if (level != 1 && level != 2) return;
    if (IsProtected(item)) return;
    const bool library = level == 1;
    std::string name = library ? StencilLibraryStore::kNewLibraryName : StencilLibraryStore::kNewTemplateName;
    std::string note = library ? StencilLibraryStore::kNewLibraryNote : StencilLibraryStore::kNewTemplateNote, made;
    if (!AskName(this, name, note)) return;
    // The store may settle on another name than the one typed, so the tree item below is labelled
    // with made, not name.
    if (!m_store.CreateUnique(m_pTree->GetItemPath(item), name, made, &note)) {
        Tell(kMsgCreateFailed);
        return;
    }
    const wxTreeItemId added = m_pTree->AppendItem(item, wxString::FromUTF8(made), 0, 1);
    m_pTree->Expand(item);
    m_pTree->SelectItem(added);
}

void CDrawStencilBar::OnNewTemplate() {
    // A new template in the selected library, or beside the selected template.
    const wxTreeItemId item = m_pTree->GetSelection();
    // Moving the selection to the library lets OnNewType, which reads the selection again, create
    // the sibling there. The selection stays on the library even if the dialog is cancelled.
    if (item.IsOk() && m_pTree->GetItemLevel(item) == 3) m_pTree->SelectItem(m_pTree->GetItemParent(item));
    // Without this check a selected top item would make OnNewType create a library.
    if (GetItemLevel() == 2) OnNewType();
}

void CDrawStencilBar::OnDeleteItem() {
    const wxTreeItemId item = m_pTree->GetSelection();
    if (!item.IsOk()) return;
    const int level = m_pTree->GetItemLevel(item);
    if ((level != 2 && level != 3) || IsProtected(item)) return;
    // The path is taken from the tree item, so the item must still exist here and is removed only
    // afterwards.
    if (!m_store.Destroy(m_pTree->GetItemPath(item))) {
        Tell(kMsgDeleteFailed);
        return;
    }
    m_pTree->Delete(item);
}

void CDrawStencilBar::OnRename() {
    const wxTreeItemId item = m_pTree->GetSelection();
    if (!item.IsOk()) return;
    const int level = m_pTree->GetItemLevel(item);
    if ((level != 2 && level != 3) || IsProtected(item)) return;
    // The level check above keeps the top item out, so the path has a last element, the item's
    // current name.
    const std::vector<std::string> path = m_pTree->GetItemPath(item);
    std::string oldNote;
    m_store.ReadNote(path, oldNote);
    std::string name = path.back(), newNote = oldNote;
    if (!AskName(this, name, newNote)) return;
    std::vector<std::string> parent(path.begin(), path.end() - 1);
    // An unchanged name skips the store's rename, which lets the user edit the note alone.
    if (name != path.back() && !m_store.Rename(parent, path.back(), name)) {
        Tell(kMsgRenameFailed);
        return;
    }
    // The note is written under the new name. Renaming B to C in library A turns parent from {A}
    // into {A, C}; the old path {A, B} no longer exists by then.
    parent.push_back(name);
    // An unchanged note keeps its bytes (bytes that are no GBK text read as replacement characters).
    if (newNote != oldNote) m_store.WriteNote(parent, newNote);
    m_pTree->SetItemText(item, wxString::FromUTF8(name));
    SetNoteText(wxString::FromUTF8(newNote));
}

// A right click first selects the item under the mouse, so the commands act on what was clicked; a
// click on empty space keeps the selection.
void CDrawStencilBar::OnContextMenu(wxContextMenuEvent& event) {
    wxPoint at = event.GetPosition();
    if (at != wxDefaultPosition) {
        int flags = 0;
        const wxTreeItemId hit = m_pTree->HitTest(m_pTree->ScreenToClient(at), flags);
        if (hit.IsOk()) m_pTree->SelectItem(hit);
        // The hit test needed the tree's coordinates, but the menu is opened by the bar and takes
        // the bar's.
        at = ScreenToClient(at);
    } else {
        // A menu opened from the keyboard carries no position, so it appears in the bar's top left
        // corner for the current selection.
        at = wxPoint(0, 0);
    }
    m_pTree->SetFocus();
    wxMenu menu;
    menu.Append(wxID_CUT, U("剪切\tCtrl+X"));
    menu.Append(wxID_COPY, U("复制\tCtrl+C"));
    menu.Append(wxID_PASTE, U("粘贴\tCtrl+V"));
    menu.AppendSeparator();
    menu.Append(Id(kCmdNewType), U("新建类型"));
    menu.Append(Id(kCmdNewTemplate), U("新建模版"));
    menu.Append(Id(kCmdRename), U("重命名"));
    menu.Append(Id(kCmdDelete), U("删除"));
    menu.Append(Id(kCmdDownload), U("下载"));
    menu.Enable(wxID_CUT, false);
    menu.Enable(wxID_COPY, false);
    menu.Enable(wxID_PASTE, false);
    PopupMenu(&menu, at);
}
