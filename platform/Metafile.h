#pragma once
// Metafiles of a picture: an enhanced metafile (EMF) or a Windows metafile (WMF, with the placeable
// header) whose one drawing record stretches a 24-bit DIB of the picture over a frame of logical
// units (one unit is one pixel at 96 dots per inch). Written through libuemf.
#include <string>

#include "platform/GdiplusTypes.h"

namespace Gdiplus {
class Bitmap;
}

namespace Metafile {

// 'frame' gives where the picture lies in logical units (its width and height are the picture's
// size). False when the picture is empty, the frame does not fit the format (WMF coordinates are
// 16-bit) or the file cannot be written.
bool WriteEmf(const std::string& path, Gdiplus::Bitmap& picture, const Gdiplus::Rect& frame);
bool WriteWmf(const std::string& path, Gdiplus::Bitmap& picture, const Gdiplus::Rect& frame);

}  // namespace Metafile
