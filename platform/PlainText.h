#pragma once
// Plain text in one font: measuring a string, and laying it out in a rectangle as glyph outlines
// that the caller fills with any brush (Pango line breaking and shaping).
//
// Units: world units of the Graphics that will draw the result, one unit being one pixel at 96 dots
// per inch (a 12-point font is 16 units high). Metrics are unhinted, so the result is the same for
// every target and scales with the Graphics' transform.
//
// Face names are the Windows names stored in drawings; they are mapped to installed families by
// RichText::ResolveFontFamily, and Chinese text falls back to an installed Chinese font.
#include <string>

#include "platform/GdiplusPath.h"

namespace PlainText {

enum FontStyle : int { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeout = 8 };

struct FontSpec {
    std::string face;   // UTF-8
    float points = 12;  // size in points
    int style = 0;      // FontStyle bits
};

// Placement of the text in its rectangle. Along the lines: near = left (top when vertical); across
// them: near = top (right when vertical).
enum Align : int { AlignNear = 0, AlignCenter = 1, AlignFar = 2 };

struct LayoutFormat {
    Align alignment = AlignNear;      // of each line along its direction
    Align lineAlignment = AlignNear;  // of the block of lines across them
    bool lineLimit = false;           // only lines that fit wholly in the rectangle are laid out
    // Vertical writing: lines run top to bottom and follow each other from right to left; every
    // character stays upright.
    bool vertical = false;
};

// Logical size of the text (advance width of its widest line, height of its lines), wrapped at
// 'layoutWidth' when that is positive.
Gdiplus::SizeF MeasureString(const std::string& utf8, const FontSpec& font, float layoutWidth = 0);

// Appends the outlines of the text laid out in 'rect' to 'out' (closed figures; fill them with the
// winding rule). Lines break at line feeds and wrap at the rectangle's width (height when vertical)
// when that is positive. Underline and strikeout are part of the outlines.
Gdiplus::Status AddStringToPath(Gdiplus::GraphicsPath& out, const std::string& utf8, const FontSpec& font,
                                const Gdiplus::RectF& rect, const LayoutFormat& format);

}  // namespace PlainText
