#pragma once
// The pictures of the style-scheme list: one item per scheme, 80 pixels high, white, with a frame
// for the selected or the hot item and a preview of the record inside, drawn with the records'
// own brush and pen builders so that a scheme looks as it will on a figure.
//
// Previews (rectangle R = the preview rectangle):
//   brush    the fill kind's brush over R; kind 0 or less writes "无填充" from R's centre
//   texture  the picture over white, tiled from the item's origin (0..3), centred once (4) or
//            stretched over R (5), with its opacity; without a picture "无纹理填充" from a third across
//   custom   style 0 the fill kind's brush with the colour stops ("无填充" for kinds below 54),
//            1 the kind's brush with a triangular blend, 2 a horizontal bell blend, others nothing;
//            a blend list shorter than three values draws the plain two-colour gradient
//   line     a step from the lower left to the upper right with the record's pen and arrow heads,
//            painted with the record's fill; line style 0 or less writes "无线条"
//   shadow   a sample rectangle with the record's offset or turned shadow, fitted to R
#include <functional>

#include "attributes/records/AttributeRecords.h"
#include "platform/FrameworkTypes.h"
#include "platform/Gdiplus.h"

namespace StyleSchemePreview {

constexpr int kItemHeight = 80;
constexpr int kPreviewMargin = 8;
// The frames: 3 pixels wide from (2, 2) to (W - 2, H - 2).
constexpr Gdiplus::ARGB kSelectedFrame = 0xFF8080FF;
constexpr Gdiplus::ARGB kHotFrame = 0xFF8000FF;

void DrawBrushPreview(Gdiplus::Graphics& g, const CRect& rc, const BrushStruct& brush);
void DrawTexturePreview(Gdiplus::Graphics& g, const CRect& rc, const TextureStruct& texture);
void DrawCustomPreview(Gdiplus::Graphics& g, const CRect& rc, const CustomStruct& custom);
void DrawLinePreview(Gdiplus::Graphics& g, const CRect& rc, const LineStruct& line);
void DrawShadowPreview(Gdiplus::Graphics& g, const CRect& rc, const ShadowStruct& shadow);

// One list item of W x H on a white ground: the selected frame, else the hot frame, then the
// preview drawn by 'preview' into (8, 8, W - 8, H - 8).
void DrawItem(Gdiplus::Graphics& g, int width, int height, bool selected, bool hot,
              const std::function<void(Gdiplus::Graphics&, const CRect&)>& preview);

}  // namespace StyleSchemePreview
