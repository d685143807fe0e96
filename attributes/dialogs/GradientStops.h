#pragma once
// The colour stops and two-colour blend that the custom gradient's preview and stop bar hold as their
// own copy of the page's record: the multi-colour stops (colours at positions 0..1) and the two
// colours with their blend values (element 1 the focus, element 2 the scale).
#include <vector>

#include "platform/GdiplusTypes.h"

class CustomStruct;

class CGradientStops {
public:
    CGradientStops();
    virtual ~CGradientStops() = default;

    // Style 0: the colour is appended and the stops respaced evenly (i / n, the last at 1.0); other
    // styles: AddColorPrev sets the first colour, AddColorNext the second.
    void AddColorPrev(Gdiplus::Color c);
    void AddColorNext(Gdiplus::Color c);

    int m_Style = 0;  // 0 multi-colour, 1 triangle blend, 2 bell blend
    std::vector<Gdiplus::Color> m_ColorArray;
    std::vector<float> m_RealArray;
    Gdiplus::Color m_FillColor = Gdiplus::Color(0xFF000000);
    Gdiplus::Color m_PatternColor = Gdiplus::Color(0xFFFFFFFF);
    std::vector<float> m_DcRealArray;

protected:
    virtual void Changed() {}
};

// Remove stop i of a multi-colour record as the stop bar does: when the first stop goes, the new
// first stop moves to 0. Other styles: nothing. Throws std::invalid_argument for an index outside
// the stops.
void DeleteStop(CustomStruct& record, int i);
