#include "editor/shell/frame/DrawApp.h"
#include "editor/shell/stencils/StencilLibraryStore.h"

#include <clocale>
#include <cstdio>

#include <wx/cmdline.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include "controls/InstanceChecker.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/AppDocServices.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/DrawDocManager.h"
#include "editor/shell/frame/FileHelpers.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/shell/frame/MouseRouting.h"
#include "editor/shell/frame/ToolkitLanguage.h"
#include "platform/DataPaths.h"

namespace {
constexpr size_t kRecentFiles = CDrawDocManager::kRecentFiles;
const char* kRecentKey = "RecentFileList";
}  // namespace

std::string CDrawApp::SettingsPath() { return DataPaths::Home() + "/DrawInterface.xml"; }
std::string CDrawApp::StencilLibraryPath() { return DataPaths::LibraryDir() + "/StencilLib.korvo"; }
std::string CDrawApp::RecoveryStorePath() { return DataPaths::LibraryDir() + "/file.korvo"; }

void CDrawApp::LoadRecentFiles(wxDocManager& manager) {
    CDrawXmlSetting store;
    if (!store.FindKey(kRecentKey)) return;
    // The list adds at the front: the oldest first.
    for (size_t i = kRecentFiles; i >= 1; --i) {
        std::string path;
        if (store.Read("File" + std::to_string(i), path) && !path.empty())
            manager.AddFileToHistory(wxString::FromUTF8(path));
    }
}

void CDrawApp::SaveRecentFiles(wxDocManager& manager) {
    CDrawXmlSetting store;
    store.DeleteKey(kRecentKey, false);
    if (!store.OpenKey(kRecentKey)) return;
    wxFileHistory* history = manager.GetFileHistory();
    for (size_t i = 0; history && i < history->GetCount(); ++i)
        store.Write("File" + std::to_string(i + 1), history->GetHistoryFile(i).utf8_string());
}

void CDrawApp::AttachRecentFiles(wxDocManager& manager, wxMenu* fileMenu) {
    // Read before the menu is handed over: a file added to the list while the list has the menu gets
    // an entry there at once, so reading after would show the list twice.
    LoadRecentFiles(manager);
    if (!fileMenu) return;
    manager.FileHistoryUseMenu(fileMenu);
    manager.FileHistoryAddFilesToMenu(fileMenu);
}

wxDocument* CDrawApp::OpenHandedDrawing(wxDocManager& manager, const std::string& path) {
    if (path.empty()) return nullptr;
    return manager.CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
}

void CDrawApp::CompactStores() {
    CompactStore(StencilLibraryPath());
    CompactStore(RecoveryStorePath());
}

CDrawApp::CDrawApp() {
    // A release build starts with the toolkit's checks switched off: they are reported all the same
    // (OnAssertFailure), so that a fault they catch does not pass unseen.
    wxSetDefaultAssertHandler();
}
CDrawApp::~CDrawApp() = default;

void CDrawApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    parser.AddSwitch("", "smoke-test", "open the main window and close it again");
    parser.AddParam("drawing", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

void CDrawApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                               const wxChar* msg) {
    const wxString text = wxString::Format("Korvo: toolkit assertion failed: %s(%d) in %s(): %s%s%s\n", file, line,
                                           func ? func : L"", cond ? cond : L"", msg && *msg ? ": " : "",
                                           msg ? msg : L"");
    std::fputs(text.utf8_str(), stderr);
    std::fflush(stderr);
}

bool CDrawApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    m_smokeTest = parser.Found("smoke-test");
    if (parser.GetParamCount() > 0) m_strDrawing = parser.GetParam(0);
    return wxApp::OnCmdLineParsed(parser);
}

bool CDrawApp::Initialize(int& argc, wxChar** argv) {
    PrepareToolkitLanguage();
    return wxApp::Initialize(argc, argv);
}

bool CDrawApp::OnInit() {
    InstallToolkitCatalogue();
    if (!wxApp::OnInit()) return false;
    // A running editor is brought to the front and this start ends. A smoke test goes on all the
    // same, so that it can run beside an editor in use.
    CInstanceChecker checker;
    if (checker.PreviousInstanceRunning() && !m_smokeTest) {
        // The running editor opens the drawing named here (by its full name: its folder differs).
        std::string handed;
        if (!m_strDrawing.empty()) handed = wxFileName(m_strDrawing).GetAbsolutePath().utf8_string();
        checker.ActivatePreviousInstance(handed);
        m_handedOver = true;  // OnRun ends the start with success
        return true;
    }
    // Numbers in files and settings are read and written with a point whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");
    wxInitAllImageHandlers();
    // A missing or malformed settings file leaves the defaults.
    CDrawXmlSetting::LoadXml(CDrawXmlSetting::currentUser, SettingsPath());
    m_pServices = std::make_unique<CAppDocServices>();
    SetDocServices(m_pServices.get());
    m_pMouseRouting = std::make_unique<CMouseRouting>();

    m_pDocManager = new CDrawDocManager;
    m_pDocManager->SetMaxDocsOpen(1000);
    m_pMainFrame = new CMainFrame(m_pDocManager);
    if (!m_pMainFrame->IsCreated()) {
        // A bar or panel could not be made: the editor does not start.
        wxMessageBox(wxString::FromUTF8("主窗口的工具条或面板不能建立，程序无法启动。"), "Korvo", wxOK | wxICON_ERROR);
        m_pMainFrame->Destroy();
        m_pMainFrame = nullptr;
        delete m_pDocManager;
        m_pDocManager = nullptr;
        return false;
    }
    new CDrawDocTemplate(m_pDocManager, m_pMainFrame);
    wxMenuBar* bar = m_pMainFrame->GetMenuBar();
    AttachRecentFiles(*m_pDocManager, bar ? bar->GetMenu(0) : nullptr);
    m_pMainFrame->Maximize();
    m_shownSize = m_pMainFrame->GetSize();
    m_pMainFrame->Bind(wxEVT_SIZE, &CDrawApp::OnFramePlaced, this);
    m_pMainFrame->Show();
    SetTopWindow(m_pMainFrame);

    // The drawing on the command line, else a new empty one; what its opening has to say waits for
    // the frame to stand where the window manager puts it.
    OpenStartupDrawing(*m_pDocManager, m_strDrawing, &m_startMessages);
    if (!m_startMessages.empty()) {
        // No answer from a window manager (there may be none): shown all the same.
        m_startTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowStartMessages(); });
        m_startTimer.StartOnce(1000);
    }
    // The copies that a run which did not end properly left behind.
    m_pMainFrame->OfferRecoveryData();

    if (!checker.PreviousInstanceRunning()) {
        CInstanceChecker::SetMessageHandler([this](const std::string& path) {
            if (m_pDocManager) OpenHandedDrawing(*m_pDocManager, path);
        });
        checker.TrackFirstInstanceRunning();
    }
    if (m_smokeTest) {
        m_smokeTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            m_pDocManager->CloseDocuments(true);
            m_pMainFrame->Close(true);
        });
        m_smokeTimer.StartOnce(500);
    }
    return true;
}

void CDrawApp::OnFramePlaced(wxSizeEvent& event) {
    event.Skip();
    // The window manager gives the shown frame its maximised size a moment later (the toolkit may lay
    // it out at the size it was made with first): a message box made before would stand over where
    // the frame was, off its centre.
    if (event.GetSize() == m_shownSize) return;
    m_pMainFrame->Unbind(wxEVT_SIZE, &CDrawApp::OnFramePlaced, this);
    CallAfter(&CDrawApp::ShowStartMessages);
}

void CDrawApp::ShowStartMessages() {
    m_startTimer.Stop();
    const std::vector<std::string> messages = std::move(m_startMessages);
    m_startMessages.clear();
    for (const std::string& text : messages) GetDocServices().ShowMessage(text);
}

int CDrawApp::OnRun() { return m_handedOver ? 0 : wxApp::OnRun(); }

int CDrawApp::OnExit() {
    CInstanceChecker::SetMessageHandler(nullptr);
    if (m_pDocManager && !m_handedOver) {
        SaveRecentFiles(*m_pDocManager);
        CDrawXmlSetting::SaveXml(CDrawXmlSetting::currentUser, SettingsPath());
    }
    delete m_pDocManager;
    m_pDocManager = nullptr;
    m_pMouseRouting.reset();
    // The recovery writer ends what the drawings gave it (their entries' removals among it) before
    // the store is compacted.
    CDrawDoc::FinishBackups();
    SetDocServices(nullptr);
    TheStencilLibrary().Close();
    if (!m_handedOver) CompactStores();
    return wxApp::OnExit();
}
