#pragma once
// Pens of the drawing model's own feedback (group and selection frames): a line style number, a
// colour and a width (0: the thinnest line the device draws), flat caps.
#include <memory>

#include "platform/Gdiplus.h"

// Null for line style 22 and above, which draw no line.
std::unique_ptr<Gdiplus::Pen> MakeStylePen(int style, Gdiplus::Color color, float width);
