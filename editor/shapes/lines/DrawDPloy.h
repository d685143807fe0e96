#pragma once
// CDrawDPloy: parallel lines (ObjectKind 28, "平行线"), two polylines at m_fRadius on either side of an
// invisible centre polyline through the user's whole-unit points, with mitred corners: each corner is
// where the neighbouring offset segments meet (no mitre limit); where they are parallel (a straight
// run or a turn back on itself) the corner is the end of the first of them. An open centre of n
// points gives lines of n points; a closed one rings of n + 1 points (first equal to last). Centre
// segments without length are skipped. A rail chain of DrawTubal.h.
//
// Drawing: closed, both rings filled as one band (alternate rule, the inner ring's inside stays
// empty) and outlined; open with the outline flag, one band closed across both ends, filled and
// outlined; open without it, two separate strokes. No text, no handle marks. The shadow is the band
// whenever the shadow style is above 0. Mode 0 hits inside the bounds grown by the handle size.
// Record after the common object record: the contour, int32 m_bOutline, int32 m_bClosed, float32
// m_fRadius, float32 m_fRadius2 (the second copy of the half distance, always set with the first).
#include "editor/shapes/lines/DrawTubal.h"

class CDrawDPloy : public CDrawRailChain {
public:
    static constexpr int kKind = 28;

    explicit CDrawDPloy(CDrawObj* owner);
    ~CDrawDPloy() override;

    const char* GetRuntimeClass() const override { return "CDrawDPloy"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int RecalcPath() override;
    void RecalcBounds() override;
    using CDrawShape::Draw;
    using CDrawShape::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;

    float m_fRadius2 = 6.0f;

protected:
    void RadiusChanged() override {
        m_fRadius2 = m_fRadius;
        RecalcPath();
    }
};
