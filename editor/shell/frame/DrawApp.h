#pragma once
// The application object: brings the editor up and down.
// Start: the toolkit's texts in Chinese, the single-instance check (a running editor gets the drawing
// named on the command line and this start ends), the "C" numeric locale, the settings store read from "DrawInterface.xml" in the
// data folder, the document manager with the drawing template and the recent-file list, the main
// frame with its saved layout, and the drawing named on the command line (a new empty drawing
// without one).
// Exit: the recent files and the settings store written back, then the stencil library and recovery
// stores compacted.
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>

class wxDocManager;
class wxDocument;
class wxMenu;
class CDrawDoc;
class CAppDocServices;
class CMainFrame;
class wxSizeEvent;
class CMouseRouting;

class CDrawApp : public wxApp {
public:
    CDrawApp();
    ~CDrawApp() override;

    // Sets the language of the libraries under the toolkit before it starts.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    // A failed check of the toolkit (or of ours through its macros) is written to stderr, in every
    // build, never shown to the user as a dialog; the stories read stderr.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    wxDocManager* GetDocManager() const { return m_pDocManager; }

    // Paths of the settings file and of the two compound-file stores in the data folder.
    static std::string SettingsPath();
    static std::string StencilLibraryPath();
    static std::string RecoveryStorePath();
    // The recent-file list kept in the settings store (key "RecentFileList", values File1..File10).
    static void LoadRecentFiles(wxDocManager& manager);
    static void SaveRecentFiles(wxDocManager& manager);
    // At start: the list kept in the settings store, shown once at the end of 'fileMenu', and from then
    // on kept up to date there.
    static void AttachRecentFiles(wxDocManager& manager, wxMenu* fileMenu);
    // Opens a drawing that a later start handed over (or brings its window forward when it is open).
    static wxDocument* OpenHandedDrawing(wxDocManager& manager, const std::string& path);
    // Compacts both stores; a store that is missing or held is left alone.
    static void CompactStores();
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }

    // Restoring a recovery copy: opens the drawing file at 'path' as a new untitled drawing
    // "恢复数据_%d" (numbered by the restores of this run), marked modified, that remembers the
    // recovery entry 'key'; when a drawing restored from 'key' is open, its window is brought forward
    // instead. A file that cannot be opened does nothing; one that is no drawing file shows
    // kMsgRestoreFailed and leaves no document; one that breaks off part-way opens with what was
    // written before the break and shows kMsgRestoreIncomplete. Answers the drawing shown, or null.
    static constexpr const char* kMsgRestoreFailed = "恢复数据失败！不能进行正常的数据恢复,给您带来的不便请谅解！";
    static constexpr const char* kMsgRestoreIncomplete =
        "恢复数据不完整：备份在写入中途中断，只恢复了中断之前的内容。";
    static constexpr const char* kRestoreTitle = "恢复数据_%d";
    static CDrawDoc* RestoreBackup(wxDocManager& manager, const std::string& path, const std::string& key);
    // Drawings restored in this run (the number in the last title).
    static int GetRestoreCount();

private:
    // The frame's first size from the window manager, after which the start's messages show.
    void OnFramePlaced(wxSizeEvent& event);
    void ShowStartMessages();

    std::vector<std::string> m_startMessages;  // what opening the start's drawing has to say
    wxTimer m_startTimer;
    wxSize m_shownSize;  // the frame's size as it was shown
    bool m_smokeTest = false;  // start, show the main frame, then close it (for automated checks)
    wxString m_strDrawing;     // the drawing named on the command line
    wxTimer m_smokeTimer;
    bool m_handedOver = false;  // another instance runs and was asked to come to the front
    wxDocManager* m_pDocManager = nullptr;
    CMainFrame* m_pMainFrame = nullptr;
    std::unique_ptr<CAppDocServices> m_pServices;
    std::unique_ptr<CMouseRouting> m_pMouseRouting;  // pointer events the toolkit sent astray go back
};

wxDECLARE_APP(CDrawApp);
