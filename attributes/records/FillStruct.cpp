/*
 * Stores the fill source and then all three embedded paints, whichever one is selected, so
 * unselected settings also survive saving.
 */
#include "attributes/records/FillStruct.h"

#include "attributes/records/RecordArchive.h"

FillStruct::FillStruct() : m_FillType(-1) {}

FillStruct* FillStruct::Clone() const {
    auto* copy = new FillStruct;
    *copy = *this;
    return copy;
}

void FillStruct::Serialize(CArchive& ar) {
    RecordArchive::Exchange(ar, m_FillType);
    m_Brush.Serialize(ar);
    m_Texture.Serialize(ar);
    m_Custom.Serialize(ar);
}
