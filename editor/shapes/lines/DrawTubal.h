#pragma once
// Bands along a centre line through the user's points (the vertex handles of DrawCurve.h): the tube
// and the parallel lines. Both keep a half-width m_fRadius ("半径") and the left and right lines
// derived from the centre by RecalcPath in contour coordinates (not stored; copied by Clone). Left
// and right: for a direction u the left normal is (uy, -ux), so on a rightward centre the left line
// lies above. While the creation tool adds points only the centre path and the bounds follow
// (RecalcBounds); the lines appear at RecalcPath (closing, the layer's commit, a drag, a radius
// change, loading).
//
// CDrawRailChain: what both share. MoveBy moves m_rcBound and m_rcLayout by the vector through the
// inverse world matrix. GetNearestOutlinePoint moves the point onto the nearest point of the
// flattened centre (flatness 0.1, world frame); 0 and the point unchanged without a path or when no
// point lies within 10000 units.
//
// CDrawTubal (ObjectKind 17, "Shape_Tubal"): a tube of constant width along a cardinal spline
// (m_fTension) through the whole-unit points. The body is filled piece by piece with rectangles
// 2 x m_fRadius wide turned along the flattened centre (flatness 0.0025), each reaching 2 units into
// the next; after a turn a piece starts r x tan(half the turn) early. The edges are stroked apart, or
// as one closed outline while the outline flag is set. No text, no shadow. Mode 0 hits inside the
// band. Record after the common object record: the contour, int32 m_bOutline, int32 m_bClosed,
// float32 m_fRadius.
#include <vector>

#include "editor/shapes/lines/DrawCurve.h"
#include "editor/shapes/lines/LineFrames.h"

class CDrawRailChain : public CDrawVertexChain {
public:
    explicit CDrawRailChain(CDrawObj* owner);
    ~CDrawRailChain() override;

    void MoveBy(double dx, double dy) override;
    int GetPropertyValue(const std::string& name, PropertyValue& value) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;
    int GetNearestOutlinePoint(Gdiplus::PointF& pt) const override;

    float m_fRadius = 6.0f;
    LineFrames::Rails m_rails;  // left, right and the flattened centre, contour coordinates

protected:
    // Called after "半径" took a new value.
    virtual void RadiusChanged() { RecalcPath(); }
};

class CDrawTubal : public CDrawRailChain {
public:
    static constexpr int kKind = 17;

    explicit CDrawTubal(CDrawObj* owner);
    ~CDrawTubal() override;

    const char* GetRuntimeClass() const override { return "CDrawTubal"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    int RecalcPath() override;
    void RecalcBounds() override;
    using CDrawShape::Draw;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics*) override {}

protected:
    // The crossing lines' marks: every node handle a green square.
    NodeMarks NodeHandleMarks(int) const override { return NodeMarks::GreenSquares; }
};
