#pragma once
// TextMeasure: the size of one line of plain text in a font, as the text box lays its lines out and
// the text tool places its caret. Sizes are in document units (one unit is one pixel at 96 dots per
// inch, zoom 1); a line is measured on its own, never wrapped.
//
// The measuring goes through one replaceable function so that layout and caret tests can run with a
// measurer of fixed character widths; the program keeps the platform's measurer.
#include <functional>
#include <string>

#include "platform/GdiplusTypes.h"

namespace TextMeasure {

// A font as the text box and the text tool use it: the stored face name (UTF-8), the size in whole
// points and the style bits (bold 1, italic 2, underline 4, strikeout 8).
struct Font {
    std::string face;
    int points = 12;
    int style = 0;
};

using Measurer = std::function<Gdiplus::SizeF(const std::u16string& line, const Font& font)>;

// The size of the line; an empty string measures as nothing (callers that want an empty line to keep
// the height of a line measure "Q" instead).
Gdiplus::SizeF Measure(const std::u16string& line, const Font& font);
// The height of a line of the font: the height of "Q".
float LineHeight(const Font& font);

// Installs a measurer for as long as the guard lives (tests).
class ScopedMeasurer {
public:
    explicit ScopedMeasurer(Measurer m);
    ~ScopedMeasurer();
    ScopedMeasurer(const ScopedMeasurer&) = delete;
    ScopedMeasurer& operator=(const ScopedMeasurer&) = delete;

private:
    Measurer m_previous;
};

}  // namespace TextMeasure
