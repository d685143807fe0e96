#pragma once
// The recovery panel ("恢复备份数据"). After a crash the recovery store still holds the copies of the
// drawings that were modified, one entry each. At start the main frame lists the entries
// (CMainFrame::OfferRecoveryData) and, when there is at least one, docks this panel on its left: a
// button "关闭..." over an HTML list with one row per entry, the drawing's name in red and the time of
// the copy below it. A row opens as a new drawing (double click, or "视图" of the context menu) or is
// saved as a drawing file ("保存"); closing the panel ("关闭", or the button) asks whether the listed
// copies are to be deleted or kept for the next start.
//
// Every operation opens the store, works and closes it again before anything waits for the user, so
// the documents' autosave, which opens the same store, never finds it held; while the store is open
// the recovery writer's store lock is held (a write running meanwhile is waited for).
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "editor/view/ViewCommands.h"

class CHtmlListCtrl;
class CHtmlListEvent;
class CMainFrame;
class CStorageFile;
class wxButton;
class wxRadioButton;

// The question asked on closing the panel.
class CRestoreDataDlg : public wxDialog {
public:
    enum : int { kDelete = 0, kKeep = 1 };
    explicit CRestoreDataDlg(wxWindow* parent);
    // The chosen radio button: kDelete "已经察看，退出之后删除这些备份" or kKeep (the default).
    int GetChoice() const;
    void SetChoice(int choice);

private:
    wxRadioButton* m_pDelete = nullptr;
    wxRadioButton* m_pKeep = nullptr;
};

class CRestoreDataPage : public wxPanel {
public:
    // The context menu's commands 33031 to 33033, as window ids (below 32767) like every command's.
    enum : int {
        kCloseButton = 10,
        kListId = 1054,
        kOpen = ViewCmd::Cmd(33031),
        kSave = ViewCmd::Cmd(33032),
        kClose = ViewCmd::Cmd(33033)
    };
    // Shown when an entry cannot be written to the chosen file.
    static constexpr const char* kMsgSaveFailed = "保存恢复数据失败！";
    // One row: the entry's "FileName" and "SaveTime", each escaped.
    static std::string RowHtml(const std::string& fileName, const std::string& saveTime);

    // The page reads the frame's recovery names and empties them when it closes.
    CRestoreDataPage(wxWindow* parent, CMainFrame* frame);

    // One row per listed entry that can be entered, in the order of the names; the row's string id is
    // the entry's name.
    void FillList();
    // Opens the entry as a new drawing (or brings forward the drawing already restored from it).
    void OpenEntry(const std::string& name);
    // Writes the entry's drawing to 'path'; false, with the file as it was, when the entry has no
    // drawing or it cannot be read or written whole.
    bool SaveEntry(const std::string& name, const std::string& path);
    // The close action: with the answer kDelete the listed entries leave the store (only those); in
    // every case the list empties and the panel hides. Nothing while no entry is listed.
    void ClosePanel();

    // What the page asks the user. The defaults show the file dialog ("" when cancelled) and
    // CRestoreDataDlg (-1 when it was not ended with "确定").
    void SetAskPath(std::function<std::string()> ask) { m_askPath = std::move(ask); }
    void SetAskChoice(std::function<int()> ask) { m_askChoice = std::move(ask); }

    CHtmlListCtrl* GetList() const { return m_pList; }
    wxButton* GetCloseButton() const { return m_pClose; }
    // The string id of the selected row ("" without one).
    std::string SelectedName() const;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnListEvent(CHtmlListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    std::string AskPath();
    int AskChoice();

    CMainFrame* m_pFrame;
    wxButton* m_pClose = nullptr;
    CHtmlListCtrl* m_pList = nullptr;
    std::function<std::string()> m_askPath;
    std::function<int()> m_askChoice;
};

// The docking panel that holds the page.
class CRestoreDataBar : public wxPanel {
public:
    static constexpr const char* kPaneName = "RestoreData";
    static constexpr const char* kCaption = "恢复备份数据";
    CRestoreDataBar(CMainFrame* frame);
    CRestoreDataPage* GetPage() const { return m_pPage; }

private:
    CRestoreDataPage* m_pPage;
};
