#pragma once
// CDrawStencilBar: the main frame's panel "模版库" (view menu "数据库模版") over the stencil library store: a small
// toolbar, the tree of libraries and templates, and a note box that shows the note of the item
// clicked. Creating it opens the store (making it on the first run).
//
// By the level of the selected item: on the top item "新建类型" makes a library, on a library a
// template (on a template "新建模版" makes a sibling template); "删除当前选择" removes a library or a
// template with everything in it, without asking. The provided library "NetResource" takes no new
// template and cannot be deleted or renamed; its templates can. "重命名" asks for a new name and
// note (the current ones shown first); a rename the store refuses changes nothing and says so.
#include <functional>
#include <string>

#include <wx/panel.h>

#include "editor/shell/stencils/StencilLibraryStore.h"

class wxTextCtrl;
class wxToolBar;
class wxTreeItemId;
class CStorageTreeWnd;
class CNewNameDlg;

class CDrawStencilBar : public wxPanel {
public:
    static constexpr const char* kPaneName = "DrawStencilBar";
    static constexpr const char* kCaption = "模版库";
    static constexpr const char* kMenuText = "数据库模版";
    static constexpr const char* kTopItem = "DrawManger";
    static constexpr const char* kTopNote = "绘制图形的管理";
    static constexpr const char* kInitialNote =
        "This is the standard multiline Edit Box.\r\nHere you can type your text.";
    static constexpr const char* kMsgDownload = "ＤｏｗｎＬｏａｄ";
    static constexpr const char* kMsgRenameFailed = "重命名失败：名称已被使用或不能作为名称。";
    static constexpr const char* kMsgCreateFailed = "不能在模版库中建立这个名称。";
    static constexpr const char* kMsgDeleteFailed = "不能删除所选择的项。";
    static constexpr const char* kMsgMoveFailed = "不能移动这个模版。";
    static constexpr const char* kMsgListFailed = "读取模版库内容失败。";
    enum : int {
        kCmdNewType = 32999,
        kCmdNewTemplate = 33000,
        kCmdDelete = 33001,
        kCmdDownload = 33003,
        kCmdRename = 33005,
    };

    // 'store' stays open while the bar lives (the application closes it at exit).
    CDrawStencilBar(wxWindow* parent, StencilLibraryStore& store, const std::string& path);

    // Opens the store (or makes it) and fills the tree; "打开数据库失败！" and an empty tree when it
    // can be neither opened nor created.
    bool OpenLibrary(const std::string& path);
    void FillTree();
    void SetNoteText(const wxString& text);
    wxString GetNoteText() const;
    // The level of the selected item (1 top, 2 library, 3 template); -1 without a selection.
    int GetItemLevel() const;
    CStorageTreeWnd* GetTree() const { return m_pTree; }
    wxToolBar* GetToolBar() const { return m_pToolBar; }
    // Runs a command of the toolbar or the context menu (the numbers above).
    void RunCommand(int number);

    // Opens a template for editing (set by the main frame).
    std::function<void(const std::string& library, const std::string& name)> m_onOpenTemplate;
    // How the name dialog is asked: ShowModal by default; tests answer it.
    static std::function<bool(CNewNameDlg&)> s_askName;
    // Asks for a name and a note, showing 'name' and 'note' first; false on Cancel.
    static bool AskName(wxWindow* parent, std::string& name, std::string& note);

private:
    void AdjustLayout();
    void OnNewType();
    void OnNewTemplate();
    void OnDeleteItem();
    void OnRename();
    void ShowNote(const wxTreeItemId& item);
    void OnContextMenu(wxContextMenuEvent& event);
    bool IsProtected(const wxTreeItemId& item) const;

    StencilLibraryStore& m_store;
    CStorageTreeWnd* m_pTree = nullptr;
    wxToolBar* m_pToolBar = nullptr;
    wxTextCtrl* m_pNote = nullptr;
};
