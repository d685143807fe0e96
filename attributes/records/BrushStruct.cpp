/*
 * Sets a brush record's starting values, copies it, and moves its six fields to or from an archive
 * with one shared sequence of Exchange calls.
 */
#include "attributes/records/BrushStruct.h"

#include "attributes/records/RecordArchive.h"

BrushStruct::BrushStruct()
    : m_FillType(0), m_FillColor(0xC8000000), m_PatternColor(0xFFFFFFFF), m_FillXCenter(50), m_FillYCenter(50),
      m_RotAngle(0) {}

BrushStruct* BrushStruct::Clone() const {
    auto* copy = new BrushStruct;
    *copy = *this;
    return copy;
}

bool BrushStruct::SolidWhenBlank() {
    if (Paints()) return false;
    m_FillType = kSolid;
    return true;
}

void BrushStruct::Serialize(CArchive& ar) {
    using RecordArchive::Exchange;
    // This order is the stored layout; changing it would load values into the wrong fields.
    Exchange(ar, m_FillType);
    Exchange(ar, m_FillColor);
    Exchange(ar, m_PatternColor);
    Exchange(ar, m_FillXCenter);
    Exchange(ar, m_FillYCenter);
    Exchange(ar, m_RotAngle);
}
