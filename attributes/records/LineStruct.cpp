/*
 * Holds the defaults, copying and archiving of an outline record. One sequence of calls serves
 * both storing and loading, so moving a call changes the archive layout.
 */
#include "attributes/records/LineStruct.h"

#include "attributes/records/RecordArchive.h"

LineStruct::LineStruct()
    : m_UsedType(-1), m_LineColor(0xFF000000), m_LineStyle(1), m_LineWidth(1), m_LineStartArrowStyle(0),
      m_LineEndArrowStyle(0), m_LineStartArrowSize(1), m_LineEndArrowSize(1), m_DashCap(1) {}

LineStruct* LineStruct::Clone() const {
    auto* copy = new LineStruct;
    *copy = *this;
    return copy;
}

void LineStruct::Serialize(CArchive& ar) {
    using RecordArchive::Exchange;
    Exchange(ar, m_UsedType);
    Exchange(ar, m_LineStyle);
    Exchange(ar, m_LineWidth);
    Exchange(ar, m_LineStartArrowStyle);
    Exchange(ar, m_LineEndArrowStyle);
    Exchange(ar, m_LineStartArrowSize);
    Exchange(ar, m_LineEndArrowSize);
    Exchange(ar, m_DashCap);
    // The three fill records follow whichever source m_UsedType names.
    m_Brush.Serialize(ar);
    m_Texture.Serialize(ar);
    m_Custom.Serialize(ar);
}
