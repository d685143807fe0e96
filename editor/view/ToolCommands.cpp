/*
 * Keeps one constant table that ties each tool command to its tool kind, shape code, object kind,
 * edit mode and repaint flag, and hands out read-only views of it. A lookup by command id yields
 * the row that MakeToolForCommand then turns into a tool.
 */
#include "editor/view/ToolCommands.h"

#include <algorithm>
#include <array>

#include "editor/view/ViewCommands.h"

namespace {

using K = ToolKind;
// The size is written out, so a 37th row does not compile until it is raised, while a removed row
// would leave a zeroed entry with null text at the end. The object kind is no key: the pencil and
// polygon rows both hold 9, the brush and bezier rows both 15.
constexpr std::array<ToolCommandEntry, 36> kTools{{
    {ViewCmd::kToolSelect, "选择", K::Select, 0, 0, 1, true},
    {ViewCmd::kToolAdjust, "调整", K::Adjust, 1, 0, 2, true},
    {ViewCmd::kToolFill, "填充调整工具", K::Fill, 3, 38, 2, true},
    {ViewCmd::kToolText, "绘制文本", K::Text, 4, 40, 1, true},
    {ViewCmd::kToolBrush, "画刷", K::Brush, 5, 15, 1, true},
    {ViewCmd::kToolShear, "任意变形工具", K::Shear, 6, 0, 1, true},
    {ViewCmd::kToolPencil, "线条", K::Rect, 7, 9, 2, true},
    {ViewCmd::kToolLines, "关联线条", K::Lines, 8, 13, 0, true},
    {ViewCmd::kToolRect, "绘制矩形", K::Rect, 9, 4, 1, false},
    {ViewCmd::kToolArc, "圆弧(饼)", K::Arc, 10, 20, 1, true},
    {ViewCmd::kToolRoundRect, "圆角矩形", K::Rect, 11, 5, 1, false},
    {ViewCmd::kToolEllipse, "绘制椭圆", K::Rect, 12, 7, 1, false},
    {ViewCmd::kToolPolygon, "绘制多边形", K::Poly, 13, 9, 2, true},
    {ViewCmd::kToolCurve, "曲线", K::Poly, 14, 11, 2, true},
    {ViewCmd::kToolDPloy, "平行线", K::Poly, 16, 28, 2, true},
    {ViewCmd::kToolDEllipse, "椭圆 区域 ", K::Rect, 17, 8, 2, true},
    {ViewCmd::kToolDRoundRect, "双圆角矩形", K::Rect, 18, 6, 2, true},
    {ViewCmd::kToolBezier, "贝萨曲线", K::Bezier, 19, 15, 1, true},
    {ViewCmd::kToolLinkLine, "连接", K::LinkLine, 21, 23, 0, true},
    {ViewCmd::kToolDistAxis, "距离标尺", K::Rect, 22, 42, 2, true},
    {ViewCmd::kToolPathText, "文本曲线", K::Poly, 28, 16, 2, true},
    {ViewCmd::kToolTubal, "管柱", K::Poly, 30, 17, 2, true},
    {ViewCmd::kToolMark, "注释", K::Rect, 31, 18, 1, false},
    {ViewCmd::kToolRoundMark, "圆角注释", K::Rect, 32, 19, 1, true},
    {ViewCmd::kToolBracket, "绘制括号", K::Rect, 33, 21, 1, true},
    {ViewCmd::kToolRoundText, "圆弧文本", K::Rect, 34, 22, 1, false},
    {ViewCmd::kToolPentacle, "星形", K::Rect, 35, 26, 2, true},
    {ViewCmd::kToolLineArc, "直线弧", K::Rect, 36, 25, 2, true},
    {ViewCmd::kToolRandLine, "任意曲线", K::RandLine, 37, 27, 1, true},
    {ViewCmd::kToolCross, "绘制交叉", K::Cross, 39, 30, 2, true},
    {ViewCmd::kToolArrow, "绘制箭头", K::Rect, 40, 33, 2, true},
    {ViewCmd::kToolArcArrow, "弧形箭头", K::Rect, 41, 34, 2, true},
    {ViewCmd::kTool4WayArrow, "交叉箭头", K::Rect, 42, 35, 2, true},
    {ViewCmd::kToolColumn, "绘制圆柱", K::Rect, 43, 36, 2, true},
    {ViewCmd::kToolCube, "立方体", K::Rect, 44, 37, 2, true},
    {ViewCmd::kToolDimension, "绘制标尺线条", K::Dimension, 47, 43, 1, true},
}};

}  // namespace

std::span<const ToolCommandEntry> ToolCommandTable() { return kTools; }

// Scans the rows in order. The result points into the static table, so it stays valid and the
// caller must not delete it.
const ToolCommandEntry* FindToolCommand(int command) {
    auto it = std::find_if(kTools.begin(), kTools.end(), [command](const auto& e) { return e.command == command; });
    return it == kTools.end() ? nullptr : &*it;
}

// Relies on the select row staying first in kTools; reordering the table would change the tool
// returned here.
const ToolCommandEntry& SelectToolEntry() { return kTools[0]; }
