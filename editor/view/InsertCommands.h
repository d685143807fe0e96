#pragma once
// The view's insert commands apart from any window: the figures of a single-figure file (".vsc")
// inserted into the current layer, and icon formats rendered from the selection.
//
// A figure file is the string "ZEMBA_VUVUVA" and a layer record. Its figures join the layer as one
// undo step "添加图形"; a figure whose GUID the layer already uses (a file inserted twice, or the
// drawing it was saved from) gets a new GUID first, as figure import does, so the insert never takes
// the place of a figure that is there. The file is read whole before the layer changes: a file that
// cannot be read leaves the layer, its selection and its history as they were.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CCanvas;
class CDrawObj;
struct IconFormatImage;
struct IconFormatList;

namespace InsertCommands {

constexpr const char* kMsgUnexpectedFormat = "意外的文件格式!";

// The layer record of a figure file. Null when the file cannot be opened ('message' empty: nothing
// is shown) or holds no figure data or breaks off ('message' kMsgUnexpectedFormat), or holds a figure
// beyond the drawing's reach ('message' CDrawDoc::kMsgBeyondReach).
std::unique_ptr<CCanvas> ReadFigureFile(const std::string& path, std::string& message);

// Moves every figure of 'figures' (in order, renewing GUIDs the layer already uses) to the top of
// 'layer' as one undo step. Answers the number of figures inserted (0: no step).
int InsertFigures(CCanvas& layer, CCanvas& figures);

// The command: 'askPath' runs the open dialog (false: cancelled); ".vsc" is added to a name without
// an extension. True when figures were inserted.
bool InsertFigureFile(CCanvas& layer, const std::function<bool(std::string&)>& askPath,
                      const std::function<void(const std::string&)>& showMessage);

// --- icon formats ---------------------------------------------------------------------------------
// An icon format is a rendering of the first selected entry at a chosen size and colour depth. It is
// rendered in memory into a new entry, checked, made transparent where asked, and only then appended to
// the drawing's list: a failure leaves the list as it was.
constexpr const char* kMsgNothingSelected = "应该首先选择一图形或者是组合图型！ ";
constexpr const char* kMsgNoMemory = "申请内存错误!!  ";
constexpr const char* kMsgFormatExists = " 格式已经存在 - 格式添加失败！ ";
constexpr const char* kMsgRenderFailed = "无法生成图标图像。";
// The background the rendering starts from (near white, so that only pure white becomes transparent).
constexpr uint32_t kIconBackground = 0xFEFEFE;
// Room around the figure, in document units, on each side.
constexpr float kIconMargin = 5.0f;

struct IconRequest {
    int width = 16;
    int height = 16;
    int bitCount = 8;
    bool transparent = false;
};

// The name in the preview window's list: "%dx%d, %d 位颜色".
std::string IconFormatName(int width, int height, int bitCount);

// Renders 'figure' (a copy of it, stretched with a margin of kIconMargin onto the image's size) into an
// image whose size and depth are set; allocates the image's block. False, the image without a block,
// when the figure has no extent to stretch or the picture cannot be made.
bool RenderIconImage(const CDrawObj& figure, IconFormatImage& image);

// The command after the dialog: refuses a format that exists (kMsgFormatExists), then makes the entry
// with 'render' (kMsgNoMemory when its block cannot be had, kMsgRenderFailed when 'render' fails), makes
// pure white transparent when asked and appends it. True when appended.
bool AddIconFormat(IconFormatList& list, const IconRequest& request,
                   const std::function<bool(IconFormatImage&)>& render,
                   const std::function<void(const std::string&)>& showMessage);

}  // namespace InsertCommands
