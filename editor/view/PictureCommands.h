#pragma once
// The view's picture commands, apart from any window: an image file brought into the current layer
// as a picture figure (a closed 15-point shape filled with the picture, stretched), and a part of
// the drawing exported as a raster picture (through the drawing layer's image encoders, quality
// 100), as an enhanced or Windows metafile, or the document's icon formats as an icon file.
//
// Export placement: the export group G (clones of the scope's figures, GUIDs kept) has bounds B
// (with shadows). Without page mode the picture is W x H pixels (the typed size times the unit's
// scale); with "fit" G is scaled onto it, else G is moved so that B starts at the picture's origin.
// In page mode the picture has the page's size and G is moved by half the page, so the page area
// lands on it.
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameworkTypes.h"
#include "platform/GdiplusMatrix.h"
#include "platform/GdiplusTypes.h"

class CCanvas;
class CDrawCombo;
class CDrawDoc;
class CDrawObj;
class IToolView;
namespace Gdiplus {
class Bitmap;
}

namespace PictureCommands {

// Command ids.
enum : int {
    kInsertPicture = 32809,  // "插入图片"
    kSavePicture = 32865,    // "保存图片"
};

// File-dialog filters ("|"-separated pairs, with runs of tabs between some of them).
const std::string& ImportFilter();
const std::string& ExportFilter();

// Texts shown to the user.
inline constexpr const char* kMsgBadPicture = "非法文件格式!";
inline constexpr const char* kMsgNoIconFormats = "当前没有添加任何图标格式!";
inline constexpr const char* kMsgUnknownFormat = "不支持的图片格式!";
inline constexpr const char* kMsgNoEncoder = "没有该格式的图片编码器!";
inline constexpr const char* kMsgWriteFailed = "图片文件写入失败!";
inline constexpr const char* kMsgBadSize = "图片尺寸无效!";
// Undo title of the import.
inline constexpr const char* kImportTitle = "添加对象图元";
// Outline points and texture style of a picture figure.
inline constexpr int kPictureOutlinePoints = 15;
inline constexpr int kTextureStretch = 5;

// --- import ------------------------------------------------------------------------------------------

// The 15 client points of a w x h picture: the left edge downward, the bottom edge rightward, the
// right edge upward and the top edge leftward, each in quarters (divisions rounding down).
std::vector<CPoint> PictureOutline(int width, int height);
// Reads the image file and puts a picture figure on the current layer of 'view' as one undo step,
// selected, its top-left at the client point (0, 0). Null, and nothing changed, when the file is
// no readable picture.
CDrawObj* InsertPicture(IToolView& view, const std::string& path);

// --- export ------------------------------------------------------------------------------------------

struct ExportSettings {
    int scope = 0;        // 0 the selection's first entry, 1 the current layer, 2 all layers
    int fit = 0;          // 1: the shapes are scaled onto the picture
    float width = 0;      // in the unit
    float height = 0;
    float scale = 1.0f;   // pixels a unit
    int page = 0;         // 1: the page's area at the page's size
};

enum class ExportResult { Written, Nothing, BadSize, UnknownFormat, NoEncoder, WriteFailed, NoIconFormats };
// The message of a result; null for Written and Nothing (an empty scope ends silently).
const char* ExportMessage(ExportResult result);

// The format key of a path: its extension, upper-cased; empty without one.
std::string FormatKey(const std::string& path);
// The encoder's MIME type of a raster key ("BMP", "GIF", "JPG", "JPEG", "TIF", "TIFF", "PNG",
// "EXIF"), or null for any other key.
const wchar_t* MimeForKey(const std::string& key);

// The export group of a scope, with its path rebuilt; null when the scope has nothing.
std::unique_ptr<CDrawCombo> BuildExportGroup(const CDrawDoc& doc, int scope);
// Where the picture comes from: its size in pixels and, with fit, the transform that scales the
// group onto it (prepended to the world transform).
struct ExportFrame {
    int width = 0;
    int height = 0;
    bool fitTransform = false;
    Gdiplus::Matrix fit;
};
// Moves the group as the settings place it and gives the picture's frame. False when the picture
// would be empty (nothing is moved then); its size is not limited here (a preview draws it smaller).
bool PlaceExportGroup(CDrawCombo& group, const CDrawDoc& doc, const ExportSettings& settings, ExportFrame& frame);
// The placed group drawn on the paper colour (0x00BBGGRR) into a picture of 'width' x 'height'; the
// frame's picture is mapped onto it (so a preview can be smaller than the export).
std::unique_ptr<Gdiplus::Bitmap> RenderExport(CDrawCombo& group, uint32_t paper, const ExportFrame& frame, int width,
                                              int height);
// The whole export to 'path' by its format key.
ExportResult ExportPicture(const CDrawDoc& doc, const ExportSettings& settings, const std::string& path);

}  // namespace PictureCommands
