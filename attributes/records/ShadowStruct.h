#pragma once
// ShadowStruct: the shadow of a figure. ShadowStyle is the shape chosen in the shadow picker (-1
// and 0 no shadow); ShadowType the fill source; offsets in page units; RotAngle in degrees;
// ShadowZoom in percent.
#include <algorithm>
#include <cmath>

#include "attributes/records/BrushStruct.h"
#include "attributes/records/CustomStruct.h"
#include "attributes/records/TextureStruct.h"

class ShadowStruct {
public:
    ShadowStruct();
    ShadowStruct(const ShadowStruct& other) = default;
    ShadowStruct& operator=(const ShadowStruct& other) = default;
    ~ShadowStruct() = default;

    ShadowStruct* Clone() const;
    // ShadowType comes first, then ShadowStyle (the reverse of the fields' order), XOffsert,
    // YOffsert, RotAngle, ShadowZoom, then Brush, Texture, Custom.
    void Serialize(CArchive& ar);

    int GetShadowStyle() const { return m_ShadowStyle; }
    void SetShadowStyle(int v) { m_ShadowStyle = v; }
    int GetShadowType() const { return m_ShadowType; }
    void SetShadowType(int v) { m_ShadowType = v; }
    float GetXOffsert() const { return m_XOffsert; }
    void SetXOffsert(float v) { m_XOffsert = v; }
    float GetYOffsert() const { return m_YOffsert; }
    void SetYOffsert(float v) { m_YOffsert = v; }
    float GetRotAngle() const { return m_RotAngle; }
    void SetRotAngle(float v) { m_RotAngle = v; }
    // The zoom is kept as a float; the getter truncates it toward zero (a stored value beyond int,
    // or not a number, gives the nearest int, or 0).
    int GetShadowZoom() const {
        if (std::isnan(m_ShadowZoom)) return 0;
        return static_cast<int>(std::clamp(m_ShadowZoom, -2147483520.0f, 2147483520.0f));
    }
    void SetShadowZoom(float v) { m_ShadowZoom = v; }

private:
    int m_ShadowStyle;
    int m_ShadowType;
    float m_XOffsert;
    float m_YOffsert;
    float m_RotAngle;
    float m_ShadowZoom;

public:
    BrushStruct m_Brush;
    TextureStruct m_Texture;
    CustomStruct m_Custom;
};
