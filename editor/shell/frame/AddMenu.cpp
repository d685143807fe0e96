/*
 * Lays out the menu of drawing tools and insert commands as one table and builds the wxMenu from
 * it. BuildAddMenu walks the rows in order, making a submenu the first time a row names it, and
 * FindToolCommand decides whether a row becomes a check item or a plain one. AppendAdjustingTools
 * fills a different menu and takes its texts from the tool table instead of from the layout here.
 */
#include "editor/shell/frame/AddMenu.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include <wx/menu.h>

#include "editor/view/ToolCommands.h"
#include "editor/view/ViewCommands.h"

namespace {

using namespace ViewCmd;

// Each title is both the text shown and the key by which BuildAddMenu gathers rows, so rows share
// a submenu when their titles are equal as text.
constexpr const char* kBoxes = "矩形类";
constexpr const char* kCurves = "弧形类";
constexpr const char* kThreeD = "三维";

// The texts are those of the menu items (which differ from the commands' own texts in places:
// "园角矩形", the leading blanks of " 星形", " 双圆角矩形" and " 双椭圆", the trailing blanks of
// "任意多边形 ", "管柱 " and "标尺线 ").
constexpr std::array<AddMenuEntry, 40> kLayout{{
    {kBoxes, kToolRect, "绘制矩形"},
    {kBoxes, kToolRoundRect, "园角矩形"},
    {kBoxes, kToolEllipse, "绘制椭圆"},
    {kBoxes, kToolArrow, "绘制箭头"},
    {kBoxes, kToolArcArrow, "弧形箭头"},
    {kBoxes, kTool4WayArrow, "交叉箭头"},
    {kCurves, kToolArc, "圆弧"},
    {kCurves, kToolLineArc, "直线弧"},
    {kCurves, kToolPentacle, " 星形"},
    {kCurves, kToolRandLine, "任意曲线"},
    {kCurves, kToolLines, "任意多边形 "},
    {kThreeD, kToolCube, "立方体"},
    {kThreeD, kToolColumn, "圆柱"},
    {nullptr, 0, ""},
    {nullptr, kToolDRoundRect, " 双圆角矩形"},
    {nullptr, kToolDEllipse, " 双椭圆"},
    {nullptr, kToolDPloy, "平行线"},
    {nullptr, kToolCross, "交叉线"},
    {nullptr, kToolTubal, "管柱 "},
    {nullptr, 0, ""},
    {nullptr, kToolPencil, "线条"},
    {nullptr, kToolPolygon, "多边形"},
    {nullptr, kToolCurve, "曲线"},
    {nullptr, kToolBezier, "贝萨曲线"},
    {nullptr, kToolBrush, "画刷"},
    {nullptr, 0, ""},
    {nullptr, kToolText, "文本工具"},
    {nullptr, kToolRoundText, "圆弧文本"},
    {nullptr, kToolPathText, "文本曲线"},
    {nullptr, kToolMark, "注释"},
    {nullptr, kToolRoundMark, "圆角注释"},
    {nullptr, kToolBracket, "绘制括号"},
    {nullptr, 0, ""},
    {nullptr, kToolDimension, "标尺线 "},
    {nullptr, kToolDistAxis, "测量工具"},
    {nullptr, kToolLinkLine, "连接"},
    {nullptr, 0, ""},
    {nullptr, kInsertSymbol, "插入符号..."},
    {nullptr, kInsertFigure, "插入图元"},
    {nullptr, kAddIcon, "添加图标"},
}};

}  // namespace

std::span<const AddMenuEntry> AddMenuLayout() { return kLayout; }

wxMenu* BuildAddMenu() {
    auto* menu = new wxMenu;
    // The submenus made so far, by title. The pointers are borrowed: AppendSubMenu gives each
    // submenu to the parent menu.
    std::vector<std::pair<const char*, wxMenu*>> submenus;
    for (const AddMenuEntry& e : AddMenuLayout()) {
        wxMenu* target = menu;
        if (e.submenu) {
            auto it = std::find_if(submenus.begin(), submenus.end(),
                                   [&e](const auto& s) { return std::strcmp(s.first, e.submenu) == 0; });
            if (it == submenus.end()) {
                submenus.emplace_back(e.submenu, new wxMenu);
                menu->AppendSubMenu(submenus.back().second, wxString::FromUTF8(e.submenu));
                // The append may have moved the vector's storage, so the iterator is taken anew.
                it = std::prev(submenus.end());
            }
            target = it->second;
        }
        // Zero is tested first because it marks a separator and is no command to look up.
        if (e.command == 0) target->AppendSeparator();
        else if (FindToolCommand(e.command)) target->AppendCheckItem(e.command, wxString::FromUTF8(e.text));
        else target->Append(e.command, wxString::FromUTF8(e.text));
    }
    return menu;
}

// A command without an entry in the tool table is passed over; the separator is added either way.
void AppendAdjustingTools(wxMenu* tools) {
    tools->AppendSeparator();
    for (int command : {kToolSelect, kToolAdjust, kToolFill, kToolShear})
        if (const ToolCommandEntry* e = FindToolCommand(command))
            tools->AppendCheckItem(command, wxString::FromUTF8(e->text));
}
