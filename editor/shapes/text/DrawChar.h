#pragma once
// CDrawChar: the symbol shape (ObjectKind 41): a short string, in practice one character picked in the
// insert-symbol dialog, shown as the outline of its glyphs. The outline is filled with the fill record,
// stroked with the line record and shadowed like any closed figure.
//
// Frames: the glyph path lies in the frame of m_rcReference (the box the glyph had when it was built);
// every pass maps it onto m_rcBound (per axis a scale and an offset; an axis of the reference without
// extent maps onto the bounds' origin, so an empty glyph draws nothing and divides by nothing) and
// then through the world matrix. Resizing stretches the glyph; the path stays as built.
//
// The placed flag tells whether the glyph path is current: RecalcPath rebuilds it from the string and
// the text record (face and size, always regular style) only while the flag is clear. Loading clears
// it; building the path or handing one over (SetRectFromGlyph) sets it. Changing the font of a placed
// symbol changes its text record alone.
//
// Handles, hit tests and connection points are those of a box on the inscribed ellipse: the ten box
// handles; vertices 1 to 4 the middles of the top, right, bottom and left sides; the outline hit test
// and the nearest outline point look at the ellipse inscribed in the bounds, not at the glyph.
//
// Record after the common object record: the string in the archive's wide form (a narrow one is read
// too). The glyph path is not stored. No named properties of its own.
#include <memory>
#include <string>

#include "editor/model/DrawObj.h"

class CDrawChar : public CDrawObj {
public:
    static constexpr int kKind = 41;

    explicit CDrawChar(CDrawObj* owner);
    ~CDrawChar() override;

    const char* GetRuntimeClass() const override { return "CDrawChar"; }
    // Loading clears the placed flag, so that the loader's RecalcPath rebuilds the glyph.
    void Serialize(CArchive& ar) override;
    // Copies the common state, the placed flag, the glyph path and the string.
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    // 1 when the point (world) lies on the inscribed ellipse stroked as wide as the line plus half the
    // pick distance and a nearest outline point is found for it; else 0.
    int HitTestOutline(const Gdiplus::PointF& pt, int mode) const override;
    int GetVertexCount(int mode) const override;
    // 1 top, 2 right, 3 bottom, 4 left middle of the bounds (world); any other number the top.
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    // Rebuilds the glyph path while the shape is not placed; always answers 1.
    int RecalcPath() override;
    // The glyph as drawn (stretched onto the bounds, then the world matrix), flattened (0.001).
    std::vector<Gdiplus::PointF> GetOutlinePoints() const override;
    // The side middles (handles 2, 4, 6, 8) snap the point; their number 1 to 4, or -1.
    int HitTestVertex(Gdiplus::PointF& pt) const override;
    // The first point of the inscribed ellipse (world, flatness 0.05) whose box from q - r to
    // q + r + 2 holds the point takes it (r the line width plus half the pick distance, truncated).
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawObj::DrawHandleMarks;
    void DrawHandleMarks(Gdiplus::Graphics* g) override;
    using CDrawObj::Draw;
    using CDrawObj::DrawOutlineOnly;
    using CDrawObj::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    // The glyph as drawn, in world coordinates; null without a glyph path.
    std::unique_ptr<Gdiplus::GraphicsPath> GetTransformedPath() const override;

    // --- operations of the symbol shape ----------------------------------------------------------
    // Takes a copy of a ready glyph path; its bounding box becomes bounds, saved, reference and layout
    // rectangle; the rotation centre the middle of the reference, the rotation handle 15 units above
    // the top; the shape is placed.
    void SetRectFromGlyph(const Gdiplus::GraphicsPath& path);
    // The symbol string; the glyph path is not rebuilt.
    void SetString(const std::u16string& s) { m_strSymbol = s; }
    void SetSymbolString(const std::u16string& s) { SetString(s); }
    const std::u16string& GetString() const { return m_strSymbol; }
    const Gdiplus::GraphicsPath* GetGlyphPath() const { return m_pGlyphPath.get(); }
    // The mapping M of the glyph path from the reference rectangle onto the bounds.
    Gdiplus::Matrix GlyphMapping() const;

    // The outline of a string as the symbol shape builds it: measured in the face at 'size' points,
    // then laid out at the em size 'size' taken as drawing units, regular style, in the measured box.
    // An empty string gives an empty path; a face that is not installed falls back as text does.
    static std::unique_ptr<Gdiplus::GraphicsPath> BuildGlyphPath(const std::u16string& s, const std::string& face,
                                                                 int size);

private:
    // A copy of the glyph path mapped onto the bounds; null without one.
    std::unique_ptr<Gdiplus::GraphicsPath> MappedGlyph() const;

    std::unique_ptr<Gdiplus::GraphicsPath> m_pGlyphPath;  // reference frame; owned
    std::u16string m_strSymbol;
};
