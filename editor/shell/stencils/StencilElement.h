#pragma once
// What a stencil element is made of: its figure ("DrawCmd": "ZEMBA_VUVUVA" and one group record) and
// its icon (an icon file with one 50 x 50 image at 32 bits per pixel, white pixels transparent), and
// how the stencil list shows an icon in its 50 x 50 cell.
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "editor/model/DrawCombo.h"
#include "platform/GdiplusTypes.h"

class CCanvas;

// Straight-alpha ARGB pixels, rows top-down.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
};

namespace StencilIcon {

constexpr int kSize = 50;      // icons and list cells are 50 x 50 pixels
constexpr float kMargin = 10;  // units of white around a rendered selection

// An icon file holding one 32-bit image: the 6-byte header, one 16-byte directory entry, the
// BITMAPINFOHEADER (height doubled, image size 0), the colour rows bottom-up and the mask rows
// (one bit a pixel, set = transparent, rows padded to 4 bytes). Pure white pixels become transparent:
// mask bit set, colour 0.
std::vector<uint8_t> WriteIconFile(const IconPixels& image);
// The first image of an icon file at 32 or 24 bits per pixel; transparent pixels (mask bit set or
// alpha 0) come back as opaque white. False for anything else.
bool ReadIconFile(const std::vector<uint8_t>& bytes, IconPixels& image);

// Where an image of w x h pixels lies in a 50 x 50 cell: scaled by the smaller of 50 / w and 50 / h,
// centred on the short axis with the free space split (offset truncated).
Gdiplus::RectF FitRect(int width, int height);
// The image drawn into a 50 x 50 cell cleared to opaque white, as FitRect places it.
IconPixels FitIntoCell(const IconPixels& image);

// The objects drawn at the icon's size: their bounds with shadows, 10 units wider on every side,
// stretched onto 50 x 50 pixels (aspect not kept), on white.
IconPixels RenderObjects(const CObjList& objects, CCanvas* owner);

}  // namespace StencilIcon

// The figure of a new element made from a selection: the first entry only; a selection group gives
// its members with the group's transform applied. Null bytes for an empty selection.
std::vector<uint8_t> StencilFigureBytes(const CObjList& selection, CCanvas* owner);
// The same bytes (as a string, the content a library stream takes over), stored on another thread
// when the copies of many figures that they are made from can be (all of the plain kinds,
// FigureThreads): the copies are made here, from the selection as it is now, and the caller goes on
// meanwhile (it draws the icon, it asks for the name). Otherwise stored here, the future ready.
std::future<std::string> StencilFigureBytesLater(const CObjList& selection, CCanvas* owner);
