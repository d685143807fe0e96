#pragma once
// The view's format commands apart from any window: the font, size and colour controls of the
// format bar and the line width, line style and arrow galleries change every selected figure as one
// undo step; with nothing selected they change the current layer's own records (the style of new
// figures) without a step.
//
// The bar's controls are read through IFormatControls, which the format bar registers while it
// exists (tests register a fake).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/FrameworkTypes.h"

class CCanvas;
class CDrawObj;

namespace FormatCommands {

// Command numbers.
enum : int {
    kTextColor = 32830,
    kFontName = 32831,
    kFontSize = 32832,
    kLineColor = 32834,
    kFillColor = 32835,
    kLineWidthFirst = 32926,  // widths 1 to 8; 32928 (width 3) is on no menu
    kLineWidthMore = 32934,   // "更多线条样式......": the line sheet instead
    kLineStyleFirst = 32935,  // styles 0 to 10
    kLineStyleMore = 32946,   // "更多线条风格..."
    kArrowFirst = 32947,      // the rows of the arrow table
    kArrowMore = 32964,       // "更多箭头样式......"
};

// A font as the font combo describes it.
struct FontDesc {
    std::string face;
    uint8_t charSet = 1;  // the default character set
    uint8_t pitchAndFamily = 0;
};

// What the view reads of the format bar.
class IFormatControls {
public:
    virtual ~IFormatControls() = default;
    // The font combo's current font; false when there is no font combo.
    virtual bool GetFontDesc(FontDesc& font) = 0;
    // The size combo's size in twips (-2 for no size); false when there is no size combo.
    virtual bool GetFontSizeTwips(int& twips) = 0;
    // The size combo's last valid size in twips.
    virtual int GetFontSizeTwipsLast() = 0;
    // Rebuilds the size list for a face and shows the size (twips) again.
    virtual void RebuildFontSizes(const std::string& face, int twips) = 0;
    // The colour chosen on the colour button of a command (0x00BBGGRR); false without such a button.
    virtual bool GetColorByCommand(int command, COLORREF& color) = 0;
};
// The registered controls (null when none); the format bar registers itself while it exists.
IFormatControls* GetFormatControls();
void SetFormatControls(IFormatControls* controls);

// Undo titles.
constexpr const char* kTitleFontName = "字体";
constexpr const char* kTitleFontSize = "字体大小";
constexpr const char* kTitleTextColor = "文本颜色";
constexpr const char* kTitleLineColor = "线条颜色";
constexpr const char* kTitleFillColor = "填充颜色";
constexpr const char* kTitleLineWidth = "线宽调整";
constexpr const char* kTitleLineStyle = "线条样式";
constexpr const char* kTitleArrowStyle = "箭头样式";

// The common step: with a selection, 'change' is applied to a copy of the first entry, whose path is
// rebuilt when 'rebuildPath' is set, and the copy is recorded as one undo step 'title'
// (EditSelectionCopy: not when a figure so changed would lie beyond the drawing's reach); with none,
// 'layerChange' is applied to the layer. Answers true when figures changed (a step was made): with a
// selection, false means the change was refused.
bool EditSelection(CCanvas& layer, const std::string& title, const std::function<void(CDrawObj&)>& change,
                   const std::function<void(CDrawObj&)>& layerChange, bool rebuildPath);

// The changes of the format bar. Each answers true when figures changed.
bool ApplyFontName(CCanvas& layer, const FontDesc& font);
bool ApplyFontSize(CCanvas& layer, int points);
bool ApplyTextColor(CCanvas& layer, COLORREF color);
bool ApplyLineColor(CCanvas& layer, COLORREF color);
// The fill colour, and the fill source of the target's own fill record becomes the brush (solid when
// its kind painted nothing).
bool ApplyFillColor(CCanvas& layer, COLORREF color);

// The galleries by command number. Nothing is applied for the "more" entries (the line sheet opens
// instead): IsLineSheetCommand tells them.
bool IsLineSheetCommand(int command);
bool ApplyLineWidth(CCanvas& layer, int command);
bool ApplyLineStyle(CCanvas& layer, int command);
bool ApplyArrowStyle(CCanvas& layer, int command);
// One row of the arrow table: the start and end styles, -1 where the row leaves an end as it is.
struct ArrowRow {
    int start = -1;
    int end = -1;
};
ArrowRow ArrowTableRow(int command);

// The point size of a size in twips; 0 for a size the commands refuse (-2, below 20, above 32760).
int PointSizeOfTwips(int twips);
// The size the font command shows again after rebuilding the list: 'twips' when valid, else the
// combo's last valid size.
int SizeToKeep(int twips, int lastValid);

// The update rules of the width and style entries: checked when the record's width (style) equals
// the entry's; the record is the layer's own with nothing selected, the figure's with one selected;
// with a selection group nothing is said.
std::optional<bool> IsLineWidthChecked(const CCanvas& layer, int command);
std::optional<bool> IsLineStyleChecked(const CCanvas& layer, int command);

}  // namespace FormatCommands
