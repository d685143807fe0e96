#pragma once
// FillStruct: how an area is filled. FillType is the fill source (-1 no fill, 0 the embedded Brush,
// 1 the Texture, 2 the Custom gradient).
#include "attributes/records/BrushStruct.h"
#include "attributes/records/CustomStruct.h"
#include "attributes/records/TextureStruct.h"

class FillStruct {
public:
    FillStruct();
    FillStruct(const FillStruct& other) = default;
    FillStruct& operator=(const FillStruct& other) = default;
    ~FillStruct() = default;

    FillStruct* Clone() const;
    // FillType, then Brush, Texture, Custom.
    void Serialize(CArchive& ar);

    int GetFillType() const { return m_FillType; }
    void SetFillType(int v) { m_FillType = v; }

private:
    int m_FillType;

public:
    BrushStruct m_Brush;
    TextureStruct m_Texture;
    CustomStruct m_Custom;
};
