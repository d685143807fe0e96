#pragma once
// CDrawColumn: an upright cylinder in oblique view (ObjectKind 36, "Shape_Column"), a contour figure
// (ContourShape.h). The contour is the body, P0 top-left, P1 top-right, P2 bottom-right, P3
// bottom-left; the cap point m_ptCap sets the depth: its distance d from the line P0-P1 is half the
// height of both ellipses. The full cap ellipse lies along the top edge P0 -> P1 and the front half of
// the bottom ellipse along P3 -> P2, each turned to its edge's angle (a vertex drag can tilt them).
//
// Paths (rebuilt by RecalcPath; passes map copies by the frame mapping):
//   m_pPath           the cap: a full ellipse (fill and outline)
//   m_pBodyPath       the cap's front arc, the right side, the bottom front arc and the left side, as
//                     two figures (fill and text)
//   m_pBodyEdgePath   the right side, the bottom front arc and the left side (outline)
// The bounds cover the cap and the bottom arc: a w x h rectangle with the default cap point gives a
// column 1.5 h high. A cap point on the top edge (d = 0) gives flat ellipses.
//
// Handles: the ten box handles in modes 0 and 1; in node editing the four vertices and the cap point
// (the cap handle moves the cap point in y only).
//
// Record after the common object record: the contour, int32 m_bOutline, float32 cap x, float32 cap y.
#include <memory>

#include "editor/shapes/ContourShape.h"

class CDrawColumn : public CDrawContourShape {
public:
    static constexpr int kKind = 36;

    explicit CDrawColumn(CDrawObj* owner);
    ~CDrawColumn() override;

    const char* GetRuntimeClass() const override { return "CDrawColumn"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    void DrawTracker(CDC* dc, int mode) override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    int RecalcPath() override;
    // The bounds take the rectangle (1 unless it equals them); the fill frame does not follow.
    int MoveTo(const Gdiplus::RectF& rc) override;
    int HitTestVertex(Gdiplus::PointF& pt) const override;
    void DrawHandleMarks(Gdiplus::Graphics* g) override;
    using CDrawObj::DrawHandleMarks;
    using CDrawObj::Draw;
    using CDrawObj::DrawOutlineOnly;
    using CDrawObj::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawBoundFrame(CDC* dc) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    // The cap and the body's edges in world coordinates: the frame mapping first, then the world
    // matrix. Null before the first build.
    std::unique_ptr<Gdiplus::GraphicsPath> GetTransformedPath() const override;

    // Lays the column out from 'rc' as given (not normalised: the cap lies on the edge through the
    // press point): the body in whole units, the rotation centre in the middle, the cap point in the
    // middle of the top edge a quarter of the height down. Answers 0.
    int CreateFromRect(const Gdiplus::RectF& rc);

    const Gdiplus::GraphicsPath* GetBodyPath() const { return m_pBodyPath.get(); }
    const Gdiplus::GraphicsPath* GetBodyEdgePath() const { return m_pBodyEdgePath.get(); }

    Gdiplus::PointF m_ptCap;  // contour coordinates

private:
    // The number of vertex handles: the edges, plus one for an open contour.
    int VertexCount() const;

    std::unique_ptr<Gdiplus::GraphicsPath> m_pBodyPath;
    std::unique_ptr<Gdiplus::GraphicsPath> m_pBodyEdgePath;
};
