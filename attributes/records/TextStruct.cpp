/*
 * Holds the defaults, copying and archiving of a text record. The constructor also prepares the
 * embedded brush, and Serialize runs one fixed sequence for both storing and loading, so the order
 * of its calls is the archive layout.
 */
#include "attributes/records/TextStruct.h"

#include "attributes/records/RecordArchive.h"

TextStruct::TextStruct()
    : m_UsedType(0), m_TextFontSize(12), m_FontName("宋体"), m_TextUpper(0), m_TextColor(0xFF000000),
      m_TextHorzSite(1), m_TextVertSite(1), m_TextBkFill(1), m_TextFrame(0), m_TextUpRight(0), m_TextUp(1),
      m_TextBlock(0), m_TextBlockColor(0xFFE6E6E6), m_TextRegular(1), m_TextBold(0), m_TextItalic(0),
      m_TextBoldItalic(0), m_TextUnderLine(0), m_TextStrikeout(0) {
    // Text is painted solid black unless the user picks another paint.
    m_Brush.SetFillType(1);
    m_Brush.SetFillColor(0xFF000000);
}

// The caller owns the result. The assignment reaches TextureStruct's own operator, which copies
// the picture, so the two records share no bitmap.
TextStruct* TextStruct::Clone() const {
    auto* copy = new TextStruct;
    *copy = *this;
    return copy;
}

void TextStruct::Serialize(CArchive& ar) {
    using RecordArchive::Exchange;
    Exchange(ar, m_UsedType);
    Exchange(ar, m_TextFontSize);
    Exchange(ar, m_FontName);
    // Holds a place in the sequence: without it a load would take these bytes for m_TextUpper.
    Exchange(ar, m_SpareString);
    Exchange(ar, m_TextUpper);
    Exchange(ar, m_TextString);
    Exchange(ar, m_RtfTextString);
    Exchange(ar, m_TextColor);
    Exchange(ar, m_TextHorzSite);
    Exchange(ar, m_TextVertSite);
    Exchange(ar, m_TextBkFill);
    Exchange(ar, m_TextFrame);
    Exchange(ar, m_TextUpRight);
    Exchange(ar, m_TextUp);
    Exchange(ar, m_TextBlock);
    Exchange(ar, m_TextBlockColor);
    Exchange(ar, m_TextRegular);
    Exchange(ar, m_TextBold);
    Exchange(ar, m_TextItalic);
    Exchange(ar, m_TextBoldItalic);
    Exchange(ar, m_TextUnderLine);
    Exchange(ar, m_TextStrikeout);
    m_Brush.Serialize(ar);
    m_Texture.Serialize(ar);
    m_Custom.Serialize(ar);
}
