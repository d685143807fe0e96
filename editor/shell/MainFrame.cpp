/*
 * Builds the menu bar, answers the about and window commands itself, and switches a small
 * accelerator table on and off as the keyboard focus moves. The other menu entries only carry
 * command ids, which are handled elsewhere. Each focus change reaches OnChildFocus, which asks
 * UpdateHotKeys to compare the wanted state with the present one; IsTextEntry makes the decision.
 * The constructor sets the menu bar first, then binds the handlers and puts the hot keys in force.
 */
#include "editor/shell/MainFrame.h"

#include <wx/accel.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "editor/view/ToolCommands.h"
#include "editor/view/ViewCommands.h"

namespace {

// The literals are UTF-8; building a wxString from them directly would decode them by the current
// locale and could garble the Chinese texts.
wxString U(const char* text) { return wxString::FromUTF8(text); }

// The ids must stay consecutive, 12100 to 12103, because the constructor binds the whole range
// from kWindowClose to kWindowPrevious to one handler. A new command belongs between those two, or
// the range must be widened.
enum : int {
    kWindowClose = 12100,
    kWindowCloseAll,
    kWindowNext,
    kWindowPrevious,
};

struct Item {
    int id;  // 0: a separator
    const char* text;
};

// The caller owns the menu until it is appended to a menu bar, which then deletes it.
wxMenu* MakeMenu(std::initializer_list<Item> items) {
    auto* menu = new wxMenu;
    for (const Item& item : items) {
        if (item.id == 0) menu->AppendSeparator();
        else menu->Append(item.id, U(item.text));
    }
    return menu;
}

// Check items, so that the tool in use can be shown ticked.
void AppendTools(wxMenu* menu) {
    for (const ToolCommandEntry& e : ToolCommandTable()) menu->AppendCheckItem(e.command, U(e.text));
}

}  // namespace

CMainFrame::CMainFrame(wxDocManager* manager)
    : CMainFrameBase(manager, nullptr, wxID_ANY, "Korvo", wxDefaultPosition, wxSize(1024, 768)) {
    SetWindowMenu(nullptr);  // the frame's own window menu stands in the menu bar
    // Must follow the call above: the parent frame adds its window menu, if it still has one, to
    // the bar it is given.
    SetMenuBar(BuildMenuBar());
    Bind(wxEVT_CHILD_FOCUS, &CMainFrame::OnChildFocus, this);
    Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, wxID_ABOUT);
    Bind(wxEVT_MENU, &CMainFrame::OnWindowCommand, this, kWindowClose, kWindowPrevious);
    // No focus window counts as no text entry, so this installs the hot keys at once; m_bHotKeys
    // starts false.
    UpdateHotKeys(nullptr);
}

wxMenuBar* CMainFrame::BuildMenuBar() {
    using namespace ViewCmd;
    // In these texts '&' marks the mnemonic letter, and what follows the tab is a shortcut that
    // wxWidgets sets up from the menu itself, apart from the table in UpdateHotKeys.
    auto* file = MakeMenu({
        {wxID_NEW, "新建(&N)\tCtrl+N"}, {wxID_OPEN, "打开(&O)...\tCtrl+O"}, {wxID_SAVE, "保存(&S)\tCtrl+S"},
        {wxID_SAVEAS, "另存为(&A)..."}, {0, ""}, {kFilePrint, "打印(&P)..."}, {kFilePrintPreview, "打印预览(&V)"},
        {0, ""}, {wxID_EXIT, "退出(&X)"},
    });
    auto* edit = MakeMenu({
        {kEditUndo, "撤消(&U)\tCtrl+Z"}, {kEditRedo, "重复(&R)\tCtrl+Y"}, {0, ""}, {kEditCut, "剪切(&T)\tCtrl+X"},
        {kEditCopy, "复制(&C)\tCtrl+C"}, {kEditPaste, "粘贴(&P)\tCtrl+V"}, {kEditPasteSpecial, "选择性粘贴(&S)..."},
        {kEditClear, "删除(&D)\tDelete"}, {0, ""}, {kEditSelectAll, "全选(&A)\tCtrl+A"},
    });

    auto* view = new wxMenu;
    auto* zoom = new wxMenu;
    // The command id is the first preset's id plus the index, so reordering kZoomPresets changes
    // what each id stands for.
    for (size_t i = 0; i < std::size(kZoomPresets); ++i) zoom->Append(kZoomPresetFirst + int(i), U(kZoomPresets[i]));
    view->AppendSubMenu(zoom, U("放缩选择"));
    view->AppendSeparator();
    view->AppendCheckItem(kGrid, U("网格线"));
    view->AppendCheckItem(kSnapToGrid, U("网格吸附"));
    view->AppendCheckItem(kSnapToEdges, U("边界吸附"));
    view->AppendCheckItem(kFigureMarks, U("图形绘制标志"));

    auto* add = new wxMenu;
    AppendTools(add);

    auto* arrange = MakeMenu({
        {kBringToFront, "置于顶层"}, {kSendToBack, "置于底层"}, {kBringForward, "前移一层"}, {kSendBackward, "后移一层"},
        {0, ""}, {kGroup, "组合"}, {kUngroup, "取消组合"}, {kLock, "锁定"}, {kUnlock, "解除锁定"},
        {0, ""}, {kAlignLeft, "左对齐"}, {kAlignRight, "右对齐"}, {kAlignTop, "上对齐"}, {kAlignBottom, "下对齐"},
        {kAlignCenterHorz, "左右调整"}, {kAlignCenterVert, "上下调整"}, {kSameWidth, "宽度调整"},
        {kSameHeight, "高度调整"}, {kSameSize, "大小调整"},
        {0, ""}, {kMirrorHorizontal, "水平镜像"}, {kMirrorVertical, "竖直镜像"}, {kRotate90CW, "旋转90度"},
        {kRotate90CCW, "旋转90度"},
        {0, ""}, {kShadowUp, "向上移动"}, {kShadowDown, "向下移动"}, {kShadowLeft, "向左移动"}, {kShadowRight, "向右移动"},
    });
    auto* tools = MakeMenu({
        {kTextSettings, "设置文本"}, {kLineSettings, "设置线条"}, {kFillSettings, "填充设置"}, {kPictureFill, "图形填充"},
        {0, ""}, {kPaperColor, "纸张底色"}, {kLayerProperties, "图层属性"}, {kIconFormat, "图标格式"},
        {kInsertSymbol, "插入符号"}, {kFileInsertPicture, "插入图片"}, {kFileSavePicture, "保存图片"},
        {kInsertFigure, "插入图元"}, {kSaveFigure, "特定格式"},
    });
    auto* window = MakeMenu({
        {kWindowClose, "关闭(&C)"}, {kWindowCloseAll, "全部关闭(&A)"}, {kWindowNext, "下一个(&N)"},
        {kWindowPrevious, "上一个(&P)"},
    });
    auto* help = MakeMenu({{wxID_ABOUT, "关于 Korvo(&A)..."}});

    auto* bar = new wxMenuBar;
    bar->Append(file, U("文件(&F)"));
    bar->Append(edit, U("编辑(&E)"));
    bar->Append(view, U("视图(&V)"));
    bar->Append(add, U("添加(&I)"));
    bar->Append(arrange, U("排列(&A)"));
    bar->Append(tools, U("工具(&T)"));
    bar->Append(window, U("窗口(&W)"));
    bar->Append(help, U("帮助(&H)"));
    return bar;
}

// The combo box is tested first because it is also a wxTextEntry: a read-only one would otherwise
// reach the last line and count as typed text. A disabled text control answers false, so the hot
// keys stay in force.
bool CMainFrame::IsTextEntry(wxWindow* window) {
    if (!window) return false;
    if (auto* combo = dynamic_cast<wxComboBox*>(window)) return !combo->HasFlag(wxCB_READONLY);
    if (dynamic_cast<wxTextCtrl*>(window)) return window->IsEnabled();
    return dynamic_cast<wxTextEntry*>(window) != nullptr;
}

void CMainFrame::UpdateHotKeys(wxWindow* focus) {
    const bool active = !IsTextEntry(focus);
    // Focus moves often, so nothing is done when the state already fits. The installed table is
    // checked besides the flag, so that a table changed by other code is put right.
    if (active == m_bHotKeys && GetAcceleratorTable()->IsOk() == active) return;
    m_bHotKeys = active;
    if (!active) {
        SetAcceleratorTable(wxNullAcceleratorTable);
        return;
    }
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, WXK_UP, ViewCmd::kShadowUp},       {wxACCEL_CTRL, WXK_DOWN, ViewCmd::kShadowDown},
        {wxACCEL_CTRL, WXK_LEFT, ViewCmd::kShadowLeft},   {wxACCEL_CTRL, WXK_RIGHT, ViewCmd::kShadowRight},
        {wxACCEL_CTRL, WXK_TAB, ViewCmd::kMoveLayerHotKey},
    };
    SetAcceleratorTable(wxAcceleratorTable(int(std::size(keys)), keys));
}

void CMainFrame::OnChildFocus(wxChildFocusEvent& event) {
    // The focus is asked for afresh because the event names the direct child that received it,
    // which may be a panel around the text control.
    UpdateHotKeys(wxWindow::FindFocus());
    // Without Skip the base classes would not see the focus change.
    event.Skip();
}

void CMainFrame::OnAbout(wxCommandEvent&) {
    wxMessageBox(U("Korvo 矢量绘图"), U("关于 Korvo"), wxOK | wxICON_INFORMATION, this);
}

void CMainFrame::OnWindowCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
    case kWindowClose:
        // Close without force lets the child refuse, for instance when the user cancels saving.
        if (wxAuiMDIChildFrame* child = GetActiveChild()) child->Close();
        break;
    case kWindowCloseAll:
        // The manager may be null, as the constructor's default allows. Passing false lets a
        // document refuse to close.
        if (m_docManager) m_docManager->CloseDocuments(false);
        break;
    case kWindowNext: ActivateNext(); break;
    case kWindowPrevious: ActivatePrevious(); break;
    default: break;
    }
}
