#pragma once
// CDrawRoundText: seal text (ObjectKind 22, "Shape_RoundText"): the string of the text record laid
// character by character clockwise round a closed guide inside the bounds, each glyph standing on the
// guide with its body outside, like the lettering of a stamp.
//
// The guide is a rounded rectangle of the normalised bounds whose four corner arcs have the ellipse
// m_fCornerWidth x m_fCornerHeight, each extent held to the side of the box; corners as large as the
// box give the inscribed ellipse (a circle in a square box). It starts at (left, top + ry) and runs
// clockwise; the left side is the closing segment, and no text is laid along it.
//
// Both paths lie in the coordinates of m_rcBound (before the world matrix) and are built by
// RecalcPath alone; until then the shape draws nothing. A resize changes the bounds only; the select
// tool rebuilds when the drag ends. The integer frame (every coordinate truncated) serves the outline
// points and the outline hit tests.
//
// Handles: the ten box handles and the corner handle 11 at (right - cw/2, bottom - ch/2), which sets
// the corner size; held between the middle of the box and one unit inside its bottom-right corner.
//
// Record after the common object record (40 bytes): int32 marker line, float corner width, float
// corner height, int32 outline, int32 upright, float glyph rotation, float spacing, int32 3-D style,
// int32 depth, int32 extra. The 3-D settings are kept but not drawn by this shape.
#include <memory>

#include "editor/model/DrawObj.h"

class CDrawRoundText : public CDrawObj {
public:
    static constexpr int kKind = 22;
    static constexpr int kCornerHandle = 11;
    static constexpr const char* kDefaultText = "测试印章图形";
    static constexpr int kDefaultFontSize = 40;

    explicit CDrawRoundText(CDrawObj* owner);
    ~CDrawRoundText() override;

    const char* GetRuntimeClass() const override { return "CDrawRoundText"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // The base setter, then the corner size 16 x 16.
    void SetBoundRect(const Gdiplus::RectF& rc) override;
    // Mode 0: on the outline of the glyphs (not deep inside a thick stroke); else the handle hit.
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    int HitTestOutline(const Gdiplus::PointF& pt, int mode) const override;
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    void DrawTracker(CDC* dc, int mode) override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    // Builds guide and text; the bounds stay. Answers 1.
    int RecalcPath() override;
    // Nothing: the bounds never follow the text.
    void RecalcBounds() override {}
    std::vector<Gdiplus::PointF> GetOutlinePoints() const override;
    int GetPropertyValue(const std::string& name, PropertyValue& value) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawObj::Draw;
    using CDrawObj::DrawOutlineOnly;
    using CDrawObj::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;

    // The guide in float coordinates (whole units when 'whole'), as a new path.
    std::unique_ptr<Gdiplus::GraphicsPath> BuildGuide(bool whole) const;
    const Gdiplus::GraphicsPath* GetGuidePath() const { return m_pGuidePath.get(); }
    const Gdiplus::GraphicsPath* GetTextPath() const { return m_pTextPath.get(); }

    std::unique_ptr<Gdiplus::GraphicsPath> m_pGuidePath;
    std::unique_ptr<Gdiplus::GraphicsPath> m_pTextPath;
    int m_bUpright = 1;
    float m_fGlyphRotation = 360.0f;
    float m_fSpacing = 0.0f;
    int m_bMarkerLine = 1;
    float m_fCornerWidth = 16.0f;
    float m_fCornerHeight = 16.0f;
};
