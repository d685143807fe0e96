#pragma once
// What the two shapes that lay their text along a guide share: the seal text (round a rounded frame)
// and the text along a curve. Their font is the logical font m_logFont, refreshed from the text
// record before each layout; their text is laid out glyph by glyph by CPathTextLayout; and they answer
// the same named properties of the glyphs:
//
//   "文字"      text      stored in the text record; rebuild
//   "间距"      float     added to every advance; rebuild
//   "翻转"      0 or 1    1 mirrors every glyph about its baseline (upright 0); rebuild
//   "旋转角度"  float     degrees the glyphs turn with the guide (360 fully, 0 only sheared); rebuild
//   "轮廓"      int       the winding outlines of guide and glyphs; rebuild
//   "标志线"    0 or 1    stroke the guide in the guide pen
//   "三维样式"  choice    "阴影" 0, "印模" 1, "浮雕" 2, "雕刻" 3; another text changes nothing
//   "深度"      float     whole drawing units (truncated; held to 0..kMaxDepth)
// Reading asks CDrawObj first ("文字" and "轮廓" are its own); writing tries these names first and
// answers 1 for each of them, also when a choice text is not recognised. A value that cannot be
// converted changes nothing and answers 0.
#include <memory>
#include <string>

#include "editor/model/DrawObj.h"

class CArchive;

namespace TextOnPath {

constexpr float kLayoutFlatness = 2.5f;  // the guide is flattened this finely for the glyph walk
constexpr float kOutlineFlatness = 0.25f;
constexpr int kMaxDepth = 1000;          // deepest 3-D effect; five copies a unit are drawn

// The glyph settings both shapes keep (their own fields, by reference).
struct Glyphs {
    int& upright;          // 1 upright, 0 mirrored
    float& rotation;       // degrees
    float& spacing;
    int& markerLine;
};

// The logical font of a new shape: zeros, then the height of the record's size at 96 dots per inch,
// weight 400, quality 2, pitch-and-family 0x10 and the record's face name.
void InitFont(LOGFONTA& font, const TextStruct& text);
// Before a layout: the height and face name from the text record again.
void RefreshFont(LOGFONTA& font, const TextStruct& text);
// The same for a figure's font, which it shares with its copies: changed (and so its own) only when
// the record gives another height or face name.
void RefreshFont(SharedRecord<LOGFONTA>& font, const TextStruct& text);
// Copies a face name into the 32-byte field, cut short at 31 bytes (never inside a character of the
// UTF-8 text) and always ended by a zero.
void SetFaceName(LOGFONTA& font, const std::string& face);
// -(points x 96 / 72), rounded to the nearest whole number as the platform's MulDiv rounds; beyond
// the int range, the nearest int (-INT_MAX or INT_MAX).
int FontHeight(int points);

// The text laid along 'guide' into a new path of winding fill.
std::unique_ptr<Gdiplus::GraphicsPath> Layout(const Gdiplus::GraphicsPath& guide, const LOGFONTA& font,
                                              const Glyphs& glyphs, const std::string& text);

// The named properties above. GetProperty answers 1 for a name of the table after CDrawObj has
// declined it. SetProperty: -1 for a name not in the table; 0 when the value cannot be converted;
// else 1, with 'rebuild' set when the shape must lay its text out again.
int GetProperty(const CDrawObj& o, const Glyphs& g, const std::string& name, PropertyValue& value);
int SetProperty(CDrawObj& o, const Glyphs& g, const std::string& name, const PropertyValue& value, bool& rebuild);

// Record fields: an int32; a float or double (an angle, a spacing, a point) that loading refuses
// (CArchiveException, badFormat) beyond GeometryLimits.
void ExchangeInt(CArchive& ar, int& v);
void ExchangeInRange(CArchive& ar, float& v);
void ExchangeInRange(CArchive& ar, double& v);
// The tail of both records: int32 3-D style, depth (held to 0..kMaxDepth when loading), extra.
void Exchange3D(CArchive& ar, CDrawObj& o);
// What Clone copies besides the common state and the glyph settings: the logical font, the tension,
// the outline flag and the three 3-D settings.
void CopyTextSettings(const CDrawObj& from, CDrawObj& to);

// The 3-D style code of a choice text: "阴影" 0, "印模" 1, "浮雕" 2, "雕刻" 3; -1 for any other text.
int StyleCode(const std::string& text);

}  // namespace TextOnPath
