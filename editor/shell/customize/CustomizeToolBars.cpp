/*
 * Builds the main frame's toolbars, lets them be rearranged and keeps each arrangement in the
 * settings store. An arrangement is a list of command ids with 0 for a separator: a bar reports it
 * with ItemIds, takes it with Arrange, and IdsText and ParseIds turn it into stored text and back.
 * A changed bar is not edited in place: the set makes a new window, fills it, arranges it and puts
 * it into the old one's pane. Changes to a bar's items by adding, removing and moving meet in
 * SetItems, which rebuilds, remembers, stores and then notifies. m_arranged holds what was chosen,
 * which can be more than a bar shows while a command is absent from the catalogue.
 */
#include "editor/shell/customize/CustomizeToolBars.h"

#include <algorithm>
#include <sstream>

#include <wx/aui/framemanager.h>
#include <wx/combobox.h>
#include <wx/cursor.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "editor/shell/bars/FormatBar.h"
#include "editor/shell/bars/UndoButton.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/shell/frame/ShellIcons.h"
#include "editor/view/DrawView.h"

namespace {

// The literals are UTF-8; a plain conversion to wxString would read them by the current locale
// instead.
wxString U(const char* text) { return wxString::FromUTF8(text); }

// One button of a bar, or a picture for IconOf, which looks at nothing but the id and the icon.
struct Tool {
    int id;  // 0: a separator
    ShellIcon icon;
    const char* tip;
    bool check = false;  // a switch: the button shows whether it is on
};

using namespace ViewCmd;

// The order here is the order on the bar, and so part of the built-in arrangement that StoreItems
// compares with. The last separator divides the buttons from the combos that PopulateBuiltIn adds
// behind them.
const std::vector<Tool> kMainTools = {
    {wxID_NEW, ShellIcon::New, "新建"}, {wxID_OPEN, ShellIcon::Open, "打开"}, {wxID_SAVE, ShellIcon::Save, "保存"},
    {0, {}, ""}, {kEditCut, ShellIcon::Cut, "剪切"}, {kEditCopy, ShellIcon::Copy, "复制"},
    {kEditPaste, ShellIcon::Paste, "粘贴"}, {0, {}, ""}, {kEditUndo, ShellIcon::Undo, "撤消"},
    {kEditRedo, ShellIcon::Redo, "重复"}, {0, {}, ""}, {kFilePrint, ShellIcon::Print, "打印"}, {0, {}, ""}};

// No entry is marked as a switch, because Fill is told to make this whole bar of check buttons.
const std::vector<Tool> kDrawingTools = {
    {kToolSelect, ShellIcon::Select, "选择"}, {kToolRect, ShellIcon::Rect, "矩形"},
    {kToolEllipse, ShellIcon::Ellipse, "椭圆"}, {kToolRoundRect, ShellIcon::RoundRect, "圆角矩形"},
    {kToolPolygon, ShellIcon::Polygon, "多边形"}, {kToolCurve, ShellIcon::Curve, "曲线"},
    {kToolBezier, ShellIcon::Bezier, "贝塞尔曲线"}, {kToolPencil, ShellIcon::Pencil, "铅笔"},
    {kToolText, ShellIcon::Text, "文本"}, {kToolPathText, ShellIcon::PathText, "曲线文本"},
    {kToolArrow, ShellIcon::Arrow, "箭头"}, {kToolPentacle, ShellIcon::Pentacle, "星形"},
    {kToolColumn, ShellIcon::Column, "绘制圆柱"}, {kToolCube, ShellIcon::Cube, "立方体"},
    {kToolFill, ShellIcon::FillAdjust, "填充调整工具"}, {kToolShear, ShellIcon::Shear, "任意变形工具"},
    {kToolRandLine, ShellIcon::RandLine, "任意曲线"}, {kToolLines, ShellIcon::Lines, "关联线条"},
    {kToolLinkLine, ShellIcon::LinkLine, "连接"}, {kToolBrush, ShellIcon::Brush, "画刷"},
    {kToolMark, ShellIcon::Mark, "注释"}, {kToolRoundMark, ShellIcon::RoundMark, "圆角注释"},
    {kToolDistAxis, ShellIcon::DistAxis, "距离标尺"}, {kToolDimension, ShellIcon::Dimension, "绘制标尺线条"}};

const std::vector<Tool> kAdjustTools = {
    {kBringToFront, ShellIcon::Front, "置于顶层"}, {kSendToBack, ShellIcon::Back, "置于底层"},
    {kBringForward, ShellIcon::Forward, "前移一层"}, {kSendBackward, ShellIcon::Backward, "后移一层"},
    {0, {}, ""}, {kGroup, ShellIcon::Group, "组合"}, {kUngroup, ShellIcon::Ungroup, "取消组合"},
    {0, {}, ""}, {kMirrorHorizontal, ShellIcon::MirrorH, "水平镜像"},
    {kMirrorVertical, ShellIcon::MirrorV, "竖直镜像"}, {kRotate90CW, ShellIcon::RotateCW, "顺时针旋转90度"},
    {kRotate90CCW, ShellIcon::RotateCCW, "逆时针旋转90度"}, {0, {}, ""}};

const std::vector<Tool> kAlignTools = {
    {kAlignLeft, ShellIcon::AlignLeft, "左对齐"}, {kAlignRight, ShellIcon::AlignRight, "右对齐"},
    {kAlignTop, ShellIcon::AlignTop, "上对齐"}, {kAlignBottom, ShellIcon::AlignBottom, "下对齐"},
    {kAlignCenterHorz, ShellIcon::AlignCenterH, "左右调整"}, {kAlignCenterVert, ShellIcon::AlignCenterV, "上下调整"},
    {0, {}, ""}, {kGrid, ShellIcon::Grid, "网格线", true}, {kSnapToGrid, ShellIcon::SnapGrid, "网格吸附", true},
    {kSnapToEdges, ShellIcon::SnapEdges, "边界吸附", true}};

// Pictures of commands whose buttons are not on the built-in bars' lists above.
const std::vector<Tool> kMoreIcons = {{kTextSettings, ShellIcon::TextSettings, ""},
                                      {kLineSettings, ShellIcon::LineSettings, ""},
                                      {kFillSettings, ShellIcon::FillSettings, ""},
                                      // the panels' commands: the panels' own small pictures
                                      {Cmd(32900), ShellIcon::PropertyPanel, ""},
                                      {Cmd(33002), ShellIcon::LibraryPanel, ""},
                                      {Cmd(33063), ShellIcon::SchemePanel, ""}};

// The controls' names in lists.
const std::pair<int, const char*> kControlNames[] = {
    {kRulerUnit, "标尺单位"}, {kZoom, "放缩比例"}, {kNudgeDistance, "微调距离"}, {kRotateAngle, "旋转角度"}};

// With 'check' set every button becomes a check item, whatever its own entry says; without it only
// the entries marked as switches do.
void Fill(wxAuiToolBar* bar, const std::vector<Tool>& tools, bool check = false) {
    for (const Tool& t : tools) {
        if (t.id == 0) bar->AddSeparator();
        else
            bar->AddTool(t.id, U(t.tip), MakeShellIcon(t.icon), U(t.tip),
                         check || t.check ? wxITEM_CHECK : wxITEM_NORMAL);
    }
}

// The unit can only be picked from the list. The other boxes can be typed into, and
// wxTE_PROCESS_ENTER makes them send an event for the Enter key.
void AddCombo(wxAuiToolBar* bar, int id, int width, const std::vector<const char*>& texts, bool select) {
    wxArrayString items;
    for (const char* t : texts) items.Add(U(t));
    // GTK's combo boxes need room for their button beside the text.
    auto* box = new wxComboBox(bar, id, wxEmptyString, wxDefaultPosition, wxSize(width + 40, -1), items,
                               id == kRulerUnit ? wxCB_READONLY : wxTE_PROCESS_ENTER);
    if (select) box->SetSelection(0);
    if (id == kZoom) box->SetStringSelection(U("100%"));  // what a drawing opens at
    bar->AddControl(box);
}

// A picture for a command without one: the first letters of its text on a light square.
wxBitmap LetterIcon(const wxString& label) {
    // Two letters are taken only when both are ASCII and the second is no space: "Save" gives
    // "Sa", "A b" gives "A", "保存" gives "保". Two letters are drawn at size 6 instead of 8 to fit
    // the 16 pixels.
    wxString text = label.Left(1);
    if (!text.empty() && text[0] < 0x80 && label.length() > 1 && label[1] < 0x80 && label[1] != ' ') text = label.Left(2);
    wxImage image(16, 16);
    image.InitAlpha();
    // Starts fully transparent, so the corners outside the rounded square let the bar show
    // through.
    std::fill(image.GetAlpha(), image.GetAlpha() + 16 * 16, 0);
    wxGraphicsContext* gc = wxGraphicsContext::Create(image);
    gc->SetPen(wxPen(wxColour(90, 100, 130), 1));
    gc->SetBrush(wxBrush(wxColour(228, 234, 246)));
    gc->DrawRoundedRectangle(0.5, 0.5, 15, 15, 2);
    gc->SetFont(wxFont(wxFontInfo(text.length() > 1 ? 6 : 8)), wxColour(30, 40, 70));
    double w = 0, h = 0;
    gc->GetTextExtent(text, &w, &h);
    gc->DrawText(text, (16 - w) / 2, (16 - h) / 2);
    // The context copies its drawing back into the image when it is destroyed, so it has to go
    // before the bitmap is made from the image.
    delete gc;
    return wxBitmap(image);
}

// Separators are written as 0 like any other id: {57, 0, 58} becomes "57 0 58".
std::string IdsText(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
    return text;
}

// Reads up to the first thing that is not a number and drops ids outside 0 to 32766: "12 40000 5"
// gives {12, 5}, while "12 x 5" gives only {12}.
std::vector<int> ParseIds(const std::string& text) {
    std::vector<int> ids;
    std::istringstream in(text);
    long id = 0;
    while (in >> id)
        if (id >= 0 && id < 0x7FFF) ids.push_back(int(id));
    return ids;
}

// User bars are stored by their number under a key of their own, built-in bars by their name.
// "UserToolBar3" ends in "\Bar3", so renaming a user bar leaves its path alone.
std::string StorePath(const wxString& name) {
    const int user = CToolBarSet::UserBarIndex(name);
    if (user >= 0) return std::string(CToolBarSet::kUserStoreKey) + "\\Bar" + std::to_string(user);
    return std::string(CToolBarSet::kStoreKey) + "\\" + name.utf8_string();
}

// Removes 'path' and then its parent key when that is left empty.
void DeleteStored(const std::string& path) {
    CDrawXmlSetting store;
    store.DeleteKey(path, false);
    const std::string parent = path.substr(0, path.rfind('\\'));
    if (store.FindKey(parent) && store.GetCurrentKey()->GetChildCount() == 0) store.DeleteKey(parent, false);
}

// False means that nothing is stored, and 'items' is left as it was; true with no ids is a bar
// that was emptied on purpose. MakeBuiltIn relies on the difference: it keeps the built-in items
// in the first case and clears the bar in the second.
bool ReadItems(const wxString& name, std::vector<int>& items) {
    CDrawXmlSetting store;
    std::string text;
    if (!store.FindKey(StorePath(name)) || !store.GetValueText("Items")) return false;
    store.Read("Items", text);
    items = ParseIds(text);
    return true;
}

// The toolkit's look of a bar; its menu of the buttons that do not fit is made by the bar
// (FillOverflowMenu), so the frame can rewrite it as its other popup menus.
class CToolBarArt : public wxAuiDefaultToolBarArt {
public:
    // Without this a copy of the art would be the toolkit's plain one, with its own overflow menu.
    wxAuiToolBarArt* Clone() override { return new CToolBarArt; }
    int ShowDropDown(wxWindow* bar, const wxAuiToolBarItemArray& items) override {
        wxMenu menu;
        CToolBar::FillOverflowMenu(bar, items, menu);
        // Under the bar, at the pointer; the entry chosen is answered, the bar passes it on.
        struct Chosen : wxEvtHandler {
            // Stays -1 when the menu is closed without a choice.
            int id = -1;
            bool ProcessEvent(wxEvent& event) override {
                if (event.GetEventType() != wxEVT_MENU) return GetNextHandler() && GetNextHandler()->ProcessEvent(event);
                id = event.GetId();
                return true;
            }
        };
        auto* chosen = new Chosen;
        // Pushed in front of the bar's own handlers, so the menu's command stops here and is not
        // run a second time when the bar passes on the answered id.
        bar->PushEventHandler(chosen);
        const wxRect client = bar->GetClientRect();
        bar->PopupMenu(&menu, wxPoint(bar->ScreenToClient(wxGetMousePosition()).x, client.GetBottom() + 1));
        // Read before the handler is popped, since popping with true deletes it.
        const int id = chosen->id;
        bar->PopEventHandler(true);
        return id;
    }
};

}  // namespace

// --- CToolBar ---------------------------------------------------------------------------------------

void CToolBar::FillOverflowMenu(wxWindow* bar, const wxAuiToolBarItemArray& items, wxMenu& menu) {
    // The items come from the bar, with the customise entry that the constructor appended among
    // them. A separator is left out while the menu is still empty, so the menu never begins with
    // one.
    for (size_t i = 0; i < items.GetCount(); ++i) {
        const wxAuiToolBarItem& item = items[i];
        if (item.GetKind() == wxITEM_SEPARATOR) {
            if (menu.GetMenuItemCount() > 0) menu.AppendSeparator();
            continue;
        }
        // Buttons only (controls stay off it); a switch is a check item, which its command's update
        // handler checks as the menu opens, as it does the button.
        const int kind = item.GetKind();
        if (kind != wxITEM_NORMAL && kind != wxITEM_CHECK && kind != wxITEM_RADIO) continue;
        // The tooltip is preferred to the label. A single space stands in when both are empty,
        // because wx takes an empty text to mean a stock item.
        wxString text = item.GetShortHelp().empty() ? item.GetLabel() : item.GetShortHelp();
        auto* entry = new wxMenuItem(&menu, item.GetId(), text.empty() ? wxString(" ") : text, item.GetShortHelp(),
                                     kind == wxITEM_NORMAL ? wxITEM_NORMAL : wxITEM_CHECK);
        if (kind == wxITEM_NORMAL) entry->SetBitmap(item.GetBitmapBundle());  // the toolkit's check items take none
        menu.Append(entry);
    }
    // Climbs from the bar to the main frame, which may then rewrite the menu. When no parent is a
    // CMainFrame the menu stays as filled here.
    for (wxWindow* w = bar; w; w = w->GetParent())
        if (auto* frame = dynamic_cast<CMainFrame*>(w)) {
            frame->OnShowPopupMenu(menu);
            break;
        }
}

// 'name' identifies the bar in the set, its pane and its stored key; 'title' is what the user
// reads. The title is kept as the window's label, from which Rebuild takes it for the new window.
CToolBar::CToolBar(wxWindow* parent, const wxString& name, const wxString& title, const wxString& customizeText)
    : wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER | wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_OVERFLOW) {
    SetName(name);
    SetLabel(title);
    SetArtProvider(new CToolBarArt);
    // The customise button: the bar's drop-down ends in the customise command.
    wxAuiToolBarItemArray prepend, append;
    wxAuiToolBarItem customize;
    customize.SetKind(wxITEM_NORMAL);
    customize.SetId(CToolBarSet::kCustomizeCommand);
    customize.SetLabel(customizeText);
    append.Add(customize);
    SetCustomOverflowItems(prepend, append);
    // (A pointer that jumps onto a button brings an enter event and no move.)
    for (const auto& type : {wxEVT_MOTION, wxEVT_ENTER_WINDOW})
        Bind(type, [this](wxMouseEvent& event) {
            // A separator counts as no button, so moving onto one reports -1 just as leaving the
            // bar does.
            const wxAuiToolBarItem* item = FindToolByPosition(event.GetX(), event.GetY());
            PointAt(item && item->GetKind() != wxITEM_SEPARATOR ? item->GetId() : -1);
            event.Skip();
        });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        PointAt(-1);
        event.Skip();
    });

    // Alt+drag of a button (while the bars are customised, a drag without Alt): the bar holds the pointer
    // until the button is let go. A button pressed so runs no command and opens no drop-down.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        // A drag starts only when somebody has asked for drops. Otherwise the press goes on to the
        // toolkit as a normal click, even with Alt held.
        const bool drag = e.AltDown() || (m_isCustomizing && m_isCustomizing());
        const wxAuiToolBarItem* item = drag && m_onItemDropped ? FindToolByPosition(e.GetX(), e.GetY()) : nullptr;
        // The drag keeps the item's position and not its id: separators have no id to tell them
        // apart, and the position is what ItemIds and MoveItemTo count by.
        m_dragItem = -1;
        for (size_t i = 0; item && i < GetToolCount(); ++i)
            if (FindToolByIndex(int(i)) == item) m_dragItem = int(i);
        if (m_dragItem < 0) {
            e.Skip();
            return;
        }
        // The press is not skipped, so the toolkit never sees the button go down. With the pointer
        // captured, the moves and the release arrive here even when they happen outside the bar.
        CaptureMouse();
    });
    // wx calls the handler bound last first, so this one runs before the pointing handler above.
    // During a drag it does not skip, and the pointed button stays unchanged until the drag ends.
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        if (m_dragItem < 0) {
            e.Skip();
            return;
        }
        // Over a bar the button moves there; elsewhere it goes.
        SetCursor(wxCursor(AtPoint(ClientToScreen(e.GetPosition())) ? wxCURSOR_HAND : wxCURSOR_NO_ENTRY));
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        if (m_dragItem < 0) {
            e.Skip();
            return;
        }
        // Taken before EndItemDrag, which sets m_dragItem back to -1. The pointer is released
        // before the callback runs.
        const size_t index = size_t(m_dragItem);
        EndItemDrag();
        m_onItemDropped(*this, index, ClientToScreen(e.GetPosition()));
    });
    // The system has already taken the capture away, so there is nothing to release. The drag ends
    // without a drop and the bar keeps its items.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent& e) {
        if (m_dragItem < 0) e.Skip();
        m_dragItem = -1;
        SetCursor(wxNullCursor);
    });
    // While dragging, the event is held back so that the toolkit does not replace the hand or
    // no-entry cursor.
    Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& e) {
        if (m_dragItem < 0) e.Skip();  // the bar's own cursor (its gripper's)
    });
}

// Sends the event that wxToolBar sends when the pointer enters or leaves a button, with the id, or
// -1 for none, as its int. Moves within the same button send nothing.
void CToolBar::PointAt(int id) {
    if (id == m_pointedTool) return;
    m_pointedTool = id;
    wxCommandEvent event(wxEVT_TOOL_ENTER, GetId());
    event.SetEventObject(this);
    event.SetInt(id);
    ProcessWindowEvent(event);
}

// The capture is tested first because releasing a pointer that is not held is an error in wx.
void CToolBar::EndItemDrag() {
    m_dragItem = -1;
    if (HasCapture()) ReleaseMouse();
    SetCursor(wxNullCursor);
}

// Answers the place before which a dropped item goes: the first item whose middle lies beyond the
// pointer. With a button from x 24 to 48 the middle is 36, so a drop at 30 goes before it and one
// at 40 looks at the next. Past the last middle the answer is the item count, which means at the
// end.
size_t CToolBar::DropIndex(const wxPoint& screen) const {
    const wxPoint p = ScreenToClient(screen);
    for (size_t i = 0; i < GetToolCount(); ++i) {
        const wxAuiToolBarItem* item = FindToolByIndex(int(i));
        // An item without a place in the layout cannot be hit, but it still counts in the index.
        if (!item->GetSizerItem()) continue;
        const wxRect rect = item->GetSizerItem()->GetRect();
        if (m_orientation == wxVERTICAL ? p.y < rect.y + rect.height / 2 : p.x < rect.x + rect.width / 2) return i;
    }
    return GetToolCount();
}

// Climbs from the innermost window, so a point on a combo box inside a bar finds that bar too.
CToolBar* CToolBar::AtPoint(const wxPoint& screen) {
    for (wxWindow* window = wxFindWindowAtPoint(screen); window; window = window->GetParent())
        if (auto* bar = dynamic_cast<CToolBar*>(window)) return bar;
    return nullptr;
}

// The constructor appends the customise entry as the first custom item; its label is read back
// from there.
wxString CToolBar::GetCustomizeText() const {
    return m_customOverflowAppend.IsEmpty() ? wxString() : m_customOverflowAppend[0].GetLabel();
}

// Lists what the bar holds now, in order. A position in this list is the index that RemoveItem,
// MoveItem and MoveItemTo expect.
std::vector<int> CToolBar::ItemIds() const {
    std::vector<int> ids;
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        ids.push_back(m_items[i].GetKind() == wxITEM_SEPARATOR ? 0 : m_items[i].GetId());
    return ids;
}

// Puts the existing items into the order of 'ids' and leaves layout to the caller's Realize. Each
// old item is used at most once, so an id listed twice gets its second button from 'addMissing'.
// With A, B on the bar, the ids B, 0, X give B as it was, a new separator, and whatever
// 'addMissing' adds for X; A is dropped.
void CToolBar::Arrange(const std::vector<int>& ids, const std::function<void(CToolBar&, int)>& addMissing) {
    // A copy, since the list itself is cleared and refilled below while the old items are still
    // searched.
    wxAuiToolBarItemArray old = m_items;
    std::vector<bool> used(old.GetCount(), false);
    m_items.Clear();
    for (int id : ids) {
        if (id == 0) {
            AddSeparator();
            continue;
        }
        size_t found = old.GetCount();
        for (size_t i = 0; i < old.GetCount() && found == old.GetCount(); ++i)
            if (!used[i] && old[i].GetKind() != wxITEM_SEPARATOR && old[i].GetId() == id) found = i;
        if (found < old.GetCount()) {
            used[found] = true;
            m_items.Add(old[found]);
        } else {
            addMissing(*this, id);
        }
    }
    // The item of a dropped combo is gone, but its window is still a child of the bar and would
    // stay visible without this.
    for (size_t i = 0; i < old.GetCount(); ++i)
        if (!used[i] && old[i].GetWindow()) old[i].GetWindow()->Hide();  // a control
}

// --- CToolBarSet ------------------------------------------------------------------------------------

const std::vector<CToolBarSet::BarSpec>& CToolBarSet::BuiltInBars() {
    // The order is the one in which BarNames lists the bars. The names are also the stored keys
    // and are compared in PopulateBuiltIn, so changing one loses the arrangement stored under it.
    static const std::vector<BarSpec> bars = {{"MainToolBar", "主工具条"}, {"FormatBar", "属性设置"},
                                              {"DrawingBar", "图形工具条"}, {"AdjustBar", "调整工具条"},
                                              {"AlignSnapBar", "对齐与吸附"}};
    return bars;
}

wxString CToolBarSet::UserBarName(int index) { return wxString::Format("UserToolBar%d", index); }

// Gives 0 to kUserBars - 1, or -1 for any other name. The 11 is the length of "UserToolBar".
int CToolBarSet::UserBarIndex(const wxString& name) {
    long index = -1;
    if (!name.StartsWith("UserToolBar") || !name.Mid(11).ToLong(&index) || index < 0 || index >= kUserBars) return -1;
    // Building the name again refuses other spellings of the number: "UserToolBar01" reads as 1,
    // but bar 1 is called "UserToolBar1".
    return UserBarName(int(index)) == name ? int(index) : -1;
}

// Both functions are asked again at each use, as the active drawing and the catalogue can change.
// 'commands' has to be callable; 'activeView' may answer null.
CToolBarSet::CToolBarSet(CMainFrame& frame, std::function<CDrawView*()> activeView,
                         std::function<std::vector<CommandEntry>()> commands)
    : m_frame(frame), m_activeView(std::move(activeView)), m_commands(std::move(commands)) {}

// Makes an empty bar with its callbacks connected. Filling it, Realize, the entry in m_bars and
// the pane are left to the caller.
CToolBar* CToolBarSet::NewBar(const wxString& name, const wxString& title) {
    const bool user = UserBarIndex(name) >= 0;
    auto* bar = new CToolBar(&m_frame, name, title, U(user ? "Customize..." : "自定义..."));
    bar->m_onItemDropped = [this](CToolBar& from, size_t index, const wxPoint& screen) {
        CToolBar* to = CToolBar::AtPoint(screen);
        // A bar that this set does not hold counts as no bar, so the item is dropped outside and
        // thus removed. The source and target are passed on by name, because either window may
        // have been replaced by the time the deferred call runs.
        if (to && GetBar(to->GetName()) != to) to = nullptr;
        // The bars are made afresh: not while one of them handles the pointer.
        m_frame.CallAfter([this, name = from.GetName(), index, target = to ? to->GetName() : wxString(),
                           at = to ? to->DropIndex(screen) : 0] { MoveItemTo(name, index, target, at); });
    };
    // Asks the set at each press, so a function given to the set after the bar was made still
    // counts.
    bar->m_isCustomizing = [this] { return m_isCustomizing && m_isCustomizing(); };
    return bar;
}

// Fills the bar with its full built-in content; a changed arrangement is applied afterwards by
// Arrange. A name that is not built in adds nothing.
void CToolBarSet::PopulateBuiltIn(CToolBar* bar) {
    const wxString name = bar->GetName();
    if (name == "MainToolBar") {
        Fill(bar, kMainTools);
        InstallUndoButtons(bar, kEditUndo, kEditRedo, DrawViewHistory(m_activeView));
        AddCombo(bar, kRulerUnit, 80, CMainFrame::UnitChoices(), true);
        AddCombo(bar, kZoom, 80, CMainFrame::ZoomChoices(), true);
        AddCombo(bar, kNudgeDistance, 60, CMainFrame::NudgeChoices(), true);
    } else if (name == "FormatBar") {
        CFormatBar::Populate(bar, &m_frame, m_activeView);
    } else if (name == "DrawingBar") {
        Fill(bar, kDrawingTools, true);
    } else if (name == "AdjustBar") {
        Fill(bar, kAdjustTools);
        AddCombo(bar, kRotateAngle, 55, CMainFrame::RotationChoices(), false);
        CFormatBar::PopulateAdjustBar(bar, &m_frame);
    } else if (name == "AlignSnapBar") {
        Fill(bar, kAlignTools);
    }
    // Rebuild comes through here again for each new window. Recording only the first time keeps
    // m_buttonCommands from collecting the same buttons twice.
    if (m_builtInItems.count(name)) return;
    m_builtInItems[name] = bar->ItemIds();
    // Collects the plain and check buttons as commands, with the tooltip as their text and the
    // bar's title as their category. Separators, combos and the format bar's range from
    // kLineWidthButton to kSpacingPalette are left out.
    for (int id : m_builtInItems[name]) {
        const wxAuiToolBarItem* item = id ? bar->FindTool(id) : nullptr;
        if (!item || (item->GetKind() != wxITEM_NORMAL && item->GetKind() != wxITEM_CHECK) ||
            (id >= CFormatBar::kLineWidthButton && id <= CFormatBar::kSpacingPalette))
            continue;
        m_buttonCommands.push_back({id, item->GetShortHelp(), GetTitle(name), item->GetKind() == wxITEM_CHECK});
    }
}

void CToolBarSet::AddCommandButton(CToolBar& bar, int command) const {
    const std::vector<CommandEntry> commands = m_commands();
    const CommandEntry* entry = CCommandCatalog::Find(commands, command);
    // An unknown command adds no button and reports nothing. Its id stays in m_arranged, so
    // CommandsChanged can bring the button once the catalogue has the command.
    if (!entry) return;
    // A panel's button shows whether the panel is shown, though its menu entry carries no check mark.
    const bool check = entry->check || CMainFrame::IsPanelCommand(command);
    wxAuiToolBarItem* item =
        bar.AddTool(command, entry->label, IconOf(command, entry->label), entry->label, check ? wxITEM_CHECK : wxITEM_NORMAL);
    // Undo and redo are the drop-downs of the main toolbar wherever they stand.
    if (command == kEditUndo || command == kEditRedo) {
        InstallUndoButton(&bar, command, command == kEditUndo ? CUndoButton::kUndoCommand : CUndoButton::kRedoCommand,
                          DrawViewHistory(m_activeView));
        item->SetHasDropDown(true);  // also when the bar holds the command already
    }
}

// Populates before arranging, so that Arrange can reuse the built-in buttons and combos and needs
// AddCommandButton only for added commands. The pane is not added here, unlike in MakeUserBars.
CToolBar* CToolBarSet::MakeBuiltIn(const wxString& name) {
    wxString title;
    for (const BarSpec& spec : BuiltInBars())
        if (name == spec.name) title = U(spec.title);
    CToolBar* bar = NewBar(name, title);
    PopulateBuiltIn(bar);
    std::vector<int> items;
    if (ReadItems(name, items)) {
        // Set only when an arrangement was stored. Without an entry ArrangedItems falls back to
        // what the bar shows.
        m_arranged[name] = items;
        bar->Arrange(items, [this](CToolBar& b, int id) { AddCommandButton(b, id); });
    }
    bar->Realize();
    m_bars[name] = bar;
    return bar;
}

// A user bar exists exactly when its key is in the store; gaps between the numbers are allowed.
// The panes are added without updating the manager's layout.
void CToolBarSet::MakeUserBars() {
    for (int i = 0; i < kUserBars; ++i) {
        CDrawXmlSetting store;
        if (!store.FindKey(StorePath(UserBarName(i)))) continue;
        std::string title, text;
        store.Read("Title", title);
        store.Read("Items", text);
        const wxString name = UserBarName(i);
        m_userTitles[i] = wxString::FromUTF8(title);
        CToolBar* bar = NewBar(name, m_userTitles[i]);
        m_arranged[name] = ParseIds(text);
        bar->Arrange(m_arranged[name], [this](CToolBar& b, int id) { AddCommandButton(b, id); });
        bar->Realize();
        m_bars[name] = bar;
        m_frame.GetAuiManager().AddPane(bar, wxAuiPaneInfo().Name(name).Caption(m_userTitles[i]).ToolbarPane()
                                                  .Top().Row(2).Position(i).LeftDockable(true).RightDockable(true));
    }
}

// Built-in bars in their fixed order, then the user bars by number; names without a bar are left
// out.
std::vector<wxString> CToolBarSet::BarNames() const {
    std::vector<wxString> names;
    for (const BarSpec& spec : BuiltInBars())
        if (m_bars.count(spec.name)) names.push_back(spec.name);
    for (int i = 0; i < kUserBars; ++i)
        if (m_bars.count(UserBarName(i))) names.push_back(UserBarName(i));
    return names;
}

CToolBar* CToolBarSet::GetBar(const wxString& name) const {
    auto it = m_bars.find(name);
    return it == m_bars.end() ? nullptr : it->second;
}

CToolBar* CToolBarSet::GetUserBar(int index) const { return GetBar(UserBarName(index)); }

wxString CToolBarSet::GetTitle(const wxString& name) const {
    const int user = UserBarIndex(name);
    if (user >= 0) {
        auto it = m_userTitles.find(user);
        return it == m_userTitles.end() ? wxString() : it->second;
    }
    for (const BarSpec& spec : BuiltInBars())
        if (name == spec.name) return U(spec.title);
    return wxString();
}

bool CToolBarSet::IsShown(const wxString& name) const {
    CToolBar* bar = GetBar(name);
    return bar && m_frame.GetAuiManager().GetPane(bar).IsShown();
}

// Does nothing when the pane is already as wanted, which saves a new layout. IsOk guards against
// the empty pane that the manager answers for a window it does not hold.
void CToolBarSet::Show(const wxString& name, bool show) {
    CToolBar* bar = GetBar(name);
    if (!bar) return;
    wxAuiPaneInfo& pane = m_frame.GetAuiManager().GetPane(bar);
    if (!pane.IsOk() || pane.IsShown() == show) return;
    pane.Show(show);
    m_frame.GetAuiManager().Update();
}

std::vector<int> CToolBarSet::ItemsOf(const wxString& name) const {
    CToolBar* bar = GetBar(name);
    return bar ? bar->ItemIds() : std::vector<int>();
}

// What was chosen for the bar, including commands that do not show yet; ItemsOf lists only what is
// on the bar now.
std::vector<int> CToolBarSet::ArrangedItems(const wxString& name) const {
    auto it = m_arranged.find(name);
    return it == m_arranged.end() ? ItemsOf(name) : it->second;
}

// Brings buttons whose commands have since appeared in the catalogue. A bar is noted once, however
// many of its commands appeared, and rebuilt from its full arrangement. The arrangement itself is
// unchanged, so nothing is stored and m_onBarsChanged is not called.
void CToolBarSet::CommandsChanged() {
    const std::vector<CommandEntry> commands = m_commands();
    std::vector<wxString> due;
    for (const auto& [name, arranged] : m_arranged)
        for (int id : CCommandCatalog::Unshown(arranged, ItemsOf(name)))
            if (CCommandCatalog::Find(commands, id)) {
                due.push_back(name);
                break;
            }
    for (const wxString& name : due) Rebuild(name, m_arranged[name]);
}

// Empty for a user bar, and for a built-in bar that has not been populated yet.
std::vector<int> CToolBarSet::BuiltInItems(const wxString& name) const {
    auto it = m_builtInItems.find(name);
    return it == m_builtInItems.end() ? std::vector<int>() : it->second;
}

// The text for a list: the catalogue's label first, then the names of the combos, then the
// button's own tooltip or label, and last the bare number, so that an item never appears without a
// text.
wxString CToolBarSet::ItemText(const wxString& name, int id) const {
    if (id == 0) return U("分隔符");
    const std::vector<CommandEntry> commands = m_commands();
    if (const CommandEntry* entry = CCommandCatalog::Find(commands, id)) return entry->label;
    for (const auto& [control, text] : kControlNames)
        if (control == id) return U(text);
    if (CToolBar* bar = GetBar(name))
        if (wxAuiToolBarItem* item = bar->FindTool(id)) {
            if (!item->GetShortHelp().empty()) return item->GetShortHelp();
            if (!item->GetLabel().empty()) return item->GetLabel();
        }
    return wxString::Format("%d", id);
}

// The bars' own pictures come first, so a command looks the same on any bar. Next come the format
// bar's arrange pictures for two ranges of command numbers, and letters drawn from the label for
// everything else.
wxBitmapBundle CToolBarSet::IconOf(int command, const wxString& label) const {
    for (const std::vector<Tool>* list : {&kMainTools, &kDrawingTools, &kAdjustTools, &kAlignTools, &kMoreIcons})
        for (const Tool& t : *list)
            if (t.id == command) return MakeShellIcon(t.icon);
    const int number = Number(command);
    if ((number >= 33006 && number <= 33011) || (number >= 33050 && number <= 33057))
        return CFormatBar::ArrangeIcon(number);
    return LetterIcon(label);
}

// Writes the arrangement from m_arranged, so that has to be up to date before the call.
void CToolBarSet::StoreItems(const wxString& name) const {
    CDrawXmlSetting store;
    const std::vector<int> items = ArrangedItems(name);
    const int user = UserBarIndex(name);
    // A built-in bar in its built-in order needs no entry, so its key is removed and later starts
    // take the items from the code. A user bar is written even when empty, since its key is what
    // makes it exist.
    if (user < 0 && items == BuiltInItems(name)) {
        DeleteStored(StorePath(name));
        return;
    }
    if (!store.OpenKey(StorePath(name))) return;
    if (user >= 0) store.Write("Title", GetTitle(name).utf8_string());
    store.Write("Items", IdsText(items));
}

// Replaces the bar's window by a new one with these items. m_arranged and the store are left to
// the caller. The old window is destroyed here, so this must not run from within one of its own
// event handlers.
void CToolBarSet::Rebuild(const wxString& name, const std::vector<int>& items) {
    CToolBar* old = GetBar(name);
    if (!old) return;
    CToolBar* bar = NewBar(name, old->GetLabel());
    if (UserBarIndex(name) < 0) PopulateBuiltIn(bar);
    bar->Arrange(items, [this](CToolBar& b, int id) { AddCommandButton(b, id); });
    bar->Realize();
    wxAuiManager& aui = m_frame.GetAuiManager();
    // A copy, because detaching removes the manager's own entry. It carries the name, caption,
    // dock position and visibility over to the new window.
    wxAuiPaneInfo info = aui.GetPane(old);
    aui.DetachPane(old);
    old->Destroy();
    // The copied size is that of the old set of buttons.
    info.BestSize(bar->GetBestSize());
    aui.AddPane(bar, info);
    m_bars[name] = bar;
    aui.Update();
    // The combos start afresh: they show the active drawing's zoom and unit again.
    if (name == "MainToolBar")
        if (CDrawView* view = m_activeView ? m_activeView() : nullptr)
            m_frame.ShowViewState(view->GetZoomFactor(), view->GetRulerUnit());
}

// 'items' counts only what shows. KeepUnshown needs the arrangement and the bar as they were
// before the change, so it is called ahead of Rebuild.
bool CToolBarSet::SetItems(const wxString& name, std::vector<int> items) {
    if (!GetBar(name)) return false;
    // 'items' is what is to show: the commands that do not show yet keep their places.
    items = CCommandCatalog::KeepUnshown(ArrangedItems(name), ItemsOf(name), items);
    Rebuild(name, items);
    // Before StoreItems, which reads the arrangement from here.
    m_arranged[name] = items;
    StoreItems(name);
    if (m_onBarsChanged) m_onBarsChanged();
    return true;
}

// 'at' counts among the items that show; any value past the end appends. A command that the
// catalogue does not have is refused, and the bar stays as it is.
bool CToolBarSet::AddCommand(const wxString& name, int command, size_t at) {
    const std::vector<CommandEntry> commands = m_commands();
    if (!GetBar(name) || !CCommandCatalog::Find(commands, command)) return false;
    std::vector<int> items = ItemsOf(name);
    items.insert(items.begin() + ptrdiff_t(std::min(at, items.size())), command);
    return SetItems(name, items);
}

// Drops separators at the start, at the end and next to another one, and moves *place along with
// the items before it. {5, 0, 0, 6, 0} with *place 3 becomes {5, 0, 6} with *place 2, still just
// before the 6.
std::vector<int> CToolBarSet::TidySeparators(const std::vector<int>& items, size_t* place) {
    std::vector<int> tidy;
    size_t kept = 0;  // of the items before *place
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == 0 && (tidy.empty() || tidy.back() == 0)) continue;
        tidy.push_back(items[i]);
        if (place && i < *place) kept = tidy.size();
    }
    while (!tidy.empty() && tidy.back() == 0) tidy.pop_back();
    // The separators cut from the end may have been counted, so the place is held within what is
    // left.
    if (place) *place = std::min(kept, tidy.size());
    return tidy;
}

// Tidied because taking out the only button between two separators would leave them side by side.
bool CToolBarSet::RemoveItem(const wxString& name, size_t index) {
    std::vector<int> items = ItemsOf(name);
    if (index >= items.size()) return false;
    items.erase(items.begin() + ptrdiff_t(index));
    return SetItems(name, TidySeparators(items));
}

// Swaps the item with the one 'step' places away; false when that is off either end. Separators
// are not tidied here, so one can be moved past the buttons step by step.
bool CToolBarSet::MoveItem(const wxString& name, size_t index, int step) {
    std::vector<int> items = ItemsOf(name);
    const long to = long(index) + step;
    if (index >= items.size() || to < 0 || to >= long(items.size())) return false;
    std::swap(items[index], items[size_t(to)]);
    return SetItems(name, items);
}

// Moves an item within its bar or to another one; an empty 'to' takes it off. 'at' is a place as
// DropIndex counts it, with the moved item still on its bar.
bool CToolBarSet::MoveItemTo(const wxString& from, size_t index, const wxString& to, size_t at) {
    std::vector<int> items = ItemsOf(from);
    if (index >= items.size()) return false;
    if (to.empty()) return RemoveItem(from, index);
    if (!GetBar(to)) return false;
    const int id = items[index];
    items.erase(items.begin() + ptrdiff_t(index));
    if (to == from) {
        // Taking the item out shifts the places behind it by one. In A, B, C, moving A (index 0)
        // to place 2 inserts at 1 and gives B, A, C.
        size_t place = std::min(at > index ? at - 1 : at, items.size());
        // Tidied before the item goes back in, so a separator that is being dragged is not itself
        // tidied away.
        items = TidySeparators(items, &place);
        items.insert(items.begin() + ptrdiff_t(place), id);
        // A drop beside its own place leaves the list equal: false, with no new window made and
        // nothing stored.
        return items != ItemsOf(from) && SetItems(from, items);
    }
    items = TidySeparators(items);
    const std::vector<int> builtIn = BuiltInItems(to);
    const std::vector<CommandEntry> commands = m_commands();
    // Another bar takes a separator, a command of the catalogue, or an item it has built in
    // itself. So a combo that is no catalogue command can return to its own bar but go to no
    // other. Tested before either bar is changed, so a refused item stays where it was.
    if (id != 0 && !CCommandCatalog::Find(commands, id) && std::find(builtIn.begin(), builtIn.end(), id) == builtIn.end())
        return false;
    std::vector<int> target = ItemsOf(to);
    target.insert(target.begin() + ptrdiff_t(std::min(at, target.size())), id);
    return SetItems(from, items) && SetItems(to, target);
}

// Only for built-in bars; a user bar has no built-in items to return to.
bool CToolBarSet::Reset(const wxString& name) {
    if (UserBarIndex(name) >= 0 || !GetBar(name)) return false;
    // The built-in bar as it is: without the commands that did not show either.
    m_arranged.erase(name);
    Rebuild(name, BuiltInItems(name));
    // With the entry in m_arranged gone, ArrangedItems answers what the rebuilt bar shows. When
    // that equals the built-in list, the stored key is deleted.
    StoreItems(name);
    if (m_onBarsChanged) m_onBarsChanged();
    return true;
}

// The lowest number not in use as a title: with "自定义 1" and "自定义 3" taken it answers "自定义 2".
wxString CToolBarSet::NextUserBarTitle() const {
    for (int n = 1;; ++n) {
        const wxString title = wxString::Format(U("自定义 %d"), n);
        bool taken = false;
        for (const auto& [index, t] : m_userTitles) taken |= t == title;
        if (!taken) return title;
    }
}

// Takes the lowest free number, which fixes the bar's name and stored key, and returns it; -1 when
// all kUserBars are in use. The number of a deleted bar is used again.
int CToolBarSet::NewUserBar(const wxString& title) {
    int index = 0;
    while (index < kUserBars && GetUserBar(index)) ++index;
    if (index == kUserBars) return -1;
    const wxString name = UserBarName(index);
    m_userTitles[index] = title;
    CToolBar* bar = NewBar(name, title);
    bar->Realize();
    m_bars[name] = bar;
    m_arranged[name] = {};
    m_frame.GetAuiManager().AddPane(bar, wxAuiPaneInfo().Name(name).Caption(title).ToolbarPane().Top().Row(2)
                                              .Position(index).LeftDockable(true).RightDockable(true));
    m_frame.GetAuiManager().Update();
    // Stored at once though still empty, because MakeUserBars finds a bar by its key at the next
    // start.
    StoreItems(name);
    if (m_onBarsChanged) m_onBarsChanged();
    return index;
}

// Changes only the title; the name, the pane's name and the stored path stay the same. An empty
// title is refused.
bool CToolBarSet::RenameUserBar(int index, const wxString& title) {
    CToolBar* bar = GetUserBar(index);
    if (!bar || title.empty()) return false;
    m_userTitles[index] = title;
    // Needed besides m_userTitles, since Rebuild names the new window after the old one's label.
    bar->SetLabel(title);
    m_frame.GetAuiManager().GetPane(bar).Caption(title);
    m_frame.GetAuiManager().Update();
    StoreItems(UserBarName(index));
    if (m_onBarsChanged) m_onBarsChanged();
    return true;
}

bool CToolBarSet::DeleteUserBar(int index) {
    CToolBar* bar = GetUserBar(index);
    if (!bar) return false;
    const wxString name = UserBarName(index);
    // Detached first, so that the manager does not keep a pointer to a destroyed window.
    m_frame.GetAuiManager().DetachPane(bar);
    bar->Destroy();
    m_bars.erase(name);
    m_arranged.erase(name);
    m_userTitles.erase(index);
    m_frame.GetAuiManager().Update();
    DeleteStored(StorePath(name));
    if (m_onBarsChanged) m_onBarsChanged();
    return true;
}
