#pragma once
// CDrawFillObj: the transient figure through which the fill-adjustment tool moves, resizes and turns
// the fill frame of another figure (ObjectKind 38, "填充调整图元"). Its box m_rcBound stands for the
// fill's layout rectangle and its world matrix for the fill's matrix; it has the ten box handles, and
// handles 1 to 8 resize the box symmetrically about its centre. It is never put into a layer, so it is
// never stored and nothing reads it back.
#include "editor/model/DrawObj.h"

class CDrawFillObj : public CDrawObj {
public:
    static constexpr int kKind = 38;

    explicit CDrawFillObj(CDrawObj* owner);
    ~CDrawFillObj() override;

    const char* GetRuntimeClass() const override { return "CDrawFillObj"; }
    void Serialize(CArchive& ar) override;
    // A new figure on 'owner' with the same box, matrix, rotation centre and handle and placed flag;
    // the records and settings stay those the owner gave it.
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // The box (also the saved and reference rectangles), placed; the rotation centre in its middle and
    // the rotation handle 2.5 handle sizes above the top edge.
    void SetBoundRect(const Gdiplus::RectF& rc) override;
    // Handles 1 to 8 (any number outside 1 to 10 counts as 1) move their corner or side to the point
    // and the opposite one the same amount the other way; 9 and 10 move the rotation centre and the
    // rotation handle. The point is in the world frame.
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    using CDrawObj::Draw;
    // The box under the world matrix, stroked in opaque black one unit wide.
    void Draw(Gdiplus::Graphics* g) override;

    // The world matrix takes the elements of 'matrix'; the rotation matrix becomes the identity.
    virtual void SetFillMatrix(const Gdiplus::Matrix& matrix);
    // The world matrix is multiplied by 'matrix' (prepended).
    virtual void MultiplyFillMatrix(const Gdiplus::Matrix& matrix);
};
