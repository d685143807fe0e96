/*
 * Gives the explanatory text of a command from its id. The texts stand in one constant table whose
 * rows cover a single id or a run of ids, and Find walks it from the top. A text may have two
 * parts parted by a line feed, a sentence that describes the command and then a short name; Find
 * hands out the whole text, Prompt just the sentence. Nothing here changes at run time, so the
 * lookups depend on no earlier call.
 */
#include "editor/shell/frame/CommandPrompts.h"

#include <wx/defs.h>

#include "editor/shell/bars/FormatBar.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/HelpCommands.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/shell/schemes/StyleSchemeViewBar.h"
#include "editor/view/ViewCommands.h"

namespace CommandPrompts {
namespace {

using namespace ViewCmd;

// Both ends belong to the range, so a row for a single id has first equal to last, and a run of n
// ids ends at first + n - 1. With four ids from 100 on, the row is 100 to 103.
struct Entry {
    int first;  // the id, or the first id of a range that shares one string
    int last;
    // UTF-8, with the short name after a line feed where there is one. The rows hold bare
    // pointers, so a text must live as long as the table, as string literals do.
    const char* text;
};

// Writes the id into both ends, so that Find needs no separate case for single commands.
constexpr Entry One(int id, const char* text) { return {id, id, text}; }

// Find takes the first row that fits, so where ranges overlap the earlier row wins, and a row for
// one id inside a range has to stand above that range. The section notes are for the reader; the
// lookup ignores them. The spacing rows count up from kSpacingFirst, so their texts hang on the
// order of those ids: kSpacingFirst + 4 is the even horizontal spacing, and an id put in before it
// would shift the texts that follow onto the wrong commands. Commands with two ids, such as
// kFillSettings and kFillSettings2, have a row for each.
const Entry kTable[] = {
    // 文件
    One(wxID_NEW, "建立一个新的图形\n新建"),
    One(wxID_OPEN, "打开一个已有的图形文件\n打开"),
    One(wxID_SAVE, "保存当前的图形\n保存"),
    One(wxID_SAVEAS, "用新的名称保存当前的图形\n另存为"),
    One(kFileInsertPicture, "把一个图片文件插入到当前的图形中\n插入图片"),
    One(kFileSavePicture, "把当前的图形保存为图片文件\n保存图片"),
    One(kFilePrint, "打印当前的图形\n打印"),
    One(kFilePrintPreview, "按打印的样子显示整页\n打印预览"),
    One(kFilePrintSetup, "选择打印机和纸张\n打印设置"),
    {wxID_FILE1, wxID_FILE1 + 9, "打开这个图形文件"},
    One(wxID_EXIT, "退出程序，并提示保存修改过的图形\n退出"),
    // 编辑
    One(kEditUndo, "撤消最后一次操作\n撤消"),
    One(kEditRedo, "重复最后撤消的操作\n重复"),
    One(kEditCut, "剪切选择的图形，放到剪贴板上\n剪切"),
    One(kEditCopy, "复制选择的图形，放到剪贴板上\n复制"),
    One(kEditPaste, "把剪贴板上的内容粘贴到当前图层\n粘贴"),
    One(kEditPasteSpecial, "选择剪贴板内容的格式后粘贴\n选择性粘贴"),
    One(kEditClear, "删除选择的图形\n删除"),
    One(kEditSelectAll, "选择当前图层的所有图形\n全选"),
    // 视图
    {kZoomPresetFirst, kZoomPresetLast, "按选择的比例显示图形\n放缩选择"},
    One(kGrid, "显示或隐藏网格线\n网格线"),
    One(kSnapToGrid, "移动和绘制图形时吸附到网格上\n网格吸附"),
    One(kSnapToEdges, "移动和绘制图形时吸附到其它图形的边界上\n边界吸附"),
    One(kFigureMarks, "显示或隐藏图形的绘制标志\n图形绘制标志"),
    One(CMainFrame::kStatusBarToggle, "显示或隐藏状态栏\n状态栏"),
    One(Cmd(32793), "全屏显示图形，再选一次回到原来的窗口\n全屏显示"),
    One(Cmd(32900), "显示或隐藏图元属性面板\n图元属性"),
    One(Cmd(33002), "显示或隐藏模版库面板\n模版库"),
    One(Cmd(33063), CStyleSchemeViewBar::kMenuPrompt),
    One(Cmd(33043), "显示或隐藏实时在线帮助面板\n实时在线帮助"),
    {CCustomization::kUserBarFirst, CCustomization::kUserBarFirst + CToolBarSet::kUserBars - 1,
     "显示或隐藏这个用户工具条"},
    One(CCustomization::kCustomizeCommand, "自定义工具条、菜单、键盘和工具\n自定义"),
    One(CCustomization::kKeyMapCommand, "给命令指定快捷键\n键盘映射"),
    // 添加: the drawing tools
    One(kToolRect, "绘制矩形\n矩形"),
    One(kToolRoundRect, "绘制圆角矩形\n圆角矩形"),
    One(kToolEllipse, "绘制椭圆\n椭圆"),
    One(kToolArrow, "绘制箭头\n箭头"),
    One(kToolArcArrow, "绘制弧形箭头\n弧形箭头"),
    One(kTool4WayArrow, "绘制交叉箭头\n交叉箭头"),
    One(kToolArc, "绘制圆弧或扇形\n圆弧"),
    One(kToolLineArc, "绘制直线弧\n直线弧"),
    One(kToolPentacle, "绘制任意角度的星形"),
    One(kToolRandLine, "按鼠标的轨迹绘制任意曲线\n任意曲线"),
    One(kToolLines, "线条(关联线条)\n关联线条"),
    One(kToolCube, "绘制立方体\n立方体"),
    One(kToolColumn, "绘制圆柱"),
    One(kToolDRoundRect, "绘制双圆角矩形\n双圆角矩形"),
    One(kToolDEllipse, "绘制双椭圆\n双椭圆"),
    One(kToolDPloy, "绘制平行线\n平行线"),
    One(kToolCross, "绘制两条交叉的线条\n绘制交叉"),
    One(kToolTubal, "绘制管柱\n管柱"),
    One(kToolPencil, "绘制线条\n线条"),
    One(kToolPolygon, "逐点绘制多边形\n多边形"),
    One(kToolCurve, "逐点绘制曲线\n曲线"),
    One(kToolBezier, "绘制贝萨曲线\n贝萨曲线"),
    One(kToolBrush, "用画刷涂画图形\n画刷"),
    One(kToolText, "在图形中输入文本\n文本"),
    One(kToolRoundText, "圆弧文本\n圆弧文本"),
    One(kToolPathText, "汇制曲线文本\n曲线文本"),
    One(kToolMark, "绘制注释\n注释"),
    One(kToolRoundMark, "绘制圆角注释\n圆角注释"),
    One(kToolBracket, "绘制括号\n括号"),
    One(kToolDimension, "绘制标尺线条\n标尺线"),
    One(kToolDistAxis, "测量图形之间的距离\n距离标尺"),
    One(kToolLinkLine, "绘制连接两个图形的线条\n连接"),
    One(kInsertSymbol, "插入一个特殊符号\n插入符号"),
    One(kInsertFigure, "从图元文件插入图形\n插入图元"),
    One(kAddIcon, "把选择的图形添加为图标\n添加图标"),
    // 排列
    One(kBringToFront, "把选择的图形放到最上层\n置于顶层"),
    One(kSendToBack, "把选择的图形放到最下层\n置于底层"),
    One(kBringForward, "把选择的图形向上移动一层\n前移一层"),
    One(kSendBackward, "把选择的图形向下移动一层\n后移一层"),
    One(kGroup, "把选择的图形组合成一个图形\n组合"),
    One(kUngroup, "把选择的组合图形分解开\n取消组合"),
    One(kLock, "锁定选择的图形，使它不能被修改\n锁定"),
    One(kUnlock, "解除选择的图形的锁定\n解除锁定"),
    One(kAlignLeft, "选择的图形按左边界对齐\n左对齐"),
    One(kAlignRight, "选择的图形按右边界对齐\n右对齐"),
    One(kAlignTop, "选择的图形按上边界对齐\n上对齐"),
    One(kAlignBottom, "选择的图形按下边界对齐\n下对齐"),
    One(kAlignCenterHorz, "选择的图形按左右中心对齐\n左右调整"),
    One(kAlignCenterVert, "选择的图形按上下中心对齐\n上下调整"),
    One(kSameWidth, "选择的图形调整为同样的宽度\n宽度调整"),
    One(kSameHeight, "选择的图形调整为同样的高度\n高度调整"),
    One(kSameSize, "选择的图形调整为同样的大小\n大小调整"),
    One(kSpacingFirst, "选择的图形在垂直方向上等间隔排列\n垂直等间隔"),
    One(kSpacingFirst + 1, "选择的图形的上边界等间隔排列\n上边界等间隔"),
    One(kSpacingFirst + 2, "选择的图形的垂直中心等间隔排列\n垂直中心等间隔"),
    One(kSpacingFirst + 3, "选择的图形的下边界等间隔排列\n下边界等间隔"),
    One(kSpacingFirst + 4, "选择的图形在水平方向上等间隔排列\n水平等间隔"),
    One(kSpacingFirst + 5, "选择的图形的左边界等间隔排列\n左边界等间隔"),
    One(kSpacingFirst + 6, "选择的图形的水平中心等间隔排列\n水平中心等间隔"),
    One(kSpacingLast, "选择的图形的右边界等间隔排列\n右边界等间隔"),
    One(kMirrorHorizontal, "把选择的图形左右翻转\n水平镜像"),
    One(kMirrorVertical, "把选择的图形上下翻转\n竖直镜像"),
    One(kRotate90CW, "把选择的图形顺时针旋转90度\n旋转90度"),
    One(kRotate90CCW, "把选择的图形逆时针旋转90度\n旋转90度"),
    One(kShadowUp, "把选择的图形的阴影向上移动\n向上移动"),
    One(kShadowDown, "把选择的图形的阴影向下移动\n向下移动"),
    One(kShadowLeft, "把选择的图形的阴影向左移动\n向左移动"),
    One(kShadowRight, "把选择的图形的阴影向右移动\n向右移动"),
    // 工具
    One(kTextSettings, "设置选择的图形的文本\n设置文本"),
    One(kLineSettings, "设置选择的图形的线条\n设置线条"),
    One(kFillSettings, "设置选择的图形的填充\n填充设置"),
    One(kFillSettings2, "设置选择的图形的填充\n填充设置"),
    One(kPictureFill, "用图片填充选择的图形\n图形填充"),
    One(kPictureFill2, "用图片填充选择的图形\n图形填充"),
    One(kExportFill, "把选择的图形的填充导出到调整方案中\n导出填充到方案"),
    One(kPaperColor, "设置纸张的底色\n纸张底色"),
    One(kLayerProperties, "设置图层的属性\n图层属性"),
    One(kIconFormat, "设置图标的格式\n图标格式"),
    One(kSaveFigure, "把选择的图形保存为图元文件\n特定格式"),
    One(kToolSelect, "选择、移动和调整图形\n选择"),
    One(kToolAdjust, "调整图形的节点\n调整"),
    One(kToolFill, "填充调整工具\n填充调整工具"),
    One(kToolShear, "任意变形选择的图形\n任意变形工具"),
    {CCustomization::kUserToolFirst, CCustomization::kUserToolLast, "启动这个用户工具"},
    // 窗口
    One(CMainFrame::kWindowClose, "关闭当前的图形窗口\n关闭"),
    One(CMainFrame::kWindowCloseAll, "关闭所有的图形窗口\n全部关闭"),
    One(CMainFrame::kWindowNext, "切换到下一个图形窗口\n下一个"),
    One(CMainFrame::kWindowPrevious, "切换到上一个图形窗口\n上一个"),
    One(Cmd(33044), "把当前的图形放到新的水平图形组中\n新建水平图形组"),
    One(Cmd(33045), "把当前的图形放到新的垂直图形组中\n新建垂直图形组"),
    One(Cmd(33046), "把当前的图形移动到下一个图形组\n移动到下图形组"),
    One(Cmd(33047), "把当前的图形移动到上一个图形组\n移动到上图形组"),
    One(Cmd(33049), "取消这次操作\n取消"),
    One(Cmd(32804), "管理当前打开的图形窗口\n当前活动窗体管理"),
    One(kCmdNewTemplateType, "在当前编辑的模版中建立新的图形类型\n建立新的模版"),
    One(kCmdShowTemplateBars, "显示当前编辑的模版的面板\n显示(隐藏)模版"),
    // 帮助
    One(CHelpCommands::kHelpTopics, "显示帮助的主题\n帮助主题"),
    One(wxID_ABOUT, "显示程序的信息和版本\n关于"),
    // The toolbars' controls and drop-downs.
    One(kRulerUnit, "选择标尺的单位\n标尺单位"),
    One(kZoom, "选择图形的放缩比例\n放缩比例"),
    One(kNudgeDistance, "选择用方向键移动图形的距离\n微调距离"),
    One(kRotateAngle, "选择旋转图形的角度\n旋转角度"),
    One(kFontName, "选择文本的字体\n字体"),
    One(kFontSize, "选择文本的字体大小\n字体大小"),
    One(kTextColor, "设置文本的颜色\n文本颜色"),
    One(kLineColor, "设置线条的颜色\n线条颜色"),
    One(kFillColor, "设置填充的颜色\n填充颜色"),
    One(CFormatBar::kLineWidthButton, "设置线条的宽度\n线条宽度"),
    One(CFormatBar::kLineStyleButton, "设置线条的风格\n线条风格"),
    One(CFormatBar::kArrowButton, "设置线条两端的箭头\n箭头样式"),
    One(CFormatBar::kAlignPalette, "对齐选择的图形\n排列"),
    One(CFormatBar::kSpacingPalette, "等间隔排列选择的图形\n分布"),
    {kLineWidthFirst, kLineWidthLast, "设置线条的宽度\n线条宽度"},
    {kLineStyleFirst, kLineStyleLast, "设置线条的风格\n线条风格"},
    {kArrowFirst, kArrowLast, "设置线条两端的箭头\n箭头样式"},
    // The drawing view's context menus.
    One(kCurveFinish, "结束绘制当前的图形\n确定"),
    One(kCurveRemoveLastPoint, "取消最后绘制的点\n取消"),
    One(kCurveClose, "闭合当前绘制的图形\n闭合"),
    One(kNodeDelete, "删除选择的锚点\n删除锚点"),
    One(kNodeSmooth, "把选择的锚点变为平滑点\n平滑"),
    One(kNodeHalfSmooth, "把选择的锚点变为半平滑点\n半平滑"),
    One(kNodeCorner, "把选择的锚点变为角点\n角类型"),
    One(kNodeLock, "锁定选择的节点\n锁定节点"),
    One(kNodeUnlock, "取消节点的锁定\n取消锁定"),
    // The panels' buttons (the stencil libraries' carry their numbers as commands, the property
    // bar's its numbers as ids).
    One(Cmd(32999), "新建类型\n类型"),
    One(Cmd(33000), "新建模版\n模版"),
    One(Cmd(33001), "删除当前选择\n删除"),
    One(Cmd(33003), "下载新的模版\n下载"),
    One(Cmd(33005), "重命名\n重命名"),
    One(32898, "按分类显示属性\n分类显示"),
    One(32899, "按名称的顺序显示属性\n列表显示"),
};

}  // namespace

// The whole text of the command, line feed and short name included, or null when no row covers the
// id. The pointer leads into constant data: the caller must not free it and may keep it.
const char* Find(int id) {
    // Rows are compared one after the other, since the table is in menu order and not sorted by
    // id; a binary search would need it sorted first.
    for (const Entry& e : kTable)
        if (id >= e.first && id <= e.last) return e.text;
    return nullptr;
}

// The describing sentence alone. An id without a row gives an empty string, so a caller need not
// ask Find first.
wxString Prompt(int id) {
    const char* text = Find(id);
    // BeforeFirst gives the whole string when there is no line feed. For kFilePrint "打印当前的图形\n打印"
    // becomes "打印当前的图形", while kToolColumn's "绘制圆柱" comes back unchanged. The null test must come
    // before the conversion, as there is no text to convert for an unknown id.
    return text ? wxString::FromUTF8(text).BeforeFirst('\n') : wxString();
}

}  // namespace CommandPrompts
