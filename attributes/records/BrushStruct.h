#pragma once
// BrushStruct: a colour, hatch or gradient paint. FillType is a fill kind of CreateFillBrush
// (0 none, 1 solid, 2-53 hatches, 54-64 gradients); FillColor is the fore colour, PatternColor the
// hatch background and second gradient colour; the centre is in percent of the filled rectangle and
// the angle in degrees.
#include "platform/GdiplusTypes.h"

class CArchive;

class BrushStruct {
public:
    BrushStruct();
    BrushStruct(const BrushStruct& other) = default;
    BrushStruct& operator=(const BrushStruct& other) = default;
    ~BrushStruct() = default;

    // A new heap copy; the caller deletes it.
    BrushStruct* Clone() const;
    // 24 bytes: FillType, FillColor, PatternColor, FillXCenter, FillYCenter, RotAngle.
    void Serialize(CArchive& ar);

    int GetFillType() const { return m_FillType; }
    void SetFillType(int v) { m_FillType = v; }
    Gdiplus::Color GetFillColor() const { return m_FillColor; }
    void SetFillColor(Gdiplus::Color v) { m_FillColor = v; }
    Gdiplus::Color GetPatternColor() const { return m_PatternColor; }
    void SetPatternColor(Gdiplus::Color v) { m_PatternColor = v; }
    float GetFillXCenter() const { return m_FillXCenter; }
    void SetFillXCenter(float v) { m_FillXCenter = v; }
    float GetFillYCenter() const { return m_FillYCenter; }
    void SetFillYCenter(float v) { m_FillYCenter = v; }
    float GetRotAngle() const { return m_RotAngle; }
    void SetRotAngle(float v) { m_RotAngle = v; }

    // Whether the fill kind paints anything: 0 (none) and kinds beyond the gradients paint nothing.
    bool Paints() const { return m_FillType >= kSolid && m_FillType <= kLastKind; }
    // A brush that paints nothing becomes solid, so that a colour given to it shows; other kinds stay.
    // True when the kind changed.
    bool SolidWhenBlank();

    static constexpr int kSolid = 1;
    static constexpr int kLastKind = 64;

private:
    int m_FillType;
    Gdiplus::Color m_FillColor;
    Gdiplus::Color m_PatternColor;
    float m_FillXCenter;
    float m_FillYCenter;
    float m_RotAngle;
};
