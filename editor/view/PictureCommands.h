#pragma once
// The view's picture commands, apart from any window: an image file brought into the current layer
// as a picture figure (a closed 15-point shape filled with the picture, stretched), and a part of
// the drawing exported as a raster picture (through the drawing layer's image encoders, quality
// 100), as an enhanced or Windows metafile, or the document's icon formats as an icon file.
//
// Export: the scope's figures are drawn where they lie in the drawing, as the view paints them (each
// figure's shadow under it, a group's members inside their group), through a placing transform;
// nothing is copied and the drawing is not changed. The picture covers the whole pixels that the
// figures paint, strokes included (pixel centres sit on whole coordinates, so a one-unit line at x
// covers pixel x). Without page mode the picture is W x H pixels (the typed size times the unit's
// scale); with "fit" the painted area is scaled onto it, else it is moved by whole pixels so that
// its first pixel is the picture's first. In page mode the picture has the page's size and the
// drawing is moved by half the page, so the page area lands on it.
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameworkTypes.h"
#include "platform/GdiplusMatrix.h"
#include "platform/GdiplusTypes.h"

class CCanvas;
class CDrawDoc;
class CDrawObj;
class IToolView;
namespace Gdiplus {
class Bitmap;
class Graphics;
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
// A filter in the toolkit's form, which has no separator after its last pattern (the toolkit's file
// dialog fails a check on one and takes the empty rest for a pair of its own).
std::string DialogFilter(const std::string& filter);

// Texts shown to the user.
inline constexpr const char* kMsgBadPicture = "非法文件格式!";
inline constexpr const char* kMsgNoIconFormats = "当前没有添加任何图标格式!";
inline constexpr const char* kMsgUnknownFormat = "不支持的图片格式!";
inline constexpr const char* kMsgNoEncoder = "没有该格式的图片编码器!";
inline constexpr const char* kMsgWriteFailed = "图片文件写入失败!";
inline constexpr const char* kMsgBadSize = "图片尺寸无效!";
// The scope chosen for an export has no figure: nothing selected, an empty current layer, an empty drawing.
inline constexpr const char* kMsgNothingSelected = "当前没有选择任何的图形";
inline constexpr const char* kMsgEmptyLayer = "当前图层没有任何的图形";
inline constexpr const char* kMsgEmptyDrawing = "当前绘图没有任何的图形";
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

// The figures of a scope (0 the selection's first entry, 1 the current layer, 2 every layer that
// has figures, visible or not), in the order the view paints them. It only observes the drawing,
// which must outlive it and stay unchanged while it is used.
class ExportScene {
public:
    ExportScene(const CDrawDoc& doc, int scope);

    bool IsEmpty() const { return m_figures.empty(); }
    const std::vector<CDrawObj*>& GetFigures() const { return m_figures; }
    // The figures' bounds with their shadows (an empty rectangle for an empty scene).
    Gdiplus::RectF GetShadowBounds() const;
    // The whole pixels that painting the scene at its place covers: left and top of the first
    // pixel, width and height in pixels.
    Gdiplus::RectF GetPaintedArea() const;
    // Each figure's shadow, then the figure, bottom to top, as a layer draws its figures (a group
    // draws its members' shadows itself).
    void Draw(Gdiplus::Graphics& g) const;

private:
    std::vector<CDrawObj*> m_figures;
};

// The scope an export offers first: the selection when something is selected, else the current
// layer when it has figures, else all layers when any has (with no figure at all, the selection).
int OfferedScope(const CDrawDoc& doc);
// What an export of the scope says before it starts: null when the scope has figures, else the
// message for that scope.
const char* EmptyScopeMessage(const CDrawDoc& doc, int scope);

// Where the picture comes from: its size in pixels and the transform that places the scene on it
// (prepended to the world transform).
struct ExportFrame {
    int width = 0;
    int height = 0;
    bool fitted = false;  // the placement scales the painted area onto the picture
    Gdiplus::Matrix place;
};
// The picture's frame for the settings. False when the picture would be empty; its size is not
// limited here (a preview draws it smaller).
bool PlaceExport(const ExportScene& scene, const CDrawDoc& doc, const ExportSettings& settings, ExportFrame& frame);
// The placed scene drawn on the paper colour (0x00BBGGRR) into a picture of 'width' x 'height'; the
// frame's picture is mapped onto it (so a preview can be smaller than the export).
std::unique_ptr<Gdiplus::Bitmap> RenderExport(const ExportScene& scene, uint32_t paper, const ExportFrame& frame,
                                              int width, int height);
// The whole export to 'path' by its format key.
ExportResult ExportPicture(const CDrawDoc& doc, const ExportSettings& settings, const std::string& path);

}  // namespace PictureCommands
