#pragma once
// CDrawCross: two crossing bands (ObjectKind 30, "交叉线"). Each of two straight centre lines (two
// points each, contour coordinates) is drawn as two edges at its half-width ("半径1", "半径2") from
// it; where the centre lines cross, the edges are cut into four L-shaped corners around an open
// junction, which is filled; a second band that runs into the first from one side makes a T-junction
// (that side's edge of the first band gives way to two corners); bands that do not cross are drawn
// whole (no fill unless the outline flag is set, no shadow). The point list of the point-list base
// stays empty. Centre points count in whole units; a line without length has no edges.
//
// Creation (the cross tool): SetFirstLine(p, p + (1, 1)) at the first press and SetFirstLine(p,
// pointer) while the button is held; then the same with SetSecondLine for the second drag.
//
// Handles: the ten box handles in modes 0 and 1; otherwise 1 and 2 the ends of the first line, 3 and
// 4 those of the second, which a drag moves. Drawing: fill of the joined corner paths while crossed
// or outlined; the outline is that joined path when both, else each edge path apart. The shadow is
// the joined junction, only while crossed.
//
// Record after the common object record: first line, second line (contour records), int32
// m_bOutline, int32 m_bClosed, float32 m_fRadius1, float32 m_fRadius2.
#include <array>

#include "editor/shapes/lines/DrawPencil.h"

class CDrawCross : public CDrawPencil {
public:
    static constexpr int kKind = 30;

    explicit CDrawCross(CDrawObj* owner);
    ~CDrawCross() override;

    const char* GetRuntimeClass() const override { return "CDrawCross"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int HitTest(const Gdiplus::PointF& pt, int mode) const override { return CDrawObj::HitTest(pt, mode); }
    int HitTestOutline(const Gdiplus::PointF&, int) const override { return 0; }
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    int GetVertexCount(int mode) const override;
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override { return CDrawObj::GetHandleCursor(n, mode); }
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    int RecalcPath() override;
    void RecalcBounds() override { RecalcPath(); }
    void MoveBy(double dx, double dy) override;
    std::vector<Gdiplus::PointF> GetOutlinePoints() const override;
    int GetPropertyValue(const std::string& name, PropertyValue& value) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawShape::Draw;
    using CDrawShape::DrawOutlineOnly;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    std::unique_ptr<Gdiplus::GraphicsPath> GetTransformedPath() const override;
    int AddPoint(Gdiplus::PointF pt) override;

    // Make the first (second) line the segment from p to q (document frame), unplaced; rebuild and
    // centre the rotation centre. Answer 0.
    int SetFirstLine(const Gdiplus::PointF& p, const Gdiplus::PointF& q);
    int SetSecondLine(const Gdiplus::PointF& p, const Gdiplus::PointF& q);

    float m_fRadius1 = 6.0f;
    float m_fRadius2 = 6.0f;
    RazevoVari::Bound m_firstLine, m_secondLine;
    std::vector<Gdiplus::PointF> m_arrLeft1, m_arrRight1, m_arrLeft2, m_arrRight2;
    std::unique_ptr<Gdiplus::GraphicsPath> m_pCentrePath;
    std::array<std::unique_ptr<Gdiplus::GraphicsPath>, 4> m_pEdgePaths;  // edge pieces 1 to 4
    int m_bCrossed = 0;

protected:
    // Every node handle a green square.
    NodeMarks NodeHandleMarks(int) const override { return NodeMarks::GreenSquares; }

private:
    int SetLine(RazevoVari::Bound& line, const Gdiplus::PointF& p, const Gdiplus::PointF& q);
    // The edge pieces mapped into the bounds and joined into one closed figure.
    std::unique_ptr<Gdiplus::GraphicsPath> JoinedEdges(const Gdiplus::Matrix& frame) const;
};
