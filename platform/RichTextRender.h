#pragma once
// Laying out and drawing a rich-text document (Pango line breaking and shaping) through a Graphics.
//
// Units: the world units of the Graphics, one unit being one pixel at 96 dots per inch, so a
// 12-point font (240 twips) is 16 units high. The layout does not depend on the target: the
// Graphics' current transform scales, rotates or moves the result, so a window, a printer, an
// image or a test surface show the same text, and a transform that doubles the scale doubles the
// ink.
//
// Face names are kept as the document stores them (Windows names such as "宋体" or "Arial"); for
// drawing they are mapped to an installed family through fontconfig, and Chinese text always falls
// back to an installed Chinese font.
#include <string>
#include <vector>

#include "platform/GdiplusGraphics.h"
#include "platform/RichText.h"

namespace RichText {

struct RenderOptions {
    Gdiplus::Color autoColor = Gdiplus::Color(Gdiplus::Color::Black);  // text with the automatic colour
};

// Size of the laid-out document for a layout width (width <= 0: no line wrapping).
Gdiplus::SizeF MeasureDocument(const Document& doc, Gdiplus::REAL width);

// Draw the document with its top-left corner at rect's, wrapping lines at rect's width (no wrapping
// when the width is not positive). Text below the rectangle is drawn too; clip when needed.
Gdiplus::Status DrawDocument(Gdiplus::Graphics& g, const Document& doc, const Gdiplus::RectF& rect,
                             const RenderOptions& options = {});

// Installed family that draws the face (the face itself when installed; an installed Chinese font
// for the Chinese faces of Windows and for faces with Chinese names).
std::string ResolveFontFamily(const std::string& face);

// The largest font size the layouts hand to Pango, in Pango units (1024 a pixel): the font engine
// makes glyphs of at most 65535 pixels, and asked for more it leaves the face broken for every later
// user of it, the window's own texts included. Sizes from a record or a document beyond it are laid
// out at it; drawn on a magnified target, at what stays within it there.
constexpr int kMaxFontSize = 65535 * 1024;

// Family names of the installed scalable (outline) fonts, one entry per family, sorted.
std::vector<std::string> InstalledFaceNames();

}  // namespace RichText
