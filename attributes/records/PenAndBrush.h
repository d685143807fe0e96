#pragma once
// Builders that turn attribute record numbers into drawing-layer objects: pens for line styles,
// dash patterns, arrow caps, brushes for fill kinds, texture brushes, and the lookup of an image
// encoder by MIME type. Used by the attribute pages and by the editor's drawing passes alike.
// Every object returned is new and belongs to the caller; null means nothing was made.
//
// Line styles: 0 no line (a plain solid pen when asked for one), 1-5 the standard dash styles solid,
// dash, dot, dash-dot, dash-dot-dot, 6-21 the custom patterns of LineDashTable; 22 and above have no pen.
// Arrow styles: 0 none, 1-42 the arrow heads, 43 and above ignored.
// Fill kinds: 0 none, 1 solid, 2-53 hatch styles 0-51, 54-64 gradients, 65 and above none.
#include "platform/Gdiplus.h"

constexpr int LINE_STYLE_COUNT = 22;
constexpr int ARROW_STYLE_COUNT = 43;
constexpr int FILL_KIND_COUNT = 65;

// One custom dash pattern: lengths in pen widths, dash first, then gap, and so on.
struct LineDash {
    Gdiplus::REAL lengths[10];
    int count;
};
// Rows 0-15 are line styles 6-21.
extern const LineDash LineDashTable[16];

// A pen of the line style, colour, width (world units) and cap (0 flat, 1 square, 2 round,
// 3 triangle, used for both line ends and the dash ends), with round joins; null for style 22 or more.
Gdiplus::Pen* CreateStylePen(int style, Gdiplus::Color color, float width, int cap);

// The dash pattern of line style index + 1 (the line style list passes its row minus 1). Indices
// outside 0-20 leave the pen as it is.
void SetPenDashStyle(Gdiplus::Pen* pen, int index);

// Give the pen a custom start / end cap for the arrow style, scaled by size. The cap's base is the
// pen's current cap at that end. Nothing happens for a null pen or a style outside 1-42.
void SetLineStartArrowCap(Gdiplus::Pen* pen, int arrowStyle, float size);
void SetLineEndArrowCap(Gdiplus::Pen* pen, int arrowStyle, float size);

// A brush of the fill kind for the rectangle (x, y, width, height): fore and back are the record's
// fill and pattern colours, the centre is in percent of the rectangle, the angle in degrees.
// Null for kind 0, kinds outside 0-64 and when the brush cannot be had.
Gdiplus::Brush* CreateFillBrush(int kind, float x, float y, float width, float height, Gdiplus::Color fore,
                                Gdiplus::Color back, float xCentre, float yCentre, float angle);

// A texture brush tiling the image by the wrap mode. A source rectangle with both sides larger than
// the float epsilon restricts the texture to that part of the image; otherwise the whole image is
// used. Null for a null image.
Gdiplus::TextureBrush* CreateTextureBrush(Gdiplus::Image* image, Gdiplus::WrapMode wrap, Gdiplus::RectF source);

// The index of the layer's image encoder whose MIME type equals mimeType exactly (case-sensitive),
// with its CLSID written to *clsid; -1 (and *clsid untouched) when there is none.
int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid);
