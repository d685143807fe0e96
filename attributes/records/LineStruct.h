#pragma once
// LineStruct: how an outline is drawn. UsedType is the fill source (-1 the plain LineColor, 0 the
// embedded Brush, 1 the Texture, 2 the Custom gradient); LineStyle 0-21 (0 no line, 1 solid);
// arrow styles 0-42 (0 none) with size factors; DashCap 0 flat, 1 square, 2 round, 3 triangle.
#include "attributes/records/BrushStruct.h"
#include "attributes/records/CustomStruct.h"
#include "attributes/records/TextureStruct.h"

class LineStruct {
public:
    LineStruct();
    LineStruct(const LineStruct& other) = default;
    LineStruct& operator=(const LineStruct& other) = default;
    ~LineStruct() = default;

    LineStruct* Clone() const;
    // UsedType, LineStyle, LineWidth, LineStartArrowStyle, LineEndArrowStyle, LineStartArrowSize,
    // LineEndArrowSize, DashCap (32 bytes), then Brush, Texture, Custom. LineColor is not part of the
    // stored form: storing skips it and loading leaves it as it was.
    void Serialize(CArchive& ar);

    int GetUsedType() const { return m_UsedType; }
    void SetUsedType(int v) { m_UsedType = v; }
    Gdiplus::Color GetLineColor() const { return m_LineColor; }
    void SetLineColor(Gdiplus::Color v) { m_LineColor = v; }
    int GetLineStyle() const { return m_LineStyle; }
    void SetLineStyle(int v) { m_LineStyle = v; }
    float GetLineWidth() const { return m_LineWidth; }
    void SetLineWidth(float v) { m_LineWidth = v; }
    int GetLineStartArrowStyle() const { return m_LineStartArrowStyle; }
    void SetLineStartArrowStyle(int v) { m_LineStartArrowStyle = v; }
    int GetLineEndArrowStyle() const { return m_LineEndArrowStyle; }
    void SetLineEndArrowStyle(int v) { m_LineEndArrowStyle = v; }
    float GetLineStartArrowSize() const { return m_LineStartArrowSize; }
    void SetLineStartArrowSize(float v) { m_LineStartArrowSize = v; }
    float GetLineEndArrowSize() const { return m_LineEndArrowSize; }
    void SetLineEndArrowSize(float v) { m_LineEndArrowSize = v; }
    int GetDashCap() const { return m_DashCap; }
    void SetDashCap(int v) { m_DashCap = v; }

private:
    int m_UsedType;
    Gdiplus::Color m_LineColor;
    int m_LineStyle;
    float m_LineWidth;
    int m_LineStartArrowStyle;
    int m_LineEndArrowStyle;
    float m_LineStartArrowSize;
    float m_LineEndArrowSize;
    int m_DashCap;

public:
    BrushStruct m_Brush;
    TextureStruct m_Texture;
    CustomStruct m_Custom;
};
