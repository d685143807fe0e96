#pragma once
// Point lists whose node handles are their vertices alone (no edge handles, never bent into arcs):
// the cardinal curve and the parallel-line and tube figures built on the same handles.
//
// CDrawVertexChain: handles in modes 0 and 1 are the ten box handles; in every other mode handle n is
// vertex n along the vertex ring (the number of edges, plus 1 for an open chain), carried from
// m_rcReference into m_rcBound and through the world matrix. Dragging one moves that vertex and
// rebuilds. The connection points are the same vertices in every mode. MoveBy moves m_rcBound by the
// vector through the inverse world matrix (m_rcLayout stays). The outline points are the cardinal
// spline through the whole-unit vertices (tension m_fTension), flattened (0.001) in the world frame.
//
// CDrawCurve (ObjectKind 11, "Shape_Curve"): a cardinal spline with tension m_fTension ("曲线拉紧")
// through the vertices, each truncated toward zero to whole units; closed when the contour is
// closed (the closing state plays no part in the path). An open curve without the outline flag is
// only stroked; otherwise fill, outline and text. Built click by click by the multi-click tool.
// Record after the common object record: the contour, int32 m_bOutline (the rectangle's layout);
// the closed state travels with the contour.
#include "editor/shapes/lines/DrawPencil.h"

class CDrawVertexChain : public CDrawPencil {
public:
    explicit CDrawVertexChain(CDrawObj* owner);
    ~CDrawVertexChain() override;

    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    int GetVertexCount(int mode) const override;
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    void MoveBy(double dx, double dy) override;
    std::vector<Gdiplus::PointF> GetOutlinePoints() const override;

    // The number of vertices of the chain (0 without edges).
    int GetChainCount() const;
    // Vertex n (1-based, world frame); (0, 0) outside 1 to GetChainCount.
    Gdiplus::PointF GetChainVertex(int n) const;

protected:
    // Moves vertex n to the contour point p (no rebuild); false outside the chain.
    bool MoveChainVertex(int n, Gdiplus::PointF p);
    // In node editing every vertex handle is a light-yellow square.
    NodeMarks NodeHandleMarks(int mode) const override {
        return mode == 2 ? NodeMarks::YellowSquares : NodeMarks::Alternating;
    }
};

class CDrawCurve : public CDrawVertexChain {
public:
    static constexpr int kKind = 11;

    explicit CDrawCurve(CDrawObj* owner);
    ~CDrawCurve() override;

    const char* GetRuntimeClass() const override { return "CDrawCurve"; }
    void Serialize(CArchive& ar) override;
    // Copies the tension, the outline flag and m_bClosed, not the stored closing flag.
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // The spline; lays the figure out but leaves m_bPlaced to the layer. Answers 0.
    int RecalcPath() override;
    // 1 and the point moved onto the first flattened spline point (flatness 0.05, world frame) that
    // lies at most the line width plus half the pick distance above and left of it; 0 (point as it
    // was) otherwise or without a path.
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;
    using CDrawShape::Draw;
    void Draw(Gdiplus::Graphics* g) override;
};
