/*
 * Holds the defaults, copying and archiving of a shadow record, which starts with style and type
 * at -1, offsets of 8 and full size.
 */
#include "attributes/records/ShadowStruct.h"

#include "attributes/records/RecordArchive.h"

ShadowStruct::ShadowStruct()
    : m_ShadowStyle(-1), m_ShadowType(-1), m_XOffsert(8), m_YOffsert(8), m_RotAngle(0), m_ShadowZoom(100) {}

ShadowStruct* ShadowStruct::Clone() const {
    auto* copy = new ShadowStruct;
    *copy = *this;
    return copy;
}

void ShadowStruct::Serialize(CArchive& ar) {
    using RecordArchive::Exchange;
    Exchange(ar, m_ShadowType);
    Exchange(ar, m_ShadowStyle);
    Exchange(ar, m_XOffsert);
    Exchange(ar, m_YOffsert);
    Exchange(ar, m_RotAngle);
    Exchange(ar, m_ShadowZoom);
    // All three fill records are passed on whatever m_ShadowType says.
    m_Brush.Serialize(ar);
    m_Texture.Serialize(ar);
    m_Custom.Serialize(ar);
}
