/*
 * Offers the entries of the recovery store in a docked panel, where one can be opened as a drawing
 * or saved to a file, and where closing can delete them. CMainFrame::OfferRecoveryData collects
 * the entry names into m_arrRecoveryNames and builds the bar only when there are some. The page
 * makes its rows from those names, and a row's string id carries the name back to OpenEntry and
 * SaveEntry. Each access takes the recovery writer's lock, opens the store, works and closes it;
 * dialogs and messages stay outside the locked blocks.
 */
#include "editor/shell/recovery/RestoreDataBar.h"

#include <cstdio>
#include <memory>

#include <unistd.h>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "controls/HtmlListCtrl.h"
#include "controls/HtmlText.h"
#include "controls/StorageFile.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/RecoveryWriter.h"
#include "editor/shell/frame/DrawApp.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/shell/frame/ShellIcons.h"
#include "platform/DataPaths.h"
#include "platform/TextCodec.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

// One mode serves the store, its storages and its streams. It allows writing even where a method
// only reads, because ClosePanel deletes entries through the same OpenStore.
constexpr uint32_t kStoreMode = Stg::ReadWrite | Stg::ShareExclusive;

const char* const kMsgStoreUnreadable = "恢复数据文件已损坏，无法列出其中的备份数据。";

// Opens the recovery store through 'store'.
bool OpenStore(CStorageFile& store) {
    return store.OpenStorageFile(GetDocServices().GetRecoveryStorePath(), kStoreMode);
}

// A stream of the entry the store has entered, whole; false when it cannot be opened or read whole.
bool ReadStream(CStorageFile& store, const char* name, std::string& bytes) {
    // Emptied first, so a stream that cannot be opened leaves no earlier content with the caller.
    bytes.clear();
    std::unique_ptr<Stg::Stream> stream;
    if (!store.OpenStream(name, stream, kStoreMode) || !stream) return false;
    // The size is taken before reading and compared afterwards: with 5000 bytes announced and 4096
    // read the result is false, yet 'bytes' still holds the 4096. Callers must go by the result,
    // not by the content.
    const uint64_t size = stream->Stat().size;
    bytes = stream->ReadAll();
    return bytes.size() == size;
}

// A text stream (8-bit GBK, up to its first NUL) in UTF-8; empty when it cannot be read.
std::string ReadStreamText(CStorageFile& store, const char* name) {
    std::string bytes;
    if (!ReadStream(store, name, bytes)) return {};
    const size_t nul = bytes.find('\0');
    // Without a NUL the whole stream is the text. The test is needed because erase(npos) throws.
    if (nul != std::string::npos) bytes.erase(nul);
    return TextCodec::GbkToUtf8(bytes);
}

}  // namespace

// --- the question on closing ---------------------------------------------------------------------------

CRestoreDataDlg::CRestoreDataDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, U("关于恢复数据")) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(this, wxID_ANY,
                                  U("     针对于系统或者本软件非法造成的异常问题，本软件做了数据备份功能。"
                                    "对于当前的数据备份您将作如何的处理？"));
    // Wrapped before SetSizerAndFit, which sizes the dialog by the label's extent at that moment.
    text->Wrap(FromDIP(360));
    sizer->Add(text, 0, wxALL, FromDIP(10));
    // wxRB_GROUP starts the group and m_pKeep, created next without it, joins. A radio button
    // created between the two would join as well.
    m_pDelete = new wxRadioButton(this, 1027, U("已经察看，退出之后删除这些备份"), wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    m_pKeep = new wxRadioButton(this, 1028, U("不删除这些备份数据，等下次再进行恢复"));
    sizer->Add(m_pDelete, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    sizer->Add(m_pKeep, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    sizer->Add(new wxButton(this, wxID_OK, U("确定")), 0, wxALIGN_RIGHT | wxALL, FromDIP(10));
    SetSizerAndFit(sizer);
    // With keeping preselected, confirming the dialog straight away deletes nothing.
    SetChoice(kKeep);
}

int CRestoreDataDlg::GetChoice() const { return m_pDelete->GetValue() ? kDelete : kKeep; }

void CRestoreDataDlg::SetChoice(int choice) {
    // Any value other than kDelete selects keeping, the choice that loses nothing.
    if (choice == kDelete) m_pDelete->SetValue(true);
    else m_pKeep->SetValue(true);
}

// --- the page ------------------------------------------------------------------------------------------

std::string CRestoreDataPage::RowHtml(const std::string& fileName, const std::string& saveTime) {
    // Both texts are escaped, so a drawing named "A<B" shows its name instead of starting a tag in
    // the row.
    return "<b><font color=#ff0000> " + HtmlText::Escape(fileName) + "  </font> </b> <br>  <b>" +
           HtmlText::Escape(saveTime) + "</b>";
}

// FillList runs in here, so the frame's name list must be complete before the page is made.
CRestoreDataPage::CRestoreDataPage(wxWindow* parent, CMainFrame* frame)
    : wxPanel(parent, 1025, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE),
      m_pFrame(frame) {
    m_pClose = new wxButton(this, kCloseButton, U("关闭..."));
    m_pClose->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_pList = new CHtmlListCtrl;
    m_pList->Create(this, wxRect(10, 10, 455, 340), kListId);
    // Neither check boxes nor images: a row is its text.
    m_pList->SetExtendedStyle(m_pList->GetExtendedStyle() & ~(HTMLLIST_STYLE_CHECKBOX | HTMLLIST_STYLE_IMAGES));
    FillList();

    // Bound after both children exist, since OnSize uses the button and the list without testing
    // them.
    Bind(wxEVT_SIZE, &CRestoreDataPage::OnSize, this);
    Bind(wxEVT_PAINT, &CRestoreDataPage::OnPaint, this);
    Bind(wxEVT_HTMLLISTCTRL, &CRestoreDataPage::OnListEvent, this);
    Bind(wxEVT_CONTEXT_MENU, &CRestoreDataPage::OnContextMenu, this);
    Bind(wxEVT_BUTTON, &CRestoreDataPage::OnCommand, this, kCloseButton);
    // The range takes in kSave, which lies between kOpen and kClose, so the three ids must stay
    // consecutive. The update range in the next line ends at kSave: closing stays possible with no
    // row selected.
    Bind(wxEVT_MENU, &CRestoreDataPage::OnCommand, this, kOpen, kClose);
    Bind(wxEVT_UPDATE_UI, &CRestoreDataPage::OnUpdateCommand, this, kOpen, kSave);
}

void CRestoreDataPage::FillList() {
    const auto locked = CRecoveryWriter::Get().LockStore();
    CStorageFile& store = GetDocServices().GetRecoveryStore();
    // The list then stays empty while the frame keeps its names, so ClosePanel still asks its
    // question.
    if (!OpenStore(store)) return;
    for (const std::string& name : m_pFrame->m_arrRecoveryNames) {
        // An entry that cannot be entered gets no row, but its name stays in the frame's list and
        // is deleted with the others if the user chooses that.
        if (!store.EnterStorage(name, kStoreMode)) continue;
        // Both streams are looked up in the entry just entered. One that cannot be read gives an
        // empty text, and the row is still added so that the entry can be opened.
        const std::string fileName = ReadStreamText(store, "FileName");
        const std::string saveTime = ReadStreamText(store, "SaveTime");
        m_pList->InsertItem(name, RowHtml(fileName, saveTime), 0, HTML_TEXT_HTML, 0);
        // Pairs with EnterStorage, so that the next name is looked up beside this entry and not
        // inside it.
        store.ExitStorage();
    }
    store.Close();
}

std::string CRestoreDataPage::SelectedName() const {
    // No selection is a negative index and becomes an empty name, which OpenEntry and SaveEntry
    // both turn away.
    const int selected = m_pList->GetSelectedItem();
    return selected < 0 ? std::string() : m_pList->GetItemStrID(selected);
}

// The entry's name is also the restore key: RestoreBackup compares it with the open drawings, so
// opening the same row twice gives one drawing and not two.
void CRestoreDataPage::OpenEntry(const std::string& name) {
    if (name.empty()) return;
    wxDocManager* manager = m_pFrame->GetDocumentManager();
    if (!manager) return;
    // The copy goes to a temporary file, and the store is closed again before the drawing opens (which
    // may show a message and so let the autosave run).
    std::string content;
    {
        const auto locked = CRecoveryWriter::Get().LockStore();
        CStorageFile& store = GetDocServices().GetRecoveryStore();
        if (!OpenStore(store)) return;
        const bool read = store.EnterStorage(name, kStoreMode) && ReadStream(store, "FileContent", content);
        store.Close();
        // Part of a drawing is not passed on. The empty file made from it has no magic string, so
        // RestoreBackup shows its failure message, unless a drawing restored from this entry is
        // already open.
        if (!read) content.clear();
    }
    // The file is only needed during RestoreBackup, which leaves the new drawing without a file
    // name; that is why it can be unlinked right after the call, whether or not the restore
    // succeeded.
    const std::string temp = DataPaths::MakeTempFile("TmpFile", ".tmp");
    if (temp.empty()) return;
    if (CDrawDoc::ReplaceFileWithBytes(temp, std::vector<uint8_t>(content.begin(), content.end())))
        CDrawApp::RestoreBackup(*manager, temp, name);
    ::unlink(temp.c_str());
}

bool CRestoreDataPage::SaveEntry(const std::string& name, const std::string& path) {
    if (name.empty() || path.empty()) return false;
    // A store handle of the page's own: nothing else can reopen it in the middle.
    std::string content;
    // Stays false when the store itself cannot be opened, so that case ends in the same message as
    // an unreadable entry.
    bool read = false;
    {
        const auto locked = CRecoveryWriter::Get().LockStore();
        CStorageFile store;
        if (OpenStore(store)) {
            read = store.EnterStorage(name, kStoreMode) && ReadStream(store, "FileContent", content);
            store.Close();
        }
    }
    // The tests run from left to right, so the chosen file is touched only when the entry was read
    // whole and is not empty. Writing zero bytes would replace an existing file with nothing.
    if (!read || content.empty() ||
        !CDrawDoc::ReplaceFileWithBytes(path, std::vector<uint8_t>(content.begin(), content.end()))) {
        GetDocServices().ShowMessage(kMsgSaveFailed);
        return false;
    }
    return true;
}

void CRestoreDataPage::ClosePanel() {
    std::vector<std::string>& names = m_pFrame->m_arrRecoveryNames;
    // The names, not the rows, decide whether there is anything to ask about.
    if (names.empty()) return;
    // Asked before the lock is taken, as the dialog may stay open for long. An answer of -1 is not
    // kDelete, so leaving the dialog without its button keeps the copies, and the panel hides all
    // the same.
    if (AskChoice() == CRestoreDataDlg::kDelete) {
        const auto locked = CRecoveryWriter::Get().LockStore();
        CStorageFile& store = GetDocServices().GetRecoveryStore();
        if (OpenStore(store)) {
            // Goes by the names collected at start, so entries stored since then under other names
            // stay.
            for (const std::string& name : names) store.DestroyElement(name);
            store.Close();
        }
    }
    // With the names gone, a second close returns at the top without asking again.
    names.clear();
    m_pList->DeleteAllItems();
    // A reference is needed, since hiding a copy would change nothing. For an unknown name
    // FindPane returns an invalid pane, which IsOk detects, and Hide takes effect only with
    // Update.
    wxAuiPaneInfo& pane = m_pFrame->GetAuiManager().FindPane(CRestoreDataBar::kPaneName);
    if (pane.IsOk()) {
        pane.Hide();
        m_pFrame->GetAuiManager().Update();
    }
}

std::string CRestoreDataPage::AskPath() {
    if (m_askPath) return m_askPath();
    wxFileDialog dialog(this, U("保存"), wxString(), wxString(), U("保存恢复数据(*.vec)|*.vec"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return {};
    wxFileName file(dialog.GetPath());
    // A name typed as "plan" becomes "plan.vec", while "plan.bak" stays as typed.
    if (file.GetExt().empty()) file.SetExt("vec");
    return file.GetFullPath().utf8_string();
}

int CRestoreDataPage::AskChoice() {
    if (m_askChoice) return m_askChoice();
    CRestoreDataDlg dialog(this);
    return dialog.ShowModal() == wxID_OK ? dialog.GetChoice() : -1;
}

void CRestoreDataPage::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    const wxSize button = m_pClose->GetBestSize();
    m_pClose->SetSize(10, 10, button.x, button.y);
    // In a client area of 300 x 400 with a button 25 high the list starts at (1, 40) and is 299 x
    // 359. It ends at 399, which leaves the bottom line of OnPaint's border visible.
    m_pList->SetSize(1, button.y + 15, size.x - 1, size.y - (button.y + 15) - 1);
    event.Skip();
}

void CRestoreDataPage::OnPaint(wxPaintEvent&) {
    // A paint handler must create the wxPaintDC even if it draws little. The border follows the
    // client size, so the panel asks for a full repaint on resizing.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR)));
    dc.SetPen(wxPen(wxColour(192, 192, 192)));
    dc.DrawRectangle(0, 0, size.x, size.y);
}

void CRestoreDataPage::OnListEvent(CHtmlListEvent& event) {
    if (event.GetRecord().hdr.code != HTMLLIST_LBUTTONDBLCLICK) return;
    // The wait cursor lasts until OpenEntry returns.
    wxBusyCursor wait;
    OpenEntry(SelectedName());
}

void CRestoreDataPage::OnContextMenu(wxContextMenuEvent& event) {
    wxMenu menu;
    menu.Append(kOpen, U("视图"));
    menu.Append(kSave, U("保存"));
    menu.Append(kClose, U("关闭"));
    wxPoint at = event.GetPosition();
    // A menu opened from the keyboard has no position, and PopupMenu then uses the mouse position.
    // Otherwise the event gives screen coordinates, which PopupMenu expects relative to this
    // window.
    PopupMenu(&menu, at == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(at));
}

void CRestoreDataPage::OnCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
    case kOpen: OpenEntry(SelectedName()); break;
    case kSave: {
        // The file name first: the store is opened only once it is known.
        const std::string name = SelectedName();
        if (name.empty()) break;
        const std::string path = AskPath();
        if (!path.empty()) SaveEntry(name, path);
        break;
    }
    case kClose:
    case kCloseButton: ClosePanel(); break;
    default: event.Skip(); break;
    }
}

void CRestoreDataPage::OnUpdateCommand(wxUpdateUIEvent& event) { event.Enable(m_pList->GetSelectedItem() >= 0); }

// --- the docking panel ------------------------------------------------------------------------------

CRestoreDataBar::CRestoreDataBar(CMainFrame* frame) : wxPanel(frame, wxID_ANY) {
    m_pPage = new CRestoreDataPage(this, frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pPage, 1, wxEXPAND);
    SetSizer(sizer);
}

// --- offering the copies at start ---------------------------------------------------------------------

bool CMainFrame::OfferRecoveryData() {
    // True also stands for "nothing to offer"; false is returned only when the panel could not be
    // docked.
    Stg::Error error{};
    bool opened = false;
    {
        const auto locked = CRecoveryWriter::Get().LockStore();
        CStorageFile& store = GetDocServices().GetRecoveryStore();
        // Opened directly and not through OpenStore, because the error code is needed below to
        // tell a damaged store from an absent one.
        opened = store.OpenStorageFile(GetDocServices().GetRecoveryStorePath(), kStoreMode, &error);
        if (opened) {
            Stg::Storage* root = store.GetRootStorage();
            for (const Stg::ElementStat& element : root->EnumElements()) {
                // Storages only, and not one an autosave was still building ("~" and the entry's name):
                // that one never became an entry.
                if (element.type != Stg::ElementType::Storage || element.name.empty() || element.name[0] == '~')
                    continue;
                // Opened only as a test: a storage that fails here is not listed. The names must
                // all be collected before the bar is built, since its page reads them in its
                // constructor.
                if (root->OpenStorage(element.name, Stg::Read | Stg::ShareExclusive))
                    m_arrRecoveryNames.push_back(element.name);
            }
            store.Close();
        }
    }
    if (!opened) {
        // No store is no entry; a store that is there but cannot be read is said, and nothing is offered.
        if (error == Stg::Error::InvalidHeader || error == Stg::Error::DocFileCorrupt)
            GetDocServices().ShowMessage(kMsgStoreUnreadable);
        return true;
    }
    if (m_arrRecoveryNames.empty()) return true;
    auto* bar = new CRestoreDataBar(this);
    // Docked, and docking, on the left only.
    if (!AddDockingPane(bar, CRestoreDataBar::kPaneName, U(CRestoreDataBar::kCaption), wxLEFT, true, wxLEFT)) {
        // The window was not taken over by the docking layout, so it is destroyed here.
        bar->Destroy();
        return false;
    }
    // Shown whatever the layout saved last time says; the object properties' small picture.
    GetAuiManager().FindPane(CRestoreDataBar::kPaneName).Show().Icon(MakeShellIcon(ShellIcon::PropertyPanel));
    GetAuiManager().Update();
    return true;
}
