#pragma once
// TextStruct: the text of a figure and how it is drawn. UsedType is the fill source of the glyphs
// (default 0, the embedded Brush, which is solid black here). Strings are UTF-8 in the program and
// GBK in the archive. The setters that the text page calls are virtual.
#include <string>
#include <utility>

#include "attributes/records/BrushStruct.h"
#include "attributes/records/CustomStruct.h"
#include "attributes/records/TextureStruct.h"

class TextStruct {
public:
    TextStruct();
    TextStruct(const TextStruct& other) = default;
    TextStruct& operator=(const TextStruct& other) = default;

    TextStruct* Clone() const;
    // UsedType, TextFontSize, FontName, the spare string, TextUpper, TextString, RtfTextString,
    // TextColor, TextHorzSite, TextVertSite, TextBkFill, TextFrame, TextUpRight, TextUp, TextBlock,
    // TextBlockColor, TextRegular, TextBold, TextItalic, TextBoldItalic, TextUnderLine,
    // TextStrikeout, then Brush, Texture, Custom.
    void Serialize(CArchive& ar);

    virtual void SetTextFontSize(int v) { m_TextFontSize = v; }
    virtual void SetFontName(std::string v) { m_FontName = std::move(v); }
    virtual void SetTextUpper(int v) { m_TextUpper = v; }
    virtual void SetTextString(std::string v) { m_TextString = std::move(v); }
    virtual void SetRtfTextString(std::string v) { m_RtfTextString = std::move(v); }
    virtual void SetTextColor(Gdiplus::Color v) { m_TextColor = v; }
    virtual void SetTextHorzSite(int v) { m_TextHorzSite = v; }
    virtual void SetTextVertSite(int v) { m_TextVertSite = v; }
    virtual void SetTextBkFill(int v) { m_TextBkFill = v; }
    virtual void SetTextFrame(int v) { m_TextFrame = v; }
    virtual void SetTextUpRight(int v) { m_TextUpRight = v; }
    virtual void SetTextUp(int v) { m_TextUp = v; }
    virtual void SetTextBlock(int v) { m_TextBlock = v; }
    virtual void SetTextBlockColor(Gdiplus::Color v) { m_TextBlockColor = v; }
    virtual void SetTextRegular(int v) { m_TextRegular = v; }
    virtual void SetTextBold(int v) { m_TextBold = v; }
    virtual void SetTextItalic(int v) { m_TextItalic = v; }
    virtual void SetTextBoldItalic(int v) { m_TextBoldItalic = v; }
    virtual void SetTextUnderLine(int v) { m_TextUnderLine = v; }
    virtual void SetTextStrikeout(int v) { m_TextStrikeout = v; }
    // Virtual so that deleting a Clone() through this type is always sound.
    virtual ~TextStruct() = default;

    void SetUsedType(int v) { m_UsedType = v; }
    int GetUsedType() const { return m_UsedType; }
    int GetTextFontSize() const { return m_TextFontSize; }
    std::string GetFontName() const { return m_FontName; }
    int GetTextUpper() const { return m_TextUpper; }
    std::string GetTextString() const { return m_TextString; }
    std::string GetTextRtfString() const { return m_RtfTextString; }
    Gdiplus::Color GetTextColor() const { return m_TextColor; }
    int GetTextHorzSite() const { return m_TextHorzSite; }
    int GetTextVertSite() const { return m_TextVertSite; }
    int GetTextBkFill() const { return m_TextBkFill; }
    int GetTextFrame() const { return m_TextFrame; }
    int GetTextUpRight() const { return m_TextUpRight; }
    int GetTextUp() const { return m_TextUp; }
    int GetTextBlock() const { return m_TextBlock; }
    Gdiplus::Color GetTextBlockColor() const { return m_TextBlockColor; }
    int GetTextRegular() const { return m_TextRegular; }
    int GetTextBold() const { return m_TextBold; }
    int GetTextItalic() const { return m_TextItalic; }
    int GetTextBoldItalic() const { return m_TextBoldItalic; }
    int GetTextUnderLine() const { return m_TextUnderLine; }
    int GetTextStrikeout() const { return m_TextStrikeout; }

private:
    int m_UsedType;
    int m_TextFontSize;
    std::string m_FontName;
    std::string m_SpareString;  // archived, never read or set by the program
    int m_TextUpper;
    std::string m_TextString;
    std::string m_RtfTextString;
    Gdiplus::Color m_TextColor;
    int m_TextHorzSite;
    int m_TextVertSite;
    int m_TextBkFill;
    int m_TextFrame;
    int m_TextUpRight;
    int m_TextUp;
    int m_TextBlock;
    Gdiplus::Color m_TextBlockColor;
    int m_TextRegular;
    int m_TextBold;
    int m_TextItalic;
    int m_TextBoldItalic;
    int m_TextUnderLine;
    int m_TextStrikeout;

public:
    BrushStruct m_Brush;
    TextureStruct m_Texture;
    CustomStruct m_Custom;
};
