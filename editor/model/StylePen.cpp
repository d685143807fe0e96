/*
 * Maps a line style number to a GDI+ dash style on a new pen.
 */
#include "editor/model/StylePen.h"

std::unique_ptr<Gdiplus::Pen> MakeStylePen(int style, Gdiplus::Color color, float width) {
    if (style >= 22)
        return nullptr;
    auto pen = std::make_unique<Gdiplus::Pen>(color, width);
    pen->SetLineCap(Gdiplus::LineCapFlat, Gdiplus::LineCapFlat, Gdiplus::DashCapFlat);
    // Style 3 becomes 2, dots; zero or less stays solid, a new pen's default.
    if (style >= 1 && style <= 5)
        pen->SetDashStyle(static_cast<Gdiplus::DashStyle>(style - 1));
    else if (style > 5)
        pen->SetDashStyle(Gdiplus::DashStyleDot);
    return pen;
}
