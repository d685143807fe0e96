#pragma once
// Helpers shared by the drawable object's fill, outline and shadow passes (not for other folders).
#include <memory>

#include "editor/model/DrawObj.h"

namespace DrawPasses {

// Begins a container with the smoothing mode set on construction and ends it on destruction.
class Container {
public:
    Container(Gdiplus::Graphics* g, int smoothing) : m_g(g), m_state(g->BeginContainer()) {
        g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(smoothing));
    }
    ~Container() { m_g->EndContainer(m_state); }
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

private:
    Gdiplus::Graphics* m_g;
    Gdiplus::GraphicsContainer m_state;
};

// The path's bounds without matrix or pen, with a negative width or height turned positive.
Gdiplus::RectF PathBounds(const Gdiplus::GraphicsPath& path);
// True for a finite rectangle of positive width and height.
bool HasArea(const Gdiplus::RectF& rc);
// The record's own picture, or null when it has none or the picture is empty (0 x 0).
const Gdiplus::Bitmap* UsablePicture(const TextureStruct& texture);
// The tiling brush of a picture fill with the record's opacity 'trans' (0-255): at 255 it paints the
// picture itself, below it a copy whose alpha is scaled by 'alphaScale' (trans / 255).
std::unique_ptr<Gdiplus::TextureBrush> PictureBrush(const Gdiplus::Bitmap& picture, int trans, float alphaScale);
// The picture fill of 'path' over the rectangle 'rc' by the record's style and opacity: 4 centred and
// clipped to the path, 5 stretched over rc, 0-3 tiled by that wrap mode (other values tile). The
// caller has begun a container (the centred fill sets the clip).
void FillWithPicture(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const TextureStruct& texture,
                     const Gdiplus::Bitmap& picture, const Gdiplus::RectF& rc);
// True when the colour stops and their positions are equally many and the positions are numbers
// that do not run backwards.
bool StopsConsistent(const CustomStruct& custom);
// True when the two-colour blends find their focus and scale (entries 1 and 2, both numbers).
bool HasBlendShape(const CustomStruct& custom);
// The brush of the record's fill kind over rc; a linear gradient gets the colour stops.
std::unique_ptr<Gdiplus::Brush> MultiColorBrush(const CustomStruct& custom, const Gdiplus::RectF& rc);
// A horizontal gradient over rc from the fill to the pattern colour with the bell or triangular blend.
std::unique_ptr<Gdiplus::LinearGradientBrush> ShapedTwoColorBrush(const CustomStruct& custom,
                                                                  const Gdiplus::RectF& rc, bool bell);

}  // namespace DrawPasses
