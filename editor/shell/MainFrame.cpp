#include "editor/shell/MainFrame.h"

#include <wx/accel.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "editor/view/ToolCommands.h"
#include "editor/view/ViewCommands.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

enum : int {
    kWindowClose = 12100,
    kWindowCloseAll,
    kWindowNext,
    kWindowPrevious,
};

void AppendTools(wxMenu* menu) {
    for (const ToolCommandEntry& e : ToolCommandTable()) menu->AppendCheckItem(e.command, U(e.text));
}

}  // namespace

CMainFrame::CMainFrame(wxDocManager* manager)
    : CMainFrameBase(manager, nullptr, wxID_ANY, "Korvo", wxDefaultPosition, wxSize(1024, 768)) {
    SetWindowMenu(nullptr);  // the frame's own window menu stands in the menu bar
    SetMenuBar(BuildMenuBar());
    Bind(wxEVT_CHILD_FOCUS, &CMainFrame::OnChildFocus, this);
    Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, wxID_ABOUT);
    Bind(wxEVT_MENU, &CMainFrame::OnWindowCommand, this, kWindowClose, kWindowPrevious);
    UpdateHotKeys(nullptr);
}

wxMenuBar* CMainFrame::BuildMenuBar() {
    using namespace ViewCmd;
    auto* file = new wxMenu;
    file->Append(wxID_NEW, U("新建(&N)\tCtrl+N"));
    file->Append(wxID_OPEN, U("打开(&O)...\tCtrl+O"));
    file->Append(wxID_SAVE, U("保存(&S)\tCtrl+S"));
    file->Append(wxID_SAVEAS, U("另存为(&A)..."));
    file->AppendSeparator();
    file->Append(kFilePrint, U("打印(&P)..."));
    file->Append(kFilePrintPreview, U("打印预览(&V)"));
    file->AppendSeparator();
    file->Append(wxID_EXIT, U("退出(&X)"));

    auto* edit = new wxMenu;
    edit->Append(kEditUndo, U("撤消(&U)\tCtrl+Z"));
    edit->Append(kEditRedo, U("重复(&R)\tCtrl+Y"));
    edit->AppendSeparator();
    edit->Append(kEditCut, U("剪切(&T)\tCtrl+X"));
    edit->Append(kEditCopy, U("复制(&C)\tCtrl+C"));
    edit->Append(kEditPaste, U("粘贴(&P)\tCtrl+V"));
    edit->Append(kEditPasteSpecial, U("选择性粘贴(&S)..."));
    edit->Append(kEditClear, U("删除(&D)\tDelete"));
    edit->AppendSeparator();
    edit->Append(kEditSelectAll, U("全选(&A)\tCtrl+A"));

    auto* view = new wxMenu;
    auto* zoom = new wxMenu;
    for (size_t i = 0; i < std::size(kZoomPresets); ++i) zoom->Append(kZoomPresetFirst + int(i), U(kZoomPresets[i]));
    view->AppendSubMenu(zoom, U("放缩选择"));
    view->AppendSeparator();
    view->AppendCheckItem(kGrid, U("网格线"));
    view->AppendCheckItem(kSnapToGrid, U("网格吸附"));
    view->AppendCheckItem(kSnapToEdges, U("边界吸附"));
    view->AppendCheckItem(kFigureMarks, U("图形绘制标志"));

    auto* add = new wxMenu;
    AppendTools(add);

    auto* arrange = new wxMenu;
    arrange->Append(kBringToFront, U("置于顶层"));
    arrange->Append(kSendToBack, U("置于底层"));
    arrange->Append(kBringForward, U("前移一层"));
    arrange->Append(kSendBackward, U("后移一层"));
    arrange->AppendSeparator();
    arrange->Append(kGroup, U("组合"));
    arrange->Append(kUngroup, U("取消组合"));
    arrange->Append(kLock, U("锁定"));
    arrange->Append(kUnlock, U("解除锁定"));
    arrange->AppendSeparator();
    arrange->Append(kAlignLeft, U("左对齐"));
    arrange->Append(kAlignRight, U("右对齐"));
    arrange->Append(kAlignTop, U("上对齐"));
    arrange->Append(kAlignBottom, U("下对齐"));
    arrange->Append(kAlignCenterHorz, U("左右调整"));
    arrange->Append(kAlignCenterVert, U("上下调整"));
    arrange->Append(kSameWidth, U("宽度调整"));
    arrange->Append(kSameHeight, U("高度调整"));
    arrange->Append(kSameSize, U("大小调整"));
    arrange->AppendSeparator();
    arrange->Append(kMirrorHorizontal, U("水平镜像"));
    arrange->Append(kMirrorVertical, U("竖直镜像"));
    arrange->Append(kRotate90CW, U("旋转90度"));
    arrange->Append(kRotate90CCW, U("旋转90度"));
    arrange->AppendSeparator();
    arrange->Append(kShadowUp, U("向上移动"));
    arrange->Append(kShadowDown, U("向下移动"));
    arrange->Append(kShadowLeft, U("向左移动"));
    arrange->Append(kShadowRight, U("向右移动"));

    auto* tools = new wxMenu;
    tools->Append(kTextSettings, U("设置文本"));
    tools->Append(kLineSettings, U("设置线条"));
    tools->Append(kFillSettings, U("填充设置"));
    tools->Append(kPictureFill, U("图形填充"));
    tools->AppendSeparator();
    tools->Append(kPaperColor, U("纸张底色"));
    tools->Append(kLayerProperties, U("图层属性"));
    tools->Append(kIconFormat, U("图标格式"));
    tools->Append(kInsertSymbol, U("插入符号"));
    tools->Append(kFileInsertPicture, U("插入图片"));
    tools->Append(kFileSavePicture, U("保存图片"));
    tools->Append(kInsertFigure, U("插入图元"));
    tools->Append(kSaveFigure, U("特定格式"));

    auto* window = new wxMenu;
    window->Append(kWindowClose, U("关闭(&C)"));
    window->Append(kWindowCloseAll, U("全部关闭(&A)"));
    window->Append(kWindowNext, U("下一个(&N)"));
    window->Append(kWindowPrevious, U("上一个(&P)"));

    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, U("关于 Korvo(&A)..."));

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

bool CMainFrame::IsTextEntry(wxWindow* window) {
    if (!window) return false;
    if (auto* combo = dynamic_cast<wxComboBox*>(window)) return !combo->HasFlag(wxCB_READONLY);
    if (dynamic_cast<wxTextCtrl*>(window)) return window->IsEnabled();
    return dynamic_cast<wxTextEntry*>(window) != nullptr;
}

void CMainFrame::UpdateHotKeys(wxWindow* focus) {
    const bool active = !IsTextEntry(focus);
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
    UpdateHotKeys(wxWindow::FindFocus());
    event.Skip();
}

void CMainFrame::OnAbout(wxCommandEvent&) {
    wxMessageBox(U("Korvo 矢量绘图"), U("关于 Korvo"), wxOK | wxICON_INFORMATION, this);
}

void CMainFrame::OnWindowCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
    case kWindowClose:
        if (wxAuiMDIChildFrame* child = GetActiveChild()) child->Close();
        break;
    case kWindowCloseAll:
        if (m_docManager) m_docManager->CloseDocuments(false);
        break;
    case kWindowNext: ActivateNext(); break;
    case kWindowPrevious: ActivatePrevious(); break;
    default: break;
    }
}
