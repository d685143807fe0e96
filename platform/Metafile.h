#pragma once
// Metafiles of a picture: an enhanced metafile (EMF) or a Windows metafile (WMF, with the placeable
// header) whose one drawing record stretches a 24-bit DIB of the picture over a frame of logical
// units (one unit is one pixel at 96 dots per inch); or an enhanced metafile of vector records made
// from what a drawing paints. Written through libuemf.
#include <functional>
#include <string>

#include "platform/GdiplusTypes.h"

namespace Gdiplus {
class Bitmap;
class Graphics;
}

namespace Metafile {

// 'frame' gives where the picture lies in logical units (its width and height are the picture's
// size). False when the picture is empty, the frame does not fit the format (WMF coordinates are
// 16-bit) or the file cannot be written.
bool WriteEmf(const std::string& path, Gdiplus::Bitmap& picture, const Gdiplus::Rect& frame);
bool WriteWmf(const std::string& path, Gdiplus::Bitmap& picture, const Gdiplus::Rect& frame);

// 'draw' paints on a Graphics whose device space is the frame's logical units. Fills and strokes of
// one solid colour (alpha dropped) become brush, pen and path records; anything else (gradients,
// textures, hatches, pictures, clipped or directly drawn figures) becomes a bitmap record with alpha
// of what it painted, in drawing order. False when the frame is empty or too large for a picture, or
// the file cannot be written.
bool WriteEmf(const std::string& path, const Gdiplus::Rect& frame, const std::function<void(Gdiplus::Graphics&)>& draw);
// The same as a Windows metafile with the placeable header: curves are flattened into polygons and
// polylines, coordinates are 16-bit (as fine as the frame allows, up to a sixteenth of a unit), and
// pictures have no alpha (every painted pixel is opaque). False also when the frame does not fit in
// 16-bit coordinates.
bool WriteWmf(const std::string& path, const Gdiplus::Rect& frame, const std::function<void(Gdiplus::Graphics&)>& draw);

}  // namespace Metafile
