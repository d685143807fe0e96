#pragma once
// CPathTextLayout: lays a string along a guide path (a curve, a circle, a rounded frame), glyph by
// glyph, into one output path.
//
// The guide is copied and flattened into a polyline. Positions on it are fractional vertex indices:
// x = i + f (0 <= f < 1) is the point f of the way from vertex i to vertex i + 1; a valid position
// has 0 <= i < number of points - 1. Each glyph occupies a chord of the polyline whose straight
// length is its advance plus the spacing: its baseline lies along the chord from the chord's start,
// and its vertical axis turns with the chord by the rotation factor (1: the glyph turns rigidly;
// 0: only the baseline follows, the vertical strokes stay vertical). Layout stops, without error,
// at a glyph of zero width or at the first glyph that no longer fits before the polyline ends; what
// was placed stays.
//
// One object serves one layout: construct it on the guide, SetFont once, set the rotation factor,
// lay out the text, destroy it. Repeated characters are outlined once.
#include <memory>
#include <string>

#include "editor/model/GlyphPathCache.h"

class CPathTextLayout : public CGlyphPathCache {
public:
    // The guide is not changed.
    CPathTextLayout(const Gdiplus::GraphicsPath* guide, float flatness);
    ~CPathTextLayout() override;

    // The parameter t in [0, 1] of the first point of the segment a-b at distance sqrt(r2) from c,
    // or -1 when both ends lie outside the circle, both strictly inside, or the line misses it.
    // A line that only touches the circle gives the touching parameter.
    static float PointAtDistance(Gdiplus::PointF a, Gdiplus::PointF b, Gdiplus::PointF c, float r2);
    // The point at a position; (0, 0) for a position off the polyline.
    Gdiplus::PointF PointAtIndex(float x) const;
    // The next position whose straight-line distance from the point at x is d; -1 when the polyline
    // ends first or x is off it.
    float IndexAtDistance(float x, float d) const;
    // Places the glyph of 'code' (kerned with 'next') at position x; answers the position after it,
    // or a negative value when the glyph has zero width or does not fit (nothing is placed then).
    float PlaceGlyph(uint32_t code, uint32_t next, Gdiplus::GraphicsPath* out, float x, float spacing);
    // Lays out the text from the start of the polyline into 'out' (whose fill mode becomes winding);
    // 'spacing' is added to every advance. The text is the program's UTF-8 and is walked in the
    // system's 8-bit code page, so a Chinese character is one double-byte code; text that is not
    // UTF-8 is taken to be in that code page already. Always answers 1.
    int LayoutText(Gdiplus::GraphicsPath* out, const std::string& text, float spacing);
    // The same, as the text shapes call it; the layout always starts at position 0.
    int LayoutText(Gdiplus::GraphicsPath* out, const std::string& text, float start, float spacing);

    // The names by which the text shapes know the position queries.
    Gdiplus::PointF PointAtParam(float t) const { return PointAtIndex(t); }
    float ParamAtChord(float t0, float d) const { return IndexAtDistance(t0, d); }

    std::unique_ptr<Gdiplus::GraphicsPath> m_pPath;  // the flattened copy of the guide
    float m_fRotateFactor = 1.0f;
};
