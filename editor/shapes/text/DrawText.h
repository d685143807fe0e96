#pragma once
// CDrawText: the text box (ObjectKind 40, "Shape_Text"): one or more lines of plain text in the font
// of the text record. The box has no size of its own: every layout measures the lines, stacks them
// downwards from the top of the previous bounds and anchors each on the aligned edge of the previous
// bounds (alignment 2 the centre, 3 the right edge, any other value the left edge); the union of the
// line rectangles becomes the bounds. So only the font setters, loading and the creators lay it out,
// and handle drags (MoveTo) change nothing.
//
// Lines are UTF-16 strings (the record stores them in the archive's wide form). An empty line is
// measured as "Q", so that it keeps the height of a line, and is never drawn. The line origins and
// sizes are parallel to the lines after a layout; the text tool and the paste command may fill them
// directly (see AddLine and ClearLayout).
//
// Record after the common object record: int32 alignment, int32 line count, then each line as a wide
// string: FF FE FF, the length in characters (one byte below 255; FF and 16 bits below 0xFFFE; else
// FF FF FF and 32 bits), then UTF-16LE. A line stored as a narrow (GBK) string is read too.
//
// Drawing: Draw fills the box with the fill record, draws the lines in the text record's fill, and
// strokes the box with the line record (a new box has no frame). The shadow pass shadows the box and
// draws the lines over the shadow in the text's own fill, both under the same skew. The outline-only
// feedback draws the lines and the frame under the feedback matrix.
#include <string>
#include <vector>

#include "editor/model/DrawObj.h"
#include "editor/shapes/text/TextMeasure.h"

class CDrawText : public CDrawObj {
public:
    static constexpr int kKind = 40;

    explicit CDrawText(CDrawObj* owner);
    ~CDrawText() override;

    const char* GetRuntimeClass() const override { return "CDrawText"; }
    // Archive errors pass through as CArchiveException; a loaded box is laid out again.
    void Serialize(CArchive& ar) override;
    // Copies the common state, the lines, the origins, the sizes and the alignment; no new layout.
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // The base setter, then placed, with the rotation centre in the middle of the reference rectangle
    // and the rotation handle 2.5 handle sizes above its top middle.
    void SetBoundRect(const Gdiplus::RectF& rc) override;
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    void SetTextFontSize(int size) override;
    void SetFontName(const std::string& name) override;
    void SetText(TextStruct text) override;
    // Changes nothing and answers 1: the text decides the size.
    int MoveTo(const Gdiplus::RectF& rc) override;
    // Bounds and line origins move together.
    void MoveBy(double dx, double dy) override;
    // True when the normalised bounds (untransformed) lie inside the normalised rectangle.
    int IntersectsRect(const Gdiplus::RectF& rc) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;
    int HitTestVertex(Gdiplus::PointF& pt) const override;

    using CDrawObj::Draw;
    using CDrawObj::DrawOutlineOnly;
    using CDrawObj::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    // The bounds as they stand under the world matrix, dotted green; a negative extent is drawn 10
    // units beyond the bounds at both ends.
    void DrawBoundFrame(CDC* dc) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    void DrawShadowBrush(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const ShadowStruct& shadow) override;
    void DrawShadowTexture(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const ShadowStruct& shadow) override;
    void DrawShadowCustom(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const ShadowStruct& shadow) override;

    // --- operations of the text box ---------------------------------------------------------------
    virtual Gdiplus::RectF GetEmptyRect() const { return Gdiplus::RectF(0, 0, 0, 0); }
    // One line in the rectangle of 'linePath' with the font of m_text and the letter fill of 't';
    // nothing for an empty line or a fill that gives no paint.
    virtual void DrawLines(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* linePath, TextStruct t, std::u16string line);
    // Every laid-out line through 'matrix' (the shadow's skew), in the text's own fill.
    void DrawShadowLines(Gdiplus::Graphics* g, const Gdiplus::Matrix& matrix);

    // Measures and places every line from the bounds as they are, then the union of the line
    // rectangles (normalised) becomes the bounds; no lines give (0, 0, 0, 0).
    void RecalcLayout();
    // The size of a line in the font of m_text; an empty line is measured as "Q".
    Gdiplus::SizeF MeasureLine(std::u16string line) const;
    // The top-left corner of a line of size w x h whose top lies 'above' units below the top of the
    // bounds (the heights of the lines before it), on the aligned edge of the bounds.
    Gdiplus::PointF GetLineOrigin(float w, float h, float above) const;
    // The font of m_text as the box measures and draws it.
    TextMeasure::Font GetLineFont() const;

    void AddLine(const std::u16string& line) { m_arrLines.push_back(line); }
    // Lines, origins and sizes removed.
    void ClearLines();
    // True when origins and sizes are parallel to the lines.
    bool HasLayout() const {
        return m_pLineOrigins.size() == m_arrLines.size() && m_pLineSizes.size() == m_arrLines.size();
    }

    std::vector<std::u16string> m_arrLines;     // top to bottom; a line may be empty
    int m_nAlign = 2;                            // 2 centre, 3 right edge, other left edge
    std::vector<Gdiplus::PointF> m_pLineOrigins;  // top-left corner of each line
    std::vector<Gdiplus::SizeF> m_pLineSizes;     // measured size of each line

private:
    // The lines, under the transform already on 'g'.
    void DrawLinesAll(Gdiplus::Graphics* g);
    // CDrawObj's shadow fill of the box path for a fill source (0 brush, 1 picture, 2 custom), then
    // the lines under the same reshaping.
    void ShadowWithLines(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const ShadowStruct& shadow, int source);
};
