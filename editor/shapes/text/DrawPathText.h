#pragma once
// CDrawPathText: text along a curve (ObjectKind 16, "Shape_PathText"): the string of the text record
// laid glyph by glyph along a cardinal spline (tension m_fTension, "曲线拉紧") through the points the
// user clicks, open or closed, starting at the first point; characters that no longer fit before the
// curve ends are dropped (a closed curve's closing segment is not walked).
//
// A point-list shape: the multi-click tool drives AddPoint / MoveLastPoint / DeleteLastPoint /
// CloseFigure as for the curve. Guide and text paths, the point list and the projection handle lie in
// the frame of m_rcReference and are drawn mapped onto m_rcBound (M: per axis a scale and an offset)
// and then through the world matrix. RecalcPath lays the text out and sets the reference frame to the
// bounds of guide and text; point and handle drags rebuild the guide alone (RecalcBounds), so the text
// is laid out again only when the drag ends.
//
// Handles: modes 0, 1 and 3 the ten box handles; node editing (any other mode) the vertices 1..v and
// the projection handle v + 1, which turns the projection direction of the 3-D styles about the
// rotation centre.
//
// Three-dimensional styles (drawn by the shadow pass, only while the shadow record is on, in the
// shadow's fill, under the text): "阴影" 0 the text at the shadow offsets; "印模" 1 copies of the text
// shifted in the projection direction from 'depth' units down to 0.2 units, 0.2 apart (5 x depth
// copies, farthest first); "浮雕" 2 one copy shifted (depth, depth); "雕刻" 3 one copy (-depth, -depth).
// The projection angle is measured clockwise from straight up: the unit shift of angle a is
// (sin a, -cos a).
//
// Record after the common object record: the point list (geometry library form), int32 marker line,
// int32 outline, int32 upright, float glyph rotation, float spacing, double projection angle, int32
// projection, float handle x, float handle y, int32 3-D style, int32 depth, int32 extra.
#include <memory>

#include "editor/shapes/lines/DrawCurve.h"

class CDrawPathText : public CDrawVertexChain {
public:
    static constexpr int kKind = 16;
    static constexpr const char* kDefaultText = "测试路径TestThePath";
    static constexpr int kDefaultFontSize = 40;

    explicit CDrawPathText(CDrawObj* owner);
    ~CDrawPathText() override;

    const char* GetRuntimeClass() const override { return "CDrawPathText"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // Mode 0: on the outline of the glyphs as drawn; else the handle hit.
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    void DrawTracker(CDC* dc, int mode) override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    int MoveHandleToWithKeys(int n, const Gdiplus::PointF& pt, int mode, unsigned keys) override;
    // Guide and text from the point list; the frames follow. Nothing without points. Answers 0.
    int RecalcPath() override;
    // The guide alone, and the frames from it.
    void RecalcBounds() override;
    int GetPropertyValue(const std::string& name, PropertyValue& value) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;
    // The nearest point of the guide as drawn (flatness 0.05) within 10000 units takes the point: 1;
    // 0 without a guide or when none is that near.
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawShape::Draw;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    // Ends a creation: the rotation centre in the middle of the reference, the rotation handle 20 units
    // above it, the projection handle 20 units below it; then the last point goes (open lists of at
    // least 3 points only).
    int DeleteLastPoint() override;

    // --- the projection direction ---------------------------------------------------------------------
    // The direction choices in the order the property bar lists them; the code is the index.
    static constexpr const char* kDirectionNames[8] = {"上", "下", "左", "右", "左上", "右上", "左下", "右下"};
    // The angle of a direction code (0 for codes outside the table).
    static double DirectionAngle(int code);
    // Chooses a named direction: the code, the angle and the handle (20 units from the rotation centre
    // for the four axes, 5 x depth for the diagonals). A text outside the table chooses "上".
    void SetProjection(const std::string& text);
    // The shifts of the copies that style "印模" draws, farthest first.
    std::vector<Gdiplus::PointF> ImpressionShifts() const;

    const Gdiplus::GraphicsPath* GetGuidePath() const { return m_pGuidePath.get(); }
    const Gdiplus::GraphicsPath* GetTextPath() const { return m_pTextPath.get(); }

    std::unique_ptr<Gdiplus::GraphicsPath> m_pGuidePath;  // reference frame
    std::unique_ptr<Gdiplus::GraphicsPath> m_pTextPath;   // reference frame, winding fill
    int m_bUpright = 1;
    float m_fGlyphRotation = 360.0f;
    float m_fSpacing = 0.0f;
    int m_bMarkerLine = 1;
    int m_nProjection = 0;
    double m_dProjectionAngle = 0.0;
    Gdiplus::PointF m_ptProjectionHandle{0, 0};

private:
    bool IsBoxMode(int mode) const { return mode == 0 || mode == 1 || mode == 3; }
    // A copy of a path mapped onto the bounds (M).
    std::unique_ptr<Gdiplus::GraphicsPath> Mapped(const Gdiplus::GraphicsPath& path) const;
    // The text as drawn before the world matrix: mapped, and merged into its outline with "轮廓".
    std::unique_ptr<Gdiplus::GraphicsPath> DrawnText() const;
};
