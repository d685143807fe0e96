/*
 * Edits the gradient preview's own copy of the stops, which starts from a default record's values.
 * Each edit ends in one Changed call, the hook a derived class can override.
 */
#include "attributes/dialogs/GradientStops.h"

#include "attributes/records/CustomStruct.h"

CGradientStops::CGradientStops() {
    const CustomStruct defaults;
    m_ColorArray = *defaults.GetColorArray();
    m_RealArray = *defaults.GetRealArray();
    m_DcRealArray = *defaults.GetDcRealArray();
    m_FillColor = defaults.GetFillColor();
    m_PatternColor = defaults.GetPatternColor();
}

void CGradientStops::AddColorPrev(Gdiplus::Color c) {
    if (m_Style != 0) {
        m_FillColor = c;
    } else {
        m_ColorArray.push_back(c);
        const size_t n = m_ColorArray.size();
        m_RealArray.resize(n);
        // Four colours give 0, 0.25, 0.5 and 0.75; the line after the loop lifts the last to 1.0,
        // so a single stop sits at 1.0.
        for (size_t i = 0; i < n; ++i) m_RealArray[i] = float(i) / float(n);
        m_RealArray[n - 1] = 1.0f;
    }
    Changed();
}

void CGradientStops::AddColorNext(Gdiplus::Color c) {
    if (m_Style != 0) {
        m_PatternColor = c;
        Changed();
    } else {
        // AddColorPrev calls Changed itself, so it is not called again here.
        AddColorPrev(c);
    }
}

void DeleteStop(CustomStruct& record, int i) {
    record.DeleteColor(i);
    if (record.GetStyle() == 0 && i == 0 && !record.GetRealArray()->empty()) record.ChangeColorPos(0, 0.0f);
}
