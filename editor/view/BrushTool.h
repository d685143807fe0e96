#pragma once
// CDrawBrushTool: paints a free-hand stroke 8 units wide and turns the painted area into filled Bezier
// paths (shape code 5).
//
// Press: the stroke starts at the document point. Each move to a new point adds a round dab of radius 4
// there and a quadrilateral joining it to the previous point (the preview paints both in opaque blue).
// Release: the dabs and quadrilaterals are scan-converted into a cell mask of their bounds grown by a
// 7-unit margin (1 on the background, 0 under the stroke); the mask's boundaries are traced, simplified
// and rebuilt as closed paths. The first boundary is the mask's frame and is dropped; the stroke's
// outline becomes a path filled blue, every enclosed hole a path filled white on top of it, each added
// to the layer as one undo step "自绘图形". The tool stays current for the next stroke.
#include <list>
#include <vector>

#include "editor/view/BrushTrace.h"
#include "editor/view/DrawTool.h"
#include "geometry/BitVuvuva2D.h"

class CDrawBrushTool : public CDrawTool {
public:
    // Four corners in document units, in drawing order.
    struct PolyPoints {
        Gdiplus::PointF pt[4];
    };
    using LineList = BrushTrace::LineList;

    CDrawBrushTool(int shape, CCanvas* layer);
    ~CDrawBrushTool() override;

    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void Draw(CDC* dc) override;
    void CloseShape(IToolView*, unsigned, const Gdiplus::PointF&) override {}
    void DiscardWorking() override {}
    // Escape while the stroke is painted: the stroke goes, nothing is added.
    bool CancelDrag(IToolView* view) override;

    // Empties the contour lists and the stroke.
    void ResetStroke();
    // Extends the stroke to the document point q.
    void AddDab(Gdiplus::PointF q);
    // The stroke preview (document units).
    void DrawStroke(CDC* dc);
    // The background rectangles of the stroke area; false when the stroke has no dab.
    bool RenderStroke();
    // m_ptOrigin and m_rcBitmap: the stroke's bounds with the margin.
    void PlaceMask(const Gdiplus::RectF& strokeBounds);
    // Whether a document point lies clear of the mask's outer ring of cells.
    bool InsideOuterCells(const Gdiplus::PointF& p) const;
    // The mask from the background rectangles; false when nothing was rendered.
    bool BuildMask();
    // Traces the mask inside 'window' into m_lstTraced; true when a contour was recorded.
    bool TraceContours(const CRect& window);
    // m_lstTraced -> m_lstSimplified.
    void SimplifyContours();
    // m_lstSimplified -> paths on the layer; answers the number of paths added.
    int BuildOutlineShapes();

    // The simplifier's squared tolerance for traced outlines.
    static constexpr double kSimplifyTolerance = 12.0;
    // The margin of background around the stroke in the mask.
    static constexpr int kMaskMargin = 7;

    int m_bStroking = 0;
    Gdiplus::PointF m_ptLast;
    Gdiplus::PointF m_ptOffset;
    Gdiplus::PointF m_ptDelta;
    float m_fRadius = 4.0f;
    std::list<Gdiplus::RectF> m_lstDabs;
    std::vector<PolyPoints> m_arrQuads;
    RazevoVari::BitVuvuva2D m_mask;
    CPoint m_ptOrigin;
    CRect m_rcBitmap;
    std::vector<CRect> m_arrScans;
    std::vector<LineList> m_lstTraced;
    std::vector<LineList> m_lstSimplified;

private:
    bool m_bRendered = false;  // m_rcBitmap holds a rendered stroke area (stands for the off-screen picture)
};
