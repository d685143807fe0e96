#include "editor/shell/frame/MainFrame.h"

#include <malloc.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include <wx/accel.h>
#include <wx/anybutton.h>
#include <wx/aui/auibar.h>
#include <wx/aui/dockart.h>
#include <wx/aui/tabmdi.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/DrawingSnapshot.h"
#include "editor/shell/bars/AutoHide.h"
#include "editor/shell/bars/FormatBar.h"
#include "editor/shell/bars/ObjPropertyBar.h"
#include "editor/shell/bars/PropertyStencil.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/dialogs/PrintSetup.h"
#include "editor/shell/frame/AboutDlg.h"
#include "editor/shell/frame/AddMenu.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/CommandPrompts.h"
#include "editor/shell/frame/DrawApp.h"
#include "editor/shell/frame/HelpCommands.h"
#include "editor/shell/frame/HelpView.h"
#include "editor/shell/frame/LockIndicators.h"
#include "editor/shell/frame/ShellIcons.h"
#include "editor/shell/frame/TabGroups.h"
#include "editor/shell/frame/WindowsDialog.h"
#include "editor/shell/schemes/StyleSchemeViewBar.h"
#include "editor/shell/stencils/DrawStencilBar.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/Rulers.h"
#include "editor/view/ViewCommandTable.h"
#include "editor/view/ViewCommands.h"
#include "platform/DataPaths.h"
#include "platform/SlabPool.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

enum : int {
    kFullScreen = ViewCmd::Cmd(32793),
    kWindowsDialog = ViewCmd::Cmd(32804),
    kHelpPanel = ViewCmd::Cmd(33043),
    kPaneToggleFirst = 12200,
    kPaneToggleLast = 12239,
};

// Tab-group menu entries (numbers of the commands; their ids are ViewCmd::Cmd of them).
enum : int {
    kTabNewHorizontal = 33044,
    kTabNewVertical = 33045,
    kTabNextGroup = 33046,
    kTabPreviousGroup = 33047,
    kTabCancel = 33049,
    kTabSave = 57603,
    kTabClose = 57602,
};

const char* kHelpPane = "HelpView";
const char* kPropertyPane = "ObjProperty";
wxString s_failingBar;  // tests: the bar taken as not made
std::function<int(wxMenu&)> s_menuChooser;  // tests: chooses from the tab-group menu instead of the user

const char* kLayoutKey = "Workspace\\MainFrame";
const char* kLayoutValue = "Layout";
const char* kPanelGroupValue = "PanelGroup";
const char* kAutoHideValue = "AutoHide";

// The commands that show and hide the panels of the tabbed group.
enum : int {
    kPropertyPanel = ViewCmd::Cmd(32900),
    kLibraryPanel = ViewCmd::Cmd(33002),
    kSchemePanel = ViewCmd::Cmd(33063),
};

const char* TabText(int number) {
    switch (number) {
    case kTabNewHorizontal: return "新建水平图形组";
    case kTabNewVertical: return "新建垂直图形组";
    case kTabNextGroup: return "移动到下图形组";
    case kTabPreviousGroup: return "移动到上图形组";
    case kTabCancel: return "取消";
    case kTabSave: return "保存";
    case kTabClose: return "关闭";
    default: return "";
    }
}

// The frame's hot keys and their commands.
const wxAcceleratorEntry kHotKeys[] = {
    {wxACCEL_CTRL, WXK_UP, ViewCmd::kShadowUp},       {wxACCEL_CTRL, WXK_DOWN, ViewCmd::kShadowDown},
    {wxACCEL_CTRL, WXK_LEFT, ViewCmd::kShadowLeft},   {wxACCEL_CTRL, WXK_RIGHT, ViewCmd::kShadowRight},
    {wxACCEL_CTRL, WXK_TAB, ViewCmd::kMoveLayerHotKey},
};

// A toolbar or a button: a click on it may leave the keyboard focus there.
bool IsButton(const wxWindow* window) {
    return dynamic_cast<const wxAuiToolBar*>(window) || dynamic_cast<const wxToolBarBase*>(window) ||
           dynamic_cast<const wxAnyButton*>(window);
}

struct Item {
    int id;  // 0: a separator
    const char* text;
};

wxMenu* MakeMenu(std::initializer_list<Item> items) {
    auto* menu = new wxMenu;
    for (const Item& item : items) {
        if (item.id == 0) menu->AppendSeparator();
        else menu->Append(item.id, U(item.text));
    }
    return menu;
}

}  // namespace

CMainFrame::CMainFrame(wxDocManager* manager)
    : CMainFrameBase(manager, nullptr, wxID_ANY, "Korvo", wxDefaultPosition, wxSize(1024, 768)) {
    SetWindowMenu(nullptr);  // the frame's own window menu stands in the menu bar
#ifdef __WXGTK__
    // Shown at once rather than held back until the window manager has told the size of its
    // decorations: while held back GTK lays the frame out at a width of 2 pixels, too narrow for the
    // menu bar. The frame comes up maximised, so the decorations' size does not matter.
    m_deferShow = false;
#endif
    SetMenuBar(BuildMenuBar());
    CheckCreated(GetMenuBar());
    m_aui.SetManagedWindow(this);
    m_aui.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));
    m_pCustomize = std::make_unique<CCustomization>(*this);
    BuildToolBars();
    BuildStatusBar();
    // The object property bar: the property descriptions are installed on first start; edits go to
    // the active drawing.
    const std::string stencils = DataPaths::StencilDir();
    InstallStencilFiles(stencils);
    m_pPropertyBar = new CObjPropertyBar(
        this, stencils, [this](const std::string& name, const PropertyValue& value, const TookValue& took) {
            auto* view = m_docManager ? dynamic_cast<CDrawView*>(m_docManager->GetCurrentView()) : nullptr;
            return view ? view->SetObjectProperty(name, value, took) : PropertyEdit::unchanged;
        });
    // The figure the bar shows is looked up where its edits go, the active drawing's selection.
    m_pPropertyBar->SetFigureSource([this](const GUID& guid) -> CDrawObj* {
        auto* view = m_docManager ? dynamic_cast<CDrawView*>(m_docManager->GetCurrentView()) : nullptr;
        CCanvas* layer = view ? view->GetCurrentLayer() : nullptr;
        return layer ? layer->SelectedEntry(guid) : nullptr;
    });
    m_pPropertyBar->SetName(kPropertyPane);
    m_pPropertyBar = KeepPanel(m_pPropertyBar);
    // The style schemes, read from their file now and written whenever they change.
    m_pStyleSchemeBar = KeepPanel(new CStyleSchemeViewBar(this));
    auto* help = new CDrawHelpView(this);
    help->SetName(kHelpPane);
    if (!CheckCreated(help)) return;
    // The stencil libraries: a double-click on a template opens it in a drawing frame of its own.
    auto* library = KeepPanel(new CDrawStencilBar(this, TheStencilLibrary(), CDrawApp::StencilLibraryPath()));
    if (library) library->m_onOpenTemplate = [this](const std::string& group, const std::string& name) {
        if (m_docManager) OpenTemplateChild(*m_docManager, group, name);
    };
    BuildPanelGroup(help, library);
    // Every docked panel carries a pin: unpinned, it collapses to a tab at its side.
    m_pAutoHide = std::make_unique<CAutoHide>(m_aui);
    m_pHelpCommands = std::make_unique<CHelpCommands>(this, help, kHelpPane);
    m_aui.Update();
    // One restore for all the bars and panels made so far; panels docked later restore on their own.
    RestoreLayout();
    m_bLayoutRestored = true;
    if (wxAuiNotebook* book = GetNotebook()) {
        // The notebook's own event, whose selection counts all drawings (a tab row's, which the
        // notebook passes on as this one, counts the drawings of its row).
        book->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, [this, book](wxAuiNotebookEvent& event) {
            book->SetSelection(event.GetSelection());
            ShowTabGroupMenu(TabGroupMenuAllowed(book), false);
        }, book->GetId());
        book->Bind(wxEVT_AUINOTEBOOK_DRAG_MOTION, [book](wxAuiNotebookEvent& event) { MoveTabWithinRow(book, event); });
        // A tab dragged out of its row and let go in the drawings' area: the menu with the drop entries.
        book->Bind(wxEVT_AUINOTEBOOK_END_DRAG, [this, book](wxAuiNotebookEvent& event) {
            if (!TakeTabDrop(book, event, wxGetMousePosition())) {
                EndTabDragInPlace(book, event);
                return;
            }
            CallAfter([this, book] { ShowTabGroupMenu(TabGroupMenuAllowed(book), true); });
        });
    }
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    // The toolbars' rows follow the frame's width (after the manager has laid the frame out) and the
    // bars shown, hidden, moved or changed; not while the pointer is held (a bar being dragged).
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        FitToolBars();
    });
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        e.Skip();
        // The figures kept while a recovery copy was being stored go once it is stored.
        CDrawingSnapshot::FreeKeptFigures();
        if (wxWindow::GetCapture()) return;
        FitToolBars();
        // An edit of many figures makes and drops copies of them (the check that they read back, the
        // lists of the step, on several threads and their heaps), and opening a drawing reads it
        // through buffers: once such work is over, the memory no figure holds goes back to the
        // system, the slab pool's empty slabs and untouched pages included (the next edit of many
        // makes its own). Work on many figures shows in the blocks the figures take; small edits
        // keep a few empty slabs at hand.
        const bool spares = SlabPool::TrimSpares();
        const size_t blocks = SlabPool::GetUsage().liveBlocks;
        const size_t changed = blocks > m_blocksAtTrim ? blocks - m_blocksAtTrim : m_blocksAtTrim - blocks;
        m_heapWork += SlabPool::TakeHeapWork();
        if (spares || changed >= kBlocksOfMuchWork || m_heapWork >= kHeapWorkToTrim) {
            m_heapWork = 0;
            m_blocksAtTrim = blocks;
            SlabPool::Trim();
            malloc_trim(0);
        }
    });
    Bind(wxEVT_MENU, &CMainFrame::OnPaneToggle, this, kPaneToggleFirst, kPaneToggleLast);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnPaneToggleUpdate, this, kPaneToggleFirst, kPaneToggleLast);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        ToggleKeepingFocus([this] {
            GetStatusBar()->Show(!GetStatusBar()->IsShown());
            SendSizeEvent();
        });
    }, kStatusBarToggle);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(GetStatusBar() && GetStatusBar()->IsShown()); },
         kStatusBarToggle);
    Bind(wxEVT_MENU, &CMainFrame::OnTabGroupCommand, this, ViewCmd::Cmd(kTabNewHorizontal),
         ViewCmd::Cmd(kTabCancel));
    // The colour choices of a menu of the menu bar show the drawing's colours as they are when it opens.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
        e.Skip();
        PutToolTipAway();
        auto* format = dynamic_cast<CFormatBar*>(FormatCommands::GetFormatControls());
        if (!format || !e.GetMenu()) return;
        for (int id : {ViewCmd::kTextColor, ViewCmd::kLineColor, ViewCmd::kFillColor})
            if (wxMenuItem* item = e.GetMenu()->FindChildItem(id); item && item->IsSubMenu())
                format->FillColorMenu(*item->GetSubMenu(), ViewCmd::Number(id));
    });
    Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& e) {
        e.Skip();
        GiveToolTipBack();
    });
    // A colour chosen in a menu's colour choices (OnShowPopupMenu).
    Bind(wxEVT_MENU, [](wxCommandEvent& e) {
        if (auto* format = dynamic_cast<CFormatBar*>(FormatCommands::GetFormatControls())) format->ChooseFromMenu(e.GetId());
    }, CFormatBar::kColorMenuFirst, CFormatBar::kColorMenuLast);
    Bind(wxEVT_CHILD_FOCUS, &CMainFrame::OnChildFocus, this);
    // When the window comes to the front, the toolkit gives the focus to the first window that takes
    // it where no window of the frame had it (at the first show: the drawings' tab row, not the
    // drawing that opened meanwhile); the drawing's keys are the drawing's without a click in it first.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive()) return;
        CallAfter([this] {
            wxWindow* drawing = ActiveViewWindow();
            wxWindow* focus = wxWindow::FindFocus();
            if (drawing && focus != drawing && (!focus || dynamic_cast<wxAuiTabCtrl*>(focus))) drawing->SetFocus();
        });
    });
    Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, wxID_ABOUT);
    Bind(wxEVT_MENU, &CMainFrame::OnPrintSetup, this, ViewCmd::kFilePrintSetup);
    Bind(wxEVT_MENU, &CMainFrame::OnWindowCommand, this, kWindowClose, kWindowPrevious);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ToggleKeepingFocus([this] { ToggleFullScreen(); }); }, kFullScreen);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(IsFullScreen()); }, kFullScreen);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        CWindowsDialog dialog(this, GetNotebook());
        dialog.ShowModal();
    }, kWindowsDialog);
    // Reached only when no drawing frame took the command: no template is being edited.
    Bind(wxEVT_MENU, [](wxCommandEvent&) { GetDocServices().ShowMessage(CChildFrame::kMsgNoTemplate); },
         kCmdNewTemplateType);
    Bind(wxEVT_MENU, [](wxCommandEvent&) {}, kCmdShowTemplateBars);
    // The window menu's group entries: as the tab-group menu offers them for the active drawing.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        const int bits[] = {0x2, 0x1, 0x8, 0x4};
        e.Enable(TabGroupMenuAllowed(GetNotebook()) & bits[ViewCmd::Number(e.GetId()) - kTabNewHorizontal]);
    }, ViewCmd::Cmd(kTabNewHorizontal), ViewCmd::Cmd(kTabPreviousGroup));
    // The drawing view's commands that no drawing took (the frame comes after the active view on the
    // route): greyed while no drawing is open, as every command that no window on the route handles.
    for (const auto& [first, last] : {std::pair{ViewCmd::Cmd(32768), ViewCmd::Cmd(33081)},
                                      std::pair{ViewCmd::Cmd(57600), ViewCmd::Cmd(57856)},
                                      std::pair{int(ViewCmd::kZoomPresetFirst), int(ViewCmd::kMoveLayerHotKey)}})
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateViewCommand, this, first, last);
    // The menus are whole: the customisation adds its entries and puts the key map in force.
    m_pCustomize->Start();
    UpdateHotKeys(nullptr);
    BindFrameStatus();
}

void CMainFrame::OnUpdateViewCommand(wxUpdateUIEvent& event) {
    if (!ViewCommandTable::IsViewCommand(event.GetId())) {
        event.Skip();
        return;
    }
    const ViewCommandTable::Entry* entry = ViewCommandTable::FindCommand(event.GetId());
    const bool drawing = m_docManager && m_docManager->GetCurrentView();
    event.Enable(drawing && (!entry || entry->state != ViewCommandTable::State::Later));
}

wxMenuBar* CMainFrame::BuildMenuBar() {
    using namespace ViewCmd;
    auto* file = MakeMenu({
        {wxID_NEW, "新建(&N)\tCtrl+N"}, {wxID_OPEN, "打开(&O)...\tCtrl+O"}, {wxID_SAVE, "保存(&S)\tCtrl+S"},
        {wxID_SAVEAS, "另存为(&A)..."}, {0, ""}, {kFileInsertPicture, "插入图片"}, {kFileSavePicture, "保存图片"},
        {0, ""}, {kFilePrint, "打印(&P)..."}, {kFilePrintPreview, "打印预览(&V)"},
        {kFilePrintSetup, "打印设置(&R)..."},
        {0, ""}, {wxID_EXIT, "退出(&X)\tCtrl+Q"},
    });
    auto* edit = MakeMenu({
        {kEditUndo, "撤消(&U)\tCtrl+Z"}, {kEditRedo, "重复(&R)\tCtrl+Y"}, {0, ""}, {kEditCut, "剪切(&T)\tCtrl+X"},
        {kEditCopy, "复制(&C)\tCtrl+C"}, {kEditPaste, "粘贴(&P)\tCtrl+V"}, {kEditPasteSpecial, "选择性粘贴(&S)..."},
        {kEditClear, "删除(&D)\tDelete"}, {0, ""}, {kEditSelectAll, "全选(&A)\tCtrl+A"},
    });

    auto* view = new wxMenu;
    auto* zoom = new wxMenu;
    for (size_t i = 0; i < std::size(kZoomPresets); ++i) zoom->Append(kZoomPresetFirst + int(i), U(kZoomPresets[i]));
    view->AppendSubMenu(zoom, U("放缩选择"));
    view->AppendSeparator();
    view->AppendCheckItem(kGrid, U("网格线"));
    view->AppendCheckItem(kSnapToGrid, U("网格吸附"));
    view->AppendCheckItem(kSnapToEdges, U("边界吸附"));
    view->AppendCheckItem(kFigureMarks, U("图形绘制标志"));
    view->AppendSeparator();
    m_pBarsMenu = new wxMenu;
    view->AppendSubMenu(m_pBarsMenu, U("工具条和面板"));
    view->AppendCheckItem(kStatusBarToggle, U("状态栏"));
    view->AppendCheckItem(kFullScreen, U("全屏显示"));

    auto* add = BuildAddMenu();

    auto* arrange = MakeMenu({
        {kBringToFront, "置于顶层"}, {kSendToBack, "置于底层"}, {kBringForward, "前移一层"}, {kSendBackward, "后移一层"},
        {0, ""}, {kGroup, "组合"}, {kUngroup, "取消组合"}, {kLock, "锁定"}, {kUnlock, "解除锁定"},
        {0, ""}, {kAlignLeft, "左对齐"}, {kAlignRight, "右对齐"}, {kAlignTop, "上对齐"}, {kAlignBottom, "下对齐"},
        {kAlignCenterHorz, "左右调整"}, {kAlignCenterVert, "上下调整"}, {kSameWidth, "宽度调整"},
        {kSameHeight, "高度调整"}, {kSameSize, "大小调整"},
        {0, ""}, {kSpacingFirst, "垂直等间隔"}, {kSpacingFirst + 1, "上边界等间隔"}, {kSpacingFirst + 2, "垂直中心等间隔"},
        {kSpacingFirst + 3, "下边界等间隔"}, {kSpacingFirst + 4, "水平等间隔"}, {kSpacingFirst + 5, "左边界等间隔"},
        {kSpacingFirst + 6, "水平中心等间隔"}, {kSpacingLast, "右边界等间隔"},
        {0, ""}, {kMirrorHorizontal, "水平镜像"}, {kMirrorVertical, "竖直镜像"}, {kRotate90CW, "顺时针旋转90度"},
        {kRotate90CCW, "逆时针旋转90度"},
        {0, ""}, {kShadowUp, "向上移动"}, {kShadowDown, "向下移动"}, {kShadowLeft, "向左移动"}, {kShadowRight, "向右移动"},
    });
    auto* tools = MakeMenu({
        {kTextSettings, "设置文本"}, {kLineSettings, "设置线条"}, {kFillSettings, "填充设置"}, {kPictureFill, "图形填充"},
        {kExportFill, "导出填充到方案"},
        {0, ""}, {kPaperColor, "纸张底色"}, {kLayerProperties, "图层属性"}, {kIconFormat, "图标格式"},
        {kFileInsertPicture, "插入图片"}, {kFileSavePicture, "保存图片"}, {kSaveFigure, "特定格式"},
    });
    AppendAdjustingTools(tools);
    auto* window = MakeMenu({
        {kWindowClose, "关闭(&C)\tCtrl+W"}, {kWindowCloseAll, "全部关闭(&A)"}, {kWindowNext, "下一个(&N)"},
        {kWindowPrevious, "上一个(&P)"}, {0, ""},
        {Cmd(kTabNewHorizontal), "新建水平图形组"}, {Cmd(kTabNewVertical), "新建垂直图形组"},
        {Cmd(kTabNextGroup), "移动到下图形组"}, {Cmd(kTabPreviousGroup), "移动到上图形组"}, {0, ""},
        {kWindowsDialog, "当前活动窗体管理..."}, {0, ""},
        {kCmdNewTemplateType, "建立新的模版"}, {kCmdShowTemplateBars, "显示(隐藏)模版 "},
    });
    auto* help = MakeMenu({{CHelpCommands::kHelpTopics, "帮助主题(&H)"}, {kHelpPanel, "实时在线帮助"}, {0, ""},
                           {wxID_ABOUT, "关于 Korvo(&A)..."}});

    auto* bar = new wxMenuBar;
    bar->Append(file, U("文件(&F)"));
    bar->Append(edit, U("编辑(&E)"));
    bar->Append(view, U("视图(&V)"));
    bar->Append(add, U(kAddMenuTitle));
    bar->Append(arrange, U("排列(&R)"));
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
    std::vector<wxAcceleratorEntry> keys(std::begin(kHotKeys), std::end(kHotKeys));
    // The key map's further keys (its first keys are the menus' own).
    if (m_pCustomize)
        for (const wxAcceleratorEntry& entry : m_pCustomize->Accelerators()) keys.push_back(entry);
    SetAcceleratorTable(wxAcceleratorTable(int(keys.size()), keys.data()));
}

void CMainFrame::RefreshAccelerators() {
    m_bHotKeys = !m_bHotKeys;  // makes UpdateHotKeys build the table again
    UpdateHotKeys(wxWindow::FindFocus());
}

void CMainFrame::OnChildFocus(wxChildFocusEvent& event) {
    UpdateHotKeys(wxWindow::FindFocus());
    event.Skip();
}

void CMainFrame::OnAbout(wxCommandEvent&) {
    CAboutDlg dialog(this);
    dialog.ShowModal();
}

void CMainFrame::OnPrintSetup(wxCommandEvent&) {
    wxDocManager* manager = GetDocumentManager();
    if (!manager) return;
    CDrawDoc* active = nullptr;
    if (auto* view = dynamic_cast<CDrawView*>(manager->GetCurrentView())) active = dynamic_cast<CDrawDoc*>(view->GetDocument());
    PrintSetup::Run(this, *manager, active);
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

CMainFrame::~CMainFrame() {
    m_pAutoHide.reset();  // the unpinned panels go back to the frame, which destroys them
    m_aui.UnInit();
}

bool CMainFrame::CheckCreated(wxWindow* bar) {
    const bool made = bar && bar->GetHandle() && (s_failingBar.empty() || bar->GetName() != s_failingBar);
    if (!made) m_bCreated = false;
    return made;
}

void CMainFrame::SetFailingBarForTest(const wxString& name) { s_failingBar = name; }

template <class Panel> Panel* CMainFrame::KeepPanel(Panel* panel) {
    if (panel && panel->GetHandle() && (s_failingBar.empty() || panel->GetName() != s_failingBar)) return panel;
    if (panel) panel->Destroy();
    return nullptr;
}

bool CMainFrame::IsPanelCommand(int id) {
    return id == kPropertyPanel || id == kLibraryPanel || id == kHelpPanel || id == kSchemePanel;
}

void CMainFrame::AddToolBar(wxAuiToolBar* bar) {
    CheckCreated(bar);
    m_paneNames.push_back(bar->GetName());
}

void CMainFrame::BuildToolBars() {
    // Each bar comes with its built-in items, arranged as the user left it (CustomizeToolBars.h).
    CToolBarSet& bars = m_pCustomize->ToolBars();
    // Docked at the top in this order: main and format bar on the first row, the others on the second,
    // the adjust bar to the left of the align and snap bar.
    int row = 0, position = 0;
    for (size_t i = 0; i < CToolBarSet::BuiltInBars().size(); ++i) {
        const CToolBarSet::BarSpec& spec = CToolBarSet::BuiltInBars()[i];
        if (i == 2) { row = 1; position = 0; }
        wxAuiToolBar* bar = bars.MakeBuiltIn(spec.name);
        AddToolBar(bar);
        m_aui.AddPane(bar, wxAuiPaneInfo().Name(bar->GetName()).Caption(U(spec.title)).ToolbarPane().Top()
                               .Row(row).Position(position++).LeftDockable(true).RightDockable(true));
        m_pBarsMenu->AppendCheckItem(kPaneToggleFirst + int(i), U(spec.title));
    }
    // The user toolbars below them.
    bars.MakeUserBars();
}

void CMainFrame::BuildStatusBar() {
    wxStatusBar* status = CreateStatusBar(4);
    if (!CheckCreated(status)) return;
    // Each indicator as wide as its text needs; the last one also holds the size grip that the bar
    // draws while the frame is not maximised.
    int widths[] = {-1, 50, 50, 50};
    const char* indicators[] = {"CAP", "NUM", "SCRL"};
    for (int i = 1; i < 4; ++i) widths[i] = std::max(widths[i], status->GetTextExtent(indicators[i - 1]).x + 16);
    widths[3] += status->GetSize().y;
    status->SetStatusWidths(4, widths);
    status->SetStatusText(wxString::FromUTF8(CommandPrompts::kIdleMessage), 0);
    m_pLockIndicators = std::make_unique<CLockIndicators>(status);
    m_pLockIndicators->Update();
}

bool CMainFrame::AddDockingPane(wxWindow* panel, const wxString& name, const wxString& caption, int direction,
                                bool shown, int sides) {
    if (!panel || m_aui.GetPane(name).IsOk() || (m_pPanelGroup && m_pPanelGroup->HasPanel(name)) ||
        kPaneToggleFirst + int(m_paneNames.size()) > kPaneToggleLast) return false;
    wxAuiPaneInfo info = wxAuiPaneInfo()
                             .Name(name)
                             .Caption(caption)
                             .BestSize(220, 300)
                             .MinSize(120, 100)
                             .PinButton()
                             .Show(shown)
                             .LeftDockable((sides & wxLEFT) != 0)
                             .RightDockable((sides & wxRIGHT) != 0)
                             .TopDockable((sides & wxTOP) != 0)
                             .BottomDockable((sides & wxBOTTOM) != 0);
    switch (direction) {
    case wxLEFT: info.Left(); break;
    case wxTOP: info.Top(); break;
    case wxBOTTOM: info.Bottom(); break;
    default: info.Right(); break;
    }
    // Panels on one side share one place and show as tabs.
    for (const wxString& other : m_paneNames) {
        const wxAuiPaneInfo& o = m_aui.GetPane(other);
        if (!o.IsToolbar() && o.dock_direction == info.dock_direction) {
            info.Layer(o.dock_layer).Row(o.dock_row).Position(o.dock_pos);
            break;
        }
    }
    m_aui.AddPane(panel, info);
    // The bars' and panels' toggles come first in the bars menu, before the user toolbars.
    m_pBarsMenu->InsertCheckItem(m_paneNames.size(), kPaneToggleFirst + int(m_paneNames.size()), caption);
    m_paneNames.push_back(name);
    if (m_bLayoutRestored) RestoreLayout();
    // Its toggle may stand on a toolbar or in a menu the user arranged.
    m_pCustomize->CommandsChanged();
    return true;
}

void CMainFrame::BuildPanelGroup(CDrawHelpView* help, CDrawStencilBar* library) {
    // The tab order: the object properties, the stencil libraries, the style schemes, the help panel
    // (hidden until asked for); the first is the active tab.
    struct Member {
        wxWindow* panel;
        const char* name;
        const char* caption;
        int command;
        const char* menuText;
        bool shown;
        wxBitmapBundle icon;  // on its tab and caption
        int sides;            // where it docks out of the group
    };
    // The template library and the style schemes dock on the left only, the others on every side; the
    // group docks where one of its shown panels may, so on every side while the properties are in it.
    const Member members[] = {
        {m_pPropertyBar, kPropertyPane, "图元属性", kPropertyPanel, "图元属性", true,
         MakeShellIcon(ShellIcon::PropertyPanel), wxALL},
        {library, CDrawStencilBar::kPaneName, CDrawStencilBar::kCaption, kLibraryPanel, CDrawStencilBar::kMenuText, true,
         MakeShellIcon(ShellIcon::LibraryPanel), wxLEFT},
        {m_pStyleSchemeBar, CStyleSchemeViewBar::kPaneName, CStyleSchemeViewBar::kTitle, kSchemePanel,
         CStyleSchemeViewBar::kTitle, true, MakeShellIcon(ShellIcon::SchemePanel), wxLEFT},
        {help, kHelpPane, "实时在线帮助", kHelpPanel, "实时在线帮助", false, {}, wxALL},
    };
    m_pPanelGroup = new CPanelGroup(m_aui, wxRIGHT);
    // A floating panel docked by its caption held the focus, or nobody did: the drawing has it again.
    m_aui.SetAfterCaptionDock([this] {
        if (wxWindow* drawing = ActiveViewWindow()) drawing->SetFocus();
    });
    m_pBarsMenu->AppendSeparator();
    for (const Member& m : members) {
        if (!m.panel) continue;  // a panel that could not be made: the frame goes on without it
        const wxString name = m.name;
        m_pPanelGroup->AddPanel(m.panel, name, U(m.caption), m.shown, m.icon, m.sides);
        wxMenuItem* item = m_pBarsMenu->Append(m.command, U(m.menuText));
        if (m.command == kSchemePanel) item->SetHelp(U(CStyleSchemeViewBar::kMenuPrompt).BeforeFirst('\n'));
        Bind(wxEVT_MENU, [this, name](wxCommandEvent&) { TogglePane(name); }, m.command);
        // A menu entry of a panel carries no check mark; a toolbar button of it shows whether it is shown.
        Bind(wxEVT_UPDATE_UI, [this, name](wxUpdateUIEvent& e) {
            if (!dynamic_cast<wxMenu*>(e.GetEventObject())) e.Check(IsPaneShown(name));
        }, m.command);
    }
}

bool CMainFrame::IsPaneShown(const wxString& name) const {
    if (m_pPanelGroup && m_pPanelGroup->HasPanel(name)) return m_pPanelGroup->IsPanelShown(name);
    return const_cast<CPanelDockManager&>(m_aui).FindPane(name).IsShown();
}

void CMainFrame::TogglePane(const wxString& name) {
    ToggleKeepingFocus([this, &name] {
        if (m_pPanelGroup && m_pPanelGroup->HasPanel(name)) {
            m_pPanelGroup->ShowPanel(name, !m_pPanelGroup->IsPanelShown(name));
            return;
        }
        wxAuiPaneInfo& pane = m_aui.FindPane(name);  // an unpinned panel: its tab
        if (!pane.IsOk()) return;
        pane.Show(!pane.IsShown());
        m_aui.Update();
    });
}

void CMainFrame::ToggleKeepingFocus(const std::function<void()>& toggle) {
    const wxWeakRef<wxWindow> before = wxWindow::FindFocus();
    toggle();
    // Showing or hiding moves the focus on its own: the group gives it to the tab it selects when the
    // active one goes, and a hidden window lets it go to nowhere. The keys then reach no command (the
    // property grid takes the first key to select its first row; without a focus window the frame's
    // further keys are not looked up), so the focus goes back where the user had it, or to the
    // drawing where that was a panel now hidden, a toolbar's button or nowhere.
    wxWindow* target = before;
    if (!target || !target->IsShownOnScreen() || IsButton(target))
        target = ActiveViewWindow();
    if (target && wxWindow::FindFocus() != target) target->SetFocus();
}

wxWindow* CMainFrame::ActiveViewWindow() const {
    auto* view = m_docManager ? dynamic_cast<CDrawView*>(m_docManager->GetCurrentView()) : nullptr;
    return view ? view->GetWindow() : nullptr;
}

void CMainFrame::OnPaneToggle(wxCommandEvent& event) {
    const size_t i = size_t(event.GetId() - kPaneToggleFirst);
    if (i < m_paneNames.size()) TogglePane(m_paneNames[i]);
}

int CMainFrame::GetPaneToggleCommand(const wxString& name) const {
    const auto it = std::find(m_paneNames.begin(), m_paneNames.end(), name);
    return it == m_paneNames.end() ? wxID_NONE : kPaneToggleFirst + int(it - m_paneNames.begin());
}

void CMainFrame::OnPaneToggleUpdate(wxUpdateUIEvent& event) {
    const size_t i = size_t(event.GetId() - kPaneToggleFirst);
    event.Enable(i < m_paneNames.size());
    if (i < m_paneNames.size()) event.Check(m_aui.FindPane(m_paneNames[i]).IsShown());
}

namespace {
wxSize NaturalSize(wxWindow* window);
}  // namespace

void CMainFrame::SaveLayout() {
    CDrawXmlSetting store;
    if (!store.OpenKey(kLayoutKey)) return;
    // The toolbars' rows as the user arranged them, not as a narrow frame lays them.
    const auto place = [this](const std::vector<BarPlace>& bars, bool natural) {
        const int border = m_aui.GetArtProvider() ? m_aui.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE) : 0;
        for (const BarPlace& bar : bars) {
            wxAuiPaneInfo& p = m_aui.GetPane(bar.name);
            if (!p.IsOk() || !p.window) continue;
            const wxSize best = NaturalSize(p.window);
            p.Row(bar.row).Position(bar.position)
                .BestSize(natural ? best : wxSize(std::min(best.x, bar.length - (p.HasBorder() ? 2 * border : 0)), best.y));
        }
    };
    const bool fitted = !m_barsFitted.empty() && !m_barsApplied.empty();
    if (fitted) place(m_barsWanted, true);
    const wxString layout = m_aui.SavePerspective();
    if (fitted) place(m_barsFitted, false);
    store.Write(kLayoutValue, layout.ToStdString(wxConvUTF8));
    if (m_pPanelGroup) store.Write(kPanelGroupValue, m_pPanelGroup->SaveState());
    if (m_pAutoHide) store.Write(kAutoHideValue, m_pAutoHide->SaveState());
}

bool CMainFrame::RestoreLayout() {
    CDrawXmlSetting store;
    std::string layout;
    if (!store.FindKey(kLayoutKey)) return false;
    // Which panels share the tabbed group (once, before the panels out of it take their places).
    std::string group;
    if (!m_bLayoutRestored && m_pPanelGroup && store.Read(kPanelGroupValue, group)) m_pPanelGroup->RestoreState(group);
    if (!store.Read(kLayoutValue, layout) || layout.empty()) return false;
    // Panes that the saved layout does not know (a panel added since) keep their places and their
    // visibility: loading a layout hides every pane it does not name.
    const wxString text = wxString::FromUTF8(layout);
    std::vector<std::pair<wxString, bool>> unknown;
    // A layout holds no pictures, and where a pane may dock is the program's, not the layout's.
    struct Kept {
        wxString name;
        wxBitmapBundle icon;
        bool left, right, top, bottom;
    };
    std::vector<Kept> kept;
    wxAuiPaneInfoArray& panes = m_aui.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& p = panes[i];
        if (!text.Contains("name=" + p.name + ";")) unknown.emplace_back(p.name, p.IsShown());
        kept.push_back({p.name, p.icon, p.IsLeftDockable(), p.IsRightDockable(), p.IsTopDockable(), p.IsBottomDockable()});
    }
    if (!m_aui.LoadPerspective(text, false)) return false;
    for (const auto& [name, shown] : unknown) m_aui.GetPane(name).Show(shown);
    for (const Kept& k : kept) {
        wxAuiPaneInfo& p = m_aui.GetPane(k.name);
        if (k.icon.IsOk()) p.Icon(k.icon);
        p.LeftDockable(k.left).RightDockable(k.right).TopDockable(k.top).BottomDockable(k.bottom);
    }
    // A toolbar takes the size of its items, which the user may have changed since.
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].IsToolbar() && panes[i].window) panes[i].BestSize(NaturalSize(panes[i].window));
    // The panels unpinned last time are tabs at their sides again; a layout saved before there were
    // pins gets them.
    if (m_pAutoHide) {
        std::string unpinned;
        if (store.Read(kAutoHideValue, unpinned)) m_pAutoHide->RestoreState(unpinned);
        m_pAutoHide->AddPins();
    }
    m_aui.Update();
    return true;
}

namespace {

bool SameDock(const CMainFrame::BarPlace& a, const CMainFrame::BarPlace& b) {
    return a.direction == b.direction && a.layer == b.layer;
}

bool InDockOrder(const CMainFrame::BarPlace& a, const CMainFrame::BarPlace& b) {
    return std::tie(a.direction, a.layer, a.row, a.position) < std::tie(b.direction, b.layer, b.row, b.position);
}

// The order of the bars in their docks and rows, with their rows: what the user arranges. (Positions
// change as the layout pushes bars apart, lengths as their items change.)
std::vector<std::tuple<wxString, int, int, int>> Arrangement(std::vector<CMainFrame::BarPlace> bars) {
    std::stable_sort(bars.begin(), bars.end(), InDockOrder);
    std::vector<std::tuple<wxString, int, int, int>> order;
    for (const auto& b : bars) order.emplace_back(b.name, b.direction, b.layer, b.row);
    return order;
}

bool SamePlaces(const std::vector<CMainFrame::BarPlace>& a, const std::vector<CMainFrame::BarPlace>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || !SameDock(a[i], b[i]) || a[i].row != b[i].row || a[i].position != b[i].position ||
            a[i].length != b[i].length || a[i].shown != b[i].shown)
            return false;
    return true;
}

// The shortest a toolbar may be cut to: up to its last control (a combo box has no place in the menu
// of the buttons that do not fit), or its first button, and the button of that menu after it.
int ShortestBarLength(wxAuiToolBar* bar) {
    int end = 0;
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
        wxAuiToolBarItem* item = bar->FindToolByIndex(int(i));
        wxSizerItem* sizer = item->GetSizerItem();
        if (!sizer || item->GetKind() == wxITEM_SEPARATOR) continue;
        if (end == 0 || item->GetWindow()) end = sizer->GetRect().GetRight() + 1;
    }
    const int overflow = bar->GetArtProvider() ? bar->GetArtProvider()->GetElementSize(wxAUI_TBART_OVERFLOW_SIZE) : 16;
    return std::min(bar->GetHintSize(wxAUI_DOCK_TOP).x, end + overflow + 4);
}

// A bar's size with all its items on it (not the size it was cut to).
wxSize NaturalSize(wxWindow* window) {
    if (auto* bar = dynamic_cast<wxAuiToolBar*>(window)) return bar->GetHintSize(wxAUI_DOCK_TOP);
    return window->GetBestSize();
}

}  // namespace

std::vector<CMainFrame::BarPlace> CMainFrame::FitBarPlaces(std::vector<BarPlace> bars, int room) {
    std::stable_sort(bars.begin(), bars.end(), InDockOrder);
    room = std::max(room, 1);
    std::vector<BarPlace> fitted;
    for (size_t dock = 0; dock < bars.size();) {
        size_t dockEnd = dock;
        while (dockEnd < bars.size() && SameDock(bars[dockEnd], bars[dock])) ++dockEnd;
        int added = 0;  // rows added in this dock so far
        for (size_t first = dock; first < dockEnd;) {
            size_t last = first;
            while (last < dockEnd && bars[last].row == bars[first].row) ++last;
            // Where the row ends as the layout lays it (a bar that overlaps the one before is pushed on).
            int end = 0;
            for (size_t k = first; k < last; ++k)
                if (bars[k].shown) end = std::max(end, bars[k].position) + bars[k].length;
            const bool fits = end <= room;
            int row = bars[first].row + added, x = 0;
            for (size_t k = first; k < last; ++k) {
                BarPlace place = bars[k];
                place.length = std::min(place.length, room);
                if (!fits && place.shown) {
                    if (x > 0 && (x >= room || x + std::min(place.shortest, place.length) > room)) {
                        ++row;
                        ++added;
                        x = 0;
                    }
                    place.position = x;
                    place.length = std::min(place.length, room - x);
                    x += place.length;
                    if (x >= room) x = room;  // cut at the end: the row ends with it
                } else if (!fits) {
                    place.position = x;
                }
                place.row = row;
                fitted.push_back(place);
            }
            first = last;
        }
        dock = dockEnd;
    }
    return fitted;
}

void CMainFrame::FitToolBars() {
    if (m_bFittingBars || IsFullScreen() || !m_aui.GetArtProvider()) return;
    const int border = m_aui.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    // The bars docked at the top or the bottom as they are now, each as long as all its items.
    std::vector<BarPlace> now;
    wxAuiPaneInfoArray& panes = m_aui.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& p = panes[i];
        if (!p.IsToolbar() || !p.window || p.IsFloating()) continue;
        if (p.dock_direction != wxAUI_DOCK_TOP && p.dock_direction != wxAUI_DOCK_BOTTOM) continue;
        BarPlace place;
        place.name = p.name;
        place.direction = p.dock_direction;
        place.layer = p.dock_layer;
        place.row = p.dock_row;
        place.position = p.dock_pos;
        place.length = NaturalSize(p.window).x + (p.HasBorder() ? 2 * border : 0);
        place.shortest = place.length;
        if (auto* bar = dynamic_cast<wxAuiToolBar*>(p.window)) place.shortest = ShortestBarLength(bar) + (p.HasBorder() ? 2 * border : 0);
        place.shown = p.IsShown();
        now.push_back(place);
    }
    if (Arrangement(now) != Arrangement(m_barsFitted)) {
        // Arranged anew (a bar moved, made or removed) since the bars were last laid: that is the
        // arrangement wanted.
        m_barsWanted = now;
    } else {
        // Only shown or hidden, or longer or shorter.
        for (BarPlace& wanted : m_barsWanted)
            for (const BarPlace& place : now)
                if (place.name == wanted.name) {
                    wanted.shown = place.shown;
                    wanted.length = place.length;
                }
    }
    const std::vector<BarPlace> fitted = FitBarPlaces(m_barsWanted, GetClientSize().x);
    if (SamePlaces(fitted, m_barsApplied) && Arrangement(now) == Arrangement(m_barsFitted)) return;
    for (const BarPlace& place : fitted) {
        wxAuiPaneInfo& p = m_aui.GetPane(place.name);
        if (!p.IsOk() || !p.window) continue;
        const wxSize natural = NaturalSize(p.window);
        p.Row(place.row).Position(place.position)
            .BestSize(wxSize(std::min(natural.x, place.length - (p.HasBorder() ? 2 * border : 0)), natural.y));
    }
    m_bFittingBars = true;
    m_aui.Update();
    m_bFittingBars = false;
    m_barsApplied = fitted;
    m_barsFitted.clear();
    for (const BarPlace& place : fitted) {
        const wxAuiPaneInfo& p = m_aui.GetPane(place.name);
        BarPlace after = place;
        after.row = p.dock_row;
        after.position = p.dock_pos;
        m_barsFitted.push_back(after);
    }
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    if (IsFullScreen()) ToggleFullScreen();  // the layout is kept with its bars and panels
    SaveLayout();
    SaveTabGroups(GetNotebook());  // while the drawings are still open
    event.Skip();
}

std::vector<int> CMainFrame::TabGroupMenuNumbers(int allowed, bool drop) {
    std::vector<int> items;
    if (!drop) items = {kTabSave, kTabClose, 0};
    const std::pair<int, int> groups[] = {
        {kTabNewHorizontal, 0x2}, {kTabNewVertical, 0x1}, {kTabNextGroup, 0x8}, {kTabPreviousGroup, 0x4}};
    for (const auto& [number, bit] : groups)
        if (allowed & bit) items.push_back(number);
    if (drop) {
        items.push_back(0);
        items.push_back(kTabCancel);
    }
    return items;
}

void CMainFrame::OnTabGroupCommand(wxCommandEvent& event) {
    wxAuiNotebook* book = GetNotebook();
    if (!book || book->GetSelection() == wxNOT_FOUND) return;
    const int number = ViewCmd::Number(event.GetId());
    if (number == kTabNewHorizontal) book->Split(size_t(book->GetSelection()), wxBOTTOM);
    else if (number == kTabNewVertical) book->Split(size_t(book->GetSelection()), wxRIGHT);
    else if (number == kTabNextGroup) MoveTabToGroup(1);
    else if (number == kTabPreviousGroup) MoveTabToGroup(-1);
}

bool CMainFrame::MoveTabToGroup(int step) { return MoveActiveTabToGroup(GetNotebook(), step); }

void CMainFrame::ShowTabGroupMenu(int allowed, bool drop) {
    wxMenu menu;
    for (int number : TabGroupMenuNumbers(allowed, drop)) {
        if (number == 0) menu.AppendSeparator();
        else menu.Append(TabMenuCommand(number), TabMenuLabel(number));
    }
    if (!s_menuChooser) {
        PopupMenu(&menu);
        return;
    }
    const int chosen = s_menuChooser(menu);
    if (chosen == wxID_NONE) return;
    wxCommandEvent event(wxEVT_MENU, chosen);
    event.SetEventObject(&menu);
    ProcessWindowEvent(event);
}

int CMainFrame::TabMenuCommand(int number) {
    // Closing a drawing's tab is the window menu's 关闭: the same key closes it.
    return number == kTabSave ? wxID_SAVE : number == kTabClose ? kWindowClose : ViewCmd::Cmd(number);
}

wxString CMainFrame::TabMenuLabel(int number) const {
    // The key shown beside an entry is the one that runs its command now (none when it has none), not
    // the toolkit's stock key of a stock command.
    wxString label = U(TabText(number));
    if (number == kTabSave || number == kTabClose) {
        const CKeyMap::Keys keys = m_pCustomize ? m_pCustomize->KeyMap().KeysOf(TabMenuCommand(number)) : CKeyMap::Keys();
        label += '\t';
        if (!keys.empty()) label += wxString::FromUTF8(keys.front());
    }
    return label;
}

void CMainFrame::SetMenuChooserForTest(std::function<int(wxMenu&)> chooser) { s_menuChooser = std::move(chooser); }

void CMainFrame::OnShowPopupMenu(wxMenu& menu) {
    auto* format = dynamic_cast<CFormatBar*>(FormatCommands::GetFormatControls());
    const wxMenuItem* text = menu.FindChildItem(ViewCmd::kTextColor);
    if (!format || !text || text->IsSubMenu()) return;  // a submenu already: the choices are there
    for (int id : {ViewCmd::kTextColor, ViewCmd::kLineColor, ViewCmd::kFillColor}) {
        size_t at = 0;
        wxMenuItem* item = menu.FindChildItem(id, &at);
        if (!item || item->IsSubMenu()) continue;
        auto* choices = new wxMenuItem(&menu, id, item->GetItemLabel(), item->GetHelp(), wxITEM_NORMAL,
                                       format->MakeColorMenu(ViewCmd::Number(id)));
        choices->SetBitmap(item->GetBitmapBundle());
        menu.Destroy(item);
        menu.Insert(at, choices);
    }
}

wxAuiMDIChildFrame* CMainFrame::OpenChildForDocument(const wxString& file) {
    if (file.empty() || !m_docManager) return nullptr;
    wxDocument* doc = m_docManager->CreateDocument(file, wxDOC_SILENT);
    wxView* view = doc ? doc->GetFirstView() : nullptr;
    return view ? dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame()) : nullptr;
}


void CMainFrame::ToggleFullScreen() {
    // As the toolkit's full-screen mode: the drawings take the whole screen below the menu bar; the
    // bars, the panels and the status bar come back as they were when it ends.
    const bool entering = !IsFullScreen();
    wxAuiPaneInfoArray& panes = m_aui.GetAllPanes();
    if (entering) {
        m_fullScreenHidden.clear();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (panes[i].IsShown() && panes[i].window != GetClientWindow()) {
                m_fullScreenHidden.push_back(panes[i].name);
                panes[i].Hide();
            }
    }
    ShowFullScreen(entering, wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION | wxFULLSCREEN_NOSTATUSBAR);
    if (!entering) {
        for (const wxString& name : m_fullScreenHidden) m_aui.GetPane(name).Show();
        m_fullScreenHidden.clear();
    }
    m_aui.Update();
}

void CMainFrame::OnCharHook(wxKeyEvent& event) {
    // Escape ends the full-screen mode.
    if (IsFullScreen() && event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) ToggleFullScreen();
    else if (!RunFrameKey(event)) event.Skip();
}

int CMainFrame::FrameKeyCommand(const std::string& key) const {
    const std::string k = CKeyMap::Normalize(key);
    if (k.empty()) return 0;
    for (const wxAcceleratorEntry& hot : kHotKeys)
        if (wxAcceleratorEntry(hot.GetFlags(), hot.GetKeyCode()).ToRawString().utf8_string() == k) return hot.GetCommand();
    return m_pCustomize ? m_pCustomize->KeyMap().CommandOf(k) : 0;
}

void CMainFrame::PutToolTipAway() {
    GiveToolTipBack();
    wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
    if (!under) return;
    m_tipPutAway = under;
    m_tipText = under->GetToolTipText();
    // A change of the tip makes the toolkit look again whether one shows there: none, so it goes. (A
    // toolbar's tip, set for the button under the pointer, may be gone already while its shown tip stays.)
    under->SetToolTip(" ");
    under->UnsetToolTip();
}

void CMainFrame::GiveToolTipBack() {
    if (m_tipPutAway && !m_tipText.empty()) m_tipPutAway->SetToolTip(m_tipText);
    m_tipPutAway = nullptr;
    m_tipText.clear();
}

bool CMainFrame::IsTextEditingKey(const wxKeyEvent& event) {
    const int mods = event.GetModifiers();
    if (!(mods & (wxMOD_CONTROL | wxMOD_ALT))) return true;  // typing, moving, deleting
    if (mods & wxMOD_ALT) return false;
    switch (event.GetKeyCode()) {
    case 'A': case 'C': case 'V': case 'X': case 'Z': case 'Y':
    case WXK_INSERT: case WXK_DELETE: case WXK_BACK: case WXK_HOME: case WXK_END:
    case WXK_LEFT: case WXK_RIGHT: case WXK_UP: case WXK_DOWN:
        return true;
    default:
        return false;
    }
}

bool CMainFrame::RunFrameKey(const wxKeyEvent& event) {
    // Before the window with the focus sees the key: a panel's window may take a key it has no use for
    // (the property grid's first key, with no row chosen, only chooses its first row), and the menus'
    // keys belong to the frame's own window, not to a floating panel's. Text being typed keeps its
    // keys, and the drawing has them first as it always had (its text editing uses some).
    wxWindow* focus = wxWindow::FindFocus();
    if (dynamic_cast<CDrawWindow*>(focus)) return false;
    // In the frame's own window the menus answer the keys that text being typed has no use for; a
    // floating panel has no menus, so there the frame runs them, and text keeps the keys it edits with.
    if (IsTextEntry(focus) && (wxGetTopLevelParent(focus) == this || IsTextEditingKey(event))) return false;
    const int command = FrameKeyCommand(CKeyMap::KeyText(event.GetModifiers(), event.GetKeyCode()));
    return command && m_pCustomize && m_pCustomize->RunCommand(command);
}

void CMainFrame::ShowViewState(float zoom, int unit) {
    if (auto* combo = dynamic_cast<wxComboBox*>(FindWindowById(ViewCmd::kZoom, this)))
        combo->ChangeValue(wxString::Format("%.0f%%", double(zoom) * 100.0));
    if (auto* combo = dynamic_cast<wxComboBox*>(FindWindowById(ViewCmd::kRulerUnit, this)))
        if (const RulerUnitInfo* info = RulerUnitByNumber(unit)) combo->SetStringSelection(U(info->name));
}

const std::vector<const char*>& CMainFrame::UnitChoices() {
    static const std::vector<const char*> items = {"像素", "英寸", "厘米"};
    return items;
}
const std::vector<const char*>& CMainFrame::ZoomChoices() {
    static const std::vector<const char*> items = {"400%", "200%", "150%", "100%", "75%", "50%", "当前选择", "所有图形", "宽度", "页"};
    return items;
}
const std::vector<const char*>& CMainFrame::NudgeChoices() {
    static const std::vector<const char*> items = {"10", "8", "6", "4", "2", "1", "0.5", "0.25"};
    return items;
}
const std::vector<const char*>& CMainFrame::RotationChoices() {
    static const std::vector<const char*> items = {"30", "45", "60", "90", "120", "150", "180"};
    return items;
}
